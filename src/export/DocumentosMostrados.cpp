/*
 * Works out how each of a request's documents shows on the grid: whether it was presented, and a
 * mark of "S", "G" or "N". It reads the request's header and runs the stored-documents statement
 * from sSqlDocumentosAlmacenados, keeping only the first row for each code. Unless the request
 * type is "2" or "3", it then re-sets the required flag of documents 1 and 15 and of the
 * representative's documents by the editor's rules. Last, it builds the result keyed by document
 * code.
 */
#include "export/DocumentosMostrados.h"

#include "api/CargaSolicitudes.h"
#include "common/Comprobaciones.h"
#include "common/FunSentencias.h"
#include "common/MarcaSN.h"
#include "operator/Documentos.h"
#include "operator/ReglasSecciones.h"
#include "platform/db/Database.h"
#include "platform/db/Nulos.h"
#include "platform/text/FormatoEs.h"

namespace pi {

namespace {

// These are the document codes whose required flag the kind "O" rules set.
constexpr int kDocumentoResolucion = 1;
constexpr int kDocumentoServicioExterno = 15;

// Reads a header column by name through vQuitarNulo before toString, so the comparisons below work
// on text.
QString texto(const db::Statement& s, const char* columna) {
    return vQuitarNulo(s.value(QString::fromLatin1(columna))).toString();
}

// The columns of the documents statements.
enum Columna { Codigo = 0, Obligatorio = 2, Presentado = 3, InfAdicional = 9 };

}  // namespace

QHash<QString, DocumentoMostrado> documentosMostrados(db::Connection& bd, qint64 codigo,
                                                      const QString& tipoActividad,
                                                      const QDateTime& ahora) {
    db::Statement cabecera =
        bd.prepare(QStringLiteral("SELECT * FROM SOLICITUDES WHERE CI_SOLICITUD = ?"));
    cabecera.bind(1, codigo);
    // When no request has that code, nothing is shown and the hash is empty.
    if (!cabecera.step()) return {};
    const QString tipo = texto(cabecera, "C_TIPO_SOLICITUD").trimmed();
    // Types "2" and "3" use a statement keyed by their type and the kind from
    // leerTipoActividadDocumentos, and they skip every rule below.
    const bool reconocimiento = tipo == QLatin1String("2") || tipo == QLatin1String("3");
    const bool o = tipoActividad == QLatin1String("O");
    // The header's boxes as the editor loads them.
    const bool api = marcadoSN(texto(cabecera, "T_API"));
    // For other types the statement takes the activity kind, "M" for a modification or "A" for
    // anything else, and the API mark as "S" or "N".
    const SentenciaSql s =
        reconocimiento
            ? sSqlDocumentosAlmacenados(codigo, tipo,
                                        QString::number(leerTipoActividadDocumentos()), QString())
            : sSqlDocumentosAlmacenados(
                  codigo, tipoActividad,
                  texto(cabecera, "INSCRIPCION_O_MODIFICACION") == QLatin1String("M")
                      ? QStringLiteral("M")
                      : QStringLiteral("A"),
                  api ? QStringLiteral("S") : QStringLiteral("N"));
    struct Fila {
        bool obligatorio;
        bool infAdicional;
        bool presentado;
    };
    QHash<QString, Fila> filas;
    db::Statement d = bd.prepare(s.texto);
    d.bindAll(s.valores);
    while (d.step()) {
        const QString c = d.value(Codigo).toString();
        // The grid lists a code once, as its first row.
        if (filas.contains(c)) continue;
        // The required and presented flags count as set for any nonzero value, but additional info
        // only when it is exactly 1.
        filas.insert(c, {vQuitarNulo(d.value(Obligatorio)).toInt() != 0,
                         vQuitarNulo(d.value(InfAdicional)).toInt() == 1,
                         vQuitarNulo(d.value(Presentado)).toInt() != 0});
    }
    // As on the grid: a document the code tables no longer hold is passed by.
    const auto obligatorio = [&](int documento, bool valor) {
        const auto f = filas.find(QString::number(documento));
        // Only a code the statement returned can change; a document with no row is never added.
        if (f != filas.end() && bDocumentoEnTablas(bd, documento)) f->obligatorio = valor;
    };
    if (!reconocimiento) {
        // The editor's rules over the skeleton once the request is open with its activity
        // selected: kind "O"'s document 1 by the API mark and the resolution date, and 15 by an
        // external service; 8 and 9 by the representative.
        if (o) {
            const QString resolucion = text::formatoFecha(
                text::fechaDesdeAlmacen(cabecera.value(QStringLiteral("F_RES_API"))));
            // The API mark, the formatted resolution date and `ahora` decide document 1, and this
            // only ever sets the flag, never clears it.
            if (bDocumentoResolucionObligatorio(api, resolucion, resolucion, ahora))
                obligatorio(kDocumentoResolucion, true);
            db::Statement servicios = bd.prepare(
                QStringLiteral("SELECT T_TIPO FROM SOL_SERVICIOS_TECNICOS WHERE CI_SOLICITUD = ?"));
            servicios.bind(1, codigo);
            // One external ("E") service is enough to require document 15, so the loop stops at
            // the first one.
            while (servicios.step())
                if (letraTipoServicio(servicios.value(0)) == QLatin1String("E")) {
                    obligatorio(kDocumentoServicioExterno, true);
                    break;
                }
        }
        const Representante r = DocumentosRepresentante(
            texto(cabecera, "T_CIFNIF_REP"), texto(cabecera, "T_NOMBRE_REP"),
            texto(cabecera, "T_APE1_REP"), texto(cabecera, "T_APE2_REP"),
            o && texto(cabecera, "C_TIPO_PERSONA") == QLatin1String("J"));
        // Unlike the two rules above, this one can clear the flag as well. A legal person ("J")
        // counts only for kind "O".
        for (int documento : kDocumentosRepresentante) obligatorio(documento, r.obligatorio != 0);
    }
    QHash<QString, DocumentoMostrado> v;
    // A required document shows "S" even when it also has additional info; otherwise additional
    // info gives "G", and anything else gives "N". For example, required 0 with additional info 1
    // gives "G".
    for (auto f = filas.cbegin(); f != filas.cend(); ++f)
        v.insert(f.key(), {f->presentado, f->obligatorio    ? QStringLiteral("S")
                                          : f->infAdicional ? QStringLiteral("G")
                                                            : QStringLiteral("N")});
    return v;
}

}  // namespace pi
