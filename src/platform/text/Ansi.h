#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <utility>
#include <vector>

namespace pi::text {

// Windows-1252, the code page of every text file the program reads or writes.
// A character outside it is written as "?".
QByteArray aAnsi(QStringView texto);
QString desdeAnsi(const QByteArray& bytes);
// Whether the character has a place in Windows-1252 (aAnsi writes it as itself).
bool esAnsi(QChar c);
// A control character (below the blank: a NUL, a tab, a line break...; and DEL), which no
// reader of a fixed-width text file takes as text.
inline bool esControl(char16_t c) {
    return c < 0x20 || c == 0x7F;
}
// What a text field takes of a text pasted or dropped into it: a tab or a line break (CR LF,
// LF or a lone CR) becomes one blank, any other control character goes. A box of several
// lines keeps its line breaks, as LF.
QString sinControles(QStringView texto, bool variasLineas = false);

// Lines joined with CR LF (a CR LF also after the last one) and written in Windows-1252.
// Writes to a work file beside the target and renames it (FicheroEntero), so a failed write
// never leaves half a file and a link at the target is replaced, never written through.
// Returns false, with the reason, on failure (textoSinEspacio(ruta) when the disk has no room).
bool escribirLineasAnsi(const QString& ruta, const QStringList& lineas, QString* error = nullptr);
// Appends lines (CR LF after each) to a file, creating it when missing. A link, a pipe or
// anything but a file at its name is left as it is (abrirSinEnlace): false, with `otraCosa` set.
bool anadirLineasAnsi(const QString& ruta, const QStringList& lineas, QString* error = nullptr,
                      bool* otraCosa = nullptr);
// Reads a Windows-1252 file into lines; accepts CR LF and LF-only endings.
bool leerLineasAnsi(const QString& ruta, QStringList* lineas, QString* error = nullptr);

// A text file that a spreadsheet program saved, read whole once and split into lines in
// memory: lines end at CR LF, LF or a lone CR, and a last line without an end counts.
// Windows-1252, or UTF-8 when it starts with its BOM or is valid UTF-8 holding non-ASCII bytes
// (what spreadsheet programs on Linux save). A UTF-16 file (its BOM, or NUL bytes in the first
// line) is recognised and not decoded.
struct TextoEnLineas {
    enum class Codificacion { Ansi, Utf8, Utf16 };
    Codificacion codificacion = Codificacion::Ansi;
    QString texto;
    std::vector<std::pair<qsizetype, qsizetype>> lineas;  // start and length in `texto`

    qint64 numLineas() const { return qint64(lineas.size()); }
    // Line i, from 0, without its end.
    QStringView linea(qint64 i) const {
        const auto& [inicio, largo] = lineas[size_t(i)];
        return QStringView(texto).mid(inicio, largo);
    }
};
// False, with the reason, when the file cannot be opened or a read fails, even part-way.
bool leerTextoEnLineas(const QString& ruta, TextoEnLineas* texto, QString* error = nullptr);

}  // namespace pi::text
