/*
 * Turns numbers and dates into Spanish-style text and reads them back, whatever the machine's
 * locale. Numbers are formatted in the C form by QString::number and then regrouped. They are read
 * by rewriting the text into the C form (numeroEnFormaC) for std::from_chars. Dates are typed as
 * dd/mm/yyyy or ddmmyyyy (leerFecha) and stored as ISO text or QDate (fechaDesdeAlmacen);
 * fechaDeValor tries the stored form before the typed one.
 */
#include "platform/text/FormatoEs.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QVariant>

#include <charconv>
#include <cmath>
#include <string>

namespace pi::text {

QString formatoNumero(double valor, int decimales, bool agrupar) {
    // QString::number never uses the machine's locale.
    QString s = QString::number(std::abs(valor), 'f', decimales);
    // The sign is judged on the rounded text, not the value: -0.001 with 2 decimals gives "0.00",
    // which has no digit 1 to 9, so it is shown "0,00" without "-".
    const bool negativo = valor < 0 && s.contains(QRegularExpression(QStringLiteral("[1-9]")));
    QString entera = s.section(QLatin1Char('.'), 0, 0);
    const QString fraccion = decimales > 0 ? s.section(QLatin1Char('.'), 1, 1) : QString();
    if (agrupar) entera = agruparMiles(entera);
    QString out = negativo ? QStringLiteral("-") + entera : entera;
    if (!fraccion.isEmpty()) out += QLatin1Char(',') + fraccion;
    return out;
}

QString agruparMiles(QString entera) {
    // Inserts from the right end leftwards, so positions still to come are not shifted: "1234567"
    // gets a "." at 4 ("1234.567") and then at 1 ("1.234.567"); i stops above 0, so 3 or 6 digits
    // get no leading ".".
    for (qsizetype i = entera.size() - 3; i > 0; i -= 3) entera.insert(i, QLatin1Char('.'));
    return entera;
}

namespace {

bool digito(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

}  // namespace

// By hand rather than by pattern: a save reads one per parcel. The form is blanks, a sign, a
// whole part either plain or grouped by "." in threes ("1.234.567"), decimals after a "," or
// after a "." that cannot be a grouping one, blanks.
bool numeroEnFormaC(QStringView texto, std::string& c) {
    const QChar* p = texto.data();
    const QChar* fin = p + texto.size();
    while (p < fin && p->isSpace()) ++p;
    while (fin > p && (fin - 1)->isSpace()) --fin;
    c.clear();
    c.reserve(static_cast<size_t>(fin - p) + 2);
    if (p < fin && (*p == QLatin1Char('+') || *p == QLatin1Char('-'))) {
        if (*p == QLatin1Char('-')) c += '-';
        ++p;
    }
    const size_t inicioEntera = c.size();
    const QChar* q = p;
    bool ceros = true;  // the leading group is empty or only zeros: nothing to group
    for (; q < fin && digito(*q); ++q) {
        ceros = ceros && *q == QLatin1Char('0');
        c += char(q->unicode());
    }
    bool puntoDecimal = false;
    if (q < fin && *q == QLatin1Char('.')) {
        const QChar* r = q + 1;
        while (r < fin && digito(*r)) ++r;
        // A "." followed by exactly three digits is grouping unless the leading digits are all
        // zeros or absent: "1.234" groups, while "0.500" and "12.5" (r - q is 2) take the decimal
        // branch.
        if (r - q == 4 && !ceros) {
            // "1234.567" could be a misplaced grouping as well as a decimal point: refused.
            if (q - p > 3) return false;
            // Every further group must be "." and three digits: "1.234.567" becomes "1234567",
            // while "1.234.5" fails on its short last group.
            while (q < fin && *q == QLatin1Char('.')) {
                ++q;
                for (int i = 0; i < 3; ++i, ++q) {
                    if (q >= fin || !digito(*q)) return false;
                    c += char(q->unicode());
                }
            }
            // A fourth digit after the last group ("1.234.5678") is refused rather than read as a
            // longer group.
            if (q < fin && digito(*q)) return false;
        } else {
            puntoDecimal = true;  // "0.500", "12.5": the decimals follow, and nothing after
        }
    }
    const bool hayEntera = c.size() > inicioEntera;
    // A missing whole part becomes "0": ",5" and ".5" both give "0.5".
    if (!hayEntera) c += '0';
    bool hayFraccion = false;
    // After a plain or grouped whole part only "," can start the decimals (the grouping loop has
    // eaten every "."); after a decimal "." that point is consumed here, so "1.234,5" and "12.5"
    // both reach this step.
    if (q < fin && (puntoDecimal || *q == QLatin1Char(','))) {
        ++q;
        c += '.';
        for (; q < fin && digito(*q); ++q) {
            c += char(q->unicode());
            hayFraccion = true;
        }
    }
    // Anything left over fails ("9e+05", or "1.5,3" stopping at its ","), and so does a text with
    // no digit at all ("-", ",").
    if (q != fin || (!hayEntera && !hayFraccion)) return false;
    // A bare trailing point ("5," gives "5.") is completed to "5.0".
    if (c.back() == '.') c += '0';
    return true;
}

std::optional<double> leerNumero(const QString& texto) {
    std::string c;  // the number in the C form, for from_chars
    if (!numeroEnFormaC(texto, c)) return std::nullopt;
    double v = 0;
    const auto r = std::from_chars(c.data(), c.data() + c.size(), v);
    if (r.ec != std::errc() || r.ptr != c.data() + c.size()) return std::nullopt;
    return v;
}

QString formatoFecha(const QDate& fecha) {
    return fecha.isValid() ? fecha.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QDate leerFecha(const QString& texto) {
    static const QRegularExpression patron(QStringLiteral(R"(^(\d{2})/?(\d{2})/?(\d{4})$)"));
    const QString t = texto.trimmed();
    const auto m = patron.match(t);
    // Both separators or neither: "0106/2000" is half of each.
    if (!m.hasMatch() || (t.size() != 10 && t.size() != 8)) return {};
    const QDate fecha(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    return fecha.isValid() && fecha >= primeraFechaTecleada() ? fecha : QDate();
}

QDate primeraFechaTecleada() {
    return QDate(1753, 1, 1);
}

QDate fechaDesdeAlmacen(const QVariant& valor) {
    if (valor.isNull() || !valor.isValid()) return {};
    if (valor.typeId() == QMetaType::QDate) return valor.toDate();
    if (valor.typeId() == QMetaType::QDateTime) return valor.toDateTime().date();
    const QString s = valor.toString();
    // Only the first ten characters are read, so stored text with a time ("2024-03-05 10:00:00")
    // still gives its date.
    return QDate::fromString(s.left(10), Qt::ISODate);
}

QDate fechaDeValor(const QVariant& valor) {
    const QDate almacen = fechaDesdeAlmacen(valor);
    // A null value stays invalid; text that is not stored ISO, such as "05/03/2024", is read as
    // typed.
    return almacen.isValid() || valor.isNull() ? almacen : leerFecha(valor.toString());
}

QString nombreMes(int mes) {
    static const char* const kMeses[] = {"enero",      "febrero", "marzo",     "abril",
                                         "mayo",       "junio",   "julio",     "agosto",
                                         "septiembre", "octubre", "noviembre", "diciembre"};
    return mes >= 1 && mes <= 12 ? QString::fromUtf8(kMeses[mes - 1]) : QString();
}

QString fechaLarga(const QDate& fecha) {
    if (!fecha.isValid()) return {};
    static const char* const kDias[] = {"lunes",   "martes", "miércoles", "jueves",
                                        "viernes", "sábado", "domingo"};
    return QStringLiteral("%1, %2 de %3 de %4")
        .arg(QString::fromUtf8(kDias[fecha.dayOfWeek() - 1]))
        .arg(fecha.day())
        .arg(nombreMes(fecha.month()))
        .arg(fecha.year());
}

QVariant formatoPorDefecto(const QVariant& valor) {
    const auto fechaYHora = [](const QDate& fecha, const QTime& hora) {
        QString t = formatoFecha(fecha);
        // Midnight counts as no time, so a date-time at 00:00:00 shows only its date.
        if (hora.isValid() && hora != QTime(0, 0)) t += hora.toString(QStringLiteral(" HH:mm:ss"));
        return t;
    };
    switch (valor.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float: {
            const double d = valor.toDouble();
            // Whole values under 10^15 print through qlonglong without decimals (3.0 gives "3");
            // others take 15 significant digits with the point turned into a comma (1234.25 gives
            // "1234,25").
            if (d == std::floor(d) && std::fabs(d) < 1e15) return QString::number(qlonglong(d));
            return QString::number(d, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
        }
        case QMetaType::QDate:
            return formatoFecha(valor.toDate());
        case QMetaType::QDateTime: {
            const QDateTime dt = valor.toDateTime();
            return fechaYHora(dt.date(), dt.time());
        }
        case QMetaType::QString: {
            // Dates are stored as ISO text: yyyy-mm-dd, perhaps with a time.
            static const QRegularExpression iso(
                QStringLiteral(R"(^(\d{4}-\d{2}-\d{2})(?:[ T](\d{2}:\d{2}:\d{2})(?:\.\d+)?)?$)"));
            const auto m = iso.match(valor.toString());
            // Text that is not an ISO date, or whose date or time is not real, is returned as it
            // came.
            if (!m.hasMatch()) return valor;
            const QDate fecha = QDate::fromString(m.captured(1), Qt::ISODate);
            const QTime hora = m.captured(2).isEmpty()
                                   ? QTime(0, 0)
                                   : QTime::fromString(m.captured(2), QStringLiteral("HH:mm:ss"));
            if (!fecha.isValid() || !hora.isValid()) return valor;
            return fechaYHora(fecha, hora);
        }
        default:
            return valor;
    }
}

}  // namespace pi::text
