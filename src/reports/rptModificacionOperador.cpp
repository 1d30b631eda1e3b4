/*
 * Builds the two-page Anexo VI modification form. kDiseno places the named fields over a
 * 32130-twip band holding both page images, and two drawn blank pages supply the fixed text.
 * kDeclaracion maps the declaration's ticks and texts to columns of
 * SOL_PARAMETROS_DOC_MODIFICACION. After construction, LeerDeclaracion fills those fields from the
 * request's row. It then passes the free texts in kContinuan, with the title block kCabecera, to
 * ContinuarTextos. The second page is drawn in its own coordinates, obtained by subtracting
 * kPagina2 from band positions.
 */
#include "app/Globales.h"
#include "app/Instantanea.h"
#include "common/Comprobaciones.h"
#include "common/OrdenReguladora.h"
#include "platform/db/Nulos.h"
#include "reports/DisenoImpreso.h"
#include "reports/ImpresoOperador.h"

namespace pi {

using report::Alineacion;
using report::Diseno;
using report::TipoElemento;
using namespace impreso;

namespace {

// The band, 11190 x 32130 twips over both pages, in drawing order.
const Fila kDiseno[] = {
    {"Image2", kImagen, 0, 16155, 11055, 15555, 0, false},
    {"Image1", kImagen, 0, 0, 11055, 15600, 0, false},
    {"mFija1", kMarca, 1515, 2295, 285, 285, 10, false},
    {"txtNombreTit1", kTexto, 1110, 4470, 6495, 285, 8.5, false},
    {"txtNIF", kTexto, 8010, 4470, 1695, 285, 8.5, C},
    {"txtTelefono", kTexto, 1095, 5925, 1560, 285, 8.5, false},
    {"txtFax", kTexto, 2805, 5925, 1710, 285, 8.5, false},
    {"txtEmail", kTexto, 4695, 5925, 5280, 285, 8.5, false},
    {"txtDomicilio", kTexto, 1125, 4965, 8805, 285, 8.5, false},
    {"txtMunicipio", kTexto, 1110, 5445, 5385, 285, 8.5, false},
    {"txtProvincia", kTexto, 6555, 5445, 2010, 285, 8.5, false},
    {"txtCP", kTexto, 8670, 5445, 1005, 285, 8.5, false},
    {"txtNIFRep", kTexto, 7935, 6435, 1695, 285, 8.5, C},
    {"txtNombreRep", kTexto, 1095, 6435, 6705, 285, 8.5, false},
    {"SSCheckESTATUTOS", kMarca, 2150, 17270, 284, 283, 10, false},
    {"SSCheckPARCELAS", kMarca, 2150, 19025, 284, 283, 10, false},
    {"SSCheckENTIDAD", kMarca, 2150, 19720, 284, 284, 10, false},
    {"SSCheckREPRESENTANTE", kMarca, 2150, 17975, 284, 283, 10, false},
    {"SSCheckPRODUCTORES", kMarca, 2150, 18670, 284, 283, 10, false},
    {"SSCheckSSTT", kMarca, 2150, 19385, 284, 284, 10, false},
    {"SSCheckCONSEJO", kMarca, 2150, 17605, 283, 283, 10, false},
    {"SSCheckSOCIALES", kMarca, 2150, 18320, 283, 283, 10, false},
    {"SSCheckCULTIVOS", kMarca, 2150, 20075, 283, 284, 10, false},
    {"txtFdo1", kTexto, 4185, 30405, 6150, 255, 8.5, false},
    {"Barcode2", kBarras, 8355, 30900, 2295, 570, 0, false},
    {"Barcode1", kBarras, 8355, 1005, 2295, 570, 0, false},
    {"mFija3", kMarca, 1515, 2760, 285, 285, 10, false},
    {"txtCargoRep", kTexto, 1125, 6915, 8805, 285, 8.5, false},
    {"txtTelefonoNot", kTexto, 1095, 8430, 1560, 285, 8.5, false},
    {"txtFaxNot", kTexto, 2805, 8430, 1710, 285, 8.5, false},
    {"txtEmailNot", kTexto, 4695, 8430, 5280, 285, 8.5, false},
    {"txtDomicilioNot", kTexto, 1125, 7440, 8805, 285, 8.5, false},
    {"txtMunicipioNot", kTexto, 1110, 7920, 5385, 285, 8.5, false},
    {"txtProvinciaNot", kTexto, 6555, 7920, 2010, 285, 8.5, false},
    {"txtCPNot", kTexto, 8670, 7920, 1005, 285, 8.5, false},
    {"Shape1", kMascara, 2985, 28440, 6675, 315, 0, false},
    {"txtFecha1", kTexto, 4305, 28380, 6660, 390, 11, false},
    {"mPF", kMarca, 3765, 2760, 283, 284, 10, false},
    {"mPJ", kMarca, 5520, 2760, 285, 285, 10, false},
    {"SSCheckOTRAS", kMarca, 2145, 20430, 283, 284, 10, false},
    {"txtOtras2", kTexto, 3720, 27270, 6210, 810, 8.5, false},
    {"txtOtras", kTexto, 3780, 20445, 6210, 810, 8.5, false},
    {"txtModificaciones", kTexto, 1545, 21810, 8445, 1995, 8.5, false},
    {"SSDOCCONTRATO", kMarca, 2120, 25715, 284, 283, 10, false},
    {"SSDOCAUDITORIA", kMarca, 2120, 26470, 284, 284, 10, false},
    {"SSDOCCONSEJO", kMarca, 2120, 24710, 284, 283, 10, false},
    {"SSDOCREPRESENTANTE", kMarca, 2120, 25315, 284, 283, 10, false},
    {"SSDOCZERVAMOVIL", kMarca, 2120, 26105, 284, 284, 10, false},
    {"SSDOCESTATUTOS", kMarca, 2120, 24325, 283, 283, 10, false},
    {"SSDOCSSTT", kMarca, 2120, 26870, 283, 284, 10, false},
    {"SSDOCOTRAS", kMarca, 2115, 27240, 283, 284, 10, false},
    {"txtCampanya", kTexto, 2820, 3585, 1305, 285, 8.5, false},
    {"txtNRegistro", kTexto, 3885, 3165, 1700, 284, 8.5, false},
};

// Image2's top in the band; subtracting it turns a page-2 band position into a page position.
// SSCheckESTATUTOS at 17270 lands at 17270 − 16155 = 1115.
constexpr int kPagina2 = 16155;  // top of the second page's image in the band

// The declaration's fields in reading order, with their columns; a null column is a text.
struct Declarado {
    // The field's name in kDiseno. It is used both to look up its box on page 2 and to set its
    // text in LeerDeclaracion.
    const char* campo;
    // The column of the request's SOL_PARAMETROS_DOC_MODIFICACION row that feeds the field.
    const char* columna;
    // True for a tick, which prints "x" or nothing and gets a square and caption on page 2. False
    // for a text, which prints the column's value.
    bool marca;
    const char* rotulo;  // beside the tick on our blank page
};
// Every tick row carries a rotulo and every text row has nullptr. Page 2 relies on this because it
// reads rotulo only for ticks. The order sets page 2's drawing order and the order in which
// LeerDeclaracion fills fields.
const Declarado kDeclaracion[] = {
    {"SSCheckESTATUTOS", "T_CHECKESTATUTOS", true, "Estatutos"},
    {"SSCheckCONSEJO", "T_CHECKCONSEJO", true, "Consejo rector u órgano de gobierno"},
    {"SSCheckREPRESENTANTE", "T_CHECKREPRESENTANTE", true, "Representante legal"},
    {"SSCheckSOCIALES", "T_CHECKSOCIALES", true, "Datos sociales"},
    {"SSCheckPRODUCTORES", "T_CHECKPRODUCTORES", true, "Productores"},
    {"SSCheckPARCELAS", "T_CHECKPARCELAS", true, "Parcelas"},
    {"SSCheckSSTT", "T_CHECKSSTT", true, "Servicios técnicos"},
    {"SSCheckENTIDAD", "T_CHECKENTIDADCERT", true, "Entidad de certificación"},
    {"SSCheckCULTIVOS", "T_CHECKCULTIVOS", true, "Cultivos"},
    {"SSCheckOTRAS", "T_CHECKOTRAS", true, "Otras:"},
    {"txtOtras", "T_OTRAS", false, nullptr},
    {"txtModificaciones", "T_MODIFICACIONES", false, nullptr},
    {"SSDOCESTATUTOS", "T_DOCESTATUTOS", true, "Estatutos del operador"},
    {"SSDOCCONSEJO", "T_DOCCONSEJO", true, "Documentación del consejo rector u órgano de gobierno"},
    {"SSDOCREPRESENTANTE", "T_DOCREPRESENTANTE", true, "Documentación del representante legal"},
    {"SSDOCCONTRATO", "T_DOCCONTRATO", true,
     "Contrato con los servicios técnicos o con la entidad de certificación"},
    {"SSDOCZERVAMOVIL", "T_DOCZERVAMOVIL", true, "Solicitud presentada con este programa"},
    {"SSDOCAUDITORIA", "T_DOCAUDITORIA", true, "Auditoría de la entidad de certificación"},
    {"SSDOCSSTT", "T_DOCSSTT", true, "Documentación de los servicios técnicos"},
    {"SSDOCOTRAS", "T_DOCOTRAS", true, "Otros:"},
    {"txtOtras2", "T_OTRAS2", false, nullptr},
};

// Shorthand for a kDiseno row by name, used by both blank pages and by the page-2 offsets.
const Fila& fila(const char* nombre) {
    return filaDe(kDiseno, nombre);
}

// The title block drawn on page 1, also handed to ContinuarTextos for the continuation sheets.
const Cabecera kCabecera = {
    "ANEXO VI",
    "DECLARACIÓN DE MODIFICACIÓN DE LA INSCRIPCIÓN EN EL REGISTRO DE OPERADORES DE PRODUCCIÓN "
    "INTEGRADA DE DUDOZAZERA VAROVODAZ"};
// Shared by page 2's caption above txtModificaciones (with ':' added) and by kContinuan's heading
// for the same text, so both read alike.
const char* const kRotuloModificaciones = "Modificaciones que se declaran y sus motivos";

// The free texts that go on over further sheets when their boxes cannot hold them, in the order
// page 2 reads them, each with the caption that heads it there.
const Continua kContinuan[] = {
    {"txtOtras", "Otras modificaciones"},
    {"txtModificaciones", kRotuloModificaciones},
    {"txtOtras2", "Otros documentos que se adjuntan"},
};

}  // namespace

// Draws page 1 in band coordinates, which are page coordinates here because Image1 starts at 0.
Diseno PaginaBlancaModificacion1() {
    const QString cita = u(kCitaOrdenReguladora);
    Diseno d;
    cabeceraFormulario(d, kCabecera);
    d.push_back(etiqueta(900, 1580, 7200, QLatin1Char('(') + cita + QLatin1Char(')'), 6.5, false,
                         Alineacion::Izquierda, 310));
    d.push_back(etiqueta(900, 2020, 6000, u("TIPO DE OPERADOR"), 7.5, true));
    // The squares come from the four type ticks' own rows, so they follow kDiseno if it moves.
    // These four are also the fields left out of the constructor's list.
    for (const char* n : {"mFija1", "mFija3", "mPF", "mPJ"}) {
        const Fila& f = fila(n);
        d.push_back(marco(QRect(f.left, f.top, f.width, f.height)));
    }
    // Captions start 100 right of the squares' right edges; mFija1 ends at 1515 + 285 = 1800, and
    // its caption starts at 1900.
    d.push_back(etiqueta(1900, 2345, 6000, u("API (Agrupación de Producción Integrada)"), 7.5));
    d.push_back(etiqueta(1900, 2810, 1800, u("Operador individual"), 7.5));
    d.push_back(etiqueta(4140, 2810, 1300, u("Persona física"), 7.5));
    d.push_back(etiqueta(5900, 2810, 1500, u("Persona jurídica"), 7.5));
    d.push_back(etiqueta(1515, 3215, 2300, u("Nº de Registro:"), 7.5));
    // The rule spans txtNRegistro's box, from 3885 to 3885 + 1700 = 5585.
    d.push_back(linea(3885, 3450, 5585));
    d.push_back(etiqueta(1515, 3635, 1250, u("Campaña:"), 7.5));
    // The rule spans txtCampanya's box, from 2820 to 2820 + 1305 = 4125.
    d.push_back(linea(2820, 3870, 4125));
    // This form's holder fields sit 90 twips lower than the cessation form's, where 0 is passed:
    // txtNombreTit1 is at 4470 against 4380, and txtDomicilio at 4965 against 4875.
    datosTitular(d, 90);
    d.push_back(etiqueta(950, 14900, 7200,
                         u("DIRECCIÓN GENERAL COMPETENTE EN MATERIA DE PRODUCCIÓN INTEGRADA"), 7,
                         true));
    return d;
}

// Coordinates from the second page's top left corner.
Diseno PaginaBlancaModificacion2() {
    Diseno d;
    // Gives a field's top on page 2, e.g. Shape1's 28440 becomes 12285.
    const auto arriba = [](const char* n) { return fila(n).top - kPagina2; };
    d.push_back(etiqueta(950, 500, 9200, u("DECLARA:"), 8, true, Alineacion::Izquierda, 200));
    d.push_back(etiqueta(950, 780, 9200,
                         u("Que se han producido las siguientes modificaciones de los datos de "
                           "su inscripción:"),
                         8));
    for (const Declarado& k : kDeclaracion) {
        if (!k.marca) continue;
        const Fila& f = fila(k.campo);
        d.push_back(marco(QRect(f.left, f.top - kPagina2, f.width, f.height)));
        // Captions ending in ':' get only 1150 of width so they stop before the text box beside
        // them. SSCheckOTRAS gives 2145 + 400 + 1150 = 3695, short of txtOtras's frame at 3780 −
        // 40 = 3740.
        const bool otras = QByteArray(k.rotulo).endsWith(':');
        d.push_back(
            etiqueta(f.left + 400, f.top - kPagina2 + 50, otras ? 1150 : 7500, u(k.rotulo), 7.5));
    }
    // Each free-text box is framed 40 twips outside its field on every side, hence the added 80 to
    // width and height.
    for (const char* n : {"txtOtras", "txtOtras2", "txtModificaciones"}) {
        const Fila& f = fila(n);
        d.push_back(marco(QRect(f.left - 40, f.top - kPagina2 - 40, f.width + 80, f.height + 80)));
    }
    // The caption sits 300 above the box: 21810 − 16155 − 300 = 5355 on page 2.
    d.push_back(etiqueta(1545, arriba("txtModificaciones") - 300, 8445,
                         u(kRotuloModificaciones) + QLatin1Char(':'), 7.5));
    // The heading sits 350 above the first document tick: 24325 − 16155 − 350 = 7820.
    d.push_back(etiqueta(950, arriba("SSDOCESTATUTOS") - 350, 9200,
                         u("DOCUMENTACIÓN QUE SE ADJUNTA:"), 8, true, Alineacion::Izquierda, 200));
    // The place-and-date row follows the Shape1 mask at 12285; the caption goes 60 below that and
    // the rule 250 below.
    const int fecha = arriba("Shape1");
    d.push_back(etiqueta(1100, fecha + 60, 1800, u("Lugar y fecha:"), 8, false,
                         Alineacion::Izquierda, 200));
    d.push_back(linea(3000, fecha + 250, 9640, true));
    // The signature block starts at 12285 + 700 = 12985. It gets txtFdo1's row (page-2 top 30405 −
    // 16155 = 14250) and Image2's row.
    firmaDeclarante(d, fila("txtFdo1"), fila("Image2"), fecha + 700);
    return d;
}

rptModificacionOperador::rptModificacionOperador()
    : ImpresoOperador({FormularioOperador::VI, QStringLiteral("rptModificacionOperador"),
                       [] {
                           // The list holds page 2's blank before page 1's, and disenoDeFilas
                           // receives it in that order.
                           const std::shared_ptr<const Diseno> blancas[] = {
                               std::make_shared<const Diseno>(PaginaBlancaModificacion2()),
                               std::make_shared<const Diseno>(PaginaBlancaModificacion1())};
                           return disenoDeFilas(kDiseno, blancas);
                       }(),
                       [] {
                           // Every text and tick but the four type ticks.
                           QStringList l;
                           // Collecting by type means a new text or tick row in kDiseno joins the
                           // list with no further change. Images, barcodes and the Shape1 mask are
                           // left out.
                           for (const Fila& f : kDiseno) {
                               const QString n = QString::fromLatin1(f.nombre);
                               // These four names match the squares PaginaBlancaModificacion1
                               // draws from the same rows.
                               if ((f.tipo == kTexto || f.tipo == kMarca) &&
                                   !QStringList{"mFija1", "mFija3", "mPF", "mPJ"}.contains(n))
                                   l << n;
                           }
                           return l;
                       }(),
                       16065, 2}) {}

// A tick prints only for a set mark: a Null mark is a row older than its column, not a
// declared change. A Null text prints empty.
void rptModificacionOperador::LeerDeclaracion() {
    bool numero = false;
    // A code that is not a whole number after trimming leaves every declaration field untouched,
    // and no query runs.
    const qint64 codigo = codigoSolicitud().trimmed().toLongLong(&numero);
    if (!numero) return;
    // numFilas below decides whether a row was found.
    const Instantanea fila = accesoDatosAbierto().LeerLista(
        QStringLiteral("SELECT * FROM SOL_PARAMETROS_DOC_MODIFICACION WHERE CI_SOLICITUD = ?"),
        {codigo});
    // Every field in kDeclaracion is set even when no row exists. In that case all of them are set
    // empty, which replaces anything set before.
    for (const Declarado& k : kDeclaracion) {
        QString texto;
        if (fila.numFilas() > 0) {
            const QVariant v = fila.campo(QString::fromLatin1(k.columna));
            // Ticks never print the column's own value, only "x" or nothing. Texts print the
            // column converted to a string.
            texto = k.marca ? (bMarcado(v) ? QStringLiteral("x") : QString())
                            : vQuitarNulo(v).toString();
        }
        // ContinuarTextos runs after this loop, so it sees the texts just set.
        ponTexto(QString::fromLatin1(k.campo), texto);
    }
    // The declaration's texts reach the regulator only on paper.
    ContinuarTextos(kContinuan, kCabecera);
}

}  // namespace pi
