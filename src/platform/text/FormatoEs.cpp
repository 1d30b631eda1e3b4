#include "platform/text/FormatoEs.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QVariant>

#include <cmath>

namespace pi::text {

QString formatoNumero(double valor, int decimales, bool agrupar) {
    // QString::number never uses the machine's locale.
    QString s = QString::number(std::abs(valor), 'f', decimales);
    const bool negativo = valor < 0 && s.contains(QRegularExpression(QStringLiteral("[1-9]")));
    QString entera = s.section(QLatin1Char('.'), 0, 0);
    const QString fraccion = decimales > 0 ? s.section(QLatin1Char('.'), 1, 1) : QString();
    if (agrupar) entera = agruparMiles(entera);
    QString out = negativo ? QStringLiteral("-") + entera : entera;
    if (!fraccion.isEmpty()) out += QLatin1Char(',') + fraccion;
    return out;
}

QString agruparMiles(QString entera) {
    for (qsizetype i = entera.size() - 3; i > 0; i -= 3) entera.insert(i, QLatin1Char('.'));
    return entera;
}

std::optional<double> leerNumero(const QString& texto) {
    static const QRegularExpression patron(
        QStringLiteral(R"(^\s*([+-]?)(\d{1,3}(?:\.\d{3})+|\d*)(?:,(\d*))?\s*$)"));
    const auto m = patron.match(texto);
    if (!m.hasMatch()) return std::nullopt;
    QString entera = m.captured(2);
    const QString fraccion = m.captured(3);
    if (entera.isEmpty() && fraccion.isEmpty()) return std::nullopt;
    entera.remove(QLatin1Char('.'));
    bool ok = false;
    const QString c = m.captured(1) + (entera.isEmpty() ? QStringLiteral("0") : entera) +
                      QLatin1Char('.') + (fraccion.isEmpty() ? QStringLiteral("0") : fraccion);
    const double v = c.toDouble(&ok);
    if (!ok) return std::nullopt;
    return v;
}

QString formatoFecha(const QDate& fecha) {
    return fecha.isValid() ? fecha.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QDate leerFecha(const QString& texto) {
    static const QRegularExpression patron(
        QStringLiteral(R"(^\s*(\d{1,2})/(\d{1,2})/(\d{4})\s*$)"));
    const auto m = patron.match(texto);
    if (!m.hasMatch()) return {};
    return QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
}

QDate fechaDesdeAlmacen(const QVariant& valor) {
    if (valor.isNull() || !valor.isValid()) return {};
    if (valor.typeId() == QMetaType::QDate) return valor.toDate();
    if (valor.typeId() == QMetaType::QDateTime) return valor.toDateTime().date();
    const QString s = valor.toString();
    return QDate::fromString(s.left(10), Qt::ISODate);
}

QVariant formatoPorDefecto(const QVariant& valor) {
    const auto fechaYHora = [](const QDate& fecha, const QTime& hora) {
        QString t = formatoFecha(fecha);
        if (hora.isValid() && hora != QTime(0, 0)) t += hora.toString(QStringLiteral(" HH:mm:ss"));
        return t;
    };
    switch (valor.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float: {
            const double d = valor.toDouble();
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
