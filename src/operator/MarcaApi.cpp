/*
 * Handles a click on the API mark (chkSRAPI) of the operator form, asking before losing data,
 * deleting and restoring the mark. PreguntasMarcaApi reads the mark and the activity kind, looks
 * for activities in the grid and then in the database, and picks one of three questions. On "S" it
 * calls borrar, which empties the grids through the view's own deletion methods inside one
 * db::Transaction. Any refusal or failure goes to devolverMarca, which flips the box back while
 * bIgnorarSRAPI is set. After a failure, recargar reads the grids from the database again.
 */
#include "operator/MarcaApi.h"

#include "app/Errores.h"
#include "app/Globales.h"
#include "app/Mensajes.h"
#include "common/Comun.h"
#include "operator/CargaSecciones.h"
#include "operator/EstadoEditor.h"
#include "operator/SeccionesEditor.h"
#include "operator/VistaEditor.h"
#include "platform/core/NumerosError.h"
#include "platform/db/Database.h"

namespace pi {

using namespace numero_rejilla;

namespace {

// Shown when the mark is set while activities exist; kDesmarcar when it is removed with
// activities, kDesmarcarProductores when it is removed with only producers.
const QString kMarcar = QStringLiteral(
    "Al marcar como operador API, las actividades introducidas"
    " y sus datos asociados se perderán. "
    "¿Desea convertir a operador API?");
const QString kDesmarcar = QStringLiteral(
    "Al desmarcar como operador API, la actividad introducida"
    " y sus datos asociados, como el conjunto de productores introducidos, se "
    "perderán. ¿Desea dejar de ser operador API?");
const QString kDesmarcarProductores = QStringLiteral(
    "Al desmarcar como operador API, el conjunto de productores introducidos, se "
    "perderán. ¿Desea dejar de ser operador API?");

// Counts the rows of the section's data matrix, not the visible grid.
int filas(EstadoEditor& estado, int numero) {
    return estado.datos(numero).datos.lNumFilas;
}

// Only an "S" from the question dialog ("P") counts as yes; any other answer is a no.
bool si(const QString& pregunta) {
    return sMostrarMensaje(pregunta, QStringLiteral("P")) == QLatin1String("S");
}

// Inverts whatever the box now shows, undoing the user's click; the flag is set only around the
// toggle, so the click handler that ponMarcado raises returns at once instead of asking again.
void devolverMarca(EstadoEditor& estado, VistaEditor& vista) {
    estado.bIgnorarSRAPI = true;
    vista.ponMarcado(QStringLiteral("chkSRAPI"), !vista.marcado(QStringLiteral("chkSRAPI")));
    estado.bIgnorarSRAPI = false;
}

// A section without a grid is left as it is.
void recargar(EstadoEditor& estado, VistaEditor& vista, int numero) {
    Seccion* s = estado.seccion(numero);
    if (!s || !s->jgr) return;
    CargajgrRejilla(estado, vista, *s->jgr, s->estado->datos, numero, s->estado->bCambio);
}

// Deletes until the grid is empty; a deletion that fails or removes nothing ends the loop.
template <class F>
void vaciar(EstadoEditor& estado, int numero, F&& borrar, const QString& que) {
    // The condition keeps the count from before each deletion and stops at zero rows. With 3 rows,
    // a deletion leaving 2 goes on; one leaving 3, or returning false, calls fallar, and that
    // error reaches borrar's catch.
    while (const int antes = filas(estado, numero)) {
        if (!borrar() || filas(estado, numero) >= antes)
            fallar(errores::ArgumentoNoValido,
                   QStringLiteral("No se ha podido borrar %1; no se ha borrado nada.").arg(que));
    }
}

// `actividades` is an activity grid number, or -1 to delete producers only; the answer is true
// only once everything is committed.
bool borrar(EstadoEditor& estado, VistaEditor& vista, int actividades, bool productores) {
    try {
        // The grid deletions and the stored ones share this transaction, so an exception before
        // commit leaves it uncommitted.
        db::Transaction tr(baseDatosAbierta());
        if (actividades >= 0) {
            vaciar(
                estado, actividades, [&] { return vista.BorrarActividad(true); },
                QStringLiteral("una actividad"));
            // The grid lists only activities the code tables still admit: the rest go too.
            BorrarActividadesSolicitud(codigoSolicitud(vista), actividades == RejillaActividades);
        }
        if (productores)
            vaciar(
                estado, RejillaProductores, [&] { return vista.BorrarProductores(); },
                QStringLiteral("un productor"));
        // Commits only after every requested grid is empty.
        tr.commit();
        return true;
    } catch (const std::exception& e) {
        MostrarError(e, vista.nombre(), QStringLiteral("chkSRAPI_Click"));
    }
    // The grids follow the database again.
    if (actividades >= 0) recargar(estado, vista, actividades);
    if (productores) recargar(estado, vista, RejillaProductores);
    // False makes the caller restore the mark.
    return false;
}

}  // namespace

void PreguntasMarcaApi(EstadoEditor& estado, VistaEditor& vista) {
    if (estado.bIgnorarSRAPI) return;
    // The request is marked changed before the kind is checked, so kinds other than O and M are
    // marked too.
    estado.MarcarCambio();
    const bool api = vista.marcado(QStringLiteral("chkSRAPI"));
    const bool o = estado.sTipoActividad == QLatin1String("O");
    const bool m = estado.sTipoActividad == QLatin1String("M");
    // Only kinds O and M ask anything.
    if (!o && !m) return;
    const int actividades = o ? RejillaActividades : RejillaActividadesM;
    bool conActividades = filas(estado, actividades) > 0;
    try {
        // The stored activities are looked up only when the grid is empty; the second argument
        // tells whether the kind is O.
        conActividades = conActividades || ActividadesGuardadas(codigoSolicitud(vista), o);
    } catch (const std::exception& e) {
        MostrarError(e, vista.nombre(), QStringLiteral("chkSRAPI_Click"));
        // A failed lookup restores the mark without asking.
        devolverMarca(estado, vista);
        return;
    }
    // Both kinds hold producers with the mark, and lose them with it.
    if (conActividades) {
        // The mark's new state picks the question: `api` true means the user has just set it.
        if (si(api ? kMarcar : kDesmarcar) && borrar(estado, vista, actividades, true))
            vista.TratarCheck();
        else
            devolverMarca(estado, vista);
        return;
    }
    // With no activities and no producers nothing is lost, so the check runs at once.
    if (filas(estado, RejillaProductores) == 0) {
        vista.TratarCheck();
        return;
    }
    // Setting the mark with producers but no activities keeps them and returns without
    // TratarCheck.
    if (api) return;
    // -1 deletes only the producers.
    if (si(kDesmarcarProductores) && borrar(estado, vista, -1, true))
        vista.TratarCheck();
    else
        devolverMarca(estado, vista);
}

}  // namespace pi
