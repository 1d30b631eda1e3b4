/*
 * Maps a section number to its saver: pasoDe picks the plain function, and guardadorApiDe wraps it
 * so each call builds a GuardadoSeccionesApi over the save's state, view, DAO and code, then
 * copies its reported flag back.
 */
#include "api/GuardadoresApi.h"

#include "api/GuardarSeccionesApi.h"
#include "common/EstadoSecciones.h"

namespace pi {

using namespace numero_rejilla;

namespace {

using PasoSeccion = bool (*)(GuardadoSeccionesApi& g);

PasoSeccion pasoDe(int numero) {
    switch (numero) {
        case RejillaProductores:
            return bGuardarProductores;
        case RejillaDocumentos:
            return bGuardarDocumentos;
        case RejillaUHC:
            return bGuardarUHC;
        case RejillaAPIs:
            return bGuardarAPIs;
        case RejillaParcelas:
            return bGuardarParcelas;
        default:
            return nullptr;
    }
}

}  // namespace

GuardadorApi guardadorApiDe(int numero) {
    const PasoSeccion guardador = pasoDe(numero);
    // Numbers outside the switch give an empty function.
    if (!guardador) return {};
    // Each step of the save gives its saver the savers' own view of it.
    return [guardador](GuardadoApi& g) {
        GuardadoSeccionesApi seccion(g.estado, g.vista, g.dao, g.codigo);
        const bool bien = guardador(seccion);
        // The flag is only raised here, never cleared.
        if (seccion.informado()) g.informado = true;
        return bien;
    };
}

}  // namespace pi
