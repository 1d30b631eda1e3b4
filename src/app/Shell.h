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

// Opens a file or web address with the desktop's program for it. When the desktop cannot, a
// message of kind "M" names the file with its full path, or the address, so that the user
// can open it by hand; false then.
bool bAbrirConPrograma(const QString& rutaOUrl);

// Opens one of the documents installed in the program folder (name matched without regard
// to case). A missing file is reported as a message of kind "M"; one the desktop cannot open
// as bAbrirConPrograma reports it.
void AbrirDocumentoAplicacion(const QString& fichero);

// Opens the help file at a topic (0: its contents); a missing help file, or one the desktop
// cannot open, is reported as a message of kind "M" and gives false.
bool AbrirAyuda(int contexto = 0);

// Lets the user choose a folder; its full path, or "" when cancelled or not a folder.
QString sSeleccionarCarpeta(const QString& titulo);

// Gives a form (by its object name and gTipoSolicitud) the help topic that F1 opens; a form
// that the table does not name keeps its topic.
void AsignarContextoAyuda(QObject& formulario);
// The help topic a form was given (0 when none).
int iContextoAyuda(const QObject& formulario);

}  // namespace pi
