/*
 * Defines the three template kinds in one static table, found by text or number. From that table
 * it derives the header lines the writers put and the blank-free form the readers compare.
 * escribirPlantilla is the single write path: it gets a folder, checks what would block the file,
 * asks before replacing one, writes the header and then whatever rows a callable supplies, and
 * hands the file to the shell. lDescargarPlantilla passes a callable that writes nothing.
 * lDescargarDatos passes one that writes the request's stored rows.
 */
#include "templates/Plantillas.h"

#include "app/Mensajes.h"
#include "app/Puntero.h"
#include "app/Shell.h"
#include "platform/core/Contexto.h"
#include "platform/core/Fallo.h"
#include "platform/core/NumerosError.h"
#include "templates/DescargaDatos.h"
#include "templates/EscrituraFichero.h"
#include "templates/ResultadoDescarga.h"

#include <QDir>
#include <QFileInfo>

namespace pi {

namespace {

// Appends the program name to a UTF-8 title start, so every kind's title line ends the same way.
QString titulo(const char* inicio) {
    return QString::fromUtf8(inicio) + QString::fromLatin1(kProgramaPlantillas);
}

}  // namespace

const std::array<TipoPlantilla, 3>& tiposPlantilla() {
    // Built once on first call and shared. The pointers tipoPlantilla returns point into it and
    // stay valid for the program's life. In each entry, columnas and titulosErrores have the same
    // count (12, 8 and 22).
    static const std::array<TipoPlantilla, 3> tipos = {{
        {1, QStringLiteral("PRODUCTORES"), titulo("Plantilla Productores para el programa "),
         QStringLiteral("Productores.xls"), QStringLiteral("Productores"),
         {QStringLiteral("Tipo Persona"), QStringLiteral("CIF/NIF"), QStringLiteral("Nombre"),
          QStringLiteral("Primer Apellido"), QStringLiteral("Segundo Apellido"),
          QStringLiteral("Domicilio"), QStringLiteral("C.P."), QStringLiteral("C. Provincia"),
          QStringLiteral("C. Municipio"), QStringLiteral("Teléfono"), QStringLiteral("Fax"),
          QStringLiteral("En rotación")},
         QStringLiteral("SOL_PRODUCTORES_API"),
         QStringLiteral("Productores que integran la Agrupación de Dudozazera Varovodaz."),
         {QStringLiteral("TIPO PERSONA"), QStringLiteral("CIF/NIF"), QStringLiteral("NOMBRE"),
          QStringLiteral("APELLIDO 1"), QStringLiteral("APELLIDO 2"),
          QStringLiteral("DOMICILIO"), QStringLiteral("CODIGO POSTAL"),
          QStringLiteral("COD. PROVINCIA"), QStringLiteral("COD. MUNICIPIO"),
          QStringLiteral("TELEFONO"), QStringLiteral("FAX"), QStringLiteral("EN ROTACIÓN")}},
        {2, QStringLiteral("PARCELAS"),
         titulo("Plantilla de parcelas para solicitud de reconocimiento de API para el programa "),
         QStringLiteral("PA_API.xls"), QStringLiteral("PA_API"),
         {QStringLiteral("Provincia"), QStringLiteral("Municipio"), QStringLiteral("Polígono"),
          QStringLiteral("Parcela"), QStringLiteral("Sup.Prod.Integrada"),
          QStringLiteral("Unidad Medida"), QStringLiteral("CIF/NIF"), QStringLiteral("Recinto")},
         QStringLiteral("SOL_PARCELAS_API"), QStringLiteral("Parcelas."),
         {QStringLiteral("PROVINCIA"), QStringLiteral("MUNICIPIO"), QStringLiteral("POLIGONO"),
          QStringLiteral("PARCELA"), QStringLiteral("SUPERFICIE"), QStringLiteral("UNIDAD"),
          QStringLiteral("DNI/NIF"), QStringLiteral("RECINTO")}},
        {3, QStringLiteral("EXPLOTACIONES"),
         titulo("Plantilla de parcelas para solicitud de operador para el programa "),
         QStringLiteral("PA_Operador.xls"), QStringLiteral("ParcelasAgricolas-Op"),
         {QStringLiteral("CIF/Nif Productor"), QStringLiteral("Nº Orden PA"),
          QStringLiteral("Identificación PA"), QStringLiteral("Provincia"),
          QStringLiteral("Municipio"), QStringLiteral("Polígono"), QStringLiteral("Parcela"),
          QStringLiteral("Recinto"), QStringLiteral("Subrecinto"),
          QStringLiteral("Superficie PI"), QStringLiteral("U.Medida"),
          QStringLiteral("Tipo superficie"), QStringLiteral("CIF/NIF Servi. Técnico"),
          QStringLiteral("Producto"), QStringLiteral("Variedad Producto"),
          QStringLiteral("Ciclo 1"), QStringLiteral("Variedad Ciclo 1"),
          QStringLiteral("Ciclo 2"), QStringLiteral("Variedad Ciclo 2"),
          QStringLiteral("Ciclo 3"), QStringLiteral("Variedad Ciclo 3"), QStringLiteral("UHC")},
         QStringLiteral("SOL_EXPLOTACIONES_AGRARIAS"), QStringLiteral("Parcelas Agrícolas."),
         {QStringLiteral("DNI/NIF"), QStringLiteral("Nº ORDEN P.A."),
          QStringLiteral("IDENTIFICACIÓN P.A."), QStringLiteral("PROVINCIA"),
          QStringLiteral("MUNICIPIO"), QStringLiteral("POLIGONO"), QStringLiteral("PARCELA"),
          QStringLiteral("RECINTO"), QStringLiteral("SUBRECINTO"), QStringLiteral("SUPERFICIE"),
          QStringLiteral("UNIDAD"), QStringLiteral("TIPO SUPERFICIE"),
          QStringLiteral("SERVICIO TÉCNICO"), QStringLiteral("PRODUCTO"),
          QStringLiteral("VARIEDAD PRODUCTO"), QStringLiteral("CICLO 1"),
          QStringLiteral("VARIEDAD CICLO 1"), QStringLiteral("CICLO 2"),
          QStringLiteral("VARIEDAD CICLO 2"), QStringLiteral("CICLO 3"),
          QStringLiteral("VARIEDAD CICLO 3"), QStringLiteral("UHC")}},
    }};
    return tipos;
}

const TipoPlantilla* tipoPlantilla(const QString& texto) {
    // Exact, case-sensitive comparison: "productores" finds no kind.
    for (const TipoPlantilla& t : tiposPlantilla())
        if (t.texto == texto) return &t;
    return nullptr;
}

const TipoPlantilla* tipoPlantilla(int numero) {
    for (const TipoPlantilla& t : tiposPlantilla())
        if (t.numero == numero) return &t;
    return nullptr;
}

QStringList cabeceraPlantilla(const TipoPlantilla& tipo) {
    return {tipo.titulo,
            QString::fromLatin1(kVersionPlantilla) + QLatin1Char('\t') + versionPrograma(),
            tipo.columnas.join(QLatin1Char('\t'))};
}

QString formaComparable(QStringView linea) {
    QString forma;
    // The result is never longer than the input, so one reservation is enough.
    forma.reserve(linea.size());
    // Only TAB and space are dropped. Any other character, including CR or a non-breaking space,
    // stays and counts in the comparison.
    for (const QChar c : linea)
        if (c != QLatin1Char('\t') && c != QLatin1Char(' ')) forma += c;
    return forma;
}

QStringList cabeceraComparable(const TipoPlantilla& tipo) {
    QStringList lineas;
    for (const QString& l : cabeceraPlantilla(tipo)) lineas << formaComparable(l);
    return lineas;
}

bool campoEntrecomillado(QStringView campo) {
    // Both tests are needed: a value that starts with a quote but holds no ";" is taken as it
    // stands.
    return campo.startsWith(QLatin1Char('"')) && campo.contains(QLatin1Char(';'));
}

QString campoParaPlantilla(QString valor) {
    // Wrapping adds one quote at each end, and the readers drop them. For example, "a;b with a
    // leading quote is written as ""a;b" and read back as "a;b. Values that don't qualify are
    // written unchanged.
    if (campoEntrecomillado(valor)) valor = QLatin1Char('"') + valor + QLatin1Char('"');
    return valor;
}

QString sNombreFicheroDatos(const TipoPlantilla& tipo, const QString& cifNif) {
    // Whatever sCifNifParaFichero makes of the CIF/NIF sits between the kind's prefix and the
    // extension.
    return tipo.prefijoDatos + sCifNifParaFichero(cifNif) + QStringLiteral(".xls");
}

namespace {

// Whether the user lets a file of that name in the folder go: a template they may have
// filled is never replaced unasked. True when there is none.
bool sustituirExistente(const QString& carpeta, const QString& nombre) {
    const QFileInfo existente(QDir(carpeta).filePath(nombre));
    // A dangling symbolic link reports exists() as false yet still holds the name, so it too leads
    // to the question.
    if (!existente.exists() && !existente.isSymLink()) return true;
    // Only the answer "S" lets the existing file go; any other reply keeps it.
    return sMostrarMensaje(
               QStringLiteral("Ya existe el fichero «%1» en la carpeta «%2».\r\n"
                              "¿Desea sustituirlo? Si lo sustituye, se perderá lo que contiene.")
                   .arg(nombre, QDir::toNativeSeparators(carpeta)),
               QStringLiteral("P")) == QLatin1String("S");
}

// Writes a file of the kind into `carpeta`, asking for it with `pregunta` when it is empty,
// and asking before it replaces a file of that name ("No" writes nothing and counts as
// cancelled; one it may not replace is refused unasked): the header lines, then what `filas`
// writes (a Fallo it raises gives its number, and the earlier file stays). Handed to the shell
// once in its place. On a failure the hourglass stays until the result is shown.
template <typename Filas>
long escribirPlantilla(const TipoPlantilla& tipo, const QString& nombre, QString& carpeta,
                       const QString& pregunta, Filas&& filas) {
    // An empty result from the chooser is treated below exactly like a refused replacement:
    // nothing written, kDescargaCancelada returned.
    if (carpeta.isEmpty()) carpeta = sSeleccionarCarpeta(pregunta);
    // A file the user protected, or whatever else keeps the file from its name, is told as the
    // writing would tell it, with no question that could not be honoured.
    if (!carpeta.isEmpty())
        if (const long r = EscrituraFichero::impedimento(carpeta, nombre)) return r;
    if (carpeta.isEmpty() || !sustituirExistente(carpeta, nombre)) {
        // Cancelling resets the pointer here. The failure returns further down leave the hourglass
        // for MostrarResultadoDescarga to reset.
        PunteroNormal();
        return kDescargaCancelada;
    }
    PunteroEspera();
    EscrituraFichero f;
    // A failed open returns its number before any header line is written.
    if (const long r = f.abrir(carpeta, nombre)) return r;
    for (const QString& l : cabeceraPlantilla(tipo)) f.linea(l);
    // Only Fallo is caught. Any other exception leaves this function with the hourglass still
    // shown.
    try {
        filas(f);
    } catch (const Fallo& e) {
        return e.numero();
    }
    // Only a file that closed without error reaches the shell, and abrirConPrograma's outcome is
    // not checked.
    if (const long r = f.cerrar()) return r;
    f.abrirConPrograma();
    PunteroNormal();
    return kDescargaCorrecta;
}

}  // namespace

long lDescargarPlantilla(const QString& tipo) {
    const TipoPlantilla* t = tipoPlantilla(tipo);
    // An unknown kind is refused before any folder is asked for.
    if (!t) return errores::ArgumentoNoValido;
    // Always empty, so the user is always asked for the folder. The chosen folder is dropped on
    // return.
    QString carpeta;
    return escribirPlantilla(
        *t, t->ficheroVacio, carpeta,
        QStringLiteral("Seleccione la carpeta en la cual se descargará la plantilla"),
        [](EscrituraFichero&) {});
}

long lDescargarDatos(const QString& tipo, const QString& cifNif, const QString& /*codProducto*/,
                     const QString& /*codReglamento*/, const QString& /*codigo1*/,
                     const QString& /*codigo2*/, QString& carpeta, bool agrupacion,
                     qint64 codigoSolicitud) {
    const TipoPlantilla* t = tipoPlantilla(tipo);
    if (!t) return errores::ArgumentoNoValido;
    // carpeta is passed by reference, so a folder chosen inside escribirPlantilla is given back to
    // the caller.
    return escribirPlantilla(
        *t, sNombreFicheroDatos(*t, cifNif), carpeta,
        QStringLiteral("Seleccione la carpeta en la cual se descargarán los datos."),
        [&](EscrituraFichero& f) { escribirFilasDatos(f, tipo, agrupacion, codigoSolicitud); });
}

}  // namespace pi
