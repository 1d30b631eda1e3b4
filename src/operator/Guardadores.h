#pragma once

#include <QStringList>

namespace pi {

class Guardado;

// Every section saver has this one shape: it stores the changed rows of its section within
// the save `g` (one transaction, joined), reading the request code, the holder and the
// selected activity from `g`, never from the window. True when every changed row was
// stored. False ends the save, which then undoes everything: after an error the saver has
// reported it under its own name (Guardado::ejecutar does both); a false without a report (a
// changed row whose stored row is gone) makes the driver say that some data was not saved.
using Guardador = bool (*)(Guardado& g);

// The savers of the dispatch table, by section (EstadoEditor.h, numero_rejilla).
bool bGuardarProductores(Guardado& g);  // 1 RejillaProductores
bool bGuardarMarca(Guardado& g);        // 3 RejillaMarcas
bool bGuardarServTec(Guardado& g);      // 5 RejillaServTecnicos
bool bGuardarUHC(Guardado& g);          // 6 RejillaUHC
bool bGuardarExplot(Guardado& g);       // 7 RejillaExplotaciones
bool bGuardarMani(Guardado& g);         // 8 RejillaManipuladores
bool bGuardarObten(Guardado& g);        // 9 RejillaObtentores
bool bGuardarGarantia(Guardado& g);     // 11 RejillaGarantias
bool bGuardarActividad_M(Guardado& g);  // 20 RejillaActividadesM
// The production activities (4) and the documents (2) have savers of their own
// (SeccionesEditor::bGuardarActividad, bGuardarDocumentos in Documentos.h); these reach them
// through the save.
bool bGuardarActividadO(Guardado& g);         // 4 RejillaActividades
bool bGuardarDocumentosSeccion(Guardado& g);  // 2 RejillaDocumentos

// The parcel saver's link of the parcels matrix row `fila` to its UHC by name (D_UHC): sets
// CI_UHC of the SOL_EXPLOTACIONES_AGRARIAS row buffer (Null without a name), creating the
// request's UHC with its next number when it does not exist yet. False after reporting a
// failure; the parcel saver then returns false. Called after bGuardarParcial (which empties
// the buffer of a new row), as GuardarPorEstado calls its `columnas`.
bool CompruebaGrabaUHC(Guardado& g, int fila);

// The saver of a section number; null for a number without one.
Guardador guardadorDe(int numero);
// The matrix columns that saver writes when it writes only some and never adds or removes a
// row: a failed save puts back just those. Empty when it may write any cell.
QStringList columnasEscritas(int numero);

}  // namespace pi
