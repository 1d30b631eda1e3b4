#pragma once

#include "export/Exportacion.h"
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
// undo a check that passed; the question comes once the file is known to be possible (pasos); the
// deletion is committed once the file is whole on the disk, before it takes its name, or before a
// print's code is given; any other way out puts every row back.
class FilasAusentes {
  public:
    // Request `codigo` as `ventanas` shows it; `verbo`: "exportar" or "imprimir"; `cambios`:
    // whether the editor holds unsaved changes; `recargar` reads again from the database the
    // editor's grids (numero_rejilla, each once, an activity's grid before those of what hangs
    // from it) that list a table rows were deleted from.
    FilasAusentes(qint64 codigo, VentanasSolicitud ventanas, const QString& verbo, bool cambios,
                  std::function<void(const std::vector<int>& rejillas)> recargar);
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
    // The output is made: the deletion stays. False when the database refuses it (another
    // program reading it, a full disk): the user is told that nothing was exported or printed,
    // and the rows stay.
    bool confirmar();
    // The two as the export runs them around its output.
    AntesDeLaSalida pasos();
    // After the output: once the deletion stayed, the grids that listed the rows are read again.
    void recargar();
    // Whether the output was given up here, and the user told so: a no to the question, or a
    // deletion the database refused.
    bool descartada() const { return descartada_; }

  private:
    qint64 codigo_;
    VentanasSolicitud ventanas_;
    QString verbo_;
    bool cambios_;
    std::function<void(const std::vector<int>&)> recargar_;
    std::vector<FilaAQuitar> filas_;
    std::optional<db::Transaction> prueba_;
    bool confirmadas_ = false;
    bool descartada_ = false;
};

}  // namespace pi
