#pragma once

#include "common/Busqueda.h"
#include "common/Comun.h"

#include <QAbstractButton>
#include <QString>

class QWidget;

namespace pi {

// The Text of the controls the forms read and write by name: edit fields, free texts, labels,
// combos and date fields ("" for no date, else "dd/MM/yyyy"). A control of another kind raises.
QString textoControl(const QWidget* control);
void ponTextoControl(QWidget* control, const QString& texto);

// Gives the holder's and the notification address fields of a request editor's header
// (fpCodPrv, fpCodMun and their "_Not" twins, and the delivery province fpCodPrv_Pre) their
// lookup descriptions: province and municipality with their name fields.
void EtiquetasDomicilios(QWidget* formulario);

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
    bool tecleado(const QString& control) const override;

  private:
    QWidget* formulario_;
};

// An editor's view of its window (VistaEditor, VistaSolicitudes) answered by the window's
// controls found by name: the window derives from this and says which widget it is.
template <class Vista>
class VistaPorNombres : public Vista {
  public:
    QString nombre() const override { return ventana()->objectName(); }
    QString nombreControlActivo() const override { return controles().nombreControlActivo(); }
    QString texto(const QString& c) const override { return controles().texto(c); }
    void ponTexto(const QString& c, const QString& t) override { controles().ponTexto(c, t); }
    QString etiqueta(const QString& c) const override { return controles().etiqueta(c); }
    bool esEntero(const QString& c) const override { return controles().esEntero(c); }
    void darFoco(const QString& c) override { controles().darFoco(c); }
    bool tecleado(const QString& c) const override { return controles().tecleado(c); }
    // A check box or option button is on; false for any other control.
    bool marcado(const QString& c) const override {
        auto* boton = qobject_cast<QAbstractButton*>(controles().control(c));
        return boton && boton->isChecked();
    }

  protected:
    virtual QWidget* ventana() const = 0;
    // The check box or option button of that name; raises for any other control.
    QAbstractButton* boton(const QString& c) const {
        auto* b = qobject_cast<QAbstractButton*>(controles().control(c));
        if (!b) fallar(errores::MiembroNoAdmitido, c);
        return b;
    }

  private:
    ControlesDeFormulario controles() const { return ControlesDeFormulario(ventana()); }
};

}  // namespace pi
