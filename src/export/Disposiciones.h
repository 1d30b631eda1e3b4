#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

#include <vector>

namespace pi {

// The record layouts of the export file: for each record type (and activity kind, where the
// kinds differ), its fields in line order after the three-letter type, each with its width
// and formatter. Writers fill the values by field name; the line is built here, the one
// place where a value becomes a field. docs/fichero-exportacion.md describes the same
// layouts for the reader of a file.

// How a field turns its value into text (the formatters of common/Validadores.h).
enum class FormatoCampo {
    Alfanumerico,      // sCampoAlfanumerico: blanks after it
    Numerico,          // sCampoNumerico (sCerosIzquierda): zeros before it
    NumericoOpcional,  // sCampoNumericoOpcional
    Fecha,             // sCampoFecha: "ddmmyyyy" or eight blanks
    Decimal,           // the decimal rule at `decimales`, then sCampoNumerico
    SinRelleno,        // trimmed of blanks, not filled: an empty value takes no room
    Blancos,           // reserved: always `ancho` blanks, no value
};

struct CampoRegistro {
    const char* nombre;       // the source column, or the name of a value the writer derives
    const char* descripcion;  // what it holds, for the user's messages
    int ancho;
    FormatoCampo formato;
    int decimales = 0;      // decimal fields only
    bool deColumna = true;  // read from the row by `nombre`; false: the writer gives it
};

struct DisposicionRegistro {
    const char* tipo;           // "SOL"
    const char* tipoActividad;  // "O" or "M" where the kinds differ; "" for every kind
    std::vector<CampoRegistro> campos;

    // The line's length when every value fits its width: the type and every field.
    int longitud() const;
    // The field at a position of such a line (from 1; the type is none): null outside.
    const CampoRegistro* campoEnPosicion(int posicion) const;
    // The position (from 1) where a field starts in such a line; 0 for an unknown field.
    int posicion(const QString& nombre) const;
};

// The layout of a record type for an activity kind; null when there is none (yet).
const DisposicionRegistro* disposicionRegistro(const QString& tipo, const QString& tipoActividad);
// Every layout there is, in the order of the file.
const std::vector<DisposicionRegistro>& disposicionesRegistro();

// A record's values by field name.
using ValoresRegistro = QHash<QString, QVariant>;

// The record's line: its type, then each field formatted from its value (a value the writer
// did not give is Null). A value that would break the file leaves the line empty and says in
// `rechazo`, naming record, field and `fila`, why: a line break (it would split the record),
// a character Windows-1252 cannot hold, an empty decimal or one that is no number. Longer
// values are written whole.
QString construirLinea(const DisposicionRegistro& disposicion, const ValoresRegistro& valores,
                       int fila, QString* rechazo);

}  // namespace pi
