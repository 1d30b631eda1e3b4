#include "api/GuardadoresApi.h"

#include "common/EstadoSecciones.h"

namespace pi {

using namespace numero_rejilla;

namespace {

// A section whose saver has not joined yet stores nothing and lets the save go on.
bool sinGuardador(GuardadoApi&) {
    return true;
}

}  // namespace

GuardadorApi guardadorApiDe(int numero) {
    switch (numero) {
        case RejillaProductores:
        case RejillaDocumentos:
        case RejillaUHC:
        case RejillaAPIs:
        case RejillaParcelas:
            return sinGuardador;
        default:
            return {};
    }
}

}  // namespace pi
