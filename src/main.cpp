#include "app/Trabajando.h"
#include "app/ui/TeclaAyuda.h"
#include "app/ui/frmError.h"
#include "app/ui/frmMsg.h"
#include "app/ui/frmTrabajando.h"
#include "platform/core/Contexto.h"
#include "platform/core/Interaccion.h"
#include "platform/shell/InteraccionQt.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromUtf8(pi::kTituloAplicacion));
    pi::fijarInteraccion(
        std::make_unique<pi::InteraccionQt>(pi::MostrarFrmMsg, pi::MostrarFrmError));
    pi::fijarFabricaTrabajando(pi::CargarFrmTrabajando);
    pi::InstalarTeclaAyuda();
    QMainWindow ventana;
    ventana.setWindowTitle(QString::fromUtf8(pi::kTituloAplicacion));
    ventana.show();
    return app.exec();
}
