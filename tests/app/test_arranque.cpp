#include "app/Arranque.h"
#include "app/BaseDatos.h"
#include "app/Globales.h"
#include "app/ui/frmPrincipalSolicitud.h"
#include "platform/core/Contexto.h"
#include "platform/db/Error.h"
#include "platform/shell/InstanciaUnica.h"
#include "support/FinPrograma.h"
#include "support/Soporte.h"
#include "platform/text/Ansi.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace pi;

namespace {

const QString kSalir = QStringLiteral("¿Desea abandonar la aplicación?");

class Arranque : public ::testing::Test {
  protected:
    ~Arranque() override {
        CerrarBaseDatos();
        gTipoSolicitud = 0;
    }
    void ejecutar(const QString& sql) const { carpeta.abrir()->exec(sql); }
    QVariant consultar(const QString& sql) const { return carpeta.abrir()->scalar(sql); }
    void crear(const QString& nombre) const {
        QFile f(carpeta.fichero(nombre));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    // Starts a copy whose start-up ends the program; whether it ran the migration.
    bool arrancarHastaElFin() {
        bool migrada = false;
        frmPrincipalSolicitud f;
        f.ponPasoMigracion([&] { return migrada = true; });
        EXPECT_THROW(f.Form_Load(), test::ProgramaTerminado);
        guion->verificar();
        return migrada;
    }
    int recintos(const QString& tabla) const {
        return carpeta.abrir()
            ->columns(tabla)
            .filter(QStringLiteral("RECINTO"), Qt::CaseInsensitive)
            .size();
    }

    test::CarpetaTemporal carpeta;
    test::FinInterceptado fin;
    test::GuionInstalado guion;
};

}  // namespace

TEST_F(Arranque, ASecondCopyHandsOverToTheFirstWhichComesToTheFront) {
    // A program started from the running copy (a browser, a document) outlives it.
    QProcess abierto;
    {
        frmPrincipalSolicitud primera;
        primera.Form_Load();
        abierto.start(QStringLiteral("sleep"), {QStringLiteral("60")});
        ASSERT_TRUE(abierto.waitForStarted());
        primera.show();
        primera.showMinimized();
        ASSERT_TRUE(primera.isMinimized());

        // The second copy ends without a window or a word of its own.
        EXPECT_FALSE(arrancarHastaElFin());
        EXPECT_TRUE(guion->llamadas().empty());
        EXPECT_TRUE(gBaseDatos);  // the second copy closed nothing of the first's
        EXPECT_TRUE(QTest::qWaitFor([&] { return !primera.isMinimized(); }, 2000));
        EXPECT_TRUE(primera.isVisible());
        CerrarBaseDatos();
    }
    // Once the first has ended, a copy goes on as the first one: what it started holds
    // nothing of the installation.
    ASSERT_EQ(abierto.state(), QProcess::Running);
    InstanciaUnica sola;
    EXPECT_EQ(sola.ocupar(), InstanciaUnica::Estado::Primera);
}

// A copy runs in the folder but cannot be handed over to: the new one says why and ends before
// the migration or the database are touched.
TEST_F(Arranque, ACopyThatCannotHandOverEndsWithAMessageAndTouchesNothing) {
    const QString bloqueo = InstanciaUnica::rutaBloqueo(carpeta.ruta());
    // The running copy: its lock on the folder's file, from a descriptor of its own.
    const auto tomarBloqueo = [&] {
        const int fd = ::open(QFile::encodeName(bloqueo).constData(), O_RDWR | O_CREAT, 0666);
        EXPECT_GE(fd, 0);
        EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
        return fd;
    };
    // Another user's copy: a process of that user holding the folder's lock.
    QProcess ajeno;
    const auto bloquearComo = [&](uid_t uid) {
        ::close(tomarBloqueo());
        EXPECT_EQ(::chmod(QFile::encodeName(carpeta.ruta()).constData(), 0755), 0);
        ajeno.setChildProcessModifier([uid] {
            if (::setgid(uid) != 0 || ::setuid(uid) != 0) ::_exit(97);
        });
        ajeno.start(QStringLiteral("flock"), {QStringLiteral("-x"), bloqueo,
                                              QStringLiteral("sleep"), QStringLiteral("60")});
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                const int fd = ::open(QFile::encodeName(bloqueo).constData(), O_RDONLY);
                const bool tomado = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
                ::close(fd);
                return tomado;
            },
            10000));
        return QList<int>{};
    };
    const bool superusuario = ::geteuid() == 0;
    struct Caso {
        const char* nombre;
        std::function<QList<int>()> preparar;  // the descriptors to close afterwards
        QString mensaje;
        bool comoOtroUsuario = false;  // only the superuser runs a process as another user
    };
    const std::vector<Caso> casos = {
        {"a copy that does not answer", [&] { return QList<int>{tomarBloqueo()}; },
         QStringLiteral("El programa ya está abierto en esta carpeta y no responde. Ciérrelo "
                        "antes de volver a abrirlo.")},
        {"another user's copy", [&] { return bloquearComo(65534); },
         QStringLiteral("El programa ya está abierto en esta carpeta por otro usuario. Podrá "
                        "abrirlo cuando ese usuario lo cierre."),
         true},
        {"a lock file that cannot be opened",
         [&] {
             QDir().mkdir(bloqueo);
             return QList<int>{};
         },
         QStringLiteral("No se puede comprobar si el programa ya está abierto en esta carpeta (") +
             bloqueo + QStringLiteral(": es una carpeta).")},
    };
    const QByteArray base = test::leerFichero(carpeta.rutaBaseDatos());
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        if (c.comoOtroUsuario && !superusuario) continue;
        const QList<int> abiertos = c.preparar();
        guion->esperaMensaje(c.mensaje);
        EXPECT_FALSE(arrancarHastaElFin());
        EXPECT_EQ(guion->llamadas().back().extra, QStringLiteral("M"));
        EXPECT_EQ(guion->llamadas().back().texto, c.mensaje);
        EXPECT_FALSE(gBaseDatos);
        EXPECT_EQ(test::leerFichero(carpeta.rutaBaseDatos()), base);
        for (const int fd : abiertos) ::close(fd);
        ajeno.kill();
        ajeno.waitForFinished();
        QFile::remove(bloqueo);
        QDir().rmdir(bloqueo);
    }
}

// Runs in a child process only: a copy of the same user holding the parent's folder, whose exit
// has begun, until the parent lets it end.
TEST(CopiaCerrandoHija, HoldsTheFolderWhileItsExitRuns) {
    const QString carpeta = QString::fromLocal8Bit(qgetenv("PI_CERRANDO_CARPETA"));
    if (carpeta.isEmpty()) GTEST_SKIP() << "run by the start-up test as its child";
    const QDir control(QString::fromLocal8Bit(qgetenv("PI_CERRANDO_CONTROL")));
    fijarCarpetaPrograma(carpeta);
    {
        InstanciaUnica cerrando;
        ASSERT_EQ(cerrando.ocupar(), InstanciaUnica::Estado::Primera);
        cerrando.empezarSalida();
        ASSERT_TRUE(test::escribirFichero(control.filePath(QStringLiteral("saliendo")), {}));
        for (int i = 0; i < 1000 && !control.exists(QStringLiteral("sigue")); ++i)
            QThread::msleep(20);
    }
    fijarCarpetaPrograma(QString());
}

// A start while the user's copy closes (its exit compaction) tells the user so in a window,
// then goes on as the first copy once the closing one has ended.
TEST_F(Arranque, AStartWhileTheUsersCopyClosesShowsAWindowAndOpensOnceItHasEnded) {
    const QString espera =
        QStringLiteral("El programa se está cerrando. Se abrirá en cuanto termine de cerrarse.");
    QTemporaryDir control;
    QProcess cerrando;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QStringLiteral("PI_CERRANDO_CARPETA"), carpeta.ruta());
    entorno.insert(QStringLiteral("PI_CERRANDO_CONTROL"), control.path());
    cerrando.setProcessEnvironment(entorno);
    cerrando.setProcessChannelMode(QProcess::MergedChannels);
    cerrando.start(QCoreApplication::applicationFilePath(),
                   {QStringLiteral("--gtest_filter=CopiaCerrandoHija.*")});
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return QFile::exists(control.filePath("saliendo")); }, 30000))
        << cerrando.readAll().toStdString();

    // What the screen shows a moment into the wait; then the closing copy ends.
    QStringList vistos;
    QTimer::singleShot(700, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                for (const QLabel* l : w->findChildren<QLabel*>()) vistos << l->text();
        test::escribirFichero(control.filePath(QStringLiteral("sigue")), {});
    });
    frmPrincipalSolicitud f;
    f.Form_Load();
    EXPECT_TRUE(vistos.contains(espera)) << vistos.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(gBaseDatos) << "the start did not go on as the first copy";
    EXPECT_TRUE(guion->llamadas().empty());
    // Its end may have been seen already while the start waited.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return cerrando.state() == QProcess::NotRunning; }, 30000));
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->isVisible()) << "left on screen: " << w->objectName().toStdString();
}

// A copy that cannot listen for later copies still runs, and says why in the error log.
TEST_F(Arranque, ACopyThatCannotListenSaysWhyInTheErrorLog) {
    const QString aviso = InstanciaUnica::direccionAviso(carpeta.ruta());
    ASSERT_FALSE(aviso.isEmpty());
    // Something else already holds that name.
    ASSERT_TRUE(QDir().mkpath(aviso + QStringLiteral("/x")));
    {
        frmPrincipalSolicitud f;
        f.Form_Load();
        EXPECT_TRUE(gBaseDatos);
        EXPECT_TRUE(guion->llamadas().empty());
    }
    QDir(aviso).removeRecursively();
    QStringList log;
    ASSERT_TRUE(text::leerLineasAnsi(carpeta.fichero(QStringLiteral("Errores.log")), &log));
    const QString lineas = log.join(QLatin1Char('\n'));
    EXPECT_TRUE(lineas.contains(QStringLiteral("Procedimiento o función: ActivatePrevInstance")))
        << lineas.toStdString();
    EXPECT_TRUE(lineas.contains(QStringLiteral("no podrán pasar a esta (") + aviso))
        << lineas.toStdString();
}

// A runtime folder that is not the user's alone is never where the hand-over listens: another
// account could plant a socket there or reach the one made there.
TEST_F(Arranque, TheHandOverNeverListensInARuntimeFolderOthersCanReach) {
    QTemporaryDir raiz;
    const QString propia = raiz.filePath(QStringLiteral("propia"));
    ASSERT_TRUE(QDir().mkdir(propia));
    ASSERT_EQ(::chmod(QFile::encodeName(propia).constData(), 0700), 0);
    const bool superusuario = ::geteuid() == 0;
    struct Caso {
        const char* nombre;
        std::function<QString()> preparar;  // the runtime folder offered
        bool soloSuperusuario = false;      // a folder of another account
    };
    const std::vector<Caso> casos = {
        {"a link to a private folder",
         [&] {
             const QString enlace = raiz.filePath(QStringLiteral("enlace"));
             EXPECT_TRUE(QFile::link(propia, enlace));
             return enlace;
         }},
        {"a folder open to everyone",
         [&] {
             const QString abierta = raiz.filePath(QStringLiteral("abierta"));
             EXPECT_TRUE(QDir().mkdir(abierta));
             EXPECT_EQ(::chmod(QFile::encodeName(abierta).constData(), 01777), 0);
             return abierta;
         }},
        {"another account's private folder",
         [&] {
             const QString ajena = raiz.filePath(QStringLiteral("ajena"));
             EXPECT_TRUE(QDir().mkdir(ajena));
             EXPECT_EQ(::chown(QFile::encodeName(ajena).constData(), 65534, 65534), 0);
             EXPECT_EQ(::chmod(QFile::encodeName(ajena).constData(), 0700), 0);
             return ajena;
         },
         true},
    };
    const QByteArray antes = qgetenv("XDG_RUNTIME_DIR");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        if (c.soloSuperusuario && !superusuario) continue;
        const QString ofrecida = c.preparar();
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(ofrecida));
        EXPECT_FALSE(InstanciaUnica::direccionAviso(carpeta.ruta()).startsWith(ofrecida));
        {
            frmPrincipalSolicitud f;
            f.Form_Load();
            EXPECT_TRUE(gBaseDatos);
            EXPECT_TRUE(QDir(ofrecida).isEmpty());
            EXPECT_TRUE(QDir(propia).isEmpty());
        }
        CerrarBaseDatos();
    }
    // The user's own private runtime folder is used.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(propia));
    EXPECT_TRUE(
        InstanciaUnica::direccionAviso(carpeta.ruta()).startsWith(propia + QLatin1Char('/')));
    if (antes.isEmpty())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", antes);
}

// The lock file cannot be had: the message names the real cause in the user's words, whoever
// runs the program. The superuser writes in any folder: it starts as another user.
TEST_F(Arranque, ALockFileThatCannotBeHadIsExplainedByItsRealCause) {
    const QString bloqueo = InstanciaUnica::rutaBloqueo(carpeta.ruta());
    const QByteArray rutaCarpeta = QFile::encodeName(carpeta.ruta());
    const bool superusuario = ::geteuid() == 0;
    struct Caso {
        const char* nombre;
        std::function<void()> preparar;
        const char* causa;
        bool soloSuperusuario = false;  // a file of another user
    };
    const std::vector<Caso> casos = {
        {"a read-only folder without the lock file",
         [&] { ASSERT_EQ(::chmod(rutaCarpeta.constData(), 0555), 0); }, "permiso denegado"},
        {"another user's lock file, private to him",
         [&] {
             ASSERT_EQ(::chmod(rutaCarpeta.constData(), 0755), 0);
             const int fd = ::open(QFile::encodeName(bloqueo).constData(), O_RDWR | O_CREAT, 0600);
             ASSERT_GE(fd, 0);
             ::fchmod(fd, 0600);
             ::close(fd);
         },
         "permiso denegado", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        if (c.soloSuperusuario && !superusuario) continue;
        ASSERT_NO_FATAL_FAILURE(c.preparar());
        const QString mensaje =
            QStringLiteral(
                "No se puede comprobar si el programa ya está abierto en esta carpeta (") +
            bloqueo + QStringLiteral(": ") + QString::fromUtf8(c.causa) + QStringLiteral(").");
        guion->esperaMensaje(mensaje);
        if (superusuario) ASSERT_EQ(::seteuid(65534), 0);
        const bool migrada = arrancarHastaElFin();
        if (superusuario) ASSERT_EQ(::seteuid(0), 0);
        EXPECT_FALSE(migrada);
        EXPECT_EQ(guion->llamadas().back().texto, mensaje);
        EXPECT_FALSE(gBaseDatos);
        ::chmod(rutaCarpeta.constData(), 0700);
        QFile::remove(bloqueo);
    }
}

// Whoever makes the lock file, with whatever umask, every user of the folder can open it; one
// that an earlier start left private is opened up by its owner's next start.
TEST_F(Arranque, TheLockFileIsReadableByEveryUserWhateverTheUmask) {
    const QString bloqueo = InstanciaUnica::rutaBloqueo(carpeta.ruta());
    for (const bool previo : {false, true}) {
        SCOPED_TRACE(previo ? "left private by an earlier start" : "made now");
        if (previo) {
            ASSERT_TRUE(test::escribirFichero(bloqueo, {}));
            ASSERT_TRUE(QFile::setPermissions(bloqueo, QFile::ReadOwner | QFile::WriteOwner));
        }
        const mode_t antes = ::umask(077);
        {
            InstanciaUnica sola;
            EXPECT_EQ(sola.ocupar(), InstanciaUnica::Estado::Primera);
        }
        ::umask(antes);
        const QFile::Permissions permisos = QFile::permissions(bloqueo);
        EXPECT_TRUE(permisos & QFile::ReadGroup);
        EXPECT_TRUE(permisos & QFile::ReadOther);
        QFile::remove(bloqueo);
    }
}

// From the start-up on the process holds the key: a crash must write no core file of it, even
// for a user who lets programs write them.
TEST_F(Arranque, AStartedProgramWritesNoCoreDump) {
    rlimit limite{};
    ASSERT_EQ(::getrlimit(RLIMIT_CORE, &limite), 0);
    limite.rlim_cur = limite.rlim_max;
    ::setrlimit(RLIMIT_CORE, &limite);
    frmPrincipalSolicitud f;
    f.Form_Load();
    ASSERT_TRUE(gBaseDatos);
    ASSERT_EQ(::getrlimit(RLIMIT_CORE, &limite), 0);
    EXPECT_EQ(limite.rlim_cur, rlim_t(0));
    EXPECT_EQ(limite.rlim_max, rlim_t(0));
    EXPECT_EQ(::prctl(PR_GET_DUMPABLE), 0);
}

TEST_F(Arranque, AVersionMismatchIsCriticalAndEndsTheProgram) {
    ejecutar(QStringLiteral("UPDATE VERSIONES SET VERSION_EXE = '3.9.9'"));
    guion->esperaMensaje(
        QStringLiteral("Error Crítico: incompatibilidad de versiones (3.9.9/4.0.0)"));
    frmPrincipalSolicitud f;
    EXPECT_THROW(f.Form_Load(), test::ProgramaTerminado);
    EXPECT_FALSE(gBaseDatos);
    EXPECT_EQ(guion->llamadas().back().extra, QStringLiteral("M"));
    EXPECT_EQ(consultar(QStringLiteral("SELECT VERSION_EXE FROM VERSIONES")).toString(),
              QStringLiteral("3.9.9"));
}

TEST_F(Arranque, AnEmptyVersionTableSkipsTheCheckAtEveryStart) {
    ejecutar(QStringLiteral("DELETE FROM VERSIONES"));
    for (int inicio = 0; inicio < 2; ++inicio) {
        frmPrincipalSolicitud f;
        f.Form_Load();
        EXPECT_TRUE(gBaseDatos);
        EXPECT_EQ(f.cboTipoSolicitud->count(), 3);
        CerrarBaseDatos();
        EXPECT_EQ(consultar(QStringLiteral("SELECT count(*) FROM VERSIONES")).toInt(), 0);
    }
}

TEST_F(Arranque, TheTypeListShowsTheHighestCodeFirstAndAceptarHandsOverTheChosenName) {
    frmPrincipalSolicitud f;
    f.Form_Load();
    f.show();
    ASSERT_EQ(f.cboTipoSolicitud->count(), 3);
    EXPECT_EQ(f.cboTipoSolicitud->itemText(0),
              QStringLiteral("Solicitud de Reconocimiento de Uniones de APIs"));
    EXPECT_EQ(f.cboTipoSolicitud->itemText(1),
              QStringLiteral("Solicitud de Reconocimiento de API"));
    EXPECT_EQ(f.cboTipoSolicitud->itemText(2),
              QStringLiteral("Solicitud de Inscripción de Operador"));
    EXPECT_EQ(f.cboTipoSolicitud->currentIndex(), 0);

    // Each entry goes to the editor of its own code, with its name and the start-up form.
    QString actividad, nombre;
    int tipoApi = 0;
    QWidget* inicio = nullptr;
    f.ponAbridorEditorOperador([&](const QString& a, const QString& n, QWidget& w) {
        actividad = a;
        nombre = n;
        inicio = &w;
        EXPECT_FALSE(w.isVisible());  // hidden before the editor shows
    });
    f.ponAbridorEditorApi([&](int tipo, const QString& n, QWidget& w) {
        tipoApi = tipo;
        nombre = n;
        inicio = &w;
        EXPECT_FALSE(w.isVisible());
    });
    ASSERT_EQ(gTipoSolicitud, 0);
    const std::tuple<int, int, const char*> casos[] = {{0, 3, ""}, {1, 2, ""}, {2, 1, "M"}};
    for (const auto& [indice, tipo, esperada] : casos) {
        actividad.clear();
        tipoApi = 0;
        inicio = nullptr;
        f.show();
        f.cboTipoSolicitud->setCurrentIndex(indice);
        QTest::mouseClick(f.cmdOK, Qt::LeftButton);
        EXPECT_EQ(gTipoSolicitud, tipo);
        EXPECT_EQ(tipoApi, tipo == 1 ? 0 : tipo);
        EXPECT_EQ(actividad, QString::fromLatin1(esperada));
        EXPECT_EQ(nombre, f.cboTipoSolicitud->itemText(indice));
        EXPECT_EQ(inicio, &f);
    }
}

TEST_F(Arranque, AnEmptyTypeTableIsReportedAndTheFormOpensEmpty) {
    ejecutar(QStringLiteral("DELETE FROM TIPOS_SOLICITUDES"));
    guion->esperaError(QStringLiteral("frmPrincipalSolicitud Form_Load 3021"));
    frmPrincipalSolicitud f;
    f.Form_Load();
    EXPECT_TRUE(gBaseDatos);
    EXPECT_EQ(f.cboTipoSolicitud->count(), 0);
}

TEST_F(Arranque, AStartStoresTheProgramVersionAndAddsRecintoOnlyWhereMissing) {
    ejecutar(
        QStringLiteral("DROP TABLE SOL_PARCELAS_API; DROP TABLE SOL_EXPLOTACIONES_AGRARIAS;"
                       "CREATE TABLE SOL_PARCELAS_API (Id INTEGER PRIMARY KEY, CI_SOLICITUD "
                       "INTEGER);"
                       "CREATE TABLE SOL_EXPLOTACIONES_AGRARIAS (Id INTEGER PRIMARY KEY, "
                       "CI_SOLICITUD INTEGER);"
                       "INSERT INTO VERSIONES VALUES ('3.0.0')"));
    // Twice: the second start finds the columns and says nothing.
    for (int inicio = 0; inicio < 2; ++inicio) {
        frmPrincipalSolicitud f;
        f.Form_Load();
        CerrarBaseDatos();
        EXPECT_EQ(recintos(QStringLiteral("SOL_PARCELAS_API")), 1);
        EXPECT_EQ(recintos(QStringLiteral("SOL_EXPLOTACIONES_AGRARIAS")), 1);
        // The first row is checked; every row takes the version.
        EXPECT_EQ(consultar(QStringLiteral("SELECT count(*) FROM VERSIONES WHERE VERSION_EXE = "
                                           "'4.0.0'"))
                      .toInt(),
                  2);
    }
    auto c = carpeta.abrir();
    c->execute(
        QStringLiteral("INSERT INTO SOL_PARCELAS_API (CI_SOLICITUD, RECINTO) VALUES (1, '')"));
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT RECINTO FROM SOL_PARCELAS_API")).toString(),
              QString());
}

TEST_F(Arranque, TheLockFileAndCompactionLeftoversGoWhateverTheMigrationDecides) {
    const QStringList motor = {QStringLiteral("pi.mdb-journal"), QStringLiteral("pi.mdb-wal"),
                               QStringLiteral("pi.mdb-shm")};
    for (const QString& f : motor) crear(f);
    crear(QStringLiteral("Pi.ldb"));
    // So do the work files of a compaction killed in an earlier run.
    const QString resto = QStringLiteral("PI_COMPACTA_00000000000000000000000000000abc.tmp");
    crear(resto);
    crear(resto + QStringLiteral("-journal"));
    {
        frmPrincipalSolicitud f;
        f.ponPasoMigracion([] { return false; });
        EXPECT_THROW(f.Form_Load(), test::ProgramaTerminado);
    }
    EXPECT_FALSE(QFile::exists(carpeta.fichero(QStringLiteral("Pi.ldb"))));
    EXPECT_FALSE(QFile::exists(carpeta.fichero(resto)));
    EXPECT_FALSE(QFile::exists(carpeta.fichero(resto + QStringLiteral("-journal"))));
    for (const QString& f : motor)
        EXPECT_TRUE(QFile::exists(carpeta.fichero(f))) << f.toStdString();
    EXPECT_FALSE(gBaseDatos);
    for (const QString& f : motor) QFile::remove(carpeta.fichero(f));

    // A failure the migration does not handle is reported; the database stays closed and
    // the form opens all the same.
    guion->esperaError(QStringLiteral("frmPrincipalSolicitud Form_Load 3051"));
    frmPrincipalSolicitud f;
    f.ponPasoMigracion([]() -> bool { throw db::Error(3051, QStringLiteral("No se pudo abrir")); });
    f.Form_Load();
    EXPECT_FALSE(gBaseDatos);
    EXPECT_EQ(f.cboTipoSolicitud->count(), 0);
}

TEST_F(Arranque, ExitAsksOnceThenCompactsAndClosesUnlessTheAnswerIsNo) {
    for (const QString& respuesta : {QString(), QStringLiteral("S")}) {
        SCOPED_TRACE(respuesta.toStdString());
        ejecutar(
            QStringLiteral("CREATE TABLE BASURA (X BLOB);"
                           "INSERT INTO BASURA VALUES (zeroblob(400000));"
                           "DROP TABLE BASURA"));
        frmPrincipalSolicitud f;
        f.Form_Load();
        f.show();
        const auto libres = [] {
            return gBaseDatos->scalar(QStringLiteral("PRAGMA freelist_count")).toInt();
        };
        ASSERT_GT(libres(), 0);
        guion->esperaMensaje(kSalir, QStringLiteral("N"));
        QTest::mouseClick(f.cmdSalir, Qt::LeftButton);
        EXPECT_TRUE(f.isVisible());
        ASSERT_TRUE(gBaseDatos);
        EXPECT_GT(libres(), 0);  // not compacted

        guion->esperaMensaje(kSalir, respuesta);
        EXPECT_TRUE(f.close());
        EXPECT_FALSE(f.isVisible());
        EXPECT_FALSE(gBaseDatos);
        EXPECT_FALSE(gAccesoDatos);
        EXPECT_EQ(consultar(QStringLiteral("PRAGMA freelist_count")).toInt(), 0);
    }
}

TEST_F(Arranque, TheTutorialButtonOpensTheTutorial) {
    crear(QStringLiteral("Tutorial.htm"));
    guion->esperaDocumento(QStringLiteral("Tutorial.htm"));
    frmPrincipalSolicitud f;
    f.cmdTutorial->click();
}

// The key lives in pi.ini beside the program: without it the database cannot be opened, and
// the user is told that, not that the database is damaged. A key the database refuses has a
// report of its own. Either way the database is left as it was and the program ends.
TEST_F(Arranque, AMissingOrUnreadableKeyFileIsNamedAndAWrongKeyIsReportedApart) {
    const QString ini = carpeta.fichero(QStringLiteral("pi.ini"));
    const QString tal = QStringLiteral(
        " La clave de la base de datos está en pi.ini, junto al programa, y sin ella no se "
        "puede abrir la base de datos.");
    struct Caso {
        const char* nombre;
        std::function<void()> preparar;
        QString mensaje;  // "" when an error report is expected instead
    };
    const std::vector<Caso> casos = {
        {"missing", [&] { QFile::remove(ini); },
         QStringLiteral("Falta el fichero de la clave de la base de datos: «%1».").arg(ini) + tal},
        {"no key", [&] { test::escribirFichero(ini, "[BaseDatos]\r\nOtra=1\r\n"); },
         QStringLiteral("El fichero «%1» no tiene la clave de la base de datos.").arg(ini) + tal},
        {"empty key", [&] { test::escribirFichero(ini, "[BaseDatos]\nClave=\n"); },
         QStringLiteral("El fichero «%1» no tiene la clave de la base de datos.").arg(ini) + tal},
        {"a folder",
         [&] {
             QFile::remove(ini);
             QDir().mkdir(ini);
         },
         QStringLiteral("No se puede leer el fichero de la clave de la base de datos, «%1»: es "
                        "una carpeta.")
                 .arg(ini) +
             tal},
        {"wrong key",
         [&] {
             EXPECT_EQ(escribirClaveBaseDatos(carpeta.ruta(), QStringLiteral("otra")), QString());
         },
         {}},
    };
    const QByteArray base = test::leerFichero(carpeta.rutaBaseDatos());
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QDir().rmdir(ini);
        EXPECT_EQ(escribirClaveBaseDatos(carpeta.ruta(), test::CarpetaTemporal::clave()),
                  QString());
        c.preparar();
        if (c.mensaje.isEmpty())
            guion->esperaError(QStringLiteral("Funciones AbreBD 3343"));
        else
            guion->esperaMensaje(c.mensaje);
        const bool migrada = arrancarHastaElFin();
        EXPECT_FALSE(gBaseDatos);
        const test::Llamada& dicho = guion->llamadas().back();
        if (c.mensaje.isEmpty()) {
            // The key was read: the migration ran, and the report names both files.
            EXPECT_TRUE(migrada);
            EXPECT_TRUE(dicho.texto.contains(
                QStringLiteral("La clave de la base de datos guardada en «%1» no abre «%2»")
                    .arg(ini, carpeta.rutaBaseDatos())))
                << dicho.texto.toStdString();
        } else {
            EXPECT_FALSE(migrada) << "no migration without the key";
            EXPECT_EQ(dicho.texto, c.mensaje);
            EXPECT_EQ(dicho.extra, QStringLiteral("M"));
        }
        EXPECT_EQ(test::leerFichero(carpeta.rutaBaseDatos()), base);
    }
    // A pi.ini its user may not read, where permissions hold (not for the superuser).
    QDir().rmdir(ini);
    EXPECT_EQ(escribirClaveBaseDatos(carpeta.ruta(), test::CarpetaTemporal::clave()), QString());
    QFile::setPermissions(ini, QFileDevice::WriteOwner);
    QFile prueba(ini);
    if (!prueba.open(QIODevice::ReadOnly)) {
        guion->esperaMensaje(QStringLiteral("«%1»: no hay permiso para leerlo.").arg(ini) + tal);
        frmPrincipalSolicitud f;
        EXPECT_THROW(f.Form_Load(), test::ProgramaTerminado);
    }
    prueba.close();
    QFile::setPermissions(ini, QFile::ReadOwner | QFile::WriteOwner);

    // With the key back, the same folder starts.
    EXPECT_EQ(escribirClaveBaseDatos(carpeta.ruta(), test::CarpetaTemporal::clave()), QString());
    frmPrincipalSolicitud f;
    f.Form_Load();
    EXPECT_TRUE(gBaseDatos);
}
