#include "app/BaseDatosPorDefecto.h"

#include "app/ConsultasRecreadas.h"
#include "platform/core/Contexto.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>

namespace pi {

namespace {

[[noreturn]] void falloFichero(const QString& texto, const QString& ruta) {
    throw db::Error(db::jet::SinPermiso, texto.arg(QDir::toNativeSeparators(ruta)),
                    QStringLiteral("BaseDatosPorDefecto"));
}

void ejecutarGuion(db::Connection& conn, const QString& ruta) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) falloFichero(QStringLiteral("No se puede leer %1."), ruta);
    try {
        db::Transaction t(conn);
        conn.exec(QString::fromUtf8(f.readAll()));
        t.commit();
    } catch (db::Error& e) {
        e.setFuente(QFileInfo(ruta).fileName());
        throw;
    }
}

// Puts the complete file `nuevo` in place of `destino` in one step.
void sustituir(const QString& nuevo, const QString& destino) {
    std::error_code ec;
    std::filesystem::rename(std::filesystem::path(nuevo.toStdU16String()),
                            std::filesystem::path(destino.toStdU16String()), ec);
    if (ec) {
        QFile::remove(nuevo);
        falloFichero(QStringLiteral("No se puede escribir %1."), destino);
    }
}

}  // namespace

void crearBaseDatosPorDefecto(const QString& carpetaScripts, const QString& salida,
                              const QString& clave) {
    const QString trabajo = salida + QStringLiteral(".tmp");
    QFile::remove(trabajo);
    try {
        auto conn = db::Connection::create(trabajo, clave);
        const QDir dir(carpetaScripts);
        for (const QString& nombre :
             dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
            ejecutarGuion(*conn, dir.filePath(nombre));
        db::Transaction t(*conn);
        for (const QString& nombre : nombresConsultasRecreadas()) recrearConsulta(*conn, nombre);
        t.commit();
    } catch (...) {
        QFile::remove(trabajo);
        throw;
    }
    sustituir(trabajo, salida);
}

bool tieneSolicitudes(db::Connection& conn) {
    QStringList tablas;
    {
        auto st = conn.prepare(QStringLiteral(
            "SELECT name FROM sqlite_master WHERE type = 'table' "
            "AND (name = 'SOLICITUDES' COLLATE NOCASE OR name LIKE 'SOL\\_%' ESCAPE '\\')"));
        while (st.step()) tablas << st.text(0);
    }
    for (const QString& t : tablas) {
        if (conn.scalar(QStringLiteral("SELECT 1 FROM \"%1\" LIMIT 1").arg(t)).isValid())
            return true;
    }
    return false;
}

ResultadoInstalacion instalarBaseDatosPorDefecto(const QString& origen, const QString& carpeta,
                                                 const QString& clave) {
    if (!QDir().mkpath(carpeta))
        falloFichero(QStringLiteral("No se puede crear la carpeta %1."), carpeta);
    const QString destino = rutaSinMayusculas(carpeta, QStringLiteral("pi.mdb"));
    if (QFileInfo::exists(destino)) {
        try {
            auto conn = db::Connection::open(destino, clave);
            if (tieneSolicitudes(*conn)) return ResultadoInstalacion::ConservadaConSolicitudes;
        } catch (const db::Error&) {
            // Whatever it holds, a file we cannot read is the user's to keep.
            return ResultadoInstalacion::ConservadaIlegible;
        }
    }
    const QString trabajo = destino + QStringLiteral(".nuevo");
    QFile::remove(trabajo);
    if (!QFile::copy(origen, trabajo))
        falloFichero(QStringLiteral("No se puede copiar la base de datos a %1."), carpeta);
    QFile::setPermissions(
        trabajo, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    sustituir(trabajo, destino);
    escribirClaveBaseDatos(carpeta, clave);
    const QString bandera = rutaSinMayusculas(carpeta, QStringLiteral("VPIFLAG.TXT"));
    if (!QFileInfo::exists(bandera)) {
        QFile f(bandera);
        if (!f.open(QIODevice::WriteOnly))
            falloFichero(QStringLiteral("No se puede crear %1."), bandera);
    }
    return ResultadoInstalacion::Instalada;
}

}  // namespace pi
