#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace pi::test {

// The service numbers that the lines of an export file name (every record with a service
// field) and no SER line of the file carries, as "<record> <number>"; empty for a whole file.
QStringList serviciosSinRegistro(const QByteArray& fichero, const QString& tipoActividad);

}  // namespace pi::test
