// The operator editor hands the request it shows to the export: the file with the editor's
// date and campaign in the question, and the silent run that gives a print its code; from
// its toolbar, after the whole check of the request.
#include "app/Globales.h"
#include "app/Instantanea.h"
#include "common/DigitoControl.h"
#include "detail/ProductoresSinAsignar.h"
#include "detail/ui/frmProductoresSinAsignar.h"
#include "operator/ui/frmRegistroOperador.h"
#include "export/Exportacion.h"
#include "platform/db/Database.h"
#include "platform/widgets/BarraHerramientas.h"
#include "platform/widgets/RejillaTabla.h"
#include "operator/ui/SeccionRejilla.h"
#include "support/BaseAbierta.h"
#include "support/CeldaMostrada.h"
#include "support/Soporte.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTableWidget>
#include <QToolButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

using namespace pi;

namespace {

class EditorExportacion : public ::testing::Test {
  protected:
    EditorExportacion() { gTipoSolicitud = 1; }
    ~EditorExportacion() override { gTipoSolicitud = 0; }

    std::unique_ptr<frmRegistroOperador> abrir() {
        auto f = std::make_unique<frmRegistroOperador>();
        f->tipoActividad(QStringLiteral("O"));
        f->Nombre_Tipo_Solicitud(QStringLiteral("Solicitud de Inscripción de Operador"));
        f->Form_Load();
        return f;
    }

    test::BaseAbierta base;
    QTemporaryDir destino;
};

TEST_F(EditorExportacion, ExportarEscribeElFicheroDeLaSolicitudMostrada) {
    auto f = abrir();
    const qint64 codigo = f->texto(QStringLiteral("fpCodigo")).toLongLong();
    ASSERT_GT(codigo, 0);
    const QString cif = f->texto(QStringLiteral("fpCifNif"));
    {
        test::GuionInstalado guion;
        guion
            ->esperaMensaje(QStringLiteral("con fecha ") + f->texto(QStringLiteral("fpFecha")) +
                                QStringLiteral(" para la campaña ") +
                                f->texto(QStringLiteral("fpCampanya")) + QStringLiteral(" . "),
                            QStringLiteral("S"))
            .esperaCarpeta(destino.path())
            .esperaMensaje(QStringLiteral(" se ha generado correctamente."));
        f->ProcesoExportacion(codigo, cif, 1, false, QStringLiteral("O"));
    }
    const QStringList escritos = QDir(destino.path()).entryList(QDir::Files);
    ASSERT_EQ(escritos.size(), 1);
    EXPECT_TRUE(escritos[0].startsWith(QStringLiteral("OPE"))) << escritos[0].toStdString();
    EXPECT_TRUE(f->isEnabled());
    // The print's run: the code of this request, no file.
    ponDigitoControl(QString(), QString());
    {
        test::GuionInstalado guion;
        EXPECT_TRUE(f->GeneraFichero(codigo, QStringLiteral("Inválido"), true, false,
                                     QStringLiteral("O")));
    }
    EXPECT_EQ(digitoControlDe(QString::number(codigo)).size(), 5);
    EXPECT_EQ(QDir(destino.path()).entryList(QDir::Files).size(), 1);
}

// The list of producers without parcels, now a record-detail form, opens from the editor
// that is handed it and still saves its file.
TEST_F(EditorExportacion, LaListaDeProductoresSinParcelaSeAbreDesdeElEditorYSeGuarda) {
    auto f = abrir();
    f->ponProductoresSinAsignar(MostrarProductoresSinAsignar);
    const Instantanea lista({QStringLiteral("T_APE1"), QStringLiteral("T_APE2"),
                             QStringLiteral("T_NOMBRE"), QStringLiteral("T_CIFNIF")},
                            {{QStringLiteral("Abad"), QVariant(), QStringLiteral("Zoe"),
                              QStringLiteral("33333333P")}});
    test::GuionInstalado guion;
    guion->esperaMensaje(QStringLiteral("Guardado con éxito en ") + rutaProductoresSinAsignar());
    int filas = -1;
    test::conModal([&] { f->MostrarProductoresSinAsignar(lista); },
                   [&](QWidget* w) {
                       auto* ventana = dynamic_cast<frmProductoresSinAsignar*>(w);
                       ASSERT_NE(ventana, nullptr);
                       ventana->Timer1_Timer();
                       filas = ventana->gridProductoresSinAsignar->rowCount();
                       ventana->btnGuardar->click();
                       ventana->close();
                   });
    EXPECT_EQ(filas, 1);
    EXPECT_TRUE(QFile::exists(rutaProductoresSinAsignar()));
}

// The editor on request 10 of the export's sample requests, exported or printed from its
// toolbar.
class BarraExportacion : public ::testing::Test {
  protected:
    void exportar() { usar("ID_Exportardatos"); }
    // The tool of the main toolbar, once the editor has loaded the request and `cargado` has
    // run; no window opens.
    void usar(const char* clave, const std::function<void(frmRegistroOperador&)>& cargado = {}) {
        frmRegistroOperador f;
        f.tipoActividad(QStringLiteral("O"));
        f.Nombre_Tipo_Solicitud(QStringLiteral("Solicitud de Inscripción de Operador"));
        f.Form_Load();
        f.reloj1->stop();
        ASSERT_EQ(f.texto(QStringLiteral("fpCodigo")), QStringLiteral("10"));
        if (cargado) cargado(f);
        QAction* a = f.tlbSolicitantes->herramienta(QString::fromLatin1(clave));
        ASSERT_TRUE(a);
        ASSERT_TRUE(a->isEnabled());
        EXPECT_FALSE(test::abreVentana([&] { a->trigger(); }));
        guion->verificar();
    }
    QStringList escritos() const { return QDir(destino.path()).entryList(QDir::Files); }

    test::SolicitudesExportacionEditor base;
    test::GuionInstalado guion;
    QTemporaryDir destino;
};

TEST_F(BarraExportacion, ARefusedCheckWritesNothing) {
    // A technical service without its course.
    base.bd().exec(QStringLiteral("DELETE FROM SOL_TITULOS_SSTT WHERE CI_SOLICITUD = 10"));
    guion->esperaMensaje(QStringLiteral(
        "Para exportar los datos de la solicitud debe especificar al menos un curso"));
    exportar();
    EXPECT_TRUE(escritos().isEmpty());
}

TEST_F(BarraExportacion, APassedCheckWritesTheFileTheExportGives) {
    base.dejarComprobable();
    guion->esperaMensaje(QStringLiteral("Se procederá a generar el fichero"), QStringLiteral("S"))
        .esperaCarpeta(destino.path())
        .esperaMensaje(QStringLiteral("OPE-OBT-B10101010.TXT se ha generado correctamente."));
    exportar();
    ASSERT_EQ(escritos(), QStringList{QStringLiteral("OPE-OBT-B10101010.TXT")});
    QTemporaryDir nucleo;
    ASSERT_TRUE(GeneraFichero(10, nucleo.path(), false, false, QStringLiteral("O")));
    QFile editor(QDir(destino.path()).filePath(escritos()[0]));
    QFile propio(QDir(nucleo.path()).filePath(escritos()[0]));
    ASSERT_TRUE(editor.open(QIODevice::ReadOnly));
    ASSERT_TRUE(propio.open(QIODevice::ReadOnly));
    const QByteArray bytes = editor.readAll();
    EXPECT_GT(bytes.count("\r\nEXP"), 0);
    EXPECT_EQ(bytes, propio.readAll());
}

}  // namespace

namespace {

const QString kAvisoImprimir = QStringLiteral(
    "IMPORTANTE: Si ha registrado algún cambio es necesario que realice la EXPORTACIÓN de datos "
    "antes de imprimir la solicitud.");

// An agricultural parcel whose agrological unit is above what the file numbers (so stored
// once the editor has loaded the request): "Exportar datos" and the print are refused naming
// the parcel under its activity as their grids show them, not a line of the file, and no file
// is left.
TEST_F(BarraExportacion, AParcelTheFileRefusesIsNamedAsItsGridShowsIt) {
    base.dejarComprobable();
    // A product and a municipality the code tables name.
    for (const char* tabla : {"SOL_ACTIVIDADES", "SOL_EXPLOTACIONES_AGRARIAS",
                              "SOL_OPER_MANIPULADORES", "SOL_GARANTIA_ACTIVIDADES"})
        base.bd().exec(QStringLiteral("UPDATE %1 SET C_PRODUCTO = '1001' WHERE C_PRODUCTO = '300'")
                           .arg(QLatin1String(tabla)));
    base.bd().exec(QStringLiteral("UPDATE SOL_EXPLOTACIONES_AGRARIAS SET C_MUNICIPIO = 5"));
    QString mensaje;
    const auto unidadAncha = [&](frmRegistroOperador& f) {
        RejillaTabla& actividades = *f.seccion(numero_rejilla::RejillaActividades)->rejilla();
        RejillaTabla& parcelas = *f.seccion(numero_rejilla::RejillaExplotaciones)->rejilla();
        const auto actividad = [&](const char* columna) {
            return test::celdaMostrada(actividades, "C_PRODUCTO", QStringLiteral("1001"), columna);
        };
        const auto parcela = [&](const char* columna) {
            return test::celdaMostrada(parcelas, "CI_EXPLOTACION", QStringLiteral("1"), columna);
        };
        mensaje = QStringLiteral(
                      "En «Parcelas agrícolas» de la actividad «%1» (%2), la parcela de %3 "
                      "(polígono %4, parcela %5, recinto %6, subrecinto %7): el campo «unidad "
                      "agrológica» contiene «10031», que ocupa 5 posiciones y el campo sólo tiene "
                      "4 (admite como máximo 9999).")
                      .arg(actividad("D_PRODUCTO"), actividad("D_REGLAMENTO"),
                           parcela("D_MUNICIPIO"), parcela("C_POLIGONO"), parcela("C_PARCELA"),
                           parcela("RECINTO"), parcela("C_DIGOPC"));
        EXPECT_FALSE(parcela("D_MUNICIPIO").isEmpty());
        EXPECT_FALSE(actividad("D_PRODUCTO").isEmpty());
        base.bd().exec(
            QStringLiteral("UPDATE SOL_EXPLOTACIONES_AGRARIAS SET CI_UNIAGRO = 10031 "
                           "WHERE CI_SOLICITUD = 10 AND CI_EXPLOTACION = 1"));
    };
    usar("ID_Exportardatos", [&](frmRegistroOperador& f) {
        unidadAncha(f);
        guion
            ->esperaMensaje(QStringLiteral("Se procederá a generar el fichero"),
                            QStringLiteral("S"))
            .esperaCarpeta(destino.path())
            .esperaMensaje(mensaje)
            .esperaMensaje(QStringLiteral("No se generó correctamente el fichero correspondiente "
                                          "a \nla solicitud con CIF/NIF B10101010."));
    });
    EXPECT_TRUE(QDir(destino.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    usar("ID_Anexo", [&](frmRegistroOperador& f) {
        unidadAncha(f);
        guion->esperaMensaje(kAvisoImprimir)
            .esperaMensaje(mensaje)
            .esperaMensaje(QStringLiteral("No es posible imprimir los datos de la solicitud: no "
                                          "se ha podido calcular el código de control."));
    });
    EXPECT_TRUE(QDir(destino.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_TRUE(guion->errores().empty());
}

// An agricultural parcel an earlier version left naming a producer, a UHC and a technical
// service the request has not shows them empty: "Exportar datos" refuses it before asking
// anything, and the print refuses it too, naming the parcel under its activity as their grids
// show them; no file is written.
TEST_F(BarraExportacion, AParcelNamingRowsTheRequestHasNotIsRefused) {
    base.dejarComprobable();
    base.bd().exec(
        QStringLiteral("UPDATE SOL_EXPLOTACIONES_AGRARIAS SET CI_PRODUCTOR = 5, CI_UHC = 4, "
                       "CI_SERTEC = 9 WHERE CI_SOLICITUD = 10 AND CI_EXPLOTACION = 1"));
    const QString mensaje = QStringLiteral(
        "No se puede generar el fichero de exportación: esta parcela nombra un productor, una "
        "UHC o un servicio técnico que la solicitud no tiene y que su rejilla muestra vacío. "
        "Elija en la parcela uno que la solicitud tenga y guarde los cambios.\nEn «Parcelas "
        "agrícolas» de la actividad del producto 300 (Olivar), la parcela del municipio 12 "
        "(polígono 3, parcela 45, recinto 2, subrecinto A): su productor, su UHC y su servicio "
        "técnico no están en la solicitud.");
    // The grid shows the parcel without its UHC and service.
    const auto sinFilas = [&](frmRegistroOperador& f) {
        RejillaTabla& parcelas = *f.seccion(numero_rejilla::RejillaExplotaciones)->rejilla();
        const auto parcela = [&](const char* columna) {
            return test::celdaMostrada(parcelas, "CI_EXPLOTACION", QStringLiteral("1"), columna);
        };
        EXPECT_EQ(parcela("C_POLIGONO"), QStringLiteral("3"));
        EXPECT_TRUE(parcela("D_UHC").isEmpty());
        EXPECT_TRUE(parcela("T_TITULACION").isEmpty());
    };
    usar("ID_Exportardatos", [&](frmRegistroOperador& f) {
        sinFilas(f);
        guion->esperaMensaje(mensaje);
    });
    usar("ID_Anexo", [&](frmRegistroOperador& f) {
        sinFilas(f);
        guion->esperaMensaje(kAvisoImprimir)
            .esperaMensaje(mensaje)
            .esperaMensaje(QStringLiteral("No es posible imprimir los datos de la solicitud: no "
                                          "se ha podido calcular el código de control."));
    });
    EXPECT_TRUE(escritos().isEmpty());
    EXPECT_TRUE(guion->errores().empty());
}

// A request of 10,000 UHCs, one more than the file numbers: "Exportar datos" says at once the
// sentence the save and the import say, before any question or folder; the print (after its
// reminder) says in its own that nothing was printed.
TEST_F(BarraExportacion, MoreRowsOfAKindThanTheFileNumbersAreRefusedBeforeAnyQuestion) {
    base.dejarComprobable();
    {
        db::Transaction t(base.bd());
        db::Statement uhc = base.bd().prepare(
            QStringLiteral("INSERT INTO SOL_UHCS (CI_SOLICITUD, CI_UHC, D_UHC) VALUES (10, ?, ?)"));
        for (int i = 1; i <= 10000; ++i) {
            uhc.bindAll({i, QStringLiteral("UHC %1").arg(i)});
            uhc.run();
            uhc.reset();
        }
        t.commit();
    }
    const QString frase = QStringLiteral(
        "La solicitud tiene más de 9999 UHC y el fichero de exportación sólo puede numerar 9999. "
        "La solicitud se puede guardar, pero no exportar, mientras tenga más de 9999 UHC.");
    guion->esperaMensaje(frase);
    exportar();
    ASSERT_EQ(guion->llamadas().size(), 1u);
    EXPECT_EQ(guion->llamadas()[0].texto, frase);
    const QString fraseImpresion = QStringLiteral(
        "La solicitud tiene más de 9999 UHC y el fichero de exportación sólo puede numerar 9999. "
        "No se ha impreso la solicitud: el impreso lleva el código de control de ese fichero, que "
        "no se puede calcular mientras tenga más de 9999 UHC.");
    guion->esperaMensaje(kAvisoImprimir).esperaMensaje(fraseImpresion);
    usar("ID_Anexo");
    ASSERT_EQ(guion->llamadas().size(), 3u);
    EXPECT_EQ(guion->llamadas()[2].texto, fraseImpresion);
    EXPECT_TRUE(escritos().isEmpty());
}

}  // namespace
