// The parcel listings as the PDF a user prints, read back with pdftotext.
#include "reports/DatosListados.h"
#include "reports/ListadoParcelas.h"
#include "support/BaseAbierta.h"

#include "Pdf.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace pi;
using namespace pi::reports;

namespace {

// The text of each page of a listing written to PDF.
QStringList paginasPdf(const report::Informe& informe) {
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("listado.pdf"));
    EXPECT_TRUE(report::escribirPdf(informe, ruta));
    QStringList paginas = test::salidaDe(QStringLiteral("pdftotext"),
                                         {QStringLiteral("-layout"), ruta, QStringLiteral("-")})
                              .split(QLatin1Char('\f'));
    if (!paginas.isEmpty() && paginas.last().trimmed().isEmpty()) paginas.removeLast();
    return paginas;
}

FilaRecinto fila(int i, double ha) {
    FilaRecinto f;
    f.provincia = QStringLiteral("Norvia");
    f.municipio = QStringLiteral("Villaverde");
    f.poligono = QString::number(i);
    f.superficie = QString::number(ha) + QStringLiteral(" HAS.");
    f.hectareas = ha;
    return f;
}

// Three producers; the second with enough plots to run over a page.
DatosProductoresExplo tresProductores() {
    DatosProductoresExplo d;
    d.operador = Operador(QStringLiteral("B11111111"), QStringLiteral("Ana"),
                          QStringLiteral("Gil"), QVariant());
    for (int n : {2, 60, 1}) {
        ProductorListado p;
        p.codigo = n;
        p.nombre = QStringLiteral("Productor%1").arg(n);
        for (int i = 0; i < n; ++i) p.filas.push_back(fila(i, 1));
        p.recintos = n;
        p.total = TotalHectareas(n);
        d.recintos += n;
        d.hectareas += n;
        d.productores.push_back(std::move(p));
    }
    d.parcelasAgricolas = 4;
    return d;
}

TEST(ListadosPdf, PorProductorEmpiezaCadaProductorEnPaginaNueva) {
    const ListadoParcelas l(ListadoParcelas::Formato::PorProductor, tresProductores(),
                            QDate(2026, 3, 5));
    const QStringList p = paginasPdf(l);
    ASSERT_EQ(p.size(), l.paginas());
    ASSERT_EQ(p.size(), 4);  // producer 60 takes two pages
    for (int i : {0, 1, 3}) {
        EXPECT_TRUE(p[i].contains(QStringLiteral("Parcelas Agrícolas por Productor"))) << i;
        EXPECT_TRUE(p[i].contains(QStringLiteral("[B11111111] Ana"))) << i;  // blanks as pdftotext spaces them
        EXPECT_TRUE(p[i].contains(QStringLiteral("ZERVA REDIR V2.0.1"))) << i;
    }
    EXPECT_TRUE(p[0].contains(QStringLiteral("Productor2")));
    EXPECT_TRUE(p[1].contains(QStringLiteral("Productor60")));
    EXPECT_TRUE(p[3].contains(QStringLiteral("Productor1")));
    for (int i = 0; i < p.size(); ++i) {
        EXPECT_TRUE(p[i].contains(QStringLiteral("05/03/2026"))) << i;
        EXPECT_TRUE(p[i].contains(QStringLiteral("%1 de 4").arg(i + 1))) << p[i].toStdString();
    }
    // Grand totals: the sums of the rows.
    EXPECT_TRUE(p[3].contains(QStringLiteral("Resumen de totales:")));
    EXPECT_TRUE(p[3].contains(QStringLiteral("63,00")));
    EXPECT_TRUE(p[3].contains(QStringLiteral("63")));
}

TEST(ListadosPdf, SeguidoImprimeElTituloUnaVez) {
    const ListadoParcelas l(ListadoParcelas::Formato::PorProductorSeguido, tresProductores(),
                            QDate(2026, 3, 5));
    const QStringList p = paginasPdf(l);
    ASSERT_EQ(p.size(), l.paginas());
    ASSERT_GE(p.size(), 2);
    EXPECT_EQ(p.join(QString()).count(QStringLiteral("Parcelas Agrícolas por Productor")), 1);
    EXPECT_FALSE(p.join(QString()).contains(QStringLiteral("ZERVA")));
    // Producers run on: the first and second share page one.
    EXPECT_TRUE(p[0].contains(QStringLiteral("Productor2")));
    EXPECT_TRUE(p[0].contains(QStringLiteral("Productor60")));
    EXPECT_TRUE(p.last().contains(QStringLiteral("%1 de %1").arg(p.size())));
}

TEST(ListadosPdf, RecintosDeUnaSolicitud) {
    test::BaseAbierta base;
    const ListadoParcelas l(LeerRecintos(base.bd(), 1), QDate(2026, 3, 5));
    const QStringList p = paginasPdf(l);
    ASSERT_EQ(p.size(), 1);
    EXPECT_TRUE(p[0].contains(QStringLiteral("Parcelas Agrícolas")));
    EXPECT_TRUE(p[0].contains(QStringLiteral("41-905-001-00015-00003-00")));
    EXPECT_TRUE(p[0].contains(QStringLiteral("5000 M2")));
    EXPECT_TRUE(p[0].contains(QStringLiteral("4,00 HAS.")));
    EXPECT_TRUE(p[0].contains(QStringLiteral("1 de 1")));
}

// A grouping's listing read from the shared fixture (grouping 3) with a second parcel of
// producer 13 in square metres: each producer, his total, count and parcels; the title once;
// nothing of the holder or of agricultural plots.
TEST(ListadosPdf, ProductoresDeUnaAgrupacion) {
    test::BaseAbierta base;
    base.bd().exec(QStringLiteral(
        "INSERT INTO SOL_PARCELAS_API (CI_SOLICITUD, CI_PARCELA, C_PROVINCIA, C_MUNICIPIO, "
        "C_POLIGONO, C_PARCELA, RECINTO, N_SUPERFICIE, C_UNIDAD, CI_PRODUCTOR) "
        "VALUES (3, 34, 41, 905, 10, 2, '1', 12500, 'M2', 13)"));
    const ListadoParcelas l(LeerProductores(base.bd(), 3), QDate(2026, 3, 5));
    EXPECT_EQ(l.titulo,
              QStringLiteral("Informe total de parcelas por productor en todas las solicitudes."));
    const QStringList p = paginasPdf(l);
    ASSERT_EQ(p.size(), 1);
    const QString t = p[0];
    EXPECT_EQ(t.count(QStringLiteral("Parcelas Agrícolas por Productor")), 1);
    for (const char* s : {"Agrícola", "B33333333", "2,50 HAS.", "Peñarrubia", "1,25 HAS.",
                          "12500,00 M2", "Zoe", "Abad", "33333333P", "0,03 HAS.", "Villaverde",
                          "300,00 M2", "Resumen de totales:", "2,53", "05/03/2026", "1 de 1"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s << "\n" << t.toStdString();
    // Each producer's block: his name, then his count and total on one line.
    const qsizetype agricola = t.indexOf(QStringLiteral("B33333333"));
    const qsizetype zoe = t.indexOf(QStringLiteral("33333333P"));
    EXPECT_LT(agricola, t.indexOf(QStringLiteral("12500,00 M2")));
    EXPECT_LT(t.indexOf(QStringLiteral("2,50 HAS.")), zoe);
    EXPECT_LT(zoe, t.indexOf(QStringLiteral("300,00 M2")));
    const QRegularExpression cuenta(QStringLiteral("Recintos SIGPAC:\\s+(\\d+)"));
    QStringList cuentas;
    for (auto it = cuenta.globalMatch(t); it.hasNext();) cuentas << it.next().captured(1);
    EXPECT_EQ(cuentas, (QStringList{"2", "1", "3"}));  // per producer, then the whole listing
    for (const char* s : {"ZERVA", "Invernaderos", "C. PARCELA AG.", "REGLAMENTO", "ORDEN"})
        EXPECT_FALSE(t.contains(QString::fromUtf8(s))) << s;
}

}  // namespace
