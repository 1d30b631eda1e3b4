// The savers of the sections that hang on the selected activity: handler and supplier
// operators by row state, brands and guarantees by replacing the activity's stored rows.
#include "Guardado.h"

namespace {

// Each test starts from empty handler, supplier, brand and guarantee tables, so every stored row
// it checks is one it inserted itself or one the saver wrote.
class GuardadoActividad : public Secciones {
  protected:
    void SetUp() override {
        sql(
            QStringLiteral("DELETE FROM SOL_OPER_MANIPULADORES; DELETE FROM "
                           "SOL_OPER_MANIPULADORES_M; DELETE FROM SOL_OPER_PROVEEDORES; DELETE "
                           "FROM SOL_MARCAS_COMERCIALES_M; DELETE FROM SOL_GARANTIA_ACTIVIDADES"));
    }
    // Request 900 of a kind, its selected activity: production (10, "300"); handling (type 1,
    // product "300", regulation 10, guarantee 2, service `serTec`).
    void abrirCon(const char* tipo, qint64 serTec = 7, qint64 garantia = 2) {
        abrir(tipo, 900);
        e.lblCodReg = QStringLiteral("10");
        e.lblCodProd = QStringLiteral("300");
        e.lblCodTipoActiv_M = QStringLiteral("1");
        e.lblCodProd_M = QStringLiteral("300");
        e.lblCodReg_M = QStringLiteral("10");
        e.lblCodGarantia_M = QString::number(garantia);
        e.lblCodSerTec_M = QString::number(serTec);
    }
    // A fresh Guardado is built after each test has filled its grids and flags, over the current
    // editor state and section.
    std::unique_ptr<Guardado> guardado() {
        return std::make_unique<Guardado>(e, v, *gAccesoDatos, solicitudDe(v), sec.get());
    }
    // Rows of a query, each as its columns joined by "|" (Null as "-").
    QStringList lista(const QString& consulta) {
        QStringList r;
        auto st = base.bd().prepare(consulta);
        while (st.step()) {
            QStringList f;
            // Every column is read as text, so a real stored as 5 reads back as "5.0" and 1234.5
            // as "1234.5", which is how the expected strings are written.
            for (int c = 0; c < st.columnCount(); ++c)
                f << (st.isNull(c) ? QStringLiteral("-") : st.text(c));
            r << f.join(QLatin1Char('|'));
        }
        return r;
    }
};

// A new row (state 1) with the register and quantity in display form; the tests expect
// "01/04-00123" stored as 010400123 and "1.234,50" stored as 1234.5.
const Fila operador{{"C_REGISTRO", "01/04-00123"},
                    {"T_NOMBRE", "Almazara del Sur"},
                    {"N_CANTIDAD", "1.234,50"},
                    {"T_REGISTRO_IND", "RI-7"},
                    {"Modificada", 1}};

TEST_F(GuardadoActividad, ANewHandlerGoesToItsKindsTableWithItsKindsKeysAndNextNumber) {
    struct Caso {
        const char* tipo;
        const char* consulta;
        QString almacenado;
        qint64 numero;
        QVariantList celdasManipulacion;  // C_TIPOACT, C_GARANTIA, CI_SERTEC afterwards
    };
    // Kind "O" writes only regulation and product to SOL_OPER_MANIPULADORES; kind "M" also writes
    // type, guarantee and service to SOL_OPER_MANIPULADORES_M and copies them into the grid, while
    // for "O" those three cells are compared with zeros.
    const Caso casos[] = {
        {"O",
         "SELECT CI_SOLICITUD_PARA, C_REGLAMENTO, C_PRODUCTO, CI_OPERMAN, C_REGISTRO, T_NOMBRE, "
         "T_REGISTRO_IND, N_CANTIDAD FROM SOL_OPER_MANIPULADORES WHERE CI_SOLICITUD_PARA = 900",
         QStringLiteral("900|10|300|1|010400123|Almazara del Sur|RI-7|1234.5"),
         1,
         {0, 0, 0}},
        {"M",
         "SELECT CI_SOLICITUD_PARA, C_TIPOACT, C_REGLAMENTO, C_PRODUCTO, C_GARANTIA, CI_SERTEC, "
         "CI_OPERMAN, C_REGISTRO, T_NOMBRE, T_REGISTRO_IND, N_CANTIDAD FROM "
         "SOL_OPER_MANIPULADORES_M WHERE CI_SOLICITUD_PARA = 900",
         QStringLiteral("900|1|10|300|2|7|1|010400123|Almazara del Sur|RI-7|1234.5"),
         1,
         {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("7")}},
    };
    // Another request's numbers do not count: each request numbers its own from 1.
    sql(
        QStringLiteral("INSERT INTO SOL_OPER_MANIPULADORES (CI_SOLICITUD_PARA, C_REGLAMENTO, "
                       "C_PRODUCTO, CI_OPERMAN) VALUES (1, 10, '300', 5)"));
    // Request 1 holds number 40 under exactly the handling keys abrirCon sets, so only the request
    // tells it apart, and request 900 must still get 1.
    sql(
        QStringLiteral("INSERT INTO SOL_OPER_MANIPULADORES_M (CI_SOLICITUD_PARA, C_TIPOACT, "
                       "C_REGLAMENTO, C_PRODUCTO, C_GARANTIA, CI_SERTEC, CI_OPERMAN) VALUES (1, "
                       "1, 10, '300', 2, 7, 40)"));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo);
        abrirCon(c.tipo);
        filas(RejillaManipuladores, {operador});
        // The section is marked pending by hand; a successful save must clear this flag, which is
        // checked after the stored row.
        e.datos(RejillaManipuladores).bCambio = true;
        auto g = guardado();
        ASSERT_TRUE(bGuardarMani(*g));
        EXPECT_EQ(lista(QString::fromLatin1(c.consulta)), QStringList{c.almacenado});
        // The saver writes the number it gave back into the grid row, along with the request,
        // regulation and product keys, and resets the row's state to 0.
        EXPECT_EQ(celda(RejillaManipuladores, 0, "CI_OPERMAN").toLongLong(), c.numero);
        EXPECT_EQ(celda(RejillaManipuladores, 0, "Modificada").toInt(), 0);
        EXPECT_EQ(celda(RejillaManipuladores, 0, "CI_SOLICITUD_PARA").toString(), "900");
        EXPECT_EQ(celda(RejillaManipuladores, 0, "C_REGLAMENTO").toString(), "10");
        EXPECT_EQ(celda(RejillaManipuladores, 0, "C_PRODUCTO").toString(), "300");
        EXPECT_EQ((QVariantList{celda(RejillaManipuladores, 0, "C_TIPOACT"),
                                celda(RejillaManipuladores, 0, "C_GARANTIA"),
                                celda(RejillaManipuladores, 0, "CI_SERTEC")}),
                  c.celdasManipulacion);
        EXPECT_FALSE(e.datos(RejillaManipuladores).bCambio);
        // Resetting the section and calling quitarColumnas on each grid keeps the first kind's
        // section and grid state from reaching the second kind's abrirCon.
        sec.reset();
        for (auto& rj : rejillas) rj.quitarColumnas();
    }
}

TEST_F(GuardadoActividad, RegisterNumbersAreStoredAsTheirNineDigitsOrNull) {
    struct Caso {
        QVariant celda;
        const char* almacenado;
    };
    // "01/04-00123" loses its "/" and "-" to leave nine digits; "10400123" has eight and gains a
    // leading zero; an empty string and a null cell are both stored as NULL.
    const Caso casos[] = {{QStringLiteral("01/04-00123"), "010400123"},
                          {QStringLiteral("010400123"), "010400123"},
                          {QStringLiteral("10400123"), "010400123"},
                          {QStringLiteral(""), "-"},
                          {QVariant(), "-"}};
    // Kind "M" is used because suppliers carry the handling activity's keys.
    abrirCon("M");
    std::vector<Fila> nuevas;
    QStringList esperados;
    for (const Caso& c : casos) {
        // Only the register differs between rows, and each is new with state 1, so every row is
        // inserted and numbered in grid order.
        nuevas.push_back({{"C_REGISTRO", c.celda}, {"N_CANTIDAD", 1.0}, {"Modificada", 1}});
        esperados << QString::fromLatin1(c.almacenado);
    }
    filas(RejillaObtentores, nuevas);
    e.datos(RejillaObtentores).bCambio = true;
    auto g = guardado();
    ASSERT_TRUE(bGuardarObten(*g));
    // Ordering by CI_OPERPROV gives grid order, because the numbers were handed out row by row.
    EXPECT_EQ(lista(QStringLiteral("SELECT C_REGISTRO FROM SOL_OPER_PROVEEDORES ORDER BY "
                                   "CI_OPERPROV")),
              esperados);
    // Suppliers carry the handling activity's five keys, numbered over their own table.
    EXPECT_EQ(lista(QStringLiteral("SELECT DISTINCT CI_SOLICITUD_DE, C_TIPOACT, C_REGLAMENTO, "
                                   "C_PRODUCTO, C_GARANTIA, CI_SERTEC FROM SOL_OPER_PROVEEDORES")),
              QStringList{QStringLiteral("900|1|10|300|2|7")});
    // The fifth row gets 5: numbering starts at 1 over the emptied table and rises by one per row.
    EXPECT_EQ(celda(RejillaObtentores, 4, "CI_OPERPROV").toLongLong(), 5);
    EXPECT_EQ(celda(RejillaObtentores, 4, "CI_SOLICITUD_DE").toString(), "900");
}

TEST_F(GuardadoActividad, AChangedHandlerIsFoundByItsWholeActivityAndKeepsItsKeyColumns) {
    // The same operator number under two handling activities that differ only in service.
    for (int serTec : {7, 8})
        sql(QStringLiteral("INSERT INTO SOL_OPER_MANIPULADORES_M (Id, CI_SOLICITUD_PARA, "
                           "C_TIPOACT, C_REGLAMENTO, C_PRODUCTO, C_GARANTIA, CI_SERTEC, "
                           "CI_OPERMAN, T_NOMBRE, N_CANTIDAD) VALUES (%1, 900, 1, 10, '300', 2, "
                           "%1, 12, 'Antes', 5)")
                .arg(serTec));
    // Service 8 selects the activity of row Id 8, so only that stored row may change.
    abrirCon("M", 8);
    Fila cambiado = operador;
    cambiado["Modificada"] = 2;
    cambiado["CI_OPERMAN"] = qint64(12);
    cambiado["C_REGISTRO"] = QVariant();
    filas(RejillaManipuladores, {cambiado, con(operador, "Modificada", 0)});
    e.datos(RejillaManipuladores).bCambio = true;
    auto g = guardado();
    ASSERT_TRUE(bGuardarMani(*g));
    // Row 7 keeps "Antes"; row 8 takes the grid's name, RI-7 and 1234.5, and a NULL register from
    // the null cell, while its request, service and operator number stay as stored.
    EXPECT_EQ(lista(QStringLiteral(
                  "SELECT Id, CI_SOLICITUD_PARA, CI_SERTEC, CI_OPERMAN, C_REGISTRO, T_NOMBRE, "
                  "T_REGISTRO_IND, N_CANTIDAD FROM SOL_OPER_MANIPULADORES_M ORDER BY Id")),
              (QStringList{QStringLiteral("7|900|7|12|-|Antes|-|5.0"),
                           QStringLiteral("8|900|8|12|-|Almazara del Sur|RI-7|1234.5")}));
    // A row in state 0 is not written.
    EXPECT_TRUE(celda(RejillaManipuladores, 1, "CI_OPERMAN").isNull());

    // A changed row whose stored row is gone stops the saver, without a report.
    sql(QStringLiteral("DELETE FROM SOL_OPER_MANIPULADORES_M"));
    filas(RejillaManipuladores, {cambiado});
    e.datos(RejillaManipuladores).bCambio = true;
    auto g2 = guardado();
    EXPECT_FALSE(bGuardarMani(*g2));
    EXPECT_FALSE(g2->informado());
    // The pending flag stays set, so the section can be saved again.
    EXPECT_TRUE(e.datos(RejillaManipuladores).bCambio);
}

// Ordering by Id inside one request and regulation shows the order in which the saver inserted
// that activity's rows.
const char* const kGarantias =
    "SELECT CI_SOLICITUD, C_REGLAMENTO, C_PRODUCTO, C_GARANTIA, N_CANTIDAD FROM "
    "SOL_GARANTIA_ACTIVIDADES ORDER BY CI_SOLICITUD, C_REGLAMENTO, Id";

// A guarantee grid row with a code, a fixed description, a quantity and a row state.
Fila garantia(int codigo, const QVariant& cantidad, int estado) {
    return {{"C_GARANTIA", codigo},
            {"D_GARANTIA", "Garantía"},
            {"N_CANTIDAD", cantidad},
            {"Modificada", estado}};
}

TEST_F(GuardadoActividad, GuaranteesReplaceTheActivitysStoredRowsInGridOrder) {
    // The activity's two stored guarantees, one of the same product under another regulation
    // and one of another request.
    sql(QStringLiteral(
        "INSERT INTO SOL_GARANTIA_ACTIVIDADES (CI_SOLICITUD, C_REGLAMENTO, "
        "C_PRODUCTO, C_GARANTIA, N_CANTIDAD) VALUES (900, 10, '300', 1, 10), "
        "(900, 10, '300', 2, 20), (900, 11, '300', 1, 30), (901, 10, '300', 1, 40)"));
    abrirCon("O");
    // The states are 0, 2 and 0, yet all three rows are stored: the activity's stored guarantees 1
    // and 2 are replaced by the whole grid, giving codes 3, 1 and 2 in that order.
    filas(RejillaGarantias,
          {garantia(3, 5.0, 0), garantia(1, "1.234,50", 2), garantia(2, 20.0, 0)});
    e.datos(RejillaGarantias).bCambio = true;
    auto g = guardado();
    ASSERT_TRUE(bGuardarGarantia(*g));
    EXPECT_EQ(
        lista(QString::fromLatin1(kGarantias)),
        (QStringList{QStringLiteral("900|10|300|3|5.0"), QStringLiteral("900|10|300|1|1234.5"),
                     QStringLiteral("900|10|300|2|20.0"), QStringLiteral("900|11|300|1|30.0"),
                     QStringLiteral("901|10|300|1|40.0")}));
    // Every grid row ends with state 0 and carries request 900 and regulation 10, including the
    // two that were unchanged.
    for (int fila = 0; fila < 3; ++fila) {
        EXPECT_EQ(celda(RejillaGarantias, fila, "Modificada").toInt(), 0);
        EXPECT_EQ(celda(RejillaGarantias, fila, "CI_SOLICITUD").toString(), "900");
        EXPECT_EQ(celda(RejillaGarantias, fila, "C_REGLAMENTO").toString(), "10");
    }
    EXPECT_FALSE(e.datos(RejillaGarantias).bCambio);
}

TEST_F(GuardadoActividad, BrandsOfActivitiesDifferingOnlyInGuaranteeOrServiceStayApart) {
    // Only 'VIEJA' belongs to the selected activity (guarantee 2, service 7); the other two differ
    // from it by guarantee or by service alone.
    sql(
        QStringLiteral("INSERT INTO SOL_MARCAS_COMERCIALES_M (CI_SOLICITUD, C_TIPOACT, "
                       "C_REGLAMENTO, C_PRODUCTO, C_GARANTIA, CI_SERTEC, T_MARCA_COMERCIAL, "
                       "N_CANTIDAD) VALUES (900, 1, 10, '300', 2, 7, 'VIEJA', 1), (900, 1, 10, "
                       "'300', 3, 7, 'OTRA GARANTIA', 2), (900, 1, 10, '300', 2, 8, 'OTRO "
                       "SERVICIO', 3)"));
    abrirCon("M");
    filas(RejillaMarcas,
          {{{"T_MARCA_COMERCIAL", "NUEVA"}, {"N_CANTIDAD", "2,5"}, {"Modificada", 1}}});
    e.datos(RejillaMarcas).bCambio = true;
    auto g = guardado();
    // 'VIEJA' is replaced by 'NUEVA', with "2,5" stored as 2.5, and the other two stored brands
    // are left untouched.
    ASSERT_TRUE(bGuardarMarca(*g));
    EXPECT_EQ(lista(QStringLiteral("SELECT C_GARANTIA, CI_SERTEC, T_MARCA_COMERCIAL, N_CANTIDAD "
                                   "FROM SOL_MARCAS_COMERCIALES_M ORDER BY T_MARCA_COMERCIAL")),
              (QStringList{QStringLiteral("2|7|NUEVA|2.5"), QStringLiteral("3|7|OTRA GARANTIA|2.0"),
                           QStringLiteral("2|8|OTRO SERVICIO|3.0")}));
    // The grid row receives the activity's service and type keys.
    EXPECT_EQ(celda(RejillaMarcas, 0, "CI_SERTEC").toString(), "7");
    EXPECT_EQ(celda(RejillaMarcas, 0, "C_TIPOACT").toString(), "1");
}

// Brands are a unique key of their activity under the table's collation. Should rows that
// the grid never checked (as loaded) still repeat one, the save says which section and row,
// stores nothing and keeps the section pending.
TEST_F(GuardadoActividad, ABrandRepeatedUnderTheCollationNamesItsSectionAndRow) {
    abrirCon("M");
    // The save goes through GuardarSolicitud with a test window, which is where the repeated brand
    // is reported.
    VentanaPrueba ventana;
    GuardarSolicitud guardar(e, v, ventana);
    // Row 3, "Café", repeats row 1, "CAFE", under the collation, while "Té" in between repeats
    // neither.
    filas(RejillaMarcas, {{{"T_MARCA_COMERCIAL", "CAFE"}, {"N_CANTIDAD", 1.0}, {"Modificada", 1}},
                          {{"T_MARCA_COMERCIAL", "Té"}, {"N_CANTIDAD", 1.0}, {"Modificada", 1}},
                          {{"T_MARCA_COMERCIAL", "Café"}, {"N_CANTIDAD", 2.0}, {"Modificada", 1}}});
    e.datos(RejillaMarcas).bCambio = true;
    // The message names the section and the 1-based row, and is expected before the call;
    // verificar then checks it was shown, and the empty error list shows it came as a message, not
    // an error.
    guion->esperaMensaje(QStringLiteral("Ese registro ya existe: Marcas comerciales, fila 3."));
    EXPECT_FALSE(guardar.bGuardar(RejillaMarcas));
    guion->verificar();
    EXPECT_TRUE(guion->errores().empty());
    // Not even the two unrepeated brands are stored.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM SOL_MARCAS_COMERCIALES_M")), 0);
    EXPECT_TRUE(e.datos(RejillaMarcas).bCambio);
    EXPECT_EQ(celda(RejillaMarcas, 2, "Modificada").toInt(), 1);
}

TEST_F(GuardadoActividad, AFailedInsertLeavesTheStoredRowsAndTheSectionFlagged) {
    sql(
        QStringLiteral("INSERT INTO SOL_GARANTIA_ACTIVIDADES (CI_SOLICITUD, C_REGLAMENTO, "
                       "C_PRODUCTO, C_GARANTIA, N_CANTIDAD) VALUES (900, 10, '300', 1, 10), "
                       "(900, 10, '300', 2, 20)"));
    // The trigger aborts only the insert of guarantee 9, the grid's last row, so the failure comes
    // after earlier rows of the same save.
    sql(
        QStringLiteral("CREATE TRIGGER falla BEFORE INSERT ON SOL_GARANTIA_ACTIVIDADES WHEN "
                       "NEW.C_GARANTIA = 9 BEGIN SELECT RAISE(ABORT, 'insercion fallida'); END"));
    // A snapshot of the stored rows before any save, so both the deletion and the inserts can be
    // shown to be undone.
    const QStringList antes = lista(QString::fromLatin1(kGarantias));
    abrirCon("O");
    VentanaPrueba ventana;
    GuardarSolicitud guardar(e, v, ventana);
    // Through the saver alone, and through the save of the section.
    for (bool solo : {true, false}) {
        SCOPED_TRACE(solo);
        // The grid is filled again on each pass, with states 0, 2 and 1.
        filas(RejillaGarantias, {garantia(1, 10.0, 0), garantia(2, 25.0, 2), garantia(9, 1.0, 1)});
        e.datos(RejillaGarantias).bCambio = true;
        // Both pending flags are set, and both must survive the failure.
        e.datos(RejillaGarantias).bAlta = true;
        // The trigger's text is expected as an error report in both passes.
        guion->esperaError(QStringLiteral("insercion fallida"));
        if (solo) {
            auto g = guardado();
            EXPECT_FALSE(bGuardarGarantia(*g));
            // Unlike a missing stored row, a failed insert is reported, and the saver records that
            // it has reported it.
            EXPECT_TRUE(g->informado());
        } else {
            EXPECT_FALSE(guardar.bGuardar(RejillaGarantias));
        }
        // The activity's rows 1 and 2 are back, so the replacement was rolled back as a whole.
        EXPECT_EQ(lista(QString::fromLatin1(kGarantias)), antes);
        EXPECT_TRUE(e.datos(RejillaGarantias).bCambio);
        EXPECT_TRUE(e.datos(RejillaGarantias).bAlta);
        // Row states are left as they were, so a later save writes the same rows again.
        EXPECT_EQ(celda(RejillaGarantias, 1, "Modificada").toInt(), 2);
        EXPECT_EQ(celda(RejillaGarantias, 2, "Modificada").toInt(), 1);
    }
}

}  // namespace
