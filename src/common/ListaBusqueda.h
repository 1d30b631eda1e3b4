#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <vector>

namespace pi::db {
class Connection;
}

namespace pi {

// The one row a picker shows when its list is empty.
inline const QString kNoHayFilas = QStringLiteral("«No hay filas»");

// The parameter values a picker's caller writes in sWhere: none for "", one value, or two
// joined by "|" (the second takes everything after the first bar).
QStringList ValoresWhere(const QString& sWhere);

// The initials a letter button filters by: the first, second and last characters of its
// caption ("mnñ" gives m, n, ñ; "123" 1, 2, 3).
QString InicialesBoton(const QString& rotulo);

// Field types by the engine's type numbers: 2 Byte, 3 Integer, 4 Long, 5 Currency, 6 Single,
// 7 Double, 9 Binary, 11 Long Binary, 16 BigInt, 17 VarBinary, 19 Numeric, 20 Decimal and
// 21 Float are numeric; every other number is not.
bool bCampoNumerico(int tipo);

// What a picker shows: the list's field names and, per field, whether it is numeric, and
// its rows as the engine gives them.
struct FilasBusqueda {
    QStringList campos;
    std::vector<bool> numericos;
    std::vector<QVariantList> filas;
};

// The list a picker offers: a saved query with its parameter values, read again with a filter
// on its first column each time the user filters. Filters match as the database's LIKE does
// (Spanish case and accent folding, ñ a letter of its own); the user's text is a bound value
// taken literally, quotes and wildcard characters included.
class ListaBusqueda {
  public:
    // Opens the saved query; its parameters take `valores` by position, as text (values past
    // the query's parameters are ignored). Fails with db::Error, leaving the list closed.
    void abrir(db::Connection& bd, const QString& consulta, const QStringList& valores);
    void cerrar();
    bool abierta() const { return bd_ != nullptr; }
    const db::Connection* conexion() const { return bd_; }
    const QString& consulta() const { return consulta_; }
    const QStringList& valores() const { return valores_; }
    const QStringList& campos() const { return lista_.campos; }

    void quitarFiltro();
    // Rows whose first column begins with any of the characters.
    void filtrarPorIniciales(const QString& iniciales);
    // Rows whose first column contains the text anywhere (every row with a value in it when
    // the text is empty).
    void filtrarPorTexto(const QString& texto);

    // The list read now with the current filter. Fails with db::Error.
    FilasBusqueda leer() const;

  private:
    db::Connection* bd_ = nullptr;
    QString consulta_;
    QStringList valores_;
    QString texto_;                 // the saved query's statement
    int parametros_ = 0;            // parameters of the saved query itself
    FilasBusqueda lista_;           // its fields (rows are read by leer)
    std::vector<bool> calculadas_;  // columns without a declared type
    QString condicion_;             // on column c0; "" for no filter
    QVariantList valoresFiltro_;
};

}  // namespace pi
