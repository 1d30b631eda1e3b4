#pragma once
// Which file a name gives and when it was last written or changed: a file left alone keeps its
// stamp; one written, renamed over, given another owner or mode does not.
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <ostream>

#include <sys/stat.h>

namespace pi::test {

struct Sello {
    ino_t inodo = 0;
    timespec escrito{}, cambiado{};
    bool operator==(const Sello& o) const {
        return inodo == o.inodo && escrito.tv_sec == o.escrito.tv_sec &&
               escrito.tv_nsec == o.escrito.tv_nsec && cambiado.tv_sec == o.cambiado.tv_sec &&
               cambiado.tv_nsec == o.cambiado.tv_nsec;
    }
};
[[maybe_unused]] inline void PrintTo(const Sello& s, std::ostream* os) {
    *os << "inode " << s.inodo << ", written " << s.escrito.tv_sec << '.' << s.escrito.tv_nsec;
}
inline Sello sello(const QString& ruta) {
    struct stat datos {};
    EXPECT_EQ(::lstat(QFile::encodeName(ruta).constData(), &datos), 0) << ruta.toStdString();
    return {datos.st_ino, datos.st_mtim, datos.st_ctim};
}

}  // namespace pi::test
