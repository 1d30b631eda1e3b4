/*
 * Turns the request editor's toolbar keys into actions on the shared EstadoSolicitudes state and
 * the VistaSolicitudes window. The actions reach the database through CargaDatos, NuevaSolicitud,
 * CargarSeccion and BorrarSolicitud. Around those calls the commands set and clear the state's two
 * flags, bCambioSolicitud (unsaved changes) and bAltaSolicitud (a new, unstored request). Moves,
 * undo and refresh ask through bDescartarCambios or a "P" question before they drop unsaved
 * changes. Navigation and deletion hold a whole-request CargaSolicitud guard while they reload.
 */
#include "api/BarraSolicitudes.h"

#include "api/CargaSolicitudes.h"
#include "api/EstadoSolicitudes.h"
#include "api/TablaSolicitudes.h"
#include "api/VistaSolicitudes.h"
#include "app/BaseDatos.h"
#include "app/BorrarSolicitud.h"
#include "app/Errores.h"
#include "app/Mensajes.h"
#include "app/Puntero.h"
#include "app/Shell.h"
#include "common/DigitoControl.h"
#include "operator/BarraPrincipal.h"
#include "platform/core/ProcedimientoEnCurso.h"

#include <algorithm>

namespace pi {

using namespace numero_rejilla;

namespace {

// Exact, case-sensitive comparison of the key against a Latin-1 literal.
bool es(const QString& clave, const char* k) {
    return clave == QString::fromLatin1(k);
}

// Message type "M" is used for plain notices across this file.
void mensaje(const QString& texto) {
    sMostrarMensaje(texto, QStringLiteral("M"));
}

}  // namespace

ComandosSolicitudes::ComandosSolicitudes(EstadoSolicitudes& estado, VistaSolicitudes& vista)
    : estado_(estado), vista_(vista) {}

void ComandosSolicitudes::tlbSolicitantes_ToolClick(const QString& clave) {
    // The EnProcedimiento object records this procedure for the whole dispatch, including a
    // failing action.
    const EnProcedimiento enCurso(kFormularioSolicitudes,
                                  QStringLiteral("tlbSolicitantes_ToolClick"));
    try {
        // A key matching none of the branches falls through and does nothing but reset the
        // pointer.
        if (es(clave, "ID_Insertarnuevo"))
            Insertarnuevo();
        else if (es(clave, "ID_Guardar"))
            vista_.GuardarTodo(QStringLiteral("NOTIF"));
        else if (es(clave, "ID_Deshacer"))
            Deshacer(RejillaSolicitud);
        else if (es(clave, "ID_Primerregistro") || es(clave, "ID_Fila_Anterior") ||
                 es(clave, "ID_Fila_Siguiente") || es(clave, "ID_Ultimo"))
            Navegar(clave);
        else if (es(clave, "ID_Borrar"))
            Borrar();
        else if (es(clave, "ID_Actualizar"))
            Actualizar();
        else if (es(clave, "ID_Exportardatos"))
            vista_.ComprobarSolicitud(true);
        else if (es(clave, "ID_Imprimir"))
            vista_.ComprobarSolicitud(false);
        else if (es(clave, "ID_CompactarlaBasedeDatos"))
            CompactarBaseDatos(false);
        else if (es(clave, "ID_Contenido"))
            AbrirAyuda(0);
        else if (es(clave, "ID_Acercade"))
            vista_.Acercade();
        else if (es(clave, "ID_Salir"))
            vista_.Salir();
        else if (es(clave, "ID_INFORMEPXP"))
            Informe();
        else if (es(clave, "ID_version"))
            AbrirPaginaPortal();
    } catch (const std::exception& e) {
        // Only std::exception is caught here; the pointer is reset after the action or after its
        // reported failure.
        MostrarError(e, kFormularioSolicitudes, QStringLiteral("tlbSolicitantes_ToolClick"));
    }
    PunteroNormal();
}

void ComandosSolicitudes::Insertarnuevo() {
    // The new request is built first, then the first tab is shown, so the tab shows the cleared
    // form.
    NuevaSolicitud(estado_, vista_);
    vista_.MostrarPrimeraPestana();
    // A new request is being edited from the start.
    vista_.optPerJuridica_Click();
}

void ComandosSolicitudes::PersonaJuridicaSinCambio() {
    // The flag is forced to true only while the click runs and is then set back. A request
    // unchanged before the call (false) therefore reads false after it, whatever the click wrote.
    bool& cambio = estado_.bCambioSolicitud();
    const bool antes = cambio;
    cambio = true;
    vista_.optPerJuridica_Click();
    cambio = antes;
}

void ComandosSolicitudes::Navegar(const QString& clave) {
    // When the user kept their changes nothing moved, so neither the person type nor the silent
    // save runs.
    if (!NavegarSolicitudes(clave)) return;
    PersonaJuridicaSinCambio();
    vista_.GuardarTodo(QStringLiteral("SILEN"));
}

bool ComandosSolicitudes::NavegarSolicitudes(const QString& clave) {
    // Wraps each step so that its exception is swallowed and the next step still runs.
    const auto paso = [](auto&& accion) {
        try {
            accion();
        } catch (...) {
            // Each step goes on after a failed one, so the form is always reloaded.
        }
    };
    // Changes are discarded only after the user agrees; refusing returns false before any row
    // moves.
    if (estado_.bCambioSolicitud()) {
        if (!bDescartarCambios(kFormularioSolicitudes, false)) return false;
        paso([&] {
            estado_.PonerEstadoRejilla(BarraNavegacion, RejillaSolicitud);
            estado_.bCambioSolicitud() = false;
        });
    }
    // The guard is held until the function returns, across the row move and the reload.
    CargaSolicitud carga(estado_, CargaSolicitud::Alcance::Entera);
    Seccion* lista = estado_.seccion(RejillaSolicitud);
    // With no list grid, or an empty one, no row is chosen and only the reload runs.
    if (lista->jgr && lista->jgr->numFilas() > 0) {
        paso([&] {
            Rejilla& r = *lista->jgr;
            const int n = r.numFilas();
            const int actual = r.filaActual();
            int fila = actual;
            // With 5 rows and row 5 current, "next" stays on 5; "previous" from row 1 stays on 1.
            // While a new request is shown, "previous" lands on row n, the last stored request.
            // Any other key keeps the current row.
            if (es(clave, "ID_Fila_Siguiente") || es(clave, "ID_Siguiente"))
                fila = std::min(n, actual + 1);
            else if (es(clave, "ID_Fila_Anterior") || es(clave, "ID_Anterior"))
                fila = estado_.bAltaSolicitud() ? n : std::max(1, actual - 1);
            else if (es(clave, "ID_Primerregistro"))
                fila = 1;
            else if (es(clave, "ID_Ultimo"))
                fila = n;
            r.ponFilaActual(fila);
        });
        paso([&] {
            // Once moved, the shown request is a stored one, so the new flag is dropped and the
            // toolbar is set to refresh.
            estado_.bAltaSolicitud() = false;
            estado_.PonerEstadoRejilla(BarraRefrescar, RejillaSolicitud);
        });
    }
    // The reload runs even when no row was moved.
    paso([&] { CargaDatos(estado_, vista_); });
    PunteroNormal();
    return true;
}

void ComandosSolicitudes::Deshacer(int numero) {
    try {
        Seccion* s = estado_.seccion(numero);
        if (!s) return;
        DatosSeccion& d = *s->estado;
        // A section is only asked about when it has changes; refusing leaves the section
        // untouched.
        if (d.bCambio && !bDescartarCambios(kFormularioSolicitudes, false)) return;
        if (numero != RejillaSolicitud) {
            if (s->jgr) {
                Rejilla& r = *s->jgr;
                // The row being added is deleted. Deletion is allowed just for this call, adding
                // is turned off, and no row is left current.
                if (r.filaActual() == kLineaNueva) {
                    r.ponPermitirBorrar(true);
                    r.borrarFilaActual();
                    r.ponPermitirBorrar(false);
                    r.ponPermitirAnadir(false);
                    r.ponEstadoEdicion(0);
                    r.ponFilaActual(0);
                    // Once no row is current, undo is disabled, and delete is disabled too except
                    // in the documents section.
                    if (r.filaActual() <= 0 && s->tlb) {
                        s->tlb->habilitarHerramienta(QStringLiteral("ID_Deshacer"), false);
                        if (numero != RejillaDocumentos)
                            s->tlb->habilitarHerramienta(QStringLiteral("ID_Borrar"), false);
                    }
                }
                r.ponPermitirAnadir(false);
            }
            CargarSeccion(estado_, vista_, numero);
            // The load clears bCambio only when it succeeds, so after a failed reload the section
            // keeps its new-row flag.
            if (!d.bCambio) {
                d.bAlta = false;
                estado_.PonerEstadoRejilla(BarraNavegacion, numero);
            }
        } else {
            // Section 0 means the whole request: a new one is cleared again in place, and a stored
            // one is reread from the database.
            if (estado_.bAltaSolicitud()) {
                NuevaSolicitud(estado_, vista_, true);
            } else {
                CargaDatos(estado_, vista_);
                estado_.PonerEstadoRejilla(BarraNavegacion, RejillaSolicitud);
            }
            estado_.bCambioSolicitud() = false;
        }
    } catch (const std::exception& e) {
        MostrarError(e, kFormularioSolicitudes, QStringLiteral("Deshacer"));
    }
    PunteroNormal();
}

// A refresh ends browsing the request as it is stored, as undo does; a new request is cleared
// again (there is nothing stored to reread).
void ComandosSolicitudes::Actualizar() {
    // A request not read whole is read again also without changes: it is the way back.
    if (!estado_.bCambioSolicitud() && estado_.solicitudCargada()) return;
    // Only the answer "S" goes on; any other answer leaves the form as it is.
    const bool si = sMostrarMensaje(QStringLiteral("Si actualiza la información, los datos no "
                                                   "guardados se perderán. ¿Desea actualizar?."),
                                    QStringLiteral("P")) == QLatin1String("S");
    if (!si) return;
    if (estado_.bAltaSolicitud())
        NuevaSolicitud(estado_, vista_, true);
    else
        CargaDatos(estado_, vista_);
    PunteroNormal();
    // Success is reported only when the reload left the request counted as loaded.
    if (estado_.solicitudCargada()) mensaje(QStringLiteral("Los datos han sido actualizados."));
    estado_.PonerEstadoRejilla(BarraNavegacion, RejillaSolicitud);
    estado_.bCambioSolicitud() = false;
}

void ComandosSolicitudes::Borrar() {
    const bool si = sMostrarMensaje(QStringLiteral("¿Desea eliminar definitivamente la solicitud "
                                                   "seleccionada y todos los datos asociados a la "
                                                   "misma?"),
                                    QStringLiteral("P")) == QLatin1String("S");
    // Nothing is deleted unless the user answers "S".
    if (!si) return;
    // A request that could not be deleted stays shown as it was.
    const QString codigo = vista_.texto(QStringLiteral("fpCodigo"));
    // A failed deletion returns before any reload, leaving the form and its flags as they were.
    if (!BorrarSolicitud(estado_.tipoSolicitud(), codigo, kFormularioSolicitudes)) return;
    // The code's control digit is forgotten only once the request has been deleted.
    olvidarDigitoControl(codigo);
    CargaSolicitud carga(estado_, CargaSolicitud::Alcance::Entera);
    Seccion* lista = estado_.seccion(RejillaSolicitud);
    if (lista->jgr) CargarSeccion(estado_, vista_, RejillaSolicitud);
    // With no list grid, or no stored request left, the form becomes a new request; otherwise the
    // list's current row is loaded.
    if (!lista->jgr || lista->jgr->numFilas() == 0) {
        NuevaSolicitud(estado_, vista_);
    } else {
        estado_.bAltaSolicitud() = false;
        CargaDatos(estado_, vista_);
    }
    estado_.bCambioSolicitud() = false;
    estado_.PonerEstadoRejilla(BarraRefrescar, RejillaSolicitud);
}

void ComandosSolicitudes::Informe() {
    // The report opens only when both the "par" and the "pro" data exist.
    if (vista_.bExistenDatosInforme(QStringLiteral("par")) &&
        vista_.bExistenDatosInforme(QStringLiteral("pro")))
        vista_.MostrarInformeParcelasProductor();
    else
        mensaje(QStringLiteral("No existen datos que mostrar en el informe"));
}

}  // namespace pi
