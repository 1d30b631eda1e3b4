#pragma once

#include "platform/db/Error.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

#include <sys/types.h>

struct sqlite3;
struct sqlite3_stmt;

namespace pi::db {

class Statement;

// A file of another account that the engine was to use, refused: a database, or whatever of
// another account stands at a name beside it (a file, a link, a folder, a named pipe...) that
// the program cannot remove (AperturaMotor). Its description is what the program tells the user
// (textoFicheroDeOtraCuenta unless `texto` says otherwise).
class FicheroAjeno : public Error {
  public:
    FicheroAjeno(const QString& ruta, uid_t dueno, const QString& texto = {});
    const QString& ruta() const { return ruta_; }
    uid_t dueno() const { return dueno_; }

  private:
    QString ruta_;
    uid_t dueno_;
};

// One open SQLCipher database file. Values always travel as bound parameters; text is
// compared with the "ES" collation (Spanish case and accent folding) where the schema asks.
// Dates are stored as ISO text ("yyyy-MM-dd" or "yyyy-MM-dd HH:mm:ss") so they sort.
// Every file the engine opens for a connection, for its whole life, is the running account's
// own, of one name, reached through no link, and nothing at a name it uses is waited on
// (AperturaMotor): a file of another account raises FicheroAjeno, and what of another account
// the engine's file layer removed beside the database is noted.
class Connection {
  public:
    // Opens an existing file; never creates one. The key is checked by a probe read, so a
    // wrong key (or a file that is no database) fails here with FormatoNoReconocido.
    static std::unique_ptr<Connection> open(const QString& path, const QString& key);
    // Creates a new, empty keyed database; fails when the file exists.
    static std::unique_ptr<Connection> create(const QString& path, const QString& key);

    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    Statement prepare(const QString& sql);
    // Runs one or more statements that take no parameters (schema scripts, pragmas).
    void exec(const QString& sql);
    // Prepares, binds by position and runs a statement; returns the number of rows changed.
    int execute(const QString& sql, const QVariantList& params = {});
    // First column of the first row, or a null QVariant when there is no row.
    QVariant scalar(const QString& sql, const QVariantList& params = {});

    qint64 lastInsertRowId() const;
    int changes() const;
    bool inTransaction() const;
    bool tableExists(const QString& table);
    bool columnExists(const QString& table, const QString& column);
    QStringList columns(const QString& table);

    // How long SQLite itself waits on a lock before returning busy (0: at once).
    void setBusyTimeout(int ms);
    const QString& path() const { return path_; }
    sqlite3* handle() const { return db_; }

    // Copies this database into a new keyed file at target (the compaction primitive).
    void exportTo(const QString& target, const QString& key);

    // Where the notes of what of other accounts the engine's file layer removed go
    // (tomarAnexosQuitados): each once, right after the call of this connection's that removed
    // it; those still untold, from connections without one, go at once.
    void setRemovalNotes(std::function<void(const QString&)> anotar);

    [[noreturn]] void raise(int code, const QString& context = {}) const;

  private:
    Connection(sqlite3* db, QString path);
    static std::unique_ptr<Connection> openWith(const QString& path, const QString& key, int flags);
    void noteRemovals();

    sqlite3* db_;
    std::function<void(const QString&)> removalNotes_;
    QString path_;
    int savepointDepth_ = 0;
    friend class Transaction;
    friend class Statement;
};

// A prepared statement. Parameters bind by position (from 1) or by name (":name", "@name",
// "$name", also given without the prefix). QDate/QDateTime bind as ISO text, bool as 0/1.
class Statement {
  public:
    Statement(Connection& conn, sqlite3_stmt* stmt);
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    ~Statement();

    Statement& bind(int position, const QVariant& value);
    Statement& bind(const QString& name, const QVariant& value);
    Statement& bindAll(const QVariantList& values);
    int parameterCount() const;
    QString parameterName(int position) const;

    // Advances to the next row; false when done. Failures raise Error.
    bool step();
    // Runs to completion; returns the number of rows changed.
    int run();
    void reset();

    int columnCount() const;
    QString columnName(int column) const;
    // INTEGER as qlonglong, REAL as double, TEXT as QString, BLOB as QByteArray, NULL as null.
    QVariant value(int column) const;
    QVariant value(const QString& column) const;
    bool isNull(int column) const;
    qint64 int64(int column) const;
    double real(int column) const;
    QString text(int column) const;
    // The column as the engine's UTF-8 text (an integer as its digits), without a copy: valid
    // until the next step or reset. Read it after isNull: it converts the engine's value.
    QByteArrayView utf8(int column) const;

    sqlite3_stmt* handle() const { return stmt_; }

  private:
    Connection* conn_;
    sqlite3_stmt* stmt_;
};

// Rolls back unless committed. Nested guards become savepoints, so an inner failure can be
// undone without giving up the outer transaction.
class Transaction {
  public:
    explicit Transaction(Connection& conn);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();
    void rollback();

  private:
    Connection& conn_;
    QString savepoint_;
    bool done_ = false;
};

// Whole numbers of any width (bool excluded), and whole or decimal numbers.
bool esEntero(const QVariant& v);
bool esNumerico(const QVariant& v);

// The engine's own files beside the database at `path` (rollback journal, write-ahead log and
// its index). They belong to that one file: left beside another file of the same name, the
// engine would play them into it.
QStringList ficherosDelMotor(const QString& path);

// The value as SQLite stores it: dates to ISO text, bool to 0/1, others unchanged.
QVariant paraAlmacenar(const QVariant& value);

}  // namespace pi::db
