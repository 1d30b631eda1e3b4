/*
 * A digits-only text field whose value is the typed whole number as a 64-bit integer, or else its
 * raw text.
 */
#include "platform/widgets/CampoEntero.h"

namespace pi {

CampoEntero::CampoEntero(QWidget* padre, const QString& nombre) : CampoTexto(padre, nombre) {
    ponSoloDigitos(true);
}

QVariant CampoEntero::valor() const {
    const QString t = text().trimmed();
    if (t.isEmpty()) return {};
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok);
    return ok ? QVariant(n) : QVariant(text());
}

}  // namespace pi
