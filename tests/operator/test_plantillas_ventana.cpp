// The templates through the operator editor's own toolbars: empty templates and downloads of
// the request shown, with the folder chosen in the scripted interaction service.
#include "app/Globales.h"
#include "operator/ui/SeccionRejilla.h"
#include "operator/ui/frmRegistroOperador.h"
#include "platform/text/Ansi.h"
#include "platform/widgets/BarraHerramientas.h"
#include "support/BaseAbierta.h"
#include "support/Soporte.h"
#include "templates/Plantillas.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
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

// The operator editor over the test request, a folder to write into and the scripted service.
class PlantillasVentana : public ::testing::Test {
  protected:
    PlantillasVentana() {
        f.tipoActividad(QStringLiteral("O"));
        f.Form_Load();
        guion->verificar();
    }

    // The editor is an operator request's from before it is made until after it goes.
    struct TipoOperador {
        TipoOperador() { gTipoSolicitud = 1; }
        ~TipoOperador() { gTipoSolicitud = 0; }
    };
    test::BaseAbierta base{"plantillas/solicitud.sql"};
    test::GuionInstalado guion;
    QTemporaryDir dir;
    TipoOperador tipo;
    frmRegistroOperador f;
};

}  // namespace

TEST_F(PlantillasVentana, ProducersAndParcelsToolbarsWriteTheirTemplatesAndDownloads) {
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
        .esperaMensaje(QStringLiteral("Los datos de Productores se han descargado correctamente"));
    pulsar(f, RejillaProductores, "ID_DescargarDatosProd");
    guion->verificar();
    const QStringList productores =
        lineas(dir.filePath(QStringLiteral("ProductoresG41000001.xls")));
    ASSERT_EQ(productores.size(), 6);
    EXPECT_TRUE(productores[3].startsWith(QStringLiteral("J\tB41111111\t")));

    guion->esperaCarpeta(dir.path())
        .esperaDocumento(QStringLiteral("PA_Operador.xls"))
        .esperaMensaje(
            QStringLiteral("La plantilla de Parcelas Agrícolas se ha descargado correctamente"));
    pulsar(f, RejillaExplotaciones, "ID_CREARPLANTILLA");
    guion->verificar();
    EXPECT_EQ(lineas(dir.filePath(QStringLiteral("PA_Operador.xls"))),
              cabeceraPlantilla(*tipoPlantilla(3)));

    // Every activity's parcels, each with its own producer: the request groups producers.
    guion->esperaMensaje(QStringLiteral("'Superficie P.I.' como numérica con 6 decimales"))
        .esperaCarpeta(dir.path())
        .esperaDocumento(QStringLiteral("ParcelasAgricolas-OpG41000001.xls"))
        .esperaMensaje(
            QStringLiteral("Los datos de Explotaciones Agrarias se han descargado correctamente"));
    pulsar(f, RejillaExplotaciones, "ID_DescargarDatosExp");
    guion->verificar();
    QStringList columna1;
    for (const QString& l :
         lineas(dir.filePath(QStringLiteral("ParcelasAgricolas-OpG41000001.xls"))).mid(3))
        columna1 << l.section(QLatin1Char('\t'), 0, 0);
    EXPECT_EQ(columna1, (QStringList{"22222222J", "", "B41111111"}));
}

// "Generar Plantilla" and the downloads over a file of that name the user filled in the chosen
// folder: asked, "No" keeps it byte for byte and writes nothing, "Sí" replaces it.
TEST_F(PlantillasVentana, AFilledFileInTheChosenFolderIsReplacedOnlyWhenTheUserSaysSo) {
    const QString aviso = QStringLiteral("'Superficie P.I.' como numérica con 6 decimales");
    const struct {
        int seccion;
        const char* herramienta;
        const char* fichero;
        const char* exito;
        int tipo;
    } casos[] = {
        {RejillaProductores, "ID_CREARPLANTILLA", "Productores.xls",
         "La plantilla de Productores se ha descargado correctamente", 1},
        {RejillaProductores, "ID_DescargarDatosProd", "ProductoresG41000001.xls",
         "Los datos de Productores se han descargado correctamente", 1},
        {RejillaExplotaciones, "ID_CREARPLANTILLA", "PA_Operador.xls",
         "La plantilla de Parcelas Agrícolas se ha descargado correctamente", 3},
        {RejillaExplotaciones, "ID_DescargarDatosExp", "ParcelasAgricolas-OpG41000001.xls",
         "Los datos de Explotaciones Agrarias se han descargado correctamente", 3},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.fichero);
        const QString nombre = QString::fromUtf8(c.fichero);
        const QString ruta = dir.filePath(nombre);
        const bool datos = QByteArray(c.herramienta).startsWith("ID_Descargar");
        // As the user left it: the header and two rows typed in.
        const QByteArray rellena =
            text::aAnsi(cabeceraPlantilla(*tipoPlantilla(c.tipo)).join(QStringLiteral("\r\n"))) +
            "\r\nF\t12345678Z\tAna\r\nJ\tB41111111\tNorvia\r\n";
        ASSERT_TRUE(test::escribirFichero(ruta, rellena));
        const QString pregunta =
            QStringLiteral("Ya existe el fichero «%1» en la carpeta «%2».").arg(nombre, dir.path());

        if (datos && c.seccion == RejillaExplotaciones) guion->esperaMensaje(aviso);
        guion->esperaCarpeta(dir.path())
            .esperaMensaje(pregunta, QStringLiteral("N"))
            .esperaMensaje(QStringLiteral("El usuario ha cancelado la operación."));
        pulsar(f, c.seccion, c.herramienta);
        guion->verificar();
        EXPECT_EQ(test::leerFichero(ruta), rellena);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{nombre});

        if (datos && c.seccion == RejillaExplotaciones) guion->esperaMensaje(aviso);
        guion->esperaCarpeta(dir.path())
            .esperaMensaje(pregunta, QStringLiteral("S"))
            .esperaDocumento(nombre)
            .esperaMensaje(QString::fromUtf8(c.exito));
        pulsar(f, c.seccion, c.herramienta);
        guion->verificar();
        const QStringList escritas = lineas(ruta);
        EXPECT_EQ(escritas.mid(0, 3), cabeceraPlantilla(*tipoPlantilla(c.tipo)));
        // The empty template is the header alone; a download, the request's own rows.
        if (!datos) {
            EXPECT_EQ(escritas.size(), 3);
        } else {
            EXPECT_FALSE(escritas.contains(QStringLiteral("F\t12345678Z\tAna")));
        }
        ASSERT_TRUE(QFile::remove(ruta));
    }
}
