// The producers toolbar's import in the editor's window, with the form's own templates: the
// question and the file dialog, and the bars the import moves.
#include "app/Globales.h"
#include "operator/ui/SeccionRejilla.h"
#include "operator/ui/frmRegistroOperador.h"
#include "platform/widgets/BarraHerramientas.h"
#include "platform/widgets/BarraProgreso.h"
#include "support/BaseAbierta.h"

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
    }
    gTipoSolicitud = 0;
}
