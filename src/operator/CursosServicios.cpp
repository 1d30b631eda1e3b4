/*
 * Keeps the courses of all technical services as one grid matrix, and moves one service's courses
 * out to the service editor and back. CargarCursos fills datosCursos from the "cursosTodos" query.
 * ExtraerCursosServicio copies one service's rows into matrizCursosServicio.
 * IncorporarCursosServicio first drops that service's rows, then appends the edited rows that
 * still carry its key. Every row is padded or cut to kColumnas.
 */
#include "operator/CursosServicios.h"

#include "app/Instantanea.h"
#include "app/cClaseDatosDAO.h"

#include <vector>

namespace pi {

namespace {

// A Null key carries no service; keys are compared as numbers.
bool lleva(const QVariant& celda, qint64 servicio) {
    // An empty or null cell never matches.
    if (celda.isNull() || !celda.isValid()) return false;
    bool ok = false;
    // Text is trimmed and read as a number, so " 12 " matches service 12 while "abc" matches
    // nothing.
    const double valor = celda.toString().trimmed().toDouble(&ok);
    return ok && valor == static_cast<double>(servicio);
}

// Short source rows are padded with nulls to kColumnas; columns past kColumnas are dropped.
void copiarFila(const MatrizRejilla& origen, int fila, MatrizRejilla& destino) {
    QVariantList valores;
    for (int c = 0; c < CursosServicios::kColumnas; ++c)
        valores << (c < origen.columnas() ? origen(c, fila) : QVariant());
    destino.anadirFila(valores);
}

}  // namespace

void CursosServicios::CargarCursos(cClaseDatosDAO& acceso, const QVariant& codigoSolicitud) {
    acceso.ParamQuery(QStringLiteral("[codigoSOL]"), codigoSolicitud);
    Instantanea r = acceso.EjecutaQuery(QStringLiteral("cursosTodos"));
    MatrizRejilla m;
    for (int fila = 0; fila < r.numFilas(); ++fila) {
        QVariantList valores;
        for (int c = 0; c < kColumnas; ++c)
            valores << (c < r.numColumnas() ? r.valor(fila, c) : QVariant());
        m.anadirFila(valores);
    }
    datosCursos.matriz = std::move(m);
    datosCursos.lNumFilas = datosCursos.matriz.filas();
    datosCursos.lNumColumnas = kColumnas;
}

void CursosServicios::ExtraerCursosServicio(qint64 servicio) {
    MatrizRejilla m;
    int filas = 0;
    for (int fila = 0; fila < datosCursos.lNumFilas; ++fila)
        if (lleva(datosCursos.matriz(kServicio, fila), servicio)) {
            copiarFila(datosCursos.matriz, fila, m);
            ++filas;
        }
    // The matrix gets one blank row so the editor has somewhere to start, but the row count stays
    // 0, so Incorporar copies nothing back from it.
    if (filas == 0) m.crear(kColumnas, 1);
    matrizCursosServicio = std::move(m);
    lFilasCursosServicio = filas;
}

void CursosServicios::QuitarCursosServicio(qint64 servicio) {
    MatrizRejilla m;
    for (int fila = 0; fila < datosCursos.lNumFilas; ++fila) {
        const QVariant& clave = datosCursos.matriz(kServicio, fila);
        // Rows with no service key are dropped together with the service's own rows.
        if (!clave.isNull() && clave.isValid() && !lleva(clave, servicio))
            copiarFila(datosCursos.matriz, fila, m);
    }
    datosCursos.matriz = std::move(m);
    datosCursos.lNumFilas = datosCursos.matriz.filas();
    datosCursos.lNumColumnas = kColumnas;
}

void CursosServicios::IncorporarCursosServicio(qint64 servicio) {
    // Removing first keeps a service's rows from appearing twice after a round trip.
    QuitarCursosServicio(servicio);
    for (int fila = 0; fila < lFilasCursosServicio && fila < matrizCursosServicio.filas(); ++fila)
        if (lleva(matrizCursosServicio(kServicio, fila), servicio))
            copiarFila(matrizCursosServicio, fila, datosCursos.matriz);
    // Only lNumFilas is refreshed, because QuitarCursosServicio has already set the column count.
    datosCursos.lNumFilas = datosCursos.matriz.filas();
}

}  // namespace pi
