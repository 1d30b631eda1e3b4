// The agricultural-parcels section: its toolbar (single parcels, the import that stores what
// it read, deleting all the activity's parcels, the template and the download) and the list
// of all the request's parcels.
#include "operator/SeccionesEditor.h"

#include "app/Errores.h"
#include "app/Globales.h"
#include "app/Mensajes.h"
#include "app/cClaseDatosDAO.h"
#include "common/DatosRejilla.h"
#include "operator/CargaSecciones.h"
#include "operator/EstadoEditor.h"
#include "operator/GuardadoEditor.h"
#include "operator/PlantillasEditor.h"
#include "operator/ReglasSecciones.h"
#include "operator/VistaEditor.h"
#include "platform/rejilla/Rejilla.h"
#include "templates/ResultadoDescarga.h"

namespace pi {

using namespace numero_rejilla;

namespace {

// Shows the text as a message of kind "M".
void aviso(const QString& texto) {
    sMostrarMensaje(texto, QStringLiteral("M"));
}

bool es(const QString& clave, const char* texto) {
    return clave == QLatin1String(texto);
}

// The whole editor is off while an import runs, and on again however it ends.
class EditorDeshabilitado {
  public:
    // The constructor disables and the destructor enables, so the editor comes back on at every
    // exit from the import, a false return or an exception included.
    explicit EditorDeshabilitado(VistaEditor& vista) : vista_(vista) {
        vista_.ponEditorHabilitado(false);
    }
    ~EditorDeshabilitado() { vista_.ponEditorHabilitado(true); }
    // Copying is deleted so that only one object turns the editor back on.
    EditorDeshabilitado(const EditorDeshabilitado&) = delete;
    EditorDeshabilitado& operator=(const EditorDeshabilitado&) = delete;

  private:
    VistaEditor& vista_;
};

// Whether the request has some stored row in that table.
bool hayFilaGuardada(const char* tabla, qint64 codigoSolicitud) {
    // Looks at stored rows only: rows in the grid that are not yet saved do not count.
    return gAccesoDatos->LeerFila(QString::fromLatin1(tabla), QStringLiteral("CI_SOLICITUD = ?"),
                                  {codigoSolicitud});
}

}  // namespace

// With 12 rows this gives "Nº de Recintos: 12".
QString textoTotalRecintos(int filas) {
    return QStringLiteral("Nº de Recintos: ") + QString::number(filas);
}

// Reads the main toolbar's Guardar tool when the request section and its toolbar exist. Otherwise
// it falls back to the request's change flag.
bool SeccionesEditor::guardarHabilitado() {
    const Seccion* s = estado_.seccion(RejillaSolicitud);
    return s && s->tlb ? s->tlb->herramientaHabilitada(QStringLiteral("ID_Guardar"))
                       : estado_.bCambioSolicitud();
}

// Every tool that runs to its end, whatever its key, reloads the technical services.
void SeccionesEditor::HerramientaExplotaciones(const QString& clave) {
    // The reload also runs after tools that ended without acting, such as an empty grid, a
    // declined confirmation or a key with no action, because those return true.
    if (!HerramientaParcelas(clave)) return;
    Seccion* t = estado_.seccion(RejillaServTecnicos);
    if (t && t->jgr)
        CargajgrRejilla(estado_, vista_, *t->jgr, t->estado->datos, RejillaServTecnicos,
                        t->estado->bCambio);
}

// False when the tool ended early: a refusal, or the import's failed store.
bool SeccionesEditor::HerramientaParcelas(const QString& clave) {
    Seccion* s = estado_.seccion(RejillaExplotaciones);
    // A missing section or grid returns false, so the technical services are not reloaded.
    if (!s || !s->jgr) return false;
    DatosSeccion& d = *s->estado;
    const qint64 codigo = codigoSolicitud(vista_);
    const bool api = estado_.apiMarcada && estado_.apiMarcada();
    if (es(clave, "ID_Insertarnuevo")) {
        // Producers are checked only with the API mark; technical services are always checked.
        // Both checks look at stored rows.
        if (api && !hayFilaGuardada("SOL_PRODUCTORES_API", codigo)) {
            aviso(QStringLiteral("Debe tener algún productor dado de alta."));
            return false;
        }
        if (!hayFilaGuardada("SOL_SERVICIOS_TECNICOS", codigo)) {
            aviso(QStringLiteral("Debe tener algún servicio técnico dado de alta."));
            return false;
        }
        // The section is flagged as adding before the detail opens. Afterwards the toolbar follows
        // the section's own change flag, without forcing.
        d.bAlta = true;
        VerDetalleSeccion(RejillaExplotaciones, ModoDetalle::Nuevo);
        estado_.ReflejarCambioDetalle(RejillaExplotaciones, d.bCambio, false);
    } else if (es(clave, "ID_Importar")) {
        return ImportarExplotaciones();
    } else if (es(clave, "ID_BORRARTODO")) {
        // The delete works directly on stored rows and then reloads the grid, so unsaved request
        // changes refuse it.
        if (estado_.bCambioSolicitud()) {
            aviso(kMensajeGuardarAntes);
            return false;
        }
        // An empty grid or any answer other than "S" deletes nothing but still returns true.
        if (s->jgr->numFilas() < 1) return true;
        if (sMostrarMensaje(QStringLiteral("¿Desea eliminar todas las Parcelas Agrícolas de la "
                                           "actividad seleccionada?"),
                            QStringLiteral("P")) != QLatin1String("S"))
            return true;
        // The delete is limited to the selected activity's product and regulation. A regulation
        // label that does not read as an integer deletes under regulation 0.
        gAccesoDatos->Ejecutar(
            QStringLiteral("DELETE FROM SOL_EXPLOTACIONES_AGRARIAS WHERE CI_SOLICITUD = ? AND "
                           "C_PRODUCTO = ? AND C_REGLAMENTO = ?"),
            false, {codigo, estado_.lblCodProd, entero(estado_.lblCodReg).value_or(0)});
        CargajgrRejilla(estado_, vista_, *s->jgr, d.datos, RejillaExplotaciones, d.bCambio);
        estado_.PonerEstadoRejilla(BarraNavegacion, RejillaExplotaciones);
    } else if (es(clave, "ID_CREARPLANTILLA")) {
        // Without a template object the tool does nothing and still returns true.
        if (plantillas_)
            MostrarResultadoDescarga(
                plantillas_->lDescargarPlantilla(QStringLiteral("EXPLOTACIONES")),
                QStringLiteral("La plantilla de Parcelas Agrícolas se ha descargado "
                               "correctamente"));
    } else if (es(clave, "ID_DescargarDatosExp")) {
        if (estado_.bCambioSolicitud()) {
            aviso(kMensajeGuardarAntes);
            return false;
        }
        if (s->jgr->numFilas() < 1) {
            aviso(QStringLiteral("No existen Parcelas Agrícolas dadas de alta."));
            return false;
        }
        aviso(QStringLiteral(
            "Recuerde que una vez descargados los datos al fichero Excel, debe definir la columna "
            "'Superficie P.I.' como numérica con 6 decimales. Para más información acuda al punto "
            "'Utilidades -> Exportar Datos a fichero Excel' de la Ayuda."));
        if (plantillas_) {
            QString carpeta;
            MostrarResultadoDescarga(
                plantillas_->lDescargarDatos(
                    QStringLiteral("EXPLOTACIONES"), vista_.texto(QStringLiteral("fpCifNif")),
                    estado_.lblCodProd, estado_.lblCodReg, QString(), QString(), carpeta, api),
                QStringLiteral("Los datos de Explotaciones Agrarias se han descargado "
                               "correctamente"));
        }
    } else {
        // The single-parcel tools the other sections share; a key without an action does
        // nothing.
        HerramientaComun(RejillaExplotaciones, clave);
    }
    return true;
}

// Checks run in order, and the first that fails refuses with false. They are: an activity in the
// activities grid, a stored producer (API only), a stored technical service, and a request with
// nothing to save.
bool SeccionesEditor::ImportarExplotaciones() {
    Seccion* s = estado_.seccion(RejillaExplotaciones);
    DatosSeccion& d = *s->estado;
    const qint64 codigo = codigoSolicitud(vista_);
    const QString inicio =
        QStringLiteral("Para importar los datos de Parcelas Agrícolas, debe tener ");
    const Seccion* act = estado_.seccion(RejillaActividades);
    if (!act || !act->jgr || act->jgr->numFilas() < 1) {
        aviso(inicio + QStringLiteral("dada de alta alguna actividad."));
        return false;
    }
    if (estado_.apiMarcada && estado_.apiMarcada() &&
        !hayFilaGuardada("SOL_PRODUCTORES_API", codigo)) {
        aviso(inicio + QStringLiteral("algún productor dado de alta."));
        return false;
    }
    if (!hayFilaGuardada("SOL_SERVICIOS_TECNICOS", codigo)) {
        aviso(inicio + QStringLiteral("algún servicio técnico dado de alta."));
        return false;
    }
    if (guardarHabilitado()) {
        aviso(
            QStringLiteral("Para importar los datos de parcelas, debe guardar antes los datos "
                           "de la solicitud."));
        return false;
    }
    // With no template object, or an empty file name, nothing is imported and true is returned.
    if (!plantillas_) return true;
    const QString ruta = plantillas_->sNombreFicheroImportacion(PlantillasEditor::kExplotaciones);
    if (ruta.isEmpty()) return true;

    // The guard lasts until the method returns, so the editor stays off during both the read and
    // the save.
    EditorDeshabilitado deshabilitado(vista_);
    // Reset before the read, which fills in the count shown in the final message.
    lParcelasImportadas = 0;
    Rejilla& rejilla = *s->jgr;
    const bool leidas = plantillas_->bImportarExplotacionesAgrarias(
        d.datos, ruta, estado_.datos(RejillaProductores).datos, estado_.lblCodProd,
        estado_.datos(RejillaServTecnicos).datos, estado_.lblCodReg, codigo, lParcelasImportadas);
    // After a good read the grid takes the data's row count and moves to the last index: 40 rows
    // place it on row 39. The forced reflect then leaves the section in editing.
    if (leidas) {
        d.bCambio = true;
        rejilla.ponNumFilas(d.datos.lNumFilas);
        PseudoRebind(rejilla, d.datos.lNumFilas - 1);
        d.bAlta = true;
        estado_.ReflejarCambioDetalle(RejillaExplotaciones, d.bCambio, true);
    }
    // The save runs whenever the grid has rows and the section is flagged changed, not only after
    // a successful read.
    if (rejilla.numFilas() > 0 && d.bCambio) {
        // Stored at once, all or nothing: on failure the rows stay in the grid unsaved.
        if (!guardado_.bGuardar(RejillaExplotaciones)) {
            aviso(
                QStringLiteral("Ha ocurrido un error y no es posible importar el fichero de "
                               "Parcelas Agrícolas"));
            return false;
        }
        // Navigation clears the request's change flag and its Deshacer and Guardar. The refresh
        // that follows sets the other tools from the grid's rows before the activity is selected
        // again.
        estado_.PonerEstadoRejilla(BarraNavegacion, RejillaSolicitud);
        estado_.PonerEstadoRejilla(BarraRefrescar, RejillaSolicitud);
        SeleccionarActividad();
        aviso(QStringLiteral("La importación de los datos se ha realizado correctamente. Se ha "
                             "importado un total de ") +
              QString::number(lParcelasImportadas) + QStringLiteral(" Parcelas Agrícolas."));
    }
    return true;
}

// Any standard exception from opening the list is shown under the editor's form name and this
// method's name, and is not raised again.
void SeccionesEditor::TodasExplotaciones() {
    try {
        abridor_.ListaExplotaciones(codigoSolicitud(vista_),
                                    estado_.apiMarcada && estado_.apiMarcada());
    } catch (const std::exception& e) {
        MostrarError(e, kFormularioOperador, QStringLiteral("TodasExplotaciones"));
    }
}

}  // namespace pi
