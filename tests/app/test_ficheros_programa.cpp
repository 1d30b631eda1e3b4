// Every file the program keeps in its folder opens to whoever may write the folder and to nobody
// else, whatever the folder's mode and the umask, and what another account does to one it is
// kept from keeps no start or save of the user's from working.
#include "app/BaseDatos.h"
#include "app/BaseDatosPorDefecto.h"
#include "app/Errores.h"
#include "app/Globales.h"
#include "app/ui/frmPrincipalSolicitud.h"
#include "platform/core/Fallo.h"
#include "platform/core/NumerosError.h"
#include "platform/db/Database.h"
#include "platform/shell/InstanciaUnica.h"
#include "support/FinPrograma.h"
#include "support/Guardia.h"
#include "support/Soporte.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <optional>
#include <vector>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace pi;

namespace {

// A co-user: another account whose group is the user's (root's, 0), which the folder has.
constexpr uid_t kCompanero = 4243;

using test::modo;

// A process of another account that opens what it can of `rutas`, for writing or else for
// reading, never following a link, and holds a read lock on each it opened until it goes: a
// lock that would keep the user's copy from writing. Which it opened, one bit each.
class Intruso {
  public:
    Intruso(const QStringList& rutas, const std::function<void()>& cuenta) {
        std::vector<QByteArray> nombres;
        for (const QString& r : rutas) nombres.push_back(QFile::encodeName(r));
        int par[2];
        if (::pipe2(par, O_CLOEXEC) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            // Only system calls from here: the parent's other threads do not exist here.
            cuenta();
            unsigned abiertos = 0;
            for (size_t i = 0; i < nombres.size(); ++i) {
                constexpr int kBanderas = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
                int fd = ::open(nombres[i].constData(), O_RDWR | kBanderas);
                if (fd < 0) fd = ::open(nombres[i].constData(), O_RDONLY | kBanderas);
                if (fd < 0) continue;
                abiertos |= 1u << i;
                struct flock marca {};
                marca.l_type = F_RDLCK;
                marca.l_whence = SEEK_SET;
                ::fcntl(fd, F_OFD_SETLK, &marca);
            }
            ::write(par[1], &abiertos, sizeof abiertos);
            ::pause();
            ::_exit(0);
        }
        ::close(par[1]);
        if (::read(par[0], &abiertos_, sizeof abiertos_) != ssize_t(sizeof abiertos_))
            abiertos_ = ~0u;
        ::close(par[0]);
    }
    ~Intruso() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    Intruso(const Intruso&) = delete;
    Intruso& operator=(const Intruso&) = delete;
    unsigned abiertos() const { return abiertos_; }

  private:
    pid_t pid_ = -1;
    unsigned abiertos_ = ~0u;
};

// The user's start, as the user meets it: it opens and says nothing. It saves request `codigo`,
// and while that save is under way the database's journal has `modoDiario` (checked when
// given).
void arrancarYGuardar(test::GuionInstalado& guion, int codigo, const QString& diario,
                      std::optional<mode_t> modoDiario) {
    frmPrincipalSolicitud f;
    f.Form_Load();
    ASSERT_TRUE(gBaseDatos) << "the user's start did not open";
    EXPECT_TRUE(guion->llamadas().empty()) << guion->llamadas().front().texto.toStdString();
    gBaseDatos->exec(
        QStringLiteral("BEGIN; INSERT INTO SOLICITUDES (CI_SOLICITUD) VALUES (%1)").arg(codigo));
    if (modoDiario) {
        EXPECT_EQ(modo(diario), *modoDiario) << "the journal";
    }
    EXPECT_NO_THROW(gBaseDatos->exec(QStringLiteral("COMMIT"))) << "the save failed";
    CerrarBaseDatos();
}

}  // namespace

// In each folder mode and under each umask the program is installed and started over a previous
// database an earlier build left open to all: the database, its journal, the lock file, the error
// log, the migration's flag and the previous database are the folder's writers' alone (the owner's
// alone in a sticky folder). A co-user of the user's group and another account get into none of
// them unless the folder lets them write it; one kept out holds nothing, and the user's next start
// opens and saves, keeping what was saved.
TEST(FicherosPrograma, EveryFileOpensOnlyToWhoeverMayWriteTheFolderWhateverTheUmask) {
    if (::geteuid() != 0) GTEST_SKIP() << "other accounts need the superuser";
    const struct {
        mode_t carpeta, ficheros;
    } modos[] = {{0755, 0600}, {0775, 0660}, {0777, 0666}, {01777, 0600}};
    const struct {
        const char* nombre;
        std::function<void()> cuenta;
        mode_t escribe;  // the bit of the files' mode that lets it write them
    } cuentas[] = {
        {"a co-user", [] { test::comoCuenta(kCompanero, 0); }, S_IWGRP},
        {"another account", test::comoOtraCuenta, S_IWOTH},
    };
    for (const mode_t mascara : {mode_t(022), mode_t(002)}) {
        for (const auto& m : modos) {
            SCOPED_TRACE(QStringLiteral("folder %1, umask %2")
                             .arg(m.carpeta, 0, 8)
                             .arg(mascara, 0, 8)
                             .toStdString());
            test::CarpetaTemporal carpeta(false);
            test::FinInterceptado fin;
            test::GuionInstalado guion;
            ASSERT_EQ(::chmod(QFile::encodeName(carpeta.ruta()).constData(), m.carpeta), 0);
            const mode_t antes = ::umask(mascara);
            const QString anterior = carpeta.fichero(QStringLiteral("PI_OLD7.MDB"));
            ASSERT_TRUE(QFile::copy(QStringLiteral(PI_DEFAULT_DB), anterior));
            ASSERT_EQ(::chmod(QFile::encodeName(anterior).constData(), 0666), 0);
            ASSERT_EQ(instalarBaseDatosPorDefecto(QStringLiteral(PI_DEFAULT_DB), carpeta.ruta(),
                                                  test::CarpetaTemporal::clave()),
                      ResultadoInstalacion::Instalada);
            const QString diario = carpeta.rutaBaseDatos() + QStringLiteral("-journal");
            arrancarYGuardar(guion, 1, diario, m.ficheros);
            MostrarError(Fallo(errores::AccesoRuta, QStringLiteral("Sin acceso")),
                         QStringLiteral("Funciones"), QStringLiteral("AbreBD"), {},
                         Aviso::SoloRegistro);
            ::umask(antes);

            const QStringList ficheros = {
                carpeta.rutaBaseDatos(),
                InstanciaUnica::rutaBloqueo(carpeta.ruta()),
                carpeta.fichero(QString::fromLatin1(kFicheroErrores)),
                carpeta.fichero(QStringLiteral("VPIFLAG.TXT")),
                anterior,
            };
            for (const QString& f : ficheros) EXPECT_EQ(modo(f), m.ficheros) << f.toStdString();
            const unsigned todos = (1u << ficheros.size()) - 1;
            int guardadas = 1;
            for (const auto& c : cuentas) {
                SCOPED_TRACE(c.nombre);
                const bool permitida = m.ficheros & c.escribe;
                const Intruso intruso(ficheros, c.cuenta);
                EXPECT_EQ(intruso.abiertos(), permitida ? todos : 0u);
                if (!permitida) arrancarYGuardar(guion, ++guardadas, diario, std::nullopt);
            }
            EXPECT_EQ(
                carpeta.abrir()->scalar(QStringLiteral("SELECT COUNT(*) FROM SOLICITUDES")).toInt(),
                guardadas);
        }
    }
}
