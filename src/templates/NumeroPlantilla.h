#pragma once

#include <QString>

#include <optional>

namespace pi {

// The one number rule of the template readers, whatever the machine's locale. A value may
// have blanks at both ends and never a sign.

// A code, SIGPAC number, order number, postal code or telephone: digits only ("1.234" and
// "1,5" are not codes).
bool esCifrasPlantilla(const QString& valor);

// A surface: digits in groups of three ("5.000" is 5000) with an optional decimal comma
// ("1.234,5"), read by text::leerNumero as the savers read it; a single "." followed by other
// than three digits is the decimal point of the data downloads ("12.500000" and "12.5" are
// 12,5). Nothing for any other text.
std::optional<double> leerSuperficiePlantilla(const QString& valor);

}  // namespace pi
