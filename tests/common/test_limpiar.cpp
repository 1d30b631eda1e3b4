/*
 * Tests the helpers used when a request is started and its form cleared: the next request code
 * taken from SOLICITUDES, the list of clearing steps for each request type, and the technical
 * director's sentence and fields read from SOL_SERVICIOS_TECNICOS. Each test works on the database
 * the fixture's test::BaseAbierta opens. Within a test, the statements of one case change the rows
 * that the later cases read.
 */
#include "common/LimpiarSolicitud.h"
#include "support/BaseAbierta.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace pi;

namespace {

class Limpiar : public ::testing::Test {
  protected:
    test::BaseAbierta base;
};

TEST_F(Limpiar, CodigoDeUnaSolicitudNueva) {
    EXPECT_EQ(lSiguienteCodigoSolicitud(), 6);  // the fixture's largest is 5
    // The UPDATEs chain: each case renames the code the previous case left as the largest, so the
    // rows must stay in this order. The next code is the largest plus one and is kept in 64 bits
    // (4294967296 gives 4294967297). A largest code of 0 and an empty table both give 1.
    const struct {
        const char* caso;
        const char* sentencias;
        qint64 esperado;
    } casos[] = {
        {"la mayor es 41", "UPDATE SOLICITUDES SET CI_SOLICITUD = 41 WHERE CI_SOLICITUD = 5", 42},
        {"la mayor no cabe en 32 bits",
         "UPDATE SOLICITUDES SET CI_SOLICITUD = 4294967296 WHERE CI_SOLICITUD = 41", 4294967297},
        {"la mayor es 0",
         "DELETE FROM SOLICITUDES WHERE CI_SOLICITUD > 0;"
         "INSERT INTO SOLICITUDES (CI_SOLICITUD) VALUES (0)",
         1},
        {"ninguna", "DELETE FROM SOLICITUDES", 1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        base.bd().exec(QString::fromUtf8(c.sentencias));
        EXPECT_EQ(lSiguienteCodigoSolicitud(), c.esperado);
    }
}

// Collects the control names of the steps in order, so a test can count or look up a control.
QStringList controles(const std::vector<PasoLimpieza>& pasos) {
    QStringList r;
    for (const auto& p : pasos) r << p.control;
    return r;
}

// Types 1 and 7 get the operator's controls. Type 3 clears fpCP_Not twice and the others clear it
// once. Only type 2 touches optPerJuridica and only type 1 touches SSDOCOTRAS. Types 1 and 2
// validate fpEntCert_NC.
TEST_F(Limpiar, PasosSegunElTipo) {
    const QStringList soloOperador = {"dtpAuditoria", "fpAuditoria", "fpCampanya",
                                      "fpAnyoSIGPAC", "fpCargoRep",  "fpNRegistro"};
    for (int tipo : {1, 2, 3, 7}) {
        SCOPED_TRACE(tipo);
        const auto pasos = pasosLimpiaForm(tipo, 42);
        const QStringList nombres = controles(pasos);
        // ASSERT rather than EXPECT, because the front() calls below would be undefined on an
        // empty vector.
        ASSERT_FALSE(pasos.empty());
        EXPECT_EQ(pasos.front().control, QStringLiteral("fpCodigo"));
        EXPECT_EQ(pasos.front().texto, QStringLiteral("42"));
        for (const QString& c : soloOperador)
            EXPECT_EQ(nombres.contains(c), tipo == 1 || tipo == 7) << c.toStdString();
        EXPECT_EQ(nombres.count(QStringLiteral("fpCP_Not")), tipo == 3 ? 2 : 1);
        EXPECT_EQ(nombres.contains(QStringLiteral("optPerJuridica")), tipo == 2);
        EXPECT_EQ(nombres.contains(QStringLiteral("SSDOCOTRAS")), tipo == 1);
        const bool validaEntidad = std::any_of(pasos.begin(), pasos.end(), [](const auto& p) {
            return p.control == QLatin1String("fpEntCert_NC") &&
                   p.accion == PasoLimpieza::Accion::Validar;
        });
        EXPECT_EQ(validaEntidad, tipo == 1 || tipo == 2);
    }
}

TEST_F(Limpiar, DirectorTecnico) {
    // Adds directors for requests 5 and 4, a non-director for 3 and one code beyond 32 bits.
    // Requests 1 and 2 take their directors from the fixture's own rows.
    base.bd().exec(QStringLiteral(
        "INSERT INTO SOL_SERVICIOS_TECNICOS (CI_SOLICITUD, CI_SERTEC, T_NOMBRE_ST, T_DNINIF_ST, "
        "DIRECTOR) VALUES (5, 1, NULL, NULL, 1), (4, 2, 'Luis', NULL, 1), (3, 3, 'Eva', '1X', 0),"
        " (4294967301, 4, 'Rosa', '5Y', 1)"));
    // A director row with no name gives the operator sentence (request 5). A name with no DNI
    // leaves the DNI place empty (request 4). A non-director row or an unknown request gives an
    // empty sentence and the field text "0".
    const struct {
        qint64 solicitud;
        const char* frase;
        const char* dni;
    } casos[] = {
        {1, "El director/a técnico es: Sr/Sra. Ana Ruiz Gómez - 12345678Z - ", "12345678Z"},
        {2, "El director/a técnico es: Sr/Sra. Eva Sanz  - 87654321X - ", "87654321X"},
        {5, "El director técnico es el operador titulado.", ""},
        {4, "El director/a técnico es: Sr/Sra. Luis   -  - ", ""},
        {3, "", "0"},  // a service that is not the director
        {99, "", "0"},
        {4294967301, "El director/a técnico es: Sr/Sra. Rosa   - 5Y - ", "5Y"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.solicitud);
        EXPECT_EQ(sDatosDirectorTecnico(c.solicitud), QString::fromUtf8(c.frase));
        EXPECT_EQ(sCampoDirectorTecnico(c.solicitud, QStringLiteral("T_DNINIF_ST")),
                  QString::fromUtf8(c.dni));
    }
    // A column name the table lacks throws db::Error instead of giving a value.
    EXPECT_THROW(sCampoDirectorTecnico(1, QStringLiteral("NO_EXISTE")), db::Error);
    // With the global data access and database reset, the sentence cannot be read, and db::Error
    // is thrown as well.
    gAccesoDatos.reset();
    gBaseDatos.reset();
    EXPECT_THROW(sDatosDirectorTecnico(1), db::Error);
}

}  // namespace
