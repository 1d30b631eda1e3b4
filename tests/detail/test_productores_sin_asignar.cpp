// The list of producers without parcels: filled in the list's order, counted and saved.
#include "app/Instantanea.h"
#include "detail/ProductoresSinAsignar.h"
#include "detail/ui/frmProductoresSinAsignar.h"
#include "platform/text/Ansi.h"
#include "support/CarpetaLatina.h"
#include "support/Soporte.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QLabel>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace pi;

namespace {

// A snapshot is given to the window. Once it is shown, the rows are ready when the count label
// reads "3", which the test waits up to 3000 ms to see.
TEST(ProductoresSinAsignar, TheListShowsTheRowsInOrderCountsThemAndSavesThem) {
    test::CarpetaTemporal carpeta(false);
    test::GuionInstalado guion;
    // The columns come in the callers' order, not the list's.
    const Instantanea lista(
        {QStringLiteral("CI_SOLICITUD"), QStringLiteral("CI_PRODUCTOR"), QStringLiteral("T_NOMBRE"),
         QStringLiteral("T_APE1"), QStringLiteral("T_APE2"), QStringLiteral("T_CIFNIF")},
        {{900, 3, QStringLiteral("Ana"), QStringLiteral("Álvarez"), QStringLiteral("Peña"),
          QStringLiteral("1X")},
         {900, 1, QStringLiteral("Luis"), QStringLiteral("Bravo"),
          QStringLiteral("Fernández de Villavicencio"), QStringLiteral("2Y")},
         {900, 2, QStringLiteral("Eva"), QStringLiteral("Cano"), QStringLiteral("Díaz"),
          QStringLiteral("3Z")}});
    frmProductoresSinAsignar ventana;
    ventana.matrizProductoresSinAsignar = lista;
    ventana.show();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return ventana.lblNumeroProductores->text() == QStringLiteral("3"); }, 3000));
    // Reads every header title and each row's cells joined with '|', so the order of both columns
    // and rows is checked.
    QTableWidget& rejilla = *ventana.gridProductoresSinAsignar;
    QStringList titulos, celdas;
    for (int c = 0; c < rejilla.columnCount(); ++c)
        titulos << rejilla.horizontalHeaderItem(c)->text();
    for (int r = 0; r < rejilla.rowCount(); ++r) {
        QStringList fila;
        for (int c = 0; c < rejilla.columnCount(); ++c) fila << rejilla.item(r, c)->text();
        celdas << fila.join(QLatin1Char('|'));
    }
    // Only four columns are shown, in this order, whatever order the snapshot's columns come in.
    // The two code columns are not displayed.
    EXPECT_EQ(titulos,
              (QStringList{QStringLiteral("Primer apellido"), QStringLiteral("Segundo apellido"),
                           QStringLiteral("Nombre"), QStringLiteral("Cif/Nif")}));
    // Each heading fits its column in the header's font, bold as a selected row draws it.
    rejilla.selectRow(0);
    const QHeaderView& cabecera = *rejilla.horizontalHeader();
    QFont negrita = cabecera.font();
    negrita.setBold(true);
    // The header margin is counted once on each side of a title.
    const int margenes =
        2 * cabecera.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &cabecera);
    for (int c = 0; c < rejilla.columnCount(); ++c)
        EXPECT_GE(cabecera.sectionSize(c),
                  QFontMetrics(negrita).horizontalAdvance(titulos[c]) + margenes)
            << titulos[c].toStdString();
    // Rows keep the snapshot's order (producer codes 3, 1, 2) rather than being sorted.
    const QStringList esperadas{QStringLiteral("Álvarez|Peña|Ana|1X"),
                                QStringLiteral("Bravo|Fernández de Villavicencio|Luis|2Y"),
                                QStringLiteral("Cano|Díaz|Eva|3Z")};
    EXPECT_EQ(celdas, esperadas);
    // Each value whole in the room the style leaves a cell's text.
    for (int r = 0; r < rejilla.rowCount(); ++r)
        for (int c = 0; c < rejilla.columnCount(); ++c) {
            // The style option is built as the view would build it for the cell, so the style
            // reports the same text rectangle that painting uses.
            QStyleOptionViewItem o;
            o.initFrom(&rejilla);
            o.rect = rejilla.visualRect(rejilla.model()->index(r, c));
            o.features = QStyleOptionViewItem::HasDisplay;
            o.text = rejilla.item(r, c)->text();
            const QRect texto =
                rejilla.style()->subElementRect(QStyle::SE_ItemViewItemText, &o, &rejilla);
            // The focus-frame margin plus one pixel is taken off each side of that rectangle
            // before the text width is compared with it.
            const int margen =
                rejilla.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, &o, &rejilla) + 1;
            EXPECT_LE(rejilla.fontMetrics().horizontalAdvance(o.text), texto.width() - 2 * margen)
                << o.text.toStdString();
        }

    // Saving twice writes the same file and confirms its path each time.
    const QString ruta = carpeta.fichero(QStringLiteral("productores_Sin_Asignar.xls"));
    // The file's lines must equal the header plus the three rows, tab-separated, on both saves, so
    // a second save replaces the file instead of adding to it. The lines are read back in the ANSI
    // encoding.
    for (int vez = 0; vez < 2; ++vez) {
        guion->esperaMensaje(QStringLiteral("Guardado con éxito en ") + ruta);
        ventana.btnGuardar->click();
        QStringList lineas;
        ASSERT_TRUE(text::leerLineasAnsi(ruta, &lineas));
        QStringList filas;
        for (const QString& e : esperadas)
            filas << QString(e).replace(QLatin1Char('|'), QLatin1Char('\t'));
        EXPECT_EQ(lineas, QStringList{titulos.join(QLatin1Char('\t'))} + filas);
    }

    // A file that cannot be written is told as such, without confirmation.
    QFile::remove(ruta);
    // A folder takes the file's name, so the save cannot create the file and must report the
    // error.
    ASSERT_TRUE(QDir(carpeta.ruta()).mkdir(QStringLiteral("productores_Sin_Asignar.xls")));
    guion->esperaMensaje(QStringLiteral("No es posible generar el fichero excel."));
    ventana.btnGuardar->click();

    ventana.btnSalir->click();
    // Exit hides the window.
    EXPECT_FALSE(ventana.isVisible());
}

// The list goes into the program folder. A link another account put at its name is replaced by
// the list, and the file it points to stays byte for byte; a folder whose name is not UTF-8 is
// named as the user knows it.
TEST(ProductoresSinAsignar, TheListReplacesALinkAtItsNameAndNamesTheFolderAsTheUserKnowsIt) {
    const Instantanea lista({QStringLiteral("T_NOMBRE"), QStringLiteral("T_APE1"),
                             QStringLiteral("T_APE2"), QStringLiteral("T_CIFNIF")},
                            {{QStringLiteral("Ana"), QStringLiteral("Álvarez"),
                              QStringLiteral("Peña"), QStringLiteral("1X")}});
    // The exact bytes expected: a header and the single row, tab-separated, with CRLF line ends,
    // in the ANSI encoding.
    const QByteArray lineas =
        "Primer apellido\tSegundo apellido\tNombre\tCif/Nif\r\n\xc1lvarez\tPe\xf1"
        "a\tAna\t1X\r\n";
    // Each save uses a fresh script and window. It waits for the count "1", then expects the given
    // confirmation and closes the window.
    const auto guardar = [&](const QString& mensaje) {
        test::GuionInstalado guion;
        frmProductoresSinAsignar ventana;
        ventana.matrizProductoresSinAsignar = lista;
        ventana.show();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return ventana.lblNumeroProductores->text() == QStringLiteral("1"); }, 3000));
        guion->esperaMensaje(mensaje);
        ventana.btnGuardar->click();
        guion->verificar();
        ventana.btnSalir->click();
    };
    {
        test::CarpetaTemporal carpeta(false);
        QTemporaryDir fuera;
        const QString privado = fuera.filePath(QStringLiteral("privado"));
        ASSERT_TRUE(test::escribirFichero(privado, "secreto"));
        const QString ruta = carpeta.fichero(QStringLiteral("productores_Sin_Asignar.xls"));
        // A symbolic link at the list's path points to a file outside the folder. After the save,
        // that file is unchanged, and the path holds a regular file with the list.
        ASSERT_TRUE(QFile::link(privado, ruta));
        guardar(QStringLiteral("Guardado con éxito en ") + ruta);
        EXPECT_EQ(test::leerFichero(privado), QByteArray("secreto"));
        EXPECT_FALSE(QFileInfo(ruta).isSymLink());
        EXPECT_EQ(test::leerFichero(ruta), lineas);
    }
    test::CarpetaLatina latina;
    ASSERT_TRUE(latina.valida());
    // The confirmation names the folder in the form comoLaConoce gives, and the file holds the
    // same bytes as before.
    guardar(QStringLiteral("Guardado con éxito en ") + latina.comoLaConoce() +
            QStringLiteral("/productores_Sin_Asignar.xls"));
    EXPECT_EQ(latina.leer("productores_Sin_Asignar.xls"), lineas);
}

}  // namespace
