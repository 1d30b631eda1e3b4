#pragma once
// A program folder whose name is not UTF-8 (a Latin-1 "ñ", as an old archive unpacks it),
// reached as the program reaches it: through /proc/self/fd/N of a descriptor of the folder.
#include "platform/core/Contexto.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pi::test {

class CarpetaLatina {
  public:
    CarpetaLatina()
        : bytes_(QFile::encodeName(raiz_.path()) +
                 "/Pe\xf1"
                 "a") {
        if (::mkdir(bytes_.constData(), 0755) == 0)
            fd_ = ::open(bytes_.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (fd_ >= 0) fijarCarpetaPrograma(ruta());
    }
    ~CarpetaLatina() {
        if (fd_ >= 0) {
            fijarCarpetaPrograma(QString());
            ::close(fd_);
        }
        // The temporary folder's removal reads names as text, which this one's is not.
        if (DIR* d = ::opendir(bytes_.constData())) {
            while (const dirent* e = ::readdir(d)) ::unlinkat(::dirfd(d), e->d_name, 0);
            ::closedir(d);
        }
        ::rmdir(bytes_.constData());
    }
    CarpetaLatina(const CarpetaLatina&) = delete;
    CarpetaLatina& operator=(const CarpetaLatina&) = delete;

    bool valida() const { return fd_ >= 0; }
    // The path the program uses, which names the folder in this process only.
    QString ruta() const { return QStringLiteral("/proc/self/fd/%1").arg(fd_); }
    // The folder's real name, and the same as the user reads it.
    const QByteArray& bytes() const { return bytes_; }
    QString comoLaConoce() const { return raiz_.path() + QStringLiteral("/Peña"); }
    // The bytes of the folder's file `nombre` ("" when it cannot be read), and the file written.
    QByteArray leer(const char* nombre) const {
        QFile f;
        const int fd = ::open((bytes_ + '/' + nombre).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0 || !f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) return {};
        return f.readAll();
    }
    bool escribir(const char* nombre, const QByteArray& datos) const {
        QFile f;
        const int fd = ::open((bytes_ + '/' + nombre).constData(),
                              O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        return fd >= 0 && f.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle) &&
               f.write(datos) == datos.size();
    }

  private:
    QTemporaryDir raiz_;
    QByteArray bytes_;
    int fd_ = -1;
};

}  // namespace pi::test
