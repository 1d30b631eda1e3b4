// The technical-services section: its toolbar, its double click and its editor with the
// service's courses.
#include "operator/SeccionesEditor.h"

#include "app/Globales.h"
#include "app/Mensajes.h"
#include "common/DatosRejilla.h"
#include "common/Detalle.h"
#include "operator/CargaSecciones.h"
#include "operator/EstadoEditor.h"
#include "operator/GuardadoEditor.h"
#include "operator/VistaEditor.h"
#include "platform/db/Database.h"
#include "platform/rejilla/Rejilla.h"

namespace pi {

using namespace numero_rejilla;

qint64 SeccionesEditor::claveServicio() {
    Seccion* s = estado_.seccion(RejillaServTecnicos);
    // toLongLong is called without a success flag, so a missing or unreadable CI_SERTEC gives 0.
    return vDameValorR(*s->jgr, QStringLiteral("CI_SERTEC")).toString().trimmed().toLongLong();
}

bool SeccionesEditor::VerDetalleServT(int modo) {
    Seccion* s = estado_.seccion(RejillaServTecnicos);
    // Returns false when there is no grid, or when the editor that is created is not an
    // EditorServiciosTecnicos. Once the editor has run it returns true, whatever the user did in
    // it.
    if (!s || !s->jgr) return false;
    std::unique_ptr<EditorDetalle> editor = abridor_.crear(QStringLiteral("frmMostrarServiciosT"));
    auto* servicios = dynamic_cast<EditorServiciosTecnicos*>(editor.get());
    if (!servicios) return false;
    const TitularSolicitud titular{
        vista_.texto(QStringLiteral("fpCifNif")), vista_.texto(QStringLiteral("fpNombre")),
        vista_.texto(QStringLiteral("fpApell1")), vista_.texto(QStringLiteral("fpApell2"))};
    CursosServicios& c = estado_.cursos;
    // Passes the holder's identity taken from the form, "S" or "N" for the API flag, and a
    // callback that saves the services partially through guardado_.
    pi::VerDetalleServT(
        *s->jgr, *servicios, s->estado->bCambio, modo, vista_.texto(QStringLiteral("fpCodigo")),
        c.matrizCursosServicio, estado_.iProvisional, c.lFilasCursosServicio,
        estado_.sTipoActividad, titular,
        estado_.apiMarcada && estado_.apiMarcada() ? QStringLiteral("S") : QStringLiteral("N"),
        [this](qint64 clave, const std::function<void(qint64)>& paso) {
            return guardado_.guardarServTEC_parcial(clave, paso);
        });
    return true;
}

void SeccionesEditor::ReglaDocumentoServicios() {
    // Only parcel requests (kind "O") mark the document for an external service.
    if (estado_.sTipoActividad == QLatin1String("O")) vista_.MarcarDocumentoServicioExterno();
}

// Whether the request's parcels (kind "O") or handling activities (kind "M") refuse the
// deletion; with a service key, only those that name it.
bool SeccionesEditor::ServiciosAsignados(std::optional<qint64> servicio) {
    const bool o = estado_.sTipoActividad == QLatin1String("O");
    QString sql =
        o ? QStringLiteral("SELECT 1 FROM SOL_EXPLOTACIONES_AGRARIAS WHERE CI_SOLICITUD = ?")
          : QStringLiteral("SELECT 1 FROM SOL_ACTIVIDADES_M WHERE CI_SOLICITUD = ?");
    // With service 7 the query gets " AND CI_SERTEC = ?" and the values become the request code
    // and 7. LIMIT 1 stops at the first row that is found.
    QVariantList valores{codigoSolicitud(vista_)};
    if (servicio) {
        sql += QStringLiteral(" AND CI_SERTEC = ?");
        valores << *servicio;
    }
    // An invalid scalar means no row was found, so nothing refuses the deletion and no message is
    // shown.
    if (!baseDatosAbierta().scalar(sql + QStringLiteral(" LIMIT 1"), valores).isValid())
        return false;
    const QString donde = o ? QStringLiteral("Parcelas Agrícolas") : QStringLiteral("Actividades");
    sMostrarMensaje(servicio ? QStringLiteral("El servicio técnico está asignado a %1 y no se "
                                              "puede eliminar. Desasocie al servicio técnico y "
                                              "vuelva a intentarlo.")
                                   .arg(donde)
                             : QStringLiteral("Los servicios técnicos están asignados a %1 y no "
                                              "se pueden eliminar. Desasocie al servicio técnico "
                                              "y vuelva a intentarlo.")
                                   .arg(donde),
                    QStringLiteral("M"));
    return true;
}

// The request's services that no parcel names, and the courses left without their service,
// in one transaction.
void SeccionesEditor::BorrarTodosServicios() {
    db::Connection& bd = baseDatosAbierta();
    const qint64 codigo = codigoSolicitud(vista_);
    // The services are deleted first, so the second statement sees which services remain and
    // removes the courses of those just deleted. Each statement binds the request code once and
    // reuses it through ?1.
    db::Transaction t(bd);
    bd.execute(
        QStringLiteral("DELETE FROM SOL_SERVICIOS_TECNICOS WHERE CI_SOLICITUD = ?1 AND NOT EXISTS "
                       "(SELECT 1 FROM SOL_EXPLOTACIONES_AGRARIAS E WHERE E.CI_SOLICITUD = ?1 AND "
                       "E.CI_SERTEC = SOL_SERVICIOS_TECNICOS.CI_SERTEC)"),
        {codigo});
    bd.execute(
        QStringLiteral("DELETE FROM SOL_TITULOS_SSTT WHERE CI_SOLICITUD = ?1 AND NOT EXISTS "
                       "(SELECT 1 FROM SOL_SERVICIOS_TECNICOS S WHERE S.CI_SOLICITUD = ?1 AND "
                       "S.CI_SERTEC = SOL_TITULOS_SSTT.CI_SERTEC)"),
        {codigo});
    t.commit();
}

void SeccionesEditor::RecargarServicios() {
    Seccion* s = estado_.seccion(RejillaServTecnicos);
    // The grid is reloaded from the store before the courses and the toolbar state, which both
    // depend on its rows.
    CargajgrRejilla(estado_, vista_, *s->jgr, s->estado->datos, RejillaServTecnicos,
                    s->estado->bCambio);
    vista_.CargarCursos();
    estado_.PonerEstadoRejilla(BarraNavegacion, RejillaServTecnicos);
}

void SeccionesEditor::HerramientaServicios(const QString& clave) {
    Seccion* s = estado_.seccion(RejillaServTecnicos);
    if (!s || !s->jgr) return;
    DatosSeccion& d = *s->estado;
    CursosServicios& c = estado_.cursos;
    if (clave == QLatin1String("ID_Insertarnuevo")) {
        d.bAlta = true;
        // The row count before the editor runs is kept, so a new row can be told apart from a
        // cancelled editor.
        const int antes = s->jgr->numFilas();
        VerDetalleServT(ModoDetalle::Nuevo);
        // Only a row the editor added (now the current one) has courses to merge; a cancelled
        // editor leaves no new row, and the current row, if any, is another service. Nor does
        // it change the section's tools: only what was changed before can be undone.
        const bool anadida = s->jgr->numFilas() > antes;
        if (anadida) c.IncorporarCursosServicio(claveServicio());
        estado_.ReflejarCambioDetalle(RejillaServTecnicos, d.bCambio, anadida);
    } else if (clave == QLatin1String("ID_Modificar")) {
        // A single row is made current so that claveServicio reads that service's key.
        if (s->jgr->numFilas() == 1) s->jgr->ponFilaActual(1);
        // The service's courses are taken out before the editor runs and put back afterwards under
        // its key, which may have been changed by the edit.
        c.ExtraerCursosServicio(claveServicio());
        VerDetalleServT(ModoDetalle::Cambiar);
        c.IncorporarCursosServicio(claveServicio());
        estado_.ReflejarCambioDetalle(RejillaServTecnicos, d.bCambio, false);
        // The current row is saved because reloading the courses and the toolbar state can move
        // it. It is restored only if it is still in range.
        const int fila = s->jgr->filaActual();
        vista_.CargarCursos();
        estado_.PonerEstadoRejilla(BarraNavegacion, RejillaServTecnicos);
        if (fila >= 1 && fila <= s->jgr->numFilas()) s->jgr->ponFilaActual(fila);
    } else if (clave == QLatin1String("ID_Verdetalle")) {
        c.ExtraerCursosServicio(claveServicio());
        VerDetalleServT(ModoDetalle::Ver);
    } else if (clave == QLatin1String("ID_Borrar")) {
        // Deleting is refused while the request has unsaved changes, because each deletion is
        // followed by a partial save.
        if (estado_.bCambioSolicitud()) {
            sMostrarMensaje(kMensajeGuardarAntes, QStringLiteral("M"));
            return;
        }
        if (s->jgr->numFilas() == 1) s->jgr->ponFilaActual(1);
        // A service that a parcel or a handling activity names is not deleted. ServiciosAsignados
        // has already shown why.
        if (ServiciosAsignados(claveServicio())) return;
        Borrar(RejillaServTecnicos, false);
        guardado_.guardarServTEC_parcial();
    } else if (clave == QLatin1String("ID_borrarTodo")) {
        if (estado_.bCambioSolicitud()) {
            sMostrarMensaje(kMensajeGuardarAntes, QStringLiteral("M"));
            return;
        }
        if (ServiciosAsignados(std::nullopt)) return;
        // The question is asked only when the grid has rows, and only the answer "S" goes ahead.
        if (s->jgr->numFilas() > 0 &&
            sMostrarMensaje(QStringLiteral("¿Desea eliminar todos los servicios técnicos?\r\n"
                                           "Nota: Solo se eliminaran aquellos que no estén "
                                           "asociados a Parcelas Agrícolas"),
                            QStringLiteral("P")) == QLatin1String("S")) {
            BorrarTodosServicios();
            guardado_.guardarServTEC_parcial();
            RecargarServicios();
        }
    } else if (clave == QLatin1String("ID_Actualizar")) {
        if (sMostrarMensaje(QStringLiteral("Si actualiza la información, los datos no guardados "
                                           "se perderán. ¿Desea actualizar?."),
                            QStringLiteral("P")) == QLatin1String("S"))
            RecargarServicios();
    } else if (clave == QLatin1String("ID_Deshacer")) {
        Deshacer(RejillaServTecnicos);
    }
    // Runs after every tool except the deletions that stop early, so the external-service document
    // mark follows the section's latest state.
    ReglaDocumentoServicios();
}

}  // namespace pi
