/*
 * Builds each Fallo with its what() text fixed at construction as "number: description", and reads
 * any exception's number, description and source through datosFallo.
 */
#include "platform/core/Fallo.h"

namespace pi {

Fallo::Fallo(long numero, QString descripcion, QString fuente)
    : numero_(numero),
      descripcion_(std::move(descripcion)),
      fuente_(std::move(fuente)),
      what_(QStringLiteral("%1: %2").arg(numero_).arg(descripcion_).toStdString()) {}

DatosFallo datosFallo(const std::exception& fallo) {
    if (const auto* f = dynamic_cast<const Fallo*>(&fallo))
        return {f->numero(), f->descripcion(), f->fuente()};
    // Not a Fallo: number 0, its what() text read as UTF-8, and no source.
    return {0, QString::fromUtf8(fallo.what()), {}};
}

}  // namespace pi
