// The handling activities' saver (requests of kind "M").
#include "app/cClaseDatosDAO.h"
#include "common/Cantidad.h"
#include "common/DatosRejilla.h"
#include "operator/CeldasGuardado.h"
#include "operator/ClavesActividad.h"
#include "operator/EstadoEditor.h"
#include "operator/GuardadoSeccion.h"

namespace pi {

using namespace numero_rejilla;

namespace {

const QString kTabla = QStringLiteral("SOL_ACTIVIDADES_M");

// Raised while the activities are walked, so that the question about the dependent rows of
// the activity being left stays silent; lowered on every way out.
struct GuardandoActividades {
    explicit GuardandoActividades(bool& b) : b_(b) { b_ = true; }
    ~GuardandoActividades() { b_ = false; }
    GuardandoActividades(const GuardandoActividades&) = delete;
    GuardandoActividades& operator=(const GuardandoActividades&) = delete;
    bool& b_;
};

}  // namespace

bool bGuardarActividad_M(Guardado& g) {
    GuardandoActividades guardando(g.estado.bGuardandoActividades);
    return g.ejecutar("bGuardarActividad_M", [&] {
        DatosRejilla& datos = g.seccion(RejillaActividadesM).datos;
        refrescarSeccion(g, RejillaActividadesM);
        if (datos.lNumFilas > 0) {
            const auto col = [&](const char* clave) {
                return columnaSeccion(datos, QString::fromLatin1(clave));
            };
            const int cMod = col("Modificada"), cSol = col("CI_SOLICITUD"),
                      cTipo = col("C_TIPOACT"), cGar = col("C_GARANTIA"),
                      cReg = col("C_REGLAMENTO"), cProd = col("C_PRODUCTO"),
                      cServ = col("CI_SERTEC"), cCant = col("N_CANTIDAD"),
                      cRegistro = col("C_REGISTRO");
            const auto pon = [&](const char* columna, const QVariant& valor) {
                g.dao.campo(kTabla, QString::fromLatin1(columna), valor);
            };
            for (int fila = 0; fila < datos.lNumFilas; ++fila) {
                const QVariant marca = datos.matriz(cMod, fila);
                if (marca.isNull() || marca.toInt() == estado_fila::FilaSinCambios) continue;
                g.enFila(RejillaActividadesM, fila);
                const QVariant tipo = enteroGuardado(datos.matriz(cTipo, fila), "C_TIPOACT", fila);
                const QVariant garantia =
                    enteroGuardado(datos.matriz(cGar, fila), "C_GARANTIA", fila);
                const QVariant reglamento =
                    enteroGuardado(datos.matriz(cReg, fila), "C_REGLAMENTO", fila);
                const QVariant producto = datos.matriz(cProd, fila).toString();
                const QVariant servicio =
                    enteroGuardado(datos.matriz(cServ, fila), "CI_SERTEC", fila);
                // A changed row no longer stored is stored again.
                // The five codes bound as their columns hold them: the product as text, so
                // that "007" finds its own row.
                const auto guardada = [&] {
                    const Condicion c = condicionActividad(
                        kTabla, QStringLiteral("CI_SOLICITUD"), g.solicitud.codigo, true,
                        {tipo, producto, reglamento, garantia, servicio});
                    return g.dao.LeerFila(kTabla, c.clausula, c.valores);
                };
                const bool almacenada = marca.toInt() != estado_fila::FilaNueva && guardada();
                if (!almacenada) g.dao.VaciarFila(kTabla);
                pon("N_CANTIDAD", cantidadAlmacenada(datos.matriz(cCant, fila)));
                pon("T_REGISTRO_IND", datos.matriz(cRegistro, fila));
                if (almacenada) {
                    g.dao.Actualizar(kTabla, false);
                } else {
                    pon("CI_SOLICITUD", g.solicitud.codigo);
                    pon("C_TIPOACT", tipo);
                    pon("C_GARANTIA", garantia);
                    pon("C_REGLAMENTO", reglamento);
                    pon("C_PRODUCTO", producto);
                    pon("CI_SERTEC", servicio);
                    g.dao.Nuevo(kTabla, false);
                }
                datos.matriz(cMod, fila) = QVariant::fromValue<qint16>(0);
                datos.matriz(cSol, fila) = g.solicitud.textoCodigo;
            }
        }
        terminarSeccion(g, RejillaActividadesM);
        return true;
    });
}

}  // namespace pi
