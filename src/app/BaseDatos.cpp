#include "app/BaseDatos.h"

#include "app/DialogoAbrir.h"
#include "app/Errores.h"
#include "app/Globales.h"
#include "app/Mensajes.h"
#include "app/Puntero.h"
#include "app/cMigracion.h"
#include "platform/core/Contexto.h"
#include "platform/core/EscrituraEntera.h"
#include "platform/core/ModosCompartidos.h"
#include "platform/core/CuentaAjena.h"
#include "platform/core/Interaccion.h"
#include "platform/core/ProcedimientoEnCurso.h"
#include "platform/db/AperturaMotor.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cstdlib>
#include <optional>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

namespace pi {

namespace {

// "Path/File access error": a file step of the compaction that the system refused.

FinPrograma& finPrograma() {
    static FinPrograma fin = [] { std::exit(0); };
    return fin;
}

QString titulo() {
    return QString::fromUtf8(kTituloAplicacion);
}

// The locate dialog; "" when the user cancels it.
QString sLocalizarBaseDatos() {
    DialogoAbrirFichero dlgApp;
    dlgApp.DefaultExt = QStringLiteral("mdb");
    dlgApp.Filter = QStringLiteral("Bases de datos (*.mdb)|*.mdb");
    dlgApp.DialogTitle =
        QStringLiteral("Localizar ubicación de Base de Datos de Dudozazera Varovodaz");
    dlgApp.InitDir = carpetaPrograma();
    dlgApp.ShowOpen();
    return dlgApp.FileName;
}

// What a failed opening leads to: returns to try again (with gRutaBaseDatos perhaps
// changed), or ends the program.
void tratarFalloApertura(long numero, const QString& descripcion) {
    interaccion().pitido();
    switch (numero) {
        case errores::FicheroNoEncontrado:
        case errores::RutaNoEncontrada: {
            const Respuesta r = interaccion().mensajeSistema(
                titulo(),
                QStringLiteral("No se encontró la base de datos PI.mdb. Presione el botón "
                               "Aceptar para intentar localizarla usted mismo"),
                Botones::AceptarCancelar, Icono::Informacion);
            if (r != Respuesta::Aceptar) TerminarAplicacion();
            const QString elegido = sLocalizarBaseDatos();
            if (elegido.isEmpty()) TerminarAplicacion();
            gRutaBaseDatos = elegido;
            return;
        }
        case errores::AbiertaExclusiva: {
            const Respuesta r = interaccion().mensajeSistema(
                titulo(),
                QStringLiteral("No se pudo establecer conexión con la fuente de datos\n"
                               "Error devuelto por el controlador: ") +
                    QString::number(numero) +
                    QStringLiteral("\nLa base de datos está abierta exclusivamente"),
                Botones::ReintentarCancelar, Icono::Error);
            if (r != Respuesta::Reintentar) TerminarAplicacion();
            return;
        }
        case errores::SinPermiso:
            sMostrarMensaje(
                QStringLiteral("No dispone de permisos de red para poder abrir la base de datos"),
                QStringLiteral("M"));
            TerminarAplicacion();
        default:
            MostrarError(Fallo(numero, descripcion), QStringLiteral("Funciones"),
                         QStringLiteral("AbreBD"));
            TerminarAplicacion();
    }
}

// A pi.ini or a database of another account, or one beside the database the program cannot
// remove: said in plain words (`texto`), and the program ends before anything is written in the
// database or with the key.
[[noreturn]] void terminarPorFicheroAjeno(const QString& texto) {
    interaccion().pitido();
    sMostrarMensaje(texto, QStringLiteral("M"));
    TerminarAplicacion();
}

// What the engine removed beside the database, another account's, goes to the log under the
// procedure that met it.
void anotarAnexoQuitado(const QString& nota) {
    const std::optional<Procedimiento> enCurso = procedimientoEnCurso();
    MostrarError(Fallo(errores::SinPermiso, nota),
                 enCurso ? enCurso->objeto : QStringLiteral("Funciones"),
                 enCurso ? enCurso->nombre : QStringLiteral("AbreBD"), {}, Aviso::SoloRegistro);
}

// Those still untold by a connection, as one that failed to open leaves them.
void anotarAnexosPendientes() {
    for (const QString& nota : db::tomarAnexosQuitados()) anotarAnexoQuitado(nota);
}

// A key that does not open the file: the same engine answer as a file that is no database.
QString sClaveNoAbre(const QString& ruta) {
    return QStringLiteral(
               "La clave de la base de datos guardada en «%1» no abre «%2»: no es la "
               "clave de esa base de datos, o el fichero no es una base de datos del "
               "programa.")
        .arg(rutaParaMostrar(rutaEnPrograma(QStringLiteral("pi.ini"))), rutaParaMostrar(ruta));
}

// The compaction's work copy (an interrupted one leaves the engine's files beside it too).
const QString kMarcaCompactacion = QStringLiteral("PI_COMPACTA_");

void informarFalloCompactacion(bool bSinPreguntar, long numero, const QString& motivo) {
    const QString texto =
        QStringLiteral("No se pudo compactar la base de datos; no ha cambiado. ") + motivo;
    MostrarError(Fallo(numero, texto), QStringLiteral("Funciones"),
                 QStringLiteral("CompactarBaseDatos"), {},
                 bSinPreguntar ? Aviso::SoloRegistro : Aviso::Modal);
}

}  // namespace

QString sRutaBaseDatos() {
    return rutaEnPrograma(QStringLiteral("pi.mdb"));
}

FinPrograma fijarFinPrograma(FinPrograma fin) {
    FinPrograma anterior = std::move(finPrograma());
    finPrograma() = std::move(fin);
    return anterior;
}

QString sExigirClaveBaseDatos() {
    const LecturaClave l = leerClaveBaseDatos(carpetaPrograma());
    if (l.estado == LecturaClave::Estado::Leida) return l.clave;
    if (l.estado == LecturaClave::Estado::Ajena)
        terminarPorFicheroAjeno(textoFicheroDeOtraCuenta(l.ruta, l.dueno));
    const QString ruta = rutaParaMostrar(l.ruta);
    QString texto;
    switch (l.estado) {
        case LecturaClave::Estado::SinFichero:
            texto =
                QStringLiteral("Falta el fichero de la clave de la base de datos: «%1».").arg(ruta);
            break;
        case LecturaClave::Estado::Ilegible:
            texto = QStringLiteral(
                        "No se puede leer el fichero de la clave de la base de "
                        "datos, «%1»: %2.")
                        .arg(ruta, l.motivo);
            break;
        default:
            texto =
                QStringLiteral("El fichero «%1» no tiene la clave de la base de datos.").arg(ruta);
            break;
    }
    interaccion().pitido();
    sMostrarMensaje(texto + QStringLiteral(" La clave de la base de datos está en pi.ini, junto "
                                           "al programa, y sin ella no se puede abrir la base "
                                           "de datos."),
                    QStringLiteral("M"));
    TerminarAplicacion();
}

void ExigirBaseDatosPropia() {
    const QString ruta = sRutaBaseDatos();
    struct stat datos {};
    if (::stat(QFile::encodeName(ruta).constData(), &datos) != 0) return;
    if (const std::optional<uid_t> dueno = cuentaAjena(datos))
        terminarPorFicheroAjeno(textoFicheroDeOtraCuenta(ruta, *dueno));
}

void AbreBD() {
    const EnProcedimiento enCurso(QStringLiteral("Funciones"), QStringLiteral("AbreBD"));
    gRutaBaseDatos = sRutaBaseDatos();
    for (;;) {
        long numero = 0;
        QString descripcion;
        try {
            const QString clave = sExigirClaveBaseDatos();
            auto conexion = db::Connection::open(gRutaBaseDatos, clave);
            conexion->setRemovalNotes(anotarAnexoQuitado);
            // The old object holds statements on the old connection: it goes first.
            gAccesoDatos.reset();
            gBaseDatos = std::move(conexion);
            gAccesoDatos = std::make_unique<cClaseDatosDAO>();
            gAccesoDatos->Conexion(gBaseDatos.get());
            gAccesoDatos->Directorio(gRutaBaseDatos);
            return;
        } catch (const db::FicheroAjeno& e) {
            anotarAnexosPendientes();
            terminarPorFicheroAjeno(e.descripcion());
        } catch (const db::Error& e) {
            numero = e.numero();
            descripcion = numero == errores::FormatoNoReconocido ? sClaveNoAbre(gRutaBaseDatos)
                                                                 : e.descripcion();
        } catch (const std::exception& e) {
            descripcion = QString::fromLocal8Bit(e.what());
        }
        anotarAnexosPendientes();
        tratarFalloApertura(numero, descripcion);
    }
}

QString ProtegerBaseDatos() {
    const QString ruta = sRutaBaseDatos();
    const QString nombreCarpeta = QFileInfo(ruta).absolutePath();
    struct stat carpeta {};
    if (::stat(QFile::encodeName(nombreCarpeta).constData(), &carpeta) != 0) return {};
    // In a folder another account owns the files are its installation's, shared as it set
    // them; a sticky folder shares none, and there only the user's own can be replaced.
    const OtrosEscritores otros = otrosEscritores(carpeta);
    if (otros.dueno && !otros.fija) return {};
    QStringList ficheros = db::ficherosDelMotor(ruta);
    ficheros.prepend(ruta);
    // The previous databases the migration kept hold the same requests.
    static const QRegularExpression kConservada(
        QStringLiteral("^%1\\d+(_\\d+)?\\.MDB$").arg(QString::fromLatin1(kPrefijoBaseAnterior)),
        QRegularExpression::CaseInsensitiveOption);
    const QDir dir(nombreCarpeta);
    for (const QString& nombre : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (kConservada.match(nombre).hasMatch()) ficheros << dir.filePath(nombre);
    // Decided on the descriptor the copy is read from, never on the name again. A file of
    // another account never becomes the user's: the engine leaves one beside the database alone.
    const auto aSustituir = [&carpeta](const struct stat& datos) {
        return compartidoASustituir(datos, carpeta) && !cuentaAjena(datos);
    };
    for (const QString& fichero : ficheros) {
        QString motivo;
        if (!renovarFichero(fichero, aSustituir, &motivo))
            return QStringLiteral("No se ha podido cerrar «%1» a otras cuentas del equipo: %2")
                .arg(rutaParaMostrar(fichero), motivo);
    }
    return {};
}

void CerrarBaseDatos() {
    gAccesoDatos.reset();
    gBaseDatos.reset();
}

void TerminarProceso() {
    finPrograma()();
    std::exit(0);
}

void TerminarAplicacion() {
    CerrarBaseDatos();
    TerminarProceso();
}

void BorrarRestosCompactacion() {
    borrarFicherosTrabajo(carpetaPrograma(), kMarcaCompactacion, db::anexosMotor());
}

PasosCompactacion pasosCompactacionPorDefecto() {
    PasosCompactacion pasos;
    pasos.copiar = [](const QString& origen, const QString& copia, const QString& clave) {
        db::Connection::open(origen, clave)->exportTo(copia, clave);
    };
    pasos.verificar = [](const QString& copia, const QString& clave) {
        // Opening proves the key and the header; the quick check, every page of the copy.
        const QString resultado = db::Connection::open(copia, clave)
                                      ->scalar(QStringLiteral("PRAGMA quick_check"))
                                      .toString();
        if (resultado != QLatin1String("ok"))
            throw db::Error(errores::FormatoNoReconocido,
                            QStringLiteral("La copia compactada está dañada: ") + resultado);
    };
    pasos.reemplazar = [](const QString& copia, const QString& origen) {
        QString motivo;
        if (!reemplazarFichero(copia, origen, &motivo))
            throw db::Error(errores::AccesoRuta, QStringLiteral("No se pudo sustituir '%1': %2")
                                                     .arg(rutaParaMostrar(origen), motivo));
    };
    return pasos;
}

void CompactarBaseDatos(bool bSinPreguntar, const PasosCompactacion& pasos) {
    if (!bSinPreguntar &&
        sMostrarMensaje(QStringLiteral("¿Está seguro de que quiere compactar la base de datos?"),
                        QStringLiteral("P")) != QLatin1String("S"))
        return;
    const EnProcedimiento enCurso(QStringLiteral("Funciones"),
                                  QStringLiteral("CompactarBaseDatos"));
    PunteroEspera();
    CerrarBaseDatos();
    // What killed compactions left would otherwise stay for ever, each up to the database's size.
    BorrarRestosCompactacion();

    const QString origen = rutaEnPrograma(QStringLiteral("PI.mdb"));
    const QString copia = ficheroTrabajo(QFileInfo(origen).path(), kMarcaCompactacion);
    const QString clave = claveBaseDatos();
    bool compactada = false;
    try {
        pasos.copiar(origen, copia, clave);
        pasos.verificar(copia, clave);
        pasos.reemplazar(copia, origen);
        compactada = true;
    } catch (const db::Error& e) {
        BorrarRestosCompactacion();
        informarFalloCompactacion(bSinPreguntar, e.numero(), e.descripcion());
    } catch (const std::exception& e) {
        BorrarRestosCompactacion();
        informarFalloCompactacion(bSinPreguntar, 0, QString::fromLocal8Bit(e.what()));
    }
    // Its connections tell no one: what they removed is the compaction's.
    anotarAnexosPendientes();

    AbreBD();
    PunteroNormal();
    if (!bSinPreguntar && compactada)
        sMostrarMensaje(QStringLiteral("La base de datos ha sido compactada correctamente"),
                        QStringLiteral("M"));
}

}  // namespace pi
