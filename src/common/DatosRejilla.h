#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <exception>
#include <string>
#include <vector>

namespace pi::db {
class Statement;
}

namespace pi {

class Rejilla;
class Barra;
struct InformeError;

// A failure of a grid or of its matrix: the number and text the error report shows.
class ErrorRejilla : public std::exception {
  public:
    ErrorRejilla(long numero, QString descripcion);
    long numero() const { return numero_; }
    const QString& descripcion() const { return descripcion_; }
    const char* what() const noexcept override { return what_.c_str(); }

  private:
    long numero_;
    QString descripcion_;
    std::string what_;
};

namespace error_rejilla {
// The numbers the callers know: 5 is ignored by AfterUpdate.
constexpr long ArgumentoNoValido = 5;  // no such row, or the operation is not allowed now
constexpr long FueraDeIntervalo = 9;   // no such column key or matrix cell
}  // namespace error_rejilla

// The values of one unbound grid, indexed [column, row] from 0. With no row it is the empty
// array: no element at all and no bounds, which is not the same as a matrix of 0 rows.
// Rows are kept in blocks, so a load of tens of thousands of rows never copies the rows it has
// already read to make room for more.
class MatrizRejilla {
  public:
    bool vacia() const { return filas_ == 0; }
    // Bounds + 1 of each index; 0 when empty.
    int columnas() const { return columnas_; }
    int filas() const { return filas_; }

    // A cell; outside the bounds it fails with FueraDeIntervalo, as the array would.
    QVariant& operator()(int columna, int fila);
    const QVariant& operator()(int columna, int fila) const;

    // A new array of nulls (the old contents are dropped).
    void crear(int columnas, int filas);
    // Changes the row bound, keeping the contents of the rows that stay.
    void redimensionarFilas(int filas);
    void vaciar();
    // Appends one row (cells past the values given stay null).
    void anadirFila(const QVariantList& valores);
    // The same with the cells given one by one, `celda(c)` for c = 0 .. columnas - 1, put in
    // place without a copy of the row (the load fills it so).
    template <class F>
    void anadirFilaDe(int columnas, F&& celda) {
        if (columnas_ == 0) columnas_ = columnas;
        if (columnas_ == 0) return;
        std::vector<QVariant>& bloque = bloqueParaFila();
        for (int c = 0; c < columnas_; ++c)
            bloque.emplace_back(c < columnas ? celda(c) : QVariant());
        ++filas_;
    }

  private:
    static constexpr int kFilasBloque = 1024;
    void comprobar(int columna, int fila) const;
    // The block that takes the next row; a new one, sized for a whole block, when the last is
    // full (the first grows as it fills, so a small grid holds no more than its rows).
    std::vector<QVariant>& bloqueParaFila();
    int columnas_ = 0;
    int filas_ = 0;
    std::vector<std::vector<QVariant>>
        bloques_;  // kFilasBloque rows each, a row's cells side by side
};

// The in-memory data of one unbound grid. The form owns it; the grid reads and writes it.
struct DatosRejilla {
    MatrizRejilla matriz;
    int lNumFilas = 0;
    // Field count of the query that filled it, or the grid's own column count when the query
    // returned no row, so that a row added later has one cell per grid column.
    int lNumColumnas = 0;
    // Name of each matrix column: the grid's keys, or the query's field names for data that
    // no grid with columns shows.
    QStringList claves;

    // Matrix column of a key (without regard to case), or -1.
    int columna(const QString& clave) const;
};

// Puts a matrix just read from a query with those field names into the data. No row: the
// empty matrix, 0 rows, and the grid's keys as columns. With grid keys the data answers to
// them (a field is the grid column at its place); a query with another number of fields
// than the grid has columns fails with ArgumentoNoValido and leaves the data as it was.
void PonerMatrizLeida(DatosRejilla& datos, MatrizRejilla matriz, const QStringList& campos,
                      const QStringList& clavesRejilla);
// Fills the data from a prepared (bound, not yet stepped) statement, reading every row in
// the query's field order. No row: empty matrix, 0 rows, and the grid's keys as columns.
void LlenarDatosRejilla(db::Statement& sentencia, DatosRejilla& datos,
                        const QStringList& clavesRejilla);

// Appends one row from the grid's new row (value i+1 goes to column i); returns the new row's
// number, which is also its bookmark. Values missing at the end are null. Data without
// columns (lNumColumnas 0) fails with FueraDeIntervalo and is left as it was.
int AgregarFilaMatriz(const QVariantList& valores, DatosRejilla& datos);
// Removes row `fila` (from 1); later rows move up. The last row gone leaves the empty matrix.
void BorrarFilaMatriz(int fila, DatosRejilla& datos);

// ---- Cells and rows through a grid. Each traps its own failures and reports them
// ---- (object: the active form; procedure: its own name), as the editors expect.

// The current row's cell in the column of that key, null read as "". Empty on failure.
QVariant vDameValorR(Rejilla& rejilla, const QString& clave);
// The same cell unchanged (null stays null); null on any failure, reported nowhere.
QVariant vDameValorCelda(Rejilla& rejilla, const QString& clave);
// Writes the current row's cell; the grid's before-column-update check may refuse it, and
// then the cell keeps its old value and the result is false (also on failure).
bool MeteValorR(Rejilla& rejilla, const QString& clave, const QVariant& valor);
// Makes the first row whose cell in that column equals the value (numbers as numbers, texts
// case-sensitively) the current row. False when none does; the current row is then kept.
bool bPonteEnFilaR(Rejilla& rejilla, const DatosRejilla& datos, const QString& clave,
                   const QVariant& valor);
// Whether some row holds the text in that column; the grid stays on that row, otherwise goes
// back to the row it was on.
bool bUsandoEnRejilla(Rejilla& rejilla, const QString& clave, const QString& valor);
// Stores the grid's pending row (a cell being typed included) in its matrix, so that what is
// read from the matrix next is what the grid shows: the grid's own store (Rejilla::actualizar),
// which it also runs when the focus leaves it. Every check and saver calls it before reading a
// grid's matrix. A row the grid refuses to store raises to the caller.
void ConfirmarFilaPendiente(Rejilla& rejilla);
// Has the grid re-read rows 1 .. ultimo + 1 from its matrix; -1 does nothing.
void PseudoRebind(Rejilla& rejilla, int ultimo);
// The after-update step of a section grid: switches adding off and, when a new row is
// pending, re-reads the row just added. Guarded by the caller's flags.
void AfterUpdate(Rejilla& rejilla, bool bRefrescar, bool bOcupado, bool& bEnCurso,
                 const QVariant& fila);
// After the form deleted the current row's database row: removes it from the grid and sets
// the section's tools; with no row left the section is unchanged again.
void ActualizarBarraRejilla(Rejilla& rejilla, Barra& barra, bool& bCambio);

// Position of the grid column with the key; a key the grid lacks fails with FueraDeIntervalo.
int posicionColumnaObligada(const Rejilla& rejilla, const QString& clave);

// The number and text of a failure for the error report (grid, database or other).
void describirFallo(const std::exception& fallo, InformeError& informe);
// Reports a grid failure (object: the active form; procedure: the given name).
void informarFalloRejilla(const Rejilla& rejilla, const QString& procedimiento,
                          const std::exception& fallo);

// Variant comparison as the row search does it: numbers by value, texts exactly, null never.
bool valoresIguales(const QVariant& a, const QVariant& b);

}  // namespace pi
