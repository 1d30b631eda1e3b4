#include "common/Cantidad.h"

#include "common/Comun.h"
#include "platform/core/NumerosError.h"
#include "platform/db/Database.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace pi {

namespace {

constexpr qint64 kEscala = 10000;

[[noreturn]] void desbordamiento(const QString& texto) {
    fallar(errores::Desbordamiento,
           QStringLiteral("Desbordamiento: la cantidad «%1» es demasiado grande.").arg(texto));
}

// The parts of a quantity's text: sign, integer digits, decimal digits.
struct Digitos {
    bool negativo = false;
    QString entera;
    QString decimales;
};

// The Spanish notation first ("1.234" is a thousand two hundred and thirty-four), then the
// decimal point that a number turned into text carries.
Digitos digitos(const QString& texto) {
    static const QRegularExpression es(
        QStringLiteral(R"(^\s*([+-]?)(\d{1,3}(?:\.\d{3})+|\d*)(?:,(\d*))?\s*$)"));
    static const QRegularExpression punto(QStringLiteral(R"(^\s*([+-]?)(\d*)(?:\.(\d*))?\s*$)"));
    for (const QRegularExpression* patron : {&es, &punto}) {
        const QRegularExpressionMatch m = patron->match(texto);
        if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).isEmpty())) continue;
        Digitos d;
        d.negativo = m.captured(1) == QLatin1String("-");
        d.entera = m.captured(2).remove(QLatin1Char('.'));
        d.decimales = m.captured(3);
        return d;
    }
    fallar(errores::TiposNoCoinciden,
           QStringLiteral("No coinciden los tipos: «%1» no es una cantidad.").arg(texto));
}

Cantidad deDigitos(const Digitos& d, const QString& texto) {
    qint64 v = 0;
    const auto anadir = [&](QChar c) {
        if (__builtin_mul_overflow(v, 10, &v) || __builtin_add_overflow(v, c.digitValue(), &v))
            desbordamiento(texto);
    };
    for (QChar c : d.entera) anadir(c);
    const QString cuatro = (d.decimales + QStringLiteral("0000")).left(4);
    for (QChar c : cuatro) anadir(c);
    // What lies past the fourth decimal: half to even.
    const QString resto = d.decimales.mid(4);
    if (!resto.isEmpty()) {
        const int primera = resto.front().digitValue();
        const bool masDeMedio = resto.mid(1).contains(QRegularExpression(QStringLiteral("[1-9]")));
        if (primera > 5 || (primera == 5 && (masDeMedio || v % 2 != 0)))
            if (__builtin_add_overflow(v, 1, &v)) desbordamiento(texto);
    }
    return Cantidad::deDiezmilesimas(d.negativo ? -v : v);
}

bool vacia(const QVariant& valor) {
    return !valor.isValid() || valor.isNull() ||
           (!db::esNumerico(valor) && valor.toString().trimmed().isEmpty());
}

}  // namespace

Cantidad& Cantidad::operator+=(Cantidad otra) {
    if (__builtin_add_overflow(d_, otra.d_, &d_))
        fallar(errores::Desbordamiento, QStringLiteral("Desbordamiento: la suma de las cantidades "
                                                       "es demasiado grande."));
    return *this;
}

std::optional<Cantidad> leerCantidad(const QVariant& valor) {
    if (vacia(valor)) return std::nullopt;
    if (!db::esNumerico(valor)) return deDigitos(digitos(valor.toString()), valor.toString());
    if (db::esEntero(valor)) {
        qint64 v = 0;
        bool ok = false;
        const qint64 entero = valor.toLongLong(&ok);
        if (!ok || __builtin_mul_overflow(entero, kEscala, &v)) desbordamiento(valor.toString());
        return Cantidad::deDiezmilesimas(v);
    }
    const double escalado = std::nearbyint(valor.toDouble() * kEscala);  // half to even
    if (!std::isfinite(escalado) || std::fabs(escalado) >= 0x1p63) desbordamiento(valor.toString());
    return Cantidad::deDiezmilesimas(qint64(escalado));
}

QVariant cantidadAlmacenada(const QVariant& valor) {
    if (vacia(valor)) return QVariant();
    if (db::esNumerico(valor)) return valor.toDouble();
    const Digitos d = digitos(valor.toString());
    const double n = (QString::fromLatin1(d.negativo ? "-" : "") +
                      (d.entera.isEmpty() ? QStringLiteral("0") : d.entera) + QLatin1Char('.') +
                      (d.decimales.isEmpty() ? QStringLiteral("0") : d.decimales))
                         .toDouble();
    return n;
}

}  // namespace pi
