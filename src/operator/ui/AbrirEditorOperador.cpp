/*
 * Builds the operator request editor on the heap and hands it the activity kind, the caption's
 * request type name, the start form and the optional detail, parcel list, printing and
 * unassigned-producer hooks. It then loads and shows it without waiting. The plain variant passes
 * an empty detail factory and leaves the other hooks empty.
 */
#include "operator/ui/AbrirEditorOperador.h"

#include "operator/ui/frmRegistroOperador.h"

namespace pi {

void AbrirEditorOperadorConDetalle(const QString& tipoActividad,
                                   const QString& Nombre_Tipo_Solicitud, QWidget& formularioInicio,
                                   FabricaDetalle fabrica, ListaExplotacionesPrograma lista,
                                   ImpresionPrograma impresion,
                                   ListaProductoresSinAsignar sinAsignar) {
    // A window of its own, gone once closed.
    auto* editor = new frmRegistroOperador;
    // Qt deletes the window when it closes, so nothing here keeps or frees the pointer.
    editor->setAttribute(Qt::WA_DeleteOnClose);
    editor->tipoActividad(tipoActividad);
    editor->Nombre_Tipo_Solicitud(Nombre_Tipo_Solicitud);
    editor->ponFormularioInicio(&formularioInicio);
    editor->ponFabricaDetalle(std::move(fabrica));
    editor->ponListaExplotaciones(std::move(lista));
    editor->ponImpresion(std::move(impresion));
    editor->ponProductoresSinAsignar(std::move(sinAsignar));
    // The load runs only after every setter above, and show then returns at once.
    editor->Form_Load();
    editor->show();
}

void AbrirEditorOperador(const QString& tipoActividad, const QString& Nombre_Tipo_Solicitud,
                         QWidget& formularioInicio) {
    AbrirEditorOperadorConDetalle(tipoActividad, Nombre_Tipo_Solicitud, formularioInicio, {});
}

}  // namespace pi
