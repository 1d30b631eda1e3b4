#include "reports/ui/frmVistaPrevia.h"

#include "app/Mensajes.h"
#include "platform/report/Informe.h"
#include "platform/widgets/BarraHerramientas.h"

#include <QAction>
#include <QComboBox>
#include <QGraphicsView>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace pi {

namespace {

// The printer (also the preview's) set for the report: A4 in its orientation, the whole
// sheet, the report placing itself with its page values.
void prepararImpresora(QPrinter& impresora, const report::Informe* informe) {
    impresora.setFullPage(true);
    if (informe) impresora.setPageLayout(report::disposicionPagina(*informe));
}

}  // namespace

bool DialogoImpresionQt(QPrinter& impresora, QWidget* padre) {
    QPrintDialog dialogo(&impresora, padre);
    return dialogo.exec() == QDialog::Accepted;
}

frmVistaPrevia::frmVistaPrevia(DialogoImpresion dialogo, QWidget* padre)
    : QDialog(padre),
      dialogo_(std::move(dialogo)),
      impresora_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    setObjectName(QStringLiteral("frmVistaPrevia"));
    setWindowTitle(QStringLiteral("Vista Previa"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    setPalette(QPalette(QColor(0xEF, 0xEB, 0xDC)));
    setAutoFillBackground(true);
    resize(8880 / 15, 6675 / 15);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    barra_ = new BarraHerramientas(this, QStringLiteral("tlbVistaPrevia"));
    arvInforme = new QPrintPreviewWidget(impresora_.get(), this);
    arvInforme->setObjectName(QStringLiteral("arvInforme"));
    layout->addWidget(barra_);
    layout->addWidget(arvInforme, 1);
    connect(arvInforme, &QPrintPreviewWidget::paintRequested, this, &frmVistaPrevia::pintar);
    connect(arvInforme, &QPrintPreviewWidget::previewChanged, this,
            &frmVistaPrevia::arvInforme_LoadCompleted);
    setWindowState(Qt::WindowMaximized);
    Form_Load();
    porTeclado();
}

frmVistaPrevia::~frmVistaPrevia() = default;

// The viewer's standard toolbar, with the Spanish changes.
void frmVistaPrevia::Form_Load() {
    // Each tool leaves the zoom and page boxes showing what the viewer then shows.
    const auto tool = [&](const QString& texto, auto accion) {
        QAction* a = barra_->addAction(texto);
        connect(a, &QAction::triggered, this, [this, accion] {
            accion();
            arvInforme_Cambio();
        });
        return a;
    };
    tool(QStringLiteral("Ajustar al ancho"), [this] { arvInforme->fitToWidth(); });
    tool(QStringLiteral("Página entera"), [this] { arvInforme->fitInView(); });
    tool(QStringLiteral("Print"), [] {});
    barra_->addSeparator();
    tool(QStringLiteral("-"), [this] { arvInforme->zoomOut(); });
    tool(QStringLiteral("+"), [this] { arvInforme->zoomIn(); });
    zoom_ = new QComboBox(barra_);
    zoom_->setObjectName(QStringLiteral("cboZoom"));
    zoom_->setEditable(true);
    zoom_->setInsertPolicy(QComboBox::NoInsert);
    for (int n : {25, 50, 75, 100, 125, 150, 200, 400}) zoom_->addItem(QStringLiteral("%1%").arg(n));
    // A percentage chosen or typed (with or without "%"); anything else is put back.
    const auto aplicarZoom = [this] {
        QString t = zoom_->currentText();
        t.remove(QLatin1Char('%'));
        bool ok = false;
        const double n = t.trimmed().toDouble(&ok);
        if (ok && n >= 10 && n <= 1000) arvInforme->setZoomFactor(n / 100.0);
        arvInforme_Cambio();
    };
    connect(zoom_, &QComboBox::textActivated, this, aplicarZoom);
    connect(zoom_->lineEdit(), &QLineEdit::returnPressed, this, aplicarZoom);
    barra_->addWidget(zoom_);
    barra_->addSeparator();
    tool(QStringLiteral("<"),
         [this] { arvInforme->setCurrentPage(arvInforme->currentPage() - 1); });
    tool(QStringLiteral(">"),
         [this] { arvInforme->setCurrentPage(arvInforme->currentPage() + 1); });
    pagina_ = new QSpinBox(barra_);
    pagina_->setObjectName(QStringLiteral("txtPagina"));
    pagina_->setMinimum(1);
    connect(pagina_, &QSpinBox::valueChanged, this, [this](int n) {
        arvInforme->setCurrentPage(n);
        arvInforme_Cambio();
    });
    // Paging by scrolling, a new report and fitting on resize come from the viewer.
    connect(arvInforme, &QPrintPreviewWidget::previewChanged, this,
            &frmVistaPrevia::arvInforme_Cambio);
    barra_->addWidget(pagina_);
    barra_->addSeparator();
    tool(QStringLiteral("Varias páginas"),
         [this] { arvInforme->setViewMode(QPrintPreviewWidget::AllPagesView); });
    tool(QStringLiteral("Una página"),
         [this] { arvInforme->setViewMode(QPrintPreviewWidget::SinglePageView); });
    herramienta(2)->setText(QStringLiteral("&Imprimir"));
    herramienta(12)->setEnabled(false);
    herramienta(13)->setEnabled(false);
    barra_->addAction(QStringLiteral("Ca&ncelar"));
    herramienta(14)->setEnabled(false);
    barra_->addAction(QStringLiteral("&Salir"));
    for (QAction* a : barra_->actions())
        connect(a, &QAction::triggered, this, [this, a] { arvInforme_ToolClick(a); });
    // What a screen reader says for the tools that show a sign and the boxes with no label.
    const std::pair<const char*, const char*> kNombres[] = {
        {"-", "Alejar"}, {"+", "Acercar"}, {"<", "Página anterior"}, {">", "Página siguiente"}};
    for (QAction* a : barra_->actions())
        for (const auto& [signo, nombre] : kNombres)
            if (a->text() == QLatin1String(signo))
                if (QWidget* w = barra_->widgetForAction(a))
                    w->setAccessibleName(QString::fromUtf8(nombre));
    zoom_->setAccessibleName(QStringLiteral("Zoom"));
    pagina_->setAccessibleName(QStringLiteral("Página"));
}

// Each tool is a Tab stop in its order, then the pages; Alt with a tool's letter anywhere in
// the window presses it.
void frmVistaPrevia::porTeclado() {
    barra_->ponTeclasAcceso(this);
    QWidget* anterior = nullptr;
    const auto encadenar = [&anterior](QWidget* w) {
        if (anterior) setTabOrder(anterior, w);
        anterior = w;
    };
    for (QAction* a : barra_->actions()) {
        QWidget* w = barra_->widgetForAction(a);
        if (!w) continue;
        // A click on a tool leaves the focus where it was.
        if (qobject_cast<QToolButton*>(w)) w->setFocusPolicy(Qt::TabFocus);
        encadenar(w);
    }
    // The pages draw no focus of their own: a frame in the highlight colour shows it.
    paginas_ = arvInforme->findChild<QGraphicsView*>();
    if (!paginas_) return;
    paginas_->setAccessibleName(QStringLiteral("Páginas"));
    encadenar(paginas_);
    paginas_->setFrameStyle(QFrame::Box | QFrame::Plain);
    paginas_->setLineWidth(2);
    paginas_->installEventFilter(this);
    marcarFocoPaginas();
}

void frmVistaPrevia::marcarFocoPaginas() {
    QPalette colores = paginas_->palette();
    const QColor marco =
        palette().color(paginas_->hasFocus() ? QPalette::Highlight : QPalette::Mid);
    colores.setColor(paginas_->foregroundRole(), marco);
    paginas_->setPalette(colores);
}

bool frmVistaPrevia::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == paginas_ &&
        (evento->type() == QEvent::FocusIn || evento->type() == QEvent::FocusOut))
        marcarFocoPaginas();
    return QDialog::eventFilter(objeto, evento);
}

void frmVistaPrevia::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    // Only now: the toolbar keeps its tools hidden until it is laid out.
    if (evento->spontaneous()) return;
    if (QWidget* imprimir = barra_->widgetForAction(herramienta(2))) imprimir->setFocus();
}

// The page box and the zoom box follow the page and the zoom the viewer shows.
void frmVistaPrevia::arvInforme_Cambio() {
    const QSignalBlocker sinPaginar(pagina_);
    pagina_->setMaximum(qMax(1, arvInforme->pageCount()));
    pagina_->setValue(arvInforme->currentPage());
    zoom_->setEditText(QStringLiteral("%1%").arg(qRound(arvInforme->zoomFactor() * 100)));
}

QToolBar* frmVistaPrevia::barra() const {
    return barra_;
}

QAction* frmVistaPrevia::herramienta(int posicion) const {
    const QList<QAction*> a = barra_->actions();
    return posicion >= 0 && posicion < a.size() ? a[posicion] : nullptr;
}

void frmVistaPrevia::oInforme(report::Informe* oRpt) {
    informe_ = oRpt;
}

void frmVistaPrevia::Orientacion(int iOrientacion) {
    orientacion_ = iOrientacion;
    if (informe_) informe_->orientacion = iOrientacion;
}

void frmVistaPrevia::RunReport() {
    if (!informe_) return;
    informe_->ejecutar();
    prepararImpresora(*impresora_, informe_);
    arvInforme->updatePreview();
}

void frmVistaPrevia::pintar(QPrinter* impresora) {
    if (informe_) report::pintarPaginas(*informe_, *impresora);
}

// Set each time the viewer has the report's pages.
void frmVistaPrevia::arvInforme_LoadCompleted() {
    const std::pair<int, const char*> consejos[] = {
        {2, "Imprimir el listado"}, {4, "Disminuir zoom"},
        {5, "Aumentar zoom"},       {6, "Zoom"},
        {8, "Página anterior"},     {9, "Página siguiente"},
        {10, "Número de página"},   {15, "Salir"}};
    for (const auto& [posicion, texto] : consejos)
        if (QAction* a = herramienta(posicion)) {
            a->setToolTip(QString::fromUtf8(texto));
            // The zoom and page boxes show their own.
            if (QWidget* w = barra_->widgetForAction(a)) w->setToolTip(a->toolTip());
        }
    unsetCursor();
}

// By caption, as the viewer's tools were told apart; a failure leaves the preview open.
void frmVistaPrevia::arvInforme_ToolClick(QAction* herramienta) {
    try {
        const QString t = herramienta->text();
        if (t == QLatin1String("Ca&ncelar")) {
            sMostrarMensaje(QStringLiteral("Informe cancelado por el usuario"),
                            QStringLiteral("M"));
            close();
        } else if (t == QLatin1String("&Salir")) {
            close();
        } else if (t == QLatin1String("&Imprimir")) {
            Imprimir();
        }
    } catch (...) {
    }
}

// The print dialog on a printer of the report's paper; a cancelled dialog prints nothing.
void frmVistaPrevia::Imprimir() {
    if (!informe_ || !dialogo_) return;
    QPrinter impresora(QPrinter::HighResolution);
    prepararImpresora(impresora, informe_);
    impresora.setDocName(informe_->titulo);
    if (!dialogo_(impresora, this)) return;
    impresora.setFullPage(true);
    report::pintarPaginas(*informe_, impresora);
}

}  // namespace pi
