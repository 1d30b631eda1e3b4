#pragma once

// Files for the template readers' tests: a filled template, a copy of a stored one with this
// program's version, and the records of the error list a reader wrote.
#include "platform/core/Contexto.h"
#include "support/Soporte.h"
#include "templates/MarcoImportacion.h"
#include "templates/Plantillas.h"

#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace pi::test {

using Registro = std::pair<QString, int>;  // error text, line

// The header of this program's template of kind `tipo` and the lines given, in Windows-1252.
inline QString ficheroPlantilla(const QTemporaryDir& dir, int tipo, const QStringList& lineas,
                                const QString& nombre) {
    const QStringList texto = cabeceraPlantilla(*tipoPlantilla(tipo)) + lineas;
    const QString ruta = dir.filePath(nombre);
    EXPECT_TRUE(escribirFichero(ruta, texto.join(QStringLiteral("\r\n")).toLatin1() + "\r\n"));
    return ruta;
}

// A file of tests/data/plantillas in `dir`, its "@VERSION@" made this program's version.
inline QString copiaPlantilla(const QTemporaryDir& dir, const QString& nombre) {
    QByteArray b = leerFichero(QStringLiteral(PI_TEST_DATA "/plantillas/") + nombre);
    b.replace("@VERSION@", versionPrograma().toLatin1());
    const QString ruta = dir.filePath(nombre);
    EXPECT_TRUE(escribirFichero(ruta, b));
    return ruta;
}

// The records of the error list written for `ruta`.
inline std::vector<Registro> registrosErrores(const QString& ruta) {
    const QStringList lineas =
        QString::fromLatin1(leerFichero(sNombreFicheroErroresImportacion(ruta)))
            .split(QStringLiteral("\r\n"));
    EXPECT_GT(lineas.size(), 1);
    std::vector<Registro> r;
    for (int i = 1; i < lineas.size(); ++i) {
        if (lineas[i].isEmpty()) continue;
        const QStringList c = lineas[i].split(QLatin1Char('\t'));
        r.emplace_back(c[0], c[1].toInt());
    }
    return r;
}

}  // namespace pi::test
