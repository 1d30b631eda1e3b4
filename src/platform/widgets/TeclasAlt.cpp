#include "platform/widgets/TeclasAlt.h"

#include "platform/core/Interaccion.h"
#include "platform/widgets/BarraHerramientas.h"
#include "platform/widgets/Consulta.h"
#include "platform/widgets/Controles.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>

#include <algorithm>

namespace pi {

namespace {

// 1: the toolbar of the nearest part around the focus that answers the key.
BarraHerramientas* barraDelFoco(QWidget* ventana, QWidget* foco, int tecla) {
    const QList<BarraHerramientas*> barras = deVentana<BarraHerramientas>(ventana);
    for (QWidget* w = foco; w; w = w->parentWidget())
        for (BarraHerramientas* b : barras)
            if (b->ambito() == w && b->herramientaDeTecla(tecla)) return b;
    return nullptr;
}

// 2: the first tab shown and enabled with the key.
bool pulsarPestana(QWidget* ventana, int tecla, bool pulsar) {
    for (QTabBar* t : deVentana<QTabBar>(ventana)) {
        if (!t->isVisible() || !t->isEnabled()) continue;
        for (int i = 0; i < t->count(); ++i)
            if (t->isTabVisible(i) && t->isTabEnabled(i) && teclaDeTitulo(t->tabText(i)) == tecla) {
                if (pulsar) t->setCurrentIndex(i);
                return true;
            }
    }
    return false;
}

// 5: of the toolbars shown that answer the key, the one used last, else the first.
BarraHerramientas* barraReciente(QWidget* ventana, int tecla) {
    BarraHerramientas* elegida = nullptr;
    for (BarraHerramientas* b : deVentana<BarraHerramientas>(ventana))
        if (b->herramientaDeTecla(tecla) && (!elegida || b->uso() > elegida->uso())) elegida = b;
    return elegida;
}

// Whether the bar has a menu shown and enabled with the key.
bool abreMenu(const QMenuBar& menus, int tecla) {
    const QList<QAction*> acciones = menus.actions();
    return std::any_of(acciones.begin(), acciones.end(), [tecla](const QAction* a) {
        return a->isVisible() && a->isEnabled() && teclaDeTitulo(a->text()) == tecla;
    });
}

// Whether the tool would run: it and its toolbar enabled.
bool activa(const BarraHerramientas* barra, const QAction* herramienta) {
    return herramienta && herramienta->isEnabled() && barra->isEnabled();
}

bool teclaAlt(QObject* objeto, QKeyEvent* k, bool reclamo) {
    auto* w = qobject_cast<QWidget*>(objeto);
    if (!w || !esAltConCaracter(k)) return false;
    // Held down, the letter acted at its press: its repeats are nobody's, neither a shortcut's
    // (a button, a tab, a menu) nor a widget's, also once the press closed the window and the
    // focus is in another (the letter would act there too).
    if (esRepeticion(k)) {
        k->accept();
        return true;
    }
    // An open menu takes its letters with or without Alt.
    if (qobject_cast<QMenu*>(w)) return false;
    if (auto* menus = qobject_cast<QMenuBar*>(w)) {
        // Left there by Esc from a menu, the keyboard is the bar's for its own letters only:
        // another one hands it back to the field it came from, where it acts and typing goes.
        if (!menus->hasFocus() || abreMenu(*menus, k->key())) return false;
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(menus, &esc);
        w = QApplication::focusWidget();
        if (!w || w == menus) return false;
    }
    QWidget* ventana = w->window();
    QWidget* foco = QApplication::focusWidget();
    if (foco && foco->window() != ventana) foco = nullptr;
    const int tecla = k->key();
    BarraHerramientas* barra = barraDelFoco(ventana, foco, tecla);
    QAction* herramienta = barra ? barra->herramientaDeTecla(tecla) : nullptr;
    // A disabled tool gives way to the tabs and the window's other keys, never to another
    // section.
    const bool util = activa(barra, herramienta);
    if (reclamo) {
        // Claimed here, the key passes by the window's shortcuts (3) and comes back as a key
        // press.
        if (!util && !pulsarPestana(ventana, tecla, false)) return false;
        k->accept();
        return true;
    }
    // No shortcut took it: it is this filter's, and no widget types it.
    k->accept();
    if (!util && pulsarPestana(ventana, tecla, true)) return true;
    if (!barra) {
        barra = barraReciente(ventana, tecla);
        herramienta = barra ? barra->herramientaDeTecla(tecla) : nullptr;
    }
    if (!activa(barra, herramienta) || !barra->pulsarTecla(tecla)) interaccion().pitido();
    return true;
}

// A button's access key clicks it on the press. The toolkit shows it pressed and clicks only
// about 100 ms later, and what was typed meanwhile went to the field with the focus: into the
// record the click then accepted.
class BotonAlInstante : public QObject {
  protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (evento->type() != QEvent::Shortcut) return false;
        auto* boton = qobject_cast<QAbstractButton*>(objeto);
        const auto* atajo = static_cast<QShortcutEvent*>(evento);
        // A letter two buttons share still moves the focus between them, as the toolkit does.
        // A box only looked at takes the focus, not a click (ponEnConsulta).
        if (!boton || atajo->isAmbiguous() || atajo->key() != boton->shortcut() ||
            enConsulta(boton))
            return false;
        if (boton->isCheckable() && (boton->focusPolicy() & Qt::ClickFocus))
            boton->setFocus(Qt::ShortcutFocusReason);
        boton->click();
        return true;
    }
};

}  // namespace

bool esAltConCaracter(const QKeyEvent* evento) {
    const Qt::KeyboardModifiers m = evento->modifiers();
    if (!(m & Qt::AltModifier) || (m & (Qt::ControlModifier | Qt::GroupSwitchModifier)))
        return false;
    const QString texto = evento->text();
    return !texto.isEmpty() && texto.at(0).isPrint();
}

int teclaDeTitulo(const QString& titulo) {
    const QKeySequence tecla = QKeySequence::mnemonic(titulo);
    return tecla.isEmpty() ? 0 : int(tecla[0].key());
}

void InstalarTeclasAlt() {
    instalarFiltroTeclas(QStringLiteral("TeclasAlt"), teclaAlt);
    instalarFiltroAplicacion(QStringLiteral("BotonAlInstante"), [] { return new BotonAlInstante; });
}

}  // namespace pi
