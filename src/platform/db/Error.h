#pragma once

#include "platform/core/Fallo.h"
#include "platform/core/NumerosError.h"

#include <QString>

namespace pi::db {

// The numbers of a lock conflict that the data-access object retries.
bool esErrorBloqueo(long numero);

// A failure of the database engine or of the program's data layer; the engine's own result
// code is kept for the few callers that tell its kinds apart.
class Error : public Fallo {
  public:
    Error(long numero, QString descripcion, QString fuente = {}, int codigoSqlite = 0);

    int codigoSqlite() const { return codigoSqlite_; }
    // Whether the engine found no room on the disk for what it wrote.
    bool sinEspacio() const;

  private:
    int codigoSqlite_;
};

// Maps an SQLite extended result code to the program's error numbers (NumerosError.h).
long numeroDesdeSqlite(int codigoExtendido);
// The Spanish description of an engine failure; the engine's own text is kept after it for
// the log when the number has no description of its own.
QString descripcionEs(long numero, const QString& mensajeMotor);

}  // namespace pi::db
