// The producers' saver (a grouping's producers), shared by both request editors. Its rows
// carry Existe and Modificado in place of a row state.
#include "app/cClaseDatosDAO.h"
#include "common/DatosRejilla.h"
#include "common/EstadoSecciones.h"
#include "operator/CeldasGuardado.h"
#include "operator/GuardadoSeccion.h"

#include <utility>
#include <vector>

namespace pi {

using namespace numero_rejilla;

namespace {

// Each row is stored by the request's code and its CI_PRODUCTOR key, so a row can only match a
// producer of the request being saved.
const QString kTabla = QStringLiteral("SOL_PRODUCTORES_API");
// These columns go from the grid to the table as they stand, for new and for existing rows alike.
// Their grid positions are looked up once per save, not once per row.
const char* const kDatos[] = {"T_NOMBRE",       "T_APE1",      "T_APE2",      "T_CIFNIF",
                              "C_TIPO_PERSONA", "T_DOMICILIO", "C_PROVINCIA", "C_MUNICIPIO",
                              "T_CODPOS",       "T_TELEFONO",  "T_FAX"};

}  // namespace

bool guardarProductoresAgrupacion(ContextoGuardado& g) {
    return g.ejecutar("bGuardarProductores", [&] {
        DatosRejilla& datos = g.seccion(RejillaProductores).datos;
        SeccionPorExistencia s;
        s.numero = RejillaProductores;
        s.tabla = kTabla;
        // With no rows the section is saved with only its number and table: no condition, key or
        // column callback is set up for it.
        if (datos.lNumFilas == 0) return GuardarPorExistencia(g, s);

        const QString ciProductor = QStringLiteral("CI_PRODUCTOR");
        const QString lRotacion = QStringLiteral("L_ROTACION");
        const int cClave = columnaSeccion(datos, ciProductor);
        // A grid without the rotation mark leaves a stored one as it is.
        const int cRotacion = datos.columna(lRotacion);
        std::vector<std::pair<QString, int>> columnas;
        for (const char* c : kDatos)
            columnas.emplace_back(QString::fromLatin1(c),
                                  columnaSeccion(datos, QString::fromLatin1(c)));
        // Finds the producer's stored row. It reads the key from the grid at call time, so a row
        // that nueva has just keyed is found under its new key.
        s.donde = [&](int fila) {
            return Condicion{QStringLiteral("CI_SOLICITUD = ? AND CI_PRODUCTOR = ?"),
                             {g.solicitud.codigo,
                              enteroGuardado(datos.matriz(cClave, fila), "CI_PRODUCTOR", fila)}};
        };
        // Runs before any new key is drawn, because nueva's siguienteClave is only called later,
        // row by row.
        g.clavesEnRejilla(kTabla, ciProductor, datos, cClave);
        // A new row draws the next key and writes it back into the grid cell. The condition, and
        // any later reading of the grid, then see the stored key and not an empty cell.
        s.nueva = [&](int fila) {
            const qint64 clave = g.siguienteClave(kTabla, ciProductor);
            datos.matriz(cClave, fila) = clave;
            g.dao.campo(kTabla, QStringLiteral("CI_SOLICITUD"), g.solicitud.codigo);
            g.dao.campo(kTabla, ciProductor, clave);
        };
        // An existing row whose rotation cell is empty stores that empty value. Only a new row
        // turns an empty mark into False, and a grid without the column writes nothing.
        s.columnas = [&](int fila, bool nueva) {
            for (const auto& [nombre, c] : columnas)
                g.dao.campo(kTabla, nombre, datos.matriz(c, fila));
            // A new producer takes its imported mark, else none (False).
            const QVariant rotacion = cRotacion < 0 ? QVariant() : datos.matriz(cRotacion, fila);
            if (nueva && celdaVacia(rotacion))
                g.dao.campo(kTabla, lRotacion, false);
            else if (cRotacion >= 0)
                g.dao.campo(kTabla, lRotacion, rotacion);
        };
        return GuardarPorExistencia(g, s);
    });
}

bool bGuardarProductores(Guardado& g) {
    return guardarProductoresAgrupacion(g);
}

}  // namespace pi
