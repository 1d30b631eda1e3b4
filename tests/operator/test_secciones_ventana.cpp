// The section grids in the editor's window: layout of the activity, parcels and producers
// grids, the toolbars' bands and count labels, and the wiring of grids and toolbars to the
// sections' rules.
#include "app/Globales.h"
#include "common/DatosRejilla.h"
#include "operator/ui/SeccionRejilla.h"
#include "operator/ui/frmRegistroOperador.h"
#include "platform/widgets/BarraHerramientas.h"
#include "platform/widgets/RejillaTabla.h"
#include "support/BaseAbierta.h"
#include "support/EditorGuion.h"

#include <QHeaderView>
#include <QProgressBar>
#include <QLabel>

#include <gtest/gtest.h>

#include <algorithm>

using namespace pi;
using namespace pi::numero_rejilla;

namespace {

// The visible column keys of a grid, left to right as shown.
QStringList visibles(RejillaTabla& r) {
    // Pairs each shown column's on-screen position with its key; the grid numbers its columns from
    // 1 while the header counts from 0, hence the c - 1 on the header side.
    std::vector<std::pair<int, QString>> orden;
    for (int c = 1; c <= r.numColumnas(); ++c)
        if (!r.isColumnHidden(c - 1))
            orden.push_back({r.horizontalHeader()->visualIndex(c - 1), r.claveColumna(c)});
    // Sorting the pairs orders them by on-screen position, so keys come out as displayed even when
    // the header has moved columns away from their logical order.
    std::sort(orden.begin(), orden.end());
    QStringList claves;
    for (const auto& [posicion, clave] : orden) claves << clave;
    return claves;
}

TEST(SeccionesVentana, HandlingActivitiesLayoutAndToolbarWiring) {
    test::BaseAbierta base;
    test::GuionInstalado guion;
    // The global request type is set before the form is built and reset only after the inner block
    // closes, so the form is created and destroyed while it is 1 and later tests start from 0.
    gTipoSolicitud = 1;
    {
        frmRegistroOperador f;
        // The activity type is given before Form_Load so the load sees type M, which the
        // Manipulador title and column list checked below belong to.
        f.tipoActividad(QStringLiteral("M"));
        f.Form_Load();
        SeccionRejilla* s = f.seccion(RejillaActividadesM);
        EXPECT_EQ(s->title(), QStringLiteral("Actividades de Manipulador en las que se inscribe"));
        EXPECT_EQ(visibles(*s->rejilla()),
                  (QStringList{"D_TIPOACT", "D_REGLAMENTO", "D_PRODUCTO", "N_CANTIDAD", "D_UNIDAD",
                               "D_GARANTIA", "D_SERTEC"}));
        // Looks the tool up by its object name, so a renamed action would return a different tool
        // or none.
        EXPECT_EQ(s->barra()->herramienta(QStringLiteral("ID_Borrar"))->toolTip(),
                  QStringLiteral("Borrar actividad"));
        // The loaded request's first activity is the selected one.
        EXPECT_NE(f.estado().lblCodReg_M, QStringLiteral("0"));
        // The technical services' yes/no columns are ticks.
        RejillaTabla& servicios = *f.seccion(RejillaServTecnicos)->rejilla();
        // Each key is mapped to its column position and that column must be drawn as a checkbox;
        // streaming the key names the failing column.
        for (const char* marca : {"T_POSTGRADO", "DIRECTOR", "T_PLANESTUDIOS"})
            EXPECT_TRUE(
                servicios.columna(servicios.posicionColumna(QString::fromLatin1(marca))).casilla)
                << marca;
        // A tool of the section's toolbar reaches the section's rules.
        guion->esperaMensaje(QStringLiteral("¿Desea actualizar?"), QStringLiteral("N"));
        s->barra()->herramienta(QStringLiteral("ID_Actualizar"))->trigger();
        // The stored activity's quantity is shown formatted.
        ASSERT_GT(s->rejilla()->numFilas(), 0);
        // Checks only that the shown quantity text holds a comma, as a number written like 1,5
        // would.
        EXPECT_TRUE(s->rejilla()
                        ->valor(s->rejilla()->posicionColumna(QStringLiteral("N_CANTIDAD")))
                        .toString()
                        .contains(QLatin1Char(',')));
    }
    // Runs after the block's end, once the form has already been destroyed.
    gTipoSolicitud = 0;
}

// The band's tools in order, "|" for a separator; hidden tools left out.
QStringList banda(BarraHerramientas& barra) {
    // Walks the toolbar's actions in their stored order, so separators stay between the groups
    // they divide.
    QStringList claves;
    for (QAction* a : barra.actions())
        if (a->isSeparator())
            claves << QStringLiteral("|");
        else if (a->isVisible())
            claves << a->objectName();
    return claves;
}

TEST(ParcelasVentana, ColumnsToolbarsAndCountLabels) {
    test::BaseAbierta base;
    test::GuionInstalado guion;
    gTipoSolicitud = 1;
    {
        frmRegistroOperador f;
        f.tipoActividad(QStringLiteral("O"));
        // The first request is an API with a titled operator: opening it says nothing.
        f.Form_Load();
        // No message was queued, so verifying here fails if loading the request showed any dialog.
        guion->verificar();
        SeccionRejilla* parcelas = f.seccion(RejillaExplotaciones);
        RejillaTabla& jgr = *parcelas->rejilla();
        const QStringList sinApi{"C_PARCELAAG",     "C_NORDENCE",   "C_IDPARCELA", "D_PROVINCIA",
                                 "D_MUNICIPIO",     "C_POLIGONO",   "C_PARCELA",   "RECINTO",
                                 "C_DIGOPC",        "N_SUPERFICIE", "D_UNIDAD",    "D_VARIEDAD",
                                 "TIPO_SUPERFICIE", "T_TITULACION", "D_UHC"};
        // The producer column, shown with the API mark, comes second.
        jgr.ponVisible(QStringLiteral("T_NOMBRE"), false);
        EXPECT_EQ(visibles(jgr), sinApi);
        jgr.ponVisible(QStringLiteral("T_NOMBRE"), true);
        QStringList conApi = sinApi;
        conApi.insert(1, QStringLiteral("T_NOMBRE"));
        EXPECT_EQ(visibles(jgr), conApi);
        EXPECT_EQ(jgr.columna(jgr.posicionColumna(QStringLiteral("TIPO_SUPERFICIE"))).titulo,
                  QStringLiteral("Tipo superficie"));

        EXPECT_EQ(banda(*parcelas->barra()),
                  (QStringList{"ID_Insertarnuevo", "ID_Modificar", "ID_Borrar", "ID_Verdetalle",
                               "|", "ID_Actualizar", "ID_Deshacer", "|", "ID_BORRARTODO", "|",
                               "ID_Importar", "ID_DescargarDatosExp", "|", "ID_CREARPLANTILLA"}));
        EXPECT_EQ(parcelas->barra()->herramienta(QStringLiteral("ID_Borrar"))->text(),
                  QStringLiteral("&Borrar Explotación"));
        EXPECT_EQ(parcelas->barra()->herramienta(QStringLiteral("ID_BORRARTODO"))->toolTip(),
                  QStringLiteral("Borrar todas las parcelas agrícolas"));

        // The count follows the rows: one unsaved parcel, then none once it is deleted.
        auto* total = f.control<QLabel>("lblTotalExplotacionesAgrarias");
        ASSERT_TRUE(total);
        // The section's data matrix is filled directly; its column count and keys come from the
        // grid so the added row has one cell per grid column.
        DatosRejilla& datos = f.estado().datos(RejillaExplotaciones).datos;
        datos.lNumColumnas = jgr.numColumnas();
        datos.claves = jgr.claves();
        AgregarFilaMatriz({}, datos);
        // The grid is resized to the matrix's row count, and the count label is expected to follow
        // from that alone.
        jgr.ponNumFilas(datos.lNumFilas);
        EXPECT_EQ(total->text(), QStringLiteral("Nº de Recintos: %1").arg(datos.lNumFilas));
        jgr.ponFilaActual(jgr.numFilas());
        // Each pass selects the first remaining row and deletes it, so the loop ends only when the
        // grid is empty, whatever Borrar does to the current row.
        while (jgr.numFilas() > 0) {
            jgr.ponFilaActual(1);
            f.secciones().Borrar(RejillaExplotaciones, true);
        }
        EXPECT_EQ(total->text(), QStringLiteral("Nº de Recintos: 0"));

        SeccionRejilla* productores = f.seccion(RejillaProductores);
        EXPECT_EQ(
            visibles(*productores->rejilla()),
            (QStringList{"T_NOMBRE", "T_APE1", "T_APE2", "T_CIFNIF", "T_DOMICILIO", "D_PROVINCIA",
                         "D_MUNICIPIO", "T_CODPOS", "T_TELEFONO", "T_FAX", "L_ROTACION"}));
        EXPECT_EQ(banda(*productores->barra()),
                  (QStringList{"ID_Insertarnuevo", "ID_Modificar", "ID_Borrar", "ID_Verdetalle",
                               "|", "ID_Actualizar", "ID_Deshacer", "|", "ID_BORRARTODO", "|",
                               "ID_Importar", "ID_DescargarDatosProd", "|", "ID_CREARPLANTILLA"}));
        auto* totalProductores = f.control<QLabel>("lblTotalImportadosProductores1");
        ASSERT_TRUE(totalProductores);
        EXPECT_EQ(totalProductores->text(),
                  QStringLiteral("Nº de Productores: %1").arg(productores->rejilla()->numFilas()));
        // With no import running, both progress bars must stay hidden.
        for (const char* nombre : {"bProgresoProductor", "bProgresoParcela"}) {
            auto* progreso = f.control<QProgressBar>(nombre);
            ASSERT_TRUE(progreso) << nombre;
            EXPECT_TRUE(progreso->isHidden()) << nombre;
        }

        // An import counts its rows at once.
        test::PlantillasGuion plantillas;
        // Two template rows, each setting only T_CIFNIF, for the import to add.
        plantillas.filas = {{{QStringLiteral("T_CIFNIF"), QStringLiteral("44444444A")}},
                            {{QStringLiteral("T_CIFNIF"), QStringLiteral("55555555K")}}};
        f.secciones().ponPlantillas(&plantillas);
        f.estado().PonerEstadoRejilla(BarraNavegacion, RejillaSolicitud);
        // The count is taken first so the check is relative: with 3 producers before, the label
        // must read "Nº de Productores: 5".
        const int antes = productores->rejilla()->numFilas();
        // The completion message is queued before the import triggers it.
        guion->esperaMensaje(QStringLiteral("La importación de los datos se ha realizado"));
        productores->barra()->herramienta(QStringLiteral("ID_Importar"))->trigger();
        // Read straight after trigger returns, with no other call in between.
        EXPECT_EQ(totalProductores->text(), QStringLiteral("Nº de Productores: %1").arg(antes + 2));
        // Cleared before plantillas, a local, is destroyed at the block's end.
        f.secciones().ponPlantillas(nullptr);
    }
    gTipoSolicitud = 0;
}

}  // namespace
