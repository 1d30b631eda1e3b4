#pragma once

#include <QGroupBox>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QLabel;

namespace pi {

class BarraHerramientas;
class RejillaTabla;
struct DatosRejilla;

// One section of a request editor on screen, whatever the editor: a frame holding the
// section's toolbar (the common section tools) above its grid, where Shift+F10 and the Menu
// key open the toolbar's tools as a menu. The grid shows the section's data with one column
// per key, in the order of the query that fills it (row-state columns hidden). An editor's
// section derives from this, registers grid and toolbar in its state and handles the
// toolbar's tools by key.
class MarcoRejilla : public QGroupBox {
    Q_OBJECT
  public:
    struct Definicion {
        const char* marco;    // the frame's name ("fraActividades")
        QString titulo;       // the frame's caption
        QString barra;        // the toolbar's name ("tlbActividades")
        QString rejilla;      // the grid's name ("jgrActividades")
        QStringList claves;   // the grid's column keys
        DatosRejilla* datos;  // the section's data the grid shows
        bool guardar = true;  // defines the hidden "ID_Guardar"
    };
    MarcoRejilla(const Definicion& definicion, QWidget* padre);
    ~MarcoRejilla() override;

    RejillaTabla* rejilla() const { return jgr_; }
    BarraHerramientas* barra() const { return tlb_; }

    // A tool of a section's own: a common one takes this caption and hint, any other is
    // added after the tools already there. A null key is a separator. A tool shown as an icon
    // alone (its caption is its key) is offered in the grid's menu, and answers its Alt letter,
    // under `enMenu`.
    struct Herramienta {
        const char* clave;
        const char* titulo;
        const char* consejo;
        const char* enMenu = nullptr;
    };
    void ponHerramientas(const std::vector<Herramienta>& lista);

  protected:
    // A tool of the section's toolbar was clicked (its failures go to the form's report).
    virtual void alPulsarHerramienta(const QString& /*clave*/) {}
    // Caption and width (twips; 0 default) of a visible column.
    void columna(const QString& clave, const QString& titulo, int anchoTwips = 0);
    // A label that shows the grid's number of rows in the given caption, whatever changed
    // them; above the toolbar or under the grid.
    QLabel* etiquetaTotal(const char* nombre, std::function<QString(int filas)> texto, bool arriba);

  private:
    BarraHerramientas* tlb_;
    RejillaTabla* jgr_;
};

}  // namespace pi
