#include "PruebaExportacion.h"

#include "support/DiscoPequeno.h"

#include "app/Instantanea.h"
#include "common/DigitoControl.h"
#include "detail/ui/frmProductoresSinAsignar.h"
#include "export/CodigoControl.h"
#include "platform/core/EscrituraEntera.h"
#include "platform/text/Ansi.h"
#include "templates/ErroresCodParcela.h"
#include "templates/MarcoImportacion.h"
#include "templates/Plantillas.h"
#include "templates/ResultadoDescarga.h"

#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QTest>
#include <QToolButton>

#include <optional>
#include <vector>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pi::test {
namespace {

struct Fichero {
    qint64 codigo;
    const char* tipoActividad;
    const char* nombre;
    const char* cifNif;
};
const Fichero kFicheros[] = {
    {10, "O", "OPE-OBT-B10101010.TXT", "B10101010"},
    {11, "M", "OPEAPI-MAN-B20202020.TXT", "B20202020"},
    {12, "", "APIG30303030.TXT", "G30303030"},
    {13, "", "UNIG40404040.TXT", "G40404040"},
};

// The code written into a final file's first line.
QString codigoDe(const QByteArray& fichero) {
    return QString::fromLatin1(fichero.mid(503, 5));
}

TEST(NombreExportacion, PrefijoPorTipoMarcaYClase) {
    const struct {
        int tipo;
        const char* api;
        const char* clase;
        const char* nombre;
    } casos[] = {
        {1, "N", "O", "OPE-OBT-B1.TXT"},    {1, "N", "M", "OPE-MAN-B1.TXT"},
        {1, "", "M", "OPEAPI-MAN-B1.TXT"},  {1, "S", "O", "OPEAPI-OBT-B1.TXT"},
        {1, "S", "M", "OPEAPI-MAN-B1.TXT"}, {1, "S", "", "OPEAPI-MAN-B1.TXT"},
        {2, "S", "", "APIB1.TXT"},          {3, "", "", "UNIB1.TXT"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(sNombreFicheroExportacion(c.tipo, QLatin1String(c.api), QLatin1String(c.clase),
                                            QStringLiteral("B1")),
                  QLatin1String(c.nombre))
            << c.nombre;
}

class Exportacion : public ExportacionPrueba {
  protected:
    // Request 10's export refused with `mensaje` before anything is replaced: the earlier file
    // `destino` ("anterior") stays alone in its folder and the earlier run's code stays.
    void rechazada(const QString& destino, const char* mensaje) {
        {
            GuionInstalado guion;
            guion->esperaMensaje(QString::fromUtf8(mensaje));
            EXPECT_FALSE(
                GeneraFichero(10, destino_.path(), false, false, QStringLiteral("O"), ventana_));
        }
        EXPECT_EQ(leer(destino), QByteArray("anterior\r\n"));
        EXPECT_EQ(ficheros().size(), 1);
        EXPECT_EQ(digitoControlDe(QStringLiteral("10")), QStringLiteral("12345"));
    }
};

// Each request gives its file byte for byte, named as the program names it, in the chosen
// folder with or without its final "/"; nothing else is left there.
TEST_F(Exportacion, FicherosEsperadosByteAByte) {
    GuionInstalado guion;
    for (const Fichero& f : kFicheros) {
        const QString carpeta =
            f.codigo == 11 ? destino_.path() + QLatin1Char('/') : destino_.path();
        ASSERT_TRUE(GeneraFichero(f.codigo, carpeta, false, false, QLatin1String(f.tipoActividad),
                                  ventana_))
            << f.nombre;
        const QByteArray escrito = leer(enDestino(QLatin1String(f.nombre)));
        EXPECT_EQ(diferenciaExportacion(escrito, esperado(QLatin1String(f.nombre)),
                                        QLatin1String(f.tipoActividad)),
                  QString())
            << f.nombre;
        // Line 1: SOL, the code, "     ##"; the code is this request's and checks out.
        EXPECT_EQ(escrito.mid(508, 9), QByteArray("     ##\r\n")) << f.nombre;
        EXPECT_EQ(digitoControlDe(QString::number(f.codigo)), codigoDe(escrito)) << f.nombre;
        QString clave = QString::fromLatin1(f.cifNif).toLower();
        EXPECT_EQ(lCalcularDigitoControl(clave, enDestino(QLatin1String(f.nombre))),
                  codigoDe(escrito).toInt())
            << f.nombre;
    }
    QStringList nombres;
    for (const Fichero& f : kFicheros) nombres << QLatin1String(f.nombre);
    nombres.sort();
    EXPECT_EQ(ficheros(), nombres);
}

TEST_F(Exportacion, ResponderNoNoHaceNada) {
    GuionInstalado guion;
    guion->esperaMensaje(QStringLiteral("Se procederá a generar"), QStringLiteral("N"));
    ProcesoExportacion(10, QStringLiteral("B10101010"), QStringLiteral("05/03/2024"),
                       QStringLiteral("2024"), 1, false, QStringLiteral("O"), ventana_);
    // The content was built, with its progress window, before the question.
    EXPECT_TRUE(ficheros().isEmpty());
    EXPECT_EQ(anotado_.ventanasVivas, 0);
}

TEST_F(Exportacion, CarpetaCanceladaNoEscribeNada) {
    GuionInstalado guion;
    guion->esperaMensaje(QStringLiteral("Se procederá a generar"), QStringLiteral("S"))
        .esperaCarpeta(QString())
        .esperaMensaje(QStringLiteral("No se generó correctamente el fichero correspondiente a \n"
                                      "la solicitud con CIF/NIF B10101010."));
    ProcesoExportacion(10, QStringLiteral("B10101010"), QStringLiteral("05/03/2024"),
                       QStringLiteral("2024"), 1, false, QStringLiteral("O"), ventana_);
    EXPECT_TRUE(ficheros().isEmpty());
    EXPECT_EQ(anotado_.ventanasVivas, 0);
}

// The whole entry: question with the date and campaign handed in, folder, progress labels
// in order, the window closed and the editor enabled again, the success message.
TEST_F(Exportacion, ProcesoCompleto) {
    GuionInstalado guion;
    guion
        ->esperaMensaje(QStringLiteral("Se procederá a generar el fichero con los datos de la "
                                       "solicitud con fecha 05/03/2024 para la campaña 2024 . "
                                       "\n Este proceso puede tardar varios minutos. ¿Desea "
                                       "continuar?"),
                        QStringLiteral("S"))
        .esperaCarpeta(destino_.path())
        .esperaMensaje(QStringLiteral("El fichero para la exportación de datos "
                                      "OPE-OBT-B10101010.TXT se ha generado correctamente."));
    ProcesoExportacion(10, QStringLiteral("B10101010"), QStringLiteral("05/03/2024"),
                       QStringLiteral("2024"), 1, false, QStringLiteral("O"), ventana_);
    EXPECT_EQ(guion->llamadas()[1].extra,
              QStringLiteral("Seleccione la carpeta en la cual se creará el fichero de "
                             "exportación de datos OPE-OBT-B10101010.TXT"));
    EXPECT_EQ(diferenciaExportacion(leer(enDestino(QStringLiteral("OPE-OBT-B10101010.TXT"))),
                                    esperado(QStringLiteral("OPE-OBT-B10101010.TXT")),
                                    QStringLiteral("O")),
              QString());
    const QStringList etiquetas = {
        "Generando fichero ...",
        "Exportando información de la solicitud con CIF/NIF B10101010",
        "Exportando datos de la solicitud",
        "Exportando datos de las notificaciones API ...",
        "Exportando datos de los servicios técnicos y sus datos asociados...",
        "Exportando las unidades homogéneas de cultivo ...",
        "Exportando datos de los productores ...",
        "Exportando datos de las parcelas ...",
        "Exportando actividades y sus datos asociados ...",
        "Exportando datos de las APIs que forman la unión ...",
        "Exportando datos de los documentos ...",
    };
    EXPECT_EQ(anotado_.textos, etiquetas);
    // Seventeen rows counted: the request, its notification, two services and two courses,
    // then the activities group's ten (two activities, four parcels, two handlers, a brand
    // of a production activity, a guarantee), and a document.
    EXPECT_EQ(anotado_.valores, (std::vector<int>{0, 6, 12, 36, 95, 100}));
    EXPECT_TRUE(anotado_.mostrada);
    EXPECT_EQ(anotado_.ventanasVivas, 0);
    EXPECT_EQ(anotado_.editorHabilitado, (std::vector<bool>{false, true}));
}

// The bar's values as they change, each with the label shown then.
class TrabajandoPasos : public Trabajando {
  public:
    explicit TrabajandoPasos(std::vector<std::pair<QString, int>>& pasos) : pasos_(pasos) {}

  protected:
    void actualizar() override {
        if (pasos_.empty() || pasos_.back().second != valor())
            pasos_.emplace_back(texto(), valor());
    }

  private:
    std::vector<std::pair<QString, int>>& pasos_;
};

// While the activities write their eight lines, the bar moves within the group's share (36
// to 95) under the group's label, repainted when 50 ms have passed since the last time: at
// every line when each line takes 50 ms, at every other line when it takes 25.
TEST_F(Exportacion, LaBarraAvanzaDentroDeLasActividades) {
    const QString actividades = QStringLiteral("Exportando actividades y sus datos asociados ...");
    for (const auto& [paso, esperados] :
         {std::pair{50, std::vector<int>{42, 48, 54, 60, 65, 71, 77, 83, 95}},
          std::pair{25, std::vector<int>{48, 60, 71, 83, 95}}}) {
        qint64 t = 0;
        ventana_.reloj = [&t, paso = paso] { return t += paso; };
        std::vector<std::pair<QString, int>> pasos;
        ventana_.fabrica = [&] { return std::make_unique<TrabajandoPasos>(pasos); };
        ASSERT_TRUE(
            GeneraFichero(10, destino_.path(), false, false, QStringLiteral("O"), ventana_));
        std::vector<int> dentro;
        for (const auto& [etiqueta, valor] : pasos)
            if (etiqueta == actividades) dentro.push_back(valor);
        EXPECT_EQ(dentro, esperados) << paso;
        EXPECT_EQ(pasos.back(),
                  std::pair(QStringLiteral("Exportando datos de los documentos ..."), 100));
    }
}

// The prefix follows the type the entry is given, for the message and the file alike.
TEST_F(Exportacion, ElPrefijoSigueAlTipoDeLaEntrada) {
    GuionInstalado guion;
    guion->esperaMensaje(QStringLiteral("Se procederá"), QStringLiteral("S"))
        .esperaCarpeta(destino_.path())
        .esperaMensaje(QStringLiteral("APIB10101010.TXT se ha generado correctamente."));
    ProcesoExportacion(10, QStringLiteral("B10101010"), QString(), QString(), 2, false,
                       QStringLiteral("O"), ventana_);
    EXPECT_EQ(ficheros(), QStringList{QStringLiteral("APIB10101010.TXT")});
}

TEST_F(Exportacion, UnEscritorQueFallaConservaElFicheroAnterior) {
    const QString destino = enDestino(QStringLiteral("OPE-OBT-B10101010.TXT"));
    ASSERT_TRUE(text::escribirLineasAnsi(destino, {QStringLiteral("anterior")}));
    // A notification table without most of its columns: its writer fails on reading them.
    base_.bd().exec(QStringLiteral(
        "DROP TABLE SOL_NOTIFICACIONES_API; "
        "CREATE TABLE SOL_NOTIFICACIONES_API (Id INTEGER PRIMARY KEY, CI_SOLICITUD INTEGER); "
        "INSERT INTO SOL_NOTIFICACIONES_API (CI_SOLICITUD) VALUES (10)"));
    {
        GuionInstalado guion;
        guion->esperaError(QStringLiteral("Funciones ExportaNotificacionesAPI"));
        EXPECT_FALSE(
            GeneraFichero(10, destino_.path(), false, false, QStringLiteral("O"), ventana_));
    }
    EXPECT_EQ(leer(destino), QByteArray("anterior\r\n"));
    EXPECT_EQ(ficheros(), QStringList{QStringLiteral("OPE-OBT-B10101010.TXT")});
    EXPECT_EQ(anotado_.ventanasVivas, 0);
    EXPECT_EQ(anotado_.editorHabilitado, (std::vector<bool>{false, true}));
}

// A value that would break the file is refused before anything is replaced, naming the
// section, the row as its grid shows it and the field; the code of an earlier run stays.
TEST_F(Exportacion, ValoresQueRompenElFicheroSeRechazan) {
    const QString destino = enDestino(QStringLiteral("OPE-OBT-B10101010.TXT"));
    ASSERT_TRUE(text::escribirLineasAnsi(destino, {QStringLiteral("anterior")}));
    ponDigitoControl(QStringLiteral("12345"), QStringLiteral("10"));
    const char* const nombre = "UPDATE SOLICITUDES SET T_NOMBRE_TIT = %1 WHERE CI_SOLICITUD = 10";
    const char* const identificacion =
        "UPDATE SOL_EXPLOTACIONES_AGRARIAS SET C_IDPARCELA = %1 WHERE CI_SOLICITUD = 10 AND "
        "CI_EXPLOTACION = 1";
    const struct {
        const char* sentencia;  // %1, the value stored; then the earlier one is put back
        const char* valor;
        const char* antes;
        const char* mensaje;
    } casos[] = {
        {nombre, "'Dos' || char(13, 10) || 'líneas'", "'  Cooperativa Ñandú  '",
         "En los datos de la solicitud: el campo «nombre o razón social del titular» contiene un "
         "salto de línea, que partiría el registro."},
        {"UPDATE SOL_NOTIFICACIONES_API SET T_DOMICILIO_NOT = %1 WHERE CI_SOLICITUD = 10",
         "'Calle ✓'", "' Apartado 15 '",
         "En el domicilio a efectos de notificación: el campo «domicilio de notificación» "
         "contiene el carácter «✓», que el fichero no puede guardar."},
        // Whatever put it there, a control character never reaches the file: a NUL would end
        // the value for the reader, a tab or a DEL is no text of a fixed-width field.
        {identificacion, "'ID' || char(0) || '1'", "'ID-1'",
         "En «Parcelas agrícolas» de la actividad del producto 300 (Olivar), la parcela del "
         "municipio 12 (polígono 3, parcela 45, recinto 2, subrecinto A): el campo "
         "«identificación de la parcela agrícola» contiene un carácter de control (código 0), "
         "que el fichero no admite."},
        {nombre, "char(9) || 'Uno'", "'  Cooperativa Ñandú  '",
         "«nombre o razón social del titular» contiene un tabulador, que el fichero no admite."},
        {nombre, "'Uno' || char(127)", "'  Cooperativa Ñandú  '",
         "«nombre o razón social del titular» contiene un carácter de control (código 127), que "
         "el fichero no admite."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensaje);
        const QString sentencia = QString::fromUtf8(c.sentencia);
        base_.bd().exec(sentencia.arg(QString::fromUtf8(c.valor)));
        rechazada(destino, c.mensaje);
        base_.bd().exec(sentencia.arg(QString::fromUtf8(c.antes)));
    }
    // Put back, the request exports as before.
    GuionInstalado guion;
    ASSERT_TRUE(GeneraFichero(10, destino_.path(), false, false, QStringLiteral("O"), ventana_));
    EXPECT_EQ(leer(destino), esperado(QStringLiteral("OPE-OBT-B10101010.TXT")));
}

// A stored date that cannot be read (an old or damaged database) is refused as those values
// are, instead of its text taking the eight places of the date.
TEST_F(Exportacion, FechasGuardadasIlegiblesSeRechazan) {
    const QString destino = enDestino(QStringLiteral("OPE-OBT-B10101010.TXT"));
    ASSERT_TRUE(text::escribirLineasAnsi(destino, {QStringLiteral("anterior")}));
    ponDigitoControl(QStringLiteral("12345"), QStringLiteral("10"));
    const struct {
        const char* tabla;
        const char* campo;
        const char* donde;
        const char* valor;
        const char* mensaje;
    } casos[] = {
        {"SOLICITUDES", "F_SOLICITUD", "CI_SOLICITUD = 10", "99/99/99",
         "En los datos de la solicitud: el campo «fecha de la solicitud» contiene «99/99/99», que "
         "no es una fecha."},
        {"SOLICITUDES", "F_AUDITORIA", "CI_SOLICITUD = 10", "abc",
         "En los datos de la solicitud: el campo «fecha de auditoría» contiene «abc», que no es "
         "una fecha."},
        {"SOL_TITULOS_SSTT", "F_CURSO", "CI_SOLICITUD = 10 AND C_CURSO = 'CUR02'", "2024-02-30",
         "En «Servicios técnicos», el curso CUR02 del servicio técnico con CIF/NIF 28000000A "
         "(Luis García López): el campo «fecha del curso» contiene «2024-02-30», que no es una "
         "fecha."},
        {"SOL_SERVICIOS_TECNICOS", "F_POSTGRADO", "CI_SOLICITUD = 10 AND CI_SERTEC = 1",
         "31/02/2005",
         "En «Servicios técnicos», el servicio técnico con CIF/NIF 28000000A (Luis García López): "
         "el campo «fecha del curso de postgrado» contiene «31/02/2005», que no es una fecha."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.campo);
        const QString donde = QStringLiteral(" WHERE ") + QLatin1String(c.donde);
        const QString tabla = QLatin1String(c.tabla), campo = QLatin1String(c.campo);
        const QVariant guardado =
            base_.bd().scalar(QStringLiteral("SELECT %1 FROM %2").arg(campo, tabla) + donde);
        base_.bd().exec(
            QStringLiteral("UPDATE %1 SET %2 = '%3'").arg(tabla, campo, QLatin1String(c.valor)) +
            donde);
        rechazada(destino, c.mensaje);
        base_.bd().execute(QStringLiteral("UPDATE %1 SET %2 = ?").arg(tabla, campo) + donde,
                           {guardado});
    }
    // Put back, the request exports as before.
    GuionInstalado guion;
    ASSERT_TRUE(GeneraFichero(10, destino_.path(), false, false, QStringLiteral("O"), ventana_));
    EXPECT_EQ(leer(destino), esperado(QStringLiteral("OPE-OBT-B10101010.TXT")));
}

// The work file of a run is named as only the program names its own: killed before its
// rename, a run leaves such a file, and the next export of the same file takes it away. The
// user's files beside it stay whatever their name or content, copies of an earlier export
// with six-letter suffixes included.
TEST_F(Exportacion, SoloSeBorranLosFicherosDeTrabajoQueDejoElPrograma) {
    const QString nombre = QStringLiteral("OPE-OBT-B10101010.TXT");
    const QString marca = nombre + QStringLiteral(".PI_EXPORTA_");
    const QByteArray anterior = esperado(nombre);
    // The run's own work file, seen whole when the deletion the editor asked about is
    // committed: killed then, the run would leave it and the earlier file as it was.
    ASSERT_TRUE(text::escribirLineasAnsi(enDestino(nombre), {QStringLiteral("anterior")}));
    QStringList vistos;
    QByteArray finalEntonces;
    AntesDeLaSalida pasos;
    pasos.confirmar = [&] {
        vistos = ficheros();
        finalEntonces = leer(enDestino(nombre));
        return true;
    };
    {
        GuionInstalado guion;
        ASSERT_TRUE(
            GeneraFichero(10, destino_.path(), false, false, QStringLiteral("O"), ventana_, pasos));
    }
    vistos.removeAll(nombre);
    ASSERT_EQ(vistos.size(), 1);
    const QString propio = vistos[0];
    EXPECT_TRUE(esFicheroTrabajo(propio, marca)) << propio.toStdString();
    EXPECT_EQ(finalEntonces, QByteArray("anterior\r\n"));
    EXPECT_EQ(ficheros(), QStringList{nombre});

    const struct {
        QString nombre;
        QByteArray contenido;
        bool queda;
    } casos[] = {
        {propio, anterior.left(600), false},  // killed before its rename
        {marca + QStringLiteral("0123456789abcdef0123456789abcdef.tmp"), "", false},
        {nombre + QStringLiteral(".backup"), anterior, true},
        {nombre + QStringLiteral(".copia1"), anterior, true},
        {nombre + QStringLiteral(".xYz123"), anterior, true},
        {nombre + QStringLiteral(".a1B2c3"), "", true},
        {nombre + QStringLiteral(".Zz9Yy8"), anterior.left(22), true},
        {marca + QStringLiteral("notas.tmp"), anterior, true},
        {marca + QStringLiteral("0123456789ABCDEF0123456789ABCDEF.tmp"), "", true},
        {propio + QStringLiteral(".bak"), anterior, true},
        {QStringLiteral("copia de ") + propio, anterior, true},
        // Another file's work file waits for that file's export.
        {QStringLiteral("UNIG40404040.TXT.PI_EXPORTA_0123456789abcdef0123456789abcdef.tmp"), "",
         true},
    };
    QStringList quedan = {nombre};
    for (const auto& c : casos) {
        ASSERT_TRUE(escribirFichero(enDestino(c.nombre), c.contenido));
        if (c.queda) quedan << c.nombre;
    }
    ASSERT_TRUE(text::escribirLineasAnsi(enDestino(nombre), {QStringLiteral("anterior")}));
    ventana_.reloj = nullptr;
    GuionInstalado guion;
    ASSERT_TRUE(GeneraFichero(10, destino_.path(), false, false, QStringLiteral("O"), ventana_));
    EXPECT_EQ(leer(enDestino(nombre)), anterior);
    for (const auto& c : casos) {
        if (c.queda) {
            EXPECT_EQ(leer(enDestino(c.nombre)), c.contenido) << c.nombre.toStdString();
        }
    }
    quedan.sort();
    QStringList hay = ficheros();
    hay.sort();
    EXPECT_EQ(hay, quedan);
}

// The new file keeps who may read the one it replaces (the user's own, 0600, stays so).
TEST_F(Exportacion, UnFicheroAnteriorSeSustituyeAlTerminar) {
    const QString destino = enDestino(QStringLiteral("UNIG40404040.TXT"));
    ASSERT_TRUE(text::escribirLineasAnsi(destino, {QStringLiteral("anterior")}));
    ASSERT_EQ(::chmod(QFile::encodeName(destino).constData(), 0600), 0);
    GuionInstalado guion;
    ASSERT_TRUE(GeneraFichero(13, destino_.path(), false, false, QString(), ventana_));
    EXPECT_EQ(leer(destino), esperado(QStringLiteral("UNIG40404040.TXT")));
    EXPECT_EQ(test::modo(destino), mode_t(0600));
}

// A link where the final file goes (another account's, in a folder it may write) is replaced by
// the file itself, as a rename replaces a name: the file it points to stays byte for byte.
TEST_F(Exportacion, UnEnlaceDondeVaElFicheroSeSustituyeYLoQueNombraQuedaIgual) {
    QTemporaryDir fuera;
    const QString privado = fuera.filePath(QStringLiteral("privado"));
    ASSERT_TRUE(escribirFichero(privado, "secreto"));
    const QString destino = enDestino(QStringLiteral("UNIG40404040.TXT"));
    ASSERT_TRUE(QFile::link(privado, destino));
    GuionInstalado guion;
    ASSERT_TRUE(GeneraFichero(13, destino_.path(), false, false, QString(), ventana_));
    EXPECT_EQ(leer(privado), QByteArray("secreto"));
    EXPECT_FALSE(QFileInfo(destino).isSymLink());
    EXPECT_EQ(leer(destino), esperado(QStringLiteral("UNIG40404040.TXT")));
    EXPECT_EQ(ficheros(), QStringList{QStringLiteral("UNIG40404040.TXT")});
}

// A unit read as hectares, in any case and between spaces, goes to the file as "HAS.", as the
// program adds and checks it; square metres stay as stored: the files are the expected ones.
TEST_F(Exportacion, UnaUnidadLeidaComoHectareasSeEscribeHAS) {
    base_.bd().exec(QStringLiteral(
        "UPDATE SOL_EXPLOTACIONES_AGRARIAS SET C_UNIDAD = ' has. ' WHERE C_UNIDAD = 'HAS.' "
        "AND CI_EXPLOTACION = 1; "
        "UPDATE SOL_PARCELAS_API SET C_UNIDAD = 'Has.' WHERE C_UNIDAD = 'HAS.'"));
    GuionInstalado guion;
    for (const Fichero& f : {kFicheros[0], kFicheros[2]}) {
        ASSERT_TRUE(GeneraFichero(f.codigo, destino_.path(), false, false,
                                  QLatin1String(f.tipoActividad), ventana_));
        EXPECT_EQ(diferenciaExportacion(leer(enDestino(QLatin1String(f.nombre))),
                                        esperado(QLatin1String(f.nombre)),
                                        QLatin1String(f.tipoActividad)),
                  QString())
            << f.nombre;
    }
}

// A value longer than its field is written whole; the code still follows the record and is
// the code of the written file.
TEST_F(Exportacion, UnValorLargoDesplazaElRestoYElCodigo) {
    base_.bd().exec(QStringLiteral("UPDATE SOLICITUDES SET T_NOMBRE_TIT = '%1' "
                                   "WHERE CI_SOLICITUD = 12")
                        .arg(QString(45, QLatin1Char('N'))));
    GuionInstalado guion;
    ASSERT_TRUE(GeneraFichero(12, destino_.path(), false, false, QString(), ventana_));
    const QString ruta = enDestino(QStringLiteral("APIG30303030.TXT"));
    const QByteArray primera = leer(ruta).split('\n').first();
    EXPECT_EQ(primera.size(), 503 + 5 + 5 + 7 + 1);
    EXPECT_EQ(primera.mid(58, 9), QByteArray("G30303030"));
    EXPECT_EQ(QString::fromLatin1(primera.mid(508, 5)), digitoControlDe(QStringLiteral("12")));
    EXPECT_TRUE(primera.endsWith("     ##\r"));
    QString clave = QStringLiteral("G30303030");
    EXPECT_EQ(lCalcularDigitoControl(clave, ruta), digitoControlDe(QStringLiteral("12")).toInt());
}

// The PAR line of a grouping's parcel has nine places for its surface in millionths of its
// unit: up to 999,999999 it is written as before and the line keeps its 60 characters; 1000
// or more (a thousand square metres are a tenth of a hectare) is refused naming the parcel as
// its grid shows it, the field and its width, and the earlier file and code stay.
TEST_F(Exportacion, UnaSuperficieQueNoCabeEnSusNuevePosicionesSeRechaza) {
    const QString destino = enDestino(QStringLiteral("APIG30303030.TXT"));
    const struct {
        double superficie;
        const char* unidad;
        const char* campo;  // positions 25 to 43 of the parcel's line, or the refusal
    } casos[] = {
        {0.25, "HAS.", "000250000HAS.      "},
        {999.999999, "M2", "999999999M2        "},
        {1000, "M2",
         "En «Parcelas», la parcela del municipio 12 (polígono 3, parcela 46): el campo "
         "«superficie» contiene «1000», que ocupa 10 posiciones y el campo sólo tiene 9 (admite "
         "como máximo 999,999999)."},
        {5000, "M2", "parcela 46): el campo «superficie» contiene «5000», que ocupa 10"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.superficie);
        ASSERT_TRUE(text::escribirLineasAnsi(destino, {QStringLiteral("anterior")}));
        ponDigitoControl(QStringLiteral("12345"), QStringLiteral("12"));
        base_.bd().execute(QStringLiteral("UPDATE SOL_PARCELAS_API SET N_SUPERFICIE = ?, "
                                          "C_UNIDAD = ? WHERE CI_SOLICITUD = 12 AND "
                                          "CI_PARCELA = 2"),
                           {c.superficie, QLatin1String(c.unidad)});
        const QString campo = QString::fromUtf8(c.campo);
        GuionInstalado guion;
        if (campo.contains(QStringLiteral("«superficie»"))) {
            guion->esperaMensaje(campo);
            EXPECT_FALSE(GeneraFichero(12, destino_.path(), false, false, QString(), ventana_));
            EXPECT_EQ(leer(destino), QByteArray("anterior\r\n"));
            EXPECT_EQ(ficheros().size(), 1);
            EXPECT_EQ(digitoControlDe(QStringLiteral("12")), QStringLiteral("12345"));
            continue;
        }
        ASSERT_TRUE(GeneraFichero(12, destino_.path(), false, false, QString(), ventana_));
        QByteArray linea;
        for (const QByteArray& l : leer(destino).split('\n'))
            if (l.startsWith("PAR0002")) linea = l.chopped(1);
        EXPECT_EQ(linea.size(), 60);
        EXPECT_EQ(QString::fromLatin1(linea.mid(24, 19)), campo);
    }
}

// Every number field refuses a value wider than itself, whatever the record: the parcel and
// enclosure numbers, an agricultural parcel's surface (eighteen places) and a quantity.
TEST_F(Exportacion, UnNumeroQueNoCabeEnSuCampoSeRechazaEnCadaRegistro) {
    const struct {
        qint64 solicitud;
        const char* tipoActividad;
        const char* sentencia;
        const char* mensaje;
    } casos[] = {
        {12, "",
         "UPDATE SOL_PARCELAS_API SET CI_PARCELA = 10000 WHERE CI_SOLICITUD = 12 AND "
         "CI_PARCELA = 3",
         "En «Parcelas», la parcela del municipio 905 (polígono 1, parcela 1, recinto 10): el "
         "campo «número de la parcela» contiene «10000», que ocupa 5 posiciones y el campo sólo "
         "tiene 4 (admite como máximo 9999)."},
        {12, "", "UPDATE SOL_PARCELAS_API SET RECINTO = '123456' WHERE CI_SOLICITUD = 12",
         "recinto 123456): el campo «recinto» contiene «123456», que ocupa 6 posiciones y el "
         "campo sólo tiene 5"},
        {10, "O",
         "UPDATE SOL_EXPLOTACIONES_AGRARIAS SET N_SUPERFICIE = 1e12 WHERE "
         "CI_SOLICITUD = 10",
         "subrecinto A): el campo «superficie» contiene «1000000000000», que ocupa 19 posiciones "
         "y el campo sólo tiene 18 (admite como máximo 999999999999,999999)."},
        {10, "O", "UPDATE SOL_ACTIVIDADES SET N_CANTIDAD = 1e16 WHERE CI_SOLICITUD = 10",
         "la actividad del producto 300 (Olivar): el campo «cantidad» contiene "
         "«10000000000000000», que ocupa 19 posiciones y el campo sólo tiene 18 (admite como "
         "máximo 9999999999999999,99)."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.sentencia);
        base_.bd().exec(QStringLiteral("SAVEPOINT caso"));
        base_.bd().exec(QString::fromUtf8(c.sentencia));
        {
            GuionInstalado guion;
            guion->esperaMensaje(QString::fromUtf8(c.mensaje));
            EXPECT_FALSE(GeneraFichero(c.solicitud, destino_.path(), false, false,
                                       QLatin1String(c.tipoActividad), ventana_));
        }
        EXPECT_TRUE(ficheros().isEmpty());
        base_.bd().exec(QStringLiteral("ROLLBACK TO caso; RELEASE caso"));
    }
}

// An interaction script that makes the file or folder writable when it is asked to retry.
class GuionQueDesprotege : public InteraccionGuion {
  public:
    std::function<void()> alPreguntar;
    Respuesta mensajeSistema(const QString& titulo, const QString& texto, Botones botones,
                             Icono icono) override {
        if (alPreguntar) alPreguntar();
        return InteraccionGuion::mensajeSistema(titulo, texto, botones, icono);
    }
};

class GuionDesprotegeInstalado {
  public:
    GuionDesprotegeInstalado() {
        auto g = std::make_unique<GuionQueDesprotege>();
        guion_ = g.get();
        anterior_ = fijarInteraccion(std::move(g));
    }
    ~GuionDesprotegeInstalado() {
        guion_->verificar();
        fijarInteraccion(std::move(anterior_));
    }
    GuionQueDesprotege* operator->() { return guion_; }

  private:
    GuionQueDesprotege* guion_;
    std::unique_ptr<Interaccion> anterior_;
};

const auto kSoloLectura = QFileDevice::ReadOwner | QFileDevice::ReadUser;
const auto kLecturaEscritura = kSoloLectura | QFileDevice::WriteOwner | QFileDevice::WriteUser;

TEST_F(Exportacion, FicheroProtegidoPreguntaYReintenta) {
    const QString destino = enDestino(QStringLiteral("OPE-OBT-B10101010.TXT"));
    ASSERT_TRUE(text::escribirLineasAnsi(destino, {QStringLiteral("anterior")}));
    QFile::setPermissions(destino, kSoloLectura);
    {
        // Cancel: nothing replaced, nothing left behind.
        GuionInstalado guion;
        guion->esperaSistema(QStringLiteral("Compruebe que el disco no está protegido contra "
                                            "escritura."),
                             Respuesta::Cancelar);
        EXPECT_FALSE(
            GeneraFichero(10, destino_.path(), false, false, QStringLiteral("O"), ventana_));
        EXPECT_EQ(guion->llamadas()[0].botones, int(Botones::ReintentarCancelar));
    }
    EXPECT_EQ(leer(destino), QByteArray("anterior\r\n"));
    EXPECT_EQ(ficheros().size(), 1);
    EXPECT_EQ(anotado_.ventanasVivas, 0);
    EXPECT_EQ(anotado_.editorHabilitado, (std::vector<bool>{false, true}));
    {
        // Retry once the file is writable again.
        GuionDesprotegeInstalado guion;
        guion->alPreguntar = [&] { QFile::setPermissions(destino, kLecturaEscritura); };
        guion->esperaSistema(QStringLiteral("protegido contra escritura"), Respuesta::Reintentar);
        EXPECT_TRUE(
            GeneraFichero(10, destino_.path(), false, false, QStringLiteral("O"), ventana_));
    }
    EXPECT_EQ(leer(destino), esperado(QStringLiteral("OPE-OBT-B10101010.TXT")));
    // Writable, and readable by whoever could read the file it replaced, nobody else.
    EXPECT_EQ(QFileInfo(destino).permissions(), kLecturaEscritura);
}

TEST_F(Exportacion, CarpetaProtegidaPreguntaYReintenta) {
    QFile::setPermissions(destino_.path(), kSoloLectura | QFileDevice::ExeOwner);
    {
        GuionDesprotegeInstalado guion;
        guion->alPreguntar = [&] {
            QFile::setPermissions(destino_.path(), kLecturaEscritura | QFileDevice::ExeOwner);
        };
        guion->esperaSistema(QStringLiteral("protegido contra escritura"), Respuesta::Reintentar);
        EXPECT_TRUE(GeneraFichero(12, destino_.path(), false, false, QString(), ventana_));
    }
    EXPECT_EQ(ficheros(), QStringList{QStringLiteral("APIG30303030.TXT")});
}

// A file the user made read-only at any name the program writes for them is never replaced, as
// root too: it stays byte for byte with its mode, nothing is left beside it, and the user hears
// that it is protected, asked nothing else (the script fails on a question it does not expect).
TEST_F(Exportacion, UnFicheroProtegidoNoSeSustituyeYSeDice) {
    const auto modo = [](const QString& ruta) {
        struct stat datos {};
        return ::stat(QFile::encodeName(ruta).constData(), &datos) == 0 ? datos.st_mode & 07777
                                                                        : mode_t(0);
    };
    const QString disco = QStringLiteral("El disco está protegido contra escritura. ");
    const QString cifNif = QStringLiteral("B10101010");
    const auto mostrar = [](long resultado) {
        MostrarResultadoDescarga(resultado, QStringLiteral("Descargado"));
    };
    const struct Caso {
        const char* caso;
        QString ruta;
        std::function<void(InteraccionGuion&)> escribir;
    } casos[] = {
        {"the list of producers without parcels",
         QDir(base_.carpeta().ruta()).filePath(QStringLiteral("productores_Sin_Asignar.xls")),
         [&](InteraccionGuion& guion) {
             frmProductoresSinAsignar lista;
             lista.matrizProductoresSinAsignar =
                 Instantanea({QStringLiteral("T_NOMBRE"), QStringLiteral("T_CIFNIF")},
                             {{QStringLiteral("Ana"), QStringLiteral("1X")}});
             lista.show();
             ASSERT_TRUE(QTest::qWaitFor(
                 [&] { return lista.lblNumeroProductores->text() == QStringLiteral("1"); }, 3000));
             guion.esperaMensaje(disco);
             lista.btnGuardar->click();
         }},
        {"the central-application mode's error list",
         enDestino(QStringLiteral("B10101010(ERRORES-PAVEZA).xls")),
         [&](InteraccionGuion& guion) {
             guion.esperaMensaje(QStringLiteral("Se procederá"), QStringLiteral("S"))
                 .esperaCarpeta(destino_.path())
                 .esperaMensaje(QStringLiteral("No se generó correctamente el fichero"))
                 .esperaMensaje(
                     QStringLiteral("No se ha podido escribir el documento Excel de errores "
                                    "%1: el fichero está protegido contra escritura.")
                         .arg(enDestino(QStringLiteral("B10101010(ERRORES-PAVEZA).xls"))));
             ProcesoExportacion(10, cifNif, QStringLiteral("05/03/2024"), QStringLiteral("2024"), 1,
                                true, QStringLiteral("O"), ventana_);
         }},
        {"an empty template", enDestino(QStringLiteral("Productores.xls")),
         [&](InteraccionGuion& guion) {
             guion.esperaCarpeta(destino_.path()).esperaMensaje(disco);
             mostrar(lDescargarPlantilla(QStringLiteral("PRODUCTORES")));
         }},
        {"a download", enDestino(QStringLiteral("ProductoresB10101010.xls")),
         [&](InteraccionGuion& guion) {
             guion.esperaMensaje(disco);
             QString carpeta = destino_.path();
             mostrar(lDescargarDatos(QStringLiteral("PRODUCTORES"), cifNif, {}, {}, {}, {}, carpeta,
                                     true, 10));
         }},
        {"the parcel codes' error list",
         enDestino(QStringLiteral("B10101010(ERRORES-CodParcela).xls")),
         [&](InteraccionGuion& guion) {
             guion.esperaMensaje(disco);
             mostrar(lGenerarErroresCodParcela(destino_.path(), cifNif, QStringLiteral("ERROR")));
         }},
        {"an import's error list", enDestino(QStringLiteral("Productores.txt(ERRORES).xls")),
         [&](InteraccionGuion& guion) {
             guion.esperaMensaje(QStringLiteral("pero el disco está protegido contra escritura."));
             EXPECT_FALSE(bGenerarErroresImportacion(QStringLiteral("ERROR\t4"),
                                                     enDestino(QStringLiteral("Productores.txt")),
                                                     QStringLiteral("PRODUCTORES")));
         }},
        {"the export file", enDestino(QStringLiteral("OPE-OBT-B10101010.TXT")),
         [&](InteraccionGuion& guion) {
             guion.esperaSistema(
                 QStringLiteral("Compruebe que el disco no está protegido contra escritura."),
                 Respuesta::Cancelar);
             EXPECT_FALSE(
                 GeneraFichero(10, destino_.path(), false, false, QStringLiteral("O"), ventana_));
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        const QDir carpeta = QFileInfo(c.ruta).dir();
        const auto contenido = [&] {
            return carpeta.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden |
                                     QDir::System);
        };
        ASSERT_TRUE(escribirFichero(c.ruta, "anterior"));
        ASSERT_EQ(::chmod(QFile::encodeName(c.ruta).constData(), 0444), 0);
        const QStringList antes = contenido();
        {
            GuionInstalado guion;
            c.escribir(*guion);
        }
        EXPECT_EQ(leer(c.ruta), QByteArray("anterior"));
        EXPECT_EQ(modo(c.ruta), mode_t(0444));
        EXPECT_EQ(contenido(), antes);
    }
}

// This process acts on files as another account (uid 65534; its groups stay root's, with
// `grupoMas` among them when given) while it exists.
class ComoOtraCuenta {
  public:
    explicit ComoOtraCuenta(bool cambiar, std::optional<gid_t> grupoMas = std::nullopt) {
        if (grupoMas) {
            grupos_.resize(::getgroups(0, nullptr));
            EXPECT_EQ(::getgroups(int(grupos_.size()), grupos_.data()), int(grupos_.size()));
            std::vector<gid_t> mas = grupos_;
            mas.push_back(*grupoMas);
            cambiados_ = ::setgroups(mas.size(), mas.data()) == 0;
            EXPECT_TRUE(cambiados_) << "setgroups";
        }
        cambiado_ = cambiar && ::seteuid(65534) == 0;
        EXPECT_EQ(cambiado_, cambiar);
    }
    ~ComoOtraCuenta() {
        if (cambiado_) {
            EXPECT_EQ(::seteuid(0), 0);
        }
        if (cambiados_) {
            EXPECT_EQ(::setgroups(grupos_.size(), grupos_.data()), 0);
        }
    }
    ComoOtraCuenta(const ComoOtraCuenta&) = delete;
    ComoOtraCuenta& operator=(const ComoOtraCuenta&) = delete;

  private:
    std::vector<gid_t> grupos_;
    bool cambiados_ = false;
    bool cambiado_ = false;
};

// A folder of another account that the user may write only through an access-control list (the
// user's class of its mode may not) gets the export and a template. What its owner protected
// stays protected whatever the list grants, for the user and for root: the folder with its
// owner's write bit off, a file its owner made read-only.
TEST_F(Exportacion, UnaCarpetaQueSoloUnaListaDeAccesoDejaEscribirRecibeLaExportacionYLaPlantilla) {
    if (::geteuid() != 0) GTEST_SKIP() << "another account needs the superuser";
    const QByteArray carpeta = QFile::encodeName(destino_.path());
    const QString exportado = enDestino(QStringLiteral("OPE-OBT-B10101010.TXT"));
    const QString plantilla = enDestino(QStringLiteral("Productores.xls"));
    constexpr uid_t kDueno = 65533, kUsuario = 65534;
    ASSERT_EQ(::chown(carpeta.constData(), kDueno, kDueno), 0);
    const struct Caso {
        const char* caso;
        mode_t carpeta;
        mode_t ficheros;  // of the files already at both names; 0: none there
        bool comoUsuario, escrito;
    } casos[] = {
        {"the folder, as the user", 0755, 0, true, true},
        {"the folder with its owner's write bit off, as the user", 0555, 0, true, false},
        {"the folder with its owner's write bit off, as root", 0555, 0, false, false},
        {"read-only files of the user's in the folder, as the user", 0755, 0444, true, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        ASSERT_EQ(::chmod(carpeta.constData(), c.carpeta), 0);
        // After the mode: a chmod narrows the list's mask.
        ASSERT_EQ(QProcess::execute(QStringLiteral("setfacl"),
                                    {QStringLiteral("-m"), QStringLiteral("u:%1:rwx").arg(kUsuario),
                                     destino_.path()}),
                  0);
        for (const QString& ruta : {exportado, plantilla}) {
            if (!c.ficheros) continue;
            ASSERT_TRUE(escribirFichero(ruta, "anterior"));
            const QByteArray nombre = QFile::encodeName(ruta);
            ASSERT_EQ(::chown(nombre.constData(), kUsuario, kUsuario), 0);
            ASSERT_EQ(::chmod(nombre.constData(), c.ficheros), 0);
        }
        {
            GuionInstalado guion;
            if (c.escrito)
                guion->esperaCarpeta(destino_.path())
                    .esperaDocumento(QStringLiteral("Productores.xls"));
            else
                guion
                    ->esperaSistema(
                        QStringLiteral(
                            "Compruebe que el disco no está protegido contra escritura."),
                        Respuesta::Cancelar)
                    .esperaCarpeta(destino_.path());
            const ComoOtraCuenta cuenta(c.comoUsuario);
            EXPECT_EQ(
                GeneraFichero(10, destino_.path(), false, false, QStringLiteral("O"), ventana_),
                c.escrito);
            EXPECT_EQ(lDescargarPlantilla(QStringLiteral("PRODUCTORES")),
                      c.escrito ? kDescargaCorrecta : errores::PermisoDenegado);
        }
        if (c.escrito) {
            EXPECT_EQ(leer(exportado), esperado(QStringLiteral("OPE-OBT-B10101010.TXT")));
            EXPECT_TRUE(leer(plantilla).startsWith("Plantilla Productores"));
        } else {
            const QStringList esperados =
                c.ficheros ? QStringList{exportado, plantilla} : QStringList{};
            for (const QString& ruta : esperados) EXPECT_EQ(leer(ruta), QByteArray("anterior"));
            EXPECT_EQ(ficheros().size(), esperados.size());
        }
        ::chmod(carpeta.constData(), 0755);
        QFile::remove(exportado);
        QFile::remove(plantilla);
    }
}

// The export and a template that replace a file of another group (4309) keep its group where
// the user may give it: a member of that group, or root. Where not, the new file has the
// user's group, and that group and everyone else get only what both could do with the old
// file: nobody may read or write the new file who could not the old one.
TEST_F(Exportacion, UnFicheroDeOtroGrupoSustituidoSoloLoLeeQuienLeiaElAnterior) {
    if (::geteuid() != 0) GTEST_SKIP() << "another account and group need the superuser";
    constexpr gid_t kGrupo = 4309;
    constexpr uid_t kUsuario = 65534;
    const QString exportado = enDestino(QStringLiteral("OPE-OBT-B10101010.TXT"));
    const QString plantilla = enDestino(QStringLiteral("Productores.xls"));
    ASSERT_EQ(::chown(QFile::encodeName(destino_.path()).constData(), kUsuario, 0), 0);
    const struct Caso {
        const char* caso;
        bool comoUsuario, enElGrupo;
        mode_t antes, despues;
        bool grupoGuardado;
    } casos[] = {
        {"the user in the file's group", true, true, 0640, 0640, true},
        {"root", false, false, 0640, 0640, true},
        {"the user not in it", true, false, 0640, 0600, false},
        {"the user not in it, the group writing and everyone reading", true, false, 0664, 0644,
         false},
        {"the user not in it, everyone reading but the group", true, false, 0604, 0600, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        for (const QString& ruta : {exportado, plantilla}) {
            ASSERT_TRUE(escribirFichero(ruta, "anterior"));
            const QByteArray nombre = QFile::encodeName(ruta);
            ASSERT_EQ(::chown(nombre.constData(), kUsuario, kGrupo), 0);
            ASSERT_EQ(::chmod(nombre.constData(), c.antes), 0);
        }
        {
            GuionInstalado guion;
            guion->esperaCarpeta(destino_.path())
                .esperaMensaje(QStringLiteral("Ya existe el fichero «Productores.xls»"),
                               QStringLiteral("S"))
                .esperaDocumento(QStringLiteral("Productores.xls"));
            const ComoOtraCuenta cuenta(c.comoUsuario,
                                        c.enElGrupo ? std::optional(kGrupo) : std::nullopt);
            EXPECT_TRUE(
                GeneraFichero(10, destino_.path(), false, false, QStringLiteral("O"), ventana_));
            EXPECT_EQ(lDescargarPlantilla(QStringLiteral("PRODUCTORES")), kDescargaCorrecta);
        }
        EXPECT_EQ(leer(exportado), esperado(QStringLiteral("OPE-OBT-B10101010.TXT")));
        EXPECT_TRUE(leer(plantilla).startsWith("Plantilla Productores"));
        for (const QString& ruta : {exportado, plantilla}) {
            SCOPED_TRACE(ruta.toStdString());
            struct stat datos {};
            ASSERT_EQ(::stat(QFile::encodeName(ruta).constData(), &datos), 0);
            EXPECT_EQ(datos.st_mode & 07777, c.despues);
            EXPECT_EQ(datos.st_gid, c.grupoGuardado ? kGrupo : ::getegid());
        }
    }
}

// A disk without room for the file, whether it fills before the first block of lines is
// written or half-way through one: the user is told so, naming the file; the earlier file stays
// byte for byte and the work file goes. Once there is room the same run writes the file.
TEST_F(Exportacion, UnDiscoLlenoSeDiceYConservaElFicheroAnterior) {
    const struct {
        const char* caso;
        int parcelasMas;  // parcels added to request 10, so its lines pass one block
        qint64 libre;
    } casos[] = {{"no room at all", 0, 0}, {"room for part of a block", 400, 8 << 10}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        DiscoPequeno disco;
        if (!disco.montado()) GTEST_SKIP() << disco.motivo();
        base_.bd().exec(
            QStringLiteral("DELETE FROM SOL_EXPLOTACIONES_AGRARIAS "
                           "WHERE CI_SOLICITUD = 10 AND CI_EXPLOTACION > 1000"));
        base_.bd().execute(
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                           "WHERE i < ?) "
                           "INSERT INTO SOL_EXPLOTACIONES_AGRARIAS (CI_SOLICITUD, C_REGLAMENTO, "
                           "C_PRODUCTO, CI_EXPLOTACION, C_VARIEDAD, C_PROVINCIA, C_MUNICIPIO, "
                           "C_POLIGONO, C_PARCELA, RECINTO, C_DIGOPC, N_SUPERFICIE, C_UNIDAD, "
                           "CI_UHC, CI_SERTEC, TIPO_SUPERFICIE, C_NORDENCE, C_IDPARCELA, "
                           "C_PARCELAAG) SELECT 10, 10, '300', 1000 + i, 5, 41, 12, 3, 45, '2', "
                           "'A', 1.5, 'HAS.', NULL, 1, 'R', '12', 'ID-1', '41012003000450000200' "
                           "FROM n WHERE ? > 0"),
            {c.parcelasMas, c.parcelasMas});
        const QString destino = disco.fichero(QStringLiteral("OPE-OBT-B10101010.TXT"));
        ASSERT_TRUE(text::escribirLineasAnsi(destino, {QStringLiteral("anterior")}));
        disco.llenar(c.libre);
        {
            GuionInstalado guion;
            guion->esperaMensaje(QStringLiteral("Se procederá a generar"), QStringLiteral("S"))
                .esperaCarpeta(disco.carpeta())
                .esperaError(QStringLiteral("No queda espacio en el disco para escribir el "
                                            "fichero «%1».")
                                 .arg(destino))
                .esperaMensaje(QStringLiteral("No se generó correctamente el fichero"));
            ProcesoExportacion(10, QStringLiteral("B10101010"), QStringLiteral("05/03/2024"),
                               QStringLiteral("2024"), 1, false, QStringLiteral("O"), ventana_);
        }
        EXPECT_EQ(leer(destino), QByteArray("anterior\r\n"));
        EXPECT_EQ(QDir(disco.carpeta()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("OPE-OBT-B10101010.TXT")});
        EXPECT_EQ(anotado_.ventanasVivas, 0);

        disco.vaciar();
        GuionInstalado guion;
        ASSERT_TRUE(
            GeneraFichero(10, disco.carpeta(), false, false, QStringLiteral("O"), ventana_));
        if (c.parcelasMas == 0)
            EXPECT_EQ(leer(destino), esperado(QStringLiteral("OPE-OBT-B10101010.TXT")));
        else
            EXPECT_GT(leer(destino).size(), 64 << 10);
    }
}

// The print's run: no window, no file anywhere, and this request's code for its form.
TEST_F(Exportacion, SilenciosoSoloDaElCodigo) {
    const QStringList enPrograma = QDir(base_.carpeta().ruta()).entryList(QDir::Files);
    GuionInstalado guion;
    ASSERT_TRUE(
        GeneraFichero(11, QStringLiteral("Inválido"), true, false, QStringLiteral("M"), ventana_));
    EXPECT_TRUE(ficheros().isEmpty());
    EXPECT_EQ(QDir(base_.carpeta().ruta()).entryList(QDir::Files), enPrograma);
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("Inválido")));
    EXPECT_TRUE(anotado_.textos.isEmpty());
    EXPECT_TRUE(anotado_.editorHabilitado.empty());
    EXPECT_EQ(digitoControlDe(QStringLiteral("11")),
              codigoDe(esperado(QStringLiteral("OPEAPI-MAN-B20202020.TXT"))));
    EXPECT_TRUE(digitoControlDe(QStringLiteral("10")).isEmpty());
    // An empty folder is a failure at once, silent or not.
    EXPECT_FALSE(GeneraFichero(11, QString(), true, false, QStringLiteral("M"), ventana_));
}

// The holder's CIF/NIF is the key and part of the name: anything but letters and digits is
// refused before a file is written, so the name never leaves its folder.
TEST_F(Exportacion, CifNifQueSaldriaDeLaCarpetaSeRechaza) {
    QDir(destino_.path()).mkdir(QStringLiteral("sub"));
    const QString carpeta = enDestino(QStringLiteral("sub"));
    base_.bd().exec(
        QStringLiteral("UPDATE SOLICITUDES SET T_CIFNIF_TIT = '../X' WHERE CI_SOLICITUD = 10"));
    GuionInstalado guion;
    guion->esperaMensaje(
        QStringLiteral("El CIF/NIF del titular («../X») contiene el carácter "
                       "«.»"));
    EXPECT_FALSE(GeneraFichero(10, carpeta, false, false, QStringLiteral("O"), ventana_));
    EXPECT_EQ(ficheros(), QStringList());
    EXPECT_TRUE(QDir(carpeta).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_EQ(anotado_.ventanasVivas, 0);
}

// A parcel that names a producer, a UHC or (an agricultural parcel) a technical service the
// request has no row for shows it empty in its grid: the export refuses it before asking
// anything, and so do a direct run and the print's silent one (which says nothing was
// printed), naming the parcel as its grid shows it and what it lacks; no file is written and
// an earlier one stays. The producer of an agricultural parcel is refused only with the API
// mark, the only case its window offers one. A parcel that names nothing, or that the file
// does not carry (of no activity), is no reason to refuse.
TEST_F(Exportacion, UnaParcelaQueNombraLoQueLaSolicitudNoTieneSeRechaza) {
    const char* const api =
        "UPDATE SOL_PARCELAS_API SET %1 WHERE CI_SOLICITUD = 12 AND CI_PARCELA = 1";
    const char* const agricola =
        "UPDATE SOL_EXPLOTACIONES_AGRARIAS SET %1 WHERE CI_SOLICITUD = 10 AND CI_EXPLOTACION = 1";
    const char* const agricolaApi =
        "UPDATE SOLICITUDES SET T_API = 'S' WHERE CI_SOLICITUD = 10; UPDATE "
        "SOL_EXPLOTACIONES_AGRARIAS SET %1 WHERE CI_SOLICITUD = 10 AND CI_EXPLOTACION = 1";
    const QString enApi = QStringLiteral(
        "En «Parcelas», la parcela del municipio 12 (polígono 3, parcela 45, recinto 2): ");
    const QString enAgricola = QStringLiteral(
        "En «Parcelas agrícolas» de la actividad del producto 300 (Olivar), la parcela del "
        "municipio 12 (polígono 3, parcela 45, recinto 2, subrecinto A): ");
    const struct {
        const char* sentencia;  // %1, the values stored
        const char* valores;
        const char* nombra;  // none: the request exports
        const char* falta;
    } casos[] = {
        {api, "CI_PRODUCTOR = 7", "un productor", "su productor no está"},
        {api, "CI_UHC = 9", "una UHC", "su UHC no está"},
        {api, "CI_PRODUCTOR = 7, CI_UHC = 9", "un productor o una UHC",
         "su productor y su UHC no están"},
        {agricolaApi, "CI_PRODUCTOR = 5", "un productor", "su productor no está"},
        {agricola, "CI_UHC = 4", "una UHC", "su UHC no está"},
        {agricola, "CI_SERTEC = 9", "un servicio técnico", "su servicio técnico no está"},
        {agricolaApi, "CI_PRODUCTOR = 5, CI_UHC = 4, CI_SERTEC = 9",
         "un productor, una UHC o un servicio técnico",
         "su productor, su UHC y su servicio técnico no están"},
        {agricola, "CI_PRODUCTOR = 5, CI_UHC = 4", "una UHC", "su UHC no está"},
        {agricola, "CI_PRODUCTOR = 5", nullptr, nullptr},
        {api, "CI_PRODUCTOR = NULL, CI_UHC = 0", nullptr, nullptr},
        {agricola, "CI_PRODUCTOR = '', CI_UHC = NULL, CI_SERTEC = 0", nullptr, nullptr},
        {"UPDATE SOL_EXPLOTACIONES_AGRARIAS SET %1 WHERE CI_SOLICITUD = 10 AND "
         "CI_EXPLOTACION = 4",
         "CI_PRODUCTOR = 5, CI_UHC = 4", nullptr, nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.valores);
        const bool deApi = c.sentencia == api;
        const Fichero& f = kFicheros[deApi ? 2 : 0];
        const QString destino = enDestino(QLatin1String(f.nombre));
        ASSERT_TRUE(text::escribirLineasAnsi(destino, {QStringLiteral("anterior")}));
        ponDigitoControl(QStringLiteral("12345"), QString::number(f.codigo));
        base_.bd().exec(QStringLiteral("SAVEPOINT caso"));
        base_.bd().exec(QString::fromUtf8(c.sentencia).arg(QString::fromUtf8(c.valores)));
        const QString tipo = QLatin1String(f.tipoActividad);
        if (!c.nombra) {
            GuionInstalado guion;
            EXPECT_TRUE(GeneraFichero(f.codigo, destino_.path(), false, false, tipo, ventana_));
        } else {
            // Only a UHC alone is feminine.
            const bool una = qstrcmp(c.nombra, "una UHC") == 0;
            const auto mensajeDe = [&](const QString& inicio) {
                return inicio + QStringLiteral(
                                    "esta parcela nombra %1 que la solicitud no tiene y que su "
                                    "rejilla muestra %2. Elija en la parcela %3 que la "
                                    "solicitud tenga y guarde los cambios.\n%4%5 en la "
                                    "solicitud.")
                                    .arg(QString::fromUtf8(c.nombra),
                                         una ? QStringLiteral("vacía") : QStringLiteral("vacío"),
                                         una ? QStringLiteral("una") : QStringLiteral("uno"),
                                         deApi ? enApi : enAgricola, QString::fromUtf8(c.falta));
            };
            const QString mensaje =
                mensajeDe(QStringLiteral("No se puede generar el fichero de exportación: "));
            {
                GuionInstalado guion;
                guion->esperaMensaje(mensaje);
                ProcesoExportacion(f.codigo, QLatin1String(f.cifNif),
                                   QStringLiteral("05/03/2024"), std::nullopt, deApi ? 2 : 1,
                                   false, tipo, ventana_);
                ASSERT_EQ(guion->llamadas().size(), 1u);
                EXPECT_EQ(guion->llamadas()[0].texto, mensaje);
            }
            for (const bool silencioso : {false, true}) {
                GuionInstalado guion;
                guion->esperaMensaje(
                    silencioso ? mensajeDe(QStringLiteral("No se ha impreso la solicitud: "))
                               : mensaje);
                EXPECT_FALSE(GeneraFichero(
                    f.codigo, silencioso ? QStringLiteral("Inválido") : destino_.path(), silencioso,
                    false, tipo, ventana_));
            }
            EXPECT_EQ(leer(destino), QByteArray("anterior\r\n"));
            EXPECT_EQ(digitoControlDe(QString::number(f.codigo)), QStringLiteral("12345"));
        }
        EXPECT_EQ(ficheros(), QStringList{QLatin1String(f.nombre)});
        base_.bd().exec(QStringLiteral("ROLLBACK TO caso; RELEASE caso"));
        QFile::remove(destino);
    }
}

// What no window shows of a parcel (the producer of an agricultural parcel without the API
// mark, the agrological unit of any parcel) goes out empty when it names no row of the request,
// wider than its field or not, as for a parcel entered today, and is never refused; one that
// names a row of the request goes out as stored.
TEST_F(Exportacion, LoQueNingunaVentanaMuestraDeUnaParcelaSaleVacioSiNoNombraNada) {
    const char* const agricola =
        "UPDATE SOL_EXPLOTACIONES_AGRARIAS SET %1 = %2 WHERE "
        "CI_SOLICITUD = 10 AND CI_EXPLOTACION = 1";
    const char* const api =
        "UPDATE SOL_PARCELAS_API SET %1 = %2 WHERE CI_SOLICITUD = 12 AND CI_PARCELA = 1";
    const struct {
        const char* sentencia;
        const char* columna;
        const char* valor;
        bool vacio;
    } casos[] = {
        {agricola, "CI_PRODUCTOR", "5", true},   {agricola, "CI_UNIAGRO", "10031", true},
        {agricola, "CI_UNIAGRO", "8", true},     {api, "CI_UNIAGRO", "10031", true},
        {api, "CI_UNIAGRO", "7", true},          {api, "CI_UNIAGRO", "3", false},
        {agricola, "CI_PRODUCTOR", "'x'", true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.columna) + " = " + c.valor);
        const bool deApi = c.sentencia == api;
        const Fichero& f = kFicheros[deApi ? 2 : 0];
        const auto fichero = [&](const char* valor) {
            base_.bd().exec(
                QString::fromUtf8(c.sentencia).arg(QLatin1String(c.columna), QLatin1String(valor)));
            QTemporaryDir carpeta;
            GuionInstalado guion;
            EXPECT_TRUE(GeneraFichero(f.codigo, carpeta.path(), false, false,
                                      QLatin1String(f.tipoActividad), ventana_));
            return leer(QDir(carpeta.path()).filePath(QLatin1String(f.nombre)));
        };
        const QByteArray vacio = fichero("NULL");
        ASSERT_FALSE(vacio.isEmpty());
        EXPECT_EQ(fichero(c.valor) == vacio, c.vacio);
    }
}

// A header value no window of the request shows goes out as for the same request entered
// today, and an option as its box shows the stored mark: a recognition request's operator
// values (its SOO line keeps its length, the modality blank), the grouping mark and the kind
// digit; a union's options; a handling request's audit date and criterion, which its window
// hides; an operator request's crop and union options; an operator's modality and API mark as
// their options show them.
TEST_F(Exportacion, LoQueNingunaVentanaMuestraDeLaCabeceraSaleComoEnUnaSolicitudNueva) {
    const QByteArray sooReconocimiento = QByteArray("SOO 4.0.0000000000") + QByteArray(258, ' ');
    const struct {
        const char* caso;
        size_t fichero;  // of kFicheros
        const char* sentencia;
        int linea;     // 0 SOL, 1 SOO
        int posicion;  // from 1
        QByteArray esperado;
    } casos[] = {
        {"a grouping's operator values", 2,
         "UPDATE SOLICITUDES SET INSCRIPCION_O_MODIFICACION = 'A', F_AUDITORIA = '2020-01-01' "
         "WHERE CI_SOLICITUD = 12",
         1, 1, sooReconocimiento},
        {"a union's operator values, the modality empty", 3, "", 1, 1, sooReconocimiento},
        {"a grouping's mark and activity kind", 2,
         "UPDATE SOLICITUDES SET T_API = 'S', T_TIPO_ACTIVIDAD = 'O' WHERE CI_SOLICITUD = 12", 0, 4,
         "6"},
        {"a grouping's mark", 2, "UPDATE SOLICITUDES SET T_API = 'S' WHERE CI_SOLICITUD = 12", 0,
         478, " "},
        {"a union's options: X, none and N", 3,
         "UPDATE SOLICITUDES SET L_UNION_MINSUP = 'X', L_UNION_MIN50 = NULL, T_UNION_EXCEDE = "
         "'N' WHERE CI_SOLICITUD = 13",
         0, 499, "SS29N"},
        {"a handling request's audit date and criterion", 1,
         "UPDATE SOLICITUDES SET C_CRITERIO_CONSTITUCION = 1 WHERE CI_SOLICITUD = 11", 1, 18,
         "3        "},
        {"an operator request's crop and union options", 1,
         "UPDATE SOLICITUDES SET C_PRODUCTO = '300', L_UNION_MINSUP = 'S', L_UNION_MIN50 = 'N', "
         "T_UNION_EXCEDE = 'S' WHERE CI_SOLICITUD = 11",
         0, 488, QByteArray(11, ' ') + "  29 "},
        {"an operator's mark stored as X and an empty modality", 1,
         "UPDATE SOLICITUDES SET T_API = 'X', INSCRIPCION_O_MODIFICACION = NULL WHERE "
         "CI_SOLICITUD = 11",
         0, 478, "S"},
        {"an empty modality shows Inscripción", 1,
         "UPDATE SOLICITUDES SET INSCRIPCION_O_MODIFICACION = NULL WHERE CI_SOLICITUD = 11", 1, 4,
         "A4.0.0"},
        {"a criterion no option shows", 0,
         "UPDATE SOLICITUDES SET C_CRITERIO_CONSTITUCION = 7 WHERE CI_SOLICITUD = 10", 1, 18, "0"},
        {"a criterion an option shows", 0,
         "UPDATE SOLICITUDES SET C_CRITERIO_CONSTITUCION = 1 WHERE CI_SOLICITUD = 10", 1, 18, "1"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        base_.bd().exec(QStringLiteral("SAVEPOINT caso"));
        if (*c.sentencia) base_.bd().exec(QString::fromUtf8(c.sentencia));
        const Fichero& f = kFicheros[c.fichero];
        QTemporaryDir carpeta;
        {
            GuionInstalado guion;
            ASSERT_TRUE(GeneraFichero(f.codigo, carpeta.path(), false, false,
                                      QLatin1String(f.tipoActividad), ventana_));
        }
        // The only file.
        const QStringList escritos = QDir(carpeta.path()).entryList(QDir::Files);
        ASSERT_EQ(escritos.size(), 1);
        const QList<QByteArray> lineas =
            leer(QDir(carpeta.path()).filePath(escritos[0])).split('\n');
        ASSERT_GT(lineas.size(), 2);
        const QByteArray linea = lineas[c.linea].chopped(1);  // without its CR
        if (c.linea == 1) {
            EXPECT_EQ(linea.size(), 276);
        }
        EXPECT_EQ(linea.mid(c.posicion - 1, c.esperado.size()), c.esperado);
        base_.bd().exec(QStringLiteral("ROLLBACK TO caso; RELEASE caso"));
    }
}

// A certification body stored in another case than its table's (as an earlier version kept a
// typed one) goes out as the table spells it, as the printed form reads it, in the operator's
// and the grouping's header: the file is the one of the table's own code.
TEST_F(Exportacion, UnaEntidadGuardadaEnOtraCajaSaleComoLaEscribeSuTabla) {
    const auto exportado = [&](const Fichero& f, const char* entidad) {
        base_.bd().execute(
            QStringLiteral("UPDATE SOLICITUDES SET C_ENTIDAD_CERT = ? WHERE CI_SOLICITUD = ?"),
            {QString::fromUtf8(entidad), f.codigo});
        QTemporaryDir carpeta;
        {
            GuionInstalado guion;
            EXPECT_TRUE(GeneraFichero(f.codigo, carpeta.path(), false, false,
                                      QLatin1String(f.tipoActividad), ventana_));
        }
        return leer(QDir(carpeta.path()).filePath(QLatin1String(f.nombre)));
    };
    for (const size_t i : {size_t(0), size_t(2)}) {
        const Fichero& f = kFicheros[i];
        const QByteArray comoEnTabla = exportado(f, "EC-01");
        ASSERT_TRUE(comoEnTabla.contains("EC-01")) << f.nombre;
        for (const char* guardada : {"ec-01", "Ec-01"}) {
            SCOPED_TRACE(std::string(f.nombre) + " " + guardada);
            const QByteArray escrito = exportado(f, guardada);
            EXPECT_FALSE(escrito.contains(guardada));
            EXPECT_EQ(escrito, comoEnTabla);
        }
    }
}

// Many such parcels: the first ten by the order they were saved, then how many more.
TEST_F(Exportacion, MuchasParcelasQueNombranLoQueNoHaySeCuentanTrasLasDiezPrimeras) {
    base_.bd().exec(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 12) "
        "INSERT INTO SOL_PARCELAS_API (CI_SOLICITUD, CI_PARCELA, C_PROVINCIA, C_MUNICIPIO, "
        "C_POLIGONO, C_PARCELA, RECINTO, N_SUPERFICIE, C_UNIDAD, CI_PRODUCTOR, CI_UHC) "
        "SELECT 12, 100 + i, 41, 12, 200 + i, 45, '2', 1.5, 'HAS.', 1, 9 FROM n"));
    GuionInstalado guion;
    guion->esperaMensaje(QStringLiteral("estas parcelas nombran una UHC"));
    EXPECT_FALSE(GeneraFichero(12, destino_.path(), false, false, QString(), ventana_));
    ASSERT_EQ(guion->llamadas().size(), 1u);
    const QStringList lineas = guion->llamadas()[0].texto.split(QLatin1Char('\n'));
    ASSERT_EQ(lineas.size(), 12);
    EXPECT_TRUE(
        lineas[0].endsWith(QStringLiteral("Elija en cada parcela una que la solicitud "
                                          "tenga y guarde los cambios.")));
    for (int i = 1; i <= 10; ++i)
        EXPECT_EQ(lineas[i], QStringLiteral("En «Parcelas», la parcela del municipio 12 "
                                            "(polígono %1, parcela 45, recinto 2): su UHC no "
                                            "está en la solicitud.")
                                 .arg(200 + i));
    EXPECT_EQ(lineas[11], QStringLiteral("y 2 más."));
    EXPECT_TRUE(ficheros().isEmpty());
}

}  // namespace
}  // namespace pi::test
