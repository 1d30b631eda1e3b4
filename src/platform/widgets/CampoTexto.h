#pragma once

#include "platform/widgets/Controles.h"

#include <QColor>
#include <QLineEdit>

#include <functional>

class QAction;
class QIcon;

namespace pi {

// The single-line edit field of the forms: maximum length (QLineEdit's), digits-only input,
// read-only mode (a box the program fills: a click may still select its text, Tab passes it
// by; in a window only looked at, ponEnConsulta, a Tab stop that runs none of its handlers), a
// lookup button (also F4, not with Alt; off, neither), back colours for the normal and
// empty states, a Tag, and the Validate-then-LostFocus sequence on leaving.
// Events: textChanged (typed or set by the program), teclaPulsada, botonPulsado,
// alValidar, focoRecibido, focoPerdido.
class CampoTexto : public QLineEdit {
    Q_OBJECT
  public:
    explicit CampoTexto(QWidget* padre = nullptr, const QString& nombre = {});

    // Only 0 to 9 can be typed or pasted; the program may still set any text.
    void ponSoloDigitos(bool soloDigitos);
    bool soloDigitos() const { return soloDigitos_; }
    // Typed letters become capitals (through alPulsarTecla).
    void ponMayusculas();
    void ponBoton(bool boton);
    bool tieneBoton() const;
    // The picture on the lookup button (three dots unless given).
    void ponIconoBoton(const QIcon& icono);
    // What a screen reader says of the field with a button: how the keyboard opens what the
    // button opens ("F4 abre la lista" unless given).
    void ponDescripcionBoton(const QString& descripcion);

    // BackColor, NullColor (shown while the field is empty) and InvalidColor; an invalid
    // colour leaves the system's.
    void ponColorFondo(const QColor& color);
    void ponColorNulo(const QColor& color);
    void ponColorInvalido(const QColor& color);
    QColor colorFondo() const { return fondo_; }
    QColor colorNulo() const { return nulo_; }
    QColor colorInvalido() const { return invalido_; }

    // The field's Tag (the forms keep a lookup description in it).
    const QString& etiqueta() const { return etiqueta_; }
    void ponEtiqueta(const QString& etiqueta) { etiqueta_ = etiqueta; }

    // Validate on leaving: setting `cancelar` keeps the focus here and skips focoPerdido.
    std::function<void(bool& cancelar)>& alValidar() { return salida_.validar; }
    // A typed character (codigoCaracter); the handler may replace it, or swallow it with 0.
    // Keys held with Ctrl are editing shortcuts (select all, copy, paste …), not characters,
    // and Esc is the window's: they never reach it.
    std::function<void(int& codigo)> alPulsarTecla;
    // Text pasted (keys, context menu, middle button) or dropped goes through it first, then
    // into the field as the user's input. Before it, the text loses its control characters
    // (text::sinControles): a tab or a line break becomes a blank.
    std::function<QString(const QString& pegado)> alPegar;

  signals:
    void botonPulsado();
    void focoRecibido();
    void focoPerdido();

  protected:
    void changeEvent(QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void focusInEvent(QFocusEvent* evento) override;
    void focusOutEvent(QFocusEvent* evento) override;
    void contextMenuEvent(QContextMenuEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void dropEvent(QDropEvent* evento) override;

  private:
    void pintar();
    // What the field takes of a text pasted or dropped.
    QString pegado(const QString& texto) const;
    // Inserts the text of the clipboard in that mode (a QClipboard::Mode) as pegado says.
    void pegar(int modo);

    bool soloDigitos_ = false;
    QAction* boton_ = nullptr;
    QString descripcionBoton_;  // the description the button gave the field
    QColor fondo_;
    QColor nulo_;
    QColor invalido_;
    QString etiqueta_;
    SalidaCampo salida_;
};

}  // namespace pi
