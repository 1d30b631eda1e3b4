#pragma once

#include "reports/ui/frmVistaPrevia.h"

namespace pi {

class frmPrincipalSolicitud;

// Gives the start-up form the openers of both request editors, each with its real detail
// editors, printed forms, listings and list of producers without parcels; `dialogo` asks
// where to print (the program's own print dialog).
void ponAbridoresEditores(frmPrincipalSolicitud& inicio,
                          DialogoImpresion dialogo = DialogoImpresionQt);

}  // namespace pi
