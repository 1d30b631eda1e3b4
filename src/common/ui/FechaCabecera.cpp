#include "common/ui/FechaCabecera.h"

#include "app/Mensajes.h"
#include "common/Busqueda.h"
#include "common/EstadoSecciones.h"
#include "platform/widgets/CampoFecha.h"
#include "platform/widgets/Controles.h"

#include <memory>

namespace pi {

void conectarFechaCabecera(CampoFecha* campo, SelectorFecha* selector, ConjuntoSecciones& estado,
                           std::function<void()> marcarCambio, std::function<void()> trasSelector) {
    // Nothing is rewritten while the user types: the picker waits for a whole date.
    QObject::connect(campo, &QLineEdit::textChanged, campo, [campo, selector] {
        const QVariant d = campo->valor();
        if (d.isValid() && selector->valor() != d) selector->ponValor(d);
    });
    QObject::connect(selector, &SelectorFecha::valorCambiado, selector, [=] {
        sinFallos(selector, QStringLiteral("_Change"), [&] {
            if (campo->valor() != selector->valor()) campo->ponValor(selector->valor());
            marcarCambio();
            if (trasSelector) trasSelector();
        });
    });

    // What the field held, and whether the request was unchanged, when the user came in.
    struct Entrada {
        QString texto;
        bool sinCambios = false;
    };
    auto entrada = std::make_shared<Entrada>();
    QObject::connect(campo, &CampoTexto::focoRecibido, campo, [campo, &estado, entrada] {
        entrada->texto = campo->texto();
        entrada->sinCambios = !estado.bCambioSolicitud();
        estado.olvidarCambio();
    });
    const auto comprobar = [campo, selector, &estado, entrada](bool& cancelar) {
        if (campo->texto().isEmpty()) return;
        const QVariant d = campo->valor();
        if (d.isValid()) {
            selector->ponValor(d);
            return;
        }
        // An impossible, unfinished or too early date.
        sMostrarMensaje(QStringLiteral("La fecha introducida es incorrecta."), QStringLiteral("M"));
        campo->ponValor(selector->valor());
        cancelar = true;
        gValidacionCorrecta = false;
        if (entrada->sinCambios && campo->texto() == entrada->texto) estado.deshacerCambio();
    };
    campo->alValidar() = comprobar;
    selector->alValidar() = comprobar;
}

}  // namespace pi
