#include "templates/EscrituraFichero.h"

#include "app/Shell.h"
#include "platform/core/EscrituraEntera.h"
#include "platform/core/ImpedimentosNombre.h"
#include "platform/core/MotivosFichero.h"
#include "platform/core/NumerosError.h"
#include "platform/text/Ansi.h"

#include <QDir>
#include <QFileInfo>

namespace pi {

namespace {
// Large downloads reach the disk in pieces of this size.
constexpr qsizetype kPieza = 1 << 16;

bool sinCarpeta(const QString& carpeta) {
    return carpeta.isEmpty() || !QFileInfo(carpeta).isDir();
}
}  // namespace

QString sCifNifParaFichero(const QString& cifNif) {
    QString limpio;
    for (const QChar c : cifNif.toUpper())
        if ((c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
            (c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            limpio += c;
    return limpio;
}

EscrituraFichero::EscrituraFichero() = default;
EscrituraFichero::~EscrituraFichero() = default;

long EscrituraFichero::impedimento(const QString& carpeta, const QString& nombre) {
    if (sinCarpeta(carpeta)) return errores::RutaInexistente;
    return impedimentoParaNombre(QDir(carpeta).filePath(nombre)) ? errores::PermisoDenegado : 0;
}

long EscrituraFichero::abrir(const QString& carpeta, const QString& nombre) {
    if (sinCarpeta(carpeta)) return errores::RutaInexistente;
    ruta_ = QDir(carpeta).filePath(nombre);
    fichero_ = std::make_unique<FicheroEntero>(ruta_);
    // The text reaches it in pieces of its own: a write fails with the system's reason. What
    // keeps the file from its name (impedimento) refuses it here.
    if (!fichero_->crear()) {
        fichero_.reset();
        return errores::PermisoDenegado;
    }
    return 0;
}

void EscrituraFichero::escribir(QStringView texto) {
    pendiente_ += text::aAnsi(texto);
    if (pendiente_.size() >= kPieza) vaciar();
}

void EscrituraFichero::linea(QStringView texto) {
    pendiente_ += text::aAnsi(texto);
    pendiente_ += "\r\n";
    if (pendiente_.size() >= kPieza) vaciar();
}

void EscrituraFichero::vaciar() {
    if (!fichero_ || pendiente_.isEmpty()) return;
    if (!fallo_ && !escribirEntero(*fichero_, pendiente_)) {
        fallo_ = true;
        sinEspacio_ = sinEspacio(*fichero_);
    }
    pendiente_.clear();
}

long EscrituraFichero::cerrar() {
    if (!fichero_) return errores::EntradaSalida;
    vaciar();
    // Not committed, the file beside the target goes with the object.
    QString motivo;
    const bool escrito = !fallo_ && fichero_->colocar(&motivo);
    if (!escrito && !fallo_) sinEspacio_ = esTextoSinEspacio(motivo);
    fichero_.reset();
    if (escrito) return 0;
    return sinEspacio_ ? errores::DiscoLleno : errores::EntradaSalida;
}

void EscrituraFichero::abrirConPrograma() const {
    bAbrirConPrograma(QDir::toNativeSeparators(ruta_));
}

}  // namespace pi
