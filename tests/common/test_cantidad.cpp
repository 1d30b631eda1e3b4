/*
 * Checks the fixed-point quantity reader. leerCantidad turns a cell's Spanish-formatted text or a
 * number into a Cantidad counted in ten-thousandths, and returns nothing for null or blank.
 * cantidadAlmacenada gives the double to store. Sums of Cantidad are exact, and bad texts or
 * out-of-range values throw Fallo carrying an errores number.
 */
#include "common/Cantidad.h"

#include "platform/core/Fallo.h"
#include "platform/core/NumerosError.h"

#include <gtest/gtest.h>

namespace pi {
namespace {

// diezmilesimas is the value times 10000: 1.234,50 gives 12345000.
struct CasoCantidad {
    QVariant valor;
    std::optional<qint64> diezmilesimas;  // none: no quantity
    QVariant almacenada;
};

// Cells hold the editors' Spanish text or numbers as loaded.
const CasoCantidad kCasos[] = {
    {QStringLiteral("1.234,50"), 12345000, 1234.5},
    {QStringLiteral("1234,5"), 12345000, 1234.5},
    {QStringLiteral("1.234"), 12340000, 1234.0},   // Spanish grouping, not a decimal point
    {QStringLiteral("1234.5"), 12345000, 1234.5},  // a number turned into text
    {QStringLiteral(" 99,5 "), 995000, 99.5},
    {QStringLiteral("-3"), -30000, -3.0},
    {QStringLiteral(",5"), 5000, 0.5},
    {QStringLiteral("0,00005"), 0, 0.00005},    // half to even: down to 0
    {QStringLiteral("0,00015"), 2, 0.00015},    // half to even: up to 2
    {QStringLiteral("0,000051"), 1, 0.000051},  // more than half
    {33.33, 333300, 33.33},
    {qint64(7), 70000, 7.0},
    {QStringLiteral("922.337.203.685.477,5807"), Q_INT64_C(9223372036854775807),
     922337203685477.5807},
    {QVariant(), std::nullopt, QVariant()},
    {QStringLiteral("  "), std::nullopt, QVariant()},
};

TEST(Cantidad, TextsAndNumbersAreReadAsFixedPointAndAsTheStoredNumber) {
    for (const CasoCantidad& c : kCasos) {
        SCOPED_TRACE(c.valor.toString().toStdString());
        const std::optional<Cantidad> leida = leerCantidad(c.valor);
        // An ASSERT, so a missing value never reaches the dereference below.
        ASSERT_EQ(leida.has_value(), c.diezmilesimas.has_value());
        if (leida) {
            EXPECT_EQ(leida->diezmilesimas(), *c.diezmilesimas);
        }
        const QVariant almacenada = cantidadAlmacenada(c.valor);
        EXPECT_EQ(almacenada.isNull(), c.almacenada.isNull());
        if (!c.almacenada.isNull()) {
            EXPECT_DOUBLE_EQ(almacenada.toDouble(), c.almacenada.toDouble());
        }
    }
}

// As doubles, 33.33 + 33.33 + 33.34 need not give exactly 100; in ten-thousandths it is 333300 +
// 333300 + 333400 = 1000000.
TEST(Cantidad, ThirdsOfAHundredSumToExactlyAHundred) {
    Cantidad suma;
    for (const char* q : {"33,33", "33,33", "33,34"}) suma += *leerCantidad(QString::fromLatin1(q));
    EXPECT_EQ(suma, *leerCantidad(100.0));
    for (double q : {33.33, 33.33, 33.34}) suma += *leerCantidad(q);
    EXPECT_EQ(suma, *leerCantidad(QStringLiteral("200")));
}

TEST(Cantidad, TextsThatAreNoQuantityAndValuesOutOfRangeFail) {
    struct Caso {
        QVariant valor;
        long numero;
    };
    // 922.337.203.685.478 is one above the largest whole value that fits, since
    // 922.337.203.685.477,5807 is the int64 maximum in ten-thousandths.
    const Caso casos[] = {{QStringLiteral("abc"), errores::TiposNoCoinciden},
                          {QStringLiteral("1,2,3"), errores::TiposNoCoinciden},
                          {QStringLiteral("12.34,5"), errores::TiposNoCoinciden},
                          {QStringLiteral("922.337.203.685.478"), errores::Desbordamiento},
                          {1e300, errores::Desbordamiento}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.valor.toString().toStdString());
        try {
            leerCantidad(c.valor);
            ADD_FAILURE() << "read";
        } catch (const Fallo& f) {
            EXPECT_EQ(f.numero(), c.numero);
        }
    }
    // A text that is no quantity is never stored; a large one keeps all its digits.
    EXPECT_THROW(cantidadAlmacenada(QStringLiteral("abc")), Fallo);
    EXPECT_DOUBLE_EQ(cantidadAlmacenada(QStringLiteral("1.234.567.890.123.456,00")).toDouble(),
                     1234567890123456.0);
    // The int64 maximum: adding 1.0, which is 10000 ten-thousandths, must throw instead of
    // wrapping around.
    Cantidad grande = Cantidad::deDiezmilesimas(Q_INT64_C(9223372036854775807));
    EXPECT_THROW(grande += *leerCantidad(1.0), Fallo);
}

}  // namespace
}  // namespace pi
