#pragma once

#include "api/VistaSolicitudes.h"
#include "api/ui/frmSolicitudes.h"
#include "app/Globales.h"
#include "platform/widgets/BarraHerramientas.h"
#include "support/BaseAbierta.h"

#include <QAction>
#include <QString>
#include <QTest>

#include <sqlcipher/sqlite3.h>

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace pi::test {

// The sample database with two more groupings (3, 6 and 7 are type 2; 4 and 8 type 3), each
// with its own date, holder and addresses; request 3 also has its notification address.
inline const char* const kMasSolicitudes = R"(
UPDATE SOLICITUDES SET F_SOLICITUD = '2020-03-01', T_NOMBRE_TIT = 'Agrupación Tres',
       C_PROVINCIA_PRE = 41, C_PROVINCIA = 41, C_MUNICIPIO = 5, C_TIPO_PERSONA = 'J',
       C_ENTIDAD_CERT = 'EC1', C_PRODUCTO = '120' WHERE CI_SOLICITUD = 3;
INSERT INTO SOL_NOTIFICACIONES_API (CI_SOLICITUD, T_DOMICILIO_NOT, C_PROVINCIA, C_MUNICIPIO,
       T_CODPOS_NOT) VALUES (3, 'Calle Tres', 41, 12, '41012');
INSERT INTO SOLICITUDES (Id, CI_SOLICITUD, C_TIPO_SOLICITUD, T_CIFNIF_TIT, T_NOMBRE_TIT,
       F_SOLICITUD) VALUES (106, 6, '2', 'G66666666', 'Agrupación Seis', '2010-06-01'),
       (107, 7, '2', 'G77777777', 'Agrupación Siete', '2021-01-01');
UPDATE SOLICITUDES SET L_UNION_MINSUP = 'S', L_UNION_MIN50 = 'N', T_UNION_EXCEDE = 'X'
 WHERE CI_SOLICITUD = 4;
INSERT INTO SOLICITUDES (Id, CI_SOLICITUD, C_TIPO_SOLICITUD, T_CIFNIF_TIT, L_UNION_MINSUP,
       L_UNION_MIN50, T_UNION_EXCEDE) VALUES (108, 8, '3', 'G88888888', 'N', 'X', 'S');
)";

// Headers of the sample groupings 3 (type 2, a legal person) and 4 (type 3) that pass every
// rule of the save, with their notification rows (after kMasSolicitudes).
inline const char* const kCabecerasValidas = R"(
UPDATE SOLICITUDES SET T_CIFNIF_TIT = 'G33333337', T_DOMICILIO_TIT = 'Calle Uno',
       T_CODPOS_TIT = '41005', C_TIPO_PERSONA = 'J' WHERE CI_SOLICITUD = 3;
UPDATE SOL_NOTIFICACIONES_API SET T_TELEFONO_NOT = '955000000' WHERE CI_SOLICITUD = 3;
UPDATE SOLICITUDES SET T_CIFNIF_TIT = 'G44444446', T_NOMBRE_TIT = 'Unión Cuatro',
       C_TIPO_PERSONA = 'J', F_SOLICITUD = '2020-03-01', C_PROVINCIA_PRE = 41,
       T_DOMICILIO_TIT = 'Calle Cuatro', C_PROVINCIA = 41, C_MUNICIPIO = 5,
       T_CODPOS_TIT = '41004', C_PRODUCTO = '120', L_UNION_MINSUP = 'S', L_UNION_MIN50 = 'S',
       T_UNION_EXCEDE = 'N' WHERE CI_SOLICITUD = 4;
INSERT INTO SOL_NOTIFICACIONES_API (CI_SOLICITUD, T_DOMICILIO_NOT, C_PROVINCIA, C_MUNICIPIO,
       T_CODPOS_NOT, T_TELEFONO_NOT) VALUES (4, 'Calle Cuatro', 41, 12, '41012', '955444444');
)";

// Fills a header that passes every rule (a legal person), as a user would leave it.
inline void cabeceraValida(VistaSolicitudes& v) {
    const std::pair<const char*, const char*> textos[] = {
        {"fpFecha", "10/03/2026"},     {"fpCodPrv_Pre", "41"},
        {"fpCifNif", "G33333337"},     {"fpNombre", "Agrupación Nueva"},
        {"fpDomicilio", "C/ Mayor 1"}, {"fpCodPrv", "41"},
        {"fpCodMun", "5"},             {"fpCP", "41001"},
        {"fpDomicilio_Not", "C/ Mayor 1"}, {"fpCodPrv_Not", "41"},
        {"fpCodMun_Not", "12"},        {"fpCP_Not", "41012"},
        {"fpTfno_Not", "955000000"},   {"fpCultivo_NC", "120"},
        {"fpEntCert_NC", "EC1"}};
    for (const auto& [c, t] : textos) v.ponTexto(QString::fromLatin1(c), QString::fromUtf8(t));
    for (const char* c : {"optPerJuridica", "chkAPIConcentra", "chkAPIRepresenta"})
        v.ponMarcado(QString::fromLatin1(c), true);
}

// The sample database with both valid headers, and the editor on its first stored request of
// a type (3 for type 2, 4 for type 3), shown, active and unchanged.
class FormularioApi : public ::testing::Test {
  protected:
    FormularioApi() : base("db/solicitudes.sql") {
        base.bd().exec(QString::fromUtf8(kMasSolicitudes));
        base.bd().exec(QString::fromUtf8(kCabecerasValidas));
    }
    ~FormularioApi() override {
        f_.reset();
        gTipoSolicitud = 0;
    }

    frmSolicitudes& abrir(int tipo) {
        gTipoSolicitud = tipo;
        f_ = std::make_unique<frmSolicitudes>(tipo);
        f_->Nombre_Tipo_Solicitud(QStringLiteral("Reconocimiento"));
        f_->Form_Load();
        f_->show();
        f_->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(f_.get()));
        return *f_;
    }
    // A main toolbar tool clicked, whether enabled or not.
    void pulsar(const char* herramienta) {
        f_->comandos().tlbSolicitantes_ToolClick(QString::fromLatin1(herramienta));
    }
    QString texto(const char* c) { return f_->texto(QString::fromLatin1(c)); }
    void pon(const char* c, const char* t) {
        f_->ponTexto(QString::fromLatin1(c), QString::fromUtf8(t));
    }
    QString valor(const QString& sql) { return base.bd().scalar(sql).toString(); }
    // Request 3's parcel that names a producer it has not stops every export and print: here
    // it becomes Zoe Abad's.
    void parcelaConSuProductor() {
        base.bd().exec(
            QStringLiteral("UPDATE SOL_PARCELAS_API SET CI_PRODUCTOR = 14 WHERE CI_SOLICITUD = 3 "
                           "AND CI_PARCELA = 33"));
    }
    int cambios() { return sqlite3_total_changes(base.bd().handle()); }
    // SOLICITUDES and SOL_NOTIFICACIONES_API rows of a request.
    QString filas(const QString& codigo) {
        return base.bd()
            .scalar(QStringLiteral(
                        "SELECT (SELECT COUNT(*) FROM SOLICITUDES WHERE CI_SOLICITUD = ?1) || '|' "
                        "|| (SELECT COUNT(*) FROM SOL_NOTIFICACIONES_API WHERE CI_SOLICITUD = ?1)"),
                    {codigo.toLongLong()})
            .toString();
    }

    BaseAbierta base;
    GuionInstalado guion;
    std::unique_ptr<frmSolicitudes> f_;
};

}  // namespace pi::test
