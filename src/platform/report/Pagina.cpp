#include "platform/report/Pagina.h"

#include "platform/report/CodigoBarras.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QFontMetricsF>
#include <QTextLayout>
#include <QtMath>

#include <algorithm>

namespace pi::report {

namespace {

QFont fuente(double puntos, bool negrita, bool subrayado = false) {
    QFont f(QString::fromLatin1(kFuenteArial));
    // Sizes in twips: the painter's unit.
    f.setPixelSize(qRound(puntos * 20));
    f.setBold(negrita);
    f.setUnderline(subrayado);
    f.setKerning(false);
    return f;
}

QFont fuente(const Elemento& e) {
    return fuente(e.puntos, e.negrita, e.subrayado);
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

QFont aPuntos(QFont f, double puntos) {
    f.setPixelSize(qRound(puntos * 20));
    return f;
}

// Blanks a tab is printed as: a tab stop is as wide as the device's resolution makes it, so a box
// split by measure and then painted on another device would take other lines.
constexpr int kBlancosTabulador = 4;

// Stored line breaks (CR LF, LF or CR) as the separator the layout starts a new line at; tabs as
// blanks.
QString conSaltos(QString t) {
    t.replace(QLatin1Char('\t'), QString(kBlancosTabulador, QLatin1Char(' ')));
    t.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
    t.replace(QLatin1Char('\r'), QChar::LineSeparator);
    t.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return t;
}

// The next smaller size to try for a text that does not fit; none below the minimum.
bool menor(const Elemento& e, double& puntos) {
    if (e.puntosMinimos <= 0 || puntos <= e.puntosMinimos) return false;
    puntos = std::max(e.puntosMinimos, puntos - 0.25);
    return true;
}

// The box widened over its free room to hold `ancho`: away from the side its text is aligned to
// first (both ways when centred), never past the room.
QRectF ensanchada(const Elemento& e, qreal ancho) {
    QRectF r(e.caja);
    if (e.libre.isNull() || ancho <= r.width()) return r;
    const QRectF sitio(e.caja.united(e.libre));
    qreal falta = ancho - r.width();
    const auto izquierda = [&](qreal d) {
        const qreal m = std::clamp<qreal>(d, 0, r.left() - sitio.left());
        r.setLeft(r.left() - m);
        falta -= m;
    };
    const auto derecha = [&](qreal d) {
        const qreal m = std::clamp<qreal>(d, 0, sitio.right() - r.right());
        r.setRight(r.right() + m);
        falta -= m;
    };
    switch (e.alineacion) {
        case Alineacion::Izquierda:
            derecha(falta);
            izquierda(falta);
            break;
        case Alineacion::Derecha:
            izquierda(falta);
            derecha(falta);
            break;
        case Alineacion::Centro:
            izquierda(falta / 2);
            derecha(falta);
            izquierda(falta);
            break;
    }
    return r;
}

// One line too long for its box: widened over its free room, then made smaller, then cut with a
// mark.
void pintarLineaAjustada(QPainter& p, const Elemento& e) {
    const QString t = conSaltos(e.texto).replace(QChar::LineSeparator, QLatin1Char(' '));
    const auto medidas = [&] { return QFontMetricsF(p.font(), p.device()); };
    const qreal linea = medidas().ascent();
    const int sitio = e.libre.isNull() ? e.caja.width() : e.caja.united(e.libre).width();
    for (double puntos = e.puntos; medidas().horizontalAdvance(t) > sitio && menor(e, puntos);)
        p.setFont(aPuntos(p.font(), puntos));
    // A number cut would read as another number: past the minimum it gets as small as it
    // needs.
    for (int tamano = p.font().pixelSize(); e.numero && tamano > 1;) {
        const qreal ancho = medidas().horizontalAdvance(t);
        if (ancho <= sitio) break;
        tamano = std::min(tamano - 1, static_cast<int>(tamano * sitio / ancho));
        QFont f = p.font();
        f.setPixelSize(std::max(tamano, 1));
        p.setFont(f);
    }
    const QRectF caja = ensanchada(e, medidas().horizontalAdvance(t));
    // Smaller letters stand on the line the field's own size would. The clip is the item's, set
    // before: the text's own rectangle would cut its letters' tails.
    p.drawText(
        caja.translated(0, linea - medidas().ascent()),
        static_cast<int>(alineacion(e) | Qt::AlignTop) | Qt::TextSingleLine | Qt::TextDontClip,
        e.numero ? t : medidas().elidedText(t, Qt::ElideRight, caja.width()));
}

// The text laid out in lines of the box's width: how many whole lines fit in its height, and
// whether the text ends within them.
struct Lineas {
    std::unique_ptr<QTextLayout> capa;
    int caben = 0;
    bool todas = true;
    qreal alto = 0;  // of the lines that fit
};

Lineas maquetar(const QString& texto, const QFont& f, const Elemento& e) {
    Lineas r{std::make_unique<QTextLayout>(texto, f)};
    QTextOption opcion(alineacion(e));
    // A word wider than the box would be cut unseen at its edge.
    opcion.setWrapMode(e.puntosMinimos > 0 ? QTextOption::WrapAtWordBoundaryOrAnywhere
                                           : QTextOption::WordWrap);
    r.capa->setTextOption(opcion);
    r.capa->beginLayout();
    qreal y = 0;
    for (QTextLine l = r.capa->createLine(); l.isValid(); l = r.capa->createLine()) {
        l.setLineWidth(e.caja.width());
        l.setPosition(QPointF(0, y));
        y += l.height();
        if (y > e.caja.height()) {
            r.todas = false;
            break;
        }
        ++r.caben;
        r.alto = y;
    }
    r.capa->endLayout();
    return r;
}

// The box laid out in `f`, made smaller down to its minimum while the text does not fit when
// the element asks for it; `f` is left at the size laid out.
Lineas maquetarMenguando(const QString& texto, QFont& f, const Elemento& e) {
    Lineas l = maquetar(texto, f, e);
    for (double puntos = e.puntos; !l.todas && menor(e, puntos);) {
        f = aPuntos(f, puntos);
        l = maquetar(texto, f, e);
    }
    return l;
}

// A box of several lines: wrapped at word boundaries, each stored line break starting a new
// line, and only the lines whose whole height fits are drawn, so no half-cut line shows
// below the box. When the element asks for it, a text that does not fit is made smaller, and
// then its last line cut with a mark.
void pintarLineas(QPainter& p, const Elemento& e) {
    const QString texto = conSaltos(e.texto);
    // Laid out in the font partirTexto measures with, not the device's: the box prints the lines
    // it counted at any resolution.
    QFont f = fuente(e);
    Lineas l = maquetarMenguando(texto, f, e);
    int enteras = l.caben;
    if (!l.todas && e.puntosMinimos > 0 && enteras > 0) {
        // The last line keeps to its own stored line, and its mark says more follows.
        const QTextLine ultima = l.capa->lineAt(--enteras);
        QString resto = texto.mid(ultima.textStart());
        const qsizetype salto = resto.indexOf(QChar::LineSeparator);
        if (salto >= 0) resto.truncate(salto);
        const QFontMetricsF medidas(f);
        const QString marca(QChar(0x2026));
        const QString cortada =
            salto >= 0 && medidas.horizontalAdvance(resto + marca) <= e.caja.width()
                ? resto + marca
                : medidas.elidedText(resto + marca, Qt::ElideRight, e.caja.width());
        p.setFont(f);
        p.drawText(
            QRectF(e.caja.left(), e.caja.top() + ultima.y(), e.caja.width(), ultima.height()),
            static_cast<int>(alineacion(e)) | Qt::TextSingleLine, cortada);
    }
    for (int i = 0; i < enteras; ++i) l.capa->lineAt(i).draw(&p, e.caja.topLeft());
}

// A list's text: its values, and after a line break the note that says where the rest goes on.
struct Lista {
    QStringList valores;
    QString nota;
};

Lista deLista(const QString& texto) {
    const QString t = conSaltos(texto);
    const qsizetype salto = t.indexOf(QChar::LineSeparator);
    Lista l{t.left(salto).split(QStringLiteral(", ")), {}};
    if (salto >= 0) l.nota = t.mid(salto + 1).replace(QChar::LineSeparator, QLatin1Char(' '));
    return l;
}

// The values in lines of whole values, each line ending in a comma when more follow (the last
// too when a note follows, on a line of its own): the first `primera` wide, then at most `mas`
// lines `ancho` wide, the note's among them. A first value wider than `primera` leaves the first
// line empty. Empty when they do not fit.
QStringList enLineas(const Lista& l, const QFontMetricsF& m, qreal primera, qreal ancho,
                     qsizetype mas) {
    const QString coma(QLatin1Char(',')), separador = QStringLiteral(", ");
    const QStringList& valores = l.valores;
    const auto fin = [&](qsizetype i) {
        return i + 1 < valores.size() || !l.nota.isEmpty() ? coma : QString();
    };
    QStringList lineas;
    if (!valores.isEmpty() && m.horizontalAdvance(valores[0] + fin(0)) > primera)
        lineas << QString();
    QString linea;
    for (qsizetype i = 0; i < valores.size(); ++i) {
        const qreal sitio = lineas.isEmpty() ? primera : ancho;
        if (!linea.isEmpty() &&
            m.horizontalAdvance(linea + separador + valores[i] + fin(i)) <= sitio) {
            linea += separador + valores[i];
            continue;
        }
        if (!linea.isEmpty()) {
            lineas << linea + coma;
            if (lineas.size() > mas) return {};
        }
        linea = valores[i];
        if (m.horizontalAdvance(linea + fin(i)) > (lineas.isEmpty() ? primera : ancho)) return {};
    }
    lineas << linea + (l.nota.isEmpty() ? QString() : coma);
    if (!l.nota.isEmpty()) {
        if (m.horizontalAdvance(l.nota) > ancho) return {};
        lineas << l.nota;
    }
    if (lineas.size() > mas + 1) return {};
    return lineas;
}

// A list laid out: its lines (none when it does not fit), the font they take, where its further
// lines start and how far apart they stand.
struct ListaMaquetada {
    QStringList lineas;
    QFont fuente;
    QPointF desde;
    qreal alto = 0;
};

// The list in lines of whole values at one size: the first in its box, the rest down its free
// room (or the box's own height), from under the box's left (`columna`) or across the room.
ListaMaquetada repartirLista(const Lista& l, const QFont& f, const Elemento& e, bool columna) {
    // Measured as partirTexto measures: the box prints the lines it counted at any resolution.
    const QFontMetricsF m(f);
    const QRectF caja(e.caja);
    const QRectF resto = e.libre.isNull() ? caja.adjusted(0, m.height(), 0, 0) : QRectF(e.libre);
    const qreal x = columna ? std::max(resto.left(), caja.left()) : resto.left();
    // A room as high as its lines holds them all, whatever the rounding of their height.
    const auto mas = static_cast<qsizetype>(std::max<qreal>(0, resto.height() / m.height() + 1e-6));
    return {enLineas(l, m, caja.width(), resto.right() - x, mas), f, QPointF(x, resto.top()),
            m.height()};
}

// The list at its own size, further lines first from under the box's left and, when they do not
// fit that way, across the whole room; then smaller, down to the minimum and, when `pasado`,
// past it until every value shows.
ListaMaquetada maquetarLista(const Lista& l, QFont f, const Elemento& e, bool pasado) {
    ListaMaquetada r = repartirLista(l, f, e, true);
    const bool columna = e.libre.isNull();
    if (r.lineas.isEmpty() && !columna) r = repartirLista(l, f, e, columna);
    for (double puntos = e.puntos; r.lineas.isEmpty() && menor(e, puntos);) {
        f = aPuntos(f, puntos);
        r = repartirLista(l, f, e, columna);
    }
    while (pasado && r.lineas.isEmpty() && f.pixelSize() > 1) {
        f.setPixelSize(f.pixelSize() - 1);
        r = repartirLista(l, f, e, columna);
    }
    return r;
}

// A list: every value whole and shown, past the minimum size if need be, and its note last.
void pintarLista(QPainter& p, const Elemento& e) {
    const ListaMaquetada l = maquetarLista(deLista(e.texto), fuente(e), e, true);
    p.setFont(l.fuente);
    const qreal ascendente = QFontMetricsF(l.fuente).ascent();
    for (qsizetype i = 0; i < l.lineas.size(); ++i) {
        const QPointF origen =
            i == 0 ? QPointF(e.caja.topLeft()) : l.desde + QPointF(0, (i - 1) * l.alto);
        p.drawText(origen + QPointF(0, ascendente), l.lineas[i]);
    }
}

// A list that must reach the paper whole: the most values that fit at the minimum size with the
// note after them, and the rest.
TextoPartido partirLista(const Elemento& e, const QString& nota) {
    const Lista l = deLista(e.texto);
    const auto alto = [](const ListaMaquetada& m) { return qCeil(m.alto * m.lineas.size()); };
    const auto guardado = [](const QStringList& valores) {
        return valores.join(QStringLiteral(", "));
    };
    ListaMaquetada m = maquetarLista(l, fuente(e), e, false);
    if (!m.lineas.isEmpty() || e.puntosMinimos <= 0) return {guardado(l.valores), {}, alto(m)};
    const QFont f = aPuntos(fuente(e), e.puntosMinimos);
    const bool columna = e.libre.isNull();
    // Fewer values take no more lines: the most that fit, by halves.
    qsizetype caben = 0;
    for (qsizetype desde = 1, hasta = l.valores.size() - 1; desde <= hasta;) {
        const qsizetype n = (desde + hasta) / 2;
        const ListaMaquetada prueba = repartirLista({l.valores.mid(0, n), nota}, f, e, columna);
        if (prueba.lineas.isEmpty()) {
            hasta = n - 1;
        } else {
            caben = n;
            m = prueba;
            desde = n + 1;
        }
    }
    // Not even one value with the note: it stays whole, past the minimum.
    if (caben == 0) return {guardado(l.valores), {}, alto(maquetarLista(l, fuente(e), e, true))};
    return {guardado(l.valores.mid(0, caben)) + QLatin1Char('\n') + nota,
            guardado(l.valores.mid(caben)), alto(m)};
}

// Where a text may ink: its box and its free room, and never less than one whole line of its
// letters from the box's top (centred, for a tick), so that a box lower than its letters does not
// cut the tails of g, p, q, y or the accents flat.
QRectF recorte(const QPainter& p, const Elemento& e) {
    QRectF r(e.libre.isNull() ? e.caja : e.caja.united(e.libre));
    const QFontMetricsF m(p.font(), p.device());
    const qreal letras = m.ascent() + m.descent();
    const qreal falta = letras - e.caja.height();
    if (falta <= 0) return r;
    if (e.tipo == TipoElemento::Marca)
        r.adjust(0, -falta / 2, 0, falta / 2);
    else
        r.setBottom(std::max(r.bottom(), e.caja.top() + letras));
    return r;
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
            // A fixed box, as on the paper form: what does not fit across is cut at its edge.
            p.setClipRect(recorte(p, e), Qt::IntersectClip);
            if (e.lista && e.tipo == TipoElemento::Texto) {
                pintarLista(p, e);
                p.restore();
                return;
            }
            if (e.multilinea && e.tipo == TipoElemento::Texto) {
                pintarLineas(p, e);
                p.restore();
                return;
            }
            if ((e.puntosMinimos > 0 || e.numero || !e.libre.isNull()) &&
                e.tipo == TipoElemento::Texto) {
                pintarLineaAjustada(p, e);
                p.restore();
                return;
            }
            Qt::Alignment a =
                e.tipo == TipoElemento::Marca ? Qt::AlignCenter : (alineacion(e) | Qt::AlignTop);
            const int banderas = static_cast<int>(a) | Qt::TextDontClip |
                                 (e.multilinea ? Qt::TextWordWrap : Qt::TextSingleLine);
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

MedidaTexto::MedidaTexto(double puntos, bool negrita) : medidas_(fuente(puntos, negrita)) {
    latin1_.fill(-1);
}

double MedidaTexto::letra(QChar c) {
    if (c.unicode() < latin1_.size()) {
        double& a = latin1_[c.unicode()];
        if (a < 0) a = medidas_.horizontalAdvance(c);
        return a;
    }
    auto it = otras_.constFind(c.unicode());
    if (it == otras_.cend()) it = otras_.insert(c.unicode(), medidas_.horizontalAdvance(c));
    return *it;
}

double MedidaTexto::ancho(const QString& t) {
    double ancho = 0;
    for (const QChar c : t) {
        // A letter outside the basic plane has no width of its own half.
        if (c.isSurrogate()) return medidas_.horizontalAdvance(t);
        ancho += letra(c);
    }
    return ancho;
}

void pintarDiseno(QPainter& p, const Diseno& diseno, int desde, int hasta) {
    p.save();
    p.translate(0, -desde);
    for (const Elemento& e : diseno)
        if (e.caja.top() >= desde && e.caja.top() < hasta) pintarElemento(p, e);
    p.restore();
}

QString textoLista(const QStringList& valores) {
    QStringList unidos;
    // A list's only line break is the one before its note.
    for (const QString& v : valores)
        unidos << conSaltos(v)
                      .replace(QChar::LineSeparator, QLatin1Char(' '))
                      .replace(QStringLiteral(", "), QStringLiteral(",\u00A0"));
    return unidos.join(QStringLiteral(", "));
}

// Laid out as pintarLineas lays the box out, so the box prints just the lines counted here.
TextoPartido partirTexto(const Elemento& e, const QString& nota) {
    if (e.lista) return partirLista(e, nota);
    // Blank lines at either end print nothing: none makes a text go on elsewhere.
    const QString texto = conSaltos(e.texto).trimmed();
    const auto guardado = [](QString t) { return t.replace(QChar::LineSeparator, u'\n'); };
    QFont f = fuente(e);
    const Lineas l = maquetarMenguando(texto, f, e);
    const int alto = qCeil(l.alto);
    if (l.todas) return {guardado(texto), {}, alto};
    // The box's last whole line is the note's.
    const qsizetype corte = l.caben > 1 ? l.capa->lineAt(l.caben - 1).textStart() : 0;
    QString cabeza = texto.left(corte).trimmed();
    if (!cabeza.isEmpty()) cabeza += QChar::LineSeparator;
    return {guardado(cabeza + nota), guardado(texto.mid(corte).trimmed()), alto};
}

}  // namespace pi::report
