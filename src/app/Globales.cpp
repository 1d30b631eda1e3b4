#include "app/Globales.h"

namespace pi {

// Defined in this order so that, at exit, the data-access object goes before the database.
std::unique_ptr<db::Connection> gBaseDatos;
std::unique_ptr<cClaseDatosDAO> gAccesoDatos;

db::Connection& baseDatosAbierta() {
    if (!gBaseDatos)
        throw db::Error(errores::FicheroNoEncontrado,
                        QStringLiteral("No hay ninguna base de datos abierta."));
    return *gBaseDatos;
}

cClaseDatosDAO& accesoDatosAbierto() {
    if (!gAccesoDatos)
        throw db::Error(errores::FicheroNoEncontrado,
                        QStringLiteral("No hay ninguna base de datos abierta."));
    return *gAccesoDatos;
}

}  // namespace pi
