/*
 * Finds the rows of one request whose stored codes the code tables no longer hold, and turns them
 * into a refusal message. codigosFila() builds, once, the list of checks: which request table and
 * columns to read, which code table or query to match them against, and the wording. halladas()
 * runs every check that applies to the request's kind. It reads each code table into a set of
 * folded keys only once and keeps one refusal per row, the first check that fails it.
 * rechazoCodigosRetirados() then describes the first rows through the export reader, placing each
 * one as its record's window shows it.
 */
#include "export/CodigosRetirados.h"

#include "common/Busqueda.h"
#include "detail/Explotacion.h"
#include "detail/ReglasProductor.h"
#include "export/Disposiciones.h"
#include "export/LecturaExportacion.h"
#include "export/LugarFila.h"
#include "platform/db/Database.h"
#include "platform/db/Identificador.h"
#include "platform/text/Plegado.h"

#include <QSet>

#include <algorithm>
#include <map>
#include <vector>

namespace pi {

namespace {

// The refusal lists at most this many rows and only counts the rest: with 13 rows found, ten lines
// are listed and then "y 3 más.".
constexpr int kListadas = 10;

// Which requests hold the rows: every one, the operator requests (of kind "O" or "M" or
// both), the grouping and union requests, or all but kind "O" (whose documents tab hides the
// documents grid).
enum class Ambito { Todas, Operador, O, M, Agrupacion, SinO };

// One code a request's row names, looked up in its code table by the key its window uses.
struct CodigoFila {
    // Which requests the check runs for; aplica() decides this from the request's activity kind.
    Ambito ambito;
    const char* registro;  // the record the file writes the row as
    // The request table the row is read from; checks on the same table share one sort position, so
    // their rows are listed together.
    const char* tabla;
    // The column holding the request's number, which is bound to the request code being checked.
    const char* columnaSolicitud;
    QStringList columnas;  // the row's, in the order of the code table's
    // The code table that is read whole into a set of keys, unless `codigos` gives its own query;
    // its columns match `columnas` part by part, in order.
    QString tablaCodigos;
    QStringList columnasCodigos;
    int nombrada;       // the column of `columnas` the message names
    const char* falta;  // "%1": that column's value
    // The instruction written after the missing code in the refusal line, following a semicolon.
    const char* remedio;
    // Where the code table is not read whole: the codes' own query, and the rows looked up.
    QString codigos = {};
    // Extra SQL joined with AND onto the row query, so that only the rows a file would carry are
    // checked, such as presented documents only.
    QString condicion = {};
};

// Splits a comma-separated list exactly as written, with no trimming: "C_PROVINCIA,C_MUNICIPIO"
// gives two names.
QStringList lista(const char* columnas) {
    return QString::fromLatin1(columnas).split(QLatin1Char(','));
}

// A lookup of a field's own description: its table and key columns.
CodigoFila deEtiqueta(Ambito ambito, const char* registro, const char* tabla, const char* columnas,
                      const QString& etiqueta, const char* falta, const char* remedio) {
    // The label supplies the lookup table and its key columns. The row's own columns must be
    // listed in the same order, and the last of them (the municipality, after the province) is the
    // one the message names.
    const EtiquetaBusqueda e = EtiquetaBusqueda::leer(etiqueta);
    const QStringList propias = lista(columnas);
    return {ambito,  registro, tabla,           "CI_SOLICITUD",
            propias, e.tabla,  e.columnasClave, int(propias.size()) - 1,
            falta,   remedio};
}

// Built on the first call and kept for the program's life, so each Hallada can point into it.
// Order matters: a row refused by an earlier check is not checked again, and the rows of each
// table are listed at the position of that table's first check.
const std::vector<CodigoFila>& codigosFila() {
    static const std::vector<CodigoFila> v = [] {
        const auto municipio = [](Ambito a, const char* registro, const char* tabla,
                                  const QString& etiqueta, const char* remedio) {
            return deEtiqueta(a, registro, tabla, "C_PROVINCIA,C_MUNICIPIO", etiqueta,
                              "el municipio %1 ya no está en las tablas de códigos", remedio);
        };
        const QString cabecera = EtiquetaMunicipioCabecera({}, {});
        // A parcel's municipality as its grid joins it: by its cadastral code, as a producer's.
        const QString catastral = EtiquetaMunicipioProductor();
        const char* const producto = "el producto %1 ya no está en las tablas de códigos";
        const char* const garantia = "su producto ya no admite la garantía %1";
        const char* const sinGarantia = "la garantía %1 ya no está en las tablas de códigos";
        const char* const reglamento = "el reglamento %1 ya no está en las tablas de códigos";
        std::vector<CodigoFila> v{
            municipio(Ambito::Todas, "SOL", "SOLICITUDES", cabecera,
                      "elija otro en los datos del titular"),
            municipio(Ambito::Todas, "NOT", "SOL_NOTIFICACIONES_API", cabecera,
                      "elija otro en el domicilio a efectos de notificación"),
            {Ambito::Agrupacion, "SOL", "SOLICITUDES", "CI_SOLICITUD", lista("C_PRODUCTO"),
             QStringLiteral("PRODUCTOS"), lista("C_PRODUCTO"), 0,
             "el cultivo %1 ya no está en las tablas de códigos", "elija otro"},
            // A union's header shows no certification body, and the file leaves it out.
            {Ambito::Todas, "SOL", "SOLICITUDES", "CI_SOLICITUD", lista("C_ENTIDAD_CERT"),
             QStringLiteral("ENTIDADES_CERT"), lista("C_ENTIDAD_CERT"), 0,
             "la entidad de certificación %1 ya no está en las tablas de códigos", "elija otra",
             QString(), QStringLiteral("COALESCE(TRIM(C_TIPO_SOLICITUD), '') <> '3'")},
            {Ambito::Operador, "SER", "SOL_SERVICIOS_TECNICOS", "CI_SOLICITUD",
             lista("C_TITULACION"), QStringLiteral("TITULACIONES"), lista("C_TITULACION"), 0,
             "la titulación %1 ya no está en las tablas de códigos",
             "elija otra en el servicio técnico con «Modificar»"},
            {Ambito::Operador, "CUR", "SOL_TITULOS_SSTT", "CI_SOLICITUD", lista("C_CURSO"),
             QStringLiteral("CURSOS"), lista("C_CURSO"), 0, "el curso %1 ya no está en vigor",
             "bórrelo y añada uno en vigor"},
            // Only a handling course shows its centre; course "9", and one added to a
            // production service, is stored with centre 0, which stands for none.
            {Ambito::M, "CUR", "SOL_TITULOS_SSTT", "CI_SOLICITUD", lista("CI_KEVO"),
             QStringLiteral("KEVOS"), lista("CI_KEVO"), 0,
             "el centro de formación %1 ya no está en las tablas de códigos",
             "elija otro en el curso, en su servicio técnico con «Modificar»", QString(),
             QStringLiteral("TRIM(C_CURSO) <> '9' AND CI_KEVO <> 0")},
            municipio(Ambito::Todas, "PRO", "SOL_PRODUCTORES_API", catastral,
                      "elija otro en el productor"),
            municipio(Ambito::Agrupacion, "PAR", "SOL_PARCELAS_API", catastral,
                      "elija otro en la parcela"),
            {Ambito::O, "ACT", "SOL_ACTIVIDADES", "CI_SOLICITUD", lista("C_PRODUCTO,C_REGLAMENTO"),
             QStringLiteral("PRODUCTOS"), lista("C_PRODUCTO,C_REGLAMENTO"), 0, producto,
             "bórrela con lo que depende de ella y añada una con un producto en vigor"},
            {Ambito::M, "ACT", "SOL_ACTIVIDADES_M", "CI_SOLICITUD",
             lista("C_PRODUCTO,C_REGLAMENTO"), QStringLiteral("PRODUCTOS"),
             lista("C_PRODUCTO,C_REGLAMENTO"), 0, producto,
             "elija otro en la actividad con «Modificar», o bórrela"},
            {Ambito::O, "ACT", "SOL_ACTIVIDADES", "CI_SOLICITUD", lista("C_REGLAMENTO"),
             QStringLiteral("REGLAMENTOS"), lista("C_REGLAMENTO"), 0, reglamento,
             "bórrela con lo que depende de ella y añada una con un cultivo en vigor"},
            {Ambito::M, "ACT", "SOL_ACTIVIDADES_M", "CI_SOLICITUD", lista("C_REGLAMENTO"),
             QStringLiteral("REGLAMENTOS"), lista("C_REGLAMENTO"), 0, reglamento,
             "elija otro en la actividad con «Modificar», o bórrela"},
            {Ambito::M, "ACT", "SOL_ACTIVIDADES_M", "CI_SOLICITUD", lista("C_TIPOACT"),
             QStringLiteral("TIPO_ACTIVIDADES_M"), lista("C_TIPOACT"), 0,
             "el tipo de actividad %1 ya no está en las tablas de códigos",
             "elija otro en la actividad con «Modificar», o bórrela"},
            {Ambito::M, "ACT", "SOL_ACTIVIDADES_M", "CI_SOLICITUD", lista("C_GARANTIA,C_PRODUCTO"),
             QStringLiteral("GARANTIAS_PRODUCTOS"), lista("C_GARANTIA,C_PRODUCTO"), 0, garantia,
             "elija en la actividad con «Modificar» una que el producto admita, o bórrela"},
            {Ambito::M, "ACT", "SOL_ACTIVIDADES_M", "CI_SOLICITUD", lista("C_GARANTIA"),
             QStringLiteral("IDENTIFICACION_GARANTIAS"), lista("C_GARANTIA"), 0, sinGarantia,
             "elija otra en la actividad con «Modificar», o bórrela"},
            {Ambito::O, "EXP", "SOL_EXPLOTACIONES_AGRARIAS", "CI_SOLICITUD",
             lista("C_PROVINCIA,C_MUNICIPIO"), QStringLiteral("MUNICIPIOS"),
             EtiquetaBusqueda::leer(catastral).columnasClave, 1,
             "el municipio %1 ya no está en las tablas de códigos", "elija otro en la parcela"},
            {Ambito::O, "EXP", "SOL_EXPLOTACIONES_AGRARIAS", "CI_SOLICITUD",
             lista("C_PRODUCTO,C_VARIEDAD"), QStringLiteral("VARIEDADES"),
             lista("C_PRODUCTO,C_VARIEDAD"), 1,
             "la variedad %1 ya no está en las tablas de códigos para su producto",
             "elija otra en la parcela"},
            {Ambito::O, "GAR", "SOL_GARANTIA_ACTIVIDADES", "CI_SOLICITUD",
             lista("C_GARANTIA,C_PRODUCTO"), QStringLiteral("GARANTIAS_PRODUCTOS"),
             lista("C_GARANTIA,C_PRODUCTO"), 0, garantia,
             "bórrela y añada una que el producto admita"},
            {Ambito::O, "GAR", "SOL_GARANTIA_ACTIVIDADES", "CI_SOLICITUD", lista("C_GARANTIA"),
             QStringLiteral("IDENTIFICACION_GARANTIAS"), lista("C_GARANTIA"), 0, sinGarantia,
             "bórrela y añada una en vigor"},
            // Only a presented document goes out.
            {Ambito::SinO, "DOC", "SOL_DOCUMENTOS", "CI_SOLICITUD", lista("C_DOCUMENTO"),
             QStringLiteral("DOCUMENTOS"), lista("C_DOCUMENTO"), 0,
             "el documento %1 ya no está en las tablas de códigos", "desmarque en él «Presentado»",
             QString(), QStringLiteral("F_PRESENTACION IS NOT NULL AND F_PRESENTACION <> ''")},
        };
        // A greenhouse parcel's crop cycles, as its editor offers them: the regulation's
        // horticultural products by number, and their varieties; 0 is none, or not defined.
        const char* const sinProducto[] = {
            "el producto %1 del primer ciclo ya no está en las tablas de códigos",
            "el producto %1 del segundo ciclo ya no está en las tablas de códigos",
            "el producto %1 del tercer ciclo ya no está en las tablas de códigos"};
        const char* const sinVariedad[] = {
            "la variedad %1 del primer ciclo ya no está en las tablas de códigos para su producto",
            "la variedad %1 del segundo ciclo ya no está en las tablas de códigos para su "
            "producto",
            "la variedad %1 del tercer ciclo ya no está en las tablas de códigos para su producto"};
        // Three greenhouse cycles, with two checks each: the cycle's product against the
        // regulation's horticultural products, then its variety. Only rows under the greenhouse
        // regulation with a positive cycle product are checked.
        for (int n = 1; n <= 3; ++n) {
            const QString ciclo = QStringLiteral("C_CICLO%1").arg(n);
            const QString variedad = QStringLiteral("C_VARCICLO%1").arg(n);
            // The CAST leaves out a blank or zero cycle product, which stands for none, so such a
            // row is never reported for that cycle.
            const QString invernadero =
                QStringLiteral("C_REGLAMENTO = %1 AND CAST(%2 AS INTEGER) > 0")
                    .arg(kReglamentoInvernadero)
                    .arg(ciclo);
            // The code query casts C_PRODUCTO to an integer, so each product is keyed by its
            // whole-number value, as parteClave keys any integer. With nombrada 1, the message
            // names the cycle's product.
            v.push_back({Ambito::O, "EXP", "SOL_EXPLOTACIONES_AGRARIAS", "CI_SOLICITUD",
                         QStringList{QStringLiteral("C_REGLAMENTO"), ciclo},
                         QStringLiteral("PRODUCTOS"), lista("C_REGLAMENTO,C_PRODUCTO"), 1,
                         sinProducto[n - 1], "elija otro en la parcela",
                         QStringLiteral("SELECT C_REGLAMENTO, CAST(C_PRODUCTO AS INTEGER) FROM "
                                        "PRODUCTOS WHERE L_PERTENECE_HORTICOLA"),
                         invernadero});
            // Three key parts (regulation, cycle product and variety) are matched against
            // VARIEDADES. nombrada 2 names the variety, and a variety of 0 is skipped by the added
            // condition.
            v.push_back(
                {Ambito::O, "EXP", "SOL_EXPLOTACIONES_AGRARIAS", "CI_SOLICITUD",
                 QStringList{QStringLiteral("C_REGLAMENTO"), ciclo, variedad},
                 QStringLiteral("VARIEDADES"), lista("C_REGLAMENTO,C_PRODUCTO,C_VARIEDAD"), 2,
                 sinVariedad[n - 1], "elija otra en la parcela", QString(),
                 invernadero + QStringLiteral(" AND CAST(%1 AS INTEGER) <> 0").arg(variedad)});
        }
        return v;
    }();
    return v;
}

// Any kind other than "O" or "M" counts as a grouping or union request. For example, a kind "M"
// request runs the Todas, Operador, M and SinO checks.
bool aplica(Ambito a, const QString& tipoActividad) {
    const bool o = tipoActividad == QLatin1String("O");
    const bool m = tipoActividad == QLatin1String("M");
    switch (a) {
        case Ambito::Todas:
            return true;
        case Ambito::Operador:
            return o || m;
        case Ambito::O:
            return o;
        case Ambito::M:
            return m;
        case Ambito::Agrupacion:
            return !o && !m;
        case Ambito::SinO:
            return !o;
    }
    // Reached by no listed Ambito; it only gives every path a return value.
    return false;
}

// A code as the joins compare it: a whole number by its value, a text folded as the tables'
// collation folds it; empty for none.
QString parteClave(const QVariant& v) {
    if (v.isNull()) return {};
    // A whole number is keyed by its value. Together with the real case below, 7 and 7.0 both give
    // "7", so they match however the table stores them.
    if (db::esEntero(v)) return QString::number(v.toLongLong());
    if (db::esNumerico(v)) {
        const double d = v.toDouble();
        // A real with no fraction is keyed as that integer. Any other real keeps 17 significant
        // digits, which is enough to tell two doubles apart.
        if (d == double(qint64(d))) return QString::number(qint64(d));
        return QString::number(d, 'g', 17);
    }
    // Text is trimmed before folding, so a code stored with surrounding blanks still matches. The
    // folding follows the tables' collation.
    return text::plegar(v.toString().trimmed());
}

// The key of a row's columns from `desde`; none when a part is empty (nothing to look up).
std::optional<QString> clave(const db::Statement& s, int desde, int partes) {
    QStringList k;
    for (int i = 0; i < partes; ++i) {
        QString p = parteClave(s.value(desde + i));
        // A part that is empty (a Null, or only blanks) means no key. The row is then not
        // reported, and in leerCodigos such a table row is not counted as a code.
        if (p.isEmpty()) return std::nullopt;
        k << p;
    }
    // Parts are joined with U+001F, so two-part keys such as ("1","23") and ("12","3") stay apart.
    return k.join(QChar(0x1f));
}

// Quotes each name with db::identificadorSql and joins them into a SELECT list.
QString columnas(const QStringList& c) {
    QStringList v;
    for (const QString& n : c) v << db::identificadorSql(n);
    return v.join(QStringLiteral(", "));
}

// The keys the code table holds, built the same way as the row keys, so a lookup is a plain string
// comparison.
QSet<QString> leerCodigos(db::Connection& bd, const CodigoFila& c) {
    const qsizetype partes = c.columnasCodigos.size();
    db::Statement s = bd.prepare(
        !c.codigos.isEmpty() ? c.codigos
                             : QStringLiteral("SELECT ") + columnas(c.columnasCodigos) +
                                   QStringLiteral(" FROM ") + db::identificadorSql(c.tablaCodigos));
    QSet<QString> v;
    while (s.step())
        if (const auto k = clave(s, 0, int(partes))) v.insert(*k);
    return v;
}

// One refused row: the check that found it, the row's Id, and the missing code's stored text,
// trimmed.
struct Hallada {
    size_t orden;  // the first check of its table, so that a table's rows come together
    const CodigoFila* codigo;
    qint64 id;
    QString valor;
};

// Rows of request `codigo` refused by some applicable check, in the order the refusal lists them.
std::vector<Hallada> halladas(db::Connection& bd, qint64 codigo, const QString& tipoActividad) {
    const std::vector<CodigoFila>& codigos = codigosFila();
    // Code sets already read, keyed by code table, columns and own query. For example, the
    // header's and the notification's municipality checks share a single read of their table.
    std::map<QString, QSet<QString>> tablas;
    std::vector<Hallada> v;
    QSet<QString> vistas;  // one refusal per row: its first code missing
    for (size_t n = 0; n < codigos.size(); ++n) {
        const CodigoFila& c = codigos[n];
        if (!aplica(c.ambito, tipoActividad)) continue;
        const QString cual =
            c.tablaCodigos + QLatin1Char('|') + c.columnasCodigos.join(',') + c.codigos;
        auto conjunto = tablas.find(cual);
        // Read only when first needed, so a code table that no applicable check uses is never
        // queried.
        if (conjunto == tablas.end()) conjunto = tablas.emplace(cual, leerCodigos(bd, c)).first;
        // orden is the index of the first check naming the same request table. It is found by
        // comparing table names, so all checks on SOL_ACTIVIDADES, for instance, share one orden.
        size_t orden = 0;
        while (qstrcmp(codigos[orden].tabla, c.tabla) != 0) ++orden;
        const QString tabla = db::identificadorSql(QLatin1String(c.tabla));
        // Every row of the request in that table, narrowed by the extra condition if there is one;
        // column 0 is Id and the check's columns start at 1.
        db::Statement s = bd.prepare(
            QStringLiteral("SELECT Id, ") + columnas(c.columnas) + QStringLiteral(" FROM ") +
            tabla + QStringLiteral(" WHERE ") +
            db::identificadorSql(QLatin1String(c.columnaSolicitud)) + QStringLiteral(" = ?1") +
            (c.condicion.isEmpty() ? QString() : QStringLiteral(" AND ") + c.condicion));
        s.bind(1, codigo);
        while (s.step()) {
            const auto k = clave(s, 1, int(c.columnas.size()));
            // A row with an empty part, or whose key the set holds, is passed over.
            if (!k || conjunto->second.contains(*k)) continue;
            const qint64 id = s.int64(0);
            // Rows are told apart across tables by table name and Id.
            const QString fila = tabla + QLatin1Char('|') + QString::number(id);
            // A row already refused by an earlier check keeps that first refusal, so any further
            // missing code in it goes unreported.
            if (vistas.contains(fila)) continue;
            vistas.insert(fila);
            // The value shown is column `nombrada` of the check, offset by one because column 0
            // holds the Id.
            v.push_back({orden, &c, id, s.value(1 + c.nombrada).toString().trimmed()});
        }
    }
    // Groups the rows by table, in the order the check list first names each table, and then by
    // ascending Id.
    std::stable_sort(v.begin(), v.end(), [](const Hallada& a, const Hallada& b) {
        return a.orden != b.orden ? a.orden < b.orden : a.id < b.id;
    });
    return v;
}

// The row as its window shows it, what its code lacks and what to do.
QString descripcion(const Hallada& h, LecturaExportacion& lectura, qint64 codigo,
                    const QString& tipoActividad) {
    const CodigoFila& c = *h.codigo;
    // Reads the whole row again through the export reader, so lugarFila can place it using any of
    // its columns, as the record would be written.
    ConsultaExportacion& q =
        lectura.consulta(QStringLiteral("SELECT * FROM %1 WHERE Id = ?1")
                             .arg(db::identificadorSql(QLatin1String(c.tabla))));
    q.abrir({h.id});
    q.siguiente();
    const CampoFila campo = [&](const char* columna) { return q.campo(columna); };
    // The layout of the row's record type for this request's kind; when there is none, the place
    // falls back to a general wording.
    const DisposicionRegistro* d = disposicionRegistro(QLatin1String(c.registro), tipoActividad);
    const QString lugar =
        d ? lugarFila(*d, campo, lectura, codigo) : QStringLiteral("En los datos de la solicitud");
    // The line reads as the place, a colon, the missing-code sentence with the stored value
    // inserted, a semicolon, and then the remedy.
    return lugar + QStringLiteral(": ") + QString::fromUtf8(c.falta).arg(h.valor) +
           QStringLiteral("; ") + QString::fromUtf8(c.remedio);
}

}  // namespace

// Returns no message when no row is refused; otherwise a heading that uses `verbo`, followed by
// one line per row, up to kListadas.
std::optional<QString> rechazoCodigosRetirados(db::Connection& bd, qint64 codigo,
                                               const QString& tipoActividad, const QString& verbo) {
    const std::vector<Hallada> v = halladas(bd, codigo, tipoActividad);
    if (v.empty()) return std::nullopt;
    QString t = QStringLiteral(
                    "Para %1 los datos de la solicitud, cambie estos datos, cuyos códigos ya no "
                    "están en las tablas de códigos del programa y que su ventana muestra sin "
                    "nombre:")
                    .arg(verbo);
    // A single reader is shared by every description in the list.
    LecturaExportacion lectura(bd);
    const int n = int(v.size());
    for (int i = 0; i < n && i < kListadas; ++i)
        t += QStringLiteral("\n- ") + descripcion(v[size_t(i)], lectura, codigo, tipoActividad) +
             QLatin1Char('.');
    if (n > kListadas) t += QStringLiteral("\ny %1 más.").arg(n - kListadas);
    return t;
}

}  // namespace pi
