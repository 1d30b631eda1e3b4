// One reading of a surface's unit, in the program and in its statements, and exact surfaces.
#include "common/Superficie.h"

#include "platform/core/Fallo.h"
#include "platform/core/NumerosError.h"
#include "support/BaseAbierta.h"

#include <gtest/gtest.h>

namespace pi {
namespace {

// The same cases run through esHectareas in C++ and through the SQL condition, so the program and
// its statements cannot read a unit differently.
TEST(UnidadSuperficie, HectaresOnlyForHASInAnyCaseBetweenSpacesAlikeInTheStatements) {
    // Only blanks around "HAS." are dropped and the letters may be in any case. A tab, a missing
    // or doubled dot, an accented A or a long s make it another unit. A null or empty unit is not
    // hectares.
    const struct {
        QVariant unidad;
        bool hectareas;
    } casos[] = {
        {QStringLiteral("HAS."), true},
        {QStringLiteral("has."), true},
        {QStringLiteral("Has."), true},
        {QStringLiteral(" HAS. "), true},
        {QStringLiteral("  hAs."), true},
        {QStringLiteral(""), false},
        {QVariant(), false},
        {QStringLiteral("M2"), false},
        {QStringLiteral("m2"), false},
        {QStringLiteral("M2."), false},
        {QStringLiteral("HAS"), false},
        {QStringLiteral("HA."), false},
        {QStringLiteral("HAS.."), false},
        {QStringLiteral("\tHAS."), false},
        {QStringLiteral("HÁS."), false},
        {QString::fromUtf8("ha\u017F."), false},
    };
    test::BaseAbierta base(nullptr);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.unidad.toString().toStdString());
        EXPECT_EQ(esHectareas(c.unidad), c.hectareas);
        // sqlEsHectareas builds a condition on the expression it is given, here the bound
        // parameter ?1, so the unit reaches SQLite as the same QVariant.
        const QVariant enSql =
            base.bd().scalar(QStringLiteral("SELECT CASE WHEN %1 THEN 1 ELSE 0 END")
                                 .arg(sqlEsHectareas(QStringLiteral("?1"))),
                             {c.unidad});
        EXPECT_EQ(enSql.toInt() == 1, c.hectareas);
    }
}

// The sums of the issue and of the printed form: every stored decimal of either unit kept.
TEST(Superficie, SumsAreExactInEitherUnitAndTheDatabaseAddsTheSame) {
    using Parcelas = std::vector<std::pair<QVariant, const char*>>;
    // Square metres count as a ten-thousandth of a hectare: 12.345678 ha plus 0.5 m2 is 12.345728.
    // 0.000001 m2 adds 0.0000000001 ha and is still kept beside 9000000000 ha. A null unit is not
    // hectares, so -2.5 ha plus 5000 of it gives -2.
    const struct {
        Parcelas parcelas;
        const char* total;
    } casos[] = {
        {{{1234.567891, "HAS."}}, "1234,567891"},
        {{{0.333333, "HAS."}, {0.333333, "HAS."}, {0.333334, "HAS."}}, "1"},
        {{{12.345678, "HAS."}, {0.5, "M2"}}, "12,345728"},
        {{{0.000001, "HAS."}}, "0,000001"},
        {{{2, "HAS."}, {5000, "M2"}}, "2,5"},
        {{{1, "has."}, {1, "M2."}}, "1,0001"},
        {{{0.000001, "M2"}, {qint64(9000000000), "HAS."}}, "9000000000,0000000001"},
        {{{-2.5, "HAS."}, {5000, nullptr}}, "-2"},
    };
    test::BaseAbierta base(nullptr);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.total);
        // Starts at zero and adds each parcel exactly. The same rows go into the table, so the
        // database's sums can be compared with this total.
        Superficie suma;
        // Emptying the table keeps each case's rows from adding to the next case's.
        base.bd().exec(QStringLiteral("DELETE FROM SOL_EXPLOTACIONES_AGRARIAS"));
        for (const auto& [numero, unidad] : c.parcelas) {
            const QVariant u = unidad ? QVariant(QString::fromLatin1(unidad)) : QVariant();
            suma += *Superficie::de(numero, u);
            base.bd().execute(QStringLiteral("INSERT INTO SOL_EXPLOTACIONES_AGRARIAS "
                                             "(CI_SOLICITUD, N_SUPERFICIE, C_UNIDAD) "
                                             "VALUES (1, ?, ?)"),
                              {numero, u});
        }
        EXPECT_EQ(suma.texto(), QString::fromUtf8(c.total));
        // sqlSumasSuperficie yields two sum columns that Superficie::deSumas turns back into one
        // surface, which must equal the total built in C++.
        db::Statement st =
            base.bd().prepare(QStringLiteral("SELECT %1 FROM SOL_EXPLOTACIONES_AGRARIAS")
                                  .arg(sqlSumasSuperficie(QStringLiteral("N_SUPERFICIE"),
                                                          QStringLiteral("C_UNIDAD"))));
        // ASSERT, because reading values with no row stepped would be meaningless.
        ASSERT_TRUE(st.step());
        EXPECT_EQ(Superficie::deSumas(st.value(0), st.value(1)), suma);
    }
}

// Text is read in es-ES, with dots for thousands and a comma for decimals, and rounded half away
// from zero at the sixth decimal: 0,1234567 gives 0,123457 and 0,12345649 gives 0,123456.
TEST(Superficie, StoredValuesAndTextsAreReadToTheSixthDecimal) {
    const struct {
        QVariant numero;
        std::optional<const char*> hectareas;  // none: no surface
    } casos[] = {
        {QStringLiteral("1.234,5"), "1234,5"},
        {QStringLiteral(" 0,5 "), "0,5"},
        {QStringLiteral("0,1234567"), "0,123457"},
        {QStringLiteral("-0,1234567"), "-0,123457"},
        {QStringLiteral("0,12345649"), "0,123456"},
        {qint64(7), "7"},
        {QVariant(), std::nullopt},
        {QStringLiteral("  "), std::nullopt},
        {QStringLiteral("doce"), std::nullopt},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.numero.toString().toStdString());
        // A null, blank or non-numeric value gives no Superficie rather than zero.
        const std::optional<Superficie> s = Superficie::de(c.numero, QStringLiteral("HAS."));
        ASSERT_EQ(s.has_value(), c.hectareas.has_value());
        if (s) {
            EXPECT_EQ(s->texto(), QString::fromUtf8(*c.hectareas));
        }
    }
    // 1e13 square metres must throw a Fallo carrying the overflow number. ADD_FAILURE flags the
    // run where nothing is thrown.
    try {
        Superficie::de(1e13, QStringLiteral("M2"));
        ADD_FAILURE() << "no overflow";
    } catch (const Fallo& f) {
        EXPECT_EQ(f.numero(), errores::Desbordamiento);
    }
}

// fijo(2) always writes two decimals, and texto(4) drops trailing zeros. Both round half away from
// zero, so 0.125 gives 0,13 and -0.125 gives -0,13, while -0.004 gives 0,00 with no sign.
// 1234.5678 m2 is 0.12345678 ha, giving 0,12 and 0,1235.
TEST(Superficie, RoundedHalfAwayFromZero) {
    const struct {
        double numero;
        const char* unidad;
        const char* fijo2;   // as the listings' totals
        const char* texto4;  // as the hint in hectares
    } casos[] = {
        {0.125, "HAS.", "0,13", "0,125"},    {-0.125, "HAS.", "-0,13", "-0,125"},
        {0.004, "HAS.", "0,00", "0,004"},    {-0.004, "HAS.", "0,00", "-0,004"},
        {1234.5678, "M2", "0,12", "0,1235"}, {5000, "M2", "0,50", "0,5"},
        {0.5, "M2", "0,00", "0,0001"},       {2, "HAS.", "2,00", "2"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.numero);
        // Dereferenced without a check, since every number in this table is readable.
        const Superficie s = *Superficie::de(c.numero, QString::fromLatin1(c.unidad));
        EXPECT_EQ(s.fijo(2), QString::fromLatin1(c.fijo2));
        EXPECT_EQ(s.texto(4), QString::fromLatin1(c.texto4));
    }
}

}  // namespace
}  // namespace pi
