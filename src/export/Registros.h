#pragma once

#include "export/SalidaRegistros.h"

#include <QString>

#include <functional>

namespace pi {

class cClaseDatosDAO;
class Instantanea;

// What one export run keeps for the central-application mode: reset at every run; the
// parcel records mark a parcel they reject (in any mode).
struct EstadoExportacion {
    bool modoAplicacionCentral = false;
    bool exportacionCorrecta = true;
    QString erroresExportacion;
};

// What every record writer gets from the driver.
struct ContextoExportacion {
    cClaseDatosDAO& dao;
    qint64 codigo;          // CI_SOLICITUD
    QString cifNif;         // the holder's T_CIFNIF_TIT (the writers pass it on)
    QString tipoActividad;  // "O", "M", or "" for request types 2 and 3
    SalidaRegistros& salida;
    EstadoExportacion& estado;
};

// A writer's run: true when it wrote all its records (or had none). False when a line was
// refused (salida.motivo() says why; the driver tells the user) or after any other failure,
// which is reported here under `procedimiento` with the object "Funciones".
bool EjecutarEscritor(const char* procedimiento, const std::function<bool()>& cuerpo);

// The records, in the order of the file. Each writer reads its own rows with bound values
// and in the order the database returns them.

// SOL and SOO, from the request's SOLICITUDES row.
bool ExportaSolicitud(const Instantanea& fila, ContextoExportacion& c);
bool ExportaSolicitudOperador(const Instantanea& fila, ContextoExportacion& c);
// NOT: the first notification row, when there is one.
bool ExportaNotificacionesAPI(ContextoExportacion& c);

// The other records' writers: each still writes nothing and succeeds (RegistrosSecciones.cpp),
// until its layout and rows are in.
bool ExportaServiciosTecnicos(ContextoExportacion& c);  // SER, each followed by its CUR
bool ExportaUHCs(ContextoExportacion& c);               // UHC
bool ExportaProductores(ContextoExportacion& c);        // PRO
bool ExportaParcelas(ContextoExportacion& c);           // PAR
bool ExportaActividades(ContextoExportacion& c);        // ACT, each followed by its records
bool ExportaAPIsUnion(ContextoExportacion& c);          // UNI
bool ExportaDocumentos(ContextoExportacion& c);         // DOC

}  // namespace pi
