// The recognition request editor's section savers on a real database: the sections loaded by
// the editor's own loader over matrices, each saved through the editor's save of one section.
#include "api/CargaSolicitudes.h"
#include "api/EstadoSolicitudes.h"
#include "api/GuardarSolicitudApi.h"
#include "api/TablaSolicitudes.h"
#include "app/Globales.h"
#include "common/DatosRejilla.h"
#include "platform/db/Database.h"
#include "platform/rejilla/RejillaMatriz.h"
#include "support/BarraPrueba.h"
#include "support/BaseAbierta.h"
#include "support/VistaSolicitudesPrueba.h"
#include "SolicitudesApi.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

using namespace pi;
using namespace pi::numero_rejilla;

namespace {

using pi::test::BarraPrueba;

using Fila = std::map<QString, QVariant>;

// Fixture that loads every section of one request from the test database into a fresh state and
// saves one section at a time. Grids and bars live in maps keyed by section number, so their
// addresses stay fixed while the state points at them. Tests must call abrir before any helper
// that reads the state.
class GuardadoresSecciones : public ::testing::Test {
  protected:
    // The request `codigo` of type `tipo` shown, every section of the editor loaded.
    void abrir(int tipo, qint64 codigo, bool nueva = false) {
        // Each call makes a new state, so a loop that reopens starts from freshly loaded sections,
        // not from the flags and rows left by the previous case.
        e = std::make_unique<EstadoSolicitudes>(tipo);
        e->iTipoActividadDocumentos = leerTipoActividadDocumentos();
        // bAltaSolicitud() is assigned through the returned reference; true makes the request
        // count as new, which the documents tests rely on for their skeleton rows.
        e->bAltaSolicitud() = nueva;
        // The request number reaches the loader only as this view text.
        v.textos[QStringLiteral("fpCodigo")] = QString::number(codigo);
        for (const FilaSolicitudes& f : tablaSolicitudes()) {
            // operator[] creates the grid on the first open and reuses it afterwards;
            // quitarColumnas drops the earlier columns so the keys are not appended a second time.
            RejillaMatriz& r = rejillas[f.numero];
            r.quitarColumnas();
            for (const QString& k : f.claves) r.anadirColumna(k);
            // The grid shows the section's own matrix through this pointer, so writes made with
            // celda and rows added with anadir reach the data the savers read.
            r.ponDatos(&e->datos(f.numero).datos);
            e->ponControles(f.numero, &r, &barras[f.numero]);
        }
        // Loading runs only once every grid and bar has been attached.
        RecargarSecciones(*e, v);
    }
    DatosRejilla& d(int n) { return e->datos(n).datos; }
    // Returns a reference, so a test can change a cell in place; an unknown key is reported as a
    // failure naming that key.
    QVariant& celda(int n, int fila, const char* clave) {
        const int c = d(n).columna(QString::fromUtf8(clave));
        EXPECT_GE(c, 0) << clave;
        return d(n).matriz(c, fila);
    }
    // A row added as an editor or an import adds it; the section changed.
    int anadir(int n, const Fila& valores) {
        // The row follows the section's own column order; keys missing from valores stay null, so
        // a row from productor has no CI_PRODUCTOR and the save must number it.
        QVariantList fila;
        for (const QString& k : d(n).claves) {
            auto it = valores.find(k);
            fila << (it == valores.end() ? QVariant() : it->second);
        }
        // The grid is given the new row count and the section is flagged as changed, as an editor
        // would do; the saver clears the flag when it succeeds.
        AgregarFilaMatriz(fila, d(n));
        rejillas[n].ponNumFilas(d(n).lNumFilas);
        e->datos(n).bCambio = true;
        // Index of the added row: with two loaded rows, the first row added is 2.
        return d(n).lNumFilas - 1;
    }
    // A new saver over the same state and view for every call, so nothing is carried between saves
    // except what the state holds.
    bool guarda(int numero) { return GuardarSolicitudApi(*e, v).bGuardar(numero); }
    void sql(const QString& s) { base.bd().exec(s); }
    QVariant valor(const QString& s, const QVariantList& valores = {}) {
        return base.bd().scalar(s, valores);
    }
    qint64 cuenta(const QString& s) { return valor(s).toLongLong(); }
    // Every row of a table, as text, in storing order.
    QStringList tabla(const QString& nombre) {
        QStringList filas;
        auto st = base.bd().prepare(QStringLiteral("SELECT * FROM ") + nombre +
                                    QStringLiteral(" ORDER BY Id"));
        while (st.step()) {
            QStringList f;
            for (int i = 0; i < st.columnCount(); ++i)
                f << (st.isNull(i) ? QStringLiteral("<nulo>") : st.value(i).toString());
            filas << f.join(QLatin1Char('|'));
        }
        return filas;
    }
    // A section's cells and flags, as text.
    QStringList seccion(int n) {
        // The first line holds the change flag, the new flag and the row count, and each later
        // line holds one row; a failed save has to leave all of this as it was.
        QStringList r{QStringLiteral("cambio=%1 alta=%2 filas=%3")
                          .arg(e->datos(n).bCambio)
                          .arg(e->datos(n).bAlta)
                          .arg(d(n).lNumFilas)};
        for (int f = 0; f < d(n).lNumFilas; ++f) {
            QStringList celdas;
            for (int c = 0; c < d(n).claves.size(); ++c) {
                const QVariant& x = d(n).matriz(c, f);
                celdas << (x.isNull() ? QStringLiteral("<nulo>") : x.toString());
            }
            r << celdas.join(QLatin1Char('|'));
        }
        return r;
    }

    test::BaseAbierta base;
    // Takes the messages and errors a test expects, in order; verificar checks that they arrived.
    test::GuionInstalado guion;
    std::unique_ptr<EstadoSolicitudes> e;
    test::VistaSolicitudesPrueba v;
    std::map<int, RejillaMatriz> rejillas;
    std::map<int, BarraPrueba> barras;
};

// A producer the grid has not stored yet: Existe 0 and no key.
Fila productor(const char* cif, const char* nombre) {
    return {{"T_CIFNIF", cif},   {"T_NOMBRE", nombre}, {"C_TIPO_PERSONA", "F"},
            {"C_PROVINCIA", 41}, {"C_MUNICIPIO", 905}, {"Existe", 0},
            {"Modificado", 0}};
}

// A new parcel of producer 13, with a comma decimal surface that must be stored as 1.5. An empty
// uhc means the parcel names no UHC.
Fila parcela(int poligono, const char* uhc) {
    return {{"codprov", 41},  {"codmuni", 905},     {"Polígono", poligono}, {"Parcela", 1},
            {"recinto", "1"}, {"codproductor", 13}, {"Superficie", "1,5"},  {"codunidad", "HAS."},
            {"UHC", uhc},     {"Modificada", 1}};
}

}  // namespace

TEST_F(GuardadoresSecciones, ProducersTakeTheRequestsNextKeysAndNewOnesTheirRotationMark) {
    // Another request's 41 does not count: request 3's largest is 14, and its parcel 33 names
    // producer 99, which has no row, so the next are 100 and 101.
    sql(
        QStringLiteral("INSERT INTO SOL_PRODUCTORES_API (CI_SOLICITUD, CI_PRODUCTOR, T_NOMBRE) "
                       "VALUES (1, 41, 'Otro')"));
    // The request of type 2 with code 3, which loads two stored producers.
    abrir(2, 3);
    ASSERT_EQ(d(RejillaProductores).lNumFilas, 2);
    // Row 0 is producer 13, changed in an editor.
    celda(RejillaProductores, 0, "T_NOMBRE") = QStringLiteral("Agrícola Nueva");
    // Changing a cell is not enough; Modificado 1 marks the stored row for update.
    celda(RejillaProductores, 0, "Modificado") = 1;
    Fila importado = productor("44444444A", "Importado");
    // Only the imported row sets the rotation mark; the typed one leaves it null and must be
    // stored as 0.
    importado["L_ROTACION"] = true;
    const int a = anadir(RejillaProductores, importado);
    const int b = anadir(RejillaProductores, productor("55555555B", "Tecleado"));
    ASSERT_TRUE(guarda(RejillaProductores));

    // New keys are given in grid order: a gets 100 and b gets 101, after the 99 that parcel 33
    // names.
    EXPECT_EQ(celda(RejillaProductores, a, "CI_PRODUCTOR").toLongLong(), 100);
    EXPECT_EQ(celda(RejillaProductores, b, "CI_PRODUCTOR").toLongLong(), 101);
    // After the save every row, old or new, reads as stored and unchanged.
    for (int f : {0, a, b}) {
        EXPECT_EQ(celda(RejillaProductores, f, "Existe").toInt(), 1);
        EXPECT_EQ(celda(RejillaProductores, f, "Modificado").toInt(), 0);
    }
    EXPECT_EQ(valor(QStringLiteral("SELECT L_ROTACION FROM SOL_PRODUCTORES_API WHERE "
                                   "CI_SOLICITUD = 3 AND CI_PRODUCTOR = 100")),
              1);
    EXPECT_EQ(valor(QStringLiteral("SELECT L_ROTACION FROM SOL_PRODUCTORES_API WHERE "
                                   "CI_SOLICITUD = 3 AND CI_PRODUCTOR = 101")),
              0);
    EXPECT_EQ(valor(QStringLiteral("SELECT T_NOMBRE FROM SOL_PRODUCTORES_API WHERE "
                                   "CI_PRODUCTOR = 13")),
              QStringLiteral("Agrícola Nueva"));
    EXPECT_FALSE(e->datos(RejillaProductores).bCambio);
    // A successful save also disables the section's ID_Guardar tool.
    EXPECT_FALSE(barras[RejillaProductores].herramientaHabilitada(QStringLiteral("ID_Guardar")));
}

TEST_F(GuardadoresSecciones, AGridWithoutTheRotationMarkLeavesTheStoredOne) {
    sql(QStringLiteral("UPDATE SOL_PRODUCTORES_API SET L_ROTACION = 1 WHERE CI_PRODUCTOR = 13"));
    abrir(2, 3);
    // The column stays in the grid but can no longer be found under the name L_ROTACION, so the
    // save has no rotation mark to write.
    d(RejillaProductores).claves.replace(d(RejillaProductores).columna("L_ROTACION"), "otra");
    celda(RejillaProductores, 0, "T_NOMBRE") = QStringLiteral("Cambiado");
    celda(RejillaProductores, 0, "Modificado") = 1;
    ASSERT_TRUE(guarda(RejillaProductores));
    // One query checks both values: the new name followed by the mark 1 that was already stored.
    EXPECT_EQ(valor(QStringLiteral("SELECT T_NOMBRE || L_ROTACION FROM SOL_PRODUCTORES_API "
                                   "WHERE CI_PRODUCTOR = 13")),
              QStringLiteral("Cambiado1"));
}

// Each saver runs twice, once on an empty table and once on a table whose only row is another
// request's key 0.
TEST_F(GuardadoresSecciones, TheFirstKeyEverIsOneAlsoAfterAStoredZero) {
    struct Caso {
        const char* nombre;
        int numero;
        const char* tabla;
        const char* columna;
        const char* celda;
        Fila fila;
    };
    // In the parcel case the grid cell is codparc, while the table column is CI_PARCELA.
    const Caso casos[] = {
        {"productores", RejillaProductores, "SOL_PRODUCTORES_API", "CI_PRODUCTOR", "CI_PRODUCTOR",
         productor("44444444A", "Nuevo")},
        {"uhc",
         RejillaUHC,
         "SOL_UHCS",
         "CI_UHC",
         "CI_UHC",
         {{"D_UHC", "Nueva"}, {"Modificada", 1}}},
        {"parcelas", RejillaParcelas, "SOL_PARCELAS_API", "CI_PARCELA", "codparc", parcela(7, "")},
    };
    // No parcel of request 3 names a producer or a UHC: nothing else holds a number.
    sql(QStringLiteral(
        "UPDATE SOL_PARCELAS_API SET CI_PRODUCTOR = NULL, CI_UHC = NULL WHERE CI_SOLICITUD = 3"));
    for (const Caso& c : casos) {
        for (bool cero : {false, true}) {
            SCOPED_TRACE(std::string(c.nombre) + (cero ? " cero" : " vacia"));
            const QString t = QString::fromLatin1(c.tabla);
            // Clears every request's rows from that table, so only the zero row, when inserted, is
            // left.
            sql(QStringLiteral("DELETE FROM ") + t);
            if (cero)
                sql(QStringLiteral("INSERT INTO %1 (CI_SOLICITUD, %2) VALUES (1, 0)")
                        .arg(t, QString::fromLatin1(c.columna)));
            // Reopened after the database changes, so the section is loaded from the new contents.
            abrir(2, 3);
            const int f = anadir(c.numero, c.fila);
            ASSERT_TRUE(guarda(c.numero));
            // In both runs the new row gets 1, and exactly one row of request 3 stores it.
            EXPECT_EQ(celda(c.numero, f, c.celda).toLongLong(), 1);
            EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CI_SOLICITUD = 3 AND "
                                            "%2 = 1")
                                 .arg(t, QString::fromLatin1(c.columna))),
                      1);
        }
    }
}

TEST_F(GuardadoresSecciones, GridUHCsAndParcelUHCsAreNumberedWithinTheRequest) {
    sql(
        QStringLiteral("DELETE FROM SOL_UHCS; INSERT INTO SOL_UHCS (CI_SOLICITUD, CI_UHC, D_UHC) "
                       "VALUES (3, 3, 'Vega'), (3, 7, 'Loma'), (1, 50, 'Lejos')"));
    abrir(2, 3);
    const int nueva = anadir(RejillaUHC, {{"D_UHC", "Ribera"}, {"Modificada", 1}});
    ASSERT_TRUE(guarda(RejillaUHC));
    // Request 1's 50 does not count.
    EXPECT_EQ(celda(RejillaUHC, nueva, "CI_UHC").toLongLong(), 8);
    // The new UHC row reads as unmodified once it has been saved.
    EXPECT_EQ(celda(RejillaUHC, nueva, "Modificada").toInt(), 0);

    // Removing UHC 8 frees the number again, so the UHC the parcels create next is also numbered
    // 8.
    sql(QStringLiteral("DELETE FROM SOL_UHCS WHERE CI_SOLICITUD = 3 AND CI_UHC = 8"));
    abrir(2, 3);
    // Two parcels name one new UHC, one names a stored UHC in other letters, one none.
    const int p1 = anadir(RejillaParcelas, parcela(101, "Alta"));
    const int p2 = anadir(RejillaParcelas, parcela(102, "Alta"));
    // 'VEGA' finds the stored 'Vega' despite the different letter case, so p3 gets UHC 3 and no
    // new UHC is made for it.
    const int p3 = anadir(RejillaParcelas, parcela(103, "VEGA"));
    const int p4 = anadir(RejillaParcelas, parcela(104, ""));
    ASSERT_TRUE(guarda(RejillaParcelas));
    // p1 and p2 name the same new UHC and share its number; only one 'Alta' row is stored.
    EXPECT_EQ(celda(RejillaParcelas, p1, "coduhc").toLongLong(), 8);
    EXPECT_EQ(celda(RejillaParcelas, p2, "coduhc").toLongLong(), 8);
    EXPECT_EQ(celda(RejillaParcelas, p3, "coduhc").toLongLong(), 3);
    EXPECT_TRUE(celda(RejillaParcelas, p4, "coduhc").isNull());
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM SOL_UHCS WHERE D_UHC = 'Alta'")), 1);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM SOL_PARCELAS_API WHERE CI_SOLICITUD = 3 "
                                    "AND CI_UHC IS NULL AND C_POLIGONO = 104")),
              1);
    // Both 'Alta' parcels are stored with the comma decimal surface converted to 1.5.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM SOL_PARCELAS_API WHERE CI_SOLICITUD = 3 "
                                    "AND CI_UHC = 8 AND N_SUPERFICIE = 1.5")),
              2);
    // The UHC grid shows the UHC made for the parcels.
    ASSERT_EQ(d(RejillaUHC).lNumFilas, 3);
    // The UHC made during the parcel save is added after the two stored UHCs.
    EXPECT_EQ(celda(RejillaUHC, 2, "D_UHC").toString(), QStringLiteral("Alta"));
    for (int f : {p1, p4}) EXPECT_EQ(celda(RejillaParcelas, f, "Modificada").toInt(), 0);
}

TEST_F(GuardadoresSecciones, ANewRequestsFirstSaveInsertsEverySkeletonDocument) {
    // A new request with code 9 gets five skeleton document rows before anything is saved.
    abrir(2, 9, true);
    ASSERT_EQ(d(RejillaDocumentos).lNumFilas, 5);
    // The typed date is stored in the database's year first form, as the expected list shows.
    celda(RejillaDocumentos, 1, "Fecha") = QStringLiteral("10/05/2024");
    celda(RejillaDocumentos, 1, "Presentado") = 1;
    ASSERT_TRUE(guarda(RejillaDocumentos));
    QStringList filas;
    auto st = base.bd().prepare(QStringLiteral(
        "SELECT C_DOCUMENTO || ' ' || IFNULL(F_PRESENTACION, '-') || ' ' || L_OBLIGATORIO FROM "
        "SOL_DOCUMENTOS WHERE CI_SOLICITUD = 9 ORDER BY C_DOCUMENTO"));
    while (st.step()) filas << st.text(0);
    // All five skeleton rows are inserted on the first save, not only the changed one; a null date
    // shows as '-', and only 44 is not mandatory.
    EXPECT_EQ(filas, QStringList({"40 - S", "41 2024-05-10 S", "42 - S", "43 - S", "44 - N"}));
    // Each inserted document row reads as stored, so the next save updates rows instead of
    // inserting them.
    for (int f = 0; f < 5; ++f) EXPECT_EQ(celda(RejillaDocumentos, f, "Existe").toInt(), 1);

    // The presented mark removed: stored with no date.
    celda(RejillaDocumentos, 1, "Fecha") = QString();
    celda(RejillaDocumentos, 1, "Presentado") = 0;
    // Now that the row exists, only the Modificado flag makes the save update it.
    celda(RejillaDocumentos, 1, "Modificado") = 1;
    ASSERT_TRUE(guarda(RejillaDocumentos));
    EXPECT_TRUE(valor(QStringLiteral("SELECT F_PRESENTACION FROM SOL_DOCUMENTOS WHERE "
                                     "CI_SOLICITUD = 9 AND C_DOCUMENTO = 41"))
                    .isNull());
    // The second save updated the rows; no document row was added.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM SOL_DOCUMENTOS")), 5);
}

TEST_F(GuardadoresSecciones, AMemberGroupingIsFoundByTheNumberItIsStoredUnder) {
    // A request of type 3 with code 4.
    abrir(3, 4);
    const int f = anadir(RejillaAPIs, {{"C_REGISTRO_API", "0104A1234"},
                                       {"D_API", "API Nueva"},
                                       {"Existe", 0},
                                       {"Modificado", 0}});
    ASSERT_TRUE(guarda(RejillaAPIs));
    // Once inserted, C_REG_API_BD holds the registry number the row is stored under.
    EXPECT_EQ(celda(RejillaAPIs, f, "C_REG_API_BD").toString(), QStringLiteral("0104A1234"));
    const QVariant id =
        valor(QStringLiteral("SELECT Id FROM SOL_APIS_UNION WHERE "
                             "C_REGISTRO_API = '0104A1234'"));
    ASSERT_FALSE(id.isNull());

    // The registry number is changed in the grid, while C_REG_API_BD still holds the stored one,
    // so the update can find the row by it.
    celda(RejillaAPIs, f, "C_REGISTRO_API") = QStringLiteral("0104A9999");
    celda(RejillaAPIs, f, "Modificado") = 1;
    ASSERT_TRUE(guarda(RejillaAPIs));
    // The same Id now holds the new number, and C_REG_API_BD follows it for the next save.
    EXPECT_EQ(valor(QStringLiteral("SELECT C_REGISTRO_API FROM SOL_APIS_UNION WHERE Id = ?"), {id}),
              QStringLiteral("0104A9999"));
    EXPECT_EQ(celda(RejillaAPIs, f, "C_REG_API_BD").toString(), QStringLiteral("0104A9999"));
    // The edit updated the stored row; no row was added for request 4.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM SOL_APIS_UNION WHERE CI_SOLICITUD = 4")),
              3);
}

TEST_F(GuardadoresSecciones, AChangedRowDeletedMeanwhileStopsTheSave) {
    sql(
        QStringLiteral("INSERT INTO SOL_PRODUCTORES_API (CI_SOLICITUD, CI_PRODUCTOR, T_NOMBRE) "
                       "VALUES (3, 15, 'Tercero')"));
    abrir(2, 3);
    ASSERT_EQ(d(RejillaProductores).lNumFilas, 3);
    // The grid still shows producer 15, which is deleted from the database below before any save
    // runs.
    celda(RejillaProductores, 2, "Modificado") = 1;
    // The value 2 marks stored parcel and UHC rows as changed, as in the failure test below.
    celda(RejillaParcelas, 0, "Modificada") = 2;
    celda(RejillaUHC, 0, "Modificada") = 2;
    sql(
        QStringLiteral("DELETE FROM SOL_PRODUCTORES_API WHERE CI_PRODUCTOR = 15; DELETE FROM "
                       "SOL_PARCELAS_API; DELETE FROM SOL_UHCS"));
    const QString noGuardado =
        QStringLiteral("Hay algunos datos que no se han guardado correctamente.");
    // A UHC or parcel says nothing itself: the save says that some data was not saved.
    guion->esperaMensaje(QStringLiteral("Problemas al intentar leer el registro.3"))
        .esperaMensaje(noGuardado)
        .esperaMensaje(noGuardado);
    // Each saver reports failure; the scripted messages must come one per save, in this order.
    EXPECT_FALSE(guarda(RejillaProductores));
    EXPECT_FALSE(guarda(RejillaUHC));
    EXPECT_FALSE(guarda(RejillaParcelas));
    guion->verificar();
}

TEST_F(GuardadoresSecciones, AFailureInAnySaverChangesNothingAndTheNextSaveStoresEachRowOnce) {
    struct Caso {
        const char* nombre;
        int tipo, codigo;
        int numero;
        // The table whose insert is refused for the marked value of a column.
        const char* tablaFallo;
        const char* columnaFallo;
        const char* marca;
        std::vector<Fila> nuevas;  // the last one is refused
        const char* cuentaNuevas;  // counts the new rows stored
        int esperadas;
    };
    // Every case adds a good row and then one the trigger refuses; in the documents case the
    // refused row is the only one added besides the five skeleton rows, so six rows are expected
    // afterwards.
    const Caso casos[] = {
        {"productores",
         2,
         3,
         RejillaProductores,
         "SOL_PRODUCTORES_API",
         "T_NOMBRE",
         "'FALLO'",
         {productor("44444444A", "Bueno"), productor("55555555B", "FALLO")},
         "SELECT COUNT(*) FROM SOL_PRODUCTORES_API WHERE T_NOMBRE IN ('Bueno', 'FALLO')",
         2},
        {"uhc",
         2,
         3,
         RejillaUHC,
         "SOL_UHCS",
         "D_UHC",
         "'FALLO'",
         {{{"D_UHC", "Buena"}, {"Modificada", 1}}, {{"D_UHC", "FALLO"}, {"Modificada", 1}}},
         "SELECT COUNT(*) FROM SOL_UHCS WHERE D_UHC IN ('Buena', 'FALLO')",
         2},
        {"parcelas",
         2,
         3,
         RejillaParcelas,
         "SOL_PARCELAS_API",
         "RECINTO",
         "'FALLO'",
         {parcela(7, "Buena"),
          [] {
              Fila f = parcela(8, "");
              f["recinto"] = "FALLO";
              return f;
          }()},
         "SELECT COUNT(*) FROM SOL_PARCELAS_API WHERE C_POLIGONO IN (7, 8)",
         2},
        {"uhc de parcela",
         2,
         3,
         RejillaParcelas,
         "SOL_UHCS",
         "D_UHC",
         "'FALLA'",
         {parcela(17, "Otra"), parcela(18, "FALLA")},
         "SELECT COUNT(*) FROM SOL_PARCELAS_API WHERE C_POLIGONO IN (17, 18)",
         2},
        {"agrupaciones",
         3,
         4,
         RejillaAPIs,
         "SOL_APIS_UNION",
         "D_API",
         "'FALLO'",
         {{{"C_REGISTRO_API", "1"}, {"D_API", "Buena"}, {"Existe", 0}},
          {{"C_REGISTRO_API", "2"}, {"D_API", "FALLO"}, {"Existe", 0}}},
         "SELECT COUNT(*) FROM SOL_APIS_UNION WHERE D_API IN ('Buena', 'FALLO')",
         2},
        {"documentos",
         2,
         9,
         RejillaDocumentos,
         "SOL_DOCUMENTOS",
         "C_DOCUMENTO",
         "50",
         {{{"C_DOCUMENTO", 50}, {"Obligatorio", 0}, {"Existe", 0}}},
         "SELECT COUNT(*) FROM SOL_DOCUMENTOS WHERE CI_SOLICITUD = 9",
         6},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Only the documents case opens the request as new, so its skeleton rows are inserted in
        // the same save.
        abrir(c.tipo, c.codigo, c.numero == RejillaDocumentos);
        // A stored row changed too, where the section has one.
        if (c.numero == RejillaProductores) celda(c.numero, 0, "Modificado") = 1;
        if (c.numero == RejillaUHC) celda(c.numero, 0, "Modificada") = 2;
        for (const Fila& f : c.nuevas) anadir(c.numero, f);
        // A temporary trigger aborts only the insert of the marked value, so the failure comes
        // after the good row has already been written in the same save.
        sql(QStringLiteral("CREATE TEMP TRIGGER falla BEFORE INSERT ON %1 WHEN NEW.%2 = %3 "
                           "BEGIN SELECT RAISE(ABORT, 'rechazada'); END")
                .arg(QString::fromLatin1(c.tablaFallo), QString::fromLatin1(c.columnaFallo),
                     QString::fromLatin1(c.marca)));
        const QStringList tablas{"SOL_PRODUCTORES_API", "SOL_UHCS", "SOL_PARCELAS_API",
                                 "SOL_APIS_UNION", "SOL_DOCUMENTOS"};
        // Every table and section is recorded, not just the saved one, because the parcel saver
        // also writes UHCs.
        std::map<QString, QStringList> antes;
        for (const QString& t : tablas) antes[t] = tabla(t);
        std::map<int, QStringList> datosAntes;
        for (int n :
             {RejillaProductores, RejillaUHC, RejillaParcelas, RejillaAPIs, RejillaDocumentos})
            datosAntes[n] = seccion(n);

        guion->esperaError();
        EXPECT_FALSE(guarda(c.numero));
        guion->verificar();
        // The failure must undo the good row's insert and leave every key, flag and row in memory
        // as it was.
        for (const QString& t : tablas) EXPECT_EQ(tabla(t), antes[t]) << t.toStdString();
        for (const auto& [n, s] : datosAntes) EXPECT_EQ(seccion(n), s) << n;

        sql(QStringLiteral("DROP TRIGGER falla"));
        // Without the trigger the same state saves: the good row and the row that was refused are
        // each stored once.
        ASSERT_TRUE(guarda(c.numero));
        EXPECT_EQ(cuenta(QString::fromLatin1(c.cuentaNuevas)), c.esperadas);
        EXPECT_FALSE(e->datos(c.numero).bCambio);
        // A second save, with nothing changed, stores no duplicate: the count stays the same.
        ASSERT_TRUE(guarda(c.numero));
        EXPECT_EQ(cuenta(QString::fromLatin1(c.cuentaNuevas)), c.esperadas);
    }
}

TEST_F(GuardadoresSecciones, AWholeSaveStoppedAtTheDocumentsPutsBackTheUHCsItsParcelsMade) {
    // Prepares the database and the view so that GuardarTodo gets as far as the documents section,
    // where the trigger stops it.
    sql(QString::fromUtf8(test::kCabecerasValidas));
    abrir(2, 3);
    test::cabeceraValida(v);
    const int p = anadir(RejillaParcelas, parcela(101, "Nueva"));
    anadir(RejillaDocumentos, {{"C_DOCUMENTO", 50}, {"Obligatorio", 0}, {"Existe", 0}});
    sql(
        QStringLiteral("CREATE TEMP TRIGGER falla BEFORE INSERT ON SOL_DOCUMENTOS BEGIN "
                       "SELECT RAISE(ABORT, 'rechazada'); END"));
    // Recorded before the failing save: the UHC grid, the parcel grid and the stored UHCs.
    const QStringList uhcs = seccion(RejillaUHC), parcelas = seccion(RejillaParcelas);
    const QStringList almacenadas = tabla(QStringLiteral("SOL_UHCS"));

    // The error names the documents saver, so the save got past the parcels before stopping.
    guion->esperaError(QStringLiteral("bGuardarDocumentos"));
    EXPECT_FALSE(GuardarSolicitudApi(*e, v).GuardarTodo(QStringLiteral("GUARDAR")));
    guion->verificar();
    // The UHC the parcel save made has been taken back out of the UHC grid, and the parcel's cells
    // are as they were.
    EXPECT_EQ(seccion(RejillaUHC), uhcs);
    EXPECT_EQ(seccion(RejillaParcelas), parcelas);
    EXPECT_EQ(tabla(QStringLiteral("SOL_UHCS")), almacenadas);

    sql(QStringLiteral("DROP TRIGGER falla"));
    ASSERT_TRUE(GuardarSolicitudApi(*e, v).GuardarTodo(QStringLiteral("GUARDAR")));
    // Request 3's only UHC is 5: the parcel's new one is 6, and shows in the UHC grid.
    EXPECT_EQ(celda(RejillaParcelas, p, "coduhc").toLongLong(), 6);
    // The stored UHC 5 plus the one made for the parcel, with no second copy left over from the
    // failed attempt.
    ASSERT_EQ(d(RejillaUHC).lNumFilas, 2);
    EXPECT_EQ(celda(RejillaUHC, 1, "D_UHC").toString(), QStringLiteral("Nueva"));
    // The parcel section reads as saved once the whole save succeeds.
    EXPECT_FALSE(e->datos(RejillaParcelas).bCambio);
}
