#pragma once

class QWidget;

namespace pi {

class RejillaTabla;
struct DatosRejilla;

// The request completeness checks as the request editors call them, on their own controls.

// The mandatory-documents check before an export (`exportar`) or a print: a missing document
// brings the documents grid forward, with the focus, before the message.
bool ComprobarDocumentosObligatorios(RejillaTabla& jgrDocumentos, const DatosRejilla& datos,
                                     bool exportar);

// After a change of the legal representative (fields fpCifRep, fpNombreRep, fpAp1Rep and
// fpAp2Rep of `editor`): colours the four fields and marks the representative's documents in
// the editor's jgrDocumentos, whose matrix is `datosDocumentos`. A control the editor lacks
// raises ControlInexistente.
void ActualizarDocumentosRepresentante(QWidget& editor, const DatosRejilla& datosDocumentos,
                                       bool requerido);

}  // namespace pi
