// A load of the request shown that stops part way, whichever tool started it, on a real database:
// the request is not loaded, and no save writes what the form then holds over the stored request,
// also once the cause is gone; reading it again loads it and the saves come back.
#include "operator/ui/SeccionRejilla.h"
#include "operator/ui/frmRegistroOperador.h"
#include "support/CargaFallida.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using namespace pi;

namespace {

class CargaFallidaOperador : public ::testing::Test {
  protected:
    CargaFallidaOperador() {
        // Request 10, with a holder the checks pass, has a second of its kind to move to; the
        // municipalities have names.
        base.bd().exec(QStringLiteral(
            "UPDATE SOLICITUDES SET T_CIFNIF_TIT = 'B12345674' WHERE CI_SOLICITUD = 10;"
            "CREATE TEMP TABLE copia AS SELECT * FROM SOLICITUDES WHERE CI_SOLICITUD = 10;"
            "UPDATE copia SET Id = 214, CI_SOLICITUD = 14, T_NOMBRE_TIT = 'Otra';"
            "INSERT INTO SOLICITUDES SELECT * FROM copia; DROP TABLE copia;"
            "INSERT INTO SOL_NOTIFICACIONES_API (CI_SOLICITUD, C_PROVINCIA, C_MUNICIPIO, "
            "T_DOMICILIO_NOT, T_CODPOS_NOT, T_TELEFONO_NOT, T_FAX_NOT, T_EMAIL_NOT) SELECT 14, "
            "C_PROVINCIA, C_MUNICIPIO, T_DOMICILIO_NOT, T_CODPOS_NOT, T_TELEFONO_NOT, T_FAX_NOT, "
            "T_EMAIL_NOT FROM SOL_NOTIFICACIONES_API WHERE CI_SOLICITUD = 10;"
            "UPDATE MUNICIPIOS SET D_MUNICIPIO = 'Municipio ' || C_MUNICIPIO WHERE C_PROVINCIA = "
            "41"));
    }
    void abrir() {
        f = std::make_unique<frmRegistroOperador>();
        f->tipoActividad(QStringLiteral("O"));
        f->Nombre_Tipo_Solicitud(QStringLiteral("Solicitud de Inscripción de Operador"));
        f->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(f.get()));
        f->Form_Load();
        f->reloj1->stop();
    }

    test::SolicitudesExportacionEditor base;
    test::GuionInstalado guion;
    std::unique_ptr<frmRegistroOperador> f;
    test::CargasFallidas<frmRegistroOperador> cargas{base, *guion, f};
};

}  // namespace

TEST_F(CargaFallidaOperador, ALoadThatStopsPartWayNeverSavesOverTheStoredRequest) {
    cargas.comprobar([&] { ASSERT_NO_FATAL_FAILURE(abrir()); }, "¿Desea actualizar?.",
                     QStringLiteral("Municipio 12"));
}
