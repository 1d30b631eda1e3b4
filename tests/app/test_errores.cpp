/*
 * Tests MostrarError, the error reporter, through a scripted interaction that records each
 * message, report and beep, and through Errores.log read back from a temporary folder. Duplicate
 * keys and another account's file become a plain message, and every other failure becomes an
 * InformeError for frmError. Each report, shown or not, appends six lines to the log, and the
 * three global error variables must be empty afterwards. A log name held by a directory, link or
 * pipe is left untouched, and the user is told why. The FrmError tests drive the real windows
 * through test::conModal.
 */
#include "app/Errores.h"
#include "app/cClaseDatosDAO.h"
#include "platform/rejilla/MatrizRejilla.h"
#include "app/ui/frmError.h"
#include "app/ui/frmMsg.h"
#include "platform/core/CuentaAjena.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/shell/InteraccionQt.h"
#include "platform/text/Ansi.h"
#include "support/Soporte.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace pi;

namespace {

// Closing line of every logged report, compared as a whole line by the log checks.
const QString kGuiones(68, QLatin1Char('-'));

class Errores : public ::testing::Test {
  protected:
    // Reads Errores.log as Windows-1252 lines. The reader's result is not checked, so callers
    // assert on the list's size.
    QStringList log() const {
        QStringList lineas;
        text::leerLineasAnsi(carpeta.fichero(QStringLiteral("Errores.log")), &lineas);
        return lineas;
    }
    // Every MostrarError call must leave gErrorObjeto, gErrorProcedimiento and gErrorTexto
    // cleared, whichever path it took.
    void variablesVacias() const {
        EXPECT_TRUE(gErrorObjeto.isEmpty());
        EXPECT_TRUE(gErrorProcedimiento.isEmpty());
        EXPECT_TRUE(gErrorTexto.isEmpty());
    }

    // Holds Errores.log for the fixture. guion is what the tests query for calls, shown reports
    // and beeps, and what they script with esperaMensaje and esperaError.
    test::CarpetaTemporal carpeta{false};
    test::GuionInstalado guion;
};

}  // namespace

// Both duplicate-key numbers show a fixed text in place of the engine's description and the
// handler's own text, yet are still logged like any report.
TEST_F(Errores, DuplicateKeysAreAPlainMessageAndStillLogSixLines) {
    struct {
        long numero;
        const char* texto;
    } casos[] = {
        {3022, "Ese registro ya existe"},
        {-2147217887,
         "No se puede cambiar la clave primaria de una tabla porque existirían filas duplicadas"},
    };
    // An earlier report stays where it was.
    ASSERT_TRUE(text::escribirLineasAnsi(carpeta.fichero(QStringLiteral("Errores.log")),
                                         {QStringLiteral("Informe anterior, año 2015")}));
    // Starts with the earlier report, so the comparison proves the new reports are appended after
    // it.
    QStringList esperado{QStringLiteral("Informe anterior, año 2015")};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.numero);
        const QString texto = QString::fromUtf8(c.texto);
        guion->esperaMensaje(texto);
        MostrarError(db::Error(c.numero, QStringLiteral("[SQLite] UNIQUE constraint failed")),
                     QStringLiteral("frmRegistroOperador"), QStringLiteral("bGuardar"),
                     QStringLiteral("texto propio del manejador"));

        const test::Llamada& ultima = guion->llamadas().back();
        EXPECT_EQ(ultima.tipo, test::Llamada::Tipo::Mensaje);
        EXPECT_EQ(ultima.texto, texto);
        EXPECT_EQ(ultima.extra, QStringLiteral("M"));
        EXPECT_TRUE(guion->errores().empty()) << "the report itself is never shown";
        variablesVacias();

        // Six lines per report. The empty entry stands for the date line, which is matched by
        // pattern below because its value changes.
        esperado << QString() << QStringLiteral("Número: ") + QString::number(c.numero) << texto
                 << QStringLiteral("Formulario o módulo: frmRegistroOperador")
                 << QStringLiteral("Procedimiento o función: bGuardar") << kGuiones;
    }
    QStringList lineas = log();
    ASSERT_EQ(lineas.size(), esperado.size());
    for (qsizetype i = 0; i < lineas.size(); ++i) {
        if (esperado[i].isEmpty()) {
            // The date line is day/month/four-digit year, then a one- or two-digit hour, e.g.
            // "Fecha: 03/07/2024 9:05:01".
            EXPECT_TRUE(
                QRegularExpression(QStringLiteral(R"(^Fecha: \d\d/\d\d/\d{4} \d{1,2}:\d\d:\d\d$)"))
                    .match(lineas[i])
                    .hasMatch())
                << lineas[i].toStdString();
        } else {
            EXPECT_EQ(lineas[i], esperado[i]);
        }
    }
    // Windows-1252 with CR LF.
    QFile f(carpeta.fichero(QStringLiteral("Errores.log")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // ñ and ú must each be a single Windows-1252 byte, and every line must end in CR LF, the
    // earlier one included.
    EXPECT_TRUE(bytes.startsWith("Informe anterior, a\xF1o 2015\r\nFecha: "));
    EXPECT_TRUE(bytes.contains("N\xFAmero: 3022\r\nEse registro ya existe\r\n"));
    EXPECT_TRUE(bytes.endsWith(kGuiones.toLatin1() + "\r\n"));
    // One beep per report: two cases, two beeps.
    EXPECT_EQ(guion->pitidos(), 2);
}

// The shown and logged text is whatever follows the last ']' of the handler's own text when given,
// else of the engine's description. "[Microsoft][ODBC Driver] No se encuentra la tabla" gives " No
// se encuentra la tabla", keeping the space; "Acaba en corchete]" gives ""; with no bracket the
// text is shown whole.
TEST_F(Errores, TheDialogShowsTheTextAfterTheLastBracket) {
    struct {
        const char* textoPropio;
        const char* descripcion;
        const char* mostrado;
    } casos[] = {
        {"", "[Microsoft][ODBC Driver] No se encuentra la tabla", " No se encuentra la tabla"},
        {"", "Sin prefijos", "Sin prefijos"},
        {"", "Acaba en corchete]", ""},
        {"El fichero no se pudo escribir", "[x] descripción del motor",
         "El fichero no se pudo escribir"},
        {"[Propio] texto", "otra", " texto"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.descripcion);
        guion->esperaError();
        MostrarError(db::Error(3075, QString::fromUtf8(c.descripcion)), QStringLiteral("Funciones"),
                     QStringLiteral("EsTipo"), QString::fromUtf8(c.textoPropio),
                     Aviso::SinBloquear);
        const InformeError& informe = guion->errores().back();
        EXPECT_EQ(informe.objeto, QStringLiteral("Funciones"));
        EXPECT_EQ(informe.procedimiento, QStringLiteral("EsTipo"));
        EXPECT_EQ(informe.numero, 3075);
        EXPECT_EQ(informe.descripcion, QString::fromUtf8(c.mostrado));
        EXPECT_FALSE(informe.modal);
        // Fourth from the end is the text line: text, form, procedure, dashes follow.
        EXPECT_EQ(log().at(log().size() - 4), QString::fromUtf8(c.mostrado)) << "logged as shown";
        variablesVacias();
    }
}

// No log exists yet, so the first report creates it, and the three reports must appear in call
// order.
TEST_F(Errores, NumbersOfWhatIsHandledAndACreatedLogInOrder) {
    EXPECT_FALSE(QFile::exists(carpeta.fichero(QStringLiteral("Errores.log"))));
    guion->esperaError().esperaError().esperaError();
    try {
        throw db::Error(9005, QStringLiteral("Columna desconocida"),
                        QStringLiteral("CDatos: GetCampo"));
    } catch (const std::exception& e) {
        // The third constructor argument of db::Error is not part of what is checked here; only
        // number and log layout are.
        MostrarError(e, QStringLiteral("frmMostrarUHC"), QStringLiteral("Form_Load"));
    }
    try {
        throw std::runtime_error("fallo");
    } catch (const std::exception& e) {
        // A plain std::exception carries no number: it is reported as 0 with what() as its
        // description.
        MostrarError(e, QStringLiteral("Funciones"), QStringLiteral("GeneraFichero"));
    }
    MostrarError(Fallo(75, QStringLiteral("Error de acceso a la ruta")),
                 QStringLiteral("Funciones"), QStringLiteral("Colocar_DC"));

    ASSERT_EQ(guion->errores().size(), 3u);
    EXPECT_EQ(guion->errores()[0].numero, 9005);
    // With no Aviso given, the report is modal.
    EXPECT_TRUE(guion->errores()[0].modal);
    EXPECT_EQ(guion->errores()[1].numero, 0);
    EXPECT_EQ(guion->errores()[1].descripcion, QStringLiteral("fallo"));
    const QStringList lineas = log();
    ASSERT_EQ(lineas.size(), 18);
    EXPECT_EQ(lineas[1], QStringLiteral("Número: 9005"));
    EXPECT_EQ(lineas[10], QStringLiteral("Procedimiento o función: GeneraFichero"));
    EXPECT_EQ(lineas[13], QStringLiteral("Número: 75"));
    EXPECT_EQ(lineas[17], kGuiones);
}

// With a directory at the log's name nothing can be appended, yet the report is still shown and no
// exception escapes.
TEST_F(Errores, ALogThatCannotBeWrittenDoesNotStopTheReport) {
    // A folder where the log should be: nothing can be appended to it.
    ASSERT_TRUE(QDir(carpeta.ruta()).mkdir(QStringLiteral("Errores.log")));
    guion->esperaError("Clave incorrecta");
    EXPECT_NO_THROW(MostrarError(Fallo(3343, QStringLiteral("Clave incorrecta")),
                                 QStringLiteral("Funciones"), QStringLiteral("AbreBD")));
    EXPECT_EQ(guion->errores().size(), 1u);
    variablesVacias();
}

// Another account that may write the program folder puts a link to a file of the user's (or
// another name of one), a pipe, or a file of its own open to all, where Errores.log goes. A
// report never goes through it and nothing waits on it: the file stays byte for byte, the pipe
// gets nothing and stays where it is.
// The report is still shown, and the user hears it was not logged and why; a report for the log
// only tells nobody. Once the name is free again the report is logged.
TEST_F(Errores, ALogThatIsALinkOrAPipeIsLeftAsItIsAndTheUserIsTold) {
    // The private file and the missing target live outside the program folder. Its contents and
    // its 0600 mode are rechecked after each report, and nada must never come into being.
    QTemporaryDir fuera;
    const QString privado = fuera.filePath(QStringLiteral("privado"));
    ASSERT_TRUE(test::escribirFichero(privado, "secreto\n"));
    ASSERT_EQ(::chmod(QFile::encodeName(privado).constData(), 0600), 0);
    const QString nada = fuera.filePath(QStringLiteral("nada"));
    const QString ruta = carpeta.fichero(QStringLiteral("Errores.log"));
    const QByteArray bytes = QFile::encodeName(ruta);
    int lector = -1;
    // Puts a FIFO at the log's name. With leida, a non-blocking reader is opened and kept in
    // lector to see whether anything arrives. Without one, a blocking open for writing would wait
    // forever, which this case checks never happens.
    const auto tuberia = [&](bool leida) {
        if (::mkfifo(bytes.constData(), 0666) != 0) return false;
        if (leida) lector = ::open(bytes.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        return !leida || lector >= 0;
    };
    const QString enlace = QStringLiteral("es un enlace a otro fichero, y el programa no lo sigue");
    const QString otraCosa = QStringLiteral("no es un fichero, y el programa no lo abre");
    struct Caso {
        const char* nombre;
        std::function<bool()> poner;
        QString motivo;
    };
    // Each case's motivo is the reason phrase the user's message must quote for that kind of
    // object.
    std::vector<Caso> casos = {
        {"a link to a private file", [&] { return QFile::link(privado, ruta); }, enlace},
        {"a link to nothing", [&] { return QFile::link(nada, ruta); }, enlace},
        {"another name of a private file",
         [&] { return ::link(QFile::encodeName(privado).constData(), bytes.constData()) == 0; },
         QStringLiteral("es un enlace duro a otro fichero, y el programa no lo escribe")},
        {"a pipe someone reads", [&] { return tuberia(true); }, otraCosa},
        {"a pipe nobody reads", [&] { return tuberia(false); }, otraCosa},
    };
    // Giving the file to uid 65534 needs the superuser, so this case exists only then.
    if (::geteuid() == 0)
        casos.push_back(
            {"another account's file open to all",
             [&] {
                 return test::escribirFichero(ruta, "ajeno\n") &&
                        ::chown(bytes.constData(), 65534, 65534) == 0 &&
                        ::chmod(bytes.constData(), 0666) == 0;
             },
             QStringLiteral("es de otra cuenta del equipo, y el programa no lo escribe")});
    for (const auto& c : casos) {
        // Each object is tried with a modal report, which must add the explanatory message, and
        // with a log-only one, for which nothing is scripted.
        for (const Aviso aviso : {Aviso::Modal, Aviso::SoloRegistro}) {
            SCOPED_TRACE(std::string(c.nombre) + (aviso == Aviso::Modal ? "" : ", log only"));
            ASSERT_TRUE(c.poner());
            struct stat antes {};
            // lstat describes the link or pipe itself, not its target. Its inode and size are
            // compared afterwards to prove the entry was neither replaced nor written.
            ASSERT_EQ(::lstat(bytes.constData(), &antes), 0);
            if (aviso == Aviso::Modal)
                guion->esperaError(QStringLiteral("Sin acceso"))
                    .esperaMensaje(QStringLiteral("Este error no se ha anotado en «") + ruta +
                                   QStringLiteral("»: ") + c.motivo +
                                   QStringLiteral(". Si no lo ha puesto usted ahí, bórrelo de la "
                                                  "carpeta del programa."));
            MostrarError(Fallo(errores::AccesoRuta, QStringLiteral("Sin acceso")),
                         QStringLiteral("frmPrincipalSolicitud"),
                         QStringLiteral("ActivatePrevInstance"), {}, aviso);
            guion->verificar();
            variablesVacias();
            EXPECT_EQ(test::leerFichero(privado), QByteArray("secreto\n"));
            struct stat datos {};
            ASSERT_EQ(::stat(QFile::encodeName(privado).constData(), &datos), 0);
            EXPECT_EQ(datos.st_mode & 07777, 0600u);
            EXPECT_FALSE(QFileInfo::exists(nada)) << "the link's target was made";
            char leido = 0;
            if (lector >= 0) {
                // With no writer left, read gives 0; with nothing written, -1 (EAGAIN). Any
                // positive count means report bytes reached the pipe.
                EXPECT_LE(::read(lector, &leido, 1), 0) << "the pipe got the report";
            }
            struct stat despues {};
            ASSERT_EQ(::lstat(bytes.constData(), &despues), 0);
            EXPECT_EQ(despues.st_ino, antes.st_ino) << "what stood there was replaced";
            EXPECT_EQ(despues.st_size, antes.st_size) << "what stood there was written";
            if (lector >= 0) ::close(lector);
            lector = -1;
            // Removes only the entry at the log's name, so the next case can create its own there.
            ASSERT_EQ(::unlink(bytes.constData()), 0);
        }
    }
    // With the name free again, a normal report creates the log. Exactly six lines prove none of
    // the refused reports left anything in it.
    guion->esperaError(QStringLiteral("Sin acceso"));
    MostrarError(Fallo(errores::AccesoRuta, QStringLiteral("Sin acceso")),
                 QStringLiteral("Funciones"), QStringLiteral("AbreBD"));
    EXPECT_EQ(log().size(), 6);
}

// Every kind of failure reaches the report with its own number: a grid's, the engine's, the
// data-access object's; and a report for the log only shows nothing.
TEST_F(Errores, EveryFailureKindLogsItsOwnNumberAndSource) {
    // Each exception type maps its own code to the logged number: the grid's FueraDeIntervalo to
    // 9, the engine's Bloqueada to 3260, the data-access object's FilaBorrada to 9000.
    struct {
        std::function<void()> lanzar;
        long numero;
        const char* descripcion;
    } casos[] = {
        {[] { throw ErrorRejilla(errores::FueraDeIntervalo, QStringLiteral("Sin columna X")); }, 9,
         "Sin columna X"},
        {[] { throw db::Error(errores::Bloqueada, QStringLiteral("Bloqueada")); }, 3260,
         "Bloqueada"},
        {[] { throw ErrorAccesoDatos(errores::FilaBorrada, QStringLiteral("Fila borrada")); }, 9000,
         "Fila borrada"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.numero);
        guion->esperaError();
        try {
            c.lanzar();
        } catch (const std::exception& e) {
            MostrarError(e, QStringLiteral("frmPrueba"), QStringLiteral("vDameValorR"));
        }
        EXPECT_EQ(guion->errores().back().numero, c.numero);
        const QStringList lineas = log();
        ASSERT_GE(lineas.size(), 6);
        // Counting from the end, the report's lines are -5 number, -4 text, -3 form, -2 procedure
        // and -1 dashes.
        EXPECT_EQ(lineas[lineas.size() - 5], QStringLiteral("Número: %1").arg(c.numero));
        EXPECT_EQ(lineas[lineas.size() - 4], QString::fromUtf8(c.descripcion));
        EXPECT_EQ(lineas[lineas.size() - 3], QStringLiteral("Formulario o módulo: frmPrueba"));
        EXPECT_EQ(lineas[lineas.size() - 2],
                  QStringLiteral("Procedimiento o función: vDameValorR"));
        variablesVacias();
    }
    const qsizetype antes = log().size();
    MostrarError(Fallo(errores::AccesoRuta, QStringLiteral("Sin acceso")),
                 QStringLiteral("Funciones"), QStringLiteral("CompactarBaseDatos"), {},
                 Aviso::SoloRegistro);
    // A log-only report still writes its six lines.
    EXPECT_EQ(log().size(), antes + 6);
    EXPECT_EQ(guion->errores().size(), 3u) << "nothing shown";
    // Three beeps for three shown reports, so the log-only report adds no beep.
    EXPECT_EQ(guion->pitidos(), 3);
    variablesVacias();
}

// Uses the real frmError. The second lambda runs on the modal window while MostrarFrmError is
// blocked.
TEST(FrmError, ShowsTheReportAndEnterContinues) {
    const InformeError informe{QStringLiteral("frmRegistroOperador"), QStringLiteral("bGuardar"),
                               3075, QStringLiteral(" No se encuentra la tabla"), true};
    test::conModal([&] { MostrarFrmError(informe); },
                   [](QWidget* w) {
                       EXPECT_EQ(w->windowTitle(), QStringLiteral("Sucesos"));
                       const auto texto = [w](const char* nombre) {
                           return w->findChild<QLabel*>(QString::fromLatin1(nombre))->text();
                       };
                       EXPECT_EQ(texto("lblForm"), QStringLiteral("frmRegistroOperador"));
                       EXPECT_EQ(texto("lblProc"), QStringLiteral("bGuardar"));
                       EXPECT_EQ(texto("lblNumErr"), QStringLiteral("3075"));
                       EXPECT_EQ(texto("lblTexto"), QStringLiteral(" No se encuentra la tabla"));
                       // Every caption whole, on a window wide enough for it.
                       for (const char* n : {"Label1", "Label2", "Label3", "Label4", "Label7"}) {
                           auto* l = w->findChild<QLabel*>(QString::fromLatin1(n));
                           // A caption fits when its text's advance is within the label's width
                           // and the label's right edge, mapped to the window, is within the
                           // window's width.
                           EXPECT_LE(l->fontMetrics().horizontalAdvance(l->text()), l->width())
                               << n;
                           EXPECT_LE(l->mapTo(w, QPoint(l->width(), 0)).x(), w->width()) << n;
                       }
                       // Return closes the dialog, which lets MostrarFrmError and conModal return.
                       QTest::keyClick(w, Qt::Key_Return);
                   });
}

TEST(FrmError, WithoutBlockingTheCallerGoesOnAndTheWindowFreesItself) {
    InformeError informe{QStringLiteral("frmRegistroOperador"), QStringLiteral("CargajgrRejilla"),
                         3146, QStringLiteral("fallo"), false};
    // A non-modal report leaves no active modal widget, so the caller's code runs on.
    MostrarFrmError(informe);  // returns at once
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    QPointer<QWidget> ventana;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmError") && w->isVisible()) ventana = w;
    ASSERT_TRUE(ventana);
    ventana->close();
    // Delivering deferred deletes right after close lets the QPointer show whether the window
    // deleted itself.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(ventana);
}

TEST(FrmError, ThroughTheRealServiceADuplicateKeyShowsOnlyFrmMsg) {
    test::CarpetaTemporal carpeta{false};
    // Replaces the scripted interaction with the real Qt one for this test; the previous one is
    // restored afterwards.
    auto anterior =
        fijarInteraccion(std::make_unique<InteraccionQt>(MostrarFrmMsg, MostrarFrmError));
    test::conModal(
        [] {
            MostrarError(Fallo(3022, QStringLiteral("UNIQUE constraint failed")),
                         QStringLiteral("frmMostrarMarcas"), QStringLiteral("bGuardarMarca"));
        },
        [](QWidget* w) {
            EXPECT_EQ(w->objectName(), QStringLiteral("frmMsg"));
            EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("lblMsg"))->text(),
                      QStringLiteral("Ese registro ya existe"));
            // Active as the window system leaves it, then the button focused.
            QApplication::setActiveWindow(w);
            ASSERT_TRUE(QTest::qWaitForWindowActive(w));
            QWidget* boton = w->findChild<QWidget*>(QStringLiteral("cmdIzqda"));
            boton->setFocus();
            ASSERT_EQ(QApplication::focusWidget(), boton);
            // To the window, which hands it to the focused button.
            QTest::keyClick(w->windowHandle(), Qt::Key_Return);
        });
    fijarInteraccion(std::move(anterior));
    // Even through the real service, the plain duplicate-key message still creates the log.
    EXPECT_TRUE(QFile::exists(carpeta.fichero(QStringLiteral("Errores.log"))));
}

// A file of another account beside the database, met by any read or save: the user hears its
// own words in a plain message, whatever the handler's text, and the log keeps it.
TEST_F(Errores, AnotherAccountsFileIsAPlainMessageInItsOwnWords) {
    const QString ruta = carpeta.fichero(QStringLiteral("pi.mdb-journal"));
    // The user's message is built by textoAnexoDeOtraCuenta from the path and owner. The handler's
    // own text passed below must not replace it.
    const QString texto = textoAnexoDeOtraCuenta(ruta, 65534);
    guion->esperaMensaje(texto);
    MostrarError(db::FicheroAjeno(ruta, 65534, texto), QStringLiteral("frmSolicitudes"),
                 QStringLiteral("CompruebaCodigo fpEMail"), QStringLiteral("texto del manejador"));
    const test::Llamada& ultima = guion->llamadas().back();
    EXPECT_EQ(ultima.texto, texto);
    EXPECT_EQ(ultima.extra, QStringLiteral("M"));
    EXPECT_TRUE(guion->errores().empty()) << "the report itself is never shown";
    // The log keeps the same words the user saw, as one of its lines.
    EXPECT_TRUE(log().contains(texto));
    variablesVacias();
}
