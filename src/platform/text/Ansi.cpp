#include "platform/text/Ansi.h"

#include "platform/core/AperturaSinEnlace.h"
#include "platform/core/EscrituraEntera.h"
#include "platform/core/MotivosFichero.h"

#include <QFile>
#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <optional>

#include <fcntl.h>
#include <unistd.h>

namespace pi::text {

namespace {
// 0x80..0x9F of Windows-1252; 0 where the code page has no character.
constexpr std::array<char16_t, 32> kAlto = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char aByte(char16_t u) {
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return static_cast<char>(u);
    for (size_t i = 0; i < kAlto.size(); ++i)
        if (kAlto[i] == u && u != 0) return static_cast<char>(0x80 + i);
    return '?';
}

QByteArray unirLineas(const QStringList& lineas) {
    QByteArray out;
    for (const QString& l : lineas) {
        out += aAnsi(l);
        out += "\r\n";
    }
    return out;
}
}  // namespace

QString sinControles(QStringView texto, bool variasLineas) {
    QString limpio;
    limpio.reserve(texto.size());
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const char16_t c = texto[i].unicode();
        if (!esControl(c)) {
            limpio += QChar(c);
        } else if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < texto.size() && texto[i + 1] == u'\n') ++i;
            limpio += variasLineas ? QChar(u'\n') : QChar(u' ');
        } else if (c == u'\t') {
            limpio += QChar(u' ');
        }
    }
    return limpio;
}

bool esAnsi(QChar c) {
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return true;
    for (const char16_t a : kAlto)
        if (a == u && a != 0) return true;
    return false;
}

QByteArray aAnsi(QStringView texto) {
    QByteArray out;
    out.reserve(texto.size());
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto[i];
        if (c.isHighSurrogate() && i + 1 < texto.size() && texto[i + 1].isLowSurrogate()) ++i;
        out.append(c.isSurrogate() ? '?' : aByte(c.unicode()));
    }
    return out;
}

QString desdeAnsi(const QByteArray& bytes) {
    // Latin-1 but for 0x80..0x9F: decode it whole and mend those few.
    QString out = QString::fromLatin1(bytes);
    char16_t* u = reinterpret_cast<char16_t*>(out.data());
    for (qsizetype i = 0; i < out.size(); ++i)
        if (u[i] >= 0x80 && u[i] < 0xA0 && kAlto[u[i] - 0x80]) u[i] = kAlto[u[i] - 0x80];
    return out;
}

bool escribirLineasAnsi(const QString& ruta, const QStringList& lineas, QString* error) {
    FicheroEntero f(ruta);
    if (!f.crear(error)) return false;
    if (!escribirEntero(f, unirLineas(lineas))) {
        if (error) *error = motivoFallo(f, ruta);
        return false;
    }
    return f.colocar(error);
}

bool anadirLineasAnsi(const QString& ruta, const QStringList& lineas, QString* error,
                      bool* otraCosa) {
    const int fd = abrirSinEnlace(ruta, O_WRONLY | O_APPEND | O_CREAT, error, otraCosa);
    if (fd < 0) return false;
    QFile f;
    if (!f.open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        if (error) *error = motivoFallo(f, ruta);
        return false;
    }
    if (escribirEntero(f, unirLineas(lineas))) return true;
    if (error) *error = motivoFallo(f, ruta);
    return false;
}

bool leerLineasAnsi(const QString& ruta, QStringList* lineas, QString* error) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error) *error = f.errorString();
        return false;
    }
    const QByteArray datos = f.readAll();
    lineas->clear();
    qsizetype inicio = 0;
    while (inicio < datos.size()) {
        qsizetype fin = datos.indexOf('\n', inicio);
        if (fin < 0) fin = datos.size();
        qsizetype largo = fin - inicio;
        if (largo > 0 && datos[inicio + largo - 1] == '\r') --largo;
        lineas->append(desdeAnsi(datos.mid(inicio, largo)));
        inicio = fin + 1;
    }
    return true;
}

namespace {

using Codificacion = TextoEnLineas::Codificacion;

// NUL bytes only come in text as halves of UTF-16 characters.
bool esUtf16(const QByteArray& datos) {
    if (datos.startsWith("\xFF\xFE") || datos.startsWith("\xFE\xFF")) return true;
    qsizetype fin = datos.indexOf('\n');
    if (fin < 0) fin = datos.size();
    return QByteArrayView(datos).first(fin).contains('\0');
}

bool hayNoAscii(const QByteArray& datos) {
    for (const char c : datos)
        if (static_cast<unsigned char>(c) >= 0x80) return true;
    return false;
}

// The text of valid UTF-8, or nothing at its first fault. Decoded a piece at a time, each
// ending after a line feed (never inside a character), so that a Windows-1252 file stops
// at its first accent instead of being decoded whole first.
std::optional<QString> utf8SinErrores(const QByteArray& datos) {
    constexpr qsizetype kTrozo = 64 * 1024;
    QString out(datos.size(), Qt::Uninitialized);
    QChar* fin = out.data();
    // A BOM after the first piece is text, as it would be decoded whole (the file's own BOM
    // has been taken off before).
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    for (qsizetype inicio = 0; inicio < datos.size();) {
        qsizetype corte = datos.indexOf('\n', std::min(inicio + kTrozo, datos.size()) - 1);
        corte = corte < 0 ? datos.size() : corte + 1;
        fin = utf8.appendToBuffer(fin, QByteArrayView(datos).sliced(inicio, corte - inicio));
        if (utf8.hasError()) return std::nullopt;
        inicio = corte;
    }
    out.truncate(fin - out.constData());
    return out;
}

// Every byte of an open file, read straight from its descriptor: QFile gives the bytes before
// a failed read as if they were the whole file when the read after it finds an end (a share or
// a device that hangs up). False, with the reason, on any failed read, even part-way.
bool leerHastaElFinal(QFile& f, QByteArray& datos, QString* error) {
    const int fd = f.handle();
    qsizetype leidos = 0;
    datos.resize(std::max<qint64>(f.size() + 1, 64 * 1024));
    for (;;) {
        if (leidos == datos.size()) datos.resize(datos.size() * 2);
        const ssize_t n = ::read(fd, datos.data() + leidos, size_t(datos.size() - leidos));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            if (error) *error = QString::fromLocal8Bit(std::strerror(errno));
            datos.clear();
            return false;
        }
        if (n == 0) break;
        leidos += n;
    }
    datos.truncate(leidos);
    return true;
}

}  // namespace

bool leerTextoEnLineas(const QString& ruta, TextoEnLineas* texto, QString* error) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error) *error = f.errorString();
        return false;
    }
    QByteArray datos;
    if (!leerHastaElFinal(f, datos, error)) return false;
    f.close();
    *texto = {};
    if (esUtf16(datos)) {
        texto->codificacion = Codificacion::Utf16;
        return true;
    }
    static constexpr char kBom[] = "\xEF\xBB\xBF";
    if (datos.startsWith(kBom)) {
        texto->codificacion = Codificacion::Utf8;
        texto->texto = QString::fromUtf8(QByteArrayView(datos).sliced(3));
    } else if (hayNoAscii(datos)) {
        std::optional<QString> leido = utf8SinErrores(datos);
        if (!leido) {
            texto->texto = desdeAnsi(datos);
        } else {
            texto->codificacion = Codificacion::Utf8;
            texto->texto = std::move(*leido);
        }
    } else {
        texto->texto = QString::fromLatin1(datos);
    }
    datos = {};

    const QString& t = texto->texto;
    const qsizetype n = t.size();
    qsizetype inicio = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = t[i];
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n')) continue;
        texto->lineas.emplace_back(inicio, i - inicio);
        if (c == QLatin1Char('\r') && i + 1 < n && t[i + 1] == QLatin1Char('\n')) ++i;
        inicio = i + 1;
    }
    if (inicio < n) texto->lineas.emplace_back(inicio, n - inicio);
    return true;
}

}  // namespace pi::text
