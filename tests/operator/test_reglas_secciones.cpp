// The cell rules of the operator, trade-mark, UHC, guarantee and technical-service grids.
#include "Secciones.h"

#include "operator/ReglasSecciones.h"

namespace {

// Adds to the shared Secciones fixture a helper that writes one cell of a grid's current row
// through MeteValorR and checks the returned verdict against the global validation flag.
class Reglas : public Secciones {
  protected:
    // Writes a cell of the current row; whether the grid took it, with the messages expected.
    bool escribe(int n, const char* clave, const QVariant& valor, const char* mensaje = nullptr,
                 int veces = 1) {
        // The expected message is queued `veces` times before the write, so a rule that shows it
        // more than once is matched; with no message none is queued.
        for (int i = 0; mensaje && i < veces; ++i) guion->esperaMensaje(QString::fromUtf8(mensaje));
        // Set before each write so a refusal left by an earlier write cannot make the comparison
        // below agree by chance.
        gValidacionCorrecta = true;
        const bool ok = MeteValorR(r(n), QString::fromLatin1(clave), valor);
        // A refusal must both return false and clear gValidacionCorrecta; an acceptance must leave
        // the flag true.
        EXPECT_EQ(ok, gValidacionCorrecta);
        return ok;
    }
};

// Leading text of the refusal for one quantity above the activity's; kSuma below is the one for
// the section's sum above it.
const char* kMayor = "La cantidad manipulada no puede ser mayor";
const char* kSuma = "La suma de cantidades manipuladas";

TEST_F(Reglas, HandlerRegisterNumbersAreComparedAsTheirNineDigits) {
    abrir();
    filas(RejillaActividades, {olivar});
    filas(RejillaManipuladores, {{{"C_REGISTRO", "01/04-00123"}}, {{"C_REGISTRO", "021111111"}}});
    r(RejillaManipuladores).ponFilaActual(2);
    // Row 1 holds "01/04-00123"; with '/' and '-' dropped that is 010400123, so the same number on
    // row 2 is a repeat.
    EXPECT_FALSE(escribe(RejillaManipuladores, "C_REGISTRO", "010400123",
                         "No puede repetir el operador manipulador."));
    // Its own number written again, and an empty one, pass.
    EXPECT_TRUE(escribe(RejillaManipuladores, "C_REGISTRO", "021111111"));
    EXPECT_TRUE(escribe(RejillaManipuladores, "C_REGISTRO", ""));
    // The second row is empty so that row 2 exists to be made current.
    filas(RejillaObtentores, {{{"C_REGISTRO", "01/04-00123"}}, {}});
    r(RejillaObtentores).ponFilaActual(2);
    EXPECT_FALSE(escribe(RejillaObtentores, "C_REGISTRO", "010400123",
                         "No puede repetir el operador obtentor."));
}

// Each case sets the activity's quantity and the handler rows, then writes on one row. Example
// "sum with another row": 100 on row 1 plus row 2's 1 gives 101 > 100. "Sum that fits exactly":
// 1,1 + 2,2 against 3,3 passes because, as the comment in the table says, the sums hold four
// decimals; plain doubles would give 3,3000000000000003.
TEST_F(Reglas, HandledQuantitiesStayWithinTheActivitysQuantity) {
    struct Caso {
        const char* nombre;
        QVariant actividad;
        std::vector<QVariant> otras;  // the section's rows
        // Row 1 writing 90 over its own 90 counts only the other rows (90 + 10 = 100); the new-row
        // line counts all of them (90 + 10 + 1 = 101).
        int actual;                   // current row; -1 the new-row line
        QVariant nueva;
        const char* mensaje;
    };
    const Caso casos[] = {
        {"equal passes", 100.0, {QVariant()}, 1, "100", nullptr},
        {"one more refused", 100.0, {QVariant()}, 1, "101", kMayor},
        {"sum with another row", 100.0, {QVariant(), 1.0}, 1, "100", kSuma},
        {"sum that fits", 100.0, {QVariant(), 40.0}, 1, "60", nullptr},
        {"sum that fits exactly", 3.3, {QVariant(), 1.1}, 1, "2,2", nullptr},
        {"empty activity quantity", QVariant(), {QVariant()}, 1, "1", kMayor},
        {"empty activity, zero", QVariant(), {QVariant()}, 1, "0", nullptr},
        {"own previous quantity left out", 100.0, {90.0, 10.0}, 1, "90", nullptr},
        {"new-row line counts every row", 100.0, {90.0, 10.0}, -1, "1", kSuma},
        // Beyond the range the sums hold (four decimals in 64 bits) nothing is compared: the
        // quantity is refused saying so.
        {"beyond the sums' range", 100.0, {QVariant()}, 1, "1.000.000.000.000.000",
         "La cantidad no puede ser mayor de 922.337.203.685.477,5807."},
        {"a sum beyond the range", 900000000000000.0, {QVariant(), 500000000000000.0}, 1,
         "500.000.000.000.000",
         "La suma de las cantidades no puede ser mayor de 922.337.203.685.477,5807."},
    };
    // The limit in the range messages is the largest signed 64-bit integer read with four decimals
    // (9223372036854775807 / 10000).
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        abrir();
        filas(RejillaActividades, {con(olivar, "N_CANTIDAD", c.actividad)});
        std::vector<Fila> f;
        for (const QVariant& q : c.otras) f.push_back({{"N_CANTIDAD", q}});
        filas(RejillaManipuladores, f);
        // Adding is allowed before the new-row line is made current.
        if (c.actual == -1) r(RejillaManipuladores).ponPermitirAnadir(true);
        r(RejillaManipuladores).ponFilaActual(c.actual == -1 ? kLineaNueva : c.actual);
        EXPECT_EQ(escribe(RejillaManipuladores, "N_CANTIDAD", c.nueva, c.mensaje),
                  c.mensaje == nullptr);
    }
}

TEST_F(Reglas, SuppliersOfHandlerProducerTypesTakeAnyQuantity) {
    // The delete comes first so the insert of T1 and T2 cannot collide with rows already in the
    // table.
    sql(QStringLiteral("DELETE FROM TIPOS_ACTIVIDADES WHERE C_TIPOACT IN ('T1', 'T2')"));
    sql(
        QStringLiteral("INSERT INTO TIPOS_ACTIVIDADES (C_TIPOACT, T_TIPOPRODUCTO, "
                       "T_TIPOPRODUCTOR) VALUES ('T1', 'S', 'M'), ('T2', 'S', 'P')"));
    abrir("M");
    // T1 is of producer type 'M': its suppliers' quantity of 500 over an activity of 10 is
    // accepted; under T2, of type 'P', the same write is refused.
    filas(RejillaActividadesM, {{{"C_TIPOACT", "T1"}, {"N_CANTIDAD", 10.0}}});
    filas(RejillaObtentores, {{}});
    EXPECT_TRUE(escribe(RejillaObtentores, "N_CANTIDAD", "500"));
    filas(RejillaActividadesM, {{{"C_TIPOACT", "T2"}, {"N_CANTIDAD", 10.0}}});
    EXPECT_FALSE(
        escribe(RejillaObtentores, "N_CANTIDAD", "500", "La cantidad provista no puede ser mayor"));
}

// Names are compared as the tables' "ES" collation compares them (no regard to case or
// accents, ñ a letter of its own): what the grid lets through, the table must take.
TEST_F(Reglas, TradeMarksAndUHCNamesAreUniqueUnderTheTablesCollation) {
    struct Caso {
        const char* nuevo;
        bool repetido;
    };
    const char* kMarcas = "No puede repetir las marcas comerciales.";
    const char* kUHC = "No pueden existir unidades homogéneas de cultivo con la misma descripción.";
    // The other row holds "CAFÉ" (brands) or "Vega" (UHCs); the current row is "Sol".
    const std::pair<const char*, std::vector<Caso>> porSeccion[] = {
        {"marcas",
         {{"CAFÉ", true}, {"CAFE", true}, {"café", true}, {"Cafe ", false}, {"Sol", false},
          {"sol", false}, {"Cafés", false}}},
        {"uhc", {{"VEGÁ", true}, {"vega", true}, {"Vegà", true}, {"Vega2", false}, {"", false}}},
    };
    for (const auto& [seccion, casos] : porSeccion) {
        const bool marcas = seccion == std::string("marcas");
        const int n = marcas ? RejillaMarcas : RejillaUHC;
        const char* clave = marcas ? "T_MARCA_COMERCIAL" : "D_UHC";
        abrir(marcas ? "M" : "O");
        // Row 1 holds the name every case compares against; row 2, "Sol", is the row written.
        filas(n, {{{QString::fromLatin1(clave), marcas ? "CAFÉ" : "Vega"}},
                  {{QString::fromLatin1(clave), "Sol"}}});
        // "Cafe " with a trailing space and "Cafés" count as other names, and "sol" over the row's
        // own "Sol" passes.
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(seccion) + " " + c.nuevo);
            r(n).ponFilaActual(2);
            EXPECT_EQ(escribe(n, clave, QString::fromUtf8(c.nuevo),
                              c.repetido ? (marcas ? kMarcas : kUHC) : nullptr),
                      !c.repetido);
            // Checked after each case so an expected message left unshown is reported under that
            // case's trace.
            guion->verificar();
        }
    }
    // Ñ is a letter of its own: "Año" and "Ano" are two names.
    filas(RejillaUHC, {{{"D_UHC", "Año"}}, {{"D_UHC", "Sol"}}});
    r(RejillaUHC).ponFilaActual(2);
    EXPECT_TRUE(escribe(RejillaUHC, "D_UHC", "ANO"));
    EXPECT_FALSE(escribe(RejillaUHC, "D_UHC", "AÑO", kUHC));
    // A row written again with its own name in other letters, and its quantity, pass.
    abrir("M");
    filas(RejillaMarcas, {{{"T_MARCA_COMERCIAL", "L'Horta"}}, {{"T_MARCA_COMERCIAL", "Sol"}}});
    // Row 1's own name in capitals passes: a row is not compared with itself, apostrophe included.
    EXPECT_TRUE(escribe(RejillaMarcas, "T_MARCA_COMERCIAL", "L'HORTA"));
    EXPECT_TRUE(escribe(RejillaMarcas, "N_CANTIDAD", "7"));
    EXPECT_EQ(textoTotalUHC(3), QStringLiteral("Total UHC: 3"));
}

TEST_F(Reglas, TwoTechniciansCannotShareACifNifWrittenInAnotherCase) {
    abrir();
    // The rows' CIF/NIFs differ only in letter case from the values written below.
    filas(RejillaServTecnicos, {{{"T_DNINIF_ST", "12345678Z"}}, {{"T_DNINIF_ST", "X1234567L"}}});
    r(RejillaServTecnicos).ponFilaActual(2);
    EXPECT_FALSE(escribe(RejillaServTecnicos, "T_DNINIF_ST", "12345678z",
                         "Ya existe un técnico con ese CIF/NIF."));
    EXPECT_TRUE(escribe(RejillaServTecnicos, "T_DNINIF_ST", "x1234567l"));
}

TEST_F(Reglas, AUHCNamedByAParcelOfTheSelectedActivityIsInUse) {
    abrir();
    // The parcels grid names a parcel's UHC by its description.
    if (r(RejillaExplotaciones).posicionColumna(QStringLiteral("D_UHC")) < 1)
        r(RejillaExplotaciones).anadirColumna(QStringLiteral("D_UHC"));
    filas(RejillaUHC, {{{"D_UHC", "Norte"}}, {{"D_UHC", "Sur"}}});
    filas(RejillaExplotaciones, {{{"D_UHC", "Sur"}}});
    // Before row 2 is made current, only "Sur" is named by a parcel, so the UHC checked here is
    // not in use.
    EXPECT_FALSE(UHCEnUso(e));
    r(RejillaUHC).ponFilaActual(2);
    EXPECT_TRUE(UHCEnUso(e));
    // The parcel saver links "SÚR" to this UHC: it names it too.
    filas(RejillaExplotaciones, {{{"D_UHC", "SÚR"}}});
    EXPECT_TRUE(UHCEnUso(e));
    // Parcels of other activities are not loaded: nothing names it.
    filas(RejillaExplotaciones, {});
    EXPECT_FALSE(UHCEnUso(e));
}

TEST_F(Reglas, GuaranteesAreUniqueTakeTheirCodeAndStayWithinTheActivity) {
    sql(QStringLiteral("DELETE FROM IDENTIFICACION_GARANTIAS WHERE C_GARANTIA IN (901, 902)"));
    sql(
        QStringLiteral("INSERT INTO IDENTIFICACION_GARANTIAS (C_GARANTIA, D_GARANTIA) VALUES "
                       "(901, 'Producción d''origen'), (902, 'Otra')"));
    abrir();
    filas(RejillaActividades, {olivar});
    filas(RejillaGarantias, {{{"D_GARANTIA", "Otra"}, {"C_GARANTIA", 902}, {"N_CANTIDAD", 60.0}},
                             {{"C_GARANTIA", 5}}});
    r(RejillaGarantias).ponFilaActual(2);
    EXPECT_FALSE(escribe(RejillaGarantias, "D_GARANTIA", "Otra", "No puede repetir la garantía."));
    EXPECT_EQ(vDameValorR(r(RejillaGarantias), QStringLiteral("C_GARANTIA")).toInt(), 5);
    // A name missing from the guarantees table is accepted and leaves the code at 5; a name found
    // in it, as below, takes that row's code, 901.
    EXPECT_TRUE(escribe(RejillaGarantias, "D_GARANTIA", "Sin tabla"));
    EXPECT_EQ(vDameValorR(r(RejillaGarantias), QStringLiteral("C_GARANTIA")).toInt(), 5);
    EXPECT_TRUE(escribe(RejillaGarantias, "D_GARANTIA", "Producción d'origen"));
    EXPECT_EQ(vDameValorR(r(RejillaGarantias), QStringLiteral("C_GARANTIA")).toInt(), 901);

    // 60 + 40 fill the activity's 100; one more is refused by the sum.
    const char* mayor = "La cantidad garantizada no puede ser mayor";
    const char* suma = "La suma de cantidades garantizadas";
    // The activity holds 100 and row 1 holds 60: 101 fails alone, 60 + 41 = 101 fails as a sum, 60
    // + 40 = 100 passes.
    EXPECT_FALSE(escribe(RejillaGarantias, "N_CANTIDAD", "101", mayor));
    EXPECT_FALSE(escribe(RejillaGarantias, "N_CANTIDAD", "41", suma));
    EXPECT_TRUE(escribe(RejillaGarantias, "N_CANTIDAD", "40"));
    // From row 1 the other row's 40 is counted: 60 passes, 61 gives 101.
    r(RejillaGarantias).ponFilaActual(1);
    EXPECT_TRUE(escribe(RejillaGarantias, "N_CANTIDAD", "60"));
    EXPECT_FALSE(escribe(RejillaGarantias, "N_CANTIDAD", "61", suma));
    // With no activity quantity any positive amount is refused, and an empty amount passes.
    filas(RejillaActividades, {con(olivar, "N_CANTIDAD", QVariant())});
    filas(RejillaGarantias, {{}});
    EXPECT_FALSE(escribe(RejillaGarantias, "N_CANTIDAD", "1", mayor));
    EXPECT_TRUE(escribe(RejillaGarantias, "N_CANTIDAD", ""));
}

TEST_F(Reglas, TechnicalServiceTypesAndIdentities) {
    abrir();
    bool api = false;
    // The rule asks this lambda whether the applicant is an API, so flipping `api` switches the
    // case without reopening.
    e.apiMarcada = [&] { return api; };
    const char* segundo = "Ya existe un operador titulado y no puede haber más de uno.";
    // The titled operator is recognised both by its stored code "P" and by the text the editor
    // writes.
    for (const char* primero : {"P", "OPERADOR TITULADO"}) {
        SCOPED_TRACE(primero);
        filas(RejillaServTecnicos, {{{"T_TIPO", primero}, {"T_DNINIF_ST", "11111111H"}},
                                    {{"T_TIPO", "E"}},
                                    {{"T_TIPO", "E"}}});
        r(RejillaServTecnicos).ponFilaActual(2);
        EXPECT_FALSE(escribe(RejillaServTecnicos, "T_TIPO", "OPERADOR TITULADO", segundo));
        EXPECT_TRUE(escribe(RejillaServTecnicos, "T_TIPO", "SERVICIO TÉCNICO EXTERNO"));
        r(RejillaServTecnicos).ponFilaActual(1);
        EXPECT_TRUE(escribe(RejillaServTecnicos, "T_TIPO", "OPERADOR TITULADO"));
    }
    // With the applicant an API a titled operator is refused even as the only row.
    api = true;
    filas(RejillaServTecnicos, {{}});
    EXPECT_FALSE(escribe(RejillaServTecnicos, "T_TIPO", "OPERADOR TITULADO",
                         "porque el solicitante es una API."));

    // A CIF/NIF of another row is refused once, however many share it; two empty ones too.
    filas(RejillaServTecnicos, {{{"T_DNINIF_ST", "X"}}, {{"T_DNINIF_ST", "X"}}, {}, {}});
    r(RejillaServTecnicos).ponFilaActual(3);
    // Rows 1 and 2 share "X", yet one message is expected; the empty value is refused too because
    // row 4 is also empty.
    EXPECT_FALSE(escribe(RejillaServTecnicos, "T_DNINIF_ST", "X", "Ya existe un técnico"));
    EXPECT_FALSE(escribe(RejillaServTecnicos, "T_DNINIF_ST", "", "Ya existe un técnico"));
    r(RejillaServTecnicos).ponFilaActual(1);
    EXPECT_FALSE(escribe(RejillaServTecnicos, "T_DNINIF_ST", "X", "Ya existe un técnico"));
    // Only one row now holds "X", the row written, so writing it again passes.
    filas(RejillaServTecnicos, {{{"T_DNINIF_ST", "X"}}, {{"T_DNINIF_ST", "Y"}}});
    EXPECT_TRUE(escribe(RejillaServTecnicos, "T_DNINIF_ST", "X"));
}

TEST(ReglasFormatos, TechnicalServiceTypeAndPostgraduateDisplay) {
    const QString p = QStringLiteral("T_POSTGRADO");
    // Both "S"/"N" and 1/0 map to the checkbox state 1/0, read or written.
    for (auto [valor, marcado] :
         {std::pair{QVariant("S"), 1}, {QVariant("N"), 0}, {QVariant(0), 0}, {QVariant(1), 1}}) {
        EXPECT_EQ(SeccionesEditor::FormatoLectura(RejillaServTecnicos, p, valor).toInt(), marcado)
            << valor.toString().toStdString();
        EXPECT_EQ(SeccionesEditor::ConversionEscritura(RejillaServTecnicos, p, valor).toInt(),
                  marcado);
    }
    const QString t = QStringLiteral("T_TIPO");
    // The stored codes P, C and E are read as their captions; written text is stored unchanged.
    EXPECT_EQ(SeccionesEditor::FormatoLectura(RejillaServTecnicos, t, "P").toString(),
              QStringLiteral("OPERADOR TITULADO"));
    EXPECT_EQ(SeccionesEditor::FormatoLectura(RejillaServTecnicos, t, "C").toString(),
              QStringLiteral("SERVICIO TÉCNICO PROPIO"));
    EXPECT_EQ(SeccionesEditor::FormatoLectura(RejillaServTecnicos, t, "E").toString(),
              QStringLiteral("SERVICIO TÉCNICO EXTERNO"));
    // The text the editor wrote is kept on store.
    EXPECT_EQ(SeccionesEditor::ConversionEscritura(RejillaServTecnicos, t, "OPERADOR TITULADO")
                  .toString(),
              QStringLiteral("OPERADOR TITULADO"));
}

}  // namespace

namespace {

TEST_F(Reglas, TheUHCToolbarLocksAUsedDescriptionAndStaysInEditing) {
    abrir();
    if (r(RejillaExplotaciones).posicionColumna(QStringLiteral("D_UHC")) < 1)
        r(RejillaExplotaciones).anadirColumna(QStringLiteral("D_UHC"));
    filas(RejillaUHC, {{{"D_UHC", "Norte"}}, {{"D_UHC", "Sur"}}, {{"D_UHC", "Este"}}});
    filas(RejillaExplotaciones, {{{"D_UHC", "Sur"}}});
    // LetCapar is set on the UHC editor only for the row whose description a parcel uses: row 2,
    // "Sur".
    for (auto [fila, capar] : {std::pair{1, false}, {2, true}}) {
        r(RejillaUHC).ponFilaActual(fila);
        // The scripted editor is prepared before the tool runs so the form it opens is this one
        // and its members can be read afterwards.
        auto& editor = abridor.prepara(QStringLiteral("frmMostrarUHC"), {});
        sec->Herramienta(RejillaUHC, QStringLiteral("ID_Modificar"));
        EXPECT_EQ(editor.miembros[QStringLiteral("LetCapar")].toBool(), capar) << fila;
    }
    // Left without accepting a new one: the section still ends in editing.
    abridor.prepara(QStringLiteral("frmMostrarUHC"), {});
    // An empty preparation leaves the editor without accepting.
    sec->Herramienta(RejillaUHC, QStringLiteral("ID_Insertarnuevo"));
    EXPECT_TRUE(e.datos(RejillaUHC).bCambio);
    EXPECT_TRUE(b(RejillaUHC).on("ID_Deshacer"));

    // A row never stored leaves the grid only: the count follows.
    r(RejillaUHC).ponFilaActual(3);
    guion->esperaMensaje(QStringLiteral("¿Desea eliminar definitivamente"), QStringLiteral("S"));
    sec->Herramienta(RejillaUHC, QStringLiteral("ID_Borrar"));
    EXPECT_EQ(textoTotalUHC(r(RejillaUHC).numFilas()), QStringLiteral("Total UHC: 2"));
}

}  // namespace
