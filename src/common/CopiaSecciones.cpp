/*
 * Snapshots a request editor's sections so that a failed save can be undone. The constructor
 * records each section's flags and grid position, guardar copies a section's rows on demand, and
 * reponer writes back rows, then flags, then grid sizes and positions.
 */
#include "common/CopiaSecciones.h"

#include "common/DatosRejilla.h"

namespace pi {

CopiaSecciones::CopiaSecciones(const ConjuntoSecciones& secciones) {
    // Sections without a state are not recorded; a section without a grid records -1 rows, which
    // reponer skips.
    for (const Seccion& s : secciones.secciones())
        if (s.estado)
            marcas_.push_back({s.numero, s.estado, s.estado->bCambio, s.estado->bAlta,
                               s.jgr ? s.jgr->numFilas() : -1, s.jgr ? s.jgr->filaActual() : 0});
}

void CopiaSecciones::guardar(DatosSeccion* d) {
    if (d && !datos_.count(d)) datos_.emplace(d, *d);
}

void CopiaSecciones::reponer(ConjuntoSecciones& secciones,
                             const std::function<void(int)>& enEdicion) const {
    for (const auto& [d, copia] : datos_) *d = copia;
    for (const Marca& m : marcas_) {
        m.estado->bCambio = m.bCambio;
        m.estado->bAlta = m.bAlta;
    }
    for (const Marca& m : marcas_) {
        Seccion* s = secciones.seccion(m.numero);
        if (!s || !s->jgr || m.filas < 0) continue;
        // Only a grid whose rows changed moves: a row change of some grids selects things.
        try {
            if (s->jgr->numFilas() != m.filas) s->jgr->ponNumFilas(m.filas);
            // Only sections whose rows were copied are re-read (rows 1 to m.filas); the current
            // row is set back only if it lies within 1..m.filas.
            if (datos_.count(m.estado)) PseudoRebind(*s->jgr, m.filas - 1);
            if (s->jgr->filaActual() != m.filaActual && m.filaActual >= 1 &&
                m.filaActual <= m.filas)
                s->jgr->ponFilaActual(m.filaActual);
        } catch (const std::exception&) {
            // The data is right; the grid shows it at its next load.
        }
    }
    if (enEdicion)
        for (const Marca& m : marcas_)
            if (m.bCambio) enEdicion(m.numero);
}

}  // namespace pi
