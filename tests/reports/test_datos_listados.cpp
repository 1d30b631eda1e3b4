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
// Grouping 3 gains a second parcel of producer 13, in square metres and in a municipality that
// is not stored, and a producer 15 whose only parcel belongs to another request.
const char* const kMas = R"(
UPDATE SOLICITUDES SET T_NOMBRE_TIT = 'Ana', T_APE1_TIT = 'Gil', T_APE2_TIT = NULL
 WHERE CI_SOLICITUD = 1;
INSERT INTO SOL_EXPLOTACIONES_AGRARIAS (CI_SOLICITUD, C_REGLAMENTO, CI_EXPLOTACION, C_PROVINCIA,
    C_MUNICIPIO, C_POLIGONO, C_PARCELA, RECINTO, C_DIGOPC, C_NORDENCE, C_PARCELAAG, CI_PRODUCTOR,
    N_SUPERFICIE, C_UNIDAD) VALUES
    (1, 23, 24, 41, 999, 10, 2, '1', 0, '1', '41905001000150000300', 11, 5000, 'M2'),
    (5, 10, 25, 29, 803, 1, 1, '1', 0, '1', NULL, NULL, 3, 'HAS.');
INSERT INTO SOL_PARCELAS_API (CI_SOLICITUD, CI_PARCELA, C_PROVINCIA, C_MUNICIPIO, C_POLIGONO,
    C_PARCELA, RECINTO, N_SUPERFICIE, C_UNIDAD, CI_PRODUCTOR) VALUES
    (3, 34, 41, 999, 10, 2, '1', 12500, 'M2', 13),
    (7, 1, 41, 905, 1, 1, '1', 9, 'HAS.', 15);
INSERT INTO SOL_PRODUCTORES_API (CI_SOLICITUD, CI_PRODUCTOR, T_CIFNIF, T_NOMBRE)
    VALUES (3, 15, '44444444A', 'Sin');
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
    EXPECT_EQ(juan.parcelasAgricolas, 1);                // both plots share one code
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

// A grouping's producers with their parcels: the parcel of producer 99, who is not stored, and
// producer 15, whose parcel is another request's, are left out.
TEST_F(DatosListados, ProductoresDeUnaAgrupacionConSusParcelas) {
    const auto d = LeerProductores(base_.bd(), 3);
    ASSERT_EQ(d.productores.size(), 2u);
    const auto& agricola = d.productores[0];
    EXPECT_EQ(agricola.codigo, 13);
    EXPECT_EQ(agricola.nombre, QStringLiteral("Agrícola"));
    EXPECT_EQ(agricola.cifNif, QStringLiteral("B33333333"));
    EXPECT_EQ(agricola.recintos, 2);
    EXPECT_EQ(agricola.total, QStringLiteral("2,50 HAS."));  // 1.25 HAS + 12,500 m²
    ASSERT_EQ(agricola.filas.size(), 2u);
    // By province name: Alcenda, then Norvia with the unknown municipality, listed empty.
    const auto& a0 = agricola.filas[0];
    EXPECT_EQ((QStringList{a0.provincia, a0.municipio, a0.poligono, a0.parcela, a0.recinto,
                           a0.superficie}),
              (QStringList{"Alcenda", "Peñarrubia", "4", "8", "2", "1,25 HAS."}));
    const auto& a1 = agricola.filas[1];
    EXPECT_EQ((QStringList{a1.provincia, a1.municipio, a1.poligono, a1.recinto, a1.superficie}),
              (QStringList{"Norvia", "", "10", "1", "12500,00 M2"}));  // stored, unconverted
    EXPECT_DOUBLE_EQ(a1.hectareas, 1.25);
    EXPECT_EQ(a1.parcelaAg, QString());
    const auto& zoe = d.productores[1];
    EXPECT_EQ(zoe.nombre + zoe.apellido1 + zoe.apellido2, QStringLiteral("ZoeAbad"));
    EXPECT_EQ(zoe.recintos, 1);
    EXPECT_EQ(zoe.total, QStringLiteral("0,03 HAS."));
    ASSERT_EQ(zoe.filas.size(), 1u);
    EXPECT_EQ(zoe.filas[0].recinto, QString());  // a Null enclosure prints empty
    EXPECT_EQ(zoe.filas[0].superficie, QStringLiteral("300,00 M2"));
    EXPECT_EQ(d.parcelas, 3);
    EXPECT_DOUBLE_EQ(d.hectareas, 2.53);
    // A request without parcels of a grouping: operator 1 has producers, union 4 nothing.
    EXPECT_TRUE(LeerProductores(base_.bd(), 1).productores.empty());
    EXPECT_TRUE(LeerProductores(base_.bd(), 4).productores.empty());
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
                          Caso{"par", 3, true}, Caso{"PAR", 1, false}, Caso{"otro", 1, false}})
        EXPECT_EQ(ExistenDatosInforme(base_.bd(), QString::fromLatin1(c.tipo), c.solicitud),
                  c.existe)
            << c.tipo << " " << c.solicitud;
}

// Every total of the three readers is the exact sum of its plots, with one reading of the unit,
// to the hundredth half away from zero: three plots of 0,005 ha are 0,02 ha, not the 0,01 of
// a binary sum or of " has." taken for square metres.
TEST_F(DatosListados, LosTotalesSonLaSumaExactaALaCentesima) {
    base_.bd().exec(QStringLiteral(R"(
INSERT INTO SOL_PRODUCTORES_API (CI_SOLICITUD, CI_PRODUCTOR, T_CIFNIF, T_NOMBRE)
    VALUES (8, 81, '81818181A', 'Ana'), (8, 82, '82828282B', 'Blas');
INSERT INTO SOL_EXPLOTACIONES_AGRARIAS (CI_SOLICITUD, CI_EXPLOTACION, CI_PRODUCTOR,
    N_SUPERFICIE, C_UNIDAD) VALUES
    (8, 1, 81, 0.005, 'HAS.'), (8, 2, 81, 0.005, ' has.'), (8, 3, 81, 50, 'M2'),
    (8, 4, 82, 1234.5, 'HAS.');
INSERT INTO SOL_PARCELAS_API (CI_SOLICITUD, CI_PARCELA, CI_PRODUCTOR, N_SUPERFICIE, C_UNIDAD)
    VALUES (8, 1, 81, 0.005, 'HAS.'), (8, 2, 81, 0.005, ' has.'), (8, 3, 81, 50, 'M2'),
    (8, 4, 82, 1234.5, 'HAS.');
)"));
    const QStringList totales = {QStringLiteral("0,02 HAS."), QStringLiteral("1234,50 HAS.")};
    const auto explo = LeerProductoresExplo(base_.bd(), 8);
    ASSERT_EQ(explo.productores.size(), 2u);
    EXPECT_EQ((QStringList{explo.productores[0].total, explo.productores[1].total}), totales);
    EXPECT_EQ(DosDecimales(explo.hectareas), QStringLiteral("1234,52"));
    EXPECT_EQ(LeerRecintos(base_.bd(), 8).totalSuperficie, QStringLiteral("1234,52 HAS."));
    const auto api = LeerProductores(base_.bd(), 8);
    ASSERT_EQ(api.productores.size(), 2u);
    EXPECT_EQ((QStringList{api.productores[0].total, api.productores[1].total}), totales);
    EXPECT_EQ(DosDecimales(api.hectareas), QStringLiteral("1234,52"));
}

TEST(TotalHectareas, DosDecimalesConComa) {
    EXPECT_EQ(TotalHectareas(2.5), QStringLiteral("2,50 HAS."));
    EXPECT_EQ(TotalHectareas(1234.567), QStringLiteral("1234,57 HAS."));
    EXPECT_EQ(TotalHectareas(0), QStringLiteral("0,00 HAS."));
}

}  // namespace
