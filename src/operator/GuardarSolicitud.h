#pragma once

#include <QtGlobal>

#include <functional>
#include <map>
#include <optional>

namespace pi {

class EstadoEditor;
class Guardado;
class SeccionesEditor;
class VentanaGuardado;
class VistaEditor;

// The save of the operator request editor: the whole request, or one section, from the
// editor's state into the database. Each save is one transaction (joining one the caller has
// open): when any step fails, nothing of it stays in the database and every section's rows,
// row states and flags, the courses, the request list and the director line are put back as
// they were, so that the next save stores the same rows again.
class GuardarSolicitud {
  public:
    GuardarSolicitud(EstadoEditor& estado, VistaEditor& vista, VentanaGuardado& ventana);
    ~GuardarSolicitud();
    GuardarSolicitud(const GuardarSolicitud&) = delete;
    GuardarSolicitud& operator=(const GuardarSolicitud&) = delete;

    // The grid side, whose production activity saver the save runs.
    void ponSecciones(SeccionesEditor* secciones) { secciones_ = secciones; }

    // Validates the form and the header, then saves the header and, in their fixed order,
    // the sections due (rows and unsaved changes), the documents always when they have rows.
    bool bGuardarTodo();
    // Saves one section by its number and clears its pending-new flag; false (flags kept) for
    // a number without a saver. Saving the parcels first saves pending UHCs.
    bool bGuardar(int numero);
    // Saves the technical services at once, then runs `paso` (if any) in the same transaction
    // with the key under which the service that had key `clave` (a provisional one for a new
    // service) is now stored; a step that raises undoes the whole save. That key (`clave`
    // itself when no row had it, 0 without one); none when the save failed.
    std::optional<qint64> guardarServTEC_parcial(std::optional<qint64> clave = std::nullopt,
                                                 const std::function<void(qint64)>& paso = {});
    // The request's own data (header, representative, notification).
    bool bValidarDatosSolicitud();

    // The saver run for a section (tests put their own).
    using Paso = std::function<bool(Guardado&)>;
    void ponGuardador(int numero, Paso guardador) { guardadores_[numero] = std::move(guardador); }

  private:
    struct Copia;
    bool enTransaccion(const char* procedimiento, const std::function<bool(Guardado&)>& pasos);
    bool pasosTodo(Guardado& g);
    bool guardarEn(Guardado& g, int numero);
    bool guardarSeccion(Guardado& g, int numero);
    bool debido(int numero) const;
    void recargar(int numero);
    // Keeps the section's rows as they are, to be put back if the save fails.
    void copiar(int numero);

    EstadoEditor& estado_;
    VistaEditor& vista_;
    VentanaGuardado& ventana_;
    SeccionesEditor* secciones_ = nullptr;
    std::map<int, Paso> guardadores_;
    Copia* copia_ = nullptr;  // of the save under way
    // Whether the parcels are reloaded after the parcels step (producers saved before).
    bool recargarParcelas_ = false;
};

}  // namespace pi
