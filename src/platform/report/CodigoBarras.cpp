/*
 * Draws a Code 128 barcode with zint. The text is encoded into zint's vector form, and the bars it
 * yields, in zint's own units, are scaled separately across and down to fill the box.
 */
#include "platform/report/CodigoBarras.h"

#include <QPainter>

#include <zint.h>

#include <memory>

namespace pi::report {

bool pintarCodigoBarras(QPainter& p, const QRectF& caja, const QString& texto) {
    if (texto.isEmpty() || caja.isEmpty()) return false;
    // The deleter frees the symbol through ZBarcode_Delete on every return below, the failure ones
    // included.
    std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> simbolo(ZBarcode_Create(),
                                                                 ZBarcode_Delete);
    if (!simbolo) return false;
    simbolo->symbology = BARCODE_CODE128;
    simbolo->show_hrt = 0;
    simbolo->output_options |= BARCODE_QUIET_ZONES;
    // The text goes to zint as Latin-1 bytes, so characters outside Latin-1 are not carried as
    // they are.
    const QByteArray datos = texto.toLatin1();
    const int r = ZBarcode_Encode_and_Buffer_Vector(
        simbolo.get(), reinterpret_cast<const unsigned char*>(datos.constData()),
        static_cast<int>(datos.size()), 0);
    const zint_vector* v = simbolo->vector;
    if (r >= ZINT_ERROR || !v || v->width <= 0 || v->height <= 0) return false;
    // The two scales are independent, so the symbol is stretched to the box: a symbol 100 units
    // wide in a 2000-twip box gives 20 twips per unit.
    const double ex = caja.width() / v->width;
    const double ey = caja.height() / v->height;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    for (const zint_vector_rect* b = v->rectangles; b; b = b->next)
        p.fillRect(
            QRectF(caja.x() + b->x * ex, caja.y() + b->y * ey, b->width * ex, b->height * ey),
            Qt::black);
    p.restore();
    return true;
}

}  // namespace pi::report
