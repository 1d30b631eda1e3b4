/*
 * Gives screen readers a view of drop-down lists and VistaTabla tables that follows what is on
 * screen. The factory installed by instalarInterfacesAccesibles makes a Lista for each QComboBox
 * and a Tabla for each VistaTabla. A Lista is named by the entry it shows and gets its label by
 * relation, making one NombreDeLista leaf when only a form-given name can label it. A Tabla
 * exposes the headings and cells of its shown columns as Celda leaves, made on first request and
 * kept by model row and column until rows or columns change. hijoAccesible gives the child number
 * Tabla uses for a cell.
 */
#include "platform/widgets/Accesibles.h"

#include "platform/widgets/NombresAccesibles.h"
#include "platform/widgets/VistaTabla.h"

#include <QAbstractItemModel>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QHash>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPointer>

#include <utility>
#include <vector>

namespace pi {

namespace {

// ---------------------------------------------------------------- drop-down lists

// A name a form gave a list that shows no label beside it (the preview's zoom, the second
// cycle's product under the first one's label), read as its label: a text standing for it.
class NombreDeLista : public HojaAccesible {
  public:
    // The list is held by QPointer, so once it is destroyed isValid turns false and text gives
    // nothing.
    explicit NombreDeLista(QComboBox* lista) : lista_(lista) {}

    bool isValid() const override { return lista_; }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(lista_.data());
    }
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QString text(QAccessible::Text tipo) const override {
        return tipo == QAccessible::Name && lista_ ? lista_->accessibleName() : QString();
    }
    // It takes the list's own rectangle, having no widget of its own.
    QRect rect() const override { return parent() ? parent()->rect() : QRect(); }
    QAccessible::State state() const override { return {}; }
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
        QAccessible::Relation tipo) const override {
        // Answers only a request that includes Labelled, naming the list as labelled by this leaf.
        if (!(tipo & QAccessible::Labelled) || !parent()) return {};
        return {{parent(), QAccessible::Labelled}};
    }

  private:
    QPointer<QComboBox> lista_;
};

// A list is read as the toolkit's own on Linux reads it: its name is the entry it shows (the
// bridge says a change of entry as a change of name, and offers no other way to its entry),
// empty when it shows none. Its label comes by relation: what names it on screen
// (etiquetaDe), else the name the form gave it. Its children stay the toolkit's: the list it
// opens, and the text typed into an editable one.
class Lista : public QAccessibleWidget {
  public:
    explicit Lista(QComboBox* lista) : QAccessibleWidget(lista, QAccessible::ComboBox) {}
    ~Lista() override {
        // Releases the NombreDeLista that etiqueta registered, if one was made.
        if (nombre_) QAccessible::deleteAccessibleInterface(nombre_);
    }

    // Child 0 is always the popup's view; child 1, the line edit, exists only while the list is
    // editable, and child and indexOfChild keep that numbering.
    int childCount() const override { return lista()->isEditable() ? 2 : 1; }
    QAccessibleInterface* child(int indice) const override {
        if (indice == 0) return QAccessible::queryAccessibleInterface(lista()->view());
        if (indice == 1 && lista()->isEditable())
            return QAccessible::queryAccessibleInterface(lista()->lineEdit());
        return nullptr;
    }
    int indexOfChild(const QAccessibleInterface* hijo) const override {
        if (!hijo) return -1;
        if (hijo->object() == lista()->view()) return 0;
        if (lista()->isEditable() && hijo->object() == lista()->lineEdit()) return 1;
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        QLineEdit* texto = lista()->isEditable() ? lista()->lineEdit() : nullptr;
        // Only the editable text can be hit; a point anywhere else on the list gives no child.
        if (texto && QRect(texto->mapToGlobal(QPoint(0, 0)), texto->size()).contains(x, y))
            return child(1);
        return nullptr;
    }

    QString text(QAccessible::Text tipo) const override {
        if (tipo != QAccessible::Name && tipo != QAccessible::Value)
            return QAccessibleWidget::text(tipo);
        // Name and Value give the same text: what is typed in an editable list, otherwise the
        // entry shown, empty when none is.
        return lista()->isEditable() ? lista()->lineEdit()->text() : lista()->currentText();
    }

    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
        QAccessible::Relation tipo) const override {
        // The base class is asked for every requested relation but Label, which etiqueta alone
        // supplies and which is put first.
        auto relaciones =
            QAccessibleWidget::relations(tipo & ~QAccessible::Relation(QAccessible::Label));
        if (tipo & QAccessible::Label)
            if (QAccessibleInterface* e = etiqueta()) relaciones.prepend({e, QAccessible::Label});
        return relaciones;
    }

    QStringList actionNames() const override {
        // The show-menu and press actions come first, and both toggle the popup.
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& accion) override {
        if (accion != showMenuAction() && accion != pressAction())
            return QAccessibleWidget::doAction(accion);
        // A visible popup view means the popup is open, so the same action closes it.
        if (lista()->view()->isVisible())
            lista()->hidePopup();
        else
            lista()->showPopup();
    }

  private:
    QComboBox* lista() const { return static_cast<QComboBox*>(widget()); }

    // A label shown on screen comes first; with none and no accessible name there is no label.
    QAccessibleInterface* etiqueta() const {
        if (QWidget* l = etiquetaDe(lista())) return QAccessible::queryAccessibleInterface(l);
        if (lista()->accessibleName().isEmpty()) return nullptr;
        // The leaf is made once and reused while its id is still registered; nombre_ is mutable
        // because this runs from const members.
        if (QAccessibleInterface* hecha = QAccessible::accessibleInterface(nombre_)) return hecha;
        auto* nuevo = new NombreDeLista(lista());
        nombre_ = QAccessible::registerAccessibleInterface(nuevo);
        return nuevo;
    }

    mutable QAccessible::Id nombre_ = 0;
};

// ---------------------------------------------------------------- tables

// The model columns the view shows, in their order on screen.
std::vector<int> columnasMostradas(const QTableView& vista) {
    std::vector<int> columnas;
    const QHeaderView* cabecera = vista.horizontalHeader();
    // Walks the header in visual order, mapping each place to its model column and skipping hidden
    // ones: with columns shown as 2, 0, 1 and column 0 hidden, the result is 2, 1.
    for (int v = 0; v < cabecera->count(); ++v)
        if (const int c = cabecera->logicalIndex(v); !cabecera->isSectionHidden(c))
            columnas.push_back(c);
    return columnas;
}

// Where the model column is among the shown ones; -1 when it is hidden or none.
int posicionMostrada(const QTableView& vista, int columna) {
    const QHeaderView* cabecera = vista.horizontalHeader();
    if (columna < 0 || columna >= cabecera->count() || cabecera->isSectionHidden(columna))
        return -1;
    int posicion = 0;
    // Counts the shown sections that stand before it on screen: in the order above, column 1 is at
    // 1.
    for (int v = cabecera->visualIndex(columna) - 1; v >= 0; --v)
        if (!cabecera->isSectionHidden(cabecera->logicalIndex(v))) ++posicion;
    return posicion;
}

int filasDe(const QTableView& vista) {
    // Rows under the view's root; 0 with no model, which leaves the table with no rows.
    return vista.model() ? vista.model()->rowCount(vista.rootIndex()) : 0;
}

// A heading (row -1) or a cell of a table, by its model row and column: it keeps standing for
// them whichever columns are shown or moved.
class Celda : public HojaAccesible,
              public QAccessibleTableCellInterface,
              public QAccessibleActionInterface {
  public:
    Celda(QTableView* vista, int fila, int columna)
        : vista_(vista), fila_(fila), columna_(columna) {}

    int fila() const { return fila_; }
    int columna() const { return columna_; }
    bool esTitulo() const { return fila_ < 0; }

    bool isValid() const override {
        // A heading (row -1) passes the row test. A cell stops being valid once its row is gone or
        // its column hidden, even while Tabla still caches it.
        return vista_ && vista_->model() && fila_ < filasDe(*vista_) &&
               posicionMostrada(*vista_, columna_) >= 0;
    }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(vista_.data());
    }

    // A tick is a check box: on Linux a plain cell says only when it is ticked, so one not
    // ticked would be read as blank.
    QAccessible::Role role() const override {
        if (esTitulo()) return QAccessible::ColumnHeader;
        // Any value in CheckStateRole makes the cell a check box, whether it may be changed or
        // not.
        return isValid() && indice().data(Qt::CheckStateRole).isValid() ? QAccessible::CheckBox
                                                                        : QAccessible::Cell;
    }

    QString text(QAccessible::Text tipo) const override {
        if (!isValid()) return {};
        if (esTitulo())
            return tipo == QAccessible::Name
                       ? vista_->model()->headerData(columna_, Qt::Horizontal).toString()
                       : QString();
        const QModelIndex i = indice();
        switch (tipo) {
            case QAccessible::Name: {
                // An accessible text the model gives for the cell replaces its displayed text.
                const QVariant propio = i.data(Qt::AccessibleTextRole);
                return propio.isValid() ? propio.toString() : i.data(Qt::DisplayRole).toString();
            }
            case QAccessible::Description:
                return i.data(Qt::AccessibleDescriptionRole).toString();
            default:
                return {};
        }
    }

    QRect rect() const override {
        if (!isValid()) return {};
        if (esTitulo()) {
            const QHeaderView* cabecera = vista_->horizontalHeader();
            // sectionViewportPosition follows scrolling, so the rectangle is where the heading
            // stands now.
            const QPoint esquina(cabecera->sectionViewportPosition(columna_), 0);
            return QRect(cabecera->viewport()->mapToGlobal(esquina),
                         QSize(cabecera->sectionSize(columna_), cabecera->height()));
        }
        const QRect r = vista_->visualRect(indice());
        return QRect(vista_->viewport()->mapToGlobal(r.topLeft()), r.size());
    }

    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        const QRect hoja = esTitulo() ? vista_->horizontalHeader()->viewport()->rect()
                                      : vista_->viewport()->rect();
        // A heading is tested by a 1×1 rectangle at its start, a cell by its visual rectangle, so
        // anything scrolled out of the viewport reads offscreen.
        const QRect r =
            esTitulo()
                ? QRect(vista_->horizontalHeader()->sectionViewportPosition(columna_), 0, 1, 1)
                : vista_->visualRect(indice());
        if (!vista_->isVisible()) s.invisible = true;
        if (!hoja.intersects(r)) s.offscreen = true;
        if (esTitulo()) return s;
        const QModelIndex i = indice();
        const Qt::ItemFlags marcas = i.flags();
        if (!(marcas & Qt::ItemIsEnabled)) s.disabled = true;
        if (marcas & Qt::ItemIsSelectable) {
            s.selectable = true;
            s.selected = isSelected();
        }
        if (marcas & Qt::ItemIsEditable) s.editable = true;
        s.focusable = vista_->focusPolicy() != Qt::NoFocus;
        s.focused = vista_->hasFocus() && vista_->currentIndex() == i;
        // A tick shown is read ticked or not, whether the user may change it or not.
        if (const QVariant tick = i.data(Qt::CheckStateRole); tick.isValid()) {
            s.checkable = true;
            s.checked = tick.toInt() == Qt::Checked;
            // A partly checked tick reads as mixed and not as checked.
            s.checkStateMixed = tick.toInt() == Qt::PartiallyChecked;
        }
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType tipo) override {
        // A heading offers no table-cell interface, so only cells report a row and column.
        if (tipo == QAccessible::TableCellInterface && !esTitulo())
            return static_cast<QAccessibleTableCellInterface*>(this);
        if (tipo == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

    // The cell in its table.
    bool isSelected() const override {
        return !esTitulo() && vista_ && vista_->selectionModel() &&
               vista_->selectionModel()->isSelected(indice());
    }
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    // The column number is the place among shown columns, as Tabla::cellAt counts; the row is the
    // model row.
    int columnIndex() const override { return vista_ ? posicionMostrada(*vista_, columna_) : -1; }
    int rowIndex() const override { return fila_; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

    // A tick the user may change is ticked or cleared as a click would.
    QStringList actionNames() const override {
        if (!isValid() || esTitulo()) return {};
        const Qt::ItemFlags marcas = indice().flags();
        return (marcas & Qt::ItemIsUserCheckable) && (marcas & Qt::ItemIsEnabled)
                   ? QStringList{toggleAction()}
                   : QStringList{};
    }
    void doAction(const QString& accion) override {
        // actionNames is checked again, so a cell that is no longer enabled or checkable does
        // nothing.
        if (accion != toggleAction() || !actionNames().contains(accion)) return;
        const QModelIndex i = indice();
        const bool marcada = i.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        // Unchecked and partly checked both become Checked; only Checked becomes Unchecked.
        vista_->model()->setData(i, marcada ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

  private:
    QModelIndex indice() const {
        return vista_->model()->index(fila_, columna_, vista_->rootIndex());
    }

    QPointer<QTableView> vista_;
    int fila_;
    int columna_;
};

class Tabla : public QAccessibleWidget, public QAccessibleTableInterface {
  public:
    explicit Tabla(QTableView* vista) : QAccessibleWidget(vista, QAccessible::Table) {}
    ~Tabla() override { olvidarCeldas(); }

    void* interface_cast(QAccessible::InterfaceType tipo) override {
        if (tipo == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(tipo);
    }

    // The headings of the shown columns, then row after row the cells of those columns.
    int childCount() const override { return columnCount() * (rowCount() + 1); }
    QAccessibleInterface* child(int indice) const override {
        const std::vector<int> columnas = columnasMostradas(*vista());
        const int n = int(columnas.size());
        if (indice < 0 || n == 0 || indice >= childCount()) return nullptr;
        // With n shown columns, child k is row k / n - 1 at shown place k % n: with 3 columns,
        // children 0 to 2 are headings and child 4 is row 0 in the second shown column.
        return celda(indice / n - 1, columnas[size_t(indice % n)]);
    }
    int indexOfChild(const QAccessibleInterface* hijo) const override {
        const auto* c = dynamic_cast<const Celda*>(hijo);
        // Only a Celda of this table is counted, and its number comes from its column's place now,
        // so it follows moved columns.
        if (!c || c->parent() != this) return -1;
        const int posicion = posicionMostrada(*vista(), c->columna());
        return posicion < 0 ? -1 : (c->fila() + 1) * columnCount() + posicion;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint punto(x, y);
        QWidget* hoja = vista()->viewport();
        // The cell area is tried first, then the heading strip; a point in neither, or a hidden
        // header, gives no child.
        if (const QPoint p = hoja->mapFromGlobal(punto); hoja->rect().contains(p)) {
            const QModelIndex i = vista()->indexAt(p);
            return i.isValid() ? celda(i.row(), i.column()) : nullptr;
        }
        const QHeaderView* cabecera = vista()->horizontalHeader();
        const QPoint p = cabecera->viewport()->mapFromGlobal(punto);
        if (!cabecera->isVisible() || !cabecera->viewport()->rect().contains(p)) return nullptr;
        const int columna = cabecera->logicalIndexAt(p);
        return columna >= 0 ? celda(-1, columna) : nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        const QModelIndex actual = vista()->currentIndex();
        // No child has focus when the view lacks focus, has no current cell or that cell's column
        // is hidden.
        if (!vista()->hasFocus() || !actual.isValid() || vista()->isColumnHidden(actual.column()))
            return nullptr;
        return celda(actual.row(), actual.column());
    }

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    int columnCount() const override { return int(columnasMostradas(*vista()).size()); }
    int rowCount() const override { return filasDe(*vista()); }
    QString columnDescription(int columna) const override {
        const std::vector<int> columnas = columnasMostradas(*vista());
        if (columna < 0 || columna >= int(columnas.size()) || !vista()->model()) return {};
        return vista()->model()->headerData(columnas[size_t(columna)], Qt::Horizontal).toString();
    }
    QString rowDescription(int fila) const override {
        return vista()->model() ? vista()->model()->headerData(fila, Qt::Vertical).toString()
                                : QString();
    }
    QAccessibleInterface* cellAt(int fila, int columna) const override {
        const std::vector<int> columnas = columnasMostradas(*vista());
        if (fila < 0 || fila >= rowCount() || columna < 0 || columna >= int(columnas.size()))
            return nullptr;
        return celda(fila, columnas[size_t(columna)]);
    }

    int selectedCellCount() const override { return int(selectedCells().size()); }
    QList<QAccessibleInterface*> selectedCells() const override {
        QList<QAccessibleInterface*> celdas;
        if (!vista()->selectionModel()) return celdas;
        // Cells of hidden columns are left out, as they are not among the children.
        for (const QModelIndex& i : vista()->selectionModel()->selectedIndexes())
            if (!vista()->isColumnHidden(i.column())) celdas << celda(i.row(), i.column());
        return celdas;
    }
    int selectedColumnCount() const override { return int(selectedColumns().size()); }
    QList<int> selectedColumns() const override {
        QList<int> columnas;
        if (!vista()->selectionModel()) return columnas;
        for (const QModelIndex& i : vista()->selectionModel()->selectedColumns())
            if (const int p = posicionMostrada(*vista(), i.column()); p >= 0) columnas << p;
        return columnas;
    }
    int selectedRowCount() const override { return int(selectedRows().size()); }
    QList<int> selectedRows() const override {
        QList<int> filas;
        if (!vista()->selectionModel()) return filas;
        for (const QModelIndex& i : vista()->selectionModel()->selectedRows()) filas << i.row();
        return filas;
    }
    bool isColumnSelected(int columna) const override {
        const std::vector<int> columnas = columnasMostradas(*vista());
        return vista()->selectionModel() && columna >= 0 && columna < int(columnas.size()) &&
               vista()->selectionModel()->isColumnSelected(columnas[size_t(columna)],
                                                           vista()->rootIndex());
    }
    bool isRowSelected(int fila) const override {
        return vista()->selectionModel() &&
               vista()->selectionModel()->isRowSelected(fila, vista()->rootIndex());
    }
    // A row is chosen as a click on it chooses it: it becomes the current one.
    bool selectRow(int fila) override {
        const std::vector<int> columnas = columnasMostradas(*vista());
        // Refuses with no rows (always so without a model), with no shown column or when the view
        // selects nothing; otherwise the row is made current at its first shown column.
        if (fila < 0 || fila >= rowCount() || columnas.empty() ||
            vista()->selectionMode() == QAbstractItemView::NoSelection)
            return false;
        vista()->setCurrentIndex(vista()->model()->index(fila, columnas.front()));
        return true;
    }
    // Columns cannot be chosen and rows cannot be cleared this way: each of these reports false.
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }

    // Rows or columns came or went: the cells are made again as they are asked for.
    void modelChange(QAccessibleTableModelChangeEvent* evento) override {
        // On a data change each cached cell still stands for the same row and column, so the cache
        // is kept; any other change drops every cell.
        if (evento->modelChangeType() != QAccessibleTableModelChangeEvent::DataChanged)
            olvidarCeldas();
    }

    // The heading (row -1) or the cell of the model's row and column, made once.
    QAccessibleInterface* celda(int fila, int columna) const {
        // The key packs row + 1 (0 for a heading) above the column: row 2, column 5 gives 3 << 32
        // | 5, and the heading of column 5 gives 5.
        const quint64 clave = quint64(quint32(fila + 1)) << 32 | quint32(columna);
        // A cached id whose interface is no longer registered is replaced by a new cell.
        if (const auto id = celdas_.constFind(clave); id != celdas_.cend())
            if (QAccessibleInterface* hecha = QAccessible::accessibleInterface(*id)) return hecha;
        auto* nueva = new Celda(vista(), fila, columna);
        celdas_.insert(clave, QAccessible::registerAccessibleInterface(nueva));
        return nueva;
    }

  private:
    QTableView* vista() const { return static_cast<QTableView*>(widget()); }

    void olvidarCeldas() {
        // The hash is swapped for an empty one before the deletions, so no deleted id stays in it.
        const QHash<quint64, QAccessible::Id> celdas = std::exchange(celdas_, {});
        for (QAccessible::Id id : celdas) QAccessible::deleteAccessibleInterface(id);
    }

    mutable QHash<quint64, QAccessible::Id> celdas_;
};

QList<QAccessibleInterface*> Celda::columnHeaderCells() const {
    // The parent is the view's interface, which the factory makes a Tabla; asking it keeps the
    // heading in the same cache as the cells.
    const auto* tabla = dynamic_cast<const Tabla*>(parent());
    if (!tabla || esTitulo() || !isValid()) return {};
    return {tabla->celda(-1, columna_)};
}

QAccessibleInterface* fabrica(const QString&, QObject* objeto) {
    if (auto* lista = qobject_cast<QComboBox*>(objeto)) return new Lista(lista);
    // Only a VistaTabla gets a Tabla; any other object is left to the toolkit.
    if (auto* vista = qobject_cast<VistaTabla*>(objeto)) return new Tabla(vista);
    return nullptr;
}

}  // namespace

void instalarInterfacesAccesibles() {
    QAccessible::installFactory(fabrica);
}

int hijoAccesible(const QTableView& vista, const QModelIndex& celda) {
    // Gives the number Tabla::indexOfChild gives, without needing the cell's interface: row 0 in
    // the second of 3 shown columns gives 4; an invalid index or a hidden column gives -1.
    const int posicion = celda.isValid() ? posicionMostrada(vista, celda.column()) : -1;
    if (posicion < 0) return -1;
    return (celda.row() + 1) * int(columnasMostradas(vista).size()) + posicion;
}

}  // namespace pi
