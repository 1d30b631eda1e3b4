#include "platform/shell/InstanciaUnica.h"

#include "platform/core/Contexto.h"
#include "platform/core/CopiaEnMarcha.h"
#include "platform/core/ModosCompartidos.h"
#include "platform/core/MotivosFichero.h"
#include "platform/core/FinPorSenal.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <optional>
#include <vector>

namespace pi {

namespace {

constexpr int kPausaReintentoMs = 50;
// How often the running copy looks whether its lock file is still the one the folder holds.
constexpr int kVigiaMs = 250;
// How long a start in a folder others may write holds its lock file before it goes on: a
// running copy whose lock file was deleted has put one of its own back by then.
constexpr int kConfirmarMs = 4 * kVigiaMs;
// How long a start waits for the running copy's answer, and for a holder it cannot tell.
constexpr int kRespuestaMs = 2000;
constexpr int kPlazoDesconocidoMs = 1500;
// However long a closing copy's exit takes, a start gives up on it once this has passed.
constexpr int kPlazoCierreMs = 10 * 60 * 1000;
// What the running copy answers once it has come to the front.
constexpr char kAlFrente = '1';
constexpr char kPrefijo[] = "pi-";
constexpr char kSufijoEstado[] = ".estado";

QString& carpetaUsuarioFijada() {
    static QString carpeta;
    return carpeta;
}

QString enPalabras(const QString& ruta, int numero) {
    return rutaParaMostrar(ruta) + QStringLiteral(": ") + textoErrorSistema(numero);
}

// The home the system gives the user: the environment may differ from one start to another.
QByteArray casaDelUsuario() {
    if (!carpetaUsuarioFijada().isEmpty()) return QFile::encodeName(carpetaUsuarioFijada());
    std::vector<char> memoria(16384);
    passwd datos{};
    passwd* hallado = nullptr;
    if (::getpwuid_r(::geteuid(), &datos, memoria.data(), memoria.size(), &hallado) != 0 ||
        !hallado || !hallado->pw_dir)
        return {};
    return QByteArray(hallado->pw_dir);
}

// The names in the open folder `carpeta`.
QList<QByteArray> nombresEn(int carpeta) {
    QList<QByteArray> nombres;
    const int lista = ::dup(carpeta);
    DIR* d = lista < 0 ? nullptr : ::fdopendir(lista);
    if (!d) {
        if (lista >= 0) ::close(lista);
        return nombres;
    }
    ::rewinddir(d);
    while (const dirent* e = ::readdir(d))
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
            nombres << QByteArray(e->d_name);
    ::closedir(d);
    return nombres;
}

// What another account put in the user's private folder while it was open to others: a state
// file or a socket there would make the copies meet nothing, or wait for a close that never
// comes. Only the user's own names count there.
void quitarAjenos(int carpeta) {
    for (const QByteArray& nombre : nombresEn(carpeta)) {
        struct stat datos {};
        if (::fstatat(carpeta, nombre.constData(), &datos, AT_SYMLINK_NOFOLLOW) == 0 &&
            datos.st_uid != ::geteuid())
            ::unlinkat(carpeta, nombre.constData(), S_ISDIR(datos.st_mode) ? AT_REMOVEDIR : 0);
    }
}

// `nombre` inside the open folder `base`, a folder of this user's own that only he may enter and
// that holds only his names, made when missing; -1 with `motivo` when it cannot be had. A link
// there is never followed.
int privadaEn(int base, const char* nombre, const QString& ruta, QString* motivo) {
    if (::mkdirat(base, nombre, 0700) != 0 && errno != EEXIST) {
        *motivo = enPalabras(ruta, errno);
        return -1;
    }
    const int fd = ::openat(base, nombre, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        *motivo = errno == ELOOP || errno == ENOTDIR ? ruta + QStringLiteral(": no es una carpeta")
                                                     : enPalabras(ruta, errno);
        return -1;
    }
    struct stat datos {};
    if (::fstat(fd, &datos) != 0 || datos.st_uid != ::geteuid() ||
        ((datos.st_mode & 077) != 0 && ::fchmod(fd, 0700) != 0)) {
        *motivo = ruta + QStringLiteral(": no es una carpeta privada de este usuario");
        ::close(fd);
        return -1;
    }
    quitarAjenos(fd);
    return fd;
}

// A folder the user alone may change: nobody else can put a name into it.
int carpetaDelUsuario(const QByteArray& ruta, int banderas, QString* motivo) {
    const QString nombre = QFile::decodeName(ruta);
    const int fd = ::open(ruta.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | banderas);
    if (fd < 0) {
        *motivo = enPalabras(nombre, errno);
        return -1;
    }
    struct stat datos {};
    if (::fstat(fd, &datos) != 0 || datos.st_uid != ::geteuid() ||
        (datos.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        *motivo = nombre + QStringLiteral(": no es una carpeta de este usuario solo");
        ::close(fd);
        return -1;
    }
    return fd;
}

// The user's private folder for the hand-over, by a fixed rule: ".pi-enmarcha" in the home;
// where the home cannot hold it, "pi-enmarcha" in the user's runtime folder of the system.
// -1 with why neither can be had.
int carpetaPrivada(QString* ruta, QString* motivo) {
    struct Lugar {
        QByteArray base;
        int banderas;
        const char* nombre;
    };
    const Lugar lugares[] = {
        {casaDelUsuario(), 0, ".pi-enmarcha"},
        {"/run/user/" + QByteArray::number(::geteuid()), O_NOFOLLOW, "pi-enmarcha"},
    };
    QStringList motivos;
    for (const Lugar& l : lugares) {
        QString porque;
        if (l.base.isEmpty()) continue;
        const int base = carpetaDelUsuario(l.base, l.banderas, &porque);
        const QString donde =
            QDir(QFile::decodeName(l.base)).filePath(QString::fromLatin1(l.nombre));
        const int fd = base < 0 ? -1 : privadaEn(base, l.nombre, donde, &porque);
        if (base >= 0) ::close(base);
        if (fd >= 0) {
            *ruta = donde;
            return fd;
        }
        motivos << porque;
    }
    *motivo = QStringLiteral("no hay una carpeta privada de este usuario donde encontrarse (") +
              motivos.join(QStringLiteral("; ")) + QLatin1Char(')');
    return -1;
}

QByteArray nombreInstalacion(const struct stat& carpeta) {
    return kPrefijo + QByteArray::number(quint64(carpeta.st_dev), 16) + '-' +
           QByteArray::number(quint64(carpeta.st_ino), 16);
}

// A name in an open folder as a socket address: through the folder's descriptor, so that the
// folder's own path may be as long as it is.
bool direccionLocal(int carpeta, const QByteArray& nombre, sockaddr_un& dir) {
    const QByteArray ruta = "/proc/self/fd/" + QByteArray::number(carpeta) + '/' + nombre;
    dir = {};
    dir.sun_family = AF_UNIX;
    if (size_t(ruta.size()) >= sizeof dir.sun_path) return false;
    std::memcpy(dir.sun_path, ruta.constData(), size_t(ruta.size()));
    return true;
}

// The private folder keeps every other account out; the other end is checked all the same.
bool delMismoUsuario(int socket) {
    ucred otro{};
    socklen_t largo = sizeof otro;
    return ::getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &otro, &largo) == 0 &&
           otro.uid == ::geteuid();
}

// A record lock on one byte of a file, tried or looked at; held until the file is closed.
struct flock marcaByte(off_t byte) {
    struct flock marca {};
    marca.l_type = F_WRLCK;
    marca.l_whence = SEEK_SET;
    marca.l_start = byte;
    marca.l_len = 1;
    return marca;
}
bool marcar(int fd, off_t byte) {
    struct flock marca = marcaByte(byte);
    return ::fcntl(fd, F_OFD_SETLK, &marca) == 0;
}
bool marcado(int fd, off_t byte) {
    struct flock marca = marcaByte(byte);
    return ::fcntl(fd, F_OFD_GETLK, &marca) == 0 && marca.l_type != F_UNLCK;
}

// The private folder's entries change under this lock only, so that a copy cleaning up never
// takes a socket that another copy is making. Only this user's processes can take it; one
// that keeps it longer than a moment is not waited for.
class CerrojoPrivado {
  public:
    explicit CerrojoPrivado(int carpeta) : carpeta_(carpeta) {
        for (int i = 0; i < 100 && !(tomado_ = ::flock(carpeta_, LOCK_EX | LOCK_NB) == 0); ++i)
            QThread::msleep(10);
    }
    ~CerrojoPrivado() {
        if (tomado_) ::flock(carpeta_, LOCK_UN);
    }
    CerrojoPrivado(const CerrojoPrivado&) = delete;
    CerrojoPrivado& operator=(const CerrojoPrivado&) = delete;

  private:
    int carpeta_;
    bool tomado_ = false;
};

// Removes what copies that are gone left in the private folder: a copy holds byte 0 of its
// state file for as long as it runs.
void quitarRestos(int carpeta, const QByteArray& propio) {
    for (const QByteArray& nombre : nombresEn(carpeta)) {
        if (!nombre.startsWith(kPrefijo)) continue;
        const QByteArray base = nombre.endsWith(kSufijoEstado)
                                    ? nombre.chopped(qsizetype(sizeof kSufijoEstado) - 1)
                                    : nombre;
        if (base == propio) continue;
        const QByteArray estado = base + kSufijoEstado;
        const int fd =
            ::openat(carpeta, estado.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        const bool vivo = fd >= 0 && marcado(fd, 0);
        if (fd >= 0) ::close(fd);
        if (!vivo) ::unlinkat(carpeta, nombre.constData(), 0);
    }
}

// Opens the lock file for writing, making it when missing, never through a link. -1 with the
// system's error number in `numero`: EEXIST when it came meanwhile, ENODEV when it is no file,
// EMLINK when it has another name (not opened then: it may be a program running).
int abrirBloqueo(int carpeta, const struct stat& datosCarpeta, int* numero) {
    constexpr int kBanderas = O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    struct stat previo {};
    if (::fstatat(carpeta, kNombreBloqueo, &previo, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(previo.st_mode) && previo.st_nlink > 1) {
        *numero = EMLINK;
        return -1;
    }
    int fd = ::openat(carpeta, kNombreBloqueo, kBanderas);
    bool nuevo = false;
    if (fd < 0 && errno == ENOENT) {
        fd = ::openat(carpeta, kNombreBloqueo, kBanderas | O_CREAT | O_EXCL, 0600);
        nuevo = fd >= 0;
    }
    if (fd < 0) {
        *numero = errno;
        return -1;
    }
    struct stat datos {};
    if (::fstat(fd, &datos) != 0 || !S_ISREG(datos.st_mode)) {
        *numero = ENODEV;
        ::close(fd);
        return -1;
    }
    if (nuevo) darModoDeSuCarpeta(fd, datosCarpeta);
    return fd;
}

QString motivoBloqueo(const QString& ruta, int numero) {
    if (numero == ELOOP)
        return rutaParaMostrar(ruta) + QStringLiteral(": es un enlace, no un fichero");
    if (numero == ENODEV || numero == ENXIO)
        return rutaParaMostrar(ruta) + QStringLiteral(": no es un fichero");
    return enPalabras(ruta, numero);
}

// The user a process acts as on files, from its status. False when its status cannot be read.
bool usuarioDe(pid_t pid, uid_t* usuario) {
    QFile estado(QStringLiteral("/proc/%1/status").arg(pid));
    if (!estado.open(QIODevice::ReadOnly)) return false;
    for (const QByteArray& linea : estado.readAll().split('\n')) {
        const QList<QByteArray> campos = linea.simplified().split(' ');
        // "Uid: real effective saved filesystem"
        bool ok = false;
        if (campos.size() >= 5 && campos.at(0) == "Uid:")
            *usuario = uid_t(campos.at(4).toULong(&ok));
        if (ok) return true;
    }
    return false;
}

// A pause in which the windows shown meanwhile still paint and a SIGTERM is still heard (it
// ends every event loop), asleep in between: a wait of minutes costs no processor.
void pausa(int ms) {
    if (!QCoreApplication::instance()) {
        QThread::msleep(ms);
        return;
    }
    QEventLoop bucle;
    QTimer::singleShot(ms, &bucle, &QEventLoop::quit);
    bucle.exec();
}

// The folder open as `carpeta` as it is now (its mode may have changed since the start);
// `antes` when it cannot be read.
struct stat carpetaAhora(int carpeta, const struct stat& antes) {
    struct stat ahora {};
    return ::fstat(carpeta, &ahora) == 0 ? ahora : antes;
}

}  // namespace

InstanciaUnica::InstanciaUnica(QObject* parent) : QObject(parent) {}

InstanciaUnica::~InstanciaUnica() {
    delete notificador_;
    // The names go while the installation is still held: no later copy has made its own yet.
    if (escucha_ >= 0) {
        ::close(escucha_);
        ::unlinkat(privada_, nombre_.constData(), 0);
    }
    if (estado_ >= 0) {
        ::unlinkat(privada_, nombreEstado().constData(), 0);
        ::close(estado_);
    }
    soltar();
    if (privada_ >= 0) ::close(privada_);
    if (carpeta_ >= 0) ::close(carpeta_);
}

QString InstanciaUnica::rutaBloqueo(const QString& carpeta) {
    return QDir(carpeta).filePath(QString::fromLatin1(kNombreBloqueo));
}

QString InstanciaUnica::direccionAviso(const QString& carpeta, QString* motivo) {
    struct stat datos {};
    if (::stat(QFile::encodeName(carpeta).constData(), &datos) != 0) return {};
    QString ruta, porque;
    const int fd = carpetaPrivada(&ruta, &porque);
    if (motivo) *motivo = porque;
    if (fd < 0) return {};
    ::close(fd);
    return QDir(ruta).filePath(QString::fromLatin1(nombreInstalacion(datos)));
}

void InstanciaUnica::fijarCarpetaUsuario(const QString& carpeta) {
    carpetaUsuarioFijada() = carpeta;
}

QByteArray InstanciaUnica::nombreEstado() const {
    return nombre_ + kSufijoEstado;
}

InstanciaUnica::Estado InstanciaUnica::ocupar(int plazoMs) {
    if (enMarcha_) return Estado::Primera;
    const QString carpeta = carpetaPrograma();
    rutaBloqueo_ = rutaBloqueo(carpeta);
    // Never a file of the working folder.
    if (!QDir::isAbsolutePath(carpeta)) {
        motivo_ = QStringLiteral("no se encuentra la carpeta del programa");
        return Estado::SinBloqueo;
    }
    if (carpeta_ < 0)
        carpeta_ =
            ::open(QFile::encodeName(carpeta).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (carpeta_ < 0 || ::fstat(carpeta_, &datosCarpeta_) != 0) {
        motivo_ = enPalabras(carpeta, errno);
        return Estado::SinBloqueo;
    }
    nombre_ = nombreInstalacion(datosCarpeta_);
    if (privada_ < 0) {
        QString ruta;
        privada_ = carpetaPrivada(&ruta, &motivoSinAviso_);
        if (privada_ >= 0) aviso_ = QDir(ruta).filePath(QString::fromLatin1(nombre_));
    }
    // What a turn that decides nothing leaves to say once the time is up.
    Estado estado = Estado::Ocupada;
    bool esperando = false;
    QElapsedTimer reloj, cierre;
    reloj.start();
    for (;;) {
        if (finPedido()) {
            soltar();
            return Estado::Interrumpida;
        }
        // The user's own copy first, wherever it runs and whatever the locks show.
        if (!saliendo()) {
            const Respuesta respuesta = avisar();
            // A copy busy in a long step (a migration) keeps the request and comes to the front
            // once it serves events, unless its exit has begun meanwhile: that drops it.
            if (respuesta == Respuesta::AlFrente ||
                (respuesta == Respuesta::Pendiente && !saliendo()))
                return Estado::Avisada;
        }
        // Its exit has begun (perhaps as it was reached): waited for, however long it takes;
        // then a copy still starting is given its time.
        if (saliendo()) {
            if (!esperando) {
                emit esperandoCierre();
                cierre.start();
            }
            esperando = true;
            if (cierre.elapsed() >= kPlazoCierreMs) return Estado::SinRespuesta;
            reloj.restart();
            pausa(kPausaReintentoMs);
            continue;
        }
        switch (tomarFichero()) {
            case Dueno::Fallo:
                soltar();
                return Estado::SinBloqueo;
            case Dueno::Otro:
                return Estado::OtroUsuario;
            case Dueno::Libre:
                if (confirmar()) {
                    escuchar();
                    return Estado::Primera;
                }
                soltar();
                break;
            case Dueno::Mismo:
                if (privada_ < 0) {
                    motivo_ = motivoSinAviso_;
                    return Estado::SinAviso;
                }
                estado = Estado::SinRespuesta;
                break;
            case Dueno::Desconocido:
                estado = Estado::Ocupada;
                break;
            case Dueno::Reintentar:
                break;
        }
        // A copy of this user that has just started listens soon; any other holder does not
        // change while we wait.
        const int plazo =
            estado == Estado::SinRespuesta ? plazoMs : qMin(plazoMs, kPlazoDesconocidoMs);
        if (reloj.elapsed() >= plazo) return estado;
        pausa(kPausaReintentoMs);
    }
}

// The lock file, taken for this copy (Libre) or its holder told.
InstanciaUnica::Dueno InstanciaUnica::tomarFichero() {
    int numero = 0;
    const int fd = abrirBloqueo(carpeta_, datosCarpeta_, &numero);
    if (fd < 0) {
        if (numero == EEXIST) return Dueno::Reintentar;
        // A file this copy may not open is none a copy made here: the folder's mode is kept.
        // Nor is a link or no file that another account put in a folder it may write.
        const bool ajeno = otrosEscritores(datosCarpeta_).alguno() &&
                           (numero == ELOOP || numero == ENODEV || numero == ENXIO);
        if (numero == EACCES || numero == EMLINK || ajeno) return tomarNuevo();
        motivo_ = motivoBloqueo(rutaBloqueo_, numero);
        return Dueno::Fallo;
    }
    struct stat datos {};
    ::fstat(fd, &datos);
    // A mode change does not end a lock held; another name may be the database's, which this
    // copy's writes would reach.
    if (compartidoASustituir(datos, datosCarpeta_)) {
        ::close(fd);
        return tomarNuevo();
    }
    if (bloquearEscritura(fd)) {
        if (!nombraAlBloqueado(carpeta_, fd)) {
            ::close(fd);
            return Dueno::Reintentar;
        }
        // Empty until this copy goes on: a start not yet gone on is no copy to yield to.
        if (::ftruncate(fd, 0) != 0) {
            motivo_ = enPalabras(rutaBloqueo_, errno);
            ::close(fd);
            return Dueno::Fallo;
        }
        bloqueo_ = fd;
        return Dueno::Libre;
    }
    numero = errno;
    const std::optional<pid_t> titular = titularBloqueo(fd);
    ::close(fd);
    if (numero != EACCES && numero != EAGAIN) {
        motivo_ = enPalabras(rutaBloqueo_, numero);
        return Dueno::Fallo;
    }
    if (!titular) return Dueno::Reintentar;  // let go meanwhile
    if (*titular != -1) return clasificar(*titular);
    // An OFD lock: no copy's. A new file takes the name.
    return tomarNuevo();
}

// A new lock file takes the name, locked before it does: no other account that may write the
// folder can take it in between. Empty until this copy goes on.
InstanciaUnica::Dueno InstanciaUnica::tomarNuevo() {
    const int fd =
        ponerBloqueoNuevo(carpeta_, carpetaAhora(carpeta_, datosCarpeta_), true, nullptr);
    if (fd < 0) {
        motivo_ = motivoBloqueo(rutaBloqueo_, errno);
        return Dueno::Fallo;
    }
    bloqueo_ = fd;
    return Dueno::Libre;
}

// Only one who may write the folder opens its lock file for writing: a holder of another user
// is another user's copy. One this pid namespace cannot see cannot be told.
InstanciaUnica::Dueno InstanciaUnica::clasificar(pid_t pid) const {
    if (pid <= 0) return Dueno::Desconocido;
    uid_t usuario = 0;
    if (usuarioDe(pid, &usuario)) return usuario == ::geteuid() ? Dueno::Mismo : Dueno::Otro;
    // A process that exists but /proc hides is another user's (hidepid shows one's own).
    if (::kill(pid, 0) == 0 || errno == EPERM) return Dueno::Otro;
    return Dueno::Reintentar;
}

// In a folder another account may write (or for a user no later start of his can reach), the
// lock file may have been deleted under a running copy: its watch puts one of its own back
// within a turn, and this start then finds that copy. Elsewhere the name is this user's alone.
bool InstanciaUnica::confirmar() {
    if (!otrosEscritores(datosCarpeta_).alguno() && privada_ >= 0) return true;
    const QDeadlineTimer fin(kConfirmarMs);
    while (!fin.hasExpired()) {
        if (finPedido()) return false;
        pausa(kPausaReintentoMs);
        if (!nombraAlBloqueado(carpeta_, bloqueo_)) return false;
    }
    return true;
}

void InstanciaUnica::soltar() {
    if (vigia_.joinable()) {
        {
            const std::lock_guard<std::mutex> cerrojo(mutexVigia_);
            vigiaParada_ = true;
        }
        pararVigia_.notify_all();
        vigia_.join();
    }
    if (bloqueo_ >= 0) ::close(bloqueo_);
    bloqueo_ = -1;
}

// Reaches this user's copy of the installation and waits for its answer: it has come to the
// front, its exit began (the connection closed without one), or it is still busy.
InstanciaUnica::Respuesta InstanciaUnica::avisar() const {
    sockaddr_un dir;
    if (privada_ < 0 || !direccionLocal(privada_, nombre_, dir)) return Respuesta::Nadie;
    const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (s < 0) return Respuesta::Nadie;
    // Nobody listening yet, or its queue full: tried again.
    if (::connect(s, reinterpret_cast<sockaddr*>(&dir), sizeof dir) != 0 || !delMismoUsuario(s)) {
        ::close(s);
        return Respuesta::Nadie;
    }
    const QDeadlineTimer fin(kRespuestaMs);
    char respuesta = 0;
    ssize_t leido = -1;
    bool pendiente = false;
    for (;;) {
        leido = ::recv(s, &respuesta, 1, 0);
        pendiente = leido < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR);
        if (!pendiente || fin.hasExpired() || finPedido()) break;
        pausa(10);
    }
    ::close(s);
    if (leido == 1 && respuesta == kAlFrente) return Respuesta::AlFrente;
    return pendiente ? Respuesta::Pendiente : Respuesta::Callada;
}

// The closing copy holds byte 1 of its state file in the private folder: only this user's
// processes can open it, and the system drops the lock when that copy ends.
bool InstanciaUnica::saliendo() const {
    if (privada_ < 0) return false;
    const int fd = ::openat(privada_, nombreEstado().constData(),
                            O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    const bool marcada = marcado(fd, 1);
    ::close(fd);
    return marcada;
}

void InstanciaUnica::escuchar() {
    // From now on a copy that meets the lock file yields to this one.
    ::pwrite(bloqueo_, &kAlFrente, 1, 0);
    enMarcha_ = true;
    // Whatever happens to the socket, the lock file is kept the folder's.
    vigiaParada_ = false;
    vigia_ = std::thread(&InstanciaUnica::vigilar, this);
    // The event loop's end is an exit too (a SIGTERM ends it).
    if (QCoreApplication* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &InstanciaUnica::empezarSalida);
    if (privada_ < 0) return;  // motivoSinAviso_ says why
    const QString donde = QDir::toNativeSeparators(aviso_) + QStringLiteral(": ");
    CerrojoPrivado cerrojo(privada_);
    // The state file is held before the socket is made: a copy cleaning up never takes it.
    const QByteArray estado = nombreEstado();
    const int fd = ::openat(privada_, estado.constData(),
                            O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0 || !marcar(fd, 0)) {
        motivoSinAviso_ = QDir::toNativeSeparators(aviso_ + QString::fromLatin1(kSufijoEstado)) +
                          QStringLiteral(": ") + textoErrorSistema(errno);
        if (fd >= 0) ::close(fd);
        return;
    }
    estado_ = fd;
    quitarRestos(privada_, nombre_);
    sockaddr_un dir;
    if (!direccionLocal(privada_, nombre_, dir)) {
        motivoSinAviso_ = donde + textoErrorSistema(ENAMETOOLONG);
        return;
    }
    // What an earlier copy that was killed left there; only this copy may listen now.
    ::unlinkat(privada_, nombre_.constData(), 0);
    const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (s < 0 || ::bind(s, reinterpret_cast<sockaddr*>(&dir), sizeof dir) != 0 ||
        ::listen(s, SOMAXCONN) != 0) {
        // The copy runs without the hand-over; later copies still find the installation held.
        motivoSinAviso_ = donde + textoErrorSistema(errno);
        if (s >= 0) ::close(s);
        return;
    }
    motivoSinAviso_.clear();
    escucha_ = s;
    notificador_ = new QSocketNotifier(s, QSocketNotifier::Read);
    connect(notificador_, &QSocketNotifier::activated, this, &InstanciaUnica::atender);
}

// Every start waiting is answered once the window has come to the front; none once the exit
// has begun.
void InstanciaUnica::atender() {
    QList<int> pedidas;
    for (int c; (c = ::accept4(escucha_, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) {
        if (delMismoUsuario(c))
            pedidas << c;
        else
            ::close(c);
    }
    if (pedidas.isEmpty()) return;
    if (!saliendo_) emit activacionPedida();
    for (const int c : pedidas) {
        if (!saliendo_) ::send(c, &kAlFrente, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
        ::close(c);
    }
}

void InstanciaUnica::vigilar() {
    std::unique_lock<std::mutex> cerrojo(mutexVigia_);
    while (!pararVigia_.wait_for(cerrojo, std::chrono::milliseconds(kVigiaMs),
                                 [this] { return vigiaParada_; })) {
        cerrojo.unlock();
        vigilarBloqueo();
        cerrojo.lock();
    }
}

// The lock file was deleted or replaced (a clean-up, an update, another account's start): a
// lock file of this copy's takes the name again, so that every start finds this copy. One a
// running copy holds is not fought over; anything but a file in its place is left as it is.
void InstanciaUnica::vigilarBloqueo() {
    if (nombraAlBloqueado(carpeta_, bloqueo_)) {
        perdidaDicha_ = false;
        return;
    }
    struct stat datos {};
    if (::fstatat(carpeta_, kNombreBloqueo, &datos, AT_SYMLINK_NOFOLLOW) == 0) {
        // While it stays, no start goes on either.
        if (!S_ISREG(datos.st_mode))
            return decir(motivoBloqueo(rutaBloqueo_, S_ISLNK(datos.st_mode) ? ELOOP : ENODEV),
                         false);
        const int fd = ::openat(carpeta_, kNombreBloqueo,
                                O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        struct stat abierto {};
        struct stat propio {};
        if (fd >= 0 && ::fstat(fd, &abierto) == 0 && ::fstat(bloqueo_, &propio) == 0 &&
            mismoFichero(abierto, propio)) {
            // Its own file came back: closing a second descriptor of it let the lock go.
            ::close(fd);
            if (bloquearEscritura(bloqueo_)) perdidaDicha_ = false;
            return;
        }
        const std::optional<pid_t> titular = fd >= 0 ? titularBloqueo(fd) : std::nullopt;
        if (fd >= 0) ::close(fd);
        if (titular && *titular != -1 && abierto.st_size > 0)
            return decir(rutaBloqueo_ + QStringLiteral(": otro proceso lo tiene tomado"), true);
    }
    // Made aside, locked and marked before it takes the name, of the folder's mode now.
    const int nuevo =
        ponerBloqueoNuevo(carpeta_, carpetaAhora(carpeta_, datosCarpeta_), true, &kAlFrente);
    if (nuevo < 0) return decir(motivoBloqueo(rutaBloqueo_, errno), true);
    ::close(bloqueo_);
    bloqueo_ = nuevo;
    perdidaDicha_ = false;
}

// Once for each loss, through the event loop: a message shown there never holds the watch.
void InstanciaUnica::decir(const QString& motivo, bool sinInstalacion) {
    if (perdidaDicha_ || saliendo_) return;
    perdidaDicha_ = true;
    QMetaObject::invokeMethod(
        this, [this, motivo, sinInstalacion] { emit bloqueoPerdido(motivo, sinInstalacion); },
        Qt::QueuedConnection);
}

void InstanciaUnica::empezarSalida() {
    if (!enMarcha_ || saliendo_) return;
    saliendo_ = true;
    // The mark goes first: a copy that reaches the socket before it closes sees the mark.
    if (estado_ >= 0) {
        CerrojoPrivado cerrojo(privada_);
        marcar(estado_, 1);
    }
    delete notificador_;
    notificador_ = nullptr;
    if (escucha_ >= 0) {
        ::close(escucha_);
        ::unlinkat(privada_, nombre_.constData(), 0);
    }
    escucha_ = -1;
}

}  // namespace pi
