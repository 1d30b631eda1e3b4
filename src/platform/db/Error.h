#pragma once

#include <QString>
#include <exception>
#include <string>

namespace pi::db {

// Error numbers the program tests for. The numbers are the ones the rest of the program
// (and the error log the user sends in) already knows; every SQLite result is mapped onto
// them in one place (Error.cpp).
namespace jet {
constexpr long ClaveDuplicada = 3022;       // duplicate primary key / unique index
constexpr long FicheroNoEncontrado = 3024;  // database file not found
constexpr long RutaNoEncontrada = 3044;     // folder of the database not found
constexpr long FormatoNoReconocido = 3343;  // not a database, or wrong key
constexpr long AbiertaExclusiva = -1024;    // database held exclusively by another program
constexpr long SinPermiso = -3265;          // no permission to open the file
constexpr long Bloqueada = 3260;            // locked by another user (busy)
constexpr long TablaBloqueada = 3218;       // table locked (shared-cache lock)
constexpr long CampoNulo = 3314;            // NOT NULL violated
constexpr long ReglaValidacion = 3317;      // CHECK or foreign key violated
constexpr long SintaxisSql = 3075;          // statement the engine cannot compile
constexpr long SoloLectura = 3027;          // database or object is read-only
constexpr long DiscoLleno = 3035;           // disk full / out of memory
constexpr long Generico = 3146;             // any other engine failure
}  // namespace jet

// The numbers of a lock conflict that the data-access object retries.
bool esErrorBloqueo(long numero);

// A failure of the database engine or of the program's data layer: number, source and
// description, as the error report shows them.
class Error : public std::exception {
  public:
    Error(long numero, QString descripcion, QString fuente = {}, int codigoSqlite = 0);

    long numero() const { return numero_; }
    const QString& descripcion() const { return descripcion_; }
    const QString& fuente() const { return fuente_; }
    int codigoSqlite() const { return codigoSqlite_; }
    void setFuente(const QString& fuente) { fuente_ = fuente; }
    const char* what() const noexcept override { return what_.c_str(); }

  private:
    long numero_;
    QString descripcion_;
    QString fuente_;
    int codigoSqlite_;
    std::string what_;
};

// Maps an SQLite extended result code to the program's error numbers.
long numeroDesdeSqlite(int codigoExtendido);
// The Spanish description of an engine failure; the engine's own text is kept after it for
// the log when the number has no description of its own.
QString descripcionEs(long numero, const QString& mensajeMotor);

}  // namespace pi::db
