#pragma once

#include "detail/ui/FormularioDetalle.h"

namespace pi {

// A detail editor of a row that belongs to the selected activity and declares a quantity of
// its product: the quantity field, the product's unit beside it and their checks.
class FormularioCantidad : public FormularioDetalle {
    Q_OBJECT
  public:
    void LetCodProducto(const QVariant& valor) override { sCodProducto_ = valor.toString(); }

    // Leaving the quantity: two decimals and thousands points.
    void fpCantidad_Validate(bool& cancelar);

    CampoTexto* fpCantidad = nullptr;
    CampoTexto* fpUnidad = nullptr;

  protected:
    using FormularioDetalle::FormularioDetalle;

    const QString& codProducto() const { return sCodProducto_; }

    // Enabled and painted, then the lists, the row (modes 2 and 3) and the unit.
    void cargarControles() override;
    // The lists the row's values are chosen from.
    virtual void cargarListas() {}
    bool tituloPorModo() const override { return false; }

    // The quantity (`enteros` integer digits at most) and the unit fields, in this order.
    void crearCantidad(const QString& etiqueta, int enteros);
    // The unit of the handed product; the row's own unit is never read.
    void cargarUnidad();
    // The row's quantity, shown as the field leaves it.
    void cargarCantidad();
    void pintarCantidad();
    // The quantity is required and above zero; a refusal shows its message and focuses it.
    bool bValidarCantidad();
    // A new row whose key the grid refused: the key field takes the focus, otherwise the
    // quantity does.
    bool bClaveRechazada() const { return modo() == ModoDetalle::Nuevo && etapaRechazada() == 0; }

  private:
    QString sCodProducto_;
};

}  // namespace pi
