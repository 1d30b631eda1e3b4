/*
 * The constructor opens a database in its own temporary folder and writes every request inside one
 * transaction, committed at the end. produccion and manipulacion each call cabecera first, for the
 * request row and its technical service, and then write the rows keyed by that request's code. The
 * parcel rows name the UHC 1 and technical service 1 written before them, and producer numbers
 * within the 500 stored.
 */
#pragma once

// Requests for the export's benchmark, on a copy of the default database: production
// requests of 100,000 parcels spread over 1, 10 and 50 activities (codes 1, 10, 50), one of
// 1,000 parcels over 10 activities (code 1000), each parcel naming the request's UHC and one
// of its 500 producers, and a handling request (code 200) of 200 activities with 20
// suppliers, 20 handlers and 20 brands each.
#include "platform/db/Database.h"
#include "support/Soporte.h"

#include <memory>

namespace pi::bench {

constexpr int kParcelasExportacion = 100000;

// carpeta is declared before conn, so conn is destroyed first and the connection closes before the
// temporary folder goes.
struct SolicitudExportacion {
    test::CarpetaTemporal carpeta;
    std::unique_ptr<db::Connection> conn;

    SolicitudExportacion() {
        conn = carpeta.abrir();
        db::Transaction t(*conn);
        produccion(1, 1, kParcelasExportacion);
        produccion(10, 10, kParcelasExportacion);
        produccion(50, 50, kParcelasExportacion);
        // Ten activities over 1,000 parcels gives 100 parcels for each regulation, because i % 10
        // + 1 spreads them evenly.
        produccion(1000, 10, 1000);
        manipulacion(200, 200, 20);
        t.commit();
    }

    // Writes the request row of kind clase and its technical service 1, marked as director. The
    // holder's identifier is "B" followed by the code padded to eight digits: code 50 gives
    // "B00000050".
    void cabecera(int codigo, const char* clase) {
        conn->execute(QStringLiteral("INSERT INTO SOLICITUDES (CI_SOLICITUD, C_TIPO_SOLICITUD, "
                                     "T_TIPO_ACTIVIDAD, F_SOLICITUD, C_TIPO_PERSONA, "
                                     "T_CIFNIF_TIT, T_NOMBRE_TIT, N_CAMPANYA) VALUES (?, '1', ?, "
                                     "'2024-03-05', 'J', ?, 'Cooperativa', 2024)"),
                      {codigo, QLatin1String(clase), QStringLiteral("B%1").arg(codigo, 8, 10,
                                                                              QLatin1Char('0'))});
        conn->execute(QStringLiteral("INSERT INTO SOL_SERVICIOS_TECNICOS (CI_SOLICITUD, "
                                     "CI_SERTEC, T_TIPO, T_NOMBRE_ST, DIRECTOR) VALUES (?, 1, "
                                     "'P', 'Ana', 1)"),
                      {codigo});
    }

    void produccion(int codigo, int actividades, int parcelas) {
        cabecera(codigo, "O");
        conn->execute(QStringLiteral("INSERT INTO SOL_UHCS (CI_SOLICITUD, CI_UHC, D_UHC) VALUES "
                                     "(?, 1, 'Olivar')"),
                      {codigo});
        // A recursive CTE counts i from 1 to 500, so one statement writes all 500 producers. Each
        // identifier is i padded to eight digits followed by "A": i = 7 gives "00000007A".
        conn->execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                                     "FROM n WHERE i < 500) INSERT INTO SOL_PRODUCTORES_API "
                                     "(CI_SOLICITUD, CI_PRODUCTOR, C_TIPO_PERSONA, T_CIFNIF, "
                                     "T_NOMBRE, L_ROTACION) SELECT ?, i, 'F', printf('%08dA', "
                                     "i), 'Productor', 0 FROM n"),
                      {codigo});
        // Activity a takes regulation a, so regulations run from 1 to actividades, each with
        // product "300" and one handler of its own.
        for (int a = 1; a <= actividades; ++a) {
            conn->execute(QStringLiteral("INSERT INTO SOL_ACTIVIDADES (CI_SOLICITUD, "
                                         "C_REGLAMENTO, C_PRODUCTO, N_CANTIDAD) VALUES (?, ?, "
                                         "'300', 12.5)"),
                          {codigo, a});
            conn->execute(QStringLiteral("INSERT INTO SOL_OPER_MANIPULADORES (CI_SOLICITUD_PARA, "
                                         "C_REGLAMENTO, C_PRODUCTO, CI_OPERMAN, C_REGISTRO, "
                                         "T_NOMBRE, N_CANTIDAD) VALUES (?, ?, '300', 1, '12345', "
                                         "'Almazara', 10)"),
                          {codigo, a});
        }
        auto st = conn->prepare(QStringLiteral(
            "INSERT INTO SOL_EXPLOTACIONES_AGRARIAS (CI_SOLICITUD, C_REGLAMENTO, C_PRODUCTO, "
            "CI_EXPLOTACION, C_VARIEDAD, C_PROVINCIA, C_MUNICIPIO, C_POLIGONO, C_PARCELA, "
            "RECINTO, N_SUPERFICIE, C_UNIDAD, CI_UHC, CI_SERTEC, CI_PRODUCTOR, TIPO_SUPERFICIE, "
            "C_NORDENCE, C_IDPARCELA, C_PARCELAAG) VALUES (?, ?, '300', ?, 5, 41, ?, ?, ?, '1', "
            "1.5, 'HAS.', 1, 1, ?, 'S', ?, ?, ?)"));
        // Row i goes to regulation i % actividades + 1, municipality i % 100 + 1, polygon i % 37
        // and producer i % 500 + 1, so every parcel names a stored activity and producer. With 10
        // activities, i = 1 goes to regulation 2 and i = 10 to regulation 1.
        for (int i = 1; i <= parcelas; ++i) {
            // The SIGPAC parcel stays within its five places.
            st.bindAll({codigo, i % actividades + 1, i, i % 100 + 1, i % 37, i % 99999 + 1,
                        i % 500 + 1, QString::number(i), QStringLiteral("ID-%1").arg(i),
                        QStringLiteral("%1").arg(i, 20, 10, QLatin1Char('0'))});
            st.run();
            st.reset();
        }
    }

    // For each handling activity, writes one activity row and then, for each operator, a supplier,
    // a handler and a brand that share the activity's key.
    void manipulacion(int codigo, int actividades, int operadores) {
        cabecera(codigo, "M");
        for (int a = 1; a <= actividades; ++a) {
            // The key has six values: the request, activity type a % 9 + 1, product "P" with a,
            // regulation 10, guarantee a % 5 + 1 and service 1. The product alone is enough to
            // make each activity's key distinct.
            const QVariantList clave = {codigo, a % 9 + 1, QStringLiteral("P%1").arg(a), 10,
                                        a % 5 + 1, 1};
            conn->execute(QStringLiteral("INSERT INTO SOL_ACTIVIDADES_M (CI_SOLICITUD, "
                                         "C_TIPOACT, C_PRODUCTO, C_REGLAMENTO, C_GARANTIA, "
                                         "CI_SERTEC, N_CANTIDAD) VALUES (?, ?, ?, ?, ?, ?, 100)"),
                          clave);
            for (int o = 1; o <= operadores; ++o) {
                // The key plus operator o and its registry 1000 + o fills the eight placeholders
                // of the supplier and handler inserts: o = 3 gives operator 3 with registry
                // "1003".
                const QVariantList fila = clave + QVariantList{o, QString::number(1000 + o)};
                conn->execute(QStringLiteral("INSERT INTO SOL_OPER_PROVEEDORES (CI_SOLICITUD_DE, "
                                             "C_TIPOACT, C_PRODUCTO, C_REGLAMENTO, C_GARANTIA, "
                                             "CI_SERTEC, CI_OPERPROV, C_REGISTRO, T_NOMBRE, "
                                             "N_CANTIDAD) VALUES (?, ?, ?, ?, ?, ?, ?, ?, "
                                             "'Proveedor', 5)"),
                              fila);
                conn->execute(QStringLiteral(
                                  "INSERT INTO SOL_OPER_MANIPULADORES_M (CI_SOLICITUD_PARA, "
                                  "C_TIPOACT, C_PRODUCTO, C_REGLAMENTO, C_GARANTIA, CI_SERTEC, "
                                  "CI_OPERMAN, C_REGISTRO, T_NOMBRE, N_CANTIDAD) VALUES (?, ?, "
                                  "?, ?, ?, ?, ?, ?, 'Envasadora', 5)"),
                              fila);
                // The brand takes the key and "Marca" with o, seven values for its seven
                // placeholders.
                conn->execute(QStringLiteral(
                                  "INSERT INTO SOL_MARCAS_COMERCIALES_M (CI_SOLICITUD, C_TIPOACT, "
                                  "C_PRODUCTO, C_REGLAMENTO, C_GARANTIA, CI_SERTEC, "
                                  "T_MARCA_COMERCIAL, N_CANTIDAD) VALUES (?, ?, ?, ?, ?, ?, ?, 5)"),
                              clave + QVariantList{QStringLiteral("Marca %1").arg(o)});
            }
        }
    }
};

}  // namespace pi::bench
