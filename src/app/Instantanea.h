#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace pi {

// A read-only copy of a query's result, held in memory and owned by the caller. It has a
// current row like a cursor (at the first row when it is handed over) and an exact row count.
// Values are as the engine gives them: INTEGER qlonglong, REAL double, TEXT QString, NULL a
// null QVariant.
class Instantanea {
  public:
    Instantanea() = default;
    Instantanea(QStringList columnas, std::vector<QVariantList> filas);

    int numFilas() const { return static_cast<int>(filas_.size()); }
    int numColumnas() const { return static_cast<int>(columnas_.size()); }
    const QStringList& columnas() const { return columnas_; }
    QString nombreColumna(int columna) const { return columnas_.value(columna); }
    // Position of a column by name, without regard to letter case; -1 when there is none.
    int indiceColumna(const QString& nombre) const;

    // Random access by row and column (both from 0).
    const QVariant& valor(int fila, int columna) const;
    const std::vector<QVariantList>& filas() const { return filas_; }

    // Cursor. alFinal() is true past the last row (and at once when there are no rows).
    bool alFinal() const { return actual_ >= numFilas(); }
    bool alPrincipio() const { return actual_ < 0 || numFilas() == 0; }
    int posicion() const { return actual_; }
    void moverPrimero() { actual_ = 0; }
    void moverUltimo() { actual_ = numFilas() - 1; }
    void moverSiguiente();
    void moverAnterior();

    // A column of the current row. An unknown column or no current row raises db::Error 3265.
    QVariant campo(const QString& nombre) const;
    QVariant campo(int columna) const;

  private:
    QStringList columnas_;
    std::vector<QVariantList> filas_;
    int actual_ = 0;
};

}  // namespace pi
