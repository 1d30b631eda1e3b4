/*
 * Saves the documents-tab declaration of the shown request into SOL_PARAMETROS_DOC_MODIFICACION.
 * It reads any existing row, sets every column from kModificaciones, then updates or inserts,
 * reporting failures and returning false.
 */
#include "operator/Modificaciones.h"

#include "app/Errores.h"
#include "app/Globales.h"
#include "operator/CargaSecciones.h"
#include "operator/VistaEditor.h"

namespace pi {

bool bGuardarParametrosDocModificacion(const VistaEditor& vista) {
    try {
        const QString tabla = QStringLiteral("SOL_PARAMETROS_DOC_MODIFICACION");
        cClaseDatosDAO& acceso = accesoDatosAbierto();
        const qint64 codigo = codigoSolicitud(vista);
        // Whether the request already has its row decides between Actualizar and Nuevo at the end.
        const bool existe = acceso.LeerFila(tabla, QStringLiteral("CI_SOLICITUD = ?"), {codigo});
        acceso.campo(tabla, QStringLiteral("CI_SOLICITUD"), codigo);
        // Each entry sets one column: texts as typed, boxes as "S" or "N".
        for (const CasillaModificacion& c : kModificaciones) {
            const QString control = QString::fromLatin1(c.control);
            acceso.campo(tabla, QString::fromLatin1(c.columna),
                         c.esTexto ? vista.texto(control)
                                   : QString(vista.marcado(control) ? QStringLiteral("S")
                                                                    : QStringLiteral("N")));
        }
        return existe ? acceso.Actualizar(tabla, false) : acceso.Nuevo(tabla, false);
    } catch (const std::exception& e) {
        // The exception's own text goes along as an extra detail of the report.
        MostrarError(e, vista.nombre(), QStringLiteral("bGuardarParametrosDocModificacion"),
                     QString::fromUtf8(e.what()));
        return false;
    }
}

}  // namespace pi
