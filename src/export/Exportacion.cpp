#include "export/Exportacion.h"

#include "app/Errores.h"
#include "app/Globales.h"
#include "app/LongitudesRegistro.h"
#include "app/Mensajes.h"
#include "app/Puntero.h"
#include "app/Shell.h"
#include "common/ClavesSolicitud.h"
#include "common/DigitoControl.h"
#include "common/MarcaSN.h"
#include "common/Validadores.h"
#include "export/LecturaExportacion.h"
#include "export/ParcelasSinFila.h"
#include "export/Registros.h"
#include "platform/core/Contexto.h"
#include "platform/core/Fallo.h"
#include "platform/core/EscrituraEntera.h"
#include "platform/core/ImpedimentosNombre.h"
#include "platform/core/MotivosFichero.h"
#include "platform/core/Interaccion.h"
#include "platform/core/NumerosError.h"
#include "platform/db/Database.h"
#include "platform/db/Identificador.h"
#include "platform/text/Ansi.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include <cmath>
#include <memory>
#include <optional>

namespace pi {

namespace {

const char* const kRecuento[][2] = {
    {"SOL_NOTIFICACIONES_API", "CI_SOLICITUD"},  {"SOL_SERVICIOS_TECNICOS", "CI_SOLICITUD"},
    {"SOL_TITULOS_SSTT", "CI_SOLICITUD"},        {"SOL_UHCS", "CI_SOLICITUD"},
    {"SOL_PRODUCTORES_API", "CI_SOLICITUD"},     {"SOL_PARCELAS_API", "CI_SOLICITUD"},
    {"SOL_ACTIVIDADES", "CI_SOLICITUD"},         {"SOL_EXPLOTACIONES_AGRARIAS", "CI_SOLICITUD"},
    {"SOL_OPER_PROVEEDORES", "CI_SOLICITUD_DE"}, {"SOL_OPER_MANIPULADORES", "CI_SOLICITUD_PARA"},
    {"SOL_MARCAS_COMERCIALES", "CI_SOLICITUD"},  {"SOL_GARANTIA_ACTIVIDADES", "CI_SOLICITUD"},
    {"SOL_APIS_UNION", "CI_SOLICITUD"},          {"SOL_DOCUMENTOS", "CI_SOLICITUD"},
};

// The record groups after SOL and SOO, in the order of the file: the progress label, the
// row-count entries that make its share of the bar, and its writer.
struct Grupo {
    const char* etiqueta;
    int desde;
    int hasta;
    bool (*escritor)(ContextoExportacion&);
    bool avanceInterno = false;  // the bar moves within its share as lines are written
};
const Grupo kGrupos[] = {
    {"Exportando datos de las notificaciones API ...", 1, 1, ExportaNotificacionesAPI},
    {"Exportando datos de los servicios técnicos y sus datos asociados...", 2, 3,
     ExportaServiciosTecnicos},
    {"Exportando las unidades homogéneas de cultivo ...", 4, 4, ExportaUHCs},
    {"Exportando datos de los productores ...", 5, 5, ExportaProductores},
    {"Exportando datos de las parcelas ...", 6, 6, ExportaParcelas},
    {"Exportando actividades y sus datos asociados ...", 7, 12, ExportaActividades, true},
    {"Exportando datos de las APIs que forman la unión ...", 13, 13, ExportaAPIsUnion},
    {"Exportando datos de los documentos ...", 14, 14, ExportaDocumentos},
};

// The progress window of a shown run with the editor disabled behind it; both are put back
// on every way out. A silent run has neither.
class Progreso {
  public:
    Progreso(const VentanaExportacion& ventana, bool mostrar) : ventana_(ventana) {
        if (!mostrar) return;
        reloj_.start();
        trabajando_ = CargarTrabajando(ventana.fabrica);
        trabajando_->fijarLimites(0, 100);
        trabajando_->fijarTexto(QStringLiteral("Generando fichero ..."));
        if (ventana_.habilitarEditor) ventana_.habilitarEditor(false);
        trabajando_->mostrar();
    }
    ~Progreso() {
        if (!trabajando_) return;
        trabajando_.reset();
        if (ventana_.habilitarEditor) ventana_.habilitarEditor(true);
    }
    Progreso(const Progreso&) = delete;
    Progreso& operator=(const Progreso&) = delete;

    void texto(const QString& t) {
        if (trabajando_) trabajando_->fijarTexto(t);
    }
    void iniciar(const RecuentoRegistros& recuento) {
        recuento_ = recuento;
        total_ = 0;
        for (qint64 n : recuento) total_ += n;
        avanzar(0, 0);
    }
    // The bar moves on by the entries' share: above its maximum it stays there, otherwise
    // it is rounded half to even.
    void avanzar(int desde, int hasta) {
        if (!trabajando_ || total_ <= 0) return;
        fijar(trabajando_->valor(), filas(desde, hasta));
    }
    // The bar moves within the entries' share, one row per line written, repainted at most
    // every 50 ms so that a long group does not look frozen; terminar() puts it at the end.
    std::function<void()> avanceInterno(int desde, int hasta) {
        if (!trabajando_ || total_ <= 0) return {};
        base_ = trabajando_->valor();
        cuota_ = filas(desde, hasta);
        hechas_ = 0;
        pintado_ = ahora();
        return [this] {
            ++hechas_;
            const qint64 t = ahora();
            if (t - pintado_ < 50) return;
            pintado_ = t;
            fijar(base_, std::min(hechas_, cuota_));
            trabajando_->barTrabajando_Click();
        };
    }
    void terminar() { fijar(base_, cuota_); }

  private:
    qint64 ahora() const { return ventana_.reloj ? ventana_.reloj() : reloj_.elapsed(); }
    qint64 filas(int desde, int hasta) const {
        qint64 n = 0;
        for (int i = desde; i <= hasta; ++i) n += recuento_[size_t(i)];
        return n;
    }
    void fijar(int base, qint64 n) {
        if (!trabajando_ || total_ <= 0) return;
        const double v = base + double(n) * 100.0 / double(total_);
        trabajando_->fijarValor(v > trabajando_->maximo() ? trabajando_->maximo()
                                                          : int(std::nearbyint(v)));
    }

    const VentanaExportacion& ventana_;
    std::unique_ptr<Trabajando> trabajando_;
    RecuentoRegistros recuento_{};
    qint64 total_ = 0;
    int base_ = 0;
    qint64 cuota_ = 0;
    qint64 hechas_ = 0;
    QElapsedTimer reloj_;
    qint64 pintado_ = 0;  // when the bar was last repainted within a group
};

// The activities read their parcels one activity after another, so the pages of a request
// whose activities interleave are read once per activity; the run keeps up to 128 MB of them
// (only what it reads takes memory) and gives the connection its own setting back.
class CacheAmplia {
  public:
    explicit CacheAmplia(db::Connection& bd) : bd_(bd) {
        anterior_ = bd_.scalar(QStringLiteral("PRAGMA cache_size"));
        bd_.exec(QStringLiteral("PRAGMA cache_size = -131072"));
    }
    ~CacheAmplia() {
        try {
            bd_.exec(QStringLiteral("PRAGMA cache_size = %1").arg(anterior_.toLongLong()));
        } catch (const std::exception&) {
            // The setting only matters for speed.
        }
    }
    CacheAmplia(const CacheAmplia&) = delete;
    CacheAmplia& operator=(const CacheAmplia&) = delete;

  private:
    db::Connection& bd_;
    QVariant anterior_;
};

// Runs one of the driver's steps that write; it returns false while the disk is
// write-protected, and the user may retry it or give up (false).
bool reintentando(const std::function<bool()>& paso) {
    while (!paso()) {
        const Respuesta r = interaccion().mensajeSistema(
            QString::fromUtf8(kTituloAplicacion),
            QStringLiteral("Compruebe que el disco no está protegido contra escritura."),
            Botones::ReintentarCancelar, Icono::Error);
        if (r != Respuesta::Reintentar) return false;
    }
    return true;
}

QDate hoy(const VentanaExportacion& ventana) {
    return ventana.hoy ? ventana.hoy() : QDate::currentDate();
}

const char* const kVersionPaveza =
    "A partir de la versión 1.6.3 es posible exportar los datos a la aplicación PAVEZA.";

void avisar(const QString& texto) {
    sMostrarMensaje(texto, QStringLiteral("M"));
}

// Whether the file can take the name `destino`: while a write protection keeps it (the file's
// or the folder's), the user may retry or give up (false); anything else that keeps it, a
// folder at the name, is told with why (false).
bool nombreLibre(const QString& destino) {
    std::optional<Impedimento> impedimento;
    const bool sinProteccion = reintentando([&] {
        impedimento = impedimentoParaNombre(destino);
        return !impedimento || !impedimento->protegido;
    });
    if (sinProteccion && impedimento)
        avisar(conMotivo(
            QStringLiteral("No se puede crear el fichero ") + QDir::toNativeSeparators(destino),
            impedimento->motivo));
    return sinProteccion && !impedimento;
}

// The file being written beside the final one under a work file's name. It goes when the run
// ends without having taken the final file's place.
class FicheroExportando : public QFile {
  public:
    using QFile::QFile;
    ~FicheroExportando() override {
        if (!propio_ || colocado_) return;
        close();
        remove();
    }
    bool crear() {
        // The lines reach it in blocks of their own: a write fails with the system's reason.
        propio_ = open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered);
        return propio_;
    }
    void colocado() { colocado_ = true; }

  private:
    bool propio_ = false;
    bool colocado_ = false;
};

// The work files of an export are named after its final file and marked as the program's.
QString marcaTrabajo(const QString& destino) {
    return QFileInfo(destino).fileName() + QStringLiteral(".PI_EXPORTA_");
}

// One run of the export in two steps: the content, built whole before anything is asked, and
// then the file (or, silent, the code) it gives.
class Generacion {
  public:
    Generacion(qint64 codigo, bool silencioso, bool modoPaveza, const QString& tipoActividad,
               std::optional<int> tipoSolicitud, const VentanaExportacion& ventana)
        : codigo_(codigo),
          silencioso_(silencioso),
          tipoActividad_(tipoActividad),
          tipoSolicitud_(tipoSolicitud),
          ventana_(ventana) {
        estado_.modoAplicacionCentral = modoPaveza;
    }

    const EstadoExportacion& estado() const { return estado_; }
    // The holder's CIF/NIF of the stored request; "" before it is read.
    const QString& cifNif() const { return cifNif_; }
    // Whether the deletion asked about was refused by the database (the user has been told).
    bool confirmacionRechazada() const { return confirmacionRechazada_; }

    // Every line of the file and its code, with the progress window of a shown run; false when
    // a value is refused or the request cannot be exported (the user has been told why).
    bool preparar() {
        Progreso progreso(ventana_, !silencioso_);
        return atrapando([&] { return construir(progreso); });
    }
    // The file in `carpeta` (an empty folder: false), or the code of a silent run, once
    // `confirmar` (none: nothing to commit) has committed the deletion the editor asked about.
    bool salir(const QString& carpeta, const std::function<bool()>& confirmar) {
        return atrapando([&] { return escribir(carpeta, confirmar); });
    }

  private:
    static bool atrapando(const std::function<bool()>& paso) {
        try {
            return paso();
        } catch (const std::exception& e) {
            MostrarError(e, QStringLiteral("Funciones"), QStringLiteral("GeneraFichero"));
            return false;
        }
    }

    bool construir(Progreso& progreso) {
        cClaseDatosDAO& dao = accesoDatosAbierto();
        const Instantanea solicitud = dao.LeerLista(
            QStringLiteral("SELECT * FROM SOLICITUDES WHERE CI_SOLICITUD = ?"), {codigo_});
        if (solicitud.alFinal()) {
            avisar(QStringLiteral("No se encuentra guardada la solicitud %1.").arg(codigo_));
            return false;
        }
        cifNif_ = sTextoValor(solicitud.campo(QStringLiteral("T_CIFNIF_TIT")));
        const QString& cifNif = cifNif_;
        progreso.texto(QStringLiteral("Exportando información de la solicitud con CIF/NIF ") +
                       cifNif);

        // The coverage of the kind's records; a recognition request keeps the last table.
        CargarLongitudesRegistro(tipoActividad_);
        if (gLongitudesRegistro.isEmpty()) CargarLongitudesRegistro(QStringLiteral("O"));
        calculo_.emplace(gLongitudesRegistro);
        // The key's rule also keeps the file's name inside its folder.
        if (!calculo_->anadirClave(cifNif)) {
            avisar(calculo_->motivo());
            return false;
        }
        tipoSolicitud_ =
            tipoSolicitud_.value_or(solicitud.campo(QStringLiteral("C_TIPO_SOLICITUD")).toInt());
        tApi_ = sTextoValor(solicitud.campo(QStringLiteral("T_API")));
        if (!silencioso_) {
            progreso.iniciar(ContarRegistrosSolicitud(codigo_));
            progreso.texto(QStringLiteral("Exportando datos de la solicitud"));
        }

        salida_.emplace(*calculo_, !silencioso_);
        SalidaRegistros& salida = *salida_;
        LecturaExportacion lectura(baseDatosAbierta());
        CacheAmplia cache(baseDatosAbierta());
        const FilasNombradas filasNombradas(baseDatosAbierta(), codigo_);
        ContextoExportacion c{dao, codigo_, cifNif, tipoActividad_, salida, estado_, lectura};
        c.filasNombradas = &filasNombradas;
        const auto parar = [&] {
            if (!salida.motivo().isEmpty()) avisar(salida.motivo());
            return false;
        };
        if (!ExportaSolicitud(solicitud, c) || !ExportaSolicitudOperador(solicitud, c))
            return parar();
        for (const Grupo& g : kGrupos) {
            progreso.texto(QString::fromUtf8(g.etiqueta));
            if (g.avanceInterno) {
                c.lineaActividad = progreso.avanceInterno(g.desde, g.hasta);
                if (!g.escritor(c)) return parar();
                c.lineaActividad = nullptr;
                progreso.terminar();
            } else {
                progreso.avanzar(g.desde, g.hasta);
                if (!g.escritor(c)) return parar();
            }
        }

        // A parcel that names a row the request has not: no file, no code.
        if (estado_.parcelaSinFila)
            if (const std::optional<QString> rechazo = parcelasSinFilaNombrada(
                    baseDatosAbierta(), codigo_, tipoActividad_, silencioso_)) {
                avisar(*rechazo);
                return false;
            }
        codigoControl_ = sCampoNumerico(calculo_->codigo(), 5);
        return true;
    }

    bool escribir(const QString& carpeta, const std::function<bool()>& confirmar) {
        // The central application takes no file with a parcel it would reject.
        if (estado_.modoAplicacionCentral && !estado_.erroresExportacion.isEmpty() &&
            !estado_.exportacionCorrecta)
            return false;
        const auto confirmada = [&] {
            if (!confirmar || confirmar()) return true;
            confirmacionRechazada_ = true;
            return false;
        };
        if (silencioso_) {
            if (!confirmada()) return false;
            ponDigitoControl(codigoControl_, QString::number(codigo_));
            return true;
        }
        if (carpeta.isEmpty()) return false;
        QString nombre = sNombreFicheroExportacion(*tipoSolicitud_, tApi_, tipoActividad_, cifNif_);
        if (estado_.modoAplicacionCentral) nombre = sNombreConFecha(nombre, hoy(ventana_));
        const QString destino = QDir(carpeta).filePath(nombre);
        std::unique_ptr<FicheroExportando> trabajo;
        if (!nombreLibre(destino)) return false;
        if (!reintentando([&] { return crearTrabajo(carpeta, destino, trabajo); })) return false;
        Colocar_DC(*trabajo, *salida_, codigoControl_, QDir::toNativeSeparators(destino));
        // The deletion is committed only when nothing keeps the file from its name; when the
        // database refuses it, the work file goes and the rows stay.
        if (!nombreLibre(destino)) return false;
        if (!confirmada()) return false;
        ponDigitoControl(codigoControl_, QString::number(codigo_));
        return nombreLibre(destino) && colocar(*trabajo, destino);
    }

    // The work file beside the final one, after the work files that killed runs for the same
    // file left; false while the folder is write-protected.
    static bool crearTrabajo(const QString& carpeta, const QString& destino,
                             std::unique_ptr<FicheroExportando>& trabajo) {
        if (!QFileInfo(carpeta).isDir())
            throw Fallo(errores::AccesoRuta,
                        QStringLiteral("No se encuentra la carpeta %1.").arg(carpeta));
        const QString donde = QFileInfo(destino).path();
        borrarFicherosTrabajo(donde, marcaTrabajo(destino));
        trabajo = std::make_unique<FicheroExportando>(ficheroTrabajo(donde, marcaTrabajo(destino)));
        if (!trabajo->crear()) return false;
        darModoDelReemplazado(trabajo->handle(), destino);
        return true;
    }

    // The finished file takes its name, replacing an earlier one in one step; the run ends
    // well only once the folder holds the new name on the disk.
    static bool colocar(FicheroExportando& trabajo, const QString& destino) {
        QString motivo;
        if (!reemplazarFichero(trabajo.fileName(), destino, &motivo))
            throw Fallo(errores::PermisoDenegado,
                        QStringLiteral("No se puede crear el fichero %1: %2").arg(destino, motivo));
        trabajo.colocado();
        if (!asegurarCarpetaEnDisco(QFileInfo(destino).path(), &motivo))
            throw Fallo(errores::EntradaSalida,
                        QStringLiteral("No se puede asegurar el fichero %1 en el disco: %2")
                            .arg(destino, motivo));
        return true;
    }

    qint64 codigo_;
    bool silencioso_;
    QString tipoActividad_;
    std::optional<int> tipoSolicitud_;
    const VentanaExportacion& ventana_;
    EstadoExportacion estado_;
    QString cifNif_;
    QString tApi_;
    std::optional<CalculoDigitoControl> calculo_;
    std::optional<SalidaRegistros> salida_;
    QString codigoControl_;
    bool confirmacionRechazada_ = false;
};

}  // namespace

qint64 lCalcularRegistros(const QString& tabla, const QString& columna, qint64 codigo) {
    try {
        const Instantanea f = accesoDatosAbierto().LeerLista(
            QStringLiteral("SELECT Count(*) FROM ") + db::identificadorSql(tabla) +
                QStringLiteral(" WHERE ") + db::identificadorSql(columna) + QStringLiteral(" = ?"),
            {codigo});
        return f.alFinal() ? 0 : f.campo(0).toLongLong();
    } catch (const std::exception& e) {
        MostrarError(e, QStringLiteral("Funciones"), QStringLiteral("lCalcularRegistros"));
        return 0;
    }
}

RecuentoRegistros ContarRegistrosSolicitud(qint64 codigo) {
    RecuentoRegistros r{};
    r[0] = 1;
    for (size_t i = 0; i < std::size(kRecuento); ++i)
        r[i + 1] = lCalcularRegistros(QLatin1String(kRecuento[i][0]),
                                      QLatin1String(kRecuento[i][1]), codigo);
    return r;
}

namespace {

// The first kind of rows of stored request `codigo` that the file cannot number.
const ClaveFichero* claveDeMas(qint64 codigo) {
    const std::vector<ClaveFichero>& claves = clavesFichero();
    QStringList deMas;
    for (const ClaveFichero& c : claves)
        deMas << QStringLiteral(
                     "(SELECT COUNT(*) FROM (SELECT DISTINCT %1 FROM %2 WHERE %3 = ?1 AND %1 IS "
                     "NOT NULL LIMIT %4)) > %5")
                     .arg(db::identificadorSql(c.columna), db::identificadorSql(c.tabla),
                          db::identificadorSql(c.columnaSolicitud))
                     .arg(c.maximo + 1)
                     .arg(c.maximo);
    db::Statement s =
        baseDatosAbierta().prepare(QStringLiteral("SELECT ") + deMas.join(QStringLiteral(", ")));
    s.bind(1, codigo);
    if (!s.step()) return nullptr;
    for (size_t i = 0; i < claves.size(); ++i)
        if (s.int64(int(i)) != 0) return &claves[i];
    return nullptr;
}

// The parcels' refusal said before the export asks anything; true when it was said.
bool parcelasRechazadasAntes(qint64 codigo, const QString& tipoActividad) {
    try {
        const std::optional<QString> rechazo =
            parcelasSinFilaNombrada(baseDatosAbierta(), codigo, tipoActividad);
        if (rechazo) avisar(*rechazo);
        return rechazo.has_value();
    } catch (const std::exception& e) {
        MostrarError(e, QStringLiteral("Funciones"), QStringLiteral("ProcesoExportacion"));
        return true;
    }
}

}  // namespace

std::optional<QString> filasDeMasParaExportar(qint64 codigo) {
    if (const ClaveFichero* c = claveDeMas(codigo)) return avisoFilasDeMas(*c);
    return std::nullopt;
}

std::optional<QString> filasDeMasParaImprimir(qint64 codigo) {
    if (const ClaveFichero* c = claveDeMas(codigo)) return avisoFilasDeMasAlImprimir(*c);
    return std::nullopt;
}

QString sNombreFicheroExportacion(int tipoSolicitud, const QString& tApi,
                                  const QString& tipoActividad, const QString& cifNif) {
    QString prefijo;
    switch (tipoSolicitud) {
        case 1:
            prefijo = (marcadoSN(tApi) ? QStringLiteral("OPEAPI") : QStringLiteral("OPE")) +
                      (tipoActividad == QLatin1String("O") ? QStringLiteral("-OBT-")
                                                           : QStringLiteral("-MAN-"));
            break;
        case 2:
            prefijo = QStringLiteral("API");
            break;
        case 3:
            prefijo = QStringLiteral("UNI");
            break;
        default:
            break;
    }
    return prefijo + cifNif + QStringLiteral(".TXT");
}

QString sNombreConFecha(const QString& nombre, const QDate& fecha) {
    QString n = nombre;
    const qsizetype punto = n.lastIndexOf(QStringLiteral(".TXT"));
    return n.insert(punto < 0 ? n.size() : punto,
                    QLatin1Char('-') + fecha.toString(QStringLiteral("dd-MM-yyyy")));
}

bool bGenerarErroresPAVEZA(const QString& carpeta, const QString& cifNif, const QString& errores) {
    const QString titulos = QStringLiteral(
        "TIPO DE ERROR\tNº ORDEN P.A.\tIDENTIFICACIÓN P.A.\tPROVINCIA\t"
        "MUNICIPIO\tPOLIGONO\tPARCELA\tRECINTO\tSUBRECINTO\tSUPERFICIE PI\t"
        "U. MEDIDA\tVARIEDAD\tTIPO SUPERFICIE");
    const QString ruta = QDir(carpeta).filePath(cifNif + QStringLiteral("(ERRORES-PAVEZA).xls"));
    QString motivo;
    if (!text::escribirLineasAnsi(ruta, {titulos, errores}, &motivo)) {
        // The failure message has pointed to the list: the user hears why there is none.
        avisar(conMotivo(QStringLiteral("No se ha podido escribir el documento Excel de errores ") +
                             rutaParaMostrar(ruta),
                         motivo));
        return false;
    }
    return bAbrirConPrograma(ruta);
}

bool GeneraFichero(qint64 codigo, const QString& carpeta, bool silencioso, bool modoPaveza,
                   const QString& tipoActividad, const VentanaExportacion& ventana,
                   const AntesDeLaSalida& pasos) {
    if (carpeta.isEmpty()) return false;
    Generacion generacion(codigo, silencioso, modoPaveza, tipoActividad, std::nullopt, ventana);
    if (!generacion.preparar()) return false;
    if (pasos.preguntar && !pasos.preguntar()) return false;
    return generacion.salir(carpeta, pasos.confirmar);
}

bool ProcesoExportacion(qint64 codigo, const QString& cifNif, const QString& fecha,
                        const std::optional<QString>& campanya, int tipoSolicitud, bool modoPaveza,
                        const QString& tipoActividad, const VentanaExportacion& ventana,
                        const AntesDeLaSalida& pasos) {
    if (parcelasRechazadasAntes(codigo, tipoActividad)) return false;
    const QString paveza =
        modoPaveza ? QLatin1Char('\n') + QString::fromUtf8(kVersionPaveza) : QString();
    const auto fallo = [&] {
        return QStringLiteral("No se generó correctamente el fichero correspondiente a ") +
               QLatin1Char('\n') + QStringLiteral("la solicitud con CIF/NIF ") + cifNif +
               QLatin1Char('.') + paveza;
    };
    Generacion generacion(codigo, false, modoPaveza, tipoActividad, tipoSolicitud, ventana);
    // Whatever the file refuses is told before anything is asked.
    PunteroEspera();
    const bool preparada = generacion.preparar();
    PunteroNormal();
    if (!preparada) {
        avisar(fallo());
        return false;
    }
    if (pasos.preguntar && !pasos.preguntar()) return false;
    // A request whose editor leaves its campaign empty (kind "M") names only the date; one
    // stored without a date (a recognition request of an earlier version) names neither.
    const bool conCampanya = campanya && !campanya->trimmed().isEmpty();
    const QString pregunta =
        QStringLiteral("Se procederá a generar el fichero con los datos de la solicitud") +
        (fecha.trimmed().isEmpty() ? QString() : QStringLiteral(" con fecha ") + fecha) +
        (conCampanya ? QStringLiteral(" para la campaña ") + *campanya : QString()) +
        QStringLiteral(" . ") + QLatin1Char('\n') +
        QStringLiteral(" Este proceso puede tardar varios minutos. ¿Desea continuar?");
    if (sMostrarMensaje(pregunta, QStringLiteral("P")) != QLatin1String("S")) return false;
    try {
        const Instantanea fila = accesoDatosAbierto().LeerLista(
            QStringLiteral("SELECT T_API FROM SOLICITUDES WHERE CI_SOLICITUD = ?"), {codigo});
        const QString tApi = fila.alFinal() ? QString() : sTextoValor(fila.campo(0));
        QString nombre = sNombreFicheroExportacion(tipoSolicitud, tApi, tipoActividad, cifNif);
        if (modoPaveza) nombre = sNombreConFecha(nombre, hoy(ventana));
        const QString carpeta = sSeleccionarCarpeta(
            QStringLiteral("Seleccione la carpeta en la cual se creará el fichero de "
                           "exportación de datos ") +
            nombre);
        PunteroEspera();
        const bool hecho = generacion.salir(carpeta, pasos.confirmar);
        PunteroNormal();
        if (hecho) {
            avisar(QStringLiteral("El fichero para la exportación de datos ") + nombre +
                   QStringLiteral(" se ha generado correctamente.") + paveza);
            return true;
        }
        // A deletion the database refused has been told: nothing was exported.
        if (generacion.confirmacionRechazada()) return false;
        const EstadoExportacion& estado = generacion.estado();
        QString texto = fallo();
        if (modoPaveza && !estado.exportacionCorrecta)
            texto += QStringLiteral(
                " Si desea exportar dichos datos, debe solventar los errores del siguiente "
                "documento Excel y volver a ejecutar el proceso de exportación.");
        avisar(texto);
        if (modoPaveza && !estado.erroresExportacion.isEmpty() && !estado.exportacionCorrecta)
            bGenerarErroresPAVEZA(carpeta, generacion.cifNif(), estado.erroresExportacion);
    } catch (const std::exception& e) {
        PunteroNormal();
        MostrarError(e, QStringLiteral("Funciones"), QStringLiteral("ProcesoExportacion"));
    }
    return false;
}

}  // namespace pi
