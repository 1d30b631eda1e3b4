#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>

namespace pi {

namespace db {
class Connection;
}

// A stored document of a request as its documents grid shows it once the request is open.
struct DocumentoMostrado {
    bool presentado = false;  // a presentation date that is not the empty text
    // "S" obligatory, "G" depending on the request ("Según Sol."), "N" neither.
    QString marca;
};

// The stored documents of request `codigo`, by their code as stored, with the obligation its
// editor's grid shows: the skeleton's for a document it lists (of the request's kind, modality
// and API mark as the header shows them; the recognition requests' by their type), the stored
// one for another, and then, for an operator request, the rules the editor applies once it is
// open with its activity selected (document 1 by the resolution date at `ahora`, 15 by an
// external service, 8 and 9 by the representative); a document the code tables no longer hold
// is obligatory for none. `tipoActividad`: "O", "M", or "" for a recognition request.
QHash<QString, DocumentoMostrado> documentosMostrados(db::Connection& bd, qint64 codigo,
                                                      const QString& tipoActividad,
                                                      const QDateTime& ahora);

}  // namespace pi
