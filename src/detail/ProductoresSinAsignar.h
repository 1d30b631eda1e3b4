#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace pi {

class Instantanea;

// The list of a request's producers without parcels, as its window shows and saves it.

// The columns' captions, in the order shown and saved.
QStringList titulosProductoresSinAsignar();
// The rows of the list, in the list's order: first surname, second surname, name, CIF/NIF,
// whatever the column order of `productores`.
std::vector<QStringList> filasProductoresSinAsignar(const Instantanea& productores);
// Where the list is saved: "productores_Sin_Asignar.xls" in the program folder.
QString rutaProductoresSinAsignar();
// Writes the list for a spreadsheet program: a caption line, then one line a row, the values
// separated by TAB, in the program's text encoding; the file is replaced whole or not at all.
// Answers 0, or the number of the error that stopped it (errores::PermisoDenegado when the file
// or its folder is write-protected for the user, and nothing is replaced;
// errores::EntradaSalida otherwise).
long GuardarProductoresSinAsignar(const std::vector<QStringList>& filas, const QString& ruta);

}  // namespace pi
