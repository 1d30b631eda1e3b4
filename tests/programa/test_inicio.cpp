// The start-up form as the program builds it: each entry of its list opens the editor of that
// request type, with the program's own detail editors, printed forms and listings.
#include "api/ui/frmSolicitudes.h"
#include "app/BaseDatos.h"
#include "app/Globales.h"
#include "app/ui/frmPrincipalSolicitud.h"
#include "operator/ui/frmRegistroOperador.h"
#include "platform/core/Contexto.h"
#include "platform/widgets/BarraHerramientas.h"
#include "platform/widgets/CampoFecha.h"
#include "platform/widgets/Estilo.h"
#include "platform/widgets/Pestanas.h"
#include "programa/ui/AbridoresEditores.h"
#include "support/FinPrograma.h"
#include "support/Soporte.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QToolButton>
#include <QUuid>

#include <gtest/gtest.h>

using namespace pi;

namespace {

QString u(const char* t) {
    return QString::fromUtf8(t);
}

class Inicio : public ::testing::Test {
  protected:
    Inicio() {
        inicio_.Form_Load();
        ponAbridoresEditores(inicio_, [](QPrinter&, QWidget*) { return false; });
        inicio_.show();
    }
    ~Inicio() override {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!w->isVisible()) continue;
            auto* api = qobject_cast<frmSolicitudes*>(w);
            auto* operador = qobject_cast<frmRegistroOperador*>(w);
            if (!api && !operador) continue;
            if (api ? api->estado().bCambioSolicitud() : operador->estado().bCambioSolicitud())
                guion->esperaMensaje(u("perder los cambios"), u("S"));
            w->close();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        guion->esperaMensaje(u("¿Desea abandonar la aplicación?"), u("N"));
        inicio_.close();
        CerrarBaseDatos();
        gTipoSolicitud = 0;
    }

    // "&Aceptar" on the entry with that text; the editor window it opened.
    QMainWindow* aceptar(const QString& entrada) {
        const int i = inicio_.cboTipoSolicitud->findText(entrada);
        EXPECT_GE(i, 0) << entrada.toStdString();
        inicio_.cboTipoSolicitud->setCurrentIndex(i);
        QTest::mouseClick(inicio_.cmdOK, Qt::LeftButton);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* v = qobject_cast<QMainWindow*>(w); v && v->isVisible()) return v;
        return nullptr;
    }
    // Stored requests of each type (the editors show operator request 11, of kind "M", grouping
    // 12 and union 13) whose codes are in the reference data, so that leaving a field refuses
    // nothing.
    void solicitudesGuardadas() {
        auto bd = carpeta.abrir();
        QFile script(QStringLiteral(PI_TEST_DATA "/export/solicitudes.sql"));
        ASSERT_TRUE(script.open(QIODevice::ReadOnly));
        bd->exec(QString::fromUtf8(script.readAll()));
        bd->exec(
            u("UPDATE SOLICITUDES SET T_CIFNIF_TIT = lower(T_CIFNIF_TIT), "
              "T_CIFNIF_REP = lower(coalesce(T_CIFNIF_REP, '12345678z')), C_PROVINCIA = 41, "
              "C_MUNICIPIO = 4, T_CODPOS_TIT = '41001', C_PROVINCIA_PRE = 41, "
              "C_ENTIDAD_CERT = 'EC-01', C_PRODUCTO = '1401';"
              "UPDATE SOL_NOTIFICACIONES_API SET C_PROVINCIA = 41, C_MUNICIPIO = 38, "
              "T_CODPOS_NOT = '41012'"));
    }
    static bool cambiada(QMainWindow* editor) {
        auto* api = qobject_cast<frmSolicitudes*>(editor);
        return api ? api->estado().bCambioSolicitud()
                   : qobject_cast<frmRegistroOperador*>(editor)->estado().bCambioSolicitud();
    }
    static void tecla(Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); }
    // The editor the user works in: its window active.
    static void activar(QMainWindow* editor) {
        QApplication::setActiveWindow(editor);
        EXPECT_TRUE(QTest::qWaitForWindowActive(editor));
    }
    // Types into the field as the user does: focus on it, then keys to the focused widget.
    static void teclear(QWidget* campo, const QString& texto, bool desdeElPrincipio = false) {
        campo->setFocus();
        QApplication::processEvents();
        QWidget* foco = QApplication::focusWidget();
        ASSERT_NE(foco, nullptr);
        if (desdeElPrincipio) QTest::keyClick(foco, Qt::Key_Home);
        for (QChar c : texto) {
            if (c.unicode() < 128)
                QTest::keyClick(foco, c.toLatin1());
            else  // a key of its own on a Spanish keyboard
                QTest::sendKeyEvent(QTest::Click, foco, Qt::Key_unknown, QString(c), {});
        }
    }

    test::CarpetaTemporal carpeta;
    test::FinInterceptado fin;
    test::GuionInstalado guion;
    frmPrincipalSolicitud inicio_{u("pi-prueba-") + QUuid::createUuid().toString(QUuid::Id128)};
};

// Every tool the band shows lies whole inside it: none hides behind the overflow button, at the
// width the editors open at on a 1366-pixel screen (the test's screen may be smaller).
void todasLasHerramientasALaVista(QMainWindow& editor, BarraHerramientas& barra) {
    editor.resize(estilo::twips(16500), editor.height());
    QApplication::processEvents();
    for (QAction* a : barra.actions()) {
        if (a->isSeparator() || !a->isVisible()) continue;
        QWidget* boton = barra.widgetForAction(a);
        ASSERT_TRUE(boton) << a->objectName().toStdString();
        EXPECT_TRUE(boton->isVisible() && barra.rect().contains(boton->geometry()))
            << a->objectName().toStdString() << " is behind the overflow at " << editor.width()
            << " pixels";
        EXPECT_FALSE(a->toolTip().isEmpty()) << a->objectName().toStdString();
    }
}

// Every toolbar of the editor, main and sections, shows a separator only between two visible
// tools: none first, last or beside another where hidden tools stood.
void separadoresEntreHerramientas(QMainWindow& editor) {
    const auto barras = editor.findChildren<BarraHerramientas*>();
    EXPECT_GT(barras.size(), 3);
    for (BarraHerramientas* barra : barras) {
        QStringList banda;
        for (QAction* a : barra->actions())
            if (a->isVisible()) banda << (a->isSeparator() ? u("|") : a->objectName());
        const QString texto = banda.join(QLatin1Char(' '));
        EXPECT_FALSE(texto.startsWith(u("|")) || texto.endsWith(u("|")) || texto.contains(u("| |")))
            << barra->objectName().toStdString() << ": " << texto.toStdString();
    }
}

}  // namespace

TEST_F(Inicio, EachEntryOpensItsEditorAndClosingItShowsTheStartUpAgain) {
    struct Caso {
        const char* entrada;
        int tipo;
        bool api;
    };
    const Caso casos[] = {
        {"Solicitud de Reconocimiento de Uniones de APIs", 3, true},
        {"Solicitud de Reconocimiento de API", 2, true},
        {"Solicitud de Inscripción de Operador", 1, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.entrada);
        const size_t preguntas = guion->llamadas().size();
        if (!c.api)  // an empty database: a new request and its start questions
            guion->esperaMensaje(u("¿es una API?"), u("N"))
                .esperaMensaje(u("La Solicitud es de"), u("I"));
        QMainWindow* editor = aceptar(u(c.entrada));
        ASSERT_TRUE(editor);
        EXPECT_EQ(qobject_cast<frmSolicitudes*>(editor) != nullptr, c.api);
        EXPECT_EQ(qobject_cast<frmRegistroOperador*>(editor) != nullptr, !c.api);
        EXPECT_EQ(gTipoSolicitud, c.tipo);
        EXPECT_EQ(editor->windowTitle(), u(c.entrada) + u(" Versión ") + versionPrograma());
        EXPECT_FALSE(inicio_.isVisible());

        auto* barra = editor->findChild<BarraHerramientas*>(u("tlbSolicitantes"));
        ASSERT_TRUE(barra);
        todasLasHerramientasALaVista(*editor, *barra);
        separadoresEntreHerramientas(*editor);

        // The holder's CIF/NIF in capitals, however it was typed.
        auto* cif = editor->findChild<QLineEdit*>(u("fpCifNif"));
        ASSERT_TRUE(cif);
        if (!c.api) {
            EXPECT_TRUE(
                QTest::qWaitFor([&] { return guion->llamadas().size() >= preguntas + 2; }, 20000));
        }
        guion->verificar();
        teclear(cif, u("g7654321d"));
        EXPECT_EQ(cif->text(), u("G7654321D"));
        cif->clear();
        QApplication::clipboard()->setText(u("g7654321d"));
        // Ctrl+V as the X server sends it: the control character as its text.
        QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_V,
                            QString(QChar(0x16)), Qt::ControlModifier);
        EXPECT_EQ(cif->text(), u("g7654321d"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(cif->text(), u("G7654321D"));

        guion->esperaMensaje(u("perder los cambios"), u("S"));
        QPointer<QMainWindow> cerrado(editor);
        EXPECT_TRUE(editor->close());
        guion->verificar();
        EXPECT_TRUE(inicio_.isVisible());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(cerrado.isNull());
    }
}

TEST_F(Inicio, AGroupingRequestTypedSavedAndReopenedReadsBack) {
    auto* editor = qobject_cast<frmSolicitudes*>(aceptar(u("Solicitud de Reconocimiento de API")));
    ASSERT_TRUE(editor);
    ASSERT_TRUE(editor->estado().bAltaSolicitud());
    const std::pair<const char*, const char*> campos[] = {{"fpFecha", "10032026"},
                                                          {"fpCodPrv_Pre", "41"},
                                                          {"fpCifNif", "g7654321d"},
                                                          {"fpNombre", "Agrupación del Valle"},
                                                          {"fpDomicilio", "C/ Mayor 1"},
                                                          {"fpCodPrv", "41"},
                                                          {"fpCodMun", "004"},
                                                          {"fpCP", "41001"},
                                                          {"fpDomicilio_Not", "C/ Mayor 1"},
                                                          {"fpCodPrv_Not", "41"},
                                                          {"fpCodMun_Not", "038"},
                                                          {"fpCP_Not", "41012"},
                                                          {"fpTfno_Not", "955000000"},
                                                          {"fpCultivo_NC", "1401"},
                                                          {"fpEntCert_NC", "EC-01"},
                                                          {"fpCifRep", "12345678z"},
                                                          {"fpNombreRep", "José"},
                                                          {"fpAp1Rep", "Ruiz"},
                                                          {"fpAp2Rep", "Soto"}};
    editor->vsSolicitudes->setCurrentIndex(0);
    for (const auto& [nombre, texto] : campos) {
        QWidget* campo = editor->control(nombre);
        ASSERT_TRUE(campo) << nombre;
        if (campo->isHidden() || !campo->isVisibleTo(editor))
            for (int p = 0; p < editor->vsSolicitudes->count(); ++p) {
                editor->vsSolicitudes->setCurrentIndex(p);
                if (campo->isVisible()) break;
            }
        teclear(campo, u(texto), QLatin1String(nombre) == QLatin1String("fpFecha"));
    }
    guion->esperaMensaje(u("Los datos se han guardado correctamente."));
    auto* barra = editor->tlbSolicitantes;
    qobject_cast<QToolButton*>(barra->widgetForAction(barra->herramienta(u("ID_Guardar"))))
        ->click();
    guion->verificar();
    ASSERT_FALSE(editor->estado().bCambioSolicitud());

    auto bd = carpeta.abrir();
    EXPECT_EQ(bd->scalar(u("SELECT T_CIFNIF_TIT || '|' || T_NOMBRE_TIT || '|' || "
                           "C_TIPO_SOLICITUD || '|' || T_CIFNIF_REP FROM SOLICITUDES"))
                  .toString(),
              u("G7654321D|Agrupación del Valle|2|12345678Z"));
    bd.reset();

    QPointer<QMainWindow> cerrado(editor);
    editor->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(cerrado.isNull());
    ASSERT_TRUE(inicio_.isVisible());

    editor = qobject_cast<frmSolicitudes*>(aceptar(u("Solicitud de Reconocimiento de API")));
    ASSERT_TRUE(editor);
    EXPECT_FALSE(editor->estado().bAltaSolicitud());
    EXPECT_FALSE(editor->estado().bCambioSolicitud());
    for (const auto& [nombre, texto] : {std::pair{"fpCifNif", "G7654321D"},
                                        {"fpNombre", "Agrupación del Valle"},
                                        {"fpFecha", "10/03/2026"},
                                        {"fpCodMun", "004"},
                                        {"fpCultivo_NC", "1401"},
                                        {"fpEntCert_NC", "EC-01"},
                                        {"fpTfno_Not", "955000000"}})
        EXPECT_EQ(editor->texto(u(nombre)), u(texto)) << nombre;
    EXPECT_EQ(editor->texto(u("fpMunicipio")), u("Almenar del Río"));
}

// A request stored by an earlier version with its CIF/NIF and its representative's NIF in
// small letters: only viewed, every header field tabbed through, it asks nothing on closing.
// The capitals are shown all the same, and stored with the user's next change.
TEST_F(Inicio, AStoredRequestOnlyTabbedThroughAsksNothingOnClosing) {
    solicitudesGuardadas();
    for (const char* entrada :
         {"Solicitud de Inscripción de Operador", "Solicitud de Reconocimiento de API",
          "Solicitud de Reconocimiento de Uniones de APIs"}) {
        SCOPED_TRACE(entrada);
        QMainWindow* editor = aceptar(u(entrada));
        ASSERT_TRUE(editor);
        auto* pestanas = editor->findChild<Pestanas*>(u("vsSolicitudes"));
        ASSERT_TRUE(pestanas);
        const auto cambiada = [&] {
            auto* api = qobject_cast<frmSolicitudes*>(editor);
            return api ? api->estado().bCambioSolicitud()
                       : qobject_cast<frmRegistroOperador*>(editor)->estado().bCambioSolicitud();
        };
        ASSERT_FALSE(cambiada());
        for (const char* cif : {"fpCifNif", "fpCifRep"})
            ASSERT_EQ(editor->findChild<QLineEdit*>(u(cif))->text(),
                      editor->findChild<QLineEdit*>(u(cif))->text().toLower());

        // Every field of every tab, in the order Tab takes them, left with Tab.
        int dejados = 0;
        for (int p = 0; p < pestanas->count(); ++p) {
            pestanas->setCurrentIndex(p);
            QApplication::processEvents();
            for (auto* campo : pestanas->widget(p)->findChildren<QLineEdit*>()) {
                if (!campo->isVisible() || !campo->isEnabled() || campo->isReadOnly() ||
                    campo->focusPolicy() == Qt::NoFocus)
                    continue;
                campo->setFocus();
                QApplication::processEvents();
                if (QApplication::focusWidget() != campo) continue;
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                ++dejados;
            }
        }
        EXPECT_GT(dejados, 10);
        for (const char* cif : {"fpCifNif", "fpCifRep"}) {
            const QString texto = editor->findChild<QLineEdit*>(u(cif))->text();
            EXPECT_EQ(texto, texto.toUpper()) << cif;
        }
        EXPECT_FALSE(cambiada());

        // No question: the scripted service fails the test on one it was not told of.
        QPointer<QMainWindow> cerrado(editor);
        EXPECT_TRUE(editor->close());
        guion->verificar();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(cerrado.isNull());
        ASSERT_TRUE(inicio_.isVisible());
    }
}

// Tab, pressed in the header's first field, takes its fields in the order they are read,
// passing the boxes the program fills by; "=" comes after the notification address it copies
// into.
TEST_F(Inicio, TabTakesTheHeaderFieldsInTheOrderTheyAreRead) {
    solicitudesGuardadas();
    struct Caso {
        const char* entrada;
        int pestana;
        const char* primero;
        const char* ultimo;
        QStringList orden;
    };
    const QStringList notificacion = {u("fpDomicilio_Not"), u("cmdDomicilio"), u("fpCodPrv_Not"),
                                      u("fpCodMun_Not"),    u("fpCP_Not"),     u("fpTfno_Not"),
                                      u("fpFAX_Not"),       u("fpEMail_Not")};
    const Caso casos[] = {
        {"Solicitud de Inscripción de Operador", 0, "fpFecha", "jgrServTecnicos",
         QStringList{u("fpFecha"), u("fpCodPrv_Pre"), u("Option1"), u("optPerJuridica"),
                     u("fpCifNif"), u("fpNombre"), u("fpNRegistro"), u("chkSRAPI"),
                     u("fpDomicilio"), u("fpCP"), u("fpCodPrv"), u("fpCodMun"), u("fpTfno"),
                     u("fpFAX"), u("fpEMail"), u("fpEntCert_NC"), u("jgrServTecnicos")}},
        {"Solicitud de Inscripción de Operador", 3, "fpCifRep", "fpEMail_Not",
         QStringList{u("fpCifRep"), u("fpNombreRep"), u("fpAp1Rep"), u("fpAp2Rep"),
                     u("fpCargoRep")} +
             notificacion},
        {"Solicitud de Reconocimiento de API", 0, "fpCodPrv_Pre", "fpEMail_Not",
         QStringList{u("fpCodPrv_Pre"), u("fpFecha"), u("optPerJuridica"), u("fpCifNif"),
                     u("fpNombre"), u("fpDomicilio"), u("fpCodPrv"), u("fpCodMun"), u("fpCP"),
                     u("fpTfno"), u("fpFAX"), u("fpEMail"), u("fpCifRep"), u("fpNombreRep"),
                     u("fpAp1Rep"), u("fpAp2Rep")} +
             notificacion},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.entrada) + " " + c.primero);
        QMainWindow* editor = aceptar(u(c.entrada));
        ASSERT_TRUE(editor);
        activar(editor);
        auto* pestanas = editor->findChild<Pestanas*>(u("vsSolicitudes"));
        pestanas->setCurrentIndex(c.pestana);
        auto* primero = editor->findChild<QWidget*>(u(c.primero));
        ASSERT_TRUE(primero);
        primero->setFocus();
        QApplication::processEvents();
        QStringList orden{QApplication::focusWidget()->objectName()};
        while (orden.size() < 40 && orden.last() != u(c.ultimo)) {
            tecla(Qt::Key_Tab);
            orden << QApplication::focusWidget()->objectName();
        }
        EXPECT_EQ(orden, c.orden);
        EXPECT_FALSE(cambiada(editor));
        guion->verificar();
        editor->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A date that is refused on leaving and put back over the one the field held leaves the request
// as it was: unchanged, it asks nothing on closing. Changed before (another field, or a whole
// date typed first into this one), it stays changed.
TEST_F(Inicio, ARefusedDatePutBackLeavesTheRequestAsItWas) {
    solicitudesGuardadas();
    enum class Antes { Nada, OtroCampo, FechaEntera };
    struct Caso {
        const char* entrada;
        const char* campo;
        Antes antes;
        const char* queda;  // the field's text after the refusal
    };
    const char* const kOperador = "Solicitud de Inscripción de Operador";
    const Caso casos[] = {
        {kOperador, "fpFecha", Antes::Nada, "15/01/2024"},
        {"Solicitud de Reconocimiento de API", "fpFecha", Antes::Nada, "29/02/2024"},
        {"Solicitud de Reconocimiento de Uniones de APIs", "fpFecha", Antes::Nada, ""},
        {kOperador, "fpFecha", Antes::OtroCampo, "15/01/2024"},
        {"Solicitud de Reconocimiento de API", "fpFecha", Antes::OtroCampo, "29/02/2024"},
        {kOperador, "fpFecha", Antes::FechaEntera, "15/03/2024"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.entrada) + " " + c.campo + " " + std::to_string(int(c.antes)));
        QMainWindow* editor = aceptar(u(c.entrada));
        ASSERT_TRUE(editor);
        activar(editor);
        ASSERT_FALSE(cambiada(editor));
        auto* guardar = editor->findChild<BarraHerramientas*>(u("tlbSolicitantes"))
                            ->herramienta(u("ID_Guardar"));
        ASSERT_FALSE(guardar->isEnabled());
        if (c.antes == Antes::OtroCampo) {
            teclear(editor->findChild<QLineEdit*>(u("fpNombre")), u("x"));
            tecla(Qt::Key_Tab);
        }
        auto* fecha = editor->findChild<CampoFecha*>(u(c.campo));
        ASSERT_TRUE(fecha && fecha->isVisible());
        fecha->setFocus();
        QApplication::processEvents();
        if (c.antes == Antes::FechaEntera) {
            QTest::keySequence(QApplication::focusWidget(), QKeySequence::SelectAll);
            QTest::keyClicks(QApplication::focusWidget(), u("15032024"));
            ASSERT_EQ(fecha->texto(), u("15/03/2024"));
        }
        QTest::keySequence(QApplication::focusWidget(), QKeySequence::SelectAll);
        QTest::keyClicks(QApplication::focusWidget(), u("1/3/2015"));
        guion->esperaMensaje(u("La fecha introducida es incorrecta."));
        tecla(Qt::Key_Tab);
        guion->verificar();
        EXPECT_EQ(QApplication::focusWidget(), fecha);
        EXPECT_EQ(fecha->texto(), u(c.queda));
        const bool queda = c.antes != Antes::Nada;
        EXPECT_EQ(cambiada(editor), queda);
        EXPECT_EQ(guardar->isEnabled(), queda);

        // Closing asks only about a change that is still there.
        if (queda) guion->esperaMensaje(u("perder los cambios"), u("S"));
        QPointer<QMainWindow> cerrado(editor);
        EXPECT_TRUE(editor->close());
        guion->verificar();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(cerrado.isNull());
    }
}
