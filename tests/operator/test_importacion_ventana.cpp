// The producers toolbar's import in the editor's window, with the form's own templates: the
// question and the file dialog, and the bars the import moves.
#include "app/Globales.h"
#include "operator/ui/SeccionRejilla.h"
#include "operator/ui/frmRegistroOperador.h"
#include "platform/widgets/BarraHerramientas.h"
#include "platform/widgets/BarraProgreso.h"
#include "support/BaseAbierta.h"
#include "templates/Plantillas.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace pi;
using namespace pi::numero_rejilla;

TEST(ImportacionVentana, TheProducersImportAsksForATextFile) {
    test::BaseAbierta base;
    test::GuionInstalado guion;
    gTipoSolicitud = 1;
    {
        frmRegistroOperador f;
        f.tipoActividad(QStringLiteral("O"));
        f.Form_Load();
        for (const char* nombre : {"bProgresoProductor", "bProgresoParcela"}) {
            auto* barra = f.control<BarraProgreso>(nombre);
            ASSERT_TRUE(barra) << nombre;
            EXPECT_TRUE(barra->isHidden()) << nombre;
        }
        f.estado().PonerEstadoRejilla(BarraNavegacion, RejillaSolicitud);
        QAction* importar =
            f.seccion(RejillaProductores)->barra()->herramienta(QStringLiteral("ID_Importar"));
        const int antes = f.estado().datos(RejillaProductores).datos.lNumFilas;

        const QString pregunta = QStringLiteral(
            "Se procederá a importar los datos pertenecientes a Productores que integran la "
            "Agrupación de Dudozazera Varovodaz.\r\nLocalice el archivo con los datos.");
        guion->esperaMensaje(pregunta, QStringLiteral("N"));
        importar->trigger();
        guion->verificar();

        guion->esperaMensaje(pregunta, QStringLiteral("S"))
            .esperaFicheroAbrir(base.carpeta().fichero(QStringLiteral("productores.csv")))
            .esperaMensaje(QStringLiteral("La importación no se realizó.\r\nEl archivo "
                                          "especificado debe ser del tipo Texto (delimitado por "
                                          "tabulaciones)(*.txt)."));
        importar->trigger();
        guion->verificar();
        EXPECT_EQ(guion->llamadas()[guion->llamadas().size() - 2].extra,
                  QStringLiteral("Localizar ubicación del archivo origen de datos de Productores "
                                 "que integran la Agrupación de Dudozazera Varovodaz."));

        guion->esperaMensaje(pregunta, QStringLiteral("S")).esperaFicheroAbrir({});
        importar->trigger();
        EXPECT_EQ(f.estado().datos(RejillaProductores).datos.lNumFilas, antes);

        // A filled template with one faulty row: the list, and the grid as it was.
        const auto plantilla = [&](const QString& nombre, const QString& fila) {
            const QString ruta = base.carpeta().fichero(nombre);
            QFile fichero(ruta);
            EXPECT_TRUE(fichero.open(QIODevice::WriteOnly));
            fichero.write(((cabeceraPlantilla(*tipoPlantilla(1)) << fila)
                               .join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"))
                              .toLatin1());
            return ruta;
        };
        const QString valida = QStringLiteral(
            "F\t10000001S\tJUAN\tPEREZ\tGARCIA\tCALLE 1\t41001\t41\t905\t\t\tS");
        guion->esperaMensaje(pregunta, QStringLiteral("S"))
            .esperaFicheroAbrir(plantilla(QStringLiteral("mal.txt"),
                                          valida + QStringLiteral("\nF\t10000001S")))
            .esperaMensaje(QStringLiteral(" Se ha generado un archivo con los productores que "
                                          "impiden continuar con la importación. Se abrirá el "
                                          "fichero para su revisión y estará guardado en el "
                                          "mismo directorio del archivo importado."))
            .esperaDocumento(QStringLiteral("mal.txt(ERRORES).xls"));
        importar->trigger();
        guion->verificar();
        EXPECT_EQ(f.estado().datos(RejillaProductores).datos.lNumFilas, antes);
        EXPECT_FALSE(f.estado().datos(RejillaProductores).bCambio);

        guion->esperaMensaje(pregunta, QStringLiteral("S"))
            .esperaFicheroAbrir(plantilla(QStringLiteral("bien.txt"), valida))
            .esperaMensaje(
                QStringLiteral("La importación de los datos se ha realizado correctamente."));
        importar->trigger();
        guion->verificar();
        const DatosSeccion& d = f.estado().datos(RejillaProductores);
        ASSERT_EQ(d.datos.lNumFilas, antes + 1);
        EXPECT_TRUE(d.bCambio);
        EXPECT_TRUE(d.bAlta);
        EXPECT_EQ(d.datos.matriz(d.datos.columna(QStringLiteral("D_MUNICIPIO")), antes).toString(),
                  QStringLiteral("Villaverde"));
        EXPECT_TRUE(f.control<BarraProgreso>("bProgresoProductor")->isHidden());
    }
    gTipoSolicitud = 0;
}
