// The operator editor hands the request it shows to the export: the file with the editor's
// date and campaign in the question, and the silent run that gives a print its code; from
// its toolbar, after the whole check of the request.
#include "app/Globales.h"
#include "app/Instantanea.h"
#include "common/DatosRejilla.h"
#include "common/DigitoControl.h"
#include "common/TablasRejillas.h"
#include "detail/ProductoresSinAsignar.h"
#include "detail/ui/EditoresDetalle.h"
#include "detail/ui/frmMostrarProductores.h"
#include "detail/ui/frmProductoresSinAsignar.h"
#include "operator/ui/frmRegistroOperador.h"
#include "export/Exportacion.h"
#include "platform/widgets/CampoTexto.h"
#include "platform/widgets/Pestanas.h"
#include "platform/db/Database.h"
#include "platform/widgets/BarraHerramientas.h"
#include "platform/widgets/RejillaTabla.h"
#include "reports/ImpresoOperador.h"
#include "operator/ui/SeccionRejilla.h"
#include "support/BaseAbierta.h"
#include "support/CeldaMostrada.h"
#include "support/ServiciosFichero.h"
#include "support/Soporte.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <map>
#include <tuple>

#include <sys/stat.h>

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
    // A request with no campaign is named by its date alone; one with no date, by neither.
    const QString campanya = f->texto(QStringLiteral("fpCampanya"));
    const QString fecha = f->texto(QStringLiteral("fpFecha"));
    {
        test::GuionInstalado guion;
        guion
            ->esperaMensaje(
                QStringLiteral("de la solicitud") +
                    (fecha.isEmpty() ? QString() : QStringLiteral(" con fecha ") + fecha) +
                    (campanya.isEmpty() ? QString()
                                        : QStringLiteral(" para la campaña ") + campanya) +
                    QStringLiteral(" . "),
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
        ASSERT_NO_FATAL_FAILURE(cargar(f));
        if (cargado) cargado(f);
        QAction* a = f.tlbSolicitantes->herramienta(QString::fromLatin1(clave));
        ASSERT_TRUE(a);
        ASSERT_TRUE(a->isEnabled());
        EXPECT_FALSE(test::abreVentana([&] { a->trigger(); }));
        guion->verificar();
    }
    // The editor with the request loaded by its own loader.
    static void cargar(frmRegistroOperador& f) {
        f.tipoActividad(QStringLiteral("O"));
        f.Nombre_Tipo_Solicitud(QStringLiteral("Solicitud de Inscripción de Operador"));
        f.Form_Load();
        f.reloj1->stop();
        ASSERT_EQ(f.texto(QStringLiteral("fpCodigo")), QStringLiteral("10"));
    }
    QStringList escritos() const { return QDir(destino.path()).entryList(QDir::Files); }

    test::SolicitudesExportacionEditor base;
    test::GuionInstalado guion;
    QTemporaryDir destino;
};

TEST_F(BarraExportacion, ARefusedCheckWritesNothing) {
    // A technical service without its course (and no parcel of a product the request has no
    // activity of, which would be offered for deletion first).
    base.bd().exec(
        QStringLiteral("DELETE FROM SOL_TITULOS_SSTT WHERE CI_SOLICITUD = 10; "
                       "DELETE FROM SOL_EXPLOTACIONES_AGRARIAS WHERE C_PRODUCTO = '7'"));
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

// An API mark an earlier version stored (null, empty, lower case) says what the editor's box
// shows of it everywhere: in the file the editor exports, its name and its SOL line, and on the
// three printed forms.
TEST_F(BarraExportacion, TheBoxTheFileItsNameAndTheFormsAgreeOnTheApiMark) {
    const struct {
        QVariant almacenado;
        bool api;
    } casos[] = {
        {QStringLiteral("S"), true}, {QStringLiteral("N"), false}, {QVariant(), true},
        {QStringLiteral(""), true},  {QStringLiteral("s"), true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.almacenado.isNull() ? std::string("null")
                                           : "'" + c.almacenado.toString().toStdString() + "'");
        base.bd().execute(
            QStringLiteral("UPDATE SOLICITUDES SET T_API = ? WHERE CI_SOLICITUD = 10"),
            {c.almacenado});
        const QString nombre =
            QLatin1String(c.api ? "OPEAPI" : "OPE") + QStringLiteral("-OBT-B10101010.TXT");
        {
            frmRegistroOperador f;
            ASSERT_NO_FATAL_FAILURE(cargar(f));
            EXPECT_EQ(f.marcado(QStringLiteral("chkSRAPI")), c.api);
            guion
                ->esperaMensaje(QStringLiteral("Se procederá a generar el fichero"),
                                QStringLiteral("S"))
                .esperaCarpeta(destino.path())
                .esperaMensaje(nombre + QStringLiteral(" se ha generado correctamente."));
            f.ProcesoExportacion(10, QStringLiteral("B10101010"), 1, false, QStringLiteral("O"));
            guion->verificar();
        }
        ASSERT_EQ(escritos(), QStringList{nombre});
        QFile fichero(QDir(destino.path()).filePath(nombre));
        ASSERT_TRUE(fichero.open(QIODevice::ReadOnly));
        const QByteArray sol = fichero.readLine();
        ASSERT_TRUE(sol.startsWith("SOL"));
        EXPECT_EQ(sol.mid(477, 1), QByteArray(c.api ? "S" : "N"));
        ASSERT_TRUE(fichero.remove());

        for (const char* disenador :
             {"rptRegistroOperador", "rptModificacionOperador", "rptCeseOperador"}) {
            auto r = crearImpresoOperador(QString::fromLatin1(disenador));
            r->LetCodSoli(QStringLiteral("10"));
            r->LetTipoActividad(QStringLiteral("O"));
            r->ejecutar();
            EXPECT_EQ(r->texto(QStringLiteral("mFija1")), QLatin1String(c.api ? "x" : ""))
                << disenador;
            EXPECT_EQ(r->texto(QStringLiteral("mFija3")), QLatin1String(c.api ? "" : "x"))
                << disenador;
        }
    }
}

}  // namespace

namespace {

const QString kAvisoImprimir = QStringLiteral(
    "IMPORTANTE: Si ha registrado algún cambio es necesario que realice la EXPORTACIÓN de datos "
    "antes de imprimir la solicitud.");

// The two tools that write the file or its code, with the verb of their questions.
struct HerramientaVerbo {
    const char* herramienta;
    const char* verbo;
};
const HerramientaVerbo kExportarEImprimir[] = {{"ID_Exportardatos", "exportar"},
                                               {"ID_Anexo", "imprimir"}};

// An agricultural parcel whose polygon is above what the file holds (so stored once the editor
// has loaded the request): "Exportar datos" and the print are refused naming the parcel under
// its activity as their grids show them, not a line of the file, and no file is left.
TEST_F(BarraExportacion, AParcelTheFileRefusesIsNamedAsItsGridShowsIt) {
    base.dejarComprobable();
    // A product and a municipality the code tables name.
    for (const char* tabla : {"SOL_ACTIVIDADES", "SOL_EXPLOTACIONES_AGRARIAS",
                              "SOL_OPER_MANIPULADORES", "SOL_GARANTIA_ACTIVIDADES"})
        base.bd().exec(QStringLiteral("UPDATE %1 SET C_PRODUCTO = '1001' WHERE C_PRODUCTO = '300'")
                           .arg(QLatin1String(tabla)));
    base.bd().exec(
        QStringLiteral("UPDATE SOL_EXPLOTACIONES_AGRARIAS SET C_MUNICIPIO = 5; "
                       "INSERT INTO GARANTIAS_PRODUCTOS VALUES (3, '1001')"));
    QString mensaje;
    const auto poligonoAncho = [&](frmRegistroOperador& f) {
        RejillaTabla& actividades = *f.seccion(numero_rejilla::RejillaActividades)->rejilla();
        RejillaTabla& parcelas = *f.seccion(numero_rejilla::RejillaExplotaciones)->rejilla();
        const auto actividad = [&](const char* columna) {
            return test::celdaMostrada(actividades, "C_PRODUCTO", QStringLiteral("1001"), columna);
        };
        const auto parcela = [&](const char* columna) {
            return test::celdaMostrada(parcelas, "CI_EXPLOTACION", QStringLiteral("1"), columna);
        };
        mensaje =
            QStringLiteral(
                "En «Parcelas agrícolas» de la actividad «%1» (%2), la parcela de %3 "
                "(polígono 1234, parcela %4, recinto %5, subrecinto %6): el campo "
                "«polígono» contiene «1234», que ocupa 4 posiciones y el campo sólo tiene "
                "3 (admite como máximo 999).")
                .arg(actividad("D_PRODUCTO"), actividad("D_REGLAMENTO"), parcela("D_MUNICIPIO"),
                     parcela("C_PARCELA"), parcela("RECINTO"), parcela("C_DIGOPC"));
        EXPECT_FALSE(parcela("D_MUNICIPIO").isEmpty());
        EXPECT_FALSE(actividad("D_PRODUCTO").isEmpty());
        base.bd().exec(
            QStringLiteral("UPDATE SOL_EXPLOTACIONES_AGRARIAS SET C_POLIGONO = 1234 "
                           "WHERE CI_SOLICITUD = 10 AND CI_EXPLOTACION = 1"));
    };
    // Refused before anything is asked.
    usar("ID_Exportardatos", [&](frmRegistroOperador& f) {
        poligonoAncho(f);
        guion->esperaMensaje(mensaje).esperaMensaje(
            QStringLiteral("No se generó correctamente el fichero correspondiente "
                           "a \nla solicitud con CIF/NIF B10101010."));
    });
    EXPECT_TRUE(QDir(destino.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    usar("ID_Anexo", [&](frmRegistroOperador& f) {
        poligonoAncho(f);
        guion->esperaMensaje(kAvisoImprimir)
            .esperaMensaje(mensaje)
            .esperaMensaje(QStringLiteral("No es posible imprimir los datos de la solicitud: no "
                                          "se ha podido calcular el código de control."));
    });
    EXPECT_TRUE(QDir(destino.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_TRUE(guion->errores().empty());
}

// An agricultural parcel an earlier version left naming a UHC the request has not shows it
// empty: "Exportar datos" refuses it before asking anything, and the print refuses it too,
// saying it printed nothing, naming the parcel under its activity as their grids show them; no
// file is written. The producer it names too goes unsaid: without the API mark no window shows
// it. (A missing technical service is asked about, with the other rows naming one.)
TEST_F(BarraExportacion, AParcelNamingRowsTheRequestHasNotIsRefused) {
    base.dejarComprobable();
    base.bd().exec(
        QStringLiteral("UPDATE SOL_EXPLOTACIONES_AGRARIAS SET CI_PRODUCTOR = 5, CI_UHC = 4 "
                       "WHERE CI_SOLICITUD = 10 AND CI_EXPLOTACION = 1"));
    const QString parcela = QStringLiteral(
        "esta parcela nombra una UHC que la solicitud no tiene y que su rejilla muestra vacía. "
        "Elija en la parcela una que la solicitud tenga y guarde los cambios.\nEn «Parcelas "
        "agrícolas» de la actividad del producto 300 (Olivar), la parcela del municipio 12 "
        "(polígono 3, parcela 45, recinto 2, subrecinto A): su UHC no está en la solicitud.");
    const QString mensaje =
        QStringLiteral("No se puede generar el fichero de exportación: ") + parcela;
    // The grid shows the parcel without its UHC.
    const auto sinFilas = [&](frmRegistroOperador& f) {
        RejillaTabla& parcelas = *f.seccion(numero_rejilla::RejillaExplotaciones)->rejilla();
        const auto parcela = [&](const char* columna) {
            return test::celdaMostrada(parcelas, "CI_EXPLOTACION", QStringLiteral("1"), columna);
        };
        EXPECT_EQ(parcela("C_POLIGONO"), QStringLiteral("3"));
        EXPECT_TRUE(parcela("D_UHC").isEmpty());
    };
    usar("ID_Exportardatos", [&](frmRegistroOperador& f) {
        sinFilas(f);
        guion->esperaMensaje(mensaje);
    });
    ASSERT_EQ(guion->llamadas().size(), 1u);
    EXPECT_EQ(guion->llamadas()[0].texto, mensaje);
    usar("ID_Anexo", [&](frmRegistroOperador& f) {
        sinFilas(f);
        guion->esperaMensaje(kAvisoImprimir)
            .esperaMensaje(QStringLiteral("No se ha impreso la solicitud: ") + parcela);
    });
    EXPECT_EQ(guion->llamadas().size(), 3u);
    EXPECT_TRUE(escritos().isEmpty());
    EXPECT_TRUE(guion->errores().empty());
}

// Numbers of a parcel that no window of a request without the API mark shows, and that name no
// row of it, go out empty, as for a parcel entered today: a producer, an agrological unit wider
// than its field, the crop cycles of a parcel that is not a greenhouse's. "Exportar datos"
// writes the file the request gives with them empty.
TEST_F(BarraExportacion, NumbersNoWindowShowsGoOutEmpty) {
    base.dejarComprobable();
    const struct {
        const char* poner;
        const char* quitar;
    } casos[] = {
        {"CI_PRODUCTOR = 10031", "CI_PRODUCTOR = NULL"},
        {"CI_UNIAGRO = 10031", "CI_UNIAGRO = NULL"},
        {"C_CICLO1 = 7, C_VARCICLO1 = 11, C_CICLO3 = 9",
         "C_CICLO1 = NULL, C_VARCICLO1 = NULL, C_CICLO3 = NULL"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.poner);
        const QString poner = QStringLiteral(
            "UPDATE SOL_EXPLOTACIONES_AGRARIAS SET %1 WHERE CI_SOLICITUD = 10 AND "
            "CI_EXPLOTACION = 1");
        base.bd().exec(poner.arg(QLatin1String(c.poner)));
        guion
            ->esperaMensaje(QStringLiteral("Se procederá a generar el fichero"),
                            QStringLiteral("S"))
            .esperaCarpeta(destino.path())
            .esperaMensaje(QStringLiteral("OPE-OBT-B10101010.TXT se ha generado correctamente."));
        exportar();
        ASSERT_EQ(escritos(), QStringList{QStringLiteral("OPE-OBT-B10101010.TXT")});
        // The same request with the number empty (its parcel codes computed by the export).
        QTemporaryDir vacio;
        base.bd().exec(poner.arg(QLatin1String(c.quitar)));
        ASSERT_TRUE(GeneraFichero(10, vacio.path(), false, false, QStringLiteral("O")));
        QFile editor(QDir(destino.path()).filePath(escritos()[0]));
        QFile esperado(QDir(vacio.path()).filePath(escritos()[0]));
        ASSERT_TRUE(editor.open(QIODevice::ReadOnly));
        ASSERT_TRUE(esperado.open(QIODevice::ReadOnly));
        EXPECT_EQ(editor.readAll(), esperado.readAll());
        editor.remove();
    }
}

// A guarantee its product no longer admits: its grid lists it, "Exportar datos" and the print
// refuse it naming it as the grid shows it, and an earlier file is kept as it was; once the
// user deletes it in its grid, the file is written without it.
TEST_F(BarraExportacion, AGuaranteeItsProductNoLongerAdmitsIsRefusedUntilDeleted) {
    base.dejarComprobable();
    base.bd().exec(QStringLiteral(
        "DELETE FROM GARANTIAS_PRODUCTOS WHERE C_GARANTIA = 3 AND C_PRODUCTO = '300'"));
    const QString anterior = QDir(destino.path()).filePath(QStringLiteral("OPE-OBT-B10101010.TXT"));
    {
        QFile f(anterior);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("anterior");
    }
    const QString mensaje = QStringLiteral(
        "cambie estos datos, cuyos códigos ya no están en las tablas de códigos del programa y que "
        "su ventana muestra sin nombre:\n- En «Garantías de calidad» de la actividad del producto "
        "300 (Olivar), la garantía «Producción Integrada e Indicación Geográfica Protegida «Vega "
        "de Jaralva»»: su producto ya no admite la garantía 3; bórrela y añada una "
        "que el producto admita.");
    const auto listada = [](frmRegistroOperador& f) {
        RejillaTabla& garantias = *f.seccion(numero_rejilla::RejillaGarantias)->rejilla();
        ASSERT_EQ(garantias.numFilas(), 1);
        EXPECT_EQ(test::celdaMostrada(garantias, "C_GARANTIA", QStringLiteral("3"), "C_GARANTIA"),
                  QStringLiteral("3"));
    };
    guion->esperaMensaje(QStringLiteral("Para exportar los datos de la solicitud, ") + mensaje);
    usar("ID_Exportardatos", listada);
    guion->esperaMensaje(kAvisoImprimir)
        .esperaMensaje(QStringLiteral("Para imprimir los datos de la solicitud, ") + mensaje);
    usar("ID_Anexo", listada);
    EXPECT_EQ(escritos(), QStringList{QStringLiteral("OPE-OBT-B10101010.TXT")});
    EXPECT_EQ(test::leerFichero(anterior), QByteArray("anterior"));

    guion
        ->esperaMensaje(QStringLiteral("¿Desea eliminar definitivamente los datos de la garantía"),
                        QStringLiteral("S"))
        .esperaMensaje(QStringLiteral("Se procederá a generar el fichero"), QStringLiteral("S"))
        .esperaCarpeta(destino.path())
        .esperaMensaje(QStringLiteral("OPE-OBT-B10101010.TXT se ha generado correctamente."));
    usar("ID_Exportardatos", [](frmRegistroOperador& f) {
        f.seccion(numero_rejilla::RejillaGarantias)
            ->barra()
            ->herramienta(QStringLiteral("ID_Borrar"))
            ->trigger();
        EXPECT_EQ(f.seccion(numero_rejilla::RejillaGarantias)->rejilla()->numFilas(), 0);
    });
    const QByteArray bytes = test::leerFichero(anterior);
    EXPECT_EQ(bytes.count("\r\nGAR"), 0);
    EXPECT_GT(bytes.count("\r\nEXP"), 0);
    EXPECT_TRUE(guion->errores().empty());
}

// A greenhouse parcel's crop cycle whose product or variety the code tables no longer hold, which
// the parcel's editor shows blank: "Exportar datos" refuses it naming the parcel and the cycle;
// with codes the tables hold, or a variety not defined, the file is written.
TEST_F(BarraExportacion, AGreenhouseCycleTheTablesDroppedIsRefused) {
    base.dejarComprobable();
    base.bd().exec(QStringLiteral(
        "UPDATE SOLICITUDES SET C_CRITERIO_CONSTITUCION = 3 WHERE CI_SOLICITUD = 10; "
        "UPDATE SOL_ACTIVIDADES SET C_REGLAMENTO = 23, C_PRODUCTO = '007' WHERE CI_SOLICITUD = 10; "
        "DELETE FROM SOL_GARANTIA_ACTIVIDADES WHERE CI_SOLICITUD = 10; "
        "UPDATE SOL_OPER_MANIPULADORES SET C_REGLAMENTO = 23, C_PRODUCTO = '007' WHERE "
        "CI_SOLICITUD_PARA = 10; "
        "DELETE FROM SOL_EXPLOTACIONES_AGRARIAS WHERE CI_SOLICITUD = 10 AND CI_EXPLOTACION = 2; "
        "UPDATE SOL_EXPLOTACIONES_AGRARIAS SET C_REGLAMENTO = 23, C_PRODUCTO = '007', "
        "C_VARIEDAD = 17 WHERE CI_SOLICITUD = 10"));
    const struct {
        const char* ciclos;
        const char* rechazo;  // none: the file is written
    } casos[] = {
        {"C_CICLO1 = 7, C_VARCICLO1 = 11, C_CICLO2 = 8, C_VARCICLO2 = 0", nullptr},
        {"C_CICLO1 = 6, C_VARCICLO1 = 11",
         "el producto 6 del primer ciclo ya no está en las tablas de códigos; elija otro en la "
         "parcela."},
        {"C_CICLO1 = 7, C_VARCICLO1 = 11, C_CICLO3 = 9, C_VARCICLO3 = 99",
         "la variedad 99 del tercer ciclo ya no está en las tablas de códigos para su producto; "
         "elija otra en la parcela."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ciclos);
        base.bd().exec(QStringLiteral("UPDATE SOL_EXPLOTACIONES_AGRARIAS SET C_CICLO1 = NULL, "
                                      "C_VARCICLO1 = NULL, C_CICLO2 = NULL, C_VARCICLO2 = NULL, "
                                      "C_CICLO3 = NULL, C_VARCICLO3 = NULL, %1 WHERE "
                                      "CI_SOLICITUD = 10")
                           .arg(QLatin1String(c.ciclos)));
        if (c.rechazo) {
            guion->esperaMensaje(
                QStringLiteral("la parcela del municipio 12 (polígono 3, parcela 45, recinto 2, "
                               "subrecinto A): ") +
                QString::fromUtf8(c.rechazo));
            exportar();
            EXPECT_TRUE(escritos().isEmpty());
        } else {
            guion
                ->esperaMensaje(QStringLiteral("Se procederá a generar el fichero"),
                                QStringLiteral("S"))
                .esperaCarpeta(destino.path())
                .esperaMensaje(QStringLiteral("se ha generado correctamente."));
            exportar();
            ASSERT_EQ(escritos().size(), 1);
            QFile::remove(QDir(destino.path()).filePath(escritos()[0]));
        }
    }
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

namespace {

// Request 11 (a handling grouping) as the whole check before export or print passes it: the
// header and notification address its check and save ask for, activities of codes the tables
// admit (so listed) with their handlers' quantities reaching theirs, every document presented,
// and a minimum of `minimo` producers for its date.
void manipulacionComprobable(db::Connection& bd, int minimo) {
    bd.exec(
        QStringLiteral(
            "UPDATE SOLICITUDES SET T_TELEFONO_TIT = '952000000', T_EMAIL_TIT = "
            "'almazara@ejemplo.es', C_MUNICIPIO = 8, C_ENTIDAD_CERT = 'EC-02', T_CIFNIF_TIT = "
            "'B20202024' WHERE "
            "CI_SOLICITUD = 11; "
            "INSERT INTO SOL_NOTIFICACIONES_API (CI_SOLICITUD, C_PROVINCIA, C_MUNICIPIO, "
            "T_DOMICILIO_NOT, T_CODPOS_NOT, T_TELEFONO_NOT, T_EMAIL_NOT) VALUES (11, 29, 8, "
            "'Polígono Industrial, nave 4', '29003', '952111111', 'almazara@ejemplo.es'); "
            "UPDATE SOL_ACTIVIDADES_M SET C_TIPOACT = 4, C_PRODUCTO = '1001' WHERE CI_SOLICITUD = "
            "11; "
            "UPDATE SOL_OPER_PROVEEDORES SET C_TIPOACT = 4, C_PRODUCTO = '1001' WHERE "
            "CI_SOLICITUD_DE = 11; "
            "UPDATE SOL_OPER_MANIPULADORES_M SET C_TIPOACT = 4, C_PRODUCTO = '1001', N_CANTIDAD = "
            "12.5 WHERE CI_SOLICITUD_PARA = 11; "
            "UPDATE SOL_MARCAS_COMERCIALES_M SET C_TIPOACT = 4, C_PRODUCTO = '1001' WHERE "
            "CI_SOLICITUD = 11; "
            "INSERT INTO SOL_DOCUMENTOS (CI_SOLICITUD, C_DOCUMENTO, F_PRESENTACION, L_OBLIGATORIO) "
            "SELECT DISTINCT 11, C_DOCUMENTO, '2024-01-10', 'S' FROM ESQUELETOS_DOCS WHERE "
            "C_DOCUMENTO NOT IN (SELECT C_DOCUMENTO FROM SOL_DOCUMENTOS WHERE CI_SOLICITUD = 11); "
            "UPDATE PARAMETROS SET N_MIN_API = %1")
            .arg(minimo));
}

// Rows naming a technical service the request no longer holds, in the editor of their kind:
// "Exportar datos" and the print list them before anything else is asked.
class ServiciosAusentesEditor : public ::testing::Test {
  protected:
    // The tool of the main toolbar on the request the editor of kind `clase` shows first;
    // no window opens.
    void usar(const char* clase, const char* clave, const QString& codigo) {
        frmRegistroOperador f;
        f.tipoActividad(QLatin1String(clase));
        f.Nombre_Tipo_Solicitud(QStringLiteral("Solicitud de Inscripción de Operador"));
        f.Form_Load();
        f.reloj1->stop();
        ASSERT_EQ(f.texto(QStringLiteral("fpCodigo")), codigo);
        QAction* a = f.tlbSolicitantes->herramienta(QString::fromLatin1(clave));
        ASSERT_TRUE(a && a->isEnabled());
        if (antes) antes(f);
        EXPECT_FALSE(test::abreVentana([&] { a->trigger(); }));
        guion->verificar();
        EXPECT_TRUE(guion->errores().empty());
        if (comprobar) comprobar(f);
    }
    // Every row of the tables whose rows name a service, in stored order.
    QStringList filas() {
        QStringList v;
        for (const char* t : {"SOL_SERVICIOS_TECNICOS", "SOL_TITULOS_SSTT", "SOL_ACTIVIDADES_M",
                              "SOL_OPER_PROVEEDORES", "SOL_OPER_MANIPULADORES_M",
                              "SOL_MARCAS_COMERCIALES_M", "SOL_EXPLOTACIONES_AGRARIAS"}) {
            db::Statement s = base.bd().prepare(
                QStringLiteral("SELECT Id, CI_SERTEC FROM %1 ORDER BY Id").arg(QLatin1String(t)));
            while (s.step())
                v << QStringLiteral("%1 %2 %3").arg(QLatin1String(t), s.text(0), s.text(1));
        }
        return v;
    }
    // Request 11 made checkable, with a course, an activity and its brand naming service 3.
    void ponSolicitud11() {
        manipulacionComprobable(base.bd(), 0);
        base.bd().exec(QString::fromUtf8(test::kFilasServicioAusente));
    }
    const QString kLista11 = QStringLiteral(
        "nombran un servicio técnico que la solicitud ya no tiene, y el fichero de exportación "
        "no puede llevarlas:\n"
        "- En «Servicios técnicos», el curso CUR09 del servicio técnico 3.\n"
        "- En «Actividades de Manipulador en las que se inscribe», la actividad «Elaboración de "
        "vino» del producto 300 (Olivar).\n"
        "- En «Marcas comerciales» de la actividad «Elaboración de vino» del producto 300 "
        "(Olivar), la marca «Vega Alta».");
    QStringList escritos() const {
        return QDir(destino.path()).entryList(QDir::Files | QDir::Hidden);
    }

    test::SolicitudesExportacionEditor base;
    test::GuionInstalado guion;
    QTemporaryDir destino;
    std::function<void(frmRegistroOperador&)> antes;
    std::function<void(frmRegistroOperador&)> comprobar;
};

// A handling request whose activity, brand and course name service 3, which it has not:
// both tools list them; a no writes no file, computes no code and deletes nothing.
TEST_F(ServiciosAusentesEditor, ANoWritesNothingAndDeletesNothing) {
    // The holder's telephone and e-mail and the notification address, which the check of the
    // request's data asks for.
    ponSolicitud11();
    const QStringList antes = filas();
    const QString pregunta = kLista11 + QStringLiteral("\n¿Desea eliminarlas definitivamente para ");
    for (const HerramientaVerbo& c : kExportarEImprimir) {
        SCOPED_TRACE(c.herramienta);
        ponDigitoControl(QString(), QString());
        if (qstrcmp(c.verbo, "imprimir") == 0) guion->esperaMensaje(kAvisoImprimir);
        guion->esperaMensaje(pregunta + QLatin1String(c.verbo), QStringLiteral("N"));
        const size_t llamadas = guion->llamadas().size();
        usar("M", c.herramienta, QStringLiteral("11"));
        EXPECT_EQ(guion->llamadas().size(), llamadas + (qstrcmp(c.verbo, "imprimir") == 0 ? 2 : 1));
        EXPECT_EQ(filas(), antes);
        EXPECT_TRUE(escritos().isEmpty());
        EXPECT_TRUE(digitoControlDe(QStringLiteral("11")).isEmpty());
    }
}

// The print runs with unsaved changes, and deleting would read the grids again over them: it
// lists the rows, asks for a save first, prints nothing and deletes nothing; the edit stays.
TEST_F(ServiciosAusentesEditor, APrintWithUnsavedChangesDeletesNothingAndKeepsTheEdit) {
    ponSolicitud11();
    // With changes the header is checked as for a save: a CIF/NIF whose control digit is right.
    base.bd().exec(QStringLiteral(
        "UPDATE SOLICITUDES SET T_CIFNIF_TIT = 'B20202024' WHERE CI_SOLICITUD = 11"));
    const QStringList antesDeImprimir = filas();
    guion->esperaMensaje(kAvisoImprimir)
        .esperaMensaje(kLista11 +
                       QStringLiteral("\nGuarde antes los cambios de la solicitud: después "
                                      "podrá eliminarlas e imprimirla. No se ha impreso la "
                                      "solicitud."));
    ponDigitoControl(QString(), QString());
    antes = [](frmRegistroOperador& f) {
        // An edit of the services section that is not saved yet.
        f.estado().datos(numero_rejilla::RejillaServTecnicos).bCambio = true;
        f.estado().MarcarCambio();
        ASSERT_TRUE(f.estado().bCambioSolicitud());
    };
    comprobar = [](frmRegistroOperador& f) {
        EXPECT_TRUE(f.estado().datos(numero_rejilla::RejillaServTecnicos).bCambio);
        EXPECT_TRUE(f.estado().bCambioSolicitud());
    };
    usar("M", "ID_Anexo", QStringLiteral("11"));
    EXPECT_EQ(filas(), antesDeImprimir);
    EXPECT_TRUE(digitoControlDe(QStringLiteral("11")).isEmpty());
}

// A production request whose parcel and course name service 3, which it has not: a yes deletes
// exactly those two rows, the parcels grid no longer shows the parcel, and the export goes on
// to a file whose every service number has its SER line.
TEST_F(ServiciosAusentesEditor, AYesDeletesExactlyThoseRowsAndTheFileIsWhole) {
    base.dejarComprobable();
    base.bd().exec(QStringLiteral(
        "UPDATE SOL_EXPLOTACIONES_AGRARIAS SET CI_SERTEC = 3 WHERE CI_SOLICITUD = 10 AND "
        "CI_EXPLOTACION = 2; "
        "INSERT INTO SOL_TITULOS_SSTT (CI_SOLICITUD, CI_SERTEC, C_CURSO, F_CURSO, CI_KEVO) VALUES "
        "(10, 3, 'CUR09', '2019-01-01', 1)"));
    QStringList despues = filas();
    despues.removeIf([](const QString& f) {
        return f.endsWith(QStringLiteral(" 3")) &&
               (f.startsWith(QStringLiteral("SOL_EXPLOTACIONES_AGRARIAS ")) ||
                f.startsWith(QStringLiteral("SOL_TITULOS_SSTT ")));
    });
    ASSERT_EQ(filas().size(), despues.size() + 2);
    guion
        ->esperaMensaje(
            QStringLiteral("- En «Servicios técnicos», el curso CUR09 del servicio técnico 3.\n"
                           "- En «Parcelas agrícolas» de la actividad del producto 300 (Olivar), "
                           "la parcela del municipio 12 (polígono 3, parcela 46).\n¿Desea "
                           "eliminarlas definitivamente para exportar la solicitud?"),
            QStringLiteral("S"))
        .esperaMensaje(QStringLiteral("Se procederá a generar el fichero"), QStringLiteral("S"))
        .esperaCarpeta(destino.path())
        .esperaMensaje(QStringLiteral("OPE-OBT-B10101010.TXT se ha generado correctamente."));
    comprobar = [&](frmRegistroOperador& f) {
        RejillaTabla& parcelas = *f.seccion(numero_rejilla::RejillaExplotaciones)->rejilla();
        EXPECT_EQ(parcelas.model()->rowCount(), 1);
    };
    usar("O", "ID_Exportardatos", QStringLiteral("10"));
    EXPECT_EQ(filas(), despues);
    ASSERT_EQ(escritos(), QStringList{QStringLiteral("OPE-OBT-B10101010.TXT")});
    QFile fichero(QDir(destino.path()).filePath(escritos()[0]));
    ASSERT_TRUE(fichero.open(QIODevice::ReadOnly));
    const QByteArray bytes = fichero.readAll();
    EXPECT_GT(bytes.count("\r\nEXP"), 0);
    EXPECT_TRUE(test::serviciosSinRegistro(bytes, QStringLiteral("O")).isEmpty());
}

// The rows are asked about only once every other check has passed: a request another check
// refuses (its services without a director; rows whose deletion would leave it without what a
// check asks for, checked as if they were gone, and then told why those listed do not count)
// hears of no rows and loses none.
TEST_F(ServiciosAusentesEditor, ARefusedCheckAsksNothingAndDeletesNothing) {
    ponSolicitud11();
    base.dejarComprobable();
    const struct {
        const char* clase;
        const char* codigo;
        const char* sentencia;  // run, then undone after the case
        const char* rechazo;
    } casos[] = {
        {"M", "11", "UPDATE SOL_SERVICIOS_TECNICOS SET DIRECTOR = 0 WHERE CI_SOLICITUD = 11",
         "debe especificar al menos un director técnico"},
        // Its only activities name the missing service.
        {"M", "11",
         "UPDATE SOL_ACTIVIDADES_M SET CI_SERTEC = 3 WHERE CI_SOLICITUD = 11; "
         "UPDATE SOL_OPER_PROVEEDORES SET CI_SERTEC = 3 WHERE CI_SOLICITUD_DE = 11; "
         "UPDATE SOL_OPER_MANIPULADORES_M SET CI_SERTEC = 3 WHERE CI_SOLICITUD_PARA = 11; "
         "UPDATE SOL_MARCAS_COMERCIALES_M SET CI_SERTEC = 3 WHERE CI_SOLICITUD = 11",
         "debe especificar al menos una actividad. No cuentan las actividades que nombran un "
         "servicio técnico que la solicitud ya no tiene: elija en ellas uno de sus servicios "
         "técnicos o bórrelas."},
        // The only parcels of its activity name it.
        {"O", "10", "UPDATE SOL_EXPLOTACIONES_AGRARIAS SET CI_SERTEC = 3 WHERE CI_SOLICITUD = 10",
         "debe especificar al menos una Parcela Agrícola para las actividades de productor "
         "agrícola. No cuentan las parcelas agrícolas que nombran un servicio técnico"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.sentencia);
        base.bd().exec(QStringLiteral("SAVEPOINT caso"));
        base.bd().exec(QString::fromUtf8(c.sentencia));
        const QStringList antes = filas();
        for (const char* herramienta : {"ID_Exportardatos", "ID_Anexo"}) {
            SCOPED_TRACE(herramienta);
            const bool imprimir = qstrcmp(herramienta, "ID_Anexo") == 0;
            if (imprimir) guion->esperaMensaje(kAvisoImprimir);
            guion->esperaMensaje(QString::fromUtf8(c.rechazo));
            const size_t llamadas = guion->llamadas().size();
            usar(c.clase, herramienta, QLatin1String(c.codigo));
            EXPECT_EQ(guion->llamadas().size(), llamadas + (imprimir ? 2 : 1));
            EXPECT_EQ(filas(), antes);
        }
        base.bd().exec(QStringLiteral("ROLLBACK TO caso; RELEASE caso"));
    }
    EXPECT_TRUE(escritos().isEmpty());
}

// A yes deletes nothing by itself: when no file follows (the export's own question answered
// no), every row stays.
TEST_F(ServiciosAusentesEditor, AYesWithoutTheFileDeletesNothing) {
    base.dejarComprobable();
    base.bd().exec(QStringLiteral(
        "UPDATE SOL_EXPLOTACIONES_AGRARIAS SET CI_SERTEC = 3 WHERE CI_SOLICITUD = 10 AND "
        "CI_EXPLOTACION = 2"));
    const QStringList antes = filas();
    guion
        ->esperaMensaje(QStringLiteral("¿Desea eliminarlas definitivamente para exportar"),
                        QStringLiteral("S"))
        .esperaMensaje(QStringLiteral("Se procederá a generar el fichero"), QStringLiteral("N"));
    comprobar = [&](frmRegistroOperador& f) {
        RejillaTabla& parcelas = *f.seccion(numero_rejilla::RejillaExplotaciones)->rejilla();
        EXPECT_EQ(parcelas.model()->rowCount(), 2);
    };
    usar("O", "ID_Exportardatos", QStringLiteral("10"));
    EXPECT_EQ(filas(), antes);
    EXPECT_TRUE(escritos().isEmpty());
}

// Every section grid of the editor as it shows it, row by row.
QStringList rejillasMostradas(frmRegistroOperador& f) {
    QStringList v;
    for (const Seccion& s : f.estado().secciones()) {
        if (s.numero == numero_rejilla::RejillaSolicitud || !f.seccion(s.numero)) continue;
        const QAbstractItemModel* m = f.seccion(s.numero)->rejilla()->model();
        for (int fila = 0; fila < m->rowCount(); ++fila) {
            QStringList celdas;
            for (int c = 0; c < m->columnCount(); ++c)
                celdas << m->data(m->index(fila, c)).toString();
            v << s.rejilla + QLatin1Char(' ') + celdas.join(QLatin1Char('|'));
        }
    }
    return v;
}

// A handling activity naming a missing service, with its brand, and a course: a yes followed
// by the file leaves every grid as an editor opened afresh shows the request, and saving every
// activity the grid lists afterwards stores nothing new (one still listed after its deletion
// would come back without what hung from it).
TEST_F(ServiciosAusentesEditor, AfterAYesEveryGridShowsTheDatabaseAndASaveStoresNothingNew) {
    ponSolicitud11();
    // The rows of the activities and what hangs from them, by what they hold (a saver may
    // store a row again under a new Id).
    const auto guardadas = [&] {
        QStringList v;
        for (const TablaRejilla& t : tablasRejillas()) {
            if (!deTipoActividad(t, QStringLiteral("M")) || *t.tipoActividad == '\0') continue;
            db::Statement s = base.bd().prepare(
                QStringLiteral("SELECT * FROM %1 WHERE %2 = 11")
                    .arg(QLatin1String(t.tabla), QLatin1String(t.columnaSolicitud)));
            while (s.step()) {
                QStringList celdas;
                for (int c = 0; c < s.columnCount(); ++c)
                    if (s.columnName(c).compare(QStringLiteral("Id"), Qt::CaseInsensitive) != 0)
                        celdas << s.value(c).toString();
                v << QLatin1String(t.tabla) + QLatin1Char(' ') + celdas.join(QLatin1Char('|'));
            }
        }
        v.sort();
        return v;
    };
    guion->esperaMensaje(kLista11, QStringLiteral("S"))
        .esperaMensaje(QStringLiteral("Se procederá a generar el fichero"), QStringLiteral("S"))
        .esperaCarpeta(destino.path())
        .esperaMensaje(QStringLiteral(" se ha generado correctamente."));
    QStringList mostradas;
    QStringList antesDeGuardar;
    comprobar = [&](frmRegistroOperador& f) {
        mostradas = rejillasMostradas(f);
        antesDeGuardar = guardadas();
        // The user edits every activity the grid lists, and saves.
        DatosSeccion& actividades = f.estado().datos(numero_rejilla::RejillaActividadesM);
        const int modificada = actividades.datos.columna(QStringLiteral("Modificada"));
        ASSERT_GE(modificada, 0);
        for (int fila = 0; fila < actividades.datos.lNumFilas; ++fila)
            actividades.datos.matriz(modificada, fila) = 2;
        actividades.bCambio = true;
        f.estado().MarcarCambio();
        guion->esperaMensaje(QStringLiteral("Los datos se han guardado correctamente."));
        QAction* guardar = f.tlbSolicitantes->herramienta(QStringLiteral("ID_Guardar"));
        ASSERT_TRUE(guardar && guardar->isEnabled());
        guardar->trigger();
        guion->verificar();
    };
    usar("M", "ID_Exportardatos", QStringLiteral("11"));
    EXPECT_EQ(guardadas(), antesDeGuardar);
    EXPECT_FALSE(antesDeGuardar.join(QLatin1Char('\n')).contains(QStringLiteral("Vega Alta")));
    comprobar = [&](frmRegistroOperador& f) { EXPECT_EQ(rejillasMostradas(f), mostradas); };
    guion->esperaMensaje(QStringLiteral("Se procederá a generar el fichero"), QStringLiteral("N"));
    usar("M", "ID_Exportardatos", QStringLiteral("11"));
}

// The deletion the yes kept is committed only once the file is whole, and before it takes its
// name: while another program holds a read on the database the commit is refused, and then no
// file of the request is left, every row stays, no code is given and the user hears that nothing
// was exported or printed, never that the file was made. Once the read ends, the same yes goes
// through.
TEST_F(ServiciosAusentesEditor, ADeletionTheDatabaseRefusesLeavesNoFileAndKeepsTheRows) {
    base.dejarComprobable();
    base.bd().exec(QStringLiteral(
        "UPDATE SOL_EXPLOTACIONES_AGRARIAS SET CI_SERTEC = 3 WHERE CI_SOLICITUD = 10 AND "
        "CI_EXPLOTACION = 2"));
    const QStringList antes = filas();
    std::unique_ptr<db::Connection> otra = base.carpeta().abrir();
    otra->exec(QStringLiteral("BEGIN"));
    otra->scalar(QStringLiteral("SELECT COUNT(*) FROM SOLICITUDES"));
    const QString pregunta = QStringLiteral("¿Desea eliminarlas definitivamente para ");
    for (const HerramientaVerbo& h : kExportarEImprimir) {
        SCOPED_TRACE(h.herramienta);
        const bool imprimir = qstrcmp(h.verbo, "imprimir") == 0;
        ponDigitoControl(QString(), QString());
        if (imprimir) guion->esperaMensaje(kAvisoImprimir);
        guion->esperaMensaje(pregunta + QLatin1String(h.verbo), QStringLiteral("S"));
        if (!imprimir)
            guion
                ->esperaMensaje(QStringLiteral("Se procederá a generar el fichero"),
                                QStringLiteral("S"))
                .esperaCarpeta(destino.path());
        guion->esperaMensaje(imprimir ? QStringLiteral("No se ha impreso la solicitud: no se han "
                                                       "podido eliminar de la base de datos")
                                      : QStringLiteral("No se ha exportado la solicitud: no se "
                                                       "han podido eliminar de la base de datos"));
        comprobar = [&](frmRegistroOperador& f) {
            EXPECT_EQ(f.seccion(numero_rejilla::RejillaExplotaciones)->rejilla()->numFilas(), 2);
        };
        usar("O", h.herramienta, QStringLiteral("10"));
        // The engine's reason closes its parentheses without a stop of its own.
        for (const test::Llamada& l : guion->llamadas())
            if (l.texto.contains(QStringLiteral("han podido eliminar"))) {
                EXPECT_FALSE(l.texto.contains(QStringLiteral(".)"))) << l.texto.toStdString();
            }
        EXPECT_EQ(filas(), antes);
        EXPECT_TRUE(escritos().isEmpty());
        EXPECT_TRUE(digitoControlDe(QStringLiteral("10")).isEmpty());
    }
    otra->exec(QStringLiteral("ROLLBACK"));
    guion->esperaMensaje(pregunta + QStringLiteral("exportar"), QStringLiteral("S"))
        .esperaMensaje(QStringLiteral("Se procederá a generar el fichero"), QStringLiteral("S"))
        .esperaCarpeta(destino.path())
        .esperaMensaje(QStringLiteral("OPE-OBT-B10101010.TXT se ha generado correctamente."));
    comprobar = [&](frmRegistroOperador& f) {
        EXPECT_EQ(f.seccion(numero_rejilla::RejillaExplotaciones)->rejilla()->numFilas(), 1);
    };
    usar("O", "ID_Exportardatos", QStringLiteral("10"));
    EXPECT_EQ(filas().size(), antes.size() - 1);
    EXPECT_EQ(escritos(), QStringList{QStringLiteral("OPE-OBT-B10101010.TXT")});
}

// After a yes to deleting rows for the export, whatever keeps the file from its name is found
// before any row goes: a folder or a pipe at the name (the user hears why, never that the file
// was made), or a file the user made read-only (the question on the protection, cancelled, and
// the file kept byte for byte with its mode). Every row and every grid stay, no code is given
// and nothing else is left in the folder.
TEST_F(ServiciosAusentesEditor, WhatKeepsTheFileFromItsNameIsFoundBeforeAnyRowGoes) {
    ponSolicitud11();
    const QStringList antesDeExportar = filas();
    const QString ruta = QDir(destino.path()).filePath(QStringLiteral("OPEAPI-MAN-B20202024.TXT"));
    const struct {
        const char* caso;
        std::function<bool()> poner;
        const char* motivo;  // none: the file is protected
    } casos[] = {
        {"a folder", [&] { return QDir().mkdir(ruta); }, "hay una carpeta con ese nombre"},
        {"a pipe", [&] { return ::mkfifo(QFile::encodeName(ruta).constData(), 0644) == 0; },
         "lo que hay con ese nombre no es un fichero"},
        {"a read-only file",
         [&] {
             return test::escribirFichero(ruta, "anterior") &&
                    ::chmod(QFile::encodeName(ruta).constData(), 0444) == 0;
         },
         nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ASSERT_TRUE(c.poner());
        ponDigitoControl(QString(), QString());
        guion->esperaMensaje(kLista11, QStringLiteral("S"))
            .esperaMensaje(QStringLiteral("Se procederá a generar el fichero"), QStringLiteral("S"))
            .esperaCarpeta(destino.path());
        if (c.motivo)
            guion->esperaMensaje(QStringLiteral("No se puede crear el fichero %1: %2.")
                                     .arg(ruta, QString::fromUtf8(c.motivo)));
        else
            guion->esperaSistema(
                QStringLiteral("Compruebe que el disco no está protegido contra escritura."),
                Respuesta::Cancelar);
        guion->esperaMensaje(QStringLiteral("No se generó correctamente el fichero"));
        QStringList mostradas;
        antes = [&](frmRegistroOperador& f) { mostradas = rejillasMostradas(f); };
        comprobar = [&](frmRegistroOperador& f) { EXPECT_EQ(rejillasMostradas(f), mostradas); };
        usar("M", "ID_Exportardatos", QStringLiteral("11"));
        EXPECT_EQ(filas(), antesDeExportar);
        EXPECT_TRUE(digitoControlDe(QStringLiteral("11")).isEmpty());
        EXPECT_EQ(
            QDir(destino.path())
                .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
            QStringList{QFileInfo(ruta).fileName()});
        if (!c.motivo) {
            EXPECT_EQ(test::leerFichero(ruta), QByteArray("anterior"));
            struct stat datos {};
            ASSERT_EQ(::stat(QFile::encodeName(ruta).constData(), &datos), 0);
            EXPECT_EQ(datos.st_mode & 07777, mode_t(0444));
        }
        ASSERT_TRUE(QDir().rmdir(ruta) || QFile::remove(ruta));
    }
}

// What the file's own writing refuses is told before the question on the rows: a tab in a
// technician's name, a stored date that is no date, a number wider than its field, a character
// Windows-1252 lacks. The question is never asked (the script fails on one it does not expect),
// no row goes, no file or code is made.
TEST_F(ServiciosAusentesEditor, WhatTheFileRefusesIsToldBeforeTheQuestionOnTheRows) {
    base.dejarComprobable();
    base.bd().exec(QStringLiteral(
        "UPDATE SOL_EXPLOTACIONES_AGRARIAS SET CI_SERTEC = 3 WHERE CI_SOLICITUD = 10 AND "
        "CI_EXPLOTACION = 2"));
    const struct {
        const char* sentencia;  // stored once the editor shows the request
        const char* rechazo;
    } casos[] = {
        {"UPDATE SOL_SERVICIOS_TECNICOS SET T_NOMBRE_ST = 'Ana' || char(9) || 'Mar' "
         "WHERE CI_SOLICITUD = 10",
         "contiene un tabulador, que el fichero no admite"},
        {"UPDATE SOL_SERVICIOS_TECNICOS SET F_TITULACION = '2024-02-30' WHERE CI_SOLICITUD = 10",
         "que no es una fecha"},
        {"UPDATE SOL_EXPLOTACIONES_AGRARIAS SET C_POLIGONO = 1234 WHERE CI_SOLICITUD = 10 AND "
         "CI_EXPLOTACION = 1",
         "que ocupa 4 posiciones y el campo sólo tiene 3"},
        {"UPDATE SOL_SERVICIOS_TECNICOS SET T_RAZONSOCIAL = 'Huerta \u2603' WHERE "
         "CI_SOLICITUD = 10",
         "que el fichero no puede guardar"},
    };
    const QStringList guardadas = filas();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.sentencia);
        for (const HerramientaVerbo& h : kExportarEImprimir) {
            SCOPED_TRACE(h.herramienta);
            const bool imprimir = qstrcmp(h.verbo, "imprimir") == 0;
            base.bd().exec(QStringLiteral("SAVEPOINT caso"));
            ponDigitoControl(QString(), QString());
            if (imprimir) guion->esperaMensaje(kAvisoImprimir);
            guion->esperaMensaje(QString::fromUtf8(c.rechazo))
                .esperaMensaje(imprimir ? QStringLiteral("No es posible imprimir los datos de la "
                                                         "solicitud: no se ha podido calcular")
                                        : QStringLiteral("No se generó correctamente el fichero"));
            const size_t llamadas = guion->llamadas().size();
            antes = [&](frmRegistroOperador&) { base.bd().exec(QString::fromUtf8(c.sentencia)); };
            usar("O", h.herramienta, QStringLiteral("10"));
            antes = {};
            EXPECT_EQ(guion->llamadas().size(), llamadas + (imprimir ? 3 : 2));
            base.bd().exec(QStringLiteral("ROLLBACK TO caso; RELEASE caso"));
            EXPECT_EQ(filas(), guardadas);
            EXPECT_TRUE(escritos().isEmpty());
            EXPECT_TRUE(digitoControlDe(QStringLiteral("10")).isEmpty());
        }
    }
}

}  // namespace
// Rows of a section the editor keeps disabled for the request, stored by an earlier version: a
// production request's producers without the API mark, a handling request's crop units. Both
// tools list them before the output; a no writes nothing and deletes nothing; a yes deletes
// exactly those, the grid that held them is read again, and the file is the one the request
// gave before they were stored.
TEST_F(ServiciosAusentesEditor, RowsOfASectionTheEditorDoesNotShowAreListedAndGoOnlyOnAYes) {
    struct Caso {
        const char* clase;
        const char* codigo;
        const char* fichero;
        int seccion;
        const char* tabla;
        const char* fila;
        const char* lista;
    };
    const Caso casos[] = {
        {"O", "10", "OPE-OBT-B10101010.TXT", numero_rejilla::RejillaProductores,
         "SOL_PRODUCTORES_API",
         "INSERT INTO SOL_PRODUCTORES_API (CI_SOLICITUD, CI_PRODUCTOR, C_TIPO_PERSONA, T_CIFNIF, "
         "T_NOMBRE, T_APE1, L_ROTACION) VALUES (10, 9, 'F', '99999999R', 'Eva', 'Gil', 0)",
         "- En «Productores», el productor con CIF/NIF 99999999R (Eva Gil)."},
        {"M", "11", "OPEAPI-MAN-B20202024.TXT", numero_rejilla::RejillaUHC, "SOL_UHCS",
         "INSERT INTO SOL_UHCS (CI_SOLICITUD, CI_UHC, D_UHC) VALUES (11, 9, 'Vega')",
         "- En «Unidades homogéneas de cultivo», la UHC «Vega»."},
    };
    base.dejarComprobable();
    manipulacionComprobable(base.bd(), 0);
    const auto cuantas = [&](const Caso& c) {
        return base.bd()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CI_SOLICITUD = %2")
                        .arg(QLatin1String(c.tabla), QLatin1String(c.codigo)))
            .toLongLong();
    };
    // The export through the editor, with a yes to the rows' question when `pregunta`.
    const auto exportado = [&](const Caso& c, const QString& pregunta) {
        if (!pregunta.isEmpty()) guion->esperaMensaje(pregunta, QStringLiteral("S"));
        guion
            ->esperaMensaje(QStringLiteral("Se procederá a generar el fichero"),
                            QStringLiteral("S"))
            .esperaCarpeta(destino.path())
            .esperaMensaje(QLatin1String(c.fichero) +
                           QStringLiteral(" se ha generado correctamente."));
        usar(c.clase, "ID_Exportardatos", QLatin1String(c.codigo));
        QFile f(QDir(destino.path()).filePath(QLatin1String(c.fichero)));
        const QByteArray bytes = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        f.remove();
        return bytes;
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tabla);
        const qint64 guardadas = cuantas(c);
        const QByteArray antes = exportado(c, QString());
        ASSERT_GT(antes.size(), 0);
        base.bd().exec(QLatin1String(c.fila));
        const QString lista = test::preguntaFilasSinVentana(QString::fromUtf8(c.lista));
        for (const HerramientaVerbo& h : kExportarEImprimir) {
            SCOPED_TRACE(h.herramienta);
            ponDigitoControl(QString(), QString());
            if (qstrcmp(h.verbo, "imprimir") == 0) guion->esperaMensaje(kAvisoImprimir);
            guion->esperaMensaje(lista + QLatin1String(h.verbo), QStringLiteral("N"));
            usar(c.clase, h.herramienta, QLatin1String(c.codigo));
            EXPECT_EQ(cuantas(c), guardadas + 1);
            EXPECT_TRUE(escritos().isEmpty());
            EXPECT_TRUE(digitoControlDe(QLatin1String(c.codigo)).isEmpty());
        }
        comprobar = [&](frmRegistroOperador& f) {
            EXPECT_EQ(f.seccion(c.seccion)->rejilla()->model()->rowCount(), guardadas);
        };
        EXPECT_EQ(exportado(c, lista + QStringLiteral("exportar")), antes);
        comprobar = {};
        EXPECT_EQ(cuantas(c), guardadas);
    }
}


namespace {

// The handling request 11 of the export's samples, a grouping (API mark), checkable with a
// minimum of two producers, in the editor of its kind with the program's detail editors.
class ProductoresManipulacion : public ::testing::Test {
  protected:
    ProductoresManipulacion() { manipulacionComprobable(base.bd(), 2); }
    void abrir() {
        f = std::make_unique<frmRegistroOperador>();
        f->ponFabricaDetalle([](const QString& nombre, QWidget* padre) {
            return CrearEditorDetalle(nombre, padre);
        });
        f->tipoActividad(QStringLiteral("M"));
        f->Nombre_Tipo_Solicitud(QStringLiteral("Solicitud de Inscripción de Operador"));
        f->Form_Load();
        f->reloj1->stop();
    }
    void principal(const char* clave) {
        QAction* a = f->tlbSolicitantes->herramienta(QString::fromLatin1(clave));
        ASSERT_TRUE(a && a->isEnabled()) << clave;
        a->trigger();
    }
    // A producer entered in its editor from the producers' toolbar.
    void anadirProductor(const char* cif, const char* nombre) {
        QAction* nuevo = f->seccion(numero_rejilla::RejillaProductores)
                             ->barra()
                             ->herramienta(QStringLiteral("ID_Insertarnuevo"));
        ASSERT_TRUE(nuevo && nuevo->isEnabled());
        test::conModal([&] { nuevo->trigger(); },
                       [&](QWidget* w) {
                           auto* e = qobject_cast<frmMostrarProductores*>(w);
                           ASSERT_TRUE(e);
                           e->fpNombre->setText(QString::fromLatin1(nombre));
                           e->fpApell1->setText(QStringLiteral("RUIZ"));
                           e->fpApell2->setText(QStringLiteral("SOTO"));
                           e->fpCifNif->setText(QString::fromLatin1(cif));
                           e->fpDomicilio->setText(QStringLiteral("C/ ALTA 3"));
                           e->fpCodPrv->setText(QStringLiteral("29"));
                           e->fpCodMun->setText(QStringLiteral("9"));
                           e->fpCP->setText(QStringLiteral("29003"));
                           e->cmdAceptar_Click();
                           if (e->isVisible()) e->cmdSalir_Click();
                       });
    }
    // The export goes on to its question, which names the date and no campaign; "No" ends it.
    void exportarPreguntandoSinCampanya() {
        const QString pregunta = QStringLiteral(
            "Se procederá a generar el fichero con los datos de la solicitud con fecha "
            "15/01/2024 . \n Este proceso puede tardar varios minutos. ¿Desea continuar?");
        guion->esperaMensaje(pregunta, QStringLiteral("N"));
        principal("ID_Exportardatos");
        guion->verificar();
        ASSERT_FALSE(guion->llamadas().empty());
        EXPECT_EQ(guion->llamadas().back().texto, pregunta);
        EXPECT_TRUE(guion->errores().empty());
    }
    qint64 productores() {
        return base.bd()
            .scalar(
                QStringLiteral("SELECT COUNT(*) FROM SOL_PRODUCTORES_API WHERE CI_SOLICITUD = 11"))
            .toLongLong();
    }

    test::SolicitudesExportacionEditor base;
    test::GuionInstalado guion;
    QTemporaryDir destino;
    std::unique_ptr<frmRegistroOperador> f;
};

// A handling grouping shows its producers as a production one does: the export's minimum is
// met by producers entered in the "Productores" tab and saved, and the export goes on to its
// question, which names no campaign (the kind's editor enters none).
TEST_F(ProductoresManipulacion, ProducersEnteredInTheTabMeetTheExportsMinimum) {
    base.bd().exec(
        QStringLiteral("UPDATE SOLICITUDES SET N_CAMPANYA = NULL WHERE CI_SOLICITUD = 11"));
    abrir();
    ASSERT_EQ(f->texto(QStringLiteral("fpCodigo")), QStringLiteral("11"));
    ASSERT_TRUE(f->marcado(QStringLiteral("chkSRAPI")));
    EXPECT_TRUE(f->vstPestActiv->isTabEnabled(0));
    guion->esperaMensaje(QStringLiteral(
        "Para exportar los datos de la solicitud deben especificarse al menos 2 productores "
        "que integren la API."));
    principal("ID_Exportardatos");
    guion->verificar();
    EXPECT_EQ(f->vstPestActiv->currentIndex(), 0);
    anadirProductor("11111111H", "ANA");
    anadirProductor("22222222J", "LUIS");
    EXPECT_EQ(f->seccion(numero_rejilla::RejillaProductores)->rejilla()->numFilas(), 2);
    guion->esperaMensaje(QStringLiteral("Los datos se han guardado correctamente."));
    principal("ID_Guardar");
    guion->verificar();
    EXPECT_EQ(productores(), 2);
    exportarPreguntandoSinCampanya();
}

// A handling request saved once holds 0 for its campaign and SIGPAC year, as a save stores
// for their empty fields: they show empty, as for a new request, and the question names no
// campaign.
TEST_F(ProductoresManipulacion, AStoredZeroCampaignShowsEmptyAndIsNotNamed) {
    base.bd().exec(QStringLiteral(
        "UPDATE SOLICITUDES SET N_CAMPANYA = 0, N_COMPARACION_SIGPAC = 0 WHERE CI_SOLICITUD = "
        "11; INSERT INTO SOL_PRODUCTORES_API (CI_SOLICITUD, CI_PRODUCTOR, C_TIPO_PERSONA, "
        "T_CIFNIF, T_NOMBRE, L_ROTACION) VALUES (11, 1, 'F', '11111111H', 'Ana', 0), "
        "(11, 2, 'F', '22222222J', 'Luis', 0)"));
    abrir();
    ASSERT_EQ(f->texto(QStringLiteral("fpCodigo")), QStringLiteral("11"));
    EXPECT_EQ(f->texto(QStringLiteral("fpCampanya")), QString());
    EXPECT_EQ(f->texto(QStringLiteral("fpAnyoSIGPAC")), QString());
    exportarPreguntandoSinCampanya();
}

// A presented document whose code the tables then dropped, shown without a name: the export
// asks to untick it; unticked in the documents grid and saved, it is obligatory for nothing
// and the file is written without it. A document still obligatory is named as its row shows it.
TEST_F(ProductoresManipulacion, ADroppedDocumentUntickedAndSavedLeavesTheFileWithoutIt) {
    base.bd().exec(QStringLiteral(
        "UPDATE SOLICITUDES SET INSCRIPCION_O_MODIFICACION = 'A' WHERE CI_SOLICITUD = 11; "
        "INSERT INTO SOL_PRODUCTORES_API (CI_SOLICITUD, CI_PRODUCTOR, C_TIPO_PERSONA, T_CIFNIF, "
        "T_NOMBRE, L_ROTACION) VALUES (11, 1, 'F', '11111111H', 'Ana', 0), "
        "(11, 2, 'F', '22222222J', 'Luis', 0); "
        "DELETE FROM DOCUMENTOS WHERE C_DOCUMENTO = 28"));
    abrir();
    ASSERT_EQ(f->texto(QStringLiteral("fpCodigo")), QStringLiteral("11"));
    guion->esperaMensaje(QStringLiteral(
        "En «Documentación que adjunta», el documento 28: el documento 28 ya no está en las "
        "tablas de códigos; desmarque en él «Presentado»."));
    principal("ID_Exportardatos");
    guion->verificar();

    RejillaTabla& jgr = *f->seccion(numero_rejilla::RejillaDocumentos)->rejilla();
    const auto fila = [&](const char* codigo) {
        for (int r = 0; r < jgr.model()->rowCount(); ++r)
            if (jgr.model()->index(r, 0).data().toString() == QLatin1String(codigo)) return r;
        ADD_FAILURE() << "no row for document " << codigo;
        return 0;
    };
    const auto celda = [&](const char* codigo, const char* columna, int rol) {
        return jgr.model()
            ->index(fila(codigo), jgr.posicionColumna(QString::fromLatin1(columna)) - 1)
            .data(rol);
    };
    EXPECT_EQ(celda("28", "Documento", Qt::DisplayRole).toString(), QString());
    EXPECT_EQ(celda("28", "Obligatorio", Qt::CheckStateRole).toInt(), Qt::Unchecked);
    ASSERT_EQ(celda("28", "Presentado", Qt::CheckStateRole).toInt(), Qt::Checked);

    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.get()));
    f->control<QTabWidget>("vsSolicitudes")->setCurrentIndex(2);
    // The space bar on the document's Presentado cell.
    const auto pulsarPresentado = [&](const char* codigo) {
        jgr.setFocus();
        jgr.setCurrentIndex(jgr.model()->index(
            fila(codigo), jgr.posicionColumna(QStringLiteral("Presentado")) - 1));
        ASSERT_TRUE(jgr.hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    };
    const auto guardar = [&] {
        guion->esperaMensaje(QStringLiteral("Los datos se han guardado correctamente."));
        principal("ID_Guardar");
        guion->verificar();
    };
    pulsarPresentado("28");
    pulsarPresentado("2");
    EXPECT_EQ(celda("28", "Presentado", Qt::CheckStateRole).toInt(), Qt::Unchecked);
    guardar();
    const QString rechazo = QStringLiteral(
        "Para exportar los datos de la solicitud, deben ser presentados los documentos "
        "obligatorios.\n- Documento 2: «Fotocopia del NIF o CIF del titular».");
    guion->esperaMensaje(rechazo);
    principal("ID_Exportardatos");
    guion->verificar();
    ASSERT_FALSE(guion->llamadas().empty());
    EXPECT_EQ(guion->llamadas().back().texto, rechazo);

    pulsarPresentado("2");
    guardar();
    guion->esperaMensaje(QStringLiteral("Se procederá a generar el fichero"), QStringLiteral("S"))
        .esperaCarpeta(destino.path())
        .esperaMensaje(QStringLiteral("se ha generado correctamente."));
    principal("ID_Exportardatos");
    guion->verificar();
    const QStringList escritos = QDir(destino.path()).entryList(QDir::Files);
    ASSERT_EQ(escritos.size(), 1);
    const QByteArray bytes = test::leerFichero(QDir(destino.path()).filePath(escritos[0]));
    EXPECT_EQ(bytes.count("\r\nDOC002"), 1);
    EXPECT_EQ(bytes.count("\r\nDOC028"), 0);
    EXPECT_TRUE(guion->errores().empty());
    f->close();
}

// Unticking the mark of a handling grouping takes its producers with it, as for a production
// one, after the question; ticking it again enables the tab once more.
TEST_F(ProductoresManipulacion, UntickingTheMarkDeletesTheProducers) {
    base.bd().exec(QStringLiteral(
        "INSERT INTO SOL_PRODUCTORES_API (CI_SOLICITUD, CI_PRODUCTOR, C_TIPO_PERSONA, T_CIFNIF, "
        "T_NOMBRE, L_ROTACION) VALUES (11, 1, 'F', '11111111H', 'Ana', 0)"));
    abrir();
    ASSERT_EQ(f->seccion(numero_rejilla::RejillaProductores)->rejilla()->numFilas(), 1);
    guion->esperaMensaje(QStringLiteral("¿Desea dejar de ser operador API?"), QStringLiteral("S"));
    f->chkSRAPI->click();
    guion->verificar();
    EXPECT_FALSE(f->marcado(QStringLiteral("chkSRAPI")));
    EXPECT_EQ(productores(), 0);
    EXPECT_FALSE(f->vstPestActiv->isTabEnabled(0));
    f->chkSRAPI->click();
    EXPECT_TRUE(f->vstPestActiv->isTabEnabled(0));
    EXPECT_TRUE(guion->errores().empty());
}

}  // namespace

namespace {

// A guarantee and a handler of the activity's product stored under another regulation, as the
// grids of an earlier version listed them under the activity although the file, which writes
// them under their own regulation and product, left them out.
class FilasSinActividadEditor : public BarraExportacion {
  protected:
    FilasSinActividadEditor() { base.dejarComprobable(); }
    // Run by usar once the request is loaded, before any expectation is set.
    std::function<void(frmRegistroOperador&)> antesDeUsar;
    void ponFilasSinActividad() {
        base.bd().exec(QStringLiteral(
            "INSERT INTO SOL_GARANTIA_ACTIVIDADES (CI_SOLICITUD, C_REGLAMENTO, C_PRODUCTO, "
            "C_GARANTIA, N_CANTIDAD) VALUES (10, 23, '300', 1, 5); "
            "INSERT INTO SOL_OPER_MANIPULADORES (CI_SOLICITUD_PARA, C_REGLAMENTO, C_PRODUCTO, "
            "CI_OPERMAN, C_REGISTRO, T_NOMBRE, N_CANTIDAD) VALUES (10, 23, '300', 3, '12345', "
            "'Almazara Tres', 1)"));
    }
    // The request's guarantees and handlers, as "<table> <regulation> <code>".
    QStringList filas() {
        QStringList v;
        for (const auto& [tabla, solicitud, codigo] :
             {std::tuple{"SOL_GARANTIA_ACTIVIDADES", "CI_SOLICITUD", "C_GARANTIA"},
              std::tuple{"SOL_OPER_MANIPULADORES", "CI_SOLICITUD_PARA", "CI_OPERMAN"}}) {
            db::Statement s = base.bd().prepare(
                QStringLiteral("SELECT C_REGLAMENTO, %1 FROM %2 WHERE %3 = 10 ORDER BY Id")
                    .arg(QLatin1String(codigo), QLatin1String(tabla), QLatin1String(solicitud)));
            while (s.step())
                v << QStringLiteral("%1 %2 %3").arg(QLatin1String(tabla), s.text(0), s.text(1));
        }
        return v;
    }
    // A column of a section as its grid lists it.
    static QStringList columna(frmRegistroOperador& f, int seccion, const char* clave) {
        RejillaTabla& r = *f.seccion(seccion)->rejilla();
        const int c = r.posicionColumna(QString::fromLatin1(clave)) - 1;
        QStringList v;
        for (int fila = 0; fila < r.model()->rowCount(); ++fila)
            v << r.model()->index(fila, c).data().toString();
        return v;
    }
    // The activity's grids list its own rows only.
    static void soloLasDeLaActividad(frmRegistroOperador& f) {
        EXPECT_EQ(columna(f, numero_rejilla::RejillaActividades, "C_REGLAMENTO"),
                  QStringList{QStringLiteral("10")});
        EXPECT_EQ(columna(f, numero_rejilla::RejillaGarantias, "C_GARANTIA"),
                  QStringList{QStringLiteral("3")});
        EXPECT_EQ(columna(f, numero_rejilla::RejillaManipuladores, "CI_OPERMAN"),
                  QStringList({QStringLiteral("1"), QStringLiteral("2")}));
    }
    const QString kLista = QStringLiteral(
        "Estas filas de la solicitud son de una actividad que la solicitud no tiene: ninguna "
        "rejilla las muestra y el fichero de exportación no las lleva:\n"
        "- En «Operadores manipuladores» de la actividad del producto 300 (Hortícolas "
        "protegidos), el operador con número de registro 0/-12345 (Almazara Tres).\n"
        "- En «Garantías de calidad» de la actividad del producto 300 (Hortícolas protegidos), "
        "la garantía «Producción Integrada».\n¿Desea eliminarlas definitivamente para ");
};

// The grids list the activity's rows only; both tools offer the others for deletion, and a no
// writes no file, computes no code and deletes nothing.
TEST_F(FilasSinActividadEditor, TheGridsListTheActivitysRowsAndANoDeletesNothing) {
    ponFilasSinActividad();
    const QStringList antes = filas();
    for (const HerramientaVerbo& c : kExportarEImprimir) {
        SCOPED_TRACE(c.herramienta);
        ponDigitoControl(QString(), QString());
        usar(c.herramienta, [&](frmRegistroOperador& f) {
            soloLasDeLaActividad(f);
            if (qstrcmp(c.verbo, "imprimir") == 0) guion->esperaMensaje(kAvisoImprimir);
            guion->esperaMensaje(kLista + QLatin1String(c.verbo), QStringLiteral("N"));
        });
        EXPECT_EQ(filas(), antes);
        EXPECT_TRUE(escritos().isEmpty());
        EXPECT_TRUE(digitoControlDe(QStringLiteral("10")).isEmpty());
    }
    EXPECT_TRUE(guion->errores().empty());
}

// A yes deletes exactly those two rows and the export goes on to the file the request gave
// before they were stored: one GAR line per guarantee and one OMA line per handler its grids
// list.
TEST_F(FilasSinActividadEditor, AYesDeletesThemAndTheFileIsWhatTheGridsShow) {
    const auto exportado = [&](const char* pregunta) {
        usar("ID_Exportardatos", [&](frmRegistroOperador& f) {
            if (antesDeUsar) antesDeUsar(f);
            if (pregunta)
                guion->esperaMensaje(kLista + QLatin1String(pregunta), QStringLiteral("S"));
            guion
                ->esperaMensaje(QStringLiteral("Se procederá a generar el fichero"),
                                QStringLiteral("S"))
                .esperaCarpeta(destino.path())
                .esperaMensaje(
                    QStringLiteral("OPE-OBT-B10101010.TXT se ha generado correctamente."));
        });
        EXPECT_EQ(escritos(), QStringList{QStringLiteral("OPE-OBT-B10101010.TXT")});
        QFile f(QDir(destino.path()).filePath(QStringLiteral("OPE-OBT-B10101010.TXT")));
        const QByteArray bytes = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        f.remove();
        return bytes;
    };
    const QByteArray antes = exportado(nullptr);
    const QStringList filasAntes = filas();
    ponFilasSinActividad();
    QStringList garantias, manipuladores;
    antesDeUsar = [&](frmRegistroOperador& f) {
        garantias = columna(f, numero_rejilla::RejillaGarantias, "C_GARANTIA");
        manipuladores = columna(f, numero_rejilla::RejillaManipuladores, "CI_OPERMAN");
    };
    const QByteArray bytes = exportado("exportar");
    EXPECT_EQ(filas(), filasAntes);
    EXPECT_GT(bytes.size(), 0);
    EXPECT_EQ(bytes, antes);
    EXPECT_EQ(bytes.count("\r\nGAR"), garantias.size());
    EXPECT_EQ(bytes.count("\r\nOMA"), manipuladores.size());
    EXPECT_TRUE(guion->errores().empty());
}

// Documents stored with the request that the skeleton of its kind and modality does not list (a
// document no longer in force, those of another list) are listed in the documents tab after
// the skeleton's, and each presented one goes out as the DOC line of what its row shows: every
// DOC line is a presented row of the tab and every presented row has its line.
TEST_F(FilasSinActividadEditor, StoredDocumentsOutOfTheSkeletonAreListedAsTheFileWritesThem) {
    // Document 13 is no longer in force; 12 belongs to another list and was stored as 'G'.
    base.bd().exec(
        QStringLiteral("UPDATE SOL_DOCUMENTOS SET L_OBLIGATORIO = 'S' WHERE CI_SOLICITUD = 10 AND "
                       "C_DOCUMENTO = 13"));
    std::map<QString, QString> lineas;  // code: the mark the tab shows
    usar("ID_Exportardatos", [&](frmRegistroOperador& f) {
        const DatosRejilla& d = f.estado().datos(numero_rejilla::RejillaDocumentos).datos;
        const auto celda = [&](int fila, const char* clave) {
            return d.matriz(d.columna(QString::fromLatin1(clave)), fila).toString();
        };
        QStringList fuera;
        for (int fila = 0; fila < d.lNumFilas; ++fila) {
            // Those the skeleton lists come first.
            if (celda(fila, "N_ORDEN").isEmpty())
                fuera << celda(fila, "C_DOCUMENTO");
            else
                EXPECT_TRUE(fuera.isEmpty()) << celda(fila, "C_DOCUMENTO").toStdString();
            if (celda(fila, "Presentado") != QLatin1String("1")) continue;
            lineas[celda(fila, "C_DOCUMENTO")] =
                celda(fila, "Obligatorio") == QLatin1String("1")     ? QStringLiteral("S")
                : celda(fila, "Inf_Adicional") == QLatin1String("1") ? QStringLiteral("G")
                                                                     : QStringLiteral("N");
        }
        EXPECT_TRUE(fuera.contains(QStringLiteral("12"))) << fuera.join(' ').toStdString();
        EXPECT_TRUE(fuera.contains(QStringLiteral("13"))) << fuera.join(' ').toStdString();
        EXPECT_EQ(lineas[QStringLiteral("12")], QStringLiteral("G"));
        EXPECT_EQ(lineas[QStringLiteral("13")], QStringLiteral("S"));
        guion
            ->esperaMensaje(QStringLiteral("Se procederá a generar el fichero"),
                            QStringLiteral("S"))
            .esperaCarpeta(destino.path())
            .esperaMensaje(QStringLiteral("OPE-OBT-B10101010.TXT se ha generado correctamente."));
    });
    ASSERT_EQ(escritos(), QStringList{QStringLiteral("OPE-OBT-B10101010.TXT")});
    QFile escrito(QDir(destino.path()).filePath(escritos()[0]));
    ASSERT_TRUE(escrito.open(QIODevice::ReadOnly));
    std::map<QString, QString> enFichero;
    for (const QByteArray& l : escrito.readAll().split('\n'))
        if (l.startsWith("DOC"))
            enFichero[QString::number(l.mid(3, 3).toInt())] = QString::fromLatin1(l.mid(6, 1));
    // A listed document's mark is the one its save will store; those out of the skeleton
    // show the stored one.
    for (const char* codigo : {"12", "13"})
        EXPECT_EQ(enFichero[QLatin1String(codigo)], lineas[QLatin1String(codigo)]) << codigo;
    QStringList codigosFichero, codigosTab;
    for (const auto& [c, m] : enFichero) codigosFichero << c;
    for (const auto& [c, m] : lineas) codigosTab << c;
    EXPECT_EQ(codigosFichero, codigosTab);
    EXPECT_TRUE(guion->errores().empty());
}

}  // namespace

namespace {

// Each presented document of the documents tab, by its code: the mark its row shows ("S"
// obligatory, "G" depending on the request, "N" neither).
std::map<QString, QString> documentosDeLaPestana(frmRegistroOperador& f) {
    const DatosRejilla& d = f.estado().datos(numero_rejilla::RejillaDocumentos).datos;
    const auto celda = [&](int fila, const char* clave) {
        return d.matriz(d.columna(QString::fromLatin1(clave)), fila).toString();
    };
    std::map<QString, QString> v;
    for (int fila = 0; fila < d.lNumFilas; ++fila) {
        if (celda(fila, "Presentado") != QLatin1String("1")) continue;
        v[QString::number(celda(fila, "C_DOCUMENTO").toInt())] =
            celda(fila, "Obligatorio") == QLatin1String("1")     ? QStringLiteral("S")
            : celda(fila, "Inf_Adicional") == QLatin1String("1") ? QStringLiteral("G")
                                                                 : QStringLiteral("N");
    }
    return v;
}

// The DOC lines of the request's file, by code: the mark each carries.
std::map<QString, QString> documentosDelFichero(qint64 codigo, const QString& tipo) {
    QTemporaryDir carpeta;
    std::map<QString, QString> v;
    if (!GeneraFichero(codigo, carpeta.path(), false, false, tipo)) {
        ADD_FAILURE() << "no file";
        return v;
    }
    const QStringList escritos = QDir(carpeta.path()).entryList(QDir::Files);
    if (escritos.size() != 1) {
        ADD_FAILURE() << "files: " << escritos.join(' ').toStdString();
        return v;
    }
    QFile f(QDir(carpeta.path()).filePath(escritos[0]));
    if (!f.open(QIODevice::ReadOnly)) return v;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith("DOC"))
            v[QString::number(l.mid(3, 3).toInt())] = QString::fromLatin1(l.mid(6, 1));
    return v;
}

// The DOC lines are the documents tab's presented rows with the marks they show, however the
// request's stored marks and dates differ from it: the skeleton's obligation changed since the
// documents were stored (and the editor's rules on documents 1, 8, 9 and 15 over it), a date
// stored as the empty text (not presented), none at all, the code tables no longer holding
// the documents the rules name (obligatory for none, whatever the rules and the stored mark).
TEST(DocumentosExportados, EachDocLineIsAPresentedRowOfTheTabWithItsMark) {
    const struct {
        const char* caso;
        const char* tipo;
        const char* sentencia;
        const char* retirados;  // documents the tables dropped, shown and written "N"
    } casos[] = {
        {"as stored", "O", "", ""},
        {"the skeleton's marks changed", "O",
         "UPDATE ESQUELETOS_DOCS SET L_OBLIGATORIO = CASE L_OBLIGATORIO WHEN 'S' THEN 'N' ELSE "
         "'S' END WHERE C_TIPO_SOLICITUD = 'O'",
         ""},
        {"a date stored as the empty text", "O",
         "UPDATE SOL_DOCUMENTOS SET F_PRESENTACION = '' WHERE CI_SOLICITUD = 10 AND "
         "C_DOCUMENTO IN (12, 2)",
         ""},
        {"no date", "O",
         "UPDATE SOL_DOCUMENTOS SET F_PRESENTACION = NULL WHERE CI_SOLICITUD = 10 AND "
         "C_DOCUMENTO IN (12, 2)",
         ""},
        {"the documents the rules name dropped", "O",
         "DELETE FROM DOCUMENTOS WHERE C_DOCUMENTO IN (1, 8, 9, 15)", "1 8 9 15"},
        {"a handling request's skeleton marks changed", "M",
         "UPDATE ESQUELETOS_DOCS SET L_OBLIGATORIO = CASE L_OBLIGATORIO WHEN 'S' THEN 'G' WHEN "
         "'G' THEN 'N' ELSE 'S' END WHERE C_TIPO_SOLICITUD = 'M'",
         ""},
        {"a handling request's empty date", "M",
         "UPDATE SOL_DOCUMENTOS SET F_PRESENTACION = '' WHERE CI_SOLICITUD = 11 AND "
         "C_DOCUMENTO IN (SELECT MIN(C_DOCUMENTO) FROM SOL_DOCUMENTOS WHERE CI_SOLICITUD = 11)",
         ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        test::SolicitudesExportacionEditor base;
        test::GuionInstalado guion;
        base.dejarComprobable();
        // Every document of each kind's skeleton stored presented, with the mark 'S'.
        base.bd().exec(
            QStringLiteral("INSERT INTO SOL_DOCUMENTOS (CI_SOLICITUD, C_DOCUMENTO, F_PRESENTACION, "
                           "L_OBLIGATORIO) SELECT DISTINCT 11, C_DOCUMENTO, '2024-01-10', 'S' FROM "
                           "ESQUELETOS_DOCS WHERE C_TIPO_SOLICITUD = 'M'"));
        if (*c.sentencia) base.bd().exec(QString::fromUtf8(c.sentencia));
        const QString tipo = QString::fromLatin1(c.tipo);
        std::map<QString, QString> pestana;
        {
            frmRegistroOperador f;
            f.tipoActividad(tipo);
            f.Nombre_Tipo_Solicitud(QStringLiteral("Solicitud de Inscripción de Operador"));
            f.Form_Load();
            f.reloj1->stop();
            ASSERT_EQ(f.texto(QStringLiteral("fpCodigo")),
                      tipo == QLatin1String("O") ? QStringLiteral("10") : QStringLiteral("11"));
            pestana = documentosDeLaPestana(f);
        }
        EXPECT_FALSE(pestana.empty());
        const std::map<QString, QString> fichero =
            documentosDelFichero(tipo == QLatin1String("O") ? 10 : 11, tipo);
        EXPECT_EQ(fichero.size(), pestana.size());
        const QStringList retirados = QString::fromLatin1(c.retirados).split(QLatin1Char(' '),
                                                                             Qt::SkipEmptyParts);
        for (const QString& codigo : retirados) {
            const auto enPestana = pestana.find(codigo);
            EXPECT_TRUE(enPestana != pestana.end() && enPestana->second == QLatin1String("N"))
                << "document " << codigo.toStdString();
        }
        // The representative's documents follow its rule (request 10's four fields are filled;
        // request 11 has none): the tab re-marks only the first of them on opening.
        if (tipo == QLatin1String("O") && retirados.isEmpty()) {
            for (const char* codigo : {"8", "9"}) {
                if (pestana.count(QLatin1String(codigo))) {
                    EXPECT_EQ(fichero.at(QLatin1String(codigo)), QStringLiteral("S")) << codigo;
                }
            }
            pestana.erase(QStringLiteral("9"));
        }
        for (const auto& [codigo, marca] : pestana) {
            const auto enFichero = fichero.find(codigo);
            EXPECT_TRUE(enFichero != fichero.end() && enFichero->second == marca)
                << "document " << codigo.toStdString() << ": the tab shows " << marca.toStdString()
                << ", the file "
                << (enFichero == fichero.end() ? "no line" : enFichero->second.toStdString());
        }
        EXPECT_TRUE(guion->errores().empty());
    }
}

}  // namespace
