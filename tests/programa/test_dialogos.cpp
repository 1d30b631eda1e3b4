// The toolkit's own dialogs as the program shows them: in Spanish whatever the machine's
// language, and a folder or file typed into a chooser taken with one press of its button.
#include "platform/shell/InteraccionQt.h"
#include "reports/ui/frmVistaPrevia.h"
#include "support/Soporte.h"

#include <QAbstractButton>
#include <QApplication>
#include <QAbstractItemView>
#include <QPushButton>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>

using namespace pi;

namespace {

QString u(const char* t) {
    return QString::fromUtf8(t);
}

// Every caption a dialog shows: its title, buttons, labels, frames and tips.
QStringList textos(QWidget* dialogo) {
    QStringList t{dialogo->windowTitle()};
    for (auto* b : dialogo->findChildren<QAbstractButton*>())
        if (b->isVisible()) t << b->text() << b->toolTip();
    for (auto* l : dialogo->findChildren<QLabel*>())
        if (l->isVisible()) t << l->text();
    for (auto* g : dialogo->findChildren<QGroupBox*>())
        if (g->isVisible()) t << g->title();
    t.removeAll(QString());
    return t;
}

// The machine's language is not the program's: the locale Qt sees is C for the test.
class LocaleC {
  public:
    LocaleC() { QLocale::setDefault(QLocale::c()); }
    ~LocaleC() { QLocale::setDefault(antes_); }

  private:
    QLocale antes_;
};

}  // namespace

TEST(DialogosToolkit, SpeakSpanishWhateverTheMachinesLanguage) {
    LocaleC c;
    QTemporaryDir dir;
    InteraccionQt servicio;
    QPrinter impresora;
    DialogoFichero fichero{u("Importar"),
                           u("Texto (delimitado por tabulaciones)(*.txt)|*.txt"),
                           dir.path(),
                           u("txt"),
                           {}};
    struct Caso {
        const char* dialogo;
        std::function<void()> abrir;
        QStringList esperados;
    };
    const Caso casos[] = {
        {"folder chooser",
         [&] { servicio.elegirCarpeta(u("Seleccione la carpeta"), dir.path()); },
         {u("&Seleccionar"), u("Cancelar"), u("Ver en:"), u("Directorio:")}},
        {"open file",
         [&] { servicio.elegirFicheroAbrir(fichero); },
         {u("&Abrir"), u("Cancelar"), u("Ver en:"), u("&Nombre de fichero:"),
          u("Ficheros de tipo:")}},
        {"save file",
         [&] { servicio.elegirFicheroGuardar(fichero); },
         {u("&Guardar"), u("Cancelar"), u("Ver en:"), u("Ficheros de tipo:")}},
        {"print",
         [&] { DialogoImpresionQt(impresora, nullptr); },
         {u("Im&primir"), u("Cancelar"), u("P&ropiedades"), u("&Opciones >>"), u("Impresora"),
          u("&Nombre:")}},
    };
    const QStringList ingles = {u("Look in:"),
                                u("Directory:"),
                                u("&Choose"),
                                u("Cancel"),
                                u("Files of type:"),
                                u("&Open"),
                                u("&Save"),
                                u("File &name:"),
                                u("Print"),
                                u("&Print"),
                                u("Printer"),
                                u("P&roperties"),
                                u("&Options >>"),
                                u("Back"),
                                u("Parent Directory"),
                                u("&Name:"),
                                u("Detail View"),
                                u("List View"),
                                u("Create New Folder")};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.dialogo);
        QStringList vistos;
        test::conModal(k.abrir, [&](QWidget* w) {
            vistos = textos(w);
            w->close();
        });
        for (const QString& e : k.esperados) EXPECT_TRUE(vistos.contains(e)) << e.toStdString();
        for (const QString& i : ingles) EXPECT_FALSE(vistos.contains(i)) << i.toStdString();
    }
}

// The chooser offers the names that begin as typed in a list below the field; the press on
// its button, outside that list, chooses.
TEST(DialogosToolkit, AFolderOrFileTypedIntoAChooserIsTakenWithOnePress) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(u("destino/datos")));
    const QString plantilla = dir.filePath(u("destino/datos/plantilla.txt"));
    ASSERT_TRUE(test::escribirFichero(plantilla, "x"));
    InteraccionQt servicio;
    struct Caso {
        const char* dialogo;
        std::function<QString()> abrir;
        QString tecleado;
    };
    const Caso casos[] = {
        {"folder chooser",
         [&] { return servicio.elegirCarpeta(u("Seleccione la carpeta"), dir.path()); },
         dir.filePath(u("destino/datos"))},
        {"open file",
         [&] {
             return servicio.elegirFicheroAbrir(
                 {u("Importar"), u("Texto (*.txt)|*.txt"), dir.path(), {}, {}});
         },
         plantilla},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.dialogo);
        QString elegido;
        bool unaPulsacion = false;
        test::conModal([&] { elegido = k.abrir(); },
                       [&](QWidget* w) {
                           QWindow* ventana = w->windowHandle();
                           auto* campo = w->findChild<QLineEdit*>(u("fileNameEdit"));
                           ASSERT_TRUE(campo);
                           ASSERT_TRUE(QTest::qWaitForWindowActive(w));
                           ASSERT_EQ(QApplication::focusWidget(), campo);
                           // As the keyboard sends it to the window.
                           for (QChar c : k.tecleado) QTest::keyClick(ventana, c.toLatin1());
                           ASSERT_EQ(campo->text(), k.tecleado);
                           ASSERT_TRUE(QTest::qWaitFor(
                               [&] { return campo->completer()->popup()->isVisible(); }));
                           auto* botones = w->findChild<QDialogButtonBox*>(u("buttonBox"));
                           ASSERT_TRUE(botones);
                           QAbstractButton* aceptar = botones->button(QDialogButtonBox::Open);
                           ASSERT_TRUE(aceptar);
                           QTest::mouseClick(ventana, Qt::LeftButton, {},
                                             aceptar->mapTo(w, aceptar->rect().center()));
                           unaPulsacion = !w->isVisible();
                       });
        EXPECT_TRUE(unaPulsacion);
        EXPECT_EQ(elegido, k.tecleado);
    }
}
