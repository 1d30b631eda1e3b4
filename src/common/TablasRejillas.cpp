/*
 * Holds the one list that maps each grid number to its table and answers two lookups on it: from a
 * grid and activity kind to its entry, and from a table name and kind to the grids that list that
 * table. Both lookups walk the list in its written order and share deTipoActividad to decide
 * whether an entry applies to a kind. The list is built on the first call and then lives for the
 * rest of the program.
 */
#include "common/TablasRejillas.h"

#include "common/EstadoSecciones.h"
#include "common/Comun.h"
#include "platform/core/NumerosError.h"

namespace pi {

using namespace numero_rejilla;

const std::vector<TablaRejilla>& tablasRejillas() {
    // A function-local static, so it is built once, on the first call, and every later caller gets
    // the same vector.
    static const std::vector<TablaRejilla> t{
        {RejillaServTecnicos, "", "SOL_SERVICIOS_TECNICOS", "CI_SOLICITUD", "SER", false, false,
         false},
        {RejillaCursos, "", "SOL_TITULOS_SSTT", "CI_SOLICITUD", "CUR", false, true, true},
        {RejillaUHC, "", "SOL_UHCS", "CI_SOLICITUD", "UHC", false, false, false},
        {RejillaProductores, "", "SOL_PRODUCTORES_API", "CI_SOLICITUD", "PRO", false, false, false},
        {RejillaParcelas, "", "SOL_PARCELAS_API", "CI_SOLICITUD", "PAR", false, false, false},
        {RejillaActividades, "O", "SOL_ACTIVIDADES", "CI_SOLICITUD", "ACT", false, false, false},
        {RejillaExplotaciones, "O", "SOL_EXPLOTACIONES_AGRARIAS", "CI_SOLICITUD", "EXP", true, true,
         true},
        {RejillaManipuladores, "O", "SOL_OPER_MANIPULADORES", "CI_SOLICITUD_PARA", "OMA", true,
         false, false},
        {RejillaGarantias, "O", "SOL_GARANTIA_ACTIVIDADES", "CI_SOLICITUD", "GAR", true, false,
         false},
        {RejillaActividadesM, "M", "SOL_ACTIVIDADES_M", "CI_SOLICITUD", "ACT", false, true, false},
        {RejillaObtentores, "M", "SOL_OPER_PROVEEDORES", "CI_SOLICITUD_DE", "OPR", true, true,
         false},
        {RejillaManipuladores, "M", "SOL_OPER_MANIPULADORES_M", "CI_SOLICITUD_PARA", "OMA", true,
         true, false},
        {RejillaMarcas, "M", "SOL_MARCAS_COMERCIALES_M", "CI_SOLICITUD", "MAR", true, true, false},
        {RejillaAPIs, "", "SOL_APIS_UNION", "CI_SOLICITUD", "UNI", false, false, false},
        {RejillaDocumentos, "", "SOL_DOCUMENTOS", "CI_SOLICITUD", "DOC", false, false, false},
    };
    return t;
}

bool deTipoActividad(const TablaRejilla& t, const QString& tipoActividad) {
    // An entry with an empty kind matches every kind. Any other entry matches only the same kind,
    // compared exactly, so an entry marked "O" never matches a recognition request's empty kind.
    return *t.tipoActividad == '\0' || tipoActividad == QLatin1String(t.tipoActividad);
}

const TablaRejilla& tablaDeRejilla(int numero, const QString& tipoActividad) {
    // The first entry in list order wins. RejillaManipuladores appears once for "O" and once for
    // "M", so the kind chooses between SOL_OPER_MANIPULADORES and SOL_OPER_MANIPULADORES_M.
    for (const TablaRejilla& t : tablasRejillas())
        if (t.numero == numero && deTipoActividad(t, tipoActividad)) return t;
    // Reached only when no entry in the list matches both the grid and the kind.
    fallar(errores::ArgumentoNoValido,
           QStringLiteral("La rejilla %1 no muestra ninguna tabla para el tipo de actividad «%2».")
               .arg(numero)
               .arg(tipoActividad));
}

std::vector<int> rejillasDeTabla(const QString& tabla, const QString& tipoActividad) {
    std::vector<int> v;
    for (const TablaRejilla& t : tablasRejillas())
        if (tabla.compare(QLatin1String(t.tabla), Qt::CaseInsensitive) == 0 &&
            deTipoActividad(t, tipoActividad))
            v.push_back(t.numero);
    return v;
}

}  // namespace pi
