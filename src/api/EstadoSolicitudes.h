#pragma once

#include "common/EstadoSecciones.h"

#include <QString>

#include <optional>

namespace pi {

// The state the whole recognition request editor shares: its sections (the request list and
// the five section grids) with their data and flags, and the procedures through which every
// part of the editor changes a section's toolbar. Holds no widget: grids and toolbars are
// reached through their core interfaces, so the rules run without a window.
class EstadoSolicitudes : public ConjuntoSecciones {
  public:
    // For request type 2 (grouping) or 3 (union).
    explicit EstadoSolicitudes(int tipoSolicitud);

    int tipoSolicitud() const { return tipo_; }
    // The request type's name, for the caption.
    QString sNombreTipoSolicitud;

    // The activity type under which the documents are listed (0 when none is set up).
    qint16 iTipoActividadDocumentos = 0;
    // The minimum producers of a grouping at the date of the request shown; none while it
    // cannot be read.
    std::optional<qint32> lMinProductores;
    bool bPrimeraActivacion = false;

    // Sets a section's toolbar for the mode (and its changed flag where the mode says so).
    // Section 0 is the main toolbar over the request list. A number without a section, or a
    // section without controls, does nothing; a failure ends the call silently.
    void PonerEstadoRejilla(ModoBarra modo, int numero);
    // The request changed: the first change switches the main toolbar to editing.
    void MarcarCambio();
    // The detail tools of a section toolbar by its grid's rows and current row.
    static void HabilitarVerDetalle(Rejilla& rejilla, Barra& barra);

  private:
    int tipo_;
};

}  // namespace pi
