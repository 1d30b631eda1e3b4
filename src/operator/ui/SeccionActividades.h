#pragma once

#include "operator/ui/SeccionRejilla.h"

namespace pi {

// The production activities of a request of kind "O" (jgrActividades in fraActividades).
class SeccionActividades : public SeccionRejilla {
    Q_OBJECT
  public:
    SeccionActividades(EstadoEditor& estado, QWidget* padre);
};

// The handling activities of a request of kind "M" (jgrActividades_M in fraActividades_M);
// they share their data and flags with the production activities.
class SeccionActividadesM : public SeccionRejilla {
    Q_OBJECT
  public:
    SeccionActividadesM(EstadoEditor& estado, QWidget* padre);
};

}  // namespace pi
