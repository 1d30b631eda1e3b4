#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

namespace pi {

// The single-copy guard: the first copy of the program listens on a local socket named after
// the application title and the user; a later copy that reaches it hands over (the first
// copy is asked to bring its window to the front) and ends.
class InstanciaUnica : public QObject {
    Q_OBJECT
  public:
    // `nombre` "" takes nombrePorDefecto(); tests give names of their own.
    explicit InstanciaUnica(const QString& nombre = {}, QObject* parent = nullptr);
    ~InstanciaUnica() override;

    // The application title and the user's id: one running copy per user.
    static QString nombrePorDefecto();
    const QString& nombre() const { return nombre_; }

    // True when a running copy was reached and told to come to the front.
    bool avisarCopiaEnMarcha();
    // Makes this the running copy, which later copies reach. False when the socket could
    // not be set up (the program then runs without the guard).
    bool escuchar();

  signals:
    // A later copy has handed over: the caller brings its window to the front.
    void activacionPedida();

  private:
    QString nombre_;
    QLocalServer* servidor_ = nullptr;
};

}  // namespace pi
