#pragma once
// The section tests' fixture with one saver run as a save runs it: in one transaction, kept
// only when the saver succeeds.
#include "app/Globales.h"
#include "operator/GuardadoSeccion.h"
#include "platform/db/Database.h"

#include "Secciones.h"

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
    QVariant valor(const QString& s, const QVariantList& valores = {}) {
        return base.bd().scalar(s, valores);
    }
};

}  // namespace
