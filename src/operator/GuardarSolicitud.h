#pragma once

#include <QStringList>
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
// editor's state into the database. Each save is one transaction of its own: when any step
// fails, nothing of it stays in the database and every section's rows, row states and flags,
// the courses, the request list and the director line are put back as they were, so that the
// next save stores the same rows again. A save never joins a transaction the caller has open
// (it is refused, with its report, and changes nothing): the caller could roll back after the
// save had already marked its rows stored. Whatever must be stored together with a save runs
// inside it, as the step of guardarServTEC_parcial. A request whose load stopped part way is
// never saved (refused with its message, before any check).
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
    // What the technical-service editor stores with its service (its new courses, the
    // deletion of the course backup): run inside the save's transaction once the services
    // are stored, with the service's stored key. False (after saying why) or a failure undoes
    // the whole save, the services' included, and puts the editor's state back.
    using PasoServicio = std::function<bool(std::optional<qint64> clave)>;
    // Saves the technical services at once, then runs `paso` in the same transaction. The key
    // under which the service that had key `clave` (a provisional one for a new service) is
    // now stored; none when the save or the step failed.
    std::optional<qint64> guardarServTEC_parcial(std::optional<qint64> clave = std::nullopt,
                                                 const PasoServicio& paso = {});
    // The request's own data (header, representative, notification).
    bool bValidarDatosSolicitud();

    // The saver run for a section (tests put their own).
    using Paso = std::function<bool(Guardado&)>;
    void ponGuardador(int numero, Paso guardador) {
        guardadores_[numero] = std::move(guardador);
        columnasEscritas_.erase(numero);
    }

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
    // Of the built-in savers that write only some columns (columnasEscritas).
    std::map<int, QStringList> columnasEscritas_;
    Copia* copia_ = nullptr;  // of the save under way
    // Whether the parcels are reloaded after the parcels step (producers saved before).
    bool recargarParcelas_ = false;
};

}  // namespace pi
