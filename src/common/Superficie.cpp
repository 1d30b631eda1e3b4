/*
 * Holds areas exactly, as 128-bit integers counting millionths of a square metre, so sums and
 * conversions never round through floating point. A Superficie is built from a stored number and
 * its unit, from two database sums split by unit, or from a whole count of hundredths-style
 * hectares. It formats as Spanish comma text rounded half away from zero. The SQL helpers apply
 * the same rounding and the same hectare test in the database, so a sum there agrees with
 * converting each value here.
 */
#include "common/Superficie.h"

#include "common/Comun.h"
#include "platform/db/Database.h"
#include "platform/text/FormatoEs.h"

#include <cmath>

namespace pi {

namespace {

using Entero = __int128;
using Natural = unsigned __int128;

constexpr qint64 kMillon = 1000000;
constexpr qint64 kMetrosPorHectarea = 10000;
// Millionths of a square metre in a hectare.
constexpr Entero kPorHectarea = Entero(kMillon) * kMetrosPorHectarea;
// A millionth of a square metre is 10^-10 hectares, so ten decimals of hectares is the exact
// resolution.
constexpr int kDecimales = 10;

[[noreturn]] void desbordamiento(const QString& texto) {
    fallar(errores::Desbordamiento,
           QStringLiteral("Desbordamiento: la superficie «%1» es demasiado grande.").arg(texto));
}

// A stored number in millionths, rounded as the database's ROUND(x * 1000000.0) rounds it; a
// text as the number it reads as.
std::optional<qint64> millonesimas(const QVariant& numero) {
    // A null or invalid number gives no area at all rather than zero.
    if (!numero.isValid() || numero.isNull()) return std::nullopt;
    if (db::esEntero(numero)) {
        qint64 v = 0;
        // Integers are scaled exactly, with an overflow check: 12 becomes 12,000,000.
        if (__builtin_mul_overflow(numero.toLongLong(), kMillon, &v))
            desbordamiento(numero.toString());
        return v;
    }
    // Non-numeric variants are read as text; unreadable text gives no area.
    const std::optional<double> d = db::esNumerico(numero)
                                        ? std::optional<double>(numero.toDouble())
                                        : text::leerNumero(numero.toString());
    if (!d || std::isnan(*d)) return std::nullopt;
    const double r = *d * double(kMillon);
    // Keeps the rounded value within qint64; infinities also fail here, because fabs(inf) is never
    // below the bound.
    if (!(std::fabs(r) < 0x1p63 - 1024)) desbordamiento(numero.toString());
    // Half away from zero: r of 2.5 gives 3 and -2.5 gives -3.
    return r >= 0 ? qint64(r + 0.5) : -qint64(-r + 0.5);
}

qint64 entero(const QVariant& v) {
    // Null counts as 0, since a SUM with no matching rows is NULL.
    return v.isNull() ? 0 : v.toLongLong();
}

QString cifras(Natural n) {
    QString s;
    // do-while ensures that 0 gives "0".
    do {
        s.prepend(QLatin1Char(char('0' + int(n % 10))));
        n /= 10;
    } while (n != 0);
    return s;
}

Natural potencia(int exponente) {
    Natural p = 1;
    for (int i = 0; i < exponente; ++i) p *= 10;
    return p;
}

// `v` millionths of a square metre in hectares, rounded half away from zero to `decimales`
// places, with all of them or without trailing zeros.
QString conComa(Entero v, int decimales, bool ceros) {
    // v = 12,345,678,901 with 2 decimals: redondeo is 10^8, so n = 12,395,678,901 / 10^8 = 123,
    // which gives "1" and "23", or "1,23".
    const Natural redondeo = potencia(kDecimales - decimales);
    const Natural n = ((v < 0 ? Natural(-v) : Natural(v)) + redondeo / 2) / redondeo;
    const Natural escala = potencia(decimales);
    QString fraccion =
        decimales ? cifras(n % escala).rightJustified(decimales, QLatin1Char('0')) : QString();
    if (!ceros)
        while (fraccion.endsWith(QLatin1Char('0'))) fraccion.chop(1);
    QString s = cifras(n / escala);
    if (!fraccion.isEmpty()) s += QLatin1Char(',') + fraccion;
    // The sign is shown only when the rounded value is non-zero, so -0.001 ha at 2 decimals prints
    // "0".
    return v < 0 && n != 0 ? QLatin1Char('-') + s : s;
}

}  // namespace

bool esHectareas(const QVariant& unidad) {
    if (!unidad.isValid() || unidad.isNull()) return false;
    const QString texto = unidad.toString();
    QStringView v(texto);
    while (!v.isEmpty() && v.front() == QLatin1Char(' ')) v = v.mid(1);
    while (!v.isEmpty() && v.back() == QLatin1Char(' ')) v.chop(1);
    if (v.size() != 4) return false;
    // ASCII letters only, as the statements' NOCASE: no other letter folds into "HAS.".
    for (qsizetype i = 0; i < 4; ++i) {
        char16_t c = v[i].unicode();
        if (c >= u'a' && c <= u'z') c = char16_t(c - u'a' + u'A');
        if (c != char16_t(kCodigoHectareas[i])) return false;
    }
    return true;
}

QString sqlEsHectareas(const QString& unidad) {
    // NOCASE folds ASCII letters only, as esHectareas does.
    return QStringLiteral("(TRIM(%1) = '%2' COLLATE NOCASE)")
        .arg(unidad, QLatin1String(kCodigoHectareas));
}

QString sqlSumasSuperficie(const QString& superficie, const QString& unidad) {
    const QString millonesimas =
        QStringLiteral("CAST(ROUND(%1 * 1000000.0) AS INTEGER)").arg(superficie);
    // The first sum covers hectare rows and the second all other rows, including those with a null
    // unit: 1.5 ha and 300 m² give 1,500,000 and 300,000,000.
    return QStringLiteral("SUM(CASE WHEN %1 THEN %2 END), SUM(CASE WHEN %1 THEN NULL ELSE %2 END)")
        .arg(sqlEsHectareas(unidad), millonesimas);
}

std::optional<Superficie> Superficie::de(const QVariant& numero, const QVariant& unidad) {
    const std::optional<qint64> m = millonesimas(numero);
    if (!m) return std::nullopt;
    // 2 ha becomes 2,000,000 × 10,000 = 2×10^10 millionths of a square metre.
    return Superficie(Entero(*m) * (esHectareas(unidad) ? kMetrosPorHectarea : 1));
}

Superficie Superficie::deSumas(const QVariant& millonesimasHectarea,
                               const QVariant& millonesimasMetro) {
    // With the sums above, 1,500,000 × 10,000 + 300,000,000 = 15,300,000,000, which is 1.53 ha.
    return Superficie(Entero(entero(millonesimasHectarea)) * kMetrosPorHectarea +
                      entero(millonesimasMetro));
}

Superficie Superficie::deHectareas(qint64 hectareas, int decimales) {
    // deHectareas(153, 2) gives 153 × 10^8, or 1.53 ha.
    return Superficie(Entero(hectareas) * Entero(potencia(kDecimales - decimales)));
}

QString Superficie::texto() const {
    return texto(kDecimales);
}

QString Superficie::texto(int decimales) const {
    // texto trims trailing zeros while fijo keeps them: "1,53" against "1,5300" at 4 decimals.
    return conComa(v_, decimales, false);
}

QString Superficie::fijo(int decimales) const {
    return conComa(v_, decimales, true);
}

qint64 Superficie::hectareasEnteras() const {
    return qint64(cocientePar(v_, kPorHectarea));
}

double Superficie::hectareas() const {
    // Approximate only; a double cannot hold every value the exact integer can.
    return double(v_) / double(kPorHectarea);
}

}  // namespace pi
