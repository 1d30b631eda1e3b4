#include "common/EstadoSecciones.h"

#include "common/Comun.h"

namespace pi {

void ConjuntoSecciones::anadirSeccion(int numero, const QString& rejilla, const QString& barra,
                                      int datosDe) {
    if (seccion(numero)) return;
    DatosSeccion* datos = &datos_[datosDe < 0 ? numero : datosDe];
    secciones_.push_back({numero, rejilla, barra, nullptr, nullptr, datos});
}

void ConjuntoSecciones::ponControles(int numero, Rejilla* rejilla, Barra* barra) {
    if (Seccion* s = seccion(numero)) {
        s->jgr = rejilla;
        s->tlb = barra;
    }
}

Seccion* ConjuntoSecciones::seccion(int numero) {
    for (Seccion& s : secciones_)
        if (s.numero == numero) return &s;
    return nullptr;
}

Seccion* ConjuntoSecciones::seccionDe(const Rejilla* rejilla) {
    if (!rejilla) return nullptr;
    for (Seccion& s : secciones_)
        if (s.jgr == rejilla) return &s;
    return nullptr;
}

DatosSeccion& ConjuntoSecciones::datos(int numero) {
    Seccion* s = seccion(numero);
    if (!s)
        fallar(errores::FueraDeIntervalo, QStringLiteral("No existe la sección %1.").arg(numero));
    return *s->estado;
}

}  // namespace pi
