// The producers of an API: their row state (Existe / Modificado) and their toolbar (the
// import, deleting the producers no parcel names, the template and the download).
#include "operator/SeccionesEditor.h"

#include "app/Globales.h"
#include "app/Mensajes.h"
#include "app/cClaseDatosDAO.h"
#include "common/ClavesSolicitud.h"
#include "common/DatosRejilla.h"
#include "operator/CargaSecciones.h"
#include "operator/EstadoEditor.h"
#include "operator/PlantillasEditor.h"
#include "operator/VistaEditor.h"
#include "platform/rejilla/Rejilla.h"
#include "templates/ResultadoDescarga.h"

namespace pi {

using namespace numero_rejilla;

namespace {

// Shows a message of kind "M" and ignores its answer.
void aviso(const QString& texto) {
    sMostrarMensaje(texto, QStringLiteral("M"));
}

// Compares a toolbar key with an ASCII literal.
bool es(const QString& clave, const char* texto) {
    return clave == QLatin1String(texto);
}

}  // namespace

// For example, 12 rows give "Nº de Productores: 12".
QString textoTotalProductores(int filas) {
    return QStringLiteral("Nº de Productores: ") + QString::number(filas);
}

// Any change of a row marks it changed; a row added in the grid is not a stored one. Each
// cell is written only when it differs, since the write raises this handler again.
void SeccionesEditor::CambioProductor() {
    Seccion* s = estado_.seccion(RejillaProductores);
    // Without a grid or a toolbar nothing is marked.
    if (!s || !s->jgr || !s->tlb) return;
    Rejilla& r = *s->jgr;
    // Marks the row and the section changed before the row's own flags are set.
    estado_.MarcarCambioFila(r, *s->tlb, s->estado->bCambio);
    const QVariant modificado = vDameValorCelda(r, QStringLiteral("Modificado"));
    // A null, or any value other than "1", becomes 1.
    if (modificado.isNull() || modificado.toString() != QLatin1String("1"))
        MeteValorR(r, QStringLiteral("Modificado"), 1);
    const QVariant existe = vDameValorCelda(r, QStringLiteral("Existe"));
    // A null or empty Existe marks a row added in the grid with 0; a stored row keeps its value.
    if (existe.isNull() || existe.toString().isEmpty()) MeteValorR(r, QStringLiteral("Existe"), 0);
    // The detail tool is enabled only on a real row, not on the new-row line.
    if (r.filaActual() != kLineaNueva)
        s->tlb->habilitarHerramienta(QStringLiteral("ID_Verdetalle"), true);
}

// Dispatches the producers toolbar; keys it does not know go to HerramientaComun.
void SeccionesEditor::HerramientaProductores(const QString& clave) {
    Seccion* s = estado_.seccion(RejillaProductores);
    if (!s || !s->jgr) return;
    DatosSeccion& d = *s->estado;
    Rejilla& r = *s->jgr;
    // Reads the grid again from the database and puts the toolbar back in navigation state.
    const auto recargar = [&] {
        CargajgrRejilla(estado_, vista_, r, d.datos, RejillaProductores, d.bCambio);
        estado_.PonerEstadoRejilla(BarraNavegacion, RejillaProductores);
    };
    if (es(clave, "ID_Insertarnuevo")) {
        // Opens the detail editor in new mode with bAlta set, then reflects its result on the
        // toolbar.
        d.bAlta = true;
        VerDetalleSeccion(RejillaProductores, ModoDetalle::Nuevo);
        estado_.ReflejarCambioDetalle(RejillaProductores, d.bCambio, true);
    } else if (es(clave, "ID_Importar")) {
        // Importing is refused while the save is enabled, since the message asks the user to save
        // the request first.
        if (guardarHabilitado()) {
            aviso(
                QStringLiteral("Para importar los datos de productores, debe guardar antes los "
                               "datos de la solicitud."));
            return;
        }
        if (!plantillas_) return;
        const QString ruta = plantillas_->sNombreFicheroImportacion(PlantillasEditor::kProductores);
        // An empty path (refused, cancelled or wrong kind) or a failed import leaves the matrix as
        // it was.
        if (ruta.isEmpty() || !plantillas_->bImportarProductores(d.datos, ruta)) return;
        d.bCambio = true;
        // The grid takes the matrix's new row count; with 40 rows PseudoRebind gets 39, the last
        // 0-based index, and the cursor goes to row 1.
        r.ponNumFilas(d.datos.lNumFilas);
        PseudoRebind(r, d.datos.lNumFilas - 1);
        if (r.numFilas() > 0) r.ponFilaActual(1);
        // The imported rows have no key, so the section is put in adding state like an insertion.
        d.bAlta = true;
        estado_.ReflejarCambioDetalle(RejillaProductores, d.bCambio, true);
        aviso(QStringLiteral("La importación de los datos se ha realizado correctamente."));
        // The extra-rows warning is shown only when avisoFilasDeMas returns a message, after the
        // success notice.
        if (const auto deMas =
                avisoFilasDeMas(QStringLiteral("SOL_PRODUCTORES_API"), d.datos.lNumFilas))
            aviso(*deMas);
    } else if (es(clave, "ID_BORRARTODO")) {
        // Deleting requires no unsaved change of the request, because it works on the database
        // directly.
        if (estado_.bCambioSolicitud()) {
            aviso(kMensajeGuardarAntes);
            return;
        }
        // An empty grid asks nothing.
        if (r.numFilas() < 1) return;
        if (sMostrarMensaje(QStringLiteral("¿Desea eliminar todos los productores?\r\nNota: Solo "
                                           "se eliminaran aquellos que no estén asociados a "
                                           "Parcelas Agrícolas"),
                            QStringLiteral("P")) != QLatin1String("S"))
            return;
        // NOT EXISTS, so that a parcel without producer does not keep every producer.
        const qint64 codigo = codigoSolicitud(vista_);
        // Both parameters are the request code, one for each CI_SOLICITUD; the deletion bypasses
        // the grid, so recargar then shows the producers that remain.
        gAccesoDatos->Ejecutar(
            QStringLiteral("DELETE FROM SOL_PRODUCTORES_API WHERE CI_SOLICITUD = ? AND NOT EXISTS "
                           "(SELECT 1 FROM SOL_EXPLOTACIONES_AGRARIAS E WHERE E.CI_SOLICITUD = ? "
                           "AND E.CI_PRODUCTOR = SOL_PRODUCTORES_API.CI_PRODUCTOR)"),
            false, {codigo, codigo});
        recargar();
    } else if (es(clave, "ID_CREARPLANTILLA")) {
        // Without a template provider the tool does nothing.
        if (plantillas_)
            MostrarResultadoDescarga(
                plantillas_->lDescargarPlantilla(QStringLiteral("PRODUCTORES")),
                QStringLiteral("La plantilla de Productores se ha descargado correctamente"));
    } else if (es(clave, "ID_DescargarDatosProd")) {
        // Downloading reads stored data, so it needs the request saved and at least one producer.
        if (estado_.bCambioSolicitud()) {
            aviso(kMensajeGuardarAntes);
            return;
        }
        if (r.numFilas() < 1) {
            aviso(QStringLiteral("No existen Productores dados de alta."));
            return;
        }
        if (!plantillas_) return;
        // An empty folder makes lDescargarDatos ask for one; only the CIF/NIF is passed, the
        // product, regulation and codes stay empty, and `api` is false.
        QString carpeta;
        MostrarResultadoDescarga(
            plantillas_->lDescargarDatos(QStringLiteral("PRODUCTORES"),
                                         vista_.texto(QStringLiteral("fpCifNif")), QString(),
                                         QString(), QString(), QString(), carpeta, false),
            QStringLiteral("Los datos de Productores se han descargado correctamente"));
    } else {
        // Any other key goes to the shared handling.
        HerramientaComun(RejillaProductores, clave);
    }
}

}  // namespace pi
