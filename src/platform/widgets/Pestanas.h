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
    // A tab whose page scrolls when the window is smaller than the page needs (it takes the
    // whole height otherwise), so that a small screen loses no control; the control that takes
    // the focus is scrolled into view, and the area itself never takes it. The tab's index.
    int anadirPaginaDesplazable(QWidget* pagina, const QString& titulo);
    // Brings forward the tab whose page is or holds `w`; none: nothing changes.
    void mostrarPaginaDe(const QWidget* w);
    // The tab's colour; an invalid colour shows the tab in its ordinary colour.
    void ponColorPestana(int pestana, const QColor& color);
    QColor colorPestana(int pestana) const;
};

}  // namespace pi
