#pragma once

#include "common/SentenciaSql.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace pi {

class Instantanea;
struct DatosRejilla;

// The statements that fill a request's documents grid. The skeleton, stored and union
// statements return the same ten columns, used by position:
//   C_DOCUMENTO, D_DOCUMENTO, Obligatorio, Presentado, Fecha, Existe, Modificado,
//   DeEsqueleto, N_ORDEN, Inf_Adicional
// L_OBLIGATORIO 'S' loads as mandatory; 'N' and 'G' as not mandatory, 'G' with
// Inf_Adicional 1 (the editors may make it mandatory for one request); Null never loads.
//
// `tipoSolicitud` and `operacion` key the skeleton (ESQUELETOS_DOCS.C_TIPO_SOLICITUD and
// C_TIPOOPER). `marcaApi` exactly "S" admits the documents asked of an API as well; anything
// else only those asked of every applicant. `valoresExtra` are further L_OBLIGATORIO values
// admitted (loaded as mandatory).

// Whether the code tables hold the document whose code is the SQL expression `codigo`. One
// they dropped, shown without a name, is obligatory for no request: the statements load it as
// not obligatory whatever was stored with it, and no rule of the editors raises it.
QString sSqlDocumentoEnTablas(const QString& codigo);

// Active documents whose code is not among `codigosExcluidos` (columns C_DOCUMENTO, Nombre).
SentenciaSql sSqlDocumentosDisponibles(const QVariantList& codigosExcluidos);

// The skeleton of a kind of request, by N_ORDEN.
SentenciaSql sSqlDocumentosEsqueleto(const QString& tipoSolicitud, const QString& operacion,
                                     const QString& marcaApi, const QStringList& valoresExtra = {});

// The documents stored with the request that the same skeleton lists, by N_ORDEN.
SentenciaSql sSqlDocumentosSolicitud(qint64 codigoSolicitud, const QString& tipoSolicitud,
                                     const QString& operacion, const QString& marcaApi,
                                     const QStringList& valoresExtra = {});

// Every document stored with the request, those the skeleton does not list among them (after
// the skeleton's, as sSqlDocumentosUnion shows them).
SentenciaSql sSqlDocumentosAlmacenados(qint64 codigoSolicitud, const QString& tipoSolicitud,
                                       const QString& operacion, const QString& marcaApi,
                                       const QStringList& valoresExtra = {});

// The skeleton and every document stored with the request, by N_ORDEN: a stored document the
// skeleton does not list comes last, with the obligation it was stored with while presented
// and held by the code tables.
// A document that is in the skeleton and stored comes twice (Existe 0 and 1); the two rows
// stand together, the stored one first.
SentenciaSql sSqlDocumentosUnion(qint64 codigoSolicitud, const QString& tipoSolicitud,
                                 const QString& operacion, const QString& marcaApi,
                                 const QStringList& valoresExtra = {});

// Fills a documents grid's data from the rows of the union, one row per document code in the
// order of the list: where a code comes twice the stored row (Existe 1) is kept. No row
// gives the empty matrix with the grid's columns. Cells answer to the grid's keys; a list with
// another number of columns than the grid fails as PonerMatrizLeida does.
void LlenarDocumentosSolicitud(const Instantanea& lista, DatosRejilla& datos,
                               const QStringList& clavesRejilla);

}  // namespace pi
