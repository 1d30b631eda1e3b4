// The quantities declared for an activity's operators and guarantees against the activity's.
#include "Secciones.h"

#include "operator/CantidadesActividad.h"

namespace {

// Runs on the shared Secciones fixture, with its request, grids and message script.
class Cantidades : public Secciones {};

// A handling activity with the same keys the insert helpers write: product 300, rule 10, guarantee
// 2, service 7 and quantity 100.
const Fila manipulacion{{"C_TIPOACT", 1},  {"C_PRODUCTO", "300"}, {"C_REGLAMENTO", 10},
                        {"C_GARANTIA", 2}, {"CI_SERTEC", 7},      {"N_CANTIDAD", 100.0},
                        {"Modificada", 0}};

// Stores a supplier declaration for the given request and service under the same keys. A random
// operator key lets repeated inserts coexist.
QString proveedor(qint64 solicitud, qint64 serTec, double cantidad) {
    return QStringLiteral(
               "INSERT INTO SOL_OPER_PROVEEDORES (CI_SOLICITUD_DE, C_TIPOACT, "
               "C_REGLAMENTO, C_PRODUCTO, C_GARANTIA, CI_SERTEC, CI_OPERPROV, "
               "N_CANTIDAD) VALUES (%1, 1, 10, '300', 2, %2, abs(random()), %3)")
        .arg(solicitud)
        .arg(serTec)
        .arg(cantidad);
}
// Stores a declaration for request 900 in the named table, under the given rule and product 300.
QString manipulador(const char* tabla, qint64 reglamento, double cantidad) {
    return QStringLiteral(
               "INSERT INTO %1 (CI_SOLICITUD_PARA, C_REGLAMENTO, C_PRODUCTO, "
               "CI_OPERMAN, N_CANTIDAD) VALUES (900, %2, '300', abs(random()), %3)")
        .arg(QString::fromLatin1(tabla))
        .arg(reglamento)
        .arg(cantidad);
}
// Stores a handling-kind declaration for request 900, tied to a service.
QString manipuladorM(qint64 serTec, double cantidad) {
    return QStringLiteral(
               "INSERT INTO SOL_OPER_MANIPULADORES_M (CI_SOLICITUD_PARA, C_TIPOACT, "
               "C_REGLAMENTO, C_PRODUCTO, C_GARANTIA, CI_SERTEC, CI_OPERMAN, "
               "N_CANTIDAD) VALUES (900, 1, 10, '300', 2, %1, abs(random()), %2)")
        .arg(serTec)
        .arg(cantidad);
}
// Stores a guarantee quantity of request 900 for rule 10, product 300 and the given guarantee
// code.
QString garantia(qint64 codigo, double cantidad) {
    return QStringLiteral(
               "INSERT INTO SOL_GARANTIA_ACTIVIDADES (CI_SOLICITUD, C_REGLAMENTO, "
               "C_PRODUCTO, C_GARANTIA, N_CANTIDAD) VALUES (900, 10, '300', %1, %2)")
        .arg(codigo)
        .arg(cantidad);
}

TEST_F(Cantidades, StoredDeclarationsAgainstEachActivitysQuantity) {
    struct Caso {
        const char* nombre;
        const char* tipo;
        std::vector<Fila> actividades;
        std::vector<QString> almacenadas;
        const char* tabla;
        bool soloObligatorio;
        int respuesta;
    };
    // Rule 11 and an unreadable quantity. In the last case it must never be read, because the
    // short first activity already decides the answer.
    const Fila otra = con(con(olivar, "C_REGLAMENTO", 11), "N_CANTIDAD", "abc");
    // The table-driven cases cover rows stored under another request, another service or the other
    // kind's table, which must not count. Sums that match exactly give 0, including 33,33 + 33,33
    // + 33,34 and 1,1 + 2,2 against 3,3. Handlers short by 0,5 give 1 unless only the obligatory
    // are checked.
    const Caso casos[] = {
        {"suppliers none", "M", {manipulacion}, {}, "SOL_OPER_PROVEEDORES", true, 2},
        {"suppliers of another request or service",
         "M",
         {manipulacion},
         {proveedor(901, 7, 100), proveedor(900, 8, 100)},
         "SOL_OPER_PROVEEDORES",
         true,
         2},
        {"suppliers exactly 100",
         "M",
         {manipulacion},
         {proveedor(900, 7, 60), proveedor(900, 7, 40)},
         "SOL_OPER_PROVEEDORES",
         false,
         0},
        {"handlers none", "O", {olivar}, {}, "SOL_OPER_MANIPULADORES", false, 0},
        {"handlers 99,5",
         "O",
         {olivar},
         {manipulador("SOL_OPER_MANIPULADORES", 10, 99.5)},
         "SOL_OPER_MANIPULADORES",
         false,
         1},
        {"handlers 99,5, only the obligatory",
         "O",
         {olivar},
         {manipulador("SOL_OPER_MANIPULADORES", 10, 99.5)},
         "SOL_OPER_MANIPULADORES",
         true,
         0},
        {"handlers of the other kind's table",
         "O",
         {olivar},
         {manipulador("SOL_OPER_MANIPULADORES_M", 10, 99.5)},
         "SOL_OPER_MANIPULADORES",
         false,
         0},
        {"handling handlers 99,5 of its own service",
         "M",
         {manipulacion},
         {manipuladorM(7, 99.5), manipuladorM(8, 100)},
         "SOL_OPER_MANIPULADORES",
         false,
         1},
        {"guarantees of 33,33 + 33,33 + 33,34",
         "O",
         {olivar},
         {garantia(1, 33.33), garantia(2, 33.33), garantia(3, 33.34)},
         "SOL_GARANTIA_ACTIVIDADES",
         false,
         0},
        {"guarantees of 1,1 + 2,2 against 3,3",
         "O",
         {con(olivar, "N_CANTIDAD", 3.3)},
         {garantia(1, 1.1), garantia(2, 2.2)},
         "SOL_GARANTIA_ACTIVIDADES",
         false,
         0},
        {"the first short activity decides; the next is not read",
         "O",
         {olivar, otra},
         {garantia(1, 50)},
         "SOL_GARANTIA_ACTIVIDADES",
         false,
         1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Each case empties all four declaration tables, so rows stored by an earlier case never
        // count.
        sql(
            QStringLiteral("DELETE FROM SOL_OPER_PROVEEDORES; DELETE FROM SOL_OPER_MANIPULADORES; "
                           "DELETE FROM SOL_OPER_MANIPULADORES_M; "
                           "DELETE FROM SOL_GARANTIA_ACTIVIDADES"));
        for (const QString& s : c.almacenadas) sql(s);
        abrir(c.tipo);
        // A type beginning with 'O' fills the production activity grid; any other type fills the
        // handling grid.
        filas(c.tipo[0] == 'O' ? RejillaActividades : RejillaActividadesM, c.actividades);
        EXPECT_EQ(iCompruebaCantidades(e, v, QString::fromLatin1(c.tabla), c.soloObligatorio),
                  c.respuesta);
        // Dropping the section and stripping the grid columns lets the next abrir build them
        // afresh.
        sec.reset();
        for (auto& rj : rejillas) rj.quitarColumnas();
    }
}

TEST_F(Cantidades, AFailedQuantityCheckStopsTheValidation) {
    abrir("O");
    // An activity whose quantity cannot be read, compared with its guarantees.
    sql(garantia(1, 50));
    filas(RejillaActividades, {con(olivar, "N_CANTIDAD", "abc")});
    guion->esperaError(QStringLiteral("no es una cantidad"));
    // An unreadable activity quantity is reported, and the check gives no answer at all instead of
    // 0, 1 or 2.
    EXPECT_EQ(iCompruebaCantidades(e, v, QStringLiteral("SOL_GARANTIA_ACTIVIDADES"), false),
              std::nullopt);
    // A statement that fails.
    filas(RejillaActividades, {olivar});
    sql(QStringLiteral("DROP TABLE SOL_GARANTIA_ACTIVIDADES"));
    guion->esperaError();
    // A failing statement also gives no answer.
    EXPECT_EQ(iCompruebaCantidades(e, v, QStringLiteral("SOL_GARANTIA_ACTIVIDADES"), false),
              std::nullopt);
}

TEST_F(Cantidades, AProductionQuantityAgainstItsGuaranteesSummedExactly) {
    abrir();
    filas(RejillaActividades, {olivar});
    const auto garantia = [](const QVariant& q, const QVariant& reg = 10,
                             const QVariant& prod = "300") {
        return Fila{{"C_REGLAMENTO", reg}, {"C_PRODUCTO", prod}, {"N_CANTIDAD", q}};
    };
    Rejilla& a = r(RejillaActividades);
    const QString cantidad = QStringLiteral("N_CANTIDAD");
    struct Caso {
        std::vector<Fila> garantias;
        double igual;
    };
    // Guarantees of 33,33 + 33,33 + 33,34 (one not yet given its activity's keys) and of
    // 1,1 + 2,2, which in binary floating point sums above 3,3; in both of the forms a cell
    // holds a quantity.
    const Caso casos[] = {{{garantia(33.33), garantia("33,33", QVariant(), QVariant()),
                            garantia("33,34"), garantia(500, 23, "120")},
                           100},
                          {{garantia(1.1), garantia("2,2")}, 3.3}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.igual);
        filas(RejillaGarantias, c.garantias);
        // A quantity equal to the summed guarantees is accepted, although 1,1 + 2,2 in doubles is
        // slightly above 3,3.
        EXPECT_TRUE(MeteValorR(a, cantidad, c.igual));
        guion->esperaMensaje(QStringLiteral("suma de las garantías de calidad."));
        // One less than the sum is refused with a message, and the stored value stays at the sum.
        EXPECT_FALSE(MeteValorR(a, cantidad, c.igual - 1));
        EXPECT_EQ(vDameValorR(a, cantidad).toDouble(), c.igual);
    }
    // A guarantee quantity that cannot be read: reported, and the new quantity refused.
    filas(RejillaGarantias, {garantia("abc")});
    guion->esperaError(QStringLiteral("no es una cantidad"));
    EXPECT_FALSE(MeteValorR(a, cantidad, 200.0));
    // The value still left from the last case, 3,3, is kept.
    EXPECT_EQ(vDameValorR(a, cantidad).toDouble(), 3.3);
}

}  // namespace
