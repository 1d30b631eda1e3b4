#include "platform/widgets/VistaTabla.h"

#include "platform/widgets/Accesibles.h"

#include <QAccessible>

namespace pi {

namespace {

// Tells a screen reader about the cell, as the child of the view it reads; a cell of a hidden
// column is none.
void avisar(VistaTabla* vista, const QModelIndex& celda, QAccessible::Event tipo) {
    const int hijo = hijoAccesible(*vista, celda);
    if (hijo < 0) return;
    QAccessibleEvent evento(vista, tipo);
    evento.setChild(hijo);
    QAccessible::updateAccessibility(&evento);
}

// The first cell of a shown column in the selection: a selected row holds hidden columns too.
QModelIndex primeraMostrada(const VistaTabla& vista, const QItemSelection& seleccion) {
    for (const QModelIndex& i : seleccion.indexes())
        if (!vista.isColumnHidden(i.column())) return i;
    return {};
}

}  // namespace

// QTableView's own announce the cell whether the view has the focus or not, numbered among
// all the model's columns: they are skipped for the base view's.
void VistaTabla::currentChanged(const QModelIndex& actual, const QModelIndex& anterior) {
    QAbstractItemView::currentChanged(actual, anterior);
    if (!filaMarcas_.isValid() || filaMarcas_.row() != actual.row()) recordarMarcas(actual.row());
    if (QAccessible::isActive() && actual.isValid() && hasFocus())
        avisar(this, actual, QAccessible::Focus);
}

void VistaTabla::selectionChanged(const QItemSelection& elegidas, const QItemSelection& quitadas) {
    QAbstractItemView::selectionChanged(elegidas, quitadas);
    if (!QAccessible::isActive() || !hasFocus()) return;
    if (const QModelIndex i = primeraMostrada(*this, elegidas); i.isValid())
        avisar(this, i, QAccessible::SelectionAdd);
    if (const QModelIndex i = primeraMostrada(*this, quitadas); i.isValid())
        avisar(this, i, QAccessible::SelectionRemove);
}

void VistaTabla::dataChanged(const QModelIndex& desde, const QModelIndex& hasta,
                             const QList<int>& roles) {
    QTableView::dataChanged(desde, hasta, roles);
    if (roles.isEmpty() || roles.contains(Qt::CheckStateRole)) avisarMarcas(desde, hasta);
}

// A click or a key on a cell reaches its tick through here: the row is remembered before it
// can change, wherever the current row is.
bool VistaTabla::edit(const QModelIndex& indice, EditTrigger disparo, QEvent* evento) {
    if (indice.isValid() && (!filaMarcas_.isValid() || filaMarcas_.row() != indice.row()))
        recordarMarcas(indice.row());
    return QTableView::edit(indice, disparo, evento);
}

void VistaTabla::recordarMarcas(int fila) {
    marcas_.clear();
    filaMarcas_ = QPersistentModelIndex();
    // Without a reader nothing is told: nothing is read either.
    if (!QAccessible::isActive() || !model() || fila < 0) return;
    const int columnas = model()->columnCount(rootIndex());
    if (fila >= model()->rowCount(rootIndex()) || columnas == 0) return;
    filaMarcas_ = model()->index(fila, 0, rootIndex());
    for (int c = 0; c < columnas; ++c)
        if (const QVariant tick = model()->index(fila, c, rootIndex()).data(Qt::CheckStateRole);
            tick.isValid())
            marcas_.emplace_back(c, tick.toInt());
}

void VistaTabla::avisarMarcas(const QModelIndex& desde, const QModelIndex& hasta) {
    if (!filaMarcas_.isValid()) return;
    if (!QAccessible::isActive()) {
        recordarMarcas(-1);
        return;
    }
    const int fila = filaMarcas_.row();
    if (desde.parent() != rootIndex() || fila < desde.row() || fila > hasta.row()) return;
    for (auto& [columna, estado] : marcas_) {
        if (columna < desde.column() || columna > hasta.column()) continue;
        const QModelIndex celda = model()->index(fila, columna, rootIndex());
        const QVariant tick = celda.data(Qt::CheckStateRole);
        if (!tick.isValid() || tick.toInt() == estado) continue;
        estado = tick.toInt();
        if (!isVisible()) continue;
        const int hijo = hijoAccesible(*this, celda);
        if (hijo < 0) continue;
        QAccessible::State cambio;
        cambio.checked = true;
        QAccessibleStateChangeEvent evento(this, cambio);
        evento.setChild(hijo);
        QAccessible::updateAccessibility(&evento);
    }
}

}  // namespace pi
