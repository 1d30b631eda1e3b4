// The producers toolbar's import in the editor's window, with the form's own templates: the
// question and the file dialog, and the bars the import moves.
#include "app/Globales.h"
#include "operator/ui/SeccionRejilla.h"
#include "operator/ui/frmRegistroOperador.h"
#include "platform/core/NumerosError.h"
#include "platform/db/Database.h"
#include "platform/shell/InteraccionQt.h"
#include "platform/widgets/BarraHerramientas.h"
#include "platform/widgets/BarraProgreso.h"
#include "support/BaseAbierta.h"
#include "support/LecturaQueFalla.h"
#include "templates/Plantillas.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace pi;
using namespace pi::numero_rejilla;

namespace {

// The operator editor on the sample requests, opened on its first one.
class ImportacionVentana : public ::testing::Test {
  protected:
    // The constructor sets gTipoSolicitud to 1 and the destructor puts it back to 0. Each test
    // therefore starts with that global at 1 and leaves it at 0, even when an ASSERT ends the test
    // early.
    ImportacionVentana() { gTipoSolicitud = 1; }
    ~ImportacionVentana() override { gTipoSolicitud = 0; }

    // Sets the activity type to "O" before Form_Load. Every test here goes through this order
    // before it touches the form's state or its toolbars.
    void abrir(frmRegistroOperador& f) {
        f.tipoActividad(QStringLiteral("O"));
        f.Form_Load();
    }

    // A filled template of the kind in the program's folder, in Windows-1252.
    QString plantilla(int tipo, const QString& nombre, const QStringList& filas) {
        // The file is written into the open base's folder under the given name. The template
        // header of kind `tipo` comes first, then the rows. Every line, the last included, ends in
        // CRLF.
        const QString ruta = base.carpeta().fichero(nombre);
        QFile fichero(ruta);
        // A failed open is only recorded as a failed expectation: the path is still returned and
        // the test goes on.
        EXPECT_TRUE(fichero.open(QIODevice::WriteOnly));
        // toLatin1 writes one byte per character. For the accented letters used here, such as Ú,
        // that byte is the same one Windows-1252 uses.
        fichero.write(
            ((cabeceraPlantilla(*tipoPlantilla(tipo)) + filas).join(QStringLiteral("\r\n")) +
             QStringLiteral("\r\n"))
                .toLatin1());
        return ruta;
    }

    // The editor opened and browsing, and the import tool of the agricultural parcels.
    QAction* importarParcelas(frmRegistroOperador& f) {
        // Puts the request grid into the navigation state before taking the tool. Callers script
        // the dialog answers first and only then trigger the returned action.
        abrir(f);
        f.estado().PonerEstadoRejilla(BarraNavegacion, RejillaSolicitud);
        // The action is looked up by its ID_Importar name on the agricultural parcels section's
        // toolbar.
        return f.seccion(RejillaExplotaciones)->barra()->herramienta(QStringLiteral("ID_Importar"));
    }
    // The parcels import's question, answered yes, then the file chosen.
    void elegirParcelas(const QString& ruta) {
        // Queues the confirmation question answered "S", then the open-file dialog returning
        // `ruta`. Callers chain any later expected message onto the script before they trigger the
        // import.
        guion
            ->esperaMensaje(QStringLiteral("Se procederá a importar los datos pertenecientes a "
                                           "Parcelas Agrícolas.\r\nLocalice el archivo con los "
                                           "datos."),
                            QStringLiteral("S"))
            .esperaFicheroAbrir(ruta);
    }

    // base is declared before guion, so it is built first and destroyed last. The folder and
    // database therefore outlive the script.
    test::BaseAbierta base;
    test::GuionInstalado guion;
};

}  // namespace

TEST_F(ImportacionVentana, TheProducersImportAsksForATextFile) {
    {
        frmRegistroOperador f;
        abrir(f);
        // Both progress bars must exist and start hidden before any import. The ASSERT stops the
        // test on a missing name, because the next line uses the pointer.
        for (const char* nombre : {"bProgresoProductor", "bProgresoParcela"}) {
            auto* barra = f.control<BarraProgreso>(nombre);
            ASSERT_TRUE(barra) << nombre;
            EXPECT_TRUE(barra->isHidden()) << nombre;
        }
        f.estado().PonerEstadoRejilla(BarraNavegacion, RejillaSolicitud);
        QAction* importar =
            f.seccion(RejillaProductores)->barra()->herramienta(QStringLiteral("ID_Importar"));
        // Row count before any import. The refused, cancelled and faulty attempts below must all
        // leave it unchanged.
        const int antes = f.estado().datos(RejillaProductores).datos.lNumFilas;

        const QString pregunta = QStringLiteral(
            "Se procederá a importar los datos pertenecientes a Productores que integran la "
            "Agrupación de Dudozazera Varovodaz.\r\nLocalice el archivo con los datos.");
        // Answering "N" ends the import at the question. No file dialog is queued, and verificar
        // checks that none was shown.
        guion->esperaMensaje(pregunta, QStringLiteral("N"));
        importar->trigger();
        guion->verificar();

        // A .csv file is refused after the dialog, with a message that only tab-delimited .txt
        // files are accepted.
        guion->esperaMensaje(pregunta, QStringLiteral("S"))
            .esperaFicheroAbrir(base.carpeta().fichero(QStringLiteral("productores.csv")))
            .esperaMensaje(QStringLiteral("La importación no se realizó.\r\nEl archivo "
                                          "especificado debe ser del tipo Texto (delimitado por "
                                          "tabulaciones)(*.txt)."));
        importar->trigger();
        guion->verificar();
        // The recorded calls are the question, the file dialog and the refusal, so the one before
        // last is the dialog. Its extra field carries the dialog title naming the group.
        EXPECT_EQ(guion->llamadas()[guion->llamadas().size() - 2].extra,
                  QStringLiteral("Localizar ubicación del archivo origen de datos de Productores "
                                 "que integran la Agrupación de Dudozazera Varovodaz."));

        // An empty path from the dialog leaves the import with nothing to read. Only the row count
        // is checked afterwards.
        guion->esperaMensaje(pregunta, QStringLiteral("S")).esperaFicheroAbrir({});
        importar->trigger();
        EXPECT_EQ(f.estado().datos(RejillaProductores).datos.lNumFilas, antes);

        // A filled template with one faulty row: the list, and the grid as it was.
        const QString valida =
            QStringLiteral("F\t10000001S\tJUAN\tPEREZ\tGARCIA\tCALLE 1\t41001\t41\t905\t\t\tS");
        // The single template row embeds a newline, so the file holds the valid line and then a
        // short line for the same NIF. The error list is named after the imported file plus
        // "(ERRORES).xls", and the script expects it to be opened as a document.
        guion->esperaMensaje(pregunta, QStringLiteral("S"))
            .esperaFicheroAbrir(plantilla(1, QStringLiteral("mal.txt"),
                                          {valida + QStringLiteral("\nF\t10000001S")}))
            .esperaMensaje(QStringLiteral(" Se ha generado un archivo con los productores que "
                                          "impiden continuar con la importación. Se abrirá el "
                                          "fichero para su revisión y estará guardado en el "
                                          "mismo directorio del archivo importado."))
            .esperaDocumento(QStringLiteral("mal.txt(ERRORES).xls"));
        importar->trigger();
        guion->verificar();
        // One faulty row rejects the whole file: the valid row is not added, and the section is
        // not marked changed.
        EXPECT_EQ(f.estado().datos(RejillaProductores).datos.lNumFilas, antes);
        EXPECT_FALSE(f.estado().datos(RejillaProductores).bCambio);

        // The valid row alone now imports and is appended after the existing rows.
        guion->esperaMensaje(pregunta, QStringLiteral("S"))
            .esperaFicheroAbrir(plantilla(1, QStringLiteral("bien.txt"), {valida}))
            .esperaMensaje(
                QStringLiteral("La importación de los datos se ha realizado correctamente."));
        importar->trigger();
        guion->verificar();
        const DatosSeccion& d = f.estado().datos(RejillaProductores);
        // ASSERT, because the lines below read the new row at index antes.
        ASSERT_EQ(d.datos.lNumFilas, antes + 1);
        EXPECT_TRUE(d.bCambio);
        EXPECT_TRUE(d.bAlta);
        // The new row is the first after the old ones, at index antes. Its D_MUNICIPIO holds a
        // name although the text row carried only codes, so the import filled it.
        EXPECT_EQ(d.datos.matriz(d.datos.columna(QStringLiteral("D_MUNICIPIO")), antes).toString(),
                  QStringLiteral("Villaverde"));
        // The producers' bar is hidden again once the import has finished.
        EXPECT_TRUE(f.control<BarraProgreso>("bProgresoProductor")->isHidden());
    }
}

// The list of a faulty row, which the program says it will open, opened by the real service
// through a launcher that fails as xdg-open does when the desktop has no program for it: the
// user is told where the list is.
TEST_F(ImportacionVentana, AListTheDesktopCannotOpenIsNamedWithItsFullPath) {
    // The launcher runs sh -c with a script that prints xdg-open's "no method" message to stderr
    // and exits with 3. The trailing "xdg-open" becomes the script's $0.
    InteraccionQt escritorio(
        {}, {},
        {QStringLiteral("sh"),
         {QStringLiteral("-c"),
          QStringLiteral("echo 'xdg-open: no method available for opening' >&2; exit 3"),
          QStringLiteral("xdg-open")}});
    // The script's document-open step calls this real service, so the launcher's failure reaches
    // the form.
    guion->ponAbridor([&](const QString& r) { return escritorio.abrirDocumento(r); });
    {
        frmRegistroOperador f;
        abrir(f);
        f.estado().PonerEstadoRejilla(BarraNavegacion, RejillaSolicitud);
        const QString ruta = plantilla(
            1, QStringLiteral("mal.txt"),
            {QStringLiteral("F\t10000001S\tJUAN\tPEREZ\tGARCIA\tCALLE 1\t41001\t41\t905\t\t\tS"),
             QStringLiteral("F\t10000001S")});
        // The error list lies beside the imported file: the full path followed by "(ERRORES).xls".
        const QString lista = ruta + QStringLiteral("(ERRORES).xls");
        // Only parts of the first two messages' texts are given here. The failure notice at the
        // end is given in full, with the list's complete path.
        guion
            ->esperaMensaje(QStringLiteral("Se procederá a importar los datos pertenecientes a "
                                           "Productores"),
                            QStringLiteral("S"))
            .esperaFicheroAbrir(ruta)
            .esperaMensaje(QStringLiteral("Se abrirá el fichero para su revisión"))
            .esperaDocumento(lista)
            .esperaMensaje(QStringLiteral("El escritorio no ha podido abrir el archivo:\r\n") +
                           lista +
                           QStringLiteral("\r\nÁbralo usted desde su carpeta con el programa "
                                          "que corresponda."));
        f.seccion(RejillaProductores)
            ->barra()
            ->herramienta(QStringLiteral("ID_Importar"))
            ->trigger();
        guion->verificar();
        // The list stays on disk after the open fails, so the path shown to the user points to a
        // real file.
        EXPECT_TRUE(QFile::exists(lista));
    }
}

// The parcels toolbar's import with the form's own reader and saver: the rows are stored at
// once, and a UHC named only by another request becomes this request's own.
TEST_F(ImportacionVentana, TheParcelsImportStoresItsRowsAtOnce) {
    {
        frmRegistroOperador f;
        QAction* importar = importarParcelas(f);
        const int antes = f.estado().datos(RejillaExplotaciones).datos.lNumFilas;

        // Two rows for one producer NIF. Their areas are written "1,5" with a comma and
        // "12.500000" with a point, their units are "HAS." and "has.", and their UHCs are named
        // "Única" and "UHC Sur".
        const QStringList filas = {
            "11111111H\t5\tP1\t41\t905\t3\t30\t2\t1\t1,5\tHAS.\tR\t12345678Z\t120\t7\t120\t7\t\t"
            "\t\t\tÚnica",
            "11111111H\t6\tP2\t41\t912\t3\t31\t1\t1\t12.500000\thas.\tS\t12345678Z\t120\t7\t120\t"
            "7\t\t\t\t\tUHC Sur"};
        const QString ruta = plantilla(3, QStringLiteral("parcelas.txt"), filas);
        elegirParcelas(ruta);
        guion->esperaMensaje(
            QStringLiteral("La importación de los datos se ha realizado "
                           "correctamente. Se ha importado un total de 2 "
                           "Parcelas Agrícolas."));
        importar->trigger();
        guion->verificar();
        // No error list must be written. If one is, its contents are printed so the rejected row
        // can be seen.
        EXPECT_FALSE(QFile::exists(ruta + QStringLiteral("(ERRORES).xls")))
            << test::leerFichero(ruta + QStringLiteral("(ERRORES).xls")).toStdString();
        EXPECT_TRUE(f.control<BarraProgreso>("bProgresoParcela")->isHidden());
        // The rows are already in the database, so the section is not left marked changed.
        EXPECT_FALSE(f.estado().datos(RejillaExplotaciones).bCambio);

        // leer steps the query once and returns the first row's columns. A query with no row fails
        // the expectation and gives an empty list.
        const auto leer = [&](const QString& sql) {
            db::Statement st = base.bd().prepare(sql);
            EXPECT_TRUE(st.step()) << sql.toStdString();
            QVariantList v;
            for (int i = 0; i < st.columnCount(); ++i) v << st.value(i);
            return v;
        };
        const QVariantList primera = leer(QStringLiteral(
            "SELECT C_REGLAMENTO, C_PRODUCTO, CI_PRODUCTOR, C_MUNICIPIO, N_SUPERFICIE, C_UNIDAD, "
            "TIPO_SUPERFICIE, CI_SERTEC, C_CICLO1, C_VARCICLO1, U.D_UHC, U.CI_SOLICITUD, "
            "RECINTO, C_DIGOPC FROM SOL_EXPLOTACIONES_AGRARIAS E JOIN SOL_UHCS U ON "
            "U.CI_UHC = E.CI_UHC AND U.CI_SOLICITUD = E.CI_SOLICITUD "
            "WHERE E.CI_SOLICITUD = 1 AND C_PARCELA = 30"));
        // "1,5" was stored as 1.5 and the UHC name was upper-cased to ÚNICA. That UHC row belongs
        // to request 1, the request being edited.
        EXPECT_EQ(primera, (QVariantList{23, "120", 11, 905, 1.5, "HAS.", "R", 7, "120", 7,
                                         QString::fromUtf8("ÚNICA"), 1, "2", "1"}));
        const QVariantList segunda = leer(QStringLiteral(
            "SELECT N_SUPERFICIE, C_UNIDAD, TIPO_SUPERFICIE, CI_UHC, C_VARCICLO1 FROM "
            "SOL_EXPLOTACIONES_AGRARIAS WHERE CI_SOLICITUD = 1 AND C_PARCELA = 31"));
        // "12.500000" reads as 12.5 because a point followed by six digits cannot group thousands.
        // "has." was stored upper-cased as "HAS.".
        EXPECT_EQ(segunda, (QVariantList{12.5, "HAS.", "S", 4, 7}));
        // Exactly one ÚNICA UHC exists for request 1, so the name was not added to the request
        // twice.
        EXPECT_EQ(leer(QStringLiteral(
                      "SELECT COUNT(*) FROM SOL_UHCS WHERE D_UHC = 'ÚNICA' AND CI_SOLICITUD = 1")),
                  QVariantList{1});
        const DatosSeccion& d = f.estado().datos(RejillaExplotaciones);
        // The grid only has to keep at least its earlier rows; the stored values were checked in
        // the database above.
        EXPECT_GE(d.datos.lNumFilas, antes);
    }
}

// A parcels file whose read fails after its lines came in: the error report, and nothing is
// stored nor added to the grid.
TEST_F(ImportacionVentana, AParcelsFileWhoseReadFailsStoresNothing) {
    {
        frmRegistroOperador f;
        QAction* importar = importarParcelas(f);
        const int antes = f.estado().datos(RejillaExplotaciones).datos.lNumFilas;
        // Counts request 1's stored parcels. It is taken before and after the import so the two
        // counts can be compared.
        const auto guardadas = [&] {
            return base.bd().scalar(QStringLiteral(
                "SELECT COUNT(*) FROM SOL_EXPLOTACIONES_AGRARIAS WHERE CI_SOLICITUD = 1"));
        };
        const QVariant antesGuardadas = guardadas();

        const QString valida = plantilla(
            3, QStringLiteral("valida.txt"),
            {"11111111H\t5\tP1\t41\t905\t3\t30\t2\t1\t1,5\tHAS.\tR\t12345678Z\t120\t7\t120\t7\t\t"
             "\t\t\tÚnica"});
        // The failing reader is built from the valid template's bytes. It is reached through a
        // symbolic link named .txt, so it passes the dialog's text-file check that refused the
        // .csv above.
        test::LecturaQueFalla fichero(test::leerFichero(valida));
        // Chosen in the dialog under a ".txt" name.
        const QString ruta = base.carpeta().fichero(QStringLiteral("compartido.txt"));
        ASSERT_TRUE(QFile::link(fichero.ruta(), ruta));
        elegirParcelas(ruta);
        // The failure is expected as an error report, not as a message. Its number is checked just
        // after.
        guion->esperaError();
        importar->trigger();
        guion->verificar();
        EXPECT_EQ(guion->errores().back().numero, errores::AccesoRuta);
        // No stored parcels, no new grid rows, no change flag, and the bar hidden: the failed read
        // leaves no partial import.
        EXPECT_EQ(guardadas(), antesGuardadas);
        EXPECT_EQ(f.estado().datos(RejillaExplotaciones).datos.lNumFilas, antes);
        EXPECT_FALSE(f.estado().datos(RejillaExplotaciones).bCambio);
        EXPECT_TRUE(f.control<BarraProgreso>("bProgresoParcela")->isHidden());
    }
}
