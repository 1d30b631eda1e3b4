#include "platform/widgets/RejillaTabla.h"

#include "platform/core/Interaccion.h"
#include "platform/text/FormatoEs.h"
#include "platform/widgets/Controles.h"
#include "platform/widgets/Estilo.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaProperty>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QPointer>
#include <QStyledItemDelegate>

#include <algorithm>

namespace pi {

namespace {

// A check-box cell is ticked unless it holds 0, "0", "N", "", false or null.
bool marcada(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return false;
    if (v.typeId() == QMetaType::QString) {
        const QString t = v.toString().trimmed();
        return !(t.isEmpty() || t == QLatin1String("0") || t == QLatin1String("N"));
    }
    return v.toDouble() != 0.0 || (v.typeId() == QMetaType::Bool && v.toBool());
}

}  // namespace

// ---------------------------------------------------------------- model

class RejillaTabla::Modelo : public QAbstractTableModel {
  public:
    explicit Modelo(RejillaTabla& rejilla) : QAbstractTableModel(&rejilla), r_(rejilla) {}

    int rowCount(const QModelIndex& padre = {}) const override {
        return padre.isValid() ? 0 : r_.filasVista();
    }
    int columnCount(const QModelIndex& padre = {}) const override {
        return padre.isValid() ? 0 : r_.numColumnas();
    }

    QVariant data(const QModelIndex& indice, int rol) const override {
        if (!checkIndex(indice, CheckIndexOption::IndexIsValid)) return {};
        const int fila = r_.filaDeVista(indice.row());
        const int col = indice.column() + 1;
        const ColumnaRejilla& c = r_.columna(col);
        try {
            switch (rol) {
                case Qt::DisplayRole:
                    // A value the section left unformatted shows as a Spanish user writes it.
                    return c.casilla ? QVariant()
                                     : text::formatoPorDefecto(r_.valorMostrado(fila, col));
                case Qt::EditRole:
                    return r_.valorMostrado(fila, col);
                case Qt::CheckStateRole:
                    if (!c.casilla) return {};
                    return marcada(r_.valorMostrado(fila, col)) ? Qt::Checked : Qt::Unchecked;
                case Qt::TextAlignmentRole:
                    if (!c.derecha) return {};
                    return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
                case Qt::BackgroundRole: {
                    if (fila == kLineaNueva) return {};
                    const QColor& color = indice.row() % 2 == 0 ? r_.impares_ : r_.pares_;
                    return color.isValid() ? QVariant(color) : QVariant();
                }
                default:
                    return {};
            }
        } catch (const std::exception&) {
            return {};  // a failing read handler shows an empty cell, it must not stop painting
        }
    }

    Qt::ItemFlags flags(const QModelIndex& indice) const override {
        if (!checkIndex(indice, CheckIndexOption::IndexIsValid)) return Qt::NoItemFlags;
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        const ColumnaRejilla& c = r_.columna(indice.column() + 1);
        if (r_.permitirEditar() && c.editable &&
            r_.celdaCambiable(indice.row(), indice.column() + 1))
            f |= c.casilla ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
        return f;
    }

    bool setData(const QModelIndex& indice, const QVariant& valor, int rol) override {
        if (r_.cerrando_ || !checkIndex(indice, CheckIndexOption::IndexIsValid)) return false;
        const int col = indice.column() + 1;
        const bool casilla = r_.columna(col).casilla;
        if (casilla ? rol != Qt::CheckStateRole : rol != Qt::EditRole) return false;
        try {
            const int fila = r_.filaDeVista(indice.row());
            if (fila != r_.filaActual()) r_.ponFilaActual(fila);
            const QVariant v = casilla ? QVariant(valor.toInt() == Qt::Checked ? 1 : 0) : valor;
            return r_.ponValor(col, v);
        } catch (const std::exception& e) {
            informarFalloControl(&r_, QStringLiteral("_BeforeColUpdate"), e);
            return false;
        }
    }

    QVariant headerData(int seccion, Qt::Orientation orientacion, int rol) const override {
        if (rol != Qt::DisplayRole) return {};
        if (orientacion == Qt::Horizontal)
            return seccion >= 0 && seccion < r_.numColumnas() ? r_.columna(seccion + 1).titulo
                                                              : QVariant();
        const int fila = r_.filaDeVista(seccion);
        if (fila == kLineaNueva) return QStringLiteral("*");
        return fila > 0 ? QVariant(fila) : QVariant();
    }

    void antes(Cambio cambio, int filaVista) {
        switch (cambio) {
            case Cambio::Insercion:
                beginInsertRows({}, filaVista, filaVista);
                break;
            case Cambio::Borrado:
                beginRemoveRows({}, filaVista, filaVista);
                break;
            case Cambio::Reinicio:
                beginResetModel();
                break;
        }
    }
    void despues(Cambio cambio) {
        switch (cambio) {
            case Cambio::Insercion:
                endInsertRows();
                break;
            case Cambio::Borrado:
                endRemoveRows();
                break;
            case Cambio::Reinicio:
                endResetModel();
                break;
        }
    }
    void filas(int desde, int hasta) {
        if (rowCount() == 0 || columnCount() == 0) return;
        emit dataChanged(index(desde, 0), index(hasta, columnCount() - 1));
    }
    void cabecera(int desde, int hasta) { emit headerDataChanged(Qt::Horizontal, desde, hasta); }

  private:
    RejillaTabla& r_;
};

// Keeps the editor of the cell being typed in, so the grid can end that edit itself, and runs
// the cell's check wherever the edit would end: what it refuses stays in the editor.
class RejillaTabla::Delegado : public QStyledItemDelegate {
  public:
    explicit Delegado(RejillaTabla* rejilla) : QStyledItemDelegate(rejilla), r_(*rejilla) {}
    QWidget* createEditor(QWidget* padre, const QStyleOptionViewItem& opcion,
                          const QModelIndex& indice) const override {
        editor = QStyledItemDelegate::createEditor(padre, opcion, indice);
        if (auto* texto = qobject_cast<QLineEdit*>(editor.data())) sinControlesAlEditar(texto);
        celda = indice;
        return editor;
    }
    // A cell with a button: its value beside the button, the button at its right end.
    void paint(QPainter* pintor, const QStyleOptionViewItem& opcion,
               const QModelIndex& indice) const override {
        if (!r_.muestraBoton(indice)) return QStyledItemDelegate::paint(pintor, opcion, indice);
        const QRect boton = botonEn(opcion.rect);
        QStyleOptionViewItem valor(opcion);
        valor.rect.setRight(boton.left() - 1);
        QStyledItemDelegate::paint(pintor, valor, indice);
        QStyleOptionViewItem fondo(opcion);
        initStyleOption(&fondo, indice);
        fondo.rect.setLeft(valor.rect.right() + 1);
        QStyle* aspecto = r_.style();
        aspecto->drawPrimitive(QStyle::PE_PanelItemViewItem, &fondo, pintor, &r_);
        QStyleOptionButton b;
        b.initFrom(&r_);
        b.rect = boton;
        b.state = (b.state & QStyle::State_Enabled) | QStyle::State_Raised;
        if (r_.botonPulsado_ == indice) b.state |= QStyle::State_Sunken;
        if (icono_.isNull()) icono_ = estilo::iconoBusqueda();
        b.icon = icono_;
        b.iconSize = QSize(16, 16).boundedTo(boton.size());
        aspecto->drawControl(QStyle::CE_PushButton, &b, pintor, &r_);
    }
    void setModelData(QWidget* e, QAbstractItemModel* modelo,
                      const QModelIndex& indice) const override {
        QVariant valor;
        if (!r_.edicionAdmitida(e, &valor)) return;
        // An editor without a value property of its own is read as the delegate reads it.
        if (!e->metaObject()->userProperty().isValid())
            return QStyledItemDelegate::setModelData(e, modelo, indice);
        modelo->setData(indice, valor, Qt::EditRole);
    }
    mutable QPointer<QWidget> editor;
    mutable QPersistentModelIndex celda;  // the cell it edits
    mutable QIcon icono_;                 // the cell buttons' picture

  protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        auto* w = qobject_cast<QWidget*>(objeto);
        if (w && w == editor && !dejaSeguir(w, evento)) return true;
        return QStyledItemDelegate::eventFilter(objeto, evento);
    }

  private:
    // False when the event would end the edit with a value the check refuses: it is dropped
    // and the editor keeps the focus.
    bool dejaSeguir(QWidget* w, QEvent* evento) {
        if (evento->type() == QEvent::KeyPress) {
            switch (static_cast<QKeyEvent*>(evento)->key()) {
                case Qt::Key_Return:
                case Qt::Key_Enter:
                case Qt::Key_Tab:
                case Qt::Key_Backtab:
                    return r_.edicionAdmitida(w);
                default:
                    return true;
            }
        }
        if (evento->type() != QEvent::FocusOut) return true;
        // The check's own message takes the focus for a while: that ends nothing.
        if (r_.comprobandoEdicion_) return false;
        const auto* foco = static_cast<QFocusEvent*>(evento);
        // Another window (a message, a picker) or the window closing leaves the typing as it
        // is: nothing is written or checked then, so no message comes of it later.
        if (cambioDeVentana(foco)) return false;
        QPointer<QWidget> destino = QApplication::focusWidget();
        if (destino && (destino == w || w->isAncestorOf(destino))) return true;
        if (r_.edicionAdmitida(w)) return true;
        if (foco->reason() == Qt::MouseFocusReason && destino) anularClic(destino);
        w->setFocus(Qt::OtherFocusReason);
        return false;
    }

    RejillaTabla& r_;
};

// ---------------------------------------------------------------- widget

RejillaTabla::RejillaTabla(QWidget* padre, const QString& nombre)
    : VistaTabla(padre), modelo_(new Modelo(*this)), delegado_(new Delegado(this)) {
    if (!nombre.isEmpty()) setObjectName(nombre);
    setModel(modelo_);
    setItemDelegate(delegado_);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setWordWrap(false);
    horizontalHeader()->setSectionsMovable(false);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { seleccionCambiada(); });
    connect(this, &QAbstractItemView::clicked, this, [this] {
        if (eventos().clic) sinFallos(this, QStringLiteral("_Click"), eventos().clic);
    });
    // Without the focus the selection is grey, with the text in its own colour, so the grid
    // with the focus (the section an access letter acts on) stands out.
    QPalette colores = palette();
    colores.setColor(QPalette::Inactive, QPalette::Highlight,
                     colores.color(QPalette::Active, QPalette::Button).darker(125));
    colores.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     colores.color(QPalette::Active, QPalette::Text));
    setPalette(colores);
    // The focus may go straight from a cell's editor to another control: the look follows it
    // wherever it goes.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* antes, QWidget* ahora) {
        const auto dentro = [this](QWidget* w) { return w && (w == this || isAncestorOf(w)); };
        if (dentro(antes) || dentro(ahora)) viewport()->update();
    });
}

RejillaTabla::~RejillaTabla() {
    // The form that owns the data and the handlers may be gone already: a grid being destroyed
    // stores nothing and raises no event.
    cerrando_ = true;
    eventos() = {};
    // The model reads this object: it goes first.
    setModel(nullptr);
    delete modelo_;
}

void RejillaTabla::ponColoresFilas(const QColor& impares, const QColor& pares) {
    impares_ = impares;
    pares_ = pares;
    modelo_->filas(0, std::max(0, filasVista() - 1));
}

void RejillaTabla::ponColoresCabecera(const QColor& texto, const QColor& fondo) {
    horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { color: %1; background-color: %2; }")
            .arg(texto.name(), fondo.name()));
}

void RejillaTabla::ponPosicionVisual(const QString& clave, int posicion) {
    const int logica = posicionColumnaObligada(*this, clave) - 1;
    if (posicion < 1 || posicion > numColumnas())
        throw ErrorRejilla(errores::ArgumentoNoValido,
                           QStringLiteral("Posición de columna no válida."));
    horizontalHeader()->moveSection(horizontalHeader()->visualIndex(logica), posicion - 1);
}

int RejillaTabla::posicionVisual(const QString& clave) const {
    return horizontalHeader()->visualIndex(posicionColumnaObligada(*this, clave) - 1) + 1;
}

void RejillaTabla::ponSeleccionMultiple(bool multiple) {
    multiple_ = multiple;
    setSelectionMode(multiple ? QAbstractItemView::ExtendedSelection
                              : QAbstractItemView::SingleSelection);
}

void RejillaTabla::seleccionCambiada() {
    if (cerrando_ || !selectionModel()) return;
    std::vector<int> filas;
    for (const QModelIndex& i : selectionModel()->selectedRows()) {
        const int fila = filaDeVista(i.row());
        if (fila > 0) filas.push_back(fila);
    }
    // Rows still selected keep their turn; the newly selected ones follow in row order.
    std::erase_if(seleccion_, [&](int f) { return std::ranges::find(filas, f) == filas.end(); });
    std::ranges::sort(filas);
    for (int f : filas)
        if (std::ranges::find(seleccion_, f) == seleccion_.end()) seleccion_.push_back(f);
}

QString RejillaTabla::nombreFormularioActivo() const {
    if (const QWidget* activa = QApplication::activeWindow()) return activa->objectName();
    return window()->objectName();
}

void RejillaTabla::aplicarColumna(int columna) {
    const ColumnaRejilla& c = RejillaMatriz::columna(columna);
    setColumnHidden(columna - 1, !c.visible);
    if (!c.visible) return;
    setColumnWidth(columna - 1,
                   anchoColumna(columna, 0, std::min(filasVista(), estilo::kFilasMedidas)));
}

const RejillaTabla::MedidaColumna& RejillaTabla::medida(int columna) {
    if (medidas_.size() != size_t(numColumnas())) {
        medidas_.clear();
        medidos_.clear();
        letras_.emplace(font());
        margen_ = estilo::margenCelda(this);
        largo_ = estilo::anchoTexto(this, estilo::kTwipsTextoLargo);
        const int boton = anchoBoton();
        for (int c = 1; c <= numColumnas(); ++c) {
            // The text it was laid out for in this grid's font (the header's default width
            // without one), beside the cell's margins and button; never narrower than its
            // heading. A value counts for no more than a long text, or its design width.
            const ColumnaRejilla& col = RejillaMatriz::columna(c);
            MedidaColumna m;
            m.boton = col.boton ? boton : 0;
            const int diseno = col.anchoTwips > 0 ? estilo::anchoTexto(this, col.anchoTwips) : 0;
            m.base = col.anchoTwips > 0 ? diseno + margen_ + m.boton
                                        : horizontalHeader()->defaultSectionSize();
            m.base = std::max(m.base, estilo::anchoTitulo(this, c - 1));
            m.tope = std::max(largo_, diseno);
            medidas_.push_back(m);
        }
    }
    return medidas_[size_t(columna - 1)];
}

int RejillaTabla::anchoSiNoCabe(const QString& texto, int hueco, int tope) {
    // The characters' advances one by one, with room for any kerning, bound the text's width.
    const qreal suma = letras_->suma(texto);
    if (suma >= 0 && suma * 1.0625 + 2 <= hueco) return 0;
    if (const auto visto = medidos_.constFind(texto); visto != medidos_.cend()) return *visto;
    const int ancho = estilo::anchoCelda(letras_->medida(), margen_, texto, tope);
    // A text narrower than a long one measures the same in every column.
    constexpr qsizetype kTextosRecordados = 4096;
    if (ancho - margen_ < largo_) {
        if (medidos_.size() >= kTextosRecordados) medidos_.clear();
        medidos_.insert(texto, ancho);
    }
    return ancho;
}

int RejillaTabla::anchoColumna(int columna, int desde, int hasta, int minimo) {
    const MedidaColumna& m = medida(columna);
    int ancho = std::max(m.base, minimo);
    if (RejillaMatriz::columna(columna).casilla) return ancho;
    // Never narrower than the values of those rows, a long text aside.
    for (int f = desde; f < hasta && ancho < m.tope + margen_ + m.boton; ++f) {
        const QString texto = modelo_->index(f, columna - 1).data().toString();
        ancho = std::max(ancho, anchoSiNoCabe(texto, ancho - m.boton - margen_, m.tope) + m.boton);
    }
    return ancho;
}

void RejillaTabla::ensanchar(int filaVista) {
    for (int c = 1; c <= numColumnas(); ++c) {
        if (isColumnHidden(c - 1) || RejillaMatriz::columna(c).casilla) continue;
        const int actual = columnWidth(c - 1);
        const int ancho = anchoColumna(c, filaVista, filaVista + 1, actual);
        if (ancho > actual) setColumnWidth(c - 1, ancho);
    }
}

std::pair<int, int> RejillaTabla::filasEnVista() const {
    const int primera = std::max(0, rowAt(0));
    const int ultima = rowAt(viewport()->height() - 1);
    return {primera, ultima < 0 ? filasVista() - 1 : ultima};
}

bool RejillaTabla::enVista(int filaVista) const {
    // A grid on a page not shown (saved from another tab) has every row out of sight.
    if (!isVisible()) return false;
    const auto [primera, ultima] = filasEnVista();
    return filaVista >= primera && filaVista <= ultima;
}

void RejillaTabla::medirVisibles() {
    if (sinMedir_.empty()) return;
    const auto [primera, ultima] = filasEnVista();
    for (int f = primera; f <= ultima && size_t(f) < sinMedir_.size(); ++f) {
        if (!sinMedir_[size_t(f)]) continue;
        sinMedir_[size_t(f)] = false;
        ensanchar(f);
    }
}

int RejillaTabla::anchoBoton() const {
    constexpr int kPrueba = 1000;
    return kPrueba - botonEn(QRect(0, 0, kPrueba, verticalHeader()->defaultSectionSize())).left();
}

bool RejillaTabla::tieneBoton(int columna) const {
    return permitirEditar() && columna >= 1 && columna <= numColumnas() &&
           RejillaMatriz::columna(columna).boton;
}

bool RejillaTabla::muestraBoton(const QModelIndex& indice) const {
    return indice.isValid() && tieneBoton(indice.column() + 1) &&
           celdaCambiable(indice.row(), indice.column() + 1);
}

bool RejillaTabla::celdaCambiable(int filaVista, int columna) const {
    const auto& cambiable = eventos().celdaCambiable;
    if (!cambiable) return true;
    try {
        return cambiable(filaDeVista(filaVista), columna);
    } catch (const std::exception&) {
        return true;  // a failing handler must not stop painting
    }
}

int RejillaTabla::anchoQueFaltaParaBotones() const {
    int fin = 0, hasta = 0;
    for (int c = 0; c < numColumnas(); ++c) {
        if (isColumnHidden(c)) continue;
        fin += columnWidth(c);
        if (tieneBoton(c + 1)) hasta = fin;
    }
    if (hasta == 0) return 0;
    const QHeaderView* filas = verticalHeader();
    const int cabecera = filas->isVisible()
                             ? filas->fontMetrics().horizontalAdvance(QStringLiteral("99")) +
                                   2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, filas)
                             : 0;
    return hasta + std::max(0, cabecera - filas->width()) - viewport()->width();
}

QRect RejillaTabla::botonEn(const QRect& celda) {
    const int ancho = std::min(celda.height(), 20);
    return QRect(celda.right() - ancho + 1, celda.top(), ancho, celda.height())
        .adjusted(1, 1, -1, -1);
}

QRect RejillaTabla::botonDeCelda(const QModelIndex& indice) const {
    if (!indice.isValid() || indice.model() != modelo_ || !muestraBoton(indice)) return {};
    return botonEn(visualRect(indice));
}

void RejillaTabla::pulsarBoton(int columna) {
    if (eventos().botonCelda)
        sinFallos(this, QStringLiteral("_ColButtonClick"), [&] { eventos().botonCelda(columna); });
}

QModelIndex RejillaTabla::botonBajoRaton(const QMouseEvent* evento) const {
    if (evento->button() != Qt::LeftButton) return {};
    const QPoint punto = evento->position().toPoint();
    const QModelIndex indice = indexAt(punto);
    return botonDeCelda(indice).contains(punto) ? indice : QModelIndex();
}

// ---------------------------------------------------------------- following the grid

void RejillaTabla::antesDeCambiar(Cambio cambio, int filaVista) {
    cambiando_ = true;
    // The rows waiting to be measured move with the rows; a reset measures its own.
    if (cambio == Cambio::Reinicio) {
        sinMedir_.clear();
    } else if (size_t(filaVista) < sinMedir_.size()) {
        if (cambio == Cambio::Insercion)
            sinMedir_.insert(sinMedir_.begin() + filaVista, false);
        else
            sinMedir_.erase(sinMedir_.begin() + filaVista);
    }
    modelo_->antes(cambio, filaVista);
}

void RejillaTabla::despuesDeCambiar(Cambio cambio) {
    modelo_->despues(cambio);
    cambiando_ = false;
    // Rows moved or went: the selection is read again (its order from then on is row order).
    seleccion_.clear();
    seleccionCambiada();
    if (cambio == Cambio::Reinicio)
        for (int c = 1; c <= numColumnas(); ++c) aplicarColumna(c);
    actualSincronizada();
}

void RejillaTabla::filaCambiada(int filaVista) {
    if (filaVista < 0) {
        modelo_->filas(0, std::max(0, filasVista() - 1));
        sinMedir_.clear();
        for (int c = 1; c <= numColumnas(); ++c) aplicarColumna(c);
    } else if (filaVista < filasVista()) {
        modelo_->filas(filaVista, filaVista);
        // A row out of sight is measured when it comes into sight: refreshing every row of a
        // large grid reads none of them.
        if (filaVista < estilo::kFilasMedidas || enVista(filaVista)) {
            ensanchar(filaVista);
        } else {
            if (sinMedir_.size() <= size_t(filaVista)) sinMedir_.resize(size_t(filasVista()));
            sinMedir_[size_t(filaVista)] = true;
        }
    }
}

void RejillaTabla::columnasCambiadas(int columna) {
    // One column's properties changed, or the columns were taken away (new ones of the same
    // count would otherwise find the old measures).
    if (columna != 0 || numColumnas() == 0) medidas_.clear();
    if (columna == 0) {
        for (int c = 1; c <= numColumnas(); ++c) aplicarColumna(c);
        if (numColumnas() > 0) modelo_->cabecera(0, numColumnas() - 1);
        viewport()->update();
    } else {
        aplicarColumna(columna);
        modelo_->cabecera(columna - 1, columna - 1);
        modelo_->filas(0, std::max(0, filasVista() - 1));
    }
    // The current cell's column hidden: the row's current cell moves to a shown one.
    if (currentIndex().isValid() && isColumnHidden(currentIndex().column())) actualSincronizada();
}

void RejillaTabla::actualSincronizada() {
    if (cambiando_ || !selectionModel()) return;
    sincronizando_ = true;
    const int filaVista = vistaDeFila(filaActual());
    if (filaVista < 0 || numColumnas() == 0) {
        selectionModel()->clear();
    } else {
        // The grid's column when it is shown, else the one the view stood in: a current cell
        // in a hidden column would leave the arrows nowhere to move from, and no frame.
        int col = columnaActual() > 0 ? columnaActual() - 1 : -1;
        if (col < 0 || isColumnHidden(col))
            col = columnaMostrada(currentIndex().isValid() ? currentIndex().column() : 0);
        const QModelIndex i = modelo_->index(filaVista, std::max(col, 0));
        ponerCeldaActual(i);
        scrollTo(i);
    }
    sincronizando_ = false;
}

void RejillaTabla::ponerCeldaActual(const QModelIndex& indice) {
    selectionModel()->setCurrentIndex(
        indice, multiple_ ? QItemSelectionModel::NoUpdate
                          : QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

int RejillaTabla::columnaMostrada(int columna) const {
    if (columna >= 0 && columna < numColumnas() && !isColumnHidden(columna)) return columna;
    const QHeaderView* columnas = horizontalHeader();
    for (int v = 0; v < columnas->count(); ++v)
        if (!columnas->isSectionHidden(columnas->logicalIndex(v))) return columnas->logicalIndex(v);
    return -1;
}

bool RejillaTabla::cambiable(const QModelIndex& indice) const {
    // A cell filled through its button is changed by the user as much as one typed into.
    return modelo_->flags(indice) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable) ||
           muestraBoton(indice);
}

std::vector<int> RejillaTabla::columnasCambiables(int filaVista) const {
    std::vector<int> cambiables;
    if (!permitirEditar() || filaVista < 0 || filaVista >= modelo_->rowCount()) return cambiables;
    const QHeaderView* columnas = horizontalHeader();
    for (int v = 0; v < columnas->count(); ++v) {
        const int c = columnas->logicalIndex(v);
        if (!isColumnHidden(c) && cambiable(modelo_->index(filaVista, c))) cambiables.push_back(c);
    }
    return cambiables;
}

QModelIndex RejillaTabla::siguienteCambiable(const QModelIndex& desde, bool siguiente) const {
    if (!desde.isValid()) return desde;
    const QHeaderView* columnas = horizontalHeader();
    const int visual = columnas->visualIndex(desde.column());
    const std::vector<int> cambiables = columnasCambiables(desde.row());
    if (siguiente) {
        for (int c : cambiables)
            if (columnas->visualIndex(c) > visual) return modelo_->index(desde.row(), c);
    } else {
        for (auto c = cambiables.rbegin(); c != cambiables.rend(); ++c)
            if (columnas->visualIndex(*c) < visual) return modelo_->index(desde.row(), *c);
    }
    // Past the row's last (first) cell: the first (last) of the next (previous) row that has
    // one, going round.
    const int filas = modelo_->rowCount();
    for (int paso = 1; paso <= filas; ++paso) {
        const int fila = (desde.row() + (siguiente ? paso : filas - paso)) % filas;
        const std::vector<int> otras = columnasCambiables(fila);
        if (!otras.empty()) return modelo_->index(fila, siguiente ? otras.front() : otras.back());
    }
    return desde;
}

bool RejillaTabla::editandoCelda() const {
    return state() == QAbstractItemView::EditingState;
}

void RejillaTabla::editarCelda(bool empezar) {
    if (empezar) {
        if (currentIndex().isValid()) edit(currentIndex());
        return;
    }
    if (QWidget* editor = delegado_->editor; editor && state() == EditingState) {
        // A value the cell's check refuses stays being typed, with the focus.
        if (!edicionAdmitida(editor)) {
            editor->setFocus(Qt::OtherFocusReason);
            return;
        }
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

bool RejillaTabla::edicionAdmitida(QWidget* editor, QVariant* valor) {
    if (!editor) return true;
    if (comprobandoEdicion_) return false;
    const QByteArray propiedad = editor->metaObject()->userProperty().name();
    QVariant escrito = editor->property(propiedad.constData());
    bool cancelar = false;
    if (eventos().validarEdicion) {
        const QModelIndex indice = delegado_->celda;
        const int columna = indice.isValid() ? indice.column() + 1 : columnaActual();
        comprobandoEdicion_ = true;
        sinFallos(this, QStringLiteral("_BeforeColUpdate"),
                  [&] { eventos().validarEdicion(columna, escrito, cancelar); });
        comprobandoEdicion_ = false;
    }
    if (valor) *valor = escrito;
    return !cancelar;
}

bool RejillaTabla::edicionEnCursoAdmitida() {
    QWidget* editor = delegado_->editor;
    if (!editor || state() != EditingState) return true;
    if (edicionAdmitida(editor)) return true;
    editor->setFocus(Qt::OtherFocusReason);
    return false;
}

void RejillaTabla::descartarEdicion() {
    if (QWidget* editor = delegado_->editor; editor && state() == EditingState)
        closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
}

// ---------------------------------------------------------------- user actions

void RejillaTabla::currentChanged(const QModelIndex& actual, const QModelIndex& anterior) {
    VistaTabla::currentChanged(actual, anterior);
    if (sincronizando_ || cambiando_ || cerrando_) return;
    try {
        const int fila = actual.isValid() ? filaDeVista(actual.row()) : 0;
        if (fila != filaActual()) ponFilaActual(fila);
        if (actual.isValid() && actual.column() + 1 != columnaActual())
            ponColumnaActual(actual.column() + 1);
    } catch (const std::exception& e) {
        informarFalloControl(this, QStringLiteral("_RowColChange"), e);
        actualSincronizada();
    }
}

QModelIndex RejillaTabla::moveCursor(CursorAction accion, Qt::KeyboardModifiers teclas) {
    // Tab goes only through the cells the user can change.
    if ((accion == MoveNext || accion == MovePrevious) && permitirEditar() &&
        currentIndex().isValid())
        return siguienteCambiable(currentIndex(), accion == MoveNext);
    return VistaTabla::moveCursor(accion, teclas);
}

void RejillaTabla::focusInEvent(QFocusEvent* evento) {
    VistaTabla::focusInEvent(evento);
    const QModelIndex actual = currentIndex();
    if (!actual.isValid() || cambiando_) return;
    QModelIndex destino =
        modelo_->index(actual.row(), std::max(0, columnaMostrada(actual.column())));
    // Come in by Tab, a grid edited in place stands on a cell of the row the user can change:
    // the first of them, or the last by Shift+Tab.
    const bool tab = evento->reason() == Qt::TabFocusReason;
    if ((tab || evento->reason() == Qt::BacktabFocusReason) && !cambiable(destino)) {
        const std::vector<int> cambiables = columnasCambiables(actual.row());
        if (!cambiables.empty())
            destino = modelo_->index(actual.row(), tab ? cambiables.front() : cambiables.back());
    }
    if (destino != actual) ponerCeldaActual(destino);
}

bool RejillaTabla::tabSale(bool siguiente) {
    const QModelIndex actual = currentIndex();
    if (!actual.isValid()) return true;
    // The view's own step goes round from the last cell to the first: a step back is a way out.
    const QModelIndex destino = moveCursor(siguiente ? MoveNext : MovePrevious, Qt::NoModifier);
    if (!destino.isValid()) return true;
    const QHeaderView* columnas = horizontalHeader();
    const int paso = destino.row() != actual.row() ? destino.row() - actual.row()
                                                   : columnas->visualIndex(destino.column()) -
                                                         columnas->visualIndex(actual.column());
    return siguiente ? paso <= 0 : paso >= 0;
}

bool RejillaTabla::focusNextPrevChild(bool siguiente) {
    // A grid not edited in place is one Tab stop; one edited in place is left past its ends.
    if (permitirEditar() && !tabSale(siguiente)) return VistaTabla::focusNextPrevChild(siguiente);
    return QWidget::focusNextPrevChild(siguiente);
}

void RejillaTabla::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint pista) {
    // Tab typed in the last cell (Shift+Tab in the first) leaves the grid, as it does from the
    // cell itself.
    const bool tab = pista == QAbstractItemDelegate::EditNextItem ||
                     pista == QAbstractItemDelegate::EditPreviousItem;
    const bool siguiente = pista == QAbstractItemDelegate::EditNextItem;
    if (!tab || !tabSale(siguiente)) return VistaTabla::closeEditor(editor, pista);
    VistaTabla::closeEditor(editor, QAbstractItemDelegate::NoHint);
    if (hasFocus()) QWidget::focusNextPrevChild(siguiente);
}

bool RejillaTabla::conFoco() const {
    const QWidget* foco = QApplication::focusWidget();
    return foco && (foco == this || isAncestorOf(foco));
}

void RejillaTabla::initViewItemOption(QStyleOptionViewItem* opcion) const {
    VistaTabla::initViewItemOption(opcion);
    // Painted as the style paints an inactive window's selection.
    if (!conFoco()) opcion->state &= ~QStyle::State_Active;
}

void RejillaTabla::paintEvent(QPaintEvent* evento) {
    medirVisibles();
    VistaTabla::paintEvent(evento);
    // The current cell of the grid with the focus is framed, whatever the style draws; a grid
    // with no current cell (no rows) frames its whole view instead.
    const QModelIndex actual = currentIndex();
    if (!hasFocus() || state() == EditingState) return;
    estilo::enmarcarFoco(this, actual.isValid() ? visualRect(actual) : viewport()->rect(),
                         evento->rect());
}

void RejillaTabla::changeEvent(QEvent* evento) {
    VistaTabla::changeEvent(evento);
    // Widths follow the font the text is shown in.
    if (evento->type() == QEvent::StyleChange) medidas_.clear();
    if (evento->type() == QEvent::FontChange) {
        medidas_.clear();
        for (int c = 1; c <= numColumnas(); ++c) aplicarColumna(c);
    }
}

void RejillaTabla::focusOutEvent(QFocusEvent* evento) {
    VistaTabla::focusOutEvent(evento);
    // Leaving the grid for another control of its window stores the pending row (a cell's own
    // editor, a popup or another window do not count as leaving).
    if (cerrando_ || cambioDeVentana(evento)) return;
    QWidget* nuevo = QApplication::focusWidget();
    if (!nuevo || isAncestorOf(nuevo) || nuevo->window() != window()) return;
    // The same store as ConfirmarFilaPendiente: the grid's own.
    sinFallos(this, QStringLiteral("_Validate"), [this] { actualizar(); });
}

void RejillaTabla::keyPressEvent(QKeyEvent* evento) {
    // A cell's button from the keyboard: F4 (Alt+F4 is the window's) or Alt+Down, which would
    // otherwise move to the next row.
    const Qt::KeyboardModifiers teclas = evento->modifiers() & ~Qt::KeypadModifier;
    const bool f4 = evento->key() == Qt::Key_F4 && teclas == Qt::NoModifier;
    const bool altAbajo = evento->key() == Qt::Key_Down && teclas == Qt::AltModifier;
    if ((f4 || altAbajo) && tieneBoton(columnaActual()) && filaActual() != 0 &&
        state() != EditingState) {
        evento->accept();
        pulsarBoton(columnaActual());
        return;
    }
    int codigo = codigoCaracter(evento);
    if (codigo != 0 && eventos().teclaPulsada) {
        sinFallos(this, QStringLiteral("_KeyPress"), [&] { eventos().teclaPulsada(codigo); });
        if (codigo == 0) {
            evento->accept();
            return;
        }
    }
    // What would be typed into a cell of a row kept from being changed only beeps: it would
    // be dropped.
    if (tecleoRechazado(evento)) {
        evento->accept();
        interaccion().pitido();
        return;
    }
    VistaTabla::keyPressEvent(evento);
}

bool RejillaTabla::tecleoRechazado(const QKeyEvent* evento) const {
    const QString texto = evento->text();
    if (texto.isEmpty() || !texto.front().isPrint() ||
        evento->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QModelIndex actual = currentIndex();
    if (!actual.isValid() || state() == EditingState || !permitirEditar() ||
        !RejillaMatriz::columna(actual.column() + 1).editable)
        return false;
    return !celdaCambiable(actual.row(), actual.column() + 1);
}

void RejillaTabla::mousePressEvent(QMouseEvent* evento) {
    const QModelIndex boton = botonBajoRaton(evento);
    VistaTabla::mousePressEvent(evento);
    botonPulsado_ = boton;
    if (boton.isValid()) viewport()->update(visualRect(boton));
}

void RejillaTabla::mouseReleaseEvent(QMouseEvent* evento) {
    VistaTabla::mouseReleaseEvent(evento);
    const QPersistentModelIndex pulsado = botonPulsado_;
    botonPulsado_ = QPersistentModelIndex();
    if (!pulsado.isValid()) return;
    viewport()->update(visualRect(pulsado));
    // A button acts when the mouse comes up on it, on the row the press made current.
    if (botonBajoRaton(evento) == QModelIndex(pulsado) &&
        filaDeVista(pulsado.row()) == filaActual() && filaActual() != 0)
        pulsarBoton(pulsado.column() + 1);
}

void RejillaTabla::mouseDoubleClickEvent(QMouseEvent* evento) {
    // Two quick clicks on a cell's button are two clicks of the button.
    if (botonBajoRaton(evento).isValid()) return mousePressEvent(evento);
    VistaTabla::mouseDoubleClickEvent(evento);
    if (eventos().dobleClic) sinFallos(this, QStringLiteral("_DblClick"), eventos().dobleClic);
}

}  // namespace pi
