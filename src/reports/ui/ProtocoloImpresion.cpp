#include "reports/ui/ProtocoloImpresion.h"

#include "api/ImpresoSolicitudApi.h"
#include "operator/BarraPrincipal.h"
#include "app/Globales.h"
#include "app/Mensajes.h"
#include "reports/DatosListados.h"
#include "reports/ImpresoOperador.h"
#include "reports/ListadoParcelas.h"
#include "reports/rptReconocimAPIsUniones.h"

#include <QDate>
#include <optional>

namespace pi {

void MostrarVistaPrevia(report::Informe& informe, const QString& titulo, QWidget* padre,
                        const DialogoImpresion& dialogo) {
    frmVistaPrevia vista(dialogo, padre);
    vista.oInforme(&informe);
    vista.setWindowTitle(titulo);
    vista.RunReport();
    vista.exec();
}

namespace {

// The editors count producers and parcels apart: producers whose plots are none, or plots
// only of producers not stored, pass their check and would list nothing.
void mostrarListado(ListadoParcelas& listado, const QString& titulo, QWidget* padre,
                    const DialogoImpresion& dialogo) {
    if (listado.sinDatos()) {
        sMostrarMensaje(QStringLiteral("No existen datos que mostrar en el informe"),
                        QStringLiteral("M"));
        return;
    }
    MostrarVistaPrevia(listado, titulo, padre, dialogo);
}

}  // namespace

std::unique_ptr<ListadoParcelas> crearListadoParcelas(const QString& disenador,
                                                      qint64 codigoSolicitud) {
    const QDate hoy = QDate::currentDate();
    if (disenador == QLatin1String("rptRecintos"))
        return std::make_unique<ListadoParcelas>(
            reports::LeerRecintos(baseDatosAbierta(), codigoSolicitud), hoy);
    const auto formato = disenador == QLatin1String("rptExplotacionesXProductor")
                             ? ListadoParcelas::Formato::PorProductor
                         : disenador == QLatin1String("rptParcelasXProductor")
                             ? ListadoParcelas::Formato::PorProductorSeguido
                             : std::optional<ListadoParcelas::Formato>();
    if (!formato) return nullptr;
    return std::make_unique<ListadoParcelas>(
        *formato, reports::LeerProductoresExplo(baseDatosAbierta(), codigoSolicitud), hoy);
}

void MostrarListadoProductoresApi(QWidget* padre, qint64 codigoSolicitud,
                                  const DialogoImpresion& dialogo) {
    ListadoParcelas listado(reports::LeerProductores(baseDatosAbierta(), codigoSolicitud),
                            QDate::currentDate());
    mostrarListado(listado, listado.titulo, padre, dialogo);
}

void MostrarImpresoOperador(const Impreso& impreso, QWidget* padre,
                            const DialogoImpresion& dialogo) {
    // A listing reads its data before any window opens: a failed read shows no listing.
    if (auto listado = crearListadoParcelas(impreso.disenador, impreso.LetCodSoli.toLongLong())) {
        mostrarListado(*listado, impreso.titulo, padre, dialogo);
        return;
    }
    std::unique_ptr<ImpresoOperador> informe = crearImpresoOperador(impreso.disenador);
    if (!informe) return;
    informe->titulo = impreso.titulo;
    informe->LetCodSoli(impreso.LetCodSoli);
    informe->LetTipoSoli(impreso.LetTipoSoli);
    informe->LetTipoActividad(impreso.LetTipoActividad);
    informe->LetDigitoControl(impreso.digitoControl);
    for (int i = 0; i < 4; ++i) informe->ajustes[i] = impreso.ajustes[i];
    // The form reads its data before any window opens: after a failed read, reported, no
    // half-filled form is shown or printed.
    informe->ejecutar();
    if (!informe->completo()) return;
    MostrarVistaPrevia(*informe, informe->titulo, padre, dialogo);
}

void MostrarImpresoApi(const ImpresoSolicitudApi& impreso, QWidget* padre,
                       const DialogoImpresion& dialogo) {
    rptReconocimAPIsUniones informe;
    for (int i = 0; i < 4; ++i) informe.ajustes[i] = impreso.ajustes[i];
    informe.titulo = impreso.titulo;
    informe.sCodSolicitud_Asignar(impreso.sCodSolicitud_Asignar);
    informe.eTipoSoli(impreso.eTipoSoli);
    informe.eDestinoSolic(impreso.eDestinoSolic);
    informe.sLugarConsej(impreso.sLugarConsej);
    informe.LetDigitoControl(impreso.digitoControl);
    // Filled before any window opens, as the operator forms are: after a failed read, reported,
    // no half-filled form with the request's barcode is shown or printed.
    informe.ejecutar();
    if (!informe.completo()) return;
    MostrarVistaPrevia(informe, impreso.titulo, padre, dialogo);
}

}  // namespace pi
