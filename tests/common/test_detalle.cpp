/*
 * Tests how VerDetalle and VerDetalleServT fill an editor from a grid row, show it, and hand back
 * what the user did. The fixture builds a two-column grid over `datos`, and `filas` fills it with
 * n rows. Each test then runs an editor that records, in order, every member it is given. A
 * `usuario` callback stands in for what the user does while the editor is shown. The services
 * editor also keeps what it is given, so the values VerDetalleServT reads back reflect what its
 * Mostrar changed.
 */
#include "common/Detalle.h"
#include "platform/rejilla/RejillaMatriz.h"
#include "support/Soporte.h"

#include <gtest/gtest.h>

#include <functional>

using namespace pi;

namespace {

// An editor of the tests' own that records what it was given, in order. What the user does
// while it is shown is the test's `usuario`.
class EditorPrueba : public EditorDetalle {
  public:
    explicit EditorPrueba(bool admiteOpcionales = true) : admite_(admiteOpcionales) {}

    void LetRejilla(Rejilla* r) override {
        anotar("LetRejilla");
        EditorDetalle::LetRejilla(r);
    }
    void LetModo(int m) override {
        anotar("LetModo=" + QString::number(m));
        EditorDetalle::LetModo(m);
    }
    void LetCambio(bool c) override {
        anotar(QStringLiteral("LetCambio=") + (c ? "1" : "0"));
        EditorDetalle::LetCambio(c);
    }
    void LetCodSolicitud(const QVariant& v) override { opcional("LetCodSolicitud", v); }
    void LetAPI(const QVariant& v) override { opcional("LetAPI", v); }
    void LetCodProducto(const QVariant& v) override { opcional("LetCodProducto", v); }
    void LetCodReglamento(const QVariant& v) override { opcional("LetCodReglamento", v); }
    void LetDReglamento(const QVariant& v) override { opcional("LetDReglamento", v); }
    void LetCapar(bool c) override { opcional("LetCapar", c); }

    void Mostrar() override {
        anotar("Mostrar");
        // Stores the row that is current when the editor appears, so a test can check which row
        // VerDetalle moved the grid to before showing it.
        filaAlMostrar = rejilla()->filaActual();
        // With no `usuario` the user leaves without accepting, and the editor never reports a
        // change.
        if (usuario) usuario(*this);
    }
    // The user accepts the row, having edited it or not.
    void aceptar(bool editado) { anotarCambio(editado); }
    int modoDado() const { return modo(); }

    QStringList llamadas;
    int filaAlMostrar = -99;
    std::function<void(EditorPrueba&)> usuario;

  private:
    void anotar(const QString& s) { llamadas << s; }
    // Records the member as "name=value:type", for example "LetAPI=true:bool". An editor built
    // with `false` first passes the member to noAdmitido, which the test expects to surface as the
    // "VerDetalle 438" error.
    void opcional(const char* miembro, const QVariant& v) {
        if (!admite_) noAdmitido(miembro);
        anotar(QString::fromUtf8(miembro) + "=" + v.toString() + ":" + v.typeName());
    }
    bool admite_;
};

class Detalle : public ::testing::Test {
  protected:
    void SetUp() override {
        rejilla.anadirColumna(QStringLiteral("CI_UHC"));
        rejilla.anadirColumna(QStringLiteral("D_UHC"));
        rejilla.ponDatos(&datos);
    }
    // Rows are numbered 1..n with a description "UHC i". Current row 0 stands for no selection, so
    // each test picks a row itself, or relies on VerDetalle's handling of a single row.
    void filas(int n) {
        datos = {};
        datos.lNumColumnas = 2;
        for (int i = 1; i <= n; ++i) AgregarFilaMatriz({i, QStringLiteral("UHC %1").arg(i)}, datos);
        rejilla.ponNumFilas(n);
        rejilla.ponFilaActual(0);
    }
    test::CarpetaTemporal carpeta{false};  // where the reports' log goes
    test::GuionInstalado guion;
    DatosRejilla datos;
    RejillaMatriz rejilla;
};

TEST_F(Detalle, OrdenDeLosMiembrosYSoloLosOpcionalesDados) {
    filas(2);
    EditorPrueba editor;
    bool cambio = false;
    ValoresDetalle v;
    v.api = true;
    v.codSolicitud = QStringLiteral("41");
    v.dReglamento = QStringLiteral("Olivar");
    // Only the optionals set in `v` reach the editor, in a fixed order. Here codProducto,
    // codReglamento and capar stay unset, so no call is recorded for them. ModoDetalle::Nuevo
    // arrives as mode 1.
    VerDetalle(rejilla, editor, cambio, ModoDetalle::Nuevo, v);
    EXPECT_EQ(editor.llamadas,
              (QStringList{"LetRejilla", "LetModo=1", "LetCambio=0", "LetCodSolicitud=41:QString",
                           "LetAPI=true:bool", "LetDReglamento=Olivar:QString", "Mostrar"}));
    EXPECT_EQ(editor.modoDado(), 1);
}

TEST_F(Detalle, LetCaparSoloParaElEditorDeUhcEnModo2) {
    filas(2);
    rejilla.ponFilaActual(1);
    const struct {
        const char* formulario;
        int modo;
        bool fijado;
    } casos[] = {
        {"frmMostrarUHC", 2, true},  {"frmMostrarUHC", 1, false},      {"frmMostrarUHC", 3, false},
        {"frmmostrarUHC", 2, false}, {"frmMostrarParcelas", 2, false}, {"", 2, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.formulario) + " " + std::to_string(c.modo));
        EditorPrueba editor;
        bool cambio = false;
        ValoresDetalle v;
        v.capar = true;
        v.formulario = QString::fromUtf8(c.formulario);
        VerDetalle(rejilla, editor, cambio, c.modo, v);
        EXPECT_EQ(editor.llamadas.contains(QStringLiteral("LetCapar=true:bool")), c.fijado);
    }
}

TEST_F(Detalle, UnaRejillaDeUnaSolaFilaSeAbreEnEsaFilaYSinFilaActualNoSeAbre) {
    // With one row and none selected, VerDetalle moves to row 1 and shows the editor. With two
    // rows it shows the message and never calls Mostrar.
    for (int n : {1, 2}) {
        filas(n);
        ASSERT_EQ(rejilla.filaActual(), 0);
        EditorPrueba editor;
        bool cambio = false;
        if (n == 2) guion->esperaMensaje(QStringLiteral("Debe seleccionar antes una fila."));
        VerDetalle(rejilla, editor, cambio, ModoDetalle::Ver);
        guion->verificar();
        EXPECT_EQ(editor.llamadas.contains(QStringLiteral("Mostrar")), n == 1) << n;
        if (n == 1) {
            EXPECT_EQ(editor.filaAlMostrar, 1);
        }
    }
}

TEST_F(Detalle, ElCambioDevueltoSegunAceptaOSale) {
    filas(2);
    // Row 2 is selected so that every case reaches Mostrar.
    rejilla.ponFilaActual(2);
    const struct {
        bool antes;
        std::function<void(EditorPrueba&)> usuario;
        bool despues;
    } casos[] = {
        {false, nullptr, false},                                    // leaves
        {true, nullptr, true},                                      // leaves, already changed
        {false, [](EditorPrueba& e) { e.aceptar(false); }, false},  // accepts an unedited row
        {true, [](EditorPrueba& e) { e.aceptar(false); }, true},
        {false, [](EditorPrueba& e) { e.aceptar(true); }, true},
    };
    // `cambio` is both input and output and can only become true. Leaving or accepting an unedited
    // row keeps the value it came in with. Accepting an edited row turns false into true.
    for (const auto& c : casos) {
        EditorPrueba editor;
        editor.usuario = c.usuario;
        bool cambio = c.antes;
        VerDetalle(rejilla, editor, cambio, ModoDetalle::Cambiar);
        EXPECT_EQ(cambio, c.despues);
    }
}

TEST_F(Detalle, UnMiembroQueElEditorNoTieneSeInformaYNoSeMuestra) {
    filas(2);
    rejilla.ponFilaActual(1);
    // Passing `false` builds an editor that rejects the optional members. The codProducto given
    // below must be reported, and the editor must not be shown.
    EditorPrueba editor(false);
    bool cambio = true;
    ValoresDetalle v;
    v.codProducto = QStringLiteral("300");
    guion->esperaError(QStringLiteral("VerDetalle 438"));
    VerDetalle(rejilla, editor, cambio, ModoDetalle::Cambiar, v);
    EXPECT_FALSE(editor.llamadas.contains(QStringLiteral("Mostrar")));
    // The failure leaves the caller's change flag as it was, true here.
    EXPECT_TRUE(cambio);
}

// ---------------------------------------------------------------- technical services

class EditorServiciosPrueba : public EditorServiciosTecnicos {
  public:
    // Provisional, row count and courses are stored so that the matching Get methods return
    // whatever Mostrar left in them.
    void LetCodSolicitud(const QVariant& v) override { anotar("LetCodSolicitud=" + v.toString()); }
    void LetAPI(const QVariant& v) override { anotar("LetAPI=" + v.toString()); }
    void LetProvisional(qint64 p) override {
        anotar("LetProvisional=" + QString::number(p));
        provisional_ = p;
    }
    qint64 GetProvisional() const override { return provisional_; }
    void LetFilas(int f) override {
        anotar("LetFilas=" + QString::number(f));
        filas_ = f;
    }
    int GetFilas() const override { return filas_; }
    void LetMatrizCursos(const MatrizRejilla& m) override {
        anotar(QStringLiteral("LetMatrizCursos"));
        cursos_ = m;
    }
    MatrizRejilla GetMatrizCursos() const override { return cursos_; }
    void LetTTipoActividad(const QString& t) override { anotar("LetTTipoActividad=" + t); }
    void LetCIF(const QString& t) override { anotar("LetCIF=" + t); }
    void LetNombre(const QString& t) override { anotar("LetNombre=" + t); }
    void LetApe1(const QString& t) override { anotar("LetApe1=" + t); }
    void LetApe2(const QString& t) override { anotar("LetApe2=" + t); }
    void LetGuardado(GuardadoServicios g) override {
        anotar(QStringLiteral("LetGuardado"));
        guardado = std::move(g);
    }
    void LetCambio(bool c) override {
        anotar(QStringLiteral("LetCambio=") + (c ? "1" : "0"));
        EditorDetalle::LetCambio(c);
    }
    // The user adds a course and a service, then accepts or leaves.
    void Mostrar() override {
        anotar("Mostrar ci_solicitud_dir=" + QString::number(ci_solicitud_dir));
        cursos_.anadirFila({QStringLiteral("02"), QStringLiteral("2020-01-01")});
        ++filas_;
        // Together with the added course and row, this is what VerDetalleServT must copy back on
        // acceptance. For example, provisional goes from -3 to -4 and the course count from 1 to
        // 2.
        --provisional_;
        // Reports the change only when the test sets `acepta`. Mostrar's edits to courses, rows
        // and provisional happen either way.
        anotarCambio(acepta);
    }

    bool acepta = false;
    QStringList llamadas;
    GuardadoServicios guardado;

  private:
    void anotar(const QString& s) { llamadas << s; }
    qint64 provisional_ = 0;
    int filas_ = 0;
    MatrizRejilla cursos_;
};

TEST_F(Detalle, ServiciosTecnicosDevuelveLosCursosSoloConCambio) {
    filas(2);
    rejilla.ponFilaActual(1);
    const TitularSolicitud titular{QStringLiteral("B11111111"), QStringLiteral("Ana"),
                                   QStringLiteral("Ruiz"), QString()};
    for (bool acepta : {false, true}) {
        SCOPED_TRACE(acepta);
        MatrizRejilla cursos;
        cursos.anadirFila({QStringLiteral("01"), QVariant()});
        int numCursos = 1;
        qint64 provisional = -3;
        bool cambio = false;
        EditorServiciosPrueba editor;
        editor.acepta = acepta;
        // The request code is larger than 2^32, so it would not survive being narrowed to 32 bits.
        // Both LetCodSolicitud and ci_solicitud_dir must show it whole. The last argument returns
        // the key unchanged and ignores its callback.
        VerDetalleServT(rejilla, editor, cambio, ModoDetalle::Cambiar, 4294967337LL, cursos,
                        provisional, numCursos, QStringLiteral("O"), titular, QStringLiteral("S"),
                        [](qint64 clave, const std::function<void(qint64)>&) { return clave; });
        EXPECT_EQ(
            editor.llamadas,
            (QStringList{"LetProvisional=-3", "LetFilas=1", "LetCambio=0",
                         "LetCodSolicitud=4294967337", "LetMatrizCursos", "LetTTipoActividad=O",
                         "LetCIF=B11111111", "LetNombre=Ana", "LetApe1=Ruiz",
                         "LetApe2=", "LetAPI=S", "LetGuardado",
                         "Mostrar ci_solicitud_dir=4294967337"}));
        // Opening the services editor must not move the grid's current row.
        EXPECT_EQ(rejilla.filaActual(), 1);  // the row it was opened on
        EXPECT_EQ(cambio, acepta);
        // When the user leaves, the caller's courses, count and provisional keep their values even
        // though the editor changed its own copies. They are read back only when the change flag
        // comes back true.
        EXPECT_EQ(numCursos, acepta ? 2 : 1);
        EXPECT_EQ(provisional, acepta ? -4 : -3);
        EXPECT_EQ(cursos.filas(), acepta ? 2 : 1);
    }
}

TEST_F(Detalle, ServiciosTecnicosConUnCodigoQueNoEsNumero) {
    filas(2);
    MatrizRejilla cursos;
    int numCursos = 0;
    qint64 provisional = 0;
    bool cambio = false;
    EditorServiciosPrueba editor;
    // A request code that is not a number must raise "VerDetalleServT 13" before the editor is
    // shown.
    guion->esperaError(QStringLiteral("VerDetalleServT 13"));
    VerDetalleServT(rejilla, editor, cambio, ModoDetalle::Nuevo, QStringLiteral("x"), cursos,
                    provisional, numCursos, QStringLiteral("O"), {}, QStringLiteral("N"), {});
    EXPECT_FALSE(editor.llamadas.last().startsWith(QStringLiteral("Mostrar")));
}

}  // namespace
