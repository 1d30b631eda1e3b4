#include "platform/shell/Lanzador.h"

#include <QProcess>

#include <memory>

namespace pi {

bool abrirConLanzador(const Lanzador& lanzador, const QString& rutaOUrl) {
    auto proceso = std::make_unique<QProcess>();
    proceso->setProgram(lanzador.programa);
    proceso->setArguments(lanzador.argumentos + QStringList{rutaOUrl});
    // What it says goes where the program's own messages go; unread, a full pipe would
    // stop it.
    proceso->setProcessChannelMode(QProcess::ForwardedChannels);
    proceso->start();
    if (!proceso->waitForStarted(lanzador.esperaMs)) return false;
    if (proceso->waitForFinished(lanzador.esperaMs))
        return proceso->exitStatus() == QProcess::NormalExit && proceso->exitCode() == 0;
    // Destroying the object would end the program it runs: it goes when it ends, and is left
    // running when this program ends first.
    QProcess* enMarcha = proceso.release();
    QObject::connect(enMarcha, &QProcess::finished, enMarcha, &QObject::deleteLater);
    return true;
}

}  // namespace pi
