#pragma once

#include "operator/GuardadoSeccion.h"

#include <QtGlobal>

namespace pi {

class EstadoSolicitudes;
class VistaSolicitudes;

// One save of the recognition request editor as its section savers see it: the editor's
// sections, the request code read once, and the services every saver shares (keys read once
// per table and save, prepared statements, the failure report under "frmSolicitudes"). It
// runs inside the save's transaction.
class GuardadoSeccionesApi : public ContextoGuardado {
  public:
    GuardadoSeccionesApi(EstadoSolicitudes& estado, VistaSolicitudes& vista, cClaseDatosDAO& dao,
                         qint64 codigo);
    ~GuardadoSeccionesApi() override;

    EstadoSolicitudes& estado;
    // Only to reload the UHC grid; data come from the sections' matrices.
    VistaSolicitudes& vista;

    // A saved section browses again (its changed flag cleared).
    void seccionGuardada(int numero) override;
};

// The section savers of the recognition request editor, steps of the save's one transaction
// (GuardarSolicitudApi, which undoes everything and puts the sections back when one fails).
// Each stores the new and changed rows of its section (by Existe and Modificado for
// producers, member groupings and documents; by Modificada for UHCs and parcels), every write
// checked: on success the rows are marked stored (row states cleared, new keys in their
// cells), the grid shows them and the section browses. On failure it gives false at once,
// having reported it (informado) or, for a changed UHC or parcel whose stored row is gone,
// silently. New keys of producers, UHCs and parcels follow the one numbering rule
// (siguienteClave): never a number a row of the request holds or names, the largest + 1 read
// once per table and save.
bool bGuardarProductores(GuardadoSeccionesApi& g);
bool bGuardarUHC(GuardadoSeccionesApi& g);
// Parcels are written by one prepared insert and one prepared update. Each parcel is tied to
// its request's UHC by name (CompruebaGrabaUHC); when any UHC was created the UHC section is
// reloaded once, at the end (the save keeps a copy of it first).
bool bGuardarParcelas(GuardadoSeccionesApi& g);
// A member grouping is found by the number it is stored under (C_REG_API_BD), which then
// holds the number exactly as stored.
bool bGuardarAPIs(GuardadoSeccionesApi& g);
// F_PRESENTACION as a date (Null when the row has none), L_OBLIGATORIO "N" for an Obligatorio
// of 0 or "N", else "S".
bool bGuardarDocumentos(GuardadoSeccionesApi& g);

// The UHC of parcel row `fila`: its cell coduhc takes the key of the request's UHC named in
// its cell UHC, created with the request's next UHC number when the request has none of that
// name; Null for a parcel naming none. False after reporting a failure.
bool CompruebaGrabaUHC(GuardadoSeccionesApi& g, int fila);

}  // namespace pi
