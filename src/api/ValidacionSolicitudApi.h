#pragma once

#include <QString>

#include <functional>
#include <optional>
#include <span>

namespace pi {

class EstadoSolicitudes;
class VistaSolicitudes;

// The rules the header of a recognition request must pass before it is stored, in the order
// they run; the first that fails ends the check.
struct ReglaCabeceraApi {
    enum class Cuando {
        Siempre,
        PersonaFisica,  // "Persona Física" selected
        Representante,  // any of the four representative fields filled
        Agrupacion,     // request type 2
        Union,          // any other type (3)
    };
    const char* control;
    const char* titulo;  // the field's caption in the message
    Cuando cuando;
    bool casilla;  // a check box that must be ticked, not a field that must hold a value
    // The field's own leaving check, which must then let it pass (it tells why it refuses);
    // none for a field without one.
    void (*comprobar)(EstadoSolicitudes& estado, VistaSolicitudes& vista, bool& cancelar);
};
std::span<const ReglaCabeceraApi> reglasCabeceraApi();

// The first refused rule: its field and its message; no message when the field's own check
// refused (it has said why).
struct FalloCabeceraApi {
    QString control;
    QString mensaje;
};
// Runs the rules on the header's values as the fields hold them. Shows nothing but what a
// field's own check says.
std::optional<FalloCabeceraApi> primerFalloCabeceraApi(EstadoSolicitudes& estado,
                                                       VistaSolicitudes& vista);

// The rules as the save runs them: a refused field gets the focus (its tab shown), then the
// message. True when all pass. Writes nothing.
bool bValidarDatosSolicitud(EstadoSolicitudes& estado, VistaSolicitudes& vista);

}  // namespace pi
