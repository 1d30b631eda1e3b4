/*
 * Drives the three lookup pickers, frmLookUp, frmLookupRejilla and frmLookupRejillaWidth, against
 * a temporary database filled with the fixture's own rows. Each test opens a picker with
 * test::conModal, which runs the modal Mostrar and hands the open window to a callback. The
 * callback acts on the window by clicks and keys. Afterwards the test checks what was written back
 * to the caller's code and description fields, or to the text picker's texts. Each picker comes
 * from instancia(), and a weak_ptr to it shows whether closing unloaded it or only hid it.
 * TearDown unloads all three before releasing the database.
 */
#include "common/ui/frmLookUp.h"

#include "app/Globales.h"
#include "app/Shell.h"
#include "platform/widgets/CampoTexto.h"
#include "platform/widgets/Controles.h"
#include "support/Soporte.h"
#include "support/Teclear.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QCheckBox>
#include <QDialog>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace pi {
namespace {

// ---------------------------------------------------------------- rules without a window

TEST(ListaBusqueda, ValoresDeSWhereIniciales) {
    // Only the first bar splits: "1|7|9" gives "1" and "7|9". An empty string gives no values, and
    // "|" gives two empty ones.
    EXPECT_EQ(ValoresWhere(""), QStringList());
    EXPECT_EQ(ValoresWhere("41"), QStringList({"41"}));
    EXPECT_EQ(ValoresWhere("23|120"), QStringList({"23", "120"}));
    EXPECT_EQ(ValoresWhere("1|7|9"), QStringList({"1", "7|9"})) << "the second bar goes along";
    EXPECT_EQ(ValoresWhere("|"), QStringList({"", ""}));

    // The button text is returned as it is, with ñ kept apart from n.
    EXPECT_EQ(InicialesBoton("mnñ"), QStringLiteral("mnñ"));
    EXPECT_EQ(InicialesBoton("123"), QStringLiteral("123"));

    // Each listed field type is checked one by one; no type outside these two lists is asserted
    // either way.
    for (int t : {2, 3, 4, 5, 6, 7, 9, 11, 16, 17, 19, 20, 21}) EXPECT_TRUE(bCampoNumerico(t)) << t;
    for (int t : {0, 1, 8, 10, 12, 13, 14, 15, 18, 22, 23, 99})
        EXPECT_FALSE(bCampoNumerico(t)) << t;
}

// ---------------------------------------------------------------- the windows

QPushButton* boton(QWidget* v, const char* texto) {
    for (auto* b : v->findChildren<QPushButton*>(QStringLiteral("cmdBuscar")))
        if (b->text() == QString::fromUtf8(texto)) return b;
    ADD_FAILURE() << "no button " << texto;
    return nullptr;
}

QCheckBox* mantener(QWidget* v, int indice) {
    // The two keep-loaded boxes share a name and are told apart by their "Index" property. Index 1
    // is the one reached from the search tab.
    for (auto* c : v->findChildren<QCheckBox*>(QStringLiteral("chkMantener")))
        if (c->property("Index").toInt() == indice) return c;
    return nullptr;
}

QTableView* rejilla(QWidget* v, const char* nombre) {
    return v->findChild<QTableView*>(QString::fromLatin1(nombre));
}

// A grid's column of texts.
QStringList columna(QTableView* r, int c = 0) {
    QStringList t;
    // Reads the display text of column c for every row, in the grid's order.
    for (int f = 0; f < r->model()->rowCount(); ++f) t << r->model()->index(f, c).data().toString();
    return t;
}

QStringList ordenada(QStringList t) {
    std::sort(t.begin(), t.end());
    return t;
}

bool aLaDerecha(QTableView* r, int c) {
    // Looks at the first row only. The alignment is a set of flags, so right alignment is tested
    // as a bit.
    return r->model()->index(0, c).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight;
}

// The description keeps its design width, or gives up only what the other columns need to be
// in the list's view: then the columns end where the view does.
bool descripcionDeDiseno(QTableView* r, int twips) {
    // pixelesDeTwips turns the design width into pixels for this widget. Failing that, the right
    // edge of the last column must meet the viewport's edge exactly.
    if (r->columnWidth(0) >= pixelesDeTwips(r, twips)) return true;
    const int c = r->model()->columnCount() - 1;
    return r->columnViewportPosition(c) + r->columnWidth(c) == r->viewport()->width();
}

void dobleClic(QTableView* r, int fila) {
    // Sets the current row as well as sending the signal, as a real double click would, before
    // emitting doubledClicked directly.
    const QModelIndex i = r->model()->index(fila, 0);
    r->setCurrentIndex(i);
    emit r->doubleClicked(i);
}

void buscar(QWidget* v, const QString& texto) {
    // Tab 1 is the search tab. The text is set and "Buscar ahora" is clicked, so the search grid
    // holds the result afterwards.
    v->findChild<QTabWidget*>(QStringLiteral("vseTab"))->setCurrentIndex(1);
    v->findChild<QLineEdit*>(QStringLiteral("txtBuscar"))->setText(texto);
    v->findChild<QPushButton*>(QStringLiteral("cmdBuscarAhora"))->click();
}

class Buscadores : public ::testing::Test {
  protected:
    void SetUp() override {
        // carpeta.abrir opens the database in the fixture's temporary folder. The pickers read
        // their lists through the global gBaseDatos.
        gBaseDatos = carpeta.abrir();
        // The lists are shown on the fixture's own rows, not the sample reference data.
        gBaseDatos->exec(QStringLiteral(
            "DELETE FROM PROVINCIAS; DELETE FROM MUNICIPIOS; DELETE FROM CURSOS; DELETE FROM KEVOS;"
            "INSERT INTO PROVINCIAS VALUES (1, 'Álava', 'S'), (2, 'Albacete', 'N'),"
            "(3, 'Ñora', 'S'), (4, 'Navarra', 'S'), (5, 'Madrid', 'N'), (6, '1ª Demarcación', 'N'),"
            "(7, '0 Zona', 'N'), (8, 'O''Brien', 'N'), (9, 'Zamora', 'S'), (10, 'ávila 100%', 'N');"
            "INSERT INTO MUNICIPIOS VALUES (41, 5, 905, 'Villaverde'), (29, 3, 803, 'Peñarrubia');"
            "INSERT INTO CURSOS VALUES ('01', 'M', 'Manipulación', NULL, 'Prácticas'),"
            "('02', 'M', 'Envasado', NULL, 'Teoría'), ('03', 'O', 'Poda', 'Centro Sur', NULL);"));
        // The caller's fields take the object names of the province code and description fields.
        codigo.setObjectName(QStringLiteral("fpCodPrv"));
        descripcion.setObjectName(QStringLiteral("fpProvincia"));
    }
    void TearDown() override {
        // Unloads each picker singleton, so a list kept loaded cannot carry into the next test,
        // and does so before the database goes away.
        frmLookUp::Descargar();
        frmLookupRejilla::Descargar();
        frmLookupRejillaWidth::Descargar();
        gBaseDatos.reset();
    }

    // frmLookUp on the caller's two fields, as the province lookup button opens it.
    std::weak_ptr<frmLookUp> provincias(const std::function<void(QWidget*)>& actuar,
                                        const QString& tabla = QStringLiteral("lookProvincias"),
                                        const QString& where = {}) {
        // The picker keeps raw pointers to the fixture's fields. TearDown unloading it keeps it
        // from outliving them, and the returned weak_ptr expires when closing unloads it.
        auto p = frmLookUp::instancia();
        p->oControl1 = &codigo;
        p->oControl2 = &descripcion;
        p->sTabla = tabla;
        p->sWhere = where;
        // The callback runs while Mostrar is blocked in the modal window. The callback must close
        // the window, or a chosen row must close it.
        test::conModal([&] { p->Mostrar(); }, actuar);
        return p;
    }

    test::CarpetaTemporal carpeta;
    CampoTexto codigo;
    CampoTexto descripcion;
};

TEST_F(Buscadores, LasLetrasFiltranPorLaInicialConPlegadoEspanol) {
    provincias([&](QWidget* v) {
        EXPECT_EQ(v->windowTitle(), QStringLiteral("lookProvincias"));
        QTableView* grd = rejilla(v, "grdLook");
        // All 10 fixture provinces are listed before any letter filter.
        EXPECT_EQ(columna(grd).size(), 10);
        EXPECT_EQ(grd->model()->headerData(0, Qt::Horizontal).toString(), "D_PROVINCIA");
        // Two fields; wider where a heading or a value needs it.
        EXPECT_TRUE(descripcionDeDiseno(grd, 3000)) << grd->columnWidth(0);
        EXPECT_GE(grd->columnWidth(1), pixelesDeTwips(grd, 1200));
        EXPECT_FALSE(aLaDerecha(grd, 1)) << "only the text pickers align numbers";
        QPushButton* todos = boton(v, "Todos");
        EXPECT_FALSE(todos->isEnabled());

        struct {
            const char* letras;
            QStringList filas;
        } casos[] = {
            {"abc", {"Albacete", "Álava", "ávila 100%"}},
            {"mnñ", {"Madrid", "Navarra", "Ñora"}},  // ñ after n, not folded into it
            {"123", {"1ª Demarcación"}},             // 0 belongs to no button
            {"xyz", {"Zamora"}},
            {"def", {"«No hay filas»"}},
        };
        // Folding: "abc" takes Álava and the lowercase ávila, "mnñ" keeps Ñora apart from Navarra,
        // and "123" takes "1ª" but not "0 Zona". A filter with no match shows the «No hay filas»
        // row.
        for (const auto& c : casos) {
            boton(v, c.letras)->click();
            EXPECT_EQ(ordenada(columna(grd)), ordenada(c.filas)) << c.letras;
            EXPECT_TRUE(todos->isEnabled());
        }
        // The placeholder row left by "def" has an empty code column.
        EXPECT_EQ(columna(grd, 1), QStringList({""})) << "the empty row has no code";
        todos->click();
        EXPECT_EQ(columna(grd).size(), 10);
        EXPECT_FALSE(todos->isEnabled());
        // Esc closes the picker; without it the modal call would not return.
        test::tecla(Qt::Key_Escape);
    });
}

TEST_F(Buscadores, ElTextoSeBuscaDentroYUnaComillaEsTexto) {
    provincias([&](QWidget* v) {
        QTableView* grd = rejilla(v, "grdBuscar");
        auto* ahora = v->findChild<QPushButton*>(QStringLiteral("cmdBuscarAhora"));
        // "Buscar ahora" is disabled while the search box is empty, and it is enabled once a text
        // is set.
        EXPECT_FALSE(ahora->isEnabled());
        struct {
            const char* texto;
            QStringList filas;
        } casos[] = {
            {"AV", {"Álava", "Navarra", "ávila 100%"}},  // case and accents folded
            {"ñ", {"Ñora"}},
            {"o'b", {"O'Brien"}},
            {"0%", {"ávila 100%"}},  // wildcard characters are only text
            {"_", {"«No hay filas»"}},
        };
        // "AV" matches inside the word as well as at the start, with case and accents folded. The
        // quote in "o'b" matches O'Brien. "%" and "_" match only themselves, so "_" finds nothing.
        for (const auto& c : casos) {
            buscar(v, QString::fromUtf8(c.texto));
            EXPECT_TRUE(ahora->isEnabled());
            EXPECT_EQ(ordenada(columna(grd)), ordenada(c.filas)) << c.texto;
        }
        buscar(v, "ñ");
        // Column 1 of the search grid holds Ñora's code 3 as text.
        EXPECT_EQ(columna(grd, 1), QStringList({"3"})) << "every field of the row, as text";
        EXPECT_EQ(columna(rejilla(v, "grdLook")).size(), 10) << "the list grid keeps its rows";
        // Double-clicking the found row chooses it, which writes both caller fields and closes the
        // picker.
        dobleClic(grd, 0);
    });
    EXPECT_EQ(codigo.text(), QStringLiteral("3"));
    EXPECT_EQ(descripcion.text(), QStringLiteral("Ñora"));
}

TEST_F(Buscadores, ElegirEscribeEnLosControlesYDescargaElBuscador) {
    codigo.setText("99");
    descripcion.setText("Antes");
    auto antes = provincias([&](QWidget* v) {
        QTableView* grd = rejilla(v, "grdLook");
        // "xyz" leaves only Zamora, so row 0 is Zamora with code 9.
        boton(v, "xyz")->click();
        grd->selectRow(0);
        test::tecla(Qt::Key_Return);
    });
    EXPECT_EQ(codigo.text(), QStringLiteral("9"));
    EXPECT_EQ(descripcion.text(), QStringLiteral("Zamora"));
    // Choosing unloaded the picker, so the weak_ptr from provincias has expired.
    EXPECT_TRUE(antes.expired()) << "closed: the next use starts afresh";

    // The empty row is an ordinary row: the code is emptied.
    provincias([&](QWidget* v) {
        boton(v, "def")->click();
        dobleClic(rejilla(v, "grdLook"), 0);
    });
    // Choosing the placeholder row writes its empty code, and its text becomes the description.
    EXPECT_EQ(codigo.text(), QString());
    EXPECT_EQ(descripcion.text(), QStringLiteral("«No hay filas»"));

    // Esc leaves the fields as they were.
    codigo.setText("1");
    // Esc after a filter writes nothing back.
    provincias([&](QWidget* v) {
        boton(v, "mnñ")->click();
        test::tecla(Qt::Key_Escape);
    });
    EXPECT_EQ(codigo.text(), QStringLiteral("1"));
}

// Enter chooses the current row of the list that has the focus, wherever the selection is;
// on the focused "Buscar ahora" it searches again and chooses nothing.
TEST_F(Buscadores, EnterEligeLaFilaActualDeLaListaConElFoco) {
    provincias([&](QWidget* v) {
        buscar(v, "ora");  // Ñora, Zamora
        auto* ahora = v->findChild<QPushButton*>(QStringLiteral("cmdBuscarAhora"));
        // Enter on the focused button searches again and leaves the picker open.
        ahora->setFocus();
        test::tecla(Qt::Key_Return);
        ASSERT_TRUE(v->isVisible());
        EXPECT_EQ(columna(rejilla(v, "grdBuscar")), QStringList({"Ñora", "Zamora"}));
        QTableView* grdBuscar = rejilla(v, "grdBuscar");
        // NoUpdate moves the current row to Zamora without selecting it.
        grdBuscar->selectionModel()->setCurrentIndex(grdBuscar->model()->index(1, 0),
                                                     QItemSelectionModel::NoUpdate);
        rejilla(v, "grdLook")->selectRow(0);  // the only selection is in the list grid
        grdBuscar->setFocus();
        // Enter on the focused search grid chooses its current row, Zamora, and not the selected
        // Álava row in the list grid.
        test::tecla(Qt::Key_Return);
    });
    EXPECT_EQ(descripcion.text(), QStringLiteral("Zamora"));
}

TEST_F(Buscadores, EnterEnLaCajaDeBusquedaBuscaAunqueEsteVacia) {
    provincias([&](QWidget* v) {
        buscar(v, "zzz");
        auto* txt = v->findChild<QLineEdit*>(QStringLiteral("txtBuscar"));
        // Clearing the box disables the button, but Enter in the box still searches the empty
        // text, which lists all 10 rows.
        txt->clear();
        EXPECT_FALSE(v->findChild<QPushButton*>(QStringLiteral("cmdBuscarAhora"))->isEnabled());
        txt->setFocus();
        test::tecla(Qt::Key_Return);
        EXPECT_EQ(columna(rejilla(v, "grdBuscar")).size(), 10);
        EXPECT_TRUE(v->isVisible()) << "that Enter searched and chose nothing";
        test::tecla(Qt::Key_Escape);
    });
}

// "Buscar ahora" held down by its letter searches once, at the press, not at every repeat,
// whichever way they come.
TEST_F(Buscadores, BuscarAhoraMantenidoPorSuLetraBuscaUnaVez) {
    // Runs once with auto-repeat events flagged as repeats and once with them unflagged.
    for (const auto como : {test::Repeticion::Marcada, test::Repeticion::SinMarcar}) {
        SCOPED_TRACE(int(como));
        provincias([&](QWidget* v) {
            buscar(v, "zzz");
            auto* txt = v->findChild<QLineEdit*>(QStringLiteral("txtBuscar"));
            txt->setText(QStringLiteral("zam"));
            txt->setFocus();
            int busquedas = 0;
            QObject::connect(v->findChild<QPushButton*>(QStringLiteral("cmdBuscarAhora")),
                             &QPushButton::clicked, [&] { ++busquedas; });
            // Holds Alt+B with 20 repeats. Only the press may click "Buscar ahora", so the count
            // must be exactly 1.
            test::mantenerTecla(Qt::Key_B, 20, como, Qt::AltModifier);
            EXPECT_EQ(busquedas, 1);
            EXPECT_EQ(columna(rejilla(v, "grdBuscar")), QStringList({"Zamora"}));
            test::tecla(Qt::Key_Escape);
        });
    }
}

// In every picker, as the keys come to the focused control: Enter in the search box searches
// and keeps the search, Enter on the keep-loaded box does nothing, and Enter on a row of the
// search's list chooses it.
TEST_F(Buscadores, EnCadaBuscadorEnterBuscaEnLaCajaYEligeEnUnaFila) {
    // Adds rows for the two text pickers. Course 04 joins course 03 under type "O".
    gBaseDatos->exec(QStringLiteral(
        "INSERT INTO KEVOS VALUES (1, 'Centro Norte', NULL, NULL), (2, 'Centro Sur', NULL, NULL),"
        "(3, 'Vivero', NULL, NULL);"
        "INSERT INTO CURSOS VALUES ('04', 'O', 'Injerto', 'Centro Norte', NULL);"));
    const auto teclaA = [](Qt::Key k) { test::tecla(k); };
    // The text picker of a case; the caller's fields for frmLookUp.
    std::shared_ptr<frmLookupRejilla> textos;
    // Reads the text picker's second text when a text picker was opened in this case, and
    // otherwise the caller's description field.
    const auto elegido = [&] { return textos ? textos->GetTexto2() : descripcion.text(); };
    struct Caso {
        const char* nombre;
        std::function<void(const std::function<void(QWidget*)>&)> abrir;
        const char* buscar;
        QStringList halladas;  // the last one is chosen
    };
    const Caso casos[] = {
        {"frmLookUp", [&](const auto& actuar) { provincias(actuar); }, "ora", {"Ñora", "Zamora"}},
        {"frmLookupRejilla",
         [&](const auto& actuar) {
             // Each text picker starts with "Antes" as its second text, so an Enter that chooses
             // nothing shows as "Antes".
             auto p = frmLookupRejilla::instancia();
             p->LetTexto2("Antes");
             p->sTabla = QStringLiteral("Look Kevos Todas");
             textos = p;
             test::conModal([&] { p->Mostrar(); }, actuar);
         },
         "centro",
         {"Centro Norte", "Centro Sur"}},
        {"frmLookupRejillaWidth",
         [&](const auto& actuar) {
             auto p = frmLookupRejillaWidth::instancia();
             p->LetTexto2("Antes");
             p->LetTipoActividad("O");
             p->sTabla = QStringLiteral("lookTodosCursosObtentores");
             p->sWhere = QStringLiteral("1|7");
             textos = p;
             test::conModal([&] { p->Mostrar(); }, actuar);
         },
         "o",
         {"Injerto", "Poda"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        descripcion.setText("Antes");
        // Clears the pointer left by the previous case, so the frmLookUp case falls back to the
        // description field.
        textos.reset();
        bool cerrado = false;
        c.abrir([&](QWidget* v) {
            auto* pestanas = v->findChild<QTabWidget*>(QStringLiteral("vseTab"));
            // Real mouse clicks and typed keys move the focus as a user would, which is what
            // decides where Enter goes.
            QTest::mouseClick(pestanas->tabBar(), Qt::LeftButton, {},
                              pestanas->tabBar()->tabRect(1).center());
            auto* txt = v->findChild<QLineEdit*>(QStringLiteral("txtBuscar"));
            QTest::mouseClick(txt, Qt::LeftButton);
            ASSERT_EQ(QApplication::focusWidget(), txt);
            test::teclearTexto(QString::fromUtf8(c.buscar));
            teclaA(Qt::Key_Return);
            ASSERT_TRUE(v->isVisible()) << "Enter in the search box closed the picker";
            EXPECT_EQ(txt->text(), QString::fromUtf8(c.buscar));
            EXPECT_EQ(QApplication::focusWidget(), txt);
            EXPECT_EQ(columna(rejilla(v, "grdBuscar")), c.halladas);

            // The first Tab goes to "Buscar ahora" and the second to the keep-loaded box on the
            // search tab.
            teclaA(Qt::Key_Tab);  // "Buscar ahora"
            teclaA(Qt::Key_Tab);
            ASSERT_EQ(QApplication::focusWidget(), mantener(v, 1));
            teclaA(Qt::Key_Return);
            ASSERT_TRUE(v->isVisible()) << "Enter on the keep-loaded box closed the picker";
            // Enter neither ticks the box nor chooses a row.
            EXPECT_FALSE(mantener(v, 1)->isChecked());
            EXPECT_EQ(elegido(), QStringLiteral("Antes"));

            teclaA(Qt::Key_Tab);
            ASSERT_EQ(QApplication::focusWidget(), rejilla(v, "grdBuscar"));
            // Down moves the current row from the first found row to the second, the last one in
            // halladas.
            teclaA(Qt::Key_Down);
            teclaA(Qt::Key_Return);
            cerrado = !v->isVisible();
            // Closes a picker that Enter left open, so that the next case can run.
            if (!cerrado) test::tecla(Qt::Key_Escape);
        });
        EXPECT_TRUE(cerrado) << "Enter on a row did not choose it";
        EXPECT_EQ(elegido(), c.halladas.last());
    }
}

// A list read anew opens with the focus in it, on the row of the caller's code, or else on its
// first row; a list without rows offers nothing to Enter. Keys go to the window, as the window
// system sends them.
TEST_F(Buscadores, SeAbreEnLaListaSobreElCodigoDelLlamador) {
    // "09" finds Zamora, shown zero-filled as 9. "" and "99" match no row, so the list opens on
    // its first row and Enter chooses that row. Where "99" lists no municipality, the list opens
    // with no selection, and Enter leaves the code at "1".
    const struct {
        const char* codigo;
        const char* where;  // lookMunicipios2 by province; none: lookProvincias
        const char* fila;   // "" the first; nullptr none
        const char* eligeCodigo;
    } casos[] = {
        {"9", nullptr, "Zamora", "9"}, {"09", nullptr, "Zamora", "9"},  // shown zero-filled
        {"", nullptr, "", nullptr},    {"99", nullptr, "", nullptr},
        {"1", "99", nullptr, "1"},  // no municipality there: Enter chooses nothing
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.codigo) + (c.where ? " in lookMunicipios2" : ""));
        codigo.setText(QString::fromLatin1(c.codigo));
        QString primera;
        provincias(
            [&](QWidget* v) {
                QTableView* grd = rejilla(v, "grdLook");
                EXPECT_EQ(QApplication::focusWidget(), grd);
                EXPECT_EQ(v->findChild<QTabWidget*>(QStringLiteral("vseTab"))->currentIndex(), 0);
                // Keeps the first row's text, so the description can be checked when Enter chose
                // that row.
                primera = grd->model()->index(0, 0).data().toString();
                if (!c.fila) {
                    EXPECT_FALSE(grd->selectionModel()->hasSelection());
                } else {
                    EXPECT_EQ(grd->currentIndex().column(), 0);
                    EXPECT_EQ(grd->currentIndex().data().toString(),
                              *c.fila ? QString::fromUtf8(c.fila) : primera);
                }
                test::tecla(Qt::Key_Return);
                // Enter closed the picker when it chose a row. Otherwise Esc closes it.
                if (v->isVisible()) test::tecla(Qt::Key_Escape);
            },
            c.where ? QStringLiteral("lookMunicipios2") : QStringLiteral("lookProvincias"),
            c.where ? QString::fromLatin1(c.where) : QString());
        if (c.eligeCodigo)
            EXPECT_EQ(codigo.text(), QString::fromLatin1(c.eligeCodigo));
        else
            EXPECT_EQ(descripcion.text(), primera);
    }
}

// Enter on a focused letter button presses it and chooses nothing; typed letters find a row.
TEST_F(Buscadores, EnterEnUnBotonDeLetrasLoPulsa) {
    descripcion.setText("Antes");
    provincias([&](QWidget* v) {
        // Enter on the focused button presses it, which applies the "mnñ" filter without choosing.
        boton(v, "mnñ")->setFocus();
        test::tecla(Qt::Key_Return);
        ASSERT_TRUE(v->isVisible());
        QTableView* grd = rejilla(v, "grdLook");
        EXPECT_EQ(ordenada(columna(grd)), QStringList({"Madrid", "Navarra", "Ñora"}));
        grd->setFocus();
        // Typing "na" in the focused grid moves to Navarra, and Enter then chooses it.
        test::teclearTexto(QStringLiteral("na"));
        test::tecla(Qt::Key_Return);
    });
    EXPECT_EQ(descripcion.text(), QStringLiteral("Navarra"));
}

// Counts the presses of Enter and Esc that reach a control.
class PulsacionesIntroEsc : public QObject {
  public:
    int cuantas = 0;

  protected:
    // Only counts key presses. Returning false lets every event go on to the control.
    bool eventFilter(QObject*, QEvent* evento) override {
        if (evento->type() == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent*>(evento)->key();
            if (k == Qt::Key_Return || k == Qt::Key_Escape) ++cuantas;
        }
        return false;
    }
};

// The picker's rows by the keyboard, opened by F4 from a field of a dialog that Esc leaves, as
// a detail editor: Enter on a row chooses it and Esc leaves the picker, once, however a held key
// repeats; what a held key still sends once the picker has closed reaches nothing under it. An
// Enter pressed before the picker opened chooses nothing at its release.
TEST_F(Buscadores, EnterEnUnaFilaEligeYEscSaleUnaVezPorPulsacion) {
    QDialog dialogo;
    auto* capa = new QVBoxLayout(&dialogo);
    // The field is named as the province code field. Its F4 button and the "Buscar" button both
    // open the picker through BuscarCodigo.
    auto* campo = new CampoTexto(&dialogo, QStringLiteral("fpCodPrv"));
    auto* nombre = new CampoTexto(&dialogo, QStringLiteral("fpProvincia"));
    auto* abrir = new QPushButton(QStringLiteral("Buscar"), &dialogo);
    for (QWidget* w : std::initializer_list<QWidget*>{campo, nombre, abrir}) capa->addWidget(w);
    campo->ponBoton(true);
    const auto buscarProvincia = [&] {
        BuscarCodigo(campo, nombre, QStringLiteral("lookProvincias"));
    };
    QObject::connect(campo, &CampoTexto::botonPulsado, buscarProvincia);
    QObject::connect(abrir, &QPushButton::clicked, buscarProvincia);
    PulsacionesIntroEsc debajo;
    // The filter counts Enter and Esc presses that reach the field once the picker has closed and
    // the focus has gone back to it.
    campo->installEventFilter(&debajo);
    dialogo.show();
    QApplication::setActiveWindow(&dialogo);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialogo));

    using test::Repeticion;
    const struct {
        const char* nombre;
        Qt::Key tecla;
        int repeticiones;
        Repeticion como;
    } casos[] = {
        {"Enter", Qt::Key_Return, 0, Repeticion::Marcada},
        {"Enter held", Qt::Key_Return, 12, Repeticion::Marcada},
        {"Enter held, repeats unflagged", Qt::Key_Return, 12, Repeticion::SinMarcar},
        {"Esc", Qt::Key_Escape, 0, Repeticion::Marcada},
        {"Esc held", Qt::Key_Escape, 12, Repeticion::Marcada},
        {"Esc held, repeats unflagged", Qt::Key_Escape, 12, Repeticion::SinMarcar},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        campo->setText(QStringLiteral("1"));
        nombre->setText(QStringLiteral("Antes"));
        campo->setFocus();
        debajo.cuantas = 0;
        QString fila;
        bool abierto = true;
        // F4 on the focused field opens the picker. The callback then runs inside it.
        test::conModal([] { test::tecla(Qt::Key_F4); },
                       [&](QWidget* v) {
                           QTableView* grd = rejilla(v, "grdLook");
                           ASSERT_EQ(QApplication::focusWidget(), grd);
                           test::tecla(Qt::Key_Down);
                           // Keeps the text of the row Down moved to. An Enter must write that
                           // text as the description.
                           fila = grd->currentIndex().siblingAtColumn(0).data().toString();
                           if (c.repeticiones == 0)
                               test::tecla(c.tecla);
                           else
                               test::mantenerTecla(c.tecla, c.repeticiones, c.como);
                           abierto = v->isVisible();
                           // Closes a picker the key left open, so that the next case still runs.
                           if (abierto) v->close();
                       });
        EXPECT_FALSE(abierto) << "the picker stayed open";
        EXPECT_EQ(nombre->text(), c.tecla == Qt::Key_Return ? fila : QStringLiteral("Antes"));
        EXPECT_TRUE(dialogo.isVisible()) << "Esc left the dialog too";
        // A repeat arriving after the picker closed would land on the field and be counted here.
        EXPECT_EQ(debajo.cuantas, 0) << "the key reached the dialog";
        // Stops the loop if Esc also closed the dialog, since later cases need it open.
        ASSERT_TRUE(dialogo.isVisible());
    }

    abrir->setFocus();
    bool abierto = false;
    // Only the press of Enter reaches "Buscar" before the picker opens, and the release arrives
    // inside the picker.
    test::conModal([] { test::pulsarTecla(Qt::Key_Return); },
                   [&](QWidget* v) {
                       test::soltarTecla(Qt::Key_Return);
                       abierto = v->isVisible();
                       test::tecla(Qt::Key_Escape);
                   });
    EXPECT_TRUE(abierto) << "the release of an Enter pressed before it chose";
    EXPECT_EQ(nombre->text(), QStringLiteral("Antes"));
}

TEST_F(Buscadores, MantenerCargadaLaListaLaEncuentraComoSeDejo) {
    auto primera = provincias([&](QWidget* v) {
        // Leaves a letter filter and a search in place before ticking the box, so the state to be
        // kept is not the default.
        boton(v, "mnñ")->click();
        buscar(v, "ora");
        mantener(v, 1)->click();
        // Ticking the search tab's box ticks the list tab's box too, which is hidden.
        EXPECT_TRUE(mantener(v, 0)->isChecked()) << "the two boxes agree";
        EXPECT_TRUE(mantener(v, 0)->isHidden());
        dobleClic(rejilla(v, "grdBuscar"), 0);
    });
    EXPECT_EQ(descripcion.text(), QStringLiteral("Ñora"));
    // Choosing with the box ticked only hid the picker, so the same instance is still there.
    ASSERT_FALSE(primera.expired()) << "only hidden";

    // Rows added meanwhile are not read: the list is as it was left, opened on the list at the
    // caller's code.
    gBaseDatos->exec(QStringLiteral("INSERT INTO PROVINCIAS VALUES (11, 'Murcia', 'N')"));
    auto segunda = provincias([&](QWidget* v) {
        EXPECT_EQ(v->findChild<QTabWidget*>(QStringLiteral("vseTab"))->currentIndex(), 0);
        EXPECT_EQ(v->findChild<QLineEdit*>(QStringLiteral("txtBuscar"))->text(), "ora");
        EXPECT_EQ(columna(rejilla(v, "grdBuscar")), QStringList({"Ñora", "Zamora"}));
        EXPECT_EQ(columna(rejilla(v, "grdLook")), QStringList({"Madrid", "Navarra", "Ñora"}));
        // The list reopens on tab 0 with its filter and search, at the row of the caller's code 3.
        EXPECT_EQ(rejilla(v, "grdLook")->currentIndex().data().toString(), "Ñora");
        test::tecla(Qt::Key_Escape);  // hidden again
    });
    EXPECT_EQ(segunda.lock(), primera.lock());

    // Opened for another code, both grids stand on it, the search grid on no row without it;
    // a letter filter that hides the code gives way.
    const struct {
        const char* codigo;
        int filas;
        const char* lista;
        const char* busqueda;
    } otros[] = {{"5", 3, "Madrid", ""}, {"9", 11, "Zamora", "Zamora"}};
    // Code 5 (Madrid) is inside the "mnñ" filter, so 3 rows stay, and the search grid has no
    // current row because Madrid is not among the "ora" results. Code 9 (Zamora) is outside the
    // filter, so the filter gives way. All 11 rows are shown, Murcia included, and the search grid
    // stands on Zamora.
    for (const auto& c : otros) {
        codigo.setText(QString::fromLatin1(c.codigo));
        provincias([&](QWidget* v) {
            QTableView* grdBuscar = rejilla(v, "grdBuscar");
            EXPECT_EQ(columna(rejilla(v, "grdLook")).size(), c.filas) << c.codigo;
            EXPECT_EQ(rejilla(v, "grdLook")->currentIndex().data().toString(), c.lista);
            EXPECT_EQ(grdBuscar->currentIndex().data().toString(), c.busqueda);
            EXPECT_EQ(grdBuscar->selectionModel()->hasSelection(), *c.busqueda != 0);
            test::tecla(Qt::Key_Escape);
        });
    }

    // Another query reads its own list; the close box unloads even with the box ticked.
    auto tercera = provincias(
        [&](QWidget* v) {
            QTableView* grd = rejilla(v, "grdLook");
            // The municipality query reads its own two rows rather than the kept province list.
            EXPECT_EQ(columna(grd), QStringList({"Peñarrubia", "Villaverde"}));
            EXPECT_TRUE(descripcionDeDiseno(grd, 2600)) << grd->columnWidth(0);  // three fields
            EXPECT_GE(grd->columnWidth(1), pixelesDeTwips(grd, 800));
            EXPECT_GE(grd->columnWidth(2), pixelesDeTwips(grd, 850));
            EXPECT_EQ(columna(rejilla(v, "grdBuscar")), QStringList());
            // The box shows as ticked, yet closing with the close box still unloads the picker.
            EXPECT_TRUE(mantener(v, 1)->isChecked());
            v->close();
        },
        QStringLiteral("lookTodos los municipios2"));
    EXPECT_TRUE(tercera.expired());
}

TEST_F(Buscadores, UnaListaMantenidaSeLeeDeNuevoSiLaBaseDeDatosSeReabrio) {
    provincias([&](QWidget* v) {
        mantener(v, 1)->click();
        test::tecla(Qt::Key_Escape);
    });
    // A compaction closes the database and opens a new connection to it.
    gBaseDatos.reset();
    gBaseDatos = carpeta.abrir();
    gBaseDatos->exec(QStringLiteral("INSERT INTO PROVINCIAS VALUES (11, 'Murcia', 'N')"));
    provincias([&](QWidget* v) {
        EXPECT_TRUE(columna(rejilla(v, "grdLook")).contains(QStringLiteral("Murcia")));
        v->close();
    });
}

// A name too long for the design: the window grows to it, as far as its screen allows, and the
// widths hold after a letter filter and in a search.
TEST_F(Buscadores, LaVentanaCreceHastaLaPantallaParaVerEnteraLaLista) {
    const struct {
        int letras;
        bool cabe;
    } casos[] = {{40, true}, {600, false}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.letras);
        // A 40-letter name fits once the window grows, while a 600-letter name cannot fit even on
        // the whole screen.
        const QString largo = QStringLiteral("Bw").repeated(caso.letras / 2);
        gBaseDatos->execute(
            QStringLiteral("UPDATE PROVINCIAS SET D_PROVINCIA = ? WHERE C_PROVINCIA = 2"), {largo});
        provincias([&](QWidget* v) {
            // Lets pending resize and layout events run before the widths are measured.
            QApplication::processEvents();
            QTableView* grd = rejilla(v, "grdLook");
            const QRect libre = v->screen()->availableGeometry();
            EXPECT_LE(v->width(), libre.width());
            // The window is wider than 6345 twips, and no wider than its screen's free area.
            EXPECT_GT(v->width(), pixelesDeTwips(v, 6345)) << "it grew";
            const int anchos = grd->columnWidth(0) + grd->columnWidth(1);
            const auto enVista = [&] {
                EXPECT_EQ(grd->horizontalScrollBar()->isVisible(), !caso.cabe);
                if (caso.cabe) {
                    EXPECT_LE(anchos, grd->viewport()->width());
                }
                // The first column stays wide enough for the long name's text, whether or not it
                // fits.
                EXPECT_GE(grd->columnWidth(0), QFontMetricsF(grd->font()).horizontalAdvance(largo));
            };
            enVista();
            // The renamed province starts with "B", so it stays under "abc", and the total column
            // width must not change.
            boton(v, "abc")->click();
            EXPECT_EQ(grd->columnWidth(0) + grd->columnWidth(1), anchos);
            enVista();
            buscar(v, QStringLiteral("Bw"));
            // Only the long name contains "Bw". The search grid's first column is at least as wide
            // as the list's.
            EXPECT_EQ(columna(rejilla(v, "grdBuscar")), QStringList({largo}));
            EXPECT_GE(rejilla(v, "grdBuscar")->columnWidth(0), grd->columnWidth(0));
            v->close();
        });
    }
}

TEST_F(Buscadores, UnaConsultaQueNoExisteDejaLaListaVacia) {
    provincias(
        [&](QWidget* v) {
            QTableView* grd = rejilla(v, "grdLook");
            EXPECT_EQ(grd->model()->rowCount(), 0);
            boton(v, "abc")->click();  // nothing to filter
            EXPECT_EQ(grd->model()->rowCount(), 0);
            EXPECT_FALSE(boton(v, "Todos")->isEnabled());
            v->close();
        },
        QStringLiteral("lookNoExiste"));
}

// A list without rows shows that it has the focus, as one with rows does on its current row:
// the list of a query without rows, and the search's list before a search, look other with the
// focus than once Tab has taken it on.
TEST_F(Buscadores, UnaListaSinFilasMuestraQueTieneElFoco) {
    provincias(
        [&](QWidget* v) {
            QApplication::setActiveWindow(v);
            ASSERT_TRUE(QTest::qWaitForWindowActive(v));
            const auto conYSinFoco = [&](QTableView* grd) {
                ASSERT_EQ(grd->model()->rowCount(), 0);
                // Focus by Tab reason, so that the focus is drawn as it is for a user tabbing in.
                grd->setFocus(Qt::TabFocusReason);
                QApplication::processEvents();
                ASSERT_EQ(QApplication::focusWidget(), grd);
                const QImage con = grd->grab().toImage();
                test::tecla(Qt::Key_Tab);
                QApplication::processEvents();
                ASSERT_NE(QApplication::focusWidget(), grd);
                // The grab with focus must differ from the grab after Tab has moved the focus
                // away.
                EXPECT_TRUE(grd->grab().toImage() != con) << "no focus seen";
            };
            {
                SCOPED_TRACE("grdLook");
                conYSinFoco(rejilla(v, "grdLook"));
            }
            v->findChild<QTabWidget*>(QStringLiteral("vseTab"))->setCurrentIndex(1);
            {
                SCOPED_TRACE("grdBuscar");
                conYSinFoco(rejilla(v, "grdBuscar"));
            }
            v->close();
        },
        QStringLiteral("lookNoExiste"));
}

TEST_F(Buscadores, ElBuscadorDeTextosDevuelveTextosYInformaDeSusFallos) {
    test::GuionInstalado guion;
    // The installed script expects one error report, from procedure cmdBuscar.
    guion->esperaError(QStringLiteral("cmdBuscar"));
    auto p = frmLookupRejilla::instancia();
    p->LetTexto1("7");
    p->LetTexto2("Centro anterior");
    p->LetTexto3("Tercero");
    p->sTabla = QStringLiteral("Look Kevos Todas");
    test::conModal([&] { p->Mostrar(); },
                   [&](QWidget* v) {
                       // The title is the table name without "Look", leaving its leading space.
                       EXPECT_EQ(v->windowTitle(), QStringLiteral(" Kevos Todas"));
                       EXPECT_EQ(iContextoAyuda(*v), 53);
                       QTableView* grd = rejilla(v, "grdLook");
                       EXPECT_GE(grd->columnWidth(0), pixelesDeTwips(grd, 3000));
                       // SetUp emptied KEVOS, so the only row is the placeholder, and column 1 is
                       // right-aligned.
                       EXPECT_EQ(columna(grd), QStringList({"«No hay filas»"}));
                       EXPECT_TRUE(aLaDerecha(grd, 1));
                       // A list the database can no longer read: reported, rows kept.
                       gBaseDatos->exec(QStringLiteral("DROP TABLE KEVOS"));
                       // With the table dropped, the filter fails. The error is reported once, and
                       // the old rows stay.
                       boton(v, "abc")->click();
                       EXPECT_EQ(columna(grd), QStringList({"«No hay filas»"}));
                       test::tecla(Qt::Key_Escape);
                   });
    // Esc returns the texts the caller gave, unchanged.
    EXPECT_EQ(p->GetTexto1(), QStringLiteral("7")) << "cancelled: the texts given";
    EXPECT_EQ(p->GetTexto2(), QStringLiteral("Centro anterior"));
    ASSERT_EQ(guion->errores().size(), 1u);
    EXPECT_EQ(guion->errores()[0].objeto, QStringLiteral("frmLookupRejilla"));
    EXPECT_EQ(guion->errores()[0].procedimiento, QStringLiteral("cmdBuscar"));
}

TEST_F(Buscadores, ElBuscadorAnchoDeCursosOcultaElCodigoYLoDevuelve) {
    auto p = frmLookupRejillaWidth::instancia();
    p->LetTexto3("Previo");
    // Type "M" keeps only courses 01 and 02, listed by name.
    p->LetTipoActividad("M");
    p->sTabla = QStringLiteral("lookTodosCursosManipuladores");
    p->sWhere = QStringLiteral("1|7");
    test::conModal([&] { p->Mostrar(); },
                   [&](QWidget* v) {
                       EXPECT_EQ(v->windowTitle(), QStringLiteral("TodosCursosManipuladores"));
                       QTableView* grd = rejilla(v, "grdLook");
                       EXPECT_EQ(columna(grd), QStringList({"Envasado", "Manipulación"}));
                       // The code column is hidden, both before and after the filter.
                       EXPECT_TRUE(grd->isColumnHidden(1));
                       EXPECT_EQ(grd->model()->headerData(2, Qt::Horizontal).toString(),
                                 QStringLiteral("Observaciones"));
                       // Beside the course, in sight.
                       EXPECT_LE(grd->columnViewportPosition(2) + grd->columnWidth(2),
                                 grd->viewport()->width());
                       boton(v, "mnñ")->click();  // the layout holds after a filter
                       EXPECT_TRUE(grd->isColumnHidden(1));
                       // Choosing Manipulación returns the hidden code "01", and its observations,
                       // "Prácticas", replace "Previo".
                       dobleClic(grd, 0);
                   });
    EXPECT_EQ(p->GetTexto1(), QStringLiteral("01"));
    EXPECT_EQ(p->GetTexto2(), QStringLiteral("Manipulación"));
    EXPECT_EQ(p->GetTexto3(), QStringLiteral("Prácticas"));
}

}  // namespace
}  // namespace pi
