#include "platform/core/Contexto.h"
#include "platform/core/Interaccion.h"
#include "platform/shell/InteraccionQt.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromUtf8(pi::kTituloAplicacion));
    pi::fijarInteraccion(std::make_unique<pi::InteraccionQt>());
    QMainWindow ventana;
    ventana.setWindowTitle(QString::fromUtf8(pi::kTituloAplicacion));
    ventana.show();
    return app.exec();
}
