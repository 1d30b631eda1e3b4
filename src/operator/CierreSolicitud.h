#pragma once

#include <QtGlobal>

namespace pi {

// The editor closes on the request with that code: when it has no stored header (it was never
// saved), every row stored under its code goes, in one transaction, so that the next new
// request, which takes the same code, inherits nothing. A saved request is left as it is.
// A failure is reported and gives false.
bool DescartarSolicitudNoGuardada(qint64 codigo);

}  // namespace pi
