#include "reports/DisenoImpreso.h"
#include "reports/ImpresoOperador.h"

namespace pi {

using report::Alineacion;
using report::Diseno;
using namespace impreso;

namespace {

// A further sheet's room for the texts, from its top left corner, and how they stack in it: as
// wide as "ANEXO VI"'s declaration box on page 2.
constexpr int kArribaHoja = 2800, kPieHoja = 15300;
constexpr int kIzquierdaHoja = 1545, kAnchoHoja = 8445;
constexpr int kRotuloHoja = 300;   // a caption over its text
constexpr int kEntreTextos = 250;  // from a text's foot to the next caption
// A text starts on a sheet with room for its caption and a few lines, never just one: the box
// before it needs somewhere to say it goes on.
constexpr int kMinimoHoja = 1000;

// Where the text of `campo` goes on over a further sheet, from `arriba` down to the sheet's
// foot: as the field prints it (a box of lines or a list), at the field's own size.
report::Elemento textoHoja(const report::Elemento& campo, const QString& texto, int arriba) {
    report::Elemento e;
    e.caja = QRect(kIzquierdaHoja, arriba, kAnchoHoja, kPieHoja - arriba);
    e.texto = texto;
    e.puntos = campo.puntos;
    e.puntosMinimos = campo.puntos;
    e.multilinea = campo.multilinea;
    e.lista = campo.lista;
    return e;
}

QString notaSigue(int hoja) {
    return u("(continúa en la hoja adicional %1)").arg(hoja);
}

// A further sheet: the form's heading, the sheet's number, the holder as page 1 names him, and
// the texts on from where their rooms before ended.
Diseno hojaAdicional(const Cabecera& cabecera, int hoja, int hojas, const report::Elemento& nombre,
                     const report::Elemento& cif, const Diseno& textos) {
    Diseno d;
    cabeceraFormulario(d, cabecera);
    d.push_back(etiqueta(8200, 850, 1950, u("Hoja adicional %1 de %2").arg(hoja).arg(hojas), 8,
                         false, Alineacion::Derecha, 200));
    d.push_back(marco(QRect(950, 1750, 9200, 750), 120));
    constexpr int kValor = 2100;
    d.push_back(etiqueta(nombre.caja.left(), kValor - 160, nombre.caja.width(),
                         u("Apellidos y nombre o razón social"), 6.5, false, Alineacion::Izquierda,
                         150));
    d.push_back(etiqueta(cif.caja.left(), kValor - 160, cif.caja.width(), u("NIF / CIF"), 6.5,
                         false, Alineacion::Centro, 150));
    for (const report::Elemento* campo : {&nombre, &cif}) {
        report::Elemento e =
            etiqueta(campo->caja.left(), kValor, campo->caja.width(), campo->texto, campo->puntos,
                     false, campo->alineacion, campo->caja.height());
        e.puntosMinimos = report::kPuntosLegibles;
        d.push_back(e);
    }
    d.insert(d.end(), textos.begin(), textos.end());
    return d;
}

}  // namespace

// Texts that reach the regulator only on paper: none of their words is left off.
void ImpresoOperador::ContinuarTextos(std::span<const Continua> continuan,
                                      const Cabecera& cabecera) {
    std::vector<Diseno> textos;  // of each further sheet
    int y = kPieHoja;            // where the last sheet's free room starts
    const auto otraHoja = [&] { return kPieHoja - y < kMinimoHoja; };
    for (const Continua& c : continuan) {
        const QString campo = QString::fromLatin1(c.campo);
        report::Elemento caja = elementoDe(diseno(), c.campo);
        caja.texto = texto(campo);
        report::TextoPartido partido =
            report::partirTexto(caja, notaSigue(int(textos.size()) + (otraHoja() ? 1 : 0)));
        ponTexto(campo, partido.enCaja);
        while (!partido.resto.isEmpty()) {
            if (otraHoja()) {
                textos.emplace_back();
                y = kArribaHoja;
            }
            const QString resto = partido.resto;
            report::Elemento t = textoHoja(caja, resto, y + kRotuloHoja);
            partido = report::partirTexto(t, notaSigue(int(textos.size()) + 1));
            // A sheet holds many lines; one that took nothing would never end.
            if (partido.resto.size() >= resto.size()) partido = {resto, {}, t.caja.height()};
            t.texto = partido.enCaja;
            t.caja.setHeight(partido.alto);
            Diseno& hoja = textos.back();
            hoja.push_back(etiqueta(t.caja.left(), y, t.caja.width(),
                                    u(c.rotulo) + u(" (continuación):"), 7.5));
            hoja.push_back(marco(t.caja.adjusted(-40, -40, 40, 40)));
            hoja.push_back(t);
            y = partido.resto.isEmpty() ? t.caja.bottom() + kEntreTextos : kPieHoja;
        }
    }
    report::Elemento nombre = elementoDe(diseno(), "txtNombreTit1");
    report::Elemento cif = elementoDe(diseno(), "txtNIF");
    nombre.texto = texto(nombre.nombre);
    cif.texto = texto(cif.nombre);
    std::vector<Diseno> hojas;
    for (std::size_t i = 0; i < textos.size(); ++i)
        hojas.push_back(
            hojaAdicional(cabecera, int(i) + 1, int(textos.size()), nombre, cif, textos[i]));
    ponHojas(std::move(hojas));
}

}  // namespace pi
