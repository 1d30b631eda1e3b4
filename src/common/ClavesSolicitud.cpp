#include "common/ClavesSolicitud.h"

#include "app/Errores.h"
#include "app/Globales.h"
#include "platform/db/Database.h"
#include "platform/db/Identificador.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <utility>

namespace pi {

namespace {

QString l(const char* t) {
    return QString::fromLatin1(t);
}

ClaveFichero::Referencia ref(const char* tabla, const char* columna,
                             const char* solicitud = "CI_SOLICITUD") {
    return {l(tabla), l(columna), l(solicitud)};
}

// Text-compared numbers (CI_OPERMAN, CI_OPERPROV) are taken as whole numbers throughout.
QString numero(const QString& columna) {
    return QStringLiteral("CAST(") + db::identificadorSql(columna) + QStringLiteral(" AS INTEGER)");
}

}  // namespace

const std::vector<ClaveFichero>& clavesFichero() {
    static const std::vector<ClaveFichero> claves = {
        {l("SOL_PARCELAS_API"), l("CI_PARCELA"), l("CI_SOLICITUD"), 9999, l("parcelas"), {}},
        {l("SOL_PRODUCTORES_API"),
         l("CI_PRODUCTOR"),
         l("CI_SOLICITUD"),
         9999,
         l("productores"),
         {ref("SOL_PARCELAS_API", "CI_PRODUCTOR"),
          ref("SOL_EXPLOTACIONES_AGRARIAS", "CI_PRODUCTOR")}},
        {l("SOL_UHCS"),
         l("CI_UHC"),
         l("CI_SOLICITUD"),
         9999,
         l("UHC"),
         {ref("SOL_PARCELAS_API", "CI_UHC"), ref("SOL_EXPLOTACIONES_AGRARIAS", "CI_UHC")}},
        {l("SOL_SERVICIOS_TECNICOS"),
         l("CI_SERTEC"),
         l("CI_SOLICITUD"),
         9999,
         QString::fromUtf8("servicios técnicos"),
         {ref("SOL_TITULOS_SSTT", "CI_SERTEC"), ref("SOL_EXPLOTACIONES_AGRARIAS", "CI_SERTEC"),
          ref("SOL_ACTIVIDADES_M", "CI_SERTEC"),
          ref("SOL_OPER_MANIPULADORES_M", "CI_SERTEC", "CI_SOLICITUD_PARA"),
          ref("SOL_OPER_PROVEEDORES", "CI_SERTEC", "CI_SOLICITUD_DE"),
          ref("SOL_MARCAS_COMERCIALES_M", "CI_SERTEC")}},
        {l("SOL_EXPLOTACIONES_AGRARIAS"), l("CI_EXPLOTACION"), l("CI_SOLICITUD"), 999999,
         QString::fromUtf8("parcelas agrícolas"), {}},
        {l("SOL_OPER_MANIPULADORES"), l("CI_OPERMAN"), l("CI_SOLICITUD_PARA"), 9999,
         l("operadores manipuladores"), {}},
        {l("SOL_OPER_MANIPULADORES_M"), l("CI_OPERMAN"), l("CI_SOLICITUD_PARA"), 9999,
         l("operadores manipuladores"), {}},
        {l("SOL_OPER_PROVEEDORES"), l("CI_OPERPROV"), l("CI_SOLICITUD_DE"), 9999,
         l("operadores obtentores"), {}},
    };
    return claves;
}

const ClaveFichero* claveFichero(const QString& tabla, const QString& columna) {
    for (const ClaveFichero& c : clavesFichero())
        if (c.tabla.compare(tabla, Qt::CaseInsensitive) == 0 &&
            c.columna.compare(columna, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

QString avisoFilasDeMas(const ClaveFichero& clave) {
    return QStringLiteral(
               "La solicitud tiene más de %1 %2 y el fichero de exportación sólo puede numerar "
               "%1. La solicitud se puede guardar, pero no exportar, mientras tenga más de %1 "
               "%2.")
        .arg(clave.maximo)
        .arg(clave.filas);
}

std::optional<QString> avisoFilasDeMas(const QString& tabla, qint64 filas) {
    for (const ClaveFichero& c : clavesFichero())
        if (c.tabla.compare(tabla, Qt::CaseInsensitive) == 0 && filas > c.maximo)
            return avisoFilasDeMas(c);
    return std::nullopt;
}

bool AjustarClavesSolicitud(db::Connection& bd, qint64 codigo) {
    const auto donde = [](const QString& columnaSolicitud) {
        return QStringLiteral(" WHERE ") + db::identificadorSql(columnaSolicitud) +
               QStringLiteral(" = ?");
    };
    const auto valores = [&](const QString& tabla, const QString& columna,
                             const QString& columnaSolicitud) {
        db::Statement s = bd.prepare(QStringLiteral("SELECT DISTINCT ") + numero(columna) +
                                     QStringLiteral(" FROM ") + db::identificadorSql(tabla) +
                                     donde(columnaSolicitud) + QStringLiteral(" AND ") +
                                     db::identificadorSql(columna) +
                                     QStringLiteral(" IS NOT NULL ORDER BY 1"));
        s.bind(1, codigo);
        std::vector<qint64> v;
        while (s.step()) v.push_back(s.int64(0));
        return v;
    };

    // Mostly every number fits: one look along the keys' indexes says so before anything is
    // counted.
    QStringList anchos;
    for (const ClaveFichero& c : clavesFichero())
        anchos << QStringLiteral("EXISTS (SELECT 1 FROM %1 WHERE %2 = ?1 AND %3 > %4)")
                      .arg(db::identificadorSql(c.tabla), db::identificadorSql(c.columnaSolicitud),
                           db::identificadorSql(c.columna))
                      .arg(c.maximo);
    if (!bd.scalar(QStringLiteral("SELECT ") + anchos.join(QStringLiteral(" OR ")), {codigo})
             .toBool())
        return false;

    bool cambiado = false;
    std::optional<db::Transaction> t;
    for (const ClaveFichero& c : clavesFichero()) {
        db::Statement cuenta = bd.prepare(QStringLiteral("SELECT MAX(") + numero(c.columna) +
                                          QStringLiteral("), COUNT(DISTINCT ") +
                                          numero(c.columna) + QStringLiteral(") FROM ") +
                                          db::identificadorSql(c.tabla) +
                                          donde(c.columnaSolicitud));
        cuenta.bind(1, codigo);
        cuenta.step();
        const QVariant mayor = cuenta.value(0);
        const qint64 filas = cuenta.int64(1);
        cuenta.reset();
        // More rows than the field numbers: given again they would not fit either.
        if (mayor.isNull() || mayor.toLongLong() <= c.maximo || filas > c.maximo) continue;
        if (!t) t.emplace(bd);

        // Numbers pointed to without a row behind them stay where they are, unused.
        const std::vector<qint64> viejos = valores(c.tabla, c.columna, c.columnaSolicitud);
        const QSet<qint64> propios(viejos.begin(), viejos.end());
        QSet<qint64> ocupados;
        qint64 tope = mayor.toLongLong();
        for (const ClaveFichero::Referencia& r : c.referencias)
            for (qint64 v : valores(r.tabla, r.columna, r.columnaSolicitud))
                if (v > 0 && !propios.contains(v)) {
                    ocupados.insert(v);
                    tope = std::max(tope, v);
                }
        QHash<qint64, qint64> nuevos;
        qint64 siguiente = 1;
        for (qint64 viejo : viejos) {
            if (viejo <= 0) continue;  // 0 stands for none where a row points to it
            while (ocupados.contains(siguiente)) ++siguiente;
            nuevos.insert(viejo, siguiente++);
        }
        // Moved above every number first, then down: no two rows share a number on the way.
        const qint64 desplazamiento = std::max(tope, siguiente) + 1;
        std::vector<ClaveFichero::Referencia> todas{{c.tabla, c.columna, c.columnaSolicitud}};
        todas.insert(todas.end(), c.referencias.begin(), c.referencias.end());
        for (const ClaveFichero::Referencia& r : todas) {
            const QString tabla = db::identificadorSql(r.tabla);
            const QString columna = db::identificadorSql(r.columna);
            std::vector<std::pair<qint64, qint64>> filas;  // rowid, new number
            db::Statement lee = bd.prepare(QStringLiteral("SELECT rowid, ") + numero(r.columna) +
                                           QStringLiteral(" FROM ") + tabla +
                                           donde(r.columnaSolicitud) + QStringLiteral(" AND ") +
                                           columna + QStringLiteral(" IS NOT NULL"));
            lee.bind(1, codigo);
            while (lee.step())
                if (const auto it = nuevos.constFind(lee.int64(1)); it != nuevos.cend())
                    filas.emplace_back(lee.int64(0), *it);
            lee.reset();
            db::Statement pon = bd.prepare(QStringLiteral("UPDATE ") + tabla +
                                           QStringLiteral(" SET ") + columna +
                                           QStringLiteral(" = ? WHERE rowid = ?"));
            for (const auto& [fila, nuevo] : filas) {
                pon.bindAll({nuevo + desplazamiento, fila});
                pon.run();
                pon.reset();
            }
            bd.execute(QStringLiteral("UPDATE ") + tabla + QStringLiteral(" SET ") + columna +
                           QStringLiteral(" = ") + columna + QStringLiteral(" - ?") +
                           donde(r.columnaSolicitud) + QStringLiteral(" AND ") + columna +
                           QStringLiteral(" >= ?"),
                       {desplazamiento, codigo, desplazamiento});
        }
        cambiado = true;
    }
    if (t) t->commit();
    return cambiado;
}

void AjustarClavesAlCargar(const QString& formulario, qint64 codigo) {
    try {
        AjustarClavesSolicitud(baseDatosAbierta(), codigo);
    } catch (const std::exception& e) {
        MostrarError(e, formulario, QStringLiteral("AjustarClavesSolicitud"));
    }
}

}  // namespace pi
