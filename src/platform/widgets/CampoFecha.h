#pragma once

#include "platform/widgets/Controles.h"

#include <QDateEdit>
#include <QVariant>

#include <functional>

namespace pi {

// The date picker: a date or no date at all. Whether the user may leave it empty is a
// setting; the program can always empty it. Leaving it runs Validate, then LostFocus, as
// the edit fields do.
class CampoFecha : public QDateEdit {
    Q_OBJECT
  public:
    explicit CampoFecha(QWidget* padre = nullptr, const QString& nombre = {});

    // The date, or a null value when there is none.
    QVariant valor() const;
    void ponValor(const QVariant& fecha);
    bool vacio() const;

    bool permiteVacio() const { return permiteVacio_; }
    void ponPermiteVacio(bool permite);

    std::function<void(bool& cancelar)>& alValidar() { return salida_.validar; }

  signals:
    void valorCambiado();
    void focoRecibido();
    void focoPerdido();

  protected:
    void keyPressEvent(QKeyEvent* evento) override;
    void focusInEvent(QFocusEvent* evento) override;
    void focusOutEvent(QFocusEvent* evento) override;

  private:
    void ajustarMinimo();
    bool permiteVacio_ = true;
    SalidaCampo salida_;
};

}  // namespace pi
