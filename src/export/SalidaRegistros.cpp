#include "export/SalidaRegistros.h"

#include "platform/core/Fallo.h"
#include "platform/core/Ficheros.h"
#include "platform/core/NumerosError.h"
#include "platform/text/Ansi.h"

#include <QFileDevice>

namespace pi {

namespace {

[[noreturn]] void fallarEscritura(const QString& nombre, const QString& motivo) {
    if (esTextoSinEspacio(motivo)) throw Fallo(errores::DiscoLleno, motivo);
    throw Fallo(errores::EntradaSalida,
                QStringLiteral("No se puede escribir en el fichero %1: %2").arg(nombre, motivo));
}

void escribirBytes(QFileDevice& f, const QByteArray& bytes, const QString& nombre) {
    if (!escribirEntero(f, bytes)) fallarEscritura(nombre, motivoFallo(f, nombre));
}

}  // namespace

QString SalidaRegistros::nombre() const {
    return !nombre_.isEmpty() || !fichero_ ? nombre_ : fichero_->fileName();
}

bool SalidaRegistros::escribir(const DisposicionRegistro& disposicion,
                               const FuenteValores& valores) {
    if (rechazo_.campo) rechazo_ = {};
    QByteArray linea = construirLineaAnsi(disposicion, valores, &rechazo_);
    // Told by its field alone until the writer names the row.
    if (rechazo_.campo) return rechazar(textoRechazo(QString(), *rechazo_.campo, rechazo_.motivo));
    return escribirLinea(std::move(linea));
}

bool SalidaRegistros::escribir(const DisposicionRegistro& disposicion,
                               const ValoresRegistro& valores) {
    return escribir(disposicion, ListaValores(valoresEnOrden(disposicion, valores)));
}

bool SalidaRegistros::rechazarEn(const QString& lugar) {
    if (rechazo_.campo) motivo_ = textoRechazo(lugar, *rechazo_.campo, rechazo_.motivo);
    return false;
}

bool SalidaRegistros::escribirLinea(QByteArray linea) {
    if (!calculo_.anadirLinea(linea)) {
        motivo_ = calculo_.motivo();
        return false;
    }
    if (fichero_) {
        pendiente_ += linea;
        if (lineas_ == 0) {
            posicionCodigo_ = fichero_->pos() + pendiente_.size();
            pendiente_ += QByteArray(5, '0') + kColaPrimeraLinea;
        }
        pendiente_ += "\r\n";
        // Written in blocks: a write per line costs more than the line.
        if (pendiente_.size() >= kBloque) volcar();
    }
    ++lineas_;
    return true;
}

void SalidaRegistros::volcar() {
    if (!fichero_ || pendiente_.isEmpty()) return;
    escribirBytes(*fichero_, pendiente_, nombre());
    pendiente_.resize(0);
}

void Colocar_DC(QFileDevice& fichero, SalidaRegistros& salida, const QString& codigo) {
    salida.volcar();
    if (salida.posicionCodigo() < 0 || !fichero.seek(salida.posicionCodigo()))
        throw Fallo(errores::EntradaSalida,
                    QStringLiteral("No se puede escribir el código de control en el fichero %1.")
                        .arg(fichero.fileName()));
    escribirBytes(fichero, text::aAnsi(codigo), salida.nombre());
    // The file is not told finished until it is on the disk.
    QString motivo;
    if (!asegurarEnDisco(fichero, salida.nombre(), &motivo))
        fallarEscritura(salida.nombre(), motivo);
    fichero.close();
}

}  // namespace pi
