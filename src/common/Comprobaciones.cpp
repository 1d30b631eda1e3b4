/*
 * Rules on values and checks on a request's grids. They decide how a mark and a date read as set
 * or empty, whether documents marked presented have dates, and whether mandatory documents are
 * presented; the file also builds the SQL for producers lacking parcels. Grid checks first store
 * any pending row, then read DatosRejilla cell by cell through columns found by key. Failures are
 * told through sMostrarMensaje, and exceptions in the catching checks are reported under
 * "Funciones" and count as failing.
 */
#include "common/Comprobaciones.h"

#include "app/Globales.h"
#include "app/Errores.h"
#include "app/Instantanea.h"
#include "app/Mensajes.h"
#include "app/cClaseDatosDAO.h"
#include "common/ColoresCampo.h"
#include "common/Comun.h"
#include "common/DatosRejilla.h"
#include "common/FunSentencias.h"
#include "platform/db/Database.h"
#include "platform/db/Nulos.h"
#include "platform/rejilla/Rejilla.h"
#include "platform/text/FormatoEs.h"

#include <QDate>
#include <QDateTime>

#include <limits>

namespace pi {

namespace {

// The module name that MostrarError shows for failures caught here.
const QString kFunciones = QStringLiteral("Funciones");

int columnaDe(const Rejilla& rejilla, const char* clave) {
    // posicionColumnaObligada counts from 1 and datos.matriz from 0, hence the minus one.
    return posicionColumnaObligada(rejilla, QLatin1String(clave)) - 1;
}

// The columns both mandatory-document checks read, and the rows missing a document. A mark
// written into the grid and not yet stored counts: the row is stored first.
std::vector<int> pendientes(Rejilla& rejilla, const DatosRejilla& datos) {
    ConfirmarFilaPendiente(rejilla);
    return DocumentosObligatoriosPendientes(datos, columnaDe(rejilla, "Obligatorio"),
                                            columnaDe(rejilla, "Presentado"), rejilla.numFilas());
}

// A document as its grid row shows it: its code, and its name when it has one.
QString documentoMostrado(Rejilla& rejilla, const DatosRejilla& datos, int fila) {
    const QString codigo =
        vQuitarNulo(datos.matriz(columnaDe(rejilla, "C_DOCUMENTO"), fila)).toString().trimmed();
    const QString nombre =
        vQuitarNulo(datos.matriz(columnaDe(rejilla, "Documento"), fila)).toString().trimmed();
    // Example: code 7 with an empty name gives "Documento 7"; with a name it gives "Documento 7:
    // «name»".
    return QStringLiteral("Documento ") + codigo +
           (nombre.isEmpty() ? QString() : QStringLiteral(": «%1»").arg(nombre));
}

// The producers of the request who own no row of `parcelas` in it. NOT EXISTS rather than
// NOT IN: a parcel without a producer key must not hide every producer.
SentenciaSql productoresSin(const QString& parcelas, bool sinRotacion,
                            const QVariant& codigoSolicitud) {
    SentenciaSql s;
    // %1 is only ever one of two fixed table names. Both ? take the request code, bound in order
    // at the end.
    s.texto = QStringLiteral(
                  "SELECT SOL_PRODUCTORES_API.CI_SOLICITUD, SOL_PRODUCTORES_API.CI_PRODUCTOR, "
                  "SOL_PRODUCTORES_API.T_NOMBRE, SOL_PRODUCTORES_API.T_APE1, "
                  "SOL_PRODUCTORES_API.T_APE2, SOL_PRODUCTORES_API.T_CIFNIF "
                  "FROM SOL_PRODUCTORES_API WHERE SOL_PRODUCTORES_API.CI_SOLICITUD = ? "
                  "AND NOT EXISTS (SELECT 1 FROM %1 AS P WHERE P.CI_SOLICITUD = ? "
                  "AND P.CI_PRODUCTOR = SOL_PRODUCTORES_API.CI_PRODUCTOR)")
                  .arg(parcelas);
    // A producer whose rotation mark is missing is not in rotation.
    if (sinRotacion)
        s.texto += QStringLiteral(" AND COALESCE(SOL_PRODUCTORES_API.L_ROTACION, 0) = 0");
    s.texto += QStringLiteral(
        " ORDER BY SOL_PRODUCTORES_API.T_APE1, SOL_PRODUCTORES_API.T_APE2, "
        "SOL_PRODUCTORES_API.T_NOMBRE");
    s.valores << codigoSolicitud << codigoSolicitud;
    return s;
}

}  // namespace

// ---------------------------------------------------------------- rules on values

bool bMarcado(const QVariant& valor) {
    // Checked in this order: null or missing, number, bool, then text. Any other value counts as
    // marked, and so does a text that is neither blank, "N" nor a number, such as "S". Example:
    // "0" reads as unmarked and "2" as marked.
    if (!valor.isValid() || valor.isNull()) return false;
    if (db::esNumerico(valor)) return valor.toDouble() != 0;
    if (valor.typeId() == QMetaType::Bool) return valor.toBool();
    if (valor.typeId() == QMetaType::QString) {
        // A blank mark is no mark, as the grid's check boxes show it.
        const QString t = valor.toString().trimmed();
        if (t.isEmpty() || t == QLatin1String("N")) return false;
        if (const auto n = text::leerNumero(t)) return *n != 0;
    }
    return true;
}

bool bFechaVacia(const QVariant& fecha) {
    if (!fecha.isValid() || fecha.isNull()) return true;
    switch (fecha.typeId()) {
        case QMetaType::QDate:
            // An invalid date or date-time counts as empty, like a null. Any other type is judged
            // by its trimmed text.
            return !fecha.toDate().isValid();
        case QMetaType::QDateTime:
            return !fecha.toDateTime().isValid();
        default:
            return fecha.toString().trimmed().isEmpty();
    }
}

QString sFalloDocumentoPresentado(const QVariant& presentado, const QVariant& fecha) {
    const bool marcado = bMarcado(presentado);
    // A document ticked as presented with no date at all is refused like an empty date.
    if (marcado && bFechaVacia(fecha))
        return QStringLiteral("El campo Fecha es obligatorio al estar marcado el campo Presentado");
    // An empty result means the mark and the date agree: both set or both empty.
    if (!marcado && !bFechaVacia(fecha))
        return QStringLiteral("El campo Presentado debe marcarse si el campo Fecha tiene datos");
    return {};
}

std::vector<int> DocumentosObligatoriosPendientes(const DatosRejilla& datos,
                                                  int columnaObligatorio, int columnaPresentado,
                                                  int filas) {
    std::vector<int> v;
    // Row indexes run from 0 to filas - 1, as datos.matriz takes them.
    for (int r = 0; r < filas; ++r)
        if (bMarcado(datos.matriz(columnaObligatorio, r)) &&
            !bMarcado(datos.matriz(columnaPresentado, r)))
            v.push_back(r);
    return v;
}

Representante DocumentosRepresentante(const QString& cif, const QString& nombre,
                                      const QString& apellido1, const QString& apellido2,
                                      bool requerido) {
    // Example: only the CIF filled and not required gives the required colour with 0. All four
    // filled gives it with 1. None filled and not required gives kColorNormal with 0.
    const QStringList textos = {cif, nombre, apellido1, apellido2};
    bool algunoLleno = false;
    bool todosLlenos = true;
    for (const QString& t : textos) {
        algunoLleno = algunoLleno || !t.isEmpty();
        todosLlenos = todosLlenos && !t.isEmpty();
    }
    // A representative begun but not finished shows every field as required.
    return {algunoLleno || requerido ? kColorObligatorio : kColorNormal,
            todosLlenos || requerido ? 1 : 0};
}

// ---------------------------------------------------------------- checks on a grid

bool ComprobarDocumentosObligatorios(Rejilla& rejilla, const DatosRejilla& datos, bool exportar,
                                     const std::function<void()>& darFoco) {
    // Returns true only when no row is pending. After the message, or after any exception is
    // reported, the result is false so the caller stops.
    try {
        const std::vector<int> filas = pendientes(rejilla, datos);
        if (filas.empty()) return true;
        QString texto =
            exportar ? QStringLiteral("Para exportar los datos de la solicitud, deben ser "
                                      "presentados los documentos obligatorios.")
                     : QStringLiteral("Para imprimir los datos de la solicitud, deben ser "
                                      "presentados los documentos obligatorios.");
        for (int fila : filas)
            texto += QStringLiteral("\n- ") + documentoMostrado(rejilla, datos, fila) +
                     QLatin1Char('.');
        // Focus goes to the field before the message shows.
        if (darFoco) darFoco();
        sMostrarMensaje(texto, QStringLiteral("M"));
    } catch (const std::exception& e) {
        MostrarError(e, kFunciones, QStringLiteral("ComprobarDocumentosObligatorios"));
    }
    return false;
}

bool ComprobarDocumentosObligatoriosMOD(Rejilla& rejilla, const DatosRejilla& datos) {
    try {
        if (pendientes(rejilla, datos).empty()) return true;
        // A question ("P"): only the answer "S" lets the caller go on. An exception is reported
        // and refuses.
        return sMostrarMensaje(
                   QStringLiteral(
                       "Existen documentos obligatorios sin entregar, ¿desea continuar?"),
                   QStringLiteral("P")) == QLatin1String("S");
    } catch (const std::exception& e) {
        MostrarError(e, kFunciones, QStringLiteral("ComprobarDocumentosObligatoriosMOD"));
    }
    return false;
}

bool bValidarDocumentosPresentados(Rejilla& rejilla, const DatosRejilla& datos, int filas) {
    ConfirmarFilaPendiente(rejilla);
    const int presentado = columnaDe(rejilla, "Presentado");
    const int fecha = columnaDe(rejilla, "Fecha");
    // Stops at the first row whose mark and date disagree, showing only that message.
    for (int r = 0; r < filas; ++r) {
        const QString fallo =
            sFalloDocumentoPresentado(datos.matriz(presentado, r), datos.matriz(fecha, r));
        if (!fallo.isEmpty()) {
            sMostrarMensaje(fallo, QStringLiteral("M"));
            return false;
        }
    }
    return true;
}

bool bDocumentoEnTablas(db::Connection& bd, const QVariant& documento) {
    // sSqlDocumentoEnTablas builds an expression around the placeholder given, bound here as
    // parameter 1. The result is true only when that expression yields a nonzero value.
    db::Statement s =
        bd.prepare(QStringLiteral("SELECT ") + sSqlDocumentoEnTablas(QStringLiteral("?")));
    s.bind(1, documento);
    return s.step() && s.value(0).toInt() != 0;
}

void MarcarObligacionDocumento(Rejilla& rejilla, const DatosRejilla& datos, int documento,
                               int obligatorio) {
    // A document the tables don't know, or one with no grid row, is left untouched. Otherwise
    // MeteValorR, which takes no row, writes on the row bPonteEnFilaR found.
    if (!bDocumentoEnTablas(baseDatosAbierta(), documento)) return;
    if (!bPonteEnFilaR(rejilla, datos, QStringLiteral("C_DOCUMENTO"), documento)) return;
    MeteValorR(rejilla, QStringLiteral("Obligatorio"), obligatorio);
    // Modificado is set as well, marking the row as changed.
    MeteValorR(rejilla, QStringLiteral("Modificado"), 1);
}

void MarcarDocumentosRepresentante(Rejilla& rejilla, const DatosRejilla& datos, int obligatorio) {
    // Each document of kDocumentosRepresentante in turn; each is skipped on its own when it is
    // absent.
    for (int documento : kDocumentosRepresentante)
        MarcarObligacionDocumento(rejilla, datos, documento, obligatorio);
}

// ---------------------------------------------------------------- producers

SentenciaSql sSqlProductoresSinExplotacion(const QVariant& codigoSolicitud) {
    // Only this variant leaves out producers in rotation.
    return productoresSin(QStringLiteral("SOL_EXPLOTACIONES_AGRARIAS"), true, codigoSolicitud);
}

SentenciaSql sSqlProductoresSinParcela(const QVariant& codigoSolicitud) {
    return productoresSin(QStringLiteral("SOL_PARCELAS_API"), false, codigoSolicitud);
}

std::optional<qint32> lTraerMinProductores(const QString& fecha) {
    try {
        // The text is trimmed and read as a date; a text that reads as no date raises a type
        // mismatch, reported below.
        const QDate dia = text::fechaDeValor(fecha.trimmed());
        if (!dia.isValid())
            fallar(errores::TiposNoCoinciden,
                   QStringLiteral("No coinciden los tipos: «%1» no es una fecha.").arg(fecha));
        // BETWEEN includes both ends, so a period covers its first and last days.
        const Instantanea lista = accesoDatosAbierto().LeerLista(
            QStringLiteral("SELECT N_MIN_API FROM PARAMETROS "
                           "WHERE ? BETWEEN date(F_INICIO) AND date(F_FIN)"),
            {dia});
        // When no period covers the day the result is 0, not nullopt; nullopt means a failure was
        // reported.
        if (lista.numFilas() == 0) return 0;
        const QVariant minimo = lista.campo(QStringLiteral("N_MIN_API"));
        if (minimo.isNull())
            fallar(errores::UsoNoValidoDeNulo,
                   QStringLiteral("Uso no válido de Null: el mínimo de productores no tiene "
                                  "valor."));
        bool ok = false;
        const qlonglong n = minimo.toLongLong(&ok);
        // A value that doesn't convert to a whole number, or one outside 32 bits, raises an
        // overflow.
        if (!ok || n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max())
            fallar(errores::Desbordamiento,
                   QStringLiteral("Desbordamiento: el mínimo de productores «%1» no cabe.")
                       .arg(minimo.toString()));
        return qint32(n);
    } catch (const std::exception& e) {
        MostrarError(e, kFunciones, QStringLiteral("lTraerMinProductores"));
    }
    return std::nullopt;
}

}  // namespace pi
