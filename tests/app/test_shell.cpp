/*
 * Tests how the application opens its installed documents, help, web pages and chosen folders, and
 * how forms get their help topic. The fixture gives each test a temporary folder and an installed
 * script, `guion`, that records the calls made to it. Before each action under test, a test tells
 * the script what to expect (a message, a document, help or a folder choice) and whether the
 * desktop succeeds. Afterwards it reads the recorded text and extra field of the last call, or
 * calls `verificar` to check that every expectation was met.
 */
#include "app/Globales.h"
#include "app/Shell.h"
#include "app/ui/TeclaAyuda.h"
#include "platform/db/Error.h"
#include "platform/shell/InteraccionQt.h"
#include "support/CarpetaLatina.h"
#include "support/Soporte.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace pi;

namespace {

// Suffix of every missing-document message; each case below appends it to its own opening words.
const QString kCompruebe =
    QStringLiteral(". Compruebe que no haya sido eliminado de la carpeta de la aplicación.");
// %1 takes the full path of the file; lines are split with CRLF.
const QString kNoAbierto = QStringLiteral(
    "El escritorio no ha podido abrir el archivo:\r\n%1\r\nÁbralo usted desde "
    "su carpeta con el programa que corresponda.");

class Shell : public ::testing::Test {
  protected:
    // Writes one byte so the file exists; the tests only need it to be present.
    void crear(const QString& nombre) const {
        QFile f(carpeta.fichero(nombre));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    // Reads the most recent call the script recorded; each use follows an action that records one.
    const test::Llamada& ultima() { return guion->llamadas().back(); }

    test::CarpetaTemporal carpeta{false};
    test::GuionInstalado guion;
};

}  // namespace

TEST_F(Shell, AMissingInstalledDocumentIsReportedInPlainWords) {
    struct {
        const char* fichero;
        QString mensaje;
    } casos[] = {
        {kTutorial, QStringLiteral("No es posible abrir el Tutorial") + kCompruebe},
        {kProductosVariedades,
         QStringLiteral("No es posible abrir el archivo de Productos y Variedades") + kCompruebe},
        {kMunicipios, QStringLiteral("No es posible abrir el archivo de Municipios") + kCompruebe},
    };
    // For each file none is created, so the only call recorded is the message, with "M" in its
    // extra field.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.fichero);
        guion->esperaMensaje(c.mensaje);
        AbrirDocumentoAplicacion(QString::fromUtf8(c.fichero));
        EXPECT_EQ(ultima().texto, c.mensaje);
        EXPECT_EQ(ultima().extra, QStringLiteral("M"));
    }
}

TEST_F(Shell, AnInstalledDocumentOpensWhateverTheCaseOfItsName) {
    // Created under an upper-case name and asked for through kTutorial; the recorded text is the
    // path as it exists on disk.
    crear(QStringLiteral("TUTORIAL.HTM"));
    guion->esperaDocumento(QStringLiteral("TUTORIAL.HTM"));
    AbrirDocumentoAplicacion(QString::fromLatin1(kTutorial));
    EXPECT_EQ(ultima().texto, carpeta.fichero(QStringLiteral("TUTORIAL.HTM")));

    // There but refused by the desktop: named with its full path, to be opened by hand.
    guion->esperaDocumento(QStringLiteral("TUTORIAL.HTM"), false)
        .esperaMensaje(kNoAbierto.arg(carpeta.fichero(QStringLiteral("TUTORIAL.HTM"))));
    // Same request, this time refused by the desktop; the expected message carries the full
    // upper-case path.
    AbrirDocumentoAplicacion(QString::fromLatin1(kTutorial));
}

TEST_F(Shell, WhatTheDesktopCannotOpenIsNamedWholeNeverSilenced) {
    crear(QStringLiteral("lista(ERRORES).xls"));
    const QString fichero = carpeta.fichero(QStringLiteral("lista(ERRORES).xls"));
    const QString pagina = QStringLiteral("https://produccion-integrada.example/informacion");
    struct Caso {
        QString abierto;
        QString mensaje;  // "" when it opened
        bool abre;
    };
    // Four outcomes: opened, refused, a page refused with its own wording, and a file that does
    // not exist.
    const Caso casos[] = {
        {fichero, QString(), true},
        {fichero, kNoAbierto.arg(fichero), false},
        {pagina,
         QStringLiteral("El escritorio no ha podido abrir la página:\r\n") + pagina +
             QStringLiteral("\r\nEscriba esa dirección en su navegador."),
         false},
        // Gone before it was opened.
        {carpeta.fichero(QStringLiteral("borrado.xls")),
         kNoAbierto.arg(carpeta.fichero(QStringLiteral("borrado.xls"))), false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.abierto.toStdString());
        // The desktop is expected only for an existing file or for the page, so the missing file
        // must be reported without the desktop being asked.
        if (QFileInfo::exists(c.abierto) || c.abierto == pagina)
            guion->esperaDocumento(c.abierto, c.abre);
        if (!c.mensaje.isEmpty()) guion->esperaMensaje(c.mensaje);
        EXPECT_EQ(bAbrirConPrograma(c.abierto), c.abre);
        // Checked per case so that an unmet expectation is tied to the case that left it.
        guion->verificar();
        if (!c.mensaje.isEmpty()) {
            EXPECT_EQ(ultima().texto, c.mensaje);
        }
    }
}

TEST_F(Shell, HelpOpensAtTheTopicOrReportsAMissingFile) {
    guion->esperaMensaje(QStringLiteral(
        "No es posible abrir la ayuda. Compruebe que el archivo ZERVA_REDIR.chm no haya sido "
        "eliminado de la carpeta de la aplicación."));
    // No help file exists yet, so the missing-help message is shown and the call returns false.
    EXPECT_FALSE(AbrirAyuda(62));

    crear(QStringLiteral("ZERVA_REDIR.chm"));
    guion->esperaAyuda(QStringLiteral("ZERVA_REDIR.chm"));
    EXPECT_TRUE(AbrirAyuda(62));
    // The topic number passed to AbrirAyuda reaches the desktop as the extra field.
    EXPECT_EQ(ultima().extra, QStringLiteral("62"));

    guion->esperaAyuda(QStringLiteral("ZERVA_REDIR.chm"), false)
        .esperaMensaje(kNoAbierto.arg(carpeta.fichero(QStringLiteral("ZERVA_REDIR.chm"))));
    // The file exists but the desktop refuses it, so the general message names its full path.
    EXPECT_FALSE(AbrirAyuda(62));
}

// A program folder whose name is not UTF-8 is reached through /proc/self/fd/N, which names
// nothing in another process. The desktop's launcher, a stand-in that reads the file it is
// given, gets the help and the tutorial by their real names and reads them; what it cannot open
// is named to the user by the folder the user knows.
TEST(ShellCarpetaLatina, TheLauncherReadsTheFileItIsGivenAndMessagesNameTheRealFolder) {
    test::CarpetaLatina carpeta;
    ASSERT_TRUE(carpeta.valida());
    ASSERT_TRUE(carpeta.escribir(kFicheroAyuda, "ayuda"));
    ASSERT_TRUE(carpeta.escribir(kTutorial, "tutorial"));
    QTemporaryDir dir;
    const QString dado = dir.filePath(QStringLiteral("dado"));
    const QString leido = dir.filePath(QStringLiteral("leido"));
    // With `sh -c`, "lanzador" fills $0, so the path given to the launcher arrives as $1; the line
    // writes that path to `dado` and the file's contents to `leido`.
    const QString linea =
        QStringLiteral("printf '%s' \"$1\" > '%1'; cat -- \"$1\" > '%2'").arg(dado, leido);
    InteraccionQt escritorio(
        {}, {}, {QStringLiteral("sh"), {QStringLiteral("-c"), linea, QStringLiteral("lanzador")}});
    test::GuionInstalado guion;
    guion->ponAbridor([&](const QString& r) { return escritorio.abrirDocumento(r); });

    guion->esperaAyuda(QString::fromLatin1(kFicheroAyuda));
    EXPECT_TRUE(AbrirAyuda(62));
    EXPECT_EQ(test::leerFichero(leido), QByteArray("ayuda"));
    // Compared as bytes, because the folder's name is not UTF-8.
    EXPECT_EQ(test::leerFichero(dado), carpeta.bytes() + '/' + kFicheroAyuda);
    guion->esperaDocumento(QString::fromLatin1(kTutorial));
    AbrirDocumentoAplicacion(QString::fromLatin1(kTutorial));
    EXPECT_EQ(test::leerFichero(leido), QByteArray("tutorial"));
    guion->verificar();

    // A launcher that always exits with status 3 stands for a desktop that cannot open anything.
    InteraccionQt sinPrograma(
        {}, {}, {QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("exit 3")}});
    guion->ponAbridor([&](const QString& r) { return sinPrograma.abrirDocumento(r); });
    // The message uses comoLaConoce(), the folder's name as the user sees it.
    guion->esperaAyuda(QString::fromLatin1(kFicheroAyuda))
        .esperaMensaje(kNoAbierto.arg(carpeta.comoLaConoce() + QLatin1Char('/') +
                                      QString::fromLatin1(kFicheroAyuda)));
    EXPECT_FALSE(AbrirAyuda(62));
}

TEST_F(Shell, F1OpensTheTopicOfTheFocusedWindow) {
    crear(QStringLiteral("ZERVA_REDIR.chm"));
    InstalarTeclaAyuda();
    InstalarTeclaAyuda();  // a second call adds nothing: one opening per key
    QWidget ventana;
    ventana.setObjectName(QStringLiteral("frmAcerca"));
    // frmAcerca is mapped to topic 62, as the table in the last test also shows.
    AsignarContextoAyuda(ventana);
    auto* campo = new QLineEdit(&ventana);
    ventana.show();
    guion->esperaAyuda(QStringLiteral("ZERVA_REDIR.chm"));
    // Pressed on the child field: the topic comes from the window that holds the focus.
    QTest::keyClick(campo, Qt::Key_F1);
    EXPECT_EQ(ultima().extra, QStringLiteral("62"));

    // A window without a topic opens the contents.
    QWidget otra;
    otra.show();
    guion->esperaAyuda(QStringLiteral("ZERVA_REDIR.chm"));
    QTest::keyClick(&otra, Qt::Key_F1);
    // Topic 0 is what the contents are opened with.
    EXPECT_EQ(ultima().extra, QStringLiteral("0"));
}

TEST_F(Shell, GShellOpensOrRaisesTheShellsError) {
    const QString pagina = QStringLiteral("https://produccion-integrada.example/informacion");
    guion->esperaDocumento(pagina);
    // Success returns true and raises nothing.
    EXPECT_TRUE(GShell(pagina));

    struct {
        QString fichero;
        bool preguntaAlEscritorio;
        long numero;
        const char* texto;
    } casos[] = {
        {pagina, true, -2147220456 + 31, "No application is associated with this file type."},
        {carpeta.fichero(QStringLiteral("no-existe.pdf")), false, 53, "File not found"},
        {carpeta.fichero(QStringLiteral("sin-carpeta/a.pdf")), false, 76, "Path not found"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.numero);
        // Only the page reaches the desktop; the missing file and the missing folder fail before
        // it is asked.
        if (c.preguntaAlEscritorio) guion->esperaDocumento(c.fichero, false);
        try {
            GShell(c.fichero);
            // Reached only if GShell returned instead of throwing.
            ADD_FAILURE() << "no error raised";
        } catch (const db::Error& e) {
            EXPECT_EQ(e.numero(), c.numero);
            EXPECT_EQ(e.descripcion(), QString::fromLatin1(c.texto));
            // The error's source ends with ".GShell", whatever prefix comes before it.
            EXPECT_TRUE(e.fuente().endsWith(QStringLiteral(".GShell")));
        }
    }
}

TEST_F(Shell, FolderChoiceGivesAFolderOrNothing) {
    const QString titulo =
        QStringLiteral("Seleccione la carpeta en la cual se descargará la plantilla");
    crear(QStringLiteral("fichero.txt"));
    struct {
        QString elegido;
        QString resultado;
    } casos[] = {
        {QString(), QString()},
        {carpeta.fichero(QStringLiteral("fichero.txt")), QString()},
        {carpeta.fichero(QStringLiteral("no-existe")), QString()},
        {carpeta.ruta(), QDir(carpeta.ruta()).absolutePath()},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.elegido.toStdString());
        guion->esperaCarpeta(c.elegido);
        EXPECT_EQ(sSeleccionarCarpeta(titulo), c.resultado);
        // The dialog's title is recorded as the call's extra field.
        EXPECT_EQ(ultima().extra, titulo);
    }
}

TEST(AsignarContextoAyuda, ByFormNameAndRequestType) {
    struct {
        const char* formulario;
        int tipo;
        int contexto;  // -1: left as it was
    } casos[] = {
        {"frmMostrarProductores", 1, 222},
        {"frmMostrarProductores", 2, 321},
        {"frmAcerca", 0, 62},
        {"frmLookupRejilla", 3, 53},
        {"frmSolicitudes", 3, 41},
        {"frmMostrarActividades_M", 1, -1},
        {"frmRegistroOperador", 0, -1},
        {"frmRegistroOperador", 4, -1},
        {"frmregistrooperador", 1, -1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.formulario) + " " + std::to_string(c.tipo));
        // AsignarContextoAyuda reads this global to choose the topic.
        gTipoSolicitud = c.tipo;
        QObject formulario;
        formulario.setObjectName(QString::fromLatin1(c.formulario));
        // 7 is set beforehand so that a form left unchanged can be told apart from one that was
        // given a topic.
        formulario.setProperty("HelpContextID", 7);
        AsignarContextoAyuda(formulario);
        EXPECT_EQ(iContextoAyuda(formulario), c.contexto < 0 ? 7 : c.contexto);
    }
    // Reset so that later tests start with request type 0.
    gTipoSolicitud = 0;
}
