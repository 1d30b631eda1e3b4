#include "export/Disposiciones.h"

#include "common/Validadores.h"
#include "platform/text/Ansi.h"

#include <QRegularExpression>

namespace pi {

namespace {

using F = FormatoCampo;

// Room for the layouts of the other records: one entry per record type (two where the
// activity kinds differ), in the order of the file.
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
};

QString formatear(const CampoRegistro& campo, const QVariant& valor) {
    switch (campo.formato) {
        case F::Alfanumerico:
            return sCampoAlfanumerico(valor, campo.ancho);
        case F::Numerico:
            return sCampoNumerico(valor, campo.ancho);
        case F::NumericoOpcional:
            return sCampoNumericoOpcional(valor, campo.ancho);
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
    return c == QLatin1Char('?') || text::aAnsi(QStringView(&c, 1)) != "?";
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

QString construirLinea(const DisposicionRegistro& disposicion, const ValoresRegistro& valores,
                       int fila, QString* rechazo) {
    QString linea = QLatin1String(disposicion.tipo);
    linea.reserve(disposicion.longitud());
    for (const CampoRegistro& campo : disposicion.campos) {
        const QVariant valor = valores.value(QLatin1String(campo.nombre));
        const QString texto = formatear(campo, valor);
        const QString motivo = motivoRechazo(campo, valor, texto);
        if (!motivo.isEmpty()) {
            if (rechazo)
                *rechazo =
                    QStringLiteral("El campo «%1» (%2) del registro %3, fila %4, %5.")
                        .arg(QString::fromUtf8(campo.descripcion), QLatin1String(campo.nombre),
                             QLatin1String(disposicion.tipo), QString::number(fila), motivo);
            return {};
        }
        linea += texto;
    }
    return linea;
}

}  // namespace pi
