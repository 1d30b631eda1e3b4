/*
 * Builds and drives a small non-modal progress window with a title label, a progress bar, a
 * wrapping status text and an animated four-block panel. The constructor lays out the widgets,
 * disables the whole window, and calls actualizar once so the bar, text and animation start from
 * the current progress state. actualizar copies the range, value and text into the widgets, grows
 * or shrinks the window to fit the text, and starts or stops the panel timer. Each timer tick goes
 * to avanzarFotograma, which redraws the panel with the next lit block. Only the caller can close
 * the window.
 */
#include "app/ui/frmTrabajando.h"

#include "platform/widgets/Estilo.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>

namespace pi {

using estilo::rectTwips;

namespace {
// Number of blocks in the panel's 2×2 strip, and so the number of frames avanzarFotograma cycles
// through.
constexpr int kFotogramas = 4;

// One frame of the panel's strip: four blocks, one lit.
QPixmap fotograma(int n, const QSize& tam) {
    QPixmap p(tam);
    p.fill(estilo::colorFondo());
    QPainter pintor(&p);
    // Each block's side is half the width less the 4-pixel gap. For a 48-pixel panel, lado is 20,
    // and the blocks start at x and y values of 2 and 26.
    const int lado = tam.width() / 2 - 4;
    for (int i = 0; i < kFotogramas; ++i) {
        // Block i sits in column i % 2 and row i / 2, so 0 and 1 form the top row and 2 and 3 the
        // bottom row.
        const QRect r(2 + (i % 2) * (lado + 4), 2 + (i / 2) * (lado + 4), lado, lado);
        pintor.fillRect(r, i == n ? estilo::colorTitulos() : QColor(0xB4, 0xC8, 0xB4));
    }
    return p;
}
}  // namespace

frmTrabajando::frmTrabajando() : QDialog(nullptr, estilo::kVentanaFija) {
    estilo::prepararVentana(this, "frmTrabajando", 6870, 1755);
    setWindowTitle(QStringLiteral("Procesando información..."));
    setModal(false);

    lblProcesando = estilo::etiqueta(this, "lblProcesando", QStringLiteral("Espere, por favor"),
                                     rectTwips(2100, 270, 4635, 255),
                                     estilo::fuente(QStringLiteral("Tahoma"), 9.75, true));

    // A plain label showing a pixmap stands in for the animated panel, and avanzarFotograma
    // replaces the pixmap on each timer tick.
    SSPanel1 = new QLabel(this);
    SSPanel1->setObjectName(QStringLiteral("SSPanel1"));
    SSPanel1->setGeometry(rectTwips(720, 360, 705, 645));
    SSPanel1->setPixmap(fotograma(0, SSPanel1->size()));
    connect(&animacion_, &QTimer::timeout, this, &frmTrabajando::avanzarFotograma);

    barTrabajando = new QProgressBar(this);
    barTrabajando->setObjectName(QStringLiteral("barTrabajando"));
    barTrabajando->setGeometry(rectTwips(2100, 765, 4635, 315));
    barTrabajando->setTextVisible(false);
    QPalette p = barTrabajando->palette();
    p.setColor(QPalette::Highlight, estilo::colorTitulos());
    p.setColor(QPalette::Base, estilo::colorFondo());
    barTrabajando->setPalette(p);

    lblTrabajando =
        estilo::etiqueta(this, "lblTrabajando", QString(), rectTwips(600, 1230, 6105, 225),
                         estilo::fuente(QStringLiteral("Tahoma"), 9));
    lblTrabajando->setTextFormat(Qt::PlainText);
    lblTrabajando->setWordWrap(true);
    // Recorded before any text is set, so it is the one-line height that actualizar falls back to
    // when the text fits again.
    altoLinea_ = lblTrabajando->height();

    // The whole window refuses mouse and keyboard while it is up.
    setEnabled(false);
    // Sets the bar, text, window height and animation from the initial progress state before the
    // window is shown.
    actualizar();
}

frmTrabajando::~frmTrabajando() {
    // Fills the bar before the window goes away.
    barTrabajando->setValue(barTrabajando->maximum());
}

void frmTrabajando::actualizar() {
    barTrabajando->setRange(minimo(), maximo());
    barTrabajando->setValue(valor());
    lblTrabajando->setText(texto());
    // A text longer than its line goes on over the lines it needs, the window growing with it.
    const int alto =
        lblTrabajando->fontMetrics().horizontalAdvance(texto()) > lblTrabajando->width()
            ? qMax(altoLinea_, lblTrabajando->heightForWidth(lblTrabajando->width()))
            : altoLinea_;
    if (alto != lblTrabajando->height()) {
        // The window changes by the same amount as the label, so widgets above it keep their
        // place. A line of 15 pixels whose text needs 45 grows the window by 30.
        setFixedHeight(height() + alto - lblTrabajando->height());
        lblTrabajando->resize(lblTrabajando->width(), alto);
    }
    // panel() serves as the timer interval in milliseconds. Restarting the timer on each update
    // begins a fresh interval, and zero or less stops the animation.
    if (panel() > 0)
        animacion_.start(panel());
    else
        animacion_.stop();
}

void frmTrabajando::mostrarVentana() {
    estilo::centrarEnPantalla(this);
    show();
}

void frmTrabajando::closeEvent(QCloseEvent* e) {
    // Only its caller unloads it.
    e->ignore();
}

void frmTrabajando::avanzarFotograma() {
    // The frame index wraps through 0, 1, 2, 3, 0, …, using the same count that fotograma draws.
    fotograma_ = (fotograma_ + 1) % kFotogramas;
    SSPanel1->setPixmap(fotograma(fotograma_, SSPanel1->size()));
}

std::unique_ptr<Trabajando> CargarFrmTrabajando() {
    // Ownership passes to the caller through the Trabajando interface, and the window lives until
    // that pointer is released.
    return std::make_unique<frmTrabajando>();
}

}  // namespace pi
