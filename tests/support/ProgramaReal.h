#pragma once
// The real program, installed in a test's program folder and started there as the user starts
// it: its program folder is the folder of its executable.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <unistd.h>

namespace pi::test {

// Puts the build's executable into `carpeta` (a link to it when the file system allows, else a
// copy), with the empty installation flag every installation holds.
inline bool instalarPrograma(const QString& carpeta) {
    const QString origen = QStringLiteral(PI_PROGRAM_DIR "/pi");
    const QString destino = QDir(carpeta).filePath(QStringLiteral("pi"));
    const bool puesto = ::link(QFile::encodeName(origen).constData(),
                               QFile::encodeName(destino).constData()) == 0 ||
                        QFile::copy(origen, destino);
    QFile flag(QDir(carpeta).filePath(QStringLiteral("VPIFLAG.TXT")));
    return puesto && (flag.exists() || flag.open(QIODevice::WriteOnly));
}

// Starts the program installed in `carpeta`, off screen, with `temporal` for its temporary
// folder. The QProcess kills it when it goes.
inline void iniciarPrograma(QProcess& programa, const QString& carpeta, const QString& temporal) {
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QStringLiteral("TMPDIR"), temporal);
    entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    programa.setProcessEnvironment(entorno);
    programa.setProcessChannelMode(QProcess::MergedChannels);
    programa.start(QDir(carpeta).filePath(QStringLiteral("pi")), {});
}

}  // namespace pi::test
