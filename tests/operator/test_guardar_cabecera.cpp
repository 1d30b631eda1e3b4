// The header save: what it writes, what reads back, and that a failure writes nothing.
#include "app/Globales.h"
#include "operator/CargaSecciones.h"
#include "operator/GuardarCabecera.h"
#include "operator/ui/frmRegistroOperador.h"
#include "platform/widgets/RejillaTabla.h"
#include "support/BaseAbierta.h"

#include <QCheckBox>

#include <gtest/gtest.h>

using namespace pi;

namespace {

// The editor with the declaration's write recorded, and made to fail on demand.
class EditorDeclaracion : public frmRegistroOperador {
  public:
    // Counts each call and writes the declaration row under the code in fpCodigo; with fallar set
    // it returns false after writing, so the tests can see whether the header is rolled back with
    // it.
    bool bGuardarParametrosDocModificacion() override {
        ++llamadas;
        // The declaration's own row goes in the same transaction as the header.
        gBaseDatos->execute(QStringLiteral("INSERT OR REPLACE INTO SOL_PARAMETROS_DOC_MODIFICACION "
                                           "(CI_SOLICITUD, T_OTRAS) VALUES (?, 'x')"),
                            {texto(QStringLiteral("fpCodigo")).toLongLong()});
        return !fallar;
    }
    int llamadas = 0;
    bool fallar = false;
};

// Each test opens the shared sample database as an editor of kind "O" with request type 1.
class Cabecera : public ::testing::Test {
  protected:
    Cabecera() {
        gTipoSolicitud = 1;
        // The sample requests read as APIs; their first service is not a titled operator here,
        // so opening one deletes nothing.
        base.bd().exec(
            QStringLiteral("UPDATE SOL_SERVICIOS_TECNICOS SET T_TIPO = 'C' WHERE CI_SERTEC = 7"));
        f.tipoActividad(QStringLiteral("O"));
        f.Form_Load();
        // Form_Load must show no message the test did not expect.
        guion->verificar();
    }
    // The request type is set back to 0 so it does not reach other tests.
    ~Cabecera() override { gTipoSolicitud = 0; }

    void pon(const char* control, const QString& valor) {
        f.ponTexto(QString::fromLatin1(control), valor);
    }
    QString texto(const char* control) { return f.texto(QString::fromLatin1(control)); }
    // One column of request kCodigo, or of another request code.
    QVariant columna(const char* tabla, const char* columna, qint64 codigo = kCodigo) {
        return base.bd().scalar(QStringLiteral("SELECT %1 FROM %2 WHERE CI_SOLICITUD = ?")
                                    .arg(QString::fromLatin1(columna), QString::fromLatin1(tabla)),
                                {codigo});
    }
    int filas(const char* tabla, qint64 codigo = kCodigo) {
        return base.bd()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CI_SOLICITUD = ?")
                        .arg(QString::fromLatin1(tabla)),
                    {codigo})
            .toInt();
    }
    // A new request under kCodigo with a filled header.
    void nueva() {
        // A new request 500 with empty audit date and campaign, read back in the first test as a
        // NULL date and a stored campaign of 0.
        pon("fpCodigo", QString::number(kCodigo));
        pon("dtpFecha", QStringLiteral("05/03/2024"));
        pon("fpFecha", QStringLiteral("05/03/2024"));
        pon("dtpAuditoria", QString());
        pon("fpAuditoria", QString());
        pon("fpCodPrv", QStringLiteral("7"));
        pon("fpCodMun", QStringLiteral("12"));
        pon("fpCampanya", QString());
        pon("fpAnyoSIGPAC", QStringLiteral("2023"));
        pon("fpNombre", QStringLiteral("Cooperativa O'Donnell"));
        pon("fpCodPrv_Not", QStringLiteral("41"));
        pon("fpCodMun_Not", QStringLiteral("5"));
        pon("fpDomicilio_Not", QStringLiteral("Plaza 1"));
        // No criterion is marked; the first test expects criterion 3 stored and OptSuperficie
        // marked after loading.
        for (const char* o : {"OptUHC", "OptParcela", "OptSuperficie"})
            f.ponMarcado(QString::fromLatin1(o), false);
    }
    // Selects the first listed request and reloads request kCodigo into the form, overwriting what
    // the test typed.
    void cargar() {
        f.jgrSolicitudes->ponFilaActual(0);
        pon("fpCodigo", QString::number(kCodigo));
        CargaDatos(f.estado(), f);
    }

    static constexpr qint64 kCodigo = 500;
    test::BaseAbierta base;
    test::GuionInstalado guion;
    EditorDeclaracion f;
};

}  // namespace

TEST_F(Cabecera, ANewRequestGetsItsRowsAndReadsBackByTheLoadersRules) {
    // Province 7 and its municipality 12 are added so the loader can show their names.
    base.bd().exec(
        QStringLiteral("INSERT INTO PROVINCIAS VALUES (7, 'Sietemar', 'N');"
                       "INSERT INTO MUNICIPIOS VALUES (7, 12, 712, 'Doce');"));
    nueva();
    // The flag starts false and must be set by the save of a new request.
    f.estado().bAltaSolicitud() = false;
    ASSERT_TRUE(bGuardarSoli(f.estado(), f));
    EXPECT_TRUE(f.estado().bAltaSolicitud());
    EXPECT_EQ(f.llamadas, 1);
    EXPECT_EQ(filas("SOLICITUDES"), 1);
    EXPECT_EQ(filas("SOL_NOTIFICACIONES_API"), 1);
    EXPECT_EQ(columna("SOLICITUDES", "C_TIPO_SOLICITUD").toString(), QStringLiteral("1"));
    EXPECT_EQ(columna("SOLICITUDES", "C_CRITERIO_CONSTITUCION").toInt(), 3);
    EXPECT_EQ(columna("SOLICITUDES", "N_CAMPANYA").toInt(), 0);
    EXPECT_TRUE(columna("SOLICITUDES", "F_AUDITORIA").isNull());
    // "05/03/2024" is read day first and stored as 2024-03-05.
    EXPECT_EQ(columna("SOLICITUDES", "F_SOLICITUD").toString(), QStringLiteral("2024-03-05"));
    EXPECT_EQ(columna("SOLICITUDES", "T_TIPO_ACTIVIDAD").toString(), QStringLiteral("O"));
    // The code is a whole number, not a real.
    EXPECT_EQ(base.bd()
                  .scalar(QStringLiteral("SELECT typeof(CI_SOLICITUD) FROM SOLICITUDES WHERE "
                                         "CI_SOLICITUD = ?"),
                          {kCodigo})
                  .toString(),
              QStringLiteral("integer"));

    // These controls are changed after the save to show that loading replaces them.
    pon("fpCodPrv", QString());
    pon("fpCampanya", QStringLiteral("1999"));
    pon("fpAuditoria", QStringLiteral("01/01/2000"));
    cargar();
    // Codes read back zero-padded: 7 as "07", 12 as "012", 5 as "005".
    EXPECT_EQ(texto("fpCodPrv"), QStringLiteral("07"));
    EXPECT_EQ(texto("fpProvincia"), QStringLiteral("Sietemar"));
    EXPECT_EQ(texto("fpCodMun"), QStringLiteral("012"));
    EXPECT_EQ(texto("fpMunicipio"), QStringLiteral("Doce"));
    // The 0 stored for the empty campaign shows empty again.
    EXPECT_EQ(texto("fpCampanya"), QString());
    EXPECT_EQ(texto("fpAnyoSIGPAC"), QStringLiteral("2023"));
    EXPECT_EQ(texto("fpAuditoria"), QString());
    EXPECT_EQ(texto("fpNombre"), QStringLiteral("Cooperativa O'Donnell"));
    EXPECT_EQ(texto("fpCodMun_Not"), QStringLiteral("005"));
    EXPECT_EQ(texto("fpMunicipio_Not"), QStringLiteral("Villaverde"));
    EXPECT_TRUE(f.marcado(QStringLiteral("OptSuperficie")));
    // A loaded request is no longer a new one.
    EXPECT_FALSE(f.estado().bAltaSolicitud());

    // A second save updates the same rows.
    pon("fpNombre", QStringLiteral("Otra"));
    pon("fpTfno_Not", QStringLiteral("955000000"));
    ASSERT_TRUE(bGuardarSoli(f.estado(), f));
    EXPECT_FALSE(f.estado().bAltaSolicitud());
    EXPECT_EQ(filas("SOLICITUDES"), 1);
    EXPECT_EQ(filas("SOL_NOTIFICACIONES_API"), 1);
    EXPECT_EQ(columna("SOLICITUDES", "T_NOMBRE_TIT").toString(), QStringLiteral("Otra"));
    EXPECT_EQ(columna("SOL_NOTIFICACIONES_API", "T_TELEFONO_NOT").toString(),
              QStringLiteral("955000000"));
}

TEST_F(Cabecera, TheResolutionDateTheMarkAndTheChoices) {
    struct Caso {
        const char* nombre;
        bool api;
        const char* resto;
        const char* fechaRes;
        const char* codProv;
        bool conFecha;
        const char* criterio;
        int numeroCriterio;
        const char* modalidad;
        const char* letraModalidad;
    };
    // A resolution date is stored only with the API box checked, either from fpFechaRes when the
    // number is given or, when the number is empty and fpCodProv is given, from the dtpFechaRes
    // value set below; criteria OptUHC, OptParcela and OptSuperficie store 1, 2 and 3, none stores
    // 3, and Option1 and Option2 store "A" and "M".
    const Caso casos[] = {
        {"no mark", false, "1", "02/01/2024", "41", false, "OptUHC", 1, "Option1", "A"},
        {"only the number", true, "1", "", "", false, "OptParcela", 2, "Option2", "M"},
        {"number and date", true, "1", "02/01/2024", "", true, "OptSuperficie", 3, "Option1", "A"},
        {"province part", true, "", "", "41", true, nullptr, 3, "Option2", "M"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        nueva();
        f.chkSRAPI->setChecked(c.api);
        pon("dtpFechaRes", QStringLiteral("02/01/2024"));
        pon("fpResto", QString::fromLatin1(c.resto));
        pon("fpFechaRes", QString::fromLatin1(c.fechaRes));
        pon("fpCodProv", QString::fromLatin1(c.codProv));
        if (c.criterio) f.ponMarcado(QString::fromLatin1(c.criterio), true);
        f.ponMarcado(QString::fromLatin1(c.modalidad), true);
        f.ponMarcado(QStringLiteral("optPerFisica"), true);
        ASSERT_TRUE(bGuardarSoli(f.estado(), f));
        EXPECT_EQ(columna("SOLICITUDES", "T_API").toString(),
                  c.api ? QStringLiteral("S") : QStringLiteral("N"));
        const QVariant fecha = columna("SOLICITUDES", "F_RES_API");
        EXPECT_EQ(fecha.isNull(), !c.conFecha);
        if (c.conFecha) {
            EXPECT_EQ(fecha.toString(), QStringLiteral("2024-01-02"));
        }
        EXPECT_EQ(columna("SOLICITUDES", "C_CRITERIO_CONSTITUCION").toInt(), c.numeroCriterio);
        EXPECT_EQ(columna("SOLICITUDES", "INSCRIPCION_O_MODIFICACION").toString(),
                  QString::fromLatin1(c.letraModalidad));
        EXPECT_EQ(columna("SOLICITUDES", "C_TIPO_PERSONA").toString(), QStringLiteral("F"));
    }
    // All four saves of request 500 leave one row, so later saves update it.
    EXPECT_EQ(filas("SOLICITUDES"), 1);
}

TEST_F(Cabecera, AStoredRequestWithoutANotificationRowGetsOne) {
    // Request 1 exists but has lost its notification row.
    base.bd().exec(QStringLiteral("DELETE FROM SOL_NOTIFICACIONES_API WHERE CI_SOLICITUD = 1"));
    f.jgrSolicitudes->ponFilaActual(0);
    pon("fpCodigo", QStringLiteral("1"));
    CargaDatos(f.estado(), f);
    ASSERT_EQ(filas("SOLICITUDES", 1), 1);
    pon("fpDomicilio_Not", QStringLiteral("Calle Nueva"));
    ASSERT_TRUE(bGuardarSoli(f.estado(), f));
    // A loaded request is saved as an existing one, and its missing notification row is inserted.
    EXPECT_FALSE(f.estado().bAltaSolicitud());
    EXPECT_EQ(filas("SOLICITUDES", 1), 1);
    EXPECT_EQ(columna("SOL_NOTIFICACIONES_API", "T_DOMICILIO_NOT", 1).toString(),
              QStringLiteral("Calle Nueva"));
}

TEST_F(Cabecera, AFailedDeclarationWritesNothingOfTheRequest) {
    nueva();
    f.fallar = true;
    // The flag must stay false when the save fails.
    f.estado().bAltaSolicitud() = false;
    EXPECT_FALSE(bGuardarSoli(f.estado(), f));
    EXPECT_EQ(f.llamadas, 1);
    EXPECT_FALSE(f.estado().bAltaSolicitud());
    EXPECT_EQ(filas("SOLICITUDES"), 0);
    EXPECT_EQ(filas("SOL_NOTIFICACIONES_API"), 0);
    EXPECT_EQ(filas("SOL_PARAMETROS_DOC_MODIFICACION"), 0);
    // Inside the save of the whole request it is a savepoint: the outer work stays.
    {
        // The failed save runs inside an outer transaction that updates request 1 and then
        // commits.
        db::Transaction exterior(base.bd());
        base.bd().execute(
            QStringLiteral("UPDATE SOLICITUDES SET T_FAX_TIT = 'fuera' WHERE "
                           "CI_SOLICITUD = 1"));
        EXPECT_FALSE(bGuardarSoli(f.estado(), f));
        exterior.commit();
    }
    EXPECT_EQ(columna("SOLICITUDES", "T_FAX_TIT", 1).toString(), QStringLiteral("fuera"));
    // Request 500 is still absent after the commit.
    EXPECT_EQ(filas("SOLICITUDES"), 0);
}

TEST_F(Cabecera, ACodeThatIsNoNumberIsReportedAndWritesNothing) {
    nueva();
    pon("fpCodigo", QString());
    // An empty code is reported with the field's name, and the save stops before the declaration
    // write, which is never called.
    guion->esperaError(QStringLiteral("Código de solicitud"));
    EXPECT_FALSE(bGuardarSoli(f.estado(), f));
    EXPECT_EQ(f.llamadas, 0);
    // No row is stored with a NULL or 0 code.
    EXPECT_EQ(base.bd()
                  .scalar(QStringLiteral("SELECT COUNT(*) FROM SOLICITUDES WHERE "
                                         "CI_SOLICITUD IS NULL OR CI_SOLICITUD = 0"))
                  .toInt(),
              0);
}
