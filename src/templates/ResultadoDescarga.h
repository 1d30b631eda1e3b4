#pragma once

#include <QString>

namespace pi {

// Results of the template subsystem's writers: 0 written, -1 the folder choice was cancelled,
// otherwise the number of the error that stopped the writing.
inline constexpr long kDescargaCorrecta = 0;
inline constexpr long kDescargaCancelada = -1;
// The file could not be opened for writing (open in the spreadsheet program, folder
// write-protected).
inline constexpr long kErrorPermisoDenegado = 70;
// The folder is gone.
inline constexpr long kErrorRutaNoEncontrada = 76;
// The file was opened but writing or closing it failed (disk full, device error).
inline constexpr long kErrorEntradaSalida = 57;

// Tells the user how a writer of the template subsystem ended, as one message of kind "M":
// the caller's success text for 0, and a fixed text for a cancelled choice, a file that
// cannot be written (70) and any other failure. The mouse pointer is normal afterwards.
void MostrarResultadoDescarga(long resultado, const QString& textoExito);

}  // namespace pi
