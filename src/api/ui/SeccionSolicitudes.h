#pragma once

#include "common/ui/MarcoRejilla.h"

namespace pi {

class ComandosSolicitudes;
class EstadoSolicitudes;

// One section of the recognition request editor on screen: the common section frame over the
// section's data in the editor's state, with its grid and toolbar registered there. Its undo
// tool undoes the section; the other section tools, grid columns and events belong to the
// sections' own classes.
class SeccionSolicitudes : public MarcoRejilla {
    Q_OBJECT
  public:
    SeccionSolicitudes(EstadoSolicitudes& estado, int numero, const char* marco,
                       const QString& titulo, QWidget* padre);

    int numero() const { return numero_; }
    void ponComandos(ComandosSolicitudes* comandos) { comandos_ = comandos; }

  protected:
    void alPulsarHerramienta(const QString& clave) override;

    EstadoSolicitudes& estado_;
    ComandosSolicitudes* comandos_ = nullptr;

  private:
    int numero_;
};

}  // namespace pi
