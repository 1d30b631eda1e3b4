// The check before export and print, and the outputs: the core decides; the form hands the
// request to the export, the printed form and the listing.
#include "api/CargaSolicitudes.h"
#include "api/ui/SeccionSolicitudes.h"
#include "api/ui/frmSolicitudes.h"
#include "app/Errores.h"
#include "app/ui/frmTrabajando.h"
#include "common/ui/Foco.h"
#include "export/Exportacion.h"
#include "platform/widgets/Pestanas.h"
#include "platform/widgets/RejillaTabla.h"

namespace pi {

namespace {

// The enabling lambda captures the editor by reference. It is only valid while that editor exists,
// which holds for the export calls below since each builds a fresh value for one call.
VentanaExportacion ventanaExportacion(QWidget& editor) {
    VentanaExportacion v;
    v.fabrica = &CargarFrmTrabajando;
    v.habilitarEditor = [&editor](bool habilitado) { editor.setEnabled(habilitado); };
    return v;
}

}  // namespace

// The form is passed twice because it fills two of the core check's parameters at once.
void frmSolicitudes::ComprobarSolicitud(bool bExportar) {
    pi::ComprobarSolicitud(bExportar, *estado_, *this, *this);
}

bool frmSolicitudes::bExistenDatosInforme(const QString& sTipo) {
    return pi::bExistenDatosInforme(*this, sTipo);
}

void frmSolicitudes::MostrarInformeParcelasProductor() {
    // With no listing callback set, this does nothing.
    if (listado_) listado_(this, codigoMostrado(*this));
}

// The index follows the tab order `crearControles` uses: 0 holder, 1 activities, 2 parcels, 3
// documents.
void frmSolicitudes::ponPestana(int pestana) {
    vsSolicitudes->setCurrentIndex(pestana);
}

void frmSolicitudes::MostrarProductoresSinAsignar(const Instantanea& productores) {
    if (productoresSinAsignar_) productoresSinAsignar_(this, productores);
}

void frmSolicitudes::MostrarDocumentosParaCorregir() {
    // If there is no documents section, nothing gets the focus.
    if (SeccionSolicitudes* documentos = seccion(numero_rejilla::RejillaDocumentos))
        DarFoco(documentos->rejilla());
}

bool frmSolicitudes::GeneraFichero(qint64 codigo, const AntesDeLaSalida& pasos) {
    // The core's answer is returned unchanged; this editor only supplies its fixed arguments and
    // the export window.
    return pi::GeneraFichero(codigo, QStringLiteral("Inválido"), true, false, QString(),
                             ventanaExportacion(*this), pasos);
}

// These requests have a date and no campaign: the question names the date only.
bool frmSolicitudes::ProcesoExportacion(qint64 codigo, const QString& cifNif, const QString& fecha,
                                        int tipoSolicitud, const AntesDeLaSalida& pasos) {
    return pi::ProcesoExportacion(codigo, cifNif, fecha, std::nullopt, tipoSolicitud, false,
                                  QString(), ventanaExportacion(*this), pasos);
}

void frmSolicitudes::Imprimir(const ImpresoSolicitudApi& impreso) {
    try {
        // With no print callback set, nothing is printed. Any `std::exception` from the callback
        // is reported under this form's name and "Imprimir" and goes no further.
        if (impresion_) impresion_(this, impreso);
    } catch (const std::exception& e) {
        MostrarError(e, nombre(), QStringLiteral("Imprimir"));
    }
}

}  // namespace pi
