#pragma once

#include <QVariant>

#include <compare>
#include <optional>

namespace pi {

// A declared quantity (of an activity, an operator, a brand or a guarantee) in fixed point:
// whole ten-thousandths in 64 bits, so that sums and comparisons are exact. In binary floating
// point 33,33 + 33,33 + 33,34 comes out above 100.
class Cantidad {
  public:
    constexpr Cantidad() = default;
    static constexpr Cantidad deDiezmilesimas(qint64 d) {
        Cantidad c;
        c.d_ = d;
        return c;
    }
    constexpr qint64 diezmilesimas() const { return d_; }
    // A sum beyond the range fails with Desbordamiento.
    Cantidad& operator+=(Cantidad otra);
    friend Cantidad operator+(Cantidad a, Cantidad b) { return a += b; }
    friend constexpr auto operator<=>(Cantidad, Cantidad) = default;

  private:
    qint64 d_ = 0;
};

// A quantity as a cell or a stored column holds it: a number, or a text in the Spanish form
// read as text::leerNumero reads it ("1.234,50", "1234,5", "0.500", " 5\u00A0"). Texts are
// read only in that form: "329.015" is 329015 and "9e+05" no quantity, so a number is handed
// over as the number, never as its text. Nothing for Null or a blank text. A text that is no
// quantity fails with TiposNoCoinciden; a value beyond about 922 billion, with Desbordamiento.
// Digits past the fourth decimal round half to even.
std::optional<Cantidad> leerCantidad(const QVariant& valor);

// The number a quantity column stores for a cell: Null for Null or a blank text, the number
// itself, or the text read as leerCantidad reads it (all its digits kept). A text that is no
// quantity fails with TiposNoCoinciden.
QVariant cantidadAlmacenada(const QVariant& valor);

}  // namespace pi
