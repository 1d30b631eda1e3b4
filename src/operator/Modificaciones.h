#pragma once

namespace pi {

class VistaEditor;

// The declared modifications and attached documentation of a request: each box or text of
// the documents tab with the column of SOL_PARAMETROS_DOC_MODIFICACION that stores it, in the
// order they are read and written. A box is stored 'S' ticked or 'N' not.
struct CasillaModificacion {
    const char* columna;
    const char* control;
    bool esTexto = false;
};
inline constexpr CasillaModificacion kModificaciones[] = {
    {"T_CHECKESTATUTOS", "SSCheckESTATUTOS"},
    {"T_CHECKCONSEJO", "SSCheckCONSEJO"},
    {"T_CHECKREPRESENTANTE", "SSCheckREPRESENTANTE"},
    {"T_CHECKSOCIALES", "SSCheckSOCIALES"},
    {"T_CHECKPRODUCTORES", "SSCheckPRODUCTORES"},
    {"T_CHECKPARCELAS", "SSCheckPARCELAS"},
    {"T_CHECKSSTT", "SSCheckSSTT"},
    {"T_CHECKENTIDADCERT", "SSCheckENTIDAD"},
    {"T_CHECKCULTIVOS", "SSCheckCULTIVOS"},
    {"T_CHECKOTRAS", "SSCheckOTRAS"},
    {"T_OTRAS", "txtOtras", true},
    {"T_MODIFICACIONES", "txtModificaciones", true},
    {"T_DOCESTATUTOS", "SSDOCESTATUTOS"},
    {"T_DOCCONSEJO", "SSDOCCONSEJO"},
    {"T_DOCREPRESENTANTE", "SSDOCREPRESENTANTE"},
    {"T_DOCCONTRATO", "SSDOCCONTRATO"},
    {"T_DOCZERVAMOVIL", "SSDOCZERVAMOVIL"},
    {"T_DOCAUDITORIA", "SSDOCAUDITORIA"},
    {"T_DOCSSTT", "SSDOCSSTT"},
    {"T_DOCOTRAS", "SSDOCOTRAS"},
    {"T_OTRAS2", "txtOtras2", true},
};

// Writes the declaration of the request shown: its one row, inserted the first time and
// updated afterwards, whatever the activity kind and whether the frames are shown. A failure
// is reported ("bGuardarParametrosDocModificacion") and gives false, so the header save can
// stop there.
bool bGuardarParametrosDocModificacion(const VistaEditor& vista);

}  // namespace pi
