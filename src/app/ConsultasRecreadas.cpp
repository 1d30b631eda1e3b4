#include "app/ConsultasRecreadas.h"

#include "platform/db/ConsultasGuardadas.h"

namespace pi {

namespace {

// A technical service as "titulación - nombre apellido1 apellido2": missing parts, the
// titulación included, count as empty text, so the dash is always there; empty only when the
// service itself is missing. The parcel saver keeps a parcel's service only while this text
// is not empty.
QString nombreTecnico(const QString& s) {
    return QStringLiteral(R"(CASE WHEN %1.CI_SERTEC IS NULL THEN NULL
            ELSE ifnull(%1.T_TITULACION, '') || ' - ' || ifnull(%1.T_NOMBRE_ST, '') || ' '
                 || ifnull(%1.T_APELLIDO1_ST, '') || ' ' || ifnull(%1.T_APELLIDO2_ST, '') END)")
        .arg(s);
}

// A producer as "nombre apellido1 apellido2"; empty when the producer is missing.
QString nombreProductor(const QString& p) {
    return QStringLiteral(
               R"(%1.T_NOMBRE || ' ' || ifnull(%1.T_APE1, '') || ' ' || ifnull(%1.T_APE2, ''))")
        .arg(p);
}

// The 20-character parcel code cut 2-3-3-5-5-2 and joined by dashes; an empty code stays empty.
QString codigoParcelaConGuiones(const QString& c) {
    return QStringLiteral(R"(CASE WHEN ifnull(%1, '') = '' THEN %1
            ELSE substr(%1, 1, 2) || '-' || substr(%1, 3, 3) || '-' || substr(%1, 6, 3) || '-'
                 || substr(%1, 9, 5) || '-' || substr(%1, 14, 5) || '-' || substr(%1, 19, 2) END)")
        .arg(c);
}

// Every code table is joined from the left, so every stored activity is listed with its own
// codes, and a name the tables no longer hold (a guarantee its product no longer admits, a
// product, regulation, type or service gone) is empty; the row's Id lets its saver find it when
// the user chooses codes the tables admit.
QString actividadesPorSolicitudM() {
    return QStringLiteral(R"(
SELECT A.CI_SOLICITUD, A.C_REGLAMENTO, R.D_REGLAMENTO, A.C_PRODUCTO, P.D_PRODUCTO, A.N_CANTIDAD,
       P.D_UNIDAD_PROD, 0 AS Modificada, A.C_TIPOACT, T.D_TIPOACT, A.C_GARANTIA, I.D_GARANTIA,
       A.CI_SERTEC, %1 AS D_SERTEC, A.T_REGISTRO_IND AS C_REGISTRO, A.Id
  FROM SOL_ACTIVIDADES_M A
  LEFT JOIN REGLAMENTOS R ON R.C_REGLAMENTO = A.C_REGLAMENTO
  LEFT JOIN TIPO_ACTIVIDADES_M T ON T.C_TIPOACT = A.C_TIPOACT
  LEFT JOIN PRODUCTOS P ON P.C_PRODUCTO = A.C_PRODUCTO AND P.C_REGLAMENTO = A.C_REGLAMENTO
  LEFT JOIN GARANTIAS_PRODUCTOS G ON G.C_GARANTIA = A.C_GARANTIA AND G.C_PRODUCTO = P.C_PRODUCTO
  LEFT JOIN IDENTIFICACION_GARANTIAS I ON I.C_GARANTIA = G.C_GARANTIA
  LEFT JOIN SOL_SERVICIOS_TECNICOS S ON S.CI_SERTEC = A.CI_SERTEC AND S.CI_SOLICITUD = A.CI_SOLICITUD
 WHERE A.CI_SOLICITUD = :CodigoSol
 ORDER BY A.Id)")
        .arg(nombreTecnico(QStringLiteral("S")));
}

// Every lookup is joined from the left, so a parcel whose producer, unit, service, municipality,
// variety, UHC or agrological unit is missing is still listed with empty names. The variety
// name is looked up apart so that a variety listed under several regulations does not repeat
// the parcel.
QString explotacionesPorActividadO() {
    return QStringLiteral(R"(
SELECT E.CI_SOLICITUD, E.C_REGLAMENTO, E.C_PRODUCTO, E.CI_EXPLOTACION, E.C_PROVINCIA, V.D_PROVINCIA,
       E.C_MUNICIPIO, M.D_MUNICIPIO, E.C_POLIGONO, E.C_PARCELA, E.RECINTO,
       CASE E.TIPO_SUPERFICIE WHEN 'S' THEN 'Secano' WHEN 'R' THEN 'Regadío'
            ELSE 'No definido' END AS Expr2,
       E.C_VARIEDAD,
       (SELECT D_VARIEDAD FROM VARIEDADES
         WHERE C_VARIEDAD = E.C_VARIEDAD AND C_PRODUCTO = E.C_PRODUCTO) AS D_VARIEDAD,
       E.CI_PRODUCTOR, P.T_CIFNIF, %1 AS NombreProductor, E.N_SUPERFICIE, E.C_UNIDAD, U.D_UNIDAD,
       E.CI_SERTEC, %2 AS NombreTecnico, H.CI_UHC AS Codigo1, H.D_UHC AS Nombre1,
       A.CI_UNIAGRO AS Codigo3, A.D_UNIAGRO AS Nombre3, 0 AS Modificada, E.C_NORDENCE,
       E.C_IDPARCELA, E.C_DIGOPC, E.C_CICLO2, E.C_VARCICLO2, E.C_CICLO3, E.C_VARCICLO3,
       %3 AS C_PARCELAAG, E.C_CICLO1, E.C_VARCICLO1
  FROM SOL_EXPLOTACIONES_AGRARIAS E
  LEFT JOIN SOL_PRODUCTORES_API P
         ON P.CI_PRODUCTOR = E.CI_PRODUCTOR AND P.CI_SOLICITUD = E.CI_SOLICITUD
  LEFT JOIN UNIDADES_MEDIDA U ON U.C_UNIDAD = E.C_UNIDAD
  LEFT JOIN SOL_SERVICIOS_TECNICOS S
         ON S.CI_SERTEC = E.CI_SERTEC AND S.CI_SOLICITUD = E.CI_SOLICITUD
  LEFT JOIN MUNICIPIOS M ON M.C_CATASTRAL = E.C_MUNICIPIO AND M.C_PROVINCIA = E.C_PROVINCIA
  LEFT JOIN PROVINCIAS V ON V.C_PROVINCIA = M.C_PROVINCIA
  LEFT JOIN SOL_UHCS H ON H.CI_UHC = E.CI_UHC AND H.CI_SOLICITUD = E.CI_SOLICITUD
  LEFT JOIN SOL_UNIDADES_AGROLOGICAS A
         ON A.CI_UNIAGRO = E.CI_UNIAGRO AND A.CI_SOLICITUD = E.CI_SOLICITUD
 WHERE E.CI_SOLICITUD = :codigoSol AND E.C_REGLAMENTO = :CodigoRegl AND E.C_PRODUCTO = :CodigoPROD
 ORDER BY V.D_PROVINCIA, M.D_MUNICIPIO, E.C_POLIGONO, E.C_PARCELA)")
        .arg(nombreProductor(QStringLiteral("P")), nombreTecnico(QStringLiteral("S")),
             codigoParcelaConGuiones(QStringLiteral("E.C_PARCELAAG")));
}

// Here Codigo1/Nombre1 are the agrological unit and Codigo3/Nombre3 the UHC, the reverse of the
// parcels of an activity, as the grouping's parcels grid expects.
QString parcelasPorSolicitud() {
    return QStringLiteral(R"(
SELECT R.CI_SOLICITUD, R.CI_PARCELA, R.C_PROVINCIA, V.D_PROVINCIA, R.C_MUNICIPIO, M.D_MUNICIPIO,
       R.C_POLIGONO, R.C_PARCELA, R.RECINTO AS recinto, R.CI_PRODUCTOR, P.T_CIFNIF,
       %1 AS NombreProductor, R.N_SUPERFICIE, R.C_UNIDAD, U.D_UNIDAD, A.CI_UNIAGRO AS Codigo1,
       A.D_UNIAGRO AS Nombre1, H.CI_UHC AS Codigo3, H.D_UHC AS Nombre3, 0 AS Modificada
  FROM SOL_PARCELAS_API R
  LEFT JOIN UNIDADES_MEDIDA U ON U.C_UNIDAD = R.C_UNIDAD
  LEFT JOIN SOL_UNIDADES_AGROLOGICAS A
         ON A.CI_SOLICITUD = R.CI_SOLICITUD AND A.CI_UNIAGRO = R.CI_UNIAGRO
  LEFT JOIN SOL_PRODUCTORES_API P
         ON P.CI_SOLICITUD = R.CI_SOLICITUD AND P.CI_PRODUCTOR = R.CI_PRODUCTOR
  LEFT JOIN SOL_UHCS H ON H.CI_SOLICITUD = R.CI_SOLICITUD AND H.CI_UHC = R.CI_UHC
  LEFT JOIN MUNICIPIOS M ON M.C_CATASTRAL = R.C_MUNICIPIO AND M.C_PROVINCIA = R.C_PROVINCIA
  LEFT JOIN PROVINCIAS V ON V.C_PROVINCIA = M.C_PROVINCIA
 WHERE R.CI_SOLICITUD = :CodigoSOL
 ORDER BY NombreProductor COLLATE ES)")
        .arg(nombreProductor(QStringLiteral("P")));
}

struct Recreada {
    const char* nombre;
    QString (*texto)();
};

constexpr Recreada kRecreadas[] = {
    {kActividadesPorSolicitudM, actividadesPorSolicitudM},
    {kExplotacionesPorActividadO, explotacionesPorActividadO},
    {kParcelasPorSolicitud, parcelasPorSolicitud},
};

const Recreada& buscar(const QString& nombre) {
    const QString n = db::nombreConsulta(nombre);
    for (const Recreada& r : kRecreadas) {
        if (n.compare(QLatin1String(r.nombre), Qt::CaseInsensitive) == 0) return r;
    }
    throw db::Error(
        errores::ElementoNoEncontrado,
        QStringLiteral("No se encontró el elemento en esta colección: consulta '%1'.").arg(n));
}

}  // namespace

QStringList nombresConsultasRecreadas() {
    QStringList nombres;
    for (const Recreada& r : kRecreadas) nombres << QString::fromUtf8(r.nombre);
    return nombres;
}

QString textoConsultaRecreada(const QString& nombre) {
    return buscar(nombre).texto();
}

void recrearConsulta(db::Connection& conn, const QString& nombre) {
    const Recreada& r = buscar(nombre);
    db::guardarConsulta(conn, QString::fromUtf8(r.nombre), r.texto());
}

void asegurarConsultaRecreada(db::Connection& conn, const QString& consulta) {
    const QString nombre = db::nombreConsulta(consulta);
    const QString texto = textoConsultaRecreada(nombre);
    if (db::existeConsulta(conn, nombre) && db::textoConsulta(conn, nombre) == texto) return;
    recrearConsulta(conn, nombre);
}

}  // namespace pi
