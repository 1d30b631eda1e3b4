// The preview window and the print protocol, and the barcode the toolbar's print carries.
#include "app/Globales.h"
#include "common/DigitoControl.h"
#include "export/Exportacion.h"
#include "operator/BarraPrincipal.h"
#include "operator/ui/frmRegistroOperador.h"
#include "reports/ImpresoOperador.h"
#include "reports/ListadoParcelas.h"
#include "reports/ui/ProtocoloImpresion.h"
#include "platform/widgets/Pestanas.h"
#include "support/BaseAbierta.h"
#include "support/Teclear.h"

#include "Formularios.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QPointer>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

using namespace pi;

namespace {

const char* const kIX =
    "ANEXO IX Declaración del cese de actividad como operador de Dudozazera Varovodaz";
const char* const kVI =
    "ANEXO VI Delacaración de modificación del registro de Dudozazera Varovodaz";
const char* const kI =
    "ANEXO I Declaración responsable de inicio de actividad en Dudozazera Varovodaz";

Impreso impreso(const char* disenador, const char* titulo, const QString& codigo = "20") {
    Impreso i;
    i.disenador = QString::fromLatin1(disenador);
    i.titulo = QString::fromUtf8(titulo);
    i.LetCodSoli = codigo;
    i.LetTipoSoli = QStringLiteral("1");
    i.LetTipoActividad = QStringLiteral("O");
    return i;
}

// A print dialog that answers with a PDF file, or cancels when there is none.
struct DialogoGuion {
    QString fichero;
    int veces = 0;
    DialogoImpresion dialogo() {
        return [this](QPrinter& impresora, QWidget*) {
            ++veces;
            if (fichero.isEmpty()) return false;
            impresora.setOutputFormat(QPrinter::PdfFormat);
            impresora.setOutputFileName(fichero);
            return true;
        };
    }
};

void clic(frmVistaPrevia& v, int posicion) {
    auto* b = qobject_cast<QAbstractButton*>(v.barra()->widgetForAction(v.herramienta(posicion)));
    ASSERT_TRUE(b) << posicion;
    b->click();
}

// Runs `accion`, which must show no window: one that opens fails the test and is closed.
void sinVentana(const std::function<void()>& accion) {
    QTimer sondeo;
    sondeo.setInterval(10);
    QObject::connect(&sondeo, &QTimer::timeout, [] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            ADD_FAILURE() << "window shown: " << w->windowTitle().toStdString();
            w->close();
        }
    });
    sondeo.start();
    accion();
}

// The form of `i` run here as the preview ran it, which tells where its items lie on the page.
std::unique_ptr<ImpresoOperador> formaDe(const Impreso& i) {
    auto r = crearImpresoOperador(i.disenador);
    r->LetCodSoli(i.LetCodSoli);
    r->LetTipoActividad(i.LetTipoActividad);
    r->ajustes[0] = i.ajustes[0];
    r->ajustes[1] = i.ajustes[1];
    r->ejecutar();
    return r;
}

class VistaPrevia : public ::testing::Test {
  protected:
    // `i` printed from its preview to the file `nombre` of the test's folder.
    void imprimirDesdeVistaPrevia(const Impreso& i, const QString& nombre) {
        dialogo.fichero = dir.filePath(nombre);
        test::conModal([&] { MostrarImpresoOperador(i, nullptr, dialogo.dialogo()); },
                       [&](QWidget* w) {
                           auto* v = qobject_cast<frmVistaPrevia*>(w);
                           ASSERT_TRUE(v);
                           paginasVista = v->arvInforme->pageCount();
                           clic(*v, 2);
                           clic(*v, 15);
                       });
        ASSERT_TRUE(QFile::exists(dialogo.fichero)) << nombre.toStdString();
    }
    test::BaseAbierta base{"reports/solicitudes.sql"};
    test::GuionInstalado guion;
    DialogoGuion dialogo;
    QTemporaryDir dir;
    int paginasVista = 0;  // the pages the last preview showed
};

TEST_F(VistaPrevia, CaptionToolsAndTooltipsAndThreeWaysOut) {
    const std::pair<const char*, const char*> formas[] = {
        {"rptCeseOperador", kIX}, {"rptModificacionOperador", kVI}, {"rptRegistroOperador", kI}};
    int salida = 0;
    for (const auto& [disenador, titulo] : formas) {
        for (int modo = 0; modo < 3; ++modo, ++salida) {
            QPointer<frmVistaPrevia> vista;
            test::conModal(
                [&] {
                    MostrarImpresoOperador(impreso(disenador, titulo), nullptr, dialogo.dialogo());
                },
                [&](QWidget* w) {
                    vista = qobject_cast<frmVistaPrevia*>(w);
                    ASSERT_TRUE(vista);
                    EXPECT_EQ(w->windowTitle(), QString::fromUtf8(titulo));
                    EXPECT_TRUE(w->windowState() & Qt::WindowMaximized);
                    QStringList textos, consejos;
                    std::vector<bool> habilitadas;
                    for (int i : {2, 4, 5, 6, 8, 9, 10, 12, 13, 14, 15}) {
                        textos << vista->herramienta(i)->text();
                        consejos << vista->herramienta(i)->toolTip();
                        habilitadas.push_back(vista->herramienta(i)->isEnabled());
                    }
                    EXPECT_EQ(vista->barra()->actions().size(), 16);
                    EXPECT_EQ(textos[0], QStringLiteral("&Imprimir"));
                    EXPECT_EQ(textos[9], QStringLiteral("Ca&ncelar"));
                    EXPECT_EQ(textos[10], QStringLiteral("&Salir"));
                    EXPECT_EQ(consejos,
                              (QStringList{"Imprimir el listado", "Disminuir zoom", "Aumentar zoom",
                                           "Zoom", "Página anterior", "Página siguiente",
                                           "Número de página", vista->herramienta(12)->toolTip(),
                                           vista->herramienta(13)->toolTip(),
                                           vista->herramienta(14)->toolTip(), "Salir"}));
                    EXPECT_EQ(habilitadas, (std::vector<bool>{true, true, true, true, true, true,
                                                              true, false, false, false, true}));
                    if (modo == 0)
                        QTest::keyClick(
                            QApplication::focusWidget() ? QApplication::focusWidget() : w,
                            Qt::Key_Escape);
                    if (modo == 1) clic(*vista, 15);
                    if (modo == 2) w->close();
                });
            EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << salida;
            EXPECT_TRUE(vista.isNull()) << salida;
        }
    }
    EXPECT_EQ(dialogo.veces, 0);
}

TEST_F(VistaPrevia, PrintAnsweredWithAFileOrCancelled) {
    ponDigitoControl(QStringLiteral("54321"), QStringLiteral("20"));
    Impreso i = impreso("rptCeseOperador", kIX);
    i.digitoControl = digitoControlDe(i.LetCodSoli);
    const auto imprimir = [&] {
        bool abierta = false;
        test::conModal([&] { MostrarImpresoOperador(i, nullptr, dialogo.dialogo()); },
                       [&](QWidget* w) {
                           auto* v = qobject_cast<frmVistaPrevia*>(w);
                           clic(*v, 2);
                           abierta = w->isVisible();
                           clic(*v, 15);
                       });
        return abierta;
    };
    // Cancelled: nothing printed, the preview stays.
    EXPECT_TRUE(imprimir());
    EXPECT_EQ(dialogo.veces, 1);
    EXPECT_TRUE(QDir(dir.path()).isEmpty());

    dialogo.fichero = dir.filePath(QStringLiteral("impreso.pdf"));
    EXPECT_TRUE(imprimir());
    ASSERT_TRUE(QFile::exists(dialogo.fichero));
    // What the printer got is what the form's own PDF shows.
    auto forma = crearImpresoOperador(QStringLiteral("rptCeseOperador"));
    forma->LetCodSoli(QStringLiteral("20"));
    forma->LetTipoActividad(QStringLiteral("O"));
    forma->LetDigitoControl(QStringLiteral("54321"));
    forma->ajustes[0] = 200;
    forma->ajustes[1] = 600;
    forma->ejecutar();
    const QString propio = dir.filePath(QStringLiteral("forma.pdf"));
    ASSERT_TRUE(report::escribirPdf(*forma, propio));
    const auto texto = [](const QString& pdf) {
        return test::salidaDe(QStringLiteral("pdftotext"),
                              {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    };
    EXPECT_FALSE(texto(propio).isEmpty());
    EXPECT_EQ(texto(dialogo.fichero), texto(propio));
    EXPECT_TRUE(texto(propio).contains(QStringLiteral("GARCIA LOPEZ, JUAN")));
    gDigitoControl = {};
}

// "&Imprimir" opens the program's own print dialog; Esc there closes the dialog alone. Its
// release comes to the preview, which has the keyboard again: the preview stays. An Esc pressed
// in the preview closes it from any of its controls.
TEST_F(VistaPrevia, EscInThePrintDialogLeavesThePreviewOpen) {
    for (const char* control : {"", "cboZoom", "txtPagina", "arvInforme"}) {
        SCOPED_TRACE(control);
        const bool primera = !*control;
        QPointer<frmVistaPrevia> vista;
        bool impresion = false, abierta = false;
        test::conModal(
            [&] {
                MostrarImpresoOperador(impreso("rptCeseOperador", kIX), nullptr,
                                       DialogoImpresionQt);
            },
            [&](QWidget* w) {
                vista = qobject_cast<frmVistaPrevia*>(w);
                ASSERT_TRUE(vista);
                ASSERT_TRUE(QTest::qWaitForWindowActive(w));
                if (primera) {
                    test::conModal(
                        [&] { QTest::keyClick(w->windowHandle(), Qt::Key_I, Qt::AltModifier); },
                        [&](QWidget* d) {
                            impresion = d != w && d->parentWidget() == w;
                            ASSERT_TRUE(QTest::qWaitForWindowActive(d));
                            QTest::keyPress(d->windowHandle(), Qt::Key_Escape);
                        });
                    QTest::keyRelease(w->windowHandle(), Qt::Key_Escape);
                    QApplication::processEvents();
                    abierta = w->isVisible();
                } else {
                    auto* c = w->findChild<QWidget*>(QString::fromLatin1(control));
                    ASSERT_TRUE(c);
                    (c->focusProxy() ? c->focusProxy() : c)->setFocus();
                    ASSERT_TRUE(c == QApplication::focusWidget() ||
                                c->isAncestorOf(QApplication::focusWidget()));
                }
                QTest::keyClick(w->windowHandle(), Qt::Key_Escape);
                if (w->isVisible()) w->close();
            });
        if (primera) {
            EXPECT_TRUE(impresion) << "no print dialog over the preview";
            EXPECT_TRUE(abierta) << "Esc in the print dialog closed the preview";
        }
        EXPECT_TRUE(vista.isNull()) << "Esc in the preview left it open";
    }
}

// A real signatory's name, surnames first, printed from the preview: on each of the three
// forms it reads back whole after "Fdo.:", inside its box and above the barcode beside it, and
// that barcode, read on its own, carries the code.
TEST_F(VistaPrevia, TheSignatorysWholeNameClearOfTheBarcodeBesideIt) {
    const QString nombre =
        QString::fromUtf8("FERNÁNDEZ DE CÓRDOBA RODRÍGUEZ DE LA FUENTE, MARÍA DEL CARMEN");
    base.bd().execute(
        QStringLiteral("UPDATE SOLICITUDES SET T_APE1_REP = ?, T_APE2_REP = ?, "
                       "T_NOMBRE_REP = ? WHERE CI_SOLICITUD = 20"),
        {QString::fromUtf8("FERNÁNDEZ DE CÓRDOBA"), QString::fromUtf8("RODRÍGUEZ DE LA FUENTE"),
         QString::fromUtf8("MARÍA DEL CARMEN")});
    const std::pair<const char*, const char*> formas[] = {
        {"rptRegistroOperador", kI}, {"rptModificacionOperador", kVI}, {"rptCeseOperador", kIX}};
    for (const auto& [disenador, titulo] : formas) {
        Impreso i = impreso(disenador, titulo);
        i.digitoControl = QStringLiteral("54321");
        imprimirDesdeVistaPrevia(i, QStringLiteral("%1.pdf").arg(disenador));
        const auto r = formaDe(i);
        int pagina = 1;  // of the signature, from 1
        const auto enPagina = [&](const char* campo) {
            for (report::Elemento e : r->diseno())
                if (e.nombre == QLatin1String(campo)) {
                    pagina = 1 + e.caja.top() / r->altoPagina();
                    e.caja.translate(0, -(pagina - 1) * r->altoPagina());
                    return test::cajaEnPuntos(e, *r);
                }
            ADD_FAILURE() << campo;
            return QRectF();
        };
        const QRectF barras = enPagina("Barcode2"), caja = enPagina("txtFdo1");
        const auto palabras = test::palabrasPdf(dialogo.fichero, pagina);
        const auto fdo = std::find_if(palabras.begin(), palabras.end(), [](const test::Palabra& p) {
            return p.texto == QLatin1String("Fdo.:");
        });
        ASSERT_NE(fdo, palabras.end()) << disenador;
        QStringList despues;
        for (const test::Palabra& p : palabras) {
            if (p.caja.left() <= fdo->caja.right() ||
                std::abs(p.caja.center().y() - fdo->caja.center().y()) > fdo->caja.height() / 2)
                continue;
            despues << p.texto;
            EXPECT_LE(p.caja.right(), caja.right() + 0.5)
                << disenador << " " << p.texto.toStdString();
            EXPECT_LT(p.caja.bottom(), barras.top()) << disenador << " " << p.texto.toStdString();
        }
        EXPECT_EQ(despues.join(QLatin1Char(' ')), nombre) << disenador;

        // The barcode with its quiet zones and the rule above it, read alone at 300 dpi.
        const QRectF zona = barras.adjusted(-20, -(barras.top() - caja.top()), 20, 10);
        const QString png = dir.filePath(QStringLiteral("firma"));
        const auto px = [](double puntos) { return QString::number(qRound(puntos * 300 / 72)); };
        test::salidaDe(QStringLiteral("pdftoppm"),
                       {"-r", "300", "-png", "-singlefile", "-f", QString::number(pagina), "-l",
                        QString::number(pagina), "-x", px(zona.left()), "-y", px(zona.top()), "-W",
                        px(zona.width()), "-H", px(zona.height()), dialogo.fichero, png});
        EXPECT_EQ(
            test::salidaDe(QStringLiteral("zbarimg"), {"--raw", "-q", png + ".png"}).trimmed(),
            QStringLiteral("54321"))
            << disenador;
    }
}

// "ANEXO I" printed from the preview: for a handling request of four crop groups every group
// reads back from page 1, and for a production request whose parcels add up to the longest total,
// the whole total; each within its room, and the barcodes of both pages still read.
TEST_F(VistaPrevia, AnexoIPrintsEveryCropGroupAndTheWholeTotal) {
    struct Caso {
        const char* tipo;
        const char* tabla;  // of the activities
        std::vector<const char*> productos;
        const char* cultivos;
        const char* total;
    };
    const Caso casos[] = {
        {"M",
         "SOL_ACTIVIDADES_M",
         {"1001", "2902", "1501", "2300"},
         "Olivar, Hortícolas al aire libre, Frutales de hueso, Hortícolas protegidos",
         "-"},
        {"O", "SOL_ACTIVIDADES", {"1001"}, "Olivar", "300099,9999969999"},
    };
    base.bd().exec(QStringLiteral(
        "INSERT INTO SOL_EXPLOTACIONES_AGRARIAS (CI_SOLICITUD, N_SUPERFICIE, C_UNIDAD, "
        "CI_PRODUCTOR) VALUES (20, 99999.999999, 'HAS.', 1), (20, 99999.999999, 'HAS.', 2), "
        "(20, 99999.999999, 'HAS.', 3), (20, 999999.999999, 'M2', 1)"));
    for (const Caso& k : casos) {
        for (const char* producto : k.productos)
            base.bd().execute(QStringLiteral("INSERT INTO %1 (CI_SOLICITUD, C_REGLAMENTO, "
                                             "C_PRODUCTO) SELECT 20, C_REGLAMENTO, C_PRODUCTO "
                                             "FROM PRODUCTOS WHERE C_PRODUCTO = ?")
                                  .arg(QLatin1String(k.tabla)),
                              {QString::fromLatin1(producto)});
        Impreso i = impreso("rptRegistroOperador", kI);
        i.LetTipoActividad = QString::fromLatin1(k.tipo);
        i.digitoControl = QStringLiteral("54321");
        imprimirDesdeVistaPrevia(i, QStringLiteral("anexo1%1.pdf").arg(k.tipo));
        const auto r = formaDe(i);
        const auto palabras = test::palabrasPdf(dialogo.fichero, 1);
        const auto impreso = [&](const char* campo) {
            for (const report::Elemento& e : r->diseno())
                if (e.nombre == QLatin1String(campo)) {
                    QStringList t;
                    const auto sitios = test::sitiosEnPuntos(e, *r);
                    for (const test::Palabra& p : test::enOrdenDeLectura(palabras, sitios)) {
                        t << p.texto;
                        EXPECT_TRUE(test::enSuSitio(p, sitios, true))
                            << campo << " " << p.texto.toStdString();
                    }
                    return t.join(QLatin1Char(' '));
                }
            ADD_FAILURE() << campo;
            return QString();
        };
        EXPECT_EQ(impreso("txtProducto1"), QString::fromUtf8(k.cultivos));
        EXPECT_EQ(impreso("txtTotalSuperficie"), QString::fromLatin1(k.total));
        EXPECT_EQ(test::barrasPorPagina(dialogo.fichero, 2, dir.path()),
                  (QStringList{"54321", "54321"}));
    }
}

// A form whose data could not be read is not shown: the error report is the answer.
TEST_F(VistaPrevia, AFormWhoseReadFailedIsReportedAndNotShown) {
    struct Caso {
        const char* disenador;
        const char* titulo;
        const char* sql;
        const char* error;
    };
    const Caso casos[] = {
        {"rptRegistroOperador", kI, "DROP TABLE SOL_NOTIFICACIONES_API",
         "rptRegistroOperador LeerSolicitud"},
        {"rptRegistroOperador", kI, "DROP TABLE SOL_EXPLOTACIONES_AGRARIAS",
         "rptRegistroOperador LeerActividades"},
        {"rptModificacionOperador", kVI, "DROP TABLE SOL_PARAMETROS_DOC_MODIFICACION",
         "rptModificacionOperador LeerSolicitud"},
        {"rptCeseOperador", kIX, "UPDATE SOLICITUDES SET F_SOLICITUD = NULL",
         "rptCeseOperador LeerSolicitud 94"},
    };
    for (const Caso& k : casos) {
        base.bd().exec(QStringLiteral("SAVEPOINT caso"));
        base.bd().exec(QString::fromLatin1(k.sql));
        guion->esperaError(QString::fromLatin1(k.error));
        EXPECT_FALSE(test::abreVentana([&] {
            MostrarImpresoOperador(impreso(k.disenador, k.titulo), nullptr, dialogo.dialogo());
        })) << k.sql;
        guion->verificar();
        base.bd().exec(QStringLiteral("ROLLBACK TO caso"));
        base.bd().exec(QStringLiteral("RELEASE caso"));
    }
    EXPECT_EQ(dialogo.veces, 0);
}

// "ANEXO VI" with a declaration of modifications its box cannot hold, shown in the preview,
// printed from it and written to a PDF: every declared word reads back, in order, from the box on
// page 2 (made smaller, never below the legible size, and ending with the note that it goes on)
// and on over further sheets, each headed with the form, its number and the holder. A declaration
// the box holds once smaller adds no sheet, nor do the blank lines typed after it. A declaration
// pasted with tabs prints as the split laid it out, at the printer's resolution as at any other.
TEST_F(VistaPrevia, AnexoVIPrintsEveryWordOfTheDeclaredModifications) {
    struct Caso {
        int lineas;
        int blancas;  // empty lines after the text
        int paginas;
        bool tabuladores = false;
    };
    const Caso casos[] = {{10, 0, 2},       {10, 30, 2}, {25, 0, 3}, {120, 0, 6},
                          {12, 0, 2, true}, {25, 0, 3, true}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.lineas);
        SCOPED_TRACE(k.blancas);
        SCOPED_TRACE(k.tabuladores);
        QStringList lineas;
        if (k.tabuladores) lineas << test::declaracionConTabuladores(k.lineas);
        for (int n = 1; n <= k.lineas && !k.tabuladores; ++n)
            lineas << QStringLiteral(
                          "Línea %1: se cambia el servicio técnico de la parcela %1 del polígono "
                          "7 por la baja de su titular, y se adjunta el contrato del nuevo.")
                          .arg(n);
        for (int n = 0; n < k.blancas; ++n) lineas << QString();
        const QString declarado = lineas.join(QStringLiteral("\r\n"));
        base.bd().exec(QStringLiteral("DELETE FROM SOL_PARAMETROS_DOC_MODIFICACION"));
        base.bd().execute(QStringLiteral("INSERT INTO SOL_PARAMETROS_DOC_MODIFICACION "
                                         "(CI_SOLICITUD, T_MODIFICACIONES) VALUES (20, ?)"),
                          {declarado});
        const Impreso i = impreso("rptModificacionOperador", kVI);
        imprimirDesdeVistaPrevia(i,
                                 QStringLiteral("anexo6_%1_%2_%3.pdf")
                                     .arg(k.lineas)
                                     .arg(k.blancas)
                                     .arg(k.tabuladores));
        EXPECT_EQ(paginasVista, k.paginas);
        const auto r = formaDe(i);
        ASSERT_EQ(r->paginas(), k.paginas);
        const QString escrito =
            dir.filePath(QStringLiteral("escrito%1_%2_%3.pdf")
                             .arg(k.lineas)
                             .arg(k.blancas)
                             .arg(k.tabuladores));
        ASSERT_TRUE(report::escribirPdf(*r, escrito));
        std::vector<QRectF> caja;
        for (const report::Elemento& e : r->diseno())
            if (e.nombre == QLatin1String("txtModificaciones")) caja = test::sitiosEnPuntos(e, *r);
        const QString titular = r->texto(QStringLiteral("txtNombreTit1"));
        const QString nif = r->texto(QStringLiteral("txtNIF"));
        ASSERT_FALSE(titular.isEmpty());
        for (const QString& pdf : {dialogo.fichero, escrito}) {
            SCOPED_TRACE(pdf.toStdString());
            QStringList leidas;
            const auto unidas = [](const std::vector<test::Palabra>& ps) {
                QStringList t;
                for (const test::Palabra& p : ps) t << p.texto;
                return t.join(QLatin1Char(' '));
            };
            // Each part but the last ends with the note naming the sheet that follows.
            const auto parte = [&](const std::vector<test::Palabra>& ps, int siguiente) {
                QString t = unidas(ps);
                const QString nota =
                    QStringLiteral(" (continúa en la hoja adicional %1)").arg(siguiente);
                if (siguiente < k.paginas - 1) {
                    EXPECT_TRUE(t.endsWith(nota)) << t.toStdString();
                    t.chop(nota.size());
                }
                leidas << t;
            };
            const auto enCaja = test::enOrdenDeLectura(test::palabrasPdf(pdf, 2), caja);
            for (const test::Palabra& p : enCaja)
                EXPECT_GE(p.caja.height(), report::kPuntosLegibles) << p.texto.toStdString();
            parte(enCaja, 1);
            for (int hoja = 1; hoja <= k.paginas - 2; ++hoja) {
                const auto palabras = test::palabrasPdf(pdf, hoja + 2);
                const QString pagina =
                    unidas(test::enOrdenDeLectura(palabras, {QRectF(0, 0, 1e4, 1e4)}));
                for (const QString& cabecera :
                     {QStringLiteral("ANEXO VI"), titular, nif,
                      QStringLiteral("Hoja adicional %1 de %2").arg(hoja).arg(k.paginas - 2)})
                    EXPECT_TRUE(pagina.contains(cabecera))
                        << cabecera.toStdString() << " not in " << pagina.toStdString();
                // The text goes on under its caption.
                double debajo = -1;
                for (const test::Palabra& p : palabras)
                    if (p.texto == QStringLiteral("(continuación):")) debajo = p.caja.bottom();
                ASSERT_GT(debajo, 0) << pagina.toStdString();
                parte(test::enOrdenDeLectura(palabras, {QRectF(0, debajo + 1, 1e4, 1e4)}), hoja + 1);
            }
            EXPECT_EQ(leidas.join(QLatin1Char(' ')), declarado.simplified());
        }
    }
}

// The editor's toolbar prints "ANEXO IX" with the code of the last export of its request.
class ImpresionBarra : public ::testing::Test {
  protected:
    ~ImpresionBarra() override { gDigitoControl = {}; }
    // The operator editor of the activity kind `tipo` showing its request `codigo`, printing
    // through the print protocol.
    void abrir(frmRegistroOperador& f, const char* tipo = "O", const char* codigo = "10") {
        f.tipoActividad(QString::fromLatin1(tipo));
        f.Nombre_Tipo_Solicitud(QStringLiteral("Solicitud de Inscripción de Operador"));
        f.ponImpresion([this](QWidget* padre, const Impreso& i) {
            MostrarImpresoOperador(i, padre, dialogo.dialogo());
        });
        f.Form_Load();
        f.reloj1->stop();
        EXPECT_EQ(f.texto(QStringLiteral("fpCodigo")), QString::fromLatin1(codigo));
    }
    // The toolbar's tool `clave`, its preview printed to the file `nombre` and closed; the
    // preview's caption.
    QString imprimir(frmRegistroOperador& f, const char* clave, const QString& nombre) {
        dialogo.fichero = dir.filePath(nombre);
        QFile::remove(dialogo.fichero);
        QString titulo;
        test::conModal([&] { f.comandos().tlbSolicitantes_ToolClick(QString::fromLatin1(clave)); },
                       [&](QWidget* w) {
                           titulo = w->windowTitle();
                           auto* v = qobject_cast<frmVistaPrevia*>(w);
                           EXPECT_TRUE(v) << clave;
                           if (!v) return w->close(), void();
                           clic(*v, 2);
                           clic(*v, 15);
                       });
        return titulo;
    }
    // The barcodes of the "ANEXO IX" printed from the toolbar for the request shown.
    QStringList barrasImpresas() {
        frmRegistroOperador f;
        abrir(f);
        guion->esperaMensaje(QStringLiteral("IMPORTANTE: Si ha registrado algún cambio"));
        imprimir(f, "ID_AnexoIX", QStringLiteral("anexo9.pdf"));
        return barras(dialogo.fichero);
    }
    // The ticks printed on page 1 of a form: its words "x".
    static int equis(const QString& pdf) {
        const auto palabras = test::palabrasPdf(pdf, 1);
        return static_cast<int>(std::count_if(palabras.begin(), palabras.end(), [](const auto& p) {
            return p.texto == QLatin1String("x");
        }));
    }
    // The barcodes of a printed "ANEXO IX".
    QStringList barras(const QString& pdf) {
        EXPECT_TRUE(QFile::exists(pdf));
        // Each half of the page at 300 dpi: the top barcode, then the one by the signature.
        QStringList leidos;
        for (const char* desde : {"0", "1754"}) {
            const QString png = dir.filePath(QStringLiteral("mitad%1").arg(desde));
            test::salidaDe(QStringLiteral("pdftoppm"), {"-r", "300", "-png", "-singlefile", "-y",
                                                        desde, "-H", "1754", "-W", "2480", pdf, png});
            leidos << test::salidaDe(QStringLiteral("zbarimg"), {"--raw", "-q", png + ".png"})
                          .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        }
        return leidos;
    }

    test::SolicitudesExportacionEditor base;
    test::GuionInstalado guion;
    DialogoGuion dialogo;
    QTemporaryDir dir;
};

TEST_F(ImpresionBarra, TheBarcodesCarryTheCodeOfTheRequestsOwnExport) {
    ASSERT_TRUE(GeneraFichero(10, dir.path(), true, false, QStringLiteral("O")));
    const QString codigo = gDigitoControl.codigo;
    ASSERT_EQ(codigo.size(), 5);
    EXPECT_EQ(barrasImpresas(), (QStringList{codigo, codigo}));
    // After another request's export the form carries no code.
    ASSERT_TRUE(GeneraFichero(11, dir.path(), true, false, QStringLiteral("M")));
    EXPECT_EQ(barrasImpresas(), QStringList());
}

// The highest request, exported, is deleted and "Nuevo" gives its code to another holder's
// request, saved: that one was never exported, and its "ANEXO IX" carries no barcode, least of
// all the deleted request's.
TEST_F(ImpresionBarra, AnexoIXOfANewRequestUnderADeletedOnesCodeCarriesNoBarcodeOfIt) {
    // Request 14, of kind "O" like 10, the highest: 10's header and notification address.
    base.bd().exec(QStringLiteral("CREATE TEMP TABLE copia AS SELECT * FROM SOLICITUDES "
                                  "WHERE CI_SOLICITUD = 10;"
                                  "UPDATE copia SET Id = 214, CI_SOLICITUD = 14;"
                                  "CREATE TEMP TABLE copia_not AS SELECT * FROM "
                                  "SOL_NOTIFICACIONES_API WHERE CI_SOLICITUD = 10;"
                                  "UPDATE copia_not SET Id = 214, CI_SOLICITUD = 14;"
                                  "INSERT INTO SOLICITUDES SELECT * FROM copia;"
                                  "INSERT INTO SOL_NOTIFICACIONES_API SELECT * FROM copia_not;"));
    ASSERT_TRUE(GeneraFichero(14, dir.path(), true, false, QStringLiteral("O")));
    const QString borrado = gDigitoControl.codigo;
    ASSERT_EQ(borrado.size(), 5);
    frmRegistroOperador f;
    abrir(f);
    const auto herramienta = [&](const char* clave) {
        f.comandos().tlbSolicitantes_ToolClick(QString::fromLatin1(clave));
    };
    herramienta("ID_Ultimo");
    ASSERT_EQ(f.texto(QStringLiteral("fpCodigo")), QStringLiteral("14"));
    guion->esperaMensaje(QStringLiteral("¿Desea eliminar definitivamente"), QStringLiteral("S"));
    herramienta("ID_Borrar");
    guion->esperaMensaje(QStringLiteral("¿es una API?"), QStringLiteral("N"))
        .esperaMensaje(QStringLiteral("La Solicitud es de"), QStringLiteral("I"));
    herramienta("ID_Insertarnuevo");
    ASSERT_EQ(f.texto(QStringLiteral("fpCodigo")), QStringLiteral("14"));
    // What the save of the new holder's request stores; the editor opened again shows it last.
    base.bd().exec(QStringLiteral("UPDATE copia SET Id = 314, T_CIFNIF_TIT = 'B50505050', "
                                  "T_NOMBRE_TIT = 'Hortalizas del Sur';"
                                  "UPDATE copia_not SET Id = 314;"
                                  "INSERT INTO SOLICITUDES SELECT * FROM copia;"
                                  "INSERT INTO SOL_NOTIFICACIONES_API SELECT * FROM copia_not;"));
    frmRegistroOperador g;
    abrir(g);
    g.comandos().tlbSolicitantes_ToolClick(QStringLiteral("ID_Ultimo"));
    ASSERT_EQ(g.texto(QStringLiteral("fpCodigo")), QStringLiteral("14"));
    guion->esperaMensaje(QStringLiteral("IMPORTANTE: Si ha registrado algún cambio"));
    imprimir(g, "ID_AnexoIX", QStringLiteral("anexo9_nueva.pdf"));
    guion->verificar();
    EXPECT_TRUE(test::salidaDe(QStringLiteral("pdftotext"), {dialogo.fichero, "-"})
                    .contains(QStringLiteral("B50505050")));
    EXPECT_EQ(barras(dialogo.fichero), QStringList());
}

// "Insertar nueva solicitud", the header typed as a user does, nothing saved, and "Imprimir
// Anexo IX": the form prints the stored request, and there is none. Neither box of either type
// pair is ticked (the layout's ticks would print all four), and no barcode is printed, though
// another request's code was made just before.
TEST_F(ImpresionBarra, AnexoIXOfARequestNeverSavedTicksNoTypeAndCarriesNoBarcode) {
    ASSERT_TRUE(GeneraFichero(11, dir.path(), true, false, QStringLiteral("M")));
    ASSERT_EQ(gDigitoControl.codigo.size(), 5);
    frmRegistroOperador f;
    abrir(f, "M", "11");
    guion->esperaMensaje(QStringLiteral("¿es una API?"), QStringLiteral("N"))
        .esperaMensaje(QStringLiteral("La Solicitud es de"), QStringLiteral("I"));
    f.comandos().tlbSolicitantes_ToolClick(QStringLiteral("ID_Insertarnuevo"));
    guion->verificar();
    const QString codigo = f.texto(QStringLiteral("fpCodigo"));
    ASSERT_EQ(codigo, QStringLiteral("14"));
    f.show();
    auto* pestanas = f.findChild<Pestanas*>(QStringLiteral("vsSolicitudes"));
    ASSERT_TRUE(pestanas);
    const std::pair<const char*, const char*> campos[] = {
        {"fpFecha", "10032026"},       {"fpCodPrv_Pre", "41"},
        {"fpCifNif", "g7654321d"},     {"fpNombre", "Almazara"},
        {"fpDomicilio", "C/ Mayor 1"}, {"fpCodPrv", "41"},
        {"fpCodMun", "004"},           {"fpCP", "41001"},
        {"fpTfno", "955000000"},       {"fpEMail", "almazara@valle.es"},
        {"fpEntCert_NC", "EC-01"},     {"fpDomicilio_Not", "C/ Mayor 1"},
        {"fpCodPrv_Not", "41"},        {"fpCodMun_Not", "038"},
        {"fpCP_Not", "41012"},         {"fpTfno_Not", "955000000"}};
    ASSERT_NO_FATAL_FAILURE(test::teclearCampos(f, campos));
    pestanas->setCurrentIndex(0);
    f.control("fpNombre")->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(f.estado().bCambioSolicitud());

    guion->esperaMensaje(QStringLiteral("IMPORTANTE: Si ha registrado algún cambio"));
    EXPECT_TRUE(imprimir(f, "ID_AnexoIX", QStringLiteral("anexo9_sin_guardar.pdf"))
                    .startsWith(QStringLiteral("ANEXO IX ")));
    guion->verificar();
    ASSERT_TRUE(QFile::exists(dialogo.fichero));
    EXPECT_EQ(base.bd()
                  .scalar(QStringLiteral("SELECT COUNT(*) FROM SOLICITUDES WHERE "
                                         "CI_SOLICITUD = 14"))
                  .toInt(),
              0);
    // What the editor shows is not printed: the form prints what is stored.
    EXPECT_FALSE(test::salidaDe(QStringLiteral("pdftotext"), {dialogo.fichero, "-"})
                     .contains(QStringLiteral("ALMAZARA"), Qt::CaseInsensitive));
    EXPECT_EQ(equis(dialogo.fichero), 0);
    EXPECT_EQ(barras(dialogo.fichero), QStringList());
}

// A request whose stored date was lost (as imported data may be) prints no "ANEXO IX" from
// the toolbar: the error report, and no form.
TEST_F(ImpresionBarra, AnexoIXOfARequestWithoutItsDateIsReportedAndNotShown) {
    frmRegistroOperador f;
    abrir(f);
    base.bd().exec(
        QStringLiteral("UPDATE SOLICITUDES SET F_SOLICITUD = NULL "
                       "WHERE CI_SOLICITUD = 10"));
    guion->esperaMensaje(QStringLiteral("IMPORTANTE: Si ha registrado algún cambio"));
    guion->esperaError(QStringLiteral("rptCeseOperador LeerSolicitud 94 Uso no válido de Null"));
    EXPECT_FALSE(test::abreVentana(
        [&] { f.comandos().tlbSolicitantes_ToolClick(QStringLiteral("ID_AnexoIX")); }));
    guion->verificar();
    EXPECT_EQ(dialogo.veces, 0);
}

// The listings from the editor's toolbar: request 10 has parcels but, not being a grouping, no
// producers; its enclosure listing opens maximised in the preview.
// "ANEXO I" from the toolbar: the whole check passes, the silent export gives the code, and
// the printed form carries the request and that code.
TEST_F(ImpresionBarra, AnexoIAfterTheWholeCheckCarriesTheRequestAndItsCode) {
    base.dejarComprobable();
    frmRegistroOperador f;
    abrir(f);
    guion->esperaMensaje(QStringLiteral("IMPORTANTE: Si ha registrado algún cambio"));
    const QString titulo = imprimir(f, "ID_Anexo", QStringLiteral("anexo1.pdf"));
    guion->verificar();
    EXPECT_TRUE(titulo.startsWith(QStringLiteral("ANEXO I ")));
    ASSERT_TRUE(QFile::exists(dialogo.fichero));
    const QString texto = test::salidaDe(QStringLiteral("pdftotext"), {dialogo.fichero, "-"});
    EXPECT_TRUE(texto.contains(QStringLiteral("Cooperativa Ñandú"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("B10101010")));
    const QString codigo = gDigitoControl.codigo;
    ASSERT_EQ(codigo.size(), 5);
    const QString png = dir.filePath(QStringLiteral("anexo1"));
    test::salidaDe(QStringLiteral("pdftoppm"), {"-r", "300", "-png", "-f", "1", "-l", "1",
                                                "-singlefile", dialogo.fichero, png});
    EXPECT_TRUE(test::salidaDe(QStringLiteral("zbarimg"), {"--raw", "-q", png + ".png"})
                    .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                    .contains(codigo));
}

// "ANEXO I" of a handling request declaring more crop groups than page 1 holds at the legible
// size, printed from the editor's toolbar after the whole check: every group reads back, in order
// and at the legible size or more, from page 1 and from the further sheet its note names; pages 1
// and 2 carry the code of the export the print made.
TEST_F(ImpresionBarra, AnexoIOfMoreCropGroupsThanPage1HoldsGoesOnOverAFurtherSheet) {
    // Request 11 as request 10, which the whole check passes, but of handling activities: one of
    // no quantity (no supplier missing) for each of the crop groups the export's codes leave.
    base.dejarComprobable();
    QString copia = QStringLiteral(
        "DELETE FROM SOLICITUDES WHERE CI_SOLICITUD = 11;"
        "DELETE FROM SOL_ACTIVIDADES_M WHERE CI_SOLICITUD = 11;"
        "DELETE FROM SOL_OPER_PROVEEDORES WHERE CI_SOLICITUD_DE = 11;"
        "DELETE FROM SOL_OPER_MANIPULADORES_M WHERE CI_SOLICITUD_PARA = 11;"
        "DELETE FROM SOL_MARCAS_COMERCIALES_M WHERE CI_SOLICITUD = 11;"
        "DELETE FROM SOL_SERVICIOS_TECNICOS WHERE CI_SOLICITUD = 11;"
        "DELETE FROM SOL_TITULOS_SSTT WHERE CI_SOLICITUD = 11;"
        "CREATE TEMP TABLE c_SOLICITUDES AS SELECT * FROM SOLICITUDES WHERE CI_SOLICITUD = 10;"
        "UPDATE c_SOLICITUDES SET Id = 211, CI_SOLICITUD = 11, T_TIPO_ACTIVIDAD = 'M';"
        "INSERT INTO SOLICITUDES SELECT * FROM c_SOLICITUDES;");
    for (const char* tabla :
         {"SOL_NOTIFICACIONES_API", "SOL_SERVICIOS_TECNICOS", "SOL_TITULOS_SSTT", "SOL_DOCUMENTOS"})
        copia += QStringLiteral(
                     "CREATE TEMP TABLE c_%1 AS SELECT * FROM %1 WHERE CI_SOLICITUD = 10;"
                     "UPDATE c_%1 SET Id = NULL, CI_SOLICITUD = 11;"
                     "INSERT INTO %1 SELECT * FROM c_%1;")
                     .arg(QLatin1String(tabla));
    base.bd().exec(copia);
    QStringList grupos;
    for (int reglamento = 43; reglamento <= 99; ++reglamento) {
        grupos << QStringLiteral("Hortícolas protegidos en invernadero de cristal número %1")
                      .arg(reglamento);
        const QString producto = QStringLiteral("H%1").arg(reglamento);
        base.bd().execute(QStringLiteral("INSERT INTO REGLAMENTOS (C_REGLAMENTO, D_REGLAMENTO, "
                                         "C_TIPOACT) VALUES (?, ?, 2)"),
                          {reglamento, grupos.last()});
        base.bd().execute(
            QStringLiteral("INSERT INTO PRODUCTOS (C_PRODUCTO, C_REGLAMENTO) VALUES (?, ?)"),
            {producto, reglamento});
        base.bd().execute(
            QStringLiteral(
                "INSERT INTO GARANTIAS_PRODUCTOS (C_GARANTIA, C_PRODUCTO) VALUES (1, ?)"),
            {producto});
        base.bd().execute(QStringLiteral("INSERT INTO SOL_ACTIVIDADES_M (CI_SOLICITUD, C_TIPOACT, "
                                         "C_REGLAMENTO, C_PRODUCTO, C_GARANTIA, CI_SERTEC, "
                                         "N_CANTIDAD) VALUES (11, 2, ?, ?, 1, 1, 0)"),
                          {reglamento, producto});
    }
    frmRegistroOperador f;
    abrir(f, "M", "11");
    guion->esperaMensaje(QStringLiteral("IMPORTANTE: Si ha registrado algún cambio"));
    const QString titulo = imprimir(f, "ID_Anexo", QStringLiteral("anexo1_cultivos.pdf"));
    guion->verificar();
    EXPECT_TRUE(titulo.startsWith(QStringLiteral("ANEXO I ")));
    ASSERT_TRUE(QFile::exists(dialogo.fichero));
    const QString codigo = gDigitoControl.codigo;
    ASSERT_EQ(codigo.size(), 5);

    Impreso i = impreso("rptRegistroOperador", kI, QStringLiteral("11"));
    i.LetTipoActividad = QStringLiteral("M");
    const auto r = formaDe(i);
    ASSERT_EQ(r->paginas(), 3);
    const QString info = test::salidaDe(QStringLiteral("pdfinfo"), {dialogo.fichero});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\n"))))
        << info.toStdString();
    EXPECT_EQ(test::leidoConHojas(*r, dialogo.fichero, QStringLiteral("txtProducto1"),
                                  QStringLiteral("Cultivos")),
              grupos.join(QStringLiteral(", ")));
    EXPECT_EQ(test::barrasPorPagina(dialogo.fichero, 2, dir.path()), (QStringList{codigo, codigo}));
}

namespace {

// A key sent to the window, which hands it to its focused control as the window system does.
void tecla(QWidget* ventana, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QTest::keyClick(ventana->windowHandle(), k, m);
}

// Where the focus is in the preview: a tool by its caption, the zoom box, the page box or the
// pages by name.
QString parada(const frmVistaPrevia& v) {
    QWidget* w = QApplication::focusWidget();
    if (!w) return QStringLiteral("(nothing)");
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
    for (const char* nombre : {"cboZoom", "txtPagina", "arvInforme"}) {
        const auto* c = v.findChild<QWidget*>(QString::fromLatin1(nombre));
        if (c && (c == w || c->isAncestorOf(w))) return QString::fromLatin1(nombre);
    }
    return w->objectName();
}

// Tab or Backtab until `hasta` holds the focus (at most 20 times): the stops, `hasta` last.
QStringList tabularHasta(frmVistaPrevia& v, Qt::Key k, const QString& hasta) {
    QStringList paradas;
    do {
        tecla(&v, k);
        paradas << parada(v);
    } while (paradas.size() < 20 && paradas.last() != hasta);
    return paradas;
}

}  // namespace

// "Imprimir Anexo" used by keyboard alone. The preview opens with the focus shown on
// "&Imprimir"; Tab goes round every tool that can be used and the pages, which show it too;
// Enter and Space press the focused tool; Alt with a tool's letter presses it wherever the
// focus is, typing nothing in a box (the unavailable "Ca&ncelar" only beeps); "&Salir" leaves
// by its letter, by Enter and by Space.
TEST_F(ImpresionBarra, ThePreviewPrintsAndClosesByKeyboard) {
    base.dejarComprobable();
    frmRegistroOperador f;
    abrir(f);
    const QString imprimir = QStringLiteral("&Imprimir"), salir = QStringLiteral("&Salir");
    const struct {
        const char* como;
        Qt::Key tecla;
        Qt::KeyboardModifiers teclas;
    } salidas[] = {{"Alt+S", Qt::Key_S, Qt::AltModifier},
                   {"Enter", Qt::Key_Return, Qt::NoModifier},
                   {"Space", Qt::Key_Space, Qt::NoModifier}};
    for (const auto& salida : salidas) {
        SCOPED_TRACE(salida.como);
        const bool primera = &salida == salidas;
        guion->esperaMensaje(QStringLiteral("IMPORTANTE: Si ha registrado algún cambio"));
        QPointer<frmVistaPrevia> vista;
        test::conModal(
            [&] { f.comandos().tlbSolicitantes_ToolClick(QStringLiteral("ID_Anexo")); },
            [&](QWidget* w) {
                vista = qobject_cast<frmVistaPrevia*>(w);
                ASSERT_TRUE(vista);
                frmVistaPrevia& v = *vista;
                ASSERT_TRUE(QTest::qWaitForWindowActive(w));
                ASSERT_EQ(parada(v), imprimir);
                if (primera) {
                    // Drawn from the opening: as when Tab and Shift+Tab bring it back, unlike
                    // the tool without it.
                    QWidget* boton = QApplication::focusWidget();
                    const auto dibujo = [boton] {
                        QApplication::processEvents();
                        return boton->grab().toImage();
                    };
                    const QImage alAbrir = dibujo();
                    tecla(w, Qt::Key_Tab);
                    EXPECT_NE(dibujo(), alAbrir) << "the focus on it did not show";
                    tecla(w, Qt::Key_Backtab);
                    ASSERT_EQ(parada(v), imprimir);
                    EXPECT_EQ(dibujo(), alAbrir) << "the focus did not show at opening";
                }
                // As wide as the program's screen (this one is narrower than the toolbar):
                // every tool shown.
                w->setWindowState(Qt::WindowNoState);
                w->resize(1366, 768);
                QApplication::processEvents();
                ASSERT_TRUE(v.barra()->widgetForAction(v.herramienta(15))->isVisible());
                if (primera) {
                    EXPECT_EQ(
                        tabularHasta(v, Qt::Key_Tab, imprimir),
                        (QStringList{"-", "+", "cboZoom", "<", ">", "txtPagina", salir,
                                     "arvInforme", "Ajustar al ancho", "Página entera", imprimir}));
                    EXPECT_EQ(
                        tabularHasta(v, Qt::Key_Backtab, salir),
                        (QStringList{"Página entera", "Ajustar al ancho", "arvInforme", salir}));
                    tabularHasta(v, Qt::Key_Tab, imprimir);
                    QApplication::processEvents();
                    const QImage paginas = v.arvInforme->grab().toImage();

                    // Enter and Space on "&Imprimir" open the print dialog, here cancelled.
                    tecla(w, Qt::Key_Return);
                    EXPECT_EQ(dialogo.veces, 1);
                    tecla(w, Qt::Key_Space);
                    EXPECT_EQ(dialogo.veces, 2);
                    // Alt+I from the pages, then from the zoom box, printing.
                    tabularHasta(v, Qt::Key_Tab, QStringLiteral("arvInforme"));
                    QApplication::processEvents();
                    EXPECT_NE(v.arvInforme->grab().toImage(), paginas)
                        << "the focus on the pages did not show";
                    tecla(w, Qt::Key_I, Qt::AltModifier);
                    EXPECT_EQ(dialogo.veces, 3);
                    tabularHasta(v, Qt::Key_Tab, QStringLiteral("cboZoom"));
                    const QString zoom = v.findChild<QComboBox*>("cboZoom")->currentText();
                    dialogo.fichero = dir.filePath(QStringLiteral("anexo1.pdf"));
                    tecla(w, Qt::Key_I, Qt::AltModifier);
                    EXPECT_EQ(dialogo.veces, 4);
                    EXPECT_TRUE(QFile::exists(dialogo.fichero));
                    EXPECT_EQ(v.findChild<QComboBox*>("cboZoom")->currentText(), zoom);
                    // The unavailable tool's letter: a beep, and the preview stays.
                    const int pitidos = guion->pitidos();
                    tecla(w, Qt::Key_N, Qt::AltModifier);
                    EXPECT_EQ(guion->pitidos(), pitidos + 1);
                    EXPECT_TRUE(w->isVisible());
                    EXPECT_EQ(parada(v), QStringLiteral("cboZoom"));
                }
                if (salida.teclas == Qt::NoModifier) tabularHasta(v, Qt::Key_Backtab, salir);
                tecla(w, salida.tecla, salida.teclas);
                EXPECT_FALSE(w->isVisible());
                if (w->isVisible()) w->close();
            });
        guion->verificar();
        EXPECT_TRUE(vista.isNull());
    }
    EXPECT_EQ(dialogo.veces, 4);
}

TEST_F(ImpresionBarra, ListingsFromTheToolbar) {
    frmRegistroOperador f;
    abrir(f);
    EXPECT_TRUE(f.bExistenDatosInforme(QStringLiteral("EXP")));
    EXPECT_FALSE(f.bExistenDatosInforme(QStringLiteral("pro")));
    for (const char* t : {"ID_ID_INFORMEEXP", "ID_ID_INFORMEEXPOLD"}) {
        guion->esperaMensaje(QStringLiteral("No existen datos que mostrar en el informe"));
        f.comandos().tlbSolicitantes_ToolClick(QString::fromLatin1(t));
    }
    // Producers, but no plot of theirs: nothing to list either.
    base.bd().exec(QStringLiteral(
        "INSERT INTO SOL_PRODUCTORES_API (CI_SOLICITUD, CI_PRODUCTOR, C_TIPO_PERSONA, T_CIFNIF, "
        "T_NOMBRE) VALUES (10, 7, 'F', '11111111H', 'Ana')"));
    EXPECT_TRUE(f.bExistenDatosInforme(QStringLiteral("pro")));
    for (const char* t : {"ID_ID_INFORMEEXP", "ID_ID_INFORMEEXPOLD"}) {
        guion->esperaMensaje(QStringLiteral("No existen datos que mostrar en el informe"));
        sinVentana([&] { f.comandos().tlbSolicitantes_ToolClick(QString::fromLatin1(t)); });
    }
    guion->verificar();
    // Once one of them has a plot, both listings show him.
    base.bd().exec(
        QStringLiteral("UPDATE SOL_EXPLOTACIONES_AGRARIAS SET CI_PRODUCTOR = 7 "
                       "WHERE CI_SOLICITUD = 10 AND CI_EXPLOTACION = 1"));
    for (const char* t : {"ID_ID_INFORMEEXP", "ID_ID_INFORMEEXPOLD"}) {
        imprimir(f, t, QStringLiteral("%1.pdf").arg(QLatin1String(t)));
        const QString texto =
            test::salidaDe(QStringLiteral("pdftotext"), {dialogo.fichero, QStringLiteral("-")});
        EXPECT_TRUE(texto.contains(QStringLiteral("11111111H"))) << t << texto.toStdString();
        EXPECT_TRUE(texto.contains(QStringLiteral("41-012-003-00045-00002-00"))) << t;
    }
    f.vsSolicitudes->setCurrentIndex(1);
    int paginas = 0;
    test::conModal(
        [&] { f.comandos().tlbSolicitantes_ToolClick(QStringLiteral("ID_Informe_recintos")); },
        [&](QWidget* w) {
            EXPECT_EQ(w->windowTitle(), QStringLiteral("Informe total de parcelas agrícolas"));
            EXPECT_TRUE(w->windowState() & Qt::WindowMaximized);
            if (auto* v = qobject_cast<frmVistaPrevia*>(w)) paginas = v->arvInforme->pageCount();
            w->close();
        });
    EXPECT_GE(paginas, 1);
}

// The enclosure listing printed from the toolbar: a long municipality name beside the request's
// parcel codes prints whole on every plot's row.
TEST_F(ImpresionBarra, TheEnclosureListingPrintsLongMunicipalityNamesWhole) {
    // The parcels' municipality (cadastral code 12), which the sample holds without a name.
    base.bd().exec(
        QStringLiteral("UPDATE MUNICIPIOS SET D_MUNICIPIO = 'Castilblanco de los Arroyos' "
                       "WHERE C_PROVINCIA = 41 AND C_CATASTRAL = 12"));
    frmRegistroOperador f;
    abrir(f);
    f.vsSolicitudes->setCurrentIndex(1);
    imprimir(f, "ID_Informe_recintos", QStringLiteral("recintos.pdf"));
    ASSERT_TRUE(QFile::exists(dialogo.fichero));
    const auto palabras = test::palabrasPdf(dialogo.fichero, 1);
    int enteros = 0;
    for (const auto& w : palabras) {
        EXPECT_FALSE(w.texto.contains(QChar(0x2026))) << w.texto.toStdString();
        if (w.texto != QLatin1String("Castilblanco")) continue;
        // Its row, left to right.
        std::vector<test::Palabra> fila;
        for (const auto& o : palabras)
            if (std::abs(o.caja.center().y() - w.caja.center().y()) < 2) fila.push_back(o);
        std::sort(fila.begin(), fila.end(),
                  [](const auto& a, const auto& b) { return a.caja.left() < b.caja.left(); });
        QStringList textos;
        for (const auto& o : fila) textos << o.texto;
        const QString linea = textos.join(QLatin1Char(' '));
        EXPECT_TRUE(linea.startsWith(QStringLiteral("NORVIA Castilblanco de los Arroyos ")))
            << linea.toStdString();
        ++enteros;
    }
    EXPECT_EQ(enteros, 4);
}

// What a box of the toolbar shows: the zoom box and the page box.
QString caja(frmVistaPrevia& v, int posicion) {
    QWidget* w = v.barra()->widgetForAction(v.herramienta(posicion));
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText();
    if (auto* s = qobject_cast<QSpinBox*>(w)) return s->text();
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
    return {};
}

// The zoom box and the page box follow what the preview shows, whichever way it changed:
// the zoom and page tools, a zoom or a page typed in their boxes.
TEST(VistaPreviaCajas, ZoomAndPageBoxesFollowThePreview) {
    test::GuionInstalado guion;
    DialogoGuion dialogo;
    reports::DatosRecintos d;
    for (int i = 0; i < 150; ++i) d.filas.emplace_back().poligono = QString::number(i);
    ListadoParcelas listado(std::move(d), QDate(2026, 3, 5));
    ASSERT_GE(listado.paginas(), 3);
    test::conModal(
        [&] { MostrarVistaPrevia(listado, listado.titulo, nullptr, dialogo.dialogo()); },
        [&](QWidget* w) {
            auto* v = qobject_cast<frmVistaPrevia*>(w);
            ASSERT_TRUE(v);
            const auto zoom = [&] {
                return QStringLiteral("%1%").arg(qRound(v->arvInforme->zoomFactor() * 100));
            };
            EXPECT_EQ(caja(*v, 6), zoom());
            EXPECT_EQ(caja(*v, 10), QStringLiteral("1"));
            clic(*v, 5);  // zoom in
            EXPECT_EQ(caja(*v, 6), zoom());
            const QString ampliado = zoom();
            clic(*v, 5);
            EXPECT_NE(zoom(), ampliado);
            EXPECT_EQ(caja(*v, 6), zoom());
            clic(*v, 4);  // zoom out
            EXPECT_EQ(caja(*v, 6), ampliado);
            clic(*v, 9);  // next page
            EXPECT_EQ(v->arvInforme->currentPage(), 2);
            EXPECT_EQ(caja(*v, 10), QStringLiteral("2"));
            clic(*v, 9);
            clic(*v, 8);  // previous page
            EXPECT_EQ(v->arvInforme->currentPage(), 2);
            EXPECT_EQ(caja(*v, 10), QStringLiteral("2"));

            // Typed into the boxes, as a user does.
            const auto teclear = [&](int posicion, const QString& texto) {
                QWidget* c = v->barra()->widgetForAction(v->herramienta(posicion));
                ASSERT_TRUE(c) << posicion;
                c->setFocus();
                QApplication::processEvents();
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(QApplication::focusWidget(), texto);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            };
            teclear(6, QStringLiteral("200"));
            EXPECT_DOUBLE_EQ(v->arvInforme->zoomFactor(), 2.0);
            EXPECT_EQ(caja(*v, 6), QStringLiteral("200%"));
            teclear(6, QStringLiteral("mucho"));  // not a zoom: put back
            EXPECT_DOUBLE_EQ(v->arvInforme->zoomFactor(), 2.0);
            EXPECT_EQ(caja(*v, 6), QStringLiteral("200%"));
            teclear(10, QStringLiteral("3"));
            EXPECT_EQ(v->arvInforme->currentPage(), 3);
            EXPECT_EQ(caja(*v, 10), QStringLiteral("3"));
            clic(*v, 1);  // the whole page
            EXPECT_EQ(caja(*v, 6), zoom());
            EXPECT_EQ(caja(*v, 10), QStringLiteral("3"));
            w->close();
        });
}

// The grouping's listing the API editor is given: grouping 3 opens maximised and modal in the
// preview, captioned with the tool's description, and prints; a grouping whose parcels belong
// to no stored producer gets the message and no window.
TEST(ListadoProductoresApi, ShownInThePreviewOrRefusedWithoutData) {
    test::BaseAbierta base;
    test::GuionInstalado guion;
    DialogoGuion dialogo;
    QTemporaryDir dir;
    dialogo.fichero = dir.filePath(QStringLiteral("listado.pdf"));
    QWidget padre;
    test::conModal([&] { MostrarListadoProductoresApi(&padre, 3, dialogo.dialogo()); },
                   [&](QWidget* w) {
                       EXPECT_EQ(w->windowTitle(),
                                 QStringLiteral("Informe total de parcelas por productor en "
                                                "todas las solicitudes."));
                       EXPECT_TRUE(w->windowState() & Qt::WindowMaximized);
                       EXPECT_EQ(w->parentWidget(), &padre);
                       auto* v = qobject_cast<frmVistaPrevia*>(w);
                       ASSERT_TRUE(v);
                       EXPECT_EQ(v->arvInforme->pageCount(), 1);
                       clic(*v, 2);
                       clic(*v, 15);
                   });
    const QString texto =
        test::salidaDe(QStringLiteral("pdftotext"),
                       {QStringLiteral("-layout"), dialogo.fichero, QStringLiteral("-")});
    EXPECT_TRUE(texto.contains(QStringLiteral("B33333333"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("1,25 HAS.")));

    base.bd().exec(
        QStringLiteral("DELETE FROM SOL_PRODUCTORES_API WHERE CI_SOLICITUD = 3 "
                       "AND CI_PRODUCTOR = 13"));
    base.bd().exec(
        QStringLiteral("UPDATE SOL_PARCELAS_API SET CI_PRODUCTOR = 13 "
                       "WHERE CI_SOLICITUD = 3"));
    guion->esperaMensaje(QStringLiteral("No existen datos que mostrar en el informe"));
    MostrarListadoProductoresApi(&padre, 3, dialogo.dialogo());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace
