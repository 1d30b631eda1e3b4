// The recognition request editor as the program opens it, with its real hand-overs: the
// detail editors, the printed form and the listing through the preview into a PDF, and a
// whole save through the toolbar read back after moving away and back.
#include "api/ui/AbrirSolicitudesApi.h"
#include "api/ui/SeccionSolicitudes.h"
#include "api/ui/frmSolicitudes.h"
#include "app/Globales.h"
#include "detail/ui/EditoresDetalle.h"
#include "detail/ui/frmMostrarAPIs.h"
#include "detail/ui/frmMostrarParcelas.h"
#include "detail/ui/frmMostrarProductores.h"
#include "detail/ui/frmMostrarUHC.h"
#include "detail/ui/frmProductoresSinAsignar.h"
#include "export/Exportacion.h"
#include "common/DatosRejilla.h"
#include "platform/widgets/Pestanas.h"
#include "platform/widgets/RejillaTabla.h"
#include "platform/widgets/CampoTexto.h"
#include "reports/DatosListados.h"
#include "reports/Pdf.h"
#include "reports/ui/ProtocoloImpresion.h"
#include "support/CeldaMostrada.h"
#include "support/Soporte.h"
#include "AgrupacionGrande.h"
#include "SolicitudesApi.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QStyle>
#include <QMenu>
#include <QTableView>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using namespace pi;
using namespace pi::numero_rejilla;

namespace {

QString u(const char* t) {
    return QString::fromUtf8(t);
}

const QString kGuardado = QStringLiteral("Los datos se han guardado correctamente.");

class EditorApiCompleto : public test::FormularioApi {
  protected:
    EditorApiCompleto() { parcelaConSuProductor(); }
    ~EditorApiCompleto() override {
        if (editor_) {
            editor_->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    // The editor opened from the start-up form as the program does, printing to `pdf_`.
    frmSolicitudes& abrirDesdeInicio(int tipo) {
        inicio_.show();
        AbrirSolicitudesApi(
            tipo, u("Reconocimiento de API"), inicio_, CrearEditorDetalle,
            [this](QWidget* padre, const ImpresoSolicitudApi& i) {
                MostrarImpresoApi(i, padre, dialogo());
            },
            [this](QWidget* padre, qint64 codigo) {
                MostrarListadoProductoresApi(padre, codigo, dialogo());
            },
            MostrarProductoresSinAsignar);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<frmSolicitudes*>(w); f && f->isVisible()) editor_ = f;
        EXPECT_TRUE(editor_);
        return *editor_;
    }
    DialogoImpresion dialogo() {
        return [this](QPrinter& impresora, QWidget*) {
            impresora.setOutputFormat(QPrinter::PdfFormat);
            impresora.setOutputFileName(pdf_);
            return true;
        };
    }
    void herramienta(const char* clave) {
        editor_->comandos().tlbSolicitantes_ToolClick(QString::fromLatin1(clave));
    }
    // "Exportar datos" as the user answers it, into the test's folder; the file's path
    // (`nombre`: grouping 3's unless told).
    QString exportar(const char* nombre = "APIG33333337.TXT") {
        guion->esperaMensaje(u("Se procederá a generar el fichero"), u("S"));
        guion->esperaCarpeta(dir_.path());
        guion->esperaMensaje(u(nombre) + u(" se ha generado correctamente."));
        herramienta("ID_Exportardatos");
        guion->verificar();
        return dir_.filePath(u(nombre));
    }
    // The tool run with the preview it opens printed, then closed; the PDF's text.
    QString imprimir(const char* clave) {
        QFile::remove(pdf_);
        test::conModal([&] { herramienta(clave); },
                       [](QWidget* w) {
                           auto* v = qobject_cast<frmVistaPrevia*>(w);
                           ASSERT_TRUE(v) << w->metaObject()->className();
                           for (int posicion : {2, 15})
                               qobject_cast<QAbstractButton*>(
                                   v->barra()->widgetForAction(v->herramienta(posicion)))
                                   ->click();
                       });
        EXPECT_TRUE(QFile::exists(pdf_)) << clave;
        return test::salidaDe(u("pdftotext"), {u("-layout"), pdf_, u("-")}).simplified();
    }
    // A section tool ("ID_Insertarnuevo" unless told) that opens a detail editor, filled by
    // `rellenar` and accepted by its button.
    template <class Editor>
    void anadir(int seccion, const std::function<void(Editor&)>& rellenar,
                const char* clave = "ID_Insertarnuevo") {
        test::conModal(
            [&] { editor_->seccion(seccion)->barra()->herramienta(u(clave))->trigger(); },
            [&](QWidget* w) {
                auto* e = dynamic_cast<Editor*>(w);
                ASSERT_TRUE(e) << w->metaObject()->className();
                rellenar(*e);
                e->cmdAceptar->click();
                ASSERT_FALSE(e->isVisible()) << "the editor refused its values";
            });
    }
    // A parcel of Zoe Abad's in Alcolar, polygon 6, parcel 17, enclosure 3, of `superficie` in
    // the unit of that name.
    static void parcelaEnAlcolar(frmMostrarParcelas& p, const char* superficie,
                                 const char* unidad) {
        p.fpCodPrv->setText(u("41"));
        p.fpCodMun->setText(u("912"));
        p.fpMunicipio->setText(u("Alcolar"));
        p.fpPoligono->setText(u("6"));
        p.fpParcela->setText(u("17"));
        p.fpRecinto->setText(u("3"));
        p.cboProductor->setCurrentIndex(
            p.cboProductor->findText(u("33333333P - Zoe Abad "), Qt::MatchStartsWith));
        p.fpSuperficie->setText(u(superficie));
        p.cboUnidad->setCurrentIndex(p.cboUnidad->findText(u(unidad)));
    }
    // The grid's cells of a column, as shown, row by row.
    QStringList columna(int seccion, const char* clave) {
        RejillaTabla& r = *editor_->seccion(seccion)->rejilla();
        QStringList celdas;
        for (int fila = 1; fila <= r.numFilas(); ++fila) {
            r.ponFilaActual(fila);
            celdas << vDameValorR(r, u(clave)).toString();
        }
        return celdas;
    }

    QWidget inicio_;
    QTemporaryDir dir_;
    QString pdf_ = dir_.filePath(u("salida.pdf"));
    frmSolicitudes* editor_ = nullptr;
};

}  // namespace

TEST_F(EditorApiCompleto, PrintAndListingOfAGroupingReachThePdfAndNoParcelsListNothing) {
    frmSolicitudes& f = abrirDesdeInicio(2);
    ASSERT_EQ(f.texto(u("fpCodigo")), u("3"));
    f.estado().lMinProductores = 1;
    const QString impreso = imprimir("ID_Imprimir");
    for (const char* t : {"G33333337", "Calle Uno", "41005", "01 de marzo de 2020", "Norvia"})
        EXPECT_TRUE(impreso.contains(u(t), Qt::CaseInsensitive)) << t << "\n"
                                                                 << impreso.toStdString();
    EXPECT_TRUE(impreso.contains(u("Agrupación Tres"), Qt::CaseInsensitive) ||
                impreso.contains(u("AGRUPACION TRES")))
        << impreso.toStdString();

    const QString listado = imprimir("ID_INFORMEPXP");
    for (const char* t : {"B33333333", "Agrícola", "1,25 HAS.", "33333333P", "Zoe", "300"})
        EXPECT_TRUE(listado.contains(u(t))) << t << "\n" << listado.toStdString();
    guion->verificar();

    // Producers and no parcels: the message and no preview.
    base.bd().exec(u("DELETE FROM SOL_PARCELAS_API WHERE CI_SOLICITUD = 3"));
    herramienta("ID_Actualizar");
    guion->esperaMensaje(u("No existen datos que mostrar en el informe"));
    QFile::remove(pdf_);
    herramienta("ID_INFORMEPXP");
    guion->verificar();
    EXPECT_FALSE(QFile::exists(pdf_));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// The toolbar's print whose data cannot be read (here the type's list of documents, which the
// silent export reads for the documents' marks before the form reads each presented
// document's place in it): the error is reported, and no preview opens nor anything is printed.
TEST_F(EditorApiCompleto, APrintWhoseFormFailsToReadShowsAndPrintsNothing) {
    base.bd().exec(
        u("INSERT INTO SOL_DOCUMENTOS (CI_SOLICITUD, C_DOCUMENTO, F_PRESENTACION) "
          "SELECT 3, C_DOCUMENTO, '2020-03-01' FROM ESQUELETOS_DOCS "
          "WHERE C_TIPO_SOLICITUD = '2' LIMIT 1"));
    frmSolicitudes& f = abrirDesdeInicio(2);
    ASSERT_EQ(f.texto(u("fpCodigo")), u("3"));
    f.estado().lMinProductores = 1;
    base.bd().exec(u("DROP TABLE ESQUELETOS_DOCS"));
    guion->esperaError(u("Funciones ExportaDocumentos"))
        .esperaMensaje(u("No es posible imprimir los datos de la solicitud"));
    QFile::remove(pdf_);
    EXPECT_FALSE(test::abreVentana([&] { herramienta("ID_Imprimir"); }));
    guion->verificar();
    EXPECT_FALSE(QFile::exists(pdf_));
}

TEST_F(EditorApiCompleto, AGroupingSavedWithRowsInEverySectionShowsThemAfterMovingAwayAndBack) {
    base.bd().exec(
        u("INSERT INTO SOL_DOCUMENTOS (CI_SOLICITUD, C_DOCUMENTO) SELECT 3, C_DOCUMENTO "
          "FROM ESQUELETOS_DOCS WHERE C_TIPO_SOLICITUD = '2' LIMIT 1"));
    frmSolicitudes& f = abrirDesdeInicio(2);
    ASSERT_EQ(f.texto(u("fpCodigo")), u("3"));
    anadir<frmMostrarProductores>(RejillaProductores, [](frmMostrarProductores& p) {
        p.fpNombre->setText(u("ANA"));
        p.fpApell1->setText(u("RUIZ"));
        p.fpApell2->setText(u("SOTO"));
        p.fpCifNif->setText(u("44444444A"));
        p.fpDomicilio->setText(u("C/ ALTA 3"));
        p.fpCodPrv->setText(u("41"));
        p.fpCodMun->setText(u("905"));
        p.fpCP->setText(u("41003"));
    });
    anadir<frmMostrarUHC>(RejillaUHC, [](frmMostrarUHC& e) {
        e.fpDescrip->setText(u("NORTE"));
        e.fpObserv->setText(u("LADERA"));
    });
    anadir<frmMostrarParcelas>(RejillaParcelas, [](frmMostrarParcelas& p) {
        parcelaEnAlcolar(p, "2,5000", "Hectáreas");
        p.cboUHC->setCurrentIndex(-1);
        p.cboUHC->setEditText(u("RIBERA"));
    });
    RejillaTabla& documentos = *f.seccion(RejillaDocumentos)->rejilla();
    ASSERT_GT(documentos.numFilas(), 0);
    // The first document ticked by a click on its box, as the user does.
    f.vsSolicitudes->setCurrentIndex(3);
    const QModelIndex celda =
        documentos.model()->index(0, documentos.posicionColumna(u("Presentado")) - 1);
    documentos.scrollTo(celda);
    const QRect caja = documentos.visualRect(celda);
    const int ancho = documentos.style()->pixelMetric(QStyle::PM_IndicatorWidth);
    QTest::mouseClick(documentos.viewport(), Qt::LeftButton, {},
                      QPoint(caja.left() + 4 + ancho / 2, caja.center().y()));
    ConfirmarFilaPendiente(documentos);
    ASSERT_TRUE(f.estado().bCambioSolicitud());

    guion->esperaMensaje(kGuardado);
    herramienta("ID_Guardar");
    guion->verificar();
    EXPECT_FALSE(f.estado().bCambioSolicitud());

    herramienta("ID_Fila_Siguiente");
    ASSERT_NE(f.texto(u("fpCodigo")), u("3"));
    herramienta("ID_Fila_Anterior");
    ASSERT_EQ(f.texto(u("fpCodigo")), u("3"));
    EXPECT_TRUE(columna(RejillaProductores, "T_CIFNIF").contains(u("44444444A")))
        << columna(RejillaProductores, "T_CIFNIF").join(u("|")).toStdString();
    EXPECT_TRUE(columna(RejillaUHC, "D_UHC").contains(u("NORTE")));
    EXPECT_TRUE(columna(RejillaUHC, "D_UHC").contains(u("RIBERA")));
    const QStringList poligonos = columna(RejillaParcelas, "Polígono");
    const int fila = poligonos.indexOf(u("6")) + 1;
    ASSERT_GT(fila, 0) << poligonos.join(u("|")).toStdString();
    EXPECT_EQ(columna(RejillaParcelas, "Superficie").value(fila - 1), u("2,5000"));
    EXPECT_EQ(columna(RejillaParcelas, "UHC").value(fila - 1), u("RIBERA"));
    EXPECT_EQ(columna(RejillaDocumentos, "Presentado").value(0), u("1"));
    EXPECT_FALSE(columna(RejillaDocumentos, "Fecha").value(0).isEmpty());
}

TEST_F(EditorApiCompleto, AUnionsNewMemberSavedShowsAfterMovingAwayAndBack) {
    frmSolicitudes& f = abrirDesdeInicio(3);
    ASSERT_EQ(f.texto(u("fpCodigo")), u("4"));
    anadir<frmMostrarAPIs>(RejillaAPIs, [](frmMostrarAPIs& a) {
        a.fpCodProv->setText(u("41"));
        a.fpResto->setText(u("0012"));
        a.fpDescrip->setText(u("VEGA"));
    });
    guion->esperaMensaje(kGuardado);
    herramienta("ID_Guardar");
    guion->verificar();
    herramienta("ID_Fila_Siguiente");
    ASSERT_NE(f.texto(u("fpCodigo")), u("4"));
    herramienta("ID_Fila_Anterior");
    ASSERT_EQ(f.texto(u("fpCodigo")), u("4"));
    EXPECT_TRUE(columna(RejillaAPIs, "D_API").contains(u("VEGA")))
        << columna(RejillaAPIs, "D_API").join(u("|")).toStdString();
    EXPECT_EQ(base.bd()
                  .scalar(u("SELECT COUNT(*) FROM SOL_APIS_UNION WHERE CI_SOLICITUD = 4 AND "
                            "C_REGISTRO_API = '0141A0012'"))
                  .toInt(),
              1);
}

// A cancelled insert after an accepted one leaves no row pending: Delete stays off on an
// empty grid instead of asking about a row that is not there.
TEST_F(EditorApiCompleto, ACancelledInsertLeavesNoRowToDelete) {
    base.bd().exec(u("DELETE FROM SOL_PARCELAS_API WHERE CI_SOLICITUD = 3"));
    frmSolicitudes& f = abrirDesdeInicio(2);
    gValidacionCorrecta = true;  // as the last accepted editor left it
    test::conModal(
        [&] { f.seccion(RejillaParcelas)->barra()->herramienta(u("ID_Insertarnuevo"))->trigger(); },
        [](QWidget* w) {
            auto* e = dynamic_cast<frmMostrarParcelas*>(w);
            ASSERT_TRUE(e);
            e->cmdSalir->click();
        });
    EXPECT_EQ(f.seccion(RejillaParcelas)->rejilla()->numFilas(), 0);
    EXPECT_FALSE(f.estado().datos(RejillaParcelas).bAlta);
    EXPECT_FALSE(f.seccion(RejillaParcelas)->barra()->herramientaHabilitada(u("ID_Borrar")));
}

// A parcel of 5000 square metres, an ordinary size, would not fit the nine places of the
// export file's surface: the parcel editor refuses it when it is accepted and says what to do;
// given in hectares as told, it is taken, saved and exported with the parcel's line whole.
TEST_F(EditorApiCompleto, AParcelInSquareMetresTooLargeForTheFileIsRefusedUntilGivenInHectares) {
    frmSolicitudes& f = abrirDesdeInicio(2);
    ASSERT_EQ(f.texto(u("fpCodigo")), u("3"));
    f.estado().lMinProductores = 1;
    test::conModal(
        [&] { f.seccion(RejillaParcelas)->barra()->herramienta(u("ID_Insertarnuevo"))->trigger(); },
        [&](QWidget* w) {
            auto* p = dynamic_cast<frmMostrarParcelas*>(w);
            ASSERT_TRUE(p) << w->metaObject()->className();
            parcelaEnAlcolar(*p, "", "Metros cuadrados");
            p->fpSuperficie->setFocus();
            QTest::keyClicks(QApplication::focusWidget(), u("5000"));
            guion->esperaMensaje(
                u("La superficie no cabe en el fichero de exportación: mide 5000 M2 y el "
                  "fichero admite como máximo 999,999999 en su unidad. Indíquela en hectáreas: "
                  "0,5 HAS."));
            QTest::mouseClick(p->cmdAceptar, Qt::LeftButton);
            guion->verificar();
            ASSERT_TRUE(p->isVisible());
            EXPECT_EQ(QApplication::focusWidget(), p->fpSuperficie);
            // As told: the surface typed over, the unit chosen by its first letter.
            p->fpSuperficie->selectAll();
            QTest::keyClicks(QApplication::focusWidget(), u("0,5"));
            p->cboUnidad->setFocus();
            QTest::keyClicks(QApplication::focusWidget(), u("H"));
            EXPECT_EQ(p->cboUnidad->currentText(), u("Hectáreas"));
            QTest::mouseClick(p->cmdAceptar, Qt::LeftButton);
            ASSERT_FALSE(p->isVisible()) << "the editor refused its values";
        });
    EXPECT_EQ(columna(RejillaParcelas, "Superficie").last(), u("0,5000"));
    EXPECT_EQ(columna(RejillaParcelas, "Unidad medida").last(), u("Hectáreas"));
    guion->esperaMensaje(kGuardado);
    herramienta("ID_Guardar");
    guion->verificar();
    QFile fichero(exportar());
    ASSERT_TRUE(fichero.open(QIODevice::ReadOnly));
    QByteArray linea;
    for (const QByteArray& l : fichero.readAll().split('\n'))
        if (l.startsWith("PAR") && l.mid(7, 13) == "4191200600017") linea = l.chopped(1);
    EXPECT_EQ(linea.size(), 60) << linea.toStdString();
    EXPECT_EQ(linea.mid(24, 19), QByteArray("000500000HAS.      ")) << linea.toStdString();
    EXPECT_TRUE(guion->errores().empty());
}

namespace {

// The numbered records of an export file: producers (number → CIF/NIF), UHCs (number → name)
// and parcels (polygon → their producer's and UHC's numbers).
struct Fichero {
    std::map<QByteArray, QByteArray> productores, uhcs;
    std::map<int, std::pair<QByteArray, QByteArray>> parcelas;
    QList<QByteArray> numerosParcela;
};

Fichero leerExportado(const QString& ruta) {
    QFile f(ruta);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << ruta.toStdString();
    Fichero r;
    for (const QByteArray& l : f.readAll().split('\n')) {
        if (l.startsWith("PRO")) r.productores[l.mid(3, 4)] = l.mid(133, 9);
        if (l.startsWith("UHC")) r.uhcs[l.mid(3, 4)] = l.mid(7, 60).trimmed();
        if (l.startsWith("PAR")) {
            r.parcelas[l.mid(12, 3).toInt()] = {l.mid(43, 4), l.mid(47, 4)};
            r.numerosParcela << l.mid(3, 4);
        }
    }
    return r;
}

}  // namespace

// Other requests' numbers above 9999 (an earlier import numbered over all requests) leave a
// new grouping's numbers alone: it is numbered from 1, its parcels name the producers and the
// UHCs the file holds, and the export writes it.
TEST_F(EditorApiCompleto, ANewGroupingSavedWhileAnotherHoldsNumbersAbove9999Exports) {
    base.bd().exec(
        u("INSERT INTO SOL_PRODUCTORES_API (CI_SOLICITUD, CI_PRODUCTOR, T_CIFNIF) VALUES "
          "(6, 20303, '11111111H');"
          "INSERT INTO SOL_UHCS (CI_SOLICITUD, CI_UHC, D_UHC) VALUES (6, 20304, 'OTRA');"
          "INSERT INTO SOL_PARCELAS_API (CI_SOLICITUD, CI_PARCELA, CI_PRODUCTOR, CI_UHC) "
          "VALUES (6, 20305, 20303, 20304)"));
    frmSolicitudes& f = abrirDesdeInicio(2);
    herramienta("ID_Insertarnuevo");
    const qint64 codigo = f.texto(u("fpCodigo")).toLongLong();
    ASSERT_GT(codigo, 8);
    test::cabeceraValida(f);
    const auto productor = [&](const char* nombre, const char* nif) {
        anadir<frmMostrarProductores>(RejillaProductores, [&](frmMostrarProductores& p) {
            p.fpNombre->setText(u(nombre));
            p.fpApell1->setText(u("RUIZ"));
            p.fpApell2->setText(u("SOTO"));
            p.fpCifNif->setText(u(nif));
            p.fpDomicilio->setText(u("C/ ALTA 3"));
            p.fpCodPrv->setText(u("41"));
            p.fpCodMun->setText(u("905"));
            p.fpCP->setText(u("41003"));
        });
    };
    productor("ANA", "44444444A");
    productor("ZOE", "33333333P");
    anadir<frmMostrarUHC>(RejillaUHC, [](frmMostrarUHC& e) { e.fpDescrip->setText(u("NORTE")); });
    guion->esperaMensaje(kGuardado);
    herramienta("ID_Guardar");
    guion->verificar();

    // Polygon → the producer's CIF/NIF and the UHC's name.
    const std::map<int, std::pair<const char*, const char*>> parcelas = {
        {1, {"44444444A", "NORTE"}}, {2, {"33333333P", "RIBERA"}}, {3, {"33333333P", "NORTE"}}};
    for (const auto& [poligono, datos] : parcelas)
        anadir<frmMostrarParcelas>(RejillaParcelas, [&](frmMostrarParcelas& p) {
            parcelaEnAlcolar(p, "1,5000", "Hectáreas");
            p.fpPoligono->setText(QString::number(poligono));
            p.cboProductor->setCurrentIndex(
                p.cboProductor->findText(u(datos.first), Qt::MatchStartsWith));
            p.cboUHC->setCurrentIndex(-1);
            p.cboUHC->setEditText(u(datos.second));
        });
    guion->esperaMensaje(kGuardado);
    herramienta("ID_Guardar");
    guion->verificar();

    ASSERT_TRUE(GeneraFichero(codigo, dir_.path(), false, false, QString()));
    guion->verificar();
    const Fichero fichero = leerExportado(dir_.filePath(u("APIG33333337.TXT")));
    EXPECT_EQ(fichero.numerosParcela, (QList<QByteArray>{"0001", "0002", "0003"}));
    EXPECT_EQ(fichero.productores.size(), 2u);
    ASSERT_EQ(fichero.parcelas.size(), parcelas.size());
    for (const auto& [poligono, datos] : parcelas) {
        SCOPED_TRACE(poligono);
        const auto& [productor, uhc] = fichero.parcelas.at(poligono);
        EXPECT_EQ(fichero.productores.count(productor), 1u) << productor.toStdString();
        EXPECT_EQ(fichero.productores.at(productor), QByteArray(datos.first));
        EXPECT_EQ(fichero.uhcs.count(uhc), 1u) << uhc.toStdString();
        EXPECT_EQ(fichero.uhcs.at(uhc), QByteArray(datos.second));
    }
    EXPECT_TRUE(guion->errores().empty());
}

// A grouping an earlier version stored with numbers 20000 and up is numbered again from 1 when
// it is opened, in the same order, every parcel following its producer and UHC; a parcel that
// names a producer with no row keeps that number, which no producer then takes, and the print
// refuses it. Once it has a producer, the grids, the printed form, the file and the listing
// all show the new numbers.
TEST_F(EditorApiCompleto, AGroupingStoredWithNumbersAbove9999IsNumberedAgainAndExports) {
    base.bd().exec(
        u("DELETE FROM SOL_PRODUCTORES_API WHERE CI_SOLICITUD = 3;"
          "DELETE FROM SOL_UHCS WHERE CI_SOLICITUD = 3;"
          "DELETE FROM SOL_PARCELAS_API WHERE CI_SOLICITUD = 3;"
          "INSERT INTO SOL_PRODUCTORES_API (CI_SOLICITUD, CI_PRODUCTOR, C_TIPO_PERSONA, "
          "T_CIFNIF, T_NOMBRE, T_APE1, C_PROVINCIA, C_MUNICIPIO) VALUES "
          "(3, 20002, 'F', '11111111H', 'JUAN', 'PEREZ', 41, 905),"
          "(3, 20000, 'F', '44444444A', 'ANA', 'RUIZ', 41, 905),"
          "(3, 20001, 'F', '33333333P', 'ZOE', 'ABAD', 41, 905);"
          "INSERT INTO SOL_UHCS (CI_SOLICITUD, CI_UHC, D_UHC) VALUES "
          "(3, 20003, 'SUR'), (3, 20004, 'NORTE');"
          "INSERT INTO SOL_PARCELAS_API (CI_SOLICITUD, CI_PARCELA, C_PROVINCIA, C_MUNICIPIO, "
          "C_POLIGONO, C_PARCELA, RECINTO, N_SUPERFICIE, C_UNIDAD, CI_PRODUCTOR, CI_UHC) VALUES "
          "(3, 20004, 41, 912, 1, 17, '1', 1.5, 'HAS.', 20002, 20003),"
          "(3, 20000, 41, 912, 2, 17, '1', 1.5, 'HAS.', 20000, 20004),"
          "(3, 20003, 41, 912, 3, 17, '1', 1.5, 'HAS.', 20001, 20003),"
          "(3, 20001, 41, 912, 4, 17, '1', 1.5, 'HAS.', 20000, 20003),"
          "(3, 20002, 41, 912, 5, 17, '1', 1.5, 'HAS.', 2, 20004)"));
    frmSolicitudes& f = abrirDesdeInicio(2);
    ASSERT_EQ(f.texto(u("fpCodigo")), u("3"));
    f.estado().lMinProductores = 1;
    QStringList productores = columna(RejillaProductores, "CI_PRODUCTOR");
    productores.sort();
    EXPECT_EQ(productores, (QStringList{u("1"), u("3"), u("4")}));
    QStringList parcelas = columna(RejillaParcelas, "codparc");
    parcelas.sort();
    EXPECT_EQ(parcelas, (QStringList{u("1"), u("2"), u("3"), u("4"), u("5")}));

    RejillaTabla& rejilla = *f.seccion(RejillaParcelas)->rejilla();
    const auto celda = [&](const char* c) {
        return test::celdaMostrada(rejilla, "Polígono", u("5"), c);
    };
    EXPECT_TRUE(celda("Productor").trimmed().isEmpty());
    guion->esperaMensaje(u("\nEn «Parcelas», la parcela de %1 (polígono 5, parcela 17, recinto "
                           "1): su productor no está en la solicitud.")
                             .arg(celda("Municipio")));
    EXPECT_FALSE(test::abreVentana([&] { herramienta("ID_Imprimir"); }));
    guion->verificar();
    base.bd().exec(
        u("UPDATE SOL_PARCELAS_API SET CI_PRODUCTOR = 1 WHERE CI_SOLICITUD = 3 AND "
          "C_POLIGONO = 5"));

    // The printed form carries the file's control code, which needs the file's numbers.
    EXPECT_FALSE(imprimir("ID_Imprimir").isEmpty());
    const Fichero fichero = leerExportado(exportar());
    const std::map<QByteArray, QByteArray> productoresEsperados = {
        {"0001", "44444444A"}, {"0003", "33333333P"}, {"0004", "11111111H"}};
    EXPECT_EQ(fichero.productores, productoresEsperados);
    const std::map<QByteArray, QByteArray> uhcsEsperadas = {{"0001", "SUR"}, {"0002", "NORTE"}};
    EXPECT_EQ(fichero.uhcs, uhcsEsperadas);
    const std::map<int, std::pair<QByteArray, QByteArray>> parcelasEsperadas = {
        {1, {"0004", "0001"}}, {2, {"0001", "0002"}}, {3, {"0003", "0001"}},
        {4, {"0001", "0001"}}, {5, {"0001", "0002"}}};
    EXPECT_EQ(fichero.parcelas, parcelasEsperadas);
    // In the order of their old numbers (the file lists them as stored).
    EXPECT_EQ(fichero.numerosParcela,
              (QList<QByteArray>{"0005", "0001", "0004", "0002", "0003"}));

    // The listing by producer: each producer's parcels are those the file gives his number.
    const reports::DatosProductores listado = reports::LeerProductores(base.bd(), 3);
    ASSERT_EQ(listado.productores.size(), 3u);
    for (const reports::ProductorListado& p : listado.productores) {
        SCOPED_TRACE(p.cifNif.toStdString());
        const QByteArray numero = QByteArray::number(p.codigo).rightJustified(4, '0');
        EXPECT_EQ(fichero.productores.at(numero), p.cifNif.toLatin1());
        QList<int> enFichero, enListado;
        for (const auto& [poligono, claves] : fichero.parcelas)
            if (claves.first == numero) enFichero << poligono;
        for (const reports::FilaRecinto& r : p.filas) enListado << r.poligono.toInt();
        std::sort(enListado.begin(), enListado.end());
        EXPECT_EQ(enListado, enFichero);
    }
    EXPECT_TRUE(guion->errores().empty());
}

namespace {

// Grouping 3 with producers 1 and 3 and no UHC or parcel yet.
const char* const kAgrupacionPropia =
    "DELETE FROM SOL_PRODUCTORES_API WHERE CI_SOLICITUD = 3;"
    "DELETE FROM SOL_UHCS WHERE CI_SOLICITUD = 3;"
    "DELETE FROM SOL_PARCELAS_API WHERE CI_SOLICITUD = 3;"
    "INSERT INTO SOL_PRODUCTORES_API (CI_SOLICITUD, CI_PRODUCTOR, C_TIPO_PERSONA, T_CIFNIF, "
    "T_NOMBRE, T_APE1, C_PROVINCIA, C_MUNICIPIO) VALUES "
    "(3, 1, 'F', '44444444A', 'ANA', 'RUIZ', 41, 905),"
    "(3, 3, 'F', '33333333P', 'ZOE', 'ABAD', 41, 905);";

// Parcels of grouping 3 from `filas` (a query of n and uhc): parcel n on polygon n, of producer
// 1 or 3, naming that UHC.
QString parcelas(const QString& filas) {
    return QStringLiteral(
               "INSERT INTO SOL_PARCELAS_API (CI_SOLICITUD, CI_PARCELA, C_PROVINCIA, "
               "C_MUNICIPIO, C_POLIGONO, C_PARCELA, RECINTO, N_SUPERFICIE, C_UNIDAD, "
               "CI_PRODUCTOR, CI_UHC) SELECT 3, n, 41, 912, n, 17, '1', 1.5, 'HAS.', "
               "CASE n % 2 WHEN 0 THEN 3 ELSE 1 END, uhc FROM (%1)")
        .arg(filas);
}

}  // namespace

// A grouping request: UHC 9853 and 201 parcels naming UHC 9854, which has no row, so
// they show no UHC. A UHC added with "Insertar nueva UHC" and saved takes a number none of them
// names (not 9854, the largest UHC + 1): they still show no UHC, in the grid and in the
// listing, and the export refuses them, the first ten named and the rest counted.
TEST_F(EditorApiCompleto, ANewUHCNeverTakesTheNumberParcelsOfAMissingUHCStillName) {
    base.bd().exec(u(kAgrupacionPropia) +
                   u("INSERT INTO SOL_UHCS (CI_SOLICITUD, CI_UHC, D_UHC) VALUES "
                     "(3, 9853, 'SUR');") +
                   parcelas(u("WITH RECURSIVE k(n) AS (VALUES (1) UNION ALL SELECT n + 1 FROM k "
                              "WHERE n < 202) SELECT n, CASE n WHEN 1 THEN 9853 ELSE 9854 END "
                              "AS uhc FROM k")));
    frmSolicitudes& f = abrirDesdeInicio(2);
    ASSERT_EQ(f.texto(u("fpCodigo")), u("3"));
    f.estado().lMinProductores = 1;
    const auto sinUHC = [&] {
        const QStringList uhcs = columna(RejillaParcelas, "UHC");
        return int(std::count(uhcs.begin(), uhcs.end(), QString()));
    };
    ASSERT_EQ(sinUHC(), 201);

    anadir<frmMostrarUHC>(RejillaUHC,
                          [](frmMostrarUHC& e) { e.fpDescrip->setText(u("UHC NUEVA LADERA")); });
    guion->esperaMensaje(kGuardado);
    herramienta("ID_Guardar");
    guion->verificar();
    const qint64 nueva = base.bd()
                             .scalar(u("SELECT CI_UHC FROM SOL_UHCS WHERE CI_SOLICITUD = 3 AND "
                                       "D_UHC = 'UHC NUEVA LADERA'"))
                             .toLongLong();
    EXPECT_EQ(nueva, 9855);
    EXPECT_EQ(base.bd()
                  .scalar(u("SELECT COUNT(*) FROM SOL_PARCELAS_API WHERE CI_SOLICITUD = 3 AND "
                            "CI_UHC = ?"),
                          {nueva})
                  .toInt(),
              0);

    // The grid read again.
    herramienta("ID_Fila_Siguiente");
    ASSERT_NE(f.texto(u("fpCodigo")), u("3"));
    herramienta("ID_Fila_Anterior");
    ASSERT_EQ(f.texto(u("fpCodigo")), u("3"));
    f.estado().lMinProductores = 1;
    EXPECT_TRUE(columna(RejillaUHC, "D_UHC").contains(u("UHC NUEVA LADERA")));
    EXPECT_EQ(sinUHC(), 201);
    EXPECT_FALSE(columna(RejillaParcelas, "UHC").contains(u("UHC NUEVA LADERA")));

    // The listing of parcels by producer lists every parcel, none under the new UHC.
    const QString listado = imprimir("ID_INFORMEPXP");
    EXPECT_TRUE(listado.contains(u("44444444A"))) << listado.toStdString();
    EXPECT_FALSE(listado.contains(u("LADERA"))) << listado.toStdString();
    const reports::DatosProductores datos = reports::LeerProductores(base.bd(), 3);
    size_t filas = 0;
    for (const reports::ProductorListado& p : datos.productores) filas += p.filas.size();
    EXPECT_EQ(filas, 202u);

    // No file: the parcels without their UHC are refused before anything is asked.
    const size_t antes = guion->llamadas().size();
    guion->esperaMensaje(u("estas parcelas nombran una UHC que la solicitud no tiene"));
    EXPECT_FALSE(test::abreVentana([&] { herramienta("ID_Exportardatos"); }));
    guion->verificar();
    ASSERT_EQ(guion->llamadas().size(), antes + 1);
    const QStringList lineas = guion->llamadas()[antes].texto.split(QLatin1Char('\n'));
    ASSERT_EQ(lineas.size(), 12);
    EXPECT_EQ(lineas.filter(u(": su UHC no está en la solicitud.")).size(), 10);
    EXPECT_EQ(lineas.last(), u("y 191 más."));
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{u("salida.pdf")});
    EXPECT_TRUE(guion->errores().empty());
}

// An old request: UHCs 10029 and 10030 and parcels naming 10031, which has no row.
// Opening it numbers the UHCs 1 and 2 and gives 10031 the next number that fits, shared by
// every parcel that named it and held by no UHC. Those parcels show no UHC, so the export
// (before asking anything) and the print (saying that it printed nothing) refuse them, naming
// each as its grid shows it, and no file is written.
TEST_F(EditorApiCompleto, ParcelsNamingAMissingUHCAbove9999OpenWithANumberThatFitsAndAreRefused) {
    base.bd().exec(u(kAgrupacionPropia) +
                   u("INSERT INTO SOL_UHCS (CI_SOLICITUD, CI_UHC, D_UHC) VALUES "
                     "(3, 10029, 'SUR'), (3, 10030, 'NORTE');") +
                   parcelas(u("WITH k(n, uhc) AS (VALUES (1, 10029), (2, 10030), (3, 10031), "
                              "(4, 10029), (5, 10031), (6, 10031)) SELECT n, uhc FROM k")));
    frmSolicitudes& f = abrirDesdeInicio(2);
    ASSERT_EQ(f.texto(u("fpCodigo")), u("3"));
    f.estado().lMinProductores = 1;
    EXPECT_EQ(columna(RejillaUHC, "CI_UHC"), (QStringList{u("1"), u("2")}));
    const auto uhcDe = [&](int poligono) {
        return base.bd()
            .scalar(u("SELECT CI_UHC FROM SOL_PARCELAS_API WHERE CI_SOLICITUD = 3 AND "
                      "C_POLIGONO = ?"),
                    {poligono})
            .toLongLong();
    };
    EXPECT_EQ(uhcDe(1), 1);
    EXPECT_EQ(uhcDe(2), 2);
    EXPECT_EQ(uhcDe(4), 1);
    const qint64 perdida = uhcDe(3);
    EXPECT_EQ(perdida, 3);
    EXPECT_EQ(uhcDe(5), perdida);
    EXPECT_EQ(uhcDe(6), perdida);

    RejillaTabla& rejilla = *f.seccion(RejillaParcelas)->rejilla();
    QString mensaje =
        u("estas parcelas nombran una UHC que la solicitud no tiene y que su rejilla muestra "
          "vacía. Elija en cada parcela una que la solicitud tenga y guarde los cambios.");
    for (int parcela : {3, 5, 6}) {
        const auto celda = [&](const char* columna) {
            return test::celdaMostrada(rejilla, "codparc", QString::number(parcela), columna);
        };
        ASSERT_FALSE(celda("Municipio").isEmpty());
        EXPECT_TRUE(celda("UHC").isEmpty());
        mensaje += u("\nEn «Parcelas», la parcela de %1 (polígono %2, parcela %3, recinto %4): "
                     "su UHC no está en la solicitud.")
                       .arg(celda("Municipio"), celda("Polígono"), celda("Parcela"),
                            celda("recinto"));
    }
    guion->esperaMensaje(u("No se puede generar el fichero de exportación: ") + mensaje);
    EXPECT_FALSE(test::abreVentana([&] { herramienta("ID_Exportardatos"); }));
    guion->verificar();
    const size_t antes = guion->llamadas().size();
    guion->esperaMensaje(u("No se ha impreso la solicitud: ") + mensaje);
    EXPECT_FALSE(test::abreVentana([&] { herramienta("ID_Imprimir"); }));
    guion->verificar();
    EXPECT_EQ(guion->llamadas().size(), antes + 1);
    EXPECT_TRUE(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_TRUE(guion->errores().empty());
}

// A parcel whose SIGPAC parcel is above what the file holds (so stored once the editor has
// loaded the request): "Exportar datos" and the print are refused, before anything is asked,
// naming the parcel as its grid shows it, not a line of the file, and no file is left.
TEST_F(EditorApiCompleto, AParcelTheFileRefusesIsNamedAsItsGridShowsIt) {
    frmSolicitudes& f = abrirDesdeInicio(2);
    ASSERT_EQ(f.texto(u("fpCodigo")), u("3"));
    f.estado().lMinProductores = 1;
    RejillaTabla& parcelas = *f.seccion(RejillaParcelas)->rejilla();
    const auto celda = [&](const char* columna) {
        return test::celdaMostrada(parcelas, "codparc", u("31"), columna);
    };
    const QString mensaje =
        u("En «Parcelas», la parcela de %1 (polígono %2, parcela 123456, recinto %3): el campo "
          "«parcela» contiene «123456», que ocupa 6 posiciones y el campo sólo tiene 5 (admite "
          "como máximo 99999).")
            .arg(celda("Municipio"), celda("Polígono"), celda("recinto"));
    ASSERT_FALSE(celda("Municipio").isEmpty());
    base.bd().exec(
        u("UPDATE SOL_PARCELAS_API SET C_PARCELA = 123456 WHERE CI_SOLICITUD = 3 AND "
          "CI_PARCELA = 31"));
    // Refused before anything is asked.
    guion->esperaMensaje(mensaje);
    guion->esperaMensaje(
        u("No se generó correctamente el fichero correspondiente a \nla "
          "solicitud con CIF/NIF G33333337."));
    herramienta("ID_Exportardatos");
    guion->verificar();
    EXPECT_TRUE(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());

    guion->esperaMensaje(mensaje);
    guion->esperaMensaje(
        u("No es posible imprimir los datos de la solicitud: no se ha podido "
          "calcular el código de control."));
    EXPECT_FALSE(test::abreVentana([&] { herramienta("ID_Imprimir"); }));
    guion->verificar();
    EXPECT_TRUE(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_TRUE(guion->errores().empty());
}

// A parcel's agrological unit, which no window shows, wider than its field and naming no unit
// of the request: "Exportar datos" writes the file with it empty, as for a parcel entered today.
TEST_F(EditorApiCompleto, AnAgrologicalUnitNoWindowShowsGoesOutEmpty) {
    frmSolicitudes& f = abrirDesdeInicio(2);
    ASSERT_EQ(f.texto(u("fpCodigo")), u("3"));
    f.estado().lMinProductores = 1;
    base.bd().exec(
        u("UPDATE SOL_PARCELAS_API SET CI_UNIAGRO = 10031 WHERE CI_SOLICITUD = 3 AND "
          "CI_PARCELA = 31"));
    QFile fichero(exportar());
    ASSERT_TRUE(fichero.open(QIODevice::ReadOnly));
    QByteArray unidad;
    for (const QByteArray& l : fichero.readAll().split('\n'))
        if (l.startsWith("PAR0031")) unidad = l.mid(51, 4);
    EXPECT_EQ(unidad, QByteArray("0000"));
    EXPECT_TRUE(guion->errores().empty());
}

// A grouping of 10,000 parcels, one more than the file numbers: "Exportar datos" says at once
// the sentence the save and the import say, before any question or folder; the print says in
// its own that nothing was printed.
TEST_F(EditorApiCompleto, AGroupingOfMoreParcelsThanTheFileNumbersIsRefusedBeforeAnyQuestion) {
    test::agrupacionGrande(base.bd(), 10000);
    base.bd().exec(
        u("DELETE FROM SOL_PRODUCTORES_API WHERE CI_SOLICITUD = 3 AND "
          "CI_PRODUCTOR < 1000"));
    frmSolicitudes& f = abrirDesdeInicio(2);
    ASSERT_EQ(f.texto(u("fpCodigo")), u("3"));
    f.estado().lMinProductores = 1;
    const QString deMas =
        u("La solicitud tiene más de 9999 parcelas y el fichero de exportación sólo puede "
          "numerar 9999. ");
    const std::pair<const char*, QString> casos[] = {
        {"ID_Exportardatos",
         deMas + u("La solicitud se puede guardar, pero no exportar, mientras tenga más de "
                   "9999 parcelas.")},
        {"ID_Imprimir",
         deMas + u("No se ha impreso la solicitud: el impreso lleva el código de control de ese "
                   "fichero, que no se puede calcular mientras tenga más de 9999 parcelas.")},
    };
    for (const auto& [clave, frase] : casos) {
        SCOPED_TRACE(clave);
        const size_t antes = guion->llamadas().size();
        guion->esperaMensaje(frase);
        EXPECT_FALSE(test::abreVentana([&] { herramienta(clave); }));
        guion->verificar();
        ASSERT_EQ(guion->llamadas().size(), antes + 1);
        EXPECT_EQ(guion->llamadas()[antes].texto, frase);
    }
    EXPECT_TRUE(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// A grouping whose certification body the code tables dropped: its field shows no name, so
// "Exportar datos" and the print are refused naming it, with no file; once another is chosen
// in the header and saved, the file carries the one the field shows.
TEST_F(EditorApiCompleto, ACertificationBodyTheTablesDroppedIsRefusedUntilAnotherIsChosen) {
    base.bd().exec(u("DELETE FROM ENTIDADES_CERT WHERE C_ENTIDAD_CERT = 'EC1'"));
    guion->esperaMensaje(u("Código de Entidad de certificación inexistente."));
    frmSolicitudes& f = abrirDesdeInicio(2);
    ASSERT_EQ(f.texto(u("fpCodigo")), u("3"));
    f.estado().lMinProductores = 1;
    ASSERT_EQ(f.texto(u("fpEntCert_NC")), u("EC1"));
    ASSERT_TRUE(f.texto(u("fpDesEntCer")).isEmpty());
    const QString linea =
        u("En los datos de la solicitud: la entidad de certificación EC1 ya no está en las "
          "tablas de códigos; elija otra.");
    for (const char* clave : {"ID_Exportardatos", "ID_Imprimir"}) {
        SCOPED_TRACE(clave);
        guion->esperaMensaje(linea);
        EXPECT_FALSE(test::abreVentana([&] { herramienta(clave); }));
        guion->verificar();
    }
    EXPECT_TRUE(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());

    f.ponTexto(u("fpEntCert_NC"), u("EC2"));
    guion->esperaMensaje(kGuardado);
    herramienta("ID_Guardar");
    guion->verificar();
    ASSERT_EQ(f.texto(u("fpDesEntCer")), u("Agrocontrol"));
    QFile fichero(exportar());
    ASSERT_TRUE(fichero.open(QIODevice::ReadOnly));
    EXPECT_EQ(fichero.readLine().mid(469, 8), QByteArray("EC2     "));
    EXPECT_TRUE(guion->errores().empty());
}

// A code the table lacks, typed and still in its field when the save is pressed: the save
// stops at the field's own refusal, said once, and nothing is stored.
TEST_F(EditorApiCompleto, AnUnknownCodeInTheFieldBeingEditedStopsTheSaveWithOneMessage) {
    struct Caso {
        const char* campo;
        const char* columna;
        const char* mensaje;
    };
    const Caso casos[] = {
        {"fpEntCert_NC", "C_ENTIDAD_CERT", "Código de Entidad de certificación inexistente."},
        {"fpCultivo_NC", "C_PRODUCTO", "Código de Cultivo inexistente."},
    };
    frmSolicitudes& f = abrirDesdeInicio(2);
    ASSERT_EQ(f.texto(u("fpCodigo")), u("3"));
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.campo);
        const QString sql =
            u("SELECT ") + u(c.columna) + u(" FROM SOLICITUDES WHERE CI_SOLICITUD = 3");
        const QVariant antes = base.bd().scalar(sql);
        auto* campo = f.findChild<CampoTexto*>(u(c.campo));
        ASSERT_TRUE(campo);
        campo->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), campo);
        campo->selectAll();
        QTest::keyClicks(campo, u("zz9"));
        const size_t llamadas = guion->llamadas().size();
        guion->esperaMensaje(u(c.mensaje));
        herramienta("ID_Guardar");
        guion->verificar();
        EXPECT_EQ(guion->llamadas().size(), llamadas + 1);
        EXPECT_TRUE(gValidacionCorrecta);
        EXPECT_EQ(f.texto(u(c.campo)), u("zz9"));
        EXPECT_EQ(base.bd().scalar(sql), antes);
        campo->setText(antes.toString());
    }
    // The stored codes back in their fields: the next save goes through.
    guion->esperaMensaje(kGuardado);
    herramienta("ID_Guardar");
    guion->verificar();
    EXPECT_TRUE(guion->errores().empty());
}

// The menus are the keyboard's way to the toolbar's tools: an Alt letter opens one from a field
// whose code its table lacks, as a click on a tool would, without checking the field; its
// "Guardar solicitud" then stops at the field's refusal.
TEST_F(EditorApiCompleto, AnAltLetterOpensAMenuFromAFieldWithAnUnknownCode) {
    frmSolicitudes& f = abrirDesdeInicio(2);
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    for (const char* nombre : {"fpEntCert_NC", "fpCultivo_NC"}) {
        SCOPED_TRACE(nombre);
        auto* campo = f.findChild<CampoTexto*>(u(nombre));
        ASSERT_TRUE(campo);
        const QString antes = campo->text();
        campo->setFocus();
        campo->selectAll();
        QTest::keyClicks(campo, u("zz9"));
        const size_t llamadas = guion->llamadas().size();
        QTest::keyClick(f.windowHandle(), Qt::Key_C, Qt::AltModifier);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        EXPECT_TRUE(menu) << "no menu opened";
        EXPECT_EQ(guion->llamadas().size(), llamadas) << "the field was checked";
        if (menu) menu->close();
        campo->setFocus();
        campo->setText(antes);
    }
    guion->esperaMensaje(kGuardado);
    herramienta("ID_Guardar");
    guion->verificar();
    EXPECT_TRUE(guion->errores().empty());
}

// A code typed in another case is its table's: the picker opened from the field stands on it.
TEST_F(EditorApiCompleto, ThePickerStandsOnACodeTypedInAnotherCase) {
    frmSolicitudes& f = abrirDesdeInicio(2);
    auto* campo = f.findChild<CampoTexto*>(u("fpEntCert_NC"));
    ASSERT_TRUE(campo);
    const QString antes = campo->text();
    campo->setFocus();
    campo->selectAll();
    // Not the list's first entry ("Agrocontrol", EC2), where a picker that found nothing stands.
    QTest::keyClicks(campo, u("ec1"));
    ASSERT_EQ(campo->text(), u("ec1"));
    QString actual;
    test::conModal(
        [&] { QTest::keyClick(campo, Qt::Key_F4); },
        [&](QWidget* w) {
            // The list the picker opens on has the focus.
            auto* vista = qobject_cast<QTableView*>(QApplication::focusWidget());
            if (vista && vista->currentIndex().isValid())
                actual = vista->model()->index(vista->currentIndex().row(), 1).data().toString();
            w->close();
        });
    EXPECT_EQ(actual.trimmed(), u("EC1"));
    campo->setText(antes);
    guion->esperaMensaje(kGuardado);
    herramienta("ID_Guardar");
    guion->verificar();
}

// A member grouping stored with a short register number (an earlier version kept it so): the
// grid shows the nine digits the file writes, and that number given to another member is
// refused as the same one.
TEST_F(EditorApiCompleto, AShortRegisterNumberShowsAsTheFileWritesItAndCountsAsTheSame) {
    base.bd().exec(
        u("INSERT INTO SOL_APIS_UNION (CI_SOLICITUD, C_REGISTRO_API, D_API) VALUES "
          "(4, '123', 'API Corta')"));
    frmSolicitudes& f = abrirDesdeInicio(3);
    ASSERT_EQ(f.texto(u("fpCodigo")), u("4"));
    const QStringList descripciones = columna(RejillaAPIs, "D_API");
    const qsizetype corta = descripciones.indexOf(u("API Corta"));
    ASSERT_GE(corta, 0);
    EXPECT_EQ(columna(RejillaAPIs, "C_REGISTRO_API").value(corta), u("00/00-00123"));

    RejillaTabla& r = *f.seccion(RejillaAPIs)->rejilla();
    r.ponFilaActual(int(descripciones.indexOf(u("API Uno"))) + 1);
    guion->esperaMensaje(u("No pueden existir APIs con el mismo número de registro."));
    gValidacionCorrecta = true;
    EXPECT_FALSE(MeteValorR(r, u("C_REGISTRO_API"), u("000000123")));
    gValidacionCorrecta = true;
    guion->verificar();

    QFile fichero(exportar("UNIG44444446.TXT"));
    ASSERT_TRUE(fichero.open(QIODevice::ReadOnly));
    EXPECT_TRUE(fichero.readAll().contains("\nUNI000000123"));
}

// Header values an earlier version stored that no window of the request shows: a grouping's
// union options and a union's certification body go out empty, as for a request entered today.
TEST_F(EditorApiCompleto, HeaderValuesTheRequestsTypeDoesNotShowGoOutEmpty) {
    base.bd().exec(
        u("UPDATE SOLICITUDES SET L_UNION_MINSUP = 'S', L_UNION_MIN50 = 'S', T_UNION_EXCEDE = "
          "'S' WHERE CI_SOLICITUD = 3"));
    frmSolicitudes& f = abrirDesdeInicio(2);
    ASSERT_EQ(f.texto(u("fpCodigo")), u("3"));
    f.estado().lMinProductores = 1;
    QFile fichero(exportar());
    ASSERT_TRUE(fichero.open(QIODevice::ReadOnly));
    const QByteArray sol = fichero.readLine();
    EXPECT_EQ(sol.mid(469, 8), QByteArray("EC1     "));
    EXPECT_EQ(sol.mid(498, 2), QByteArray("  "));
    EXPECT_EQ(sol.mid(502, 1), QByteArray(" "));
}

TEST_F(EditorApiCompleto, AUnionsStoredCertificationBodyGoesOutEmpty) {
    base.bd().exec(u("UPDATE SOLICITUDES SET C_ENTIDAD_CERT = 'EC1' WHERE CI_SOLICITUD = 4"));
    frmSolicitudes& f = abrirDesdeInicio(3);
    ASSERT_EQ(f.texto(u("fpCodigo")), u("4"));
    QFile fichero(exportar("UNIG44444446.TXT"));
    ASSERT_TRUE(fichero.open(QIODevice::ReadOnly));
    const QByteArray sol = fichero.readLine();
    EXPECT_EQ(sol.mid(469, 8), QByteArray("        "));
    EXPECT_EQ(sol.mid(498, 2), QByteArray("SS"));
}
