/*
 * Drives the platform widgets through real keyboard, mouse and focus events. It covers the text
 * field's lookup key, its validate-on-leave hook and its input filters, the two date fields, the
 * toolbar addressed by case-insensitive tool keys, and the tab strip's titles and colours. The
 * Formulario fixture shows an active window, so focus changes fire the field's validation and
 * focus signals. The toolbar and tab tests build their widgets alone. QSignalSpy counts signals to
 * prove which path ran.
 */
#include "platform/widgets/BarraHerramientas.h"
#include "platform/widgets/CampoFecha.h"
#include "platform/widgets/CampoTexto.h"
#include "platform/widgets/Controles.h"
#include "platform/widgets/Pestanas.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>
#include <QPushButton>
#include <QCalendarWidget>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace pi;

namespace {

// A small form with two code fields and a date, shown and active so focus moves for real.
class Formulario : public ::testing::Test {
  protected:
    // The window must be active before focus can move. codigo starts focused because the
    // validation tests rely on it losing focus.
    void SetUp() override {
        form.setObjectName(QStringLiteral("frmPrueba"));
        auto* capa = new QVBoxLayout(&form);
        capa->addWidget(codigo);
        capa->addWidget(nombre);
        capa->addWidget(fecha);
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        codigo->setFocus();
        ASSERT_TRUE(codigo->hasFocus());
    }

    // Declared first, so the fields made in the member initializers as its children come after it
    // and are deleted with it.
    QWidget form;
    CampoTexto* codigo = new CampoTexto(&form, QStringLiteral("fpCodPrv"));
    CampoTexto* nombre = new CampoTexto(&form, QStringLiteral("fpNombre"));
    SelectorFecha* fecha = new SelectorFecha(&form, QStringLiteral("dtpFecha"));
};

// F4 emits botonPulsado only after ponBoton(true) adds the lookup button, and never with Alt held.
TEST_F(Formulario, F4AbreLaBusquedaPeroNoConAlt) {
    QSignalSpy boton(codigo, &CampoTexto::botonPulsado);
    QTest::keyClick(codigo, Qt::Key_F4);
    EXPECT_EQ(boton.count(), 0);  // no lookup button: F4 does nothing
    codigo->ponBoton(true);
    QTest::keyClick(codigo, Qt::Key_F4);
    EXPECT_EQ(boton.count(), 1);
    QTest::keyClick(codigo, Qt::Key_F4, Qt::AltModifier);
    EXPECT_EQ(boton.count(), 1);
    // The lookup button is the field's first action, and triggering it emits the same signal as
    // F4.
    codigo->actions().first()->trigger();  // the button itself
    EXPECT_EQ(boton.count(), 2);
}

TEST_F(Formulario, ValidarConCancelarRetieneElFocoYSinElSiguePerdidaDeFoco) {
    QSignalSpy perdido(codigo, &CampoTexto::focoPerdido);
    bool cancelar = true;
    int validaciones = 0;
    // The hook gets the cancel flag by reference. Setting it true keeps the focus in codigo and
    // suppresses both codigo's focoPerdido and nombre's focoRecibido.
    codigo->alValidar() = [&](bool& c) {
        ++validaciones;
        c = cancelar;
    };
    QSignalSpy recibido(nombre, &CampoTexto::focoRecibido);
    // Asking for focus elsewhere runs the hook once, and with cancelar true the focus stays in
    // codigo.
    nombre->setFocus();
    EXPECT_EQ(validaciones, 1);
    EXPECT_TRUE(codigo->hasFocus());
    EXPECT_EQ(perdido.count(), 0);
    EXPECT_EQ(recibido.count(), 0);

    cancelar = false;
    // Tab runs the hook a second time; once accepted, the focus moves and each focus signal fires
    // exactly once.
    QTest::keyClick(codigo, Qt::Key_Tab);
    EXPECT_EQ(validaciones, 2);
    EXPECT_TRUE(nombre->hasFocus());
    EXPECT_EQ(perdido.count(), 1);
    EXPECT_EQ(recibido.count(), 1);
}

// A click on a button that takes the focus from a field whose check refuses is cancelled with
// the refusal: the button's action (which would check again) does not run.
TEST_F(Formulario, UnaComprobacionRehusadaAnulaElClicQueMovioElFoco) {
    // Added after SetUp has shown the form, so the button needs its own show() to be clickable.
    auto* aceptar = new QPushButton(QStringLiteral("&Aceptar"), &form);
    aceptar->setObjectName(QStringLiteral("cmdAceptar"));
    form.layout()->addWidget(aceptar);
    aceptar->show();
    int clics = 0;
    QObject::connect(aceptar, &QPushButton::clicked, [&] { ++clics; });
    bool cancelar = true;
    int validaciones = 0;
    codigo->alValidar() = [&](bool& c) {
        ++validaciones;
        c = cancelar;
    };
    // The click tries to take the focus, the hook refuses, and clicked never fires.
    QTest::mouseClick(aceptar, Qt::LeftButton);
    EXPECT_EQ(validaciones, 1);
    EXPECT_EQ(clics, 0);
    EXPECT_TRUE(codigo->hasFocus());

    // The next click is the user's own again; an accepted check lets it through.
    cancelar = false;
    QTest::mouseClick(aceptar, Qt::LeftButton);
    EXPECT_EQ(validaciones, 2);
    EXPECT_EQ(clics, 1);
    EXPECT_TRUE(aceptar->hasFocus());
}

TEST_F(Formulario, LongitudDigitosSoloLecturaYTeclas) {
    // With a maximum of two characters and digits only, typing "a1b23" drops the letters and
    // everything after the second digit, leaving "12".
    codigo->setMaxLength(2);
    codigo->ponSoloDigitos(true);
    QTest::keyClicks(codigo, QStringLiteral("a1b23"));
    EXPECT_EQ(codigo->text(), QStringLiteral("12"));
    codigo->setText(QStringLiteral("xy"));  // the program may set anything
    EXPECT_EQ(codigo->text(), QStringLiteral("xy"));

    // A key handler turns letters to upper case and swallows Enter.
    nombre->alPulsarTecla = [](int& c) {
        if (c == 13)
            c = 0;
        else
            c = QChar(c).toUpper().unicode();
    };
    nombre->setFocus();
    QTest::keyClicks(nombre, QStringLiteral("nu"));
    QTest::keyClick(nombre, Qt::Key_Return);
    EXPECT_EQ(nombre->text(), QStringLiteral("NU"));

    // A read-only field ignores typed keys.
    nombre->setReadOnly(true);
    QTest::keyClicks(nombre, QStringLiteral("z"));
    EXPECT_EQ(nombre->text(), QStringLiteral("NU"));

    // colorBgr takes the hex in blue, green, red order. So 0xC0FFFF becomes red 255, green 255,
    // blue 192, which is set as the palette's Base colour.
    nombre->ponColorFondo(colorBgr(0xC0FFFF));
    EXPECT_EQ(nombre->palette().color(QPalette::Base), QColor(255, 255, 192));
}

TEST_F(Formulario, FechaQuePuedeQuedarVacia) {
    // The spy counts two changes, one from ponValor and one from Delete.
    QSignalSpy cambios(fecha, &SelectorFecha::valorCambiado);
    // A new SelectorFecha starts with no valid value.
    EXPECT_FALSE(fecha->valor().isValid());
    fecha->ponValor(QDate(2024, 3, 5));
    EXPECT_EQ(fecha->valor(), QVariant(QDate(2024, 3, 5)));
    EXPECT_EQ(fecha->text(), QStringLiteral("05/03/2024"));
    fecha->setFocus();
    QTest::keyClick(fecha, Qt::Key_Delete);
    EXPECT_FALSE(fecha->valor().isValid());
    EXPECT_EQ(cambios.count(), 2);

    // Without an empty value the user cannot blank it; the program still can.
    fecha->ponValor(QDate(2024, 3, 5));
    // ponPermiteVacio(false) makes Delete do nothing, yet ponValor(QVariant()) still empties the
    // field.
    fecha->ponPermiteVacio(false);
    QTest::keyClick(fecha, Qt::Key_Delete);
    EXPECT_TRUE(fecha->valor().isValid());
    fecha->ponValor(QVariant());
    EXPECT_TRUE(fecha->vacio());
}

// The typed date field: digits into a dd/mm/yyyy mask, empty allowed, checked as text; its
// calendar writes the chosen date.
TEST(CampoFechaEscrita, MascaraTextoYCalendario) {
    CampoFecha f(nullptr, QStringLiteral("fpFecha"));
    EXPECT_EQ(f.texto(), QString());
    // An empty field counts as a valid date but gives no value.
    EXPECT_TRUE(f.fechaValida());
    EXPECT_FALSE(f.valor().isValid());
    // Letters are skipped and the mask supplies the slashes, so "05a032024" reads 05/03/2024.
    QTest::keyClicks(&f, QStringLiteral("05a032024"));
    EXPECT_EQ(f.texto(), QStringLiteral("05/03/2024"));
    EXPECT_EQ(f.valor(), QVariant(QDate(2024, 3, 5)));

    // Text set directly is not corrected. An impossible day or a half-typed date fails fechaValida
    // and gives an invalid value.
    f.setText(QStringLiteral("30/02/2024"));
    EXPECT_FALSE(f.fechaValida());
    EXPECT_FALSE(f.valor().isValid());
    f.setText(QStringLiteral("12/0"));
    EXPECT_FALSE(f.fechaValida()) << "a date begun and not finished";
    f.ponValor(QVariant());
    EXPECT_EQ(f.texto(), QString());

    // F4 opens the calendar, and a chosen date is written as text and closes it.
    QTest::keyClick(&f, Qt::Key_F4);
    EXPECT_TRUE(f.calendario()->isVisible());
    emit f.calendario()->activated(QDate(2023, 12, 31));
    EXPECT_FALSE(f.calendario()->isVisible());
    EXPECT_EQ(f.texto(), QStringLiteral("31/12/2023"));
}

TEST(BarraHerramientas, HerramientasPorClave) {
    BarraHerramientas barra(nullptr, QStringLiteral("tlbUHC"));
    barra.anadirHerramienta(QStringLiteral("ID_Insertarnuevo"), QStringLiteral("Insertar nue&vo"));
    barra.anadirSeparador();
    // The last argument false adds Guardar hidden, which the visibility check below relies on.
    barra.anadirHerramienta(QStringLiteral("ID_Guardar"), QStringLiteral("&Guardar"),
                            QStringLiteral("Guardar"), false);
    QSignalSpy pulsada(&barra, &BarraHerramientas::herramientaPulsada);

    // Keys are matched regardless of case, so this mixed-case key still disables ID_Insertarnuevo.
    barra.habilitarHerramienta(QStringLiteral("id_insertarNUEVO"), false);
    EXPECT_FALSE(barra.herramienta(QStringLiteral("ID_Insertarnuevo"))->isEnabled());
    EXPECT_FALSE(barra.herramienta(QStringLiteral("ID_Guardar"))->isVisible());
    barra.ponVisibleHerramienta(QStringLiteral("ID_GUARDAR"), true);
    EXPECT_TRUE(barra.herramienta(QStringLiteral("ID_Guardar"))->isVisible());

    barra.habilitarHerramienta(QStringLiteral("ID_NoExiste"), true);  // nothing happens
    barra.ponVisibleHerramienta(QStringLiteral("ID_NoExiste"), true);
    // An unknown key yields null from herramienta and false from herramientaHabilitada.
    EXPECT_EQ(barra.herramienta(QStringLiteral("ID_NoExiste")), nullptr);
    EXPECT_FALSE(barra.herramientaHabilitada(QStringLiteral("ID_NoExiste")));

    // Triggering a tool emits herramientaPulsada with the key it was added under.
    barra.herramienta(QStringLiteral("ID_Guardar"))->trigger();
    ASSERT_EQ(pulsada.count(), 1);
    EXPECT_EQ(pulsada.at(0).at(0).toString(), QStringLiteral("ID_Guardar"));
}

// A tool whose caption is only its key shows an icon in the band, with its description as
// tooltip, whatever style the band takes later; a menu still offers it by its caption.
TEST(BarraHerramientas, UnTituloQueEsSuClaveSeMuestraComoIcono) {
    BarraHerramientas barra(nullptr, QStringLiteral("tlbSolicitantes"));
    barra.anadirHerramienta(QStringLiteral("ID_Guardar"), QStringLiteral("&Guardar solicitud"));
    const struct {
        const char* clave;
        const char* titulo;
    } kClaves[] = {{"ID_ID_INFORMEEXP", "ID_INFORMEEXP"},
                   {"ID_Informe_recintos", "Informe_recintos"},
                   {"ID_borrarTodo", "borrarTodo"},
                   {"ID_INFORMEPXP", "INFORMEPXP"}};
    for (const auto& c : kClaves)
        barra.anadirHerramienta(QString::fromLatin1(c.clave), QString::fromLatin1(c.titulo),
                                QStringLiteral("Descripción de ") + QString::fromLatin1(c.clave));
    barra.setToolButtonStyle(Qt::ToolButtonTextOnly);
    QMenu menu;
    barra.show();
    // Finds the tool button the band made for a key's action. qobject_cast gives null if that
    // widget is not a QToolButton.
    const auto boton = [&](const char* clave) {
        return qobject_cast<QToolButton*>(
            barra.widgetForAction(barra.herramienta(QString::fromLatin1(clave))));
    };
    for (const auto& c : kClaves) {
        SCOPED_TRACE(c.clave);
        QToolButton* b = boton(c.clave);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->toolButtonStyle(), Qt::ToolButtonIconOnly);
        EXPECT_FALSE(b->icon().isNull());
        EXPECT_EQ(b->toolTip(), QStringLiteral("Descripción de ") + QString::fromLatin1(c.clave));
        menu.addAction(barra.herramienta(QString::fromLatin1(c.clave)));
        EXPECT_EQ(menu.actions().last()->text(), QString::fromLatin1(c.titulo));
        EXPECT_FALSE(menu.actions().last()->isIconVisibleInMenu());
    }
    // A plain caption follows the band's text-only style.
    EXPECT_EQ(boton("ID_Guardar")->toolButtonStyle(), Qt::ToolButtonTextOnly);
    // A word that is its key without "ID_" is a caption.
    barra.anadirHerramienta(QStringLiteral("ID_Salir"), QStringLiteral("Salir"));
    EXPECT_EQ(boton("ID_Salir")->toolButtonStyle(), Qt::ToolButtonTextOnly);
    EXPECT_TRUE(boton("ID_Salir")->icon().isNull());
}

// A tool given a title of its own for the menus keeps its caption, icon and tooltip in the band,
// whether shown as text or as an icon alone; a menu offers it by that title and its letter.
TEST(BarraHerramientas, UnMenuOfreceLaHerramientaConSuTituloPropio) {
    BarraHerramientas barra;
    barra.setToolButtonStyle(Qt::ToolButtonTextOnly);
    const struct {
        const char* clave;
        const char* titulo;
        const char* enMenu;
        const char* enBoton;
    } kTitulos[] = {
        {"ID_AnexoIX", "Imprimir Anexo IX", "Imprimir Anexo I&X", "Imprimir Anexo IX"},
        {"ID_ID_INFORMEEXP", "ID_INFORMEEXP", "Informe por &productor", ""},
    };
    for (const auto& t : kTitulos) {
        barra.anadirHerramienta(QString::fromLatin1(t.clave), QString::fromLatin1(t.titulo),
                                QStringLiteral("Descripción"));
        barra.ponTituloMenu(QString::fromLatin1(t.clave), QString::fromLatin1(t.enMenu));
    }
    barra.show();
    QMenu menu;
    for (const auto& t : kTitulos) {
        SCOPED_TRACE(t.clave);
        QAction* a = barra.herramienta(QString::fromLatin1(t.clave));
        auto* boton = qobject_cast<QToolButton*>(barra.widgetForAction(a));
        ASSERT_NE(boton, nullptr);
        // An empty enBoton marks a tool expected as an icon alone; otherwise the button must show
        // enBoton as text.
        EXPECT_EQ(boton->toolButtonStyle() == Qt::ToolButtonIconOnly, !*t.enBoton);
        if (*t.enBoton) {
            EXPECT_EQ(boton->text(), QString::fromLatin1(t.enBoton));
        }
        EXPECT_EQ(boton->toolTip(), QStringLiteral("Descripción"));
        menu.addAction(a);
        EXPECT_EQ(menu.actions().last()->text(), QString::fromLatin1(t.enMenu));
    }
    menu.popup(QPoint(0, 0));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    QSignalSpy pulsada(&barra, &BarraHerramientas::herramientaPulsada);
    // P is the mnemonic in the second tool's menu title, so pressing it in the open menu triggers
    // that tool.
    QTest::keyClick(&menu, Qt::Key_P);
    ASSERT_EQ(pulsada.count(), 1);
    EXPECT_EQ(pulsada.at(0).at(0).toString(), QStringLiteral("ID_ID_INFORMEEXP"));
}

// The band as it shows: the visible tools' keys without "ID_", "|" for a visible separator.
QString bandaVisible(const BarraHerramientas& barra) {
    QStringList r;
    for (QAction* a : barra.actions())
        if (a->isVisible()) r << (a->isSeparator() ? QStringLiteral("|") : a->objectName().mid(3));
    return r.join(QLatin1Char(' '));
}

// A separator stands only between two visible tools: never first, last or beside another,
// however the tools are hidden and shown again, by key or on the action itself.
TEST(BarraHerramientas, UnSeparadorSoloEntreDosHerramientasVisibles) {
    BarraHerramientas barra;
    // The band begins and ends with a separator and has two in a row after C. The expected view
    // shows none of those three.
    for (const QString& t : QStringLiteral("| A | B C | | D | E |").split(QLatin1Char(' ')))
        if (t == QLatin1String("|"))
            barra.anadirSeparador();
        else
            barra.anadirHerramienta(QStringLiteral("ID_") + t, t);
    const QString entera = QStringLiteral("A | B C | D | E");
    EXPECT_EQ(bandaVisible(barra), entera);
    const struct {
        const char* ocultas;
        const char* banda;
    } kCasos[] = {
        {"A", "B C | D | E"}, {"E", "A | B C | D"}, {"B C", "A | D | E"}, {"D E", "A | B C"},
        {"A B C", "D | E"},   {"B C D", "A | E"},   {"A B C D", "E"},     {"A B C D E", ""},
    };
    // Each case hides tools by key, checks the band, then shows them again through the QAction
    // itself, so both paths must keep the separators right.
    for (const auto& k : kCasos) {
        const QStringList ocultas = QString::fromLatin1(k.ocultas).split(QLatin1Char(' '));
        for (const QString& t : ocultas)
            barra.ponVisibleHerramienta(QStringLiteral("ID_") + t, false);
        EXPECT_EQ(bandaVisible(barra), QString::fromLatin1(k.banda)) << k.ocultas;
        for (const QString& t : ocultas)
            barra.herramienta(QStringLiteral("ID_") + t)->setVisible(true);
        EXPECT_EQ(bandaVisible(barra), entera) << k.ocultas;
    }
    // A tool added after a trailing separator makes it stand between two tools.
    barra.anadirHerramienta(QStringLiteral("ID_F"), QStringLiteral("F"), {}, false);
    EXPECT_EQ(bandaVisible(barra), entera);
    barra.ponVisibleHerramienta(QStringLiteral("ID_F"), true);
    EXPECT_EQ(bandaVisible(barra), entera + QStringLiteral(" | F"));
}

TEST(Pestanas, TitulosYColores) {
    Pestanas p(nullptr, QStringLiteral("vstPestActiv"));
    for (int i = 0; i < 5; ++i) p.addTab(new QWidget, QString());
    // The titles are split on '|', one per tab in order. The sixth part has no tab to name.
    p.ponTitulos(
        QStringLiteral("Productores|Parcelas Agrícolas|Declaración de operadores|"
                       "Marcas|UHCs|sobra"));
    EXPECT_EQ(p.tabText(3), QStringLiteral("Marcas"));
    p.ponColorPestana(1, colorBgr(0xC0FFFF));
    EXPECT_EQ(p.colorPestana(1), QColor(255, 255, 192));
    // An invalid QColor clears the tab's colour.
    p.ponColorPestana(1, QColor());
    EXPECT_FALSE(p.colorPestana(1).isValid());
    p.show();
    p.grab();  // paints the coloured tab without complaint
}

}  // namespace

TEST(BarraHerramientas, UnaHerramientaFueraDeBandaSeEncuentraYSePulsaSinMostrarse) {
    // anadirFueraDeBanda registers a tool that is not among the band's actions. It is still found
    // by key in any case, enabled or disabled by key, and reported through herramientaPulsada.
    BarraHerramientas barra(nullptr, QStringLiteral("tlbSolicitantes"));
    barra.anadirHerramienta(QStringLiteral("ID_Guardar"), QStringLiteral("&Guardar"));
    QAction* ayuda =
        barra.anadirFueraDeBanda(QStringLiteral("ID_Contenido"), QStringLiteral("&Contenido..."));
    QSignalSpy pulsada(&barra, &BarraHerramientas::herramientaPulsada);
    barra.show();
    EXPECT_FALSE(barra.actions().contains(ayuda));
    EXPECT_EQ(barra.herramienta(QStringLiteral("id_contenido")), ayuda);
    barra.habilitarHerramienta(QStringLiteral("ID_Contenido"), false);
    EXPECT_FALSE(barra.herramientaHabilitada(QStringLiteral("ID_Contenido")));
    barra.habilitarHerramienta(QStringLiteral("ID_Contenido"), true);
    ayuda->trigger();
    ASSERT_EQ(pulsada.count(), 1);
    EXPECT_EQ(pulsada.at(0).at(0).toString(), QStringLiteral("ID_Contenido"));
}
