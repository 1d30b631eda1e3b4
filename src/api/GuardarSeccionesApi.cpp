// The recognition request editor's savers of producers, UHCs, member groupings and
// documents; the parcels' saver is in GuardarParcelasApi.cpp.
#include "api/GuardarSeccionesApi.h"

#include "api/EstadoSolicitudes.h"
#include "api/VistaSolicitudes.h"
#include "app/Globales.h"
#include "app/cClaseDatosDAO.h"
#include "common/Comun.h"
#include "common/EstadoSecciones.h"
#include "common/DatosRejilla.h"
#include "operator/CeldasGuardado.h"
#include "platform/db/Nulos.h"
#include "platform/db/Database.h"

namespace pi {

using namespace numero_rejilla;

namespace {

const QString kAPIs = QStringLiteral("SOL_APIS_UNION");
const QString kDocumentos = QStringLiteral("SOL_DOCUMENTOS");
const QString kCiSolicitud = QStringLiteral("CI_SOLICITUD");

// Gives the savers the request code both as a number and as its decimal text, e.g. 1234 and
// "1234".
SolicitudGuardado solicitudDe(qint64 codigo) {
    SolicitudGuardado s;
    s.codigo = codigo;
    s.textoCodigo = QString::number(codigo);
    return s;
}

// "N" for an Obligatorio of 0 (or False) or "N", "S" for anything else.
QString obligatorio(const QVariant& celda) {
    // A bool cell is read directly; any other value is trimmed first, so " N " gives "N", while
    // "n" or an empty text gives "S".
    if (celda.typeId() == QMetaType::Bool)
        return celda.toBool() ? QStringLiteral("S") : QStringLiteral("N");
    const QString t = vQuitarNulo(celda).toString().trimmed();
    return t == QLatin1String("0") || t == QLatin1String("N") ? QStringLiteral("N")
                                                              : QStringLiteral("S");
}

}  // namespace

// The view's name goes to ContextoGuardado; estado and vista are kept for toolbar updates after
// each section.
GuardadoSeccionesApi::GuardadoSeccionesApi(EstadoSolicitudes& e, VistaSolicitudes& v,
                                           cClaseDatosDAO& d, qint64 codigo)
    : ContextoGuardado(e, d, solicitudDe(codigo), v.nombre()), estado(e), vista(v) {}

GuardadoSeccionesApi::~GuardadoSeccionesApi() = default;

void GuardadoSeccionesApi::seccionGuardada(int numero) {
    // After a section is stored, its toolbar goes back to navigation mode through the shared
    // state.
    estado.PonerEstadoRejilla(BarraNavegacion, numero);
}

bool bGuardarProductores(GuardadoSeccionesApi& g) {
    return guardarProductoresAgrupacion(g);
}

bool bGuardarUHC(GuardadoSeccionesApi& g) {
    return guardarUHCSolicitud(g);
}

bool bGuardarAPIs(GuardadoSeccionesApi& g) {
    // Member groupings are matched to stored rows by C_REG_API_BD, the number as last stored, not
    // by the number being edited.
    return g.ejecutar("bGuardarAPIs", [&] {
        DatosRejilla& datos = g.seccion(RejillaAPIs).datos;
        SeccionPorExistencia s;
        s.numero = RejillaAPIs;
        s.tabla = kAPIs;
        // An empty grid skips the column lookups and hands GuardarPorExistencia only the section
        // and table.
        if (datos.lNumFilas == 0) return GuardarPorExistencia(g, s);
        const QString registro = QStringLiteral("C_REGISTRO_API");
        const int cGuardado = columnaSeccion(datos, QStringLiteral("C_REG_API_BD"));
        const int cRegistro = columnaSeccion(datos, registro);
        const int cNombre = columnaSeccion(datos, QStringLiteral("D_API"));
        // Because the condition uses the stored number, a row whose number was changed in the grid
        // still finds its old row.
        s.donde = [&](int fila) {
            return Condicion{
                QStringLiteral("CI_SOLICITUD = ? AND C_REGISTRO_API = ?"),
                {g.solicitud.codigo, vQuitarNulo(datos.matriz(cGuardado, fila)).toString()}};
        };
        // Only a new row gets the request code.
        s.nueva = [&](int) { g.dao.campo(kAPIs, kCiSolicitud, g.solicitud.codigo); };
        s.columnas = [&](int fila, bool) {
            g.dao.campo(kAPIs, registro, datos.matriz(cRegistro, fila));
            g.dao.campo(kAPIs, QStringLiteral("D_API"), datos.matriz(cNombre, fila));
        };
        // The number exactly as stored (an insert trims it), leading zeros kept, so that a
        // later change of the number finds the row.
        db::Statement& almacenado =
            g.sentencia(QStringLiteral("SELECT C_REGISTRO_API FROM SOL_APIS_UNION WHERE Id = ?"));
        // After each write the row's number is read back through the DAO's Id field and kept in
        // C_REG_API_BD. The statement is reset before binding and after reading, so it can run
        // again for the next row.
        s.despues = [&](int fila, bool) {
            almacenado.reset();
            almacenado.bind(1, g.dao.campo(kAPIs, QStringLiteral("Id")));
            // When no row comes back, the cell keeps its earlier value.
            if (almacenado.step()) datos.matriz(cGuardado, fila) = almacenado.value(0);
            almacenado.reset();
        };
        return GuardarPorExistencia(g, s);
    });
}

bool bGuardarDocumentos(GuardadoSeccionesApi& g) {
    return g.ejecutar("bGuardarDocumentos", [&] {
        DatosRejilla& datos = g.seccion(RejillaDocumentos).datos;
        SeccionPorExistencia s;
        s.numero = RejillaDocumentos;
        s.tabla = kDocumentos;
        if (datos.lNumFilas == 0) return GuardarPorExistencia(g, s);
        const QString documento = QStringLiteral("C_DOCUMENTO");
        const int cDocumento = columnaSeccion(datos, documento);
        const int cFecha = columnaSeccion(datos, QStringLiteral("Fecha"));
        const int cObligatorio = columnaSeccion(datos, QStringLiteral("Obligatorio"));
        // The document code must be a whole number; enteroGuardado checks it with its column name
        // and row.
        const auto codigo = [&](int fila) {
            return enteroGuardado(datos.matriz(cDocumento, fila), "C_DOCUMENTO", fila);
        };
        s.donde = [&](int fila) {
            return Condicion{QStringLiteral("CI_SOLICITUD = ? AND C_DOCUMENTO = ?"),
                             {g.solicitud.codigo, codigo(fila)}};
        };
        // A new document gets its key columns.
        s.nueva = [&](int fila) {
            g.dao.campo(kDocumentos, kCiSolicitud, g.solicitud.codigo);
            g.dao.campo(kDocumentos, documento, codigo(fila));
        };
        // New and existing documents alike get the date through fechaGuardada and the flag through
        // obligatorio, e.g. a cell 0 stored as "N".
        s.columnas = [&](int fila, bool) {
            g.dao.campo(kDocumentos, QStringLiteral("F_PRESENTACION"),
                        fechaGuardada(datos.matriz(cFecha, fila), "F_PRESENTACION", fila));
            g.dao.campo(kDocumentos, QStringLiteral("L_OBLIGATORIO"),
                        obligatorio(datos.matriz(cObligatorio, fila)));
        };
        return GuardarPorExistencia(g, s);
    });
}

}  // namespace pi
