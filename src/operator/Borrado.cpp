/*
 * Deletes rows of an operator request: one row of a section grid, one activity with the rows that
 * hang from it, every activity of a request, or all its API producers; it also undoes a section's
 * unsaved edits. Each delete builds its WHERE clause with Condicion, binds every value through
 * valorClave, and runs it with borrarDonde through gAccesoDatos. A delete that spans tables goes
 * inside one EnTransaccion call, dependents first and the owning table last. The grids and
 * toolbars are then brought in line through ActualizarBarraRejilla, CargajgrRejilla and
 * PonerEstadoRejilla. The SeccionesEditor methods catch std::exception and show it with
 * MostrarError under the method's name.
 */
#include "operator/SeccionesEditor.h"

#include "app/Errores.h"
#include "app/Globales.h"
#include "app/Mensajes.h"
#include "app/Puntero.h"
#include "app/cClaseDatosDAO.h"
#include "common/DatosRejilla.h"
#include "operator/CargaSecciones.h"
#include "operator/CierreSolicitud.h"
#include "operator/EstadoEditor.h"
#include "operator/TablaSecciones.h"
#include "operator/VistaEditor.h"
#include "platform/rejilla/Rejilla.h"

#include <iterator>
#include <utility>
#include <vector>

namespace pi {

using namespace numero_rejilla;

namespace {

// The parcels table. Borrar both looks here for references to the row it deletes and deletes a
// producer's parcels from it.
const QString kParcelas = QStringLiteral("SOL_EXPLOTACIONES_AGRARIAS");
const QString kEnUso = QStringLiteral("Imposible borrar el registro. Se encuentra en uso.");

// These columns are bound as text whatever they hold, so a code such as "007" keeps its leading
// zeros instead of becoming the number 7.
bool esTexto(const QString& columna) {
    return columna == QLatin1String("C_PRODUCTO") || columna == QLatin1String("CI_OPERMAN") ||
           columna == QLatin1String("CI_OPERPROV") || columna == QLatin1String("T_MARCA_COMERCIAL");
}

// A key as it is bound: text columns as text, the others as whole numbers when they read as
// one (64-bit), else as the text itself.
QVariant valorClave(const QString& columna, const QString& valor) {
    if (esTexto(columna)) return valor;
    // Example: C_REGLAMENTO " 12 " parses to the 64-bit number 12, while "12A" fails to parse and
    // is bound as the untrimmed text.
    bool ok = false;
    const qint64 n = valor.trimmed().toLongLong(&ok);
    return ok ? QVariant(n) : QVariant(valor);
}

// A condition of column = ? terms over the program's own column names, with its values.
struct Condicion {
    // Kept in step with valores: the n-th ? of texto() takes the n-th value, so a term and its
    // value are only ever added together, through y.
    QStringList columnas;
    QVariantList valores;
    void y(const QString& columna, const QVariant& valor) {
        columnas << columna + QStringLiteral(" = ?");
        valores << valor;
    }
    // Example: y("CI_SOLICITUD", 5) then y("C_PRODUCTO", "A1") give "CI_SOLICITUD = ? AND
    // C_PRODUCTO = ?" with the values 5 and "A1". A condition with no terms gives empty text.
    QString texto() const { return columnas.join(QStringLiteral(" AND ")); }
};

// Table and column names are spliced into the SQL and only the values are bound. Callers pass
// names from this file's constants or from the section protocol.
void borrarDonde(const QString& tabla, const Condicion& c) {
    gAccesoDatos->Ejecutar(
        QStringLiteral("DELETE FROM ") + tabla + QStringLiteral(" WHERE ") + c.texto(), false,
        c.valores);
}

// The tables of an activity's rows with their request column, the activity's own last.
using TablaSolicitud = std::pair<const char*, const char*>;
// Each table is paired with the column that names the request in it, because that column differs
// (CI_SOLICITUD, CI_SOLICITUD_PARA, CI_SOLICITUD_DE). The list order is the deletion order, and
// the activity table's last place is how ActividadesGuardadas finds it.
const TablaSolicitud kActividadO[] = {{"SOL_EXPLOTACIONES_AGRARIAS", "CI_SOLICITUD"},
                                      {"SOL_GARANTIA_ACTIVIDADES", "CI_SOLICITUD"},
                                      {"SOL_OPER_MANIPULADORES", "CI_SOLICITUD_PARA"},
                                      {"SOL_ACTIVIDADES", "CI_SOLICITUD"}};
const TablaSolicitud kActividadM[] = {{"SOL_OPER_MANIPULADORES_M", "CI_SOLICITUD_PARA"},
                                      {"SOL_MARCAS_COMERCIALES_M", "CI_SOLICITUD"},
                                      {"SOL_OPER_PROVEEDORES", "CI_SOLICITUD_DE"},
                                      {"SOL_ACTIVIDADES_M", "CI_SOLICITUD"}};
// Brands of a production activity: nothing writes them, but a request may still hold some.
const TablaSolicitud kMarcasO{"SOL_MARCAS_COMERCIALES", "CI_SOLICITUD"};

}  // namespace

bool ActividadesGuardadas(qint64 codigo, bool produccion) {
    const auto& tablas = produccion ? kActividadO : kActividadM;
    // Index 3, the activity table: SOL_ACTIVIDADES for production and SOL_ACTIVIDADES_M otherwise.
    // The result is true when any row there carries the request code.
    const TablaSolicitud& t = tablas[std::size(tablas) - 1];
    return gAccesoDatos->LeerFila(QString::fromLatin1(t.first),
                                  QString::fromLatin1(t.second) + QStringLiteral(" = ?"),
                                  {codigo});
}

// Deletes every activity of the request with its dependents, matching on the request column alone.
// For production the brands table goes first, then the list in its order.
void BorrarActividadesSolicitud(qint64 codigo, bool produccion) {
    gAccesoDatos->EnTransaccion([&] {
        const auto borrar = [&](const TablaSolicitud& t) {
            Condicion c;
            c.y(QString::fromLatin1(t.second), codigo);
            borrarDonde(QString::fromLatin1(t.first), c);
        };
        if (produccion) borrar(kMarcasO);
        for (const TablaSolicitud& t : produccion ? kActividadO : kActividadM) borrar(t);
    });
}

// Deletes the current row of section numero from the grid and, when the row is stored, from its
// table together with its dependents. bSinPreguntar skips the confirmation but not the in-use
// check.
void SeccionesEditor::Borrar(int numero, bool bSinPreguntar) {
    try {
        Seccion* s = estado_.seccion(numero);
        const FilaSeccion* b = protocoloDe(numero, estado_.sTipoActividad);
        if (!s || !s->jgr || !s->tlb || !b || !b->tabla) return;
        Rejilla& rejilla = *s->jgr;
        // With a single row, the key is read from row 1 even when no row is chosen.
        if (rejilla.numFilas() == 1) rejilla.ponFilaActual(1);
        const QString campoClave = QString::fromLatin1(b->campoClave);
        const QString sValor = vDameValorR(rejilla, campoClave).toString();
        const qint64 codigo = codigoSolicitud(vista_);
        const bool productores = numero == RejillaProductores;
        const bool servicios = numero == RejillaServTecnicos;
        QString pregunta = QString::fromUtf8(b->pregunta);
        bool conParcelas = false;
        // For a producer with a key, the question gains a note on whether it owns parcels.
        // conParcelas later decides both the parcel delete and the parcel grid reload.
        if (productores && !sValor.isEmpty()) {
            conParcelas = gAccesoDatos->LeerFila(
                kParcelas, QStringLiteral("CI_SOLICITUD = ? AND CI_PRODUCTOR = ?"),
                {codigo, valorClave(campoClave, sValor)});
            pregunta +=
                QLatin1Char('\n') +
                (conParcelas ? QStringLiteral("Nota: Esta acción eliminará todas las "
                                              "Parcelas Agrícolas del Productor "
                                              "actualmente seleccionado.")
                             : QStringLiteral("Nota: Actualmente el Productor "
                                              "seleccionado carece de Parcelas Agrícolas."));
        }
        // Only the answer "S" goes on; any other answer leaves everything as it was.
        if (!bSinPreguntar && sMostrarMensaje(pregunta, QStringLiteral("P")) != QLatin1String("S"))
            return;
        // A technical-service or UHC row that a parcel of this request still references under the
        // same key column is refused here, after the question, and nothing is deleted.
        if ((servicios || numero == RejillaUHC) && !sValor.isEmpty() &&
            gAccesoDatos->LeerFila(
                kParcelas,
                QStringLiteral("CI_SOLICITUD = ? AND ") + campoClave + QStringLiteral(" = ?"),
                {codigo, valorClave(campoClave, sValor)})) {
            sMostrarMensaje(kEnUso, QStringLiteral("M"));
            return;
        }
        // The row counts as stored only when it has a key and, for sections tied to a saved
        // activity, when that activity's code label is not "0". Otherwise only the grid row goes.
        bool enBase = !sValor.isEmpty();
        if (b->etiqueta == ActividadGuardada::RegO)
            enBase = enBase && estado_.lblCodReg != QLatin1String("0");
        if (b->etiqueta == ActividadGuardada::RegM)
            enBase = enBase && estado_.lblCodReg_M != QLatin1String("0");
        if (b->etiqueta == ActividadGuardada::TipoM)
            enBase = enBase && estado_.lblCodTipoActiv_M != QLatin1String("0");
        if (codigo != 0 && enBase) {
            // The WHERE clause holds the request column, the row key, then each activity column of
            // the protocol row. Each activity value comes from the form's code labels, the plain
            // or _M label chosen by RegO.
            Condicion c;
            c.y(QString::fromLatin1(b->campoSolicitud), codigo);
            c.y(campoClave, valorClave(campoClave, sValor));
            const bool o = b->etiqueta == ActividadGuardada::RegO;
            for (const char* col : b->actividad) {
                const QString columna = QString::fromLatin1(col);
                // Any activity column other than the four named takes the service code label.
                const QString v =
                    columna == QLatin1String("C_REGLAMENTO")
                        ? (o ? estado_.lblCodReg : estado_.lblCodReg_M)
                    : columna == QLatin1String("C_PRODUCTO")
                        ? (o ? estado_.lblCodProd : estado_.lblCodProd_M)
                    : columna == QLatin1String("C_TIPOACT")  ? estado_.lblCodTipoActiv_M
                    : columna == QLatin1String("C_GARANTIA") ? estado_.lblCodGarantia_M
                                                             : estado_.lblCodSerTec_M;
                c.y(columna, valorClave(columna, v));
            }
            // Parcels and service titles use the same condition as the section table and are
            // deleted before it, in one EnTransaccion call.
            gAccesoDatos->EnTransaccion([&] {
                if (productores && conParcelas) borrarDonde(kParcelas, c);
                if (servicios) borrarDonde(QStringLiteral("SOL_TITULOS_SSTT"), c);
                borrarDonde(QString::fromLatin1(b->tabla), c);
            });
            // The parcel grid is read again so that it no longer shows the deleted producer's
            // parcels.
            if (productores && conParcelas) {
                Seccion* p = estado_.seccion(RejillaExplotaciones);
                if (p->jgr)
                    CargajgrRejilla(estado_, vista_, *p->jgr, p->estado->datos,
                                    RejillaExplotaciones, p->estado->bCambio);
                estado_.PonerEstadoRejilla(BarraNavegacion, RejillaExplotaciones);
            }
        }
        // Runs whether or not the row was stored, so courses attached to an unsaved service row go
        // too. A non-numeric key becomes 0 here.
        if (servicios) estado_.cursos.QuitarCursosServicio(sValor.toLongLong());
        // The grid and its toolbar are updated last, also when nothing was deleted from the
        // database.
        ActualizarBarraRejilla(rejilla, *s->tlb, s->estado->bCambio);
    } catch (const std::exception& e) {
        MostrarError(e, kFormularioOperador, QStringLiteral("Borrar"));
    }
}

// Deletes one activity and its rows in every table of the activity list. It returns true also for
// activity types other than O and M, where nothing is done, and false only when an error was
// shown.
bool SeccionesEditor::BorraHijosYPadre(const QVariant& tipoAct, const QString& producto,
                                       qint64 reglamento, qint64 garantia, qint64 serTec) {
    try {
        const qint64 codigo = codigoSolicitud(vista_);
        const bool o = estado_.sTipoActividad == QLatin1String("O");
        if (!o && estado_.sTipoActividad != QLatin1String("M")) return true;
        // The condition is rebuilt for each table because each names the request in its own
        // column. O matches regulation and product; M matches type, product, regulation, guarantee
        // and service. A type "3" is bound as the number 3.
        const auto condicion = [&](const char* campoSolicitud) {
            Condicion c;
            c.y(QString::fromLatin1(campoSolicitud), codigo);
            if (o) {
                c.y(QStringLiteral("C_REGLAMENTO"), reglamento);
                c.y(QStringLiteral("C_PRODUCTO"), producto);
            } else {
                c.y(QStringLiteral("C_TIPOACT"),
                    valorClave(QStringLiteral("C_TIPOACT"), tipoAct.toString()));
                c.y(QStringLiteral("C_PRODUCTO"), producto);
                c.y(QStringLiteral("C_REGLAMENTO"), reglamento);
                c.y(QStringLiteral("C_GARANTIA"), garantia);
                c.y(QStringLiteral("CI_SERTEC"), serTec);
            }
            return c;
        };
        // The activity table comes last in each list, so its row goes after its dependents.
        gAccesoDatos->EnTransaccion([&] {
            for (const auto& [tabla, campo] : o ? kActividadO : kActividadM)
                borrarDonde(QString::fromLatin1(tabla), condicion(campo));
        });
        return true;
    } catch (const std::exception& e) {
        MostrarError(e, kFormularioOperador, QStringLiteral("BorraHijosYPadre"));
        return false;
    }
}

// Deletes the chosen row of the O or M activity grid. It returns false when there is no row, the
// type is neither O nor M, the user declines, or the database delete fails; it returns true once
// the grid and sections are updated.
bool SeccionesEditor::BorrarActividad(bool bSinPreguntar) {
    try {
        const bool o = estado_.sTipoActividad == QLatin1String("O");
        if (!o && estado_.sTipoActividad != QLatin1String("M")) return false;
        const int numero = o ? RejillaActividades : RejillaActividadesM;
        Seccion* s = estado_.seccion(numero);
        if (!s->jgr || !s->tlb || s->jgr->numFilas() == 0) return false;
        Rejilla& r = *s->jgr;
        // With bSinPreguntar and no row chosen, the first row is taken, under a Volviendo guard on
        // bVolviendo_.
        if (bSinPreguntar && r.filaActual() == 0) {
            // Deleting them all (the API mark) needs no row chosen: it takes the first.
            Volviendo v(bVolviendo_);
            r.ponFilaActual(1);
        }
        const auto valor = [&](const char* clave) {
            return vDameValorR(r, QString::fromLatin1(clave)).toString();
        };
        // By its codes: a stored row whose names the code tables dropped is no blank row.
        const bool blanca = valor("C_REGLAMENTO").isEmpty() && valor("C_PRODUCTO").isEmpty();
        const QString pregunta =
            o ? QStringLiteral(
                    "Borrar la actividad seleccionada supondrá eliminar "
                    "definitivamente los datos asociados de ") +
                    QStringLiteral(
                        "las Parcelas Agrícolas, las declaraciones de operadores "
                        "manipuladores y/o obtentores, ") +
                    QStringLiteral(
                        "las marcas comerciales y las garantías de calidad. ¿Desea "
                        "continuar?")
              : QStringLiteral(
                    "Borrar la actividad seleccionada supondrá eliminar "
                    "definitivamente los datos asociados de ") +
                    QStringLiteral(
                        "las declaraciones de operadores manipuladores y/o "
                        "obtentores, ") +
                    QStringLiteral("y las marcas comerciales. ¿Desea continuar?");
        // A blank row is dropped without asking.
        if (!bSinPreguntar && !blanca &&
            sMostrarMensaje(pregunta, QStringLiteral("P")) != QLatin1String("S"))
            return false;
        const std::vector<const char*> claves =
            o ? std::vector<const char*>{"C_REGLAMENTO", "C_PRODUCTO"}
              : std::vector<const char*>{"C_TIPOACT", "C_PRODUCTO", "C_REGLAMENTO", "C_GARANTIA",
                                         "CI_SERTEC"};
        // Only a row of a saved request that is not kLineaNueva, not marked Modificada "1", and
        // has every key filled is deleted from the database. For example, an M row with CI_SERTEC
        // empty only leaves the grid.
        bool guardada = codigoSolicitud(vista_) != 0 && r.filaActual() != kLineaNueva &&
                        valor("Modificada") != QLatin1String("1");
        for (const char* c : claves) guardada = guardada && !valor(c).isEmpty();
        if (guardada) {
            // For O only product and regulation are used; the "null" type and the zero guarantee
            // and service are ignored by that branch.
            const bool hecho = o ? BorraHijosYPadre(QStringLiteral("null"), valor("C_PRODUCTO"),
                                                    valor("C_REGLAMENTO").toLongLong(), 0, 0)
                                 : BorraHijosYPadre(valor("C_TIPOACT"), valor("C_PRODUCTO"),
                                                    valor("C_REGLAMENTO").toLongLong(),
                                                    valor("C_GARANTIA").toLongLong(),
                                                    valor("CI_SERTEC").toLongLong());
            // Nothing was deleted: the row stays with its dependents.
            if (!hecho) return false;
        }
        // The rows left in memory belong to the activity just deleted: nothing is offered for
        // saving, and the sections follow the activity that becomes current.
        {
            Volviendo v(bVolviendo_);
            ActualizarBarraRejilla(r, *s->tlb, s->estado->bCambio);
        }
        estado_.PonerEstadoRejilla(BarraRefrescar, numero);
        SeleccionarActividad();
        return true;
    } catch (const std::exception& e) {
        MostrarError(e, kFormularioOperador, QStringLiteral("BorrarActividad"));
    }
    return false;
}

// Deletes every API producer of the request from SOL_PRODUCTORES_API in one statement, then
// updates the producer grid. It returns true unless an error was shown.
bool SeccionesEditor::BorrarProductores() {
    try {
        Seccion* s = estado_.seccion(RejillaProductores);
        gAccesoDatos->Ejecutar(
            QStringLiteral("DELETE FROM SOL_PRODUCTORES_API WHERE CI_SOLICITUD = ?"), false,
            {codigoSolicitud(vista_)});
        if (s->jgr && s->tlb) {
            // Every producer goes, one grid row a call, whichever row was chosen (or none).
            if (s->jgr->numFilas() > 0 && s->jgr->filaActual() < 1) s->jgr->ponFilaActual(1);
            ActualizarBarraRejilla(*s->jgr, *s->tlb, s->estado->bCambio);
        }
        estado_.PonerEstadoRejilla(BarraRefrescar, RejillaProductores);
        return true;
    } catch (const std::exception& e) {
        MostrarError(e, kFormularioOperador, QStringLiteral("BorrarProductores"));
    }
    return false;
}

// Drops the unsaved edits of section numero and reloads it; the user is asked to discard only when
// the section has changes, and refusing stops here. For the request section it either resets a new
// request or reads the stored one again.
void SeccionesEditor::Deshacer(int numero) {
    try {
        Seccion* s = estado_.seccion(numero);
        if (!s || !s->jgr) return;
        DatosSeccion& d = *s->estado;
        if (d.bCambio && !bDescartarCambios(vista_.nombre(), false)) return;
        Rejilla& r = *s->jgr;
        if (numero != RejillaSolicitud) {
            // A negative current row is the row being added. It is removed with deletion allowed
            // just for that call, and adding is turned off.
            if (r.filaActual() < 0) {
                r.ponPermitirBorrar(true);
                r.borrarFilaActual();
                r.ponPermitirBorrar(false);
                r.ponPermitirAnadir(false);
                r.ponFilaActual(0);
                // When row 0 could be set, undo and delete are disabled while redrawing is paused.
                // The documents toolbar keeps its delete tool.
                if (r.filaActual() == 0 && s->tlb) {
                    s->tlb->ponRedibujar(false);
                    s->tlb->habilitarHerramienta(QStringLiteral("ID_Deshacer"), false);
                    if (numero != RejillaDocumentos)
                        s->tlb->habilitarHerramienta(QStringLiteral("ID_Borrar"), false);
                    s->tlb->ponRedibujar(true);
                }
            }
            r.ponPermitirAnadir(false);
            // The grid is refilled from the section's data. If that leaves no change pending, the
            // section stops being new and its toolbar returns to navigation and refresh.
            CargajgrRejilla(estado_, vista_, r, d.datos, numero, d.bCambio);
            if (!d.bCambio) {
                d.bAlta = false;
                estado_.PonerEstadoRejilla(BarraNavegacion, numero);
                estado_.PonerEstadoRejilla(BarraRefrescar, numero);
            }
        } else if (estado_.bAltaSolicitud()) {
            // What this new request stored at once (services, courses) goes, as on closing.
            DescartarSolicitudNoGuardada(codigoSolicitud(vista_));
            // CargaSolicitud is held until the end of this branch, while the form is cleared and
            // the sections are read again.
            CargaSolicitud carga(estado_, CargaSolicitud::Alcance::Entera);
            // The new request sits on the last row.
            r.ponFilaActual(r.numFilas());
            HabilitarBotonesNavegacion(estado_);
            estado_.bCambioSolicitud() = true;
            estado_.bAltaSolicitud() = true;
            vista_.LimpiaForm(1);
            vista_.ponDocumentosVisibles(false);
            vista_.ponMarcado(QStringLiteral("optPerFisica"), false);
            vista_.ponMarcado(QStringLiteral("optPerJuridica"), true);
            // The flag stays set while the sections are read again, so that nothing they fill
            // counts as a change; the tools then are those of a new request.
            RecargarSecciones(estado_, vista_);
            estado_.PonerEstadoRejilla(BarraRefrescar, RejillaSolicitud);
            estado_.PonerEstadoRejilla(BarraNavegacion, RejillaSolicitud);
            estado_.bCambioSolicitud() = false;
        } else {
            // A stored request is read again and its change flag is cleared.
            CargaDatos(estado_, vista_);
            estado_.PonerEstadoRejilla(BarraRefrescar, RejillaSolicitud);
            estado_.bCambioSolicitud() = false;
        }
    } catch (const std::exception& e) {
        MostrarError(e, kFormularioOperador, QStringLiteral("Deshacer"));
    }
    // Reached after the try completes or after an error is shown; the early returns above leave
    // without it.
    PunteroNormal();
}

}  // namespace pi
