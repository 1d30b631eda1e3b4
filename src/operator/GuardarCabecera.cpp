/*
 * Stores the header of the request shown in the editor from the form's controls. bGuardarSoli
 * reads the request code, opens a transaction, and for each of SOLICITUDES and
 * SOL_NOTIFICACIONES_API first reads the stored row by code, which decides between insert and
 * update, then fills that table's buffer and writes it. escribirSolicitud and EscribirNotificacion
 * only fill buffers; the helpers t, m, fecha and anyo read controls by name from the view. The
 * declared modifications are stored last, and only their success leads to the commit.
 */
#include "operator/GuardarCabecera.h"

#include "app/Errores.h"
#include "app/Globales.h"
#include "app/Puntero.h"
#include "common/Comun.h"
#include "operator/EstadoEditor.h"
#include "operator/VistaEditor.h"
#include "platform/core/NumerosError.h"
#include "platform/db/Database.h"
#include "platform/text/FormatoEs.h"

#include <QDate>

namespace pi {

namespace {

const QString kSolicitudes = QStringLiteral("SOLICITUDES");
const QString kNotificaciones = QStringLiteral("SOL_NOTIFICACIONES_API");

// Short readers of a control's text and of whether it is checked, by control name.
QString t(const VistaEditor& vista, const char* control) {
    return vista.texto(QString::fromLatin1(control));
}
bool m(const VistaEditor& vista, const char* control) {
    return vista.marcado(QString::fromLatin1(control));
}

// A date field's value: Null for an empty or unreadable text.
QVariant fecha(const VistaEditor& vista, const char* control) {
    // The text is trimmed before parsing; empty or unreadable text gives an invalid date and so
    // Null.
    const QDate d = text::leerFecha(t(vista, control).trimmed());
    return d.isValid() ? QVariant(d) : QVariant();
}

// A year field: the stored 0 stands for an empty one.
QVariant anyo(const VistaEditor& vista, const char* control) {
    const QString texto = t(vista, control).trimmed();
    // An empty or blank field stores 0; any other text is stored as typed.
    return texto.isEmpty() ? QVariant(0) : QVariant(texto);
}

void escribirSolicitud(cClaseDatosDAO& dao, const VistaEditor& vista, const EstadoEditor& estado,
                       qint64 codigo) {
    const auto pon = [&](const char* columna, const QVariant& valor) {
        dao.campo(kSolicitudes, QString::fromLatin1(columna), valor);
    };
    const auto texto = [&](const char* columna, const char* control) {
        pon(columna, t(vista, control));
    };
    // The API check box drives both T_API ("S"/"N") and whether F_RES_API is kept.
    const bool api = m(vista, "chkSRAPI");
    pon("CI_SOLICITUD", codigo);
    texto("T_CIFNIF_TIT", "fpCifNif");
    pon("C_TIPO_PERSONA", m(vista, "optPerFisica") ? QStringLiteral("F") : QStringLiteral("J"));
    texto("C_REGISTRO_API", "fpNRegistro");
    // A register counts when fpResto and fpFechaRes are both filled, or fpCodProv alone is;
    // without one, or without the API box, F_RES_API is stored as Null.
    const bool conRegistro =
        (!t(vista, "fpResto").isEmpty() && !t(vista, "fpFechaRes").isEmpty()) ||
        !t(vista, "fpCodProv").isEmpty();
    pon("F_RES_API", api && conRegistro ? fecha(vista, "dtpFechaRes") : QVariant());
    texto("T_APE1_TIT", "fpApell1");
    texto("T_APE2_TIT", "fpApell2");
    texto("T_NOMBRE_TIT", "fpNombre");
    pon("F_SOLICITUD", fecha(vista, "dtpFecha"));
    // Only the date the user sees and left in its field: a kind without it never shows it, and
    // an emptied field keeps its picker's last date. An empty one stays empty, as a stored 0
    // would read back as a date.
    pon("F_AUDITORIA", estado.conFechaAuditoria() ? fecha(vista, "fpAuditoria") : QVariant());
    pon("T_API", api ? QStringLiteral("S") : QStringLiteral("N"));
    texto("T_DOMICILIO_TIT", "fpDomicilio");
    texto("C_PROVINCIA", "fpCodPrv");
    texto("C_MUNICIPIO", "fpCodMun");
    texto("T_CODPOS_TIT", "fpCP");
    texto("T_TELEFONO_TIT", "fpTfno");
    texto("T_FAX_TIT", "fpFAX");
    texto("T_EMAIL_TIT", "fpEMail");
    texto("C_ENTIDAD_CERT", "fpEntCert_NC");
    texto("T_APE1_REP", "fpAp1Rep");
    texto("T_APE2_REP", "fpAp2Rep");
    texto("T_NOMBRE_REP", "fpNombreRep");
    texto("T_CIFNIF_REP", "fpCifRep");
    texto("T_CARGO_REP", "fpCargoRep");
    // Every header this function writes is stored with request type 1.
    pon("C_TIPO_SOLICITUD", 1);
    texto("C_PROVINCIA_PRE", "fpCodPrv_Pre");
    pon("N_CAMPANYA", anyo(vista, "fpCampanya"));
    pon("N_COMPARACION_SIGPAC", anyo(vista, "fpAnyoSIGPAC"));
    // Three criteria: OptUHC gives 1, OptParcela gives 2, and neither checked gives 3.
    pon("C_CRITERIO_CONSTITUCION", m(vista, "OptUHC") ? 1 : m(vista, "OptParcela") ? 2 : 3);
    // Option1 checked gives "A"; anything else, including neither option, gives "M".
    pon("INSCRIPCION_O_MODIFICACION",
        m(vista, "Option1") ? QStringLiteral("A") : QStringLiteral("M"));
    pon("T_TIPO_ACTIVIDAD", estado.sTipoActividad);
}

}  // namespace

// Only fills the buffer under the given code; the caller decides between Nuevo and Actualizar.
void EscribirNotificacion(cClaseDatosDAO& dao, const ControlesFormulario& vista, qint64 codigo) {
    const auto texto = [&](const char* columna, const char* control) {
        dao.campo(kNotificaciones, QString::fromLatin1(columna),
                  vista.texto(QString::fromLatin1(control)));
    };
    dao.campo(kNotificaciones, QStringLiteral("CI_SOLICITUD"), codigo);
    texto("C_MUNICIPIO", "fpCodMun_Not");
    texto("C_PROVINCIA", "fpCodPrv_Not");
    texto("T_DOMICILIO_NOT", "fpDomicilio_Not");
    texto("T_CODPOS_NOT", "fpCP_Not");
    texto("T_TELEFONO_NOT", "fpTfno_Not");
    texto("T_FAX_NOT", "fpFAX_Not");
    texto("T_EMAIL_NOT", "fpEMail_Not");
}

bool bGuardarSoli(EstadoEditor& estado, VistaEditor& vista) {
    // Every return path below restores the normal pointer.
    PunteroEspera();
    // The earlier flag is kept so that a failed save can put it back.
    const bool altaAntes = estado.bAltaSolicitud();
    try {
        bool numero = false;
        // A code that is not a whole number throws through fallar and ends up in the catch below,
        // before any transaction is opened.
        const qint64 codigo = t(vista, "fpCodigo").trimmed().toLongLong(&numero);
        if (!numero) fallar(errores::TiposNoCoinciden, QStringLiteral("Código de solicitud"));
        cClaseDatosDAO& dao = *gAccesoDatos;
        db::Transaction tr(baseDatosAbierta());
        const QString clave = QStringLiteral("CI_SOLICITUD = ?");
        // The read both decides insert or update and loads any stored row into the buffer, so it
        // must come before escribirSolicitud fills that buffer.
        estado.bAltaSolicitud() = !dao.LeerFila(kSolicitudes, clave, {codigo});
        escribirSolicitud(dao, vista, estado, codigo);
        const bool altaNotificacion = !dao.LeerFila(kNotificaciones, clave, {codigo});
        EscribirNotificacion(dao, vista, codigo);
        if (estado.bAltaSolicitud())
            dao.Nuevo(kSolicitudes, false);
        else
            dao.Actualizar(kSolicitudes, false);
        // Each table is inserted or updated on its own: a request row can exist without its
        // notification row.
        if (altaNotificacion)
            dao.Nuevo(kNotificaciones, false);
        else
            dao.Actualizar(kNotificaciones, false);
        // The declaration reports its own failure; the header then stays as it was.
        if (!vista.bGuardarParametrosDocModificacion()) {
            // The declaration's failure undoes both rows written above and the flag.
            tr.rollback();
            estado.bAltaSolicitud() = altaAntes;
            PunteroNormal();
            return false;
        }
        tr.commit();
    } catch (const std::exception& e) {
        estado.bAltaSolicitud() = altaAntes;
        PunteroNormal();
        MostrarError(e, vista.nombre(), QStringLiteral("bGuardarSoli"));
        return false;
    }
    PunteroNormal();
    return true;
}

}  // namespace pi
