/*
 * Turns the shell's twip layouts into pixels, measures texts, headings and cells to size grid
 * columns, and paints the shell's colours, focus frames and window placement. Each measuring
 * function adds one to a single counter that textosMedidos reads, so a grid's refresh checks can
 * count the work. A cell's width is margenCelda plus the text's advance, capped at a limit. A
 * heading's width comes from asking the header's style how much room a wide trial section leaves
 * its label. The window helpers use the screen the window is on, or else the primary one.
 */
#include "platform/widgets/Estilo.h"

#include "platform/widgets/Controles.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QFrame>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTableView>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace pi::estilo {

namespace {

// Raised only by anchoTexto, the measuring overload of anchoCelda and anchoTitulo, and never
// reset.
long long medidos = 0;

}  // namespace

long long textosMedidos() {
    return medidos;
}

int twips(int t) {
    return pixelesDeTwips(nullptr, t);
}

QRect rectTwips(int izquierda, int arriba, int ancho, int alto) {
    return QRect(twips(izquierda), twips(arriba), twips(ancho), twips(alto));
}

int anchoTexto(const QWidget* widget, int twips) {
    constexpr double kTwipsPorCifra = 90;
    ++medidos;
    const QFontMetricsF medida(widget ? widget->font() : QApplication::font());
    // The average digit: ten digits measured together, divided by ten. With 7-pixel digits, 900
    // twips gives 900 × 7 / 90 = 70 pixels, room for ten digits.
    const double cifra = medida.horizontalAdvance(QStringLiteral("0123456789")) / 10;
    return int(std::lround(twips * cifra / kTwipsPorCifra));
}

int margenCelda(const QTableView* vista) {
    // The delegate leaves this margin on each side of a cell's text.
    const int margen =
        vista->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, vista) + 1;
    // Example: a focus-frame margin of 2 gives 3 per side, so 6 pixels, or 7 with the grid line
    // shown.
    return 2 * margen + (vista->showGrid() ? 1 : 0);
}

int anchoCelda(const QTableView* vista, const QString& texto, int tope) {
    // An empty text needs no room and is not counted as measured.
    if (texto.isEmpty()) return 0;
    return anchoCelda(QFontMetricsF(vista->font()), margenCelda(vista), texto, tope);
}

int anchoCelda(const QFontMetricsF& letra, int margen, const QString& texto, int tope) {
    if (texto.isEmpty()) return 0;
    ++medidos;
    // The cap comes before rounding up: with tope 200, a text 250.3 pixels wide gives 200 plus the
    // margin.
    const double ancho = std::min<double>(letra.horizontalAdvance(texto), tope);
    return int(std::ceil(ancho)) + margen;
}

AvancesLetras::AvancesLetras(const QFont& letra) : medida_(letra) {
    // C0 and C1 control codes (below 0x20, and 0x7F to 0x9F) are marked -1 so that suma refuses
    // any text holding them.
    for (int ch = 0; ch < int(avances_.size()); ++ch)
        avances_[size_t(ch)] =
            (ch < 0x20 || (ch >= 0x7F && ch < 0xA0)) ? -1 : medida_.horizontalAdvance(QChar(ch));
}

qreal AvancesLetras::suma(QStringView texto) const {
    qreal suma = 0;
    for (const QChar ch : texto) {
        // One character past Latin-1, or one control character, makes the whole sum -1, never a
        // partial width.
        if (ch.unicode() >= avances_.size() || avances_[ch.unicode()] < 0) return -1;
        suma += avances_[ch.unicode()];
    }
    return suma;
}

int anchoTitulo(const QTableView* vista, int columna) {
    const QHeaderView* cabecera = vista->horizontalHeader();
    const QString titulo = vista->model()->headerData(columna, Qt::Horizontal).toString();
    // A hidden header or an empty heading returns 0 and is not counted as measured.
    if (cabecera->isHidden() || titulo.isEmpty()) return 0;
    ++medidos;
    // As the header lays a heading out: in its label's room inside the section, with a margin
    // on either side of the text.
    constexpr int kPrueba = 1000;
    QStyleOptionHeader o;
    o.initFrom(cabecera);
    o.section = columna;
    o.text = titulo;
    o.rect = QRect(0, 0, kPrueba, std::max(1, cabecera->height()));
    const QStyle* aspecto = cabecera->style();
    const int etiqueta = aspecto->subElementRect(QStyle::SE_HeaderLabel, &o, cabecera).width();
    const int margen = aspecto->pixelMetric(QStyle::PM_HeaderMargin, &o, cabecera);
    // A heading whose column holds the selection is drawn bold: room for that too.
    QFont negrita = cabecera->font();
    negrita.setBold(true);
    // The wider of the regular and the bold text, so the column fits both looks.
    const int texto = std::max(cabecera->fontMetrics().horizontalAdvance(titulo),
                               QFontMetrics(negrita).horizontalAdvance(titulo));
    // Example: text 80, label room 992 and margin 4 give 80 + 8 + 8 = 96 pixels.
    return texto + kPrueba - etiqueta + 2 * margen;
}

QIcon iconoBusqueda() {
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter pintor(&p);
    pintor.setBrush(Qt::black);
    pintor.setPen(Qt::NoPen);
    // Three dots 2.5 pixels across, in a row near the bottom of the 16-pixel icon.
    for (int x : {3, 7, 11}) pintor.drawEllipse(QRectF(x, 10, 2.5, 2.5));
    return QIcon(p);
}

QFont fuente(const QString& familia, qreal puntos, bool negrita) {
    QFont f(familia);
    f.setPointSizeF(puntos);
    f.setBold(negrita);
    return f;
}

void pintarFondo(QWidget* ventana) {
    QPalette p = ventana->palette();
    p.setColor(QPalette::Window, colorFondo());
    ventana->setPalette(p);
    ventana->setAutoFillBackground(true);
}

void pintarTitulo(QWidget* control) {
    QPalette p = control->palette();
    p.setColor(QPalette::WindowText, colorTitulos());
    p.setColor(QPalette::Text, colorTitulos());
    control->setPalette(p);
}

namespace {

void enmarcar(QWidget* superficie, const QColor& color, const QRect& marco, const QRect& zona) {
    // Nothing is drawn for an invalid frame or when the painted area misses it, so no painter is
    // opened then.
    if (!marco.isValid() || !zona.intersects(marco)) return;
    QPainter pintor(superficie);
    pintor.setPen(QPen(color, 2));
    pintor.setBrush(Qt::NoBrush);
    // The 2-pixel pen is centred on the outline; moving each side in by 1 keeps the whole stroke
    // inside marco.
    pintor.drawRect(QRectF(marco).adjusted(1, 1, -1, -1));
}

}  // namespace

void enmarcarFoco(QAbstractItemView* vista, const QRect& marco, const QRect& zona) {
    // Item views paint their contents on the viewport, so the frame goes there. The Active colour
    // keeps it the same while the window is inactive.
    enmarcar(vista->viewport(), vista->palette().color(QPalette::Active, QPalette::Text), marco,
             zona);
}

void enmarcarFoco(QWidget* control, const QRect& marco, const QRect& zona) {
    enmarcar(control, control->palette().color(QPalette::Active, QPalette::Text), marco, zona);
}

void pintarCajaValor(QWidget* control) {
    QPalette p = control->palette();
    // The application palette's Base colour in the Window role. setAutoFillBackground is what
    // makes the widget fill itself with it.
    p.setColor(QPalette::Window, QApplication::palette().color(QPalette::Base));
    control->setPalette(p);
    control->setAutoFillBackground(true);
    if (auto* marco = qobject_cast<QFrame*>(control))
        marco->setFrameStyle(QFrame::Box | QFrame::Plain);
}

void centrarEnPantalla(QWidget* ventana) {
    QScreen* pantalla = ventana->screen() ? ventana->screen() : QGuiApplication::primaryScreen();
    if (!pantalla) return;
    QRect marco = ventana->frameGeometry();
    marco.moveCenter(pantalla->availableGeometry().center());
    ventana->move(marco.topLeft());
}

void ajustarAPantalla(QWidget* ventana) {
    QScreen* pantalla = ventana->screen() ? ventana->screen() : QGuiApplication::primaryScreen();
    if (!pantalla) return;
    const QRect libre = pantalla->availableGeometry();
    const QRect dentro = ventana->geometry();
    const QRect fuera = ventana->frameGeometry();
    // The frame's width on each side: how far the frame geometry reaches beyond the client
    // geometry. It is zero before the window is shown.
    QMargins marco(dentro.left() - fuera.left(), dentro.top() - fuera.top(),
                   fuera.right() - dentro.right(), fuera.bottom() - dentro.bottom());
    if (marco.isNull()) marco = QMargins(4, 30, 4, 4);
    // The client area is shrunk so that it fits the free area with its frame. Example: 1920×1040
    // free with margins 4, 30, 4, 4 allows at most 1912×1006.
    ventana->resize(ventana->size().boundedTo(libre.size().shrunkBy(marco)));
    QRect sitio(QPoint(0, 0), ventana->size().grownBy(marco));
    sitio.moveCenter(libre.center());
    ventana->move(sitio.topLeft());
}

void prepararVentana(QWidget* ventana, const char* nombre, int anchoTwips, int altoTwips) {
    ventana->setObjectName(QString::fromLatin1(nombre));
    // The size is fixed in pixels for the current screen: 6000 twips is 400 pixels at 96 dpi.
    ventana->setFixedSize(twips(anchoTwips), twips(altoTwips));
    pintarFondo(ventana);
}

QLabel* etiqueta(QWidget* padre, const char* nombre, const QString& texto, const QRect& sitio,
                 const QFont& fuente) {
    // Qt's parent ownership: padre deletes the label with itself.
    auto* l = new QLabel(texto, padre);
    l->setObjectName(QString::fromLatin1(nombre));
    l->setGeometry(sitio);
    l->setFont(fuente);
    pintarTitulo(l);
    return l;
}

}  // namespace pi::estilo
