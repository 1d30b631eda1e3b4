#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

namespace pi {

// The control code of an export: five digits over the holder's CIF/NIF (the key) and, of
// each line, the characters from the fourth up to its record type's coverage length
// (gLongitudesRegistro). The rule, stated for whoever checks a file, is in
// docs/fichero-exportacion.md: key and lines upper-cased as Windows-1252 bytes, Adler-32 of
// the key followed by every line's covered bytes, code = (b * 65536 + a) mod 100000.

// Windows-1252 bytes in upper case: a-z, à-þ but ÷, and š, œ, ž, ÿ.
QByteArray mayusculasAnsi(QByteArray bytes);

// Where a key breaks its rule (only A-Z and 0-9 once upper-cased; the empty key passes):
// the position of the first character that does not fit, or -1. The export file's name is
// held to the same rule, so that it can never leave its folder.
qsizetype caracterNoValidoClave(const QString& clave);

// The code computed line by line, as a file is written or read.
class CalculoDigitoControl {
  public:
    explicit CalculoDigitoControl(QMap<QString, int> longitudes);

    // The key, first. False when it breaks its rule (motivo() says which character).
    bool anadirClave(const QString& clave);
    // The next line, as written (Windows-1252, without its line end). False when its type has
    // no coverage length or the line is shorter than it; motivo() names the line.
    bool anadirLinea(const QByteArray& linea);

    // 0 to 99999.
    qint32 codigo() const;
    const QString& motivo() const { return motivo_; }

  private:
    QMap<QString, int> longitudes_;
    unsigned long adler_;
    qint64 lineas_ = 0;
    QString motivo_;
    QByteArray mayusculas_;
    QByteArray ultimoTipo_;
    int ultimaCubierta_ = 0;
};

// Failure values of lCalcularDigitoControl; any code is 0 or more.
inline constexpr qint32 kClaveNoValida = -2;
inline constexpr qint32 kFicheroInexistente = -3;
inline constexpr qint32 kFicheroIlegible = -4;
inline constexpr qint32 kLineaNoValida = -1;  // a short line, an unknown type, an empty file

// The code of a file, with the key (upper-cased in place) and the current
// gLongitudesRegistro: a written export file (its first line's code lies past the SOL
// coverage) or any file of records. A negative result is a failure, told in `motivo`.
qint32 lCalcularDigitoControl(QString& clave, const QString& fichero, QString* motivo = nullptr);

}  // namespace pi
