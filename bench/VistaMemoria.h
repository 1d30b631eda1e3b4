/*
 * Keeps every field's text and every check mark in two maps. texto and marcado read back what
 * ponTexto and ponMarcado wrote; a field never written reads as an empty string and an unwritten
 * mark as unchecked. ponDirector writes under "lblNomDirector", so the director can be read back
 * through texto. Focus, clearing, tabs and colours do nothing.
 */
#pragma once

// The editor's view for the benchmarks: its fields as a map; what the editor writes is kept,
// nothing is drawn.
#include "operator/VistaEditor.h"

#include <map>

namespace pi::bench {

class VistaMemoria : public VistaEditor {
  public:
    QString nombre() const override { return QStringLiteral("frmRegistroOperador"); }
    QString nombreControlActivo() const override { return {}; }
    QString texto(const QString& c) const override {
        auto i = textos.find(c);
        return i == textos.end() ? QString() : i->second;
    }
    void ponTexto(const QString& c, const QString& t) override { textos[c] = t; }
    QString etiqueta(const QString&) const override { return {}; }
    bool esEntero(const QString&) const override { return false; }
    void darFoco(const QString&) override {}
    bool marcado(const QString& c) const override {
        auto i = marcas.find(c);
        return i != marcas.end() && i->second;
    }
    void ponMarcado(const QString& c, bool m) override { marcas[c] = m; }
    void LimpiaForm(int) override {}
    void ConfigurarPestanasActividad() override {}
    void TratarCheck() override {}
    void ponColorPestanaActividades(unsigned) override {}
    void ponDirector(const QString& t) override { textos[QStringLiteral("lblNomDirector")] = t; }
    void ponDocumentosVisibles(bool) override {}
    std::map<QString, QString> textos;
    std::map<QString, bool> marcas;
};

}  // namespace pi::bench
