/*
 * Exercises opening, closing and compacting the program's database through AbreBD, CerrarBaseDatos
 * and CompactarBaseDatos, and checks the globals gBaseDatos, gAccesoDatos and gRutaBaseDatos after
 * each call. Each fixture test starts in a temporary folder whose database the constructor fills
 * with 25 requests and then leaves with free pages, so that a compaction has something to reclaim.
 * A scripted interaction service answers the program's questions and dialogs. Each expected
 * message must be queued on it before the call that raises it. When the program ends, the tests
 * expect a test::ProgramaTerminado exception. A separate test compares the permission bits of
 * every database copy with its folder's mode.
 */
#include "app/BaseDatos.h"
#include "app/BaseDatosPorDefecto.h"
#include "app/Globales.h"
#include "app/cMigracion.h"
#include "platform/db/Error.h"
#include "platform/text/Ansi.h"
#include "support/FinPrograma.h"
#include "support/Soporte.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace pi;

namespace {

// The question shown when the database is not in the program folder; every scenario that locates
// or fails to locate the database queues it first.
const QString kNoEncontrada = QStringLiteral(
    "No se encontró la base de datos PI.mdb. Presione el botón Aceptar para intentar "
    "localizarla usted mismo");
const QString kPreguntaCompactar =
    QStringLiteral("¿Está seguro de que quiere compactar la base de datos?");
const QString kCompactada = QStringLiteral("La base de datos ha sido compactada correctamente");
// Number of request rows the constructor inserts, with codes 1 to 25; intacta and the row-count
// checks compare against it.
constexpr int kSolicitudes = 25;

// A scripted service that also runs an action after each system message (to release a lock
// between a "Reintentar" and the next opening).
class GuionConAccion : public test::InteraccionGuion {
  public:
    // Runs after the scripted answer has been taken, so its action falls between one failed
    // opening and the next attempt; when empty, nothing extra happens.
    std::function<void()> trasMensajeSistema;
    Respuesta mensajeSistema(const QString& titulo, const QString& texto, Botones botones,
                             Icono icono) override {
        // The base call comes first so that the call is recorded and the answer fixed before the
        // action changes the database's state.
        const Respuesta r = InteraccionGuion::mensajeSistema(titulo, texto, botones, icono);
        if (trasMensajeSistema) trasMensajeSistema();
        return r;
    }
};

class BaseDatos : public ::testing::Test {
  protected:
    // The inserts and the table churn run in one transaction on a connection of the fixture's own.
    // Each T_CIFNIF_TIT is "B" plus the code zero-padded to 8 digits, for example i = 7 gives
    // "B00000007".
    BaseDatos() {
        // Requests to find again after every compaction, and free pages for it to drop.
        auto c = carpeta.abrir();
        db::Transaction tr(*c);
        for (int i = 1; i <= kSolicitudes; ++i)
            c->execute(QStringLiteral("INSERT INTO SOLICITUDES (CI_SOLICITUD, T_CIFNIF_TIT) "
                                      "VALUES (?, ?)"),
                       {i, QStringLiteral("B%1").arg(i, 8, 10, QLatin1Char('0'))});
        // 200 blobs of 8192 bytes fill about 1.6 MB of pages. Dropping the table puts them on the
        // free list, which gives paginasLibres a non-zero value before any compaction.
        c->exec(QStringLiteral("CREATE TABLE BASURA (X BLOB)"));
        for (int i = 0; i < 200; ++i)
            c->execute(QStringLiteral("INSERT INTO BASURA VALUES (zeroblob(8192))"));
        c->exec(QStringLiteral("DROP TABLE BASURA"));
        tr.commit();
    }
    // Closing the global connection here means the next test starts with none open, even when an
    // assertion stopped this one early.
    ~BaseDatos() override { CerrarBaseDatos(); }

    // Opens the folder's pi.mdb with a connection of the test's own: every request there.
    void intacta() const {
        // Goes around gBaseDatos, so it sees the file as it is on disk. It also requires that no
        // PI_COMPACTA_* work file remains in the folder.
        auto c = carpeta.abrir();
        EXPECT_EQ(c->scalar(QStringLiteral("SELECT count(*) FROM SOLICITUDES")).toInt(),
                  kSolicitudes);
        EXPECT_EQ(QDir(carpeta.ruta()).entryList({QStringLiteral("PI_COMPACTA_*")}, QDir::Files),
                  QStringList());
    }
    // The free-list page count of the folder's database, read on a fresh connection; a successful
    // compaction must bring it to 0.
    qint64 paginasLibres() const {
        return carpeta.abrir()->scalar(QStringLiteral("PRAGMA freelist_count")).toLongLong();
    }
    // Moves pi.mdb into the "otra" subfolder under the given name, so that opening from the
    // program folder fails. The returned path is what the scripted file dialog hands back.
    QString moverBaseDatos(const QString& nombre) const {
        QDir(carpeta.ruta()).mkdir(QStringLiteral("otra"));
        const QString destino = carpeta.fichero(QStringLiteral("otra/") + nombre);
        EXPECT_TRUE(QFile::rename(carpeta.rutaBaseDatos(), destino));
        return destino;
    }

    test::CarpetaTemporal carpeta;
    test::FinInterceptado fin;
};

}  // namespace

TEST_F(BaseDatos, OpensTheProgramFoldersDatabaseWhateverTheCaseOfItsName) {
    // The file keeps its content but gets an upper-case name; the recorded path must be the name
    // as found on disk, not pi.mdb.
    ASSERT_TRUE(QFile::rename(carpeta.rutaBaseDatos(), carpeta.fichero(QStringLiteral("PI.MDB"))));
    test::GuionInstalado guion;
    AbreBD();
    ASSERT_TRUE(gBaseDatos && gAccesoDatos);
    EXPECT_EQ(gRutaBaseDatos, carpeta.fichero(QStringLiteral("PI.MDB")));
    EXPECT_EQ(gAccesoDatos->Directorio(), gRutaBaseDatos);
    EXPECT_EQ(gAccesoDatos->LeerLista(QStringLiteral("SELECT * FROM SOLICITUDES")).numFilas(),
              kSolicitudes);

    CerrarBaseDatos();
    EXPECT_FALSE(gBaseDatos);
    EXPECT_FALSE(gAccesoDatos);
    // The second call, with both globals already null, must neither throw nor crash.
    CerrarBaseDatos();  // closing twice is no failure
}

TEST_F(BaseDatos, AMissingDatabaseCanBeLocated) {
    const QString elegida = moverBaseDatos(QStringLiteral("copia.mdb"));
    test::GuionInstalado guion;
    // Script: accept the question, then have the open-file dialog return the moved copy.
    guion->esperaSistema(kNoEncontrada, Respuesta::Aceptar).esperaFicheroAbrir(elegida);
    AbreBD();
    ASSERT_TRUE(gBaseDatos && gAccesoDatos);
    EXPECT_EQ(gBaseDatos->path(), elegida);
    EXPECT_EQ(gRutaBaseDatos, elegida);

    const auto& ll = guion->llamadas();
    // Exactly two interactions, the question and the dialog, with no further messages.
    ASSERT_EQ(ll.size(), 2u);
    EXPECT_EQ(ll[0].extra, QStringLiteral("ZERVA_REDIR"));
    EXPECT_EQ(ll[0].botones, static_cast<int>(Botones::AceptarCancelar));
    EXPECT_EQ(ll[1].texto, carpeta.ruta());  // the dialog starts in the program folder
    EXPECT_EQ(ll[1].extra,
              QStringLiteral("Localizar ubicación de Base de Datos de Dudozazera Varovodaz"));
    EXPECT_GE(guion->pitidos(), 1);
}

TEST_F(BaseDatos, EveryOpeningThatCannotBeMendedEndsTheProgram) {
    moverBaseDatos(QStringLiteral("copia.mdb"));
    QFile texto(carpeta.fichero(QStringLiteral("notas.mdb")));
    ASSERT_TRUE(texto.open(QIODevice::WriteOnly));
    texto.write(QByteArray(4096, 'x'));
    texto.close();

    // Each script leaves the database unopened: cancel at the question, an empty answer from the
    // dialog, or a choice of notas.mdb. That file holds 4096 'x' bytes, so it cannot be opened as
    // a database.
    const std::function<void(test::InteraccionGuion&)> guiones[] = {
        // Cancel at the question, cancel in the dialog.
        [](test::InteraccionGuion& g) { g.esperaSistema(kNoEncontrada, Respuesta::Cancelar); },
        [](test::InteraccionGuion& g) {
            g.esperaSistema(kNoEncontrada, Respuesta::Aceptar).esperaFicheroAbrir(QString());
        },
        // A file that is no database of ours: the error report, then the end.
        [&](test::InteraccionGuion& g) {
            g.esperaSistema(kNoEncontrada, Respuesta::Aceptar)
                .esperaFicheroAbrir(texto.fileName())
                .esperaError(QStringLiteral("AbreBD"));
        },
    };
    // Each iteration installs a fresh script. After each ending, both globals must be null, so no
    // half-opened connection survives the failure.
    for (const auto& guion : guiones) {
        test::GuionInstalado g;
        guion(*g);
        EXPECT_THROW(AbreBD(), test::ProgramaTerminado);
        EXPECT_FALSE(gBaseDatos);
        EXPECT_FALSE(gAccesoDatos);
    }
}

TEST_F(BaseDatos, ADatabaseHeldExclusivelyIsRetriedAsOftenAsAsked) {
    const QString texto = QStringLiteral(
        "No se pudo establecer conexión con la fuente de datos\nError devuelto por el "
        "controlador: -1024\nLa base de datos está abierta exclusivamente");
    auto otro = carpeta.abrir();
    // Another connection holds an exclusive lock, which makes every opening attempt fail until it
    // commits.
    otro->exec(QStringLiteral("BEGIN EXCLUSIVE"));

    auto guion = std::make_unique<GuionConAccion>();
    GuionConAccion& g = *guion;
    // fijarInteraccion returns the service that was in place; it is put back near the end so that
    // later tests keep it.
    auto anterior = fijarInteraccion(std::move(guion));
    int preguntas = 0;
    // Trace: attempt 1 fails and question 1 is answered Reintentar; attempt 2 fails and question 2
    // is answered Reintentar, after which the hook commits; attempt 3 opens.
    g.trasMensajeSistema = [&] {
        if (++preguntas == 2) otro->exec(QStringLiteral("COMMIT"));
    };
    g.esperaSistema(texto, Respuesta::Reintentar).esperaSistema(texto, Respuesta::Reintentar);
    AbreBD();
    EXPECT_TRUE(gBaseDatos && gAccesoDatos);
    EXPECT_EQ(g.llamadas()[0].botones, static_cast<int>(Botones::ReintentarCancelar));
    CerrarBaseDatos();

    // Second round: the lock is taken again and the hook removed, so the single Cancelar ends the
    // program.
    otro->exec(QStringLiteral("BEGIN EXCLUSIVE"));
    g.trasMensajeSistema = nullptr;
    g.esperaSistema(texto, Respuesta::Cancelar);
    EXPECT_THROW(AbreBD(), test::ProgramaTerminado);
    g.verificar();
    fijarInteraccion(std::move(anterior));
    otro->exec(QStringLiteral("ROLLBACK"));
}

TEST_F(BaseDatos, TheToolbarCompactionAsksCompactsAndReopensWithANewObject) {
    // Precondition: without free pages, the size and freelist checks below could not tell a
    // compaction from a no-op.
    ASSERT_GT(paginasLibres(), 0);
    const qint64 antes = QFileInfo(carpeta.rutaBaseDatos()).size();
    test::GuionInstalado guion;
    AbreBD();

    // Anything but "Sí" leaves the database open and the object as it was.
    for (const QString& respuesta : {QStringLiteral("N"), QString()}) {
        guion->esperaMensaje(kPreguntaCompactar, respuesta);
        // Writes 7 into the access object's buffered field. Reading 7 back after the refused
        // compaction shows that the same object is still in place.
        gAccesoDatos->campo(QStringLiteral("SOLICITUDES"), QStringLiteral("CI_SOLICITUD"), 7);
        CompactarBaseDatos(false);
        ASSERT_TRUE(gBaseDatos);
        EXPECT_EQ(
            gAccesoDatos->campo(QStringLiteral("SOLICITUDES"), QStringLiteral("CI_SOLICITUD")), 7);
        EXPECT_EQ(QFileInfo(carpeta.rutaBaseDatos()).size(), antes);
    }

    // Only "S" compacts, and a confirmation message follows it.
    guion->esperaMensaje(kPreguntaCompactar, QStringLiteral("S")).esperaMensaje(kCompactada);
    CompactarBaseDatos(false);
    ASSERT_TRUE(gBaseDatos && gAccesoDatos);
    // A new object: the old one's row buffer is gone.
    EXPECT_THROW(gAccesoDatos->campo(QStringLiteral("SOLICITUDES"), QStringLiteral("CI_SOLICITUD")),
                 db::Error);
    EXPECT_EQ(gAccesoDatos->LeerLista(QStringLiteral("SELECT * FROM SOLICITUDES")).numFilas(),
              kSolicitudes);
    // The file must shrink, since the dropped table's pages are gone; on failure the old size is
    // printed.
    EXPECT_LT(QFileInfo(carpeta.rutaBaseDatos()).size(), antes) << antes;
    EXPECT_EQ(paginasLibres(), 0);
    intacta();

    // At exit: no question and no message.
    CompactarBaseDatos(true);
    // Even at exit, the compaction reopens the database, so both globals are set again.
    EXPECT_TRUE(gBaseDatos && gAccesoDatos);
    intacta();
}

// The database, its journal and every copy the program makes of it open to whoever may write
// their folder and to nobody else, whatever the umask: the build's default database, the one
// installed from it, the compaction's, and the migration's (the previous database kept and the
// new one put in use).
TEST(CopiasBaseDatos, EveryCopyOpensOnlyToWhoeverMayWriteItsFolder) {
    // With umask 0, file modes come only from the program; the previous mask is restored after the
    // loop. Cases: folder 0755 gives files 0600, 0775 gives 0660, 0777 gives 0666, so group and
    // others get read-write only where they may write the folder.
    const mode_t mascara = ::umask(0);
    const std::pair<mode_t, mode_t> casos[] = {{0755, 0600}, {0775, 0660}, {0777, 0666}};
    for (const auto& [deCarpeta, esperado] : casos) {
        SCOPED_TRACE(QString::number(deCarpeta, 8).toStdString());
        test::CarpetaTemporal carpeta;
        test::FinInterceptado fin;
        test::GuionInstalado guion;
        ASSERT_EQ(::chmod(QFile::encodeName(carpeta.ruta()).constData(), deCarpeta), 0);
        // Returns the permission bits of a file in the folder; the 07777 mask drops the file-type
        // bits from st_mode.
        const auto modo = [&](const char* nombre) {
            struct stat datos {};
            EXPECT_EQ(
                ::stat(QFile::encodeName(carpeta.fichero(QString::fromLatin1(nombre))).constData(),
                       &datos),
                0)
                << nombre;
            return datos.st_mode & 07777;
        };
        const QString clave = test::CarpetaTemporal::clave();
        crearBaseDatosPorDefecto(QStringLiteral(PI_TEST_DATA "/../../db"),
                                 carpeta.fichero(QStringLiteral("construida.mdb")), clave);
        EXPECT_EQ(modo("construida.mdb"), esperado) << "the build's";
        // The folder's existing pi.mdb is removed, so the installation really creates the file.
        ASSERT_TRUE(QFile::remove(carpeta.rutaBaseDatos()));
        ASSERT_EQ(instalarBaseDatosPorDefecto(carpeta.fichero(QStringLiteral("construida.mdb")),
                                              carpeta.ruta(), clave),
                  ResultadoInstalacion::Instalada);
        EXPECT_EQ(modo("pi.mdb"), esperado) << "the installed one";
        AbreBD();
        CompactarBaseDatos(true);
        CerrarBaseDatos();
        EXPECT_EQ(modo("pi.mdb"), esperado) << "the compacted one";

        // The inputs this migration run reads: the built database as PI_NEW.MDB, VPIFLAG.TXT
        // holding "1", an older VERSION_EXE, and a No to keeping the previous data.
        ASSERT_TRUE(QFile::copy(carpeta.fichero(QStringLiteral("construida.mdb")),
                                carpeta.fichero(QStringLiteral("PI_NEW.MDB"))));
        ASSERT_TRUE(test::escribirFichero(carpeta.fichero(QStringLiteral("VPIFLAG.TXT")), "1"));
        carpeta.abrir()->exec(QStringLiteral("UPDATE VERSIONES SET VERSION_EXE = '3.0.0'"));
        guion->esperaSistema(QStringLiteral("¿Desea mantener los datos de la versión anterior?"),
                             Respuesta::No);
        ASSERT_TRUE(cMigracion(nullptr, {}, {}).EjecutarMigracion());
        EXPECT_EQ(modo("PI_OLD0.MDB"), esperado) << "the previous one kept";
        EXPECT_EQ(modo("pi.mdb"), esperado) << "the migrated one";

        auto escritura = carpeta.abrir();
        // An open write transaction forces the journal file to exist so that its mode can be read;
        // it is rolled back afterwards.
        escritura->exec(QStringLiteral("BEGIN; INSERT INTO SOLICITUDES (CI_SOLICITUD) VALUES (1)"));
        EXPECT_EQ(modo("pi.mdb-journal"), esperado) << "the journal";
        escritura->exec(QStringLiteral("ROLLBACK"));
    }
    ::umask(mascara);
}

// The whole schema (tables, indexes, views, with their SQL) and every saved query.
static QStringList esquema(db::Connection& c) {
    QStringList r;
    // Each row joins type, name, table and SQL. ifnull covers entries with no SQL text, such as
    // automatic indexes, and the ORDER BY makes lists taken before and after the compaction
    // comparable line by line.
    db::Statement st = c.prepare(
        QStringLiteral("SELECT type || ' ' || name || ' ' || tbl_name || ' ' || ifnull(sql, '') "
                       "FROM sqlite_master ORDER BY type, name"));
    while (st.step()) r << st.text(0);
    db::Statement consultas =
        c.prepare(QStringLiteral("SELECT NOMBRE || ': ' || SQL FROM CONSULTAS_GUARDADAS "
                                 "ORDER BY NOMBRE"));
    while (consultas.step()) r << consultas.text(0);
    return r;
}

TEST_F(BaseDatos, ACompactionKeepsTheWholeSchemaAndEverySavedQuery) {
    const QStringList antes = esquema(*carpeta.abrir());
    // Preconditions: more than 20 indexes, at least one view and 36 saved queries, so that a
    // compaction dropping any of them shows up below.
    ASSERT_GT(antes.filter(QRegularExpression(QStringLiteral("^index "))).size(), 20);
    ASSERT_FALSE(antes.filter(QRegularExpression(QStringLiteral("^view "))).isEmpty());
    ASSERT_EQ(
        carpeta.abrir()->scalar(QStringLiteral("SELECT count(*) FROM CONSULTAS_GUARDADAS")).toInt(),
        36);
    CompactarBaseDatos(true);
    ASSERT_TRUE(gBaseDatos);
    const QStringList despues = esquema(*gBaseDatos);
    // Checked in both directions: nothing lost and nothing added.
    for (const QString& linea : antes)
        EXPECT_TRUE(despues.contains(linea)) << "lost: " << qPrintable(linea);
    for (const QString& linea : despues)
        EXPECT_TRUE(antes.contains(linea)) << "new: " << qPrintable(linea);
    EXPECT_EQ(paginasLibres(), 0);
    intacta();
}

TEST_F(BaseDatos, ACompactionFailingAtAnyFileStepLeavesTheDatabaseAsItWas) {
    const qint64 antes = QFileInfo(carpeta.rutaBaseDatos()).size();
    const PasosCompactacion reales = pasosCompactacionPorDefecto();
    // One way of breaking a compaction. paso names it in the trace, and pasos is the real step set
    // with a single step replaced.
    struct Caso {
        const char* paso;
        PasosCompactacion pasos;
        long numero;  // the failure the log must show
    };
    PasosCompactacion copiaACorte = reales;
    // The real copy runs, the copy is cut to half its size, and a disk-full error is thrown.
    copiaACorte.copiar = [&](const QString& o, const QString& c, const QString& k) {
        reales.copiar(o, c, k);
        QFile::resize(c, QFileInfo(c).size() / 2);  // the disk filled up half way
        throw db::Error(errores::DiscoLleno, QStringLiteral("No queda espacio en el disco"));
    };
    PasosCompactacion copiaDanada = reales;  // the real check finds the damage
    // The real copy runs, then its first 1024 bytes are zeroed, since the file opens at position
    // 0. The real verification step must reject the copy with FormatoNoReconocido.
    copiaDanada.copiar = [&](const QString& o, const QString& c, const QString& k) {
        reales.copiar(o, c, k);
        QFile f(c);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.write(QByteArray(1024, '\0'));
    };
    PasosCompactacion sinReemplazo = reales;
    sinReemplazo.reemplazar = [](const QString&, const QString&) {
        throw db::Error(75, QStringLiteral("No se pudo sustituir"));
    };
    const Caso casos[] = {{"copy", copiaACorte, errores::DiscoLleno},
                          {"verify", copiaDanada, errores::FormatoNoReconocido},
                          {"replace", sinReemplazo, 75}};

    for (const Caso& caso : casos) {
        // Each failure is tried both from the toolbar, where the question and an error message are
        // expected, and at exit, where nothing is shown.
        for (const bool alSalir : {false, true}) {
            SCOPED_TRACE(std::string(caso.paso) + (alSalir ? " at exit" : " from the toolbar"));
            // Removing the log first means the checks below only see entries from this run.
            QFile::remove(carpeta.fichero(QStringLiteral("Errores.log")));
            test::GuionInstalado guion;
            if (!alSalir)
                guion->esperaMensaje(kPreguntaCompactar, QStringLiteral("S"))
                    .esperaError(QStringLiteral("No se pudo compactar la base de datos"));
            AbreBD();
            CompactarBaseDatos(alSalir, caso.pasos);

            EXPECT_TRUE(gBaseDatos && gAccesoDatos);  // reopened all the same
            CerrarBaseDatos();
            // An unchanged size and intacta show that the database was not replaced and that no
            // work file was left behind.
            EXPECT_EQ(QFileInfo(carpeta.rutaBaseDatos()).size(), antes);
            intacta();
            QStringList log;
            ASSERT_TRUE(text::leerLineasAnsi(carpeta.fichero(QStringLiteral("Errores.log")), &log));
            EXPECT_TRUE(log.contains(QStringLiteral("Número: %1").arg(caso.numero)));
            EXPECT_TRUE(
                log.contains(QStringLiteral("Procedimiento o función: CompactarBaseDatos")));
        }
    }
}

// Killed compactions leave their work copy and its journal; the next compaction removes those,
// and only those.
TEST_F(BaseDatos, ACompactionRemovesTheWorkFilesOfKilledOnesAndNothingElse) {
    // A work-file name from a killed compaction: PI_COMPACTA_ plus 32 hex digits and .tmp, with
    // its -journal, -wal and -shm companions.
    const QString resto = QStringLiteral("PI_COMPACTA_0123456789abcdef0123456789abcdef.tmp");
    const QStringList restos = {resto, resto + QStringLiteral("-journal"),
                                resto + QStringLiteral("-wal"), resto + QStringLiteral("-shm")};
    // Near misses that must survive: another prefix, a non-hex middle part, another extension, a
    // leading character, and unrelated files.
    const QStringList ajenos = {QStringLiteral("PI_OLD202.MDB"),
                                QStringLiteral("PI_OLD202.MDB-journal"),
                                QStringLiteral("PI_COMPACTA_notas.tmp"),
                                QStringLiteral("PI_COMPACTA_0123456789abcdef0123456789abcdef.txt"),
                                QStringLiteral("x") + resto,
                                QStringLiteral("otro.tmp")};
    for (const QString& nombre : restos + ajenos) {
        QFile f(carpeta.fichero(nombre));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    test::GuionInstalado guion;
    AbreBD();
    CompactarBaseDatos(true);
    EXPECT_TRUE(gBaseDatos);
    // The listing is sorted by name. With the program's own files taken out, exactly the near
    // misses must remain.
    QStringList quedan = QDir(carpeta.ruta()).entryList(QDir::Files, QDir::Name);
    for (const char* f : {"Errores.log", "pi.ini", "pi.mdb"}) quedan.removeAll(QLatin1String(f));
    QStringList esperados = ajenos;
    esperados.sort();
    EXPECT_EQ(quedan, esperados);
}

TEST_F(BaseDatos, ADatabaseLocatedElsewhereIsNotCompactedAndIsLocatedAgain) {
    const QString elegida = moverBaseDatos(QStringLiteral("copia.mdb"));
    const qint64 antes = QFileInfo(elegida).size();
    test::GuionInstalado guion;
    // The script is queued twice because the compaction reopens the database, and the program
    // folder still has none, so the question and the dialog come again.
    guion->esperaSistema(kNoEncontrada, Respuesta::Aceptar)
        .esperaFicheroAbrir(elegida)
        .esperaSistema(kNoEncontrada, Respuesta::Aceptar)
        .esperaFicheroAbrir(elegida);
    AbreBD();
    CompactarBaseDatos(true);
    ASSERT_TRUE(gBaseDatos);
    EXPECT_EQ(gBaseDatos->path(), elegida);
    // The located file keeps its size, so it was not compacted, and no pi.mdb appears in the
    // program folder.
    EXPECT_EQ(QFileInfo(elegida).size(), antes);
    EXPECT_FALSE(QFileInfo::exists(carpeta.rutaBaseDatos()));
}
