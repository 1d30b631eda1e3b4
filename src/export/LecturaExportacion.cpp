/*
 * Wraps prepared SQLite statements for an export run: each query is prepared once, bound again per
 * activity or service, and read by column name or by a layout's fields. Column names are indexed
 * once per statement, and each layout's fields are mapped to column positions once and cached by
 * the layout's address. LecturaExportacion keeps the statements by their SQL text and caches
 * looked-up names by query and key, absence included.
 */
#include "export/LecturaExportacion.h"

#include "common/Validadores.h"

#include <sqlcipher/sqlite3.h>

namespace pi {

namespace {
// A field the layout reads from a column the query does not have: Null.
constexpr int kSinColumna = -2;
}  // namespace

ConsultaExportacion::ConsultaExportacion(db::Statement sentencia)
    : sentencia_(std::move(sentencia)) {
    // Keys are upper-cased here but columna looks names up exactly, so callers must pass names in
    // upper case.
    for (int i = 0; i < sentencia_.columnCount(); ++i)
        columnas_.emplace(sentencia_.columnName(i).toUpper().toStdString(), i);
}

void ConsultaExportacion::abrir(const QVariantList& valores) {
    // Resetting first lets a statement already stepped run again with the new values.
    sentencia_.reset();
    sentencia_.bindAll(valores);
}

bool ConsultaExportacion::siguiente() {
    return sentencia_.step();
}

int ConsultaExportacion::columna(const char* nombre) const {
    const auto it = columnas_.find(std::string_view(nombre));
    return it == columnas_.end() ? -1 : it->second;
}

bool ConsultaExportacion::vacio(const char* nombre) const {
    const int c = columna(nombre);
    if (c < 0) return true;
    sqlite3_stmt* st = sentencia_.handle();
    switch (sqlite3_column_type(st, c)) {
        case SQLITE_NULL:
            return true;
        case SQLITE_TEXT:
        case SQLITE_BLOB:
            // A zero-length text or blob is empty, while an integer 0 or a real is not.
            return sqlite3_column_bytes(st, c) == 0;
        default:
            return false;
    }
}

QVariant ConsultaExportacion::campo(const char* nombre) const {
    const int c = columna(nombre);
    return c < 0 ? QVariant() : sentencia_.value(c);
}

ConsultaExportacion::Campos ConsultaExportacion::campos(const DisposicionRegistro& disposicion,
                                                        const ValoresCampos& dados) {
    auto it = mapas_.find(&disposicion);
    if (it == mapas_.end()) {
        std::vector<int> mapa;
        for (const CampoRegistro& c : disposicion.campos) {
            const int n = c.deColumna ? columna(c.nombre) : -1;
            // A field read from a column the query lacks gets kSinColumna (Null); a field not read
            // from a column gets -1, which sends it to the given values.
            mapa.push_back(c.deColumna && n < 0 ? kSinColumna : n);
        }
        it = mapas_.emplace(&disposicion, std::move(mapa)).first;
    }
    return Campos(*this, it->second, dados);
}

ConsultaExportacion::Campos ConsultaExportacion::campos(const DisposicionRegistro& disposicion) {
    // Static so that the Campos returned, which keeps a reference to it, never refers to a
    // temporary.
    static const ValoresCampos ninguno;
    return campos(disposicion, ninguno);
}

bool ConsultaExportacion::Campos::almacenado(size_t campo, ValorAlmacenado& valor) const {
    const int c = columnas_[campo];
    // False: the field has no column in this layout, so nothing stored can be read for it.
    if (c == -1) return false;
    if (c == kSinColumna)
        valor.tipo = ValorAlmacenado::Tipo::Nulo;
    else
        q_.leer(c, valor);
    return true;
}

bool ConsultaExportacion::almacenado(const char* nombre, ValorAlmacenado& valor) const {
    const int c = columna(nombre);
    if (c < 0) return false;
    leer(c, valor);
    return true;
}

void ConsultaExportacion::leer(int c, ValorAlmacenado& valor) const {
    using T = ValorAlmacenado::Tipo;
    sqlite3_stmt* st = sentencia_.handle();
    switch (sqlite3_column_type(st, c)) {
        case SQLITE_NULL:
            valor.tipo = T::Nulo;
            break;
        case SQLITE_INTEGER:
            valor.tipo = T::Entero;
            valor.entero = sqlite3_column_int64(st, c);
            break;
        case SQLITE_FLOAT:
            valor.tipo = T::Real;
            valor.real = sqlite3_column_double(st, c);
            break;
        case SQLITE_TEXT:
            valor.tipo = T::Texto;
            // The text is read before its byte count, and the pointer stays valid only until the
            // statement steps or resets.
            valor.texto = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
            valor.largo = sqlite3_column_bytes(st, c);
            break;
        default:
            // Blobs land here.
            valor.tipo = T::Otro;
            break;
    }
}

QVariant ConsultaExportacion::Campos::valor(size_t campo) const {
    const int c = columnas_[campo];
    if (c >= 0) return q_.sentencia_.value(c);
    if (c == kSinColumna) return {};
    // Fields not read from a column take the given value at the same position, or Null when the
    // given list is shorter.
    return campo < dados_.size() ? dados_[campo] : QVariant();
}

ConsultaExportacion& LecturaExportacion::consulta(const QString& sql) {
    const std::string clave = sql.toStdString();
    auto it = consultas_.find(clave);
    // Held by unique_ptr so the references handed out stay valid when the map rehashes.
    if (it == consultas_.end())
        it = consultas_
                 .emplace(clave, std::make_unique<ConsultaExportacion>(bd_.prepare(sql)))
                 .first;
    return *it->second;
}

QString LecturaExportacion::nombre(const QString& sql, const QVariantList& clave,
                                   const QString& siNo) {
    QString k = sql;
    // The unit separator keeps keys apart: values 1 and 23 give a different key from 12 and 3.
    for (const QVariant& v : clave) k += QLatin1Char('\x1f') + sTextoValor(v);
    auto it = nombres_.constFind(k);
    if (it == nombres_.constEnd()) {
        ConsultaExportacion& q = consulta(sql);
        q.abrir(clave);
        // Only the first row is read, and a missing row is stored as nullopt so the same key is
        // not queried again.
        it = nombres_.insert(
            k, q.siguiente() ? std::optional(sTextoValor(q.campo("NOMBRE"))) : std::nullopt);
    }
    return it->value_or(siNo);
}

QString LecturaExportacion::nombreProvincia(const QVariant& provincia) {
    return nombre(QStringLiteral(
                      "SELECT D_PROVINCIA AS NOMBRE FROM PROVINCIAS WHERE C_PROVINCIA = ?"),
                  {provincia}, QStringLiteral("Desconocida"));
}

QString LecturaExportacion::nombreMunicipio(const QVariant& provincia, const QVariant& catastral) {
    return nombre(QStringLiteral("SELECT D_MUNICIPIO AS NOMBRE FROM MUNICIPIOS "
                                 "WHERE C_PROVINCIA = ? AND C_CATASTRAL = ?"),
                  {provincia, catastral}, QStringLiteral("Desconocido"));
}

}  // namespace pi
