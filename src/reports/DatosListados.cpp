#include "reports/DatosListados.h"

#include "common/Superficie.h"
#include "common/Validadores.h"
#include "detail/ListaExplotaciones.h"
#include "platform/db/ConsultasGuardadas.h"
#include "platform/text/FormatoEs.h"

#include <QSet>
#include <string>
#include <string_view>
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
 WHERE E.CI_SOLICITUD = ?1
 ORDER BY %1 P.D_PROVINCIA, M.D_MUNICIPIO, E.C_POLIGONO, E.C_PARCELA, E.RECINTO, E.C_DIGOPC,
          E.C_NORDENCE, E.CI_EXPLOTACION)";

// A grouping's parcels, every one listed as above; the enclosure stands for the subparcel.
constexpr const char* kFilasParcelasApi = R"(
SELECT P.D_PROVINCIA, M.D_MUNICIPIO, A.C_POLIGONO, A.C_PARCELA, A.RECINTO, A.N_SUPERFICIE,
       A.C_UNIDAD, A.CI_PRODUCTOR
  FROM SOL_PARCELAS_API A
  LEFT JOIN PROVINCIAS P ON P.C_PROVINCIA = A.C_PROVINCIA
  LEFT JOIN MUNICIPIOS M ON M.C_CATASTRAL = A.C_MUNICIPIO AND M.C_PROVINCIA = A.C_PROVINCIA
 WHERE A.CI_SOLICITUD = ?1
   AND A.CI_PRODUCTOR IN (SELECT CI_PRODUCTOR FROM SOL_PRODUCTORES_API WHERE CI_SOLICITUD = ?1)
 ORDER BY A.CI_PRODUCTOR, P.D_PROVINCIA, M.D_MUNICIPIO, A.C_POLIGONO, A.C_PARCELA, A.RECINTO,
          A.CI_PARCELA)";

// The request's producers with rows in the parcel table %1 of the same request, with how
// many: one grouped read for the request.
constexpr const char* kProductores =
    "SELECT P.CI_PRODUCTOR, P.T_NOMBRE, P.T_APE1, P.T_APE2, P.T_CIFNIF, C.N "
    "FROM SOL_PRODUCTORES_API P JOIN (SELECT CI_PRODUCTOR, COUNT(*) AS N FROM %1 "
    "WHERE CI_SOLICITUD = ?1 GROUP BY CI_PRODUCTOR) C ON C.CI_PRODUCTOR = P.CI_PRODUCTOR "
    "WHERE P.CI_SOLICITUD = ?1 ORDER BY P.CI_PRODUCTOR";

// A column as a listing prints it: text as stored, numbers with the decimal comma.
QString texto(const db::Statement& st, int columna) {
    const QVariant v = st.value(columna);
    if (v.isNull()) return {};
    if (v.typeId() == QMetaType::QString) return v.toString();
    return text::formatoPorDefecto(v).toString();
}

// Texts that repeat from row to row (names, small codes), each made once per read: a listing
// holds thousands of rows. Text and integer columns only.
class Repetidos {
  public:
    QString operator()(const db::Statement& st, int columna) {
        if (st.isNull(columna)) return {};
        const QByteArrayView v = st.utf8(columna);
        const std::string_view clave(v.data(), static_cast<std::size_t>(v.size()));
        auto it = vistos_.find(clave);
        if (it == vistos_.end())
            it = vistos_.emplace(std::string(clave), QString::fromUtf8(v)).first;
        return it->second;
    }

  private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept {
            return std::hash<std::string_view>{}(s);
        }
    };
    std::unordered_map<std::string, QString, Hash, std::equal_to<>> vistos_;
};

// A stored surface with the digits the parcels' grid shows, ungrouped and never in exponent
// form ("0,000001", not "1e-06").
QString superficieGuardada(const db::Statement& st, int columna) {
    if (st.isNull(columna)) return {};
    QString t = sTextoDecimal(st.value(columna));
    if (t.contains(QLatin1Char(','))) {
        while (t.endsWith(QLatin1Char('0'))) t.chop(1);
        if (t.endsWith(QLatin1Char(','))) t.chop(1);
    }
    return t;
}

// A plot's surface in hectares; a Null one counts nothing.
Superficie enHectareas(const db::Statement& st, int columna, const QString& unidad) {
    if (st.isNull(columna)) return {};
    return Superficie::de(st.value(columna), unidad).value_or(Superficie());
}

// A grand total as the listings keep it: the exact sum, to the hundredth they print.
double centesimas(const Superficie& suma) {
    return text::leerNumero(suma.fijo(2)).value_or(0.0);
}

// A row of kFilasRecintos, filled in place; `codigo` its C_PARCELAAG, read once. Gives its
// surface.
Superficie leerFila(const db::Statement& st, FilaRecinto& f, Repetidos& r, const QString& codigo) {
    f.provincia = r(st, 0);
    f.municipio = r(st, 1);
    f.poligono = r(st, 2);
    f.parcela = texto(st, 3);
    f.recinto = r(st, 4);
    f.subrecinto = r(st, 5);
    f.orden = texto(st, 6);
    f.parcelaAg = CodigoParcelaAgrupado(codigo);
    f.reglamento = r(st, 8);
    const QString unidad = r(st, 10);
    f.superficie = superficieGuardada(st, 9) + QLatin1Char(' ') + unidad;
    const Superficie s = enHectareas(st, 9, unidad);
    f.hectareas = s.hectareas();
    return s;
}

// A row of kFilasParcelasApi, in place: the surface with two decimals. Gives its surface.
Superficie leerFilaApi(const db::Statement& st, FilaRecinto& f, Repetidos& r) {
    f.provincia = r(st, 0);
    f.municipio = r(st, 1);
    f.poligono = r(st, 2);
    f.parcela = texto(st, 3);
    f.recinto = r(st, 4);
    const QString unidad = r(st, 6);
    f.superficie =
        (st.isNull(5) ? QString() : DosDecimales(st.real(5))) + QLatin1Char(' ') + unidad;
    const Superficie s = enHectareas(st, 5, unidad);
    f.hectareas = s.hectareas();
    return s;
}

// The request's producers that have rows in `tablaParcelas`, by code, and where each stands;
// each one's rows reserved, and the sum of their surfaces.
struct ProductoresLeidos {
    std::vector<ProductorListado> lista;
    std::unordered_map<qint64, std::size_t> posicion;
    std::vector<Superficie> sumas;
};

ProductoresLeidos leerProductores(db::Connection& conn, qint64 codigoSolicitud,
                                  const char* tablaParcelas) {
    ProductoresLeidos leidos;
    auto pr = conn.prepare(QString::fromLatin1(kProductores).arg(QLatin1String(tablaParcelas)));
    pr.bind(1, codigoSolicitud);
    while (pr.step()) {
        const qint64 codigo = pr.int64(0);
        if (leidos.posicion.count(codigo)) continue;  // the same producer stored twice
        ProductorListado p;
        p.codigo = codigo;
        p.nombre = pr.text(1);
        p.apellido1 = pr.text(2);
        p.apellido2 = pr.text(3);
        p.cifNif = pr.text(4);
        p.filas.reserve(static_cast<std::size_t>(pr.int64(5)));  // a listing holds thousands
        leidos.posicion.emplace(codigo, leidos.lista.size());
        leidos.lista.push_back(std::move(p));
    }
    leidos.sumas.resize(leidos.lista.size());
    return leidos;
}

// A producer's count and total from his rows and their sum.
void cerrarProductor(ProductorListado& p, const Superficie& suma) {
    p.recintos = static_cast<int>(p.filas.size());
    p.total = TotalHectareas(suma);
}

QString operadorSolicitud(db::Connection& conn, qint64 codigoSolicitud) {
    auto st = conn.prepare(
        QStringLiteral("SELECT T_CIFNIF_TIT, T_NOMBRE_TIT, T_APE1_TIT, T_APE2_TIT FROM SOLICITUDES "
                       "WHERE CI_SOLICITUD = ?"));
    st.bind(1, codigoSolicitud);
    if (!st.step()) return {};
    return Operador(st.value(0), st.value(1), st.value(2), st.value(3));
}

}  // namespace

QString Operador(const QVariant& cifNif, const QVariant& nombre, const QVariant& apellido1,
                 const QVariant& apellido2) {
    const auto t = [](const QVariant& v) { return v.isNull() ? QString() : v.toString(); };
    return QLatin1Char('[') + t(cifNif) + QLatin1String("] ") + t(nombre) + QLatin1String("  ") +
           t(apellido1) + QLatin1Char(' ') + t(apellido2);
}

QString DosDecimales(double valor) {
    return text::formatoNumero(valor, 2, false);
}

QString TotalHectareas(double hectareas) {
    return DosDecimales(hectareas) + QLatin1String(" HAS.");
}

QString TotalHectareas(const Superficie& hectareas) {
    return hectareas.fijo(2) + QLatin1String(" HAS.");
}

DatosProductoresExplo LeerProductoresExplo(db::Connection& conn, qint64 codigoSolicitud) {
    DatosProductoresExplo datos;
    datos.operador = operadorSolicitud(conn, codigoSolicitud);
    ProductoresLeidos leidos = leerProductores(conn, codigoSolicitud, "SOL_EXPLOTACIONES_AGRARIAS");

    // One read of every plot of the request: the listed producers' rows and counts, and the
    // request's agricultural parcels (distinct non-Null codes, whoever holds them).
    auto st =
        conn.prepare(QString::fromLatin1(kFilasRecintos).arg(QStringLiteral("E.CI_PRODUCTOR,")));
    st.bind(1, codigoSolicitud);
    std::vector<QSet<QString>> codigos(leidos.lista.size());
    QSet<QString> codigosSolicitud;
    Repetidos repetidos;
    while (st.step()) {
        const QString codigo = st.isNull(7) ? QString() : st.text(7);
        if (!codigo.isNull()) codigosSolicitud.insert(codigo);
        const auto it = leidos.posicion.find(st.int64(11));
        if (it == leidos.posicion.end()) continue;
        if (!codigo.isNull()) codigos[it->second].insert(codigo);
        leidos.sumas[it->second] +=
            leerFila(st, leidos.lista[it->second].filas.emplace_back(), repetidos, codigo);
    }
    Superficie total;
    for (std::size_t i = 0; i < leidos.lista.size(); ++i) {
        auto& p = leidos.lista[i];
        cerrarProductor(p, leidos.sumas[i]);
        total += leidos.sumas[i];
        datos.recintos += p.recintos;
        p.parcelasAgricolas = static_cast<int>(codigos[i].size());
    }
    datos.hectareas = centesimas(total);
    datos.productores = std::move(leidos.lista);
    datos.parcelasAgricolas = static_cast<int>(codigosSolicitud.size());
    return datos;
}

DatosRecintos LeerRecintos(db::Connection& conn, qint64 codigoSolicitud) {
    DatosRecintos datos;
    datos.operador = operadorSolicitud(conn, codigoSolicitud);
    auto st = conn.prepare(QString::fromLatin1(kFilasRecintos).arg(QString()));
    st.bind(1, codigoSolicitud);
    Superficie hectareas;
    QSet<QString> codigos;  // the agricultural parcels: distinct non-Null codes
    Repetidos repetidos;
    while (st.step()) {
        const QString codigo = st.isNull(7) ? QString() : st.text(7);
        if (!codigo.isNull()) codigos.insert(codigo);
        hectareas += leerFila(st, datos.filas.emplace_back(), repetidos, codigo);
    }
    datos.totalRecintos = static_cast<int>(datos.filas.size());
    datos.totalParcelas = static_cast<int>(codigos.size());
    datos.totalSuperficie = TotalHectareas(hectareas);
    return datos;
}

DatosProductores LeerProductores(db::Connection& conn, qint64 codigoSolicitud) {
    DatosProductores datos;
    ProductoresLeidos leidos = leerProductores(conn, codigoSolicitud, "SOL_PARCELAS_API");
    auto st = conn.prepare(QString::fromLatin1(kFilasParcelasApi));
    st.bind(1, codigoSolicitud);
    Repetidos repetidos;
    while (st.step()) {
        const auto it = leidos.posicion.find(st.int64(7));
        if (it != leidos.posicion.end())
            leidos.sumas[it->second] +=
                leerFilaApi(st, leidos.lista[it->second].filas.emplace_back(), repetidos);
    }
    Superficie total;
    for (std::size_t i = 0; i < leidos.lista.size(); ++i) {
        cerrarProductor(leidos.lista[i], leidos.sumas[i]);
        total += leidos.sumas[i];
        datos.parcelas += leidos.lista[i].recintos;
    }
    datos.hectareas = centesimas(total);
    datos.productores = std::move(leidos.lista);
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
