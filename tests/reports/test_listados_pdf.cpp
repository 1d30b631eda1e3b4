// The parcel listings as the PDF a user prints, read back with pdftotext.
#include "detail/ListaExplotaciones.h"
#include "reports/DatosListados.h"
#include "reports/ListadoParcelas.h"
#include "support/BaseAbierta.h"

#include "Pdf.h"

#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>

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

// A listing written to a PDF file that lives as long as this.
struct PdfListado {
    explicit PdfListado(const report::Informe& informe)
        : ruta(dir.filePath(QStringLiteral("listado.pdf"))) {
        EXPECT_TRUE(report::escribirPdf(informe, ruta));
    }
    QTemporaryDir dir;
    QString ruta;
};

// The words of a page on one line of text (within 2 points of `y`), left to right.
std::vector<test::Palabra> enLinea(const std::vector<test::Palabra>& palabras, double y) {
    std::vector<test::Palabra> linea;
    for (const auto& w : palabras)
        if (std::abs(w.caja.center().y() - y) < 2) linea.push_back(w);
    std::sort(linea.begin(), linea.end(),
              [](const auto& a, const auto& b) { return a.caja.left() < b.caja.left(); });
    return linea;
}

const test::Palabra* palabra(const std::vector<test::Palabra>& palabras, const QString& t) {
    for (const auto& w : palabras)
        if (w.texto == t) return &w;
    return nullptr;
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

// A whole parcel code in every layout: six groups, as one word, ending before the regulation
// column starts; the headings "SUBR." and "ORDEN" stand apart.
TEST(ListadosPdf, CodigoDeParcelaEnteroEnSuColumna) {
    FilaRecinto f = fila(3, 1);
    f.recinto = QStringLiteral("12");
    f.subrecinto = QStringLiteral("99");
    f.orden = QStringLiteral("12345");
    f.parcelaAg = CodigoParcelaAgrupado(QStringLiteral("21042003000450000200"));
    f.reglamento = QStringLiteral("Hortícolas al aire libre");
    ASSERT_EQ(f.parcelaAg, QStringLiteral("21-042-003-00045-00002-00"));
    DatosRecintos recintos;
    recintos.filas = {f};
    DatosProductoresExplo productores;
    ProductorListado p;
    p.filas = {f};
    productores.productores.push_back(p);
    const std::pair<const char*, std::shared_ptr<ListadoParcelas>> listados[] = {
        {"rptRecintos", std::make_shared<ListadoParcelas>(recintos, QDate(2026, 3, 5))},
        {"rptExplotacionesXProductor",
         std::make_shared<ListadoParcelas>(ListadoParcelas::Formato::PorProductor, productores,
                                           QDate(2026, 3, 5))},
        {"rptParcelasXProductor",
         std::make_shared<ListadoParcelas>(ListadoParcelas::Formato::PorProductorSeguido,
                                           productores, QDate(2026, 3, 5))}};
    for (const auto& [nombre, listado] : listados) {
        SCOPED_TRACE(nombre);
        const PdfListado pdf(*listado);
        const auto palabras = test::palabrasPdf(pdf.ruta, 1);
        const auto* codigo = palabra(palabras, f.parcelaAg);
        ASSERT_TRUE(codigo);
        const auto fila = enLinea(palabras, codigo->caja.center().y());
        const auto* reglamento = palabra(fila, QStringLiteral("Hortícolas"));
        ASSERT_TRUE(reglamento);
        EXPECT_GT(reglamento->caja.left(), codigo->caja.right() + 1);
        const auto* orden = palabra(fila, QStringLiteral("12345"));
        ASSERT_TRUE(orden);
        EXPECT_LT(orden->caja.right() + 1, codigo->caja.left());
        // The regulation's heading stands over it, past the code.
        const auto* titulo = palabra(palabras, QStringLiteral("REGLAMENTO"));
        ASSERT_TRUE(titulo);
        EXPECT_GT(titulo->caja.left(), codigo->caja.right() + 1);

        const auto* subr = palabra(palabras, QStringLiteral("SUBR."));
        ASSERT_TRUE(subr) << "SUBR. and ORDEN run together";
        const auto cabeceras = enLinea(palabras, subr->caja.center().y());
        QStringList textos;
        for (const auto& w : cabeceras) textos << w.texto;
        EXPECT_EQ(textos.join(QLatin1Char(' ')),
                  QStringLiteral("PROV. MUNICIPIO POL. PAR. REC. SUBR. ORDEN C. PARCELA AG. "
                                 "REGLAMENTO SUPERFICIE"));
        // At least a blank (1.8 points at 6.75 pt) between one heading and the next.
        for (std::size_t i = 1; i < cabeceras.size(); ++i)
            if (cabeceras[i].texto != QLatin1String("PARCELA") &&
                cabeceras[i].texto != QLatin1String("AG.")) {
                EXPECT_GE(cabeceras[i].caja.left() - cabeceras[i - 1].caja.right(), 1.8)
                    << cabeceras[i - 1].texto.toStdString() << " "
                    << cabeceras[i].texto.toStdString();
            }
    }
}

// Past page 99 the footer still reads "n de N": the number, "de" and the total as three
// words with their blanks between them, inside the page's width.
TEST(ListadosPdf, PieDePaginaConTresCifras) {
    DatosRecintos d;
    for (int i = 0; i < 5000; ++i) d.filas.push_back(fila(i, 1));
    const ListadoParcelas l(std::move(d), QDate(2026, 3, 5));
    ASSERT_GE(l.paginas(), 100);
    const QString total = QString::number(l.paginas());
    const PdfListado pdf(l);
    for (int pagina : {1, 9, 10, 99, 100, l.paginas()}) {
        SCOPED_TRACE(pagina);
        const auto palabras = test::palabrasPdf(pdf.ruta, pagina);
        const auto* fecha = palabra(palabras, QStringLiteral("05/03/2026"));
        ASSERT_TRUE(fecha);
        const auto pie = enLinea(palabras, fecha->caja.center().y());
        ASSERT_EQ(pie.size(), 4u);
        EXPECT_EQ(pie[1].texto, QString::number(pagina));
        EXPECT_EQ(pie[2].texto, QStringLiteral("de"));
        EXPECT_EQ(pie[3].texto, total);
        for (int i : {2, 3}) EXPECT_GE(pie[i].caja.left() - pie[i - 1].caja.right(), 1.5) << i;
        EXPECT_LE(pie[3].caja.right(), (1440 + 8910) / 20.0);
    }
}

// A holder's name and surnames at their longest, more than the operator line holds even over
// the blank beside it and made smaller: its CIF/NIF prints whole inside the line's room, and the
// end of the name gives way, marked "…". A short line stays right-aligned in its box.
TEST(ListadosPdf, LineaDelOperadorConservaElCifNif) {
    test::BaseAbierta base;
    const QRectF caja((1440 + 3600) / 20.0, 0, 5250 / 20.0, 0);
    const auto linea = [&](const ListadoParcelas& l) {
        const PdfListado pdf(l);
        const auto palabras = test::palabrasPdf(pdf.ruta, 1);
        // The words after the version label's last.
        const auto* version = palabra(palabras, QStringLiteral("V2.0.1"));
        EXPECT_TRUE(version);
        auto r = version ? enLinea(palabras, version->caja.center().y()) : decltype(palabras){};
        r.erase(
            std::remove_if(r.begin(), r.end(),
                           [&](const auto& w) { return w.caja.left() <= version->caja.right(); }),
            r.end());
        return r;
    };
    base.bd().exec(QStringLiteral(
        "UPDATE SOLICITUDES SET T_CIFNIF_TIT = 'F41234567', T_NOMBRE_TIT = 'SOCIEDAD "
        "COOPERATIVA AGRARIA OLIVARERA S', T_APE1_TIT = 'FERNÁNDEZ-VALDERRAMA DE LA "
        "MAGDALENA WWW', T_APE2_TIT = 'FERNÁNDEZ-VALDERRAMA DE LA MAGDALENA WWW' "
        "WHERE CI_SOLICITUD = 1"));
    const ListadoParcelas recintos(LeerRecintos(base.bd(), 1), QDate(2026, 3, 5));
    const ListadoParcelas porProductor(ListadoParcelas::Formato::PorProductor,
                                       tresProductores(), QDate(2026, 3, 5));
    auto larga = linea(recintos);
    ASSERT_FALSE(larga.empty());
    EXPECT_EQ(larga.front().texto, QStringLiteral("[F41234567]"));
    EXPECT_LE(larga.back().caja.right(), caja.left() + caja.width());
    QStringList textos;
    for (const auto& w : larga) textos << w.texto;
    const QString t = textos.join(QLatin1Char(' '));
    EXPECT_TRUE(t.startsWith(QStringLiteral("[F41234567] SOCIEDAD COOPERATIVA AGRARIA")))
        << t.toStdString();
    EXPECT_TRUE(t.endsWith(QStringLiteral("…"))) << t.toStdString();

    const auto corta = linea(porProductor);
    ASSERT_EQ(corta.size(), 3u);
    EXPECT_EQ(corta.front().texto, QStringLiteral("[B11111111]"));
    EXPECT_NEAR(corta.back().caja.right(), caja.left() + caja.width(), 6);
}

// A level's totals never open a page alone: they stand with at least its last row, wherever
// the rows end. Producers of 1 to 50 plots (continuous layouts), of 30 to 50 (one producer per
// page) and requests of 36 to 41 plots put the totals at every place of a page.
TEST(ListadosPdf, LosTotalesNuncaSinLaUltimaFila) {
    const auto productores = [](int desde, int hasta) {
        DatosProductoresExplo d;
        for (int n = desde; n <= hasta; ++n) {
            ProductorListado p;
            p.codigo = n;
            p.nombre = QStringLiteral("Nombre");
            for (int i = 0; i < n; ++i) {
                FilaRecinto f = fila(i, 1);
                f.municipio = QStringLiteral("Prod%1").arg(n);
                p.filas.push_back(f);
            }
            p.recintos = n;
            p.total = TotalHectareas(n);
            d.recintos += n;
            d.hectareas += n;
            d.productores.push_back(std::move(p));
        }
        return d;
    };
    // The k-th totals of the listing (the whole listing's last) follow a row of `rows[k]` on
    // their page.
    const auto comprobar = [](const report::Informe& l, const std::vector<int>& filas) {
        const QStringList paginas = paginasPdf(l);
        std::size_t k = 0;
        for (const QString& p : paginas) {
            for (qsizetype at = p.indexOf(QStringLiteral("SIGPAC:")); at >= 0 && k < filas.size();
                 at = p.indexOf(QStringLiteral("SIGPAC:"), at + 1), ++k) {
                const QRegularExpression fila(QStringLiteral("\\bProd%1\\b").arg(filas[k]));
                EXPECT_TRUE(p.left(at).contains(fila))
                    << "the totals after Prod" << filas[k] << " open a page alone";
            }
        }
        EXPECT_EQ(k, filas.size());
    };
    const DatosProductoresExplo seguidos = productores(1, 50);
    const DatosProductoresExplo porPagina = productores(30, 50);
    std::vector<int> uno(50), treinta(21);
    std::iota(uno.begin(), uno.end(), 1);
    std::iota(treinta.begin(), treinta.end(), 30);
    {
        SCOPED_TRACE("rptParcelasXProductor");
        comprobar(ListadoParcelas(ListadoParcelas::Formato::PorProductorSeguido, seguidos,
                                  QDate(2026, 3, 5)),
                  uno);
    }
    {
        SCOPED_TRACE("grouping's parcels");
        DatosProductores api;
        api.productores = seguidos.productores;
        comprobar(ListadoParcelas(api, QDate(2026, 3, 5)), uno);
    }
    {
        SCOPED_TRACE("rptExplotacionesXProductor");
        comprobar(
            ListadoParcelas(ListadoParcelas::Formato::PorProductor, porPagina, QDate(2026, 3, 5)),
            treinta);
    }
    for (int n = 36; n <= 41; ++n) {
        SCOPED_TRACE(n);
        DatosRecintos d;
        for (int i = 0; i < n; ++i) {
            d.filas.push_back(fila(i, 1));
            d.filas.back().municipio = QStringLiteral("Prod0");
        }
        comprobar(ListadoParcelas(std::move(d), QDate(2026, 3, 5)), {0});
    }
}

// A company's name, with no surnames, takes the room of their empty boxes in every producer
// listing and prints whole at its size, ending before the CIF/NIF; a name beside a surname keeps
// to its own box.
TEST(ListadosPdf, UnNombreSinApellidosOcupaSusCasillas) {
    struct Productor {
        const char *nombre, *apellido1, *apellido2;
    };
    const Productor productores[] = {
        {"S.A.T. Nº 1003 NUESTRA SEÑORA DEL ROCÍO", "", ""},
        {"SOCIEDAD AGRARIA DE TRANSFORMACIÓN 0", "", ""},
        {"COMUNIDAD DE BIENES HERMANOS", "", "GIL"},
        // Surnames stored as blanks print nothing: their boxes are as empty.
        {"SOCIEDAD AGRARIA DE TRANSFORMACIÓN 1", " ", "   "},
    };
    DatosProductoresExplo d;
    d.operador = Operador(QStringLiteral("B11111111"), QStringLiteral("Ana"), QStringLiteral("Gil"),
                          QVariant());
    for (const Productor& k : productores) {
        ProductorListado p;
        p.codigo = qint64(d.productores.size()) + 1;
        p.nombre = QString::fromUtf8(k.nombre);
        p.apellido1 = QString::fromUtf8(k.apellido1);
        p.apellido2 = QString::fromUtf8(k.apellido2);
        p.cifNif = QStringLiteral("F4100000%1").arg(p.codigo);
        p.filas = {fila(int(p.codigo), 1)};
        p.recintos = 1;
        p.total = TotalHectareas(1);
        d.productores.push_back(std::move(p));
    }
    DatosProductores api;
    api.productores = d.productores;
    using Fo = ListadoParcelas::Formato;
    const std::pair<const char*, std::shared_ptr<ListadoParcelas>> listados[] = {
        {"rptExplotacionesXProductor",
         std::make_shared<ListadoParcelas>(Fo::PorProductor, d, QDate(2026, 3, 5))},
        {"rptParcelasXProductor",
         std::make_shared<ListadoParcelas>(Fo::PorProductorSeguido, d, QDate(2026, 3, 5))},
        {"grouping's parcels", std::make_shared<ListadoParcelas>(api, QDate(2026, 3, 5))}};
    for (const auto& [nombre, listado] : listados) {
        SCOPED_TRACE(nombre);
        const PdfListado pdf(*listado);
        for (const ProductorListado& p : d.productores) {
            // One producer a page in the first layout.
            std::vector<test::Palabra> palabras;
            for (int i = 1; i <= listado->paginas() && !palabra(palabras, p.cifNif); ++i)
                palabras = test::palabrasPdf(pdf.ruta, i);
            const auto* cif = palabra(palabras, p.cifNif);
            ASSERT_TRUE(cif) << p.cifNif.toStdString();
            const auto linea = enLinea(palabras, cif->caja.center().y());
            QStringList antes;
            for (const auto& w : linea) {
                if (w.caja.left() >= cif->caja.left()) continue;
                EXPECT_LT(w.caja.right() + 1, cif->caja.left()) << w.texto.toStdString();
                antes << w.texto;
            }
            const QString esperado =
                QStringList{p.nombre, p.apellido1, p.apellido2}.join(QLatin1Char(' ')).simplified();
            EXPECT_EQ(antes.join(QLatin1Char(' ')), esperado);
            // Beside a surname the name ends in its own box, before the surname's.
            if (!p.apellido2.trimmed().isEmpty()) {
                const auto* apellido = palabra(linea, p.apellido2);
                ASSERT_TRUE(apellido);
                for (const auto& w : linea) {
                    if (w.caja.left() < apellido->caja.left()) {
                        EXPECT_LT(w.caja.right(), (1440 + 4410) / 20.0) << w.texto.toStdString();
                    }
                }
            }
        }
    }
}

// The operator line takes the blank left of its box before it is made smaller: a holder's long
// name prints whole, clear of the version label, and still ends at the box's right edge.
TEST(ListadosPdf, LaLineaDelOperadorOcupaElBlancoASuIzquierda) {
    const QString operador =
        Operador(QStringLiteral("12345678Z"), QString::fromUtf8("MARÍA DEL CARMEN"),
                 QString::fromUtf8("FERNÁNDEZ DE CÓRDOBA"), QString::fromUtf8("GARCÍA DE LA VEGA"));
    DatosRecintos recintos;
    recintos.operador = operador;
    recintos.filas = {fila(1, 1)};
    DatosProductoresExplo productores = tresProductores();
    productores.operador = operador;
    const std::pair<const char*, std::shared_ptr<ListadoParcelas>> listados[] = {
        {"rptRecintos", std::make_shared<ListadoParcelas>(recintos, QDate(2026, 3, 5))},
        {"rptExplotacionesXProductor",
         std::make_shared<ListadoParcelas>(ListadoParcelas::Formato::PorProductor, productores,
                                           QDate(2026, 3, 5))}};
    for (const auto& [nombre, listado] : listados) {
        SCOPED_TRACE(nombre);
        const PdfListado pdf(*listado);
        const auto palabras = test::palabrasPdf(pdf.ruta, 1);
        const auto* version = palabra(palabras, QStringLiteral("V2.0.1"));
        ASSERT_TRUE(version);
        QStringList textos;
        const auto linea = enLinea(palabras, version->caja.center().y());
        for (const auto& w : linea) {
            if (w.caja.left() <= version->caja.right()) continue;
            textos << w.texto;
            EXPECT_GT(w.caja.left(), version->caja.right() + 2) << w.texto.toStdString();
        }
        EXPECT_EQ(textos.join(QLatin1Char(' ')), operador.simplified());
        EXPECT_NEAR(linea.back().caja.right(), (1440 + 3600 + 5250) / 20.0, 6);
    }
}

}  // namespace
