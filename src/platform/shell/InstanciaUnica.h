#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class QSocketNotifier;

namespace pi {

// The single-copy guard of an installation. The copy that runs holds an exclusive lock on
// "pi.enmarcha" in the program folder for its whole run (the system drops it when the process
// ends, however it ends), so one copy works on the folder's files whatever the temporary folder
// of each user. It listens on a socket of the system's abstract namespace named after that file
// (direccionAviso), so the folder's path, however long, does not matter; a later copy of the
// same user reaches it there and hands over (the running copy comes to the front). Once its
// exit has begun (empezarSalida) it takes no hand-over: a later copy waits until it has ended
// and goes on as the first.
class InstanciaUnica : public QObject {
    Q_OBJECT
  public:
    enum class Estado {
        Primera,       // this copy holds the installation and goes on
        Avisada,       // a copy of this user runs here and was asked to come to the front
        OtroUsuario,   // a copy runs here for another user: there is nobody to hand over to
        SinRespuesta,  // a copy runs here and did not take the hand-over in time
        SinBloqueo,    // the lock file cannot be opened or locked: see motivo()
        Interrumpida   // a SIGTERM came while this copy waited: it ends without a word
    };

    explicit InstanciaUnica(QObject* parent = nullptr);
    ~InstanciaUnica() override;

    // Takes the program folder's lock, or hands over to the copy that holds it. A copy that
    // has just taken the lock may not listen yet: for up to `plazoMs` the lock and the
    // hand-over are tried again, so two copies started together end with one running. While
    // the copy that holds it is ending, it waits for as long as that takes.
    Estado ocupar(int plazoMs = 5000);
    // Why the lock could not be had, when ocupar() gave SinBloqueo, in the user's words.
    const QString& motivo() const { return motivo_; }

    // This copy's exit has begun: no more hand-overs; a copy started meanwhile waits until this
    // one has ended. The end of the event loop calls it too.
    void empezarSalida();

    static QString rutaBloqueo(const QString& carpeta);
    // Where the copy holding the folder's lock file listens: a name in the abstract namespace
    // made of the file's device and inode (empty while there is no such file).
    static QByteArray direccionAviso(const QString& carpeta);

  signals:
    // A later copy has handed over: the caller brings its window to the front.
    void activacionPedida();

  private:
    Estado avisar(const QByteArray& direccion);
    void escuchar(const QByteArray& direccion);
    void atender();

    int bloqueo_ = -1;
    int escucha_ = -1;
    QSocketNotifier* aviso_ = nullptr;
    QString motivo_;
};

}  // namespace pi
