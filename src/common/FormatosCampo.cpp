// The field formatters of Validadores.h: how a stored value becomes a field of the export
// file, and the es-ES text of a value they all start from.
#include "common/Validadores.h"

#include "platform/text/FormatoEs.h"

#include <QDate>
#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <optional>

namespace pi {

namespace {

// A number as plain digits: sign, whole digits and decimal digits, no exponent.
struct Digitos {
    bool negativo = false;
    QString entera;
    QString fraccion;
};

// A REAL by its 15 significant digits, as the runtime shows it: 2.675 is "2.67500000000000",
// not the binary value just below it.
Digitos digitosDe(double d) {
    Digitos r;
    r.negativo = std::signbit(d);
    const QString e = QString::number(std::fabs(d), 'e', 14);  // "d.dddddddddddddde+XX"
    const qsizetype pe = e.indexOf(QLatin1Char('e'));
    const QString mantisa = e.left(1) + e.mid(2, pe - 2);
    const int exponente = e.mid(pe + 1).toInt();
    if (exponente >= 0) {
        const QString m = mantisa.leftJustified(exponente + 1, QLatin1Char('0'));
        r.entera = m.left(exponente + 1);
        r.fraccion = m.mid(exponente + 1);
    } else {
        r.entera = QStringLiteral("0");
        r.fraccion = QString(-exponente - 1, QLatin1Char('0')) + mantisa;
    }
    return r;
}

// The digits of a number value, or of a text that reads as an es-ES number.
std::optional<Digitos> digitosDe(const QVariant& valor) {
    switch (valor.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong: {
            Digitos r;
            QString t = valor.toString();
            r.negativo = t.startsWith(QLatin1Char('-'));
            if (r.negativo) t.remove(0, 1);
            r.entera = t;
            return r;
        }
        case QMetaType::Double:
        case QMetaType::Float:
            return digitosDe(valor.toDouble());
        case QMetaType::QString: {
            const auto n = text::leerNumero(valor.toString());
            if (!n) return std::nullopt;
            return digitosDe(*n);
        }
        default:
            return std::nullopt;
    }
}

// Exactly `decimales` decimals, half away from zero, at least one whole digit; the sign only
// when a digit other than zero is left.
Digitos redondear(Digitos d, int decimales) {
    QString todo = d.entera + d.fraccion.leftJustified(decimales, QLatin1Char('0'), true);
    if (d.fraccion.size() > decimales && d.fraccion.at(decimales) >= QLatin1Char('5')) {
        qsizetype i = todo.size() - 1;
        for (; i >= 0 && todo.at(i) == QLatin1Char('9'); --i) todo[i] = QLatin1Char('0');
        if (i >= 0)
            todo[i] = QChar(todo.at(i).unicode() + 1);
        else
            todo.prepend(QLatin1Char('1'));
    }
    Digitos r;
    r.entera = todo.left(todo.size() - decimales);
    r.fraccion = todo.right(decimales);
    while (r.entera.size() > 1 && r.entera.startsWith(QLatin1Char('0'))) r.entera.remove(0, 1);
    if (r.entera.isEmpty()) r.entera = QStringLiteral("0");
    const auto cero = [](QChar c) { return c == QLatin1Char('0'); };
    r.negativo = d.negativo && !(std::all_of(r.entera.begin(), r.entera.end(), cero) &&
                                 std::all_of(r.fraccion.begin(), r.fraccion.end(), cero));
    return r;
}

QString textoRecortado(const QVariant& valor) {
    return sRellenarDerecha(sTextoValor(valor), 0, QString());
}

}  // namespace

QString sTextoValor(const QVariant& valor) {
    if (valor.isNull() || !valor.isValid()) return {};
    if (valor.typeId() == QMetaType::QString) return valor.toString();
    return text::formatoPorDefecto(valor).toString();
}

QString sCerosIzquierda(const QVariant& valor, int ancho) {
    return sCampoNumerico(valor, ancho);
}

QString sCampoAlfanumerico(const QVariant& valor, int ancho) {
    return sRellenarDerecha(sTextoValor(valor), ancho, QStringLiteral(" "));
}

QString sCampoNumerico(const QVariant& valor, int ancho) {
    return sRellenarIzquierda(sTextoValor(valor), ancho, QStringLiteral("0"));
}

QString sCampoNumericoBlancos(const QVariant& valor, int ancho) {
    return sRellenarIzquierda(sReglaDecimal(valor, 0), ancho, QStringLiteral(" "));
}

QString sCampoNumericoOpcional(const QVariant& valor, int ancho) {
    if (!valor.isNull() && valor.typeId() == QMetaType::QString && valor.toString().isEmpty())
        return sCampoNumericoBlancos(valor, ancho);
    return sCampoNumerico(valor, ancho);
}

QString sCampoFecha(const QVariant& valor) {
    const QString t = textoRecortado(valor);
    if (t.isEmpty()) return QString(8, QLatin1Char(' '));
    QDate fecha = text::fechaDesdeAlmacen(valor);
    if (!fecha.isValid()) fecha = text::leerFecha(t);
    return fecha.isValid() ? fecha.toString(QStringLiteral("ddMMyyyy")) : t;
}

QString sReglaDecimal(const QVariant& valor, int decimales) {
    const auto d = digitosDe(valor);
    if (!d) return textoRecortado(valor);
    const Digitos r = redondear(*d, decimales);
    return (r.negativo ? QStringLiteral("-") : QString()) + r.entera + r.fraccion;
}

QString sCampoDecimal(const QVariant& valor, int ancho, int decimales) {
    return sCampoNumerico(sReglaDecimal(valor, decimales), ancho);
}

}  // namespace pi
