#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

#include <optional>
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
    // The field's place in `campos`; -1 for an unknown field.
    int indice(const char* nombre) const;
};

// The layout of a record type for an activity kind; null when there is none (yet).
const DisposicionRegistro* disposicionRegistro(const QString& tipo, const QString& tipoActividad);
// Every layout there is, in the order of the file.
const std::vector<DisposicionRegistro>& disposicionesRegistro();

// A record's values by field name.
using ValoresRegistro = QHash<QString, QVariant>;

// A value as the database stores it, seen without conversion (a text as its UTF-8 bytes).
struct ValorAlmacenado {
    enum class Tipo { Nulo, Entero, Real, Texto, Otro };
    Tipo tipo = Tipo::Nulo;
    qint64 entero = 0;
    double real = 0;
    const char* texto = nullptr;
    qsizetype largo = 0;
};

// Where a line takes its fields' values, by their place in the layout.
class FuenteValores {
  public:
    virtual ~FuenteValores() = default;
    // The field's value as stored, when it is read straight from a row; false otherwise.
    virtual bool almacenado(size_t campo, ValorAlmacenado& valor) const = 0;
    // The field's value (Null where there is none).
    virtual QVariant valor(size_t campo) const = 0;
};

// The values of a list in the layout's order (missing ones are Null).
using ValoresCampos = std::vector<QVariant>;
class ListaValores : public FuenteValores {
  public:
    explicit ListaValores(const ValoresCampos& valores) : valores_(valores) {}
    bool almacenado(size_t, ValorAlmacenado&) const override { return false; }
    QVariant valor(size_t campo) const override {
        return campo < valores_.size() ? valores_[campo] : QVariant();
    }

  private:
    const ValoresCampos& valores_;
};

// Why a line was refused: the field whose value would break the file and what is wrong with
// it ("contiene un salto de línea, que partiría el registro"). The writer tells the user,
// naming the row as the user finds it (textoRechazo).
struct RechazoCampo {
    const CampoRegistro* campo = nullptr;
    QString motivo;
};

// The record's line as the file holds it (Windows-1252), from `valores`: the common cases
// (Nulls, ASCII texts, whole numbers, ISO dates, numbers of a decimal field) are written
// straight into it, any other value as construirLinea (below) says. Empty when refused.
QByteArray construirLineaAnsi(const DisposicionRegistro& disposicion, const FuenteValores& valores,
                              RechazoCampo* rechazo);

// The record's line: its type, then each field formatted from its value (a value the writer
// did not give is Null). A value that would break the file leaves the line empty and says in
// `rechazo` which field and why: a control character (a line break would split the record,
// the reader takes no other as text), a character Windows-1252 cannot hold, an empty decimal
// or one that is no number, a date that cannot be read, a number wider than its field (it
// would move every later field). A longer text is written whole.
QString construirLinea(const DisposicionRegistro& disposicion, const ValoresRegistro& valores,
                       RechazoCampo* rechazo);
// The same with the values in the order of the layout's fields.
QString construirLinea(const DisposicionRegistro& disposicion, const ValoresCampos& valores,
                       RechazoCampo* rechazo);
// A record's values in the order of its layout's fields.
ValoresCampos valoresEnOrden(const DisposicionRegistro& disposicion,
                             const ValoresRegistro& valores);
// Whether a value fits its field as a line writes it: a number (number, optional number or
// decimal field) takes no more places than the field's width; a text always fits, being
// written whole.
bool cabeEnCampo(const CampoRegistro& campo, const QVariant& valor);
// The largest number a number field holds, as the user reads it: "9999", "999,999999".
QString maximoCampo(const CampoRegistro& campo);
// The field of that name in a record type's layout (the one for every kind); null when none.
const CampoRegistro* campoRegistro(const char* tipo, const char* nombre);
// Why a surface, in its unit, cannot go into its field `campo` of the export file: wider than
// the field ("no cabe en el fichero de exportación: mide 5000 M2. y el fichero admite como
// máximo 999,999999 en su unidad.", and for square metres " Indíquela en hectáreas: 0,5
// HAS."), or other than zero and written as zero ("... admite como mínimo 0,000001 en su
// unidad."). Nothing when it fits or is no number. Every reader of a surface, the grouping
// parcel editor and the request's check tell it alike.
std::optional<QString> superficieNoCabe(const QVariant& superficie, const QVariant& unidad,
                                        const CampoRegistro& campo);
// The same for a grouping parcel's surface, in the PAR line (six decimals in nine places).
std::optional<QString> superficieNoCabe(const QVariant& superficie, const QVariant& unidad);
// The message that refuses a field of a row, with the row as the user finds it (`lugar`,
// LugarFila.h): "<lugar>: el campo «<descripción>» <motivo>."; without one, "El campo …".
QString textoRechazo(const QString& lugar, const CampoRegistro& campo, const QString& motivo);

}  // namespace pi
