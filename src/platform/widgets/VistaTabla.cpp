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

}  // namespace pi
