#include "platform/shell/InstanciaUnica.h"

#include "platform/core/Contexto.h"

#include <QLocalServer>
#include <QLocalSocket>

#include <unistd.h>

namespace pi {

namespace {
constexpr int kEsperaConexionMs = 1000;
}

InstanciaUnica::InstanciaUnica(const QString& nombre, QObject* parent)
    : QObject(parent), nombre_(nombre.isEmpty() ? nombrePorDefecto() : nombre) {}

InstanciaUnica::~InstanciaUnica() = default;

QString InstanciaUnica::nombrePorDefecto() {
    return QString::fromUtf8(kTituloAplicacion) + QLatin1Char('-') +
           QString::number(static_cast<qulonglong>(::getuid()));
}

bool InstanciaUnica::avisarCopiaEnMarcha() {
    QLocalSocket socket;
    socket.connectToServer(nombre_);
    if (!socket.waitForConnected(kEsperaConexionMs)) return false;
    // Being reached is the whole message.
    socket.disconnectFromServer();
    return true;
}

bool InstanciaUnica::escuchar() {
    if (servidor_) return true;
    auto* servidor = new QLocalServer(this);
    servidor->setSocketOptions(QLocalServer::UserAccessOption);
    if (!servidor->listen(nombre_)) {
        // A socket left by a copy that crashed: nobody answered on it, so it is stale.
        if (servidor->serverError() != QAbstractSocket::AddressInUseError ||
            !QLocalServer::removeServer(nombre_) || !servidor->listen(nombre_)) {
            delete servidor;
            return false;
        }
    }
    connect(servidor, &QLocalServer::newConnection, this, [this, servidor] {
        while (QLocalSocket* s = servidor->nextPendingConnection()) {
            s->abort();
            s->deleteLater();
        }
        emit activacionPedida();
    });
    servidor_ = servidor;
    return true;
}

}  // namespace pi
