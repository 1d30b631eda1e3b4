// The savers of the agricultural parcels and of the handling activities, against a real
// database: what each stores, the keys and codes written back, and that a failure keeps the
// stored rows as they were.
#include "operator/Guardadores.h"

#include "Guardar.h"

#include "operator/CargaSecciones.h"

namespace {

class GuardadoParcelas : public Guardar {
  protected:
    // A column of request 1's stored parcel with that number.
    QVariant guardada(const char* columna, qint64 clave) {
        return valor(QStringLiteral("SELECT %1 FROM SOL_EXPLOTACIONES_AGRARIAS WHERE "
                                    "CI_SOLICITUD = 1 AND CI_EXPLOTACION = ?")
                         .arg(QString::fromLatin1(columna)),
                     {clave});
    }
};

// A parcel of the olive activity as the parcel editor leaves it.
const Fila parcela{{"C_PROVINCIA", 41},   {"C_MUNICIPIO", 905}, {"C_POLIGONO", 3},
                   {"C_PARCELA", 44},     {"RECINTO", "2"},     {"C_VARIEDAD", 4},
                   {"N_SUPERFICIE", 2.0}, {"C_UNIDAD", "HAS."}, {"C_NORDENCE", "1"},
                   {"C_IDPARCELA", "P1"}, {"C_DIGOPC", "0"},    {"Modificada", 1},
                   {"C_REGLAMENTO", 10},  {"C_PRODUCTO", "300"}};

Fila con(Fila f, std::initializer_list<std::pair<const char*, QVariant>> celdas) {
    for (const auto& [clave, valor] : celdas) f[QString::fromLatin1(clave)] = valor;
    return f;
}

// Four new parcels exercise the surface-type codes, the surface conversion and how the activity
// codes and service keys are stored; the loop below checks each row by its new key.
TEST_F(GuardadoParcelas, NewParcelsAreStoredWithTheirConversionsAndTheActivityCodes) {
    abrir("O", 1);
    // These labels supply the activity codes: row 1 has Null codes, yet every row is checked below
    // as stored with 10 and 300.
    e.lblCodReg = QStringLiteral("10");
    e.lblCodProd = QStringLiteral("300");
    // tipo is the grid's text, esperado the one-letter code stored for it, superficie the cell as
    // given and guardada the number stored. For example, "1.234,5" uses a dot for thousands and a
    // comma for decimals, so it is stored as 1234.5.
    struct Caso {
        const char* tipo;
        const char* esperado;
        QVariant superficie;
        double guardada;
    };
    // Request 1's largest parcel number is 23.
    const Caso casos[] = {{"Secano", "S", QStringLiteral("1.234,5"), 1234.5},
                          {"Regadío", "R", QStringLiteral("1.234,500000"), 1234.5},
                          {"No definido", "*", 7.25, 7.25},
                          {"", "*", QStringLiteral("0,75"), 0.75}};
    // Each row starts from parcela, so all four share its location and its Modificada of 1, the
    // mark of a new row.
    std::vector<Fila> f;
    for (const Caso& c : casos)
        f.push_back(con(parcela, {{"TIPO_SUPERFICIE", QString::fromUtf8(c.tipo)},
                                  {"N_SUPERFICIE", c.superficie}}));
    // An imported row without activity codes; a service key without its title.
    f[1] = con(f[1], {{"C_REGLAMENTO", QVariant()}, {"C_PRODUCTO", QVariant()}});
    f[2] = con(f[2], {{"CI_SERTEC", 7}});
    f[3] = con(f[3], {{"CI_SERTEC", 8}, {"T_TITULACION", "Ingeniero Técnico"}});
    filas(RejillaExplotaciones, f);
    // Without the changed flag there would be nothing for the saver to write.
    e.datos(RejillaExplotaciones).bCambio = true;

    ASSERT_TRUE(guarda(bGuardarExplot));
    for (int i = 0; i < 4; ++i) {
        // Keys are handed out in row order after the request's largest stored number: 23 + 1 = 24
        // for row 0, up to 27 for row 3.
        const qint64 clave = 24 + i;
        SCOPED_TRACE(casos[i].tipo);
        // The save writes back into the grid the new key, the request as text and the codes, and
        // resets Modificada to 0, so a second save would not insert the rows again.
        EXPECT_EQ(celda(RejillaExplotaciones, i, "CI_EXPLOTACION").toLongLong(), clave);
        EXPECT_EQ(celda(RejillaExplotaciones, i, "Modificada").toInt(), 0);
        EXPECT_EQ(celda(RejillaExplotaciones, i, "CI_SOLICITUD").toString(), QStringLiteral("1"));
        EXPECT_EQ(celda(RejillaExplotaciones, i, "C_REGLAMENTO").toLongLong(), 10);
        EXPECT_EQ(celda(RejillaExplotaciones, i, "C_PRODUCTO").toString(), QStringLiteral("300"));
        EXPECT_EQ(guardada("TIPO_SUPERFICIE", clave).toString(),
                  QString::fromLatin1(casos[i].esperado));
        EXPECT_DOUBLE_EQ(guardada("N_SUPERFICIE", clave).toDouble(), casos[i].guardada);
        EXPECT_EQ(guardada("C_REGLAMENTO", clave).toLongLong(), 10);
        EXPECT_EQ(guardada("C_PRODUCTO", clave).toString(), QStringLiteral("300"));
        EXPECT_EQ(guardada("C_POLIGONO", clave).toLongLong(), 3);
    }
    // Row 2 (key 26) had a service key without a title and stores none; row 3 (key 27) had both
    // and keeps 8.
    EXPECT_TRUE(guardada("CI_SERTEC", 26).isNull());
    EXPECT_EQ(guardada("CI_SERTEC", 27).toLongLong(), 8);
    // typeof is SQLite's storage class, and "real" shows the converted surface is stored as a
    // number, not as the grid's text.
    EXPECT_EQ(valor(QStringLiteral("SELECT typeof(N_SUPERFICIE) FROM SOL_EXPLOTACIONES_AGRARIAS "
                                   "WHERE CI_EXPLOTACION = 24"))
                  .toString(),
              QStringLiteral("real"));
    // A successful save clears the changed flag.
    EXPECT_FALSE(e.datos(RejillaExplotaciones).bCambio);
}

TEST_F(GuardadoParcelas, EveryColumnOfAParcelIsStoredFromItsCell) {
    abrir("O", 1);
    const std::pair<const char*, QVariant> celdas[] = {
        {"C_POLIGONO", 12},   {"C_PARCELA", 345},     {"RECINTO", "6"},    {"C_VARIEDAD", 7},
        {"CI_PRODUCTOR", 11}, {"C_UNIDAD", "M2"},     {"C_PROVINCIA", 29}, {"C_MUNICIPIO", 803},
        {"C_NORDENCE", "8"},  {"C_IDPARCELA", "IDP"}, {"C_DIGOPC", "2"},   {"C_CICLO1", 120},
        {"C_VARCICLO1", 7},   {"C_CICLO2", 121},      {"C_VARCICLO2", 8},  {"C_CICLO3", 122},
        {"C_VARCICLO3", 9}};
    // No labels are set in this test, so the codes 23 and 120 can only come from the row's own
    // cells.
    Fila f = con(parcela, {{"C_REGLAMENTO", 23}, {"C_PRODUCTO", "120"}});
    for (const auto& [clave, valor] : celdas) f[QString::fromLatin1(clave)] = valor;
    filas(RejillaExplotaciones, {f});
    ASSERT_TRUE(guarda(bGuardarExplot));
    // The comparison is done as strings so that numeric and text cells compare alike; streaming
    // clave names the column that failed.
    for (const auto& [clave, valor] : celdas)
        EXPECT_EQ(guardada(clave, 24).toString(), valor.toString()) << clave;
    EXPECT_EQ(guardada("C_REGLAMENTO", 24).toLongLong(), 23);
    EXPECT_EQ(guardada("C_PRODUCTO", 24).toString(), QStringLiteral("120"));
}

// In these tests Modificada 2 marks a stored row that was changed, as opposed to 1 for a new row.
TEST_F(GuardadoParcelas, AChangedParcelLosesItsParcelCodeAndKeepsWhatDidNotChange) {
    abrir("O", 1);
    e.lblCodReg = QStringLiteral("10");
    e.lblCodProd = QStringLiteral("300");
    // Parcel 23 as the grid loads it, only its surface changed.
    filas(RejillaExplotaciones, {{{"CI_SOLICITUD", "1"},
                                  {"C_REGLAMENTO", 10},
                                  {"C_PRODUCTO", "300"},
                                  {"CI_EXPLOTACION", 23},
                                  {"C_PROVINCIA", 29},
                                  {"C_MUNICIPIO", 803},
                                  {"C_POLIGONO", 4},
                                  {"C_PARCELA", 8},
                                  {"RECINTO", "2"},
                                  {"TIPO_SUPERFICIE", "Secano"},
                                  {"C_VARIEDAD", 4},
                                  {"N_SUPERFICIE", "3,5"},
                                  {"C_UNIDAD", "HAS."},
                                  {"CI_SERTEC", 7},
                                  {"T_TITULACION", "Ing - Ana"},
                                  {"CI_UHC", 4},
                                  {"D_UHC", "UHC Sur"},
                                  {"Modificada", 2},
                                  {"C_NORDENCE", "3"},
                                  {"C_IDPARCELA", "C"},
                                  {"C_DIGOPC", "1"},
                                  {"C_PARCELAAG", "29-803-004-00008-00002-01"}}});
    ASSERT_TRUE(guarda(bGuardarExplot));
    EXPECT_DOUBLE_EQ(guardada("N_SUPERFICIE", 23).toDouble(), 3.5);
    // Changing a parcel clears its stored parcel code, even though the cell still holds one.
    EXPECT_TRUE(guardada("C_PARCELAAG", 23).isNull());
    EXPECT_EQ(guardada("TIPO_SUPERFICIE", 23).toString(), QStringLiteral("S"));
    // The UHC, the service and the surface type survive the update: "Secano" is stored as "S", and
    // "3,5" is stored as 3.5.
    EXPECT_EQ(guardada("CI_UHC", 23).toLongLong(), 4);
    EXPECT_EQ(guardada("CI_SERTEC", 23).toLongLong(), 7);
    // The table still holds 3 rows, so the changed parcel was updated in place and not inserted
    // again.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM SOL_EXPLOTACIONES_AGRARIAS")), 3);
}

// A service stored without its qualification title is still the parcel's service: the
// loaded row shows it, and a save that does not pass through the parcel editor keeps it.
TEST_F(GuardadoParcelas, AServiceWithoutItsTitleKeepsItsParcels) {
    // Service 8 is stored without its title before the grid loads, so the loaded row must still
    // carry the service.
    sql(QStringLiteral("UPDATE SOL_SERVICIOS_TECNICOS SET T_TITULACION = NULL WHERE "
                       "CI_SOLICITUD = 1 AND CI_SERTEC = 8"));
    abrir("O", 1);
    e.lblCodReg = QStringLiteral("23");
    e.lblCodProd = QStringLiteral("120");
    DatosSeccion& d = e.datos(RejillaExplotaciones);
    // The grid is reloaded from the database into d.datos, replacing any rows set earlier.
    CargajgrRejilla(e, v, r(RejillaExplotaciones), d.datos, RejillaExplotaciones, d.bCambio);
    // The loaded order is not fixed here, so the row of parcel 22 is looked up. fila stays -1 if
    // the parcel is missing, and the assertion below then stops the test.
    int fila = -1;
    for (int f = 0; f < d.datos.lNumFilas; ++f)
        if (celda(RejillaExplotaciones, f, "CI_EXPLOTACION").toLongLong() == 22) fila = f;
    ASSERT_GE(fila, 0);
    EXPECT_EQ(celda(RejillaExplotaciones, fila, "CI_SERTEC").toLongLong(), 8);
    // The title cell is not empty even with a Null title, which is what keeps the service key when
    // the row is saved.
    EXPECT_EQ(celda(RejillaExplotaciones, fila, "T_TITULACION").toString(),
              QStringLiteral(" -   "));
    // Its surface changed on the grid, nothing else.
    const int cSup = d.datos.columna(QStringLiteral("N_SUPERFICIE"));
    const int cMod = d.datos.columna(QStringLiteral("Modificada"));
    // "4.000" reads its dot as a thousands separator, so it is stored as 4000.0.
    d.datos.matriz(cSup, fila) = QStringLiteral("4.000");
    d.datos.matriz(cMod, fila) = 2;
    d.bCambio = true;
    ASSERT_TRUE(guarda(bGuardarExplot));
    EXPECT_DOUBLE_EQ(guardada("N_SUPERFICIE", 22).toDouble(), 4000.0);
    EXPECT_EQ(guardada("CI_SERTEC", 22).toLongLong(), 8);
    // A parcel whose service is gone shows none, and stores none.
    sql(QStringLiteral("DELETE FROM SOL_SERVICIOS_TECNICOS WHERE CI_SOLICITUD = 1 AND "
                       "CI_SERTEC = 8"));
    // After the service row is deleted, a reload leaves the parcel's title cell Null.
    CargajgrRejilla(e, v, r(RejillaExplotaciones), d.datos, RejillaExplotaciones, d.bCambio);
    for (int f = 0; f < d.datos.lNumFilas; ++f)
        if (celda(RejillaExplotaciones, f, "CI_EXPLOTACION").toLongLong() == 22) {
            EXPECT_TRUE(celda(RejillaExplotaciones, f, "T_TITULACION").isNull());
        }
}

// UHC links are resolved by the D_UHC name within the request, not by the CI_UHC cell.
TEST_F(GuardadoParcelas, ParcelsAreLinkedToTheirUHCByNameCreatingAMissingOneOnce) {
    abrir("O", 1);
    e.lblCodReg = QStringLiteral("10");
    e.lblCodProd = QStringLiteral("300");
    // Request 1 holds UHCs 3 and 4; another request's UHC 5 does not count.
    filas(RejillaExplotaciones,
          {con(parcela, {{"D_UHC", "UHC Sur"}}), con(parcela, {{"D_UHC", "Nueva"}}),
           con(parcela, {{"D_UHC", "Nueva"}}), con(parcela, {{"D_UHC", ""}, {"CI_UHC", 3}})});
    // Row 0 "UHC Sur" matches stored UHC 4. Rows 1 and 2 "Nueva" create a single new UHC, 5, which
    // both share. Row 3 has an empty name, so its CI_UHC of 3 is ignored and Null is stored.
    ASSERT_TRUE(guarda(bGuardarExplot));
    EXPECT_EQ(guardada("CI_UHC", 24).toLongLong(), 4);
    EXPECT_EQ(guardada("CI_UHC", 25).toLongLong(), 5);
    EXPECT_EQ(guardada("CI_UHC", 26).toLongLong(), 5);
    EXPECT_TRUE(guardada("CI_UHC", 27).isNull());
    // Two rows naming the same missing UHC must create it only once.
    EXPECT_EQ(cuenta(QStringLiteral(
                  "SELECT COUNT(*) FROM SOL_UHCS WHERE CI_SOLICITUD = 1 AND D_UHC = 'Nueva'")),
              1);
    // The created key is also written back into the grid row.
    EXPECT_EQ(celda(RejillaExplotaciones, 2, "CI_UHC").toLongLong(), 5);
}

TEST_F(GuardadoParcelas, AFailedSaveStoresNothing) {
    abrir("O", 1);
    e.lblCodReg = QStringLiteral("10");
    e.lblCodProd = QStringLiteral("300");
    struct Caso {
        const char* nombre;
        Fila segunda;
        bool informe;
    };
    // A surface that is no number is reported; a changed parcel no longer stored ends the
    // save without a word.
    const Caso casos[] = {
        {"unreadable surface", con(parcela, {{"N_SUPERFICIE", "1,2,3"}}), true},
        {"changed row gone", con(parcela, {{"CI_EXPLOTACION", 99}, {"Modificada", 2}}), false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The first row is valid and names a new UHC "Otra", so the checks below show that its
        // parcel and its UHC are both undone when the second row fails.
        filas(RejillaExplotaciones, {con(parcela, {{"D_UHC", "Otra"}}), c.segunda});
        e.datos(RejillaExplotaciones).bCambio = true;
        // Only the unreadable surface expects an error dialog. guion->verificar then checks that
        // the scripted calls matched, so the silent case must show none.
        if (c.informe) guion->esperaError(QStringLiteral("bGuardarExplot"));
        EXPECT_FALSE(guarda(bGuardarExplot));
        guion->verificar();
        // The table still holds 3 rows and no "Otra" UHC exists, so nothing from the first row was
        // kept.
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM SOL_EXPLOTACIONES_AGRARIAS")), 3);
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM SOL_UHCS WHERE D_UHC = 'Otra'")), 0);
        // The changed flag stays set, so the user can fix the rows and save again.
        EXPECT_TRUE(e.datos(RejillaExplotaciones).bCambio);
    }
}

// ---- Handling activities

class GuardadoActividadesM : public Guardar {
  protected:
    // The default condition "1" is always true in SQL, so a call with no argument counts every
    // activity.
    qint64 actividades(const QString& donde = QStringLiteral("1")) {
        return cuenta(QStringLiteral("SELECT COUNT(*) FROM SOL_ACTIVIDADES_M WHERE ") + donde);
    }
};

// A stored handling activity of request 2. Its five codes are tipo, regulation, product, guarantee
// and service.
const Fila envasado{{"CI_SOLICITUD", "2"}, {"C_TIPOACT", 2},       {"C_REGLAMENTO", 23},
                    {"C_PRODUCTO", "120"}, {"C_GARANTIA", 5},      {"CI_SERTEC", 9},
                    {"N_CANTIDAD", 300.0}, {"C_REGISTRO", "RI-2"}, {"Modificada", 0}};

TEST_F(GuardadoActividadesM, NewChangedAndVanishedActivitiesAreStoredByTheirFiveCodes) {
    abrir("M", 2);
    // The product "007" is stored with its zeros.
    sql(
        QStringLiteral("INSERT INTO SOL_ACTIVIDADES_M (CI_SOLICITUD, C_TIPOACT, C_REGLAMENTO, "
                       "C_PRODUCTO, C_GARANTIA, CI_SERTEC, N_CANTIDAD) VALUES "
                       "(2, 1, 23, '007', 5, 9, 10)"));
    // The five rows are: row 0, stored, quantity changed; row 1, unchanged, whose 999 must not be
    // written; row 2, new with no request; row 3, changed but its stored row is gone; row 4, the
    // '007' row, changed.
    filas(
        RejillaActividadesM,
        {// Stored, only its quantity changed (as the grid writes it).
         con(envasado, {{"N_CANTIDAD", "1.250,50"}, {"Modificada", 2}}),
         // The stored row with guarantee 6, unchanged.
         con(envasado, {{"C_GARANTIA", 6}, {"N_CANTIDAD", 999.0}}),
         // New.
         con(envasado, {{"CI_SOLICITUD", QVariant()},
                        {"C_TIPOACT", 1},
                        {"C_GARANTIA", 6},
                        {"N_CANTIDAD", 40.0},
                        {"C_REGISTRO", "RI-9"},
                        {"Modificada", 1}}),
         // Changed, its stored row deleted meanwhile.
         con(envasado, {{"CI_SERTEC", 10}, {"N_CANTIDAD", 5.0}, {"Modificada", 2}}),
         con(envasado,
             {{"C_TIPOACT", 1}, {"C_PRODUCTO", "007"}, {"N_CANTIDAD", 11.0}, {"Modificada", 2}})});
    e.datos(RejillaActividadesM).bCambio = true;

    ASSERT_TRUE(guarda(bGuardarActividad_M));
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT N_CANTIDAD FROM SOL_ACTIVIDADES_M WHERE "
                                          "C_GARANTIA = 5 AND C_PRODUCTO = '120'"))
                         .toDouble(),
                     1250.5);
    // The grid's C_REGISTRO cell is stored in the T_REGISTRO_IND column.
    EXPECT_EQ(valor(QStringLiteral("SELECT T_REGISTRO_IND FROM SOL_ACTIVIDADES_M WHERE "
                                   "C_GARANTIA = 5 AND C_PRODUCTO = '120'"))
                  .toString(),
              QStringLiteral("RI-2"));
    // Row 1 was unchanged (Modificada 0), so its stored quantity of 50 stays and the grid's 999 is
    // not written.
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT N_CANTIDAD FROM SOL_ACTIVIDADES_M WHERE "
                                          "C_TIPOACT = 2 AND C_GARANTIA = 6"))
                         .toDouble(),
                     50);
    EXPECT_EQ(valor(QStringLiteral("SELECT T_REGISTRO_IND FROM SOL_ACTIVIDADES_M WHERE "
                                   "CI_SOLICITUD = 2 AND C_TIPOACT = 1 AND C_REGLAMENTO = 23 AND "
                                   "C_PRODUCTO = '120' AND C_GARANTIA = 6 AND CI_SERTEC = 9"))
                  .toString(),
              QStringLiteral("RI-9"));
    // The changed row whose stored row had vanished is stored once, rather than failing as a
    // changed parcel does.
    EXPECT_EQ(actividades(QStringLiteral("CI_SERTEC = 10 AND N_CANTIDAD = 5")), 1);
    EXPECT_EQ(actividades(QStringLiteral("C_PRODUCTO = '007'")), 1);
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT N_CANTIDAD FROM SOL_ACTIVIDADES_M WHERE "
                                          "C_PRODUCTO = '007'"))
                         .toDouble(),
                     11);
    // The table ends with five rows, one per grid row, and each row gets request 2 and a
    // Modificada of 0 written back.
    EXPECT_EQ(actividades(), 5);
    for (int fila = 0; fila < 5; ++fila) {
        EXPECT_EQ(celda(RejillaActividadesM, fila, "Modificada").toInt(), 0);
        EXPECT_EQ(celda(RejillaActividadesM, fila, "CI_SOLICITUD").toString(), QStringLiteral("2"));
    }
    EXPECT_FALSE(e.datos(RejillaActividadesM).bCambio);
    // The saving-activities flag is lowered once the save ends.
    EXPECT_FALSE(e.bGuardandoActividades);
}

TEST_F(GuardadoActividadesM, AfterAFailedSaveTheActivityChangeAsksAgain) {
    abrir("M", 2);
    // "mucho" is no number, so the save fails on the first row.
    filas(RejillaActividadesM,
          {con(envasado, {{"N_CANTIDAD", "mucho"}, {"Modificada", 2}}), envasado});
    e.datos(RejillaActividadesM).bCambio = true;
    guion->esperaError(QStringLiteral("bGuardarActividad_M"));
    EXPECT_FALSE(guarda(bGuardarActividad_M));
    // The flag is lowered even on failure, the changed flag stays set and the stored quantity
    // stays 300.
    EXPECT_FALSE(e.bGuardandoActividades);
    EXPECT_TRUE(e.datos(RejillaActividadesM).bCambio);
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT N_CANTIDAD FROM SOL_ACTIVIDADES_M WHERE "
                                          "C_GARANTIA = 5"))
                         .toDouble(),
                     300);
    // Leaving the activity with unsaved handler operators asks whether to save them.
    e.datos(RejillaManipuladores).bCambio = true;
    guion->esperaMensaje(QStringLiteral("¿Desea guardar los datos inferiores"),
                         QStringLiteral("N"));
    // With the operators' grid marked changed and the question answered "N", the test expects
    // PreguntarGuardarInferiores to return true.
    EXPECT_TRUE(sec->PreguntarGuardarInferiores());
}

}  // namespace
