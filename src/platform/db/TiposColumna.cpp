/*
 * Maps declared SQLite column types to the program's TipoColumna numbers. It also answers
 * questions about a number: whether it is known, whether its values are quoted, and whether it
 * counts as numeric. tipoMotor tests substrings of the upper-cased declaration in a fixed order,
 * and the first rule that fits wins, so that order decides overlapping names.
 */
#include "platform/db/TiposColumna.h"

namespace pi::db {

int tipoMotor(const QString& declarado) {
    // Upper-casing makes every test below case-insensitive.
    const QString t = declarado.toUpper();
    // An empty declaration gives BinarioLargo, as SQLite gives BLOB affinity to a column with no
    // type.
    if (t.isEmpty() || t.contains(QLatin1String("BLOB"))) return int(TipoColumna::BinarioLargo);
    if (t.contains(QLatin1String("BOOL")) || t == QLatin1String("BIT") ||
        t == QLatin1String("YESNO"))
        return int(TipoColumna::Booleano);
    // BIGINT is tested before INT because it contains INT. For example, "BIGINT" gives
    // EnteroGrande, while "INTEGER" or "SMALLINT" gives Largo.
    if (t.contains(QLatin1String("BIGINT"))) return int(TipoColumna::EnteroGrande);
    if (t.contains(QLatin1String("INT"))) return int(TipoColumna::Largo);
    if (t.contains(QLatin1String("MEMO")) || t.contains(QLatin1String("CLOB")))
        return int(TipoColumna::Memo);
    if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("TEXT")))
        return int(TipoColumna::Texto);
    // Timestamps come before DATE and TIME because "DATETIME" contains DATE and "TIMESTAMP"
    // contains TIME. So "DATE" alone gives Fecha and "TIME" alone gives Hora.
    if (t.contains(QLatin1String("TIMESTAMP")) || t.contains(QLatin1String("DATETIME")))
        return int(TipoColumna::MarcaTiempo);
    if (t.contains(QLatin1String("DATE"))) return int(TipoColumna::Fecha);
    if (t.contains(QLatin1String("TIME"))) return int(TipoColumna::Hora);
    if (t.contains(QLatin1String("CURRENCY")) || t.contains(QLatin1String("MONEY")))
        return int(TipoColumna::Moneda);
    // DOUB catches "DOUBLE" and "DOUBLE PRECISION"; FLOA, tested next, catches "FLOAT".
    if (t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("DOUB")))
        return int(TipoColumna::Doble);
    if (t.contains(QLatin1String("FLOA"))) return int(TipoColumna::Flotante);
    if (t.contains(QLatin1String("DECIMAL"))) return int(TipoColumna::Decimal);
    if (t.contains(QLatin1String("NUMERIC"))) return int(TipoColumna::Numerico);
    // A declaration matching none of the tests, such as "NUMBER", gives Ninguno.
    return int(TipoColumna::Ninguno);
}

bool esTipoConocido(int tipo) {
    // 1 to 23, but for the two numbers the engine leaves unused.
    return tipo >= int(TipoColumna::Booleano) && tipo <= int(TipoColumna::MarcaTiempo) &&
           tipo != 13 && tipo != 14;
}

// Only these four types return true; numbers, Booleano, dates and timestamps are written unquoted.
bool vaEntreComillas(int tipo) {
    switch (TipoColumna(tipo)) {
        case TipoColumna::Texto:
        case TipoColumna::Memo:
        case TipoColumna::Caracter:
        case TipoColumna::Hora:
            return true;
        default:
            return false;
    }
}

// The binary types count as numbers here, while Booleano, Fecha, text types and Guid do not.
bool esTipoNumerico(int tipo) {
    switch (TipoColumna(tipo)) {
        case TipoColumna::Byte:
        case TipoColumna::Entero:
        case TipoColumna::Largo:
        case TipoColumna::Moneda:
        case TipoColumna::Simple:
        case TipoColumna::Doble:
        case TipoColumna::Binario:
        case TipoColumna::BinarioLargo:
        case TipoColumna::EnteroGrande:
        case TipoColumna::VarBinario:
        case TipoColumna::Numerico:
        case TipoColumna::Decimal:
        case TipoColumna::Flotante:
            return true;
        default:
            return false;
    }
}

}  // namespace pi::db
