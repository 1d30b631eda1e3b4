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
// keeps as it is. Only what a window offers is refused, since only there can the user choose
// another: the producer of an agricultural parcel only with the API mark, which shows it. What
// no window shows (that producer without the mark, the agrological unit of any parcel) goes out
// empty, as for a parcel entered today, unless it names a row of the request and fits its field.

// The refusal of request `codigo` when any parcel the export writes (a grouping's parcels;
// the agricultural parcels of a production activity, for `tipoActividad` "O") names such a
// number: each parcel as its grid shows it and what it lacks, the first ten, then "y N más";
// a print's (`imprimir`) says that nothing was printed. None when every parcel names rows the
// request has. One statement for each table of parcels.
std::optional<QString> parcelasSinFilaNombrada(db::Connection& bd, qint64 codigo,
                                               const QString& tipoActividad, bool imprimir = false);

// The numbers of request `codigo`'s producers, UHCs, technical services and agrological units,
// and its API mark, read when an export run starts, so that its writers tell a parcel that
// names one the request has not as they write it, without a statement per parcel.
class FilasNombradas {
  public:
    FilasNombradas(db::Connection& bd, qint64 codigo);
    // Whether `q`'s current parcel names a producer or a UHC (and, for an agricultural
    // parcel, a technical service) the request has no row for, among those its window offers,
    // as parcelasSinFilaNombrada tells it.
    bool faltaAlguna(const ConsultaExportacion& q, bool agricola) const;
    // What the file carries of `q`'s current parcel for the producer of an agricultural parcel
    // and for the agrological unit (`columna`): as stored when a window shows it, or it names a
    // row of the request within its field's `maximo`; Null (written empty) otherwise.
    QVariant valorExportado(const ConsultaExportacion& q, const char* columna, bool agricola,
                            qint64 maximo) const;

  private:
    std::array<QSet<qint64>, 4> numeros_;  // producers, UHCs, services, agrological units
    bool api_ = false;                     // the request's API mark, as its editor shows it
};

}  // namespace pi
