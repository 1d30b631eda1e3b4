#pragma once

#include "reports/ui/frmVistaPrevia.h"

#include <QString>
#include <memory>

class QWidget;

namespace pi {

struct Impreso;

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

}  // namespace pi
