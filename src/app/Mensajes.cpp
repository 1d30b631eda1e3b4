/*
 * Message helpers over interaccion(): sMostrarMensaje passes the text and kind straight through,
 * and bDescartarCambios beeps, then asks one of two fixed questions as kind "P".
 */
#include "app/Mensajes.h"

#include "platform/core/Interaccion.h"

namespace pi {

QString sMostrarMensaje(const QString& Mensaje, const QString& Tipo) {
    return interaccion().mensaje(Mensaje, Tipo);
}

bool bDescartarCambios(const QString& /*titulo*/, bool bSalir) {
    interaccion().pitido();
    const QString pregunta =
        bSalir ? QStringLiteral("¿Desea abandonar la aplicación y perder los cambios?")
               : QStringLiteral(
                     "La información en este formulario ha cambiado. ¿Está seguro/a "
                     "que quiere descartar estos cambios?");
    // Any answer but "S", including the empty one from the close box, counts as keeping the
    // changes.
    return sMostrarMensaje(pregunta, QStringLiteral("P")) == QLatin1String("S");
}

}  // namespace pi
