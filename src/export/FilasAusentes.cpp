/*
 * Deletes on trial, inside a database transaction, the rows of a request that the output cannot
 * carry, and keeps that deletion only once the export or print is made. The calls follow one
 * order: probar reads the rows and opens the transaction, preguntar asks the user, confirmar
 * commits after the output, and recargar refreshes the editor's grids afterwards. The transaction
 * held in prueba_ is the shared state, and only confirmar commits it.
 */
#include "export/FilasAusentes.h"

#include "app/Globales.h"
#include "app/Mensajes.h"
#include "common/TablasRejillas.h"

#include <algorithm>
#include <utility>

namespace pi {

namespace {

// An engine's reason inside parentheses ends where the sentence does, not with its own stop.
QString sinPuntoFinal(QString motivo) {
    while (motivo.endsWith(QLatin1Char('.'))) motivo.chop(1);
    // Strips every trailing stop, not just one: "disco lleno.." becomes "disco lleno".
    return motivo;
}

}  // namespace

FilasAusentes::FilasAusentes(qint64 codigo, VentanasSolicitud ventanas, const QString& verbo,
                             bool cambios, std::function<void(const std::vector<int>&)> recargar)
    : codigo_(codigo),
      ventanas_(std::move(ventanas)),
      verbo_(verbo),
      cambios_(cambios),
      recargar_(std::move(recargar)) {}

FilasAusentes::~FilasAusentes() = default;

bool FilasAusentes::probar() {
    db::Connection& bd = baseDatosAbierta();
    filas_ = filasAQuitarAntesDeExportar(bd, codigo_, ventanas_);
    if (filas_.empty()) return true;
    // Only the print gets here with unsaved changes.
    if (cambios_) {
        sMostrarMensaje(avisoFilasAQuitarSinGuardar(filas_), QStringLiteral("M"));
        return false;
    }
    // The transaction opens before the deletion so that quitarFilas runs inside it and confirmar
    // can commit it.
    prueba_.emplace(bd);
    quitarFilas(bd, filas_);
    return true;
}

int FilasAusentes::quitadas(const char* tabla) const {
    return int(std::count_if(filas_.begin(), filas_.end(), [&](const FilaAQuitar& f) {
        return f.tabla == QLatin1String(tabla);
    }));
}

bool FilasAusentes::sinServicioQuitadas(const char* tabla) const {
    // Only while the trial deletion is open: after confirmar commits, prueba_ is empty and this
    // returns false.
    return prueba_ && std::any_of(filas_.begin(), filas_.end(), [&](const FilaAQuitar& f) {
               return f.motivo == MotivoQuitar::ServicioAusente && f.tabla == QLatin1String(tabla);
           });
}

bool FilasAusentes::preguntar() {
    if (filas_.empty()) return true;
    // Any answer other than "S" counts as a no and gives the output up.
    descartada_ = sMostrarMensaje(preguntaFilasAQuitar(filas_, verbo_), QStringLiteral("P")) !=
                  QLatin1String("S");
    return !descartada_;
}

bool FilasAusentes::confirmar() {
    // Without an open transaction, nothing was deleted on trial or it was already committed, so
    // there is nothing to keep.
    if (!prueba_) return true;
    try {
        prueba_->commit();
    } catch (const std::exception& e) {
        // The transaction is still open: it goes back with this object, rows and all.
        descartada_ = true;
        const bool exportar = verbo_ == QLatin1String("exportar");
        sMostrarMensaje(
            (exportar ? QStringLiteral("No se ha exportado la solicitud: ")
                      : QStringLiteral("No se ha impreso la solicitud: ")) +
                QStringLiteral("no se han podido eliminar de la base de datos las filas que %1 "
                               "no puede llevar (%2). ")
                    .arg(exportar ? QStringLiteral("el fichero") : QStringLiteral("el impreso"),
                         sinPuntoFinal(QString::fromUtf8(e.what()))) +
                (exportar ? QStringLiteral("No se ha escrito ningún fichero y las filas siguen en "
                                           "la solicitud. Vuelva a exportarla cuando ningún otro "
                                           "programa esté usando la base de datos.")
                          : QStringLiteral("Las filas siguen en la solicitud. Vuelva a imprimirla "
                                           "cuando ningún otro programa esté usando la base de "
                                           "datos.")),
            QStringLiteral("M"));
        return false;
    }
    prueba_.reset();
    // Lets recargar run once; recargar clears the flag again.
    confirmadas_ = true;
    return true;
}

AntesDeLaSalida FilasAusentes::pasos() {
    // The lambdas capture this, so the object must outlive the returned steps.
    return {[this] { return preguntar(); }, [this] { return confirmar(); }};
}

void FilasAusentes::recargar() {
    if (!confirmadas_ || !recargar_) return;
    confirmadas_ = false;
    // Each grid once, in the table's order.
    std::vector<int> rejillas;
    // Only grids of the request's activity type whose table lost rows; two such tables with grid
    // number 3 add 3 just once.
    for (const TablaRejilla& t : tablasRejillas())
        if (deTipoActividad(t, ventanas_.tipoActividad) && quitadas(t.tabla) > 0 &&
            std::find(rejillas.begin(), rejillas.end(), t.numero) == rejillas.end())
            rejillas.push_back(t.numero);
    if (!rejillas.empty()) recargar_(rejillas);
}

}  // namespace pi
