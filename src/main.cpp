#include "app/Arranque.h"
#include "app/BaseDatos.h"
#include "app/Trabajando.h"
#include "app/cMigracion.h"
#include "app/ui/TeclaAyuda.h"
#include "common/ui/frmLookUp.h"
#include "app/ui/frmError.h"
#include "app/ui/frmMsg.h"
#include "app/ui/frmPrincipalSolicitud.h"
#include "app/ui/frmTrabajando.h"
#include "platform/core/Contexto.h"
#include "platform/core/FinPorSenal.h"
#include "programa/ui/AbridoresEditores.h"
#include "platform/core/Interaccion.h"
#include "platform/shell/InteraccionQt.h"
#include "platform/shell/Traduccion.h"
#include "platform/widgets/FocoAccesible.h"
#include "platform/widgets/FocoVisible.h"
#include "platform/widgets/LetraEnLista.h"
#include "platform/widgets/NombresAccesibles.h"
#include "platform/widgets/TeclaIntro.h"
#include "platform/widgets/TeclasAlt.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    pi::TerminarConSigterm();
    QApplication::setApplicationName(QString::fromUtf8(pi::kTituloAplicacion));
    pi::InstalarTraduccionToolkit();
    pi::fijarInteraccion(
        std::make_unique<pi::InteraccionQt>(pi::MostrarFrmMsg, pi::MostrarFrmError));
    pi::InstalarTeclaAyuda();
    pi::InstalarTeclasAlt();
    pi::InstalarTeclaIntro();
    pi::InstalarFocoVisible();
    pi::InstalarNombresAccesibles();
    pi::InstalarFocoAccesible();
    pi::InstalarLetraEnLista();
    // The start-up form is the first window and the last: its load runs the start-up, and
    // the program ends when it closes (or earlier, through TerminarAplicacion).
    pi::frmPrincipalSolicitud principal;
    principal.ponPasoMigracion(
        [] { return pi::cMigracion(nullptr, {}, pi::CargarFrmTrabajando).EjecutarMigracion(); });
    pi::ponAbridoresEditores(principal);
    principal.Form_Load();
    // A SIGTERM during the start-up ends the program here, as it would have ended the main loop.
    int resultado = 0;
    if (!pi::finPedido()) {
        principal.show();
        resultado = app.exec();
    }
    // Pickers kept loaded only hide; they go while the application still exists.
    pi::frmLookUp::Descargar();
    pi::frmLookupRejilla::Descargar();
    pi::frmLookupRejillaWidth::Descargar();
    // Already closed when the start-up form closed; not when a SIGTERM ended the loop.
    pi::CerrarBaseDatos();
    return resultado;
}
