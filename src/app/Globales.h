#pragma once

namespace pi {

// The request type (ClaseSolicitud: 1 operator, 2 grouping of producers, 3 union of
// groupings) of the request being edited: 0 until the start-up form's "&Aceptar" sets it.
// The help contexts and the request editors read it.
inline int gTipoSolicitud = 0;

}  // namespace pi
