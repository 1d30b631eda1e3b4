#include "app/Errores.h"
#include "app/Globales.h"
#include "common/Comprobaciones.h"
#include "common/Comun.h"
#include "common/DatosRejilla.h"
#include "common/Validadores.h"
#include "operator/CargaSecciones.h"
#include "operator/EstadoEditor.h"
#include "operator/VistaEditor.h"
#include "platform/text/FormatoEs.h"

#include <QDate>

#include <optional>

namespace pi {

using namespace numero_rejilla;

namespace {

QString texto(const db::Statement& fila, const char* columna) {
    return vQuitarNulo(fila.value(QString::fromLatin1(columna))).toString();
}

// A stored date as the date fields show it; "" for none.
QString fecha(const db::Statement& fila, const char* columna) {
    return text::formatoFecha(text::fechaDesdeAlmacen(fila.value(QString::fromLatin1(columna))));
}

// A stored code with at least `digitos` digits ("07", "012"); a null gives "".
QString conCeros(const db::Statement& fila, const char* columna, int digitos) {
    const QVariant v = fila.value(QString::fromLatin1(columna));
    const QString t = vQuitarNulo(v).toString();
    bool numero = false;
    const qint64 n = t.toLongLong(&numero);
    return numero ? QStringLiteral("%1").arg(n, digitos, 10, QLatin1Char('0')) : t;
}

// The first value of a lookup by bound values; none when no row matches.
std::optional<QString> descripcion(const QString& sql, const QVariantList& valores) {
    db::Statement s = baseDatosAbierta().prepare(sql);
    s.bindAll(valores);
    if (!s.step()) return std::nullopt;
    return vQuitarNulo(s.value(0)).toString();
}

void ponDescripcion(VistaEditor& vista, const char* control, const QString& sql,
                    const QVariantList& valores) {
    if (const auto d = descripcion(sql, valores)) vista.ponTexto(QString::fromLatin1(control), *d);
}

const QString kProvincia =
    QStringLiteral("SELECT D_PROVINCIA FROM PROVINCIAS WHERE C_PROVINCIA = ?");
const QString kMunicipio =
    QStringLiteral("SELECT D_MUNICIPIO FROM MUNICIPIOS WHERE C_PROVINCIA = ? AND C_MUNICIPIO = ?");

bool marcaSN(const db::Statement& fila, const char* columna) {
    return texto(fila, columna) != QLatin1String("N");
}

void llenarCabecera(VistaEditor& vista, const db::Statement& f) {
    const auto pon = [&](const char* control, const QString& valor) {
        vista.ponTexto(QString::fromLatin1(control), valor);
    };
    const auto marca = [&](const char* control, bool valor) {
        vista.ponMarcado(QString::fromLatin1(control), valor);
    };
    const auto t = [&](const char* control) { return vista.texto(QString::fromLatin1(control)); };
    pon("fpCodigo", texto(f, "CI_SOLICITUD"));
    pon("dtpFecha", fecha(f, "F_SOLICITUD"));
    pon("fpFecha", fecha(f, "F_SOLICITUD"));
    pon("dtpAuditoria", fecha(f, "F_AUDITORIA"));
    pon("fpAuditoria", fecha(f, "F_AUDITORIA"));
    pon("fpCodPrv_Pre", conCeros(f, "C_PROVINCIA_PRE", 2));
    ponDescripcion(vista, "fpProvincia_Pre", kProvincia, {t("fpCodPrv_Pre")});
    pon("fpCampanya", texto(f, "N_CAMPANYA"));
    pon("fpAnyoSIGPAC", texto(f, "N_COMPARACION_SIGPAC"));
    const QString criterio = texto(f, "C_CRITERIO_CONSTITUCION");
    marca("OptUHC", criterio == QLatin1String("1"));
    marca("OptParcela", criterio == QLatin1String("2"));
    marca("OptSuperficie", criterio == QLatin1String("3"));
    pon("fpCifNif", texto(f, "T_CIFNIF_TIT"));
    const QString persona = texto(f, "C_TIPO_PERSONA");
    marca("optPerFisica", persona == QLatin1String("F"));
    marca("optPerJuridica", persona == QLatin1String("J"));
    marca("chkSRAPI", marcaSN(f, "T_API"));
    pon("fpNRegistro", texto(f, "C_REGISTRO_API"));
    if (vista.marcado(QStringLiteral("chkSRAPI"))) {
        pon("fpFechaRes", fecha(f, "F_RES_API"));
        pon("dtpFechaRes", fecha(f, "F_RES_API"));
    }
    pon("fpApell1", texto(f, "T_APE1_TIT"));
    pon("fpApell2", texto(f, "T_APE2_TIT"));
    pon("fpNombre", texto(f, "T_NOMBRE_TIT"));
    pon("fpDomicilio", texto(f, "T_DOMICILIO_TIT"));
    pon("fpCodPrv", conCeros(f, "C_PROVINCIA", 2));
    ponDescripcion(vista, "fpProvincia", kProvincia, {t("fpCodPrv")});
    pon("fpCP", texto(f, "T_CODPOS_TIT"));
    pon("fpTfno", texto(f, "T_TELEFONO_TIT"));
    pon("fpFAX", texto(f, "T_FAX_TIT"));
    pon("fpCodMun", conCeros(f, "C_MUNICIPIO", 3));
    ponDescripcion(vista, "fpMunicipio", kMunicipio, {t("fpCodPrv"), t("fpCodMun")});
    pon("fpEMail", texto(f, "T_EMAIL_TIT"));
    pon("fpEntCert_NC", texto(f, "C_ENTIDAD_CERT"));
    ponDescripcion(vista, "fpDesEntCer",
                   QStringLiteral("SELECT D_ENTIDAD_CERT FROM ENTIDADES_CERT WHERE "
                                  "C_ENTIDAD_CERT = ?"),
                   {t("fpEntCert_NC")});
    pon("fpAp1Rep", texto(f, "T_APE1_REP"));
    pon("fpAp2Rep", texto(f, "T_APE2_REP"));
    pon("fpNombreRep", texto(f, "T_NOMBRE_REP"));
    pon("fpCargoRep", texto(f, "T_CARGO_REP"));
    pon("fpCifRep", texto(f, "T_CIFNIF_REP"));
    if (texto(f, "INSCRIPCION_O_MODIFICACION") == QLatin1String("M"))
        marca("Option2", true);
    else
        marca("Option1", true);
}

void llenarNotificacion(VistaEditor& vista, qint64 codigo) {
    db::Statement f = baseDatosAbierta().prepare(
        QStringLiteral("SELECT * FROM SOL_NOTIFICACIONES_API WHERE CI_SOLICITUD = ?"));
    f.bind(1, codigo);
    if (!f.step()) return;
    const auto pon = [&](const char* control, const QString& valor) {
        vista.ponTexto(QString::fromLatin1(control), valor);
    };
    const auto t = [&](const char* control) { return vista.texto(QString::fromLatin1(control)); };
    pon("fpDomicilio_Not", texto(f, "T_DOMICILIO_NOT"));
    pon("fpCodPrv_Not", conCeros(f, "C_PROVINCIA", 2));
    ponDescripcion(vista, "fpProvincia_Not", kProvincia, {t("fpCodPrv_Not")});
    pon("fpCodMun_Not", conCeros(f, "C_MUNICIPIO", 3));
    ponDescripcion(vista, "fpMunicipio_Not", kMunicipio, {t("fpCodPrv_Not"), t("fpCodMun_Not")});
    pon("fpCP_Not", texto(f, "T_CODPOS_NOT"));
    pon("fpTfno_Not", texto(f, "T_TELEFONO_NOT"));
    pon("fpFAX_Not", texto(f, "T_FAX_NOT"));
    pon("fpEMail_Not", texto(f, "T_EMAIL_NOT"));
}

// The declared modifications, box by box with its column, in the order they are set.
struct Casilla {
    const char* columna;
    const char* control;
    bool esTexto = false;
};
const Casilla kModificaciones[] = {
    {"T_CHECKESTATUTOS", "SSCheckESTATUTOS"},
    {"T_CHECKCONSEJO", "SSCheckCONSEJO"},
    {"T_CHECKREPRESENTANTE", "SSCheckREPRESENTANTE"},
    {"T_CHECKSOCIALES", "SSCheckSOCIALES"},
    {"T_CHECKPRODUCTORES", "SSCheckPRODUCTORES"},
    {"T_CHECKPARCELAS", "SSCheckPARCELAS"},
    {"T_CHECKSSTT", "SSCheckSSTT"},
    {"T_CHECKENTIDADCERT", "SSCheckENTIDAD"},
    {"T_CHECKCULTIVOS", "SSCheckCULTIVOS"},
    {"T_CHECKOTRAS", "SSCheckOTRAS"},
    {"T_OTRAS", "txtOtras", true},
    {"T_MODIFICACIONES", "txtModificaciones", true},
    {"T_DOCESTATUTOS", "SSDOCESTATUTOS"},
    {"T_DOCCONSEJO", "SSDOCCONSEJO"},
    {"T_DOCREPRESENTANTE", "SSDOCREPRESENTANTE"},
    {"T_DOCCONTRATO", "SSDOCCONTRATO"},
    {"T_DOCZERVAMOVIL", "SSDOCZERVAMOVIL"},
    {"T_DOCAUDITORIA", "SSDOCAUDITORIA"},
    {"T_DOCSSTT", "SSDOCSSTT"},
    {"T_DOCOTRAS", "SSDOCOTRAS"},
    {"T_OTRAS2", "txtOtras2", true},
};

void llenarModificaciones(VistaEditor& vista, qint64 codigo) {
    db::Statement f = baseDatosAbierta().prepare(
        QStringLiteral("SELECT * FROM SOL_PARAMETROS_DOC_MODIFICACION WHERE CI_SOLICITUD = ?"));
    f.bind(1, codigo);
    const bool hay = f.step();
    for (const Casilla& c : kModificaciones) {
        const QString control = QString::fromLatin1(c.control);
        if (c.esTexto)
            vista.ponTexto(control, hay ? texto(f, c.columna) : QString());
        else
            vista.ponMarcado(control, hay && marcaSN(f, c.columna));
    }
}

}  // namespace

void ActualizarMinProductores(EstadoEditor& estado, const VistaEditor& vista) {
    // A request without a date has no minimum yet: unknown, not 0, and nothing to report.
    const QString fecha = vista.texto(QStringLiteral("dtpFecha")).trimmed();
    estado.lMinProductores = fecha.isEmpty() ? std::nullopt : lTraerMinProductores(fecha);
}

void CargaDatos(EstadoEditor& estado, VistaEditor& vista) {
    try {
        estado.bCambioSolicitud() = true;
        const QString tipo = QString::number(gTipoSolicitud);
        QString sql = QStringLiteral("SELECT * FROM SOLICITUDES WHERE C_TIPO_SOLICITUD = ?");
        QVariantList valores{tipo};
        const QString codigoMostrado = vista.texto(QStringLiteral("fpCodigo")).trimmed();
        // The list's current row names the request; without one, the code shown does.
        const Seccion* lista = estado.seccion(RejillaSolicitud);
        QString c;
        if (lista->jgr)
            c = vQuitarNulo(vDameValorCelda(*lista->jgr, QStringLiteral("codigo"))).toString();
        if (codigoMostrado.isEmpty()) {
            const QString hoy = text::formatoFecha(QDate::currentDate());
            for (const char* campo : {"dtpFecha", "fpFecha", "dtpAuditoria", "fpAuditoria"})
                vista.ponTexto(QString::fromLatin1(campo), hoy);
        }
        if (!c.isEmpty() || !codigoMostrado.isEmpty()) {
            sql += QStringLiteral(" AND CI_SOLICITUD = ?");
            valores << (c.isEmpty() ? codigoMostrado : c).toLongLong();
        }
        db::Statement fila = baseDatosAbierta().prepare(sql + QStringLiteral(" ORDER BY Id"));
        fila.bindAll(valores);
        if (fila.step()) {
            estado.bAltaSolicitud() = false;
            llenarCabecera(vista, fila);
            const qint64 codigo = fila.value(QStringLiteral("CI_SOLICITUD")).toLongLong();
            llenarNotificacion(vista, codigo);
            estado.sTipoActividad = texto(fila, "T_TIPO_ACTIVIDAD");
            vista.ConfigurarPestanasActividad();
            if (estado.sTipoActividad == QLatin1String("O")) llenarModificaciones(vista, codigo);
        } else {
            estado.bAltaSolicitud() = true;
            vista.LimpiaForm(gTipoSolicitud);
            vista.ponDocumentosVisibles(false);
            vista.ponMarcado(QStringLiteral("optPerFisica"), false);
            vista.ponMarcado(QStringLiteral("optPerJuridica"), true);
            estado.lblCodTipoActiv = estado.lblCodProd = estado.lblCodReg = QStringLiteral("0");
        }
        RecargarSecciones(estado, vista);
        vista.TratarCheck();
        estado.bCambioSolicitud() = false;
        ActualizarMinProductores(estado, vista);
    } catch (const std::exception& e) {
        informarFallo(vista.nombre(), QStringLiteral("CargaDatos"), e);
    }
}

}  // namespace pi
