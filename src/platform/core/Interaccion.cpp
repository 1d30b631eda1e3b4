/*
 * Keeps the one process-wide Interaccion in a function-local static, hands it out by reference and
 * replaces it by swapping.
 */
#include "platform/core/Interaccion.h"

#include <stdexcept>

namespace pi {

namespace {
std::unique_ptr<Interaccion>& actual() {
    static std::unique_ptr<Interaccion> servicio;
    return servicio;
}
}  // namespace

Interaccion& interaccion() {
    // Asking before any service is installed throws rather than dereferencing an empty pointer.
    if (!actual()) throw std::logic_error("no interaction service installed");
    return *actual();
}

std::unique_ptr<Interaccion> fijarInteraccion(std::unique_ptr<Interaccion> nueva) {
    std::swap(actual(), nueva);
    return nueva;
}

}  // namespace pi
