// The recognition request's check before export and print, the printed form's and the
// listing's hand-overs, through the real form with recording stand-ins for the outputs.
#include "api/ImpresoSolicitudApi.h"
#include "api/ui/AbrirSolicitudesApi.h"
#include "api/ui/frmSolicitudes.h"
#include "app/Instantanea.h"
#include "common/DatosRejilla.h"
#include "common/DigitoControl.h"
#include "detail/ui/frmProductoresSinAsignar.h"
#include "platform/widgets/Pestanas.h"
#include "support/ServiciosFichero.h"
#include "support/Soporte.h"
#include "SolicitudesApi.h"

#include <QDir>
#include <QFile>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <vector>

using namespace pi;

namespace {

class ComprobarApi : public test::FormularioApi {
  protected:
    // Parcel 33 gets a producer the request has, so the sample passes the check unless a test
    // breaks it.
    ComprobarApi() { parcelaConSuProductor(); }
    frmSolicitudes& abrirConSalidas(int tipo) {
        frmSolicitudes& f = abrir(tipo);
        // The print, the producers listing and the unassigned-producers list are replaced by
        // recorders, so nothing opens or prints and the test reads what would have been handed
        // over.
        f.ponImpresion([this](QWidget*, const ImpresoSolicitudApi& i) { impresos.push_back(i); });
        f.ponListadoProductores([this](QWidget*, qint64 codigo) { listados.push_back(codigo); });
        f.ponProductoresSinAsignar(
            [this](QWidget*, const Instantanea& p) { sinAsignar = p.numFilas(); });
        return f;
    }
    // Every form handed to print, in order.
    std::vector<ImpresoSolicitudApi> impresos;
    // The request code of each producers listing handed over.
    std::vector<qint64> listados;
    // Row count of the last unassigned-producers list shown; empty until one is shown.
    std::optional<int> sinAsignar;
};

// Two more producers of grouping 3, each with a parcel.
const char* const kCuatroProductores = R"(
INSERT INTO SOL_PRODUCTORES_API (CI_SOLICITUD, CI_PRODUCTOR, C_TIPO_PERSONA, T_CIFNIF, T_NOMBRE)
     VALUES (3, 15, 'F', '44444444A', 'Eva'), (3, 16, 'F', '55555555K', 'Leo');
INSERT INTO SOL_PARCELAS_API (CI_SOLICITUD, CI_PARCELA, C_PROVINCIA, C_MUNICIPIO, C_POLIGONO,
     C_PARCELA, N_SUPERFICIE, C_UNIDAD, CI_PRODUCTOR)
     VALUES (3, 34, 41, 905, 2, 1, 1, 'HAS.', 15), (3, 35, 41, 905, 2, 2, 1, 'HAS.', 16);
)";

// One refusal of the check: what to change, which tool to press and where the editor must end.
struct CasoComprobacion {
    // Label for the trace.
    const char* nombre;
    // Type opened: 2 opens grouping 3 and 3 opens union 4.
    int tipo;
    // Run before opening, inside the case's savepoint.
    const char* sql;
    int minimo;  // the minimum producers in force; -1 keeps the one read
    // true presses export, false print.
    bool exportar;
    int pestana;  // -1: the tab stays
    // The message the script expects.
    const char* mensaje;
};

}  // namespace

TEST_F(ComprobarApi, EachRuleOfTheCheckRefusesWithItsTabAndMessageAndNothingLeaves) {
    // "cinco" adds two producers but sets the minimum to 5, so the producers count falls short;
    // "municipio retirado" removes the names of municipality 803, so the message lists rows in two
    // tabs and the tab stays where it was.
    const CasoComprobacion casos[] = {
        {"cinco", 2, kCuatroProductores, 5, false, 1,
         "Para imprimir los datos de la solicitud deben especificarse al menos 5 productores "
         "que integren la API."},
        {"ninguno", 2, "DELETE FROM SOL_PRODUCTORES_API WHERE CI_SOLICITUD = 3", 1, true, 1,
         "Para exportar los datos de la solicitud debe especificar al menos 1 productor que "
         "integre la API."},
        {"sin parcelas", 2, "DELETE FROM SOL_PARCELAS_API WHERE CI_SOLICITUD = 3", 1, false, 2,
         "Para imprimir los datos de la solicitud debe especificar al menos una parcela."},
        {"unión vacía", 3, "DELETE FROM SOL_APIS_UNION WHERE CI_SOLICITUD = 4", -1, true, 1,
         "Para exportar los datos de la solicitud debe especificar al menos una API integrante "
         "de la unión de APIs."},
        {"municipio retirado de las tablas", 2, "DELETE FROM MUNICIPIOS WHERE C_PROVINCIA = 29", 1,
         true, -1,
         "Para exportar los datos de la solicitud, cambie estos datos, cuyos códigos ya no están "
         "en las tablas de códigos del programa y que su ventana muestra sin nombre:\n"
         "- En «Productores», el productor con CIF/NIF 33333333P (Zoe Abad): el municipio 803 ya "
         "no está en las tablas de códigos; elija otro en el productor.\n"
         "- En «Productores», el productor con CIF/NIF B33333333 (Agrícola): el municipio 803 ya "
         "no está en las tablas de códigos; elija otro en el productor.\n"
         "- En «Parcelas», la parcela del municipio 803 (polígono 4, parcela 8, recinto 2): el "
         "municipio 803 ya no está en las tablas de códigos; elija otro en la parcela.\n"
         "- En «Parcelas», la parcela del municipio 803 (polígono 4, parcela 9, recinto 1): el "
         "municipio 803 ya no está en las tablas de códigos; elija otro en la parcela."},
        {"productor sin parcela", 2,
         "INSERT INTO SOL_PRODUCTORES_API (CI_SOLICITUD, CI_PRODUCTOR, T_CIFNIF, T_NOMBRE) "
         "VALUES (3, 15, '44444444A', 'Eva')",
         1, true, -1,
         "Para exportar los datos de la solicitud, cada productor debe estar, al menos, "
         "asignado a una parcela"},
    };
    for (const CasoComprobacion& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Each case on the sample as it was.
        base.bd().exec(QStringLiteral("SAVEPOINT caso"));
        base.bd().exec(QString::fromUtf8(c.sql));
        frmSolicitudes& f = abrirConSalidas(c.tipo);
        // Set after the editor has loaded, over the minimum it read.
        if (c.minimo >= 0) f.estado().lMinProductores = c.minimo;
        // Starting on tab 0 makes a move to the refused tab visible, and a stay checkable.
        f.vsSolicitudes->setCurrentIndex(0);
        guion->esperaMensaje(QString::fromUtf8(c.mensaje));
        pulsar(c.exportar ? "ID_Exportardatos" : "ID_Imprimir");
        EXPECT_EQ(f.vsSolicitudes->currentIndex(), c.pestana < 0 ? 0 : c.pestana);
        EXPECT_TRUE(impresos.empty());
        // The editor is destroyed before the rollback, so the next case opens a fresh one on
        // restored data.
        f.hide();
        f_.reset();
        base.bd().exec(QStringLiteral("ROLLBACK TO caso; RELEASE caso"));
    }
    // The last unassigned-producers list handed over held one row.
    EXPECT_EQ(sinAsignar, 1);
    // No message came that the script did not expect.
    EXPECT_TRUE(guion->errores().empty());
}

// The export writes a grouping's parcel surface in nine places, six of them decimals: the
// check refuses a surface of 1000 or more in its unit before anything is printed or exported,
// with the parcel in front, naming it and, in square metres, the same surface in hectares.
TEST_F(ComprobarApi, ASurfaceTheExportFileCannotHoldIsRefusedWithItsParcelAndHectares) {
    // Parcel 32's part of the message; each case adds its own end.
    const QString parcela = QStringLiteral(
        "la superficie de la parcela de Villaverde (polígono 1, parcela 2) no cabe en el fichero "
        "de exportación: mide ");
    const struct {
        double superficie;
        const char* unidad;
        bool exportar;
        // The file holds nine places, six of them decimals, so 999.999999 is the largest surface
        // that fits.
        const char* mensaje;  // none: the request is printed
    } casos[] = {
        {0.25, "HAS.", false, nullptr},
        {999.999999, "M2", false, nullptr},
        {1000, "M2", false,
         "1000 M2 y el fichero admite como máximo 999,999999 en su unidad. Indíquela en "
         "hectáreas: 0,1 HAS."},
        {5000, "M2.", true,
         "5000 M2. y el fichero admite como máximo 999,999999 en su unidad. Indíquela en "
         "hectáreas: 0,5 HAS."},
        {1234.5678, "M2", false,
         "1234,5678 M2 y el fichero admite como máximo 999,999999 en "
         "su unidad. Indíquela en hectáreas: 0,1235 HAS."},
        {1500, "HAS.", true, "1500 HAS. y el fichero admite como máximo 999,999999 en su unidad."},
        // Hectares in any case and between spaces: nothing to give in hectares.
        {1500, " has. ", true,
         "1500 has. y el fichero admite como máximo 999,999999 en su unidad."},
    };
    // 1234.5678 M2 is 0.12345678 ha, and the message shows 0,1235; 1500 HAS. is already in
    // hectares, so no conversion is offered.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.superficie);
        base.bd().execute(QStringLiteral("UPDATE SOL_PARCELAS_API SET N_SUPERFICIE = ?, "
                                         "C_UNIDAD = ? WHERE CI_SOLICITUD = 3 AND "
                                         "CI_PARCELA = 32"),
                          {c.superficie, QLatin1String(c.unidad)});
        frmSolicitudes& f = abrirConSalidas(2);
        f.estado().lMinProductores = 1;
        f.vsSolicitudes->setCurrentIndex(0);
        const size_t impresosAntes = impresos.size();
        // A passing case only checks the print; the next abrir replaces the editor it leaves open.
        if (!c.mensaje) {
            pulsar("ID_Imprimir");
            EXPECT_EQ(impresos.size(), impresosAntes + 1);
            continue;
        }
        // The grid on another parcel than the refused one.
        Rejilla& parcelas = *f.estado().seccion(numero_rejilla::RejillaParcelas)->jgr;
        // Moves the grid to the first row that is not parcel 32, so the check's move to the
        // refused parcel shows at the end.
        for (int fila = 1; fila <= parcelas.numFilas(); ++fila) {
            parcelas.ponFilaActual(fila);
            if (vDameValorR(parcelas, QStringLiteral("codparc")).toLongLong() != 32) break;
        }
        // The sample must hold another parcel, or the move could not be seen.
        ASSERT_NE(vDameValorR(parcelas, QStringLiteral("codparc")).toLongLong(), 32);
        // Verb, then the parcel, then the case's own text.
        guion->esperaMensaje((c.exportar
                                  ? QStringLiteral("Para exportar los datos de la solicitud, ")
                                  : QStringLiteral("Para imprimir los datos de la solicitud, ")) +
                             parcela + QString::fromUtf8(c.mensaje));
        pulsar(c.exportar ? "ID_Exportardatos" : "ID_Imprimir");
        guion->verificar();
        // Whole: nothing told after it.
        EXPECT_TRUE(guion->llamadas().back().texto.endsWith(QString::fromUtf8(c.mensaje)));
        EXPECT_EQ(impresos.size(), impresosAntes);
        // The refusal brings the parcels tab forward.
        EXPECT_EQ(f.vsSolicitudes->currentIndex(), 2);
        // The grid is left on the refused parcel.
        EXPECT_EQ(vDameValorR(parcelas, QStringLiteral("codparc")).toLongLong(), 32);
        f.hide();
        f_.reset();
    }
    EXPECT_TRUE(guion->errores().empty());
}

TEST_F(ComprobarApi, ARequiredDocumentNotPresentedStopsWithTheDocumentsInFront) {
    // A required document without a presentation date, taken from the grouping skeleton of one
    // activity type.
    base.bd().exec(QStringLiteral(
        "INSERT INTO SOL_DOCUMENTOS (CI_SOLICITUD, C_DOCUMENTO, F_PRESENTACION, L_OBLIGATORIO) "
        "SELECT 3, MIN(C_DOCUMENTO), NULL, 'S' FROM ESQUELETOS_DOCS WHERE C_TIPO_SOLICITUD = '2' "
        "AND C_TIPOOPER = (SELECT C_TIPOACT FROM TIPOS_ACTIVIDADES WHERE T_TIPOPRODUCTO = 'N' "
        "LIMIT 1)"));
    frmSolicitudes& f = abrirConSalidas(2);
    f.estado().lMinProductores = 1;
    // Guards that the insert matched a skeleton, or the check would have nothing to refuse.
    ASSERT_GT(f.estado().datos(numero_rejilla::RejillaDocumentos).datos.lNumFilas, 0);
    guion->esperaMensaje(
        QStringLiteral("Para imprimir los datos de la solicitud, deben ser presentados"));
    pulsar("ID_Imprimir");
    // The refusal brings the documents tab (3) forward.
    EXPECT_EQ(f.vsSolicitudes->currentIndex(), 3);
    EXPECT_TRUE(impresos.empty());
}

TEST_F(ComprobarApi, PrintHandsTheFormWithThisRequestsCodeAndIsRefusedWithoutIt) {
    frmSolicitudes& f = abrirConSalidas(2);
    f.estado().lMinProductores = 1;
    pulsar("ID_Imprimir");
    // A full request with its code passes the check and hands exactly one form.
    ASSERT_EQ(impresos.size(), 1u);
    const ImpresoSolicitudApi& i = impresos[0];
    EXPECT_EQ(i.titulo, QStringLiteral("Solicitud de Reconocimiento de API"));
    EXPECT_EQ(i.sCodSolicitud_Asignar, QStringLiteral("3"));
    EXPECT_EQ(i.eTipoSoli, 2);
    EXPECT_EQ(i.eDestinoSolic, 2);
    EXPECT_EQ(i.sLugarConsej, QStringLiteral("Norvia"));
    // Only the first four adjustments are compared.
    EXPECT_EQ(std::vector<float>(i.ajustes, i.ajustes + 4), (std::vector<float>{700, 600, 0, 0}));
    // The control code handed is the one computed for the request's own code, 3, and has five
    // characters.
    EXPECT_EQ(i.digitoControl.size(), 5);
    EXPECT_EQ(i.digitoControl, digitoControlDe(QStringLiteral("3")));

    // A second print of the same request prints the same code; the union box addresses it to
    // the directorate-general.
    f.ponMarcado(QStringLiteral("chkUnionExcede"), true);
    pulsar("ID_Imprimir");
    ASSERT_EQ(impresos.size(), 2u);
    EXPECT_EQ(impresos[1].digitoControl, i.digitoControl);
    EXPECT_EQ(impresos[1].eDestinoSolic, 1);

    // A holder's CIF/NIF the export refuses: no code, no form.
    base.bd().exec(
        QStringLiteral("UPDATE SOLICITUDES SET T_CIFNIF_TIT = 'G3/333337' WHERE CI_SOLICITUD = 3"));
    guion->esperaMensaje(QString());
    guion->esperaMensaje(QStringLiteral(
        "No es posible imprimir los datos de la solicitud: no se ha podido calcular el código "
        "de control."));
    pulsar("ID_Imprimir");
    // The refused print adds no form.
    EXPECT_EQ(impresos.size(), 2u);

    // A union's form.
    f_.reset();
    // The fixture opens union 4 for type 3, with its own title, code and control digit.
    abrirConSalidas(3);
    pulsar("ID_Imprimir");
    ASSERT_EQ(impresos.size(), 3u);
    EXPECT_EQ(impresos[2].titulo, QStringLiteral("Solicitud de Reconocimiento de Uniones de APIs"));
    EXPECT_EQ(impresos[2].sCodSolicitud_Asignar, QStringLiteral("4"));
    EXPECT_EQ(impresos[2].eTipoSoli, 3);
    EXPECT_EQ(impresos[2].digitoControl, digitoControlDe(QStringLiteral("4")));
}

// A union stored without a date (an earlier version left it empty): the question names none.
TEST_F(ComprobarApi, ExportOfARequestWithoutADateAsksWithoutOne) {
    // The union's date is cleared in the stored row before the editor reads it.
    base.bd().exec(
        QStringLiteral("UPDATE SOLICITUDES SET F_SOLICITUD = NULL WHERE CI_SOLICITUD = 4"));
    frmSolicitudes& f = abrirConSalidas(3);
    ASSERT_TRUE(f.texto(QStringLiteral("fpFecha")).isEmpty());
    // No date stands before " . "; answering N stops the export there.
    guion->esperaMensaje(QStringLiteral("Se procederá a generar el fichero con los datos de la "
                                        "solicitud . \n Este proceso"),
                         QStringLiteral("N"));
    pulsar("ID_Exportardatos");
    guion->verificar();
}

TEST_F(ComprobarApi, ExportAsksWithTheDateOnlyAndWritesTheFileOfTheType) {
    frmSolicitudes& f = abrirConSalidas(3);
    QTemporaryDir carpeta;
    // Only the date is named; it comes from the union's stored 2020-03-01.
    guion->esperaMensaje(QStringLiteral("con fecha 01/03/2020 . "), QStringLiteral("S"));
    guion->esperaCarpeta(carpeta.path());
    // The file is named UNI plus the union's CIF/NIF.
    guion->esperaMensaje(QStringLiteral("UNIG44444446.TXT se ha generado correctamente"));
    pulsar("ID_Exportardatos");
    EXPECT_TRUE(QFile::exists(QDir(carpeta.path()).filePath(QStringLiteral("UNIG44444446.TXT"))));
    EXPECT_TRUE(guion->errores().empty());
    (void)f;
}

// Documents stored with a grouping's request that its skeleton does not list (one no longer
// in force, one of another list) are listed in the documents tab after the skeleton's, and
// each presented one goes out as the DOC line of what its row shows: every DOC line is a
// presented row of the tab and every presented row has its line.
TEST_F(ComprobarApi, StoredDocumentsOutOfTheSkeletonAreListedAsTheFileWritesThem) {
    // 40 presented and required, 12 presented and optional, 13 required but not presented.
    base.bd().exec(QStringLiteral(
        "INSERT INTO SOL_DOCUMENTOS (CI_SOLICITUD, C_DOCUMENTO, F_PRESENTACION, L_OBLIGATORIO) "
        "VALUES (3, 40, '2020-03-01', 'S'), (3, 12, '2020-03-01', 'N'), (3, 13, NULL, 'S')"));
    frmSolicitudes& f = abrirConSalidas(2);
    f.estado().lMinProductores = 1;
    const DatosRejilla& d = f.estado().datos(numero_rejilla::RejillaDocumentos).datos;
    // Reads a cell by column key, as the tab holds it.
    const auto celda = [&](int fila, const char* clave) {
        return d.matriz(d.columna(QString::fromLatin1(clave)), fila).toString();
    };
    QStringList codigos;
    std::map<QString, QString> presentados;  // code: the mark the tab shows
    // Only presented rows are kept, with S for a required one and N otherwise.
    for (int fila = 0; fila < d.lNumFilas; ++fila) {
        codigos << celda(fila, "C_DOCUMENTO");
        if (celda(fila, "Presentado") == QLatin1String("1"))
            presentados[celda(fila, "C_DOCUMENTO")] =
                celda(fila, "Obligatorio") == QLatin1String("1") ? QStringLiteral("S")
                                                                 : QStringLiteral("N");
    }
    // The skeleton's first.
    EXPECT_EQ(codigos,
              QStringList({QStringLiteral("40"), QStringLiteral("12"), QStringLiteral("13")}));
    QTemporaryDir carpeta;
    guion->esperaMensaje(QStringLiteral("con fecha 01/03/2020 . "), QStringLiteral("S"));
    guion->esperaCarpeta(carpeta.path());
    guion->esperaMensaje(QStringLiteral("APIG33333337.TXT se ha generado correctamente"));
    pulsar("ID_Exportardatos");
    QFile escrito(QDir(carpeta.path()).filePath(QStringLiteral("APIG33333337.TXT")));
    ASSERT_TRUE(escrito.open(QIODevice::ReadOnly));
    std::map<QString, QString> enFichero;
    // A line such as DOC040S gives code 40 and mark S; the int conversion drops the leading zeros
    // of the three-place code.
    for (const QByteArray& l : escrito.readAll().split('\n'))
        if (l.startsWith("DOC"))
            enFichero[QString::number(l.mid(3, 3).toInt())] = QString::fromLatin1(l.mid(6, 1));
    EXPECT_EQ(enFichero, presentados);
    // 40 and 12 only: 13, not presented, writes no line.
    EXPECT_EQ(enFichero.size(), 2u);
    EXPECT_TRUE(guion->errores().empty());
}

// Rows of a section the recognition editor does not show for the request's type, stored by an
// earlier version: a grouping's technical services and courses, a union's producers. Both tools
// list them once every check has passed (the union's producers, which have no parcel, refuse
// nothing); a no writes nothing, prints nothing and deletes nothing; a yes deletes exactly
// those, and the file is the one the request gave before they were stored.
TEST_F(ComprobarApi, RowsOfASectionTheEditorDoesNotShowAreListedAndGoOnlyOnAYes) {
    // tablas are the two tables counted; the union case names one table twice, which doubles the
    // count without changing a comparison.
    struct Caso {
        int tipo;
        const char* fichero;
        const char* filas;
        const char* lista;
        const char* tablas[2];
    };
    const Caso casos[] = {
        {2,
         "APIG33333337.TXT",
         "INSERT INTO SOL_SERVICIOS_TECNICOS (CI_SOLICITUD, CI_SERTEC, T_TIPO, T_DNINIF_ST, "
         "T_NOMBRE_ST, DIRECTOR, T_PLANESTUDIOS) VALUES (3, 9, 'P', '29999999X', 'Rosa', 1, 0); "
         "INSERT INTO SOL_TITULOS_SSTT (CI_SOLICITUD, CI_SERTEC, C_CURSO) VALUES (3, 9, 'CUR99')",
         "- En «Servicios técnicos», el servicio técnico con CIF/NIF 29999999X (Rosa).\n"
         "- En «Servicios técnicos», el curso CUR99 del servicio técnico con CIF/NIF 29999999X "
         "(Rosa).",
         {"SOL_SERVICIOS_TECNICOS", "SOL_TITULOS_SSTT"}},
        {3,
         "UNIG44444446.TXT",
         "INSERT INTO SOL_PRODUCTORES_API (CI_SOLICITUD, CI_PRODUCTOR, C_TIPO_PERSONA, T_CIFNIF, "
         "T_NOMBRE, T_APE1, L_ROTACION) VALUES (4, 9, 'F', '99999999R', 'Eva', 'Gil', 0)",
         "- En «Productores», el productor con CIF/NIF 99999999R (Eva Gil).",
         {"SOL_PRODUCTORES_API", "SOL_PRODUCTORES_API"}},
    };
    QTemporaryDir carpeta;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo);
        // Type 2 opens request 3 and type 3 request 4.
        const QString codigo = QString::number(c.tipo + 1);
        const auto cuantas = [&] {
            qint64 n = 0;
            for (const char* t : {c.tablas[0], c.tablas[1]})
                n += base.bd()
                         .scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CI_SOLICITUD = %2")
                                     .arg(QLatin1String(t), codigo))
                         .toLongLong();
            return n;
        };
        // Answers yes to every question, reads the written file and deletes it, so the folder is
        // empty again for the no answers.
        const auto exportado = [&](const QString& pregunta) {
            if (!pregunta.isEmpty()) guion->esperaMensaje(pregunta, QStringLiteral("S"));
            guion->esperaMensaje(QStringLiteral("con fecha 01/03/2020 . "), QStringLiteral("S"));
            guion->esperaCarpeta(carpeta.path());
            guion->esperaMensaje(QLatin1String(c.fichero) +
                                 QStringLiteral(" se ha generado correctamente"));
            pulsar("ID_Exportardatos");
            guion->verificar();
            QFile f(QDir(carpeta.path()).filePath(QLatin1String(c.fichero)));
            const QByteArray bytes = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
            f.remove();
            return bytes;
        };
        abrirConSalidas(c.tipo).estado().lMinProductores = 1;
        // The file before the hidden rows exist, used as the reference for the yes.
        const QByteArray antes = exportado(QString());
        ASSERT_GT(antes.size(), 0);
        // The rows are stored after the editor opened, as an earlier version would have left them.
        base.bd().exec(QString::fromUtf8(c.filas));
        const qint64 guardadas = cuantas();
        const QString lista = test::preguntaFilasSinVentana(QString::fromUtf8(c.lista));
        // A no to either tool's question leaves the rows, writes no file and prints nothing.
        for (const char* verbo : {"exportar", "imprimir"}) {
            SCOPED_TRACE(verbo);
            guion->esperaMensaje(lista + QLatin1String(verbo), QStringLiteral("N"));
            pulsar(qstrcmp(verbo, "exportar") == 0 ? "ID_Exportardatos" : "ID_Imprimir");
            guion->verificar();
            EXPECT_EQ(cuantas(), guardadas);
            EXPECT_TRUE(QDir(carpeta.path()).isEmpty());
            EXPECT_TRUE(impresos.empty());
        }
        // The yes deletes all the listed rows, and the export equals the one made before they were
        // stored.
        EXPECT_EQ(exportado(lista + QStringLiteral("exportar")), antes);
        EXPECT_EQ(cuantas(), 0);
        f_.reset();
    }
    EXPECT_TRUE(guion->errores().empty());
}

// A parcel naming a producer the grouping has not is refused before the question on the rows
// the file cannot carry, for the export as for the print: the question is never asked and
// nothing goes.
TEST_F(ComprobarApi, AParcelNamingAMissingProducerIsRefusedBeforeTheQuestionOnTheRows) {
    // A technical service, which the question would list, and parcel 36 naming producer 99, which
    // the request lacks.
    base.bd().exec(QStringLiteral(
        "INSERT INTO SOL_SERVICIOS_TECNICOS (CI_SOLICITUD, CI_SERTEC, T_TIPO, T_DNINIF_ST, "
        "T_NOMBRE_ST, DIRECTOR, T_PLANESTUDIOS) VALUES (3, 9, 'P', '29999999X', 'Rosa', 1, 0); "
        "INSERT INTO SOL_PARCELAS_API (CI_SOLICITUD, CI_PARCELA, C_PROVINCIA, C_MUNICIPIO, "
        "C_POLIGONO, C_PARCELA, N_SUPERFICIE, C_UNIDAD, CI_PRODUCTOR) VALUES (3, 36, 41, 905, 2, "
        "3, 1, 'HAS.', 99)"));
    const auto servicios = [&] {
        return base.bd()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM SOL_SERVICIOS_TECNICOS WHERE "
                                   "CI_SOLICITUD = 3"))
            .toLongLong();
    };
    abrirConSalidas(2).estado().lMinProductores = 1;
    for (const char* herramienta : {"ID_Exportardatos", "ID_Imprimir"}) {
        SCOPED_TRACE(herramienta);
        const bool exportar = qstrcmp(herramienta, "ID_Exportardatos") == 0;
        guion->esperaMensaje(exportar
                                 ? QStringLiteral("No se puede generar el fichero de exportación: ")
                                 : QStringLiteral("No se ha impreso la solicitud: "));
        // Counted so the refusal is shown to be the only message.
        const size_t llamadas = guion->llamadas().size();
        pulsar(herramienta);
        guion->verificar();
        // One call only: the rows question never came.
        EXPECT_EQ(guion->llamadas().size(), llamadas + 1);
        // The refusal deletes nothing.
        EXPECT_EQ(servicios(), 1);
        EXPECT_TRUE(impresos.empty());
    }
    EXPECT_TRUE(guion->errores().empty());
}

TEST_F(ComprobarApi, TheParcelsListingNeedsProducersAndParcels) {
    // With no parcels, the listing stops with a message and hands nothing over.
    base.bd().exec(QStringLiteral("DELETE FROM SOL_PARCELAS_API WHERE CI_SOLICITUD = 3"));
    abrirConSalidas(2);
    guion->esperaMensaje(QStringLiteral("No existen datos que mostrar en el informe"));
    pulsar("ID_INFORMEPXP");
    EXPECT_TRUE(listados.empty());
    f_.reset();
    // Two producers, each with a parcel, make the listing go out with request 3's code.
    base.bd().exec(QString::fromUtf8(kCuatroProductores));
    abrirConSalidas(2);
    pulsar("ID_INFORMEPXP");
    EXPECT_EQ(listados, std::vector<qint64>{3});
}

TEST_F(ComprobarApi, TheProducersWithoutParcelsListOpensFromTheEditorAndSaves) {
    // Producer 15 has no parcel, so the export stops and opens the list.
    base.bd().exec(QStringLiteral(
        "INSERT INTO SOL_PRODUCTORES_API (CI_SOLICITUD, CI_PRODUCTOR, T_CIFNIF, T_NOMBRE, T_APE1) "
        "VALUES (3, 15, '44444444A', 'Eva', 'Zamora')"));
    frmSolicitudes& f = abrir(2);
    // The real list replaces the recorder, to check the modal window itself.
    f.ponProductoresSinAsignar(MostrarProductoresSinAsignar);
    f.estado().lMinProductores = 1;
    guion->esperaMensaje(QStringLiteral("cada productor debe estar, al menos, asignado"));
    int filasLista = -1;
    // The press runs while the modal is handled by the second function.
    test::conModal([&] { pulsar("ID_Exportardatos"); },
                   [&](QWidget* w) {
                       auto* lista = dynamic_cast<frmProductoresSinAsignar*>(w);
                       ASSERT_NE(lista, nullptr);
                       // The list's timer handler is run directly before its grid rows are
                       // counted.
                       lista->Timer1_Timer();
                       filasLista = lista->gridProductoresSinAsignar->rowCount();
                       // Closing the window ends the modal and lets the press return.
                       lista->close();
                   });
    // One row: producer 15.
    EXPECT_EQ(filasLista, 1);
}
