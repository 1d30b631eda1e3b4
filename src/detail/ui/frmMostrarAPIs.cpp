/*
 * Edits an API's registration number and description under the shared detail protocol. The number
 * is typed in one form row of digit fields: the community part, a two-digit province and a
 * four-digit number, between the labels "/" and "- A". CargarDatosFila splits the stored
 * C_REGISTRO_API with PartesDeRegistroApi, and clavesFila joins province and number back with
 * sRegistroApi. The province lookup runs when leaving its field and again in bValidarDatos.
 */
#include "detail/ui/frmMostrarAPIs.h"

#include "app/Globales.h"
#include "common/Busqueda.h"
#include "common/ColoresCampo.h"
#include "common/DatosRejilla.h"
#include "common/Validadores.h"
#include "common/ui/Foco.h"
#include "common/ui/Validacion.h"
#include "detail/RegistroApi.h"
#include "detail/ServiciosExplotacion.h"
#include "platform/widgets/CampoTexto.h"
#include "platform/widgets/Estilo.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>

#include <algorithm>

namespace pi {

namespace {

// Reads literals as UTF-8, which labels such as "Nº de registro" and "Descripción" need.
QString s(const char* texto) {
    return QString::fromUtf8(texto);
}

}  // namespace

frmMostrarAPIs::frmMostrarAPIs(QWidget* padre)
    : FormularioDetalle("frmMostrarAPIs", s("de APIs que integran la Unión"),
                        VarianteEstado::ExisteModificado, padre) {
    auto* fila = new QWidget(campos()->parentWidget());
    auto* capa = new QHBoxLayout(fila);
    capa->setContentsMargins(0, 0, 0, 0);
    // Each part is made by campoTexto, so its edits mark the editor changed, then reparented into
    // the row so the three parts sit side by side.
    const auto parte = [&](const char* nombre, int longitud) {
        CampoTexto* c = campoTexto(nombre, QString(), longitud, false);
        c->setParent(fila);
        c->ponSoloDigitos(true);
        c->setMaximumWidth(60);
        capa->addWidget(c);
        return c;
    };
    const auto rotulo = [&](const char* nombre, const char* texto) {
        auto* l = new QLabel(s(texto), fila);
        l->setObjectName(s(nombre));
        estilo::pintarTitulo(l);
        capa->addWidget(l);
        return l;
    };
    fpCodComu = parte("fpCodComu", 2);
    // The community part is not typed; it holds "01" unless a viewed row shows its stored one.
    fpCodComu->setReadOnly(true);
    fpCodComu->setText(s("01"));
    lblBarra = rotulo("lblBarra", "/");
    fpCodProv = parte("fpCodProv", 2);
    lblGuion = rotulo("lblGuion", "- A");
    fpResto = parte("fpResto", 4);
    capa->addStretch();
    // The whole row goes under one label; the parts were made with none.
    anadirCampo(s("Nº de registro"), fila);
    fpDescrip = campoTexto("fpDescrip", s("Descripción"), 50, true);
    fpDescrip->setMinimumWidth(480);
    fpCodProv->alValidar() = [this](bool& c) { fpCodProv_Validate(c); };
    fpResto->alValidar() = [this](bool& c) { fpResto_Validate(c); };
}

void frmMostrarAPIs::PintarObligatorios() {
    ColorearCampo(fpCodComu, kColorSoloLectura);
    for (CampoTexto* c : {fpCodProv, fpResto}) ColorearCampo(c, kColorObligatorio);
}

void frmMostrarAPIs::HabilitarControles(bool habilitado) {
    for (QWidget* w : std::initializer_list<QWidget*>{fpCodComu, lblBarra, fpCodProv, lblGuion,
                                                      fpResto, fpDescrip})
        w->setEnabled(habilitado);
}

void frmMostrarAPIs::CargarDatosFila() {
    Rejilla& r = *rejilla();
    const PartesRegistroApi partes =
        PartesDeRegistroApi(vDameValorR(r, s("C_REGISTRO_API")).toString());
    fpCodProv->setText(partes.provincia);
    fpResto->setText(partes.numero);
    // Only looked at, the number shows as stored, another community's or form's too.
    if (modo() == ModoDetalle::Ver) {
        fpCodComu->setText(partes.comunidad);
        if (!partes.tras.isEmpty() && !partes.tras.startsWith(QLatin1Char('A'))) {
            lblGuion->setText(s("-"));
            // The stored tail may be longer than four: a 6-character tail raises the limit to 6 so
            // it shows whole.
            fpResto->setMaxLength(std::max(fpResto->maxLength(), int(partes.tras.size())));
            fpResto->setText(partes.tras);
        }
    }
    fpDescrip->setText(vDameValorR(r, s("D_API")).toString());
}

void frmMostrarAPIs::fpCodProv_Validate(bool& cancelar) {
    // An empty province skips the lookup; otherwise the reformatted text is what both the lookup
    // and the key use.
    if (fpCodProv->text().isEmpty()) return;
    fpCodProv->setText(sFormatoCodigo(fpCodProv->text(), 2));
    if (bComprobarProvincia(baseDatosAbierta(), fpCodProv->text(), objectName())) return;
    // A province the lookup refuses clears the shared success flag and sets cancelar, which keeps
    // the focus in the field.
    gValidacionCorrecta = false;
    cancelar = true;
}

void frmMostrarAPIs::fpResto_Validate(bool&) {
    if (!fpResto->text().isEmpty()) fpResto->setText(sFormatoCodigo(fpResto->text(), 4));
}

bool frmMostrarAPIs::bValidarDatos() {
    bool cancelar = false;
    // The leaving checks run again because an accept only checks the focused field; only the
    // province check can set cancelar, so the focus goes there.
    fpCodProv_Validate(cancelar);
    fpResto_Validate(cancelar);
    if (cancelar) {
        DarFoco(fpCodProv);
        return false;
    }
    // Then bValidarControl on each part in turn; the number is checked only if the province
    // passes.
    return bValidarControl(fpCodProv, s("Nº de registro")) &&
           bValidarControl(fpResto, s("Nº de registro"));
}

CeldasDetalle frmMostrarAPIs::clavesFila() {
    return {{s("C_REGISTRO_API"), sRegistroApi(fpCodProv->text(), fpResto->text())}};
}

CeldasDetalle frmMostrarAPIs::restoFila() {
    return {{s("D_API"), fpDescrip->text()}};
}

// After the grid refuses the row, the focus returns to the province.
QWidget* frmMostrarAPIs::campoTrasRechazo() {
    return fpCodProv;
}

}  // namespace pi
