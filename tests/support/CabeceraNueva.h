#pragma once

#include "operator/VistaEditor.h"

#include <utility>

namespace pi::test {

// The header of a new operator request for a legal person, as the user types it: enough for
// the save (its campaign and criterion aside, which a production request also asks for).
inline void teclearCabeceraJuridica(VistaEditor& editor) {
    for (const auto& [campo, valor] : {std::pair{"fpCifNif", "B12345674"},
                                       {"fpNombre", "Hortalizas del Sur"},
                                       {"fpCodPrv_Pre", "41"},
                                       {"fpDomicilio", "C/ Mayor 1"},
                                       {"fpCodPrv", "41"},
                                       {"fpCodMun", "5"},
                                       {"fpCP", "41001"},
                                       {"fpTfno", "600000000"},
                                       {"fpEMail", "hortalizas@campo.es"},
                                       {"fpEntCert_NC", "EC1"},
                                       {"fpAp1Rep", "Ruiz"},
                                       {"fpAp2Rep", "Gómez"},
                                       {"fpNombreRep", "Ana"},
                                       {"fpCifRep", "12345678Z"},
                                       {"fpDomicilio_Not", "C/ Mayor 1"},
                                       {"fpCodPrv_Not", "41"},
                                       {"fpCodMun_Not", "5"},
                                       {"fpCP_Not", "41001"},
                                       {"fpTfno_Not", "600000000"}})
        editor.ponTexto(QString::fromUtf8(campo), QString::fromUtf8(valor));
}

}  // namespace pi::test
