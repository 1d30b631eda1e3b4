#pragma once

#include <QString>

namespace pi::db {

// Whether the text can stand as a table or column name in a statement: letters, digits and
// "_", not beginning with a digit. Names come from the program's own constants (or the
// catalogue of its own databases); this keeps a mistyped one from ever becoming statement
// text.
bool esIdentificador(const QString& nombre);
// The name in brackets, ready for a statement's text; a name that is not an identifier fails
// with Error SintaxisSql. Not in double quotes: the engine reads a double-quoted name that no
// column has as a text literal, and a misspelt column would then match nothing unnoticed.
QString identificadorSql(const QString& nombre);

}  // namespace pi::db
