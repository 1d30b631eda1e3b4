#pragma once

#include "platform/rejilla/Rejilla.h"

#include <QString>

#include <map>

namespace pi::test {

// A section toolbar without widgets: the tools switched on or off by key (a tool never set
// counts as on).
class BarraPrueba : public Barra {
  public:
    void habilitarHerramienta(const QString& c, bool h) override { tools[c] = h; }
    bool herramientaHabilitada(const QString& c) const override {
        auto i = tools.find(c);
        return i == tools.end() || i->second;
    }
    void ponVisibleHerramienta(const QString&, bool) override {}
    void ponRedibujar(bool) override {}
    bool on(const char* c) const { return herramientaHabilitada(QString::fromLatin1(c)); }
    std::map<QString, bool> tools;
};

}  // namespace pi::test
