// The limits per technical service and crop, on a real database.
#include "operator/LimitesServicio.h"

#include "support/BaseAbierta.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

using namespace pi;

namespace {

// One parcel row for request 900. uhc and codigo are QVariant so that a null can stand for a
// missing UHC or parcel code.
struct Parcela {
    qint64 serTec;
    qint64 reglamento;
    double superficie;
    const char* unidad;
    QVariant uhc;
    QVariant codigo;  // C_PARCELAAG
};

// A regulation's maximum area, number of UHCs and number of parcels. A null QVariant leaves that
// maximum NULL in REGLAMENTOS.
struct Limite {
    qint64 reglamento;
    QVariant superficie, uhcs, parcelas;
};

struct Caso {
    const char* nombre;
    std::vector<Limite> limites;
    std::vector<Parcela> parcelas;
    // Selects which of the three limits is checked. Each constant below sets exactly one flag.
    CriterioConstitucion criterio;
    QStringList esperado;
    // Passed to limitesServicios as its third argument. Only the director cases here set it to 2.
    int personas = 1;
    bool segundoDirector = false;  // service 7 is the director when true
};

const CriterioConstitucion porSuperficie{true, false, false};
const CriterioConstitucion porUhc{false, true, false};
const CriterioConstitucion porParcela{false, false, true};
const QString para = QStringLiteral("Para exportar los datos de la solicitud, ");

// The over-limit message for service 11111111H, which is service 7's NIF. The limit and current
// area are given as text already formatted with a decimal comma, and the wording must match the
// checker's output character for character.
QString exceso(const char* cultivo, const char* limite, const char* actual) {
    return para +
           QStringLiteral(
               "la superficie asociada al Servicio Ténico 11111111H para el "
               "cultivo %1 no debe superar %2 HAS. Actualmente tiene asignadas "
               "%3 HAS.")
               .arg(QString::fromUtf8(cultivo), QLatin1String(limite), QLatin1String(actual));
}
// The refusal when the crop's regulation has no maximum for the chosen option. The option is named
// in the text.
QString sinCriterio(const char* cultivo, const char* opcion) {
    return QStringLiteral(
               "No es posible exportar los datos de la solicitud. El cultivo %1 no "
               "permite la opción '%2' como Criterio.")
        .arg(QString::fromUtf8(cultivo), QString::fromUtf8(opcion));
}

class Limites : public ::testing::Test {
  protected:
    QStringList ejecutar(const Caso& c) {
        // Each case opens its own base, so one case's limits, services and parcels never reach the
        // next.
        pi::test::BaseAbierta base;
        auto& bd = base.bd();
        const std::map<qint64, QString> cultivos{{10, QStringLiteral("Olivar")},
                                                 {20, QStringLiteral("Arroz")},
                                                 {23, QStringLiteral("Hortícolas protegidos")},
                                                 {27, QStringLiteral("Algodón")}};
        // INSERT OR REPLACE overwrites any existing row for that regulation. cultivos must name
        // every regulation a case uses, because at() throws on any other.
        for (const Limite& l : c.limites)
            bd.execute(QStringLiteral("INSERT OR REPLACE INTO REGLAMENTOS (C_REGLAMENTO, "
                                      "D_REGLAMENTO, N_SUP_MAX, N_UHCS_MAX, N_PARCELAS_MAX) "
                                      "VALUES (?, ?, ?, ?, ?)"),
                       {l.reglamento, cultivos.at(l.reglamento), l.superficie, l.uhcs, l.parcelas});
        // Two services for request 900: 7 (11111111H), the director only when segundoDirector is
        // set, and 8 (22222222J), never the director.
        bd.exec(QStringLiteral("INSERT INTO SOL_SERVICIOS_TECNICOS (CI_SOLICITUD, CI_SERTEC, "
                               "T_DNINIF_ST, DIRECTOR) VALUES (900, 7, '11111111H', %1), "
                               "(900, 8, '22222222J', 0)")
                    .arg(c.segundoDirector ? 1 : 0));
        // Parcels are numbered 1, 2, ... in the order the case lists them.
        qint64 id = 0;
        for (const Parcela& p : c.parcelas)
            bd.execute(QStringLiteral("INSERT INTO SOL_EXPLOTACIONES_AGRARIAS (CI_SOLICITUD, "
                                      "CI_EXPLOTACION, CI_SERTEC, C_REGLAMENTO, N_SUPERFICIE, "
                                      "C_UNIDAD, CI_UHC, C_PARCELAAG) VALUES (900, ?, ?, ?, ?, ?, "
                                      "?, ?)"),
                       {++id, p.serTec, p.reglamento, p.superficie, QString::fromLatin1(p.unidad),
                        p.uhc, p.codigo});
        return limitesServicios(QStringLiteral("exportar"), 900, c.personas, c.criterio);
    }
};

TEST_F(Limites, EachServiceAgainstItsCropsLimitsByTheChosenCriterion) {
    // n inserts NULL, whether as a missing limit, a missing UHC or a missing parcel code.
    const QVariant n;  // no limit
    // Worked numbers: 3000100 M2 is 300.01 HAS. at 10000 m² per hectare, and 0.004 M2 adds
    // 0.0000004 HAS. A director needs 90% of the limit, 0.9 × 25 = 22.5, so 22.4 fails. The
    // greenhouse mean is total area over distinct codes, 100/2 = 50; with every code null they
    // count as one, 90/1. Regulation 20 is refused under "UHCs" even with the parcel option.
    const Caso casos[] = {
        {"exactly the surface limit",
         {{10, 300, 12, 80}},
         {{7, 10, 300, "HAS.", 1, "A"}},
         porSuperficie,
         {}},
        {"a hundredth of a hectare more",
         {{10, 300, 12, 80}},
         {{7, 10, 300, "HAS.", 1, "A"}, {7, 10, 0.01, "HAS.", 1, "A"}},
         porSuperficie,
         {exceso("Olivar", "300", "300,01")}},
        {"square metres",
         {{10, 300, 12, 80}},
         {{7, 10, 3000100, "M2", 1, "A"}},
         porSuperficie,
         {exceso("Olivar", "300", "300,01")}},
        {"square metres to their millionth",
         {{10, 300, 12, 80}},
         {{7, 10, 300, "HAS.", 1, "A"}, {7, 10, 0.004, "M2", 1, "A"}},
         porSuperficie,
         {exceso("Olivar", "300", "300,0000004")}},
        {"hectares between spaces",
         {{10, 300, 12, 80}},
         {{7, 10, 300.01, " has. ", 1, "A"}},
         porSuperficie,
         {exceso("Olivar", "300", "300,01")}},
        {"a crop without surface limit",
         {{10, n, 12, 80}},
         {{7, 10, 1, "HAS.", 1, "A"}},
         porSuperficie,
         {sinCriterio("Olivar", "Superficie")}},
        {"regulation 20 without UHC limit, whatever the option",
         {{20, 100, n, 5}},
         {{7, 20, 50, "HAS.", 1, "A"}},
         porParcela,
         {sinCriterio("Arroz", "UHCs")}},
        {"regulation 27 never checks parcel codes",
         {{27, 100, 10, 1}},
         {{7, 27, 1, "HAS.", 1, "A"}, {7, 27, 1, "HAS.", 1, "B"}, {7, 27, 1, "HAS.", 1, "C"}},
         porParcela,
         {}},
        {"too many UHCs",
         {{10, 300, 1, 80}},
         {{7, 10, 1, "HAS.", 1, "A"}, {7, 10, 1, "HAS.", 2, "A"}},
         porUhc,
         {para + QStringLiteral("los recintos asociados al Servicio Ténico 11111111H para el "
                                "cultivo Olivar deben pertenecer como máximo a 1 UHC's "
                                "diferentes. Actualmente existen 2 UHCs.")}},
        {"a parcel without UHC",
         {{10, 300, 2, 80}},
         {{7, 10, 1, "HAS.", 1, "A"}, {7, 10, 1, "HAS.", n, "A"}},
         porUhc,
         {para + QStringLiteral("debe especificar la UHC a la que pertenece cada Parcela "
                                "Agrícola.")}},
        {"too many parcel codes, a missing one counting",
         {{10, 300, 12, 1}},
         {{7, 10, 1, "HAS.", 1, "A"}, {7, 10, 1, "HAS.", 1, n}},
         porParcela,
         {para + QStringLiteral("los recintos asociados al Servicio Ténico 11111111H para el "
                                "cultivo Olivar deben pertenecer como máximo a 1 Parcelass "
                                "diferentes. Actualmente existen 2 Parcelas.")}},
        {"a director alone carries anything",
         {{10, 25, 12, 80}},
         {{7, 10, 1, "HAS.", 1, "A"}},
         porSuperficie,
         {},
         1,
         true},
        {"a director with exactly 0.9 of the limit",
         {{10, 25, 12, 80}},
         {{7, 10, 22.5, "HAS.", 1, "A"}, {8, 10, 1, "HAS.", 1, "A"}},
         porSuperficie,
         {},
         2,
         true},
        {"a director short of surface",
         {{10, 25, 12, 80}},
         {{7, 10, 22.4, "HAS.", 1, "A"}, {8, 10, 1, "HAS.", 1, "A"}},
         porSuperficie,
         {para + QStringLiteral("la superficie asignada al Director Técnico debe ser al menos "
                                "22,5 HAS. [Superficie máxima (25 HAS.) correspondiente al "
                                "cultivo Olivar con una tolerancia del 10%]")},
         2,
         true},
        {"regulation 27's director short of surface with enough UHCs",
         {{27, 25, 1, 5}},
         {{7, 27, 1, "HAS.", 1, "A"}, {8, 27, 1, "HAS.", 1, "A"}},
         porParcela,
         {},
         2,
         true},
        {"regulation 27's director short of both",
         {{27, 25, 2, 5}},
         {{7, 27, 1, "HAS.", 1, "A"}, {8, 27, 1, "HAS.", 1, "A"}},
         porParcela,
         {para + QStringLiteral("la superficie asignada al Director Técnico debe ser al menos "
                                "22,5 HAS. [Superficie máxima (25 HAS.) correspondiente al "
                                "cultivo Algodón con una tolerancia del 10%]"),
          para + QStringLiteral("las UHC's asignadas al Director Técnico deben ser al menos 2, "
                                "correspondientes al cultivo Algodón.")},
         2,
         true},
        {"greenhouses over their band",
         {{23, n, 12, 80}},
         {{7, 23, 60, "HAS.", 1, "A"}, {7, 23, 40, "HAS.", 1, "B"}},
         porSuperficie,
         {exceso("Hortícolas protegidos", "80", "100") +
          QStringLiteral(" (Superficie Media = Superficie Total / NºInvernaderos [50 = 100/2])")}},
        {"greenhouses whose codes are all missing",
         {{23, n, 12, 80}},
         {{7, 23, 60, "HAS.", 1, n}, {7, 23, 30, "HAS.", 1, n}},
         porSuperficie,
         {exceso("Hortícolas protegidos", "80", "90") +
          QStringLiteral(" (Superficie Media = Superficie Total / NºInvernaderos [90 = 90/1])")}},
        {"greenhouses with their own limit",
         {{23, 10, 12, 80}},
         {{7, 23, 11, "HAS.", 1, "A"}},
         porSuperficie,
         {exceso("Hortícolas protegidos", "10", "11")}},
    };
    // SCOPED_TRACE names the failing case, because every case is checked inside the same test.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(ejecutar(c), c.esperado);
    }
}

// Rounding half to even: 2.5 ha gives 2, and 1.4 gives 1. With two greenhouses, 1 ha gives a mean
// of 0.5, which becomes 0, and 3 ha gives 1.5, which becomes 2. Zero greenhouses give a mean of 0.
// The expected limits are 50 for mean 0, 65 for 1 and 80 for 2.
TEST(BandaInvernadero, TheMeanIsRoundedHalfToEvenAndGivesTheLimit) {
    struct Caso {
        double hectareas;
        qint64 invernaderos;
        qint64 total, media, limite;
    };
    for (const Caso& c : {Caso{2.5, 1, 2, 2, 80}, Caso{1.4, 1, 1, 1, 65}, Caso{1, 2, 1, 0, 50},
                          Caso{3, 2, 3, 2, 80}, Caso{0.2, 0, 0, 0, 50}}) {
        SCOPED_TRACE(c.hectareas);
        const BandaInvernadero b =
            bandaInvernadero(*Superficie::de(c.hectareas, QStringLiteral("HAS.")), c.invernaderos);
        EXPECT_EQ(b.total, c.total);
        EXPECT_EQ(b.media, c.media);
        EXPECT_EQ(b.limite, c.limite);
    }
}

}  // namespace
