/*
 * Validates the fields of a request editor. Validar walks every widget of the form in findChildren
 * order, and comprobarControl sends each one to a check chosen by its type; the first to fail gets
 * the focus through DarFoco. campoEnFocoRechaza climbs from the focused widget through its parents
 * and runs the first Validate handler or grid-edit check it meets. bValidarAntesDeGuardar chains
 * the two, setting the shared gValidacionCorrecta flag to true before each check and reading it
 * after. ponCampoDecimal installs key, paste and Validate handlers on a text field.
 */
#include "common/ui/Validacion.h"

#include "app/Errores.h"
#include "app/Mensajes.h"
#include "common/Busqueda.h"
#include "common/Comun.h"
#include "common/DatosRejilla.h"
#include "platform/rejilla/Rejilla.h"
#include "common/Validadores.h"
#include "common/ui/ControlesPorNombre.h"
#include "common/ui/Foco.h"
#include "platform/widgets/CampoEntero.h"
#include "platform/widgets/CampoFecha.h"
#include "platform/widgets/CampoTexto.h"
#include "platform/widgets/Consulta.h"
#include "platform/widgets/RejillaTabla.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>

namespace pi {

bool CompruebaCodigo(QWidget* formulario, QWidget* control, bool omitir, bool comillas,
                     const QString& titulo) {
    ControlesDeFormulario controles(formulario);
    // The control is found again by its object name within a fresh lookup of the form's controls,
    // not by its pointer.
    return CompruebaCodigo(controles, control->objectName(), omitir, comillas, titulo);
}

namespace {

// One control's check within Validar; true when it passes or is not checked.
bool comprobarControl(QWidget* formulario, QWidget* contenedor, QWidget* control) {
    // A typed date field is checked anywhere on the form, never looked up as a code.
    if (auto* fecha = qobject_cast<CampoFecha*>(control)) {
        bool cancelar = false;
        ValidarFecha(fecha->texto(), cancelar, fecha->fechaValida());
        return !cancelar;
    }
    if (auto* entero = qobject_cast<CampoEntero*>(control)) {
        // bEnteroValido only judges the text; the message is shown here.
        if (bEnteroValido(entero->text())) return true;
        sMostrarMensaje(QStringLiteral("Número incorrecto"), QStringLiteral("M"));
        return false;
    }
    if (auto* campo = qobject_cast<CampoTexto*>(control)) {
        // Only a text field that is contenedor itself or lies inside it, and whose etiqueta holds
        // a "|", is looked up; every other one passes. A name ending in "_NC" sets the comillas
        // argument.
        if (!(campo == contenedor || contenedor->isAncestorOf(campo)) ||
            !campo->etiqueta().contains(QLatin1Char('|')))
            return true;
        return CompruebaCodigo(formulario, campo, false,
                               campo->objectName().endsWith(QLatin1String("_NC")),
                               sTituloDeEtiqueta(campo->etiqueta()));
    }
    if (auto* rejilla = dynamic_cast<Rejilla*>(control)) {
        // The flag is forced to true first, so the grid fails only when ConfirmarFilaPendiente
        // clears it; the order of these three lines matters.
        gValidacionCorrecta = true;
        ConfirmarFilaPendiente(*rejilla);
        return gValidacionCorrecta;
    }
    return true;
}

}  // namespace

bool Validar(QWidget* contenedor) {
    // A null container counts as a failure, not a pass.
    if (!contenedor) return false;
    QWidget* formulario = contenedor->window();
    QWidget* actual = nullptr;
    try {
        for (QWidget* control : formulario->findChildren<QWidget*>()) {
            // Kept so that an exception thrown by comprobarControl is reported with the name of
            // the control being checked.
            actual = control;
            if (!comprobarControl(formulario, contenedor, control)) {
                DarFoco(control);
                return false;
            }
        }
        return true;
    } catch (const std::exception& e) {
        MostrarError(e, formulario->objectName(),
                     QStringLiteral("Validar ") + (actual ? actual->objectName() : QString()));
        return false;
    }
}

namespace {

// Runs the Validate handler of the field that holds the focus (the focus may sit in a part of
// the field, the text of a date picker), or the check of the grid cell being typed in; true
// when it refuses. Only within `ventana`, when given.
bool campoEnFocoRechaza(QWidget* ventana) {
    QWidget* foco = QApplication::focusWidget();
    // With a window given, a focus held in another window is not checked and counts as admitted.
    if (!foco || (ventana && foco->window() != ventana)) return false;
    // The walk goes outward, so the innermost field or grid decides; a focus in the inner text of
    // a date picker reaches its SelectorFecha parent.
    for (QWidget* w = foco; w; w = w->parentWidget()) {
        if (enConsulta(w)) return false;  // nothing typed to check
        if (auto* rejilla = qobject_cast<RejillaTabla*>(w))
            return !rejilla->edicionEnCursoAdmitida();
        std::function<void(bool&)>* validar = nullptr;
        if (auto* campo = qobject_cast<CampoTexto*>(w))
            validar = &campo->alValidar();
        else if (auto* fecha = qobject_cast<SelectorFecha*>(w))
            validar = &fecha->alValidar();
        // Widgets that are neither fields nor grids are passed over, and the walk goes on upward.
        if (!validar) continue;
        bool cancelar = false;
        // An empty handler counts as accepted.
        if (*validar) (*validar)(cancelar);
        return cancelar;
    }
    return false;
}

}  // namespace

bool bValidarControles() {
    gValidacionCorrecta = true;
    // The handler's answer is dropped and true is returned anyway; callers read
    // gValidacionCorrecta instead.
    campoEnFocoRechaza(nullptr);
    return true;
}

bool bCampoEnFocoAdmitido(QWidget* ventana) {
    return !campoEnFocoRechaza(ventana);
}

bool bValidarControl(QWidget* control, const QString& titulo) {
    try {
        // A null control becomes an exception, so it is reported like any other failure.
        if (!control) fallar(errores::ArgumentoNoValido, QStringLiteral("No hay control."));
        QString falta;
        // Each kind of control gives sFaltaObligatorio its own value: the check state as an int,
        // nothing for a date picker, otherwise the control's text. An empty result means the field
        // is filled.
        if (auto* casilla = qobject_cast<QCheckBox*>(control))
            falta =
                sFaltaObligatorio(ClaseObligatorio::Casilla, int(casilla->checkState()), titulo);
        else if (qobject_cast<SelectorFecha*>(control))
            falta = sFaltaObligatorio(ClaseObligatorio::SelectorFecha, {}, titulo);
        else
            falta = sFaltaObligatorio(ClaseObligatorio::Otro, textoControl(control), titulo);
        if (falta.isEmpty()) return true;
        DarFoco(control);
        sMostrarMensaje(falta, QStringLiteral("M"));
        return false;
    } catch (const std::exception& e) {
        const QWidget* activa = QApplication::activeWindow();
        MostrarError(e, activa ? activa->objectName() : QString(),
                     QStringLiteral("bValidarControl"));
        return false;
    }
}

bool bValidarAntesDeGuardar(QWidget* formulario) {
    // completado stays false when bValidarControles throws; the exception is swallowed so the flag
    // is still examined.
    bool completado = false;
    try {
        completado = bValidarControles();
    } catch (...) {  // the save stops below; what failed was the field's own handler
    }
    // The flag is checked before completado and set back to true, so the next save starts with it
    // set.
    if (!gValidacionCorrecta) {
        gValidacionCorrecta = true;
        return false;
    }
    if (!completado) return false;
    // Validar runs only when the focused field's check completed and left the flag set.
    if (!Validar(formulario)) {
        gValidacionCorrecta = true;
        return false;
    }
    return true;
}

void ponCampoDecimal(CampoTexto* campo, const QString& titulo, int enteros, int decimales) {
    campo->alPulsarTecla = [campo](int& codigo) {
        // The key code is passed by reference and replaced by what iValidarDecimal returns for the
        // cursor position.
        codigo = iValidarDecimal(campo->cursorPosition(), codigo, false);
    };
    campo->alPegar = [](const QString& pegado) { return sDecimalPegado(pegado); };
    campo->alValidar() = [campo, titulo, enteros, decimales](bool& cancelar) {
        QString texto = campo->text();
        // bValidarDecimal may reformat texto; the field is rewritten only when the text differs
        // from what it holds.
        if (!bValidarDecimal(texto, enteros, decimales, titulo)) {
            cancelar = true;
            return;
        }
        if (texto != campo->text()) campo->setText(texto);
    };
}

}  // namespace pi
