#pragma once

namespace pi {

class EstadoEditor;
class VistaEditor;

// The questions and deletions a change of the API mark starts (the layout that always
// follows is the form's). Unless bIgnorarSRAPI: marks the request changed; with activities
// in the grid or stored (or, when the mark is removed, producers) asks, and on "S" deletes
// every activity of the request, those the grid cannot list too, with its dependent rows and,
// for a production request, every producer, as one transaction, then runs TratarCheck. Any
// other answer, or a deletion that fails, puts the mark back (a failure is reported and the
// sections are read again, so nothing is half deleted).
void PreguntasMarcaApi(EstadoEditor& estado, VistaEditor& vista);

}  // namespace pi
