#pragma once

#include <QString>
#include <QStringList>

namespace pi {

// The request code under which a service's stored courses are kept while its editor is open
// in mode 2; no request has it and the export never reads it.
inline constexpr qint64 CodigoSolicitudRespaldo = 9999999999LL;

// Deletes a stored request with every row that belongs to it: its rows in every child table
// (SOL_...), then its header in SOLICITUDES, all in one transaction, so a failure leaves the
// whole request in place. A lock held by another program is waited out (and asked about) as
// for every write of the data-access object. `tipoSolicitud` is the request type (1, 2 or 3; it
// only orders the statements), `codigoSolicitud` the CI_SOLICITUD as text, `formulario` the name of
// the form that deletes, for the error report. A failure is reported (error dialog and Errores.log)
// and gives false; a code that no row holds deletes nothing and is no failure.
bool BorrarSolicitud(int tipoSolicitud, const QString& codigoSolicitud, const QString& formulario);

// Deletes every row stored under `codigo` in the request tables when SOLICITUDES holds no
// request of that code: what a request never saved left behind (the technical-service editor
// stores at once; a killed program or a closed editor never saved the header). A saved
// request, and the courses' backup code, are left alone. One transaction; a failure is
// reported (as of `formulario` and `procedimiento`) and gives false, with nothing deleted.
bool BorrarFilasSinSolicitud(qint64 codigo, const QString& formulario,
                             const QString& procedimiento);

// Deletes the rows of one table whose key column holds the value (a whole number). The
// program's own table and column names only. Reports its failure and gives false.
bool BorrarTabla(const QString& tabla, const QString& columnaClave, const QString& valorClave,
                 const QString& formulario);

// The tables BorrarSolicitud clears for a request type, in order, SOLICITUDES last.
QStringList tablasSolicitud(int tipoSolicitud);
// The column of a request table that holds the request's code.
QString columnaSolicitud(const QString& tabla);

}  // namespace pi
