#pragma once

#include <QString>

namespace pi {

class EscrituraFichero;

// The data lines of a download: the request's stored rows of the kind ("PRODUCTORES",
// "PARCELAS", "EXPLOTACIONES"), one statement with its values bound, in a fixed order. Raises
// the read's failure (a Fallo).
void escribirFilasDatos(EscrituraFichero& f, const QString& tipo, bool agrupacion,
                        qint64 codigoSolicitud);

}  // namespace pi
