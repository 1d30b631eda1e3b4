#pragma once

#include <QString>

namespace pi {

class EstadoSolicitudes;
class VistaSolicitudes;

// The main toolbar tlbSolicitantes of the recognition request editor, and the moves and undo
// every toolbar of the editor uses. Rules only: the form passes the clicked key and
// implements the window's steps (VistaSolicitudes).
class ComandosSolicitudes {
  public:
    ComandosSolicitudes(EstadoSolicitudes& estado, VistaSolicitudes& vista);

    // The clicked tool's key, compared exactly; a key without an action (a menu title) does
    // nothing. Failures are reported and leave the state set so far.
    void tlbSolicitantes_ToolClick(const QString& clave);
    // Moves to another stored request and loads it; false when the user kept unsaved changes
    // (nothing moved). Each step goes on after a failure of the one before.
    bool NavegarSolicitudes(const QString& clave);
    // Undoes the changes of a section (its unsaved rows, a row being added) or, for section
    // 0, of the whole request, after asking when there are changes; a new request is cleared
    // again with the next code. Failures are reported.
    void Deshacer(int numero);

  private:
    // "Persona Jurídica" set as part of a load: it marks no change.
    void PersonaJuridicaSinCambio();
    void Insertarnuevo();
    void Navegar(const QString& clave);
    void Actualizar();
    void Borrar();
    void Informe();

    EstadoSolicitudes& estado_;
    VistaSolicitudes& vista_;
};

}  // namespace pi
