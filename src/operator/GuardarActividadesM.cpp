// The handling activities' saver (requests of kind "M").
#include "app/cClaseDatosDAO.h"
#include "common/Cantidad.h"
#include "common/DatosRejilla.h"
#include "common/TablasRejillas.h"
#include "operator/CeldasGuardado.h"
#include "operator/ClavesActividad.h"
#include "operator/EstadoEditor.h"
#include "operator/GuardadoSeccion.h"

namespace pi {

using namespace numero_rejilla;

namespace {

// The table that the grids' table list gives for this section with activity kind "M"; every read
// and write of this saver goes through it.
const QString kTabla =
    QLatin1String(tablaDeRejilla(RejillaActividadesM, QStringLiteral("M")).tabla);

// A stored activity whose codes the tables no longer admitted takes the codes the user chose
// in its editor: the rows that hang from it follow, so that they stay under it.
void moverHijas(cClaseDatosDAO& dao, qint64 codigo, const QVariantList& antes,
                const QVariantList& despues) {
    // Unchanged codes leave the dependent rows where they are, so no UPDATE is run.
    if (antes == despues) return;
    // `antes` and `despues` are paired with these key columns by position, so both lists must
    // follow the order of clavesActividad(true).
    const std::span<const ClaveActividad> claves = clavesActividad(true);
    // The rows that hang from a handling activity.
    for (const TablaRejilla& hija : tablasRejillas()) {
        // Only tables that hang from an activity and belong to kind "M" are moved.
        if (!hija.deActividad || qstrcmp(hija.tipoActividad, "M") != 0) continue;
        const QString t = QString::fromLatin1(hija.tabla);
        // The WHERE picks the child table's rows of this request that still carry the old codes
        // (`antes`).
        const Condicion donde =
            condicionActividad(t, QString::fromLatin1(hija.columnaSolicitud), codigo, true, antes);
        QStringList pon;
        QVariantList valores;
        for (size_t i = 0; i < claves.size(); ++i) {
            const QString columna = QString::fromLatin1(claves[i].columna);
            pon << columna + QStringLiteral(" = ?");
            // Each new code is converted to the child column's form; a shorter `despues` gives a
            // Null for the missing positions.
            valores << claveSegunColumna(t, columna, despues.value(int(i)));
        }
        // One UPDATE per child table: the SET values come first and the condition's values after
        // them, matching the order of the placeholders in the text.
        dao.Ejecutar(QStringLiteral("UPDATE ") + t + QStringLiteral(" SET ") +
                         pon.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ") +
                         donde.clausula,
                     false, valores + donde.valores);
    }
}

// Raised while the activities are walked, so that the question about the dependent rows of
// the activity being left stays silent; lowered on every way out.
struct GuardandoActividades {
    // Raising in the constructor and lowering in the destructor resets the flag on a normal return
    // and on an exception alike.
    explicit GuardandoActividades(bool& b) : b_(b) { b_ = true; }
    ~GuardandoActividades() { b_ = false; }
    GuardandoActividades(const GuardandoActividades&) = delete;
    GuardandoActividades& operator=(const GuardandoActividades&) = delete;
    bool& b_;
};

}  // namespace

bool bGuardarActividad_M(Guardado& g) {
    // The guard spans the whole call, ejecutar's error handling included, so the flag is down
    // again before the caller regains control.
    GuardandoActividades guardando(g.estado.bGuardandoActividades);
    return g.ejecutar("bGuardarActividad_M", [&] {
        DatosRejilla& datos = g.seccion(RejillaActividadesM).datos;
        refrescarSeccion(g, RejillaActividadesM);
        if (datos.lNumFilas > 0) {
            const auto col = [&](const char* clave) {
                return columnaSeccion(datos, QString::fromLatin1(clave));
            };
            // Each column index is looked up once per save; cId comes from DatosRejilla::columna
            // and may be negative, which the Id read below checks.
            const int cMod = col("Modificada"), cSol = col("CI_SOLICITUD"),
                      cTipo = col("C_TIPOACT"), cGar = col("C_GARANTIA"),
                      cReg = col("C_REGLAMENTO"), cProd = col("C_PRODUCTO"),
                      cServ = col("CI_SERTEC"), cCant = col("N_CANTIDAD"),
                      cRegistro = col("C_REGISTRO"), cId = datos.columna(QStringLiteral("Id"));
            const auto pon = [&](const char* columna, const QVariant& valor) {
                g.dao.campo(kTabla, QString::fromLatin1(columna), valor);
            };
            for (int fila = 0; fila < datos.lNumFilas; ++fila) {
                const QVariant marca = datos.matriz(cMod, fila);
                // A row without a marker or marked unchanged is skipped, so only edited or new
                // rows reach the database.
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
                // The order is type, product, regulation, guarantee, service: it is used as the
                // key list both to find the stored row and to move its children.
                const QVariantList claves{tipo, producto, reglamento, garantia, servicio};
                // A stored row is found by its Id, so that codes chosen anew replace its own;
                // a changed row no longer stored is stored again.
                const QVariant id = cId < 0 ? QVariant() : datos.matriz(cId, fila);
                // Either lookup loads the found row into the data-access object's buffer for
                // kTabla; the Id lookup is also limited to this request's code.
                const auto guardada = [&] {
                    if (!id.isNull() && !id.toString().isEmpty())
                        return g.dao.LeerFila(kTabla, QStringLiteral("Id = ? AND CI_SOLICITUD = ?"),
                                              {id.toLongLong(), g.solicitud.codigo});
                    const Condicion c = condicionActividad(kTabla, QStringLiteral("CI_SOLICITUD"),
                                                           g.solicitud.codigo, true, claves);
                    return g.dao.LeerFila(kTabla, c.clausula, c.valores);
                };
                // A row marked new is never looked up (the && stops before guardada()), so it is
                // always inserted.
                const bool almacenada = marca.toInt() != estado_fila::FilaNueva && guardada();
                if (almacenada) {
                    // The stored codes are read from the buffer that LeerFila just filled, before
                    // `pon` overwrites them below.
                    QVariantList antes;
                    for (const ClaveActividad& c : clavesActividad(true))
                        antes << g.dao.campo(kTabla, QString::fromLatin1(c.columna));
                    moverHijas(g.dao, g.solicitud.codigo, antes, claves);
                }
                // The buffer is emptied before an insert so that fields left from an earlier row
                // are not written with this one.
                if (!almacenada) g.dao.VaciarFila(kTabla);
                pon("N_CANTIDAD", cantidadAlmacenada(datos.matriz(cCant, fila)));
                pon("T_REGISTRO_IND", datos.matriz(cRegistro, fila));
                pon("C_TIPOACT", tipo);
                pon("C_GARANTIA", garantia);
                pon("C_REGLAMENTO", reglamento);
                pon("C_PRODUCTO", producto);
                pon("CI_SERTEC", servicio);
                // CI_SOLICITUD is set only on insert; an update keeps the stored row's request.
                if (almacenada) {
                    g.dao.Actualizar(kTabla, false);
                } else {
                    pon("CI_SOLICITUD", g.solicitud.codigo);
                    g.dao.Nuevo(kTabla, false);
                }
                // Once stored, the row is marked unchanged and carries the request code, so the
                // next save skips it.
                datos.matriz(cMod, fila) = QVariant::fromValue<qint16>(0);
                datos.matriz(cSol, fila) = g.solicitud.textoCodigo;
            }
        }
        terminarSeccion(g, RejillaActividadesM);
        return true;
    });
}

}  // namespace pi
