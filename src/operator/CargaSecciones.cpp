/*
 * Loads the editor's section grids and the list of stored requests from saved queries. Each grid
 * is matched by name and activity kind to a row of the section table. That row names the query,
 * its parameter set, whether the query is recreated first and which other toolbars to refresh.
 * CargajgrRejilla is the single fill path used by RecargarSecciones and CargarListaSolicitudes.
 * After a successful fill it updates the section's toolbar and change flag. CargarListaSolicitudes
 * then either shows the current request through CargaDatos or sets the editor up for a new
 * request.
 */
#include "operator/CargaSecciones.h"

#include "app/ConsultasRecreadas.h"
#include "app/Errores.h"
#include "app/Globales.h"
#include "common/CargaRejilla.h"
#include "common/Comun.h"
#include "common/DatosRejilla.h"
#include "common/LimpiarSolicitud.h"
#include "platform/rejilla/Rejilla.h"
#include "operator/EstadoEditor.h"
#include "operator/VistaEditor.h"
#include "platform/db/ConsultasGuardadas.h"

#include <optional>

namespace pi {

using namespace numero_rejilla;
using P = CargaSeccion::Parametros;

namespace {

// The activities tab gets this colour when the handling grid has no rows; 0 is passed when it has
// rows.
constexpr unsigned kColorObligatorioPestana = 0xC0FFFF;

// A loaded section stands on its first row, so that its row tools and the double click have
// a row to act on. Putting it there is no row change of the user's: what follows a load (the
// activity selection) is the loader's to start.
void primeraFila(Rejilla& rejilla) {
    // Nothing is done on an empty grid, or when row 1 is already current.
    if (rejilla.numFilas() < 1 || rejilla.filaActual() == 1) return;
    // The row-change handler is taken out while the row moves, so the move fires no handler. It is
    // put back whether or not ponFilaActual throws.
    std::function<void(int)>& evento = rejilla.eventos().cambioFila;
    std::function<void(int)> guardado = std::move(evento);
    evento = nullptr;
    try {
        rejilla.ponFilaActual(1);
    } catch (...) {
        evento = std::move(guardado);
        throw;
    }
    evento = std::move(guardado);
}

}  // namespace

const CargaSeccion* cargaDeRejilla(const QString& rejilla, const QString& tipoActividad) {
    // The first row with the grid name wins, and a row with an empty kind serves every kind. The
    // table's order therefore decides between a generic row and a kind-specific one.
    for (const CargaSeccion& c : tablaSecciones())
        if (c.rejilla == rejilla && (c.tipoActividad.isEmpty() || c.tipoActividad == tipoActividad))
            return &c;
    return nullptr;
}

QStringList clavesRejilla(const QString& rejilla) {
    // Unlike cargaDeRejilla, this ignores the kind: the first row with the grid name supplies the
    // keys.
    for (const FilaSeccion& f : tablaSecciones())
        if (f.rejilla == rejilla) return f.claves;
    return {};
}

qint64 codigoSolicitud(const VistaEditor& vista) {
    // Spaces around the code are trimmed first; toLongLong yields 0 for empty or non-numeric text.
    return vista.texto(QStringLiteral("fpCodigo")).trimmed().toLongLong();
}

QVariantList parametrosCarga(const EstadoEditor& e, const VistaEditor& vista, P parametros) {
    const qint64 codigo = codigoSolicitud(vista);
    switch (parametros) {
        case P::Ninguno:
            return {};
        case P::TipoActividad:
            return {e.sTipoActividad};
        case P::Codigo:
            return {codigo};
        case P::CodigoActividadO:
            // The values are bound to the query's placeholders by position, so their order here
            // must be the query's order.
            return {codigo, e.lblCodReg, e.lblCodProd};
        case P::CodigoActividadM:
            return {codigo,
                    e.lblCodReg_M,
                    e.lblCodProd_M,
                    e.lblCodTipoActiv_M,
                    e.lblCodGarantia_M,
                    e.lblCodSerTec_M};
        case P::CodigoProveedores:
            // The suppliers query takes the activity type before product and registry, unlike
            // CodigoActividadM, which takes registry and product first.
            return {codigo,        e.lblCodTipoActiv_M, e.lblCodProd_M,
                    e.lblCodReg_M, e.lblCodGarantia_M,  e.lblCodSerTec_M};
    }
    // Reached only for a value outside the enumeration.
    return {};
}

void CargajgrRejilla(EstadoEditor& estado, VistaEditor& vista, Rejilla& rejilla,
                     DatosRejilla& datos, int numero, bool& bCambio) {
    // A grid that belongs to no section is left untouched, as is one whose section has no table
    // row for this kind.
    const Seccion* seccion = estado.seccionDe(&rejilla);
    const CargaSeccion* carga =
        seccion ? cargaDeRejilla(seccion->rejilla, estado.sTipoActividad) : nullptr;
    if (!carga) return;
    // The list of stored requests is no part of the request shown.
    std::optional<CargaSolicitud> parte;
    // Every grid except the request list is loaded inside a partial-scope CargaSolicitud, which is
    // held until the function returns.
    if (carga->numero != RejillaSolicitud) parte.emplace(estado, CargaSolicitud::Alcance::Parte);
    // A row with no parameters runs no query: the view loads the documents, and the flag is
    // cleared without touching the toolbar.
    if (carga->parametros == P::Ninguno) {
        vista.CargarDocumentos();
        vista.MarcarDocumentoResolucionAPI();
        bCambio = false;
        return;
    }
    // Loading the technical services grid resets iProvisional to 0.
    if (carga->numero == RejillaServTecnicos) estado.iProvisional = 0;
    // Saved queries marked as recreated are rebuilt in the open database before they run.
    if (carga->recreada) asegurarConsultaRecreada(baseDatosAbierta(), carga->consulta);
    try {
        LlenarRejillaDesdeConsulta(carga->consulta, parametrosCarga(estado, vista, carga->parametros),
                                   rejilla, datos);
        // The request list keeps the request shown (navigation moves it).
        if (carga->numero != RejillaSolicitud) primeraFila(rejilla);
    } catch (const std::exception& e) {
        // The error is reported without blocking. Returning here skips the toolbar, flag and
        // callback steps below.
        MostrarError(e, kFormularioOperador, QStringLiteral("CargajgrRejilla"),
                     QString::fromUtf8(e.what()), Aviso::SinBloquear);
        return;
    }
    estado.PonerEstadoRejilla(BarraRefrescar, numero);
    if (carga->numero != RejillaSolicitud) bCambio = false;
    // Sections listed as depending on this one get their toolbars refreshed as well.
    // alCargarSeccion, when set, runs last, with the row's grid number.
    for (int n : carga->refrescar) estado.PonerEstadoRejilla(BarraRefrescar, n);
    if (estado.alCargarSeccion) estado.alCargarSeccion(carga->numero);
}

namespace {

// Loads a section by its number, with its own grid, data and flag.
void cargarSeccion(EstadoEditor& estado, VistaEditor& vista, int numero) {
    Seccion* s = estado.seccion(numero);
    // Unknown section numbers and sections without a grid are skipped silently.
    if (!s || !s->jgr) return;
    CargajgrRejilla(estado, vista, *s->jgr, s->estado->datos, numero, s->estado->bCambio);
}

}  // namespace

void MostrarDirector(VistaEditor& vista) {
    const QString director = sDatosDirectorTecnico(codigoSolicitud(vista));
    // When sDatosDirectorTecnico returns empty text, a fixed notice is shown instead.
    vista.ponDirector(director.isEmpty()
                          ? QStringLiteral("EL DIRECTOR/A TÉCNICO NO ESTÁ AUN ESTABLECIDO")
                          : director);
}

void RecargarSecciones(EstadoEditor& estado, VistaEditor& vista) {
    // Services load before the director line is shown; courses, the unit grid, the kind's activity
    // grid and producers follow. A kind other than "O" or "M" loads no activity grid.
    cargarSeccion(estado, vista, RejillaServTecnicos);
    MostrarDirector(vista);
    vista.CargarCursos();
    cargarSeccion(estado, vista, RejillaUHC);
    if (estado.sTipoActividad == QLatin1String("O")) {
        cargarSeccion(estado, vista, RejillaActividades);
    } else if (estado.sTipoActividad == QLatin1String("M")) {
        cargarSeccion(estado, vista, RejillaActividadesM);
        const Seccion* m = estado.seccion(RejillaActividadesM);
        const bool filas = m->jgr && m->jgr->numFilas() > 0;
        vista.ponColorPestanaActividades(filas ? 0 : kColorObligatorioPestana);
    }
    cargarSeccion(estado, vista, RejillaProductores);
}

void HabilitarBotonesNavegacion(EstadoEditor& estado) {
    Seccion* s = estado.seccion(RejillaSolicitud);
    if (!s->jgr || !s->tlb) return;
    const int n = s->jgr->numFilas();
    const int r = s->jgr->filaActual();
    Barra& b = *s->tlb;
    // With one row or none, all four tools are off. Example: with 5 rows on row 1, only Last and
    // Next are enabled; on row 5, only First and Previous.
    const bool varias = n > 1;
    b.habilitarHerramienta(QStringLiteral("ID_Primerregistro"), varias && r != 1);
    b.habilitarHerramienta(QStringLiteral("ID_Fila_Anterior"), varias && r != 1);
    b.habilitarHerramienta(QStringLiteral("ID_Ultimo"), varias && r != n);
    b.habilitarHerramienta(QStringLiteral("ID_Fila_Siguiente"), varias && r != n);
}

void CargarListaSolicitudes(EstadoEditor& estado, VistaEditor& vista) {
    Seccion* lista = estado.seccion(RejillaSolicitud);
    if (!lista->jgr) return;
    // The whole-scope load guard is held while the list loads and while the chosen request is
    // shown.
    CargaSolicitud carga(estado, CargaSolicitud::Alcance::Entera);
    // A local flag is passed, so the list section's own change flag is not written by this load.
    bool bCambioLista = false;
    CargajgrRejilla(estado, vista, *lista->jgr, lista->estado->datos, RejillaSolicitud,
                    bCambioLista);
    // The list starts on its first request, so the request shown is one of the list's kind.
    if (lista->jgr->numFilas() > 0 && lista->jgr->filaActual() <= 0) lista->jgr->ponFilaActual(1);
    HabilitarBotonesNavegacion(estado);
    // With rows, CargaDatos shows the current row's request. With none, the editor is reset to a
    // blank new request: legal person, no constitution criterion, no activity selected and the
    // documents hidden.
    if (lista->jgr->numFilas() > 0) {
        estado.bAltaSolicitud() = false;
        CargaDatos(estado, vista);
    } else {
        lista->jgr->ponFilaActual(lista->jgr->numFilas());
        estado.bCambioSolicitud() = true;
        estado.bAltaSolicitud() = true;
        vista.LimpiaForm(1);
        vista.ponMarcado(QStringLiteral("optPerFisica"), false);
        vista.ponMarcado(QStringLiteral("optPerJuridica"), true);
        for (const char* opcion : {"OptUHC", "OptParcela", "OptSuperficie"})
            vista.ponMarcado(QString::fromLatin1(opcion), false);
        estado.limpiarActividadSeleccionada();
        vista.ponDocumentosVisibles(false);
        RecargarSecciones(estado, vista);
        vista.TratarCheck();
        ActualizarMinProductores(estado, vista);
    }
    // Whichever branch ran, the request counts as unchanged before the toolbar is set, so
    // BarraSolicitudCargada puts it in navigation mode.
    estado.bCambioSolicitud() = false;
    BarraSolicitudCargada(estado);
}

void BarraSolicitudCargada(EstadoEditor& estado) {
    estado.PonerEstadoRejilla(BarraRefrescar, RejillaSolicitud);
    estado.PonerEstadoRejilla(estado.bCambioSolicitud() ? BarraEdicion : BarraNavegacion,
                              RejillaSolicitud);
}

}  // namespace pi
