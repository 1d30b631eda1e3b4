#pragma once

#include "common/SentenciaSql.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>
#include <vector>

namespace pi {

class Rejilla;
struct DatosRejilla;

namespace db {
class Connection;
}

// Whether a request is complete enough to be saved, exported or printed. The document checks
// read a documents grid's matrix (the columns of the request's documents statements), finding
// each column by the grid's key: Obligatorio, Presentado, Fecha.

// ---- Rules on values

// A mark cell as the checks read it: 0 (a number, a numeric text or false), "N", null and the
// empty text are unmarked (a document with no mark is not presented); any other value is
// marked.
bool bMarcado(const QVariant& valor);

// Whether a Fecha cell holds no date: null, the empty text or blanks, an invalid date.
bool bFechaVacia(const QVariant& fecha);

// The message a documents row breaks, or "" when it is consistent: a presented document needs
// a date, and a date needs the document presented.
QString sFalloDocumentoPresentado(const QVariant& presentado, const QVariant& fecha);

// The rows among the first `filas` (from 0) holding a mandatory document not presented, in
// order. Raises on a row the matrix lacks.
std::vector<int> DocumentosObligatoriosPendientes(const DatosRejilla& datos,
                                                  int columnaObligatorio, int columnaPresentado,
                                                  int filas);

// What the representative's fields ask for: the colour of the four fields (required while any
// is filled or a representative is required) and the mandatory mark of the representative's
// documents (all four filled, or required).
struct Representante {
    unsigned color;
    int obligatorio;
};
Representante DocumentosRepresentante(const QString& cif, const QString& nombre,
                                      const QString& apellido1, const QString& apellido2,
                                      bool requerido);

// The representative's documents.
inline constexpr int kDocumentosRepresentante[] = {8, 9};

// ---- Checks on a documents grid

// Before an export (`exportar`) or a print: refuses while a mandatory document is not
// presented, after `darFoco` brings the grid forward (its current row does not move) and a
// message names each such document as its row shows it, code and name. True when none is
// missing. The grid's pending row is stored first. A failure (a key the grid lacks, a grid with
// more rows than its matrix, a row the grid cannot store) is reported ("Funciones",
// "ComprobarDocumentosObligatorios") and refuses.
bool ComprobarDocumentosObligatorios(Rejilla& rejilla, const DatosRejilla& datos, bool exportar,
                                     const std::function<void()>& darFoco);

// The same for a modification request: a missing document is a question, and going on is the
// user's choice ("Sí"). Failures are reported ("ComprobarDocumentosObligatoriosMOD") and refuse.
bool ComprobarDocumentosObligatoriosMOD(Rejilla& rejilla, const DatosRejilla& datos);

// Before the documents are saved: every one of the first `filas` rows consistent between
// Presentado and Fecha (the grid's pending row stored first); the first row that is not gives
// its message and false. A failure is raised to the caller, which then does not save.
bool bValidarDocumentosPresentados(Rejilla& rejilla, const DatosRejilla& datos, int filas);

// Whether the code tables still hold document `documento` (sSqlDocumentoEnTablas): one they
// dropped is obligatory for no request, and the rules below pass it by.
bool bDocumentoEnTablas(db::Connection& bd, const QVariant& documento);

// A rule's obligation for document `documento` in a documents grid: its row becomes current and
// takes Obligatorio := `obligatorio` and Modificado := 1. A document the grid does not list, or
// the code tables no longer hold, is passed over.
void MarcarObligacionDocumento(Rejilla& rejilla, const DatosRejilla& datos, int documento,
                               int obligatorio);

// Makes the representative's documents (8 and 9) mandatory or not in the grid, each as
// MarcarObligacionDocumento does; the current row stays on the last found.
void MarcarDocumentosRepresentante(Rejilla& rejilla, const DatosRejilla& datos, int obligatorio);

// ---- Producers of a grouping and its minimum

// The request's producers who are not in rotation and own no agricultural parcel of the
// request, by surnames and name (CI_SOLICITUD, CI_PRODUCTOR, T_NOMBRE, T_APE1, T_APE2,
// T_CIFNIF). A producer without a key owns no parcel and is listed.
SentenciaSql sSqlProductoresSinExplotacion(const QVariant& codigoSolicitud);
// The request's producers, in rotation or not, who own no parcel of the API request.
SentenciaSql sSqlProductoresSinParcela(const QVariant& codigoSolicitud);

// The minimum number of producers of a grouping in force on the date (dd/mm/yyyy or
// yyyy-MM-dd; both ends of a period count), 0 when no period holds it. Nothing after an
// error report (the list cannot be read, the minimum is null, the text is no date): the
// caller must not go on as though there were no minimum.
std::optional<qint32> lTraerMinProductores(const QString& fecha);

}  // namespace pi
