#pragma once

#include <QString>

namespace pi {

// The registration number of a grouping of producers: community "01", the province (2
// digits), the letter "A" and the number within the province (4 digits). Grids keep it
// compact (0104A1234) and show it as 01/04-A1234.

// The parts of a number in either form; empty parts when it is shorter. `tras` is all that
// follows the province as stored, the letter with the number ("A1234"), or a number of
// another form without it.
struct PartesRegistroApi {
    QString comunidad;
    QString provincia;
    QString numero;
    QString tras;
};
PartesRegistroApi PartesDeRegistroApi(const QString& registro);

// The compact number from its parts; the community part is always "01".
QString sRegistroApi(const QString& provincia, const QString& numero);

}  // namespace pi
