// The cell rules of the operator, trade-mark, UHC, guarantee and technical-service grids.
#include "Secciones.h"

#include "operator/ReglasSecciones.h"

namespace {

class Reglas : public Secciones {
  protected:
    // Writes a cell of the current row; whether the grid took it, with the messages expected.
    bool escribe(int n, const char* clave, const QVariant& valor, const char* mensaje = nullptr,
                 int veces = 1) {
        for (int i = 0; mensaje && i < veces; ++i) guion->esperaMensaje(QString::fromUtf8(mensaje));
        gValidacionCorrecta = true;
        const bool ok = MeteValorR(r(n), QString::fromLatin1(clave), valor);
        EXPECT_EQ(ok, gValidacionCorrecta);
        return ok;
    }
};

const char* kMayor = "La cantidad manipulada no puede ser mayor";
const char* kSuma = "La suma de cantidades manipuladas";

TEST_F(Reglas, HandlerRegisterNumbersAreComparedAsTheirNineDigits) {
    abrir();
    filas(RejillaActividades, {olivar});
    filas(RejillaManipuladores, {{{"C_REGISTRO", "01/04-00123"}}, {{"C_REGISTRO", "021111111"}}});
    r(RejillaManipuladores).ponFilaActual(2);
    EXPECT_FALSE(escribe(RejillaManipuladores, "C_REGISTRO", "010400123",
                         "No puede repetir el operador manipulador."));
    // Its own number written again, and an empty one, pass.
    EXPECT_TRUE(escribe(RejillaManipuladores, "C_REGISTRO", "021111111"));
    EXPECT_TRUE(escribe(RejillaManipuladores, "C_REGISTRO", ""));
    filas(RejillaObtentores, {{{"C_REGISTRO", "01/04-00123"}}, {}});
    r(RejillaObtentores).ponFilaActual(2);
    EXPECT_FALSE(escribe(RejillaObtentores, "C_REGISTRO", "010400123",
                         "No puede repetir el operador obtentor."));
}

TEST_F(Reglas, HandledQuantitiesStayWithinTheActivitysQuantity) {
    struct Caso {
        const char* nombre;
        QVariant actividad;
        std::vector<QVariant> otras;  // the section's rows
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
        // A number written into the cell is read as the number, not as its text.
        {"a number with decimals", 400.0, {QVariant()}, 1, 329.015, nullptr},
        {"a large number", 2e6, {QVariant()}, 1, 1e6, nullptr},
        {"a large number refused", 2e6, {QVariant()}, 1, 3e6, kMayor},
        {"a decimal point after a zero", 1.0, {QVariant()}, 1, "0.500", nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        abrir();
        filas(RejillaActividades, {con(olivar, "N_CANTIDAD", c.actividad)});
        std::vector<Fila> f;
        for (const QVariant& q : c.otras) f.push_back({{"N_CANTIDAD", q}});
        filas(RejillaManipuladores, f);
        if (c.actual == -1) r(RejillaManipuladores).ponPermitirAnadir(true);
        r(RejillaManipuladores).ponFilaActual(c.actual == -1 ? kLineaNueva : c.actual);
        EXPECT_EQ(escribe(RejillaManipuladores, "N_CANTIDAD", c.nueva, c.mensaje),
                  c.mensaje == nullptr);
    }
}

TEST_F(Reglas, SuppliersOfHandlerProducerTypesTakeAnyQuantity) {
    sql(QStringLiteral("DELETE FROM TIPOS_ACTIVIDADES WHERE C_TIPOACT IN ('T1', 'T2')"));
    sql(
        QStringLiteral("INSERT INTO TIPOS_ACTIVIDADES (C_TIPOACT, T_TIPOPRODUCTO, "
                       "T_TIPOPRODUCTOR) VALUES ('T1', 'S', 'M'), ('T2', 'S', 'P')"));
    abrir("M");
    filas(RejillaActividadesM, {{{"C_TIPOACT", "T1"}, {"N_CANTIDAD", 10.0}}});
    filas(RejillaObtentores, {{}});
    EXPECT_TRUE(escribe(RejillaObtentores, "N_CANTIDAD", "500"));
    filas(RejillaActividadesM, {{{"C_TIPOACT", "T2"}, {"N_CANTIDAD", 10.0}}});
    EXPECT_FALSE(
        escribe(RejillaObtentores, "N_CANTIDAD", "500", "La cantidad provista no puede ser mayor"));
}

TEST_F(Reglas, TradeMarksAndUHCNames) {
    abrir("M");
    filas(RejillaMarcas, {{{"T_MARCA_COMERCIAL", "L'Horta"}, {"N_CANTIDAD", 5.0}},
                          {{"T_MARCA_COMERCIAL", "Sol"}}});
    r(RejillaMarcas).ponFilaActual(2);
    EXPECT_TRUE(escribe(RejillaMarcas, "T_MARCA_COMERCIAL", "l'horta"));
    EXPECT_FALSE(escribe(RejillaMarcas, "T_MARCA_COMERCIAL", "L'Horta",
                         "No puede repetir las marcas comerciales."));
    r(RejillaMarcas).ponFilaActual(1);
    EXPECT_TRUE(escribe(RejillaMarcas, "T_MARCA_COMERCIAL", "L'Horta"));
    EXPECT_TRUE(escribe(RejillaMarcas, "N_CANTIDAD", "7"));

    abrir();
    filas(RejillaUHC, {{{"D_UHC", "Norte"}}, {{"D_UHC", "Sur"}}, {{"D_UHC", "Este"}}});
    EXPECT_EQ(textoTotalUHC(r(RejillaUHC).numFilas()), QStringLiteral("Total UHC: 3"));
    EXPECT_FALSE(escribe(RejillaUHC, "D_UHC", "Sur",
                         "No pueden existir unidades homogéneas de cultivo con la misma"));
    EXPECT_TRUE(escribe(RejillaUHC, "D_UHC", "Norte"));
}

TEST_F(Reglas, AUHCNamedByAParcelOfTheSelectedActivityIsInUse) {
    abrir();
    // The parcels grid names a parcel's UHC by its description.
    if (r(RejillaExplotaciones).posicionColumna(QStringLiteral("D_UHC")) < 1)
        r(RejillaExplotaciones).anadirColumna(QStringLiteral("D_UHC"));
    filas(RejillaUHC, {{{"D_UHC", "Norte"}}, {{"D_UHC", "Sur"}}});
    filas(RejillaExplotaciones, {{{"D_UHC", "Sur"}}});
    EXPECT_FALSE(UHCEnUso(e));
    r(RejillaUHC).ponFilaActual(2);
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
    EXPECT_TRUE(escribe(RejillaGarantias, "D_GARANTIA", "Sin tabla"));
    EXPECT_EQ(vDameValorR(r(RejillaGarantias), QStringLiteral("C_GARANTIA")).toInt(), 5);
    EXPECT_TRUE(escribe(RejillaGarantias, "D_GARANTIA", "Producción d'origen"));
    EXPECT_EQ(vDameValorR(r(RejillaGarantias), QStringLiteral("C_GARANTIA")).toInt(), 901);

    // 60 + 40 fill the activity's 100; one more is refused by the sum.
    const char* mayor = "La cantidad garantizada no puede ser mayor";
    const char* suma = "La suma de cantidades garantizadas";
    EXPECT_FALSE(escribe(RejillaGarantias, "N_CANTIDAD", "101", mayor));
    EXPECT_FALSE(escribe(RejillaGarantias, "N_CANTIDAD", "41", suma));
    EXPECT_TRUE(escribe(RejillaGarantias, "N_CANTIDAD", "40"));
    r(RejillaGarantias).ponFilaActual(1);
    EXPECT_TRUE(escribe(RejillaGarantias, "N_CANTIDAD", "60"));
    EXPECT_FALSE(escribe(RejillaGarantias, "N_CANTIDAD", "61", suma));
    filas(RejillaActividades, {con(olivar, "N_CANTIDAD", QVariant())});
    filas(RejillaGarantias, {{}});
    EXPECT_FALSE(escribe(RejillaGarantias, "N_CANTIDAD", "1", mayor));
    EXPECT_TRUE(escribe(RejillaGarantias, "N_CANTIDAD", ""));
}

TEST_F(Reglas, TechnicalServiceTypesAndIdentities) {
    abrir();
    bool api = false;
    e.apiMarcada = [&] { return api; };
    const char* segundo = "Ya existe un operador titulado y no puede haber más de uno.";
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
    api = true;
    filas(RejillaServTecnicos, {{}});
    EXPECT_FALSE(escribe(RejillaServTecnicos, "T_TIPO", "OPERADOR TITULADO",
                         "porque el solicitante es una API."));

    // A CIF/NIF of another row is refused once, however many share it; two empty ones too.
    filas(RejillaServTecnicos, {{{"T_DNINIF_ST", "X"}}, {{"T_DNINIF_ST", "X"}}, {}, {}});
    r(RejillaServTecnicos).ponFilaActual(3);
    EXPECT_FALSE(escribe(RejillaServTecnicos, "T_DNINIF_ST", "X", "Ya existe un técnico"));
    EXPECT_FALSE(escribe(RejillaServTecnicos, "T_DNINIF_ST", "", "Ya existe un técnico"));
    r(RejillaServTecnicos).ponFilaActual(1);
    EXPECT_FALSE(escribe(RejillaServTecnicos, "T_DNINIF_ST", "X", "Ya existe un técnico"));
    filas(RejillaServTecnicos, {{{"T_DNINIF_ST", "X"}}, {{"T_DNINIF_ST", "Y"}}});
    EXPECT_TRUE(escribe(RejillaServTecnicos, "T_DNINIF_ST", "X"));
}

TEST(ReglasFormatos, TechnicalServiceTypeAndPostgraduateDisplay) {
    const QString p = QStringLiteral("T_POSTGRADO");
    for (auto [valor, marcado] :
         {std::pair{QVariant("S"), 1}, {QVariant("N"), 0}, {QVariant(0), 0}, {QVariant(1), 1}}) {
        EXPECT_EQ(SeccionesEditor::FormatoLectura(RejillaServTecnicos, p, valor).toInt(), marcado)
            << valor.toString().toStdString();
        EXPECT_EQ(SeccionesEditor::ConversionEscritura(RejillaServTecnicos, p, valor).toInt(),
                  marcado);
    }
    const QString t = QStringLiteral("T_TIPO");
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
    for (auto [fila, capar] : {std::pair{1, false}, {2, true}}) {
        r(RejillaUHC).ponFilaActual(fila);
        auto& editor = abridor.prepara(QStringLiteral("frmMostrarUHC"), {});
        sec->Herramienta(RejillaUHC, QStringLiteral("ID_Modificar"));
        EXPECT_EQ(editor.miembros[QStringLiteral("LetCapar")].toBool(), capar) << fila;
    }
    // Left without accepting a new one: the section still ends in editing.
    abridor.prepara(QStringLiteral("frmMostrarUHC"), {});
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
