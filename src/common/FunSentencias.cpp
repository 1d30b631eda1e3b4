#include "common/FunSentencias.h"

#include "app/Instantanea.h"
#include "common/DatosRejilla.h"

#include <QHash>

namespace pi {

namespace {

// One placeholder per value, "?, ?, ?".
QString marcadores(qsizetype n) {
    QStringList m;
    for (qsizetype i = 0; i < n; ++i) m << QStringLiteral("?");
    return m.join(QStringLiteral(", "));
}

// The conditions both document statements share on the skeleton row: its kind of request,
// whom the document is asked of, and the obligation values admitted.
void condicionesEsqueleto(SentenciaSql& s, const QString& tipoSolicitud, const QString& operacion,
                          const QString& marcaApi, const QStringList& valoresExtra) {
    s.texto += QStringLiteral(
        " AND ESQUELETOS_DOCS.C_TIPO_SOLICITUD = ?"
        " AND ESQUELETOS_DOCS.C_TIPOOPER = ?"
        " AND DOCUMENTOS.L_ACTIVO = 'S'");
    s.valores << tipoSolicitud << operacion;
    // "S" (case-sensitive) admits every row with a T_API; otherwise only those for everyone.
    s.texto += marcaApi == QLatin1String("S")
                   ? QStringLiteral(" AND ESQUELETOS_DOCS.T_API = ESQUELETOS_DOCS.T_API")
                   : QStringLiteral(" AND ESQUELETOS_DOCS.T_API = 'N'");
    s.texto += QStringLiteral(" AND ESQUELETOS_DOCS.L_OBLIGATORIO IN ('S', 'N', 'G'");
    for (const QString& v : valoresExtra) {
        s.texto += QStringLiteral(", ?");
        s.valores << v;
    }
    s.texto += QStringLiteral(")");
}

// The columns both statements compute from the skeleton row the same way.
const char* const kObligatorio =
    "CASE WHEN ESQUELETOS_DOCS.L_OBLIGATORIO NOT IN ('N', 'G') THEN 1 ELSE 0 END AS Obligatorio";
const char* const kOrdenEInformacion =
    "ESQUELETOS_DOCS.N_ORDEN AS N_ORDEN, "
    "CASE WHEN ESQUELETOS_DOCS.L_OBLIGATORIO = 'G' THEN 1 ELSE 0 END AS Inf_Adicional";

SentenciaSql esqueleto(const QString& tipoSolicitud, const QString& operacion,
                       const QString& marcaApi, const QStringList& valoresExtra) {
    SentenciaSql s;
    s.texto = QStringLiteral(
                  "SELECT DISTINCT ESQUELETOS_DOCS.C_DOCUMENTO AS C_DOCUMENTO, "
                  "DOCUMENTOS.D_DOCUMENTO AS D_DOCUMENTO, %1, 0 AS Presentado, '' AS Fecha, "
                  "0 AS Existe, 0 AS Modificado, 1 AS DeEsqueleto, %2"
                  " FROM ESQUELETOS_DOCS INNER JOIN DOCUMENTOS"
                  " ON ESQUELETOS_DOCS.C_DOCUMENTO = DOCUMENTOS.C_DOCUMENTO"
                  " WHERE 1 = 1")
                  .arg(QLatin1String(kObligatorio), QLatin1String(kOrdenEInformacion));
    condicionesEsqueleto(s, tipoSolicitud, operacion, marcaApi, valoresExtra);
    return s;
}

SentenciaSql almacenados(qint64 codigoSolicitud, const QString& tipoSolicitud,
                         const QString& operacion, const QString& marcaApi,
                         const QStringList& valoresExtra) {
    SentenciaSql s;
    // Presented as soon as any row of the request for the document has a date.
    s.texto = QStringLiteral(
                  "SELECT DISTINCT SOL_DOCUMENTOS.C_DOCUMENTO AS C_DOCUMENTO, "
                  "DOCUMENTOS.D_DOCUMENTO AS D_DOCUMENTO, %1, "
                  "CASE WHEN SOL_DOCUMENTOS.C_DOCUMENTO IN (SELECT A.C_DOCUMENTO FROM "
                  "SOL_DOCUMENTOS AS A WHERE A.CI_SOLICITUD = ? AND A.F_PRESENTACION IS NOT NULL"
                  " AND A.F_PRESENTACION <> '') THEN 1 ELSE 0 END AS Presentado, "
                  "SOL_DOCUMENTOS.F_PRESENTACION AS Fecha, 1 AS Existe, 0 AS Modificado, "
                  "CASE WHEN SOL_DOCUMENTOS.C_DOCUMENTO IN (SELECT E.C_DOCUMENTO FROM "
                  "ESQUELETOS_DOCS AS E WHERE E.C_DOCUMENTO = SOL_DOCUMENTOS.C_DOCUMENTO AND "
                  "E.C_TIPO_SOLICITUD = ? AND E.C_TIPOOPER IN (?)) THEN 1 ELSE 0 END AS "
                  "DeEsqueleto, %2"
                  " FROM DOCUMENTOS, SOL_DOCUMENTOS, ESQUELETOS_DOCS"
                  " WHERE ESQUELETOS_DOCS.C_DOCUMENTO = SOL_DOCUMENTOS.C_DOCUMENTO"
                  " AND DOCUMENTOS.C_DOCUMENTO = SOL_DOCUMENTOS.C_DOCUMENTO"
                  " AND SOL_DOCUMENTOS.CI_SOLICITUD = ?")
                  .arg(QLatin1String(kObligatorio), QLatin1String(kOrdenEInformacion));
    s.valores << codigoSolicitud << tipoSolicitud << operacion << codigoSolicitud;
    condicionesEsqueleto(s, tipoSolicitud, operacion, marcaApi, valoresExtra);
    return s;
}

// Every document stored with the request, those the skeleton no longer lists among them (a
// document no longer in force, one of the other modality's list): the export writes each one
// presented, so the grid lists each. One the skeleton lists takes its obligation, order and
// additional information from it; another shows the mark stored with it, which the file
// writes ('S' obligatory while it is presented and the code tables hold it, so that one not
// presented asks for nothing; 'G' as additional information), and comes after the skeleton's.
SentenciaSql todosAlmacenados(qint64 codigoSolicitud, const QString& tipoSolicitud,
                              const QString& operacion, const QString& marcaApi,
                              const QStringList& valoresExtra) {
    const SentenciaSql listados = esqueleto(tipoSolicitud, operacion, marcaApi, valoresExtra);
    SentenciaSql s;
    s.texto = QStringLiteral(
                  "SELECT DISTINCT S.C_DOCUMENTO AS C_DOCUMENTO, D.D_DOCUMENTO AS D_DOCUMENTO, "
                  "CASE WHEN E.C_DOCUMENTO IS NOT NULL THEN E.Obligatorio "
                  "WHEN S.L_OBLIGATORIO = 'S' AND S.F_PRESENTACION IS NOT NULL AND "
                  "S.F_PRESENTACION <> '' AND %2 THEN 1 ELSE 0 END AS Obligatorio, "
                  "CASE WHEN S.C_DOCUMENTO IN (SELECT A.C_DOCUMENTO FROM SOL_DOCUMENTOS AS A "
                  "WHERE A.CI_SOLICITUD = ? AND A.F_PRESENTACION IS NOT NULL AND "
                  "A.F_PRESENTACION <> '') THEN 1 ELSE 0 END AS Presentado, "
                  "S.F_PRESENTACION AS Fecha, 1 AS Existe, 0 AS Modificado, "
                  "CASE WHEN S.C_DOCUMENTO IN (SELECT K.C_DOCUMENTO FROM ESQUELETOS_DOCS AS K "
                  "WHERE K.C_DOCUMENTO = S.C_DOCUMENTO AND K.C_TIPO_SOLICITUD = ? AND "
                  "K.C_TIPOOPER IN (?)) THEN 1 ELSE 0 END AS DeEsqueleto, "
                  "E.N_ORDEN AS N_ORDEN, CASE WHEN E.C_DOCUMENTO IS NOT NULL THEN E.Inf_Adicional "
                  "WHEN S.L_OBLIGATORIO = 'G' THEN 1 ELSE 0 END AS Inf_Adicional "
                  "FROM SOL_DOCUMENTOS AS S "
                  "LEFT JOIN DOCUMENTOS AS D ON D.C_DOCUMENTO = S.C_DOCUMENTO "
                  "LEFT JOIN (%1) AS E ON E.C_DOCUMENTO = S.C_DOCUMENTO "
                  "WHERE S.CI_SOLICITUD = ?")
                  .arg(listados.texto, sSqlDocumentoEnTablas(QStringLiteral("S.C_DOCUMENTO")));
    s.valores << codigoSolicitud << tipoSolicitud << operacion;
    s.valores += listados.valores;
    s.valores << codigoSolicitud;
    return s;
}

const QString kPorOrden = QStringLiteral(" ORDER BY N_ORDEN, C_DOCUMENTO");
// A document the skeleton does not list (no N_ORDEN) comes last.
const QString kPorOrdenFueraAlFinal =
    QStringLiteral(" ORDER BY N_ORDEN IS NULL, N_ORDEN, C_DOCUMENTO");

}  // namespace

QString sSqlDocumentoEnTablas(const QString& codigo) {
    return QStringLiteral("EXISTS (SELECT 1 FROM DOCUMENTOS AS T WHERE T.C_DOCUMENTO = %1)")
        .arg(codigo);
}

SentenciaSql sSqlDocumentosDisponibles(const QVariantList& codigosExcluidos) {
    // A null among NOT IN's values would leave no row at all.
    QVariantList codigos;
    for (const QVariant& c : codigosExcluidos)
        if (c.isValid() && !c.isNull()) codigos << c;
    SentenciaSql s;
    s.texto = QStringLiteral("SELECT C_DOCUMENTO, D_DOCUMENTO AS Nombre FROM DOCUMENTOS WHERE ");
    if (!codigos.isEmpty())
        s.texto += QStringLiteral("C_DOCUMENTO NOT IN (%1) AND ").arg(marcadores(codigos.size()));
    s.texto += QStringLiteral("L_ACTIVO = 'S'");
    s.valores = codigos;
    return s;
}

SentenciaSql sSqlDocumentosEsqueleto(const QString& tipoSolicitud, const QString& operacion,
                                     const QString& marcaApi, const QStringList& valoresExtra) {
    SentenciaSql s = esqueleto(tipoSolicitud, operacion, marcaApi, valoresExtra);
    s.texto += kPorOrden;
    return s;
}

SentenciaSql sSqlDocumentosSolicitud(qint64 codigoSolicitud, const QString& tipoSolicitud,
                                     const QString& operacion, const QString& marcaApi,
                                     const QStringList& valoresExtra) {
    SentenciaSql s = almacenados(codigoSolicitud, tipoSolicitud, operacion, marcaApi, valoresExtra);
    s.texto += kPorOrden;
    return s;
}

SentenciaSql sSqlDocumentosAlmacenados(qint64 codigoSolicitud, const QString& tipoSolicitud,
                                       const QString& operacion, const QString& marcaApi,
                                       const QStringList& valoresExtra) {
    SentenciaSql s =
        todosAlmacenados(codigoSolicitud, tipoSolicitud, operacion, marcaApi, valoresExtra);
    s.texto += kPorOrdenFueraAlFinal;
    return s;
}

SentenciaSql sSqlDocumentosUnion(qint64 codigoSolicitud, const QString& tipoSolicitud,
                                 const QString& operacion, const QString& marcaApi,
                                 const QStringList& valoresExtra) {
    const SentenciaSql e = esqueleto(tipoSolicitud, operacion, marcaApi, valoresExtra);
    const SentenciaSql a =
        todosAlmacenados(codigoSolicitud, tipoSolicitud, operacion, marcaApi, valoresExtra);
    // Ordering by code and Existe too keeps a document's two rows together even when another
    // document shares its N_ORDEN; a document the skeleton does not list (no N_ORDEN) comes
    // last.
    SentenciaSql s;
    s.texto = QStringLiteral("SELECT * FROM (") + e.texto + QStringLiteral(" UNION ") + a.texto +
              QStringLiteral(")") + kPorOrdenFueraAlFinal + QStringLiteral(", Existe DESC");
    s.valores = e.valores + a.valores;
    return s;
}

void LlenarDocumentosSolicitud(const Instantanea& lista, DatosRejilla& datos,
                               const QStringList& clavesRejilla) {
    const int colCodigo = 0;
    const int colExiste = 5;
    std::vector<QVariantList> filas;
    QHash<QString, size_t> porCodigo;
    for (const QVariantList& fila : lista.filas()) {
        const QString codigo = fila.value(colCodigo).toString();
        const auto visto = porCodigo.constFind(codigo);
        if (visto == porCodigo.cend()) {
            porCodigo.insert(codigo, filas.size());
            filas.push_back(fila);
        } else if (filas[*visto].value(colExiste).toInt() == 0 &&
                   fila.value(colExiste).toInt() == 1) {
            filas[*visto] = fila;
        }
    }
    MatrizRejilla matriz;
    for (const QVariantList& fila : filas) matriz.anadirFila(fila);
    PonerMatrizLeida(datos, std::move(matriz), lista.columnas(), clavesRejilla);
}

}  // namespace pi
