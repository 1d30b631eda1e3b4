#include "platform/shell/Lanzador.h"

#include "platform/core/Contexto.h"

#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include <memory>
#include <vector>

#include <unistd.h>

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

// The arguments of a launcher whose path is bytes no QString holds (a program folder whose
// name is not UTF-8): the launcher is executed with them as they are, in the child the process
// object has just made, in place of the execution it would make with its own text arguments.
class ArgumentosNativos {
  public:
    ArgumentosNativos(const QString& programa, const QStringList& argumentos,
                      const QByteArray& ruta)
        : programa_(QFile::encodeName(programa)) {
        for (const QString& a : argumentos) textos_.push_back(QFile::encodeName(a));
        textos_.push_back(ruta);
        punteros_.push_back(programa_.data());
        for (QByteArray& t : textos_) punteros_.push_back(t.data());
        punteros_.push_back(nullptr);
    }
    // Only a system call: it runs between fork and exec. When it fails, the process object's
    // own execution of the same program fails alike and says so.
    void ejecutar() const { ::execv(programa_.constData(), punteros_.data()); }

  private:
    QByteArray programa_;
    std::vector<QByteArray> textos_;
    std::vector<char*> punteros_;
};

}  // namespace

bool abrirConLanzador(const Lanzador& lanzador, const QString& rutaOUrl) {
    auto proceso = std::make_unique<QProcess>();
    proceso->setProgram(lanzador.programa);
    proceso->setArguments(lanzador.argumentos + QStringList{rutaOUrl});
    // A path under /proc/self/fd names nothing in the launcher: it gets the file's real name.
    const QByteArray nativa = rutaNativa(rutaOUrl);
    if (nativa != QFile::encodeName(rutaOUrl)) {
        const QString nombre = QFile::decodeName(nativa);
        const QString programa = lanzador.programa.contains(QLatin1Char('/'))
                                     ? lanzador.programa
                                     : QStandardPaths::findExecutable(lanzador.programa);
        if (QFile::encodeName(nombre) == nativa) {
            proceso->setArguments(lanzador.argumentos + QStringList{nombre});
        } else if (!programa.isEmpty()) {
            auto nativos =
                std::make_shared<const ArgumentosNativos>(programa, lanzador.argumentos, nativa);
            proceso->setChildProcessModifier([nativos] { nativos->ejecutar(); });
        }
    }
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
