/*
 * Edits one producer row: person type and rotation, names, tax id, address with province and
 * municipality lookups, postcode and phones. The province, municipality, postcode and tax id rules
 * are ReglasProductor functions, and the province and municipality ones reach the form's controls
 * through ControlesDeFormulario. bAsignandoProvincia is true only while a municipality lookup is
 * running, and it is passed to the province change and municipality focus-loss handlers.
 * bValidarDatos checks the fields from top to bottom and reruns each field's own validation. The
 * tax id is the row's only key cell.
 */
#include "detail/ui/frmMostrarProductores.h"

#include "common/ColoresCampo.h"
#include "common/DatosRejilla.h"
#include "common/Validadores.h"
#include "common/ui/ControlesPorNombre.h"
#include "common/ui/Foco.h"
#include "common/ui/Validacion.h"
#include "common/ui/frmLookUp.h"
#include "detail/ReglasProductor.h"
#include "platform/widgets/CampoTexto.h"
#include "platform/widgets/GrupoOpciones.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>

namespace pi {

namespace {

// Reads a cell of the current grid row as text, by column name.
QString celda(Rejilla& r, const char* clave) {
    return vDameValorR(r, QString::fromLatin1(clave)).toString();
}

// Returns an empty value unchanged; any other value goes through vRellenarCeros to the given
// width.
QString ceros(const QString& texto, int ancho) {
    return texto.isEmpty() ? texto : vRellenarCeros(texto, ancho);
}

}  // namespace

frmMostrarProductores::frmMostrarProductores(QWidget* padre)
    : FormularioDetalle("frmMostrarProductores", QStringLiteral("del Productor"),
                        VarianteEstado::ExisteModificado, padre) {
    auto* tipo = new QWidget(campos()->parentWidget());
    auto* filaTipo = new QHBoxLayout(tipo);
    filaTipo->setContentsMargins(0, 0, 0, 0);
    fraTipoPersona = new QGroupBox(QStringLiteral("Tipo "), tipo);
    fraTipoPersona->setObjectName(QStringLiteral("fraTipoPersona"));
    auto* opciones = new QHBoxLayout(fraTipoPersona);
    optPerFisica = new QRadioButton(QStringLiteral("Persona Física"), fraTipoPersona);
    optPerFisica->setObjectName(QStringLiteral("optPerFisica"));
    optPerJuridica = new QRadioButton(QStringLiteral("Persona Jurídica"), fraTipoPersona);
    optPerJuridica->setObjectName(QStringLiteral("optPerJuridica"));
    opciones->addWidget(optPerFisica);
    opciones->addWidget(optPerJuridica);
    agruparOpciones({optPerFisica, optPerJuridica});
    chkRotacion = new QCheckBox(QStringLiteral("En rotación"), tipo);
    chkRotacion->setObjectName(QStringLiteral("chkRotacion"));
    filaTipo->addWidget(fraTipoPersona);
    filaTipo->addWidget(chkRotacion);
    filaTipo->addStretch();
    campos()->addRow(tipo);

    fpNombre = campoTexto("fpNombre", QStringLiteral("Nombre o Razón Social"), 40, true);
    fpApell1 = campoTexto("fpApell1", QStringLiteral("Primer Apellido"), 40, true);
    fpApell2 = campoTexto("fpApell2", QStringLiteral("Segundo Apellido"), 40, true);
    fpCifNif = campoTexto("fpCifNif", QStringLiteral("CIF/NIF"), 9, true);
    fpDomicilio = campoTexto("fpDomicilio", QStringLiteral("Domicilio"), 70, true);
    fpCodPrv =
        campoCodigo("fpCodPrv", "fpProvincia", QStringLiteral("Provincia"), 2, 40, fpProvincia);
    fpCodMun =
        campoCodigo("fpCodMun", "fpMunicipio", QStringLiteral("Municipio"), 3, 70, fpMunicipio);
    fpCP = campoTexto("fpCP", QStringLiteral("Código Postal"), 5, false);
    fpTfno = campoTexto("fpTfno", QStringLiteral("Teléfono"), 9, true);
    fpFAX = campoTexto("fpFAX", QStringLiteral("FAX"), 9, true);
    // Postcode, phone and fax accept digits only.
    for (CampoTexto* c : {fpCP, fpTfno, fpFAX}) c->ponSoloDigitos(true);
    fpNombre->setMinimumWidth(360);

    connect(optPerFisica, &QRadioButton::clicked, this, [this] { optPerFisica_Click(); });
    connect(optPerJuridica, &QRadioButton::clicked, this, [this] { optPerJuridica_Click(); });
    connect(chkRotacion, &QCheckBox::clicked, this, [this] { marcarEditado(); });
    // Runs on every change of the province code, whether typed or set by code, including during a
    // municipality lookup.
    connect(fpCodPrv, &QLineEdit::textChanged, this, [this] {
        ControlesDeFormulario f(this);
        CambioProvinciaProductor(f, bAsignandoProvincia);
    });
    fpCodPrv->alValidar() = [this](bool& c) { fpCodPrv_Validate(c); };
    fpCodMun->alValidar() = [this](bool& c) { fpCodMun_Validate(c); };
    fpCifNif->alValidar() = [this](bool& c) { fpCifNif_Validate(c); };
    fpCP->alValidar() = [this](bool& c) { fpCP_Validate(c); };
    connect(fpCodPrv, &CampoTexto::focoPerdido, this, [this] {
        // sinFallos receives the field, a handler suffix and the work to run for both focus loss
        // and button presses.
        sinFallos(fpCodPrv, QStringLiteral("_LostFocus"), [&] {
            ControlesDeFormulario f(this);
            PerderFocoProvinciaProductor(f);
        });
    });
    connect(fpCodMun, &CampoTexto::focoPerdido, this, [this] {
        sinFallos(fpCodMun, QStringLiteral("_LostFocus"), [&] {
            ControlesDeFormulario f(this);
            PerderFocoMunicipioProductor(f, bAsignandoProvincia);
        });
    });
    connect(fpCodPrv, &CampoTexto::botonPulsado, this, [this] {
        sinFallos(fpCodPrv, QStringLiteral("_ButtonHit"), [&] { fpCodPrv_ButtonHit(); });
    });
    connect(fpCodMun, &CampoTexto::botonPulsado, this, [this] {
        sinFallos(fpCodMun, QStringLiteral("_ButtonHit"), [&] { fpCodMun_ButtonHit(); });
    });
}

// The lookup labels are set before the base class loads the row. In new mode there is no row type,
// so the physical person option is checked and its handler enables and paints the surnames.
void frmMostrarProductores::cargarControles() {
    fpCodPrv->ponEtiqueta(EtiquetaProvinciaProductor());
    fpCodMun->ponEtiqueta(EtiquetaMunicipioProductor());
    FormularioDetalle::cargarControles();
    if (modo() == ModoDetalle::Nuevo) {
        optPerFisica->setChecked(true);
        optPerFisica_Click();
    }
}

void frmMostrarProductores::PintarObligatorios() {
    for (CampoTexto* c : {fpNombre, fpCifNif, fpDomicilio, fpCodPrv, fpCodMun, fpCP})
        ColorearCampo(c, kColorObligatorio);
    // Surnames are mandatory only for a physical person.
    if (optPerFisica->isChecked())
        for (CampoTexto* c : {fpApell1, fpApell2}) ColorearCampo(c, kColorObligatorio);
    for (CampoTexto* c : {fpProvincia, fpMunicipio}) ColorearCampo(c, kColorSoloLectura);
}

void frmMostrarProductores::HabilitarControles(bool habilitado) {
    for (QWidget* w : std::initializer_list<QWidget*>{fraTipoPersona, optPerFisica, optPerJuridica,
                                                      chkRotacion, fpNombre, fpApell1, fpApell2,
                                                      fpCifNif, fpDomicilio, fpCodPrv, fpProvincia,
                                                      fpCodMun, fpMunicipio, fpCP, fpTfno, fpFAX})
        w->setEnabled(habilitado);
}

void frmMostrarProductores::CargarDatosFila() {
    Rejilla& r = *rejilla();
    const QString tipo = celda(r, "C_TIPO_PERSONA");
    // The handlers are called directly because setChecked does not emit clicked. Any type other
    // than F or J leaves both options as they were.
    if (tipo == QLatin1String("F")) {
        optPerFisica->setChecked(true);
        optPerFisica_Click();
    } else if (tipo == QLatin1String("J")) {
        optPerJuridica->setChecked(true);
        optPerJuridica_Click();
    }
    fpNombre->setText(celda(r, "T_NOMBRE"));
    fpApell1->setText(celda(r, "T_APE1"));
    fpApell2->setText(celda(r, "T_APE2"));
    fpCifNif->setText(celda(r, "T_CIFNIF"));
    fpDomicilio->setText(celda(r, "T_DOMICILIO"));
    // Codes are zero-padded to 2 and 3 characters as they load; the names are shown as stored.
    fpCodPrv->setText(ceros(celda(r, "C_PROVINCIA"), 2));
    fpProvincia->setText(celda(r, "D_PROVINCIA"));
    fpCodMun->setText(ceros(celda(r, "C_MUNICIPIO"), 3));
    fpMunicipio->setText(celda(r, "D_MUNICIPIO"));
    fpCP->setText(celda(r, "T_CODPOS"));
    fpTfno->setText(celda(r, "T_TELEFONO"));
    fpFAX->setText(celda(r, "T_FAX"));
    chkRotacion->setChecked(vDameValorR(r, QStringLiteral("L_ROTACION")).toBool());
}

void frmMostrarProductores::optPerFisica_Click() {
    marcarEditado();
    for (CampoTexto* c : {fpApell1, fpApell2}) {
        // In view mode the surnames stay disabled, though they are painted as mandatory.
        c->setEnabled(modo() != ModoDetalle::Ver);
        ColorearCampo(c, kColorObligatorio);
    }
}

void frmMostrarProductores::optPerJuridica_Click() {
    marcarEditado();
    for (CampoTexto* c : {fpApell1, fpApell2}) {
        // Choosing a legal person empties the surnames, so restoFila writes them empty.
        c->clear();
        c->setEnabled(false);
        ColorearCampo(c, kColorNormal);
    }
}

void frmMostrarProductores::fpCifNif_Validate(bool& cancelar) {
    // The rule may return a rewritten text, which replaces the field's text only when it differs,
    // together with whether it is valid; bEditado is passed along.
    const CifNifProductor r = ComprobarCifNifProductor(fpCifNif->text(), bEditado);
    if (r.texto != fpCifNif->text()) fpCifNif->setText(r.texto);
    if (r.valido) return;
    DarFoco(fpCifNif);
    cancelar = true;
}

void frmMostrarProductores::fpCodPrv_Validate(bool& cancelar) {
    ControlesDeFormulario f(this);
    if (!bValidarProvinciaProductor(f)) cancelar = true;
}

void frmMostrarProductores::fpCodMun_Validate(bool& cancelar) {
    ControlesDeFormulario f(this);
    if (!bValidarMunicipioProductor(f)) cancelar = true;
}

void frmMostrarProductores::fpCP_Validate(bool& cancelar) {
    // An empty postcode is skipped here because bValidarDatos requires it separately. A filled one
    // is checked against the province code, and the callback puts focus back on the postcode.
    if (fpCP->text().isEmpty()) return;
    if (bCodigoPostalIncorrecto(fpCP->text(), fpCodPrv->text(), [this] { DarFoco(fpCP); }))
        cancelar = true;
}

void frmMostrarProductores::fpCodPrv_ButtonHit() {
    // After the lookup the province code is padded, and a municipality already filled in is
    // rechecked against it; a failed check moves focus to the municipality.
    BuscarCodigo(fpCodPrv, fpProvincia, QStringLiteral("lookProvincias"));
    fpCodPrv->setText(ceros(fpCodPrv->text(), 2));
    if (fpCodMun->text().isEmpty()) return;
    bool cancelar = false;
    fpCodMun_Validate(cancelar);
    if (cancelar) DarFoco(fpCodMun);
}

void frmMostrarProductores::fpCodMun_ButtonHit() {
    ControlesDeFormulario f(this);
    // AntesBuscarMunicipioProductor decides whether to search and supplies the table and filter.
    // When the province is not yet known, fpCodPrv is also passed to BuscarCodigo.
    const BusquedaMunicipioProductor b = AntesBuscarMunicipioProductor(f);
    if (!b.seguir) return;
    // The flag covers the lookup and its follow-up, and it is reset both on the normal path and
    // before an exception is rethrown, so later province changes always see false.
    bAsignandoProvincia = true;
    try {
        BuscarCodigo(fpCodMun, fpMunicipio, b.tabla, b.where,
                     b.conProvincia ? nullptr : fpCodPrv);
        TrasBuscarMunicipioProductor(f);
    } catch (...) {
        bAsignandoProvincia = false;
        throw;
    }
    bAsignandoProvincia = false;
}

// Runs a field's validation handler outside any focus change and returns true when it did not
// cancel.
bool frmMostrarProductores::validar(void (frmMostrarProductores::*validacion)(bool&)) {
    bool cancelar = false;
    (this->*validacion)(cancelar);
    return !cancelar;
}

bool frmMostrarProductores::bValidarDatos() {
    // The first failing field stops the check, so the user is sent to the topmost problem. For
    // each pair, the short-circuit runs the field's own handler only when bValidarControl has
    // passed.
    if (!bValidarControl(fpNombre, QStringLiteral("Nombre del productor"))) return false;
    if (optPerFisica->isChecked()) {
        if (!bValidarControl(fpApell1, QStringLiteral("Primer Apellido del productor")))
            return false;
        if (!bValidarControl(fpApell2, QStringLiteral("Segundo Apellido del productor")))
            return false;
    }
    if (!bValidarControl(fpCifNif, QStringLiteral("CIF/NIF del productor")) ||
        !validar(&frmMostrarProductores::fpCifNif_Validate))
        return false;
    if (!bValidarControl(fpDomicilio, QStringLiteral("Domicilio del productor"))) return false;
    if (!bValidarControl(fpCodPrv, QStringLiteral("Provincia del productor")) ||
        !validar(&frmMostrarProductores::fpCodPrv_Validate))
        return false;
    if (!bValidarControl(fpCodMun, QStringLiteral("Municipio del productor")) ||
        !validar(&frmMostrarProductores::fpCodMun_Validate))
        return false;
    return bValidarControl(fpCP, QStringLiteral("Código Postal del productor")) &&
           validar(&frmMostrarProductores::fpCP_Validate);
}

CeldasDetalle frmMostrarProductores::clavesFila() {
    return {{QStringLiteral("T_CIFNIF"), fpCifNif->text()}};
}

CeldasDetalle frmMostrarProductores::restoFila() {
    // The type is written as F when the physical option is checked and as J otherwise, even when
    // neither option is checked. The rotation is stored as a bool.
    return {{QStringLiteral("C_TIPO_PERSONA"),
             optPerFisica->isChecked() ? QStringLiteral("F") : QStringLiteral("J")},
            {QStringLiteral("T_NOMBRE"), fpNombre->text()},
            {QStringLiteral("T_APE1"), fpApell1->text()},
            {QStringLiteral("T_APE2"), fpApell2->text()},
            {QStringLiteral("T_DOMICILIO"), fpDomicilio->text()},
            {QStringLiteral("C_PROVINCIA"), fpCodPrv->text()},
            {QStringLiteral("D_PROVINCIA"), fpProvincia->text()},
            {QStringLiteral("C_MUNICIPIO"), fpCodMun->text()},
            {QStringLiteral("D_MUNICIPIO"), fpMunicipio->text()},
            {QStringLiteral("T_CODPOS"), fpCP->text()},
            {QStringLiteral("T_TELEFONO"), fpTfno->text()},
            {QStringLiteral("T_FAX"), fpFAX->text()},
            {QStringLiteral("L_ROTACION"), chkRotacion->isChecked()}};
}

QWidget* frmMostrarProductores::campoTrasRechazo() {
    return fpNombre;
}

}  // namespace pi
