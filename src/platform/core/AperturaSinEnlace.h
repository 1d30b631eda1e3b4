#pragma once
// Opening a file of the program folder that the program reads, writes or appends to in place,
// never through a link.

#include <QString>

namespace pi {

// Opens `ruta` with `banderas` (O_WRONLY | O_APPEND | O_CREAT, O_WRONLY | O_TRUNC...) never
// through a link, and only when it is a file: a link, a pipe, a device or a socket in its place
// is left as it is and never waited on. Opened for writing, it is a file of the program folder
// (Errores.log, VPIFLAG.TXT): one it makes has its folder's mode (darModoDeSuCarpeta) from its
// first byte whatever the umask, one of the user's that lets in more is narrowed to it, and one
// that has another name too (a hard link) or is another account's is refused before anything is
// written or emptied. The descriptor (closed on exec), or -1 with `motivo` in the user's words;
// `otraCosa`, when given, says whether the refusal is for what stands at the name.
int abrirSinEnlace(const QString& ruta, int banderas, QString* motivo, bool* otraCosa = nullptr);

}  // namespace pi
