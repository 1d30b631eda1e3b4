#pragma once

#include "export/CodigoControl.h"
#include "export/Disposiciones.h"

#include <QString>

#include <utility>

class QFileDevice;

namespace pi {

// Where the writers' lines go: each line is checked, added to the control code and, unless
// the run is silent, written (Windows-1252, CR LF) to the file being built. The first line
// is written with room for the code after it and "     ##"; Colocar_DC fills the room.
class SalidaRegistros {
  public:
    // `fichero`: the open file, or null for a silent run that keeps no file; `nombre`, the
    // file the user is told of when a write fails (by default the one written).
    SalidaRegistros(QFileDevice* fichero, CalculoDigitoControl& calculo, QString nombre = {})
        : fichero_(fichero), calculo_(calculo), nombre_(std::move(nombre)) {}

    // Builds the record's line from its values (construirLinea) and writes it. False when a
    // value is refused or the line cannot enter the code: motivo() tells the user why, and
    // nothing is written; the writer then names the row of a refused value (rechazarEn). A
    // write that fails raises a Fallo.
    bool escribir(const DisposicionRegistro& disposicion, const FuenteValores& valores);
    bool escribir(const DisposicionRegistro& disposicion, const ValoresRegistro& valores);
    // After a refused value, its message names the row as the user finds it (`lugar`,
    // lugarFila); always false.
    bool rechazarEn(const QString& lugar);
    // A line already in Windows-1252.
    bool escribirLinea(QByteArray linea);
    // Writes the lines still held (they go to the file in blocks). A write that fails
    // raises a Fallo.
    void volcar();
    // Stops the run with `motivo` for the user, as a refused value does; always false.
    bool rechazar(const QString& motivo) {
        motivo_ = motivo;
        return false;
    }

    // Why the last line was not written; "" when every line was.
    const QString& motivo() const { return motivo_; }
    qint64 lineas() const { return lineas_; }
    // Where the first line's room for the code starts in the file; -1 before it is written.
    qint64 posicionCodigo() const { return posicionCodigo_; }
    // The file named in a failure.
    QString nombre() const;

  private:
    QFileDevice* fichero_;
    CalculoDigitoControl& calculo_;
    QString nombre_;
    QString motivo_;
    RechazoCampo rechazo_;  // the last refused value; no field when none
    qint64 lineas_ = 0;
    qint64 posicionCodigo_ = -1;
    QByteArray pendiente_;
    static constexpr qsizetype kBloque = 1 << 16;
};

// The end of the first line of a final file after its code.
inline constexpr const char* kColaPrimeraLinea = "     ##";

// Finishes the file that `salida` wrote into `fichero`: its last lines, the code (five
// characters) into the first line's room, then the file on the disk (fsync) and closed.
// Raises a Fallo when it cannot be written; for want of space its number is
// errores::DiscoLleno and its text says so.
void Colocar_DC(QFileDevice& fichero, SalidaRegistros& salida, const QString& codigo);

}  // namespace pi
