/*
 * Finds the rows a request must lose before it is exported or printed, removes them inside a trial
 * transaction, asks the user, and commits. Calls go in order: probar fills `filas_` and opens
 * `prueba_`, preguntar shows the rows with `verbo_`, and confirmar commits and reloads the
 * editor's grids and courses whose tables lost rows.
 */
#include "operator/FilasAusentes.h"

#include "app/Globales.h"
#include "app/Mensajes.h"
#include "operator/CargaSecciones.h"
#include "operator/EstadoEditor.h"
#include "operator/VistaEditor.h"

#include <algorithm>
#include <utility>

namespace pi {

using namespace numero_rejilla;

FilasAusentes::FilasAusentes(EstadoEditor& estado, VistaEditor& vista, const QString& verbo)
    : estado_(estado), vista_(vista), verbo_(verbo) {}

FilasAusentes::~FilasAusentes() = default;

bool FilasAusentes::probar() {
    db::Connection& bd = baseDatosAbierta();
    filas_ = filasAQuitarAntesDeExportar(
        bd, codigoSolicitud(vista_),
        {1, estado_.sTipoActividad, vista_.marcado(QStringLiteral("chkSRAPI"))});
    if (filas_.empty()) return true;
    // Only the print gets here with unsaved changes.
    if (estado_.bCambioSolicitud()) {
        sMostrarMensaje(avisoFilasAQuitarSinGuardar(filas_), QStringLiteral("M"));
        // False stops the caller with the warning shown; nothing was removed and no trial is open.
        return false;
    }
    // The trial opens before the removal, so quitarFilas runs inside it and confirmar can commit
    // it.
    prueba_.emplace(bd);
    quitarFilas(bd, filas_);
    return true;
}

int FilasAusentes::quitadas(const char* tabla) const {
    // Counts the listed rows of one table by name; two parcel rows and one course row give 2 for
    // "SOL_EXPLOTACIONES_AGRARIAS".
    return int(std::count_if(filas_.begin(), filas_.end(), [&](const FilaAQuitar& f) {
        return f.tabla == QLatin1String(tabla);
    }));
}

bool FilasAusentes::preguntar() {
    // With nothing to remove there is no question, and the caller goes on as if the user agreed.
    if (filas_.empty()) return true;
    return sMostrarMensaje(preguntaFilasAQuitar(filas_, verbo_), QStringLiteral("P")) ==
           QLatin1String("S");
}

void FilasAusentes::confirmar() {
    // Nothing to commit when probar found no rows or stopped on unsaved changes.
    if (!prueba_) return;
    prueba_->commit();
    prueba_.reset();
    // Of those rows the editor holds the parcels and courses of a missing service, and the
    // producers and crop units of a tab it keeps disabled.
    for (const auto& [tabla, numero] :
         {std::pair{"SOL_EXPLOTACIONES_AGRARIAS", RejillaExplotaciones},
          std::pair{"SOL_PRODUCTORES_API", RejillaProductores},
          std::pair{"SOL_UHCS", RejillaUHC}}) {
        Seccion* s = estado_.seccion(numero);
        // A grid is reloaded only when its table lost a row and the editor holds that grid.
        if (quitadas(tabla) > 0 && s && s->jgr)
            CargajgrRejilla(estado_, vista_, *s->jgr, s->estado->datos, numero, s->estado->bCambio);
    }
    if (quitadas("SOL_TITULOS_SSTT") > 0) vista_.CargarCursos();
}

}  // namespace pi
