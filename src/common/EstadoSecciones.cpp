/*
 * Holds an editor's sections and their data, and tracks two kinds of request state: the toolbar
 * state before the request's first change, and whether the last whole load finished.
 * marcarCambioRecordado swaps the request toolbar for a recorder while the caller's setup runs,
 * and deshacerCambio replays what it recorded. CargaSolicitud guards nest: the outermost whole
 * load resets cargada_ and then settles it.
 */
#include "common/EstadoSecciones.h"

#include "app/Errores.h"
#include "common/Comun.h"

#include <algorithm>
#include <exception>

namespace pi {

namespace {

// Hands every call on to the toolbar, keeping each tool's state from before the first call
// that set it.
class BarraRecordada : public Barra {
  public:
    explicit BarraRecordada(Barra& barra) : barra_(barra) {}
    void habilitarHerramienta(const QString& clave, bool habilitada) override {
        // Only the first call for a key records, so a tool toggled twice still goes back to its
        // state before the change.
        if (std::none_of(antes.begin(), antes.end(),
                         [&](const auto& h) { return h.first == clave; }))
            antes.emplace_back(clave, barra_.herramientaHabilitada(clave));
        barra_.habilitarHerramienta(clave, habilitada);
    }
    bool herramientaHabilitada(const QString& clave) const override {
        return barra_.herramientaHabilitada(clave);
    }
    void ponVisibleHerramienta(const QString& clave, bool visible) override {
        barra_.ponVisibleHerramienta(clave, visible);
    }
    void ponRedibujar(bool redibujar) override { barra_.ponRedibujar(redibujar); }

    std::vector<std::pair<QString, bool>> antes;

  private:
    Barra& barra_;
};

}  // namespace

void ConjuntoSecciones::anadirSeccion(int numero, const QString& rejilla, const QString& barra,
                                      int datosDe) {
    if (seccion(numero)) return;
    // datos_ is a map, so the pointer stays valid as other sections are added; with datosDe, two
    // sections share one DatosSeccion.
    DatosSeccion* datos = &datos_[datosDe < 0 ? numero : datosDe];
    secciones_.push_back({numero, rejilla, barra, nullptr, nullptr, datos});
}

void ConjuntoSecciones::ponControles(int numero, Rejilla* rejilla, Barra* barra) {
    if (Seccion* s = seccion(numero)) {
        s->jgr = rejilla;
        s->tlb = barra;
    }
}

Seccion* ConjuntoSecciones::seccion(int numero) {
    for (Seccion& s : secciones_)
        if (s.numero == numero) return &s;
    return nullptr;
}

Seccion* ConjuntoSecciones::seccionDe(const Rejilla* rejilla) {
    if (!rejilla) return nullptr;
    for (Seccion& s : secciones_)
        if (s.jgr == rejilla) return &s;
    return nullptr;
}

DatosSeccion& ConjuntoSecciones::datos(int numero) {
    Seccion* s = seccion(numero);
    if (!s)
        fallar(errores::FueraDeIntervalo, QStringLiteral("No existe la sección %1.").arg(numero));
    return *s->estado;
}

void ConjuntoSecciones::marcarCambioRecordado(const std::function<void()>& poner) {
    for (const auto& aviso : avisos_) aviso();
    Seccion* s = seccion(numero_rejilla::RejillaSolicitud);
    if (!s || !s->tlb) {
        poner();
        return;
    }
    BarraRecordada recordada(*s->tlb);
    // Calls that poner makes on s->tlb go through the recorder, which is a local, so the real
    // toolbar is put back on both paths.
    Barra* barra = std::exchange(s->tlb, &recordada);
    try {
        poner();
    } catch (...) {
        s->tlb = barra;
        throw;
    }
    s->tlb = barra;
    // Kept only when poner returned; a throw leaves the earlier record as it was.
    antesDelCambio_ = std::move(recordada.antes);
}

bool ConjuntoSecciones::deshacerCambio() {
    if (!antesDelCambio_ || !bCambioSolicitud()) return false;
    for (const Seccion& s : secciones_)
        if (s.numero != numero_rejilla::RejillaSolicitud && s.estado->bCambio) return false;
    if (Seccion* s = seccion(numero_rejilla::RejillaSolicitud); s && s->tlb) {
        SinRedibujar redibujo(*s->tlb);
        for (const auto& [clave, habilitada] : *antesDelCambio_)
            s->tlb->habilitarHerramienta(clave, habilitada);
    }
    bCambioSolicitud() = false;
    antesDelCambio_.reset();
    return true;
}

CargaSolicitud::CargaSolicitud(ConjuntoSecciones& secciones, Alcance alcance)
    : secciones_(secciones),
      entera_(alcance == Alcance::Entera),
      excepciones_(std::uncaught_exceptions()),
      avisados_(gFallosAvisados) {
    // Nothing may be saved while the request is read.
    if (entera_ && secciones_.cargasEnteras_++ == 0) {
        secciones_.falloEnCarga_ = false;
        secciones_.cargada_ = false;
    }
}

CargaSolicitud::~CargaSolicitud() {
    // More uncaught exceptions than at construction means one is passing through this scope; a
    // changed gFallosAvisados means a step reported a failure.
    if (std::uncaught_exceptions() > excepciones_ || gFallosAvisados != avisados_) {
        secciones_.falloEnCarga_ = true;
        secciones_.cargada_ = false;
    }
    // Only the outermost whole load settles cargada_, from failures any nested load saw; a part
    // load alone never sets it back to true.
    if (entera_ && --secciones_.cargasEnteras_ == 0)
        secciones_.cargada_ = !secciones_.falloEnCarga_;
}

}  // namespace pi
