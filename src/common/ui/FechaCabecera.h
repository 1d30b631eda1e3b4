#pragma once

#include <functional>

namespace pi {

class CampoFecha;
class ConjuntoSecciones;
class SelectorFecha;

// A date of a request editor's header: the field it is typed into and its picker, which holds
// the date the field last held whole. The picker takes the field's date once the field holds a
// whole one; the field follows its picker, then `marcarCambio` and `trasSelector` run. Leaving
// either one (or the whole validation asking the field) checks the text: what is no date is
// told, refused, and the picker's date is put back. Put back over the text the field held when
// the user came into it, the request is as unchanged as it was then (`deshacerCambio`).
void conectarFechaCabecera(CampoFecha* campo, SelectorFecha* selector, ConjuntoSecciones& estado,
                           std::function<void()> marcarCambio,
                           std::function<void()> trasSelector = {});

}  // namespace pi
