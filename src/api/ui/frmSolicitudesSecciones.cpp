// The recognition request editor's section grids and toolbars: handed to the sections' rules
// with the detail editors the program makes over this window.
#include "api/SeccionesApi.h"
#include "api/TablaSolicitudes.h"
#include "api/ui/SeccionSolicitudes.h"
#include "api/ui/frmSolicitudes.h"
#include "common/ui/Foco.h"
#include "platform/widgets/BarraProgreso.h"
#include "platform/widgets/RejillaTabla.h"

namespace pi {

namespace {

class AbridorFormulario : public AbridorDetalle {
  public:
    AbridorFormulario(const FabricaDetalle& fabrica, QWidget* padre)
        : fabrica_(fabrica), padre_(padre) {}
    std::unique_ptr<EditorDetalle> crear(const QString& formulario) override {
        return fabrica_ ? fabrica_(formulario, padre_) : nullptr;
    }

  private:
    const FabricaDetalle& fabrica_;
    QWidget* padre_;
};

}  // namespace

void frmSolicitudes::conectarSecciones() {
    abridor_ = std::make_unique<AbridorFormulario>(fabricaDetalle_, this);
    secciones_ = std::make_unique<SeccionesApi>(*estado_, *this, *comandos_, *abridor_);
    for (SeccionSolicitudes* s : findChildren<SeccionSolicitudes*>()) s->conectar(*secciones_);
}

void frmSolicitudes::darFocoRejilla(int numero) {
    if (SeccionSolicitudes* s = seccion(numero)) DarFoco(s->rejilla());
}

IndicadorProgreso* frmSolicitudes::progreso(const QString& nombre) {
    return findChild<BarraProgreso*>(nombre);
}

}  // namespace pi
