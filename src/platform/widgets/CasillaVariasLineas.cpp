/*
 * Wraps a check box's caption to whatever width the layout gives it, using height-for-width
 * sizing. rectTexto measures the wrapped caption at a given width, and heightForWidth, sizeHint
 * and minimumSizeHint all build on that measurement. paintEvent draws the box, the caption and the
 * focus frame in the same places.
 */
#include "platform/widgets/CasillaVariasLineas.h"

#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

#include <algorithm>

namespace pi {

namespace {

// Measuring and drawing use the same flags, so the height that is measured matches the text that
// is drawn.
constexpr int kFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextShowMnemonic;
// The caption's width below which it is not worth wrapping further.
constexpr int kAnchoMinimo = 120;
// Room above and below the caption, as a one-line check box leaves.
constexpr int kMargen = 2;

}  // namespace

CasillaVariasLineas::CasillaVariasLineas(QWidget* padre) : QCheckBox(padre) {
    // A fixed vertical policy together with height-for-width makes layouts ask heightForWidth for
    // each width they try.
    QSizePolicy politica(QSizePolicy::Preferred, QSizePolicy::Fixed);
    politica.setHeightForWidth(true);
    setSizePolicy(politica);
}

int CasillaVariasLineas::sangria() const {
    QStyleOptionButton o;
    initStyleOption(&o);
    return style()->pixelMetric(QStyle::PM_IndicatorWidth, &o, this) +
           style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &o, this);
}

QRect CasillaVariasLineas::rectTexto(int ancho) const {
    const int izquierda = sangria();
    const QRect r = fontMetrics().boundingRect(
        QRect(izquierda, kMargen, ancho - izquierda - 1, 10000), kFlags, text());
    return QRect(izquierda, kMargen, ancho - izquierda - 1, r.height());
}

int CasillaVariasLineas::heightForWidth(int ancho) const {
    QStyleOptionButton o;
    initStyleOption(&o);
    const int caja = style()->pixelMetric(QStyle::PM_IndicatorHeight, &o, this);
    // With a 13-pixel box and two 16-pixel lines, the height is max(13, 32) + 4 = 36.
    return std::max(caja, rectTexto(ancho).height()) + 2 * kMargen;
}

QSize CasillaVariasLineas::sizeHint() const {
    // The preferred width holds the whole caption on one line.
    const int ancho = sangria() + fontMetrics().horizontalAdvance(text()) + 2;
    return QSize(ancho, heightForWidth(ancho));
}

QSize CasillaVariasLineas::minimumSizeHint() const {
    // The caption is not narrowed below 120 pixels unless its single line is already shorter than
    // that.
    const int ancho = std::min(sizeHint().width(), sangria() + kAnchoMinimo);
    return QSize(ancho, heightForWidth(ancho));
}

bool CasillaVariasLineas::hitButton(const QPoint& punto) const {
    return rect().contains(punto);
}

void CasillaVariasLineas::paintEvent(QPaintEvent*) {
    QStylePainter p(this);
    QStyleOptionButton o;
    initStyleOption(&o);
    // The box beside the first line of the caption.
    const int linea = fontMetrics().height();
    QStyleOptionButton caja = o;
    caja.rect = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &o, this);
    // The box is centred on the first line: with a 16-pixel line and a 13-pixel box, its top is 2
    // + 1 = 3. A box taller than the line stays at the margin.
    caja.rect.moveTop(kMargen + std::max(0, (linea - caja.rect.height()) / 2));
    p.drawPrimitive(QStyle::PE_IndicatorCheckBox, caja);
    const QRect texto = rectTexto(width());
    p.drawItemText(texto, kFlags, palette(), isEnabled(), text(), QPalette::WindowText);
    if (hasFocus()) {
        QStyleOptionFocusRect foco;
        foco.initFrom(this);
        // The focus frame surrounds the caption, one pixel wider on each side and one pixel lower.
        foco.rect = texto.adjusted(-1, 0, 1, 1);
        p.drawPrimitive(QStyle::PE_FrameFocusRect, foco);
    }
}

}  // namespace pi
