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
#include <QRegularExpression>
#include <QSet>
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

namespace {

// The captions the README's section on the templates quotes («…»).
QStringList citasDelReadme() {
    const QString readme =
        QString::fromUtf8(test::leerFichero(QStringLiteral(PI_TEST_DATA "/../../README.md")));
    const qsizetype desde = readme.indexOf(QStringLiteral("## Plantillas de hoja de cálculo"));
    EXPECT_GE(desde, 0);
    const QString seccion =
        readme.mid(desde, readme.indexOf(QStringLiteral("\n## "), desde + 1) - desde);
    QStringList citas;
    static const QRegularExpression cita(QStringLiteral("«([^»]*)»"));
    for (const QRegularExpressionMatch& m : cita.globalMatch(seccion))
        citas << m.captured(1).simplified();
    return citas;
}

// The CIF/NIF of each producer row of the grid, in its order.
QStringList cifNifs(frmRegistroOperador& f) {
    const DatosRejilla& d = f.estado().datos(RejillaProductores).datos;
    QStringList l;
    for (int fila = 0; fila < d.lNumFilas; ++fila)
        l << d.matriz(d.columna(QStringLiteral("T_CIFNIF")), fila).toString();
    return l;
}

}  // namespace

// The README's steps for a corrected download, through the editor's own tools: the download,
// one row corrected and one added, saved as text. Imported as it is, every row already in the
// section is a repeat and nothing comes in. As the README says: the section emptied with the
// tool it names, the rows of the producers that tool keeps left out of the file, then the
// import: every producer once, the corrected one as corrected.
TEST_F(PlantillasVentana, ACorrectedDownloadComesBackOnceByTheReadmesSteps) {
    const QString importar = QStringLiteral(
        "Se procederá a importar los datos pertenecientes a Productores que integran la "
        "Agrupación de Dudozazera Varovodaz.\r\nLocalice el archivo con los datos.");
    guion->esperaCarpeta(dir.path())
        .esperaDocumento(QStringLiteral("ProductoresG41000001.xls"))
        .esperaMensaje(QStringLiteral("Los datos de Productores se han descargado correctamente"));
    pulsar(f, RejillaProductores, "ID_DescargarDatosProd");
    guion->verificar();
    QStringList descarga = lineas(dir.filePath(QStringLiteral("ProductoresG41000001.xls")));
    ASSERT_EQ(descarga.size(), 6);
    const QStringList antes = cifNifs(f);
    ASSERT_EQ(antes.size(), 3);
    // The producer stored without address gets one, and a second surname.
    for (QString& l : descarga)
        if (l.startsWith(QStringLiteral("F\t33333333P\t")))
            l = QStringLiteral("F\t33333333P\tZoe\tAbad\tLuna\tC/ Nueva 5\t41005\t41\t905\t\t\tN");
    descarga << QStringLiteral("F\t10000001S\tJuan\tPerez\tGarcia\tCalle 1\t41001\t41\t905\t\t\tS");
    const QString txt = dir.filePath(QStringLiteral("ProductoresG41000001.txt"));
    ASSERT_TRUE(text::escribirLineasAnsi(txt, descarga));

    // Imported over the rows it came from: each of them a repeat, and nothing imported.
    guion->esperaMensaje(importar, QStringLiteral("S"))
        .esperaFicheroAbrir(txt)
        .esperaMensaje(QStringLiteral("Se abrirá el fichero para su revisión"))
        .esperaDocumento(QStringLiteral("ProductoresG41000001.txt(ERRORES).xls"));
    pulsar(f, RejillaProductores, "ID_Importar");
    guion->verificar();
    EXPECT_EQ(cifNifs(f), antes);
    const QString errores =
        QString::fromLatin1(test::leerFichero(txt + QStringLiteral("(ERRORES).xls")));
    EXPECT_EQ(errores.count(QStringLiteral("ERROR CIF/NIF DUPLICADO (PRODUCTOR YA DADO DE ALTA)")),
              3)
        << errores.toStdString();

    // The section's tool that empties it, which the README names by its caption.
    QAction* vaciar =
        f.seccion(RejillaProductores)->barra()->herramienta(QStringLiteral("ID_BORRARTODO"));
    ASSERT_TRUE(vaciar);
    const QString rotulo = vaciar->text().remove(QLatin1Char('&'));
    EXPECT_TRUE(citasDelReadme().contains(rotulo)) << rotulo.toStdString();
    guion->esperaMensaje(QStringLiteral("¿Desea eliminar todos los productores?"),
                         QStringLiteral("S"));
    pulsar(f, RejillaProductores, "ID_BORRARTODO");
    guion->verificar();
    // The producers with agricultural parcels stay, and their rows leave the file.
    const QStringList quedan = cifNifs(f);
    EXPECT_EQ(quedan.size(), 2);
    QStringList corregido = descarga.mid(0, 3);
    for (const QString& l : descarga.mid(3))
        if (!quedan.contains(l.section(QLatin1Char('\t'), 1, 1))) corregido << l;
    ASSERT_EQ(corregido.size(), 5);
    ASSERT_TRUE(text::escribirLineasAnsi(txt, corregido));

    guion->esperaMensaje(importar, QStringLiteral("S"))
        .esperaFicheroAbrir(txt)
        .esperaMensaje(
            QStringLiteral("La importación de los datos se ha realizado correctamente."));
    pulsar(f, RejillaProductores, "ID_Importar");
    guion->verificar();
    QStringList despues = cifNifs(f);
    EXPECT_EQ(despues.size(), 4);
    EXPECT_EQ(despues.removeDuplicates(), 0);
    EXPECT_EQ(QSet<QString>(despues.begin(), despues.end()),
              (QSet<QString>{"22222222J", "B41111111", "33333333P", "10000001S"}));
    const DatosRejilla& d = f.estado().datos(RejillaProductores).datos;
    const int zoe = static_cast<int>(despues.indexOf(QStringLiteral("33333333P")));
    EXPECT_EQ(d.matriz(d.columna(QStringLiteral("T_DOMICILIO")), zoe).toString(),
              QStringLiteral("C/ NUEVA 5"));
}
