// The section grids in the editor's window: layout of the activity grids and the wiring of
// grids and toolbars to the sections' rules.
#include "app/Globales.h"
#include "operator/ui/SeccionRejilla.h"
#include "operator/ui/frmRegistroOperador.h"
#include "platform/widgets/BarraHerramientas.h"
#include "platform/widgets/RejillaTabla.h"
#include "support/BaseAbierta.h"

#include <QHeaderView>

#include <gtest/gtest.h>

#include <algorithm>

using namespace pi;
using namespace pi::numero_rejilla;

namespace {

// The visible column keys of a grid, left to right as shown.
QStringList visibles(RejillaTabla& r) {
    std::vector<std::pair<int, QString>> orden;
    for (int c = 1; c <= r.numColumnas(); ++c)
        if (!r.isColumnHidden(c - 1))
            orden.push_back({r.horizontalHeader()->visualIndex(c - 1), r.claveColumna(c)});
    std::sort(orden.begin(), orden.end());
    QStringList claves;
    for (const auto& [posicion, clave] : orden) claves << clave;
    return claves;
}

TEST(SeccionesVentana, HandlingActivitiesLayoutAndToolbarWiring) {
    test::BaseAbierta base;
    test::GuionInstalado guion;
    gTipoSolicitud = 1;
    {
        frmRegistroOperador f;
        f.tipoActividad(QStringLiteral("M"));
        f.Form_Load();
        SeccionRejilla* s = f.seccion(RejillaActividadesM);
        EXPECT_EQ(s->title(), QStringLiteral("Actividades de Manipulador en las que se inscribe"));
        EXPECT_EQ(visibles(*s->rejilla()),
                  (QStringList{"D_TIPOACT", "D_REGLAMENTO", "D_PRODUCTO", "N_CANTIDAD", "D_UNIDAD",
                               "D_GARANTIA", "D_SERTEC"}));
        EXPECT_EQ(s->barra()->herramienta(QStringLiteral("ID_Borrar"))->toolTip(),
                  QStringLiteral("Borrar actividad"));
        // The loaded request's first activity is the selected one.
        EXPECT_NE(f.estado().lblCodReg_M, QStringLiteral("0"));
        // The technical services' yes/no columns are ticks.
        RejillaTabla& servicios = *f.seccion(RejillaServTecnicos)->rejilla();
        for (const char* marca : {"T_POSTGRADO", "DIRECTOR", "T_PLANESTUDIOS"})
            EXPECT_TRUE(
                servicios.columna(servicios.posicionColumna(QString::fromLatin1(marca))).casilla)
                << marca;
        // A tool of the section's toolbar reaches the section's rules.
        guion->esperaMensaje(QStringLiteral("¿Desea actualizar?"), QStringLiteral("N"));
        s->barra()->herramienta(QStringLiteral("ID_Actualizar"))->trigger();
        // The stored activity's quantity is shown formatted.
        ASSERT_GT(s->rejilla()->numFilas(), 0);
        EXPECT_TRUE(s->rejilla()
                        ->valor(s->rejilla()->posicionColumna(QStringLiteral("N_CANTIDAD")))
                        .toString()
                        .contains(QLatin1Char(',')));
    }
    gTipoSolicitud = 0;
}

}  // namespace
