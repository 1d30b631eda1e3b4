#include "platform/widgets/Controles.h"

#include "platform/core/Fallo.h"
#include "platform/core/Interaccion.h"

#include <QFocusEvent>
#include <QGuiApplication>
#include <QScreen>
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
    double dpi = 96;
    if (widget)
        dpi = widget->logicalDpiX();
    else if (const QScreen* pantalla = QGuiApplication::primaryScreen())
        dpi = pantalla->logicalDotsPerInchX();
    return int(twips * dpi / 1440.0 + 0.5);
}

namespace {
// The window's report, kept as a child of the window so it goes with it.
class ReceptorFallos : public QObject {
  public:
    ReceptorFallos(QWidget* ventana, InformeFallos informe)
        : QObject(ventana), informe_(std::move(informe)) {}
    const InformeFallos& informe() const { return informe_; }

  private:
    InformeFallos informe_;
};

const ReceptorFallos* receptorDe(const QWidget* control) {
    for (const QWidget* w = control; w; w = w->parentWidget())
        for (const QObject* hijo : w->children())
            if (auto* r = dynamic_cast<const ReceptorFallos*>(hijo)) return r;
    return nullptr;
}
}  // namespace

void ponInformeFallos(QWidget* ventana, InformeFallos informe) {
    const QObjectList hijos = ventana->children();
    for (QObject* hijo : hijos)
        if (auto* r = dynamic_cast<ReceptorFallos*>(hijo)) delete r;
    if (informe) new ReceptorFallos(ventana, std::move(informe));
}

void informarFalloControl(const QWidget* control, const QString& evento, const std::exception& e) {
    const QString objeto = control->window()->objectName();
    const QString procedimiento = control->objectName() + evento;
    if (const ReceptorFallos* r = receptorDe(control)) {
        r->informe()(objeto, procedimiento, e);
        return;
    }
    const DatosFallo fallo = datosFallo(e);
    interaccion().informeError({objeto, procedimiento, fallo.numero, fallo.descripcion, true});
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
