#pragma once

#include "app/BorrarSolicitud.h"  // CodigoSolicitudRespaldo

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace pi {

struct DatosRejilla;
namespace db {
class Connection;
}

// The courses of one technical service as the technical-service editor keeps them: the rows
// of SOL_TITULOS_SSTT of the request and the service, with the course's description and
// centre beside them, and the four writes the editor makes itself. Values are bound; keys and
// row ids are 64-bit.

// The course grid's columns, in order.
const QStringList& clavesCursos();

// The next row ids of SOL_TITULOS_SSTT: "[maximoIDCursos]" read once (1 for an empty table),
// then counted on, so the rows of one operation take consecutive ids.
class IdsCursos {
  public:
    explicit IdsCursos(db::Connection& bd) : bd_(bd) {}
    qint64 siguiente();

  private:
    db::Connection& bd_;
    std::optional<qint64> siguiente_;
};

// The date of a course cell (text::fechaDeValor): a date, a date text or the stored ISO text;
// null for an empty cell or a text that is no date.
QVariant fechaCurso(const QVariant& celda);
// What the technical-service editor says of a date text that is no date.
inline const QString kFechaIncorrecta = QStringLiteral("La fecha introducida es incorrecta.");
// A text typed into a course's date cell, read as every date text is (text::leerFecha): what
// the cell then holds, the date as "dd/mm/yyyy" ("" for an empty text); nothing when the text
// is no date.
std::optional<QString> fechaTecleadaCurso(const QString& texto);
// Whether a course of that kind and code is stored with its date ("M", other than "9").
bool cursoConFecha(const QString& tipoActividad, const QString& curso);

// Whether a course row was read from the database (its CI_SOLICITUD is a code above 0); a
// row added in the grid carries none.
bool esCursoGuardado(const QVariant& codigoSolicitud);

// The stored courses of the request and the service into `cursos` ("Cursos obtentores por
// solicitud" for kind "O", "Cursos manipuladores por solicitud" for "M"); other kinds leave
// them alone. Raises on failure.
void LeerCursos(db::Connection& bd, const QString& tipoActividad, qint64 codigo, qint64 servicio,
                DatosRejilla& cursos);

// Inserts the rows added in the grid under the service's stored key. Kind "O" and course
// "9" take the zero date and centre 0; any other course of kind "M" its date and centre
// (0 without one), and without a date none is stored: it raises. Runs inside the caller's
// transaction; raises on failure.
void GuardarCursosNuevos(db::Connection& bd, qint64 codigo, qint64 servicio,
                         const QString& tipoActividad, const DatosRejilla& cursos);
// The centre given in the grid to a stored course of the service (its row changed,
// Modificada 2), which is found as BorrarCursoGuardado finds it. Runs inside the caller's
// transaction; raises on failure.
void GuardarCentrosCursos(db::Connection& bd, qint64 codigo, qint64 servicio,
                          const DatosRejilla& cursos);
// After the insert is committed: the added rows become stored rows of the service.
void MarcarCursosGuardados(DatosRejilla& cursos, qint64 codigo, qint64 servicio);

// A copy of the service's stored courses under CodigoSolicitudRespaldo, in one transaction.
void RespaldarCursos(db::Connection& bd, qint64 codigo, qint64 servicio);
// The copied courses whose code the service no longer has are stored again (new row ids),
// then every copy is deleted; one transaction.
void RestaurarCursos(db::Connection& bd, qint64 codigo, qint64 servicio);
// Deletes the copies of every service (inside the caller's transaction, if any).
void BorrarRespaldoCursos(db::Connection& bd);

// Deletes one stored course of the service: by code and date, or every row of course "9". A
// course stored without a date (or with one that cannot be read) is found by what is stored.
void BorrarCursoGuardado(db::Connection& bd, qint64 codigo, const QVariant& servicio,
                         const QString& curso, const QVariant& fecha);

}  // namespace pi
