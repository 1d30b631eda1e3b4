#include "platform/shell/Lanzador.h"

#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>
#include <QProcess>
#include <QTimer>

#include <memory>

namespace pi {

namespace {

// The hourglass while the answer is awaited; whatever pointer there was comes back after.
class PunteroOcupado {
  public:
    PunteroOcupado() : pantalla_(qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        if (pantalla_) QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    ~PunteroOcupado() {
        if (pantalla_) QGuiApplication::restoreOverrideCursor();
    }
    PunteroOcupado(const PunteroOcupado&) = delete;
    PunteroOcupado& operator=(const PunteroOcupado&) = delete;

  private:
    bool pantalla_;
};

}  // namespace

bool abrirConLanzador(const Lanzador& lanzador, const QString& rutaOUrl) {
    auto proceso = std::make_unique<QProcess>();
    proceso->setProgram(lanzador.programa);
    proceso->setArguments(lanzador.argumentos + QStringList{rutaOUrl});
    // What it says goes where the program's own messages go; unread, a full pipe would
    // stop it.
    proceso->setProcessChannelMode(QProcess::ForwardedChannels);

    // Awaited in an event loop, not in a blocking call: the windows keep painting (a
    // launcher that runs the program in its place holds it for the whole wait).
    QEventLoop espera;
    bool respondido = false;
    const auto responder = [&] {
        respondido = true;
        espera.quit();
    };
    QTimer plazo;
    plazo.setSingleShot(true);
    QObject::connect(&plazo, &QTimer::timeout, &espera, responder);
    QObject::connect(proceso.get(), &QProcess::started, &espera,
                     [&] { plazo.start(lanzador.esperaMs); });
    QObject::connect(proceso.get(), &QProcess::finished, &espera, responder);
    QObject::connect(proceso.get(), &QProcess::errorOccurred, &espera,
                     [&](QProcess::ProcessError e) {
                         if (e == QProcess::FailedToStart) responder();
                     });
    const PunteroOcupado puntero;
    plazo.start(lanzador.esperaArranqueMs);
    proceso->start();
    if (!respondido && proceso->state() != QProcess::NotRunning)
        espera.exec(QEventLoop::ExcludeUserInputEvents);

    switch (proceso->state()) {
        case QProcess::NotRunning:
            return proceso->error() != QProcess::FailedToStart &&
                   proceso->exitStatus() == QProcess::NormalExit && proceso->exitCode() == 0;
        case QProcess::Starting:
            return false;  // ended with it
        case QProcess::Running:
            break;
    }
    // Destroying the object would end the program it runs: it goes when it ends, and is left
    // running when this program ends first.
    QProcess* enMarcha = proceso.release();
    QObject::connect(enMarcha, &QProcess::finished, enMarcha, &QObject::deleteLater);
    return true;
}

}  // namespace pi
