#pragma once

#include <QString>
#include <QStringList>

namespace pi {

// The list of enclosures whose agricultural parcel code is used by more than one producer of
// a grouping: a tab-separated text file, opened afterwards in the spreadsheet program.

// Its column titles, in order; every row the caller hands in carries these twelve values.
const QStringList& titulosErroresCodParcela();

// The file's name for a holder: the CIF/NIF directly followed by "(ERRORES-CodParcela).xls".
// Only the letters A-Z and digits of the CIF/NIF are kept, as in the export's file names, so
// the name always lands in the chosen folder.
QString sNombreFicheroErroresCodParcela(const QString& cifNif);

// Writes the list into `carpeta` (replacing a previous one of the holder) as Windows-1252
// text: the titles joined by TAB, CR LF, `textoErrores` unchanged (each of its rows begins
// with CR LF, so the second line is empty) and a final CR LF; then hands it to the shell,
// whose outcome is not looked at. 0 when written; otherwise the error number:
// errores::RutaInexistente, errores::PermisoDenegado, errores::DiscoLleno or
// errores::EntradaSalida.
long lGenerarErroresCodParcela(const QString& carpeta, const QString& cifNif,
                               const QString& textoErrores);

// The pace of the progress window's animation for a run over `cantidad` items.
long lCalcularPasoProgreso(long long cantidad);

}  // namespace pi
