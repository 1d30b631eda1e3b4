// The toolbar's access keys: the window hands them out (TeclasAlt); here the tools say which
// letter is theirs and show it.
#include "platform/widgets/BarraHerramientas.h"

#include "platform/widgets/TeclasAlt.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>

namespace pi {

void BarraHerramientas::ponTeclasAcceso(QWidget* ambito) {
    const bool primera = !ambito_;
    ambito_ = ambito;
    if (!primera) return;
    for (QAction* accion : actions()) prepararTecla(accion);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* ahora) {
        if (ahora && ambito_ && (ahora == ambito_ || ambito_->isAncestorOf(ahora))) marcarUso();
    });
    connect(this, &QToolBar::actionTriggered, this, &BarraHerramientas::marcarUso);
}

QAction* BarraHerramientas::herramientaDeTecla(int tecla) const {
    if (!ambito_ || tecla == 0 || !isVisible()) return nullptr;
    QAction* primera = nullptr;
    for (QAction* accion : actions()) {
        if (accion->isSeparator() || !accion->isVisible() || teclaDeTitulo(accion->text()) != tecla)
            continue;
        if (accion->isEnabled()) return accion;
        if (!primera) primera = accion;
    }
    return primera;
}

void BarraHerramientas::prepararTecla(QAction* accion) {
    if (accion->isSeparator()) return;
    connect(accion, &QAction::changed, this, [this, accion] { ajustarTecla(accion); });
    ajustarTecla(accion);
}

// Runs after the tool's button has taken a change of the tool.
void BarraHerramientas::ajustarTecla(QAction* accion) {
    // The button shows the caption as the tool has it, so its letter is underlined ...
    if (teclaDeTitulo(accion->text()) != 0 && accion->iconText() != accion->text()) {
        accion->setIconText(accion->text());  // changes the tool again: back here
        return;
    }
    // ... but the key is handed out by the window (TeclasAlt), never by a button of its own:
    // a letter shared with a tab or another section would be no one's.
    if (auto* boton = qobject_cast<QAbstractButton*>(widgetForAction(accion));
        boton && !boton->shortcut().isEmpty())
        boton->setShortcut(QKeySequence());
}

void BarraHerramientas::marcarUso() {
    static quint64 ultimo = 0;
    uso_ = ++ultimo;
}

}  // namespace pi
