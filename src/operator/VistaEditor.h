#pragma once

#include "common/Busqueda.h"

#include <QString>

namespace pi {

// What the loaders of the operator request editor need of its window: its fields by name
// (texts, dates as "dd/MM/yyyy", check boxes and options) and the few layout steps they call.
// The form is one; a test gives another. The members named after procedures of later parts
// of the editor do nothing until those parts fill them.
class VistaEditor : public ControlesFormulario {
  public:
    // A check box or option button; setting it runs its click handling, as a user's click.
    virtual bool marcado(const QString& control) const = 0;
    virtual void ponMarcado(const QString& control, bool marcado) = 0;
    // Clears the header for a new request of the type (next code, today's dates).
    virtual void LimpiaForm(int tipoSolicitud) = 0;
    virtual void ConfigurarPestanasActividad() = 0;
    virtual void TratarCheck() = 0;
    // The colour of the "&Actividades" tab (blue in the high byte; 0 the ordinary colour).
    virtual void ponColorPestanaActividades(unsigned bgr) = 0;
    // The technical director line.
    virtual void ponDirector(const QString& texto) = 0;
    virtual void ponDocumentosVisibles(bool visibles) = 0;

    // Presentation steps of the section grids, by section number: a whole toolbar on or off,
    // a column's caption, the focus (bringing its tab forward), a repaint.
    virtual void ponBarraHabilitada(int /*numero*/, bool /*habilitada*/) {}
    virtual void ponTituloColumna(int /*numero*/, const QString& /*clave*/,
                                  const QString& /*titulo*/) {}
    virtual void darFocoRejilla(int /*numero*/) {}
    virtual void repintarRejilla(int /*numero*/) {}
    // The whole editor on or off (off while an import runs).
    virtual void ponEditorHabilitado(bool /*habilitado*/) {}

    virtual void CargarDocumentos() {}
    virtual void ActualizarDocumentosRepresentante(bool /*forzar*/) {}
    virtual void MarcarDocumentoServicioExterno() {}
    virtual void MarcarDocumentoResolucionAPI() {}
    virtual void CargarCursos() {}
    virtual void ConfigurarDocumentos() {}
    virtual QString sTextoInfAdicional() const { return {}; }
    // Stores the declared modifications of the request shown; false when it failed (it has
    // reported).
    virtual bool bGuardarParametrosDocModificacion() { return true; }
    // Delete the current activity of the request's kind with its dependent rows, and the
    // request's producers, from the database and the grids; false when it failed (it has
    // reported).
    virtual bool BorrarActividad(bool /*sinPreguntar*/) { return false; }
    virtual bool BorrarProductores() { return false; }
};

}  // namespace pi
