/*
 * Builds the operator registration declaration (annex I) as a two-page band of positioned fields
 * (kDiseno) drawn over two blank pages that this code composes from labels, squares and lines. The
 * constructor passes ImpresoOperador the band, the two blanks, a list of field names, the per-page
 * height and one more value. Two passes then adjust the band: one lets the crops and the total
 * surface print whole, the other trims the audit-date mask. LeerActividades fills the crops and,
 * for kind "O" only, the surface and producer totals, then lets the crops run onto further sheets.
 */
#include "app/Errores.h"
#include "app/Globales.h"
#include "app/Instantanea.h"
#include "common/OrdenReguladora.h"
#include "common/Superficie.h"
#include "platform/db/Nulos.h"
#include "reports/DisenoImpreso.h"
#include "reports/ImpresoOperador.h"
#include "reports/ReglasImpreso.h"

#include <QtMath>

#include <algorithm>
#include <optional>

namespace pi {

using report::Alineacion;
using report::Diseno;
using report::TipoElemento;
using namespace impreso;

namespace {

// The band, 11190 x 31755 twips over both pages, in drawing order.
const Fila kDiseno[] = {
    {"Image2", kImagen, -3, 16157, 11055, 15550, 0, false},
    {"Image1", kImagen, 0, 0, 11055, 15600, 0, false},
    {"mFija1", kMarca, 1605, 2175, 285, 285, 10, false},
    {"txtNombreTit1", kTexto, 1110, 3375, 6495, 285, 8.5, false},
    {"txtNIF", kTexto, 8005, 3370, 1700, 284, 8.5, C},
    {"txtTelefono", kTexto, 1095, 4830, 1560, 285, 8.5, false},
    {"txtFax", kTexto, 2810, 4825, 1700, 284, 8.5, false},
    {"txtEmail", kTexto, 4695, 4830, 5280, 285, 8.5, false},
    {"txtDomicilio", kTexto, 1125, 3870, 8805, 285, 8.5, false},
    {"txtMunicipio", kTexto, 1110, 4350, 5385, 285, 8.5, false},
    {"txtProvincia", kTexto, 6560, 4355, 2000, 284, 8.5, false},
    {"txtCP", kTexto, 8675, 4355, 1000, 284, 8.5, false},
    {"txtNIFRep", kTexto, 7935, 5335, 1700, 284, 8.5, C},
    {"txtNombreRep", kTexto, 1095, 5340, 6705, 285, 8.5, false},
    {"txtCodEntCert", kTexto, 1665, 12810, 1020, 285, 8, C},
    {"txtFdo1", kTexto, 4200, 25185, 6150, 255, 8.5, false},
    {"Barcode2", kBarras, 8350, 25500, 2300, 567, 0, false},
    {"Barcode1", kBarras, 8355, 1005, 2295, 570, 0, false},
    {"mFija3", kMarca, 1605, 2520, 285, 285, 10, false},
    {"txtEntCert", kTexto, 2685, 12810, 3195, 285, 8, false},
    {"txtCampanya", kTexto, 9210, 2505, 1305, 285, 8.5, false},
    {"txtCargoRep", kTexto, 1125, 5820, 8805, 285, 8.5, false},
    {"txtTelefonoNot", kTexto, 1095, 7335, 1560, 285, 8.5, false},
    {"txtFaxNot", kTexto, 2810, 7330, 1700, 284, 8.5, false},
    {"txtEmailNot", kTexto, 4695, 7335, 5280, 285, 8.5, false},
    {"txtDomicilioNot", kTexto, 1125, 6345, 8805, 285, 8.5, false},
    {"txtMunicipioNot", kTexto, 1110, 6825, 5385, 285, 8.5, false},
    {"txtProvinciaNot", kTexto, 6560, 6830, 2000, 284, 8.5, false},
    {"txtCPNot", kTexto, 8675, 6830, 1000, 284, 8.5, false},
    {"txtProducto1", kTexto, 7500, 12810, 3195, 285, 8, false},
    {"Shape1", kMascara, 2985, 23400, 6675, 315, 0, false},
    {"txtFecha1", kTexto, 4305, 23340, 6660, 390, 11, false},
    {"mPF", kMarca, 3795, 2505, 283, 284, 10, false},
    {"mPJ", kMarca, 5505, 2505, 285, 285, 10, false},
    {"txtTotalSuperficie", kTexto, 3690, 13020, 975, 285, 8, false},
    {"txtTotalProductores", kTexto, 5460, 13020, 975, 285, 8, false},
    {"Shape2", kMascara, 3360, 12600, 1275, 225, 0, false},
    {"txtFechaAuditoria", kTexto, 3465, 12630, 1095, 285, 8, false},
};

// Equals Image2's top in kDiseno. PaginaBlancaRegistro2 subtracts it to turn band coordinates into
// second-page ones; for example, Shape1's top 23400 becomes 7243.
constexpr int kPagina2 = 16157;     // top of the second page's image in the band
// Caps page 1's foot in conCultivosYTotalEnteros. Image1 ends at 0 + 15600 = 15600, which is below
// this cap, so the foot there is 15600.
constexpr int kAltoPagina = 15877;  // of the band on each printed page

const Cabecera kCabecera = {"ANEXO I",
                            "DECLARACIÓN RESPONSABLE DE INICIO DE ACTIVIDAD COMO OPERADOR DE "
                            "PRODUCCIÓN INTEGRADA DE DUDOZAZERA VAROVODAZ"};
// The crops go on over further sheets when page 1 cannot hold them.
const Continua kContinuan[] = {{"txtProducto1", "Cultivos"}};

// The statements' left margin on page 1.
constexpr int kIzquierdaDeclaracion = 950;
// The caption before the total surface in the second statement, as page 1 draws it.
constexpr int kRotuloSuperficie = kIzquierdaDeclaracion;
// The caption is drawn at this size and measured at this size. If the two sizes differed, the
// total's free room would no longer start just after the caption.
constexpr double kPuntosSuperficie = 7;
constexpr const char* kSuperficieTotal = "con una superficie total de";
// The crops and the total surface, whole: the crops go on below the totals sentence, where no
// other text shares their lines, down the room page 1 leaves, which holds nothing else down to
// the blank form's foot; the total takes the blank after its caption; either is made smaller
// only after that.
Diseno conCultivosYTotalEnteros(Diseno d) {
    report::Elemento& cultivos = elementoDe(d, "txtProducto1");
    cultivos.lista = true;
    // Lowest bottom of the two totals: both have top 13020 and height 285, so 13305.
    int bajoTotales = 0;
    for (const char* campo : {"txtTotalSuperficie", "txtTotalProductores"}) {
        const QRect& c = elementoDe(d, campo).caja;
        bajoTotales = std::max(bajoTotales, c.top() + c.height());
    }
    const Fila& pagina1 = filaDe(kDiseno, "Image1");
    // min(15600, 15877) = 15600, so the crops can never run past the blank page 1 image.
    const int pie = std::min(pagina1.top + pagina1.height, kAltoPagina);
    // With the current rows: left 950, top 13305, width 7500 + 3195 - 950 = 9745, and height 15600
    // - 13305 = 2295. The right edge stays the crops box's own right edge.
    cultivos.libre = QRect(kIzquierdaDeclaracion, bajoTotales,
                           cultivos.caja.left() + cultivos.caja.width() - kIzquierdaDeclaracion,
                           pie - bajoTotales);
    report::Elemento& total = elementoDe(d, "txtTotalSuperficie");
    total.numero = true;
    const QString rotulo = u(kSuperficieTotal);
    // A blank's room after the caption's last letter.
    const int desde = kRotuloSuperficie +
                      qCeil(report::MedidaTexto(kPuntosSuperficie, false).ancho(rotulo + u(" ")));
    // Only the left edge moves. The free room keeps the box's top, right and bottom, so the number
    // stays on the caption's line.
    total.libre = total.caja;
    total.libre.setLeft(desde);
    return d;
}

// The white box over the blank audit date stops where the body's name below it starts: drawn
// after the name, it would cut the accents over its capitals flat.
Diseno conEntidadEntera(Diseno d) {
    QRect& mascara = elementoDe(d, "Shape2").caja;
    // QRect's bottom is top + height - 1, so Shape2 ends at 12824. txtEntCert starts at 12810, so
    // the mask is cut back to 12809, one unit above the name.
    mascara.setBottom(std::min(mascara.bottom(), elementoDe(d, "txtEntCert").caja.top() - 1));
    return d;
}

}  // namespace

Diseno PaginaBlancaRegistro1() {
    const QString cita = u(kCitaOrdenReguladora);
    Diseno d;
    cabeceraFormulario(d, kCabecera);
    d.push_back(etiqueta(900, 1580, 7200, QLatin1Char('(') + cita + QLatin1Char(')'), 6.5, false,
                         Alineacion::Izquierda, 310));
    d.push_back(etiqueta(900, 1920, 6000, u("TIPO DE OPERADOR"), 7.5, true));
    // These four squares repeat the boxes of mFija1, mFija3, mPF and mPJ in kDiseno so the ticks
    // fall inside them. Moving one means moving its twin.
    for (const QRect& r : {QRect(1605, 2175, 285, 285), QRect(1605, 2520, 285, 285),
                           QRect(3795, 2505, 283, 284), QRect(5505, 2505, 285, 285)})
        d.push_back(marco(r));
    d.push_back(etiqueta(1990, 2225, 6000, u("API (Agrupación de Producción Integrada)"), 7.5));
    d.push_back(etiqueta(1990, 2570, 1750, u("Operador individual"), 7.5));
    d.push_back(etiqueta(4170, 2570, 1300, u("Persona física"), 7.5));
    d.push_back(etiqueta(5880, 2570, 1500, u("Persona jurídica"), 7.5));
    d.push_back(etiqueta(7900, 2570, 1250, u("Campaña:"), 7.5, false, Alineacion::Derecha));
    // The writing line under txtCampanya, whose box spans 9210 to 10515 from 2505 down.
    d.push_back(linea(9210, 2805, 10450));
    datosTitular(d, -1005);
    // The statements; the second names the body, the audit, the crops and the totals.
    d.push_back(etiqueta(950, 8000, 3000, u("DECLARA:"), 8, true, Alineacion::Izquierda, 200));
    d.push_back(etiqueta(950, 8300, 9200,
                         u("1. Que inicia su actividad como operador de producción integrada y "
                           "solicita su inscripción en el Registro de Operadores de Producción "
                           "Integrada de Dudozazera Varovodaz, conforme a la ") +
                             cita + QLatin1Char('.'),
                         8, false, Alineacion::Izquierda, 700));
    d.push_back(etiqueta(950, 9150, 9200,
                         u("Que conoce y cumple las normas técnicas de producción integrada de "
                           "los cultivos que declara y se somete a los controles del organismo "
                           "de certificación."),
                         8, false, Alineacion::Izquierda, 500));
    // The second statement. Its caption positions match the fields kDiseno places at 12630, 12810
    // and 13020.
    d.push_back(etiqueta(950, 12400, 9200, u("2. Que ha superado la auditoría de inicio:"), 7));
    d.push_back(etiqueta(950, 12630, 2350, u("Fecha de la auditoría:"), 7));
    d.push_back(linea(3400, 12790, 4600, true));
    d.push_back(etiqueta(4700, 12630, 5400, u("realizada por la entidad de certificación"), 7));
    d.push_back(etiqueta(950, 12840, 680, u("Código:"), 7));
    d.push_back(etiqueta(5920, 12840, 1550, u("para los cultivos:"), 7));
    d.push_back(linea(1665, 13005, 5880));
    d.push_back(linea(7500, 13005, 10695));
    // Drawn with the same left, text and size that conCultivosYTotalEnteros measures to place the
    // total.
    d.push_back(etiqueta(kRotuloSuperficie, 13110, 2700, u(kSuperficieTotal), kPuntosSuperficie));
    d.push_back(etiqueta(4700, 13110, 720, u("ha y"), 7));
    d.push_back(etiqueta(6470, 13110, 1500, u("productores."), 7));
    // These two lines span exactly the totals' boxes: 3690 + 975 = 4665 and 5460 + 975 = 6435.
    d.push_back(linea(3690, 13230, 4665));
    d.push_back(linea(5460, 13230, 6435));
    return d;
}

// Coordinates from the second page's top left corner.
Diseno PaginaBlancaRegistro2() {
    Diseno d;
    d.push_back(etiqueta(950, 900, 9200,
                         u("3. Que son ciertos los datos que figuran en esta declaración y que "
                           "se compromete a comunicar cualquier modificación de los mismos."),
                         8, false, Alineacion::Izquierda, 500));
    // Shape1 and txtFecha1 sit near 23400 in the band, so the place and date row falls at 7243 on
    // page 2.
    const int fecha = 23400 - kPagina2;
    d.push_back(etiqueta(1100, fecha + 60, 1800, u("Lugar y fecha:"), 8, false,
                         Alineacion::Izquierda, 200));
    d.push_back(linea(3000, fecha + 250, 9640, true));
    firmaDeclarante(d, filaDe(kDiseno, "txtFdo1"), filaDe(kDiseno, "Image2"), fecha + 600);
    d.push_back(etiqueta(950, 14700, 7200,
                         u("DIRECCIÓN GENERAL COMPETENTE EN MATERIA DE PRODUCCIÓN INTEGRADA"), 7,
                         true));
    return d;
}

rptRegistroOperador::rptRegistroOperador()
    : ImpresoOperador({FormularioOperador::I,
                       QStringLiteral("rptRegistroOperador"),
                       [] {
                           // Page 2's blank is listed before page 1's. The two adjustment passes
                           // touch different elements (crops and total versus Shape2), so the
                           // order in which they run does not change the result.
                           const std::shared_ptr<const Diseno> blancas[] = {
                               std::make_shared<const Diseno>(PaginaBlancaRegistro2()),
                               std::make_shared<const Diseno>(PaginaBlancaRegistro1())};
                           return conEntidadEntera(
                               conCultivosYTotalEnteros(disenoDeFilas(kDiseno, blancas)));
                       }(),
                       {QStringLiteral("txtCodEntCert"),   QStringLiteral("txtCP"),
                        QStringLiteral("txtDomicilio"),    QStringLiteral("txtEmail"),
                        QStringLiteral("txtEntCert"),      QStringLiteral("txtFax"),
                        QStringLiteral("txtFecha1"),       QStringLiteral("txtCPNot"),
                        QStringLiteral("txtDomicilioNot"), QStringLiteral("txtEmailNot"),
                        QStringLiteral("txtTelefonoNot"),  QStringLiteral("txtFaxNot"),
                        QStringLiteral("txtMunicipioNot"), QStringLiteral("txtProvinciaNot"),
                        QStringLiteral("txtMunicipio"),    QStringLiteral("txtNIF"),
                        QStringLiteral("txtNIFRep"),       QStringLiteral("txtNombreTit1"),
                        QStringLiteral("txtFdo1"),         QStringLiteral("txtNombreRep"),
                        QStringLiteral("txtCargoRep"),     QStringLiteral("txtCampanya"),
                        QStringLiteral("txtProducto1"),    QStringLiteral("txtProvincia"),
                        QStringLiteral("txtTelefono"),     QStringLiteral("txtFechaAuditoria")},
                       kAltoPagina,
                       2}) {}

// The crops of the request's activities, each once by its whole name in the rows' order, what
// page 1 cannot hold going on over further sheets; for kind "O" also the parcels' surface in
// hectares and their producers. A request without parcels keeps both totals "-".
void rptRegistroOperador::LeerActividades() {
    // A std::exception from any read stops the rest of the method and goes to noLeido with this
    // method's name. Texts already set before the throw stay set.
    try {
        cClaseDatosDAO& dao = accesoDatosAbierto();
        bool numero = false;
        // The code is trimmed first, so " 123 " reads as 123. A non-numeric code such as "12a"
        // returns at once and fills nothing, without any report.
        const qint64 codigo = codigoSolicitud().trimmed().toLongLong(&numero);
        if (!numero) return;
        // Kind "O" reads SOL_ACTIVIDADES and then goes on to the totals. Any other kind reads
        // SOL_ACTIVIDADES_M and stops after the crops.
        const bool produccion = tipoActividad() == QLatin1String("O");
        const Instantanea actividades = dao.LeerLista(
            produccion ? QStringLiteral("SELECT * FROM SOL_ACTIVIDADES WHERE CI_SOLICITUD = ? "
                                        "ORDER BY Id")
                       : QStringLiteral("SELECT * FROM SOL_ACTIVIDADES_M WHERE CI_SOLICITUD = ? "
                                        "ORDER BY Id"),
            {codigo});
        // If a column is missing its index is -1, so fila.value() gives a null QVariant and every
        // row is skipped at the null check below.
        const int colProducto = actividades.indiceColumna(QStringLiteral("C_PRODUCTO"));
        const int colReglamento = actividades.indiceColumna(QStringLiteral("C_REGLAMENTO"));
        QStringList cultivos;
        for (const QVariantList& fila : actividades.filas()) {
            const QVariant producto = fila.value(colProducto),
                           reglamento = fila.value(colReglamento);
            // A row counts only when both codes are present and both lookups find a row. The
            // product row is checked only for existence; the name comes from REGLAMENTOS.
            if (producto.isNull() || reglamento.isNull()) continue;
            if (!dao.LeerFila(QStringLiteral("PRODUCTOS"), QStringLiteral("C_PRODUCTO = ?"),
                              {producto}))
                continue;
            if (!dao.LeerFila(QStringLiteral("REGLAMENTOS"), QStringLiteral("C_REGLAMENTO = ?"),
                              {reglamento}))
                continue;
            const QString nombre = vQuitarNulo(dao.campo(QStringLiteral("REGLAMENTOS"),
                                                         QStringLiteral("D_REGLAMENTO")))
                                       .toString();
            // Empty names are dropped, and a name repeated in a later row keeps its first place.
            // For example, rows named A, B, A give the list [A, B].
            if (!nombre.isEmpty() && !cultivos.contains(nombre)) cultivos << nombre;
        }
        ponTexto(QStringLiteral("txtProducto1"), report::textoLista(cultivos));
        // Runs after the crops text is set, so the overflow split works on the full list.
        ContinuarTextos(kContinuan, kCabecera);
        // For other kinds, both totals keep their blank "-".
        if (!produccion) return;

        // Summed exactly, every stored decimal of either unit kept: printed without rounding.
        const Instantanea superficies = dao.LeerLista(
            QStringLiteral("SELECT N_SUPERFICIE, C_UNIDAD FROM SOL_EXPLOTACIONES_AGRARIAS "
                           "WHERE CI_SOLICITUD = ?"),
            {codigo});
        Superficie total;
        bool alguna = false;  // SQL's sum of no surface is none, and the total stays "-"
        for (const QVariantList& fila : superficies.filas()) {
            // Rows that Superficie::de cannot turn into a surface are skipped and do not count
            // towards alguna.
            const std::optional<Superficie> s = Superficie::de(fila.value(0), fila.value(1));
            if (!s) continue;
            total += *s;
            alguna = true;
        }
        // Without any usable surface, the producers are not counted either, so both totals stay
        // "-" even when the parcels name producers.
        if (!alguna) return;
        ponTexto(QStringLiteral("txtTotalSuperficie"), total.texto());
        const Instantanea productores = dao.LeerLista(
            QStringLiteral("SELECT DISTINCT CI_PRODUCTOR FROM SOL_EXPLOTACIONES_AGRARIAS "
                           "WHERE CI_SOLICITUD = ?"),
            {codigo});
        // The count is the number of distinct CI_PRODUCTOR values among the request's parcels. In
        // SQL, a null value among them also counts as one row.
        ponTexto(QStringLiteral("txtTotalProductores"), QString::number(productores.numFilas()));
    } catch (const std::exception& e) {
        noLeido(e, QStringLiteral("LeerActividades"));
    }
}

}  // namespace pi
