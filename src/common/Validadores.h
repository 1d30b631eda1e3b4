#pragma once

#include "platform/db/Nulos.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <string>

namespace pi::db {
class Connection;
}

namespace pi {

// Single-field rules shared by the editors, the section grids and the template import.
// They work on values: a form hands in the field's text (and, where the rule moves the focus
// before its message, a callback that does it) and applies the result to its own control.
// Every message goes through the program's message box as kind "M".

// Tax code of a legal entity (CIF), a person (NIF, also kinds K, L, M) or a foreigner (NIE).
// An empty text returns `resultadoVacio` and leaves `esCIF` untouched; otherwise `esCIF`
// tells whether the code was taken for a CIF. Unless `silencioso`, an invalid code shows
// "CIF/NIF incorrecto".
bool bValidarCIFNIF(const QString& texto, bool& esCIF, bool silencioso, bool resultadoVacio);

// Key filter of decimal and numeric fields: returns the key to let through or 0 to drop it.
// A "." becomes "," (also in `codigoTecla`). `posicionCursor` is the caret position of the
// field or grid cell; a "-" passes only at position 0 and when `negativos` is set.
int iValidarDecimal(int posicionCursor, int& codigoTecla, bool negativos);

// Normalises a typed decimal to `enteros` integer and `decimales` decimal digits (surplus
// integer digits become the first decimals; extra decimals are cut, not rounded) and, with
// `miles`, formats it with "." grouping and "," before exactly `decimales` digits. Works on
// the digit text, so all 16 integer digits of a quantity are kept. A width below 0 or above
// 28 digits is refused: the text comes back as it is.
QString sFormatearDecimal(const QString& texto, int enteros, int decimales, bool miles);
// Leaving a decimal field of `enteros` whole and `decimales` decimal digits: `texto` becomes
// what sFormatearDecimal shows. A value with more whole digits than the field holds, with a
// second decimal comma, with a sign or with no digit is refused instead: the message names
// `campo` and the largest value the field holds, `texto` is left as typed, and false.
bool bValidarDecimal(QString& texto, int enteros, int decimales, const QString& campo);
// Pasted into a decimal field: the text read as the program reads numbers ("0.500" is 0,5,
// "1.234,5" is 1234,5), written with the decimal comma and no grouping; a text that is no
// number comes back trimmed (leaving the field then refuses it).
QString sDecimalPegado(const QString& texto);

// A stored number as the decimal text sFormatearDecimal reads (comma before the decimals, as
// many significant digits as a double holds); any other value as its text.
QString sTextoDecimal(const QVariant& valor);

// Register number between its stored form (nine digits) and the mask "0#/##-#####".
// Direction 0: display to stored (`texto` becomes the cleaned text); 1: stored to display;
// 2: clean `texto` and return it for display; any other: "".
QString sFormateoRegistro(QString& texto, int direccion);
// A member grouping's register number as the union's grid shows it: its stored form
// (direction 0), a shorter one of digits zero-filled to nine as the export file writes it, cut
// as "##/##-#####"; "" for none.
QString sRegistroAgrupacionMostrado(const QVariant& valor);

// Whether the activity type has `valor` in `columna` of TIPOS_ACTIVIDADES (only rows whose
// T_TIPOPRODUCTO is not "N"). `columna` must be a column of that table.
bool EsTipo(db::Connection& bd, const QString& tipoActividad, const QString& valor,
            const QString& columna);

// True when the postal code is wrong: shorter than 5 characters, or not beginning with the
// province code (as text) when one is given. Before its message the focus goes to the field
// through `darFoco`. The callers call it only for a non-empty postal code.
bool bCodigoPostalIncorrecto(const QString& codigoPostal, const QString& codProvincia,
                             const std::function<void()>& darFoco = {});

// True when the province belongs to the region; otherwise a message and False. A failed read
// is reported as an error of `formulario` and gives False.
bool bComprobarProvincia(db::Connection& bd, const QString& codProvincia,
                         const QString& formulario = QStringLiteral("Funciones"));

// Refuses a non-empty date text that is no date (text::leerFecha; or that the field marks as
// invalid): sets `cancelar` and shows "Fecha incorrecta.". An empty text passes.
void ValidarFecha(const QString& texto, bool& cancelar, bool indicadorValido = true);

// Zeros before the text up to `longitud`; longer texts come back unchanged.
QString vRellenarCeros(const QString& texto, int longitud);
// The same as sCampoNumerico (below): the value as text, trimmed of blanks, zeros before it.
QString sCerosIzquierda(const QVariant& valor, int ancho);

// The value without leading and trailing blanks, followed by as many copies of `relleno` as
// it falls short of `ancho`; never cut.
QString sRellenarDerecha(const QString& valor, int ancho, const QString& relleno);

// ---- Field formatters of the export file (also used by forms and templates). Only blanks
// are trimmed: a tab or any other character at either end stays. No formatter cuts a value.
// Implemented in FormatosCampo.cpp.

// A stored value as text, the es-ES way: Null "", whole numbers without decimals (also from
// a REAL), other numbers with 15 significant digits and a decimal comma, dates dd/mm/yyyy,
// texts unchanged.
QString sTextoValor(const QVariant& valor);
// As many copies of `relleno` before the trimmed value as it falls short of `ancho`.
QString sRellenarIzquierda(const QString& valor, int ancho, const QString& relleno);
// Text field: blanks after the value; Null and "" give `ancho` blanks.
QString sCampoAlfanumerico(const QVariant& valor, int ancho);
// Number field: zeros before the value (no digit check; before a sign too); Null and "" give
// `ancho` zeros.
QString sCampoNumerico(const QVariant& valor, int ancho);
// The value as a whole number (a text that is no number unchanged), blanks before it.
// `ancho` at least 1.
QString sCampoNumericoBlancos(const QVariant& valor, int ancho);
// Optional number field: "" gives `ancho` blanks; anything else, Null included, is a number
// field.
QString sCampoNumericoOpcional(const QVariant& valor, int ancho);
// Date field "ddmmyyyy"; Null or blank gives eight blanks. A text that is no date comes back
// trimmed.
QString sCampoFecha(const QVariant& valor);
// Whether sCampoFecha writes the value as a date or blanks (not as the text it could not read).
bool esFechaDeCampo(const QVariant& valor);
// The decimal rule: the quantity with exactly `decimales` decimals (rounded half away from
// zero on its 15-digit text), at least one whole digit, the sign in front, and without its
// decimal comma ("12,50" gives "1250"). Null and "" give ""; a text that is no number comes
// back trimmed.
QString sReglaDecimal(const QVariant& valor, int decimales);
// The decimal rule of a stored number, as plain ASCII: the one place the rule rounds, also
// for the export's lines written straight from the database.
std::string reglaDecimal(double valor, int decimales);
std::string reglaDecimal(qint64 valor, int decimales);
// A decimal field: the decimal rule, then a number field of `ancho`.
QString sCampoDecimal(const QVariant& valor, int ancho, int decimales);

}  // namespace pi
