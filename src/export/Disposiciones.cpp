/*
 * Describes every record type of the export file as a sequence of fixed-width fields, and writes a
 * record's values as one Windows-1252 line. construirLineaAnsi() takes each field in layout order
 * and tries the direct writer (anadirDirecto), first with the source's stored value and then with
 * the QVariant converted by comoAlmacenado. Only if both fail does it fall back to formatear() and
 * motivoRechazo(). A value that cannot go into its field stops the line and yields an empty result
 * along with the field and the reason. The same width rules also serve superficieNoCabe(), which
 * tells an import whether a parcel surface fits its field, and the position helpers used to read
 * lines back.
 */
#include "export/Disposiciones.h"

#include "common/Superficie.h"
#include "common/Validadores.h"
#include "platform/core/Fallo.h"
#include "platform/db/Database.h"
#include "platform/text/Ansi.h"
#include "platform/text/FormatoEs.h"

#include <QDate>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

namespace pi {

namespace {

using F = FormatoCampo;

// One entry per record type (two where the activity kinds differ: the kind "M" one also
// serves requests without a kind), in the order of the file.
const std::vector<DisposicionRegistro> kDisposiciones = {
    {"SOL",
     "",
     {
         {"DIGITO_ACTIVIDAD", "tipo de actividad", 1, F::Alfanumerico, 0, false},
         {"F_SOLICITUD", "fecha de la solicitud", 8, F::Fecha},
         {"C_TIPO_PERSONA", "tipo de persona", 1, F::Alfanumerico},
         {"T_NOMBRE_TIT", "nombre o razón social del titular", 40, F::Alfanumerico},
         {"T_CIFNIF_TIT", "CIF/NIF del titular", 9, F::Alfanumerico},
         {"T_APE1_TIT", "primer apellido del titular", 40, F::Alfanumerico},
         {"T_APE2_TIT", "segundo apellido del titular", 40, F::Alfanumerico},
         {"T_DOMICILIO_TIT", "domicilio del titular", 70, F::Alfanumerico},
         {"T_CODPOS_TIT", "código postal del titular", 5, F::Alfanumerico},
         {"C_PROVINCIA", "provincia", 2, F::Numerico},
         {"C_MUNICIPIO", "municipio", 3, F::Numerico},
         {"T_TELEFONO_TIT", "teléfono", 9, F::Alfanumerico},
         {"T_FAX_TIT", "fax", 9, F::Alfanumerico},
         {"T_EMAIL_TIT", "correo electrónico", 100, F::Alfanumerico},
         {"T_CIFNIF_REP", "CIF/NIF del representante", 9, F::Alfanumerico},
         {"T_NOMBRE_REP", "nombre del representante", 40, F::Alfanumerico},
         {"T_APE1_REP", "primer apellido del representante", 40, F::Alfanumerico},
         {"T_APE2_REP", "segundo apellido del representante", 40, F::Alfanumerico},
         {"C_ENTIDAD_CERT", "entidad de certificación", 8, F::Alfanumerico},
         {"T_API", "agrupación de productores", 1, F::Alfanumerico},
         {"RESERVADO", "reservado", 9, F::Blancos, 0, false},
         {"C_PRODUCTO", "producto", 11, F::Alfanumerico},
         {"L_UNION_MINSUP", "primera marca de la unión", 1, F::Alfanumerico},
         {"L_UNION_MIN50", "segunda marca de la unión", 1, F::Alfanumerico},
         {"C_PROVINCIA_PRE", "provincia de entrega", 2, F::Numerico},
         {"T_UNION_EXCEDE", "tercera marca de la unión", 1, F::Alfanumerico},
     }},
    {"SOO",
     "",
     {
         {"INSCRIPCION_O_MODIFICACION", "inscripción o modificación", 1, F::Alfanumerico},
         {"VERSION", "versión del programa", 5, F::Alfanumerico, 0, false},
         {"N_CAMPANYA", "campaña", 4, F::Numerico},
         {"N_COMPARACION_SIGPAC", "año SIGPAC", 4, F::Numerico},
         {"C_CRITERIO_CONSTITUCION", "criterio de constitución", 1, F::Numerico},
         {"F_AUDITORIA", "fecha de auditoría", 8, F::Fecha},
         {"T_CARGO_REP", "cargo del representante", 250, F::Alfanumerico},
     }},
    {"NOT",
     "",
     {
         {"C_PROVINCIA", "provincia", 2, F::Numerico},
         {"C_MUNICIPIO", "municipio", 3, F::Numerico},
         {"T_DOMICILIO_NOT", "domicilio de notificación", 70, F::Alfanumerico},
         {"T_CODPOS_NOT", "código postal de notificación", 5, F::Alfanumerico},
         {"T_TELEFONO_NOT", "teléfono de notificación", 9, F::Alfanumerico},
         {"T_FAX_NOT", "fax de notificación", 9, F::Alfanumerico},
         {"T_EMAIL_NOT", "correo electrónico de notificación", 100, F::Alfanumerico},
     }},
    {"SER",
     "",
     {
         {"CI_SERTEC", "número del servicio técnico", 4, F::Numerico},
         {"T_TIPO", "tipo de servicio técnico", 10, F::Alfanumerico},
         {"T_TITULACION", "titulación", 100, F::Alfanumerico},
         {"F_TITULACION", "fecha de la titulación", 8, F::Fecha},
         {"T_DNINIF_ST", "DNI/NIF del técnico", 9, F::Alfanumerico},
         {"T_NOMBRE_ST", "nombre del técnico", 40, F::Alfanumerico},
         {"T_APELLIDO1_ST", "primer apellido del técnico", 40, F::Alfanumerico},
         {"T_APELLIDO2_ST", "segundo apellido del técnico", 40, F::Alfanumerico},
         {"T_RAZONSOCIAL", "razón social del servicio técnico", 50, F::Alfanumerico},
         {"T_CIFNIF", "CIF/NIF del servicio técnico", 9, F::Alfanumerico},
         {"C_TITULACION", "código de la titulación", 2, F::Alfanumerico},
         {"T_POSTGRADO", "curso de postgrado", 1, F::Alfanumerico},
         {"F_POSTGRADO", "fecha del curso de postgrado", 8, F::Fecha},
         {"DIRECTOR", "director técnico", 1, F::Alfanumerico, 0, false},
         {"T_PLANESTUDIOS", "formación en el plan de estudios", 1, F::Alfanumerico, 0, false},
     }},
    {"CUR",
     "",
     {
         {"CI_SERTEC", "número del servicio técnico", 4, F::Numerico},
         {"C_CURSO", "curso", 10, F::Alfanumerico},
         {"F_CURSO", "fecha del curso", 8, F::Fecha},
         {"CI_KEVO", "centro de formación", 2, F::Numerico},
     }},
    {"UHC",
     "",
     {
         {"CI_UHC", "número de la UHC", 4, F::Numerico},
         {"D_UHC", "descripción de la UHC", 60, F::Alfanumerico},
         {"T_OBSERVACIONES", "observaciones", 200, F::Alfanumerico},
     }},
    {"PRO",
     "",
     {
         {"CI_PRODUCTOR", "número del productor", 4, F::Numerico},
         {"C_PROVINCIA", "provincia", 2, F::Numerico},
         {"C_MUNICIPIO", "municipio", 3, F::Numerico},
         {"C_TIPO_PERSONA", "tipo de persona", 1, F::Alfanumerico},
         {"T_NOMBRE", "nombre o razón social", 40, F::Alfanumerico},
         {"T_APE1", "primer apellido", 40, F::Alfanumerico},
         {"T_APE2", "segundo apellido", 40, F::Alfanumerico},
         {"T_CIFNIF", "CIF/NIF", 9, F::Alfanumerico},
         {"T_DOMICILIO", "domicilio", 70, F::Alfanumerico},
         {"T_CODPOS", "código postal", 5, F::Alfanumerico},
         {"T_TELEFONO", "teléfono", 9, F::Alfanumerico},
         {"T_FAX", "fax", 9, F::Alfanumerico},
         {"L_ROTACION", "rotación", 1, F::Alfanumerico, 0, false},
     }},
    {"PAR",
     "",
     {
         {"CI_PARCELA", "número de la parcela", 4, F::Numerico},
         {"C_PROVINCIA", "provincia", 2, F::Numerico},
         {"C_MUNICIPIO", "municipio", 3, F::Numerico},
         {"C_POLIGONO", "polígono", 3, F::Numerico},
         {"C_PARCELA", "parcela", 5, F::Numerico},
         {"RESERVADO", "reservado", 4, F::Blancos, 0, false},
         {"N_SUPERFICIE", "superficie", 9, F::Decimal, 6},
         {"C_UNIDAD", "unidad de medida", 10, F::Alfanumerico, 0, false},
         {"CI_PRODUCTOR", "número del productor", 4, F::Numerico},
         {"CI_UHC", "número de la UHC", 4, F::Numerico},
         {"CI_UNIAGRO", "unidad agrológica", 4, F::Numerico, 0, false},
         {"RECINTO", "recinto", 5, F::Numerico},
     }},
    // The records that hang from an activity: the activity's own keys (not the row's) are
    // given by the writer.
    {"ACT",
     "O",
     {
         {"C_REGLAMENTO", "reglamento", 2, F::Numerico},
         {"C_PRODUCTO", "producto", 11, F::Alfanumerico},
         {"N_CANTIDAD", "cantidad", 18, F::Decimal, 2},
     }},
    {"ACT",
     "",
     {
         {"C_TIPOACT", "tipo de actividad", 2, F::Numerico},
         {"C_REGLAMENTO", "reglamento", 2, F::Numerico},
         {"C_PRODUCTO", "producto", 11, F::Alfanumerico},
         {"C_GARANTIA", "identificación de garantía", 2, F::Numerico},
         {"CI_SERTEC", "servicio técnico", 4, F::Numerico},
         {"N_CANTIDAD", "cantidad", 18, F::Decimal, 2},
         {"T_REGISTRO_IND", "registro de industria", 13, F::Alfanumerico},
     }},
    {"EXP",
     "",
     {
         {"C_REGLAMENTO", "reglamento", 2, F::Numerico, 0, false},
         {"C_PRODUCTO", "producto", 11, F::Alfanumerico, 0, false},
         {"CI_EXPLOTACION", "número de la parcela agrícola", 6, F::Numerico},
         {"C_VARIEDAD", "variedad", 8, F::NumericoOpcional},
         {"C_PROVINCIA", "provincia", 2, F::Numerico},
         {"C_MUNICIPIO", "municipio", 3, F::Numerico},
         {"C_POLIGONO", "polígono", 3, F::Numerico},
         {"C_PARCELA", "parcela", 5, F::Numerico},
         {"RESERVADO", "reservado", 4, F::Blancos, 0, false},
         {"N_SUPERFICIE", "superficie", 18, F::Decimal, 6},
         {"C_UNIDAD", "unidad de medida", 10, F::Alfanumerico, 0, false},
         {"CI_UHC", "UHC", 4, F::Numerico},
         {"CI_SERTEC", "servicio técnico", 4, F::Numerico},
         {"CI_PRODUCTOR", "productor", 4, F::Numerico, 0, false},
         {"CI_UNIAGRO", "unidad agrológica", 4, F::Numerico, 0, false},
         {"RECINTO", "recinto", 5, F::Numerico},
         {"TIPO_SUPERFICIE", "tipo de superficie", 1, F::SinRelleno},
         {"C_NORDENCE", "número de orden de la parcela agrícola", 10, F::Alfanumerico},
         {"C_IDPARCELA", "identificación de la parcela agrícola", 20, F::Alfanumerico},
         {"C_DIGOPC", "subrecinto", 2, F::Alfanumerico},
         {"C_CICLO1", "producto del primer ciclo", 11, F::Alfanumerico, 0, false},
         {"C_VARCICLO1", "variedad del primer ciclo", 8, F::Numerico, 0, false},
         {"C_CICLO2", "producto del segundo ciclo", 11, F::Alfanumerico, 0, false},
         {"C_VARCICLO2", "variedad del segundo ciclo", 8, F::Numerico, 0, false},
         {"C_CICLO3", "producto del tercer ciclo", 11, F::Alfanumerico, 0, false},
         {"C_VARCICLO3", "variedad del tercer ciclo", 8, F::Numerico, 0, false},
         {"C_PARCELAAG", "código de la parcela agrícola", 20, F::NumericoOpcional},
     }},
    {"OPR",
     "",
     {
         {"C_TIPOACT", "tipo de actividad", 2, F::Numerico},
         {"C_REGLAMENTO", "reglamento", 2, F::Numerico, 0, false},
         {"C_PRODUCTO", "producto", 11, F::Alfanumerico},
         {"C_GARANTIA", "identificación de garantía", 2, F::Numerico, 0, false},
         {"CI_SERTEC", "servicio técnico", 4, F::Numerico, 0, false},
         {"CI_OPERPROV", "número del operador obtentor", 4, F::Numerico},
         {"C_REGISTRO", "número de registro", 9, F::Alfanumerico, 0, false},
         {"N_CANTIDAD", "cantidad", 18, F::Decimal, 2},
         {"T_NOMBRE", "nombre", 50, F::Alfanumerico},
     }},
    {"OMA",
     "O",
     {
         {"C_REGLAMENTO", "reglamento", 2, F::Numerico, 0, false},
         {"C_PRODUCTO", "producto", 11, F::Alfanumerico, 0, false},
         {"CI_OPERMAN", "número del operador manipulador", 4, F::Numerico},
         {"C_REGISTRO", "número de registro", 9, F::Alfanumerico, 0, false},
         {"N_CANTIDAD", "cantidad", 18, F::Decimal, 2},
         {"T_REGISTRO_IND", "registro de industria", 13, F::Alfanumerico},
         {"T_NOMBRE", "nombre", 50, F::Alfanumerico},
     }},
    {"OMA",
     "",
     {
         {"C_TIPOACT", "tipo de actividad", 2, F::Numerico, 0, false},
         {"C_REGLAMENTO", "reglamento", 2, F::Numerico, 0, false},
         {"C_PRODUCTO", "producto", 11, F::Alfanumerico, 0, false},
         {"C_GARANTIA", "identificación de garantía", 2, F::Numerico, 0, false},
         {"CI_SERTEC", "servicio técnico", 4, F::Numerico, 0, false},
         {"CI_OPERMAN", "número del operador manipulador", 4, F::Numerico},
         {"C_REGISTRO", "número de registro", 9, F::Alfanumerico, 0, false},
         {"N_CANTIDAD", "cantidad", 18, F::Decimal, 2},
         {"T_REGISTRO_IND", "registro de industria", 13, F::Alfanumerico},
         {"T_NOMBRE", "nombre", 50, F::Alfanumerico},
     }},
    {"MAR",
     "",
     {
         {"C_TIPOACT", "tipo de actividad", 2, F::Numerico},
         {"C_REGLAMENTO", "reglamento", 2, F::Numerico, 0, false},
         {"C_PRODUCTO", "producto", 11, F::Alfanumerico},
         {"C_GARANTIA", "identificación de garantía", 2, F::Numerico, 0, false},
         {"CI_SERTEC", "servicio técnico", 4, F::Numerico, 0, false},
         {"T_MARCA_COMERCIAL", "marca comercial", 100, F::Alfanumerico},
         {"N_CANTIDAD", "cantidad envasada", 18, F::Decimal, 2},
     }},
    {"GAR",
     "",
     {
         {"C_REGLAMENTO", "reglamento", 2, F::Numerico, 0, false},
         {"C_PRODUCTO", "producto", 11, F::Alfanumerico, 0, false},
         {"C_GARANTIA", "identificación de garantía", 2, F::Numerico},
         {"N_CANTIDAD", "cantidad", 18, F::Decimal, 2},
     }},
    {"UNI",
     "",
     {
         {"C_REGISTRO_API", "número de registro de la agrupación", 9, F::Numerico},
     }},
    {"DOC",
     "",
     {
         {"C_DOCUMENTO", "documento", 3, F::Numerico},
         // The mark the documents grid shows, not the stored one.
         {"L_OBLIGATORIO", "obligatoriedad", 1, F::Alfanumerico, 0, false},
     }},
};

// The shared wording used when a carriage return or line feed appears in a value.
const QString kSaltoDeLinea =
    QStringLiteral("contiene un salto de línea, que partiría el registro");

// The reader of the file takes no control character as text, and a NUL ends the value there.
// A line break and a tab, which a user may have pasted, have their own words.
QString motivoControl(char16_t c) {
    // Both line-end characters get the same words, because either one would break the line in two.
    if (c == u'\r' || c == u'\n') return kSaltoDeLinea;
    if (c == u'\t') return QStringLiteral("contiene un tabulador, que el fichero no admite");
    // Any other control character is named by its code in decimal; U+0007, for instance, is given
    // as 7.
    return QStringLiteral("contiene un carácter de control (código %1), que el fichero no admite")
        .arg(int(c));
}

// The value's text under the field's format. The width is not enforced here, so a number may come
// back longer than `ancho`, which cabeEnCampo() and construirLineaAnsi() then measure.
QString formatear(const CampoRegistro& campo, const QVariant& valor) {
    switch (campo.formato) {
        case F::Alfanumerico:
            return sCampoAlfanumerico(valor, campo.ancho);
        case F::Numerico:
            return sCampoNumerico(valor, campo.ancho);
        case F::NumericoOpcional:
            // The export reads a Null as the empty text: blanks, not zeros.
            return sCampoNumericoOpcional(valor.isNull() ? QVariant(QString()) : valor,
                                          campo.ancho);
        case F::Fecha:
            return sCampoFecha(valor);
        case F::Decimal:
            return sCampoDecimal(valor, campo.ancho, campo.decimales);
        // The value's own text with no padding to a width: an unpadded field takes as many places
        // as its value.
        case F::SinRelleno:
            return sRellenarDerecha(sTextoValor(valor), 0, QString());
        case F::Blancos:
            break;
    }
    // Blancos yields `ancho` spaces whatever the value.
    return QString(campo.ancho, QLatin1Char(' '));
}

bool cabeEnAnsi(QChar c) {
    // Windows-1252 keeps ASCII and U+00A0 to U+00FF where they are.
    const char16_t u = c.unicode();
    // ASCII and U+00A0 to U+00FF are accepted without converting.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return true;
    // Every character below 0x80, '?' included, has already returned true above, so a lone "?"
    // here means the conversion put one in the character's place.
    return text::aAnsi(QStringView(&c, 1)) != "?";
}

// Why a value cannot go into its field; "" when it can.
QString motivoRechazo(const CampoRegistro& campo, const QVariant& valor, const QString& texto) {
    // Its text would take the eight places of the date and shift the rest of the line.
    if (campo.formato == F::Fecha && !esFechaDeCampo(valor))
        return QStringLiteral("contiene «%1», que no es una fecha").arg(texto);
    // A decimal must have a value, and its rule text must be digits with an optional leading
    // minus; anything else, such as a text that is no number, is refused.
    if (campo.formato == F::Decimal) {
        static const QRegularExpression numero(QStringLiteral("^-?[0-9]+$"));
        if (sRellenarDerecha(sTextoValor(valor), 0, QString()).isEmpty())
            return QStringLiteral("está vacío");
        if (!numero.match(sReglaDecimal(valor, campo.decimales)).hasMatch())
            return QStringLiteral("no es un número");
    }
    // The characters are checked in order, so the first offending one names the refusal; for each
    // character, a control character is checked before the code page.
    for (QChar c : texto) {
        if (text::esControl(c.unicode())) return motivoControl(c.unicode());
        if (!cabeEnAnsi(c))
            return QStringLiteral("contiene el carácter «%1», que el fichero no puede guardar")
                .arg(c);
    }
    return {};
}

// The formats whose written text is measured against the field's width.
bool esNumero(FormatoCampo formato) {
    return formato == F::Numerico || formato == F::NumericoOpcional || formato == F::Decimal;
}

// A value as the user reads it: a number with all its digits rather than as "1e+16" or
// "1e-07".
QString textoLegible(const QVariant& valor) {
    // Only a Double shown in exponent form is rewritten; every other value keeps the text that
    // sTextoValor gives it.
    QString texto = sRellenarDerecha(sTextoValor(valor), 0, QString());
    if (valor.typeId() != QMetaType::Double || !texto.contains(QLatin1Char('e'))) return texto;
    const double d = valor.toDouble();
    // Written with no decimals, so a value like 1e+16 shows all of its digits.
    if (std::fabs(d) >= 1) return text::formatoNumero(d, 0, false);
    // Fifteen decimals, after which trailing zeros and a bare decimal comma are dropped, so 1e-07
    // comes out as "0,0000001".
    texto = text::formatoNumero(d, 15, false);
    while (texto.endsWith(QLatin1Char('0'))) texto.chop(1);
    if (texto.endsWith(QLatin1Char(','))) texto.chop(1);
    return texto;
}

// A number wider than its field would move every later field of the line: a reader that goes
// by position would misread them all. `ocupa`, the places the value would take.
QString motivoAncho(const CampoRegistro& campo, const QVariant& valor, qsizetype ocupa) {
    // For a Numerico of width 4 holding 12345, the message reads: ocupa 5, the field has 4, and
    // the maximum is "9999".
    const QString texto = textoLegible(valor);
    const QString motivo = QStringLiteral(
        "contiene «%1», que ocupa %2 posiciones y el campo sólo tiene %3 (admite como máximo %4)");
    return motivo.arg(texto).arg(ocupa).arg(campo.ancho).arg(maximoCampo(campo));
}

// A zero or negative count appends nothing, so a value as wide as its field or wider is left as it
// is, for the width check to catch.
void rellenar(QByteArray& linea, qsizetype n, char relleno) {
    if (n > 0) linea.resize(linea.size() + n, relleno);
}

// A whole number's digits, the sign in front, as sTextoValor writes it.
std::string_view cifras(qint64 n, char (&buffer)[24]) {
    // Digits are written backwards from the end of the buffer; 24 places are enough for the 19
    // digits and the sign of any qint64.
    char* fin = buffer + sizeof buffer;
    char* p = fin;
    // Negating in unsigned arithmetic means the smallest qint64, which has no positive
    // counterpart, still gives its digits.
    quint64 resto = n < 0 ? 0 - quint64(n) : quint64(n);
    // A do-while, so that 0 is written as "0" rather than as nothing.
    do {
        *--p = char('0' + resto % 10);
        resto /= 10;
    } while (resto > 0);
    if (n < 0) *--p = '-';
    return {p, size_t(fin - p)};
}

// The value appended trimmed of blanks, with `relleno` before it (a number field) or after
// it up to `ancho`.
void anadirRelleno(QByteArray& linea, std::string_view texto, const CampoRegistro& campo) {
    // Alfanumerico pads with blanks after the text; every other format pads with '0' before it,
    // except SinRelleno, whose width of 0 pads nothing. For example, "7" in a Numerico of 4 gives
    // "0007", and "AB" in an Alfanumerico of 5 gives "AB   ".
    const bool antes = campo.formato != F::Alfanumerico && campo.formato != F::SinRelleno;
    const char relleno = campo.formato == F::Alfanumerico ? ' ' : '0';
    const qsizetype ancho = campo.formato == F::SinRelleno ? 0 : campo.ancho;
    const qsizetype faltan = ancho - qsizetype(texto.size());
    if (antes) rellenar(linea, faltan, relleno);
    linea.append(texto.data(), qsizetype(texto.size()));
    if (!antes) rellenar(linea, faltan, relleno);
}

// A stored date text "yyyy-mm-dd…" as "ddmmyyyy"; false for anything else.
bool fechaIso(QByteArray& linea, std::string_view t) {
    // At least ten characters, with dashes at indices 4 and 7 and digits everywhere else; anything
    // after the tenth character, such as a time, is ignored.
    if (t.size() < 10 || t[4] != '-' || t[7] != '-') return false;
    for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (t[i] < '0' || t[i] > '9') return false;
    const auto numero = [&](size_t desde, size_t n) {
        int v = 0;
        for (size_t i = desde; i < desde + n; ++i) v = v * 10 + (t[i] - '0');
        return v;
    };
    // Years before 1000 take the general path, which writes them as it always has.
    const int anyo = numero(0, 4);
    // An impossible day, such as month 13, is left to the general path to judge, like years below
    // 1000.
    if (anyo < 1000 || !QDate::isValid(anyo, numero(5, 2), numero(8, 2))) return false;
    // Day, month and year are taken from characters 8–9, 5–6 and 0–3 of the text, giving eight
    // places.
    linea.append(t.data() + 8, 2).append(t.data() + 5, 2).append(t.data(), 4);
    return true;
}

// The common cases written straight into the line, as formatear() and motivoRechazo() would
// write or refuse them: a Null, an ASCII text, a whole number, an ISO date, a number of a
// decimal field. False (nothing appended) for any other case, which takes the general path.
bool anadirDirecto(QByteArray& linea, const CampoRegistro& campo, const ValorAlmacenado& v,
                   QString& motivo) {
    using T = ValorAlmacenado::Tipo;
    // Room for cifras() to write a whole number's digits.
    char buffer[24];
    switch (v.tipo) {
        // A Null becomes blanks in a text, an optional number or a date (the date's eight places),
        // zeros in a number, and nothing in an unpadded field.
        case T::Nulo:
            switch (campo.formato) {
                case F::Alfanumerico:
                case F::NumericoOpcional:
                case F::Fecha:
                    rellenar(linea, campo.formato == F::Fecha ? 8 : campo.ancho, ' ');
                    return true;
                case F::Numerico:
                    rellenar(linea, campo.ancho, '0');
                    return true;
                case F::SinRelleno:
                    return true;
                default:
                    return false;  // an empty decimal is refused there
            }
        case T::Entero:
            // A whole number in a date field takes the general path, which judges it as a date.
            if (campo.formato == F::Fecha) return false;
            if (campo.formato == F::Decimal) {
                // The decimal rule of an integer, padded with zeros in front like any number.
                anadirRelleno(linea, reglaDecimal(v.entero, campo.decimales), campo);
                return true;
            }
            anadirRelleno(linea, cifras(v.entero, buffer), campo);
            return true;
        case T::Real:
            // A real is written directly only into a decimal field and only when finite; NaN and
            // infinities go through the general refusal.
            if (campo.formato != F::Decimal || !std::isfinite(v.real)) return false;
            anadirRelleno(linea, reglaDecimal(v.real, campo.decimales), campo);
            return true;
        case T::Texto:
            break;
        default:
            return false;
    }
    // A text in a decimal field is parsed and judged on the general path.
    if (campo.formato == F::Decimal) return false;
    std::string_view t(v.texto, size_t(v.largo));
    // One pass: only ASCII goes this way; the first control character anywhere is refused.
    char16_t control = 0x20;
    for (char c : t) {
        if (static_cast<unsigned char>(c) >= 0x80) return false;
        if (control == 0x20 && text::esControl(static_cast<unsigned char>(c)))
            control = static_cast<unsigned char>(c);
    }
    // An empty optional number is written as blanks. This is tested before trimming, so it applies
    // only to text that is truly empty.
    if (campo.formato == F::NumericoOpcional && t.empty()) {
        rellenar(linea, campo.ancho, ' ');
        return true;
    }
    // Only spaces are trimmed. When the text is all spaces, find_last_not_of gives npos, npos + 1
    // wraps to 0, and the view stays empty.
    const size_t inicio = t.find_first_not_of(' ');
    t = inicio == std::string_view::npos ? std::string_view() : t.substr(inicio);
    t = t.substr(0, t.find_last_not_of(' ') + 1);
    // A blank date is eight blanks. Otherwise the untrimmed text must be an ISO date, so a date
    // with leading blanks takes the general path.
    if (campo.formato == F::Fecha) {
        if (t.empty()) {
            rellenar(linea, 8, ' ');
            return true;
        }
        return fechaIso(linea, std::string_view(v.texto, size_t(v.largo)));
    }
    // Returning true with `motivo` set keeps the caller from trying the general path; nothing has
    // been appended for this field.
    if (text::esControl(control)) {
        motivo = motivoControl(control);
        return true;
    }
    anadirRelleno(linea, t, campo);
    return true;
}

// A value the writer gives, seen as stored where it is one of the common cases; an ASCII
// text is copied into `buffer` (false when it does not fit).
bool comoAlmacenado(const QVariant& valor, ValorAlmacenado& v, char (&buffer)[128]) {
    using T = ValorAlmacenado::Tipo;
    // An invalid QVariant and a null pointer both count as Null.
    switch (valor.typeId()) {
        case QMetaType::UnknownType:
        case QMetaType::Nullptr:
            v.tipo = T::Nulo;
            return true;
        // Only Int and LongLong are taken as whole numbers; other integer types, bools and dates
        // take the general path.
        case QMetaType::Int:
        case QMetaType::LongLong:
            v.tipo = T::Entero;
            v.entero = valor.toLongLong();
            return true;
        case QMetaType::Double:
            v.tipo = T::Real;
            v.real = valor.toDouble();
            return true;
        case QMetaType::QByteArray: {
            // As the general path reads it (UTF-8), when it is ASCII.
            const QByteArray& b = *static_cast<const QByteArray*>(valor.constData());
            if (b.isEmpty()) return false;  // an empty optional number is zeros there
            for (char c : b)
                if (static_cast<unsigned char>(c) >= 0x80) return false;
            v.tipo = T::Texto;
            v.texto = b.constData();
            v.largo = b.size();
            return true;
        }
        case QMetaType::QString: {
            const QString& s = *static_cast<const QString*>(valor.constData());
            // A text longer than 128 characters takes the general path; each ASCII code unit
            // becomes one byte of `buffer`.
            if (s.size() > qsizetype(sizeof buffer)) return false;
            for (qsizetype i = 0; i < s.size(); ++i) {
                const char16_t u = s.at(i).unicode();
                if (u >= 0x80) return false;
                buffer[i] = char(u);
            }
            v.tipo = T::Texto;
            // `v` now points into `buffer`, which the caller keeps in scope while anadirDirecto
            // reads it.
            v.texto = buffer;
            v.largo = s.size();
            return true;
        }
        default:
            return false;
    }
}

// 10 to the power n as std::pow gives it, worked out once for the exponents a field can
// have: an import checks the surface of every row against its field.
double potenciaDiez(int n) {
    // Indices 0 to 40 hold 10^-20 to 10^20. std::pow itself fills them, so a looked-up value
    // equals the direct call.
    static const std::array<double, 41> tabla = [] {
        std::array<double, 41> t{};
        for (int i = 0; i < int(t.size()); ++i) t[size_t(i)] = std::pow(10.0, i - 20);
        return t;
    }();
    // For example, n = -6 reads tabla[14]; outside -20..20, std::pow is called each time.
    return n >= -20 && n <= 20 ? tabla[size_t(n + 20)] : std::pow(10.0, n);
}

// Below this a positive number fits a decimal field however the decimal rule rounds it, and
// is compared rather than formatted: the largest the field holds (999,999999 in nine places
// with six decimals), less far more than the rule's rounding to 15 digits can add.
double holguraDecimal(const CampoRegistro& campo) {
    // For PAR's N_SUPERFICIE (width 9, 6 decimals, so 3 whole places): (10^3 − 10^-6) × (1 − 1e-9)
    // ≈ 999.999998, just under 999,999999.
    const int enteras = campo.ancho - campo.decimales;
    // Zero for any other field, so no positive value is below it and none takes the shortcut.
    if (campo.formato != F::Decimal || enteras < 1) return 0;
    return (potenciaDiez(enteras) - potenciaDiez(-campo.decimales)) * (1 - 1e-9);
}

}  // namespace

// Text fields always pass here; a number passes when its formatted text is no wider than the
// field.
bool cabeEnCampo(const CampoRegistro& campo, const QVariant& valor) {
    return !esNumero(campo.formato) || formatear(campo, valor).size() <= campo.ancho;
}

// The field's largest value as the user writes it: (width minus decimals) nines, at least one,
// then a comma and one nine per decimal. Width 9 with 6 decimals gives "999,999999"; a Numerico of
// width 4 gives "9999".
QString maximoCampo(const CampoRegistro& campo) {
    const int decimales = campo.formato == F::Decimal ? campo.decimales : 0;
    QString maximo(std::max(campo.ancho - decimales, 1), QLatin1Char('9'));
    if (decimales > 0) maximo += QLatin1Char(',') + QString(decimales, QLatin1Char('9'));
    return maximo;
}

// Looks in the kind-less layout of `tipo`, which an empty kind matches directly; it gives null for
// an unknown type or field. The pointer refers into the static table, so it stays valid.
const CampoRegistro* campoRegistro(const char* tipo, const char* nombre) {
    const DisposicionRegistro* d = disposicionRegistro(QLatin1String(tipo), QString());
    const int i = d ? d->indice(nombre) : -1;
    return i < 0 ? nullptr : &d->campos[size_t(i)];
}

std::optional<QString> superficieNoCabe(const QVariant& superficie, const QVariant& unidad) {
    // Looked up once: an import asks it of every row.
    static const CampoRegistro& campo = *campoRegistro("PAR", "N_SUPERFICIE");
    return superficieNoCabe(superficie, unidad, campo);
}

std::optional<QString> superficieNoCabe(const QVariant& superficie, const QVariant& unidad,
                                        const CampoRegistro& campo) {
    const double cabeSinDuda = holguraDecimal(campo);
    // One unit of its last decimal or more, the field never writes a surface as zero.
    const double minimo = potenciaDiez(-campo.decimales);
    // A double that is zero, or at least one unit of the last decimal and below the safe limit,
    // fits without being formatted. A negative surface falls below minimo and goes through the
    // full check.
    if (superficie.typeId() == QMetaType::Double) {
        const double s = superficie.toDouble();
        if (s == 0 || (s >= minimo && s < cabeSinDuda)) return std::nullopt;
    }
    // A surface that is no number is the export's to refuse.
    if (!db::esNumerico(superficie)) return std::nullopt;
    // A surface that fits the width but that the decimal rule writes as only zeros is refused as
    // too small.
    const bool cabe = cabeEnCampo(campo, superficie);
    // A surface the field would write as zero is no longer the parcel's.
    const QString escrita = sReglaDecimal(superficie, campo.decimales);
    const bool cero = cabe && superficie.toDouble() != 0 && !escrita.isEmpty() &&
                      std::all_of(escrita.begin(), escrita.end(),
                                  [](QChar c) { return c == QLatin1Char('0'); });
    if (cabe && !cero) return std::nullopt;
    // The surface as the user reads it, followed by its unit's text, trimmed, without a trailing
    // blank when there is no unit.
    const QString mide =
        (textoLegible(superficie) + QLatin1Char(' ') + sTextoValor(unidad).trimmed()).trimmed();
    // The limit named is the field's minimum (with 6 decimals, one millionth) for a surface that
    // would be written as zero, and its maximum otherwise.
    const QString limite =
        cero ? QStringLiteral("mínimo ") + text::formatoNumero(minimo, campo.decimales, false)
             : QStringLiteral("máximo ") + maximoCampo(campo);
    QString texto = QStringLiteral(
                        "no cabe en el fichero de exportación: mide %1 y el fichero "
                        "admite como %2 en su unidad.")
                        .arg(mide, limite);
    // Square metres: a thousand of them are only a tenth of a hectare. To the ten-thousandth,
    // as the parcel editor takes it.
    if (!cero && !esHectareas(unidad)) {
        try {
            // Converted to hectares and written with four decimals; the result is then read back
            // as a number to test it against the same field.
            const QString hectareas = Superficie::de(superficie, unidad)->texto(4);
            if (cabeEnCampo(campo, *text::leerNumero(hectareas)))
                texto += QStringLiteral(" Indíquela en hectáreas: %1 HAS.").arg(hectareas);
        } catch (const Fallo&) {
            // Beyond what an exact surface holds: no hectares to suggest.
        }
    }
    return texto;
}

// Three places for the record type, then every field's width; the UNI record, for example, is 3 +
// 9 = 12.
int DisposicionRegistro::longitud() const {
    int n = 3;
    for (const CampoRegistro& c : campos) n += c.ancho;
    return n;
}

const CampoRegistro* DisposicionRegistro::campoEnPosicion(int posicion) const {
    // Positions count from 1: the type takes 1 to 3 and the first field starts at 4. In SOL,
    // position 4 is DIGITO_ACTIVIDAD and 5 to 12 are F_SOLICITUD; a position past the last field
    // gives null.
    int inicio = 4;
    for (const CampoRegistro& c : campos) {
        if (posicion >= inicio && posicion < inicio + c.ancho) return &c;
        inicio += c.ancho;
    }
    return nullptr;
}

int DisposicionRegistro::posicion(const QString& nombre) const {
    int inicio = 4;
    for (const CampoRegistro& c : campos) {
        if (nombre == QLatin1String(c.nombre)) return inicio;
        inicio += c.ancho;
    }
    // 0 for an unknown name, which is never the start of a field.
    return 0;
}

const DisposicionRegistro* disposicionRegistro(const QString& tipo, const QString& tipoActividad) {
    // An entry whose kind equals `tipoActividad` wins; otherwise the last kind-less entry of that
    // type is used. ("ACT","O") gives the "O" layout, ("ACT","M") and ("SOL","O") give the
    // kind-less one, and an unknown type gives null.
    const DisposicionRegistro* comun = nullptr;
    for (const DisposicionRegistro& d : kDisposiciones) {
        if (tipo != QLatin1String(d.tipo)) continue;
        if (tipoActividad == QLatin1String(d.tipoActividad)) return &d;
        if (*d.tipoActividad == '\0') comun = &d;
    }
    return comun;
}

const std::vector<DisposicionRegistro>& disposicionesRegistro() {
    return kDisposiciones;
}

// With no place, the sentence stands on its own and begins with a capital, as in "El campo «fax»
// …"; with a place, it reads "lugar: el campo …".
QString textoRechazo(const QString& lugar, const CampoRegistro& campo, const QString& motivo) {
    const QString texto =
        QStringLiteral("el campo «%1» %2.").arg(QString::fromUtf8(campo.descripcion), motivo);
    if (lugar.isEmpty()) return texto.at(0).toUpper() + texto.mid(1);
    return lugar + QStringLiteral(": ") + texto;
}

// A linear search by exact name, returning -1 when no field has it.
int DisposicionRegistro::indice(const char* nombre) const {
    for (size_t i = 0; i < campos.size(); ++i)
        if (qstrcmp(campos[i].nombre, nombre) == 0) return int(i);
    return -1;
}

QByteArray construirLineaAnsi(const DisposicionRegistro& disposicion, const FuenteValores& valores,
                              RechazoCampo* rechazo) {
    QByteArray linea;
    // Room for the full line, plus some slack for a number that comes out too wide before it is
    // refused.
    linea.reserve(disposicion.longitud() + 16);
    // The three-letter type goes first, so field positions start at 4, as campoEnPosicion counts
    // them.
    linea.append(disposicion.tipo);
    for (size_t i = 0; i < disposicion.campos.size(); ++i) {
        const CampoRegistro& campo = disposicion.campos[i];
        if (campo.formato == F::Blancos) {
            rellenar(linea, campo.ancho, ' ');
            continue;
        }
        QString motivo;
        const qsizetype inicio = linea.size();
        ValorAlmacenado almacenado;
        // First way: the source's stored value, written directly when it is one of the common
        // cases.
        bool hecho =
            valores.almacenado(i, almacenado) && anadirDirecto(linea, campo, almacenado, motivo);
        if (!hecho) {
            const QVariant valor = valores.valor(i);
            char buffer[128];
            // Second way: the QVariant seen as a stored value; `buffer` and `valor` stay in scope
            // while anadirDirecto reads the text.
            hecho = comoAlmacenado(valor, almacenado, buffer) &&
                    anadirDirecto(linea, campo, almacenado, motivo);
            if (!hecho) {
                // General way: format the value, judge the text, and append its Windows-1252 bytes
                // only when nothing is refused.
                const QString texto = formatear(campo, valor);
                motivo = motivoRechazo(campo, valor, texto);
                if (motivo.isEmpty()) linea += text::aAnsi(texto);
            }
        }
        // Every way is measured: a number whose bytes exceed its width, such as 12345 in a field
        // of 4, is refused with motivoAncho.
        if (motivo.isEmpty() && esNumero(campo.formato) && linea.size() - inicio > campo.ancho)
            motivo = motivoAncho(campo, valores.valor(i), linea.size() - inicio);
        if (!motivo.isEmpty()) {
            if (rechazo) *rechazo = {&campo, motivo};
            // An empty array means refusal; `rechazo`, when given, names the field and the reason.
            return {};
        }
    }
    return linea;
}

QString construirLinea(const DisposicionRegistro& disposicion, const ValoresCampos& valores,
                       RechazoCampo* rechazo) {
    // The same line built as Windows-1252 bytes and decoded back into text.
    return text::desdeAnsi(construirLineaAnsi(disposicion, ListaValores(valores), rechazo));
}

ValoresCampos valoresEnOrden(const DisposicionRegistro& disposicion,
                             const ValoresRegistro& valores) {
    // One value per field, at the field's index in the layout, looked up by the field's name.
    ValoresCampos v;
    v.reserve(disposicion.campos.size());
    for (const CampoRegistro& campo : disposicion.campos)
        v.push_back(valores.value(QLatin1String(campo.nombre)));
    return v;
}

QString construirLinea(const DisposicionRegistro& disposicion, const ValoresRegistro& valores,
                       RechazoCampo* rechazo) {
    return construirLinea(disposicion, valoresEnOrden(disposicion, valores), rechazo);
}

}  // namespace pi
