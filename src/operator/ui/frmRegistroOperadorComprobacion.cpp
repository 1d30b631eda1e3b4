// The whole-request validation: the form hands it to the core and applies its tabs.
#include "operator/ui/frmRegistroOperador.h"

#include "app/Globales.h"
#include "app/ui/frmTrabajando.h"
#include "export/Exportacion.h"
#include "operator/CargaSecciones.h"
#include "platform/widgets/Pestanas.h"

#include <QCheckBox>

namespace pi {

// bExportar is forwarded unchanged; the shared state estado_ and the form itself are all the core
// validation is given, with the form standing in for each of the three collaborators it takes.
void frmRegistroOperador::ComprobarSolicitud(bool bExportar) {
    pi::ComprobarSolicitud(bExportar, *estado_, *this, *this, *this);
}

// principal selects a page of vsSolicitudes; a negative subPestana leaves the activities sub-tab
// as it is, so ponPestanas(1, -1) shows the activities page on whatever sub-tab was last open.
void frmRegistroOperador::ponPestanas(int principal, int subPestana) {
    vsSolicitudes->setCurrentIndex(principal);
    if (subPestana >= 0) vstPestActiv->setCurrentIndex(subPestana);
}

// A new calculation pass is built on every call. The API flag is false when chkSRAPI has not been
// created yet, so the call works before the controls exist.
bool frmRegistroOperador::bCalcularCodParcela() {
    CodigosParcela pasada(baseDatosAbierta(), accesoDatosAbierto(), codigoSolicitud(*this),
                          chkSRAPI && chkSRAPI->isChecked(), *this, &CargarFrmTrabajando);
    return pasada.bCalcularCodParcela();
}

namespace {

// The lambda keeps a reference to the editor, so the returned value must not be used after the
// form is destroyed.
VentanaExportacion ventanaExportacion(QWidget& editor) {
    VentanaExportacion v;
    v.fabrica = &CargarFrmTrabajando;
    v.habilitarEditor = [&editor](bool habilitado) { editor.setEnabled(habilitado); };
    return v;
}

}  // namespace

bool frmRegistroOperador::GeneraFichero(qint64 codigo, const QString& carpeta, bool silencioso,
                                        bool modoPaveza, const QString& tipoActividad,
                                        const AntesDeLaSalida& pasos) {
    return pi::GeneraFichero(codigo, carpeta, silencioso, modoPaveza, tipoActividad,
                             ventanaExportacion(*this), pasos);
}

// Unlike GeneraFichero, this also reads fpFecha and fpCampanya at the moment of the call, so it
// exports whatever those fields hold then.
bool frmRegistroOperador::ProcesoExportacion(qint64 codigo, const QString& cifNif,
                                             int tipoSolicitud, bool modoPaveza,
                                             const QString& tipoActividad,
                                             const AntesDeLaSalida& pasos) {
    return pi::ProcesoExportacion(codigo, cifNif, texto(QStringLiteral("fpFecha")),
                                  texto(QStringLiteral("fpCampanya")), tipoSolicitud, modoPaveza,
                                  tipoActividad, ventanaExportacion(*this), pasos);
}

// When no handler has been set, the list is dropped without any message.
void frmRegistroOperador::MostrarProductoresSinAsignar(const Instantanea& productores) {
    if (productoresSinAsignar_) productoresSinAsignar_(this, productores);
}

}  // namespace pi
