// The whole-request validation: the form hands it to the core and applies its tabs.
#include "operator/ui/frmRegistroOperador.h"

#include "app/Globales.h"
#include "app/ui/frmTrabajando.h"
#include "operator/CargaSecciones.h"
#include "operator/ui/frmProductoresSinAsignar.h"
#include "platform/widgets/Pestanas.h"

#include <QCheckBox>

namespace pi {

void frmRegistroOperador::ComprobarSolicitud(bool bExportar) {
    pi::ComprobarSolicitud(bExportar, *estado_, *this, *this, *this);
}

void frmRegistroOperador::ponPestanas(int principal, int subPestana) {
    vsSolicitudes->setCurrentIndex(principal);
    if (subPestana >= 0) vstPestActiv->setCurrentIndex(subPestana);
}

bool frmRegistroOperador::bCalcularCodParcela() {
    CodigosParcela pasada(baseDatosAbierta(), accesoDatosAbierto(), codigoSolicitud(*this),
                          chkSRAPI && chkSRAPI->isChecked(), *this, &CargarFrmTrabajando);
    return pasada.bCalcularCodParcela();
}

void frmRegistroOperador::MostrarProductoresSinAsignar(const Instantanea& productores) {
    frmProductoresSinAsignar lista(this);
    lista.matrizProductoresSinAsignar = productores;
    lista.exec();
}

}  // namespace pi
