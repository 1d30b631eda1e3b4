#pragma once

#include <QString>
#include <QtGlobal>
#include <exception>

namespace pi {

// The error report in progress: the reporting form's name (or "Funciones" for the module's
// procedures), the reporting procedure's own name ("Form_Load", "AbreBD") and a text to show
// instead of the error's description ("" for none). MostrarError is their only writer: it
// fills them from its arguments for the report and empties them again before it shows it.
inline QString gErrorObjeto;
inline QString gErrorProcedimiento;
inline QString gErrorTexto;

inline constexpr const char* kFicheroErrores = "Errores.log";

// How many failures MostrarError has told the user of (a report that only goes to the log, as a
// note of a file removed, is not counted; one not shown again in the same action is): a step can
// tell whether one was met while it ran, also where a handler inside it reported the failure and
// went on.
inline quint64 gFallosAvisados = 0;

// How the report reaches the user: a modal dialog, one the caller goes on behind (the few
// grid loaders that do so), or only the log line, where no window may be shown (the
// compaction at exit).
enum class Aviso { Modal, SinBloquear, SoloRegistro };

// The one report of a failure: appends it to Errores.log in the program folder and shows the
// report "Sucesos". Number and description are the failure's own (any Fallo: engine, data
// access, grid; any other exception is number 0 with its text). The text shown is `texto` or
// the description, from after its last "]"; ClaveDuplicada and ClavePrimariaDuplicada
// become a plain message of kind "M" instead, and so does a db::FicheroAjeno, in its own words.
// Never throws for the log: a log that cannot be written loses this report only. A log that is a
// link or no file is never written through; a report shown modally is followed by a plain message
// that says it was not logged and why.
void MostrarError(const std::exception& fallo, const QString& objeto, const QString& procedimiento,
                  const QString& texto = {}, Aviso aviso = Aviso::Modal);

}  // namespace pi
