#pragma once

#include <QString>

#include <exception>
#include <string>

namespace pi {

// Every failure the program raises: its number (see NumerosError.h), the description the
// error report shows and the source that raised it. The engine's errors, the data-access
// object's and the grid's all derive from it, so one report reads them all alike.
class Fallo : public std::exception {
  public:
    Fallo(long numero, QString descripcion, QString fuente = {});

    long numero() const { return numero_; }
    const QString& descripcion() const { return descripcion_; }
    const QString& fuente() const { return fuente_; }
    void setFuente(const QString& fuente) { fuente_ = fuente; }
    const char* what() const noexcept override { return what_.c_str(); }

  private:
    long numero_;
    QString descripcion_;
    QString fuente_;
    std::string what_;
};

// Number, description and source of any exception: a Fallo's own; 0, its text and no source
// for any other.
struct DatosFallo {
    long numero = 0;
    QString descripcion;
    QString fuente;
};
DatosFallo datosFallo(const std::exception& fallo);

}  // namespace pi
