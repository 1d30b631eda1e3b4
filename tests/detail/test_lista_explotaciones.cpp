/*
 * Checks the list of a request's agricultural parcels at three levels: the cell formatter
 * FormatoExplotacion on its own, CargarExplotacionesSolicitud filling a bare matrix grid, and the
 * frmExplotaciones window opened modally over an open test database. The window tests run it once
 * with the producer column and once without, and compare column places and captions between the
 * two passes. A request whose code is 40000 is seeded by solicitudGrande and read both through the
 * loader and through MostrarExplotacionesSolicitud. A deleted saved query shows how a failed load
 * is reported while the window still opens.
 */
#include "app/Globales.h"
#include "app/Shell.h"
#include "detail/ListaExplotaciones.h"
#include "detail/ui/frmExplotaciones.h"
#include "platform/widgets/Estilo.h"
#include "platform/widgets/RejillaTabla.h"
#include "support/BaseAbierta.h"
#include "support/Soporte.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <map>

using namespace pi;

namespace {

// A request whose code no longer fits 16 bits, with one parcel.
void solicitudGrande(db::Connection& bd) {
    bd.exec(QStringLiteral(
        "INSERT INTO SOLICITUDES (Id, CI_SOLICITUD, C_TIPO_SOLICITUD, T_TIPO_ACTIVIDAD) "
        "VALUES (140000, 40000, '1', 'O');"
        "INSERT INTO SOL_EXPLOTACIONES_AGRARIAS (CI_SOLICITUD, C_REGLAMENTO, C_PRODUCTO, "
        "CI_EXPLOTACION, C_PROVINCIA, C_MUNICIPIO, C_POLIGONO, C_PARCELA, RECINTO, N_SUPERFICIE, "
        "C_UNIDAD) VALUES (40000, 10, '300', 90, 29, 803, 4, 8, '2', 1234567.5, 'HAS.');"));
}

// What the list shows in a column of a row (from 0), by the column's key.
QString mostrado(const RejillaTabla& g, int fila, const char* clave) {
    // posicionColumna counts columns from 1 and the model from 0, hence the minus one.
    return g.model()
        ->index(fila, g.posicionColumna(QString::fromUtf8(clave)) - 1)
        .data()
        .toString();
}

// The captions of the shown columns, left to right.
QStringList titulosEnPantalla(const RejillaTabla& g) {
    QStringList titulos;
    const QHeaderView* cabecera = g.horizontalHeader();
    // Walking the visual positions and mapping each to its logical column gives the captions in
    // screen order, skipping hidden ones; columna takes the logical index plus one.
    for (int v = 0; v < cabecera->count(); ++v) {
        const int logica = cabecera->logicalIndex(v);
        if (!g.isColumnHidden(logica)) titulos << g.columna(logica + 1).titulo;
    }
    return titulos;
}

}  // namespace

TEST(ListaExplotaciones, CeldasFormateadas) {
    struct Caso {
        const char* clave;
        QVariant valor;
        QVariant esperado;
    };
    // A full parcel code is split into groups of 2, 3, 3, 5, 5 and 2 digits; a short one fills
    // what it can and leaves the remaining groups empty, so "4190500" gives "41", "905", "00" and
    // three empty groups. A surface always shows six decimals with dot thousands, integers
    // included, and null or empty values come back unchanged, as do keys with no format such as
    // Parcela.
    const Caso casos[] = {
        {"C_PARCELAAG", QStringLiteral("41905001000150000300"),
         QStringLiteral("41-905-001-00015-00003-00")},
        {"C_PARCELAAG", QStringLiteral("4190500"), QStringLiteral("41-905-00---")},  // short
        {"C_PARCELAAG", QString(), QString()},
        {"C_PARCELAAG", QVariant(), QVariant()},
        {"Superficie", 2.5, QStringLiteral("2,500000")},
        {"Superficie", 1234567.5, QStringLiteral("1.234.567,500000")},
        {"Superficie", 5000LL, QStringLiteral("5.000,000000")},
        {"Superficie", QVariant(), QVariant()},
        {"Parcela", 15LL, 15LL},
    };
    // The key and the value are streamed so a failing case names itself.
    for (const Caso& c : casos)
        EXPECT_EQ(FormatoExplotacion(QString::fromUtf8(c.clave), c.valor), c.esperado)
            << c.clave << " " << c.valor.toString().toStdString();
}

// Every parcel of the request across its activities, in the columns of the grid, whatever the
// size of the request code; a request without parcels gives no row and keeps the columns.
TEST(ListaExplotaciones, CargaPorSolicitud) {
    test::BaseAbierta base;
    solicitudGrande(base.bd());
    RejillaMatriz g;
    PrepararColumnasExplotaciones(g, true);
    DatosRejilla datos;
    g.ponDatos(&datos);

    QStringList claves;
    for (const ColumnaExplotacion& c : columnasExplotaciones())
        claves << QString::fromUtf8(c.clave);
    // The grid's keys must follow the order of columnasExplotaciones exactly.
    EXPECT_EQ(g.claves(), claves);

    // The map runs requests 1, 5 and 40000 in that order on the same grid, so each load must
    // replace the previous rows; 22, 21, 23 is the expected row order, not a sorted one.
    const std::map<qint64, std::vector<qint64>> casos = {{1, {22, 21, 23}}, {5, {}}, {40000, {90}}};
    for (const auto& [solicitud, parcelas] : casos) {
        CargarExplotacionesSolicitud(g, datos, solicitud);
        ASSERT_EQ(g.numFilas(), int(parcelas.size())) << solicitud;
        // Even request 5, with no rows, keeps all 27 columns.
        EXPECT_EQ(datos.lNumColumnas, 27);
        for (int f = 0; f < g.numFilas(); ++f) {
            // Column 0 holds the parcel key and column 1 the request code.
            EXPECT_EQ(datos.matriz(0, f).toLongLong(), parcelas[size_t(f)]);
            EXPECT_EQ(datos.matriz(1, f).toLongLong(), solicitud);
        }
    }
}

// The window as the user sees it: caption, captions in their places and widths, the parcel
// code grouped and the surface with six decimals; the producer column only for a grouping.
TEST(ListaExplotaciones, VentanaConYSinProductor) {
    test::BaseAbierta base;
    test::GuionInstalado guion;
    // gTipoSolicitud is 1 for the whole test and goes back to 0 on leaving, even when an ASSERT
    // returns early.
    struct TipoOperador {
        TipoOperador() { gTipoSolicitud = 1; }
        ~TipoOperador() { gTipoSolicitud = 0; }
    } tipo;
    QStringList conProductor;
    std::map<QString, int> lugares;
    // The pass with the producer runs first and records each column's visual place and the
    // captions; the second pass compares against them, so the loop order matters.
    for (bool verProductor : {true, false}) {
        frmExplotaciones f;
        f.VerProductor(verProductor);
        f.CodigoSolicitud(1);
        // The second callback gets the modal widget and closes it with cmdSalir, letting exec
        // return before the grid is inspected.
        test::conModal([&] { f.exec(); },
                       [&](QWidget* w) {
                           EXPECT_EQ(w, &f);
                           QTest::mouseClick(f.findChild<QPushButton*>("cmdSalir"), Qt::LeftButton);
                       });
        const RejillaTabla& g = *f.rejilla();
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Parcelas Agrícolas de la solicitud"));
        EXPECT_EQ(iContextoAyuda(f), 229);
        // Row 1 is the second of request 1's three parcels.
        ASSERT_EQ(g.numFilas(), 3);
        EXPECT_EQ(mostrado(g, 1, "C_PARCELAAG"), QStringLiteral("41-905-001-00015-00003-00"));
        EXPECT_EQ(mostrado(g, 1, "Superficie"), QStringLiteral("2,500000"));
        EXPECT_EQ(mostrado(g, 1, "Municipio"), QStringLiteral("Villaverde"));
        EXPECT_FALSE(g.permitirEditar());
        for (const ColumnaExplotacion& c : columnasExplotaciones()) {
            const QString clave = QString::fromUtf8(c.clave);
            const int logica = g.posicionColumna(clave) - 1;
            // Only placed, sized and visible columns are checked, each at least as wide as its
            // twips width converted by estilo::anchoTexto.
            if (c.lugar > 0 && c.anchoTwips > 0 && !g.isColumnHidden(logica)) {
                EXPECT_GE(g.columnWidth(logica), estilo::anchoTexto(&g, c.anchoTwips)) << c.clave;
            }
            if (verProductor)
                lugares[clave] = g.posicionVisual(clave);
            else
                EXPECT_EQ(g.posicionVisual(clave), lugares[clave]) << c.clave;
        }
        if (verProductor)
            conProductor = titulosEnPantalla(g);
        else {
            // Dropping the producer must remove only "Productor" and leave every other caption in
            // its place.
            QStringList sinProductor = conProductor;
            sinProductor.removeOne(QStringLiteral("Productor"));
            EXPECT_EQ(titulosEnPantalla(g), sinProductor);
        }
    }
    EXPECT_EQ(conProductor, (QStringList{"Código Parcela Agrícola", "Cultivo o Reglamento",
                                         "Producto", "Variedad", "Provincia", "Municipio", "Políg.",
                                         "Parcela", "Recinto", "Productor", "Superficie P.I.",
                                         "U. medida", "Servicio técnico", "UHC"}));
}

// A request code above 32767 lists its parcels in the window too.
TEST(ListaExplotaciones, SolicitudDeCodigoGrande) {
    test::BaseAbierta base;
    test::GuionInstalado guion;
    solicitudGrande(base.bd());
    test::conModal([] { MostrarExplotacionesSolicitud(nullptr, 40000, false); },
                   [](QWidget* w) {
                       EXPECT_EQ(w->objectName(), QStringLiteral("frmExplotaciones"));
                       // The grid is found by its object name inside the window the call shows.
                       const RejillaTabla& g = *w->findChild<RejillaTabla*>("jgrExplotaciones");
                       ASSERT_EQ(g.numFilas(), 1);
                       EXPECT_EQ(mostrado(g, 0, "Superficie"), QStringLiteral("1.234.567,500000"));
                       EXPECT_EQ(mostrado(g, 0, "Provincia"), QStringLiteral("Alcenda"));
                       QTest::mouseClick(w->findChild<QPushButton*>("cmdSalir"), Qt::LeftButton);
                   });
}

// A list that cannot be read is reported, and the window still opens, empty, for the user to
// close.
TEST(ListaExplotaciones, ConsultaQueFaltaSeInformaYLaVentanaAbreVacia) {
    test::BaseAbierta base;
    test::GuionInstalado guion;
    // Deleting the saved query makes the load fail, which the script expects as an error naming
    // CargaDatosGridEx.
    base.bd().exec(QStringLiteral(
        "DELETE FROM CONSULTAS_GUARDADAS WHERE NOMBRE = 'Explotaciones por solicitud'"));
    guion->esperaError(QStringLiteral("CargaDatosGridEx"));
    frmExplotaciones f;
    f.CodigoSolicitud(1);
    test::conModal([&] { f.exec(); },
                   [&](QWidget*) {
                       EXPECT_EQ(f.rejilla()->numFilas(), 0);
                       // The failed load still leaves the 27 columns; reject closes the empty
                       // window.
                       EXPECT_EQ(f.rejilla()->numColumnas(), 27);
                       f.reject();
                   });
}
