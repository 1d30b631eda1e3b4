#include "support/ServiciosFichero.h"

#include "export/Disposiciones.h"

#include <QSet>

namespace pi::test {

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

}  // namespace pi::test
