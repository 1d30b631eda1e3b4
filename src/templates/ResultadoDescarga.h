#pragma once

#include "platform/core/NumerosError.h"

#include <QString>

namespace pi {

// Results of the template subsystem's writers: 0 written, -1 the folder choice was cancelled,
// otherwise the number of the error that stopped the writing: errores::PermisoDenegado (open
// in the spreadsheet program, folder write-protected), errores::RutaInexistente (the folder is
// gone), errores::DiscoLleno (no room on the disk) or errores::EntradaSalida (writing or
// closing failed otherwise: a device error).
inline constexpr long kDescargaCorrecta = 0;
inline constexpr long kDescargaCancelada = -1;

// Tells the user how a writer of the template subsystem ended, as one message of kind "M":
// the caller's success text for 0, and a fixed text for a cancelled choice, a file that
// cannot be written (70) and any other failure. The mouse pointer is normal afterwards.
void MostrarResultadoDescarga(long resultado, const QString& textoExito);

}  // namespace pi
