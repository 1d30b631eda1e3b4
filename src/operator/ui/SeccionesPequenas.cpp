/*
 * Creates the section object for a grid number. Parcels and producers get their own classes, and
 * the grids listed in disposiciones get a SeccionDispuesta laid out from their entry. Any other
 * number gets a plain section. Each entry gives the four single-row tooltips, the visible columns
 * with caption and width, and the columns to hide. Every step skips keys that the section's grid
 * lacks.
 */
#include "operator/ui/SeccionesPequenas.h"

#include "operator/EstadoEditor.h"
#include "operator/ReglasSecciones.h"
#include "operator/ui/SeccionesExplotaciones.h"
#include "platform/widgets/BarraHerramientas.h"
#include "platform/widgets/RejillaTabla.h"

#include <vector>

namespace pi {

using namespace numero_rejilla;

namespace {

struct Columna {
    const char* clave;
    const char* titulo;
    int ancho;  // twips; 0 default
};

struct Disposicion {
    int numero;
    // Matched by index to kClaves in SeccionDispuesta, so there must be exactly four, in that
    // order.
    const char* consejos[4];  // insert, change, delete, view
    std::vector<Columna> columnas;
    std::vector<const char*> ocultas;
};

// Shared tooltip for the view tool of the manipulator, supplier, brand and guarantee grids.
const char* const kVerActividad = "Mostrar detalle de la actividad";

// Built on the first call and kept for the rest of the run; crearSeccion scans it by number, and
// the first match wins.
const std::vector<Disposicion>& disposiciones() {
    // Six grids, named here as their tooltips name them: handling operators, supplying operators,
    // brands, quality guarantees, homogeneous cultivation units and technical services.
    static const std::vector<Disposicion> d = {
        {RejillaManipuladores,
         {"Insertar nuevo operador manipulador", "Modificar operador manipulador",
          "Borrar operador manipulador", kVerActividad},
         {{"C_REGISTRO", "Nº Registro", 1005},
          {"T_NOMBRE", "Nombre", 2505},
          {"N_CANTIDAD", "Cantidad", 0},
          {"D_UNIDAD", "Unidad medida", 0},
          {"T_REGISTRO_IND", "Nº Registro Industria", 1995}},
         {"CI_SOLICITUD_PARA", "C_REGLAMENTO", "C_PRODUCTO", "CI_OPERMAN", "C_TIPOACT",
          "C_GARANTIA", "CI_SERTEC"}},
        {RejillaObtentores,
         {"Insertar nuevo operador proveedor", "Modificar operador proveedor",
          "Borrar operador proveedor", kVerActividad},
         {{"C_REGISTRO", "Nº Registro", 1005},
          {"T_NOMBRE", "Nombre", 2505},
          {"N_CANTIDAD", "Cantidad", 0},
          {"D_UNIDAD", "Unidad medida", 0}},
         {"CI_SOLICITUD_DE", "C_TIPOACT", "C_PRODUCTO", "CI_OPERPROV", "C_REGLAMENTO", "C_GARANTIA",
          "CI_SERTEC"}},
        {RejillaMarcas,
         {"Insertar nueva marca comercial", "Modificar marca comercial", "Borrar marca comercial",
          kVerActividad},
         {{"T_MARCA_COMERCIAL", "Descripción", 6495},
          {"N_CANTIDAD", "Cantidad Envasada", 2505},
          {"D_UNIDAD", "Unidad", 0}},
         {"CI_SOLICITUD", "C_REGLAMENTO", "C_PRODUCTO", "C_TIPOACT", "C_GARANTIA", "CI_SERTEC"}},
        {RejillaGarantias,
         {"Insertar nueva garantía de calidad", "Modificar garantía de calidad",
          "Borrar garantía de calidad", kVerActividad},
         {{"D_GARANTIA", "Identificación de garantía", 6495},
          {"N_CANTIDAD", "Cantidad", 2505},
          {"D_UNIDAD", "Unidad medida", 0}},
         {"CI_SOLICITUD", "C_REGLAMENTO", "C_PRODUCTO", "C_GARANTIA"}},
        {RejillaUHC,
         {"Insertar nueva unidad homogénea de cultivo", "Modificar unidad homogénea de cultivo",
          "Borrar unidad homogénea de cultivo",
          "Mostrar detalle de la unidad homogénea de cultivo"},
         {{"D_UHC", "Descripción", 4005}, {"T_OBSERVACIONES", "Observaciones", 6495}},
         {"CI_UHC", "CI_SOLICITUD"}},
        {RejillaServTecnicos,
         {"Insertar nuevo servicio técnico", "Modificar servicio técnico",
          "Borrar servicio técnico", "Mostrar detalle del servicio técnico"},
         {{"T_TIPO", "Tipo", 2295},
          {"T_TITULACION", "Titulación", 2505},
          {"F_TITULACION", "Fecha Titulación", 1245},
          {"T_POSTGRADO", "Form. postg. válida", 0},
          {"F_POSTGRADO", "Fecha convalidación", 0},
          {"T_DNINIF_ST", "CIF/NIF", 1095},
          {"T_APELLIDO1_ST", "Primer apellido", 1995},
          {"T_APELLIDO2_ST", "Segundo apellido", 1995},
          {"T_NOMBRE_ST", "Nombre", 1995},
          {"T_CIFNIF", "CIF Empresa", 1095},
          {"T_RAZONSOCIAL", "Nombre Empresa", 3000},
          {"DIRECTOR", "Director", 0},
          {"T_PLANESTUDIOS", "Plan Estudios", 0},
          {"Superficie (HAS.)", "Superficie (HAS.)", 0}},
         {"CI_SERTEC", "CI_SOLICITUD", "C_TITULACION"}},
    };
    return d;
}

// A section laid out from one Disposicion. The entry is read only in the constructor, so the
// section keeps no reference to it.
class SeccionDispuesta : public SeccionRejilla {
  public:
    SeccionDispuesta(EstadoEditor& estado, const Definicion& definicion, const Disposicion& d,
                     QWidget* padre)
        : SeccionRejilla(estado, definicion, padre) {
        const char* const kClaves[] = {"ID_Insertarnuevo", "ID_Modificar", "ID_Borrar",
                                       "ID_Verdetalle"};
        // A tool missing from the toolbar is skipped rather than given a tooltip.
        for (int i = 0; i < 4; ++i)
            if (QAction* a = barra()->herramienta(QString::fromLatin1(kClaves[i])))
                a->setToolTip(QString::fromUtf8(d.consejos[i]));
        // Only the technical services section gets an extra tool, one that deletes the services
        // not linked to any parcel.
        if (d.numero == RejillaServTecnicos)
            ponHerramientas({{"ID_borrarTodo", "borrarTodo",
                              "Borra todos los servicios técnicos de la lista no asociados a "
                              "explotación agraria alguna.",
                              "Borra todos los servicios técnicos de la lista &no asociados a "
                              "explotación agraria alguna"}});
        // Only the columns the section's query delivers.
        const auto tiene = [this](const char* clave) {
            // posicionColumna counts from 1, so 0 or less means the query has no such key.
            return rejilla()->posicionColumna(QString::fromLatin1(clave)) > 0;
        };
        // For example, N_CANTIDAD in the operator grids has width 0 and reaches columna as 1.
        for (const Columna& c : d.columnas)
            if (tiene(c.clave))
                // A default width is still never narrower than the caption.
                columna(QString::fromLatin1(c.clave), QString::fromUtf8(c.titulo),
                        c.ancho > 0 ? c.ancho : 1);
        // Hidden keys are checked the same way, so a key absent from the query is simply passed
        // over.
        for (const char* oculta : d.ocultas)
            if (tiene(oculta)) rejilla()->ponVisible(QString::fromLatin1(oculta), false);
        // Only the UHC grid shows a total, from textoTotalUHC; it passes false where the parcel
        // sections pass true.
        if (d.numero == RejillaUHC) etiquetaTotal("lblTotalUHC", textoTotalUHC, false);
        // The services' yes/no columns are ticks, as the user reads them.
        if (d.numero == RejillaServTecnicos)
            for (const char* marca : {"T_POSTGRADO", "DIRECTOR", "T_PLANESTUDIOS"})
                if (tiene(marca)) rejilla()->ponCasilla(QString::fromLatin1(marca), true);
        // Right-aligned only in grids whose query returns a quantity column.
        if (rejilla()->posicionColumna(QStringLiteral("N_CANTIDAD")) > 0)
            rejilla()->ponDerecha(QStringLiteral("N_CANTIDAD"), true);
    }
};

}  // namespace

// Parcels and producers are matched first, then the table by number. An unknown number still
// yields a plain section, so the result is never null.
SeccionRejilla* crearSeccion(EstadoEditor& estado, const SeccionRejilla::Definicion& definicion,
                             QWidget* padre) {
    if (definicion.numero == RejillaExplotaciones)
        return new SeccionExplotaciones(estado, definicion, padre);
    if (definicion.numero == RejillaProductores)
        return new SeccionProductores(estado, definicion, padre);
    for (const Disposicion& d : disposiciones())
        if (d.numero == definicion.numero)
            return new SeccionDispuesta(estado, definicion, d, padre);
    return new SeccionRejilla(estado, definicion, padre);
}

}  // namespace pi
