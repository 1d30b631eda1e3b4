/*
 * Carries out the operator editor's main toolbar. tlbSolicitantes_ToolClick maps each tool key to
 * one command, which works on the shared EstadoEditor and VistaEditor and passes saving, checks,
 * sections, reports and window actions to the objects given to the constructor. Commands that
 * leave the shown request refuse while it has unsaved changes. Export and the registration or
 * modification print first check the stored request's row counts through filasDeMas. Printing
 * builds an Impreso from the request's code, type, kind and check digit and hands it to the
 * reports object. The portal address comes from the installation's pi.ini each time it is asked
 * for.
 */
#include "operator/BarraPrincipal.h"

#include "app/BorrarSolicitud.h"
#include "app/Errores.h"
#include "app/Globales.h"
#include "app/Mensajes.h"
#include "app/Puntero.h"
#include "app/Shell.h"
#include "common/DigitoControl.h"
#include "export/Exportacion.h"
#include "operator/CargaSecciones.h"
#include "operator/CierreSolicitud.h"
#include "operator/EstadoEditor.h"
#include "operator/GuardadoEditor.h"
#include "operator/SeccionesEditor.h"
#include "operator/VistaEditor.h"
#include "platform/core/Contexto.h"
#include "platform/rejilla/Rejilla.h"
#include "platform/core/ProcedimientoEnCurso.h"

#include <QSettings>

#include <algorithm>

namespace pi {

using namespace numero_rejilla;

namespace {

const QString kSinDatos = QStringLiteral("No existen datos que mostrar en el informe");

void mensaje(const QString& texto) {
    sMostrarMensaje(texto, QStringLiteral("M"));
}

// An exact, case-sensitive match against the key decoded as UTF-8, which the key with "ó" needs.
bool es(const QString& clave, const char* k) {
    return clave == QString::fromUtf8(k);
}

// A stored request with more rows of a kind than the export file numbers can be neither
// exported nor printed with the file's code: said before anything is asked.
bool filasDeMas(const VistaEditor& vista, bool imprimir) {
    const qint64 codigo = codigoSolicitud(vista);
    const std::optional<QString> aviso =
        imprimir ? filasDeMasParaImprimir(codigo) : filasDeMasParaExportar(codigo);
    if (aviso) mensaje(*aviso);
    return aviso.has_value();
}

}  // namespace

QString direccionPortal() {
    QSettings ini(rutaEnPrograma(QStringLiteral("pi.ini")), QSettings::IniFormat);
    // An absent key gives an empty string, which AbrirPaginaPortal treats as not configured.
    return ini.value(QStringLiteral("Portal/Direccion")).toString().trimmed();
}

// The address is the installation's setting; without one there is nothing to open.
void AbrirPaginaPortal() {
    const QString direccion = direccionPortal();
    if (direccion.isEmpty()) {
        mensaje(
            QStringLiteral("No se ha configurado la dirección de la página de "
                           "actualizaciones (pi.ini, [Portal] Direccion)."));
        return;
    }
    bAbrirConPrograma(direccion);
}

// Keeps references only; every collaborator must outlive the commands.
ComandosPrincipales::ComandosPrincipales(EstadoEditor& estado, VistaEditor& vista,
                                         GuardadoEditor& guardado, SeccionesEditor& secciones,
                                         InformesEditor& informes, VentanaBarraPrincipal& ventana)
    : estado_(estado),
      vista_(vista),
      guardado_(guardado),
      secciones_(secciones),
      informes_(informes),
      ventana_(ventana) {}

// A key matching no command does nothing, and the pointer is set back to normal after every tool,
// failed or not.
void ComandosPrincipales::tlbSolicitantes_ToolClick(const QString& clave) {
    const EnProcedimiento enCurso(kFormularioOperador, QStringLiteral("tlbSolicitantes_ToolClick"));
    try {
        if (es(clave, "ID_Insertarnuevo"))
            Insertarnuevo();
        else if (es(clave, "ID_Primerregistro") || es(clave, "ID_Fila_Anterior") ||
                 es(clave, "ID_Fila_Siguiente") || es(clave, "ID_Ultimo"))
            Navegar(clave);
        else if (es(clave, "ID_Guardar"))
            Guardar();
        else if (es(clave, "ID_Deshacer"))
            Deshacer();
        else if (es(clave, "ID_Actualizar"))
            Actualizar();
        else if (es(clave, "ID_Borrar"))
            Borrar();
        else if (es(clave, "ID_Exportardatos") || es(clave, "ID_ExportardatosPAVEZA"))
            Exportar();
        else if (es(clave, "ID_Anexo"))
            Anexo(false);
        else if (es(clave, "ID_AnexoIX"))
            Anexo(true);
        else if (es(clave, "ID_ID_INFORMEEXP") || es(clave, "ID_ID_INFORMEEXPOLD") ||
                 es(clave, "ID_Informe_recintos"))
            Listado(clave);
        else if (es(clave, "ID_Explotaciones"))
            informes_.TodasExplotaciones();
        else if (es(clave, "ID_Salir"))
            ventana_.Salir();
        else if (es(clave, "ID_CompactarlaBasedeDatos"))
            ventana_.Compactar();
        else if (es(clave, "ID_Contenido"))
            AbrirAyuda(0);
        else if (es(clave, "ID_Tutorial"))
            AbrirDocumentoAplicacion(QString::fromUtf8(kTutorial));
        else if (es(clave, "ID_ProductosyVariedades"))
            AbrirDocumentoAplicacion(QString::fromUtf8(kProductosVariedades));
        else if (es(clave, "ID_MunicipiosCódigosINEyCastastral"))
            AbrirDocumentoAplicacion(QString::fromUtf8(kMunicipios));
        else if (es(clave, "ID_version"))
            Version();
        else if (es(clave, "ID_Acercade"))
            ventana_.Acercade();
    } catch (const std::exception& e) {
        // The guards go back to rest: one left set would silence the API mark's questions or
        // the change handling for the rest of the session.
        estado_.bIgnorarSRAPI = false;
        estado_.bDeshaciendo = false;
        estado_.bActualizando = false;
        MostrarError(e, kFormularioOperador, QStringLiteral("tlbSolicitantes_ToolClick"));
    }
    PunteroNormal();
}

// A1
void ComandosPrincipales::Insertarnuevo() {
    // The current row of the list moves to the last row. First and previous stay usable when there
    // are stored requests, while next and last are disabled because the new request comes after
    // all of them.
    CargaSolicitud carga(estado_, CargaSolicitud::Alcance::Entera);
    // The API mark's questions stay silent while the form is reset, and come back before the
    // start-up questions.
    estado_.bIgnorarSRAPI = true;
    Seccion* lista = estado_.seccion(RejillaSolicitud);
    if (lista->jgr) lista->jgr->ponFilaActual(lista->jgr->numFilas());
    if (lista->tlb) {
        const bool hay = lista->jgr && lista->jgr->numFilas() > 0;
        Barra& b = *lista->tlb;
        b.habilitarHerramienta(QStringLiteral("ID_Primerregistro"), hay);
        b.habilitarHerramienta(QStringLiteral("ID_Fila_Anterior"), hay);
        b.habilitarHerramienta(QStringLiteral("ID_Fila_Siguiente"), false);
        b.habilitarHerramienta(QStringLiteral("ID_Ultimo"), false);
    }
    // Both flags are set before the form is cleared, so every load or check that follows sees a
    // new, changed request.
    estado_.bCambioSolicitud() = true;
    estado_.bAltaSolicitud() = true;
    vista_.ponDocumentosVisibles(false);
    vista_.LimpiaForm(1);
    vista_.ponMarcado(QStringLiteral("optPerFisica"), false);
    vista_.ponMarcado(QStringLiteral("optPerJuridica"), true);
    for (const char* opcion : {"OptUHC", "OptParcela", "OptSuperficie"})
        vista_.ponMarcado(QString::fromLatin1(opcion), false);
    estado_.limpiarActividadSeleccionada();
    estado_.PonerEstadoRejilla(BarraRefrescar, RejillaSolicitud);
    estado_.PonerEstadoRejilla(BarraNavegacion, RejillaSolicitud);
    RecargarSecciones(estado_, vista_);
    vista_.TratarCheck();
    ventana_.MostrarPrimeraPestana();
    estado_.bIgnorarSRAPI = false;
    vista_.ponMarcado(QStringLiteral("Option1"), false);
    vista_.ponMarcado(QStringLiteral("Option2"), false);
    ventana_.PreguntasInicio();
}

// A2
void ComandosPrincipales::Navegar(const QString& clave) {
    // Leaving a request with unsaved changes is refused rather than losing them.
    if (estado_.bCambioSolicitud()) {
        mensaje(kMensajeGuardarAntes);
        return;
    }
    estado_.bIgnorarSRAPI = true;
    NavegarSolicitudes(clave);
    estado_.bIgnorarSRAPI = false;
    vista_.ponBarraHabilitada(RejillaServTecnicos, true);
}

void ComandosPrincipales::NavegarSolicitudes(const QString& clave) {
    CargaSolicitud carga(estado_, CargaSolicitud::Alcance::Entera);
    // Each step goes on after a failure of the one before, so the form is always reloaded.
    const auto paso = [&](const char* nombre, auto&& accion) {
        const EnProcedimiento enCurso(kFormularioOperador, QString::fromLatin1(nombre));
        try {
            accion();
        } catch (const std::exception& e) {
            MostrarError(e, kFormularioOperador, QString::fromLatin1(nombre));
        }
    };
    Seccion* lista = estado_.seccion(RejillaSolicitud);
    if (lista->jgr && lista->jgr->numFilas() > 0) {
        paso("NavegarSolicitudes", [&] {
            Rejilla& r = *lista->jgr;
            const int n = r.numFilas();
            int fila = r.filaActual();
            if (es(clave, "ID_Primerregistro"))
                fila = 1;
            else if (es(clave, "ID_Fila_Anterior"))
                fila = estado_.bAltaSolicitud() ? n : std::max(1, fila - 1);
            else if (es(clave, "ID_Fila_Siguiente"))
                fila = std::min(n, fila + 1);
            else if (es(clave, "ID_Ultimo"))
                fila = n;
            r.ponFilaActual(fila);
            estado_.bAltaSolicitud() = false;
            estado_.PonerEstadoRejilla(BarraRefrescar, RejillaSolicitud);
            HabilitarBotonesNavegacion(estado_);
        });
    }
    paso("NavegarSolicitudes", [&] { vista_.LimpiaForm(1); });
    paso("NavegarSolicitudes", [&] { CargaDatos(estado_, vista_); });
    // Clearing the form marked the request changed and set the tools for editing; the load
    // cleared the flag, and the tools follow it.
    BarraSolicitudCargada(estado_);
    PunteroNormal();
}

// A4
void ComandosPrincipales::Guardar() {
    // A failed save has already reported itself; no success message or tool change follows.
    if (!guardado_.bGuardarTodo()) return;
    mensaje(QStringLiteral("Los datos se han guardado correctamente."));
    estado_.PonerEstadoRejilla(BarraNavegacion, RejillaSolicitud);
    estado_.PonerEstadoRejilla(BarraRefrescar, RejillaSolicitud);
    vista_.ponBarraHabilitada(RejillaServTecnicos, true);
}

// A5
void ComandosPrincipales::Deshacer() {
    // Held while undoing, so the dependent-grid question is not asked. If the undo throws,
    // tlbSolicitantes_ToolClick clears it.
    estado_.bDeshaciendo = true;
    secciones_.Deshacer(RejillaSolicitud);
    PunteroNormal();
    estado_.bDeshaciendo = false;
}

// A6
void ComandosPrincipales::Actualizar() {
    // A request not read whole is read again also without changes: it is the way back.
    if (!estado_.bCambioSolicitud() && estado_.solicitudCargada()) return;
    // Held through the question and the reload so the dependent-grid question is not asked;
    // declining changes nothing.
    estado_.bActualizando = true;
    const bool si = sMostrarMensaje(QStringLiteral("Si actualiza la información, los datos no "
                                                   "guardados se perderán. ¿Desea actualizar?."),
                                    QStringLiteral("P")) == QLatin1String("S");
    if (si) {
        // What a never-saved request stored at once (services, courses) goes, as on undo and
        // on closing: the reload shows a new request under another code.
        if (estado_.bAltaSolicitud()) DescartarSolicitudNoGuardada(codigoSolicitud(vista_));
        CargaDatos(estado_, vista_);
        PunteroNormal();
        if (estado_.solicitudCargada()) mensaje(QStringLiteral("Los datos han sido actualizados."));
        // The tools are those of a request just opened.
        estado_.PonerEstadoRejilla(BarraRefrescar, RejillaSolicitud);
        estado_.PonerEstadoRejilla(BarraNavegacion, RejillaSolicitud);
    }
    estado_.bActualizando = false;
}

// A7
void ComandosPrincipales::Borrar() {
    const bool si = sMostrarMensaje(QStringLiteral("¿Desea eliminar definitivamente la solicitud "
                                                   "seleccionada y todos los datos asociados a la "
                                                   "misma?"),
                                    QStringLiteral("P")) == QLatin1String("S");
    if (!si) return;
    // A request that could not be deleted stays shown as it was.
    const QString codigo = vista_.texto(QStringLiteral("fpCodigo"));
    // A failed delete leaves the list, the form and the check digit as they were.
    if (!BorrarSolicitud(1, codigo, kFormularioOperador)) return;
    // The deleted code's check digit is no longer kept.
    olvidarDigitoControl(codigo);
    CargarListaSolicitudes(estado_, vista_);
    Seccion* lista = estado_.seccion(RejillaSolicitud);
    // With no request left, the start-up questions are asked again, as for a first use.
    if (lista->jgr && lista->jgr->numFilas() == 0) ventana_.PreguntasInicio();
}

// A8
void ComandosPrincipales::Exportar() {
    // The row-count warning comes before validation, and validation before the unsaved-changes
    // refusal. ComprobarSolicitud is then called with true for an export, while Anexo passes false
    // for a print.
    if (filasDeMas(vista_, false)) return;
    if (!guardado_.bValidarDatosSolicitud()) return;
    if (estado_.bCambioSolicitud()) {
        mensaje(kMensajeGuardarAntes);
        return;
    }
    guardado_.ComprobarSolicitud(true);
}

void ComandosPrincipales::Anexo(bool ix) {
    // Shown first, before any check can stop the print.
    mensaje(
        QStringLiteral("IMPORTANTE: Si ha registrado algún cambio es necesario que realice la "
                       "EXPORTACIÓN de datos antes de imprimir la solicitud."));
    // The registration or modification form carries the export's code; the cessation form
    // does not.
    if (!ix && filasDeMas(vista_, true)) return;
    if (!guardado_.bValidarDatosSolicitud()) return;
    if (ix)
        Imprimir_AnexoIX();
    else
        guardado_.ComprobarSolicitud(false);
}

// A9
void ComandosPrincipales::Listado(const QString& clave) {
    // The parcel report needs rows in the parcel grid. The other two reports need data for both
    // "exp" and "pro".
    if (es(clave, "ID_Informe_recintos")) {
        const Seccion* p = estado_.seccion(RejillaExplotaciones);
        if (p && p->jgr && p->jgr->numFilas() > 0)
            informes_.MostrarInformeRecintos();
        else
            mensaje(kSinDatos);
        return;
    }
    if (!informes_.bExistenDatosInforme(QStringLiteral("exp")) ||
        !informes_.bExistenDatosInforme(QStringLiteral("pro"))) {
        mensaje(kSinDatos);
        return;
    }
    if (es(clave, "ID_ID_INFORMEEXP"))
        informes_.MostrarInformeExplotaciones();
    else
        informes_.MostrarInformeExplotacionesOriginal();
}

// A10
void ComandosPrincipales::Version() {
    AbrirPaginaPortal();
}

// P1
void ComandosPrincipales::Imprimir() {
    try {
        // The marked Option1 chooses the registration form; otherwise the modification form
        // prints.
        if (vista_.marcado(QStringLiteral("Option1")))
            Imprimir_AnexoI();
        else
            Imprimir_AnexoVI();
    } catch (const std::exception& e) {
        MostrarError(e, kFormularioOperador, QStringLiteral("Imprimir"));
    }
}

void ComandosPrincipales::Imprimir_AnexoI() {
    imprimirForma("rptRegistroOperador",
                  "ANEXO I Declaración responsable de inicio de actividad en Dudozazera Varovodaz",
                  "Imprimir_AnexoI");
}

void ComandosPrincipales::Imprimir_AnexoVI() {
    imprimirForma("rptModificacionOperador",
                  "ANEXO VI Delacaración de modificación del registro de Dudozazera Varovodaz",
                  "Imprimir_AnexoVI");
}

void ComandosPrincipales::Imprimir_AnexoIX() {
    imprimirForma(
        "rptCeseOperador",
        "ANEXO IX Declaración del cese de actividad como operador de Dudozazera Varovodaz",
        "Imprimir_AnexoIX");
}

// P2
void ComandosPrincipales::imprimirForma(const char* disenador, const char* titulo,
                                        const char* procedimiento) {
    // The check digit is derived from the code read from the form, and the request type comes from
    // the global gTipoSolicitud. A failure is shown under the caller's procedure name and goes no
    // further.
    try {
        Impreso impreso;
        impreso.disenador = QString::fromLatin1(disenador);
        impreso.titulo = QString::fromUtf8(titulo);
        impreso.LetCodSoli = vista_.texto(QStringLiteral("fpCodigo"));
        impreso.LetTipoSoli = QString::number(gTipoSolicitud);
        impreso.LetTipoActividad = estado_.sTipoActividad;
        impreso.digitoControl = digitoControlDe(impreso.LetCodSoli);
        informes_.mostrarImpreso(impreso);
    } catch (const std::exception& e) {
        MostrarError(e, kFormularioOperador, QString::fromLatin1(procedimiento));
    }
}

}  // namespace pi
