#pragma once
// A file step's failure in the user's words: the one text of a disk without room, the system's
// reasons in Spanish, and the reason a failed step gives back.

#include <QString>

class QFileDevice;

namespace pi {

// A write the disk has no room for is told in one way, naming the file the user knows:
// "No queda espacio en el disco para escribir el fichero «ruta»."
QString textoSinEspacio(const QString& ruta);
// Whether `motivo` is that text.
bool esTextoSinEspacio(const QString& motivo);
// "que: motivo." for a reason these functions give; a disk without room has a sentence of its
// own after "que.".
QString conMotivo(const QString& que, const QString& motivo);
// Whether the last failed write, flush or sync of `f` failed for want of space.
bool sinEspacio(const QFileDevice& f);
// Why that failure happened: textoSinEspacio(nombre) for want of space, else the file's own
// reason, in the user's words when it is one of textoErrorSistema's.
QString motivoFallo(const QFileDevice& f, const QString& nombre);

// The system's reason for the error number `numero` (errno) in the user's words, as every
// message of the program gives it: the system's own text is English.
QString textoErrorSistema(int numero);
// textoSinEspacio(nombre) when the error number `numero` is want of space (ENOSPC, EDQUOT), else
// textoErrorSistema(numero).
QString motivoSistema(int numero, const QString& nombre);
// A failed step's return: false, with `texto` in `motivo` when it is given.
bool fallarCon(QString* motivo, const QString& texto);

}  // namespace pi
