/*
 * Field handlers for the request header: the holder's and notification addresses (province,
 * municipality, postal code), the delivery province, the certification body, the two CIF/NIF
 * fields and the API register number. Each address handler takes a Domicilio that names its
 * controls and the ConjuntoSecciones member flagging a municipality lookup. CambioProvincia skips
 * its clearing while that flag is up, so a province written during a lookup keeps the
 * municipality. Validators report a refusal through cancelar, and some of them also clear
 * gValidacionCorrecta. Focus-loss handlers fill names from the code tables and pad codes with
 * zeros.
 */
#include "operator/CamposCabecera.h"

#include "app/Globales.h"
#include "app/Mensajes.h"
#include "common/Busqueda.h"
#include "common/Validadores.h"
#include "common/EstadoSecciones.h"

namespace pi {

// Controls of the holder's address in field order: province code and name, municipality code and
// name, postal code, then its lookup flag.
const Domicilio kDomicilioTitular{"fpCodPrv", "fpProvincia",
                                  "fpCodMun", "fpMunicipio",
                                  "fpCP",     &ConjuntoSecciones::bBuscandoMunicipio};
const Domicilio kDomicilioNotificacion{"fpCodPrv_Not", "fpProvincia_Not",
                                       "fpCodMun_Not", "fpMunicipio_Not",
                                       "fpCP_Not",     &ConjuntoSecciones::bBuscandoMunicipioNot};

namespace {

QString n(const char* control) {
    return QString::fromLatin1(control);
}
QString t(const ControlesFormulario& vista, const char* control) {
    return vista.texto(n(control));
}
void pon(ControlesFormulario& vista, const char* control, const QString& texto) {
    vista.ponTexto(n(control), texto);
}
// Pads a filled control to ancho characters with vRellenarCeros. An empty control stays empty, so
// a cleared code is never turned into zeros.
void ceros(ControlesFormulario& vista, const char* control, int ancho) {
    const QString texto = t(vista, control);
    if (!texto.isEmpty()) pon(vista, control, vRellenarCeros(texto, ancho));
}

const QString kNombreProvincia =
    QStringLiteral("SELECT D_PROVINCIA FROM PROVINCIAS WHERE C_PROVINCIA = ?");
// The same lookup limited to provinces marked L_PERT_BRENOVIA = 'S'; a code outside them yields no
// name.
const QString kNombreProvinciaRegion = QStringLiteral(
    "SELECT D_PROVINCIA FROM PROVINCIAS WHERE C_PROVINCIA = ? AND L_PERT_BRENOVIA = 'S'");

bool compruebaProvincia(ControlesFormulario& vista, const Domicilio& d) {
    return CompruebaCodigo(vista, n(d.provincia), false, false, QStringLiteral("Provincia"));
}

// The province and municipality guard, set for the scope.
class Guarda {
  public:
    // Raises the address's lookup flag for its lifetime and sets it to false on exit rather than
    // restoring the earlier value. So it also ends a flag left up by AntesBuscarMunicipio.
    Guarda(ConjuntoSecciones& estado, const Domicilio& d) : b_(estado.*d.buscandoMunicipio) {
        b_ = true;
    }
    ~Guarda() { b_ = false; }
    Guarda(const Guarda&) = delete;
    Guarda& operator=(const Guarda&) = delete;

  private:
    bool& b_;
};

}  // namespace

// ---- Province

void CambioProvincia(ConjuntoSecciones& estado, ControlesFormulario& vista, const Domicilio& d) {
    // While a lookup writes the province, the municipality already chosen is kept.
    if (estado.*d.buscandoMunicipio) return;
    // A typed province code keeps its name until focus leaves. Any change clears the municipality
    // code and name.
    if (t(vista, d.provincia).isEmpty()) pon(vista, d.nombreProvincia, QString());
    pon(vista, d.municipio, QString());
    pon(vista, d.nombreMunicipio, QString());
}

// On a refused province, the municipality code and name are cleared as well.
void ValidarProvincia(ControlesFormulario& vista, const Domicilio& d, bool& cancelar) {
    if (compruebaProvincia(vista, d)) return;
    cancelar = true;
    gValidacionCorrecta = false;
    pon(vista, d.municipio, QString());
    pon(vista, d.nombreMunicipio, QString());
}

void PerderFocoProvincia(ControlesFormulario& vista, const Domicilio& d) {
    const QString codigo = t(vista, d.provincia);
    if (codigo.isEmpty()) {
        pon(vista, d.nombreProvincia, QString());
        return;
    }
    // The code is looked up as a number, so it matches before padding. An unknown code leaves the
    // previous name in place.
    if (const auto nombre = sLeerValor(kNombreProvincia, {vCodigoComoNumero(codigo)}))
        pon(vista, d.nombreProvincia, *nombre);
    ceros(vista, d.provincia, 2);
}

// After a province lookup, a municipality already typed is checked against it, and focus goes back
// to the municipality when it is refused.
void TrasBuscarProvincia(ControlesFormulario& vista, const Domicilio& d) {
    ceros(vista, d.provincia, 2);
    if (t(vista, d.municipio).isEmpty()) return;
    bool cancelar = false;
    ValidarMunicipio(vista, d, cancelar);
    if (cancelar) vista.darFoco(n(d.municipio));
}

// ---- Municipality

BusquedaMunicipio AntesBuscarMunicipio(ConjuntoSecciones& estado, ControlesFormulario& vista,
                                       const Domicilio& d) {
    BusquedaMunicipio b;
    const QString provincia = t(vista, d.provincia);
    // A typed but unknown province stops the lookup and takes the focus; b is returned as
    // constructed.
    if (!provincia.isEmpty() && !compruebaProvincia(vista, d)) {
        vista.darFoco(n(d.provincia));
        return b;
    }
    // The flag stays up until the Guarda in TrasBuscarMunicipio lowers it, so the province written
    // by the lookup does not clear the municipality.
    estado.*d.buscandoMunicipio = true;
    b.seguir = true;
    b.conProvincia = !provincia.isEmpty();
    // With a province, the lookup is filtered by it through where; without one, all municipalities
    // are offered.
    b.tabla = b.conProvincia ? QStringLiteral("lookMunicipios2")
                             : QStringLiteral("lookTodos los municipios2");
    if (b.conProvincia) b.where = provincia;
    return b;
}

void TrasBuscarMunicipio(ConjuntoSecciones& estado, ControlesFormulario& vista,
                         const Domicilio& d) {
    Guarda guarda(estado, d);
    bool cancelar = false;
    // The province the lookup filled in is checked, then both codes are padded to 2 and 3
    // characters.
    ValidarProvincia(vista, d, cancelar);
    ceros(vista, d.provincia, 2);
    ceros(vista, d.municipio, 3);
}

void ValidarMunicipio(ControlesFormulario& vista, const Domicilio& d, bool& cancelar) {
    // A refused province fails the validation without setting cancelar, so focus may still leave
    // the municipality field.
    if (!t(vista, d.provincia).isEmpty() && !compruebaProvincia(vista, d)) {
        gValidacionCorrecta = false;
        return;
    }
    if (!CompruebaCodigo(vista, n(d.municipio), false, false, QStringLiteral("Municipio"))) {
        cancelar = true;
        gValidacionCorrecta = false;
    }
    // Padded to 3 characters even when refused.
    ceros(vista, d.municipio, 3);
}

void PerderFocoMunicipio(ConjuntoSecciones& estado, ControlesFormulario& vista,
                         const Domicilio& d) {
    const QString codigo = t(vista, d.municipio);
    if (codigo.isEmpty()) {
        pon(vista, d.nombreMunicipio, QString());
        return;
    }
    // With a province, the municipality name is looked up by both codes, each as a number.
    const QString provincia = t(vista, d.provincia);
    if (!provincia.isEmpty()) {
        ceros(vista, d.municipio, 3);
        if (const auto nombre =
                sLeerValor(QStringLiteral("SELECT D_MUNICIPIO FROM MUNICIPIOS WHERE "
                                          "C_PROVINCIA = ? AND C_MUNICIPIO = ?"),
                           {vCodigoComoNumero(provincia), vCodigoComoNumero(codigo)}))
            pon(vista, d.nombreMunicipio, *nombre);
        return;
    }
    // No province: the one of the municipality the check has just named.
    const auto encontrada = sLeerValor(QStringLiteral("SELECT C_PROVINCIA FROM MUNICIPIOS WHERE "
                                                      "C_MUNICIPIO = ? AND D_MUNICIPIO = ?"),
                                       {vCodigoComoNumero(codigo), t(vista, d.nombreMunicipio)});
    // Without a match nothing is filled. With a match, the province is written under Guarda so
    // CambioProvincia keeps the municipality; then the province is checked and the municipality
    // padded.
    if (!encontrada) return;
    Guarda guarda(estado, d);
    pon(vista, d.provincia, vRellenarCeros(*encontrada, 2));
    bool cancelar = false;
    ValidarProvincia(vista, d, cancelar);
    ceros(vista, d.municipio, 3);
}

// ---- Postal code

void ValidarCodigoPostal(ConjuntoSecciones& estado, ControlesFormulario& vista, const Domicilio& d,
                         bool& cancelar) {
    const QString cp = t(vista, d.codigoPostal);
    // Checked only for a filled code while the request has changes. cancelar takes the result, so
    // a correct code sets it to false.
    if (cp.isEmpty() || !estado.bCambioSolicitud()) return;
    cancelar = bCodigoPostalIncorrecto(cp, t(vista, d.provincia),
                                       [&] { vista.darFoco(n(d.codigoPostal)); });
}

// ---- Delivery province

void CambioProvinciaPre(ControlesFormulario& vista) {
    if (t(vista, "fpCodPrv_Pre").isEmpty()) pon(vista, "fpProvincia_Pre", QString());
}

// Empty is allowed. A known code outside the region is refused with a message and focus back, and
// gValidacionCorrecta is left untouched.
void ValidarProvinciaPre(ControlesFormulario& vista, bool& cancelar) {
    const QString codigo = t(vista, "fpCodPrv_Pre");
    if (codigo.isEmpty()) {
        pon(vista, "fpProvincia_Pre", QString());
        return;
    }
    if (!CompruebaCodigo(vista, n("fpCodPrv_Pre"), false, false, QStringLiteral("Provincia"))) {
        cancelar = true;
        return;
    }
    if (const auto nombre = sLeerValor(kNombreProvinciaRegion, {vCodigoComoNumero(codigo)})) {
        pon(vista, "fpProvincia_Pre", *nombre);
        return;
    }
    vista.darFoco(n("fpCodPrv_Pre"));
    sMostrarMensaje(QStringLiteral("La provincia seleccionada no es una provincia brenoviana."),
                    QStringLiteral("M"));
    cancelar = true;
}

void PerderFocoProvinciaPre(ControlesFormulario& vista) {
    const QString codigo = t(vista, "fpCodPrv_Pre");
    if (codigo.isEmpty()) {
        pon(vista, "fpProvincia_Pre", QString());
        return;
    }
    // A code outside the region keeps the previous name.
    if (const auto nombre = sLeerValor(kNombreProvinciaRegion, {vCodigoComoNumero(codigo)}))
        pon(vista, "fpProvincia_Pre", *nombre);
    ceros(vista, "fpCodPrv_Pre", 2);
}

// ---- Certification body

void CambioEntidad(ControlesFormulario& vista) {
    // Any edit of the code clears the description until focus leaves.
    pon(vista, "fpDesEntCer", QString());
}

void ValidarEntidad(ControlesFormulario& vista, bool& cancelar) {
    // A refusal clears the flag too: a save pressed while the field is being edited stops here,
    // its message said once.
    if (!CompruebaCodigo(vista, n("fpEntCert_NC"), false, true,
                         QStringLiteral("Entidad de certificación"))) {
        cancelar = true;
        gValidacionCorrecta = false;
    }
}

void PerderFocoEntidad(ControlesFormulario& vista) {
    const QString codigo = t(vista, "fpEntCert_NC");
    if (codigo.isEmpty()) {
        pon(vista, "fpDesEntCer", QString());
        return;
    }
    // The code is bound as typed, not converted to a number as the province codes are.
    if (const auto nombre = sLeerValor(
            QStringLiteral("SELECT D_ENTIDAD_CERT FROM ENTIDADES_CERT WHERE C_ENTIDAD_CERT = ?"),
            {codigo}))
        pon(vista, "fpDesEntCer", *nombre);
}

// ---- CIF/NIF

namespace {

// The program's own rewrite of a shown value (capitals, zeros before it) is no change of the
// user's: a stored request only viewed must not ask to be saved. MarcarCambio does nothing
// while the request's flag is up, so it is raised for the rewrite and put back after it.
void reescribir(ConjuntoSecciones& estado, ControlesFormulario& vista, const char* control,
                const QString& texto) {
    // On scope exit, puts the flag back to antes, also when the write throws.
    struct Devolver {
        bool& cambio;
        const bool antes;
        ~Devolver() { cambio = antes; }
    } devolver{estado.bCambioSolicitud(), estado.bCambioSolicitud()};
    devolver.cambio = true;
    pon(vista, control, texto);
}

void validarNif(ConjuntoSecciones& estado, ControlesFormulario& vista, const char* control,
                bool& cancelar) {
    // Stored, printed and exported in capitals (the holder's also names the export file),
    // whatever was typed or pasted.
    const QString texto = t(vista, control);
    // Capitals are written before the change check, so they apply even to a request that is only
    // viewed.
    if (texto != texto.toUpper()) reescribir(estado, vista, control, texto.toUpper());
    // Validation runs only on a request with changes.
    if (!estado.bCambioSolicitud()) return;
    bool esCif = false;
    // A refused code is emptied and takes the focus. The kind returned in esCif is not used here.
    if (bValidarCIFNIF(t(vista, control).trimmed(), esCif, false, false)) return;
    cancelar = true;
    pon(vista, control, QString());
    vista.darFoco(n(control));
}

}  // namespace

void ValidarCifNif(ConjuntoSecciones& estado, ControlesFormulario& vista, bool& cancelar) {
    const QString texto = t(vista, "fpCifNif");
    if (texto.isEmpty()) return;
    // Padded by sCerosIzquierda to width 9, and rewritten only when that changes the text, before
    // the capitals and the check.
    const QString relleno = sCerosIzquierda(texto, 9);
    if (relleno != texto) reescribir(estado, vista, "fpCifNif", relleno);
    validarNif(estado, vista, "fpCifNif", cancelar);
}

void ValidarCifRep(ConjuntoSecciones& estado, ControlesFormulario& vista, bool& cancelar) {
    if (t(vista, "fpCifRep").isEmpty()) return;
    validarNif(estado, vista, "fpCifRep", cancelar);
}

// ---- API register number

void ValidarCodProv(ControlesFormulario& vista, bool& cancelar) {
    const QString codigo = t(vista, "fpCodProv");
    if (codigo.isEmpty()) return;
    // Padded to width 2 with a plain write, then checked by bComprobarProvincia against the open
    // database.
    pon(vista, "fpCodProv", sCerosIzquierda(codigo, 2));
    if (bComprobarProvincia(baseDatosAbierta(), t(vista, "fpCodProv"), vista.nombre())) return;
    gValidacionCorrecta = false;
    cancelar = true;
}

void ValidarResto(ControlesFormulario& vista) {
    // Padded to 4 characters, with no check.
    ceros(vista, "fpResto", 4);
}

// ---- Copy of the address

void CopiarDomicilio(ControlesFormulario& vista) {
    // Nothing is copied unless the answer is "S".
    if (sMostrarMensaje(QStringLiteral("¿Desea que el Domicilio a efectos de notificación sea "
                                       "igual al de los Datos del Solicitante?"),
                        QStringLiteral("P")) != QLatin1String("S"))
        return;
    const Domicilio& d = kDomicilioNotificacion;
    pon(vista, "fpDomicilio_Not", t(vista, "fpDomicilio"));
    pon(vista, d.provincia, t(vista, kDomicilioTitular.provincia));
    bool cancelar = false;
    // Each code is validated right after it is written. The province comes before the municipality
    // is copied, because a refused province clears the municipality fields. cancelar is reset
    // between the two checks, and neither result is used.
    ValidarProvincia(vista, d, cancelar);
    pon(vista, d.municipio, t(vista, kDomicilioTitular.municipio));
    cancelar = false;
    ValidarMunicipio(vista, d, cancelar);
    // The postal code and contact fields are copied as they stand, unchecked.
    pon(vista, d.codigoPostal, t(vista, kDomicilioTitular.codigoPostal));
    pon(vista, "fpTfno_Not", t(vista, "fpTfno"));
    pon(vista, "fpFAX_Not", t(vista, "fpFAX"));
    pon(vista, "fpEMail_Not", t(vista, "fpEMail"));
}

}  // namespace pi
