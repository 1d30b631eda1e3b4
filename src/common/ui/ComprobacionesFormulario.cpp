/*
 * Adapts the request completeness checks to a request editor's widgets. Controls are found by
 * object name, and the documents grid is passed on as a Rejilla. Focus goes through DarFoco, so
 * that a hidden tab page holding the grid is brought forward.
 */
#include "common/ui/ComprobacionesFormulario.h"

#include "common/Comprobaciones.h"
#include "common/Comun.h"
#include "common/ui/Foco.h"
#include "platform/widgets/RejillaTabla.h"

#include <QLineEdit>

#include <array>

namespace pi {

namespace {

template <class T>
T* control(QWidget& formulario, const char* nombre) {
    // findChild searches all descendants and takes the first match, so each name must be unique
    // within the editor.
    auto* c = formulario.findChild<T*>(QLatin1String(nombre));
    if (!c)
        fallar(
            errores::ControlInexistente,
            QStringLiteral("El formulario no tiene el control «%1».").arg(QLatin1String(nombre)));
    return c;
}

}  // namespace

bool ComprobarDocumentosObligatorios(RejillaTabla& jgrDocumentos, const DatosRejilla& datos,
                                     bool exportar) {
    // The cast selects the Rejilla overload, and the lambda gives that overload the way to focus
    // this grid.
    return ComprobarDocumentosObligatorios(static_cast<Rejilla&>(jgrDocumentos), datos, exportar,
                                           [&] { DarFoco(&jgrDocumentos); });
}

void ActualizarDocumentosRepresentante(QWidget& editor, const DatosRejilla& datosDocumentos,
                                       bool requerido) {
    // All four fields and the grid are looked up before anything is computed, so a missing control
    // raises before any colour changes.
    const std::array<QLineEdit*, 4> campos = {
        control<QLineEdit>(editor, "fpCifRep"), control<QLineEdit>(editor, "fpNombreRep"),
        control<QLineEdit>(editor, "fpAp1Rep"), control<QLineEdit>(editor, "fpAp2Rep")};
    auto* jgrDocumentos = control<RejillaTabla>(editor, "jgrDocumentos");
    const Representante r = DocumentosRepresentante(
        campos[0]->text(), campos[1]->text(), campos[2]->text(), campos[3]->text(), requerido);
    // All four fields take the same colour, which the representative check chose.
    for (QLineEdit* c : campos) ColorearCampo(c, r.color);
    MarcarDocumentosRepresentante(*jgrDocumentos, datosDocumentos, r.obligatorio);
}

}  // namespace pi
