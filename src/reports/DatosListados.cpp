#include "reports/DatosListados.h"

#include "detail/ListaExplotaciones.h"
#include "platform/db/ConsultasGuardadas.h"
#include "platform/text/FormatoEs.h"

#include <QSet>
#include <unordered_map>

namespace pi::reports {

namespace {

// Every plot is listed: an unknown municipality, province or regulation prints an empty name.
// Fixed order, so a listing prints the same twice.
constexpr const char* kFilasRecintos = R"(
SELECT P.D_PROVINCIA, M.D_MUNICIPIO, E.C_POLIGONO, E.C_PARCELA, E.RECINTO, E.C_DIGOPC,
       E.C_NORDENCE, E.C_PARCELAAG, R.D_REGLAMENTO, E.N_SUPERFICIE, E.C_UNIDAD, E.CI_PRODUCTOR
  FROM SOL_EXPLOTACIONES_AGRARIAS E
  LEFT JOIN PROVINCIAS P ON P.C_PROVINCIA = E.C_PROVINCIA
  LEFT JOIN MUNICIPIOS M ON M.C_CATASTRAL = E.C_MUNICIPIO AND M.C_PROVINCIA = E.C_PROVINCIA
  LEFT JOIN REGLAMENTOS R ON R.C_REGLAMENTO = E.C_REGLAMENTO
 WHERE E.CI_SOLICITUD = ?1 %1
 ORDER BY %2 P.D_PROVINCIA, M.D_MUNICIPIO, E.C_POLIGONO, E.C_PARCELA, E.RECINTO, E.C_DIGOPC,
          E.C_NORDENCE, E.CI_EXPLOTACION)";

constexpr const char* kSoloProductores =
    "AND E.CI_PRODUCTOR IN (SELECT CI_PRODUCTOR FROM SOL_PRODUCTORES_API WHERE CI_SOLICITUD = ?1)";

// The request's agricultural parcels: distinct codes, Null ones left out by COUNT.
constexpr const char* kParcelasSolicitud =
    "SELECT COUNT(DISTINCT C_PARCELAAG) FROM SOL_EXPLOTACIONES_AGRARIAS WHERE CI_SOLICITUD = ?";

QString texto(const db::Statement& st, int columna) {
    return st.isNull(columna) ? QString() : text::formatoPorDefecto(st.value(columna)).toString();
}

FilaRecinto leerFila(const db::Statement& st) {
    FilaRecinto f;
    f.provincia = texto(st, 0);
    f.municipio = texto(st, 1);
    f.poligono = texto(st, 2);
    f.parcela = texto(st, 3);
    f.recinto = texto(st, 4);
    f.subrecinto = texto(st, 5);
    f.orden = texto(st, 6);
    f.parcelaAg = CodigoParcelaAgrupado(texto(st, 7));
    f.reglamento = texto(st, 8);
    const QString unidad = texto(st, 10);
    f.superficie = texto(st, 9) + QLatin1Char(' ') + unidad;
    const double n = st.isNull(9) ? 0.0 : st.real(9);
    // A unit other than hectares is square metres.
    f.hectareas = unidad == QLatin1String("HAS.") ? n : n / 10000.0;
    return f;
}

QString operadorSolicitud(db::Connection& conn, qint64 codigoSolicitud) {
    auto st = conn.prepare(QStringLiteral(
        "SELECT T_CIFNIF_TIT, T_NOMBRE_TIT, T_APE1_TIT, T_APE2_TIT FROM SOLICITUDES "
        "WHERE CI_SOLICITUD = ?"));
    st.bind(1, codigoSolicitud);
    if (!st.step()) return {};
    return Operador(st.value(0), st.value(1), st.value(2), st.value(3));
}

int parcelasSolicitud(db::Connection& conn, qint64 codigoSolicitud) {
    return conn.scalar(QString::fromLatin1(kParcelasSolicitud), {codigoSolicitud}).toInt();
}

}  // namespace

QString Operador(const QVariant& cifNif, const QVariant& nombre, const QVariant& apellido1,
                 const QVariant& apellido2) {
    const auto t = [](const QVariant& v) { return v.isNull() ? QString() : v.toString(); };
    return QLatin1Char('[') + t(cifNif) + QLatin1String("] ") + t(nombre) + QLatin1String("  ") +
           t(apellido1) + QLatin1Char(' ') + t(apellido2);
}

QString TotalHectareas(double hectareas) {
    return text::formatoNumero(hectareas, 2, false) + QLatin1String(" HAS.");
}

DatosProductoresExplo LeerProductoresExplo(db::Connection& conn, qint64 codigoSolicitud) {
    DatosProductoresExplo datos;
    datos.operador = operadorSolicitud(conn, codigoSolicitud);

    // Each producer once, however many plots or rows of his he has.
    auto pr = conn.prepare(QStringLiteral(
        "SELECT DISTINCT P.CI_PRODUCTOR, P.T_NOMBRE, P.T_APE1, P.T_APE2, P.T_CIFNIF "
        "FROM SOL_PRODUCTORES_API P WHERE P.CI_SOLICITUD = ?1 AND EXISTS (SELECT 1 FROM "
        "SOL_EXPLOTACIONES_AGRARIAS E WHERE E.CI_SOLICITUD = P.CI_SOLICITUD "
        "AND E.CI_PRODUCTOR = P.CI_PRODUCTOR) ORDER BY P.CI_PRODUCTOR"));
    pr.bind(1, codigoSolicitud);
    std::unordered_map<qint64, std::size_t> posicion;
    while (pr.step()) {
        const qint64 codigo = pr.int64(0);
        if (posicion.count(codigo)) continue;  // the same producer stored twice
        ProductorListado p;
        p.codigo = codigo;
        p.nombre = pr.text(1);
        p.apellido1 = pr.text(2);
        p.apellido2 = pr.text(3);
        p.cifNif = pr.text(4);
        posicion.emplace(codigo, datos.productores.size());
        datos.productores.push_back(std::move(p));
    }

    // One read of every listed plot; the per-producer counts come from it.
    auto st = conn.prepare(QString::fromLatin1(kFilasRecintos)
                               .arg(QLatin1String(kSoloProductores), QStringLiteral("E.CI_PRODUCTOR,")));
    st.bind(1, codigoSolicitud);
    std::vector<double> hectareas(datos.productores.size(), 0.0);
    std::vector<QSet<QString>> codigos(datos.productores.size());
    while (st.step()) {
        const auto it = posicion.find(st.int64(11));
        if (it == posicion.end()) continue;
        FilaRecinto f = leerFila(st);
        if (!st.isNull(7)) codigos[it->second].insert(st.text(7));
        hectareas[it->second] += f.hectareas;
        datos.hectareas += f.hectareas;
        ++datos.recintos;
        datos.productores[it->second].filas.push_back(std::move(f));
    }
    for (std::size_t i = 0; i < datos.productores.size(); ++i) {
        auto& p = datos.productores[i];
        p.recintos = static_cast<int>(p.filas.size());
        p.parcelasAgricolas = static_cast<int>(codigos[i].size());
        p.total = TotalHectareas(hectareas[i]);
    }
    datos.parcelasAgricolas = parcelasSolicitud(conn, codigoSolicitud);
    return datos;
}

DatosRecintos LeerRecintos(db::Connection& conn, qint64 codigoSolicitud) {
    DatosRecintos datos;
    datos.operador = operadorSolicitud(conn, codigoSolicitud);
    auto st = conn.prepare(
        QString::fromLatin1(kFilasRecintos).arg(QString(), QString()));
    st.bind(1, codigoSolicitud);
    double hectareas = 0;
    while (st.step()) {
        datos.filas.push_back(leerFila(st));
        hectareas += datos.filas.back().hectareas;
    }
    datos.totalRecintos = static_cast<int>(datos.filas.size());
    datos.totalParcelas = parcelasSolicitud(conn, codigoSolicitud);
    datos.totalSuperficie = TotalHectareas(hectareas);
    return datos;
}

bool ExistenDatosInforme(db::Connection& conn, const QString& tipo, qint64 codigoSolicitud) {
    const QString t = tipo.toUpper();
    const QString consulta = t == QLatin1String("PRO")   ? QStringLiteral("cuantosProductores")
                             : t == QLatin1String("EXP") ? QStringLiteral("cuantasExplotaciones")
                             : t == QLatin1String("PAR") ? QStringLiteral("cuantasParcelas")
                                                         : QString();
    if (consulta.isEmpty()) return false;
    auto st = db::prepararConsulta(conn, consulta);
    st.bind(1, codigoSolicitud);
    return st.step() && st.value(QStringLiteral("cuantos")).toLongLong() > 0;
}

}  // namespace pi::reports
