// The data of the parcel listings, read from a real database.
#include "reports/DatosListados.h"
#include "support/BaseAbierta.h"

#include <gtest/gtest.h>

using namespace pi;
using namespace pi::reports;

namespace {

// Request 1 of the shared fixture, plus: a second plot of producer 11 sharing his parcel code,
// in square metres and in a municipality that is not stored; a
// holder without a second surname; request 5 (not a grouping) with a plot and no producers.
const char* const kMas = R"(
UPDATE SOLICITUDES SET T_NOMBRE_TIT = 'Ana', T_APE1_TIT = 'Gil', T_APE2_TIT = NULL
 WHERE CI_SOLICITUD = 1;
INSERT INTO SOL_EXPLOTACIONES_AGRARIAS (CI_SOLICITUD, C_REGLAMENTO, CI_EXPLOTACION, C_PROVINCIA,
    C_MUNICIPIO, C_POLIGONO, C_PARCELA, RECINTO, C_DIGOPC, C_NORDENCE, C_PARCELAAG, CI_PRODUCTOR,
    N_SUPERFICIE, C_UNIDAD) VALUES
    (1, 23, 24, 41, 999, 10, 2, '1', 0, '1', '41905001000150000300', 11, 5000, 'M2'),
    (5, 10, 25, 29, 803, 1, 1, '1', 0, '1', NULL, NULL, 3, 'HAS.');
)";

class DatosListados : public ::testing::Test {
  protected:
    void SetUp() override { base_.bd().exec(QString::fromUtf8(kMas)); }
    test::BaseAbierta base_;
};

TEST_F(DatosListados, RecintosListaCadaRecintoConSusTotales) {
    const auto d = LeerRecintos(base_.bd(), 1);
    EXPECT_EQ(d.operador, QStringLiteral("[B11111111] Ana  Gil "));
    ASSERT_EQ(d.filas.size(), 4u);
    // Province name first: Alcenda, then Norvia's unknown municipality, Alcolar, Villaverde.
    EXPECT_EQ(d.filas[0].provincia, QStringLiteral("Alcenda"));
    EXPECT_EQ(d.filas[0].reglamento, QStringLiteral("Olivar"));
    EXPECT_EQ(d.filas[1].municipio, QString());  // unknown municipality: listed, empty name
    EXPECT_EQ(d.filas[1].superficie, QStringLiteral("5000 M2"));
    EXPECT_EQ(d.filas[2].municipio, QStringLiteral("Alcolar"));
    EXPECT_EQ(d.filas[2].parcelaAg, QString());
    EXPECT_EQ(d.filas[3].municipio, QStringLiteral("Villaverde"));
    EXPECT_EQ(d.filas[3].superficie, QStringLiteral("2,5 HAS."));
    EXPECT_EQ(d.filas[3].parcelaAg, QStringLiteral("41-905-001-00015-00003-00"));
    EXPECT_EQ(d.totalRecintos, 4);
    EXPECT_EQ(d.totalParcelas, 2);  // two distinct codes, the plot without one not counted
    EXPECT_EQ(d.totalSuperficie, QStringLiteral("4,50 HAS."));  // 2.5 + 0.5 + 0.5 + 1
}

TEST_F(DatosListados, ProductoresExploCuentaPorProductor) {
    const auto d = LeerProductoresExplo(base_.bd(), 1);
    EXPECT_EQ(d.operador, QStringLiteral("[B11111111] Ana  Gil "));
    ASSERT_EQ(d.productores.size(), 2u);  // producer 11 once, with two plots
    const auto& juan = d.productores[0];
    EXPECT_EQ(juan.codigo, 11);
    EXPECT_EQ(juan.nombre, QStringLiteral("Juan"));
    EXPECT_EQ(juan.apellido2, QString());
    EXPECT_EQ(juan.recintos, 2);
    EXPECT_EQ(juan.parcelasAgricolas, 1);  // both plots share one code
    EXPECT_EQ(juan.total, QStringLiteral("3,00 HAS."));  // 2.5 HAS + 5000 m²
    ASSERT_EQ(juan.filas.size(), 2u);
    EXPECT_EQ(juan.filas[0].municipio, QString());  // unknown municipality sorts first
    const auto& luis = d.productores[1];
    EXPECT_EQ(luis.recintos, 1);
    EXPECT_EQ(luis.parcelasAgricolas, 0);
    EXPECT_EQ(luis.total, QStringLiteral("0,50 HAS."));
    // Grand totals: the listed plots; the parcel count is the request's.
    EXPECT_EQ(d.recintos, 3);
    EXPECT_DOUBLE_EQ(d.hectareas, 3.5);
    EXPECT_EQ(d.parcelasAgricolas, 2);
}

TEST_F(DatosListados, SinProductoresNiRecintos) {
    EXPECT_TRUE(LeerProductoresExplo(base_.bd(), 5).productores.empty());
    EXPECT_TRUE(LeerProductoresExplo(base_.bd(), 3).productores.empty());  // only API parcels
    EXPECT_TRUE(LeerRecintos(base_.bd(), 3).filas.empty());
}

TEST_F(DatosListados, ExistenDatosInformePorTipo) {
    struct Caso {
        const char* tipo;
        qint64 solicitud;
        bool existe;
    };
    for (const Caso& c : {Caso{"exp", 1, true}, Caso{"PRO", 1, true}, Caso{"Exp", 5, true},
                          Caso{"pro", 5, false}, Caso{"exp", 3, false}, Caso{"pro", 99, false},
                          Caso{"otro", 1, false}})
        EXPECT_EQ(ExistenDatosInforme(base_.bd(), QString::fromLatin1(c.tipo), c.solicitud),
                  c.existe)
            << c.tipo << " " << c.solicitud;
}

TEST(TotalHectareas, DosDecimalesConComa) {
    EXPECT_EQ(TotalHectareas(2.5), QStringLiteral("2,50 HAS."));
    EXPECT_EQ(TotalHectareas(1234.567), QStringLiteral("1234,57 HAS."));
    EXPECT_EQ(TotalHectareas(0), QStringLiteral("0,00 HAS."));
}

}  // namespace
