#pragma once

#include "reports/ui/frmVistaPrevia.h"

#include <QString>
#include <memory>

class QWidget;

namespace pi {

struct Impreso;
struct ImpresoSolicitudApi;

// Hands a report to a fresh preview, captioned `titulo`, runs it and shows it modally; the
// preview is gone when this returns.
void MostrarVistaPrevia(report::Informe& informe, const QString& titulo, QWidget* padre,
                        const DialogoImpresion& dialogo);
// The parcel listing of a layout name (rptRecintos, rptExplotacionesXProductor,
// rptParcelasXProductor) with the request's data read; null for any other name. A failed
// read throws.
std::unique_ptr<report::Informe> crearListadoParcelas(const QString& disenador,
                                                      qint64 codigoSolicitud);

// The print of an operator form or listing as the editor asks for it: the form of the designer name
// with its title, members, barcode and page values, previewed modally, then released.
// Failures are raised to the editor's print procedure, which reports them.
void MostrarImpresoOperador(const Impreso& impreso, QWidget* padre,
                            const DialogoImpresion& dialogo);

// The print of the recognition request form as the API request editor asks for it: page values,
// title, members and barcode set in that order, previewed modally under the same title, then
// released.
void MostrarImpresoApi(const ImpresoSolicitudApi& impreso, QWidget* padre,
                       const DialogoImpresion& dialogo);

}  // namespace pi
