#include "reports/ListadoParcelas.h"

#include "platform/text/FormatoEs.h"

#include <QPainter>
#include <QtMath>

#include <algorithm>
#include <numeric>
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

// A number, never cut.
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
    const QString version = QString::fromLatin1(kVersionListados);
    // Right-aligned; one longer than its box first takes the blank left of it, up to two
    // blanks' room after the version label, then is made smaller; only then it keeps its start,
    // the holder's CIF/NIF, and loses the end of the name, marked with "…".
    static const int libre =
        75 + qCeil(report::MedidaTexto(8.25, false).ancho(version + QStringLiteral("  ")));
    Elemento linea =
        texto({3600, 150, 5250, 240}, operador, 8.25, false, Alineacion::Derecha, kGris);
    linea.libre = QRect(libre, 150, 3600 - libre, 240);
    d.push_back(linea);
    d.push_back(texto({75, 150, 1890, 240}, version, 8.25, false, Alineacion::Izquierda, kGris));
    d.push_back(regla(0, 380, 8865, kGris));
}

// A column of the detail rows and its heading.
struct Columna {
    const char* cabecera;
    QString reports::FilaRecinto::*campo;
    int anchoNombre;  // a name's width on the paper form, in twips; 0: numbers and codes
};

using F = reports::FilaRecinto;

const Columna kColumnas[] = {
    {"PROV.", &F::provincia, 585},
    {"MUNICIPIO", &F::municipio, 1605},
    {"POL.", &F::poligono, 0},
    {"PAR.", &F::parcela, 0},
    {"REC.", &F::recinto, 0},
    {"SUBR.", &F::subrecinto, 0},
    {"ORDEN", &F::orden, 0},
    {"C. PARCELA AG.", &F::parcelaAg, 0},
    {"REGLAMENTO", &F::reglamento, 1715},
    {"SUPERFICIE", &F::superficie, 0},
};

// A grouping's parcels have no agricultural-plot columns.
const Columna kColumnasApi[] = {
    {"PROV.", &F::provincia, 585}, {"MUNICIPIO", &F::municipio, 1605},
    {"POL.", &F::poligono, 0},     {"PAR.", &F::parcela, 0},
    {"REC.", &F::recinto, 0},      {"SUPERFICIE", &F::superficie, 0},
};

std::span<const Columna> columnas(ListadoParcelas::Formato f) {
    if (f == ListadoParcelas::Formato::PorProductorApi) return kColumnasApi;
    return kColumnas;
}

bool esSuperficie(const Columna& c) {
    return c.campo == &F::superficie;
}

// Room between one column and the next: more than the blank inside "C. PARCELA AG.".
constexpr int kEntreColumnas = 60;
// Room a value keeps to its box's edges, beyond what the page may measure otherwise, in twips.
constexpr double kHolgura = 20;
// The size of the column headings and the detail rows.
constexpr double kPuntosFila = 6.75;

// Widths of the names that add up to `sitio`: each its paper width scaled alike, kept between
// `desde` and `hasta`.
std::vector<double> repartir(double sitio, const std::vector<double>& peso,
                             const std::vector<double>& desde, const std::vector<double>& hasta) {
    const auto anchos = [&](double t) {
        std::vector<double> a(peso.size());
        for (std::size_t j = 0; j < a.size(); ++j)
            a[j] = std::clamp(t * peso[j], desde[j], std::max(desde[j], hasta[j]));
        return a;
    };
    const auto suma = [](const std::vector<double>& a) {
        return std::accumulate(a.begin(), a.end(), 0.0);
    };
    double bajo = 0, alto = 1;
    while (suma(anchos(alto)) < sitio && alto < 1e9) alto *= 2;
    for (int i = 0; i < 60; ++i) {
        const double t = (bajo + alto) / 2;
        (suma(anchos(t)) < sitio ? bajo : alto) = t;
    }
    return anchos(alto);
}

}  // namespace

// Once per listing, from its rows: each number's column as wide as the widest value it prints
// (at least its heading), the names at least their paper width when the numbers leave the
// room, and the rest of the line to the names. When the line cannot hold everything, numbers
// print at the legible size before any name is made smaller, and the names share what is left.
void ListadoParcelas::disponerColumnas() {
    const auto cs = columnas(formato_);
    const std::size_t n = cs.size();
    report::MedidaTexto valor(kPuntosFila, false), titulo(kPuntosFila, true);
    std::vector<double> natural(n), cabecera(n);
    for (std::size_t i = 0; i < n; ++i)
        natural[i] = cabecera[i] = titulo.ancho(QString::fromUtf8(cs[i].cabecera));
    const auto medir = [&](const std::vector<reports::FilaRecinto>& filas) {
        for (const auto& f : filas)
            for (std::size_t i = 0; i < n; ++i)
                natural[i] = std::max(natural[i], valor.ancho(f.*cs[i].campo));
    };
    if (formato_ == Formato::Recintos) medir(recintos_.filas);
    for (const auto& p : productores_.productores) medir(p.filas);

    const double legible = report::kPuntosLegibles / kPuntosFila;
    std::vector<std::size_t> nombres, numeros;
    // Of the names: paper widths, their headings' room at the legible size, their widest value's
    // at the rows' size and at the legible size.
    std::vector<double> peso, minimo, necesita, necesitaLegible;
    double numerosTexto = 0;  // the numbers' widest values, at full size
    for (std::size_t i = 0; i < n; ++i) {
        if (cs[i].anchoNombre > 0) {
            nombres.push_back(i);
            peso.push_back(cs[i].anchoNombre);
            minimo.push_back(cabecera[i] * legible + kHolgura);
            necesita.push_back(natural[i] + kHolgura);
            necesitaLegible.push_back(natural[i] * legible + kHolgura);
        } else {
            numeros.push_back(i);
            numerosTexto += natural[i];
        }
    }
    const double linea =
        kDerecha - double(n - 1) * kEntreColumnas - double(numeros.size()) * kHolgura;
    // What the names have when the numbers print at `escala` of their full size.
    const auto sitio = [&](double escala) { return linea - numerosTexto * escala; };
    const auto suma = [](const std::vector<double>& v) {
        return std::accumulate(v.begin(), v.end(), 0.0);
    };
    // The numbers at the largest of the page's sizes that leaves the names whole at theirs:
    // the names then take the rest. Otherwise the numbers print at the legible size and the
    // names share what is left: smaller, and cut only when even that does not hold them.
    double escala = legible;
    bool caben = false;
    for (double puntos = kPuntosFila; !caben && puntos >= report::kPuntosLegibles; puntos -= 0.25)
        if (sitio(puntos / kPuntosFila) >= suma(necesita)) {
            escala = puntos / kPuntosFila;
            caben = true;
        }
    std::vector<double> anchoNombres;
    if (caben) {
        anchoNombres =
            repartir(sitio(escala), peso, necesita, std::vector<double>(nombres.size(), 1e9));
    } else if (sitio(legible) >= suma(necesitaLegible)) {
        anchoNombres = repartir(sitio(legible), peso, necesitaLegible, necesita);
    } else if (sitio(legible) >= suma(minimo)) {
        anchoNombres = repartir(sitio(legible), peso, minimo, necesitaLegible);
    } else {
        // Values longer than any field holds: smaller still, and whole.
        escala = (linea - suma(minimo)) / numerosTexto;
        anchoNombres = minimo;
    }
    std::vector<double> ancho(n);
    for (std::size_t i : numeros) ancho[i] = natural[i] * escala + kHolgura;
    for (std::size_t j = 0; j < nombres.size(); ++j) ancho[nombres[j]] = anchoNombres[j];
    // Edges rounded from the running sum: the last column ends on the rules' edge.
    columnas_.clear();
    double x = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const int izquierda = qRound(x);
        x += ancho[i];
        columnas_.emplace_back(izquierda, 0, qRound(x) - izquierda, 240);
        x += kEntreColumnas;
    }
}

namespace {

// Column headings at `arriba` over the columns' boxes; in the layouts "SUBR.", "ORDEN" and
// "C. PARCELA AG." stand a little lower (or higher) and "SUPERFICIE" higher.
void cabecerasColumnas(Diseno& d, int arriba, ListadoParcelas::Formato f,
                       const std::vector<QRect>& cajas) {
    using Fo = ListadoParcelas::Formato;
    const int desplazado = f == Fo::Recintos ? 6 : f == Fo::PorProductor ? -3 : 0;
    const auto cs = columnas(f);
    for (std::size_t i = 0; i < cs.size(); ++i) {
        const Columna& c = cs[i];
        const bool desplazada =
            c.campo == &F::subrecinto || c.campo == &F::orden || c.campo == &F::parcelaAg;
        const int y = esSuperficie(c) ? -18 : desplazada ? desplazado : 0;
        d.push_back(texto(cajas[i].translated(0, arriba + y), QString::fromUtf8(c.cabecera),
                          kPuntosFila, true, Alineacion::Izquierda, kCabecera));
    }
}

Diseno filaDetalle(const reports::FilaRecinto& r, ListadoParcelas::Formato f,
                   const std::vector<QRect>& cajas) {
    Diseno d;
    const auto cs = columnas(f);
    for (std::size_t i = 0; i < cs.size(); ++i) {
        const Columna& c = cs[i];
        const Alineacion a = esSuperficie(c) ? Alineacion::Centro : Alineacion::Izquierda;
        d.push_back(c.anchoNombre == 0 ? cifra(cajas[i], r.*c.campo, kPuntosFila, false, a)
                                       : texto(cajas[i], r.*c.campo, kPuntosFila, false, a));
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
    // A name takes the room of the empty boxes after it (a company has no surnames) before it
    // is made smaller; a surname of blanks prints nothing, so its box is empty too.
    const std::pair<QRect, const QString*> nombres[] = {{{0, yv, 2340, 240}, &p.nombre},
                                                        {{2400, yv, 1950, 240}, &p.apellido1},
                                                        {{4410, yv, 2340, 240}, &p.apellido2}};
    for (std::size_t i = 0; i < std::size(nombres); ++i) {
        Elemento e = texto(nombres[i].first, *nombres[i].second, pv);
        for (std::size_t j = i + 1;
             j < std::size(nombres) && nombres[j].second->trimmed().isEmpty(); ++j)
            e.libre = e.libre.united(nombres[j].first);
        d.push_back(std::move(e));
    }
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

ListadoParcelas::ListadoParcelas(Formato formato, reports::DatosProductoresExplo datos, QDate fecha)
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
        e.libre.translate(0, cursor_);
        paginas_.back().push_back(std::move(e));
    }
    cursor_ += alto;
}

// Detail rows; the last one stays on the page of what follows it (`alto`): a level's totals
// never stand alone at the top of a page.
void ListadoParcelas::filas(const std::vector<reports::FilaRecinto>& filas, int alto) {
    for (std::size_t i = 0; i < filas.size(); ++i)
        banda(filaDetalle(filas[i], formato_, columnas_), 270, i + 1 == filas.size() ? alto : 0);
}

void ListadoParcelas::paginar() {
    disponerColumnas();
    paginas_.clear();
    saltoPagina();
    const bool seguido = continuo();
    const bool api = formato_ == Formato::PorProductorApi;
    if (formato_ == Formato::Recintos) {
        Diseno cab;
        cabeceraOperador(cab, recintos_.operador);
        cab.push_back(tituloListado({1290, 567, 6240, 570}, "Parcelas Agrícolas"));
        cabecerasColumnas(cab, 1734, formato_, columnas_);
        cab.push_back(regla(0, 1921, 8865));
        banda(std::move(cab), 1995);
        filas(recintos_.filas, 885);
        banda(totales(recintos_.totalRecintos, recintos_.totalParcelas, recintos_.totalSuperficie,
                      false),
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
                cabecerasColumnas(cab, 600, formato_, columnas_);
                cab.push_back(regla(0, 787, 8865));
                // With the producer's first row, and his totals when that is his only one.
                banda(std::move(cab), 840, 270 + (p.filas.size() == 1 ? cierre : 0));
            } else {
                if (i > 0) saltoPagina();
                cabeceraOperador(cab, productores_.operador);
                cab.push_back(
                    tituloListado({1290, 1134, 6240, 570}, "Parcelas Agrícolas por Productor"));
                cab.push_back(regla(0, 2488, 8865));
                cabecerasColumnas(cab, 2868, formato_, columnas_);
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
        Elemento resumen =
            texto({2700, 1134 + dy, 2895, 345}, QStringLiteral("Resumen de totales:"), 12, true,
                  Alineacion::Centro);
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
