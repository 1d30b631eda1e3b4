#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace pi::db {
class Connection;
}

namespace pi {

// One item of a code list: its key, kept whole (64 bits), and its text.
struct ElementoLista {
    qint64 clave = 0;
    QString texto;
};

// The regulations that have at least one product for production, by name.
std::vector<ElementoLista> ListaReglamentos(db::Connection& bd);
// The regulation's products for production that are not horticultural, by name; the key is
// the product's row id.
std::vector<ElementoLista> ListaProductosReglamento(db::Connection& bd, qint64 reglamento);

// Of a product row (by its id): its code and its unit; none when there is no such row.
std::optional<QString> CodigoProducto(db::Connection& bd, qint64 id);
std::optional<QString> UnidadProducto(db::Connection& bd, qint64 id);
// The name of a regulation; none when there is no such regulation.
std::optional<QString> NombreReglamento(db::Connection& bd, qint64 reglamento);

// A request's activities all belong to one crop: with activities stored for the request
// (`codSolicitud`, the request code as the editor shows it) under another regulation than
// `reglamentoElegido` (its name), the refusal's message; "" when the choice passes. Only
// stored activities count, not rows of the grid not yet saved.
QString ReglaUnCultivo(db::Connection& bd, const QString& codSolicitud,
                       const QString& reglamentoElegido);

// Whether a quantity as typed (decimal comma, thousands points) is above zero, read as a
// declared quantity (leerCantidad), never by the machine's locale; a text that is no quantity
// is not, and one too large for the sums is (all its digits are stored).
bool CantidadMayorQueCero(const QString& texto);

}  // namespace pi
