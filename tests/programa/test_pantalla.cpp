// Every window and dialog of the program, opened as the program opens it, fits a laptop's
// 1366 × 768 screen with all its buttons inside it.
#include "Programa.h"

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
#include "operator/ui/AbrirEditorOperador.h"
#include "operator/ui/SeccionRejilla.h"
#include "operator/ui/frmRegistroOperador.h"
#include "platform/report/Informe.h"
#include "platform/widgets/BarraHerramientas.h"
#include "platform/widgets/RejillaTabla.h"
#include "platform/shell/InteraccionQt.h"
#include "reports/ui/frmVistaPrevia.h"
#include "support/Soporte.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleOptionViewItem>
#include <QTimer>

#include <gtest/gtest.h>

#include <map>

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
bool textoEntero(const RejillaTabla& g, const QModelIndex& celda) {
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

// For the scope: every question answered "No" or "Cancelar", every message taken; an error
// report fails the test.
class RespuestasNo {
  public:
    RespuestasNo() : anterior_(fijarInteraccion(std::make_unique<Respuestas>())) {}
    ~RespuestasNo() { fijarInteraccion(std::move(anterior_)); }

  private:
    struct Respuestas : Interaccion {
        Respuesta mensajeSistema(const QString&, const QString&, Botones b, Icono) override {
            return b == Botones::SiNo || b == Botones::SiNoSinEscape ? Respuesta::No
                                                                     : Respuesta::Cancelar;
        }
        QString mensaje(const QString&, const QString& tipo) override {
            return tipo == QLatin1String("P") ? u("N") : QString();
        }
        void informeError(const InformeError& e) override {
            ADD_FAILURE() << "error report: " << e.procedimiento.toStdString() << " "
                          << e.descripcion.toStdString();
        }
        QString elegirFicheroAbrir(const DialogoFichero&) override { return {}; }
        QString elegirFicheroGuardar(const DialogoFichero&) override { return {}; }
        QString elegirCarpeta(const QString&, const QString&) override { return {}; }
        bool abrirDocumento(const QString&) override { return false; }
        bool abrirAyuda(const QString&, int) override { return false; }
        void pitido() override {}
    };
    std::unique_ptr<Interaccion> anterior_;
};

// One page, for the preview.
class InformeVacio : public report::Informe {
  public:
    int paginas() const override { return 1; }
    void render(QPainter&, int) const override {}
};

class Pantalla : public Programa {
  protected:
    Pantalla() : Programa(true) {}

    // Every detail editor the sections' toolbars open. A refusal of a tool (a section that
    // needs another first) is only answered; a failure fails the test.
    void detalles(QMainWindow& editor, std::map<QString, QSize>& tamanos) {
        RespuestasNo respuestas;
        cadaDetalle(editor, [&](QWidget* w, bool, MarcoRejilla&) {
            cabe(w, w->objectName(), &tamanos);
            if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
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

TEST_F(Pantalla, EveryWindowFitsALaptopScreenWithItsButtonsInside) {
    std::map<QString, QSize> tamanos;
    cabe(&inicio_, u("frmPrincipalSolicitud"), &tamanos);

    // Both request editors, for each request type, with every detail editor they open.
    cadaEditorSolicitud([&](QMainWindow& editor, const QString& nombre) {
        cabe(&editor, nombre, &tamanos);
        detalles(editor, tamanos);
    });
    auto* operador = qobject_cast<frmRegistroOperador*>(visible());
    ASSERT_TRUE(operador);

    // The lists and pickers the editors open.
    test::conModal([&] { MostrarExplotacionesSolicitud(operador, 1, true); },
                   [&](QWidget* w) {
                       cabe(w, u("frmExplotaciones"), &tamanos);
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
            cabe(w, u("frmSeleccionar"), &tamanos);
            qobject_cast<QDialog*>(w)->reject();
        });
    test::conModal(
        [&] {
            MostrarProductoresSinAsignar(
                operador, gAccesoDatos->LeerLista(
                              u("SELECT * FROM SOL_PRODUCTORES_API WHERE CI_SOLICITUD = 1")));
        },
        [&](QWidget* w) {
            cabe(w, u("Productores no asignados"), &tamanos);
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
                cabe(w, w->objectName(), &tamanos);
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
    cabe(&vista, u("frmVistaPrevia"), &tamanos);
    vista.close();

    auto progreso = CargarTrabajando(CargarFrmTrabajando);
    progreso->mostrar();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == u("frmTrabajando") && w->isVisible())
            cabe(w, u("frmTrabajando"), &tamanos);
    progreso.reset();

    for (const char* tipo : {"M", "P", "OM", "IM"})
        test::conModal([&] { MostrarFrmMsg(u("¿Desea continuar?"), u(tipo)); },
                       [&](QWidget* w) {
                           cabe(w, u("frmMsg ") + u(tipo), &tamanos);
                           w->close();
                       });
    test::conModal(
        [&] {
            MostrarFrmError(InformeError{u("frmRegistroOperador"), u("Form_Load"), 3343,
                                         u("No se puede abrir la base de datos."), true});
        },
        [&](QWidget* w) {
            cabe(w, u("frmError"), &tamanos);
            w->close();
        });
    test::conModal(MostrarFrmAcerca, [&](QWidget* w) {
        cabe(w, u("frmAcerca"), &tamanos);
        w->close();
    });
    InteraccionQt sistema;
    test::conModal(
        [&] {
            sistema.mensajeSistema(u("ZERVA_REDIR"),
                                   u("No se encontró la base de datos PI.mdb. Presione el botón "
                                     "Aceptar para intentar localizarla usted mismo"),
                                   Botones::AceptarCancelar, Icono::Informacion);
        },
        [&](QWidget* w) {
            cabe(w, u("mensaje del sistema"), &tamanos);
            w->close();
        });

    // Every window was opened, every detail editor of the program among them.
    for (const char* nombre : {"frmPrincipalSolicitud",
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
                               "mensaje del sistema"})
        EXPECT_TRUE(tamanos.count(u(nombre))) << nombre << " was not opened";
}
