// The section grids without a window: the common protocol, the activities and the selected
// activity, undo and deletion, over a real database and grids over matrices.
#include "Secciones.h"

namespace {

// ---------------------------------------------------------------- the grid protocol

TEST_F(Secciones, HandlersGridFollowsTheProtocolWithTheScriptedEditor) {
    abrir();
    filas(RejillaActividades, {olivar});
    sec->ponReglaCelda(RejillaManipuladores, [&](const QString& clave, const QString& valor) {
        if (clave != QLatin1String("C_REGISTRO")) return RechazoCelda{};
        return RechazoCelda{QStringLiteral("Registro repetido."),
                            SeccionesEditor::Repetidos(r(RejillaManipuladores),
                                                       d(RejillaManipuladores), clave, valor)};
    });
    filas(RejillaManipuladores, {{{"C_REGISTRO", "041111111"}, {"T_NOMBRE", "Uno"}},
                                 {{"C_REGISTRO", "042222222"}, {"T_NOMBRE", "Dos"}}});

    // A repeated register number on a new row: refused, the editor stays open until the user
    // gives up, and the new row is withdrawn.
    auto& nuevo = abridor.prepara(QStringLiteral("frmMostrarManipuladores"),
                                  {{{"C_REGISTRO", "041111111"}, {"T_NOMBRE", "Tres"}}});
    guion->esperaMensaje(QStringLiteral("Registro repetido."));
    sec->Herramienta(RejillaManipuladores, QStringLiteral("ID_Insertarnuevo"));
    EXPECT_EQ(nuevo.rechazados, 1);
    EXPECT_FALSE(nuevo.aceptado);
    EXPECT_FALSE(gValidacionCorrecta);
    EXPECT_EQ(r(RejillaManipuladores).numFilas(), 2);
    EXPECT_EQ(d(RejillaManipuladores).lNumFilas, 2);
    EXPECT_EQ(v.focos, std::vector<int>{RejillaManipuladores});

    // Changing row 2 to row 1's number keeps the old cell; its own number is accepted.
    r(RejillaManipuladores).ponFilaActual(2);
    abridor.prepara(QStringLiteral("frmMostrarManipuladores"),
                    {{{"C_REGISTRO", "041111111"}}, {{"C_REGISTRO", "042222222"}}});
    guion->esperaMensaje(QStringLiteral("Registro repetido."));
    sec->Herramienta(RejillaManipuladores, QStringLiteral("ID_Modificar"));
    EXPECT_TRUE(gValidacionCorrecta);
    EXPECT_EQ(celda(RejillaManipuladores, 1, "C_REGISTRO").toString(),
              QStringLiteral("04/22-22222"));
    EXPECT_EQ(celda(RejillaManipuladores, 0, "C_REGISTRO").toString(), QStringLiteral("041111111"));

    // An error in one cell check is reported; the next check runs normally.
    sec->ponReglaCelda(RejillaObtentores, [](const QString& clave, const QString&) {
        if (clave == QLatin1String("T_NOMBRE")) throw std::runtime_error("fallo");
        return RechazoCelda{};
    });
    filas(RejillaObtentores, {{{"T_NOMBRE", "P"}}});
    guion->esperaError(QStringLiteral("jgrObtentores_BeforeColUpdate"));
    EXPECT_TRUE(MeteValorR(r(RejillaObtentores), QStringLiteral("T_NOMBRE"), "Q"));
    EXPECT_FALSE(e.bValidandoCelda);
    guion->esperaMensaje(QStringLiteral("Registro repetido."));
    EXPECT_FALSE(MeteValorR(r(RejillaManipuladores), QStringLiteral("C_REGISTRO"), "041111111"));
}

TEST_F(Secciones, DoubleClickEnterAndRefresh) {
    abrir();
    filas(RejillaActividades, {olivar});
    // An empty grid opens nothing; a one-row grid opens on row 1 even when none was current.
    filas(RejillaManipuladores, {});
    sec->DobleClic(RejillaManipuladores);
    EXPECT_TRUE(abridor.abiertos.isEmpty());
    filas(RejillaManipuladores, {{{"T_NOMBRE", "Uno"}}});
    r(RejillaManipuladores).ponFilaActual(0);
    sec->DobleClic(RejillaManipuladores);
    ASSERT_EQ(abridor.usados.size(), 1u);
    EXPECT_EQ(abridor.usados[0]->filaAlMostrar, 1);
    EXPECT_EQ(abridor.usados[0]->modoMostrado, ModoDetalle::Ver);

    // Enter on the new-row line of a changed section moves to row 1 and refreshes the tools.
    r(RejillaManipuladores).ponPermitirAnadir(true);
    r(RejillaManipuladores).ponFilaActual(kLineaNueva);
    e.datos(RejillaManipuladores).bCambio = true;
    b(RejillaManipuladores).tools.clear();
    sec->TeclaPulsada(RejillaManipuladores, 13);
    EXPECT_EQ(r(RejillaManipuladores).filaActual(), 1);
    EXPECT_TRUE(b(RejillaManipuladores).tools.count(QStringLiteral("ID_Deshacer")));

    // "ID_Actualizar" answered "N" changes nothing; "S" reloads from the database (empty).
    guion->esperaMensaje(QStringLiteral("¿Desea actualizar?"), QStringLiteral("N"));
    sec->Herramienta(RejillaManipuladores, QStringLiteral("ID_Actualizar"));
    EXPECT_EQ(d(RejillaManipuladores).lNumFilas, 1);
    EXPECT_TRUE(e.datos(RejillaManipuladores).bCambio);
    guion->esperaMensaje(QStringLiteral("¿Desea actualizar?"), QStringLiteral("S"));
    sec->Herramienta(RejillaManipuladores, QStringLiteral("ID_Actualizar"));
    EXPECT_EQ(d(RejillaManipuladores).lNumFilas, 0);
    EXPECT_FALSE(e.datos(RejillaManipuladores).bCambio);
}

TEST(SeccionesFormatos, QuantitiesAreShownFormattedAndStoredAsNumbers) {
    struct Caso {
        QVariant guardado;
        QString mostrado;
    };
    const Caso casos[] = {{1234.5, "1.234,50"},
                          {100.0, "100,00"},
                          {1.15, "1,15"},
                          {qint64(7), "7,00"},
                          {QVariant(), ""},
                          {0.00001, "0,00"},
                          {1234567890123.25, "1.234.567.890.123,25"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mostrado.toStdString());
        const QVariant mostrado = SeccionesEditor::FormatoLectura(
            RejillaActividades, QStringLiteral("N_CANTIDAD"), c.guardado);
        EXPECT_EQ(mostrado.toString(), c.mostrado);
        const QVariant vuelta = SeccionesEditor::ConversionEscritura(
            RejillaActividades, QStringLiteral("N_CANTIDAD"), mostrado);
        if (c.guardado.isNull())
            EXPECT_TRUE(vuelta.isNull());
        else
            EXPECT_NEAR(vuelta.toDouble(), c.guardado.toDouble(), 0.01);
    }
    // Columns a section does not format pass unchanged.
    EXPECT_EQ(SeccionesEditor::FormatoLectura(RejillaUHC, QStringLiteral("N_CANTIDAD"), 1.5),
              QVariant(1.5));
}

// Every section that declares a quantity shows it in the same form, whether it holds the
// number read from the database or the text its editor wrote; a brand keeps that text.
TEST(SeccionesFormatos, EveryDeclaredQuantityIsShownInOneForm) {
    for (const int numero : {RejillaActividades, RejillaActividadesM, RejillaManipuladores,
                             RejillaObtentores, RejillaMarcas, RejillaGarantias}) {
        SCOPED_TRACE(numero);
        for (const QVariant& guardado :
             {QVariant(100000.0), QVariant(qint64(100000)), QVariant(QStringLiteral("100000")),
              QVariant(QStringLiteral("100.000,00"))})
            EXPECT_EQ(
                SeccionesEditor::FormatoLectura(numero, QStringLiteral("N_CANTIDAD"), guardado)
                    .toString(),
                QStringLiteral("100.000,00"));
    }
    EXPECT_EQ(SeccionesEditor::ConversionEscritura(RejillaMarcas, QStringLiteral("N_CANTIDAD"),
                                                   QStringLiteral("3,50")),
              QVariant(QStringLiteral("3,50")));
}

// ---------------------------------------------------------------- activities

TEST_F(Secciones, ARepeatedRegulationAndProductIsRefusedOnce) {
    for (const char* tipo : {"O", "M"}) {
        SCOPED_TRACE(tipo);
        abrir(tipo);
        const int n = tipo[0] == 'O' ? RejillaActividades : RejillaActividadesM;
        filas(n, {olivar, olivar, invernadero});
        r(n).ponFilaActual(3);
        // Its own product again: accepted.
        EXPECT_TRUE(MeteValorR(r(n), QStringLiteral("D_PRODUCTO"), "Tomate"));
        MeteValorR(r(n), QStringLiteral("D_REGLAMENTO"), "Olivar");
        guion->esperaMensaje(QStringLiteral("No puede repetirse reglamento y producto."));
        EXPECT_FALSE(MeteValorR(r(n), QStringLiteral("D_PRODUCTO"), "Aceituna"));
        // Without a regulation there is nothing to compare.
        MeteValorR(r(n), QStringLiteral("D_REGLAMENTO"), "");
        EXPECT_TRUE(MeteValorR(r(n), QStringLiteral("D_PRODUCTO"), "Aceituna"));
        r(n).refrescar();
        sec.reset();
        for (auto& rj : rejillas) rj.quitarColumnas();
    }
}

TEST_F(Secciones, AProductionQuantityBelowTheGuaranteesOrHandlersIsRefused) {
    abrir();
    filas(RejillaActividades, {olivar});
    const auto dep = [](double q, const QVariant& reg = 10, const QVariant& prod = "300") {
        return Fila{{"C_REGLAMENTO", reg}, {"C_PRODUCTO", prod}, {"N_CANTIDAD", q}};
    };
    // Guarantees 60 + 30 (a row without its activity keys counts) + another activity's 500.
    filas(RejillaGarantias, {dep(60), dep(30, QVariant(), QVariant()), dep(500, 23, "120")});
    filas(RejillaManipuladores, {dep(150)});
    Rejilla& a = r(RejillaActividades);
    const QString cantidad = QStringLiteral("N_CANTIDAD");
    guion->esperaMensaje(QStringLiteral("suma de las garantías de calidad."));
    EXPECT_FALSE(MeteValorR(a, cantidad, 89.0));  // handlers exceed too: guarantees' message
    guion->esperaMensaje(QStringLiteral("suma de los operadores manipuladores."));
    EXPECT_FALSE(MeteValorR(a, cantidad, 90.0));
    EXPECT_TRUE(MeteValorR(a, cantidad, 150.0));  // equal passes
    // A handling quantity is never refused.
    e.sTipoActividad = QStringLiteral("M");
    filas(RejillaActividadesM, {olivar});
    EXPECT_TRUE(MeteValorR(r(RejillaActividadesM), cantidad, 1.0));
}

TEST_F(Secciones, InsertingAnActivityThroughItsEditor) {
    abrir();
    filas(RejillaActividades, {olivar});
    // Accepted: the row is appended, the section and the request are marked, and the new row
    // becomes the selected activity's source once it is current.
    auto& editor = abridor.prepara(QStringLiteral("frmMostrarActividades"),
                                   {{{"C_REGLAMENTO", 23},
                                     {"D_REGLAMENTO", "Cultivos de invernadero"},
                                     {"C_PRODUCTO", "120"},
                                     {"D_PRODUCTO", "Tomate"},
                                     {"N_CANTIDAD", 10.0}}});
    sec->Herramienta(RejillaActividades, QStringLiteral("ID_Insertarnuevo"));
    EXPECT_TRUE(editor.aceptado);
    EXPECT_EQ(editor.miembros.count(QStringLiteral("LetCodSolicitud")), 1u);
    EXPECT_EQ(r(RejillaActividades).numFilas(), 2);
    EXPECT_EQ(celda(RejillaActividades, 1, "Modificada").toInt(), 1);
    EXPECT_EQ(celda(RejillaActividades, 1, "N_CANTIDAD").toDouble(), 10.0);
    EXPECT_TRUE(e.datos(RejillaActividades).bAlta);
    EXPECT_TRUE(e.bCambioSolicitud());
    // Left without accepting: no row, but the section stays in editing with its flag set.
    e.datos(RejillaActividades).bCambio = false;
    e.datos(RejillaActividades).bAlta = false;
    abridor.prepara(QStringLiteral("frmMostrarActividades"), {});
    sec->Herramienta(RejillaActividades, QStringLiteral("ID_Insertarnuevo"));
    EXPECT_EQ(r(RejillaActividades).numFilas(), 2);
    EXPECT_TRUE(e.datos(RejillaActividades).bCambio);
    EXPECT_FALSE(e.datos(RejillaActividades).bAlta);
    EXPECT_TRUE(b(RejillaActividades).on("ID_Deshacer"));
    // Shown (a double click) it takes the request code too.
    auto& vista = abridor.prepara(QStringLiteral("frmMostrarActividades"), {});
    sec->DobleClic(RejillaActividades);
    EXPECT_EQ(vista.miembros.count(QStringLiteral("LetCodSolicitud")), 1u);
}

TEST_F(Secciones, HandlingToolbarRefusalsAndTheActivitiesTabColour) {
    abrir("M");
    e.bCambioSolicitud() = true;
    guion->esperaMensaje(QStringLiteral("Debe guardar los cambios"));
    sec->Herramienta(RejillaActividadesM, QStringLiteral("ID_Insertarnuevo"));
    guion->esperaMensaje(QStringLiteral("Debe guardar los cambios"));
    sec->Herramienta(RejillaActividadesM, QStringLiteral("ID_Borrar"));
    EXPECT_TRUE(v.colores.empty());
    e.bCambioSolicitud() = false;
    guion->esperaMensaje(QStringLiteral("Debe tener algún Servicio Técnico dado de alta."));
    sec->Herramienta(RejillaActividadesM, QStringLiteral("ID_Insertarnuevo"));
    EXPECT_TRUE(abridor.abiertos.isEmpty());
    EXPECT_EQ(v.colores, std::vector<unsigned>{0xC0FFFF});
    filas(RejillaActividadesM, {olivar});
    sec->Herramienta(RejillaActividadesM, QStringLiteral("ID_Nada"));
    EXPECT_EQ(v.colores.back(), 0u);
}

TEST_F(Secciones, SelectingAnActivity) {
    abrir();
    filas(RejillaActividades, {olivar, invernadero});
    EXPECT_EQ(e.lblCodReg, QStringLiteral("10"));
    EXPECT_EQ(v.titulos[QStringLiteral("C_PARCELAAG")],
              QStringLiteral("Código de Parcela Agrícola"));
    // The current row again, or the new-row line: nothing reloaded.
    filas(RejillaManipuladores, {{{"T_NOMBRE", "en memoria"}}});
    sec->CambioFila(RejillaActividades, 1);
    r(RejillaActividades).ponPermitirAnadir(true);
    r(RejillaActividades).ponFilaActual(kLineaNueva);
    r(RejillaActividades).ponPermitirAnadir(false);
    EXPECT_EQ(d(RejillaManipuladores).lNumFilas, 1);
    // The greenhouse regulation names the parcels as greenhouses; another restores them.
    r(RejillaActividades).ponFilaActual(2);
    EXPECT_EQ(e.lblCodReg, QStringLiteral("23"));
    EXPECT_EQ(e.lblCodProd, QStringLiteral("120"));
    EXPECT_EQ(d(RejillaManipuladores).lNumFilas, 0);
    EXPECT_EQ(v.titulos[QStringLiteral("C_PARCELAAG")], QStringLiteral("Código de Invernadero"));
    EXPECT_EQ(v.titulos[QStringLiteral("C_IDPARCELA")],
              QStringLiteral("Identificación de Invernadero"));
    r(RejillaActividades).ponFilaActual(1);
    EXPECT_EQ(v.titulos[QStringLiteral("C_NORDENCE")],
              QStringLiteral("Nº Orden Parcela Agrícola en la Explotación"));
    EXPECT_FALSE(v.barras[RejillaObtentores]);
    EXPECT_TRUE(v.barras[RejillaGarantias]);
    // No activity: every label "0".
    filas(RejillaActividades, {});
    sec->SeleccionarActividad();
    EXPECT_EQ(e.lblCodReg, QStringLiteral("0"));
    EXPECT_EQ(e.lblCodProd, QStringLiteral("0"));
}

TEST_F(Secciones, LeavingAnActivityOffersToSaveItsDependents) {
    abrir();
    filas(RejillaActividades, {olivar, invernadero});
    const auto marcar = [&] {
        filas(RejillaManipuladores, {{{"T_NOMBRE", "sin guardar"}}});
        for (int n : {RejillaGarantias, RejillaManipuladores, RejillaExplotaciones})
            e.datos(n).bCambio = true;
    };
    // "S": each changed section is saved, in order.
    marcar();
    guion->esperaMensaje(QStringLiteral("¿Desea guardar los datos inferiores"),
                         QStringLiteral("S"));
    r(RejillaActividades).ponFilaActual(2);
    EXPECT_EQ(guardado.llamadas, (QStringList{"bGuardar 7", "bGuardar 8", "bGuardar 11"}));
    EXPECT_EQ(guion->pitidos(), 1);
    // Another answer: nothing saved, the dependents reload for the new activity.
    marcar();
    guardado.llamadas.clear();
    guion->esperaMensaje(QStringLiteral("¿Desea guardar los datos inferiores"),
                         QStringLiteral("N"));
    r(RejillaActividades).ponFilaActual(1);
    EXPECT_TRUE(guardado.llamadas.isEmpty());
    EXPECT_EQ(d(RejillaManipuladores).lNumFilas, 0);
    EXPECT_EQ(e.lblCodReg, QStringLiteral("10"));
    // A failed save keeps the activity being left and its rows.
    marcar();
    guardado.fallar = {RejillaManipuladores};
    guion->esperaMensaje(QStringLiteral("¿Desea guardar los datos inferiores"),
                         QStringLiteral("S"));
    r(RejillaActividades).ponFilaActual(2);
    EXPECT_EQ(r(RejillaActividades).filaActual(), 1);
    EXPECT_EQ(e.lblCodReg, QStringLiteral("10"));
    EXPECT_EQ(d(RejillaManipuladores).lNumFilas, 1);
}

TEST_F(Secciones, SavingProductionActivities) {
    abrir();
    sql(
        QStringLiteral("INSERT INTO SOL_ACTIVIDADES (CI_SOLICITUD, C_REGLAMENTO, C_PRODUCTO, "
                       "N_CANTIDAD) VALUES (900, 10, '300', 1)"));
    filas(RejillaActividades, {con(olivar, "Modificada", 2), con(invernadero, "Modificada", 1),
                               con(con(invernadero, "C_PRODUCTO", "121"), "Modificada", 2)});
    e.datos(RejillaActividades).bCambio = true;
    // A failure at the second row writes nothing and keeps marks and flag.
    sql(
        QStringLiteral("CREATE TRIGGER falla BEFORE INSERT ON SOL_ACTIVIDADES "
                       "WHEN NEW.C_PRODUCTO = '120' BEGIN SELECT RAISE(ABORT, 'inyectado'); END"));
    guion->esperaError(QStringLiteral("bGuardarActividad"));
    EXPECT_FALSE(sec->bGuardarActividad());
    EXPECT_EQ(
        cuenta(QStringLiteral("SELECT N_CANTIDAD FROM SOL_ACTIVIDADES WHERE CI_SOLICITUD = 900")),
        1);
    EXPECT_EQ(
        cuenta(QStringLiteral("SELECT COUNT(*) FROM SOL_ACTIVIDADES WHERE CI_SOLICITUD = 900")), 1);
    EXPECT_EQ(celda(RejillaActividades, 1, "Modificada").toInt(), 1);
    EXPECT_TRUE(e.datos(RejillaActividades).bCambio);
    EXPECT_FALSE(e.bGuardandoActividades);
    // Saved: the stored row updated, the new one and the changed one without a stored row
    // inserted.
    sql(QStringLiteral("DROP TRIGGER falla"));
    EXPECT_TRUE(sec->bGuardarActividad());
    EXPECT_EQ(
        cuenta(QStringLiteral("SELECT N_CANTIDAD FROM SOL_ACTIVIDADES WHERE CI_SOLICITUD = 900 "
                              "AND C_PRODUCTO = '300'")),
        100);
    EXPECT_EQ(
        cuenta(QStringLiteral("SELECT COUNT(*) FROM SOL_ACTIVIDADES WHERE CI_SOLICITUD = 900")), 3);
    for (int f = 0; f < 3; ++f) EXPECT_EQ(celda(RejillaActividades, f, "Modificada").toInt(), 0);
    EXPECT_FALSE(e.datos(RejillaActividades).bCambio);
}

// ---------------------------------------------------------------- undo and deletion

TEST_F(Secciones, DeletingRowsInUseProducersAndNeverStoredRows) {
    abrir();
    sql(
        QStringLiteral("INSERT INTO SOL_UHCS (CI_SOLICITUD, CI_UHC, D_UHC) VALUES (900, 3, 'U');"
                       "INSERT INTO SOL_EXPLOTACIONES_AGRARIAS (CI_SOLICITUD, CI_UHC, "
                       "CI_PRODUCTOR) VALUES (900, 3, 77);"
                       "INSERT INTO SOL_PRODUCTORES_API (CI_SOLICITUD, CI_PRODUCTOR) VALUES (900, "
                       "77), (900, 78);"));
    // A UHC a parcel uses: refused after the answer yes.
    filas(RejillaUHC, {{{"CI_UHC", 3}, {"D_UHC", "U"}}});
    guion->esperaMensaje(QStringLiteral("de la UHC seleccionada?"), QStringLiteral("S"));
    guion->esperaMensaje(QStringLiteral("Imposible borrar el registro. Se encuentra en uso."));
    sec->Borrar(RejillaUHC, false);
    EXPECT_EQ(r(RejillaUHC).numFilas(), 1);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM SOL_UHCS WHERE CI_SOLICITUD = 900")), 1);
    // A producer with parcels: the first note, and its parcels go with it.
    filas(RejillaProductores, {{{"CI_PRODUCTOR", 77}}, {{"CI_PRODUCTOR", 78}}});
    guion->esperaMensaje(QStringLiteral("eliminará todas las Parcelas Agrícolas"),
                         QStringLiteral("S"));
    sec->Borrar(RejillaProductores, false);
    EXPECT_EQ(cuenta(QStringLiteral(
                  "SELECT COUNT(*) FROM SOL_EXPLOTACIONES_AGRARIAS WHERE CI_SOLICITUD = 900")),
              0);
    EXPECT_EQ(
        cuenta(QStringLiteral("SELECT COUNT(*) FROM SOL_PRODUCTORES_API WHERE CI_SOLICITUD = 900")),
        1);
    EXPECT_EQ(r(RejillaProductores).numFilas(), 1);
    // Without parcels the second note; "N" keeps everything.
    guion->esperaMensaje(QStringLiteral("carece de Parcelas Agrícolas"), QStringLiteral("N"));
    sec->Borrar(RejillaProductores, false);
    EXPECT_EQ(r(RejillaProductores).numFilas(), 1);
    // A row never stored (no key) only leaves the grid; the last row clears the flag.
    filas(RejillaUHC, {{{"D_UHC", "nueva"}}});
    e.datos(RejillaUHC).bCambio = true;
    guion->esperaMensaje(QStringLiteral("UHC"), QStringLiteral("S"));
    sec->Borrar(RejillaUHC, false);
    EXPECT_EQ(r(RejillaUHC).numFilas(), 0);
    EXPECT_FALSE(e.datos(RejillaUHC).bCambio);
    EXPECT_FALSE(b(RejillaUHC).on("ID_Borrar"));
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM SOL_UHCS WHERE CI_SOLICITUD = 900")), 1);
}

TEST_F(Secciones, TypedKeysDeleteTheirOwnRowOnly) {
    abrir("M");
    e.lblCodTipoActiv_M = QStringLiteral("1");
    e.lblCodReg_M = QStringLiteral("10");
    e.lblCodProd_M = QStringLiteral("300");
    e.lblCodGarantia_M = QStringLiteral("5");
    e.lblCodSerTec_M = QStringLiteral("9");
    const QStringList marcas{QStringLiteral("L'Horta"), QStringLiteral("x' OR 1=1 OR 'a'='b"),
                             QStringLiteral("Otra")};
    std::vector<Fila> filasMarcas;
    for (const QString& m : marcas) {
        base.bd().execute(
            QStringLiteral("INSERT INTO SOL_MARCAS_COMERCIALES_M (CI_SOLICITUD, C_TIPOACT, "
                           "C_REGLAMENTO, C_PRODUCTO, C_GARANTIA, CI_SERTEC, "
                           "T_MARCA_COMERCIAL) VALUES (900, 1, 10, '300', 5, 9, ?)"),
            {m});
        filasMarcas.push_back({{"T_MARCA_COMERCIAL", m}});
    }
    filas(RejillaMarcas, filasMarcas);
    for (int i = 0; i < 2; ++i) {
        guion->esperaMensaje(QStringLiteral("marca comercial"), QStringLiteral("S"));
        sec->Borrar(RejillaMarcas, false);
        EXPECT_EQ(cuenta(QStringLiteral(
                      "SELECT COUNT(*) FROM SOL_MARCAS_COMERCIALES_M WHERE CI_SOLICITUD = 900")),
                  2 - i);
    }
    EXPECT_EQ(
        base.bd().scalar(QStringLiteral(
            "SELECT T_MARCA_COMERCIAL FROM SOL_MARCAS_COMERCIALES_M WHERE CI_SOLICITUD = 900")),
        QVariant(QStringLiteral("Otra")));
}

TEST_F(Secciones, AnActivityCascadeIsAllOrNothing) {
    abrir();
    sql(
        QStringLiteral("INSERT INTO SOL_ACTIVIDADES (CI_SOLICITUD, C_REGLAMENTO, C_PRODUCTO) "
                       "VALUES (900, 40000, '300'), (900, 10, '300');"
                       "INSERT INTO SOL_EXPLOTACIONES_AGRARIAS (CI_SOLICITUD, C_REGLAMENTO, "
                       "C_PRODUCTO) VALUES (900, 40000, '300');"
                       "INSERT INTO SOL_GARANTIA_ACTIVIDADES (CI_SOLICITUD, C_REGLAMENTO, "
                       "C_PRODUCTO) VALUES (900, 40000, '300');"
                       "INSERT INTO SOL_OPER_MANIPULADORES (CI_SOLICITUD_PARA, C_REGLAMENTO, "
                       "C_PRODUCTO) VALUES (900, 40000, '300');"
                       "CREATE TRIGGER falla BEFORE DELETE ON SOL_OPER_MANIPULADORES BEGIN SELECT "
                       "RAISE(ABORT, 'inyectado'); END;"));
    filas(RejillaActividades, {con(olivar, "C_REGLAMENTO", 40000), olivar});
    const auto filasDe = [&](const char* tabla) {
        return cuenta(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE C_REGLAMENTO = 40000")
                          .arg(QString::fromLatin1(tabla)));
    };
    const char* tablas[] = {"SOL_ACTIVIDADES", "SOL_EXPLOTACIONES_AGRARIAS",
                            "SOL_GARANTIA_ACTIVIDADES", "SOL_OPER_MANIPULADORES"};
    guion->esperaMensaje(QStringLiteral("Borrar la actividad seleccionada"), QStringLiteral("S"));
    guion->esperaError(QStringLiteral("BorraHijosYPadre"));
    sec->Herramienta(RejillaActividades, QStringLiteral("ID_Borrar"));
    for (const char* t : tablas) EXPECT_EQ(filasDe(t), 1) << t;
    EXPECT_EQ(r(RejillaActividades).numFilas(), 2);
    sql(QStringLiteral("DROP TRIGGER falla"));
    // Unsaved handlers of the deleted activity are not offered for saving; the sections
    // follow the activity left.
    filas(RejillaManipuladores, {{{"T_NOMBRE", "sin guardar"}}});
    e.datos(RejillaManipuladores).bCambio = true;
    guion->esperaMensaje(QStringLiteral("Borrar la actividad seleccionada"), QStringLiteral("S"));
    sec->Herramienta(RejillaActividades, QStringLiteral("ID_Borrar"));
    for (const char* t : tablas) EXPECT_EQ(filasDe(t), 0) << t;
    EXPECT_EQ(r(RejillaActividades).numFilas(), 1);
    EXPECT_TRUE(guardado.llamadas.isEmpty());
    EXPECT_EQ(e.lblCodReg, QStringLiteral("10"));
    EXPECT_EQ(d(RejillaManipuladores).lNumFilas, 0);
    EXPECT_EQ(
        cuenta(QStringLiteral("SELECT COUNT(*) FROM SOL_ACTIVIDADES WHERE CI_SOLICITUD = 900")), 1);
    // A stored row whose names the code tables dropped keeps its codes: it asks, and "no"
    // keeps it.
    filas(RejillaActividades,
          {con(con(olivar, "D_REGLAMENTO", QString()), "D_PRODUCTO", QString())});
    guion->esperaMensaje(QStringLiteral("Borrar la actividad seleccionada"), QStringLiteral("N"));
    sec->BorrarActividad(false);
    EXPECT_EQ(r(RejillaActividades).numFilas(), 1);
    EXPECT_EQ(
        cuenta(QStringLiteral("SELECT COUNT(*) FROM SOL_ACTIVIDADES WHERE CI_SOLICITUD = 900")), 1);
    // A blank row asks nothing; a new one (marked 1) only leaves the grid.
    filas(RejillaActividades, {con(olivar, "Modificada", 1), Fila{}});
    r(RejillaActividades).ponFilaActual(2);
    sec->BorrarActividad(false);
    guion->esperaMensaje(QStringLiteral("Borrar la actividad seleccionada"), QStringLiteral("S"));
    sec->BorrarActividad(false);
    EXPECT_EQ(r(RejillaActividades).numFilas(), 0);
    EXPECT_EQ(
        cuenta(QStringLiteral("SELECT COUNT(*) FROM SOL_ACTIVIDADES WHERE CI_SOLICITUD = 900")), 1);
}

TEST_F(Secciones, RemovingTheProducersOneCallPerRow) {
    abrir();
    sql(
        QStringLiteral("INSERT INTO SOL_PRODUCTORES_API (CI_SOLICITUD, CI_PRODUCTOR) VALUES (900, "
                       "1), (900, 2), (900, 3), (901, 4)"));
    const qint64 antes = cuenta(QStringLiteral("SELECT COUNT(*) FROM SOL_PRODUCTORES_API"));
    // Loaded as the editor loads them: the grid stands on its first row.
    DatosSeccion& productores = e.datos(RejillaProductores);
    CargajgrRejilla(e, v, r(RejillaProductores), productores.datos, RejillaProductores,
                    productores.bCambio);
    ASSERT_EQ(r(RejillaProductores).numFilas(), 3);
    EXPECT_EQ(r(RejillaProductores).filaActual(), 1);
    // No row chosen: they go all the same.
    r(RejillaProductores).ponFilaActual(0);
    sec->BorrarProductores();
    EXPECT_EQ(
        cuenta(QStringLiteral("SELECT COUNT(*) FROM SOL_PRODUCTORES_API WHERE CI_SOLICITUD = 900")),
        0);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM SOL_PRODUCTORES_API")), antes - 3);
    EXPECT_EQ(r(RejillaProductores).numFilas(), 2);
    sec->BorrarProductores();
    sec->BorrarProductores();
    EXPECT_EQ(r(RejillaProductores).numFilas(), 0);
}

TEST_F(Secciones, Undo) {
    abrir();
    filas(RejillaActividades, {olivar});
    // On the new-row line: the pending row goes and, with no row left, undo and delete are off.
    filas(RejillaUHC, {});
    r(RejillaUHC).ponPermitirAnadir(true);
    r(RejillaUHC).ponFilaActual(kLineaNueva);
    MeteValorR(r(RejillaUHC), QStringLiteral("D_UHC"), "pendiente");
    guion->esperaMensaje(QStringLiteral("descartar estos cambios"), QStringLiteral("S"));
    sec->Herramienta(RejillaUHC, QStringLiteral("ID_Deshacer"));
    EXPECT_EQ(r(RejillaUHC).numFilas(), 0);
    EXPECT_EQ(r(RejillaUHC).filaActual(), 0);
    EXPECT_FALSE(b(RejillaUHC).on("ID_Deshacer"));
    EXPECT_FALSE(b(RejillaUHC).on("ID_Borrar"));
    // With changes it asks; "No" keeps them.
    filas(RejillaUHC, {{{"D_UHC", "sin guardar"}}});
    e.datos(RejillaUHC).bCambio = true;
    guion->esperaMensaje(QStringLiteral("descartar estos cambios"), QStringLiteral("N"));
    sec->Deshacer(RejillaUHC);
    EXPECT_EQ(r(RejillaUHC).numFilas(), 1);
    guion->esperaMensaje(QStringLiteral("descartar estos cambios"), QStringLiteral("S"));
    sec->Deshacer(RejillaUHC);
    EXPECT_EQ(r(RejillaUHC).numFilas(), 0);
    EXPECT_FALSE(e.datos(RejillaUHC).bCambio);
    // A never-saved request: what it stored at once goes, and a new request is laid out.
    sql(QStringLiteral(
        "INSERT INTO SOL_SERVICIOS_TECNICOS (CI_SOLICITUD, CI_SERTEC) VALUES (900, 1)"));
    e.bAltaSolicitud() = true;
    e.bCambioSolicitud() = true;
    guion->esperaMensaje(QStringLiteral("descartar estos cambios"), QStringLiteral("S"));
    sec->Deshacer(RejillaSolicitud);
    EXPECT_EQ(cuenta(QStringLiteral(
                  "SELECT COUNT(*) FROM SOL_SERVICIOS_TECNICOS WHERE CI_SOLICITUD = 900")),
              0);
    EXPECT_EQ(v.limpiezas, 1);
    EXPECT_TRUE(e.bAltaSolicitud());
    EXPECT_FALSE(e.bCambioSolicitud());
}

}  // namespace
