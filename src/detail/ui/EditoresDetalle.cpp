/*
 * Builds the record detail editor named by a form name. The name is compared with each known
 * editor name in turn, and the first match constructs that editor over the given parent. The
 * caller owns the returned editor.
 */
#include "detail/ui/EditoresDetalle.h"

#include "detail/ui/frmMostrarAPIs.h"
#include "detail/ui/frmMostrarActividades.h"
#include "detail/ui/frmMostrarActividades_M.h"
#include "detail/ui/frmMostrarExplotaciones.h"
#include "detail/ui/frmMostrarGarantias.h"
#include "detail/ui/frmMostrarMarcas.h"
#include "detail/ui/frmMostrarOperadores.h"
#include "detail/ui/frmMostrarParcelas.h"
#include "detail/ui/frmMostrarProductores.h"
#include "detail/ui/frmMostrarServiciosT.h"
#include "detail/ui/frmMostrarUHC.h"

namespace pi {

// The comparisons are exact and case-sensitive, so "frmmostraruhc" matches nothing.
std::unique_ptr<EditorDetalle> CrearEditorDetalle(const QString& formulario, QWidget* padre) {
    if (formulario == QLatin1String("frmMostrarUHC")) return std::make_unique<frmMostrarUHC>(padre);
    if (formulario == QLatin1String("frmMostrarActividades"))
        return std::make_unique<frmMostrarActividades>(padre);
    if (formulario == QLatin1String("frmMostrarActividades_M"))
        return std::make_unique<frmMostrarActividades_M>(padre);
    if (formulario == QLatin1String("frmMostrarProductores"))
        return std::make_unique<frmMostrarProductores>(padre);
    if (formulario == QLatin1String("frmMostrarExplotaciones"))
        return std::make_unique<frmMostrarExplotaciones>(padre);
    if (formulario == QLatin1String("frmMostrarManipuladores"))
        return std::make_unique<frmMostrarManipuladores>(padre);
    if (formulario == QLatin1String("frmMostrarProveedores"))
        return std::make_unique<frmMostrarProveedores>(padre);
    if (formulario == QLatin1String("frmMostrarMarcas"))
        return std::make_unique<frmMostrarMarcas>(padre);
    if (formulario == QLatin1String("frmMostrarGarantias"))
        return std::make_unique<frmMostrarGarantias>(padre);
    if (formulario == QLatin1String("frmMostrarParcelas"))
        return std::make_unique<frmMostrarParcelas>(padre);
    if (formulario == QLatin1String("frmMostrarServiciosT"))
        return std::make_unique<frmMostrarServiciosT>(padre);
    if (formulario == QLatin1String("frmMostrarAPIs"))
        return std::make_unique<frmMostrarAPIs>(padre);
    // Any unmatched name, including an empty one, gives an empty pointer, and the caller then
    // opens nothing.
    return {};
}

}  // namespace pi
