// Numbers stored wider than the export file's fields, given again within their request with
// every row that points to them, on the sample requests.
#include "common/ClavesSolicitud.h"

#include "support/BaseAbierta.h"

#include <gtest/gtest.h>

using namespace pi;

namespace {

QString u(const char* t) {
    return QString::fromUtf8(t);
}

class ClavesSolicitud : public ::testing::Test {
  protected:
    // The first column of every row, joined by "|".
    QString lista(const char* sql) {
        auto st = base.bd().prepare(u(sql));
        QStringList r;
        while (st.step()) r << st.value(0).toString();
        return r.join(u("|"));
    }
    test::BaseAbierta base;
};

// Request 2 (handling): its service and operators as an earlier version numbered them over all
// requests. Request 5 holds the same numbers and is left alone.
TEST_F(ClavesSolicitud, AHandlingRequestsServiceAndOperatorsAreNumberedAgainWithWhatPointsToThem) {
    base.bd().exec(u(
        "UPDATE SOL_SERVICIOS_TECNICOS SET CI_SERTEC = 20009 WHERE CI_SOLICITUD = 2;"
        "UPDATE SOL_TITULOS_SSTT SET CI_SERTEC = 20009 WHERE CI_SOLICITUD = 2;"
        "UPDATE SOL_ACTIVIDADES_M SET CI_SERTEC = 20009 WHERE CI_SOLICITUD = 2;"
        "UPDATE SOL_MARCAS_COMERCIALES_M SET CI_SERTEC = 20009 WHERE CI_SOLICITUD = 2;"
        "UPDATE SOL_OPER_MANIPULADORES_M SET CI_SERTEC = 20009, CI_OPERMAN = CI_OPERMAN + 30000 "
        "WHERE CI_SOLICITUD_PARA = 2;"
        "UPDATE SOL_OPER_PROVEEDORES SET CI_SERTEC = 20009, CI_OPERPROV = '40004' "
        "WHERE CI_SOLICITUD_DE = 2;"
        "INSERT INTO SOL_SERVICIOS_TECNICOS (CI_SOLICITUD, CI_SERTEC) VALUES (5, 20009);"
        "INSERT INTO SOL_TITULOS_SSTT (Id, CI_SOLICITUD, CI_SERTEC, C_CURSO) "
        "VALUES (50, 5, 20009, '01')"));

    EXPECT_TRUE(AjustarClavesSolicitud(base.bd(), 2));
    for (const char* sql :
         {"SELECT CI_SERTEC FROM SOL_SERVICIOS_TECNICOS WHERE CI_SOLICITUD = 2",
          "SELECT DISTINCT CI_SERTEC FROM SOL_TITULOS_SSTT WHERE CI_SOLICITUD = 2",
          "SELECT DISTINCT CI_SERTEC FROM SOL_ACTIVIDADES_M WHERE CI_SOLICITUD = 2",
          "SELECT DISTINCT CI_SERTEC FROM SOL_MARCAS_COMERCIALES_M WHERE CI_SOLICITUD = 2",
          "SELECT DISTINCT CI_SERTEC FROM SOL_OPER_MANIPULADORES_M WHERE CI_SOLICITUD_PARA = 2",
          "SELECT DISTINCT CI_SERTEC FROM SOL_OPER_PROVEEDORES WHERE CI_SOLICITUD_DE = 2"})
        EXPECT_EQ(lista(sql), u("1")) << sql;
    // In their order, each still with its own row.
    EXPECT_EQ(lista("SELECT CI_OPERMAN || ' ' || T_NOMBRE FROM SOL_OPER_MANIPULADORES_M "
                    "WHERE CI_SOLICITUD_PARA = 2 ORDER BY CI_OPERMAN"),
              u("1 Envasadora|2 Otra"));
    EXPECT_EQ(lista("SELECT CI_OPERPROV FROM SOL_OPER_PROVEEDORES WHERE CI_SOLICITUD_DE = 2"),
              u("1"));
    EXPECT_EQ(lista("SELECT CI_SERTEC FROM SOL_SERVICIOS_TECNICOS WHERE CI_SOLICITUD = 5 UNION "
                    "ALL SELECT CI_SERTEC FROM SOL_TITULOS_SSTT WHERE CI_SOLICITUD = 5"),
              u("20009|20009"));

    // Numbers that fit are never touched again.
    EXPECT_FALSE(AjustarClavesSolicitud(base.bd(), 2));
}

// Request 1 (production): the parcels' six places and the UHCs' four. A parcel pointing to a
// UHC that has no row keeps that number, which no UHC then takes.
TEST_F(ClavesSolicitud, AProductionRequestsParcelsAndUHCsKeepTheirOrderAndTheirLinks) {
    const QString antes = lista(
        "SELECT CI_EXPLOTACION FROM SOL_EXPLOTACIONES_AGRARIAS WHERE CI_SOLICITUD = 1 "
        "ORDER BY CI_EXPLOTACION");
    EXPECT_FALSE(AjustarClavesSolicitud(base.bd(), 1));
    EXPECT_EQ(lista("SELECT CI_EXPLOTACION FROM SOL_EXPLOTACIONES_AGRARIAS WHERE "
                    "CI_SOLICITUD = 1 ORDER BY CI_EXPLOTACION"),
              antes);

    base.bd().exec(u(
        "UPDATE SOL_EXPLOTACIONES_AGRARIAS SET CI_EXPLOTACION = 1000000 WHERE CI_SOLICITUD = 1 "
        "AND CI_EXPLOTACION = 21;"
        "UPDATE SOL_UHCS SET CI_UHC = CI_UHC + 20000 WHERE CI_SOLICITUD = 1;"
        "UPDATE SOL_EXPLOTACIONES_AGRARIAS SET CI_UHC = CI_UHC + 20000 WHERE CI_SOLICITUD = 1;"
        "UPDATE SOL_EXPLOTACIONES_AGRARIAS SET CI_UHC = 1 WHERE CI_SOLICITUD = 1 "
        "AND CI_UHC IS NULL"));
    EXPECT_TRUE(AjustarClavesSolicitud(base.bd(), 1));
    EXPECT_EQ(lista("SELECT CI_EXPLOTACION || ' ' || C_POLIGONO || ' ' || CI_UHC FROM "
                    "SOL_EXPLOTACIONES_AGRARIAS WHERE CI_SOLICITUD = 1 ORDER BY CI_EXPLOTACION"),
              u("1 2 1|2 4 3|3 1 2"));
    EXPECT_EQ(lista("SELECT CI_UHC || ' ' || D_UHC FROM SOL_UHCS WHERE CI_SOLICITUD = 1 "
                    "ORDER BY CI_UHC"),
              u("2 UHC Norte|3 UHC Sur"));
}

// A grouping (request 3) whose parcels name UHC 10031, which has no row, besides UHCs 10029 and
// 10030: the UHCs are numbered 1 and 2, and 10031 takes the next that fits, shared by every
// parcel that named it. A missing number that fits (producer 2) stays; a missing producer above
// the field takes a fitting number that no producer holds and no parcel names.
TEST_F(ClavesSolicitud, AMissingRowsNumberAboveTheFieldIsGivenOneThatFitsSharedByItsNamers) {
    base.bd().exec(u(
        "DELETE FROM SOL_UHCS WHERE CI_SOLICITUD = 3;"
        "DELETE FROM SOL_PARCELAS_API WHERE CI_SOLICITUD = 3;"
        "DELETE FROM SOL_PRODUCTORES_API WHERE CI_SOLICITUD = 3;"
        "INSERT INTO SOL_PRODUCTORES_API (CI_SOLICITUD, CI_PRODUCTOR, T_NOMBRE) VALUES "
        "(3, 1, 'Ana'), (3, 3, 'Zoe');"
        "INSERT INTO SOL_UHCS (CI_SOLICITUD, CI_UHC, D_UHC) VALUES (3, 10030, 'NORTE'), "
        "(3, 10029, 'SUR');"
        "INSERT INTO SOL_PARCELAS_API (CI_SOLICITUD, CI_PARCELA, C_POLIGONO, CI_PRODUCTOR, CI_UHC) "
        "VALUES (3, 1, 1, 1, 10029), (3, 2, 2, 2, 10031), (3, 3, 3, 3, 10030),"
        "(3, 4, 4, 20000, 10031), (3, 5, 5, 20000, NULL), (3, 6, 6, 1, 10031)"));

    EXPECT_TRUE(AjustarClavesSolicitud(base.bd(), 3));
    EXPECT_EQ(lista("SELECT CI_UHC || ' ' || D_UHC FROM SOL_UHCS WHERE CI_SOLICITUD = 3 "
                    "ORDER BY CI_UHC"),
              u("1 SUR|2 NORTE"));
    EXPECT_EQ(lista("SELECT CI_PRODUCTOR || ' ' || T_NOMBRE FROM SOL_PRODUCTORES_API WHERE "
                    "CI_SOLICITUD = 3 ORDER BY CI_PRODUCTOR"),
              u("1 Ana|3 Zoe"));
    // Polygon, producer, UHC.
    EXPECT_EQ(lista("SELECT C_POLIGONO || ' ' || CI_PRODUCTOR || ' ' || IFNULL(CI_UHC, '-') "
                    "FROM SOL_PARCELAS_API WHERE CI_SOLICITUD = 3 ORDER BY C_POLIGONO"),
              u("1 1 1|2 2 3|3 3 2|4 4 3|5 4 -|6 1 3"));
    // Every number fits now: nothing more to do.
    EXPECT_FALSE(AjustarClavesSolicitud(base.bd(), 3));
}

// The numbers named without a row may be all that is wide: the rows' own numbers stay.
TEST_F(ClavesSolicitud, OnlyTheMissingNumberMovesWhenTheRowsOwnFit) {
    base.bd().exec(
        u("UPDATE SOL_EXPLOTACIONES_AGRARIAS SET CI_UHC = 10031 WHERE CI_SOLICITUD = 1 AND "
          "CI_UHC IS NULL;"
          "UPDATE SOL_EXPLOTACIONES_AGRARIAS SET CI_SERTEC = 40000 WHERE CI_SOLICITUD = 1 AND "
          "CI_EXPLOTACION = 23"));
    EXPECT_TRUE(AjustarClavesSolicitud(base.bd(), 1));
    EXPECT_EQ(lista("SELECT CI_UHC FROM SOL_UHCS WHERE CI_SOLICITUD = 1 ORDER BY CI_UHC"),
              u("3|4"));
    // UHCs 3 and 4 are held: the missing one takes 1. Services 7 and 8 are held: 1.
    EXPECT_EQ(lista("SELECT CI_EXPLOTACION || ' ' || CI_UHC || ' ' || CI_SERTEC FROM "
                    "SOL_EXPLOTACIONES_AGRARIAS WHERE CI_SOLICITUD = 1 ORDER BY CI_EXPLOTACION"),
              u("21 3 7|22 1 8|23 4 1"));
    EXPECT_EQ(lista("SELECT CI_SERTEC FROM SOL_SERVICIOS_TECNICOS WHERE CI_SOLICITUD = 1 "
                    "ORDER BY 1"),
              u("7|8"));
}

// An earlier version could leave an empty text where a parcel names no service: that names
// nothing, and stays as it was while the request's services are numbered again.
TEST_F(ClavesSolicitud, AnEmptyTextWhereAParcelNamesNoServiceStaysAsItWas) {
    base.bd().exec(
        u("UPDATE SOL_SERVICIOS_TECNICOS SET CI_SERTEC = CI_SERTEC + 20000 WHERE CI_SOLICITUD = 1;"
          "UPDATE SOL_EXPLOTACIONES_AGRARIAS SET CI_SERTEC = CI_SERTEC + 20000 WHERE "
          "CI_SOLICITUD = 1;"
          "UPDATE SOL_EXPLOTACIONES_AGRARIAS SET CI_SERTEC = '' WHERE CI_SOLICITUD = 1 AND "
          "CI_EXPLOTACION = 22"));
    EXPECT_TRUE(AjustarClavesSolicitud(base.bd(), 1));
    EXPECT_EQ(lista("SELECT CI_EXPLOTACION || ' ' || quote(CI_SERTEC) FROM "
                    "SOL_EXPLOTACIONES_AGRARIAS WHERE CI_SOLICITUD = 1 ORDER BY CI_EXPLOTACION"),
              u("21 1|22 ''|23 1"));
    EXPECT_EQ(lista("SELECT CI_SERTEC FROM SOL_SERVICIOS_TECNICOS WHERE CI_SOLICITUD = 1 "
                    "ORDER BY 1"),
              u("1|2"));
}

}  // namespace
