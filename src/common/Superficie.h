#pragma once

#include <QString>
#include <QVariant>

#include <compare>
#include <optional>

namespace pi {

// The unit of a surface (C_UNIDAD of the parcel tables), read one way wherever a surface is
// added, compared, checked or exported: hectares when, without the spaces around it and in
// any case, it is "HAS." ("HAS.", "has.", " Has. "); square metres for any other unit and for
// none. So a parcel is never hectares in one place and square metres in another.
bool esHectareas(const QVariant& unidad);
// The same reading as a condition on the unit column `unidad` of a statement.
QString sqlEsHectareas(const QString& unidad);
// For a statement that adds surfaces in the database (numbers only): two sums of the column
// `superficie`, in whole millionths of its unit, of the rows in hectares and of those in
// square metres; Superficie::deSumas reads them.
QString sqlSumasSuperficie(const QString& superficie, const QString& unidad);

// The code the export writes for a unit read as hectares, whatever its case or spaces.
inline constexpr const char* kCodigoHectareas = "HAS.";

// A surface in hectares, exact: whole millionths of a square metre (ten-thousandths of a
// millionth of a hectare), so that surfaces stored with six decimals in either unit add and
// compare without loss: 12,345678 HAS. and 0,5 M2 make 12,345728 HAS. In binary floating
// point, or cut to four decimals, 0,333333 + 0,333333 + 0,333334 is not 1. Held in 128 bits:
// no sum of stored surfaces overflows.
class Superficie {
  public:
    Superficie() = default;
    // A surface as stored, in its unit: a number, or a text in the Spanish form ("1.234,5")
    // as the number it reads as, to the sixth decimal of the unit, rounded as the database's
    // ROUND does (half away from zero). Nothing for Null, a blank text or a text that is no
    // number. A value of more than nine billion in its unit fails with Desbordamiento.
    static std::optional<Superficie> de(const QVariant& numero, const QVariant& unidad);
    // The two sums of sqlSumasSuperficie (Null is none).
    static Superficie deSumas(const QVariant& millonesimasHectarea,
                              const QVariant& millonesimasMetro);
    // `hectareas` units of 10^-decimales hectares (0 to 10 places): (225, 1) is 22,5 ha.
    static Superficie deHectareas(qint64 hectareas, int decimales = 0);

    Superficie& operator+=(const Superficie& otra) {
        v_ += otra.v_;
        return *this;
    }
    friend Superficie operator+(Superficie a, const Superficie& b) { return a += b; }
    friend bool operator==(const Superficie& a, const Superficie& b) { return a.v_ == b.v_; }
    friend std::strong_ordering operator<=>(const Superficie& a, const Superficie& b) {
        return a.v_ < b.v_   ? std::strong_ordering::less
               : a.v_ > b.v_ ? std::strong_ordering::greater
                             : std::strong_ordering::equal;
    }

    // In hectares with the decimal comma, every digit and no trailing zero, never grouped nor
    // in exponent form: "12,345728", "2,5", "0,00005", "3".
    QString texto() const;
    // Rounded half away from zero to `decimales` places (0 to 10), trailing zeros left out:
    // 1234,5678 m2 at four is "0,1235".
    QString texto(int decimales) const;
    // Rounded half away from zero to exactly `decimales` places (0 to 10): "1234,57", "0,50".
    QString fijo(int decimales) const;
    // Whole hectares, a half to the even one.
    qint64 hectareasEnteras() const;
    // The nearest double, for what only shows it.
    double hectareas() const;

  private:
    using Entero = __int128;
    explicit Superficie(Entero v) : v_(v) {}
    Entero v_ = 0;  // millionths of a square metre
};

}  // namespace pi
