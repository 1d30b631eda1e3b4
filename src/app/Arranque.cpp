/*
 * Runs start-up database chores through the globals `gAccesoDatos` and `gBaseDatos`: it compares
 * the stored program version with the running one, removes a leftover lock file, lists the request
 * types, records the program version, and adds the RECINTO column. Every function except
 * `BorrarFicheroBloqueo` needs the database already open.
 */
#include "app/Arranque.h"

#include "app/BaseDatos.h"
#include "app/Errores.h"
#include "app/Globales.h"
#include "app/Mensajes.h"
#include "platform/core/Contexto.h"
#include "platform/db/Error.h"
#include "platform/db/Nulos.h"

#include <QFile>
#include <QFileInfo>

namespace pi {

bool bComprobarVersion() {
    QString almacenada;
    try {
        // The "1=1" condition matches any row, so the first row of VERSIONES holds the stored
        // version.
        if (!gAccesoDatos->LeerFila(QStringLiteral("VERSIONES"), QStringLiteral("1=1"), {}))
            return false;
        almacenada = vQuitarNulo(gAccesoDatos->campo(QStringLiteral("VERSIONES"),
                                                     QStringLiteral("VERSION_EXE")))
                         .toString();
    } catch (const std::exception& e) {
        MostrarError(e, QStringLiteral("Funciones"), QStringLiteral("bComprobarVersion"));
        return false;
    }
    // Only an exact string match passes; any other stored value ends the program after the
    // message.
    if (almacenada == versionPrograma()) return true;
    sMostrarMensaje(QStringLiteral("Error Crítico: incompatibilidad de versiones (") + almacenada +
                        QLatin1Char('/') + versionPrograma() + QLatin1Char(')'),
                    QStringLiteral("M"));
    TerminarAplicacion();
}

void BorrarFicheroBloqueo() {
    const QString ruta = rutaEnPrograma(QStringLiteral("Pi.ldb"));
    // Only a regular file is removed. The result of `remove` is ignored, so a file that cannot be
    // deleted is left in place without notice.
    if (QFileInfo(ruta).isFile()) QFile::remove(ruta);
}

QList<TipoSolicitudLista> TiposSolicitudEnLista() {
    Instantanea tipos = gAccesoDatos->LeerLista(
        QStringLiteral("SELECT * FROM TIPOS_SOLICITUDES ORDER BY C_TIPO_SOLICITUD"));
    if (tipos.numFilas() == 0)
        throw db::Error(errores::SinRegistroActual,
                        QStringLiteral("No hay ningún registro activo."));
    QList<TipoSolicitudLista> lista;
    // The query sorts by code ascending and each row is prepended, which reverses the order. Codes
    // 1, 2, 3 read in that order end up in the list as 3, 2, 1.
    for (tipos.moverPrimero(); !tipos.alFinal(); tipos.moverSiguiente())
        lista.prepend({vQuitarNulo(tipos.campo(QStringLiteral("C_TIPO_SOLICITUD"))).toInt(),
                       vQuitarNulo(tipos.campo(QStringLiteral("D_TIPO_SOLICITUD"))).toString()});
    return lista;
}

void ActualizarVersionBaseDatos() {
    // The UPDATE has no WHERE clause, so the version is written into every row of VERSIONES.
    gAccesoDatos->Ejecutar(QStringLiteral("UPDATE VERSIONES SET VERSION_EXE = ?"), true,
                           {versionPrograma()});
}

void AnadirColumnaRecinto() {
    for (const QString& tabla :
         {QStringLiteral("SOL_PARCELAS_API"), QStringLiteral("SOL_EXPLOTACIONES_AGRARIAS")}) {
        try {
            // Each table has its own `try`, so a failure on the first table still lets the second
            // get its column. A null `gBaseDatos` skips both.
            if (gBaseDatos && gBaseDatos->tableExists(tabla) &&
                !gBaseDatos->columnExists(tabla, QStringLiteral("RECINTO")))
                gBaseDatos->exec(QStringLiteral("ALTER TABLE ") + tabla +
                                 QStringLiteral(" ADD COLUMN RECINTO TEXT COLLATE ES"));
        } catch (const std::exception&) {
            // A schema addition never stops the start-up.
        }
    }
}

}  // namespace pi
