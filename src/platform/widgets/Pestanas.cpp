/*
 * Tabs are shown by a bar that paints each tab's colour under its caption; pages can be wrapped in
 * scroll areas. A tab's colour is kept as that tab's data on the bar: ponColorPestana writes it,
 * and both BarraPestanas::paintEvent and colorPestana read it back.
 */
#include "platform/widgets/Pestanas.h"

#include <QApplication>
#include <QScrollArea>
#include <QStyleOptionTab>
#include <QStylePainter>
#include <QTabBar>

namespace pi {

namespace {

// Paints each tab's own colour under its caption.
class BarraPestanas : public QTabBar {
  public:
    using QTabBar::QTabBar;

  protected:
    // The stock bar is painted first, then each coloured tab gets a translucent fill (alpha 150 of
    // 255), inset 2 pixels at top and sides, with its caption drawn again over it.
    void paintEvent(QPaintEvent* evento) override {
        QTabBar::paintEvent(evento);
        QStylePainter pintor(this);
        for (int i = 0; i < count(); ++i) {
            const QColor color = tabData(i).value<QColor>();
            if (!color.isValid()) continue;
            QStyleOptionTab opcion;
            initStyleOption(&opcion, i);
            QColor relleno = color;
            relleno.setAlpha(150);
            pintor.fillRect(opcion.rect.adjusted(2, 2, -2, 0), relleno);
            pintor.drawControl(QStyle::CE_TabBarTabLabel, opcion);
        }
    }
};

}  // namespace

Pestanas::Pestanas(QWidget* padre, const QString& nombre) : QTabWidget(padre) {
    if (!nombre.isEmpty()) setObjectName(nombre);
    // Set here, before any tab exists.
    setTabBar(new BarraPestanas(this));
}

int Pestanas::anadirPaginaDesplazable(QWidget* pagina, const QString& titulo) {
    auto* area = new QScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setWidget(pagina);
    // Only the page's controls take the focus: the area around them shows none.
    area->setFocusPolicy(Qt::NoFocus);
    // The tab's own background shows through.
    for (QWidget* w : {static_cast<QWidget*>(area), area->viewport(), pagina})
        w->setAutoFillBackground(false);
    // The connection belongs to the area, so it ends with it; the 8-pixel margins leave room
    // around the focused control.
    connect(qApp, &QApplication::focusChanged, area, [area, pagina](QWidget*, QWidget* ahora) {
        if (ahora && pagina->isAncestorOf(ahora)) area->ensureWidgetVisible(ahora, 8, 8);
    });
    return addTab(area, titulo);
}

void Pestanas::mostrarPaginaDe(const QWidget* w) {
    for (int i = 0; i < count(); ++i)
        if (widget(i) == w || widget(i)->isAncestorOf(w)) return setCurrentIndex(i);
}

// For example, "A|B" on three tabs renames the first two, and the third keeps its caption.
void Pestanas::ponTitulos(const QString& titulos) {
    const QStringList partes = titulos.split(QLatin1Char('|'));
    for (int i = 0; i < count() && i < partes.size(); ++i) setTabText(i, partes[i]);
}

void Pestanas::ponColorPestana(int pestana, const QColor& color) {
    if (pestana < 0 || pestana >= count()) return;
    // An invalid colour clears the data, and paintEvent skips that tab.
    tabBar()->setTabData(pestana, color.isValid() ? QVariant(color) : QVariant());
    tabBar()->update();
}

QColor Pestanas::colorPestana(int pestana) const {
    return tabBar()->tabData(pestana).value<QColor>();
}

}  // namespace pi
