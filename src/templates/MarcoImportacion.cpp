#include "templates/MarcoImportacion.h"

#include "app/DialogoAbrir.h"
#include "app/Errores.h"
#include "app/Mensajes.h"
#include "app/Puntero.h"
#include "app/Shell.h"
#include "common/DatosRejilla.h"
#include "export/Disposiciones.h"
#include "platform/core/Contexto.h"
#include "platform/core/Fallo.h"
#include "platform/core/MotivosFichero.h"
#include "platform/core/IndicadorProgreso.h"
#include "platform/core/NumerosError.h"
#include "platform/text/Ansi.h"
#include "templates/EscrituraFichero.h"
#include "templates/Plantillas.h"
#include "templates/TablaTextos.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStringTokenizer>

#include <optional>
#include <vector>

namespace pi {

namespace {

const QString kModulo = QStringLiteral("Funciones");
constexpr long kFlagsDialogo = 530436;
// The bar is repainted at most this often: once per line would cost more than the reading.
constexpr qint64 kRepintadoMs = 50;

void aviso(const QString& texto) {
    PunteroNormal();
    sMostrarMensaje(texto, QStringLiteral("M"));
}

// The texts of the refusals: the producers' set (kind 1) or the parcels' (kinds 2 and 3).
QString noRealizada(const QString& motivo) {
    return QStringLiteral("La importación de datos no se ha realizado porque el ") + motivo;
}

QString textoPocasLineas(bool productores) {
    return noRealizada(
        productores ? QStringLiteral("fichero está vacío  o no posee la cabecera obligatoria.")
                    : QStringLiteral("fichero está vacío o no posee la cabecera obligatoria."));
}

QString textoCabecera(bool productores) {
    return noRealizada(
        QStringLiteral("fichero carece de cabecera obligatoria. Puede descargar un fichero Excel, "
                       "con cabecera válida, pulsando el botón 'Descargar plantilla ") +
        (productores ? QStringLiteral("productores'.") : QStringLiteral("parcelas'.")));
}

QString textoListaEscrita(bool productores) {
    return QStringLiteral(" Se ha generado un archivo con ") +
           (productores ? QStringLiteral("los productores") : QStringLiteral("las parcelas")) +
           QStringLiteral(
               " que impiden continuar con la importación. Se abrirá el fichero para su revisión "
               "y estará guardado en el mismo directorio del archivo importado.");
}

const QString kTextoUtf16 = noRealizada(QStringLiteral(
    "fichero está en Unicode (UTF-16). Guárdelo como texto delimitado por tabulaciones en "
    "Windows-1252 (ANSI) o UTF-8."));

// A line made only of TABs and blanks holds no row.
bool enBlanco(QStringView linea) {
    for (const QChar c : linea)
        if (c != QLatin1Char('\t') && c != QLatin1Char(' ')) return false;
    return true;
}

// A field as the readers take it: a quoted field holding ";" loses its first and last
// characters (a spreadsheet program quotes such fields), then trimmed when asked.
QStringView tomarCampo(QStringView campo, bool recortar) {
    if (campoEntrecomillado(campo)) campo = campo.sliced(1, campo.size() - 2);
    if (recortar) campo = campo.trimmed();
    return campo;
}

// Whether every character may go into the export file: in Windows-1252 and no control.
bool todoAdmitido(QStringView valor) {
    for (const QChar c : valor)
        if (text::esControl(c.unicode()) || !text::esAnsi(c)) return false;
    return true;
}

// A field's value as the readers see it, upper-cased; whether the export file could take
// every character of it. Plain ASCII without small letters, most of a template, is taken as
// it is.
QString enMayusculas(QStringView valor, bool& admitido) {
    bool cambia = false;
    bool control = false;
    for (const QChar c : valor) {
        if (c.unicode() >= 0x80) {
            // Upper-casing may leave the code page ("µ" becomes a Greek letter).
            QString mayusculas = valor.toString().toUpper();
            admitido = todoAdmitido(mayusculas);
            return mayusculas;
        }
        control |= text::esControl(c.unicode());
        cambia |= c >= QLatin1Char('a') && c <= QLatin1Char('z');
    }
    admitido = !control;
    return cambia ? valor.toString().toUpper() : valor.toString();
}

// The bar while a file is read: shown with the hourglass, hidden with the normal pointer on
// every way out, before the user is told how the import ended.
class BarraEnUso {
  public:
    BarraEnUso(IndicadorProgreso* progreso, qint64 maximo) : progreso_(progreso) {
        if (progreso_) progreso_->mostrar();
        IniciarProgresoImportacion(0, maximo, progreso_);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        reloj_.start();
    }
    ~BarraEnUso() { terminar(); }
    BarraEnUso(const BarraEnUso&) = delete;
    BarraEnUso& operator=(const BarraEnUso&) = delete;

    void avanzar(qint64 valor) {
        // The clock once in so many lines: every line, it would cost a share of the reading.
        if (++lineas_ % 64 != 0 || reloj_.elapsed() < kRepintadoMs) return;
        if (progreso_) progreso_->fijarValor(valor);
        // Painting only: a click now would start another import inside this one.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        reloj_.restart();
    }
    // The work is over: the bar goes and the window is as it was.
    void terminar() {
        if (terminada_) return;
        terminada_ = true;
        if (progreso_) progreso_->ocultar();
        PunteroNormal();
    }

  private:
    IndicadorProgreso* progreso_;
    QElapsedTimer reloj_;
    qint64 lineas_ = 0;
    bool terminada_ = false;
};

// Appends the reader's row, its cells moved in rather than copied.
// Rows are only ever appended, so cutting back to the row count of entry puts the data back.
void ponerAtras(DatosRejilla& datos, int filas) {
    if (datos.lNumFilas == filas) return;
    datos.lNumFilas = filas;
    datos.matriz.redimensionarFilas(filas);
}

}  // namespace

QString sNombreFicheroImportacion(int tipoPlantilla) {
    QString ruta;
    try {
        const TipoPlantilla* tipo = pi::tipoPlantilla(tipoPlantilla);
        const QString asunto = tipo ? tipo->asunto : QString();
        if (sMostrarMensaje(QStringLiteral("Se procederá a importar los datos pertenecientes a ") +
                                asunto + QStringLiteral("\r\nLocalice el archivo con los datos."),
                            QStringLiteral("P")) != QLatin1String("S"))
            return {};
        DialogoAbrirFichero dlgApp;
        dlgApp.DefaultExt = QStringLiteral("txt");
        dlgApp.Filter = QStringLiteral("Texto (delimitado por tabulaciones)(*.txt)|*.txt");
        dlgApp.Flags = kFlagsDialogo;
        dlgApp.DialogTitle =
            QStringLiteral("Localizar ubicación del archivo origen de datos de ") + asunto;
        dlgApp.ShowOpen();
        if (dlgApp.Flags == kFlagsDialogo + kFlagExtensionDistinta) {
            sMostrarMensaje(QStringLiteral("La importación no se realizó.\r\nEl archivo "
                                           "especificado debe ser del tipo Texto (delimitado por "
                                           "tabulaciones)(*.txt)."),
                            QStringLiteral("M"));
            return {};
        }
        ruta = dlgApp.FileName;
    } catch (const std::exception& e) {
        MostrarError(e, kModulo, QStringLiteral("sNombreFicheroImportacion"));
    }
    return ruta;
}

void FilaImportacion::error(const QString& texto) {
    if (!errores_->isEmpty()) *errores_ += QStringLiteral("\r\n");
    *errores_ += texto;
    *errores_ += QLatin1Char('\t');
    *errores_ += QString::number(linea_);
    *errores_ += QLatin1Char('\t');
    *errores_ += bruta_;
}

void comprobarSuperficieCabe(FilaImportacion& fila, double superficie, const QString& unidad,
                             const CampoRegistro& campo) {
    if (const auto noCabe = superficieNoCabe(superficie, unidad, campo))
        fila.error(QStringLiteral("ERROR SUPERFICIE: la superficie ") + *noCabe);
}

// The walk over a file already read; its results are those of bLeerPlantilla.
class MarcoLectura {
  public:
    MarcoLectura(const LectorPlantilla& lector, const TipoPlantilla& tipo, DatosRejilla& datos)
        : lector_(lector),
          tipo_(tipo),
          datos_(datos),
          productores_(tipo.numero == 1),
          fila_(errores_) {}

    bool leer(const text::TextoEnLineas& texto, const QString& ruta, BarraEnUso& barra);

  private:
    // One walk over the data lines from `primera`; false when a line refused the file (the
    // user told, the data put back).
    bool recorrer(const text::TextoEnLineas& texto, qint64 primera, int entrada, int previstas,
                  BarraEnUso& barra);
    // Splits the line into the reader's values; false when a field past the last column is
    // not empty.
    bool repartir(QStringView linea);

    const LectorPlantilla& lector_;
    const TipoPlantilla& tipo_;
    DatosRejilla& datos_;
    const bool productores_;
    QString errores_;
    FilaImportacion fila_;
    // Whether the export file could take each value of the line, worked out when the value
    // changes.
    std::vector<bool> admitido_;

    // The values a column has held, by their text in the file, so that one repeated further
    // down (a province, a municipality, a unit) is shared instead of made again: a large
    // template holds few distinct values in most columns, and each copy is memory the import
    // has to take. A column whose values hardly repeat (a CIF/NIF, a name) stops being looked
    // up once it has given this many.
    static constexpr size_t kVistosColumna = 1024;
    struct Visto {
        QString valor;
        bool admitido;
    };
    struct VistosColumna {
        // The keys look into the file's text, which outlives the walk.
        TablaTextos<QStringView, Visto> vistos;
        size_t repetidos = 0;
        bool abierta = true;
    };
    // The value of `campo` in column c as a reader sees it; whether the export file could
    // take it.
    QString valorColumna(size_t c, QStringView campo, bool& admitido);
    std::vector<VistosColumna> vistos_;
};

QString MarcoLectura::valorColumna(size_t c, QStringView campo, bool& admitido) {
    VistosColumna& columna = vistos_[c];
    if (!columna.abierta) return enMayusculas(campo, admitido);
    if (columna.vistos.size() < kVistosColumna) {
        const auto [visto, nuevo] = columna.vistos.buscarOAnadir(campo, [&] {
            QString valor = enMayusculas(campo, admitido);
            return Visto{valor, admitido};
        });
        if (!nuevo) ++columna.repetidos;
        admitido = visto.admitido;
        return visto.valor;
    }
    if (const auto* visto = columna.vistos.buscar(campo)) {
        ++columna.repetidos;
        admitido = visto->second.admitido;
        return visto->second.valor;
    }
    if (columna.repetidos < columna.vistos.size()) {
        columna.abierta = false;
        columna.vistos = TablaTextos<QStringView, Visto>();
    }
    return enMayusculas(campo, admitido);
}

bool MarcoLectura::repartir(QStringView linea) {
    const qsizetype columnas = tipo_.columnas.size();
    if (fila_.valores_.size() != columnas) {
        fila_.valores_ = QStringList(columnas);
        admitido_.assign(size_t(columnas), true);
        vistos_.assign(size_t(columnas), VistosColumna{});
    }
    int campos = 0;
    for (const QStringView campo : linea.tokenize(u'\t')) {
        const QStringView valor = tomarCampo(campo, lector_.recortar);
        if (campos < columnas) {
            // The column's value of the line before, when the same, is shared instead of
            // made again: templates repeat provinces, units and producers row after row.
            QString& anterior = fila_.valores_[campos];
            if (anterior.isNull() || QStringView(anterior) != valor) {
                bool admitido = true;
                anterior = valorColumna(size_t(campos), valor, admitido);
                admitido_[size_t(campos)] = admitido;
            }
        } else if (!valor.isEmpty()) {
            return false;
        }
        ++campos;
    }
    for (qsizetype c = campos; c < columnas; ++c) {
        fila_.valores_[c].clear();
        admitido_[size_t(c)] = true;
    }
    fila_.campos_ = campos;
    return true;
}

bool MarcoLectura::recorrer(const text::TextoEnLineas& texto, qint64 primera, int entrada,
                            int previstas, BarraEnUso& barra) {
    for (qint64 i = primera; i < texto.numLineas(); ++i) {
        barra.avanzar(i - primera + 1);
        const QStringView linea = texto.linea(i);
        if (enBlanco(linea)) continue;
        fila_.linea_ = i + 1;
        fila_.bruta_ = linea;
        if (!repartir(linea)) {
            ponerAtras(datos_, entrada);
            barra.terminar();
            aviso(QStringLiteral("La importación no se ha realizado porque en el fichero hay "
                                 "más columnas de las requeridas. Linea ") +
                  QString::number(fila_.linea_));
            return false;
        }
        // The export refuses a character outside Windows-1252 or a control character, so the
        // row does not come in.
        for (qsizetype c = 0; c < fila_.valores_.size(); ++c)
            if (!admitido_[size_t(c)])
                fila_.error(QStringLiteral("ERROR CARÁCTER NO VÁLIDO EN ") +
                            tipo_.titulosErrores.value(c));
        const std::span<QVariant> celdas = AgregarFilaNula(datos_, previstas);
        if (lector_.fila) lector_.fila(fila_, celdas);
    }
    return true;
}

bool MarcoLectura::leer(const text::TextoEnLineas& texto, const QString& ruta, BarraEnUso& barra) {
    if (lector_.comprobacionPrevia && !lector_.comprobacionPrevia()) return false;
    const QStringList esperadas = cabeceraComparable(tipo_);
    for (int i = 0; i < esperadas.size(); ++i) {
        if (formaComparable(texto.linea(i)) != esperadas[i]) {
            barra.terminar();
            aviso(textoCabecera(productores_));
            return false;
        }
    }
    const int entrada = datos_.lNumFilas;
    // At most one row per line after the header.
    const int previstas = entrada + int(texto.numLineas() - esperadas.size());
    fila_.lineasFichero_ = texto.numLineas();
    do {
        ponerAtras(datos_, entrada);
        errores_.clear();
        if (!recorrer(texto, esperadas.size(), entrada, previstas, barra)) return false;
    } while (lector_.repasar && lector_.repasar());
    if (errores_.isEmpty()) return true;

    ponerAtras(datos_, entrada);
    barra.terminar();
    if (bGenerarErroresImportacion(errores_, ruta, tipo_.texto)) {
        aviso(textoListaEscrita(productores_));
        bAbrirConPrograma(QDir::toNativeSeparators(sNombreFicheroErroresImportacion(ruta)));
    }
    return false;
}

bool bLeerPlantilla(const LectorPlantilla& lector, DatosRejilla& datos, const QString& ruta) {
    conservarMemoriaLiberada();
    const int entrada = datos.lNumFilas;
    // Outside the try, so that the bar goes before a failure is reported.
    std::optional<BarraEnUso> barra;
    try {
        const TipoPlantilla* tipo = tipoPlantilla(lector.tipo);
        if (!tipo)
            throw Fallo(errores::ArgumentoNoValido,
                        QStringLiteral("No existe el tipo de plantilla %1.").arg(lector.tipo));
        text::TextoEnLineas texto;
        QString error;
        // Before the read: a device that fails may take its path with it.
        const bool existe = QFileInfo::exists(ruta);
        if (!text::leerTextoEnLineas(ruta, &texto, &error))
            throw Fallo(existe ? errores::AccesoRuta : errores::ArchivoNoEncontrado, error);
        const bool productores = tipo->numero == 1;
        // Read as text it would only fail as a header, which would mislead.
        if (texto.codificacion == text::TextoEnLineas::Codificacion::Utf16) {
            aviso(kTextoUtf16);
            return false;
        }
        if (texto.numLineas() < 4) {
            aviso(textoPocasLineas(productores));
            return false;
        }
        barra.emplace(lector.progreso, texto.numLineas());
        MarcoLectura marco(lector, *tipo, datos);
        return marco.leer(texto, ruta, *barra);
    } catch (const std::exception& e) {
        if (barra) barra->terminar();
        PunteroNormal();
        ponerAtras(datos, entrada);
        MostrarError(e, kModulo, lector.nombre);
        return false;
    }
}

ColumnasLector::ColumnasLector(DatosRejilla& datos, std::span<const char* const> claves)
    : datos_(datos), columnasEntrada_(datos.lNumColumnas), clavesEntrada_(datos.claves) {
    const int n = int(claves.size());
    if (datos.lNumColumnas < n && datos.matriz.vacia()) {
        datos.lNumColumnas = n;
        datos.claves.clear();
        for (const char* c : claves) datos.claves << QLatin1String(c);
    }
    destino_.resize(claves.size());
    for (int c = 0; c < n; ++c) {
        const int k = datos.claves.isEmpty() ? -1 : datos.columna(QLatin1String(claves[c]));
        destino_[size_t(c)] = k >= 0 ? k : c;
    }
}

void ColumnasLector::devolver() {
    if (!datos_.matriz.vacia()) return;
    datos_.lNumColumnas = columnasEntrada_;
    datos_.claves = clavesEntrada_;
}

QString sNombreFicheroErroresImportacion(const QString& ruta) {
    return ruta + QStringLiteral("(ERRORES).xls");
}

bool bGenerarErroresImportacion(const QString& textoErrores, const QString& ruta,
                                const QString& tipo) {
    const TipoPlantilla* t = tipoPlantilla(tipo);
    if (!t) t = tipoPlantilla(2);
    const QStringList cabecera =
        QStringList{QStringLiteral("TIPO DE ERROR"), QStringLiteral("LINEA")} + t->titulosErrores;
    const QFileInfo lista(sNombreFicheroErroresImportacion(ruta));
    EscrituraFichero f;
    long resultado = f.abrir(lista.absolutePath(), lista.fileName());
    if (resultado == 0) {
        f.linea(cabecera.join(QLatin1Char('\t')));
        f.linea(textoErrores);
        resultado = f.cerrar();
    }
    if (resultado == 0) return true;
    const QString inicio = QStringLiteral(
        "El archivo de importación contiene errores y no ha sido posible cargar los datos. La "
        "aplicación ha intentado generear un fichero con los errores que impiden la "
        "importación, pero ");
    if (resultado == errores::PermisoDenegado)
        aviso(inicio +
              QStringLiteral("el disco está protegido contra escritura. Es posible que ya exista "
                             "un fichero Excel abierto con el mismo nombre y en la misma carpeta. "
                             "En este caso, cierrelo o cambie la carpeta de destino, y vuelva a "
                             "intentar la importación de datos."));
    else if (resultado == errores::DiscoLleno)
        aviso(inicio + QStringLiteral("no ha sido posible. ") + textoSinEspacio(f.ruta()));
    else
        aviso(inicio + QStringLiteral("no ha sido posible."));
    return false;
}

void IniciarProgresoImportacion(qint64 minimo, qint64 maximo, IndicadorProgreso* progreso) {
    PunteroEspera();
    if (progreso) progreso->fijarLimites(minimo, maximo);
}

}  // namespace pi
