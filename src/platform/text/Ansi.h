#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace pi::text {

// Windows-1252, the code page of every text file the program reads or writes.
// A character outside it is written as "?".
QByteArray aAnsi(QStringView texto);
QString desdeAnsi(const QByteArray& bytes);

// Lines joined with CR LF (a CR LF also after the last one) and written in Windows-1252.
// Writes to a temporary file beside the target and renames it, so a failed write never
// leaves half a file. Returns false, with the reason, on failure.
bool escribirLineasAnsi(const QString& ruta, const QStringList& lineas, QString* error = nullptr);
// Appends lines (CR LF after each) to a file, creating it when missing.
bool anadirLineasAnsi(const QString& ruta, const QStringList& lineas, QString* error = nullptr);
// Reads a Windows-1252 file into lines; accepts CR LF and LF-only endings.
bool leerLineasAnsi(const QString& ruta, QStringList* lineas, QString* error = nullptr);

}  // namespace pi::text
