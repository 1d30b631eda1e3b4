/*
 * Decides whether a file belongs to another account of the computer and builds the Spanish
 * messages that name such a file, its owner and the running account. cuentaAjena judges a stat
 * result, nombreCuenta turns a uid into a name, and claseFichero sorts a mode into the kinds of
 * thing the messages can name. The message builders share conCuentas for the file and account
 * names, and nombres so that article and pronoun agree with that kind. Nothing is kept between
 * calls: the running account is read as the effective uid each time.
 */
#include "platform/core/CuentaAjena.h"

#include "platform/core/Contexto.h"

#include <QByteArray>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pi {

std::optional<uid_t> cuentaAjena(const struct stat& datos) {
    // Compared with the effective uid, so a program running as another account judges by the
    // account it acts as; a link, folder or device gives nothing even when another account owns
    // it.
    if (!S_ISREG(datos.st_mode) || datos.st_uid == ::geteuid()) return std::nullopt;
    return datos.st_uid;
}

QString nombreCuenta(uid_t cuenta) {
    // sysconf gives -1 when the system sets no limit, and then 16384 bytes are used; getpwuid_r
    // fills datos with pointers into memoria, so the name is copied out before memoria goes.
    const long sugerido = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    QByteArray memoria(sugerido > 0 ? sugerido : 16384, Qt::Uninitialized);
    struct passwd datos {};
    struct passwd* hallada = nullptr;
    // A failed lookup, an unknown uid (hallada null) or an empty name all fall through to the
    // number: uid 1001 gives "número 1001".
    if (::getpwuid_r(cuenta, &datos, memoria.data(), size_t(memoria.size()), &hallada) == 0 &&
        hallada && hallada->pw_name && *hallada->pw_name)
        return QString::fromLocal8Bit(hallada->pw_name);
    return QStringLiteral("número %1").arg(cuenta);
}

namespace {
// The file, its owner and the running account, in that order.
QString conCuentas(const QString& texto, const QString& ruta, uid_t dueno) {
    // One arg call with three values fills %1, %2 and %3 in a single pass, so a path that itself
    // holds "%2" is not filled in again.
    return texto.arg(rutaParaMostrar(ruta), nombreCuenta(dueno), nombreCuenta(::geteuid()));
}
}  // namespace

QString textoFicheroDeOtraCuenta(const QString& ruta, uid_t dueno) {
    // Short enough for the message box with a long folder name.
    return conCuentas(QStringLiteral("El fichero «%1» es de otra cuenta del equipo, «%2», no de "
                                     "la suya, «%3». El programa no lo usa: esa cuenta podría "
                                     "leer lo que usted escriba. Pida a quien administra el "
                                     "equipo que lo ponga a su nombre o lo sustituya por uno "
                                     "suyo, y vuelva a abrir el programa."),
                      ruta, dueno);
}

// Checked in this order; a regular file, and any mode none of these tests match, is told as
// Fichero.
ClaseFichero claseFichero(mode_t modo) {
    if (S_ISLNK(modo)) return ClaseFichero::Enlace;
    if (S_ISDIR(modo)) return ClaseFichero::Carpeta;
    if (S_ISFIFO(modo)) return ClaseFichero::Tuberia;
    if (S_ISSOCK(modo)) return ClaseFichero::Socket;
    if (S_ISCHR(modo) || S_ISBLK(modo)) return ClaseFichero::Dispositivo;
    return ClaseFichero::Fichero;
}

namespace {
// The thing's noun with its article ("El fichero", "un fichero") and the pronoun that stands
// for it ("lo", "la").
struct Nombres {
    const char* elArticulo;
    const char* unArticulo;
    const char* pronombre;
};
Nombres nombres(ClaseFichero clase) {
    switch (clase) {
        case ClaseFichero::Enlace:
            return {"El enlace", "un enlace", "lo"};
        case ClaseFichero::Carpeta:
            return {"La carpeta", "una carpeta", "la"};
        case ClaseFichero::Tuberia:
            return {"La tubería con nombre", "una tubería con nombre", "la"};
        case ClaseFichero::Socket:
            return {"El socket", "un socket", "lo"};
        case ClaseFichero::Dispositivo:
            return {"El dispositivo", "un dispositivo", "lo"};
        case ClaseFichero::Fichero:
            break;
    }
    // Reached for Fichero and for any value outside the enum.
    return {"El fichero", "un fichero", "lo"};
}
}  // namespace

QString textoAnexoDeOtraCuenta(const QString& ruta, uid_t dueno, ClaseFichero clase) {
    const Nombres n = nombres(clase);
    const QString lo = QString::fromLatin1(n.pronombre);
    // The pronoun is joined to "quitar" with no space, as Spanish attaches it: for a folder the
    // text reads "no la usa", "quitarla" and "que la quite".
    return conCuentas(QString::fromUtf8(n.elArticulo) +
                          QStringLiteral(" «%1» es de otra cuenta del equipo, «%2», no de la "
                                         "suya, «%3», y está junto a su base de datos con un "
                                         "nombre que el programa usa para ella. El programa no ") +
                          lo +
                          QStringLiteral(" usa, porque podría cambiar sus datos, y no puede "
                                         "quitar") +
                          lo +
                          QStringLiteral(" de esa carpeta. Pida a quien administra el equipo "
                                         "que ") +
                          lo + QStringLiteral(" quite y vuelva a intentarlo."),
                      ruta, dueno);
}

QString textoAnexoAjenoQuitado(const QString& ruta, uid_t dueno, ClaseFichero clase) {
    const Nombres n = nombres(clase);
    // %3 takes the indefinite article, such as "un enlace"; the article strings are read as UTF-8
    // for "tubería", and the pronouns as plain Latin-1.
    return QStringLiteral(
               "Se ha quitado «%1», %3 de otra cuenta del equipo, «%2», que estaba junto a la "
               "base de datos con un nombre que el programa usa para ella: el programa no %4 "
               "usa, porque podría cambiar sus datos.")
        .arg(rutaParaMostrar(ruta), nombreCuenta(dueno), QString::fromUtf8(n.unArticulo),
             QString::fromLatin1(n.pronombre));
}

}  // namespace pi
