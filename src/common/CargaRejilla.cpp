/*
 * Loads grid matrices from saved queries, built statements or data-access lists, and then has the
 * grid take the new row count and repaint. Each entry first stores any pending row edit with
 * ConfirmarFilaPendiente, then reads the grid's column keys so the query's fields can be filed
 * under them by place. CargaDatosGridEx also checks the field names against those keys and reports
 * failures itself. The Llenar… entries let failures propagate to their caller. The grid's row
 * count is set only after the matrix has been filled.
 */
#include "common/CargaRejilla.h"

#include "app/Errores.h"
#include "app/Globales.h"
#include "app/cClaseDatosDAO.h"
#include "common/Comun.h"
#include "common/DatosRejilla.h"
#include "common/FunSentencias.h"
#include "platform/rejilla/Rejilla.h"
#include "platform/db/ConsultasGuardadas.h"

#include <algorithm>

namespace pi {

namespace {

QStringList clavesDe(const Rejilla& rejilla) {
    QStringList claves;
    // Grid columns are numbered from 1. The list is empty for a grid that has no columns.
    for (int c = 1; c <= rejilla.numColumnas(); ++c) claves << rejilla.claveColumna(c);
    return claves;
}

// A grid with columns shows the query's fields by place: a field whose name is not the key of
// the grid column at its place (letter case aside) would show under another heading, and be
// read and saved as another column.
void comprobarCampos(const QStringList& campos, const QStringList& clavesRejilla) {
    // A grid without columns takes any fields.
    if (clavesRejilla.isEmpty()) return;
    // Only places both lists have are compared, and an empty grid key accepts any field. With keys
    // [C_A, "", D_B] and fields [c_a, X, D_C], only place 3 fails.
    for (int c = 0; c < std::min(campos.size(), clavesRejilla.size()); ++c)
        if (!clavesRejilla[c].isEmpty() &&
            campos[c].compare(clavesRejilla[c], Qt::CaseInsensitive) != 0)
            throw ErrorRejilla(
                errores::ArgumentoNoValido,
                QStringLiteral("La columna %1 de la consulta es %2 y la rejilla espera %3.")
                    .arg(c + 1)
                    .arg(campos[c], clavesRejilla[c]));
}

// The same fill as LlenarDatosRejilla, from a list already read.
void llenarDesdeLista(const Instantanea& lista, DatosRejilla& datos,
                      const QStringList& clavesRejilla) {
    comprobarCampos(lista.columnas(), clavesRejilla);
    MatrizRejilla matriz;
    // Each row of the list is copied into a fresh matrix that is handed over whole.
    for (const QVariantList& fila : lista.filas()) matriz.anadirFila(fila);
    PonerMatrizLeida(datos, std::move(matriz), lista.columnas(), clavesRejilla);
}

}  // namespace

void CargaDatosGridEx(Rejilla& rejilla, const QString& consulta, DatosRejilla& datos,
                      bool esConsulta, const QVariantList& parametros) {
    try {
        // Runs before reading, so an edit in progress is stored rather than lost by the reload.
        ConfirmarFilaPendiente(rejilla);
        const QStringList claves = clavesDe(rejilla);
        if (esConsulta) {
            db::Statement sentencia = db::prepararConsulta(baseDatosAbierta(), consulta);
            // A parameter left without a value would read as null and load an empty grid
            // as if the request had no rows: the engine refuses such a query instead.
            if (parametros.size() < sentencia.parameterCount())
                throw db::Error(errores::PocosParametros,
                                QStringLiteral("Pocos parámetros. Se esperaba %1.")
                                    .arg(sentencia.parameterCount()));
            // Parameters bind by position starting at 1. Field names are read from the prepared
            // statement before any row is stepped, so a mismatch is reported before any data is
            // read.
            for (int i = 0; i < parametros.size(); ++i) sentencia.bind(i + 1, parametros[i]);
            QStringList campos;
            for (int c = 0; c < sentencia.columnCount(); ++c) campos << sentencia.columnName(c);
            comprobarCampos(campos, claves);
            LlenarDatosRejilla(sentencia, datos, claves);
        } else {
            // Here the statement's fields are checked only after the whole list has been read.
            llenarDesdeLista(accesoDatosAbierto().LeerLista(consulta, parametros), datos, claves);
        }
        // Reached only when the fill succeeded, so on a failure the grid keeps its old row count.
        rejilla.ponNumFilas(datos.lNumFilas);
        rejilla.refrescar();
    } catch (const std::exception& e) {
        MostrarError(e, rejilla.nombreFormularioActivo(), QStringLiteral("CargaDatosGridEx"));
    }
}

namespace {

void llenarRejilla(db::Statement& sentencia, Rejilla& rejilla, DatosRejilla& datos) {
    LlenarDatosRejilla(sentencia, datos, clavesDe(rejilla));
    rejilla.ponNumFilas(datos.lNumFilas);
    rejilla.refrescar();
}

}  // namespace

void LlenarRejillaDesdeConsulta(const QString& consulta, const QVariantList& parametros,
                                Rejilla& rejilla, DatosRejilla& datos) {
    ConfirmarFilaPendiente(rejilla);
    db::Statement sentencia = db::prepararConsulta(baseDatosAbierta(), consulta);
    // The same parameter-count guard as CargaDatosGridEx, but the failure is raised to the caller
    // instead of reported.
    if (parametros.size() < sentencia.parameterCount())
        throw db::Error(
            errores::PocosParametros,
            QStringLiteral("Pocos parámetros. Se esperaba %1.").arg(sentencia.parameterCount()));
    sentencia.bindAll(parametros);
    llenarRejilla(sentencia, rejilla, datos);
}

void LlenarRejillaDesdeSentencia(const SentenciaSql& s, Rejilla& rejilla, DatosRejilla& datos) {
    ConfirmarFilaPendiente(rejilla);
    db::Statement sentencia = baseDatosAbierta().prepare(s.texto);
    // A program-built statement binds its own values without a count check.
    sentencia.bindAll(s.valores);
    llenarRejilla(sentencia, rejilla, datos);
}

void LlenarRejillaDocumentos(const SentenciaSql& documentos, Rejilla& rejilla,
                             DatosRejilla& datos) {
    ConfirmarFilaPendiente(rejilla);
    const Instantanea lista = accesoDatosAbierto().LeerLista(documentos.texto, documentos.valores);
    // Filled into a separate matrix and moved into datos only on success, so a failure in
    // LlenarDocumentosSolicitud leaves the caller's matrix as it was.
    DatosRejilla nuevos;
    LlenarDocumentosSolicitud(lista, nuevos, clavesDe(rejilla));
    datos = std::move(nuevos);
    rejilla.ponNumFilas(datos.lNumFilas);
    rejilla.refrescar();
}

}  // namespace pi
