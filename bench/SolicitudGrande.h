/*
 * The constructor opens a database in a temporary folder and works inside one transaction. It
 * replaces the province, municipality and unit code tables with rows of its own and adds request
 * 1's technical service and UHC. It then writes the municipalities, the producers and the parcels,
 * the parcels through one prepared statement. solicitudGrande builds a single instance on its
 * first call.
 */
#pragma once

// A copy of the default database holding one operator request (code 1) with 20,000
// agricultural parcels of the olive activity (regulation 10, product "300"), over 100
// municipalities and 500 producers, for the benchmarks of the parcel grids.
#include "platform/db/Database.h"
#include "support/Soporte.h"

#include <memory>

namespace pi::bench {

constexpr int kParcelas = 20000;

struct SolicitudGrande {
    test::CarpetaTemporal carpeta;
    std::unique_ptr<db::Connection> conn;

    SolicitudGrande() {
        conn = carpeta.abrir();
        db::Transaction t(*conn);
        // Code rows of its own in place of the sample the build loads.
        conn->exec(QStringLiteral(
            "DELETE FROM PROVINCIAS; DELETE FROM MUNICIPIOS; DELETE FROM UNIDADES_MEDIDA;"
            "INSERT INTO PROVINCIAS VALUES (41, 'Norvia', 'S');"
            "INSERT INTO UNIDADES_MEDIDA VALUES (1, 'HAS.', 'Hectáreas');"
            "INSERT INTO SOL_SERVICIOS_TECNICOS (CI_SOLICITUD, CI_SERTEC, T_TITULACION, "
            "T_NOMBRE_ST) "
            "VALUES (1, 1, 'Ingeniero', 'Ana');"
            "INSERT INTO SOL_UHCS (CI_SOLICITUD, CI_UHC, D_UHC) VALUES (1, 1, 'UHC');"));
        // Municipality m is written as (41, m, 900 + m, name). The parcels' municipalities, 900 +
        // i % 100 + 1, run from 901 to 1000 and so match the 900 + m values: i = 250 gives 951.
        for (int m = 1; m <= 100; ++m)
            conn->execute(QStringLiteral("INSERT INTO MUNICIPIOS VALUES (41, ?, ?, ?)"),
                          {m, 900 + m, QStringLiteral("Municipio %1").arg(m)});
        for (int p = 1; p <= 500; ++p)
            conn->execute(
                QStringLiteral(
                    "INSERT INTO SOL_PRODUCTORES_API (CI_SOLICITUD, CI_PRODUCTOR, T_CIFNIF, "
                    "T_NOMBRE, T_APE1) VALUES (1, ?, ?, 'Productor', ?)"),
                {p, QStringLiteral("%1A").arg(p, 8, 10, QLatin1Char('0')), QString::number(p)});
        auto st =
            conn->prepare(QStringLiteral("INSERT INTO SOL_EXPLOTACIONES_AGRARIAS (CI_SOLICITUD, "
                                         "C_REGLAMENTO, C_PRODUCTO, CI_EXPLOTACION, "
                                         "C_PROVINCIA, C_MUNICIPIO, C_POLIGONO, C_PARCELA, "
                                         "RECINTO, C_DIGOPC, C_PARCELAAG, TIPO_SUPERFICIE, "
                                         "CI_PRODUCTOR, N_SUPERFICIE, C_UNIDAD, CI_SERTEC, CI_UHC) "
                                         "VALUES (1, 10, '300', ?, 41, ?, ?, ?, '1', 0, "
                                         "'41901001000010000100', 'S', ?, 1.5, 'HAS.', 1, 1)"));
        for (int i = 1; i <= kParcelas; ++i) {
            // Parcel i has polygon i % 37, parcel number i and producer i % 500 + 1, which is
            // always one of the 500 written above.
            st.bindAll({i, 900 + i % 100 + 1, i % 37, i, i % 500 + 1});
            st.run();
            st.reset();
        }
        t.commit();
    }
};

// The function-local static is built on the first call and shared by every benchmark after it, so
// the 20,000 rows are written once per program.
inline SolicitudGrande& solicitudGrande() {
    static SolicitudGrande s;
    return s;
}

}  // namespace pi::bench
