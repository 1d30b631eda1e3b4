#include "app/Errores.h"
#include "app/ui/frmError.h"
#include "app/ui/frmMsg.h"
#include "platform/db/Error.h"
#include "platform/shell/InteraccionQt.h"
#include "platform/text/Ansi.h"
#include "support/Soporte.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

using namespace pi;

namespace {

const QString kGuiones(68, QLatin1Char('-'));

class Errores : public ::testing::Test {
  protected:
    QStringList log() const {
        QStringList lineas;
        text::leerLineasAnsi(carpeta.fichero(QStringLiteral("Errores.log")), &lineas);
        return lineas;
    }
    void informa(const char* objeto, const char* procedimiento, const QString& texto = {}) {
        gErrorObjeto = QString::fromLatin1(objeto);
        gErrorProcedimiento = QString::fromLatin1(procedimiento);
        gErrorTexto = texto;
    }
    void variablesVacias() const {
        EXPECT_TRUE(gErrorObjeto.isEmpty());
        EXPECT_TRUE(gErrorProcedimiento.isEmpty());
        EXPECT_TRUE(gErrorTexto.isEmpty());
    }

    test::CarpetaTemporal carpeta{false};
    test::GuionInstalado guion;
};

}  // namespace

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
    QStringList esperado{QStringLiteral("Informe anterior, año 2015")};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.numero);
        const QString texto = QString::fromUtf8(c.texto);
        guion->esperaMensaje(texto);
        informa("frmRegistroOperador", "bGuardar", QStringLiteral("texto propio del manejador"));
        MostrarError(db::Error(c.numero, QStringLiteral("[SQLite] UNIQUE constraint failed")));

        const test::Llamada& ultima = guion->llamadas().back();
        EXPECT_EQ(ultima.tipo, test::Llamada::Tipo::Mensaje);
        EXPECT_EQ(ultima.texto, texto);
        EXPECT_EQ(ultima.extra, QStringLiteral("M"));
        EXPECT_TRUE(guion->errores().empty()) << "the report itself is never shown";
        variablesVacias();

        esperado << QString() << QStringLiteral("Número: ") + QString::number(c.numero) << texto
                 << QStringLiteral("Formulario o módulo: frmRegistroOperador")
                 << QStringLiteral("Procedimiento o función: bGuardar") << kGuiones;
    }
    QStringList lineas = log();
    ASSERT_EQ(lineas.size(), esperado.size());
    for (qsizetype i = 0; i < lineas.size(); ++i) {
        if (esperado[i].isEmpty()) {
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
    EXPECT_TRUE(bytes.startsWith("Informe anterior, a\xF1o 2015\r\nFecha: "));
    EXPECT_TRUE(bytes.contains("N\xFAmero: 3022\r\nEse registro ya existe\r\n"));
    EXPECT_TRUE(bytes.endsWith(kGuiones.toLatin1() + "\r\n"));
    EXPECT_EQ(guion->pitidos(), 2);
}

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
        informa("Funciones", "EsTipo", QString::fromUtf8(c.textoPropio));
        MostrarError(db::Error(3075, QString::fromUtf8(c.descripcion)), false);
        const InformeError& informe = guion->errores().back();
        EXPECT_EQ(informe.objeto, QStringLiteral("Funciones"));
        EXPECT_EQ(informe.procedimiento, QStringLiteral("EsTipo"));
        EXPECT_EQ(informe.numero, 3075);
        EXPECT_EQ(informe.descripcion, QString::fromUtf8(c.mostrado));
        EXPECT_FALSE(informe.modal);
        EXPECT_EQ(log().at(log().size() - 4), QString::fromUtf8(c.mostrado)) << "logged as shown";
        variablesVacias();
    }
}

TEST_F(Errores, NumbersOfWhatIsHandledAndACreatedLogInOrder) {
    EXPECT_FALSE(QFile::exists(carpeta.fichero(QStringLiteral("Errores.log"))));
    guion->esperaError().esperaError().esperaError();
    informa("frmMostrarUHC", "Form_Load");
    try {
        throw db::Error(9005, QStringLiteral("Columna desconocida"),
                        QStringLiteral("CDatos: GetCampo"));
    } catch (const std::exception& e) {
        MostrarError(e);
    }
    informa("Funciones", "GeneraFichero");
    try {
        throw std::runtime_error("fallo");
    } catch (const std::exception& e) {
        MostrarError(e);
    }
    informa("Funciones", "Colocar_DC");
    MostrarError(75, QStringLiteral("Error de acceso a la ruta"));

    ASSERT_EQ(guion->errores().size(), 3u);
    EXPECT_EQ(guion->errores()[0].numero, 9005);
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

TEST_F(Errores, ALogThatCannotBeWrittenDoesNotStopTheReport) {
    // A folder where the log should be: nothing can be appended to it.
    ASSERT_TRUE(QDir(carpeta.ruta()).mkdir(QStringLiteral("Errores.log")));
    guion->esperaError("Clave incorrecta");
    informa("Funciones", "AbreBD");
    EXPECT_NO_THROW(MostrarError(3343, QStringLiteral("Clave incorrecta")));
    EXPECT_EQ(guion->errores().size(), 1u);
    variablesVacias();
}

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
                       QTest::keyClick(w, Qt::Key_Return);
                   });
}

TEST(FrmError, WithoutBlockingTheCallerGoesOnAndTheWindowFreesItself) {
    InformeError informe{QStringLiteral("frmRegistroOperador"), QStringLiteral("CargajgrRejilla"),
                         3146, QStringLiteral("fallo"), false};
    MostrarFrmError(informe);  // returns at once
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    QPointer<QWidget> ventana;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmError") && w->isVisible()) ventana = w;
    ASSERT_TRUE(ventana);
    ventana->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(ventana);
}

TEST(FrmError, ThroughTheRealServiceADuplicateKeyShowsOnlyFrmMsg) {
    test::CarpetaTemporal carpeta{false};
    auto anterior =
        fijarInteraccion(std::make_unique<InteraccionQt>(MostrarFrmMsg, MostrarFrmError));
    gErrorObjeto = QStringLiteral("frmMostrarMarcas");
    gErrorProcedimiento = QStringLiteral("bGuardarMarca");
    test::conModal([] { MostrarError(3022, QStringLiteral("UNIQUE constraint failed")); },
                   [](QWidget* w) {
                       EXPECT_EQ(w->objectName(), QStringLiteral("frmMsg"));
                       EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("lblMsg"))->text(),
                                 QStringLiteral("Ese registro ya existe"));
                       w->findChild<QWidget*>(QStringLiteral("cmdIzqda"))->setFocus();
                       QTest::keyClick(w, Qt::Key_Return);
                   });
    fijarInteraccion(std::move(anterior));
    EXPECT_TRUE(QFile::exists(carpeta.fichero(QStringLiteral("Errores.log"))));
}
