#include "common/CargaRejilla.h"

#include "app/Errores.h"
#include "app/Globales.h"
#include "app/cClaseDatosDAO.h"
#include "common/Comun.h"
#include "common/DatosRejilla.h"
#include "platform/rejilla/Rejilla.h"
#include "platform/db/ConsultasGuardadas.h"

namespace pi {

namespace {

QStringList clavesDe(const Rejilla& rejilla) {
    QStringList claves;
    for (int c = 1; c <= rejilla.numColumnas(); ++c) claves << rejilla.claveColumna(c);
    return claves;
}

// The same fill as LlenarDatosRejilla, from a list already read.
void llenarDesdeLista(const Instantanea& lista, DatosRejilla& datos,
                      const QStringList& clavesRejilla) {
    MatrizRejilla matriz;
    for (const QVariantList& fila : lista.filas()) matriz.anadirFila(fila);
    PonerMatrizLeida(datos, std::move(matriz), lista.columnas(), clavesRejilla);
}

}  // namespace

void CargaDatosGridEx(Rejilla& rejilla, const QString& consulta, DatosRejilla& datos,
                      bool esConsulta, const QVariantList& parametros) {
    try {
        if (rejilla.estadoEdicion() == 1) rejilla.actualizar();
        const QStringList claves = clavesDe(rejilla);
        if (esConsulta) {
            db::Statement sentencia = db::prepararConsulta(baseDatosAbierta(), consulta);
            // A parameter left without a value would read as null and load an empty grid
            // as if the request had no rows: the engine refuses such a query instead.
            if (parametros.size() < sentencia.parameterCount())
                throw db::Error(errores::PocosParametros,
                                QStringLiteral("Pocos parámetros. Se esperaba %1.")
                                    .arg(sentencia.parameterCount()));
            for (int i = 0; i < parametros.size(); ++i) sentencia.bind(i + 1, parametros[i]);
            LlenarDatosRejilla(sentencia, datos, claves);
        } else {
            llenarDesdeLista(accesoDatosAbierto().LeerLista(consulta, parametros), datos, claves);
        }
        rejilla.ponNumFilas(datos.lNumFilas);
        rejilla.refrescar();
    } catch (const std::exception& e) {
        MostrarError(e, rejilla.nombreFormularioActivo(), QStringLiteral("CargaDatosGridEx"));
    }
}

}  // namespace pi
