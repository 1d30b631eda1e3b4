#pragma once

#include <QString>
#include <QVariant>

#include <functional>
#include <utility>
#include <vector>

namespace pi {

class Rejilla;

// How an editor marks the row it writes in the caller's grid.
enum class VarianteEstado {
    // `Modificada`: 1 a new row, 2 a stored row changed (a new row stays 1).
    Modificada,
    // `Existe` / `Modificado`: nothing written into a new row; a changed stored row
    // (`Existe` 1) gets `Modificado` 1.
    ExisteModificado,
};

// Cells of the current row by column key, in the order they are written.
using CeldasDetalle = std::vector<std::pair<QString, QVariant>>;
// The cells after the keys, in stages: a new row refused at one stage writes no later one.
using EtapasDetalle = std::vector<CeldasDetalle>;

// What a record detail editor does with the caller's grid, without its window: the
// write-back of an accepted row (key columns first, so that the grid's checks of one key see
// the others; a new row whose key the grid refuses is taken out again), the accept around it
// and the cancel. The row state is the editor's to write: the grid's own change reaction is
// held off while the editor writes, since what the editor writes is no typing of the user.
class ProtocoloDetalle {
  public:
    explicit ProtocoloDetalle(VarianteEstado variante) : variante_(variante) {}

    // At the opening, once the grid and the mode are known: a change (mode 2) remembers the
    // current row as it is, so that a cancel can put back what a refused accept wrote.
    void abrir(Rejilla* rejilla, int modo);

    // Writes the row: the key cells, then the stages `resto` gives, each only while a new
    // row has had no value refused (a changed or shown row takes them all), then stores the
    // row; a new row ends as the grid's last and current row. Returns gValidacionCorrecta,
    // which the grid's checks clear when they refuse a value; a cell that fails to be written
    // (reported) clears it too and ends the writing, so a failed write-back is never accepted.
    bool GuardarEnRejilla(const CeldasDetalle& claves, const std::function<EtapasDetalle()>& resto);

    // The accept: the editor's own checks (`validar`, which shows its own message), then the
    // write-back. Accepted: true. A refused check leaves `rechazadoPorRejilla` false; a value
    // the grid refused sets it (the editor then focuses its field and stays open).
    bool Aceptar(const std::function<bool()>& validar, const std::function<CeldasDetalle()>& claves,
                 const std::function<EtapasDetalle()>& resto, bool& rechazadoPorRejilla);

    // Where the last write-back met the grid's first refusal: 0 the keys, n the n-th stage;
    // -1 nothing was refused.
    int etapaRechazada() const { return etapaRechazada_; }

    // The user leaves without accepting: adding is switched off after a refused new row, and
    // a changed row that a refused accept partly wrote is put back as it was at the opening.
    void Cancelar();

    // An accepted write-back that must not stand (what came after it failed): a new row is
    // taken out of the grid again, a changed or shown row is put back as it was at the
    // opening. The editor stays open.
    void DeshacerEscritura();

  private:
    void escribir(const CeldasDetalle& celdas);
    void restaurar();

    VarianteEstado variante_;
    Rejilla* rejilla_ = nullptr;
    int modo_ = 0;
    // The row at the opening (mode 2): every cell by column position.
    std::vector<QVariant> inicial_;
    int filaInicial_ = 0;
    bool escrito_ = false;    // a refused accept wrote part of the changed row
    bool rechazado_ = false;  // the last write-back was refused
    bool fallo_ = false;      // a cell of the write-back could not be written
    int etapaRechazada_ = -1;
};

}  // namespace pi
