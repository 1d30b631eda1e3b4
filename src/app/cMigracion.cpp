#include "app/cMigracion.h"

#include "app/BaseDatos.h"
#include "app/Globales.h"
#include "app/Mensajes.h"
#include "app/Trabajando.h"
#include "platform/core/Contexto.h"
#include "platform/core/AperturaSinEnlace.h"
#include "platform/core/EscrituraEntera.h"
#include "platform/core/MotivosFichero.h"
#include "platform/core/FinPorSenal.h"
#include "platform/core/Interaccion.h"
#include "platform/db/Database.h"
#include "platform/db/Identificador.h"

#include <QFile>
#include <QFileInfo>

#include <limits>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace pi {

// ---------------------------------------------------------------- file operations

bool OperacionesFichero::existe(const QString& ruta) {
    return QFileInfo::exists(ruta);
}

bool OperacionesFichero::copiar(const QString& origen, const QString& destino, QString* motivo) {
    return copiarFichero(origen, destino, motivo);
}

bool OperacionesFichero::reemplazar(const QString& origen, const QString& destino,
                                    QString* motivo) {
    return reemplazarFichero(origen, destino, motivo);
}

bool OperacionesFichero::borrar(const QString& ruta, QString* motivo) {
    QFile f(ruta);
    if (f.remove()) return true;
    if (motivo) *motivo = f.errorString();
    return false;
}

bool OperacionesFichero::vaciar(const QString& ruta, QString* motivo) {
    const int fd = abrirSinEnlace(ruta, O_WRONLY | O_TRUNC | O_CREAT, motivo);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

// ---------------------------------------------------------------- versions

std::optional<qint16> numeroVersion(const QString& versionExe) {
    QString digitos = versionExe.trimmed();
    digitos.remove(QLatin1Char('.'));
    if (digitos.isEmpty()) return std::nullopt;
    for (const QChar c : digitos)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
    bool ok = false;
    const int numero = digitos.toInt(&ok);
    if (!ok || numero < 100 || numero > std::numeric_limits<qint16>::max()) return std::nullopt;
    return static_cast<qint16>(numero);
}

namespace {

const QString kTituloMigracion = QStringLiteral("ZERVA");
const QString kFuenteMigracion = QStringLiteral("cMigracion");
const QString kErrorVersion = QStringLiteral(
    "Error al obtener la versión. Compruebe que la instalación se ha realizado correctamente.");

// Versions that changed what the request tables hold.
constexpr int kVersionCodigosCatastrales = 204;  // producers' municipalities as cadastral codes
constexpr int kVersionDeclaracion = 300;         // check and document columns of the declaration

qint16 leerVersion(db::Connection& conexion) {
    std::optional<qint16> numero;
    long codigo = errores::Generico;
    try {
        numero = numeroVersion(
            conexion.scalar(QStringLiteral("SELECT VERSION_EXE FROM VERSIONES")).toString());
    } catch (const db::Error& e) {
        codigo = e.numero();
    }
    if (!numero) throw db::Error(codigo, kErrorVersion, kFuenteMigracion);
    return *numero;
}

// ---------------------------------------------------------------- copy of the request tables

enum class Copia { Simple, Productores, Parcelas, Declaracion };

struct PasoCopia {
    const char* etiqueta;
    const char* tabla;
    Copia copia;
    int barra;
};

// Header first, then every child table, each with the value of the progress bar after it.
constexpr PasoCopia kPasosCopia[] = {
    {"Solicitudes", "SOLICITUDES", Copia::Simple, 5},
    {"Servicios Técnicos", "SOL_SERVICIOS_TECNICOS", Copia::Simple, 10},
    {"Títulos S.S.T.T.", "SOL_TITULOS_SSTT", Copia::Simple, 20},
    {"Actividades Obtención", "SOL_ACTIVIDADES", Copia::Simple, 30},
    {"Actividades Manipulación", "SOL_ACTIVIDADES_M", Copia::Simple, 40},
    {"Productores", "SOL_PRODUCTORES_API", Copia::Productores, 50},
    {"UHC", "SOL_UHCS", Copia::Simple, 60},
    {"Unidades Agrológicas", "SOL_UNIDADES_AGROLOGICAS", Copia::Simple, 70},
    {"Unión Apis", "SOL_APIS_UNION", Copia::Simple, 80},
    {"Explotaciones Agrarias", "SOL_EXPLOTACIONES_AGRARIAS", Copia::Parcelas, 90},
    {"Garantias", "SOL_GARANTIA_ACTIVIDADES", Copia::Simple, 100},
    {"Marcas", "SOL_MARCAS_COMERCIALES", Copia::Simple, 110},
    {"Marcas Manipulación", "SOL_MARCAS_COMERCIALES_M", Copia::Simple, 120},
    {"Notificaciones", "SOL_NOTIFICACIONES_API", Copia::Simple, 130},
    {"Operadores Manipuladores", "SOL_OPER_MANIPULADORES", Copia::Simple, 140},
    {"Operadores Manipuladores M", "SOL_OPER_MANIPULADORES_M", Copia::Simple, 150},
    {"Proveedores", "SOL_OPER_PROVEEDORES", Copia::Simple, 160},
    {"Parcelas API", "SOL_PARCELAS_API", Copia::Simple, 170},
    {"Documentos", "SOL_DOCUMENTOS", Copia::Simple, 180},
    {"Parametros Documentos", "SOL_PARAMETROS_DOC_MODIFICACION", Copia::Declaracion, 190},
};

// What declarations of versions before 300 get in the columns those versions lack.
const std::pair<const char*, const char*> kValoresDeclaracion[] = {
    {"T_CHECKESTATUTOS", "N"},
    {"T_CHECKCONSEJO", "N"},
    {"T_CHECKREPRESENTANTE", "N"},
    {"T_CHECKSOCIALES", "N"},
    {"T_CHECKPRODUCTORES", "N"},
    {"T_CHECKPARCELAS", "N"},
    {"T_CHECKSSTT", "N"},
    {"T_CHECKENTIDADCERT", "N"},
    {"T_CHECKCULTIVOS", "N"},
    {"T_CHECKOTRAS", "N"},
    {"T_OTRAS", ""},
    {"T_MODIFICACIONES", ""},
    {"T_DOCESTATUTOS", "N"},
    {"T_DOCCONSEJO", "N"},
    {"T_DOCREPRESENTANTE", "N"},
    {"T_DOCCONTRATO", "N"},
    {"T_DOCZERVAMOVIL", "N"},
    {"T_DOCAUDITORIA", "N"},
    {"T_DOCSSTT", "N"},
    {"T_DOCENTIDADCERT", "N"},
    {"T_DOCOTRAS", "N"},
    {"T_OTRAS2", ""},
};

// The municipality that was renumbered: province 23, 901 became 900.
constexpr qint64 kProvinciaRenumerada = 23;
constexpr qint64 kMunicipioAntiguo = 901;
constexpr qint64 kMunicipioNuevo = 900;

const QString kMunicipios = QStringLiteral("MUNICIPIOS");
const QString kColProvincia = QStringLiteral("C_PROVINCIA");
const QString kColMunicipio = QStringLiteral("C_MUNICIPIO");
const QString kColCatastral = QStringLiteral("C_CATASTRAL");

std::optional<qint64> comoNumero(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return std::nullopt;
    bool ok = false;
    const double d = v.toString().trimmed().toDouble(&ok);
    if (!ok || d != static_cast<double>(static_cast<qint64>(d))) return std::nullopt;
    return static_cast<qint64>(d);
}

bool estaVacio(const QVariant& v) {
    return !v.isValid() || v.isNull() || v.toString().trimmed().isEmpty();
}

QString sentenciaInsercion(const QString& tabla, const QStringList& columnas) {
    QStringList nombres, marcas;
    for (const QString& c : columnas) {
        nombres << db::identificadorSql(c);
        marcas << QStringLiteral("?");
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(db::identificadorSql(tabla), nombres.join(QLatin1Char(',')),
             marcas.join(QLatin1Char(',')));
}

// Copies the request tables of the previous database into the work copy. Every source column
// goes into the target column of the same name; each table is one transaction of the target.
class CopiaTablas {
  public:
    CopiaTablas(db::Connection& origen, db::Connection& destino, QString rutaDestino, int anterior,
                int nueva, Trabajando& trabajando, std::function<void()> tablaCopiada)
        : origen_(origen),
          destino_(destino),
          rutaDestino_(std::move(rutaDestino)),
          anterior_(anterior),
          nueva_(nueva),
          trabajando_(trabajando),
          tablaCopiada_(std::move(tablaCopiada)) {}

    // False when a SIGTERM stopped it, before a table or within one (whose rows are then
    // rolled back): the tables copied so far stay, as a kill there would leave them.
    bool copiarTodas() {
        for (const PasoCopia& paso : kPasosCopia) {
            if (finPedido()) return false;
            const QString etiqueta = QString::fromUtf8(paso.etiqueta);
            trabajando_.fijarTexto(QStringLiteral("Migrando datos de ") + etiqueta +
                                   QStringLiteral("..."));
            try {
                if (!copiarTabla(paso)) return false;
            } catch (const std::exception& e) {
                const auto* bd = dynamic_cast<const db::Error*>(&e);
                const QString fallo =
                    QStringLiteral("Error en la copia de datos de ") + etiqueta +
                    (bd && bd->sinEspacio()
                         ? QStringLiteral(".\n") + textoSinEspacio(rutaDestino_)
                         : QStringLiteral(".\n(") +
                               (bd ? bd->descripcion() : QString::fromLocal8Bit(e.what())) +
                               QLatin1Char(')'));
                throw db::Error(bd ? bd->numero() : errores::Generico, fallo, kFuenteMigracion);
            }
            trabajando_.fijarValor(paso.barra);
            tablaCopiada_();
        }
        return true;
    }

  private:
    // The target's spelling of each source column; a source column the target lacks fails.
    QStringList columnasDestino(const QString& tabla) {
        const QStringList deOrigen = origen_.columns(tabla);
        if (deOrigen.isEmpty())
            throw db::Error(
                errores::Generico,
                QStringLiteral("La base de datos anterior no tiene la tabla %1.").arg(tabla));
        const QStringList deDestino = destino_.columns(tabla);
        QStringList columnas;
        for (const QString& c : deOrigen) {
            const qsizetype i = indice(deDestino, c);
            if (i < 0) throw faltaColumna(tabla, c);
            columnas << deDestino[i];
        }
        return columnas;
    }

    static db::Error faltaColumna(const QString& tabla, const QString& columna) {
        return db::Error(
            errores::Generico,
            QStringLiteral("La tabla %1 de la base de datos nueva no tiene la columna %2.")
                .arg(tabla, columna));
    }

    static qsizetype indice(const QStringList& columnas, const QString& nombre) {
        for (qsizetype i = 0; i < columnas.size(); ++i)
            if (columnas[i].compare(nombre, Qt::CaseInsensitive) == 0) return i;
        return -1;
    }

    // False when a SIGTERM came before the last row was written.
    bool copiarTabla(const PasoCopia& paso) {
        const QString tabla = QString::fromLatin1(paso.tabla);
        QStringList columnas = columnasDestino(tabla);
        const qsizetype leidas = columnas.size();

        QStringList seleccion;
        for (const QString& c : columnas) seleccion << db::identificadorSql(c);
        db::Statement lectura = origen_.prepare(
            QStringLiteral("SELECT %1 FROM %2")
                .arg(seleccion.join(QLatin1Char(',')), db::identificadorSql(tabla)));

        // Values put into the row after it is read: position and value.
        std::vector<std::pair<qsizetype, QVariant>> fijos;
        if (paso.copia == Copia::Declaracion && anterior_ < kVersionDeclaracion &&
            nueva_ >= kVersionDeclaracion) {
            const QStringList deDestino = destino_.columns(tabla);
            for (const auto& [columna, valor] : kValoresDeclaracion) {
                const QString nombre = QString::fromLatin1(columna);
                qsizetype i = indice(columnas, nombre);
                if (i < 0) {
                    if (indice(deDestino, nombre) < 0) throw faltaColumna(tabla, nombre);
                    columnas << nombre;
                    i = columnas.size() - 1;
                }
                fijos.emplace_back(i, QString::fromLatin1(valor));
            }
        }

        const qsizetype provincia = indice(columnas, kColProvincia);
        const qsizetype municipio = indice(columnas, kColMunicipio);
        const bool renumerar =
            (paso.copia == Copia::Parcelas || paso.copia == Copia::Productores) && provincia >= 0 &&
            provincia < leidas && municipio >= 0 && municipio < leidas;
        const bool productores = paso.copia == Copia::Productores && renumerar;

        db::Transaction transaccion(destino_);
        db::Statement insercion = destino_.prepare(sentenciaInsercion(tabla, columnas));
        // A producer whose municipality is not found keeps the table's default there.
        std::optional<db::Statement> sinMunicipio;
        if (productores) {
            QStringList resto = columnas;
            resto.removeAt(municipio);
            sinMunicipio.emplace(destino_.prepare(sentenciaInsercion(tabla, resto)));
        }

        // Closed after the last row and on failure.
        struct CierreBaseDatos {
            bool abierta = false;
            ~CierreBaseDatos() {
                if (abierta) CerrarBaseDatos();
            }
        } cierre;
        if (productores) {
            // The lookups go through the data-access object over the database still in use.
            AbreBD();
            cierre.abierta = true;
        }

        QVariantList valores(columnas.size());
        while (lectura.step()) {
            // A large table takes seconds: the end asked for is not kept waiting for it.
            if (finPedido()) return false;
            for (qsizetype i = 0; i < leidas; ++i) valores[i] = lectura.value(static_cast<int>(i));
            for (const auto& [i, valor] : fijos) valores[i] = valor;

            bool escribirMunicipio = true;
            if (renumerar) {
                const QVariant p = valores[provincia];
                const QVariant m = valores[municipio];
                if (productores) {
                    const std::optional<QVariant> nuevo = municipioProductor(p, m);
                    escribirMunicipio = nuevo.has_value();
                    if (nuevo) valores[municipio] = *nuevo;
                }
                if (comoNumero(p) == kProvinciaRenumerada && comoNumero(m) == kMunicipioAntiguo) {
                    valores[municipio] = kMunicipioNuevo;
                    escribirMunicipio = true;
                }
            }

            if (escribirMunicipio) {
                insercion.reset();
                insercion.bindAll(valores);
                insercion.run();
            } else {
                QVariantList resto = valores;
                resto.removeAt(municipio);
                sinMunicipio->reset();
                sinMunicipio->bindAll(resto);
                sinMunicipio->run();
            }
        }
        transaccion.commit();
        return true;
    }

    bool buscarMunicipio(const QString& columna, const QVariant& p, const QVariant& m) {
        return gAccesoDatos->LeerFila(
            kMunicipios,
            kColProvincia + QStringLiteral(" = ? AND ") + columna + QStringLiteral(" = ?"), {p, m});
    }

    // The producer's municipality as a cadastral code; none when it is not found, and then
    // the column is not written. An empty province or municipality finds nothing.
    std::optional<QVariant> municipioProductor(const QVariant& p, const QVariant& m) {
        if (estaVacio(p) || estaVacio(m)) return std::nullopt;
        const bool soloEstadisticos =
            (anterior_ == 202 || anterior_ == 203) && nueva_ >= kVersionCodigosCatastrales;
        if (!soloEstadisticos && buscarMunicipio(kColCatastral, p, m)) return m;
        if (buscarMunicipio(kColMunicipio, p, m))
            return gAccesoDatos->campo(kMunicipios, kColCatastral);
        return std::nullopt;
    }

    db::Connection& origen_;
    db::Connection& destino_;
    QString rutaDestino_;
    int anterior_;
    int nueva_;
    Trabajando& trabajando_;
    std::function<void()> tablaCopiada_;
};

// Whether the database at `ruta` holds the running program's version, as the start-up requires
// of pi.mdb. One that does not open or read is not.
bool esDeEstaVersion(const QString& ruta) {
    try {
        return db::Connection::open(ruta, claveBaseDatos())
                   ->scalar(QStringLiteral("SELECT VERSION_EXE FROM VERSIONES"))
                   .toString() == versionPrograma();
    } catch (const std::exception&) {
        return false;
    }
}

// Whether both files can be read and hold the same bytes.
bool mismoContenido(const QString& a, const QString& b) {
    QFile fa(a), fb(b);
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly) || fa.size() != fb.size())
        return false;
    constexpr qint64 kBloque = 1 << 20;
    while (!fa.atEnd()) {
        const QByteArray ba = fa.read(kBloque);
        if (ba.isEmpty() || ba != fb.read(kBloque)) return false;
    }
    return fb.atEnd();
}

// "ok" when the engine finds every page and index of the file sound; otherwise what it found.
QString comprobarBase(const QString& ruta, const QString& clave) {
    try {
        return db::Connection::open(ruta, clave)
            ->scalar(QStringLiteral("PRAGMA quick_check(1)"))
            .toString();
    } catch (const db::Error& e) {
        return e.descripcion();
    }
}

}  // namespace

// ---------------------------------------------------------------- cMigracion

cMigracion::cMigracion(std::unique_ptr<OperacionesFichero> ficheros, AvisoMigracion aviso,
                       FabricaTrabajando fabrica)
    : ficheros_(ficheros ? std::move(ficheros) : std::make_unique<OperacionesFichero>()),
      aviso_(std::move(aviso)),
      fabrica_(std::move(fabrica)) {}

cMigracion::~cMigracion() = default;

bool cMigracion::EjecutarMigracion() {
    try {
        const QString indicador = ruta(kFicheroIndicador);
        if (!ficheros_->existe(indicador)) {
            sMostrarMensaje(QStringLiteral("[EI002] Se ha detectado un posible error en la "
                                           "instalación de la aplicación."),
                            QStringLiteral("M"));
            return false;
        }
        // Pending while the first line holds text.
        // Read as the file it is: a pipe in its place would hold the start-up for ever.
        QString motivo;
        const int fd = abrirSinEnlace(indicador, O_RDONLY, &motivo);
        QFile flag;
        if (fd < 0 || !flag.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
            if (fd >= 0) ::close(fd);
            return fallo(QStringLiteral("No se ha podido leer el fichero %1: %2.")
                             .arg(QString::fromLatin1(kFicheroIndicador),
                                  fd < 0 ? motivo : flag.errorString()));
        }
        const QByteArray inicio = flag.read(1);
        flag.close();
        if (inicio.isEmpty() || inicio[0] == '\r' || inicio[0] == '\n') return true;

        if (!ficheros_->existe(ruta(kFicheroBaseNueva))) {
            sMostrarMensaje(QStringLiteral("[EI001] Se ha detectado un posible error en la "
                                           "instalación de la aplicación."),
                            QStringLiteral("M"));
            return false;
        }
        // First start after a first installation: nothing to keep, nothing to ask.
        if (!ficheros_->existe(ruta(kFicheroBaseActual)))
            return prepararTrabajo() && ponerEnUso(std::nullopt) && vaciarIndicador();
        // A run stopped after putting the new database in place but before emptying the flag:
        // pi.mdb is already its result, and taking it for the previous database would convert
        // its producers' municipalities a second time.
        if (esDeEstaVersion(ruta(kFicheroBaseActual))) return vaciarIndicador();

        const Respuesta respuesta = interaccion().mensajeSistema(
            kTituloMigracion,
            QStringLiteral("Se ha detectado una nueva versión de la aplicación y se va a "
                           "proceder a la actualización del programa. \n¿Desea mantener los "
                           "datos de la versión anterior?"),
            Botones::SiNoSinEscape, Icono::Ninguno);
        // Without the data the new database starts empty; the previous one is kept as number 0.
        if (respuesta == Respuesta::No)
            return prepararTrabajo() && ponerEnUso(0) && vaciarIndicador();
        // Only "Sí" carries the data over; no other answer may give it away.
        if (respuesta != Respuesta::Si) return false;
        return migrar();
    } catch (const std::exception& e) {
        const auto* bd = dynamic_cast<const db::Error*>(&e);
        return fallo(bd ? bd->descripcion() : QString::fromLocal8Bit(e.what()));
    }
}

bool cMigracion::migrar() {
    trabajando_ = CargarTrabajando(fabrica_);
    trabajando_->fijarLimites(0, 200);
    trabajando_->fijarValor(0);
    trabajando_->fijarTexto(QStringLiteral("Iniciando migración..."));
    trabajando_->mostrar();
    if (!prepararTrabajo()) return false;

    const QString clave = claveBaseDatos();
    conexionTrabajo_ = db::Connection::open(ruta(kFicheroBaseTrabajo), clave);
    conexionAnterior_ = db::Connection::open(ruta(kFicheroBaseActual), clave);
    versionNueva_ = leerVersion(*conexionTrabajo_);
    versionAnterior_ = leerVersion(*conexionAnterior_);
    if (versionAnterior_ < kVersionMinimaMigrable)
        return fallo(
            QStringLiteral("[EI003] La migración de datos solo está disponible para la "
                           "versión 2.0.2 y posteriores."));

    const bool copiadas =
        CopiaTablas(*conexionAnterior_, *conexionTrabajo_, ruta(kFicheroBaseTrabajo),
                    versionAnterior_, versionNueva_, *trabajando_,
                    [this] { avisar(PuntoMigracion::TablaCopiada); })
            .copiarTodas();
    conexionTrabajo_.reset();
    conexionAnterior_.reset();
    // A SIGTERM: the program ends with pi.mdb and the flag as they were, without a message
    // no one would answer; the next start runs the migration again.
    if (!copiadas) {
        trabajando_.reset();
        return false;
    }

    if (!ponerEnUso(versionAnterior_)) return false;

    trabajando_->fijarValor(200);
    trabajando_->fijarTexto(QStringLiteral("Finalizada migración"));
    interaccion().mensajeSistema(kTituloMigracion,
                                 QStringLiteral("Finalizada migración de datos con éxito."),
                                 Botones::Aceptar, Icono::Ninguno);
    trabajando_.reset();
    return vaciarIndicador();
}

// A fresh work copy of the new database: an earlier one is deleted first, with the engine's
// files an interrupted run left beside it, which would otherwise be played into the copy.
bool cMigracion::prepararTrabajo() {
    const QString nueva = ruta(kFicheroBaseNueva);
    const QString trabajo = ruta(kFicheroBaseTrabajo);
    QString motivo;
    if (borrarConFicherosDelMotor(trabajo, &motivo) && ficheros_->copiar(nueva, trabajo, &motivo)) {
        avisar(PuntoMigracion::CopiaTrabajo);
        return true;
    }
    return fallo(conMotivo(QStringLiteral("No se ha podido copiar %1 en %2")
                               .arg(QString::fromLatin1(kFicheroBaseNueva),
                                    QString::fromLatin1(kFicheroBaseTrabajo)),
                           motivo) +
                 seConserva());
}

// Puts the work copy in place of pi.mdb. With `numeroAnterior`, the previous pi.mdb is first
// kept as a copy under that number; pi.mdb is replaced only once that copy exists, and in one
// step, so it is always either the previous database or the new one.
bool cMigracion::ponerEnUso(std::optional<int> numeroAnterior) {
    const QString actual = ruta(kFicheroBaseActual);
    const QString trabajo = ruta(kFicheroBaseTrabajo);
    QString conservada;
    bool copiada = false;
    QString motivo;
    const QString comprobacion = comprobarBase(trabajo, claveBaseDatos());
    if (comprobacion != QLatin1String("ok"))
        return fallo(QStringLiteral("La base de datos nueva (%1) está dañada: %2.")
                         .arg(QString::fromLatin1(kFicheroBaseTrabajo), comprobacion) +
                     seConserva());
    if (numeroAnterior) {
        // A crash may have left pi.mdb half written beside the journal that undoes it: opening
        // it plays that journal back, so the copy is the database as committed and no journal
        // is left to be played into the new database that takes its name. A file that does not
        // open is kept as it is.
        try {
            db::Connection::open(actual, claveBaseDatos());
        } catch (const std::exception&) {
        }
        conservada = rutaConservada(*numeroAnterior, actual);
        // A run stopped before the replacement already made this copy: it is used again.
        copiada = !ficheros_->existe(conservada);
        if (copiada && !ficheros_->copiar(actual, conservada, &motivo))
            return fallo(conMotivo(QStringLiteral("No se ha podido guardar una copia de la base "
                                                  "de datos anterior como %1")
                                       .arg(QFileInfo(conservada).fileName()),
                                   motivo) +
                         seConserva());
        avisar(PuntoMigracion::AnteriorConservada);
    }
    // What the engine still keeps beside pi.mdb belongs to the previous file (a journal of one
    // that did not open): it goes with the kept copy, never into the new database.
    for (const QString& delMotor : db::ficherosDelMotor(actual)) {
        if (!ficheros_->existe(delMotor)) continue;
        const bool apartado =
            conservada.isEmpty() ? ficheros_->borrar(delMotor, &motivo)
                                 : ficheros_->reemplazar(
                                       delMotor, conservada + delMotor.mid(actual.size()), &motivo);
        if (!apartado)
            return fallo(QStringLiteral("No se ha podido apartar el fichero %1: %2.")
                             .arg(QFileInfo(delMotor).fileName(), motivo) +
                         seConserva());
    }
    if (!ficheros_->reemplazar(trabajo, actual, &motivo)) {
        // pi.mdb is still the previous database: the copy just made is not needed.
        if (copiada) ficheros_->borrar(conservada, nullptr);
        return fallo(QStringLiteral("No se ha podido poner la base de datos nueva en lugar de "
                                    "la anterior: %1.")
                         .arg(motivo) +
                     seConserva());
    }
    avisar(PuntoMigracion::BaseEnUso);
    return true;
}

bool cMigracion::borrarConFicherosDelMotor(const QString& ruta, QString* motivo) {
    QStringList ficheros = db::ficherosDelMotor(ruta);
    ficheros << ruta;
    for (const QString& f : ficheros)
        if (ficheros_->existe(f) && !ficheros_->borrar(f, motivo)) return false;
    return true;
}

// "PI_OLD" + number + ".MDB"; when a kept database has that name, "_1", "_2"... after the
// number, which always stays the version's. A kept database with the same bytes as `actual`
// is already its copy, and its name is given instead.
QString cMigracion::rutaConservada(int numero, const QString& actual) {
    const QString base = QString::fromLatin1(kPrefijoBaseAnterior) + QString::number(numero);
    for (int sufijo = 0;; ++sufijo) {
        const QString nombre = base +
                               (sufijo ? QLatin1Char('_') + QString::number(sufijo) : QString()) +
                               QStringLiteral(".MDB");
        const QString ruta = rutaEnPrograma(nombre);
        if (!ficheros_->existe(ruta) || mismoContenido(ruta, actual)) return ruta;
    }
}

void cMigracion::avisar(PuntoMigracion punto) {
    if (aviso_) aviso_(punto);
}

bool cMigracion::vaciarIndicador() {
    QString motivo;
    if (ficheros_->vaciar(ruta(kFicheroIndicador), &motivo)) return true;
    return fallo(QStringLiteral("La base de datos nueva ya está en uso, pero no se ha podido "
                                "vaciar el fichero %1: %2.")
                     .arg(QString::fromLatin1(kFicheroIndicador), motivo));
}

QString cMigracion::seConserva() {
    if (!ficheros_->existe(ruta(kFicheroBaseActual))) return {};
    return QStringLiteral(" La base de datos anterior se conserva sin cambios.");
}

QString cMigracion::ruta(const char* fichero) {
    return rutaEnPrograma(QString::fromLatin1(fichero));
}

// Ends the migration with failure: closes what is open, removes the work copy (the next run
// makes a fresh one, and on a full disk it holds the room the user needs), then says why.
bool cMigracion::fallo(const QString& texto) {
    conexionTrabajo_.reset();
    conexionAnterior_.reset();
    trabajando_.reset();
    borrarConFicherosDelMotor(ruta(kFicheroBaseTrabajo), nullptr);
    sMostrarMensaje(texto, QStringLiteral("M"));
    return false;
}

}  // namespace pi
