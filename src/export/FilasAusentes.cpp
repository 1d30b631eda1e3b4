#include "export/FilasAusentes.h"

#include "app/Globales.h"
#include "app/Mensajes.h"

#include <algorithm>
#include <utility>

namespace pi {

FilasAusentes::FilasAusentes(qint64 codigo, VentanasSolicitud ventanas, const QString& verbo,
                             bool cambios, std::function<void(const FilasAusentes&)> recargar)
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
    return prueba_ && std::any_of(filas_.begin(), filas_.end(), [&](const FilaAQuitar& f) {
               return f.motivo == MotivoQuitar::ServicioAusente && f.tabla == QLatin1String(tabla);
           });
}

bool FilasAusentes::preguntar() {
    if (filas_.empty()) return true;
    return sMostrarMensaje(preguntaFilasAQuitar(filas_, verbo_), QStringLiteral("P")) ==
           QLatin1String("S");
}

void FilasAusentes::confirmar() {
    if (!prueba_) return;
    prueba_->commit();
    prueba_.reset();
    if (recargar_) recargar_(*this);
}

}  // namespace pi
