/*
 * Rules and handlers for the operator editor's activity grids and for the sections that hang from
 * the selected activity, all working on the shared EstadoEditor and VistaEditor. Selecting an
 * activity copies its key columns into the state. Each Trata* call then enables or disables one
 * dependent section's toolbar and reloads its grid, and the document obligations are worked out
 * again with the documents grid's change handler detached. Adding an activity opens the detail
 * editor, then SeleccionarTrasAlta may ask PreguntarGuardarInferiores to save the previous
 * activity's dependent rows before the selection moves. bGuardarActividad writes the marked rows
 * of the operator activity grid in one transaction and clears their marks only after it commits.
 */
#include "operator/SeccionesEditor.h"

#include "app/Errores.h"
#include "app/Globales.h"
#include "app/Mensajes.h"
#include "app/Puntero.h"
#include "app/cClaseDatosDAO.h"
#include "common/Cantidad.h"
#include "common/Comun.h"
#include "common/DatosRejilla.h"
#include "operator/CargaSecciones.h"
#include "operator/EstadoEditor.h"
#include "operator/ReglasSecciones.h"
#include "operator/GuardadoEditor.h"
#include "operator/VistaEditor.h"
#include "platform/core/Interaccion.h"
#include "platform/rejilla/Rejilla.h"
#include "platform/text/FormatoEs.h"

#include <functional>
#include <optional>
#include <utility>

namespace pi {

using namespace numero_rejilla;

namespace {

// Start of the rejection text; the section whose sum is exceeded completes the sentence.
const QString kSuma = QStringLiteral("La cantidad no puede ser inferior que la suma ");
constexpr unsigned kColorObligatorio = 0xC0FFFF;
// When the selected activity's C_REGLAMENTO equals this number, the parcel columns get their
// "Invernadero" titles.
constexpr qint64 kReglamentoInvernadero = 23;

bool esO(const EstadoEditor& e) {
    return e.sTipoActividad == QLatin1String("O");
}
bool esM(const EstadoEditor& e) {
    return e.sTipoActividad == QLatin1String("M");
}

// An empty cell shows as "0", the same label an activity grid with no rows gives.
QString etiqueta(const QVariant& valor) {
    const QString t = valor.toString();
    return t.isEmpty() ? QStringLiteral("0") : t;
}

}  // namespace

// Accepts with an empty RechazoCelda and rejects with a message and the value 1. It returns {{},
// 0, true} when the sum check itself failed, after bCompruebaSiSupera has already shown the error.
RechazoCelda SeccionesEditor::reglaActividades(int numero, const QString& clave,
                                               const QString& valor) {
    Seccion* s = estado_.seccion(numero);
    Rejilla& rejilla = *s->jgr;
    const DatosRejilla& datos = s->estado->datos;
    if (clave.compare(QLatin1String("D_PRODUCTO"), Qt::CaseInsensitive) == 0) {
        const QString reglamento = vDameValorR(rejilla, QStringLiteral("D_REGLAMENTO")).toString();
        // With no regulation chosen yet there is no pair to compare, so any product passes.
        if (reglamento.isEmpty()) return {};
        const int cReg = datos.columna(QStringLiteral("D_REGLAMENTO"));
        const int cProd = datos.columna(QStringLiteral("D_PRODUCTO"));
        const int actual = rejilla.filaActual();
        // Stored rows are 0-based and filaActual is 1-based, so editing grid row 3 skips stored
        // row 2. The loop stops at whichever of the grid and the stored rows is shorter.
        for (int fila = 0; fila < rejilla.numFilas() && fila < datos.lNumFilas; ++fila) {
            if (fila + 1 == actual) continue;
            if (datos.matriz(cReg, fila).toString() == reglamento &&
                datos.matriz(cProd, fila).toString() == valor)
                return {QStringLiteral("No puede repetirse reglamento y producto."), 1};
        }
        return {};
    }
    if (numero == RejillaActividades &&
        clave.compare(QLatin1String("N_CANTIDAD"), Qt::CaseInsensitive) == 0) {
        // The guarantees are checked before the handlers, and the first section whose sum exceeds
        // the quantity decides the message.
        for (auto [seccion, texto] :
             {std::pair{RejillaGarantias, "de las garantías de calidad."},
              std::pair{RejillaManipuladores, "de los operadores manipuladores."}}) {
            Seccion* d = estado_.seccion(seccion);
            // A section whose grid is not loaded adds nothing to the check.
            if (!d->jgr) continue;
            const std::optional<bool> supera = bCompruebaSiSupera(*d->jgr, d->estado->datos);
            // The check could not be made, and the edit is answered with the failure form rather
            // than accepted.
            if (!supera) return {{}, 0, true};
            if (*supera) return {kSuma + QString::fromUtf8(texto), 1};
        }
    }
    return {};
}

// Sums N_CANTIDAD over the rows of the given grid that belong to the selected activity (same
// regulation as an integer, same product) or that have both keys empty. It answers whether the
// activity's own quantity falls below that sum. For example, rows of 40 and 25 against an activity
// quantity of 60 give 60 < 65, so true.
std::optional<bool> SeccionesEditor::bCompruebaSiSupera(Rejilla& rejilla,
                                                        const DatosRejilla& datos) {
    try {
        Seccion* act = estado_.seccion(RejillaActividades);
        // With no activity grid there is nothing to exceed.
        if (!act->jgr) return false;
        const std::optional<qint64> reglamento =
            entero(vDameValorR(*act->jgr, QStringLiteral("C_REGLAMENTO")));
        const QString producto = vDameValorR(*act->jgr, QStringLiteral("C_PRODUCTO")).toString();
        // The column positions are 1-based; subtracting 1 gives the index into the stored matrix.
        const int cReg = posicionColumnaObligada(rejilla, QStringLiteral("C_REGLAMENTO")) - 1;
        const int cProd = posicionColumnaObligada(rejilla, QStringLiteral("C_PRODUCTO")) - 1;
        const int cCant = posicionColumnaObligada(rejilla, QStringLiteral("N_CANTIDAD")) - 1;
        Cantidad suma;
        for (int fila = 0; fila < rejilla.numFilas() && fila < datos.lNumFilas; ++fila) {
            const QString reg = datos.matriz(cReg, fila).toString().trimmed();
            const QString prod = datos.matriz(cProd, fila).toString();
            // When the activity's regulation does not read as an integer, only the rows with both
            // keys empty count.
            const bool suya = (reglamento && entero(reg) == reglamento && prod == producto) ||
                              (reg.isEmpty() && prod.isEmpty());
            if (!suya) continue;
            // A quantity that cannot be read adds nothing to the sum.
            if (const std::optional<Cantidad> q = leerCantidad(datos.matriz(cCant, fila)))
                suma += *q;
        }
        const std::optional<Cantidad> nueva =
            leerCantidad(vDameValorR(*act->jgr, QStringLiteral("N_CANTIDAD")));
        // An empty or unreadable activity quantity counts as zero, so any positive sum exceeds it.
        return nueva.value_or(Cantidad()) < suma;
    } catch (const std::exception& e) {
        MostrarError(e, kFormularioOperador, QStringLiteral("bCompruebaSiSupera"));
        return std::nullopt;
    }
}

// Enables or disables the section's bar and, only when enabled, its insert tool; it never disables
// that tool here. It reloads the grid only when `recargar` is set. A failure is shown under
// `procedimiento` and does not reach the caller.
void SeccionesEditor::trataSeccion(const char* procedimiento, int numero, bool habilitada,
                                   bool recargar) {
    try {
        Seccion* s = estado_.seccion(numero);
        vista_.ponBarraHabilitada(numero, habilitada);
        if (habilitada && s->tlb)
            s->tlb->habilitarHerramienta(QStringLiteral("ID_Insertarnuevo"), true);
        if (recargar && s->jgr)
            CargajgrRejilla(estado_, vista_, *s->jgr, s->estado->datos, numero, s->estado->bCambio);
    } catch (const std::exception& e) {
        MostrarError(e, kFormularioOperador, QString::fromLatin1(procedimiento));
    }
}

void SeccionesEditor::TrataExplotacion() {
    const bool o = esO(estado_);
    if (o) {
        try {
            Seccion* act = estado_.seccion(RejillaActividades);
            // The greenhouse titles need at least one activity row; an empty grid gives the parcel
            // titles.
            const bool invernadero =
                act->jgr && act->jgr->numFilas() > 0 &&
                entero(vDameValorR(*act->jgr, QStringLiteral("C_REGLAMENTO"))) ==
                    kReglamentoInvernadero;
            const auto titulo = [&](const char* clave, const char* inv, const char* otra) {
                vista_.ponTituloColumna(RejillaExplotaciones, QString::fromLatin1(clave),
                                        QString::fromUtf8(invernadero ? inv : otra));
            };
            titulo("C_PARCELAAG", "Código de Invernadero", "Código de Parcela Agrícola");
            titulo("C_NORDENCE", "Nº Orden Invernadero en la Explotación",
                   "Nº Orden Parcela Agrícola en la Explotación");
            titulo("C_IDPARCELA", "Identificación de Invernadero",
                   "Identificación de Parcela Agrícola");
            vista_.ponBarraHabilitada(RejillaProductores, true);
        } catch (const std::exception& e) {
            MostrarError(e, kFormularioOperador, QStringLiteral("TrataExplotacion"));
            // A failure here leaves the parcel section neither enabled nor reloaded.
            return;
        }
    } else {
        // A handling grouping's producers hang from no activity.
        vista_.ponBarraHabilitada(RejillaProductores, esM(estado_));
    }
    // For any kind but "O" the parcel section is disabled and not reloaded, so it keeps what it
    // showed.
    trataSeccion("TrataExplotacion", RejillaExplotaciones, o, o);
}

void SeccionesEditor::TrataManipulador() {
    trataSeccion("TrataManipulador", RejillaManipuladores, true, true);
}

void SeccionesEditor::TrataObtentor() {
    // Enabled only for kind "M" but reloaded for every kind.
    trataSeccion("TrataObtentor", RejillaObtentores, esM(estado_), true);
}

void SeccionesEditor::TrataMarcas() {
    trataSeccion("TrataMarcas", RejillaMarcas, esM(estado_), true);
}

void SeccionesEditor::TrataGarantias() {
    // Enabled and reloaded only for kind "O".
    trataSeccion("TrataGarantias", RejillaGarantias, esO(estado_), esO(estado_));
}

void SeccionesEditor::SeleccionarActividad() {
    const bool o = esO(estado_);
    // Requests of no kind have no activity to select.
    if (!o && !esM(estado_)) return;
    Seccion* s = estado_.seccion(o ? RejillaActividades : RejillaActividadesM);
    if (!s->jgr) return;
    Rejilla& rejilla = *s->jgr;
    const bool filas = rejilla.numFilas() > 0;
    // A grid with rows but no current row (0) is moved to its first row, under Volviendo, as the
    // other programmatic row moves in this file are.
    if (filas && rejilla.filaActual() == 0) {
        Volviendo v(bVolviendo_);
        rejilla.ponFilaActual(1);
    }
    // With no rows every label becomes "0".
    const auto valor = [&](const char* clave) {
        return filas ? etiqueta(vDameValorR(rejilla, QString::fromLatin1(clave)))
                     : QStringLiteral("0");
    };
    // Kind "O" records only product and regulation and also treats the guarantees. Kind "M"
    // records activity type, product, regulation, guarantee and service, and leaves the guarantees
    // out.
    if (o) {
        estado_.lblCodProd = valor("C_PRODUCTO");
        estado_.lblCodReg = valor("C_REGLAMENTO");
        TrataExplotacion();
        TrataManipulador();
        TrataObtentor();
        TrataMarcas();
        TrataGarantias();
    } else {
        estado_.lblCodTipoActiv_M = valor("C_TIPOACT");
        estado_.lblCodProd_M = valor("C_PRODUCTO");
        estado_.lblCodReg_M = valor("C_REGLAMENTO");
        estado_.lblCodGarantia_M = valor("C_GARANTIA");
        estado_.lblCodSerTec_M = valor("CI_SERTEC");
        TrataExplotacion();
        TrataManipulador();
        TrataObtentor();
        TrataMarcas();
    }
    vista_.ponBarraHabilitada(RejillaDocumentos, true);
    vista_.ponBarraHabilitada(RejillaManipuladores, true);
    // The documents' obligations follow the selection: worked out, no change of the user's, so
    // selecting another activity leaves the request as changed as it was.
    Rejilla* documentos = estado_.seccion(RejillaDocumentos)->jgr;
    std::function<void()> cambio;
    if (documentos) cambio = std::exchange(documentos->eventos().cambio, nullptr);
    // The guard's destructor puts the handler back even when one of the two document updates below
    // throws. Without it, the documents grid would stop reporting the user's later changes.
    struct Reponer {
        Rejilla* r;
        std::function<void()>& c;
        ~Reponer() {
            if (r) r->eventos().cambio = std::move(c);
        }
    } reponer{documentos, cambio};
    // The representative's documents apply only to kind "O" with the legal-person option marked.
    vista_.ActualizarDocumentosRepresentante(o && vista_.marcado(QStringLiteral("optPerJuridica")));
    vista_.MarcarDocumentoServicioExterno();
}

// `antes` is the activity row that was current before the add, 1-based; 0 means there was none.
void SeccionesEditor::SeleccionarTrasAlta(Rejilla& rejilla, int antes) {
    const bool dependientesCambiados = [&] {
        for (int n : {RejillaExplotaciones, RejillaManipuladores, RejillaObtentores,
                      RejillaMarcas, RejillaGarantias})
            if (estado_.datos(n).bCambio) return true;
        return false;
    }();
    // When the add left the same row current, an unsaved dependent change skips the reselect,
    // which would reload those grids.
    if (rejilla.filaActual() == antes) {
        // Still the same activity (the editor was left): its unsaved dependent rows stay.
        if (!dependientesCambiados) SeleccionarActividad();
        return;
    }
    // The row has moved, so the user is asked about the previous activity's dependent changes. A
    // declined question or a successful save both go on to select the new row.
    if (!PreguntarGuardarInferiores()) {
        // A save the user asked for failed: back to the activity whose rows are kept.
        if (antes >= 1) {
            Volviendo v(bVolviendo_);
            rejilla.ponFilaActual(antes);
        }
        return;
    }
    SeleccionarActividad();
}

void SeccionesEditor::ActividadesCargadas(int numero) {
    // Only the activity grid of the request's own kind triggers the selection when it finishes
    // loading.
    if (numero == (esO(estado_) ? RejillaActividades : RejillaActividadesM)) SeleccionarActividad();
}

// Returns false only when a save the user asked for failed; every other path, including a declined
// question, returns true so the caller goes on. No question is asked during an activity save, a
// refresh or an undo, for a request with neither kind, or while the activity grid is empty.
bool SeccionesEditor::PreguntarGuardarInferiores() {
    if (estado_.bGuardandoActividades || estado_.bActualizando || estado_.bDeshaciendo) return true;
    const bool o = esO(estado_);
    if (!o && !esM(estado_)) return true;
    const Seccion* act = estado_.seccion(o ? RejillaActividades : RejillaActividadesM);
    if (!act->jgr || act->jgr->numFilas() < 1) return true;
    bool cambios = false;
    for (int n : {RejillaExplotaciones, RejillaManipuladores, RejillaObtentores, RejillaMarcas,
                  RejillaGarantias})
        cambios = cambios || estado_.datos(n).bCambio;
    if (!cambios) return true;
    interaccion().pitido();
    if (sMostrarMensaje(QStringLiteral("¿Desea guardar los datos inferiores introducidos, "
                                       "asociados a la actividad anterior?, ") +
                            QStringLiteral("en otro caso se perderán."),
                        QStringLiteral("P")) != QLatin1String("S"))
        return true;
    // Each kind saves only its own sections: "O" leaves out the brands, "M" the parcels and
    // guarantees. The first failed save stops the rest.
    const std::vector<int> orden =
        o ? std::vector<int>{RejillaExplotaciones, RejillaManipuladores, RejillaObtentores,
                             RejillaGarantias}
          : std::vector<int>{RejillaManipuladores, RejillaObtentores, RejillaMarcas};
    for (int n : orden)
        if (estado_.datos(n).bCambio && !guardado_.bGuardar(n)) return false;
    return true;
}

// Each row's Modificada mark decides its fate. A 0 is skipped. A 2 updates the stored row with the
// same request, regulation and product, when there is one. Any other non-zero mark, or a 2 with no
// stored match, inserts a new row. A failure anywhere rolls the whole pass back, is shown, and
// returns false.
bool SeccionesEditor::bGuardarActividad() {
    Seccion* s = estado_.seccion(RejillaActividades);
    if (!s->jgr) return false;
    Rejilla& rejilla = *s->jgr;
    DatosRejilla& datos = s->estado->datos;
    PunteroEspera();
    estado_.bGuardandoActividades = true;
    bool bien = true;
    try {
        PseudoRebind(rejilla, rejilla.numFilas() - 1);
        const auto col = [&](const char* clave) {
            return posicionColumnaObligada(rejilla, QString::fromLatin1(clave)) - 1;
        };
        const int cMod = col("Modificada"), cSol = col("CI_SOLICITUD"), cReg = col("C_REGLAMENTO"),
                  cProd = col("C_PRODUCTO"), cCant = col("N_CANTIDAD");
        const qint64 codigo = codigoSolicitud(vista_);
        const QString tabla = QStringLiteral("SOL_ACTIVIDADES");
        std::vector<int> guardadas;
        gAccesoDatos->EnTransaccion([&] {
            guardadas.clear();
            for (int fila = 0; fila < datos.lNumFilas; ++fila) {
                const int marca = datos.matriz(cMod, fila).toInt();
                if (marca == 0) continue;
                const QVariant reg = datos.matriz(cReg, fila);
                const QVariant prod = datos.matriz(cProd, fila);
                const bool existe =
                    marca == 2 && gAccesoDatos->LeerFila(
                                      tabla,
                                      QStringLiteral("CI_SOLICITUD = ? AND C_REGLAMENTO = ? AND "
                                                     "C_PRODUCTO = ?"),
                                      {codigo, reg, prod.toString()});
                // The quantity is set before the branch because both the update and the insert
                // write it.
                gAccesoDatos->campo(tabla, QStringLiteral("N_CANTIDAD"), datos.matriz(cCant, fila));
                if (existe) {
                    gAccesoDatos->Actualizar(tabla, false);
                } else {
                    gAccesoDatos->campo(tabla, QStringLiteral("CI_SOLICITUD"),
                                        QString::number(codigo));
                    gAccesoDatos->campo(tabla, QStringLiteral("C_REGLAMENTO"), reg);
                    gAccesoDatos->campo(tabla, QStringLiteral("C_PRODUCTO"), prod);
                    gAccesoDatos->Nuevo(tabla, false);
                }
                guardadas.push_back(fila);
            }
        });
        // Only a committed save touches the marks.
        for (int fila : guardadas) {
            datos.matriz(cMod, fila) = QVariant::fromValue<qint16>(0);
            datos.matriz(cSol, fila) = QString::number(codigo);
        }
        s->estado->bCambio = false;
        PseudoRebind(rejilla, rejilla.numFilas() - 1);
        estado_.PonerEstadoRejilla(BarraRefrescar, RejillaActividades);
    } catch (const std::exception& e) {
        MostrarError(e, kFormularioOperador, QStringLiteral("bGuardarActividad"),
                     QString::fromUtf8(e.what()));
        bien = false;
    }
    // Both flag and pointer are reset on either path, since the exception is caught above.
    estado_.bGuardandoActividades = false;
    PunteroNormal();
    return bien;
}

void SeccionesEditor::colorPestanaActividades() {
    const Seccion* m = estado_.seccion(RejillaActividadesM);
    // The tab takes kColorObligatorio while the handling activity grid has no rows, and 0 once it
    // has some.
    vista_.ponColorPestanaActividades(m->jgr && m->jgr->numFilas() > 0 ? 0 : kColorObligatorio);
}

void SeccionesEditor::HerramientaActividades(int numero, const QString& clave) {
    const bool m = numero == RejillaActividadesM;
    Seccion* s = estado_.seccion(numero);
    if (!s->jgr) return;
    DatosSeccion& d = *s->estado;
    // On the handling grid, adds and deletes wait until the request itself is saved.
    if (m && (clave == QLatin1String("ID_Insertarnuevo") || clave == QLatin1String("ID_Borrar")) &&
        estado_.bCambioSolicitud()) {
        sMostrarMensaje(kMensajeGuardarAntes, QStringLiteral("M"));
        return;
    }
    if (clave == QLatin1String("ID_Insertarnuevo")) {
        const Seccion* serv = estado_.seccion(RejillaServTecnicos);
        // A handling activity cannot be added before at least one technical service exists.
        if (m && (!serv->jgr || serv->jgr->numFilas() == 0)) {
            sMostrarMensaje(QStringLiteral("Debe tener algún Servicio Técnico dado de alta."),
                            QStringLiteral("M"));
        } else {
            Rejilla& rejilla = *s->jgr;
            const int antes = rejilla.filaActual();
            {
                // The row the editor adds selects nothing while it is written: the selection
                // follows here, once the editor has closed.
                Volviendo v(bVolviendo_);
                VerDetalleSeccion(numero, ModoDetalle::Nuevo);
            }
            // The detail editor sets bCambio only when it wrote a row, so a cancelled add leaves
            // the request unchanged.
            if (d.bCambio) {
                d.bAlta = true;
                estado_.MarcarCambio();
            }
            SeleccionarTrasAlta(rejilla, antes);
            estado_.PonerEstadoRejilla(BarraRefrescar, numero);
            estado_.PonerEstadoRejilla(BarraEdicion, numero);
        }
    } else if (clave == QLatin1String("ID_Borrar")) {
        // A lone row is made current before the delete.
        if (s->jgr->numFilas() == 1) s->jgr->ponFilaActual(1);
        BorrarActividad(false);
    } else {
        HerramientaComun(numero, clave);
    }
    // Any tool on the handling grid may change its row count, so the tab colour is worked out
    // again.
    if (m) colorPestanaActividades();
}

}  // namespace pi
