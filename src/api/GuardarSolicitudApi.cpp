/*
 * Runs each save of the request editor inside one database transaction. enTransaccion refuses a
 * request not fully loaded or an already open transaction, takes a CopiaSecciones snapshot and
 * gives the steps a GuardadoApi carrying the shown request code. guardarEn writes one section: the
 * header through its own validation and writer, any other through the saver registered for its
 * number, snapshotting the section just before. A false step rolls the transaction back; a false
 * step or an exception puts the snapshot back. copia_ is set only while enTransaccion runs, so
 * guardarEn and guardarCabecera must run inside it.
 */
#include "api/GuardarSolicitudApi.h"

#include "api/CargaSolicitudes.h"
#include "api/EstadoSolicitudes.h"
#include "api/GuardarCabeceraApi.h"
#include "api/ValidacionSolicitudApi.h"
#include "api/VistaSolicitudes.h"
#include "app/Errores.h"
#include "app/Globales.h"
#include "app/Mensajes.h"
#include "app/Puntero.h"
#include "common/Comprobaciones.h"
#include "common/GuardadoComun.h"
#include "common/DatosRejilla.h"
#include "platform/db/Database.h"
#include "platform/core/ProcedimientoEnCurso.h"

#include <utility>

namespace pi {

using namespace numero_rejilla;

namespace {

// Shown only when a saver fails without having reported the failure itself (informado left false).
const QString kNoGuardado =
    QStringLiteral("Hay algunos datos que no se han guardado correctamente.");

// The order of a whole save after the header; the documents come last, whenever they have
// rows.
constexpr int kOrden[] = {RejillaProductores, RejillaUHC, RejillaParcelas, RejillaAPIs};

}  // namespace

GuardarSolicitudApi::GuardarSolicitudApi(EstadoSolicitudes& estado, VistaSolicitudes& vista)
    : estado_(estado), vista_(vista) {
    // Only sections for which guardadorApiDe gives a non-empty saver are registered; bGuardar
    // refuses the others unless ponGuardador adds one.
    for (const Seccion& s : estado_.secciones())
        if (GuardadorApi g = guardadorApiDe(s.numero)) guardadores_[s.numero] = std::move(g);
}

GuardarSolicitudApi::~GuardarSolicitudApi() = default;

void GuardarSolicitudApi::ponGuardador(int numero, GuardadorApi guardador) {
    guardadores_[numero] = std::move(guardador);
}

// Counts the grid's rows when the section has a grid, else its data rows; a missing section or one
// without state counts 0.
int GuardarSolicitudApi::filas(int numero) const {
    Seccion* s = estado_.seccion(numero);
    if (!s || !s->estado) return 0;
    return s->jgr ? s->jgr->numFilas() : s->estado->datos.lNumFilas;
}

// GuardarTodo saves a section only when its changed flag is set and it has at least one row, so a
// changed section left empty is skipped.
bool GuardarSolicitudApi::debido(int numero) const {
    Seccion* s = estado_.seccion(numero);
    return s && s->estado && s->estado->bCambio && filas(numero) > 0;
}

bool GuardarSolicitudApi::enTransaccion(const char* procedimiento,
                                        const std::function<bool(GuardadoApi&)>& pasos) {
    if (bSolicitudSinCargar(estado_)) return false;
    const EnProcedimiento enCurso(vista_.nombre(), QString::fromLatin1(procedimiento));
    if (bTransaccionAbierta(vista_.nombre(), QString::fromLatin1(procedimiento))) return false;
    CopiaSecciones copia(estado_);
    // Fin is declared after copia, so it is destroyed first and clears copia_ before the snapshot
    // goes, on return and on exception alike.
    struct Fin {
        CopiaSecciones*& actual;
        ~Fin() { actual = nullptr; }
    } fin{copia_};
    copia_ = &copia;
    // Restores the snapshotted sections and puts each restored one back in edit mode, ready to
    // store the same rows again.
    const auto reponer = [&] {
        copia.reponer(estado_,
                      [&](int numero) { estado_.PonerEstadoRejilla(BarraEdicion, numero); });
    };
    try {
        db::Transaction tr(baseDatosAbierta());
        GuardadoApi g{estado_, vista_, *gAccesoDatos, codigoMostrado(vista_)};
        if (pasos(g)) {
            tr.commit();
            return true;
        }
        tr.rollback();
        reponer();
    } catch (const std::exception& e) {
        PunteroNormal();
        reponer();
        MostrarError(e, vista_.nombre(), QString::fromLatin1(procedimiento),
                     QString::fromUtf8(e.what()));
    }
    return false;
}

bool GuardarSolicitudApi::guardarCabecera() {
    if (!bValidarDatosSolicitud(estado_, vista_)) return false;
    Seccion* lista = estado_.seccion(RejillaSolicitud);
    // The header step sets the pending-new flag and may reload the list.
    copia_->guardar(lista->estado);
    return bGuardarCabecera(estado_, vista_);
}

bool GuardarSolicitudApi::guardarEn(GuardadoApi& g, int numero) {
    if (numero == RejillaSolicitud) {
        if (!guardarCabecera()) return false;
        // Only now is the request stored; its savers take the code it has.
        g.codigo = codigoMostrado(vista_);
        return true;
    }
    const auto guardador = guardadores_.find(numero);
    Seccion* s = estado_.seccion(numero);
    if (guardador == guardadores_.end() || !guardador->second || !s || !s->estado) return false;
    if (s->jgr) PseudoRebind(*s->jgr, s->jgr->numFilas() - 1);
    // Documents are checked before anything is written: first the form's validation, then the
    // presented documents over the section's rows. A refusal leaves the section unsaved.
    if (numero == RejillaDocumentos &&
        (!vista_.Validar() ||
         (s->jgr && !bValidarDocumentosPresentados(*s->jgr, s->estado->datos, filas(numero)))))
        return false;
    copia_->guardar(s->estado);
    // The parcels' saver reloads the UHCs it created.
    if (numero == RejillaParcelas)
        if (Seccion* uhc = estado_.seccion(RejillaUHC)) copia_->guardar(uhc->estado);
    // informado is reset for each section, so a report from an earlier section cannot hide this
    // one's failure.
    g.numero = numero;
    g.informado = false;
    if (!guardador->second(g)) {
        if (!g.informado) sMostrarMensaje(kNoGuardado, QStringLiteral("M"));
        return false;
    }
    s->estado->bAlta = false;
    return true;
}

bool GuardarSolicitudApi::bGuardar(int numero) {
    // The header has no saver entry but is always accepted; any other number needs one.
    if (numero != RejillaSolicitud && !guardadores_.count(numero)) return false;
    return enTransaccion("bGuardar", [&](GuardadoApi& g) { return guardarEn(g, numero); });
}

bool GuardarSolicitudApi::GuardarTodo(const QString& sModo) {
    // Before the checks, which would judge fields the load left half filled; the silent pass
    // after a load that failed has nothing to add to its report.
    if (bSolicitudSinCargar(estado_, sModo == QLatin1String("SILEN"))) return false;
    if (!bValidarAntesDeGuardar([&] { return vista_.bValidarControles(); },
                                [&] { return vista_.Validar(); }, vista_.nombre(),
                                QStringLiteral("GuardarTodo")))
        return false;
    // SILEN validates only: the checks have run and nothing is written.
    if (sModo == QLatin1String("SILEN")) return false;
    const bool guardado = enTransaccion("GuardarTodo", [&](GuardadoApi& g) {
        if (!guardarEn(g, RejillaSolicitud)) return false;
        // Example: with producers and parcels changed, the steps are header, producers, parcels,
        // then documents if they have rows; the first false ends the transaction.
        for (int n : kOrden)
            if (debido(n) && !guardarEn(g, n)) return false;
        return filas(RejillaDocumentos) == 0 || guardarEn(g, RejillaDocumentos);
    });
    if (!guardado) return false;
    estado_.PonerEstadoRejilla(BarraNavegacion, RejillaSolicitud);
    estado_.PonerEstadoRejilla(BarraRefrescar, RejillaSolicitud);
    if (sModo == QLatin1String("NOTIF"))
        sMostrarMensaje(QStringLiteral("Los datos se han guardado correctamente."),
                        QStringLiteral("M"));
    return true;
}

}  // namespace pi
