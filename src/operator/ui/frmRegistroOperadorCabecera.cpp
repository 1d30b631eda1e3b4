// The request header's fields: their input limits and the handlers of their events.
#include "operator/ui/frmRegistroOperador.h"

#include "app/Mensajes.h"
#include "common/Busqueda.h"
#include "common/ColoresCampo.h"
#include "common/Validadores.h"
#include "common/ui/ComprobacionesFormulario.h"
#include "common/ui/FechaCabecera.h"
#include "common/ui/Foco.h"
#include "common/ui/frmLookUp.h"
#include "operator/CamposCabecera.h"
#include "operator/CargaSecciones.h"
#include "operator/MarcaApi.h"
#include "platform/widgets/CampoFecha.h"
#include "platform/widgets/CampoTexto.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDate>
#include <QLabel>
#include <QPushButton>

namespace pi {

using namespace numero_rejilla;

namespace {

// Maximum length, digits only, read only.
struct Limite {
    const char* campo;
    int longitud;
    bool digitos;
    bool soloLectura;
};
// Applied once by conectarCabecera: the maximum length, the digits-only filter and the read-only
// flag for each named field.
const Limite kLimites[] = {
    {"fpCifNif", 9, false, false},
    {"fpNombre", 40, false, false},
    {"fpApell1", 40, false, false},
    {"fpApell2", 40, false, false},
    {"fpDomicilio", 70, false, false},
    {"fpCodPrv", 2, true, false},
    {"fpProvincia", 50, false, true},
    {"fpCodMun", 3, true, false},
    {"fpMunicipio", 50, false, true},
    {"fpCP", 5, true, false},
    {"fpTfno", 9, true, false},
    {"fpFAX", 9, true, false},
    {"fpEMail", 100, false, false},
    {"fpEntCert_NC", 8, false, false},
    {"fpDesEntCer", 100, false, true},
    {"fpNRegistro", 11, false, false},
    {"fpCodPrv_Pre", 2, true, false},
    {"fpProvincia_Pre", 50, false, true},
    {"fpCampanya", 4, true, false},
    {"fpAnyoSIGPAC", 4, true, false},
    {"fpCodComu", 2, false, true},
    {"fpCodProv", 2, true, false},
    {"fpResto", 4, true, false},
    {"fpCifRep", 9, false, false},
    {"fpNombreRep", 40, false, false},
    {"fpAp1Rep", 40, false, false},
    {"fpAp2Rep", 40, false, false},
    {"fpCargoRep", 40, false, false},
    {"fpDomicilio_Not", 70, false, false},
    {"fpCodPrv_Not", 2, true, false},
    {"fpProvincia_Not", 50, false, true},
    {"fpCodMun_Not", 3, true, false},
    {"fpMunicipio_Not", 50, false, true},
    {"fpCP_Not", 5, true, false},
    {"fpTfno_Not", 9, true, false},
    {"fpFAX_Not", 9, true, false},
    {"fpEMail_Not", 100, false, false},
};

// Every header field whose change marks the request changed (the dates mark it with their
// pickers).
const char* const kCambian[] = {
    "fpCifNif",     "fpNombre",     "fpApell1",    "fpApell2",        "fpDomicilio",
    "fpCodPrv",     "fpCodMun",     "fpCP",        "fpTfno",          "fpFAX",
    "fpEMail",      "fpEntCert_NC", "fpNRegistro", "fpCodPrv_Pre",    "fpCampanya",
    "fpAnyoSIGPAC", "fpCodProv",    "fpResto",     "fpDomicilio_Not", "fpCodPrv_Not",
    "fpCodMun_Not", "fpCP_Not",     "fpTfno_Not",  "fpFAX_Not",       "fpEMail_Not"};
// Besides marking the change, each edit of these fields refreshes the representative's documents.
const char* const kRepresentante[] = {"fpCifRep", "fpNombreRep", "fpAp1Rep", "fpAp2Rep",
                                      "fpCargoRep"};

// The three date pairs: the typed text and its picker.
const char* const kFechas[][2] = {
    {"fpFecha", "dtpFecha"}, {"fpAuditoria", "dtpAuditoria"}, {"fpFechaRes", "dtpFechaRes"}};

}  // namespace

void frmRegistroOperador::conectarCabecera() {
    for (const Limite& l : kLimites) {
        auto* c = control<CampoTexto>(l.campo);
        c->setMaxLength(l.longitud);
        c->ponSoloDigitos(l.digitos);
        c->setReadOnly(l.soloLectura);
    }
    // Both identity fields are set to upper case.
    for (const char* cif : {"fpCifNif", "fpCifRep"}) control<CampoTexto>(cif)->ponMayusculas();
    // The community code is fixed at "01" and read-only; chkSRAPI_Click only enables or disables
    // it, and neither it nor TratarCheck clears it.
    control<CampoTexto>("fpCodComu")->setText(QStringLiteral("01"));
    control("fpCampanya")
        ->setToolTip(QStringLiteral(
            "Indicar la Campaña a la que pertenece la presente Solicitud. Si la campaña es "
            "interanual, indicar solo el primer año."));
    control("fpAnyoSIGPAC")
        ->setToolTip(
            QStringLiteral("Indicar el año de publicación SIGPAC en el que se basa los recintos "
                           "registrados en esta solicitud"));

    // Each text change marks the request changed before the field's own step runs. The step is
    // copied into the connection, so it outlives this call. Failures are reported under the field
    // with "_Change".
    const auto alCambiar = [this](const char* campo, auto&& paso) {
        auto* c = control<CampoTexto>(campo);
        connect(c, &QLineEdit::textChanged, this, [this, c, paso] {
            sinFallos(c, QStringLiteral("_Change"), [&] {
                estado_->MarcarCambio();
                paso();
            });
        });
    };
    const auto alValidar = [this](const char* campo, std::function<void(bool&)> paso) {
        // This replaces the field's single validate callback, so a later call for the same field
        // would override an earlier one.
        control<CampoTexto>(campo)->alValidar() = std::move(paso);
    };
    const auto alSalir = [this](const char* campo, std::function<void()> paso) {
        auto* c = control<CampoTexto>(campo);
        // Runs the step when the field loses focus, with failures reported as "_LostFocus".
        connect(c, &CampoTexto::focoPerdido, this,
                [c, paso] { sinFallos(c, QStringLiteral("_LostFocus"), paso); });
    };
    const auto alBoton = [this](const char* campo, std::function<void()> paso) {
        auto* c = control<CampoTexto>(campo);
        // Runs the step from the field's button, with failures reported as "_ButtonHit".
        connect(c, &CampoTexto::botonPulsado, this,
                [c, paso] { sinFallos(c, QStringLiteral("_ButtonHit"), paso); });
    };

    // The empty step: these fields only mark the request changed.
    for (const char* campo : kCambian) alCambiar(campo, [] {});
    for (const char* campo : kRepresentante)
        alCambiar(campo, [this] { ActualizarRepresentante(); });

    // The two addresses.
    for (const Domicilio* d : {&kDomicilioTitular, &kDomicilioNotificacion}) {
        // Connected directly, so CambioProvincia is run on each province edit; any change mark for
        // this field comes only from kCambian.
        connect(control<CampoTexto>(d->provincia), &QLineEdit::textChanged, this, [this, d] {
            sinFallos(control(d->provincia), QStringLiteral("_Change"),
                      [&] { CambioProvincia(*estado_, *this, *d); });
        });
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
            // AntesBuscarMunicipio decides whether to search at all and which table and filter to
            // use. When b.conProvincia is false, the province field is also handed to
            // BuscarCodigo.
            const BusquedaMunicipio b = AntesBuscarMunicipio(*estado_, *this, *d);
            if (!b.seguir) return;
            BuscarCodigo(control(d->municipio), control(d->nombreMunicipio), b.tabla, b.where,
                         b.conProvincia ? nullptr : control(d->provincia));
            TrasBuscarMunicipio(*estado_, *this, *d);
        });
        alValidar(d->codigoPostal,
                  [this, d](bool& c) { ValidarCodigoPostal(*estado_, *this, *d, c); });
    }

    // Delivery province and certification body.
    connect(control<CampoTexto>("fpCodPrv_Pre"), &QLineEdit::textChanged, this,
            [this] { CambioProvinciaPre(*this); });
    alValidar("fpCodPrv_Pre", [this](bool& c) { ValidarProvinciaPre(*this, c); });
    alSalir("fpCodPrv_Pre", [this] { PerderFocoProvinciaPre(*this); });
    alBoton("fpCodPrv_Pre", [this] {
        BuscarCodigo(control("fpCodPrv_Pre"), control("fpProvincia_Pre"),
                     QStringLiteral("lookProvincias brenovianas"));
        // After the lookup, a non-empty code is rewritten through vRellenarCeros with width 2.
        const QString codigo = texto(QStringLiteral("fpCodPrv_Pre"));
        if (!codigo.isEmpty()) ponTexto(QStringLiteral("fpCodPrv_Pre"), vRellenarCeros(codigo, 2));
    });
    connect(control<CampoTexto>("fpEntCert_NC"), &QLineEdit::textChanged, this,
            [this] { CambioEntidad(*this); });
    alValidar("fpEntCert_NC", [this](bool& c) { fpEntCert_NC_Validate(c); });
    alSalir("fpEntCert_NC", [this] { PerderFocoEntidad(*this); });
    alBoton("fpEntCert_NC", [this] {
        BuscarCodigo(control("fpEntCert_NC"), control("fpDesEntCer"),
                     QStringLiteral("LookEntidades"));
        bool cancelar = false;
        // The lookup's result is checked as typed text would be; the cancel flag is local and its
        // value is dropped.
        fpEntCert_NC_Validate(cancelar);
    });

    alValidar("fpCifNif", [this](bool& c) { ValidarCifNif(*estado_, *this, c); });
    alValidar("fpCifRep", [this](bool& c) { ValidarCifRep(*estado_, *this, c); });
    alValidar("fpCodProv", [this](bool& c) { ValidarCodProv(*this, c); });
    // ValidarResto gets no cancel flag, so this field's validation never holds the focus.
    alValidar("fpResto", [this](bool&) { ValidarResto(*this); });
    for (const char* campo : {"fpCodProv", "fpResto"})
        control<CampoTexto>(campo)->alPulsarTecla = [c = control<CampoTexto>(campo)](int& tecla) {
            // Enter (13) is swallowed by setting the key to 0; any other key goes through
            // iValidarDecimal with the cursor position.
            if (tecla == 13) {
                tecla = 0;
                return;
            }
            tecla = iValidarDecimal(c->cursorPosition(), tecla, false);
        };

    connect(control<QPushButton>("cmdDomicilio"), &QPushButton::clicked, this, [this] {
        sinFallos(control("cmdDomicilio"), QStringLiteral("_Click"),
                  [&] { CopiarDomicilio(*this); });
    });

    // The date pairs; the resolution date also marks its document.
    for (const auto& par : kFechas) {
        // Only the resolution date pair gets the extra step that marks its document; the other
        // pairs get an empty function.
        const bool resolucion = QLatin1String(par[1]) == QLatin1String("dtpFechaRes");
        conectarFechaCabecera(
            control<CampoFecha>(par[0]), control<SelectorFecha>(par[1]), *estado_,
            [this] { estado_->MarcarCambio(); },
            resolucion ? std::function<void()>([this] { MarcarDocumentoResolucionAPI(); })
                       : std::function<void()>());
    }

    // The constitution criterion only marks the change.
    for (const char* n : {"OptUHC", "OptParcela", "OptSuperficie"}) {
        auto* boton = control<QAbstractButton>(n);
        // The constitution criterion options only mark the request changed.
        connect(boton, &QAbstractButton::clicked, this, [this] { estado_->MarcarCambio(); });
    }
}

void frmRegistroOperador::fpEntCert_NC_Validate(bool& cancelar) {
    ValidarEntidad(*this, cancelar);
}

void frmRegistroOperador::ActualizarRepresentante() {
    // The representative's documents are forced only for kind "O" with a legal person.
    const bool requerido =
        estado_->sTipoActividad == QLatin1String("O") && marcado(QStringLiteral("optPerJuridica"));
    ActualizarDocumentosRepresentante(requerido);
}

void frmRegistroOperador::ActualizarDocumentosRepresentante(bool forzar) {
    pi::ActualizarDocumentosRepresentante(*this, estado_->datos(RejillaDocumentos).datos, forzar);
}

// ---- Request data

void frmRegistroOperador::Option1_Click() {
    OpcionModalidad();
}
void frmRegistroOperador::Option2_Click() {
    OpcionModalidad();
}

void frmRegistroOperador::OpcionModalidad() {
    estado_->MarcarCambio();
    DatosSeccion& documentos = estado_->datos(RejillaDocumentos);
    // The documents grid is reloaded only when that section has a grid; ConfigurarDocumentos runs
    // either way.
    if (Seccion* s = estado_->seccion(RejillaDocumentos); s && s->jgr)
        CargajgrRejilla(*estado_, *this, *s->jgr, documentos.datos, RejillaDocumentos,
                        documentos.bCambio);
    ConfigurarDocumentos();
    if (estado_->sTipoActividad == QLatin1String("M"))
        ponTexto(QStringLiteral("fpInfAdicional"), sTextoInfAdicional());
}

void frmRegistroOperador::optPerFisica_Click() {
    estado_->MarcarCambio();
    for (const char* n : {"fpApell1", "fpApell2", "lblA1", "lblA2"}) control(n)->setEnabled(true);
    for (const char* n : {"fpApell1", "fpApell2"}) ColorearCampo(control(n), kColorObligatorio);
    // The representative fields go back to the normal colour only when all four are empty, so
    // typed data keeps its colour.
    bool alguno = false;
    for (const char* n : {"fpCifRep", "fpNombreRep", "fpAp1Rep", "fpAp2Rep"})
        alguno = alguno || !texto(QString::fromLatin1(n)).isEmpty();
    if (!alguno)
        for (const char* n : {"fpCifRep", "fpNombreRep", "fpAp1Rep", "fpAp2Rep"})
            ColorearCampo(control(n), kColorNormal);
}

void frmRegistroOperador::optPerJuridica_Click() {
    estado_->MarcarCambio();
    for (const char* n : {"fpApell1", "fpApell2", "lblA1", "lblA2"}) control(n)->setEnabled(false);
    for (const char* n : {"fpApell1", "fpApell2"}) {
        ponTexto(QString::fromLatin1(n), QString());
        ColorearCampo(control(n), kColorNormal);
    }
    // The representative becomes obligatory only for kind "O".
    if (estado_->sTipoActividad == QLatin1String("O"))
        for (const char* n : {"fpCifRep", "fpNombreRep", "fpAp1Rep", "fpAp2Rep"})
            ColorearCampo(control(n), kColorObligatorio);
}

void frmRegistroOperador::chkSRAPI_Click() {
    // The questions may change the mark, so the mark is read again afterwards.
    PreguntasMarcaApi(*estado_, *this);
    // The layout, always, for the mark as it is now.
    const bool api = chkSRAPI->isChecked();
    ConfigurarPestanasActividad();
    ConfigurarDocumentos();
    DatosSeccion& documentos = estado_->datos(RejillaDocumentos);
    if (Seccion* s = estado_->seccion(RejillaDocumentos); s && s->jgr)
        CargajgrRejilla(*estado_, *this, *s->jgr, documentos.datos, RejillaDocumentos,
                        documentos.bCambio);
    if (estado_->sTipoActividad == QLatin1String("M"))
        ponTexto(QStringLiteral("fpInfAdicional"), sTextoInfAdicional());
    // fpCodComu is read-only, so it always gets that colour, whatever the mark.
    ColorearCampo(control("fpCodComu"), kColorSoloLectura);
    for (const char* n : {"fpCodProv", "fpCodComu", "fpResto", "lblBarra", "lblGuion",
                          "lblCodigoAPI", "fpFechaRes", "dtpFechaRes", "lblFechaResol"})
        control(n)->setEnabled(api);
    auto* fechaRes = control<SelectorFecha>("dtpFechaRes");
    fechaRes->ponPermiteVacio(!api);
    // With the mark, the resolution date starts at today.
    if (api) fechaRes->ponValor(QDate::currentDate());
    for (const char* n : {"fpCodProv", "fpResto", "fpFechaRes", "dtpFechaRes"})
        ColorearCampo(control(n), kColorNormal);
    // The API mark forces a legal person through ponMarcado, which runs optPerJuridica_Click; the
    // physical option stays disabled while the mark is on.
    if (api) ponMarcado(QStringLiteral("optPerJuridica"), true);
    control("optPerFisica")->setEnabled(!api);
    MarcarDocumentoResolucionAPI();
}

}  // namespace pi
