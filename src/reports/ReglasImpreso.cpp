/*
 * Builds the printed forms' names, the place part and the date part from plain strings and a date.
 * The functions share no state, and only PalabrasCapitales uses the local capital helper.
 */
#include "reports/ReglasImpreso.h"

#include "platform/text/FormatoEs.h"

namespace pi {

namespace {

QString capital(const QString& palabra) {
    return palabra.left(1).toUpper() + palabra.mid(1).toLower();
}

}  // namespace

QString NombreTitular(const QString& ape1, const QString& ape2, const QString& nombre) {
    QString s;
    if (!ape1.isEmpty()) s += ape1 + QLatin1Char(' ');
    if (!ape2.isEmpty()) s += ape2 + QStringLiteral(", ");
    return s + nombre;
}

QString NombreRepresentante(const QString& ape1, const QString& ape2, const QString& nombre) {
    QString s;
    if (!ape1.isEmpty()) s += ape1 + QLatin1Char(' ');
    if (!ape2.isEmpty()) s += nombre.isEmpty() ? ape2 : ape2 + QStringLiteral(", ");
    return s + nombre;
}

QString PalabrasCapitales(const QString& texto) {
    // Word by word, every blank kept where it stands.
    QString s;
    QString resto = texto;
    // Each pass moves one word and its trailing blank from resto into s. "CIUDAD REAL" gives
    // "Ciudad " and then the tail "Real" after the loop. A doubled blank makes a chunk of just "
    // ", which capital returns unchanged.
    for (qsizetype i; (i = resto.indexOf(QLatin1Char(' '))) >= 0; resto = resto.mid(i + 1))
        s += capital(resto.left(i + 1));
    return s + capital(resto);
}

QString LugarImpreso(const QString& provincia) {
    return QStringLiteral("En ") + PalabrasCapitales(provincia) + QStringLiteral(", a");
}

QString FechaImpreso(const QDate& fecha) {
    const QString larga = text::fechaLarga(fecha);
    if (larga.isEmpty()) return {};
    // The weekday is cut off at the first comma; a long date with no comma is kept whole.
    const qsizetype coma = larga.indexOf(QLatin1Char(','));
    return (coma < 0 ? larga : larga.mid(coma + 1)) + QLatin1Char('.');
}

}  // namespace pi
