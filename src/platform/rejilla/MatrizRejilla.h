#pragma once

#include "platform/core/Fallo.h"
#include "platform/core/NumerosError.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <span>
#include <vector>

namespace pi::db {
class Statement;
}

namespace pi {

// A failure of a grid or of its matrix. Its numbers: errores::ArgumentoNoValido (no such row,
// or the operation is not allowed now; AfterUpdate passes it over) and
// errores::FueraDeIntervalo (no such column key or matrix cell).
class ErrorRejilla : public Fallo {
  public:
    ErrorRejilla(long numero, QString descripcion);
};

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

    // Appends a row of nulls and gives its cells, side by side, to be filled in place; they
    // stay where they are until the next row is added. An empty matrix takes `columnas`.
    // `filasPrevistas`, the rows the matrix will hold in all, saves moving the cells of the
    // first rows as more come.
    std::span<QVariant> anadirFilaNula(int columnas, int filasPrevistas = 0);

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
// The same, the values moved into place instead of copied (an import appends 100,000 rows);
// `valores` is left with its size and unspecified values.
int AgregarFilaMatriz(QVariantList&& valores, DatosRejilla& datos);
// Appends a row of nulls and gives its cells (one per matrix column) to be filled in place
// before the next row is added: an import's rows, without a row of values built and moved.
// Data without columns fails as AgregarFilaMatriz does. `filasPrevistas` as in
// MatrizRejilla::anadirFilaNula.
std::span<QVariant> AgregarFilaNula(DatosRejilla& datos, int filasPrevistas = 0);
// Removes row `fila` (from 1); later rows move up. The last row gone leaves the empty matrix.
void BorrarFilaMatriz(int fila, DatosRejilla& datos);

}  // namespace pi
