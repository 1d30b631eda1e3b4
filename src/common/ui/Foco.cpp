/*
 * Moves the keyboard focus so that it can reach fields on tab pages, colours fields from stored
 * colour values, and prepares an editor window. DarFocoPrimerCampo walks the window's focus chain
 * and prefers the first field the user can edit, falling back to the first reachable widget.
 * DarFoco makes each enclosing tab page current, outermost first, before focusing. It gives up
 * when any other ancestor is hidden.
 */
#include "common/ui/Foco.h"

#include "app/Shell.h"
#include "common/ColoresCampo.h"
#include "platform/core/Contexto.h"
#include "platform/rejilla/Rejilla.h"
#include "platform/widgets/CampoTexto.h"
#include "platform/widgets/Controles.h"
#include "platform/widgets/Estilo.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>

#include <utility>
#include <vector>

namespace pi {

namespace {

// The tab control whose page `w` is, or null. A page's own hidden state is the tab control's
// business, not a reason the field cannot be reached.
QTabWidget* pestanasDePagina(QWidget* w) {
    // A QTabWidget keeps its pages in an internal QStackedWidget, so a page's parent is the stack
    // and the stack's parent is the tab control.
    auto* pila = qobject_cast<QStackedWidget*>(w->parentWidget());
    if (!pila) return nullptr;
    auto* pestanas = qobject_cast<QTabWidget*>(pila->parentWidget());
    // indexOf confirms that w really is a page of that tab control.
    return pestanas && pestanas->indexOf(w) >= 0 ? pestanas : nullptr;
}

// Whether the user could change the value. Read-only text fields and spin boxes do not count,
// combos and check or option buttons always do, and a Rejilla counts only when it allows editing
// or adding.
bool campoModificable(QWidget* w) {
    if (auto* texto = qobject_cast<QLineEdit*>(w)) return !texto->isReadOnly();
    if (auto* numero = qobject_cast<QAbstractSpinBox*>(w)) return !numero->isReadOnly();
    if (auto* texto = qobject_cast<QPlainTextEdit*>(w)) return !texto->isReadOnly();
    if (auto* texto = qobject_cast<QTextEdit*>(w)) return !texto->isReadOnly();
    if (qobject_cast<QComboBox*>(w) || qobject_cast<QCheckBox*>(w) ||
        qobject_cast<QRadioButton*>(w))
        return true;
    if (auto* rejilla = dynamic_cast<Rejilla*>(w))
        return rejilla->permitirEditar() || rejilla->permitirAnadir();
    return false;
}

}  // namespace

void DarFocoPrimerCampo(QWidget* ventana) {
    if (!ventana) return;
    QWidget* primera = nullptr;
    // The focus chain is circular, so the walk stops on returning to the window, or at a null.
    for (QWidget* w = ventana->nextInFocusChain(); w && w != ventana; w = w->nextInFocusChain()) {
        // Skips widgets of other top-level windows, those Tab cannot reach, disabled ones, and
        // those hidden relative to the window.
        if (w->window() != ventana || !(w->focusPolicy() & Qt::TabFocus) || !w->isEnabled() ||
            !w->isVisibleTo(ventana))
            continue;
        if (campoModificable(w)) {
            w->setFocus(Qt::OtherFocusReason);
            return;
        }
        // Keeps the first reachable but non-editable widget as a fallback, for example a button
        // that comes before any field.
        if (!primera) primera = w;
    }
    // A window with no reachable widget keeps its focus unchanged.
    if (primera) primera->setFocus(Qt::OtherFocusReason);
}

void DarFoco(QWidget* campo) {
    // Nothing happens for a null, disabled or non-focusable field.
    if (!campo || !campo->isEnabled() || campo->focusPolicy() == Qt::NoFocus) return;
    std::vector<std::pair<QTabWidget*, QWidget*>> paginas;  // innermost first
    // Walks up to the window. A tab page is recorded to be shown even when hidden; any other
    // hidden ancestor means the field cannot be reached, so focus is left alone.
    for (QWidget* w = campo; w && !w->isWindow(); w = w->parentWidget()) {
        if (QTabWidget* pestanas = pestanasDePagina(w))
            paginas.emplace_back(pestanas, w);
        else if (w->isHidden())
            return;
    }
    // Outermost first, so an outer tab control shows the page holding an inner tab control before
    // that inner control selects its own page.
    for (auto it = paginas.rbegin(); it != paginas.rend(); ++it)
        it->first->setCurrentWidget(it->second);
    campo->setFocus(Qt::OtherFocusReason);
}

QColor colorDeCampo(unsigned color) {
    // A system colour value maps to an invalid QColor, meaning no colour of its own; any other
    // value is decoded as BGR.
    return esColorSistema(color) ? QColor() : colorBgr(color);
}

void ColorearCampo(QWidget* campo, unsigned color) {
    if (!campo) return;
    const QColor c = colorDeCampo(color);
    if (auto* texto = qobject_cast<CampoTexto*>(campo)) {
        texto->ponColorFondo(c);
        // One colour serves the field's normal, null and invalid states, so its background does
        // not change with its content.
        texto->ponColorNulo(c);
        texto->ponColorInvalido(c);
        return;
    }
    if (auto* casilla = qobject_cast<QAbstractButton*>(campo)) {
        // A check box shows its colour as its background, enabled or not (a box that does not
        // apply takes the form's own colour).
        QPalette p = casilla->palette();
        p.setColor(QPalette::Window,
                   c.isValid() ? c : QApplication::palette(casilla).color(QPalette::Window));
        casilla->setPalette(p);
        casilla->setAutoFillBackground(true);
        return;
    }
    // Any other widget gets the colour on its Base role, the role editable controls paint their
    // input area with.
    ponColorFondoControl(campo, c, QPalette::Base);
}

void MostrarFormularioInicio(QWidget* inicio) {
    if (!inicio) return;
    inicio->setVisible(true);
    inicio->update();
    inicio->show();
}

void PrepararVentanaEditor(QWidget& editor, const QString& nombreTipoSolicitud) {
    estilo::ajustarAPantalla(&editor);
    AsignarContextoAyuda(editor);
    editor.setWindowTitle(nombreTipoSolicitud + QStringLiteral(" Versión ") + versionPrograma());
}

}  // namespace pi
