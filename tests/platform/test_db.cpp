/*
 * Checks the encrypted database connection, each test on a fresh file in a temporary folder,
 * created under a fixed key with one table T whose code column is unique under the ES collation.
 * Failures are checked by error number: 3022 for a duplicate key, 3024 for a missing file, 3044
 * for a missing folder and 3061 for too few values. Named codes cover a wrong key and another
 * account's file. Other tests cover nested transactions, binding by name and by position, the
 * Spanish collation and LIKE, the kinds values come back as, encryption on disk and export to a
 * keyed copy.
 */
#include "platform/db/Database.h"
#include "support/Soporte.h"

#include <QFile>
#include <QFileInfo>

#include <sqlcipher/sqlite3.h>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace pi;
using pi::db::Connection;

namespace {

class BaseDatos : public ::testing::Test {
  protected:
    test::CarpetaTemporal carpeta{false};
    // ruta is built from carpeta, so carpeta must stay declared first.
    QString ruta = carpeta.fichero(QStringLiteral("prueba.mdb"));
    std::unique_ptr<Connection> conn;

    void SetUp() override {
        // SetUp creates the file; tests that reopen it reset conn first.
        conn = Connection::create(ruta, QStringLiteral("clave"));
        conn->exec(
            QStringLiteral("CREATE TABLE T (ID INTEGER PRIMARY KEY, C_CODIGO TEXT COLLATE ES "
                           "UNIQUE, N_VALOR REAL)"));
    }
};

TEST_F(BaseDatos, DuplicatePrimaryKeyAndUniqueIndexRaise3022) {
    conn->execute(QStringLiteral("INSERT INTO T VALUES (1, 'a', 1)"));
    // A second row with ID 1 breaks the primary key.
    EXPECT_EQ(test::numeroDeError(
                  [&] { conn->execute(QStringLiteral("INSERT INTO T VALUES (1, 'b', 1)")); }),
              3022);
    // Unique under the Spanish collation: "A" is the same code as "a".
    EXPECT_EQ(test::numeroDeError(
                  [&] { conn->execute(QStringLiteral("INSERT INTO T VALUES (2, 'A', 1)")); }),
              3022);
}

TEST_F(BaseDatos, WrongKeyOrNonDatabaseFailsAtOpen) {
    // The created connection is closed before the file is opened again.
    conn.reset();
    EXPECT_EQ(test::numeroDeError([&] { Connection::open(ruta, QStringLiteral("otra")); }),
              errores::FormatoNoReconocido);
    // A file of 4096 bytes of "x" is no database under any key.
    const QString texto = carpeta.fichero(QStringLiteral("texto.mdb"));
    QFile f(texto);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
    f.close();
    EXPECT_EQ(test::numeroDeError([&] { Connection::open(texto, QStringLiteral("clave")); }),
              errores::FormatoNoReconocido);
    // The right key still opens the first file, so the earlier refusal came from the key.
    EXPECT_NO_THROW(Connection::open(ruta, QStringLiteral("clave")));
}

// open opens the user's own file and refuses another account's, looking at the file the engine
// itself opened: also one put at the name just before the engine opens it, after any look by
// name.
TEST_F(BaseDatos, OpenRefusesAnotherAccountsFileOnTheFileTheEngineOpened) {
    // Giving a file to another account needs chown as the superuser.
    if (::geteuid() != 0) GTEST_SKIP() << "another account's file needs the superuser to make";
    // Any owner other than the running account serves here.
    constexpr uid_t kOtra = 65534;
    conn.reset();
    EXPECT_NO_THROW(Connection::open(ruta, QStringLiteral("clave")));
    const QString ajena = carpeta.fichero(QStringLiteral("ajena.mdb"));
    ASSERT_TRUE(QFile::copy(ruta, ajena));
    ASSERT_EQ(::chown(QFile::encodeName(ajena).constData(), kOtra, kOtra), 0);
    // Opening must throw FicheroAjeno naming that owner, with SinPermiso and a description
    // beginning with the path; an open that succeeds fails the test.
    const auto rechazada = [&](const QString& r) {
        try {
            Connection::open(r, QStringLiteral("clave"));
            ADD_FAILURE() << "opened " << r.toStdString();
        } catch (const db::FicheroAjeno& e) {
            EXPECT_EQ(e.dueno(), kOtra);
            EXPECT_EQ(e.numero(), errores::SinPermiso);
            EXPECT_TRUE(e.descripcion().startsWith(QStringLiteral("El fichero «%1» es de otra "
                                                                  "cuenta del equipo")
                                                       .arg(r)))
                << e.descripcion().toStdString();
        }
    };
    rechazada(ajena);

    // Another account's file takes the user's name just as the engine opens it, and gives it
    // back at once: a look by name, before or after, sees only the user's file.
    sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    // The replacement open must convert to a plain function pointer, so it captures nothing and
    // reaches its state through statics.
    static sqlite3_syscall_ptr anterior = nullptr;
    static QByteArray suya, aparte, otra;
    static int cambios = 0;
    anterior = vfs->xGetSystemCall(vfs, "open");
    suya = QFile::encodeName(ruta);
    aparte = QFile::encodeName(carpeta.fichero(QStringLiteral("aparte.mdb")));
    otra = QFile::encodeName(ajena);
    // When the engine opens the user's path, the user's file is moved aside and the other
    // account's file is put at its name just for the real open. Both go back at once, and errno is
    // kept across the renames so the engine sees open's own error.
    const auto cambiar = [](const char* nombre, int banderas, int modo) {
        const bool esa = suya == nombre;
        if (esa && ::rename(suya.constData(), aparte.constData()) == 0 &&
            ::rename(otra.constData(), suya.constData()) == 0)
            ++cambios;
        const int fd =
            reinterpret_cast<int (*)(const char*, int, int)>(anterior)(nombre, banderas, modo);
        if (esa) {
            const int error = errno;
            ::rename(suya.constData(), otra.constData());
            ::rename(aparte.constData(), suya.constData());
            errno = error;
        }
        return fd;
    };
    ASSERT_EQ(vfs->xSetSystemCall(vfs, "open", reinterpret_cast<sqlite3_syscall_ptr>(+cambiar)),
              SQLITE_OK);
    // A refusal here can only come from looking at the opened file, since by name the user's own
    // file is there before and after.
    rechazada(ruta);
    // The engine's own open is put back before anything else opens a file.
    vfs->xSetSystemCall(vfs, "open", anterior);
    EXPECT_GT(cambios, 0) << "the file was not put in place";
    // The name holds the user's file again, and it opens.
    struct stat datos {};
    ASSERT_EQ(::stat(suya.constData(), &datos), 0);
    EXPECT_EQ(datos.st_uid, ::geteuid());
    EXPECT_NO_THROW(Connection::open(ruta, QStringLiteral("clave")));
}

TEST_F(BaseDatos, FileIsEncryptedOnDisk) {
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // A plain SQLite file starts with the text "SQLite format 3"; an encrypted one shows no such
    // header.
    EXPECT_FALSE(f.read(16).startsWith("SQLite format 3"));
}

TEST_F(BaseDatos, MissingFileOrFolderGivesNotFoundAndCreatesNothing) {
    const QString falta = carpeta.fichero(QStringLiteral("no.mdb"));
    // Opening never creates the file, so nothing is left at the name.
    EXPECT_EQ(test::numeroDeError([&] { Connection::open(falta, QStringLiteral("clave")); }), 3024);
    EXPECT_FALSE(QFileInfo::exists(falta));
    const QString sinCarpeta = carpeta.fichero(QStringLiteral("nada/pi.mdb"));
    // A path through a missing folder gives 3044 instead.
    EXPECT_EQ(test::numeroDeError([&] { Connection::open(sinCarpeta, QStringLiteral("clave")); }),
              3044);
}

TEST_F(BaseDatos, TransactionRollsBackUnlessCommitted) {
    {
        db::Transaction t(*conn);
        conn->execute(QStringLiteral("INSERT INTO T VALUES (1, 'a', 1)"));
        {
            db::Transaction interna(*conn);
            conn->execute(QStringLiteral("INSERT INTO T VALUES (2, 'b', 1)"));
        }  // inner rolled back alone
        // Only the outer transaction's row is left inside it.
        EXPECT_EQ(conn->scalar(QStringLiteral("SELECT count(*) FROM T")).toInt(), 1);
    }
    // Leaving the outer transaction uncommitted rolls back row 1 too.
    EXPECT_EQ(conn->scalar(QStringLiteral("SELECT count(*) FROM T")).toInt(), 0);
    {
        db::Transaction t(*conn);
        conn->execute(QStringLiteral("INSERT INTO T VALUES (3, 'c', 1)"));
        t.commit();
    }
    // The committed row stays, and no transaction is left open.
    EXPECT_EQ(conn->scalar(QStringLiteral("SELECT count(*) FROM T")).toInt(), 1);
    EXPECT_FALSE(conn->inTransaction());
}

TEST_F(BaseDatos, HostileTextTravelsUnchangedThroughParameters) {
    const QStringList valores = {QStringLiteral("O'Brien"), QStringLiteral("' OR 1=1 --"),
                                 QStringLiteral("x\"; DROP TABLE T; --")};
    qlonglong id = 1;
    for (const QString& v : valores) {
        auto st =
            conn->prepare(QStringLiteral("INSERT INTO T (ID, C_CODIGO) VALUES (:id, :codigo)"));
        // ":id" is bound under "ID" and ":codigo" under "[Codigo]", so binding by name ignores
        // case, the colon and brackets.
        st.bind(QStringLiteral("ID"), id++).bind(QStringLiteral("[Codigo]"), v).run();
    }
    for (const QString& v : valores) {
        // Each text reads back unchanged through a positional parameter, and three rows remain, so
        // none of the texts ran as SQL.
        EXPECT_EQ(conn->scalar(QStringLiteral("SELECT C_CODIGO FROM T WHERE C_CODIGO = ?"), {v})
                      .toString(),
                  v);
    }
    EXPECT_EQ(conn->scalar(QStringLiteral("SELECT count(*) FROM T")).toInt(), 3);
}

TEST_F(BaseDatos, SpanishCollationAndLikeFoldCaseAndAccents) {
    // Under ES, "Ñandú" equals "ñandu", so case and accents fold, but "nandu" does not, so ñ stays
    // its own letter.
    EXPECT_EQ(conn->scalar(QStringLiteral("SELECT ?1 = ?2 COLLATE ES"),
                           {QStringLiteral("Ñandú"), QStringLiteral("ñandu")})
                  .toInt(),
              1);
    EXPECT_EQ(conn->scalar(QStringLiteral("SELECT ?1 = ?2 COLLATE ES"),
                           {QStringLiteral("nandu"), QStringLiteral("ñandu")})
                  .toInt(),
              0);
    // LIKE folds both case and accents as well.
    EXPECT_EQ(conn->scalar(QStringLiteral("SELECT ?1 LIKE ?2"),
                           {QStringLiteral("CAÑADA DEL RÍO"), QStringLiteral("%ñada del rio%")})
                  .toInt(),
              1);
    // ñ sorts after n and before o.
    conn->exec(QStringLiteral(
        "INSERT INTO T (ID, C_CODIGO) VALUES (1,'oca'),(2,'ñu'),(3,'nube'),(4,'Ávila')"));
    auto st = conn->prepare(QStringLiteral("SELECT C_CODIGO FROM T ORDER BY C_CODIGO"));
    QStringList orden;
    while (st.step()) orden << st.text(0);
    // "Ávila" sorts as an a, first.
    EXPECT_EQ(orden, (QStringList{"Ávila", "nube", "ñu", "oca"}));
}

TEST_F(BaseDatos, ValuesKeepTheirKindAndDatesStoreAsSortableText) {
    auto st = conn->prepare(QStringLiteral("INSERT INTO T VALUES (?, ?, ?)"));
    // 9007199254740993 is 2^53 + 1, which a double cannot hold, so reading it back exact shows the
    // integer never passed through a floating value.
    st.bindAll({Q_INT64_C(9007199254740993), QDate(2024, 3, 5), 1234.5}).run();
    auto rd = conn->prepare(QStringLiteral("SELECT ID, C_CODIGO, N_VALOR FROM T"));
    ASSERT_TRUE(rd.step());
    EXPECT_EQ(rd.value(0).toLongLong(), Q_INT64_C(9007199254740993));
    // The date comes back as ISO text, year first, which sorts in date order.
    EXPECT_EQ(rd.value(1).toString(), QStringLiteral("2024-03-05"));
    EXPECT_DOUBLE_EQ(rd.value(2).toDouble(), 1234.5);
}

TEST_F(BaseDatos, ExportMakesAKeyedCopyThatOpens) {
    conn->execute(QStringLiteral("INSERT INTO T VALUES (1, 'a', 1)"));
    const QString copia = carpeta.fichero(QStringLiteral("copia.mdb"));
    // The copy is keyed with the given key and opens with it.
    conn->exportTo(copia, QStringLiteral("clave"));
    auto otra = Connection::open(copia, QStringLiteral("clave"));
    EXPECT_EQ(otra->scalar(QStringLiteral("SELECT C_CODIGO FROM T")).toString(),
              QStringLiteral("a"));

    // Also from a connection that open() gave, which may not create files itself.
    const QString segunda = carpeta.fichero(QStringLiteral("segunda.mdb"));
    otra->exportTo(segunda, QStringLiteral("clave"));
    EXPECT_EQ(Connection::open(segunda, QStringLiteral("clave"))
                  ->scalar(QStringLiteral("SELECT C_CODIGO FROM T"))
                  .toString(),
              QStringLiteral("a"));
}

}  // namespace

namespace {
TEST_F(BaseDatos, AStatementGivenTooFewValuesIsRefused) {
    conn->execute(QStringLiteral("INSERT INTO T VALUES (1, 'a', 1)"));
    // Two placeholders with one value give 3061, and so does a placeholder given no value at all;
    // neither statement runs, so the one row stays.
    EXPECT_EQ(test::numeroDeError([&] {
                  conn->scalar(QStringLiteral("SELECT 1 FROM T WHERE ID = ? AND C_CODIGO = ?"),
                               {1});
              }),
              3061);
    EXPECT_EQ(
        test::numeroDeError([&] { conn->execute(QStringLiteral("DELETE FROM T WHERE ID = ?")); }),
        3061);
    EXPECT_EQ(conn->scalar(QStringLiteral("SELECT count(*) FROM T")).toInt(), 1);
}
}  // namespace
