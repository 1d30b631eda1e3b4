#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class QSocketNotifier;
class QTimer;

namespace pi {

// The single-copy guard of an installation. The copy that runs holds an exclusive lock on
// "pi.enmarcha" in the program folder for its whole run (the system drops it when the process
// ends, however it ends), so one copy works on the folder's files whatever the temporary folder
// of each user, and whoever the user. A later copy of the same user reaches it through a socket
// in that user's own private folder (direccionAviso), which no other account can take or reach,
// and hands over (the running copy comes to the front). Once its exit has begun (empezarSalida)
// the running copy says so there and takes no hand-over: a later copy waits until it has ended
// and goes on as the first.
class InstanciaUnica : public QObject {
    Q_OBJECT
  public:
    enum class Estado {
        Primera,       // this copy holds the installation and goes on
        Avisada,       // a copy of this user runs here and was asked to come to the front
        OtroUsuario,   // a copy of another user holds the installation: nobody to hand over to
        SinRespuesta,  // a copy runs here and did not take the hand-over in time
        SinBloqueo,    // the lock file cannot be opened or locked: see motivo()
        Interrumpida   // a SIGTERM came while this copy waited: it ends without a word
    };

    explicit InstanciaUnica(QObject* parent = nullptr);
    ~InstanciaUnica() override;

    // Takes the program folder's lock, or hands over to the copy of this user that runs there.
    // A copy that has just taken the lock may not listen yet: for up to `plazoMs` the lock and
    // the hand-over are tried again, so two copies started together end with one running.
    // While a copy of this user is closing here it waits for as long as that takes
    // (esperandoCierre), the window system's events still served.
    Estado ocupar(int plazoMs = 5000);
    // Why the lock could not be had, when ocupar() gave SinBloqueo, in the user's words.
    const QString& motivo() const { return motivo_; }
    // Why later copies cannot reach this one, which holds the installation ("" when they can).
    const QString& motivoSinAviso() const { return motivoSinAviso_; }

    // This copy's exit has begun: no more hand-overs; a copy started meanwhile waits until this
    // one has ended. The end of the event loop calls it too.
    void empezarSalida();

    static QString rutaBloqueo(const QString& carpeta);
    // Where this user's copy holding the folder listens: a socket in the user's private folder
    // named after the program folder's device and inode, so that the lock file can go and come
    // back under it (empty when the user has no private folder).
    static QString direccionAviso(const QString& carpeta);

  signals:
    // A later copy has handed over: the caller brings its window to the front.
    void activacionPedida();
    // ocupar() has begun to wait for a copy of this user that is closing here.
    void esperandoCierre();

  private:
    Estado avisar() const;
    bool saliendo() const;
    void escuchar();
    void atender();
    void vigilarBloqueo();

    QByteArray rutaBloqueo_;
    QString aviso_;
    int bloqueo_ = -1;
    int escucha_ = -1;
    int marcaSalida_ = -1;
    QSocketNotifier* notificador_ = nullptr;
    QTimer* vigia_ = nullptr;
    QString motivo_;
    QString motivoSinAviso_;
};

}  // namespace pi
