#pragma once

#include "api/VistaSolicitudes.h"

#include <QMap>
#include <QString>

namespace pi::test {

// The recognition request editor's window as its core sees it, without widgets: texts and
// marks by name, every form check passing.
class VistaSolicitudesPrueba : public VistaSolicitudes {
  public:
    QString nombre() const override { return QStringLiteral("frmSolicitudes"); }
    QString nombreControlActivo() const override { return {}; }
    QString texto(const QString& c) const override { return textos.value(c); }
    void ponTexto(const QString& c, const QString& t) override { textos[c] = t; }
    QString etiqueta(const QString&) const override { return {}; }
    bool esEntero(const QString&) const override { return false; }
    void darFoco(const QString&) override {}
    bool marcado(const QString& c) const override { return marcas.value(c); }
    void ponMarcado(const QString& c, bool m) override { marcas[c] = m; }
    void LimpiaForm(int) override {}
    void optPerJuridica_Click() override {}
    void MostrarPrimeraPestana() override {}
    void Salir() override {}
    void Acercade() override {}
    // As the form's: the validation flag set, the field being edited passing.
    bool bValidarControles() override {
        gValidacionCorrecta = true;
        return true;
    }
    bool Validar() override { return true; }

    QMap<QString, QString> textos;
    QMap<QString, bool> marcas;
};

}  // namespace pi::test
