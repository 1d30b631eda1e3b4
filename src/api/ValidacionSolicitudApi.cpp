/*
 * Checks a recognition request's header before it is stored, driven by a table of rules in check
 * order. Each rule names a control, its caption, when it applies, whether it is a check box, and
 * optionally the field's own check. primerFalloCabeceraApi walks the table and stops at the first
 * rule that applies and refuses. bValidarDatosSolicitud then focuses that field and shows its
 * message. The small wrappers give the existing field checks one shared signature; the two
 * postcode ones differ only in which address they check.
 */
#include "api/ValidacionSolicitudApi.h"

#include "api/EstadoSolicitudes.h"
#include "api/VistaSolicitudes.h"
#include "app/Mensajes.h"
#include "common/Busqueda.h"
#include "operator/CamposCabecera.h"

namespace pi {

namespace {

using Cuando = ReglaCabeceraApi::Cuando;

void provinciaPre(EstadoSolicitudes&, VistaSolicitudes& v, bool& c) {
    ValidarProvinciaPre(v, c);
}
void cifNif(EstadoSolicitudes& e, VistaSolicitudes& v, bool& c) {
    ValidarCifNif(e, v, c);
}
void codigoPostal(EstadoSolicitudes& e, VistaSolicitudes& v, bool& c) {
    ValidarCodigoPostal(e, v, kDomicilioTitular, c);
}
void cifRep(EstadoSolicitudes& e, VistaSolicitudes& v, bool& c) {
    ValidarCifRep(e, v, c);
}
void codigoPostalNot(EstadoSolicitudes& e, VistaSolicitudes& v, bool& c) {
    ValidarCodigoPostal(e, v, kDomicilioNotificacion, c);
}

// Table order is check order: with both fpFecha and fpNombre empty, fpFecha is the one reported
// and focused.
const ReglaCabeceraApi kReglas[] = {
    {"fpFecha", "Fecha", Cuando::Siempre, false, nullptr},
    {"fpCodPrv_Pre", "Provincia de presentación", Cuando::Siempre, false, provinciaPre},
    {"fpCifNif", "Cif/Nif del Solicitante", Cuando::Siempre, false, cifNif},
    {"fpNombre", "Nombre o Razón social del Solicitante", Cuando::Siempre, false, nullptr},
    {"fpApell1", "Primer apellido del Solicitante", Cuando::PersonaFisica, false, nullptr},
    {"fpApell2", "Segundo apellido del Solicitante", Cuando::PersonaFisica, false, nullptr},
    {"fpDomicilio", "Domicilio del Solicitante", Cuando::Siempre, false, nullptr},
    {"fpCodPrv", "Provincia", Cuando::Siempre, false, nullptr},
    {"fpCodMun", "Municipio", Cuando::Siempre, false, nullptr},
    {"fpCP", "Código Postal del Solicitante", Cuando::Siempre, false, codigoPostal},
    {"fpCifRep", "NIF del representante", Cuando::Representante, false, cifRep},
    {"fpNombreRep", "Nombre del representante", Cuando::Representante, false, nullptr},
    {"fpAp1Rep", "Primer Apellido del representante", Cuando::Representante, false, nullptr},
    {"fpAp2Rep", "Segundo Apellido del representante", Cuando::Representante, false, nullptr},
    {"fpDomicilio_Not", "Domicilio de notificación", Cuando::Siempre, false, nullptr},
    {"fpCodPrv_Not", "Provincia de notificación", Cuando::Siempre, false, nullptr},
    {"fpCodMun_Not", "Municipio de notificación", Cuando::Siempre, false, nullptr},
    {"fpCP_Not", "Código Postal de notificación", Cuando::Siempre, false, codigoPostalNot},
    {"fpTfno_Not", "Teléfono de notificación", Cuando::Siempre, false, nullptr},
    {"fpCultivo_NC", "Cultivo", Cuando::Siempre, false, nullptr},
    {"fpEntCert_NC", "Entidad de Certificación", Cuando::Agrupacion, false, nullptr},
    {"chkAPIConcentra", "Porcentaje de Concentración", Cuando::Union, true, nullptr},
    {"chkAPIRepresenta", "Porcentaje de Representación", Cuando::Union, true, nullptr},
};

// A value of spaces only counts as empty.
bool lleno(const VistaSolicitudes& vista, const char* control) {
    return !vista.texto(QString::fromLatin1(control)).trimmed().isEmpty();
}

bool aplica(Cuando cuando, EstadoSolicitudes& estado, const VistaSolicitudes& vista) {
    switch (cuando) {
        case Cuando::Siempre:
            return true;
        case Cuando::PersonaFisica:
            return vista.marcado(QStringLiteral("optPerFisica"));
        case Cuando::Representante:
            // Filling any representative field makes all four required: with only fpNombreRep
            // filled, fpCifRep, fpAp1Rep and fpAp2Rep must be filled too.
            return lleno(vista, "fpAp2Rep") || lleno(vista, "fpNombreRep") ||
                   lleno(vista, "fpCifRep") || lleno(vista, "fpAp1Rep");
        case Cuando::Agrupacion:
            return estado.tipoSolicitud() == 2;
        case Cuando::Union:
            // Any type other than 2 counts here, so an unexpected type also needs the two
            // percentage boxes.
            return estado.tipoSolicitud() != 2;
    }
    // Reached only by a value outside the enum, which is then treated as always applying.
    return true;
}

}  // namespace

std::span<const ReglaCabeceraApi> reglasCabeceraApi() {
    return kReglas;
}

std::optional<FalloCabeceraApi> primerFalloCabeceraApi(EstadoSolicitudes& estado,
                                                       VistaSolicitudes& vista) {
    for (const ReglaCabeceraApi& r : kReglas) {
        if (!aplica(r.cuando, estado, vista)) continue;
        const QString control = QString::fromLatin1(r.control);
        const QString titulo = QString::fromUtf8(r.titulo);
        // A check box passes 1 or 0 as its value, other fields their text; an empty result means
        // the field is present.
        const QString falta =
            r.casilla ? sFaltaObligatorio(ClaseObligatorio::Casilla,
                                          vista.marcado(control) ? 1 : 0, titulo)
                      : sFaltaObligatorio(ClaseObligatorio::Otro, vista.texto(control), titulo);
        if (!falta.isEmpty()) return FalloCabeceraApi{control, falta};
        if (!r.comprobar) continue;
        // cancelar starts false, and the field's own check sets it to refuse.
        bool cancelar = false;
        r.comprobar(estado, vista, cancelar);
        // An empty message marks a refusal the field's own check has already explained.
        if (cancelar) return FalloCabeceraApi{control, QString()};
    }
    return std::nullopt;
}

bool bValidarDatosSolicitud(EstadoSolicitudes& estado, VistaSolicitudes& vista) {
    const std::optional<FalloCabeceraApi> fallo = primerFalloCabeceraApi(estado, vista);
    if (!fallo) return true;
    // Focus and message only for a missing field; a refusal by a field's own check returns false
    // without a second message.
    if (!fallo->mensaje.isEmpty()) {
        vista.darFoco(fallo->control);
        sMostrarMensaje(fallo->mensaje, QStringLiteral("M"));
    }
    return false;
}

}  // namespace pi
