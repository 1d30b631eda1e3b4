/*
 * Builds one section frame from two sources: the section's row in the section table and the
 * state's data for that section number. It registers the frame's grid and toolbar with the state,
 * then lays the frame out. Tool clicks go to the sections object once conectar has run; before
 * that, only ID_Deshacer is served, through the commands, if they were given.
 */
#include "api/ui/SeccionSolicitudes.h"

#include "api/BarraSolicitudes.h"
#include "api/EstadoSolicitudes.h"
#include "api/SeccionesApi.h"
#include "api/TablaSolicitudes.h"
#include "platform/widgets/BarraHerramientas.h"
#include "platform/widgets/RejillaTabla.h"

namespace pi {

namespace {

MarcoRejilla::Definicion marcoDe(EstadoSolicitudes& estado, int numero, const char* marco,
                                 const QString& titulo) {
    // The row is used without a null check, so numero must have an entry in the section table.
    const FilaSolicitudes* f = filaSolicitudes(numero);
    return {marco, titulo, f->barra, f->rejilla, f->claves, &estado.datos(numero).datos};
}

}  // namespace

SeccionSolicitudes::SeccionSolicitudes(EstadoSolicitudes& estado, int numero, const char* marco,
                                       const QString& titulo, QWidget* padre)
    : MarcoRejilla(marcoDe(estado, numero, marco, titulo), padre),
      estado_(estado),
      numero_(numero) {
    estado.ponControles(numero, rejilla(), barra());
    disponer();
}

void SeccionSolicitudes::conectar(SeccionesApi& secciones) {
    secciones_ = &secciones;
    secciones.conectarEventos(numero_);
}

void SeccionSolicitudes::alPulsarHerramienta(const QString& clave) {
    if (secciones_)
        secciones_->Herramienta(numero_, clave);
    else if (clave == QLatin1String("ID_Deshacer") && comandos_)
        comandos_->Deshacer(numero_);
}

}  // namespace pi
