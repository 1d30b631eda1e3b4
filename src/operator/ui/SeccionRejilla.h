#pragma once

#include <QGroupBox>
#include <QString>

#include <functional>

class QLabel;

namespace pi {

class BarraHerramientas;
class EstadoEditor;
class RejillaTabla;
class SeccionesEditor;

// One section of the operator request editor on screen: a frame holding the section's
// toolbar above its grid. The grid shows the section's data in the editor's state, with one
// column per field of the section's query (row-state columns hidden); the section registers
// its grid and toolbar there, so the state's rules and the loader reach them. A section with
// behaviour of its own derives from this and handles its toolbar's tools by key.
class SeccionRejilla : public QGroupBox {
    Q_OBJECT
  public:
    struct Definicion {
        int numero;
        const char* marco;    // the frame's name ("fraActividades")
        QString titulo;       // the frame's caption
        bool guardar = true;  // defines the hidden "ID_Guardar"
    };
    SeccionRejilla(EstadoEditor& estado, const Definicion& definicion, QWidget* padre);
    ~SeccionRejilla() override;

    int numero() const { return numero_; }
    RejillaTabla* rejilla() const { return jgr_; }
    BarraHerramientas* barra() const { return tlb_; }
    // Hands the grid's events and the toolbar's tools to the editor's sections (once the
    // form has made them).
    void conectar(SeccionesEditor& secciones);

  protected:
    // A tool of the section's toolbar was clicked: the common section tools, by key.
    virtual void alPulsarHerramienta(const QString& clave);
    SeccionesEditor* secciones_ = nullptr;
    // Caption and width (twips; 0 default) of a visible column.
    void columna(const QString& clave, const QString& titulo, int anchoTwips = 0);
    // A label that shows the grid's number of rows in the given caption, whatever changed
    // them; above the toolbar or under the grid.
    QLabel* etiquetaTotal(const char* nombre, std::function<QString(int filas)> texto, bool arriba);

    EstadoEditor& estado_;

  private:
    int numero_;
    BarraHerramientas* tlb_;
    RejillaTabla* jgr_;
};

}  // namespace pi
