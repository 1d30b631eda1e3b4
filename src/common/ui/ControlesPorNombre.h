#pragma once

#include "common/Busqueda.h"

#include <QString>

class QWidget;

namespace pi {

// The Text of the controls the forms read and write by name: edit fields, free texts, labels,
// combos and date fields ("" for no date, else "dd/MM/yyyy"). A control of another kind raises.
QString textoControl(const QWidget* control);
void ponTextoControl(QWidget* control, const QString& texto);

// A form's controls found by their object names, for the lookups and the clearing of a form.
class ControlesDeFormulario : public ControlesFormulario {
  public:
    explicit ControlesDeFormulario(QWidget* formulario) : formulario_(formulario) {}

    // The control with that name; a name the form lacks raises ControlInexistente.
    QWidget* control(const QString& nombre) const;

    QString nombre() const override;
    QString nombreControlActivo() const override;
    QString texto(const QString& control) const override;
    void ponTexto(const QString& control, const QString& texto) override;
    QString etiqueta(const QString& control) const override;
    bool esEntero(const QString& control) const override;
    void darFoco(const QString& control) override;

  private:
    QWidget* formulario_;
};

}  // namespace pi
