#include "common/ui/frmLookUp.h"

#include "platform/text/Plegado.h"

#include "app/Errores.h"
#include "app/Globales.h"
#include "app/Puntero.h"
#include "app/Shell.h"
#include "platform/widgets/Estilo.h"
#include "common/Comun.h"
#include "platform/widgets/Controles.h"
#include "platform/widgets/VistaTabla.h"

#include <QAbstractTableModel>
#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMetaProperty>
#include <QPaintEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QScrollBar>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <utility>

namespace pi {

using estilo::twips;

namespace {

const char* const kRotulos[] = {"Todos", "123", "abc", "def", "ghi", "jkl",
                                "mnñ",   "opq", "rst", "uvw", "xyz"};
const char* const kMantener = "Mantener cargada la lista después de seleccionar una fila";

QString textoCelda(const QVariant& v) {
    return v.isNull() ? QString() : v.toString();
}

// A control's default property (an edit field's text); a label has only its text. False when
// the control takes neither.
bool escribirEnControl(QWidget* control, const QString& texto) {
    const QMetaProperty p = control->metaObject()->userProperty();
    if (p.isValid() && p.isWritable()) return p.write(control, texto);
    return control->setProperty("text", texto) && control->property("text") == texto;
}

// What the control shows, read as escribirEnControl writes it.
QString leerDeControl(const QWidget* control) {
    const QMetaProperty p = control->metaObject()->userProperty();
    return (p.isValid() ? p.read(control) : control->property("text")).toString();
}

bool haySeleccion(const QTableView* rejilla) {
    return rejilla->selectionModel() && rejilla->selectionModel()->hasSelection();
}

// The single instance of each picker. Left to the end of the process, a hidden picker is not
// deleted: the window system is gone by then.
void borrarVentana(frmBusqueda* ventana) {
    if (QCoreApplication::instance()) delete ventana;
}

template <class T>
std::shared_ptr<T>& registro() {
    static std::shared_ptr<T> instancia;
    return instancia;
}

template <class T>
std::shared_ptr<T> crear(T* (*nueva)()) {
    auto& r = registro<T>();
    if (!r) r = std::shared_ptr<T>(nueva(), borrarVentana);
    return r;
}

}  // namespace

// The rows a grid shows: the list matrix for the list grid, the texts of a search for the
// search grid. A cell the row lacks shows empty.
class frmBusqueda::Modelo : public QAbstractTableModel {
  public:
    using QAbstractTableModel::QAbstractTableModel;

    void poner(QStringList campos, std::vector<bool> derecha, std::vector<QVariantList> filas) {
        beginResetModel();
        campos_ = std::move(campos);
        derecha_ = std::move(derecha);
        filas_ = std::move(filas);
        endResetModel();
    }
    void vaciar() { poner({}, {}, {}); }
    void ponTitulo(int columna, const QString& titulo) {
        if (columna >= campos_.size()) return;
        campos_[columna] = titulo;
        emit headerDataChanged(Qt::Horizontal, columna, columna);
    }
    QString celda(int r, int c) const { return textoCelda(filas_[size_t(r)].value(c)); }
    QStringList fila(int r) const {
        QStringList textos;
        for (int c = 0; c < campos_.size(); ++c) textos << celda(r, c);
        return textos;
    }

    int rowCount(const QModelIndex& padre = {}) const override {
        return padre.isValid() ? 0 : int(filas_.size());
    }
    int columnCount(const QModelIndex& padre = {}) const override {
        return padre.isValid() ? 0 : int(campos_.size());
    }
    QVariant data(const QModelIndex& i, int rol) const override {
        if (!i.isValid()) return {};
        if (rol == Qt::DisplayRole) return textoCelda(filas_[size_t(i.row())].value(i.column()));
        if (rol == Qt::TextAlignmentRole) {
            const bool derecha =
                size_t(i.column()) < derecha_.size() && derecha_[size_t(i.column())];
            return int((derecha ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        }
        return {};
    }
    QVariant headerData(int seccion, Qt::Orientation o, int rol) const override {
        if (o == Qt::Horizontal && rol == Qt::DisplayRole && seccion < campos_.size())
            return campos_[seccion];
        return {};
    }

  private:
    QStringList campos_;
    std::vector<bool> derecha_;
    std::vector<QVariantList> filas_;
};

namespace {

// A list with the focus shows it on its current row; one without (no rows) frames its view,
// as the grids do.
class ListaBusqueda : public VistaTabla {
  public:
    using VistaTabla::VistaTabla;

  protected:
    void paintEvent(QPaintEvent* evento) override {
        VistaTabla::paintEvent(evento);
        if (hasFocus() && !currentIndex().isValid())
            estilo::enmarcarFoco(this, viewport()->rect(), evento->rect());
    }
    void focusInEvent(QFocusEvent* evento) override {
        VistaTabla::focusInEvent(evento);
        viewport()->update();
    }
    void focusOutEvent(QFocusEvent* evento) override {
        VistaTabla::focusOutEvent(evento);
        viewport()->update();
    }
};

QTableView* rejilla(QWidget* padre, const char* nombre) {
    auto* r = new ListaBusqueda(padre);
    r->setObjectName(QString::fromLatin1(nombre));
    r->setSelectionBehavior(QAbstractItemView::SelectRows);
    r->setSelectionMode(QAbstractItemView::SingleSelection);
    r->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // One Tab stop: Tab and Shift+Tab go on to the letters, the tabs and the search controls.
    r->setTabKeyNavigation(false);
    r->verticalHeader()->hide();
    return r;
}

// The width each column needs to show its heading and every value of the list whole. Every
// value is first counted by the advances of its characters (each character laid out once; a
// value the count does not serve is laid out); only the widest by that count are laid out as the
// cell draws them, so a long list costs little more than reading it.
std::vector<int> anchosNecesarios(const QTableView* rejilla) {
    constexpr size_t kMedidos = 64;
    const QAbstractItemModel* modelo = rejilla->model();
    const estilo::AvancesLetras letras(rejilla->font());
    const auto cuenta = [&](const QString& texto) {
        const qreal ancho = letras.suma(texto);
        return ancho >= 0 ? ancho : letras.medida().horizontalAdvance(texto);
    };
    std::vector<int> anchos(size_t(modelo->columnCount()), 0);
    std::vector<std::pair<qreal, int>> cuentas;
    for (int c = 0; c < modelo->columnCount(); ++c) {
        cuentas.clear();
        for (int f = 0; f < modelo->rowCount(); ++f)
            cuentas.emplace_back(cuenta(modelo->index(f, c).data().toString()), f);
        const size_t medidos = std::min(kMedidos, cuentas.size());
        std::partial_sort(cuentas.begin(), cuentas.begin() + std::ptrdiff_t(medidos), cuentas.end(),
                          std::greater<>());
        int ancho = estilo::anchoTitulo(rejilla, c);
        // The count of the widest stands for every value left unlaid.
        if (!cuentas.empty() && cuentas.front().first > 0)
            ancho = std::max(ancho,
                             int(std::ceil(cuentas.front().first)) + estilo::margenCelda(rejilla));
        for (size_t i = 0; i < medidos; ++i)
            ancho = std::max(
                ancho,
                estilo::anchoCelda(rejilla, modelo->index(cuentas[i].second, c).data().toString(),
                                   std::numeric_limits<int>::max()));
        anchos[size_t(c)] = ancho;
    }
    return anchos;
}

QCheckBox* casillaMantener(QWidget* padre, int indice) {
    auto* c = new QCheckBox(QString::fromUtf8(kMantener), padre);
    c->setObjectName(QStringLiteral("chkMantener"));
    c->setProperty("Index", indice);
    return c;
}

}  // namespace

// ---------------------------------------------------------------- frmBusqueda

frmBusqueda::frmBusqueda(Variante variante, const char* nombre)
    : QDialog(nullptr,
              Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      variante_(variante) {
    setObjectName(QString::fromLatin1(nombre));
    setModal(true);
    setWindowTitle(QStringLiteral("Búsqueda alfabética"));
    const bool ancha = variante == Variante::RejillaAncha;
    setFont(ancha ? estilo::fuente(QStringLiteral("MS Sans Serif"), 8.25)
                  : estilo::fuente(QStringLiteral("Tahoma"), 8.25));
    if (variante != Variante::LookUp) estilo::pintarFondo(this);
    resize(twips(ancha ? 11460 : 6345), twips(ancha ? 4035 : 4755));

    vseTab = new QTabWidget(this);
    vseTab->setObjectName(QStringLiteral("vseTab"));
    auto* vse1 = new QWidget;
    vse1->setObjectName(QStringLiteral("vse1"));
    auto* vse2 = new QWidget;
    vse2->setObjectName(QStringLiteral("vse2"));
    vseTab->addTab(vse1, QStringLiteral("&Alfabético"));
    vseTab->addTab(vse2, QStringLiteral("Avan&zado"));
    auto* marco = new QVBoxLayout(this);
    marco->setContentsMargins(4, 4, 4, 4);
    marco->addWidget(vseTab);

    // First tab: the list grid and a column of letter buttons.
    grdLook = rejilla(vse1, "grdLook");
    grdLook->setAccessibleName(QStringLiteral("Lista alfabética"));
    modeloLook = new Modelo(this);
    grdLook->setModel(modeloLook);
    auto* botones = new QVBoxLayout;
    botones->setSpacing(0);
    for (int i = 0; i < int(cmdBuscar.size()); ++i) {
        auto* b = new QPushButton(QString::fromUtf8(kRotulos[i]), vse1);
        b->setObjectName(QStringLiteral("cmdBuscar"));
        b->setProperty("Index", i);
        b->setFixedSize(twips(ancha ? 2775 : 1500), twips(300));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, i] { cmdBuscar_Click(i); });
        botones->addWidget(b);
        cmdBuscar[size_t(i)] = b;
    }
    cmdBuscar[0]->setEnabled(false);
    botones->addStretch();
    chkMantener[0] = casillaMantener(vse1, 0);
    chkMantener[0]->hide();
    auto* fila1 = new QHBoxLayout(vse1);
    fila1->addWidget(grdLook, 1);
    fila1->addLayout(botones);

    // Second tab: the search text, its button, the keep-loaded box and the search grid.
    auto* lblBuscar =
        new QLabel(QStringLiteral("Buscar filas que contengan la(s) palabra(s):"), vse2);
    lblBuscar->setObjectName(QStringLiteral("lblBuscar"));
    txtBuscar = new QLineEdit(vse2);
    txtBuscar->setObjectName(QStringLiteral("txtBuscar"));
    cmdBuscarAhora = new QPushButton(QStringLiteral("&Buscar ahora"), vse2);
    cmdBuscarAhora->setObjectName(QStringLiteral("cmdBuscarAhora"));
    cmdBuscarAhora->setAutoDefault(false);
    cmdBuscarAhora->setEnabled(false);
    chkMantener[1] = casillaMantener(vse2, 1);
    grdBuscar = rejilla(vse2, "grdBuscar");
    grdBuscar->setAccessibleName(QStringLiteral("Filas encontradas"));
    modeloBuscar = new Modelo(this);
    grdBuscar->setModel(modeloBuscar);
    auto* fila2 = new QVBoxLayout(vse2);
    fila2->addWidget(lblBuscar);
    auto* busqueda = new QHBoxLayout;
    busqueda->addWidget(txtBuscar, 1);
    busqueda->addWidget(cmdBuscarAhora);
    fila2->addLayout(busqueda);
    fila2->addWidget(chkMantener[1]);
    fila2->addWidget(grdBuscar, 1);

    connect(txtBuscar, &QLineEdit::textChanged, this,
            [this](const QString& t) { cmdBuscarAhora->setEnabled(!t.isEmpty()); });
    connect(cmdBuscarAhora, &QPushButton::clicked, this, [this] { cmdBuscarAhora_Click(); });
    for (int i = 0; i < 2; ++i)
        connect(chkMantener[size_t(i)], &QCheckBox::clicked, this,
                [this, i] { chkMantener_Click(i); });
    connect(grdLook, &QTableView::doubleClicked, this, [this] { SeleccionarFila(grdLook); });
    connect(grdBuscar, &QTableView::doubleClicked, this, [this] { SeleccionarFila(grdBuscar); });

    // The window sees Enter and Esc before its controls.
    installEventFilter(this);
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

frmBusqueda::~frmBusqueda() = default;

void frmBusqueda::Mostrar() {
    const auto yo = shared_from_this();  // alive until the show is over, even once unloaded
    // A list kept loaded over a database that was closed and opened again (a compaction)
    // is read again, so it never reads through a closed connection.
    if (!cargado_ || sTabla != tablaCargada_ || sWhere != whereCargado_ ||
        (lista_.abierta() && lista_.conexion() != gBaseDatos.get()))
        Form_Load();
    // Kept loaded, it still opens on this caller's code, not on the row chosen before.
    SituarEnLista();
    descargar_ = false;
    enterPulsado_ = false;
    exec();
    if (descargar_) Descargado();
}

void frmBusqueda::Form_Load() {
    if (variante_ != Variante::LookUp) AsignarContextoAyuda(*this);
    PunteroEspera();
    estilo::centrarEnPantalla(this);
    if (cargado_) modeloBuscar->vaciar();  // rows of another list
    cargado_ = true;
    tablaCargada_ = sTabla;
    whereCargado_ = sWhere;
    setWindowTitle(variante_ == Variante::LookUp ? sTabla : sTabla.mid(4));
    QStringList valores = ValoresWhere(sWhere);
    if (valores.isEmpty() && variante_ != Variante::LookUp) valores << QString();
    lista_.cerrar();
    modeloLook->vaciar();
    anchos_.clear();
    necesarios_.clear();
    ajustarAlMostrar_ = true;
    cmdBuscar[0]->setEnabled(false);
    // A list that cannot be opened leaves the picker with an empty grid to close.
    try {
        if (gBaseDatos) {
            lista_.abrir(*gBaseDatos, sTabla, valores);
            RellenarRejilla(grdLook);
        }
    } catch (const std::exception&) {
    }
    PunteroNormal();
}

void frmBusqueda::RellenarRejilla(QTableView* rejilla) {
    FilasBusqueda f = lista_.leer();  // a failure leaves the grid as it was
    const int campos = int(f.campos.size());
    std::vector<bool> derecha(size_t(campos), false);
    if (variante_ != Variante::LookUp) derecha = f.numericos;
    if (f.filas.empty()) f.filas.push_back({kNoHayFilas});
    rejilla->setUpdatesEnabled(false);
    if (rejilla == grdLook) {
        modeloLook->poner(f.campos, std::move(derecha), std::move(f.filas));
    } else {
        // The search grid holds texts, one line per row.
        for (QVariantList& fila : f.filas)
            for (QVariant& v : fila) v = textoCelda(v);
        modeloBuscar->poner(f.campos, std::move(derecha), std::move(f.filas));
    }
    for (int c = 0; c < campos; ++c) rejilla->setColumnHidden(c, false);
    auto ancho = [&](int c, int t) {
        if (c < campos) rejilla->setColumnWidth(c, pixelesDeTwips(rejilla, t));
    };
    if (variante_ != Variante::RejillaAncha) {
        if (campos == 3) {
            ancho(0, 2600);
            ancho(1, 800);
            ancho(2, 850);
        } else if (campos == 1 && variante_ == Variante::LookUp) {
            ancho(0, 4500);
        } else {
            ancho(0, 3000);
            ancho(1, 1200);
        }
    }
    if (rejilla == grdLook) DisposicionLista();
    // The widths the list took when it was read hold for every filter and search of it: their
    // rows are among those it measured, so the window keeps its room.
    if (int(anchos_.size()) != campos) {
        const std::vector<int> necesarios = anchosNecesarios(rejilla);
        anchos_.assign(size_t(campos), 0);
        for (int c = 0; c < campos; ++c)
            anchos_[size_t(c)] = std::max(rejilla->isColumnHidden(c) ? 0 : rejilla->columnWidth(c),
                                          necesarios[size_t(c)]);
        necesarios_ = necesarios;
    }
    for (int c = 0; c < campos; ++c) rejilla->setColumnWidth(c, anchos_[size_t(c)]);
    rejilla->setUpdatesEnabled(true);
}

void frmBusqueda::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    // Laid out now, and not yet on the screen.
    if (std::exchange(ajustarAlMostrar_, false)) AjustarAnchoALista();
}

void frmBusqueda::AjustarAnchoALista() {
    const QHeaderView* cabecera = grdLook->horizontalHeader();
    const int columnas = std::min(modeloLook->columnCount(), int(anchos_.size()));
    int total = 0;
    for (int c = 0; c < columnas; ++c)
        if (!grdLook->isColumnHidden(c)) total += anchos_[size_t(c)];
    // The list's room once no horizontal bar takes a line of it.
    int hueco = grdLook->width() - 2 * grdLook->frameWidth();
    const int alto = grdLook->height() - 2 * grdLook->frameWidth() -
                     (cabecera->isHidden() ? 0 : cabecera->sizeHint().height());
    if (grdLook->verticalHeader()->length() > alto)
        hueco -= grdLook->verticalScrollBar()->sizeHint().width();
    int falta = total - hueco;
    // The description gives up the room it does not need before the window grows.
    if (falta > 0 && columnas > 0 && !grdLook->isColumnHidden(0) &&
        cabecera->sectionResizeMode(0) != QHeaderView::Stretch) {
        const int cede = std::min(falta, anchos_[0] - necesarios_[0]);
        if (cede > 0) {
            anchos_[0] -= cede;
            falta -= cede;
            grdLook->setColumnWidth(0, anchos_[0]);
        }
    }
    if (falta <= 0) return;
    resize(width() + falta, height());
    // As wide as the screen allows, centred again.
    estilo::ajustarAPantalla(this);
}

// The row of a grid that holds `codigo` in its code column; -1 when none does.
int frmBusqueda::FilaDelCodigo(const Modelo& modelo, const QString& codigo) {
    bool esNumero = false;
    const qlonglong numero = codigo.toLongLong(&esNumero);
    for (int r = 0; r < modelo.rowCount() && !codigo.isEmpty(); ++r) {
        // Codes shown zero-filled ("08") match the list's numbers (8).
        const QString celda = modelo.celda(r, 1).trimmed();
        bool celdaNumero = false;
        const qlonglong valor = celda.toLongLong(&celdaNumero);
        // A code typed in another case is its table's, as the field's check finds it.
        if (text::mismoTextoEs(celda, codigo) || (esNumero && celdaNumero && valor == numero))
            return r;
    }
    return -1;
}

void frmBusqueda::SituarEnLista() {
    vseTab->setCurrentIndex(0);
    grdLook->setFocus(Qt::OtherFocusReason);
    const QString codigo = codigoActual().trimmed();
    // A letter filter that hides the caller's code gives way to the whole list.
    if (!codigo.isEmpty() && cmdBuscar[0]->isEnabled() && FilaDelCodigo(*modeloLook, codigo) < 0)
        cmdBuscar_Click(0);
    SituarEnCodigo();
    // The search grid stands on the caller's code too, or on no row.
    const int buscada = FilaDelCodigo(*modeloBuscar, codigo);
    grdBuscar->clearSelection();
    grdBuscar->setCurrentIndex(buscada < 0 ? QModelIndex() : modeloBuscar->index(buscada, 0));
}

void frmBusqueda::SituarEnCodigo() {
    const int filas = modeloLook->rowCount();
    // No row to offer: Enter must not choose the "no rows" line by itself.
    if (filas == 0 || (filas == 1 && modeloLook->celda(0, 0) == kNoHayFilas)) {
        grdLook->clearSelection();
        grdLook->setCurrentIndex(QModelIndex());
        return;
    }
    const int fila = FilaDelCodigo(*modeloLook, codigoActual().trimmed());
    const QModelIndex indice = modeloLook->index(std::max(fila, 0), 0);
    grdLook->setCurrentIndex(indice);
    grdLook->scrollTo(indice);
}

void frmBusqueda::AnchoColumnaLista(int columna, int anchoTwips) {
    if (columna < modeloLook->columnCount())
        grdLook->setColumnWidth(columna, pixelesDeTwips(grdLook, anchoTwips));
}

void frmBusqueda::EstirarColumnaLista(int columna) {
    if (columna < modeloLook->columnCount())
        grdLook->horizontalHeader()->setSectionResizeMode(columna, QHeaderView::Stretch);
}

void frmBusqueda::OcultarColumnaLista(int columna) {
    if (columna < modeloLook->columnCount()) grdLook->setColumnHidden(columna, true);
}

void frmBusqueda::TituloColumnaLista(int columna, const QString& titulo) {
    modeloLook->ponTitulo(columna, titulo);
}

template <class F>
void frmBusqueda::paso(const char* procedimiento, F&& accion) {
    try {
        accion();
    } catch (const std::exception& e) {
        if (variante_ != Variante::LookUp)
            MostrarError(e, objectName(), QString::fromLatin1(procedimiento));
    }
}

void frmBusqueda::cmdBuscar_Click(int indice) {
    if (!lista_.abierta()) return;
    paso("cmdBuscar", [&] {
        if (indice == 0) {
            lista_.quitarFiltro();
            cmdBuscar[0]->setEnabled(false);
        } else {
            lista_.filtrarPorIniciales(InicialesBoton(cmdBuscar[size_t(indice)]->text()));
            cmdBuscar[0]->setEnabled(true);
        }
        RellenarRejilla(grdLook);
        SituarEnCodigo();
    });
}

void frmBusqueda::cmdBuscarAhora_Click() {
    if (!lista_.abierta()) return;
    PunteroEspera();
    paso("cmdBuscarAhora", [&] {
        lista_.filtrarPorTexto(txtBuscar->text());
        RellenarRejilla(grdBuscar);
    });
    PunteroNormal();
}

void frmBusqueda::SeleccionarFila(QTableView* rejilla) {
    int r = rejilla->currentIndex().row();
    if (r < 0 && haySeleccion(rejilla)) {
        const QModelIndexList filas = rejilla->selectionModel()->selectedRows();
        if (!filas.isEmpty()) r = filas.first().row();
    }
    const auto* modelo = static_cast<const Modelo*>(rejilla->model());
    // Without a current row there is nothing to read, and nothing is written.
    EscribirFila(r >= 0 ? modelo->fila(r) : QStringList());
    Salir();
}

void frmBusqueda::chkMantener_Click(int indice) {
    chkMantener[size_t(1 - indice)]->setChecked(chkMantener[size_t(indice)]->isChecked());
}

void frmBusqueda::Salir() {
    if (chkMantener[0]->isChecked() || chkMantener[1]->isChecked()) {
        QDialog::done(QDialog::Accepted);  // only hidden: everything stays as it is
        return;
    }
    descargar_ = true;
    QDialog::done(QDialog::Accepted);
}

void frmBusqueda::reject() {
    // The close box (and anything else that rejects) always unloads.
    descargar_ = true;
    QDialog::reject();
}

void frmBusqueda::closeEvent(QCloseEvent* evento) {
    descargar_ = true;
    QDialog::closeEvent(evento);
}

bool frmBusqueda::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() != QEvent::KeyPress && evento->type() != QEvent::KeyRelease)
        return QDialog::eventFilter(objeto, evento);
    auto* tecla = static_cast<QKeyEvent*>(evento);
    const bool enter = tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter;
    const bool esc = tecla->key() == Qt::Key_Escape;
    if (!enter && !esc) return QDialog::eventFilter(objeto, evento);
    if (evento->type() == QEvent::KeyPress) {
        if (enter && !esRepeticion(tecla)) enterPulsado_ = true;
        // Enter in the search box searches, whatever the text, and the box keeps it.
        if (enter && !esRepeticion(tecla) && objeto == txtBuscar) cmdBuscarAhora_Click();
        return true;  // the window acts on the release
    }
    if (esRepeticion(tecla)) return true;
    // The release of an Enter pressed before the picker opened chooses nothing.
    if (enter && !std::exchange(enterPulsado_, false)) return true;
    if (esc) {
        repeticionesDeNadie(tecla);
        Salir();
        return true;
    }
    // Only Enter on a row of a list chooses; elsewhere (the search box, the keep-loaded box)
    // it never closes the picker.
    auto* lista = qobject_cast<QTableView*>(objeto);
    if ((lista == grdLook || lista == grdBuscar) && lista->currentIndex().isValid()) {
        repeticionesDeNadie(tecla);
        SeleccionarFila(lista);
    }
    return true;
}

// ---------------------------------------------------------------- frmLookUp

bool BuscadorCargado() {
    return registro<frmLookUp>() || registro<frmLookupRejilla>() ||
           registro<frmLookupRejillaWidth>();
}

frmLookUp::frmLookUp() : frmBusqueda(Variante::LookUp, "frmLookUp") {}

std::shared_ptr<frmLookUp> frmLookUp::instancia() {
    return crear<frmLookUp>([]() -> frmLookUp* { return new frmLookUp; });
}

void frmLookUp::Descargar() {
    registro<frmLookUp>().reset();
}

void frmLookUp::Descargado() {
    Descargar();
}

QString frmLookUp::codigoActual() const {
    return oControl1 ? leerDeControl(oControl1) : QString();
}

void frmLookUp::EscribirFila(const QStringList& valores) {
    // Each write on its own: a missing column or a control that refuses is skipped.
    const std::array<std::pair<QWidget*, int>, 7> destinos = {{{oControl1, 1},
                                                               {oControl2, 0},
                                                               {oControl3, 2},
                                                               {oControl4, 3},
                                                               {oControl5, 4},
                                                               {oControl6, 5},
                                                               {oControl7, 6}}};
    for (const auto& [control, columna] : destinos)
        if (control && columna < valores.size()) escribirEnControl(control, valores[columna]);
}

// ---------------------------------------------------------------- frmLookupRejilla

frmLookupRejilla::frmLookupRejilla() : frmLookupRejilla(Variante::Rejilla, "frmLookupRejilla") {}

frmLookupRejilla::frmLookupRejilla(Variante variante, const char* nombre)
    : frmBusqueda(variante, nombre) {}

std::shared_ptr<frmLookupRejilla> frmLookupRejilla::instancia() {
    return crear<frmLookupRejilla>([]() -> frmLookupRejilla* { return new frmLookupRejilla; });
}

void frmLookupRejilla::Descargar() {
    registro<frmLookupRejilla>().reset();
}

void frmLookupRejilla::Descargado() {
    Descargar();
}

void frmLookupRejilla::EscribirFila(const QStringList& valores) {
    // Texto1 the code, Texto2 the description, Texto3 to Texto7 columns 2 to 6.
    if (valores.size() > 1) textos_[0] = valores[1];
    if (valores.size() > 0) textos_[1] = valores[0];
    for (int c = 2; c < int(textos_.size()) && c < valores.size(); ++c)
        textos_[size_t(c)] = valores[c];
}

void frmLookupRejilla::DisposicionLista() {
    if (propietario_ == 0) return;
    AnchoColumnaLista(0, 3400);
    AnchoColumnaLista(1, 700);
}

// ---------------------------------------------------------------- frmLookupRejillaWidth

frmLookupRejillaWidth::frmLookupRejillaWidth()
    : frmLookupRejilla(Variante::RejillaAncha, "frmLookupRejillaWidth") {}

std::shared_ptr<frmLookupRejillaWidth> frmLookupRejillaWidth::instancia() {
    return crear<frmLookupRejillaWidth>(
        []() -> frmLookupRejillaWidth* { return new frmLookupRejillaWidth; });
}

void frmLookupRejillaWidth::Descargar() {
    registro<frmLookupRejillaWidth>().reset();
}

void frmLookupRejillaWidth::Descargado() {
    Descargar();
}

void frmLookupRejillaWidth::DisposicionLista() {
    if (tipoActividad_ == QLatin1String("O")) {
        TituloColumnaLista(2, QStringLiteral("Centro"));
    } else if (tipoActividad_ == QLatin1String("M")) {
        OcultarColumnaLista(1);
        TituloColumnaLista(2, QStringLiteral("Observaciones"));
    } else {
        return;
    }
    // Every column in sight with its heading: the code and the centre or the observations as
    // wide as they need, the description in the room they leave.
    EstirarColumnaLista(0);
}

void BuscarCodigo(QWidget* codigo, QWidget* nombre, const QString& tabla, const QString& where,
                  QWidget* tercero) {
    auto picker = frmLookUp::instancia();
    picker->oControl1 = codigo;
    picker->oControl2 = nombre;
    picker->oControl3 = tercero;
    picker->oControl4 = nullptr;
    picker->sTabla = tabla;
    picker->sWhere = where;
    picker->Mostrar();
}

}  // namespace pi
