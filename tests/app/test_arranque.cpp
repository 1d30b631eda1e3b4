#include "app/Arranque.h"
#include "app/BaseDatos.h"
#include "app/Globales.h"
#include "app/ui/frmPrincipalSolicitud.h"
#include "platform/core/Contexto.h"
#include "platform/db/Error.h"
#include "platform/shell/InstanciaUnica.h"
#include "support/FinPrograma.h"
#include "support/Guardia.h"
#include "support/Sello.h"
#include "support/ProgramaReal.h"
#include "support/Soporte.h"
#include "platform/text/Ansi.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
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
#include <csignal>
#include <fcntl.h>
#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace pi;
using test::BloqueoEnHijo;
using test::FlockAjeno;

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
    bool arrancarHastaElFin() { return test::arrancarHastaElFin(guion); }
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

// Whether a label shows its whole text.
bool textoEntero(const QLabel& l) {
    const QRect cabe = l.fontMetrics().boundingRect(
        QRect(0, 0, l.width(), 100000), l.wordWrap() ? Qt::TextWordWrap : Qt::TextSingleLine,
        l.text());
    return cabe.width() <= l.width() && cabe.height() <= l.height();
}

using test::modo;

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
    const QByteArray rutaCarpeta = QFile::encodeName(carpeta.ruta());
    QTemporaryDir raiz;
    const QString sinCasa = raiz.filePath(QStringLiteral("no-existe"));
    const bool superusuario = ::geteuid() == 0;
    const bool conRuntime = QFileInfo(QStringLiteral("/run/user/%1").arg(::geteuid())).isDir();
    // A running copy, as far as a start can see: a process holding the lock file.
    const auto copia = [&](BloqueoEnHijo::Forma forma = {}) {
        return std::make_shared<BloqueoEnHijo>(bloqueo, forma);
    };
    struct Caso {
        const char* nombre;
        std::function<std::shared_ptr<void>()> preparar;  // what holds it until the case ends
        QString mensaje;
        bool omitir = false;
    };
    const std::vector<Caso> casos = {
        {"a copy that does not answer", [&] { return copia(); },
         QStringLiteral("El programa ya está abierto en esta carpeta y no responde. Ciérrelo "
                        "antes de volver a abrirlo.")},
        // A process of another account that may write the folder, holding it.
        {"another user's copy",
         [&] {
             EXPECT_EQ(::chmod(rutaCarpeta.constData(), 0777), 0);
             return copia({.cuenta = test::comoOtraCuenta, .modo = 0666});
         },
         QStringLiteral("El programa ya está abierto en esta carpeta por otro usuario. Podrá "
                        "abrirlo cuando ese usuario lo cierre."),
         !superusuario},
        {"a copy of this user, with no private folder to meet it in",
         [&] {
             InstanciaUnica::fijarCarpetaUsuario(sinCasa);
             return copia();
         },
         QStringLiteral("El programa ya está abierto en esta carpeta, pero no se le puede pedir "
                        "que pase al frente: no hay una carpeta privada de este usuario donde "
                        "encontrarse (") +
             sinCasa +
             QStringLiteral(": no existe; /run/user/%1: no existe). Búsquelo entre las "
                            "ventanas abiertas.")
                 .arg(::geteuid()),
         conRuntime},
        {"a lock file that cannot be opened",
         [&] {
             QDir().mkdir(bloqueo);
             return std::shared_ptr<void>();
         },
         QStringLiteral("No se puede comprobar si el programa ya está abierto en esta carpeta (") +
             bloqueo + QStringLiteral(": es una carpeta).")},
    };
    const QByteArray base = test::leerFichero(carpeta.rutaBaseDatos());
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        if (c.omitir) continue;
        std::shared_ptr<void> titular = c.preparar();
        guion->esperaMensaje(c.mensaje);
        EXPECT_FALSE(arrancarHastaElFin());
        EXPECT_EQ(guion->llamadas().back().extra, QStringLiteral("M"));
        EXPECT_EQ(guion->llamadas().back().texto, c.mensaje);
        EXPECT_FALSE(gBaseDatos);
        EXPECT_EQ(test::leerFichero(carpeta.rutaBaseDatos()), base);
        titular.reset();
        InstanciaUnica::fijarCarpetaUsuario(QString());
        ::chmod(rutaCarpeta.constData(), 0700);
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
    bool entera = false;
    QTimer::singleShot(700, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                for (const QLabel* l : w->findChildren<QLabel*>()) {
                    vistos << l->text();
                    if (l->text() == espera)
                        entera = textoEntero(*l) && w->rect().contains(l->geometry());
                }
        test::escribirFichero(control.filePath(QStringLiteral("sigue")), {});
    });
    frmPrincipalSolicitud f;
    f.Form_Load();
    EXPECT_TRUE(vistos.contains(espera)) << vistos.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(entera) << "the waiting text is cut";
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

// Two starts of one user meet whatever their environment says: the meeting point comes from
// the user's home in the system's records and the installation, never from a variable.
TEST_F(Arranque, TheMeetingPointDependsOnlyOnTheUserAndTheInstallation) {
    const QString casa = QFile::decodeName(::getpwuid(::geteuid())->pw_dir);
    const QString aviso = InstanciaUnica::direccionAviso(carpeta.ruta());
    EXPECT_TRUE(aviso.startsWith(casa + QStringLiteral("/.pi-enmarcha/"))) << aviso.toStdString();
    QTemporaryDir raiz;
    const QString propia = raiz.filePath(QStringLiteral("propia"));
    ASSERT_TRUE(QDir().mkdir(propia));
    ASSERT_EQ(::chmod(QFile::encodeName(propia).constData(), 0700), 0);
    const QString abierta = raiz.filePath(QStringLiteral("abierta"));
    ASSERT_TRUE(QDir().mkdir(abierta));
    ASSERT_EQ(::chmod(QFile::encodeName(abierta).constData(), 01777), 0);
    const char* const variables[] = {"XDG_RUNTIME_DIR", "TMPDIR", "HOME"};
    QList<QByteArray> antes;
    for (const char* v : variables) antes << qgetenv(v);
    const std::vector<std::pair<const char*, QString>> entornos = {
        {"the user's own private folder", propia},
        {"a folder open to everyone", abierta},
        {"a relative path", QStringLiteral("relativa")},
        {"nothing", QString()},
    };
    for (const auto& [nombre, valor] : entornos) {
        SCOPED_TRACE(nombre);
        for (const char* v : variables) {
            if (valor.isEmpty())
                qunsetenv(v);
            else
                qputenv(v, QFile::encodeName(valor));
        }
        EXPECT_EQ(InstanciaUnica::direccionAviso(carpeta.ruta()), aviso);
    }
    for (int i = 0; i < 3; ++i) {
        if (antes.at(i).isNull())
            qunsetenv(variables[i]);
        else
            qputenv(variables[i], antes.at(i));
    }
    EXPECT_TRUE(QDir(propia).isEmpty());
    EXPECT_TRUE(QDir(abierta).isEmpty());
}

// A home whose path leaves no room for a socket's name in a socket address: the running copy
// listens there all the same and a second start hands over to it.
TEST_F(Arranque, AUserFolderWithALongPathStillMeetsTheRunningCopy) {
    QTemporaryDir raiz;
    QString casa = raiz.path();
    while (QFile::encodeName(casa).size() < 200)
        casa += QStringLiteral("/Carpeta personal con un nombre largo");
    ASSERT_TRUE(QDir().mkpath(casa));
    ASSERT_EQ(::chmod(QFile::encodeName(casa).constData(), 0700), 0);
    InstanciaUnica::fijarCarpetaUsuario(casa);
    {
        frmPrincipalSolicitud primera;
        primera.Form_Load();
        ASSERT_TRUE(gBaseDatos);
        const QString aviso = InstanciaUnica::direccionAviso(carpeta.ruta());
        EXPECT_TRUE(aviso.startsWith(casa));
        EXPECT_TRUE(QFileInfo(aviso).exists()) << aviso.toStdString();
        EXPECT_FALSE(arrancarHastaElFin());
        EXPECT_TRUE(guion->llamadas().empty());
        EXPECT_TRUE(gBaseDatos);
        CerrarBaseDatos();
    }
    InstanciaUnica::fijarCarpetaUsuario(QString());
}

// The lock file cannot be had: the message names the real cause in the user's words, whoever
// runs the program, and nothing is opened through what stands in its place. The superuser
// writes in any folder: it starts as another user where the folder must keep it out.
TEST_F(Arranque, ALockFileThatCannotBeHadIsExplainedByItsRealCause) {
    const QString bloqueo = InstanciaUnica::rutaBloqueo(carpeta.ruta());
    const QByteArray rutaCarpeta = QFile::encodeName(carpeta.ruta());
    const QString ini = carpeta.fichero(QStringLiteral("pi.ini"));
    QTemporaryDir fuera;
    const QString ajeno = fuera.filePath(QStringLiteral("privado"));
    ASSERT_TRUE(test::escribirFichero(ajeno, "secreto"));
    ASSERT_EQ(::chmod(QFile::encodeName(ajeno).constData(), 0600), 0);
    const QString inexistente = fuera.filePath(QStringLiteral("no-existe"));
    const bool superusuario = ::geteuid() == 0;
    const auto enlazar = [&](const QString& destino) {
        ASSERT_EQ(::symlink(QFile::encodeName(destino).constData(),
                            QFile::encodeName(bloqueo).constData()),
                  0);
    };
    struct Caso {
        const char* nombre;
        std::function<void()> preparar;
        const char* causa;
        bool comoOtro = false;  // started by another user: only the superuser can
    };
    const std::vector<Caso> casos = {
        {"a read-only folder without the lock file",
         [&] { ASSERT_EQ(::chmod(rutaCarpeta.constData(), 0555), 0); }, "permiso denegado",
         superusuario},
        {"another user's lock file, private to him",
         [&] {
             ASSERT_EQ(::chmod(rutaCarpeta.constData(), 0755), 0);
             const int fd = ::open(QFile::encodeName(bloqueo).constData(), O_RDWR | O_CREAT, 0600);
             ASSERT_GE(fd, 0);
             ::fchmod(fd, 0600);
             ::close(fd);
         },
         "permiso denegado", superusuario},
        {"a link to the key file", [&] { enlazar(ini); }, "es un enlace, no un fichero"},
        {"a link to a private file elsewhere", [&] { enlazar(ajeno); },
         "es un enlace, no un fichero"},
        {"a link to nothing", [&] { enlazar(inexistente); }, "es un enlace, no un fichero"},
        {"a pipe", [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(bloqueo).constData(), 0666), 0); },
         "no es un fichero"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const mode_t modoIni = modo(ini), modoAjeno = modo(ajeno);
        ASSERT_NO_FATAL_FAILURE(c.preparar());
        const QString mensaje =
            QStringLiteral(
                "No se puede comprobar si el programa ya está abierto en esta carpeta (") +
            bloqueo + QStringLiteral(": ") + QString::fromUtf8(c.causa) + QStringLiteral(").");
        guion->esperaMensaje(mensaje);
        if (c.comoOtro) {
            ASSERT_EQ(::seteuid(65534), 0);
        }
        const bool migrada = arrancarHastaElFin();
        if (c.comoOtro) {
            ASSERT_EQ(::seteuid(0), 0);
        }
        EXPECT_FALSE(migrada);
        EXPECT_EQ(guion->llamadas().back().texto, mensaje);
        EXPECT_FALSE(gBaseDatos);
        EXPECT_EQ(modo(ini), modoIni);
        EXPECT_EQ(modo(ajeno), modoAjeno);
        EXPECT_EQ(test::leerFichero(ajeno), "secreto");
        EXPECT_FALSE(QFileInfo::exists(inexistente));
        ::chmod(rutaCarpeta.constData(), 0700);
        QFile::remove(bloqueo);
    }
}

// The lock file this copy makes may be opened by whoever may write the folder and by nobody
// else, whatever the umask: an account that only reads the folder cannot lock it, nor can
// another one in a sticky folder. One already there keeps its mode.
TEST_F(Arranque, TheLockFileOpensOnlyToWhoeverMayWriteTheFolderWhateverTheUmask) {
    const QString bloqueo = InstanciaUnica::rutaBloqueo(carpeta.ruta());
    const QByteArray rutaCarpeta = QFile::encodeName(carpeta.ruta());
    const std::pair<mode_t, mode_t> casos[] = {
        {0700, 0600}, {0755, 0600}, {0750, 0600},  {0770, 0660},
        {0775, 0660}, {0777, 0666}, {01777, 0600},
    };
    for (const mode_t mascara : {mode_t(077), mode_t(0)}) {
        for (const auto& [deCarpeta, deFichero] : casos) {
            SCOPED_TRACE(QStringLiteral("folder %1, umask %2")
                             .arg(deCarpeta, 0, 8)
                             .arg(mascara, 0, 8)
                             .toStdString());
            ASSERT_EQ(::chmod(rutaCarpeta.constData(), deCarpeta), 0);
            const mode_t antes = ::umask(mascara);
            {
                InstanciaUnica sola;
                EXPECT_EQ(sola.ocupar(), InstanciaUnica::Estado::Primera);
            }
            ::umask(antes);
            EXPECT_EQ(modo(bloqueo), deFichero);
            QFile::remove(bloqueo);
        }
    }
    ASSERT_EQ(::chmod(rutaCarpeta.constData(), 0777), 0);
    ASSERT_TRUE(test::escribirFichero(bloqueo, {}));
    ASSERT_EQ(::chmod(QFile::encodeName(bloqueo).constData(), 0640), 0);
    {
        InstanciaUnica sola;
        EXPECT_EQ(sola.ocupar(), InstanciaUnica::Estado::Primera);
    }
    EXPECT_EQ(modo(bloqueo), mode_t(0640));
    // Another user's, private to him as an earlier version could leave it, in a folder both may
    // write: with nobody holding it, a new one takes its place.
    if (::geteuid() == 0) {
        ASSERT_EQ(::chmod(QFile::encodeName(bloqueo).constData(), 0600), 0);
        ASSERT_EQ(::seteuid(65534), 0);
        InstanciaUnica otro;
        const InstanciaUnica::Estado estado = otro.ocupar();
        ASSERT_EQ(::seteuid(0), 0);
        EXPECT_EQ(estado, InstanciaUnica::Estado::Primera) << otro.motivo().toStdString();
        EXPECT_EQ(QFileInfo(bloqueo).ownerId(), 65534u);
        EXPECT_EQ(modo(bloqueo), mode_t(0666));
    }
    ::chmod(rutaCarpeta.constData(), 0700);
}

// Another account that may read the user's folder but not write it takes what locks it can,
// as the last version's lock file (readable by all) let it: the user's start opens all the
// same, and the user's next start still hands over to it.
TEST_F(Arranque, AnAccountThatCannotWriteTheFolderNeitherHoldsItNorMisleadsAStart) {
    if (::geteuid() != 0) GTEST_SKIP() << "another account needs the superuser";
    const QString bloqueo = InstanciaUnica::rutaBloqueo(carpeta.ruta());
    ASSERT_EQ(::chmod(QFile::encodeName(carpeta.ruta()).constData(), 0755), 0);
    const auto lectura = [&]() -> std::shared_ptr<void> {
        return std::make_shared<BloqueoEnHijo>(bloqueo,
                                               BloqueoEnHijo::Forma{.cuenta = test::comoOtraCuenta,
                                                                    .orden = F_OFD_SETLK,
                                                                    .tipo = F_RDLCK,
                                                                    .enMarcha = false});
    };
    const std::vector<std::pair<const char*, std::function<std::shared_ptr<void>()>>> casos = {
        {"flock -s on the lock file",
         [&] { return std::make_shared<FlockAjeno>(bloqueo, QStringLiteral("-s")); }},
        {"flock -s on the folder",
         [&] { return std::make_shared<FlockAjeno>(carpeta.ruta(), QStringLiteral("-s")); }},
        {"flock -x on the folder",
         [&] { return std::make_shared<FlockAjeno>(carpeta.ruta(), QStringLiteral("-x")); }},
        {"a record read lock on the lock file", [&] { return lectura(); }},
        {"a read lock on the lock file and flock -x on the folder",
         [&] {
             return std::make_shared<std::pair<std::shared_ptr<void>, FlockAjeno>>(
                 std::piecewise_construct, std::forward_as_tuple(lectura()),
                 std::forward_as_tuple(carpeta.ruta(), QStringLiteral("-x")));
         }},
    };
    for (const auto& [nombre, tomar] : casos) {
        SCOPED_TRACE(nombre);
        ASSERT_TRUE(test::escribirFichero(bloqueo, {}));
        ASSERT_EQ(::chmod(QFile::encodeName(bloqueo).constData(), 0644), 0);
        const std::shared_ptr<void> tomado = tomar();
        {
            frmPrincipalSolicitud f;
            f.Form_Load();
            EXPECT_TRUE(gBaseDatos) << "the user's start did not open";
            EXPECT_TRUE(guion->llamadas().empty());
            EXPECT_FALSE(arrancarHastaElFin()) << "the next start went on beside the first";
            EXPECT_TRUE(guion->llamadas().empty());
            CerrarBaseDatos();
        }
        QFile::remove(bloqueo);
    }
    ::chmod(QFile::encodeName(carpeta.ruta()).constData(), 0700);
}

// Something else takes the lock file's place under a running copy. Anything but a file (a link)
// keeps every start out as well: the copy leaves it alone and says so in the error log only.
// Another running copy's lock file lets that copy run beside it: the user is told too, and
// once that copy has gone the running one takes the name back.
TEST_F(Arranque, ARunningCopyThatCannotKeepItsLockFileSaysSo) {
    const QString bloqueo = InstanciaUnica::rutaBloqueo(carpeta.ruta());
    const QString ini = carpeta.fichero(QStringLiteral("pi.ini"));
    const QString log = carpeta.fichero(QStringLiteral("Errores.log"));
    struct Caso {
        const char* nombre;
        std::function<std::shared_ptr<void>()> poner;
        const char* motivo;
        bool alUsuario;
    };
    const Caso casos[] = {
        {"a link",
         [&] {
             EXPECT_TRUE(QFile::remove(bloqueo));
             EXPECT_TRUE(QFile::link(ini, bloqueo));
             return std::shared_ptr<void>();
         },
         "pi.enmarcha: es un enlace, no un fichero", false},
        {"another running copy's lock file",
         [&] {
             BloqueoEnHijo::Forma forma;
             forma.reemplazar = true;
             return std::make_shared<BloqueoEnHijo>(bloqueo, forma);
         },
         "pi.enmarcha: otro proceso lo tiene tomado", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString aviso = QString::fromUtf8(c.motivo);
        if (c.alUsuario) guion->esperaMensaje(aviso);
        const mode_t modoIni = modo(ini);
        {
            frmPrincipalSolicitud f;
            f.Form_Load();
            ASSERT_TRUE(gBaseDatos);
            std::shared_ptr<void> puesto = c.poner();
            QTest::qWait(1500);
            puesto.reset();
            if (c.alUsuario) {
                EXPECT_TRUE(QTest::qWaitFor(
                    [&] { return test::titularVisto(bloqueo) == ::getpid(); }, 5000))
                    << "the running copy did not take the name back";
            }
            CerrarBaseDatos();
        }
        guion->verificar();
        EXPECT_EQ(guion->llamadas().size(), c.alUsuario ? 1u : 0u);
        EXPECT_EQ(modo(ini), modoIni);
        QStringList lineas;
        ASSERT_TRUE(text::leerLineasAnsi(log, &lineas));
        EXPECT_TRUE(lineas.join(QLatin1Char('\n')).contains(aviso))
            << lineas.join(QLatin1Char('\n')).toStdString();
        QFile::remove(log);
        QFile::remove(bloqueo);
    }
}

// Runs in a child process only, as another account that may write the parent's folder: round
// after round it starts beside the parent's running copy, every other round (every round with
// PI_AJENA_BORRAR) deleting the lock file just before.
TEST(OtraCuentaHija, StartsBesideTheRunningCopy) {
    const QString carpeta = QString::fromLocal8Bit(qgetenv("PI_AJENA_CARPETA"));
    if (carpeta.isEmpty()) GTEST_SKIP() << "run by the start-up test as its child";
    const int rondas = qEnvironmentVariableIntValue("PI_AJENA_RONDAS");
    const bool siempre = qEnvironmentVariableIsSet("PI_AJENA_BORRAR");
    fijarCarpetaPrograma(carpeta);
    for (int ronda = 0; ronda < rondas; ++ronda) {
        SCOPED_TRACE(ronda);
        if (siempre || ronda % 2 == 0) QFile::remove(InstanciaUnica::rutaBloqueo(carpeta));
        InstanciaUnica otra;
        EXPECT_EQ(otra.ocupar(), InstanciaUnica::Estado::OtroUsuario);
    }
    fijarCarpetaPrograma(QString());
}

// A folder every account may write: another one deletes the lock file under the user's copy
// and starts its own at once, 50 times; then again where /proc hides the user's processes from
// it. It never goes on beside the user's copy, and it is told at once that another user has
// the program open.
TEST_F(Arranque, ALockFileDeletedUnderARunningCopyNeverLetsAnotherAccountStartBesideIt) {
    if (::geteuid() != 0) GTEST_SKIP() << "another account needs the superuser";
    ASSERT_EQ(::chmod(QFile::encodeName(carpeta.ruta()).constData(), 0777), 0);
    InstanciaUnica copia;
    ASSERT_EQ(copia.ocupar(), InstanciaUnica::Estado::Primera);
    const auto procOculto = [] {
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("proc", "/proc", "proc", 0, "hidepid=2") != 0)
            ::_exit(98);
        test::comoOtraCuenta();
    };
    struct Caso {
        const char* nombre;
        std::function<void()> enElHijo;
        const char* rondas;
        bool siempreBorra;
    };
    const Caso casos[] = {
        {"another account", test::comoOtraCuenta, "50", true},
        {"another account that /proc keeps from seeing the user's processes", procOculto, "4",
         false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QProcess otra;
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(QStringLiteral("PI_AJENA_CARPETA"), carpeta.ruta());
        entorno.insert(QStringLiteral("PI_AJENA_RONDAS"), QString::fromLatin1(c.rondas));
        if (c.siempreBorra) entorno.insert(QStringLiteral("PI_AJENA_BORRAR"), QStringLiteral("1"));
        otra.setProcessEnvironment(entorno);
        otra.setProcessChannelMode(QProcess::MergedChannels);
        otra.setChildProcessModifier(c.enElHijo);
        otra.start(QCoreApplication::applicationFilePath(),
                   {QStringLiteral("--gtest_filter=OtraCuentaHija.*")});
        // The running copy's own checks go on meanwhile.
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return otra.state() == QProcess::NotRunning; }, 120000));
        const std::string salida = otra.readAll().toStdString();
        EXPECT_EQ(otra.exitStatus(), QProcess::NormalExit) << salida;
        EXPECT_EQ(otra.exitCode(), 0) << salida;
        EXPECT_NE(salida.find("[  PASSED  ] 1 test"), std::string::npos) << salida;
    }
    ::chmod(QFile::encodeName(carpeta.ruta()).constData(), 0700);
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
    QTemporaryDir otra;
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
        {"a link to a key file of the user's elsewhere",
         [&] {
             const QString aparte = otra.filePath(QStringLiteral("pi.ini"));
             QFile::remove(aparte);
             ASSERT_TRUE(QFile::copy(ini, aparte));
             QFile::remove(ini);
             ASSERT_TRUE(QFile::link(aparte, ini));
         },
         QStringLiteral("No se puede leer el fichero de la clave de la base de datos, «%1»: es "
                        "un enlace a otro fichero, y la clave no se lee a través de él.")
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
        if (QFileInfo(ini).isSymLink()) QFile::remove(ini);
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

// In a folder its group may write, a co-user puts its own pi.ini (readable by the user, with its
// key) and a database made with that key, or only a database of its own (a copy of the user's,
// which the user's key opens); before the start, or once the start has looked (while the
// migration runs). The start says whose file it is and what to do, and ends: nothing is written
// in them nor with their key. The user's own files open as before.
TEST_F(Arranque, AnotherAccountsKeyFileOrDatabaseIsRefusedWithAMessageAndLeftAsItIs) {
    if (::geteuid() != 0) GTEST_SKIP() << "another account's file needs the superuser to make";
    constexpr uid_t kOtra = 65534;
    const passwd* cuenta = ::getpwuid(kOtra);
    ASSERT_TRUE(cuenta);
    const QString otra = QString::fromLocal8Bit(cuenta->pw_name);
    ASSERT_EQ(::chmod(QFile::encodeName(carpeta.ruta()).constData(), 0775), 0);
    const QString ini = carpeta.fichero(QStringLiteral("pi.ini"));
    const QString mdb = carpeta.rutaBaseDatos();
    const QByteArray claveAjena = "clave-de-la-otra-cuenta";
    const QByteArray iniAjeno = "[BaseDatos]\nClave=" + claveAjena + '\n';
    QTemporaryDir aparte;
    const QString rekeyed = aparte.filePath(QStringLiteral("ajena.mdb"));
    carpeta.abrir()->exportTo(rekeyed, QString::fromUtf8(claveAjena));
    const QByteArray mdbClaveAjena = test::leerFichero(rekeyed);
    const QByteArray mdbPropia = test::leerFichero(mdb);
    const QByteArray iniPropio = test::leerFichero(ini);
    // What the co-user does: a file of its own takes the name.
    const auto ponerAjeno = [&](const QString& ruta, const QByteArray& contenido, mode_t modo) {
        const QString nuevo = ruta + QStringLiteral(".nuevo");
        ASSERT_TRUE(test::escribirFichero(nuevo, contenido));
        ASSERT_EQ(::chown(QFile::encodeName(nuevo).constData(), kOtra, kOtra), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(nuevo).constData(), modo), 0);
        ASSERT_EQ(
            ::rename(QFile::encodeName(nuevo).constData(), QFile::encodeName(ruta).constData()), 0);
    };
    const auto ponerPropios = [&] {
        QFile::remove(mdb);
        ASSERT_TRUE(test::escribirFichero(mdb, mdbPropia));
        ASSERT_TRUE(QFile::setPermissions(mdb, QFile::ReadOwner | QFile::WriteOwner));
        ASSERT_EQ(escribirClaveBaseDatos(carpeta.ruta(), test::CarpetaTemporal::clave()),
                  QString());
    };
    struct Caso {
        const char* nombre;
        bool iniAjeno;               // pi.ini of the co-user, with its key
        const QByteArray* mdbAjena;  // pi.mdb of the co-user, with these bytes
        bool mientrasMigra;          // put once the start has looked
        QString nombrado;            // the file the message names
    };
    const Caso casos[] = {
        {"the co-user's key and database", true, &mdbClaveAjena, false, ini},
        {"the co-user's copy of the database", false, &mdbPropia, false, mdb},
        {"the co-user's key, once the start has looked", true, nullptr, true, ini},
        {"the co-user's copy of the database, once the start has looked", false, &mdbPropia, true,
         mdb},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        ponerPropios();
        const auto poner = [&] {
            if (c.iniAjeno) ponerAjeno(ini, iniAjeno, 0644);
            if (c.mdbAjena) ponerAjeno(mdb, *c.mdbAjena, 0666);
        };
        if (!c.mientrasMigra) poner();
        QStringList entradas;
        test::Sello iniPuesto, mdbPuesta;
        const auto anotar = [&] {
            entradas = QDir(carpeta.ruta()).entryList(QDir::Files | QDir::Hidden | QDir::System);
            iniPuesto = test::sello(ini);
            mdbPuesta = test::sello(mdb);
        };
        guion->esperaMensaje(QStringLiteral("El fichero «%1» es de otra cuenta del equipo, «%2»")
                                 .arg(c.nombrado, otra));
        bool migrada = false;
        {
            frmPrincipalSolicitud f;
            if (!c.mientrasMigra) anotar();
            f.ponPasoMigracion([&] {
                migrada = true;
                if (c.mientrasMigra) {
                    poner();
                    anotar();
                }
                return true;
            });
            EXPECT_THROW(f.Form_Load(), test::ProgramaTerminado);
        }
        guion->verificar();
        const test::Llamada dicho =
            guion->llamadas().empty() ? test::Llamada{} : guion->llamadas().back();
        EXPECT_EQ(dicho.extra, QStringLiteral("M"));
        EXPECT_TRUE(dicho.texto.contains(QStringLiteral("Pida a quien administra el equipo")))
            << dicho.texto.toStdString();
        EXPECT_FALSE(gBaseDatos);
        // Refused before the migration, or by the opening that followed it.
        EXPECT_EQ(migrada, c.mientrasMigra);
        // Neither file written, renamed over, narrowed or given another owner, and nothing made
        // beside them but the single-copy guard's lock file.
        EXPECT_EQ(test::sello(ini), iniPuesto);
        EXPECT_EQ(test::sello(mdb), mdbPuesta);
        QStringList ahora =
            QDir(carpeta.ruta()).entryList(QDir::Files | QDir::Hidden | QDir::System);
        ahora.removeAll(QFileInfo(InstanciaUnica::rutaBloqueo(carpeta.ruta())).fileName());
        entradas.removeAll(QFileInfo(InstanciaUnica::rutaBloqueo(carpeta.ruta())).fileName());
        EXPECT_EQ(ahora, entradas);
        EXPECT_EQ(test::leerFichero(ini), c.iniAjeno ? iniAjeno : iniPropio);
        EXPECT_EQ(test::leerFichero(mdb), c.mdbAjena ? *c.mdbAjena : mdbPropia);
        QFile::remove(InstanciaUnica::rutaBloqueo(carpeta.ruta()));
    }

    // The user's own key and database open.
    ponerPropios();
    frmPrincipalSolicitud f;
    f.Form_Load();
    EXPECT_TRUE(gBaseDatos);
}
