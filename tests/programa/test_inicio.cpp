// The start-up form as the program builds it: each entry of its list opens the editor of that
// request type, with the program's own detail editors, printed forms and listings.
#include "Programa.h"

#include "common/Busqueda.h"
#include "export/Disposiciones.h"
#include "export/Exportacion.h"
#include "platform/core/Contexto.h"
#include "platform/text/FormatoEs.h"
#include "platform/widgets/BarraHerramientas.h"
#include "platform/widgets/CampoFecha.h"
#include "platform/widgets/CampoTexto.h"
#include "platform/widgets/Estilo.h"
#include "platform/widgets/Pestanas.h"
#include "reports/ImpresoOperador.h"
#include "reports/Pdf.h"
#include "reports/rptReconocimAPIsUniones.h"
#include "support/Teclear.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace pi;
using pi::test::teclear;

namespace {

QString u(const char* t) {
    return QString::fromUtf8(t);
}

class Inicio : public Programa {
  protected:
    Inicio() : Programa(false) {}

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
    // Those stored requests, with every value the save's checks ask for.
    void solicitudesQueSeGuardan() {
        solicitudesGuardadas();
        carpeta.abrir()->exec(
            u("UPDATE SOLICITUDES SET T_CIFNIF_TIT = 'g7654321d', T_TELEFONO_TIT = '955000000', "
              "T_EMAIL_TIT = 'almazara@valle.es', T_DOMICILIO_TIT = 'C/ Mayor 1', "
              "T_NOMBRE_REP = 'José', T_APE1_REP = 'Ruiz', T_APE2_REP = 'Soto';"
              "INSERT INTO SOL_NOTIFICACIONES_API (CI_SOLICITUD) VALUES (11);"
              "UPDATE SOL_NOTIFICACIONES_API SET T_DOMICILIO_NOT = 'C/ Mayor 1', "
              "T_CODPOS_NOT = '41012', T_TELEFONO_NOT = '955000000', C_PROVINCIA = 41, "
              "C_MUNICIPIO = 38"));
    }
    static void tecla(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { test::tecla(k, m); }
    // The editor the user works in: its window active.
    static void activar(QMainWindow* editor) {
        QApplication::setActiveWindow(editor);
        EXPECT_TRUE(QTest::qWaitForWindowActive(editor));
    }
    // "Guardar" clicked on the editor's main toolbar, and its success said.
    void guardar(QMainWindow& editor) {
        guion->esperaMensaje(u("Los datos se han guardado correctamente."));
        auto* barra = editor.findChild<BarraHerramientas*>(u("tlbSolicitantes"));
        QTest::mouseClick(barra->widgetForAction(barra->herramienta(u("ID_Guardar"))),
                          Qt::LeftButton);
        guion->verificar();
    }
    // Types each field's text (teclearCampos), then saves with the toolbar's button.
    template <size_t N>
    void teclearYGuardar(QMainWindow& editor,
                         const std::pair<const char*, const char*> (&campos)[N]) {
        ASSERT_NO_FATAL_FAILURE(test::teclearCampos(editor, campos));
        guion->esperaMensaje(u("Los datos se han guardado correctamente."));
        auto* barra = editor.findChild<BarraHerramientas*>(u("tlbSolicitantes"));
        ASSERT_TRUE(barra);
        qobject_cast<QToolButton*>(barra->widgetForAction(barra->herramienta(u("ID_Guardar"))))
            ->click();
        guion->verificar();
    }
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
        tecla(Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(cif->text(), u("g7654321d"));
        tecla(Qt::Key_Tab);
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
    teclearYGuardar(*editor, campos);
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
        ASSERT_FALSE(cambiada(editor));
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
                tecla(Qt::Key_Tab);
                ++dejados;
            }
        }
        EXPECT_GT(dejados, 10);
        for (const char* cif : {"fpCifNif", "fpCifRep"}) {
            const QString texto = editor->findChild<QLineEdit*>(u(cif))->text();
            EXPECT_EQ(texto, texto.toUpper()) << cif;
        }
        EXPECT_FALSE(cambiada(editor));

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
        // Request 11 is a modification: Tab lands on its chosen option.
        {"Solicitud de Inscripción de Operador", 0, "fpFecha", "jgrServTecnicos",
         QStringList{u("fpFecha"), u("fpCodPrv_Pre"), u("Option2"), u("optPerJuridica"),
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

// A date that is refused on leaving goes back to the one the field held when the user came in,
// and the request is as it was then: unchanged, it asks nothing on closing, even when a whole
// date was typed first during the visit; changed before (another field), it stays changed.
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
        {kOperador, "fpFecha", Antes::FechaEntera, "15/01/2024"},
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
            tecla(Qt::Key_A, Qt::ControlModifier);  // select all
            test::teclearTexto(u("15032024"));
            ASSERT_EQ(fecha->texto(), u("15/03/2024"));
        }
        tecla(Qt::Key_A, Qt::ControlModifier);  // select all
        test::teclearTexto(u("1/3/2015"));
        guion->esperaMensaje(u("La fecha introducida es incorrecta."));
        tecla(Qt::Key_Tab);
        guion->verificar();
        EXPECT_EQ(QApplication::focusWidget(), fecha);
        EXPECT_EQ(fecha->texto(), u(c.queda));
        const bool queda = c.antes == Antes::OtroCampo;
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

// A header date refused on leaving: the field, the change mark and the store agree afterwards.
// The field goes back to the date it held when the user came in, or to the date stored by a
// save, a reload or an undo made since with the focus still in it; the request is as changed as
// it was at that moment. What a following save stores is what the field shows.
TEST_F(Inicio, ARefusedHeaderDateLeavesFieldChangeMarkAndStoreAgreeing) {
    solicitudesQueSeGuardan();
    enum class Hacer { DesdeElPrincipio, TodoSeleccionado, Guardar, Actualizar, Deshacer, Nombre };
    struct Paso {
        Hacer hacer;
        const char* teclas = "";
    };
    // Keys typed into the focused date, from its first position or over all its text.
    const auto inicio = [](const char* t) { return Paso{Hacer::DesdeElPrincipio, t}; };
    const auto todo = [](const char* t) { return Paso{Hacer::TodoSeleccionado, t}; };
    const Paso guardar{Hacer::Guardar}, actualizar{Hacer::Actualizar}, deshacer{Hacer::Deshacer};
    // Another field changed first ("x" added to the holder's name), then the date entered again.
    const Paso nombre{Hacer::Nombre};
    // Request 11 (kind "M") in the start-up form's operator editor, 10 in the kind "O" one, 12 in
    // the grouping's recognition editor.
    const char* const kM = "Solicitud de Inscripción de Operador";
    const char* const kO = "O";
    const char* const kApi = "Solicitud de Reconocimiento de API";
    struct Caso {
        const char* editor;
        const char* campo;
        const char* inicial;  // the date stored when the editor opens
        const char* queda;    // the field's text after the refusal
        bool cambiada;
        std::vector<Paso> pasos;  // the last keys make a date that is refused on leaving (Tab)
    };
    // clang-format off
    const Caso casos[] = {
        // "31" typed over "13" passes through the whole 31/12/2026.
        {kM, "fpFecha", "2026-12-13", "13/12/2026", false, {inicio("31022026")}},
        {kM, "fpFecha", "2026-03-10", "10/03/2026", false, {inicio("15032026"), inicio("31022026")}},
        {kM, "fpFecha", "2026-03-10", "10/03/2026", true, {nombre, inicio("15032026"), todo("1")}},
        // Saved with the focus in the date, the date typed again and then a refused text.
        {kM, "fpFecha", "2026-03-10", "15/03/2026", false,
         {inicio("15032026"), guardar, inicio("10032026"), todo("1")}},
        {kM, "fpFecha", "2026-03-10", "15/03/2026", false,
         {nombre, inicio("15032026"), guardar, inicio("31022026")}},
        {kM, "fpFecha", "2026-03-10", "10/03/2026", false,
         {nombre, inicio("15032026"), deshacer, todo("1")}},
        {kM, "fpFecha", "2026-03-10", "10/03/2026", false,
         {nombre, inicio("15032026"), actualizar, inicio("31022026")}},
        {kO, "fpAuditoria", "2026-12-13", "13/12/2026", false, {inicio("31022026")}},
        {kO, "fpAuditoria", "2026-03-10", "15/03/2026", false,
         {inicio("15032026"), guardar, inicio("10032026"), todo("1")}},
        {kApi, "fpFecha", "2026-12-13", "13/12/2026", false, {inicio("31022026")}},
        {kApi, "fpFecha", "2026-03-10", "15/03/2026", false,
         {inicio("15032026"), guardar, inicio("10032026"), todo("1")}},
        {kApi, "fpFecha", "2026-03-10", "10/03/2026", false,
         {nombre, inicio("15032026"), deshacer, todo("1")}},
    };
    // clang-format on
    const auto almacenada = [&](const char* columna, qint64 codigo) {
        const QVariant v = gBaseDatos->scalar(
            u("SELECT %1 FROM SOLICITUDES WHERE CI_SOLICITUD = ?").arg(QLatin1String(columna)),
            {codigo});
        return text::formatoFecha(text::fechaDesdeAlmacen(v));
    };
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE("case " + std::to_string(++n));
        const bool o = QLatin1String(c.editor) == QLatin1String(kO);
        const qint64 codigo = o ? 10 : QLatin1String(c.editor) == QLatin1String(kM) ? 11 : 12;
        const char* columna =
            QLatin1String(c.campo) == QLatin1String("fpAuditoria") ? "F_AUDITORIA" : "F_SOLICITUD";
        {
            auto bd = carpeta.abrir();
            bd->execute(u("UPDATE SOLICITUDES SET %1 = ? WHERE CI_SOLICITUD = ?")
                            .arg(QLatin1String(columna)),
                        {u(c.inicial), codigo});
        }
        QMainWindow* editor = nullptr;
        if (o) {
            gTipoSolicitud = 1;
            AbrirEditorOperadorConDetalle(u("O"), u(kM), inicio_, CrearEditorDetalle);
            editor = visible();
        } else {
            editor = aceptar(u(c.editor));
        }
        ASSERT_TRUE(editor);
        activar(editor);
        auto* fecha = editor->findChild<CampoFecha*>(u(c.campo));
        ASSERT_TRUE(fecha && fecha->isVisible());
        ASSERT_EQ(fecha->texto(), text::formatoFecha(QDate::fromString(u(c.inicial), Qt::ISODate)));
        ASSERT_FALSE(cambiada(editor));
        auto* barra = editor->findChild<BarraHerramientas*>(u("tlbSolicitantes"));
        const auto pulsar = [&](const char* clave) {
            QAction* a = barra->herramienta(u(clave));
            ASSERT_TRUE(a->isEnabled()) << clave;
            QTest::mouseClick(barra->widgetForAction(a), Qt::LeftButton);
        };
        fecha->setFocus();
        QApplication::processEvents();
        for (const Paso& p : c.pasos) {
            switch (p.hacer) {
                case Hacer::DesdeElPrincipio:
                case Hacer::TodoSeleccionado:
                    ASSERT_EQ(QApplication::focusWidget(), fecha);
                    if (p.hacer == Hacer::DesdeElPrincipio)
                        tecla(Qt::Key_Home);
                    else
                        tecla(Qt::Key_A, Qt::ControlModifier);  // select all
                    test::teclearTexto(u(p.teclas));
                    break;
                case Hacer::Guardar:
                    guion->esperaMensaje(u("Los datos se han guardado correctamente."));
                    pulsar("ID_Guardar");
                    break;
                case Hacer::Actualizar:
                    guion->esperaMensaje(u("¿Desea actualizar?"), u("S"))
                        .esperaMensaje(u("Los datos han sido actualizados."));
                    pulsar("ID_Actualizar");
                    break;
                case Hacer::Deshacer:
                    guion->esperaMensaje(u("descartar estos cambios"), u("S"));
                    pulsar("ID_Deshacer");
                    break;
                case Hacer::Nombre:
                    teclear(editor->findChild<QLineEdit*>(u("fpNombre")), u("x"));
                    tecla(Qt::Key_Tab);
                    fecha->setFocus();
                    QApplication::processEvents();
                    break;
            }
            guion->verificar();
        }
        guion->esperaMensaje(u("La fecha introducida es incorrecta."));
        tecla(Qt::Key_Tab);
        guion->verificar();
        EXPECT_EQ(QApplication::focusWidget(), fecha);
        EXPECT_EQ(fecha->texto(), u(c.queda));
        EXPECT_EQ(cambiada(editor), c.cambiada);
        EXPECT_EQ(barra->herramienta(u("ID_Guardar"))->isEnabled(), c.cambiada);

        // Unchanged, the store holds what is shown; changed, a save stores it.
        if (cambiada(editor)) {
            guion->esperaMensaje(u("Los datos se han guardado correctamente."));
            pulsar("ID_Guardar");
            guion->verificar();
            EXPECT_FALSE(cambiada(editor));
        }
        EXPECT_EQ(almacenada(columna, codigo), u(c.queda));
        EXPECT_EQ(fecha->texto(), u(c.queda));
        cerrar(*editor);
        guion->verificar();
    }
}

// A production request's header holds three groups of options: the modality, the constitution
// criterion and the person type. Each is chosen apart from the others, by mouse as by keys sent
// to the focused control (Tab lands on a group's chosen option, or on its first when none is;
// the arrows choose within the group; Space chooses the focused option), and "Guardar" stores
// the three choices.
TEST_F(Inicio, AProductionRequestsOptionGroupsAreChosenApartAndSaved) {
    solicitudesQueSeGuardan();
    const auto marcada = [](QMainWindow* editor, const char* nombre) {
        return editor->findChild<QRadioButton*>(u(nombre))->isChecked();
    };
    struct Caso {
        const char* nombre;
        const char* criterio;  // stored before the editor opens; nullptr: none
        std::function<void(QMainWindow*)> elegir;
        const char* modalidad;  // what is stored after "Guardar"
        const char* criterioGuardado;
    };
    const Caso casos[] = {
        {"keys over a stored criterion", "2",
         [&](QMainWindow* editor) {
             editor->findChild<QWidget*>(u("fpAnyoSIGPAC"))->setFocus();
             tecla(Qt::Key_Tab);
             ASSERT_EQ(enFoco(), u("Option1"));
             tecla(Qt::Key_Right);
             EXPECT_TRUE(marcada(editor, "Option2"));
             tecla(Qt::Key_Tab);
             ASSERT_EQ(enFoco(), u("OptParcela"));
             EXPECT_TRUE(marcada(editor, "Option2"));
             tecla(Qt::Key_Left);
             EXPECT_TRUE(marcada(editor, "OptUHC"));
             EXPECT_TRUE(marcada(editor, "Option2"));
             tecla(Qt::Key_Tab);
             ASSERT_EQ(enFoco(), u("optPerJuridica"));
             tecla(Qt::Key_Space);
             EXPECT_TRUE(marcada(editor, "optPerJuridica"));
             EXPECT_TRUE(marcada(editor, "OptUHC"));
         },
         "M", "1"},
        {"keys without a criterion", nullptr,
         [&](QMainWindow* editor) {
             editor->findChild<QWidget*>(u("fpAnyoSIGPAC"))->setFocus();
             tecla(Qt::Key_Tab);
             ASSERT_EQ(enFoco(), u("Option1"));
             tecla(Qt::Key_Tab);
             ASSERT_EQ(enFoco(), u("OptUHC")) << "no Tab stop in the criterion";
             tecla(Qt::Key_Right);
             tecla(Qt::Key_Space);
             EXPECT_TRUE(marcada(editor, "OptParcela"));
             EXPECT_TRUE(marcada(editor, "Option1"));
             tecla(Qt::Key_Tab);
             ASSERT_EQ(enFoco(), u("optPerJuridica"));
         },
         "A", "2"},
        {"mouse", "2",
         [&](QMainWindow* editor) {
             for (const char* opcion : {"Option2", "OptSuperficie", "Option1", "OptUHC"})
                 QTest::mouseClick(editor->findChild<QRadioButton*>(u(opcion)), Qt::LeftButton);
             EXPECT_TRUE(marcada(editor, "Option1"));
         },
         "A", "1"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        carpeta.abrir()->execute(u("UPDATE SOLICITUDES SET INSCRIPCION_O_MODIFICACION = 'A', "
                                   "C_CRITERIO_CONSTITUCION = ? WHERE CI_SOLICITUD = 10"),
                                 {c.criterio ? QVariant(u(c.criterio)) : QVariant()});
        gTipoSolicitud = 1;
        AbrirEditorOperadorConDetalle(u("O"), u("Solicitud de Inscripción de Operador"), inicio_,
                                      CrearEditorDetalle);
        QMainWindow* editor = visible();
        ASSERT_TRUE(editor);
        activar(editor);
        ASSERT_TRUE(marcada(editor, "Option1"));
        ASSERT_EQ(marcada(editor, "OptParcela"), c.criterio != nullptr);
        c.elegir(editor);

        guardar(*editor);
        EXPECT_FALSE(cambiada(editor));
        EXPECT_EQ(gBaseDatos
                      ->scalar(u("SELECT INSCRIPCION_O_MODIFICACION || C_CRITERIO_CONSTITUCION || "
                                 "C_TIPO_PERSONA FROM SOLICITUDES WHERE CI_SOLICITUD = 10"))
                      .toString(),
                  u(c.modalidad) + u(c.criterioGuardado) + u("J"));
        cerrar(*editor);
    }
}

// The audit date is stored exactly when the request's kind shows it, whatever the kind read from
// the store: a production request stored by an earlier version with its kind in a small letter
// shows it, and keeps what the user types there.
TEST_F(Inicio, TheAuditDateIsStoredExactlyWhenItIsShown) {
    solicitudesQueSeGuardan();
    struct Caso {
        const char* editor;  // the kind the editor is opened for
        const char* tipo;    // the kind stored with the request it shows
        qint64 codigo;
        bool muestra;
    };
    const Caso casos[] = {{"O", "O", 10, true}, {"O", "o", 10, true}, {"M", "M", 11, false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.editor) + " " + c.tipo);
        {
            auto bd = carpeta.abrir();
            bd->execute(u("UPDATE SOLICITUDES SET T_TIPO_ACTIVIDAD = ?, F_AUDITORIA = NULL "
                          "WHERE CI_SOLICITUD = ?"),
                        {u(c.tipo), c.codigo});
        }
        gTipoSolicitud = 1;
        AbrirEditorOperadorConDetalle(u(c.editor), u("Solicitud de Inscripción de Operador"),
                                      inicio_, CrearEditorDetalle);
        QMainWindow* editor = visible();
        ASSERT_TRUE(editor);
        activar(editor);
        auto* auditoria = editor->findChild<CampoFecha*>(u("fpAuditoria"));
        ASSERT_EQ(auditoria->isVisible(), c.muestra);
        if (c.muestra) {
            teclear(auditoria, u("05062026"), true);
            ASSERT_EQ(auditoria->texto(), u("05/06/2026"));
        } else {
            teclear(editor->findChild<QLineEdit*>(u("fpNombre")), u("x"));
        }
        tecla(Qt::Key_Tab);
        guardar(*editor);
        ASSERT_FALSE(cambiada(editor));
        const QVariant guardada = gBaseDatos->scalar(
            u("SELECT F_AUDITORIA FROM SOLICITUDES WHERE CI_SOLICITUD = ?"), {c.codigo});
        EXPECT_EQ(text::formatoFecha(text::fechaDesdeAlmacen(guardada)),
                  c.muestra ? u("05/06/2026") : QString());
        cerrar(*editor);
    }
}

// A handling request typed from the start as a user does. Its kind never shows the audit date,
// whose picker holds the day of entry: no audit date is stored, its "ANEXO I" states none and
// no campaign (stored 0), and its export leaves the audit date blank.
TEST_F(Inicio, AHandlingRequestStoresPrintsAndExportsNoAuditDate) {
    guion->esperaMensaje(u("¿es una API?"), u("N")).esperaMensaje(u("La Solicitud es de"), u("I"));
    auto* editor =
        qobject_cast<frmRegistroOperador*>(aceptar(u("Solicitud de Inscripción de Operador")));
    ASSERT_TRUE(editor);
    ASSERT_TRUE(QTest::qWaitFor([&] { return guion->llamadas().size() >= 2; }, 20000));
    guion->verificar();
    const QString hoy = QDate::currentDate().toString(u("dd/MM/yyyy"));
    ASSERT_FALSE(editor->control("fpAuditoria")->isVisibleTo(editor));
    ASSERT_EQ(editor->texto(u("dtpAuditoria")), hoy);

    const std::pair<const char*, const char*> campos[] = {
        {"fpFecha", "10032026"},       {"fpCodPrv_Pre", "41"},
        {"fpCifNif", "g7654321d"},     {"fpNombre", "Almazara del Valle"},
        {"fpDomicilio", "C/ Mayor 1"}, {"fpCodPrv", "41"},
        {"fpCodMun", "004"},           {"fpCP", "41001"},
        {"fpTfno", "955000000"},       {"fpEMail", "almazara@valle.es"},
        {"fpEntCert_NC", "EC-01"},     {"fpDomicilio_Not", "C/ Mayor 1"},
        {"fpCodPrv_Not", "41"},        {"fpCodMun_Not", "038"},
        {"fpCP_Not", "41012"},         {"fpTfno_Not", "955000000"}};
    teclearYGuardar(*editor, campos);
    ASSERT_FALSE(editor->estado().bCambioSolicitud());

    const qint64 codigo =
        gBaseDatos->scalar(u("SELECT CI_SOLICITUD FROM SOLICITUDES")).toLongLong();
    EXPECT_TRUE(gBaseDatos
                    ->scalar(u("SELECT F_AUDITORIA IS NULL AND N_CAMPANYA = 0 AND "
                               "T_TIPO_ACTIVIDAD = 'M' FROM SOLICITUDES"))
                    .toBool());

    QTemporaryDir dir;
    const QString pdf = dir.filePath(u("anexo1.pdf"));
    rptRegistroOperador anexo;
    anexo.LetCodSoli(QString::number(codigo));
    anexo.LetTipoSoli(u("1"));
    anexo.LetTipoActividad(u("M"));
    anexo.ejecutar();
    ASSERT_TRUE(report::escribirPdf(anexo, pdf));
    const auto palabras = test::palabrasPdf(pdf, 1);
    ASSERT_FALSE(palabras.empty());
    for (const char* nombre : {"txtFechaAuditoria", "txtCampanya"}) {
        const auto e =
            std::find_if(anexo.diseno().begin(), anexo.diseno().end(),
                         [&](const report::Elemento& x) { return x.nombre == u(nombre); });
        ASSERT_NE(e, anexo.diseno().end()) << nombre;
        // No word written on the box's line, from its left edge to its right.
        const QRectF caja = test::cajaEnPuntos(*e, anexo);
        for (const test::Palabra& p : palabras)
            EXPECT_FALSE(std::abs(p.caja.top() - caja.top()) <= 1.5 &&
                         p.caja.left() > caja.left() - 1 && p.caja.left() < caja.right())
                << nombre << ": " << p.texto.toStdString();
    }
    for (const test::Palabra& p : palabras) EXPECT_NE(p.texto, hoy);

    ASSERT_TRUE(GeneraFichero(codigo, dir.path(), false, false, u("M"), {}));
    const QStringList escritos = QDir(dir.path()).entryList({u("*.TXT")}, QDir::Files);
    ASSERT_EQ(escritos.size(), 1);
    const QList<QByteArray> lineas = test::leerFichero(dir.filePath(escritos[0])).split('\n');
    ASSERT_GT(lineas.size(), 2);
    ASSERT_TRUE(lineas[1].startsWith("SOO"));
    EXPECT_EQ(lineas[1].mid(18, 8), QByteArray(8, ' ')) << lineas[1].toStdString();
}

// Text copied from elsewhere brings its tabs and line breaks: pasted with Ctrl+V (as the X
// server sends it) into the holder's name, each becomes a blank and any other control
// character goes, so the saved request exports. The modifications' box, of several lines,
// keeps its line breaks.
TEST_F(Inicio, APastedTabIsSavedAsABlankAndTheRequestExports) {
    solicitudesQueSeGuardan();
    gTipoSolicitud = 1;
    AbrirEditorOperadorConDetalle(u("O"), u("Solicitud de Inscripción de Operador"), inicio_,
                                  CrearEditorDetalle);
    QMainWindow* editor = visible();
    ASSERT_TRUE(editor);
    activar(editor);
    const auto pegar = [](QWidget* campo, const QString& texto) {
        campo->setFocus();
        QApplication::processEvents();
        tecla(Qt::Key_A, Qt::ControlModifier);  // select all
        QApplication::clipboard()->setText(texto);
        tecla(Qt::Key_V, Qt::ControlModifier);
    };
    auto* nombre = editor->findChild<QLineEdit*>(u("fpNombre"));
    ASSERT_TRUE(nombre);
    pegar(nombre, u("Almazara\tdel\r\nValle\x7F\x01"));
    EXPECT_EQ(nombre->text(), u("Almazara del Valle"));
    tecla(Qt::Key_Tab);

    guardar(*editor);
    EXPECT_EQ(gBaseDatos->scalar(u("SELECT T_NOMBRE_TIT FROM SOLICITUDES WHERE CI_SOLICITUD = 10")),
              QVariant(u("Almazara del Valle")));

    QTemporaryDir dir;
    ASSERT_TRUE(GeneraFichero(10, dir.path(), false, false, u("O"), {}));
    guion->verificar();
    const QStringList escritos = QDir(dir.path()).entryList({u("*.TXT")}, QDir::Files);
    ASSERT_EQ(escritos.size(), 1);
    const QByteArray fichero = test::leerFichero(dir.filePath(escritos[0]));
    EXPECT_TRUE(fichero.contains("Almazara del Valle")) << fichero.toStdString();

    // The modifications' box of a modification request.
    auto* pestanas = editor->findChild<Pestanas*>(u("vsSolicitudes"));
    auto* modificacion = editor->findChild<QRadioButton*>(u("Option2"));
    auto* modificaciones = editor->findChild<QPlainTextEdit*>(u("txtModificaciones"));
    ASSERT_TRUE(pestanas && modificacion && modificaciones);
    modificacion->click();
    for (int p = 0; p < pestanas->count() && !modificaciones->isVisible(); ++p)
        pestanas->setCurrentIndex(p);
    ASSERT_TRUE(modificaciones->isVisible() && modificaciones->isEnabled());
    pegar(modificaciones, u("Cambio de sede\r\nNueva\tdirección\x7F"));
    EXPECT_EQ(modificaciones->toPlainText(), u("Cambio de sede\nNueva dirección"));
    cerrar(*editor);
}

// The list holds the focus when the form opens, and shows it before any key is pressed.
TEST_F(Inicio, TheListShowsTheFocusItStartsWith) {
    QApplication::setActiveWindow(&inicio_);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&inicio_));
    ASSERT_EQ(QApplication::focusWidget(), inicio_.cboTipoSolicitud);
    const QImage conFoco = inicio_.cboTipoSolicitud->grab().toImage();
    inicio_.cmdOK->setFocus();
    EXPECT_NE(conFoco, inicio_.cboTipoSolicitud->grab().toImage());
}

// By keyboard, as the window system hands each key to the focused control: the list takes the
// focus, a type chosen with the arrows opens its editor with Enter, as "&Aceptar" does, and
// Enter on each focused button presses that button, once however it is held down and twice when
// pressed twice in a row.
TEST_F(Inicio, EnterOpensTheChosenEditorAndPressesTheFocusedButton) {
    QApplication::setActiveWindow(&inicio_);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&inicio_));
    ASSERT_EQ(QApplication::focusWidget(), inicio_.cboTipoSolicitud);
    tecla(Qt::Key_Down);
    ASSERT_EQ(inicio_.cboTipoSolicitud->currentText(), u("Solicitud de Reconocimiento de API"));
    tecla(Qt::Key_Return);
    auto* editor = qobject_cast<frmSolicitudes*>(QApplication::activeWindow());
    ASSERT_TRUE(editor && editor->isVisible());
    EXPECT_EQ(gTipoSolicitud, 2);
    EXPECT_FALSE(inicio_.isVisible());
    editor->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(inicio_.isVisible());
    // Held down, it opens one editor, where its repeats do nothing.
    for (const auto como : {test::Repeticion::Marcada, test::Repeticion::SinMarcar}) {
        QApplication::setActiveWindow(&inicio_);
        inicio_.cboTipoSolicitud->setFocus();
        test::mantenerTecla(Qt::Key_Return, 10, como);
        QList<QWidget*> editores;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<frmSolicitudes*>(w) && w->isVisible()) editores << w;
        ASSERT_EQ(editores.size(), 1) << int(como);
        editores.front()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(inicio_.isVisible());
    }

    QApplication::setActiveWindow(&inicio_);
    inicio_.cboTipoSolicitud->setFocus();
    // Tab goes on to the tutorial, "&Aceptar" and "&Salir".
    tecla(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), inicio_.cmdTutorial);
    // The test's program folder has no tutorial page: the button says so.
    const QString sinTutorial = u("No es posible abrir el Tutorial");
    guion->esperaMensaje(sinTutorial);
    tecla(Qt::Key_Enter);  // the keypad's
    guion->verificar();
    for (const auto como : {test::Repeticion::Marcada, test::Repeticion::SinMarcar}) {
        guion->esperaMensaje(sinTutorial);
        test::mantenerTecla(Qt::Key_Return, 10, como);
        guion->verificar();
    }
    guion->esperaMensaje(sinTutorial).esperaMensaje(sinTutorial);
    tecla(Qt::Key_Return);
    tecla(Qt::Key_Return);
    guion->verificar();
    tecla(Qt::Key_Tab);
    tecla(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), inicio_.cmdSalir);
    guion->esperaMensaje(u("¿Desea abandonar la aplicación?"), u("N"));
    tecla(Qt::Key_Return);
    guion->verificar();
    EXPECT_TRUE(inicio_.isVisible());
    EXPECT_EQ(QApplication::activeWindow(), &inicio_);
}

namespace {

// The request editors as the user opens them: an entry of the start-up form's list, or the
// production operator's editor ("O").
const char* const kEditores[] = {"O", "Solicitud de Inscripción de Operador",
                                 "Solicitud de Reconocimiento de API",
                                 "Solicitud de Reconocimiento de Uniones de APIs"};

// A header field that looks its text code up in a table: the form gives it a lookup
// description, and its name says the code is text.
bool buscaCodigoDeTexto(const CampoTexto& campo) {
    return campo.objectName().endsWith(QLatin1String("_NC")) &&
           EtiquetaBusqueda::leer(campo.etiqueta()).tipo == EtiquetaBusqueda::Tipo::Completa;
}

// What a printed form shows of a looked-up code of the stored request: the operator's ANEXO I
// the certification body's code and name; the recognition form only the crop's name.
struct CampoImpreso {
    const char* columna;
    bool operador;
    const char* campo;
    bool codigo;  // false: the name
};
const CampoImpreso kImpresos[] = {{"C_ENTIDAD_CERT", true, "txtCodEntCert", true},
                                  {"C_ENTIDAD_CERT", true, "txtEntCert", false},
                                  {"C_PRODUCTO", false, "txtCultivo", false}};

// The printed form's field for the stored request `codigo`.
QString textoImpreso(const CampoImpreso& i, qint64 codigo, const QString& tipoActividad,
                     int tipoSolicitud) {
    std::unique_ptr<ImpresoFormulario> forma;
    if (i.operador) {
        auto anexo = std::make_unique<rptRegistroOperador>();
        anexo->LetCodSoli(QString::number(codigo));
        anexo->LetTipoSoli(u("1"));
        anexo->LetTipoActividad(tipoActividad);
        forma = std::move(anexo);
    } else {
        auto reconocimiento = std::make_unique<rptReconocimAPIsUniones>();
        reconocimiento->sCodSolicitud_Asignar(QString::number(codigo));
        reconocimiento->eTipoSoli(tipoSolicitud);
        reconocimiento->eDestinoSolic(1);
        reconocimiento->sLugarConsej(u("NORVIA"));
        forma = std::move(reconocimiento);
    }
    forma->LetDigitoControl(u("24680"));
    forma->ejecutar();
    return forma->texto(u(i.campo));
}

}  // namespace

// A text code typed in small letters into a request header is found (the lookup ignores case)
// and the field takes the table's own spelling: the window, the store, the exported file and the
// printed form carry the register's code. The fields are those the editors give a lookup of a
// text code. A code an earlier version stored in small letters is shown as stored, and the focus
// passing through it changes nothing.
TEST_F(Inicio, ATextCodeTypedInSmallLettersTakesItsTablesSpelling) {
    solicitudesQueSeGuardan();
    // A crop whose code has letters, so that its case can differ; the union's date and marks,
    // which its save asks for.
    carpeta.abrir()->exec(
        u("INSERT INTO PRODUCTOS (C_PRODUCTO, D_PRODUCTO, D_UNIDAD_PROD, C_REGLAMENTO, "
          "T_REGLAMENTO) VALUES ('NR-7', 'Naranja sanguina', 'Kg', 14, 'A');"
          "UPDATE SOLICITUDES SET F_SOLICITUD = '2026-03-10', L_UNION_MINSUP = 'S', "
          "L_UNION_MIN50 = 'S' WHERE C_TIPO_SOLICITUD = '3'"));
    const auto abrir = [&](const char* entrada) -> QMainWindow* {
        QMainWindow* editor = nullptr;
        if (QLatin1String(entrada) == QLatin1String("O")) {
            gTipoSolicitud = 1;
            AbrirEditorOperadorConDetalle(u("O"), u("Solicitud de Inscripción de Operador"),
                                          inicio_, CrearEditorDetalle);
            editor = visible();
        } else {
            editor = aceptar(u(entrada));
        }
        if (editor) activar(editor);
        return editor;
    };
    const auto valor = [](const QString& sql, qint64 codigo) {
        return gBaseDatos->scalar(sql, {codigo}).toString();
    };
    QStringList vistos;
    for (const char* entrada : kEditores) {
        SCOPED_TRACE(entrada);
        // The editor's own list of text code lookups, and the request it shows.
        QStringList campos;
        qint64 codigo = 0;
        bool operador = false;
        {
            QMainWindow* editor = abrir(entrada);
            ASSERT_TRUE(editor);
            operador = qobject_cast<frmRegistroOperador*>(editor) != nullptr;
            codigo = editor->findChild<QLineEdit*>(u("fpCodigo"))->text().toLongLong();
            for (CampoTexto* campo : editor->findChildren<CampoTexto*>()) {
                if (!buscaCodigoDeTexto(*campo)) continue;
                mostrarPaginas(campo);
                if (campo->isVisible()) campos << campo->objectName();
            }
            cerrar(*editor);
        }
        ASSERT_GT(codigo, 0);
        for (const QString& nombre : campos) {
            SCOPED_TRACE(nombre.toStdString());
            vistos << u(entrada) + u(": ") + nombre;
            QMainWindow* editor = abrir(entrada);
            ASSERT_TRUE(editor);
            const EtiquetaBusqueda e =
                EtiquetaBusqueda::leer(editor->findChild<CampoTexto*>(nombre)->etiqueta());
            const QString columna = e.columnasClave.last();
            // The table's first code with capitals, and its name.
            const QString sql = u("SELECT %3 FROM %1 WHERE %2 GLOB '*[A-Z]*' ORDER BY %2 LIMIT 1")
                                    .arg(e.tabla, columna);
            const QString tabla = gBaseDatos->scalar(sql.arg(columna)).toString();
            const QString descripcion =
                gBaseDatos->scalar(sql.arg(e.columnaDescripcion)).toString();
            const QString tecleado = tabla.toLower();
            ASSERT_NE(tecleado, tabla);
            const QString almacenado =
                u("SELECT %1 FROM SOLICITUDES WHERE CI_SOLICITUD = ?").arg(columna);

            // Stored in small letters by an earlier version: shown so, and passed through.
            cerrar(*editor);
            gBaseDatos->execute(
                u("UPDATE SOLICITUDES SET %1 = ? WHERE CI_SOLICITUD = ?").arg(columna),
                {tecleado, codigo});
            editor = abrir(entrada);
            ASSERT_TRUE(editor);
            auto* campo = editor->findChild<CampoTexto*>(nombre);
            auto* nombreCampo = editor->findChild<QLineEdit*>(e.controlDescripcion);
            ASSERT_TRUE(campo && nombreCampo);
            mostrarPaginas(campo);
            campo->setFocus();
            QApplication::processEvents();
            ASSERT_EQ(QApplication::focusWidget(), campo);
            tecla(Qt::Key_Tab);
            EXPECT_EQ(campo->text(), tecleado);
            EXPECT_EQ(nombreCampo->text(), descripcion);
            EXPECT_FALSE(cambiada(editor));

            // Typed in small letters, left with Tab, saved.
            campo->setFocus();
            QApplication::processEvents();
            tecla(Qt::Key_A, Qt::ControlModifier);  // select all
            test::teclearTexto(tecleado);
            ASSERT_EQ(campo->text(), tecleado);
            tecla(Qt::Key_Tab);
            EXPECT_EQ(campo->text(), tabla);
            EXPECT_EQ(nombreCampo->text(), descripcion);
            guardar(*editor);
            EXPECT_FALSE(cambiada(editor));
            EXPECT_EQ(campo->text(), tabla);
            EXPECT_EQ(valor(almacenado, codigo), tabla);
            cerrar(*editor);

            // The exported request's first record.
            const QString tipoActividad = valor(
                u("SELECT ifnull(T_TIPO_ACTIVIDAD, '') FROM SOLICITUDES WHERE CI_SOLICITUD = ?"),
                codigo);
            QTemporaryDir dir;
            ASSERT_TRUE(GeneraFichero(codigo, dir.path(), false, false, tipoActividad, {}));
            const QStringList escritos = QDir(dir.path()).entryList({u("*.TXT")}, QDir::Files);
            ASSERT_EQ(escritos.size(), 1);
            const QByteArray sol = test::leerFichero(dir.filePath(escritos[0])).split('\n')[0];
            ASSERT_TRUE(sol.startsWith("SOL"));
            const DisposicionRegistro* d = disposicionRegistro(u("SOL"), tipoActividad);
            ASSERT_TRUE(d);
            const int desde = d->posicion(columna);
            ASSERT_GT(desde, 0);
            const int ancho = d->campos[size_t(d->indice(columna.toLatin1().constData()))].ancho;
            EXPECT_EQ(QString::fromLatin1(sol.mid(desde - 1, ancho)).trimmed(), tabla);

            const int tipoSolicitud =
                valor(u("SELECT C_TIPO_SOLICITUD FROM SOLICITUDES WHERE CI_SOLICITUD = ?"), codigo)
                    .toInt();
            for (const CampoImpreso& i : kImpresos) {
                if (columna != QLatin1String(i.columna) || i.operador != operador) continue;
                EXPECT_EQ(textoImpreso(i, codigo, tipoActividad, tipoSolicitud),
                          i.codigo ? tabla : descripcion)
                    << i.campo;
            }
        }
    }
    EXPECT_EQ(
        vistos,
        (QStringList{u("O: fpEntCert_NC"), u("Solicitud de Inscripción de Operador: fpEntCert_NC"),
                     u("Solicitud de Reconocimiento de API: fpCultivo_NC"),
                     u("Solicitud de Reconocimiento de API: fpEntCert_NC"),
                     u("Solicitud de Reconocimiento de Uniones de APIs: fpCultivo_NC")}));
}
