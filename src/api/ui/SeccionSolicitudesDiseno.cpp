// How each section of the recognition request editor looks: its grid's columns, its tools and
// its count label.
#include "api/ui/SeccionSolicitudes.h"

#include "common/EstadoSecciones.h"
#include "operator/ReglasSecciones.h"
#include "platform/widgets/BarraHerramientas.h"
#include "platform/widgets/RejillaTabla.h"

#include <QAction>

#include <vector>

namespace pi {

using namespace numero_rejilla;

namespace {

// One column of a section grid. Shown columns get their caption and width through the frame.
// Hidden columns still get their caption, and also their width when it is above zero.
struct Columna {
    const char* clave;
    const char* titulo;  // null: none
    int ancho;           // twips; 0 the grid's default
    bool visible;
};

using Herramienta = MarcoRejilla::Herramienta;

// The layout of one section. disponer picks it by comparing numero with the section's grid number.
struct Disposicion {
    int numero;
    std::vector<Columna> columnas;
    // The four row tools' captions and hints, then the section's own tools.
    std::vector<Herramienta> herramientas;
};

// Extra tools of the producers section. They are appended after its four row tools, so these keys
// follow ID_Verdetalle in the toolbar list. The parcels section lists the same kinds of tools
// inline, with its own texts.
const std::vector<Herramienta> kPlantillasProductores = {
    {nullptr, nullptr, nullptr},
    {"ID_Importar", "&Importar", "Importar productores desde Excel"},
    {"ID_CREARPLANTILLA", "&Generar Plantilla", "Descargar plantilla productores"},
    {"ID_DescargarDatosProd", "ID_DescargarDatosProd",
     "Descargar los datos de Productores en fichero Excel",
     "Descargar los datos de Productores en &fichero Excel"},
    {nullptr, nullptr, nullptr},
    {"ID_BORRARTODO", "BORRARTODO", "Borra todos los productores que no tengan parcelas asociadas.",
     "Bo&rra todos los productores que no tengan parcelas asociadas"},
};

// Built on the first call as a function-local static, which C++11 initialises once even across
// threads. Every section shares it, and the reference stays valid for the rest of the program.
const std::vector<Disposicion>& disposiciones() {
    static const std::vector<Disposicion> d = [] {
        std::vector<Disposicion> t;
        // Producers: the key and the province and municipality codes stay hidden, the codes with
        // no caption. The names, CIF/NIF, address and contact columns show.
        t.push_back({RejillaProductores,
                     {{"CI_PRODUCTOR", nullptr, 795, false},
                      {"T_NOMBRE", "Nombre", 1995, true},
                      {"T_APE1", "Primer apellido", 1995, true},
                      {"T_APE2", "Segundo apellido", 1995, true},
                      {"T_CIFNIF", "CIF/NIF", 1005, true},
                      {"C_TIPO_PERSONA", "Tipo persona", 1005, false},
                      {"T_DOMICILIO", "Domicilio", 4005, true},
                      {"C_PROVINCIA", nullptr, 0, false},
                      {"D_PROVINCIA", "Provincia", 1305, true},
                      {"C_MUNICIPIO", nullptr, 0, false},
                      {"D_MUNICIPIO", "Municipio", 2505, true},
                      {"T_CODPOS", "C. Postal", 1005, true},
                      {"T_TELEFONO", "Teléfono", 1005, true},
                      {"T_FAX", "FAX", 1005, true},
                      {"Existe", "Existe", 0, false},
                      {"Modificado", "Modificado", 0, false},
                      // Carried for the save; this grid does not show it.
                      {"L_ROTACION", nullptr, 0, false}},
                     {{"ID_Insertarnuevo", "Insertar nue&vo productor", "Insertar nuevo productor"},
                      {"ID_Modificar", "M&odificar", "Modificar productor"},
                      {"ID_Borrar", "&Borrar productor", "Borrar productor"},
                      {"ID_Verdetalle", "Ver detal&le", "Mostrar detalle del productor"}}});
        // Appended after push_back so the four row tools come first, as the comment on
        // herramientas requires.
        t.back().herramientas.insert(t.back().herramientas.end(), kPlantillasProductores.begin(),
                                     kPlantillasProductores.end());
        // UHC: only the description and the observations show. The code keeps its caption while
        // hidden.
        t.push_back({RejillaUHC,
                     {{"CI_UHC", "Código", 795, false},
                      {"CI_SOLICITUD", "CodSol", 0, false},
                      {"D_UHC", "Descripción", 4005, true},
                      {"T_OBSERVACIONES", "Observaciones", 5595, true},
                      {"Modificada", "Modificada", 0, false}},
                     {{"ID_Insertarnuevo", "Insertar nue&va UHC", "Insertar nueva UHC"},
                      {"ID_Modificar", "M&odificar UHC", "Modificar UHC"},
                      {"ID_Borrar", "&Borrar UHC", "Borrar UHC"},
                      {"ID_Verdetalle", "Ver detal&le", "Mostrar detalle de la UHC"}}});
        // Parcels: codes are hidden and their descriptions shown. Unidad_agrologica is hidden yet
        // has width 3000, which disponer still sets on the grid because it is above zero.
        t.push_back({RejillaParcelas,
                     {{"codsol", nullptr, 795, false},
                      {"codparc", nullptr, 0, false},
                      {"codprov", nullptr, 0, false},
                      {"Provincia", "Provincia", 855, true},
                      {"codmuni", nullptr, 0, false},
                      {"Municipio", "Municipio", 2895, true},
                      {"Polígono", "Políg.", 450, true},
                      {"Parcela", "Parcela", 615, true},
                      {"recinto", "Recinto", 1005, true},
                      {"codproductor", nullptr, 0, false},
                      {"T_CIFNIF", "CIFNIF", 0, false},
                      {"Productor", "Productor", 1995, true},
                      {"Superficie", "Superficie P.I.", 1095, true},
                      {"codunidad", nullptr, 0, false},
                      {"Unidad medida", "Unidad medida", 1695, true},
                      {"coduniagro", "coduniagro", 0, false},
                      {"Unidad_agrologica", "Unidad agrológica", 3000, false},
                      {"coduhc", "coduhc", 0, false},
                      {"UHC", "UHC", 3000, true},
                      {"Modificada", nullptr, 0, false}},
                     {{"ID_Insertarnuevo", "Insertar nue&va parcela", "Insertar nueva parcela"},
                      {"ID_Modificar", "M&odificar", "Modificar parcela"},
                      {"ID_Borrar", "&Borrar parcela", "Borrar parcela"},
                      {"ID_Verdetalle", "Ver detal&le", "Mostrar detalle de la parcela"},
                      {nullptr, nullptr, nullptr},
                      {"ID_Importar", "&Importar", "Importar parcelas desde Excel"},
                      {"ID_CREARPLANTILLA", "&Generar Plantilla", "Descargar plantilla parcelas"},
                      {"ID_DescargarDatosPar", "ID_DescargarDatosPar",
                       "Descargar los datos de Parcelas en fichero Excel",
                       "Descargar los datos de Parcelas en fichero E&xcel"},
                      {nullptr, nullptr, nullptr},
                      {"ID_BORRARTODO", "BORRARTODO", "Borra todas las parcelas de la solicitud.",
                       "Bo&rra todas las parcelas de la solicitud"}}});
        // API registry: C_REGISTRO_API shows with width 0, so it takes the grid's default width.
        t.push_back({RejillaAPIs,
                     {{"C_REG_API_BD", "C_REG_API_BD", 0, false},
                      {"C_REGISTRO_API", "Nº Registro", 0, true},
                      {"D_API", "Descripción", 7995, true},
                      {"Existe", "Existe", 0, false},
                      {"Modificado", "Modificado", 0, false}},
                     {{"ID_Insertarnuevo", "Insertar nue&va  API", "Insertar nueva API"},
                      {"ID_Modificar", "M&odificar API", "Modificar API"},
                      {"ID_Borrar", "&Borrar API", "Borrar API"},
                      {"ID_Verdetalle", "Ver detal&le", "Mostrar detalle de la API"}}});
        // Documents list only two row tools. disponer later hides all four row keys and passes
        // these two to ponSinAccion.
        t.push_back(
            {RejillaDocumentos,
             {{"C_DOCUMENTO", nullptr, 1995, false},
              {"Documento", "Documento", 8295, true},
              {"Obligatorio", "Obligatorio", 870, true},
              {"Presentado", "Presentado", 885, true},
              {"Fecha", "Fecha", 0, false},
              {"Existe", "Existe", 0, false},
              {"Modificado", "Modificado", 0, false},
              {"DeEsqueleto", "DeEsqueleto", 0, false},
              {"N_ORDEN", nullptr, 0, false},
              {"Inf_Adicional", nullptr, 0, false}},
             {{"ID_Insertarnuevo", "Insertar nue&va documentación", "Insertar nueva documentación"},
              {"ID_Borrar", "&Borrar documentación", "Borrar documentación"}}});
        return t;
    }();
    return d;
}

// Count label for the parcels grid; for example, 12 rows gives "Nº de Parcelas: 12".
QString textoTotalParcelas(int filas) {
    return QStringLiteral("Nº de Parcelas: ") + QString::number(filas);
}

}  // namespace

// With no layout entry for this section number, the function returns at once: no columns are set,
// no tools are set and no count label is added.
void SeccionSolicitudes::disponer() {
    const Disposicion* d = nullptr;
    // A scan over the five entries. If two entries had the same number, the later one would win,
    // since the loop does not stop early.
    for (const Disposicion& x : disposiciones())
        if (x.numero == numero_) d = &x;
    if (!d) return;
    RejillaTabla* jgr = rejilla();
    for (const Columna& c : d->columnas) {
        const QString clave = QString::fromUtf8(c.clave);
        // Columns the grid does not have (position below 1) are skipped. A table entry may
        // therefore list a key that this section's data lacks.
        if (jgr->posicionColumna(clave) < 1) continue;
        // A null caption becomes an empty QString, so no null pointer reaches fromUtf8.
        const QString titulo = c.titulo ? QString::fromUtf8(c.titulo) : QString();
        // Shown columns go through the frame's columna. Hidden ones are set on the grid directly
        // and then hidden; when ancho is 0 they keep the grid's width.
        if (c.visible) {
            columna(clave, titulo, c.ancho);
            continue;
        }
        jgr->ponTitulo(clave, titulo);
        if (c.ancho > 0) jgr->ponAncho(clave, c.ancho);
        jgr->ponVisible(clave, false);
    }
    BarraHerramientas* tlb = barra();
    ponHerramientas(d->herramientas);
    // The returned action is used without a null check, so every section's toolbar must have
    // ID_Guardar after ponHerramientas.
    tlb->herramienta(QStringLiteral("ID_Guardar"))->setToolTip(QStringLiteral("Guardar"));
    switch (numero_) {
        case RejillaProductores:
            etiquetaTotal("lblTotalImportadosProductores2", textoTotalProductores, true);
            break;
        case RejillaParcelas:
            etiquetaTotal("lbTotalParcelas", textoTotalParcelas, true);
            jgr->ponDerecha(QStringLiteral("Superficie"), true);
            break;
        case RejillaDocumentos:
            // Only the Presentado tick is changed in place; the documents add or delete none.
            for (const char* oculta :
                 {"ID_Insertarnuevo", "ID_Modificar", "ID_Borrar", "ID_Verdetalle"})
                tlb->ponVisibleHerramienta(QString::fromLatin1(oculta), false);
            for (const char* inerte : {"ID_Insertarnuevo", "ID_Borrar"})
                tlb->ponSinAccion(QString::fromLatin1(inerte));
            for (const char* c : {"Obligatorio", "Presentado"})
                jgr->ponCasilla(QString::fromLatin1(c), true);
            // Every column is made read-only except Presentado, and the grid then allows editing.
            // The result is that only that column can be changed in place.
            for (const QString& c : jgr->claves())
                jgr->ponEditable(c, c == QLatin1String("Presentado"));
            jgr->ponPermitirEditar(true);
            break;
        default:
            break;
    }
}

}  // namespace pi
