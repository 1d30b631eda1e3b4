#include "platform/widgets/Pestanas.h"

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
    setTabBar(new BarraPestanas(this));
}

void Pestanas::ponTitulos(const QString& titulos) {
    const QStringList partes = titulos.split(QLatin1Char('|'));
    for (int i = 0; i < count() && i < partes.size(); ++i) setTabText(i, partes[i]);
}

void Pestanas::ponColorPestana(int pestana, const QColor& color) {
    if (pestana < 0 || pestana >= count()) return;
    tabBar()->setTabData(pestana, color.isValid() ? QVariant(color) : QVariant());
    tabBar()->update();
}

QColor Pestanas::colorPestana(int pestana) const {
    return tabBar()->tabData(pestana).value<QColor>();
}

}  // namespace pi
