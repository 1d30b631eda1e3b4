#include "platform/widgets/LetraEnLista.h"

#include "platform/widgets/Consulta.h"
#include "platform/widgets/Controles.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QPointer>

#include <algorithm>

namespace pi {

namespace {

// The letters typed into a list one soon after another.
struct Tecleo {
    QPointer<const QComboBox> lista;
    QString texto;
    QElapsedTimer reloj;
};

// The letter the key types into a list; empty for a key the list answers otherwise (Space
// opens it, the arrows move it) and for the window's keys (with Ctrl, Alt or Meta).
QString letraDe(const QKeyEvent* tecla) {
    if (tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return {};
    const QString texto = tecla->text();
    if (tecla->key() == Qt::Key_Space || texto.isEmpty() || !texto.at(0).isPrint()) return {};
    return texto;
}

QModelIndex siguiente(const QModelIndex& i, int filas) {
    return i.sibling(i.row() + 1 < filas ? i.row() + 1 : 0, i.column());
}

// The row the letters lead to, sought as the toolkit's own lists seek them: the first enabled
// entry that starts with all the letters typed one soon after another, from the current entry
// round to the first (from the one after it for a first letter or the same letter again); -1
// for none.
int buscar(const QComboBox& lista, const QString& letra, Tecleo& tecleo) {
    const QAbstractItemModel* modelo = lista.model();
    const QModelIndex raiz = lista.rootModelIndex();
    const int filas = modelo->rowCount(raiz);
    if (filas == 0 || modelo->columnCount(raiz) == 0) return -1;
    const bool seguida = tecleo.lista == &lista && tecleo.reloj.isValid() &&
                         tecleo.reloj.elapsed() <= QApplication::keyboardInputInterval();
    tecleo.lista = &lista;
    tecleo.reloj.start();
    const int actual = lista.currentIndex();
    bool saltar = false;
    if (seguida) {
        tecleo.texto += letra;
    } else {
        tecleo.texto = letra;
        saltar = actual >= 0;
    }
    // The same letter again goes on to the next entry that starts with it, as in the
    // toolkit's own lists.
    const bool mismaLetra =
        tecleo.texto.size() > 1 && tecleo.texto.count(tecleo.texto.back()) == tecleo.texto.size();
    if (mismaLetra) saltar = true;
    const QString t = mismaLetra ? QString(tecleo.texto.back()) : tecleo.texto;
    QModelIndex inicio = modelo->index(std::max(actual, 0), lista.modelColumn(), raiz);
    if (saltar) inicio = siguiente(inicio, filas);
    QModelIndex desde = inicio;
    QModelIndex primeraApagada;
    QModelIndexList antes;
    do {
        const QModelIndexList halladas = modelo->match(desde, Qt::DisplayRole, t);
        if (halladas.isEmpty() || halladas == antes) break;
        antes = halladas;
        const QModelIndex hallada = halladas.front();
        if (hallada.flags() & Qt::ItemIsEnabled) return hallada.row();
        // Every entry that starts so is disabled.
        if (hallada == primeraApagada) break;
        if (!primeraApagada.isValid()) primeraApagada = hallada;
        desde = siguiente(hallada, filas);
    } while (desde != inicio);
    return -1;
}

class FiltroLetras : public QObject {
  protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (evento->type() == QEvent::Hide) cerrada(objeto);
        if (evento->type() != QEvent::KeyPress) return false;
        // The toolkit's list seeks the entry in its closed drop-down, which then takes the
        // focus for a screen reader and keeps it.
        auto* lista = qobject_cast<QComboBox*>(objeto);
        if (!lista || lista->isEditable() || enConsulta(lista) || lista->view()->isVisible())
            return false;
        auto* tecla = static_cast<QKeyEvent*>(evento);
        const QString letra = letraDe(tecla);
        if (letra.isEmpty()) return false;
        tecla->accept();
        const int fila = buscar(*lista, letra, tecleo_);
        if (fila >= 0 && fila != lista->currentIndex()) {
            lista->setCurrentIndex(fila);
            emit lista->activated(fila);
            emit lista->textActivated(lista->itemText(fila));
        }
        return true;
    }

  private:
    // A list's drop-down closing keeps no current entry, once the toolkit has taken the one
    // chosen in it (after the drop-down is hidden).
    static void cerrada(QObject* objeto) {
        auto* ventana = qobject_cast<QWidget*>(objeto);
        if (!ventana || !ventana->isWindow() || ventana->windowType() != Qt::Popup) return;
        auto* lista = qobject_cast<QComboBox*>(ventana->parentWidget());
        if (!lista || lista->view()->window() != ventana) return;
        QAbstractItemView* vista = lista->view();
        QMetaObject::invokeMethod(
            vista,
            [vista] {
                if (vista->isVisible() || !vista->selectionModel()) return;
                vista->selectionModel()->clearCurrentIndex();
            },
            Qt::QueuedConnection);
    }

    Tecleo tecleo_;
};

}  // namespace

void InstalarLetraEnLista() {
    instalarFiltroAplicacion(QStringLiteral("LetraEnLista"), [] { return new FiltroLetras; });
}

}  // namespace pi
