#pragma once

// Paths whose reading really fails, as on a failing disk or network share.
#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace pi::test {

// A path that opens and then fails with an I/O error on its first read.
inline QString rutaQueFallaAlLeer() {
    // Address 0 of the process is never mapped.
    return QStringLiteral("/proc/self/mem");
}

// A path whose reader gets `contenido` byte for byte and then an I/O error: the terminal side
// of a pseudo-terminal in raw mode, whose other side is closed once the reader has taken
// every byte and waits for more. The reader must open the path while the object lives.
class LecturaQueFalla {
  public:
    explicit LecturaQueFalla(QByteArray contenido) : contenido_(std::move(contenido)) {
        maestro_ = posix_openpt(O_RDWR | O_NOCTTY);
        EXPECT_GE(maestro_, 0);
        EXPECT_EQ(grantpt(maestro_), 0);
        EXPECT_EQ(unlockpt(maestro_), 0);
        char nombre[128] = {};
        EXPECT_EQ(ptsname_r(maestro_, nombre, sizeof nombre), 0);
        ruta_ = QString::fromLocal8Bit(nombre);
        // Kept open so that the terminal stays until the reader has opened it.
        terminal_ = ::open(nombre, O_RDWR | O_NOCTTY);
        EXPECT_GE(terminal_, 0);
        termios modo{};
        tcgetattr(terminal_, &modo);
        cfmakeraw(&modo);
        tcsetattr(terminal_, TCSANOW, &modo);
        hilo_ = std::thread([this] { escribirYCerrar(); });
    }
    ~LecturaQueFalla() {
        hilo_.join();
        ::close(terminal_);
    }
    LecturaQueFalla(const LecturaQueFalla&) = delete;
    LecturaQueFalla& operator=(const LecturaQueFalla&) = delete;

    const QString& ruta() const { return ruta_; }

  private:
    void escribirYCerrar() {
        for (qsizetype hecho = 0; hecho < contenido_.size();) {
            const ssize_t n = ::write(maestro_, contenido_.constData() + hecho,
                                      size_t(contenido_.size() - hecho));
            if (n <= 0) break;
            hecho += n;
        }
        // Whatever is still waiting has not been read yet.
        int pendientes = 1;
        while (ioctl(terminal_, FIONREAD, &pendientes) == 0 && pendientes > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // The reader is now waiting inside its next read, which the close makes fail.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        ::close(maestro_);
    }

    QByteArray contenido_;
    QString ruta_;
    int maestro_ = -1;
    int terminal_ = -1;
    std::thread hilo_;
};

}  // namespace pi::test
