/*
 * Loads, marks, edits and saves the request's document grid (SOL_DOCUMENTOS). CargarDocumentos
 * fills the grid from a union query chosen by activity type, registration or modification, and
 * API. The Marcar functions then raise particular documents to mandatory. Click handling keeps the
 * Presentado, Fecha and Modificado cells of the matrix and the grid in step. bGuardarDocumentos
 * rewrites every stored row in one transaction and then marks all rows as existing.
 * ConfigurarDocumentos and the additional-information texts give the window its layout and notes.
 */
#include "operator/Documentos.h"

#include "app/Globales.h"
#include "app/Instantanea.h"
#include "common/CargaRejilla.h"
#include "common/Comprobaciones.h"
#include "common/DatosRejilla.h"
#include "common/FunSentencias.h"
#include "operator/CargaSecciones.h"
#include "operator/EstadoEditor.h"
#include "operator/ReglasSecciones.h"
#include "operator/VistaEditor.h"
#include "platform/db/Nulos.h"
#include "platform/rejilla/Rejilla.h"
#include "platform/text/FormatoEs.h"

namespace pi {

using namespace numero_rejilla;

namespace {

const QString kTabla = QStringLiteral("SOL_DOCUMENTOS");
// Document codes raised to mandatory by the resolution rule and the external service rule.
constexpr int kDocumentoResolucion = 1;
constexpr int kDocumentoServicioExterno = 15;

QString clave(const char* c) {
    return QString::fromLatin1(c);
}

bool esTipo(const EstadoEditor& estado, const char* tipo) {
    return estado.sTipoActividad == QLatin1String(tipo);
}

// The rules raise a document to obligatory; where the document is not listed nothing
// happens. The row stays current.
void marcarObligatorio(EstadoEditor& estado, Rejilla& rejilla, int documento) {
    // The last argument, 1, is the mandatory value written into the row.
    MarcarObligacionDocumento(rejilla, estado.datos(RejillaDocumentos).datos, documento, 1);
}

// The matrix column of a grid key, as the grid numbers it.
int columnaMatriz(const Rejilla& rejilla, const char* c) {
    // Grid positions count from 1 and matrix columns from 0.
    return posicionColumnaObligada(rejilla, clave(c)) - 1;
}

// An insert the saver refused, at a row counted from 1.
struct InsercionRechazada {
    // Thrown inside the transaction so that a refused insert leaves the transaction callback.
    int fila;
};

}  // namespace

void CargarDocumentos(EstadoEditor& estado, const VistaEditor& vista, Rejilla& rejilla) {
    // Registration ("A") when Option1 is set, otherwise modification ("M"); API is "S" or "N" from
    // chkSRAPI.
    const SentenciaSql s = sSqlDocumentosUnion(
        codigoSolicitud(vista), estado.sTipoActividad,
        vista.marcado(clave("Option1")) ? QStringLiteral("A") : QStringLiteral("M"),
        vista.marcado(clave("chkSRAPI")) ? QStringLiteral("S") : QStringLiteral("N"));
    DatosRejilla& datos = estado.datos(RejillaDocumentos).datos;
    LlenarRejillaDocumentos(s, rejilla, datos);
    // The first row is made current only when there is one.
    if (datos.lNumFilas > 0) rejilla.ponFilaActual(1);
    estado.PonerEstadoRejilla(BarraRefrescar, RejillaDocumentos);
}

bool bDocumentoResolucionObligatorio(bool api, const QString& fpFechaRes,
                                     const QString& dtpFechaRes, const QDateTime& ahora) {
    // Outside API, the resolution document is always mandatory.
    if (!api) return true;
    // fpFechaRes only has to be a valid date; the deadline is counted from dtpFechaRes.
    if (!text::leerFecha(fpFechaRes.trimmed()).isValid()) return false;
    const QDate resolucion = text::leerFecha(dtpFechaRes.trimmed());
    // A resolution on 31 January gives a deadline of 30 April at 00:00, and the document is
    // mandatory only when now is strictly later.
    if (!resolucion.isValid()) return false;
    // Month arithmetic keeps the day, or takes the last day of a shorter month.
    return ahora > QDateTime(resolucion.addMonths(3), QTime(0, 0));
}

void MarcarDocumentoResolucionAPI(EstadoEditor& estado, const VistaEditor& vista,
                                  Rejilla& rejilla) {
    // Both Marcar rules apply only to activity type "O".
    if (!esTipo(estado, "O")) return;
    if (!bDocumentoResolucionObligatorio(vista.marcado(clave("chkSRAPI")),
                                         vista.texto(clave("fpFechaRes")),
                                         vista.texto(clave("dtpFechaRes")), estado.ahora()))
        return;
    marcarObligatorio(estado, rejilla, kDocumentoResolucion);
}

void MarcarDocumentoServicioExterno(EstadoEditor& estado, Rejilla& rejilla) {
    if (!esTipo(estado, "O")) return;
    const DatosRejilla& servicios = estado.datos(RejillaServTecnicos).datos;
    const int tipo = servicios.columna(clave("T_TIPO"));
    // Without a T_TIPO column nothing is marked.
    if (tipo < 0) return;
    for (int f = 0; f < servicios.lNumFilas; ++f) {
        // As loaded the row holds the stored letter, as an editor wrote it the text.
        if (letraTipoServicio(servicios.matriz(tipo, f)) != QLatin1String("E")) continue;
        // One external service is enough, so the loop stops at the first one.
        marcarObligatorio(estado, rejilla, kDocumentoServicioExterno);
        return;
    }
}

void TratarClicDocumento(EstadoEditor& estado, Rejilla& rejilla, const QDate& hoy) {
    TratarClicDocumento(estado.datos(RejillaDocumentos).datos, rejilla, hoy);
}

void TratarClicDocumento(DatosRejilla& datos, Rejilla& rejilla, const QDate& hoy) {
    // Only a click on the Presentado column of an actual row changes anything.
    const int fila = rejilla.filaActual();
    if (fila < 1 ||
        rejilla.columnaActual() != posicionColumnaObligada(rejilla, clave("Presentado")))
        return;
    // The grid row counts from 1, and the matrix row from 0.
    const int m = fila - 1;
    // The new checked state is read back from the cell, then written into the matrix as 1 or 0.
    const bool presentado = bMarcado(vDameValorR(rejilla, clave("Presentado")));
    // Ticking again takes today's date, never the one it had before.
    const QVariant fecha = presentado ? QVariant(hoy) : QVariant(QString());
    datos.matriz(columnaMatriz(rejilla, "Presentado"), m) = presentado ? 1 : 0;
    datos.matriz(columnaMatriz(rejilla, "Fecha"), m) = fecha;
    MeteValorR(rejilla, clave("Fecha"), fecha);
    // Only rows already stored are flagged Modificado; new rows need no flag.
    if (vQuitarNulo(datos.matriz(columnaMatriz(rejilla, "Existe"), m)).toInt() != 0) {
        datos.matriz(columnaMatriz(rejilla, "Modificado"), m) = 1;
        MeteValorR(rejilla, clave("Modificado"), 1);
    }
}

QString sTextoInfAdicional(const QVariant& documento, const QVariant& infAdicional,
                           bool modificacion) {
    // Without Inf_Adicional equal to 1 there is no text, whatever the document.
    if (vQuitarNulo(infAdicional).toInt() != 1) return {};
    switch (vQuitarNulo(documento).toInt()) {
        case 1:
        case 6:
            return QStringLiteral(
                "En el caso de modificaciones que incluyan variación de actividad.");
        case 7:
            return QStringLiteral("En el caso de modificaciones que incluyan variación de CIF.");
        case 8:
        case 9:
            return QStringLiteral("En el caso de existir representación.");
        case 12:
            return QStringLiteral(
                "En el caso de modificaciones que no incluyan la variación de Entidad de "
                "Certificación");
        case 16:
            return QStringLiteral(
                "En el caso de que las modificaciones que no incluyan variación de datos de "
                "operadores obtentores o elaboradores");
        case 26:
            return QStringLiteral(
                "En el caso de existir variaciones de la asociciación o forma jurídica.");
        case 27:
            return QStringLiteral(
                "En el caso de modifiaciones sea con una Consultoría o Empresa Servicios o "
                "incluya variación Servicios Técnicos competentes.");
        case 28:
            return QStringLiteral(
                "En caso de disponer del curso de formación o cuando se incluya variación en la "
                "formación de los Servicios Técnicos.");
        case 29: {
            QString t = QStringLiteral(
                "En el caso de inscripciones o modificaciones en la que el Director Técnico no "
                "disponga del Certificado de curso de formación (o del Servicio Técnico "
                "competente)");
            // The modification form adds the clause about changing technical services.
            if (modificacion)
                t += QStringLiteral(" o solicite modificación de Servicios Técnicos.");
            return t;
        }
        case 30:
            return QStringLiteral(
                "En el caso de inscripciones o modificaciones que incluyan Industrias ubicadas "
                "fuera de Brenovia o no dispongan número de RIA asignado, en este caso "
                "presentarán otra documentación acreditativa de la instalación.");
        default:
            return {};
    }
}

QString sTextoInfAdicional(Rejilla& rejilla, bool modificacion) {
    // Empty when no row is current.
    if (rejilla.filaActual() < 1) return {};
    return sTextoInfAdicional(vDameValorCelda(rejilla, clave("C_DOCUMENTO")),
                              vDameValorCelda(rejilla, clave("Inf_Adicional")), modificacion);
}

// Empty when no row is current or DeEsqueleto is blank. "0" gives true (deletion allowed) and any
// other number gives false.
std::optional<bool> borrarHabilitadoEnFila(Rejilla& rejilla) {
    if (rejilla.filaActual() < 1) return std::nullopt;
    const QString deEsqueleto =
        vQuitarNulo(vDameValorCelda(rejilla, clave("DeEsqueleto"))).toString();
    if (deEsqueleto.isEmpty()) return std::nullopt;
    return deEsqueleto.toInt() == 0;
}

DisposicionDocumentos ConfigurarDocumentos(const QString& tipoActividad, bool inscripcion,
                                           bool modificacion) {
    DisposicionDocumentos d;
    if (tipoActividad == QLatin1String("O")) {
        d.infAdicionalVisible = false;
        // Neither registration nor modification: only the additional information is hidden, and
        // everything else keeps its defaults.
        if (!inscripcion && !modificacion) return d;
        d.modificacionesVisibles = true;
        d.modificacionesHabilitadas = !inscripcion;
        d.marcoArriba = inscripcion ? 240 : 2640;
        d.marcoAlto = 0;
        d.rejillaAlto = 0;
        d.anchoDocumento = inscripcion ? 8900 : 8700;
    } else if (tipoActividad == QLatin1String("M")) {
        d.modificacionesVisibles = false;
        d.modificacionesHabilitadas = false;
        d.marcoArriba = 240;
        d.marcoAlto = 6315;
        d.rejillaAlto = 4200;
        d.anchoDocumento = 8000;
        d.infAdicionalVisible = true;
        d.infAdicionalArriba = 5000;
        d.etiquetaArriba = 4520;
    }
    return d;
}

QString textoNotaInfAdicional() {
    // Joining with a double quote puts quote marks around "Según sol." and "clic" in the finished
    // note.
    return QStringList{QStringLiteral("* Los documentos que tienen marcada la casilla "),
                       QStringLiteral("Según sol."),
                       QStringLiteral(" podrán ser requeridos por la Delegación correspondiente "
                                      "según condiciones de la solicitud. Haciendo "),
                       QStringLiteral("clic"),
                       QStringLiteral(" sobre cada uno de los documentos podrá consultar las "
                                      "observaciones pertinentes.")}
        .join(QLatin1Char('"'));
}

ResultadoGuardado bGuardarDocumentos(EstadoEditor& estado, const VistaEditor& vista,
                                     Rejilla& rejilla, const InsertarDocumento& insertar) {
    // Commits any row still being edited, then rebinds so that the matrix holds what the grid
    // shows before anything is read.
    ConfirmarFilaPendiente(rejilla);
    PseudoRebind(rejilla, rejilla.numFilas() - 1);
    DatosSeccion& seccion = estado.datos(RejillaDocumentos);
    DatosRejilla& datos = seccion.datos;
    const qint64 codigo = codigoSolicitud(vista);
    const int cCodigo = columnaMatriz(rejilla, "C_DOCUMENTO");
    const int cFecha = columnaMatriz(rejilla, "Fecha");
    const int cObligatorio = columnaMatriz(rejilla, "Obligatorio");
    const int cExiste = columnaMatriz(rejilla, "Existe");
    cClaseDatosDAO& acceso = accesoDatosAbierto();

    // One transaction: a refused insert must not leave the request without its documents.
    try {
        // Deletes every stored document of the request, then inserts each matrix row again; the
        // first insert refused throws out of the callback.
        acceso.EnTransaccion([&] {
            acceso.Ejecutar(QStringLiteral("DELETE FROM SOL_DOCUMENTOS WHERE CI_SOLICITUD = ?"),
                            false, {codigo});
            for (int f = 0; f < datos.lNumFilas; ++f) {
                const QDate fecha = text::fechaDeValor(datos.matriz(cFecha, f));
                acceso.campo(kTabla, clave("CI_SOLICITUD"), codigo);
                acceso.campo(kTabla, clave("C_DOCUMENTO"), datos.matriz(cCodigo, f));
                acceso.campo(kTabla, clave("F_PRESENTACION"),
                             fecha.isValid() ? QVariant(fecha) : QVariant());
                acceso.campo(kTabla, clave("L_OBLIGATORIO"),
                             bMarcado(datos.matriz(cObligatorio, f)) ? QStringLiteral("S")
                                                                     : QStringLiteral("N"));
                // An InsertarDocumento callback, when given, replaces the DAO's own insert.
                const bool hecho = insertar ? insertar() : acceso.Nuevo(kTabla, false);
                if (!hecho) throw InsercionRechazada{f + 1};
            }
        });
    } catch (const InsercionRechazada& r) {
        // The row number is appended directly, so the third row gives "…registro.3".
        return {false, QStringLiteral("Problemas al intentar crear el registro.") +
                           QString::number(r.fila)};
    }
    // After a full save every row counts as stored, so later clicks on Presentado set Modificado.
    for (int f = 0; f < datos.lNumFilas; ++f) datos.matriz(cExiste, f) = 1;
    PseudoRebind(rejilla, rejilla.numFilas() - 1);
    // The change and new-record flags are cleared only after the save succeeded.
    seccion.bCambio = false;
    estado.PonerEstadoRejilla(BarraRefrescar, RejillaDocumentos);
    seccion.bAlta = false;
    return {};
}

}  // namespace pi
