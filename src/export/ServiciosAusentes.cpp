#include "export/ServiciosAusentes.h"

#include "common/ClavesSolicitud.h"
#include "export/Disposiciones.h"
#include "export/LecturaExportacion.h"
#include "export/LugarFila.h"
#include "platform/db/Database.h"
#include "platform/db/Identificador.h"

#include <QStringList>

namespace pi {

namespace {

// The rows that name a service, with the record the file writes them as, by activity kind
// ("" for both kinds), and whether an index of the table leads with the request and the
// service.
struct TablaConServicio {
    const char* tabla;
    const char* registro;
    const char* tipoActividad;
    bool indiceServicio;
};
const TablaConServicio kTablas[] = {
    {"SOL_TITULOS_SSTT", "CUR", "", true},
    {"SOL_ACTIVIDADES_M", "ACT", "M", false},
    {"SOL_OPER_PROVEEDORES", "OPR", "M", false},
    {"SOL_OPER_MANIPULADORES_M", "OMA", "M", false},
    {"SOL_MARCAS_COMERCIALES_M", "MAR", "M", false},
    {"SOL_EXPLOTACIONES_AGRARIAS", "EXP", "O", true},
};

constexpr int kListadas = 10;

struct Lugar {
    const TablaConServicio* tabla;
    QString columnaSolicitud;
};

// The tables of the kind, with their request column as the table of numbers says it.
std::vector<Lugar> lugares(const QString& tipoActividad) {
    std::vector<Lugar> v;
    if (tipoActividad != QLatin1String("O") && tipoActividad != QLatin1String("M")) return v;
    const ClaveFichero* servicios =
        claveFichero(QStringLiteral("SOL_SERVICIOS_TECNICOS"), QStringLiteral("CI_SERTEC"));
    for (const TablaConServicio& t : kTablas) {
        if (*t.tipoActividad != '\0' && tipoActividad != QLatin1String(t.tipoActividad)) continue;
        for (const ClaveFichero::Referencia& r : servicios->referencias)
            if (r.tabla == QLatin1String(t.tabla)) v.push_back({&t, r.columnaSolicitud});
    }
    return v;
}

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

}  // namespace

std::vector<FilaServicioAusente> filasConServicioAusente(db::Connection& bd, qint64 codigo,
                                                         const QString& tipoActividad) {
    const std::vector<Lugar> ls = lugares(tipoActividad);
    std::vector<FilaServicioAusente> filas;
    if (ls.empty()) return filas;
    QStringList hay;
    for (const Lugar& l : ls) hay << hayAusentes(l);
    db::Statement s = bd.prepare(QStringLiteral("SELECT ") + hay.join(QStringLiteral(", ")));
    s.bind(1, codigo);
    if (!s.step()) return filas;
    LecturaExportacion lectura(bd);
    for (size_t i = 0; i < ls.size(); ++i) {
        if (s.int64(int(i)) == 0) continue;
        const Lugar& l = ls[i];
        const QString tabla = QLatin1String(l.tabla->tabla);
        ConsultaExportacion& q = lectura.consulta(
            QStringLiteral(
                "SELECT * FROM %1 t WHERE t.%2 = ?1 AND typeof(t.CI_SERTEC) = 'integer' AND "
                "t.CI_SERTEC <> 0 AND ")
                .arg(db::identificadorSql(tabla), db::identificadorSql(l.columnaSolicitud)) +
            ausente(QStringLiteral("t.CI_SERTEC")) + QStringLiteral(" ORDER BY t.Id"));
        q.abrir({codigo});
        const DisposicionRegistro* d =
            disposicionRegistro(QLatin1String(l.tabla->registro), tipoActividad);
        const CampoFila campo = [&](const char* c) { return q.campo(c); };
        while (q.siguiente())
            filas.push_back({tabla, q.campo("ID").toLongLong(), q.campo("CI_SERTEC").toLongLong(),
                             lugarFila(*d, campo, lectura, codigo)});
    }
    return filas;
}

namespace {

QString listaServicioAusente(const std::vector<FilaServicioAusente>& filas) {
    QString t = QStringLiteral(
        "Estas filas de la solicitud nombran un servicio técnico que la solicitud ya no tiene, "
        "y el fichero de exportación no puede llevarlas:");
    const int n = int(filas.size());
    for (int i = 0; i < n && i < kListadas; ++i)
        t += QStringLiteral("\n- ") + filas[size_t(i)].descripcion + QLatin1Char('.');
    if (n > kListadas) t += QStringLiteral("\ny %1 más.").arg(n - kListadas);
    return t;
}

}  // namespace

QString preguntaServicioAusente(const std::vector<FilaServicioAusente>& filas,
                                const QString& verbo) {
    return listaServicioAusente(filas) +
           QStringLiteral(
               "\n¿Desea eliminarlas definitivamente para %1 la solicitud? Si "
               "responde que no, no se eliminará nada ni se %2 la solicitud.")
               .arg(verbo, verbo == QLatin1String("exportar") ? QStringLiteral("exportará")
                                                              : QStringLiteral("imprimirá"));
}

QString avisoServicioAusenteSinGuardar(const std::vector<FilaServicioAusente>& filas) {
    return listaServicioAusente(filas) +
           QStringLiteral("\nGuarde antes los cambios de la solicitud: después podrá "
                          "eliminarlas e imprimirla. No se ha impreso la solicitud.");
}

void quitarFilasConServicioAusente(db::Connection& bd,
                                   const std::vector<FilaServicioAusente>& filas) {
    db::Transaction t(bd);
    for (const FilaServicioAusente& f : filas)
        bd.execute(QStringLiteral("DELETE FROM %1 WHERE Id = ?").arg(db::identificadorSql(f.tabla)),
                   {f.id});
    t.commit();
}

}  // namespace pi
