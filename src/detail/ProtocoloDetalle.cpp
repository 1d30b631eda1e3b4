/*
 * Carries a detail editor's row into the caller's grid and takes it out again. abrir records the
 * grid and mode and, outside a new row, the current row's position and every cell;
 * GuardarEnRejilla marks the row state, then writes keys and stages through escribir, which stops
 * for good at the first failed write; Aceptar runs it after the editor's own check. Cancelar and
 * DeshacerEscritura either put the remembered cells back through restaurar or delete the appended
 * row. The global gValidacionCorrecta is shared with the grid's checks: Aceptar sets it true, a
 * refused value clears it.
 */
#include "detail/ProtocoloDetalle.h"

#include "common/Busqueda.h"
#include "common/DatosRejilla.h"
#include "common/Detalle.h"
#include "platform/rejilla/Rejilla.h"

namespace pi {

namespace {

const QString kModificada = QStringLiteral("Modificada");
const QString kExiste = QStringLiteral("Existe");
const QString kModificado = QStringLiteral("Modificado");

// Holds the grid's change reaction off for the scope.
class SinReaccionCambio {
  public:
    // The handler is moved out and left null; the destructor moves it back, so it returns on every
    // exit from the scope, and copying is deleted so one handler is never restored twice.
    explicit SinReaccionCambio(Rejilla& r) : r_(r), cambio_(std::move(r.eventos().cambio)) {
        r_.eventos().cambio = nullptr;
    }
    ~SinReaccionCambio() { r_.eventos().cambio = std::move(cambio_); }
    SinReaccionCambio(const SinReaccionCambio&) = delete;
    SinReaccionCambio& operator=(const SinReaccionCambio&) = delete;

  private:
    Rejilla& r_;
    std::function<void()> cambio_;
};

}  // namespace

void ProtocoloDetalle::escribir(const CeldasDetalle& celdas) {
    for (const auto& [clave, valor] : celdas) {
        // A refusal only clears gValidacionCorrecta and the remaining cells of this set are still
        // written; only fallo_ stops the loop.
        if (fallo_) return;
        // A write that failed (it has reported) rather than being refused ends the write-back:
        // the row is not accepted, and the next cells would only fail again.
        if (!MeteValorR(*rejilla_, clave, valor) && gValidacionCorrecta) {
            fallo_ = true;
            gValidacionCorrecta = false;
        }
    }
}

void ProtocoloDetalle::abrir(Rejilla* rejilla, int modo) {
    rejilla_ = rejilla;
    modo_ = modo;
    inicial_.clear();
    escrito_ = false;
    rechazado_ = false;
    // Nothing is remembered for a new row or without a grid; an empty inicial_ makes restaurar
    // write no cell.
    if (!rejilla_ || modo_ == ModoDetalle::Nuevo) return;
    filaInicial_ = rejilla_->filaActual();
    // Columns are numbered from 1, so inicial_[c - 1] holds column c.
    for (int c = 1; c <= rejilla_->numColumnas(); ++c) inicial_.push_back(rejilla_->valor(c));
}

bool ProtocoloDetalle::GuardarEnRejilla(const CeldasDetalle& claves,
                                        const std::function<EtapasDetalle()>& resto) {
    Rejilla& r = *rejilla_;
    SinReaccionCambio sinCambio(r);
    const bool nueva = modo_ == ModoDetalle::Nuevo;
    const bool modificada = variante_ == VarianteEstado::Modificada;
    fallo_ = false;
    r.ponPermitirEditar(true);
    // The row to return to when a new row is given up; it stays 0 outside mode 1.
    int anterior = 0;
    if (nueva) {
        r.ponPermitirAnadir(true);
        anterior = r.filaActual();
        r.ponFilaActual(kLineaNueva);
        if (modificada) MeteValorR(r, kModificada, QVariant::fromValue<qint16>(1));
    } else if (modo_ == ModoDetalle::Cambiar) {
        if (modificada) {
            // Only a stored, unchanged row (0) becomes 2; a row already marked 1 or 2 keeps its
            // mark.
            if (vDameValorR(r, kModificada).toString() == QLatin1String("0"))
                MeteValorR(r, kModificada, QVariant::fromValue<qint16>(2));
        } else if (vDameValorR(r, kExiste).toString() == QLatin1String("1")) {
            MeteValorR(r, kModificado, QVariant::fromValue<qint16>(1));
        }
    }
    escribir(claves);
    // 0 when a key was refused; otherwise the stage loop records the first refused stage.
    etapaRechazada_ = gValidacionCorrecta ? -1 : 0;
    if (!fallo_ && (gValidacionCorrecta || !nueva)) {
        const EtapasDetalle etapas = resto ? resto() : EtapasDetalle{};
        // The condition is checked again before each stage: with three stages and a new row
        // refused at the second, etapaRechazada_ becomes 2 and the third is never written.
        for (std::size_t i = 0; i < etapas.size() && !fallo_ && (gValidacionCorrecta || !nueva);
             ++i) {
            escribir(etapas[i]);
            if (!gValidacionCorrecta && etapaRechazada_ < 0) etapaRechazada_ = int(i) + 1;
        }
    } else {
        // Reached after a failed write or a new row whose keys were refused: adding is switched
        // off, editing is ended and the earlier row is current again.
        r.ponPermitirAnadir(false);
        r.ponEstadoEdicion(0);
        r.ponFilaActual(anterior);
    }
    if (!nueva) {
        r.actualizar();
        // escrito_ lets Cancelar restore a changed row that this write-back touched, once it has
        // been refused.
        if (modo_ == ModoDetalle::Cambiar) escrito_ = true;
    } else if (gValidacionCorrecta) {
        // Leaving the new-row line appends the row; it ends as the last and current row.
        r.ponFilaActual(anterior + 1);
        r.ponFilaActual(r.numFilas());
    } else {
        // A value refused among the other columns left the row on the new-row line: leaving
        // it appends the row, which is then the last one.
        if (r.filaActual() == kLineaNueva) r.ponFilaActual(anterior);
        r.ponFilaActual(r.numFilas());
        if (modificada) {
            // The row the grid appended, holding only its state, goes again.
            r.ponPermitirBorrar(true);
            r.borrarFilaActual();
            r.ponPermitirBorrar(false);
        }
    }
    r.ponPermitirEditar(false);
    // Read by Cancelar to decide whether the opening values go back.
    rechazado_ = !gValidacionCorrecta;
    return gValidacionCorrecta;
}

bool ProtocoloDetalle::Aceptar(const std::function<bool()>& validar,
                               const std::function<CeldasDetalle()>& claves,
                               const std::function<EtapasDetalle()>& resto,
                               bool& rechazadoPorRejilla) {
    rechazadoPorRejilla = false;
    etapaRechazada_ = -1;
    // A failed editor check returns before gValidacionCorrecta is touched and before any cell is
    // written, so rechazadoPorRejilla stays false.
    if (validar && !validar()) return false;
    // Reset so that only refusals during this write-back count.
    gValidacionCorrecta = true;
    const bool aceptado = GuardarEnRejilla(claves ? claves() : CeldasDetalle{}, resto);
    rechazadoPorRejilla = !aceptado;
    return aceptado;
}

void ProtocoloDetalle::Cancelar() {
    if (!rejilla_) return;
    if (!gValidacionCorrecta && modo_ == ModoDetalle::Nuevo) rejilla_->ponPermitirAnadir(false);
    // A change that was accepted stays; only a written and refused one is undone.
    if (escrito_ && rechazado_) restaurar();
}

void ProtocoloDetalle::DeshacerEscritura() {
    if (!rejilla_) return;
    if (modo_ != ModoDetalle::Nuevo) {
        restaurar();
        return;
    }
    Rejilla& r = *rejilla_;
    SinReaccionCambio sinCambio(r);
    // An empty grid has no appended row to delete.
    if (r.numFilas() < 1) return;
    // The accepted new row is the grid's last one.
    r.ponFilaActual(r.numFilas());
    r.ponPermitirBorrar(true);
    r.borrarFilaActual();
    r.ponPermitirBorrar(false);
    r.ponPermitirAnadir(false);
}

void ProtocoloDetalle::restaurar() {
    Rejilla& r = *rejilla_;
    SinReaccionCambio sinCambio(r);
    // The remembered cells belong to the row that was current at abrir.
    if (r.filaActual() != filaInicial_) r.ponFilaActual(filaInicial_);
    r.ponPermitirEditar(true);
    const int columnas = std::min<int>(r.numColumnas(), int(inicial_.size()));
    for (int c = 1; c <= columnas; ++c)
        if (r.valor(c) != inicial_[c - 1]) r.ponValor(c, inicial_[c - 1]);
    r.actualizar();
    r.ponPermitirEditar(false);
    escrito_ = false;
}

}  // namespace pi
