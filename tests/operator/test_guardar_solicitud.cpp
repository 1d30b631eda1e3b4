// The save driver on a database file: which sections a save stores and in what order, and
// that a save is one transaction: a failure anywhere leaves tables and editor as they were.
#include "Guardado.h"

#include "platform/core/NumerosError.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"

#include <algorithm>

namespace {

class GuardarSolicitudPrueba : public Secciones {
  protected:
    // Builds the request of kind tipo under number 900, which every later query filters on. It
    // fixes the clock and fills a header that passes its checks. Only then does it build the
    // driver on the same objects and hand it the sections. The driver keeps working on these, so
    // tests change them after preparar and the driver sees it.
    void preparar(const char* tipo = "O") {
        abrir(tipo, 900);
        // A fixed instant, so anything a save stamps with the current time is the same on every
        // save and every run.
        e.reloj = [] { return QDateTime(QDate(2026, 5, 4), QTime(10, 0)); };
        cabeceraValida(v, 2026);
        guardar = std::make_unique<GuardarSolicitud>(e, v, w);
        guardar->ponSecciones(sec.get());
    }
    // The sections' savers replaced by ones that note their number and succeed, as a saver
    // does: the section ends clean.
    void anotar(std::initializer_list<int> numeros) {
        // Each call to ponGuardador replaces the saver already set for that number. A test can
        // therefore call anotar for every section and then override one, as the services-failure
        // test does. Each saver captures n by value, so it records its own number.
        for (int n : numeros)
            guardar->ponGuardador(n, [this, n](Guardado& g) {
                orden.push_back(n);
                g.seccion(n).bCambio = false;
                return true;
            });
    }
    // Sections with one unchanged row each and their flags set. The activities come first:
    // their first row selects the activity, which reloads the sections that hang on it.
    void pendientes(std::initializer_list<int> numeros, bool cambio = true) {
        // An initializer_list cannot be reordered, hence the copy. stable_partition moves the two
        // activity grids to the front and keeps the others in their given order.
        std::vector<int> orden(numeros);
        std::stable_partition(orden.begin(), orden.end(), [](int n) {
            return n == RejillaActividades || n == RejillaActividadesM;
        });
        // Rows for every grid first, flags in a second pass. An activity's row reloads the
        // sections that hang on it, and that reload then runs before any flag is set.
        for (int n : orden) filas(n, {Fila{{"Modificada", 0}}});
        for (int n : orden) e.datos(n).bCambio = cambio;
    }
    // A required document (Obligatorio 1), not yet presented and not yet existing.
    Fila documento(int codigo) {
        return {{"C_DOCUMENTO", codigo}, {"Presentado", 0}, {"Obligatorio", 1}, {"Existe", 0}};
    }
    // The table name is spliced into the SQL as text, so it is only ever called with literal table
    // names.
    qint64 de900(const char* tabla) {
        return cuenta(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CI_SOLICITUD = 900")
                          .arg(QString::fromLatin1(tabla)));
    }
    // The whole save, with what it must show.
    bool todo() {
        // Verifying guion right after the save checks every message or error the test queued
        // before the call. A queued one that was not raised, or one raised that was not queued,
        // fails the test here.
        const bool r = guardar->bGuardarTodo();
        guion->verificar();
        return r;
    }

    // The driver gets w by reference, so tests flip productores, validar or controlRechaza between
    // saves. Members are destroyed in reverse order, so guardar goes before w.
    VentanaPrueba w;
    std::unique_ptr<GuardarSolicitud> guardar;
    // Section numbers whose recording saver ran, in call order; only anotar's savers append to it.
    std::vector<int> orden;
};

// Every section number the tests hand to anotar and pendientes. This list's order differs from the
// expected save orders, so a match shows the driver imposes its own order.
const std::initializer_list<int> kSecciones = {
    RejillaProductores,  RejillaDocumentos, RejillaMarcas,        RejillaActividades,
    RejillaServTecnicos, RejillaUHC,        RejillaExplotaciones, RejillaManipuladores,
    RejillaObtentores,   RejillaGarantias,  RejillaActividadesM};

// One save-order case: tipo is the request kind, grupo the producers tab, and orden the numbers
// expected in orden.
struct CasoOrden {
    const char* tipo;
    bool grupo;
    std::vector<int> orden;
};

class OrdenGuardado : public GuardarSolicitudPrueba,
                      public ::testing::WithParamInterface<CasoOrden> {};

// Every section has a row and a raised flag, and each is saved by a recording saver, so orden
// shows exactly which sections the driver visits and in what sequence.
TEST_P(OrdenGuardado, TheHeaderThenTheSectionsDueInTheirFixedOrder) {
    const CasoOrden& c = GetParam();
    preparar(c.tipo);
    anotar(kSecciones);
    pendientes(kSecciones);
    // The documents are saved whatever their flag says.
    e.datos(RejillaDocumentos).bCambio = false;
    // Raised here so the check after the save shows a successful save clears it.
    e.datos(RejillaUHC).bAlta = true;
    w.productores = c.grupo;
    ASSERT_TRUE(todo());
    EXPECT_EQ(orden, c.orden);
    EXPECT_EQ(de900("SOLICITUDES"), 1);
    EXPECT_FALSE(e.datos(RejillaUHC).bAlta);
    EXPECT_FALSE(e.bAltaSolicitud());
}

// In each kind, grupo true differs from false only by the extra 1 after 5 and 6. That number
// appears only while w.productores is set. The two kinds differ in the fourth of the false lists
// (4 for "O", 20 for "M"). The remaining numbers and their order are shared.
INSTANTIATE_TEST_SUITE_P(PorTipo, OrdenGuardado,
                         ::testing::Values(CasoOrden{"O", false, {5, 6, 4, 7, 8, 9, 3, 11, 2}},
                                           CasoOrden{"O", true, {5, 6, 1, 4, 7, 8, 9, 3, 11, 2}},
                                           CasoOrden{"M", true, {5, 6, 1, 20, 7, 8, 9, 3, 11, 2}},
                                           CasoOrden{"M", false, {5, 6, 20, 7, 8, 9, 3, 11, 2}}));

// A flag alone is not enough: the driver also needs rows, and a grid with rows but no flag is
// skipped too.
TEST_F(GuardarSolicitudPrueba, AGridWithoutRowsOrWithoutChangesIsNotSaved) {
    preparar();
    anotar(kSecciones);
    // No rows but the flag raised. The empty grid is skipped, and the flag stays raised, as the
    // last check shows.
    filas(RejillaUHC, {});
    e.datos(RejillaUHC).bCambio = true;
    // Rows present but cambio false, so the services stay out of orden.
    pendientes({RejillaServTecnicos}, false);
    pendientes({RejillaExplotaciones});
    ASSERT_TRUE(todo());
    EXPECT_EQ(orden, std::vector<int>{RejillaExplotaciones});
    EXPECT_TRUE(e.datos(RejillaUHC).bCambio);
}

// Uses the real documents step, no recording saver.
TEST_F(GuardarSolicitudPrueba, TheDocumentsAreRewrittenOnEverySave) {
    preparar();
    filas(RejillaDocumentos, {documento(1), documento(4)});
    ASSERT_TRUE(todo());
    EXPECT_EQ(de900("SOL_DOCUMENTOS"), 2);
    // After one stored document is removed behind the editor's back, the next save again leaves
    // exactly two. The step rebuilds the set from the grid's rows, with nothing missed and nothing
    // duplicated.
    sql(QStringLiteral("DELETE FROM SOL_DOCUMENTOS WHERE C_DOCUMENTO = 4"));
    ASSERT_TRUE(todo());
    EXPECT_EQ(de900("SOL_DOCUMENTOS"), 2);
    // With no documents at all the step succeeds and stores none.
    sql(QStringLiteral("DELETE FROM SOL_DOCUMENTOS"));
    filas(RejillaDocumentos, {});
    ASSERT_TRUE(todo());
    EXPECT_EQ(de900("SOL_DOCUMENTOS"), 0);
}

// bGuardar on these numbers has no saver to run. Each returns false, and no section's bAlta is
// cleared by the attempt.
TEST_F(GuardarSolicitudPrueba, ANumberWithoutASaverGivesFalseAndKeepsEveryFlag) {
    preparar();
    for (int n : kSecciones) e.datos(n).bAlta = true;
    for (int numero : {10, 12, 21, -1}) EXPECT_FALSE(guardar->bGuardar(numero)) << numero;
    for (int n : kSecciones) EXPECT_TRUE(e.datos(n).bAlta) << n;
}

TEST_F(GuardarSolicitudPrueba, RefusedChecksSaveNothing) {
    preparar();
    w.validar = false;
    EXPECT_FALSE(todo());
    // A refused window validation leaves the global gValidacionCorrecta true rather than false.
    EXPECT_TRUE(gValidacionCorrecta);
    w.validar = true;
    w.controlRechaza = true;
    EXPECT_FALSE(todo());
    EXPECT_TRUE(gValidacionCorrecta);
    w.controlRechaza = false;
    // Emptying the date makes the header's own field check fail with the message queued next.
    v.textos[QStringLiteral("fpFecha")].clear();
    guion->esperaMensaje(QStringLiteral("El campo Fecha es obligatorio."));
    EXPECT_FALSE(todo());
    // After all three refusals there is still no header row for request 900.
    EXPECT_EQ(de900("SOLICITUDES"), 0);
}

// A handling grouping's producers are saved as a production one's, while their tab is enabled
// (the API mark); without it they are not.
TEST_F(GuardarSolicitudPrueba, AHandlingRequestSavesProducersOnlyWithTheirTab) {
    // Kind "M", with only the producers pending.
    preparar("M");
    anotar(kSecciones);
    pendientes({RejillaProductores});
    w.productores = false;
    ASSERT_TRUE(todo());
    EXPECT_TRUE(orden.empty());
    // Skipped rather than saved, so the flag stays raised and the next save with the tab enabled
    // still finds it pending.
    EXPECT_TRUE(e.datos(RejillaProductores).bCambio);
    w.productores = true;
    ASSERT_TRUE(todo());
    EXPECT_EQ(orden, std::vector<int>{RejillaProductores});
}

// The services saver fails without reporting anything; all other sections record themselves as
// before.
TEST_F(GuardarSolicitudPrueba, AFailureOfTheTechnicalServicesLeavesNothingSaved) {
    preparar();
    anotar(kSecciones);
    guardar->ponGuardador(RejillaServTecnicos, [this](Guardado&) {
        orden.push_back(RejillaServTecnicos);
        return false;
    });
    pendientes(kSecciones);
    // Raised so the check after the failure shows the save left it as it was.
    e.datos(RejillaServTecnicos).bAlta = true;
    // A saver that stops without a report of its own: the driver says so.
    guion->esperaMensaje(QStringLiteral("Hay algunos datos que no se han guardado correctamente."));
    EXPECT_FALSE(todo());
    // Only the services ran. They are the first section the driver saves here, and no saver runs
    // after one fails.
    EXPECT_EQ(orden, std::vector<int>{RejillaServTecnicos});
    EXPECT_EQ(de900("SOLICITUDES"), 0);
    EXPECT_TRUE(e.datos(RejillaServTecnicos).bAlta);
    // The request still reads as not new after the failed save.
    EXPECT_TRUE(e.bAltaSolicitud() == false);
}

// Producers pending together with two parcel rows. The producers' save reloads the parcels, so the
// parcels must be stored first or their pending rows would be lost.
TEST_F(GuardarSolicitudPrueba, PendingParcelsAreSavedBeforeTheProducersReloadThem) {
    preparar();
    anotar(kSecciones);
    int parcelasAlGuardar = -1;
    // Captures by reference and records how many parcel rows the saver sees when it is called. It
    // stores nothing, so a later reload finds no parcels.
    guardar->ponGuardador(RejillaExplotaciones, [&](Guardado& g) {
        parcelasAlGuardar = g.seccion(RejillaExplotaciones).datos.lNumFilas;
        g.seccion(RejillaExplotaciones).bCambio = false;
        return true;
    });
    pendientes({RejillaProductores});
    filas(RejillaExplotaciones, {Fila{{"Modificada", 1}}, Fila{{"Modificada", 2}}});
    e.datos(RejillaExplotaciones).bCambio = true;
    w.productores = true;
    ASSERT_TRUE(todo());
    EXPECT_EQ(parcelasAlGuardar, 2);
    // Then the parcels are the stored ones (none for this request).
    EXPECT_EQ(d(RejillaExplotaciones).lNumFilas, 0);
}

// Stores the new services under the table's next keys, as the services' saver does.
void guardadorServicios(GuardarSolicitud& guardar, db::Connection& bd) {
    // Only rows marked Modificada 1 are stored. Each gets the next CI_SERTEC from siguienteClave,
    // written back into the grid before its insert, and its mark is cleared. Setting the director
    // to "guardado" gives the rollback tests a visible editor change to check. bd is captured by
    // reference and must outlive the driver's use of the saver.
    guardar.ponGuardador(RejillaServTecnicos, [&bd](Guardado& g) {
        DatosRejilla& d = g.seccion(RejillaServTecnicos).datos;
        const int c = d.columna(QStringLiteral("CI_SERTEC"));
        const int m = d.columna(QStringLiteral("Modificada"));
        for (int f = 0; f < d.lNumFilas; ++f) {
            if (d.matriz(m, f).toInt() != 1) continue;
            d.matriz(c, f) = g.siguienteClave(QStringLiteral("SOL_SERVICIOS_TECNICOS"),
                                              QStringLiteral("CI_SERTEC"));
            d.matriz(m, f) = 0;
            bd.execute(QStringLiteral("INSERT INTO SOL_SERVICIOS_TECNICOS (CI_SOLICITUD, "
                                      "CI_SERTEC) VALUES (900, ?)"),
                       {d.matriz(c, f)});
        }
        g.seccion(RejillaServTecnicos).bCambio = false;
        g.vista.ponDirector(QStringLiteral("guardado"));
        return true;
    });
}

TEST_F(GuardarSolicitudPrueba, AServicesSaveGivesTheStoredKey) {
    preparar();
    guardadorServicios(*guardar, base.bd());
    // Row 7 is already stored (Modificada 0). Row 32801 is new and carries a provisional key.
    filas(RejillaServTecnicos,
          {Fila{{"CI_SERTEC", 7}, {"Modificada", 0}}, Fila{{"CI_SERTEC", 32801}, {"Modificada", 1}}});
    e.datos(RejillaServTecnicos).bCambio = true;
    // Request 900 has no stored service: its first is 1, whatever other requests hold.
    EXPECT_EQ(guardar->guardarServTEC_parcial(32801), std::optional<qint64>(1));
    // Asking for stored row 7 gives back 7 unchanged and inserts nothing; the count stays at the
    // one row stored for 32801.
    EXPECT_EQ(guardar->guardarServTEC_parcial(7), std::optional<qint64>(7));
    EXPECT_EQ(de900("SOL_SERVICIOS_TECNICOS"), 1);
}

// A save never joins a transaction the caller has open: were the caller to roll back, the
// editor would show as stored (key, state, clean flag, director line) what the database no
// longer holds, and the next save would skip it. The save is refused and changes nothing; the
// caller rolls back; the next save stores the service.
TEST_F(GuardarSolicitudPrueba, ASaveInsideTheCallersTransactionIsRefusedAndChangesNothing) {
    preparar();
    guardadorServicios(*guardar, base.bd());
    filas(RejillaServTecnicos, {Fila{{"CI_SERTEC", 32800}, {"Modificada", 1}}});
    e.datos(RejillaServTecnicos).bCambio = true;
    v.director = QStringLiteral("antes");
    const auto sinCambios = [&] {
        EXPECT_EQ(celda(RejillaServTecnicos, 0, "CI_SERTEC").toLongLong(), 32800);
        EXPECT_EQ(celda(RejillaServTecnicos, 0, "Modificada").toInt(), 1);
        EXPECT_TRUE(e.datos(RejillaServTecnicos).bCambio);
        EXPECT_EQ(v.director, QStringLiteral("antes"));
    };
    {
        // Opens a transaction on the same connection the driver uses. Both calls inside it are
        // refused with a reported error, before any saver runs.
        db::Transaction llamador(base.bd());
        guion->esperaError(QStringLiteral("otra operación de la base de datos"));
        EXPECT_EQ(guardar->guardarServTEC_parcial(32800), std::nullopt);
        guion->esperaError(QStringLiteral("bGuardarTodo"));
        EXPECT_FALSE(todo());
        sinCambios();
        // Rolls back the caller's own transaction. Since the refused saves wrote nothing, there is
        // nothing of theirs to lose.
        llamador.rollback();
    }
    sinCambios();
    EXPECT_EQ(de900("SOL_SERVICIOS_TECNICOS"), 0);
    // Outside any caller's transaction, the same provisional key now stores the service under key
    // 1, cleans the flag and sets the director.
    EXPECT_EQ(guardar->guardarServTEC_parcial(32800), std::optional<qint64>(1));
    EXPECT_EQ(de900("SOL_SERVICIOS_TECNICOS"), 1);
    EXPECT_FALSE(e.datos(RejillaServTecnicos).bCambio);
    EXPECT_EQ(v.director, QStringLiteral("guardado"));
}

// What the service editor stores with its service (its courses) runs inside the save with the
// stored key; its failure undoes the service too, and the editor's state is put back.
TEST_F(GuardarSolicitudPrueba, TheServiceEditorsStepRunsInsideTheSave) {
    preparar();
    guardadorServicios(*guardar, base.bd());
    filas(RejillaServTecnicos, {Fila{{"CI_SERTEC", -1}, {"Modificada", 1}}});
    e.datos(RejillaServTecnicos).bCambio = true;
    e.iProvisional = -1;
    // The director line as the window shows it.
    v.director = w.textoDirector = QStringLiteral("antes");
    // Inserts a course for the key it is given and changes iProvisional. A failed save must undo
    // both the row and the state change.
    const auto curso = [&](std::optional<qint64> clave) {
        base.bd().execute(QStringLiteral("INSERT INTO SOL_TITULOS_SSTT (CI_SOLICITUD, CI_SERTEC, "
                                         "C_CURSO) VALUES (900, ?, '01')"),
                          {*clave});
        e.iProvisional = 0;
    };
    const auto cursos = [&] {
        return cuenta(QStringLiteral("SELECT COUNT(*) FROM SOL_TITULOS_SSTT WHERE "
                                     "CI_SOLICITUD = 900"));
    };
    struct Caso {
        const char* nombre;
        std::function<bool(std::optional<qint64>)> paso;
        const char* informe;  // nullptr: the step said why itself
    };
    // Two ways the step can fail. It returns false after reporting the cause itself, so no error
    // is queued. Or it throws db::Error, and the driver reports the error's text.
    const Caso fallos[] = {
        {"the step refuses", [&](std::optional<qint64> k) { curso(k); return false; }, nullptr},
        {"the step fails",
         [&](std::optional<qint64> k) -> bool {
             curso(k);
             throw db::Error(errores::Generico, QStringLiteral("curso rechazado"));
         },
         "curso rechazado"},
    };
    // Each pass checks that nothing was stored and the editor is back to -1, mark 1, flag raised,
    // iProvisional -1 and "antes". The second case therefore starts from the same state as the
    // first.
    for (const Caso& c : fallos) {
        SCOPED_TRACE(c.nombre);
        if (c.informe) guion->esperaError(QString::fromUtf8(c.informe));
        EXPECT_EQ(guardar->guardarServTEC_parcial(-1, c.paso), std::nullopt);
        guion->verificar();
        EXPECT_EQ(de900("SOL_SERVICIOS_TECNICOS"), 0);
        EXPECT_EQ(cursos(), 0);
        EXPECT_EQ(celda(RejillaServTecnicos, 0, "CI_SERTEC").toLongLong(), -1);
        EXPECT_EQ(celda(RejillaServTecnicos, 0, "Modificada").toInt(), 1);
        EXPECT_TRUE(e.datos(RejillaServTecnicos).bCambio);
        EXPECT_EQ(e.iProvisional, -1);
        EXPECT_EQ(v.director, QStringLiteral("antes"));
    }
    std::optional<qint64> recibida;
    const auto paso = [&](std::optional<qint64> k) {
        recibida = k;
        curso(k);
        return true;
    };
    // The step receives 1, the stored key, not the provisional -1, so its course row is saved
    // under the service's real key.
    EXPECT_EQ(guardar->guardarServTEC_parcial(-1, paso), std::optional<qint64>(1));
    EXPECT_EQ(recibida, std::optional<qint64>(1));
    EXPECT_EQ(de900("SOL_SERVICIOS_TECNICOS"), 1);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM SOL_TITULOS_SSTT WHERE "
                                    "CI_SOLICITUD = 900 AND CI_SERTEC = 1")),
              1);
}

// The header's own field checks may complete the holder's CIF/NIF; the operator's own service
// is stored with the holder as the header stores it.
TEST_F(GuardarSolicitudPrueba, TheTitledOperatorTakesTheHoldersCifNifAsTheHeaderCheckLeftIt) {
    preparar();
    v.textos[QStringLiteral("fpCifNif")] = QStringLiteral("1234567L");
    // The field check pads the CIF/NIF to nine characters with leading zeros: "1234567L" (eight)
    // becomes "01234567L". Both the header and the operator's own service row hold the padded
    // value. The service row is therefore built from the value left after the header's field
    // checks.
    w.alValidarCampo = [this](const QString& control) {
        if (control == QLatin1String("fpCifNif"))
            v.textos[control] = v.textos[control].rightJustified(9, QLatin1Char('0'));
    };
    filas(RejillaServTecnicos, {Fila{{"CI_SERTEC", -1},
                                     {"T_TIPO", "OPERADOR TITULADO"},
                                     {"C_TITULACION", "T1"},
                                     {"T_TITULACION", "Ingeniero Agrónomo"},
                                     {"T_POSTGRADO", 0},
                                     {"DIRECTOR", 1},
                                     {"Modificada", 1}}});
    e.datos(RejillaServTecnicos).bCambio = true;
    ASSERT_TRUE(todo());
    EXPECT_EQ(base.bd()
                  .scalar(QStringLiteral("SELECT T_CIFNIF_TIT FROM SOLICITUDES WHERE "
                                         "CI_SOLICITUD = 900"))
                  .toString(),
              QStringLiteral("01234567L"));
    EXPECT_EQ(base.bd()
                  .scalar(QStringLiteral("SELECT T_DNINIF_ST FROM SOL_SERVICIOS_TECNICOS WHERE "
                                         "CI_SOLICITUD = 900"))
                  .toString(),
              QStringLiteral("01234567L"));
}

TEST_F(GuardarSolicitudPrueba, SavingTheParcelsAloneFirstStoresPendingUHCs) {
    preparar();
    std::vector<QString> vistas;
    // Runs CompruebaGrabaUHC for the two parcel rows this test puts in the grid, and stops at the
    // first that fails.
    guardar->ponGuardador(RejillaExplotaciones, [&](Guardado& g) {
        for (int fila = 0; fila < 2; ++fila)
            if (!CompruebaGrabaUHC(g, fila)) return false;
        g.seccion(RejillaExplotaciones).bCambio = false;
        return true;
    });
    // A UHC typed in its own grid, with observations and still unsaved.
    filas(RejillaUHC, {Fila{{"D_UHC", "Vega"}, {"T_OBSERVACIONES", "Regadío"}, {"Modificada", 1}}});
    e.datos(RejillaUHC).bCambio = true;
    // Two parcels. "Loma" names a UHC that exists nowhere; "Vega" names the pending one above.
    filas(RejillaExplotaciones,
          {Fila{{"D_UHC", "Loma"}, {"Modificada", 1}}, Fila{{"D_UHC", "Vega"}, {"Modificada", 1}}});
    e.datos(RejillaExplotaciones).bCambio = true;
    // Only the parcels are asked for, yet the pending UHC grid is stored first.
    ASSERT_TRUE(guardar->bGuardar(RejillaExplotaciones));
    // The UHC typed in its grid kept its observations; the parcel's new one was added, and the
    // grid shows both.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM SOL_UHCS WHERE CI_SOLICITUD = 900 AND "
                                    "D_UHC = 'Vega' AND T_OBSERVACIONES = 'Regadío'")),
              1);
    // Two rows, "Vega" once and "Loma" once. The parcel naming "Vega" reuses the typed UHC instead
    // of adding a second.
    EXPECT_EQ(de900("SOL_UHCS"), 2);
    EXPECT_EQ(d(RejillaUHC).lNumFilas, 2);
    EXPECT_FALSE(e.datos(RejillaUHC).bCambio);
}

}  // namespace

namespace {

// A request of each kind with new rows in the header and in every section its kind saves,
// saved while a trigger refuses one marked row of one table.
struct CasoFallo {
    // Request kind, "O" or "M".
    const char* tipo;
    // The table the failing trigger is attached to.
    const char* tabla;
    const char* marca;  // the trigger's condition on the new row
    // True only for the header cases in the instantiation below.
    bool mensaje;       // the driver also says that some data was not saved
};

// What a successful save of each kind stores for request 900: table, request column, rows.
struct Guardadas {
    const char* tabla;
    // The column that holds the request's number, which differs per table: CI_SOLICITUD_PARA for
    // handlers, CI_SOLICITUD_DE for suppliers.
    const char* solicitud;
    qint64 filas;
};
// Counts follow SetUp. There are two services and the one course row, three UHCs (the grid's two
// and "Sierra", which a parcel names), and two each of producers, parcels, handlers, guarantees
// and documents.
const Guardadas kGuardadasO[] = {{"SOLICITUDES", "CI_SOLICITUD", 1},
                                 {"SOL_SERVICIOS_TECNICOS", "CI_SOLICITUD", 2},
                                 {"SOL_TITULOS_SSTT", "CI_SOLICITUD", 1},
                                 {"SOL_UHCS", "CI_SOLICITUD", 3},
                                 {"SOL_PRODUCTORES_API", "CI_SOLICITUD", 2},
                                 {"SOL_ACTIVIDADES", "CI_SOLICITUD", 1},
                                 {"SOL_EXPLOTACIONES_AGRARIAS", "CI_SOLICITUD", 2},
                                 {"SOL_OPER_MANIPULADORES", "CI_SOLICITUD_PARA", 2},
                                 {"SOL_GARANTIA_ACTIVIDADES", "CI_SOLICITUD", 2},
                                 {"SOL_DOCUMENTOS", "CI_SOLICITUD", 2}};
// For "M": one activity, two handlers, two suppliers, two trade marks and two documents.
const Guardadas kGuardadasM[] = {{"SOLICITUDES", "CI_SOLICITUD", 1},
                                 {"SOL_ACTIVIDADES_M", "CI_SOLICITUD", 1},
                                 {"SOL_OPER_MANIPULADORES_M", "CI_SOLICITUD_PARA", 2},
                                 {"SOL_OPER_PROVEEDORES", "CI_SOLICITUD_DE", 2},
                                 {"SOL_MARCAS_COMERCIALES_M", "CI_SOLICITUD", 2},
                                 {"SOL_DOCUMENTOS", "CI_SOLICITUD", 2}};

// A new external service. provisional is the grid's key until the save assigns a stored one; SetUp
// gives -1 and -2.
Fila servicio(qint64 provisional, const char* razonSocial) {
    return {{"CI_SERTEC", provisional},
            {"T_TIPO", "SERVICIO TÉCNICO EXTERNO"},
            {"C_TITULACION", "T2"},
            {"T_TITULACION", "Ingeniero Técnico"},
            {"T_POSTGRADO", 0},
            {"T_CIFNIF", "B99999999"},
            {"T_RAZONSOCIAL", QString::fromUtf8(razonSocial)},
            {"DIRECTOR", 0},
            {"Modificada", 1}};
}
// Parcels differ only in number and named UHC; every other column is the same.
Fila parcelaOlivar(int parcela, const char* uhc) {
    return {{"C_PROVINCIA", 41},    {"C_MUNICIPIO", 905}, {"C_POLIGONO", 3},
            {"C_PARCELA", parcela}, {"RECINTO", "2"},     {"C_VARIEDAD", 4},
            {"N_SUPERFICIE", 2.0},  {"C_UNIDAD", "HAS."}, {"C_NORDENCE", "1"},
            {"C_DIGOPC", "0"},      {"D_UHC", uhc},       {"TIPO_SUPERFICIE", "Secano"},
            {"Modificada", 1},      {"C_REGLAMENTO", 10}, {"C_PRODUCTO", "300"}};
}
// N_CANTIDAD is comma-decimal text, so the save has to accept that form.
Fila operadorNuevo(const char* nombre) {
    return {{"C_REGISTRO", "01/04-00123"},
            {"T_NOMBRE", QString::fromLatin1(nombre)},
            {"N_CANTIDAD", "10,50"},
            {"T_REGISTRO_IND", "RI-7"},
            {"Modificada", 1}};
}

class FalloGuardado : public GuardarSolicitudPrueba,
                      public ::testing::WithParamInterface<CasoFallo> {
  protected:
    // Every section the kind saves gets new rows and a raised flag, so a trigger on any table
    // below meets a row to refuse.
    void SetUp() override {
        const bool o = GetParam().tipo == std::string("O");
        preparar(GetParam().tipo);
        // The activity first: its first row selects it, which reloads the sections that hang
        // on it.
        if (o) {
            filas(RejillaActividades, {con(olivar, "Modificada", 1)});
            e.datos(RejillaActividades).bCambio = true;
            pendiente(RejillaServTecnicos,
                      {servicio(-1, "Asesores SL"), servicio(-2, "Campo Técnico SL")});
            // The course grid is filled by hand. Its row holds -2, the same provisional key as the
            // second service, and its counts are set from the matrix so they match the row just
            // added.
            DatosRejilla& cursos = e.cursos.datosCursos;
            cursos.matriz.anadirFila({QVariant(), -2, QStringLiteral("01"), QStringLiteral("Curso"),
                                      QStringLiteral("2024-02-01"), 1, QVariant(), 3});
            cursos.lNumFilas = cursos.matriz.filas();
            cursos.lNumColumnas = CursosServicios::kColumnas;
            pendiente(RejillaUHC, {Fila{{"D_UHC", "Vega"}, {"Modificada", 1}},
                                   Fila{{"D_UHC", "Loma"}, {"Modificada", 1}}});
            e.datos(RejillaUHC).bAlta = true;
            // The producers tab is enabled so the producers are part of the save.
            w.productores = true;
            pendiente(RejillaProductores, {productorNuevo("Ana"), productorNuevo("Blas")});
            // The second parcel names a UHC that the parcel saver creates.
            pendiente(RejillaExplotaciones,
                      {parcelaOlivar(44, "Vega"), parcelaOlivar(45, "Sierra")});
            pendiente(RejillaManipuladores,
                      {operadorNuevo("Almazara Uno"), operadorNuevo("Almazara Dos")});
            // One amount as a number and one as comma-decimal text, so both forms go through the
            // guarantees' save.
            pendiente(RejillaGarantias,
                      {Fila{{"C_GARANTIA", 1}, {"N_CANTIDAD", 5.0}, {"Modificada", 1}},
                       Fila{{"C_GARANTIA", 2}, {"N_CANTIDAD", "1,5"}, {"Modificada", 1}}});
        } else {
            pendiente(RejillaActividadesM, {Fila{{"C_TIPOACT", 1},
                                                 {"C_REGLAMENTO", 10},
                                                 {"C_PRODUCTO", "300"},
                                                 {"C_GARANTIA", 2},
                                                 {"CI_SERTEC", 9},
                                                 {"N_CANTIDAD", 100.0},
                                                 {"Modificada", 1}}});
            pendiente(RejillaManipuladores,
                      {operadorNuevo("Envasadora Uno"), operadorNuevo("Envasadora Dos")});
            pendiente(RejillaObtentores,
                      {operadorNuevo("Cosechero Uno"), operadorNuevo("Cosechero Dos")});
            pendiente(RejillaMarcas, {Fila{{"T_MARCA_COMERCIAL", "ALBA"}, {"Modificada", 1}},
                                      Fila{{"T_MARCA_COMERCIAL", "OCASO"}, {"Modificada", 1}}});
        }
        // Documents are given for both kinds.
        filas(RejillaDocumentos, {documento(1), documento(4)});
        // The window's director line as the form shows it.
        v.director = w.textoDirector;
    }
    // Inserting the case's marked row fails.
    void fallaEn(const CasoFallo& c) {
        // A temporary trigger aborts the insert of a matching row with an error. The name fallo is
        // dropped before the second save, so it is set at most once per test.
        sql(QStringLiteral("CREATE TEMP TRIGGER fallo BEFORE INSERT ON %1 WHEN %2 BEGIN SELECT "
                           "RAISE(ABORT, 'fila marcada'); END")
                .arg(QString::fromLatin1(c.tabla), QString::fromUtf8(c.marca)));
    }
    void pendiente(int n, const std::vector<Fila>& f) {
        filas(n, f);
        e.datos(n).bCambio = true;
    }
    // Every row of every listed table, ordered by rowid and prefixed with its table's name.
    // Comparing two snapshots shows any row inserted, removed or changed. Tables of both kinds are
    // read, so a stray write to the other kind's tables also shows.
    QStringList tablas() {
        QStringList r;
        for (const char* t :
             {"SOLICITUDES", "SOL_SERVICIOS_TECNICOS", "SOL_TITULOS_SSTT", "SOL_UHCS",
              "SOL_PRODUCTORES_API", "SOL_ACTIVIDADES", "SOL_EXPLOTACIONES_AGRARIAS",
              "SOL_OPER_MANIPULADORES", "SOL_GARANTIA_ACTIVIDADES", "SOL_ACTIVIDADES_M",
              "SOL_OPER_MANIPULADORES_M", "SOL_OPER_PROVEEDORES", "SOL_MARCAS_COMERCIALES_M",
              "SOL_DOCUMENTOS"}) {
            auto st = base.bd().prepare(
                QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(QString::fromLatin1(t)));
            while (st.step()) {
                QStringList fila;
                for (int c = 0; c < st.columnCount(); ++c) fila << st.value(c).toString();
                r << QString::fromLatin1(t) + QLatin1Char(' ') + fila.join(QLatin1Char('|'));
            }
        }
        return r;
    }
    // Only the first lNumFilas rows are read. Nulls become "<nulo>", so a null and an empty string
    // compare as different.
    static QStringList celdas(const DatosRejilla& d) {
        QStringList r;
        for (int f = 0; f < d.lNumFilas; ++f) {
            QStringList c;
            for (int k = 0; k < d.matriz.columnas(); ++k) {
                const QVariant& v = d.matriz(k, f);
                c << (v.isNull() ? QStringLiteral("<nulo>") : v.toString());
            }
            r << c.join(QLatin1Char('|'));
        }
        return r;
    }
    // A snapshot of the editor: each section's row count, flags, shown grid rows (-1 without a
    // grid) and cells, then the courses, the activity labels and the director line. Any state a
    // failed save left changed makes it differ.
    QStringList editor() {
        QStringList r;
        for (const Seccion& s : e.secciones()) {
            const DatosSeccion& d = *s.estado;
            r << QStringLiteral("%1: %2 filas, cambio %3, alta %4, rejilla %5")
                     .arg(s.numero)
                     .arg(d.datos.lNumFilas)
                     .arg(d.bCambio)
                     .arg(d.bAlta)
                     .arg(s.jgr ? s.jgr->numFilas() : -1);
            r << celdas(d.datos);
        }
        r << QStringLiteral("cursos") << celdas(e.cursos.datosCursos);
        r << QStringLiteral("actividad %1 %2 %3 %4 %5 %6 %7")
                 .arg(e.lblCodReg, e.lblCodProd, e.lblCodTipoActiv_M, e.lblCodReg_M, e.lblCodProd_M,
                      e.lblCodGarantia_M, e.lblCodSerTec_M);
        r << v.director;
        return r;
    }
    // The expected counts for the kind under test, with their number written into n.
    const Guardadas* guardadas(size_t& n) const {
        if (GetParam().tipo == std::string("O")) {
            n = std::size(kGuardadasO);
            return kGuardadasO;
        }
        n = std::size(kGuardadasM);
        return kGuardadasM;
    }
};

TEST_P(FalloGuardado, AFailureAnywhereLeavesTablesAndEditorAsTheyWereAndTheNextSaveStoresAll) {
    const CasoFallo& c = GetParam();
    fallaEn(c);
    const QStringList antesTablas = tablas();
    const QStringList antesEditor = editor();
    // Any error is accepted, whatever its text.
    guion->esperaError();
    if (c.mensaje)
        guion->esperaMensaje(
            QStringLiteral("Hay algunos datos que no se han guardado correctamente."));
    EXPECT_FALSE(todo());
    // The trigger aborted one row, yet no table and no part of the editor keeps anything from the
    // failed save.
    EXPECT_EQ(tablas(), antesTablas);
    EXPECT_EQ(editor(), antesEditor);

    // With the trigger gone, the same editor must store everything. The failed attempt left
    // nothing that blocks or duplicates a retry.
    sql(QStringLiteral("DROP TRIGGER fallo"));
    ASSERT_TRUE(todo());
    size_t n = 0;
    const Guardadas* g = guardadas(n);
    for (size_t i = 0; i < n; ++i)
        EXPECT_EQ(
            cuenta(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = 900")
                       .arg(QString::fromLatin1(g[i].tabla), QString::fromLatin1(g[i].solicitud))),
            g[i].filas)
            << g[i].tabla;
    if (c.tipo == std::string("O")) {
        // The UHCs took the keys the first save had given them: the grid's two, then the one
        // a parcel named; the grid shows all three.
        std::map<QString, qint64> uhcs;
        // Keyed by name, so the check does not depend on the order of the grid's rows.
        for (int f = 0; f < d(RejillaUHC).lNumFilas; ++f)
            uhcs[celda(RejillaUHC, f, "D_UHC").toString()] =
                celda(RejillaUHC, f, "CI_UHC").toLongLong();
        EXPECT_EQ(uhcs, (std::map<QString, qint64>{{QStringLiteral("Vega"), 1},
                                                   {QStringLiteral("Loma"), 2},
                                                   {QStringLiteral("Sierra"), 3}}));
    }
    // After the complete save, every section is clean and none is new.
    for (const Seccion& s : e.secciones()) {
        EXPECT_FALSE(s.estado->bCambio) << s.numero;
        EXPECT_FALSE(s.estado->bAlta) << s.numero;
    }
}

INSTANTIATE_TEST_SUITE_P(
    PorSeccion, FalloGuardado,
    ::testing::Values(
        CasoFallo{"O", "SOLICITUDES", "NEW.CI_SOLICITUD = 900", true},
        CasoFallo{"O", "SOL_SERVICIOS_TECNICOS", "NEW.T_RAZONSOCIAL LIKE 'Campo%'", false},
        CasoFallo{"O", "SOL_TITULOS_SSTT", "NEW.C_CURSO = '01'", false},
        CasoFallo{"O", "SOL_UHCS", "NEW.D_UHC = 'Loma'", false},
        CasoFallo{"O", "SOL_PRODUCTORES_API", "NEW.T_NOMBRE = 'Blas'", false},
        CasoFallo{"O", "SOL_ACTIVIDADES", "NEW.C_PRODUCTO = '300'", false},
        CasoFallo{"O", "SOL_EXPLOTACIONES_AGRARIAS", "NEW.C_PARCELA = 45", false},
        // The UHC a parcel names, created by the parcel saver.
        CasoFallo{"O", "SOL_UHCS", "NEW.D_UHC = 'Sierra'", false},
        CasoFallo{"O", "SOL_OPER_MANIPULADORES", "NEW.T_NOMBRE = 'Almazara Dos'", false},
        CasoFallo{"O", "SOL_GARANTIA_ACTIVIDADES", "NEW.C_GARANTIA = 2", false},
        CasoFallo{"O", "SOL_DOCUMENTOS", "NEW.C_DOCUMENTO = 4", false},
        CasoFallo{"M", "SOLICITUDES", "NEW.CI_SOLICITUD = 900", true},
        CasoFallo{"M", "SOL_ACTIVIDADES_M", "NEW.C_PRODUCTO = '300'", false},
        CasoFallo{"M", "SOL_OPER_MANIPULADORES_M", "NEW.T_NOMBRE = 'Envasadora Dos'", false},
        CasoFallo{"M", "SOL_OPER_PROVEEDORES", "NEW.T_NOMBRE = 'Cosechero Dos'", false},
        CasoFallo{"M", "SOL_MARCAS_COMERCIALES_M", "NEW.T_MARCA_COMERCIAL = 'OCASO'", false},
        CasoFallo{"M", "SOL_DOCUMENTOS", "NEW.C_DOCUMENTO = 4", false}),
    [](const ::testing::TestParamInfo<CasoFallo>& i) {
        // The index is part of the name because "O" has two SOL_UHCS cases. Kind and table alone
        // would collide.
        return std::string(i.param.tipo) + "_" + i.param.tabla + "_" + std::to_string(i.index);
    });

// Saved alone, the parcels keep only the columns their save writes: a failure inside it (the
// parcel's insert, or the UHC it creates) still puts every section back as it was.
class FalloParcelas : public FalloGuardado {};

TEST_P(FalloParcelas, AFailedParcelsSaveAloneLeavesTablesAndEditorAsTheyWere) {
    const CasoFallo& c = GetParam();
    fallaEn(c);
    const QStringList antesTablas = tablas();
    const QStringList antesEditor = editor();
    guion->esperaError();
    // Saving the parcels alone fails on the parcel's own insert or on the UHC the parcel creates,
    // and the snapshots after it must match those before.
    EXPECT_FALSE(guardar->bGuardar(RejillaExplotaciones));
    EXPECT_EQ(tablas(), antesTablas);
    EXPECT_EQ(editor(), antesEditor);
}

INSTANTIATE_TEST_SUITE_P(
    SoloParcelas, FalloParcelas,
    ::testing::Values(CasoFallo{"O", "SOL_EXPLOTACIONES_AGRARIAS", "NEW.C_PARCELA = 45", false},
                      CasoFallo{"O", "SOL_UHCS", "NEW.D_UHC = 'Sierra'", false}),
    [](const ::testing::TestParamInfo<CasoFallo>& i) {
        // The kind is left out of the name because both cases are "O".
        return std::string(i.param.tabla) + "_" + std::to_string(i.index);
    });

}  // namespace
