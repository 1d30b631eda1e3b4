/*
 * Keeps the last code with its trimmed request in one global, and hands it out only for that
 * request.
 */
#include "common/DigitoControl.h"

namespace pi {

void ponDigitoControl(const QString& codigo, const QString& solicitud) {
    gDigitoControl = {codigo, solicitud.trimmed()};
}

QString digitoControlDe(const QString& solicitud) {
    const QString s = solicitud.trimmed();
    if (s.isEmpty() || gDigitoControl.solicitud != s) return {};
    return gDigitoControl.codigo;
}

void olvidarDigitoControl(const QString& solicitud) {
    // Clears only when that request owns the code.
    if (!digitoControlDe(solicitud).isEmpty()) gDigitoControl = {};
}

}  // namespace pi
