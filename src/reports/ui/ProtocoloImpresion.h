#pragma once

#include "reports/ui/frmVistaPrevia.h"

#include <QString>
#include <memory>

class QWidget;

namespace pi {

class ListadoParcelas;
struct Impreso;
struct ImpresoSolicitudApi;

// Hands a report to a fresh preview, captioned `titulo`, runs it and shows it modally; the
// preview is gone when this returns.
void MostrarVistaPrevia(report::Informe& informe, const QString& titulo, QWidget* padre,
                        const DialogoImpresion& dialogo);
// The parcel listing of a layout name (rptRecintos, rptExplotacionesXProductor,
// rptParcelasXProductor) with the request's data read; null for any other name. A failed
// read throws.
std::unique_ptr<ListadoParcelas> crearListadoParcelas(const QString& disenador,
                                                      qint64 codigoSolicitud);

// The listing of a grouping's parcels by producer that the API request editor shows
// (ListadoProductoresApi, once the print dialog is bound): its data read first, then previewed
// as the operator listings are, captioned with the editor tool's description. A request none
// of whose producers has a parcel gets "No existen datos que mostrar en el informe" and no
// window. A failed read throws, for the editor's toolbar to report.
void MostrarListadoProductoresApi(QWidget* padre, qint64 codigoSolicitud,
                                  const DialogoImpresion& dialogo);

// The print of an operator form or listing as the editor asks for it: the form of the designer name
// with its title, members, barcode and page values, previewed modally, then released. A
// producer listing none of whose producers has a plot gets "No existen datos que mostrar en el
// informe" and no window. A form whose data could not be read (reported by the form) is not
// shown. Other failures are raised to the editor's print procedure, which reports them.
void MostrarImpresoOperador(const Impreso& impreso, QWidget* padre,
                            const DialogoImpresion& dialogo);

// The print of the recognition request form as the API request editor asks for it: page values,
// title, members and barcode set in that order, filled, previewed modally under the same title,
// then released. A form whose data could not be read (reported by the form) is not shown.
void MostrarImpresoApi(const ImpresoSolicitudApi& impreso, QWidget* padre,
                       const DialogoImpresion& dialogo);

}  // namespace pi
