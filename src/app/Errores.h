#pragma once

#include <QString>
#include <exception>

namespace pi {

namespace db {
class Error;
}

// The error report. A handler fills these, then calls MostrarError with the error it is
// handling; the report empties them again.
//   gErrorObjeto        the reporting form's name, or "Funciones" for the module's procedures
//   gErrorProcedimiento the reporting procedure's own name ("Form_Load", "AbreBD")
//   gErrorTexto         a text to show instead of the error's description ("" for none)
inline QString gErrorObjeto;
inline QString gErrorProcedimiento;
inline QString gErrorTexto;

// Numbers that ordinary users can provoke, shown as a plain message instead of the report.
inline constexpr long kErrorClaveDuplicada = 3022;
inline constexpr long kErrorClavePrimariaDuplicada = -2147217887;
inline constexpr const char* kFicheroErrores = "Errores.log";

// Shows the error report "Sucesos" for the error being handled and appends it to
// Errores.log in the program folder. The text shown is gErrorTexto or the description, from
// after its last "]"; 3022 and -2147217887 become a plain message of kind "M" instead.
// `modal` false for the few callers that let the user go on behind the report.
// Never throws for the log: a log that cannot be written loses this report only.
void MostrarError(const db::Error& error, bool modal = true);
void MostrarError(long numero, const QString& descripcion, bool modal = true);
// A pi::db::Error caught as std::exception keeps its number; any other exception is number 0.
void MostrarError(const std::exception& error, bool modal = true);
// Only the log line of a report, for failures found where no window may be shown (the
// compaction at exit). Empties the report variables like MostrarError.
void RegistrarError(long numero, const QString& descripcion);

}  // namespace pi
