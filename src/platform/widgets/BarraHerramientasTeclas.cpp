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

bool BarraHerramientas::pulsarTecla(int tecla) {
    QList<QAction*> habilitadas;
    for (QAction* accion : actions())
        if (!accion->isSeparator() && accion->isVisible() && accion->isEnabled() &&
            teclaDeTitulo(accion->text()) == tecla)
            habilitadas << accion;
    if (habilitadas.isEmpty()) return false;
    if (habilitadas.size() == 1) {
        habilitadas.front()->trigger();
        return true;
    }
    // Shared: the next one after the tool with the focus (the first when none has it); a tool
    // kept in the overflow menu has no button to take the focus and is passed by.
    const QWidget* foco = QApplication::focusWidget();
    qsizetype actual = -1;
    for (qsizetype i = 0; i < habilitadas.size(); ++i)
        if (widgetForAction(habilitadas[i]) == foco) actual = i;
    for (qsizetype paso = 1; paso <= habilitadas.size(); ++paso) {
        QWidget* boton = widgetForAction(habilitadas[(actual + paso) % habilitadas.size()]);
        if (!boton || !boton->isVisible()) continue;
        boton->setFocus(Qt::ShortcutFocusReason);
        window()->setAttribute(Qt::WA_KeyboardFocusChange);  // the focus frame is drawn
        return true;
    }
    return false;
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
