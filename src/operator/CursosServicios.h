#pragma once

#include "platform/rejilla/MatrizRejilla.h"

#include <QVariant>

namespace pi {

class cClaseDatosDAO;

// The courses of all the request's technical services in memory, and the courses of the one
// service the technical-service editor is shown (handed to it and back).
struct CursosServicios {
    static constexpr int kColumnas = 8;
    static constexpr int kServicio = 1;  // the column of the service key

    DatosRejilla datosCursos;
    MatrizRejilla matrizCursosServicio;
    int lFilasCursosServicio = 0;

    // Fills the courses from the request's stored courses (an empty matrix when it has none).
    void CargarCursos(cClaseDatosDAO& acceso, const QVariant& codigoSolicitud);
    // The service's courses into the one-service matrix (one empty row when it has none).
    void ExtraerCursosServicio(qint64 servicio);
    // Drops the service's courses, and any course that names no service.
    void QuitarCursosServicio(qint64 servicio);
    // The courses of every other service, then the one-service rows that carry the key: rows
    // handed back under another key (a provisional one the editor stored itself) are left out.
    void IncorporarCursosServicio(qint64 servicio);
};

}  // namespace pi
