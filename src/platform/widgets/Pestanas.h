#pragma once

#include <QColor>
#include <QTabWidget>

namespace pi {

// The index tab of the forms: per-tab captions (also given at once as "a|b|c"), enabled
// state and colour.
class Pestanas : public QTabWidget {
    Q_OBJECT
  public:
    explicit Pestanas(QWidget* padre = nullptr, const QString& nombre = {});

    // Captions of the existing tabs, in order, from a text split at "|"; extra parts are
    // ignored and tabs without a part keep theirs.
    void ponTitulos(const QString& titulos);
    // The tab's colour; an invalid colour shows the tab in its ordinary colour.
    void ponColorPestana(int pestana, const QColor& color);
    QColor colorPestana(int pestana) const;
};

}  // namespace pi
