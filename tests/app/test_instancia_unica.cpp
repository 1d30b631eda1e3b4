// A second start reaches the running copy on every file system and from another pid namespace,
// never spins, and no other account locks the user out or splits the installation.
#include "app/BaseDatos.h"
#include "app/BaseDatosPorDefecto.h"
#include "app/Globales.h"
#include "app/ui/frmPrincipalSolicitud.h"
#include "platform/core/Contexto.h"
#include "platform/shell/InstanciaUnica.h"
#include "support/CarpetaLatina.h"
#include "support/DiscoPequeno.h"
#include "support/FinPrograma.h"
#include "support/Guardia.h"
#include "support/Soporte.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace pi;
using Estado = InstanciaUnica::Estado;

namespace {

// Bounds on a hang, not measures of speed.
constexpr qint64 kTraspasoMs = 3000;
constexpr qint64 kProcesadorMs = 1000;

// The user, a co-user of the user's group and their group, for the folder a group shares.
constexpr uid_t kUsuario = 4242, kCompanero = 4243;
constexpr gid_t kGrupo = 4300;

qint64 procesadorMs(const rusage& r) {
    return qint64(r.ru_utime.tv_sec + r.ru_stime.tv_sec) * 1000 +
           (r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1000;
}

using test::modo;

ino_t inodo(const QString& ruta) {
    struct stat datos {};
    return ::lstat(QFile::encodeName(ruta).constData(), &datos) == 0 ? datos.st_ino : 0;
}

bool chmodRuta(const QString& ruta, mode_t m) {
    return ::chmod(QFile::encodeName(ruta).constData(), m) == 0;
}

// Whether this system lets a process start another in a new pid namespace with its own /proc.
bool espacioPidPermitido() {
    QProcess p;
    p.start(QStringLiteral("unshare"), {QStringLiteral("--pid"), QStringLiteral("--fork"),
                                        QStringLiteral("--mount-proc"), QStringLiteral("true")});
    return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

const QStringList kOtroEspacioPid = {QStringLiteral("unshare"), QStringLiteral("--pid"),
                                     QStringLiteral("--fork"), QStringLiteral("--mount-proc"),
                                     QStringLiteral("--kill-child")};

// The program's start-up as the user meets it: the real form, its messages scripted.
class ArranqueGuardia : public ::testing::Test {
  protected:
    ~ArranqueGuardia() override { CerrarBaseDatos(); }
    // The user's start opens, says nothing, and the next one hands over to it.
    void abreYRecibeLaSiguiente() {
        frmPrincipalSolicitud f;
        f.Form_Load();
        EXPECT_TRUE(gBaseDatos) << "the user's start did not open";
        EXPECT_TRUE(guion->llamadas().empty()) << guion->llamadas().front().texto.toStdString();
        EXPECT_FALSE(test::arrancarHastaElFin(guion)) << "the next start went on beside the first";
        EXPECT_TRUE(guion->llamadas().empty());
        CerrarBaseDatos();
    }

    test::CarpetaTemporal carpeta;
    test::FinInterceptado fin;
    test::GuionInstalado guion;
    const QString bloqueo = InstanciaUnica::rutaBloqueo(carpeta.ruta());
};

// A program folder that the user (kUsuario) and a co-user of the user's group may write and
// every account may enter; another account holds a shared flock on it, as any reader may.
class TresCuentas : public ::testing::Test {
  protected:
    void SetUp() override {
        if (::geteuid() != 0) GTEST_SKIP() << "other accounts need the superuser";
        ASSERT_TRUE(chmodRuta(raiz.path(), 0755));
        ASSERT_TRUE(QDir(raiz.path()).mkdir(QStringLiteral("instalacion")));
        ASSERT_EQ(::chown(QFile::encodeName(carpeta).constData(), kUsuario, kGrupo), 0);
        ASSERT_TRUE(chmodRuta(carpeta, 0775));
        lector = std::make_unique<test::FlockAjeno>(carpeta, QStringLiteral("-s"));
    }
    void TearDown() override { fijarCarpetaPrograma(QString()); }
    // A control folder every account may write, new for each round.
    QString control(int ronda) const {
        const QString c = raiz.filePath(QStringLiteral("control-%1").arg(ronda));
        EXPECT_TRUE(QDir().mkdir(c));
        EXPECT_TRUE(chmodRuta(c, 0777));
        return c;
    }

    QTemporaryDir raiz;
    const QString carpeta = raiz.filePath(QStringLiteral("instalacion"));
    const QString bloqueo = InstanciaUnica::rutaBloqueo(carpeta);
    std::unique_ptr<test::FlockAjeno> lector;
};

}  // namespace

// Runs in a child process only: one start of the guard on the folder the parent names, which
// prints what it decided, how long that took and the processor it used; one that goes on holds
// the installation until the parent says.
TEST(GuardiaHija, Arranca) {
    const QString carpeta = QString::fromLocal8Bit(qgetenv("PI_GUARDIA_CARPETA"));
    if (carpeta.isEmpty()) GTEST_SKIP() << "run by the single-copy tests as their child";
    const QString control = QString::fromLocal8Bit(qgetenv("PI_GUARDIA_CONTROL"));
    fijarCarpetaPrograma(carpeta);
    if (qEnvironmentVariableIsSet("PI_GUARDIA_BORRAR"))
        QFile::remove(InstanciaUnica::rutaBloqueo(carpeta));
    rusage antes{}, despues{};
    ::getrusage(RUSAGE_SELF, &antes);
    QElapsedTimer reloj;
    reloj.start();
    InstanciaUnica guardia;
    const bool guardar = qEnvironmentVariableIsSet("PI_GUARDIA_GUARDAR");
    // The database is opened once the start goes on, as the program does.
    const auto abrir = [&](Estado estado) {
        if (estado == Estado::Primera && guardar && !gBaseDatos) AbreBD();
        return estado;
    };
    if (qEnvironmentVariableIsSet("PI_GUARDIA_UN_INTENTO")) {
        std::printf("primero=%d\n", int(abrir(guardia.ocupar(0))));
        std::fflush(stdout);
    }
    const Estado estado = abrir(guardia.ocupar());
    const qint64 ms = reloj.elapsed();
    ::getrusage(RUSAGE_SELF, &despues);
    std::printf("estado=%d ms=%lld procesador=%lld\n", int(estado), ms,
                procesadorMs(despues) - procesadorMs(antes));
    std::fflush(stdout);
    if (estado == Estado::Primera && !control.isEmpty()) {
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return QFile::exists(QDir(control).filePath(QStringLiteral("fin"))); }, 60000));
    }
    if (gBaseDatos) {
        QString guardado = QStringLiteral("si");
        try {
            gBaseDatos->execute(
                QStringLiteral("INSERT INTO PROVINCIAS VALUES (99, 'Tecleada', 'N')"));
        } catch (const db::Error& e) {
            guardado = e.descripcion();
        }
        std::printf("guardado=%s\n", qPrintable(guardado));
        std::fflush(stdout);
        CerrarBaseDatos();
    }
    fijarCarpetaPrograma(QString());
}

// A start whose lock list does not name the running copy: a start in another pid namespace (a
// sandboxed launcher), a folder on btrfs (whose `stat` and lock list give different device
// numbers). Each hands over, or says at once that the program is open, within a bounded time
// and processor; none spins.
TEST(InstanciaUnicaArranque, ASecondStartDecidesWithoutSpinningWhateverTheLockListShows) {
    const bool superusuario = ::geteuid() == 0;
    const bool espacioPid = espacioPidPermitido();
    test::DiscoBtrfs btrfs;
    struct Caso {
        const char* nombre;
        QString dondeCarpeta;  // "" for the system's temporary folder
        bool titularAjeno;     // the copy that runs is another account's, in a process apart
        QStringList antes;
        Estado esperado;
        std::string omitir;
    };
    const std::string sinPid = espacioPid ? "" : "no new pid namespace here";
    const std::string sinRaiz = superusuario ? "" : "another account needs the superuser";
    const std::string sinBtrfs = btrfs.montado() ? "" : btrfs.motivo();
    const Caso casos[] = {
        {"the same pid namespace", {}, false, {}, Estado::Avisada, ""},
        {"a start in another pid namespace", {}, false, kOtroEspacioPid, Estado::Avisada, sinPid},
        {"another account's copy, from another pid namespace",
         {},
         true,
         kOtroEspacioPid,
         Estado::Ocupada,
         sinPid.empty() ? sinRaiz : sinPid},
        {"a folder on btrfs", btrfs.carpeta(), false, {}, Estado::Avisada, sinBtrfs},
        {"another account's copy on btrfs",
         btrfs.carpeta(),
         true,
         {},
         Estado::OtroUsuario,
         sinBtrfs},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        if (!c.omitir.empty()) {
            std::printf("[ SKIPPED  ] %s: %s\n", c.nombre, c.omitir.c_str());
            continue;
        }
        test::CarpetaTemporal carpeta(false, c.dondeCarpeta);
        std::unique_ptr<InstanciaUnica> propia;
        std::unique_ptr<test::BloqueoEnHijo> ajena;
        if (c.titularAjeno) {
            ASSERT_TRUE(chmodRuta(carpeta.ruta(), 0777));
            ajena = std::make_unique<test::BloqueoEnHijo>(
                InstanciaUnica::rutaBloqueo(carpeta.ruta()),
                test::BloqueoEnHijo::Forma{.cuenta = test::comoOtraCuenta, .modo = 0666});
        } else {
            propia = std::make_unique<InstanciaUnica>();
            ASSERT_EQ(propia->ocupar(), Estado::Primera);
        }
        test::GuardiaEnHijo segunda(carpeta.ruta(), {.antes = c.antes});
        if (!segunda.decidir()) {
            ADD_FAILURE() << "the start did not decide: " << segunda.salida();
            continue;
        }
        EXPECT_EQ(segunda.estado(), int(c.esperado)) << segunda.salida();
        EXPECT_LT(segunda.ms(), kTraspasoMs);
        EXPECT_LT(segunda.procesadorMs(), kProcesadorMs);
    }
}

// Another account that may only enter the user's folder takes its flock as the shell lets it
// (the lock stays with the shell's open file whether the process that took it has gone or
// not): the user's start opens as the first, with no word of another user, and the user's next
// start hands over to it.
TEST_F(ArranqueGuardia, AnAccountThatOnlyEntersTheFolderNeverLocksTheUserOut) {
    if (::geteuid() != 0) GTEST_SKIP() << "another account needs the superuser";
    ASSERT_TRUE(chmodRuta(carpeta.ruta(), 0755));
    const std::pair<const char*, const char*> casos[] = {
        {"the locking process gone", "exec 9<\"$0\"; flock -x 9; exec sleep 600"},
        {"the locking process alive", "exec flock -x -o \"$0\" sleep 600"},
    };
    for (const auto& [nombre, orden] : casos) {
        SCOPED_TRACE(nombre);
        QProcess shell;
        shell.setChildProcessModifier(test::comoOtraCuenta);
        shell.start(QStringLiteral("sh"),
                    {QStringLiteral("-c"), QString::fromUtf8(orden), carpeta.ruta()});
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return test::FlockAjeno::flockTomado(carpeta.ruta()); }, 10000));
        abreYRecibeLaSiguiente();
        shell.kill();
        shell.waitForFinished();
    }
}

// The user's copy, a co-user's and another account's flock on the folder: whoever starts first,
// the other deletes the lock file and starts at once; ten rounds, never two copies.
TEST_F(TresCuentas, NeverTwoCopiesWhateverAnotherAccountHolds) {
    const std::function<void()> cuentas[] = {[] { test::comoCuenta(kUsuario, kGrupo); },
                                             [] { test::comoCuenta(kCompanero, kGrupo); }};
    for (int ronda = 0; ronda < 10; ++ronda) {
        SCOPED_TRACE(ronda);
        test::GuardiaEnHijo primera(carpeta,
                                    {.enElHijo = cuentas[ronda % 2], .control = control(ronda)});
        ASSERT_TRUE(primera.decidir()) << primera.salida();
        ASSERT_EQ(primera.estado(), int(Estado::Primera)) << primera.salida();
        test::GuardiaEnHijo segunda(carpeta,
                                    {.enElHijo = cuentas[(ronda + 1) % 2], .borrar = true});
        ASSERT_TRUE(segunda.decidir()) << segunda.salida();
        EXPECT_EQ(segunda.estado(), int(Estado::OtroUsuario)) << segunda.salida();
    }
}

// A co-user's copy takes the lock file's name while the user's copy runs: the user's copy says
// so once, and while that message waits for its answer, its watch goes on: the co-user's next
// start, which deletes the lock file first, still finds the user's copy.
TEST_F(TresCuentas, TheRunningCopysWatchGoesOnWhileItsMessageWaits) {
    ASSERT_EQ(::chown(QFile::encodeName(carpeta).constData(), 0, kGrupo), 0);
    fijarCarpetaPrograma(carpeta);
    InstanciaUnica copia;
    ASSERT_EQ(copia.ocupar(), Estado::Primera);
    const auto companero = [] { test::comoCuenta(kCompanero, kGrupo); };
    test::BloqueoEnHijo ajena(bloqueo, {.cuenta = companero, .reemplazar = true, .modo = 0660});
    int dichos = 0, segunda = -1;
    QObject::connect(&copia, &InstanciaUnica::bloqueoPerdido, [&](const QString& motivo, bool) {
        ++dichos;
        EXPECT_TRUE(motivo.contains(QStringLiteral("pi.enmarcha"))) << motivo.toStdString();
        // As a message box: an event loop of its own until the user answers.
        QEventLoop mensaje;
        QTimer::singleShot(0, [&] {
            ajena.terminar();
            test::GuardiaEnHijo otra(carpeta, {.enElHijo = companero, .borrar = true});
            EXPECT_TRUE(otra.decidir()) << otra.salida();
            segunda = otra.estado();
            mensaje.quit();
        });
        mensaje.exec();
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return segunda != -1; }, 30000)) << "nothing was said";
    EXPECT_EQ(segunda, int(Estado::OtroUsuario));
    EXPECT_EQ(dichos, 1);
    EXPECT_EQ(test::titularVisto(bloqueo), ::getpid());
}

// The build installs a new default database while the user starts the program: the start
// comes between the installation's checks and its rename. It is kept out while the folder is
// held, then goes on with the new pi.mdb, and what it stores stays in the file the folder has.
TEST(InstalacionYArranque, AStartDuringTheInstallationWaitsAndStoresInTheNewDatabase) {
    test::CarpetaTemporal carpeta;
    QTemporaryDir control;
    // Nothing typed yet makes a request: the database is one a build replaces.
    carpeta.abrir()->execute(QStringLiteral("INSERT INTO PROVINCIAS VALUES (1, 'Vieja', 'N')"));
    std::unique_ptr<test::GuardiaEnHijo> arranque;
    QString primero;
    const auto enMedio = [&] {
        arranque = std::make_unique<test::GuardiaEnHijo>(
            carpeta.ruta(), test::GuardiaEnHijo::Opciones{
                                .control = control.path(), .unIntento = true, .guardar = true});
        primero = arranque->dicho(QStringLiteral("primero"));
    };
    ASSERT_EQ(instalarBaseDatosPorDefecto(QStringLiteral(PI_DEFAULT_DB), carpeta.ruta(),
                                          test::CarpetaTemporal::clave(), nullptr, enMedio),
              ResultadoInstalacion::Instalada);
    ASSERT_TRUE(arranque);
    EXPECT_EQ(primero, QString::number(int(Estado::SinRespuesta))) << arranque->salida();
    ASSERT_TRUE(arranque->decidir()) << arranque->salida();
    EXPECT_EQ(arranque->estado(), int(Estado::Primera)) << arranque->salida();
    arranque->fin();
    EXPECT_EQ(arranque->dicho(QStringLiteral("guardado")), QStringLiteral("si"))
        << arranque->salida();
    arranque.reset();
    auto conn = carpeta.abrir();
    const auto cuantas = [&](const char* nombre) {
        return conn
            ->scalar(QStringLiteral("SELECT count(*) FROM PROVINCIAS WHERE D_PROVINCIA = ?1"),
                     {QString::fromLatin1(nombre)})
            .toInt();
    };
    EXPECT_EQ(cuantas("Vieja"), 0) << "the old database is still in place";
    EXPECT_EQ(cuantas("Tecleada"), 1) << "what the start stored is not in pi.mdb";
}

// The lock file of a running copy is deleted, and a build installs at once, before the copy's
// watch has put its own back: the build leaves the database the copy works on in place, and what
// the copy stores afterwards is in pi.mdb.
TEST(InstalacionYArranque, ABuildRightAfterTheLockFileWasDeletedLeavesARunningCopysDatabase) {
    test::CarpetaTemporal carpeta;
    QTemporaryDir control;
    test::GuardiaEnHijo copia(carpeta.ruta(), {.control = control.path(), .guardar = true});
    ASSERT_TRUE(copia.decidir()) << copia.salida();
    ASSERT_EQ(copia.estado(), int(Estado::Primera)) << copia.salida();
    ASSERT_TRUE(QFile::remove(InstanciaUnica::rutaBloqueo(carpeta.ruta())));
    EXPECT_EQ(instalarBaseDatosPorDefecto(QStringLiteral(PI_DEFAULT_DB), carpeta.ruta(),
                                          test::CarpetaTemporal::clave(), nullptr),
              ResultadoInstalacion::ConservadaEnUso);
    copia.fin();
    EXPECT_EQ(copia.dicho(QStringLiteral("guardado")), QStringLiteral("si")) << copia.salida();
    EXPECT_EQ(carpeta.abrir()
                  ->scalar(QStringLiteral("SELECT count(*) FROM PROVINCIAS WHERE D_PROVINCIA = "
                                          "'Tecleada'"))
                  .toInt(),
              1)
        << "what the copy stored is not in pi.mdb";
}

// In a folder of the user's alone, the lock file an older build left readable by all, on which
// another account holds a read lock: no copy runs, and the build installs, as a start opens.
TEST(InstalacionYArranque, AnotherAccountsReadLockOnAnOldWideLockFileKeepsNoBuildOut) {
    if (::geteuid() != 0) GTEST_SKIP() << "another account needs the superuser";
    test::CarpetaTemporal carpeta;
    ASSERT_TRUE(chmodRuta(carpeta.ruta(), 0755));
    const QString bloqueo = InstanciaUnica::rutaBloqueo(carpeta.ruta());
    ASSERT_TRUE(test::escribirFichero(bloqueo, {}));
    ASSERT_TRUE(chmodRuta(bloqueo, 0644));
    // A process's lock, as lockf takes it.
    test::BloqueoEnHijo lector(
        bloqueo,
        {.cuenta = test::comoOtraCuenta, .tipo = F_RDLCK, .enMarcha = false, .modo = 0644});
    EXPECT_EQ(instalarBaseDatosPorDefecto(QStringLiteral(PI_DEFAULT_DB), carpeta.ruta(),
                                          test::CarpetaTemporal::clave(), nullptr),
              ResultadoInstalacion::Instalada);
    EXPECT_EQ(modo(bloqueo), mode_t(0600));
}

// A lock file left readable and writable by all (its folder was 0777) once the folder is made
// the user's alone: another account that opened it and holds a write lock on it, a process's
// or an OFD lock, keeps the user out no more. The user's start puts a file of its own, of the
// folder's mode now, in its place.
TEST_F(ArranqueGuardia, ALockFileWiderThanTheFolderNowAllowsIsReplacedByTheUsersStart) {
    if (::geteuid() != 0) GTEST_SKIP() << "another account needs the superuser";
    const std::pair<const char*, int> casos[] = {{"a process's lock", F_SETLK},
                                                 {"an OFD lock", F_OFD_SETLK}};
    for (const auto& [nombre, orden] : casos) {
        SCOPED_TRACE(nombre);
        ASSERT_TRUE(chmodRuta(carpeta.ruta(), 0777));
        {
            InstanciaUnica anterior;
            ASSERT_EQ(anterior.ocupar(), Estado::Primera);
        }
        ASSERT_EQ(modo(bloqueo), mode_t(0666));
        ASSERT_TRUE(chmodRuta(carpeta.ruta(), 0755));
        const ino_t ensanchado = inodo(bloqueo);
        test::BloqueoEnHijo ajena(
            bloqueo, {.cuenta = test::comoOtraCuenta, .orden = orden, .enMarcha = false});
        abreYRecibeLaSiguiente();
        EXPECT_EQ(modo(bloqueo), mode_t(0600));
        EXPECT_NE(inodo(bloqueo), ensanchado);
        QFile::remove(bloqueo);
    }
}

// An earlier build installed pi.mdb readable by every account: another account that cannot
// write the user's folder opens it and holds a read lock on it, a process's over the whole file,
// an OFD lock, or one on the engine's own lock bytes. The user's start opens and stores all the
// same, and the database it stores in opens to the user alone.
TEST_F(ArranqueGuardia, AnotherAccountsReadLockOnTheDatabaseKeepsNoStartFromStoring) {
    if (::geteuid() != 0) GTEST_SKIP() << "another account needs the superuser";
    ASSERT_TRUE(chmodRuta(carpeta.ruta(), 0755));
    const QString ruta = carpeta.rutaBaseDatos();
    // Where the engine takes its locks: from the byte at 1 GiB on.
    constexpr off_t kBytesMotor = off_t(1) << 30;
    const struct {
        const char* nombre;
        int orden;
        off_t desde, largo;
    } casos[] = {{"a process's lock on the whole file", F_SETLK, 0, 0},
                 {"an OFD lock on the whole file", F_OFD_SETLK, 0, 0},
                 {"a lock on the engine's lock bytes", F_SETLK, kBytesMotor, 512}};
    int solicitud = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        ASSERT_TRUE(chmodRuta(ruta, 0644));
        test::BloqueoEnHijo lector(ruta, {.cuenta = test::comoOtraCuenta,
                                          .orden = c.orden,
                                          .tipo = F_RDLCK,
                                          .desde = c.desde,
                                          .largo = c.largo,
                                          .enMarcha = false});
        {
            frmPrincipalSolicitud f;
            f.Form_Load();
            ASSERT_TRUE(gBaseDatos) << "the user's start did not open";
            EXPECT_NO_THROW(gAccesoDatos->Ejecutar(
                QStringLiteral("INSERT INTO SOLICITUDES (CI_SOLICITUD) VALUES (?)"), true,
                {++solicitud}));
            CerrarBaseDatos();
        }
        EXPECT_TRUE(guion->llamadas().empty()) << guion->llamadas().front().texto.toStdString();
        EXPECT_EQ(modo(ruta), mode_t(0600));
        EXPECT_EQ(
            carpeta.abrir()->scalar(QStringLiteral("SELECT COUNT(*) FROM SOLICITUDES")).toInt(),
            solicitud);
    }
}

// In a folder the user's group may write, with no copy running, a co-user gives pi.mdb the lock
// file's name too. The user's start puts a lock file of its own in its place and opens, and
// pi.mdb was byte for byte as before when the start came to it.
TEST_F(ArranqueGuardia, ACoUsersHardLinkFromTheLockFileToTheDatabaseLeavesTheDatabaseAsItWas) {
    if (::geteuid() != 0) GTEST_SKIP() << "other accounts need the superuser";
    const QString ruta = carpeta.rutaBaseDatos();
    for (const QString& r : {carpeta.ruta(), ruta})
        ASSERT_EQ(::chown(QFile::encodeName(r).constData(), ::geteuid(), kGrupo), 0);
    ASSERT_TRUE(chmodRuta(carpeta.ruta(), 0775));
    ASSERT_TRUE(chmodRuta(ruta, 0660));
    const QByteArray antes = test::leerFichero(ruta);
    QProcess ln;
    ln.setChildProcessModifier([] { test::comoCuenta(kCompanero, kGrupo); });
    ln.start(QStringLiteral("ln"), {ruta, bloqueo});
    ASSERT_TRUE(ln.waitForFinished(10000));
    ASSERT_EQ(ln.exitCode(), 0) << ln.readAllStandardError().toStdString();
    ASSERT_EQ(inodo(bloqueo), inodo(ruta));

    frmPrincipalSolicitud f;
    bool igual = false;
    f.ponPasoMigracion([&] { return igual = test::leerFichero(ruta) == antes; });
    EXPECT_NO_THROW(f.Form_Load()) << "the start ended the program";
    EXPECT_TRUE(igual) << "pi.mdb changed before it was opened";
    EXPECT_TRUE(gBaseDatos) << "the user's start did not open";
    EXPECT_TRUE(guion->llamadas().empty()) << guion->llamadas().front().texto.toStdString();
    EXPECT_NE(inodo(bloqueo), inodo(ruta));
}

// In a folder every account may write, another account puts a link (to a file of the user's),
// a pipe or a socket at the lock file's name: the user's start opens all the same, with a lock
// file of its own, and the file the link named keeps its mode and its bytes.
TEST_F(ArranqueGuardia, SomethingAnotherAccountPutAtTheLockFilesNameKeepsNoStartOut) {
    ASSERT_TRUE(chmodRuta(carpeta.ruta(), 0777));
    const QString nota = carpeta.fichero(QStringLiteral("nota.txt"));
    ASSERT_TRUE(test::escribirFichero(nota, "nota"));
    ASSERT_TRUE(chmodRuta(nota, 0640));
    const QByteArray ruta = QFile::encodeName(bloqueo);
    const std::pair<const char*, std::function<bool()>> casos[] = {
        {"a link",
         [&] { return ::symlink(QFile::encodeName(nota).constData(), ruta.constData()) == 0; }},
        {"a pipe", [&] { return ::mkfifo(ruta.constData(), 0666) == 0; }},
        {"a socket", [&] { return ::mknod(ruta.constData(), S_IFSOCK | 0666, 0) == 0; }},
    };
    for (const auto& [nombre, poner] : casos) {
        SCOPED_TRACE(nombre);
        ASSERT_TRUE(QFile::remove(bloqueo) || !QFileInfo::exists(bloqueo));
        ASSERT_TRUE(poner());
        abreYRecibeLaSiguiente();
        EXPECT_TRUE(QFileInfo(bloqueo).isFile() && !QFileInfo(bloqueo).isSymLink());
        EXPECT_EQ(modo(nota), mode_t(0640));
        EXPECT_EQ(test::leerFichero(nota), "nota");
    }
}

// The running copy begins its exit just as a start reaches it: it still listens, but it never
// answers that it has come to the front. The start does not count that as a hand-over: it waits
// under the closing window until that copy has ended, and goes on as the first.
TEST_F(ArranqueGuardia, AStartReachingACopyWhoseExitBeganWaitsForItAndThenOpens) {
    const QString aviso = InstanciaUnica::direccionAviso(carpeta.ruta());
    ASSERT_FALSE(aviso.isEmpty());
    const QByteArray rutaAviso = QFile::encodeName(aviso);
    ASSERT_LT(size_t(rutaAviso.size()), sizeof(sockaddr_un::sun_path));
    const QByteArray rutaEstado = rutaAviso + ".estado", rutaBloqueo = QFile::encodeName(bloqueo);
    int par[2];
    ASSERT_EQ(::pipe2(par, O_CLOEXEC), 0);
    const pid_t cerrando = ::fork();
    if (cerrando == 0) {
        // A copy of the same user, as far as a start can see: only system calls from here.
        const int fb = ::open(rutaBloqueo.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        struct flock todo {};
        todo.l_type = F_WRLCK;
        todo.l_whence = SEEK_SET;
        ::fcntl(fb, F_SETLK, &todo);
        ::pwrite(fb, "1", 1, 0);
        const int fe = ::open(rutaEstado.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        struct flock byte = todo;
        byte.l_len = 1;
        ::fcntl(fe, F_OFD_SETLK, &byte);
        sockaddr_un dir{};
        dir.sun_family = AF_UNIX;
        std::memcpy(dir.sun_path, rutaAviso.constData(), size_t(rutaAviso.size()));
        ::unlink(rutaAviso.constData());
        const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const bool escucha =
            ::bind(s, reinterpret_cast<sockaddr*>(&dir), sizeof dir) == 0 && ::listen(s, 16) == 0;
        ::write(par[1], escucha ? "s" : "n", 1);
        // Reached, its exit begins (the mark on byte 1); it goes on listening for 1.5 s more.
        int espera = 20000;
        for (pollfd p{s, POLLIN, 0}; ::poll(&p, 1, espera) > 0; p.revents = 0) {
            const int c = ::accept4(s, nullptr, nullptr, SOCK_CLOEXEC);
            byte.l_start = 1;
            ::fcntl(fe, F_OFD_SETLK, &byte);
            ::close(c);
            espera = 1500;
        }
        ::_exit(0);
    }
    ::close(par[1]);
    char listo = 0;
    ASSERT_TRUE(::read(par[0], &listo, 1) == 1 && listo == 's');
    ::close(par[0]);
    bool esperando = false;
    InstanciaUnica segunda;
    QObject::connect(&segunda, &InstanciaUnica::esperandoCierre, [&] { esperando = true; });
    const Estado estado = segunda.ocupar();
    int fin = 0;
    const bool terminada = ::waitpid(cerrando, &fin, WNOHANG) == cerrando;
    if (!terminada) {
        ::kill(cerrando, SIGKILL);
        ::waitpid(cerrando, nullptr, 0);
    }
    EXPECT_EQ(estado, Estado::Primera);
    EXPECT_TRUE(esperando) << "no closing window";
    EXPECT_TRUE(terminada) << "it went on beside the closing copy";
}

// A folder whose name is not UTF-8 is reached through /proc/self/fd; a refusal names it as the
// user knows it.
TEST(InstanciaUnicaCarpetaLatina, ARefusalNamesTheFolderAsTheUserKnowsIt) {
    test::CarpetaLatina carpeta;
    ASSERT_TRUE(carpeta.valida());
    ASSERT_EQ(::symlink("/dev/null", (carpeta.bytes() + "/pi.enmarcha").constData()), 0);
    InstanciaUnica guardia;
    EXPECT_EQ(guardia.ocupar(), InstanciaUnica::Estado::SinBloqueo);
    EXPECT_EQ(guardia.motivo(),
              carpeta.comoLaConoce() + QStringLiteral("/pi.enmarcha: es un enlace, no un fichero"));
}

// The user's private folder was left open to all (0777), and another account put there a state
// file at this installation's name and locks both its bytes, as a closing copy would, and binds
// a socket at the hand-over's name. The user's start opens as the first without waiting for a
// close nobody is making, and the next start hands over to it.
TEST(InstanciaUnicaPrivada, WhatAnotherAccountPutInTheOpenPrivateFolderIsNoCopy) {
    if (::geteuid() != 0) GTEST_SKIP() << "another account needs the superuser";
    test::CarpetaTemporal carpeta(false);
    QTemporaryDir casa;
    ASSERT_TRUE(chmodRuta(casa.path(), 0755));
    InstanciaUnica::fijarCarpetaUsuario(casa.path());
    const QString aviso = InstanciaUnica::direccionAviso(carpeta.ruta());
    ASSERT_FALSE(aviso.isEmpty());
    const QString privada = QFileInfo(aviso).path();
    ASSERT_TRUE(chmodRuta(privada, 0777));
    test::BloqueoEnHijo estado(aviso + QStringLiteral(".estado"), {.cuenta = test::comoOtraCuenta,
                                                                   .orden = F_OFD_SETLK,
                                                                   .largo = 2,
                                                                   .enMarcha = false,
                                                                   .modo = 0666});
    const pid_t enlazador = ::fork();
    if (enlazador == 0) {
        test::comoOtraCuenta();
        const QByteArray ruta = QFile::encodeName(aviso);
        sockaddr_un dir{};
        dir.sun_family = AF_UNIX;
        std::memcpy(dir.sun_path, ruta.constData(), size_t(ruta.size()));
        const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
        ::_exit(::bind(s, reinterpret_cast<sockaddr*>(&dir), sizeof dir) == 0 ? 0 : 1);
    }
    int fin = 0;
    ASSERT_EQ(::waitpid(enlazador, &fin, 0), enlazador);
    ASSERT_EQ(fin, 0) << "the other account could not bind its socket";

    InstanciaUnica primera;
    bool esperando = false;
    // A wait for that close would last minutes: the other account's locks go as it begins.
    QObject::connect(&primera, &InstanciaUnica::esperandoCierre, [&] {
        esperando = true;
        estado.terminar();
    });
    EXPECT_EQ(primera.ocupar(), Estado::Primera) << primera.motivo().toStdString();
    EXPECT_FALSE(esperando) << "it waited for a close nobody was making";
    EXPECT_TRUE(primera.motivoSinAviso().isEmpty()) << primera.motivoSinAviso().toStdString();
    InstanciaUnica segunda;
    EXPECT_EQ(segunda.ocupar(), Estado::Avisada);
    InstanciaUnica::fijarCarpetaUsuario(QString());
}

// In a folder every account may write, another account locks whatever stands at the lock file's
// name the moment it can, and has put a link there: the user's start puts a file of its own in
// its place, already locked, and opens as the first.
TEST_F(ArranqueGuardia, ANewLockFileIsTheUsersFromTheMomentItTakesTheName) {
    if (::geteuid() != 0) GTEST_SKIP() << "another account needs the superuser";
    ASSERT_TRUE(chmodRuta(carpeta.ruta(), 0777));
    const QByteArray ruta = QFile::encodeName(bloqueo);
    const pid_t acechador = ::fork();
    if (acechador == 0) {
        // Only system calls from here.
        test::comoOtraCuenta();
        for (int i = 0; i < 200000; ++i) {
            const int fd = ::open(ruta.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
            if (fd < 0) continue;
            struct flock todo {};
            todo.l_type = F_WRLCK;
            todo.l_whence = SEEK_SET;
            if (::fcntl(fd, F_OFD_SETLK, &todo) == 0) ::pause();
            ::close(fd);
        }
        ::_exit(0);
    }
    for (int ronda = 0; ronda < 5; ++ronda) {
        SCOPED_TRACE(ronda);
        QFile::remove(bloqueo);
        ASSERT_EQ(::symlink("/etc/passwd", ruta.constData()), 0);
        InstanciaUnica propia;
        EXPECT_EQ(propia.ocupar(), Estado::Primera) << propia.motivo().toStdString();
    }
    ::kill(acechador, SIGKILL);
    ::waitpid(acechador, nullptr, 0);
}

// The folder is made one its group may write while the copy runs, and its lock file is deleted:
// the copy's watch puts back one of the folder's mode now, which the co-users' starts can open
// and find the copy by.
TEST_F(ArranqueGuardia, TheWatchPutsBackALockFileOfTheFoldersModeNow) {
    ASSERT_TRUE(chmodRuta(carpeta.ruta(), 0755));
    InstanciaUnica propia;
    ASSERT_EQ(propia.ocupar(), Estado::Primera);
    ASSERT_EQ(modo(bloqueo), mode_t(0600));
    ASSERT_TRUE(chmodRuta(carpeta.ruta(), 0775));
    ASSERT_TRUE(QFile::remove(bloqueo));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(bloqueo); }, kTraspasoMs));
    EXPECT_EQ(modo(bloqueo), mode_t(0660));
}

// A start waiting for a copy's exit sleeps between its looks: waiting costs next to no
// processor and wakes only for them.
TEST_F(ArranqueGuardia, AWaitForACloseSleepsBetweenItsLooks) {
    const QString aviso = InstanciaUnica::direccionAviso(carpeta.ruta());
    ASSERT_FALSE(aviso.isEmpty());
    // A closing copy of the user's, as a start sees it: its lock file held, byte 1 of its state
    // file marked; it ends after two seconds.
    test::BloqueoEnHijo cerrando(bloqueo, {});
    test::BloqueoEnHijo estado(aviso + QStringLiteral(".estado"),
                               {.orden = F_OFD_SETLK, .desde = 1, .largo = 1, .enMarcha = false});
    QTimer::singleShot(2000, [&] {
        estado.terminar();
        cerrando.terminar();
    });
    rusage antes{}, despues{};
    ::getrusage(RUSAGE_THREAD, &antes);
    InstanciaUnica segunda;
    EXPECT_EQ(segunda.ocupar(), Estado::Primera);
    ::getrusage(RUSAGE_THREAD, &despues);
    // About one look each 50 ms; a busy wait wakes a hundred times a second.
    EXPECT_LT(despues.ru_nvcsw - antes.ru_nvcsw, 100);
}
