/*
 * Writes the list of rejected parcel codes to a tab-separated file and works out the progress
 * pace. lGenerarErroresCodParcela names the file after the holder, writes the title line and then
 * the caller's rows through an EscrituraFichero, and hands the file to the desktop program only
 * once cerrar has put it in place.
 */
#include "templates/ErroresCodParcela.h"

#include "templates/EscrituraFichero.h"
#include "templates/ResultadoDescarga.h"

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
    return sCifNifParaFichero(cifNif) + QStringLiteral("(ERRORES-CodParcela).xls");
}

long lGenerarErroresCodParcela(const QString& carpeta, const QString& cifNif,
                               const QString& textoErrores) {
    EscrituraFichero f;
    // A failed open returns its error number before anything is written, so nothing is handed to
    // the shell.
    if (const long r = f.abrir(carpeta, sNombreFicheroErroresCodParcela(cifNif))) return r;
    f.linea(titulosErroresCodParcela().join(QLatin1Char('\t')));
    f.linea(textoErrores);
    // A failed close returns its error number and skips abrirConPrograma, so only a committed file
    // is ever opened.
    if (const long r = f.cerrar()) return r;
    f.abrirConPrograma();
    return kDescargaCorrecta;
}

// For example, 5 items give 100, 50 give 250, 500 give 500, 9999 give 1000 and 10000 give 1200;
// from 1000000 on the result is 0.
long lCalcularPasoProgreso(long long cantidad) {
    if (cantidad < 10) return 100;
    if (cantidad < 100) return 250;
    if (cantidad < 1000) return 500;
    if (cantidad <= 9999) return 1000;
    if (cantidad <= 999999) return 1200;
    return 0;
}

}  // namespace pi
