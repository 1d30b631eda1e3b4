/*
 * Checks, activity by activity, that the quantities stored in a declaration table cover the
 * quantity each activity row of the request lists. tablaDeclarada turns the table name into its
 * grid entry, preferring the entry for the request's activity kind. iCompruebaCantidades then
 * reads the key and quantity columns of the activity grid, builds a condition per row with
 * condicionActividad, sums the stored quantities read by bound values and compares the two. Any
 * exception is reported under the operator form and turns into an empty result.
 */
#include "operator/CantidadesActividad.h"

#include "app/Errores.h"
#include "app/Globales.h"
#include "app/cClaseDatosDAO.h"
#include "common/Comun.h"
#include "common/DatosRejilla.h"
#include "common/Cantidad.h"
#include "common/TablasRejillas.h"
#include "operator/CargaSecciones.h"
#include "operator/ClavesActividad.h"
#include "operator/EstadoEditor.h"
#include "platform/rejilla/Rejilla.h"

#include <algorithm>

namespace pi {

using namespace numero_rejilla;

namespace {

// The declaration table the validation names, as the request's kind stores it: the table the
// same grid lists for that kind (the handlers have one per kind). Null when it names none.
const TablaRejilla* tablaDeclarada(const QString& nombre, const QString& tipoActividad) {
    // Only the grids with these three numbers hold declared quantities; a name that matches any
    // other grid's table is passed over.
    constexpr int kDeclaradas[] = {RejillaManipuladores, RejillaObtentores, RejillaGarantias};
    for (const TablaRejilla& t : tablasRejillas()) {
        if (nombre != QLatin1String(t.tabla) ||
            std::ranges::find(kDeclaradas, t.numero) == std::end(kDeclaradas))
            continue;
        // A second pass over the same list looks for the entry with the same grid number that
        // belongs to the request's kind. A name that matches another kind's handler table
        // therefore still resolves to the table this kind lists.
        for (const TablaRejilla& k : tablasRejillas())
            if (k.numero == t.numero && deTipoActividad(k, tipoActividad)) return &k;
        // When no entry of that number matches the kind, the entry whose name matched is used as
        // it is.
        return &t;
    }
    return nullptr;
}

}  // namespace

std::optional<int> iCompruebaCantidades(EstadoEditor& estado, const VistaEditor& vista,
                                        const QString& sTablaCantidades, bool bSoloObligatorio,
                                        bool bSoloGuardadas) {
    try {
        const TablaRejilla* declarada = tablaDeclarada(sTablaCantidades, estado.sTipoActividad);
        if (!declarada)
            fallar(errores::ArgumentoNoValido,
                   QStringLiteral("La tabla «%1» no guarda cantidades declaradas.")
                       .arg(sTablaCantidades));
        // Kind "M" picks the handling activity grid and its key set; every other kind uses the
        // general grid and keys.
        const bool m = estado.sTipoActividad == QLatin1String("M");
        const bool proveedores = m && declarada->numero == RejillaObtentores;
        // Only the suppliers of a handling activity are obligatory.
        if (bSoloObligatorio && !proveedores) return 0;
        const Seccion* act = estado.seccion(m ? RejillaActividadesM : RejillaActividades);
        // A section without a grid has no rows to check, and that counts as passing.
        if (!act->jgr) return 0;
        const DatosRejilla& datos = act->estado->datos;
        const auto columna = [&](const char* clave) {
            // The grid position less one is the column's index in the data matrix.
            return posicionColumnaObligada(*act->jgr, QString::fromLatin1(clave)) - 1;
        };
        const int cCant = columna("N_CANTIDAD");
        std::vector<int> cClaves;
        for (const ClaveActividad& k : clavesActividad(m)) cClaves.push_back(columna(k.columna));
        const QString tabla = QString::fromLatin1(declarada->tabla);
        const qint64 codigo = codigoSolicitud(vista);
        for (int fila = 0; fila < datos.lNumFilas; ++fila) {
            // The keys as the labels show them, under which the declarations were stored.
            QVariantList claves;
            for (int c : cClaves) {
                const QString t = datos.matriz(c, fila).toString();
                // An empty key cell becomes "0", so that it matches declarations stored under that
                // value.
                claves << (t.isEmpty() ? QStringLiteral("0") : t);
            }
            // Before any quantity is read, a row whose activity is not found in the activity table
            // under this request code is skipped.
            if (bSoloGuardadas) {
                const QString actividades =
                    QLatin1String(tablaDeRejilla(m ? RejillaActividadesM : RejillaActividades,
                                                 estado.sTipoActividad)
                                      .tabla);
                const Condicion guardada = condicionActividad(
                    actividades, QStringLiteral("CI_SOLICITUD"), codigo, m, claves);
                if (accesoDatosAbierto()
                        .LeerLista(QStringLiteral("SELECT 1 FROM ") + actividades +
                                       QStringLiteral(" WHERE ") + guardada.clausula,
                                   guardada.valores)
                        .numFilas() == 0)
                    continue;
            }
            const Condicion donde = condicionActividad(
                tabla, QString::fromLatin1(declarada->columnaSolicitud), codigo, m, claves);
            const Instantanea lista =
                accesoDatosAbierto().LeerLista(QStringLiteral("SELECT N_CANTIDAD FROM ") + tabla +
                                                   QStringLiteral(" WHERE ") + donde.clausula,
                                               donde.valores);
            // The sum stays empty when no stored row has a readable quantity, which keeps "no
            // declarations" apart from declarations that add up to zero.
            std::optional<Cantidad> suma;
            for (const QVariantList& f : lista.filas())
                if (const std::optional<Cantidad> q = leerCantidad(f.value(0)))
                    suma = suma.value_or(Cantidad()) + *q;
            // Outside the suppliers check, an activity that has no declarations is not compared at
            // all.
            if (!proveedores && !suma) continue;
            const std::optional<Cantidad> cantidad = leerCantidad(datos.matriz(cCant, fila));
            if (!cantidad)
                fallar(errores::UsoNoValidoDeNulo,
                       QStringLiteral("Uso no válido de Null: una actividad no tiene cantidad."));
            // Example: a row with quantity 100 and declarations of 60 and 30 sums to 90, so the
            // check stops here with 1, or with 2 for suppliers, and later rows are not read.
            if (*cantidad > suma.value_or(Cantidad())) return proveedores ? 2 : 1;
        }
        return 0;
    } catch (const std::exception& e) {
        // The exception is reported under the operator form, and the empty result tells the caller
        // to stop.
        MostrarError(e, kFormularioOperador, QStringLiteral("iCompruebaCantidades"));
        return std::nullopt;
    }
}

}  // namespace pi
