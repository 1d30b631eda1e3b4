#pragma once

#include "api/GuardadoresApi.h"

#include <QString>

#include <functional>
#include <map>

namespace pi {

class CopiaSecciones;
class EstadoSolicitudes;
class VistaSolicitudes;

// The save of the recognition request editor: the whole request (GuardarTodo) or one section
// (bGuardar), from the editor's sections into the database. Section 0 is the request's own
// header (its rules, then its two rows); every other section goes to its saver
// (guardadorApiDe, or one put with ponGuardador). Each save is one transaction: when any step
// fails or refuses, nothing of it stays stored and every section's rows, flags and grid
// position and the list of stored requests are put back, so that the next save stores the
// same rows again. A save never joins a transaction the caller has open (refused, reported),
// nor writes a request whose load stopped part way (refused with its message, before any check).
class GuardarSolicitudApi {
  public:
    GuardarSolicitudApi(EstadoSolicitudes& estado, VistaSolicitudes& vista);
    ~GuardarSolicitudApi();
    GuardarSolicitudApi(const GuardarSolicitudApi&) = delete;
    GuardarSolicitudApi& operator=(const GuardarSolicitudApi&) = delete;

    // Validates the form ("SILEN" stops there: the lookups have filled the names); otherwise
    // saves the header and, in their fixed order, the producers, UHCs, parcels and member
    // groupings that have rows and changes, and the documents whenever they have rows; the
    // request then browses, and "NOTIF" confirms. True when saved.
    bool GuardarTodo(const QString& sModo);
    // Saves one section (0 the header) and clears its pending-new flag; false for a number
    // without a saver.
    bool bGuardar(int numero);

    // The saver run for a section (a saver written elsewhere, or a test's).
    void ponGuardador(int numero, GuardadorApi guardador);

  private:
    bool enTransaccion(const char* procedimiento, const std::function<bool(GuardadoApi&)>& pasos);
    bool guardarEn(GuardadoApi& g, int numero);
    bool guardarCabecera();
    bool debido(int numero) const;
    int filas(int numero) const;

    EstadoSolicitudes& estado_;
    VistaSolicitudes& vista_;
    std::map<int, GuardadorApi> guardadores_;
    CopiaSecciones* copia_ = nullptr;  // of the save under way
};

}  // namespace pi
