/*
 * Edits one parcel row. Every rule passes through a ValoresExplotacion snapshot: valores() reads
 * all fields and lists into it, a free rule function (CargaDatos, PerderFocoVariedad,
 * ComprobarVariedad, bValidarDatos, GuardarEnRejilla) reads or changes it, and aplicar or
 * CargarDatosFila write the results back. cargarControles must run before valores is used, because
 * it fills listas_, through which valores turns list positions into entries, and it then loads the
 * row. The province and municipality fields are handed to CamposUbicacion. The variety list of
 * each of the three crop cycles is kept in variedades_, so valores can resolve the chosen index
 * against the list that is showing.
 */
#include "detail/ui/frmMostrarExplotaciones.h"

#include "detail/ui/CamposUbicacion.h"
#include "detail/ui/ListasDetalle.h"

#include "app/Globales.h"
#include "app/Mensajes.h"
#include "common/ColoresCampo.h"
#include "common/DatosRejilla.h"
#include "common/Detalle.h"
#include "common/Validadores.h"
#include "common/ui/Foco.h"
#include "common/ui/Validacion.h"
#include "common/ui/frmLookUp.h"
#include "platform/rejilla/RejillaMatriz.h"
#include "platform/widgets/CampoTexto.h"
#include "platform/widgets/Estilo.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace pi {

namespace {

// Reads a literal as UTF-8, so accented captions such as "Regadío" and "Polígono" keep their
// characters.
QString s(const char* texto) {
    return QString::fromUtf8(texto);
}

}  // namespace

frmMostrarExplotaciones::frmMostrarExplotaciones(QWidget* padre)
    : FormularioDetalle("frmMostrarExplotaciones", s("Detalle de la Parcela Agrícola"),
                        VarianteEstado::Modificada, padre) {
    // Keeps each caption on the same line as its row container, even when the row's fields are
    // wide.
    campos()->setRowWrapPolicy(QFormLayout::DontWrapRows);
    // The caption is left empty because linea places captions itself; digitos limits the field to
    // digits.
    const auto texto = [this](const char* nombre, int longitud, bool digitos) {
        CampoTexto* c = campoTexto(nombre, QString(), longitud, true);
        c->ponSoloDigitos(digitos);
        return c;
    };
    fpNOrdenCE = texto("fpNOrdenCE", 10, true);
    fpIdParcela = texto("fpIdParcela", 20, false);
    // campoCodigo sets fpProvincia through its reference parameter, so that member exists before
    // the read-only loop and the CamposUbicacion constructor use it further down.
    fpCodPrv = campoCodigo("fpCodPrv", "fpProvincia", 2, 40, fpProvincia);
    fpCodMun = campoCodigo("fpCodMun", "fpMunicipio", 3, 70, fpMunicipio);
    fpPoligono = texto("fpPoligono", 3, true);
    fpParcela = texto("fpParcela", 5, true);
    fpRecinto = texto("fpRecinto", 5, true);
    fpDigOpc = texto("fpDigOpc", 2, true);
    fpReglamento = texto("fpReglamento", 150, false);
    fpProducto = texto("fpProducto", 150, false);
    fpCodProd_NC = texto("fpCodProd_NC", 11, false);
    // A hidden field holding the product code. cargarControles sets it from the caller, and the
    // variety picker may overwrite it.
    fpCodProd_NC->hide();
    fpCodVar = campoCodigo("fpCodVar", "fpVariedad", 8, 70, fpVariedad);
    cboTipoSuperficie = lista("cboTipoSuperficie", false);
    cboTipoSuperficie->addItems({s("Secano"), s("Regadío"), s("No definido")});
    // The list starts with no choice; cargarControles or the loaded row set one.
    cboTipoSuperficie->setCurrentIndex(-1);
    cboProductor = lista("cboProductor", false);
    fpSuperficie = campoTexto("fpSuperficie", QString(), 22, false);
    cboUnidad = lista("cboUnidad", false);
    cboServicioT = lista("cboServicioT", false);
    cboUHC = lista("cboUHC", true);
    ponTecleoUHC(cboUHC);
    fpCodParcela = texto("fpCodParcela", 150, false);
    // Typed code fields are editable, but the parcel code can only be written by the code.
    fpCodParcela->setReadOnly(true);
    bLeyenda = new QPushButton(s("?"), this);
    bLeyenda->setObjectName(s("bLeyenda"));
    bLeyenda->setAutoDefault(false);
    bLeyenda->setMaximumWidth(40);
    for (QWidget* w : {static_cast<QWidget*>(fpPoligono), static_cast<QWidget*>(fpParcela),
                       static_cast<QWidget*>(fpRecinto), static_cast<QWidget*>(fpDigOpc)})
        w->setMaximumWidth(90);

    // The first pair's caption is empty and stands as the row's label; cargarControles later gives
    // it text according to whether the parcel is a greenhouse. The second pair's label comes back
    // through lblIdParcela.
    lblNOrdenCE = linea({{QString(), fpNOrdenCE}, {QString(), fpIdParcela}}, &lblIdParcela);
    linea({{s("Provincia"), fpCodPrv->parentWidget()}});
    linea({{s("Municipio"), fpCodMun->parentWidget()}});
    linea({{s("Polígono"), fpPoligono},
           {s("Parcela"), fpParcela},
           {s("Recinto"), fpRecinto},
           {s("Subrecinto"), fpDigOpc}});
    linea({{s("Cultivo o Reglamento"), fpReglamento}});
    linea({{s("Producto"), fpProducto}});
    linea({{s("Variedad"), fpCodVar->parentWidget()}});
    // Both labels are kept so that cargarControles can hide them together with their lists.
    lblTipoSuperficie =
        linea({{s("Tipo de Superficie"), cboTipoSuperficie}, {s("Productor"), cboProductor}},
              &lblProductor);
    linea(
        {{s("Superficie de Dudozazera Varovodaz"), fpSuperficie}, {s("Unidad medida"), cboUnidad}});
    linea({{s("Servicio técnico"), cboServicioT}, {s("UHC"), cboUHC}});
    // lblCodParcela is given its text later; the note beside it serves as the caption of the
    // legend button.
    lblCodParcela = linea({{QString(), fpCodParcela},
                           {s("(Se calcula una vez realizada la exportación)"), bLeyenda}});

    // Three group boxes are placed side by side in one row below the other rows, each with a
    // product list and a variety list. cargarControles shows them only for greenhouse parcels.
    auto* ciclos = new QWidget(campos()->parentWidget());
    auto* capaCiclos = new QHBoxLayout(ciclos);
    capaCiclos->setContentsMargins(0, 0, 0, 0);
    for (int n = 0; n < 3; ++n) {
        fraCiclo[n] = new QGroupBox(s("Ciclo %1").arg(n + 1), ciclos);
        fraCiclo[n]->setObjectName(s("fraCiclo%1").arg(n + 1));
        auto* capa = new QFormLayout(fraCiclo[n]);
        // lista creates the combo in the field container and wires the edit mark; the loop below
        // then moves it into the cycle's group box.
        cboProductoC[n] =
            lista(QString(s("cboProductoC%1").arg(n + 1)).toLatin1().constData(), false);
        cboVariedadC[n] =
            lista(QString(s("cboVariedadC%1").arg(n + 1)).toLatin1().constData(), false);
        for (QComboBox* c : {cboProductoC[n], cboVariedadC[n]}) {
            c->setParent(fraCiclo[n]);
            c->setMinimumWidth(160);
        }
        capa->addRow(n == 0 ? s("Producto") : QString(), cboProductoC[n]);
        capa->addRow(n == 0 ? s("Variedad") : QString(), cboVariedadC[n]);
        // The first cycle's labels name the rows of all three.
        cboProductoC[n]->setAccessibleName(s("Producto"));
        cboVariedadC[n]->setAccessibleName(s("Variedad"));
        capaCiclos->addWidget(fraCiclo[n]);
        // activated fires on user picks, not on the setCurrentIndex calls in CargarDatosFila, so
        // loading a row does not reload varieties. The cycle is passed 1-based: n = 0 gives cycle
        // 1.
        connect(cboProductoC[n], &QComboBox::activated, this,
                [this, n] { cboProductoC_Click(n + 1); });
    }
    campos()->addRow(ciclos);
    fpReglamento->setMinimumWidth(560);

    // These fields show names that lookups or the loaded row provide, so the user never types into
    // them.
    for (CampoTexto* c : {fpProvincia, fpMunicipio, fpVariedad, fpReglamento, fpProducto})
        c->setReadOnly(true);

    connect(bLeyenda, &QPushButton::clicked, this, [this] { bLeyenda_Click(); });

    // CamposUbicacion takes over the province and municipality pairs: their checks, lookups and
    // the names filled from codes.
    ubicacion_ = new CamposUbicacion(this, fpCodPrv, fpProvincia, fpCodMun, fpMunicipio);
    // Emptying the variety code also empties its name, so a stale name never stands beside an
    // empty code.
    connect(fpCodVar, &QLineEdit::textChanged, this, [this] {
        if (fpCodVar->text().isEmpty()) fpVariedad->clear();
    });
    // alValidar is given the validation handler, which can set its flag to cancel.
    fpCodVar->alValidar() = [this](bool& c) { fpCodVar_Validate(c); };
    ponCampoDecimal(fpSuperficie, s("Superficie de Dudozazera Varovodaz"), 12, 6);
    // When the variety code loses focus, the rule sees every field at once and may fill the
    // variety or the location. aplicar writes back only what it changed.
    connect(fpCodVar, &CampoTexto::focoPerdido, this, [this] {
        sinFallos(fpCodVar, s("_LostFocus"), [&] {
            ValoresExplotacion v = valores();
            PerderFocoVariedad(baseDatosAbierta(), v);
            aplicar(v);
        });
    });
    connect(fpCodVar, &CampoTexto::botonPulsado, this,
            [this] { sinFallos(fpCodVar, s("_ButtonHit"), [&] { fpCodVar_ButtonHit(); }); });
}

// Example: parts {A, f1}, {B, f2} make A the form-row label, outside the box, and give the box f1,
// B and f2, with each field stretching. segundo gets B, and A is returned. With three or more
// parts, segundo ends with the last caption.
QLabel* frmMostrarExplotaciones::linea(std::initializer_list<std::pair<QString, QWidget*>> partes,
                                       QLabel** segundo) {
    auto* contenedor = new QWidget(campos()->parentWidget());
    auto* capa = new QHBoxLayout(contenedor);
    capa->setContentsMargins(0, 0, 0, 0);
    QLabel* primero = nullptr;
    for (const auto& [etiqueta, campo] : partes) {
        auto* rotulo = new QLabel(etiqueta, contenedor);
        estilo::pintarTitulo(rotulo);
        if (!primero) {
            primero = rotulo;
        } else {
            capa->addWidget(rotulo);
            if (segundo) *segundo = rotulo;
        }
        // Each field, or the container campoCodigo built, is reparented into this row's box.
        campo->setParent(contenedor);
        capa->addWidget(campo, 1);
    }
    campos()->addRow(primero, contenedor);
    return primero;
}

// Builds a code field, limited to 100 wide with its lookup button on, and a description field that
// takes the rest of the width. Only the code field is returned; the description comes back through
// the reference parameter.
CampoTexto* frmMostrarExplotaciones::campoCodigo(const char* nombre, const char* nombreDescripcion,
                                                 int longitud, int longitudDescripcion,
                                                 CampoTexto*& descripcion) {
    auto* contenedor = new QWidget(this);
    auto* capa = new QHBoxLayout(contenedor);
    capa->setContentsMargins(0, 0, 0, 0);
    CampoTexto* codigo = campoTexto(nombre, QString(), longitud, true);
    codigo->setParent(contenedor);
    codigo->ponSoloDigitos(true);
    codigo->ponBoton(true);
    codigo->setMaximumWidth(100);
    descripcion = campoTexto(nombreDescripcion, QString(), longitudDescripcion, false);
    descripcion->setParent(contenedor);
    capa->addWidget(codigo);
    capa->addWidget(descripcion, 1);
    return codigo;
}

// Both a change of choice and typing in an editable list mark the form as edited.
QComboBox* frmMostrarExplotaciones::lista(const char* nombre, bool editable) {
    auto* combo = new QComboBox(campos()->parentWidget());
    combo->setObjectName(QString::fromLatin1(nombre));
    combo->setEditable(editable);
    if (editable) connect(combo, &QComboBox::editTextChanged, this, [this] { marcarEditado(); });
    connect(combo, &QComboBox::currentIndexChanged, this, [this] { marcarEditado(); });
    return combo;
}

// The column test needs the grid to be a RejillaMatriz; any other grid counts as having no
// producer. A T_NOMBRE position of 0 or less also counts as no column, and a hidden column counts
// as absent.
bool frmMostrarExplotaciones::conProductor() const {
    auto* r = dynamic_cast<const RejillaMatriz*>(rejilla());
    if (!r) return false;
    const int p = r->posicionColumna(s("T_NOMBRE"));
    return p > 0 && r->columna(p).visible;
}

// Order matters: the product code goes into the hidden field first, so the snapshot carries it
// into CargarListas. The lists are filled before CargarDatosFila, because the loaded row is turned
// into positions in those lists.
void frmMostrarExplotaciones::cargarControles() {
    fpCodProd_NC->setText(codProducto_);
    HabilitarControles(modo() != ModoDetalle::Ver);
    PintarObligatorios();
    ValoresExplotacion v = valores();
    db::Connection& bd = baseDatosAbierta();
    listas_ = CargarListas(bd, v);
    llenarLista(cboProductor, listas_.productores);
    cboProductor->setVisible(v.conProductor);
    lblProductor->setVisible(v.conProductor);

    const bool invernadero = v.invernadero();
    for (QGroupBox* f : fraCiclo) f->setVisible(invernadero);
    for (int n = 0; n < 3; ++n) {
        llenarLista(cboProductoC[n], listas_.productosCiclo);
        // The variety lists stay disabled until CargarDatosFila or a product pick enables those
        // that have a product.
        cboVariedadC[n]->setEnabled(false);
    }
    lblCodParcela->setText(invernadero ? s("Código de Invernadero")
                                       : s("Código de Parcela Agrícola"));
    lblIdParcela->setText(invernadero ? s("Identificación del Invernadero")
                                      : s("Identificación de la Parcela Agrícola"));
    lblNOrdenCE->setText(invernadero ? s("Nº Orden Invernadero en la Explotación")
                                     : s("Nº Orden Parcela Agrícola en la Explotación"));
    // For a greenhouse, only the first cycle is painted as required.
    if (invernadero)
        for (QComboBox* c : {cboProductoC[0], cboVariedadC[0]}) ColorearCampo(c, kColorObligatorio);

    // When the product and regulation are not of the specific kind, the surface type is hidden and
    // set to "No definido". That text then flows into the snapshot that CargarDatosFila takes.
    if (!bEspecificaRS(bd, codProducto_, codReglamento_)) {
        cboTipoSuperficie->setVisible(false);
        lblTipoSuperficie->setVisible(false);
        cboTipoSuperficie->setCurrentIndex(cboTipoSuperficie->findText(s("No definido")));
    }
    llenarLista(cboServicioT, listas_.servicios);
    llenarLista(cboUHC, listas_.uhcs);
    // Filling the editable UHC list can show an entry's text; clearing it leaves the field blank
    // until the row loads.
    cboUHC->setEditText(QString());
    llenarLista(cboUnidad, listas_.unidades);
    CargarDatosFila();
}

// Required fields are looked up by object name; a name that matches no widget is skipped.
// Read-only name fields get their own color.
void frmMostrarExplotaciones::PintarObligatorios() {
    for (const QString& nombre : CamposObligatorios(conProductor(), false))
        if (QWidget* c = control(nombre)) ColorearCampoLista(c, kColorObligatorio);
    for (CampoTexto* c : {fpProvincia, fpMunicipio, fpVariedad, fpReglamento, fpProducto})
        ColorearCampo(c, kColorSoloLectura);
}

// Every line edit, combo and group box under the form follows habilitado, including the read-only
// name fields; the accept, exit and legend buttons are left as they are.
void frmMostrarExplotaciones::HabilitarControles(bool habilitado) {
    for (QWidget* w : findChildren<QWidget*>()) {
        if (w == cmdAceptar || w == cmdSalir || w == bLeyenda) continue;
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
            qobject_cast<QGroupBox*>(w))
            w->setEnabled(habilitado);
    }
}

QWidget* frmMostrarExplotaciones::control(const QString& nombre) const {
    return findChild<QWidget*>(nombre);
}

// The list choices are resolved against listas_ and variedades_, so this needs cargarControles to
// have filled them.
ValoresExplotacion frmMostrarExplotaciones::valores() const {
    ValoresExplotacion v;
    v.modo = modo();
    v.codSolicitud = codSolicitud_;
    // The activity's product, or the one the variety picker gave when there was none.
    v.codProducto = fpCodProd_NC->text();
    v.codReglamento = codReglamento_;
    v.dReglamento = dReglamento_;
    v.conProductor = conProductor();
    v.nOrden = fpNOrdenCE->text();
    v.idParcela = fpIdParcela->text();
    v.codProvincia = fpCodPrv->text();
    v.provincia = fpProvincia->text();
    v.codMunicipio = fpCodMun->text();
    v.municipio = fpMunicipio->text();
    v.poligono = fpPoligono->text();
    v.parcela = fpParcela->text();
    v.recinto = fpRecinto->text();
    v.subrecinto = fpDigOpc->text();
    v.producto = fpProducto->text();
    v.codVariedad = fpCodVar->text();
    v.variedad = fpVariedad->text();
    v.superficie = fpSuperficie->text();
    v.tipoSuperficie = cboTipoSuperficie->currentText();
    v.codParcela = fpCodParcela->text();
    v.uhc = cboUHC->currentText();
    // A typed name that is no entry's text has no key.
    v.uhcElegida = seleccionLista(cboUHC, listas_.uhcs);
    // Example: the user types "X" while the current position holds an entry whose text differs;
    // the texts do not match, so the choice is cleared and the name travels without a key.
    if (v.uhcElegida.entrada.texto != v.uhc) v.uhcElegida = {};
    v.unidad = seleccionLista(cboUnidad, listas_.unidades);
    v.servicio = seleccionLista(cboServicioT, listas_.servicios);
    v.productor = seleccionLista(cboProductor, listas_.productores);
    for (int n = 0; n < 3; ++n) {
        v.ciclos[n].producto = seleccionLista(cboProductoC[n], listas_.productosCiclo);
        // The cycle's current variety list goes with the snapshot, so rules resolve the variety
        // against the list on screen.
        v.ciclos[n].variedades = variedades_[n];
        v.ciclos[n].variedad = seleccionLista(cboVariedadC[n], variedades_[n]);
    }
    return v;
}

// A field is written only when its text differs, so fields the rule did not touch are left as they
// are.
void frmMostrarExplotaciones::aplicar(const ValoresExplotacion& v) {
    ubicacion_->aplicar(v);
    if (fpCodVar->text() != v.codVariedad) fpCodVar->setText(v.codVariedad);
    if (fpVariedad->text() != v.variedad) fpVariedad->setText(v.variedad);
}

// True when the rule refused; CamposUbicacion shows the refusal.
bool frmMostrarExplotaciones::rechazar(const std::optional<Rechazo>& r) {
    return ubicacion_->rechazar(r);
}

// The snapshot taken before CargaDatos carries the product code, regulation and lists the rule
// needs to read the grid row.
void frmMostrarExplotaciones::CargarDatosFila() {
    ValoresExplotacion v = valores();
    CargaDatos(baseDatosAbierta(), *rejilla(), listas_, v);
    fpProducto->setText(v.producto);
    fpReglamento->setText(dReglamento_);
    // The flag is raised only while the loaded province code is written and is lowered before the
    // province name is set.
    ubicacion_->bAsignandoProvincia = true;
    fpCodPrv->setText(v.codProvincia);
    ubicacion_->bAsignandoProvincia = false;
    fpProvincia->setText(v.provincia);
    fpCodMun->setText(v.codMunicipio);
    fpMunicipio->setText(v.municipio);
    fpParcela->setText(v.parcela);
    fpNOrdenCE->setText(v.nOrden);
    fpIdParcela->setText(v.idParcela);
    fpDigOpc->setText(v.subrecinto);
    cboUnidad->setCurrentIndex(v.unidad.indice);
    fpPoligono->setText(v.poligono);
    cboServicioT->setCurrentIndex(v.servicio.indice);
    fpCodVar->setText(v.codVariedad);
    fpVariedad->setText(v.variedad);
    fpSuperficie->setText(v.superficie);
    // Selecting the position first and then setting the edit text shows a typed name that is no
    // entry, while still keeping the matching position.
    cboUHC->setCurrentIndex(v.uhcElegida.indice);
    cboUHC->setEditText(v.uhc);
    fpRecinto->setText(v.recinto);
    // In a new row with no surface type, the list is left as cargarControles set it. Otherwise the
    // stored text is looked up; a text not in the list gives -1 and clears the choice.
    if (!v.tipoSuperficie.isEmpty() || modo() != ModoDetalle::Nuevo)
        cboTipoSuperficie->setCurrentIndex(cboTipoSuperficie->findText(v.tipoSuperficie));
    // Each variety list is refilled before its index is set, because the index refers to that
    // cycle's list. The variety list is enabled only when a product is chosen and the mode is not
    // Ver.
    for (int n = 0; n < 3; ++n) {
        variedades_[n] = v.ciclos[n].variedades;
        llenarLista(cboVariedadC[n], variedades_[n]);
        cboProductoC[n]->setCurrentIndex(v.ciclos[n].producto.indice);
        cboVariedadC[n]->setCurrentIndex(v.ciclos[n].variedad.indice);
        cboVariedadC[n]->setEnabled(v.ciclos[n].producto.elegida(true) &&
                                    modo() != ModoDetalle::Ver);
    }
    // The producer is selected only when the grid shows the producer column.
    if (v.conProductor) cboProductor->setCurrentIndex(v.productor.indice);
    fpCodParcela->setText(v.codParcela);
}

// Example: cycle 2 gives n = 1. Outside Ver, a pick marks the form edited, and the flag stops a
// reload that re-enters while one is running. The rule then rebuilds that cycle's varieties from
// the chosen product. Index 0 or -1 leaves the variety list disabled.
void frmMostrarExplotaciones::cboProductoC_Click(int ciclo) {
    const int n = ciclo - 1;
    if (modo() != ModoDetalle::Ver) {
        if (bRecargandoVariedades) return;
        marcarEditado();
        bRecargandoVariedades = true;
    }
    ValoresExplotacion v = valores();
    ElegirProductoCiclo(baseDatosAbierta(), v, ciclo, v.ciclos[n].producto);
    variedades_[n] = v.ciclos[n].variedades;
    llenarLista(cboVariedadC[n], variedades_[n]);
    bRecargandoVariedades = false;
    cboVariedadC[n]->setEnabled(cboProductoC[n]->currentIndex() > 0 && modo() != ModoDetalle::Ver);
}

void frmMostrarExplotaciones::fpCodPrv_Validate(bool& cancelar) {
    ubicacion_->validarProvincia(cancelar);
}

// The rule's fills are shown even when it refuses. cancelar is only ever set here, never cleared,
// so an earlier cancel by the caller stands.
void frmMostrarExplotaciones::fpCodVar_Validate(bool& cancelar) {
    ValoresExplotacion v = valores();
    const auto r = ComprobarVariedad(baseDatosAbierta(), v);
    aplicar(v);
    if (rechazar(r)) cancelar = true;
}

void frmMostrarExplotaciones::fpCodPrv_ButtonHit() {
    ubicacion_->buscarProvincia();
}

void frmMostrarExplotaciones::fpCodMun_ButtonHit() {
    ubicacion_->buscarMunicipio();
}

// The picker's table and filter come from the current values. When rellenaProducto is set, the
// pick also writes the product code into the hidden field, and the code typed or picked is then
// reformatted.
void frmMostrarExplotaciones::fpCodVar_ButtonHit() {
    const SelectorVariedad selector = DatosSelectorVariedad(valores());
    BuscarCodigo(fpCodVar, fpVariedad, selector.tabla, selector.where,
                 selector.rellenaProducto ? fpCodProd_NC : nullptr);
    fpCodVar->setText(sFormatoCodigo(fpCodVar->text(), 2));
}

// The legend text depends on whether the parcel is a greenhouse.
void frmMostrarExplotaciones::bLeyenda_Click() {
    sMostrarMensaje(TextoLeyenda(valores().invernadero()), s("M"));
}

// Without the caller's parcels, an empty DatosRejilla is passed, so the duplicate test has no
// other rows to compare with. The grid's current row is passed along with it.
bool frmMostrarExplotaciones::bValidarDatos() {
    ValoresExplotacion v = valores();
    const auto r = pi::bValidarDatos(baseDatosAbierta(), v, explo_ ? *explo_ : DatosRejilla(),
                                     rejilla()->filaActual());
    aplicar(v);
    return !rechazar(r);
}

// The save callback reads the fields again when aceptarPorEtapas runs it, so it writes what is on
// screen at that moment.
void frmMostrarExplotaciones::aceptar() {
    aceptarPorEtapas(
        [this] { return GuardarEnRejilla(*rejilla(), baseDatosAbierta(), valores()); });
}

// After a refusal the variety code is the field named, whatever the refusal was.
QWidget* frmMostrarExplotaciones::campoTrasRechazo() {
    return fpCodVar;
}

}  // namespace pi
