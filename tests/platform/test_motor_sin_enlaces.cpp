// The database engine opens only its own files: a link, or a file of another name too, at a
// database's name or its journal's is never written or created through; what is refused is
// said in words.
#include "platform/core/CuentaAjena.h"
#include "platform/core/MotivosFichero.h"
#include "platform/db/AperturaMotor.h"
#include "platform/db/Database.h"
#include "support/EstadoFichero.h"
#include "support/Soporte.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

using namespace pi;
using pi::db::Connection;

namespace {

const QString kClave = QStringLiteral("clave");

// The description of the db::Error that `f` raises, with its number.
std::pair<long, QString> fallo(const std::function<void()>& f) {
    try {
        f();
    } catch (const db::Error& e) {
        return {e.numero(), e.descripcion()};
    }
    return {0, {}};
}

// The migration's work copy in a program folder, and a file of the user's elsewhere.
class MotorSinEnlaces : public ::testing::Test {
  protected:
    void SetUp() override {
        Connection::create(base, kClave)->exec(QStringLiteral("CREATE TABLE T (ID INTEGER)"));
        ASSERT_TRUE(test::escribirFichero(privado, "echo hola\n"));
        ASSERT_EQ(::chmod(QFile::encodeName(privado).constData(), 0640), 0);
    }
    int filas() {
        return Connection::open(base, kClave)
            ->scalar(QStringLiteral("SELECT count(*) FROM T"))
            .toInt();
    }

    test::CarpetaTemporal carpeta{false};
    QTemporaryDir fuera;
    const QString base = carpeta.fichero(QStringLiteral("PI_TMP.MDB"));
    const QString diario = base + QStringLiteral("-journal");
    const QString privado = fuera.filePath(QStringLiteral(".bash_profile"));
    const QString nada = fuera.filePath(QStringLiteral(".profile"));
};

}  // namespace

// Put at the journal's name while the database is open (every commit removes the journal): the
// next write stores its row, and the file the link names keeps its bytes and its mode, or is
// not made.
TEST_F(MotorSinEnlaces, ALinkAtTheJournalsNameIsNeitherWrittenNorCreatedThrough) {
    const struct {
        const char* nombre;
        QString destino;
        bool simbolico;
    } casos[] = {{"a link to a file of the user's", privado, true},
                 {"a link to nothing", nada, true},
                 {"another name of a file of the user's", privado, false}};
    int fila = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        const auto antes = test::estadoFichero(privado);
        {
            auto conn = Connection::open(base, kClave);
            conn->execute(QStringLiteral("INSERT INTO T VALUES (?)"), {++fila});
            ASSERT_TRUE(test::enlazarFichero(c.destino, diario, c.simbolico));
            EXPECT_NO_THROW(conn->execute(QStringLiteral("INSERT INTO T VALUES (?)"), {++fila}));
        }
        EXPECT_EQ(test::estadoFichero(privado), antes);
        EXPECT_FALSE(test::estadoFichero(nada).existe);
        EXPECT_EQ(filas(), fila);
        QFile::remove(diario);
    }
}

// A journal that begins as an interrupted transaction's, which the engine would play back, and
// has another name too: it is neither opened nor removed, and the refusal names it.
TEST_F(MotorSinEnlaces, AJournalToPlayBackThatHasAnotherNameIsRefusedInWords) {
    const QString guardado = fuera.filePath(QStringLiteral("diario.bak"));
    ASSERT_TRUE(test::escribirFichero(
        guardado, QByteArray("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8) + QByteArray(504, '\0')));
    ASSERT_TRUE(test::enlazarFichero(guardado, diario, false));
    const auto antes = test::estadoFichero(guardado);
    const auto [numero, texto] = fallo([&] { Connection::open(base, kClave); });
    EXPECT_EQ(numero, errores::AccesoRuta);
    EXPECT_EQ(texto, QStringLiteral("No se puede abrir «%1»: es otro nombre de un fichero que "
                                    "tiene más de uno (un enlace duro), y la base de datos no lo "
                                    "abre.")
                         .arg(diario));
    EXPECT_EQ(test::estadoFichero(guardado), antes);
    EXPECT_EQ(test::estadoFichero(diario), antes);
}

// A database reached by a link or by another of its names, opened or attached: refused in
// words, whichever check meets it first.
TEST_F(MotorSinEnlaces, ADatabaseNamedByALinkOrAnotherNameIsRefusedInWords) {
    const QString otra = fuera.filePath(QStringLiteral("otra.mdb"));
    Connection::create(otra, kClave)->exec(QStringLiteral("CREATE TABLE T (ID INTEGER)"));
    const QString nombre = carpeta.fichero(QStringLiteral("pi.mdb"));
    const QString enlace = QStringLiteral(
        "es un enlace a otro fichero, y la base de datos no se "
        "abre ni se escribe a través de él");
    const QString duro = QStringLiteral(
        "es otro nombre de un fichero que tiene más de uno (un "
        "enlace duro), y la base de datos no lo abre");
    const struct {
        const char* nombre;
        bool simbolico;
        QString motivo;
    } casos[] = {{"a link", true, enlace}, {"another name", false, duro}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        QFile::remove(nombre);
        ASSERT_TRUE(test::enlazarFichero(otra, nombre, c.simbolico));
        const auto antes = test::estadoFichero(otra);
        const QString esperado =
            QStringLiteral("No se puede abrir «%1»: %2.").arg(nombre, c.motivo);
        const auto abierta = fallo([&] { Connection::open(nombre, kClave); });
        EXPECT_EQ(abierta, std::make_pair(errores::AccesoRuta, esperado));
        auto conn = Connection::open(base, kClave);
        const auto adjunta = fallo([&] {
            conn->execute(QStringLiteral("ATTACH DATABASE ?1 AS otra KEY ?2"), {nombre, kClave});
        });
        EXPECT_EQ(adjunta, std::make_pair(errores::AccesoRuta, esperado));
        EXPECT_EQ(test::estadoFichero(otra), antes);
    }
}

// A new copy's name is free, but not its journal's: what stands there is decided as at any
// other name of the engine's, also where the engine would only remove it unseen. Another
// account's file goes with a note; a folder that cannot be removed stops the copy, named, and
// no copy is left.
TEST_F(MotorSinEnlaces, WhatStandsAtAFreshCopysJournalIsDecidedAsAnywhereElse) {
    if (::geteuid() != 0) GTEST_SKIP() << "another account's file needs the superuser to make";
    constexpr uid_t kOtra = 65534;
    const QString copia = carpeta.fichero(QStringLiteral("COPIA.MDB"));
    const QString suyo = copia + QStringLiteral("-journal");
    const struct {
        const char* nombre;
        bool carpetaLlena;  // else another account's journal header
    } casos[] = {{"another account's file", false}, {"a folder with a file in it", true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        const QByteArray n = QFile::encodeName(suyo);
        if (c.carpetaLlena) {
            ASSERT_EQ(::mkdir(n.constData(), 0700), 0);
            ASSERT_TRUE(test::escribirFichero(suyo + QStringLiteral("/algo"), "algo"));
        } else {
            ASSERT_TRUE(test::escribirFichero(
                suyo, QByteArray("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8) + QByteArray(504, '\0')));
            ASSERT_EQ(::chown(n.constData(), kOtra, kOtra), 0);
        }
        db::tomarAnexosQuitados();
        const auto hecho = fallo([&] { Connection::open(base, kClave)->exportTo(copia, kClave); });
        const std::vector<QString> notas = db::tomarAnexosQuitados();
        if (c.carpetaLlena) {
            EXPECT_EQ(hecho,
                      std::make_pair(errores::AccesoRuta,
                                     QStringLiteral("No se puede abrir «%1»: es una carpeta, "
                                                    "no un fichero, y la base de datos no "
                                                    "la usa, y no se puede quitar: %2.")
                                         .arg(suyo, textoErrorSistema(ENOTEMPTY))));
            EXPECT_TRUE(notas.empty());
            EXPECT_FALSE(QFileInfo::exists(copia)) << "a copy was left";
            EXPECT_TRUE(QFileInfo(suyo).isDir());
            QDir(suyo).removeRecursively();
        } else {
            EXPECT_EQ(hecho.first, 0) << hecho.second.toStdString();
            EXPECT_EQ(notas, std::vector<QString>{textoAnexoAjenoQuitado(suyo, kOtra)});
            EXPECT_EQ(Connection::open(copia, kClave)
                          ->scalar(QStringLiteral("SELECT count(*) FROM T"))
                          .toInt(),
                      0);
            QFile::remove(copia);
        }
    }
}
