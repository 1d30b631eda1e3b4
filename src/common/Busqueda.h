#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace pi {

// The validation flag of the current pass, shared by every form: the Validate handlers, the
// grids' update handlers and the detail editors clear it when they refuse a value; the save
// commands and the detail editors' accept read it. False when the program starts.
inline bool gValidacionCorrecta = false;

// A code field's own lookup description, kept in its Tag:
//   caption|TABLE|key controls|key columns|description column|description control[|TRUE]
// "Provincia:|PROVINCIAS||C_PROVINCIA|D_PROVINCIA|fpProvincia". The key controls (separated
// by ",") hold the leading parts of the key; the field itself is always the last part. TRUE
// (any case) accepts an empty field without a lookup.
struct EtiquetaBusqueda {
    enum class Tipo {
        SinBusqueda,  // no "|": describes no lookup
        Incompleta,   // fewer than three "|": nothing to look up after the table
        Completa,
    };
    Tipo tipo = Tipo::SinBusqueda;
    QString tabla;
    QStringList controlesClave;  // as listed, without the field itself
    QStringList columnasClave;
    QString columnaDescripcion;
    QString controlDescripcion;
    bool vacioAceptado = false;

    static EtiquetaBusqueda leer(const QString& etiqueta);
};

// The controls of a form as the lookup and the clearing of a form reach them: by name.
class ControlesFormulario {
  public:
    virtual ~ControlesFormulario() = default;
    virtual QString nombre() const = 0;  // the form's, for the error report
    virtual QString nombreControlActivo() const = 0;
    // The control's Text. A name the form lacks raises ControlInexistente.
    virtual QString texto(const QString& control) const = 0;
    virtual void ponTexto(const QString& control, const QString& texto) = 0;
    // The control's Tag ("" for a control that has none).
    virtual QString etiqueta(const QString& control) const = 0;
    // Whether it is a long-integer edit field.
    virtual bool esEntero(const QString& control) const = 0;
    virtual void darFoco(const QString& control) = 0;
    // Whether the control's Text is the user's: typed, pasted or dropped since the program last
    // set it. A stand-in without widgets has nothing typed.
    virtual bool tecleado(const QString& /*control*/) const { return false; }
};

// The lookups of the municipalities of the request's header (the holder's and the notification
// address's), by the province field `provincia`, into the description field `descripcion`.
QString EtiquetaMunicipioCabecera(const QString& provincia, const QString& descripcion);

// Looks the code typed in `control` up by its EtiquetaBusqueda and writes the description
// into the description control. True when the code is acceptable: found, or nothing to look
// up (no description, an empty field, an incomplete key, `omitir`). A code that is not there
// shows "Código de <titulo> inexistente." ("Código inexistente." without a caption), empties
// the description and leaves the focus on the control: false. Typed values are bound, never
// part of the statement, so any text (an apostrophe included) is only a code that is or is not
// there; key controls whose name ends in "_NC", or all with `comillas`, compare as text, the
// others as numbers. A text code the user typed (tecleado) that is found, the lookup ignoring
// case and accents, takes the table's own spelling ("ec-01" becomes "EC-01"), so that what is
// stored, exported and printed is the register's code; a code the program put there (a stored
// request shown) is left as it is. A description that names no lookup ("|" after the table
// missing) gives false without a message. Any failure (a query the database refuses, a control
// the form lacks, more key columns than key controls) is reported (the form, "CompruebaCodigo "
// and its active control) and gives false: a check that could not be made never passes.
bool CompruebaCodigo(ControlesFormulario& formulario, const QString& control, bool omitir,
                     bool comillas, const QString& titulo);

// The first column of the first row a lookup statement gives on the program's database (its
// values bound), Null read as ""; none when no row matches. A failed read raises.
std::optional<QString> sLeerValor(const QString& sql, const QVariantList& valores);
// A typed code as the lookups compare it: the number it reads as, else the text itself (which
// then matches no numeric code).
QVariant vCodigoComoNumero(const QString& texto);

// The caption Validar gives a code field's messages: its Tag before the first ":". A Tag
// without ":" raises.
QString sTituloDeEtiqueta(const QString& etiqueta);

// Whether a long-integer field's text holds a number (or nothing).
bool bEnteroValido(const QString& texto);

// Kinds of required field and the refusal of bValidarControl: "" when the field holds a value
// (a text of blanks only, spaces, tabs or non-breaking spaces, holds none).
enum class ClaseObligatorio { Casilla, SelectorFecha, Otro };
QString sFaltaObligatorio(ClaseObligatorio clase, const QVariant& valor, const QString& titulo);

}  // namespace pi
