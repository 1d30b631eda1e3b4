#pragma once

#include <QCheckBox>

namespace pi {

// A check box whose caption wraps onto as many lines as the width it is given needs, so that a
// long caption (a regulation's citation, a person's full name) is read whole in a window of
// fixed width. The box stands beside the first line; the whole area toggles it.
class CasillaVariasLineas : public QCheckBox {
    Q_OBJECT
  public:
    explicit CasillaVariasLineas(QWidget* padre = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int ancho) const override;

  protected:
    void paintEvent(QPaintEvent* evento) override;
    bool hitButton(const QPoint& punto) const override;

  private:
    // Where the box and the caption go in a width.
    int sangria() const;
    QRect rectTexto(int ancho) const;
};

}  // namespace pi
