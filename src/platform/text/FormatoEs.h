#pragma once

#include <QDate>
#include <QString>
#include <optional>
#include <string>

namespace pi::text {

// Spanish number and date conventions, whatever the machine's locale: "," decimal
// separator, "." thousands grouping, dates dd/mm/yyyy.

// 1234.5 with 2 decimals -> "1.234,50" (or "1234,50" without grouping).
QString formatoNumero(double valor, int decimales, bool agrupar = true);
// Puts "." between every three digits of an integer part given as digit text, so long
// quantities never pass through a double: "1234567" -> "1.234.567".
QString agruparMiles(QString entera);
// Reads "1.234,5", "1234,5" or "-3", with blanks (spaces, tabs, non-breaking spaces) on either
// side. A "." groups thousands ("5.000", "1.234.567,8") except where no grouped number can
// stand: after a leading zero group ("0.500", "-0.5") or when it is the only one and not
// followed by exactly three digits ("12.5", "1234.56"); there it is the decimal point. Empty
// or malformed text ("1234.567", "1.234.5", "1.5,3", "9e+05") gives nothing.
std::optional<double> leerNumero(const QString& texto);
// The same reading, giving the number in the C form ("-1234.5", no grouping) in `c` for a
// reader that keeps every digit; false when the text is no number.
bool numeroEnFormaC(QStringView texto, std::string& c);

QString formatoFecha(const QDate& fecha);  // "05/03/2024"; "" for an invalid date
// The one reading of a date text, typed into a date field or cell or shown by the program:
// "dd/mm/yyyy" as the masked date fields hold it, or the eight digits "ddmmyyyy" they are
// filled in with, blanks around it aside; a real day not before 1753, the first year the
// program's dates take. Anything else ("1/3/2015", "1/3/15", "2024-03-05") is no date: invalid.
QDate leerFecha(const QString& texto);
// That first date a date text takes: 1 January 1753.
QDate primeraFechaTecleada();
QDate fechaDesdeAlmacen(const QVariant& valor);  // ISO text as stored, or a QDate
// A date held in a grid cell or a field's value: a date, the stored ISO text or a date text
// (leerFecha, the only reading of what is typed); invalid for anything else.
QDate fechaDeValor(const QVariant& valor);
// The month's name in Spanish, in lower case: 2 -> "febrero"; "" out of 1 to 12.
QString nombreMes(int mes);
// The long date in Spanish: "lunes, 15 de febrero de 2016"; "" for an invalid date.
QString fechaLarga(const QDate& fecha);

// A value shown where nothing gives it a format: a number with the decimal comma and no
// grouping ("1,5", "-1234,25", "3"), a date dd/mm/yyyy (also one stored as ISO text), with its
// time when it has one; any other value unchanged.
QVariant formatoPorDefecto(const QVariant& valor);

}  // namespace pi::text
