/*
 * Clears a request editor's header by running, in order, the steps that pasosLimpiaForm yields for
 * the request type and the next request code, each applied to the form control found by its object
 * name. aplicar routes each step's action to a text write, a date write, a check or a field's
 * Validate handler. A helper that meets a control unable to take its action fails with
 * MiembroNoAdmitido, and that failure stops the remaining steps.
 */
#include "common/ui/LimpiaForm.h"

#include "app/Errores.h"
#include "common/Comun.h"
#include "common/LimpiarSolicitud.h"
#include "common/ui/ControlesPorNombre.h"
#include "platform/text/FormatoEs.h"
#include "platform/widgets/CampoTexto.h"
#include "platform/widgets/GrupoOpciones.h"

#include <QApplication>
#include <QAbstractButton>
#include <QDate>

namespace pi {

namespace {

// A date field or a date text; an invalid date empties it.
void ponFecha(QWidget* control, const QDate& fecha) {
    ponTextoControl(control, text::formatoFecha(fecha));
}

void marcar(QWidget* control, bool marcado) {
    auto* boton = qobject_cast<QAbstractButton*>(control);
    // Only a checkable button takes this step; any other control, a plain push button included,
    // fails as lacking the Value property.
    if (!boton || !boton->isCheckable())
        fallar(errores::MiembroNoAdmitido,
               QStringLiteral("El control %1 no admite la propiedad Value.")
                   .arg(control->objectName()));
    // An option of a group can be turned off on its own, so that all of them can be off.
    marcarOpcion(boton, marcado);
}

void validar(QWidget* control) {
    auto* campo = qobject_cast<CampoTexto*>(control);
    if (!campo || !campo->alValidar())
        fallar(errores::MiembroNoAdmitido,
               QStringLiteral("El formulario no admite el método %1_Validate.")
                   .arg(control->objectName()));
    // The handler's cancel flag is never read, so a field that refuses its value does not stop the
    // clearing.
    bool cancelar = false;
    campo->alValidar()(cancelar);
}

void aplicar(QWidget* control, const PasoLimpieza& paso) {
    using Accion = PasoLimpieza::Accion;
    switch (paso.accion) {
        case Accion::Vaciar:
            return ponTextoControl(control, QString());
        case Accion::Texto:
            return ponTextoControl(control, paso.texto);
        case Accion::Hoy:
            return ponFecha(control, QDate::currentDate());
        case Accion::SinFecha:
            return ponFecha(control, QDate());
        case Accion::Desmarcar:
            return marcar(control, false);
        case Accion::Marcar:
            return marcar(control, true);
        case Accion::Validar:
            return validar(control);
    }
}

}  // namespace

void LimpiaForm(int tipoSolicitud, QWidget* formulario) {
    const QWidget* activa = QApplication::activeWindow();
    // Both the request code and the report are keyed by the active window's name, falling back to
    // the form's own top-level window when no window is active.
    const QString nombre = activa ? activa->objectName() : formulario->window()->objectName();
    try {
        ControlesDeFormulario controles(formulario);
        // The whole list of steps is built before the first one runs, so a failure while reading
        // the next code is reported before any control changes.
        for (const PasoLimpieza& paso :
             pasosLimpiaForm(tipoSolicitud, lNuevoCodigoSolicitud(nombre)))
            aplicar(controles.control(paso.control), paso);
    } catch (const std::exception& e) {
        MostrarError(e, nombre, QStringLiteral("LimpiaForm"));
    }
}

}  // namespace pi
