// The request header's fields: their input limits and the handlers of their events. The rules
// are the operator editor's (CamposCabecera), on this form's fields and state.
#include "api/CargaSolicitudes.h"
#include "api/ui/frmSolicitudes.h"
#include "app/Globales.h"
#include "app/Mensajes.h"
#include "common/Busqueda.h"
#include "common/ColoresCampo.h"
#include "common/Comun.h"
#include "common/Validadores.h"
#include "common/ui/ControlesPorNombre.h"
#include "common/ui/FechaCabecera.h"
#include "common/ui/Foco.h"
#include "common/ui/frmLookUp.h"
#include "operator/CamposCabecera.h"
#include "platform/widgets/CampoFecha.h"
#include "platform/widgets/CampoTexto.h"

#include <QAbstractButton>
#include <QPushButton>

namespace pi {

namespace {

// Maximum length, digits only, read only.
struct Limite {
    const char* campo;
    int longitud;
    bool digitos;
    bool soloLectura;
};
// Applied to each listed field by conectarCabecera. Each name must be a CampoTexto on the form,
// since the lookup is used without a check. For example, fpCodMun takes at most three digits.
const Limite kLimites[] = {
    {"fpCodPrv_Pre", 2, true, false},   {"fpProvincia_Pre", 50, false, true},
    {"fpCifNif", 9, false, false},      {"fpNombre", 40, false, false},
    {"fpApell1", 40, false, false},     {"fpApell2", 40, false, false},
    {"fpDomicilio", 70, false, false},  {"fpCodPrv", 2, true, false},
    {"fpProvincia", 50, false, true},   {"fpCodMun", 3, true, false},
    {"fpMunicipio", 50, false, true},   {"fpCP", 5, true, false},
    {"fpTfno", 9, true, false},         {"fpFAX", 9, true, false},
    {"fpEMail", 100, false, false},     {"fpCifRep", 9, false, false},
    {"fpNombreRep", 40, false, false},  {"fpAp1Rep", 40, false, false},
    {"fpAp2Rep", 40, false, false},     {"fpDomicilio_Not", 70, false, false},
    {"fpCodPrv_Not", 2, true, false},   {"fpProvincia_Not", 50, false, true},
    {"fpCodMun_Not", 3, true, false},   {"fpMunicipio_Not", 50, false, true},
    {"fpCP_Not", 5, true, false},       {"fpTfno_Not", 9, true, false},
    {"fpFAX_Not", 9, true, false},      {"fpEMail_Not", 100, false, false},
    {"fpCultivo_NC", 11, false, false}, {"fpDesCultivo", 150, false, true},
    {"fpEntCert_NC", 8, false, false},  {"fpDesEntCer", 100, false, true},
};

// Every header field whose change marks the request changed (the province and code fields'
// own changes do it too, with their extra steps, and the date with its picker).
const char* const kCambian[] = {"fpCifNif",    "fpNombre",   "fpApell1",     "fpApell2",
                                "fpDomicilio", "fpCodMun",   "fpCP",         "fpTfno",
                                "fpFAX",       "fpEMail",    "fpCifRep",     "fpNombreRep",
                                "fpAp1Rep",    "fpAp2Rep",   "fpCodMun_Not", "fpDomicilio_Not",
                                "fpCP_Not",    "fpTfno_Not", "fpFAX_Not",    "fpEMail_Not"};

}  // namespace

// Sets the limits first, then hooks every header event through four small helpers. The change,
// leave and button helpers wrap their step in sinFallos under the field's name and the event
// suffix, so a throw is reported and does not escape the slot.
void frmSolicitudes::conectarCabecera() {
    for (const Limite& l : kLimites) {
        auto* c = control<CampoTexto>(l.campo);
        c->setMaxLength(l.longitud);
        c->ponSoloDigitos(l.digitos);
        c->setReadOnly(l.soloLectura);
    }
    for (const char* cif : {"fpCifNif", "fpCifRep"}) control<CampoTexto>(cif)->ponMayusculas();
    // Shared by the date, the union checks and the option buttons, all of which only mark the
    // change.
    const auto marcar = [this] { estado_->MarcarCambio(); };
    // Each text change marks the request changed and then runs the field's own step. The
    // connection keeps its own copies of c and paso, so the helper's arguments may go out of
    // scope.
    const auto alCambiar = [this](const char* campo, std::function<void()> paso) {
        auto* c = control<QLineEdit>(campo);
        connect(c, &QLineEdit::textChanged, this, [this, c, paso] {
            sinFallos(c, QStringLiteral("_Change"), [&] {
                estado_->MarcarCambio();
                paso();
            });
        });
    };
    // Assigns the field's validation handler. A second alValidar on the same field replaces the
    // first.
    const auto alValidar = [this](const char* campo, std::function<void(bool&)> paso) {
        control<CampoTexto>(campo)->alValidar() = std::move(paso);
    };
    // Runs the step when the field loses focus, wrapped and reported like the change handler.
    const auto alSalir = [this](const char* campo, std::function<void()> paso) {
        auto* c = control<CampoTexto>(campo);
        connect(c, &CampoTexto::focoPerdido, this,
                [c, paso] { sinFallos(c, QStringLiteral("_LostFocus"), paso); });
    };
    const auto alBoton = [this](const char* campo, std::function<void()> paso) {
        auto* c = control<CampoTexto>(campo);
        connect(c, &CampoTexto::botonPulsado, this,
                [c, paso] { sinFallos(c, QStringLiteral("_ButtonHit"), paso); });
    };

    // Plain fields get an empty step, so a change only marks the request changed.
    for (const char* campo : kCambian) alCambiar(campo, [] {});

    // The two addresses.
    for (const Domicilio* d : {&kDomicilioTitular, &kDomicilioNotificacion}) {
        // The holder's address and the notification address share these handlers, each bound to
        // the field names of its own Domicilio.
        alCambiar(d->provincia, [this, d] { CambioProvincia(*estado_, *this, *d); });
        alValidar(d->provincia, [this, d](bool& c) { ValidarProvincia(*this, *d, c); });
        alSalir(d->provincia, [this, d] { PerderFocoProvincia(*this, *d); });
        alBoton(d->provincia, [this, d] {
            BuscarCodigo(control(d->provincia), control(d->nombreProvincia),
                         QStringLiteral("lookProvincias"));
            TrasBuscarProvincia(*this, *d);
        });
        alValidar(d->municipio, [this, d](bool& c) { ValidarMunicipio(*this, *d, c); });
        alSalir(d->municipio, [this, d] { PerderFocoMunicipio(*estado_, *this, *d); });
        alBoton(d->municipio, [this, d] {
            // The search runs only when AntesBuscarMunicipio allows it. The province control goes
            // to BuscarCodigo only when conProvincia is false; otherwise null is passed.
            const BusquedaMunicipio b = AntesBuscarMunicipio(*estado_, *this, *d);
            if (!b.seguir) return;
            BuscarCodigo(control(d->municipio), control(d->nombreMunicipio), b.tabla, b.where,
                         b.conProvincia ? nullptr : control(d->provincia));
            TrasBuscarMunicipio(*estado_, *this, *d);
        });
        alValidar(d->codigoPostal,
                  [this, d](bool& c) { ValidarCodigoPostal(*estado_, *this, *d, c); });
    }

    // Delivery province.
    alCambiar("fpCodPrv_Pre", [this] { CambioProvinciaPre(*this); });
    alValidar("fpCodPrv_Pre", [this](bool& c) { ValidarProvinciaPre(*this, c); });
    alSalir("fpCodPrv_Pre", [this] { PerderFocoProvinciaPre(*this); });
    alBoton("fpCodPrv_Pre", [this] {
        BuscarCodigo(control("fpCodPrv_Pre"), control("fpProvincia_Pre"),
                     QStringLiteral("lookProvincias brenovianas"));
        const QString codigo = texto(QStringLiteral("fpCodPrv_Pre"));
        // A non-empty code is passed through vRellenarCeros with width 2. An empty code is left as
        // it is.
        if (!codigo.isEmpty()) ponTexto(QStringLiteral("fpCodPrv_Pre"), vRellenarCeros(codigo, 2));
    });

    // Certification body and crop: a change empties the name; the picker checks its choice.
    alCambiar("fpEntCert_NC", [this] { CambioEntidad(*this); });
    alValidar("fpEntCert_NC", [this](bool& c) { fpEntCert_NC_Validate(c); });
    alSalir("fpEntCert_NC", [this] { PerderFocoEntidad(*this); });
    alBoton("fpEntCert_NC", [this] {
        BuscarCodigo(control("fpEntCert_NC"), control("fpDesEntCer"),
                     QStringLiteral("LookEntidades"));
        // The chosen body is checked at once. The local cancelar is not read afterwards, so a
        // refusal here does not undo the choice.
        bool cancelar = false;
        fpEntCert_NC_Validate(cancelar);
    });
    alCambiar("fpCultivo_NC", [this] { ponTexto(QStringLiteral("fpDesCultivo"), QString()); });
    alValidar("fpCultivo_NC", [this](bool& c) { fpCultivo_NC_Validate(c); });
    // On leaving the field, an empty crop code clears its name. Otherwise the name is read from
    // PRODUCTOS by the code, and the old name stays when no value comes back.
    alSalir("fpCultivo_NC", [this] {
        const QString codigo = texto(QStringLiteral("fpCultivo_NC"));
        if (codigo.isEmpty()) {
            ponTexto(QStringLiteral("fpDesCultivo"), QString());
            return;
        }
        if (const auto nombre = sLeerValor(
                QStringLiteral("SELECT D_PRODUCTO FROM PRODUCTOS WHERE C_PRODUCTO = ?"), {codigo}))
            ponTexto(QStringLiteral("fpDesCultivo"), *nombre);
    });
    alBoton("fpCultivo_NC", [this] {
        BuscarCodigo(control("fpCultivo_NC"), control("fpDesCultivo"),
                     QStringLiteral("lookCultivos"));
        bool cancelar = false;
        fpCultivo_NC_Validate(cancelar);
    });

    alValidar("fpCifNif", [this](bool& c) { ValidarCifNif(*estado_, *this, c); });
    alValidar("fpCifRep", [this](bool& c) { ValidarCifRep(*estado_, *this, c); });

    connect(control<QPushButton>("cmdDomicilio"), &QPushButton::clicked, this, [this] {
        sinFallos(control("cmdDomicilio"), QStringLiteral("_Click"),
                  [&] { CopiarDomicilio(*this); });
    });

    // The date field and its picker are tied together on this form's state, and a change in either
    // marks the request changed.
    conectarFechaCabecera(control<CampoFecha>("fpFecha"), control<SelectorFecha>("dtpFecha"),
                          *estado_, marcar);

    // The person type and the union options only mark the change (the legal person's click
    // does its own).
    for (const char* n : {"chkAPIConcentra", "chkAPIRepresenta", "chkUnionExcede"})
        connect(control<QAbstractButton>(n), &QAbstractButton::clicked, this, marcar);
    connect(control<QAbstractButton>("optPerFisica"), &QAbstractButton::clicked, this,
            [this] { optPerFisica_Click(); });
    connect(control<QAbstractButton>("optPerJuridica"), &QAbstractButton::clicked, this,
            [this] { optPerJuridica_Click(); });
}

// A natural person's surnames are asked for again.
void frmSolicitudes::optPerFisica_Click() {
    estado_->MarcarCambio();
    for (const char* n : {"lblApell1", "lblApell2", "fpApell1", "fpApell2"})
        control(n)->setEnabled(true);
    for (const char* n : {"fpApell1", "fpApell2"}) ColorearCampo(control(n), kColorObligatorio);
}

void frmSolicitudes::fpEntCert_NC_Validate(bool& cancelar) {
    ValidarEntidad(*this, cancelar);
}

void frmSolicitudes::fpCultivo_NC_Validate(bool& cancelar) {
    // As the certification body: a refusal also stops a save pressed from this field.
    if (!CompruebaCodigo(*this, QStringLiteral("fpCultivo_NC"), false, true,
                         QStringLiteral("Cultivo"))) {
        // Both the local cancel and the global gValidacionCorrecta are set on refusal. A passing
        // check sets neither back.
        cancelar = true;
        gValidacionCorrecta = false;
    }
}

}  // namespace pi
