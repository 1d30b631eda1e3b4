#pragma once

#include "common/EstadoSecciones.h"

#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace pi {

// What one toolbar state does to a toolbar: the tools switched on or off, in order, and the
// section's changed flag (none: left as it is). A tool the state leaves alone is not listed.
struct AjustesBarra {
    std::vector<std::pair<QString, bool>> herramientas;
    std::optional<bool> cambio;

    // The setting of a tool; none when the state leaves it alone.
    std::optional<bool> de(const QString& clave) const;
};

// The main toolbar in a mode: N rows in the list of stored requests, R its current row (1 the
// first, 0 none), A the request shown not stored yet. A mode other than the three sets nothing.
AjustesBarra herramientasPrincipal(ModoBarra modo, int N, int R, bool A);

// A section toolbar (sections 1, 2, 6, 10 and 13) in a mode: R the grid's current row
// (kLineaNueva on its new-row line), H the grid has rows, A the section's pending-new flag, and
// for the documents D the current row's DeEsqueleto (none without a current row or value). Any
// other section number, or mode, sets nothing.
AjustesBarra herramientasSeccion(ModoBarra modo, int numero, int R, bool H, bool A,
                                 std::optional<int> D = std::nullopt);

// Whether a section's detail tools ("ID_Verdetalle", "ID_Modificar") are on: the grid has rows
// and its current row is not the new-row line.
bool verDetalleHabilitado(bool H, int R);

}  // namespace pi
