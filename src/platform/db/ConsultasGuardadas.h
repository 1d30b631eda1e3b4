#pragma once

#include "platform/db/Database.h"

namespace pi::db {

// Saved queries live in the table CONSULTAS_GUARDADAS as named statements. A name is looked up
// without regard to case and with or without square brackets ("[Ver Productores]").
// Parameters are written in the statement as ":Name"; they bind by name or by position in the
// order they first appear.

QString nombreConsulta(const QString& nombre);  // strips brackets and outer blanks
bool existeConsulta(Connection& conn, const QString& nombre);
QString textoConsulta(Connection& conn, const QString& nombre);  // Error 3265 when missing
Statement prepararConsulta(Connection& conn, const QString& nombre);
// Creates or rewrites a saved query (recreating one is rewriting its row).
void guardarConsulta(Connection& conn, const QString& nombre, const QString& sql);
void borrarConsulta(Connection& conn, const QString& nombre);

}  // namespace pi::db
