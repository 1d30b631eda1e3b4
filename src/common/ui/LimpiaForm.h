#pragma once

class QWidget;

namespace pi {

// Clears the header of a request editor for the request type and gives it the next request
// code and today's date (LimpiarSolicitud.h). The controls are reached by their object names,
// so any form that has the named children can be cleared; the grids are not touched. A
// failure (the code cannot be read, a control the form lacks, a field without its Validate
// handler) is reported (the active form, "LimpiaForm"); what was set before stays.
void LimpiaForm(int tipoSolicitud, QWidget* formulario);

}  // namespace pi
