/*
 * Keeps a grid's cells in a matrix split into blocks of kFilasBloque rows. Each block is one flat
 * vector of QVariant laid out row after row, so adding rows opens new blocks instead of moving
 * every cell. DatosRejilla pairs the matrix with a row count, a column count and the column keys.
 * The free functions fill it from a statement, append rows and delete them, taking the faster
 * append only when lNumFilas equals the matrix's own row count. Bad indexes and mismatched column
 * counts raise ErrorRejilla.
 */
#include "platform/rejilla/MatrizRejilla.h"

#include "platform/db/Database.h"

#include <utility>

namespace pi {

ErrorRejilla::ErrorRejilla(long numero, QString descripcion)
    : Fallo(numero, std::move(descripcion)) {}

// ---------------------------------------------------------------- MatrizRejilla

void MatrizRejilla::comprobar(int columna, int fila) const {
    // Both the const and non-const cell operators call this before touching a block.
    if (columna < 0 || columna >= columnas_ || fila < 0 || fila >= filas_)
        throw ErrorRejilla(errores::FueraDeIntervalo,
                           QStringLiteral("El subíndice está fuera del intervalo (%1, %2).")
                               .arg(columna)
                               .arg(fila));
}

QVariant& MatrizRejilla::operator()(int columna, int fila) {
    comprobar(columna, fila);
    // The row gives the block (fila / kFilasBloque) and the offset inside it ((fila %
    // kFilasBloque) * columnas_ + columna). For example, were kFilasBloque 100 with 3 columns,
    // cell (2, 205) would be block 2, offset 5*3+2 = 17.
    return bloques_[size_t(fila / kFilasBloque)]
                   [size_t(fila % kFilasBloque) * size_t(columnas_) + size_t(columna)];
}

const QVariant& MatrizRejilla::operator()(int columna, int fila) const {
    comprobar(columna, fila);
    return bloques_[size_t(fila / kFilasBloque)]
                   [size_t(fila % kFilasBloque) * size_t(columnas_) + size_t(columna)];
}

std::vector<QVariant>& MatrizRejilla::bloqueParaFila() {
    // A new block opens only when the rows exactly fill every existing block. Blocks after the
    // first reserve a whole block of cells at once, so filling them never reallocates. The first
    // block is left unreserved so that a small grid stays small.
    if (filas_ % kFilasBloque == 0 && size_t(filas_ / kFilasBloque) == bloques_.size()) {
        bloques_.emplace_back();
        if (bloques_.size() > 1) bloques_.back().reserve(size_t(kFilasBloque) * size_t(columnas_));
    }
    return bloques_.back();
}

void MatrizRejilla::crear(int columnas, int filas) {
    vaciar();
    // Non-positive sizes leave the matrix empty, with no columns.
    if (columnas <= 0 || filas <= 0) return;
    columnas_ = columnas;
    redimensionarFilas(filas);
}

void MatrizRejilla::redimensionarFilas(int filas) {
    // A matrix with zero columns cannot hold rows, so it is emptied too.
    if (filas <= 0 || columnas_ == 0) {
        vaciar();
        return;
    }
    while (filas_ < filas) {
        std::vector<QVariant>& bloque = bloqueParaFila();
        // Fills the current block up to its end or up to the target, whichever comes first.
        const int enBloque = std::min(kFilasBloque - filas_ % kFilasBloque, filas - filas_);
        bloque.resize(bloque.size() + size_t(enBloque) * size_t(columnas_));
        filas_ += enBloque;
    }
    if (filas < filas_) {
        // Shrinking keeps ceil(filas / kFilasBloque) blocks and cuts the last one to the rows left
        // in it. For example, with a block of 100, 250 rows keep three blocks, the last holding 50
        // rows of cells.
        const size_t bloques = size_t((filas + kFilasBloque - 1) / kFilasBloque);
        bloques_.resize(bloques);
        bloques_.back().resize(size_t(filas - int(bloques - 1) * kFilasBloque) * size_t(columnas_));
        filas_ = filas;
    }
}

void MatrizRejilla::vaciar() {
    bloques_.clear();
    // shrink_to_fit gives back the block list's memory as well as its contents.
    bloques_.shrink_to_fit();
    columnas_ = 0;
    filas_ = 0;
}

void MatrizRejilla::anadirFila(const QVariantList& valores) {
    anadirFilaDe(int(valores.size()), [&](int c) { return valores[c]; });
}

std::span<QVariant> MatrizRejilla::anadirFilaNula(int columnas, int filasPrevistas) {
    // The first row fixes the column count, and later calls ignore the argument.
    if (columnas_ == 0) columnas_ = columnas;
    if (columnas_ == 0) return {};
    std::vector<QVariant>& bloque = bloqueParaFila();
    // Only the first block grows as it fills; later ones are made whole.
    if (bloques_.size() == 1 && filasPrevistas > filas_)
        bloque.reserve(size_t(std::min(filasPrevistas, kFilasBloque)) * size_t(columnas_));
    bloque.resize(bloque.size() + size_t(columnas_));
    ++filas_;
    // The span covers the new row's null cells inside the block's vector. It is invalidated if
    // that vector later reallocates.
    return std::span<QVariant>(bloque).last(size_t(columnas_));
}

// ---------------------------------------------------------------- DatosRejilla

int DatosRejilla::columna(const QString& clave) const {
    // Linear, case-insensitive search over the keys; -1 when no key matches.
    for (int i = 0; i < claves.size(); ++i)
        if (claves[i].compare(clave, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

void PonerMatrizLeida(DatosRejilla& datos, MatrizRejilla matriz, const QStringList& campos,
                      const QStringList& clavesRejilla) {
    // Cells are found by the grid's keys at the fields' places: with another number of fields
    // every later cell would be read under the wrong key.
    if (!clavesRejilla.isEmpty() && campos.size() != clavesRejilla.size())
        throw ErrorRejilla(errores::ArgumentoNoValido,
                           QStringLiteral("La consulta devuelve %1 columnas y la rejilla tiene %2.")
                               .arg(campos.size())
                               .arg(clavesRejilla.size()));
    // An empty read still sets the column count and keys from the grid's keys, so later appends
    // have columns to fill. When clavesRejilla is empty, both become zero.
    if (matriz.vacia()) {
        datos.matriz.vaciar();
        datos.lNumFilas = 0;
        datos.lNumColumnas = int(clavesRejilla.size());
        datos.claves = clavesRejilla;
        return;
    }
    datos.matriz = std::move(matriz);
    datos.lNumFilas = datos.matriz.filas();
    datos.lNumColumnas = int(campos.size());
    // Without grid keys, the query's own column names become the keys.
    datos.claves = clavesRejilla.isEmpty() ? campos : clavesRejilla;
}

void LlenarDatosRejilla(db::Statement& sentencia, DatosRejilla& datos,
                        const QStringList& clavesRejilla) {
    const int campos = sentencia.columnCount();
    MatrizRejilla matriz;
    while (sentencia.step()) matriz.anadirFilaDe(campos, [&](int c) { return sentencia.value(c); });
    QStringList nombres;
    for (int c = 0; c < campos; ++c) nombres << sentencia.columnName(c);
    PonerMatrizLeida(datos, std::move(matriz), nombres, clavesRejilla);
}

int AgregarFilaMatriz(const QVariantList& valores, DatosRejilla& datos) {
    // A matrix without columns (never loaded) cannot hold the row: counting it would lose
    // its values without a word.
    if (datos.lNumColumnas <= 0)
        throw ErrorRejilla(errores::FueraDeIntervalo,
                           QStringLiteral("La matriz de la rejilla no tiene columnas."));
    const int filas = datos.lNumFilas + 1;
    // The first row builds the matrix afresh at the counted column count; later rows grow it by
    // one row.
    if (filas == 1)
        datos.matriz.crear(datos.lNumColumnas, 1);
    else
        datos.matriz.redimensionarFilas(filas);
    datos.lNumFilas = filas;
    for (int c = 0; c < datos.matriz.columnas(); ++c)
        datos.matriz(c, filas - 1) = c < valores.size() ? valores[c] : QVariant();
    return filas;
}

int AgregarFilaMatriz(QVariantList&& valores, DatosRejilla& datos) {
    // Only where the matrix holds exactly the counted rows can the row go at its end.
    if (datos.lNumColumnas <= 0 || datos.lNumFilas == 0 ||
        datos.matriz.filas() != datos.lNumFilas)
        return AgregarFilaMatriz(std::as_const(valores), datos);
    // Each value is moved out of the list rather than copied.
    datos.matriz.anadirFilaDe(int(valores.size()),
                              [&](int c) { return std::move(valores[c]); });
    return ++datos.lNumFilas;
}

std::span<QVariant> AgregarFilaNula(DatosRejilla& datos, int filasPrevistas) {
    // As AgregarFilaMatriz&&: only at the end of exactly the counted rows.
    if (datos.lNumColumnas > 0 && datos.lNumFilas > 0 && datos.matriz.filas() == datos.lNumFilas) {
        ++datos.lNumFilas;
        return datos.matriz.anadirFilaNula(datos.lNumColumnas, filasPrevistas);
    }
    // Otherwise the general path appends an all-null row. The span starts at the row's first cell,
    // since a row's cells lie together in one block.
    const int fila = AgregarFilaMatriz(QVariantList(), datos) - 1;
    return std::span<QVariant>(&datos.matriz(0, fila), size_t(datos.matriz.columnas()));
}

void BorrarFilaMatriz(int fila, DatosRejilla& datos) {
    // Rows are counted from 1 here, unlike the matrix's indexes, which start at 0.
    if (fila < 1 || fila > datos.lNumFilas || fila > datos.matriz.filas())
        throw ErrorRejilla(errores::FueraDeIntervalo,
                           QStringLiteral("No existe la fila %1.").arg(fila));
    const int antes = datos.lNumFilas;
    datos.lNumFilas = antes - 1;
    // Each later row moves up one place, and then the last row is cut off. For example, deleting
    // row 2 of 4 moves rows 3 and 4 into places 2 and 3.
    for (int r = fila - 1; r <= antes - 2; ++r)
        for (int c = 0; c < datos.matriz.columnas(); ++c)
            datos.matriz(c, r) = std::move(datos.matriz(c, r + 1));
    datos.matriz.redimensionarFilas(datos.lNumFilas);  // no row left: the empty array
}

}  // namespace pi
