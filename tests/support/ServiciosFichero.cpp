/*
 * Helpers for export-file tests. They provide rows that seed a request referring to a service it
 * lacks, a check that cross-references service numbers between record lines and SER lines, and the
 * expected opening of a question.
 */
#include "support/ServiciosFichero.h"

#include "export/Disposiciones.h"

#include <QSet>

namespace pi::test {

// Three INSERT statements in one string, separated by "; ". All of them use request 11 and
// CI_SERTEC 3.
const char* const kFilasServicioAusente =
    "INSERT INTO SOL_ACTIVIDADES_M (CI_SOLICITUD, C_TIPOACT, C_REGLAMENTO, C_PRODUCTO, "
    "C_GARANTIA, CI_SERTEC, N_CANTIDAD) VALUES (11, 2, 10, '300', 2, 3, 4); "
    "INSERT INTO SOL_MARCAS_COMERCIALES_M (CI_SOLICITUD, C_TIPOACT, C_REGLAMENTO, C_PRODUCTO, "
    "C_GARANTIA, CI_SERTEC, T_MARCA_COMERCIAL, N_CANTIDAD) VALUES (11, 2, 10, '300', 2, 3, "
    "'Vega Alta', 1); "
    "INSERT INTO SOL_TITULOS_SSTT (CI_SOLICITUD, CI_SERTEC, C_CURSO, F_CURSO, CI_KEVO) VALUES "
    "(11, 3, 'CUR09', '2019-01-01', 1)";

// The first pass takes the four bytes after "SER" on each SER line. The second pass finds, per
// record type and activity type, the 1-based position of CI_SERTEC and reads four bytes there. For
// example, position 10 reads bytes 9 to 12. A position of 0 means no layout or no such field, and
// that line is skipped.
QStringList serviciosSinRegistro(const QByteArray& fichero, const QString& tipoActividad) {
    const QList<QByteArray> lineas = fichero.split('\n');
    QSet<QByteArray> llevados;
    for (const QByteArray& l : lineas)
        if (l.startsWith("SER")) llevados.insert(l.mid(3, 4));
    QStringList sin;
    for (const QByteArray& l : lineas) {
        const QString tipo = QString::fromLatin1(l.left(3));
        if (tipo == QLatin1String("SER")) continue;
        const DisposicionRegistro* d = disposicionRegistro(tipo, tipoActividad);
        const int p = d ? d->posicion(QStringLiteral("CI_SERTEC")) : 0;
        if (p > 0 && !llevados.contains(l.mid(p - 1, 4)))
            sin << tipo + QLatin1Char(' ') + QString::fromLatin1(l.mid(p - 1, 4));
    }
    return sin;
}

// The text stops after "para ", so a test can compare it with the start of a question whose verb
// follows.
QString preguntaFilasSinVentana(const QString& filas) {
    return QStringLiteral(
               "Estas filas de la solicitud están en una sección que esta solicitud no muestra: "
               "ninguna ventana las lista y el fichero de exportación las llevaría:\n") +
           filas + QStringLiteral("\n¿Desea eliminarlas definitivamente para ");
}

}  // namespace pi::test
