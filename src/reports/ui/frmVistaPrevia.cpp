#include "reports/ui/frmVistaPrevia.h"

#include "app/Mensajes.h"
#include "platform/report/Informe.h"

#include <QAction>
#include <QKeyEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QSpinBox>
#include <QToolBar>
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
    barra_ = new QToolBar(this);
    barra_->setObjectName(QStringLiteral("tlbVistaPrevia"));
    arvInforme = new QPrintPreviewWidget(impresora_.get(), this);
    arvInforme->setObjectName(QStringLiteral("arvInforme"));
    layout->addWidget(barra_);
    layout->addWidget(arvInforme, 1);
    connect(arvInforme, &QPrintPreviewWidget::paintRequested, this, &frmVistaPrevia::pintar);
    connect(arvInforme, &QPrintPreviewWidget::previewChanged, this,
            &frmVistaPrevia::arvInforme_LoadCompleted);
    setWindowState(Qt::WindowMaximized);
    Form_Load();
}

frmVistaPrevia::~frmVistaPrevia() = default;

// The viewer's standard toolbar, with the Spanish changes.
void frmVistaPrevia::Form_Load() {
    const auto tool = [&](const QString& texto, auto accion) {
        QAction* a = barra_->addAction(texto);
        connect(a, &QAction::triggered, this, accion);
        return a;
    };
    tool(QStringLiteral("Ajustar al ancho"), [this] { arvInforme->fitToWidth(); });
    tool(QStringLiteral("Página entera"), [this] { arvInforme->fitInView(); });
    tool(QStringLiteral("Print"), [] {});
    barra_->addSeparator();
    tool(QStringLiteral("-"), [this] { arvInforme->zoomOut(); });
    tool(QStringLiteral("+"), [this] { arvInforme->zoomIn(); });
    tool(QStringLiteral("100%"), [this] { arvInforme->setZoomFactor(1.0); });
    barra_->addSeparator();
    tool(QStringLiteral("<"),
         [this] { arvInforme->setCurrentPage(arvInforme->currentPage() - 1); });
    tool(QStringLiteral(">"),
         [this] { arvInforme->setCurrentPage(arvInforme->currentPage() + 1); });
    auto* pagina = new QSpinBox(barra_);
    pagina->setObjectName(QStringLiteral("txtPagina"));
    pagina->setMinimum(1);
    connect(pagina, &QSpinBox::valueChanged, this,
            [this](int n) { arvInforme->setCurrentPage(n); });
    connect(arvInforme, &QPrintPreviewWidget::previewChanged, pagina, [this, pagina] {
        pagina->setMaximum(qMax(1, arvInforme->pageCount()));
        pagina->setValue(arvInforme->currentPage());
    });
    barra_->addWidget(pagina);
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
        if (QAction* a = herramienta(posicion)) a->setToolTip(QString::fromUtf8(texto));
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

void frmVistaPrevia::keyReleaseEvent(QKeyEvent* evento) {
    if (evento->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyReleaseEvent(evento);
}

}  // namespace pi
