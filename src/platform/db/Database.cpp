/*
 * Wraps the SQLCipher engine in three owning types. Connection holds the handle and opens, probes
 * and raises errors. Statement holds one prepared statement and binds, steps and reads columns
 * through its Connection. Transaction nests BEGIN IMMEDIATE and savepoints on the connection's
 * depth counter. Each prepare, exec and step is followed by noteRemovals, so notes the file layer
 * leaves on this thread reach the connection's callback. Engine failures go through raise or
 * lanzarErrorMotor, which report a pending file-layer refusal in place of the engine's own words.
 */
#include "platform/db/Database.h"

#include "platform/core/ModosCompartidos.h"
#include "platform/db/AperturaMotor.h"
#include "platform/core/CuentaAjena.h"
#include "platform/text/Plegado.h"

#include <sqlcipher/sqlite3.h>

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QDir>

#include <optional>

#include <sys/stat.h>

namespace pi::db {

namespace {

// n is a byte count from the engine, so the text need not end in a NUL.
QString desdeUtf8(const void* p, int n) {
    return QString::fromUtf8(static_cast<const char*>(p), n);
}

// Registered as collation ES. The engine passes lengths, and the sign of compararEs orders the two
// strings.
int colacionEs(void*, int na, const void* a, int nb, const void* b) {
    return text::compararEs(desdeUtf8(a, na), desdeUtf8(b, nb));
}

// LIKE with Spanish folding, so "ñ" finds "Ñ" and "a" finds "á".
void funcionLike(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    const auto* p = sqlite3_value_text(argv[0]);
    const auto* t = sqlite3_value_text(argv[1]);
    // The engine calls like(pattern, text) for "text LIKE pattern", so argv[0] is the pattern. A
    // NULL in either gives NULL, as the built-in LIKE does.
    if (!p || !t) {
        sqlite3_result_null(ctx);
        return;
    }
    QChar esc;
    // The three-argument form carries the ESCAPE operand, and only its first character is used
    // ("ab" gives 'a'). An empty or NULL escape leaves esc default-constructed.
    if (argc == 3) {
        const auto* e = sqlite3_value_text(argv[2]);
        if (e) {
            const QString s = QString::fromUtf8(reinterpret_cast<const char*>(e));
            if (!s.isEmpty()) esc = s[0];
        }
    }
    const QString patron = QString::fromUtf8(reinterpret_cast<const char*>(p));
    const QString texto = QString::fromUtf8(reinterpret_cast<const char*>(t));
    sqlite3_result_int(ctx, text::pareceEs(patron, texto, esc) ? 1 : 0);
}

void funcionPlegar(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const auto* t = sqlite3_value_text(argv[0]);
    if (!t) {
        sqlite3_result_null(ctx);
        return;
    }
    const QByteArray r = text::plegar(QString::fromUtf8(reinterpret_cast<const char*>(t))).toUtf8();
    // SQLITE_TRANSIENT makes the engine copy r before r goes out of scope.
    sqlite3_result_text(ctx, r.constData(), r.size(), SQLITE_TRANSIENT);
}

// Runs on each connection after the key is set. The two like overloads take the place of the
// engine's LIKE in its plain and ESCAPE forms.
void registrarFunciones(sqlite3* db) {
    sqlite3_create_collation(db, "ES", SQLITE_UTF8, nullptr, colacionEs);
    sqlite3_create_function(db, "like", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, funcionLike,
                            nullptr, nullptr);
    sqlite3_create_function(db, "like", 3, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, funcionLike,
                            nullptr, nullptr);
    sqlite3_create_function(db, "plegar", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                            funcionPlegar, nullptr, nullptr);
}

// A file the engine's file layer refused (a link, another name, another account's), as raised.
[[noreturn]] void lanzarRechazo(RechazoMotor rechazo, int rc) {
    // A refusal that names another account's owner is raised as FicheroAjeno carrying that owner.
    // Any other refusal becomes an AccesoRuta Error that keeps rc.
    if (rechazo.ajena) throw FicheroAjeno(rechazo.ruta, *rechazo.ajena, rechazo.texto);
    throw Error(errores::AccesoRuta, rechazo.texto, {}, rc);
}

// An engine failure as raised: a file its file layer refused is told as such, whatever the
// engine's own words (an attachment's failure comes as a plain error).
[[noreturn]] void lanzarErrorMotor(long numero, const QString& descripcion, int rc) {
    // Taking the refusal clears it in either case, so one left by this call cannot surface on a
    // later, unrelated failure. Only primary CANTOPEN or ERROR, the low byte of the extended code,
    // is blamed on it: SQLITE_CANTOPEN_ISDIR masks to SQLITE_CANTOPEN.
    std::optional<RechazoMotor> rechazo = tomarRechazoMotor();
    if (rechazo && ((rc & 0xff) == SQLITE_CANTOPEN || (rc & 0xff) == SQLITE_ERROR))
        lanzarRechazo(std::move(*rechazo), rc);
    throw Error(numero, descripcion, {}, rc);
}

void aplicarClave(sqlite3* db, const QString& key) {
    // The key's UTF-8 bytes go in by length. The key must be set before the first read, and that
    // read is the probe in openWith.
    const QByteArray k = key.toUtf8();
    sqlite3_key(db, k.constData(), k.size());
}

}  // namespace

// Only integral Qt kinds count here; Bool and the Char kinds do not.
bool esEntero(const QVariant& v) {
    switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
            return true;
        default:
            return false;
    }
}

bool esNumerico(const QVariant& v) {
    return esEntero(v) || v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float;
}

// Null or invalid becomes an invalid QVariant. A date becomes ISO yyyy-MM-dd text, a date-time
// yyyy-MM-dd HH:mm:ss text, and a bool 1 or 0. Everything else passes through unchanged.
QVariant paraAlmacenar(const QVariant& v) {
    if (v.isNull() || !v.isValid()) return QVariant();
    switch (v.typeId()) {
        case QMetaType::QDate:
            return v.toDate().toString(Qt::ISODate);
        case QMetaType::QDateTime: {
            const QDateTime dt = v.toDateTime();
            // Midnight is taken as no time at all, so a date-time at midnight stores the same text
            // as the plain date of that day.
            if (dt.time() == QTime(0, 0)) return dt.date().toString(Qt::ISODate);
            return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        }
        case QMetaType::Bool:
            return v.toBool() ? 1 : 0;
        default:
            return v;
    }
}

// ---------------------------------------------------------------- Connection

Connection::Connection(sqlite3* db, QString path) : db_(db), path_(std::move(path)) {}

Connection::~Connection() {
    // With statements still unfinalized, sqlite3_close_v2 defers the real close until the last of
    // them is finalized.
    sqlite3_close_v2(db_);
}

FicheroAjeno::FicheroAjeno(const QString& ruta, uid_t dueno, const QString& texto)
    : Error(errores::SinPermiso, texto.isEmpty() ? textoFicheroDeOtraCuenta(ruta, dueno) : texto),
      ruta_(ruta),
      dueno_(dueno) {}

std::unique_ptr<Connection> Connection::openWith(const QString& path, const QString& key,
                                                 int flags) {
    // Must come before the first sqlite3_open_v2. Later calls do nothing.
    abrirMotorSinEnlaces();
    tomarRechazoMotor();  // what an earlier failure left untold is not this one's
    sqlite3* db = nullptr;
    const QByteArray p = QDir::toNativeSeparators(path).toUtf8();
    // rc is checked only after the ownership look below, so another account's file is reported as
    // such even when the open itself failed.
    const int rc = sqlite3_open_v2(p.constData(), &db, flags, nullptr);
    // Where the engine's opening cannot be watched, the name is looked at instead.
    struct stat datos {};
    if (!motorVigilado() && ::stat(p.constData(), &datos) == 0)
        if (const std::optional<uid_t> ajena = cuentaAjena(datos)) {
            sqlite3_close_v2(db);
            throw FicheroAjeno(path, *ajena);
        }
    if (rc != SQLITE_OK) {
        // sqlite3_open_v2 can hand back a handle even on failure, so it is closed here too.
        sqlite3_close_v2(db);
        // A file-layer refusal takes precedence over the guesses below, which only look at the
        // path from outside.
        if (std::optional<RechazoMotor> rechazo = tomarRechazoMotor())
            lanzarRechazo(std::move(*rechazo), rc);
        // Otherwise the cause is guessed in this order: missing folder, missing file, no read or
        // write permission, and finally the engine's own code.
        const QFileInfo fi(path);
        if (!fi.dir().exists())
            throw Error(errores::RutaNoEncontrada,
                        QStringLiteral("No se encuentra la ruta '%1'.").arg(path));
        if (!fi.exists())
            throw Error(errores::FicheroNoEncontrado,
                        QStringLiteral("No se encuentra el archivo '%1'.").arg(path));
        if (!fi.isReadable() || !fi.isWritable())
            throw Error(errores::SinPermiso,
                        QStringLiteral("No tiene permiso para abrir '%1'.").arg(path));
        throw Error(numeroDesdeSqlite(rc),
                    descripcionEs(numeroDesdeSqlite(rc), QString::fromUtf8(sqlite3_errstr(rc))), {},
                    rc);
    }
    // Owned from here on, so a throw below closes the handle through ~Connection.
    std::unique_ptr<Connection> c(new Connection(db, path));
    // Extended codes are switched on so the checks below and raise can compare the low byte and
    // still pass the full code on.
    sqlite3_extended_result_codes(db, 1);
    aplicarClave(db, key);
    registrarFunciones(db);
    // The probe: with a wrong key, or a file that is no database, this read fails.
    char* msg = nullptr;
    // The count itself is thrown away. The read only proves that the key and the format work.
    const int prc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, &msg);
    sqlite3_free(msg);
    if (prc != SQLITE_OK) {
        // The mask keeps the primary code, so extended busy or locked variants land here too.
        if ((prc & 0xff) == SQLITE_BUSY || (prc & 0xff) == SQLITE_LOCKED)
            throw Error(errores::AbiertaExclusiva,
                        QStringLiteral("La base de datos está abierta exclusivamente"), {}, prc);
        if ((prc & 0xff) == SQLITE_NOTADB)
            throw Error(
                errores::FormatoNoReconocido,
                QStringLiteral("No se reconoce el formato de la base de datos '%1'.").arg(path), {},
                prc);
        // raise throws; it prefers the handle's extended code when its low byte matches prc.
        c->raise(prc);
    }
    c->exec(QStringLiteral("PRAGMA foreign_keys = OFF"));
    return c;
}

// The checks run in the program's own words before the engine sees the path. The flags carry no
// SQLITE_OPEN_CREATE, so a file that vanishes in between is not created.
std::unique_ptr<Connection> Connection::open(const QString& path, const QString& key) {
    const QFileInfo fi(path);
    if (!fi.dir().exists())
        throw Error(errores::RutaNoEncontrada,
                    QStringLiteral("No se encuentra la ruta '%1'.").arg(path));
    // Said before "not found" for a link to nothing; the engine's own open refuses it too.
    struct stat datos {};
    // lstat looks at the name itself. A dangling link or a file with a second hard link is
    // therefore refused here, whereas fi.exists() follows links.
    if (::lstat(QFile::encodeName(path).constData(), &datos) == 0 &&
        (S_ISLNK(datos.st_mode) || (S_ISREG(datos.st_mode) && datos.st_nlink > 1)))
        throw Error(errores::AccesoRuta, textoRechazoMotor(path, S_ISLNK(datos.st_mode)));
    // isFile also turns a folder away as not found.
    if (!fi.exists() || !fi.isFile())
        throw Error(errores::FicheroNoEncontrado,
                    QStringLiteral("No se encuentra el archivo '%1'.").arg(path));
    if (!fi.isReadable() || !fi.isWritable())
        throw Error(errores::SinPermiso,
                    QStringLiteral("No tiene permiso para abrir '%1'.").arg(path));
    return openWith(path, key, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX);
}

namespace {
// A new database file: empty (an empty file is an empty database) and open to its folder's
// sharers alone from its first byte, rather than of the engine's mode.
void crearVacia(const QString& path) {
    // An existing name is refused rather than overwritten.
    if (QFileInfo::exists(path))
        throw Error(errores::ClaveDuplicada,
                    QStringLiteral("El archivo '%1' ya existe.").arg(path));
    QString motivo;
    if (!crearFicheroCompartido(path, &motivo))
        throw Error(errores::SinPermiso,
                    QStringLiteral("No se puede crear '%1': %2.").arg(path, motivo));
}
}  // namespace

std::unique_ptr<Connection> Connection::create(const QString& path, const QString& key) {
    // Any failure after crearVacia, including a failed probe, removes the file it just made before
    // rethrowing.
    crearVacia(path);
    try {
        return openWith(path, key, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX);
    } catch (...) {
        QFile::remove(path);
        throw;
    }
}

void Connection::raise(int code, const QString& context) const {
    const int ext = sqlite3_extended_errcode(db_);
    // Example: code SQLITE_IOERR with an extended SQLITE_IOERR_WRITE on the handle raises the
    // latter. An extended code from some other primary is ignored in favour of code.
    const int rc = (ext & 0xff) == (code & 0xff) ? ext : code;
    QString msg = QString::fromUtf8(sqlite3_errmsg(db_));
    // context, such as "parámetro 2", is appended in parentheses.
    if (!context.isEmpty()) msg += QStringLiteral(" (") + context + QStringLiteral(")");
    const long numero = numeroDesdeSqlite(rc);
    lanzarErrorMotor(numero, descripcionEs(numero, msg), rc);
}

void Connection::setRemovalNotes(std::function<void(const QString&)> anotar) {
    removalNotes_ = std::move(anotar);
    // Drains the notes already pending on this thread, so removals made while opening reach the
    // new callback.
    noteRemovals();
}

void Connection::noteRemovals() {
    // Notes are kept per thread, not per connection: whichever connection with a callback works
    // next on that thread takes them all. hayAnexosQuitados spares the swap when there are none.
    if (!removalNotes_ || !hayAnexosQuitados()) return;
    for (const QString& nota : tomarAnexosQuitados()) removalNotes_(nota);
}

Statement Connection::prepare(const QString& sql) {
    const QByteArray s = sql.toUtf8();
    sqlite3_stmt* st = nullptr;
    // The byte length spares a scan for NUL. With no tail pointer, only the first statement in sql
    // is compiled.
    const int rc = sqlite3_prepare_v2(db_, s.constData(), s.size(), &st, nullptr);
    // Preparing can read the schema and so touch files beside the database. The notes are drained
    // before any throw.
    noteRemovals();
    if (rc != SQLITE_OK) {
        sqlite3_finalize(st);
        const int base = rc & 0xff;
        // A plain SQLITE_ERROR at prepare is reported as a syntax error, unknown tables and
        // columns included. Other codes go through raise.
        if (base == SQLITE_ERROR) {
            throw Error(errores::SintaxisSql,
                        descripcionEs(errores::SintaxisSql, QString::fromUtf8(sqlite3_errmsg(db_))),
                        {}, rc);
        }
        raise(rc);
    }
    return Statement(*this, st);
}

void Connection::exec(const QString& sql) {
    char* msg = nullptr;
    // Runs every statement in sql, in order, until one fails.
    const int rc = sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &msg);
    noteRemovals();
    if (rc != SQLITE_OK) {
        // Uses the engine's message when it gave one, and otherwise the generic text for rc.
        const QString m = msg ? QString::fromUtf8(msg) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_free(msg);
        // The extended code is read back from the handle and serves both for the number and as rc.
        const int ext = sqlite3_extended_errcode(db_);
        const long numero = numeroDesdeSqlite(ext);
        lanzarErrorMotor(numero, descripcionEs(numero, m), ext);
    }
}

int Connection::execute(const QString& sql, const QVariantList& params) {
    Statement st = prepare(sql);
    st.bindAll(params);
    // sqlite3_changes counts only the rows of the last INSERT, UPDATE or DELETE that ran.
    return st.run();
}

QVariant Connection::scalar(const QString& sql, const QVariantList& params) {
    Statement st = prepare(sql);
    st.bindAll(params);
    // Only the first column of the first row. No row and a NULL value both give an invalid
    // QVariant.
    return st.step() ? st.value(0) : QVariant();
}

qint64 Connection::lastInsertRowId() const {
    return sqlite3_last_insert_rowid(db_);
}
int Connection::changes() const {
    return sqlite3_changes(db_);
}
bool Connection::inTransaction() const {
    return sqlite3_get_autocommit(db_) == 0;
}

bool Connection::tableExists(const QString& table) {
    // Both sides are lowercased, so "Productores" finds a table stored as "PRODUCTORES". Views
    // count as well.
    return scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type IN ('table','view') AND "
                                 "lower(name) = lower(?1)"),
                  {table})
        .isValid();
}

QStringList Connection::columns(const QString& table) {
    // table_info takes no parameter; the name is quoted as an identifier.
    QString ident = table;
    // Doubling quotes keeps a name such as a"b a single identifier, "a""b". Column 1 of each
    // table_info row is the column's name, and an unknown table gives no rows, so the list comes
    // back empty.
    ident.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    Statement st = prepare(QStringLiteral("PRAGMA table_info(\"%1\")").arg(ident));
    QStringList out;
    while (st.step()) out << st.text(1);
    return out;
}

bool Connection::columnExists(const QString& table, const QString& column) {
    return columns(table).contains(column, Qt::CaseInsensitive);
}

void Connection::setBusyTimeout(int ms) {
    sqlite3_busy_timeout(db_, ms);
}

void Connection::exportTo(const QString& target, const QString& key) {
    // ATTACH cannot create a file on a connection opened without SQLITE_OPEN_CREATE (every
    // open() one): the target is made first, and removed again on failure.
    crearVacia(target);
    try {
        // sqlcipher_export writes a fresh, compact copy with the same key.
        Statement att = prepare(QStringLiteral("ATTACH DATABASE ?1 AS compacta KEY ?2"));
        // The path goes in bound, so quotes inside it need no escaping.
        att.bind(1, QDir::toNativeSeparators(target)).bind(2, key);
        att.run();
        // If the export fails, a detach is attempted so the target is not left attached when it is
        // removed. A failure of that detach is swallowed, so the export's error is the one
        // rethrown.
        try {
            exec(QStringLiteral("SELECT sqlcipher_export('compacta')"));
        } catch (...) {
            try {
                exec(QStringLiteral("DETACH DATABASE compacta"));
            } catch (...) {
            }
            throw;
        }
        exec(QStringLiteral("DETACH DATABASE compacta"));
    } catch (...) {
        QFile::remove(target);
        throw;
    }
}

// "a.db" gives "a.db-journal", "a.db-wal" and "a.db-shm".
QStringList ficherosDelMotor(const QString& path) {
    QStringList ficheros;
    for (const QString& anexo : anexosMotor()) ficheros << path + anexo;
    return ficheros;
}

// ---------------------------------------------------------------- Statement

Statement::Statement(Connection& conn, sqlite3_stmt* stmt) : conn_(&conn), stmt_(stmt) {}
Statement::Statement(Statement&& o) noexcept : conn_(o.conn_), stmt_(o.stmt_) {
    // The moved-from object keeps conn_ but a null stmt_, and sqlite3_finalize on null does
    // nothing.
    o.stmt_ = nullptr;
}
Statement& Statement::operator=(Statement&& o) noexcept {
    if (this != &o) {
        sqlite3_finalize(stmt_);
        conn_ = o.conn_;
        stmt_ = o.stmt_;
        o.stmt_ = nullptr;
    }
    return *this;
}
Statement::~Statement() {
    sqlite3_finalize(stmt_);
}

namespace {

int enlazar(sqlite3_stmt* st, int pos, const QVariant& value) {
    // The common kinds straight from the value: a save binds one per column and row.
    const void* dato = value.constData();
    switch (value.typeId()) {
        case QMetaType::UnknownType:
            return sqlite3_bind_null(st, pos);
        case QMetaType::QString: {
            const QString& s = *static_cast<const QString*>(dato);
            // UTF-16 in native byte order. size() counts UTF-16 units, so the byte length is twice
            // that.
            return sqlite3_bind_text16(st, pos, s.utf16(), int(s.size() * sizeof(char16_t)),
                                       SQLITE_TRANSIENT);
        }
        case QMetaType::LongLong:
            return sqlite3_bind_int64(st, pos, *static_cast<const qlonglong*>(dato));
        case QMetaType::Int:
            // An int is widened and bound as int64.
            return sqlite3_bind_int64(st, pos, *static_cast<const int*>(dato));
        case QMetaType::Double:
            return sqlite3_bind_double(st, pos, *static_cast<const double*>(dato));
        default:
            break;
    }
    // Every other kind is normalized first: dates become text and bools become 1 or 0, then the
    // switch below binds the result.
    const QVariant v = paraAlmacenar(value);
    if (v.isNull() || !v.isValid()) return sqlite3_bind_null(st, pos);
    switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
            return sqlite3_bind_int64(st, pos, v.toLongLong());
        case QMetaType::ULong:
        case QMetaType::ULongLong:
            return sqlite3_bind_int64(st, pos, static_cast<sqlite3_int64>(v.toULongLong()));
        case QMetaType::Double:
        case QMetaType::Float:
            return sqlite3_bind_double(st, pos, v.toDouble());
        case QMetaType::QByteArray: {
            const QByteArray b = v.toByteArray();
            return sqlite3_bind_blob(st, pos, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        }
        // Any remaining type binds as the UTF-8 of its toString().
        default: {
            const QByteArray t = v.toString().toUtf8();
            return sqlite3_bind_text(st, pos, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        }
    }
}

}  // namespace

Statement& Statement::bind(int pos, const QVariant& value) {
    const int rc = enlazar(stmt_, pos, value);
    // The position goes into the message so the failing parameter is named.
    if (rc != SQLITE_OK) conn_->raise(rc, QStringLiteral("parámetro %1").arg(pos));
    return *this;
}

Statement& Statement::bind(const QString& name, const QVariant& value) {
    // Names match without regard to case, prefix or brackets: ":CodigoSol" is "[codigosol]".
    auto limpio = [](QString n) {
        n = n.trimmed();
        if (n.startsWith(QLatin1Char('[')) && n.endsWith(QLatin1Char(']')))
            n = n.mid(1, n.size() - 2);
        // One leading :, @, $ or ? is dropped, so "?1" matches the name "1". An anonymous ? has a
        // null name and so matches only an empty one.
        if (!n.isEmpty() && QStringLiteral(":@$?").contains(n[0])) n = n.mid(1);
        return n;
    };
    const QString buscado = limpio(name);
    // The engine gives a name repeated in the statement a single position, so the first match
    // binds every use of it.
    for (int pos = 1; pos <= parameterCount(); ++pos) {
        if (limpio(parameterName(pos)).compare(buscado, Qt::CaseInsensitive) == 0)
            return bind(pos, value);
    }
    throw Error(errores::Generico, QStringLiteral("Parámetro desconocido: %1").arg(name));
}

Statement& Statement::bindAll(const QVariantList& values) {
    // A parameter left without a value would silently match nothing.
    if (values.size() < parameterCount())
        throw Error(errores::PocosParametros,
                    QStringLiteral("Pocos parámetros. Se esperaba %1.").arg(parameterCount()));
    // Values beyond parameterCount are still bound, and each one raises from bind as out of range.
    for (int i = 0; i < values.size(); ++i) bind(i + 1, values[i]);
    return *this;
}

int Statement::parameterCount() const {
    return sqlite3_bind_parameter_count(stmt_);
}

QString Statement::parameterName(int position) const {
    const char* n = sqlite3_bind_parameter_name(stmt_, position);
    return n ? QString::fromUtf8(n) : QString();
}

bool Statement::step() {
    const int rc = sqlite3_step(stmt_);
    // Drained after every step, because a step can commit and so remove files beside the database.
    conn_->noteRemovals();
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // Any other code resets the statement before raise, which does not return.
    sqlite3_reset(stmt_);
    conn_->raise(rc);
}

int Statement::run() {
    while (step()) {
    }
    // Read from the handle, so it reflects the last row-changing statement on the connection.
    return sqlite3_changes(conn_->handle());
}

void Statement::reset() {
    sqlite3_reset(stmt_);
    // The bindings are cleared as well, so a reused statement starts with every parameter NULL.
    sqlite3_clear_bindings(stmt_);
}

int Statement::columnCount() const {
    return sqlite3_column_count(stmt_);
}

QString Statement::columnName(int c) const {
    return QString::fromUtf8(sqlite3_column_name(stmt_, c));
}

QVariant Statement::value(int c) const {
    // SQLite stores a type per value, so one column can give different QVariant types from row to
    // row.
    switch (sqlite3_column_type(stmt_, c)) {
        case SQLITE_INTEGER:
            return QVariant(static_cast<qlonglong>(sqlite3_column_int64(stmt_, c)));
        case SQLITE_FLOAT:
            return QVariant(sqlite3_column_double(stmt_, c));
        case SQLITE_BLOB: {
            const void* p = sqlite3_column_blob(stmt_, c);
            return QVariant(
                QByteArray(static_cast<const char*>(p), sqlite3_column_bytes(stmt_, c)));
        }
        case SQLITE_NULL:
            return QVariant();
        default:
            return QVariant(text(c));
    }
}

QVariant Statement::value(const QString& column) const {
    // The first column whose name matches, ignoring case, wins.
    for (int i = 0; i < columnCount(); ++i)
        if (columnName(i).compare(column, Qt::CaseInsensitive) == 0) return value(i);
    throw Error(errores::Generico, QStringLiteral("Columna desconocida: %1").arg(column));
}

bool Statement::isNull(int c) const {
    return sqlite3_column_type(stmt_, c) == SQLITE_NULL;
}
qint64 Statement::int64(int c) const {
    return sqlite3_column_int64(stmt_, c);
}
double Statement::real(int c) const {
    return sqlite3_column_double(stmt_, c);
}
QString Statement::text(int c) const {
    const auto* p = sqlite3_column_text(stmt_, c);
    // The byte count is read after sqlite3_column_text, so it measures the converted text.
    return p ? QString::fromUtf8(reinterpret_cast<const char*>(p), sqlite3_column_bytes(stmt_, c))
             : QString();
}

QByteArrayView Statement::utf8(int c) const {
    const auto* p = sqlite3_column_text(stmt_, c);
    // A view into the engine's buffer. It stays valid only until this statement's next step, reset
    // or finalize, or until the column is converted.
    return p ? QByteArrayView(reinterpret_cast<const char*>(p), sqlite3_column_bytes(stmt_, c))
             : QByteArrayView();
}

// ---------------------------------------------------------------- Transaction

Transaction::Transaction(Connection& conn) : conn_(conn) {
    // Only a transaction opened with depth 0 on a connection with no transaction already open
    // begins with BEGIN IMMEDIATE. Any other becomes a savepoint named by depth, for example sp2
    // at depth 1. A transaction begun outside this class and seen at depth 0 gets sp1.
    if (conn_.savepointDepth_ == 0 && !conn_.inTransaction()) {
        conn_.exec(QStringLiteral("BEGIN IMMEDIATE"));
    } else {
        savepoint_ = QStringLiteral("sp%1").arg(conn_.savepointDepth_ + 1);
        conn_.exec(QStringLiteral("SAVEPOINT ") + savepoint_);
    }
    ++conn_.savepointDepth_;
}

Transaction::~Transaction() {
    // A transaction left without commit or rollback is rolled back. Errors are swallowed because a
    // destructor must not throw.
    if (!done_) {
        try {
            rollback();
        } catch (...) {
        }
    }
}

void Transaction::commit() {
    if (done_) return;
    if (savepoint_.isEmpty()) {
        // If COMMIT throws, done_ stays false and the destructor rolls back.
        conn_.exec(QStringLiteral("COMMIT"));
    } else {
        conn_.exec(QStringLiteral("RELEASE ") + savepoint_);
    }
    done_ = true;
    --conn_.savepointDepth_;
}

void Transaction::rollback() {
    if (done_) return;
    // done_ and the depth change before the SQL runs, so a failing rollback still leaves the
    // counter matching. ROLLBACK is skipped when the engine has already ended the transaction.
    done_ = true;
    --conn_.savepointDepth_;
    if (savepoint_.isEmpty()) {
        if (conn_.inTransaction()) conn_.exec(QStringLiteral("ROLLBACK"));
    } else {
        // ROLLBACK TO leaves the savepoint open, so RELEASE follows to drop it.
        conn_.exec(QStringLiteral("ROLLBACK TO ") + savepoint_);
        conn_.exec(QStringLiteral("RELEASE ") + savepoint_);
    }
}

}  // namespace pi::db
