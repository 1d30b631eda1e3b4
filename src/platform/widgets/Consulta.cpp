#include "platform/widgets/Consulta.h"

#include "platform/widgets/RejillaTabla.h"
#include "platform/widgets/TeclasAlt.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextEdit>

namespace pi {

namespace {

const char* const kMarca = "piConsulta";

// A tool or a push button, even one that stays pressed, is no value: it stays as it is.
bool esEntrada(const QWidget* w) {
    return qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w) ||
           qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
           qobject_cast<const QTextEdit*>(w);
}

// A part of another control (a list's text, a grid's cell editor) follows that control.
bool parteDeOtro(const QWidget* w, const QWidget* ventana) {
    for (const QWidget* p = w->parentWidget(); p && p != ventana; p = p->parentWidget())
        if (esEntrada(p) || qobject_cast<const QAbstractItemView*>(p)) return true;
    return false;
}

// Keys that change nothing in a list or a check box: leaving it, the window's own keys (Enter,
// Esc, help) and Ctrl's shortcuts. Alt's letters were the window's before they came here.
bool teclaSinCambio(const QKeyEvent* k) {
    switch (k->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Escape:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return true;
        case Qt::Key_F4:
            return false;
        default:
            break;
    }
    const Qt::KeyboardModifiers m = k->modifiers();
    return (k->key() >= Qt::Key_F1 && k->key() <= Qt::Key_F35) ||
           ((m & Qt::ControlModifier) && !(m & Qt::AltModifier));
}

// What a list or a check box would change with: a click gives it the focus only, its letter
// too.
class FiltroConsulta : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        auto* w = static_cast<QWidget*>(objeto);
        switch (evento->type()) {
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
                if (teclaSinCambio(static_cast<QKeyEvent*>(evento))) return false;
                evento->accept();
                return true;
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
                if (w->focusPolicy() & Qt::ClickFocus) w->setFocus(Qt::MouseFocusReason);
                return true;
            case QEvent::Shortcut:
                w->setFocus(Qt::ShortcutFocusReason);
                return true;
            case QEvent::MouseButtonRelease:
            case QEvent::Wheel:
                return true;
            default:
                return false;
        }
    }
};

// The look it had disabled, but for the focus and the selection, which show as anywhere.
void aspectoApagado(QWidget* w) {
    QPalette p = w->palette();
    for (int r = 0; r < QPalette::NColorRoles; ++r) {
        const auto rol = QPalette::ColorRole(r);
        if (rol == QPalette::Highlight || rol == QPalette::HighlightedText) continue;
        for (const auto grupo : {QPalette::Active, QPalette::Inactive})
            p.setBrush(grupo, rol, p.brush(QPalette::Disabled, rol));
    }
    w->setPalette(p);
}

void soloLectura(QWidget* w, QObject* filtro) {
    if (auto* l = qobject_cast<QLineEdit*>(w)) {
        l->setReadOnly(true);
        // Its lookup button (F4 too) and any other of its buttons.
        for (QAction* a : l->actions()) a->setEnabled(false);
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        if (QLineEdit* texto = c->lineEdit()) texto->setReadOnly(true);
        c->installEventFilter(filtro);
    } else if (auto* s = qobject_cast<QAbstractSpinBox*>(w)) {
        s->setReadOnly(true);
    } else if (auto* t = qobject_cast<QPlainTextEdit*>(w)) {
        t->setReadOnly(true);
        t->setTabChangesFocus(true);
        t->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    } else if (auto* e = qobject_cast<QTextEdit*>(w)) {
        e->setReadOnly(true);
        e->setTabChangesFocus(true);
        e->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    } else {
        w->installEventFilter(filtro);
    }
}

// Enabled, with what holds it: a disabled frame disables what it holds.
void habilitar(QWidget* w, const QWidget* ventana) {
    QList<QWidget*> cadena;
    for (QWidget* p = w; p && p != ventana; p = p->parentWidget())
        if (!p->isEnabled()) cadena.prepend(p);
    for (QWidget* p : cadena) {
        p->setEnabled(true);
        aspectoApagado(p);
    }
}

}  // namespace

void ponEnConsulta(QWidget* ventana) {
    const QString nombreFiltro = QString::fromLatin1(kMarca);
    QObject* filtro = ventana->findChild<QObject*>(nombreFiltro, Qt::FindDirectChildrenOnly);
    if (!filtro) {
        filtro = new FiltroConsulta(ventana);
        filtro->setObjectName(nombreFiltro);
    }
    for (RejillaTabla* r : deVentana<RejillaTabla>(ventana))
        if (r->permitirEditar()) r->ponPermitirEditar(false);
    for (QWidget* w : deVentana<QWidget>(ventana)) {
        if (!esEntrada(w) || parteDeOtro(w, ventana)) continue;
        if (enConsulta(w)) {
            habilitar(w, ventana);
            aspectoApagado(w);
            continue;
        }
        // A box only the program fills is passed by as in every window; what the user could
        // change is read.
        auto* linea = qobject_cast<QLineEdit*>(w);
        const bool delPrograma = linea && linea->isReadOnly();
        w->setProperty(kMarca, true);
        soloLectura(w, filtro);
        habilitar(w, ventana);
        aspectoApagado(w);
        if (!delPrograma && !(w->focusPolicy() & Qt::TabFocus) &&
            !qobject_cast<QAbstractButton*>(w))
            w->setFocusPolicy(Qt::StrongFocus);
    }
}

bool enConsulta(const QWidget* control) {
    return control && control->property(kMarca).toBool();
}

}  // namespace pi
