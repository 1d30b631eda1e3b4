#include "app/LongitudesRegistro.h"

namespace pi {

void CargarLongitudesRegistro(const QString& tipoActividad) {
    if (tipoActividad != QLatin1String("O") && tipoActividad != QLatin1String("M")) return;
    // The coverage per record type comes with the export's layouts; until then, none.
    gLongitudesRegistro = QMap<QString, int>();
}

}  // namespace pi
