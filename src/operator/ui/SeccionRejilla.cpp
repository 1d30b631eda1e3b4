/*
 * Ties a section frame to the editor state. The frame is built from the toolbar, grid, grid keys
 * and data that the state holds for the section's number, and then the grid and toolbar are
 * registered back in the state. Tool clicks reach the editor's sections only after conectar has
 * stored them.
 */
#include "operator/ui/SeccionRejilla.h"

#include "operator/CargaSecciones.h"
#include "operator/EstadoEditor.h"
#include "operator/SeccionesEditor.h"
#include "platform/widgets/BarraHerramientas.h"
#include "platform/widgets/RejillaTabla.h"

namespace pi {

namespace {

MarcoRejilla::Definicion marcoDe(EstadoEditor& estado, const SeccionRejilla::Definicion& d) {
    const Seccion* s = estado.seccion(d.numero);
    return {d.marco, d.titulo, s->barra, s->rejilla, clavesRejilla(s->rejilla), &s->estado->datos,
            d.guardar};
}

}  // namespace

SeccionRejilla::SeccionRejilla(EstadoEditor& estado, const Definicion& d, QWidget* padre)
    : MarcoRejilla(marcoDe(estado, d), padre), estado_(estado), numero_(d.numero) {
    estado.ponControles(d.numero, rejilla(), barra());
}

SeccionRejilla::~SeccionRejilla() = default;

void SeccionRejilla::alPulsarHerramienta(const QString& clave) {
    // Before conectar is called, a click does nothing.
    if (secciones_) secciones_->Herramienta(numero_, clave);
}

void SeccionRejilla::conectar(SeccionesEditor& secciones) {
    secciones_ = &secciones;
    // The documents grid is edited in place and handles its own events.
    if (numero_ != numero_rejilla::RejillaDocumentos) secciones.conectarEventos(numero_);
}

}  // namespace pi
