/*
 * Builds, on first use, the editor's table of sections and hands it out. There is one FilaSeccion
 * per grid, and for the handlers one per activity kind. Each row gives the grid and toolbar names,
 * the column keys, the query that fills it and its parameters, and the grids refreshed after
 * loading. Editable sections also carry the detail form and the pieces of their delete statement.
 * The table and request column for a deletion come from tablaDeRejilla for the grid number and
 * kind. protocoloDe searches the cached rows in order for a section's editable row matching the
 * request's kind.
 */
#include "operator/TablaSecciones.h"

#include "common/TablasRejillas.h"
#include "operator/EstadoEditor.h"

namespace pi {

using namespace numero_rejilla;
using A = ActividadGuardada;
using P = FilaSeccion::Parametros;

namespace {

// Splits on every comma with no trimming, so a space beside a comma would become part of a key;
// inner spaces such as in "Superficie (HAS.)" are kept as they are.
QStringList lista(const char* claves) {
    return QString::fromLatin1(claves).split(QLatin1Char(','));
}

QString texto(const char* s) {
    return QString::fromLatin1(s);
}

// The stored table a section's grid lists, and its request column.
const char* tabla(int numero, const char* tipoActividad) {
    // The returned pointer is stored in a row of the static table, so whatever it points to must
    // last as long as that table; "" is passed for sections that are not split by activity kind.
    return tablaDeRejilla(numero, QLatin1String(tipoActividad)).tabla;
}
const char* solicitud(int numero, const char* tipoActividad) {
    return tablaDeRejilla(numero, QLatin1String(tipoActividad)).columnaSolicitud;
}

// Each grid's columns are its query's fields, in order, under the keys the grid's own section
// gives them (the handling activities' unit and the parcels' surface type, producer, technician,
// UHC and agrological unit are renamed); the documents' are built by their own loader.
const char* const kClavesManipuladores =
    "CI_SOLICITUD_PARA,C_REGLAMENTO,C_PRODUCTO,CI_OPERMAN,C_REGISTRO,T_NOMBRE,N_CANTIDAD,"
    "D_UNIDAD,T_REGISTRO_IND,Modificada,C_TIPOACT,C_GARANTIA,CI_SERTEC";

// Row order matters: protocoloDe returns the first match, and the header promises the request list
// first. Designated initializers must follow FilaSeccion's declaration order, and omitted fields
// keep their defaults: any kind, own data (-1), no refresh, no detail form and no deletion.
std::vector<FilaSeccion> construir() {
    std::vector<FilaSeccion> t;
    // The only section filled by the activity type. It has neither detalle nor tabla, so
    // protocoloDe never returns it.
    t.push_back({.numero = RejillaSolicitud,
                 .rejilla = texto("jgrSolicitudes"),
                 .barra = texto("tlbSolicitantes"),
                 .claves = lista("codigo,cifnif,TipoSolicitud"),
                 .consulta = texto("[Mantenimiento de Solicitudes]"),
                 .parametros = P::TipoActividad});
    // With no tipoActividad this row matches a request of any kind, and its table lookups use the
    // "" kind.
    t.push_back(
        {.numero = RejillaProductores,
         .rejilla = texto("jgrProductores"),
         .barra = texto("tlbProductores"),
         .claves = lista("CI_PRODUCTOR,T_NOMBRE,T_APE1,T_APE2,T_CIFNIF,C_TIPO_PERSONA,"
                         "T_DOMICILIO,C_PROVINCIA,D_PROVINCIA,C_MUNICIPIO,D_MUNICIPIO,"
                         "T_CODPOS,T_TELEFONO,T_FAX,Existe,Modificado,L_ROTACION"),
         .consulta = texto("[lookProductores]"),
         .parametros = P::Codigo,
         .detalle = "frmMostrarProductores",
         .tabla = tabla(RejillaProductores, ""),
         .campoSolicitud = solicitud(RejillaProductores, ""),
         .campoClave = "CI_PRODUCTOR",
         .pregunta = "¿Desea eliminar definitivamente los datos del Productor seleccionado?"});
    // Has no query, since Parametros::Ninguno means its own loader builds it. With no detail form
    // or table, protocoloDe gives null for this section.
    t.push_back({.numero = RejillaDocumentos,
                 .rejilla = texto("jgrDocumentos"),
                 .barra = texto("tlbDocumentos"),
                 .claves = lista("C_DOCUMENTO,Documento,Obligatorio,Presentado,Fecha,Existe,"
                                 "Modificado,DeEsqueleto,N_ORDEN,Inf_Adicional"),
                 .parametros = P::Ninguno});
    // Deleting a brand also matches the five listed activity columns, and TipoM says which
    // selected handling activity must be present for a row to be stored.
    t.push_back(
        {.numero = RejillaMarcas,
         .rejilla = texto("jgrMarcas"),
         .barra = texto("tlbMarcas"),
         .claves = lista("CI_SOLICITUD,C_REGLAMENTO,C_PRODUCTO,T_MARCA_COMERCIAL,Modificada,"
                         "C_TIPOACT,C_GARANTIA,CI_SERTEC,N_CANTIDAD,D_UNIDAD"),
         .consulta = texto("[Marcas por solicitud M]"),
         .parametros = P::CodigoActividadM,
         .detalle = "frmMostrarMarcas",
         .tabla = tabla(RejillaMarcas, "M"),
         .campoSolicitud = solicitud(RejillaMarcas, "M"),
         .campoClave = "T_MARCA_COMERCIAL",
         .pregunta =
             "¿Desea eliminar definitivamente los datos de la marca comercial seleccionada?",
         .actividad = {"C_TIPOACT", "C_PRODUCTO", "C_REGLAMENTO", "C_GARANTIA", "CI_SERTEC"},
         .etiqueta = A::TipoM});
    // Has a detail form but no table, so protocoloDe returns it although it has no deletion of its
    // own. After it loads, the five listed sections' toolbars are refreshed because they depend on
    // the selected production activity.
    t.push_back({.numero = RejillaActividades,
                 .rejilla = texto("jgrActividades"),
                 .barra = texto("tlbActividades"),
                 .claves = lista("CI_SOLICITUD,C_REGLAMENTO,D_REGLAMENTO,C_PRODUCTO,D_PRODUCTO,"
                                 "N_CANTIDAD,D_UNIDAD,Modificada"),
                 .consulta = texto("[Actividades por solicitud O]"),
                 .parametros = P::Codigo,
                 .refrescar = {RejillaExplotaciones, RejillaManipuladores, RejillaObtentores,
                               RejillaMarcas, RejillaGarantias},
                 .detalle = "frmMostrarActividades"});
    // Its editor opens with the service's courses, not by name.
    t.push_back(
        {.numero = RejillaServTecnicos,
         .rejilla = texto("jgrServTecnicos"),
         .barra = texto("tlbServTecnicos"),
         .claves = lista("CI_SERTEC,CI_SOLICITUD,T_TIPO,C_TITULACION,T_TITULACION,F_TITULACION,"
                         "T_POSTGRADO,F_POSTGRADO,T_DNINIF_ST,T_APELLIDO1_ST,T_APELLIDO2_ST,"
                         "T_NOMBRE_ST,T_CIFNIF,T_RAZONSOCIAL,Modificada,DIRECTOR,T_PLANESTUDIOS,"
                         "Superficie (HAS.)"),
         .consulta = texto("[Servicios tecnicos por solicitud]"),
         .parametros = P::Codigo,
         .tabla = tabla(RejillaServTecnicos, ""),
         .campoSolicitud = solicitud(RejillaServTecnicos, ""),
         .campoClave = "CI_SERTEC",
         .pregunta =
             "¿Desea eliminar definitivamente los datos del servicio técnico seleccionado?"});
    // Filled by the request code alone; rows are deleted by CI_UHC under the request column taken
    // from the shared grid table.
    t.push_back({.numero = RejillaUHC,
                 .rejilla = texto("jgrUHC"),
                 .barra = texto("tlbUHC"),
                 .claves = lista("CI_UHC,CI_SOLICITUD,D_UHC,T_OBSERVACIONES,Modificada"),
                 .consulta = texto("[UHC por solicitud]"),
                 .parametros = P::Codigo,
                 .detalle = "frmMostrarUHC",
                 .tabla = tabla(RejillaUHC, ""),
                 .campoSolicitud = solicitud(RejillaUHC, ""),
                 .campoClave = "CI_UHC",
                 .pregunta = "¿Desea eliminar definitivamente los datos de la UHC seleccionada?"});
    // recreada marks a query the program writes itself before loading. Deletion matches regulation
    // and product, and RegO ties storing to a selected production activity.
    t.push_back(
        {.numero = RejillaExplotaciones,
         .rejilla = texto("jgrExplotaciones"),
         .barra = texto("tlbExplotaciones"),
         .claves = lista(
             "CI_SOLICITUD,C_REGLAMENTO,C_PRODUCTO,CI_EXPLOTACION,C_PROVINCIA,D_PROVINCIA,"
             "C_MUNICIPIO,D_MUNICIPIO,C_POLIGONO,C_PARCELA,RECINTO,TIPO_SUPERFICIE,C_VARIEDAD,"
             "D_VARIEDAD,CI_PRODUCTOR,T_CIFNIF,T_NOMBRE,N_SUPERFICIE,C_UNIDAD,D_UNIDAD,CI_SERTEC,"
             "T_TITULACION,CI_UHC,D_UHC,CI_UNIAGRO,D_UNIAGRO,Modificada,C_NORDENCE,C_IDPARCELA,"
             "C_DIGOPC,C_CICLO2,C_VARCICLO2,C_CICLO3,C_VARCICLO3,C_PARCELAAG,C_CICLO1,"
             "C_VARCICLO1"),
         .consulta = texto("[Explotaciones por actividad O]"),
         .parametros = P::CodigoActividadO,
         .recreada = true,
         .detalle = "frmMostrarExplotaciones",
         .tabla = tabla(RejillaExplotaciones, "O"),
         .campoSolicitud = solicitud(RejillaExplotaciones, "O"),
         .campoClave = "CI_EXPLOTACION",
         .pregunta =
             "¿Desea eliminar definitivamente los datos de la explotación agraria seleccionada?",
         .actividad = {"C_REGLAMENTO", "C_PRODUCTO"},
         .etiqueta = A::RegO});
    // Shares its number with the next row and is told apart only by tipoActividad "O". Because it
    // comes first, protocoloDe(RejillaManipuladores, "O") stops here. Both rows use one key list,
    // so the grid keeps its columns whichever kind is loaded.
    t.push_back({.numero = RejillaManipuladores,
                 .tipoActividad = texto("O"),
                 .rejilla = texto("jgrManipuladores"),
                 .barra = texto("tlbManipuladores"),
                 .claves = lista(kClavesManipuladores),
                 .consulta = texto("[Manipuladores por actividad]"),
                 .parametros = P::CodigoActividadO,
                 .detalle = "frmMostrarManipuladores",
                 .tabla = tabla(RejillaManipuladores, "O"),
                 .campoSolicitud = solicitud(RejillaManipuladores, "O"),
                 .campoClave = "CI_OPERMAN",
                 .pregunta = "¿Desea eliminar definitivamente los datos del operador "
                             "manipulador seleccionado?",
                 .actividad = {"C_REGLAMENTO", "C_PRODUCTO"},
                 .etiqueta = A::RegO});
    // The handling-kind twin of the previous row: its query, parameters and table use "M", and its
    // deletion adds the type, guarantee and service columns.
    t.push_back(
        {.numero = RejillaManipuladores,
         .tipoActividad = texto("M"),
         .rejilla = texto("jgrManipuladores"),
         .barra = texto("tlbManipuladores"),
         .claves = lista(kClavesManipuladores),
         .consulta = texto("[Manipuladores por actividad M]"),
         .parametros = P::CodigoActividadM,
         .detalle = "frmMostrarManipuladores",
         .tabla = tabla(RejillaManipuladores, "M"),
         .campoSolicitud = solicitud(RejillaManipuladores, "M"),
         .campoClave = "CI_OPERMAN",
         .pregunta = "¿Desea eliminar definitivamente los datos del operador "
                     "manipulador seleccionado?",
         .actividad = {"C_REGLAMENTO", "C_PRODUCTO", "C_TIPOACT", "C_GARANTIA", "CI_SERTEC"},
         .etiqueta = A::RegM});
    // Its table is looked up with the "M" kind, but with no tipoActividad it matches any request
    // kind. Its parameters put the activity type before product and regulation, unlike
    // CodigoActividadM.
    t.push_back(
        {.numero = RejillaObtentores,
         .rejilla = texto("jgrObtentores"),
         .barra = texto("tlbObtentores"),
         .claves = lista("CI_SOLICITUD_DE,C_TIPOACT,C_PRODUCTO,CI_OPERPROV,C_REGISTRO,T_NOMBRE,"
                         "N_CANTIDAD,D_UNIDAD,Modificada,C_REGLAMENTO,C_GARANTIA,CI_SERTEC"),
         .consulta = texto("[Proveedores por actividad]"),
         .parametros = P::CodigoProveedores,
         .detalle = "frmMostrarProveedores",
         .tabla = tabla(RejillaObtentores, "M"),
         .campoSolicitud = solicitud(RejillaObtentores, "M"),
         .campoClave = "CI_OPERPROV",
         .pregunta =
             "¿Desea eliminar definitivamente los datos del operador obtentor seleccionado?",
         .actividad = {"C_TIPOACT", "C_REGLAMENTO", "C_PRODUCTO", "C_GARANTIA", "CI_SERTEC"},
         .etiqueta = A::TipoM});
    // Filled with the production activity's code, regulation and product, and deleted by
    // C_GARANTIA within that activity.
    t.push_back(
        {.numero = RejillaGarantias,
         .rejilla = texto("jgrGarantias"),
         .barra = texto("tlbGarantias"),
         .claves = lista("CI_SOLICITUD,C_REGLAMENTO,C_PRODUCTO,C_GARANTIA,D_GARANTIA,"
                         "N_CANTIDAD,D_UNIDAD,Modificada"),
         .consulta = texto("[Garantias por solicitud]"),
         .parametros = P::CodigoActividadO,
         .detalle = "frmMostrarGarantias",
         .tabla = tabla(RejillaGarantias, "O"),
         .campoSolicitud = solicitud(RejillaGarantias, "O"),
         .campoClave = "C_GARANTIA",
         .pregunta = "¿Desea eliminar definitivamente los datos de la garantía seleccionada?",
         .actividad = {"C_REGLAMENTO", "C_PRODUCTO"},
         .etiqueta = A::RegO});
    // The production and the handling activities share one data.
    t.push_back({.numero = RejillaActividadesM,
                 .rejilla = texto("jgrActividades_M"),
                 .barra = texto("tlbActividades_M"),
                 .datosDe = RejillaActividades,
                 .claves = lista("CI_SOLICITUD,C_REGLAMENTO,D_REGLAMENTO,C_PRODUCTO,D_PRODUCTO,"
                                 "N_CANTIDAD,D_UNIDAD,Modificada,C_TIPOACT,D_TIPOACT,C_GARANTIA,"
                                 "D_GARANTIA,CI_SERTEC,D_SERTEC,C_REGISTRO,Id"),
                 .consulta = texto("[Actividades por solicitud M]"),
                 .parametros = P::Codigo,
                 .recreada = true,
                 .refrescar = {RejillaManipuladores, RejillaObtentores, RejillaMarcas},
                 .detalle = "frmMostrarActividades_M"});
    // Returned by value; tablaSecciones keeps it in a function-local static.
    return t;
}

}  // namespace

// The static is built once, on the first call, and C++ makes that initialization thread-safe. It
// lives until the program ends, so the rows' addresses stay valid for protocoloDe's callers.
const std::vector<FilaSeccion>& tablaSecciones() {
    static const std::vector<FilaSeccion> t = construir();
    return t;
}

// Example: for RejillaManipuladores with "M", the "O" row is skipped because "O" differs from "M",
// and the "M" row is returned. With "" neither handler row matches and the result is null. Rows
// with an empty tipoActividad match every kind; the request list and documents never match because
// they lack both detalle and tabla.
const FilaSeccion* protocoloDe(int numero, const QString& tipoActividad) {
    for (const FilaSeccion& f : tablaSecciones())
        if (f.numero == numero && (f.detalle || f.tabla) &&
            (f.tipoActividad.isEmpty() || f.tipoActividad == tipoActividad))
            return &f;
    // Returned when no row has this number, or none of its rows is editable for the kind.
    return nullptr;
}

}  // namespace pi
