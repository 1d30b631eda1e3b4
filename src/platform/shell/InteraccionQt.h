#pragma once

#include "platform/core/Interaccion.h"
#include "platform/shell/Lanzador.h"

#include <functional>

namespace pi {

// The real interaction service: Qt dialogs and the desktop's associated programs, reached
// through its launcher (tests give one of their own). The program's own message box and
// error dialog are forms of the application, given as factories so that this layer does not
// depend on them.
class InteraccionQt : public Interaccion {
  public:
    using MensajePropio = std::function<QString(const QString& texto, const QString& tipo)>;
    using DialogoError = std::function<void(const InformeError&)>;

    InteraccionQt(MensajePropio mensaje = {}, DialogoError error = {}, Lanzador lanzador = {});

    Respuesta mensajeSistema(const QString& titulo, const QString& texto, Botones botones,
                             Icono icono) override;
    QString mensaje(const QString& texto, const QString& tipo) override;
    void informeError(const InformeError& informe) override;
    QString elegirFicheroAbrir(const DialogoFichero& dialogo) override;
    QString elegirFicheroGuardar(const DialogoFichero& dialogo) override;
    QString elegirCarpeta(const QString& titulo, const QString& carpetaInicial) override;
    bool abrirDocumento(const QString& rutaOUrl) override;
    bool abrirAyuda(const QString& ficheroAyuda, int contexto) override;
    void pitido() override;

  private:
    MensajePropio mensaje_;
    DialogoError error_;
    Lanzador lanzador_;
};

// "Bases de datos (*.mdb)|*.mdb" -> "Bases de datos (*.mdb)" in Qt's filter syntax.
QString filtroQt(const QString& filtro);

}  // namespace pi
