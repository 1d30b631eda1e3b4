/*
 * Binds the start-up form's two request-editor openers to the concrete detail, print and listing
 * functions; each lambda copies `dialogo` by value, so the openers keep working after this
 * function returns.
 */
#include "programa/ui/AbridoresEditores.h"

#include "api/ui/AbrirSolicitudesApi.h"
#include "app/ui/frmPrincipalSolicitud.h"
#include "detail/ui/EditoresDetalle.h"
#include "detail/ui/frmExplotaciones.h"
#include "detail/ui/frmProductoresSinAsignar.h"
#include "operator/ui/AbrirEditorOperador.h"
#include "reports/ui/ProtocoloImpresion.h"

namespace pi {

void ponAbridoresEditores(frmPrincipalSolicitud& inicio, DialogoImpresion dialogo) {
    inicio.ponAbridorEditorOperador(
        [dialogo](const QString& tipo, const QString& nombre, QWidget& formulario) {
            AbrirEditorOperadorConDetalle(
                tipo, nombre, formulario, CrearEditorDetalle, MostrarExplotacionesSolicitud,
                [dialogo](QWidget* padre, const Impreso& impreso) {
                    // Adapts the opener's (parent, printed form) order to the print call, which
                    // takes the printed form first and the dialog last.
                    MostrarImpresoOperador(impreso, padre, dialogo);
                },
                MostrarProductoresSinAsignar);
        });
    inicio.ponAbridorEditorApi([dialogo](int tipo, const QString& nombre, QWidget& formulario) {
        AbrirSolicitudesApi(
            tipo, nombre, formulario, CrearEditorDetalle,
            [dialogo](QWidget* padre, const ImpresoSolicitudApi& impreso) {
                MostrarImpresoApi(impreso, padre, dialogo);
            },
            [dialogo](QWidget* padre, qint64 codigo) {
                // The listing is asked for by request code alone; the parent and the captured
                // dialog complete the call.
                MostrarListadoProductoresApi(padre, codigo, dialogo);
            },
            MostrarProductoresSinAsignar);
    });
}

}  // namespace pi
