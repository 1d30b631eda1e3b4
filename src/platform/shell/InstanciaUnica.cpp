#include "platform/shell/InstanciaUnica.h"

#include "platform/core/Contexto.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <unistd.h>

namespace pi {

namespace {

constexpr int kEsperaConexionMs = 1000;
constexpr int kPausaReintentoMs = 50;

}  // namespace

InstanciaUnica::InstanciaUnica(QObject* parent) : QObject(parent) {}

InstanciaUnica::~InstanciaUnica() {
    // The socket goes before the lock: a copy that takes the lock next never has its own
    // socket removed by this one.
    delete servidor_;
    if (bloqueo_ >= 0) ::close(bloqueo_);
}

QString InstanciaUnica::rutaBloqueo(const QString& carpeta) {
    return QDir(carpeta).filePath(QStringLiteral("pi.enmarcha"));
}

QString InstanciaUnica::rutaAviso(const QString& carpeta) {
    return QDir(carpeta).filePath(QStringLiteral("pi.enmarcha.sock"));
}

InstanciaUnica::Estado InstanciaUnica::ocupar(int plazoMs) {
    if (bloqueo_ >= 0) return Estado::Primera;
    const QString carpeta = carpetaPrograma();
    const QByteArray ruta = QFile::encodeName(rutaBloqueo(carpeta));
    // Close-on-exec: a program opened from this one (a browser, a document) must not keep
    // the installation taken after this copy ends. Another user's file may be read-only to
    // this one: a lock needs no more than reading.
    int fd = ::open(ruta.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EACCES) fd = ::open(ruta.constData(), O_RDONLY | O_CLOEXEC);
    const auto sinBloqueo = [&] {
        motivo_ = QDir::toNativeSeparators(QFile::decodeName(ruta)) + QStringLiteral(": ") +
                  QString::fromLocal8Bit(std::strerror(errno));
        return Estado::SinBloqueo;
    };
    if (fd < 0) return sinBloqueo();
    QElapsedTimer reloj;
    reloj.start();
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            bloqueo_ = fd;
            escuchar(carpeta);
            return Estado::Primera;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) {
            const Estado estado = sinBloqueo();
            ::close(fd);
            return estado;
        }
        const Estado estado = avisar(carpeta);
        if (estado != Estado::SinRespuesta || reloj.elapsed() >= plazoMs) {
            ::close(fd);
            return estado;
        }
        QThread::msleep(kPausaReintentoMs);
    }
}

InstanciaUnica::Estado InstanciaUnica::avisar(const QString& carpeta) {
    QLocalSocket socket;
    socket.connectToServer(rutaAviso(carpeta));
    if (!socket.waitForConnected(kEsperaConexionMs)) {
        // The running copy's socket admits its own user only.
        return socket.error() == QLocalSocket::SocketAccessError ? Estado::OtroUsuario
                                                                  : Estado::SinRespuesta;
    }
    // Whoever can write in the folder can put a socket there: only a peer of this same user
    // is handed over to.
    ucred peer{};
    socklen_t largo = sizeof peer;
    if (::getsockopt(static_cast<int>(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer,
                     &largo) != 0 ||
        peer.uid != ::geteuid()) {
        socket.abort();
        return Estado::OtroUsuario;
    }
    // Being reached is the whole message.
    socket.disconnectFromServer();
    return Estado::Avisada;
}

void InstanciaUnica::escuchar(const QString& carpeta) {
    auto* servidor = new QLocalServer(this);
    servidor->setSocketOptions(QLocalServer::UserAccessOption);
    const QString ruta = rutaAviso(carpeta);
    // Only the lock's holder listens there: a socket found is what a copy that ended
    // abruptly left.
    QLocalServer::removeServer(ruta);
    if (!servidor->listen(ruta)) {
        // The copy runs without the hand-over; later copies still find the lock taken.
        delete servidor;
        return;
    }
    connect(servidor, &QLocalServer::newConnection, this, [this, servidor] {
        while (QLocalSocket* s = servidor->nextPendingConnection()) {
            s->abort();
            s->deleteLater();
        }
        emit activacionPedida();
    });
    servidor_ = servidor;
}

}  // namespace pi
