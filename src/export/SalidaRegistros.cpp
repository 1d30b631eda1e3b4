#include "export/SalidaRegistros.h"

#include "platform/core/Fallo.h"
#include "platform/core/NumerosError.h"
#include "platform/text/Ansi.h"

#include <QFileDevice>

namespace pi {

namespace {

void escribirBytes(QFileDevice& f, const QByteArray& bytes) {
    if (f.write(bytes) != bytes.size())
        throw Fallo(errores::EntradaSalida,
                    QStringLiteral("No se puede escribir en el fichero %1: %2")
                        .arg(f.fileName(), f.errorString()));
}

}  // namespace

bool SalidaRegistros::escribir(const DisposicionRegistro& disposicion,
                               const ValoresRegistro& valores, int fila) {
    QString rechazo;
    const QString linea = construirLinea(disposicion, valores, fila, &rechazo);
    if (!rechazo.isEmpty()) {
        motivo_ = rechazo;
        return false;
    }
    return escribirLinea(linea);
}

bool SalidaRegistros::escribirLinea(const QString& linea) {
    const QByteArray bytes = text::aAnsi(linea);
    if (!calculo_.anadirLinea(bytes)) {
        motivo_ = calculo_.motivo();
        return false;
    }
    if (fichero_) {
        escribirBytes(*fichero_, bytes);
        if (lineas_ == 0) {
            posicionCodigo_ = fichero_->pos();
            escribirBytes(*fichero_, QByteArray(5, '0') + kColaPrimeraLinea);
        }
        escribirBytes(*fichero_, "\r\n");
    }
    ++lineas_;
    return true;
}

void Colocar_DC(QFileDevice& fichero, const SalidaRegistros& salida, const QString& codigo) {
    if (salida.posicionCodigo() < 0 || !fichero.seek(salida.posicionCodigo()))
        throw Fallo(errores::EntradaSalida,
                    QStringLiteral("No se puede escribir el código de control en el fichero %1.")
                        .arg(fichero.fileName()));
    escribirBytes(fichero, text::aAnsi(codigo));
    if (!fichero.flush())
        throw Fallo(errores::EntradaSalida,
                    QStringLiteral("No se puede escribir en el fichero %1: %2")
                        .arg(fichero.fileName(), fichero.errorString()));
    fichero.close();
}

}  // namespace pi
