#pragma once

#include "platform/widgets/RejillaTabla.h"

#include <QString>

#include <gtest/gtest.h>

namespace pi::test {

// A grid's cell as it is shown, in the row whose column `clave` shows `valor`.
inline QString celdaMostrada(RejillaTabla& rejilla, const char* clave, const QString& valor,
                             const char* columna) {
    const int c = rejilla.posicionColumna(QString::fromUtf8(clave)) - 1;
    const int de = rejilla.posicionColumna(QString::fromUtf8(columna)) - 1;
    for (int fila = 0; fila < rejilla.model()->rowCount(); ++fila)
        if (rejilla.model()->index(fila, c).data().toString() == valor)
            return rejilla.model()->index(fila, de).data().toString();
    ADD_FAILURE() << "no row shows " << valor.toStdString() << " in " << clave;
    return {};
}

}  // namespace pi::test
