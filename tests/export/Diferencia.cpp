/*
 * Reports the first difference between two export files. Equal bytes give an empty string;
 * otherwise both files are split on newlines, decoded from ANSI and compared line by line. The
 * first differing line is described by its 1-based number, the record type (the expected line's
 * first three characters), the field its layout places at the first differing character, and the
 * next 20 characters of each line from there.
 */
#include "PruebaExportacion.h"

#include "export/Disposiciones.h"
#include "platform/text/Ansi.h"

namespace pi::test {

QString diferenciaExportacion(const QByteArray& obtenido, const QByteArray& esperado,
                              const QString& tipoActividad) {
    if (obtenido == esperado) return {};
    const QList<QByteArray> a = obtenido.split('\n');
    const QList<QByteArray> b = esperado.split('\n');
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
        const QString la = i < a.size() ? text::desdeAnsi(a[i]) : QStringLiteral("(sin línea)");
        const QString lb = i < b.size() ? text::desdeAnsi(b[i]) : QStringLiteral("(sin línea)");
        if (la == lb) continue;
        qsizetype p = 0;
        while (p < la.size() && p < lb.size() && la[p] == lb[p]) ++p;
        const QString tipo = lb.left(3);
        QString campo = QStringLiteral("fin de línea o longitud");
        const DisposicionRegistro* d = disposicionRegistro(tipo, tipoActividad);
        // A difference inside the first three characters blames the type. Past the layout's
        // length, only the first SOL line names its control code and tail.
        if (p < 3) {
            campo = QStringLiteral("tipo de registro");
        } else if (d && p < d->longitud()) {
            const CampoRegistro* c = d->campoEnPosicion(int(p) + 1);
            if (c) campo = QString::fromLatin1(c->nombre);
        } else if (tipo == QLatin1String("SOL") && i == 0) {
            campo = QStringLiteral("código de control y cola");
        }
        return QStringLiteral(
                   "línea %1, registro %2, campo %3 (posición %4): esperado «%5», "
                   "escrito «%6»")
            .arg(i + 1)
            .arg(tipo, campo)
            .arg(p + 1)
            .arg(lb.mid(p, 20), la.mid(p, 20));
    }
    return QStringLiteral("los ficheros difieren");
}

}  // namespace pi::test
