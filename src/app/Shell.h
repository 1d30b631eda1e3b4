#pragma once

#include <QString>

class QObject;

namespace pi {

// Files installed in the program folder and opened with their associated program.
inline constexpr const char* kFicheroAyuda = "ZERVA_REDIR.chm";
inline constexpr const char* kTutorial = "Tutorial.htm";
inline constexpr const char* kProductosVariedades =
    "Produccion Integrada. Productos y variedades.xls";
inline constexpr const char* kMunicipios = "Municipios_INE_Catastral.xls";

// Opens a document or web address with its associated program; true when it was handed
// over. Otherwise throws pi::db::Error with the shell's number and text ("File not found" 53,
// "Path not found" 76, "No application is associated with this file type." -2147220425),
// source "<executable>.GShell"; the caller reports it.
bool GShell(const QString& fichero);

// Opens one of the documents installed in the program folder (name matched without regard
// to case). A file that is missing or cannot be opened is reported as a message of kind "M".
void AbrirDocumentoAplicacion(const QString& fichero);

// Opens the help file at a topic (0: its contents); a missing help file is reported as a
// message of kind "M" and gives false.
bool AbrirAyuda(int contexto = 0);

// Lets the user choose a folder; its full path, or "" when cancelled or not a folder.
QString sSeleccionarCarpeta(const QString& titulo);

// Gives a form (by its object name and gTipoSolicitud) the help topic that F1 opens; a form
// that the table does not name keeps its topic.
void AsignarContextoAyuda(QObject& formulario);
// The help topic a form was given (0 when none).
int iContextoAyuda(const QObject& formulario);

}  // namespace pi
