#pragma once

// The user of a measured run: answers no, chooses nothing and counts what the program says
// (a run that was told something may not be the one measured).
#include "platform/core/Interaccion.h"

#include <memory>

namespace pi::bench {

class InteraccionQuieta : public Interaccion {
  public:
    Respuesta mensajeSistema(const QString&, const QString&, Botones, Icono) override {
        return Respuesta::No;
    }
    QString mensaje(const QString&, const QString&) override {
        ++mensajes;
        return {};
    }
    void informeError(const InformeError&) override { ++mensajes; }
    QString elegirFicheroAbrir(const DialogoFichero&) override { return {}; }
    QString elegirFicheroGuardar(const DialogoFichero&) override { return {}; }
    QString elegirCarpeta(const QString&, const QString&) override { return {}; }
    bool abrirDocumento(const QString&) override { return false; }
    bool abrirAyuda(const QString&, int) override { return false; }
    void pitido() override {}
    int mensajes = 0;
};

// Installed for a scope, the previous service put back after it.
struct InteraccionQuietaInstalada {
    InteraccionQuietaInstalada() : anterior(fijarInteraccion(std::make_unique<InteraccionQuieta>())) {}
    ~InteraccionQuietaInstalada() { fijarInteraccion(std::move(anterior)); }
    InteraccionQuietaInstalada(const InteraccionQuietaInstalada&) = delete;
    InteraccionQuietaInstalada& operator=(const InteraccionQuietaInstalada&) = delete;
    std::unique_ptr<Interaccion> anterior;
};

}  // namespace pi::bench
