#include "reports/ListadoParcelas.h"

#include "platform/text/FormatoEs.h"

#include <QPainter>

#include <algorithm>
#include <span>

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
// Where the rules end: the right edge of the last column.
constexpr int kDerecha = 8865;
// A level's surface total: room for 16 digits, as many as the sum holds exactly, and " HAS.".
constexpr int kIzquierdaTotal = 7090;

// Colours as the layouts give them (&H00BBGGRR).
const QColor kTitulo(0x80, 0, 0);
const QColor kCabecera(0, 0x40, 0);
const QColor kProductor(0x40, 0, 0);
const QColor kGris(0x80, 0x80, 0x80);
const QColor kRegla(0xFF, 0, 0);

// Every text of a listing that does not fit is made smaller and then cut with a mark.
Elemento texto(QRect caja, const QString& t, double puntos = 8.25, bool negrita = false,
               Alineacion a = Alineacion::Izquierda, QColor color = Qt::black) {
    Elemento e;
    e.caja = caja;
    e.texto = t;
    e.puntos = puntos;
    e.puntosMinimos = std::min(puntos, report::kPuntosLegibles);
    e.negrita = negrita;
    e.alineacion = a;
    e.color = color;
    return e;
}

// A number, never cut: its box holds its field's largest value at the legible size.
Elemento cifra(QRect caja, const QString& t, double puntos, bool negrita = false,
               Alineacion a = Alineacion::Izquierda) {
    Elemento e = texto(caja, t, puntos, negrita, a);
    e.numero = true;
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

// A column of the detail rows and its heading, in twips.
struct Columna {
    const char* cabecera;
    int izquierda;
    int ancho;
    QString reports::FilaRecinto::*campo;
    bool numero;
};

using F = reports::FilaRecinto;

// Each number's column holds its field's largest value at the legible size: three, five and
// two digits, the order's ten, the parcel code in six groups and a surface of 15 significant
// digits with its unit. The names give way: smaller, then cut with a mark.
const Columna kColumnas[] = {
    {"PROV.", 0, 700, &F::provincia, false},
    {"MUNICIPIO", 740, 1260, &F::municipio, false},
    {"POL.", 2040, 330, &F::poligono, true},
    {"PAR.", 2410, 380, &F::parcela, true},
    {"REC.", 2830, 380, &F::recinto, true},
    {"SUBR.", 3250, 420, &F::subrecinto, true},
    {"ORDEN", 3710, 760, &F::orden, true},
    {"C. PARCELA AG.", 4510, 1740, &F::parcelaAg, true},
    {"REGLAMENTO", 6290, 1165, &F::reglamento, false},
    {"SUPERFICIE", 7505, kDerecha - 7505, &F::superficie, true},
};

// A grouping's parcels have no agricultural-plot columns: the place names take their room.
const Columna kColumnasApi[] = {
    {"PROV.", 0, 900, &F::provincia, false},
    {"MUNICIPIO", 950, 2550, &F::municipio, false},
    {"POL.", 3550, 330, &F::poligono, true},
    {"PAR.", 3930, 380, &F::parcela, true},
    {"REC.", 4360, 380, &F::recinto, true},
    {"SUPERFICIE", 7505, kDerecha - 7505, &F::superficie, true},
};

std::span<const Columna> columnas(ListadoParcelas::Formato f) {
    if (f == ListadoParcelas::Formato::PorProductorApi) return kColumnasApi;
    return kColumnas;
}

bool esSuperficie(const Columna& c) {
    return c.campo == &F::superficie;
}

// Column headings at `arriba`; in the layouts "SUBR.", "ORDEN" and "C. PARCELA AG." stand a
// little lower (or higher) and "SUPERFICIE" higher.
void cabecerasColumnas(Diseno& d, int arriba, ListadoParcelas::Formato f) {
    using Fo = ListadoParcelas::Formato;
    const int desplazado = f == Fo::Recintos ? 6 : f == Fo::PorProductor ? -3 : 0;
    for (const Columna& c : columnas(f)) {
        const bool desplazada =
            c.campo == &F::subrecinto || c.campo == &F::orden || c.campo == &F::parcelaAg;
        const int y = esSuperficie(c) ? -18 : desplazada ? desplazado : 0;
        d.push_back(texto({c.izquierda, arriba + y, c.ancho, 240}, QString::fromUtf8(c.cabecera),
                          6.75, true, Alineacion::Izquierda, kCabecera));
    }
}

Diseno filaDetalle(const reports::FilaRecinto& r, ListadoParcelas::Formato f) {
    Diseno d;
    for (const Columna& c : columnas(f)) {
        const QRect caja(c.izquierda, 0, c.ancho, 240);
        const Alineacion a = esSuperficie(c) ? Alineacion::Centro : Alineacion::Izquierda;
        d.push_back(c.numero ? cifra(caja, r.*c.campo, 6.75, false, a)
                             : texto(caja, r.*c.campo, 6.75, false, a));
    }
    return d;
}

// Totals of a level: plots, agricultural parcels (none for a grouping: parcelas < 0), surface.
Diseno totales(int recintos, int parcelas, const QString& superficie, bool seguido) {
    Diseno d;
    const auto negrita = [&](QRect caja, const QString& t) {
        d.push_back(texto(caja, t, 8.25, true));
    };
    const auto numero = [&](QRect caja, const QString& t, Alineacion a) {
        d.push_back(cifra(caja, t, 8.25, true, a));
    };
    const int x = seguido ? 30 : 0;
    const int y = seguido ? 0 : 105;
    const int xc = seguido ? 3501 : 3447;
    const int yc = seguido ? 0 : 100;
    negrita({x, y, seguido ? 2595 : 2535, 240}, QStringLiteral("Nº de Recintos SIGPAC:"));
    numero({xc, yc, 1188, 240}, QString::number(recintos), Alineacion::Centro);
    if (parcelas >= 0) {
        negrita({x, 330, seguido ? 3345 : 3405, 240},
                seguido ? QStringLiteral("Nº de Parcelas Agrícolas / Invernaderos")
                        : QStringLiteral("Nº de Parcelas Agrícolas / Invernaderos:"));
        numero({xc, 330, 1188, 240}, QString::number(parcelas), Alineacion::Centro);
    }
    negrita({kIzquierdaTotal - 1440, yc, 1440, 240}, QStringLiteral("Total superficie:"));
    numero({kIzquierdaTotal, yc, kDerecha - kIzquierdaTotal, 240}, superficie,
           Alineacion::Izquierda);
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
    // A blank's room between one box and the next: long names never run together.
    cab(0, 2340, "NOMBRE");
    cab(2400, 1950, "PRIMER APELLIDO");
    cab(4410, 2340, "SEGUNDO APELLIDO");
    cab(6810, kDerecha - 6810, "CIF/NIF");
    d.push_back(texto({0, yv, 2340, 240}, p.nombre, pv));
    d.push_back(texto({2400, yv, 1950, 240}, p.apellido1, pv));
    d.push_back(texto({4410, yv, 2340, 240}, p.apellido2, pv));
    d.push_back(texto({6810, yv, kDerecha - 6810, 240}, p.cifNif, pv));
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

void ListadoParcelas::banda(Diseno diseno, int alto, int conSiguiente) {
    if (paginas_.empty() ||
        (cursor_ > 0 && cursor_ + alto + conSiguiente > kAltoUtil - altoPie(formato_)))
        saltoPagina();
    for (Elemento& e : diseno) {
        e.caja.translate(0, cursor_);
        paginas_.back().push_back(std::move(e));
    }
    cursor_ += alto;
}

// Detail rows; the last one stays on the page of what follows it (`alto`): a level's totals
// never stand alone at the top of a page.
void ListadoParcelas::filas(const std::vector<reports::FilaRecinto>& filas, int alto) {
    for (std::size_t i = 0; i < filas.size(); ++i)
        banda(filaDetalle(filas[i], formato_), 270, i + 1 == filas.size() ? alto : 0);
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
        filas(recintos_.filas, 885);
        banda(totales(recintos_.totalRecintos, recintos_.totalParcelas,
                      recintos_.totalSuperficie, false),
              885);
    } else {
        if (seguido)
            banda({tituloListado({1350, 0, 6240, 570}, "Parcelas Agrícolas por Productor")}, 675);
        for (std::size_t i = 0; i < productores_.productores.size(); ++i) {
            const auto& p = productores_.productores[i];
            const int alto = api ? 735 - 330 : seguido ? 735 : 795;  // 330: the parcels' line
            const int cierre = alto + (seguido ? 15 : 0);
            Diseno cab = bloqueProductor(p, seguido);
            if (seguido) {
                cabecerasColumnas(cab, 600, formato_);
                cab.push_back(regla(0, 787, 8865));
                // With the producer's first row, and his totals when that is his only one.
                banda(std::move(cab), 840, 270 + (p.filas.size() == 1 ? cierre : 0));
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
            filas(p.filas, cierre);
            banda(totales(p.recintos, api ? -1 : p.parcelasAgricolas, p.total, seguido), alto);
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
        const auto n = [&](QRect c, const QString& t) { fin.push_back(texto(c, t, 8.25, true)); };
        const auto numero = [&](QRect c, const QString& t) {
            fin.push_back(cifra(c, t, 8.25, true, Alineacion::Derecha));
        };
        n({xe, ye, seguido ? 2595 : 2535, 240}, QStringLiteral("Nº de Recintos SIGPAC:"));
        numero({5142, ye, wv, 375}, QString::number(productores_.recintos));
        if (!api) {
            n({xe, ye2, 3405, 240},
              seguido ? QStringLiteral("Nº de Parcelas Agrícolas / Invernaderos")
                      : QStringLiteral("Nº de Parcelas Agrícolas / Invernaderos:"));
            numero({5142, ye2, wv, 375}, QString::number(productores_.parcelasAgricolas));
        }
        n({seguido ? 1737 : 1695, ye3, 1770, 360}, QStringLiteral("Total superficie:"));
        numero({5142, ye3, wv, 360}, reports::DosDecimales(productores_.hectareas));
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
