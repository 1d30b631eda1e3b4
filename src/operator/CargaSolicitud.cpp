/*
 * Shows a stored request in the editor. CargaDatos finds it in SOLICITUDES by request type and by
 * the list's current code or the code typed. It fills the header, the notification address and,
 * for kind "O", the modification boxes, then reloads the sections that hang on the request. Small
 * helpers turn nulls into empty text, pad codes with zeros and format dates, and descriptions are
 * looked up with bound values. During the load the API mark's prompts are suppressed. Once every
 * step succeeds, the change flags are cleared, so the request just loaded counts as unchanged.
 */
#include "app/Errores.h"
#include "app/Globales.h"
#include "common/ClavesSolicitud.h"
#include "common/Comprobaciones.h"
#include "common/Comun.h"
#include "common/DatosRejilla.h"
#include "common/MarcaSN.h"
#include "common/Validadores.h"
#include "operator/CargaSecciones.h"
#include "operator/EstadoEditor.h"
#include "operator/Modificaciones.h"
#include "operator/VistaEditor.h"
#include "platform/text/FormatoEs.h"

#include <QDate>

#include <optional>

namespace pi {

using namespace numero_rejilla;

namespace {

// A null column comes back as empty text.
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
    // Text that is not a number is returned unchanged, and a number longer than `digitos` is not
    // cut.
    return numero ? QStringLiteral("%1").arg(n, digitos, 10, QLatin1Char('0')) : t;
}

// The first value of a lookup by bound values; none when no row matches.
std::optional<QString> descripcion(const QString& sql, const QVariantList& valores) {
    db::Statement s = baseDatosAbierta().prepare(sql);
    s.bindAll(valores);
    // Only the first matching row is read.
    if (!s.step()) return std::nullopt;
    return vQuitarNulo(s.value(0)).toString();
}

void ponDescripcion(VistaEditor& vista, const char* control, const QString& sql,
                    const QVariantList& valores) {
    // When the lookup finds no row, the field keeps whatever text it had before.
    if (const auto d = descripcion(sql, valores)) vista.ponTexto(QString::fromLatin1(control), *d);
}

const QString kProvincia =
    QStringLiteral("SELECT D_PROVINCIA FROM PROVINCIAS WHERE C_PROVINCIA = ?");
const QString kMunicipio =
    QStringLiteral("SELECT D_MUNICIPIO FROM MUNICIPIOS WHERE C_PROVINCIA = ? AND C_MUNICIPIO = ?");

// A year as its field shows it: the 0 a save stores for an empty field shows empty again.
QString anyo(const db::Statement& fila, const char* columna) {
    const QString t = texto(fila, columna);
    // Spaces around the value are ignored when testing for "0", but the stored text is returned as
    // it is.
    return t.trimmed() == QLatin1String("0") ? QString() : t;
}

bool marcaSN(const db::Statement& fila, const char* columna) {
    return marcadoSN(texto(fila, columna));
}

// A field of the editor by name.
void pon(VistaEditor& vista, const char* control, const QString& valor) {
    vista.ponTexto(QString::fromLatin1(control), valor);
}
void marca(VistaEditor& vista, const char* control, bool valor) {
    vista.ponMarcado(QString::fromLatin1(control), valor);
}
QString t(const VistaEditor& vista, const char* control) {
    return vista.texto(QString::fromLatin1(control));
}

// Each date goes to both its picker and its text field with the same formatted value.
void llenarCabecera(VistaEditor& vista, const db::Statement& f) {
    pon(vista, "fpCodigo", texto(f, "CI_SOLICITUD"));
    pon(vista, "dtpFecha", fecha(f, "F_SOLICITUD"));
    pon(vista, "fpFecha", fecha(f, "F_SOLICITUD"));
    pon(vista, "dtpAuditoria", fecha(f, "F_AUDITORIA"));
    pon(vista, "fpAuditoria", fecha(f, "F_AUDITORIA"));
    pon(vista, "fpCodPrv_Pre", conCeros(f, "C_PROVINCIA_PRE", 2));
    // Each description lookup reads its code back from the field just written, so the padded code
    // is the one queried.
    ponDescripcion(vista, "fpProvincia_Pre", kProvincia, {t(vista, "fpCodPrv_Pre")});
    pon(vista, "fpCampanya", anyo(f, "N_CAMPANYA"));
    pon(vista, "fpAnyoSIGPAC", anyo(f, "N_COMPARACION_SIGPAC"));
    const QString criterio = texto(f, "C_CRITERIO_CONSTITUCION");
    marca(vista, "OptUHC", criterio == QLatin1String("1"));
    marca(vista, "OptParcela", criterio == QLatin1String("2"));
    marca(vista, "OptSuperficie", criterio == QLatin1String("3"));
    pon(vista, "fpCifNif", texto(f, "T_CIFNIF_TIT"));
    const QString persona = texto(f, "C_TIPO_PERSONA");
    marca(vista, "optPerFisica", persona == QLatin1String("F"));
    marca(vista, "optPerJuridica", persona == QLatin1String("J"));
    marca(vista, "chkSRAPI", marcaSN(f, "T_API"));
    pon(vista, "fpNRegistro", texto(f, "C_REGISTRO_API"));
    // The API resolution date is filled only when the mark just set is on; otherwise those two
    // fields keep what they had.
    if (vista.marcado(QStringLiteral("chkSRAPI"))) {
        pon(vista, "fpFechaRes", fecha(f, "F_RES_API"));
        pon(vista, "dtpFechaRes", fecha(f, "F_RES_API"));
    }
    pon(vista, "fpApell1", texto(f, "T_APE1_TIT"));
    pon(vista, "fpApell2", texto(f, "T_APE2_TIT"));
    pon(vista, "fpNombre", texto(f, "T_NOMBRE_TIT"));
    pon(vista, "fpDomicilio", texto(f, "T_DOMICILIO_TIT"));
    pon(vista, "fpCodPrv", conCeros(f, "C_PROVINCIA", 2));
    ponDescripcion(vista, "fpProvincia", kProvincia, {t(vista, "fpCodPrv")});
    pon(vista, "fpCP", texto(f, "T_CODPOS_TIT"));
    pon(vista, "fpTfno", texto(f, "T_TELEFONO_TIT"));
    pon(vista, "fpFAX", texto(f, "T_FAX_TIT"));
    pon(vista, "fpCodMun", conCeros(f, "C_MUNICIPIO", 3));
    // The municipality is looked up by both the province and the municipality fields, as written
    // above.
    ponDescripcion(vista, "fpMunicipio", kMunicipio, {t(vista, "fpCodPrv"), t(vista, "fpCodMun")});
    pon(vista, "fpEMail", texto(f, "T_EMAIL_TIT"));
    pon(vista, "fpEntCert_NC", texto(f, "C_ENTIDAD_CERT"));
    ponDescripcion(vista, "fpDesEntCer",
                   QStringLiteral("SELECT D_ENTIDAD_CERT FROM ENTIDADES_CERT WHERE "
                                  "C_ENTIDAD_CERT = ?"),
                   {t(vista, "fpEntCert_NC")});
    pon(vista, "fpAp1Rep", texto(f, "T_APE1_REP"));
    pon(vista, "fpAp2Rep", texto(f, "T_APE2_REP"));
    pon(vista, "fpNombreRep", texto(f, "T_NOMBRE_REP"));
    pon(vista, "fpCargoRep", texto(f, "T_CARGO_REP"));
    pon(vista, "fpCifRep", texto(f, "T_CIFNIF_REP"));
    // Any value other than "M", including empty, selects Option1.
    if (texto(f, "INSCRIPCION_O_MODIFICACION") == QLatin1String("M"))
        marca(vista, "Option2", true);
    else
        marca(vista, "Option1", true);
}

void llenarNotificacion(VistaEditor& vista, qint64 codigo) {
    db::Statement f = baseDatosAbierta().prepare(
        QStringLiteral("SELECT * FROM SOL_NOTIFICACIONES_API WHERE CI_SOLICITUD = ?"));
    f.bind(1, codigo);
    // A request without a notification row leaves the notification fields as they were.
    if (!f.step()) return;
    pon(vista, "fpDomicilio_Not", texto(f, "T_DOMICILIO_NOT"));
    pon(vista, "fpCodPrv_Not", conCeros(f, "C_PROVINCIA", 2));
    ponDescripcion(vista, "fpProvincia_Not", kProvincia, {t(vista, "fpCodPrv_Not")});
    pon(vista, "fpCodMun_Not", conCeros(f, "C_MUNICIPIO", 3));
    ponDescripcion(vista, "fpMunicipio_Not", kMunicipio,
                   {t(vista, "fpCodPrv_Not"), t(vista, "fpCodMun_Not")});
    pon(vista, "fpCP_Not", texto(f, "T_CODPOS_NOT"));
    pon(vista, "fpTfno_Not", texto(f, "T_TELEFONO_NOT"));
    pon(vista, "fpFAX_Not", texto(f, "T_FAX_NOT"));
    pon(vista, "fpEMail_Not", texto(f, "T_EMAIL_NOT"));
}

void llenarModificaciones(VistaEditor& vista, qint64 codigo) {
    db::Statement f = baseDatosAbierta().prepare(
        QStringLiteral("SELECT * FROM SOL_PARAMETROS_DOC_MODIFICACION WHERE CI_SOLICITUD = ?"));
    f.bind(1, codigo);
    // When no row is stored, every box is unticked and every text field emptied.
    const bool hay = f.step();
    for (const CasillaModificacion& c : kModificaciones) {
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
    // lTraerMinProductores receives the date text as the field shows it, trimmed.
    estado.lMinProductores = fecha.isEmpty() ? std::nullopt : lTraerMinProductores(fecha);
}

void CargaDatos(EstadoEditor& estado, VistaEditor& vista) {
    CargaSolicitud carga(estado, CargaSolicitud::Alcance::Entera);
    // Showing a stored API mark is no tick of the user's: it asks nothing and deletes nothing
    // (the layout follows the mark all the same), and the mark shown is the stored one.
    struct SinPreguntasApi {
        // The guard sets bIgnorarSRAPI for the whole load and restores the earlier value on every
        // exit, including an exception.
        explicit SinPreguntasApi(bool& b) : b_(b), antes_(b) { b_ = true; }
        ~SinPreguntasApi() { b_ = antes_; }
        bool& b_;
        bool antes_;
    } sinPreguntas(estado.bIgnorarSRAPI);
    try {
        // The request is flagged as changed while its fields are filled. The flag is cleared only
        // after every step succeeds, so a failure part way leaves it set.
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
        // When no code is shown, all four date fields get today's date before the lookup.
        if (codigoMostrado.isEmpty()) {
            const QString hoy = text::formatoFecha(QDate::currentDate());
            for (const char* campo : {"dtpFecha", "fpFecha", "dtpAuditoria", "fpAuditoria"})
                vista.ponTexto(QString::fromLatin1(campo), hoy);
        }
        // With neither code, no code condition is added, and the first request of this type by Id
        // is the one shown.
        if (!c.isEmpty() || !codigoMostrado.isEmpty()) {
            sql += QStringLiteral(" AND CI_SOLICITUD = ?");
            valores << (c.isEmpty() ? codigoMostrado : c).toLongLong();
        }
        db::Statement fila = baseDatosAbierta().prepare(sql + QStringLiteral(" ORDER BY Id"));
        fila.bindAll(valores);
        if (fila.step()) {
            estado.bAltaSolicitud() = false;
            llenarCabecera(vista, fila);
            // From here on the code comes from the row found, not from the list or the field.
            const qint64 codigo = fila.value(QStringLiteral("CI_SOLICITUD")).toLongLong();
            AjustarClavesAlCargar(vista.nombre(), codigo);
            llenarNotificacion(vista, codigo);
            // The kind is read before the tabs are configured and before RecargarSecciones picks
            // the activity grid by it.
            estado.sTipoActividad = texto(fila, "T_TIPO_ACTIVIDAD");
            vista.ConfigurarPestanasActividad();
            if (estado.sTipoActividad == QLatin1String("O")) llenarModificaciones(vista, codigo);
        } else {
            estado.bAltaSolicitud() = true;
            vista.LimpiaForm(gTipoSolicitud);
            vista.ponDocumentosVisibles(false);
            vista.ponMarcado(QStringLiteral("optPerFisica"), false);
            vista.ponMarcado(QStringLiteral("optPerJuridica"), true);
            // A new request gets "0" in its three activity labels.
            estado.lblCodTipoActiv = estado.lblCodProd = estado.lblCodReg = QStringLiteral("0");
        }
        RecargarSecciones(estado, vista);
        vista.TratarCheck();
        // The declaration filled in and the obligations worked out are the request as stored.
        DatosSeccion& documentos = estado.datos(RejillaDocumentos);
        // Filling the editor may have marked the documents section as changed; the flag is reset
        // and its toolbar refreshed.
        if (documentos.bCambio) {
            documentos.bCambio = false;
            estado.PonerEstadoRejilla(BarraRefrescar, RejillaDocumentos);
        }
        estado.bCambioSolicitud() = false;
        ActualizarMinProductores(estado, vista);
    } catch (const std::exception& e) {
        // The error is reported under the editor's own form name, and the request's change flag
        // stays set.
        MostrarError(e, vista.nombre(), QStringLiteral("CargaDatos"));
    }
}

}  // namespace pi
