/*
 * Maps each section number of the operator request editor to the function that saves it, and lists
 * the grid columns a section's save writes back. Two adaptors fit savers into the Guardador shape:
 * production activities are saved through SeccionesEditor, and documents through
 * bGuardarDocumentos after they pass their check.
 */
#include "operator/Guardadores.h"

#include "app/Mensajes.h"
#include "common/Comprobaciones.h"
#include "operator/Documentos.h"
#include "operator/EstadoEditor.h"
#include "operator/GuardadoSeccion.h"
#include "operator/SeccionesEditor.h"
#include "platform/rejilla/Rejilla.h"

namespace pi {

using namespace numero_rejilla;

bool bGuardarActividadO(Guardado& g) {
    // Without the grid events' side there is nothing to save activities with, and false is given
    // without marking the failure as told.
    if (!g.secciones) return false;
    // It reports its own failures.
    if (g.secciones->bGuardarActividad()) return true;
    // bGuardarActividad shows its own failures, so the save is only marked as told.
    g.ponInformado();
    return false;
}

bool bGuardarDocumentosSeccion(Guardado& g) {
    Seccion* s = g.estado.seccion(RejillaDocumentos);
    // A missing section or grid gives false without a message.
    if (!s || !s->jgr) return false;
    DatosRejilla& datos = s->estado->datos;
    return g.ejecutar("bGuardarDocumentos", [&] {
        // A failed check gives false, counted as told.
        if (!bValidarDocumentosPresentados(*s->jgr, datos, s->jgr->numFilas())) {
            g.ponInformado();
            return false;
        }
        const ResultadoGuardado r = bGuardarDocumentos(g.estado, g.vista, *s->jgr);
        // A refused store shows its own message and counts as told.
        if (!r.correcto) {
            g.ponInformado();
            sMostrarMensaje(r.mensaje, QStringLiteral("M"));
        }
        return r.correcto;
    });
}

Guardador guardadorDe(int numero) {
    // RejillaParcelas, RejillaAPIs and any other number give no saver.
    switch (numero) {
        case RejillaProductores:
            return bGuardarProductores;
        case RejillaDocumentos:
            return bGuardarDocumentosSeccion;
        case RejillaMarcas:
            return bGuardarMarca;
        case RejillaActividades:
            return bGuardarActividadO;
        case RejillaServTecnicos:
            return bGuardarServTec;
        case RejillaUHC:
            return bGuardarUHC;
        case RejillaExplotaciones:
            return bGuardarExplot;
        case RejillaManipuladores:
            return bGuardarMani;
        case RejillaObtentores:
            return bGuardarObten;
        case RejillaGarantias:
            return bGuardarGarantia;
        case RejillaActividadesM:
            return bGuardarActividad_M;
        default:
            return nullptr;
    }
}

QStringList columnasEscritas(int numero) {
    // The parcels save: the row state, the request and parcel keys, the activity's codes
    // (GuardarPorEstado, bGuardarExplot) and the UHC key (CompruebaGrabaUHC).
    if (numero == RejillaExplotaciones)
        return {QStringLiteral("Modificada"),     QStringLiteral("CI_SOLICITUD"),
                QStringLiteral("CI_EXPLOTACION"), QStringLiteral("C_REGLAMENTO"),
                QStringLiteral("C_PRODUCTO"),     QStringLiteral("CI_UHC")};
    // Every other section lists no written columns.
    return {};
}

}  // namespace pi
