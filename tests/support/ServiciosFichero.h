#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace pi::test {

// The service numbers that the lines of an export file name (every record with a service
// field) and no SER line of the file carries, as "<record> <number>"; empty for a whole file.
QStringList serviciosSinRegistro(const QByteArray& fichero, const QString& tipoActividad);

// Request 11 of the export's samples as an earlier version could leave it: a handling
// activity, its brand «Vega Alta» and a course name service 3, which it has not.
extern const char* const kFilasServicioAusente;

// The question on rows of a section no window of the request shows, listing `filas` (one
// "- …." line each), up to the verb.
QString preguntaFilasSinVentana(const QString& filas);

}  // namespace pi::test
