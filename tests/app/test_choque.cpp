// A power cut or a forced close at any step of the migration or the compaction: a child
// process runs the operation on a small real database and is killed at one step; then
// pi.mdb must be sound and whole, and the next normal run must finish and clean up.
#include "app/BaseDatos.h"
#include "app/Globales.h"
#include "app/cMigracion.h"
#include "app/ui/frmPrincipalSolicitud.h"
#include "platform/core/Contexto.h"
#include "platform/core/FinPorSenal.h"
#include "support/ProgramaReal.h"
#include "support/Soporte.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <linux/input.h>
#include <sqlcipher/sqlite3.h>
#include <unistd.h>

using namespace pi;

namespace {

const char* const kVariableCarpeta = "PI_CHOQUE_CARPETA";
const char* const kVariablePunto = "PI_CHOQUE_PUNTO";
// Where the paused child says it waits, and is told to go on.
const char* const kVariableControl = "PI_CHOQUE_CONTROL";
const QString kPregunta = QStringLiteral("¿Desea mantener los datos de la versión anterior?");
constexpr int kSolicitudes = 150;
constexpr int kUhcs = 300;
// Rows enough that the migration takes seconds.
constexpr int kParcelasGrande = 150000;

[[noreturn]] void matar() {
    ::kill(::getpid(), SIGKILL);
    ::_exit(99);
}

// ---------------------------------------------------------------- the child's kill points

// Killed, or sent a SIGTERM (`senal` not null), in the middle of a table's copy: inside the
// work copy's open transaction, when half the UHC rows are written.
void trasFila(void* senal, int, const char* base, const char* tabla, sqlite3_int64) {
    static int filas = 0;
    if (qstrcmp(base, "main") != 0 || qstrcmp(tabla, "SOL_UHCS") != 0 || ++filas != kUhcs / 2)
        return;
    if (!senal) matar();
    ::raise(SIGTERM);
}

// Killed in the middle of the compaction's copy, once the copy is under way.
int progresoCopia(void* conexion) {
    static int llamadas = 0;
    const char* copia = sqlite3_db_filename(static_cast<sqlite3*>(conexion), "compacta");
    if (copia && *copia && ++llamadas == 40) matar();
    return 0;
}

int alAbrir(sqlite3* conexion, const char**, const struct sqlite3_api_routines*) {
    const QByteArray punto = qgetenv(kVariablePunto);
    static int senal = SIGTERM;
    if (punto == "mitad_tablas") sqlite3_update_hook(conexion, trasFila, nullptr);
    if (punto == "sigterm_mitad_tablas") sqlite3_update_hook(conexion, trasFila, &senal);
    if (punto == "mitad_copia_compactacion")
        sqlite3_progress_handler(conexion, 100, progresoCopia, conexion);
    return SQLITE_OK;
}

// Runs in the child process only (the parent names the folder and the point).
TEST(ChoqueHijo, RunsTheOperationAndIsKilledAtItsPoint) {
    const QString carpeta = QString::fromLocal8Bit(qgetenv(kVariableCarpeta));
    if (carpeta.isEmpty()) GTEST_SKIP() << "run by the crash test as its child";
    const QByteArray punto = qgetenv(kVariablePunto);
    fijarCarpetaPrograma(carpeta);
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(alAbrir));
    // A small page cache, as a large database has in effect: changed pages reach the file
    // before the commit, with the journal that undoes them beside it.
    sqlite3_soft_heap_limit64(256 * 1024);

    if (punto.endsWith("compactacion")) {
        PasosCompactacion pasos = pasosCompactacionPorDefecto();
        const auto reemplazar = pasos.reemplazar;
        pasos.reemplazar = [&](const QString& copia, const QString& origen) {
            if (punto == "antes_reemplazo_compactacion") matar();
            reemplazar(copia, origen);
            if (punto == "tras_reemplazo_compactacion") matar();
        };
        AbreBD();
        CompactarBaseDatos(true, pasos);
        return;
    }
    test::GuionInstalado guion;
    guion->esperaSistema(kPregunta, Respuesta::Si);
    int tablas = 0;
    if (punto == "sigterm_mitad_tablas") {
        // As the program: the signal only notes the end asked for. No message may follow.
        TerminarConSigterm();
        const bool seguir = cMigracion(nullptr, [&](PuntoMigracion p) {
                                tablas += p == PuntoMigracion::TablaCopiada;
                            }).EjecutarMigracion();
        std::printf("RESULTADO %d TABLAS %d\n", int(seguir), tablas);
        fijarCarpetaPrograma(QString());
        return;
    }
    guion->esperaSistema(QStringLiteral("Finalizada migración"), Respuesta::Aceptar);
    if (punto == "pausa_tablas") {
        // The whole start-up as the program runs it, paused in the middle of the table copy
        // (without yielding to the window system) until the test has tried a second copy.
        const QDir control(QString::fromLocal8Bit(qgetenv(kVariableControl)));
        frmPrincipalSolicitud inicio;
        inicio.ponPasoMigracion([&] {
            return cMigracion(
                       nullptr,
                       [&](PuntoMigracion p) {
                           if (p != PuntoMigracion::TablaCopiada || ++tablas != 3) return;
                           ASSERT_TRUE(test::escribirFichero(control.filePath("en_pausa"), {}));
                           for (int i = 0; i < 3000 && !control.exists("sigue"); ++i)
                               QThread::msleep(20);
                       })
                .EjecutarMigracion();
        });
        inicio.Form_Load();
        EXPECT_TRUE(gBaseDatos);
        CerrarBaseDatos();
        fijarCarpetaPrograma(QString());
        return;
    }
    cMigracion(nullptr, [&](PuntoMigracion p) {
        if ((p == PuntoMigracion::CopiaTrabajo && punto == "copia_trabajo") ||
            (p == PuntoMigracion::TablaCopiada && ++tablas == 9 && punto == "entre_tablas") ||
            (p == PuntoMigracion::AnteriorConservada && punto == "anterior_conservada") ||
            (p == PuntoMigracion::BaseEnUso && punto == "antes_indicador"))
            matar();
    }).EjecutarMigracion();
}

// ---------------------------------------------------------------- the parent

using Filas = QList<QVariantList>;

// The rows of the tables this fixture fills, which every migration carries over unchanged; the
// bulk of SOL_PARCELAS_API as sums that any lost or changed row alters.
QMap<QString, Filas> contenido(db::Connection& c) {
    QMap<QString, Filas> r;
    const auto leer = [&](const QString& tabla, const QString& sql) {
        auto st = c.prepare(sql);
        while (st.step()) {
            QVariantList fila;
            for (int i = 0; i < st.columnCount(); ++i) fila << st.value(i);
            r[tabla] << fila;
        }
    };
    for (const char* tabla : {"SOLICITUDES", "SOL_UHCS", "SOL_EXPLOTACIONES_AGRARIAS"})
        leer(QString::fromLatin1(tabla), QStringLiteral("SELECT * FROM %1 ORDER BY Id").arg(tabla));
    leer(QStringLiteral("SOL_PARCELAS_API"),
         QStringLiteral(
             "SELECT count(*), total(Id), total(CI_SOLICITUD * CI_PARCELA), "
             "total(unicode(substr(RECINTO, 1 + Id % 120)) * Id), min(RECINTO), max(RECINTO), "
             "total(length(RECINTO)) FROM SOL_PARCELAS_API"));
    return r;
}

class Choque : public ::testing::Test {
  protected:
    test::CarpetaTemporal carpeta;
    QMap<QString, Filas> datos;

    // A previous database at 3.0.0 with requests, and a new installation waiting. `parcelas`
    // adds as many rows to SOL_PARCELAS_API, the third table from the end.
    void instalarMigracion(int parcelas = 0) {
        ASSERT_TRUE(QFile::copy(QStringLiteral(PI_DEFAULT_DB), carpeta.fichero("PI_NEW.MDB")));
        llenar(QStringLiteral("3.0.0"), parcelas);
        QFile f(carpeta.fichero("VPIFLAG.TXT"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("instalado\r\n");
    }

    void llenar(const QString& version, int parcelas = 0) {
        auto c = carpeta.abrir();
        db::Transaction tr(*c);
        c->execute(QStringLiteral("UPDATE VERSIONES SET VERSION_EXE = ?"), {version});
        // Enough requests that the tables copied before the UHC grow the work copy.
        for (int s = 1; s <= kSolicitudes; ++s)
            c->execute(QStringLiteral("INSERT INTO SOLICITUDES (CI_SOLICITUD, C_TIPO_SOLICITUD, "
                                      "T_CIFNIF_TIT, INSCRIPCION_O_MODIFICACION) "
                                      "VALUES (?, '1', ?, ?)"),
                       {s, QStringLiteral("B%1").arg(s, 8, 10, QLatin1Char('0')),
                        QString(500, QLatin1Char('s'))});
        for (int i = 1; i <= kUhcs; ++i)
            c->execute(QStringLiteral("INSERT INTO SOL_UHCS (CI_SOLICITUD, CI_UHC, D_UHC) "
                                      "VALUES (?, ?, ?)"),
                       {1 + i % kSolicitudes, i, QString(700, QLatin1Char('a' + i % 26))});
        c->execute(QStringLiteral(
            "INSERT INTO SOL_EXPLOTACIONES_AGRARIAS (CI_SOLICITUD, C_REGLAMENTO, C_PRODUCTO, "
            "CI_EXPLOTACION, C_PROVINCIA, C_MUNICIPIO, N_SUPERFICIE) "
            "VALUES (1, 23, '120', 1, 41, 5, 2.5)"));
        // Made by the engine itself, so that a large database costs little to build.
        c->execute(
            QStringLiteral(
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?1) "
                "INSERT INTO SOL_PARCELAS_API (CI_SOLICITUD, CI_PARCELA, C_PROVINCIA, "
                "C_MUNICIPIO, RECINTO, N_SUPERFICIE) "
                "SELECT 1 + i % ?2, i, 41, 5, hex(randomblob(60)), 0.5 FROM n WHERE i <= ?1"),
            {parcelas, kSolicitudes});
        // Free pages for the compaction to drop.
        c->exec(QStringLiteral("CREATE TABLE BASURA (X BLOB)"));
        for (int i = 0; i < 50; ++i)
            c->execute(QStringLiteral("INSERT INTO BASURA VALUES (zeroblob(4096))"));
        c->exec(QStringLiteral("DROP TABLE BASURA"));
        tr.commit();
        datos = contenido(*c);
    }

    // Starts the child that runs the operation up to `punto`.
    void iniciarHijo(QProcess& hijo, const char* punto, const QString& control = {}) {
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(QString::fromLatin1(kVariableCarpeta), carpeta.ruta());
        entorno.insert(QString::fromLatin1(kVariablePunto), QString::fromLatin1(punto));
        entorno.insert(QString::fromLatin1(kVariableControl), control);
        entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        hijo.setProcessEnvironment(entorno);
        hijo.setProcessChannelMode(QProcess::MergedChannels);
        hijo.start(QCoreApplication::applicationFilePath(),
                   {QStringLiteral("--gtest_filter=ChoqueHijo.*")});
    }

    // Runs the child until it is killed at `punto`. Any other end (a timeout, a normal exit
    // before the point, a crash of its own) fails with what the child printed.
    void matarEn(const char* punto) {
        QProcess hijo;
        iniciarHijo(hijo, punto);
        const bool terminado = hijo.waitForFinished(60000);
        if (!terminado) {
            hijo.kill();
            hijo.waitForFinished();
        }
        const std::string salida = hijo.readAll().toStdString();
        ASSERT_TRUE(terminado) << "the child to be killed at " << punto
                               << " had not ended after 60 s (" << hijo.errorString().toStdString()
                               << "); it printed:\n"
                               << salida;
        const bool crash = hijo.exitStatus() == QProcess::CrashExit;
        ASSERT_TRUE(crash && hijo.exitCode() == SIGKILL)
            << "the child did not reach " << punto << ": it ended "
            << (crash ? "by signal " : "with exit code ") << hijo.exitCode() << "; it printed:\n"
            << salida;
    }

    // pi.mdb opens with the key of pi.ini, passes the full check and holds the data whole.
    QString baseSana() {
        auto c = db::Connection::open(carpeta.rutaBaseDatos(), claveBaseDatos());
        EXPECT_EQ(c->scalar(QStringLiteral("PRAGMA integrity_check")).toString(),
                  QStringLiteral("ok"));
        EXPECT_EQ(contenido(*c), datos);
        return c->scalar(QStringLiteral("SELECT VERSION_EXE FROM VERSIONES")).toString();
    }

    // The next start, answering "Sí", finishes the migration: the new database in use with
    // every request, the flag emptied, no work file left and one kept copy of the previous
    // database, whole, however often the migration ran.
    void siguienteInicioTermina(bool pregunta = true) {
        test::GuionInstalado guion;
        if (pregunta) {
            guion->esperaSistema(kPregunta, Respuesta::Si);
            guion->esperaSistema(QStringLiteral("Finalizada migración de datos con éxito."),
                                 Respuesta::Aceptar);
        }
        EXPECT_TRUE(cMigracion().EjecutarMigracion());
        EXPECT_EQ(baseSana(), QStringLiteral("4.0.0"));
        EXPECT_EQ(QFileInfo(carpeta.fichero("VPIFLAG.TXT")).size(), 0);
        EXPECT_EQ(restos(), QStringList());
        EXPECT_EQ(QDir(carpeta.ruta()).entryList({QStringLiteral("PI_OLD*")}, QDir::Files),
                  QStringList{QStringLiteral("PI_OLD300.MDB")});
        EXPECT_EQ(
            contenido(*db::Connection::open(carpeta.fichero("PI_OLD300.MDB"), claveBaseDatos())),
            datos);
    }

    // Stopped before the end: pi.mdb whole and still the previous database, the flag pending
    // and no copy of the previous database made; the work copy holds none of the rows of
    // `tablaSinCopiar`.
    void migracionSinTerminar(const char* tablaSinCopiar) {
        EXPECT_EQ(baseSana(), QStringLiteral("3.0.0"));
        EXPECT_GT(QFileInfo(carpeta.fichero("VPIFLAG.TXT")).size(), 0);
        EXPECT_EQ(QDir(carpeta.ruta()).entryList({QStringLiteral("PI_OLD*")}, QDir::Files),
                  QStringList());
        const QString trabajo = carpeta.fichero("PI_TMP.MDB");
        ASSERT_TRUE(QFile::exists(trabajo)) << "the work copy is gone";
        EXPECT_EQ(db::Connection::open(trabajo, claveBaseDatos())
                      ->scalar(QStringLiteral("SELECT count(*) FROM %1").arg(tablaSinCopiar))
                      .toInt(),
                  0);
    }

    QStringList restos() const {
        QStringList r;
        for (const QString& f : QDir(carpeta.ruta()).entryList(QDir::Files))
            if (f.startsWith(QStringLiteral("PI_TMP"), Qt::CaseInsensitive) ||
                f.startsWith(QStringLiteral("PI_COMPACTA")) ||
                f.endsWith(QStringLiteral("-journal")) || f.endsWith(QStringLiteral("-wal")) ||
                f.endsWith(QStringLiteral("-shm")) || f.startsWith(QStringLiteral("qt_temp")))
                r << f;
        return r;
    }
};

}  // namespace

TEST_F(Choque, AMigrationKilledAtAnyStepLeavesASoundDatabaseAndTheNextRunFinishes) {
    const struct {
        const char* punto;
        bool pregunta;  // whether the next run asks again: not once the new database is in use
    } casos[] = {
        {"copia_trabajo", true},       {"mitad_tablas", true},     {"entre_tablas", true},
        {"anterior_conservada", true}, {"antes_indicador", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.punto);
        ASSERT_NO_FATAL_FAILURE(instalarMigracion());
        ASSERT_NO_FATAL_FAILURE(matarEn(c.punto));
        const QString version = baseSana();
        EXPECT_TRUE(version == QStringLiteral("3.0.0") || version == QStringLiteral("4.0.0"))
            << version.toStdString();

        siguienteInicioTermina(c.pregunta);

        // The next case starts again from a previous database.
        for (const QString& f : QDir(carpeta.ruta()).entryList(QDir::Files))
            if (f != QLatin1String("pi.ini")) QFile::remove(carpeta.fichero(f));
        ASSERT_TRUE(QFile::copy(QStringLiteral(PI_DEFAULT_DB), carpeta.rutaBaseDatos()));
        QFile::setPermissions(carpeta.rutaBaseDatos(), QFile::ReadOwner | QFile::WriteOwner);
    }
}

// A SIGTERM when half the rows of a table are written stops the migration within that table,
// without a message: its rows are rolled back and the tables before it stay in the work copy, as
// a kill there would leave them. The next start migrates everything.
TEST_F(Choque, ASigtermInTheMiddleOfATableStopsTheMigrationThereAndTheNextStartFinishesIt) {
    ASSERT_NO_FATAL_FAILURE(instalarMigracion());
    QProcess hijo;
    iniciarHijo(hijo, "sigterm_mitad_tablas");
    ASSERT_TRUE(hijo.waitForFinished(60000)) << hijo.readAll().toStdString();
    const std::string salida = hijo.readAll().toStdString();
    EXPECT_EQ(hijo.exitStatus(), QProcess::NormalExit) << salida;
    EXPECT_EQ(hijo.exitCode(), 0) << salida;
    // The six tables before SOL_UHCS were copied, and SOL_UHCS was not finished.
    EXPECT_NE(salida.find("RESULTADO 0 TABLAS 6\n"), std::string::npos) << salida;
    ASSERT_NO_FATAL_FAILURE(migracionSinTerminar("SOL_UHCS"));
    EXPECT_EQ(db::Connection::open(carpeta.fichero("PI_TMP.MDB"), claveBaseDatos())
                  ->scalar(QStringLiteral("SELECT count(*) FROM SOLICITUDES"))
                  .toInt(),
              kSolicitudes);

    siguienteInicioTermina();
}

TEST_F(Choque, ACompactionKilledAtAnyStepLeavesASoundDatabaseAndTheNextOneCleansUp) {
    llenar(versionPrograma());
    for (const char* punto : {"mitad_copia_compactacion", "antes_reemplazo_compactacion",
                              "tras_reemplazo_compactacion"}) {
        SCOPED_TRACE(punto);
        ASSERT_NO_FATAL_FAILURE(matarEn(punto));
        baseSana();
        if (qstrcmp(punto, "tras_reemplazo_compactacion") != 0) {
            EXPECT_FALSE(restos().isEmpty()) << "the kill left no work file to clean up";
        }

        test::GuionInstalado guion;
        AbreBD();
        CompactarBaseDatos(true);
        CerrarBaseDatos();
        baseSana();
        EXPECT_EQ(restos(), QStringList());
    }
}

// The real program started while a migration runs, from another temporary folder (as another
// session of the same user would): it hands over to the migrating copy without touching a
// file, and the migration ends with every request in the new database.
TEST_F(Choque, ASecondCopyStartedDuringAMigrationEndsAndTheMigrationLosesNothing) {
    ASSERT_NO_FATAL_FAILURE(instalarMigracion());
    ASSERT_TRUE(test::instalarPrograma(carpeta.ruta()));
    QTemporaryDir control, otroTemporal;
    QProcess primera;
    iniciarHijo(primera, "pausa_tablas", control.path());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return QFile::exists(control.filePath("en_pausa")) ||
                   primera.state() == QProcess::NotRunning;
        },
        60000));
    ASSERT_TRUE(QFile::exists(control.filePath("en_pausa")))
        << "the migrating copy did not reach its pause; it printed:\n"
        << primera.readAll().toStdString();

    QProcess segunda;
    test::iniciarPrograma(segunda, carpeta.ruta(), otroTemporal.path());
    EXPECT_TRUE(segunda.waitForFinished(30000)) << "the second copy runs beside the migration";
    EXPECT_EQ(segunda.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(segunda.exitCode(), 0) << segunda.readAll().toStdString();
    segunda.kill();
    segunda.waitForFinished();

    ASSERT_TRUE(test::escribirFichero(control.filePath("sigue"), {}));
    ASSERT_TRUE(primera.waitForFinished(60000));
    EXPECT_EQ(primera.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(primera.exitCode(), 0) << primera.readAll().toStdString();
    EXPECT_EQ(baseSana(), QStringLiteral("4.0.0"));
    EXPECT_EQ(QFileInfo(carpeta.fichero("VPIFLAG.TXT")).size(), 0);
    EXPECT_EQ(restos(), QStringList());
    EXPECT_EQ(contenido(*db::Connection::open(carpeta.fichero("PI_OLD300.MDB"), claveBaseDatos())),
              datos);
}

// The real program with a migration waiting that takes seconds: "Sí" to its question, through
// the keyboard, and a SIGTERM while the migration works. The program ends at once, as an ordinary
// end would from there: the migration stops before its large table is copied and nothing else
// opens. The next start migrates everything.
TEST_F(Choque, ASigtermWhileTheRealProgramMigratesEndsItAndTheNextStartFinishesTheMigration) {
    ASSERT_NO_FATAL_FAILURE(instalarMigracion(kParcelasGrande));
    ASSERT_TRUE(test::instalarPrograma(carpeta.ruta()));
    test::TecladoPrograma teclado;
    ASSERT_TRUE(teclado.valido());
    QTemporaryDir temporal;
    QProcess programa;
    test::iniciarPrograma(programa, carpeta.ruta(), temporal.path(), {&teclado, {}, {}});
    ASSERT_TRUE(programa.waitForStarted(30000));
    // Enter answers "Sí", the question's default button, once the question is up; the work copy
    // appears as the migration starts.
    const QString trabajo = carpeta.fichero("PI_TMP.MDB");
    for (int i = 0; i < 300 && !QFile::exists(trabajo) && programa.state() != QProcess::NotRunning;
         ++i) {
        teclado.pulsar(KEY_ENTER);
        if (QTest::qWaitFor([&] { return QFile::exists(trabajo); }, 200)) break;
    }
    ASSERT_TRUE(QFile::exists(trabajo)) << "the migration did not start; the program printed:\n"
                                        << programa.readAll().toStdString();
    QElapsedTimer reloj;
    reloj.start();
    programa.terminate();
    ASSERT_GT(QFileInfo(carpeta.fichero("VPIFLAG.TXT")).size(), 0)
        << "the migration had ended before the signal";
    // Bounded only against a stuck program: how soon it ends is compared below with the time
    // the whole migration takes.
    const bool terminado = programa.waitForFinished(120000);
    const qint64 hastaElFin = reloj.elapsed();
    const std::string salida = programa.readAll().toStdString();
    if (!terminado) {
        programa.kill();
        programa.waitForFinished();
    }
    ASSERT_TRUE(terminado) << "still running long after the SIGTERM; it printed:\n" << salida;
    EXPECT_EQ(programa.exitStatus(), QProcess::NormalExit) << salida;
    EXPECT_EQ(programa.exitCode(), 0) << salida;
    ASSERT_NO_FATAL_FAILURE(migracionSinTerminar("SOL_PARCELAS_API"));

    reloj.restart();
    siguienteInicioTermina();
    EXPECT_LT(hastaElFin, reloj.elapsed())
        << "the program took longer to end than the whole migration takes";
}
