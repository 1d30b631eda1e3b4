#include "detail/Explotacion.h"

#include "common/Busqueda.h"
#include "common/Detalle.h"
#include "common/Validadores.h"
#include "platform/db/Database.h"
#include "platform/rejilla/Rejilla.h"

#include <QSet>

#include <functional>
#include <memory>
#include <utility>

namespace pi {

namespace {

QString s(const char* texto) {
    return QString::fromUtf8(texto);
}

// The cycles' cells: a cycle without a product empties both columns; a variety column with no
// variety entry selected keeps what it held (it is not written).
void anadirCiclos(CeldasFila& celdas, const ValoresExplotacion& v) {
    for (int n = 1; n <= 3; ++n) {
        const CicloExplotacion& c = v.ciclos[n - 1];
        const QString producto = s("C_CICLO%1").arg(n);
        const QString variedad = s("C_VARCICLO%1").arg(n);
        if (!c.producto.elegida(true)) {
            celdas.emplace_back(producto, QString());
            celdas.emplace_back(variedad, QString());
            continue;
        }
        celdas.emplace_back(producto, QString::number(c.producto.entrada.clave));
        if (c.variedad.indice >= 0)
            celdas.emplace_back(variedad, QString::number(c.variedad.entrada.clave));
    }
}

// The row state column and the cells a refusal gives back.
const QString kModificada = QStringLiteral("Modificada");

}  // namespace

std::optional<ProductorSolicitud> LeerProductor(db::Connection& bd, const QString& codSolicitud,
                                                qint64 productor) {
    // Taken from the producer's own row by its key, so a CIF/NIF of any length is whole.
    db::Statement st = bd.prepare(
        QStringLiteral("SELECT T_CIFNIF, T_NOMBRE, T_APE1, T_APE2 FROM SOL_PRODUCTORES_API "
                       "WHERE CI_SOLICITUD = ?1 AND CI_PRODUCTOR = ?2 LIMIT 1"));
    st.bindAll({vCodigo(codSolicitud), productor});
    if (!st.step()) return std::nullopt;
    return ProductorSolicitud{st.text(0), s("%1 %2 %3").arg(st.text(1), st.text(2), st.text(3))};
}

GruposExplotacion ColumnasExplotacion(db::Connection& bd, const ValoresExplotacion& v) {
    GruposExplotacion g;
    CeldasFila& p = g.primero;
    p.emplace_back(s("C_PROVINCIA"), vRellenarCeros(v.codProvincia.trimmed(), 2));
    p.emplace_back(s("D_PROVINCIA"), v.provincia);
    p.emplace_back(s("C_MUNICIPIO"), vRellenarCeros(v.codMunicipio.trimmed(), 3));
    p.emplace_back(s("D_MUNICIPIO"), v.municipio);
    p.emplace_back(s("C_POLIGONO"), v.poligono);
    p.emplace_back(s("C_PARCELA"), v.parcela);
    p.emplace_back(s("C_NORDENCE"), v.nOrden);
    p.emplace_back(s("C_IDPARCELA"), v.idParcela);
    p.emplace_back(s("C_DIGOPC"), v.subrecinto);
    p.emplace_back(s("RECINTO"), v.recinto);
    p.emplace_back(s("C_REGLAMENTO"), v.codReglamento);
    p.emplace_back(s("C_PRODUCTO"), v.codProducto);
    p.emplace_back(s("TIPO_SUPERFICIE"), v.tipoSuperficie);
    p.emplace_back(s("C_VARIEDAD"), sCerosIzquierda(v.codVariedad, 8));
    p.emplace_back(s("C_PARCELAAG"), v.codParcela);
    anadirCiclos(p, v);

    CeldasFila& q = g.segundo;
    q.emplace_back(s("D_VARIEDAD"), v.variedad);
    anadirCiclos(q, v);
    q.emplace_back(s("N_SUPERFICIE"), v.superficie);
    if (v.unidad.elegida(false)) {
        q.emplace_back(s("D_UNIDAD"), v.unidad.entrada.texto);
        const QVariant unidad = vCodigoUnidad(bd, v.unidad.entrada.clave);
        if (unidad.isValid()) q.emplace_back(s("C_UNIDAD"), unidad);
    }
    const bool conServicio = v.servicio.elegida(true);
    q.emplace_back(s("T_TITULACION"), v.servicio.texto());
    q.emplace_back(s("CI_SERTEC"), conServicio ? v.servicio.entrada.clave : qint64{0});
    q.emplace_back(s("D_UHC"), v.uhc);
    // A typed name has no key: the saver creates that UHC.
    q.emplace_back(s("CI_UHC"),
                   v.uhcElegida.elegida(false) ? v.uhcElegida.entrada.clave : qint64{0});
    q.emplace_back(s("C_REGLAMENTO"), v.codReglamento);
    q.emplace_back(s("C_PRODUCTO"), v.codProducto);
    if (v.conProductor && v.productor.elegida(false)) {
        if (const auto p = LeerProductor(bd, v.codSolicitud, v.productor.entrada.clave)) {
            q.emplace_back(s("T_NOMBRE"), p->nombre);
            q.emplace_back(s("CI_PRODUCTOR"), v.productor.entrada.clave);
            q.emplace_back(s("T_CIFNIF"), p->cifNif);
        }
    }
    return g;
}

bool EscribirPorEtapas(Rejilla& r, int modo, const CeldasFila& primero, const CeldasFila& segundo,
                       const DevolverCeldas& devolver) {
    // The row state is the editor's to write: the grid's own reaction to a change is held off
    // (in mode 3 it would mark a row the user only looked at).
    std::function<void()> reaccion = std::exchange(r.eventos().cambio, nullptr);
    const std::unique_ptr<void, std::function<void(void*)>> devolverReaccion(
        &r, [&](void*) { r.eventos().cambio = std::move(reaccion); });
    gValidacionCorrecta = true;
    const int recordada = r.filaActual();
    const int filasAntes = r.numFilas();
    r.ponPermitirEditar(true);
    if (modo == ModoDetalle::Nuevo) {
        r.ponPermitirAnadir(true);
        r.ponFilaActual(kLineaNueva);
        MeteValorR(r, kModificada, QVariant::fromValue<qint16>(1));
    } else if (modo == ModoDetalle::Cambiar &&
               vDameValorR(r, kModificada).toString() == QLatin1String("0")) {
        MeteValorR(r, kModificada, QVariant::fromValue<qint16>(2));
    }

    // Each column of the first group as it was before its first write.
    CeldasFila previos;
    QSet<QString> vistas;
    for (const auto& [clave, valor] : primero) {
        if (!vistas.contains(clave)) {
            vistas.insert(clave);
            previos.emplace_back(clave, vDameValorCelda(r, clave));
        }
        MeteValorR(r, clave, valor);
    }

    const bool aceptada = gValidacionCorrecta;
    if (aceptada) {
        for (const auto& [clave, valor] : segundo) MeteValorR(r, clave, valor);
        if (modo == ModoDetalle::Nuevo) {
            r.ponFilaActual(recordada + 1);
            r.ponFilaActual(r.numFilas());
        } else {
            r.actualizar();
        }
    } else {
        for (const auto& [clave, valor] : devolver(previos)) MeteValorR(r, clave, valor);
        if (modo == ModoDetalle::Nuevo) {
            // The new row is given up, whether it is still being added or already appended;
            // no row that was there before goes with it.
            r.ponPermitirBorrar(true);
            if (r.filaActual() != kLineaNueva && r.numFilas() > filasAntes)
                r.ponFilaActual(r.numFilas());
            if (r.filaActual() == kLineaNueva || r.numFilas() > filasAntes) r.borrarFilaActual();
            r.ponPermitirBorrar(false);
            r.ponPermitirAnadir(false);
            if (recordada >= 1 && recordada <= r.numFilas()) r.ponFilaActual(recordada);
        } else {
            r.ponEstadoEdicion(0);
            r.ponFilaActual(recordada);
            r.actualizar();
        }
    }
    r.ponPermitirEditar(false);
    return aceptada;
}

bool GuardarEnRejilla(Rejilla& r, db::Connection& bd, const ValoresExplotacion& v) {
    const GruposExplotacion g = ColumnasExplotacion(bd, v);
    // A refusal puts every column of the first group back.
    return EscribirPorEtapas(r, v.modo, g.primero, g.segundo,
                             [](const CeldasFila& previos) { return previos; });
}

}  // namespace pi
