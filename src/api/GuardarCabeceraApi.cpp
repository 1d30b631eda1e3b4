/*
 * Stores the request header as two rows, SOLICITUDES and SOL_NOTIFICACIONES_API, inside one
 * transaction. escribirSolicitud copies the form's controls into the DAO's pending fields of
 * SOLICITUDES. bGuardarSoli parses the code, probes both rows to choose insert or update, writes
 * them and commits. bGuardarCabecera adds the user's failure sentence and, after a first insert,
 * reloads the list of stored requests. The shared bAltaSolicitud flag carries "new request" across
 * these steps and is put back on failure.
 */
#include "api/GuardarCabeceraApi.h"

#include "api/CargaSolicitudes.h"
#include "api/EstadoSolicitudes.h"
#include "api/VistaSolicitudes.h"
#include "app/Errores.h"
#include "app/Globales.h"
#include "app/Mensajes.h"
#include "app/Puntero.h"
#include "platform/rejilla/Rejilla.h"
#include "common/Comun.h"
#include "operator/GuardarCabecera.h"
#include "platform/core/NumerosError.h"
#include "platform/db/Database.h"
#include "platform/text/FormatoEs.h"

#include <QDate>

namespace pi {

namespace {

const QString kSolicitudes = QStringLiteral("SOLICITUDES");
const QString kNotificaciones = QStringLiteral("SOL_NOTIFICACIONES_API");

QString t(const VistaSolicitudes& vista, const char* control) {
    return vista.texto(QString::fromLatin1(control));
}
// Turns a checkbox into the "S"/"N" flag the table stores.
QString sn(const VistaSolicitudes& vista, const char* control) {
    return vista.marcado(QString::fromLatin1(control)) ? QStringLiteral("S") : QStringLiteral("N");
}

void escribirSolicitud(cClaseDatosDAO& dao, const VistaSolicitudes& vista, int tipo,
                       qint64 codigo) {
    // Only sets a pending field in the DAO; nothing reaches the table until Nuevo or Actualizar in
    // bGuardarSoli.
    const auto pon = [&](const char* columna, const QVariant& valor) {
        dao.campo(kSolicitudes, QString::fromLatin1(columna), valor);
    };
    const auto texto = [&](const char* columna, const char* control) {
        pon(columna, t(vista, control));
    };
    pon("CI_SOLICITUD", codigo);
    texto("T_CIFNIF_TIT", "fpCifNif");
    pon("C_TIPO_PERSONA", vista.marcado(QStringLiteral("optPerFisica")) ? QStringLiteral("F")
                                                                         : QStringLiteral("J"));
    texto("T_APE1_TIT", "fpApell1");
    texto("T_APE2_TIT", "fpApell2");
    texto("T_NOMBRE_TIT", "fpNombre");
    // A date that does not parse, such as an empty text, is stored as a null F_SOLICITUD, not as
    // an invalid date.
    const QDate fecha = text::leerFecha(t(vista, "dtpFecha").trimmed());
    pon("F_SOLICITUD", fecha.isValid() ? QVariant(fecha) : QVariant());
    texto("T_DOMICILIO_TIT", "fpDomicilio");
    texto("C_PROVINCIA", "fpCodPrv");
    texto("C_MUNICIPIO", "fpCodMun");
    texto("T_CODPOS_TIT", "fpCP");
    texto("T_TELEFONO_TIT", "fpTfno");
    texto("T_FAX_TIT", "fpFAX");
    texto("T_EMAIL_TIT", "fpEMail");
    // Type 2 stores the certification body; any other type stores the three union flags instead.
    if (tipo == 2) {
        texto("C_ENTIDAD_CERT", "fpEntCert_NC");
    } else {
        pon("L_UNION_MINSUP", sn(vista, "chkAPIConcentra"));
        pon("L_UNION_MIN50", sn(vista, "chkAPIRepresenta"));
        pon("T_UNION_EXCEDE", sn(vista, "chkUnionExcede"));
    }
    texto("T_APE1_REP", "fpAp1Rep");
    texto("T_APE2_REP", "fpAp2Rep");
    texto("T_NOMBRE_REP", "fpNombreRep");
    texto("T_CIFNIF_REP", "fpCifRep");
    texto("C_PRODUCTO", "fpCultivo_NC");
    pon("C_TIPO_SOLICITUD", QString::number(tipo));
    texto("C_PROVINCIA_PRE", "fpCodPrv_Pre");
}

}  // namespace

bool bGuardarSoli(EstadoSolicitudes& estado, VistaSolicitudes& vista) {
    PunteroEspera();
    const bool altaAntes = estado.bAltaSolicitud();
    try {
        bool numero = false;
        // fpCodigo " 42 " gives 42 after trimming, while an empty text or "A1" raises
        // TiposNoCoinciden before the transaction opens.
        const qint64 codigo = t(vista, "fpCodigo").trimmed().toLongLong(&numero);
        if (!numero) fallar(errores::TiposNoCoinciden, QStringLiteral("Código de solicitud"));
        cClaseDatosDAO& dao = *gAccesoDatos;
        // Both probes and all writes share this transaction; leaving by an exception skips the
        // commit.
        db::Transaction tr(baseDatosAbierta());
        const QString clave = QStringLiteral("CI_SOLICITUD = ?");
        // The flag is set again from the database on every save: no row found means insert.
        estado.bAltaSolicitud() = !dao.LeerFila(kSolicitudes, clave, {codigo});
        escribirSolicitud(dao, vista, estado.tipoSolicitud(), codigo);
        // A notification row without its request (left by an older program's half save) is
        // simply updated: the request ends with exactly one.
        const bool altaNotificacion = !dao.LeerFila(kNotificaciones, clave, {codigo});
        EscribirNotificacion(dao, vista, codigo);
        // Insert or update is chosen per table from its own probe, so a new request may still
        // update an existing notification row.
        if (altaNotificacion)
            dao.Nuevo(kNotificaciones, false);
        else
            dao.Actualizar(kNotificaciones, false);
        if (estado.bAltaSolicitud())
            dao.Nuevo(kSolicitudes, false);
        else
            dao.Actualizar(kSolicitudes, false);
        tr.commit();
    } catch (const std::exception& e) {
        // The probe at the start may have changed the flag for a save that did not happen, so the
        // value read before the try is restored.
        estado.bAltaSolicitud() = altaAntes;
        PunteroNormal();
        MostrarError(e, vista.nombre(), QStringLiteral("bGuardarSoli"));
        return false;
    }
    PunteroNormal();
    return true;
}

bool bGuardarCabecera(EstadoSolicitudes& estado, VistaSolicitudes& vista) {
    // bGuardarSoli has already shown the error; this adds the general sentence that data was not
    // saved.
    if (!bGuardarSoli(estado, vista)) {
        sMostrarMensaje(QStringLiteral("Hay algunos datos que no se han guardado correctamente."),
                        QStringLiteral("M"));
        return false;
    }
    // Only a first insert reloads the list so that the new request appears; the current row is
    // then set to numFilas(), the last row.
    if (estado.bAltaSolicitud()) {
        Seccion* lista = estado.seccion(numero_rejilla::RejillaSolicitud);
        if (lista && lista->jgr) {
            CargajgrRejilla(estado, vista, *lista->jgr, lista->estado->datos,
                            estado.bCambioSolicitud());
            lista->jgr->ponFilaActual(lista->jgr->numFilas());
        }
        // Cleared only after a successful save, so the next save of the same request updates its
        // row.
        estado.bAltaSolicitud() = false;
    }
    return true;
}

}  // namespace pi
