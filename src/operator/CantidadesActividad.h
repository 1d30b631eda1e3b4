#pragma once

#include <QString>

#include <optional>

namespace pi {

class EstadoEditor;
class VistaEditor;

// Compares the stored quantities of one declaration table with each activity of the request,
// first to last, and stops at the first that falls short. The table is named as
// "SOL_OPER_MANIPULADORES" (the handler table of the request's kind is read),
// "SOL_OPER_PROVEEDORES" or "SOL_GARANTIA_ACTIVIDADES". Answers 2 when the suppliers of a
// handling activity (none counts 0) sum less than its quantity; 1 when the declared sum of an
// activity that has declarations is below its quantity, unless `bSoloObligatorio`; 0
// otherwise. Nothing when it failed (a statement, a quantity that cannot be read): the failure
// is reported, and the validation that asked must stop. With `bSoloGuardadas`, a listed
// activity no longer stored (deleted on trial before an export) is not looked at.
std::optional<int> iCompruebaCantidades(EstadoEditor& estado, const VistaEditor& vista,
                                        const QString& sTablaCantidades, bool bSoloObligatorio,
                                        bool bSoloGuardadas = false);

}  // namespace pi
