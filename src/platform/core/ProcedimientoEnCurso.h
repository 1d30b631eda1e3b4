#pragma once
// The program's procedure at work on this thread: a note made on its way (a file the database
// engine removed) is logged under its name, and one action of the user's shows a message once.

#include <QString>

#include <optional>

namespace pi {

struct Procedimiento {
    QString objeto;  // the form's name, or "Funciones" for the module's procedures
    QString nombre;  // "AbreBD", "cmdAceptar_Click"...
};

// For its scope, the procedure at work; one inside another names the inner one. The outermost,
// or the first one inside a window's own event loop (a modal window opened by a procedure), is
// one action of the user's.
class EnProcedimiento {
  public:
    EnProcedimiento(QString objeto, QString nombre);
    ~EnProcedimiento();
    EnProcedimiento(const EnProcedimiento&) = delete;
    EnProcedimiento& operator=(const EnProcedimiento&) = delete;
};

// The innermost procedure at work; nothing outside any.
std::optional<Procedimiento> procedimientoEnCurso();

// Whether the action at work has shown `texto` already; it has from now on. False outside any.
bool yaMostradoEnLaAccion(const QString& texto);

}  // namespace pi
