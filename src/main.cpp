#include "app/Arranque.h"
#include "app/Trabajando.h"
#include "app/cMigracion.h"
#include "app/ui/TeclaAyuda.h"
#include "common/ui/frmLookUp.h"
#include "app/ui/frmError.h"
#include "app/ui/frmMsg.h"
#include "app/ui/frmPrincipalSolicitud.h"
#include "app/ui/frmTrabajando.h"
#include "detail/ui/EditoresDetalle.h"
#include "detail/ui/frmExplotaciones.h"
#include "detail/ui/frmProductoresSinAsignar.h"
#include "operator/ui/AbrirEditorOperador.h"
#include "platform/core/Contexto.h"
#include "reports/ui/ProtocoloImpresion.h"
#include "platform/core/Interaccion.h"
#include "platform/shell/InteraccionQt.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromUtf8(pi::kTituloAplicacion));
    pi::fijarInteraccion(
        std::make_unique<pi::InteraccionQt>(pi::MostrarFrmMsg, pi::MostrarFrmError));
    pi::InstalarTeclaAyuda();
    // The start-up form is the first window and the last: its load runs the start-up, and
    // the program ends when it closes (or earlier, through TerminarAplicacion).
    pi::frmPrincipalSolicitud principal;
    principal.ponPasoMigracion(
        [] { return pi::cMigracion(nullptr, {}, pi::CargarFrmTrabajando).EjecutarMigracion(); });
    principal.ponAbridorEditorOperador(
        [](const QString& tipo, const QString& nombre, QWidget& inicio) {
            pi::AbrirEditorOperadorConDetalle(
                tipo, nombre, inicio, pi::CrearEditorDetalle, pi::MostrarExplotacionesSolicitud,
                [](QWidget* padre, const pi::Impreso& impreso) {
                    pi::MostrarImpresoOperador(impreso, padre, pi::DialogoImpresionQt);
                },
                pi::MostrarProductoresSinAsignar);
        });
    principal.Form_Load();
    principal.show();
    const int resultado = app.exec();
    // Pickers kept loaded only hide; they go while the application still exists.
    pi::frmLookUp::Descargar();
    pi::frmLookupRejilla::Descargar();
    pi::frmLookupRejillaWidth::Descargar();
    return resultado;
}
