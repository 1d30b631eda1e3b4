#include "platform/widgets/BarraMenu.h"

#include "platform/widgets/Estilo.h"

#include <QMenu>
#include <QPaintEvent>

namespace pi {

BarraMenu::BarraMenu(QWidget* padre) : QMenuBar(padre) {}

void BarraMenu::paintEvent(QPaintEvent* evento) {
    QMenuBar::paintEvent(evento);
    // The bar holds the focus only while the keyboard moves in it; an open menu is drawn by
    // the style.
    QAction* actual = activeAction();
    if (!actual || !hasFocus() || (actual->menu() && actual->menu()->isVisible())) return;
    estilo::enmarcarFoco(this, actionGeometry(actual), evento->rect());
}

}  // namespace pi
