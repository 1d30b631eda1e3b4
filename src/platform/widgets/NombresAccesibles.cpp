#include "platform/widgets/NombresAccesibles.h"

#include "platform/widgets/Accesibles.h"
#include "platform/widgets/CampoFecha.h"
#include "platform/widgets/Controles.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include <algorithm>

namespace pi {

namespace {

QString nombreAccesible(QWidget* w);

// Marks a name given here, which the next showing works out again (its label may have
// changed); a name without it is the form's own.
constexpr char kPropiedad[] = "pi_nombreDeEtiqueta";

bool esBoton(const QWidget* w) {
    return qobject_cast<const QAbstractButton*>(w) != nullptr;
}

// A control a label names: what takes the focus and is no button (a button says its text).
bool esCampo(const QWidget* w) {
    return !esBoton(w) && !qobject_cast<const QLabel*>(w) && w->focusPolicy() != Qt::NoFocus;
}

// An item's place in a layout.
struct Sitio {
    QLayout* caja = nullptr;
    int indice = -1;
};

// The places that lead from `caja` to `w`, through the boxes inside it.
bool buscar(QLayout* caja, const QWidget* w, QList<Sitio>& camino) {
    for (int i = 0; i < caja->count(); ++i) {
        QLayoutItem* item = caja->itemAt(i);
        camino << Sitio{caja, i};
        if (item->widget() == w) return true;
        if (QLayout* dentro = item->layout(); dentro && buscar(dentro, w, camino)) return true;
        camino.removeLast();
    }
    return false;
}

// A text of at least two letters or digits; "/" or "- A" between the parts of a number
// names nothing.
bool esPalabra(const QString& texto) {
    return std::count_if(texto.begin(), texto.end(),
                         [](QChar c) { return c.isLetterOrNumber(); }) >= 2;
}

// What names the control laid after it: a label with words, or a check box whose caption
// asks for it ("Otras (especificar):").
QWidget* etiquetaCon(QLayoutItem* item) {
    QWidget* w = item ? item->widget() : nullptr;
    if (auto* l = qobject_cast<QLabel*>(w)) return esPalabra(l->text()) ? l : nullptr;
    if (auto* c = qobject_cast<QCheckBox*>(w))
        return c->text().trimmed().endsWith(QLatin1Char(':')) ? c : nullptr;
    return nullptr;
}

// Whether the item is, or holds, a control the user reaches.
bool tieneControl(QLayoutItem* item) {
    if (QWidget* w = item->widget()) {
        if (esCampo(w) || esBoton(w)) return true;
        const QList<QWidget*> dentro = w->findChildren<QWidget*>();
        return std::any_of(dentro.begin(), dentro.end(),
                           [](const QWidget* d) { return esCampo(d) || esBoton(d); });
    }
    if (QLayout* caja = item->layout())
        for (int i = 0; i < caja->count(); ++i)
            if (tieneControl(caja->itemAt(i))) return true;
    return false;
}

QString textoDe(const QWidget* etiqueta) {
    if (auto* l = qobject_cast<const QLabel*>(etiqueta)) return l->text();
    if (auto* b = qobject_cast<const QAbstractButton*>(etiqueta)) return b->text();
    if (auto* marco = qobject_cast<const QGroupBox*>(etiqueta)) return marco->title();
    return {};
}

// The label laid before the item at `s`: the label of its form row, the nearest label to its
// left in its grid row (with none there, the one just above it), or the nearest label earlier
// in its box; nullptr when a field comes between or there is none.
QWidget* etiquetaAntes(const Sitio& s) {
    if (auto* form = qobject_cast<QFormLayout*>(s.caja)) {
        int fila = -1;
        QFormLayout::ItemRole papel{};
        form->getItemPosition(s.indice, &fila, &papel);
        return papel == QFormLayout::FieldRole
                   ? etiquetaCon(form->itemAt(fila, QFormLayout::LabelRole))
                   : nullptr;
    }
    if (auto* rejilla = qobject_cast<QGridLayout*>(s.caja)) {
        int fila = 0, columna = 0, filas = 0, columnas = 0;
        rejilla->getItemPosition(s.indice, &fila, &columna, &filas, &columnas);
        for (int c = columna - 1; c >= 0; --c) {
            QLayoutItem* item = rejilla->itemAtPosition(fila, c);
            if (!item) continue;
            if (QWidget* l = etiquetaCon(item)) return l;
            return nullptr;
        }
        return fila > 0 ? etiquetaCon(rejilla->itemAtPosition(fila - 1, columna)) : nullptr;
    }
    if (!qobject_cast<QBoxLayout*>(s.caja)) return nullptr;
    for (int i = s.indice - 1; i >= 0; --i) {
        QLayoutItem* item = s.caja->itemAt(i);
        if (QWidget* l = etiquetaCon(item)) return l;
        if (tieneControl(item)) return nullptr;
    }
    return nullptr;
}

// The label laid before `w`, looked for in the box that holds it, then in the boxes around;
// past a widget that only holds others, in the layout of its parent.
QWidget* etiquetaJunto(QWidget* w) {
    for (QWidget* hijo = w; hijo->parentWidget() && !hijo->isWindow();) {
        QWidget* padre = hijo->parentWidget();
        QList<Sitio> camino;
        if (padre->layout() && buscar(padre->layout(), hijo, camino))
            for (auto s = camino.crbegin(); s != camino.crend(); ++s)
                if (QWidget* l = etiquetaAntes(*s)) return l;
        // A frame with a title of its own, or a scrolled page, ends the search.
        if (qobject_cast<QGroupBox*>(padre) || padre->isWindow() ||
            qobject_cast<QAbstractScrollArea*>(padre->parentWidget()))
            return nullptr;
        hijo = padre;
    }
    return nullptr;
}

QWidget* etiquetaDeCompania(QWidget* w) {
    for (QLabel* l : w->window()->findChildren<QLabel*>())
        if (l->buddy() == w) return l;
    return nullptr;
}

// The nearest frame with a title around `w`, in its window.
QGroupBox* marcoConTitulo(QWidget* w) {
    for (QWidget* p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
        if (auto* marco = qobject_cast<QGroupBox*>(p); marco && esPalabra(marco->title()))
            return marco;
    return nullptr;
}

// Whether `w` is the one field of the frame.
bool unicoCampo(QGroupBox* marco, QWidget* w) {
    const QList<QWidget*> dentro = marco->findChildren<QWidget*>();
    return std::none_of(dentro.begin(), dentro.end(), [w](QWidget* d) {
        return d != w && d->window() == w->window() && esCampo(d) && !w->isAncestorOf(d);
    });
}

// Whether the control has no name of the form's own: none yet, or one given here.
bool sinNombrePropio(QWidget* w) {
    return w->accessibleName().isEmpty() || w->property(kPropiedad).toBool();
}

void nombrar(QWidget* w, const QString& nombre) {
    if (nombre.isEmpty() || !sinNombrePropio(w) || w->accessibleName() == nombre) return;
    w->setAccessibleName(nombre);
    w->setProperty(kPropiedad, true);
}

// A button that shows no word: an icon alone, or a sign ("=").
bool sinPalabras(const QAbstractButton* b) {
    if (!esPalabra(b->text())) return true;
    auto* t = qobject_cast<const QToolButton*>(b);
    return t && t->toolButtonStyle() == Qt::ToolButtonIconOnly && !t->icon().isNull();
}

// A label's text as a name: without its access-key mark, blanks at its ends or a closing ":".
QString nombreDeEtiqueta(const QString& texto) {
    QString t = sinMarcaDeTecla(texto).simplified();
    while (t.endsWith(QLatin1Char(':'))) t.chop(1);
    return t.trimmed();
}

// The name the program gives `w` as it is shown (empty: none of its own).
QString nombreAccesible(QWidget* w) {
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        if (!sinPalabras(b)) return {};
        // The button inside a field: what it looks the field up with.
        if (auto* campo = qobject_cast<QLineEdit*>(b->parentWidget())) {
            nombrar(campo, nombreAccesible(campo));
            const QString nombre = campo->accessibleName();
            if (nombre.isEmpty()) return {};
            return qobject_cast<CampoFecha*>(campo) ? CampoFecha::nombreCalendario(nombre)
                                                    : QStringLiteral("Buscar ") + nombre;
        }
        // The toolkit's own buttons: a toolbar's overflow and a grid's corner.
        if (b->objectName() == QLatin1String("qt_toolbar_ext_button"))
            return QStringLiteral("Más herramientas");
        if (b->inherits("QTableCornerButton")) return QStringLiteral("Seleccionar todo");
        return nombreDeEtiqueta(b->toolTip());
    }
    if (!esCampo(w)) return {};
    // A drop-down list is read by its entry, its label by relation (etiquetaDe); the text of
    // one that can be typed into is the list's.
    if (qobject_cast<QComboBox*>(w) || qobject_cast<QComboBox*>(w->parentWidget())) return {};
    const bool rejilla = qobject_cast<QAbstractItemView*>(w) != nullptr;
    // A grid or a list in a frame is its section: the frame's title names it.
    if (QGroupBox* marco = marcoConTitulo(w); rejilla && marco)
        return nombreDeEtiqueta(marco->title());
    if (QWidget* l = etiquetaDe(w)) return nombreDeEtiqueta(textoDe(l));
    // With no label, the window a grid is alone in.
    if (rejilla) return nombreDeEtiqueta(w->window()->windowTitle());
    return {};
}

class FiltroNombres : public QObject {
  protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        const QEvent::Type tipo = evento->type();
        if (tipo != QEvent::Show && tipo != QEvent::ToolTipChange && tipo != QEvent::FocusIn)
            return false;
        auto* w = qobject_cast<QWidget*>(objeto);
        if (!w || w->isWindow()) return false;
        nombrar(w, nombreAccesible(w));
        // A label may have changed since it was shown: the field taking the focus, and its
        // buttons, say what it says now.
        if (tipo == QEvent::FocusIn && qobject_cast<QLineEdit*>(w))
            for (QToolButton* b : w->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
                nombrar(b, nombreAccesible(b));
        return false;
    }
};

}  // namespace

QString sinMarcaDeTecla(const QString& texto) {
    QString t;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        if (texto[i] == QLatin1Char('&') && i + 1 < texto.size()) ++i;
        t += texto[i];
    }
    return t;
}

QWidget* etiquetaDe(QWidget* control) {
    if (QWidget* l = etiquetaDeCompania(control)) return l;
    if (QWidget* l = etiquetaJunto(control)) return l;
    QGroupBox* marco = marcoConTitulo(control);
    return marco && unicoCampo(marco, control) ? marco : nullptr;
}

void InstalarNombresAccesibles() {
    // Lists read by their entry and labels, tables as they are shown.
    instalarInterfacesAccesibles();
    instalarFiltroAplicacion(QStringLiteral("NombresAccesibles"), [] { return new FiltroNombres; });
}

}  // namespace pi
