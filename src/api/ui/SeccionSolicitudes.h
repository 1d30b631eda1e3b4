#pragma once

#include "common/ui/MarcoRejilla.h"

namespace pi {

class ComandosSolicitudes;
class EstadoSolicitudes;
class SeccionesApi;

// One section of the recognition request editor on screen: the common section frame over the
// section's data in the editor's state, with its grid and toolbar registered there, laid out
// for its section (columns, tools, count label). Its tools and grid events go to the
// editor's sections (SeccionesApi) once the form hands them over.
class SeccionSolicitudes : public MarcoRejilla {
    Q_OBJECT
  public:
    SeccionSolicitudes(EstadoSolicitudes& estado, int numero, const char* marco,
                       const QString& titulo, QWidget* padre);

    int numero() const { return numero_; }
    void ponComandos(ComandosSolicitudes* comandos) { comandos_ = comandos; }
    // Hands the toolbar's tools and the grid's events to the editor's sections.
    void conectar(SeccionesApi& secciones);

  protected:
    void alPulsarHerramienta(const QString& clave) override;

    EstadoSolicitudes& estado_;
    ComandosSolicitudes* comandos_ = nullptr;
    SeccionesApi* secciones_ = nullptr;

  private:
    // Captions, widths and hidden columns, the section's tools and its count label.
    void disponer();
    int numero_;
};

}  // namespace pi
