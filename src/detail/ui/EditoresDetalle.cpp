#include "detail/ui/EditoresDetalle.h"

#include "detail/ui/frmMostrarUHC.h"

namespace pi {

std::unique_ptr<EditorDetalle> CrearEditorDetalle(const QString& formulario, QWidget* padre) {
    if (formulario == QLatin1String("frmMostrarUHC")) return std::make_unique<frmMostrarUHC>(padre);
    return {};
}

}  // namespace pi
