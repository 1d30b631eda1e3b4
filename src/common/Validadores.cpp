/*
 * Implements the single-field checks and text shapers declared in Validadores.h: tax codes, typed
 * and pasted decimals, register numbers, activity types, postal and province codes, dates and
 * padding. Most functions work only on the text they are given. EsTipo and bComprobarProvincia
 * also read the database through the connection passed in, and they turn a database error into an
 * error report and false. Refusals reach the user through mostrarMensaje. The private helpers at
 * the top split a tax code into a leading letter, a digit body and a trailing letter, then check
 * lengths and control characters on that split.
 */
#include "common/Validadores.h"
#include "app/Errores.h"
#include "common/Comun.h"

#include "platform/core/Interaccion.h"
#include "platform/db/Database.h"
#include "platform/db/Nulos.h"
#include "platform/text/FormatoEs.h"

#include <QDate>
#include <QRegularExpression>

#include <algorithm>
#include <optional>

namespace pi {

namespace {

// A first letter found here makes the code a CIF. A first letter found in kOtrasLetras is taken as
// a person's code, and any other first letter makes the code invalid.
const QString kLetrasCIF = QStringLiteral("ABCDEFGHJPQRSUVNW");
const QString kOtrasLetras = QStringLiteral("KLMXYZ");
// Indexed by the remainder of the digit body modulo 23 to give the expected last letter of a NIF
// or NIE.
const QString kLetrasControlNIF = QStringLiteral("TRWAGMYFPDXBNJZSQVHLCKE");

void mostrarMensaje(const QString& texto) {
    interaccion().mensaje(texto, QStringLiteral("M"));
}

bool esLetra(QChar c) {
    return c >= QLatin1Char('A') && c <= QLatin1Char('Z');
}
bool esDigito(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}
bool todoDigitos(const QString& s) {
    return std::all_of(s.begin(), s.end(), esDigito);
}

// Blanks only, as the codes are typed; tabs and the like are left for the digit checks.
QString quitarBlancos(const QString& s) {
    qsizetype inicio = 0;
    qsizetype fin = s.size();
    while (inicio < fin && s.at(inicio) == QLatin1Char(' ')) ++inicio;
    while (fin > inicio && s.at(fin - 1) == QLatin1Char(' ')) --fin;
    return s.mid(inicio, fin - inicio);
}

// Taken digit by digit, so no body is too long to be read.
int modulo23(const QString& digitos) {
    int resto = 0;
    // The body 12345678 leaves remainder 14, so its letter is at position 14 of kLetrasControlNIF.
    // Callers pass digits only; any other character would give a wrong remainder.
    for (QChar c : digitos) resto = (resto * 10 + (c.unicode() - '0')) % 23;
    return resto;
}

std::optional<int> digitoControlCIF(const QString& cuerpo) {
    // Only the first seven digits are read, but the whole body must be digits and at least seven
    // long, so an eight-digit body that carries its check digit still passes.
    if (cuerpo.size() < 7 || !todoDigitos(cuerpo)) return std::nullopt;
    int suma = 0;
    for (int i = 0; i < 7; ++i) {
        const int d = cuerpo.at(i).unicode() - '0';
        // Body 1234567: the digits at even places (1, 3, 5, 7) are doubled to 2, 6, 10 and 14, and
        // 10 and 14 count as 1 and 5 (a double is at most 18, so %10+1 sums its two digits).
        // Adding the odd places 2, 4 and 6 gives a total of 26.
        if (i % 2 == 1) {
            suma += d;
        } else {
            const int doble = 2 * d;
            suma += doble < 10 ? doble : doble % 10 + 1;
        }
    }
    // A total ending in 0 gives 0 rather than 10. The total 26 gives 4.
    return suma % 10 == 0 ? 0 : 10 - suma % 10;
}

bool codigoFiscalValido(const QString& texto, bool& esCIF) {
    // A leading blank refuses the code, while trailing blanks are trimmed on the next line.
    if (texto.startsWith(QLatin1Char(' '))) return false;
    const QString codigo = quitarBlancos(texto).toUpper();
    if (codigo.isEmpty() || codigo.contains(QLatin1Char(' '))) return false;

    // From here on, a fault only clears valido and the checks continue. The exception is a body
    // that is not all digits, which returns at once.
    bool valido = true;
    const QChar primera = codigo.front();
    const QChar ultima = codigo.back();
    QString cabeza;
    QString cola;
    QString cuerpo;
    if (esLetra(primera)) {
        // esCIF is set only here; bValidarCIFNIF resets it to false before the call.
        if (kLetrasCIF.contains(primera)) {
            esCIF = true;
        } else if (!kOtrasLetras.contains(primera)) {
            valido = false;
        }
        cabeza = primera;
        if (esLetra(ultima)) {
            cola = ultima;
            // In a one-letter code the first and last characters are the same letter, so the body
            // is left empty.
            cuerpo = codigo.size() > 1 ? codigo.mid(1, codigo.size() - 2) : QString();
        } else {
            cuerpo = codigo.mid(1);
        }
    } else if (esLetra(ultima)) {
        cola = ultima;
        cuerpo = codigo.chopped(1);
    } else {
        cuerpo = codigo;
    }

    const bool esNIE = cabeza == QLatin1String("X") || cabeza == QLatin1String("Y") ||
                       cabeza == QLatin1String("Z");
    // X, Y and Z become the digits 0, 1 and 2 in front of the body, so X1234567L is checked as the
    // body 01234567 with the letter L.
    if (esNIE) cuerpo.prepend(QChar(u'0' + (cabeza.front().unicode() - u'X')));

    // An empty body counts as all digits and continues to the length checks.
    if (!todoDigitos(cuerpo)) return false;

    if (!cabeza.isEmpty()) {
        // A CIF with no trailing letter ends in its check digit. For A12345674 the body is
        // 12345674, and the digit computed from 1234567 is 4, so it passes.
        if (esCIF && cola.isEmpty()) {
            const auto control = digitoControlCIF(cuerpo);
            if (cuerpo.size() != 8 || !control || *control != cuerpo.at(7).unicode() - '0') {
                valido = false;
            }
        } else if (esCIF) {
            // A CIF with a trailing letter needs exactly seven digits; the letter itself is
            // checked below.
            if (cuerpo.size() != 7) valido = false;
        } else if (cola.isEmpty()) {
            valido = false;
        } else if (cuerpo.size() != (esNIE ? 8 : 7)) {
            valido = false;
        }
    }

    // The control character is checked when there is a trailing letter or no leading letter. A
    // code made only of digits has no letter and therefore fails.
    if (!cola.isEmpty() || cabeza.isEmpty()) {
        if (esCIF) {
            const auto control = digitoControlCIF(cuerpo);
            if (!control) {
                valido = false;
            } else {
                // A check digit of 0 expects J, and 1 to 9 expect A to I. A1234567 has check digit
                // 4, so A1234567D passes.
                const QChar esperada =
                    *control == 0 ? QLatin1Char('J') : QChar(u'A' + *control - 1);
                if (cola != QString(esperada)) valido = false;
            }
        } else {
            if (cola.isEmpty() || cola.front() != kLetrasControlNIF.at(modulo23(cuerpo))) {
                valido = false;
            }
            // A code with no leading letter must have exactly eight digits before its letter.
            if (cabeza.isEmpty() && cuerpo.size() != 8) valido = false;
        }
    }
    return valido;
}

// The mask "0#/##-#####": the first place always shows a digit, the others only the number's
// own digits; digits beyond nine go into the first place.
QString conMascaraRegistro(const QString& texto) {
    const QString limpio = quitarBlancos(texto);
    // Any text that is not all digits after trimming blanks comes back unchanged, including its
    // blanks.
    if (limpio.isEmpty() || !todoDigitos(limpio)) return texto;
    QString digitos = limpio;
    while (digitos.startsWith(QLatin1Char('0'))) digitos.remove(0, 1);

    QString lugares[9];
    qsizetype quedan = digitos.size();
    // Places 8 down to 1 take the number's last digits, reading from the right. Whatever is left
    // goes to place 0, or "0" when nothing is left. So 12345678 gives 01/23-45678, 1234567890
    // gives 123/45-67890, and 5 gives 0/-5.
    for (int i = 8; i >= 1; --i) {
        if (quedan > 0) lugares[i] = digitos.at(--quedan);
    }
    lugares[0] = quedan > 0 ? digitos.left(quedan) : QStringLiteral("0");
    return lugares[0] + lugares[1] + QLatin1Char('/') + lugares[2] + lugares[3] + QLatin1Char('-') +
           lugares[4] + lugares[5] + lugares[6] + lugares[7] + lugares[8];
}

QString limpiarRegistro(const QString& texto) {
    QString limpio = texto;
    // Only the first slash and the first hyphen are removed.
    const qsizetype barra = limpio.indexOf(QLatin1Char('/'));
    if (barra >= 0) limpio.remove(barra, 1);
    const qsizetype guion = limpio.indexOf(QLatin1Char('-'));
    if (guion >= 0) limpio.remove(guion, 1);
    return limpio;
}

}  // namespace

bool bValidarCIFNIF(const QString& texto, bool& esCIF, bool silencioso, bool resultadoVacio) {
    if (texto.isEmpty()) return resultadoVacio;
    // esCIF starts at false, so a code that is not a CIF reports false even when the caller passed
    // in true.
    esCIF = false;
    const bool valido = codigoFiscalValido(texto, esCIF);
    if (!valido && !silencioso) mostrarMensaje(QStringLiteral("CIF/NIF incorrecto"));
    return valido;
}

int iValidarDecimal(int posicionCursor, int& codigoTecla, bool negativos) {
    constexpr int kIntro = 13;
    constexpr int kRetroceso = 8;
    constexpr int kMenos = '-';
    // Enter returns 0, so it is dropped like any refused key.
    if (codigoTecla == kIntro) return 0;
    if (codigoTecla == kRetroceso) return codigoTecla;
    if (codigoTecla == kMenos && negativos && posicionCursor == 0) return codigoTecla;
    if ((codigoTecla >= '0' && codigoTecla <= '9') || codigoTecla == ',') return codigoTecla;
    if (codigoTecla == '.') {
        // The period is changed to a comma both in the result and in codigoTecla, so the caller
        // inserts a comma.
        codigoTecla = ',';
        return codigoTecla;
    }
    return 0;
}

QString sTextoDecimal(const QVariant& valor) {
    const int tipo = valor.typeId();
    // Only these four types are read as numbers. Unsigned integers, texts and every other type go
    // through toString.
    if (tipo != QMetaType::Double && tipo != QMetaType::Float && tipo != QMetaType::Int &&
        tipo != QMetaType::LongLong)
        return valor.toString();
    // Uses 15 significant digits. When that form needs an exponent, fixed notation with ten
    // decimals is used instead: 1e-05 becomes 0.0000100000, and then 0,0000100000.
    QString texto = QString::number(valor.toDouble(), 'g', 15);
    if (texto.contains(QLatin1Char('e'))) texto = QString::number(valor.toDouble(), 'f', 10);
    return texto.replace(QLatin1Char('.'), QLatin1Char(','));
}

QString sFormatearDecimal(const QString& texto, int enteros, int decimales, bool miles) {
    if (texto.isEmpty()) return {};
    // No field has more digits than a decimal number holds; other widths format nothing.
    constexpr int kMaxCifras = 28;
    if (enteros < 0 || enteros > kMaxCifras || decimales < 0 || decimales > kMaxCifras)
        return texto;
    const int n = enteros;
    const int m = decimales;

    QString t = texto;
    // Points are grouping marks and are dropped. While more than one comma remains, the first one
    // is removed, so 1,2,3 becomes 12,3.
    t.remove(QLatin1Char('.'));
    while (t.count(QLatin1Char(',')) > 1) t.remove(t.indexOf(QLatin1Char(',')), 1);

    const qsizetype comaTecleada = t.indexOf(QLatin1Char(','));
    // With n at 3, 12345,6 becomes 123,456 and 12345 becomes 123,45: the comma goes after n
    // characters and the characters after it become decimals.
    if (comaTecleada > n) {
        t = t.left(n) + QLatin1Char(',') + t.mid(n).remove(QLatin1Char(','));
    } else if (comaTecleada < 0 && t.size() > n) {
        t = t.left(n) + QLatin1Char(',') + t.mid(n);
    }

    const qsizetype coma = t.indexOf(QLatin1Char(','));
    if (coma >= 0) {
        // Decimals beyond m are cut, not rounded. A leading comma then gets a 0 in front, and a
        // bare trailing comma gets m zeros, so with m at 2, 7, becomes 7,00.
        t.truncate(coma + 1 + m);
        if (coma == 0) t.prepend(QLatin1Char('0'));
        if (t.endsWith(QLatin1Char(',')))
            t = sRellenarDerecha(t, static_cast<int>(t.size()) + m, QStringLiteral("0"));
    }
    if (!miles) return t;

    // Read as a number in the regional convention, kept as digit text; a text that is no
    // number is shown as it is.
    static const QRegularExpression numero(QStringLiteral(R"(^\s*([+-]?)(\d*)(?:,(\d*))?\s*$)"));
    const auto partes = numero.match(t);
    if (!partes.hasMatch() || (partes.captured(2).isEmpty() && partes.captured(3).isEmpty())) {
        return t;
    }
    // Leading zeros are stripped, leaving at least "0". The decimals are padded with zeros or cut
    // to exactly m digits, so 1234,5 with n at 4 and m at 2 shows as 1.234,50.
    QString entera = partes.captured(2);
    while (entera.startsWith(QLatin1Char('0'))) entera.remove(0, 1);
    if (entera.isEmpty()) entera = QStringLiteral("0");
    QString fraccion = partes.captured(3).leftJustified(m, QLatin1Char('0'), true);

    // A negative zero loses its sign: -0,00 shows as 0,00.
    const bool cero =
        entera == QLatin1String("0") && std::all_of(fraccion.begin(), fraccion.end(),
                                                    [](QChar c) { return c == QLatin1Char('0'); });
    QString resultado = text::agruparMiles(entera);
    if (m > 0) resultado += QLatin1Char(',') + fraccion;
    if (partes.captured(1) == QLatin1String("-") && !cero) resultado.prepend(QLatin1Char('-'));
    return resultado;
}

bool bValidarDecimal(QString& texto, int enteros, int decimales, const QString& campo) {
    // A blank text becomes "" and is accepted.
    if (texto.trimmed().isEmpty()) {
        texto.clear();
        return true;
    }
    // The points are the field's own grouping; one comma at most, digits on either side.
    static const QRegularExpression forma(QStringLiteral(R"(^\s*(\d*)(?:,(\d*))?\s*$)"));
    // A sign, a second comma or any other character makes the match fail.
    const auto partes = forma.match(QString(texto).remove(QLatin1Char('.')));
    QString entera = partes.captured(1);
    while (entera.startsWith(QLatin1Char('0'))) entera.remove(0, 1);
    // Leading zeros are not counted, so with enteros at 3 the entry 0012,5 is accepted as 12,5.
    const bool cabe = partes.hasMatch() &&
                      !(partes.captured(1).isEmpty() && partes.captured(2).isEmpty()) &&
                      entera.size() <= enteros;
    if (cabe) {
        // Zeros before the value are no whole digits: they must not move the comma.
        QString limpio = entera.isEmpty() ? QStringLiteral("0") : entera;
        // A comma is kept only when one was typed, so sFormatearDecimal pads or cuts the decimals
        // typed after it.
        if (texto.contains(QLatin1Char(','))) limpio += QLatin1Char(',') + partes.captured(2);
        texto = sFormatearDecimal(limpio, enteros, decimales, true);
        return true;
    }
    // With enteros at 5 and decimales at 2, the message shows 99.999,99. A field with no whole
    // digits shows 9.
    QString mayor = text::agruparMiles(QString(std::max(enteros, 1), QLatin1Char('9')));
    if (decimales > 0) mayor += QLatin1Char(',') + QString(decimales, QLatin1Char('9'));
    mostrarMensaje(QStringLiteral("El valor del campo %1 no es válido. El valor máximo es %2 "
                                  "(con una sola coma decimal).")
                       .arg(campo, mayor));
    return false;
}

QString sDecimalPegado(const QString& texto) {
    std::string c;
    if (!text::numeroEnFormaC(texto, c)) return texto.trimmed();
    // The point of that form is turned into the field's decimal comma.
    return QString::fromStdString(c).replace(QLatin1Char('.'), QLatin1Char(','));
}

QString sFormateoRegistro(QString& texto, int direccion) {
    switch (direccion) {
        case 0:
            texto = limpiarRegistro(texto);
            // An 8-character cleaned text is one digit short of the stored nine: 1/23-45678 cleans
            // to 12345678 and comes back as 012345678, while texto keeps the 8 characters.
            return texto.size() == 8 ? QStringLiteral("0") + texto : texto;
        case 1:
            // texto itself is left unchanged in this direction.
            return conMascaraRegistro(texto);
        case 2:
            texto = limpiarRegistro(texto);
            return conMascaraRegistro(texto);
        default:
            return {};
    }
}

QString sRegistroAgrupacionMostrado(const QVariant& valor) {
    QString texto = vQuitarNulo(valor).toString();
    if (texto.isEmpty()) return texto;
    QString r = sFormateoRegistro(texto, 0);
    // The file writes a shorter number zero-filled to nine digits: shown as it goes out.
    if (r.size() < 9 && todoDigitos(r)) r = r.rightJustified(9, QLatin1Char('0'));
    // The result is cut into two, two and five characters: 1234567 is zero-filled to 001234567 and
    // shown as 00/12-34567.
    return r.left(2) + QLatin1Char('/') + r.mid(2, 2) + QLatin1Char('-') + r.mid(4, 5);
}

bool EsTipo(db::Connection& bd, const QString& tipoActividad, const QString& valor,
            const QString& columna) {
    // The type "0" gives false without reading the database.
    if (tipoActividad == QLatin1String("0")) return false;
    try {
        const QString tabla = QStringLiteral("TIPOS_ACTIVIDADES");
        // The column becomes part of the statement: only a column of the table itself.
        const QStringList columnas = bd.columns(tabla);
        if (columnas.isEmpty()) {
            throw db::Error(errores::SintaxisSql,
                            QStringLiteral("No existe la tabla %1.").arg(tabla));
        }
        QString columnaTabla;
        for (const QString& c : columnas) {
            // Column names are compared without regard to case. The statement then uses the
            // table's own spelling of the column, inside double quotes.
            if (c.compare(columna, Qt::CaseInsensitive) == 0) columnaTabla = c;
        }
        if (columnaTabla.isEmpty()) {
            throw db::Error(errores::SintaxisSql,
                            QStringLiteral("La columna %1 no existe en %2.").arg(columna, tabla));
        }
        const QString sql = QStringLiteral(
                                "SELECT 1 FROM TIPOS_ACTIVIDADES WHERE C_TIPOACT = ?1 "
                                "AND T_TIPOPRODUCTO <> ?2 AND \"%1\" = ?3 LIMIT 1")
                                .arg(columnaTabla);
        // The type, "N" and the value go in as bound parameters. The answer is whether the single
        // value read back is valid.
        return bd.scalar(sql, {tipoActividad, QStringLiteral("N"), valor}).isValid();
    } catch (const db::Error& e) {
        // The missing-table and missing-column errors thrown above also land here; they are
        // reported under Funciones and EsTipo, and the function returns false.
        MostrarError(e, QStringLiteral("Funciones"), QStringLiteral("EsTipo"));
        return false;
    }
}

bool bCodigoPostalIncorrecto(const QString& codigoPostal, const QString& codProvincia,
                             const std::function<void()>& darFoco) {
    QString mensaje;
    // The length is counted in characters; the characters are not checked to be digits.
    if (codigoPostal.size() < 5) {
        mensaje = QStringLiteral("El código postal debe tener 5 dígitos.");
    } else if (!codProvincia.isEmpty() && codigoPostal.left(2) != codProvincia) {
        mensaje = QStringLiteral("El código postal no pertenece a la provincia seleccionada.");
    }
    if (mensaje.isEmpty()) return false;
    // The focus moves to the field before the message is shown.
    if (darFoco) darFoco();
    mostrarMensaje(mensaje);
    return true;
}

bool bComprobarProvincia(db::Connection& bd, const QString& codProvincia,
                         const QString& formulario) {
    try {
        // A code that is no whole number names no province: it gets the same message.
        bool esNumero = false;
        // Blanks are trimmed first, so " 08 " reads as 8.
        const qlonglong codigo = quitarBlancos(codProvincia).toLongLong(&esNumero);
        if (esNumero && bd.scalar(QStringLiteral("SELECT 1 FROM PROVINCIAS WHERE C_PROVINCIA = ?1 "
                                                 "AND L_PERT_BRENOVIA = ?2 LIMIT 1"),
                                  {codigo, QStringLiteral("S")})
                            .isValid()) {
            return true;
        }
        mostrarMensaje(
            QStringLiteral("El código de la provincia no es el de una provincia brenoviana."));
        return false;
    } catch (const db::Error& e) {
        MostrarError(e, formulario, QStringLiteral("bComprobarProvincia"));
        return false;
    }
}

void ValidarFecha(const QString& texto, bool& cancelar, bool indicadorValido) {
    // An empty text passes without touching cancelar.
    if (texto.isEmpty()) return;
    if (!indicadorValido || !text::leerFecha(texto).isValid()) {
        // cancelar is only ever set to true here; a good date leaves the caller's value as it was.
        cancelar = true;
        mostrarMensaje(QStringLiteral("Fecha incorrecta."));
    }
}

QString vRellenarCeros(const QString& texto, int longitud) {
    // rightJustified is called without truncation, so a text longer than longitud is not cut.
    return texto.rightJustified(longitud, QLatin1Char('0'));
}

QString sRellenarDerecha(const QString& valor, int ancho, const QString& relleno) {
    const QString recortado = quitarBlancos(valor);
    const qsizetype faltan = ancho - recortado.size();
    // The shortfall counts copies of relleno, not characters: abc to width 5 with xy gives
    // abcxyxy.
    return faltan > 0 ? recortado + relleno.repeated(faltan) : recortado;
}

QString sRellenarIzquierda(const QString& valor, int ancho, const QString& relleno) {
    const QString recortado = quitarBlancos(valor);
    const qsizetype faltan = ancho - recortado.size();
    // The same count of copies applies on the left: abc to width 5 with xy gives xyxyabc.
    return faltan > 0 ? relleno.repeated(faltan) + recortado : recortado;
}

}  // namespace pi
