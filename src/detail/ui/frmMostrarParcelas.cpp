/*
 * Edits one parcel row of a grouping through location fields, an enclosure number and three lists,
 * leaving the rules to the ParcelaAgrupacion functions. cargarControles fills the producer, unit
 * and UHC lists for the request code before the base class loads the row. CargarDatosFila and
 * valores translate between the fields and a ValoresExplotacion. The province and municipality
 * codes, names and lookups are handled by a CamposUbicacion helper. Saving goes through
 * GuardarParcelaAgrupacion in stages, so the key and rest cells are both empty.
 */
#include "detail/ui/frmMostrarParcelas.h"

#include "app/Globales.h"
#include "common/ColoresCampo.h"
#include "common/Validadores.h"
#include "common/ui/Foco.h"
#include "common/ui/Validacion.h"
#include "detail/ui/CamposUbicacion.h"
#include "detail/ui/ListasDetalle.h"
#include "platform/widgets/CampoTexto.h"
#include "platform/widgets/Estilo.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace pi {

namespace {

// Reads the literal as UTF-8, since several labels carry accented characters.
QString s(const char* texto) {
    return QString::fromUtf8(texto);
}

}  // namespace

frmMostrarParcelas::frmMostrarParcelas(QWidget* padre)
    : FormularioDetalle("frmMostrarParcelas", s("de la Parcela"), VarianteEstado::Modificada,
                        padre) {
    // Builds an enclosure number part: mandatory, digits only, at most 100 pixels wide.
    const auto digitos = [this](const char* nombre, const char* etiqueta, int longitud) {
        CampoTexto* c = campoTexto(nombre, s(etiqueta), longitud, true);
        c->ponSoloDigitos(true);
        c->setMaximumWidth(100);
        return c;
    };
    fpCodPrv = campoCodigo("fpCodPrv", "fpProvincia", s("Provincia"), 2, 40, fpProvincia);
    fpCodMun = campoCodigo("fpCodMun", "fpMunicipio", s("Municipio"), 3, 70, fpMunicipio);
    fpPoligono = digitos("fpPoligono", "Polígono", 3);
    fpParcela = digitos("fpParcela", "Parcela", 5);
    fpRecinto = digitos("fpRecinto", "Recinto", 5);
    cboProductor = lista("cboProductor", s("Productor"), false);
    fpSuperficie = campoTexto("fpSuperficie", QString(), kLongitudSuperficie, false);
    fpSuperficie->setMaximumWidth(140);
    lblSuperficie = new QLabel(s("Superficie de Dudozazera Varovodaz"), campos()->parentWidget());
    lblSuperficie->setObjectName(s("lblSuperficie"));
    estilo::pintarTitulo(lblSuperficie);
    campos()->addRow(lblSuperficie, fpSuperficie);
    cboUnidad = lista("cboUnidad", s("Unidad medida"), false);
    // Only the UHC list is editable, so a UHC name that is not in the list can be typed.
    cboUHC = lista("cboUHC", s("UHC"), true);
    ponTecleoUHC(cboUHC);
    fpCodMun->parentWidget()->setMinimumWidth(560);

    ubicacion_ = new CamposUbicacion(this, fpCodPrv, fpProvincia, fpCodMun, fpMunicipio);
    ponCampoDecimal(fpSuperficie, lblSuperficie->text(), 5, 4);
    // Wraps the key handler that ponCampoDecimal installed, capturing it before it is replaced.
    // After it runs, any key code other than 0 and 8 is dropped once the text outside the
    // selection reaches 11 characters. With 11 characters and no selection, a new digit is
    // refused; with 2 characters selected, 9 remain and the digit is accepted.
    fpSuperficie->alPulsarTecla = [this, decimal = fpSuperficie->alPulsarTecla](int& codigo) {
        decimal(codigo);
        // A stored surface may show longer than the field takes: typing keeps its limit.
        const auto tras = fpSuperficie->text().size() - fpSuperficie->selectedText().size();
        if (codigo != 0 && codigo != 8 && tras >= kLongitudSuperficie) codigo = 0;
    };
    fpSuperficie->alValidar() = [this, decimal = fpSuperficie->alValidar()](bool& cancelar) {
        // The stored surface as loaded is left whole; what the user typed is checked.
        if (fpSuperficie->text() == superficieCargada_) return;
        decimal(cancelar);
    };
}

QComboBox* frmMostrarParcelas::lista(const char* nombre, const QString& etiqueta, bool editable) {
    auto* combo = new QComboBox(campos()->parentWidget());
    combo->setObjectName(QString::fromLatin1(nombre));
    combo->setEditable(editable);
    // Both typing and picking mark the form as edited.
    if (editable) connect(combo, &QComboBox::editTextChanged, this, [this] { marcarEditado(); });
    connect(combo, &QComboBox::currentIndexChanged, this, [this] { marcarEditado(); });
    anadirCampo(etiqueta, combo);
    return combo;
}

void frmMostrarParcelas::cargarControles() {
    fpCodPrv->ponEtiqueta(s("Provincia:|PROVINCIAS||C_PROVINCIA|D_PROVINCIA|fpProvincia"));
    listas_ = CargarListasParcela(baseDatosAbierta(), codSolicitud_);
    llenarLista(cboProductor, listas_.productores);
    llenarLista(cboUnidad, listas_.unidades);
    llenarLista(cboUHC, listas_.uhcs);
    // The UHC text starts empty even though the list has entries.
    cboUHC->setEditText(QString());
    // The base class loads the row next, so listas_ must already be filled for CargarDatosFila to
    // map its values to list indices.
    FormularioDetalle::cargarControles();
}

void frmMostrarParcelas::PintarObligatorios() {
    for (QWidget* c :
         std::initializer_list<QWidget*>{fpCodPrv, fpCodMun, fpPoligono, fpParcela, fpRecinto,
                                         fpSuperficie, cboProductor, cboUnidad})
        ColorearCampoLista(c, kColorObligatorio);
    for (CampoTexto* c : {fpProvincia, fpMunicipio}) ColorearCampo(c, kColorSoloLectura);
}

void frmMostrarParcelas::HabilitarControles(bool habilitado) {
    for (QWidget* w : std::initializer_list<QWidget*>{
             fpCodPrv, fpProvincia, fpCodMun, fpMunicipio, fpParcela, fpPoligono, fpRecinto,
             fpSuperficie, lblSuperficie, cboProductor, cboUHC, cboUnidad})
        w->setEnabled(habilitado);
}

void frmMostrarParcelas::CargarDatosFila() {
    // CargaDatosParcela completes the current field values, mode and request code from the grid
    // row.
    ValoresExplotacion v = valores();
    CargaDatosParcela(*rejilla(), listas_, v);
    // The province before the municipality: a changed province code clears the municipality.
    fpCodPrv->setText(v.codProvincia);
    fpProvincia->setText(v.provincia);
    fpCodMun->setText(v.codMunicipio);
    fpMunicipio->setText(v.municipio);
    fpParcela->setText(v.parcela);
    cboUnidad->setCurrentIndex(v.unidad.indice);
    fpPoligono->setText(v.poligono);
    fpRecinto->setText(v.recinto);
    // Shown whole, however many digits the stored value has.
    superficieCargada_ = v.superficie;
    // A stored surface of 14 characters gets a limit of 14 instead of 11, so it is not cut on
    // display.
    fpSuperficie->setMaxLength(std::max<int>(kLongitudSuperficie, int(v.superficie.size())));
    fpSuperficie->setText(v.superficie);
    // The index selects a list entry, and then the stored UHC name overwrites the edit text, which
    // may be free text.
    cboUHC->setCurrentIndex(v.uhcElegida.indice);
    cboUHC->setEditText(v.uhc);
    cboProductor->setCurrentIndex(v.productor.indice);
}

ValoresExplotacion frmMostrarParcelas::valores() const {
    ValoresExplotacion v;
    v.modo = modo();
    v.codSolicitud = codSolicitud_;
    ubicacion_->leer(v);
    v.poligono = fpPoligono->text();
    v.parcela = fpParcela->text();
    v.recinto = fpRecinto->text();
    v.superficie = fpSuperficie->text();
    v.uhc = cboUHC->currentText();
    // A typed name that is no entry's text has no key.
    v.uhcElegida = seleccionLista(cboUHC, listas_.uhcs);
    // If an entry is picked and its text then edited, uhc keeps the typed text and uhcElegida is
    // left empty.
    if (v.uhcElegida.entrada.texto != v.uhc) v.uhcElegida = {};
    v.unidad = seleccionLista(cboUnidad, listas_.unidades);
    v.productor = seleccionLista(cboProductor, listas_.productores);
    return v;
}

void frmMostrarParcelas::fpCodPrv_Validate(bool& cancelar) {
    ubicacion_->validarProvincia(cancelar);
}

void frmMostrarParcelas::fpCodPrv_ButtonHit() {
    ubicacion_->buscarProvincia();
}

void frmMostrarParcelas::fpCodMun_ButtonHit() {
    ubicacion_->buscarMunicipio();
}

bool frmMostrarParcelas::bValidarDatos() {
    ValoresExplotacion v = valores();
    // The check runs on the current values; the helper receives them before it judges whether the
    // result rejects the row.
    const auto r = ComprobarParcelaAgrupacion(baseDatosAbierta(), v);
    ubicacion_->aplicar(v);
    return !ubicacion_->rechazar(r);
}

void frmMostrarParcelas::aceptar() {
    // valores() is read when the save callback runs, not when it is created.
    aceptarPorEtapas(
        [this] { return GuardarParcelaAgrupacion(*rejilla(), baseDatosAbierta(), valores()); });
}

QWidget* frmMostrarParcelas::campoTrasRechazo() {
    return fpRecinto;
}

}  // namespace pi
