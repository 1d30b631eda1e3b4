#pragma once

#include "operator/CargaSecciones.h"
#include "operator/EstadoEditor.h"
#include "operator/GuardarSolicitud.h"
#include "operator/ValidacionSolicitud.h"
#include "operator/VistaEditor.h"
#include "platform/rejilla/RejillaMatriz.h"

#include <array>
#include <map>
#include <memory>

namespace pi::bench {

// The editor's fields as a map: what the loaders write is kept, nothing is drawn.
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

// A window that lets every save through its checks.
class VentanaQuieta : public VentanaGuardado {
  public:
    bool bValidarControles() override { return true; }
    bool Validar() override { return true; }
    bool productoresActivos() const override { return false; }
    void validarCampo(const QString&, bool&) override {}
    QString director() const override { return {}; }
};

// Every section of the editor shown by a grid over its data, with its columns.
inline void ponRejillas(EstadoEditor& estado, std::array<RejillaMatriz, 12>& rejillas) {
    size_t i = 0;
    for (const Seccion& s : estado.secciones()) {
        for (const QString& k : clavesRejilla(s.rejilla)) rejillas[i].anadirColumna(k);
        rejillas[i].ponDatos(&s.estado->datos);
        estado.ponControles(s.numero, &rejillas[i], nullptr);
        ++i;
    }
}

// The parcels section of request 1's olive activity (300, regulation 10) over a grid without a
// window, with the request's save; the database must hold request 1.
struct ParcelasSinVentana {
    EstadoEditor estado;
    RejillaMatriz rejilla;
    VistaMemoria vista;
    VentanaQuieta ventana;
    std::unique_ptr<GuardarSolicitud> guardar;

    ParcelasSinVentana() {
        estado.sTipoActividad = QStringLiteral("O");
        estado.lblCodReg = QStringLiteral("10");
        estado.lblCodProd = QStringLiteral("300");
        vista.textos[QStringLiteral("fpCodigo")] = QStringLiteral("1");
        for (const QString& k : clavesRejilla(QStringLiteral("jgrExplotaciones")))
            rejilla.anadirColumna(k);
        rejilla.ponDatos(&estado.datos(numero_rejilla::RejillaExplotaciones).datos);
        estado.ponControles(numero_rejilla::RejillaExplotaciones, &rejilla, nullptr);
        guardar = std::make_unique<GuardarSolicitud>(estado, vista, ventana);
    }
    ParcelasSinVentana(const ParcelasSinVentana&) = delete;
    ParcelasSinVentana& operator=(const ParcelasSinVentana&) = delete;
};

}  // namespace pi::bench
