/*
 * Holds a query result in memory as column names and rows, with a cursor over the rows. valor
 * reads any cell by index, and campo reads the current row by name or by index. Both throw
 * ElementoNoEncontrado when the row, the column or the current row does not exist.
 */
#include "app/Instantanea.h"

#include "platform/db/Error.h"

namespace pi {

namespace {}

Instantanea::Instantanea(QStringList columnas, std::vector<QVariantList> filas)
    : columnas_(std::move(columnas)), filas_(std::move(filas)) {}

// The first case-insensitive match wins; no match gives -1.
int Instantanea::indiceColumna(const QString& nombre) const {
    for (int i = 0; i < columnas_.size(); ++i)
        if (columnas_[i].compare(nombre, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

const QVariant& Instantanea::valor(int fila, int columna) const {
    if (fila < 0 || fila >= numFilas() || columna < 0 || columna >= numColumnas())
        throw db::Error(
            errores::ElementoNoEncontrado,
            QStringLiteral("No hay fila %1, columna %2 en el resultado.").arg(fila).arg(columna));
    return filas_[static_cast<size_t>(fila)][columna];
}

// Stops at numFilas(), one past the last row.
void Instantanea::moverSiguiente() {
    if (actual_ < numFilas()) ++actual_;
}

// Stops at -1, before the first row.
void Instantanea::moverAnterior() {
    if (actual_ >= 0) --actual_;
}

QVariant Instantanea::campo(const QString& nombre) const {
    const int c = indiceColumna(nombre);
    if (c < 0)
        throw db::Error(errores::ElementoNoEncontrado,
                        QStringLiteral("No se encontró el elemento en esta colección: campo '%1'.")
                            .arg(nombre));
    return campo(c);
}

QVariant Instantanea::campo(int columna) const {
    // A cursor past the end or before the first row means there is no current row.
    if (alFinal() || actual_ < 0)
        throw db::Error(errores::ElementoNoEncontrado, QStringLiteral("No hay fila actual."));
    return valor(actual_, columna);
}

}  // namespace pi
