// The parcel editor's write-back into the caller's parcels grid.
#include "Parcelas.h"

#include "common/Busqueda.h"

namespace {

// Compares by string form, so an int 1 and the text "1" match, and the 2.5 stored by cargar
// matches the double 2.5; SCOPED_TRACE names the failing column.
void esperaCeldas(Parcelas& p, int fila, const std::vector<std::pair<const char*, QVariant>>& c) {
    for (const auto& [clave, valor] : c) {
        SCOPED_TRACE(clave);
        EXPECT_EQ(p.celda(fila, clave).toString(), valor.toString());
    }
}

// Two rows are loaded, so the new one is appended as row 3 and becomes current. The grid ends not
// editable and the row carries Modificada 1. Codes are padded: municipality "5" is written as
// "005" and variety "7" as "00000007", while C_VARCICLO1 keeps "7". The blank product of the
// second cycle leaves C_CICLO2 and C_VARCICLO2 empty. The typed UHC, with no entry chosen, gives
// CI_UHC 0.
TEST_F(Parcelas, ANewRowIsAppendedWithEveryFieldAndMarkedNew) {
    cargar();
    ValoresExplotacion v = valido();
    v.codProvincia = u("41");
    v.codMunicipio = u("5");
    v.codVariedad = u("7");
    v.uhc = u("UHC NUEVA");  // typed: no entry selected
    v.uhcElegida = {};
    v.ciclos[1].producto = {0, {}};  // the blank product
    EXPECT_TRUE(GuardarEnRejilla(rejilla, base.bd(), v));
    // ASSERT rather than EXPECT, since every check below reads row 3.
    ASSERT_EQ(datos.lNumFilas, 3);
    EXPECT_EQ(rejilla.filaActual(), 3);
    EXPECT_FALSE(rejilla.permitirEditar());
    esperaCeldas(*this, 3,
                 {{"Modificada", 1},
                  {"C_PROVINCIA", u("41")},
                  {"D_PROVINCIA", u("Norvia")},
                  {"C_MUNICIPIO", u("005")},
                  {"C_POLIGONO", u("3")},
                  {"C_PARCELA", u("9")},
                  {"RECINTO", u("1")},
                  {"C_DIGOPC", u("0")},
                  {"C_NORDENCE", u("5")},
                  {"C_IDPARCELA", u("INV-5")},
                  {"C_REGLAMENTO", u("23")},
                  {"C_PRODUCTO", u("120")},
                  {"TIPO_SUPERFICIE", u("Secano")},
                  {"C_VARIEDAD", u("00000007")},
                  {"D_VARIEDAD", u("Raf")},
                  {"C_CICLO1", u("120")},
                  {"C_VARCICLO1", u("7")},
                  {"C_CICLO2", u("")},
                  {"C_VARCICLO2", u("")},
                  {"N_SUPERFICIE", u("1,500000")},
                  {"D_UNIDAD", u("Hectáreas")},
                  {"C_UNIDAD", u("HAS.")},
                  {"T_TITULACION", u("Ingeniero Agrónomo")},
                  {"CI_SERTEC", 7},
                  {"D_UHC", u("UHC NUEVA")},
                  {"CI_UHC", 0}});
    // Not a grouping: the producer's columns stay empty.
    EXPECT_TRUE(celda(3, "CI_PRODUCTOR").isNull());
    EXPECT_TRUE(celda(3, "T_NOMBRE").isNull());
}

// Each case is editor mode, the row's Modificada before saving, and the value expected after. In
// mode 2, a row at 0 becomes 2 while 1 and 2 are kept; in mode 3 a row at 0 stays 0.
TEST_F(Parcelas, AChangedRowKeepsItsStateUnlessItWasUnchanged) {
    struct {
        int modo;
        int estado;
        int esperado;
    } casos[] = {{2, 0, 2}, {2, 1, 1}, {2, 2, 2}, {3, 0, 0}};
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << "mode " << c.modo << " state " << c.estado);
        cargar();
        // Grid rows count from 1 and the data matrix from 0, hence f21 - 1. refrescar makes the
        // grid show the value written straight into the matrix.
        datos.matriz(datos.columna(u("Modificada")), f21 - 1) = c.estado;
        rejilla.refrescar();
        ValoresExplotacion v = valido();
        v.modo = c.modo;
        v.poligono = u("8");
        v.ciclos[0].variedad = {};  // no variety entry selected: the column keeps its value
        EXPECT_TRUE(GuardarEnRejilla(rejilla, base.bd(), v));
        EXPECT_EQ(datos.lNumFilas, 2);
        EXPECT_EQ(rejilla.filaActual(), f21);
        EXPECT_EQ(celda(f21, "Modificada").toInt(), c.esperado);
        EXPECT_EQ(celda(f21, "C_POLIGONO").toString(), u("8"));
        EXPECT_EQ(celda(f21, "C_VARCICLO1").toString(), u("7"));
        // The neighbouring row f22 must keep its own polygon.
        EXPECT_EQ(celda(f22, "C_POLIGONO").toLongLong(), 2);
        // Columns and data are cleared so the next case's cargar starts from an empty grid.
        rejilla.quitarColumnas();
        datos = DatosRejilla();
    }
}

// The producer row inserted here is the source of the written columns. The tax code comes out as
// "1234567A" and the name is the three name fields joined by blanks, taken from that row and not
// from the combo text.
TEST_F(Parcelas, TheProducerIsWrittenFromItsOwnRowWhateverTheLengthOfItsTaxCode) {
    base.bd().exec(
        u("INSERT INTO SOL_PRODUCTORES_API (CI_SOLICITUD, CI_PRODUCTOR, T_CIFNIF, T_NOMBRE, "
          "T_APE1, T_APE2) VALUES (1, 40000, '1234567A', 'Ana', 'Gil', 'Roca')"));
    cargar();
    ValoresExplotacion v = valido();
    v.modo = 2;
    v.conProductor = true;
    v.productor = {0, {u("1234567A - Ana Gil Roca"), 40000}};
    EXPECT_TRUE(GuardarEnRejilla(rejilla, base.bd(), v));
    esperaCeldas(
        *this, f21,
        {{"T_CIFNIF", u("1234567A")}, {"T_NOMBRE", u("Ana Gil Roca")}, {"CI_PRODUCTOR", 40000}});
}

// In both modes, once the grid refuses C_PARCELA, GuardarEnRejilla returns false. The row count
// and the current row stay as they were, and every checked cell still holds the value cargar
// loaded. So D_VARIEDAD stays "Raf" even though v.variedad asks for "Otra".
TEST_F(Parcelas, ARefusedKeyGivesTheFirstGroupBackAndWritesNothingElse) {
    for (int modo : {1, 2}) {
        SCOPED_TRACE(modo);
        cargar();
        // The grid refuses the parcel number.
        rejilla.eventos().antesActualizarColumna = [&](int columna, const QVariant&,
                                                       bool& cancelar) {
            if (rejilla.claveColumna(columna) == u("C_PARCELA")) {
                // The refusal is signalled both through the global flag and through cancelar.
                gValidacionCorrecta = false;
                cancelar = true;
            }
        };
        ValoresExplotacion v = valido();
        v.modo = modo;
        v.variedad = u("Otra");
        EXPECT_FALSE(GuardarEnRejilla(rejilla, base.bd(), v));
        EXPECT_EQ(datos.lNumFilas, 2);
        EXPECT_EQ(rejilla.filaActual(), f21);
        esperaCeldas(*this, f21,
                     {{"C_PROVINCIA", 41},
                      {"C_MUNICIPIO", 905},
                      {"C_POLIGONO", 1},
                      {"C_PARCELA", 15},
                      {"C_VARIEDAD", 7},
                      {"C_NORDENCE", u("1")},
                      {"D_VARIEDAD", u("Raf")},
                      {"N_SUPERFICIE", 2.5}});
        // The handler is dropped before the next mode's cargar so it does not act on the fresh
        // grid.
        rejilla.eventos() = {};
        rejilla.quitarColumnas();
        datos = DatosRejilla();
    }
}

}  // namespace
