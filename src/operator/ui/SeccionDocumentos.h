#pragma once

#include "operator/ui/SeccionRejilla.h"

namespace pi {

class VistaEditor;

// The request's documents (jgrDocumentos in fraDocumentos): the only section grid whose
// cells the user changes, and only Presentado, by a click. Its rows come from the document
// skeleton and the stored documents; the toolbar reloads and undoes, and adds or deletes
// nothing.
class SeccionDocumentos : public SeccionRejilla {
    Q_OBJECT
  public:
    SeccionDocumentos(EstadoEditor& estado, VistaEditor& vista, QWidget* padre);

    // The additional information of the current row, into fpInfAdicional (kind "M" only).
    void mostrarInfAdicional();
    // Shows the grid at a height the user can work in, enabled, whatever the layout said, on
    // its first obligatory document not presented: a check that refuses on a missing
    // document must leave it reachable. The next layout puts the tab back.
    void mostrarParaCorregir();

  protected:
    void alPulsarHerramienta(const QString& clave) override;

  private:
    VistaEditor& vista_;
};

}  // namespace pi
