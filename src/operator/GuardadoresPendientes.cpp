// Savers of the dispatch table that the program does not have yet. Each one reports that it
// is not available and gives false, so a save that reaches it stores nothing. Each is its own
// block: it goes away whole when its saver is written.
#include "common/Comun.h"
#include "operator/GuardadoSeccion.h"

#include "platform/core/NumerosError.h"

namespace pi {

namespace {
bool noDisponible(Guardado& g, const char* procedimiento, const char* seccion) {
    return g.ejecutar(procedimiento, [&]() -> bool {
        fallar(errores::Generico, QStringLiteral("Todavía no se pueden guardar los datos de %1.")
                                      .arg(QString::fromUtf8(seccion)));
    });
}
}  // namespace

// ---- bGuardarMarca
bool bGuardarMarca(Guardado& g) {
    return noDisponible(g, "bGuardarMarca", "marcas");
}

// ---- bGuardarMani
bool bGuardarMani(Guardado& g) {
    return noDisponible(g, "bGuardarMani", "operadores manipuladores");
}

// ---- bGuardarObten
bool bGuardarObten(Guardado& g) {
    return noDisponible(g, "bGuardarObten", "operadores proveedores");
}

// ---- bGuardarGarantia
bool bGuardarGarantia(Guardado& g) {
    return noDisponible(g, "bGuardarGarantia", "garantías");
}

}  // namespace pi
