// The parcel listings of the request shown, from the main toolbar.
#include "app/Globales.h"
#include "operator/CargaSecciones.h"
#include "operator/ui/frmRegistroOperador.h"
#include "reports/DatosListados.h"

namespace pi {

namespace {

// The listing under its layout's name, captioned with its tool's description; the print
// protocol reads the request and shows it.
Impreso listado(const char* disenador, const char* descripcion, qint64 codigo) {
    Impreso i;
    i.disenador = QString::fromLatin1(disenador);
    i.titulo = QString::fromUtf8(descripcion);
    i.LetCodSoli = QString::number(codigo);
    return i;
}

}  // namespace

bool frmRegistroOperador::bExistenDatosInforme(const QString& tipo) {
    return reports::ExistenDatosInforme(baseDatosAbierta(), tipo, codigoSolicitud(*this));
}

void frmRegistroOperador::MostrarInformeExplotaciones() {
    mostrarImpreso(listado("rptExplotacionesXProductor",
                           "Informe total de parcelas agrícolas por productor",
                           codigoSolicitud(*this)));
}

void frmRegistroOperador::MostrarInformeExplotacionesOriginal() {
    mostrarImpreso(listado("rptParcelasXProductor",
                           "Informe total de parcelas agrícolas por productor (formato original)",
                           codigoSolicitud(*this)));
}

void frmRegistroOperador::MostrarInformeRecintos() {
    mostrarImpreso(listado("rptRecintos", "Informe total de parcelas agrícolas",
                           codigoSolicitud(*this)));
}

}  // namespace pi
