// "&Aceptar" of the start-up form opens the operator request editor; closing it brings the
// start-up form back.
#include "app/BaseDatos.h"
#include "app/Arranque.h"
#include "app/Globales.h"
#include "app/ui/frmPrincipalSolicitud.h"
#include "operator/ui/AbrirEditorOperador.h"
#include "operator/ui/frmRegistroOperador.h"
#include "support/FinPrograma.h"
#include "support/Soporte.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace pi;

namespace {

frmRegistroOperador* editorAbierto() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* e = qobject_cast<frmRegistroOperador*>(w); e && e->isVisible()) return e;
    return nullptr;
}

}  // namespace

TEST(Aceptar, OpensTheEditorCaptionedWithTheChosenTypeAndClosingItShowsTheStartUpAgain) {
    test::CarpetaTemporal carpeta;
    test::FinInterceptado fin;
    test::GuionInstalado guion;
    {
        frmPrincipalSolicitud inicio;
        inicio.Form_Load();
        inicio.show();
        inicio.ponAbridorEditorOperador(AbrirEditorOperador);
        const int operador =
            inicio.cboTipoSolicitud->findText(QStringLiteral("Solicitud de Inscripción de Operador"));
        ASSERT_GE(operador, 0);
        inicio.cboTipoSolicitud->setCurrentIndex(operador);
        QTest::mouseClick(inicio.cmdOK, Qt::LeftButton);

        frmRegistroOperador* editor = editorAbierto();
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->windowTitle(),
                  inicio.cboTipoSolicitud->itemText(operador) + QStringLiteral(" Versión 4.0.0"));
        EXPECT_EQ(gTipoSolicitud, 1);
        EXPECT_EQ(editor->estado().sTipoActividad, QStringLiteral("M"));
        EXPECT_FALSE(inicio.isVisible());

        // An empty database: a new request, and the start questions once the editor shows.
        guion->esperaMensaje(QStringLiteral("¿es una API?"), QStringLiteral("N"))
            .esperaMensaje(QStringLiteral("La Solicitud es de"), QStringLiteral("I"));
        // The editor's timer asks them; a loaded machine may take a while to run it.
        EXPECT_TRUE(QTest::qWaitFor([&] { return guion->llamadas().size() >= 2u; }, 20000));
        EXPECT_EQ(guion->llamadas().size(), 2u);

        // The modality chosen marked the new request changed.
        EXPECT_TRUE(editor->estado().bCambioSolicitud());
        guion->esperaMensaje(QStringLiteral("perder los cambios"), QStringLiteral("S"));
        QPointer<frmRegistroOperador> cerrado(editor);
        EXPECT_TRUE(editor->close());
        EXPECT_TRUE(inicio.isVisible());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(cerrado.isNull());  // the editor's window is gone once closed
        guion->esperaMensaje(QStringLiteral("¿Desea abandonar la aplicación?"),
                             QStringLiteral("N"));
        inicio.close();
    }
    CerrarBaseDatos();
    gTipoSolicitud = 0;
}
