/*
 * Checks the request form before it is saved or used: header, applicant, API register,
 * representative and notification fields. It reads fields through the view by control name and
 * runs single-field checks through the window. Each refusal shows one "M" message and returns
 * false at once, so later fields are not checked. The helpers wrap the repeated steps: obligatorio
 * asks sFaltaObligatorio for a missing-field message and focuses the control, pasa runs a field's
 * own check, and anyo reads a year's leading digits. Validar_Email and the two year rules take
 * plain values.
 */
#include "operator/ValidacionSolicitud.h"

#include "app/Mensajes.h"
#include "common/Busqueda.h"
#include "operator/EstadoEditor.h"
#include "operator/VistaEditor.h"

namespace pi {

namespace {

// Lowest year accepted for both the campaign and the SIGPAC year.
constexpr int kPrimerAnyo = 2008;

// The only characters other than a-z and 0-9 that an e-mail may contain.
bool esEspecial(QChar c) {
    return c == QLatin1Char('_') || c == QLatin1Char('-') || c == QLatin1Char('.') ||
           c == QLatin1Char('@');
}

void aviso(const char* texto) {
    sMostrarMensaje(QString::fromUtf8(texto), QStringLiteral("M"));
}

// A required field: empty, it gets the focus and the message.
bool obligatorio(VistaEditor& vista, const char* control, const char* titulo) {
    // An empty text from sFaltaObligatorio means the field passes; otherwise that text is the
    // message shown.
    const QString nombre = QString::fromLatin1(control);
    const QString falta =
        sFaltaObligatorio(ClaseObligatorio::Otro, vista.texto(nombre), QString::fromUtf8(titulo));
    if (falta.isEmpty()) return true;
    vista.darFoco(nombre);
    sMostrarMensaje(falta, QStringLiteral("M"));
    return false;
}

// A field's own leaving check; true when it lets the value pass.
bool pasa(VentanaGuardado& ventana, const char* control) {
    // Starts false, so a check that never sets the Cancel flag lets the value pass.
    bool cancelar = false;
    ventana.validarCampo(QString::fromLatin1(control), cancelar);
    return !cancelar;
}

// A year field read as a number: its leading digits, 0 without any.
int anyo(const VistaEditor& vista, const char* control) {
    // Example: "2023abc" gives 2023, "x2023" gives 0. Once n passes 100000 the loop stops, so an
    // endless run of digits cannot overflow; the large result then fails the year range.
    const QString t = vista.texto(QString::fromLatin1(control)).trimmed();
    int n = 0;
    for (QChar c : t) {
        if (!c.isDigit() || n > 100000) break;
        n = n * 10 + c.digitValue();
    }
    return n;
}

bool lleno(const VistaEditor& vista, const char* control) {
    return !vista.texto(QString::fromLatin1(control)).trimmed().isEmpty();
}

}  // namespace

bool Validar_Email(const QString& email) {
    const QString texto = email.trimmed().toLower();
    if (texto.isEmpty()) return false;
    bool especialAntes = false;
    int arroba = -1;
    int punto = -1;
    const int ultimo = static_cast<int>(texto.size()) - 1;
    for (int i = 0; i <= ultimo; ++i) {
        const QChar c = texto[i];
        if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
            (c >= QLatin1Char('0') && c <= QLatin1Char('9'))) {
            especialAntes = false;
            continue;
        }
        // A special character is refused when it is first, last or right after another special;
        // any other character is refused outright.
        if (!esEspecial(c) || especialAntes || i == 0 || i == ultimo) return false;
        especialAntes = true;
        if (c == QLatin1Char('@')) {
            if (arroba >= 0) return false;
            arroba = i;
        } else if (c == QLatin1Char('.')) {
            punto = i;
        }
    }
    // punto keeps the last dot seen, so only a dot after the single '@' satisfies this.
    return arroba >= 0 && punto > arroba;
}

// Both ends are inclusive: with 2025 as the current year, 2008 and 2025 pass, while 2007 and 2026
// fail.
bool bAnyoSolicitudValido(int a, int anyoActual) {
    return a >= kPrimerAnyo && a <= anyoActual;
}

// Example: for campaign 2024, SIGPAC 2023 or 2024 passes and 2022 fails.
bool bSigpacValido(int sigpac, int campanya) {
    return sigpac >= campanya - 1;
}

bool bValidarDatosSolicitud(EstadoEditor& estado, VistaEditor& vista, VentanaGuardado& ventana) {
    if (!obligatorio(vista, "fpFecha", "Fecha")) return false;
    // The campaign, SIGPAC and constitution checks apply only to production requests ("O").
    const bool produccion = estado.sTipoActividad == QLatin1String("O");
    if (produccion) {
        const int actual = estado.ahora().date().year();
        if (!obligatorio(vista, "fpCampanya", "Campaña")) return false;
        // Read only after the required check, so the range test sees the text the user typed.
        const int campanya = anyo(vista, "fpCampanya");
        if (!bAnyoSolicitudValido(campanya, actual)) {
            aviso(
                "El campo Campaña corresponde con el Año en el que se entrega la solicitud "
                "originalmente.");
            return false;
        }
        if (!obligatorio(vista, "fpAnyoSIGPAC", "Año SIGPAC")) return false;
        const int sigpac = anyo(vista, "fpAnyoSIGPAC");
        if (!bAnyoSolicitudValido(sigpac, actual)) {
            aviso(
                "El campo Año SIGPAC corresponde con el Año en el que se basa el parcelario de "
                "la presente solicitud.");
            return false;
        }
        // Runs after both years passed their own range, so only the gap between them is judged
        // here.
        if (!bSigpacValido(sigpac, campanya)) {
            vista.darFoco(QStringLiteral("fpAnyoSIGPAC"));
            aviso("El año de comparación SIGPAC no puede ser 2 años inferior a la Campaña");
            return false;
        }
        if (!vista.marcado(QStringLiteral("OptUHC")) &&
            !vista.marcado(QStringLiteral("OptParcela")) &&
            !vista.marcado(QStringLiteral("OptSuperficie"))) {
            aviso("Debe seleccionar un Criterio de Constitución (UHC's, Parcelas o Superficie)");
            return false;
        }
    }
    // || stops at the first failure, so a field's own check runs only when the field is filled.
    if (!obligatorio(vista, "fpCodPrv_Pre", "Provincia de presentación") ||
        !pasa(ventana, "fpCodPrv_Pre"))
        return false;
    if (!obligatorio(vista, "fpCifNif", "Cif/Nif del Solicitante") || !pasa(ventana, "fpCifNif"))
        return false;
    if (!obligatorio(vista, "fpNombre", "Nombre o Razón social del Solicitante")) return false;
    // Both surnames are required only for a natural person.
    if (vista.marcado(QStringLiteral("optPerFisica")) &&
        (!obligatorio(vista, "fpApell1", "Primer apellido del Solicitante") ||
         !obligatorio(vista, "fpApell2", "Segundo apellido del Solicitante")))
        return false;
    if (!obligatorio(vista, "fpDomicilio", "Domicilio del Solicitante") ||
        !obligatorio(vista, "fpCodMun", "Municipio") ||
        !obligatorio(vista, "fpCP", "Código Postal del Solicitante") || !pasa(ventana, "fpCP"))
        return false;
    if (!obligatorio(vista, "fpTfno", "Teléfono del Solicitante") ||
        !obligatorio(vista, "fpEMail", "E-Mail del Operador"))
        return false;
    if (!Validar_Email(vista.texto(QStringLiteral("fpEMail")))) {
        aviso("E-Mail con formato incorrecto.");
        vista.darFoco(QStringLiteral("fpEMail"));
        return false;
    }
    if (!obligatorio(vista, "fpEntCert_NC", "Entidad de Certificación")) return false;
    // The province check runs first but its result is held back, so the all-or-none message can
    // still be shown. With the date filled, both register parts are needed; with it empty, both
    // must be empty. The remaining checks run only after both pass.
    if (vista.marcado(QStringLiteral("chkSRAPI"))) {
        const bool provincia = pasa(ventana, "fpCodProv");
        const bool fecha = lleno(vista, "fpFechaRes");
        const bool completo = fecha ? lleno(vista, "fpCodProv") && lleno(vista, "fpResto")
                                    : !lleno(vista, "fpCodProv") && !lleno(vista, "fpResto");
        if (!completo)
            aviso("Si está marcada como API debe rellenar todos los campos o vaciarlos todos.");
        if (!provincia || !completo) return false;
        if (!pasa(ventana, "fpResto") || !pasa(ventana, "fpFechaRes")) return false;
    }
    // Any representative field filled, or a legal person on a production request, makes the whole
    // representative block required.
    const bool representante = lleno(vista, "fpAp2Rep") || lleno(vista, "fpNombreRep") ||
                               lleno(vista, "fpCifRep") || lleno(vista, "fpAp1Rep") ||
                               (produccion && vista.marcado(QStringLiteral("optPerJuridica")));
    if (representante &&
        (!obligatorio(vista, "fpCifRep", "NIF del representante") || !pasa(ventana, "fpCifRep") ||
         !obligatorio(vista, "fpNombreRep", "Nombre del representante") ||
         !obligatorio(vista, "fpAp1Rep", "Primer Apellido del representante") ||
         !obligatorio(vista, "fpAp2Rep", "Segundo Apellido del representante")))
        return false;
    if (!vista.marcado(QStringLiteral("Option1")) && !vista.marcado(QStringLiteral("Option2"))) {
        aviso(
            "Debe indicar si la solicitud es una inscripción o una modificación de una "
            "existente");
        return false;
    }
    if (!obligatorio(vista, "fpDomicilio_Not", "Domicilio de notificación") ||
        !obligatorio(vista, "fpCodPrv_Not", "Provincia de notificación") ||
        !obligatorio(vista, "fpCodMun_Not", "Municipio de notificación") ||
        !obligatorio(vista, "fpCP_Not", "Código Postal de notificación") ||
        !pasa(ventana, "fpCP_Not"))
        return false;
    // Last check: its result is the function's result.
    return obligatorio(vista, "fpTfno_Not", "Teléfono de notificación");
}

}  // namespace pi
