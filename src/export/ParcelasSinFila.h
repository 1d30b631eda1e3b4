#pragma once

#include <QString>

#include <optional>

namespace pi {

namespace db {
class Connection;
}

// A parcel that names a producer, a UHC or (an agricultural parcel) a technical service by a
// number the request has no row for shows it empty in its grid, and the file could not carry
// it: the number would stand for nothing there. Reached by old data the renumbering on opening
// keeps as it is.

// The refusal of request `codigo` when any parcel the export writes (a grouping's parcels;
// the agricultural parcels of a production activity, for `tipoActividad` "O") names such a
// number: each parcel as its grid shows it and what it lacks, the first ten, then "y N más".
// None when every parcel names rows the request has. One statement for each table of parcels.
std::optional<QString> parcelasSinFilaNombrada(db::Connection& bd, qint64 codigo,
                                               const QString& tipoActividad);

}  // namespace pi
