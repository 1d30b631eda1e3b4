/*
 * Turns the cells of a section's grid into the values the savers bind. Each function gives Null
 * for an empty cell and keeps a value that already has the wanted type. Otherwise it reads the
 * trimmed text. A cell that cannot be read raises TiposNoCoinciden through noEs, whose message
 * names the column and the row plus one.
 */
#include "operator/CeldasGuardado.h"

#include "common/Comun.h"
#include "platform/core/NumerosError.h"
#include "platform/db/Database.h"
#include "platform/text/FormatoEs.h"

#include <QDate>
#include <QDateTime>

#include <cmath>
#include <optional>

namespace pi {

namespace {

// Builds the message from the cell's text, the column, the row shown 1-based (fila 0 reads as 1)
// and the expected kind, then raises; it never returns, so the callers need no return after it.
[[noreturn]] void noEs(const char* que, const QVariant& celda, const char* columna, int fila) {
    fallar(errores::TiposNoCoinciden,
           QStringLiteral("El valor «%1» de la columna %2 en la fila %3 no es %4.")
               .arg(celda.toString(), QString::fromLatin1(columna))
               .arg(fila + 1)
               .arg(QString::fromUtf8(que)));
}

[[noreturn]] void noEsNumero(const QVariant& celda, const char* columna, int fila) {
    noEs("un número válido", celda, columna, fila);
}

}  // namespace

bool celdaVacia(const QVariant& celda) {
    return celda.isNull() || !celda.isValid() || celda.toString().trimmed().isEmpty();
}

QVariant numeroGuardado(const QVariant& celda, const char* columna, int fila) {
    if (celdaVacia(celda)) return {};
    // A value the database layer already counts as numeric is kept as a double and never goes
    // through the Spanish-notation reader.
    if (db::esNumerico(celda)) return celda.toDouble();
    if (const std::optional<double> n = text::leerNumero(celda.toString().trimmed())) return *n;
    noEsNumero(celda, columna, fila);
}

QVariant enteroGuardado(const QVariant& celda, const char* columna, int fila) {
    if (celdaVacia(celda)) return {};
    if (db::esEntero(celda)) return celda.toLongLong();
    if (db::esNumerico(celda)) {
        const double d = celda.toDouble();
        // A double is taken only when it has no fraction and lies within ±9e18, below the qint64
        // limit of about 9.22e18, so the cast cannot overflow: 3.0 gives 3, while 3.5 fails.
        if (d == std::floor(d) && std::abs(d) < 9.0e18) return static_cast<qint64>(d);
        noEsNumero(celda, columna, fila);
    }
    bool ok = false;
    // Text is read by QString::toLongLong with no grouping or decimal sign, so "1.234" fails here
    // although numeroGuardado accepts it.
    const qint64 v = celda.toString().trimmed().toLongLong(&ok);
    if (!ok) noEsNumero(celda, columna, fila);
    return v;
}

QVariant fechaGuardada(const QVariant& celda, const char* columna, int fila) {
    if (celdaVacia(celda)) return {};
    if (celda.typeId() == QMetaType::QDate || celda.typeId() == QMetaType::QDateTime)
        return text::fechaDesdeAlmacen(celda);
    const QDate fecha = text::fechaDeValor(celda.toString().trimmed());
    if (!fecha.isValid()) noEs("una fecha válida", celda, columna, fila);
    return fecha;
}

}  // namespace pi
