// The recognition request editor's loads that stop part way, as the operator editor's: the
// request is not loaded and no save writes what the form holds over the stored request; reading it
// again loads it and the saves come back.
#include "SolicitudesApi.h"

#include "api/ui/SeccionSolicitudes.h"

#include "support/CargaFallida.h"

#include <gtest/gtest.h>

using namespace pi;

namespace {

// Grouping 3 and the next one, 6, a copy of it, both passing the save's checks, with
// municipalities that have names.
class CargaFallidaApi : public test::FormularioApi {
  protected:
    CargaFallidaApi() {
        base.bd().exec(QStringLiteral(
            "DELETE FROM SOLICITUDES WHERE CI_SOLICITUD = 6;"
            "CREATE TEMP TABLE copia AS SELECT * FROM SOLICITUDES WHERE CI_SOLICITUD = 3;"
            "UPDATE copia SET Id = 106, CI_SOLICITUD = 6, T_NOMBRE_TIT = 'Agrupación Seis';"
            "INSERT INTO SOLICITUDES SELECT * FROM copia; DROP TABLE copia;"
            "INSERT INTO SOL_NOTIFICACIONES_API (CI_SOLICITUD, T_DOMICILIO_NOT, C_PROVINCIA, "
            "C_MUNICIPIO, T_CODPOS_NOT, T_TELEFONO_NOT) SELECT 6, T_DOMICILIO_NOT, C_PROVINCIA, "
            "C_MUNICIPIO, T_CODPOS_NOT, T_TELEFONO_NOT FROM SOL_NOTIFICACIONES_API WHERE "
            "CI_SOLICITUD = 3;"
            "UPDATE MUNICIPIOS SET D_MUNICIPIO = 'Municipio ' || C_MUNICIPIO WHERE C_PROVINCIA = "
            "41"));
    }
    test::CargasFallidas<frmSolicitudes> cargas{base, *guion, f_};
};

}  // namespace

TEST_F(CargaFallidaApi, ALoadThatStopsPartWayNeverSavesOverTheStoredRequest) {
    cargas.comprobar([&] { abrir(2); }, nullptr, QStringLiteral("Municipio 12"));
}
