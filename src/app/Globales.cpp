#include "app/Globales.h"

namespace pi {

// Defined in this order so that, at exit, the data-access object goes before the database.
std::unique_ptr<db::Connection> gBaseDatos;
std::unique_ptr<cClaseDatosDAO> gAccesoDatos;

}  // namespace pi
