/*
 * Wires the province and municipality code fields of the parcel editor to the location rules
 * declared in ServiciosExplotacion.h. Each handler copies the four fields into a
 * ValoresExplotacion with leer, runs one rule on it, writes the result back with aplicar, and only
 * then shows any refusal. The two public flags carry the editor's state into those rules: whether
 * the editor itself is writing the province code, and whether the municipality list is open. Every
 * event handler runs inside sinFallos under its field and event name.
 */
#include "detail/ui/CamposUbicacion.h"

#include "app/Globales.h"
#include "app/Mensajes.h"
#include "common/ui/Foco.h"
#include "common/ui/frmLookUp.h"
#include "detail/ServiciosExplotacion.h"
#include "detail/ui/ListasDetalle.h"
#include "platform/widgets/CampoTexto.h"
#include "platform/widgets/Controles.h"

namespace pi {

namespace {

QString s(const char* texto) {
    return QString::fromUtf8(texto);
}

// Clears a flag on every way out of the scope.
class Bandera {
  public:
    // Raises the flag for the object's lifetime; the destructor sets it false rather than
    // restoring an earlier value.
    explicit Bandera(bool& b) : b_(b) { b_ = true; }
    ~Bandera() { b_ = false; }
    Bandera(const Bandera&) = delete;
    Bandera& operator=(const Bandera&) = delete;

  private:
    bool& b_;
};

}  // namespace

CamposUbicacion::CamposUbicacion(QWidget* formulario, CampoTexto* codPrv, CampoTexto* provincia,
                                 CampoTexto* codMun, CampoTexto* municipio)
    : QObject(formulario),
      formulario_(formulario),
      codPrv_(codPrv),
      provincia_(provincia),
      codMun_(codMun),
      municipio_(municipio) {
    // Fires on every text change, including aplicar's own writes; aplicar raises
    // bAsignandoProvincia around its write, so CambioProvincia then keeps the municipality.
    connect(codPrv_, &QLineEdit::textChanged, this, [this] {
        ValoresExplotacion v;
        leer(v);
        CambioProvincia(v, bAsignandoProvincia);
        aplicar(v);
    });
    // Setting the flag to true keeps the focus in the province code field.
    codPrv_->alValidar() = [this](bool& c) { validarProvincia(c); };
    connect(codPrv_, &CampoTexto::focoPerdido, this, [this] {
        sinFallos(codPrv_, s("_LostFocus"), [&] {
            ValoresExplotacion v;
            leer(v);
            PerderFocoProvincia(baseDatosAbierta(), v);
            aplicar(v);
        });
    });
    connect(codMun_, &CampoTexto::focoPerdido, this, [this] {
        sinFallos(codMun_, s("_LostFocus"), [&] {
            ValoresExplotacion v;
            leer(v);
            // The result is written back before the refusal shows, so a cleared name is already
            // visible behind the message.
            const auto r = PerderFocoMunicipio(baseDatosAbierta(), v, bBuscandoMunicipio);
            aplicar(v);
            rechazar(r);
        });
    });
    connect(codPrv_, &CampoTexto::botonPulsado, this,
            [this] { sinFallos(codPrv_, s("_ButtonHit"), [&] { buscarProvincia(); }); });
    connect(codMun_, &CampoTexto::botonPulsado, this,
            [this] { sinFallos(codMun_, s("_ButtonHit"), [&] { buscarMunicipio(); }); });
}

void CamposUbicacion::leer(ValoresExplotacion& v) const {
    v.codProvincia = codPrv_->text();
    v.provincia = provincia_->text();
    v.codMunicipio = codMun_->text();
    v.municipio = municipio_->text();
}

void CamposUbicacion::aplicar(const ValoresExplotacion& v) {
    const auto poner = [](CampoTexto* c, const QString& t) {
        // Writing only differing text means fields that did not change emit no textChanged signal.
        if (c->text() != t) c->setText(t);
    };
    // The flag is saved and restored rather than cleared, because buscarMunicipio calls this while
    // its own Bandera holds the flag true.
    const bool asignando = bAsignandoProvincia;
    bAsignandoProvincia = true;
    poner(codPrv_, v.codProvincia);
    bAsignandoProvincia = asignando;
    poner(provincia_, v.provincia);
    poner(codMun_, v.codMunicipio);
    poner(municipio_, v.municipio);
}

bool CamposUbicacion::rechazar(const std::optional<Rechazo>& r) const {
    if (!r) return false;
    MostrarRechazo(formulario_, *r);
    return true;
}

void CamposUbicacion::validarProvincia(bool& cancelar) {
    ValoresExplotacion v;
    leer(v);
    const auto r = ComprobarProvinciaExplotacion(baseDatosAbierta(), v);
    aplicar(v);
    // cancelar is only ever raised here, never lowered.
    if (rechazar(r)) cancelar = true;
}

void CamposUbicacion::buscarProvincia() {
    BuscarCodigo(codPrv_, provincia_, s("lookProvincias brenovianas"));
    // The picked code is padded, for example "5" becomes "05". The flag is down, so a changed code
    // drops the municipality.
    codPrv_->setText(sFormatoCodigo(codPrv_->text(), 2));
}

void CamposUbicacion::buscarMunicipio() {
    // Held for the whole search, so a focus loss on the municipality code field during the list
    // raises no not-found message.
    const Bandera buscando(bBuscandoMunicipio);
    const bool conProvincia = !codPrv_->text().isEmpty();
    if (conProvincia) {
        // A province that does not exist ends the list before it opens.
        ValoresExplotacion v;
        leer(v);
        const auto r = ComprobarProvinciaExplotacion(baseDatosAbierta(), v);
        // Only a refusal whose message starts with "Código de" stops the list; any other refusal
        // lets it open.
        if (r && r->mensaje.startsWith(s("Código de"))) {
            aplicar(v);
            rechazar(r);
            return;
        }
    }
    // Held to the end, so a province code written by the list or by aplicar keeps the
    // municipality.
    const Bandera asignando(bAsignandoProvincia);
    // With a province, the list is filtered by its code. Without one, every municipality of the
    // region is listed, and the list also fills codPrv_.
    BuscarCodigo(codMun_, municipio_,
                 conProvincia ? s("lookMunicipios") : s("lookTodos los municipios brenovianos"),
                 conProvincia ? codPrv_->text() : QString(), conProvincia ? nullptr : codPrv_);
    ValoresExplotacion v;
    leer(v);
    // The check runs on the codes as the list left them; the padded codes, for example "7"
    // becoming "07" and "12" becoming "012", are written before the refusal shows.
    const auto r = ComprobarProvinciaExplotacion(baseDatosAbierta(), v);
    v.codProvincia = sFormatoCodigo(v.codProvincia, 2);
    v.codMunicipio = sFormatoCodigo(v.codMunicipio, 3);
    aplicar(v);
    rechazar(r);
}

}  // namespace pi
