/*
 * Fills an operator form at report start from the stored request. ReportStart clears the listed
 * fields, reads the request through LeerSolicitud, then writes one control code into both
 * barcodes. LeerSolicitud reads the SOLICITUDES row by its numeric code, then the optional
 * notification and certifying-entity rows, writing texts into named fields. formulario_ decides
 * which fields each form gets, and the LeerActividades and LeerDeclaracion hooks add what only one
 * form has. crearImpresoOperador maps a designer name to one of three form classes.
 */
#include "reports/ImpresoOperador.h"

#include "common/Comun.h"
#include "common/MarcaSN.h"
#include "app/Globales.h"
#include "app/LongitudesRegistro.h"
#include "platform/db/Nulos.h"
#include "platform/text/FormatoEs.h"
#include "reports/ReglasImpreso.h"

namespace pi {

ImpresoOperador::ImpresoOperador(Forma forma)
    : ImpresoFormulario(std::move(forma.nombre), std::move(forma.diseno), forma.altoPagina,
                        forma.paginas),
      formulario_(forma.formulario),
      limpiar_(std::move(forma.limpiar)) {}

void ImpresoOperador::ReportStart() {
    // The fill runs only when primeraLectura() holds; otherwise the fields keep what the earlier
    // run wrote.
    if (!primeraLectura()) return;
    // Clearing first means a field this request does not set prints empty rather than a value left
    // from before.
    LimpiarCampos();
    const bool guardada = LeerSolicitud();
    if (formulario_ == FormularioOperador::I) {
        // Both totals start as "-" and LeerActividades may replace them; an activity kind other
        // than "O" or "M" keeps the dash.
        ponTexto(QStringLiteral("txtTotalSuperficie"), QStringLiteral("-"));
        ponTexto(QStringLiteral("txtTotalProductores"), QStringLiteral("-"));
        if (tipoActividad_ == QLatin1String("O") || tipoActividad_ == QLatin1String("M"))
            LeerActividades();
    }
    CargarLongitudesRegistro(tipoActividad_);
    // A control code is made only from a stored request: none can be that of a request not
    // stored.
    const QString codigo = guardada ? digitoControl() : QString();
    // Both barcodes always carry the same code, and both are empty when no request was found.
    ponTexto(QStringLiteral("Barcode1"), codigo);
    ponTexto(QStringLiteral("Barcode2"), codigo);
}

void ImpresoOperador::LimpiarCampos() {
    for (const QString& c : limpiar_) ponTexto(c, {});
}

// A Null prints an empty field and a lookup by a Null code finds nothing, so no stored value
// leaves the form half filled; only a failed read ends the reading, reported.
bool ImpresoOperador::LeerSolicitud() {
    try {
        cClaseDatosDAO& dao = accesoDatosAbierto();
        bool numero = false;
        // A code that is not a whole number after trimming, such as "12a", leaves numero false and
        // is handled like an unknown request, with no query made.
        const qint64 codigo = codigo_.trimmed().toLongLong(&numero);
        const QString sol = QStringLiteral("SOLICITUDES");
        if (!numero || !dao.LeerFila(sol, QStringLiteral("CI_SOLICITUD = ?"), {codigo})) {
            // The type ticks stand in the layout ticked: a request never saved states no type.
            for (const char* marca : {"mFija1", "mFija3", "mPF", "mPJ"})
                ponTexto(QString::fromLatin1(marca), {});
            return false;
        }
        // valor gives the raw column value, which may be Null; textoDe passes it through
        // vQuitarNulo before turning it into text; s reads only from SOLICITUDES.
        const auto valor = [&](const QString& tabla, const char* columna) {
            return dao.campo(tabla, QString::fromLatin1(columna));
        };
        const auto textoDe = [&](const QString& tabla, const char* columna) {
            return vQuitarNulo(valor(tabla, columna)).toString();
        };
        const auto s = [&](const char* columna) { return textoDe(sol, columna); };
        const auto fijar = [&](const char* campo, const QString& t) {
            ponTexto(QString::fromLatin1(campo), t);
        };

        // The seven columns with the suffix _TIT go into these seven fields, in this order.
        ponDireccion(dao, sol, "_TIT",
                     {"txtDomicilio", "txtMunicipio", "txtProvincia", "txtCP", "txtTelefono",
                      "txtFax", "txtEmail"});
        const QString provincia = texto(QStringLiteral("txtProvincia"));
        // txtFecha1 first gets the place; the date read later is appended to it, so this line must
        // come before that one.
        if (!provincia.isEmpty()) fijar("txtFecha1", LugarImpreso(provincia));
        const QString tApi = s("T_API");
        const QString persona = s("C_TIPO_PERSONA");
        const QVariant fSolicitud = valor(sol, "F_SOLICITUD");
        const QVariant entidad = valor(sol, "C_ENTIDAD_CERT");
        const QVariant auditoria = valor(sol, "F_AUDITORIA");
        // An empty campaign is stored as 0, which states no campaign.
        QString campanya = s("N_CAMPANYA");
        // For example, " 0" trims to "0" and is cleared, while "10" is kept.
        if (campanya.trimmed() == QLatin1String("0")) campanya.clear();
        const QString nombreTit =
            NombreTitular(s("T_APE1_TIT"), s("T_APE2_TIT"), s("T_NOMBRE_TIT"));
        const QString nombreRep =
            NombreRepresentante(s("T_APE1_REP"), s("T_APE2_REP"), s("T_NOMBRE_REP"));

        if (formulario_ != FormularioOperador::I) fijar("txtNRegistro", s("C_REGISTRO_API"));
        fijar("txtNIF", s("T_CIFNIF_TIT"));
        fijar("txtNombreTit1", nombreTit);
        fijar("txtNIFRep", s("T_CIFNIF_REP"));
        fijar("txtNombreRep", nombreRep);
        fijar("txtCargoRep", s("T_CARGO_REP"));
        if (formulario_ == FormularioOperador::I) fijar("txtCampanya", campanya);

        const QString noti = QStringLiteral("SOL_NOTIFICACIONES_API");
        // The notification row is optional; without it, the _NOT fields keep the empty text
        // LimpiarCampos gave them.
        if (dao.LeerFila(noti, QStringLiteral("CI_SOLICITUD = ?"), {codigo}))
            ponDireccion(dao, noti, "_NOT",
                         {"txtDomicilioNot", "txtMunicipioNot", "txtProvinciaNot", "txtCPNot",
                          "txtTelefonoNot", "txtFaxNot", "txtEmailNot"});

        // The signer is the representative when one is named, otherwise the holder.
        fijar("txtFdo1", nombreRep.isEmpty() ? nombreTit : nombreRep);
        const bool api = marcadoSN(tApi);
        const QString x = QStringLiteral("x");
        // Exactly one of mFija1 and mFija3 is ticked, chosen by T_API.
        fijar("mFija1", api ? x : QString());
        fijar("mFija3", api ? QString() : x);
        // The holder's stored person type: a grouping may be either, and a type not stored
        // states neither.
        fijar("mPF", persona == QLatin1String("F") ? x : QString());
        fijar("mPJ", persona == QLatin1String("J") ? x : QString());
        if (formulario_ == FormularioOperador::VI) fijar("txtCampanya", campanya);

        // The entity is looked up only for ANEXO I, and only when its code is not Null.
        if (formulario_ == FormularioOperador::I && !entidad.isNull() &&
            dao.LeerFila(QStringLiteral("ENTIDADES_CERT"), QStringLiteral("C_ENTIDAD_CERT = ?"),
                         {entidad})) {
            fijar("txtEntCert", textoDe(QStringLiteral("ENTIDADES_CERT"), "D_ENTIDAD_CERT"));
            fijar("txtCodEntCert", textoDe(QStringLiteral("ENTIDADES_CERT"), "C_ENTIDAD_CERT"));
        }
        // A declaration is not dated by guess: a request without its date gets no form.
        if (vQuitarNulo(fSolicitud).toString().trimmed().isEmpty())
            fallar(errores::UsoNoValidoDeNulo, QStringLiteral("Uso no válido de Null"));
        fijar("txtFecha1", texto(QStringLiteral("txtFecha1")) +
                               FechaImpreso(text::fechaDesdeAlmacen(fSolicitud)));
        if (formulario_ == FormularioOperador::I) {
            // The zero date stands for "no audit date".
            const QDate f = text::fechaDesdeAlmacen(auditoria);
            // For example, a stored audit date that reads as 30/12/1899 prints an empty field.
            fijar("txtFechaAuditoria",
                  f == QDate(1899, 12, 30) ? QString() : text::formatoFecha(f));
        }
        if (formulario_ == FormularioOperador::VI) LeerDeclaracion();
    } catch (const std::exception& e) {
        // After a caught exception the method still returns true, so ReportStart still makes the
        // barcodes.
        noLeido(e, QStringLiteral("LeerSolicitud"));
    }
    return true;
}

std::unique_ptr<ImpresoOperador> crearImpresoOperador(const QString& disenador) {
    // Any other name gives null, which the caller has to check.
    if (disenador == QLatin1String("rptCeseOperador")) return std::make_unique<rptCeseOperador>();
    if (disenador == QLatin1String("rptRegistroOperador"))
        return std::make_unique<rptRegistroOperador>();
    if (disenador == QLatin1String("rptModificacionOperador"))
        return std::make_unique<rptModificacionOperador>();
    return nullptr;
}

}  // namespace pi
