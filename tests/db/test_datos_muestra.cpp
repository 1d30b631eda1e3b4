// The code tables' sample that the build loads from db/datos, and the loading of data files.
#include "app/BaseDatosPorDefecto.h"
#include "support/Soporte.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace pi;

namespace {

// What the program's rules and editors rely on, each as a query and the value it must give.
struct Comprobacion {
    // Label that SCOPED_TRACE attaches to any failure in this check, so the test output names the
    // rule that broke.
    const char* que;
    // The query is read as UTF-8, because some checks compare accented names. If the text contains
    // ?1, the loop binds today's date to it; every other query runs with no parameters.
    const char* sql;
    // Compared as text with the query's scalar result, since both sides go through
    // QVariant::toString. So 0, 1 and strings such as "23S,28N,41S" are checked the same way. A
    // true comparison such as COUNT(*) > 3 gives SQLite's 1.
    QVariant esperado;
};

// EXPECT_EQ keeps going after a mismatch, so one run reports every broken rule, each tagged with
// its label.
TEST(DatosMuestra, TheDefaultDatabaseHoldsWhatTheProgramReliesOn) {
    test::CarpetaTemporal carpeta;
    auto conn = carpeta.abrir();
    // Taken once, before the loop. In ISO form (yyyy-MM-dd), text order matches date order, which
    // is what BETWEEN F_INICIO AND F_FIN relies on when those columns hold ISO text.
    const QString hoy = QDate::currentDate().toString(Qt::ISODate);
    // Expectations built with group_concat depend on row order as well as content. For example,
    // the grapes check groups and orders by C_REGLAMENTO, so "5,3" means the lower regulation has
    // five varieties and the higher one has three. Likewise "Id < 9" gives 1 or 0 per row, so
    // "1,0,0" puts only the first row below 9.
    const Comprobacion comprobaciones[] = {
        {"provinces of the region and others, with two-digit codes",
         "SELECT group_concat(C_PROVINCIA || L_PERT_BRENOVIA) FROM PROVINCIAS "
         "WHERE C_PROVINCIA IN (23, 41, 28)",
         "23S,28N,41S"},
        {"no province code outside two digits",
         "SELECT COUNT(*) FROM PROVINCIAS WHERE C_PROVINCIA NOT BETWEEN 1 AND 99", 0},
        {"every province has municipalities, at least two each",
         "SELECT COUNT(*) FROM PROVINCIAS P WHERE (SELECT COUNT(*) FROM MUNICIPIOS M "
         "WHERE M.C_PROVINCIA = P.C_PROVINCIA) < 2",
         0},
        {"no municipality whose statistical and cadastral codes are equal",
         "SELECT COUNT(*) FROM MUNICIPIOS WHERE C_MUNICIPIO = C_CATASTRAL", 0},
        {"the renumbered municipality of province 23",
         "SELECT C_MUNICIPIO FROM MUNICIPIOS WHERE C_PROVINCIA = 23 AND C_CATASTRAL = 900", 901},
        {"a code that is one municipality's cadastral code and another's statistical one",
         "SELECT COUNT(*) FROM MUNICIPIOS A JOIN MUNICIPIOS B ON B.C_PROVINCIA = A.C_PROVINCIA "
         "AND B.C_MUNICIPIO = A.C_CATASTRAL AND B.C_CATASTRAL <> A.C_CATASTRAL",
         1},
        {"greenhouse products of the cycles: horticultural, each with NO DEFINIDA as 0",
         "SELECT COUNT(*) FROM PRODUCTOS P WHERE C_REGLAMENTO = 23 AND L_PERTENECE_HORTICOLA = 1 "
         "AND EXISTS (SELECT 1 FROM VARIEDADES V WHERE V.C_PRODUCTO = P.C_PRODUCTO "
         "AND V.C_REGLAMENTO = 23 AND V.C_VARIEDAD = 0 AND V.D_VARIEDAD = 'NO DEFINIDA') "
         "AND (SELECT COUNT(*) FROM VARIEDADES V WHERE V.C_PRODUCTO = P.C_PRODUCTO "
         "AND V.C_REGLAMENTO = 23) > 1",
         8},
        {"the greenhouse activity's own product is not horticultural and has varieties",
         "SELECT COUNT(*) FROM PRODUCTOS P WHERE C_REGLAMENTO = 23 AND L_PERTENECE_HORTICOLA = 0 "
         "AND T_REGLAMENTO IN ('O', 'A') AND EXISTS (SELECT 1 FROM VARIEDADES V "
         "WHERE V.C_PRODUCTO = P.C_PRODUCTO AND V.C_REGLAMENTO = 23)",
         1},
        {"grapes under two regulations, with varieties of their own in each",
         "SELECT group_concat(n) FROM (SELECT COUNT(*) AS n FROM VARIEDADES "
         "WHERE C_PRODUCTO = '1701' GROUP BY C_REGLAMENTO ORDER BY C_REGLAMENTO)",
         "5,3"},
        {"durum wheat in the retired regulation 36 and in winter cereals",
         "SELECT group_concat(R.C_REGLAMENTO || ' ' || R.D_REGLAMENTO) FROM PRODUCTOS P "
         "JOIN REGLAMENTOS R USING (C_REGLAMENTO) WHERE P.D_PRODUCTO = 'Trigo duro'",
         "30 Cereales de invierno,36 Trigo duro"},
        {"a handling regulation offered with two activity types",
         "SELECT MAX(n) FROM (SELECT COUNT(DISTINCT C_TIPOACT) AS n FROM REGLAMENTOS "
         "GROUP BY D_REGLAMENTO)",
         2},
        {"a name with an apostrophe, as written",
         "SELECT D_ENTIDAD_CERT FROM ENTIDADES_CERT WHERE C_ENTIDAD_CERT = 'EC-05'",
         "Calidad D'Origen Certificación, S.L."},
        {"hectares and square metres", "SELECT group_concat(C_UNIDAD, ' ') FROM UNIDADES_MEDIDA",
         "HAS. M2."},
        {"the documents the editor's rules name, all active",
         "SELECT COUNT(*) FROM DOCUMENTOS WHERE L_ACTIVO = 'S' AND C_DOCUMENTO IN "
         "(1, 6, 7, 8, 9, 12, 15, 16, 26, 27, 28, 29, 30)",
         13},
        {"the documents with additional information depend on the handling modification",
         "SELECT group_concat(C_DOCUMENTO) FROM ESQUELETOS_DOCS WHERE C_TIPO_SOLICITUD = 'M' "
         "AND C_TIPOOPER = 'M' AND L_OBLIGATORIO = 'G'",
         "1,6,7,8,9,12,16,26,27,28,29,30"},
        {"the representative's documents depend on the request in every operator skeleton",
         "SELECT COUNT(*) FROM ESQUELETOS_DOCS WHERE C_TIPO_SOLICITUD IN ('O', 'M') "
         "AND C_DOCUMENTO IN (8, 9) AND L_OBLIGATORIO = 'G'",
         8},
        {"a handling registration has mandatory documents",
         "SELECT COUNT(*) > 3 FROM ESQUELETOS_DOCS E JOIN DOCUMENTOS D USING (C_DOCUMENTO) "
         "WHERE C_TIPO_SOLICITUD = 'M' AND C_TIPOOPER = 'A' AND L_OBLIGATORIO = 'S' "
         "AND D.L_ACTIVO = 'S'",
         1},
        {"recognition skeletons under the primary-production type, orders as on the form",
         "SELECT group_concat(C_TIPO_SOLICITUD || ':' || N_ORDEN) FROM ESQUELETOS_DOCS "
         "WHERE C_TIPOOPER = (SELECT C_TIPOACT FROM TIPOS_ACTIVIDADES WHERE T_TIPOPRODUCTO = 'N') "
         "AND T_API = 'N'",
         "2:1,2:2,2:3,2:4,2:5,3:1,3:2,3:3,3:4"},
        {"a grouping's minimum number of producers in force today",
         "SELECT N_MIN_API > 0 FROM PARAMETROS WHERE ?1 BETWEEN F_INICIO AND F_FIN", 1},
        {"the degree rules' three descriptions, OTRAS offered to production requests",
         "SELECT group_concat(Id < 9) FROM TITULACIONES WHERE D_TITULACION IN ('OTRAS', "
         "'OTRAS TITULACIONES CON FORMACIÓN EN MANIPULACIÓN Y PRODUCTOS AGROALIMENTARIOS', "
         "'TECNICO DE FORMACION PROFESIONAL ESPECIFICA')",
         "1,0,0"},
        {"courses of both kinds, course 9 a handling one, centres in the region",
         "SELECT (SELECT group_concat(T_TIPO_ACTIVIDAD) FROM (SELECT DISTINCT T_TIPO_ACTIVIDAD "
         "FROM CURSOS ORDER BY 1)) || (SELECT T_TIPO_ACTIVIDAD FROM CURSOS WHERE C_CURSO = '9') || "
         "(SELECT COUNT(*) FROM KEVOS K JOIN MUNICIPIOS USING (C_PROVINCIA, C_MUNICIPIO))",
         "M,OM6"},
    };
    for (const Comprobacion& c : comprobaciones) {
        SCOPED_TRACE(c.que);
        // This is a plain substring test: any query containing "?1" gets exactly one parameter,
        // and no query gets more than one.
        const QVariantList params = QString::fromLatin1(c.sql).contains(QLatin1String("?1"))
                                        ? QVariantList{hoy}
                                        : QVariantList{};
        // Both sides become std::string, so gtest prints the two differing values when they do not
        // match.
        EXPECT_EQ(conn->scalar(QString::fromUtf8(c.sql), params).toString().toStdString(),
                  c.esperado.toString().toStdString());
    }
}

// A db folder of the test's own: one table and its data files.
class FicheroDatos : public ::testing::Test {
  protected:
    // QTemporaryDir deletes the folder and everything in it when the fixture is destroyed, so each
    // test starts from nothing.
    QTemporaryDir dir;
    // Members are initialised in declaration order, so dir already exists when scripts and salida
    // take paths from it. Declaring these above dir would read an unconstructed object.
    QString scripts = dir.filePath(QStringLiteral("db"));
    // The file that crear writes and the tests read back.
    QString salida = dir.filePath(QStringLiteral("pi.mdb"));

    void SetUp() override {
        // mkpath creates db and db/datos in one call. escribir can only write into folders that
        // already exist.
        QDir().mkpath(QDir(scripts).filePath(QStringLiteral("datos")));
        // ENTIDADES mixes text, integer and real columns so the loading tests can check type
        // conversion.
        escribir(QStringLiteral("000_tablas.sql"),
                 "CREATE TABLE CONSULTAS_GUARDADAS (NOMBRE TEXT PRIMARY KEY, SQL TEXT);"
                 "CREATE TABLE ENTIDADES (C_ENTIDAD TEXT PRIMARY KEY, D_ENTIDAD TEXT, "
                 "N_ORDEN INTEGER, N_SUP REAL);");
    }
    // The name is relative to scripts and may include "datos/". WriteOnly truncates the file, so a
    // test can rewrite the same name. ASSERT_TRUE here returns from escribir only, not from the
    // test.
    void escribir(const QString& nombre, const QByteArray& contenido) {
        QFile f(QDir(scripts).filePath(nombre));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The QFile closes and flushes when it goes out of scope, before crear reads the file.
        f.write(contenido);
    }
    // Uses the same key that later opens salida. A connection opened with another key would not
    // read the build.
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
    // Opens with the key the build used.
    auto conn = db::Connection::open(salida, test::CarpetaTemporal::clave());
    // ORDER BY C_ENTIDAD makes E1 the first row and E2 the second.
    auto st = conn->prepare(QStringLiteral(
        "SELECT C_ENTIDAD, D_ENTIDAD, typeof(N_ORDEN), N_ORDEN, N_SUP FROM ENTIDADES "
        "ORDER BY C_ENTIDAD"));
    ASSERT_TRUE(st.step());
    // Quotes and the apostrophe arrive as written, with no unquoting or escaping.
    EXPECT_EQ(st.text(1), QStringLiteral("Calidad D'Origen \"Sur\""));
    // Column 2 is typeof(N_ORDEN): "integer" shows the field "7" was stored as a number, not as
    // text.
    EXPECT_EQ(st.text(2), QStringLiteral("integer"));
    EXPECT_EQ(st.value(3), QVariant(qlonglong(7)));
    // N_SUP was the first column of the file, so the header's order does not decide the table
    // column. The lowercase c_entidad also matched C_ENTIDAD.
    EXPECT_EQ(st.value(4), QVariant(12.5));
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.text(0), QStringLiteral("E2"));
    // Empty fields read back as an invalid QVariant, that is NULL, not as an empty string.
    EXPECT_FALSE(st.value(1).isValid());
    EXPECT_FALSE(st.value(3).isValid());
    // The blank last line adds no row.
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
    // A first build with no data files gives the reference output that every failed build must
    // leave untouched.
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
            // If crear returns, ADD_FAILURE records it and the loop moves on to the next case.
            crear();
            ADD_FAILURE() << "the file was accepted";
        } catch (const db::Error& e) {
            // fuente is the name relative to the scripts folder, as given to escribir.
            EXPECT_EQ(e.fuente().toStdString(), nombre.toStdString());
            // startsWith lets the message continue past the tested prefix. The streamed text shows
            // the actual description on failure.
            EXPECT_TRUE(e.descripcion().startsWith(QString::fromUtf8(c.descripcion)))
                << e.descripcion().toStdString();
        }
        // Each case's file is removed before the next build. Otherwise ENTIDADES_CERT.tsv would
        // stay and make every later case fail on it.
        QFile::remove(QDir(scripts).filePath(nombre));
        // The previous build stays in place.
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // Byte-for-byte comparison with the first build: a refused file must not replace or damage
        // the earlier output.
        EXPECT_EQ(f.readAll(), antes);
        f.close();
    }
}

}  // namespace
