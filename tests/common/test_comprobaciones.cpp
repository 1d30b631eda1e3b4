/*
 * Tests the documents checks and the helpers around them, from pure rules on single values up to
 * whole grids and a form. The rule tests call sFalloDocumentoPresentado, bMarcado and
 * DocumentosRepresentante on tables of cases. The grid fixtures rebuild a DatosRejilla row by row
 * with AgregarFilaMatriz under the keys kClaves, bind it to a grid, and run the checks. A
 * test::GuionInstalado records every message and error and supplies the answers. Each expected
 * message is queued with esperaMensaje or esperaError before the check that shows it. The producer
 * tests seed the tables of a test::BaseAbierta and read back the statements and the minimum that
 * the code builds from them.
 */
#include "common/Comprobaciones.h"

#include "app/Instantanea.h"
#include "common/ColoresCampo.h"
#include "common/Comun.h"
#include "common/DatosRejilla.h"
#include "platform/rejilla/RejillaMatriz.h"
#include "common/ui/ComprobacionesFormulario.h"
#include "platform/widgets/CampoTexto.h"
#include "platform/widgets/Controles.h"
#include "platform/widgets/RejillaTabla.h"
#include "support/BaseAbierta.h"

#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace pi {
namespace {

// The column keys, in the order documento() fills a row; marcas() relies on C_DOCUMENTO being
// column 0, Obligatorio column 2 and Modificado column 6.
const QStringList kClaves = {"C_DOCUMENTO", "Documento",    "Obligatorio", "Presentado",
                             "Fecha",       "Existe",       "Modificado",  "DeEsqueleto",
                             "N_ORDEN",     "Inf_Adicional"};

// The export and print texts open the missing-documents message, and the list of missing rows
// follows them, as the nombrados check below spells out.
const QString kExportar = QStringLiteral(
    "Para exportar los datos de la solicitud, deben ser presentados los documentos obligatorios.");
const QString kImprimir = QStringLiteral(
    "Para imprimir los datos de la solicitud, deben ser presentados los documentos obligatorios.");
// Asked instead of refusing when a modification request lacks documents; the scripted answer
// decides the result.
const QString kPregunta =
    QStringLiteral("Existen documentos obligatorios sin entregar, ¿desea continuar?");
const QString kFaltaFecha =
    QStringLiteral("El campo Fecha es obligatorio al estar marcado el campo Presentado");
const QString kFaltaPresentado =
    QStringLiteral("El campo Presentado debe marcarse si el campo Fecha tiene datos");

// A documents row as the documents statements load it.
QVariantList documento(int codigo, QVariant obligatorio, QVariant presentado, QVariant fecha) {
    // Values follow kClaves: code, name, the three tested fields, Existe 1, Modificado 0,
    // DeEsqueleto 1, N_ORDEN equal to the code and Inf_Adicional 0. For example, documento(8, 1,
    // 0, "") is a mandatory, unpresented "Documento 8" with order 8.
    return {codigo,      QStringLiteral("Documento %1").arg(codigo),
            obligatorio, presentado,
            fecha,       1,
            0,           1,
            codigo,      0};
}

// Returns the numero() of a Fallo thrown by f, or 0 when f returns normally; any other exception
// passes through.
long numeroFallo(const std::function<void()>& f) {
    try {
        f();
    } catch (const Fallo& e) {
        return e.numero();
    }
    return 0;
}

// ---------------------------------------------------------------- rules on values

TEST(ReglasDocumentos, PresentadoYFechaVanJuntos) {
    // An invalid QVariant, which is how a NULL cell reads.
    const QVariant nulo;
    // Each case pairs a Presentado mark and a Fecha with the expected message, empty when the pair
    // is coherent. A mark with a blank, whitespace or invalid date needs kFaltaFecha, and a date
    // without a mark needs kFaltaPresentado; -1 and "1" count as marked.
    struct {
        QVariant presentado;
        QVariant fecha;
        QString fallo;
    } casos[] = {
        {1, "", kFaltaFecha},
        {1, nulo, kFaltaFecha},  // no date at all is no better than an empty one
        {1, "  ", kFaltaFecha},
        {true, QDate(), kFaltaFecha},
        {"1", "", kFaltaFecha},
        {1, "2024-03-01", {}},
        {-1, QDate(2024, 3, 1), {}},
        {0, "2024-03-01", kFaltaPresentado},
        {nulo, "01/03/2024", kFaltaPresentado},
        {0, nulo, {}},
        {0, "", {}},
        {false, "", {}},
    };
    // The streamed values name the failing case in the output.
    for (const auto& c : casos)
        EXPECT_EQ(sFalloDocumentoPresentado(c.presentado, c.fecha), c.fallo)
            << c.presentado.toString().toStdString() << " / " << c.fecha.toString().toStdString();
}

// bMarcado reads as unmarked only "N", numeric zero, false, null, "0" and the empty string. Any
// other value counts as marked, even a date or an unknown letter.
TEST(ReglasDocumentos, SoloNCeroFalsoYNuloSonSinMarca) {
    const QVariant nulo;
    struct {
        QVariant valor;
        bool marcado;
    } casos[] = {
        {QStringLiteral("N"), false},
        {0, false},
        {0.0, false},
        {false, false},
        {nulo, false},
        {"0", false},
        {"", false},
        {QStringLiteral("S"), true},
        {1, true},
        {-1, true},
        {true, true},
        {QStringLiteral("X"), true},
        {"2", true},
        {QDate(2024, 3, 1), true},
    };
    for (const auto& c : casos)
        EXPECT_EQ(bMarcado(c.valor), c.marcado) << c.valor.toString().toStdString();
    // Letter marks go through the pair rule like numbers: "S" with a date and "N" without one are
    // both coherent.
    EXPECT_EQ(sFalloDocumentoPresentado(QStringLiteral("S"), "2024-03-01"), QString());
    EXPECT_EQ(sFalloDocumentoPresentado(QStringLiteral("N"), ""), QString());
}

// Expected results: untouched fields keep the normal colour and mark nothing. One filled field
// colours the fields but leaves the documents optional (Ana alone). All four filled, or the
// representative required, makes them obligatory, even with a surname still empty.
TEST(ReglasDocumentos, ElRepresentanteEmpezadoPideLosCuatroCampos) {
    struct {
        const char* cif;
        const char* nombre;
        const char* ape1;
        const char* ape2;
        bool requerido;
        unsigned color;
        int obligatorio;
    } casos[] = {
        {"", "", "", "", false, kColorNormal, 0},
        {"", "Ana", "", "", false, kColorObligatorio, 0},
        {"12345678Z", "Ana", "Ruiz", "Gómez", false, kColorObligatorio, 1},
        {"", "", "", "", true, kColorObligatorio, 1},
        {"12345678Z", "Ana", "Ruiz", "", true, kColorObligatorio, 1},
    };
    for (const auto& c : casos) {
        const Representante r =
            DocumentosRepresentante(c.cif, c.nombre, c.ape1, c.ape2, c.requerido);
        EXPECT_EQ(r.color, c.color) << c.nombre << c.requerido;
        EXPECT_EQ(r.obligatorio, c.obligatorio) << c.nombre << c.requerido;
    }
}

// ---------------------------------------------------------------- checks on a grid

class RejillaDocumentosComprobada : public ::testing::Test {
  protected:
    // Columns are added in kClaves order before the data is bound, so column indices match the
    // matrix.
    void SetUp() override {
        for (const QString& k : kClaves) g.anadirColumna(k);
        g.ponDatos(&datos);
    }
    // Resets the data, then sets the column count and keys before adding rows, because a matrix
    // without columns refuses a row. The grid's row count is then set and refreshed so that it
    // reads the new matrix.
    void cargar(const std::vector<QVariantList>& filas) {
        datos = {};
        datos.lNumColumnas = int(kClaves.size());
        datos.claves = kClaves;
        for (const auto& f : filas) AgregarFilaMatriz(f, datos);
        g.ponNumFilas(datos.lNumFilas);
        g.refrescar();
    }

    test::BaseAbierta base{nullptr};
    DatosRejilla datos;
    RejillaMatriz g;
};

TEST_F(RejillaDocumentosComprobada, UnObligatorioSinPresentarDetieneExportarEImprimir) {
    test::GuionInstalado guion;
    int focos = 0;
    // Counts calls to the focus callback, which the export and print check makes once per refusal.
    auto darFoco = [&] { ++focos; };
    cargar({});
    EXPECT_TRUE(ComprobarDocumentosObligatorios(g, datos, true, darFoco));
    EXPECT_TRUE(ComprobarDocumentosObligatoriosMOD(g, datos));

    // A 'G' document not made mandatory stops nothing.
    cargar(
        {documento(1, 1, 1, "2024-01-01"), documento(8, 0, 0, QVariant()), documento(2, 0, 0, "")});
    EXPECT_TRUE(ComprobarDocumentosObligatorios(g, datos, true, darFoco));
    // No message was shown for the coherent rows.
    EXPECT_TRUE(guion->llamadas().empty());

    // Each one missing is named as its row shows it, code and name.
    QVariantList sinNombre = documento(30, 1, 0, "");
    // With the name cell null, the listing shows only the code: "- Documento 30."
    sinNombre[1] = QVariant();
    cargar({documento(1, 1, 1, "2024-01-01"), documento(8, 1, 0, QVariant()),
            documento(9, 1, QVariant(), QVariant()), sinNombre});
    // Row numbers are 1-based; the row is set so that the check can be shown not to move it.
    g.ponFilaActual(1);
    // One message is queued per refused call, first export then print.
    guion->esperaMensaje(kExportar).esperaMensaje(kImprimir);
    EXPECT_FALSE(ComprobarDocumentosObligatorios(g, datos, true, darFoco));
    EXPECT_FALSE(ComprobarDocumentosObligatorios(g, datos, false, darFoco));
    EXPECT_EQ(focos, 2);
    EXPECT_EQ(g.filaActual(), 1) << "the current row does not move";
    // Rows are listed in grid order, and document 1 is absent because it is presented. Document 9,
    // whose Presentado is null, counts as not presented.
    const QString nombrados = QStringLiteral(
        "\n- Documento 8: «Documento 8».\n- Documento 9: «Documento 9».\n- Documento 30.");
    ASSERT_EQ(guion->llamadas().size(), 2U);
    EXPECT_EQ(guion->llamadas()[0].texto, kExportar + nombrados);
    EXPECT_EQ(guion->llamadas()[1].texto, kImprimir + nombrados);
    // The recorded kind of the shown message.
    EXPECT_EQ(guion->llamadas()[0].extra, "M");

    // A modification request asks instead; only "Sí" goes on.
    guion->esperaMensaje(kPregunta, "S").esperaMensaje(kPregunta, "N").esperaMensaje(kPregunta, "");
    EXPECT_TRUE(ComprobarDocumentosObligatoriosMOD(g, datos));
    EXPECT_FALSE(ComprobarDocumentosObligatoriosMOD(g, datos));
    EXPECT_FALSE(ComprobarDocumentosObligatoriosMOD(g, datos));
    EXPECT_EQ(focos, 2);

    // A mandatory document whose mark is missing is not presented.
    cargar({documento(9, 1, QVariant(), QVariant())});
    guion->esperaMensaje(kExportar);
    EXPECT_FALSE(ComprobarDocumentosObligatorios(g, datos, true, darFoco));
}

// Inconsistent grid and data: both checks report an error that names the routine, and each returns
// false instead of letting the request through.
TEST_F(RejillaDocumentosComprobada, UnFalloSeInformaYNuncaDejaPasar) {
    test::GuionInstalado guion;
    // More rows in the grid than in its matrix.
    cargar({documento(1, 0, 0, "")});
    // The grid now claims two rows while the matrix holds one, so reading row 2 fails.
    g.ponNumFilas(2);
    guion->esperaError("Funciones ComprobarDocumentosObligatorios 9")
        .esperaError("Funciones ComprobarDocumentosObligatoriosMOD 9");
    EXPECT_FALSE(ComprobarDocumentosObligatorios(g, datos, true, {}));
    EXPECT_FALSE(ComprobarDocumentosObligatoriosMOD(g, datos));

    // Marks written as letters are read, not refused as errors.
    cargar({documento(1, "S", "N", ""), documento(2, "N", "N", "")});
    guion->esperaMensaje(kImprimir);
    EXPECT_FALSE(ComprobarDocumentosObligatorios(g, datos, false, {}));
    cargar({documento(1, "S", "S", "2024-01-01"), documento(2, "N", 0, "")});
    EXPECT_TRUE(ComprobarDocumentosObligatorios(g, datos, false, {}));

    // A grid without one of the keys.
    RejillaMatriz sinPresentado;
    // This grid has no Presentado column: the export check reports and refuses, while the save
    // validation throws FueraDeIntervalo.
    for (const char* k : {"C_DOCUMENTO", "Obligatorio"}) sinPresentado.anadirColumna(k);
    guion->esperaError("Funciones ComprobarDocumentosObligatorios");
    EXPECT_FALSE(ComprobarDocumentosObligatorios(sinPresentado, datos, true, {}));
    EXPECT_EQ(numeroFallo([&] { bValidarDocumentosPresentados(sinPresentado, datos, 1); }),
              errores::FueraDeIntervalo)
        << "raised to the saver, which then does not save";
}

// Row 3 (a date without a mark) comes before row 4 (a mark without a date), so only
// kFaltaPresentado is shown; one message is queued for one call.
TEST_F(RejillaDocumentosComprobada, LaPrimeraFilaIncoherenteDecideElMensaje) {
    test::GuionInstalado guion;
    cargar({documento(1, 1, 1, "2024-01-01"), documento(2, 0, 0, QVariant()),
            documento(3, 0, 0, "2024-02-02"), documento(4, 1, 1, "")});
    guion->esperaMensaje(kFaltaPresentado);
    EXPECT_FALSE(bValidarDocumentosPresentados(g, datos, datos.lNumFilas));
    // A limit of 2 checks rows 1 and 2, which are coherent, so no message is queued.
    EXPECT_TRUE(bValidarDocumentosPresentados(g, datos, 2)) << "only the rows asked for";

    // With the order reversed, the row that is marked but has no date comes first, so kFaltaFecha
    // wins.
    cargar({documento(4, 1, 1, QVariant()), documento(3, 0, 0, "2024-02-02")});
    guion->esperaMensaje(kFaltaFecha);
    EXPECT_FALSE(bValidarDocumentosPresentados(g, datos, datos.lNumFilas));
    EXPECT_EQ(guion->llamadas().back().extra, "M");
}

// ---------------------------------------------------------------- on a form

// A form of the test's own with the representative's fields and, on a second tab page, the
// documents grid.
class FormularioSolicitud : public ::testing::Test {
  protected:
    // The tab widget, the pages and their children end up owned by editor through Qt parenting, so
    // campos, jgr and pestanas are non-owning pointers.
    void SetUp() override {
        editor.setObjectName(QStringLiteral("frmPrueba"));
        auto* capa = new QVBoxLayout(&editor);
        auto* pestanas = new QTabWidget(&editor);
        capa->addWidget(pestanas);
        auto* titular = new QWidget;
        auto* capaTitular = new QVBoxLayout(titular);
        // The four representative fields, whose object names are the ones
        // ActualizarDocumentosRepresentante looks up.
        for (const char* n : {"fpCifRep", "fpNombreRep", "fpAp1Rep", "fpAp2Rep"}) {
            campos.push_back(new CampoTexto(titular, QString::fromLatin1(n)));
            capaTitular->addWidget(campos.back());
        }
        auto* documentos = new QWidget;
        auto* capaDocumentos = new QVBoxLayout(documentos);
        jgr = new RejillaTabla(documentos, QStringLiteral("jgrDocumentos"));
        capaDocumentos->addWidget(jgr);
        pestanas->addTab(titular, QStringLiteral("Titular"));
        pestanas->addTab(documentos, QStringLiteral("Documentos"));
        this->pestanas = pestanas;
        for (const QString& k : kClaves) jgr->anadirColumna(k);
        jgr->ponDatos(&datos);
    }
    // Same reload as in the grid fixture, but on the widget grid.
    void cargar(const std::vector<QVariantList>& filas) {
        datos = {};
        datos.lNumColumnas = int(kClaves.size());
        datos.claves = kClaves;
        for (const auto& f : filas) AgregarFilaMatriz(f, datos);
        jgr->ponNumFilas(datos.lNumFilas);
        jgr->refrescar();
    }
    // textos.value(i) gives an empty string past the end of the list, so a short list clears the
    // remaining fields.
    void rellenar(const QStringList& textos) {
        for (int i = 0; i < 4; ++i) campos[size_t(i)]->setText(textos.value(i));
    }
    // Obligatorio and Modificado of a document, once the grid has stored its row.
    QString marcas(int codigo) {
        // Stores any pending grid edit first, so the matrix read below holds it; returns empty
        // when no row has the code.
        jgr->actualizar();
        for (int r = 0; r < datos.lNumFilas; ++r)
            if (datos.matriz(0, r).toInt() == codigo)
                return datos.matriz(2, r).toString() + "/" + datos.matriz(6, r).toString();
        return {};
    }

    test::BaseAbierta base{nullptr};
    QWidget editor;
    QTabWidget* pestanas;
    std::vector<CampoTexto*> campos;
    RejillaTabla* jgr;
    DatosRejilla datos;
};

TEST_F(FormularioSolicitud, ElRepresentanteColoreaYMarcaSusDocumentos) {
    // The colour expected on every field when the representative counts as started or required.
    const QColor amarillo = colorBgr(kColorObligatorio);
    struct {
        QStringList textos;
        bool requerido;
        bool coloreado;
        // Expected "Obligatorio/Modificado" of documents 8 and 9. Modificado is set to 1 in every
        // case, even when Obligatorio stays 0.
        const char* marca;
    } casos[] = {
        {{"", "", "", ""}, false, false, "0/1"},
        {{"", "Ana", "", ""}, false, true, "0/1"},
        {{"12345678Z", "Ana", "Ruiz", "Gómez"}, false, true, "1/1"},
        {{"", "", "", ""}, true, true, "1/1"},
    };
    for (const auto& c : casos) {
        // Reloaded each pass so that no case inherits the marks of the previous one.
        cargar({documento(1, 1, 0, ""), documento(8, 0, 0, QVariant()),
                documento(9, 0, 0, QVariant())});
        rellenar(c.textos);
        ActualizarDocumentosRepresentante(editor, datos, c.requerido);
        for (CampoTexto* campo : campos) {
            EXPECT_EQ(campo->colorFondo(), c.coloreado ? amarillo : QColor())
                << campo->objectName().toStdString() << " " << c.marca;
            // The null colour follows the background, coloured or not.
            EXPECT_EQ(campo->colorNulo(), campo->colorFondo());
        }
        EXPECT_EQ(marcas(8), c.marca);
        EXPECT_EQ(marcas(9), c.marca);
        // Document 1 is not one the routine touches: its marks stay as loaded.
        EXPECT_EQ(marcas(1), "1/0");
        // Row 3 holds document 9, the last of the rows the routine updates.
        EXPECT_EQ(jgr->filaActual(), 3) << "left on the last document found";
    }

    // Filled in, the two documents stop an export until they are presented.
    test::GuionInstalado guion;
    cargar({documento(1, 1, 1, "2024-01-01"), documento(8, 0, 0, QVariant()),
            documento(9, 0, 0, QVariant())});
    // Documents 8 and 9 are not yet mandatory, so the export check passes with the default focus
    // callback.
    EXPECT_TRUE(ComprobarDocumentosObligatorios(*jgr, datos, true));
    rellenar({"12345678Z", "Ana", "Ruiz", "Gómez"});
    ActualizarDocumentosRepresentante(editor, datos, false);
    guion->esperaMensaje(kImprimir);
    EXPECT_FALSE(ComprobarDocumentosObligatorios(*jgr, datos, false));
    EXPECT_EQ(jgr->estadoEdicion(), 0) << "the check stored the row before reading";
    guion->esperaMensaje(kPregunta, "N");
    EXPECT_FALSE(ComprobarDocumentosObligatoriosMOD(*jgr, datos));

    // A document unticked in the grid and not yet stored is seen by the check before a save.
    jgr->ponFilaActual(1);
    ASSERT_TRUE(MeteValorR(*jgr, QStringLiteral("Presentado"), 0));
    guion->esperaMensaje(kFaltaPresentado);
    EXPECT_FALSE(bValidarDocumentosPresentados(*jgr, datos, datos.lNumFilas));

    // A grid without them: only the colours change.
    cargar({documento(1, 1, 0, "")});
    jgr->ponFilaActual(1);
    rellenar({"", "", "", ""});
    ActualizarDocumentosRepresentante(editor, datos, false);
    EXPECT_EQ(campos[0]->colorFondo(), QColor());
    EXPECT_EQ(marcas(1), "1/0");

    // A document the code tables no longer hold is made obligatory by no rule.
    base.bd().exec(QStringLiteral("DELETE FROM DOCUMENTOS WHERE C_DOCUMENTO = 9"));
    cargar({documento(8, 0, 0, QVariant()), documento(9, 0, 0, QVariant())});
    rellenar({"12345678Z", "Ana", "Ruiz", "Gómez"});
    ActualizarDocumentosRepresentante(editor, datos, false);
    EXPECT_EQ(marcas(8), "1/1");
    EXPECT_EQ(marcas(9), "0/0");

    // With one field gone, the routine throws ControlInexistente instead of running on three
    // fields.
    delete campos[3];
    EXPECT_EQ(numeroFallo([&] { ActualizarDocumentosRepresentante(editor, datos, false); }),
              errores::ControlInexistente);
}

// The window must be active for the focus checks to mean anything. Focus starts on a field of the
// first tab, and the refusal is expected to switch to the documents tab and focus the grid. The
// current row must stay 1, although the missing document is row 2.
TEST_F(FormularioSolicitud, UnDocumentoQueFaltaTraeLaRejillaAlFrente) {
    test::GuionInstalado guion;
    editor.show();
    editor.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
    campos[0]->setFocus();
    cargar({documento(1, 0, 0, ""), documento(2, 1, 0, "")});
    jgr->ponFilaActual(1);
    guion->esperaMensaje(kExportar);
    EXPECT_FALSE(ComprobarDocumentosObligatorios(*jgr, datos, true));
    EXPECT_EQ(pestanas->currentIndex(), 1);
    EXPECT_TRUE(jgr->hasFocus());
    EXPECT_EQ(jgr->filaActual(), 1);
}

// ---------------------------------------------------------------- producers and minimum

class ProductoresSolicitud : public ::testing::Test {
  protected:
    void SetUp() override {
        // Request 40000 has producers 1 to 3 plus one with no key; producer 4 belongs to request
        // 7. Producer 1 has an exploitation and producer 3 a parcel, and each of those tables also
        // holds a row with no producer. PARAMETROS holds a minimum of 5 for 2020–2022, 7 up to
        // 2024-06-30, and a NULL minimum for 2030.
        base.bd().exec(QStringLiteral(
            "INSERT INTO SOL_PRODUCTORES_API (CI_SOLICITUD, CI_PRODUCTOR, T_NOMBRE, T_APE1, "
            "T_APE2, T_CIFNIF, L_ROTACION) VALUES "
            "(40000, 1, 'Ana', 'Ruiz', NULL, 'A', 0), (40000, 2, 'Luis', 'Álvarez', NULL, 'B', 1),"
            "(40000, 3, 'Eva', 'Sanz', NULL, 'C', NULL), (40000, NULL, 'Sin', 'Clave', NULL, 'D', "
            "0),"
            "(7, 4, 'Otro', 'Otro', NULL, 'E', 0);"
            // A parcel without a producer key must not hide the producers without parcels.
            "INSERT INTO SOL_EXPLOTACIONES_AGRARIAS (CI_SOLICITUD, CI_PRODUCTOR) VALUES "
            "(40000, 1), (40000, NULL), (7, 3);"
            "INSERT INTO SOL_PARCELAS_API (CI_SOLICITUD, CI_PRODUCTOR) VALUES (40000, 3), (40000, "
            "NULL);"
            "DELETE FROM PARAMETROS;"
            "INSERT INTO PARAMETROS VALUES (5, '2020-01-01', '2022-12-31'),"
            "(7, '2023-01-01', '2024-06-30'), (NULL, '2030-01-01', '2030-12-31');"));
    }
    // Runs the statement with its bound values, checks the returned columns, and collects T_APE1
    // (column 3) of each row.
    QStringList apellidos(const SentenciaSql& s) {
        const Instantanea l = gAccesoDatos->LeerLista(s.texto, s.valores);
        EXPECT_EQ(l.columnas(), QStringList({"CI_SOLICITUD", "CI_PRODUCTOR", "T_NOMBRE", "T_APE1",
                                             "T_APE2", "T_CIFNIF"}));
        QStringList r;
        for (const auto& f : l.filas()) r << f[3].toString();
        return r;
    }

    test::BaseAbierta base{nullptr};
};

TEST_F(ProductoresSolicitud, LosProductoresSinParcelasSeListanAunSinClave) {
    // Producer 1 has an exploitation and producer 2 is in rotation, so only Sanz (rotation NULL)
    // and the keyless producer remain.
    EXPECT_EQ(apellidos(sSqlProductoresSinExplotacion(QStringLiteral("40000"))),
              QStringList({"Clave", "Sanz"}))
        << "in rotation not listed; a missing rotation mark is no rotation";
    // Only producer 3 has a parcel, so the other three are listed whatever their rotation.
    EXPECT_EQ(apellidos(sSqlProductoresSinParcela(40000)),
              QStringList({"Álvarez", "Clave", "Ruiz"}))
        << "in rotation or not";
    // A quoted text given as the request number lists no producer.
    EXPECT_TRUE(apellidos(sSqlProductoresSinParcela(QStringLiteral("0' OR '1'='1"))).isEmpty());
}

TEST_F(ProductoresSolicitud, ElMinimoDeProductoresEnVigor) {
    test::GuionInstalado guion;
    struct {
        const char* fecha;
        std::optional<qint32> minimo;
    } casos[] = {
        {"01/01/2020", 5}, {"31/12/2022", 5}, {"01/01/2023", 7},
        {"2024-06-30", 7}, {"01/07/2024", 0}, {"01/07/2019", 0},
    };
    for (const auto& c : casos) EXPECT_EQ(lTraerMinProductores(c.fecha), c.minimo) << c.fecha;
    EXPECT_TRUE(guion->llamadas().empty());

    // No minimum is ever made up: each failure is reported and gives nothing.
    guion->esperaError("Funciones lTraerMinProductores 94")
        .esperaError("Funciones lTraerMinProductores 13")
        .esperaError("Funciones lTraerMinProductores");
    EXPECT_EQ(lTraerMinProductores("15/06/2030"), std::nullopt);
    EXPECT_EQ(lTraerMinProductores("31/02/2024"), std::nullopt);
    base.bd().exec(QStringLiteral("DROP TABLE PARAMETROS"));
    EXPECT_EQ(lTraerMinProductores("01/01/2023"), std::nullopt);
}

}  // namespace
}  // namespace pi
