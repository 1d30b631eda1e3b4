#pragma once

#include <QString>
#include "common/Superficie.h"

#include <QStringList>

namespace pi {

// The constitution criterion chosen in the editor's option buttons; none, one or (never in
// the form) several may be on, and surface goes before UHCs before parcels.
struct CriterioConstitucion {
    bool superficie = false;
    bool uhc = false;
    bool parcela = false;
};

// The greenhouse band of a request: its greenhouse crops' total surface (added exactly)
// rounded to whole hectares, the mean per greenhouse (distinct parcel code) rounded
// likewise, both halves to even, and the limit that mean gives a technical service: 50 ha
// below 0.75, 65 ha up to 1.5, 80 ha above.
struct BandaInvernadero {
    qint64 total = 0;
    qint64 media = 0;
    qint64 limite = 0;
};
BandaInvernadero bandaInvernadero(const Superficie& superficie, qint64 invernaderos);

// The limits per technical service and crop of a production request: each technical service
// against the surface, UHC and parcel limits of each crop (REGLAMENTOS) it carries parcels of,
// the technical director's minimum load when there are several technical people, and the
// criterion each crop accepts. `verbo` is "exportar" or "imprimir"; `personas` the rows of the
// technical-services grid. Answers the messages of the first refusal (two for the director of
// regulations 20 and 27), empty when every service passes. Reads the rows in one grouped
// statement whatever the number of parcels; database failures are raised.
QStringList limitesServicios(const QString& verbo, qint64 codigo, int personas,
                             const CriterioConstitucion& criterio);

}  // namespace pi
