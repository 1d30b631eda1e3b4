#pragma once

#include "export/Exportacion.h"

#include <QString>
#include <QtGlobal>

namespace pi {

class EstadoSolicitudes;
class Instantanea;
class VistaSolicitudes;
struct ImpresoSolicitudApi;

// Where a recognition request that passed its check goes, and what the check asks of the
// window. The form gives the real export and the printed form's hand-over; tests record.
class SalidaSolicitudApi {
  public:
    virtual ~SalidaSolicitudApi() = default;
    // The tab of the editor (1 activities, 2 parcels) where the refused rule's data is.
    virtual void ponPestana(int pestana) = 0;
    // The modal list of the producers without parcels.
    virtual void MostrarProductoresSinAsignar(const Instantanea& productores) = 0;
    // The documents grid brought forward after a missing required document.
    virtual void MostrarDocumentosParaCorregir() = 0;
    // The request's export content generated without a file, only for its control code, with
    // `pasos` between the content and the code; false when it could not be made (the user has
    // been told why) or `pasos` stopped it.
    virtual bool GeneraFichero(qint64 codigo, const AntesDeLaSalida& pasos) = 0;
    // Builds the content, runs `pasos`' question, asks (with the request's date), lets the user
    // choose the folder, writes the export file named after the type and CIF/NIF, and tells
    // the outcome; true when the file was written.
    virtual bool ProcesoExportacion(qint64 codigo, const QString& cifNif, const QString& fecha,
                                    int tipoSolicitud, const AntesDeLaSalida& pasos) = 0;
    // The printed recognition form in the preview.
    virtual void Imprimir(const ImpresoSolicitudApi& impreso) = 0;
};

// The whole-request check of the stored request shown, before an export (`bExportar`) or a
// print, its rules in their fixed order: the first that fails tells the user (its tab shown)
// and ends it. First of all, a request with more rows of a kind than the export file numbers
// is refused with the sentence of the save and the import. Then it exports, or generates the
// control code and prints; a print whose code cannot be generated is refused. True when it reached
// the export or the print. Database failures are raised to the command that started it.
bool ComprobarSolicitud(bool bExportar, EstadoSolicitudes& estado, VistaSolicitudes& vista,
                        SalidaSolicitudApi& salida);

// The printed recognition form of the request shown, to the directorate-general (1) or to the
// delegation (2) of the province named `sLugarCon`, with this request's control code.
ImpresoSolicitudApi ImpresoDe(const EstadoSolicitudes& estado, const VistaSolicitudes& vista,
                              int eDestinoSol, const QString& sLugarCon);

// Whether the request shown has parcels ("par") or producers ("pro"), in any case.
bool bExistenDatosInforme(const VistaSolicitudes& vista, const QString& sTipo);

}  // namespace pi
