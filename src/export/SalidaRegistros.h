#pragma once

#include "export/CodigoControl.h"
#include "export/Disposiciones.h"

#include <QString>

class QFileDevice;

namespace pi {

// Where the writers' lines go: each line is checked, added to the control code and, unless
// the run is silent, kept (Windows-1252, CR LF) for the file, which is written only once every
// line has passed. The first line is kept with room for the code after it and "     ##";
// Colocar_DC fills the room.
class SalidaRegistros {
  public:
    // `conservar`: the lines are kept for the file; a silent run keeps none, only the code.
    SalidaRegistros(CalculoDigitoControl& calculo, bool conservar)
        : calculo_(calculo), conservar_(conservar) {}

    // Builds the record's line from its values (construirLinea) and keeps it. False when a
    // value is refused or the line cannot enter the code: motivo() tells the user why, and
    // nothing is kept; the writer then names the row of a refused value (rechazarEn).
    bool escribir(const DisposicionRegistro& disposicion, const FuenteValores& valores);
    bool escribir(const DisposicionRegistro& disposicion, const ValoresRegistro& valores);
    // After a refused value, its message names the row as the user finds it (`lugar`,
    // lugarFila); always false.
    bool rechazarEn(const QString& lugar);
    // A line already in Windows-1252.
    bool escribirLinea(QByteArray linea);
    // Stops the run with `motivo` for the user, as a refused value does; always false.
    bool rechazar(const QString& motivo) {
        motivo_ = motivo;
        return false;
    }

    // Why the last line was not kept; "" when every line was.
    const QString& motivo() const { return motivo_; }
    qint64 lineas() const { return lineas_; }
    // The file's bytes as kept, the code's room still zeros.
    const QByteArray& contenido() const { return contenido_; }
    // Where the first line's room for the code starts; -1 before it is kept.
    qint64 posicionCodigo() const { return posicionCodigo_; }

  private:
    CalculoDigitoControl& calculo_;
    bool conservar_;
    QString motivo_;
    RechazoCampo rechazo_;  // the last refused value; no field when none
    qint64 lineas_ = 0;
    qint64 posicionCodigo_ = -1;
    QByteArray contenido_;
};

// The end of the first line of a final file after its code.
inline constexpr const char* kColaPrimeraLinea = "     ##";

// Writes the lines `salida` kept into `fichero`, with `codigo` (five characters) in the first
// line's room, then puts the file on the disk (fsync) and closes it. `nombre` is the file the
// user is told of. Raises a Fallo when it cannot be written; for want of space its number is
// errores::DiscoLleno and its text says so.
void Colocar_DC(QFileDevice& fichero, const SalidaRegistros& salida, const QString& codigo,
                const QString& nombre);

}  // namespace pi
