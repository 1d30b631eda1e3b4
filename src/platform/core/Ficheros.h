#pragma once

#include <QString>
#include <QStringList>

namespace pi {

// Moves origen to destino; an existing destino is replaced in one step (rename), so it is
// never missing nor half written. On failure both stay as they were and `motivo` says why.
bool reemplazarFichero(const QString& origen, const QString& destino, QString* motivo);

// Work files: a file written whole in `carpeta` before it takes another's place is named
// `marca`, 32 lowercase hexadecimal digits and ".tmp", a name only the program gives. What a
// run killed before its rename leaves is known by that form alone, never by its content, so
// a file of the user's is never taken for one whatever it holds.
QString ficheroTrabajo(const QString& carpeta, const QString& marca);
// Whether `nombre` (without folder) is such a name for `marca`, bare or followed by one of
// `anexos` (the files a database engine keeps beside it).
bool esFicheroTrabajo(const QString& nombre, const QString& marca, const QStringList& anexos = {});
// Removes the files of `carpeta` with such a name; any other file stays.
void borrarFicherosTrabajo(const QString& carpeta, const QString& marca,
                           const QStringList& anexos = {});

}  // namespace pi
