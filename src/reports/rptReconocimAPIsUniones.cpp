/*
 * Prints the one-page request for recognition of an API or a union of APIs. kDiseno positions the
 * named fields over the page image, and PaginaBlancaReconocimiento draws captions, squares and
 * rules aligned to those boxes through caja and casilla. The constructor then gives every line the
 * blank page's writing style. ReportStart clears the fields once and sets the citation. If the
 * code parses, LeerSolicitud fills the form from SOLICITUDES, PRODUCTOS and
 * SOL_NOTIFICACIONES_API, and LeerDocumentos ticks the presented documents. Barcode1 is refreshed
 * on every start.
 */
#include "reports/rptReconocimAPIsUniones.h"

#include "app/Globales.h"
#include "app/Instantanea.h"
#include "app/cClaseDatosDAO.h"
#include "common/OrdenReguladora.h"
#include "platform/db/Nulos.h"
#include "platform/text/FormatoEs.h"
#include "reports/DisenoImpreso.h"
#include "reports/ReglasImpreso.h"

#include <algorithm>

namespace pi {

using report::Alineacion;
using report::Diseno;
using report::TipoElemento;
using namespace impreso;

namespace {

// The band, 15300 twips, in drawing order.
const Fila kDiseno[] = {
    {"Image1", kImagen, 0, 0, 11100, 15255, 0, false},
    {"txtNombreFir", kTexto, 3542, 12386, 5811, 283, 8, false},
    {"mEsAPI", kMarca, 810, 2190, 285, 240, 10, false},
    {"mEsUnion", kMarca, 2415, 2205, 285, 240, 10, false},
    {"txtCultivo", kTexto, 5190, 2220, 5445, 180, 8.5, false},
    {"txtNombre_Tit", kTexto, 1035, 3825, 7245, 240, 8, false},
    {"txtDomicilio_Tit", kTexto, 1020, 4275, 8880, 240, 8, false},
    {"txtLocalidad_Tit", kTexto, 1005, 4725, 5940, 240, 8, false},
    {"txtTelefono_Tit", kTexto, 990, 5160, 1750, 240, 8, false},
    {"txtNombre_Rep", kTexto, 975, 5625, 7335, 240, 8, false},
    {"txtDomicilio_Not", kTexto, 975, 6090, 9390, 240, 8, false},
    {"txtLocalidad_Not", kTexto, 990, 6525, 6180, 240, 8, false},
    {"txtTelefono_Not", kTexto, 1020, 6960, 1750, 240, 8, false},
    {"txtCifNif_Tit", kTexto, 8625, 3835, 1800, 240, 8, false},
    {"txtDniNif_Rep", kTexto, 8595, 5640, 1800, 240, 8, false},
    {"txtProvincia_Tit", kTexto, 7425, 4740, 1800, 240, 8, false},
    {"txtProvincia_Not", kTexto, 7380, 6540, 1920, 240, 8, false},
    {"txtCP_Tit", kTexto, 9525, 4740, 915, 240, 8, false},
    {"txtCP_Not", kTexto, 9480, 6540, 885, 240, 8, false},
    {"txtFax_Tit", kTexto, 3075, 5175, 1750, 240, 8, false},
    {"txtFax_Not", kTexto, 3045, 6975, 1750, 240, 8, false},
    {"txteMail_Tit", kTexto, 5130, 5175, 5280, 240, 8, false},
    {"txteMail_Not", kTexto, 5085, 6975, 5295, 240, 8, false},
    {"mAPI_1", kMarca, 1020, 7965, 285, 210, 8.5, C},
    {"mAPI_2", kMarca, 1020, 8205, 285, 210, 8.5, C},
    {"mAPI_3", kMarca, 1020, 8430, 285, 195, 8.5, C},
    {"mAPI_4", kMarca, 1020, 8640, 285, 225, 8.5, C},
    {"mAPI_5", kMarca, 1005, 9075, 285, 195, 8.5, C},
    {"mUnion_1", kMarca, 6690, 8010, 285, 180, 8.5, C},
    {"mUnion_2", kMarca, 6690, 8235, 285, 180, 8.5, C},
    {"mUnion_3", kMarca, 6690, 8460, 285, 180, 8.5, C},
    {"mUnion_4", kMarca, 6690, 8685, 285, 195, 8.5, C},
    {"mOblig_1", kMarca, 1035, 10320, 195, 270, 10, false},
    {"mOblig_3", kMarca, 1035, 10530, 195, 270, 10, false},
    {"mDirGen", kMarca, 795, 12870, 285, 210, 8.5, C},
    {"mDelPro", kMarca, 795, 13125, 285, 255, 8.5, C},
    {"txtFirProvincia", kTexto, 2430, 11280, 2520, 240, 8, C},
    {"txtLugarCon", kTexto, 7975, 13131, 2268, 283, 8, C},
    {"txtFirDia", kTexto, 5310, 11280, 510, 240, 8, C},
    {"txtFirMes", kTexto, 6150, 11280, 2085, 240, 8, C},
    {"txtFirAnho", kTexto, 8580, 11295, 855, 240, 8, C},
    {"Label1", kTexto, 8850, 1350, 1701, 170, 8, false},
    {"Barcode1", kBarras, 8550, 975, 2280, 705, 0, false},
    {"txtOrdenDecreto", kTexto, 810, 2835, 8835, 240, 8, false},
    // The notification province's underline, where its field's box ends as every other one.
    {"Line1", report::TipoElemento::Linea, 7380, 6785, 1859, 0, 0, false},
};

// A field's box in the band.
QRect caja(const char* campo) {
    // Boxes come straight from kDiseno rows, so the blank page's captions and rules follow the
    // layout.
    const Fila& f = filaDe(kDiseno, campo);
    return QRect(f.left, f.top, f.width, f.height);
}

// The square drawn for a tick, centred in its box.
QRect casilla(const QRect& c) {
    // The side is capped at 195 and shrinks for shorter boxes, then the square is centred.
    // mAPI_1's box at 1020,7965, sized 285×210, gives a 195 square at 1065,7972. mUnion_1's
    // 180-high box gives a side of 180.
    const int lado = std::min(195, c.height());
    return QRect(c.center().x() - lado / 2, c.center().y() - lado / 2, lado, lado);
}

// The tick fields the report start leaves as the layout has them.
bool siempreMarcada(const QString& campo) {
    // Names are compared exactly; a further always-ticked field must be added here to escape the
    // clearing.
    return campo == QLatin1String("mOblig_1") || campo == QLatin1String("mOblig_3");
}

}  // namespace

// Band and page share coordinates, since the band is a single 15300-twip page.
Diseno PaginaBlancaReconocimiento() {
    // Short aliases for the two alignments used most below.
    const Alineacion I = Alineacion::Izquierda, M = Alineacion::Centro;
    Diseno d;
    // Heading, clear of the barcode at the top right.
    d.push_back(etiqueta(810, 350, 7500, u("SOLICITUD DE RECONOCIMIENTO"), 12, true, I, 300));
    d.push_back(etiqueta(810, 750, 7500,
                         u("DE AGRUPACIONES DE PRODUCCIÓN INTEGRADA (API) Y DE UNIONES DE APIs"),
                         9, true, I, 240));
    d.push_back(etiqueta(810, 1100, 7500, u("Producción Integrada de Dudozazera Varovodaz"), 8,
                         false, I, 200));
    d.push_back(linea(810, 1500, 8300));
    d.push_back(etiqueta(810, 1820, 4000, u("TIPO DE SOLICITUD"), 7.5, true));
    d.push_back(marco(caja("mEsAPI")));
    d.push_back(marco(caja("mEsUnion")));
    d.push_back(etiqueta(1180, 2245, 1150, u("API"), 7.5));
    d.push_back(etiqueta(2785, 2260, 1600, u("Unión de APIs"), 7.5));
    d.push_back(etiqueta(4350, 2235, 800, u("Producto:"), 7.5, false, Alineacion::Derecha));
    // The rule runs from txtCultivo's left, 5190, to 5190 + 5445 = 10635. It sits at 2430, just
    // under the box's bottom at 2400.
    d.push_back(linea(5190, 2430, 10635, true));  // under txtCultivo
    d.push_back(etiqueta(810, 2640, 8835, u("Normativa reguladora:"), 6.5));
    // The rule runs under txtOrdenDecreto, whose box spans 810 to 810 + 8835 = 9645.
    d.push_back(linea(810, 3090, 9645, true));

    // The applicant, its representative and the address for notices, a label above each field;
    // the frame ends clear of the last row's lines.
    d.push_back(marco(QRect(850, 3220, 9700, 4100), 120));
    // The section's heading sits 70 inside the frame's top at 3220.
    d.push_back(etiqueta(975, 3290, 8000, u("1. DATOS DEL SOLICITANTE"), 7.5, true));
    struct Rotulo {
        const char* campo;
        const char* texto;
        bool linea = true;  // the line under the field; the layout's own rule serves instead
    };
    // txtProvincia_Not is set to no rule because Line1 in kDiseno is exactly the rule the loop
    // would draw. It sits 6540 + 239 + 6 = 6785 down and spans 7380 to 9299 − 60 = 9239.
    const Rotulo rotulos[] = {
        {"txtNombre_Tit", "Nombre o razón social de la agrupación o de la unión"},
        {"txtCifNif_Tit", "CIF / NIF"},
        {"txtDomicilio_Tit", "Domicilio social"},
        {"txtLocalidad_Tit", "Localidad"},
        {"txtProvincia_Tit", "Provincia"},
        {"txtCP_Tit", "C. Postal"},
        {"txtTelefono_Tit", "Teléfono"},
        {"txtFax_Tit", "Fax"},
        {"txteMail_Tit", "Correo electrónico"},
        {"txtNombre_Rep", "Representante: apellidos y nombre"},
        {"txtDniNif_Rep", "NIF"},
        {"txtDomicilio_Not", "Domicilio a efectos de notificación"},
        {"txtLocalidad_Not", "Localidad"},
        {"txtProvincia_Not", "Provincia", false},  // Line1
        {"txtCP_Not", "C. Postal"},
        {"txtTelefono_Not", "Teléfono"},
        {"txtFax_Not", "Fax"},
        {"txteMail_Not", "Correo electrónico"},
    };
    // Each caption goes 170 above its box. The rule runs 6 below the box, from its left edge to 60
    // short of its right edge. For txtNombre_Tit the caption is at 3655 and the rule at 3825 + 239
    // + 6 = 4070, from 1035 to 8219.
    for (const Rotulo& r : rotulos) {
        const QRect c = caja(r.campo);
        d.push_back(etiqueta(c.left(), c.top() - 170, c.width(), u(r.texto), 6));
        if (r.linea) d.push_back(linea(c.left(), c.bottom() + 6, c.right() - 60, true));
    }

    // The documents, a column for each kind of request; the fifth serves both.
    d.push_back(etiqueta(975, 7420, 9000, u("2. DOCUMENTACIÓN QUE SE ACOMPAÑA"), 7.5, true));
    d.push_back(etiqueta(1020, 7720, 5400, u("Agrupación de Producción Integrada (API)"), 6.5,
                         true));
    d.push_back(etiqueta(6690, 7720, 3900, u("Unión de APIs"), 6.5, true));
    const std::pair<const char*, const char*> documentos[] = {
        {"mAPI_1", "Estatutos de la agrupación de productores"},
        {"mAPI_2", "Relación de productores que integran la API"},
        {"mAPI_3", "Relación de parcelas de la API"},
        {"mAPI_4", "Acta de la asamblea de constitución de la API"},
        {"mAPI_5", "Memoria técnica de la agrupación o de la unión"},
        {"mUnion_1", "Estatutos de la unión de APIs"},
        {"mUnion_2", "Relación de APIs que integran la unión"},
        {"mUnion_3", "Acuerdos de adhesión de las APIs miembros"},
        {"mUnion_4", "Memoria de actividad de la unión"},
    };
    // Each document gets a centred square and a caption 360 right of its box. Boxes left of 6000
    // (the API column, mAPI_5 included) get 5200 of width. The union column at 6690 gets 3600,
    // ending at 10650.
    for (const auto& [campo, texto] : documentos) {
        const QRect c = caja(campo);
        d.push_back(marco(casilla(c)));
        d.push_back(etiqueta(c.left() + 360, c.center().y() - 75, c.left() < 6000 ? 5200 : 3600,
                             u(texto), 6, false, I, 150));
    }
    // The label sits above mAPI_5, ending at 8890 + 160 = 9050, before that box's top at 9075.
    d.push_back(etiqueta(1020, 8890, 5400, u("En ambos casos:"), 6.5, true, I, 160));

    // What the applicant declares; both boxes always carry their tick.
    d.push_back(etiqueta(975, 9650, 9000, u("3. DECLARACIÓN"), 7.5, true));
    d.push_back(etiqueta(975, 10000, 9500,
                         u("El solicitante, en nombre de la agrupación o de la unión, declara:"),
                         6.5));
    const std::pair<const char*, const char*> obligaciones[] = {
        {"mOblig_1", "Que son ciertos los datos de esta solicitud y de la documentación que la "
                     "acompaña."},
        {"mOblig_3", "Que se compromete a cumplir las normas de producción integrada y a "
                     "someterse a sus controles."},
    };
    // mOblig_1 and mOblig_3 get their squares like the documents, but their captions all start at
    // a fixed 1330.
    for (const auto& [campo, texto] : obligaciones) {
        const QRect c = caja(campo);
        d.push_back(marco(casilla(c)));
        // The caption top is 75 above the box's centre, so its 150 height is centred on the
        // square. mOblig_1's centre at 10454 puts it at 10379.
        d.push_back(etiqueta(1330, c.center().y() - 75, 9200, u(texto), 6.5, false, I, 150));
    }

    // Place and date of signature, the signature and the addressee.
    d.push_back(etiqueta(1900, 11300, 500, u("En"), 8, false, Alineacion::Derecha, 200));
    d.push_back(etiqueta(4970, 11300, 320, u(", a"), 8, false, I, 200));
    // "de" at 5840 follows txtFirDia, which ends at 5310 + 510 = 5820.
    d.push_back(etiqueta(5840, 11300, 290, u("de"), 8, false, M, 200));
    // "de" at 8255 follows txtFirMes, which ends at 6150 + 2085 = 8235.
    d.push_back(etiqueta(8255, 11300, 300, u("de"), 8, false, M, 200));
    for (const char* campo : {"txtFirProvincia", "txtFirDia", "txtFirMes", "txtFirAnho"}) {
        const QRect c = caja(campo);
        // right() + 1 equals left + width, so each rule spans its field exactly; txtFirAnho gives
        // 8580 to 9435.
        d.push_back(linea(c.left(), 11545, c.right() + 1, true));
    }
    d.push_back(etiqueta(3542, 11700, 5811, u("(Firma del solicitante o de su representante)"),
                         6.5, false, M, 160));
    // The right-aligned "Fdo.:" ends at 3500, just before txtNombreFir at 3542.
    d.push_back(etiqueta(2900, 12420, 600, u("Fdo.:"), 8, false, Alineacion::Derecha, 200));
    for (const char* campo : {"txtNombreFir", "txtLugarCon"}) {
        const QRect c = caja(campo);
        // Each rule sits 12 below its box; txtNombreFir gives 12386 + 282 + 12 = 12680.
        d.push_back(linea(c.left(), c.bottom() + 12, c.right() + 1, true));
    }
    d.push_back(marco(casilla(caja("mDirGen"))));
    d.push_back(marco(casilla(caja("mDelPro"))));
    d.push_back(etiqueta(1180, 12900, 9000,
                         u("DIRECCIÓN GENERAL COMPETENTE EN MATERIA DE PRODUCCIÓN INTEGRADA"), 7));
    // The caption ends at 1180 + 6700 = 7880, so txtLugarCon at 7975 completes it with the
    // delegation's place.
    d.push_back(etiqueta(1180, 13180, 6700,
                         u("DELEGACIÓN PROVINCIAL DE LA CONSEJERÍA COMPETENTE EN"), 7));
    d.push_back(etiqueta(810, 14500, 9800,
                         u("La presente solicitud se presenta acompañada de la documentación "
                           "marcada, para su reconocimiento conforme a la normativa citada."),
                         6, false, I, 300));
    return d;
}

rptReconocimAPIsUniones::rptReconocimAPIsUniones()
    : ImpresoFormulario(QStringLiteral("rptReconocimAPIsUniones"),
                        [] {
                            const std::shared_ptr<const Diseno> blancas[] = {
                                std::make_shared<const Diseno>(PaginaBlancaReconocimiento())};
                            Diseno d = disenoDeFilas(kDiseno, blancas);
                            // Drawn as the blank page's other lines to write on.
                            const report::Elemento renglon = linea(0, 0, 0, true);
                            // Every Linea element of the built layout gets that style, Line1 among
                            // them, so it matches the rules the caption loop draws beside it.
                            for (report::Elemento& e : d)
                                if (e.tipo == TipoElemento::Linea) {
                                    e.punteada = renglon.punteada;
                                    e.grosor = renglon.grosor;
                                }
                            return d;
                        }(),
                        15300, 1) {}

void rptReconocimAPIsUniones::ReportStart() {
    // Clearing and reading happen only when primeraLectura() holds; only Barcode1 is set on every
    // call.
    if (primeraLectura()) {
        // Every field starts empty but the two obligations, which always print "x".
        for (const report::Elemento& e : diseno())
            if ((e.tipo == TipoElemento::Texto || e.tipo == TipoElemento::Marca) &&
                !siempreMarcada(e.nombre))
                ponTexto(e.nombre, {});
        // The citation is set before the read, so it prints even when the read throws or the code
        // does not parse.
        ponTexto(QStringLiteral("txtOrdenDecreto"), u(kCitaOrdenReguladora));
        try {
            bool numero = false;
            // A code that does not parse skips the read. The form then keeps only the citation and
            // the two obligation ticks.
            const qint64 codigo = codigo_.trimmed().toLongLong(&numero);
            if (numero) LeerSolicitud(accesoDatosAbierto(), codigo);
        } catch (const std::exception& e) {
            noLeido(e, QStringLiteral("ActiveReport_ReportStart"));
        }
    }
    ponTexto(QStringLiteral("Barcode1"), digitoControl());
}

// A Null prints an empty field and a lookup by a Null code finds nothing; only a failed read
// ends the fill, reported by the report start, and leaves the form incomplete.
bool rptReconocimAPIsUniones::LeerSolicitud(cClaseDatosDAO& dao, qint64 codigo) {
    const QString sol = QStringLiteral("SOLICITUDES");
    // Returns false with nothing set when no request row is found; ReportStart does not use the
    // result.
    if (!dao.LeerFila(sol, QStringLiteral("CI_SOLICITUD = ?"), {codigo})) return false;
    const auto valor = [&](const char* columna) {
        return dao.campo(sol, QString::fromLatin1(columna));
    };
    // Reads a SOLICITUDES column as text, with Null turned empty by vQuitarNulo.
    const auto s = [&](const char* columna) { return vQuitarNulo(valor(columna)).toString(); };
    const auto fijar = [&](const char* campo, const QString& t) {
        ponTexto(QString::fromLatin1(campo), t);
    };
    const QString x = QStringLiteral("x");

    // Type "2" after trimming ticks mEsAPI; any other value, empty included, ticks mEsUnion.
    fijar(s("C_TIPO_SOLICITUD").trimmed() == QLatin1String("2") ? "mEsAPI" : "mEsUnion", x);
    // The raw QVariant is kept so that a Null product skips the PRODUCTOS lookup entirely.
    const QVariant producto = valor("C_PRODUCTO");
    // The given name comes first, then both surnames, always joined by two blanks, whichever parts
    // are empty.
    const QString nombreTit =
        s("T_NOMBRE_TIT") + QLatin1Char(' ') + s("T_APE1_TIT") + QLatin1Char(' ') + s("T_APE2_TIT");
    const QString nombreRep = s("T_NOMBRE_REP"), ape1Rep = s("T_APE1_REP"),
                  ape2Rep = s("T_APE2_REP");
    // An invalid date leaves the day, month and year fields empty further down.
    const QDate fecha = text::fechaDesdeAlmacen(valor("F_SOLICITUD"));
    if (!producto.isNull() &&
        dao.LeerFila(QStringLiteral("PRODUCTOS"), QStringLiteral("C_PRODUCTO = ?"), {producto}))
        fijar("txtCultivo",
              vQuitarNulo(dao.campo(QStringLiteral("PRODUCTOS"), QStringLiteral("D_PRODUCTO")))
                  .toString());

    fijar("txtNombre_Tit", nombreTit);
    fijar("txtCifNif_Tit", s("T_CIFNIF_TIT"));
    // The table, the column suffix and the seven target fields are passed together; the same call
    // serves the notification address below with "_NOT".
    ponDireccion(dao, sol, "_TIT",
                 {"txtDomicilio_Tit", "txtLocalidad_Tit", "txtProvincia_Tit", "txtCP_Tit",
                  "txtTelefono_Tit", "txtFax_Tit", "txteMail_Tit"});
    // Surnames first in the representative's field, name first where he signs.
    if (!nombreRep.isEmpty() || !ape1Rep.isEmpty() || !ape2Rep.isEmpty()) {
        // If any part of the representative's name exists, both fields print, with blanks where
        // parts are missing. Otherwise the holder signs and txtNombre_Rep stays empty from the
        // clearing.
        fijar("txtNombre_Rep", ape1Rep + QLatin1Char(' ') + ape2Rep + QLatin1Char(' ') + nombreRep);
        fijar("txtNombreFir", nombreRep + QLatin1Char(' ') + ape1Rep + QLatin1Char(' ') + ape2Rep);
    } else {
        fijar("txtNombreFir", nombreTit);
    }
    // The representative's NIF is set whether or not a name was found.
    fijar("txtDniNif_Rep", s("T_CIFNIF_REP"));

    const QString noti = QStringLiteral("SOL_NOTIFICACIONES_API");
    // Without a notification row, the _Not fields stay empty from the clearing in ReportStart.
    if (dao.LeerFila(noti, QStringLiteral("CI_SOLICITUD = ?"), {codigo}))
        ponDireccion(dao, noti, "_NOT",
                     {"txtDomicilio_Not", "txtLocalidad_Not", "txtProvincia_Not", "txtCP_Not",
                      "txtTelefono_Not", "txtFax_Not", "txteMail_Not"});

    LeerDocumentos(dao, codigo);

    // The province is read back from txtProvincia_Tit, so ponDireccion must have run first;
    // "CIUDAD REAL" becomes "Ciudad Real".
    fijar("txtFirProvincia", PalabrasCapitales(texto(QStringLiteral("txtProvincia_Tit"))));
    if (fecha.isValid()) {
        // The day is padded to two digits: 5 prints "05".
        fijar("txtFirDia", QStringLiteral("%1").arg(fecha.day(), 2, 10, QLatin1Char('0')));
        fijar("txtFirMes", text::nombreMes(fecha.month()));
        fijar("txtFirAnho", QString::number(fecha.year()));
    }
    // destino_ 1 ticks the directorate. Any other value ticks the provincial delegation and prints
    // lugar_ beside it.
    if (destino_ == 1) {
        fijar("mDirGen", x);
    } else {
        fijar("mDelPro", x);
        fijar("txtLugarCon", lugar_);
    }
    return true;
}

// Only documents with a presentation date count. Each is looked up in ESQUELETOS_DOCS for the
// request type tipo_, and its N_ORDEN chooses the tick.
void rptReconocimAPIsUniones::LeerDocumentos(cClaseDatosDAO& dao, qint64 codigo) {
    try {
        const Instantanea presentados = dao.LeerLista(
            QStringLiteral("SELECT C_DOCUMENTO FROM SOL_DOCUMENTOS WHERE CI_SOLICITUD = ? "
                           "AND NOT F_PRESENTACION IS NULL"),
            {codigo});
        const QString esqueleto = QStringLiteral("ESQUELETOS_DOCS");
        // tipo_ goes into the lookup as text, together with the document code.
        const QString tipo = QString::number(tipo_);
        for (const QVariantList& fila : presentados.filas()) {
            // A Null code, or a code with no skeleton row for this type, is skipped without a
            // tick.
            if (fila.value(0).isNull() ||
                !dao.LeerFila(esqueleto, QStringLiteral("C_TIPO_SOLICITUD = ? AND C_DOCUMENTO = ?"),
                              {tipo, fila.value(0)}))
                continue;
            const int orden = dao.campo(esqueleto, QStringLiteral("N_ORDEN")).toInt();
            // Order 5 ticks mAPI_5, the box shared by both kinds. Orders 1 to 4 tick the API
            // column when tipo_ is 2 and the union column otherwise, so order 3 with tipo_ 2 gives
            // mAPI_3. Any other order ticks nothing.
            if (orden == 5)
                ponTexto(QStringLiteral("mAPI_5"), QStringLiteral("x"));
            else if (orden >= 1 && orden <= 4)
                ponTexto((tipo_ == 2 ? QStringLiteral("mAPI_%1") : QStringLiteral("mUnion_%1"))
                             .arg(orden),
                         QStringLiteral("x"));
        }
    } catch (const std::exception& e) {
        // The failure is reported here and not rethrown, so LeerSolicitud goes on to fill the
        // signature fields.
        noLeido(e, QStringLiteral("LeerDocumentos"));
    }
}

}  // namespace pi
