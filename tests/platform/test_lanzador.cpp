// The desktop's launcher as the real interaction service runs it: what it answers is whether
// the file or page was opened, and it gets the path whole.
#include "platform/shell/InteraccionQt.h"
#include "support/Soporte.h"

#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

using namespace pi;

namespace {

// A launcher made of a shell command line, which gets the path as $1.
Lanzador orden(const char* linea, int esperaMs = 3000) {
    return {QStringLiteral("sh"),
            {QStringLiteral("-c"), QString::fromUtf8(linea), QStringLiteral("lanzador")},
            esperaMs};
}

// A window that counts how often it was painted.
class VentanaContada : public QWidget {
  public:
    int pintadas = 0;

  protected:
    void paintEvent(QPaintEvent*) override { ++pintadas; }
};

}  // namespace

TEST(Lanzador, TheLaunchersAnswerIsTheOpenings) {
    QTemporaryDir dir;
    const QString fichero = dir.filePath(QStringLiteral("lista(ERRORES).xls"));
    ASSERT_TRUE(test::escribirFichero(fichero, "x"));
    struct Caso {
        const char* nombre;
        Lanzador lanzador;
        bool abierto;
    };
    Lanzador ausente;
    ausente.programa = dir.filePath(QStringLiteral("xdg-open"));
    const Caso casos[] = {
        {"opened", orden("exit 0"), true},
        // As xdg-open answers when the desktop has no program for the file: only words on
        // the terminal and its status.
        {"no program for the file",
         orden("echo 'xdg-open: no method available for opening' >&2; exit 3"), false},
        {"no launcher on the machine", ausente, false},
        // A desktop without an opener of its own: the launcher runs the program until it
        // closes.
        {"the program runs in its place", orden("sleep 1", 100), true},
        {"a failure that comes late", orden("sleep 0.3; exit 4"), false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        InteraccionQt servicio({}, {}, c.lanzador);
        EXPECT_EQ(servicio.abrirDocumento(fichero), c.abierto);
        EXPECT_EQ(servicio.abrirAyuda(fichero, 21), c.abierto);
    }
}

TEST(Lanzador, TheLauncherGetsThePathWholeAndAbsoluteAndTheAddressAsGiven) {
    QTemporaryDir dir;
    const QString recibido = dir.filePath(QStringLiteral("recibido"));
    const QByteArray linea = "printf '%s' \"$1\" > '" + recibido.toUtf8() + "'";
    InteraccionQt servicio({}, {}, orden(linea.constData()));
    const QString fichero = dir.filePath(QStringLiteral("-a b; $(echo x) 'c'.xls"));
    ASSERT_TRUE(test::escribirFichero(fichero, "x"));
    const QString pagina = QStringLiteral("https://produccion-integrada.example/a?b=1&c=2");
    for (const QString& r : {fichero, pagina}) {
        ASSERT_TRUE(servicio.abrirDocumento(r));
        EXPECT_EQ(QString::fromUtf8(test::leerFichero(recibido)), r);
    }
    // A relative name, one that reads as an option too, reaches it absolute.
    const QString antes = QDir::currentPath();
    QDir::setCurrent(dir.path());
    const bool abierto = servicio.abrirDocumento(QFileInfo(fichero).fileName());
    QDir::setCurrent(antes);
    ASSERT_TRUE(abierto);
    EXPECT_EQ(QString::fromUtf8(test::leerFichero(recibido)), fichero);
}

// A desktop whose opener runs the program in its place holds the launcher for the whole wait:
// meanwhile the program's window keeps painting, under the hourglass, and its timers fire.
TEST(Lanzador, TheWindowKeepsPaintingWhileTheAnswerIsAwaited) {
    QTemporaryDir dir;
    const QString fichero = dir.filePath(QStringLiteral("Tutorial.htm"));
    ASSERT_TRUE(test::escribirFichero(fichero, "x"));
    VentanaContada ventana;
    ventana.resize(200, 100);
    ventana.show();
    QCoreApplication::processEvents();
    int disparos = 0;
    int conReloj = 0;
    QTimer reloj;
    QObject::connect(&reloj, &QTimer::timeout, [&] {
        ++disparos;
        const QCursor* puntero = QGuiApplication::overrideCursor();
        if (puntero && puntero->shape() == Qt::WaitCursor) ++conReloj;
        ventana.update();
    });
    reloj.start(20);
    const int pintadasAntes = ventana.pintadas;

    EXPECT_TRUE(abrirConLanzador(orden("sleep 3", 800), fichero));

    const int pintadasEnEspera = ventana.pintadas - pintadasAntes;
    reloj.stop();
    EXPECT_GE(disparos, 5);
    EXPECT_EQ(conReloj, disparos);
    EXPECT_GE(pintadasEnEspera, 2);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}
