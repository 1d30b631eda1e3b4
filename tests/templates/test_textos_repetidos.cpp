/*
 * Checks that TextosRepetidos pairs each repeated text with the tag of its first equal text. Texts
 * are added in order with a tag. resolver(desde) reports whether any text from position desde on
 * repeats an earlier one, and primera(i) gives the first copy's tag or nothing. The first test
 * forces two different texts with equal 32-bit hashes, so a match must need equal text and not
 * only equal hashes.
 */
#include "templates/TextosRepetidos.h"

#include <QHash>

#include <gtest/gtest.h>

#include <unordered_map>

using namespace pi;

namespace {

// Two different texts whose hashes agree in the 32 bits the sort uses.
std::pair<QString, QString> textosDelMismoHash() {
    // Ends at the first pair of numbers whose hashes agree once cut to 32 bits, and returns them
    // as the two texts.
    std::unordered_map<uint32_t, QString> vistos;
    for (int i = 0;; ++i) {
        const QString t = QString::number(i);
        // emplace leaves the map unchanged on a key already present, and returns the earlier text
        // through the iterator.
        const auto [donde, nuevo] = vistos.emplace(uint32_t(qHash(QStringView(t))), t);
        if (!nuevo) return {donde->second, t};
    }
}

}  // namespace

TEST(TextosRepetidos, EachRepeatNamesTheFirstEqualTextAndEqualHashesAloneDoNot) {
    const auto [x, y] = textosDelMismoHash();
    ASSERT_NE(x, y);
    TextosRepetidos t;
    // Tags 0 for what came before the file, lines after.
    const std::vector<std::pair<QString, qint64>> textos = {
        {"A", 0}, {x, 4}, {y, 5}, {"A", 6}, {y, 7}, {"", 8}, {x, 9}, {"", 10}, {"B", 11}};
    for (const auto& [texto, etiqueta] : textos) t.anadir(texto, etiqueta);
    // Start 1 still lets a repeat point back to index 0. Index 3 ("A") finds the "A" tagged 0.
    EXPECT_TRUE(t.resolver(1));
    // Traced: y at index 4 matches index 2 (tag 5), x at 6 matches index 1 (tag 4), and the second
    // empty text at 7 matches index 5 (tag 8). x and y never match each other, though their hashes
    // agree.
    const std::vector<std::optional<qint64>> esperadas = {
        std::nullopt, std::nullopt, std::nullopt, 0, 5, std::nullopt, 4, 8, std::nullopt};
    for (size_t i = 0; i < esperadas.size(); ++i) EXPECT_EQ(t.primera(i), esperadas[i]) << i;
}

TEST(TextosRepetidos, RepeatsBeforeTheGivenStartAreNotCounted) {
    TextosRepetidos t;
    for (const char* texto : {"A", "A", "B", "C"}) t.anadir(QString::fromLatin1(texto), 0);
    // From index 2 on, only "B" and "C" are checked, and neither repeats, so the result is false.
    // Index 1 still names tag 0.
    EXPECT_FALSE(t.resolver(2));
    EXPECT_EQ(t.primera(1), 0);
    EXPECT_FALSE(TextosRepetidos().resolver());
}
