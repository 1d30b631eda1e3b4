#pragma once

#include <QColor>
#include <QFontMetricsF>
#include <QHash>
#include <QRect>
#include <QString>

#include <array>
#include <memory>
#include <vector>

class QPainter;

namespace pi::report {

// The font the layouts call Arial: metric-compatible, so texts take the room they were laid out
// for.
inline constexpr const char* kFuenteArial = "Liberation Sans";

enum class TipoElemento {
    Texto,         // one line (or several, `multilinea`) in its box; never letters cut flat
    Marca,         // a tick: its text ("x" or nothing) centred in its box
    Mascara,       // an opaque white rectangle hiding what was drawn before it
    Linea,         // from the box's top left to its bottom right corner
    Marco,         // the box's outline, with rounded corners when `radio` is not 0
    Imagen,        // the page image: its own items, drawn from the box's corner
    CodigoBarras,  // Code 128 of its text, filling the box
};

enum class Alineacion { Izquierda, Centro, Derecha };

// The smallest size a long value is printed at before it is cut.
inline constexpr double kPuntosLegibles = 6;

// One item of a page layout; position and size in twips from the band's top left corner.
struct Elemento {
    QString nombre;
    TipoElemento tipo = TipoElemento::Texto;
    QRect caja;
    QString texto;
    double puntos = 8.5;
    bool negrita = false;
    bool subrayado = false;
    QColor color = Qt::black;  // text, lines and outlines
    Alineacion alineacion = Alineacion::Izquierda;
    bool multilinea = false;
    // Above 0: a text too long for its box is printed smaller, down to this size, and only
    // then cut with a "…" where it is cut (in a box of several lines, its last line).
    double puntosMinimos = 0;
    // A number (a count, a surface, a code) is never cut: one that does not fit at
    // `puntosMinimos` is made smaller still until it does.
    bool numero = false;
    // A list of values separated by ", " (a request's crops) is never cut either, since a value
    // cut off is not declared, and no value is split across lines: the values that do not fit on
    // its box's line go on in further lines down its free room, from under the box's left while
    // they all fit there at its size, else across the room's whole width; only then are they
    // made smaller, past `puntosMinimos` if need be. A first value wider than the box's line
    // leaves that line empty and starts the further lines. After a line break its text holds the
    // note that the rest goes on elsewhere (partirTexto), printed on a line of its own after the
    // values.
    bool lista = false;
    // The free room of the page that a text too long for its box takes before it is made
    // smaller. One line widens across it: it is around the box, holding it. A list's further
    // lines go down it: it is below the box, where no other text shares their lines. Empty:
    // none.
    QRect libre;
    bool punteada = false;  // lines and outlines
    int grosor = 10;        // pen width of lines and outlines, in twips
    int radio = 0;          // corner radius of an outline, in twips
    std::shared_ptr<const std::vector<Elemento>> dibujo;  // the page image's items
};

using Diseno = std::vector<Elemento>;

// Paints the items in their order (a later one over an earlier one) on a painter whose unit
// is the twip. Items of the band from `desde` (twips) down to `hasta` are painted moved up by
// `desde`: a band longer than a page is printed page by page.
void pintarDiseno(QPainter& p, const Diseno& diseno, int desde = 0, int hasta = 1 << 30);
void pintarElemento(QPainter& p, const Elemento& e);

// The text of a list item: its values joined by ", ". A comma and blank inside a value keep the
// blank unbreakable, so the list never takes them for the break between two values; a line break
// inside a value is a blank.
QString textoLista(const QStringList& valores);

// A text for a box of several lines (`e`, its text and sizes) that must reach the paper whole:
// `enCaja` what the box prints, `resto` what goes on elsewhere. When the box holds the whole text
// at a size from its own down to `puntosMinimos`, that is all of it and `resto` is empty;
// otherwise the lines the box holds at `puntosMinimos`, the last of them given to `nota`, and
// `resto` the text from the first line left out. Stored line breaks are kept as "\n", tabs as
// blanks. A list (`lista`) is split between whole values, as it prints: when it does not fit even
// at `puntosMinimos`, `enCaja` holds the most values that fit there with `nota` on the line after
// them, and `resto` the values after those. `alto`: the twips `enCaja`'s lines take down the box.
struct TextoPartido {
    QString enCaja;
    QString resto;
    int alto = 0;
};
TextoPartido partirTexto(const Elemento& e, const QString& nota);

// The width in twips of one line of text as a text item of that size draws it, to lay boxes
// out by what they will hold. Items are drawn without kerning, so a text is as wide as its
// letters, each measured once: thousands of values cost little.
class MedidaTexto {
  public:
    MedidaTexto(double puntos, bool negrita);
    double ancho(const QString& t);

  private:
    double letra(QChar c);

    QFontMetricsF medidas_;
    std::array<double, 256> latin1_;  // negative: not measured yet
    QHash<char16_t, double> otras_;
};

}  // namespace pi::report
