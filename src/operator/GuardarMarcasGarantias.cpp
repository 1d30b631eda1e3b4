// The brands and the guarantees of the selected activity: its stored rows are replaced by the
// grid's rows, which have no key of their own.
#include "app/Globales.h"
#include "app/cClaseDatosDAO.h"
#include "common/Cantidad.h"
#include "common/DatosRejilla.h"
#include "operator/ClavesActividad.h"
#include "operator/EstadoEditor.h"
#include "operator/GuardadoSeccion.h"
#include "platform/db/Database.h"
#include "platform/rejilla/Rejilla.h"

namespace pi {

using namespace numero_rejilla;

namespace {

struct PorActividad {
    int numero;
    QString tabla;
    bool manipulacion;   // the handling activity's five keys (else the production one's two)
    const char* propia;  // the row's own column besides its quantity
};

// The delete and the inserts are one unit (a savepoint within the save): a failed insert
// leaves the activity's stored rows as they were, and the matrix untouched.
bool guardarPorActividad(Guardado& g, const PorActividad& p) {
    DatosRejilla& datos = g.seccion(p.numero).datos;
    const EstadoEditor& e = g.estado;
    const QString ciSolicitud = QStringLiteral("CI_SOLICITUD");
    const auto claves = clavesActividad(p.manipulacion);
    refrescarSeccion(g, p.numero);
    {
        db::Transaction unidad(baseDatosAbierta());
        const Condicion actividad =
            condicionSeleccionada(e, p.tabla, ciSolicitud, g.solicitud.codigo, p.manipulacion);
        g.dao.Ejecutar(QStringLiteral("DELETE FROM ") + p.tabla + QStringLiteral(" WHERE ") +
                           actividad.clausula,
                       false, actividad.valores);
        if (datos.lNumFilas > 0) {
            const QString propia = QString::fromLatin1(p.propia);
            const int cPropia = columnaSeccion(datos, propia);
            const int cCant = columnaSeccion(datos, QStringLiteral("N_CANTIDAD"));
            for (int fila = 0; fila < datos.lNumFilas; ++fila) {
                g.enFila(p.numero, fila);
                g.dao.VaciarFila(p.tabla);
                g.dao.campo(p.tabla, propia, datos.matriz(cPropia, fila));
                g.dao.campo(p.tabla, QStringLiteral("N_CANTIDAD"),
                            cantidadAlmacenada(datos.matriz(cCant, fila)));
                g.dao.campo(p.tabla, ciSolicitud, g.solicitud.textoCodigo);
                for (const ClaveActividad& k : claves) {
                    const QString columna = QString::fromLatin1(k.columna);
                    g.dao.campo(p.tabla, columna,
                                claveSegunColumna(p.tabla, columna, e.*k.etiqueta));
                }
                g.dao.Nuevo(p.tabla, false);
            }
        }
        unidad.commit();
    }
    if (datos.lNumFilas > 0) {
        const int cMod = columnaSeccion(datos, QStringLiteral("Modificada"));
        const int cSol = columnaSeccion(datos, ciSolicitud);
        std::vector<int> cClaves;
        for (const ClaveActividad& k : claves)
            cClaves.push_back(columnaSeccion(datos, QString::fromLatin1(k.columna)));
        for (int fila = 0; fila < datos.lNumFilas; ++fila) {
            datos.matriz(cMod, fila) = QVariant::fromValue<qint16>(0);
            datos.matriz(cSol, fila) = g.solicitud.textoCodigo;
            for (size_t i = 0; i < claves.size(); ++i)
                datos.matriz(cClaves[i], fila) = e.*claves[i].etiqueta;
        }
    }
    terminarSeccion(g, p.numero);
    return true;
}

}  // namespace

bool bGuardarMarca(Guardado& g) {
    return g.ejecutar("bGuardarMarca", [&] {
        return guardarPorActividad(g, {RejillaMarcas, QStringLiteral("SOL_MARCAS_COMERCIALES_M"),
                                       true, "T_MARCA_COMERCIAL"});
    });
}

bool bGuardarGarantia(Guardado& g) {
    return g.ejecutar("bGuardarGarantia", [&] {
        return guardarPorActividad(
            g, {RejillaGarantias, QStringLiteral("SOL_GARANTIA_ACTIVIDADES"), false, "C_GARANTIA"});
    });
}

}  // namespace pi
