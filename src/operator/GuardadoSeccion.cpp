/*
 * Carries one save of a request: the context every saver shares and the two row walks most section
 * savers follow. ContextoGuardado keeps, per save, one key numbering per table and column, one
 * prepared statement per SQL text, and the warnings for keys given past their file width. ejecutar
 * wraps a saver's body with the hourglass and turns any exception into a reported failure that
 * names the section and row last set by enFila. GuardarPorEstado walks rows by their Modificada
 * state and GuardarPorExistencia by Existe and Modificado. Both end in terminarSeccion, which
 * refreshes the grid, clears the changed flag, sets the toolbar and tells pending warnings.
 */
#include "operator/GuardadoSeccion.h"

#include "app/Errores.h"
#include "app/Globales.h"
#include "app/Mensajes.h"
#include "app/Puntero.h"
#include "app/cClaseDatosDAO.h"
#include "common/ClavesSolicitud.h"
#include "common/Comun.h"
#include "common/DatosRejilla.h"
#include "operator/CeldasGuardado.h"
#include "operator/EstadoEditor.h"
#include "operator/VistaEditor.h"
#include "platform/core/Fallo.h"
#include "platform/core/NumerosError.h"
#include "platform/db/Database.h"
#include "platform/db/Identificador.h"
#include "platform/rejilla/Rejilla.h"

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

namespace pi {

SolicitudGuardado solicitudDe(const VistaEditor& vista) {
    const auto t = [&](const char* control) { return vista.texto(QString::fromLatin1(control)); };
    SolicitudGuardado s;
    s.textoCodigo = t("fpCodigo").trimmed();
    // toLongLong gives 0 for empty or non-numeric text, while textoCodigo keeps the text as shown.
    s.codigo = s.textoCodigo.toLongLong();
    s.cifNif = t("fpCifNif");
    s.apellido1 = t("fpApell1");
    s.apellido2 = t("fpApell2");
    s.nombre = t("fpNombre");
    return s;
}

ContextoGuardado::ContextoGuardado(ConjuntoSecciones& c, cClaseDatosDAO& d, SolicitudGuardado s,
                                   QString f)
    : conjunto(c), dao(d), solicitud(std::move(s)), formulario(std::move(f)) {}

ContextoGuardado::~ContextoGuardado() = default;

DatosSeccion& ContextoGuardado::seccion(int numero) {
    return conjunto.datos(numero);
}

Guardado::Guardado(EstadoEditor& e, VistaEditor& v, cClaseDatosDAO& d, SolicitudGuardado s,
                   SeccionesEditor* sec)
    : ContextoGuardado(e, d, std::move(s), v.nombre()), estado(e), vista(v), secciones(sec) {}

Guardado::~Guardado() = default;

void Guardado::seccionGuardada(int numero) {
    estado.PonerEstadoRejilla(BarraRefrescar, numero);
}

// Each table's numbering, made at its first new row of the save (NumeracionClave: the one rule
// of every saver and of the renumbering on opening).
NumeracionClave& ContextoGuardado::numeracion(const QString& tabla, const QString& columna) {
    // Upper-casing makes "sol_uhcs.ci_uhc" and "SOL_UHCS.CI_UHC" share one numbering; the slot is
    // null only on the first lookup of the save, which is when the numbering is made.
    auto& n = claves_[tabla.toUpper() + QLatin1Char('.') + columna.toUpper()];
    if (n) return *n;
    // A number the file does not write is numbered the same, within its request and with no
    // field to fill.
    const ClaveFichero* fichero = claveFichero(tabla, columna);
    // Without a file entry, a ClaveFichero is built on the spot from the table and column, with
    // CI_SOLICITUD and the largest qint64. The numbering is made once, against the open database
    // and the request code.
    n = std::make_shared<NumeracionClave>(baseDatosAbierta(),
                                          fichero ? *fichero
                                                  : ClaveFichero{tabla,
                                                                 columna,
                                                                 QStringLiteral("CI_SOLICITUD"),
                                                                 std::numeric_limits<qint64>::max(),
                                                                 {},
                                                                 {}},
                                          solicitud.codigo);
    return *n;
}

void ContextoGuardado::clavesEnRejilla(const QString& tabla, const QString& columna,
                                       const DatosRejilla& datos, int columnaClave) {
    NumeracionClave& n = numeracion(tabla, columna);
    for (int fila = 0; fila < datos.lNumFilas; ++fila) {
        bool numero = false;
        // An empty or non-numeric cell, or a key of 0 or less, reserves nothing.
        const qint64 clave = datos.matriz(columnaClave, fila).toLongLong(&numero);
        if (numero && clave > 0) n.ocupar(clave);
    }
}

qint64 ContextoGuardado::siguienteClave(const QString& tabla, const QString& columna) {
    NumeracionClave& n = numeracion(tabla, columna);
    const qint64 clave = n.siguiente();
    // A warning is queued once per save: two keys past the width in the same table give one
    // message.
    if (n.pasada()) {
        const QString aviso = avisoFilasDeMas(n.clave());
        if (!filasDeMas_.contains(aviso) && !avisadas_.contains(aviso)) filasDeMas_ << aviso;
    }
    return clave;
}

void ContextoGuardado::avisarFilasDeMas() {
    while (!filasDeMas_.isEmpty()) {
        // Each warning moves to avisadas_ before it is shown, so a later key of the same kind in
        // this save does not queue it again.
        const QString aviso = filasDeMas_.takeFirst();
        avisadas_ << aviso;
        // The hourglass is cleared so the message is not shown under it.
        PunteroNormal();
        sMostrarMensaje(aviso, QStringLiteral("M"));
    }
}

db::Statement& ContextoGuardado::sentencia(const QString& sql) {
    auto& st = sentencias_[sql];
    // The statement lives on the heap as long as the context, so the returned reference stays
    // valid while the hash grows.
    if (!st) st = std::make_shared<db::Statement>(baseDatosAbierta().prepare(sql));
    return *st;
}

QString nombreSeccion(int numero) {
    using namespace numero_rejilla;
    // Both activity grids share one name; any number not listed falls back to the request's own
    // data.
    switch (numero) {
        case RejillaProductores:
            return QStringLiteral("Productores");
        case RejillaDocumentos:
            return QStringLiteral("Documentación que adjunta");
        case RejillaMarcas:
            return QStringLiteral("Marcas comerciales");
        case RejillaActividades:
        case RejillaActividadesM:
            return QStringLiteral("Actividades");
        case RejillaServTecnicos:
            return QStringLiteral("Servicios técnicos");
        case RejillaUHC:
            return QStringLiteral("Unidades homogéneas de cultivo");
        case RejillaExplotaciones:
            return QStringLiteral("Parcelas agrícolas");
        case RejillaManipuladores:
            return QStringLiteral("Operadores manipuladores");
        case RejillaObtentores:
            return QStringLiteral("Operadores obtentores");
        case RejillaGarantias:
            return QStringLiteral("Garantías de calidad");
        case RejillaParcelas:
            return QStringLiteral("Parcelas");
        case RejillaAPIs:
            return QStringLiteral("Agrupaciones que integran la Unión");
        default:
            return QStringLiteral("Datos de la solicitud");
    }
}

bool ContextoGuardado::ejecutar(const char* procedimiento, const std::function<bool()>& cuerpo) {
    PunteroEspera();
    // A saver starts with no row; one run inside another (the UHC link of a parcel) keeps the
    // row of the saver that runs it.
    if (anidados_ == 0) enFila(-1, -1);
    // Counts the nesting depth and restores it on leaving, also when cuerpo throws, so only the
    // outermost run clears the row.
    struct Anidado {
        int& n;
        explicit Anidado(int& a) : n(++a) {}
        ~Anidado() { --n; }
    } anidado(anidados_);
    bool bien = false;
    try {
        bien = cuerpo();
    } catch (const std::exception& e) {
        PunteroNormal();
        informado_ = true;
        // Clearing the section and row here keeps a later failure in this save from being placed
        // at this row unless enFila sets it again.
        const int numero = std::exchange(numeroEnCurso_, -1);
        const int fila = std::exchange(filaEnCurso_, -1);
        const QString nombre = QString::fromLatin1(procedimiento);
        QString texto = QString::fromUtf8(e.what());
        if (numero >= 0) {
            const QString lugar = nombreSeccion(numero);
            // A duplicate key at a known row is only logged and then told plainly; row 2 of the
            // brands gives "Ese registro ya existe: Marcas comerciales, fila 3.".
            if (datosFallo(e).numero == errores::ClaveDuplicada && fila >= 0) {
                // Logged as any failure, told as a plain message that says where.
                MostrarError(e, formulario, nombre, texto, Aviso::SoloRegistro);
                sMostrarMensaje(
                    QStringLiteral("Ese registro ya existe: %1, fila %2.").arg(lugar).arg(fila + 1),
                    QStringLiteral("M"));
                return false;
            }
            // Any other failure inside a section shows the section's name before the failure's
            // description, in place of the raw text.
            texto = lugar + QStringLiteral(": ") + datosFallo(e).descripcion;
        }
        MostrarError(e, formulario, nombre, texto);
        return false;
    }
    // A false from cuerpo restores the pointer too, but does not mark the failure as told here.
    PunteroNormal();
    return bien;
}

int columnaSeccion(const DatosRejilla& datos, const QString& clave) {
    const int c = datos.columna(clave);
    // fallar raises, so a saver running inside ejecutar reports the missing column as any other
    // failure.
    if (c < 0)
        fallar(errores::FueraDeIntervalo,
               QStringLiteral("La rejilla no tiene la columna %1").arg(clave));
    return c;
}

namespace {

int estadoFila(const DatosRejilla& datos, int cMod, int fila) {
    const QVariant& v = datos.matriz(cMod, fila);
    // A null cell counts as state 0, unchanged.
    return v.isNull() ? 0 : v.toInt();
}

// A stored row: Existe 1. A stored row was changed: Modificado other than 0 (empty counts as
// unchanged).
bool existe(const QVariant& v) {
    // " 1 " counts as stored; any other text, such as "0" or "2", marks a row to insert.
    return !celdaVacia(v) && v.toString().trimmed() == QLatin1String("1");
}
bool modificado(const QVariant& v) {
    if (celdaVacia(v)) return false;
    bool numero = false;
    const double d = v.toString().trimmed().toDouble(&numero);
    // Non-numeric text counts as changed: "0.0" is unchanged, while "-1" and "x" are changed.
    return !numero || d != 0;
}

}  // namespace

void refrescarSeccion(ContextoGuardado& g, int numero) {
    Seccion* s = g.conjunto.seccion(numero);
    if (s && s->jgr) PseudoRebind(*s->jgr, s->jgr->numFilas() - 1);
}

void terminarSeccion(ContextoGuardado& g, int numero) {
    // The grid is refreshed before the flag is cleared, the toolbar set and the pending warnings
    // told.
    refrescarSeccion(g, numero);
    g.seccion(numero).bCambio = false;
    g.seccionGuardada(numero);
    g.avisarFilasDeMas();
}

bool bGuardarParcial(ContextoGuardado& g, DatosRejilla& datos, int fila, const QString& tabla,
                     const QString& claveRejilla, const Condicion& donde, const QString& claveTabla,
                     bool& nueva) {
    const int cMod = columnaSeccion(datos, QStringLiteral("Modificada"));
    nueva = estadoFila(datos, cMod, fila) == estado_fila::FilaNueva;
    if (nueva) {
        // The new key goes into the grid before the row is written, and the emptied buffer leaves
        // unset columns to the table's defaults.
        datos.matriz(columnaSeccion(datos, claveRejilla), fila) =
            g.siguienteClave(tabla, claveTabla);
        g.dao.VaciarFila(tabla);
        return true;
    }
    // For a row that is not new, LeerFila's result decides; it is false when the stored row is
    // gone.
    return g.dao.LeerFila(tabla, donde.clausula, donde.valores);
}

bool GuardarPorEstado(ContextoGuardado& g, const SeccionPorEstado& s) {
    DatosRejilla& datos = g.seccion(s.numero).datos;
    refrescarSeccion(g, s.numero);
    if (datos.lNumFilas > 0) {
        const int cMod = columnaSeccion(datos, QStringLiteral("Modificada"));
        const int cSol = columnaSeccion(datos, s.claveSolicitud);
        const int cClave = columnaSeccion(datos, s.claveRejilla);
        const QString ciSolicitud = QStringLiteral("CI_SOLICITUD");
        // A new row never takes a number another row of the grid still holds.
        for (int fila = 0; fila < datos.lNumFilas; ++fila)
            if (estadoFila(datos, cMod, fila) == estado_fila::FilaNueva) {
                // The grid's keys are reserved once, and only when some row is new, so a walk with
                // no new row reads nothing more.
                g.clavesEnRejilla(s.tabla, s.claveTabla, datos, cClave);
                break;
            }
        for (int fila = 0; fila < datos.lNumFilas; ++fila) {
            // State 0 is skipped; state 2 and any other state are written.
            if (estadoFila(datos, cMod, fila) == estado_fila::FilaSinCambios) continue;
            // Set per row so that a failure raised while writing names this section and row.
            g.enFila(s.numero, fila);
            bool nueva = false;
            if (s.guardarFila) {
                nueva = estadoFila(datos, cMod, fila) == estado_fila::FilaNueva;
                // This path skips bGuardarParcial, so a new row's key is given here before
                // guardarFila runs.
                if (nueva) datos.matriz(cClave, fila) = g.siguienteClave(s.tabla, s.claveTabla);
                if (!s.guardarFila(fila, nueva)) return false;
            } else if (!bGuardarParcial(g, datos, fila, s.tabla, s.claveRejilla, s.donde(fila),
                                        s.claveTabla, nueva)) {
                return false;
            } else if (!s.columnas(fila, nueva)) {
                return false;
            } else if (nueva) {
                // Only a new row gets the request code and its key in the buffer; a changed row
                // keeps those of its stored row.
                g.dao.campo(s.tabla, ciSolicitud, g.solicitud.textoCodigo);
                g.dao.campo(s.tabla, s.claveTabla, datos.matriz(cClave, fila));
                g.dao.Nuevo(s.tabla, false);
            } else {
                g.dao.Actualizar(s.tabla, false);
            }
            if (s.despues) s.despues(fila, nueva);
            // The row is marked clean only after it is stored, so a failure leaves it to be
            // written in a later save.
            datos.matriz(cMod, fila) = QVariant::fromValue<qint16>(0);
            datos.matriz(cSol, fila) = g.solicitud.textoCodigo;
        }
        g.enFila(-1, -1);
    }
    terminarSeccion(g, s.numero);
    return true;
}

bool GuardarPorExistencia(ContextoGuardado& g, const SeccionPorExistencia& s) {
    DatosRejilla& datos = g.seccion(s.numero).datos;
    refrescarSeccion(g, s.numero);
    if (datos.lNumFilas > 0) {
        const int cExiste = columnaSeccion(datos, QStringLiteral("Existe"));
        const int cModificado = columnaSeccion(datos, QStringLiteral("Modificado"));
        // A failure names the 1-based row straight after the text.
        const auto falla = [&](const char* texto, int fila) {
            // Marks the failure as told, since the message is shown here and no exception is
            // raised.
            g.ponInformado();
            PunteroNormal();
            sMostrarMensaje(QString::fromUtf8(texto) + QString::number(fila + 1),
                            QStringLiteral("M"));
            return false;
        };
        for (int fila = 0; fila < datos.lNumFilas; ++fila) {
            const bool almacenado = existe(datos.matriz(cExiste, fila));
            // A stored row is written only when Modificado says it changed.
            if (almacenado && !modificado(datos.matriz(cModificado, fila))) continue;
            g.enFila(s.numero, fila);
            if (almacenado) {
                const Condicion donde = s.donde(fila);
                if (!g.dao.LeerFila(s.tabla, donde.clausula, donde.valores))
                    return falla("Problemas al intentar leer el registro.", fila);
                s.columnas(fila, false);
                if (!g.dao.Actualizar(s.tabla, false))
                    return falla("Problemas al intentar actualizar el registro.", fila);
            } else {
                // A new row starts from an empty buffer; nueva writes its key into the cells
                // before columnas reads them.
                g.dao.VaciarFila(s.tabla);
                if (s.nueva) s.nueva(fila);
                s.columnas(fila, true);
                if (!g.dao.Nuevo(s.tabla, false))
                    return falla("Problemas al intentar crear el registro.", fila);
            }
            if (s.despues) s.despues(fila, !almacenado);
            // Marks the row as stored and unchanged only after the write succeeded.
            datos.matriz(cExiste, fila) = 1;
            datos.matriz(cModificado, fila) = 0;
        }
        g.enFila(-1, -1);
    }
    terminarSeccion(g, s.numero);
    return true;
}

}  // namespace pi
