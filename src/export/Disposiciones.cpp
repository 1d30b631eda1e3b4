#include "export/Disposiciones.h"

#include "common/Validadores.h"
#include "platform/text/Ansi.h"

#include <QRegularExpression>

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
         {"INSCRIPCION_O_MODIFICACION", "inscripción o modificación", 1, F::SinRelleno},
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
         {"C_UNIDAD", "unidad de medida", 10, F::Alfanumerico},
         {"CI_PRODUCTOR", "número del productor", 4, F::Numerico},
         {"CI_UHC", "número de la UHC", 4, F::Numerico},
         {"CI_UNIAGRO", "unidad agrológica", 4, F::Numerico},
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
         {"C_UNIDAD", "unidad de medida", 10, F::Alfanumerico},
         {"CI_UHC", "UHC", 4, F::Numerico},
         {"CI_SERTEC", "servicio técnico", 4, F::Numerico},
         {"CI_PRODUCTOR", "productor", 4, F::Numerico},
         {"CI_UNIAGRO", "unidad agrológica", 4, F::Numerico},
         {"RECINTO", "recinto", 5, F::Numerico},
         {"TIPO_SUPERFICIE", "tipo de superficie", 1, F::SinRelleno},
         {"C_NORDENCE", "número de orden de la parcela agrícola", 10, F::Alfanumerico},
         {"C_IDPARCELA", "identificación de la parcela agrícola", 20, F::Alfanumerico},
         {"C_DIGOPC", "subrecinto", 2, F::Alfanumerico},
         {"C_CICLO1", "producto del primer ciclo", 11, F::Alfanumerico},
         {"C_VARCICLO1", "variedad del primer ciclo", 8, F::Numerico},
         {"C_CICLO2", "producto del segundo ciclo", 11, F::Alfanumerico},
         {"C_VARCICLO2", "variedad del segundo ciclo", 8, F::Numerico},
         {"C_CICLO3", "producto del tercer ciclo", 11, F::Alfanumerico},
         {"C_VARCICLO3", "variedad del tercer ciclo", 8, F::Numerico},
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
         {"L_OBLIGATORIO", "obligatoriedad", 1, F::Alfanumerico},
     }},
};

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
        case F::SinRelleno:
            return sRellenarDerecha(sTextoValor(valor), 0, QString());
        case F::Blancos:
            break;
    }
    return QString(campo.ancho, QLatin1Char(' '));
}

bool cabeEnAnsi(QChar c) {
    // Windows-1252 keeps ASCII and U+00A0 to U+00FF where they are.
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return true;
    return text::aAnsi(QStringView(&c, 1)) != "?";
}

// Why a value cannot go into its field; "" when it can.
QString motivoRechazo(const CampoRegistro& campo, const QVariant& valor, const QString& texto) {
    if (campo.formato == F::Decimal) {
        static const QRegularExpression numero(QStringLiteral("^-?[0-9]+$"));
        if (sRellenarDerecha(sTextoValor(valor), 0, QString()).isEmpty())
            return QStringLiteral("está vacío");
        if (!numero.match(sReglaDecimal(valor, campo.decimales)).hasMatch())
            return QStringLiteral("no es un número");
    }
    for (QChar c : texto) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            return QStringLiteral("contiene un salto de línea, que partiría el registro");
        if (!cabeEnAnsi(c))
            return QStringLiteral("contiene el carácter «%1», que el fichero no puede guardar")
                .arg(c);
    }
    return {};
}

// The common cases written straight into the line, without intermediate texts: a Null, a
// text or a whole number of a text or number field. False (nothing appended) for any other
// case, which takes the general path; `motivo` says why a text cannot go in.
bool anadirDirecto(QString& linea, const CampoRegistro& campo, const QVariant& valor,
                   QString& motivo) {
    const bool numero = campo.formato == F::Numerico;
    if (!numero && campo.formato != F::Alfanumerico) return false;
    const QLatin1Char relleno(numero ? '0' : ' ');
    if (valor.isNull()) {
        linea.resize(linea.size() + campo.ancho, relleno);
        return true;
    }
    if (valor.typeId() == QMetaType::LongLong && numero) {
        const qlonglong n = valor.toLongLong();
        if (n < 0) return false;
        char cifras[24];
        int i = 24;
        qulonglong resto = qulonglong(n);
        do {
            cifras[--i] = char('0' + resto % 10);
            resto /= 10;
        } while (resto > 0);
        const int largo = 24 - i;
        if (largo < campo.ancho) linea.resize(linea.size() + campo.ancho - largo, relleno);
        linea.append(QLatin1StringView(cifras + i, largo));
        return true;
    }
    if (valor.typeId() != QMetaType::QString) return false;
    const QString texto = valor.toString();
    qsizetype inicio = 0;
    qsizetype fin = texto.size();
    while (inicio < fin && texto.at(inicio) == QLatin1Char(' ')) ++inicio;
    while (fin > inicio && texto.at(fin - 1) == QLatin1Char(' ')) --fin;
    for (qsizetype i = inicio; i < fin; ++i) {
        const QChar c = texto.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            motivo = QStringLiteral("contiene un salto de línea, que partiría el registro");
            return true;
        }
        if (!cabeEnAnsi(c)) {
            motivo = QStringLiteral("contiene el carácter «%1», que el fichero no puede guardar")
                         .arg(c);
            return true;
        }
    }
    const qsizetype faltan = campo.ancho - (fin - inicio);
    if (numero && faltan > 0) linea.resize(linea.size() + faltan, relleno);
    linea.append(QStringView(texto).mid(inicio, fin - inicio));
    if (!numero && faltan > 0) linea.resize(linea.size() + faltan, relleno);
    return true;
}

}  // namespace

int DisposicionRegistro::longitud() const {
    int n = 3;
    for (const CampoRegistro& c : campos) n += c.ancho;
    return n;
}

const CampoRegistro* DisposicionRegistro::campoEnPosicion(int posicion) const {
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
    return 0;
}

const DisposicionRegistro* disposicionRegistro(const QString& tipo, const QString& tipoActividad) {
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

QString textoRechazo(const DisposicionRegistro& disposicion, const CampoRegistro& campo, int fila,
                     const QString& motivo) {
    return QStringLiteral("El campo «%1» (%2) del registro %3, fila %4, %5.")
        .arg(QString::fromUtf8(campo.descripcion), QLatin1String(campo.nombre),
             QLatin1String(disposicion.tipo), QString::number(fila), motivo);
}

int DisposicionRegistro::indice(const char* nombre) const {
    for (size_t i = 0; i < campos.size(); ++i)
        if (qstrcmp(campos[i].nombre, nombre) == 0) return int(i);
    return -1;
}

QString construirLinea(const DisposicionRegistro& disposicion, const ValoresCampos& valores,
                       int fila, QString* rechazo) {
    QString linea = QLatin1String(disposicion.tipo);
    linea.reserve(disposicion.longitud() + 8);
    for (size_t i = 0; i < disposicion.campos.size(); ++i) {
        const CampoRegistro& campo = disposicion.campos[i];
        const QVariant valor = i < valores.size() ? valores[i] : QVariant();
        QString motivo;
        if (!anadirDirecto(linea, campo, valor, motivo)) {
            const QString texto = formatear(campo, valor);
            motivo = motivoRechazo(campo, valor, texto);
            if (motivo.isEmpty()) linea += texto;
        }
        if (!motivo.isEmpty()) {
            if (rechazo) *rechazo = textoRechazo(disposicion, campo, fila, motivo);
            return {};
        }
    }
    return linea;
}

QString construirLinea(const DisposicionRegistro& disposicion, const ValoresRegistro& valores,
                       int fila, QString* rechazo) {
    ValoresCampos v;
    v.reserve(disposicion.campos.size());
    for (const CampoRegistro& campo : disposicion.campos)
        v.push_back(valores.value(QLatin1String(campo.nombre)));
    return construirLinea(disposicion, v, fila, rechazo);
}

}  // namespace pi
