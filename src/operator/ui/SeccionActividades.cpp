/*
 * Lays out the two activity grids of the request editor. Each one builds on the common section
 * frame with its grid number, frame name and caption, then sets the activity tooltips on its
 * toolbar. It adds its visible columns with widths in twips, hides the key and code columns and
 * right-aligns the quantity. The handling grid also reorders its header on screen so that the
 * activity type columns sit where the regulation column was.
 */
#include "operator/ui/SeccionActividades.h"

#include "operator/EstadoEditor.h"
#include "platform/widgets/BarraHerramientas.h"
#include "platform/widgets/RejillaTabla.h"

#include <QHeaderView>

namespace pi {

using namespace numero_rejilla;

namespace {

// The tooltips of the activity toolbars' own tools.
void consejos(BarraHerramientas& barra) {
    // Each pair is a tool key and its tooltip. The result of herramienta is dereferenced without a
    // check, so every key must exist on the toolbar.
    const char* const kConsejos[][2] = {{"ID_Insertarnuevo", "Insertar nueva actividad"},
                                        {"ID_Modificar", "Modificar actividad"},
                                        {"ID_Borrar", "Borrar actividad"},
                                        {"ID_Verdetalle", "Mostrar detalle de la actividad"}};
    for (const auto& [clave, consejo] : kConsejos)
        barra.herramienta(QString::fromLatin1(clave))->setToolTip(QString::fromUtf8(consejo));
}

}  // namespace

SeccionActividades::SeccionActividades(EstadoEditor& estado, QWidget* padre)
    : SeccionRejilla(estado,
                     {RejillaActividades, "fraActividades",
                      QStringLiteral("Actividades de Obtentor en las que se inscribe")},
                     padre) {
    consejos(*barra());
    columna(QStringLiteral("D_REGLAMENTO"), QStringLiteral("Cultivo o Reglamento"), 3000);
    columna(QStringLiteral("D_PRODUCTO"), QStringLiteral("Producto"), 4650);
    columna(QStringLiteral("N_CANTIDAD"), QStringLiteral("Cantidad Estimada"), 1455);
    columna(QStringLiteral("D_UNIDAD"), QStringLiteral("Unidad medida"), 1170);
    // Key and code columns stay in the grid's data but are not shown.
    for (const char* oculta : {"CI_SOLICITUD", "C_REGLAMENTO", "C_PRODUCTO"})
        rejilla()->ponVisible(QString::fromLatin1(oculta), false);
    rejilla()->ponDerecha(QStringLiteral("N_CANTIDAD"), true);
}

SeccionActividadesM::SeccionActividadesM(EstadoEditor& estado, QWidget* padre)
    : SeccionRejilla(estado,
                     {RejillaActividadesM, "fraActividades_M",
                      QStringLiteral("Actividades de Manipulador en las que se inscribe")},
                     padre) {
    consejos(*barra());
    columna(QStringLiteral("D_REGLAMENTO"), QStringLiteral("Reglamento"), 3000);
    columna(QStringLiteral("D_PRODUCTO"), QStringLiteral("Producto"), 3195);
    columna(QStringLiteral("N_CANTIDAD"), QStringLiteral("Cantidad Estimada"), 1455);
    columna(QStringLiteral("D_UNIDAD"), QStringLiteral("Unidad medida"), 1155);
    columna(QStringLiteral("D_TIPOACT"), QStringLiteral("Tipo de Actividad"), 3000);
    columna(QStringLiteral("D_GARANTIA"), QStringLiteral("Garantía"), 1995);
    columna(QStringLiteral("D_SERTEC"), QStringLiteral("Servicio técnico"), 4905);
    for (const char* oculta : {"CI_SOLICITUD", "C_REGLAMENTO", "C_PRODUCTO", "C_TIPOACT",
                               "C_GARANTIA", "CI_SERTEC", "C_REGISTRO", "Id"})
        rejilla()->ponVisible(QString::fromLatin1(oculta), false);
    rejilla()->ponDerecha(QStringLiteral("N_CANTIDAD"), true);
    // On screen the activity type comes first, before the regulation.
    QHeaderView* cabecera = rejilla()->horizontalHeader();
    // posicionColumna counts from 1 while the header's logical indexes count from 0, hence the
    // minus one.
    const int regulacion =
        cabecera->visualIndex(rejilla()->posicionColumna(QStringLiteral("C_REGLAMENTO")) - 1);
    // regulacion is read once, before both moves. Each column is therefore moved to the visual
    // slot the regulation held at that moment, not to where the regulation ends up after the first
    // move.
    for (const char* clave : {"D_TIPOACT", "C_TIPOACT"})
        cabecera->moveSection(
            cabecera->visualIndex(rejilla()->posicionColumna(QString::fromLatin1(clave)) - 1),
            regulacion);
}

}  // namespace pi
