#pragma once

#include <QMenuBar>

namespace pi {

// A window's menu bar that shows where the keyboard is in it. Alt alone puts it on its first
// menu, which the style marks only once that menu is open: until then the menu the arrows are
// on is framed, as a grid frames its current cell.
class BarraMenu : public QMenuBar {
    Q_OBJECT
  public:
    explicit BarraMenu(QWidget* padre = nullptr);

  protected:
    void paintEvent(QPaintEvent* evento) override;
};

}  // namespace pi
