/*
 * Builds a request editor for the given type and hands it the type's name, the start-up form and
 * the four callbacks. It then hides the start-up form, loads the editor and shows it without
 * waiting. The global request type is set before any of this, so the editor's constructor and load
 * already see it.
 */
#include "api/ui/AbrirSolicitudesApi.h"

#include "api/ui/frmSolicitudes.h"
#include "app/Globales.h"

namespace pi {

void AbrirSolicitudesApi(int tipoSolicitud, const QString& Nombre_Tipo_Solicitud,
                         QWidget& formularioInicio, FabricaDetalle fabrica,
                         ImpresionApi impresion, ListadoProductoresApi listado,
                         ListaProductoresSinAsignar sinAsignar) {
    gTipoSolicitud = tipoSolicitud;
    // A window of its own, gone once closed.
    auto* editor = new frmSolicitudes(tipoSolicitud);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    editor->Nombre_Tipo_Solicitud(Nombre_Tipo_Solicitud);
    editor->ponFormularioInicio(&formularioInicio);
    editor->ponFabricaDetalle(std::move(fabrica));
    editor->ponImpresion(std::move(impresion));
    editor->ponListadoProductores(std::move(listado));
    editor->ponProductoresSinAsignar(std::move(sinAsignar));
    formularioInicio.hide();
    editor->Form_Load();
    editor->show();
}

}  // namespace pi
