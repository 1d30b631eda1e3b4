#pragma once

#include "export/ServiciosAusentes.h"
#include "platform/db/Database.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace pi {

// The rows of the request shown that the export file cannot carry as the windows show them
// (filasAQuitarAntesDeExportar), asked about once before an export or a print and deleted only when
// the file or the print follows. While the request is checked they are deleted on trial, in a
// transaction, so that every check sees the request as it will be written and the deletion cannot
// undo a check that passed; the question comes once every check has passed; the deletion stays only
// once the output is made, and any other way out puts every row back.
class FilasAusentes {
  public:
    // Request `codigo` as `ventanas` shows it; `verbo`: "exportar" or "imprimir"; `cambios`:
    // whether the editor holds unsaved changes; `recargar` reads again the editor's grids that
    // held rows whose deletion stays (quitadas says which).
    FilasAusentes(qint64 codigo, VentanasSolicitud ventanas, const QString& verbo, bool cambios,
                  std::function<void(const FilasAusentes&)> recargar);
    ~FilasAusentes();
    FilasAusentes(const FilasAusentes&) = delete;
    FilasAusentes& operator=(const FilasAusentes&) = delete;

    // Reads the rows and deletes them on trial. False, with the rows listed and nothing
    // deleted, for a print with unsaved changes: deleting would read the grids again over
    // the user's edits.
    bool probar();
    // Whether rows were deleted on trial (the request is then saved: only the print runs with
    // unsaved changes, and it deletes nothing then).
    bool enPrueba() const { return prueba_.has_value(); }
    // How many of the rows deleted on trial are of `tabla`.
    int quitadas(const char* tabla) const;
    // Whether rows of `tabla` naming a missing service were deleted on trial: a grid may still
    // list them, and a check that counts them finds them gone.
    bool sinServicioQuitadas(const char* tabla) const;
    // The question that lists them; true when there are none or the user says yes.
    bool preguntar();
    // The output was made: the deletion stays and the grids that held the rows are read again.
    void confirmar();

  private:
    qint64 codigo_;
    VentanasSolicitud ventanas_;
    QString verbo_;
    bool cambios_;
    std::function<void(const FilasAusentes&)> recargar_;
    std::vector<FilaAQuitar> filas_;
    std::optional<db::Transaction> prueba_;
};

}  // namespace pi
