#pragma once

#include <functional>

namespace pi {

class CampoFecha;
class ConjuntoSecciones;
class SelectorFecha;

// A date of a request editor's header: the field it is typed into and its picker, which holds
// the date the field last held whole. A change of the text runs `marcarCambio`, and the picker
// takes the field's date once the field holds a whole one; the field follows its picker, then
// `marcarCambio` and `trasSelector` run. Leaving either one (or the whole validation asking the
// field) checks the text: what is no date is told and refused, and the field and its picker go
// back to what they held when the user came in, or, when the request was loaded, saved or
// undone since, to what that left; the request is then as changed as it was at that moment
// (`deshacerCambio`).
void conectarFechaCabecera(CampoFecha* campo, SelectorFecha* selector, ConjuntoSecciones& estado,
                           std::function<void()> marcarCambio,
                           std::function<void()> trasSelector = {});

}  // namespace pi
