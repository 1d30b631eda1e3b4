#pragma once

#include "export/Exportacion.h"

#include <QString>

namespace pi {

class EstadoEditor;
class Instantanea;
class VistaEditor;

// Where a request that passed the whole validation goes: the export writer and the printed
// form. The export subsystem fills it; until then the form gives one that generates nothing.
class SalidaSolicitud {
  public:
    virtual ~SalidaSolicitud() = default;
    // Generates the request's export content without keeping a file (`silencioso`), only to
    // refresh the control code the printed form shows, with `pasos` between the content and
    // the code; false when it could not.
    virtual bool GeneraFichero(qint64 codigo, const QString& carpeta, bool silencioso,
                               bool modoPaveza, const QString& tipoActividad,
                               const AntesDeLaSalida& pasos) = 0;
    // Builds the content, runs `pasos`' question, asks, lets the user choose the folder, writes
    // the export file and reports the outcome; true when the file was written.
    virtual bool ProcesoExportacion(qint64 codigo, const QString& cifNif, int tipoSolicitud,
                                    bool modoPaveza, const QString& tipoActividad,
                                    const AntesDeLaSalida& pasos) = 0;
    // The registration or modification form of the request shown.
    virtual void Imprimir() = 0;
};

// What the validation asks of the editor's window.
class VentanaComprobacion {
  public:
    virtual ~VentanaComprobacion() = default;
    // The main tab (0 holder, 1 activities) and, when not negative, the activities' sub-tab.
    virtual void ponPestanas(int principal, int subPestana = -1) = 0;
    // The parcel codes of the request, computed and checked; false stops the export (it has
    // told the user why).
    virtual bool bCalcularCodParcela() = 0;
    // The modal list of the producers without parcels.
    virtual void MostrarProductoresSinAsignar(const Instantanea& productores) = 0;
    // The documents grid brought forward after a missing mandatory document.
    virtual void MostrarDocumentosParaCorregir() = 0;
};

// The request-wide rules of the request shown, before an export (`bExportar`) or a print, in
// their fixed order: the first that fails tells the user and ends it; the one question (the
// declared quantities) goes on unless the answer is "N". When every rule passes it exports, or
// generates the control code and prints. True when it reached the export or the print.
// Database failures are raised to the command that started it.
bool ComprobarSolicitud(bool bExportar, EstadoEditor& estado, VistaEditor& vista,
                        VentanaComprobacion& ventana, SalidaSolicitud& salida);

}  // namespace pi
