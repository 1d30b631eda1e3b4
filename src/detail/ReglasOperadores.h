#pragma once

#include "detail/ReglasActividad.h"

#include <QString>
#include <QVariant>

#include <vector>

namespace pi::db {
class Connection;
}

namespace pi {

// What the editors of an activity's operators, brands and guarantees share without a window.

// The parts of a register number as the grid shows it ("01/04-00123": characters 1-2, 4-5 and
// 7-11). The community part is only shown: the editors always write "01".
struct PartesRegistro {
    QString comunidad;
    QString provincia;
    QString numero;
};
PartesRegistro PartesRegistroMostrado(const QString& mostrado);
// The nine digits the row takes: "01", the province and the number when both parts hold
// text; "" otherwise (the operator has no register number).
QString RegistroParaFila(const QString& provincia, const QString& numero);

// The unit of the product with that code; "" when no code is given or there is no such row.
QString UnidadDeProducto(db::Connection& bd, const QString& codProducto);
// The quality guarantees allowed for the product, by description; the key is the
// guarantee's own code.
std::vector<ElementoLista> GarantiasDeProducto(db::Connection& bd, const QString& codProducto);

// A quantity cell as the editors show it: two decimals and thousands points ("1.234,50");
// an empty cell stays empty and a text that is no quantity is shown as it is.
QString CantidadMostrada(const QVariant& celda);

}  // namespace pi
