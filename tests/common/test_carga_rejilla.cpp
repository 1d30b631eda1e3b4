/*
 * Tests CargaDatosGridEx, which fills a grid's DatosRejilla from a saved query or from an SQL
 * statement with bound values, then hands the data to a RejillaMatriz. Before each test, the
 * fixture gives the grid five column keys and attaches the data, and the results are read back
 * column by column from the data's matrix. A failed load reports through the script and leaves the
 * data and the grid as they were. A pending edit is saved before any load. The last test checks
 * the block-based matrix on its own.
 */
#include "common/CargaRejilla.h"
#include "common/DatosRejilla.h"
#include "platform/rejilla/RejillaMatriz.h"
#include "support/BaseAbierta.h"

#include <gtest/gtest.h>

using namespace pi;

namespace {

// The UHC grid of a request, laid out as its saved query returns it.
class CargaRejilla : public ::testing::Test {
  protected:
    // The keys follow the order the saved query returns its columns; a load whose columns differ
    // must fail.
    void SetUp() override {
        for (const char* clave :
             {"CI_UHC", "CI_SOLICITUD", "D_UHC", "T_OBSERVACIONES", "Modificada"})
            rejilla.anadirColumna(QString::fromUtf8(clave));
        rejilla.ponDatos(&datos);
    }
    // The matrix is indexed (column, row).
    QVariantList columna(int c) const {
        QVariantList r;
        for (int f = 0; f < datos.matriz.filas(); ++f) r << datos.matriz(c, f);
        return r;
    }

    test::BaseAbierta base;
    test::GuionInstalado guion;
    DatosRejilla datos;
    RejillaMatriz rejilla;
};

TEST_F(CargaRejilla, DesdeUnaConsultaGuardadaConParametros) {
    // A query name in brackets with one parameter; the second call finds the same query without
    // brackets and in other case.
    CargaDatosGridEx(rejilla, QStringLiteral("[UHC por solicitud]"), datos, true, {1});
    EXPECT_EQ(datos.lNumFilas, 2);
    EXPECT_EQ(datos.lNumColumnas, 5);
    EXPECT_EQ(rejilla.numFilas(), 2);
    EXPECT_EQ(columna(0), (QVariantList{3, 4}));
    EXPECT_EQ(columna(3), (QVariantList{QStringLiteral("Regadío"), QVariant()}));
    rejilla.ponFilaActual(1);
    // Grid rows count from 1: row 1 is the matrix's row 0.
    EXPECT_EQ(vDameValorR(rejilla, QStringLiteral("D_UHC")), QStringLiteral("UHC Norte"));

    // Another request without UHCs: the empty matrix with the grid's columns.
    CargaDatosGridEx(rejilla, QStringLiteral("uhc POR solicitud"), datos, true, {99});
    // lNumColumnas stays 5 with no rows, as the columns come from the grid.
    EXPECT_TRUE(datos.matriz.vacia());
    EXPECT_EQ(datos.lNumFilas, 0);
    EXPECT_EQ(datos.lNumColumnas, 5);
    EXPECT_EQ(rejilla.numFilas(), 0);
}

TEST_F(CargaRejilla, DesdeUnaSentenciaConValoresEnlazados) {
    const QString sql = QStringLiteral(
        "SELECT CI_UHC, CI_SOLICITUD, D_UHC, T_OBSERVACIONES, 0 AS Modificada FROM SOL_UHCS "
        "WHERE D_UHC = ? ORDER BY CI_UHC");
    // The ? is bound, not written into the text, and 'uhc sur' matches the row UHC Sur.
    CargaDatosGridEx(rejilla, sql, datos, false, {QStringLiteral("uhc sur")});
    EXPECT_EQ(columna(0), (QVariantList{4}));
    // A quoted text with SQL in it is one bound value that matches nothing, so no rows come back.
    CargaDatosGridEx(rejilla, sql, datos, false, {QStringLiteral("x' OR '1'='1")});
    EXPECT_EQ(datos.lNumFilas, 0);
    EXPECT_EQ(rejilla.numFilas(), 0);

    // Field names are matched without regard to case; the data then answers to the grid's keys.
    CargaDatosGridEx(rejilla,
                     QStringLiteral("SELECT ci_uhc, CI_SOLICITUD, d_uhc, T_OBSERVACIONES, "
                                    "0 AS modificada FROM SOL_UHCS WHERE CI_SOLICITUD = ? "
                                    "ORDER BY CI_UHC"),
                     datos, false, {1});
    EXPECT_EQ(datos.lNumFilas, 2);
    // The data takes the grid's keys, not the statement's lower-case field names.
    EXPECT_EQ(datos.claves, rejilla.claves());
}

// despuesActualizar counts saves; an edit to grid row 2 leaves edit state 1, and the reload must
// save it once and end the edit before loading the query's rows again.
TEST_F(CargaRejilla, UnaEdicionPendienteSeGuardaAntesDeCargar) {
    CargaDatosGridEx(rejilla, QStringLiteral("UHC por solicitud"), datos, true, {1});
    int guardadas = 0;
    rejilla.eventos().despuesActualizar = [&] { ++guardadas; };
    rejilla.ponFilaActual(2);
    ASSERT_TRUE(MeteValorR(rejilla, QStringLiteral("D_UHC"), QStringLiteral("Cambiada")));
    ASSERT_EQ(rejilla.estadoEdicion(), 1);
    CargaDatosGridEx(rejilla, QStringLiteral("UHC por solicitud"), datos, true, {1});
    EXPECT_EQ(guardadas, 1);
    EXPECT_EQ(rejilla.estadoEdicion(), 0);
    EXPECT_EQ(columna(2), (QVariantList{QStringLiteral("UHC Norte"), QStringLiteral("UHC Sur")}));
}

// After the first load, every failing case must leave those two rows untouched.
TEST_F(CargaRejilla, UnFalloSeInformaYNoTocaLaMatriz) {
    CargaDatosGridEx(rejilla, QStringLiteral("UHC por solicitud"), datos, true, {1});
    const struct {
        const char* caso;
        QString consulta;
        bool esConsulta;
        QVariantList parametros;
    } casos[] = {
        {"consulta inexistente", QStringLiteral("[No existe]"), true, {1}},
        {"parametros de mas", QStringLiteral("UHC por solicitud"), true, {1, 2}},
        {"parametros de menos", QStringLiteral("UHC por solicitud"), true, {}},
        {"sentencia erronea", QStringLiteral("SELECT * FROM NO_EXISTE"), false, {}},
        // Columns that are not the grid's would put every value under another heading.
        {"columnas en otro orden",
         QStringLiteral("SELECT CI_SOLICITUD, CI_UHC, D_UHC, T_OBSERVACIONES, 0 AS Modificada "
                        "FROM SOL_UHCS"),
         false,
         {}},
        {"una columna de menos",
         QStringLiteral("SELECT CI_UHC, CI_SOLICITUD, D_UHC, T_OBSERVACIONES FROM SOL_UHCS"),
         false,
         {}},
        {"sin filas y con otro nombre",
         QStringLiteral("SELECT CI_UHC, CI_SOLICITUD, D_UHC AS Descripcion, T_OBSERVACIONES, "
                        "0 AS Modificada FROM SOL_UHCS WHERE 0"),
         false,
         {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        guion->esperaError(QStringLiteral("CargaDatosGridEx"));
        CargaDatosGridEx(rejilla, c.consulta, datos, c.esConsulta, c.parametros);
        EXPECT_EQ(datos.lNumFilas, 2);
        EXPECT_EQ(rejilla.numFilas(), 2);
        EXPECT_EQ(columna(0), (QVariantList{3, 4}));
    }
    // With no data access and no base at all, the load still reports and keeps the two rows.
    gAccesoDatos.reset();
    gBaseDatos.reset();
    guion->esperaError(QStringLiteral("CargaDatosGridEx"));
    CargaDatosGridEx(rejilla, QStringLiteral("UHC por solicitud"), datos, true, {1});
    EXPECT_EQ(datos.lNumFilas, 2);
}

}  // namespace

namespace {

// Tens of thousands of rows are kept in blocks: cells must read back the same across the
// block boundaries, through appending, deleting and resizing.
TEST(MatrizRejilla, FilasEnVariosBloques) {
    // Each cell holds row*10+column, so a shifted row shows at once.
    const auto valor = [](int c, int f) { return QVariant(qlonglong(f) * 10 + c); };
    DatosRejilla d;
    d.lNumColumnas = 3;
    for (int f = 0; f < 2500; ++f) AgregarFilaMatriz({valor(0, f), valor(1, f), valor(2, f)}, d);
    const auto comprobar = [&](int filas, int desplazamiento) {
        ASSERT_EQ(d.matriz.filas(), filas);
        for (int f = 0; f < filas; ++f)
            for (int c = 0; c < 3; ++c)
                ASSERT_EQ(d.matriz(c, f), valor(c, f + desplazamiento)) << c << "," << f;
    };
    comprobar(2500, 0);
    // Index 1 removes the first row: afterwards, row f holds what row f+1 held.
    BorrarFilaMatriz(1, d);  // every later row moves up, across the blocks
    comprobar(2499, 1);
    // Shrinking to 1025 rows leaves the rows it keeps unchanged.
    d.matriz.redimensionarFilas(1025);
    comprobar(1025, 1);
    // Growing to 2049 keeps row 1024, which holds original row 1025, and fills the new rows with
    // null; index 2049 is past the end and throws ErrorRejilla.
    d.matriz.redimensionarFilas(2049);
    EXPECT_EQ(d.matriz(2, 1024), valor(2, 1025));
    EXPECT_TRUE(d.matriz(0, 1025).isNull());
    EXPECT_TRUE(d.matriz(2, 2048).isNull());
    EXPECT_THROW(d.matriz(0, 2049), ErrorRejilla);
    // crear replaces both the shape and the contents: 2 columns of 1030 null rows.
    d.matriz.crear(2, 1030);
    EXPECT_TRUE(d.matriz(1, 1029).isNull());
    EXPECT_EQ(d.matriz.columnas(), 2);
    // Zero rows makes the matrix empty.
    d.matriz.redimensionarFilas(0);
    EXPECT_TRUE(d.matriz.vacia());
}

}  // namespace
