#pragma once

#include "api/RejillasSolicitudes.h"
#include "common/Detalle.h"

#include <QString>

namespace pi {

class AbridorDetalle;
class ComandosSolicitudes;
class EstadoSolicitudes;
class VistaSolicitudes;

// The section grids and section toolbars of the recognition request editor without a window:
// every grid event and every toolbar click of the five sections comes here by section number.
// The detail editors are made through `abridor`; undo is the main commands'.
class SeccionesApi {
  public:
    SeccionesApi(EstadoSolicitudes& estado, VistaSolicitudes& vista,
                 ComandosSolicitudes& comandos, AbridorDetalle& abridor);
    SeccionesApi(const SeccionesApi&) = delete;
    SeccionesApi& operator=(const SeccionesApi&) = delete;

    // Hands the events of the section's grid (put in the state) to the handlers below; what
    // escapes a handler is reported under the grid's name and the event's.
    void conectarEventos(int numero);

    // ---- Grid events

    // A cell of the current row changed: the request and section are marked changed and the
    // row's state follows.
    void Cambio(int numero);
    // Enter on the new-row line of a changed section moves to row 1.
    void TeclaPulsada(int numero, int& codigo);
    // The section's detail editor shows the current row (nothing on an empty grid).
    void DobleClic(int numero);
    void CambioFila(int numero, int filaAnterior);
    // The documents' tick: presented today, or not at all.
    void ClicDocumentos();

    // ---- Shared steps

    // The request changed, the section's undo on, its flag set. Touches no cell.
    void MarcarCambioFila(Rejilla& rejilla, Barra& barra, bool& bCambio);
    // After a detail editor or an import: the request marked changed when `bCambio`, the
    // section browsing, then editing when `bForzar` or `bCambio`.
    void ReflejarCambioDetalle(int numero, bool bCambio, bool bForzar);
    // Deletes the current row of producers, UHCs, parcels or member groupings after the
    // question: a stored row at once (bound by its key), a row never stored only from the
    // grid. A producer or UHC a parcel uses stays. Failures are reported and keep the row.
    void Borrar(int numero);

    // ---- Toolbars

    // A section toolbar's tool, by key; a key the section does not know does nothing.
    // Failures are reported under the toolbar's name.
    void Herramienta(int numero, const QString& clave);
    // The values the section's detail editor takes besides grid, mode and flag.
    ValoresDetalle valoresDetalle(int numero, int modo) const;
    // Opens the section's detail editor on its grid in a mode; false when none opened.
    bool VerDetalleSeccion(int numero, int modo);

    GuardasRejillas& guardas() { return guardas_; }

  private:
    void Importar(int numero);
    void BorrarTodo(int numero);
    void Plantilla(int numero);
    void Descargar(int numero);
    // The section's data, grid and toolbar; null members when it has none.
    Seccion& seccion(int numero);

    EstadoSolicitudes& estado_;
    VistaSolicitudes& vista_;
    ComandosSolicitudes& comandos_;
    AbridorDetalle& abridor_;
    GuardasRejillas guardas_;
};

}  // namespace pi
