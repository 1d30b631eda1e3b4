#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <sys/stat.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

class QSocketNotifier;

namespace pi {

// The single-copy guard of an installation. The copy that runs holds, for its whole run, a write
// lock on "pi.enmarcha" in the program folder, which only an account that may write the folder
// can open for writing (a file found wider than the folder allows, or with another name too, is
// replaced before it is written). Whoever holds it is learnt from the lock itself (F_GETLK),
// never from the system's list of locks; a lock no copy takes (an OFD lock) keeps nobody out. A
// thread of the running copy puts a lock file of its own back whenever the name is deleted or
// replaced, and a start in a folder others may write gives it that long before it goes on: one copy
// works on the folder's files whoever the user. A later copy of the same user is asked first,
// through a socket in the user's own private folder found from the user alone (never from the
// environment) and named after the installation: it hands over once the running copy answers that
// it has come to the front (or, busy in a long step, still holds the request without an exit
// begun). Once its exit has begun (empezarSalida) the running copy says so there and takes no
// hand-over: a later copy waits until it has ended and goes on as the first.
class InstanciaUnica : public QObject {
    Q_OBJECT
  public:
    enum class Estado {
        Primera,       // this copy holds the installation and goes on
        Avisada,       // a copy of this user runs here and was asked to come to the front
        OtroUsuario,   // a copy of another user holds the installation: nobody to hand over to
        SinRespuesta,  // a copy of this user runs here and did not take the hand-over in time
        SinAviso,      // a copy of this user runs here and cannot be reached: see motivo()
        SinBloqueo,    // the lock file cannot be opened or locked: see motivo()
        Ocupada,       // a copy holds the installation and who it is cannot be told
        Interrumpida   // a SIGTERM came while this copy waited: it ends without a word
    };

    explicit InstanciaUnica(QObject* parent = nullptr);
    ~InstanciaUnica() override;

    // Takes the installation, or hands over to the copy of this user that runs there.
    // A copy of this user that has just taken it may not listen yet: for up to `plazoMs` the
    // hand-over and the lock are tried again, so two copies started together end with one
    // running; a holder that cannot be told is given a second or two. While a copy of this user
    // is closing here it waits for as long as that takes (esperandoCierre), the window system's
    // events still served.
    Estado ocupar(int plazoMs = 5000);
    // Why, when ocupar() gave SinBloqueo or SinAviso, in the user's words.
    const QString& motivo() const { return motivo_; }
    // Why later copies cannot reach this one, which holds the installation ("" when they can).
    const QString& motivoSinAviso() const { return motivoSinAviso_; }

    // This copy's exit has begun: no more hand-overs; a copy started meanwhile waits until this
    // one has ended. The end of the event loop calls it too.
    void empezarSalida();

    static QString rutaBloqueo(const QString& carpeta);
    // Where this user's copy holding the folder listens (empty, with `motivo`, when the user
    // has no private folder for it).
    static QString direccionAviso(const QString& carpeta, QString* motivo = nullptr);
    // The user's own folder the private folder is made in: the home the system gives the user
    // unless a test sets another ("" gives it back).
    static void fijarCarpetaUsuario(const QString& carpeta);

  signals:
    // A later copy has handed over: the caller brings its window to the front.
    void activacionPedida();
    // ocupar() has begun to wait for a copy of this user that is closing here.
    void esperandoCierre();
    // The lock file's name no longer gives this running copy's lock and the copy cannot take
    // it back (`motivo`); `sinInstalacion` when another copy may start beside it meanwhile.
    // Sent through the event loop: whatever shows it, the watch goes on.
    void bloqueoPerdido(const QString& motivo, bool sinInstalacion);

  private:
    enum class Dueno { Libre, Mismo, Otro, Desconocido, Reintentar, Fallo };
    enum class Respuesta { Nadie, AlFrente, Callada, Pendiente };
    Dueno tomarFichero();
    Dueno clasificar(pid_t pid) const;
    bool confirmar();
    Dueno tomarNuevo();
    void soltar();
    Respuesta avisar() const;
    bool saliendo() const;
    void escuchar();
    void atender();
    void vigilar();
    void vigilarBloqueo();
    void decir(const QString& motivo, bool sinInstalacion);
    QByteArray nombreEstado() const;

    QString rutaBloqueo_;
    QString aviso_;
    int carpeta_ = -1;  // the program folder
    struct stat datosCarpeta_ {};
    int bloqueo_ = -1;  // pi.enmarcha, write-locked; the watch's alone once the copy runs
    bool enMarcha_ = false;
    int privada_ = -1;   // the user's private folder
    QByteArray nombre_;  // the installation's name there
    int escucha_ = -1;
    int estado_ = -1;  // held at byte 0 while the copy runs, at byte 1 from its exit on
    bool perdidaDicha_ = false;
    std::atomic<bool> saliendo_{false};
    QSocketNotifier* notificador_ = nullptr;
    // The watch over the lock file runs apart: neither a busy window nor a message stops it.
    std::thread vigia_;
    std::mutex mutexVigia_;
    std::condition_variable pararVigia_;
    bool vigiaParada_ = false;
    QString motivo_;
    QString motivoSinAviso_;
};

}  // namespace pi
