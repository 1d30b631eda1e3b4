/*
 * Runs a saved query for a picker, optionally filtered on its first column. abrir prepares the
 * statement once, without reading any rows, to learn its column names, which columns are numeric
 * or computed, and how many parameters it takes. The filtrar methods set only a condition and its
 * bound values, and quitarFiltro removes them. leer wraps the statement under fixed column names,
 * binds the query's values and then the filter's, reads every row, and settles computed columns'
 * numeric flags from their data. abrir calls cerrar first, so a failed open leaves the list
 * closed.
 */
#include "common/ListaBusqueda.h"

#include "platform/db/ConsultasGuardadas.h"
#include "platform/db/Database.h"
#include "platform/db/TiposColumna.h"

#include <sqlcipher/sqlite3.h>

namespace pi {

namespace {

// The type of a column from its declared type, by the engine's affinity rules; 0 when the
// column is computed and has none.
int tipoDeclarado(const char* declarado) {
    // Expression columns report no declared type; 0 marks them as computed for leer.
    if (!declarado || !*declarado) return 0;
    return db::tipoMotor(QString::fromUtf8(declarado));
}

// A computed column takes the type of its first value.
int tipoDeValor(const QVariant& v) {
    // Integers and doubles keep their kind; anything else, blobs included, is treated as text.
    switch (v.typeId()) {
        case QMetaType::LongLong:
            return int(db::TipoColumna::Largo);
        case QMetaType::Double:
            return int(db::TipoColumna::Doble);
        default:
            return int(db::TipoColumna::Texto);
    }
}

// The user's text as a LIKE pattern that matches it literally.
QString literal(QString texto) {
    // Backslashes are doubled first, or the escapes added for % and _ would be doubled too:
    // "50%_a" becomes "50\%\_a".
    texto.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    texto.replace(QLatin1Char('%'), QLatin1String("\\%"));
    texto.replace(QLatin1Char('_'), QLatin1String("\\_"));
    return texto;
}

QString parametroFiltro(qsizetype i) {
    // Names are 1-based: filter value 0 binds to :pi_filtro1.
    return QStringLiteral(":pi_filtro%1").arg(i + 1);
}

}  // namespace

QStringList ValoresWhere(const QString& sWhere) {
    if (sWhere.isEmpty()) return {};
    // Only the first bar splits: "a|b|c" gives "a" and "b|c".
    const qsizetype barra = sWhere.indexOf(QLatin1Char('|'));
    if (barra < 0) return {sWhere};
    return {sWhere.left(barra), sWhere.mid(barra + 1)};
}

QString InicialesBoton(const QString& rotulo) {
    // An empty or one-character caption is returned unchanged; "ab" gives "abb".
    if (rotulo.size() < 2) return rotulo;
    return QString(rotulo[0]) + rotulo[1] + rotulo.back();
}

bool bCampoNumerico(int tipo) {
    return db::esTipoNumerico(tipo);
}

void ListaBusqueda::abrir(db::Connection& bd, const QString& consulta, const QStringList& valores) {
    cerrar();
    // Trailing semicolons are removed because leer embeds the text inside WITH ... AS (...), where
    // a ';' would break the statement.
    QString texto = db::textoConsulta(bd, consulta).trimmed();
    while (texto.endsWith(QLatin1Char(';'))) texto.chop(1);
    // Prepared only to inspect it; it is never stepped here.
    db::Statement prueba = bd.prepare(texto);
    FilasBusqueda lista;
    for (int c = 0; c < prueba.columnCount(); ++c) {
        lista.campos << prueba.columnName(c);
        const int tipo = tipoDeclarado(sqlite3_column_decltype(prueba.handle(), c));
        lista.numericos.push_back(bCampoNumerico(tipo));
        calculadas_.push_back(tipo == 0);
    }
    parametros_ = prueba.parameterCount();
    texto_ = texto;
    lista_ = std::move(lista);
    consulta_ = consulta;
    valores_ = valores;
    // bd_ is set last, so abierta() turns true only after everything else is in place.
    bd_ = &bd;
}

void ListaBusqueda::cerrar() {
    bd_ = nullptr;
    consulta_.clear();
    valores_.clear();
    texto_.clear();
    parametros_ = 0;
    lista_ = {};
    calculadas_.clear();
    // Closing also drops the filter, so a reopened list starts unfiltered.
    quitarFiltro();
}

void ListaBusqueda::quitarFiltro() {
    condicion_.clear();
    valoresFiltro_.clear();
}

void ListaBusqueda::filtrarPorIniciales(const QString& iniciales) {
    QStringList condiciones;
    valoresFiltro_.clear();
    for (QChar c : iniciales) {
        condiciones
            << QStringLiteral("c0 LIKE %1 ESCAPE '\\'").arg(parametroFiltro(condiciones.size()));
        // Each character gets its own parameter: "mn" gives "c0 LIKE :pi_filtro1 ESCAPE '\' OR c0
        // LIKE :pi_filtro2 ESCAPE '\'" with "m%" and "n%"; an empty string leaves no condition and
        // so no filter.
        valoresFiltro_ << literal(QString(c)) + QLatin1Char('%');
    }
    condicion_ = condiciones.join(QStringLiteral(" OR "));
}

void ListaBusqueda::filtrarPorTexto(const QString& texto) {
    condicion_ = QStringLiteral("c0 LIKE %1 ESCAPE '\\'").arg(parametroFiltro(0));
    // An empty text gives "%%", which matches every non-null first column.
    valoresFiltro_ = {QLatin1Char('%') + literal(texto) + QLatin1Char('%')};
}

FilasBusqueda ListaBusqueda::leer() const {
    FilasBusqueda r = lista_;
    // A closed list returns what cerrar left: no fields and no rows.
    if (!bd_) return r;
    QString sql = texto_;
    if (!condicion_.isEmpty()) {
        // The list under names of our own, so the filter reaches its first column whatever
        // that column is called.
        QStringList nombres;
        for (qsizetype c = 0; c < r.campos.size(); ++c) nombres << QStringLiteral("c%1").arg(c);
        // With two columns this reads "WITH lista(c0, c1) AS (<query>) SELECT * FROM lista WHERE
        // <condition>".
        sql = QStringLiteral("WITH lista(%1) AS (%2) SELECT * FROM lista WHERE %3")
                  .arg(nombres.join(QStringLiteral(", ")), texto_, condicion_);
    }
    db::Statement st = bd_->prepare(sql);
    // Only up to the query's own parameter count: extra values are ignored, and missing ones stay
    // unbound.
    for (int i = 0; i < parametros_ && i < valores_.size(); ++i) st.bind(i + 1, valores_[i]);
    for (qsizetype i = 0; i < valoresFiltro_.size(); ++i)
        st.bind(parametroFiltro(i), valoresFiltro_[i]);
    const int campos = int(r.campos.size());
    while (st.step()) {
        QVariantList fila;
        fila.reserve(campos);
        for (int c = 0; c < campos; ++c) fila << st.value(c);
        r.filas.push_back(std::move(fila));
    }
    // Computed columns have no declared type: their values tell.
    for (int c = 0; c < campos; ++c) {
        // The first non-null value decides; a column that is null in every row keeps the flag
        // abrir gave it.
        if (!calculadas_[size_t(c)]) continue;
        for (const QVariantList& fila : r.filas) {
            if (fila[c].isNull()) continue;
            r.numericos[size_t(c)] = bCampoNumerico(tipoDeValor(fila[c]));
            break;
        }
    }
    return r;
}

}  // namespace pi
