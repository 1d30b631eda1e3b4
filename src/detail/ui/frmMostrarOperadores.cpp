/*
 * Edits an operator row for two editors that share all this code and differ only in manipulador_:
 * the handler editor adds an industry registration field. The register number is entered as a
 * read-only community part, a province part and a number part. The province and number parts make
 * each other mandatory, are zero-filled on validation and are joined by RegistroParaFila into the
 * row's only key cell. Every change to those parts calls cambioRegistro, which keeps the industry
 * field enabled and mandatory only while both are filled. The quantity is written as a stage of
 * its own, before the rest of the row.
 */
#include "detail/ui/frmMostrarOperadores.h"

#include "app/Globales.h"
#include "common/Busqueda.h"
#include "common/ColoresCampo.h"
#include "common/DatosRejilla.h"
#include "common/Validadores.h"
#include "common/ui/Foco.h"
#include "common/ui/Validacion.h"
#include "detail/ReglasOperadores.h"
#include "platform/widgets/CampoTexto.h"
#include "platform/widgets/Estilo.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>

namespace pi {

frmMostrarOperador::frmMostrarOperador(const char* nombre, const QString& titulo, bool manipulador,
                                       QWidget* padre)
    : FormularioCantidad(nombre, titulo, VarianteEstado::Modificada, padre),
      manipulador_(manipulador) {
    auto* fila = new QWidget(campos()->parentWidget());
    auto* capa = new QHBoxLayout(fila);
    capa->setContentsMargins(0, 0, 0, 0);
    // Builds one register part inside the shared row, with its width capped from its length: 2
    // digits give 2*12+16 = 40 pixels, and 5 give 76.
    const auto parte = [&](const char* n, int longitud) {
        CampoTexto* c = campoTexto(n, QString(), longitud, false);
        c->setParent(fila);
        c->setMaximumWidth(longitud * 12 + 16);
        capa->addWidget(c);
        return c;
    };
    const auto rotulo = [&](const char* n, const char* texto) {
        auto* l = new QLabel(QString::fromLatin1(texto), fila);
        l->setObjectName(QString::fromLatin1(n));
        capa->addWidget(l);
        return l;
    };
    fpCodComu = parte("fpCodComu", 2);
    fpCodComu->setText(QStringLiteral("01"));
    fpCodComu->setReadOnly(true);
    LblBarra = rotulo("LblBarra", "/");
    fpCodProv = parte("fpCodProv", 2);
    LblGuion = rotulo("LblGuion", "- ");
    fpResto = parte("fpResto", 5);
    capa->addStretch();
    anadirCampo(QStringLiteral("Nº de registro"), fila);
    // Only the province and number parts are typed in. Each key code is replaced by what
    // iValidarDecimal returns for the caret position, and each text change rechecks the industry
    // registration.
    for (CampoTexto* c : {fpCodProv, fpResto}) {
        c->ponSoloDigitos(true);
        c->alPulsarTecla = [c](int& codigo) {
            codigo = iValidarDecimal(c->cursorPosition(), codigo, false);
        };
        connect(c, &QLineEdit::textChanged, this, [this] { cambioRegistro(); });
    }
    fpNombre = campoTexto("fpNombre", QStringLiteral("Nombre"), 50, true);
    fpNombre->setMinimumWidth(320);
    crearCantidad(QStringLiteral("Cantidad"), 16);
    if (manipulador_) {
        // Created only for the handler editor, so provider editors keep these pointers null, and
        // every use below is guarded by manipulador_.
        fpRegistroInd = campoTexto("fpRegistroInd", QString(), 13, true);
        lblRegistroInd =
            new QLabel(QStringLiteral("Nº Registro Industria"), campos()->parentWidget());
        lblRegistroInd->setObjectName(QStringLiteral("lblRegistroInd"));
        estilo::pintarTitulo(lblRegistroInd);
        campos()->addRow(lblRegistroInd, fpRegistroInd);
    }
    fpCodProv->alValidar() = [this](bool& c) { fpCodProv_Validate(c); };
    fpResto->alValidar() = [this](bool& c) { fpResto_Validate(c); };
}

frmMostrarManipuladores::frmMostrarManipuladores(QWidget* padre)
    : frmMostrarOperador("frmMostrarManipuladores",
                         QStringLiteral("Detalle del Operador Manipulador"), true, padre) {}

frmMostrarProveedores::frmMostrarProveedores(QWidget* padre)
    : frmMostrarOperador("frmMostrarProveedores", QStringLiteral("Detalle del Operador Obtentor"),
                         false, padre) {}

bool frmMostrarOperador::conRegistro() const {
    return !fpCodProv->text().isEmpty() && !fpResto->text().isEmpty();
}

void frmMostrarOperador::cambioRegistro() {
    // In the handler editor, emptying either register part disables the industry registration,
    // paints it as not mandatory and empties it.
    if (!manipulador_) return;
    const bool con = conRegistro();
    fpRegistroInd->setEnabled(con);
    lblRegistroInd->setEnabled(con);
    ColorearCampo(fpRegistroInd, con ? kColorObligatorio : kColorNormal);
    if (!con) fpRegistroInd->clear();
}

void frmMostrarOperador::cargarControles() {
    if (!manipulador_) return FormularioCantidad::cargarControles();
    // The handler's register parts switch its industry registration while the row loads, so
    // its fields are enabled and painted after the row.
    if (modo() != ModoDetalle::Nuevo) CargarDatosFila();
    cargarUnidad();
    // Enabling and painting come after the row is loaded. In new mode no row is read, so the
    // register parts are empty and the industry field starts disabled.
    HabilitarControles(modo() != ModoDetalle::Ver);
    PintarObligatorios();
}

void frmMostrarOperador::PintarObligatorios() {
    pintarCantidad();
    ColorearCampo(fpCodComu, kColorSoloLectura);
    if (manipulador_)
        ColorearCampo(fpRegistroInd, conRegistro() ? kColorObligatorio : kColorNormal);
}

void frmMostrarOperador::HabilitarControles(bool habilitado) {
    for (QWidget* w : {static_cast<QWidget*>(fpCodComu), static_cast<QWidget*>(LblBarra),
                       static_cast<QWidget*>(fpCodProv), static_cast<QWidget*>(LblGuion),
                       static_cast<QWidget*>(fpResto), static_cast<QWidget*>(fpCantidad),
                       static_cast<QWidget*>(fpNombre)})
        w->setEnabled(habilitado);
    fpUnidad->setEnabled(false);
    if (manipulador_) {
        fpRegistroInd->setEnabled(habilitado && conRegistro());
        lblRegistroInd->setEnabled(habilitado && conRegistro());
    }
}

void frmMostrarOperador::CargarDatosFila() {
    Rejilla& r = *rejilla();
    // PartesRegistroMostrado splits the stored C_REGISTRO into community, province and number
    // parts.
    const PartesRegistro partes =
        PartesRegistroMostrado(vDameValorR(r, QStringLiteral("C_REGISTRO")).toString());
    // Only looked at, the number shows whole as stored, another community's too.
    if (modo() == ModoDetalle::Ver) fpCodComu->setText(partes.comunidad);
    // Setting these parts fires cambioRegistro, which may empty the industry field, so the
    // industry text has to be loaded after them.
    fpCodProv->setText(partes.provincia);
    fpResto->setText(partes.numero);
    fpNombre->setText(vDameValorR(r, QStringLiteral("T_NOMBRE")).toString());
    cargarCantidad();
    if (manipulador_)
        fpRegistroInd->setText(vDameValorR(r, QStringLiteral("T_REGISTRO_IND")).toString());
}

void frmMostrarOperador::fpCodProv_Validate(bool& cancelar) {
    // An empty province is left for bValidarDatos to judge; a filled one is zero-filled to two
    // characters before bComprobarProvincia checks it.
    if (fpCodProv->text().isEmpty()) return;
    fpCodProv->setText(vRellenarCeros(fpCodProv->text(), 2));
    if (bComprobarProvincia(baseDatosAbierta(), fpCodProv->text(), objectName())) return;
    // A rejected province clears the global validation flag and cancels leaving the field.
    gValidacionCorrecta = false;
    cancelar = true;
}

void frmMostrarOperador::fpResto_Validate(bool&) {
    if (!fpResto->text().isEmpty()) fpResto->setText(vRellenarCeros(fpResto->text(), 5));
}

bool frmMostrarOperador::validar(void (frmMostrarOperador::*validacion)(bool&)) {
    bool cancelar = false;
    (this->*validacion)(cancelar);
    return !cancelar;
}

bool frmMostrarOperador::bValidarDatos() {
    // A filled province must pass its own check and needs a number, and a filled number needs a
    // province. When both are empty, no register number is given and only the quantity is
    // required.
    if (!fpCodProv->text().isEmpty()) {
        if (!validar(&frmMostrarOperador::fpCodProv_Validate)) {
            DarFoco(fpCodProv);
            return false;
        }
        if (!bValidarControl(fpResto, QStringLiteral("Nº de registro"))) return false;
    }
    if (!fpResto->text().isEmpty()) {
        // Its result is ignored because fpResto_Validate only zero-fills and never cancels.
        validar(&frmMostrarOperador::fpResto_Validate);
        if (!bValidarControl(fpCodProv, QStringLiteral("Nº de registro"))) return false;
    }
    if (manipulador_ && conRegistro() &&
        !bValidarControl(fpRegistroInd, QStringLiteral("Nº Registro Industria")))
        return false;
    return bValidarCantidad();
}

CeldasDetalle frmMostrarOperador::clavesFila() {
    return {{QStringLiteral("C_REGISTRO"), RegistroParaFila(fpCodProv->text(), fpResto->text())}};
}

EtapasDetalle frmMostrarOperador::etapasFila() {
    // The first stage holds the quantity alone. The second holds the unit, the name and, for
    // handlers, the industry registration.
    return {{{QStringLiteral("N_CANTIDAD"), fpCantidad->text()}}, restoFila()};
}

CeldasDetalle frmMostrarOperador::restoFila() {
    CeldasDetalle celdas{{QStringLiteral("D_UNIDAD"), fpUnidad->text()},
                         {QStringLiteral("T_NOMBRE"), fpNombre->text()}};
    if (manipulador_) celdas.emplace_back(QStringLiteral("T_REGISTRO_IND"), fpRegistroInd->text());
    return celdas;
}

QWidget* frmMostrarOperador::campoTrasRechazo() {
    // A rejected key, which is the register number, sends focus to the province part; any other
    // rejection sends it to the quantity.
    return bClaveRechazada() ? static_cast<QWidget*>(fpCodProv) : fpCantidad;
}

}  // namespace pi
