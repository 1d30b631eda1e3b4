/*
 * Converts declared quantities between cell or column values and the fixed-point Cantidad, and
 * guards the sum of two quantities against overflow. Text is first turned into its C form by
 * formaC, then parsed digit by digit in deFormaC into whole ten-thousandths, with overflow checked
 * at every step. Integer values are scaled directly, and floating values are scaled and rounded
 * half to even. cantidadAlmacenada uses the same C-form reading but returns a double for storage.
 */
#include "common/Cantidad.h"

#include "common/Comun.h"
#include "platform/core/NumerosError.h"
#include "platform/db/Database.h"
#include "platform/text/FormatoEs.h"

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

namespace pi {

namespace {

// One unit equals 10000 ten-thousandths, so 1,5 is stored as 15000.
constexpr qint64 kEscala = 10000;

[[noreturn]] void desbordamiento(const QString& texto) {
    fallar(errores::Desbordamiento,
           QStringLiteral("Desbordamiento: la cantidad «%1» es demasiado grande.").arg(texto));
}

// A quantity's text in the C form ("-1234.5"), read as text::leerNumero reads it.
std::string formaC(const QString& texto) {
    std::string c;
    if (!text::numeroEnFormaC(texto, c))
        fallar(errores::TiposNoCoinciden,
               QStringLiteral("No coinciden los tipos: «%1» no es una cantidad.").arg(texto));
    return c;
}

// Every digit kept: whole ten-thousandths, what lies past the fourth decimal half to even.
Cantidad deFormaC(std::string_view c, const QString& texto) {
    // The sign is stripped first, so only non-negative digits are accumulated and v % 2 below
    // tests the true last digit.
    const bool negativo = c.front() == '-';
    if (negativo) c.remove_prefix(1);
    const size_t punto = c.find('.');
    const std::string_view entera = c.substr(0, punto);
    const std::string_view decimales =
        punto == std::string_view::npos ? std::string_view() : c.substr(punto + 1);
    qint64 v = 0;
    const auto anadir = [&](char d) {
        if (__builtin_mul_overflow(v, 10, &v) || __builtin_add_overflow(v, d - '0', &v))
            desbordamiento(texto);
    };
    for (char d : entera) anadir(d);
    // The first four decimals are taken, padded with '0'. "1.2" gives 12000, and "1.23456" gives
    // 12345 before rounding.
    for (size_t i = 0; i < 4; ++i) anadir(i < decimales.size() ? decimales[i] : '0');
    if (decimales.size() > 4) {
        const char primera = decimales[4];
        const bool masDeMedio = decimales.find_first_not_of('0', 5) != std::string_view::npos;
        // In "1.23456", the fifth decimal 6 rounds up to 12346. "0.00005" stays 0 because 0 is
        // even, "0.00015" becomes 2, and "0.000051" becomes 1 because digits after the 5 make it
        // more than half.
        if (primera > '5' || (primera == '5' && (masDeMedio || v % 2 != 0)))
            if (__builtin_add_overflow(v, 1, &v)) desbordamiento(texto);
    }
    return Cantidad::deDiezmilesimas(negativo ? -v : v);
}

bool vacia(const QVariant& valor) {
    // Numeric values are never blank, even zero. Text made only of blanks counts as empty.
    return !valor.isValid() || valor.isNull() ||
           (!db::esNumerico(valor) && valor.toString().trimmed().isEmpty());
}

}  // namespace

Cantidad& Cantidad::operator+=(Cantidad otra) {
    // The builtin writes the wrapped sum into d_ before reporting overflow, so the result is only
    // meaningful when no failure is raised.
    if (__builtin_add_overflow(d_, otra.d_, &d_))
        fallar(errores::Desbordamiento, QStringLiteral("Desbordamiento: la suma de las cantidades "
                                                       "es demasiado grande."));
    return *this;
}

std::optional<Cantidad> leerCantidad(const QVariant& valor) {
    if (vacia(valor)) return std::nullopt;
    if (!db::esNumerico(valor)) {
        const QString texto = valor.toString();
        return deFormaC(formaC(texto), texto);
    }
    if (db::esEntero(valor)) {
        qint64 v = 0;
        bool ok = false;
        const qint64 entero = valor.toLongLong(&ok);
        // A whole value beyond about 922 billion overflows when multiplied by 10000.
        if (!ok || __builtin_mul_overflow(entero, kEscala, &v)) desbordamiento(valor.toString());
        return Cantidad::deDiezmilesimas(v);
    }
    // 33.33 becomes 333300. nearbyint uses the current rounding mode, which defaults to half to
    // even, so 0.00005 becomes 0.
    const double escalado = std::nearbyint(valor.toDouble() * kEscala);  // half to even
    // The 2^63 bound keeps the conversion to qint64 defined, and infinities and NaN are refused
    // here too.
    if (!std::isfinite(escalado) || std::fabs(escalado) >= 0x1p63) desbordamiento(valor.toString());
    return Cantidad::deDiezmilesimas(qint64(escalado));
}

QVariant cantidadAlmacenada(const QVariant& valor) {
    if (vacia(valor)) return QVariant();
    if (db::esNumerico(valor)) return valor.toDouble();
    const QString texto = valor.toString();
    const std::string c = formaC(texto);
    double n = 0;
    // The C form is parsed with all its digits into a double. A failed parse is reported as
    // overflow.
    if (std::from_chars(c.data(), c.data() + c.size(), n).ec != std::errc()) desbordamiento(texto);
    return n;
}

}  // namespace pi
