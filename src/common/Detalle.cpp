/*
 * Opens record detail editors on a section grid's current row. hayFilaParaEditor decides whether
 * there is a row to work on; VerDetalle and VerDetalleServT then hand the grid, mode, change flag
 * and optional values to the editor, show it, and read its results back. The default optional
 * setters refuse with MiembroNoAdmitido, and each opener reports any failure under the active form
 * instead of raising it.
 */
#include "common/Detalle.h"

#include "app/Errores.h"
#include "app/Mensajes.h"
#include "common/Comun.h"
#include "platform/rejilla/Rejilla.h"

#include <limits>

namespace pi {

// Raises MiembroNoAdmitido naming the member, so that the opener's catch reports which optional
// value the editor does not take.
void EditorDetalle::noAdmitido(const char* miembro) {
    fallar(errores::MiembroNoAdmitido,
           QStringLiteral("El formulario no admite la propiedad %1.").arg(QLatin1String(miembro)));
}

void EditorDetalle::LetCodSolicitud(const QVariant&) {
    noAdmitido("LetCodSolicitud");
}
void EditorDetalle::LetAPI(const QVariant&) {
    noAdmitido("LetAPI");
}
void EditorDetalle::LetCodProducto(const QVariant&) {
    noAdmitido("LetCodProducto");
}
void EditorDetalle::LetCodReglamento(const QVariant&) {
    noAdmitido("LetCodReglamento");
}
void EditorDetalle::LetDReglamento(const QVariant&) {
    noAdmitido("LetDReglamento");
}
void EditorDetalle::LetCapar(bool) {
    noAdmitido("LetCapar");
}
void EditorDetalle::LetExplo(const DatosRejilla&) {
    noAdmitido("LetExplo");
}

// Mode Nuevo needs no row; for the other modes a one-row grid is made current, so a grid with a
// single row never asks the user to choose one.
bool hayFilaParaEditor(Rejilla& rejilla, int modo) {
    if (modo == ModoDetalle::Nuevo) return true;
    if (rejilla.numFilas() == 1) rejilla.ponFilaActual(1);
    if (rejilla.filaActual() > 0) return true;
    sMostrarMensaje(QStringLiteral("Debe seleccionar antes una fila."), QStringLiteral("M"));
    return false;
}

void VerDetalle(Rejilla& rejilla, EditorDetalle& editor, bool& bCambio, int modo,
                const ValoresDetalle& valores) {
    try {
        // Unlike the same step in hayFilaParaEditor, this runs in mode Nuevo too, so a one-row
        // grid becomes current before a new row is edited.
        if (rejilla.numFilas() == 1) rejilla.ponFilaActual(1);
        if (!hayFilaParaEditor(rejilla, modo)) return;
        editor.LetRejilla(&rejilla);
        editor.LetModo(modo);
        editor.LetCambio(bCambio);
        // Each optional setter runs only when the caller gave that value; if the editor refuses
        // one, the members already set stay set and the editor is never shown.
        if (valores.codSolicitud) editor.LetCodSolicitud(*valores.codSolicitud);
        if (valores.api) editor.LetAPI(*valores.api);
        if (valores.codProducto) editor.LetCodProducto(*valores.codProducto);
        if (valores.codReglamento) editor.LetCodReglamento(*valores.codReglamento);
        if (valores.dReglamento) editor.LetDReglamento(*valores.dReglamento);
        if (valores.explo) editor.LetExplo(*valores.explo);
        if (valores.formulario == QLatin1String("frmMostrarUHC") && modo == ModoDetalle::Cambiar)
            editor.LetCapar(valores.capar);
        editor.Mostrar();
        // Read only after Mostrar returns, so a failure in a setter or in the show leaves bCambio
        // as it was.
        bCambio = editor.GetCambio();
    } catch (const std::exception& e) {
        MostrarError(e, rejilla.nombreFormularioActivo(), QStringLiteral("VerDetalle"));
    }
}

void VerDetalleServT(Rejilla& rejilla, EditorServiciosTecnicos& editor, bool& bCambio, int modo,
                     const QVariant& codSolicitud, MatrizRejilla& cursos, qint64& provisional,
                     int& numCursos, const QString& tipoActividad, const TitularSolicitud& titular,
                     const QString& api, const GuardadoServicios& guardado) {
    try {
        if (!hayFilaParaEditor(rejilla, modo)) return;
        editor.LetRejilla(&rejilla);
        editor.LetModo(modo);
        editor.LetProvisional(provisional);
        editor.LetFilas(numCursos);
        editor.LetCambio(bCambio);
        editor.LetCodSolicitud(codSolicitud.toString());
        // The request code must be a whole number within qint64; a null or non-numeric code raises
        // here, before the show, and leaves the caller's courses, counter and flag unchanged.
        editor.ci_solicitud_dir = iEnteroEnIntervalo(
            codSolicitud, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max());
        editor.LetMatrizCursos(cursos);
        editor.LetTTipoActividad(tipoActividad);
        editor.LetCIF(titular.cif);
        editor.LetNombre(titular.nombre);
        editor.LetApe1(titular.apellido1);
        editor.LetApe2(titular.apellido2);
        editor.LetAPI(api);
        editor.LetGuardado(guardado);
        editor.Mostrar();
        const bool cambio = editor.GetCambio();
        if (cambio) {  // all read before any is taken, so a failure takes none
            MatrizRejilla nuevos = editor.GetMatrizCursos();
            const qint64 nuevoProvisional = editor.GetProvisional();
            const int filas = editor.GetFilas();
            cursos = std::move(nuevos);
            provisional = nuevoProvisional;
            numCursos = filas;
        }
        // bCambio follows the editor even when it reports no change; the course data then stays
        // exactly as it was passed in.
        bCambio = cambio;
    } catch (const std::exception& e) {
        MostrarError(e, rejilla.nombreFormularioActivo(), QStringLiteral("VerDetalleServT"));
    }
}

}  // namespace pi
