#pragma once

#include <QString>
#include <QStringList>
#include <memory>

namespace pi {

// The one process-wide seam for every modal question, message, file or folder choice and
// shell opening. The program shows Qt dialogs through it; tests answer from a script.

// SiNoSinEscape: Yes and No with no escape answer; Esc and the close box do nothing.
enum class Botones {
    Aceptar,
    AceptarCancelar,
    SiNo,
    SiNoCancelar,
    ReintentarCancelar,
    SiNoSinEscape
};
enum class Icono { Ninguno, Informacion, Pregunta, Exclamacion, Error };
enum class Respuesta { Ninguna, Aceptar, Cancelar, Si, No, Reintentar };

struct DialogoFichero {
    QString titulo;
    QString filtro;  // "Bases de datos (*.mdb)|*.mdb" — pairs of caption and pattern
    QString carpetaInicial;
    QString extensionDefecto;
    QString nombreInicial;
};

// What the error report dialog shows.
struct InformeError {
    QString objeto;  // form or module
    QString procedimiento;
    long numero = 0;
    QString descripcion;  // already reduced to what the dialog shows
    bool modal = true;
};

// Whether what is to be opened is a web address rather than a file.
inline bool esDireccion(const QString& rutaOUrl) {
    return rutaOUrl.contains(QStringLiteral("://"));
}

class Interaccion {
  public:
    virtual ~Interaccion() = default;

    // The system's message box.
    virtual Respuesta mensajeSistema(const QString& titulo, const QString& texto, Botones botones,
                                     Icono icono) = 0;
    // The program's own message box, by kind ("M", "P", "OM", "IM"); returns the answer
    // ("" when the window was closed without one).
    virtual QString mensaje(const QString& texto, const QString& tipo) = 0;
    // The error report dialog ("Sucesos").
    virtual void informeError(const InformeError& informe) = 0;

    // "" when the user cancels.
    virtual QString elegirFicheroAbrir(const DialogoFichero& dialogo) = 0;
    virtual QString elegirFicheroGuardar(const DialogoFichero& dialogo) = 0;
    virtual QString elegirCarpeta(const QString& titulo, const QString& carpetaInicial) = 0;

    // Opens a document or web address with the associated program; false when it could not.
    virtual bool abrirDocumento(const QString& rutaOUrl) = 0;
    // Opens the help file at a topic.
    virtual bool abrirAyuda(const QString& ficheroAyuda, int contexto) = 0;
    // A short beep, as the program gives before some messages.
    virtual void pitido() = 0;
};

Interaccion& interaccion();
// Replaces the service; returns the previous one (tests restore it).
std::unique_ptr<Interaccion> fijarInteraccion(std::unique_ptr<Interaccion> nueva);

}  // namespace pi
