/*
 * Builds the user-facing reason for a failed file step. Error numbers and Qt's error strings are
 * matched against one table of Spanish texts. Want of space gets its own sentence naming the file,
 * and that sentence is recognised later by its fixed prefix, so conMotivo can punctuate it apart.
 */
#include "platform/core/MotivosFichero.h"

#include "platform/core/Contexto.h"

#include <QFileDevice>

#include <cerrno>
#include <cstring>

namespace pi {

namespace {
// This is also the prefix esTextoSinEspacio tests for, so both rely on this one text.
const QString kSinEspacio = QStringLiteral("No queda espacio en el disco para escribir el fichero");

bool faltaEspacio(int numero) {
    return numero == ENOSPC || numero == EDQUOT;
}

// The system's reasons in the user's words.
struct TextoError {
    int numero;
    const char* texto;
};
// Lookups scan in order and stop at the first match. A number absent from the table falls back to
// a generic text, and a string absent from it is returned as the system gave it.
constexpr TextoError kTextosError[] = {
    {EACCES, "permiso denegado"},
    {EPERM, "permiso denegado"},
    {EROFS, "el disco es de solo lectura"},
    {ENOENT, "no existe"},
    {ENOTDIR, "una parte de la ruta no es una carpeta"},
    {EISDIR, "es una carpeta"},
    {ENOTEMPTY, "tiene algo dentro"},
    {EEXIST, "ya existe"},
    {ETXTBSY, "el fichero está en uso"},
    {EADDRINUSE, "el nombre ya está en uso"},
    {ENOSPC, "no queda espacio en el disco"},
    {EDQUOT, "no queda espacio en el disco"},
    {ENAMETOOLONG, "la ruta es demasiado larga"},
    {ELOOP, "demasiados enlaces en la ruta"},
    {EMFILE, "hay demasiados ficheros abiertos"},
    {ENFILE, "hay demasiados ficheros abiertos"},
    {ENOLCK, "el disco no admite bloqueos"},
    {EOPNOTSUPP, "el disco no admite bloqueos"},
    {ENOSYS, "el disco no admite bloqueos"},
    {EIO, "error de lectura del disco"},
};

// A file's reason is the system's text, which Qt gives as it is.
QString enPalabrasDelUsuario(const QString& textoSistema) {
    // A text matches a number when it equals either Qt's or the C library's string for it, so
    // either wording is recognised.
    for (const auto& [numero, texto] : kTextosError)
        if (textoSistema == qt_error_string(numero) ||
            textoSistema == QString::fromLocal8Bit(std::strerror(numero)))
            return QString::fromUtf8(texto);
    return textoSistema;
}
}  // namespace

QString motivoSistema(int numero, const QString& nombre) {
    return faltaEspacio(numero) ? textoSinEspacio(nombre) : textoErrorSistema(numero);
}

bool fallarCon(QString* motivo, const QString& texto) {
    if (motivo) *motivo = texto;
    return false;
}

QString textoSinEspacio(const QString& ruta) {
    return kSinEspacio + QStringLiteral(" «%1».").arg(rutaParaMostrar(ruta));
}

bool esTextoSinEspacio(const QString& motivo) {
    return motivo.startsWith(kSinEspacio);
}

QString conMotivo(const QString& que, const QString& motivo) {
    // For example, "No se pudo guardar" with "permiso denegado" gives "No se pudo guardar: permiso
    // denegado.". A no-space reason already ends in a full stop, so it follows "que. ".
    return esTextoSinEspacio(motivo) ? que + QStringLiteral(". ") + motivo
                                     : que + QStringLiteral(": ") + motivo + QLatin1Char('.');
}

bool sinEspacio(const QFileDevice& f) {
    // Qt files a write, flush or sync that met ENOSPC as a resource error.
    return f.error() == QFileDevice::ResourceError;
}

QString motivoFallo(const QFileDevice& f, const QString& nombre) {
    return sinEspacio(f) ? textoSinEspacio(nombre) : enPalabrasDelUsuario(f.errorString());
}

QString textoErrorSistema(int numero) {
    for (const auto& [conocido, texto] : kTextosError)
        if (conocido == numero) return QString::fromUtf8(texto);
    // An unknown number, say 999, gives "error del sistema número 999".
    return QStringLiteral("error del sistema número %1").arg(numero);
}

}  // namespace pi
