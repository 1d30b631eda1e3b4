#pragma once

#include "operator/ui/SeccionRejilla.h"
#include "platform/widgets/BarraProgreso.h"

namespace pi {

// The agricultural parcels of the selected activity: their columns in the order the user reads
// them, the count of enclosures above the toolbar, the toolbar's import, delete-all, template
// and download tools and the progress bar the import drives. The producer column is shown
// only for an API.
class SeccionExplotaciones : public SeccionRejilla {
    Q_OBJECT
  public:
    SeccionExplotaciones(EstadoEditor& estado, const Definicion& definicion, QWidget* padre);
    // bProgresoParcela, which the import moves.
    BarraProgreso& progreso() { return *progreso_; }

  private:
    BarraProgreso* progreso_;
};

// The producers of an API: their columns, the count above the toolbar, the toolbar's import,
// delete-all, template and download tools and the progress bar the import drives.
class SeccionProductores : public SeccionRejilla {
    Q_OBJECT
  public:
    SeccionProductores(EstadoEditor& estado, const Definicion& definicion, QWidget* padre);
    // bProgresoProductor, which the import moves.
    BarraProgreso& progreso() { return *progreso_; }

  private:
    BarraProgreso* progreso_;
};

}  // namespace pi
