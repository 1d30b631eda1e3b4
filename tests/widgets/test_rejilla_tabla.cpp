#include "common/DatosRejilla.h"
#include "platform/widgets/Controles.h"
#include "platform/widgets/Accesibles.h"
#include "platform/widgets/Estilo.h"
#include "platform/widgets/RejillaTabla.h"
#include "support/LectorPantalla.h"
#include "support/Soporte.h"
#include "support/Teclear.h"

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cmath>

using namespace pi;

namespace {

// Collects what the model tester reports while it lives.
class AvisosDelProbador {
  public:
    AvisosDelProbador() {
        avisos().clear();
        anterior_ = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext& ctx, const QString& texto) {
                if (ctx.category && QByteArray(ctx.category).startsWith("qt.modeltest"))
                    avisos() << texto;
            });
    }
    ~AvisosDelProbador() { qInstallMessageHandler(anterior_); }
    static QStringList& avisos() {
        static QStringList lista;
        return lista;
    }

  private:
    QtMessageHandler anterior_;
};

// The documents grid: a check-box column the user ticks, hidden columns, row colours.
class RejillaDocumentos : public ::testing::Test {
  protected:
    void SetUp() override {
        g.anadirColumna(QStringLiteral("C_DOCUMENTO"), {}, 1995, false);
        g.anadirColumna(QStringLiteral("Documento"), QStringLiteral("Documento"), 7695);
        g.anadirColumna(QStringLiteral("Obligatorio"), QStringLiteral("Obligatorio"), 870).casilla =
            true;
        g.anadirColumna(QStringLiteral("Presentado"), QStringLiteral("Presentado"), 885);
        g.ponCasilla(QStringLiteral("Presentado"), true);
        g.ponEditable(QStringLiteral("Obligatorio"), false);
        g.ponEditable(QStringLiteral("Documento"), false);
        datos.lNumColumnas = g.numColumnas();
        for (int i = 1; i <= 4; ++i)
            AgregarFilaMatriz({i, QStringLiteral("Doc %1").arg(i), i % 2, 0}, datos);
        g.ponDatos(&datos);
        g.ponNumFilas(datos.lNumFilas);
        g.refrescar();
        g.resize(600, 300);
    }
    QModelIndex indice(int filaVista, const char* clave) {
        return g.model()->index(filaVista, g.posicionColumna(QLatin1String(clave)) - 1);
    }
    // Shown, its window active and the focus in it: where the keys go.
    void activar() {
        g.show();
        QApplication::setActiveWindow(&g);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&g));
        g.setFocus();
    }

    test::GuionInstalado guion;
    DatosRejilla datos;
    RejillaTabla g{nullptr, QStringLiteral("jgrDocumentos")};
};

TEST_F(RejillaDocumentos, ElProbadorDeModelosNoEncuentraNada) {
    AvisosDelProbador avisos;
    QAbstractItemModelTester probador(g.model(),
                                      QAbstractItemModelTester::FailureReportingMode::Warning);
    g.ponColoresFilas(colorBgr(0xD8EBE8), colorBgr(0xEEFBFD));
    g.ponPermitirEditar(true);
    g.ponPermitirAnadir(true);
    g.ponFilaActual(kLineaNueva);
    MeteValorR(g, QStringLiteral("C_DOCUMENTO"), 9);
    g.ponFilaActual(2);  // appends the new row
    g.ponPermitirAnadir(false);
    g.ponPermitirBorrar(true);
    g.borrarFilaActual();
    g.ponFilaActual(g.numFilas());
    g.borrarFilaActual();
    MeteValorR(g, QStringLiteral("Presentado"), 1);
    g.actualizar();
    g.refrescarFila(1);
    g.ponTitulo(QStringLiteral("Documento"), QStringLiteral("Doc."));
    g.ponVisible(QStringLiteral("C_DOCUMENTO"), true);
    g.ponNumFilas(1);
    g.refrescar();
    g.ponPermitirAnadir(true);
    g.ponFilaActual(kLineaNueva);
    g.borrarFilaActual();
    g.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(AvisosDelProbador::avisos().isEmpty())
        << AvisosDelProbador::avisos().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(datos.lNumFilas, 3);
}

TEST_F(RejillaDocumentos, UnaMarcaRechazadaConservaElValorYLoDiceAlLlamador) {
    g.ponPermitirEditar(true);
    g.eventos().antesActualizarColumna = [&](int col, const QVariant&, bool& cancelar) {
        cancelar = g.claveColumna(col) == QLatin1String("Presentado") &&
                   vDameValorR(g, QStringLiteral("C_DOCUMENTO")).toInt() == 2;
    };
    int clics = 0;
    g.eventos().clic = [&] { ++clics; };
    // The user's tick goes through the same check as a write by code.
    EXPECT_FALSE(g.model()->setData(indice(1, "Presentado"), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(g.filaActual(), 2);
    EXPECT_EQ(indice(1, "Presentado").data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_FALSE(MeteValorR(g, QStringLiteral("Presentado"), 1));
    EXPECT_EQ(vDameValorR(g, QStringLiteral("Presentado")).toInt(), 0);

    EXPECT_TRUE(g.model()->setData(indice(2, "Presentado"), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(indice(2, "Presentado").data(Qt::CheckStateRole).toInt(), Qt::Checked);
    g.ponFilaActual(1);
    EXPECT_EQ(datos.matriz(3, 2).toInt(), 1);
    EXPECT_EQ(datos.matriz(3, 1).toInt(), 0);

    // Only the editable check-box column can be ticked, and only while editing is allowed.
    EXPECT_TRUE(g.model()->flags(indice(0, "Presentado")) & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(g.model()->flags(indice(0, "Obligatorio")) & Qt::ItemIsUserCheckable);
    g.ponPermitirEditar(false);
    EXPECT_FALSE(g.model()->flags(indice(0, "Presentado")) & Qt::ItemIsUserCheckable);
}

// A screen reader hears once each tick that changes in the row the user is on: the one Space
// changes and the one a rule of the form changes with it; the one the reader's own action
// changes on another row; one the program changes later in that row. A tick the form refuses
// and a grid not shown say nothing.
TEST_F(RejillaDocumentos, UnLectorDePantallaOyeUnaVezCadaMarcaQueCambia) {
    test::LectorPantalla lector;
    g.ponPermitirEditar(true);
    // The rule: a document presented is no longer obligatory; document 3 cannot be presented.
    g.eventos().antesActualizarColumna = [&](int, const QVariant&, bool& cancelar) {
        cancelar = vDameValorR(g, QStringLiteral("C_DOCUMENTO")).toInt() == 3;
    };
    g.eventos().despuesActualizarColumna = [&](int col) {
        if (g.claveColumna(col) == QLatin1String("Presentado") &&
            vDameValorR(g, QStringLiteral("Presentado")).toInt() == 1)
            MeteValorR(g, QStringLiteral("Obligatorio"), 0);
    };
    ASSERT_NO_FATAL_FAILURE(activar());
    // What was heard since the last time, each as "row column ticked|clear", sorted.
    const auto oido = [&] {
        QStringList r;
        for (const test::LectorPantalla::Marca& m : lector.marcas()) {
            EXPECT_EQ(m.objeto, &g);
            QAccessibleInterface* celda = QAccessible::queryAccessibleInterface(&g)->child(m.hijo);
            QAccessibleTableCellInterface* c = celda ? celda->tableCellInterface() : nullptr;
            if (!c) {
                ADD_FAILURE() << "child " << m.hijo << " is no cell";
                continue;
            }
            r << QStringLiteral("%1 %2 %3")
                     .arg(c->rowIndex())
                     .arg(c->columnHeaderCells().value(0)->text(QAccessible::Name),
                          m.marcada ? QStringLiteral("ticked") : QStringLiteral("clear"));
        }
        lector.olvidar();
        r.sort();
        return r;
    };

    g.setCurrentIndex(indice(0, "Presentado"));
    lector.olvidar();
    test::tecla(Qt::Key_Space);
    EXPECT_EQ(oido(), QStringList({"0 Obligatorio clear", "0 Presentado ticked"}));

    QAccessibleInterface* otra =
        QAccessible::queryAccessibleInterface(&g)->child(hijoAccesible(g, indice(1, "Presentado")));
    ASSERT_TRUE(otra && otra->actionInterface());
    otra->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(indice(1, "Presentado").data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(oido(), QStringList("1 Presentado ticked")) << "Obligatorio was clear already";

    MeteValorR(g, QStringLiteral("Obligatorio"), 1);
    EXPECT_EQ(oido(), QStringList("1 Obligatorio ticked"));

    g.setCurrentIndex(indice(2, "Presentado"));
    test::tecla(Qt::Key_Space);
    EXPECT_EQ(indice(2, "Presentado").data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_EQ(oido(), QStringList()) << "a refused tick";

    g.setCurrentIndex(indice(3, "Presentado"));
    g.hide();
    MeteValorR(g, QStringLiteral("Obligatorio"), 1);
    EXPECT_EQ(indice(3, "Obligatorio").data(Qt::CheckStateRole).toInt(), Qt::Checked);
    g.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(oido(), QStringList()) << "a grid not shown";
}

TEST_F(RejillaDocumentos, LaFilaActualPorCodigoYPorElUsuario) {
    g.show();
    std::vector<int> anteriores;
    g.eventos().cambioFila = [&](int a) { anteriores.push_back(a); };
    g.ponFilaActual(3);
    EXPECT_EQ(g.currentIndex().row(), 2);
    EXPECT_TRUE(g.selectionModel()->isRowSelected(2, {}));

    g.ponPermitirAnadir(true);
    EXPECT_EQ(g.model()->rowCount(), 5);
    EXPECT_EQ(g.model()->headerData(4, Qt::Vertical).toString(), QStringLiteral("*"));
    g.ponFilaActual(kLineaNueva);
    EXPECT_EQ(g.currentIndex().row(), 4);

    // A click on a row makes it current, through the same path.
    const QRect celda = g.visualRect(indice(1, "Documento"));
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, celda.center());
    EXPECT_EQ(g.filaActual(), 2);
    EXPECT_EQ(anteriores, (std::vector<int>{0, 3, kLineaNueva}));

    g.ponFilaActual(0);
    EXPECT_FALSE(g.currentIndex().isValid());
}

// With several rows allowed, Ctrl clicks add to the selection instead of replacing
// it, and the rows come back in the order the user picked them.
TEST_F(RejillaDocumentos, VariasFilasSeleccionadasEnElOrdenDelUsuario) {
    g.ponSeleccionMultiple(true);
    g.show();
    const auto clic = [&](int filaVista, Qt::KeyboardModifiers teclas) {
        QTest::mouseClick(g.viewport(), Qt::LeftButton, teclas,
                          g.visualRect(indice(filaVista, "Documento")).center());
    };
    clic(2, {});
    clic(0, Qt::ControlModifier);
    clic(3, Qt::ControlModifier);
    EXPECT_EQ(g.filasSeleccionadas(), (std::vector<int>{3, 1, 4}));
    EXPECT_EQ(g.filaActual(), 4);
    clic(0, Qt::ControlModifier);  // picked again: leaves the selection
    EXPECT_EQ(g.filasSeleccionadas(), (std::vector<int>{3, 4}));
    clic(0, {});
    EXPECT_EQ(g.filasSeleccionadas(), (std::vector<int>{1}));
    // A new load drops the selection.
    g.ponNumFilas(datos.lNumFilas);
    EXPECT_TRUE(g.filasSeleccionadas().empty());
}

TEST_F(RejillaDocumentos, DobleClicTeclasYAspecto) {
    ASSERT_NO_FATAL_FAILURE(activar());
    int dobles = 0;
    std::vector<int> teclas;
    g.eventos().dobleClic = [&] { ++dobles; };
    g.eventos().teclaPulsada = [&](int& c) { teclas.push_back(c); };
    const QRect celda = g.visualRect(indice(0, "Documento"));
    QTest::mouseDClick(g.viewport(), Qt::LeftButton, {}, celda.center());
    EXPECT_EQ(dobles, 1);
    test::tecla(Qt::Key_Return);
    test::tecla(Qt::Key_A);
    EXPECT_EQ(teclas, (std::vector<int>{13, 'a'}));

    // Columns laid out at run time, the display order apart from the matrix order.
    // Widths hold the text they were laid out for, in the grid's font.
    EXPECT_TRUE(g.isColumnHidden(0));
    const int ancho = g.columnWidth(1);
    EXPECT_GE(ancho, estilo::anchoTexto(&g, 7695));
    g.ponVisible(QStringLiteral("C_DOCUMENTO"), true);
    g.ponAncho(QStringLiteral("Documento"), 1500);
    EXPECT_FALSE(g.isColumnHidden(0));
    const int estrecho = g.columnWidth(1);
    EXPECT_LT(estrecho, ancho);
    EXPECT_GE(estrecho, estilo::anchoTexto(&g, 1500));
    g.ponPosicionVisual(QStringLiteral("Presentado"), 1);
    g.ponNumFilas(datos.lNumFilas);  // a reload keeps the layout
    EXPECT_EQ(g.posicionVisual(QStringLiteral("Presentado")), 1);
    EXPECT_EQ(g.columnWidth(1), estrecho);
    EXPECT_EQ(g.posicionVisual(QStringLiteral("C_DOCUMENTO")), 2);
    EXPECT_EQ(g.posicionColumna(QStringLiteral("Presentado")), 4);  // the matrix keeps its order
    EXPECT_EQ(g.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Documento"));

    g.ponColoresFilas(colorBgr(0xD8EBE8), colorBgr(0xEEFBFD));
    EXPECT_EQ(indice(0, "Documento").data(Qt::BackgroundRole).value<QColor>(),
              QColor(232, 235, 216));
    EXPECT_EQ(indice(1, "Documento").data(Qt::BackgroundRole).value<QColor>(),
              QColor(253, 251, 238));
    EXPECT_FALSE(indice(0, "Obligatorio").data(Qt::DisplayRole).isValid());
    EXPECT_EQ(indice(0, "Obligatorio").data(Qt::CheckStateRole).toInt(), Qt::Checked);
}

}  // namespace

namespace {

// The shared cell procedures report under the form that is active when they fail: the grid's
// own form, or the detail editor open over it.
TEST(RejillaEnFormulario, LosFallosNombranElFormularioActivo) {
    test::CarpetaTemporal carpeta{false};
    test::GuionInstalado guion;
    QWidget form;
    form.setObjectName(QStringLiteral("frmRegistroOperador"));
    auto* g = new RejillaTabla(&form, QStringLiteral("jgrUHC"));
    (new QVBoxLayout(&form))->addWidget(g);
    g->anadirColumna(QStringLiteral("CI_UHC"));
    DatosRejilla datos;
    datos.lNumColumnas = 1;
    AgregarFilaMatriz({1}, datos);
    g->ponDatos(&datos);
    g->ponNumFilas(1);
    g->ponFilaActual(1);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));

    guion->esperaError(QStringLiteral("vDameValorR"));
    vDameValorR(*g, QStringLiteral("NO_EXISTE"));
    EXPECT_EQ(guion->errores().back().objeto, QStringLiteral("frmRegistroOperador"));

    QDialog editor(&form);
    editor.setObjectName(QStringLiteral("frmMostrarUHC"));
    test::conModal([&] { editor.exec(); },
                   [&](QWidget* w) {
                       guion->esperaError(QStringLiteral("MeteValorR"));
                       MeteValorR(*g, QStringLiteral("NO_EXISTE"), 2);
                       EXPECT_EQ(guion->errores().back().objeto, QStringLiteral("frmMostrarUHC"));
                       static_cast<QDialog*>(w)->reject();
                   });
}

}  // namespace

namespace {

// A form that owns its grid's data as a member, as the editors do: the data goes before the
// grid, which the form's children outlive.
class FormularioConRejilla : public QWidget {
  public:
    explicit FormularioConRejilla(std::vector<QString>& sucesos) {
        g = new RejillaTabla(this, QStringLiteral("jgrUHC"));
        g->anadirColumna(QStringLiteral("CI_UHC"));
        g->anadirColumna(QStringLiteral("D_UHC"));
        datos.lNumColumnas = 2;
        AgregarFilaMatriz({1, QStringLiteral("Norte")}, datos);
        AgregarFilaMatriz({2, QStringLiteral("Sur")}, datos);
        g->ponDatos(&datos);
        g->ponNumFilas(datos.lNumFilas);
        EventosRejilla& e = g->eventos();
        e.cambioFila = [&sucesos](int) { sucesos.push_back(QStringLiteral("cambioFila")); };
        e.despuesActualizar = [&sucesos] {
            sucesos.push_back(QStringLiteral("despuesActualizar"));
        };
        e.escritura = [&sucesos](int, int, const QVariant& v) {
            sucesos.push_back(QStringLiteral("escritura"));
            return v;
        };
    }
    DatosRejilla datos;
    RejillaTabla* g;
};

TEST(RejillaDestruida, NoLanzaEventosNiEscribeEnLosDatos) {
    for (bool pendiente : {false, true}) {
        SCOPED_TRACE(pendiente);
        std::vector<QString> sucesos;
        auto* form = new FormularioConRejilla(sucesos);
        form->show();
        form->g->ponFilaActual(2);
        if (pendiente) {
            ASSERT_TRUE(MeteValorR(*form->g, QStringLiteral("D_UHC"), QStringLiteral("Cambiada")));
            ASSERT_EQ(form->g->estadoEdicion(), 1);
        }
        sucesos.clear();
        delete form;
        EXPECT_TRUE(sucesos.empty()) << sucesos.front().toStdString();
    }

    // Data that outlives its grid keeps what was stored: a pending row is not written.
    DatosRejilla datos;
    datos.lNumColumnas = 1;
    AgregarFilaMatriz({QStringLiteral("guardado")}, datos);
    {
        RejillaTabla g;
        g.anadirColumna(QStringLiteral("D_UHC"));
        g.ponDatos(&datos);
        g.ponNumFilas(1);
        g.ponFilaActual(1);
        ASSERT_TRUE(MeteValorR(g, QStringLiteral("D_UHC"), QStringLiteral("pendiente")));
    }
    EXPECT_EQ(datos.matriz(0, 0).toString(), QStringLiteral("guardado"));
}

// Leaving the grid for another field stores its pending row, as a check or a save would.
TEST(RejillaAlSalir, GuardaLaFilaPendiente) {
    std::vector<QString> sucesos;
    FormularioConRejilla form(sucesos);
    auto* otro = new QLineEdit(&form);
    auto* capa = new QVBoxLayout(&form);
    capa->addWidget(form.g);
    capa->addWidget(otro);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.g->setFocus();
    form.g->ponFilaActual(1);
    ASSERT_TRUE(MeteValorR(*form.g, QStringLiteral("D_UHC"), QStringLiteral("Cambiada")));
    EXPECT_EQ(form.datos.matriz(1, 0).toString(), QStringLiteral("Norte"));
    otro->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(form.g->estadoEdicion(), 0);
    EXPECT_EQ(form.datos.matriz(1, 0).toString(), QStringLiteral("Cambiada"));
}

// Typing in a cell, Tab writes it and goes on to the next cell; typed in the last cell it
// leaves the grid for the next field, and Shift+Tab typed in the first for the one before.
TEST(RejillaAlSalir, TabTecleadoEnLaUltimaCeldaSaleDeLaRejilla) {
    QWidget form;
    auto* antes = new QLineEdit(&form);
    auto* g = new RejillaTabla(&form, QStringLiteral("jgrCursos"));
    auto* despues = new QLineEdit(&form);
    g->anadirColumna(QStringLiteral("D_CURSO"));
    g->anadirColumna(QStringLiteral("D_OBS"));
    DatosRejilla datos;
    datos.lNumColumnas = 2;
    AgregarFilaMatriz({QStringLiteral("a"), QStringLiteral("b")}, datos);
    AgregarFilaMatriz({QStringLiteral("c"), QStringLiteral("d")}, datos);
    g->ponDatos(&datos);
    g->ponNumFilas(datos.lNumFilas);
    g->ponPermitirEditar(true);
    auto* capa = new QVBoxLayout(&form);
    capa->addWidget(antes);
    capa->addWidget(g);
    capa->addWidget(despues);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    const struct {
        int fila, columna;  // of the view, from 0
        bool adelante;
        QWidget* foco;  // null: still in the grid, on the next cell
    } casos[] = {{0, 0, true, nullptr}, {1, 1, true, despues}, {0, 0, false, antes}};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.fila) + "," + std::to_string(c.columna));
        const QModelIndex celda = g->model()->index(c.fila, c.columna);
        g->setFocus();
        g->setCurrentIndex(celda);
        g->edit(celda);
        QWidget* editor = QApplication::focusWidget();
        ASSERT_TRUE(editor && g->isAncestorOf(editor));
        test::teclearTexto(QStringLiteral("x"));
        test::tecla(c.adelante ? Qt::Key_Tab : Qt::Key_Backtab,
                    c.adelante ? Qt::NoModifier : Qt::ShiftModifier);
        QApplication::processEvents();
        EXPECT_EQ(celda.data(Qt::EditRole).toString(), QStringLiteral("x"));
        if (c.foco) {
            EXPECT_EQ(QApplication::focusWidget(), c.foco);
            continue;
        }
        QWidget* foco = QApplication::focusWidget();
        EXPECT_TRUE(foco == g || g->isAncestorOf(foco));
        EXPECT_EQ(g->currentIndex(), g->model()->index(c.fila, c.columna + 1));
        g->descartarEdicion();
    }
}

// Without a format of their own, cells show numbers and dates as a Spanish user writes them,
// whatever the machine's locale.
TEST(RejillaFormatos, NumerosYFechasEnEspanol) {
    const QLocale anterior;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    RejillaTabla g;
    for (const char* k : {"N_CANTIDAD", "F_PRESENTACION", "CI_SOLICITUD", "D_UHC", "F_HORA"})
        g.anadirColumna(QString::fromLatin1(k));
    DatosRejilla datos;
    datos.lNumColumnas = g.numColumnas();
    AgregarFilaMatriz({1.5, QStringLiteral("2024-03-01"), qlonglong(40000), QStringLiteral("1.5"),
                       QDateTime(QDate(2024, 3, 1), QTime(0, 0))},
                      datos);
    AgregarFilaMatriz(
        {-1234.25, QDate(2024, 12, 31), 3.0, QStringLiteral("2024-03-01 bis"), QVariant()}, datos);
    g.ponDatos(&datos);
    g.ponNumFilas(datos.lNumFilas);
    const auto celda = [&](int fila, int col) {
        return g.model()->index(fila, col).data(Qt::DisplayRole).toString();
    };
    EXPECT_EQ(celda(0, 0), QStringLiteral("1,5"));
    EXPECT_EQ(celda(0, 1), QStringLiteral("01/03/2024"));
    EXPECT_EQ(celda(0, 2), QStringLiteral("40000"));
    EXPECT_EQ(celda(0, 3), QStringLiteral("1.5")) << "a text stays as it is";
    EXPECT_EQ(celda(0, 4), QStringLiteral("01/03/2024"));
    EXPECT_EQ(celda(1, 0), QStringLiteral("-1234,25"));
    EXPECT_EQ(celda(1, 1), QStringLiteral("31/12/2024"));
    EXPECT_EQ(celda(1, 2), QStringLiteral("3"));
    EXPECT_EQ(celda(1, 3), QStringLiteral("2024-03-01 bis"));
    EXPECT_EQ(celda(1, 4), QString());

    // A section's own format wins.
    g.eventos().lectura = [](int, int col, const QVariant& v) {
        return col == 1 ? QVariant(QStringLiteral("%1 kg").arg(v.toString())) : v;
    };
    g.refrescar();
    EXPECT_EQ(celda(0, 0), QStringLiteral("1.5 kg"));
    QLocale::setDefault(anterior);
}

// A load is a reset and then a refresh of the same rows: the values of its first rows are
// measured once, as a reset alone measures them; a later refresh of every row, one by one or
// whole, measures no text it has measured already.
TEST(RejillaAnchos, UnaCargaMideSusFilasUnaVez) {
    DatosRejilla datos;
    datos.lNumColumnas = 3;
    for (int i = 1; i <= 300; ++i)
        AgregarFilaMatriz({i, QStringLiteral("Productor %1").arg(i % 40), i * 1.25}, datos);
    auto medir = [&](bool refrescar) {
        RejillaTabla g;
        g.anadirColumna(QStringLiteral("codigo"), QStringLiteral("Código"), 600);
        g.anadirColumna(QStringLiteral("nombre"), QStringLiteral("Nombre"), 600);
        g.anadirColumna(QStringLiteral("superficie"), QStringLiteral("Superficie"), 900);
        g.ponDatos(&datos);
        g.resize(800, 400);
        g.show();
        const long long antes = estilo::textosMedidos();
        g.ponNumFilas(datos.lNumFilas);
        if (refrescar) g.refrescar();
        const long long carga = estilo::textosMedidos() - antes;
        const std::vector<int> anchos = {g.columnWidth(0), g.columnWidth(1), g.columnWidth(2)};
        const long long despues = estilo::textosMedidos();
        PseudoRebind(g, g.numFilas() - 1);
        g.refrescar();
        EXPECT_EQ(estilo::textosMedidos() - despues, 0) << "refreshed rows measured again";
        EXPECT_EQ(anchos, (std::vector<int>{g.columnWidth(0), g.columnWidth(1), g.columnWidth(2)}));
        return carga;
    };
    const long long soloReinicio = medir(false);
    EXPECT_GT(soloReinicio, 0);
    EXPECT_EQ(medir(true), soloReinicio);
}

// A row refreshed in sight with a longer value widens its column at once; one refreshed out
// of sight, once it comes into sight.
TEST(RejillaAnchos, UnaFilaRefrescadaFueraDeLaVistaEnsanchaAlVerse) {
    DatosRejilla datos;
    datos.lNumColumnas = 1;
    for (int i = 1; i <= 300; ++i) AgregarFilaMatriz({QStringLiteral("P%1").arg(i)}, datos);
    RejillaTabla g;
    g.anadirColumna(QStringLiteral("nombre"), QStringLiteral("Nombre"), 600);
    g.ponDatos(&datos);
    g.ponNumFilas(datos.lNumFilas);
    g.refrescar();
    g.resize(400, 300);
    g.show();
    QApplication::processEvents();
    const auto necesario = [&](const QString& texto) {
        return int(std::ceil(QFontMetricsF(g.font()).horizontalAdvance(texto))) +
               estilo::margenCelda(&g);
    };
    const QString largo = QStringLiteral("Productor de nombre largo");
    const QString masLargo = largo + QStringLiteral(" y aún más largo");
    ASSERT_LT(g.columnWidth(0), necesario(largo));
    datos.matriz(0, 0) = largo;
    g.refrescarFila(1);
    EXPECT_GE(g.columnWidth(0), necesario(largo));
    datos.matriz(0, 249) = masLargo;
    g.refrescarFila(250);
    g.scrollTo(g.model()->index(249, 0));
    g.grab();
    EXPECT_GE(g.columnWidth(0), necesario(masLargo));
}

// A column with a cell button: drawn at the right end of its cells while the grid lets them be
// changed, and pressed by a click on it or by F4 or Alt+Down in its cell, on the current row.
TEST(RejillaBotonCelda, SeVeYSePulsaConElRatonF4YAltAbajo) {
    QWidget ventana;
    auto* g = new RejillaTabla(&ventana, QStringLiteral("jgrCursos"));
    new QVBoxLayout(&ventana);
    ventana.layout()->addWidget(g);
    g->anadirColumna(QStringLiteral("D_CURSO"), QStringLiteral("Curso"), 2000);
    g->anadirColumna(QStringLiteral("KEVO"), QStringLiteral("Centro"), 2000);
    g->ponBoton(QStringLiteral("KEVO"), true);
    DatosRejilla datos;
    datos.lNumColumnas = 2;
    AgregarFilaMatriz({QStringLiteral("Poda"), QStringLiteral("Escuela")}, datos);
    AgregarFilaMatriz({QStringLiteral("Riego"), QStringLiteral("Aula")}, datos);
    g->ponDatos(&datos);
    g->ponNumFilas(2);
    g->ponPermitirEditar(true);
    std::vector<int> pulsados;  // column * 10 + row
    g->eventos().botonCelda = [&](int c) { pulsados.push_back(c * 10 + g->filaActual()); };
    int dobles = 0;
    g->eventos().dobleClic = [&] { ++dobles; };
    ventana.resize(600, 200);
    ventana.show();
    QApplication::setActiveWindow(&ventana);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));

    const QModelIndex centro = g->model()->index(0, 1);
    const QRect boton = g->botonDeCelda(centro);
    ASSERT_FALSE(boton.isEmpty());
    EXPECT_TRUE(g->visualRect(centro).contains(boton));
    EXPECT_TRUE(g->botonDeCelda(g->model()->index(0, 0)).isEmpty());
    const QImage con = g->viewport()->grab(boton).toImage();
    g->ponBoton(QStringLiteral("KEVO"), false);
    EXPECT_NE(g->viewport()->grab(boton).toImage(), con) << "the button is drawn";
    g->ponBoton(QStringLiteral("KEVO"), true);

    // The keys, in the cell with the button only; Alt+Down does not move to the next row.
    g->setFocus();
    g->ponFilaActual(1);
    g->ponColumnaActual(2);
    test::tecla(Qt::Key_F4);
    test::tecla(Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(pulsados, (std::vector<int>{21, 21}));
    EXPECT_EQ(g->filaActual(), 1);
    test::tecla(Qt::Key_F4, Qt::ShiftModifier);
    g->ponColumnaActual(1);
    test::tecla(Qt::Key_F4);
    EXPECT_EQ(pulsados.size(), 2u);

    // The mouse on the button of another row makes it current and presses the button; the rest
    // of the cell is the cell's.
    const QRect segundo = g->botonDeCelda(g->model()->index(1, 1));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, segundo.center());
    EXPECT_EQ(pulsados, (std::vector<int>{21, 21, 22}));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                      g->visualRect(centro).topLeft() + QPoint(4, 4));
    EXPECT_EQ(g->filaActual(), 1);
    EXPECT_EQ(pulsados.size(), 3u);
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {},
                       g->visualRect(centro).topLeft() + QPoint(4, 4));
    EXPECT_EQ(dobles, 1);

    // A grid whose cells cannot be changed shows no button and none is pressed.
    g->ponPermitirEditar(false);
    EXPECT_TRUE(g->botonDeCelda(centro).isEmpty());
    g->ponColumnaActual(2);
    test::tecla(Qt::Key_F4);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, boton.center());
    EXPECT_EQ(pulsados.size(), 3u);
}

}  // namespace

// A failure escaping a form's handler goes to the window's report, named after the control
// and the event; a window without one still shows it through the interaction service.
TEST(RejillaEnFormulario, UnFalloDeUnManejadorVaAlInformeDeSuVentana) {
    test::GuionInstalado guion;
    QWidget form;
    form.setObjectName(QStringLiteral("frmRegistroOperador"));
    auto* g = new RejillaTabla(&form, QStringLiteral("jgrUHC"));
    g->eventos().teclaPulsada = [](int&) {
        throw ErrorRejilla(errores::FueraDeIntervalo, QStringLiteral("Sin columna"));
    };
    QStringList informados;
    ponInformeFallos(
        &form, [&](const QString& objeto, const QString& procedimiento, const std::exception& e) {
            informados << objeto + QLatin1Char(' ') + procedimiento + QLatin1Char(' ') +
                              QString::number(datosFallo(e).numero);
        });
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    g->setFocus();
    test::tecla(Qt::Key_A);
    EXPECT_EQ(informados, QStringList{QStringLiteral("frmRegistroOperador jgrUHC_KeyPress 9")});

    ponInformeFallos(&form, nullptr);
    guion->esperaError(QStringLiteral("frmRegistroOperador jgrUHC_KeyPress 9"));
    test::tecla(Qt::Key_A);
    EXPECT_EQ(informados.size(), 1);
}
