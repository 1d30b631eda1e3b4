#pragma once

#include <QString>

#include <optional>

namespace pi {

namespace db {
class Connection;
}

// A stored row of a request whose code the code tables no longer hold or admit (a product,
// municipality, variety or course removed, a guarantee its product no longer admits): its
// window shows the name blank while the file would still carry the code. Each is looked up as
// its window looks it up: the header's and the producers' municipalities by their fields'
// lookups, the rest as their grids join them.

// The refusal of an export or a print (`verbo`: "exportar", "imprimir") of request `codigo`
// when it has any: the first ten, then "y N más."; none when every code is in the tables.
std::optional<QString> rechazoCodigosRetirados(db::Connection& bd, qint64 codigo,
                                               const QString& tipoActividad, const QString& verbo);

}  // namespace pi
