/*
 * Backs up a request's sections before a save, so a failed save can be undone, and holds the three
 * checks that can stop a save before it starts. CopiaSecciones takes every section's flags and
 * grid position when it is built. guardar or guardarColumnas then keeps the rows of each section
 * the save is about to touch, and the first copy of a section always wins. reponer writes back
 * whole copies, then column copies, then flags, then grid row counts and positions, and finally
 * tells each section that held changes. The validation, open-transaction and half-loaded checks
 * each report a refusal themselves and return a flag the caller must honour.
 */
#include "common/GuardadoComun.h"

#include "app/Errores.h"
#include "app/Globales.h"
#include "app/Mensajes.h"
#include "common/Busqueda.h"
#include "common/DatosRejilla.h"
#include "platform/core/Fallo.h"
#include "platform/core/NumerosError.h"
#include "platform/db/Database.h"

namespace pi {

CopiaSecciones::CopiaSecciones(const ConjuntoSecciones& secciones) {
    // Only sections with an estado get a Marca; a section without a grid is recorded with -1 rows,
    // which reponer reads as "leave the grid alone".
    for (const Seccion& s : secciones.secciones())
        if (s.estado)
            marcas_.push_back({s.numero, s.estado, s.estado->bCambio, s.estado->bAlta,
                               s.jgr ? s.jgr->numFilas() : -1, s.jgr ? s.jgr->filaActual() : 0});
}

void CopiaSecciones::guardar(DatosSeccion* d) {
    // The count test keeps the first copy, so a later call made after the save has started writing
    // cannot replace the state from before the save.
    if (d && !datos_.count(d)) datos_.emplace(d, *d);
}

void CopiaSecciones::guardarColumnas(DatosSeccion* d, const std::vector<int>& columnas) {
    // Skips when either kind of copy already exists for the section, so the earliest snapshot is
    // the one restored.
    if (!d || datos_.count(d) || columnas_.count(d)) return;
    const MatrizRejilla& m = d->datos.matriz;
    // The row count and matrix shape are kept so reponer can refuse to write the cells into a
    // matrix that has been resized since.
    Columnas c{d->datos.lNumFilas, m.columnas(), m.filas(), {}, {}};
    for (int col : columnas)
        if (col >= 0 && col < m.columnas()) c.columnas.push_back(col);
    // Cells are stored column by column: columns {4, 7} over 3 rows give celdas[0..2] for column 4
    // and celdas[3..5] for column 7.
    c.celdas.reserve(c.columnas.size() * size_t(m.filas()));
    for (int col : c.columnas)
        for (int f = 0; f < m.filas(); ++f) c.celdas.push_back(m(col, f));
    columnas_.emplace(d, std::move(c));
}

void CopiaSecciones::reponer(ConjuntoSecciones& secciones,
                             const std::function<void(int)>& enEdicion) const {
    // A whole copy taken after the columns' holds them as the save left them: the columns'
    // go over it.
    for (const auto& [d, copia] : datos_) *d = copia;
    for (const auto& [d, c] : columnas_) {
        MatrizRejilla& m = d->datos.matriz;
        // A matrix whose shape changed would take cells at the wrong places, so that section's
        // columns are left as they are.
        if (m.columnas() != c.columnasMatriz || m.filas() != c.filasMatriz) continue;
        d->datos.lNumFilas = c.filas;
        size_t i = 0;
        for (int col : c.columnas)
            for (int f = 0; f < c.filasMatriz; ++f) m(col, f) = c.celdas[i++];
    }
    // Flags come back for every recorded section, including those whose rows were not copied.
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
            // Only sections whose rows were put back are rebound; a section restored only by its
            // flags keeps its grid contents.
            if (datos_.count(m.estado) || columnas_.count(m.estado))
                PseudoRebind(*s->jgr, m.filas - 1);
            // The current row is restored only when it lies in 1..filas, so a recorded position of
            // 0 is not forced onto the grid.
            if (s->jgr->filaActual() != m.filaActual && m.filaActual >= 1 &&
                m.filaActual <= m.filas)
                s->jgr->ponFilaActual(m.filaActual);
        } catch (const std::exception&) {
            // The data is right; the grid shows it at its next load.
        }
    }
    // Runs after all data and grids are back, for each section whose recorded bCambio was true.
    if (enEdicion)
        for (const Marca& m : marcas_)
            if (m.bCambio) enEdicion(m.numero);
}

bool bValidarAntesDeGuardar(const std::function<bool()>& bValidarControles,
                            const std::function<bool()>& Validar, const QString& formulario,
                            const QString& procedimiento) {
    // Stays false when bValidarControles throws, so a throwing check refuses the save unless the
    // flag test below refuses it first.
    bool completo = false;
    try {
        completo = bValidarControles();
    } catch (const std::exception&) {
        // Its errors are ignored: the flag decides.
    }
    // The global flag is read even after an exception; a false flag is reset to true and the save
    // refused, so the next attempt starts clean.
    if (!gValidacionCorrecta) {
        gValidacionCorrecta = true;
        return false;
    }
    if (!completo) return false;
    try {
        if (Validar()) return true;
        // A refusal by Validar also resets the flag for the next pass.
        gValidacionCorrecta = true;
    } catch (const std::exception& e) {
        MostrarError(e, formulario, procedimiento, QString::fromUtf8(e.what()));
    }
    return false;
}

bool bTransaccionAbierta(const QString& formulario, const QString& procedimiento) {
    // Only a transaction open on the shared database connection counts.
    if (!baseDatosAbierta().inTransaction()) return false;
    MostrarError(Fallo(errores::ArgumentoNoValido,
                       QStringLiteral("No se puede guardar mientras otra operación de la base de "
                                      "datos está sin terminar.")),
                 formulario, procedimiento);
    return true;
}

bool bSolicitudSinCargar(const ConjuntoSecciones& secciones, bool callar) {
    if (secciones.solicitudCargada()) return false;
    // The refusal is still returned when callar silences the message.
    if (!callar) sMostrarMensaje(kMensajeSolicitudSinCargar, QStringLiteral("M"));
    return true;
}

}  // namespace pi
