// The main toolbar's window steps; its rules are ComandosPrincipales.
#include "app/BaseDatos.h"
#include "app/ui/frmAcerca.h"
#include "common/ui/Foco.h"
#include "operator/ui/frmRegistroOperador.h"
#include "platform/widgets/Pestanas.h"

namespace pi {

void frmRegistroOperador::MostrarPrimeraPestana() {
    vsSolicitudes->setCurrentIndex(0);
    DarFoco(control("fpCodPrv_Pre"));
}

// Closing asks about unsaved changes (Form_Unload).
void frmRegistroOperador::Salir() {
    close();
}

void frmRegistroOperador::Acercade() {
    MostrarFrmAcerca();
}

void frmRegistroOperador::Compactar() {
    CompactarBaseDatos(false);
}

}  // namespace pi
