// The grids of the request editors and of the technical-service editor by keyboard, opened as
// the user opens them, with each key sent to the window, which hands it to the focused control
// as the window system does: Tab and Shift+Tab leave a grid, and the grid with the focus is
// the one that looks it.
#include "Programa.h"

#include "detail/ui/FormularioDetalle.h"
#include "detail/ui/frmMostrarOperadores.h"
#include "detail/ui/frmMostrarProductores.h"
#include "detail/ui/frmMostrarServiciosT.h"
#include "detail/ui/frmMostrarUHC.h"
#include "platform/widgets/Accesibles.h"
#include "platform/widgets/CampoTexto.h"
#include "support/LectorPantalla.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QStackedWidget>
#include <QStyle>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace pi;
using namespace pi::numero_rejilla;

namespace {

QString u(const char* t) {
    return QString::fromUtf8(t);
}

// Tab forward, or back as Shift+Tab comes from the window system.
void tabular(QWidget* ventana, bool adelante) {
    if (adelante)
        tecla(ventana, Qt::Key_Tab);
    else
        tecla(ventana, Qt::Key_Backtab, Qt::ShiftModifier);
}

bool dentro(const QWidget* rejilla) {
    const QWidget* w = QApplication::focusWidget();
    return w && (w == rejilla || rejilla->isAncestorOf(w));
}

// Every tab page that holds `w` brought forward.
void aLaVista(QWidget* w) {
    for (QWidget* p = w; p && !p->isWindow(); p = p->parentWidget())
        if (auto* pila = qobject_cast<QStackedWidget*>(p->parentWidget()))
            if (auto* pestanas = qobject_cast<QTabWidget*>(pila->parentWidget()))
                pestanas->setCurrentWidget(p);
    QApplication::processEvents();
}

// The first and the last cell the user sees, in the order the grid shows its columns.
QModelIndex primeraCelda(const RejillaTabla& g) {
    const QHeaderView* h = g.horizontalHeader();
    for (int v = 0; v < h->count(); ++v)
        if (!h->isSectionHidden(h->logicalIndex(v))) return g.model()->index(0, h->logicalIndex(v));
    return {};
}
QModelIndex ultimaCelda(const RejillaTabla& g) {
    const QHeaderView* h = g.horizontalHeader();
    for (int v = h->count() - 1; v >= 0; --v)
        if (!h->isSectionHidden(h->logicalIndex(v)))
            return g.model()->index(g.model()->rowCount() - 1, h->logicalIndex(v));
    return {};
}

// From a cell with the focus, Tab or Shift+Tab: whether the focus left the grid, and where it
// is otherwise (the cell it moved to).
struct Salida {
    bool fuera;
    QModelIndex celda;
};
Salida desde(RejillaTabla& g, const QModelIndex& celda, bool adelante) {
    g.setFocus(Qt::OtherFocusReason);
    g.setCurrentIndex(celda);
    QApplication::processEvents();
    EXPECT_TRUE(dentro(&g)) << enFoco().toStdString();
    tabular(g.window(), adelante);
    QApplication::processEvents();
    const bool fuera = !dentro(&g);
    EXPECT_TRUE(QApplication::focusWidget() && QApplication::focusWidget()->window() == g.window())
        << "the focus went to " << enFoco().toStdString();
    return {fuera, g.currentIndex()};
}

// Tab and Shift+Tab from the grid's first and from its last cell each leave it; a grid that
// takes Tab from cell to cell (`celdas`) keeps it forward from its first cell and back from its
// last, moving a cell.
void tabuladores(RejillaTabla& g, bool celdas) {
    const QModelIndex primera = primeraCelda(g);
    const QModelIndex ultima = ultimaCelda(g);
    ASSERT_TRUE(primera.isValid() && ultima.isValid());
    const struct {
        QModelIndex celda;
        bool adelante;
        bool fuera;
    } casos[] = {
        {primera, true, !celdas},
        {primera, false, true},
        {ultima, true, true},
        {ultima, false, !celdas},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.adelante ? "Tab" : "Shift+Tab") + " from cell " +
                     std::to_string(c.celda.row()) + "," + std::to_string(c.celda.column()));
        const Salida s = desde(g, c.celda, c.adelante);
        EXPECT_EQ(s.fuera, c.fuera) << "focus on " << enFoco().toStdString();
        if (!c.fuera) {
            EXPECT_NE(s.celda, c.celda) << "Tab did not move a cell";
        }
    }
}

// The colour most of a row's cells are painted in, as the grid shows it.
QRgb colorDeFila(RejillaTabla& g, int fila) {
    const QImage imagen = g.viewport()->grab().toImage();
    std::map<QRgb, int> cuenta;
    const int alto = g.rowViewportPosition(fila);
    const int fin = std::min(imagen.width(), g.horizontalHeader()->length());
    for (int y = alto + 2; y < alto + g.rowHeight(fila) - 2; ++y)
        for (int x = 0; x < fin; ++x) ++cuenta[imagen.pixel(x, y)];
    QRgb mayor = 0;
    int veces = 0;
    for (const auto& [color, n] : cuenta)
        if (n > veces) {
            mayor = color;
            veces = n;
        }
    return mayor;
}

// What is painted just inside the left edge of a cell, half way down.
QRgb bordeDeCelda(RejillaTabla& g, const QModelIndex& celda) {
    const QRect r = g.visualRect(celda);
    return g.viewport()->grab().toImage().pixel(r.left() + 1, r.center().y());
}

// The control Tab goes to before the grid (after it, when not `antes`), given the focus: the
// grid is entered from it.
QWidget* junto(RejillaTabla& g, bool antes = true) {
    QWidget* w = &g;
    do {
        w = antes ? w->previousInFocusChain() : w->nextInFocusChain();
    } while (w != &g && (g.isAncestorOf(w) || w->window() != g.window() || !w->isVisible() ||
                         !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus) || w->focusProxy()));
    w->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    return w;
}

// The grid entered by Tab from the control before it: its current cell, which must be one the
// user sees, framed.
QModelIndex entrarConTab(RejillaTabla& g) {
    QWidget* antes = junto(g);
    EXPECT_EQ(QApplication::focusWidget(), antes);
    tabular(g.window(), true);
    QApplication::processEvents();
    EXPECT_TRUE(dentro(&g)) << enFoco().toStdString();
    const QModelIndex actual = g.currentIndex();
    EXPECT_TRUE(actual.isValid());
    if (!actual.isValid()) return actual;
    EXPECT_FALSE(g.isColumnHidden(actual.column()))
        << "current cell in the hidden column "
        << g.claveColumna(actual.column() + 1).toStdString();
    EXPECT_TRUE(g.visualRect(actual).isValid()) << "no frame where the focus is";
    return actual;
}

// The grab of a grid without the focus, on the control before it, and with it, come in by Tab.
std::pair<QImage, QImage> sinYConFoco(RejillaTabla& g) {
    junto(g);
    const QImage sin = g.grab().toImage();
    tabular(g.window(), true);
    QApplication::processEvents();
    EXPECT_TRUE(dentro(&g)) << enFoco().toStdString();
    return {sin, g.grab().toImage()};
}

// Each section grid of the request editor shown on its page, enabled, to `usar` (traced).
void cadaRejillaMostrada(QMainWindow& editor, const QString& nombre,
                         const std::function<void(RejillaTabla&)>& usar) {
    QApplication::setActiveWindow(&editor);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
    for (MarcoRejilla* marco : editor.findChildren<MarcoRejilla*>()) {
        RejillaTabla& g = *marco->rejilla();
        aLaVista(marco);
        if (!g.isVisible() || !g.isEnabled()) continue;
        SCOPED_TRACE((nombre + u(" ") + g.objectName()).toStdString());
        usar(g);
    }
}

class Rejillas : public Programa {
  protected:
    Rejillas() : Programa(true) {}
};

}  // namespace

// Every section grid of both request editors that shows rows, on its page: Tab and Shift+Tab
// from its first and from its last cell take the focus out of it. Only the documents grid,
// ticked in place, takes Tab from cell to cell, and is left past its last cell and before its
// first. The arrows still move inside a grid.
TEST_F(Rejillas, TabAndShiftTabLeaveEverySectionGrid) {
    std::set<QString> vistas;
    cadaEditorSolicitud([&](QMainWindow& editor, const QString& nombre) {
        cadaRejillaMostrada(editor, nombre, [&](RejillaTabla& g) {
            if (g.numFilas() == 0) return;
            vistas.insert(g.objectName());
            tabuladores(g, g.objectName() == u("jgrDocumentos"));
            if (g.numFilas() > 1) {
                g.setFocus(Qt::OtherFocusReason);
                g.setCurrentIndex(primeraCelda(g));
                tecla(&editor, Qt::Key_Down);
                EXPECT_TRUE(dentro(&g));
                EXPECT_EQ(g.currentIndex().row(), 1);
                // Back on the first row: an activity's grids show that activity's rows.
                tecla(&editor, Qt::Key_Up);
                EXPECT_EQ(g.currentIndex().row(), 0);
            }
        });
    });
    for (const char* nombre : {"jgrActividades", "jgrActividades_M", "jgrServTecnicos", "jgrMarcas",
                               "jgrUHC", "jgrProductores", "jgrManipuladores", "jgrDocumentos"})
        EXPECT_TRUE(vistas.count(u(nombre))) << nombre << " not tried";
}

// The technical service's courses, in the editor as "Modificar" opens it, a stored course above
// one being added with "Insertar nuevo": Tab goes from cell to cell (the stored course has none
// to stop on), leaves after the last cell and Shift+Tab before the first. Shown only ("Ver
// detalle"), the courses are one Tab stop.
TEST_F(Rejillas, TabLeavesTheCoursesGridPastItsLastAndBeforeItsFirstCell) {
    auto* editor =
        qobject_cast<frmRegistroOperador*>(aceptar(u("Solicitud de Inscripción de Operador")));
    ASSERT_TRUE(editor);
    MarcoRejilla* servicios = editor->seccion(RejillaServTecnicos);
    ASSERT_GT(servicios->rejilla()->numFilas(), 0);
    int abiertos = 0;
    for (const char* herramienta : {"ID_Modificar", "ID_Verdetalle"}) {
        SCOPED_TRACE(herramienta);
        const bool enSuSitio = herramienta == std::string("ID_Modificar");
        servicios->rejilla()->ponFilaActual(1);
        QAction* a = servicios->barra()->herramienta(u(herramienta));
        ASSERT_TRUE(a && a->isEnabled());
        test::conModal([&] { a->trigger(); },
                       [&](QWidget* w) {
                           auto* f = qobject_cast<frmMostrarServiciosT*>(w);
                           ASSERT_TRUE(f);
                           ASSERT_TRUE(QTest::qWaitForWindowActive(f));
                           RejillaTabla& g = *f->jgrCursos;
                           ASSERT_TRUE(g.isVisible());
                           ASSERT_GT(g.numFilas(), 0);
                           if (enSuSitio) {
                               // The first course left, chosen with Enter in its picker.
                               test::conModal(
                                   [&] { f->tlbCursos_Click(u("ID_Insertarnuevo")); },
                                   [](QWidget* buscador) {
                                       QApplication::setActiveWindow(buscador);
                                       ASSERT_TRUE(QTest::qWaitForWindowActive(buscador));
                                       tecla(buscador, Qt::Key_Return);
                                   });
                               QApplication::setActiveWindow(f);
                               ASSERT_TRUE(QTest::qWaitForWindowActive(f));
                               ASSERT_EQ(g.filaActual(), kLineaNueva);
                               ASSERT_FALSE(vDameValorR(g, u("C_CURSO")).toString().isEmpty());
                           }
                           ASSERT_NE(primeraCelda(g), ultimaCelda(g));
                           tabuladores(g, enSuSitio);
                           ++abiertos;
                           f->cmdSalir_Click();
                       });
    }
    EXPECT_EQ(abiertos, 2);
}

// Two section grids of a page, each with its first row selected: the one with the focus paints
// its selection in the highlight colour and frames its current cell; the other paints its
// selection in the inactive colour, still apart from its rows' own colours, and no frame.
// Tab out of the first, and it looks as the other did.
TEST_F(Rejillas, TheGridWithTheFocusShowsItAndTheOthersShowTheirSelectionGrey) {
    gTipoSolicitud = 1;
    AbrirEditorOperadorConDetalle(u("O"), u("Solicitud de Inscripción de Operador"), inicio_,
                                  CrearEditorDetalle);
    QMainWindow* editor = visible();
    ASSERT_TRUE(editor);
    QApplication::setActiveWindow(editor);
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
    // Two grids with rows shown at once.
    const QList<MarcoRejilla*> marcos = editor->findChildren<MarcoRejilla*>();
    const auto util = [](RejillaTabla* g) {
        return g->isVisible() && g->numFilas() > 1 && g->objectName() != u("jgrDocumentos");
    };
    RejillaTabla* con = nullptr;
    RejillaTabla* sin = nullptr;
    for (MarcoRejilla* marco : marcos) {
        aLaVista(marco);
        if (!util(marco->rejilla())) continue;
        for (MarcoRejilla* otro : marcos)
            if (otro != marco && util(otro->rejilla())) sin = otro->rejilla();
        if (sin) {
            con = marco->rejilla();
            break;
        }
    }
    ASSERT_TRUE(con && sin);
    SCOPED_TRACE(
        (con->objectName() + u(" focused, ") + sin->objectName() + u(" not")).toStdString());
    sin->setFocus(Qt::OtherFocusReason);
    sin->setCurrentIndex(primeraCelda(*sin));
    con->setFocus(Qt::OtherFocusReason);
    con->setCurrentIndex(primeraCelda(*con));
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), con);

    const QRgb activo = con->palette().color(QPalette::Active, QPalette::Highlight).rgb();
    const QRgb inactivo = sin->palette().color(QPalette::Inactive, QPalette::Highlight).rgb();
    EXPECT_NE(activo, inactivo);
    EXPECT_EQ(colorDeFila(*con, 0), activo);
    EXPECT_EQ(colorDeFila(*sin, 0), inactivo);
    EXPECT_NE(colorDeFila(*sin, 0), colorDeFila(*sin, 1)) << "no selection seen";
    // The current cell is framed in the grid with the focus only.
    EXPECT_NE(bordeDeCelda(*con, con->currentIndex()), activo);
    EXPECT_EQ(bordeDeCelda(*sin, sin->currentIndex()), inactivo);

    // Left with Tab, the grid looks as any other without the focus.
    tabular(editor, true);
    QApplication::processEvents();
    ASSERT_FALSE(dentro(con)) << enFoco().toStdString();
    EXPECT_EQ(colorDeFila(*con, 0), inactivo);
    EXPECT_EQ(bordeDeCelda(*con, con->currentIndex()), inactivo);
}

// The handlers grid of kind "M" and the recognition editor's UHC and producers grids, entered by
// Tab: once loaded, after a row is added through its detail editor and accepted, and after it
// is deleted, the current cell is a shown cell of the selected row, framed, and the arrows move
// from it at once.
TEST_F(Rejillas, ArrowsMoveAtOnceInAGridEnteredByTabAfterALoadAnAddAndADeletion) {
    // A second row in the grids that have one.
    gBaseDatos->exec(
        u("INSERT INTO SOL_UHCS (CI_SOLICITUD, CI_UHC, D_UHC) VALUES (3, 6, 'Otra');"
          "INSERT INTO SOL_OPER_MANIPULADORES_M (CI_SOLICITUD_PARA, C_TIPOACT, C_REGLAMENTO, "
          "C_PRODUCTO, C_GARANTIA, CI_SERTEC, CI_OPERMAN, C_REGISTRO, T_NOMBRE, N_CANTIDAD) "
          "VALUES (2, 2, 23, '120', 5, 9, 5, '020300003', 'Tercera', 20)"));
    const struct {
        const char* entrada;
        int seccion;
        std::function<void(QWidget*)> rellenar;  // the detail editor of a new row
    } casos[] = {
        {"Solicitud de Inscripción de Operador", RejillaManipuladores,
         [](QWidget* w) {
             auto* f = dynamic_cast<frmMostrarManipuladores*>(w);
             ASSERT_TRUE(f) << w->metaObject()->className();
             f->fpCantidad->setText(u("5"));
             if (f->fpRegistroInd->isEnabled()) f->fpRegistroInd->setText(u("RI-9"));
         }},
        {"Solicitud de Reconocimiento de API", RejillaUHC,
         [](QWidget* w) {
             auto* f = dynamic_cast<frmMostrarUHC*>(w);
             ASSERT_TRUE(f) << w->metaObject()->className();
             f->fpDescrip->setText(u("NORTE"));
             f->fpObserv->setText(u("LADERA"));
         }},
        {"Solicitud de Reconocimiento de API", RejillaProductores,
         [](QWidget* w) {
             auto* f = dynamic_cast<frmMostrarProductores*>(w);
             ASSERT_TRUE(f) << w->metaObject()->className();
             f->fpNombre->setText(u("ANA"));
             f->fpApell1->setText(u("RUIZ"));
             f->fpApell2->setText(u("SOTO"));
             f->fpCifNif->setText(u("44444444A"));
             f->fpDomicilio->setText(u("C/ ALTA 3"));
             f->fpCodPrv->setText(u("41"));
             f->fpCodMun->setText(u("905"));
             f->fpCP->setText(u("41003"));
         }},
    };
    for (const auto& c : casos) {
        QMainWindow* editor = aceptar(u(c.entrada));
        ASSERT_TRUE(editor);
        QApplication::setActiveWindow(editor);
        ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
        auto* api = qobject_cast<frmSolicitudes*>(editor);
        auto* operador = qobject_cast<frmRegistroOperador*>(editor);
        MarcoRejilla* marco = api ? static_cast<MarcoRejilla*>(api->seccion(c.seccion))
                                  : static_cast<MarcoRejilla*>(operador->seccion(c.seccion));
        ASSERT_TRUE(marco);
        RejillaTabla& g = *marco->rejilla();
        SCOPED_TRACE((u(c.entrada) + u(" ") + g.objectName()).toStdString());
        aLaVista(marco);
        ASSERT_EQ(g.numFilas(), 2);

        {
            SCOPED_TRACE("loaded");
            const QModelIndex actual = entrarConTab(g);
            ASSERT_EQ(actual.row(), 0);
            tecla(editor, Qt::Key_Down);
            EXPECT_EQ(g.currentIndex().row(), 1);
            EXPECT_EQ(g.filaActual(), 2);
            tecla(editor, Qt::Key_Up);
            EXPECT_EQ(g.currentIndex().row(), 0);
        }

        test::conModal([&] { marco->barra()->herramienta(u("ID_Insertarnuevo"))->trigger(); },
                       [&](QWidget* w) {
                           c.rellenar(w);
                           qobject_cast<FormularioDetalle*>(w)->cmdAceptar->click();
                           EXPECT_FALSE(w->isVisible()) << "the editor refused its values";
                       });
        ASSERT_EQ(g.numFilas(), 3);
        QApplication::setActiveWindow(editor);
        ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
        {
            SCOPED_TRACE("after an add");
            const QModelIndex actual = entrarConTab(g);
            ASSERT_TRUE(actual.isValid());
            const int fila = g.filaActual();
            ASSERT_GT(fila, 1);
            tecla(editor, Qt::Key_Up);
            EXPECT_EQ(g.filaActual(), fila - 1);
            tecla(editor, Qt::Key_Down);
            EXPECT_EQ(g.filaActual(), fila);
        }

        // The row added deleted, as the toolbar deletes it after its question.
        guion->esperaMensaje(u("¿"), u("S"));
        marco->barra()->herramienta(u("ID_Borrar"))->trigger();
        guion->verificar();
        ASSERT_EQ(g.numFilas(), 2);
        {
            SCOPED_TRACE("after a deletion");
            entrarConTab(g);
            const int fila = g.filaActual();
            tecla(editor, fila == 1 ? Qt::Key_Down : Qt::Key_Up);
            EXPECT_EQ(g.filaActual(), 3 - fila);
        }
        cerrar(*editor);
    }
}

// The documents grid of each request editor that shows documents, entered by Tab on its first
// row, stops only on "Presentado", once a row, and Tab leaves it after the last row's;
// entered by Shift+Tab on its last row, it walks the same cells back.
TEST_F(Rejillas, TabStopsOnlyOnPresentadoInTheDocumentsGrid) {
    std::set<QString> recorridas;
    cadaEditorSolicitud([&](QMainWindow& ventana, const QString& nombre) {
        QMainWindow* editor = &ventana;
        QApplication::setActiveWindow(editor);
        ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
        auto* g = editor->findChild<RejillaTabla*>(u("jgrDocumentos"));
        if (!g) return;
        aLaVista(g);
        const int filas = g->numFilas();
        if (filas < 2 || !g->isVisible()) return;
        recorridas.insert(nombre);
        for (const bool adelante : {true, false}) {
            SCOPED_TRACE(adelante ? "Tab" : "Shift+Tab");
            g->ponFilaActual(adelante ? 1 : filas);
            // From the control before it (after it), on through the controls between, into it.
            junto(*g, adelante);
            for (int pulsaciones = 0; pulsaciones < 20 && !dentro(g); ++pulsaciones)
                tabular(editor, adelante);
            QStringList paradas;
            for (int pulsaciones = 0; pulsaciones < 3 * filas && dentro(g); ++pulsaciones) {
                const QModelIndex i = g->currentIndex();
                paradas << QString::number(i.row()) + u(" ") +
                               g->model()->headerData(i.column(), Qt::Horizontal).toString();
                tabular(editor, adelante);
            }
            QStringList esperadas;
            for (int f = 0; f < filas; ++f)
                esperadas << QString::number(adelante ? f : filas - 1 - f) + u(" Presentado");
            EXPECT_EQ(paradas, esperadas);
            EXPECT_FALSE(dentro(g)) << "Tab did not leave the grid";
        }
    });
    EXPECT_TRUE(recorridas.count(u("Solicitud de Inscripción de Operador")));
}

// A screen reader hears a tick of the documents grid the moment the user changes it, by Space
// to the focused grid or by a click on its box from another row: one change of that cell's
// checked state, read as the cell now shows it, ticked and cleared again. The operator
// editor's grid and the recognition editor's.
TEST_F(Rejillas, AScreenReaderHearsATickOfTheDocumentsGridChangedBySpaceOrByClick) {
    const struct {
        const char* editor;
        bool clic;
    } kCasos[] = {
        {"Solicitud de Inscripción de Operador", false},
        {"Solicitud de Inscripción de Operador", true},
        {"Solicitud de Reconocimiento de API", false},
        {"Solicitud de Reconocimiento de API", true},
    };
    // The grouping's request lists two stored documents.
    gBaseDatos->exec(
        u("INSERT INTO SOL_DOCUMENTOS (CI_SOLICITUD, C_DOCUMENTO, F_PRESENTACION, L_OBLIGATORIO) "
          "VALUES (3, 40, '2024-02-01', 'S'), (3, 44, NULL, 'N')"));
    test::LectorPantalla lector;
    for (const auto& c : kCasos) {
        SCOPED_TRACE(std::string(c.editor) + (c.clic ? ", click" : ", Space"));
        QMainWindow* editor = aceptar(u(c.editor));
        ASSERT_TRUE(editor);
        QApplication::setActiveWindow(editor);
        ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
        auto* g = editor->findChild<RejillaTabla*>(u("jgrDocumentos"));
        ASSERT_TRUE(g);
        aLaVista(g);
        ASSERT_TRUE(g->isVisible());
        ASSERT_GT(g->numFilas(), 1);
        const QModelIndex celda =
            g->model()->index(g->numFilas() - 1, g->posicionColumna(u("Presentado")) - 1);
        for (int vez = 0; vez < 2; ++vez) {
            g->setFocus(Qt::OtherFocusReason);
            g->setCurrentIndex(c.clic ? primeraCelda(*g) : celda);
            QApplication::processEvents();
            ASSERT_TRUE(dentro(g)) << enFoco().toStdString();
            const QVariant antes = celda.data(Qt::CheckStateRole);
            lector.olvidar();
            if (c.clic) {
                g->scrollTo(celda);
                const QRect r = g->visualRect(celda);
                const int caja = g->style()->pixelMetric(QStyle::PM_IndicatorWidth);
                QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                                  QPoint(r.left() + 4 + caja / 2, r.center().y()));
            } else {
                tecla(editor, Qt::Key_Space);
            }
            QApplication::processEvents();
            const QVariant ahora = celda.data(Qt::CheckStateRole);
            ASSERT_NE(ahora, antes) << "the tick did not change";
            QStringList oidas;
            for (const test::LectorPantalla::Marca& m : lector.marcas())
                if (m.objeto == g)
                    oidas << QString::number(m.hijo) + (m.marcada ? u(" ticked") : u(" clear"));
            EXPECT_EQ(oidas,
                      QStringList(QString::number(hijoAccesible(*g, celda)) +
                                  (ahora.toInt() == Qt::Checked ? u(" ticked") : u(" clear"))));
        }
        cerrar(*editor);
    }
}

// An empty grid come in by Tab shows that it has the focus, as one with rows does: every empty
// section grid of both request editors ("Operadores obtentores" and "Operadores manipuladores"
// among them) and the courses of a new technical service look other with the focus than
// without it. A grid with rows frames only its current cell: below its rows it looks the same.
TEST_F(Rejillas, AnEmptyGridComeInByTabShowsItHasTheFocus) {
    std::set<QString> vacias;
    int conFilas = 0;
    const auto probar = [&](RejillaTabla& g) {
        const auto [sin, con] = sinYConFoco(g);
        const int filas = g.model()->rowCount();
        if (filas == 0) {
            vacias.insert(g.objectName());
            EXPECT_TRUE(con != sin) << "an empty grid shows no focus";
            return;
        }
        const QRect vista = g.viewport()->geometry();
        const int fin = g.rowViewportPosition(filas - 1) + g.rowHeight(filas - 1);
        if (fin + 4 > vista.height()) return;
        ++conFilas;
        const QRect debajo(vista.left(), vista.top() + fin, vista.width(), vista.height() - fin);
        EXPECT_TRUE(con.copy(debajo) == sin.copy(debajo)) << "a grid with rows framed its view";
    };
    cadaEditorSolicitud([&](QMainWindow& editor, const QString& nombre) {
        cadaRejillaMostrada(editor, nombre, probar);
        // The operators of the other activity, as the user picks it with the arrows: none.
        auto* actividades = editor.findChild<RejillaTabla*>(u("jgrActividades"));
        if (!actividades || !actividades->isEnabled() || actividades->numFilas() < 2) return;
        aLaVista(actividades);
        actividades->setFocus(Qt::OtherFocusReason);
        actividades->ponFilaActual(1);
        tecla(&editor, Qt::Key_Down);
        for (const char* seccion : {"jgrManipuladores", "jgrObtentores"}) {
            auto* g = editor.findChild<RejillaTabla*>(u(seccion));
            aLaVista(g);
            if (!g->isVisible() || !g->isEnabled()) continue;
            SCOPED_TRACE((nombre + u(", the other activity, ") + g->objectName()).toStdString());
            probar(*g);
        }
    });
    for (const char* nombre : {"jgrObtentores", "jgrManipuladores"})
        EXPECT_TRUE(vacias.count(u(nombre))) << nombre << " not tried empty";
    EXPECT_GT(conFilas, 0);

    auto* editor =
        qobject_cast<frmRegistroOperador*>(aceptar(u("Solicitud de Inscripción de Operador")));
    ASSERT_TRUE(editor);
    bool probada = false;
    QAction* nuevo =
        editor->seccion(RejillaServTecnicos)->barra()->herramienta(u("ID_Insertarnuevo"));
    test::conModal([&] { nuevo->trigger(); },
                   [&](QWidget* w) {
                       auto* f = qobject_cast<frmMostrarServiciosT*>(w);
                       ASSERT_TRUE(f);
                       QApplication::setActiveWindow(f);
                       ASSERT_TRUE(QTest::qWaitForWindowActive(f));
                       ASSERT_EQ(f->jgrCursos->model()->rowCount(), 0);
                       const auto [sin, con] = sinYConFoco(*f->jgrCursos);
                       EXPECT_TRUE(con != sin) << "the courses of a new service show no focus";
                       probada = true;
                       f->cmdSalir_Click();
                   });
    EXPECT_TRUE(probada);
}
