// The records of the request's sections. Each writer's place in the file and in the progress
// is already the driver's; a writer that has no records yet writes nothing and succeeds.
#include "export/Registros.h"

namespace pi {

bool ExportaServiciosTecnicos(ContextoExportacion& /*c*/) {
    return true;
}

bool ExportaUHCs(ContextoExportacion& /*c*/) {
    return true;
}

bool ExportaProductores(ContextoExportacion& /*c*/) {
    return true;
}

bool ExportaParcelas(ContextoExportacion& /*c*/) {
    return true;
}

bool ExportaActividades(ContextoExportacion& /*c*/) {
    return true;
}

bool ExportaAPIsUnion(ContextoExportacion& /*c*/) {
    return true;
}

bool ExportaDocumentos(ContextoExportacion& /*c*/) {
    return true;
}

}  // namespace pi
