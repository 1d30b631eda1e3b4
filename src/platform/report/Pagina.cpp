#include "platform/report/Pagina.h"

#include "platform/report/CodigoBarras.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

namespace pi::report {

namespace {

QFont fuente(const Elemento& e) {
    QFont f(QString::fromLatin1(kFuenteArial));
    // Sizes in twips: the painter's unit.
    f.setPixelSize(qRound(e.puntos * 20));
    f.setBold(e.negrita);
    f.setUnderline(e.subrayado);
    f.setKerning(false);
    return f;
}

Qt::Alignment alineacion(const Elemento& e) {
    switch (e.alineacion) {
        case Alineacion::Centro:
            return Qt::AlignHCenter;
        case Alineacion::Derecha:
            return Qt::AlignRight;
        case Alineacion::Izquierda:
            break;
    }
    return Qt::AlignLeft;
}

QPen pluma(const Elemento& e) {
    QPen pen(e.color, e.grosor);
    if (e.punteada) pen.setStyle(Qt::DotLine);
    return pen;
}

// A box of several lines: wrapped at word boundaries, and only the lines whose whole height
// fits are drawn, so no half-cut line shows below the box.
void pintarLineas(QPainter& p, const Elemento& e) {
    QTextLayout capa(e.texto, p.font());
    QTextOption opcion(alineacion(e));
    opcion.setWrapMode(QTextOption::WordWrap);
    capa.setTextOption(opcion);
    capa.beginLayout();
    qreal y = 0;
    std::vector<QTextLine> lineas;
    for (QTextLine l = capa.createLine(); l.isValid(); l = capa.createLine()) {
        l.setLineWidth(e.caja.width());
        l.setPosition(QPointF(0, y));
        y += l.height();
        if (y > e.caja.height()) break;
        lineas.push_back(l);
    }
    capa.endLayout();
    for (const QTextLine& l : lineas) l.draw(&p, e.caja.topLeft());
}

}  // namespace

void pintarElemento(QPainter& p, const Elemento& e) {
    switch (e.tipo) {
        case TipoElemento::Texto:
        case TipoElemento::Marca: {
            if (e.texto.isEmpty()) return;
            p.save();
            p.setFont(fuente(e));
            p.setPen(e.color);
            // A fixed box, as on the paper form: what does not fit is cut at its edge.
            p.setClipRect(e.caja, Qt::IntersectClip);
            if (e.multilinea && e.tipo == TipoElemento::Texto) {
                pintarLineas(p, e);
                p.restore();
                return;
            }
            Qt::Alignment a =
                e.tipo == TipoElemento::Marca ? Qt::AlignCenter : (alineacion(e) | Qt::AlignTop);
            const int banderas =
                static_cast<int>(a) | (e.multilinea ? Qt::TextWordWrap : Qt::TextSingleLine);
            p.drawText(e.caja, banderas, e.texto);
            p.restore();
            return;
        }
        case TipoElemento::Mascara:
            p.fillRect(e.caja, Qt::white);
            return;
        case TipoElemento::Linea:
            p.save();
            p.setPen(pluma(e));
            p.drawLine(e.caja.topLeft(),
                       e.caja.topLeft() + QPoint(e.caja.width(), e.caja.height()));
            p.restore();
            return;
        case TipoElemento::Marco:
            p.save();
            p.setPen(pluma(e));
            p.setBrush(Qt::NoBrush);
            if (e.radio > 0)
                p.drawRoundedRect(e.caja, e.radio, e.radio);
            else
                p.drawRect(e.caja);
            p.restore();
            return;
        case TipoElemento::Imagen:
            if (!e.dibujo) return;
            p.save();
            p.translate(e.caja.topLeft());
            pintarDiseno(p, *e.dibujo);
            p.restore();
            return;
        case TipoElemento::CodigoBarras:
            pintarCodigoBarras(p, e.caja, e.texto);
            return;
    }
}

void pintarDiseno(QPainter& p, const Diseno& diseno, int desde, int hasta) {
    p.save();
    p.translate(0, -desde);
    for (const Elemento& e : diseno)
        if (e.caja.top() >= desde && e.caja.top() < hasta) pintarElemento(p, e);
    p.restore();
}

}  // namespace pi::report
