#pragma once

#include "app/Globales.h"
#include "support/Soporte.h"

#include <QFile>

#include <gtest/gtest.h>

#include <memory>

namespace pi::test {

// A test's program folder whose database is open as the program's own (gBaseDatos and
// gAccesoDatos), optionally filled with a script of tests/data; both are released at the end.
class BaseAbierta {
  public:
    explicit BaseAbierta(const char* script = "db/solicitudes.sql") {
        gBaseDatos = carpeta_.abrir();
        if (script) {
            QFile f(QStringLiteral(PI_TEST_DATA "/") + QString::fromUtf8(script));
            EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << script;
            gBaseDatos->exec(QString::fromUtf8(f.readAll()));
        }
        gAccesoDatos = std::make_unique<cClaseDatosDAO>();
        gAccesoDatos->Conexion(gBaseDatos.get());
    }
    ~BaseAbierta() {
        gAccesoDatos.reset();
        gBaseDatos.reset();
    }
    BaseAbierta(const BaseAbierta&) = delete;
    BaseAbierta& operator=(const BaseAbierta&) = delete;

    db::Connection& bd() { return *gBaseDatos; }
    const CarpetaTemporal& carpeta() const { return carpeta_; }

  private:
    CarpetaTemporal carpeta_;
};

// The codes the export's sample requests name, held by the code tables without names (the
// grids show them as they did), so that the whole check before an export can pass them.
inline constexpr const char* kCodigosMuestrasExportacion =
    "INSERT INTO MUNICIPIOS VALUES (41, 5, 9005, NULL), (41, 12, 12, NULL), "
    "(41, 905, 905, NULL), (29, 3, 9003, NULL), (29, 803, 9803, NULL);"
    "INSERT INTO PRODUCTOS (C_PRODUCTO, C_REGLAMENTO, T_REGLAMENTO) VALUES ('300', 10, 'A'), "
    "('007', 23, 'A'), ('120', 23, 'A');"
    "INSERT INTO PRODUCTOS (C_PRODUCTO, C_REGLAMENTO, T_REGLAMENTO, L_PERTENECE_HORTICOLA) "
    "VALUES ('7', 23, 'A', 1), ('8', 23, 'A', 1), ('9', 23, 'A', 1);"
    "INSERT INTO VARIEDADES VALUES ('300', 10, 5, NULL), ('007', 23, 17, NULL), "
    "('7', 23, 11, NULL), ('8', 23, 12, NULL), ('9', 23, 13, NULL);"
    "INSERT INTO GARANTIAS_PRODUCTOS VALUES (3, '300'), (1, '300'), (2, '300');"
    "INSERT INTO CURSOS (C_CURSO, T_TIPO_ACTIVIDAD) VALUES ('CUR01', 'O'), ('CUR02', 'O'), "
    "('CUR03', 'M'), ('CUR09', 'O');"
    "INSERT INTO ENTIDADES_CERT VALUES ('EC1', NULL), ('EC2', NULL);"
    "INSERT INTO TITULACIONES (C_TITULACION) VALUES ('A');";

// The export's sample requests (tests/data/export) for the operator editor: requests of type
// 1, and request 10 with the notification telephone the editor's check of its data asks for.
class SolicitudesExportacionEditor : public BaseAbierta {
  public:
    SolicitudesExportacionEditor() : BaseAbierta("export/solicitudes.sql") {
        gTipoSolicitud = 1;
        bd().exec(
            QStringLiteral("UPDATE SOL_NOTIFICACIONES_API SET T_TELEFONO_NOT = '954000000' "
                           "WHERE CI_SOLICITUD = 10"));
        bd().exec(QString::fromUtf8(kCodigosMuestrasExportacion));
    }
    ~SolicitudesExportacionEditor() { gTipoSolicitud = 0; }

    // Request 10 as the whole check before export or print passes it: one crop, every
    // service with a parcel, every document the request may need presented.
    void dejarComprobable() {
        for (const char* sql : {"DELETE FROM SOL_ACTIVIDADES WHERE C_REGLAMENTO = 23",
                                "DELETE FROM SOL_EXPLOTACIONES_AGRARIAS WHERE C_REGLAMENTO = 23",
                                "DELETE FROM SOL_SERVICIOS_TECNICOS WHERE CI_SERTEC = 2"})
            bd().exec(QString::fromLatin1(sql) + QStringLiteral(" AND CI_SOLICITUD = 10"));
        bd().exec(QStringLiteral(
            "INSERT INTO SOL_DOCUMENTOS (CI_SOLICITUD, C_DOCUMENTO, F_PRESENTACION, "
            "L_OBLIGATORIO) SELECT DISTINCT 10, C_DOCUMENTO, '2024-03-01', 'S' FROM "
            "ESQUELETOS_DOCS WHERE C_DOCUMENTO NOT IN (SELECT C_DOCUMENTO FROM SOL_DOCUMENTOS "
            "WHERE CI_SOLICITUD = 10)"));
    }
};

}  // namespace pi::test
