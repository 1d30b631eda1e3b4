#include "operator/TablaSecciones.h"

#include "operator/EstadoEditor.h"

namespace pi {

using namespace numero_rejilla;
using A = ActividadGuardada;

namespace {

const std::vector<ProtocoloSeccion>& tabla() {
    static const std::vector<ProtocoloSeccion> t = {
        {RejillaActividades,
         "",
         "frmMostrarActividades",
         nullptr,
         nullptr,
         nullptr,
         nullptr,
         {},
         A::Ninguna},
        {RejillaActividadesM,
         "",
         "frmMostrarActividades_M",
         nullptr,
         nullptr,
         nullptr,
         nullptr,
         {},
         A::Ninguna},
        {RejillaExplotaciones,
         "",
         "frmMostrarExplotaciones",
         "SOL_EXPLOTACIONES_AGRARIAS",
         "CI_SOLICITUD",
         "CI_EXPLOTACION",
         "¿Desea eliminar definitivamente los datos de la explotación agraria seleccionada?",
         {"C_REGLAMENTO", "C_PRODUCTO"},
         A::RegO},
        {RejillaGarantias,
         "",
         "frmMostrarGarantias",
         "SOL_GARANTIA_ACTIVIDADES",
         "CI_SOLICITUD",
         "C_GARANTIA",
         "¿Desea eliminar definitivamente los datos de la garantía seleccionada?",
         {"C_REGLAMENTO", "C_PRODUCTO"},
         A::RegO},
        {RejillaManipuladores,
         "O",
         "frmMostrarManipuladores",
         "SOL_OPER_MANIPULADORES",
         "CI_SOLICITUD_PARA",
         "CI_OPERMAN",
         "¿Desea eliminar definitivamente los datos del operador manipulador seleccionado?",
         {"C_REGLAMENTO", "C_PRODUCTO"},
         A::RegO},
        {RejillaManipuladores,
         "M",
         "frmMostrarManipuladores",
         "SOL_OPER_MANIPULADORES_M",
         "CI_SOLICITUD_PARA",
         "CI_OPERMAN",
         "¿Desea eliminar definitivamente los datos del operador manipulador seleccionado?",
         {"C_REGLAMENTO", "C_PRODUCTO", "C_TIPOACT", "C_GARANTIA", "CI_SERTEC"},
         A::RegM},
        {RejillaObtentores,
         "",
         "frmMostrarProveedores",
         "SOL_OPER_PROVEEDORES",
         "CI_SOLICITUD_DE",
         "CI_OPERPROV",
         "¿Desea eliminar definitivamente los datos del operador obtentor seleccionado?",
         {"C_TIPOACT", "C_REGLAMENTO", "C_PRODUCTO", "C_GARANTIA", "CI_SERTEC"},
         A::TipoM},
        {RejillaMarcas,
         "",
         "frmMostrarMarcas",
         "SOL_MARCAS_COMERCIALES_M",
         "CI_SOLICITUD",
         "T_MARCA_COMERCIAL",
         "¿Desea eliminar definitivamente los datos de la marca comercial seleccionada?",
         {"C_TIPOACT", "C_PRODUCTO", "C_REGLAMENTO", "C_GARANTIA", "CI_SERTEC"},
         A::TipoM},
        {RejillaProductores,
         "",
         "frmMostrarProductores",
         "SOL_PRODUCTORES_API",
         "CI_SOLICITUD",
         "CI_PRODUCTOR",
         "¿Desea eliminar definitivamente los datos del Productor seleccionado?",
         {},
         A::Ninguna},
        {RejillaUHC,
         "",
         "frmMostrarUHC",
         "SOL_UHCS",
         "CI_SOLICITUD",
         "CI_UHC",
         "¿Desea eliminar definitivamente los datos de la UHC seleccionada?",
         {},
         A::Ninguna},
        // Its editor opens with the service's courses, not by name.
        {RejillaServTecnicos,
         "",
         nullptr,
         "SOL_SERVICIOS_TECNICOS",
         "CI_SOLICITUD",
         "CI_SERTEC",
         "¿Desea eliminar definitivamente los datos del servicio técnico seleccionado?",
         {},
         A::Ninguna},
    };
    return t;
}

}  // namespace

const ProtocoloSeccion* protocoloDe(int numero, const QString& tipoActividad) {
    for (const ProtocoloSeccion& p : tabla())
        if (p.numero == numero && (!*p.tipo || tipoActividad == QLatin1String(p.tipo))) return &p;
    return nullptr;
}

}  // namespace pi
