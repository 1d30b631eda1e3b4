/*
 * Turns each record's values into a Windows-1252 line, feeds it to the control-code calculation
 * and, when lines are kept, appends it with CR LF to an in-memory buffer. A refused value is held
 * in rechazo_ until the caller's rechazarEn adds the row's place to motivo_. Colocar_DC runs last:
 * it writes the buffer around the five-byte room reserved after the first line and syncs the file
 * to disk.
 */
#include "export/SalidaRegistros.h"

#include "platform/core/Fallo.h"
#include "platform/core/EscrituraEntera.h"
#include "platform/core/MotivosFichero.h"
#include "platform/core/NumerosError.h"
#include "platform/text/Ansi.h"

#include <QFileDevice>

namespace pi {

namespace {

[[noreturn]] void fallarEscritura(const QString& nombre, const QString& motivo) {
    // A reason that esTextoSinEspacio accepts goes out alone as DiscoLleno; any other is wrapped
    // in a message naming the file.
    if (esTextoSinEspacio(motivo)) throw Fallo(errores::DiscoLleno, motivo);
    throw Fallo(errores::EntradaSalida,
                QStringLiteral("No se puede escribir en el fichero %1: %2").arg(nombre, motivo));
}

void escribirBytes(QFileDevice& f, const QByteArray& bytes, const QString& nombre) {
    if (!escribirEntero(f, bytes)) fallarEscritura(nombre, motivoFallo(f, nombre));
}

}  // namespace

bool SalidaRegistros::escribir(const DisposicionRegistro& disposicion,
                               const FuenteValores& valores) {
    // Clears the previous refusal, so a stale field cannot make this line look refused.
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
    if (conservar_) {
        contenido_ += linea;
        // Only on the first line: with a 120-byte line, posicionCodigo_ is 120 and the zeros fill
        // bytes 120 to 124.
        if (lineas_ == 0) {
            posicionCodigo_ = contenido_.size();
            contenido_ += QByteArray(5, '0') + kColaPrimeraLinea;
        }
        contenido_ += "\r\n";
    }
    ++lineas_;
    return true;
}

void Colocar_DC(QFileDevice& fichero, const SalidaRegistros& salida, const QString& codigo,
                const QString& nombre) {
    const QByteArray& bytes = salida.contenido();
    const qint64 posicion = salida.posicionCodigo();
    const QByteArray ansi = text::aAnsi(codigo);
    // Before any kept line the position is still -1, so this throws instead of writing.
    if (posicion < 0 || ansi.size() != 5)
        throw Fallo(errores::EntradaSalida,
                    QStringLiteral("No se puede escribir el código de control en el fichero %1.")
                        .arg(nombre));
    // The kept lines are not copied: the code is written between their two parts.
    escribirBytes(fichero, QByteArray::fromRawData(bytes.constData(), posicion), nombre);
    escribirBytes(fichero, ansi, nombre);
    // Skips the five placeholder zeros and writes the rest of the buffer.
    escribirBytes(
        fichero,
        QByteArray::fromRawData(bytes.constData() + posicion + 5, bytes.size() - posicion - 5),
        nombre);
    // The file is not told finished until it is on the disk.
    QString motivo;
    if (!asegurarEnDisco(fichero, nombre, &motivo)) fallarEscritura(nombre, motivo);
    fichero.close();
}

}  // namespace pi
