/*
 * Tests DatosRejilla, the column-by-row matrix read as matriz(columna, fila) behind a grid, and
 * the helpers that fill it from a query and add or delete its 1-based rows. It then drives a
 * RejillaMatriz through the key-based helpers. These cover reading and writing cells, the order of
 * edit events, the new-row line, row search, refresh after an update, and the toolbar step that
 * removes the current row. BaseRejilla works on a keyed scratch database with one table P.
 * RejillaSeccion binds a three-row matrix to a grid that records refreshed rows, with a
 * GuionInstalado recording reported errors.
 */
#include "common/DatosRejilla.h"
#include "platform/rejilla/RejillaMatriz.h"
#include "platform/db/Database.h"
#include "support/Soporte.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <map>

using namespace pi;

namespace {

using Filas = std::vector<QVariantList>;

// The matrix as rows, to compare with a table of expected rows.
Filas filasDe(const DatosRejilla& d) {
    // Walks the matrix row by row, reading matriz(c, f) with the column first, so results compare
    // directly with tables of expected rows.
    Filas r;
    for (int f = 0; f < d.matriz.filas(); ++f) {
        QVariantList fila;
        for (int c = 0; c < d.matriz.columnas(); ++c) fila << d.matriz(c, f);
        r.push_back(fila);
    }
    return r;
}

DatosRejilla datosCon(const Filas& filas, int columnas) {
    // The column count is set before any row is added, since a matrix without columns refuses
    // AgregarFilaMatriz.
    DatosRejilla d;
    d.lNumColumnas = columnas;
    for (const auto& f : filas) AgregarFilaMatriz(f, d);
    return d;
}

// A scratch keyed database with a small parcels table.
class BaseRejilla : public ::testing::Test {
  protected:
    void SetUp() override {
        con_ = db::Connection::create(dir_.filePath(QStringLiteral("r.db")), QStringLiteral("k"));
        con_->exec(QStringLiteral(
            "CREATE TABLE P (CI_EXPLOTACION INTEGER, D_PARAJE TEXT, N_SUPERFICIE REAL, "
            "C_PRODUCTO TEXT);"
            "INSERT INTO P VALUES (1, 'La Vega', 1.5, NULL);"
            "INSERT INTO P VALUES (2, 'El Cerro', 2.25, '07');"));
    }
    // Fills a new DatosRejilla from the prepared query. An empty key list takes the query's own
    // fields; otherwise the query must match the grid's keys.
    DatosRejilla cargar(const QString& sql, const QStringList& clavesRejilla) {
        DatosRejilla d;
        auto st = con_->prepare(sql);
        LlenarDatosRejilla(st, d, clavesRejilla);
        return d;
    }

    QTemporaryDir dir_;
    std::unique_ptr<db::Connection> con_;
};

// P's four columns plus Modificada, which the queries supply as a constant column.
const QStringList kClavesRejilla = {QStringLiteral("CI_EXPLOTACION"), QStringLiteral("D_PARAJE"),
                                    QStringLiteral("N_SUPERFICIE"), QStringLiteral("C_PRODUCTO"),
                                    QStringLiteral("Modificada")};

// Each case builds its data through hacer, then emptiness, both counts, matrix rows and contents
// are checked together.
TEST_F(BaseRejilla, CasosDeLaMatriz) {
    const Filas tres = {{1, "a"}, {2, "b"}, {3, "c"}};
    struct Caso {
        const char* nombre;
        std::function<DatosRejilla()> hacer;
        bool vacia;
        int filas;
        int columnas;
        Filas esperadas;
    };
    const std::vector<Caso> casos = {
        {"consulta sin filas: la matriz vacia con las columnas de la rejilla",
         [&] {
             // WHERE 0 returns no rows, yet the column count comes from the five grid keys.
             return cargar(QStringLiteral("SELECT *, 0 AS Modificada FROM P WHERE 0"),
                           kClavesRejilla);
         },
         true,
         0,
         5,
         {}},
        {"primera fila en una matriz vacia: una celda por columna de la rejilla",
         [&] {
             DatosRejilla d =
                 cargar(QStringLiteral("SELECT *, 0 AS Modificada FROM P WHERE 0"), kClavesRejilla);
             // AgregarFilaMatriz returns the new row count.
             EXPECT_EQ(AgregarFilaMatriz({9, "x", 1.0, "07", 1}, d), 1);
             return d;
         },
         false,
         1,
         5,
         {{9, "x", 1.0, "07", 1}}},
        {"una fila nueva con menos valores deja nulas las demas celdas",
         [&] {
             DatosRejilla d = datosCon({}, 3);
             // One value in a three-column matrix leaves the other two cells null.
             AgregarFilaMatriz({7}, d);
             return d;
         },
         false,
         1,
         3,
         {{7, QVariant(), QVariant()}}},
        {"borrar la ultima de tres solo encoge",
         [&] {
             DatosRejilla d = datosCon(tres, 2);
             // Rows are addressed from 1, so 3 is the last of three.
             BorrarFilaMatriz(3, d);
             return d;
         },
         false,
         2,
         2,
         {{1, "a"}, {2, "b"}}},
        {"borrar la primera de tres sube las otras dos",
         [&] {
             DatosRejilla d = datosCon(tres, 2);
             BorrarFilaMatriz(1, d);
             return d;
         },
         false,
         2,
         2,
         {{2, "b"}, {3, "c"}}},
        {"borrar la unica fila deja la matriz vacia",
         [&] {
             DatosRejilla d = datosCon({{1, "a"}}, 2);
             BorrarFilaMatriz(1, d);
             return d;
         },
         true,
         0,
         2,
         {}},
        {"tras vaciarla, una fila nueva crea una matriz [columnas, 1]",
         [&] {
             DatosRejilla d = datosCon({{1, "a"}}, 2);
             BorrarFilaMatriz(1, d);
             EXPECT_EQ(AgregarFilaMatriz({5, "e"}, d), 1);
             return d;
         },
         false,
         1,
         2,
         {{5, "e"}}},
        {"datos sin columnas: la fila nueva falla y no se cuenta",
         [&] {
             DatosRejilla d;
             // Without columns the add throws ErrorRejilla, and the row count stays 0.
             EXPECT_THROW(AgregarFilaMatriz({1, "a"}, d), ErrorRejilla);
             return d;
         },
         true,
         0,
         0,
         {}},
        {"borrar una fila que no existe falla sin tocar nada",
         [&] {
             DatosRejilla d = datosCon(tres, 2);
             // Both 4 and 0 lie outside 1..3; each throws and the three rows survive.
             EXPECT_THROW(BorrarFilaMatriz(4, d), ErrorRejilla);
             EXPECT_THROW(BorrarFilaMatriz(0, d), ErrorRejilla);
             return d;
         },
         false, 3, 2, tres},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        const DatosRejilla d = caso.hacer();
        EXPECT_EQ(d.matriz.vacia(), caso.vacia);
        EXPECT_EQ(d.lNumFilas, caso.filas);
        EXPECT_EQ(d.lNumColumnas, caso.columnas);
        EXPECT_EQ(d.matriz.filas(), caso.filas);
        EXPECT_EQ(filasDe(d), caso.esperadas);
    }
}

TEST_F(BaseRejilla, LaCargaSigueElOrdenYLosTiposDeLaConsulta) {
    const QString sql = QStringLiteral(
        "SELECT C_PRODUCTO, N_SUPERFICIE, D_PARAJE, CI_EXPLOTACION FROM P ORDER BY "
        "CI_EXPLOTACION");
    // Columns follow the query's order. A NULL becomes an invalid QVariant, REAL reads as Double
    // and INTEGER as LongLong.
    const DatosRejilla d = cargar(sql, {});  // no grid columns: the query's fields
    ASSERT_EQ(d.lNumFilas, 2);
    EXPECT_EQ(d.lNumColumnas, 4);
    EXPECT_FALSE(d.matriz(0, 0).isValid());  // NULL
    EXPECT_EQ(d.matriz(1, 0).typeId(), QMetaType::Double);
    EXPECT_EQ(d.matriz(2, 1), QVariant(QStringLiteral("El Cerro")));
    EXPECT_EQ(d.matriz(3, 1).typeId(), QMetaType::LongLong);
    // Key lookup ignores case and returns -1 for a key the data lacks; column 4 of four throws.
    EXPECT_EQ(d.columna(QStringLiteral("d_paraje")), 2);
    EXPECT_EQ(d.columna(QStringLiteral("Modificada")), -1);
    EXPECT_THROW(d.matriz(4, 0), ErrorRejilla);

    // A grid whose columns the query does not return in its order is refused, data untouched.
    DatosRejilla conRejilla = datosCon({{7}}, 1);
    auto st = con_->prepare(sql);
    EXPECT_THROW(LlenarDatosRejilla(st, conRejilla, kClavesRejilla), ErrorRejilla);
    EXPECT_EQ(filasDe(conRejilla), (Filas{{7}}));

    // Names that differ only in case load, and the data answers to the grid's keys.
    const DatosRejilla deRejilla =
        cargar(QStringLiteral("SELECT ci_explotacion, d_paraje AS D_Paraje, N_SUPERFICIE, "
                              "C_PRODUCTO, 0 AS MODIFICADA FROM P"),
               kClavesRejilla);
    EXPECT_EQ(deRejilla.lNumFilas, 2);
    EXPECT_EQ(deRejilla.claves, kClavesRejilla);
}

// ---------------------------------------------------------------- through the grid

// A toolbar that only remembers.
class BarraDePrueba : public Barra {
  public:
    void habilitarHerramienta(const QString& c, bool h) override { habilitadas[c] = h; }
    bool herramientaHabilitada(const QString& c) const override {
        auto i = habilitadas.find(c);
        return i != habilitadas.end() && i->second;
    }
    void ponVisibleHerramienta(const QString&, bool) override {}
    void ponRedibujar(bool r) override { redibujos.push_back(r); }
    std::map<QString, bool> habilitadas;
    std::vector<bool> redibujos;
};

// Counts the rows a view would have to read again.
class RejillaContada : public RejillaMatriz {
  public:
    std::vector<int> refrescadas;

  protected:
    // Records each row the grid reports as changed, in the numbering the grid passes.
    void filaCambiada(int filaVista) override { refrescadas.push_back(filaVista); }
};

class RejillaSeccion : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* c : {"CI_UHC", "D_UHC", "Modificada"}) r.anadirColumna(QLatin1String(c));
        // Row 2's description is null; row 1 (1-based) is made current.
        datos = datosCon({{1, "NORTE", 0}, {2, QVariant(), 0}, {3, "SUR", 0}}, 3);
        r.ponDatos(&datos);
        r.ponNumFilas(datos.lNumFilas);
        r.ponFilaActual(1);
    }
    // The section check of the UHC grid: a description already in another row is refused.
    void comprobarDescripcionUnica() {
        // Any write to D_UHC is cancelled when another row's matrix column 1 already holds the
        // same text. vDameValorR here reads the value being written, not the stored one.
        r.eventos().antesActualizarColumna = [this](int col, const QVariant&, bool& cancelar) {
            if (r.claveColumna(col) != QLatin1String("D_UHC")) return;
            const QString nuevo = vDameValorR(r, QStringLiteral("D_UHC")).toString();
            for (int f = 0; f < datos.lNumFilas; ++f)
                if (f + 1 != r.filaActual() && datos.matriz(1, f).toString() == nuevo)
                    cancelar = true;
        };
    }

    test::CarpetaTemporal carpeta{false};  // where the reports' log goes
    test::GuionInstalado guion;
    DatosRejilla datos;
    RejillaContada r;
};

// Keys ignore case. A null cell reads as an empty string through vDameValorR but as invalid
// through vDameValorCelda. An unknown key is silent in the latter, while vDameValorR reports
// FueraDeIntervalo and returns an invalid value.
TEST_F(RejillaSeccion, LecturaDeCeldasPorClave) {
    r.ponFilaActual(2);
    EXPECT_EQ(vDameValorR(r, QStringLiteral("d_uhc")), QVariant(QString()));
    EXPECT_FALSE(vDameValorCelda(r, QStringLiteral("D_UHC")).isValid());
    EXPECT_EQ(vDameValorR(r, QStringLiteral("CI_UHC")).toInt(), 2);

    EXPECT_FALSE(vDameValorCelda(r, QStringLiteral("NO_EXISTE")).isValid());  // silent
    guion->esperaError(QStringLiteral("vDameValorR"));
    EXPECT_EQ(vDameValorR(r, QStringLiteral("NO_EXISTE")), QVariant());
    EXPECT_EQ(guion->errores().back().numero, errores::FueraDeIntervalo);
}

TEST_F(RejillaSeccion, UnaEscrituraRechazadaConservaElValorYElRechazoLlegaAlLlamador) {
    comprobarDescripcionUnica();
    QString visto;
    std::vector<QString> sucesos;
    // Wraps the uniqueness check to record what it sees before delegating to it.
    auto anterior = r.eventos().antesActualizarColumna;
    r.eventos().antesActualizarColumna = [&](int col, const QVariant& viejo, bool& cancelar) {
        visto = vDameValorR(r, QStringLiteral("D_UHC")).toString();
        sucesos.push_back(QStringLiteral("antes ") + viejo.toString());
        anterior(col, viejo, cancelar);
    };
    r.eventos().cambio = [&] { sucesos.push_back(QStringLiteral("cambio")); };

    // "SUR" is row 3's description, so the write is cancelled: only the before-event fires, with
    // the old NORTE, and no change event follows.
    EXPECT_FALSE(MeteValorR(r, QStringLiteral("D_UHC"), QStringLiteral("SUR")));
    EXPECT_EQ(visto, QStringLiteral("SUR"));  // the check reads the value being written
    EXPECT_EQ(vDameValorR(r, QStringLiteral("D_UHC")), QVariant(QStringLiteral("NORTE")));
    EXPECT_EQ(r.estadoEdicion(), 0);
    EXPECT_EQ(sucesos, (std::vector<QString>{QStringLiteral("antes NORTE")}));

    r.ponFilaActual(3);
    EXPECT_EQ(datos.matriz(1, 0), QVariant(QStringLiteral("NORTE")));
}

TEST_F(RejillaSeccion, UnaEscrituraAceptadaLlegaALaMatrizAlDejarLaFila) {
    comprobarDescripcionUnica();
    std::vector<QString> sucesos;
    r.eventos().cambio = [&] { sucesos.push_back(QStringLiteral("cambio")); };
    r.eventos().despuesActualizarColumna = [&](int c) {
        sucesos.push_back(QStringLiteral("despues columna %1").arg(c));
    };
    r.eventos().despuesActualizar = [&] { sucesos.push_back(QStringLiteral("despues fila")); };
    r.eventos().cambioFila = [&](int a) { sucesos.push_back(QStringLiteral("fila %1").arg(a)); };
    // Converts the value stored in column 2 (D_UHC) to upper case; other columns pass through.
    r.eventos().escritura = [](int, int col, const QVariant& v) {
        return col == 2 ? QVariant(v.toString().toUpper()) : v;
    };

    EXPECT_TRUE(MeteValorR(r, QStringLiteral("D_UHC"), QStringLiteral("este")));
    EXPECT_TRUE(MeteValorR(r, QStringLiteral("Modificada"), 2));
    // Accepted writes stay pending (edit state 1) until the row is left.
    EXPECT_EQ(r.estadoEdicion(), 1);
    EXPECT_EQ(datos.matriz(1, 0), QVariant(QStringLiteral("NORTE")));  // not stored yet
    r.ponFilaActual(2);
    EXPECT_EQ(datos.matriz(1, 0), QVariant(QStringLiteral("ESTE")));
    EXPECT_EQ(datos.matriz(2, 0).toInt(), 2);
    // Each write fires a change and then an after-column event, with 1-based columns here. Leaving
    // the row fires the row after-event and then cambioFila with 1.
    EXPECT_EQ(sucesos,
              (std::vector<QString>{QStringLiteral("cambio"), QStringLiteral("despues columna 2"),
                                    QStringLiteral("cambio"), QStringLiteral("despues columna 3"),
                                    QStringLiteral("despues fila"), QStringLiteral("fila 1")}));

    // A row added on the new-row line is converted alike.
    r.ponPermitirAnadir(true);
    // Writing on the new-row line and leaving it appends row 4, converted like any stored row.
    r.ponFilaActual(kLineaNueva);
    EXPECT_TRUE(MeteValorR(r, QStringLiteral("D_UHC"), QStringLiteral("oeste")));
    r.ponFilaActual(1);
    ASSERT_EQ(datos.lNumFilas, 4);
    EXPECT_EQ(datos.matriz(1, 3), QVariant(QStringLiteral("OESTE")));
}

TEST_F(RejillaSeccion, FilaNuevaAceptadaYRechazadaComoLaEscribeUnEditor) {
    comprobarDescripcionUnica();
    int anadida = 0;
    bool enCurso = false;
    r.eventos().filaAnadida = [&](int f) { anadida = f; };
    // Each completed update passes the added row to AfterUpdate with the caller's flags.
    r.eventos().despuesActualizar = [&] { AfterUpdate(r, true, false, enCurso, anadida); };

    // Accepted: the line is left for row R + 1, the row goes in last, then becomes current.
    r.ponPermitirAnadir(true);
    // R is 1. Leaving the line for R + 1 appends row 4; AfterUpdate then turns adding off.
    int R = r.filaActual();
    r.ponFilaActual(kLineaNueva);
    EXPECT_TRUE(MeteValorR(r, QStringLiteral("Modificada"), 1));
    EXPECT_TRUE(MeteValorR(r, QStringLiteral("D_UHC"), QStringLiteral("ESTE")));
    r.ponFilaActual(R + 1);
    EXPECT_EQ(anadida, 4);
    EXPECT_FALSE(r.permitirAnadir());  // AfterUpdate switched adding off
    r.ponFilaActual(r.numFilas());
    EXPECT_EQ(datos.lNumFilas, 4);
    EXPECT_EQ(vDameValorR(r, QStringLiteral("D_UHC")), QVariant(QStringLiteral("ESTE")));
    // CI_UHC was never written on the line, so it reads as an empty string.
    EXPECT_EQ(vDameValorR(r, QStringLiteral("CI_UHC")), QVariant(QString()));

    // Refused key: the partial row is appended on leaving the line, then deleted again.
    const Filas antes = filasDe(datos);
    r.ponPermitirAnadir(true);
    R = r.filaActual();
    r.ponFilaActual(kLineaNueva);
    EXPECT_TRUE(MeteValorR(r, QStringLiteral("Modificada"), 1));
    // "SUR" duplicates row 3 and is refused, but Modificada was already written, so leaving the
    // line still appends a fifth, partial row.
    EXPECT_FALSE(MeteValorR(r, QStringLiteral("D_UHC"), QStringLiteral("SUR")));
    r.ponPermitirAnadir(false);
    r.ponEstadoEdicion(0);
    r.ponFilaActual(R);
    EXPECT_EQ(datos.lNumFilas, 5);
    r.ponFilaActual(r.numFilas());
    r.ponPermitirBorrar(true);
    // Deleting needs permission, which is switched on only for this step; afterwards the rows
    // equal the earlier ones.
    r.borrarFilaActual();
    r.ponPermitirBorrar(false);
    EXPECT_EQ(r.numFilas(), 4);
    EXPECT_EQ(filasDe(datos), antes);

    // Nothing written on the line: leaving it appends nothing.
    r.ponPermitirAnadir(true);
    r.ponFilaActual(kLineaNueva);
    // The only write was refused, so nothing is pending on the line.
    EXPECT_FALSE(MeteValorR(r, QStringLiteral("D_UHC"), QStringLiteral("NORTE")));
    r.ponFilaActual(1);
    EXPECT_EQ(r.numFilas(), 4);
}

TEST_F(RejillaSeccion, UnaFilaNuevaQueLaMatrizNoAdmiteSigueEnLaLinea) {
    // A matrix never loaded has no columns, so the row written on the line cannot be appended.
    DatosRejilla sinCargar;  // never loaded: no columns
    r.ponDatos(&sinCargar);
    r.ponNumFilas(0);
    int anadidas = 0;
    r.eventos().filaAnadida = [&](int) { ++anadidas; };
    r.ponPermitirAnadir(true);
    r.ponFilaActual(kLineaNueva);
    EXPECT_TRUE(MeteValorR(r, QStringLiteral("D_UHC"), QStringLiteral("ESTE")));
    // Leaving the line throws ErrorRejilla. No row is counted, no add event fires, and the grid
    // stays on the line with the typed value kept.
    EXPECT_THROW(r.ponFilaActual(0), ErrorRejilla);
    EXPECT_EQ(r.numFilas(), 0);
    EXPECT_EQ(sinCargar.lNumFilas, 0);
    EXPECT_EQ(anadidas, 0);
    EXPECT_EQ(r.filaActual(), kLineaNueva);
    EXPECT_EQ(vDameValorR(r, QStringLiteral("D_UHC")), QVariant(QStringLiteral("ESTE")));
}

TEST_F(RejillaSeccion, OperacionesNoPermitidasFallanConError5) {
    // Returns the numero() of an ErrorRejilla, or 0 when the step does not throw.
    auto numero = [](auto&& paso) {
        try {
            paso();
        } catch (const ErrorRejilla& e) {
            return e.numero();
        }
        return 0L;
    };
    // Each step is disallowed: the new-row line without adding permission, row 4 of three,
    // deleting without permission, and refreshing row 0. None of them changes the current row or
    // the row count.
    EXPECT_EQ(numero([&] { r.ponFilaActual(kLineaNueva); }), errores::ArgumentoNoValido);
    EXPECT_EQ(numero([&] { r.ponFilaActual(4); }), errores::ArgumentoNoValido);
    EXPECT_EQ(numero([&] { r.borrarFilaActual(); }), errores::ArgumentoNoValido);
    EXPECT_EQ(numero([&] { r.refrescarFila(0); }), errores::ArgumentoNoValido);
    EXPECT_EQ(r.filaActual(), 1);
    EXPECT_EQ(r.numFilas(), 3);
}

TEST_F(RejillaSeccion, BuscarFilasPorClave) {
    // Rows 1 and 3 now share NORTE, and row 3's code is the text "2", while row 2's is the number
    // 2.
    datos.matriz(1, 2) = QStringLiteral("NORTE");  // the value in rows 1 and 3
    datos.matriz(0, 2) = QStringLiteral("2");      // a text "2" beside the number 2 of row 2
    r.ponFilaActual(2);
    struct Caso {
        const char* nombre;
        QString clave;
        QVariant valor;
        bool encontrada;
        int fila;
    };
    // Search stops at the first matching row. A number matches another numeric type, text matches
    // only text, case counts, and null matches nothing. On no match the current row stays at 2.
    const std::vector<Caso> casos = {
        {"se para en la primera de dos", "D_UHC", QStringLiteral("NORTE"), true, 1},
        {"numero con numero de otro tipo", "ci_uhc", 2.0, true, 2},
        {"un texto no iguala a un numero", "CI_UHC", QStringLiteral("1"), false, 2},
        {"texto con texto", "CI_UHC", QStringLiteral("2"), true, 3},
        {"mayusculas cuentan", "D_UHC", QStringLiteral("norte"), false, 2},
        {"un nulo no iguala a nada", "D_UHC", QVariant(), false, 2},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        r.ponFilaActual(2);
        EXPECT_EQ(bPonteEnFilaR(r, datos, caso.clave, caso.valor), caso.encontrada);
        EXPECT_EQ(r.filaActual(), caso.fila);
    }

    // An unknown key reports an error and returns false.
    guion->esperaError(QStringLiteral("bPonteEnFilaR"));
    EXPECT_FALSE(bPonteEnFilaR(r, datos, QStringLiteral("NO_EXISTE"), 1));

    // bUsandoEnRejilla moves to the row it finds and leaves the current row alone when the value
    // is absent.
    EXPECT_TRUE(bUsandoEnRejilla(r, QStringLiteral("D_UHC"), QStringLiteral("NORTE")));
    EXPECT_EQ(r.filaActual(), 1);
    r.ponFilaActual(3);
    EXPECT_FALSE(bUsandoEnRejilla(r, QStringLiteral("D_UHC"), QStringLiteral("OESTE")));
    EXPECT_EQ(r.filaActual(), 3);

    DatosRejilla vacios = datosCon({}, 3);
    r.ponDatos(&vacios);
    r.ponNumFilas(0);
    // Searching empty data returns false and leaves the current row at 0.
    EXPECT_FALSE(bPonteEnFilaR(r, vacios, QStringLiteral("CI_UHC"), 1));
    EXPECT_EQ(r.filaActual(), 0);
}

TEST_F(RejillaSeccion, RefrescoYPasoTrasActualizar) {
    r.refrescadas.clear();
    // A negative argument refreshes nothing; 1 refreshes grid rows 0 and 1.
    PseudoRebind(r, -1);
    EXPECT_TRUE(r.refrescadas.empty());
    PseudoRebind(r, 1);
    EXPECT_EQ(r.refrescadas, (std::vector<int>{0, 1}));

    // Guarded by the caller's flags: nothing happens.
    r.ponPermitirAnadir(true);
    bool enCurso = true;
    // With its in-progress flag set, or with the third argument true, AfterUpdate does nothing and
    // adding stays on.
    AfterUpdate(r, true, false, enCurso, 1);
    bool libre = false;
    AfterUpdate(r, true, true, libre, 1);
    EXPECT_TRUE(r.permitirAnadir());
    EXPECT_TRUE(enCurso);

    // Error 5 (no such row) is passed over; the flag is always cleared.
    r.refrescadas.clear();
    // An invalid row number is passed over, yet adding is switched off and the flag cleared.
    AfterUpdate(r, true, false, libre, QVariant());
    EXPECT_FALSE(r.permitirAnadir());
    EXPECT_FALSE(libre);
    // Row 3 leads to a refresh of grid row 2.
    AfterUpdate(r, true, false, libre, 3);
    EXPECT_EQ(r.refrescadas.back(), 2);
}

TEST_F(RejillaSeccion, QuitarLaFilaActualFijaLasHerramientas) {
    BarraDePrueba barra;
    bool cambio = true;
    // Removing row 3 of three moves to row 2, enables ID_Verdetalle and leaves deleting off;
    // cambio stays true while rows remain.
    r.ponFilaActual(3);
    ActualizarBarraRejilla(r, barra, cambio);
    EXPECT_EQ(r.filaActual(), 2);
    EXPECT_TRUE(cambio);
    EXPECT_TRUE(barra.herramientaHabilitada(QStringLiteral("ID_Verdetalle")));
    EXPECT_FALSE(r.permitirBorrar());

    // Two more calls remove the last rows: cambio turns false and the four editing tools are
    // disabled.
    ActualizarBarraRejilla(r, barra, cambio);
    ActualizarBarraRejilla(r, barra, cambio);
    EXPECT_EQ(r.numFilas(), 0);
    EXPECT_TRUE(datos.matriz.vacia());
    EXPECT_FALSE(cambio);
    for (const char* c : {"ID_Deshacer", "ID_Borrar", "ID_Verdetalle", "ID_Modificar"})
        EXPECT_FALSE(barra.herramientaHabilitada(QLatin1String(c))) << c;
    // Every call brackets its work with ponRedibujar(false) and then ponRedibujar(true).
    EXPECT_EQ(barra.redibujos, (std::vector<bool>{false, true, false, true, false, true}));

    // Nothing to remove: the failure reaches the caller and the switches are back.
    EXPECT_THROW(ActualizarBarraRejilla(r, barra, cambio), ErrorRejilla);
    EXPECT_FALSE(r.permitirBorrar());
}

}  // namespace
