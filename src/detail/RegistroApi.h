#pragma once

#include <QString>

namespace pi {

// The registration number of a grouping of producers: community "01", the province (2
// digits), the letter "A" and the number within the province (4 digits). Grids keep it
// compact (0104A1234) and show it as 01/04-A1234.

// The province and number parts of a number in either form; empty parts when it is shorter.
struct PartesRegistroApi {
    QString provincia;
    QString numero;
};
PartesRegistroApi PartesDeRegistroApi(const QString& registro);

// The compact number from its parts; the community part is always "01".
QString sRegistroApi(const QString& provincia, const QString& numero);

}  // namespace pi
