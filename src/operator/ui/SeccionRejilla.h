#pragma once

#include "common/ui/MarcoRejilla.h"

#include <QString>

namespace pi {

class EstadoEditor;
class SeccionesEditor;

// One section of the operator request editor on screen: the common section frame over the
// section's data in the editor's state, with its grid and toolbar registered there, so the
// state's rules and the loader reach them. A section with behaviour of its own derives from
// this and handles its toolbar's tools by key.
class SeccionRejilla : public MarcoRejilla {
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
    // Hands the grid's events and the toolbar's tools to the editor's sections (once the
    // form has made them).
    void conectar(SeccionesEditor& secciones);

  protected:
    // A tool of the section's toolbar was clicked: the common section tools, by key.
    void alPulsarHerramienta(const QString& clave) override;
    SeccionesEditor* secciones_ = nullptr;

    EstadoEditor& estado_;

  private:
    int numero_;
};

}  // namespace pi
