/*
 * Checks the parcel-code pass and the code format on an opened database. The fixture stores
 * enclosures that all carry a stale code. It installs scripted answers that also note whether the
 * user was ever spoken to while the editor was disabled or a progress window was open, and builds
 * each progress window through a factory whose windows record their texts and closing values into
 * one shared Progreso. Each test inserts rows, runs calcular for request 7 with or without the
 * grouping check, then reads back the stored codes, the written error file or the recorded calls.
 */
#include "app/Globales.h"
#include "app/Trabajando.h"
#include "operator/CodigoParcela.h"
#include "platform/db/Error.h"
#include "support/BaseAbierta.h"
#include "support/Soporte.h"
#include "templates/ErroresCodParcela.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace pi;

namespace {

constexpr qint64 kSolicitud = 7;  // the request in the editor
// Used to show that the pass touches only rows of kSolicitud: this request's enclosure keeps
// kAntiguo.
constexpr qint64 kOtra = 8;       // another request, with the same order numbers
const QString kAntiguo = QStringLiteral("ANTIGUO");
// Expected text of the warning shown before the folder chooser when a grouping shares codes
// between producers; it must match character for character, trailing space included.
const QString kAviso = QStringLiteral(
    "Se han detectado errores en las Parcelas Agrícolas. Existen Códigos de Parcerla Agrícola "
    "duplicados para diferentes Productores. \nSe va a generar un archivo Excel con los datos "
    "erróneos. ");
const QString kTituloCarpeta = QStringLiteral(
    "Seleccione la carpeta en la cual se creará el fichero de error de Parcelas Agrícolas");
const QString kDescargado =
    QStringLiteral("Los datos erróneos de Parcelas Agrícolas se han descargado correctamente. ");
// Name expected in the chosen folder: the holder G70000007 that SetUp gives request 7, then a
// fixed suffix, even when the data-access object last read request 8.
const QString kFichero = QStringLiteral("G70000007(ERRORES-CodParcela).xls");

// One stored enclosure; every one starts with a code left by an earlier pass.
struct Fila {
    // CI_EXPLOTACION; when surfaces are equal, the lower value gives the parcel's code.
    qint64 explotacion;
    // C_NORDENCE, which groups enclosures into a parcel; Null or blank gives no parcel, and the
    // row ends with no code.
    QVariant orden;
    QVariant productor = {};
    // The defaults give every row the same reference, so rows differ only where a test sets
    // parcela; an empty QVariant is stored as Null.
    QVariant provincia = 41, municipio = 905, poligono = 1, parcela = 1, recinto = QString("1"),
             subrecinto = {};
    // Read together with the unit: "HAS." in either case and between spaces is hectares, while
    // "M2" or Null is square metres, so 5000 with "M2" counts as 0.5 ha.
    QVariant superficie = 1.0, unidad = QString("HAS.");
    QVariant idParcela = {}, variedad = {};
    qint64 solicitud = kSolicitud;
};

// The editor: enabled or not, and every change.
struct EditorDoble : EditorCodParcela {
    // Starts enabled, and TearDown expects it enabled again after every pass, including one that
    // throws.
    bool habilitado = true;
    // Counts every call, enabling or disabling; a pass that disables and then re-enables gives 2.
    int cambios = 0;
    void habilitar(bool h) override {
        habilitado = h;
        ++cambios;
    }
};

// What the progress windows showed, and how many are up.
struct Progreso {
    // Raised by each window's constructor and lowered by its destructor; 0 means none is left
    // open.
    int abiertas = 0;
    QStringList textos;
    std::vector<int> paneles;  // SSPanel1 of each window when it closed
    std::vector<int> finales;  // the bar when it closed
    // Set when a window is shown; it starts true, so reading false proves the editor was disabled
    // before the window appeared.
    bool editorActivoAlMostrar = true;
};

class TrabajandoDoble : public Trabajando {
  public:
    TrabajandoDoble(Progreso& p, const EditorDoble& e) : p_(p), e_(e) { ++p_.abiertas; }
    // Records the panel and bar values as the window closes, so a window destroyed while an
    // exception unwinds still leaves its entry.
    ~TrabajandoDoble() override {
        --p_.abiertas;
        p_.paneles.push_back(panel());
        p_.finales.push_back(valor());
    }

  protected:
    // Keeps one entry per distinct phase: an empty text, or one equal to the last entry, is
    // skipped, so two phases give two entries however often each of them updates.
    void actualizar() override {
        if (!texto().isEmpty() && (p_.textos.isEmpty() || p_.textos.last() != texto()))
            p_.textos << texto();
    }
    void mostrarVentana() override { p_.editorActivoAlMostrar = e_.habilitado; }

  private:
    Progreso& p_;
    const EditorDoble& e_;
};

// The scripted answers, which also note whether the editor was back and the progress window
// gone whenever the user was spoken to.
class GuionConEstado : public test::InteraccionGuion {
  public:
    GuionConEstado(const EditorDoble& e, const Progreso& p) : e_(e), p_(p) {}
    // Starts true and, through the && in anotar, turns false for good the first time a message or
    // folder request arrives while the editor is disabled or any window is open.
    bool siempreNormal = true;
    // Records the state before delegating, so the check covers the very moment the user is asked.
    QString mensaje(const QString& texto, const QString& tipo) override {
        anotar();
        return InteraccionGuion::mensaje(texto, tipo);
    }
    QString elegirCarpeta(const QString& titulo, const QString& inicial) override {
        anotar();
        return InteraccionGuion::elegirCarpeta(titulo, inicial);
    }

  private:
    void anotar() { siempreNormal = siempreNormal && e_.habilitado && p_.abiertas == 0; }
    const EditorDoble& e_;
    const Progreso& p_;
};

class CodParcela : public ::testing::Test {
  protected:
    test::BaseAbierta base{nullptr};
    EditorDoble editor;
    Progreso progreso;
    // Not owning: the installed interaction owns it, and it is destroyed when TearDown restores
    // the previous interaction.
    GuionConEstado* guion = nullptr;
    std::unique_ptr<Interaccion> interaccionAnterior;
    // Every window the pass asks for reports into the same progreso and reads the same editor.
    FabricaTrabajando fabrica{
        [this] { return std::make_unique<TrabajandoDoble>(progreso, editor); }};
    // The folder the chooser answers with; QTemporaryDir removes it with its files when the
    // fixture ends.
    QTemporaryDir destino;

    void SetUp() override {
        // Request 7 is the one edited and request 8 is another one; each has a holder, and request
        // 7's holder names the error file.
        base.bd().exec(QStringLiteral(
            "INSERT INTO SOLICITUDES (CI_SOLICITUD, T_TIPO_ACTIVIDAD, T_CIFNIF_TIT) VALUES "
            "(7, 'O', 'G70000007'), (8, 'O', 'B80000008')"));
        auto g = std::make_unique<GuionConEstado>(editor, progreso);
        // The pointer is taken before the move, because g is empty afterwards.
        guion = g.get();
        interaccionAnterior = fijarInteraccion(std::move(g));
    }
    void TearDown() override {
        // Must run before the fijarInteraccion below: the unique_ptr that call returns holds this
        // script and is destroyed at the end of that statement, which leaves guion dangling.
        guion->verificar();
        EXPECT_TRUE(guion->siempreNormal) << "the user was spoken to during a phase";
        fijarInteraccion(std::move(interaccionAnterior));
        EXPECT_TRUE(editor.habilitado);
        EXPECT_EQ(progreso.abiertas, 0);
    }

    void insertar(const std::vector<Fila>& filas) {
        // Every row is stored with kAntiguo as its code, so a row the pass rewrote or cleared no
        // longer reads kAntiguo; Null QVariants bind as Null.
        for (const Fila& f : filas)
            base.bd().execute(
                QStringLiteral(
                    "INSERT INTO SOL_EXPLOTACIONES_AGRARIAS (CI_SOLICITUD, CI_EXPLOTACION, "
                    "C_NORDENCE, CI_PRODUCTOR, C_PROVINCIA, C_MUNICIPIO, C_POLIGONO, C_PARCELA, "
                    "RECINTO, C_DIGOPC, N_SUPERFICIE, C_UNIDAD, C_IDPARCELA, C_VARIEDAD, "
                    "C_PARCELAAG) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {f.solicitud, f.explotacion, f.orden, f.productor, f.provincia, f.municipio,
                 f.poligono, f.parcela, f.recinto, f.subrecinto, f.superficie, f.unidad,
                 f.idParcela, f.variedad, kAntiguo});
    }

    bool calcular(bool api) {
        // api turns on the grouping check that lists codes shared between producers; the pass
        // reports to this fixture's editor and windows.
        CodigosParcela pasada(*gBaseDatos, *gAccesoDatos, kSolicitud, api, editor, fabrica);
        return pasada.bCalcularCodParcela();
    }

    // The stored code of an enclosure ("" for Null).
    QString codigo(qint64 explotacion, qint64 solicitud = kSolicitud) {
        return base.bd()
            .scalar(QStringLiteral("SELECT IFNULL(C_PARCELAAG, '') FROM "
                                   "SOL_EXPLOTACIONES_AGRARIAS WHERE CI_SOLICITUD = ? AND "
                                   "CI_EXPLOTACION = ?"),
                    {solicitud, explotacion})
            .toString();
    }

    QByteArray listaEscrita() {
        QFile f(destino.filePath(kFichero));
        // An absent file reads as empty, so filasListadas gives 0 when nothing was written.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Counts each CRLF followed by a single quote; the expected counts below take each one as one
    // listed enclosure.
    int filasListadas() { return int(listaEscrita().count("\r\n'")); }

    // The warning, then the folder chooser answering `carpeta`.
    void esperaAviso(const QString& carpeta) {
        guion->esperaMensaje(kAviso);
        guion->esperaCarpeta(carpeta);
    }
};

// Fills a RecintoParcela from six values and returns its code, so the expected codes in the tests
// come from the same function the first test checks.
QString referencia(const QVariant& provincia, const QVariant& municipio, const QVariant& poligono,
                   const QVariant& parcela, const QVariant& recinto, const QVariant& subrecinto) {
    RecintoParcela r;
    r.provincia = provincia;
    r.municipio = municipio;
    r.poligono = poligono;
    r.parcela = parcela;
    r.recinto = recinto;
    r.subrecinto = subrecinto;
    return sCodParcelaAgricola(r);
}

// The code of the fixture's enclosures, which differ in their parcel number only.
QString deParcela(int parcela) {
    // Matches Fila's defaults: province 41, municipality 905, polygon 1, enclosure "1", no
    // sub-enclosure.
    return referencia(41, 905, 1, parcela, QString("1"), {});
}

}  // namespace

TEST(CodParcelaAgricola, PadsEachPartToItsWidthAndNeverCutsALongerOne) {
    const QVariant nulo;
    // Widths 2, 3, 3, 5, 5 and 2, each left-padded with zeros: 4, 12, 3, 45, "6", "" gives 04,
    // 012, 003, 00045, 00006, 00.
    EXPECT_EQ(referencia(4, 12, 3, 45, QString("6"), QString()),
              QStringLiteral("04012003000450000600"));
    // A six-digit parcel moves the enclosure and sub-enclosure one place right.
    EXPECT_EQ(referencia(4, 12, 3, 123456, QString("6"), QString()),
              QStringLiteral("040120031234560000600"));
    // The enclosure is trimmed before padding and a letter sub-enclosure is kept: " 12 " becomes
    // 00012 and "a" becomes 0a.
    EXPECT_EQ(referencia(41, 905, 12, 12345, QString(" 12 "), QString("a")),
              QStringLiteral("4190501212345000120a"));
    // Null parts pad as empty, which gives 20 zeros.
    EXPECT_EQ(referencia(nulo, nulo, nulo, nulo, nulo, nulo), QString(20, QLatin1Char('0')));
}

// Enclosures that share an order number form one parcel, and each of them takes the code of the
// enclosure with the largest surface in hectares.
TEST_F(CodParcela, EachParcelTakesTheCodeOfItsLargestEnclosure) {
    insertar({
        // 5,000 m² against 0.6 ha.
        {.explotacion = 1, .orden = "1", .parcela = 11, .superficie = 5000, .unidad = "M2"},
        {.explotacion = 2, .orden = "1", .parcela = 12, .superficie = 0.6},
        // "has." between spaces is hectares: 0.7 against 6,000 m².
        {.explotacion = 3, .orden = "2", .parcela = 21, .superficie = 0.7, .unidad = " has. "},
        {.explotacion = 4, .orden = "2", .parcela = 22, .superficie = 6000, .unidad = "M2"},
        // No unit is square metres: 5,000 of them against 0.6 ha.
        {.explotacion = 9, .orden = "4", .parcela = 41, .superficie = 5000, .unidad = {}},
        {.explotacion = 10, .orden = "4", .parcela = 42, .superficie = 0.6},
        // Equal surfaces: the lower key gives the code, whatever the order stored.
        {.explotacion = 6, .orden = "3", .parcela = 31},
        {.explotacion = 5, .orden = "3", .parcela = 32},
        // No order number: no parcel, no code.
        {.explotacion = 7, .orden = {}, .parcela = 71},
        {.explotacion = 8, .orden = " ", .parcela = 81},
        // Another request's enclosure of order number 1 is not touched.
        {.explotacion = 1, .orden = "1", .parcela = 99, .superficie = 50, .solicitud = kOtra},
    });

    EXPECT_TRUE(calcular(false));

    const struct {
        qint64 explotacion;
        QString codigo;
    } esperados[] = {{1, deParcela(12)}, {2, deParcela(12)}, {3, deParcela(21)}, {4, deParcela(21)},
                     {5, deParcela(32)}, {6, deParcela(32)}, {7, QString()},     {8, QString()},
                     {9, deParcela(42)}, {10, deParcela(42)}};
    // Order 1: 5000 m² is 0.5 ha, below 0.6 ha, so both rows take parcel 12's code. Order 3: both
    // are 1.0 ha, so key 5's parcel 32 wins. Rows without an order number lose the stale code and
    // read empty.
    for (const auto& e : esperados) EXPECT_EQ(codigo(e.explotacion), e.codigo) << e.explotacion;
    // The other request's row keeps kAntiguo, although it shares key 1 and order number 1.
    EXPECT_EQ(codigo(1, kOtra), kAntiguo);
    // The pass leaves no transaction open.
    EXPECT_FALSE(base.bd().inTransaction());

    // One phase: the editor disabled before the window showed, the animation paced for four
    // parcels, the bar full at the end; no check outside a grouping.
    EXPECT_EQ(progreso.textos, QStringList{QStringLiteral("Calculando Código de Parcela ...")});
    EXPECT_FALSE(progreso.editorActivoAlMostrar);
    EXPECT_EQ(progreso.paneles, std::vector<int>{100});
    EXPECT_EQ(progreso.finales, std::vector<int>{100});
    // One disable before the window is shown and one enable after it closes.
    EXPECT_EQ(editor.cambios, 2);
}

TEST_F(CodParcela, ARequestWithoutEnclosuresPasses) {
    for (bool api : {false, true}) {
        EXPECT_TRUE(calcular(api)) << api;
    }
    // With no rows, no message or folder request reaches the user in either mode.
    EXPECT_TRUE(guion->llamadas().empty());
}

TEST_F(CodParcela, OnlyProducersOfAGroupingSharingACodeFail) {
    const struct {
        const char* caso;
        bool api;
        std::vector<Fila> filas;
        bool resultado;
        int listadas;  // rows of the error file
    } casos[] = {
        {"one producer, one code on two order numbers",
         true,
         {{.explotacion = 1, .orden = "1", .productor = 1},
          {.explotacion = 2, .orden = "2", .productor = 1},
          {.explotacion = 3, .orden = "1", .productor = 2, .parcela = 2}},
         true,
         0},
        {"not a grouping: the check never runs",
         false,
         {{.explotacion = 1, .orden = "1", .productor = 1},
          {.explotacion = 2, .orden = "2", .productor = 2}},
         true,
         0},
        {"two producers: each enclosure of both once",
         true,
         {{.explotacion = 1, .orden = "1", .productor = 1},
          {.explotacion = 2, .orden = "1", .productor = 1, .parcela = 2, .superficie = 0.5},
          {.explotacion = 3, .orden = "5", .productor = 2},
          {.explotacion = 4, .orden = "9", .productor = 3, .parcela = 4}},
         false,
         3},
        {"three producers: each enclosure twice",
         true,
         {{.explotacion = 1, .orden = "1", .productor = 1},
          {.explotacion = 2, .orden = "1", .productor = 2},
          {.explotacion = 3, .orden = "1", .productor = 3},
          // Without a producer: no parcel, no code, never listed.
          {.explotacion = 4, .orden = "1", .productor = {}}},
         false,
         6},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Each case starts with no enclosures, no error file and no recorded texts; paneles and
        // finales keep accumulating across cases.
        base.bd().exec(QStringLiteral("DELETE FROM SOL_EXPLOTACIONES_AGRARIAS"));
        QFile::remove(destino.filePath(kFichero));
        progreso.textos.clear();
        insertar(c.filas);
        // Only failing cases script the exchange, in this order: warning, folder, opening of the
        // written file, success message.
        if (!c.resultado) {
            esperaAviso(destino.path());
            guion->esperaDocumento(kFichero);
            guion->esperaMensaje(kDescargado);
        }
        EXPECT_EQ(calcular(c.api), c.resultado);
        guion->verificar();
        // Third case: producers 1 and 2 share deParcela(1) through order numbers 1 and 5, so
        // enclosures 1, 2 and 3 are listed; producer 3's parcel 4 has a code of its own and is not
        // listed.
        EXPECT_EQ(filasListadas(), c.listadas);
        // The grouping check runs as a second phase, "Validando datos ...", only when api is set.
        EXPECT_EQ(progreso.textos.size(), c.api ? 2 : 1);
        if (c.api) {
            EXPECT_EQ(progreso.textos.value(1), QStringLiteral("Validando datos ..."));
        }
    }
    // From the last case: the enclosure without a producer got no code, and its stale code is
    // gone.
    EXPECT_EQ(codigo(4), QString());
}

TEST_F(CodParcela, TheErrorFileIsThisRequestsAndListsTheSharedCodes) {
    // clang-format off
    insertar({
        {.explotacion = 1, .orden = "123", .productor = 1, .provincia = 4, .municipio = 12,
         .poligono = 3, .parcela = 45, .recinto = "6", .superficie = 0.6, .idParcela = "PA-1",
         .variedad = 4},
        {.explotacion = 2, .orden = "7", .productor = 2, .provincia = 4, .municipio = 12,
         .poligono = 3, .parcela = 45, .recinto = "6", .superficie = 5000, .unidad = "M2"},
        {.explotacion = 3, .orden = "7", .productor = 2, .provincia = 4, .municipio = 12,
         .poligono = 3, .parcela = 46, .recinto = "1", .subrecinto = "2", .superficie = 1234.5,
         .unidad = "M2", .idParcela = "X", .variedad = 7},
    });
    // clang-format on
    // The data-access object last read another request.
    ASSERT_TRUE(gAccesoDatos->LeerFila(QStringLiteral("SOLICITUDES"),
                                       QStringLiteral("CI_SOLICITUD = ?"), {kOtra}));
    esperaAviso(destino.path());
    guion->esperaDocumento(kFichero);
    guion->esperaMensaje(kDescargado);

    EXPECT_FALSE(calcular(true));

    // Compared byte for byte with the stored reference file, so column layout, quoting and line
    // endings all count.
    QFile esperado(QStringLiteral(PI_TEST_DATA "/operator/") + kFichero);
    ASSERT_TRUE(esperado.open(QIODevice::ReadOnly));
    EXPECT_EQ(listaEscrita(), esperado.readAll());
    // No other file is left in the folder.
    EXPECT_EQ(QDir(destino.path()).entryList(QDir::Files), QStringList{kFichero});
    const auto& llamadas = guion->llamadas();
    // Recorded in order: warning, folder chooser, opened document, success message.
    ASSERT_EQ(llamadas.size(), 4u);
    // The warning's type and the chooser's title travel in extra; the document call carries the
    // full path of the file.
    EXPECT_EQ(llamadas[0].extra, QStringLiteral("M"));
    EXPECT_EQ(llamadas[1].extra, kTituloCarpeta);
    EXPECT_EQ(llamadas[2].texto, destino.filePath(kFichero));
}

TEST_F(CodParcela, ACancelledFolderWritesNothingAndAFolderThatCannotBeWrittenSaysSo) {
    insertar({{.explotacion = 1, .orden = "1", .productor = 1},
              {.explotacion = 2, .orden = "1", .productor = 2}});
    // An empty folder answer is a cancel: the pass still returns false and writes nothing.
    esperaAviso(QString());
    EXPECT_FALSE(calcular(true));
    EXPECT_EQ(QDir(destino.path()).entryList(QDir::Files), QStringList{});
    guion->verificar();

    // No process may create files in /sys, whoever runs the tests.
    esperaAviso(QStringLiteral("/sys"));
    // The write failure is reported with this message in place of the success message.
    guion->esperaMensaje(QStringLiteral("El disco está protegido contra escritura."));
    EXPECT_FALSE(calcular(true));
    // The codes stay stored whatever became of the list.
    EXPECT_EQ(codigo(1), deParcela(1));
}

TEST_F(CodParcela, AFailedUpdateWritesNoCodeAndGivesTheEditorBack) {
    insertar({{.explotacion = 1, .orden = "1", .parcela = 1},
              {.explotacion = 2, .orden = "2", .parcela = 2},
              {.explotacion = 3, .orden = "3", .parcela = 3},
              {.explotacion = 4, .orden = "4", .parcela = 4}});
    // The trigger aborts only the update of enclosure 3, which can come after enclosures 1 and 2
    // are already updated.
    base.bd().exec(QStringLiteral(
        "CREATE TRIGGER falla BEFORE UPDATE OF C_PARCELAAG ON SOL_EXPLOTACIONES_AGRARIAS "
        "WHEN OLD.CI_EXPLOTACION = 3 BEGIN SELECT RAISE(ABORT, 'disco lleno'); END"));

    // The database error propagates out of bCalcularCodParcela.
    EXPECT_THROW(calcular(true), db::Error);

    // All four rows keep kAntiguo, so the updates made before the failing one were rolled back
    // with it.
    for (qint64 e = 1; e <= 4; ++e) EXPECT_EQ(codigo(e), kAntiguo) << e;
    EXPECT_FALSE(base.bd().inTransaction());
    // The editor and the window are restored even though the pass left through an exception.
    EXPECT_TRUE(editor.habilitado);
    EXPECT_EQ(progreso.abiertas, 0);
    // The validation phase never started.
    EXPECT_EQ(progreso.textos, QStringList{QStringLiteral("Calculando Código de Parcela ...")});
}
