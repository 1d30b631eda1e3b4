// Every window and dialog of the program, opened as the program opens it, fits a laptop's
// 1366 × 768 screen with all its buttons inside it.
#include "Programa.h"
#include "TeclasLista.h"

#include "api/SeccionesApi.h"
#include "api/ui/SeccionSolicitudes.h"
#include "api/ui/frmSolicitudes.h"
#include "app/BaseDatos.h"
#include "app/Globales.h"
#include "app/Trabajando.h"
#include "app/ui/frmAcerca.h"
#include "app/ui/frmError.h"
#include "app/ui/frmMsg.h"
#include "app/ui/frmTrabajando.h"
#include "common/Detalle.h"
#include "common/ui/MarcoRejilla.h"
#include "common/ui/frmLookUp.h"
#include "detail/ui/EditoresDetalle.h"
#include "detail/ui/frmExplotaciones.h"
#include "detail/ui/frmProductoresSinAsignar.h"
#include "detail/ui/frmSeleccionar.h"
#include "detail/ui/frmMostrarServiciosT.h"
#include "common/ui/Foco.h"
#include "operator/ui/AbrirEditorOperador.h"
#include "operator/ui/SeccionRejilla.h"
#include "operator/ui/frmRegistroOperador.h"
#include "platform/report/Informe.h"
#include "platform/widgets/BarraHerramientas.h"
#include "platform/widgets/CampoFecha.h"
#include "platform/widgets/Consulta.h"
#include "platform/widgets/RejillaTabla.h"
#include "platform/widgets/VistaTabla.h"
#include "platform/shell/InteraccionQt.h"
#include "reports/ui/frmVistaPrevia.h"
#include "support/LectorPantalla.h"
#include "support/Soporte.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QStyleOptionViewItem>
#include <QTabBar>
#include <QTableView>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

using namespace pi;

namespace {

QString u(const char* t) {
    return QString::fromUtf8(t);
}

// The laptop screen, and what the window manager adds around a window's client area: its
// borders and its title bar.
constexpr QSize kPantalla(1366, 768);
constexpr int kBordes = 2 * 4;
constexpr int kTitulo = 30;

// Whether `w` is drawn whole: inside every widget above it, up to the window.
bool aLaVista(const QWidget* w) {
    const QWidget* ventana = w->window();
    QRect r = w->rect();
    for (const QWidget* p = w; p != ventana; p = p->parentWidget()) {
        r.translate(p->pos());
        if (!p->parentWidget()->rect().contains(r)) return false;
    }
    return true;
}

// Inside a scrolled area: reached by scrolling, not by the window's size.
bool desplazable(const QWidget* w) {
    for (const QWidget* p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
        if (auto* a = qobject_cast<const QAbstractScrollArea*>(p->parentWidget()))
            if (a->viewport() == p) return true;
    return false;
}

// The window as it is now: it fits the screen with its frame, it can be made to fit when it
// can be resized, and every button and field it shows lies whole inside it.
void cabe(QWidget* w, const QString& nombre, std::map<QString, QSize>* tamanos = nullptr) {
    SCOPED_TRACE(nombre.toStdString());
    QApplication::processEvents();
    ASSERT_TRUE(w->isVisible());
    if (tamanos) (*tamanos)[nombre] = w->size();
    const QSize maximo(kPantalla.width() - kBordes, kPantalla.height() - kTitulo - kBordes);
    const bool maximizada = w->isMaximized();
    EXPECT_TRUE(maximizada || (w->width() <= maximo.width() && w->height() <= maximo.height()))
        << "opens at " << w->width() << "×" << w->height();
    EXPECT_LE(w->minimumWidth(), maximo.width());
    EXPECT_LE(w->minimumHeight(), maximo.height());
    const QSize visto = maximizada ? maximo : w->size();
    for (QWidget* c : w->findChildren<QWidget*>()) {
        const bool control = qobject_cast<QAbstractButton*>(c) || qobject_cast<QLineEdit*>(c) ||
                             qobject_cast<QComboBox*>(c);
        if (!control || !c->isVisible() || c->window() != w || desplazable(c)) continue;
        // The text of a combo box or a spin box is part of it.
        if (qobject_cast<QLineEdit*>(c) && (qobject_cast<QComboBox*>(c->parentWidget()) ||
                                            c->parentWidget()->inherits("QAbstractSpinBox")))
            continue;
        const QRect r(c->mapTo(w, QPoint(0, 0)), c->size());
        EXPECT_TRUE(aLaVista(c) && QRect(QPoint(0, 0), visto).contains(r))
            << c->metaObject()->className() << " " << c->objectName().toStdString() << " \""
            << (qobject_cast<QAbstractButton*>(c)
                    ? qobject_cast<QAbstractButton*>(c)->text().toStdString()
                    : std::string())
            << "\" at " << r.x() << "," << r.y() << " " << r.width() << "×" << r.height()
            << " outside " << visto.width() << "×" << visto.height();
    }
}

// Whether a cell's text shows whole: the room the style leaves the text of that cell, as the
// grid's delegate elides it.
bool textoEntero(const QTableView& g, const QModelIndex& celda) {
    QStyleOptionViewItem o;
    o.initFrom(&g);
    o.rect = g.visualRect(celda);
    o.features = QStyleOptionViewItem::HasDisplay;
    o.text = celda.data(Qt::DisplayRole).toString();
    o.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    QStyle* estilo = g.style();
    const QRect texto = estilo->subElementRect(QStyle::SE_ItemViewItemText, &o, &g);
    const int margen = estilo->pixelMetric(QStyle::PM_FocusFrameHMargin, &o, &g) + 1;
    return QFontMetricsF(g.font()).horizontalAdvance(o.text) <= texto.width() - 2 * margen;
}

// Whether a column's heading shows whole: its text, with the header's margin on either side,
// inside the section.
bool tituloEntero(const QTableView& g, int columna) {
    const QHeaderView* h = g.horizontalHeader();
    const QString titulo = g.model()->headerData(columna, Qt::Horizontal).toString();
    const int margen = h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
    return h->fontMetrics().horizontalAdvance(titulo) + 2 * margen <= h->sectionSize(columna);
}

// Every shown column of a grid: its heading and the value of each row whole; the texts that
// were not.
QStringList cortados(const QTableView& g) {
    QStringList r;
    for (int c = 0; c < g.model()->columnCount(); ++c) {
        if (g.isColumnHidden(c)) continue;
        const QString titulo = g.model()->headerData(c, Qt::Horizontal).toString();
        if (!tituloEntero(g, c)) r << u("heading ") + titulo;
        for (int f = 0; f < g.model()->rowCount(); ++f)
            if (!textoEntero(g, g.model()->index(f, c)))
                r << titulo + u(": ") + g.model()->index(f, c).data().toString();
    }
    return r;
}

// Where Tab stops in the window as it is now, in the order it takes them from the first: the
// controls shown and enabled that take the focus by Tab (a combo box's text stands for it).
QList<QWidget*> paradasTab(QWidget* ventana) {
    QList<QWidget*> paradas;
    for (QWidget* w = ventana->nextInFocusChain(); w != ventana; w = w->nextInFocusChain())
        if (w->window() == ventana && w->isVisible() && w->isEnabled() &&
            (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy())
            paradas << w;
    return paradas;
}

// What is placed for reading: the outermost frame holding the control and not the other one
// (a frame is read whole, as the cycles of a greenhouse side by side), else the control.
QWidget* leido(QWidget* w, const QWidget* otro, const QWidget* ventana) {
    QWidget* r = w;
    for (QWidget* p = w->parentWidget(); p && p != ventana; p = p->parentWidget())
        if (qobject_cast<QGroupBox*>(p) && !p->isAncestorOf(otro)) r = p;
    return r;
}

// Read before: on a line above, or on the same line (the two overlap in height) to the left.
bool leidoAntes(QWidget* a, QWidget* b, QWidget* ventana) {
    QWidget* pa = leido(a, b, ventana);
    QWidget* pb = leido(b, a, ventana);
    const QRect ra(pa->mapTo(ventana, QPoint(0, 0)), pa->size());
    const QRect rb(pb->mapTo(ventana, QPoint(0, 0)), pb->size());
    if (ra.top() <= rb.bottom() && rb.top() <= ra.bottom()) return ra.left() < rb.left();
    return ra.top() < rb.top();
}

// On every page, Tab goes round the fields in the order they are read: once round the
// window it has gone back up (or left) only once; and it never stops at a box only the
// program fills, but in a window only looked at, where every box is read.
void tabulacion(QWidget* ventana, const QString& nombre) {
    SCOPED_TRACE(nombre.toStdString());
    cadaPagina(ventana, [&] {
        const QList<QWidget*> paradas = paradasTab(ventana);
        QStringList orden;
        int atras = 0;
        for (qsizetype i = 0; i < paradas.size(); ++i) {
            QWidget* w = paradas[i];
            orden << w->objectName();
            if (auto* campo = qobject_cast<QLineEdit*>(w); campo && !enConsulta(campo)) {
                EXPECT_FALSE(campo->isReadOnly()) << w->objectName().toStdString();
            }
            if (leidoAntes(paradas[(i + 1) % paradas.size()], w, ventana)) ++atras;
        }
        EXPECT_LE(atras, 1) << orden.join(QLatin1Char(' ')).toStdString();
    });
}

// Part of a grid's rows (a cell being typed into).
bool enRejilla(const QWidget* w) {
    for (const QWidget* p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
        if (auto* v = qobject_cast<const QAbstractItemView*>(p->parentWidget()))
            if (v->viewport() == p) return true;
    return false;
}

// Every control shown on the page as it is now lies whole inside the window, once its page is
// scrolled to it; every grid keeps two rows in sight.
void alcanzables(QWidget* ventana) {
    for (QWidget* c : ventana->findChildren<QWidget*>()) {
        const bool control = qobject_cast<QAbstractButton*>(c) || qobject_cast<QLineEdit*>(c) ||
                             qobject_cast<QComboBox*>(c) || qobject_cast<QLabel*>(c) ||
                             qobject_cast<RejillaTabla*>(c);
        if (!control || !c->isVisible() || c->window() != ventana || enRejilla(c)) continue;
        QWidget* vista = ventana;
        for (QWidget* p = c->parentWidget(); p != ventana; p = p->parentWidget())
            if (auto* area = qobject_cast<QScrollArea*>(p)) {
                area->ensureWidgetVisible(c, 0, 0);
                vista = area->viewport();
                break;
            }
        const QRect r(c->mapTo(ventana, QPoint(0, 0)), c->size());
        const QRect dentro(vista->mapTo(ventana, QPoint(0, 0)), vista->size());
        EXPECT_TRUE(dentro.contains(r) && ventana->rect().contains(r))
            << c->metaObject()->className() << " " << c->objectName().toStdString() << " at "
            << r.x() << "," << r.y() << " " << r.width() << "×" << r.height();
        if (auto* rejilla = qobject_cast<RejillaTabla*>(c)) {
            EXPECT_GE(rejilla->viewport()->height(),
                      2 * rejilla->verticalHeader()->defaultSectionSize())
                << c->objectName().toStdString();
        }
    }
}

// One page, for the preview.
class InformeVacio : public report::Informe {
  public:
    int paginas() const override { return 1; }
    void render(QPainter&, int) const override {}
};

class Pantalla : public Programa {
  protected:
    using Visita = std::function<void(QWidget* ventana, const QString& nombre)>;

    Pantalla() : Programa(true) {}

    // The start-up form, then each detail editor of the request editors opened for a new row,
    // handed to `usar` while it is shown (and closed after it).
    void inicioYDetallesNuevos(const std::function<void(QWidget* ventana)>& usar) {
        usar(&inicio_);
        cadaEditorSolicitud([&](QMainWindow& editor, const QString&) {
            RespuestasNo respuestas;
            cadaDetalle(editor,
                        [&](QWidget* w, bool, MarcoRejilla&) {
                            QApplication::processEvents();
                            usar(w);
                            qobject_cast<QDialog*>(w)->reject();
                        },
                        {"ID_Insertarnuevo"});
        });
    }

    // Every window and dialog of the program, opened as the user opens it, handed to
    // `visitar` while it is shown.
    void cadaVentana(const Visita& visitar) {
        visitar(&inicio_, u("frmPrincipalSolicitud"));

        // Both request editors, for each request type, with every detail editor they open. A
        // refusal of a tool (a section that needs another first) is only answered; a failure
        // fails the test.
        cadaEditorSolicitud([&](QMainWindow& editor, const QString& nombre) {
            visitar(&editor, nombre);
            RespuestasNo respuestas;
            cadaDetalle(editor, [&](QWidget* w, bool, MarcoRejilla&) {
                visitar(w, w->objectName());
                if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
            });
        });
        auto* operador = qobject_cast<frmRegistroOperador*>(visible());
        ASSERT_TRUE(operador);

        // The lists and pickers the editors open.
        test::conModal([&] { MostrarExplotacionesSolicitud(operador, 1, true); },
                       [&](QWidget* w) {
                           visitar(w, u("frmExplotaciones"));
                           w->close();
                       });
        test::conModal(
            [&] {
                frmSeleccionar f(operador);
                f.ListaId(QString());
                f.Filas(0);
                f.exec();
            },
            [&](QWidget* w) {
                visitar(w, u("frmSeleccionar"));
                qobject_cast<QDialog*>(w)->reject();
            });
        test::conModal(
            [&] {
                MostrarProductoresSinAsignar(
                    operador, gAccesoDatos->LeerLista(
                                  u("SELECT * FROM SOL_PRODUCTORES_API WHERE CI_SOLICITUD = 1")));
            },
            [&](QWidget* w) {
                visitar(w, u("Productores no asignados"));
                w->close();
            });
        for (int variante = 0; variante < 3; ++variante) {
            test::conModal(
                [&] {
                    if (variante == 0) {
                        QLineEdit codigo, nombre;
                        BuscarCodigo(&codigo, &nombre, u("lookProvincias"));
                    } else if (variante == 1) {
                        auto f = frmLookupRejilla::instancia();
                        f->sTabla = u("lookProvincias");
                        f->Mostrar();
                    } else {
                        auto f = frmLookupRejillaWidth::instancia();
                        f->LetTipoActividad(u("O"));
                        f->sTabla = u("lookTodosCursosObtentores");
                        f->sWhere = u("1|10");
                        f->Mostrar();
                    }
                },
                [&](QWidget* w) {
                    visitar(w, w->objectName());
                    w->close();
                });
        }

        // The preview, the progress window, the messages, the error report, the about box.
        InformeVacio informe;
        frmVistaPrevia vista([](QPrinter&, QWidget*) { return false; }, operador);
        vista.oInforme(&informe);
        vista.Orientacion(1);
        vista.RunReport();
        vista.showMaximized();
        visitar(&vista, u("frmVistaPrevia"));
        vista.close();

        auto progreso = CargarTrabajando(CargarFrmTrabajando);
        progreso->mostrar();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == u("frmTrabajando") && w->isVisible())
                visitar(w, u("frmTrabajando"));
        progreso.reset();

        for (const char* tipo : {"M", "P", "OM", "IM"})
            test::conModal([&] { MostrarFrmMsg(u("¿Desea continuar?"), u(tipo)); },
                           [&](QWidget* w) {
                               visitar(w, u("frmMsg ") + u(tipo));
                               w->close();
                           });
        test::conModal(
            [&] {
                MostrarFrmError(InformeError{u("frmRegistroOperador"), u("Form_Load"), 3343,
                                             u("No se puede abrir la base de datos."), true});
            },
            [&](QWidget* w) {
                visitar(w, u("frmError"));
                w->close();
            });
        test::conModal(MostrarFrmAcerca, [&](QWidget* w) {
            visitar(w, u("frmAcerca"));
            w->close();
        });
        InteraccionQt sistema;
        test::conModal(
            [&] {
                sistema.mensajeSistema(
                    u("ZERVA_REDIR"),
                    u("No se encontró la base de datos PI.mdb. Presione el botón "
                      "Aceptar para intentar localizarla usted mismo"),
                    Botones::AceptarCancelar, Icono::Informacion);
            },
            [&](QWidget* w) {
                visitar(w, u("mensaje del sistema"));
                w->close();
            });
    }
};

}  // namespace

// At opening every section grid shows whole the CIF/NIF, dates, codes and register numbers of
// its rows, in the font the program draws them with.
TEST_F(Pantalla, SectionGridsShowCodesDatesAndRegisterNumbersWhole) {
    using namespace numero_rejilla;
    // Each kind of value at its longest, with the widest letters a CIF/NIF can have.
    gBaseDatos->exec(
        u("UPDATE SOL_SERVICIOS_TECNICOS SET T_DNINIF_ST = '12345678W', T_CIFNIF = 'W1234567J', "
          "F_TITULACION = '2008-08-28', F_POSTGRADO = '2008-08-28';"
          "UPDATE SOL_PRODUCTORES_API SET T_CIFNIF = 'W1234567J', T_CODPOS = '41008', "
          "T_TELEFONO = '954000000', T_FAX = '954000000';"
          "UPDATE SOL_EXPLOTACIONES_AGRARIAS SET C_POLIGONO = 999, C_PARCELA = 99999, "
          "RECINTO = '99999', C_DIGOPC = '99', C_PARCELAAG = '41905999999999999999';"
          "UPDATE SOL_PARCELAS_API SET C_POLIGONO = 999, C_PARCELA = 99999, RECINTO = '99999';"));
    struct Rejilla {
        int seccion;
        std::vector<const char*> claves;
    };
    const std::vector<Rejilla> servicios = {
        {RejillaServTecnicos, {"T_DNINIF_ST", "T_CIFNIF", "F_TITULACION", "F_POSTGRADO"}}};
    const auto comprobar = [&](auto& editor, const std::vector<Rejilla>& rejillas) {
        QApplication::processEvents();
        for (const Rejilla& r : rejillas) {
            const RejillaTabla& g = *editor.seccion(r.seccion)->rejilla();
            ASSERT_GT(g.numFilas(), 0) << g.objectName().toStdString();
            for (const char* clave : r.claves) {
                SCOPED_TRACE(g.objectName().toStdString() + " " + clave);
                const int columna = g.posicionColumna(u(clave)) - 1;
                ASSERT_GE(columna, 0);
                EXPECT_FALSE(g.isColumnHidden(columna));
                for (int fila = 0; fila < g.numFilas(); ++fila) {
                    const QModelIndex celda = g.model()->index(fila, columna);
                    EXPECT_TRUE(textoEntero(g, celda))
                        << celda.data().toString().toStdString() << " in " << g.columnWidth(columna)
                        << " pixels";
                }
            }
        }
    };
    const auto cerrar = [&](QWidget* editor) {
        editor->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };

    auto* manipulacion =
        qobject_cast<frmRegistroOperador*>(aceptar("Solicitud de Inscripción de Operador"));
    ASSERT_TRUE(manipulacion);
    std::vector<Rejilla> m = servicios;
    m.push_back({RejillaManipuladores, {"C_REGISTRO"}});
    m.push_back({RejillaObtentores, {"C_REGISTRO"}});
    comprobar(*manipulacion, m);
    cerrar(manipulacion);

    gTipoSolicitud = 1;
    AbrirEditorOperadorConDetalle(u("O"), u("Solicitud de Inscripción de Operador"), inicio_,
                                  CrearEditorDetalle);
    auto* produccion = qobject_cast<frmRegistroOperador*>(visible());
    ASSERT_TRUE(produccion);
    std::vector<Rejilla> o = servicios;
    o.push_back({RejillaManipuladores, {"C_REGISTRO"}});
    o.push_back({RejillaProductores, {"T_CIFNIF", "T_CODPOS", "T_TELEFONO", "T_FAX"}});
    o.push_back(
        {RejillaExplotaciones, {"C_PARCELAAG", "C_POLIGONO", "C_PARCELA", "RECINTO", "C_DIGOPC"}});
    comprobar(*produccion, o);
    cerrar(produccion);

    auto* api = qobject_cast<frmSolicitudes*>(aceptar("Solicitud de Reconocimiento de API"));
    ASSERT_TRUE(api);
    comprobar(*api, {{RejillaProductores, {"T_CIFNIF", "T_CODPOS", "T_TELEFONO", "T_FAX"}},
                     {RejillaParcelas, {"Polígono", "Parcela", "recinto"}}});
    cerrar(api);
    auto* union_ =
        qobject_cast<frmSolicitudes*>(aceptar("Solicitud de Reconocimiento de Uniones de APIs"));
    ASSERT_TRUE(union_);
    comprobar(*union_, {{RejillaAPIs, {"C_REGISTRO_API"}}});
    cerrar(union_);
}

// At opening every grid of every request editor shows whole, in the font the program draws it
// with, its headings and the values of its rows; a declared quantity in the one form
// "100.000,00" wherever it is shown.
TEST_F(Pantalla, EveryGridShowsItsHeadingsAndValuesWholeAtOpening) {
    gBaseDatos->exec(
        u("UPDATE SOL_OPER_MANIPULADORES SET N_CANTIDAD = 100000 WHERE CI_OPERMAN = 9;"
          "UPDATE SOL_OPER_MANIPULADORES SET N_CANTIDAD = 250000 WHERE CI_OPERMAN = 10;"
          "UPDATE SOL_OPER_MANIPULADORES_M SET N_CANTIDAD = 100000;"
          "UPDATE SOL_OPER_PROVEEDORES SET N_CANTIDAD = 250000;"
          "UPDATE SOL_MARCAS_COMERCIALES_M SET N_CANTIDAD = 100000;"
          "UPDATE SOL_GARANTIA_ACTIVIDADES SET N_CANTIDAD = 100000;"
          "UPDATE SOL_ACTIVIDADES SET N_CANTIDAD = 900000;"
          "UPDATE SOL_ACTIVIDADES_M SET N_CANTIDAD = 900000;"));
    // Values each request editor must show, by grid and column.
    const QString m = u("Solicitud de Inscripción de Operador");
    const QString o = u("Solicitud de Inscripción de Operador (O)");
    const struct {
        QString editor;
        const char* rejilla;
        const char* clave;
        const char* texto;
    } valores[] = {
        {m, "jgrManipuladores", "N_CANTIDAD", "100.000,00"},
        {m, "jgrObtentores", "N_CANTIDAD", "250.000,00"},
        {m, "jgrMarcas", "N_CANTIDAD", "100.000,00"},
        {m, "jgrActividades_M", "N_CANTIDAD", "900.000,00"},
        {o, "jgrManipuladores", "N_CANTIDAD", "100.000,00"},
        {o, "jgrManipuladores", "N_CANTIDAD", "250.000,00"},
        {o, "jgrGarantias", "N_CANTIDAD", "100.000,00"},
        {o, "jgrActividades", "N_CANTIDAD", "900.000,00"},
        {o, "jgrExplotaciones", "D_UNIDAD", "Metros cuadrados"},
    };
    std::set<size_t> vistos;
    int rejillas = 0;
    cadaEditorSolicitud([&](QMainWindow& editor, const QString& nombre) {
        std::set<RejillaTabla*> revisadas;
        cadaPagina(&editor, [&] {
            for (RejillaTabla* g : editor.findChildren<RejillaTabla*>()) {
                if (!g->isVisible() || !revisadas.insert(g).second) continue;
                SCOPED_TRACE(g->objectName().toStdString());
                ++rejillas;
                EXPECT_EQ(cortados(*g), QStringList());
                for (size_t i = 0; i < std::size(valores); ++i) {
                    const auto& v = valores[i];
                    if (v.editor != nombre || g->objectName() != u(v.rejilla)) continue;
                    const QModelIndex primera =
                        g->model()->index(0, g->posicionColumna(u(v.clave)) - 1);
                    if (!g->model()
                             ->match(primera, Qt::DisplayRole, u(v.texto), 1, Qt::MatchExactly)
                             .isEmpty())
                        vistos.insert(i);
                }
            }
        });
    });
    EXPECT_GT(rejillas, 20);
    for (size_t i = 0; i < std::size(valores); ++i)
        EXPECT_TRUE(vistos.count(i)) << valores[i].rejilla << " " << valores[i].texto;
}

// The pickers, opened as the user opens them, show whole and in the list's view, with no
// horizontal bar, their headings (the field names) and values, and the first eight rows, as
// many as the list shows: F4 in a province, in the delivery province, in a municipality
// without a province (the province's code beside it), in the certification body, in a crop and
// in a producer's municipality (its cadastral code); and from a new service's courses the
// course pickers, whose columns are headed "Centro" or "Observaciones" after the course, and
// the training-centre picker.
TEST_F(Pantalla, EveryPickerShowsItsHeadingsAndValuesWhole) {
    // The lists as users have them: eight delivery provinces, the longest names of centres,
    // bodies, municipalities and crops.
    gBaseDatos->exec(
        u("INSERT INTO PROVINCIAS VALUES (4, 'ALMARAZA', 'S'), (11, 'CÁDAVA', 'S'),"
          "(14, 'CORDESA', 'S'), (18, 'GRENAZA', 'S'), (21, 'LA HUEBRA', 'S'),"
          "(23, 'JARALVA', 'S'), (30, 'MALVERA', 'S');"
          "INSERT INTO KEVOS VALUES (5, 'Centro de Formación Agroalimentaria de Palma del "
          "Sotillo', 14, 38);"
          "INSERT INTO ENTIDADES_CERT VALUES ('EC-04', 'Instituto Certificador del Olivar, S.A.');"
          "INSERT INTO MUNICIPIOS VALUES (41, 902, 906, 'Tres Villas del Llano de la Sierra');"
          "INSERT INTO PRODUCTOS VALUES (3, '1401', 'Hortalizas de hoja bajo invernadero', 'Kg',"
          " 23, 'A', 1, 0);"));
    RespuestasNo respuestas;
    std::map<QString, QStringList> vistos;
    // The list of the picker that `abrir` opens: its headings in order; then Esc closes it.
    const auto lista = [&](const std::function<void()>& abrir) {
        test::conModal(abrir, [&](QWidget* buscador) {
            QApplication::processEvents();
            auto* g = buscador->findChild<QTableView*>(u("grdLook"));
            ASSERT_TRUE(g);
            const QString tabla = buscador->windowTitle();
            SCOPED_TRACE(tabla.toStdString());
            ASSERT_GT(g->model()->rowCount(), 0);
            EXPECT_EQ(cortados(*g), QStringList());
            EXPECT_FALSE(g->horizontalScrollBar()->isVisible());
            QStringList titulos;
            for (int c = 0; c < g->model()->columnCount(); ++c) {
                if (g->isColumnHidden(c)) continue;
                titulos << g->model()->headerData(c, Qt::Horizontal).toString();
                const int x = g->columnViewportPosition(c);
                EXPECT_TRUE(x >= 0 && x + g->columnWidth(c) <= g->viewport()->width())
                    << titulos.last().toStdString() << " at " << x << " width " << g->columnWidth(c)
                    << " in " << g->viewport()->width();
            }
            for (int f = 0; f < std::min(g->model()->rowCount(), 8); ++f)
                EXPECT_LE(g->rowViewportPosition(f) + g->rowHeight(f), g->viewport()->height())
                    << "row " << f;
            vistos[tabla] = titulos;
            QTest::keyClick(g, Qt::Key_Escape);
        });
    };
    const auto f4 = [](QWidget* ventana, const char* campo) {
        return [ventana, campo] {
            auto* c = ventana->findChild<QWidget*>(u(campo));
            ASSERT_TRUE(c);
            DarFoco(c);
            QTest::keyClick(c, Qt::Key_F4);
        };
    };

    auto* operador =
        qobject_cast<frmRegistroOperador*>(aceptar("Solicitud de Inscripción de Operador"));
    ASSERT_TRUE(operador);
    for (const char* campo : {"fpCodPrv", "fpCodPrv_Pre", "fpCodMun", "fpEntCert_NC"})
        lista(f4(operador, campo));
    // The course pickers of both activity kinds.
    const auto cursos = [&](frmRegistroOperador& editor) {
        QAction* nuevo = editor.seccion(numero_rejilla::RejillaServTecnicos)
                             ->barra()
                             ->herramienta(u("ID_Insertarnuevo"));
        test::conModal(
            [&] { nuevo->trigger(); },
            [&](QWidget* w) {
                auto* e = qobject_cast<frmMostrarServiciosT*>(w);
                ASSERT_TRUE(e);
                QApplication::setActiveWindow(e);
                lista([&] { e->tlbCursos->herramienta(u("ID_Insertarnuevo"))->trigger(); });
                // The new course's training centre, by F4 in its cell.
                RejillaTabla& g = *e->jgrCursos;
                const int kevo = g.posicionColumna(u("KEVO")) - 1;
                if (kevo < 0 || g.isColumnHidden(kevo)) return e->cmdSalir->click();
                lista([&] {
                    g.setCurrentIndex(g.model()->index(g.currentIndex().row(), kevo));
                    DarFoco(&g);
                    QTest::keyClick(&g, Qt::Key_F4);
                });
                e->cmdSalir->click();
            });
    };
    cursos(*operador);
    cerrar(*operador);
    QMainWindow* api = aceptar(u("Solicitud de Reconocimiento de API"));
    ASSERT_TRUE(api);
    lista(f4(api, "fpCultivo_NC"));
    cerrar(*api);
    gTipoSolicitud = 1;
    AbrirEditorOperadorConDetalle(u("O"), u("Solicitud de Inscripción de Operador"), inicio_,
                                  CrearEditorDetalle);
    auto* produccion = qobject_cast<frmRegistroOperador*>(visible());
    ASSERT_TRUE(produccion);
    cursos(*produccion);
    test::conModal(
        [&] {
            produccion->seccion(numero_rejilla::RejillaProductores)
                ->barra()
                ->herramienta(u("ID_Insertarnuevo"))
                ->trigger();
        },
        [&](QWidget* productor) {
            QApplication::setActiveWindow(productor);
            lista(f4(productor, "fpCodMun"));
            qobject_cast<QDialog*>(productor)->reject();
        });

    EXPECT_EQ(vistos[u("lookProvincias")], QStringList({"D_PROVINCIA", "C_PROVINCIA"}));
    EXPECT_EQ(vistos[u("lookProvincias brenovianas")], QStringList({"D_PROVINCIA", "C_PROVINCIA"}));
    EXPECT_EQ(vistos[u("LookEntidades")], QStringList({"D_ENTIDAD_CERT", "C_ENTIDAD_CERT"}));
    EXPECT_EQ(vistos[u("lookCultivos")], QStringList({"D_PRODUCTO", "C_PRODUCTO"}));
    EXPECT_EQ(vistos[u(" Kevos Todas")], QStringList({"D_KEVO", "CI_KEVO"}));
    EXPECT_EQ(vistos[u("lookTodos los municipios2")],
              QStringList({"D_MUNICIPIO", "C_MUNICIPIO", "C_PROVINCIA"}));
    EXPECT_EQ(vistos[u("lookTodos los municipios brenovianos")],
              QStringList({"D_MUNICIPIO", "C_CATASTRAL", "C_PROVINCIA"}));
    EXPECT_EQ(vistos[u("TodosCursosObtentores")], QStringList({"D_CURSO", "C_CURSO", "Centro"}));
    EXPECT_EQ(vistos[u("TodosCursosManipuladores")], QStringList({"D_CURSO", "Observaciones"}));
}

// Only the control with the focus announces it to a screen reader: the grids a new request
// loads after its two questions, and those an editor reloads after a detail editor closes,
// say nothing while the focus is elsewhere (out of sight, or beside the control in use).
TEST_F(Pantalla, OnlyTheControlWithTheFocusAnnouncesItToAScreenReader) {
    test::LectorPantalla lector;
    auto* editor =
        qobject_cast<frmRegistroOperador*>(aceptar("Solicitud de Inscripción de Operador"));
    ASSERT_TRUE(editor);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !editor->reloj1->isActive(); }));
    // The grid with the focus announces the cell the arrows move to, by what it shows, past
    // its hidden columns.
    RejillaTabla* servicios = editor->seccion(numero_rejilla::RejillaServTecnicos)->rejilla();
    ASSERT_GT(servicios->numFilas(), 0);
    QApplication::setActiveWindow(editor);
    DarFoco(servicios);
    ASSERT_EQ(QApplication::focusWidget(), servicios);
    for (int paso = 0; paso < 3; ++paso) {
        lector.olvidar();
        tecla(editor, Qt::Key_Right);
        QApplication::processEvents();
        ASSERT_FALSE(lector.focos().empty());
        EXPECT_TRUE(lector.focos().back().conFoco);
        EXPECT_EQ(lector.focos().back().leido, servicios->currentIndex().data().toString());
    }
    guion->ponVentanaEnMensajes(true);
    guion->esperaMensaje(u("¿es una API?"), u("N")).esperaMensaje(u("La Solicitud es de"), u("I"));
    lector.olvidar();
    editor->tlbSolicitantes->herramienta(u("ID_Insertarnuevo"))->trigger();
    QTest::qWait(50);
    EXPECT_FALSE(lector.focos().empty()) << "the screen reader heard nothing";
    EXPECT_EQ(lector.focosSinFoco(), QStringList()) << "after the new request's questions";
    // The field under the two questions is heard once, when they are answered.
    EXPECT_EQ(lector.focosEn(editor),
              QStringList(test::LectorPantalla::control(QApplication::focusWidget())));
    guion->ponVentanaEnMensajes(false);
    cerrar(*editor);

    int detalles = 0;
    cadaEditorSolicitud([&](QMainWindow& e, const QString& nombre) {
        SCOPED_TRACE(nombre.toStdString());
        RespuestasNo respuestas;
        lector.olvidar();
        cadaDetalle(e, [&](QWidget* w, bool, MarcoRejilla&) {
            ++detalles;
            qobject_cast<QDialog*>(w)->reject();
        });
        QTest::qWait(20);
        EXPECT_EQ(lector.focosSinFoco(), QStringList()) << "as detail editors opened and closed";
    });
    EXPECT_GT(detalles, 20);
}

// A control the program focuses as a message or a picker opens over it is heard only once it
// has the focus back: the field a refusal names, the empty course cell the course picker opens
// from.
TEST_F(Pantalla, AControlFocusedAsAMessageOrAPickerOpensIsHeardOnlyWhenItHasTheFocusBack) {
    test::LectorPantalla lector;
    guion->ponVentanaEnMensajes(true);
    // Heard since `lector.olvidar()`: the control of `ventana` with the focus, once.
    const auto oidoUnaVez = [&](QWidget* ventana) {
        // What the window manager does when a window over it closes.
        QApplication::setActiveWindow(ventana);
        QApplication::processEvents();
        EXPECT_EQ(lector.focosEn(ventana),
                  QStringList(test::LectorPantalla::control(QApplication::focusWidget())));
    };
    bool rechazo = false;
    bool cursos = false;
    cadaEditorSolicitud([&](QMainWindow& editor, const QString&) {
        if (MarcoRejilla* uhc = seccionUsable(editor, numero_rejilla::RejillaUHC); uhc && !rechazo)
            test::conModal([&] { uhc->barra()->herramienta(u("ID_Insertarnuevo"))->trigger(); },
                           [&](QWidget* w) {
                               rechazo = true;
                               DarFoco(w->findChild<QWidget*>(u("fpObserv")));
                               QApplication::processEvents();
                               lector.olvidar();
                               guion->esperaMensaje(u("obligatorio"));
                               tecla(w, Qt::Key_A, Qt::AltModifier);
                               EXPECT_EQ(enFoco(), u("fpDescrip"));
                               oidoUnaVez(w);
                               qobject_cast<QDialog*>(w)->reject();
                           });
        MarcoRejilla* servicios = seccionUsable(editor, numero_rejilla::RejillaServTecnicos);
        if (!servicios || cursos) return;
        test::conModal(
            [&] { servicios->barra()->herramienta(u("ID_Insertarnuevo"))->trigger(); },
            [&](QWidget* w) {
                auto* detalle = qobject_cast<frmMostrarServiciosT*>(w);
                ASSERT_TRUE(detalle);
                QAction* insertar = detalle->tlbCursos->herramienta(u("ID_Insertarnuevo"));
                ASSERT_TRUE(insertar && insertar->isEnabled());
                cursos = true;
                lector.olvidar();
                test::conModal([&] { insertar->trigger(); },
                               [&](QWidget* picker) { qobject_cast<QDialog*>(picker)->reject(); });
                oidoUnaVez(w);
                EXPECT_EQ(enFoco(), u("jgrCursos"));
                detalle->cmdSalir_Click();
            });
    });
    EXPECT_TRUE(rechazo);
    EXPECT_TRUE(cursos);
}

// A page tab is heard as focused only while its tab bar has the focus, on the current tab.
TEST_F(Pantalla, APageTabIsFocusedOnlyWhileItsTabBarHasTheFocus) {
    test::LectorPantalla lector;
    int barras = 0;
    cadaEditorSolicitud([&](QMainWindow& editor, const QString&) {
        QApplication::setActiveWindow(&editor);
        const auto enfocadas = [&] {
            QStringList r;
            for (QTabBar* barra : editor.findChildren<QTabBar*>()) {
                QAccessibleInterface* i = QAccessible::queryAccessibleInterface(barra);
                for (int k = 0; k < i->childCount(); ++k)
                    if (i->child(k)->state().focused)
                        r << barra->tabText(k).remove(QLatin1Char('&'));
            }
            return r;
        };
        EXPECT_EQ(enfocadas(), QStringList()) << "the focus on " << enFoco().toStdString();
        for (QTabBar* barra : editor.findChildren<QTabBar*>()) {
            if (!barra->isVisible() || barra->focusPolicy() == Qt::NoFocus) continue;
            ++barras;
            barra->setFocus(Qt::TabFocusReason);
            EXPECT_EQ(enfocadas(),
                      QStringList(barra->tabText(barra->currentIndex()).remove(QLatin1Char('&'))));
        }
    });
    EXPECT_GT(barras, 0);
}

// The lists of the detail editors show their entry whole: the handling activity's technical
// service, named by its degree and its person's full name.
TEST_F(Pantalla, TheDetailEditorsListsShowTheirEntryWhole) {
    gBaseDatos->exec(
        u("UPDATE SOL_SERVICIOS_TECNICOS SET T_TITULACION = 'Ingeniero Técnico Agrícola en "
          "Hortofruticultura y Jardinería', T_NOMBRE_ST = 'María José', T_APELLIDO1_ST = "
          "'Fernández-Villaverde', T_APELLIDO2_ST = 'de la Torre' WHERE CI_SERTEC = 9"));
    int listas = 0;
    bool servicio = false;
    cadaEditorSolicitud([&](QMainWindow& editor, const QString&) {
        RespuestasNo respuestas;
        cadaDetalle(editor, [&](QWidget* w, bool nuevo, MarcoRejilla&) {
            QApplication::processEvents();
            for (QComboBox* c : w->findChildren<QComboBox*>()) {
                if (!c->isVisible() || c->currentText().isEmpty()) continue;
                ++listas;
                QStyleOptionComboBox o;
                o.initFrom(c);
                o.editable = c->isEditable();
                o.currentText = c->currentText();
                const QRect campo = c->style()->subControlRect(QStyle::CC_ComboBox, &o,
                                                               QStyle::SC_ComboBoxEditField, c);
                EXPECT_LE(c->fontMetrics().horizontalAdvance(c->currentText()), campo.width() - 2)
                    << w->objectName().toStdString() << " " << c->objectName().toStdString()
                    << " \"" << c->currentText().toStdString() << "\"";
                if (!nuevo && c->objectName() == u("cboSerTec"))
                    servicio = c->currentText().endsWith(u("Fernández-Villaverde de la Torre"));
            }
            qobject_cast<QDialog*>(w)->reject();
        });
    });
    EXPECT_GT(listas, 5);
    EXPECT_TRUE(servicio);
}

// Every window of the program, and every detail editor among them.
const char* const kVentanas[] = {"frmPrincipalSolicitud",
                                 "Solicitud de Inscripción de Operador",
                                 "Solicitud de Reconocimiento de API",
                                 "Solicitud de Reconocimiento de Uniones de APIs",
                                 "Solicitud de Inscripción de Operador (O)",
                                 "frmMostrarUHC",
                                 "frmMostrarActividades",
                                 "frmMostrarActividades_M",
                                 "frmMostrarProductores",
                                 "frmMostrarExplotaciones",
                                 "frmMostrarManipuladores",
                                 "frmMostrarProveedores",
                                 "frmMostrarMarcas",
                                 "frmMostrarGarantias",
                                 "frmMostrarParcelas",
                                 "frmMostrarServiciosT",
                                 "frmMostrarAPIs",
                                 "frmExplotaciones",
                                 "frmSeleccionar",
                                 "Productores no asignados",
                                 "frmLookUp",
                                 "frmLookupRejilla",
                                 "frmLookupRejillaWidth",
                                 "frmVistaPrevia",
                                 "frmTrabajando",
                                 "frmMsg M",
                                 "frmMsg P",
                                 "frmMsg OM",
                                 "frmMsg IM",
                                 "frmError",
                                 "frmAcerca",
                                 "mensaje del sistema"};

TEST_F(Pantalla, EveryWindowFitsALaptopScreenWithItsButtonsInside) {
    std::map<QString, QSize> tamanos;
    cadaVentana([&](QWidget* w, const QString& nombre) { cabe(w, nombre, &tamanos); });
    for (const char* nombre : kVentanas)
        EXPECT_TRUE(tamanos.count(u(nombre))) << nombre << " was not opened";
}

// Every window, on each of its pages; frmMsg keeps an order of its own (its buttons first,
// then its options).
TEST_F(Pantalla, TabTakesTheFieldsOfEveryWindowInReadingOrderPassingReadOnlyBoxesBy) {
    QStringList vistas;
    cadaVentana([&](QWidget* w, const QString& nombre) {
        vistas << nombre;
        if (!nombre.startsWith(u("frmMsg"))) tabulacion(w, nombre);
    });
    for (const char* nombre : kVentanas) EXPECT_TRUE(vistas.contains(u(nombre))) << nombre;
}

// On a laptop whose desktop keeps a title bar and a panel, the operator editor opens inside the
// screen's free area; made as small as 1024 × 640 it keeps every control of every page, shown
// or reached by scrolling the page, for both activity kinds (kind "O" with its declaration of
// modifications).
TEST_F(Pantalla, TheOperatorEditorOpensInsideTheFreeAreaAndKeepsEveryControlAt1024By640) {
    int vistos = 0;
    cadaEditorSolicitud([&](QMainWindow& editor, const QString&) {
        if (!qobject_cast<frmRegistroOperador*>(&editor)) return;
        ++vistos;
        QApplication::processEvents();
        const QRect libre = editor.screen()->availableGeometry();
        EXPECT_TRUE(libre.contains(editor.frameGeometry()))
            << editor.frameGeometry().width() << "×" << editor.frameGeometry().height() << " in "
            << libre.width() << "×" << libre.height();
        EXPECT_LE(editor.minimumSizeHint().width(), 1024);
        EXPECT_LE(editor.minimumSizeHint().height(), 640);
        editor.resize(1024, 640);
        QApplication::processEvents();
        cadaPagina(&editor, [&] { alcanzables(&editor); });
    });
    EXPECT_EQ(vistos, 2);
}

namespace {

// What a screen reader reads as the control's name.
QString nombreLeido(QWidget* w) {
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(w);
    return i ? i->text(QAccessible::Name) : QString();
}

// What a screen reader reads as the label of a control given one by relation, as the bridge on
// Linux hands it on: the name of the first label.
QString etiquetaLeida(QWidget* w) {
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(w);
    const auto etiquetas = i ? i->relations(QAccessible::Label)
                             : QList<QPair<QAccessibleInterface*, QAccessible::Relation>>();
    return etiquetas.isEmpty() ? QString()
                               : etiquetas.front().first->text(QAccessible::Name).trimmed();
}

// The entry a list shows: the text typed into an editable one.
QString entradaDe(const QComboBox* lista) {
    return lista->isEditable() ? lista->lineEdit()->text() : lista->currentText();
}

// What a screen reader says a control is: a list by its label (its name is its entry), any
// other control by its name.
QString dichoComo(QWidget* w) {
    return qobject_cast<QComboBox*>(w) ? etiquetaLeida(w) : nombreLeido(w);
}

// The titles of the columns the grid shows, in their order on screen.
QStringList titulosMostrados(const QTableView& g) {
    QStringList titulos;
    const QHeaderView* h = g.horizontalHeader();
    for (int v = 0; v < h->count(); ++v)
        if (const int c = h->logicalIndex(v); !h->isSectionHidden(c))
            titulos << g.model()->headerData(c, Qt::Horizontal).toString();
    return titulos;
}

// A screen reader reads the grid as it is shown: its shown columns, in their order, by their
// titles (as columns and as the headings of their cells); each cell by its text, or, with a
// tick, as a check box with its state (read on Linux even when not ticked). `casillas` gets the
// titles of the tick columns read.
void rejillaLeida(QTableView* g, std::set<QString>& casillas) {
    SCOPED_TRACE(g->objectName().toStdString());
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(g);
    QAccessibleTableInterface* t = i ? i->tableInterface() : nullptr;
    ASSERT_TRUE(t);
    const QStringList titulos = titulosMostrados(*g);
    QStringList columnas;
    for (int c = 0; c < t->columnCount(); ++c) columnas << t->columnDescription(c);
    EXPECT_EQ(columnas, titulos);
    QStringList encabezados;
    for (int c = 0; c < titulos.size() && c < i->childCount(); ++c)
        encabezados << i->child(c)->text(QAccessible::Name);
    EXPECT_EQ(encabezados, titulos);
    ASSERT_EQ(t->rowCount(), g->model()->rowCount());
    const QHeaderView* h = g->horizontalHeader();
    for (int f = 0; f < std::min(t->rowCount(), 6); ++f) {
        int c = 0;
        for (int v = 0; v < h->count(); ++v) {
            const int columna = h->logicalIndex(v);
            if (h->isSectionHidden(columna)) continue;
            const QModelIndex indice = g->model()->index(f, columna);
            QAccessibleInterface* celda = t->cellAt(f, c);
            ASSERT_TRUE(celda) << f << "," << c;
            EXPECT_EQ(i->indexOfChild(celda), (f + 1) * int(titulos.size()) + c);
            QAccessibleTableCellInterface* ci = celda->tableCellInterface();
            ASSERT_TRUE(ci);
            const QList<QAccessibleInterface*> titulo = ci->columnHeaderCells();
            ASSERT_EQ(titulo.size(), 1);
            EXPECT_EQ(titulo.front()->text(QAccessible::Name), titulos[c]);
            const QVariant tick = indice.data(Qt::CheckStateRole);
            const QAccessible::State estado = celda->state();
            if (tick.isValid()) {
                casillas.insert(titulos[c]);
                EXPECT_TRUE(estado.checkable) << titulos[c].toStdString();
                EXPECT_EQ(celda->role(), QAccessible::CheckBox) << titulos[c].toStdString();
                EXPECT_EQ(bool(estado.checked), tick.toInt() == Qt::Checked)
                    << titulos[c].toStdString() << " row " << f;
            } else {
                EXPECT_FALSE(estado.checkable) << titulos[c].toStdString();
                EXPECT_EQ(celda->text(QAccessible::Name), indice.data().toString());
            }
            ++c;
        }
    }
}

// A field the user types into or chooses in (the text of a combo box is the box's own).
bool esCampo(const QWidget* w) {
    return (qobject_cast<const QLineEdit*>(w) &&
            !qobject_cast<const QComboBox*>(w->parentWidget()) &&
            !w->parentWidget()->inherits("QAbstractSpinBox")) ||
           qobject_cast<const QComboBox*>(w) || w->inherits("QAbstractSpinBox") ||
           w->inherits("QTextEdit") || w->inherits("QPlainTextEdit");
}

// A control the user reaches, by the focus or by a click: the window itself, the area a page
// scrolls in, a tab control (its tabs are its bar's) and a cell being typed into are not.
bool esControl(QWidget* w, QWidget* ventana) {
    if (w == ventana || w->window() != ventana || !w->isVisible() || enRejilla(w)) return false;
    if (qobject_cast<QScrollArea*>(w) || qobject_cast<QTabWidget*>(w)) return false;
    if (auto* a = qobject_cast<QAbstractScrollArea*>(w->parentWidget()); a && a->viewport() == w)
        return false;
    if (qobject_cast<QLineEdit*>(w) && !esCampo(w)) return false;
    return w->focusPolicy() != Qt::NoFocus || qobject_cast<QAbstractButton*>(w);
}

// The names a program gives its controls and tools, never meant to be read: "ID_…", a word
// with a capital inside ("borrarTodo", "fpCifNif"), a key in capitals joined by "_", or the
// control's own name or its tool's key in capitals, with or without "ID_" ("BORRARTODO";
// "Deshacer" for "ID_Deshacer" is a word).
bool esClaveInterna(const QString& nombre, const QWidget* w) {
    static const QRegularExpression clave(
        QStringLiteral("ID_|\\b[a-z]+[A-Z]\\w*|\\b[A-Z0-9]+_[A-Z0-9_]+\\b"));
    QStringList claves = {w->objectName()};
    if (auto* b = qobject_cast<const QToolButton*>(w); b && b->defaultAction())
        claves << b->defaultAction()->objectName();
    for (const QString& c : claves)
        if (!c.isEmpty() && nombre == nombre.toUpper() &&
            (nombre.compare(c, Qt::CaseInsensitive) == 0 ||
             (u("ID_") + nombre).compare(c, Qt::CaseInsensitive) == 0))
            return true;
    return nombre.contains(clave);
}

// The title of the frame that holds `w` among other fields, which names none of them.
QString tituloDeMarcoCompartido(QWidget* w, QWidget* ventana) {
    for (QWidget* p = w->parentWidget(); p && p != ventana; p = p->parentWidget())
        if (auto* marco = qobject_cast<QGroupBox*>(p)) {
            int campos = 0;
            for (QWidget* c : marco->findChildren<QWidget*>())
                if (esCampo(c) && c->isVisible()) ++campos;
            return campos > 1 ? marco->title() : QString();
        }
    return {};
}

// The control of the window known by that name: a control by its object name, a tool button
// by its tool's key, "<field>…" a field's lookup button.
QWidget* controlDe(QWidget* ventana, const QString& nombre) {
    if (nombre.endsWith(QChar(0x2026))) {
        auto* campo = ventana->findChild<QLineEdit*>(nombre.chopped(1));
        if (!campo) return nullptr;
        for (auto* b : campo->findChildren<QToolButton*>())
            if (b->isVisible()) return b;
        return nullptr;
    }
    for (auto* b : ventana->findChildren<QToolButton*>())
        if (b->defaultAction() && b->defaultAction()->objectName() == nombre) return b;
    for (auto* w : ventana->findChildren<QWidget*>(nombre))
        if (w->isVisible()) return w;
    return nullptr;
}

// A control of a window, and what a screen reader says it is.
struct Dicho {
    const char* ventana;
    const char* control;
    const char* nombre;
};

}  // namespace

// A screen reader names every control of every window, on each page, by what the user sees
// beside it: a field by its label, not by its frame's title; a list by its label too, given by
// relation, as its name is the entry it shows; a tool shown as an icon by its description; a
// lookup button by the field it looks up; a grid by its section's title. No control goes
// unnamed or is named by a key of the program.
TEST_F(Pantalla, AScreenReaderNamesEveryControlOfEveryWindowByWhatItsLabelSays) {
    const Dicho kCasos[] = {
        {"Solicitud de Inscripción de Operador", "fpCifNif", "CIF/NIF"},
        {"Solicitud de Inscripción de Operador", "fpFecha", "Fecha"},
        {"Solicitud de Inscripción de Operador", "fpAnyoSIGPAC", "Año SIGPAC"},
        {"Solicitud de Inscripción de Operador", "fpCodMun", "Municipio"},
        {"Solicitud de Inscripción de Operador", "fpCodMun…", "Buscar Municipio"},
        {"Solicitud de Inscripción de Operador", "ID_ID_INFORMEEXP",
         "Informe total de parcelas agrícolas por productor."},
        {"Solicitud de Inscripción de Operador", "jgrUHC", "Unidades homogéneas de cultivo"},
        {"Solicitud de Reconocimiento de API", "fpCifNif", "CIF/NIF"},
        {"frmMostrarProductores", "fpNombre", "Nombre o Razón Social"},
        {"frmMostrarProductores", "fpCodMun…", "Buscar Municipio"},
        {"frmMostrarUHC", "fpDescrip", "Descripción"},
        {"Solicitud de Inscripción de Operador", "ID_borrarTodo",
         "Borra todos los servicios técnicos de la lista no asociados a explotación agraria "
         "alguna."},
        {"Solicitud de Inscripción de Operador (O)", "ID_DescargarDatosExp",
         "Descargar los datos de parcelas agrícolas en fichero Excel"},
        {"frmMostrarProductores", "fpCodPrv", "Provincia"},
        {"frmMostrarServiciosT", "fpFecha…", "Calendario de Fecha titulación"},
        {"frmMostrarExplotaciones", "cboProductoC2", "Producto"},
        {"frmMostrarServiciosT", "cboTipo", "Tipo"},
        {"frmMostrarAPIs", "fpResto", "Nº de registro"},
        {"Solicitud de Reconocimiento de API", "cmdDomicilio", "Igualar domicilios"},
        {"frmPrincipalSolicitud", "cmdTutorial", "Pulsar para ver Videotutorial"},
        {"Productores no asignados", "btnSalir", "Cerrar la ventana de exploración"},
        {"calendario", "qt_calendar_calendarview", "Calendario de Fecha"},
        {"calendario", "qt_calendar_prevmonth", "Mes anterior"},
        // Lists, by their label whichever entry they show (their name is the entry).
        {"frmPrincipalSolicitud", "cboTipoSolicitud", "Selección tipo de solicitud"},
        {"frmMostrarActividades", "cboReglamento", "Cultivo o Reglamento"},
        {"frmMostrarActividades_M", "cboReglamento", "Reglamento"},
        {"frmMostrarActividades_M", "cboSerTec", "Servicio Técnico"},
        {"frmMostrarParcelas", "cboUHC", "UHC"},
        {"frmVistaPrevia", "cboZoom", "Zoom"},
        // Options, by the question they answer.
        {"frmMsg IM", "frInsMod", "¿Desea continuar?"},
        {"frmMsg OM", "frObtMan", "¿Desea continuar?"},
    };
    std::set<QString> vistos;
    std::set<QString> casillas;
    int listas = 0;
    int listasVacias = 0;
    int rejillas = 0;
    const auto comprobar = [&](QWidget* ventana, const QString& nombreVentana) {
        SCOPED_TRACE(nombreVentana.toStdString());
        cadaPagina(ventana, [&] {
            for (QWidget* w : ventana->findChildren<QWidget*>()) {
                if (!esControl(w, ventana)) continue;
                const QString nombre = dichoComo(w);
                const std::string control =
                    std::string(w->metaObject()->className()) + " " + w->objectName().toStdString();
                EXPECT_FALSE(nombre.trimmed().isEmpty()) << control << " has no name";
                EXPECT_FALSE(esClaveInterna(nombre, w))
                    << control << " is named \"" << nombre.toStdString() << "\"";
                const QString marco = tituloDeMarcoCompartido(w, ventana);
                if (esCampo(w) && !marco.isEmpty()) {
                    EXPECT_NE(nombre, marco) << control << " is named by its frame";
                }
                // A list's name is the entry it shows, none when it shows none.
                if (auto* lista = qobject_cast<QComboBox*>(w)) {
                    ++listas;
                    if (entradaDe(lista).isEmpty()) ++listasVacias;
                    EXPECT_EQ(nombreLeido(w), entradaDe(lista)) << control;
                }
                // A field with a lookup button says how the keyboard opens it.
                if (auto* campo = qobject_cast<CampoTexto*>(w); campo && campo->tieneBoton()) {
                    EXPECT_EQ(
                        QAccessible::queryAccessibleInterface(w)->text(QAccessible::Description),
                        qobject_cast<CampoFecha*>(w) ? u("F4 abre el calendario")
                                                     : u("F4 abre la lista"))
                        << control;
                }
                // Options are read within a group that says what they choose.
                if (qobject_cast<QRadioButton*>(w)) {
                    EXPECT_FALSE(nombreLeido(w->parentWidget()).trimmed().isEmpty())
                        << control << " is in a group with no name";
                }
                if (auto* g = qobject_cast<VistaTabla*>(w)) {
                    ++rejillas;
                    rejillaLeida(g, casillas);
                }
            }
            // The tabs a tab bar shows.
            for (QTabBar* barra : ventana->findChildren<QTabBar*>()) {
                if (!barra->isVisible() || barra->window() != ventana) continue;
                QAccessibleInterface* i = QAccessible::queryAccessibleInterface(barra);
                for (int t = 0; i && t < i->childCount(); ++t)
                    EXPECT_FALSE(i->child(t)->text(QAccessible::Name).isEmpty())
                        << "tab " << t << " of " << barra->objectName().toStdString();
            }
            for (const Dicho& c : kCasos) {
                if (nombreVentana != u(c.ventana)) continue;
                if (QWidget* w = controlDe(ventana, u(c.control))) {
                    EXPECT_EQ(dichoComo(w), u(c.nombre)) << c.control;
                    vistos.insert(u(c.ventana) + u(" ") + u(c.control));
                }
            }
        });
    };
    cadaVentana(comprobar);
    // The calendar a date field opens.
    auto* fecha = visible()->findChild<CampoFecha*>(u("fpFecha"));
    ASSERT_TRUE(fecha);
    visible()->activateWindow();
    DarFoco(fecha);
    QTest::keyClick(fecha, Qt::Key_F4);
    ASSERT_TRUE(fecha->calendario()->isVisible());
    comprobar(fecha->calendario(), u("calendario"));
    fecha->calendario()->hide();
    for (const Dicho& c : kCasos)
        EXPECT_TRUE(vistos.count(u(c.ventana) + u(" ") + u(c.control)))
            << c.ventana << " " << c.control << " was not seen";
    EXPECT_GT(listas, 10);
    EXPECT_GT(listasVacias, 0);
    EXPECT_GT(rejillas, 30);
    for (const char* columna :
         {"Obligatorio", "Según Sol.*", "Form. postg. válida", "Director", "Plan Estudios"})
        EXPECT_TRUE(casillas.count(u(columna))) << columna << " was not read";
}

// A screen reader hears a list as the bridge on Linux hands it on: its label by relation, its
// entry by its name; a Down to the focused list moves it to the next entry, and the change the
// reader hears carries that entry. The start-up form's list and one list of each detail editor
// that has lists, each where the user meets it first, in a new row.
TEST_F(Pantalla, AScreenReaderHearsAListsLabelAndTheEntryEachDownMovesItTo) {
    // Each list by its label.
    const Dicho kCasos[] = {
        {"frmPrincipalSolicitud", "cboTipoSolicitud", "Selección tipo de solicitud"},
        {"frmMostrarActividades", "cboReglamento", "Cultivo o Reglamento"},
        {"frmMostrarActividades_M", "cboReglamento", "Reglamento"},
        {"frmMostrarServiciosT", "cboTipo", "Tipo"},
        {"frmMostrarParcelas", "cboUHC", "UHC"},
        {"frmMostrarParcelas", "cboProductor", "Productor"},
        {"frmMostrarExplotaciones", "cboProductoC2", "Producto"},
        {"frmMostrarGarantias", "cboGarantia", "Identificación garantía"},
    };
    test::LectorPantalla lector;
    std::set<QString> oidas;
    const auto oir = [&](QWidget* ventana) {
        for (const Dicho& c : kCasos) {
            const QString clave = u(c.ventana) + u(" ") + u(c.control);
            auto* lista = ventana->findChild<QComboBox*>(u(c.control));
            if (ventana->objectName() != u(c.ventana) || oidas.count(clave) || !lista ||
                !lista->isVisible() || !lista->isEnabled())
                continue;
            SCOPED_TRACE(clave.toStdString());
            oidas.insert(clave);
            EXPECT_EQ(etiquetaLeida(lista), u(c.nombre));
            EXPECT_EQ(nombreLeido(lista), entradaDe(lista));
            QApplication::setActiveWindow(ventana);
            DarFoco(lista);
            ASSERT_EQ(QApplication::focusWidget(), lista);
            // Down after Down up to an entry with words (a list may open on a blank one).
            do {
                const int antes = lista->currentIndex();
                lector.olvidar();
                tecla(ventana, Qt::Key_Down);
                ASSERT_EQ(lista->currentIndex(), antes + 1) << "Down left the entry";
                // What it heard of this list (a product's list refills its variety's).
                QStringList oido;
                for (const test::LectorPantalla::Entrada& e : lector.entradas())
                    if (e.objeto == lista) oido << e.leido;
                ASSERT_FALSE(oido.isEmpty()) << "the screen reader heard no change";
                EXPECT_EQ(oido.back(), entradaDe(lista));
                EXPECT_EQ(nombreLeido(lista), entradaDe(lista));
                EXPECT_EQ(etiquetaLeida(lista), u(c.nombre));
            } while (entradaDe(lista).isEmpty() && lista->currentIndex() + 1 < lista->count());
            EXPECT_FALSE(entradaDe(lista).isEmpty());
        }
    };
    inicioYDetallesNuevos(oir);
    for (const Dicho& c : kCasos)
        EXPECT_TRUE(oidas.count(u(c.ventana) + u(" ") + u(c.control)))
            << c.ventana << " " << c.control << " was not heard";
}

// A screen reader stays on a list whatever key moves it: Down, a letter that leads to an entry
// or to none, and Alt+Down then Escape leave the focus on the list, and what the reader heard
// last there, with nothing focused in its closed drop-down. Every list that cannot be typed
// into of the start-up form and of each detail editor, in a new row, once, on its page.
TEST_F(Pantalla, AKeyOnAListLeavesTheScreenReaderOnTheListNotInItsClosedDropDown) {
    test::LectorPantalla lector;
    std::set<QString> probadas;
    const auto probar = [&](QWidget* ventana) {
        // On each page of the window.
        cadaPagina(ventana, [&] {
            for (QComboBox* lista : ventana->findChildren<QComboBox*>()) {
                const QString clave = ventana->objectName() + u(" ") + lista->objectName();
                if (lista->window() != ventana || !lista->isVisible() || !lista->isEnabled() ||
                    lista->isEditable() || !probadas.insert(clave).second)
                    continue;
                SCOPED_TRACE(clave.toStdString());
                QApplication::setActiveWindow(ventana);
                DarFoco(lista);
                QApplication::processEvents();
                ASSERT_EQ(QApplication::focusWidget(), lista);
                teclasEnLista(lector, ventana, lista);
            }
        });
    };
    inicioYDetallesNuevos(probar);
    for (const char* clave :
         {"frmPrincipalSolicitud cboTipoSolicitud", "frmMostrarActividades cboReglamento",
          "frmMostrarActividades_M cboReglamento", "frmMostrarServiciosT cboTipo",
          "frmMostrarServiciosT cboTitulacion", "frmMostrarParcelas cboProductor",
          "frmMostrarExplotaciones cboProductor", "frmMostrarGarantias cboGarantia"})
        EXPECT_TRUE(probadas.count(u(clave))) << clave << " was not tried";
}
