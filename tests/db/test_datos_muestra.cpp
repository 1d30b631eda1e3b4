// Loading the code tables' data files into the default database.
#include "app/BaseDatosPorDefecto.h"
#include "support/Soporte.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace pi;

namespace {

// A db folder of the test's own: one table and its data files.
class FicheroDatos : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    QString scripts = dir.filePath(QStringLiteral("db"));
    QString salida = dir.filePath(QStringLiteral("pi.mdb"));

    void SetUp() override {
        QDir().mkpath(QDir(scripts).filePath(QStringLiteral("datos")));
        escribir(QStringLiteral("000_tablas.sql"),
                 "CREATE TABLE CONSULTAS_GUARDADAS (NOMBRE TEXT PRIMARY KEY, SQL TEXT);"
                 "CREATE TABLE ENTIDADES (C_ENTIDAD TEXT PRIMARY KEY, D_ENTIDAD TEXT, "
                 "N_ORDEN INTEGER, N_SUP REAL);");
    }
    void escribir(const QString& nombre, const QByteArray& contenido) {
        QFile f(QDir(scripts).filePath(nombre));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenido);
    }
    void crear() { crearBaseDatosPorDefecto(scripts, salida, test::CarpetaTemporal::clave()); }
};

TEST_F(FicheroDatos, ValuesLoadAsWrittenWithEmptyFieldsNull) {
    // A byte-order mark, CR LF line ends, columns in an order of their own and a blank last line.
    escribir(QStringLiteral("datos/entidades.tsv"),
             "\xEF\xBB\xBF"
             "N_SUP\tc_entidad\tD_ENTIDAD\tN_ORDEN\r\n"
             "12.5\tE1\tCalidad D'Origen \"Sur\"\t7\r\n"
             "\tE2\t\t\r\n"
             "\r\n");
    crear();
    auto conn = db::Connection::open(salida, test::CarpetaTemporal::clave());
    auto st = conn->prepare(QStringLiteral(
        "SELECT C_ENTIDAD, D_ENTIDAD, typeof(N_ORDEN), N_ORDEN, N_SUP FROM ENTIDADES "
        "ORDER BY C_ENTIDAD"));
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.text(1), QStringLiteral("Calidad D'Origen \"Sur\""));
    EXPECT_EQ(st.text(2), QStringLiteral("integer"));
    EXPECT_EQ(st.value(3), QVariant(qlonglong(7)));
    EXPECT_EQ(st.value(4), QVariant(12.5));
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.text(0), QStringLiteral("E2"));
    EXPECT_FALSE(st.value(1).isValid());
    EXPECT_FALSE(st.value(3).isValid());
    EXPECT_FALSE(st.step());
}

TEST_F(FicheroDatos, AFileTheSchemaDoesNotAcceptStopsTheBuildNamingIt) {
    struct Caso {
        const char* fichero;
        QByteArray contenido;
        const char* descripcion;
    };
    const Caso casos[] = {
        {"ENTIDADES.tsv", "C_ENTIDAD\tNOMBRE\nE1\tUno\n",
         "La columna NOMBRE no existe en la tabla ENTIDADES."},
        {"ENTIDADES_CERT.tsv", "C_ENTIDAD\nE1\n",
         "La tabla ENTIDADES_CERT no existe en la base de datos."},
        {"ENTIDADES.tsv", "C_ENTIDAD\tc_entidad\nE1\tE1\n", "La columna C_ENTIDAD está repetida."},
        {"ENTIDADES.tsv", "C_ENTIDAD\tD_ENTIDAD\nE1\tUno\nE2\n",
         "Línea 3: tiene 1 campos y la primera línea 2."},
        {"ENTIDADES.tsv", "C_ENTIDAD\tN_SUP\nE1\t12,5\n",
         "Línea 2: el valor «12,5» de la columna N_SUP no es un número."},
        {"ENTIDADES.tsv", "C_ENTIDAD\nE1\nE2\nE1\n", "Línea 4: "},
        {"ENTIDADES.tsv", "", "La primera línea debe tener los nombres de las columnas."},
    };
    crear();
    QFile f(salida);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray antes = f.readAll();
    f.close();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.contenido.toStdString());
        const QString nombre = QStringLiteral("datos/") + QString::fromLatin1(c.fichero);
        escribir(nombre, c.contenido);
        try {
            crear();
            ADD_FAILURE() << "the file was accepted";
        } catch (const db::Error& e) {
            EXPECT_EQ(e.fuente().toStdString(), nombre.toStdString());
            EXPECT_TRUE(e.descripcion().startsWith(QString::fromUtf8(c.descripcion)))
                << e.descripcion().toStdString();
        }
        QFile::remove(QDir(scripts).filePath(nombre));
        // The previous build stays in place.
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), antes);
        f.close();
    }
}

}  // namespace
