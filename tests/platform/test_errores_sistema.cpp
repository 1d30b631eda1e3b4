// The system's reasons reach the user in one wording, whichever part of the program met them.
#include "platform/core/Contexto.h"
#include "platform/core/EscrituraEntera.h"
#include "platform/core/MotivosFichero.h"
#include "platform/shell/InstanciaUnica.h"
#include "support/Soporte.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using namespace pi;

// A folder the user may not write: every operation that meets it gives the same words.
TEST(ErroresSistema, AFolderTheUserMayNotWriteIsExplainedAlikeEverywhere) {
    // carpeta is where each operation tries to write; origen is written into fuentes before the
    // folders lose their write permission.
    QTemporaryDir carpeta, fuentes;
    const QString origen = fuentes.filePath(QStringLiteral("origen.txt"));
    ASSERT_TRUE(test::escribirFichero(origen, "datos"));
    for (const QString& ruta : {carpeta.path(), fuentes.path()})
        ASSERT_EQ(::chmod(QFile::encodeName(ruta).constData(), 0555), 0);
    // origen keeps read permission, so the copy case can fail only at the destination.
    ASSERT_EQ(::chmod(QFile::encodeName(origen).constData(), 0644), 0);
    // The lock path comes from the same folder the guard is given, so the expected text can name
    // it ahead of the reason.
    const QString bloqueo = InstanciaUnica::rutaBloqueo(carpeta.path());
    struct Caso {
        const char* nombre;
        std::function<QString()> motivo;
        QString esperado;
    };
    // Each case returns the words its operation produced. All of them expect "permiso denegado";
    // the lock case expects it after the lock file's native path.
    const std::vector<Caso> casos = {
        {"the database key written there",
         [&] { return escribirClaveBaseDatos(carpeta.path(), QStringLiteral("clave")); },
         QStringLiteral("permiso denegado")},
        {"the single-copy guard's lock file",
         [&] {
             // The program folder is set only around ocupar and emptied again before the reason is
             // returned, so later cases do not see it.
             fijarCarpetaPrograma(carpeta.path());
             InstanciaUnica guardia;
             // Being refused the lock file must give SinBloqueo, after which motivo() holds the
             // reason.
             EXPECT_EQ(guardia.ocupar(), InstanciaUnica::Estado::SinBloqueo);
             fijarCarpetaPrograma(QString());
             return guardia.motivo();
         },
         QDir::toNativeSeparators(bloqueo) + QStringLiteral(": permiso denegado")},
        {"a file opened for writing",
         [&] {
             QFile f(QDir(carpeta.path()).filePath(QStringLiteral("nuevo.txt")));
             EXPECT_FALSE(f.open(QIODevice::WriteOnly));
             // motivoFallo turns the failed QFile's error, together with its name, into the
             // reason.
             return motivoFallo(f, f.fileName());
         },
         QStringLiteral("permiso denegado")},
        {"a file copied there",
         [&] {
             QString motivo;
             // copiarFichero must refuse and fill motivo through the pointer.
             EXPECT_FALSE(copiarFichero(
                 origen, QDir(carpeta.path()).filePath(QStringLiteral("copia.txt")), &motivo));
             return motivo;
         },
         QStringLiteral("permiso denegado")},
    };
    // The superuser writes anywhere: the operations run as another user.
    const bool superusuario = ::geteuid() == 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        if (superusuario) {
            // As the superuser every write would succeed, so each operation runs under another
            // effective user and the superuser is restored before the comparison.
            ASSERT_EQ(::seteuid(65534), 0);
        }
        const QString motivo = c.motivo();
        if (superusuario) {
            ASSERT_EQ(::seteuid(0), 0);
        }
        EXPECT_EQ(motivo, c.esperado);
    }
    // Write permission is given back so that QTemporaryDir can remove the folders' contents when
    // it is destroyed.
    for (const QString& ruta : {carpeta.path(), fuentes.path()})
        ::chmod(QFile::encodeName(ruta).constData(), 0700);
}
