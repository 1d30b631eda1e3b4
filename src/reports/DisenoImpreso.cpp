#include "reports/DisenoImpreso.h"

namespace pi::impreso {

using report::Alineacion;
using report::Diseno;
using report::Elemento;
using report::TipoElemento;

const Fila& filaDe(std::span<const Fila> filas, const char* nombre) {
    for (const Fila& f : filas)
        if (qstrcmp(f.nombre, nombre) == 0) return f;
    Q_UNREACHABLE();
}

Elemento& elementoDe(Diseno& d, const char* nombre) {
    return const_cast<Elemento&>(elementoDe(std::as_const(d), nombre));
}

const Elemento& elementoDe(const Diseno& d, const char* nombre) {
    for (const Elemento& e : d)
        if (e.nombre == QLatin1String(nombre)) return e;
    Q_UNREACHABLE();
}

Diseno disenoDeFilas(std::span<const Fila> filas,
                     std::span<const std::shared_ptr<const Diseno>> blancas) {
    Diseno d;
    size_t imagen = 0;
    for (const Fila& f : filas) {
        Elemento e;
        e.nombre = QString::fromLatin1(f.nombre);
        e.tipo = f.tipo;
        e.caja = QRect(f.left, f.top, f.width, f.height);
        e.puntos = f.puntos;
        e.negrita = f.tipo == TipoElemento::Marca;
        e.multilinea = f.tipo == TipoElemento::Texto && f.height > 400;  // the free-text boxes
        // The boxes are the paper form's: a long value is made smaller and then marked where it
        // is cut, never cut unseen at the box's edge.
        if (f.tipo == TipoElemento::Texto) e.puntosMinimos = report::kPuntosLegibles;
        e.alineacion = f.centrado ? Alineacion::Centro : Alineacion::Izquierda;
        e.texto = f.tipo == TipoElemento::Marca          ? QStringLiteral("x")
                  : f.tipo == TipoElemento::CodigoBarras ? QStringLiteral("000000")
                  : f.tipo == TipoElemento::Texto        ? e.nombre
                                                         : QString();
        if (f.tipo == TipoElemento::Imagen && imagen < blancas.size()) e.dibujo = blancas[imagen++];
        d.push_back(std::move(e));
    }
    return d;
}

Elemento etiqueta(int x, int y, int ancho, const QString& texto, double puntos, bool negrita,
                  Alineacion a, int alto) {
    Elemento e;
    e.tipo = TipoElemento::Texto;
    e.caja = QRect(x, y, ancho, alto);
    e.texto = texto;
    e.puntos = puntos;
    e.negrita = negrita;
    e.alineacion = a;
    e.multilinea = alto > 300;
    return e;
}

Elemento linea(int x1, int y, int x2, bool punteada, int grosor) {
    Elemento e;
    e.tipo = TipoElemento::Linea;
    e.caja = QRect(x1, y, x2 - x1, 0);
    e.punteada = punteada;
    e.grosor = grosor;
    return e;
}

Elemento marco(const QRect& caja, int radio) {
    Elemento e;
    e.tipo = TipoElemento::Marco;
    e.caja = caja;
    e.radio = radio;
    return e;
}

void cabeceraFormulario(Diseno& d, const Cabecera& cabecera) {
    d.push_back(etiqueta(0, 250, 11055, u(cabecera.anexo), 12, true, Alineacion::Centro, 300));
    d.push_back(etiqueta(900, 800, 7200, u(cabecera.titulo), 10, true, Alineacion::Izquierda, 760));
}

void firmaDeclarante(Diseno& d, const Fila& campo, const Fila& pagina, int rotulo) {
    d.push_back(etiqueta(campo.left, rotulo, campo.width, u("Firma del declarante"), 8, false,
                         Alineacion::Centro, 200));
    const int arriba = campo.top - pagina.top;
    d.push_back(etiqueta(3450, arriba + 30, 700, u("Fdo.:"), 8, false, Alineacion::Derecha, 200));
    // In the box's foot, below the letters: "ANEXO IX" has its barcode 15 twips under the box.
    constexpr int kPie = 30;
    const int x = campo.left - pagina.left;
    d.push_back(linea(x, arriba + campo.height - kPie, x + campo.width));
}

void datosTitular(Diseno& d, int dy) {
    // Its top clear of the ticks and lines above it on "ANEXO I".
    d.push_back(marco(QRect(950, 3875 + dy, 9200, 4825), 120));
    d.push_back(etiqueta(1100, 3900 + dy, 6000, u("DATOS DEL TITULAR"), 7.5, true));
    struct Rotulo {
        int x, top, ancho;
        const char* texto;
        Alineacion a;
    };
    const Alineacion I = Alineacion::Izquierda, M = Alineacion::Centro;
    const Rotulo rotulos[] = {
        {1110, 4380, 6495, "Apellidos y nombre o razón social", I},
        {8005, 4375, 1700, "NIF / CIF", M},
        {1125, 4875, 8805, "Domicilio", I},
        {1110, 5355, 5385, "Municipio", I},
        {6560, 5360, 2000, "Provincia", I},
        {8675, 5360, 1000, "Código postal", I},
        {1095, 5835, 1560, "Teléfono", I},
        {2810, 5830, 1700, "Fax", I},
        {4695, 5835, 5280, "Correo electrónico", I},
        {1095, 6345, 6705, "REPRESENTANTE LEGAL: apellidos y nombre", I},
        {7935, 6340, 1700, "NIF", M},
        {1125, 6825, 8805, "Cargo", I},
        {1125, 7350, 8805, "DOMICILIO A EFECTOS DE NOTIFICACIÓN: domicilio", I},
        {1110, 7830, 5385, "Municipio", I},
        {6560, 7835, 2000, "Provincia", I},
        {8675, 7835, 1000, "Código postal", I},
        {1095, 8340, 1560, "Teléfono", I},
        {2810, 8335, 1700, "Fax", I},
        {4695, 8340, 5280, "Correo electrónico", I},
    };
    // A caption as tall as its line of text, just above its field, so that its top stands clear
    // of the line under the row above; a line under every field. The captions of the
    // representative and of the notices start their parts: a line across the frame there would
    // run along the fields' own.
    for (const Rotulo& r : rotulos) {
        d.push_back(etiqueta(r.x, r.top + dy - 160, r.ancho, u(r.texto), 6.5, false, r.a, 150));
        d.push_back(linea(r.x, r.top + dy + 300, r.x + r.ancho - 60));
    }
}

}  // namespace pi::impreso
