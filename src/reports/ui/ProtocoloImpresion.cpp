#include "reports/ui/ProtocoloImpresion.h"

#include "operator/BarraPrincipal.h"
#include "reports/ImpresoOperador.h"

namespace pi {

void MostrarVistaPrevia(report::Informe& informe, const QString& titulo, QWidget* padre,
                        const DialogoImpresion& dialogo) {
    frmVistaPrevia vista(dialogo, padre);
    vista.oInforme(&informe);
    vista.setWindowTitle(titulo);
    vista.RunReport();
    vista.exec();
}

void MostrarImpresoOperador(const Impreso& impreso, QWidget* padre,
                            const DialogoImpresion& dialogo) {
    std::unique_ptr<ImpresoOperador> informe = crearImpresoOperador(impreso.disenador);
    if (!informe) return;
    informe->titulo = impreso.titulo;
    informe->LetCodSoli(impreso.LetCodSoli);
    informe->LetTipoSoli(impreso.LetTipoSoli);
    informe->LetTipoActividad(impreso.LetTipoActividad);
    informe->LetDigitoControl(impreso.digitoControl);
    for (int i = 0; i < 4; ++i) informe->ajustes[i] = impreso.ajustes[i];
    MostrarVistaPrevia(*informe, informe->titulo, padre, dialogo);
}

}  // namespace pi
