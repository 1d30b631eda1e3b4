#pragma once

#include <QSet>
#include <QString>

#include <optional>
#include <vector>

namespace pi {

namespace db {
class Connection;
}

// A row number that the export file writes in a field of fixed width. The number only has to
// be unique within its request, so each request numbers its rows from 1.
struct ClaveFichero {
    QString tabla;
    QString columna;
    QString columnaSolicitud;  // the column that holds the request code
    qint64 maximo;             // the largest number the file's field holds
    QString filas;             // what the rows are, for the user ("parcelas")
    // The rows of the same request that point to these numbers: table, column and the
    // column of the request code.
    struct Referencia {
        QString tabla;
        QString columna;
        QString columnaSolicitud;
    };
    std::vector<Referencia> referencias;
};

// Every such number: the table of which rows name which number, read by the numbering of new
// rows (NumeracionClave) and by the renumbering on opening (AjustarClavesSolicitud) alike.
const std::vector<ClaveFichero>& clavesFichero();
// The one of that table and column (regardless of case), none when the file writes no
// number of fixed width there.
const ClaveFichero* claveFichero(const QString& tabla, const QString& columna);

// What the user is told when a request has more rows of a kind than the file can number:
// they can be kept, not exported.
QString avisoFilasDeMas(const ClaveFichero& clave);
// What the user is told when such a request is printed: the form carries the file's control
// code, so nothing is printed.
QString avisoFilasDeMasAlImprimir(const ClaveFichero& clave);
// That warning when `filas` rows of the table's section pass what its number holds.
std::optional<QString> avisoFilasDeMas(const QString& tabla, qint64 filas);

// The one rule by which a request's row of a kind gets a new number, used by every saver
// (ContextoGuardado::siguienteClave) and by the renumbering on opening: a new number is never
// one that a row of the request holds (the key's own table) or names (every reference of its
// ClaveFichero, a row that is gone included), nor one given before by the same numbering or
// taken besides (ocupar). While the largest such number is below the file's field, the new one
// is that largest + 1; once the field is full, the lowest number left free; only when none is
// left, past the field (pasada), the largest + 1 again.
class NumeracionClave {
  public:
    // A save's numbering of request `codigo`: the largest number the request holds or names is
    // read at once (one statement), every number it holds or names only when the field is full
    // (one more, once).
    NumeracionClave(db::Connection& bd, ClaveFichero clave, qint64 codigo);
    // The renumbering's: from the lowest number up, never one of `ocupados`.
    NumeracionClave(ClaveFichero clave, const std::vector<qint64>& ocupados);

    const ClaveFichero& clave() const { return clave_; }
    // A number no new row takes (a grid's row that holds it, stored or not).
    void ocupar(qint64 numero);
    // The next number.
    qint64 siguiente();
    // Whether the last number given passed the field (none within it was left).
    bool pasada() const { return pasada_; }

  private:
    void leerOcupados();

    db::Connection* bd_ = nullptr;
    ClaveFichero clave_;
    qint64 codigo_ = 0;
    qint64 ultimo_ = 0;             // the largest number held, named, taken or given
    qint64 primeroDado_ = 0;        // the first number given as a largest + 1 (0: none yet)
    bool leidos_ = false;           // whether ocupados_ holds the request's numbers
    std::vector<qint64> ocupados_;  // those within the field, ascending
    QSet<qint64> tomados_;          // taken besides (ocupar)
    size_t posicion_ = 0;
    qint64 libre_ = 0;  // the last number given as the lowest free
    bool pasada_ = false;
};

// Numbers of a request stored wider than its file field (an earlier version numbered over all
// requests) are given again from 1, in their order, with every row that points to them
// following, in one transaction. A number that rows point to without a row behind it never
// goes to a row: one that fits stays as it is, unused; one wider than the field is given a
// number that fits too (after the rows' own, by the same rule, NumeracionClave), every row
// naming it sharing the new one. Requests whose numbers fit, and rows more than their field
// can number, are not touched. True when anything was renumbered. Failures raise, with
// nothing changed.
bool AjustarClavesSolicitud(db::Connection& bd, qint64 codigo);
// The same on the open database as an editor loads the request, before its sections: a
// failure is reported under the form's name and the request shows as it is stored.
void AjustarClavesAlCargar(const QString& formulario, qint64 codigo);

}  // namespace pi
