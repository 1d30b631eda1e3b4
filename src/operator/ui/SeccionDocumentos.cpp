/*
 * Builds the documents grid and wires its events. Insert and delete are shown but do nothing, and
 * only Presentado is editable; a change to it is passed to the document click handling with
 * today's date. A row click shows the additional information, and a row change repaints the grid
 * and updates the delete tool. mostrarParaCorregir forces the grid into view on the first
 * obligatory document still pending.
 */
#include "operator/ui/SeccionDocumentos.h"

#include "app/Mensajes.h"
#include "common/Comprobaciones.h"
#include "operator/CargaSecciones.h"
#include "operator/Documentos.h"
#include "operator/EstadoEditor.h"
#include "operator/VistaEditor.h"
#include "platform/widgets/BarraHerramientas.h"
#include "platform/widgets/Estilo.h"
#include "platform/widgets/RejillaTabla.h"

#include <QAction>
#include <QHeaderView>

#include <algorithm>

namespace pi {

using namespace numero_rejilla;

namespace {

// The grid's minimum height for correction, converted by estilo::twips; mostrarParaCorregir only
// raises the height to it.
constexpr int kAltoMinimoTwips = 2580;

}  // namespace

SeccionDocumentos::SeccionDocumentos(EstadoEditor& estado, VistaEditor& vista, QWidget* padre)
    : SeccionRejilla(
          estado, {RejillaDocumentos, "fraDocumentos", QStringLiteral("Documentación que adjunta")},
          padre),
      vista_(vista) {
    BarraHerramientas* tlb = barra();
    // Sets a tool's caption and tooltip by key. The action is used without a null check, so each
    // key passed must exist on the toolbar.
    const auto herramienta = [&](const char* clave, const QString& titulo, const QString& ayuda) {
        QAction* a = tlb->herramienta(QString::fromLatin1(clave));
        a->setText(titulo);
        a->setToolTip(ayuda);
    };
    herramienta("ID_Insertarnuevo", QStringLiteral("Insertar nue&va documentación"),
                QStringLiteral("Insertar nueva documentación"));
    herramienta("ID_Borrar", QStringLiteral("&Borrar documentación"),
                QStringLiteral("Borrar documentación"));
    herramienta("ID_Modificar", QStringLiteral("M&odificar"),
                QStringLiteral("Modificar servicio técnico"));
    tlb->herramienta(QStringLiteral("ID_Guardar"))->setToolTip(QStringLiteral("Guardar"));
    for (const char* oculta : {"ID_Modificar", "ID_Verdetalle"})
        tlb->ponVisibleHerramienta(QString::fromLatin1(oculta), false);
    // Shown, but the documents are the skeleton's and the stored ones: none is added or
    // deleted here.
    for (const char* inerte : {"ID_Insertarnuevo", "ID_Borrar"})
        tlb->ponSinAccion(QString::fromLatin1(inerte));

    RejillaTabla* jgr = rejilla();
    columna(QStringLiteral("Documento"), QStringLiteral("Documento"), 7695);
    columna(QStringLiteral("Obligatorio"), QStringLiteral("Obligatorio"), 870);
    columna(QStringLiteral("Presentado"), QStringLiteral("Presentado"), 885);
    columna(QStringLiteral("Inf_Adicional"), QStringLiteral("Según Sol.*"), 915);
    for (const char* c : {"Obligatorio", "Presentado", "Inf_Adicional"})
        jgr->ponCasilla(QString::fromLatin1(c), true);
    // Every column is read-only except Presentado, the hidden ones included.
    for (const QString& c : jgr->claves()) jgr->ponEditable(c, c == QLatin1String("Presentado"));
    for (const char* oculta : {"C_DOCUMENTO", "Fecha", "DeEsqueleto", "N_ORDEN", "Inf_Adicional"})
        jgr->ponVisible(QString::fromLatin1(oculta), false);
    jgr->ponPermitirEditar(true);

    EventosRejilla& ev = jgr->eventos();
    const int obligatorio = jgr->posicionColumna(QStringLiteral("Obligatorio"));
    // Obligatorio reaches the grid as 1 or 0 through bMarcado, whatever its stored value; other
    // columns pass through unchanged.
    ev.lectura = [obligatorio](int, int columna, const QVariant& valor) {
        return columna == obligatorio ? QVariant(bMarcado(valor) ? 1 : 0) : valor;
    };
    // Marks the change through the section registered in the state for this grid, with its toolbar
    // and change flag.
    ev.cambio = [this] {
        Seccion* s = estado_.seccion(RejillaDocumentos);
        estado_.MarcarCambioFila(*s->jgr, *s->tlb, s->estado->bCambio);
    };
    // Ticking is the user's change of Presentado (a click on its box or the space bar); a
    // click elsewhere in the row only shows the row's additional information.
    const int presentado = jgr->posicionColumna(QStringLiteral("Presentado"));
    // Only a change of Presentado counts. That column is made current before the click handling
    // runs, with the date part of the state's clock.
    ev.despuesActualizarColumna = [this, presentado](int columna) {
        if (columna != presentado) return;
        rejilla()->ponColumnaActual(columna);
        TratarClicDocumento(estado_, *rejilla(), estado_.ahora().date());
    };
    ev.clic = [this] { mostrarInfAdicional(); };
    // The viewport repaints only when the row actually changed. The delete tool is left as it is
    // when borrarHabilitadoEnFila gives no answer.
    ev.cambioFila = [this](int anterior) {
        if (anterior != rejilla()->filaActual()) rejilla()->viewport()->update();
        if (const auto borrar = borrarHabilitadoEnFila(*rejilla()))
            barra()->habilitarHerramienta(QStringLiteral("ID_Borrar"), *borrar);
    };
}

void SeccionDocumentos::mostrarInfAdicional() {
    // Shown only for kind "M"; the text depends on the current row and on whether Option2 is
    // ticked.
    if (estado_.sTipoActividad != QLatin1String("M")) return;
    vista_.ponTexto(QStringLiteral("fpInfAdicional"),
                    sTextoInfAdicional(*rejilla(), vista_.marcado(QStringLiteral("Option2"))));
}

void SeccionDocumentos::mostrarParaCorregir() {
    setVisible(true);
    setEnabled(true);
    rejilla()->setVisible(true);
    rejilla()->setEnabled(true);
    rejilla()->setMinimumHeight(
        std::max(rejilla()->minimumHeight(), estilo::twips(kAltoMinimoTwips)));
    // On the first obligatory document not presented, which the user must tick.
    RejillaTabla* jgr = rejilla();
    const DatosRejilla& d = estado_.datos(RejillaDocumentos).datos;
    // Column positions count from 1 and the data from 0, hence the minus ones. Rows are capped at
    // the smaller of the grid's and the data's counts. The first 0-based hit becomes the grid's
    // 1-based current row.
    const std::vector<int> filas = DocumentosObligatoriosPendientes(
        d, jgr->posicionColumna(QStringLiteral("Obligatorio")) - 1,
        jgr->posicionColumna(QStringLiteral("Presentado")) - 1,
        std::min(jgr->numFilas(), d.lNumFilas));
    if (!filas.empty()) jgr->ponFilaActual(filas.front() + 1);
}

void SeccionDocumentos::alPulsarHerramienta(const QString& clave) {
    if (clave == QLatin1String("ID_Actualizar")) {
        // The grid reloads only when the user answers "S". It is then refilled from the section's
        // data, and the additional information follows the new row.
        if (sMostrarMensaje(QStringLiteral("Si actualiza la información, los datos no guardados "
                                           "se perderán. ¿Desea actualizar?."),
                            QStringLiteral("P")) != QLatin1String("S"))
            return;
        DatosSeccion& d = estado_.datos(RejillaDocumentos);
        CargajgrRejilla(estado_, vista_, *rejilla(), d.datos, RejillaDocumentos, d.bCambio);
        mostrarInfAdicional();
        return;
    }
    // Adding and deleting documents is not offered; the undo is the editor's own.
    SeccionRejilla::alPulsarHerramienta(clave);
}

}  // namespace pi
