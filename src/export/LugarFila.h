#pragma once

#include <QString>
#include <QVariant>

#include <functional>

namespace pi {

class LecturaExportacion;
struct DisposicionRegistro;

// Where a stored row that the export writes is, as the user finds it in the editors: the
// section by its grid's title and the row by what the grid shows of it. A refused value
// names it (textoRechazo) instead of the line of the file, which the user never sees.

// A parcel as the grids show it: "de <municipality> (polígono 3, parcela 45, recinto 2)", or
// "del municipio <code> (…)" for a municipality without a name; no enclosure when it has none.
QString parcelaComoEnRejilla(const QString& municipio, const QVariant& codigoMunicipio,
                             const QVariant& poligono, const QVariant& parcela,
                             const QVariant& recinto);

// A column of the row, by name (Null for one it does not have).
using CampoFila = std::function<QVariant(const char* columna)>;

// "En «Parcelas», la parcela de Alcolar (polígono 6, parcela 17, recinto 3)" for a row written
// with `disposicion` in request `codigo`: the names the grids show (municipality, product,
// regulation, guarantee, document, the service of a course) are read through `lectura`.
// `claveCompleta` names a handling activity by its guarantee and service too, for a row that
// hangs from an activity no grid shows.
QString lugarFila(const DisposicionRegistro& disposicion, const CampoFila& campo,
                  LecturaExportacion& lectura, qint64 codigo, bool claveCompleta = false);

}  // namespace pi
