#pragma once

#include "operator/SeccionesEditor.h"

#include <QVariant>

#include <map>
#include <optional>

namespace pi {

class EstadoEditor;

// A whole-number key; none for an empty or unreadable value.
std::optional<qint64> entero(const QVariant& valor);

// The cell rules of the small sections and the technical services, by section number: unique
// register numbers, trade marks, UHC names, guarantees and CIF/NIF; quantities within the
// selected activity's; at most one "OPERADOR TITULADO", none for an API. The guarantee rule
// also writes the chosen guarantee's code into its row.
std::map<int, ReglaCelda> reglasSecciones(EstadoEditor& estado);

// Whether a parcel of the selected activity names the current UHC, the names compared as the
// parcel saver links them (its description is then locked in the UHC editor).
bool UHCEnUso(EstadoEditor& estado);

// Whether a technical service's postgraduate training counts: anything but 0 and "N".
bool postgradoValido(const QVariant& valor);
// The stored letter of a technical service's staff type ("P", "C", "E") for a grid cell that
// holds its text ("SERVICIO TÉCNICO EXTERNO", as an editor writes it) or the letter itself (as
// loaded); none for anything else.
std::optional<QString> letraTipoServicio(const QVariant& celda);
// A technical service's cell as the grid shows it: the staff type as its text, the
// postgraduate training as 0 or 1; other cells unchanged.
QVariant formatoServicio(const QString& clave, const QVariant& valor);

// The captions of the UHC, parcels and producers count labels for the grid's rows.
QString textoTotalUHC(int filas);
QString textoTotalRecintos(int filas);
QString textoTotalProductores(int filas);

}  // namespace pi
