/*
 * Applies the editor's toolbar rules to its sections. The constructor registers one section per
 * row of tablaSolicitudes. PonerEstadoRejilla finds a section by number and asks the main or
 * section rules which tools to switch, from the grid's rows, its current row and whether the
 * request is new. It then applies those switches to the section's toolbar.
 */
#include "api/EstadoSolicitudes.h"

#include "api/HerramientasSolicitudes.h"
#include "api/TablaSolicitudes.h"
#include "operator/Documentos.h"

namespace pi {

using namespace numero_rejilla;

EstadoSolicitudes::EstadoSolicitudes(int tipoSolicitud) : tipo_(tipoSolicitud) {
    // Each table row gives a section's number, grid and toolbar, so seccion(numero) finds only the
    // numbers listed there.
    for (const FilaSolicitudes& f : tablaSolicitudes()) anadirSeccion(f.numero, f.rejilla, f.barra);
}

void EstadoSolicitudes::PonerEstadoRejilla(ModoBarra modo, int numero) {
    try {
        Seccion* s = seccion(numero);
        if (!s || !s->jgr || !s->tlb) return;
        Rejilla& r = *s->jgr;
        // The documents' DeEsqueleto of the current row, as 0 (added) or 1 (the type's list).
        std::optional<int> D;
        // Only the documents grid computes D; when borrarHabilitadoEnFila gives no value, D stays
        // empty.
        if (numero == RejillaDocumentos)
            if (const std::optional<bool> cero = borrarHabilitadoEnFila(r)) D = *cero ? 0 : 1;
        // The request list is judged by its row count, whereas any other section only by whether
        // it has rows.
        const AjustesBarra a =
            numero == RejillaSolicitud
                ? herramientasPrincipal(modo, r.numFilas(), r.filaActual(), s->estado->bAlta)
                : herramientasSeccion(modo, numero, r.filaActual(), r.numFilas() > 0,
                                      s->estado->bAlta, D);
        SinRedibujar redibujo(*s->tlb);
        for (const auto& [clave, on] : a.herramientas) s->tlb->habilitarHerramienta(clave, on);
        // Only modes whose rules return a cambio touch bCambio; the others leave the changed flag
        // as it was.
        if (a.cambio) s->estado->bCambio = *a.cambio;
    } catch (...) {
        // The tools keep what was set so far; nothing to tell the user.
    }
}

void EstadoSolicitudes::MarcarCambio() {
    // Once the request is marked changed, later calls return at once, so the toolbar switches on
    // the first change only.
    if (bCambioSolicitud()) return;
    marcarCambioRecordado([this] { PonerEstadoRejilla(BarraEdicion, RejillaSolicitud); });
}

void EstadoSolicitudes::HabilitarVerDetalle(Rejilla& rejilla, Barra& barra) {
    // Both tools take the same verDetalleHabilitado result.
    const bool on = verDetalleHabilitado(rejilla.numFilas() > 0, rejilla.filaActual());
    barra.habilitarHerramienta(QStringLiteral("ID_Verdetalle"), on);
    barra.habilitarHerramienta(QStringLiteral("ID_Modificar"), on);
}

}  // namespace pi
