#include "platform/shell/InstanciaUnica.h"

#include "platform/core/Contexto.h"
#include "platform/core/Ficheros.h"
#include "platform/core/FinPorSenal.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <vector>

namespace pi {

namespace {

constexpr int kPausaReintentoMs = 50;
// How often the running copy looks whether its lock file is still the one the folder holds.
constexpr int kVigiaMs = 1000;
constexpr char kNombreBloqueo[] = "pi.enmarcha";
constexpr char kPrefijo[] = "pi-";
constexpr char kSufijoEstado[] = ".estado";

QString& carpetaUsuarioFijada() {
    static QString carpeta;
    return carpeta;
}

QString enPalabras(const QString& ruta, int numero) {
    return QDir::toNativeSeparators(ruta) + QStringLiteral(": ") + textoErrorSistema(numero);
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

// `nombre` inside the open folder `base`, a folder of this user's own that only he may enter,
// made when missing; -1 with `motivo` when it cannot be had. A link there is never followed.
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
    const int lista = ::dup(carpeta);
    DIR* d = lista < 0 ? nullptr : ::fdopendir(lista);
    if (!d) {
        if (lista >= 0) ::close(lista);
        return;
    }
    ::rewinddir(d);
    QList<QByteArray> nombres;
    while (const dirent* e = ::readdir(d)) nombres << QByteArray(e->d_name);
    ::closedir(d);
    for (const QByteArray& nombre : nombres) {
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

// The mode a new lock file is given: it may be opened by whoever may write the folder, and by
// nobody else, whatever the umask.
mode_t modoBloqueo(const struct stat& carpeta) {
    return S_IRUSR | S_IWUSR | ((carpeta.st_mode & S_IWGRP) ? S_IRGRP | S_IWGRP : 0) |
           ((carpeta.st_mode & S_IWOTH) ? S_IROTH | S_IWOTH : 0);
}

// A lock file just made: its mode, and the folder's group when the folder's group may write it.
void prepararNuevo(int fd, const struct stat& carpeta) {
    ::fchmod(fd, modoBloqueo(carpeta));
    if (carpeta.st_mode & S_IWGRP) ::fchown(fd, uid_t(-1), carpeta.st_gid);
}

// Opens the lock file for writing, making it when missing, never through a link. -1 with the
// system's error number in `numero`: EEXIST when it came meanwhile, ENODEV when it is no file.
int abrirBloqueo(int carpeta, const struct stat& datosCarpeta, int* numero) {
    constexpr int kBanderas = O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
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
    if (nuevo) prepararNuevo(fd, datosCarpeta);
    return fd;
}

QString motivoBloqueo(const QString& ruta, int numero) {
    if (numero == ELOOP)
        return QDir::toNativeSeparators(ruta) + QStringLiteral(": es un enlace, no un fichero");
    if (numero == ENODEV || numero == ENXIO)
        return QDir::toNativeSeparators(ruta) + QStringLiteral(": no es un fichero");
    return enPalabras(ruta, numero);
}

// Whether the folder's name still gives the file open as `fd`: a lock on a file deleted or
// replaced meanwhile keeps nobody out.
bool nombraAlBloqueado(int carpeta, int fd) {
    struct stat nombre {
    }, abierto{};
    return ::fstatat(carpeta, kNombreBloqueo, &nombre, AT_SYMLINK_NOFOLLOW) == 0 &&
           ::fstat(fd, &abierto) == 0 && nombre.st_dev == abierto.st_dev &&
           nombre.st_ino == abierto.st_ino;
}

bool bloquearEscritura(int fd) {
    struct flock marca {};
    marca.l_type = F_WRLCK;
    marca.l_whence = SEEK_SET;
    return ::fcntl(fd, F_SETLK, &marca) == 0;
}

// The processes holding a lock of one of `tipos` on a file, from the system's list of locks
// ("1: FLOCK  ADVISORY  WRITE 1234 08:02:131 0 EOF"; one waiting has "->" after the number).
// Only write locks when `escritura`. -1 stands for a process the list does not name.
QList<long> duenosDe(const struct stat& datos, std::initializer_list<const char*> tipos,
                     bool escritura) {
    QFile bloqueos(QStringLiteral("/proc/locks"));
    if (!bloqueos.open(QIODevice::ReadOnly)) return {-1};
    const auto hex2 = [](unsigned n) { return QByteArray::number(n, 16).rightJustified(2, '0'); };
    const QByteArray fichero = hex2(major(datos.st_dev)) + ':' + hex2(minor(datos.st_dev)) + ':' +
                               QByteArray::number(quint64(datos.st_ino));
    QList<long> procesos;
    for (const QByteArray& linea : bloqueos.readAll().split('\n')) {
        const QList<QByteArray> campos = linea.simplified().split(' ');
        if (campos.size() < 6 || campos.at(5) != fichero) continue;
        if (escritura && campos.at(3) != "WRITE") continue;
        for (const char* tipo : tipos)
            if (campos.at(1) == tipo) procesos << campos.at(4).toLong();
    }
    return procesos;
}

// Who a process acts as on files, from its status: its user and its groups. False when the
// process cannot be seen (gone, or /proc hides it).
bool credencialesDe(long pid, uid_t* usuario, QList<gid_t>* grupos) {
    if (pid <= 0) return false;
    QFile estado(QStringLiteral("/proc/%1/status").arg(pid));
    if (!estado.open(QIODevice::ReadOnly)) return false;
    bool conUsuario = false;
    for (const QByteArray& linea : estado.readAll().split('\n')) {
        const QList<QByteArray> campos = linea.simplified().split(' ');
        // "Uid: real effective saved filesystem"
        if (campos.size() >= 5 && campos.at(0) == "Uid:") {
            *usuario = uid_t(campos.at(4).toULong(&conUsuario));
        } else if (campos.size() >= 5 && campos.at(0) == "Gid:") {
            grupos->append(gid_t(campos.at(4).toULong()));
        } else if (campos.at(0) == "Groups:") {
            for (qsizetype i = 1; i < campos.size(); ++i)
                if (!campos.at(i).isEmpty()) grupos->append(gid_t(campos.at(i).toULong()));
        }
    }
    return conUsuario;
}

bool puedeEscribir(uid_t usuario, const QList<gid_t>& grupos, const struct stat& carpeta) {
    if (usuario == 0) return true;
    if (usuario == carpeta.st_uid) return carpeta.st_mode & S_IWUSR;
    if (grupos.contains(carpeta.st_gid)) return carpeta.st_mode & S_IWGRP;
    return carpeta.st_mode & S_IWOTH;
}

// A pause in which the windows shown meanwhile still paint and a SIGTERM is still heard.
void pausa(int ms) {
    const QDeadlineTimer fin(ms);
    while (!fin.hasExpired()) {
        if (QCoreApplication::instance()) QCoreApplication::processEvents();
        QThread::msleep(qMin<qint64>(10, fin.remainingTime()));
    }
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
    if (bloqueo_ >= 0) return Estado::Primera;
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
    bool esperando = false;
    QElapsedTimer reloj;
    reloj.start();
    for (;;) {
        if (finPedido()) {
            soltar();
            return Estado::Interrumpida;
        }
        // The folder first, then the file: two copies starting together never each hold one.
        Dueno dueno = tomarCarpeta();
        if (dueno == Dueno::Libre) dueno = tomarFichero();
        if (dueno == Dueno::Fallo) {
            soltar();
            return Estado::SinBloqueo;
        }
        if (dueno == Dueno::Reintentar) {
            soltar();
            continue;
        }
        Estado estado = Estado::SinRespuesta;
        if (dueno == Dueno::Otro) {
            soltar();
            return Estado::OtroUsuario;
        }
        if (!saliendo()) {
            if (dueno == Dueno::Mismo && privada_ < 0) {
                soltar();
                motivo_ = motivoSinAviso_;
                return Estado::SinAviso;
            }
            // A copy of this user that lost both its locks is still found where it listens.
            estado = avisar();
            if (estado == Estado::Avisada) {
                soltar();
                return estado;
            }
            if (dueno == Dueno::Libre) {
                escuchar();
                return Estado::Primera;
            }
        }
        soltar();
        // An exit begun as it was reached takes no hand-over: the next turn waits for it.
        if (saliendo()) {
            if (!esperando) emit esperandoCierre();
            esperando = true;
            // However long its exit takes; then a copy still starting is given its time.
            reloj.restart();
        } else if (reloj.elapsed() >= plazoMs) {
            return estado;
        }
        pausa(kPausaReintentoMs);
    }
}

// The lock on the program folder. One held by an account that may not write the folder is
// no copy of the program: the lock file then decides alone, as on a disk that has no such
// locks.
InstanciaUnica::Dueno InstanciaUnica::tomarCarpeta() {
    if (carpetaTomada_ || ::flock(carpeta_, LOCK_EX | LOCK_NB) == 0) {
        carpetaTomada_ = true;
        return Dueno::Libre;
    }
    if (errno != EWOULDBLOCK) return Dueno::Libre;
    const QList<long> procesos = duenosDe(datosCarpeta_, {"FLOCK"}, false);
    return procesos.isEmpty() ? Dueno::Reintentar : clasificar(procesos);
}

InstanciaUnica::Dueno InstanciaUnica::tomarFichero() {
    int numero = 0;
    const int fd = abrirBloqueo(carpeta_, datosCarpeta_, &numero);
    if (fd < 0) {
        if (numero == EEXIST) return Dueno::Reintentar;
        if (numero == EACCES && sanearBloqueo()) return Dueno::Reintentar;
        motivo_ = motivoBloqueo(rutaBloqueo_, numero);
        return Dueno::Fallo;
    }
    if (bloquearEscritura(fd)) {
        if (!nombraAlBloqueado(carpeta_, fd)) {
            ::close(fd);
            return Dueno::Reintentar;
        }
        bloqueo_ = fd;
        return Dueno::Libre;
    }
    numero = errno;
    struct stat datos {};
    ::fstat(fd, &datos);
    ::close(fd);
    if (numero != EACCES && numero != EAGAIN) {
        motivo_ = enPalabras(rutaBloqueo_, numero);
        return Dueno::Fallo;
    }
    // Only a write lock is a copy's: whoever only reads the file keeps nobody out.
    const QList<long> procesos = duenosDe(datos, {"POSIX", "OFDLCK"}, true);
    const Dueno dueno = procesos.isEmpty() ? Dueno::Libre : clasificar(procesos);
    if (dueno != Dueno::Libre) return dueno;
    if (sanearBloqueo()) return Dueno::Reintentar;
    motivo_ = rutaBloqueo_ +
              QStringLiteral(": lo tiene tomado otra cuenta, que no puede escribir en la carpeta");
    return Dueno::Fallo;
}

// The user's own process first; another account that may write the folder, or a process whose
// user cannot be seen, holds the installation; any other is not a copy.
InstanciaUnica::Dueno InstanciaUnica::clasificar(const QList<long>& procesos) const {
    bool otro = false, alguno = false;
    for (const long pid : procesos) {
        uid_t usuario = 0;
        QList<gid_t> grupos;
        if (!credencialesDe(pid, &usuario, &grupos)) {
            otro = true;
            continue;
        }
        alguno = true;
        if (usuario == ::geteuid()) return Dueno::Mismo;
        if (puedeEscribir(usuario, grupos, datosCarpeta_)) otro = true;
    }
    if (otro) return Dueno::Otro;
    return alguno ? Dueno::Libre : Dueno::Reintentar;
}

// A lock file this copy may not open, or that only readers hold: when no process holds it for
// writing, as every copy does, a new one, openable by whoever may write the folder, takes its
// place (only one who may write the folder can put it there).
bool InstanciaUnica::sanearBloqueo() {
    struct stat datos {};
    if (::fstatat(carpeta_, kNombreBloqueo, &datos, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(datos.st_mode) || !duenosDe(datos, {"POSIX", "OFDLCK"}, true).isEmpty())
        return false;
    const QByteArray nuevo = QByteArray(kNombreBloqueo) + '.' +
                             QByteArray::number(QRandomGenerator::system()->generate64(), 16) +
                             ".tmp";
    const int fd = ::openat(carpeta_, nuevo.constData(),
                            O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    prepararNuevo(fd, datosCarpeta_);
    ::close(fd);
    if (::renameat(carpeta_, nuevo.constData(), carpeta_, kNombreBloqueo) == 0) return true;
    ::unlinkat(carpeta_, nuevo.constData(), 0);
    return false;
}

void InstanciaUnica::soltar() {
    if (bloqueo_ >= 0) ::close(bloqueo_);
    bloqueo_ = -1;
    if (carpetaTomada_) ::flock(carpeta_, LOCK_UN);
    carpetaTomada_ = false;
}

InstanciaUnica::Estado InstanciaUnica::avisar() const {
    sockaddr_un dir;
    if (privada_ < 0 || !direccionLocal(privada_, nombre_, dir)) return Estado::SinRespuesta;
    const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (s < 0) return Estado::SinRespuesta;
    // Nobody listening yet, or its queue full: tried again. Being reached is the whole message.
    const bool avisada =
        ::connect(s, reinterpret_cast<sockaddr*>(&dir), sizeof dir) == 0 && delMismoUsuario(s);
    ::close(s);
    return avisada ? Estado::Avisada : Estado::SinRespuesta;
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
    // Whatever happens to the socket, the lock file is kept the folder's.
    vigia_ = new QTimer(this);
    connect(vigia_, &QTimer::timeout, this, &InstanciaUnica::vigilarBloqueo);
    vigia_->start(kVigiaMs);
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

void InstanciaUnica::atender() {
    bool pedida = false;
    for (int c; (c = ::accept4(escucha_, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) {
        if (delMismoUsuario(c)) pedida = true;
        ::close(c);
    }
    if (pedida) emit activacionPedida();
}

void InstanciaUnica::vigilarBloqueo() {
    if (bloqueo_ >= 0 && nombraAlBloqueado(carpeta_, bloqueo_)) {
        perdidaDicha_ = false;
        return;
    }
    // The lock file was deleted or replaced (a clean-up, an update): the folder's file is
    // taken again, so that a start of another account finds a write lock there. Anything else
    // in its place is left as it is.
    struct stat datos {};
    const bool hay = ::fstatat(carpeta_, kNombreBloqueo, &datos, AT_SYMLINK_NOFOLLOW) == 0;
    const bool fichero = !hay || S_ISREG(datos.st_mode);
    int numero = 0;
    const int fd = fichero ? abrirBloqueo(carpeta_, datosCarpeta_, &numero) : -1;
    if (fd >= 0 && bloquearEscritura(fd) && nombraAlBloqueado(carpeta_, fd)) {
        if (bloqueo_ >= 0) ::close(bloqueo_);
        bloqueo_ = fd;
        perdidaDicha_ = false;
        return;
    }
    if (fd >= 0) {
        numero = EAGAIN;
        ::close(fd);
    }
    // A start taking the new file meanwhile finds the folder held and lets it go.
    if (perdidaDicha_ || (fichero && carpetaTomada_)) return;
    perdidaDicha_ = true;
    const QString motivo =
        !fichero           ? motivoBloqueo(rutaBloqueo_, S_ISLNK(datos.st_mode) ? ELOOP : ENODEV)
        : numero == EAGAIN ? rutaBloqueo_ + QStringLiteral(
                                                ": otro proceso lo "
                                                "tiene tomado")
                           : motivoBloqueo(rutaBloqueo_, numero);
    emit bloqueoPerdido(motivo, !carpetaTomada_);
}

void InstanciaUnica::empezarSalida() {
    if ((bloqueo_ < 0 && !carpetaTomada_) || saliendo_) return;
    saliendo_ = true;
    delete vigia_;
    vigia_ = nullptr;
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
