/*
 * Checks template values against one locale-independent number rule. esCifrasPlantilla accepts
 * trimmed runs of ASCII digits. leerSuperficiePlantilla allows only digits, dots and commas, then
 * hands the text to text::leerNumero.
 */
#include "templates/NumeroPlantilla.h"

#include "platform/text/FormatoEs.h"

#include <algorithm>

namespace pi {

namespace {
bool esCifra(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}
}  // namespace

bool esCifrasPlantilla(const QString& valor) {
    const QStringView t = QStringView(valor).trimmed();
    return !t.isEmpty() && std::all_of(t.begin(), t.end(), esCifra);
}

std::optional<double> leerSuperficiePlantilla(const QString& valor) {
    QString t = valor.trimmed();
    // Only the Spanish forms reach the reader: no sign, exponent or inner blank.
    if (t.isEmpty() || !std::all_of(t.begin(), t.end(), [](QChar c) {
            return esCifra(c) || c == QLatin1Char('.') || c == QLatin1Char(',');
        }))
        return std::nullopt;
    const qsizetype punto = t.indexOf(QLatin1Char('.'));
    // A lone dot not followed by exactly three digits becomes a decimal comma, so "12.5" is read
    // as "12,5". "5.000" keeps its dot as a thousands group.
    if (punto >= 0 && t.count(QLatin1Char('.')) == 1 && !t.contains(QLatin1Char(',')) &&
        t.size() - punto - 1 != 3)
        t[punto] = QLatin1Char(',');
    return text::leerNumero(t);
}

}  // namespace pi
