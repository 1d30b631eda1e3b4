#pragma once

// The files the reader tests import and the error lists they read back.
#include "platform/core/Contexto.h"
#include "support/Soporte.h"
#include "templates/MarcoImportacion.h"
#include "templates/Plantillas.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace pi::test {

using Registro = std::pair<QString, int>;  // error text, line

// The header of this program's template of that kind and the lines given, in Windows-1252.
inline QString ficheroPlantilla(const QDir& dir, int tipo, const QStringList& lineas,
                                const QString& nombre) {
    const QStringList texto = cabeceraPlantilla(*tipoPlantilla(tipo)) + lineas;
    const QString ruta = dir.filePath(nombre);
    QFile f(ruta);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(texto.join(QStringLiteral("\r\n")).toLatin1() + "\r\n");
    return ruta;
}

// A fixture of tests/data/plantillas copied into `dir` with this program's version in it.
inline QString copiaPlantilla(const QDir& dir, const QString& nombre) {
    QByteArray b = leerFichero(QStringLiteral(PI_TEST_DATA "/plantillas/") + nombre);
    b.replace("@VERSION@", versionPrograma().toLatin1());
    const QString ruta = dir.filePath(nombre);
    EXPECT_TRUE(escribirFichero(ruta, b));
    return ruta;
}

// The records of the error list written for `ruta`.
inline std::vector<Registro> registrosErrores(const QString& ruta) {
    QFile f(sNombreFicheroErroresImportacion(ruta));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lineas = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
    std::vector<Registro> r;
    for (int i = 1; i < lineas.size(); ++i) {
        if (lineas[i].isEmpty()) continue;
        const QStringList c = lineas[i].split(QLatin1Char('\t'));
        r.emplace_back(c[0], c[1].toInt());
    }
    return r;
}

}  // namespace pi::test
