/*
 * Sets up the parcels and producers sections. Each one gets its tools from a table and its columns
 * from another through disponer, plus a total label and a hidden progress bar at the foot of its
 * layout. disponer first gives captions, widths and visibility to the columns the grid actually
 * has. It then applies screen positions in ascending order.
 */
#include "operator/ui/SeccionesExplotaciones.h"

#include "operator/ReglasSecciones.h"
#include "platform/widgets/BarraHerramientas.h"
#include "platform/widgets/RejillaTabla.h"

#include <QLayout>

#include <algorithm>
#include <vector>

namespace pi {

namespace {

// One column's layout; a key the grid lacks is skipped in both passes of disponer.
struct Columna {
    const char* clave;
    const char* titulo;  // null: none
    // For a visible column, 0 reaches the callback as 1; for a hidden one, 0 sets no width at all.
    int ancho;           // twips; 0 default
    bool visible;
    // In kParcelas the 37 columns take each slot from 1 to 37 exactly once. kProductores uses 0
    // throughout, so none of its columns is moved.
    int posicion;  // where the grid shows it, from 1; 0 where the matrix puts it
};

using Herramienta = MarcoRejilla::Herramienta;

// The parcels' columns in the order of their query.
const std::vector<Columna> kParcelas = {
    {"CI_SOLICITUD", nullptr, 795, false, 2},
    {"C_REGLAMENTO", nullptr, 0, false, 3},
    {"C_PRODUCTO", nullptr, 0, false, 4},
    {"CI_EXPLOTACION", nullptr, 0, false, 5},
    {"C_PROVINCIA", nullptr, 0, false, 11},
    {"D_PROVINCIA", "Provincia", 855, true, 12},
    {"C_MUNICIPIO", nullptr, 0, false, 13},
    {"D_MUNICIPIO", "Municipio", 2895, true, 14},
    {"C_POLIGONO", "Políg.", 450, true, 15},
    {"C_PARCELA", "Parcela", 615, true, 16},
    {"RECINTO", "Recinto", 795, true, 17},
    {"TIPO_SUPERFICIE", "Tipo superficie", 1095, true, 24},
    {"C_VARIEDAD", nullptr, 0, false, 22},
    {"D_VARIEDAD", "Variedad", 2295, true, 23},
    {"CI_PRODUCTOR", nullptr, 0, false, 6},
    {"T_CIFNIF", "CIFNIF", 0, false, 7},
    {"T_NOMBRE", "Productor", 1995, false, 8},  // shown with the API mark
    {"N_SUPERFICIE", "Superficie", 2205, true, 19},
    {"C_UNIDAD", nullptr, 1695, false, 20},
    {"D_UNIDAD", "U. medida", 900, true, 21},
    {"CI_SERTEC", nullptr, 0, false, 25},
    {"T_TITULACION", "Servicio técnico", 3000, true, 26},
    {"CI_UHC", nullptr, 0, false, 27},
    {"D_UHC", "UHC", 3000, true, 28},
    {"CI_UNIAGRO", nullptr, 0, false, 29},
    {"D_UNIAGRO", "Unidad agrológica", 3000, false, 30},
    {"Modificada", nullptr, 0, false, 31},
    {"C_NORDENCE", "Nº Orden Parcela Agrícola en la Explotación", 3225, true, 9},
    {"C_IDPARCELA", "Identificación de Parcela Agrícola", 3000, true, 10},
    {"C_DIGOPC", "Subrecinto", 1995, true, 18},
    {"C_CICLO2", nullptr, 0, false, 32},
    {"C_VARCICLO2", nullptr, 0, false, 33},
    {"C_CICLO3", nullptr, 0, false, 34},
    {"C_VARCICLO3", nullptr, 0, false, 35},
    {"C_PARCELAAG", "Código de Parcela Agrícola", 2505, true, 1},
    {"C_CICLO1", nullptr, 0, false, 36},
    {"C_VARCICLO1", nullptr, 0, false, 37},
};

// The producers keep their query order, and only their captions, widths and visibility are set.
const std::vector<Columna> kProductores = {
    {"CI_PRODUCTOR", nullptr, 795, false, 0},
    {"T_NOMBRE", "Nombre", 1995, true, 0},
    {"T_APE1", "Primer apellido", 3000, true, 0},
    {"T_APE2", "Segundo apellido", 1995, true, 0},
    {"T_CIFNIF", "CIF/NIF", 1005, true, 0},
    {"C_TIPO_PERSONA", "Tipo persona", 1005, false, 0},
    {"T_DOMICILIO", "Domicilio", 4005, true, 0},
    {"C_PROVINCIA", nullptr, 0, false, 0},
    {"D_PROVINCIA", "Provincia", 1305, true, 0},
    {"C_MUNICIPIO", nullptr, 0, false, 0},
    {"D_MUNICIPIO", "Municipio", 2505, true, 0},
    {"T_CODPOS", "C. Postal", 1005, true, 0},
    {"T_TELEFONO", "Teléfono", 1005, true, 0},
    {"T_FAX", "FAX", 1005, true, 0},
    {"Existe", "Existe", 0, false, 0},
    {"Modificado", "Modificado", 0, false, 0},
    {"L_ROTACION", "En rotación", 0, true, 0},
};

// The four single-row tools' captions and tooltips, then the section's own tools after a
// separator each (a null key is a separator).
const std::vector<Herramienta> kHerramientasParcelas = {
    {"ID_Insertarnuevo", "Insertar nue&vo productor", "Insertar nueva parcela agrícola"},
    {"ID_Modificar", "M&odificar", "Modificar parcela agrícola"},
    {"ID_Borrar", "&Borrar Explotación", "Borrar parcela agrícola"},
    {"ID_Verdetalle", "Ver detal&le", "Mostrar detalle de la parcela agrícola"},
    {nullptr, nullptr, nullptr},
    {"ID_BORRARTODO", "BORRARTODO", "Borrar todas las parcelas agrícolas",
     "Borrar to&das las parcelas agrícolas"},
    {nullptr, nullptr, nullptr},
    {"ID_Importar", "&Importar", "Importar parcelas agrícolas desde Excel"},
    {"ID_DescargarDatosExp", "ID_DescargarDatosExp",
     "Descargar los datos de parcelas agrícolas en fichero Excel",
     "Descargar los datos de &parcelas agrícolas en fichero Excel"},
    {nullptr, nullptr, nullptr},
    {"ID_CREARPLANTILLA", "&Generar Plantilla", "Descargar plantilla parcelas agrícolas"},
};

// Same shape as the parcels' tools, with its own download key and texts.
const std::vector<Herramienta> kHerramientasProductores = {
    {"ID_Insertarnuevo", "Insertar nue&vo productor", "Insertar nuevo productor"},
    {"ID_Modificar", "M&odificar", "Modificar productor"},
    {"ID_Borrar", "&Borrar productor", "Borrar productor"},
    {"ID_Verdetalle", "Ver detal&le", "Mostrar detalle del productor"},
    {nullptr, nullptr, nullptr},
    {"ID_BORRARTODO", "BORRARTODO", "Borra todos los productores que no tengan parcelas asociadas.",
     "Borra to&dos los productores que no tengan parcelas asociadas"},
    {nullptr, nullptr, nullptr},
    {"ID_Importar", "&Importar", "Importar productores desde Excel"},
    {"ID_DescargarDatosProd", "ID_DescargarDatosProd",
     "Descargar los datos de Productores en fichero Excel",
     "Descargar los datos de Productores en &fichero Excel"},
    {nullptr, nullptr, nullptr},
    {"ID_CREARPLANTILLA", "&Generar Plantilla", "Descargar plantilla productores"},
};

// Captions, widths and visibility; then the places, leftmost first, so that each move leaves
// the columns already placed where they are.
void disponer(RejillaTabla& rejilla, const std::vector<Columna>& columnas,
              const std::function<void(const QString&, const QString&, int)>& visible) {
    // First pass: visible columns go through the section's callback with their caption and width.
    // The rest get their caption and any given width set directly, and are then hidden.
    for (const Columna& c : columnas) {
        const QString clave = QString::fromLatin1(c.clave);
        // posicionColumna below 1 means the grid has no column with that key.
        if (rejilla.posicionColumna(clave) < 1) continue;
        const QString titulo = c.titulo ? QString::fromUtf8(c.titulo) : QString();
        if (c.visible) {
            visible(clave, titulo, c.ancho > 0 ? c.ancho : 1);
            continue;
        }
        rejilla.ponTitulo(clave, titulo);
        if (c.ancho > 0) rejilla.ponAncho(clave, c.ancho);
        rejilla.ponVisible(clave, false);
    }
    // Second pass. For example, C_PARCELAAG (1) is placed first, then CI_SOLICITUD (2) and
    // C_REGLAMENTO (3), and so on up to C_VARCICLO1 (37).
    std::vector<Columna> orden;
    for (const Columna& c : columnas)
        if (c.posicion > 0 && rejilla.posicionColumna(QString::fromLatin1(c.clave)) > 0)
            orden.push_back(c);
    std::sort(orden.begin(), orden.end(),
              [](const Columna& a, const Columna& b) { return a.posicion < b.posicion; });
    // A target beyond the grid's column count is clamped to the last column, for when the query
    // returns fewer columns.
    for (const Columna& c : orden)
        rejilla.ponPosicionVisual(QString::fromLatin1(c.clave),
                                  std::min(c.posicion, rejilla.numColumnas()));
}

// The progress bar a template import drives, hidden until it shows it.
BarraProgreso* barraProgreso(QWidget& seccion, const char* nombre) {
    // Parented to the section and added to the end of its layout. The layout is used without a
    // check, so it must already exist here.
    auto* progreso = new BarraProgreso(&seccion);
    progreso->setObjectName(QString::fromLatin1(nombre));
    progreso->setMaximumHeight(12);
    progreso->hide();
    seccion.layout()->addWidget(progreso);
    return progreso;
}

}  // namespace

SeccionExplotaciones::SeccionExplotaciones(EstadoEditor& estado, const Definicion& definicion,
                                           QWidget* padre)
    : SeccionRejilla(estado, definicion, padre) {
    // Tools first, then columns; the callback adds each visible column through the frame's
    // columna.
    ponHerramientas(kHerramientasParcelas);
    disponer(*rejilla(), kParcelas, [this](const QString& clave, const QString& titulo, int ancho) {
        columna(clave, titulo, ancho);
    });
    rejilla()->ponDerecha(QStringLiteral("N_SUPERFICIE"), true);
    etiquetaTotal("lblTotalExplotacionesAgrarias", textoTotalRecintos, true);
    // Set in the constructor, so the pointer that progreso() dereferences is never null after
    // construction.
    progreso_ = barraProgreso(*this, "bProgresoParcela");
}

// The same steps as the parcels section, with the producers' tables, label and bar.
SeccionProductores::SeccionProductores(EstadoEditor& estado, const Definicion& definicion,
                                       QWidget* padre)
    : SeccionRejilla(estado, definicion, padre) {
    ponHerramientas(kHerramientasProductores);
    disponer(*rejilla(), kProductores,
             [this](const QString& clave, const QString& titulo, int ancho) {
                 columna(clave, titulo, ancho);
             });
    // En rotación is shown as a tick rather than as its raw value.
    rejilla()->ponCasilla(QStringLiteral("L_ROTACION"), true);
    etiquetaTotal("lblTotalImportadosProductores1", textoTotalProductores, true);
    progreso_ = barraProgreso(*this, "bProgresoProductor");
}

}  // namespace pi
