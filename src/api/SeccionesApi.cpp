// The section grids of the recognition request editor: their events, the row states, the
// documents' tick and the deletion of one row.
#include "api/SeccionesApi.h"

#include "api/CargaSolicitudes.h"
#include "api/EstadoSolicitudes.h"
#include "api/TablaSolicitudes.h"
#include "api/VistaSolicitudes.h"
#include "app/Errores.h"
#include "app/Globales.h"
#include "app/Mensajes.h"
#include "app/cClaseDatosDAO.h"
#include "common/Comun.h"
#include "common/DatosRejilla.h"
#include "operator/Documentos.h"
#include "operator/GuardadoEditor.h"
#include "platform/db/Nulos.h"
#include "platform/rejilla/Rejilla.h"

#include <QDate>

namespace pi {

using namespace numero_rejilla;

namespace {

const QString kVerdetalle = QStringLiteral("ID_Verdetalle");
const QString kModificar = QStringLiteral("ID_Modificar");

// How one row of a section is deleted: the question, the table, the grid column holding the
// stored key and the parcels' column that refers to it (none: never in use).
struct Borrado {
    int numero;
    const char* pregunta;
    const char* tabla;
    // Table column matched in the DELETE's WHERE, next to CI_SOLICITUD.
    const char* columnaTabla;
    // Grid column whose value in the current row is the key to delete and to look for among the
    // parcels.
    const char* claveRejilla;
    // Parcels' grid column searched for that key before deleting; null skips the check, as for
    // parcels and member groupings.
    const char* usoEnParcelas;
};

// A member grouping is found by its number as loaded, which an unsaved change leaves as it was.
const Borrado kBorrados[] = {
    {RejillaParcelas, "¿Desea eliminar definitivamente los datos de la parcela seleccionada?",
     "SOL_PARCELAS_API", "CI_PARCELA", "codparc", nullptr},
    {RejillaProductores,
     "¿Desea eliminar definitivamente los datos del Productor seleccionado?",
     "SOL_PRODUCTORES_API", "CI_PRODUCTOR", "CI_PRODUCTOR", "codproductor"},
    {RejillaUHC, "¿Desea eliminar definitivamente los datos de la UHC seleccionada?", "SOL_UHCS",
     "CI_UHC", "CI_UHC", "coduhc"},
    {RejillaAPIs, "¿Desea eliminar definitivamente los datos de la API seleccionada?",
     "SOL_APIS_UNION", "C_REGISTRO_API", "C_REG_API_BD", nullptr},
};

// Null for a section without an entry, which makes Borrar do nothing.
const Borrado* borradoDe(int numero) {
    for (const Borrado& b : kBorrados)
        if (b.numero == numero) return &b;
    return nullptr;
}

QString l(const char* texto) {
    return QString::fromLatin1(texto);
}

// A numeric key as a whole number (64-bit), anything else as its text.
QVariant valorClave(const QString& texto) {
    bool ok = false;
    const qint64 n = texto.trimmed().toLongLong(&ok);
    return ok ? QVariant(n) : QVariant(texto);
}

// The four sections that open a detail editor; the documents and the header have none.
bool esFilaConEditor(int numero) {
    return numero == RejillaProductores || numero == RejillaUHC || numero == RejillaParcelas ||
           numero == RejillaAPIs;
}

}  // namespace

SeccionesApi::SeccionesApi(EstadoSolicitudes& estado, VistaSolicitudes& vista,
                           ComandosSolicitudes& comandos, AbridorDetalle& abridor)
    : estado_(estado), vista_(vista), comandos_(comandos), abridor_(abridor) {}

Seccion& SeccionesApi::seccion(int numero) {
    Seccion* s = estado_.seccion(numero);
    // An unknown number goes to fallar with ArgumentoNoValido before the reference is taken.
    if (!s) fallar(errores::ArgumentoNoValido, QStringLiteral("Sección inexistente."));
    return *s;
}

void SeccionesApi::conectarEventos(int numero) {
    Seccion* s = estado_.seccion(numero);
    // The header and sections without a grid get no events.
    if (!s || !s->jgr || numero == RejillaSolicitud) return;
    Rejilla* r = s->jgr;
    // The shared handlers (conversions, key check, add-new, after-update) go on first; the events
    // set below are different ones, so neither set overwrites the other.
    PrepararRejillaApi(numero, *r, *s->estado, guardas_,
                       [this, numero] { vista_.darFocoRejilla(numero); });
    const QString nombre = s->rejilla;
    // Wraps each handler so that an exception is shown under the grid's name plus the event
    // suffix, such as "_Change", instead of leaving the handler.
    const auto atrapar = [nombre](const char* evento, auto&& accion) {
        try {
            accion();
        } catch (const std::exception& e) {
            MostrarError(e, kFormularioSolicitudes, nombre + l(evento));
        }
    };
    EventosRejilla& ev = r->eventos();
    ev.cambio = [this, numero, atrapar] { atrapar("_Change", [&] { Cambio(numero); }); };
    ev.cambioFila = [this, numero, atrapar](int anterior) {
        atrapar("_RowColChange", [&] { CambioFila(numero, anterior); });
    };
    if (numero == RejillaDocumentos) {
        // The tick is the only cell the user changes in place.
        const int presentado = r->posicionColumna(QStringLiteral("Presentado"));
        // A click on the box ticks it before the grid moves its current cell there; the tick
        // dates the row only in that column.
        ev.despuesActualizarColumna = [this, r, presentado, atrapar](int columna) {
            if (columna != presentado) return;
            r->ponColumnaActual(columna);
            atrapar("_Click", [&] { ClicDocumentos(); });
        };
        // Documents stop here: with no double-click or key handler they open no detail editor.
        return;
    }
    ev.dobleClic = [this, numero, atrapar] { atrapar("_DblClick", [&] { DobleClic(numero); }); };
    ev.teclaPulsada = [this, numero, atrapar](int& codigo) {
        atrapar("_KeyDown", [&] { TeclaPulsada(numero, codigo); });
    };
}

// ---- Grid events

void SeccionesApi::MarcarCambioFila(Rejilla& /*rejilla*/, Barra& barra, bool& bCambio) {
    // Marks the whole editor changed, enables undo and sets the section's own flag, which
    // GuardarTodo reads to decide whether to save the section.
    estado_.MarcarCambio();
    barra.habilitarHerramienta(QStringLiteral("ID_Deshacer"), true);
    bCambio = true;
}

// Each state cell is written only when it differs: the write raises this handler again.
void SeccionesApi::Cambio(int numero) {
    Seccion& s = seccion(numero);
    if (!s.jgr || !s.tlb) return;
    Rejilla& r = *s.jgr;
    MarcarCambioFila(r, *s.tlb, s.estado->bCambio);
    // Producers and member groupings: Modificado becomes 1; Existe becomes 0 only when empty, so a
    // filled Existe stays as loaded.
    if (numero == RejillaProductores || numero == RejillaAPIs) {
        if (vQuitarNulo(vDameValorCelda(r, QStringLiteral("Modificado"))).toString() !=
            QLatin1String("1"))
            MeteValorR(r, QStringLiteral("Modificado"), 1);
        if (vQuitarNulo(vDameValorCelda(r, QStringLiteral("Existe"))).toString().isEmpty())
            MeteValorR(r, QStringLiteral("Existe"), 0);
    } else if (numero == RejillaUHC || numero == RejillaParcelas) {
        const QString estado = vQuitarNulo(vDameValorCelda(r, QStringLiteral("Modificada")))
                                   .toString()
                                   .trimmed();
        // Example: a loaded row with Modificada "0" becomes 2 on its first edit and a row with
        // none becomes 1; a later edit finds 2 or 1 and writes nothing.
        if (estado == QLatin1String("0"))
            MeteValorR(r, QStringLiteral("Modificada"), 2);
        else if (estado.isEmpty())
            MeteValorR(r, QStringLiteral("Modificada"), 1);
    }
    // The detail tools come on for an edited row, never on the new-row line.
    if (numero != RejillaDocumentos && r.filaActual() != kLineaNueva) {
        s.tlb->habilitarHerramienta(kVerdetalle, true);
        s.tlb->habilitarHerramienta(kModificar, true);
    }
}

void SeccionesApi::TeclaPulsada(int numero, int& codigo) {
    // UHC keystrokes are upper-cased as typed; a non-positive code is left as it is.
    if (numero == RejillaUHC && codigo > 0) codigo = QChar(codigo).toUpper().unicode();
    // Enter on the new-row line after a change moves to row 1 and turns the detail tools on; any
    // other key, or Enter elsewhere, does nothing more.
    if (codigo != 13) return;
    Seccion& s = seccion(numero);
    if (!s.jgr || !s.tlb) return;
    if (s.jgr->filaActual() != kLineaNueva || !s.estado->bCambio) return;
    s.jgr->ponFilaActual(1);
    s.tlb->habilitarHerramienta(kVerdetalle, true);
    s.tlb->habilitarHerramienta(kModificar, true);
}

void SeccionesApi::DobleClic(int numero) {
    Seccion& s = seccion(numero);
    // An empty grid opens nothing; otherwise the current row opens in view mode.
    if (!s.jgr || s.jgr->numFilas() < 1) return;
    VerDetalleSeccion(numero, ModoDetalle::Ver);
}

// The grid repaints the row it reaches itself; the counts follow its rows.
void SeccionesApi::CambioFila(int numero, int /*filaAnterior*/) {
    Seccion& s = seccion(numero);
    if (!s.jgr || !s.tlb) return;
    if (numero == RejillaDocumentos) {
        // For documents, delete follows borrarHabilitadoEnFila; when that gives no answer, the
        // tool stays as it was.
        if (const auto borrar = borrarHabilitadoEnFila(*s.jgr))
            s.tlb->habilitarHerramienta(QStringLiteral("ID_Borrar"), *borrar);
        return;
    }
    EstadoSolicitudes::HabilitarVerDetalle(*s.jgr, *s.tlb);
}

void SeccionesApi::ClicDocumentos() {
    Seccion& s = seccion(RejillaDocumentos);
    // The tick is dated with today's date.
    if (s.jgr) TratarClicDocumento(s.estado->datos, *s.jgr, QDate::currentDate());
}

// ---- Shared steps

void SeccionesApi::ReflejarCambioDetalle(int numero, bool bCambio, bool bForzar) {
    if (bCambio) estado_.MarcarCambio();
    // Refresh first, then edit over it when the detail changed something or the caller forces it,
    // so edit is the state applied last.
    estado_.PonerEstadoRejilla(BarraRefrescar, numero);
    if (bForzar || bCambio) estado_.PonerEstadoRejilla(BarraEdicion, numero);
}

void SeccionesApi::Borrar(int numero) {
    try {
        const Borrado* b = borradoDe(numero);
        Seccion& s = seccion(numero);
        if (!b || !s.jgr || !s.tlb) return;
        Rejilla& r = *s.jgr;
        // With a single row, row 1 is made current so that the key read below belongs to that row.
        if (r.numFilas() == 1) r.ponFilaActual(1);
        // Any answer other than "S" cancels.
        if (sMostrarMensaje(QString::fromUtf8(b->pregunta), QStringLiteral("P")) !=
            QLatin1String("S"))
            return;
        const QString clave = vQuitarNulo(vDameValorCelda(r, l(b->claveRejilla))).toString();
        // A producer or UHC that any parcel row names is refused with a message; an empty key
        // skips the check.
        if (b->usoEnParcelas && !clave.isEmpty()) {
            Seccion& p = seccion(RejillaParcelas);
            if (p.jgr && bUsandoEnRejilla(*p.jgr, l(b->usoEnParcelas), clave)) {
                sMostrarMensaje(
                    QStringLiteral("Imposible borrar el registro. Se encuentra en uso."),
                    QStringLiteral("M"));
                return;
            }
        }
        // A row never stored has no key yet: it only leaves the grid.
        const qint64 codigo = codigoMostrado(vista_);
        if (codigo != 0 && r.filaActual() != kLineaNueva && !clave.isEmpty()) {
            // Member grouping numbers stay text, keeping their stored leading 0; other keys go as
            // numbers when numeric. The delete is issued here through gAccesoDatos, not through
            // GuardarSolicitudApi.
            const QVariant valor = numero == RejillaAPIs ? QVariant(clave) : valorClave(clave);
            gAccesoDatos->Ejecutar(QStringLiteral("DELETE FROM ") + l(b->tabla) +
                                       QStringLiteral(" WHERE CI_SOLICITUD = ? AND ") +
                                       l(b->columnaTabla) + QStringLiteral(" = ?"),
                                   false, {codigo, valor});
        }
        ActualizarBarraRejilla(r, *s.tlb, s.estado->bCambio);
    } catch (const std::exception& e) {
        // Any failure, including one of the delete, is shown under "Borrar" and ends the call.
        MostrarError(e, kFormularioSolicitudes, QStringLiteral("Borrar"));
    }
}

// ---- Detail editors

namespace {

// The detail form for a section; empty for any other section, which VerDetalleSeccion refuses.
QString editorDe(int numero) {
    switch (numero) {
        case RejillaProductores:
            return QStringLiteral("frmMostrarProductores");
        case RejillaUHC:
            return QStringLiteral("frmMostrarUHC");
        case RejillaParcelas:
            return QStringLiteral("frmMostrarParcelas");
        case RejillaAPIs:
            return QStringLiteral("frmMostrarAPIs");
        default:
            return {};
    }
}

}  // namespace

ValoresDetalle SeccionesApi::valoresDetalle(int numero, int modo) const {
    ValoresDetalle v;
    v.formulario = editorDe(numero);
    // Parcel editors receive the request code as the fpCodigo field shows it.
    if (numero == RejillaParcelas) v.codSolicitud = vista_.texto(QStringLiteral("fpCodigo"));
    if (numero == RejillaUHC && modo == ModoDetalle::Cambiar) {
        // In use when a parcel names it: its description then stays as the parcels know it.
        Seccion* u = estado_.seccion(RejillaUHC);
        const DatosRejilla& parcelas = estado_.datos(RejillaParcelas).datos;
        const int columna = parcelas.columna(QStringLiteral("UHC"));
        const QString nombre = u && u->jgr ? vDameValorR(*u->jgr, QStringLiteral("D_UHC")).toString()
                                           : QString();
        // Example: a current UHC "NORTE" and a parcel naming "NORTE" set capar and stop the scan;
        // with no UHC column in the parcels, capar stays false.
        for (int i = 0; columna >= 0 && i < parcelas.lNumFilas && !v.capar; ++i)
            v.capar = vQuitarNulo(parcelas.matriz(columna, i)).toString() == nombre;
    }
    return v;
}

bool SeccionesApi::VerDetalleSeccion(int numero, int modo) {
    Seccion* s = estado_.seccion(numero);
    const QString nombre = editorDe(numero);
    if (!s || !s->jgr || nombre.isEmpty() || !esFilaConEditor(numero)) return false;
    // The values the editor takes are read from the row it will show.
    if (!hayFilaParaEditor(*s->jgr, modo)) return false;
    // The editor is owned here and destroyed when this call returns, after VerDetalle.
    std::unique_ptr<EditorDetalle> editor = abridor_.crear(nombre);
    if (!editor) return false;
    VerDetalle(*s->jgr, *editor, s->estado->bCambio, modo, valoresDetalle(numero, modo));
    return true;
}

}  // namespace pi
