#include "platform/text/Ansi.h"

#include <QFile>
#include <QSaveFile>

#include <array>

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
    QString out;
    out.reserve(bytes.size());
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        if (b >= 0x80 && b < 0xA0) {
            const char16_t u = kAlto[b - 0x80];
            out.append(QChar(u ? u : b));
        } else {
            out.append(QChar(b));
        }
    }
    return out;
}

bool escribirLineasAnsi(const QString& ruta, const QStringList& lineas, QString* error) {
    QSaveFile f(ruta);
    if (!f.open(QIODevice::WriteOnly) || f.write(unirLineas(lineas)) < 0 || !f.commit()) {
        if (error) *error = f.errorString();
        return false;
    }
    return true;
}

bool anadirLineasAnsi(const QString& ruta, const QStringList& lineas, QString* error) {
    QFile f(ruta);
    const QByteArray datos = unirLineas(lineas);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append) || f.write(datos) != datos.size()) {
        if (error) *error = f.errorString();
        return false;
    }
    return true;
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

}  // namespace pi::text
