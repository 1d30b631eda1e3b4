// The templates through the operator editor's own toolbars: empty templates and downloads of
// the request shown, with the folder chosen in the scripted interaction service.
#include "app/Globales.h"
#include "operator/ui/SeccionRejilla.h"
#include "operator/ui/frmRegistroOperador.h"
#include "platform/text/Ansi.h"
#include "platform/widgets/BarraHerramientas.h"
#include "support/BaseAbierta.h"
#include "templates/Plantillas.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace pi;
using namespace pi::numero_rejilla;

namespace {

QStringList lineas(const QString& ruta) {
    QStringList l;
    EXPECT_TRUE(text::leerLineasAnsi(ruta, &l)) << ruta.toStdString();
    return l;
}

void pulsar(frmRegistroOperador& f, int seccion, const char* herramienta) {
    QAction* a = f.seccion(seccion)->barra()->herramienta(QString::fromLatin1(herramienta));
    ASSERT_TRUE(a);
    ASSERT_TRUE(a->isEnabled()) << herramienta;
    a->trigger();
}

}  // namespace

TEST(PlantillasVentana, ProducersAndParcelsToolbarsWriteTheirTemplatesAndDownloads) {
    test::BaseAbierta base("plantillas/solicitud.sql");
    test::GuionInstalado guion;
    QTemporaryDir dir;
    gTipoSolicitud = 1;
    {
        frmRegistroOperador f;
        f.tipoActividad(QStringLiteral("O"));
        f.Form_Load();
        guion->verificar();
        // The first request: an operator that groups producers.
        ASSERT_EQ(f.texto(QStringLiteral("fpCodigo")).trimmed(), QStringLiteral("1"));
        ASSERT_TRUE(f.chkSRAPI->isChecked());

        guion->esperaCarpeta(dir.path())
            .esperaDocumento(QStringLiteral("Productores.xls"))
            .esperaMensaje(
                QStringLiteral("La plantilla de Productores se ha descargado correctamente"));
        pulsar(f, RejillaProductores, "ID_CREARPLANTILLA");
        guion->verificar();
        EXPECT_EQ(lineas(dir.filePath(QStringLiteral("Productores.xls"))),
                  cabeceraPlantilla(*tipoPlantilla(1)));

        guion->esperaCarpeta(dir.path())
            .esperaDocumento(QStringLiteral("ProductoresG41000001.xls"))
            .esperaMensaje(
                QStringLiteral("Los datos de Productores se han descargado correctamente"));
        pulsar(f, RejillaProductores, "ID_DescargarDatosProd");
        guion->verificar();
        const QStringList productores =
            lineas(dir.filePath(QStringLiteral("ProductoresG41000001.xls")));
        ASSERT_EQ(productores.size(), 6);
        EXPECT_TRUE(productores[3].startsWith(QStringLiteral("J\tB41111111\t")));

        guion->esperaCarpeta(dir.path())
            .esperaDocumento(QStringLiteral("PA_Operador.xls"))
            .esperaMensaje(QStringLiteral(
                "La plantilla de Parcelas Agrícolas se ha descargado correctamente"));
        pulsar(f, RejillaExplotaciones, "ID_CREARPLANTILLA");
        guion->verificar();
        EXPECT_EQ(lineas(dir.filePath(QStringLiteral("PA_Operador.xls"))),
                  cabeceraPlantilla(*tipoPlantilla(3)));

        // Every activity's parcels, each with its own producer: the request groups producers.
        guion->esperaMensaje(QStringLiteral("'Superficie P.I.' como numérica con 6 decimales"))
            .esperaCarpeta(dir.path())
            .esperaDocumento(QStringLiteral("ParcelasAgricolas-OpG41000001.xls"))
            .esperaMensaje(QStringLiteral(
                "Los datos de Explotaciones Agrarias se han descargado correctamente"));
        pulsar(f, RejillaExplotaciones, "ID_DescargarDatosExp");
        guion->verificar();
        QStringList columna1;
        for (const QString& l :
             lineas(dir.filePath(QStringLiteral("ParcelasAgricolas-OpG41000001.xls"))).mid(3))
            columna1 << l.section(QLatin1Char('\t'), 0, 0);
        EXPECT_EQ(columna1, (QStringList{"22222222J", "", "B41111111"}));
    }
    gTipoSolicitud = 0;
}
