#include "common/ui/FechaCabecera.h"

#include "app/Mensajes.h"
#include "common/Busqueda.h"
#include "common/EstadoSecciones.h"
#include "platform/widgets/CampoFecha.h"
#include "platform/widgets/Controles.h"

#include <QScopedValueRollback>

#include <memory>

namespace pi {

void conectarFechaCabecera(CampoFecha* campo, SelectorFecha* selector, ConjuntoSecciones& estado,
                           std::function<void()> marcarCambio, std::function<void()> trasSelector) {
    // The field's text and its picker's date.
    struct Par {
        QString texto;
        QVariant fecha;
    };
    // The pair as it was before the change being handled, and whether that change is the
    // pair's own (typed, chosen in the calendar or written into it).
    struct Antes {
        Par par;
        bool propio = false;
    };
    // What a refused date goes back to: the pair, and whether the request was unchanged, when
    // the user came into the field; taken again at the request's first change after a load, a
    // save or an undo, so that from then on it is what those left, what is stored.
    struct Entrada {
        Par par;
        bool sinCambios = false;
    };
    const auto visto = [campo, selector] { return Par{campo->texto(), selector->valor()}; };
    auto antes = std::make_shared<Antes>(Antes{visto()});
    auto entrada = std::make_shared<Entrada>();

    QObject::connect(campo, &QLineEdit::textChanged, campo, [=] {
        {
            const QScopedValueRollback<bool> propio(antes->propio, true);
            sinFallos(campo, QStringLiteral("_Change"), [&] {
                marcarCambio();
                // Nothing is rewritten while the user types: the picker waits for a whole date.
                const QVariant d = campo->valor();
                if (d.isValid() && selector->valor() != d) selector->ponValor(d);
            });
        }
        antes->par = visto();
    });
    QObject::connect(selector, &SelectorFecha::valorCambiado, selector, [=] {
        {
            const QScopedValueRollback<bool> propio(antes->propio, true);
            sinFallos(selector, QStringLiteral("_Change"), [&] {
                if (campo->valor() != selector->valor()) campo->ponValor(selector->valor());
                marcarCambio();
                if (trasSelector) trasSelector();
            });
        }
        antes->par = visto();
    });
    estado.alPrimerCambio([antes, entrada] {
        entrada->par = antes->par;
        entrada->sinCambios = antes->propio;
    });
    QObject::connect(campo, &CampoTexto::focoRecibido, campo, [=, &estado] {
        entrada->par = visto();
        entrada->sinCambios = !estado.bCambioSolicitud();
        estado.olvidarCambio();
    });

    const auto comprobar = [=, &estado](bool& cancelar) {
        if (campo->texto().isEmpty()) return;
        const QVariant d = campo->valor();
        if (d.isValid()) {
            selector->ponValor(d);
            return;
        }
        // An impossible, unfinished or too early date. Not the last whole date it passed
        // through: in the mask every digit typed over a whole date makes another one.
        sMostrarMensaje(QStringLiteral("La fecha introducida es incorrecta."), QStringLiteral("M"));
        const Entrada vuelta = *entrada;
        campo->setText(vuelta.par.texto);
        selector->ponValor(vuelta.par.fecha);
        cancelar = true;
        gValidacionCorrecta = false;
        if (vuelta.sinCambios) estado.deshacerCambio();
    };
    campo->alValidar() = comprobar;
    selector->alValidar() = comprobar;
}

}  // namespace pi
