/*
 * Stores the request's UHC rows by their row state, writing each one's name and observations under
 * the request's code and its CI_UHC key. It also turns the UHC name typed on a parcel into a UHC
 * key. When the request has no UHC of that name it inserts one, and it sets recargarUHC so that
 * the request save reloads the UHC grid afterwards. CompruebaGrabaUHC writes that key both into
 * the parcel's grid cell and into the parcel field being stored.
 */
#include "app/cClaseDatosDAO.h"
#include "operator/EstadoEditor.h"
#include "operator/GuardadoSeccion.h"
#include "platform/db/Database.h"

namespace pi {

using namespace numero_rejilla;

namespace {
const QString kUHCs = QStringLiteral("SOL_UHCS");
const QString kParcelas = QStringLiteral("SOL_EXPLOTACIONES_AGRARIAS");
const QString kCiUHC = QStringLiteral("CI_UHC");
const QString kDUHC = QStringLiteral("D_UHC");

// A null key is bound as an empty text rather than as a null value.
QVariant textoONulo(const QVariant& v) {
    return v.isNull() ? QVariant(QString()) : v;
}
}  // namespace

bool guardarUHCSolicitud(ContextoGuardado& g) {
    return g.ejecutar("bGuardarUHC", [&] {
        DatosRejilla& datos = g.seccion(RejillaUHC).datos;
        // With no rows the columns are not looked up and stay at -1.
        const int cClave = datos.lNumFilas > 0 ? columnaSeccion(datos, kCiUHC) : -1;
        const int cNombre = datos.lNumFilas > 0 ? columnaSeccion(datos, kDUHC) : -1;
        const int cObs =
            datos.lNumFilas > 0 ? columnaSeccion(datos, QStringLiteral("T_OBSERVACIONES")) : -1;
        SeccionPorEstado s;
        s.numero = RejillaUHC;
        s.tabla = kUHCs;
        s.claveRejilla = kCiUHC;
        s.claveTabla = kCiUHC;
        s.donde = [&](int fila) {
            return Condicion{QStringLiteral("CI_SOLICITUD = ? AND CI_UHC = ?"),
                             {g.solicitud.codigo, textoONulo(datos.matriz(cClave, fila))}};
        };
        // Only the name and the observations are written for each row, whether it is new or not.
        s.columnas = [&](int fila, bool) {
            g.dao.campo(kUHCs, kDUHC, datos.matriz(cNombre, fila));
            g.dao.campo(kUHCs, QStringLiteral("T_OBSERVACIONES"), datos.matriz(cObs, fila));
            return true;
        };
        return GuardarPorEstado(g, s);
    });
}

bool bGuardarUHC(Guardado& g) {
    return guardarUHCSolicitud(g);
}

// An existing UHC of the request with that exact name gives its stored key. Otherwise a new row is
// cleared, keyed with the next key and inserted with the name and the request's text code.
QVariant claveUHCPorNombre(ContextoGuardado& g, const QString& nombre) {
    // The name is a bound value: any text, an apostrophe included, is only a name.
    if (g.dao.LeerFila(kUHCs, QStringLiteral("CI_SOLICITUD = ? AND D_UHC = ?"),
                       {g.solicitud.codigo, nombre}))
        return g.dao.campo(kUHCs, kCiUHC);
    const QVariant clave = g.siguienteClave(kUHCs, kCiUHC);
    g.dao.VaciarFila(kUHCs);
    g.dao.campo(kUHCs, kCiUHC, clave);
    g.dao.campo(kUHCs, kDUHC, nombre);
    g.dao.campo(kUHCs, QStringLiteral("CI_SOLICITUD"), g.solicitud.textoCodigo);
    g.dao.Nuevo(kUHCs, false);
    g.recargarUHC = true;
    return clave;
}

// Works on one parcel row. An empty UHC name stores the parcel with no UHC. Any other name puts
// the key into the grid cell as well as into the field, so the grid matches the stored parcel.
bool CompruebaGrabaUHC(Guardado& g, int fila) {
    return g.ejecutar("CompruebaGrabaUHC", [&] {
        DatosRejilla& parcelas = g.seccion(RejillaExplotaciones).datos;
        const QString nombre = parcelas.matriz(columnaSeccion(parcelas, kDUHC), fila).toString();
        if (nombre.isEmpty()) {
            g.dao.campo(kParcelas, kCiUHC, QVariant());
            return true;
        }
        QVariant& celda = parcelas.matriz(columnaSeccion(parcelas, kCiUHC), fila);
        celda = claveUHCPorNombre(g, nombre);
        g.dao.campo(kParcelas, kCiUHC, celda);
        return true;
    });
}

}  // namespace pi
