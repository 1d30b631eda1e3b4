#pragma once

#include "common/DatosRejilla.h"
#include "platform/rejilla/Rejilla.h"

#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace pi {

// The sections of the request editors by number. The operator request editor has all but 10
// and 13, the recognition request editor 0, 1, 2, 6, 10 and 13; 12 and 14 to 19 name nothing;
// 21 is the services' courses, which the technical service's editor lists.
namespace numero_rejilla {
inline constexpr int RejillaSolicitud = 0;
inline constexpr int RejillaProductores = 1;
inline constexpr int RejillaDocumentos = 2;
inline constexpr int RejillaMarcas = 3;
inline constexpr int RejillaActividades = 4;
inline constexpr int RejillaServTecnicos = 5;
inline constexpr int RejillaUHC = 6;
inline constexpr int RejillaExplotaciones = 7;
inline constexpr int RejillaManipuladores = 8;
inline constexpr int RejillaObtentores = 9;
inline constexpr int RejillaAPIs = 10;
inline constexpr int RejillaGarantias = 11;
inline constexpr int RejillaParcelas = 13;
inline constexpr int RejillaActividadesM = 20;
inline constexpr int RejillaCursos = 21;
}  // namespace numero_rejilla

// The toolbar mode, compared exactly: any other value applies only the final rules.
using ModoBarra = float;
inline constexpr ModoBarra BarraRefrescar = 0;
inline constexpr ModoBarra BarraEdicion = 1;
inline constexpr ModoBarra BarraNavegacion = 2;

// The in-memory rows of a section and its two flags: unsaved changes, a row added since the
// last save (for the request: the request shown has no stored header yet).
struct DatosSeccion {
    DatosRejilla datos;
    bool bCambio = false;
    bool bAlta = false;
};

// A section as an editor holds it: its number and the names of its grid and toolbar (from
// its row of the editor's section table), the controls that show it (put in by the form;
// null until then) and its data.
struct Seccion {
    int numero = 0;
    QString rejilla;
    QString barra;
    Rejilla* jgr = nullptr;
    Barra* tlb = nullptr;
    DatosSeccion* estado = nullptr;
};

// The sections of an editor, each with its data and flags, found by number or by the grid that
// shows it.
class ConjuntoSecciones {
  public:
    ConjuntoSecciones() = default;
    ConjuntoSecciones(const ConjuntoSecciones&) = delete;
    ConjuntoSecciones& operator=(const ConjuntoSecciones&) = delete;

    // A section, with data of its own or sharing those of section `datosDe`; a number already
    // added is left as it is.
    void anadirSeccion(int numero, const QString& rejilla, const QString& barra, int datosDe = -1);
    // The grid and toolbar that show a section (a number without a section is ignored).
    void ponControles(int numero, Rejilla* rejilla, Barra* barra);
    // The section of a number; null when the number names none.
    Seccion* seccion(int numero);
    // The section shown by that grid; null when none.
    Seccion* seccionDe(const Rejilla* rejilla);
    const std::vector<Seccion>& secciones() const { return secciones_; }
    // A section's data and flags; raises for a number without a section.
    DatosSeccion& datos(int numero);

    // The request's own: unsaved changes, and not stored yet.
    bool& bCambioSolicitud() { return datos(numero_rejilla::RejillaSolicitud).bCambio; }
    bool& bAltaSolicitud() { return datos(numero_rejilla::RejillaSolicitud).bAlta; }
    // Set while a municipality lookup writes the province of the holder's or the notification
    // address, so that the province's change keeps the municipality.
    bool bBuscandoMunicipio = false;
    bool bBuscandoMunicipioNot = false;

    // The request's first change, as an editor's MarcarCambio makes it: `poner` puts the
    // request's toolbar in editing, and what it changed there is kept (until `olvidarCambio`)
    // so that `deshacerCambio` can leave the request as it was.
    void marcarCambioRecordado(const std::function<void()>& poner);
    void olvidarCambio() { antesDelCambio_.reset(); }
    // `aviso` runs at each first change of the request, before it is marked: what the form shows
    // then is the request as a load, a save or an undo left it.
    void alPrimerCambio(std::function<void()> aviso) { avisos_.push_back(std::move(aviso)); }
    // The request unchanged again, its toolbar as before: only while the change kept is its
    // only one (no section changed since). True when done.
    bool deshacerCambio();

    // Whether the request shown was read whole (CargaSolicitud keeps it): a load that failed
    // part way leaves fields and grids that mix what it read with what was shown before, and no
    // save may write them over the stored request.
    bool solicitudCargada() const { return cargada_; }

  private:
    friend class CargaSolicitud;
    bool cargada_ = true;
    int cargasEnteras_ = 0;
    bool falloEnCarga_ = false;
    std::map<int, DatosSeccion> datos_;
    std::vector<Seccion> secciones_;
    std::optional<std::vector<std::pair<QString, bool>>> antesDelCambio_;
    std::vector<std::function<void()>> avisos_;
};

// A load of the request shown, for its scope: of the whole request (the first load, a move in
// the list, a refresh, an undo, a new request) or of a part of it (a section read again). A
// failure while it runs, raised through it or reported by a step that went on, leaves the request
// not loaded; only a whole load that ends without one loads it again. Loads nested in a whole one
// end with the outermost.
class CargaSolicitud {
  public:
    enum class Alcance { Entera, Parte };
    CargaSolicitud(ConjuntoSecciones& secciones, Alcance alcance);
    ~CargaSolicitud();
    CargaSolicitud(const CargaSolicitud&) = delete;
    CargaSolicitud& operator=(const CargaSolicitud&) = delete;

  private:
    ConjuntoSecciones& secciones_;
    bool entera_;
    int excepciones_;
    quint64 avisados_;
};

// Redrawing of a toolbar off for the scope of one call, back on however it ends.
class SinRedibujar {
  public:
    explicit SinRedibujar(Barra& barra) : barra_(barra) { barra_.ponRedibujar(false); }
    ~SinRedibujar() { barra_.ponRedibujar(true); }
    SinRedibujar(const SinRedibujar&) = delete;
    SinRedibujar& operator=(const SinRedibujar&) = delete;

  private:
    Barra& barra_;
};

}  // namespace pi
