#pragma once

#include "common/EstadoSecciones.h"

#include <functional>
#include <map>
#include <vector>

namespace pi {

// What a failed save of a request editor puts back: every section's flags and grid position,
// and the rows of each section the save was about to write or reload (kept only then, so that
// a save of one small section does not copy tens of thousands of parcels).
class CopiaSecciones {
  public:
    explicit CopiaSecciones(const ConjuntoSecciones& secciones);

    // Keeps a section's rows as they are now; a second call for the same section keeps the
    // first copy.
    void guardar(DatosSeccion* datos);
    // Puts rows, flags and grids back; then `enEdicion(numero)` for every section that held
    // changes, so that its toolbar can undo them again. A grid that cannot show its rows again
    // still gets the right data.
    void reponer(ConjuntoSecciones& secciones, const std::function<void(int)>& enEdicion) const;

  private:
    struct Marca {
        int numero;
        DatosSeccion* estado;
        bool bCambio;
        bool bAlta;
        int filas;
        int filaActual;
    };
    std::vector<Marca> marcas_;
    std::map<DatosSeccion*, DatosSeccion> datos_;
};

}  // namespace pi
