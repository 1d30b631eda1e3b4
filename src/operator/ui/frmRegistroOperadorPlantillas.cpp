// The templates the producers and parcels toolbars write, for the request shown.
#include "operator/CargaSecciones.h"
#include "operator/ui/frmRegistroOperador.h"
#include "platform/widgets/BarraProgreso.h"
#include "templates/ImportarExplotaciones.h"
#include "templates/ImportarProductores.h"
#include "templates/MarcoImportacion.h"
#include "templates/Plantillas.h"

namespace pi {

QString frmRegistroOperador::sNombreFicheroImportacion(int tipoPlantilla) {
    return pi::sNombreFicheroImportacion(tipoPlantilla);
}

bool frmRegistroOperador::bImportarProductores(DatosRejilla& productores,
                                               const QString& ruta) {
    // Progress is shown on the producers' bar bProgresoProductor.
    return pi::bImportarProductores(productores, ruta,
                                    control<BarraProgreso>("bProgresoProductor"));
}

bool frmRegistroOperador::bImportarExplotacionesAgrarias(
    DatosRejilla& explotaciones, const QString& ruta, const DatosRejilla& productores,
    const QString& codProducto, const DatosRejilla& servicios, const QString& codReglamento,
    qint64 codigoSolicitud, qint32& importadas) {
    // The arguments are gathered into one ImportacionExplotaciones for the core. importadas is in
    // and out: its value goes in and is copied back afterwards.
    ImportacionExplotaciones c;
    c.explotaciones = &explotaciones;
    c.ruta = ruta;
    c.productores = &productores;
    c.servicios = &servicios;
    const Seccion* s = estado().seccion(numero_rejilla::RejillaServTecnicos);
    // The row count comes from the live grid of the technical services section when that section
    // and its grid exist. Otherwise it comes from lNumFilas of the data passed in.
    c.filasServicios = s && s->jgr ? s->jgr->numFilas() : servicios.lNumFilas;
    c.codProducto = codProducto;
    c.codReglamento = codReglamento;
    c.codigoSolicitud = codigoSolicitud;
    // This is false when no apiMarcada callable is set, so it is only called when present.
    c.api = estado().apiMarcada && estado().apiMarcada();
    c.progreso = control<BarraProgreso>("bProgresoParcela");
    c.importadas = importadas;
    const bool ok = pi::bImportarExplotacionesAgrarias(c);
    // The count is copied back even when the import fails, so the caller sees the rows imported
    // before the failure.
    importadas = c.importadas;
    return ok;
}

long frmRegistroOperador::lDescargarPlantilla(const QString& tipo) {
    return pi::lDescargarPlantilla(tipo);
}

long frmRegistroOperador::lDescargarDatos(const QString& tipo, const QString& cifNif,
                                          const QString& codProducto,
                                          const QString& codReglamento, const QString& codigo1,
                                          const QString& codigo2, QString& carpeta, bool api) {
    // The request code comes from this form, not from the caller. carpeta is passed on by
    // reference for the core to fill.
    return pi::lDescargarDatos(tipo, cifNif, codProducto, codReglamento, codigo1, codigo2,
                               carpeta, api, codigoSolicitud(*this));
}

}  // namespace pi
