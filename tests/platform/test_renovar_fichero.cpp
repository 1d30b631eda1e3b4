// A file renewed in its place is the file that was looked at, whatever takes its name meanwhile.
#include "platform/core/EscrituraEntera.h"
#include "support/Soporte.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace pi;

// Between the look at pi.mdb and its copy, another account puts a link (or another name) to a
// private file of the user's at its name: the renewed pi.mdb holds pi.mdb's bytes, never the
// private file's, and the private file is as it was.
TEST(RenovarFichero, AFileSwappedForALinkBetweenTheCheckAndTheCopyPublishesNothingElse) {
    QTemporaryDir carpeta, fuera;
    const QString ruta = carpeta.filePath(QStringLiteral("pi.mdb"));
    const QString apartado = carpeta.filePath(QStringLiteral("pi.mdb.antes"));
    const QString privado = fuera.filePath(QStringLiteral("privado.txt"));
    ASSERT_TRUE(test::escribirFichero(privado, "secreto"));
    ASSERT_EQ(::chmod(QFile::encodeName(privado).constData(), 0600), 0);
    const std::pair<const char*, int (*)(const char*, const char*)> casos[] = {
        {"a link", ::symlink}, {"another name", ::link}};
    for (const auto& [nombre, enlazar] : casos) {
        SCOPED_TRACE(nombre);
        QFile::remove(ruta);
        ASSERT_TRUE(test::escribirFichero(ruta, "base de datos"));
        ASSERT_EQ(::chmod(QFile::encodeName(ruta).constData(), 0666), 0);
        int vistas = 0;
        const auto cambiarPorEnlace = [&](const struct stat&) {
            ++vistas;
            QFile::remove(apartado);
            const bool cambiada =
                QFile::rename(ruta, apartado) && enlazar(QFile::encodeName(privado).constData(),
                                                         QFile::encodeName(ruta).constData()) == 0;
            EXPECT_TRUE(cambiada);
            return true;
        };
        QString motivo;
        EXPECT_TRUE(renovarFichero(ruta, cambiarPorEnlace, &motivo)) << motivo.toStdString();
        EXPECT_EQ(vistas, 1);
        EXPECT_FALSE(QFileInfo(ruta).isSymLink());
        EXPECT_EQ(test::leerFichero(ruta), "base de datos");
        EXPECT_EQ(test::leerFichero(privado), "secreto");
        EXPECT_EQ(QFileInfo(privado).permissions(),
                  QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    }
}
