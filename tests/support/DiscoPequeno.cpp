/*
 * Gives a test a disk of its own, in a private mount namespace entered once through
 * espacioPropio(). DiscoPequeno mounts a sized tmpfs over its temporary folder, and can fill it to
 * a chosen free space and empty it again. DiscoBtrfs loop-mounts a freshly formatted sparse image.
 * Each leaves motivo_ saying why it is not mounted, and unmounts lazily on destruction only when
 * montado_ is set.
 */
#include "support/DiscoPequeno.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace pi::test {

namespace {

const QString kCarpeta = QStringLiteral("datos");
const QString kRelleno = QStringLiteral("relleno");

std::string errorSistema(const char* que) {
    return std::string(que) + ": " + std::strerror(errno);
}

// This thread's own mount namespace, taken once: what the tests mount there is seen by no
// one else and goes with the process.
const std::string& espacioPropio() {
    // The lambda runs on the first call only, and its result, an error text or empty, is kept: a
    // failed unshare is not retried, and later disks share the same namespace.
    static const std::string fallo = []() -> std::string {
        if (::unshare(CLONE_NEWNS) != 0) return errorSistema("unshare(CLONE_NEWNS)");
        // Made recursively private, so later mounts do not propagate to the namespace the process
        // came from.
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return errorSistema("mount --make-rprivate /");
        return {};
    }();
    return fallo;
}

}  // namespace

DiscoPequeno::DiscoPequeno(qint64 tamano, qint64 nombres) {
    if (!punto_.isValid()) {
        motivo_ = "no temporary folder";
        return;
    }
    motivo_ = espacioPropio();
    if (motivo_.empty()) montar(tamano, nombres);
    // Made mounted or not, so that a test can set up before it skips.
    EXPECT_TRUE(QDir(punto_.path()).mkpath(kCarpeta));
}

void DiscoPequeno::montar(qint64 tamano, qint64 nombres) {
    // With the default 8 << 20 this is size=8388608,mode=0700; without nr_inodes, tmpfs keeps its
    // own limit.
    QByteArray opciones = "size=" + QByteArray::number(tamano) + ",mode=0700";
    if (nombres > 0) opciones += ",nr_inodes=" + QByteArray::number(nombres);
    if (::mount("tmpfs", QFile::encodeName(punto_.path()).constData(), "tmpfs", 0,
                opciones.constData()) != 0) {
        motivo_ = errorSistema("mount -t tmpfs");
        return;
    }
    montado_ = true;
}

// The body runs before punto_ is destroyed, so the folder is unmounted before QTemporaryDir
// removes it.
DiscoPequeno::~DiscoPequeno() {
    // Detached: a file still open keeps the disk only until it is closed.
    if (montado_) ::umount2(QFile::encodeName(punto_.path()).constData(), MNT_DETACH);
}

QString DiscoPequeno::carpeta() const {
    return QDir(punto_.path()).filePath(kCarpeta);
}

QString DiscoPequeno::fichero(const QString& nombre) const {
    return QDir(carpeta()).filePath(nombre);
}

qint64 DiscoPequeno::libre() const {
    struct statvfs s {};
    if (::statvfs(QFile::encodeName(punto_.path()).constData(), &s) != 0) return -1;
    return qint64(s.f_bavail) * qint64(s.f_frsize);
}

void DiscoPequeno::llenar(qint64 libre) {
    QFile relleno(QDir(punto_.path()).filePath(kRelleno));
    // Unbuffered, so each write is on the disk before libre() is measured again.
    ASSERT_TRUE(relleno.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered));
    const QByteArray bloque(64 << 10, '\0');
    while (this->libre() > libre) {
        // Each write is capped at the gap: with 100000 bytes free and 4096 wanted, 65536 bytes go
        // first and then at most 30368; a write that stores nothing ends the loop.
        const qint64 falta = this->libre() - libre;
        if (relleno.write(bloque.constData(), std::min<qint64>(falta, bloque.size())) <= 0) break;
    }
    ASSERT_LE(this->libre(), libre);
}

void DiscoPequeno::vaciar() {
    QFile::remove(QDir(punto_.path()).filePath(kRelleno));
}

DiscoBtrfs::DiscoBtrfs() {
    if (::geteuid() != 0) {
        motivo_ = "mounting needs the superuser";
        return;
    }
    motivo_ = espacioPropio();
    if (!motivo_.empty()) return;
    const QString imagen = imagen_.filePath(QStringLiteral("btrfs.img"));
    QFile f(imagen);
    // Sparse: only what is written takes room.
    if (!f.open(QIODevice::WriteOnly) || !f.resize(qint64(256) << 20)) {
        motivo_ = "no room for the image";
        return;
    }
    f.close();
    const auto ejecutar = [&](const QString& orden, const QStringList& argumentos) {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(orden, argumentos);
        // A run counts only if it ends within 60 seconds with exit code 0; otherwise motivo_ holds
        // the command and its output, or "not installed" when it could not start.
        if (p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
            return true;
        motivo_ = (orden + QStringLiteral(": ")).toStdString() +
                  (p.error() == QProcess::FailedToStart ? std::string("not installed")
                                                        : p.readAll().toStdString());
        p.kill();
        p.waitForFinished();
        return false;
    };
    // mount runs only after mkfs.btrfs succeeded, so motivo_ names the first command that failed.
    montado_ = ejecutar(QStringLiteral("mkfs.btrfs"), {QStringLiteral("-q"), imagen}) &&
               ejecutar(QStringLiteral("mount"),
                        {QStringLiteral("-o"), QStringLiteral("loop"), imagen, punto_.path()});
}

DiscoBtrfs::~DiscoBtrfs() {
    // The loop device goes with the last user of the file system.
    if (montado_) ::umount2(QFile::encodeName(punto_.path()).constData(), MNT_DETACH);
}

}  // namespace pi::test
