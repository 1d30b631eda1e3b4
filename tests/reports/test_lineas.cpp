// The lines and captions of the printed forms, read from their layouts as they print: the
// drawn blank pages placed where each page image lies in the band, and the layout's own items.
#include "reports/ImpresoOperador.h"
#include "reports/rptReconocimAPIsUniones.h"

#include <QFont>
#include <QFontMetricsF>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace pi;
using report::Alineacion;
using report::Elemento;
using report::TipoElemento;

namespace {

// A horizontal rule of the band: a line, or a frame's top or bottom edge (of a tick's square,
// `casilla`).
struct Regla {
    double y, x1, x2, grosor;
    bool deMarco;
    bool casilla = false;
};

struct Forma {
    const char* nombre;
    std::unique_ptr<ImpresoFormulario> informe;
    const char* firmante;  // the signatory's field
    const char* titular;   // the first field in the frame of the holder and the notices
    int camposTitular;     // how many fields that frame holds
};

std::vector<Forma> formas() {
    std::vector<Forma> f;
    for (const char* d : {"rptRegistroOperador", "rptModificacionOperador", "rptCeseOperador"})
        f.push_back(
            {d, crearImpresoOperador(QString::fromLatin1(d)), "txtFdo1", "txtNombreTit1", 19});
    f.push_back({"rptReconocimAPIsUniones", std::make_unique<rptReconocimAPIsUniones>(),
                 "txtNombreFir", "txtNombre_Tit", 18});
    return f;
}

// The items of the drawn blank pages, each moved to where its page image lies in the band.
std::vector<Elemento> paginasBlancas(const ImpresoFormulario& r) {
    std::vector<Elemento> items;
    for (const Elemento& imagen : r.diseno()) {
        if (imagen.tipo != TipoElemento::Imagen || !imagen.dibujo) continue;
        for (Elemento e : *imagen.dibujo) {
            e.caja.translate(imagen.caja.topLeft());
            items.push_back(std::move(e));
        }
    }
    return items;
}

std::vector<Regla> reglas(const ImpresoFormulario& r) {
    std::vector<Elemento> items = paginasBlancas(r);
    items.insert(items.end(), r.diseno().begin(), r.diseno().end());
    std::vector<Regla> lista;
    for (const Elemento& e : items) {
        const double x1 = e.caja.left(), x2 = e.caja.left() + e.caja.width();
        if (e.tipo == TipoElemento::Linea && e.caja.height() == 0)
            lista.push_back({double(e.caja.top()), x1, x2, double(e.grosor), false});
        if (e.tipo == TipoElemento::Marco)
            for (double y : {e.caja.top(), e.caja.top() + e.caja.height()})
                lista.push_back({y, x1, x2, double(e.grosor), true,
                                 e.caja.width() < 400 && e.caja.height() < 400});
    }
    return lista;
}

const Elemento* elemento(const ImpresoFormulario& r, const char* campo) {
    for (const Elemento& e : r.diseno())
        if (e.nombre == QLatin1String(campo)) return &e;
    return nullptr;
}

QRect caja(const ImpresoFormulario& r, const char* campo) {
    if (const Elemento* e = elemento(r, campo)) return e->caja;
    ADD_FAILURE() << campo;
    return {};
}

// Where the ink of a printed caption starts and ends across, and its top, in twips.
struct Tinta {
    double x1, x2, arriba, abajo;
};

Tinta tintaDe(const Elemento& e) {
    QFont f(QString::fromLatin1(report::kFuenteArial));
    f.setPixelSize(qRound(e.puntos * 20));
    f.setBold(e.negrita);
    const QFontMetricsF m(f);
    const QString primera = e.multilinea ? e.texto.section(QLatin1Char(' '), 0, 0) : e.texto;
    const QRectF ajustada = m.tightBoundingRect(primera);
    const double ancho = std::min<double>(m.horizontalAdvance(e.texto), e.caja.width());
    double x1 = e.caja.left();
    if (e.alineacion == Alineacion::Centro) x1 += (e.caja.width() - ancho) / 2;
    if (e.alineacion == Alineacion::Derecha) x1 += e.caja.width() - ancho;
    return {x1, x1 + ancho, e.caja.top() + m.ascent() + ajustada.top(),
            e.caja.top() + m.ascent() + m.descent()};
}

// Every caption of the drawn pages begins at least a point and a half below a rule that runs
// above it, and no rule runs through it: "Domicilio", "Municipio", "Teléfono" and their
// neighbours under the holder's and the notice's rows included.
TEST(LineasImpresos, EveryCaptionStandsClearOfTheRuleAboveIt) {
    constexpr double kHolgura = 30;
    for (const Forma& f : formas()) {
        const std::vector<Regla> lista = reglas(*f.informe);
        for (const Elemento& e : paginasBlancas(*f.informe)) {
            if (e.tipo != TipoElemento::Texto || e.texto.trimmed().isEmpty()) continue;
            const Tinta t = tintaDe(e);
            for (const Regla& r : lista) {
                if (r.x2 <= t.x1 || r.x1 >= t.x2) continue;  // not above this caption
                if (r.y < e.caja.top() - 100 || r.y > t.abajo) continue;
                EXPECT_GE(t.arriba - (r.y + r.grosor / 2), kHolgura)
                    << f.nombre << " \"" << e.texto.toStdString() << "\" under the rule at " << r.y
                    << " from " << r.x1 << " to " << r.x2;
            }
        }
    }
}

// No rule runs along another a few points away, as a field's line on a frame's edge or on the
// line that closes its part of the frame would: each is drawn once, clear of the rest. Tick
// squares stacked in a column are left to the layout's rows.
TEST(LineasImpresos, NoRuleRunsAlongAnother) {
    for (const Forma& f : formas()) {
        const std::vector<Regla> lista = reglas(*f.informe);
        for (size_t i = 0; i < lista.size(); ++i)
            for (size_t j = i + 1; j < lista.size(); ++j) {
                const Regla &a = lista[i], &b = lista[j];
                if (a.casilla && b.casilla) continue;
                const double juntas = std::min(a.x2, b.x2) - std::max(a.x1, b.x1);
                EXPECT_FALSE(juntas > 60 && std::abs(a.y - b.y) < 40)
                    << f.nombre << ": the rules at " << a.y << " (" << a.x1 << " to " << a.x2
                    << ") and " << b.y << " (" << b.x1 << " to " << b.x2 << ")";
            }
    }
}

// The signatory's name stands on a rule that runs exactly from its box's left to its right, below
// the letters' lowest ink, and on the operator forms both end clear of the barcode under them
// ("ANEXO IX" has it 15 twips under the box).
TEST(LineasImpresos, TheSignatorysRuleSpansItsNameBoxClearOfTheBarcode) {
    constexpr double kHolgura = 30;
    for (const Forma& f : formas()) {
        const Elemento* nombre = elemento(*f.informe, f.firmante);
        ASSERT_TRUE(nombre) << f.nombre;
        const QRect c = nombre->caja;
        const double letras = tintaDe(*nombre).abajo;
        const Elemento* barras = elemento(*f.informe, "Barcode2");
        if (barras) {
            EXPECT_GE(barras->caja.top(), c.top() + c.height()) << f.nombre;
        }
        int bajo = 0;
        for (const Regla& r : reglas(*f.informe)) {
            if (r.deMarco || r.y <= c.top() + c.height() / 2 || r.y > c.top() + c.height() + 60 ||
                r.x2 <= c.left() || r.x1 >= c.left() + c.width())
                continue;
            ++bajo;
            EXPECT_EQ(r.x1, c.left()) << f.nombre;
            EXPECT_EQ(r.x2, c.left() + c.width()) << f.nombre;
            EXPECT_GE(r.y - r.grosor / 2 - letras, 20) << f.nombre;
            if (barras) {
                EXPECT_GE(barras->caja.top() - (r.y + r.grosor / 2), kHolgura) << f.nombre;
            }
        }
        EXPECT_EQ(bajo, 1) << f.nombre;
    }
}

// Each field of the frame around the holder, the representative and the address for notices
// has one line under it of its own, within its width (to a hair: "ANEXO VI" has some boxes a
// few twips off the others') and clear of the frame: the holder's "Teléfono", "Fax" and
// "Correo electrónico" and the representative's "Cargo" as much as the notices' fields.
TEST(LineasImpresos, EachFieldOfTheHoldersFrameHasOneLineOfItsOwnClearOfTheFrame) {
    constexpr int kPelo = 10;
    for (const Forma& f : formas()) {
        const ImpresoFormulario& r = *f.informe;
        const std::vector<Regla> lista = reglas(r);
        const QRect titular = caja(r, f.titular);
        const auto marco = std::find_if(lista.begin(), lista.end(), [&](const Regla& g) {
            return g.deMarco && g.y < titular.top() && g.x1 < titular.left() &&
                   g.x2 > titular.left() + titular.width();
        });
        ASSERT_NE(marco, lista.end()) << f.nombre;
        const double arriba = marco->y, abajo = std::next(marco)->y;
        int campos = 0;
        for (const Elemento& e : r.diseno()) {
            if (e.tipo != TipoElemento::Texto || e.caja.top() < arriba || e.caja.top() > abajo)
                continue;
            ++campos;
            const std::string campo = std::string(f.nombre) + " " + e.nombre.toStdString();
            const double fondo = e.caja.top() + e.caja.height();
            int lineas = 0;
            for (const Regla& g : lista) {
                if (g.deMarco || g.y < fondo || g.y > fondo + 100 || g.x2 <= e.caja.left() ||
                    g.x1 >= e.caja.left() + e.caja.width())
                    continue;
                ++lineas;
                EXPECT_GE(abajo - g.y, 40) << campo << " on the frame's bottom";
                EXPECT_GE(g.x1, e.caja.left() - kPelo) << campo;
                EXPECT_LE(g.x2, e.caja.left() + e.caja.width()) << campo;
            }
            EXPECT_EQ(lineas, 1) << campo;
        }
        EXPECT_EQ(campos, f.camposTitular) << f.nombre;
    }
}

}  // namespace
