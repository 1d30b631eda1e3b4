#include "platform/widgets/Controles.h"
#include "common/Comun.h"

#include "common/DatosRejilla.h"
#include "platform/core/Interaccion.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QWidget>

namespace pi {

QColor colorBgr(unsigned bgr) {
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

int codigoCaracter(const QKeyEvent* evento) {
    switch (evento->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return 13;
        case Qt::Key_Backspace:
            return 8;
        case Qt::Key_Escape:
            return 27;
        default:
            break;
    }
    const QString texto = evento->text();
    return texto.size() == 1 ? texto.at(0).unicode() : 0;
}

int pixelesDeTwips(const QWidget* widget, int twips) {
    return int(twips * widget->logicalDpiX() / 1440.0 + 0.5);
}

void informarFalloControl(const QWidget* control, const QString& evento, const std::exception& e) {
    informarFallo(control->window()->objectName(), control->objectName() + evento, e);
}

namespace {
bool cambioDeVentana(const QFocusEvent* evento) {
    return evento->reason() == Qt::ActiveWindowFocusReason ||
           evento->reason() == Qt::PopupFocusReason;
}
}  // namespace

bool SalidaCampo::entrada(QFocusEvent* evento) {
    dentro_ = true;
    return !cambioDeVentana(evento);
}

bool SalidaCampo::salida(QWidget* campo, QFocusEvent* evento) {
    // A focus-out without a focus-in before it comes from a focus taken back below.
    if (!dentro_) return false;
    if (cambioDeVentana(evento)) return false;
    dentro_ = false;
    bool cancelar = false;
    if (validar) sinFallos(campo, QStringLiteral("_Validate"), [&] { validar(cancelar); });
    if (cancelar) {
        campo->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

}  // namespace pi
