#pragma once

#include <QString>
#include <QVariant>

#include <functional>

namespace pi {

// Row numbers of a grid: 1 .. numFilas() are rows (position = bookmark = matrix row + 1);
// 0 is "no current row"; the new-row line, where a row not yet in the matrix is filled in:
inline constexpr int kLineaNueva = -1;

// The events a grid raises, one handler each (the form's). They run synchronously inside
// the operation that causes them; a handler that fails must trap its own errors.
struct EventosRejilla {
    // A cell of the current row is about to take a value. The grid already holds the new
    // value (vDameValorR reads it); setting `cancelar` puts the old one back.
    std::function<void(int columna, const QVariant& anterior, bool& cancelar)>
        antesActualizarColumna;
    std::function<void(int columna)> despuesActualizarColumna;
    // A cell of the current row changed (by the user or through MeteValorR).
    std::function<void()> cambio;
    // The current row's pending values were stored in the matrix (update or add-new).
    std::function<void()> despuesActualizar;
    // The new-row line was appended to the matrix as row `fila` (its bookmark).
    std::function<void(int fila)> filaAnadida;
    // The current row changed; the row it was on before.
    std::function<void(int filaAnterior)> cambioFila;
    std::function<void()> clic;
    std::function<void()> dobleClic;
    // The cell button of a column of the current row was pressed (clicked, or F4 or Alt+Down
    // in its cell). Only a grid on screen raises it.
    std::function<void(int columna)> botonCelda;
    // Whether the user may change a cell (`fila`, or kLineaNueva, and `columna` from 1): a cell
    // the form keeps from being changed shows no button, takes no Tab stop and no typing (its
    // changes would be dropped). Unset: every cell.
    std::function<bool(int fila, int columna)> celdaCambiable;
    // The user leaves the editor of a cell holding `valor` (Enter, Tab, a click elsewhere, or
    // the grid ending the edit); setting `cancelar` keeps the editor open with what was typed
    // and the focus in it, and nothing is written. The handler may put in `valor` the value to
    // write instead (a date as the grid holds dates). Only a grid on screen raises it.
    std::function<void(int columna, QVariant& valor, bool& cancelar)> validarEdicion;
    // A typed character (13 Enter, 8 Backspace, 27 Escape); setting it to 0 swallows it.
    std::function<void(int& codigo)> teclaPulsada;
    // The grid reads a matrix cell to show it (row, column position); the result is the
    // grid's value. Unset: the matrix value as it is.
    std::function<QVariant(int fila, int columna, const QVariant& valor)> lectura;
    // The grid stores a changed row's cell back into the matrix. Unset: as it is.
    std::function<QVariant(int fila, int columna, const QVariant& valor)> escritura;
};

// A grid shown over a DatosRejilla, as the shared cell procedures, the detail editors and
// the section checks use it. Columns are found by key and numbered from 1 in the matrix's
// column order. Invalid requests fail with ErrorRejilla.
class Rejilla {
  public:
    virtual ~Rejilla() = default;

    // Rows the grid shows (its item count; the form sets it after filling the matrix).
    virtual int numFilas() const = 0;
    virtual void ponNumFilas(int filas) = 0;
    // Re-reads every row from the matrix, dropping uncommitted values.
    virtual void refrescar() = 0;
    virtual void refrescarFila(int fila) = 0;
    // Position of the row with a bookmark (the grid is never sorted: the same number).
    virtual int posicionDeMarcador(int marcador) const = 0;

    // Current row: 1-based, 0 none, kLineaNueva (only while adding is allowed). Leaving a row
    // first stores its pending values; leaving the new-row line after a write appends it.
    virtual int filaActual() const = 0;
    virtual void ponFilaActual(int fila) = 0;
    virtual int columnaActual() const = 0;
    virtual void ponColumnaActual(int columna) = 0;

    virtual int numColumnas() const = 0;
    // Position (from 1) of the column with the key, without regard to case; 0 when none.
    virtual int posicionColumna(const QString& clave) const = 0;
    virtual QString claveColumna(int columna) const = 0;

    // The current row's cell at a position, as the grid holds it.
    virtual QVariant valor(int columna) const = 0;
    // Writes it, raising before-column-update (which may refuse: false, old value kept),
    // then change and after-column-update. The matrix receives it when the row is stored.
    virtual bool ponValor(int columna, const QVariant& valor) = 0;

    // 1 while the current row holds values not yet stored (or a cell is being typed in).
    virtual int estadoEdicion() const = 0;
    // 0 ends typing in a cell (its text stays pending); 1 starts it on the current cell.
    virtual void ponEstadoEdicion(int estado) = 0;
    // Stores the current row's pending values now.
    virtual void actualizar() = 0;

    virtual bool permitirAnadir() const = 0;
    virtual void ponPermitirAnadir(bool permitir) = 0;
    virtual bool permitirBorrar() const = 0;
    virtual void ponPermitirBorrar(bool permitir) = 0;
    virtual bool permitirEditar() const = 0;
    virtual void ponPermitirEditar(bool permitir) = 0;
    // Removes the current row from the grid and the matrix (deleting must be allowed); on the
    // new-row line it drops the row being added.
    virtual void borrarFilaActual() = 0;

    virtual EventosRejilla& eventos() = 0;

    // Name of the form that has the focus, for error reports ("" without a window system).
    virtual QString nombreFormularioActivo() const { return {}; }
};

// Position of the grid column with the key; a key the grid lacks fails with ErrorRejilla
// FueraDeIntervalo.
int posicionColumnaObligada(const Rejilla& rejilla, const QString& clave);

// A toolbar seen from the shared procedures: tools by "ID_" key. A key the toolbar does not
// have is ignored.
class Barra {
  public:
    virtual ~Barra() = default;
    virtual void habilitarHerramienta(const QString& clave, bool habilitada) = 0;
    virtual bool herramientaHabilitada(const QString& clave) const = 0;
    virtual void ponVisibleHerramienta(const QString& clave, bool visible) = 0;
    // Redrawing off while several tools change.
    virtual void ponRedibujar(bool redibujar) = 0;
};

}  // namespace pi
