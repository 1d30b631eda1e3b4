// The producers' saver (a grouping's producers). Its rows carry Existe and Modificado in
// place of a row state.
#include "app/Mensajes.h"
#include "app/Puntero.h"
#include "app/cClaseDatosDAO.h"
#include "common/DatosRejilla.h"
#include "operator/CeldasGuardado.h"
#include "operator/ClavesActividad.h"
#include "operator/EstadoEditor.h"
#include "operator/GuardadoSeccion.h"

#include <vector>

namespace pi {

using namespace numero_rejilla;

namespace {

const QString kTabla = QStringLiteral("SOL_PRODUCTORES_API");
const char* const kDatos[] = {"T_NOMBRE",       "T_APE1",      "T_APE2",      "T_CIFNIF",
                              "C_TIPO_PERSONA", "T_DOMICILIO", "C_PROVINCIA", "C_MUNICIPIO",
                              "T_CODPOS",       "T_TELEFONO",  "T_FAX",       "L_ROTACION"};

// A stored row: Existe 1. A stored row was changed: Modificado other than 0 (empty counts as
// unchanged).
bool existe(const QVariant& v) {
    return !celdaVacia(v) && v.toString().trimmed() == QLatin1String("1");
}
bool modificado(const QVariant& v) {
    if (celdaVacia(v)) return false;
    bool numero = false;
    const double d = v.toString().trimmed().toDouble(&numero);
    return !numero || d != 0;
}

}  // namespace

bool bGuardarProductores(Guardado& g) {
    return g.ejecutar("bGuardarProductores", [&] {
        DatosRejilla& datos = g.seccion(RejillaProductores).datos;
        refrescarSeccion(g, RejillaProductores);
        if (datos.lNumFilas > 0) {
            const auto col = [&](const char* clave) {
                return columnaSeccion(datos, QString::fromLatin1(clave));
            };
            const int cExiste = col("Existe"), cModificado = col("Modificado"),
                      cClave = col("CI_PRODUCTOR");
            std::vector<std::pair<QString, int>> columnas;
            for (const char* c : kDatos) columnas.emplace_back(QString::fromLatin1(c), col(c));
            const QString ciProductor = QStringLiteral("CI_PRODUCTOR");
            // A failure names the 1-based row straight after the text.
            const auto falla = [&](const char* texto, int fila) {
                g.ponInformado();
                PunteroNormal();
                sMostrarMensaje(QString::fromUtf8(texto) + QString::number(fila + 1),
                                QStringLiteral("M"));
                return false;
            };
            for (int fila = 0; fila < datos.lNumFilas; ++fila) {
                g.enFila(RejillaProductores, fila);
                const bool almacenado = existe(datos.matriz(cExiste, fila));
                if (almacenado && modificado(datos.matriz(cModificado, fila))) {
                    const QVariant clave =
                        enteroGuardado(datos.matriz(cClave, fila), "CI_PRODUCTOR", fila);
                    if (!g.dao.LeerFila(kTabla,
                                        QStringLiteral("CI_SOLICITUD = ? AND CI_PRODUCTOR = ?"),
                                        {g.solicitud.codigo, clave})) {
                        return falla("Problemas al intentar leer el registro.", fila);
                    }
                    for (const auto& [nombre, c] : columnas)
                        g.dao.campo(kTabla, nombre, datos.matriz(c, fila));
                    if (!g.dao.Actualizar(kTabla, false))
                        return falla("Problemas al intentar actualizar el registro.", fila);
                } else if (!almacenado) {
                    const qint64 clave = g.siguienteClave(kTabla, ciProductor);
                    datos.matriz(cClave, fila) = clave;
                    g.dao.VaciarFila(kTabla);
                    g.dao.campo(kTabla, QStringLiteral("CI_SOLICITUD"), g.solicitud.codigo);
                    g.dao.campo(kTabla, ciProductor, clave);
                    for (const auto& [nombre, c] : columnas)
                        g.dao.campo(kTabla, nombre, datos.matriz(c, fila));
                    if (!g.dao.Nuevo(kTabla, false))
                        return falla("Problemas al intentar crear el registro.", fila);
                }
                datos.matriz(cExiste, fila) = 1;
                datos.matriz(cModificado, fila) = 0;
            }
        }
        terminarSeccion(g, RejillaProductores);
        return true;
    });
}

}  // namespace pi
