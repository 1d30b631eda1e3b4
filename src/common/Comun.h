#pragma once

#include <QString>
#include <QVariant>

#include <exception>

namespace pi {

namespace db {
class Connection;
}
class cClaseDatosDAO;

// Numbers of the failures the shared form procedures raise themselves (the report shows them).
namespace error_funciones {
constexpr long ArgumentoNoValido = 5;     // a call the procedure cannot make sense of
constexpr long Desbordamiento = 6;        // a number outside the range it must fit in
constexpr long TiposNoCoinciden = 13;     // a text that is not a number where one is needed
constexpr long UsoNoValidoDeNulo = 94;    // a null where a value is needed
constexpr long MiembroNoAdmitido = 438;   // a detail editor without the member asked for
constexpr long ControlInexistente = 730;  // a control name the form does not have
constexpr long NombreNoValido = 3075;     // a table or column name that is not an identifier
}  // namespace error_funciones

// Raises the failure (an ErrorRejilla, which the error report reads).
[[noreturn]] void fallar(long numero, const QString& descripcion);

// Reports a failure through the error report, modally (object: a form's name or
// "Funciones"; procedure: the reporting procedure's name).
void informarFallo(const QString& objeto, const QString& procedimiento,
                   const std::exception& fallo);

// A value as a whole number, rounded half to even as the conversions of numbers do, which
// must lie in [minimo, maximo]: a null, a text that is not a number or a number out of range
// raises.
qint64 iEnteroEnIntervalo(const QVariant& valor, qint64 minimo, qint64 maximo);

// The open database and the data-access object; a failure when there is none.
db::Connection& baseDatosAbierta();
cClaseDatosDAO& accesoDatosAbierto();

// Whether the text can stand as a table or column name in a statement: letters, digits and
// "_", not beginning with a digit. Names come from the program's own constants; this keeps a
// mistyped one from ever becoming statement text.
bool esIdentificador(const QString& nombre);
// The name itself, or a NombreNoValido failure.
const QString& identificador(const QString& nombre);

}  // namespace pi
