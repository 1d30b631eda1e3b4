/*
 * Implements the windowless grid over a DatosRejilla: column layout by key, the mapping between
 * grid rows and view rows, moving the current row, one row of pending values, and storing that row
 * into the matrix or appending the new-row line. Every structural change is bracketed by
 * antesDeCambiar and despuesDeCambiar so a view never reads absent rows, while cell and layout
 * changes are reported through filaCambiada and columnasCambiadas. Writes land in pendientes_, a
 * copy of the current row as shown. actualizar converts that copy through escritura, then writes
 * it into its matrix row or appends it when the current row is kLineaNueva. Moving to another row
 * calls actualizar first, so pending values are stored or the move fails.
 */
#include "platform/rejilla/RejillaMatriz.h"

namespace pi {

namespace {

// Every "no such row" or "not allowed now" failure goes through here with ArgumentoNoValido; being
// noreturn, callers need no return after it.
[[noreturn]] void noValido(const QString& texto) {
    throw ErrorRejilla(errores::ArgumentoNoValido, texto);
}

}  // namespace

int posicionColumnaObligada(const Rejilla& rejilla, const QString& clave) {
    const int p = rejilla.posicionColumna(clave);
    // posicionColumna answers 0 for an unknown key, and positions start at 1, so 0 is the only
    // failure.
    if (p == 0)
        throw ErrorRejilla(errores::FueraDeIntervalo,
                           QStringLiteral("La rejilla no tiene la columna %1.").arg(clave));
    return p;
}

// ---------------------------------------------------------------- matrix and columns

void RejillaMatriz::ponDatos(DatosRejilla* datos) {
    // Pending values belong to the previous matrix, so they are dropped inside the reset bracket;
    // numFilas_ is left for the form to set.
    antesDeCambiar(Cambio::Reinicio, 0);
    datos_ = datos;
    descartarPendientes();
    despuesDeCambiar(Cambio::Reinicio);
}

ColumnaRejilla& RejillaMatriz::anadirColumna(const QString& clave, const QString& titulo,
                                             int anchoTwips, bool visible) {
    // A new column changes the width of the pending row, so it is dropped before the column goes
    // in.
    antesDeCambiar(Cambio::Reinicio, 0);
    descartarPendientes();
    columnas_.push_back({clave, titulo, anchoTwips, visible});
    despuesDeCambiar(Cambio::Reinicio);
    columnasCambiadas(0);
    // The reference points into columnas_ and stays valid only until the next column is added or
    // removed, as the vector may move its elements.
    return columnas_.back();
}

void RejillaMatriz::quitarColumnas() {
    antesDeCambiar(Cambio::Reinicio, 0);
    descartarPendientes();
    columnas_.clear();
    // No column is left to be current; the current row is kept.
    columnaActual_ = 0;
    despuesDeCambiar(Cambio::Reinicio);
    columnasCambiadas(0);
}

const ColumnaRejilla& RejillaMatriz::columna(int posicion) const {
    // comprobarColumna throws for any position outside 1 .. numColumnas(), so the index is always
    // in range.
    return columnas_[size_t(comprobarColumna(posicion) - 1)];
}

QStringList RejillaMatriz::claves() const {
    QStringList r;
    for (const auto& c : columnas_) r << c.clave;
    return r;
}

int RejillaMatriz::comprobarColumna(int columna) const {
    if (columna < 1 || columna > numColumnas())
        throw ErrorRejilla(errores::FueraDeIntervalo,
                           QStringLiteral("La rejilla no tiene la columna %1.").arg(columna));
    return columna;
}

template <class T>
void RejillaMatriz::ponPropiedad(const QString& clave, T ColumnaRejilla::*campo, T valor) {
    // One key lookup, then only that column is redrawn; e.g. ponAncho("IMPORTE", 1440) sets
    // anchoTwips of the column at the key's position p and reports column p.
    const int p = posicionColumnaObligada(*this, clave);
    columnas_[size_t(p - 1)].*campo = std::move(valor);
    columnasCambiadas(p);
}

void RejillaMatriz::ponTitulo(const QString& clave, const QString& titulo) {
    ponPropiedad(clave, &ColumnaRejilla::titulo, titulo);
}
void RejillaMatriz::ponAncho(const QString& clave, int anchoTwips) {
    ponPropiedad(clave, &ColumnaRejilla::anchoTwips, anchoTwips);
}
void RejillaMatriz::ponVisible(const QString& clave, bool visible) {
    ponPropiedad(clave, &ColumnaRejilla::visible, visible);
}
void RejillaMatriz::ponCasilla(const QString& clave, bool casilla) {
    ponPropiedad(clave, &ColumnaRejilla::casilla, casilla);
}
void RejillaMatriz::ponEditable(const QString& clave, bool editable) {
    ponPropiedad(clave, &ColumnaRejilla::editable, editable);
}
void RejillaMatriz::ponDerecha(const QString& clave, bool derecha) {
    ponPropiedad(clave, &ColumnaRejilla::derecha, derecha);
}
void RejillaMatriz::ponBoton(const QString& clave, bool boton) {
    ponPropiedad(clave, &ColumnaRejilla::boton, boton);
}

int RejillaMatriz::posicionColumna(const QString& clave) const {
    for (size_t i = 0; i < columnas_.size(); ++i)
        if (columnas_[i].clave.compare(clave, Qt::CaseInsensitive) == 0) return int(i) + 1;
    return 0;
}

QString RejillaMatriz::claveColumna(int columna) const {
    return columnas_[size_t(comprobarColumna(columna) - 1)].clave;
}

// ---------------------------------------------------------------- view rows

int RejillaMatriz::filaDeVista(int filaVista) const {
    // With numFilas_ 3, view rows 0..2 give rows 1..3, view row 3 gives kLineaNueva when the line
    // is visible, and anything else gives 0.
    if (filaVista >= 0 && filaVista < numFilas_) return filaVista + 1;
    if (filaVista == numFilas_ && lineaNuevaVisible()) return kLineaNueva;
    return 0;
}

int RejillaMatriz::vistaDeFila(int fila) const {
    // The inverse: row 3 gives view row 2, kLineaNueva gives numFilas_, and 0 gives -1.
    if (fila > 0) return fila - 1;
    if (fila == kLineaNueva) return numFilas_;
    return -1;
}

QVariant RejillaMatriz::valorMostrado(int fila, int columna) const {
    if (columna < 1 || columna > numColumnas()) return {};
    // The current row shows its pending values, even on the new-row line, which has no matrix row;
    // they are already in grid form, so lectura is not applied again.
    if (fila == filaActual_ && pendientes_) return (*pendientes_)[columna - 1];
    if (fila < 1 || fila > numFilas_) return {};
    QVariant v;
    // A row or column the grid counts but the matrix lacks shows null instead of failing.
    if (datos_ && fila <= datos_->matriz.filas() && columna <= datos_->matriz.columnas())
        v = datos_->matriz(columna - 1, fila - 1);
    return eventos_.lectura ? eventos_.lectura(fila, columna, v) : v;
}

// ---------------------------------------------------------------- rows

template <class F>
void RejillaMatriz::cambiarLinea(bool visibleDespues, F&& cambio) {
    // When the new-row line keeps its visibility the change runs alone; otherwise it is told as an
    // insertion or deletion of view row numFilas_, where the line sits.
    const bool antes = lineaNuevaVisible();
    if (antes == visibleDespues) {
        cambio();
        return;
    }
    const Cambio tipo = visibleDespues ? Cambio::Insercion : Cambio::Borrado;
    antesDeCambiar(tipo, numFilas_);
    cambio();
    despuesDeCambiar(tipo);
}

void RejillaMatriz::ponNumFilas(int filas) {
    if (filas < 0) noValido(QStringLiteral("Número de filas no válido."));
    const int anterior = filaActual_;
    antesDeCambiar(Cambio::Reinicio, 0);
    descartarPendientes();
    numFilas_ = filas;
    // The current row is clamped to the new count: row 5 with 3 rows becomes 3, and 0 rows leave
    // 0; kLineaNueva and 0 are never above filas, so they stay.
    if (filaActual_ > filas) filaActual_ = filas;
    despuesDeCambiar(Cambio::Reinicio);
    actualSincronizada();
    // cambioFila is raised only when the clamp moved the current row.
    if (anterior != filaActual_ && eventos_.cambioFila) eventos_.cambioFila(anterior);
}

void RejillaMatriz::refrescar() {
    // Pending values are dropped unstored, then every row is redrawn.
    descartarPendientes();
    filaCambiada(-1);
}

void RejillaMatriz::refrescarFila(int fila) {
    if (fila < 1 || fila > numFilas_) noValido(QStringLiteral("No existe la fila %1.").arg(fila));
    // Refreshing another row keeps the current row's pending values.
    if (fila == filaActual_) descartarPendientes();
    filaCambiada(fila - 1);
}

int RejillaMatriz::posicionDeMarcador(int marcador) const {
    if (marcador < 1 || marcador > numFilas_)
        noValido(QStringLiteral("No existe la fila %1.").arg(marcador));
    return marcador;
}

void RejillaMatriz::ponFilaActual(int fila) {
    // Staying on the same row does not store its pending values.
    if (fila == filaActual_) return;
    if (fila < kLineaNueva) noValido(QStringLiteral("No existe la fila %1.").arg(fila));
    if (fila == kLineaNueva && !permitirAnadir_)
        noValido(QStringLiteral("La rejilla no admite filas nuevas."));
    // If storing throws, the current row does not change and the values stay pending.
    actualizar();  // leaving the row stores it; leaving the new-row line appends it
    // Checked only after storing, because leaving the new-row line appends a row: with 3 rows,
    // moving from the line to 4 first appends row 4.
    if (fila > numFilas_) noValido(QStringLiteral("No existe la fila %1.").arg(fila));
    const int anterior = filaActual_;
    // The events of the store may already have moved the current row.
    if (anterior == fila) return;
    // The line stays shown while adding is allowed or when it becomes current; leaving it when
    // adding is off removes it from the view.
    cambiarLinea(permitirAnadir_ || fila == kLineaNueva, [&] {
        descartarPendientes();
        filaActual_ = fila;
    });
    actualSincronizada();
    if (eventos_.cambioFila) eventos_.cambioFila(anterior);
}

void RejillaMatriz::ponColumnaActual(int columna) {
    // 0 clears the current column; any other value must be a valid position.
    columnaActual_ = columna == 0 ? 0 : comprobarColumna(columna);
    actualSincronizada();
}

void RejillaMatriz::ponPermitirAnadir(bool permitir) {
    // Turning adding off while the line is current keeps it shown until the grid leaves it.
    cambiarLinea(permitir || filaActual_ == kLineaNueva, [&] { permitirAnadir_ = permitir; });
}

void RejillaMatriz::ponPermitirEditar(bool permitir) {
    permitirEditar_ = permitir;
    columnasCambiadas(0);
}

void RejillaMatriz::borrarFilaActual() {
    if (!permitirBorrar_) noValido(QStringLiteral("La rejilla no admite borrar filas."));
    const int fila = filaActual_;
    if (fila == 0) noValido(QStringLiteral("No hay fila actual."));
    if (fila == kLineaNueva) {
        // Nothing of the new-row line is in the matrix: it is redrawn empty, removed from the view
        // unless adding is allowed, and the grid is left with no current row.
        filaCambiada(numFilas_);
        cambiarLinea(permitirAnadir_, [&] {
            descartarPendientes();
            filaActual_ = 0;
        });
    } else {
        // The row must exist both in the data's count and in the matrix.
        if (!datos_ || fila > datos_->lNumFilas || fila > datos_->matriz.filas())
            throw ErrorRejilla(errores::FueraDeIntervalo,
                               QStringLiteral("No existe la fila %1.").arg(fila));
        antesDeCambiar(Cambio::Borrado, fila - 1);
        descartarPendientes();
        BorrarFilaMatriz(fila, *datos_);  // the unbound delete
        --numFilas_;
        // The row that moved into the gap becomes current, or the new last row: deleting row 5 of
        // 5 leaves 4, deleting the only row leaves 0.
        filaActual_ = std::min(fila, numFilas_);
        despuesDeCambiar(Cambio::Borrado);
    }
    actualSincronizada();
    // cambioFila receives the deleted row's number, even when the current row number did not
    // change.
    if (eventos_.cambioFila) eventos_.cambioFila(fila);
}

// ---------------------------------------------------------------- cells

QVariant RejillaMatriz::valor(int columna) const {
    comprobarColumna(columna);
    if (filaActual_ == 0) noValido(QStringLiteral("No hay fila actual."));
    return valorMostrado(filaActual_, columna);
}

void RejillaMatriz::asegurarPendientes() {
    // The snapshot is taken on the first write and goes through lectura, so it holds what the grid
    // shows; on the new-row line every cell starts null.
    if (pendientes_) return;
    QVariantList valores;
    valores.reserve(numColumnas());
    for (int c = 1; c <= numColumnas(); ++c) valores << valorMostrado(filaActual_, c);
    pendientes_ = std::move(valores);
}

void RejillaMatriz::descartarPendientes() {
    pendientes_.reset();
    sucia_ = false;
}

bool RejillaMatriz::ponValor(int columna, const QVariant& valor) {
    comprobarColumna(columna);
    if (filaActual_ == 0) noValido(QStringLiteral("No hay fila actual."));
    // Remembered so that a refused first write leaves no pending row behind.
    const bool suciaAntes = sucia_;
    asegurarPendientes();
    QVariant anterior = (*pendientes_)[columna - 1];
    (*pendientes_)[columna - 1] = valor;
    // The check sees the new value; a refusal (or a failing check) puts the old one back.
    auto devolver = [&] {
        // The handler may have moved the grid, dropping the pending row; then there is nothing to
        // put back.
        if (!pendientes_) return;
        (*pendientes_)[columna - 1] = anterior;
        // For the row's first write, dropping the snapshot returns the row to showing the matrix.
        if (!suciaAntes) descartarPendientes();
    };
    bool cancelar = false;
    if (eventos_.antesActualizarColumna) {
        try {
            eventos_.antesActualizarColumna(columna, anterior, cancelar);
        } catch (...) {
            devolver();
            throw;
        }
    }
    if (cancelar) {
        devolver();
        return false;
    }
    if (!pendientes_) {  // the check moved the grid elsewhere: nothing left to write into
        return false;
    }
    sucia_ = true;
    filaCambiada(vistaDeFila(filaActual_));
    if (eventos_.cambio) eventos_.cambio();
    if (eventos_.despuesActualizarColumna) eventos_.despuesActualizarColumna(columna);
    return true;
}

int RejillaMatriz::estadoEdicion() const {
    // Typing in a cell counts as editing even before any value is accepted.
    return (sucia_ || editandoCelda()) ? 1 : 0;
}

void RejillaMatriz::ponEstadoEdicion(int estado) {
    editarCelda(estado != 0);
}

void RejillaMatriz::actualizar() {
    // Ends typing first, so the text being typed is pending before the row is stored.
    editarCelda(false);
    // Nothing to store without an accepted write, a pending row or a current row.
    if (!sucia_ || !pendientes_ || filaActual_ == 0) return;
    if (filaActual_ > 0) {
        const int fila = filaActual_;
        if (!datos_ || fila > datos_->lNumFilas || fila > datos_->matriz.filas())
            throw ErrorRejilla(errores::FueraDeIntervalo,
                               QStringLiteral("No existe la fila %1.").arg(fila));
        // Converted first: a failing conversion stores nothing and keeps the values pending.
        const int columnas = std::min<int>(datos_->matriz.columnas(), int(pendientes_->size()));
        QVariantList valores;
        for (int c = 0; c < columnas; ++c) {
            const QVariant& v = (*pendientes_)[c];
            valores << (eventos_.escritura ? eventos_.escritura(fila, c + 1, v) : v);
        }
        // Written only after every conversion succeeded, so the matrix row never holds half a row.
        for (int c = 0; c < columnas; ++c) datos_->matriz(c, fila - 1) = valores[c];
        descartarPendientes();
        filaCambiada(fila - 1);
    } else {
        if (!datos_) noValido(QStringLiteral("La rejilla no tiene datos."));
        // The unbound add-new first: when the matrix refuses the row, its values stay pending
        // and the view has not been told of a row that never came. Its cells are converted
        // as an updated row's are.
        QVariantList valores = *pendientes_;
        if (eventos_.escritura)
            for (int c = 0; c < valores.size(); ++c)
                valores[c] = eventos_.escritura(numFilas_ + 1, c + 1, valores[c]);
        const int nueva = AgregarFilaMatriz(valores, *datos_);
        descartarPendientes();
        filaCambiada(numFilas_);  // the line shows empty again before the row goes in above it
        // The new row goes in at view row numFilas_, where the line was, pushing the line down
        // one.
        antesDeCambiar(Cambio::Insercion, numFilas_);
        ++numFilas_;
        despuesDeCambiar(Cambio::Insercion);
        actualSincronizada();
        if (eventos_.filaAnadida) eventos_.filaAnadida(nueva);
    }
    // Raised after both the update and the add-new path, once the values are in the matrix.
    if (eventos_.despuesActualizar) eventos_.despuesActualizar();
}

}  // namespace pi
