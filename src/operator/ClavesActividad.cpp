/*
 * Builds the WHERE conditions that pick a request's rows of one activity. clavesActividad gives
 * the key columns of a production or a handling activity, each paired with the EstadoEditor label
 * that holds the selected activity's value. condicionSeleccionada reads those labels in that
 * order, and condicionActividad adds one "AND column = ?" per key through anadirClave. Each value
 * is converted by claveSegunColumna, according to whether the open data access quotes that column.
 */
#include "operator/ClavesActividad.h"

#include "app/Globales.h"
#include "app/cClaseDatosDAO.h"
#include "common/Comun.h"
#include "common/DatosRejilla.h"
#include "operator/EstadoEditor.h"
#include "platform/rejilla/Rejilla.h"

#include <array>

namespace pi {

namespace {

// Order matters: condicionActividad pairs the i-th column here with the i-th entry of valores.
constexpr std::array kClavesO{ClaveActividad{"C_REGLAMENTO", &EstadoEditor::lblCodReg},
                              ClaveActividad{"C_PRODUCTO", &EstadoEditor::lblCodProd}};
constexpr std::array kClavesM{ClaveActividad{"C_TIPOACT", &EstadoEditor::lblCodTipoActiv_M},
                              ClaveActividad{"C_PRODUCTO", &EstadoEditor::lblCodProd_M},
                              ClaveActividad{"C_REGLAMENTO", &EstadoEditor::lblCodReg_M},
                              ClaveActividad{"C_GARANTIA", &EstadoEditor::lblCodGarantia_M},
                              ClaveActividad{"CI_SERTEC", &EstadoEditor::lblCodSerTec_M}};

}  // namespace

std::span<const ClaveActividad> clavesActividad(bool manipulacion) {
    if (manipulacion) return kClavesM;
    return kClavesO;
}

QVariant claveSegunColumna(const QString& tabla, const QString& columna, const QVariant& valor) {
    if (valor.isNull() || !valor.isValid()) return QVariant();
    // A text column keeps the value's text untrimmed. Any other column is trimmed and read as
    // qint64, so " 42 " becomes 42, and "4a" fails.
    if (accesoDatosAbierto().NecesitaComillas(tabla, columna)) return valor.toString();
    const QString texto = valor.toString().trimmed();
    if (texto.isEmpty()) return QVariant();
    bool ok = false;
    const qint64 n = texto.toLongLong(&ok);
    if (!ok)
        fallar(errores::TiposNoCoinciden,
               QStringLiteral("No coinciden los tipos: «%1» no es un valor de %2.")
                   .arg(texto, columna));
    return n;
}

void anadirClave(Condicion& c, const QString& tabla, const QString& columna,
                 const QVariant& valor) {
    c.clausula += QStringLiteral(" AND ") + columna + QStringLiteral(" = ?");
    c.valores << claveSegunColumna(tabla, columna, valor);
}

Condicion condicionActividad(const QString& tabla, const QString& columnaSolicitud, qint64 codigo,
                             bool manipulacion, const QVariantList& valores) {
    // The clause starts with the request column and each key appends to it: with columnaSolicitud
    // CI_SOLICITUD, a production activity gives "CI_SOLICITUD = ? AND C_REGLAMENTO = ? AND
    // C_PRODUCTO = ?".
    Condicion c{columnaSolicitud + QStringLiteral(" = ?"), {codigo}};
    const auto claves = clavesActividad(manipulacion);
    // An index past the end of valores yields an invalid QVariant, which claveSegunColumna turns
    // into Null.
    for (size_t i = 0; i < claves.size(); ++i)
        anadirClave(c, tabla, QString::fromLatin1(claves[i].columna), valores.value(qsizetype(i)));
    return c;
}

Condicion condicionSeleccionada(const EstadoEditor& estado, const QString& tabla,
                                const QString& columnaSolicitud, qint64 codigo, bool manipulacion) {
    QVariantList valores;
    for (const ClaveActividad& k : clavesActividad(manipulacion)) valores << estado.*k.etiqueta;
    return condicionActividad(tabla, columnaSolicitud, codigo, manipulacion, valores);
}

}  // namespace pi
