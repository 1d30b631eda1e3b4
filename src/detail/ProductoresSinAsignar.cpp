/*
 * Turns a snapshot of producers into rows of four text columns and writes them, under the
 * captions, as a TAB-separated file in the program folder. filasProductoresSinAsignar finds each
 * column's index once by name, so the snapshot's own column order does not matter;
 * GuardarProductoresSinAsignar takes those rows and a path such as rutaProductoresSinAsignar's and
 * answers an error number.
 */
#include "detail/ProductoresSinAsignar.h"

#include "app/Instantanea.h"
#include "platform/core/Contexto.h"
#include "platform/core/ImpedimentosNombre.h"
#include "platform/core/NumerosError.h"
#include "platform/text/Ansi.h"

#include <QDir>

namespace pi {

namespace {
// Matched by position with the captions of titulosProductoresSinAsignar, so both must keep the
// same order and count.
const char* const kColumnas[] = {"T_APE1", "T_APE2", "T_NOMBRE", "T_CIFNIF"};
}

QStringList titulosProductoresSinAsignar() {
    return {QStringLiteral("Primer apellido"), QStringLiteral("Segundo apellido"),
            QStringLiteral("Nombre"), QStringLiteral("Cif/Nif")};
}

std::vector<QStringList> filasProductoresSinAsignar(const Instantanea& productores) {
    std::vector<int> columnas;
    for (const char* c : kColumnas)
        columnas.push_back(productores.indiceColumna(QString::fromLatin1(c)));
    std::vector<QStringList> filas;
    filas.reserve(size_t(productores.numFilas()));
    for (const QVariantList& f : productores.filas()) {
        QStringList fila;
        for (int c : columnas) fila << (c < 0 ? QString() : f.value(c).toString());
        filas.push_back(fila);
    }
    return filas;
}

QString rutaProductoresSinAsignar() {
    return QDir(carpetaPrograma()).filePath(QStringLiteral("productores_Sin_Asignar.xls"));
}

long GuardarProductoresSinAsignar(const std::vector<QStringList>& filas, const QString& ruta) {
    QStringList lineas{titulosProductoresSinAsignar().join(QLatin1Char('\t'))};
    for (const QStringList& f : filas) lineas << f.join(QLatin1Char('\t'));
    if (text::escribirLineasAnsi(ruta, lineas)) return 0;
    // After a failed write the file's impediment chooses the number: a protected file or folder
    // gives PermisoDenegado, anything else, no impediment found included, EntradaSalida.
    const std::optional<Impedimento> impedimento = impedimentoParaNombre(ruta);
    return impedimento && impedimento->protegido ? errores::PermisoDenegado
                                                 : errores::EntradaSalida;
}

}  // namespace pi
