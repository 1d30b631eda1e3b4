/*
 * Tests for cClaseDatosDAO against a real database in a temporary folder. They cover the per-table
 * row buffers that LeerFila and campo fill and that Actualizar, Borrar and Nuevo write, and
 * prepared writes. They also cover the time-based Id generator, snapshot lists and saved queries
 * with named parameters, the quoting catalogue, presence files with row locks, and retries while
 * another connection holds the database. Each fixture test gets a fresh folder, a connection and a
 * DAO whose clock, one-second wait and retry question are replaced by members the test steers, so
 * time and lock conflicts come from the test, never from the machine. Conflicto adds a second
 * connection that holds an exclusive transaction.
 */
#include "app/cClaseDatosDAO.h"
#include "platform/db/ConsultasGuardadas.h"
#include "support/Soporte.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <optional>
#include <set>
#include <vector>

using namespace pi;

namespace {

// The error a call raises, or nothing.
std::optional<db::Error> errorDe(const std::function<void()>& f) {
    // Only db::Error is caught here; any other exception leaves the call and reaches gtest as an
    // unexpected exception of the calling test.
    try {
        f();
    } catch (const db::Error& e) {
        // Returned by value into the optional, so number, description and source stay readable
        // after the throw site has unwound.
        return e;
    }
    return std::nullopt;
}

// Because the check is an ASSERT, a call that raises nothing ends the enclosing test function at
// once, so the later lines never read an empty optional; the do/while(false) keeps the macro a
// single statement after an if.
#define EXPECT_ERROR(llamada, numero_, fuente_)                            \
    do {                                                                   \
        const auto e_ = errorDe([&] { llamada; });                         \
        ASSERT_TRUE(e_.has_value()) << "no error from " #llamada;          \
        EXPECT_EQ(e_->numero(), numero_) << qPrintable(e_->descripcion()); \
        EXPECT_EQ(e_->fuente(), QStringLiteral(fuente_));                  \
    } while (false)

// The seconds part of an Id, by the rule: naive local seconds since 1999-01-01.
qint64 segundosDesde1999(const QDateTime& t) {
    // For the fixture's ahora, 2024-03-05 10:00:00: 9195 days after 1999-01-01 give 794,448,000 s,
    // plus 36,000 s of the morning, 794,484,000. Only the date and the wall-clock time are used,
    // so no time zone enters.
    return QDate(1999, 1, 1).daysTo(t.date()) * 86400 + t.time().msecsSinceStartOfDay() / 1000;
}

qint64 idEsperado(const QDateTime& t, int contador) {
    // Seconds shifted five digits left, then the counter's last three digits in the hundreds,
    // leaving the last two digits zero for the moves up by one that a taken Id causes. With
    // contador 1 at ahora: 794,484,000 × 100,000 + 100 = 79,448,400,000,100. Counters 1 and 1001
    // give the same value.
    return segundosDesde1999(t) * 100000 + (contador % 1000) * 100;
}

// Member order matters: conn is built from carpeta, so it is declared after it, and members are
// destroyed in reverse, so dao goes before conn and conn before the folder.
class DAO : public ::testing::Test {
  protected:
    test::CarpetaTemporal carpeta;
    std::unique_ptr<db::Connection> conn = carpeta.abrir();
    cClaseDatosDAO dao;
    // The only time the DAO's clock ever returns; tests move it to step through seconds, across a
    // day or backwards.
    QDateTime ahora{QDate(2024, 3, 5), QTime(10, 0, 0)};
    // esperas counts calls of the wait hook and preguntas counts retry questions, both across a
    // whole test unless the test resets them itself.
    int esperas = 0;
    int preguntas = 0;
    std::function<void(int)> alEsperar;               // called with the wait's number
    std::function<bool(const db::Error&)> responder;  // the retry question's answer

    // Two rows of request 7 with CI_UHC 11 and 12; the UNIQUE on CI_UHC is what later tests break
    // to get a duplicate-key error, and L_ACTIVO's default is what Nuevo must leave alone.
    void SetUp() override {
        conn->exec(QStringLiteral(
            "CREATE TABLE PRUEBA_UHCS (Id INTEGER PRIMARY KEY, CI_SOLICITUD INTEGER, D_UHC TEXT,"
            " N_SUPERFICIE REAL, F_ALTA DATE, L_ACTIVO TEXT DEFAULT 'S', CI_UHC INTEGER UNIQUE);"
            "INSERT INTO PRUEBA_UHCS VALUES (1, 7, 'Norte', 1.5, '2024-01-01', 'N', 11);"
            "INSERT INTO PRUEBA_UHCS VALUES (2, 7, 'Sur', 2.0, '2024-01-02', 'N', 12);"));
        // The fixture's own DAO goes through the same wiring as any second DAO a test makes.
        preparar(dao);
    }

    void preparar(cClaseDatosDAO& d) {
        // Ids are built from this clock, so the system time never affects them.
        d.fijarReloj([this] { return ahora; });
        // No wait is real: each call must ask for exactly one second, and alEsperar sees the
        // running count, so a test can release a lock during a chosen wait.
        d.fijarEspera([this](std::chrono::milliseconds ms) {
            EXPECT_EQ(ms, std::chrono::seconds(1));
            ++esperas;
            if (alEsperar) alEsperar(esperas);
        });
        // With no responder set, a question fails the test and is answered false, so the call
        // gives up.
        d.fijarPreguntaReintentar([this](const db::Error& e) {
            ++preguntas;
            if (!responder) ADD_FAILURE() << "unexpected retry question";
            return responder ? responder(e) : false;
        });
        // The DAO works on the fixture's connection, the same one that cuenta and valor read
        // through.
        d.Conexion(conn.get());
    }

    // Counts through the connection the DAO also uses, so rows it wrote are seen even before any
    // other connection could see them.
    int cuenta(const QString& tabla = QStringLiteral("PRUEBA_UHCS")) {
        return conn->scalar(QStringLiteral("SELECT count(*) FROM ") + tabla).toInt();
    }
    // The column name goes into the SQL text; only the Id is bound.
    QVariant valor(const QString& columna, qint64 id) {
        return conn->scalar(
            QStringLiteral("SELECT ") + columna + QStringLiteral(" FROM PRUEBA_UHCS WHERE Id = ?"),
            {id});
    }
};

// ---------------------------------------------------------------- row buffer and rows

TEST_F(DAO, ActualizarWritesOnlyTheChangedColumnsOfThatRow) {
    // Records every update that names a column the change did not touch.
    conn->exec(
        QStringLiteral("CREATE TABLE DIARIO (QUE TEXT);"
                       "CREATE TRIGGER T_DIARIO AFTER UPDATE OF CI_SOLICITUD, F_ALTA, L_ACTIVO, "
                       "N_SUPERFICIE ON PRUEBA_UHCS "
                       "BEGIN INSERT INTO DIARIO VALUES ('otra columna'); END;"));
    // The table named in lower case still finds PRUEBA_UHCS; row 1 fills that table's buffer.
    ASSERT_TRUE(dao.LeerFila(QStringLiteral("prueba_uhcs"), QStringLiteral("Id = ?"), {1}));
    dao.campo(QStringLiteral("PRUEBA_UHCS"), QStringLiteral("d_uhc"), QStringLiteral("  Este "));
    // Equal to the stored value, so it must not appear in the UPDATE.
    dao.campo(QStringLiteral("PRUEBA_UHCS"), QStringLiteral("N_SUPERFICIE"), 1.5);  // same value
    dao.campo(QStringLiteral("PRUEBA_UHCS"), QStringLiteral("CI_SOLICITUD"), 7LL);  // same value
    dao.campo(QStringLiteral("PRUEBA_UHCS"), QStringLiteral("NO_ES_COLUMNA"), 3);   // skipped
    EXPECT_TRUE(dao.Actualizar(QStringLiteral("PRUEBA_UHCS"), true));
    EXPECT_EQ(valor(QStringLiteral("D_UHC"), 1).toString(),
              QStringLiteral("  Este "));  // not trimmed
    // The trigger fires for any update that names CI_SOLICITUD, F_ALTA, L_ACTIVO or N_SUPERFICIE,
    // so an empty DIARIO shows that only D_UHC was written.
    EXPECT_EQ(cuenta(QStringLiteral("DIARIO")), 0);
    // Row 2 shares CI_SOLICITUD 7, so an UPDATE keyed on anything but the buffered Id would have
    // changed it too.
    EXPECT_EQ(valor(QStringLiteral("D_UHC"), 2).toString(), QStringLiteral("Sur"));
    // No transaction is left open once Actualizar returns.
    EXPECT_FALSE(conn->inTransaction());

    // A buffered Null is written over the stored value.
    dao.campo(QStringLiteral("PRUEBA_UHCS"), QStringLiteral("N_SUPERFICIE"), QVariant());
    // The buffer still holds row 1 after the first write, so a second Actualizar needs no new
    // LeerFila.
    EXPECT_TRUE(dao.Actualizar(QStringLiteral("PRUEBA_UHCS"), false));
    EXPECT_TRUE(valor(QStringLiteral("N_SUPERFICIE"), 1).isNull());
    // Only row 1 took the null; row 2 keeps 2.0.
    EXPECT_EQ(valor(QStringLiteral("N_SUPERFICIE"), 2).toDouble(), 2.0);
}

TEST_F(DAO, ActualizarAndBorrarOfARowDeletedMeanwhileGive9000) {
    ASSERT_TRUE(dao.LeerFila(QStringLiteral("PRUEBA_UHCS"), QStringLiteral("Id = ?"), {1}));
    // Deleted through the same connection behind the DAO, so its buffer still names Id 1.
    conn->execute(QStringLiteral("DELETE FROM PRUEBA_UHCS WHERE Id = 1"));
    // Actualizar finds no row to change and raises 9000 instead of reporting success.
    const auto a = errorDe([&] { dao.Actualizar(QStringLiteral("PRUEBA_UHCS"), true); });
    ASSERT_TRUE(a);
    EXPECT_EQ(a->numero(), 9000);
    EXPECT_EQ(a->descripcion(),
              QStringLiteral("La fila que ha modificado ha sido borrada por otro usuario"));
    EXPECT_EQ(a->fuente(), QStringLiteral("CDatos: Actualizar"));
    // The failed write leaves no transaction behind.
    EXPECT_FALSE(conn->inTransaction());

    // Borrar on the same stale buffer raises 9000 too, with its own text and source.
    const auto b = errorDe([&] { dao.Borrar(QStringLiteral("PRUEBA_UHCS"), true); });
    ASSERT_TRUE(b);
    EXPECT_EQ(b->numero(), 9000);
    EXPECT_EQ(b->descripcion(),
              QStringLiteral("La fila que intenta borrar ha sido eliminada por otro usuario"));
    EXPECT_EQ(b->fuente(), QStringLiteral("CDatos: Borrar"));

    // A text condition refills the buffer with row 2; with row 1 already gone, Borrar then empties
    // the table.
    ASSERT_TRUE(dao.LeerFila(QStringLiteral("PRUEBA_UHCS"), QStringLiteral("D_UHC = ?"),
                             {QStringLiteral("Sur")}));
    EXPECT_TRUE(dao.Borrar(QStringLiteral("PRUEBA_UHCS"), true));
    EXPECT_EQ(cuenta(), 0);
}

TEST_F(DAO, LeerFilaAndCampoAddressBuffersWithoutRegardToCase) {
    conn->exec(QStringLiteral(
        "CREATE TABLE PRUEBA_SOLICITUDES (Id INTEGER PRIMARY KEY, CI_SOLICITUD INTEGER)"));
    // No row in an empty table: false, and no buffer is made for it.
    EXPECT_FALSE(dao.LeerFila(QStringLiteral("PRUEBA_SOLICITUDES"),
                              QStringLiteral("CI_SOLICITUD = ?"), {5}));
    // Reading a column of a table that has no buffer is 9005, with both names in upper case in the
    // text.
    const auto e = errorDe(
        [&] { dao.campo(QStringLiteral("PRUEBA_SOLICITUDES"), QStringLiteral("CI_SOLICITUD")); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->numero(), 9005);
    EXPECT_EQ(e->descripcion(),
              QStringLiteral("El campo CI_SOLICITUD no existe en la tabla PRUEBA_SOLICITUDES"));
    EXPECT_EQ(e->fuente(), QStringLiteral("CDatos: GetCampo"));

    // Several rows: the first the engine gives; names in any case address the same buffer.
    ASSERT_TRUE(
        dao.LeerFila(QStringLiteral("PRUEBA_UHCS"), QStringLiteral("CI_SOLICITUD = ?"), {7}));
    // Both rows of request 7 match; the buffer holds row 1, Norte.
    EXPECT_EQ(dao.campo(QStringLiteral("prueba_uhcs"), QStringLiteral("d_uhc")).toString(),
              QStringLiteral("Norte"));
    EXPECT_TRUE(dao.campo(QStringLiteral("PRUEBA_UHCS"), QStringLiteral("Id")).toLongLong() == 1);
    // A row that no longer matches drops the buffer.
    EXPECT_FALSE(
        dao.LeerFila(QStringLiteral("PRUEBA_UHCS"), QStringLiteral("CI_SOLICITUD = ?"), {8}));
    // The LeerFila that found nothing dropped the earlier buffer of PRUEBA_UHCS instead of keeping
    // it.
    EXPECT_ERROR(dao.campo(QStringLiteral("PRUEBA_UHCS"), QStringLiteral("D_UHC")), 9005,
                 "CDatos: GetCampo");

    // Writing a column of a table without a buffer creates one with that column only.
    dao.campo(QStringLiteral("PRUEBA_UHCS"), QStringLiteral("CI_SOLICITUD"), 9);
    // The new one-column buffer answers to the name in any case.
    EXPECT_EQ(dao.campo(QStringLiteral("PRUEBA_UHCS"), QStringLiteral("ci_solicitud")).toInt(), 9);
    // Only the written column exists in that buffer.
    EXPECT_ERROR(dao.campo(QStringLiteral("PRUEBA_UHCS"), QStringLiteral("D_UHC")), 9005,
                 "CDatos: GetCampo");

    // A condition's values are bound: a quote in them is just a character.
    EXPECT_FALSE(dao.LeerFila(QStringLiteral("PRUEBA_UHCS"), QStringLiteral("D_UHC = ?"),
                              {QStringLiteral("x' OR '1'='1")}));
    // The table name is not a bound value, so extra statement text in it fails with
    // errores::SintaxisSql and nothing else runs.
    EXPECT_ERROR(
        dao.LeerFila(QStringLiteral("PRUEBA_UHCS; DROP TABLE X"), QStringLiteral("1 = 1"), {}),
        errores::SintaxisSql, "CDatos: LeerFila");
}

TEST_F(DAO, NuevoGivesAFresh64BitIdTrimsTextsAndLeavesDefaults) {
    dao.campo(QStringLiteral("PRUEBA_UHCS"), QStringLiteral("CI_SOLICITUD"), 7);
    dao.campo(QStringLiteral("PRUEBA_UHCS"), QStringLiteral("D_UHC"),
              QStringLiteral("  Nueva \t "));
    dao.campo(QStringLiteral("PRUEBA_UHCS"), QStringLiteral("F_ALTA"), QDate(2024, 3, 5));
    // The table is named in lower case; Nuevo puts the Id it chose into the buffer's Id field.
    EXPECT_TRUE(dao.Nuevo(QStringLiteral("prueba_uhcs"), true));
    const qint64 id = dao.campo(QStringLiteral("PRUEBA_UHCS"), QStringLiteral("Id")).toLongLong();
    // Counter 1 at ahora: 79,448,400,000,100.
    EXPECT_EQ(id, idEsperado(ahora, 1));
    // Above 2^40, so the Id needs more than 32 bits.
    EXPECT_GT(id, qint64(1) << 40);
    // Ends in 00: no taken Id was met, so no move up happened.
    EXPECT_EQ(id % 100, 0);
    // Only spaces go from the ends: the two leading and one trailing space are dropped, the tab
    // stays.
    EXPECT_EQ(valor(QStringLiteral("D_UHC"), id).toString(),
              QStringLiteral("Nueva \t"));  // blanks only
    // A QDate is stored as ISO text.
    EXPECT_EQ(valor(QStringLiteral("F_ALTA"), id).toString(), QStringLiteral("2024-03-05"));
    EXPECT_EQ(valor(QStringLiteral("L_ACTIVO"), id).toString(),
              QStringLiteral("S"));  // the default
    // A column never written to the buffer is left out of the INSERT: N_SUPERFICIE stays null and
    // L_ACTIVO gets its default.
    EXPECT_TRUE(valor(QStringLiteral("N_SUPERFICIE"), id).isNull());
    EXPECT_EQ(dao.campo(QStringLiteral("PRUEBA_UHCS"), QStringLiteral("D_UHC")).toString(),
              QStringLiteral("  Nueva \t "));  // the buffer keeps what was written
    EXPECT_FALSE(conn->inTransaction());

    // A given row id is used as it is and leaves the counter alone.
    dao.campo(QStringLiteral("PRUEBA_UHCS"), QStringLiteral("CI_UHC"), 13);
    // CI_UHC is written anew before each insert because it is UNIQUE and the buffer keeps the
    // value of the last row.
    EXPECT_TRUE(dao.Nuevo(QStringLiteral("PRUEBA_UHCS"), false, {}, {}, 500));
    EXPECT_EQ(valor(QStringLiteral("CI_UHC"), 500).toInt(), 13);
    ahora = ahora.addSecs(1);
    dao.campo(QStringLiteral("PRUEBA_UHCS"), QStringLiteral("CI_UHC"), 14);
    EXPECT_TRUE(dao.Nuevo(QStringLiteral("PRUEBA_UHCS"), false));
    // Counter 2 at the next second: the insert at Id 500 did not use up counter value 2.
    EXPECT_EQ(dao.campo(QStringLiteral("PRUEBA_UHCS"), QStringLiteral("Id")).toLongLong(),
              idEsperado(ahora, 2));
}

TEST_F(DAO, EscrituraStoresRowsAsNuevoAndActualizarDoWithoutABuffer) {
    const QString tabla = QStringLiteral("PRUEBA_UHCS");
    const QStringList columnas{"CI_SOLICITUD", "D_UHC", "N_SUPERFICIE", "F_ALTA", "CI_UHC"};
    // Prepared once for a fixed column list whose order the value lists follow; the condition's ?
    // is bound from Actualizar's second list.
    auto e = dao.PrepararEscritura(tabla, columnas, QStringLiteral("CI_UHC = ?"));
    // An Id already taken moves the new row one up, as Nuevo does.
    conn->execute(QStringLiteral("INSERT INTO PRUEBA_UHCS (Id) VALUES (?)"),
                  {idEsperado(ahora, 1)});
    // Values follow the order of columnas: the blank text in the number column is stored as null,
    // and the text is trimmed as Nuevo trims it.
    const qint64 id =
        e->Nuevo({7, QStringLiteral("  Nueva \t "), QStringLiteral(" "), QDate(2024, 3, 5), 13});
    // The computed Id was taken by the row inserted just above, so the row moved up by one.
    EXPECT_EQ(id, idEsperado(ahora, 1) + 1);
    EXPECT_EQ(
        conn->scalar(QStringLiteral("SELECT D_UHC || '|' || typeof(N_SUPERFICIE) || '|' || "
                                    "F_ALTA || '|' || L_ACTIVO FROM PRUEBA_UHCS WHERE Id = ?"),
                     {id})
            .toString(),
        QStringLiteral("Nueva \t|null|2024-03-05|S"));

    // The row the condition names, and only it; a condition meeting none gives false.
    EXPECT_TRUE(e->Actualizar({8, QStringLiteral("Norte "), 2.5, QVariant(), 11}, {11}));
    EXPECT_EQ(valor(QStringLiteral("D_UHC"), 1).toString(), QStringLiteral("Norte "));
    // A null in the value list is written as null over the stored date, not skipped.
    EXPECT_TRUE(valor(QStringLiteral("F_ALTA"), 1).isNull());
    EXPECT_EQ(valor(QStringLiteral("D_UHC"), 2).toString(), QStringLiteral("Sur"));
    // 99 matches no row: false, and no row is inserted in its place.
    EXPECT_FALSE(e->Actualizar({8, QStringLiteral("x"), 1.0, QVariant(), 99}, {99}));
    EXPECT_EQ(
        conn->scalar(QStringLiteral("SELECT count(*) FROM PRUEBA_UHCS WHERE D_UHC = 'x'")).toInt(),
        0);

    // A column the table lacks, or a row of another width, is refused.
    EXPECT_ERROR(dao.PrepararEscritura(tabla, {"D_UHC", "NO_EXISTE"}, QStringLiteral("Id = ?")),
                 9005, "CDatos: Nuevo");
    // One value for five columns raises db::Error, from Nuevo and from Actualizar alike.
    EXPECT_THROW(e->Nuevo({7}), db::Error);
    EXPECT_THROW(e->Actualizar({7}, {11}), db::Error);
}

TEST_F(DAO, NewIdsNeverRepeatThroughCounterWrapOrClockGoingBack) {
    conn->exec(QStringLiteral("CREATE TABLE PRUEBA_IDS (Id INTEGER PRIMARY KEY, N INTEGER)"));
    std::set<qint64> ids;
    // Each call inserts one row and checks that its Id is new and ends in 00, which shows the
    // generator did not rely on the move up by one.
    auto nuevo = [&] {
        EXPECT_TRUE(dao.Nuevo(QStringLiteral("PRUEBA_IDS"), false));
        const qint64 id =
            dao.campo(QStringLiteral("PRUEBA_IDS"), QStringLiteral("Id")).toLongLong();
        EXPECT_EQ(id % 100, 0) << "the generator itself gave a taken Id";
        EXPECT_TRUE(ids.insert(id).second);
        return id;
    };
    {
        db::Transaction t(*conn);
        // 2500 Ids at one fixed second, all in one transaction: counters 1 to 2500 give only 1000
        // distinct hundreds, so without Ids given ahead the 1001st would repeat the first.
        for (int i = 0; i < 2500; ++i)
            nuevo();  // the counter's three digits wrap twice in one second
        t.commit();
    }
    // The highest Id handed out; the generator must continue from it after the clock goes back.
    const qint64 ultimo = *ids.rbegin();
    ahora = ahora.addSecs(-3600);  // the clock goes back an hour
    // An hour back, the time-based Id would fall below Ids already given, so the next is the last
    // one plus 100, the next counter slot.
    EXPECT_EQ(nuevo(), ultimo + 100);
    // Once the clock has passed the Ids given ahead, they follow the time again.
    ahora = ahora.addSecs(3600 + 60);
    // 60 s after the original second the time part passes every Id given ahead, so the Id follows
    // the time again. The counter is then 2502, and 2502 mod 1000 = 502 sits in the hundreds.
    EXPECT_EQ(nuevo(), idEsperado(ahora, 2502));
}

// On 2030-09-09 01:46:40 the seconds since 1999 reach ten digits: the Ids go on growing, and
// rows read by Id come back in the order they were entered, by either way of inserting.
TEST_F(DAO, IdsKeepGrowingWhenTheSecondsReachTenDigits) {
    conn->exec(QStringLiteral("CREATE TABLE PRUEBA_IDS (Id INTEGER PRIMARY KEY, N INTEGER)"));
    // The prepared write alternates with Nuevo at each clock value, and both kinds of insert must
    // give distinct, rising Ids.
    auto escritura = dao.PrepararEscritura(QStringLiteral("PRUEBA_IDS"), {"N"}, QStringLiteral("N = ?"));
    const QDateTime limite(QDate(2030, 9, 9), QTime(1, 46, 40));
    // Checks the date arithmetic: 1,000,000,000 s is the first ten-digit count, making the Id
    // about 10^14, well inside 64 bits.
    ASSERT_EQ(segundosDesde1999(limite), 1000000000);
    std::vector<qint64> ids;
    int n = 0;
    // An hour before, one second either side of the limit, and two later dates up to the end of
    // 2099.
    for (const QDateTime& t : {QDateTime(QDate(2030, 9, 8), QTime(23, 0, 0)), limite.addSecs(-1),
                               limite, limite.addSecs(1), QDateTime(QDate(2031, 1, 1), QTime(8, 0, 0)),
                               QDateTime(QDate(2099, 12, 31), QTime(23, 59, 59))}) {
        SCOPED_TRACE(t.toString(Qt::ISODate).toStdString());
        ahora = t;
        dao.campo(QStringLiteral("PRUEBA_IDS"), QStringLiteral("N"), ++n);
        ASSERT_TRUE(dao.Nuevo(QStringLiteral("PRUEBA_IDS"), false));
        ids.push_back(dao.campo(QStringLiteral("PRUEBA_IDS"), QStringLiteral("Id")).toLongLong());
        ids.push_back(escritura->Nuevo({++n}));
        // Dividing by 100,000 drops the counter and move-up digits, leaving exactly the clock's
        // seconds for the Id that Nuevo gave.
        EXPECT_EQ(ids[ids.size() - 2] / 100000, segundosDesde1999(t));
    }
    // Insertion order, Nuevo and prepared write interleaved, must match Id order, with no repeats
    // among the twelve.
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
    EXPECT_EQ(std::set<qint64>(ids.begin(), ids.end()).size(), ids.size());
    auto st = conn->prepare(QStringLiteral("SELECT N FROM PRUEBA_IDS ORDER BY Id"));
    std::vector<int> orden;
    while (st.step()) orden.push_back(st.value(0).toInt());
    std::vector<int> entrada(static_cast<size_t>(n));
    std::iota(entrada.begin(), entrada.end(), 1);
    // Reading back by Id gives N from 1 to 12 in order: six clock values with two rows each.
    EXPECT_EQ(orden, entrada);
}

TEST_F(DAO, FirstIdOfANewDayUsesTheCounterBeforeItsReset) {
    conn->exec(QStringLiteral("CREATE TABLE PRUEBA_IDS (Id INTEGER PRIMARY KEY, N INTEGER)"));
    auto nuevo = [&] {
        dao.Nuevo(QStringLiteral("PRUEBA_IDS"), false);
        return dao.campo(QStringLiteral("PRUEBA_IDS"), QStringLiteral("Id")).toLongLong();
    };
    // Counter 1 on 2024-03-05.
    EXPECT_EQ(nuevo(), idEsperado(ahora, 1));
    ahora = QDateTime(QDate(2024, 3, 6), QTime(8, 0, 0));
    // The first Id of 2024-03-06 still carries counter 2.
    EXPECT_EQ(nuevo(), idEsperado(ahora, 2));
    ahora = ahora.addSecs(1);
    // One second later the counter has started again at 1.
    EXPECT_EQ(nuevo(), idEsperado(ahora, 1));
}

TEST_F(DAO, ATakenIdMovesUpByOneAtMostAHundredTimes) {
    // A second object with a fresh counter in the same second gives the same Id.
    cClaseDatosDAO otro;
    preparar(otro);
    dao.campo(QStringLiteral("PRUEBA_UHCS"), QStringLiteral("D_UHC"), QStringLiteral("a"));
    otro.campo(QStringLiteral("PRUEBA_UHCS"), QStringLiteral("D_UHC"), QStringLiteral("b"));
    ASSERT_TRUE(dao.Nuevo(QStringLiteral("PRUEBA_UHCS"), false));
    // Both compute counter 1 at ahora; otro finds that Id taken by dao's row and moves up to the
    // next one.
    ASSERT_TRUE(otro.Nuevo(QStringLiteral("PRUEBA_UHCS"), true));
    const qint64 primero = idEsperado(ahora, 1);
    EXPECT_EQ(otro.campo(QStringLiteral("PRUEBA_UHCS"), QStringLiteral("Id")).toLongLong(),
              primero + 1);
    EXPECT_EQ(valor(QStringLiteral("D_UHC"), primero + 1).toString(), QStringLiteral("b"));

    // The next Id and the hundred above it are all taken: the 101st duplicate is raised.
    const qint64 siguiente = idEsperado(ahora, 2);
    {
        db::Transaction t(*conn);
        // Fills siguiente through siguiente + 100: the Id otro computes next and every move up by
        // one it may try.
        for (qint64 i = 0; i <= 100; ++i)
            conn->execute(QStringLiteral("INSERT INTO PRUEBA_UHCS (Id) VALUES (?)"),
                          {siguiente + i});
        t.commit();
    }
    const int antes = cuenta();
    // Once the tries run out the duplicate is raised as 3022: no row is written and no transaction
    // stays open.
    EXPECT_ERROR(otro.Nuevo(QStringLiteral("PRUEBA_UHCS"), true), 3022, "CDatos: Nuevo");
    EXPECT_EQ(cuenta(), antes);
    EXPECT_FALSE(conn->inTransaction());
}

TEST_F(DAO, DuplicateKeysAndRejectedStatementsGiveTheEngineError) {
    // A fresh DAO reports no error number and an empty text.
    EXPECT_EQ(dao.NumeroError(), 0);
    EXPECT_EQ(dao.TextoError(), QString());
    // A unique business key taken: 3022, nothing written.
    dao.campo(QStringLiteral("PRUEBA_UHCS"), QStringLiteral("CI_UHC"), 11);
    // CI_UHC 11 belongs to row 1.
    EXPECT_ERROR(dao.Nuevo(QStringLiteral("PRUEBA_UHCS"), true), 3022, "CDatos: Nuevo");
    EXPECT_EQ(cuenta(), 2);
    // The last error's number and text stay readable on the DAO after the throw.
    EXPECT_EQ(dao.NumeroError(), 3022);
    EXPECT_FALSE(dao.TextoError().isEmpty());

    // Ejecutar: values bound; a failure rolls its transaction back.
    EXPECT_TRUE(dao.Ejecutar(QStringLiteral("UPDATE PRUEBA_UHCS SET D_UHC = ? WHERE Id = ?"), true,
                             {QStringLiteral("O'Donnell"), 2}));
    // The quote in the bound value is stored as written.
    EXPECT_EQ(valor(QStringLiteral("D_UHC"), 2).toString(), QStringLiteral("O'Donnell"));
    // A statement that changes no row still returns true.
    EXPECT_TRUE(dao.Ejecutar(QStringLiteral("DELETE FROM PRUEBA_UHCS WHERE Id = 99"), false));
    // Setting CI_UHC to 11 on both rows breaks the UNIQUE key, so row 2 must keep 12 afterwards.
    EXPECT_ERROR(dao.Ejecutar(QStringLiteral("UPDATE PRUEBA_UHCS SET CI_UHC = 11"), true), 3022,
                 "CDatos: Ejecutar");
    EXPECT_EQ(valor(QStringLiteral("CI_UHC"), 2).toInt(), 12);
    EXPECT_FALSE(conn->inTransaction());
    // A missing table is 3075 from Ejecutar.
    EXPECT_ERROR(dao.Ejecutar(QStringLiteral("UPDATE NO_EXISTE SET A = 1"), false), 3075,
                 "CDatos: Ejecutar");
}

// ---------------------------------------------------------------- lists and saved queries

TEST_F(DAO, LeerListaGivesASnapshotAtItsFirstRowWithExactCount) {
    // Even with no matching row the snapshot knows its columns: the seven of PRUEBA_UHCS.
    const Instantanea vacia =
        dao.LeerLista(QStringLiteral("SELECT * FROM PRUEBA_UHCS WHERE CI_SOLICITUD = ?"), {99});
    EXPECT_EQ(vacia.numFilas(), 0);
    EXPECT_TRUE(vacia.alFinal());
    EXPECT_EQ(vacia.numColumnas(), 7);

    {
        db::Transaction t(*conn);
        // U000 to U249, zero-padded so that text order is number order.
        for (int i = 0; i < 250; ++i)
            conn->execute(
                QStringLiteral("INSERT INTO PRUEBA_UHCS (CI_SOLICITUD, D_UHC) VALUES (8, ?)"),
                {QStringLiteral("U%1").arg(i, 3, 10, QLatin1Char('0'))});
        t.commit();
    }
    Instantanea l = dao.LeerLista(
        QStringLiteral("SELECT D_UHC FROM PRUEBA_UHCS WHERE CI_SOLICITUD = ? ORDER BY D_UHC"), {8});
    EXPECT_EQ(l.numFilas(), 250);
    // The snapshot starts on its first row, position 0.
    EXPECT_EQ(l.posicion(), 0);
    // Column names are matched in any case.
    EXPECT_EQ(l.campo(QStringLiteral("d_uhc")).toString(), QStringLiteral("U000"));
    l.moverUltimo();
    EXPECT_EQ(l.campo(0).toString(), QStringLiteral("U249"));
    // Moving past the last row sets alFinal, and reading a field there is 3265 with an empty
    // source.
    l.moverSiguiente();
    EXPECT_TRUE(l.alFinal());
    EXPECT_ERROR(l.campo(0), 3265, "");
    // A missing table is 3075 from LeerLista.
    EXPECT_ERROR(dao.LeerLista(QStringLiteral("SELECT * FROM NO_EXISTE")), 3075, "LeerLista");
}

TEST_F(DAO, EjecutaQueryBindsParametersByNameFromParamQuery) {
    // Saved queries take :name parameters; the second query names the same parameter in two cases
    // and reports whether it is null.
    db::guardarConsulta(
        *conn, QStringLiteral("Uhcs de la solicitud"),
        QStringLiteral(
            "SELECT D_UHC FROM PRUEBA_UHCS WHERE CI_SOLICITUD = :CodSolicitud ORDER BY Id"));
    db::guardarConsulta(
        *conn, QStringLiteral("Cuenta de la solicitud"),
        QStringLiteral("SELECT count(*) AS N, :CodSolicitud IS NULL AS SIN FROM PRUEBA_UHCS "
                       "WHERE CI_SOLICITUD = :codsolicitud"));
    // Before any value is set, the parameter reads null and the query runs with it null, so SIN
    // comes out 1.
    EXPECT_TRUE(dao.ParamQuery(QStringLiteral("CodSolicitud")).isNull());
    EXPECT_EQ(dao.EjecutaQuery(QStringLiteral("Cuenta de la solicitud"))
                  .campo(QStringLiteral("SIN"))
                  .toInt(),
              1);

    // Set in upper case, the value is found by the query's mixed-case name.
    dao.ParamQuery(QStringLiteral("CODSOLICITUD"), 7);
    // The query name matches in any case, with square brackets round it.
    Instantanea r = dao.EjecutaQuery(QStringLiteral("[uhcs de la solicitud]"));
    EXPECT_EQ(r.numFilas(), 2);
    // Rows come in Id order: Norte, then Sur.
    EXPECT_EQ(r.campo(0).toString(), QStringLiteral("Norte"));
    // The same value serves a later query with a parameter of the same name.
    EXPECT_EQ(dao.EjecutaQuery(QStringLiteral("Cuenta de la solicitud"))
                  .campo(QStringLiteral("N"))
                  .toInt(),
              2);
    // An unknown query name is 3265.
    EXPECT_ERROR(dao.EjecutaQuery(QStringLiteral("No existe")), 3265, "EjecutaQuery");
}

TEST_F(DAO, AParameterSetByItsBracketedNameReachesTheQueryAndOneItLacksIsRefused) {
    // A technical person of request 7 without a course.
    conn->exec(
        QStringLiteral("INSERT INTO SOL_SERVICIOS_TECNICOS (CI_SOLICITUD, CI_SERTEC, T_NOMBRE_ST) "
                       "VALUES (7, 1, 'Ana')"));
    const QString sinCursos = QStringLiteral("CUANTOS SERVICIOS SIN CURSOS");
    // Brackets and a leading colon are both dropped from the name when it is set and when it is
    // read.
    dao.ParamQuery(QStringLiteral("[CODIGO_SOL]"), 7);
    EXPECT_EQ(dao.ParamQuery(QStringLiteral("codigo_sol")).toInt(), 7);
    EXPECT_EQ(dao.ParamQuery(QStringLiteral(":Codigo_Sol")).toInt(), 7);
    // The one service row of request 7 is found through the parameter.
    EXPECT_EQ(dao.EjecutaQuery(sinCursos).numFilas(), 1);

    // A name the query does not have would run it with its own parameter unset.
    dao.ParamQuery(QStringLiteral("[CODIGO_SOLICITUD]"), 8);
    // A parameter that is set but that the query lacks makes the call fail with 3265 and names
    // that parameter in the description.
    const auto e = errorDe([&] { dao.EjecutaQuery(sinCursos); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->numero(), 3265);
    EXPECT_EQ(e->fuente(), QStringLiteral("EjecutaQuery"));
    EXPECT_TRUE(e->descripcion().contains(QStringLiteral("CODIGO_SOLICITUD")))
        << qPrintable(e->descripcion());
    // The refusal is for that call: the values set stay for the next one.
    EXPECT_EQ(dao.EjecutaQuery(sinCursos).numFilas(), 1);
}

TEST_F(DAO, AnEmptyTextInANumberOrDateColumnIsStoredAsNull) {
    // Storage types of the three non-text columns joined together, then a bar and D_UHC's text.
    const auto tipos = [&](qint64 id) {
        return conn
            ->scalar(QStringLiteral("SELECT typeof(CI_SOLICITUD) || typeof(N_SUPERFICIE) || "
                                    "typeof(F_ALTA) || '|' || D_UHC FROM PRUEBA_UHCS WHERE Id = ?"),
                     {id})
            .toString();
    };
    // Both an empty text and a text of blanks.
    for (const char* vacio : {"", "   "}) {
        SCOPED_TRACE(vacio);
        const QString texto = QString::fromLatin1(vacio);
        ASSERT_TRUE(dao.LeerFila(QStringLiteral("PRUEBA_UHCS"), QStringLiteral("Id = ?"), {1}));
        for (const char* columna : {"CI_SOLICITUD", "N_SUPERFICIE", "F_ALTA", "D_UHC"})
            dao.campo(QStringLiteral("PRUEBA_UHCS"), QString::fromLatin1(columna), texto);
        // Actualizar stores null in the integer, real and date columns but keeps the text column's
        // value as given, blanks and all.
        EXPECT_TRUE(dao.Actualizar(QStringLiteral("PRUEBA_UHCS"), false));
        EXPECT_EQ(tipos(1), QStringLiteral("nullnullnull|") + texto);

        // Nulled so the new row does not clash with row 1, whose CI_UHC 11 the buffer still holds.
        dao.campo(QStringLiteral("PRUEBA_UHCS"), QStringLiteral("CI_UHC"), QVariant());
        EXPECT_TRUE(dao.Nuevo(QStringLiteral("PRUEBA_UHCS"), false));
        const qint64 id =
            dao.campo(QStringLiteral("PRUEBA_UHCS"), QStringLiteral("Id")).toLongLong();
        EXPECT_EQ(tipos(id), QStringLiteral("nullnullnull|"));  // Nuevo trims the text
    }
    // Numbers and dates given as text are kept.
    ASSERT_TRUE(dao.LeerFila(QStringLiteral("PRUEBA_UHCS"), QStringLiteral("Id = ?"), {2}));
    // Text "0" into a real column is kept as the number 0, which reads back as 0.0 when joined as
    // text.
    dao.campo(QStringLiteral("PRUEBA_UHCS"), QStringLiteral("N_SUPERFICIE"), QStringLiteral("0"));
    dao.campo(QStringLiteral("PRUEBA_UHCS"), QStringLiteral("F_ALTA"),
              QStringLiteral("2024-05-06"));
    EXPECT_TRUE(dao.Actualizar(QStringLiteral("PRUEBA_UHCS"), false));
    EXPECT_EQ(conn->scalar(QStringLiteral("SELECT N_SUPERFICIE || F_ALTA FROM PRUEBA_UHCS "
                                          "WHERE Id = 2 AND N_SUPERFICIE = 0"))
                  .toString(),
              QStringLiteral("0.02024-05-06"));
}

// ---------------------------------------------------------------- quoting catalogue

TEST_F(DAO, NecesitaComillasTellsTextColumnsFromTheirDeclaredType) {
    // Table and column names match in any case; of these four columns only the text one needs
    // quotes.
    EXPECT_TRUE(dao.NecesitaComillas(QStringLiteral("prueba_uhcs"), QStringLiteral("d_uhc")));
    EXPECT_FALSE(
        dao.NecesitaComillas(QStringLiteral("PRUEBA_UHCS"), QStringLiteral("CI_SOLICITUD")));
    EXPECT_FALSE(dao.NecesitaComillas(QStringLiteral("PRUEBA_UHCS"), QStringLiteral("F_ALTA")));
    EXPECT_FALSE(
        dao.NecesitaComillas(QStringLiteral("PRUEBA_UHCS"), QStringLiteral("N_SUPERFICIE")));
    // An unknown column is 9005, with upper-case names and its own source.
    const auto e = errorDe(
        [&] { dao.NecesitaComillas(QStringLiteral("prueba_uhcs"), QStringLiteral("nada")); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->numero(), 9005);
    EXPECT_EQ(e->descripcion(), QStringLiteral("El campo NADA no existe en la tabla PRUEBA_UHCS"));
    EXPECT_EQ(e->fuente(), QStringLiteral("CDAccess: NecesitaComillas"));
    // An unknown table is the same error.
    EXPECT_ERROR(dao.NecesitaComillas(QStringLiteral("NO_EXISTE"), QStringLiteral("A")), 9005,
                 "CDAccess: NecesitaComillas");

    // A column added later is found: the catalogue follows the schema.
    conn->exec(QStringLiteral("ALTER TABLE PRUEBA_UHCS ADD COLUMN RECINTO TEXT"));
    EXPECT_TRUE(dao.NecesitaComillas(QStringLiteral("PRUEBA_UHCS"), QStringLiteral("RECINTO")));
    conn->exec(QStringLiteral("ALTER TABLE PRUEBA_UHCS ADD COLUMN RARO GEOMETRIA"));
    // A declared type the catalogue does not map raises 9011 from CDAccess: Comillas rather than
    // guessing either way.
    EXPECT_ERROR(dao.NecesitaComillas(QStringLiteral("PRUEBA_UHCS"), QStringLiteral("RARO")), 9011,
                 "CDAccess: Comillas");
}

TEST(QuotingRule, ByEngineDataType) {
    // Codes 10 and 22 need quotes and 8 and 4 do not; 13, 0 and 24 raise 9011 naming the table and
    // column passed in.
    EXPECT_TRUE(cClaseDatosDAO::bComillasPorTipo(10, QStringLiteral("T"), QStringLiteral("C")));
    EXPECT_TRUE(cClaseDatosDAO::bComillasPorTipo(22, QStringLiteral("T"), QStringLiteral("C")));
    EXPECT_FALSE(cClaseDatosDAO::bComillasPorTipo(8, QStringLiteral("T"), QStringLiteral("C")));
    EXPECT_FALSE(cClaseDatosDAO::bComillasPorTipo(4, QStringLiteral("T"), QStringLiteral("C")));
    for (int tipo : {13, 0, 24}) {
        const auto e = errorDe([&] {
            cClaseDatosDAO::bComillasPorTipo(tipo, QStringLiteral("T"), QStringLiteral("C"));
        });
        ASSERT_TRUE(e);
        EXPECT_EQ(e->numero(), 9011);
        EXPECT_EQ(
            e->descripcion(),
            QStringLiteral("El tipo de datos de la columna C de la tabla T no está controlado"));
    }
    // Null and non-numeric text become 0; numbers and numeric text come back unchanged, with their
    // type kept.
    EXPECT_EQ(cClaseDatosDAO::vNuloACero(QVariant()), QVariant(0));
    EXPECT_EQ(cClaseDatosDAO::vNuloACero(QStringLiteral("abc")), QVariant(0));
    EXPECT_EQ(cClaseDatosDAO::vNuloACero(7), QVariant(7));
    EXPECT_EQ(cClaseDatosDAO::vNuloACero(QStringLiteral("7")), QVariant(QStringLiteral("7")));
}

// ---------------------------------------------------------------- row locks and presence files

class Presencia {
  public:
    // Creates the file if needed and holds an exclusive, non-blocking flock on it for the object's
    // life, as a running copy holds its own.
    Presencia(const QString& ruta)
        : fd_(::open(QFile::encodeName(ruta).constData(), O_RDWR | O_CREAT, 0600)) {
        EXPECT_GE(fd_, 0);
        EXPECT_EQ(::flock(fd_, LOCK_EX | LOCK_NB), 0);
    }
    // Closing the descriptor releases the flock, so leaving the scope stands for that copy ending.
    ~Presencia() { ::close(fd_); }

  private:
    int fd_;
};

// The file is closed on return, so no lock is held on it.
void crearFichero(const QString& ruta) {
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

TEST_F(DAO, UsuarioConectadoTestsOnlyPresenceFilesInsideItsFolder) {
    // No folder set yet: the working folder is not one the program gave.
    const QString antes = QDir::currentPath();
    // The working folder holds eva.red, which shows that an unset Directorio does not fall back to
    // it.
    ASSERT_TRUE(QDir::setCurrent(carpeta.ruta()));
    crearFichero(carpeta.fichero(QStringLiteral("eva.red")));
    EXPECT_FALSE(dao.UsuarioConectado(QStringLiteral("eva")));
    QDir::setCurrent(antes);
    // eva.red is neither reported nor removed.
    EXPECT_TRUE(QFileInfo::exists(carpeta.fichero(QStringLiteral("eva.red"))));

    QDir(carpeta.ruta()).mkdir(QStringLiteral("red"));
    const QString red = carpeta.fichero(QStringLiteral("red"));
    dao.Directorio(red);
    EXPECT_EQ(dao.Directorio(), red);
    // An empty name gives false.
    EXPECT_FALSE(dao.UsuarioConectado(QString()));
    EXPECT_FALSE(dao.UsuarioConectado(QStringLiteral("nadie")));

    crearFichero(red + QStringLiteral("/ana.red"));  // left by a copy that ended
    // An unlocked presence file counts as a copy that ended: false, and the file is removed.
    EXPECT_FALSE(dao.UsuarioConectado(QStringLiteral("ana")));
    EXPECT_FALSE(QFileInfo::exists(red + QStringLiteral("/ana.red")));

    {
        Presencia luis(red + QStringLiteral("/luis.red"));
        // While luis.red is locked the user counts as connected and the file stays.
        EXPECT_TRUE(dao.UsuarioConectado(QStringLiteral("luis")));
        EXPECT_TRUE(QFileInfo::exists(red + QStringLiteral("/luis.red")));
    }

    // A name that would lead out of the folder touches nothing.
    crearFichero(carpeta.fichero(QStringLiteral("fuera.red")));
    EXPECT_FALSE(dao.UsuarioConectado(QStringLiteral("../fuera")));
    EXPECT_TRUE(QFileInfo::exists(carpeta.fichero(QStringLiteral("fuera.red"))));

    // As the program sets it, Directorio is the database file itself: never a presence file.
    dao.Directorio(carpeta.rutaBaseDatos());
    EXPECT_FALSE(dao.UsuarioConectado(QStringLiteral("luis")));
    EXPECT_TRUE(QFileInfo::exists(carpeta.rutaBaseDatos()));
}

TEST_F(DAO, RowsLockedByAConnectedUserAreNeitherUpdatedNorDeleted) {
    // Row 1 names luis in its Bloqueo column.
    conn->exec(
        QStringLiteral("CREATE TABLE PRUEBA_BLOQUEO (Id INTEGER PRIMARY KEY, D TEXT, Bloqueo TEXT);"
                       "INSERT INTO PRUEBA_BLOQUEO VALUES (1, 'a', 'luis');"));
    // Presence files are looked for in the test folder itself, where luis.red is created below.
    dao.Directorio(carpeta.ruta());
    // The DAO's own user, which Bloqueo holds after its own write below.
    dao.Usuario(QStringLiteral("yo"));
    ASSERT_TRUE(dao.LeerFila(QStringLiteral("PRUEBA_BLOQUEO"), QStringLiteral("Id = ?"), {1}));
    dao.campo(QStringLiteral("PRUEBA_BLOQUEO"), QStringLiteral("D"), QStringLiteral("b"));
    {
        Presencia luis(carpeta.fichero(QStringLiteral("luis.red")));
        // With the third argument true, a row whose Bloqueo names a user with a locked presence
        // file is refused with 9003, naming luis.
        const auto a =
            errorDe([&] { dao.Actualizar(QStringLiteral("PRUEBA_BLOQUEO"), true, true); });
        ASSERT_TRUE(a);
        EXPECT_EQ(a->numero(), 9003);
        EXPECT_EQ(
            a->descripcion(),
            QStringLiteral(
                "Imposible actualizar la fila porque el usuario luis la bloqueó previamente"));
        EXPECT_EQ(a->fuente(), QStringLiteral("CDatos: Actualizar"));
        // Borrar of the same row is refused with 9004.
        const auto b = errorDe([&] { dao.Borrar(QStringLiteral("PRUEBA_BLOQUEO"), false); });
        ASSERT_TRUE(b);
        EXPECT_EQ(b->numero(), 9004);
        EXPECT_EQ(b->descripcion(),
                  QStringLiteral("La fila que intenta borrar está bloqueada por el usuario luis"));
    }
    // Neither refused call changed the row.
    EXPECT_EQ(conn->scalar(QStringLiteral("SELECT D FROM PRUEBA_BLOQUEO")).toString(),
              QStringLiteral("a"));
    // Luis's copy has ended: the row is ours to lock.
    EXPECT_TRUE(dao.Actualizar(QStringLiteral("PRUEBA_BLOQUEO"), false, true));
    // The write stored D and put the DAO's user yo into Bloqueo.
    EXPECT_EQ(conn->scalar(QStringLiteral("SELECT D || Bloqueo FROM PRUEBA_BLOQUEO")).toString(),
              QStringLiteral("byo"));
    // Asking for a lock on a table without the column fails.
    ASSERT_TRUE(dao.LeerFila(QStringLiteral("PRUEBA_UHCS"), QStringLiteral("Id = ?"), {1}));
    EXPECT_ERROR(dao.Actualizar(QStringLiteral("PRUEBA_UHCS"), false, false), 3265,
                 "CDatos: Actualizar");
}

// ---------------------------------------------------------------- lock conflicts

class Conflicto : public DAO {
  protected:
    // A second connection to the same database, used only to hold the lock.
    std::unique_ptr<db::Connection> otra = carpeta.abrir();

    void SetUp() override {
        DAO::SetUp();
        // Busy timeout 0: each access from conn fails at once while otra holds its lock, so the
        // only waiting is the DAO's own hook.
        conn->setBusyTimeout(0);
        db::guardarConsulta(*conn, QStringLiteral("Todas"),
                            QStringLiteral("SELECT * FROM PRUEBA_UHCS"));
        // Row 1 is buffered with a changed D_UHC before the lock is taken, so the Actualizar cases
        // have something to write.
        ASSERT_TRUE(dao.LeerFila(QStringLiteral("PRUEBA_UHCS"), QStringLiteral("Id = ?"), {1}));
        dao.campo(QStringLiteral("PRUEBA_UHCS"), QStringLiteral("D_UHC"),
                  QStringLiteral("Cambiada"));
        // From here every call the DAO makes on conn meets this lock until soltar.
        otra->exec(QStringLiteral("BEGIN EXCLUSIVE"));
    }
    void soltar() {
        // Rolls back only if a transaction is open, so a second call does nothing.
        if (otra->inTransaction()) otra->exec(QStringLiteral("ROLLBACK"));
    }
    // CI_UHC 99 is free, so a failure here comes from the lock and not from the unique key.
    void nuevaFila() {
        dao.campo(QStringLiteral("PRUEBA_UHCS"), QStringLiteral("CI_UHC"), 99);
        dao.Nuevo(QStringLiteral("PRUEBA_UHCS"), true);
    }
};

TEST_F(Conflicto, RetryAfterTheQuestionSucceedsOnceTheLockIsGone) {
    // The question comes only after 11 one-second waits; releasing the lock and answering yes lets
    // the retry succeed.
    responder = [&](const db::Error& e) {
        EXPECT_EQ(e.numero(), errores::Bloqueada);
        EXPECT_EQ(esperas, 11);
        soltar();
        return true;
    };
    nuevaFila();
    // One question, and no further waits after the retry.
    EXPECT_EQ(preguntas, 1);
    EXPECT_EQ(esperas, 11);
    EXPECT_EQ(
        conn->scalar(QStringLiteral("SELECT count(*) FROM PRUEBA_UHCS WHERE CI_UHC = 99")).toInt(),
        1);
}

TEST_F(Conflicto, ALockThatClearsWithinThreeWaitsAsksNothing) {
    // The lock goes during the third wait, so the next try succeeds before the question is due.
    alEsperar = [&](int n) {
        if (n == 3) soltar();
    };
    EXPECT_TRUE(dao.Actualizar(QStringLiteral("PRUEBA_UHCS"), true));
    EXPECT_EQ(esperas, 3);
    EXPECT_EQ(preguntas, 0);
    EXPECT_EQ(valor(QStringLiteral("D_UHC"), 1).toString(), QStringLiteral("Cambiada"));
}

TEST_F(Conflicto, YesGivesElevenMoreWaitsAndNoFailsWithNothingWritten) {
    // Yes to the first question and no to the second: 11 waits, a question, 11 more, a question,
    // then the error.
    responder = [&](const db::Error&) { return preguntas == 1; };
    EXPECT_ERROR(nuevaFila(), errores::Bloqueada, "CDatos: Nuevo");
    EXPECT_EQ(preguntas, 2);
    EXPECT_EQ(esperas, 22);
    soltar();
    EXPECT_FALSE(conn->inTransaction());
    // Nothing was written: still the two fixture rows.
    EXPECT_EQ(cuenta(), 2);
    // The DAO keeps the lock error as its last error.
    EXPECT_EQ(dao.NumeroError(), errores::Bloqueada);
}

TEST_F(Conflicto, EveryMemberThatTouchesTheDatabaseWaitsAndGivesUpWithItsSource) {
    // Each question is answered no, so each member ends after 11 waits and one question.
    responder = [](const db::Error&) { return false; };
    const std::vector<std::pair<const char*, std::function<void()>>> casos = {
        {"CDatos: Actualizar", [&] { dao.Actualizar(QStringLiteral("PRUEBA_UHCS"), false); }},
        {"CDatos: Borrar", [&] { dao.Borrar(QStringLiteral("PRUEBA_UHCS"), true); }},
        {"CDatos: Nuevo", [&] { nuevaFila(); }},
        {"CDatos: LeerFila",
         [&] { dao.LeerFila(QStringLiteral("PRUEBA_UHCS"), QStringLiteral("Id = ?"), {2}); }},
        {"LeerLista", [&] { dao.LeerLista(QStringLiteral("SELECT * FROM PRUEBA_UHCS")); }},
        {"EjecutaQuery", [&] { dao.EjecutaQuery(QStringLiteral("Todas")); }},
        {"CDatos: Ejecutar",
         [&] { dao.Ejecutar(QStringLiteral("DELETE FROM PRUEBA_UHCS"), true); }},
    };
    // The counters are reset for each case because the fixture keeps them across calls.
    for (const auto& [fuente, llamada] : casos) {
        esperas = 0;
        preguntas = 0;
        const auto e = errorDe(llamada);
        ASSERT_TRUE(e) << fuente;
        EXPECT_EQ(e->numero(), errores::Bloqueada) << fuente;
        EXPECT_EQ(e->fuente(), QString::fromUtf8(fuente));
        EXPECT_EQ(esperas, 11) << fuente;
        EXPECT_EQ(preguntas, 1) << fuente;
        // A failed call leaves no transaction of its own open.
        EXPECT_FALSE(conn->inTransaction()) << fuente;
    }
    soltar();
    EXPECT_EQ(cuenta(), 2);
    // Row 1 keeps Norte: the buffered Cambiada was never written.
    EXPECT_EQ(valor(QStringLiteral("D_UHC"), 1).toString(), QStringLiteral("Norte"));
}

TEST_F(Conflicto, TheQuestionGoesThroughTheSystemMessageBox) {
    // Yes, No and Cancel; Cancel gives up like No.
    for (const Respuesta respuesta : {Respuesta::No, Respuesta::Cancelar}) {
        // A script that expects the system message box with that text and gives the chosen answer.
        test::GuionInstalado guion;
        guion->esperaSistema(QStringLiteral(" ¿Reintentar?"), respuesta);
        // No question hook is installed on this DAO, only a wait counter, so the question reaches
        // the message box.
        cClaseDatosDAO propio;
        esperas = 0;
        propio.fijarEspera([&](std::chrono::milliseconds) { ++esperas; });
        propio.Conexion(conn.get());
        EXPECT_ERROR(propio.Ejecutar(QStringLiteral("DELETE FROM PRUEBA_UHCS"), false),
                     errores::Bloqueada, "CDatos: Ejecutar");
        // One message box for the failed call, with the whole question as its text, Sucesos as its
        // extra field and the Yes/No/Cancel buttons.
        ASSERT_EQ(guion->llamadas().size(), 1u);
        EXPECT_EQ(guion->llamadas()[0].texto,
                  QStringLiteral("La base de datos está bloqueada por otro usuario o proceso."
                                 " ¿Reintentar?"));
        EXPECT_EQ(guion->llamadas()[0].extra, QStringLiteral("Sucesos"));
        EXPECT_EQ(guion->llamadas()[0].botones, static_cast<int>(Botones::SiNoCancelar));
        // Still 11 waits before the question.
        EXPECT_EQ(esperas, 11);
    }
}

}  // namespace
