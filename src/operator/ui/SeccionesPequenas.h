#pragma once

#include "operator/ui/SeccionRejilla.h"

namespace pi {

// A section frame with the layout of its section (captions, widths, hidden columns, tooltips)
// for the operators, trade marks, guarantees, UHCs and technical services, and the parcels and
// producers sections; any other section gets the plain frame.
SeccionRejilla* crearSeccion(EstadoEditor& estado, const SeccionRejilla::Definicion& definicion,
                             QWidget* padre);

}  // namespace pi
