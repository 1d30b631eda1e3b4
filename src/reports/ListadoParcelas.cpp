#include "reports/ListadoParcelas.h"

#include "platform/text/FormatoEs.h"

#include <QPainter>

namespace pi {

using report::Alineacion;
using report::Diseno;
using report::Elemento;
using report::TipoElemento;

namespace {

// A4 less the margins, in twips.
constexpr int kAltoUtil = 16838 - 2 * 1440;
// The height of a totals line of the continuous listing.
constexpr int kLineaTotales = 1713 - 1335;

// A parcel code in six groups takes about 1,730 twips at 6.75 pt: its column is that wide
// and the regulation, whose names take at most some 1,310, starts after it.
constexpr int kAnchoParcelaAg = 1760;
constexpr int kIzquierdaReglamento = 6420;

// Colours as the layouts give them (&H00BBGGRR).
const QColor kTitulo(0x80, 0, 0);
const QColor kCabecera(0, 0x40, 0);
const QColor kProductor(0x40, 0, 0);
const QColor kGris(0x80, 0x80, 0x80);
const QColor kRegla(0xFF, 0, 0);

Elemento texto(QRect caja, const QString& t, double puntos = 8.25, bool negrita = false,
               Alineacion a = Alineacion::Izquierda, QColor color = Qt::black) {
    Elemento e;
    e.caja = caja;
    e.texto = t;
    e.puntos = puntos;
    e.negrita = negrita;
    e.alineacion = a;
    e.color = color;
    return e;
}

Elemento regla(int izquierda, int arriba, int ancho, QColor color = Qt::black) {
    Elemento e;
    e.tipo = TipoElemento::Linea;
    e.caja = QRect(izquierda, arriba, ancho, 0);
    e.color = color;
    return e;
}

Elemento tituloListado(QRect caja, const char* t) {
    Elemento e = texto(caja, QString::fromUtf8(t), 15.75, true, Alineacion::Centro, kTitulo);
    e.subrayado = true;
    return e;
}

// Operator line, version label and their rule.
void cabeceraOperador(Diseno& d, const QString& operador) {
    // Right-aligned; one longer than its box keeps its start, the holder's CIF/NIF, and
    // loses the end of the name, marked with "…" (at its own size: no smaller letter).
    Elemento linea = texto({3600, 150, 5250, 240}, operador, 8.25, false, Alineacion::Derecha,
                           kGris);
    linea.puntosMinimos = linea.puntos;
    d.push_back(linea);
    d.push_back(texto({75, 150, 1890, 240}, QString::fromLatin1(kVersionListados), 8.25, false,
                      Alineacion::Izquierda, kGris));
    d.push_back(regla(0, 380, 8865, kGris));
}

// The grouping's listing lays its columns out as the continuous one, without the columns of
// agricultural plots.
ListadoParcelas::Formato disposicion(ListadoParcelas::Formato f) {
    using F = ListadoParcelas::Formato;
    return f == F::PorProductorApi ? F::PorProductorSeguido : f;
}

// Column headings at `arriba`.
void cabecerasColumnas(Diseno& d, int arriba, ListadoParcelas::Formato formato) {
    using F = ListadoParcelas::Formato;
    const bool api = formato == F::PorProductorApi;
    const F f = disposicion(formato);
    const int desplazado = f == F::Recintos ? 6 : f == F::PorProductor ? -3 : 0;
    const auto h = [&](int x, int y, int w, const char* t) {
        d.push_back(texto({x, arriba + y, w, 240}, QString::fromUtf8(t), 6.75, true,
                          Alineacion::Izquierda, kCabecera));
    };
    h(0, 0, 840, "PROV.");
    h(600, 0, 1050, "MUNICIPIO");
    h(2200, 0, 380, "POL.");
    h(2630, 0, 435, "PAR.");
    h(3185, 0, 420, "REC.");
    if (!api) {
        // Apart by more than a blank: "SUBR." ends about 420 twips after its start.
        h(3555, desplazado, 510, "SUBR.");
        h(f == F::PorProductor ? 4095 : 4035, desplazado, 555, "ORDEN");
        h(f == F::PorProductor ? 4665 : f == F::Recintos ? 4575 : 4605, desplazado, 1185,
          "C. PARCELA AG.");
        h(kIzquierdaReglamento, 0, 1020, "REGLAMENTO");
    }
    h(7872, -18, 990, "SUPERFICIE");
}

Diseno filaDetalle(const reports::FilaRecinto& r, ListadoParcelas::Formato formato) {
    using F = ListadoParcelas::Formato;
    const F f = disposicion(formato);
    Diseno d;
    const auto c = [&](int x, int w, const QString& t, Alineacion a = Alineacion::Izquierda) {
        d.push_back(texto({x, 0, w, 240}, t, 6.75, false, a));
    };
    c(0, 585, r.provincia);
    c(600, 1605, r.municipio);
    c(2200, 410, r.poligono);
    c(2630, 535, r.parcela);
    c(3185, 380, r.recinto);
    if (formato != F::PorProductorApi) {
        c(3615, 345, r.subrecinto);
        c(f == F::PorProductor ? 4095 : 4005, 510, r.orden);
        c(f == F::PorProductor ? 4635 : f == F::Recintos ? 4575 : 4605, kAnchoParcelaAg,
          r.parcelaAg);
        c(kIzquierdaReglamento, 7905 - kIzquierdaReglamento, r.reglamento);
    }
    c(7905, 915, r.superficie, Alineacion::Centro);
    return d;
}

// Totals of a level: plots, agricultural parcels (none for a grouping: parcelas < 0), surface.
Diseno totales(int recintos, int parcelas, const QString& superficie, bool seguido) {
    Diseno d;
    const auto negrita = [&](QRect caja, const QString& t, Alineacion a = Alineacion::Izquierda) {
        d.push_back(texto(caja, t, 8.25, true, a));
    };
    const int x = seguido ? 30 : 0;
    const int y = seguido ? 0 : 105;
    const int xc = seguido ? 3501 : 3447;
    const int yc = seguido ? 0 : 100;
    negrita({x, y, seguido ? 2595 : 2535, 240}, QStringLiteral("Nº de Recintos SIGPAC:"));
    negrita({xc, yc, 1188, 240}, QString::number(recintos), Alineacion::Centro);
    if (parcelas >= 0) {
        negrita({x, 330, seguido ? 3345 : 3405, 240},
                seguido ? QStringLiteral("Nº de Parcelas Agrícolas / Invernaderos")
                        : QStringLiteral("Nº de Parcelas Agrícolas / Invernaderos:"));
        negrita({xc, 330, 1188, 240}, QString::number(parcelas), Alineacion::Centro);
    }
    negrita({6270, yc, 1440, 240}, QStringLiteral("Total superficie:"));
    negrita({7710, yc, 1125, 240}, superficie);
    if (!seguido) {
        d.push_back(regla(0, 0, 8865, kRegla));
        d.push_back(regla(0, 630, 8865, kRegla));
        d.push_back(regla(0, 675, 8865, kRegla));
    }
    return d;
}

Diseno bloqueProductor(const reports::ProductorListado& p, bool seguido) {
    Diseno d;
    const int yt = seguido ? 0 : 2268;
    const int yv = seguido ? 255 : 2523;
    const double pt = seguido ? 6.75 : 8.25;
    const double pv = seguido ? 6.75 : 9;
    const auto cab = [&](int x, int w, const char* t) {
        d.push_back(texto({x, yt, w, 240}, QString::fromUtf8(t), pt, !seguido,
                          Alineacion::Izquierda, kProductor));
    };
    cab(0, 2400, "NOMBRE");
    cab(2400, 2010, "PRIMER APELLIDO");
    cab(4410, 2385, "SEGUNDO APELLIDO");
    cab(6810, 2010, "CIF/NIF");
    d.push_back(texto({0, yv, 2385, 240}, p.nombre, pv));
    d.push_back(texto({2400, yv, 1965, 240}, p.apellido1, pv));
    d.push_back(texto({4410, yv, 2370, 240}, p.apellido2, pv));
    d.push_back(texto({6795, yv, 2040, 240}, p.cifNif, pv));
    return d;
}

}  // namespace

ListadoParcelas::ListadoParcelas(reports::DatosRecintos datos, QDate fecha)
    : formato_(Formato::Recintos), recintos_(std::move(datos)), fecha_(fecha) {
    titulo = QStringLiteral("Informe total de parcelas agrícolas");
    for (float& m : ajustes) m = 1440;
    paginar();
}

ListadoParcelas::ListadoParcelas(Formato formato, reports::DatosProductoresExplo datos,
                                 QDate fecha)
    : formato_(formato), productores_(std::move(datos)), fecha_(fecha) {
    titulo = formato == Formato::PorProductor
                 ? QStringLiteral("Informe total de parcelas agrícolas por productor")
                 : QStringLiteral(
                       "Informe total de parcelas agrícolas por productor (formato original)");
    for (float& m : ajustes) m = 1440;
    paginar();
}

ListadoParcelas::ListadoParcelas(reports::DatosProductores datos, QDate fecha)
    : formato_(Formato::PorProductorApi), fecha_(fecha) {
    titulo = QString::fromUtf8(kTituloListadoProductoresApi);
    productores_.productores = std::move(datos.productores);
    productores_.recintos = datos.parcelas;
    productores_.hectareas = datos.hectareas;
    for (float& m : ajustes) m = 1440;
    paginar();
}

bool ListadoParcelas::sinDatos() const {
    return formato_ != Formato::Recintos && productores_.productores.empty();
}

bool ListadoParcelas::continuo() const {
    return formato_ == Formato::PorProductorSeguido || formato_ == Formato::PorProductorApi;
}

namespace {
int altoPie(ListadoParcelas::Formato f) {
    using F = ListadoParcelas::Formato;
    return f == F::Recintos ? 1020 : f == F::PorProductor ? 947 : 810;
}
}  // namespace

void ListadoParcelas::saltoPagina() {
    paginas_.emplace_back();
    cursor_ = 0;
}

void ListadoParcelas::banda(Diseno diseno, int alto) {
    if (paginas_.empty() || (cursor_ > 0 && cursor_ + alto > kAltoUtil - altoPie(formato_)))
        saltoPagina();
    for (Elemento& e : diseno) {
        e.caja.translate(0, cursor_);
        paginas_.back().push_back(std::move(e));
    }
    cursor_ += alto;
}

void ListadoParcelas::paginar() {
    paginas_.clear();
    saltoPagina();
    const bool seguido = continuo();
    const bool api = formato_ == Formato::PorProductorApi;
    if (formato_ == Formato::Recintos) {
        Diseno cab;
        cabeceraOperador(cab, recintos_.operador);
        cab.push_back(tituloListado({1290, 567, 6240, 570}, "Parcelas Agrícolas"));
        cabecerasColumnas(cab, 1734, formato_);
        cab.push_back(regla(0, 1921, 8865));
        banda(std::move(cab), 1995);
        for (const auto& r : recintos_.filas) banda(filaDetalle(r, formato_), 270);
        banda(totales(recintos_.totalRecintos, recintos_.totalParcelas,
                      recintos_.totalSuperficie, false),
              885);
    } else {
        if (seguido)
            banda({tituloListado({1350, 0, 6240, 570}, "Parcelas Agrícolas por Productor")}, 675);
        for (std::size_t i = 0; i < productores_.productores.size(); ++i) {
            const auto& p = productores_.productores[i];
            Diseno cab = bloqueProductor(p, seguido);
            if (seguido) {
                cabecerasColumnas(cab, 600, formato_);
                cab.push_back(regla(0, 787, 8865));
                banda(std::move(cab), 840);
            } else {
                if (i > 0) saltoPagina();
                cabeceraOperador(cab, productores_.operador);
                cab.push_back(
                    tituloListado({1290, 1134, 6240, 570}, "Parcelas Agrícolas por Productor"));
                cab.push_back(regla(0, 2488, 8865));
                cabecerasColumnas(cab, 2868, formato_);
                cab.push_back(regla(0, 3055, 8865));
                banda(std::move(cab), 3120);
            }
            for (const auto& r : p.filas) banda(filaDetalle(r, formato_), 270);
            banda(totales(p.recintos, api ? -1 : p.parcelasAgricolas, p.total, seguido),
                  api ? 735 - 330 : seguido ? 735 : 795);  // 330: the parcels' line
            if (seguido) banda({regla(0, 0, 8460, kRegla)}, 15);
        }
        // Grand totals over every listed plot.
        const int y = seguido ? 420 : 990;
        const int dy = seguido ? -567 : 0;  // the continuous block stands higher
        Diseno fin;
        Elemento marco;
        marco.tipo = TipoElemento::Marco;
        // Without the agricultural parcels' line, the surface takes its place.
        const int sinLinea = api ? kLineaTotales : 0;
        marco.caja = QRect(0, y, 8895, (seguido ? 1815 : 1816) - sinLinea);
        marco.radio = 150;
        fin.push_back(marco);
        Elemento resumen = texto({2700, 1134 + dy, 2895, 345}, QStringLiteral("Resumen de totales:"),
                                 12, true, Alineacion::Centro);
        resumen.subrayado = true;
        fin.push_back(resumen);
        const int xe = seguido ? 1731 : 1701;
        const int ye = seguido ? 963 : 1530;
        const int ye2 = seguido ? 1335 : 1905;
        const int ye3 = (seguido ? 1713 : 2280) - sinLinea;
        const int wv = seguido ? 2415 : 2430;
        const auto n = [&](QRect c, const QString& t, Alineacion a = Alineacion::Izquierda) {
            fin.push_back(texto(c, t, 8.25, true, a));
        };
        n({xe, ye, seguido ? 2595 : 2535, 240}, QStringLiteral("Nº de Recintos SIGPAC:"));
        n({5142, ye, wv, 375}, QString::number(productores_.recintos), Alineacion::Derecha);
        if (!api) {
            n({xe, ye2, 3405, 240},
              seguido ? QStringLiteral("Nº de Parcelas Agrícolas / Invernaderos")
                      : QStringLiteral("Nº de Parcelas Agrícolas / Invernaderos:"));
            n({5142, ye2, wv, 375}, QString::number(productores_.parcelasAgricolas),
              Alineacion::Derecha);
        }
        n({seguido ? 1737 : 1695, ye3, 1770, 360}, QStringLiteral("Total superficie:"));
        n({5142, ye3, wv, 360}, reports::DosDecimales(productores_.hectareas),
          Alineacion::Derecha);
        n({7602, ye3, 495, 360}, QStringLiteral("HAS."));
        banda(std::move(fin), (seguido ? 2430 : 3016) - sinLinea);
    }
    cerrarPaginas();
}

// The page footer, once the number of pages is known: date, "n de N".
void ListadoParcelas::cerrarPaginas() {
    const bool gris = !continuo();
    const QColor color = gris ? kGris : QColor(Qt::black);
    const int y = kAltoUtil - altoPie(formato_);
    const QString total = QString::number(paginas_.size());
    for (std::size_t i = 0; i < paginas_.size(); ++i) {
        Diseno& d = paginas_[i];
        d.push_back(texto({15, y + 555, 4125, 240}, text::formatoFecha(fecha_), 8.25, false,
                          Alineacion::Izquierda, color));
        // One text, so a page number of any length keeps its blanks.
        d.push_back(texto({7485, y + 555, 8910 - 7485, 255},
                          QString::number(i + 1) + QStringLiteral(" de ") + total, 8.25, false,
                          Alineacion::Izquierda, color));
        if (gris) d.push_back(regla(0, y + 500, 8500, kGris));
    }
}

void ListadoParcelas::render(QPainter& p, int pagina) const {
    if (pagina < 0 || pagina >= paginas()) return;
    report::pintarDiseno(p, paginas_[static_cast<std::size_t>(pagina)]);
}

}  // namespace pi
