#include "templates/ErroresCodParcela.h"

#include "platform/core/Interaccion.h"
#include "platform/text/Ansi.h"
#include "templates/ResultadoDescarga.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace pi {

const QStringList& titulosErroresCodParcela() {
    static const QStringList titulos = {QStringLiteral("CODIGO PARCELA AGRICOLA"),
                                        QStringLiteral("Nº ORDEN P.A."),
                                        QStringLiteral("IDENTIFICACIÓN P.A."),
                                        QStringLiteral("PROVINCIA"),
                                        QStringLiteral("MUNICIPIO"),
                                        QStringLiteral("POLIGONO"),
                                        QStringLiteral("PARCELA"),
                                        QStringLiteral("RECINTO"),
                                        QStringLiteral("SUBRECINTO"),
                                        QStringLiteral("SUPERFICIE PI"),
                                        QStringLiteral("U. MEDIDA"),
                                        QStringLiteral("VARIEDAD")};
    return titulos;
}

QString sNombreFicheroErroresCodParcela(const QString& cifNif) {
    QString limpio;
    for (const QChar c : cifNif.toUpper())
        if ((c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
            (c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            limpio += c;
    return limpio + QStringLiteral("(ERRORES-CodParcela).xls");
}

long lGenerarErroresCodParcela(const QString& carpeta, const QString& cifNif,
                               const QString& textoErrores) {
    if (carpeta.isEmpty() || !QFileInfo(carpeta).isDir()) return errores::RutaInexistente;
    const QString ruta = carpeta + QLatin1Char('/') + sNombreFicheroErroresCodParcela(cifNif);
    const QByteArray datos =
        text::aAnsi(titulosErroresCodParcela().join(QLatin1Char('\t')) + QStringLiteral("\r\n") +
                    textoErrores + QStringLiteral("\r\n"));
    // Written beside the target and renamed over it, so a failure never leaves half a list.
    QSaveFile f(ruta);
    if (!f.open(QIODevice::WriteOnly)) return errores::PermisoDenegado;
    if (f.write(datos) != datos.size() || !f.commit()) return errores::EntradaSalida;
    interaccion().abrirDocumento(QDir::toNativeSeparators(ruta));
    return kDescargaCorrecta;
}

long lCalcularPasoProgreso(long long cantidad) {
    if (cantidad < 10) return 100;
    if (cantidad < 100) return 250;
    if (cantidad < 1000) return 500;
    if (cantidad <= 9999) return 1000;
    if (cantidad <= 999999) return 1200;
    return 0;
}

}  // namespace pi
