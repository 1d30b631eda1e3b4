#pragma once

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

// Every such number.
const std::vector<ClaveFichero>& clavesFichero();
// The one of that table and column (regardless of case), none when the file writes no
// number of fixed width there.
const ClaveFichero* claveFichero(const QString& tabla, const QString& columna);

// What the user is told when a request has more rows of a kind than the file can number:
// they can be kept, not exported.
QString avisoFilasDeMas(const ClaveFichero& clave);
// That warning when `filas` rows of the table's section pass what its number holds.
std::optional<QString> avisoFilasDeMas(const QString& tabla, qint64 filas);

// Numbers of a request stored wider than its file field (an earlier version numbered over all
// requests) are given again from 1, in their order, with every row that points to them
// following, in one transaction; a number that a row points to without a row behind it is
// left unused, so that no reference moves to another row. Requests whose numbers fit, and
// rows more than their field can number, are not touched. True when anything was
// renumbered. Failures raise, with nothing changed.
bool AjustarClavesSolicitud(db::Connection& bd, qint64 codigo);
// The same on the open database as an editor loads the request, before its sections: a
// failure is reported under the form's name and the request shows as it is stored.
void AjustarClavesAlCargar(const QString& formulario, qint64 codigo);

}  // namespace pi
