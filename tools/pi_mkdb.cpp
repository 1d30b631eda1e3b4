// Builds the default database from the scripts in db/ and installs it in the program folder.
//   pi_mkdb crear <db folder> <output file> <key>
//   pi_mkdb instalar <default database> <program folder> <key>
#include "app/BaseDatosPorDefecto.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

namespace {

int fallo(const QString& texto) {
    std::fprintf(stderr, "pi_mkdb: %s\n", qPrintable(texto));
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    try {
        if (a.size() == 5 && a[1] == QLatin1String("crear")) {
            pi::crearBaseDatosPorDefecto(a[2], a[3], a[4]);
            return 0;
        }
        if (a.size() == 5 && a[1] == QLatin1String("instalar")) {
            const auto r = pi::instalarBaseDatosPorDefecto(a[2], a[3], a[4]);
            if (r == pi::ResultadoInstalacion::ConservadaConSolicitudes)
                std::fprintf(stderr, "pi_mkdb: %s tiene solicitudes; se deja como está\n",
                             qPrintable(QDir(a[3]).filePath(QStringLiteral("pi.mdb"))));
            if (r == pi::ResultadoInstalacion::ConservadaIlegible)
                std::fprintf(stderr,
                             "pi_mkdb: %s no abre con la clave de pi.ini; se deja como está\n",
                             qPrintable(QDir(a[3]).filePath(QStringLiteral("pi.mdb"))));
            return 0;
        }
    } catch (const pi::db::Error& e) {
        return fallo(e.fuente().isEmpty() ? e.descripcion()
                                          : e.fuente() + QStringLiteral(": ") + e.descripcion());
    }
    return fallo(QStringLiteral("uso: pi_mkdb crear|instalar ..."));
}
