// The detail editors and the code pickers by keyboard, opened as the user opens them from the
// request editors, with each key sent to the window, which hands it to the focused control as
// the window system does: where the focus starts, where Tab goes around the buttons, and what
// Enter does on a button and in a field.
#include "Programa.h"

#include "app/ui/frmError.h"
#include "app/ui/frmMsg.h"
#include "platform/shell/InteraccionQt.h"

#include "api/TablaSolicitudes.h"
#include "common/ui/Foco.h"
#include "detail/ui/FormularioDetalle.h"
#include "detail/ui/frmProductoresSinAsignar.h"
#include "operator/EstadoEditor.h"
#include "platform/widgets/CampoTexto.h"
#include "platform/widgets/Pestanas.h"
#include "platform/widgets/TeclasAlt.h"
#include "reports/ui/ProtocoloImpresion.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleHints>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <span>

using namespace pi;
using namespace pi::numero_rejilla;

namespace {

QString u(const char* t) {
    return QString::fromUtf8(t);
}

// Tab or Backtab to the next control that can be changed or pressed, over read-only boxes.
void tabular(QWidget* ventana, Qt::Key k) {
    tecla(ventana, k);
    for (int i = 0; i < 5; ++i) {
        auto* caja = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        if (!caja || !caja->isReadOnly()) return;
        tecla(ventana, k);
    }
}

// Where each editor opens for a new row: its first field in Tab order that can be typed in.
const std::map<QString, QString> kPrimerCampo = {
    {u("frmMostrarActividades"), u("cboReglamento")},
    {u("frmMostrarActividades_M"), u("cboReglamento")},
    {u("frmMostrarProductores"), u("optPerFisica")},
    {u("frmMostrarMarcas"), u("fpDescripcion")},
    {u("frmMostrarServiciosT"), u("cboTipo")},
    {u("frmMostrarUHC"), u("fpDescrip")},
    {u("frmMostrarExplotaciones"), u("fpNOrdenCE")},
    {u("frmMostrarManipuladores"), u("fpCodProv")},
    {u("frmMostrarProveedores"), u("fpCodProv")},
    {u("frmMostrarAPIs"), u("fpCodProv")},
    {u("frmMostrarGarantias"), u("cboGarantia")},
    {u("frmMostrarParcelas"), u("fpCodPrv")},
};

// Tab or Backtab, each followed by the control that must then hold the focus.
void recorrer(QWidget* ventana, std::initializer_list<std::pair<Qt::Key, QString>> pasos) {
    for (const auto& [k, esperado] : pasos) {
        tabular(ventana, k);
        EXPECT_EQ(enFoco(), esperado);
    }
}

class Teclado : public Programa {
  protected:
    Teclado() : Programa(true) {}

    // Each detail editor of `editor`: a new row opens in its first field, where Enter accepts
    // nothing, and a row shown on "Aceptar"; Tab goes from "Aceptar" to "Cancelar" and on to the
    // first field, and Enter on the focused "Cancelar" leaves, with no row added and no word.
    void porTeclado(QMainWindow& editor, std::set<QString>& vistos) {
        cadaDetalle(editor, [&](QWidget* w, bool nuevo, MarcoRejilla& marco) {
            const QString nombre = w->objectName();
            SCOPED_TRACE((nombre + (nuevo ? u(" new") : u(" shown"))).toStdString());
            vistos.insert(nombre + (nuevo ? u(" new") : u(" shown")));
            auto* f = qobject_cast<FormularioDetalle*>(w);
            ASSERT_TRUE(f);
            ASSERT_TRUE(QTest::qWaitForWindowActive(f));
            const int filas = marco.rejilla()->numFilas();
            const size_t mensajes = guion->llamadas().size();
            if (nuevo) {
                ASSERT_TRUE(kPrimerCampo.count(nombre));
                const QString primero = kPrimerCampo.at(nombre);
                EXPECT_EQ(enFoco(), primero);
                tecla(f, Qt::Key_Return);
                EXPECT_TRUE(f->isVisible()) << "Enter in a field accepted";
                recorrer(f, {{Qt::Key_Backtab, u("cmdSalir")},
                             {Qt::Key_Backtab, u("cmdAceptar")},
                             {Qt::Key_Tab, u("cmdSalir")},
                             {Qt::Key_Tab, primero},
                             {Qt::Key_Backtab, u("cmdSalir")}});
            } else {
                EXPECT_EQ(enFoco(), u("cmdAceptar"));
                recorrer(f, {{Qt::Key_Tab, u("cmdSalir")},
                             {Qt::Key_Backtab, u("cmdAceptar")},
                             {Qt::Key_Tab, u("cmdSalir")}});
            }
            // Enter on the focused "Cancelar" leaves.
            ASSERT_EQ(enFoco(), u("cmdSalir"));
            tecla(f, Qt::Key_Return);
            EXPECT_FALSE(f->isVisible());
            EXPECT_EQ(f->result(), QDialog::Rejected);
            EXPECT_EQ(marco.rejilla()->numFilas(), filas);
            EXPECT_EQ(guion->llamadas().size(), mensajes) << "a message was shown";
            if (f->isVisible()) f->cmdSalir_Click();
        });
    }
};

}  // namespace

TEST_F(Teclado, EveryDetailEditorOpensInItsFirstFieldAndEnterPressesTheFocusedButton) {
    std::set<QString> vistos;
    cadaEditorSolicitud([&](QMainWindow& editor, const QString&) { porTeclado(editor, vistos); });
    for (const auto& [nombre, campo] : kPrimerCampo)
        EXPECT_TRUE(vistos.count(nombre + u(" new"))) << nombre.toStdString() << " not opened";
    EXPECT_GE(vistos.size(), 2 * kPrimerCampo.size() - 2);
}

namespace {

// The number fields of each detail editor, whose key rule takes digits and the decimal comma
// only (the register number's parts, quantities, surfaces).
const std::map<QString, QStringList> kCamposNumero = {
    {u("frmMostrarActividades"), {u("fpCantidad")}},
    {u("frmMostrarActividades_M"), {u("fpCantidad")}},
    {u("frmMostrarProductores"), {}},
    {u("frmMostrarMarcas"), {u("fpCantidad")}},
    {u("frmMostrarServiciosT"), {}},
    {u("frmMostrarUHC"), {}},
    {u("frmMostrarExplotaciones"), {u("fpSuperficie")}},
    {u("frmMostrarManipuladores"), {u("fpCodProv"), u("fpResto"), u("fpCantidad")}},
    {u("frmMostrarProveedores"), {u("fpCodProv"), u("fpResto"), u("fpCantidad")}},
    {u("frmMostrarAPIs"), {}},
    {u("frmMostrarGarantias"), {u("fpCantidad")}},
    {u("frmMostrarParcelas"), {u("fpSuperficie")}},
};

// Every cell of a section's grid.
QStringList contenido(MarcoRejilla& marco) {
    const DatosRejilla& datos = *marco.rejilla()->datos();
    QStringList celdas;
    for (int f = 0; f < datos.lNumFilas; ++f)
        for (int c = 0; c < datos.matriz.columnas(); ++c) celdas << datos.matriz(c, f).toString();
    return celdas;
}

}  // namespace

// Esc leaves every detail editor from each of its number fields, just typed in, as from any
// other field: the editor closes as cancelled, its grid as it was, with no word.
TEST_F(Teclado, EscCancelsADetailEditorFromEachOfItsNumberFields) {
    std::set<QString> probados;
    // One field of each editor per round: Esc closes it.
    for (int ronda = 0; ronda < 3; ++ronda) {
        cadaEditorSolicitud([&](QMainWindow& editor, const QString&) {
            cadaDetalle(editor, [&](QWidget* w, bool nuevo, MarcoRejilla& marco) {
                const QString nombre = w->objectName();
                SCOPED_TRACE((nombre + (nuevo ? u(" new") : u(" shown"))).toStdString());
                auto* f = qobject_cast<FormularioDetalle*>(w);
                ASSERT_TRUE(f);
                ASSERT_TRUE(kCamposNumero.count(nombre));
                const QStringList& campos = kCamposNumero.at(nombre);
                // The table names every field with that rule.
                for (auto* c : f->findChildren<CampoTexto*>()) {
                    int letra = 'a';
                    if (c->alPulsarTecla) c->alPulsarTecla(letra);
                    EXPECT_TRUE(letra != 0 || campos.contains(c->objectName()))
                        << c->objectName().toStdString();
                }
                CampoTexto* campo =
                    ronda < campos.size() ? f->findChild<CampoTexto*>(campos[ronda]) : nullptr;
                if (!campo || !campo->isEnabled() || campo->isReadOnly())
                    return f->cmdSalir_Click();
                ASSERT_TRUE(QTest::qWaitForWindowActive(f));
                DarFoco(campo);
                ASSERT_EQ(QApplication::focusWidget(), campo);
                const QStringList antes = contenido(marco);
                const size_t mensajes = guion->llamadas().size();
                tecla(f, Qt::Key_End);
                tecla(f, Qt::Key_Backspace);
                tecla(f, Qt::Key_1);
                ASSERT_TRUE(campo->text().endsWith(QLatin1Char('1')));
                tecla(f, Qt::Key_Escape);
                EXPECT_FALSE(f->isVisible()) << campo->objectName().toStdString();
                EXPECT_EQ(f->result(), QDialog::Rejected);
                EXPECT_FALSE(f->editado());
                EXPECT_EQ(contenido(marco), antes);
                EXPECT_EQ(guion->llamadas().size(), mensajes) << "a message was shown";
                probados.insert(nombre + u(" ") + campo->objectName());
                if (f->isVisible()) f->cmdSalir_Click();
            });
        });
        // The last editor is left open; the next round's would not be told from it.
        if (QMainWindow* abierto = visible()) cerrar(*abierto);
    }
    for (const auto& [nombre, campos] : kCamposNumero)
        for (const QString& campo : campos)
            EXPECT_TRUE(probados.count(nombre + u(" ") + campo))
                << nombre.toStdString() << " " << campo.toStdString() << " not tried";
}

namespace {

// The window as it is drawn now.
QImage dibujo(QWidget* ventana) {
    QApplication::processEvents();
    return ventana->grab().toImage();
}

// The window drawn as it opened is the window drawn once `ida` and `vuelta` (Tab and Shift+Tab,
// either way round) have taken the focus away and brought it back: the control it opened on
// showed the focus from the start.
void focoVisibleAlAbrir(QWidget* ventana, Qt::Key ida, Qt::Key vuelta) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(ventana));
    QWidget* foco = QApplication::focusWidget();
    ASSERT_TRUE(foco && foco->window() == ventana);
    const QImage alAbrir = dibujo(ventana);
    tabular(ventana, ida);
    EXPECT_NE(QApplication::focusWidget(), foco);
    tabular(ventana, vuelta);
    ASSERT_EQ(QApplication::focusWidget(), foco) << enFoco().toStdString();
    EXPECT_TRUE(dibujo(ventana) == alAbrir)
        << "the focus on " << enFoco().toStdString() << " did not show at opening";
}

// No text cursor blinks while a window is drawn twice.
class SinParpadeo {
  public:
    SinParpadeo() : antes_(QGuiApplication::styleHints()->cursorFlashTime()) {
        QGuiApplication::styleHints()->setCursorFlashTime(0);
    }
    ~SinParpadeo() { QGuiApplication::styleHints()->setCursorFlashTime(antes_); }

  private:
    int antes_;
};

}  // namespace

// The question asked on closing the start-up form, in the program's message box, opens with the
// focus showing on "No", the button Enter answers.
TEST_F(Teclado, TheExitQuestionShowsTheFocusItOpensWith) {
    auto anterior =
        fijarInteraccion(std::make_unique<InteraccionQt>(MostrarFrmMsg, MostrarFrmError));
    QString pregunta;
    test::conModal([&] { inicio_.close(); },
                   [&](QWidget* w) {
                       pregunta = w->findChild<QLabel*>(u("lblMsg"))->text();
                       EXPECT_EQ(enFoco(), u("cmdDcha"));
                       focoVisibleAlAbrir(w, Qt::Key_Tab, Qt::Key_Backtab);
                       tecla(w, Qt::Key_Return);
                   });
    fijarInteraccion(std::move(anterior));
    EXPECT_EQ(pregunta, u("¿Desea abandonar la aplicación?"));
    EXPECT_TRUE(inicio_.isVisible()) << "answered other than No";
}

// Every detail editor opens with the focus showing: on its first field for a new row (the
// technical service on its type, the activity on its regulation, the producer on its kind of
// person), on "Aceptar" for a row shown.
TEST_F(Teclado, EveryDetailEditorShowsTheFocusItOpensWith) {
    SinParpadeo sinParpadeo;
    std::set<QString> vistos;
    cadaEditorSolicitud([&](QMainWindow& editor, const QString&) {
        cadaDetalle(editor, [&](QWidget* w, bool nuevo, MarcoRejilla&) {
            SCOPED_TRACE((w->objectName() + (nuevo ? u(" new") : u(" shown"))).toStdString());
            vistos.insert(w->objectName());
            if (nuevo)
                focoVisibleAlAbrir(w, Qt::Key_Backtab, Qt::Key_Tab);
            else
                focoVisibleAlAbrir(w, Qt::Key_Tab, Qt::Key_Backtab);
            qobject_cast<FormularioDetalle*>(w)->cmdSalir_Click();
        });
    });
    for (const char* nombre :
         {"frmMostrarServiciosT", "frmMostrarActividades", "frmMostrarProductores"})
        EXPECT_TRUE(vistos.count(u(nombre))) << nombre << " not opened";
}

// A new UHC typed and accepted by keyboard alone: Enter on the focused "Aceptar" refuses an
// empty description as a click does, with the focus back in it; filled, it adds the row. A UHC
// shown is accepted by Enter at once.
TEST_F(Teclado, AUhcIsTypedAndAcceptedWithTheKeyboardAlone) {
    auto* editor = qobject_cast<frmSolicitudes*>(aceptar(u("Solicitud de Reconocimiento de API")));
    ASSERT_TRUE(editor);
    MarcoRejilla* marco = editor->seccion(RejillaUHC);
    const int filas = marco->rejilla()->numFilas();
    test::conModal([&] { marco->barra()->herramienta(u("ID_Insertarnuevo"))->trigger(); },
                   [&](QWidget* f) {
                       ASSERT_TRUE(QTest::qWaitForWindowActive(f));
                       ASSERT_EQ(enFoco(), u("fpDescrip"));
                       tecla(f, Qt::Key_Tab);
                       tecla(f, Qt::Key_Tab);
                       ASSERT_EQ(enFoco(), u("cmdAceptar"));
                       guion->esperaMensaje(u("El campo Descripción es obligatorio."));
                       tecla(f, Qt::Key_Return);
                       guion->verificar();
                       ASSERT_TRUE(f->isVisible());
                       ASSERT_EQ(enFoco(), u("fpDescrip"));
                       QTest::keyClicks(QApplication::focusWidget(), u("ladera"));
                       tecla(f, Qt::Key_Tab);
                       QTest::keyClicks(QApplication::focusWidget(), u("riego"));
                       tecla(f, Qt::Key_Tab);
                       tecla(f, Qt::Key_Return);
                       EXPECT_FALSE(f->isVisible());
                   });
    ASSERT_EQ(marco->rejilla()->numFilas(), filas + 1);
    DatosRejilla& datos = *marco->rejilla()->datos();
    const auto celda = [&](const char* clave) {
        return datos.matriz(datos.columna(u(clave)), filas).toString();
    };
    EXPECT_EQ(celda("D_UHC"), u("LADERA"));
    EXPECT_EQ(celda("T_OBSERVACIONES"), u("RIEGO"));
    EXPECT_EQ(celda("Modificada"), u("1"));

    marco->rejilla()->ponFilaActual(1);
    bool aceptado = false;
    test::conModal([&] { marco->barra()->herramienta(u("ID_Verdetalle"))->trigger(); },
                   [&](QWidget* f) {
                       ASSERT_TRUE(QTest::qWaitForWindowActive(f));
                       ASSERT_EQ(enFoco(), u("cmdAceptar"));
                       tecla(f, Qt::Key_Enter);
                       aceptado = !f->isVisible() &&
                                  qobject_cast<QDialog*>(f)->result() == QDialog::Accepted;
                   });
    EXPECT_TRUE(aceptado);
    EXPECT_EQ(marco->rejilla()->numFilas(), filas + 1);
}

// F4 in a producer's province opens the picker with the focus in its list: the first keys find
// a province and Enter chooses it. Opened again, the list stands on the province chosen.
TEST_F(Teclado, APickerTakesTheFirstKeyInItsList) {
    auto* editor = qobject_cast<frmSolicitudes*>(aceptar(u("Solicitud de Reconocimiento de API")));
    ASSERT_TRUE(editor);
    MarcoRejilla* marco = editor->seccion(RejillaProductores);
    test::conModal(
        [&] { marco->barra()->herramienta(u("ID_Insertarnuevo"))->trigger(); },
        [&](QWidget* f) {
            ASSERT_TRUE(QTest::qWaitForWindowActive(f));
            auto* codigo = f->findChild<CampoTexto*>(u("fpCodPrv"));
            auto* nombre = f->findChild<CampoTexto*>(u("fpProvincia"));
            codigo->setFocus();
            ASSERT_EQ(QApplication::focusWidget(), codigo);
            // The list (by name): Alcenda 29, Norvia 41.
            const struct {
                const char* teclas;
                Qt::Key mover;  // then, before Enter
                const char* antes;
                const char* codigo;
                const char* nombre;
            } elecciones[] = {
                {"nor", Qt::Key_unknown, "Alcenda", "41", "Norvia"},
                {"", Qt::Key_Up, "Norvia", "29", "Alcenda"},
            };
            for (const auto& e : elecciones) {
                SCOPED_TRACE(e.codigo);
                test::conModal(
                    [&] { tecla(f, Qt::Key_F4); },
                    [&](QWidget* b) {
                        ASSERT_TRUE(QTest::qWaitForWindowActive(b));
                        auto* lista = qobject_cast<QAbstractItemView*>(QApplication::focusWidget());
                        ASSERT_TRUE(lista) << enFoco().toStdString();
                        EXPECT_EQ(lista->objectName(), u("grdLook"));
                        EXPECT_EQ(lista->currentIndex().data().toString(), u(e.antes));
                        QTest::keyClicks(lista, u(e.teclas));
                        if (e.mover != Qt::Key_unknown) tecla(b, e.mover);
                        tecla(b, Qt::Key_Return);
                    });
                EXPECT_EQ(codigo->text(), u(e.codigo));
                EXPECT_EQ(nombre->text(), u(e.nombre));
                // The editor active again, as the window manager leaves it.
                QApplication::setActiveWindow(f);
                EXPECT_EQ(QApplication::focusWidget(), codigo);
            }
            qobject_cast<FormularioDetalle*>(f)->cmdSalir_Click();
        });
}

namespace {

// Where the focus is in a picker: a button or box by its caption, the tab bar by its current
// tab, any other control by its name.
QString parada() {
    QWidget* w = QApplication::focusWidget();
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
    if (auto* t = qobject_cast<QTabBar*>(w)) return u("tab ") + t->tabText(t->currentIndex());
    return enFoco();
}

// Tab or Backtab until `hasta` holds the focus (at most 20 times): the stops, `hasta` last.
QStringList tabularHasta(QWidget* ventana, Qt::Key k, const QString& hasta) {
    QStringList paradas;
    do {
        tecla(ventana, k);
        paradas << parada();
    } while (paradas.size() < 20 && paradas.last() != hasta);
    return paradas;
}

// Types `texto` over what the field holds, as the user does.
void reescribir(QWidget* ventana, CampoTexto* campo, const QString& texto) {
    DarFoco(campo);
    ASSERT_EQ(QApplication::focusWidget(), campo);
    tecla(ventana, Qt::Key_End);
    for (qsizetype i = campo->text().size(); i > 0; --i) tecla(ventana, Qt::Key_Backspace);
    QTest::keyClicks(campo, texto);
}

}  // namespace

// F4 in a province code opens the picker in its list. Tab and Shift+Tab leave the list, and
// the walk reaches each control of the picker: the letters, "Todos", the tab bar, "Avanzado"
// with its search and the box that keeps the picker loaded, and the list again, where after a
// letter Enter chooses.
TEST_F(Teclado, TabLeavesAPickersListForEachOfItsControls) {
    QMainWindow* editor = aceptar(u("Solicitud de Inscripción de Operador"));
    ASSERT_TRUE(editor);
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
    auto* codigo = editor->findChild<CampoTexto*>(u("fpCodPrv"));
    DarFoco(codigo);
    ASSERT_EQ(QApplication::focusWidget(), codigo);
    const QStringList letras = {u("123"), u("abc"), u("def"), u("ghi"), u("jkl"),
                                u("mnñ"), u("opq"), u("rst"), u("uvw"), u("xyz")};
    const QString alfabetico = u("tab &Alfabético");
    const QString avanzado = u("tab Avan&zado");
    const QString mantener = u("Mantener cargada la lista después de seleccionar una fila");
    test::conModal(
        [&] { tecla(editor, Qt::Key_F4); },
        [&](QWidget* b) {
            ASSERT_TRUE(QTest::qWaitForWindowActive(b));
            ASSERT_EQ(parada(), u("grdLook"));
            auto* lista = b->findChild<QAbstractItemView*>(u("grdLook"));

            // Once round the first tab each way; "Todos" is off until a letter is used.
            EXPECT_EQ(tabularHasta(b, Qt::Key_Tab, u("grdLook")),
                      letras + QStringList({alfabetico, u("grdLook")}));
            EXPECT_EQ(tabularHasta(b, Qt::Key_Backtab, u("grdLook")),
                      QStringList({alfabetico}) + QStringList(letras.rbegin(), letras.rend()) +
                          QStringList({u("grdLook")}));

            // A letter, then "Todos", by keyboard.
            tabularHasta(b, Qt::Key_Tab, u("mnñ"));
            tecla(b, Qt::Key_Space);
            EXPECT_EQ(lista->model()->rowCount(), 1);
            EXPECT_EQ(tabularHasta(b, Qt::Key_Backtab, u("Todos")),
                      (QStringList{u("jkl"), u("ghi"), u("def"), u("abc"), u("123"), u("Todos")}));
            tecla(b, Qt::Key_Space);
            EXPECT_EQ(lista->model()->rowCount(), 2);
            EXPECT_EQ(parada(), u("123")) << "off again, \"Todos\" passes the focus on";
            tecla(b, Qt::Key_Backtab);
            ASSERT_EQ(parada(), u("grdLook"));

            // The tab bar turns to "Avanzado": its search, the keep-loaded box, its grid.
            tecla(b, Qt::Key_Backtab);
            ASSERT_EQ(parada(), alfabetico);
            tecla(b, Qt::Key_Right);
            ASSERT_EQ(parada(), avanzado);
            tecla(b, Qt::Key_Tab);
            ASSERT_EQ(parada(), u("txtBuscar"));
            QTest::keyClicks(QApplication::focusWidget(), u("nor"));
            tecla(b, Qt::Key_Tab);
            ASSERT_EQ(parada(), u("&Buscar ahora"));
            tecla(b, Qt::Key_Space);
            tecla(b, Qt::Key_Tab);
            ASSERT_EQ(parada(), mantener);
            tecla(b, Qt::Key_Space);
            EXPECT_TRUE(qobject_cast<QCheckBox*>(QApplication::focusWidget())->isChecked());
            EXPECT_EQ(tabularHasta(b, Qt::Key_Tab, avanzado),
                      (QStringList{u("grdBuscar"), avanzado}));
            EXPECT_EQ(tabularHasta(b, Qt::Key_Backtab, u("txtBuscar")),
                      (QStringList{u("grdBuscar"), mantener, u("&Buscar ahora"), u("txtBuscar")}));

            // Back on the first tab, a letter leaves the list on a row that Enter chooses.
            tecla(b, Qt::Key_Backtab);
            tecla(b, Qt::Key_Left);
            ASSERT_EQ(parada(), alfabetico);
            tabularHasta(b, Qt::Key_Tab, u("mnñ"));
            tecla(b, Qt::Key_Space);
            tabularHasta(b, Qt::Key_Backtab, u("grdLook"));
            tecla(b, Qt::Key_Return);
            EXPECT_FALSE(b->isVisible());
        });
    EXPECT_EQ(codigo->text(), u("41"));
    EXPECT_EQ(editor->findChild<CampoTexto*>(u("fpProvincia"))->text(), u("Norvia"));
    EXPECT_TRUE(BuscadorCargado()) << "kept loaded";
}

// A picker kept loaded opens each time on the code of the field that opens it, not on the row
// another field (or this field, for another code) chose last, even where the letter filter
// left on it hides that code.
TEST_F(Teclado, AKeptPickerOpensOnItsCallersCode) {
    QMainWindow* editor = aceptar(u("Solicitud de Inscripción de Operador"));
    ASSERT_TRUE(editor);
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
    const auto campo = [&](const char* nombre) {
        return editor->findChild<CampoTexto*>(u(nombre));
    };
    DarFoco(campo("fpCodPrv"));
    // Kept loaded from "Avanzado", and Norvia chosen under "mnñ".
    test::conModal([&] { tecla(editor, Qt::Key_F4); },
                   [&](QWidget* b) {
                       ASSERT_TRUE(QTest::qWaitForWindowActive(b));
                       tecla(b, Qt::Key_Z, Qt::AltModifier);
                       tabularHasta(b, Qt::Key_Tab,
                                    u("Mantener cargada la lista después de seleccionar una fila"));
                       tecla(b, Qt::Key_Space);
                       tecla(b, Qt::Key_A, Qt::AltModifier);
                       ASSERT_EQ(parada(), u("grdLook"));
                       tabularHasta(b, Qt::Key_Tab, u("mnñ"));
                       tecla(b, Qt::Key_Space);
                       tabularHasta(b, Qt::Key_Backtab, u("grdLook"));
                       tecla(b, Qt::Key_Return);
                   });
    ASSERT_EQ(campo("fpCodPrv")->text(), u("41"));

    const struct {
        const char* campo;
        const char* teclear;  // over its code; nullptr: the code it holds
        const char* antes;    // where the list opens
    } usos[] = {
        {"fpCodPrv_Not", "29", "Alcenda"},  // another field
        {"fpCodPrv", nullptr, "Norvia"},    // back in the first
        {"fpCodPrv", "29", "Alcenda"},      // the same field, another code
    };
    for (const auto& uso : usos) {
        SCOPED_TRACE(std::string(uso.campo) + " " + uso.antes);
        // The editor active again, as the window manager leaves it.
        QApplication::setActiveWindow(editor);
        CampoTexto* codigo = campo(uso.campo);
        if (uso.teclear)
            reescribir(editor, codigo, u(uso.teclear));
        else
            DarFoco(codigo);
        test::conModal([&] { tecla(editor, Qt::Key_F4); },
                       [&](QWidget* b) {
                           ASSERT_TRUE(QTest::qWaitForWindowActive(b));
                           ASSERT_EQ(parada(), u("grdLook"));
                           auto* lista =
                               qobject_cast<QAbstractItemView*>(QApplication::focusWidget());
                           EXPECT_EQ(lista->model()->rowCount(), 2) << "the whole list";
                           EXPECT_EQ(lista->currentIndex().data().toString(), u(uso.antes));
                           tecla(b, Qt::Key_Return);
                       });
        EXPECT_EQ(codigo->text(), uso.teclear ? u(uso.teclear) : u("41"));
        EXPECT_TRUE(BuscadorCargado());
    }
    EXPECT_EQ(campo("fpProvincia_Not")->text(), u("Alcenda"));
    EXPECT_EQ(campo("fpProvincia")->text(), u("Alcenda"));
}

// The list of producers without parcels, opened by the request check of "Imprimir solicitud"
// as the user meets it: the focus starts in its table, on its first row, which is one Tab stop;
// Tab, Shift+Tab and Ctrl+Tab go round the table and its two buttons, each drawn apart while it
// holds the focus. Space on the save button saves the list, Enter on the close button closes it.
TEST_F(Teclado, TabLeavesTheListOfProducersWithoutParcelsForItsButtons) {
    // Dated, so its minimum of producers is known and met; two of its producers without parcel.
    gBaseDatos->exec(
        u("UPDATE SOLICITUDES SET F_SOLICITUD = '2024-03-01' WHERE CI_SOLICITUD = 3;"
          "UPDATE PARAMETROS SET N_MIN_API = 1;"
          "DELETE FROM SOL_PARCELAS_API WHERE CI_PRODUCTOR IN (13, 14)"));
    auto* editor = qobject_cast<frmSolicitudes*>(aceptar(u("Solicitud de Reconocimiento de API")));
    ASSERT_TRUE(editor);
    guion->esperaMensaje(u("cada productor debe estar, al menos, asignado a una parcela"));
    bool cerrada = false;
    test::conModal(
        [&] { editor->comandos().tlbSolicitantes_ToolClick(u("ID_Imprimir")); },
        [&](QWidget* w) {
            auto* lista = dynamic_cast<frmProductoresSinAsignar*>(w);
            ASSERT_TRUE(lista) << w->metaObject()->className();
            ASSERT_TRUE(QTest::qWaitForWindowActive(lista));
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return lista->lblNumeroProductores->text() == u("2"); }, 3000));
            ASSERT_EQ(enFoco(), u("gridProductoresSinAsignar"));
            // The focus shows on the first row, and the first arrow goes on from it.
            QTableWidget* tabla = lista->gridProductoresSinAsignar;
            EXPECT_EQ(tabla->currentRow(), 0);
            EXPECT_TRUE(tabla->selectionModel()->isRowSelected(0));
            tecla(lista, Qt::Key_Down);
            EXPECT_EQ(tabla->currentRow(), 1);
            // Each button as it is drawn without the focus.
            std::map<QString, QImage> sinFoco;
            for (QToolButton* b : {lista->btnGuardar, lista->btnSalir})
                sinFoco[b->objectName()] = b->grab().toImage();
            const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
            const Qt::KeyboardModifiers mayus = Qt::ShiftModifier;
            const struct {
                Qt::Key k;
                Qt::KeyboardModifiers m;
                const char* foco;
            } pasos[] = {
                {Qt::Key_Tab, Qt::NoModifier, "btnGuardar"},
                {Qt::Key_Tab, Qt::NoModifier, "btnSalir"},
                {Qt::Key_Tab, Qt::NoModifier, "gridProductoresSinAsignar"},
                {Qt::Key_Backtab, mayus, "btnSalir"},
                {Qt::Key_Backtab, mayus, "btnGuardar"},
                {Qt::Key_Backtab, mayus, "gridProductoresSinAsignar"},
                {Qt::Key_Tab, ctrl, "btnGuardar"},
                {Qt::Key_Backtab, ctrl | mayus, "gridProductoresSinAsignar"},
                {Qt::Key_Backtab, ctrl | mayus, "btnSalir"},
                {Qt::Key_Tab, ctrl, "gridProductoresSinAsignar"},
            };
            for (const auto& p : pasos) {
                tecla(lista, p.k, p.m);
                EXPECT_EQ(enFoco(), u(p.foco));
                if (auto* b = qobject_cast<QToolButton*>(QApplication::focusWidget())) {
                    EXPECT_NE(b->grab().toImage(), sinFoco[b->objectName()])
                        << p.foco << " does not show the focus";
                }
            }

            tecla(lista, Qt::Key_Tab);
            ASSERT_EQ(enFoco(), u("btnGuardar"));
            guion->esperaMensaje(u("Guardado con éxito en ") +
                                 carpeta.fichero(u("productores_Sin_Asignar.xls")));
            tecla(lista, Qt::Key_Space);
            guion->verificar();
            EXPECT_TRUE(QFile::exists(carpeta.fichero(u("productores_Sin_Asignar.xls"))));
            tecla(lista, Qt::Key_Tab);
            ASSERT_EQ(enFoco(), u("btnSalir"));
            tecla(lista, Qt::Key_Return);
            cerrada = !lista->isVisible();
            if (!cerrada) lista->close();
        });
    EXPECT_TRUE(cerrada);
}

namespace {

// The menu of the window's menu bar (or a submenu of one) that offers the tool.
QMenu* menuDe(QMainWindow& editor, const QAction* herramienta) {
    for (QObject* o : herramienta->associatedObjects())
        if (auto* menu = qobject_cast<QMenu*>(o))
            for (QObject* p = menu->parent(); p; p = p->parent())
                if (p == editor.menuBar()) return menu;
    return nullptr;
}

// The keys that open the menu by keyboard, as the window system hands them to the window: Alt
// alone puts the menu bar under the keys, Right goes along it to the menu and Down opens it.
// False when the menu did not open.
bool abrirMenu(QMainWindow& editor, QMenu* menu) {
    // Active again, as the window manager leaves it once a window it opened has closed, and
    // its activation delivered: a focus change between the press and the release of Alt
    // cancels it.
    QApplication::setActiveWindow(&editor);
    QApplication::processEvents();
    QWindow* ventana = editor.windowHandle();
    QTest::sendKeyEvent(QTest::Press, ventana, Qt::Key_Alt, QString(), Qt::AltModifier);
    QTest::sendKeyEvent(QTest::Release, ventana, Qt::Key_Alt, QString(), Qt::NoModifier);
    QMenuBar* barra = editor.menuBar();
    for (qsizetype i = 0; i < barra->actions().size(); ++i) {
        if (barra->activeAction() == menu->menuAction()) break;
        tecla(&editor, Qt::Key_Right);
    }
    if (barra->activeAction() != menu->menuAction()) return false;
    tecla(&editor, Qt::Key_Down);
    return QApplication::activePopupWidget() == menu;
}

// Down through the open menu to the entry: false when the arrows never stop on it.
bool bajarHasta(QMainWindow& editor, QMenu* menu, QAction* entrada) {
    for (qsizetype i = 0; i <= menu->actions().size(); ++i) {
        if (menu->activeAction() == entrada) return true;
        tecla(&editor, Qt::Key_Down);
    }
    return menu->activeAction() == entrada;
}

// Closes whatever menu is left open, and the menu bar's hold on the keys.
void cerrarMenus(QMainWindow& editor) {
    for (int i = 0; i < 3 && QApplication::activePopupWidget(); ++i)
        tecla(&editor, Qt::Key_Escape);
    if (editor.menuBar()->activeAction()) tecla(&editor, Qt::Key_Escape);
}

}  // namespace

// Every tool of each editor's button band is offered by a menu of its menu bar, under a caption
// that is a title, not the tool's key; within each menu no two entries share a letter.
TEST_F(Teclado, EveryToolOfTheMainToolbarIsInAMenuWithALetterOfItsOwn) {
    cadaEditorSolicitud([&](QMainWindow& editor, const QString&) {
        auto* barra = editor.findChild<BarraHerramientas*>(u("tlbSolicitantes"));
        ASSERT_TRUE(barra);
        for (QAction* a : barra->actions()) {
            if (a->isSeparator()) continue;
            const QString clave = a->objectName();
            SCOPED_TRACE(clave.toStdString());
            EXPECT_TRUE(menuDe(editor, a)) << "in no menu";
            // A name, not words: "ID_INFORMEEXP", "Informe_recintos", "INFORMEPXP".
            const QString titulo = QString(a->text()).remove(QLatin1Char('&'));
            EXPECT_FALSE(titulo.contains(QLatin1Char('_')) || titulo == titulo.toUpper())
                << titulo.toStdString();
        }
        for (QMenu* menu : editor.menuBar()->findChildren<QMenu*>()) {
            std::map<int, QString> letras;
            for (QAction* a : menu->actions()) {
                const int letra = teclaDeTitulo(a->text());
                if (!letra) continue;
                const auto [otra, nueva] = letras.emplace(letra, a->text());
                EXPECT_TRUE(nueva) << menu->objectName().toStdString() << ": "
                                   << a->text().toStdString() << " and "
                                   << otra->second.toStdString();
            }
        }
    });
}

// Each tool that only the button band offered, run from its menu by keys alone on the request
// each editor opens with, as the program opens it: the menu opened by Alt and the arrows, the
// entry reached by the arrows and run by Enter, and again by its letter. What runs shows first
// its message, then the window of its form or listing. A tool switched off is off in its menu:
// neither the arrows nor its letter run it; one its editor hides is not in its menu.
TEST_F(Teclado, EachToolOfTheButtonBandRunsFromItsMenuByKeysAlone) {
    enum Estado { Activa, Apagada, Oculta };
    const struct Caso {
        const char* clave;
        Estado estado;
        const char* mensajes[2];  // the messages it shows, in order
        const char* ventana;      // then the window it opens, or nullptr
    } kOperadorM[] = {
        // The warning, then the request's check, which stops at its empty date.
        {"ID_AnexoIX", Activa,
         {"IMPORTANTE: Si ha registrado algún cambio", "El campo Fecha es obligatorio."},
         nullptr},
        {"ID_Informe_recintos", Activa, {"No existen datos que mostrar en el informe"}, nullptr},
        {"ID_ID_INFORMEEXP", Apagada, {}, nullptr},
        {"ID_ID_INFORMEEXPOLD", Apagada, {}, nullptr},
    }, kOperadorO[] = {
        {"ID_ID_INFORMEEXP", Activa, {}, "Informe total de parcelas agrícolas por productor"},
        {"ID_ID_INFORMEEXPOLD", Activa, {},
         "Informe total de parcelas agrícolas por productor (formato original)"},
        {"ID_Informe_recintos", Activa, {}, "Informe total de parcelas agrícolas"},
    }, kApi[] = {
        {"ID_INFORMEPXP", Activa, {}, "Informe total de parcelas por productor"},
    }, kUnion[] = {
        {"ID_INFORMEPXP", Oculta, {}, nullptr},
    };

    const auto probar = [&](QMainWindow& editor, std::span<const Caso> casos) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
        auto* barra = editor.findChild<BarraHerramientas*>(u("tlbSolicitantes"));
        ASSERT_TRUE(barra);
        for (const Caso& c : casos) {
            QAction* herramienta = barra->herramienta(u(c.clave));
            ASSERT_TRUE(herramienta) << c.clave;
            QMenu* menu = menuDe(editor, herramienta);
            ASSERT_TRUE(menu) << c.clave << " in no menu";
            for (const bool porLetra : {false, true}) {
                SCOPED_TRACE(std::string(c.clave) + (porLetra ? " by its letter" : " by arrows"));
                const size_t llamadas = guion->llamadas().size();
                ASSERT_TRUE(abrirMenu(editor, menu));
                EXPECT_EQ(herramienta->isVisible(), c.estado != Oculta);
                if (c.estado == Oculta) {
                    EXPECT_FALSE(bajarHasta(editor, menu, herramienta));
                    EXPECT_FALSE(menu->actionGeometry(herramienta).isValid());
                    cerrarMenus(editor);
                    continue;
                }
                EXPECT_EQ(herramienta->isEnabled(), c.estado == Activa);
                const auto ejecutar = [&] {
                    if (porLetra) {
                        const int letra = teclaDeTitulo(herramienta->text());
                        ASSERT_NE(letra, 0) << "no letter";
                        tecla(&editor, Qt::Key(letra));
                    } else {
                        ASSERT_TRUE(bajarHasta(editor, menu, herramienta));
                        tecla(&editor, Qt::Key_Return);
                    }
                };
                if (c.estado == Apagada) {
                    if (porLetra)
                        ejecutar();
                    else
                        EXPECT_FALSE(bajarHasta(editor, menu, herramienta));
                    cerrarMenus(editor);
                    EXPECT_EQ(guion->llamadas().size(), llamadas) << "a switched-off tool ran";
                    continue;
                }
                for (const char* m : c.mensajes)
                    if (m) guion->esperaMensaje(u(m));
                if (c.ventana)
                    test::conModal(ejecutar, [&](QWidget* w) {
                        EXPECT_TRUE(w->windowTitle().contains(u(c.ventana)))
                            << w->windowTitle().toStdString();
                        w->close();
                    });
                else
                    ejecutar();
                guion->verificar();
                EXPECT_FALSE(QApplication::activePopupWidget()) << "the menu stayed open";
                cerrarMenus(editor);
            }
        }
    };

    // The operator editor of the start-up form, of kind "M".
    QMainWindow* editor = aceptar(u("Solicitud de Inscripción de Operador"));
    ASSERT_TRUE(editor);
    probar(*editor, kOperadorM);
    cerrar(*editor);
    // The operator editor of kind "O", printing through the program's print protocol.
    gTipoSolicitud = 1;
    AbrirEditorOperadorConDetalle(
        u("O"), u("Solicitud de Inscripción de Operador"), inicio_, CrearEditorDetalle, {},
        [](QWidget* padre, const Impreso& impreso) {
            MostrarImpresoOperador(impreso, padre, [](QPrinter&, QWidget*) { return false; });
        });
    editor = visible();
    ASSERT_TRUE(editor);
    probar(*editor, kOperadorO);
    cerrar(*editor);
    editor = aceptar(u("Solicitud de Reconocimiento de API"));
    ASSERT_TRUE(editor);
    probar(*editor, kApi);
    cerrar(*editor);
    editor = aceptar(u("Solicitud de Reconocimiento de Uniones de APIs"));
    ASSERT_TRUE(editor);
    probar(*editor, kUnion);
}

namespace {

// Who answers each Alt letter in the window: its tabs, the menus of its menu bar, the tools of
// its toolbars with access keys (by key: a tool of every section is one action), its buttons
// and the labels of its fields; then, apart, the entries of each menu among themselves. Each
// letter claimed twice, with its claimants.
QStringList letrasRepetidas(QWidget* ventana) {
    QStringList choques;
    const auto repetidas = [&](const QString& donde, const std::map<int, QStringList>& duenos) {
        for (const auto& [letra, quienes] : duenos)
            if (quienes.size() > 1)
                choques << donde + QKeySequence(letra).toString() + u(": ") + quienes.join(u(", "));
    };
    std::map<int, QStringList> duenos;
    const auto anotar = [&](const QString& titulo, const QString& accion) {
        const int letra = teclaDeTitulo(titulo);
        if (letra && !duenos[letra].contains(accion)) duenos[letra] << accion;
    };
    for (QTabBar* t : deVentana<QTabBar>(ventana))
        for (int i = 0; i < t->count(); ++i) anotar(t->tabText(i), u("tab ") + t->tabText(i));
    for (BarraHerramientas* b : deVentana<BarraHerramientas>(ventana)) {
        if (!b->ambito()) continue;  // its tools are reached by the menus
        for (QAction* a : b->actions())
            if (!a->isSeparator() && a->isVisible())
                anotar(a->text(), u("tool ") + a->objectName());
    }
    for (QAbstractButton* b : deVentana<QAbstractButton>(ventana))
        if (!qobject_cast<QToolBar*>(b->parentWidget()))
            anotar(b->text(), u("button ") + b->text());
    for (QLabel* l : deVentana<QLabel>(ventana))
        if (l->buddy()) anotar(l->text(), u("label ") + l->text());
    for (QMenuBar* barra : deVentana<QMenuBar>(ventana)) {
        for (QAction* a : barra->actions())
            if (a->isVisible()) anotar(a->text(), u("menu ") + a->text());
        for (QMenu* menu : barra->findChildren<QMenu*>()) {
            std::map<int, QStringList> entradas;
            for (QAction* a : menu->actions())
                if (const int letra = teclaDeTitulo(a->text());
                    letra && a->isVisible() && !a->isSeparator())
                    entradas[letra] << a->text();
            repetidas(u("in ") + menu->title() + u(" "), entradas);
        }
    }
    repetidas({}, duenos);
    return choques;
}

}  // namespace

// Within a window an Alt letter names one action: a tab, a menu, a button, or a tool (the same
// one in every section); and within a menu one entry. Every window the request editors open.
TEST_F(Teclado, NoAltLetterNamesTwoActionsInAnyWindow) {
    std::set<QString> vistas;
    const auto comprobar = [&](QWidget* ventana) {
        vistas.insert(ventana->objectName());
        EXPECT_EQ(letrasRepetidas(ventana), QStringList()) << ventana->objectName().toStdString();
    };
    comprobar(&inicio_);
    cadaEditorSolicitud([&](QMainWindow& editor, const QString&) {
        comprobar(&editor);
        cadaDetalle(editor, [&](QWidget* w, bool, MarcoRejilla&) {
            comprobar(w);
            qobject_cast<FormularioDetalle*>(w)->cmdSalir_Click();
        });
    });
    for (const QString& nombre : {kFormularioOperador, kFormularioSolicitudes,
                                  u("frmMostrarServiciosT"), u("frmMostrarProductores")})
        EXPECT_TRUE(vistas.count(nombre)) << nombre.toStdString() << " not seen";
}

// The producers typed one after another by the letter of "Insertar nuevo", Enter, the fields
// and Alt+A, as a user does without looking: each press of the letter opens a new producer,
// however many rows the grid has, and every one typed is added.
TEST_F(Teclado, ProducersAddedByTheInsertLetterAreAllStored) {
    auto* editor = qobject_cast<frmSolicitudes*>(aceptar(u("Solicitud de Reconocimiento de API")));
    ASSERT_TRUE(editor);
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
    MarcoRejilla* marco = editor->seccion(RejillaProductores);
    for (int p = 0; p < editor->vsSolicitudes->count() && !marco->isVisible(); ++p)
        editor->vsSolicitudes->setCurrentIndex(p);
    marco->rejilla()->setFocus();
    ASSERT_GT(marco->rejilla()->numFilas(), 0);
    const QStringList nifs = {u("10000000Z"), u("10000001S"), u("10000002Q"), u("10000003V"),
                              u("10000004H")};
    for (const QString& nif : nifs) {
        SCOPED_TRACE(nif.toStdString());
        QApplication::setActiveWindow(editor);
        bool abierto = false;
        test::conModal(
            [&] {
                tecla(editor, Qt::Key_V, Qt::AltModifier);
                if (!abierto) tecla(editor, Qt::Key_Return);
            },
            [&](QWidget* w) {
                abierto = true;
                ASSERT_TRUE(QTest::qWaitForWindowActive(w));
                tecla(w, Qt::Key_Return);
                const std::pair<const char*, QString> campos[] = {
                    {"fpNombre", u("ANA")},          {"fpApell1", u("RUIZ")},
                    {"fpApell2", u("SOTO")},         {"fpCifNif", nif},
                    {"fpDomicilio", u("C/ ALTA 3")}, {"fpCodPrv", u("41")},
                    {"fpCodMun", u("905")},          {"fpCP", u("41003")}};
                for (const auto& [nombre, texto] : campos) {
                    auto* campo = w->findChild<QLineEdit*>(u(nombre));
                    ASSERT_TRUE(campo) << nombre;
                    campo->setFocus();
                    QTest::keyClicks(campo, texto);
                }
                tecla(w, Qt::Key_A, Qt::AltModifier);
            });
    }
    // Each one a row of the section, waiting for the request to be saved.
    const DatosRejilla& datos = *marco->rejilla()->datos();
    QStringList anadidos;
    for (int f = 0; f < datos.lNumFilas; ++f)
        if (const QString nif = datos.matriz(datos.columna(u("T_CIFNIF")), f).toString();
            nifs.contains(nif))
            anadidos << nif;
    EXPECT_EQ(anadidos, nifs);
    EXPECT_EQ(guion->pitidos(), 0);
}

namespace {

// The program started on an empty folder: the operator editor opens on a new request and asks
// its questions.
class TecladoSinSolicitudes : public Programa {
  protected:
    TecladoSinSolicitudes() : Programa(false) {}
};

}  // namespace

// The two questions of a new request, in the program's message box, open with the focus showing
// on the button Enter answers: "No" for the API, "Aceptar" under the choice of "Inscripción" or
// "Modificación", each over the editor that asks it.
TEST_F(TecladoSinSolicitudes, TheNewRequestsQuestionsShowTheFocusTheyOpenWith) {
    SinParpadeo sinParpadeo;
    QStringList preguntas;
    auto anterior = fijarInteraccion(std::make_unique<InteraccionQt>(
        [&](const QString& texto, const QString& tipo) {
            QString respuesta;
            test::conModal([&] { respuesta = MostrarFrmMsg(texto, tipo); },
                           [&](QWidget* w) {
                               SCOPED_TRACE(texto.toStdString());
                               preguntas << tipo + u(" ") + enFoco();
                               // Over the editor, where the window system gives it the keyboard.
                               EXPECT_EQ(w->parentWidget(), visible());
                               focoVisibleAlAbrir(w, Qt::Key_Tab, Qt::Key_Backtab);
                               tecla(w, Qt::Key_Return);
                           });
            return respuesta;
        },
        MostrarFrmError));
    auto* editor =
        qobject_cast<frmRegistroOperador*>(aceptar(u("Solicitud de Inscripción de Operador")));
    ASSERT_TRUE(editor);
    EXPECT_TRUE(QTest::qWaitFor([&] { return preguntas.size() == 2; }));
    fijarInteraccion(std::move(anterior));
    EXPECT_EQ(preguntas, (QStringList{u("P cmdDcha"), u("IM cmdIzqda")}));
    EXPECT_TRUE(editor->findChild<QRadioButton*>(u("Option1"))->isChecked());
}

// Alt alone, as the window system sends it, puts the keyboard on an editor's first menu, and the
// menu bar shows which menu the arrows are on until Esc gives the focus back.
TEST_F(Teclado, AltAloneShowsTheMenuTheKeyboardIsOn) {
    cadaEditorSolicitud([&](QMainWindow& editor, const QString&) {
        QApplication::setActiveWindow(&editor);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
        QWidget* foco = QApplication::focusWidget();
        QMenuBar* barra = editor.menuBar();
        const QImage sinTeclado = dibujo(barra);
        QTest::sendKeyEvent(QTest::Press, editor.windowHandle(), Qt::Key_Alt, QString(),
                            Qt::AltModifier);
        QTest::sendKeyEvent(QTest::Release, editor.windowHandle(), Qt::Key_Alt, QString(),
                            Qt::NoModifier);
        ASSERT_TRUE(barra->hasFocus());
        ASSERT_EQ(barra->activeAction(), barra->actions().value(0));
        const QImage enPrimero = dibujo(barra);
        EXPECT_NE(enPrimero, sinTeclado) << "the first menu is not shown apart";
        tecla(&editor, Qt::Key_Right);
        ASSERT_EQ(barra->activeAction(), barra->actions().value(1));
        const QImage enSegundo = dibujo(barra);
        EXPECT_NE(enSegundo, sinTeclado) << "the second menu is not shown apart";
        EXPECT_NE(enSegundo, enPrimero);
        tecla(&editor, Qt::Key_Escape);
        EXPECT_EQ(QApplication::focusWidget(), foco);
        EXPECT_EQ(dibujo(barra), sinTeclado);
    });
}
