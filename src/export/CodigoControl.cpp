/*
 * Computes a file's control code. It is a zlib Adler-32 checksum, fed first with the holder's key
 * upper-cased in the ANSI code page, then with each line's covered bytes after its three-byte
 * record type, also upper-cased; the result is reduced modulo 100000. lCalcularDigitoControl
 * drives the calculation. It normalises the key, loads the record lengths if none are loaded,
 * feeds the key and then each line, and returns an error code with a reason on the first failure.
 * CalculoDigitoControl carries the running checksum, the line count, and the last type and its
 * coverage between calls. Because Adler-32 depends on order, the key must go in before the lines.
 */
#include "export/CodigoControl.h"

#include "app/LongitudesRegistro.h"
#include "platform/text/Ansi.h"

#include <QFile>
#include <QFileInfo>

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace pi {

namespace {

char mayusculaAnsi(char ch) {
    const auto b = static_cast<unsigned char>(ch);
    // ASCII a–z and the 0xE0–0xFE range, except 0xF7, move down 0x20 to their capitals; for
    // example 'a' (0x61) becomes 'A' (0x41).
    if ((b >= 'a' && b <= 'z') || (b >= 0xE0 && b <= 0xFE && b != 0xF7))
        return static_cast<char>(b - 0x20);
    if (b == 0x9A || b == 0x9C || b == 0x9E)  // š œ ž
        return static_cast<char>(b - 0x10);
    if (b == 0xFF)  // ÿ
        return static_cast<char>(0x9F);
    return ch;
}

// The same for every byte, looked up: a line's bytes are upper-cased one by one.
const std::array<char, 256> kMayusculas = [] {
    std::array<char, 256> t{};
    // The table is built once for all 256 byte values, so per-line upper-casing is a plain lookup.
    for (int b = 0; b < 256; ++b) t[size_t(b)] = mayusculaAnsi(static_cast<char>(b));
    return t;
}();

}  // namespace

QByteArray mayusculasAnsi(QByteArray bytes) {
    // Uses the function directly rather than the table; the results are the same.
    for (char& ch : bytes) ch = mayusculaAnsi(ch);
    return bytes;
}

// Returns the index of the first character that is not an ASCII letter or digit, or -1 if there is
// none. For example "B12-3" gives 3, and an empty key gives -1.
qsizetype caracterNoValidoClave(const QString& clave) {
    for (qsizetype i = 0; i < clave.size(); ++i) {
        const QChar c = clave.at(i);
        const bool valido = (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                            (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                            (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
        if (!valido) return i;
    }
    return -1;
}

CalculoDigitoControl::CalculoDigitoControl(QMap<QString, int> longitudes)
    : longitudes_(std::move(longitudes)), adler_(adler32(0L, Z_NULL, 0)) {}

bool CalculoDigitoControl::anadirClave(const QString& clave) {
    const qsizetype i = caracterNoValidoClave(clave);
    // A rejected key leaves the checksum untouched and puts the reason in motivo_.
    if (i >= 0) {
        motivo_ = QStringLiteral(
                      "El CIF/NIF del titular («%1») contiene el carácter «%2»: sólo "
                      "puede tener letras de la A a la Z y cifras.")
                      .arg(clave, clave.at(i));
        return false;
    }
    // The key is upper-cased whole; unlike lines, no prefix is skipped.
    const QByteArray bytes = mayusculasAnsi(text::aAnsi(clave));
    adler_ = adler32(adler_, reinterpret_cast<const Bytef*>(bytes.constData()),
                     static_cast<uInt>(bytes.size()));
    return true;
}

bool CalculoDigitoControl::anadirLinea(const QByteArray& linea) {
    // Counted before any check, so error messages cite the failing line's 1-based number.
    ++lineas_;
    const auto mayuscula = [](char ch) { return kMayusculas[static_cast<unsigned char>(ch)]; };
    // Lines of one type come together: the last type's coverage is kept.
    char tipo[3] = {};
    // The type is the first three bytes upper-cased, so "abc" and "ABC" count as the same type.
    if (linea.size() >= 3) std::transform(linea.cbegin(), linea.cbegin() + 3, tipo, mayuscula);
    // The map is searched only when the line is short or its type changes; a run of one type
    // reuses the cached coverage.
    if (linea.size() < 3 || ultimoTipo_.size() != 3 ||
        std::memcmp(tipo, ultimoTipo_.constData(), 3) != 0) {
        // A line shorter than three bytes takes the end iterator and is reported as an unknown
        // type.
        const auto it = linea.size() < 3
                            ? longitudes_.constEnd()
                            : longitudes_.constFind(text::desdeAnsi(QByteArray(tipo, 3)));
        if (it == longitudes_.constEnd()) {
            motivo_ = QStringLiteral(
                          "La línea %1 del fichero tiene un tipo de registro desconocido "
                          "(«%2»).")
                          .arg(lineas_)
                          .arg(text::desdeAnsi(linea.left(3)));
            return false;
        }
        ultimoTipo_ = QByteArray(tipo, 3);
        ultimaCubierta_ = it.value();
    }
    const int cubierta = ultimaCubierta_;
    // A line shorter than its coverage fails, while bytes beyond the coverage are ignored. With
    // coverage 50, a 48-byte line fails and a 60-byte line adds only bytes 3 to 49.
    if (linea.size() < cubierta) {
        motivo_ = QStringLiteral(
                      "La línea %1 del fichero (registro %2) tiene %3 caracteres y "
                      "el código de control necesita %4.")
                      .arg(lineas_)
                      .arg(text::desdeAnsi(ultimoTipo_))
                      .arg(linea.size())
                      .arg(cubierta);
        return false;
    }
    // The three type bytes never enter the checksum, and a coverage of 3 or less adds nothing.
    if (cubierta > 3) {
        // Only the covered bytes, upper-cased into a buffer kept from line to line.
        mayusculas_.resize(cubierta - 3);
        std::transform(linea.cbegin() + 3, linea.cbegin() + cubierta, mayusculas_.begin(),
                       mayuscula);
        adler_ = adler32(adler_, reinterpret_cast<const Bytef*>(mayusculas_.constData()),
                         static_cast<uInt>(cubierta - 3));
    }
    return true;
}

qint32 CalculoDigitoControl::codigo() const {
    // Only the last five decimal digits are kept; for example 1234567 gives 34567.
    return static_cast<qint32>(adler_ % 100000UL);
}

qint32 lCalcularDigitoControl(QString& clave, const QString& fichero, QString* motivo) {
    const auto fallo = [&](qint32 numero, const QString& texto) {
        if (motivo) *motivo = texto;
        return numero;
    };
    // The key is a reference, so the caller also receives it upper-cased.
    clave = text::desdeAnsi(mayusculasAnsi(text::aAnsi(clave)));
    // The global lengths table is loaded on first use and reused on later calls.
    if (gLongitudesRegistro.isEmpty()) CargarLongitudesRegistro(QStringLiteral("O"));
    CalculoDigitoControl calculo(gLongitudesRegistro);
    if (!calculo.anadirClave(clave)) return fallo(kClaveNoValida, calculo.motivo());
    if (!QFileInfo(fichero).isFile())
        return fallo(kFicheroInexistente, QStringLiteral("No existe el fichero %1.").arg(fichero));
    QFile f(fichero);
    if (!f.open(QIODevice::ReadOnly))
        return fallo(kFicheroIlegible,
                     QStringLiteral("No se puede abrir el fichero %1.").arg(fichero));
    const QByteArray todo = f.readAll();
    // An empty file is rejected with the invalid-line code.
    if (todo.isEmpty())
        return fallo(kLineaNoValida, QStringLiteral("El fichero %1 está vacío.").arg(fichero));
    // Lines end in CR LF (a bare LF is taken too); the last line's end closes the file.
    qsizetype inicio = 0;
    while (inicio < todo.size()) {
        // Splitting example: "A\r\nB\r\n" gives lines "A" and "B" with no empty line at the end.
        // "A\n\n" gives "A" and then an empty line, which fails as an unknown type.
        qsizetype fin = todo.indexOf('\n', inicio);
        if (fin < 0) fin = todo.size();
        QByteArray linea = todo.mid(inicio, fin - inicio);
        if (linea.endsWith('\r')) linea.chop(1);
        if (!calculo.anadirLinea(linea)) return fallo(kLineaNoValida, calculo.motivo());
        inicio = fin + 1;
    }
    // Reached only when every line was accepted.
    return calculo.codigo();
}

}  // namespace pi
