/*
 * Keeps the table of row numbers that the export file writes in fixed-width fields, one entry per
 * table and column together with the rows that point to each, and builds SQL over every place a
 * key's numbers appear for one request. NumeracionClave hands out new numbers: it counts up from
 * the largest one held or named while that stays below the field's maximum, then takes the lowest
 * gaps from 1, then goes past the field. AjustarClavesSolicitud asks one statement which keys have
 * a number over their maximum. For each such key it reads the numbers, draws replacements from a
 * NumeracionClave and rewrites every place, in one transaction opened at the first change.
 */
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

// A place that names a key's numbers. The request column defaults to CI_SOLICITUD; tables tied to
// the request through another column pass that column instead.
ClaveFichero::Referencia ref(const char* tabla, const char* columna,
                             const char* solicitud = "CI_SOLICITUD") {
    return {l(tabla), l(columna), l(solicitud)};
}

// Text-compared numbers (CI_OPERMAN, CI_OPERPROV) are taken as whole numbers throughout.
QString numero(const QString& columna) {
    // The cast lets values stored as text compare and sort as numbers, so '10' comes after '9'.
    // Under SQLite a text with no leading digits casts to 0, which the callers skip by keeping
    // only numbers above 0.
    return QStringLiteral("CAST(") + db::identificadorSql(columna) + QStringLiteral(" AS INTEGER)");
}

// Every place a key's numbers are written: its own column first, then each row that names them.
std::vector<ClaveFichero::Referencia> lugares(const ClaveFichero& c) {
    // The own place must stay first, because AjustarClavesSolicitud takes front() as the rows' own
    // numbers.
    std::vector<ClaveFichero::Referencia> todos{{c.tabla, c.columna, c.columnaSolicitud}};
    todos.insert(todos.end(), c.referencias.begin(), c.referencias.end());
    return todos;
}

// The request's rows of a place (the request bound at ?1), with and without their table.
QString donde(const ClaveFichero::Referencia& r) {
    return QStringLiteral(" WHERE ") + db::identificadorSql(r.columnaSolicitud) +
           QStringLiteral(" = ?1");
}
QString desde(const ClaveFichero::Referencia& r) {
    return QStringLiteral(" FROM ") + db::identificadorSql(r.tabla) + donde(r);
}

// The numbers a place holds or names for the request bound at ?1, as the column `n`.
QString numerosDe(const ClaveFichero::Referencia& r) {
    // The NULL test is on the stored column, so rows that name nothing drop out before the cast.
    return QStringLiteral("SELECT ") + numero(r.columna) + QStringLiteral(" AS n") + desde(r) +
           QStringLiteral(" AND ") + db::identificadorSql(r.columna) +
           QStringLiteral(" IS NOT NULL");
}

// The distinct numbers, ascending, of some places of a key for a request.
std::vector<qint64> leerNumeros(db::Connection& bd, const std::vector<ClaveFichero::Referencia>& de,
                                qint64 codigo) {
    // With no places no statement is built, since a UNION of nothing is not valid SQL.
    if (de.empty()) return {};
    QStringList partes;
    for (const ClaveFichero::Referencia& r : de) partes << numerosDe(r);
    // UNION drops duplicates, so a number held by one row and named by three others comes back
    // once. ORDER BY 1 makes the result ascending, so callers take back() as the largest.
    db::Statement s =
        bd.prepare(QStringLiteral("SELECT n FROM (") + partes.join(QStringLiteral(" UNION ")) +
                   QStringLiteral(") WHERE n IS NOT NULL ORDER BY 1"));
    // Every part filters on ?1, so this one bind serves them all.
    s.bind(1, codigo);
    std::vector<qint64> v;
    while (s.step()) v.push_back(s.int64(0));
    return v;
}

}  // namespace

// Built once on the first call and never changed, so pointers from claveFichero stay valid.
// AjustarClavesSolicitud matches its result columns to these entries by position, so their order
// is the order of its columns.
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

// A linear, case-insensitive search where the first match wins; the pointer points into the static
// table.
const ClaveFichero* claveFichero(const QString& tabla, const QString& columna) {
    for (const ClaveFichero& c : clavesFichero())
        if (c.tabla.compare(tabla, Qt::CaseInsensitive) == 0 &&
            c.columna.compare(columna, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

// The first arg fills every %1 and the second fills %2: with maximo 9999 and filas "parcelas",
// each %1 reads 9999 and each %2 reads parcelas.
QString avisoFilasDeMas(const ClaveFichero& clave) {
    return QStringLiteral(
               "La solicitud tiene más de %1 %2 y el fichero de exportación sólo puede numerar "
               "%1. La solicitud se puede guardar, pero no exportar, mientras tenga más de %1 "
               "%2.")
        .arg(clave.maximo)
        .arg(clave.filas);
}

QString avisoFilasDeMasAlImprimir(const ClaveFichero& clave) {
    return QStringLiteral(
               "La solicitud tiene más de %1 %2 y el fichero de exportación sólo puede numerar "
               "%1. No se ha impreso la solicitud: el impreso lleva el código de control de ese "
               "fichero, que no se puede calcular mientras tenga más de %1 %2.")
        .arg(clave.maximo)
        .arg(clave.filas);
}

// Only strictly more rows warn, so filas 9999 against maximo 9999 gives none. Matching is by table
// alone, and no table appears twice in clavesFichero.
std::optional<QString> avisoFilasDeMas(const QString& tabla, qint64 filas) {
    for (const ClaveFichero& c : clavesFichero())
        if (c.tabla.compare(tabla, Qt::CaseInsensitive) == 0 && filas > c.maximo)
            return avisoFilasDeMas(c);
    return std::nullopt;
}

// One statement takes a MAX per place, joined with UNION ALL, all bound to ?1 through the single
// value. The outer MAX is NULL when no place has a number, which leaves ultimo_ at 0, and a
// negative largest is raised to 0. Example: own rows hold 3 and 7 and a referencing row names 12,
// so ultimo_ is 12 and the first siguiente gives 13.
NumeracionClave::NumeracionClave(db::Connection& bd, ClaveFichero clave, qint64 codigo)
    : bd_(&bd), clave_(std::move(clave)), codigo_(codigo) {
    QStringList mayores;
    for (const ClaveFichero::Referencia& r : lugares(clave_))
        mayores << QStringLiteral("SELECT MAX(") + numero(r.columna) + QStringLiteral(") AS n") +
                       desde(r);
    const QVariant mayor =
        bd.scalar(QStringLiteral("SELECT MAX(n) FROM (") +
                      mayores.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(")"),
                  {codigo_});
    if (!mayor.isNull()) ultimo_ = std::max<qint64>(mayor.toLongLong(), 0);
}

NumeracionClave::NumeracionClave(ClaveFichero clave, const std::vector<qint64>& ocupados)
    : clave_(std::move(clave)), leidos_(true) {
    // Starting at maximo sends the first siguiente straight to the scan from 1. A number in
    // ocupados above the field raises ultimo_, so a number past the field comes above it.
    ultimo_ = clave_.maximo;
    for (qint64 n : ocupados) {
        ultimo_ = std::max(ultimo_, n);
        // Only numbers within 1..maximo can block the scan. Sorting them lets siguiente's position
        // only move forward.
        if (n >= 1 && n <= clave_.maximo) ocupados_.push_back(n);
    }
    std::sort(ocupados_.begin(), ocupados_.end());
}

void NumeracionClave::ocupar(qint64 numero) {
    // 0 and negatives mean no number and are not kept.
    if (numero <= 0) return;
    tomados_.insert(numero);
    // Raising ultimo_ keeps counting up from reaching this number, and tomados_ keeps the scan off
    // it.
    ultimo_ = std::max(ultimo_, numero);
}

void NumeracionClave::leerOcupados() {
    // Set before the check, so a numbering without a database (the renumbering's) never tries
    // again.
    leidos_ = true;
    if (!bd_) return;
    // leerNumeros already gives these distinct and ascending, which the forward-only scan in
    // siguiente needs.
    for (qint64 n : leerNumeros(*bd_, lugares(clave_), codigo_))
        if (n >= 1 && n <= clave_.maximo) ocupados_.push_back(n);
}

qint64 NumeracionClave::siguiente() {
    // Reset on every call, so pasada reports only on this number.
    pasada_ = false;
    // Above every number held, named or taken: free.
    if (ultimo_ < clave_.maximo) {
        ++ultimo_;
        // Records where counted-up numbers start, since those are given but not stored; the scan
        // later treats every number from here up as taken. Example with maximo 9999 and ultimo_
        // 9997: 9998 and 9999 are given, then the scan starts from 1 and never offers 9998 or
        // above.
        if (primeroDado_ == 0) primeroDado_ = ultimo_;
        return ultimo_;
    }
    // The request's numbers are read only the first time the field is full.
    if (!leidos_) leerOcupados();
    // libre_ and posicion_ persist between calls, so each call resumes after the last free number
    // given instead of starting again from 1.
    while (++libre_ <= clave_.maximo) {
        while (posicion_ < ocupados_.size() && ocupados_[posicion_] < libre_) ++posicion_;
        const bool ocupado = (posicion_ < ocupados_.size() && ocupados_[posicion_] == libre_) ||
                             tomados_.contains(libre_) ||
                             (primeroDado_ > 0 && libre_ >= primeroDado_);
        if (!ocupado) return libre_;
    }
    // No free number is left within the field, so this gives one above everything seen. Later
    // calls also go past, because libre_ stays above maximo.
    pasada_ = true;
    return ++ultimo_;
}

bool AjustarClavesSolicitud(db::Connection& bd, qint64 codigo) {
    // Mostly every number fits: one look says which keys have a number wider than their field
    // before anything is counted: along the keys' indexes for the numbers rows hold, and once
    // through each table that names numbers (one bit for each column it names them in).
    const std::vector<ClaveFichero>& claves = clavesFichero();
    // One result column per key, in clavesFichero order, where EXISTS is true when an own row is
    // over the maximum. After those comes one column per referencing table.
    QStringList columnas;
    // A referencing table, grouped by table and request column, with one bit per key column it
    // names, so the table is read once for all of them.
    struct Nombra {
        QString tabla, columnaSolicitud;
        QStringList bits;             // "IFNULL(MAX(column > maximum), 0) * bit"
        std::vector<size_t> deClave;  // the key of each bit
    };
    std::vector<Nombra> nombran;
    for (size_t i = 0; i < claves.size(); ++i) {
        const ClaveFichero& c = claves[i];
        // This compares the stored value as it is, so the flag is only a cue. The numbers read
        // again per key decide, and a key with nothing to move is skipped.
        columnas << QStringLiteral("EXISTS (SELECT 1 FROM %1 WHERE %2 = ?1 AND %3 > %4)")
                        .arg(db::identificadorSql(c.tabla),
                             db::identificadorSql(c.columnaSolicitud),
                             db::identificadorSql(c.columna))
                        .arg(c.maximo);
        for (const ClaveFichero::Referencia& r : c.referencias) {
            auto n = std::find_if(nombran.begin(), nombran.end(), [&](const Nombra& x) {
                return x.tabla == r.tabla && x.columnaSolicitud == r.columnaSolicitud;
            });
            if (n == nombran.end()) n = nombran.insert(n, {r.tabla, r.columnaSolicitud, {}, {}});
            // MAX of the comparison is 1 when any row of the request is over, and IFNULL gives 0
            // when the table has no such rows. The bit is the column's place in this table's list.
            // Example: SOL_EXPLOTACIONES_AGRARIAS names CI_PRODUCTOR (1), CI_UHC (2) and CI_SERTEC
            // (4), so a result of 5 flags productores and servicios técnicos.
            n->bits << QStringLiteral("IFNULL(MAX(%1 > %2), 0) * %3")
                           .arg(db::identificadorSql(r.columna))
                           .arg(c.maximo)
                           .arg(qint64(1) << n->deClave.size());
            n->deClave.push_back(i);
        }
    }
    for (const Nombra& n : nombran)
        columnas << QStringLiteral("(SELECT %1 FROM %2 WHERE %3 = ?1)")
                        .arg(n.bits.join(QStringLiteral(" + ")), db::identificadorSql(n.tabla),
                             db::identificadorSql(n.columnaSolicitud));
    std::vector<bool> ancha(claves.size(), false);
    bool alguna = false;
    {
        db::Statement s =
            bd.prepare(QStringLiteral("SELECT ") + columnas.join(QStringLiteral(", ")));
        s.bind(1, codigo);
        // With no FROM the select always yields exactly one row, and each aggregate subquery
        // returns one value.
        s.step();
        for (size_t i = 0; i < claves.size(); ++i) ancha[i] = s.int64(int(i)) != 0;
        for (size_t k = 0; k < nombran.size(); ++k) {
            // The table columns follow the key columns, hence the offset by the number of keys.
            const qint64 bits = s.int64(int(claves.size() + k));
            for (size_t b = 0; b < nombran[k].deClave.size(); ++b)
                if (bits & (qint64(1) << b)) ancha[nombran[k].deClave[b]] = true;
        }
        for (bool a : ancha) alguna = alguna || a;
    }
    // Nothing is over any maximum, so no transaction is opened and nothing else is read.
    if (!alguna) return false;

    bool cambiado = false;
    // Opened at the first key that has something to rewrite.
    std::optional<db::Transaction> t;
    for (size_t i = 0; i < claves.size(); ++i) {
        if (!ancha[i]) continue;
        const ClaveFichero& c = claves[i];
        const std::vector<ClaveFichero::Referencia> todos = lugares(c);
        const std::vector<qint64> propios = leerNumeros(bd, {todos.front()}, codigo);
        // More rows than the field numbers: given again they would not fit either.
        if (qint64(propios.size()) > c.maximo) continue;
        const QSet<qint64> tienen(propios.begin(), propios.end());
        // Numbers named without a row behind them.
        std::vector<qint64> sinFila;
        // leerNumeros returns these ascending, so back() is the largest. 0 (no number) and
        // anything below it are left out.
        for (qint64 v : leerNumeros(bd, c.referencias, codigo))
            if (v > 0 && !tienen.contains(v)) sinFila.push_back(v);
        const bool anchas = !propios.empty() && propios.back() > c.maximo;
        const bool nombradasAnchas = !sinFila.empty() && sinFila.back() > c.maximo;
        if (!anchas && !nombradasAnchas) continue;

        // What stays where it is: named numbers that fit, and the rows' own when they all fit.
        std::vector<qint64> quedan;
        for (qint64 v : sinFila)
            if (v <= c.maximo) quedan.push_back(v);
        // When any own number is over the field, every own row is renumbered from 1 in the order
        // of its old number, so none of the old ones stays occupied.
        if (!anchas)
            for (qint64 v : propios)
                if (v > 0) quedan.push_back(v);
        // Example, maximo 9999: own numbers 2, 5 and 12000, plus 30 and 20000 named with no row.
        // quedan is {30}; the own ones become 1, 2 and 3, 20000 becomes 4, and 30 stays.
        NumeracionClave numeracion(c, quedan);
        QHash<qint64, qint64> nuevos;
        qint64 mayorNuevo = 0;
        if (anchas)
            for (qint64 viejo : propios) {
                if (viejo <= 0) continue;  // 0 stands for none where a row points to it
                const qint64 nuevo = numeracion.siguiente();
                nuevos.insert(viejo, nuevo);
                mayorNuevo = std::max(mayorNuevo, nuevo);
            }
        // A number named without a row, wider than the field, takes one that fits: every row
        // that names it the same, never one a row holds or names.
        for (qint64 viejo : sinFila) {
            if (viejo <= c.maximo) continue;
            const qint64 nuevo = numeracion.siguiente();
            // Once no number within the field is left, the remaining wide named numbers keep their
            // values.
            if (numeracion.pasada()) break;
            nuevos.insert(viejo, nuevo);
            mayorNuevo = std::max(mayorNuevo, nuevo);
        }
        // Nothing to rewrite for this key.
        if (nuevos.isEmpty()) continue;
        if (!t) t.emplace(bd);

        // Moved above every number first, then down: no two rows share a number on the way.
        qint64 tope = mayorNuevo;
        if (!propios.empty()) tope = std::max(tope, propios.back());
        if (!sinFila.empty()) tope = std::max(tope, sinFila.back());
        const qint64 desplazamiento = tope + 1;
        for (const ClaveFichero::Referencia& r : todos) {
            const QString tabla = db::identificadorSql(r.tabla);
            const QString columna = db::identificadorSql(r.columna);
            // Rows whose old number is not in nuevos keep theirs. Every row with the same old
            // number gets the same new one.
            std::vector<std::pair<qint64, qint64>> filas;  // rowid, new number
            db::Statement lee =
                bd.prepare(QStringLiteral("SELECT rowid, ") + numero(r.columna) + desde(r) +
                           QStringLiteral(" AND ") + columna + QStringLiteral(" IS NOT NULL"));
            lee.bind(1, codigo);
            while (lee.step())
                if (const auto it = nuevos.constFind(lee.int64(1)); it != nuevos.cend())
                    filas.emplace_back(lee.int64(0), *it);
            // All rows are read, and the read is reset, before any update runs on the same table.
            lee.reset();
            db::Statement pon =
                bd.prepare(QStringLiteral("UPDATE ") + tabla + QStringLiteral(" SET ") + columna +
                           QStringLiteral(" = ? WHERE rowid = ?"));
            for (const auto& [fila, nuevo] : filas) {
                // Rows are addressed by the rowid read above.
                pon.bindAll({nuevo + desplazamiento, fila});
                pon.run();
                pon.reset();
            }
            // Only the numbers just written: a text an earlier version left (an empty one where
            // a row names nothing) sorts above every number and is no number to move.
            bd.execute(QStringLiteral("UPDATE ") + tabla + QStringLiteral(" SET ") + columna +
                           QStringLiteral(" = ") + columna + QStringLiteral(" - ?2") + donde(r) +
                           QStringLiteral(" AND typeof(") + columna +
                           QStringLiteral(") = 'integer' AND ") + columna +
                           QStringLiteral(" >= ?2"),
                       {codigo, desplazamiento});
        }
        cambiado = true;
    }
    // Committed once, after every key.
    if (t) t->commit();
    return cambiado;
}

void AjustarClavesAlCargar(const QString& formulario, qint64 codigo) {
    try {
        // The result is dropped. Only a std::exception is caught and reported, under the form's
        // name and this function's name; anything else reaches the caller.
        AjustarClavesSolicitud(baseDatosAbierta(), codigo);
    } catch (const std::exception& e) {
        MostrarError(e, formulario, QStringLiteral("AjustarClavesSolicitud"));
    }
}

}  // namespace pi
