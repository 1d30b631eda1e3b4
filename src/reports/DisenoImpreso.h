#pragma once

#include "platform/report/Pagina.h"

#include <QRect>
#include <QString>

#include <memory>
#include <span>

namespace pi::impreso {

// Short names for the layout tables.
constexpr report::TipoElemento kImagen = report::TipoElemento::Imagen,
                               kMarca = report::TipoElemento::Marca,
                               kTexto = report::TipoElemento::Texto,
                               kBarras = report::TipoElemento::CodigoBarras,
                               kMascara = report::TipoElemento::Mascara;
constexpr bool C = true;  // centred

// A field of a form's layout as transcribed: position and size in twips from the band's top.
struct Fila {
    const char* nombre;
    report::TipoElemento tipo;
    int left, top, width, height;
    double puntos;
    bool centrado;
};

// The row of that name, which the layout has.
const Fila& filaDe(std::span<const Fila> filas, const char* nombre);
// The item of that name, which the layout has.
report::Elemento& elementoDe(report::Diseno& d, const char* nombre);
const report::Elemento& elementoDe(const report::Diseno& d, const char* nombre);

// The layout of the rows, in their drawing order. Texts carry their own name, ticks "x",
// barcodes a dummy code; the page images take the blank pages, in the order they come. A text
// too long for its box prints smaller down to `report::kPuntosLegibles`, then marked.
report::Diseno disenoDeFilas(std::span<const Fila> filas,
                             std::span<const std::shared_ptr<const report::Diseno>> blancas);

// Items of our drawn blank pages.
report::Elemento etiqueta(int x, int y, int ancho, const QString& texto, double puntos = 6.5,
                          bool negrita = false,
                          report::Alineacion a = report::Alineacion::Izquierda, int alto = 170);
report::Elemento linea(int x1, int y, int x2, bool punteada = false, int grosor = 5);
report::Elemento marco(const QRect& caja, int radio = 0);
inline QString u(const char* s) {
    return QString::fromUtf8(s);
}

// A form's heading: its annex, centred at the top, and its title below, as page 1 and each
// further sheet carry it.
struct Cabecera {
    const char* anexo;
    const char* titulo;
};
void cabeceraFormulario(report::Diseno& d, const Cabecera& cabecera);

// A field whose text goes on over further sheets when its room cannot hold it, with the caption
// that heads it there.
struct Continua {
    const char* campo;
    const char* rotulo;
};

// The signatory's place on the blank page whose image is `pagina`: "Firma del declarante"
// centred over the name's box `campo` at `rotulo` twips, "Fdo.:" before the box, and the rule
// the name stands on, in the foot of the box and as long.
void firmaDeclarante(report::Diseno& d, const Fila& campo, const Fila& pagina, int rotulo);

// The frame of the holder, the representative and the notification address, with the label
// above each field and the line under it; `dy` moves it from where "ANEXO IX" has it.
void datosTitular(report::Diseno& d, int dy);

}  // namespace pi::impreso
