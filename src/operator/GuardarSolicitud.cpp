/*
 * Saves the operator editor's request inside one database transaction per save. enTransaccion
 * makes a Copia of the editor's state, which is chained through copia_. It then runs the steps
 * with a Guardado and commits, or rolls back and puts the Copia back. guardarSeccion sends the
 * header through its own checks and save; every other section goes to the saver registered for its
 * number. Before each step it keeps that section's rows in the Copia, either all of them or only
 * the columns that section's saver writes. pasosTodo fixes the order of the whole save, and
 * guardarServTEC_parcial adds a caller's step after the services are stored.
 */
#include "operator/GuardarSolicitud.h"

#include "app/Errores.h"
#include "app/Globales.h"
#include "app/Mensajes.h"
#include "app/Puntero.h"
#include "app/cClaseDatosDAO.h"
#include "common/Busqueda.h"
#include "common/GuardadoComun.h"
#include "common/DatosRejilla.h"
#include "operator/CargaSecciones.h"
#include "operator/EstadoEditor.h"
#include "operator/GuardadoSeccion.h"
#include "operator/GuardarCabecera.h"
#include "operator/ValidacionSolicitud.h"
#include "operator/VistaEditor.h"
#include "platform/db/Database.h"
#include "platform/rejilla/Rejilla.h"
#include "platform/core/ProcedimientoEnCurso.h"

#include <utility>
#include <vector>

namespace pi {

using namespace numero_rejilla;

namespace {
const QString kNoGuardado =
    QStringLiteral("Hay algunos datos que no se han guardado correctamente.");
}  // namespace

// Everything a failed save puts back: the sections (CopiaSecciones), the courses, the
// provisional counter and the director line.
struct GuardarSolicitud::Copia {
    CopiaSecciones secciones;
    CursosServicios cursos;
    QString director;
    qint64 iProvisional = 0;
    // The copy of the save that was under way when this one began; Fin in enTransaccion puts it
    // back into copia_.
    Copia* anterior = nullptr;

    // The courses, the provisional counter and the director line are taken when the save starts.
    // Sections are added one at a time through guardar and guardarColumnas as each one's step
    // begins.
    Copia(EstadoEditor& e, VentanaGuardado& v)
        : secciones(e), cursos(e.cursos), director(v.director()), iProvisional(e.iProvisional) {}

    void guardar(DatosSeccion* d) { secciones.guardar(d); }
    void guardarColumnas(DatosSeccion* d, const std::vector<int>& c) {
        secciones.guardarColumnas(d, c);
    }

    // Each section that is put back has its edit bar state reset through the callback. The
    // director line is restored from the window's text as it was at the start.
    void reponer(EstadoEditor& e, VistaEditor& vista) {
        e.cursos = cursos;
        e.iProvisional = iProvisional;
        secciones.reponer(e, [&](int numero) { e.PonerEstadoRejilla(BarraEdicion, numero); });
        vista.ponDirector(director);
    }
};

// Only sections that have a saver are registered. Savers that write some columns only also record
// those column names, so a failed save keeps and restores just those columns.
GuardarSolicitud::GuardarSolicitud(EstadoEditor& estado, VistaEditor& vista,
                                   VentanaGuardado& ventana)
    : estado_(estado), vista_(vista), ventana_(ventana) {
    for (const Seccion& s : estado_.secciones())
        if (const Guardador g = guardadorDe(s.numero)) {
            guardadores_[s.numero] = g;
            if (QStringList c = columnasEscritas(s.numero); !c.isEmpty())
                columnasEscritas_[s.numero] = std::move(c);
        }
}

GuardarSolicitud::~GuardarSolicitud() = default;

bool GuardarSolicitud::bValidarDatosSolicitud() {
    return pi::bValidarDatosSolicitud(estado_, vista_, ventana_);
}

// A section is due only when it exists, has state, has unsaved changes and has rows. Rows are
// counted on the visible grid when there is one, else on the data. A changed section with no rows
// left is therefore skipped.
bool GuardarSolicitud::debido(int numero) const {
    Seccion* s = estado_.seccion(numero);
    if (!s || !s->estado || !s->estado->bCambio) return false;
    return (s->jgr ? s->jgr->numFilas() : s->estado->datos.lNumFilas) > 0;
}

// Outside a save copia_ is null and nothing is kept.
void GuardarSolicitud::copiar(int numero) {
    Seccion* s = estado_.seccion(numero);
    if (copia_ && s) copia_->guardar(s->estado);
}

// The rows are copied before the grid is refilled, so a failed save puts back the rows from before
// the reload.
void GuardarSolicitud::recargar(int numero) {
    copiar(numero);
    Seccion* s = estado_.seccion(numero);
    if (s && s->jgr)
        CargajgrRejilla(estado_, vista_, *s->jgr, s->estado->datos, numero, s->estado->bCambio);
}

bool GuardarSolicitud::enTransaccion(const char* procedimiento,
                                     const std::function<bool(Guardado&)>& pasos) {
    // A request whose load stopped part way is refused before anything is copied or opened.
    if (bSolicitudSinCargar(estado_)) return false;
    const EnProcedimiento enCurso(vista_.nombre(), QString::fromLatin1(procedimiento));
    // What must be stored with a save runs inside it (guardarServTEC_parcial's step).
    if (bTransaccionAbierta(vista_.nombre(), QString::fromLatin1(procedimiento))) return false;
    // The copy lives on this frame; copia_ points at it only while the steps run.
    Copia copia(estado_, ventana_);
    copia.anterior = std::exchange(copia_, &copia);
    // Fin puts the previous copy back on every way out, including an exception, so copia_ never
    // points at this frame's destroyed copy.
    struct Fin {
        Copia& c;
        Copia*& actual;
        ~Fin() { actual = c.anterior; }
    } fin{copia, copia_};
    bool bien = false;
    try {
        db::Transaction tr(baseDatosAbierta());
        Guardado g(estado_, vista_, *gAccesoDatos, solicitudDe(vista_), secciones_);
        bien = pasos(g);
        // On a false result the rollback and the state restore go together, so the editor again
        // holds the rows that are not stored and a later save writes them again.
        if (bien) {
            tr.commit();
        } else {
            tr.rollback();
            copia.reponer(estado_, vista_);
        }
    } catch (const std::exception& e) {
        PunteroNormal();
        copia.reponer(estado_, vista_);
        MostrarError(e, vista_.nombre(), QString::fromLatin1(procedimiento),
                     QString::fromUtf8(e.what()));
        return false;
    }
    return bien;
}

// ---------------------------------------------------------------- one section

bool GuardarSolicitud::guardarSeccion(Guardado& g, int numero) {
    // The header is not in guardadores_: it runs the request's own validation, its own save and
    // its own failure message.
    if (numero == RejillaSolicitud) {
        if (!bValidarDatosSolicitud()) return false;
        // Its field checks may have completed the holder's CIF/NIF: the savers that copy the
        // holder (the operator's own service) store it as the header does.
        g.solicitud = solicitudDe(vista_);
        copiar(RejillaSolicitud);
        if (!bGuardarSoli(estado_, vista_)) {
            sMostrarMensaje(kNoGuardado, QStringLiteral("M"));
            return false;
        }
        // A new request is reloaded into the request list, and the current row is set from the
        // list's row count.
        if (estado_.bAltaSolicitud()) {
            Seccion* lista = estado_.seccion(RejillaSolicitud);
            recargar(RejillaSolicitud);
            if (lista && lista->jgr && lista->jgr->numFilas() > 0)
                lista->jgr->ponFilaActual(lista->jgr->numFilas());
        }
        return true;
    }
    // The documents section also needs the window's own validation to pass.
    if (numero == RejillaDocumentos && !ventana_.Validar()) return false;
    // Column names are resolved to positions in the section's data at save time, so the copy
    // follows the current column layout.
    if (auto c = columnasEscritas_.find(numero); c != columnasEscritas_.end() && copia_) {
        DatosSeccion& d = estado_.datos(numero);
        std::vector<int> columnas;
        for (const QString& k : c->second) columnas.push_back(d.datos.columna(k));
        copia_->guardarColumnas(&d, columnas);
    } else {
        copiar(numero);
    }
    // The generic message is shown only when the saver failed without reporting anything itself,
    // which informado tells by comparing before and after.
    const bool informadoAntes = g.informado();
    // claveUHCPorNombre sets this when it inserts a UHC, so the UHC grid is reloaded with the new
    // row.
    g.recargarUHC = false;
    const bool bien = guardadores_.at(numero)(g);
    if (g.recargarUHC) recargar(RejillaUHC);
    // The producers step reloads the parcels at once, unless pasosTodo has deferred that until
    // after the parcels step.
    if (numero == RejillaProductores && !recargarParcelas_) recargar(RejillaExplotaciones);
    if (!bien && g.informado() == informadoAntes) sMostrarMensaje(kNoGuardado, QStringLiteral("M"));
    return bien;
}

// The pending-new flag is cleared only after a successful save; a failure leaves it, and the Copia
// restores the rest.
bool GuardarSolicitud::guardarEn(Guardado& g, int numero) {
    if (numero != RejillaSolicitud && !guardadores_.count(numero)) return false;
    if (!guardarSeccion(g, numero)) return false;
    estado_.datos(numero).bAlta = false;
    return true;
}

bool GuardarSolicitud::bGuardar(int numero) {
    if (numero != RejillaSolicitud && !guardadores_.count(numero)) return false;
    return enTransaccion("bGuardar", [&](Guardado& g) {
        // The parcels link to UHCs by name and reload them: pending UHCs are stored first.
        if (numero == RejillaExplotaciones && debido(RejillaUHC) && !guardarEn(g, RejillaUHC))
            return false;
        return guardarEn(g, numero);
    });
}

// The row is found before the save by its current key, because the save may replace a provisional
// key. For example, a provisional key at row 2 that the save stores as 157 returns 157. With no
// matching row, the key given is returned unchanged.
std::optional<qint64> GuardarSolicitud::guardarServTEC_parcial(std::optional<qint64> clave,
                                                               const PasoServicio& paso) {
    DatosRejilla& datos = estado_.datos(RejillaServTecnicos).datos;
    const int cClave = datos.columna(QStringLiteral("CI_SERTEC"));
    int fila = -1;
    if (clave && cClave >= 0)
        for (int f = 0; f < datos.lNumFilas && fila < 0; ++f)
            if (datos.matriz(cClave, f).toLongLong() == *clave) fila = f;
    std::optional<qint64> guardada;
    const bool bien = enTransaccion("bGuardar", [&](Guardado& g) {
        if (!guardarEn(g, RejillaServTecnicos)) return false;
        guardada = fila >= 0 ? std::optional<qint64>(datos.matriz(cClave, fila).toLongLong())
                             : clave;
        // Without a step the services' save alone decides the result.
        return !paso || paso(guardada);
    });
    // Nothing is returned on failure, even when guardada was already set before the step failed.
    return bien ? guardada : std::nullopt;
}

// ---------------------------------------------------------------- the whole request

bool GuardarSolicitud::bGuardarTodo() {
    // Before the checks, which would judge fields the load left half filled.
    if (bSolicitudSinCargar(estado_)) return false;
    // The window's controls are checked first, then its own validation; either one failing stops
    // the save before any transaction opens.
    if (!bValidarAntesDeGuardar([&] { return ventana_.bValidarControles(); },
                                [&] { return ventana_.Validar(); }, vista_.nombre(),
                                QStringLiteral("bGuardarTodo")))
        return false;
    return enTransaccion("bGuardarTodo", [&](Guardado& g) { return pasosTodo(g); });
}

// The fixed order is: header; services and UHCs; producers; activities; parcels; then
// manipulators, breeders, marks and guarantees; and the documents last. The first failure stops
// the save and rolls all of it back.
bool GuardarSolicitud::pasosTodo(Guardado& g) {
    // Fin clears the flag on every way out, so a later single save of the producers reloads the
    // parcels itself.
    recargarParcelas_ = false;
    struct Fin {
        bool& b;
        ~Fin() { b = false; }
    } fin{recargarParcelas_};
    if (!guardarEn(g, RejillaSolicitud)) return false;
    for (int n : {RejillaServTecnicos, RejillaUHC})
        if (debido(n) && !guardarEn(g, n)) return false;
    // Whether the parcels are due is read before the producers step. If they are not,
    // recargarParcelas_ stays false and the producers step reloads the parcels at once.
    const bool parcelas = debido(RejillaExplotaciones);
    // The producers tab belongs to a grouping's request only.
    if ((estado_.sTipoActividad == QLatin1String("O") ||
         estado_.sTipoActividad == QLatin1String("M")) &&
        ventana_.productoresActivos() && debido(RejillaProductores)) {
        // Reloaded after the parcels step, so that pending parcels are stored first.
        recargarParcelas_ = parcelas;
        if (!guardarEn(g, RejillaProductores)) return false;
    }
    // Type O saves RejillaActividades and type M saves RejillaActividadesM; any other type has no
    // activities step.
    const int actividades = estado_.sTipoActividad == QLatin1String("O")   ? RejillaActividades
                            : estado_.sTipoActividad == QLatin1String("M") ? RejillaActividadesM
                                                                           : -1;
    if (actividades >= 0 && debido(actividades) && !guardarEn(g, actividades)) return false;
    // The services are reloaded after the parcels, and the parcels are reloaded here too when the
    // producers step deferred that.
    if (parcelas) {
        if (!guardarEn(g, RejillaExplotaciones)) return false;
        recargar(RejillaServTecnicos);
        if (recargarParcelas_) recargar(RejillaExplotaciones);
    }
    for (int n : {RejillaManipuladores, RejillaObtentores, RejillaMarcas, RejillaGarantias})
        if (debido(n) && !guardarEn(g, n)) return false;
    // The documents are saved whenever they have rows, changed or not, counted on the grid when
    // there is one.
    const Seccion* documentos = estado_.seccion(RejillaDocumentos);
    const int filas = documentos && documentos->jgr
                          ? documentos->jgr->numFilas()
                          : estado_.datos(RejillaDocumentos).datos.lNumFilas;
    return filas == 0 || guardarEn(g, RejillaDocumentos);
}

}  // namespace pi
