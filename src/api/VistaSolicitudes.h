#pragma once

#include "common/Busqueda.h"

#include <QString>

namespace pi {

class IndicadorProgreso;

// What the core of the recognition request editor needs of its window: its fields by name
// (texts, dates as "dd/MM/yyyy", check boxes and options) and the window's own steps. The form
// is one; a test gives another. The members named after procedures of the header, the save
// and the outputs do nothing until those parts of the editor fill them.
class VistaSolicitudes : public ControlesFormulario {
  public:
    virtual bool marcado(const QString& control) const = 0;
    // Sets a check box or option button as the program does, without its click.
    virtual void ponMarcado(const QString& control, bool marcado) = 0;
    // Clears the header for a new request of the type (next code, today's date).
    virtual void LimpiaForm(int tipoSolicitud) = 0;
    // "Persona Jurídica" chosen: its click handling, then the option selected.
    virtual void optPerJuridica_Click() = 0;
    // The first tab, with the focus on the delivery province.
    virtual void MostrarPrimeraPestana() = 0;
    virtual void Salir() = 0;
    virtual void Acercade() = 0;

    // Sets gValidacionCorrecta and runs the leaving check of the field being edited; false
    // when it could not complete.
    virtual bool bValidarControles() = 0;
    // Every lookup, date and number field of the form, the grids' pending rows stored; the
    // first refusal has focused its field and said why.
    virtual bool Validar() = 0;

    // The save in a mode ("NOTIF", "SILEN"); false when nothing was saved.
    virtual bool GuardarTodo(const QString& /*modo*/) { return false; }
    // The save of one section (0 the header); false when nothing was saved.
    virtual bool bGuardar(int /*numero*/) { return false; }
    // The whole-request check before export (true) or print (false).
    virtual void ComprobarSolicitud(bool /*bExportar*/) {}
    // Kind "par" (parcels) or "pro" (producers): the shown request has some.
    virtual bool bExistenDatosInforme(const QString& /*tipo*/) { return false; }
    virtual void MostrarInformeParcelasProductor() {}

    // Brings a section's grid forward (a refused key).
    virtual void darFocoRejilla(int /*numero*/) {}
    // The progress bar of that name an import drives; none without a window.
    virtual IndicadorProgreso* progreso(const QString& /*nombre*/) { return nullptr; }
};

}  // namespace pi
