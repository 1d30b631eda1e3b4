// The section toolbars of the recognition request editor: the detail editors, deleting,
// refreshing and undoing a section, and the producers' and parcels' templates.
#include "api/BarraSolicitudes.h"
#include "api/CargaSolicitudes.h"
#include "api/EstadoSolicitudes.h"
#include "api/SeccionesApi.h"
#include "api/TablaSolicitudes.h"
#include "api/VistaSolicitudes.h"
#include "app/Errores.h"
#include "app/Globales.h"
#include "app/Mensajes.h"
#include "common/Busqueda.h"
#include "common/ClavesSolicitud.h"
#include "app/cClaseDatosDAO.h"
#include "common/DatosRejilla.h"
#include "operator/EstadoEditor.h"
#include "platform/rejilla/Rejilla.h"
#include "templates/ImportarParcelas.h"
#include "templates/ImportarProductores.h"
#include "templates/MarcoImportacion.h"
#include "templates/Plantillas.h"
#include "templates/ResultadoDescarga.h"

namespace pi {

using namespace numero_rejilla;

namespace {

// Keys match only when exactly equal, case included, so "ID_Borrar" and "ID_BORRARTODO" are
// separate tools and neither answers for the other.
bool es(const QString& clave, const char* k) {
    return clave == QLatin1String(k);
}

// Kind "M" only informs and expects no answer, unlike the "P" question in BorrarTodo, whose reply
// is compared with "S".
void aviso(const QString& texto) {
    sMostrarMensaje(texto, QStringLiteral("M"));
}

}  // namespace

void SeccionesApi::Herramienta(int numero, const QString& clave) {
    Seccion* s = estado_.seccion(numero);
    // An unknown number, or a section without grid or toolbar, returns before the try, so the
    // catch can read s->barra knowing s exists.
    if (!s || !s->jgr || !s->tlb) return;
    try {
        DatosSeccion& d = *s->estado;
        Rejilla& r = *s->jgr;
        // Documents only answer refresh and undo; import, delete-all and template belong to
        // producers and parcels only.
        const bool documentos = numero == RejillaDocumentos;
        const bool plantillas = numero == RejillaProductores || numero == RejillaParcelas;
        if (es(clave, "ID_Actualizar")) {
            // Reloads the grid from the section's data; d.bCambio goes by reference, so the load
            // can reset the section's flag.
            CargajgrRejilla(estado_, vista_, r, d.datos, d.bCambio);
        } else if (es(clave, "ID_Deshacer")) {
            comandos_.Deshacer(numero);
            // Documents skip this step: the view-detail tool is brought back into line with the
            // grid only for sections that have a detail editor.
            if (!documentos) EstadoSolicitudes::HabilitarVerDetalle(r, *s->tlb);
        } else if (documentos) {
            // The documents offer no other tool.
        } else if (es(clave, "ID_Insertarnuevo")) {
            // Rows counted before the editor opens: with 4 before and 5 after, a row was added and
            // bAlta is set; a cancel leaves 4 and bAlta untouched.
            const int antes = r.numFilas();
            if (!VerDetalleSeccion(numero, ModoDetalle::Nuevo)) return;
            // A cancelled editor leaves gValidacionCorrecta as the last accepted one set it:
            // only a row really added is pending, or Delete would offer a row that is not there.
            if (r.numFilas() > antes) d.bAlta = true;
            // bForzar false, so the section goes to editing only when the editor set d.bCambio.
            ReflejarCambioDetalle(numero, d.bCambio, false);
        } else if (es(clave, "ID_Modificar")) {
            if (!VerDetalleSeccion(numero, ModoDetalle::Cambiar)) return;
            ReflejarCambioDetalle(numero, d.bCambio, false);
        } else if (es(clave, "ID_Verdetalle")) {
            VerDetalleSeccion(numero, ModoDetalle::Ver);
        } else if (es(clave, "ID_Borrar")) {
            Borrar(numero);
        } else if (plantillas && es(clave, "ID_Importar")) {
            Importar(numero);
        } else if (plantillas && es(clave, "ID_BORRARTODO")) {
            BorrarTodo(numero);
        } else if (plantillas && es(clave, "ID_CREARPLANTILLA")) {
            Plantilla(numero);
        } else if ((numero == RejillaProductores && es(clave, "ID_DescargarDatosProd")) ||
                   (numero == RejillaParcelas && es(clave, "ID_DescargarDatosPar"))) {
            // Each download key counts only on its own section, so the parcels' key on the
            // producers' toolbar does nothing.
            Descargar(numero);
        }
    } catch (const std::exception& e) {
        // Reported under the toolbar's name plus "_ToolClick", e.g. "tlbProductores_ToolClick".
        MostrarError(e, kFormularioSolicitudes, s->barra + QStringLiteral("_ToolClick"));
    }
}

// The rows come in memory only; the next save stores them.
void SeccionesApi::Importar(int numero) {
    Seccion& s = seccion(numero);
    DatosSeccion& d = *s.estado;
    Rejilla& r = *s.jgr;
    const bool productores = numero == RejillaProductores;
    // Parcels are refused while the request toolbar's save tool is enabled, that is while the
    // request has unsaved changes.
    if (!productores) {
        const Seccion& principal = seccion(RejillaSolicitud);
        if (principal.tlb && principal.tlb->herramientaHabilitada(QStringLiteral("ID_Guardar"))) {
            aviso(QStringLiteral("Para importar los datos de parcelas, debe guardar antes los "
                                 "datos de la solicitud."));
            return;
        }
    }
    // The chooser takes 1 for producers, 2 for parcels; an empty path returns with nothing
    // changed.
    const QString ruta = sNombreFicheroImportacion(productores ? 1 : 2);
    if (ruta.isEmpty()) return;
    // The parcels name their producers by CIF/NIF among the producers in memory.
    const bool importado =
        productores
            ? bImportarProductores(d.datos, ruta,
                                   vista_.progreso(QStringLiteral("bProgresoProductor")))
            : bImportarParcelas(d.datos, ruta, estado_.datos(RejillaProductores).datos,
                                vista_.progreso(QStringLiteral("bProgresoParcela")));
    // A failed import leaves grid, flags and rows as they were.
    if (!importado) return;
    d.bCambio = true;
    // The grid takes the data's row count and is rebound up to index lNumFilas - 1; with 12 rows
    // imported, PseudoRebind(r, 11), then row 1 is made current.
    r.ponNumFilas(d.datos.lNumFilas);
    PseudoRebind(r, d.datos.lNumFilas - 1);
    if (r.numFilas() > 0) r.ponFilaActual(1);
    d.bAlta = true;
    // Both flags true: the request is marked changed and the section is forced into editing.
    ReflejarCambioDetalle(numero, true, true);
    aviso(QStringLiteral("La importación de los datos se ha realizado correctamente."));
    // Told now, not first when the request is exported.
    if (const auto deMas = avisoFilasDeMas(
            productores ? QStringLiteral("SOL_PRODUCTORES_API") : QStringLiteral("SOL_PARCELAS_API"),
            d.datos.lNumFilas))
        aviso(*deMas);
}

void SeccionesApi::BorrarTodo(int numero) {
    Seccion& s = seccion(numero);
    // Refused while unsaved changes exist, since the delete works on stored rows and the reload
    // below would drop unsaved ones.
    if (estado_.bCambioSolicitud()) {
        aviso(kMensajeGuardarAntes);
        return;
    }
    // An empty grid returns without asking.
    if (s.jgr->numFilas() < 1) return;
    const bool productores = numero == RejillaProductores;
    const QString pregunta =
        productores ? QStringLiteral("¿Desea eliminar todos los productores?\r\nNota: Solo se "
                                     "eliminaran aquellos que no estén asociados a parcelas")
                    : QStringLiteral("¿Desea eliminar todas las parcelas");
    if (sMostrarMensaje(pregunta, QStringLiteral("P")) != QLatin1String("S")) return;
    // The request code is bound once for each placeholder in the producers' statement, twice in
    // all.
    const qint64 codigo = codigoMostrado(vista_);
    // NOT EXISTS: a parcel without producer must not keep every producer.
    if (productores)
        gAccesoDatos->Ejecutar(
            QStringLiteral("DELETE FROM SOL_PRODUCTORES_API WHERE CI_SOLICITUD = ? AND NOT EXISTS "
                           "(SELECT 1 FROM SOL_PARCELAS_API P WHERE P.CI_SOLICITUD = ? AND "
                           "P.CI_PRODUCTOR = SOL_PRODUCTORES_API.CI_PRODUCTOR)"),
            false, {codigo, codigo});
    else
        gAccesoDatos->Ejecutar(QStringLiteral("DELETE FROM SOL_PARCELAS_API WHERE CI_SOLICITUD = ?"),
                               false, {codigo});
    // Reloaded from storage, so the grid shows what survived, including producers still used by a
    // parcel.
    CargajgrRejilla(estado_, vista_, *s.jgr, s.estado->datos, s.estado->bCambio);
}

void SeccionesApi::Plantilla(int numero) {
    // Any number other than producers gets the parcels' template; Herramienta only calls this for
    // those two sections.
    if (numero == RejillaProductores)
        MostrarResultadoDescarga(
            lDescargarPlantilla(QStringLiteral("PRODUCTORES")),
            QStringLiteral("La plantilla de Productores se ha descargado correctamente"));
    else
        MostrarResultadoDescarga(
            lDescargarPlantilla(QStringLiteral("PARCELAS")),
            QStringLiteral("La plantilla de Parcelas se ha descargado correctamente"));
}

// The download writes the stored rows, never the grid's unsaved ones: hence the refusal.
void SeccionesApi::Descargar(int numero) {
    const bool productores = numero == RejillaProductores;
    if (estado_.bCambioSolicitud()) {
        aviso(kMensajeGuardarAntes);
        return;
    }
    if (seccion(numero).jgr->numFilas() < 1) {
        aviso(productores ? QStringLiteral("No existen Productores dados de alta.")
                          : QStringLiteral("No existen Parcelas dadas de alta."));
        return;
    }
    QString carpeta;
    // Filtered by the shown CIF/NIF and request code, the four other filters empty; carpeta is
    // passed for the call to fill.
    const long resultado = lDescargarDatos(
        productores ? QStringLiteral("PRODUCTORES") : QStringLiteral("PARCELAS"),
        vista_.texto(QStringLiteral("fpCifNif")), QString(), QString(), QString(), QString(),
        carpeta, false, codigoMostrado(vista_));
    MostrarResultadoDescarga(
        resultado, productores
                       ? QStringLiteral("Los datos de Productores se han descargado correctamente")
                       : QStringLiteral("Los datos de Parcelas se han descargado correctamente"));
}

}  // namespace pi
