#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

namespace pi {

// The single-copy guard of an installation. The copy that runs holds an exclusive lock on
// "pi.enmarcha" in the program folder for its whole run (the system drops it when the process
// ends, however it ends), so one copy works on the folder's files whatever the temporary folder
// of each user. It listens beside it, on "pi.enmarcha.sock", only for its own user; a later
// copy of that user reaches it there and hands over (the running copy comes to the front).
class InstanciaUnica : public QObject {
    Q_OBJECT
  public:
    enum class Estado {
        Primera,       // this copy holds the installation and goes on
        Avisada,       // a copy of this user runs here and was asked to come to the front
        OtroUsuario,   // a copy runs here for another user: there is nobody to hand over to
        SinRespuesta,  // a copy runs here and did not take the hand-over in time
        SinBloqueo     // the lock file cannot be opened or locked: see motivo()
    };

    explicit InstanciaUnica(QObject* parent = nullptr);
    ~InstanciaUnica() override;

    // Takes the program folder's lock, or hands over to the copy that holds it. A copy that
    // has just taken the lock may not listen yet: for up to `plazoMs` the lock and the
    // hand-over are tried again, so two copies started together end with one running.
    Estado ocupar(int plazoMs = 5000);
    // Why the lock could not be had, when ocupar() gave SinBloqueo.
    const QString& motivo() const { return motivo_; }

    static QString rutaBloqueo(const QString& carpeta);
    static QString rutaAviso(const QString& carpeta);

  signals:
    // A later copy has handed over: the caller brings its window to the front.
    void activacionPedida();

  private:
    Estado avisar(const QString& carpeta);
    void escuchar(const QString& carpeta);

    int bloqueo_ = -1;
    QLocalServer* servidor_ = nullptr;
    QString motivo_;
};

}  // namespace pi
