#pragma once

#include "platform/widgets/CampoTexto.h"
#include "platform/widgets/Controles.h"

#include <QDateEdit>
#include <QVariant>

#include <functional>

class QCalendarWidget;

namespace pi {

// The typed date field: a text field with the mask dd/mm/yyyy that may stay empty, and a
// button (or F4) that opens a calendar whose choice is written into it. What is typed is kept
// as typed, so a wrong or unfinished date can be checked and refused.
class CampoFecha : public CampoTexto {
    Q_OBJECT
  public:
    explicit CampoFecha(QWidget* padre = nullptr, const QString& nombre = {});

    // The date a text holds, read as every date text of the program is (text::leerFecha): a
    // whole "dd/mm/yyyy", a real day not before 1753; otherwise an invalid date.
    static QDate leer(const QString& texto);

    // The field's Text: what was typed, "" when no digit is.
    QString texto() const;
    // The validity indicator: true while the field is empty or holds a date `leer` takes.
    bool fechaValida() const;
    // The date, or a null value when there is none or it is not a date.
    QVariant valor() const;
    void ponValor(const QVariant& fecha);

    // The calendar the button opens (a popup of this field).
    QCalendarWidget* calendario();
    // What a screen reader calls the calendar, and its button, of the field it names so.
    static QString nombreCalendario(const QString& campo);

  protected:
    // An empty field is typed into from its first position, wherever the focus or a click
    // left the caret (past the mask's end, typed digits would be dropped).
    void keyPressEvent(QKeyEvent* evento) override;
    void focusInEvent(QFocusEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;

  private:
    void caretAlPrincipioSiVacio();
    void abrirCalendario();
    QCalendarWidget* calendario_ = nullptr;
};

// The date picker: a date or no date at all. Whether the user may leave it empty is a
// setting; the program can always empty it. Leaving it runs Validate, then LostFocus, as
// the edit fields do.
class SelectorFecha : public QDateEdit {
    Q_OBJECT
  public:
    explicit SelectorFecha(QWidget* padre = nullptr, const QString& nombre = {});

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
