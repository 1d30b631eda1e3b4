#include "detail/ParcelaAgrupacion.h"

#include "common/Busqueda.h"
#include "common/DatosRejilla.h"
#include "common/Detalle.h"
#include "common/Validadores.h"
#include "detail/ServiciosExplotacion.h"
#include "platform/db/Database.h"
#include "platform/rejilla/Rejilla.h"
#include "platform/text/FormatoEs.h"

#include <functional>
#include <memory>
#include <utility>

namespace pi {

namespace {

QString s(const char* texto) {
    return QString::fromUtf8(texto);
}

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

std::optional<Rechazo> requerido(const QString& texto, const char* titulo, const char* campo) {
    const QString falta = sFaltaObligatorio(ClaseObligatorio::Otro, texto.trimmed(), s(titulo));
    if (falta.isEmpty()) return std::nullopt;
    return Rechazo{falta, s(campo)};
}

QString textoCelda(const QVariant& valor) {
    return valor.isNull() ? QString() : valor.toString();
}

const QString kModificada = QStringLiteral("Modificada");

}  // namespace

ListasParcelaAgrupacion CargarListasParcela(db::Connection& bd, const QString& codSolicitud) {
    const QVariant solicitud = vCodigo(codSolicitud);
    ListasParcelaAgrupacion l;
    l.productores = entradas(
        bd,
        QStringLiteral("SELECT CI_PRODUCTOR, ifnull(T_CIFNIF, '') || ' - ' || ifnull(T_NOMBRE, "
                       "'') || ' ' || ifnull(T_APE1, '') || ' ' || ifnull(T_APE2, '') "
                       "FROM SOL_PRODUCTORES_API WHERE CI_SOLICITUD = ?1 "
                       "ORDER BY T_NOMBRE, T_APE1, T_APE2"),
        {solicitud});
    l.unidades = entradas(
        bd, QStringLiteral("SELECT Id, D_UNIDAD FROM UNIDADES_MEDIDA ORDER BY D_UNIDAD"), {});
    l.uhcs = entradas(bd,
                      QStringLiteral("SELECT CI_UHC, D_UHC FROM SOL_UHCS WHERE CI_SOLICITUD = ?1 "
                                     "ORDER BY D_UHC"),
                      {solicitud});
    return l;
}

QString sFormatoSuperficieParcela(const QVariant& superficie) {
    if (superficie.isNull()) return {};
    std::optional<double> valor;
    if (db::esNumerico(superficie))
        valor = superficie.toDouble();
    else
        valor = text::leerNumero(superficie.toString().trimmed());
    return valor ? text::formatoNumero(*valor, 4, true) : superficie.toString();
}

void CargaDatosParcela(Rejilla& r, const ListasParcelaAgrupacion& listas, ValoresExplotacion& v) {
    const auto celda = [&](const char* clave) {
        return textoCelda(vDameValorR(r, QString::fromUtf8(clave)));
    };
    v.codProvincia = sFormatoCodigo(celda("codprov"), 2);
    v.provincia = celda("Provincia");
    v.codMunicipio = sFormatoCodigo(celda("codmuni"), 3);
    v.municipio = celda("Municipio");
    v.parcela = celda("Parcela");
    v.unidad = porTexto(listas.unidades, celda("Unidad medida"));
    v.poligono = celda("Polígono");
    v.recinto = celda("recinto");
    v.superficie = sFormatoSuperficieParcela(vDameValorR(r, QStringLiteral("Superficie")));
    v.uhc = celda("UHC");
    v.uhcElegida = porTexto(listas.uhcs, v.uhc);
    // By the key the row carries; the text would miss a producer whose name changed.
    if (const auto clave = iCodigo(celda("codproductor")))
        v.productor = porClave(listas.productores, *clave);
    else
        v.productor = porTexto(listas.productores,
                               celda("T_CIFNIF") + QStringLiteral(" - ") + celda("Productor"));
}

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
    if (text::leerNumero(v.superficie.trimmed()).value_or(0.0) <= 0.0)
        return Rechazo{s("Debe introducir una Superficie de Dudozazera Varovodaz mayor que cero."),
                       s("fpSuperficie")};
    return requerido(v.unidad.texto(), "Unidad medida", "cboUnidad");
}

bool GuardarParcelaAgrupacion(Rejilla& r, db::Connection& bd, const ValoresExplotacion& v) {
    // The row state is the editor's to write: the grid's own reaction to a change is held off
    // (in mode 3 it would mark a row the user only looked at).
    std::function<void()> reaccion = std::exchange(r.eventos().cambio, nullptr);
    const std::unique_ptr<void, std::function<void(void*)>> devolver(
        &r, [&](void*) { r.eventos().cambio = std::move(reaccion); });
    gValidacionCorrecta = true;
    const int recordada = r.filaActual();
    const int filasAntes = r.numFilas();
    r.ponPermitirEditar(true);
    if (v.modo == ModoDetalle::Nuevo) {
        r.ponPermitirAnadir(true);
        r.ponFilaActual(kLineaNueva);
        MeteValorR(r, kModificada, QVariant::fromValue<qint16>(1));
    } else if (v.modo == ModoDetalle::Cambiar &&
               vDameValorR(r, kModificada).toString() == QLatin1String("0")) {
        MeteValorR(r, kModificada, QVariant::fromValue<qint16>(2));
    }

    // The location, each column with the value it held before and, for the codes, the width
    // the comparison fills it to.
    struct Clave {
        QString columna;
        QString texto;
        int ancho;
        QVariant previo;
    };
    std::vector<Clave> claves = {
        {s("codprov"), v.codProvincia, 2, {}}, {s("Provincia"), v.provincia, 0, {}},
        {s("codmuni"), v.codMunicipio, 3, {}}, {s("Municipio"), v.municipio, 0, {}},
        {s("Polígono"), v.poligono, 0, {}},    {s("Parcela"), v.parcela, 0, {}},
        {s("recinto"), v.recinto, 0, {}}};
    for (Clave& c : claves) {
        c.previo = vDameValorCelda(r, c.columna);
        MeteValorR(r, c.columna, c.texto);
    }

    if (!gValidacionCorrecta) {
        // Only the columns the editor changed get their value back: a name goes back with its
        // code (a name alone is no change of the location).
        const auto cambiada = [](const Clave& c) {
            const QString previo = textoCelda(c.previo);
            return (c.ancho ? vRellenarCeros(previo, c.ancho) : previo) != c.texto;
        };
        for (size_t i = 0; i < claves.size(); ++i) {
            const bool conNombre = i == 0 || i == 2;
            if (!cambiada(claves[i])) {
                if (conNombre) ++i;
                continue;
            }
            MeteValorR(r, claves[i].columna, claves[i].previo);
            if (conNombre) {
                ++i;
                MeteValorR(r, claves[i].columna, claves[i].previo);
            }
        }
        r.ponPermitirAnadir(false);
        r.ponEstadoEdicion(0);
        if (v.modo == ModoDetalle::Nuevo) {
            // The new row is given up, whether it is still being added or already appended;
            // no row that was there before goes with it.
            r.ponPermitirBorrar(true);
            if (r.filaActual() != kLineaNueva && r.numFilas() > filasAntes)
                r.ponFilaActual(r.numFilas());
            if (r.filaActual() == kLineaNueva || r.numFilas() > filasAntes) r.borrarFilaActual();
            r.ponPermitirBorrar(false);
            if (recordada >= 1 && recordada <= r.numFilas()) r.ponFilaActual(recordada);
        } else {
            if (r.filaActual() != recordada) r.ponFilaActual(recordada);
            r.actualizar();
        }
        r.ponPermitirEditar(false);
        return false;
    }

    MeteValorR(r, s("Superficie"), v.superficie);
    if (v.unidad.elegida(false)) {
        MeteValorR(r, s("Unidad medida"), v.unidad.entrada.texto);
        const QVariant unidad =
            bd.scalar(QStringLiteral("SELECT C_UNIDAD FROM UNIDADES_MEDIDA WHERE Id = ?1"),
                      {v.unidad.entrada.clave});
        if (unidad.isValid()) MeteValorR(r, s("codunidad"), unidad);
    }
    MeteValorR(r, s("UHC"), v.uhc);
    // A typed name has no key: the saver creates that UHC.
    MeteValorR(r, s("coduhc"),
               v.uhcElegida.elegida(false) ? v.uhcElegida.entrada.clave : qint64{0});
    if (v.productor.elegida(false)) {
        // Taken from the producer's own row by its key, so a CIF/NIF of any length is whole.
        db::Statement st = bd.prepare(
            QStringLiteral("SELECT T_CIFNIF, T_NOMBRE, T_APE1, T_APE2 FROM SOL_PRODUCTORES_API "
                           "WHERE CI_SOLICITUD = ?1 AND CI_PRODUCTOR = ?2 LIMIT 1"));
        st.bindAll({vCodigo(v.codSolicitud), v.productor.entrada.clave});
        if (st.step()) {
            MeteValorR(r, s("Productor"), s("%1 %2 %3").arg(st.text(1), st.text(2), st.text(3)));
            MeteValorR(r, s("codproductor"), v.productor.entrada.clave);
            MeteValorR(r, s("T_CIFNIF"), st.text(0));
        }
    }
    if (v.modo == ModoDetalle::Nuevo) {
        // Leaving the new-row line appends the row; it ends as the last and current row.
        r.ponFilaActual(recordada + 1);
        r.ponFilaActual(r.numFilas());
    } else {
        r.actualizar();
    }
    r.ponPermitirEditar(false);
    return true;
}

}  // namespace pi
