// The handling-activity editor end to end: opened from the toolbar of the operator request
// editor's window, chosen in by keyboard, accepted, and stored by the window's save.
#include "CodigosManipulacion.h"

#include "app/Globales.h"
#include "detail/ui/EditoresDetalle.h"
#include "detail/ui/frmMostrarActividades_M.h"
#include "operator/ui/SeccionRejilla.h"
#include "operator/ui/frmRegistroOperador.h"
#include "platform/widgets/BarraHerramientas.h"
#include "platform/widgets/CampoTexto.h"
#include "platform/widgets/RejillaTabla.h"
#include "support/BaseAbierta.h"
#include "support/EditorGuion.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace pi;
using namespace pi::numero_rejilla;

namespace {

QString u(const char* texto) {
    return QString::fromUtf8(texto);
}

// Types into the focused control, as the keyboard does.
void teclear(const char* texto) {
    QTest::keyClicks(QApplication::focusWidget(), u(texto));
}

// Gives the focus to a control, as a click on it does (the field left runs its check).
void enfocar(QWidget* w) {
    w->setFocus();
    QApplication::processEvents();
}

// The modal window comes forward, as the window system brings it.
void activar(QWidget* w) {
    w->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(w, 2000));
}

TEST(ActividadesMVentana, LoAceptadoSeGuardaConSusCodigos) {
    test::BaseAbierta base;
    base.bd().exec(u(kCodigosManipulacion));
    test::GuionInstalado guion;
    gTipoSolicitud = 1;
    {
        frmRegistroOperador f;
        f.ponFabricaDetalle(CrearEditorDetalle);
        f.tipoActividad(u("M"));
        f.Nombre_Tipo_Solicitud(u("Solicitud de Inscripción de Operador"));
        f.Form_Load();
        ASSERT_EQ(f.texto(u("fpCodigo")), u("2"));
        SeccionRejilla* s = f.seccion(RejillaActividadesM);
        RejillaTabla& jgr = *s->rejilla();
        // The stored activity whose guarantee its product does not admit is not shown.
        ASSERT_EQ(jgr.numFilas(), 1);
        const auto herramienta = [&](const char* clave) {
            s->barra()->herramienta(u(clave))->trigger();
        };
        // The window's own save of the section (its header is no business of this test).
        const auto guardar = [&] {
            EXPECT_TRUE(f.bGuardar(RejillaActividadesM));
            EXPECT_FALSE(f.estado().datos(RejillaActividadesM).bCambio);
        };
        const auto leer = [&](const char* columnas) {
            return base.bd().scalar(
                u("SELECT %1 FROM SOL_ACTIVIDADES_M WHERE CI_SOLICITUD = 2 AND C_REGLAMENTO = 41")
                    .arg(u(columnas)));
        };

        test::conModal([&] { herramienta("ID_Insertarnuevo"); },
                       [&](QWidget* w) {
                           auto* e = qobject_cast<frmMostrarActividades_M*>(w);
                           ASSERT_NE(e, nullptr);
                           activar(e);
                           // Lower-case letters find the list's entries all the same.
                           ASSERT_EQ(QApplication::focusWidget(), e->cboReglamento);
                           teclear("ace");
                           EXPECT_EQ(e->cboReglamento->currentText(), u("Aceite de oliva"));
                           enfocar(e->cboTipoActividad_M);
                           teclear("env");
                           EXPECT_EQ(e->cboProducto->currentText(), u("Aceite virgen"));
                           enfocar(e->cboSerTec);
                           teclear("t");
                           enfocar(e->fpCantidad);
                           teclear("1234,5");
                           enfocar(e->fpRegInd);
                           EXPECT_EQ(e->fpCantidad->text(), u("1.234,50"));
                           teclear("IND-7");
                           QTest::mouseClick(e->cmdAceptar, Qt::LeftButton);
                       });
        ASSERT_EQ(jgr.numFilas(), 2);
        guardar();
        EXPECT_EQ(leer("C_TIPOACT || '|' || C_PRODUCTO || '|' || C_GARANTIA || '|' || CI_SERTEC "
                       "|| '|' || T_REGISTRO_IND"),
                  u("5|007|6|9|IND-7"));
        EXPECT_EQ(leer("typeof(N_CANTIDAD)"), u("real"));
        EXPECT_DOUBLE_EQ(leer("N_CANTIDAD").toDouble(), 1234.5);

        // The stored row changed: only its quantity and registration number.
        int fila = 0;
        for (int i = 1; i <= jgr.numFilas() && !fila; ++i) {
            jgr.ponFilaActual(i);
            if (jgr.valor(jgr.posicionColumna(u("C_REGLAMENTO"))).toString() == u("41")) fila = i;
        }
        ASSERT_GT(fila, 0);
        test::conModal([&] { herramienta("ID_Modificar"); },
                       [&](QWidget* w) {
                           auto* e = qobject_cast<frmMostrarActividades_M*>(w);
                           ASSERT_NE(e, nullptr);
                           activar(e);
                           EXPECT_FALSE(e->cboReglamento->isEnabled());
                           enfocar(e->fpCantidad);
                           e->fpCantidad->selectAll();
                           teclear("20");
                           enfocar(e->fpRegInd);
                           e->fpRegInd->selectAll();
                           teclear("IND-8");
                           QTest::mouseClick(e->cmdAceptar, Qt::LeftButton);
                       });
        guardar();
        EXPECT_EQ(leer("C_TIPOACT || '|' || C_PRODUCTO || '|' || C_GARANTIA || '|' || CI_SERTEC "
                       "|| '|' || T_REGISTRO_IND"),
                  u("5|007|6|9|IND-8"));
        EXPECT_DOUBLE_EQ(leer("N_CANTIDAD").toDouble(), 20.0);
        EXPECT_EQ(base.bd().scalar(u("SELECT COUNT(*) FROM SOL_ACTIVIDADES_M")).toInt(), 3);
    }
    gTipoSolicitud = 0;
}

}  // namespace
