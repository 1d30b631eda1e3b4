#pragma once

namespace pi {

// The field colours, as numbers with blue in the high byte. All three states of an edit field
// (normal, empty, invalid) take the colour of the field's role.
inline constexpr unsigned kColorObligatorio = 0xC0FFFF;  // light yellow: the user must fill it
inline constexpr unsigned kColorSoloLectura =
    0xDCEBEF;  // the forms' background: filled by a lookup
// The system's window background: optional fields, and required ones that stop being so.
inline constexpr unsigned kColorNormal = 0x80000005;

// Numbers with the high bit set name a colour of the system rather than a colour of their own.
constexpr bool esColorSistema(unsigned color) {
    return (color & 0x80000000u) != 0;
}

}  // namespace pi
