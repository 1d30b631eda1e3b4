#pragma once

#include "app/cClaseDatosDAO.h"
#include "platform/db/Database.h"

#include <memory>

namespace pi {

// The request type (ClaseSolicitud: 1 operator, 2 grouping of producers, 3 union of
// groupings) of the request being edited: 0 until the start-up form's "&Aceptar" sets it.
// The help contexts and the request editors read it.
inline int gTipoSolicitud = 0;

// The open database; null while none is open.
extern std::unique_ptr<db::Connection> gBaseDatos;
// The one data-access object, over gBaseDatos; null while none. It keeps statements on the
// connection, so it is released before gBaseDatos is.
extern std::unique_ptr<cClaseDatosDAO> gAccesoDatos;

// The open database and the data-access object; a FicheroNoEncontrado failure when there is
// none.
db::Connection& baseDatosAbierta();
cClaseDatosDAO& accesoDatosAbierto();

}  // namespace pi
