// The field formatters of Validadores.h: how a stored value becomes a field of the export
// file, and the es-ES text of a value they all start from.
#include "common/Validadores.h"

#include "platform/text/FormatoEs.h"

#include <QDate>
#include <QDateTime>

#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

namespace pi {

namespace {

// A number as plain digits: sign, whole digits and decimal digits, no exponent.
struct Digitos {
    bool negativo = false;
    std::string entera;
    std::string fraccion;
};

// The 15 significant digits of a finite |d| and its decimal exponent, as the runtime shows
// them. The shortest text that reads back as `d` is that rounding exactly when it has 15
// digits or fewer (two numbers of 15 digits are further apart than two doubles), so only a
// longer one asks Qt.
std::pair<std::string, int> cifrasSignificativas(double a) {
    char texto[32];
    const auto r = std::to_chars(texto, texto + sizeof texto, a, std::chars_format::scientific);
    const std::string_view t(texto, size_t(r.ptr - texto));  // "d.ddde+XX" or "de+XX"
    const size_t pe = t.find('e');
    std::string mantisa(t.substr(0, 1));
    if (pe > 1) mantisa.append(t.substr(2, pe - 2));
    if (mantisa.size() <= 15) {
        mantisa.resize(15, '0');
        int exponente = 0;
        const char* e = t.data() + pe + 1;
        if (*e == '+') ++e;
        std::from_chars(e, t.data() + t.size(), exponente);
        return {mantisa, exponente};
    }
    const QString q = QString::number(a, 'e', 14);  // "d.dddddddddddddde+XX"
    const qsizetype qe = q.indexOf(QLatin1Char('e'));
    return {(q.left(1) + q.mid(2, qe - 2)).toStdString(), q.mid(qe + 1).toInt()};
}

// A REAL by its 15 significant digits, as the runtime shows it: 2.675 is "2.67500000000000",
// not the binary value just below it.
Digitos digitosDe(double d) {
    Digitos r;
    r.negativo = std::signbit(d);
    std::string mantisa;
    int exponente = 0;
    if (std::isfinite(d)) {
        std::tie(mantisa, exponente) = cifrasSignificativas(std::fabs(d));
    } else {
        // What the runtime makes of "inf" and "nan".
        const QString e = QString::number(std::fabs(d), 'e', 14);
        const qsizetype pe = e.indexOf(QLatin1Char('e'));
        mantisa = (e.left(1) + e.mid(2, pe - 2)).toStdString();
        exponente = e.mid(pe + 1).toInt();
    }
    if (exponente >= 0) {
        if (mantisa.size() < size_t(exponente) + 1) mantisa.resize(size_t(exponente) + 1, '0');
        r.entera = mantisa.substr(0, size_t(exponente) + 1);
        r.fraccion = mantisa.substr(size_t(exponente) + 1);
    } else {
        r.entera = "0";
        r.fraccion = std::string(size_t(-exponente - 1), '0') + mantisa;
    }
    return r;
}

Digitos digitosDe(qint64 n) {
    Digitos r;
    r.negativo = n < 0;
    r.entera = std::to_string(n);
    if (r.negativo) r.entera.erase(0, 1);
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
            std::string t = valor.toString().toStdString();
            r.negativo = t.starts_with('-');
            if (r.negativo) t.erase(0, 1);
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
// when a digit other than zero is left. The text: the sign in front, no decimal comma.
std::string redondear(const Digitos& d, int decimales) {
    const size_t n = size_t(decimales);
    std::string todo = d.entera + d.fraccion.substr(0, n);
    if (d.fraccion.size() < n) todo.append(n - d.fraccion.size(), '0');
    if (d.fraccion.size() > n && d.fraccion[n] >= '5') {
        qsizetype i = qsizetype(todo.size()) - 1;
        for (; i >= 0 && todo[size_t(i)] == '9'; --i) todo[size_t(i)] = '0';
        if (i >= 0)
            ++todo[size_t(i)];
        else
            todo.insert(todo.begin(), '1');
    }
    // Leading zeros of the whole part go, one whole digit stays.
    size_t ceros = 0;
    while (ceros + n + 1 < todo.size() && todo[ceros] == '0') ++ceros;
    todo.erase(0, ceros);
    if (todo.size() == n) todo.insert(todo.begin(), '0');
    const bool cero = todo.find_first_not_of('0') == std::string::npos;
    if (d.negativo && !cero) todo.insert(todo.begin(), '-');
    return todo;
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
    const QDate fecha = text::fechaDeValor(valor);
    return fecha.isValid() ? fecha.toString(QStringLiteral("ddMMyyyy")) : t;
}

bool esFechaDeCampo(const QVariant& valor) {
    const QString t = textoRecortado(valor);
    return t.isEmpty() || text::fechaDeValor(valor).isValid();
}

QString sReglaDecimal(const QVariant& valor, int decimales) {
    const auto d = digitosDe(valor);
    if (!d) return textoRecortado(valor);
    return QString::fromStdString(redondear(*d, decimales));
}

std::string reglaDecimal(double valor, int decimales) {
    return redondear(digitosDe(valor), decimales);
}

std::string reglaDecimal(qint64 valor, int decimales) {
    return redondear(digitosDe(valor), decimales);
}

QString sCampoDecimal(const QVariant& valor, int ancho, int decimales) {
    return sCampoNumerico(sReglaDecimal(valor, decimales), ancho);
}

}  // namespace pi
