/*
 * Turns a writer's result into one message of kind "M" and shows it, then restores the normal
 * pointer. Success shows the caller's text, write-protection and cancellation have fixed texts,
 * and every other number gets one generic text.
 */
#include "templates/ResultadoDescarga.h"

#include "app/Mensajes.h"
#include "app/Puntero.h"

namespace pi {

void MostrarResultadoDescarga(long resultado, const QString& textoExito) {
    QString texto;
    switch (resultado) {
        case kDescargaCorrecta:
            texto = textoExito;
            break;
        case errores::PermisoDenegado:
            texto = QStringLiteral(
                "El disco está protegido contra escritura. Es posible que ya exista un fichero "
                "Excel abierto con el mismo nombre y en la misma carpeta. En este caso, cierrelo "
                "o cambie la carpeta de destino, y vuelva a intentar la descarga de datos.");
            break;
        case kDescargaCancelada:
            texto = QStringLiteral("El usuario ha cancelado la operación.");
            break;
        // RutaInexistente, DiscoLleno, EntradaSalida and any other number all end here.
        default:
            texto = QStringLiteral("No es posible generar el fichero excel.");
            break;
    }
    sMostrarMensaje(texto, QStringLiteral("M"));
    PunteroNormal();
}

}  // namespace pi
