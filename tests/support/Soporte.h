#pragma once

#include "platform/core/Interaccion.h"
#include "platform/db/Database.h"

#include <QTemporaryDir>
#include <QWidget>

#include <deque>
#include <ostream>
#include <functional>
#include <memory>
#include <vector>

#include <sys/types.h>

// Readable QStrings in test failure messages.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace pi::test {

// A program folder of the test's own: a fresh copy of the default database as pi.mdb and
// pi.ini with its key. The program folder points here while the object lives.
class CarpetaTemporal {
  public:
    // In a new folder of the system's temporary folder, or of `dentroDe`.
    explicit CarpetaTemporal(bool conBaseDatos = true, const QString& dentroDe = {});
    ~CarpetaTemporal();
    QString ruta() const { return dir_.path(); }
    QString fichero(const QString& nombre) const { return dir_.filePath(nombre); }
    QString rutaBaseDatos() const { return fichero(QStringLiteral("pi.mdb")); }
    // The key of the build's program folder, which the default database is keyed with.
    static QString clave();
    // A connection of the test's own to the folder's pi.mdb.
    std::unique_ptr<db::Connection> abrir() const;

  private:
    QTemporaryDir dir_;
};

// A file's bytes ("" when it cannot be read), and a file written whole (false when not).
QByteArray leerFichero(const QString& ruta);
bool escribirFichero(const QString& ruta, const QByteArray& datos);
// A file's permission bits, of a link itself; mode_t(-1) when nothing is there.
mode_t modo(const QString& ruta);

// The number of the db::Error that `f` raises; 0 when it raises none.
long numeroDeError(const std::function<void()>& f);

// What the scripted service was asked.
struct Llamada {
    enum class Tipo {
        MensajeSistema,
        Mensaje,
        Error,
        FicheroAbrir,
        FicheroGuardar,
        Carpeta,
        Documento,
        Ayuda
    } tipo;
    QString texto;    // message text, dialog title, path opened
    QString extra;    // message kind, window title, procedure of an error report
    long numero = 0;  // error number
    int botones = 0;  // system message: Botones as int
};

// Answers questions from a script. A question it has no answer for, or an answer whose
// expectation does not match, fails the test; answers left unused fail it at verification.
class InteraccionGuion : public Interaccion {
  public:
    struct Paso {
        Llamada::Tipo tipo;
        QString contiene;  // the question's text must contain this ("" matches any)
        Respuesta respuesta = Respuesta::Ninguna;
        QString texto;      // answer of frmMsg, or chosen file/folder
        bool exito = true;  // document/help opening result
        bool repite = false;  // more calls like it may follow, until another step's or verificar
    };

    InteraccionGuion& esperaSistema(const QString& contiene, Respuesta r);
    InteraccionGuion& esperaMensaje(const QString& contiene, const QString& respuesta = {});
    InteraccionGuion& esperaError(const QString& contiene = {});
    // One error report or more in a row (how many a failure gives is not what is tested).
    InteraccionGuion& esperaErrores(const QString& contiene = {});
    InteraccionGuion& esperaFicheroAbrir(const QString& ruta);
    InteraccionGuion& esperaFicheroGuardar(const QString& ruta);
    InteraccionGuion& esperaCarpeta(const QString& ruta);
    InteraccionGuion& esperaDocumento(const QString& contiene, bool exito = true);
    InteraccionGuion& esperaAyuda(const QString& contiene, bool exito = true);

    // Fails the test for every answer not yet used.
    void verificar();
    const std::vector<Llamada>& llamadas() const { return llamadas_; }
    const std::vector<InformeError>& errores() const { return errores_; }
    int pitidos() const { return pitidos_; }
    // Each message also shows a modal window of its own until it is active, then closes it:
    // the focus leaves the window that asked and comes back, as with the program's message box.
    void ponVentanaEnMensajes(bool ventana) { ventana_ = ventana; }
    // Documents and help, still expected by the script, are opened by `abridor` (the real
    // service with a launcher of the test's), whose answer replaces the script's.
    void ponAbridor(std::function<bool(const QString&)> abridor) { abridor_ = std::move(abridor); }
    // Files to open, still expected by the script, are chosen in `selector` (the real chooser,
    // used as the user does), whose answer replaces the script's.
    void ponSelector(std::function<QString(const DialogoFichero&)> selector) {
        selector_ = std::move(selector);
    }
    // `observar` sees the window as it is at each call, before the call is answered.
    void ponAlLlamar(std::function<void(const Llamada&)> observar) {
        alLlamar_ = std::move(observar);
    }

    Respuesta mensajeSistema(const QString& titulo, const QString& texto, Botones botones,
                             Icono icono) override;
    QString mensaje(const QString& texto, const QString& tipo) override;
    void informeError(const InformeError& informe) override;
    QString elegirFicheroAbrir(const DialogoFichero& dialogo) override;
    QString elegirFicheroGuardar(const DialogoFichero& dialogo) override;
    QString elegirCarpeta(const QString& titulo, const QString& carpetaInicial) override;
    bool abrirDocumento(const QString& rutaOUrl) override;
    bool abrirAyuda(const QString& ficheroAyuda, int contexto) override;
    void pitido() override { ++pitidos_; }

  private:
    const Paso* siguiente(Llamada::Tipo tipo, const QString& texto);
    std::deque<Paso> pasos_;
    Paso actual_;
    std::vector<Llamada> llamadas_;
    std::vector<InformeError> errores_;
    int pitidos_ = 0;
    bool ventana_ = false;
    std::function<bool(const QString&)> abridor_;
    std::function<QString(const DialogoFichero&)> selector_;
    std::function<void(const Llamada&)> alLlamar_;
};

// Installs a scripted service for the scope and verifies it at the end.
class GuionInstalado {
  public:
    GuionInstalado();
    ~GuionInstalado();
    InteraccionGuion& operator*() { return *guion_; }
    InteraccionGuion* operator->() { return guion_; }

  private:
    InteraccionGuion* guion_;
    std::unique_ptr<Interaccion> anterior_;
};

// Runs `abrir` (which shows a modal window and returns when it closes) while `actuar` is
// called with the modal window once it is up. A watchdog closes any modal window still
// open after `plazoMs` and fails the test, so a stray dialog never hangs the suite.
void conModal(const std::function<void()>& abrir, const std::function<void(QWidget*)>& actuar,
              int plazoMs = 5000);

// Calls `accion` and answers whether a window opened modally meanwhile (closing it).
bool abreVentana(const std::function<void()>& accion);

}  // namespace pi::test
