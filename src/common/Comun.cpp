/*
 * Raises numbered failures, and turns a variant into a whole number that must lie in a given
 * range, reading a text trimmed and rounding half to even.
 */
#include "common/Comun.h"

#include "platform/core/Fallo.h"

#include <cmath>

namespace pi {

void fallar(long numero, const QString& descripcion) {
    throw Fallo(numero, descripcion);
}

qint64 iEnteroEnIntervalo(const QVariant& valor, qint64 minimo, qint64 maximo) {
    using namespace errores;
    if (!valor.isValid() || valor.isNull())
        fallar(UsoNoValidoDeNulo, QStringLiteral("Uso no válido de Null"));
    bool ok = false;
    const double numero = valor.typeId() == QMetaType::QString
                              ? valor.toString().trimmed().toDouble(&ok)
                              : valor.toDouble(&ok);
    if (!ok || !std::isfinite(numero))
        fallar(TiposNoCoinciden, QStringLiteral("No coinciden los tipos"));
    // In the default rounding mode, 2.5 gives 2, 3.5 gives 4 and -0.5 gives 0; the range test runs
    // on the rounded value.
    const double redondeado = std::nearbyint(numero);  // half to even
    if (redondeado < double(minimo) || redondeado > double(maximo))
        fallar(Desbordamiento, QStringLiteral("Desbordamiento"));
    return qint64(redondeado);
}

}  // namespace pi
