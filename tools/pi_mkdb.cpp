// Builds the default database from the scripts in db/ and installs it in the program folder.
// The key is never an argument: it lives in the program folder's pi.ini.
//   pi_mkdb clave <program folder> [<key file>]   the folder's key, made when it has none
//   pi_mkdb crear <db folder> <output file> <program folder>
//   pi_mkdb instalar <default database> <program folder>
#include "app/BaseDatosPorDefecto.h"
#include "platform/core/Contexto.h"
#include "platform/db/AperturaMotor.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

namespace {

void decir(const QString& texto) {
    std::fprintf(stderr, "pi_mkdb: %s\n", qPrintable(texto));
}

// What the database engine removed beside a database (another account's files) is told too.
void decirQuitados() {
    for (const QString& nota : pi::db::tomarAnexosQuitados()) decir(nota);
}

int fallo(const QString& texto) {
    decirQuitados();
    decir(texto);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    pi::impedirVolcadosMemoria();
    const QStringList a = app.arguments();
    try {
        if ((a.size() == 3 || a.size() == 4) && a[1] == QLatin1String("clave")) {
            const QString dada = a.size() == 4 ? a[3] : QString();
            const bool tenia = !pi::claveBaseDatosEn(a[2]).isEmpty();
            pi::claveCarpetaPrograma(a[2], dada);
            if (tenia && !dada.isEmpty())
                std::fprintf(
                    stderr, "pi_mkdb: %s ya tiene clave; se conserva la suya, no la de %s\n",
                    qPrintable(QDir(a[2]).filePath(QStringLiteral("pi.ini"))), qPrintable(dada));
            return 0;
        }
        if (a.size() == 5 && a[1] == QLatin1String("crear")) {
            pi::crearBaseDatosPorDefecto(a[2], a[3], pi::claveInstalada(a[4]));
            decirQuitados();
            return 0;
        }
        if (a.size() == 4 && a[1] == QLatin1String("instalar")) {
            const QString mdb = QDir(a[3]).filePath(QStringLiteral("pi.mdb"));
            QString dicho, motivo;
            switch (
                pi::instalarBaseDatosPorDefecto(a[2], a[3], pi::claveInstalada(a[3]), &motivo)) {
                case pi::ResultadoInstalacion::Instalada:
                    break;
                case pi::ResultadoInstalacion::ConservadaConSolicitudes:
                    dicho = mdb + QStringLiteral(" tiene solicitudes; se deja como está");
                    break;
                case pi::ResultadoInstalacion::ConservadaIlegible:
                    dicho = motivo.isEmpty()
                                ? mdb + QStringLiteral(
                                            " no abre con la clave de pi.ini; se deja como está")
                                : mdb + QStringLiteral(" no se puede abrir; se deja como está. ") +
                                      motivo;
                    break;
                case pi::ResultadoInstalacion::ConservadaEnUso:
                    dicho = QStringLiteral(
                                "el programa está abierto en %1; la carpeta se deja "
                                "como está hasta una compilación con el programa cerrado")
                                .arg(a[3]);
                    break;
                case pi::ResultadoInstalacion::ConservadaDudosa:
                    dicho = QStringLiteral(
                                "no se puede saber si el programa está abierto en %1 (%2); la "
                                "carpeta se deja como está")
                                .arg(a[3], motivo);
                    break;
            }
            decirQuitados();
            if (!dicho.isEmpty()) decir(dicho);
            return 0;
        }
    } catch (const pi::db::Error& e) {
        return fallo(e.fuente().isEmpty() ? e.descripcion()
                                          : e.fuente() + QStringLiteral(": ") + e.descripcion());
    }
    return fallo(QStringLiteral("uso: pi_mkdb clave|crear|instalar ..."));
}
