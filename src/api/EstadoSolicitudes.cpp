#include "api/EstadoSolicitudes.h"

#include "api/HerramientasSolicitudes.h"
#include "api/TablaSolicitudes.h"
#include "common/Comun.h"
#include "operator/Documentos.h"

namespace pi {

using namespace numero_rejilla;

EstadoSolicitudes::EstadoSolicitudes(int tipoSolicitud) : tipo_(tipoSolicitud) {
    for (const FilaSolicitudes& f : tablaSolicitudes())
        secciones_.push_back({f.numero, f.rejilla, f.barra, nullptr, nullptr, &datos_[f.numero]});
}

void EstadoSolicitudes::ponControles(int numero, Rejilla* rejilla, Barra* barra) {
    if (Seccion* s = seccion(numero)) {
        s->jgr = rejilla;
        s->tlb = barra;
    }
}

Seccion* EstadoSolicitudes::seccion(int numero) {
    for (Seccion& s : secciones_)
        if (s.numero == numero) return &s;
    return nullptr;
}

Seccion* EstadoSolicitudes::seccionDe(const Rejilla* rejilla) {
    if (!rejilla) return nullptr;
    for (Seccion& s : secciones_)
        if (s.jgr == rejilla) return &s;
    return nullptr;
}

DatosSeccion& EstadoSolicitudes::datos(int numero) {
    Seccion* s = seccion(numero);
    if (!s)
        fallar(errores::FueraDeIntervalo, QStringLiteral("No existe la sección %1.").arg(numero));
    return *s->estado;
}

void EstadoSolicitudes::PonerEstadoRejilla(ModoBarra modo, int numero) {
    try {
        Seccion* s = seccion(numero);
        if (!s || !s->jgr || !s->tlb) return;
        Rejilla& r = *s->jgr;
        // The documents' DeEsqueleto of the current row, as 0 (added) or 1 (the type's list).
        std::optional<int> D;
        if (numero == RejillaDocumentos)
            if (const std::optional<bool> cero = borrarHabilitadoEnFila(r)) D = *cero ? 0 : 1;
        const AjustesBarra a =
            numero == RejillaSolicitud
                ? herramientasPrincipal(modo, r.numFilas(), r.filaActual(), s->estado->bAlta)
                : herramientasSeccion(modo, numero, r.filaActual(), r.numFilas() > 0,
                                      s->estado->bAlta, D);
        SinRedibujar redibujo(*s->tlb);
        for (const auto& [clave, on] : a.herramientas) s->tlb->habilitarHerramienta(clave, on);
        if (a.cambio) s->estado->bCambio = *a.cambio;
    } catch (...) {
        // The tools keep what was set so far; nothing to tell the user.
    }
}

void EstadoSolicitudes::MarcarCambio() {
    if (bCambioSolicitud()) return;
    PonerEstadoRejilla(BarraEdicion, RejillaSolicitud);
}

void EstadoSolicitudes::HabilitarVerDetalle(Rejilla& rejilla, Barra& barra) {
    const bool on = verDetalleHabilitado(rejilla.numFilas() > 0, rejilla.filaActual());
    barra.habilitarHerramienta(QStringLiteral("ID_Verdetalle"), on);
    barra.habilitarHerramienta(QStringLiteral("ID_Modificar"), on);
}

}  // namespace pi
