#pragma once
// The section tests' fixture with one saver run as a save runs it: in one transaction, kept
// only when the saver succeeds.
#include "app/Globales.h"
#include "platform/db/Database.h"

#include "Guardado.h"

namespace {

class Guardar : public Secciones {
  protected:
    bool guarda(Guardador saver) {
        Guardado g(e, v, *gAccesoDatos, solicitudDe(v), sec.get());
        db::Transaction tr(base.bd());
        const bool bien = saver(g);
        if (bien) tr.commit();
        return bien;
    }
    // The save driver over the same sections.
    GuardarSolicitud& driver() {
        if (!driver_) driver_ = std::make_unique<GuardarSolicitud>(e, v, ventana_);
        return *driver_;
    }
    QVariant valor(const QString& s, const QVariantList& valores = {}) {
        return base.bd().scalar(s, valores);
    }

  private:
    VentanaPrueba ventana_;
    std::unique_ptr<GuardarSolicitud> driver_;
};

}  // namespace
