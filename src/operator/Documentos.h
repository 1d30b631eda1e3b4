#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace pi {

class EstadoEditor;
class Rejilla;
class VistaEditor;
struct DatosRejilla;

// The documents section of the operator request editor: its list built from the document
// skeleton and the stored documents, the rules that make single documents obligatory,
// ticking a document as presented, the additional-information texts, the tab's layout and
// the saver. Everything works on the section's data and grid in the editor's state.

// Rebuilds the documents of the request shown: the skeleton of its kind, modality
// ("Inscripción" or not) and API mark with its stored documents, one row per document in
// N_ORDEN order, a stored row in place of its skeleton row. The grid shows it from its first
// row and the section's toolbar is refreshed. Writes nothing. Raises on failure, before the
// section's data is touched.
void CargarDocumentos(EstadoEditor& estado, const VistaEditor& vista, Rejilla& rejilla);

// Whether the resolution rule makes document 1 obligatory: always without the API mark;
// with it, once the present moment is past the resolution date plus three calendar months.
// A resolution field that holds no date does not meet it.
bool bDocumentoResolucionObligatorio(bool api, const QString& fpFechaRes,
                                     const QString& dtpFechaRes, const QDateTime& ahora);

// Kind "O" only: document 1 becomes obligatory (and changed) when the rule above holds; when
// it does not, the row keeps the skeleton's obligation. Nothing when the grid lacks it or the
// code tables no longer hold it.
void MarcarDocumentoResolucionAPI(EstadoEditor& estado, const VistaEditor& vista, Rejilla& rejilla);
// Kind "O" only: document 15 becomes obligatory (and changed) when a technical service is
// external; otherwise it keeps the skeleton's obligation.
void MarcarDocumentoServicioExterno(EstadoEditor& estado, Rejilla& rejilla);

// A click on the grid's current row: when the column clicked is Presentado, the document is
// presented today or not at all (Fecha emptied); a stored row becomes changed.
void TratarClicDocumento(EstadoEditor& estado, Rejilla& rejilla, const QDate& hoy);
// The same on any documents grid over its data (the recognition request editor's too).
void TratarClicDocumento(DatosRejilla& datos, Rejilla& rejilla, const QDate& hoy);

// The additional-information text of a document: "" unless it carries additional
// information. Document 29 says more for a modification.
QString sTextoInfAdicional(const QVariant& documento, const QVariant& infAdicional,
                           bool modificacion);
// The same for the grid's current row.
QString sTextoInfAdicional(Rejilla& rejilla, bool modificacion);

// Whether ID_Borrar follows the row just reached: enabled exactly on a row outside the
// skeleton; none (leave it) when the row's DeEsqueleto is empty.
std::optional<bool> borrarHabilitadoEnFila(Rejilla& rejilla);

// How the documents tab is laid out for a kind and option (twips; none: left as it is).
struct DisposicionDocumentos {
    std::optional<bool> modificacionesVisibles;
    std::optional<bool> modificacionesHabilitadas;
    std::optional<int> marcoArriba;
    std::optional<int> marcoAlto;
    std::optional<int> rejillaAlto;
    std::optional<int> anchoDocumento;
    std::optional<bool> infAdicionalVisible;
    std::optional<int> infAdicionalArriba;
    std::optional<int> etiquetaArriba;
};
DisposicionDocumentos ConfigurarDocumentos(const QString& tipoActividad, bool inscripcion,
                                           bool modificacion);

// The note under the documents grid for kind "M".
QString textoNotaInfAdicional();

// The result of a save: false with the message to show when an insert was refused.
struct ResultadoGuardado {
    bool correcto = true;
    QString mensaje;
};
// Inserts the data-access object's buffered documents row; false when refused. Tests put
// their own.
using InsertarDocumento = std::function<bool()>;

// Writes the request's documents: every row of the section, presented or not, in one
// transaction that first removes the stored ones. A refused insert undoes all of it (the
// stored documents and the section stay as they were) and gives its message. After a save
// every row is stored (Existe 1) and the section is unchanged. Other failures raise.
ResultadoGuardado bGuardarDocumentos(EstadoEditor& estado, const VistaEditor& vista,
                                     Rejilla& rejilla, const InsertarDocumento& insertar = {});

}  // namespace pi
