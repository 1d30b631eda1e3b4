#pragma once

#include <QRectF>
#include <QString>

class QPainter;

namespace pi::report {

// Paints `texto` as a Code 128 barcode filling `caja`: the bars and their quiet zones are
// scaled into the box, with no text under them. Nothing is painted for an empty text or one
// the symbology cannot carry; false then.
bool pintarCodigoBarras(QPainter& p, const QRectF& caja, const QString& texto);

}  // namespace pi::report
