// The handling-activity editor end to end: opened from the toolbar of the operator request
// editor's window, chosen in by keyboard, accepted, and stored by the window's save.
#include "CodigosManipulacion.h"

#include "app/Globales.h"
#include "detail/ui/EditoresDetalle.h"
#include "export/CodigosRetirados.h"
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

#include <memory>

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

// Request 2 of the sample with the handling code tables, in the editor of kind "M" with the
// program's detail editors as the user opens it.
struct EditorM {
    EditorM() {
        base.bd().exec(u(kCodigosManipulacion));
        gTipoSolicitud = 1;
    }
    ~EditorM() {
        f.reset();
        gTipoSolicitud = 0;
    }
    // The activities' section of request 2, shown first.
    SeccionRejilla& abrir() {
        f = std::make_unique<frmRegistroOperador>();
        f->ponFabricaDetalle(CrearEditorDetalle);
        f->tipoActividad(u("M"));
        f->Nombre_Tipo_Solicitud(u("Solicitud de Inscripción de Operador"));
        f->Form_Load();
        EXPECT_EQ(f->texto(u("fpCodigo")), u("2"));
        return *f->seccion(RejillaActividadesM);
    }

    test::BaseAbierta base;
    test::GuionInstalado guion;
    std::unique_ptr<frmRegistroOperador> f;
};

TEST(ActividadesMVentana, LoAceptadoSeGuardaConSusCodigos) {
    EditorM editor;
    test::BaseAbierta& base = editor.base;
    {
        SeccionRejilla* s = &editor.abrir();
        frmRegistroOperador& f = *editor.f;
        RejillaTabla& jgr = *s->rejilla();
        // Both stored activities, also the one whose guarantee its product does not admit.
        ASSERT_EQ(jgr.numFilas(), 2);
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
        ASSERT_EQ(jgr.numFilas(), 3);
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
}

// A stored activity whose guarantee its product no longer admits, with a supplier and a brand
// under it: its grid lists it with its guarantee blank, the export refuses it, and the user
// either chooses an admitted guarantee in its editor (what hangs from it follows) or deletes it
// with what hangs from it; then nothing is refused.
TEST(ActividadesMVentana, UnaGarantiaQueElProductoYaNoAdmiteSeVeYSeCambiaOSeBorra) {
    const auto hijas = [](test::BaseAbierta& base, const char* garantia) {
        return base.bd()
            .scalar(u("SELECT (SELECT COUNT(*) FROM SOL_OPER_PROVEEDORES WHERE C_GARANTIA = %1) "
                      "+ (SELECT COUNT(*) FROM SOL_MARCAS_COMERCIALES_M WHERE C_GARANTIA = %1)")
                        .arg(u(garantia)))
            .toInt();
    };
    const struct {
        const char* caso;
        bool borrar;
        const char* garantias;  // of request 2's activities afterwards
    } casos[] = {{"another guarantee and product chosen", false, "5,7"}, {"deleted", true, "5"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        EditorM editor;
        test::BaseAbierta& base = editor.base;
        base.bd().exec(
            u("INSERT INTO PRODUCTOS VALUES (23, '121', 'Pimiento', 'Kg', 23, 'M', 0, 0);"
              "INSERT INTO GARANTIAS_PRODUCTOS VALUES (7, '121');"
              "INSERT INTO SOL_OPER_PROVEEDORES (CI_SOLICITUD_DE, C_TIPOACT, C_REGLAMENTO, "
              "C_PRODUCTO, C_GARANTIA, CI_SERTEC, CI_OPERPROV, C_REGISTRO, T_NOMBRE, N_CANTIDAD) "
              "VALUES (2, 2, 23, '120', 6, 9, 5, '030100003', 'Oculto', 10);"
              "INSERT INTO SOL_MARCAS_COMERCIALES_M (CI_SOLICITUD, C_TIPOACT, C_REGLAMENTO, "
              "C_PRODUCTO, C_GARANTIA, CI_SERTEC, T_MARCA_COMERCIAL, N_CANTIDAD) VALUES "
              "(2, 2, 23, '120', 6, 9, 'Oculta', 5);"));
        const auto rechazo = [&] {
            return rechazoCodigosRetirados(base.bd(), 2, u("M"), u("exportar")).value_or(QString());
        };
        EXPECT_TRUE(rechazo().contains(
            u("la actividad «Envasado» de «Tomate» (Cultivos de invernadero): su producto ya no "
              "admite la garantía 6; elija en la actividad con «Modificar» una que el producto "
              "admita, o bórrela.")))
            << rechazo().toStdString();
        test::GuionInstalado& guion = editor.guion;
        {
            SeccionRejilla* s = &editor.abrir();
            frmRegistroOperador& f = *editor.f;
            RejillaTabla& jgr = *s->rejilla();
            ASSERT_EQ(jgr.numFilas(), 2);
            const auto celda = [&](const char* clave) {
                return jgr.valor(jgr.posicionColumna(u(clave))).toString();
            };
            jgr.ponFilaActual(2);
            EXPECT_EQ(celda("C_GARANTIA"), u("6"));
            EXPECT_TRUE(celda("D_GARANTIA").isEmpty());
            EXPECT_EQ(celda("D_PRODUCTO"), u("Tomate"));
            if (c.borrar) {
                guion->esperaMensaje(u("Borrar la actividad seleccionada"), u("S"));
                s->barra()->herramienta(u("ID_Borrar"))->trigger();
                EXPECT_EQ(jgr.numFilas(), 1);
            } else {
                test::conModal([&] { s->barra()->herramienta(u("ID_Modificar"))->trigger(); },
                               [&](QWidget* w) {
                                   auto* e = qobject_cast<frmMostrarActividades_M*>(w);
                                   ASSERT_NE(e, nullptr);
                                   activar(e);
                                   ASSERT_TRUE(e->cboGarantia->isEnabled());
                                   enfocar(e->cboGarantia);
                                   teclear("fru");
                                   // Another product: one regulation and product is one
                                   // activity.
                                   EXPECT_EQ(e->cboProducto->currentText(), u("Pimiento"));
                                   // The number it was stored without.
                                   enfocar(e->fpRegInd);
                                   teclear("RI-3");
                                   QTest::mouseClick(e->cmdAceptar, Qt::LeftButton);
                               });
                EXPECT_TRUE(f.bGuardar(RejillaActividadesM));
            }
            guion->verificar();
            EXPECT_TRUE(guion->errores().empty());
        }
        EXPECT_EQ(base.bd()
                      .scalar(u("SELECT group_concat(C_GARANTIA) FROM (SELECT C_GARANTIA FROM "
                                "SOL_ACTIVIDADES_M WHERE CI_SOLICITUD = 2 ORDER BY C_GARANTIA)"))
                      .toString(),
                  u(c.garantias));
        EXPECT_EQ(hijas(base, "6"), 0);
        EXPECT_EQ(hijas(base, "7"), c.borrar ? 0 : 2);
        EXPECT_EQ(rechazo(), QString());
    }
}

}  // namespace
