#pragma once

#include <QSet>
#include <QString>

#include <array>
#include <optional>

namespace pi {

namespace db {
class Connection;
}
class ConsultaExportacion;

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

// The numbers of request `codigo`'s producers, UHCs and technical services, read in one
// statement when an export run starts, so that its writers tell a parcel that names one the
// request has not as they write it, without a statement per parcel.
class FilasNombradas {
  public:
    FilasNombradas(db::Connection& bd, qint64 codigo);
    // Whether `q`'s current parcel names a producer or a UHC (and, for an agricultural
    // parcel, a technical service) the request has no row for, as parcelasSinFilaNombrada
    // tells it.
    bool faltaAlguna(const ConsultaExportacion& q, bool agricola) const;

  private:
    std::array<QSet<qint64>, 3> numeros_;  // producers, UHCs, services
};

}  // namespace pi
