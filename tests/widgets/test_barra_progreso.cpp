/*
 * Checks that BarraProgreso takes 64-bit limits and values but shows them through int value() and
 * maximum(). A small range is shown as it is, and an empty one as a one-step bar at zero. A larger
 * range is scaled to kPasos steps, while valor64() keeps the exact value.
 */
#include "platform/widgets/BarraProgreso.h"

#include <gtest/gtest.h>

#include <limits>

using namespace pi;

TEST(BarraProgreso, ShowsAnyCountOfLinesInTheStepsItHas) {
    BarraProgreso b;
    const struct {
        qint64 maximo, valor;
        int maximoBarra, valorBarra;
    } casos[] = {
        {4, 3, 4, 3},
        {0, 0, 1, 0},  // an empty range is an empty bar, not a busy one
        {100003, 50000, BarraProgreso::kPasos, 4999},
        {5'000'000'000LL, 5'000'000'000LL, BarraProgreso::kPasos, BarraProgreso::kPasos},
        {std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::max(),
         BarraProgreso::kPasos, BarraProgreso::kPasos},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.maximo);
        b.fijarLimites(0, c.maximo);
        // Setting new limits puts the shown value back to 0 before any value is set.
        EXPECT_EQ(b.value(), 0);
        b.fijarValor(c.valor);
        EXPECT_EQ(b.maximum(), c.maximoBarra);
        EXPECT_EQ(b.value(), c.valorBarra);
        EXPECT_EQ(b.valor64(), c.valor);
    }
    // Values outside the limits are held at them.
    b.fijarLimites(10, 20);
    b.fijarValor(30);
    EXPECT_EQ(b.valor64(), 20);
    // With limits 10..20 the bar shows the offset from the minimum: 30 is held at 20, and 20 − 10
    // = 10.
    EXPECT_EQ(b.value(), 10);
    b.fijarValor(-1);
    // −1 is held at the minimum 10, which shows as 0.
    EXPECT_EQ(b.value(), 0);
}
