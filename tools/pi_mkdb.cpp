// Builds the default database from the scripts in db/ and installs it in the program folder.
//   pi_mkdb crear <db folder> <output file> <key>
//   pi_mkdb instalar <default database> <program folder> <key>
#include "platform/core/Contexto.h"
#include "platform/db/Database.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

using pi::db::Connection;

namespace {

int fallo(const QString& texto) {
    std::fprintf(stderr, "pi_mkdb: %s\n", qPrintable(texto));
    return 1;
}

int crear(const QString& carpetaDb, const QString& salida, const QString& clave) {
    const QString trabajo = salida + QStringLiteral(".tmp");
    QFile::remove(trabajo);
    {
        auto conn = Connection::create(trabajo, clave);
        const QDir dir(carpetaDb);
        for (const QString& nombre : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
            QFile f(dir.filePath(nombre));
            if (!f.open(QIODevice::ReadOnly)) return fallo(QStringLiteral("no se puede leer ") + nombre);
            try {
                pi::db::Transaction t(*conn);
                conn->exec(QString::fromUtf8(f.readAll()));
                t.commit();
            } catch (const pi::db::Error& e) {
                return fallo(nombre + QStringLiteral(": ") + e.descripcion());
            }
        }
    }
    QFile::remove(salida);
    if (!QFile::rename(trabajo, salida)) return fallo(QStringLiteral("no se puede escribir ") + salida);
    return 0;
}

// True when the database holds at least one row in a request table.
bool tieneSolicitudes(const QString& ruta, const QString& clave, bool* abre) {
    try {
        auto conn = Connection::open(ruta, clave);
        *abre = true;
        auto st = conn->prepare(QStringLiteral(
            "SELECT name FROM sqlite_master WHERE type = 'table' AND name LIKE 'SOL\\_%' ESCAPE '\\'"));
        QStringList tablas;
        while (st.step()) tablas << st.text(0);
        for (const QString& t : tablas) {
            if (conn->scalar(QStringLiteral("SELECT 1 FROM \"%1\" LIMIT 1").arg(t)).isValid()) return true;
        }
        return false;
    } catch (const pi::db::Error&) {
        *abre = false;
        return true;
    }
}

int instalar(const QString& porDefecto, const QString& carpeta, const QString& clave) {
    QDir().mkpath(carpeta);
    const QString destino = pi::rutaSinMayusculas(carpeta, QStringLiteral("pi.mdb"));
    if (QFileInfo::exists(destino)) {
        bool abre = false;
        if (tieneSolicitudes(destino, clave, &abre)) {
            if (!abre) std::fprintf(stderr, "pi_mkdb: %s no abre con la clave de pi.ini; se deja como está\n",
                                    qPrintable(destino));
            return 0;  // the user's requests are never overwritten
        }
    }
    const QString trabajo = destino + QStringLiteral(".nuevo");
    QFile::remove(trabajo);
    if (!QFile::copy(porDefecto, trabajo)) return fallo(QStringLiteral("no se puede copiar a ") + carpeta);
    QFile::setPermissions(trabajo, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    QFile::remove(destino);
    if (!QFile::rename(trabajo, destino)) return fallo(QStringLiteral("no se puede escribir ") + destino);
    pi::escribirClaveBaseDatos(carpeta, clave);
    const QString bandera = pi::rutaSinMayusculas(carpeta, QStringLiteral("VPIFLAG.TXT"));
    if (!QFileInfo::exists(bandera)) {
        QFile f(bandera);
        if (!f.open(QIODevice::WriteOnly)) return fallo(QStringLiteral("no se puede crear ") + bandera);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() == 5 && a[1] == QLatin1String("crear")) return crear(a[2], a[3], a[4]);
    if (a.size() == 5 && a[1] == QLatin1String("instalar")) return instalar(a[2], a[3], a[4]);
    return fallo(QStringLiteral("uso: pi_mkdb crear|instalar ..."));
}
