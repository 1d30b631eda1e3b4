#pragma once

#include "app/cClaseDatosDAO.h"
#include "platform/db/Database.h"

#include <memory>

namespace pi {

// The open database; null while none is open.
extern std::unique_ptr<db::Connection> gBaseDatos;
// The one data-access object, over gBaseDatos; null while none. It keeps statements on the
// connection, so it is released before gBaseDatos is.
extern std::unique_ptr<cClaseDatosDAO> gAccesoDatos;

}  // namespace pi
