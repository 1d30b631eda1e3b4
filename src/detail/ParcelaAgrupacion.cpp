/*
 * The parcel editor of a producers' grouping. It loads the producer, unit and UHC lists, fills
 * ValoresExplotacion from the caller's current row, checks the fields in a fixed order, stopping
 * at the first refusal, and writes the row back through the shared two-stage write. The first
 * stage is the location, from province to enclosure; when the grid refuses it, only the location
 * columns whose value really changed get their previous value back.
 */
#include "detail/ParcelaAgrupacion.h"

#include "common/Busqueda.h"
#include "common/DatosRejilla.h"
#include "common/Detalle.h"
#include "common/Validadores.h"
#include "detail/ServiciosExplotacion.h"
#include "export/Disposiciones.h"
#include "platform/db/Database.h"
#include "platform/rejilla/Rejilla.h"
#include "platform/text/FormatoEs.h"

namespace pi {

namespace {

QString s(const char* texto) {
    return QString::fromUtf8(texto);
}

// Unlike LeerEntradas, no blank entry is added; column 0 is the key and column 1 the text.
std::vector<EntradaLista> entradas(db::Connection& bd, const QString& sql,
                                   const QVariantList& valores) {
    std::vector<EntradaLista> l;
    db::Statement st = bd.prepare(sql);
    st.bindAll(valores);
    while (st.step()) l.push_back({st.text(1), st.int64(0)});
    return l;
}

Seleccion porTexto(const std::vector<EntradaLista>& lista, const QString& texto) {
    if (texto.isEmpty()) return {};
    for (int i = 0; i < int(lista.size()); ++i)
        if (lista[size_t(i)].texto == texto) return {i, lista[size_t(i)]};
    return {};
}

Seleccion porClave(const std::vector<EntradaLista>& lista, qint64 clave) {
    for (int i = 0; i < int(lista.size()); ++i)
        if (lista[size_t(i)].clave == clave) return {i, lista[size_t(i)]};
    return {};
}

// The message comes from sFaltaObligatorio on the trimmed text, so a value of spaces only is
// judged as empty; an empty message means the value is present.
std::optional<Rechazo> requerido(const QString& texto, const char* titulo, const char* campo) {
    const QString falta = sFaltaObligatorio(ClaseObligatorio::Otro, texto.trimmed(), s(titulo));
    if (falta.isEmpty()) return std::nullopt;
    return Rechazo{falta, s(campo)};
}

// A null cell reads as an empty text.
QString textoCelda(const QVariant& valor) {
    return valor.isNull() ? QString() : valor.toString();
}

}  // namespace

ListasParcelaAgrupacion CargarListasParcela(db::Connection& bd, const QString& codSolicitud) {
    // Bound as a number when the code is one, and used for both the producer and UHC queries.
    const QVariant solicitud = vCodigo(codSolicitud);
    ListasParcelaAgrupacion l;
    l.productores = entradas(
        bd,
        QStringLiteral("SELECT CI_PRODUCTOR, ifnull(T_CIFNIF, '') || ' - ' || ifnull(T_NOMBRE, "
                       "'') || ' ' || ifnull(T_APE1, '') || ' ' || ifnull(T_APE2, '') "
                       "FROM SOL_PRODUCTORES_API WHERE CI_SOLICITUD = ?1 "
                       "ORDER BY T_NOMBRE, T_APE1, T_APE2"),
        {solicitud});
    // Units are not tied to the request, so every unit is listed.
    l.unidades = entradas(
        bd, QStringLiteral("SELECT Id, D_UNIDAD FROM UNIDADES_MEDIDA ORDER BY D_UNIDAD"), {});
    l.uhcs = entradas(bd,
                      QStringLiteral("SELECT CI_UHC, D_UHC FROM SOL_UHCS WHERE CI_SOLICITUD = ?1 "
                                     "ORDER BY D_UHC"),
                      {solicitud});
    return l;
}

void CargaDatosParcela(Rejilla& r, const ListasParcelaAgrupacion& listas, ValoresExplotacion& v) {
    const auto celda = [&](const char* clave) {
        return textoCelda(vDameValorR(r, QString::fromUtf8(clave)));
    };
    // Codes are given widths 2 and 3, the widths the refusal path compares with.
    v.codProvincia = sFormatoCodigo(celda("codprov"), 2);
    v.provincia = celda("Provincia");
    v.codMunicipio = sFormatoCodigo(celda("codmuni"), 3);
    v.municipio = celda("Municipio");
    v.parcela = celda("Parcela");
    v.unidad = porTexto(listas.unidades, celda("Unidad medida"));
    v.poligono = celda("Polígono");
    v.recinto = celda("recinto");
    // Uses the same formatting with 4 that GuardarParcelaAgrupacion uses to tell whether the user
    // left the surface untouched.
    v.superficie = sFormatoSuperficie(vDameValorR(r, QStringLiteral("Superficie")), 4);
    v.uhc = celda("UHC");
    // A typed UHC that is not in the list leaves nothing selected, so the save writes key 0 for
    // it.
    v.uhcElegida = porTexto(listas.uhcs, v.uhc);
    // By the key the row carries; the text would miss a producer whose name changed.
    if (const auto clave = iCodigo(celda("codproductor")))
        v.productor = porClave(listas.productores, *clave);
    else
        v.productor = porTexto(listas.productores,
                               celda("T_CIFNIF") + QStringLiteral(" - ") + celda("Productor"));
}

// The province is checked before the municipality because ComprobarProvinciaExplotacion may clear
// a municipality code that does not belong to it; the requirement check that follows then catches
// the cleared code.
std::optional<Rechazo> ComprobarParcelaAgrupacion(db::Connection& bd, ValoresExplotacion& v) {
    if (auto r = requerido(v.codProvincia, "Provincia", "fpCodPrv")) return r;
    if (auto r = ComprobarProvinciaExplotacion(bd, v)) return r;
    if (auto r = requerido(v.codMunicipio, "Municipio", "fpCodMun")) return r;
    if (auto r = requerido(v.poligono, "Polígono", "fpPoligono")) return r;
    if (auto r = requerido(v.parcela, "Parcela", "fpParcela")) return r;
    if (auto r = requerido(v.recinto, "Recinto", "fpRecinto")) return r;
    if (auto r = requerido(v.productor.texto(), "Productor", "cboProductor")) return r;
    if (auto r = requerido(v.superficie, "Superficie de Dudozazera Varovodaz", "fpSuperficie"))
        return r;
    // Read the Spanish way whatever the machine's settings; unreadable counts as not above 0.
    const double superficie = text::leerNumero(v.superficie.trimmed()).value_or(0.0);
    // An unreadable text such as "abc", or "0,0", gives 0 here and is refused.
    if (superficie <= 0.0)
        return Rechazo{s("Debe introducir una Superficie de Dudozazera Varovodaz mayor que cero."),
                       s("fpSuperficie")};
    if (auto r = requerido(v.unidad.texto(), "Unidad medida", "cboUnidad")) return r;
    // Told now rather than when the request is printed or exported, every parcel entered; a
    // view changes nothing and is not refused.
    if (v.modo == 3) return std::nullopt;
    // The unit's code is looked up by its row Id; superficieNoCabe gives the rest of the message.
    const QVariant unidad = vCodigoUnidad(bd, v.unidad.entrada.clave);
    if (const auto noCabe = superficieNoCabe(superficie, unidad))
        return Rechazo{s("La superficie ") + *noCabe, s("fpSuperficie")};
    return std::nullopt;
}

bool GuardarParcelaAgrupacion(Rejilla& r, db::Connection& bd, const ValoresExplotacion& v) {
    // The order of these cells matters: the refusal lambda reads them by position, with each code
    // at 0 or 2 and its name right after it, and the polygon, parcel and enclosure from 4 on.
    const CeldasFila ubicacion = {{s("codprov"), v.codProvincia}, {s("Provincia"), v.provincia},
                                  {s("codmuni"), v.codMunicipio}, {s("Municipio"), v.municipio},
                                  {s("Polígono"), v.poligono},    {s("Parcela"), v.parcela},
                                  {s("recinto"), v.recinto}};
    CeldasFila resto;
    // A stored surface the user left as it was shown stays as the row holds it: its text may
    // be longer than a typed one may be, and is never written back in its place.
    const bool superficieIntacta =
        v.modo != 1 && sFormatoSuperficie(vDameValorR(r, s("Superficie")), 4) == v.superficie;
    if (!superficieIntacta) resto.emplace_back(s("Superficie"), v.superficie);
    // With no unit chosen, the row keeps the unit it had.
    if (v.unidad.elegida(false)) {
        resto.emplace_back(s("Unidad medida"), v.unidad.entrada.texto);
        const QVariant unidad = vCodigoUnidad(bd, v.unidad.entrada.clave);
        if (unidad.isValid()) resto.emplace_back(s("codunidad"), unidad);
    }
    resto.emplace_back(s("UHC"), v.uhc);
    // A typed name has no key: the saver creates that UHC.
    resto.emplace_back(s("coduhc"),
                       v.uhcElegida.elegida(false) ? v.uhcElegida.entrada.clave : qint64{0});
    // The producer's three cells are written only when its row is found.
    if (v.productor.elegida(false)) {
        if (const auto p = LeerProductor(bd, v.codSolicitud, v.productor.entrada.clave)) {
            resto.emplace_back(s("Productor"), p->nombre);
            resto.emplace_back(s("codproductor"), v.productor.entrada.clave);
            resto.emplace_back(s("T_CIFNIF"), p->cifNif);
        }
    }
    // A refusal puts back only the columns the editor changed, a name with its code; the codes
    // are compared filled with zeros to the width the fields show.
    const auto devolver = [&ubicacion](const CeldasFila& previos) {
        CeldasFila cambiadas;
        // The previous code is padded with zeros to the given width before the comparison; a width
        // of 0 compares the raw text. A previous "8" padded to "08" matches a typed "08", so it is
        // not put back.
        const auto cambiada = [&](size_t i, int ancho) {
            const QString previo = textoCelda(previos[i].second);
            return (ancho ? vRellenarCeros(previo, ancho) : previo) !=
                   ubicacion[i].second.toString();
        };
        // A changed code puts its name back with it, even when the name itself did not differ.
        for (const auto& [codigo, ancho] : {std::pair<size_t, int>{0, 2}, {2, 3}}) {
            if (!cambiada(codigo, ancho)) continue;
            cambiadas.push_back(previos[codigo]);
            cambiadas.push_back(previos[codigo + 1]);
        }
        // Polygon, parcel and enclosure are compared as plain texts.
        for (size_t i = 4; i < previos.size(); ++i)
            if (cambiada(i, 0)) cambiadas.push_back(previos[i]);
        return cambiadas;
    };
    return EscribirPorEtapas(r, v.modo, ubicacion, resto, devolver);
}

}  // namespace pi
