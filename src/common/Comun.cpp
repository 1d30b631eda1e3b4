#include "common/Comun.h"

#include "app/Errores.h"
#include "app/Globales.h"
#include "common/DatosRejilla.h"
#include "platform/core/Interaccion.h"

#include <QRegularExpression>

#include <cmath>

namespace pi {

void fallar(long numero, const QString& descripcion) {
    throw ErrorRejilla(numero, descripcion);
}

void informarFallo(const QString& objeto, const QString& procedimiento,
                   const std::exception& fallo) {
    InformeError informe;
    describirFallo(fallo, informe);
    gErrorObjeto = objeto;
    gErrorProcedimiento = procedimiento;
    MostrarError(informe.numero, informe.descripcion);
}

qint64 iEnteroEnIntervalo(const QVariant& valor, qint64 minimo, qint64 maximo) {
    using namespace error_funciones;
    if (!valor.isValid() || valor.isNull())
        fallar(UsoNoValidoDeNulo, QStringLiteral("Uso no válido de Null"));
    bool ok = false;
    const double numero = valor.typeId() == QMetaType::QString
                              ? valor.toString().trimmed().toDouble(&ok)
                              : valor.toDouble(&ok);
    if (!ok || !std::isfinite(numero))
        fallar(TiposNoCoinciden, QStringLiteral("No coinciden los tipos"));
    const double redondeado = std::nearbyint(numero);  // half to even
    if (redondeado < double(minimo) || redondeado > double(maximo))
        fallar(Desbordamiento, QStringLiteral("Desbordamiento"));
    return qint64(redondeado);
}

db::Connection& baseDatosAbierta() {
    if (!gBaseDatos)
        throw db::Error(db::jet::FicheroNoEncontrado,
                        QStringLiteral("No hay ninguna base de datos abierta."));
    return *gBaseDatos;
}

cClaseDatosDAO& accesoDatosAbierto() {
    if (!gAccesoDatos)
        throw db::Error(db::jet::FicheroNoEncontrado,
                        QStringLiteral("No hay ninguna base de datos abierta."));
    return *gAccesoDatos;
}

bool esIdentificador(const QString& nombre) {
    static const QRegularExpression patron(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return patron.match(nombre).hasMatch();
}

const QString& identificador(const QString& nombre) {
    if (!esIdentificador(nombre))
        fallar(error_funciones::NombreNoValido,
               QStringLiteral("El nombre «%1» no es un nombre de tabla o columna válido.")
                   .arg(nombre));
    return nombre;
}

}  // namespace pi
