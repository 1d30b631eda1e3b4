/*
 * Opens files, web addresses and the help file through the desktop by way of interaccion(), and
 * gives forms their help topics. GShell checks a path itself, then turns any failure into a
 * db::Error built from a table of shell results. bAbrirConPrograma catches a Fallo and shows a
 * message saying what to open by hand instead. AbrirDocumentoAplicacion and AbrirAyuda first check
 * that the file is in the program folder. Help topics live in a dynamic QObject property:
 * AsignarContextoAyuda writes it from a table keyed by form name and gTipoSolicitud, and
 * iContextoAyuda reads it back.
 */
#include "app/Shell.h"

#include "app/Globales.h"
#include "app/Mensajes.h"
#include "platform/core/Contexto.h"
#include "platform/core/Interaccion.h"
#include "platform/db/Error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QObject>
#include <QVariant>

#include <array>

namespace pi {

namespace {

// Dynamic property name shared by AsignarContextoAyuda and iContextoAyuda; the two only agree
// through this one constant.
constexpr const char* kPropiedadContexto = "HelpContextID";

// The shell's failures by its result, as numbers and texts the error report shows.
struct FalloShell {
    int resultado;
    long numero;
    const char* texto;
};
// Several results share an error number (0 and 8, 5 and 26, 29 and 30). A result missing from the
// table gets BaseShell plus the result and a generic text in lanzarFalloShell.
constexpr std::array<FalloShell, 13> kFallosShell{{
    {0, errores::SinMemoria, "Out of memory"},
    {2, errores::ArchivoNoEncontrado, "File not found"},
    {3, errores::RutaInexistente, "Path not found"},
    {5, errores::AccesoRuta, "Path/file access error"},
    {8, errores::SinMemoria, "Out of memory"},
    {11, errores::BaseShell + 11, "The executable file is invalid or corrupt"},
    {26, errores::AccesoRuta, "A sharing violation occurred."},
    {27, errores::BaseShell + 27, "This file type does not have a valid file association."},
    {28, errores::DdeSinRespuesta,
     "The file could not be opened due to time out. Please try again in a moment."},
    {29, errores::DdeFallido,
     "The file could not be opened because the DDE transaction failed. Please try again in a "
     "moment."},
    {30, errores::DdeFallido,
     "The file could not be opened because the target application is busy. Please try again "
     "in a moment."},
    {31, errores::BaseShell + 31, "No application is associated with this file type."},
    {32, errores::DllNoEncontrada, "The specified dynamic-link library was not found."},
}};

[[noreturn]] void lanzarFalloShell(int resultado) {
    // Default for a result missing from the table, e.g. result 4 gives BaseShell + 4 and the
    // generic text. The loop replaces both when the result is listed.
    long numero = errores::BaseShell + resultado;
    QString texto = QStringLiteral(
        "An error occurred occurred whilst trying to open or print the selected file.");
    for (const FalloShell& f : kFallosShell) {
        if (f.resultado == resultado) {
            numero = f.numero;
            texto = QString::fromLatin1(f.texto);
        }
    }
    // Without an application object the source name falls back to "pi", so the source always ends
    // in ".GShell".
    const QString programa =
        QCoreApplication::instance()
            ? QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName()
            : QStringLiteral("pi");
    throw db::Error(numero, texto, programa + QStringLiteral(".GShell"));
}

QString noSePuedeAbrir(const QString& fichero) {
    const QString compruebe =
        QStringLiteral(". Compruebe que no haya sido eliminado de la carpeta de la aplicación.");
    // Installed names are matched without regard to case, so "tutorial.HTM" still gets the
    // Tutorial's wording. Any other name is shown as the caller gave it.
    const auto es = [&](const char* nombre) {
        return fichero.compare(QString::fromUtf8(nombre), Qt::CaseInsensitive) == 0;
    };
    if (es(kProductosVariedades))
        return QStringLiteral("No es posible abrir el archivo de Productos y Variedades") +
               compruebe;
    if (es(kTutorial)) return QStringLiteral("No es posible abrir el Tutorial") + compruebe;
    if (es(kMunicipios))
        return QStringLiteral("No es posible abrir el archivo de Municipios") + compruebe;
    return QStringLiteral("No es posible abrir el archivo ") + fichero + compruebe;
}

// A web address is shown as given. A file is shown by its absolute path through rutaParaMostrar,
// so even a relative name tells the user where to look.
void avisarNoAbierto(const QString& rutaOUrl) {
    const QString texto = esDireccion(rutaOUrl)
                              ? QStringLiteral("El escritorio no ha podido abrir la página:\r\n") +
                                    rutaOUrl +
                                    QStringLiteral("\r\nEscriba esa dirección en su navegador.")
                              : QStringLiteral("El escritorio no ha podido abrir el archivo:\r\n") +
                                    rutaParaMostrar(QFileInfo(rutaOUrl).absoluteFilePath()) +
                                    QStringLiteral(
                                        "\r\nÁbralo usted desde su carpeta con el programa que "
                                        "corresponda.");
    sMostrarMensaje(texto, QStringLiteral("M"));
}

struct ContextoFormulario {
    int tipo;  // 0: any request type
    const char* formulario;
    int contexto;
};
// One form name can carry a different topic per request type, e.g. frmSolicitudes is 31 for type 2
// and 41 for type 3.
constexpr std::array<ContextoFormulario, 21> kContextos{{
    {0, "frmAcerca", 62},
    {0, "frmLookUp", 53},
    {0, "frmLookupRejilla", 53},
    {0, "frmVistaPrevia", 55},
    {1, "frmRegistroOperador", 21},
    {1, "frmMostrarServiciosT", 211},
    {1, "frmMostrarActividades", 221},
    {1, "frmMostrarProductores", 222},
    {1, "frmMostrarExplotaciones", 223},
    {1, "frmMostrarManipuladores", 224},
    {1, "frmMostrarProveedores", 225},
    {1, "frmMostrarMarcas", 226},
    {1, "frmMostrarGarantias", 227},
    {1, "frmMostrarUHC", 228},
    {1, "frmExplotaciones", 229},
    {2, "frmSolicitudes", 31},
    {2, "frmMostrarProductores", 321},
    {2, "frmMostrarUHC", 331},
    {2, "frmMostrarParcelas", 332},
    {3, "frmSolicitudes", 41},
    {3, "frmMostrarAPIs", 421},
}};

}  // namespace

bool GShell(const QString& fichero) {
    // Web addresses skip the file checks and go straight to the desktop.
    if (!esDireccion(fichero)) {
        // The desktop's opener gives no reason; what it would fail on is found out first.
        const QFileInfo info(fichero);
        // The folder is checked first, so a missing folder reports result 3 rather than the file's
        // result 2.
        if (!info.dir().exists()) lanzarFalloShell(3);
        if (!info.exists()) lanzarFalloShell(2);
    }
    // Every refusal by the desktop is reported as result 31, whatever its cause.
    if (!interaccion().abrirDocumento(fichero)) lanzarFalloShell(31);
    return true;
}

bool bAbrirConPrograma(const QString& rutaOUrl) {
    try {
        return GShell(rutaOUrl);
    } catch (const Fallo&) {
        // The shell's own words are not the user's: the message says what to open by hand.
        avisarNoAbierto(rutaOUrl);
        return false;
    }
}

void AbrirDocumentoAplicacion(const QString& fichero) {
    const QString ruta = rutaEnPrograma(fichero);
    // isFile rather than exists: a folder of that name counts as missing and gets the "cannot
    // open" message.
    if (QFileInfo(ruta).isFile())
        bAbrirConPrograma(ruta);
    else
        sMostrarMensaje(noSePuedeAbrir(fichero), QStringLiteral("M"));
}

bool AbrirAyuda(int contexto) {
    const QString ruta = rutaEnPrograma(QString::fromLatin1(kFicheroAyuda));
    if (!QFileInfo(ruta).isFile()) {
        sMostrarMensaje(
            QStringLiteral("No es posible abrir la ayuda. Compruebe que el archivo ") +
                QString::fromLatin1(kFicheroAyuda) +
                QStringLiteral(" no haya sido eliminado de la carpeta de la aplicación."),
            QStringLiteral("M"));
        return false;
    }
    // The topic number is passed on unchanged; 0 opens the contents.
    if (interaccion().abrirAyuda(ruta, contexto)) return true;
    avisarNoAbierto(ruta);
    return false;
}

QString sSeleccionarCarpeta(const QString& titulo) {
    // The dialog starts at the home folder. Both a cancel and a chosen path that is not a
    // directory give an empty string.
    const QString elegida = interaccion().elegirCarpeta(titulo, QDir::homePath());
    if (elegida.isEmpty()) return QString();
    const QFileInfo info(elegida);
    return info.isDir() ? info.absoluteFilePath() : QString();
}

void AsignarContextoAyuda(QObject& formulario) {
    const QString nombre = formulario.objectName();
    // Entries apply only when both the request type and the exact object name match. A form with
    // no match keeps any topic it already had.
    const auto asignar = [&](int tipo) {
        for (const ContextoFormulario& c : kContextos) {
            if (c.tipo == tipo && nombre == QLatin1String(c.formulario))
                formulario.setProperty(kPropiedadContexto, c.contexto);
        }
    };
    // Type 0 entries apply whatever the request; the entries of gTipoSolicitud follow only when it
    // is 1, 2 or 3.
    asignar(0);
    if (gTipoSolicitud >= 1 && gTipoSolicitud <= 3) asignar(gTipoSolicitud);
}

int iContextoAyuda(const QObject& formulario) {
    // An unset property converts to 0.
    return formulario.property(kPropiedadContexto).toInt();
}

}  // namespace pi
