#pragma once

#include "detail/Explotacion.h"

#include <QObject>

class QWidget;

namespace pi {

class CampoTexto;

// The province and municipality fields of a parcel's editor, with their lists, leave handlers
// and the province check (the rules of ServiciosExplotacion.h). The municipality is its
// cadastral code within the province. The fields belong to the form; this only wires them.
class CamposUbicacion : public QObject {
  public:
    CamposUbicacion(QWidget* formulario, CampoTexto* codPrv, CampoTexto* provincia,
                    CampoTexto* codMun, CampoTexto* municipio);

    // The four fields into `v`, and back from it (the province written keeps the
    // municipality).
    void leer(ValoresExplotacion& v) const;
    void aplicar(const ValoresExplotacion& v);
    // A refusal: the focus to its field, then its message. True when there was one.
    bool rechazar(const std::optional<Rechazo>& r) const;

    // The province check (the code field's Validate).
    void validarProvincia(bool& cancelar);
    // The lists (button or F4).
    void buscarProvincia();
    void buscarMunicipio();

    // Set while the editor itself writes the province code, which then keeps the municipality.
    bool bAsignandoProvincia = false;
    // Set while the municipality list runs: a code not found on leaving shows no message.
    bool bBuscandoMunicipio = false;

  private:
    QWidget* formulario_;
    CampoTexto* codPrv_;
    CampoTexto* provincia_;
    CampoTexto* codMun_;
    CampoTexto* municipio_;
};

}  // namespace pi
