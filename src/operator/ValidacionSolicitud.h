#pragma once

#include <QString>

namespace pi {

class EstadoEditor;
class VistaEditor;

// What the request's checks need of the window besides its fields by name: the form-wide
// checks and the leaving checks of single fields. The form is one; tests give another.
class VentanaGuardado {
  public:
    virtual ~VentanaGuardado() = default;
    // Sets gValidacionCorrecta and runs the leaving check of the field being edited; false
    // when it could not complete.
    virtual bool bValidarControles() = 0;
    // Every lookup, date and number field of the form, the grids' pending rows stored; the
    // first refusal has focused its field and said why.
    virtual bool Validar() = 0;
    // Whether the producers tab of the activities is switched on (a grouping's production
    // request).
    virtual bool productoresActivos() const = 0;
    // Runs a header field's own leaving check (its Validate handler) with its Cancel flag.
    virtual void validarCampo(const QString& control, bool& cancelar) = 0;
    // The technical director line as shown, kept so that an undone save can put it back.
    virtual QString director() const = 0;
    // Whether the grouping's register number parts and resolution date are shown: only then
    // must they be all filled or all empty (a user cannot fill what is not there).
    virtual bool registroApiVisible() const { return true; }
};

// Whether the text is a well-formed e-mail address: letters a-z and digits, the specials
// "_", "-", "." and "@" never first, last or side by side, one "@" and a "." after it.
// Blanks around it and capitals are allowed.
bool Validar_Email(const QString& email);

// The campaign and the SIGPAC year lie between 2008 and the current year.
bool bAnyoSolicitudValido(int anyo, int anyoActual);
// The SIGPAC year is at most one year below the campaign.
bool bSigpacValido(int sigpac, int campanya);

// The request's own data may be saved or used: the header and the representative and
// notification fields, in a fixed order, stopping at the first refusal after its message
// (the refused field gets the focus where the rule says so). Writes nothing.
bool bValidarDatosSolicitud(EstadoEditor& estado, VistaEditor& vista, VentanaGuardado& ventana);

}  // namespace pi
