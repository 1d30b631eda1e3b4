// The toolkit's own dialogs as the program shows them: in Spanish whatever the machine's
// language, a folder or file typed into a chooser taken with one press of its button, which
// answers as Enter does, and no press behind a chooser run in another window.
#include "Programa.h"
#include "TeclasLista.h"

#include "platform/shell/InteraccionQt.h"
#include "reports/ui/frmVistaPrevia.h"
#include "support/Soporte.h"

#include <QAbstractButton>
#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QPushButton>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPrinter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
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

// Typed key by key into the window with the focus, as the keyboard sends it.
void teclear(QWidget* ventana, const QString& texto) {
    for (QChar c : texto) QTest::keyClick(ventana->windowHandle(), c.toLatin1());
}

// A left click where `destino` lies, sent to its window as the window system does.
void pulsarEn(QWidget* destino) {
    QWidget* ventana = destino->window();
    QTest::mouseClick(ventana->windowHandle(), Qt::LeftButton, {},
                      destino->mapTo(ventana, destino->rect().center()));
}

QLineEdit* campoNombre(QWidget* selector) {
    return selector->findChild<QLineEdit*>(u("fileNameEdit"));
}

QAbstractButton* botonSelector(QWidget* selector, QDialogButtonBox::StandardButton boton) {
    auto* botones = selector->findChild<QDialogButtonBox*>(u("buttonBox"));
    return botones ? botones->button(boton) : nullptr;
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
                           teclear(w, k.tecleado);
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

// A screen reader stays on a list of the toolkit's dialogs whatever key moves it, as on the
// program's own: each list of the folder chooser, the save chooser and the print dialog that
// cannot be typed into.
TEST(DialogosToolkit, AKeyOnAListLeavesTheScreenReaderOnTheList) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(u("datos")));
    InteraccionQt servicio;
    QPrinter impresora;
    const DialogoFichero fichero{u("Exportar"),
                                 u("Texto (*.txt)|*.txt|Hoja de cálculo (*.xls)|*.xls"),
                                 dir.filePath(u("datos")),
                                 u("txt"),
                                 {}};
    struct Caso {
        const char* dialogo;
        std::function<void()> abrir;
    };
    const Caso casos[] = {
        {"folder chooser",
         [&] { servicio.elegirCarpeta(u("Seleccione la carpeta"), dir.filePath(u("datos"))); }},
        {"save file", [&] { servicio.elegirFicheroGuardar(fichero); }},
        {"print", [&] { DialogoImpresionQt(impresora, nullptr); }},
    };
    test::LectorPantalla lector;
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.dialogo);
        int listas = 0;
        test::conModal(k.abrir, [&](QWidget* w) {
            ASSERT_TRUE(QTest::qWaitForWindowActive(w));
            for (QComboBox* lista : w->findChildren<QComboBox*>()) {
                if (!lista->isVisible() || !lista->isEnabled() || lista->isEditable()) continue;
                SCOPED_TRACE(lista->objectName().toStdString());
                ++listas;
                lista->setFocus(Qt::TabFocusReason);
                QApplication::processEvents();
                ASSERT_EQ(QApplication::focusWidget(), lista);
                teclasEnLista(lector, w, lista);
            }
            w->close();
        });
        EXPECT_GT(listas, 0);
    }
}

// The name typed into a chooser where the toolkit greys its button: another type than the
// filter's, a folder that is not there. The click on the button answers as Enter does.
TEST(DialogosToolkit, TheChoosersButtonAnswersATypedNameAsEnterDoes) {
    QTemporaryDir dir;
    const QString descarga = dir.filePath(u("PRODUCTORES.xls"));
    ASSERT_TRUE(test::escribirFichero(descarga, "x"));
    const QString noHay = dir.filePath(u("no_hay"));
    InteraccionQt servicio;
    const DialogoFichero fichero{u("Importar"), u("Texto (*.txt)|*.txt"), dir.path(), u("txt"), {}};
    struct Caso {
        const char* dialogo;
        std::function<QString()> abrir;
        QString tecleado;
        QString elegido;  // what Enter takes
        QString aviso;    // what Enter's warning names instead, if one comes
    };
    const Caso casos[] = {
        {"open file", [&] { return servicio.elegirFicheroAbrir(fichero); }, descarga, descarga, {}},
        {"folder chooser",
         [&] { return servicio.elegirCarpeta(u("Seleccione la carpeta"), dir.path()); },
         noHay,
         {},
         u("no_hay")},
    };
    for (const Caso& k : casos) {
        for (const bool conIntro : {true, false}) {
            SCOPED_TRACE(std::string(k.dialogo) + (conIntro ? " Enter" : " click"));
            QString elegido;
            QString aviso;
            bool abierto = true;
            test::conModal(
                [&] { elegido = k.abrir(); },
                [&](QWidget* w) {
                    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
                    teclear(w, k.tecleado);
                    QAbstractButton* boton = botonSelector(w, QDialogButtonBox::Open);
                    ASSERT_TRUE(boton);
                    // The toolkit's warning, if one comes, is read and closed.
                    QTimer vigia;
                    QObject::connect(&vigia, &QTimer::timeout, [&] {
                        auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                        if (!caja || !caja->isVisible()) return;
                        aviso = caja->text();
                        caja->close();
                    });
                    vigia.start(20);
                    if (conIntro)
                        QTest::keyClick(w->windowHandle(), Qt::Key_Return);
                    else
                        pulsarEn(boton);
                    vigia.stop();
                    abierto = w->isVisible();
                    if (abierto) w->close();
                });
            EXPECT_EQ(elegido, k.elegido);
            EXPECT_EQ(abierto, !k.aviso.isEmpty());
            EXPECT_EQ(aviso.isEmpty(), k.aviso.isEmpty()) << aviso.toStdString();
            EXPECT_TRUE(aviso.contains(k.aviso)) << aviso.toStdString();
        }
    }
}

namespace {

// The program with stored requests whose imports choose their file in the real chooser.
class SelectorPrograma : public Programa {
  protected:
    SelectorPrograma() : Programa(true) {
        guion->ponSelector(
            [this](const DialogoFichero& d) { return servicio_.elegirFicheroAbrir(d); });
    }
    // The API recognition request editor as the start-up form opens it.
    frmSolicitudes* editorApi() {
        return qobject_cast<frmSolicitudes*>(aceptar(u("Solicitud de Reconocimiento de API")));
    }
    // The import's question answered yes, and its chooser.
    test::InteraccionGuion& esperaImportacion() {
        return guion->esperaMensaje(u("Se procederá a importar"), u("S")).esperaFicheroAbrir({});
    }
    // The editor's producers import, as the section's tool is clicked; `actuar` uses the
    // chooser.
    void importar(frmSolicitudes& editor, const std::function<void(QWidget*)>& actuar) {
        QAction* herramienta = editor.seccion(numero_rejilla::RejillaProductores)
                                   ->barra()
                                   ->herramienta(u("ID_Importar"));
        ASSERT_TRUE(herramienta);
        test::conModal([&] { herramienta->trigger(); },
                       [&](QWidget* w) {
                           ASSERT_TRUE(QTest::qWaitForWindowActive(w));
                           ASSERT_EQ(QApplication::focusWidget(), campoNombre(w));
                           actuar(w);
                       });
    }

    InteraccionQt servicio_;
    QTemporaryDir dir_;
};

}  // namespace

// The chooser is modal, but while it offers the names that begin as typed its list takes
// every press: one on a tool of the editor behind it ("Salir", "Exportar datos...") only
// closes the list, one on the chooser's own button answers at once.
TEST_F(SelectorPrograma, APressBehindTheChoosersListRunsNothing) {
    ASSERT_TRUE(test::escribirFichero(dir_.filePath(u("plantilla.txt")), "x"));
    frmSolicitudes* editor = editorApi();
    ASSERT_TRUE(editor);
    bool respondido = false;
    esperaImportacion();
    importar(*editor, [&](QWidget* w) {
        QLineEdit* campo = campoNombre(w);
        QAbstractItemView* lista = campo->completer()->popup();
        const auto abrirLista = [&] {
            campo->clear();
            teclear(w, dir_.filePath(u("plan")));
            return QTest::qWaitFor([&] { return lista->isVisible(); });
        };
        for (const char* clave : {"ID_Exportardatos", "ID_Salir"}) {
            SCOPED_TRACE(clave);
            QAction* herramienta = editor->tlbSolicitantes->herramienta(QString::fromLatin1(clave));
            QWidget* boton = editor->tlbSolicitantes->widgetForAction(herramienta);
            ASSERT_TRUE(abrirLista());
            // Nothing covers it: the user sees it and presses it.
            ASSERT_EQ(QApplication::widgetAt(boton->mapToGlobal(boton->rect().center())), boton);
            QSignalSpy corridas(herramienta, &QAction::triggered);
            pulsarEn(boton);
            ASSERT_EQ(corridas.count(), 0);
            EXPECT_FALSE(lista->isVisible());
            EXPECT_TRUE(w->isVisible());
        }
        ASSERT_TRUE(abrirLista());
        pulsarEn(botonSelector(w, QDialogButtonBox::Cancel));
        respondido = !w->isVisible();
        if (!respondido) w->close();
    });
    EXPECT_TRUE(respondido);
    EXPECT_TRUE(editor->isVisible());
}

// The downloads are named *.xls and the import takes "*.txt": a download's full path typed
// and "Abrir" clicked is refused in the import's own words, as after Enter.
TEST_F(SelectorPrograma, ADownloadTypedAndOpenClickedIsRefusedAsAfterEnter) {
    const QString descarga = dir_.filePath(u("PRODUCTORES.xls"));
    ASSERT_TRUE(test::escribirFichero(descarga, "x"));
    frmSolicitudes* editor = editorApi();
    ASSERT_TRUE(editor);
    const DatosSeccion& productores = editor->estado().datos(numero_rejilla::RejillaProductores);
    const int antes = productores.datos.lNumFilas;
    bool respondido = false;
    esperaImportacion().esperaMensaje(
        u("La importación no se realizó.\r\nEl archivo especificado debe ser del "
          "tipo Texto (delimitado por tabulaciones)(*.txt)."));
    importar(*editor, [&](QWidget* w) {
        teclear(w, descarga);
        pulsarEn(botonSelector(w, QDialogButtonBox::Open));
        respondido = !w->isVisible();
        if (!respondido) w->close();
    });
    EXPECT_TRUE(respondido);
    guion->verificar();
    EXPECT_EQ(productores.datos.lNumFilas, antes);
    EXPECT_FALSE(productores.bCambio);
}
