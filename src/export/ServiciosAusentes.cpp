#include "export/ServiciosAusentes.h"

#include "common/EstadoSecciones.h"
#include "common/TablasRejillas.h"
#include "export/Disposiciones.h"
#include "export/LecturaExportacion.h"
#include "export/LugarFila.h"
#include "export/Registros.h"
#include "platform/db/Database.h"
#include "platform/db/Identificador.h"

#include <QStringList>

#include <set>
#include <utility>

namespace pi {

using namespace numero_rejilla;

namespace {

struct Lugar {
    const TablaRejilla* tabla;
    QString columnaSolicitud;
};

// Whether the service number `numero` is one the request (bound at ?1) has not.
QString ausente(const QString& numero) {
    return QStringLiteral(
               "NOT EXISTS (SELECT 1 FROM SOL_SERVICIOS_TECNICOS s WHERE s.CI_SOLICITUD = ?1 "
               "AND s.CI_SERTEC = ") +
           numero + QLatin1Char(')');
}

// Whether any row of the place names a missing service, from the distinct numbers it names:
// along an index that leads with them, one seek each (the parcels, many rows of few
// services); otherwise in one pass over the request's entries of an index that holds them.
// An empty, 0 or text value names no service (the export refuses it as empty).
QString hayAusentes(const Lugar& l) {
    const QString t = db::identificadorSql(QLatin1String(l.tabla->tabla));
    const QString s = db::identificadorSql(l.columnaSolicitud);
    const QString numeros =
        l.tabla->indiceServicio
            ? QStringLiteral(
                  "WITH RECURSIVE n(v) AS (SELECT MIN(CI_SERTEC) FROM %1 WHERE %2 = ?1 UNION ALL "
                  "SELECT (SELECT MIN(CI_SERTEC) FROM %1 WHERE %2 = ?1 AND CI_SERTEC > n.v) "
                  "FROM n WHERE n.v IS NOT NULL) SELECT v FROM n")
                  .arg(t, s)
            : QStringLiteral("SELECT DISTINCT CI_SERTEC AS v FROM %1 WHERE %2 = ?1").arg(t, s);
    return QStringLiteral("EXISTS (SELECT 1 FROM (") + numeros +
           QStringLiteral(") n WHERE typeof(n.v) = 'integer' AND n.v <> 0 AND ") +
           ausente(QStringLiteral("n.v")) + QLatin1Char(')');
}

constexpr int kListadas = 10;

// One table searched for one reason: whether the request (bound at ?1) has such rows, and the
// statement that reads them in stored order.
struct Busqueda {
    MotivoQuitar motivo;
    QString tabla;
    const char* registro;
    QString hay;
    QString filas;
};

QString tablaActividades(bool produccion) {
    return QLatin1String(produccion
                             ? tablaDeRejilla(RejillaActividades, QStringLiteral("O")).tabla
                             : tablaDeRejilla(RejillaActividadesM, QStringLiteral("M")).tabla);
}

bool deTipo(const QString& tipoActividad) {
    return tipoActividad == QLatin1String("O") || tipoActividad == QLatin1String("M");
}

// The searches for rows naming a missing service, in the tables of the kind.
std::vector<Busqueda> porServicio(const QString& tipoActividad) {
    std::vector<Busqueda> v;
    if (!deTipo(tipoActividad)) return v;
    for (const TablaRejilla& t : tablasRejillas()) {
        if (!t.conServicio || !deTipoActividad(t, tipoActividad)) continue;
        const QString tabla = QLatin1String(t.tabla);
        const QString solicitud = QLatin1String(t.columnaSolicitud);
        v.push_back({MotivoQuitar::ServicioAusente, tabla, t.registro, hayAusentes({&t, solicitud}),
                     QStringLiteral("SELECT * FROM %1 t WHERE t.%2 = ?1 AND "
                                    "typeof(t.CI_SERTEC) = 'integer' AND t.CI_SERTEC <> 0 AND ")
                             .arg(tabla, solicitud) +
                         ausente(QStringLiteral("t.CI_SERTEC")) +
                         QStringLiteral(" ORDER BY t.Id")});
    }
    return v;
}

// Whether the row `fila` hangs from no activity of the request: none has its key, compared as
// the export binds an activity's values to find its rows. A row with an empty key column has
// none: it is never written, nor shown, since the grids look rows up by the same key.
QString sinActividad(bool produccion, const char* fila) {
    QString t = QStringLiteral("NOT EXISTS (SELECT 1 FROM %1 a WHERE a.CI_SOLICITUD = ?1")
                    .arg(tablaActividades(produccion));
    for (const char* c : nombresClave(produccion))
        t += QStringLiteral(" AND a.%1 = %2.%1").arg(QLatin1String(c), QLatin1String(fila));
    return t + QLatin1Char(')');
}

// Whether the table has such rows: more rows of the request than the keys of its activities
// find, both counted along the table's index that leads with the request and the key (an
// activity's key is unique, so no row is counted twice).
QString haySinActividad(bool produccion, const QString& tabla, const QString& solicitud) {
    QString deActividad;
    for (const char* c : nombresClave(produccion))
        deActividad += QStringLiteral(" AND t.%1 = a.%1").arg(QLatin1String(c));
    return QStringLiteral(
               "(SELECT COUNT(*) FROM %1 t WHERE t.%2 = ?1) > (SELECT COUNT(*) FROM %4 a CROSS "
               "JOIN %1 t ON t.%2 = ?1%3 WHERE a.CI_SOLICITUD = ?1)")
        .arg(tabla, solicitud, deActividad, tablaActividades(produccion));
}

// The searches for rows of no activity, in the tables of the kind.
std::vector<Busqueda> porActividad(const QString& tipoActividad) {
    std::vector<Busqueda> v;
    if (!deTipo(tipoActividad)) return v;
    const bool produccion = tipoActividad == QLatin1String("O");
    for (const TablaRejilla& t : tablasRejillas()) {
        if (!t.deActividad || !deTipoActividad(t, tipoActividad)) continue;
        const QString tabla = QLatin1String(t.tabla);
        const QString solicitud = QLatin1String(t.columnaSolicitud);
        v.push_back(
            {MotivoQuitar::SinActividad, tabla, t.registro,
             haySinActividad(produccion, tabla, solicitud),
             QStringLiteral("SELECT * FROM %1 t WHERE t.%2 = ?1 AND ").arg(tabla, solicitud) +
                 sinActividad(produccion, "t") + QStringLiteral(" ORDER BY t.Id")});
    }
    return v;
}

// The rows the searches find, each row once (the first search that finds it names it).
std::vector<FilaAQuitar> buscar(db::Connection& bd, qint64 codigo, const QString& tipoActividad,
                                const std::vector<Busqueda>& busquedas) {
    std::vector<FilaAQuitar> filas;
    if (busquedas.empty()) return filas;
    QStringList hay;
    for (const Busqueda& b : busquedas) hay << b.hay;
    db::Statement s = bd.prepare(QStringLiteral("SELECT ") + hay.join(QStringLiteral(", ")));
    s.bind(1, codigo);
    if (!s.step()) return filas;
    LecturaExportacion lectura(bd);
    std::set<std::pair<QString, qint64>> vistas;
    for (size_t i = 0; i < busquedas.size(); ++i) {
        if (s.int64(int(i)) == 0) continue;
        const Busqueda& b = busquedas[i];
        const bool servicio = b.motivo == MotivoQuitar::ServicioAusente;
        ConsultaExportacion& q = lectura.consulta(b.filas);
        q.abrir({codigo});
        const DisposicionRegistro* d =
            disposicionRegistro(QLatin1String(b.registro), tipoActividad);
        const CampoFila campo = [&](const char* c) { return q.campo(c); };
        while (q.siguiente()) {
            const qint64 id = q.campo("ID").toLongLong();
            if (!vistas.insert({b.tabla, id}).second) continue;
            filas.push_back(
                {b.tabla, id, b.motivo, servicio ? q.campo("CI_SERTEC").toLongLong() : 0,
                 lugarFila(*d, campo, lectura, codigo, b.motivo == MotivoQuitar::SinActividad)});
        }
    }
    return filas;
}

// The sections no window of the request's editor shows.
std::vector<int> rejillasSinVentana(const VentanasSolicitud& v) {
    switch (v.tipoSolicitud) {
        case 1: {
            // Only the recognition editor lists grouping parcels and member groupings; the
            // "Productores" tab needs the API mark, and the "UHCs" tab is a production one.
            std::vector<int> t{RejillaParcelas, RejillaAPIs};
            if (!v.api) t.push_back(RejillaProductores);
            if (v.tipoActividad == QLatin1String("M")) t.push_back(RejillaUHC);
            return t;
        }
        case 2:
            return {RejillaServTecnicos, RejillaCursos, RejillaAPIs};
        case 3:
            return {RejillaServTecnicos, RejillaCursos, RejillaUHC, RejillaProductores,
                    RejillaParcelas};
        default:
            return {};
    }
}

std::vector<Busqueda> porVentana(const VentanasSolicitud& v) {
    std::vector<Busqueda> b;
    for (int numero : rejillasSinVentana(v)) {
        // Every one of them has the request in CI_SOLICITUD.
        const TablaRejilla& t = tablaDeRejilla(numero, QString());
        const QString tabla = QLatin1String(t.tabla);
        b.push_back(
            {MotivoQuitar::SinVentana, tabla, t.registro,
             QStringLiteral("EXISTS (SELECT 1 FROM %1 WHERE CI_SOLICITUD = ?1)").arg(tabla),
             QStringLiteral("SELECT * FROM %1 WHERE CI_SOLICITUD = ?1 ORDER BY Id").arg(tabla)});
    }
    return b;
}

// The rows of one reason under their heading, the first ten of them; "" when there are none.
QString listaDe(const std::vector<FilaAQuitar>& filas, MotivoQuitar motivo) {
    QStringList lineas;
    int n = 0;
    for (const FilaAQuitar& f : filas) {
        if (f.motivo != motivo) continue;
        if (++n <= kListadas) lineas << QStringLiteral("- ") + f.descripcion + QLatin1Char('.');
    }
    if (n == 0) return {};
    if (n > kListadas) lineas << QStringLiteral("y %1 más.").arg(n - kListadas);
    QString cabeza;
    switch (motivo) {
        case MotivoQuitar::ServicioAusente:
            cabeza = QStringLiteral(
                "Estas filas de la solicitud nombran un servicio técnico que la solicitud ya no "
                "tiene, y el fichero de exportación no puede llevarlas:");
            break;
        case MotivoQuitar::SinActividad:
            cabeza = QStringLiteral(
                "Estas filas de la solicitud son de una actividad que la solicitud no tiene: "
                "ninguna rejilla las muestra y el fichero de exportación no las lleva:");
            break;
        case MotivoQuitar::SinVentana:
            cabeza = QStringLiteral(
                "Estas filas de la solicitud están en una sección que esta solicitud no muestra: "
                "ninguna ventana las lista y el fichero de exportación las llevaría:");
            break;
    }
    return cabeza + QLatin1Char('\n') + lineas.join(QLatin1Char('\n'));
}

QString listaFilas(const std::vector<FilaAQuitar>& filas) {
    QStringList partes;
    for (MotivoQuitar m :
         {MotivoQuitar::ServicioAusente, MotivoQuitar::SinActividad, MotivoQuitar::SinVentana})
        if (const QString l = listaDe(filas, m); !l.isEmpty()) partes << l;
    return partes.join(QLatin1Char('\n'));
}

}  // namespace

std::vector<FilaAQuitar> filasConServicioAusente(db::Connection& bd, qint64 codigo,
                                                 const QString& tipoActividad) {
    return buscar(bd, codigo, tipoActividad, porServicio(tipoActividad));
}

std::vector<FilaAQuitar> filasSinActividad(db::Connection& bd, qint64 codigo,
                                           const QString& tipoActividad) {
    return buscar(bd, codigo, tipoActividad, porActividad(tipoActividad));
}

std::vector<FilaAQuitar> filasSinVentana(db::Connection& bd, qint64 codigo,
                                         const VentanasSolicitud& ventanas) {
    return buscar(bd, codigo, ventanas.tipoActividad, porVentana(ventanas));
}

std::vector<FilaAQuitar> filasAQuitarAntesDeExportar(db::Connection& bd, qint64 codigo,
                                                     const VentanasSolicitud& ventanas) {
    const QString& tipoActividad = ventanas.tipoActividad;
    std::vector<Busqueda> busquedas = porServicio(tipoActividad);
    for (Busqueda& b : porActividad(tipoActividad)) busquedas.push_back(std::move(b));
    for (Busqueda& b : porVentana(ventanas)) busquedas.push_back(std::move(b));
    return buscar(bd, codigo, tipoActividad, busquedas);
}

QString preguntaFilasAQuitar(const std::vector<FilaAQuitar>& filas, const QString& verbo) {
    return listaFilas(filas) + QStringLiteral(
                                   "\n¿Desea eliminarlas definitivamente para %1 la solicitud? Si "
                                   "responde que no, no se eliminará nada ni se %2 la solicitud.")
                                   .arg(verbo, verbo == QLatin1String("exportar")
                                                   ? QStringLiteral("exportará")
                                                   : QStringLiteral("imprimirá"));
}

QString avisoFilasAQuitarSinGuardar(const std::vector<FilaAQuitar>& filas) {
    return listaFilas(filas) + QStringLiteral(
                                   "\nGuarde antes los cambios de la solicitud: después podrá "
                                   "eliminarlas e imprimirla. No se ha impreso la solicitud.");
}

void quitarFilas(db::Connection& bd, const std::vector<FilaAQuitar>& filas) {
    db::Transaction t(bd);
    for (const FilaAQuitar& f : filas)
        bd.execute(QStringLiteral("DELETE FROM %1 WHERE Id = ?").arg(db::identificadorSql(f.tabla)),
                   {f.id});
    t.commit();
}

}  // namespace pi
