#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace pi {

class EditorDetalle;
class Instantanea;

// The request's save and validation, as the section grids call them. The form implements it
// with the savers of the sections; tests give a stand-in that records the calls.
class GuardadoEditor {
  public:
    virtual ~GuardadoEditor() = default;
    // Saves one section (by its number) and clears its pending-new flag; false when it failed.
    virtual bool bGuardar(int numero) = 0;
    virtual bool bGuardarTodo() = 0;
    // Stores the technical services at once; with `paso`, runs it inside the same transaction
    // with the key under which the service that had key `clave` is stored (0 with no key).
    // That key; none when the store or the step failed, or no key was given.
    virtual std::optional<qint64> guardarServTEC_parcial(
        std::optional<qint64> clave = std::nullopt,
        const std::function<void(qint64)>& paso = {}) = 0;
    virtual bool bValidarDatosSolicitud() = 0;
    // The whole-request validation before export (true) or print (false); on success it
    // exports, or generates the control code and prints.
    virtual void ComprobarSolicitud(bool bExportar) = 0;
};

// Makes a section's record detail editor by its form's name ("frmMostrarManipuladores");
// null while the program has none of that name, and then nothing opens.
class AbridorDetalle {
  public:
    virtual ~AbridorDetalle() = default;
    // The read-only list of all parcels of a request (with the producer column or without),
    // shown modally; nothing while the program has none.
    virtual void ListaExplotaciones(qint64 /*CodigoSolicitud*/, bool /*VerProductor*/) {}
    virtual std::unique_ptr<EditorDetalle> crear(const QString& formulario) = 0;
};

// What the program gives the request editors to make their record detail editors by form
// name, over the editor's window; null for a name it has no editor of.
using FabricaDetalle =
    std::function<std::unique_ptr<EditorDetalle>(const QString& formulario, QWidget* padre)>;
// What the program gives them to show the list of all parcels of a request, over `padre`.
using ListaExplotacionesPrograma =
    std::function<void(QWidget* padre, qint64 CodigoSolicitud, bool VerProductor)>;
// What it gives them to show, modally over `padre`, the list of a request's producers without
// parcels (rows with T_APE1, T_APE2, T_NOMBRE and T_CIFNIF among their columns).
using ListaProductoresSinAsignar =
    std::function<void(QWidget* padre, const Instantanea& productores)>;

}  // namespace pi
