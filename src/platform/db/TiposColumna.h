#pragma once

#include <QString>

namespace pi::db {

// The engine's column data types, by the numbers the program's type checks use.
enum class TipoColumna : int {
    Ninguno = 0,  // a computed column, with no declared type
    Booleano = 1,
    Byte = 2,
    Entero = 3,
    Largo = 4,
    Moneda = 5,
    Simple = 6,
    Doble = 7,
    Fecha = 8,
    Binario = 9,
    Texto = 10,
    BinarioLargo = 11,
    Memo = 12,
    Guid = 15,
    EnteroGrande = 16,
    VarBinario = 17,
    Caracter = 18,
    Numerico = 19,
    Decimal = 20,
    Flotante = 21,
    Hora = 22,
    MarcaTiempo = 23,
};

// The type number for a declared column type, by the rules SQLite uses to give a column its
// affinity; BinarioLargo for none, Ninguno for a declaration it does not know.
int tipoMotor(const QString& declarado);

// Whether the number is one of the types above (Ninguno aside).
bool esTipoConocido(int tipo);
// Types whose values a statement quotes: text, memo, char and time.
bool vaEntreComillas(int tipo);
// Types the pickers treat as numbers (sorting and filtering).
bool esTipoNumerico(int tipo);

}  // namespace pi::db
