#pragma once

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QRect>
#include <QStringView>

#include <array>

class QAbstractItemView;
class QIcon;
class QLabel;
class QTableView;
class QWidget;

namespace pi::estilo {

// Window layouts are given in twips (1/1440 inch), turned into pixels of the screen's
// resolution (15 twips to a pixel at 96 dpi).
int twips(int t);
QRect rectTwips(int izquierda, int arriba, int ancho, int alto);
// A width in twips meant for text (a grid column), laid out for a font whose digits are 90
// twips wide (6 pixels at 96 dpi): in pixels it holds as many digits of the widget's font.
int anchoTexto(const QWidget* widget, int twips);

// What a list's column is made wide enough for when it is filled: its heading and the values of
// its first rows (more than a screen shows). A value longer than kTwipsTextoLargo (as
// anchoTexto measures it) may end in "…" in a column of a narrower design: no number or code
// is that long.
inline constexpr int kFilasMedidas = 100;
inline constexpr int kTwipsTextoLargo = 4500;
// The room a cell of a table view takes beside its text: the style's margins and the grid line.
int margenCelda(const QTableView* vista);
// The width a cell of a table view needs to show a text whole in the view's font; a text wider
// than `tope` pixels is counted as `tope` wide.
int anchoCelda(const QTableView* vista, const QString& texto, int tope);
// The same with the view's font and cell margin already at hand (margenCelda).
int anchoCelda(const QFontMetricsF& letra, int margen, const QString& texto, int tope);
// The width a table view's column needs to show its heading whole (0 for a hidden heading).
int anchoTitulo(const QTableView* vista, int columna);
// A text's width counted as the sum of its characters' advances in a font, each Latin-1
// character's advance worked out once: at a fraction of the cost of laying the text out, close
// to what it gives (kerning aside). Negative for a text with a control character, which the font
// draws as it decides, or one outside Latin-1: such a text has to be laid out.
class AvancesLetras {
  public:
    explicit AvancesLetras(const QFont& letra);
    const QFontMetricsF& medida() const { return medida_; }
    qreal suma(QStringView texto) const;

  private:
    QFontMetricsF medida_;
    std::array<qreal, 256> avances_{};
};
// How many texts these functions have measured since the program started: the work a grid's
// widths cost, which the checks of its refreshes count.
long long textosMedidos();

// The shell's colours: light background &H00DCEBEF&, dark green titles &H00004000&.
inline QColor colorFondo() {
    return QColor(0xEF, 0xEB, 0xDC);
}
inline QColor colorTitulos() {
    return QColor(0x00, 0x40, 0x00);
}

QFont fuente(const QString& familia, qreal puntos, bool negrita = false);
// Shows where the focus is in a grid or a list, over what its view painted: a frame around
// `marco` (its current cell, or its whole view when it has none, as without rows) in the text
// colour, whatever the style draws. `zona` is the part of the view being painted.
void enmarcarFoco(QAbstractItemView* vista, const QRect& marco, const QRect& zona);
// The same frame around `marco` on any control, drawn while it paints itself.
void enmarcarFoco(QWidget* control, const QRect& marco, const QRect& zona);
// The three dots of a picker's button (code fields, grid cells).
QIcon iconoBusqueda();
// The window's background in the shell's light colour.
void pintarFondo(QWidget* ventana);
// Text in the dark green of titles and labels.
void pintarTitulo(QWidget* control);
// A read-only value box: the system's window colour and a single border.
void pintarCajaValor(QWidget* control);
// Centres a window on the screen it is on.
void centrarEnPantalla(QWidget* ventana);
// A window no larger than the free area of its screen (without the desktop's panels), with
// its frame, then centred in it. Before the window is shown its frame is not known: a title
// bar and borders of common desktops are counted instead.
void ajustarAPantalla(QWidget* ventana);

// The shell's dialogs: fixed size (in twips), no minimise or maximise box, light background.
inline constexpr Qt::WindowFlags kVentanaFija = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint |
                                                Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                                                Qt::CustomizeWindowHint;
void prepararVentana(QWidget* ventana, const char* nombre, int anchoTwips, int altoTwips);
// A dark green label.
QLabel* etiqueta(QWidget* padre, const char* nombre, const QString& texto, const QRect& sitio,
                 const QFont& fuente);

}  // namespace pi::estilo
