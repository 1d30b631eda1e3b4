// "ANEXO I": the crops and totals of the request, and the two pages a user prints.
#include "app/Globales.h"
#include "reports/DisenoImpreso.h"
#include "reports/ImpresoOperador.h"
#include "support/BaseAbierta.h"

#include "Formularios.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace pi;

namespace {

class Registro : public ::testing::Test {
  protected:
    Registro() {
        sql("INSERT INTO REGLAMENTOS (C_REGLAMENTO, D_REGLAMENTO) VALUES (901, 'Olivar de mesa'), "
            "(902, 'Olivar'), (903, 'Cítricos')");
        sql("INSERT INTO PRODUCTOS (C_PRODUCTO, C_REGLAMENTO) VALUES ('P1', 901), ('P2', 902), "
            "('P3', 903), ('P4', 901)");
    }
    std::unique_ptr<rptRegistroOperador> ejecutar(const QString& tipo = QStringLiteral("O")) {
        auto r = std::make_unique<rptRegistroOperador>();
        r->titulo = QStringLiteral("ANEXO I");
        r->LetCodSoli(QStringLiteral("20"));
        r->LetTipoSoli(QStringLiteral("1"));
        r->LetTipoActividad(tipo);
        r->LetDigitoControl(QStringLiteral("54321"));
        r->ajustes[0] = 200;
        r->ajustes[1] = 600;
        r->ejecutar();
        return r;
    }
    void sql(const char* s) { base.bd().exec(QString::fromUtf8(s)); }
    void parcelas(const char* valores) {
        sql("DELETE FROM SOL_EXPLOTACIONES_AGRARIAS");
        if (*valores) parcelasMas(valores);
    }
    void parcelasMas(const char* valores) {
        base.bd().exec(QStringLiteral("INSERT INTO SOL_EXPLOTACIONES_AGRARIAS (CI_SOLICITUD, "
                                      "N_SUPERFICIE, C_UNIDAD, CI_PRODUCTOR) VALUES %1")
                           .arg(QString::fromUtf8(valores)));
    }
    // `n` crop groups of long names, each of its own product; the rows of the handling
    // activities that declare them, in order.
    QStringList muchosGrupos(int n) {
        QStringList filas;
        for (int i = 1; i <= n; ++i) {
            base.bd().execute(
                QStringLiteral("INSERT INTO REGLAMENTOS (C_REGLAMENTO, D_REGLAMENTO) "
                               "VALUES (?, ?)"),
                {910 + i, QStringLiteral("Frutales de hueso y de pepita de secano %1").arg(i)});
            base.bd().execute(
                QStringLiteral("INSERT INTO PRODUCTOS (C_PRODUCTO, C_REGLAMENTO) VALUES (?, ?)"),
                {QStringLiteral("Q%1").arg(i), 910 + i});
            filas << QStringLiteral("(20, %1, 'Q%2')").arg(910 + i).arg(i);
        }
        return filas;
    }
    void actividades(const char* tabla, const char* valores) {
        base.bd().exec(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(tabla)));
        if (*valores)
            base.bd().exec(
                QStringLiteral("INSERT INTO %1 (CI_SOLICITUD, C_REGLAMENTO, C_PRODUCTO) VALUES %2")
                    .arg(QString::fromLatin1(tabla), QString::fromUtf8(valores)));
    }

    test::BaseAbierta base{"reports/solicitudes.sql"};
    test::GuionInstalado guion;
};

TEST_F(Registro, CropsSurfaceAndProducers) {
    struct Caso {
        const char* tipo;
        const char* actividades;  // of the table of the kind
        const char* parcelas;
        const char* cultivos;
        const char* superficie;
        const char* productores;
    };
    const Caso casos[] = {
        {"O", "(20, 903, 'P3')", "(20, 2, 'HAS.', 1), (20, 5000, 'M2', 1)", "Cítricos", "2,5", "1"},
        {"O", "", "(20, 1, 'HAS.', 1), (20, 1, 'M2', 2)", "", "1,0001", "2"},
        {"O", "(20, 903, 'P3')", "(20, 1, 'HAS.', 7), (20, 1, 'HAS.', 8), (20, 1, 'HAS.', 7)",
         "Cítricos", "3", "2"},
        // One crop group from two activities; a name inside an earlier one is still its own.
        {"O", "(20, 901, 'P1'), (20, 903, 'P3'), (20, 901, 'P4'), (20, 902, 'P2')",
         "(20, 1, 'HAS.', 1)", "Olivar de mesa, Cítricos, Olivar", "1", "1"},
        // A product or crop group missing from the code tables adds nothing.
        {"O", "(20, 903, 'NO'), (20, 999, 'P3'), (20, 902, 'P2')", "(20, 1, 'HAS.', 1)", "Olivar",
         "1", "1"},
        // Under one square metre: never an exponent.
        {"O", "", "(20, 0.5, 'M2', 1)", "", "0,00005", "1"},
        {"O", "", "(20, 0.1, 'HAS.', 1), (20, 0.2, 'HAS.', 1)", "", "0,3", "1"},
        // Every stored decimal of either unit, never cut nor rounded.
        {"O", "", "(20, 1234.567891, 'HAS.', 1)", "", "1234,567891", "1"},
        {"O", "", "(20, 0.333333, 'HAS.', 1), (20, 0.333333, 'HAS.', 1), (20, 0.333334, 'HAS.', 1)",
         "", "1", "1"},
        {"O", "", "(20, 12.345678, 'HAS.', 1), (20, 0.5, 'M2', 1)", "", "12,345728", "1"},
        {"O", "", "(20, 0.000001, 'HAS.', 1)", "", "0,000001", "1"},
        // Hectares in any case and between spaces; no unit is square metres.
        {"O", "", "(20, 2, ' has. ', 1), (20, 5000, NULL, 1)", "", "2,5", "1"},
        // No parcels: both totals stay "-", with no report.
        {"O", "(20, 903, 'P3')", "", "Cítricos", "-", "-"},
        // A handling request: its handling crops, no totals.
        {"M", "(20, 902, 'P2'), (20, 901, 'P1')", "(20, 1, 'HAS.', 1)", "Olivar, Olivar de mesa",
         "-", "-"},
        // Another request's rows are not this one's.
        {"O", "(21, 903, 'P3')", "(21, 1, 'HAS.', 1)", "", "-", "-"},
    };
    for (const Caso& k : casos) {
        const bool o = QLatin1String(k.tipo) == QLatin1String("O");
        actividades(o ? "SOL_ACTIVIDADES" : "SOL_ACTIVIDADES_M", k.actividades);
        actividades(o ? "SOL_ACTIVIDADES_M" : "SOL_ACTIVIDADES", "(20, 903, 'P3')");
        parcelas(k.parcelas);
        const auto r = ejecutar(QString::fromLatin1(k.tipo));
        EXPECT_EQ(r->texto(QStringLiteral("txtProducto1")), QString::fromUtf8(k.cultivos))
            << k.actividades;
        EXPECT_EQ(r->texto(QStringLiteral("txtTotalSuperficie")), QString::fromUtf8(k.superficie))
            << k.parcelas;
        EXPECT_EQ(r->texto(QStringLiteral("txtTotalProductores")), QString::fromUtf8(k.productores))
            << k.parcelas;
    }
}

TEST_F(Registro, CertificationBodyAndAuditDate) {
    struct Caso {
        const char* cambio;
        const char* codigo;
        const char* entidad;
        const char* auditoria;
    };
    const Caso casos[] = {
        {"F_AUDITORIA = '2016-01-20'", "EC-01", "Agrocertifica Brenovia, S.L.", "20/01/2016"},
        {"C_ENTIDAD_CERT = '', F_AUDITORIA = '1899-12-30'", "", "", ""},
        {"C_ENTIDAD_CERT = NULL, F_AUDITORIA = NULL", "", "", ""},
    };
    for (const Caso& k : casos) {
        base.bd().exec(QStringLiteral("UPDATE SOLICITUDES SET %1 WHERE CI_SOLICITUD = 20")
                           .arg(QString::fromLatin1(k.cambio)));
        const auto r = ejecutar();
        EXPECT_EQ(r->texto(QStringLiteral("txtCodEntCert")), QString::fromUtf8(k.codigo))
            << k.cambio;
        EXPECT_EQ(r->texto(QStringLiteral("txtEntCert")), QString::fromUtf8(k.entidad));
        EXPECT_EQ(r->texto(QStringLiteral("txtFechaAuditoria")), QString::fromUtf8(k.auditoria));
    }
}

TEST_F(Registro, AFailedReadIsReportedAndKeepsTheTotals) {
    actividades("SOL_ACTIVIDADES", "(20, 903, 'P3')");
    sql("DROP TABLE SOL_EXPLOTACIONES_AGRARIAS");
    guion->esperaError(QStringLiteral("rptRegistroOperador LeerActividades"));
    const auto r = ejecutar();
    EXPECT_FALSE(r->completo());
    EXPECT_EQ(r->texto(QStringLiteral("txtProducto1")), QStringLiteral("Cítricos"));
    EXPECT_EQ(r->texto(QStringLiteral("txtTotalSuperficie")), QStringLiteral("-"));
}

// Summed in binary floating point, 1,666 parcels of 1.234,5 m² and 3,334 of 1,25 ha give
// 4373,16770000007, cut in its box; with a millionth of a hectare more the total is exact to
// that millionth and prints whole inside the box.
TEST_F(Registro, TheTotalSurfaceIsExactAndWholeInItsBox) {
    parcelas("");
    sql("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) "
        "INSERT INTO SOL_EXPLOTACIONES_AGRARIAS (CI_SOLICITUD, N_SUPERFICIE, C_UNIDAD, "
        "CI_PRODUCTOR) SELECT 20, CASE WHEN i <= 3334 THEN 1.25 ELSE 1234.5 END, "
        "CASE WHEN i <= 3334 THEN 'HAS.' ELSE 'M2' END, i % 3 FROM n");
    parcelasMas("(20, 0.000001, 'HAS.', 0)");
    const auto r = ejecutar();
    EXPECT_EQ(r->texto(QStringLiteral("txtTotalSuperficie")), QStringLiteral("4373,167701"));
    EXPECT_EQ(r->texto(QStringLiteral("txtTotalProductores")), QStringLiteral("3"));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("total.pdf"));
    ASSERT_TRUE(report::escribirPdf(*r, pdf));
    QRectF caja;
    for (const report::Elemento& e : r->diseno())
        if (e.nombre == QLatin1String("txtTotalSuperficie")) caja = test::cajaEnPuntos(e, *r);
    QStringList enLaCaja;
    for (const test::Palabra& p : test::palabrasPdf(pdf, 1))
        if (caja.contains(p.caja.center())) {
            enLaCaja << p.texto;
            EXPECT_GE(p.caja.left(), caja.left() - 0.5) << p.texto.toStdString();
            EXPECT_LE(p.caja.right(), caja.right() + 0.5) << p.texto.toStdString();
        }
    EXPECT_EQ(enLaCaja, QStringList{QStringLiteral("4373,167701")});
}

// The crop groups page 1 holds print there whole, never split across lines: on the line of its
// box, then on further lines below the totals sentence, down the room the page leaves (all of
// them there when the first is too long for the box's line, rather than every group smaller),
// then smaller, down to the legible size; never cut and never past that room. No further line
// shares its line with another text of the page, as one beside "... ha y - productores." would.
TEST_F(Registro, EveryDeclaredCropGroupPrintsWholeOnLinesOfItsOwn) {
    sql("INSERT INTO REGLAMENTOS (C_REGLAMENTO, D_REGLAMENTO) VALUES (904, 'Hortícolas al aire "
        "libre'), (905, 'Frutales de hueso'), (906, 'Hortícolas protegidos'), (907, 'Cereales de "
        "invierno')");
    sql("INSERT INTO PRODUCTOS (C_PRODUCTO, C_REGLAMENTO) VALUES ('P5', 904), ('P6', 905), "
        "('P7', 906), ('P8', 907)");
    // First groups too long for the box's line: the list starts below the totals sentence.
    sql("INSERT INTO REGLAMENTOS (C_REGLAMENTO, D_REGLAMENTO) VALUES (908, 'Frutos secos de "
        "secano y de regadío: almendro, avellano y nogal'), (909, 'Frutales de hueso y de "
        "pepita de secano y de regadío: melocotonero y ciruelo')");
    sql("INSERT INTO PRODUCTOS (C_PRODUCTO, C_REGLAMENTO) VALUES ('P9', 908), ('P10', 909)");
    // Groups of long names: more than the room holds at the field's size.
    const QStringList muchas = muchosGrupos(60);
    const auto primeras = [&](int n) { return muchas.mid(0, n).join(QStringLiteral(", ")); };
    struct Caso {
        QString actividades;
        enum { Entera, Menor } tamano;
    };
    const Caso casos[] = {
        {"(20, 902, 'P2')", Caso::Entera},
        {"(20, 902, 'P2'), (20, 904, 'P5')", Caso::Entera},
        {"(20, 902, 'P2'), (20, 904, 'P5'), (20, 905, 'P6')", Caso::Entera},
        {"(20, 902, 'P2'), (20, 904, 'P5'), (20, 905, 'P6'), (20, 906, 'P7')", Caso::Entera},
        {"(20, 902, 'P2'), (20, 904, 'P5'), (20, 905, 'P6'), (20, 906, 'P7'), (20, 907, 'P8')",
         Caso::Entera},
        {primeras(12), Caso::Entera},
        {"(20, 908, 'P9'), (20, 902, 'P2'), (20, 904, 'P5')", Caso::Entera},
        {"(20, 909, 'P10'), (20, 902, 'P2'), (20, 905, 'P6'), (20, 908, 'P9')", Caso::Entera},
        {"(20, 909, 'P10')", Caso::Entera},
        {primeras(25), Caso::Entera},
        {primeras(40), Caso::Menor},
        {primeras(50), Caso::Menor},
    };
    QTemporaryDir dir;
    double alto = 0;
    for (const Caso& k : casos) {
        actividades("SOL_ACTIVIDADES_M", k.actividades.toUtf8().constData());
        const auto r = ejecutar(QStringLiteral("M"));
        // A comma inside a group's name is followed by an unbreakable blank, which reads back as
        // any blank.
        const QString guardados = r->texto(QStringLiteral("txtProducto1"));
        QStringList grupos = guardados.split(QStringLiteral(", "));
        ASSERT_EQ(grupos.size(), k.actividades.count(QLatin1Char('(')));
        for (QString& g : grupos) g.replace(QChar(0xA0), QLatin1Char(' '));
        const QString cultivos = grupos.join(QStringLiteral(", "));
        const QString pdf = dir.filePath(QStringLiteral("cultivos.pdf"));
        ASSERT_TRUE(report::escribirPdf(*r, pdf));
        const report::Elemento* campo = nullptr;
        for (const report::Elemento& e : r->diseno())
            if (e.nombre == QLatin1String("txtProducto1")) campo = &e;
        const auto sitios = test::sitiosEnPuntos(*campo, *r);
        const auto todas = test::palabrasPdf(pdf, 1);
        const auto palabras = test::enOrdenDeLectura(todas, sitios);
        QStringList impresas;
        double menor = 100;
        // The list's lines, as their words' spans from top to foot.
        std::vector<std::pair<QRectF, QStringList>> lineas;
        for (const test::Palabra& p : palabras) {
            impresas << p.texto;
            menor = std::min(menor, p.caja.height());
            EXPECT_TRUE(test::enSuSitio(p, sitios, true)) << p.texto.toStdString();
            if (lineas.empty() ||
                std::abs(lineas.back().first.center().y() - p.caja.center().y()) > 2)
                lineas.push_back({p.caja, {}});
            lineas.back().first |= p.caja;
            lineas.back().second << p.texto;
        }
        EXPECT_EQ(impresas.join(QLatin1Char(' ')), cultivos);
        // Each line holds the next groups, whole.
        qsizetype siguiente = 0;
        for (size_t i = 0; i < lineas.size(); ++i) {
            const auto& [linea, texto] = lineas[i];
            QString enLinea = texto.join(QLatin1Char(' '));
            for (QString resto = enLinea; !resto.isEmpty() && siguiente < grupos.size();
                 ++siguiente) {
                const QString& grupo = grupos[siguiente];
                const bool entero = resto == grupo || resto.startsWith(grupo + QLatin1Char(','));
                ASSERT_TRUE(entero) << "split: \"" << enLinea.toStdString() << '"';
                resto = resto.mid(grupo.size() + 1).trimmed();
            }
            // The box's own line is the statement's.
            if (i == 0 && sitios.front().top() < linea.center().y() &&
                linea.center().y() < sitios.front().bottom())
                continue;
            for (const test::Palabra& p : todas) {
                if (std::any_of(palabras.begin(), palabras.end(),
                                [&](const test::Palabra& q) { return q.caja == p.caja; }))
                    continue;
                const bool comparte =
                    (p.caja.top() < linea.center().y() && linea.center().y() < p.caja.bottom()) ||
                    (linea.top() < p.caja.center().y() && p.caja.center().y() < linea.bottom());
                EXPECT_FALSE(comparte) << '"' << p.texto.toStdString() << "\" on the line of \""
                                       << enLinea.toStdString() << '"';
            }
        }
        // Sizes by the height of a word at the field's own size, the first case's.
        if (alto == 0) alto = menor;
        const double legible = alto * report::kPuntosLegibles / campo->puntos;
        switch (k.tamano) {
            case Caso::Entera:
                EXPECT_NEAR(menor, alto, 0.01) << cultivos.toStdString();
                break;
            case Caso::Menor:
                EXPECT_LT(menor, alto - 0.01);
                EXPECT_GE(menor, legible - 0.01);
                break;
        }
    }
}

// However many crop groups a handling request declares, every one prints, in order and at the
// legible size or more, read back from the PDF at its writer's own resolution: page 1 takes them
// down the room it leaves below the totals sentence, to the blank form's foot, clear of every
// other text and field of the page; what it cannot hold there at the legible size goes on over
// further sheets, after the note naming the sheet, as the texts of "ANEXO VI" do, each sheet
// headed with the form, its number and the holder.
TEST_F(Registro, EveryCropGroupPrintsLegibleOnPage1OrOnTheSheetItsNoteNames) {
    struct Caso {
        int grupos;
        int hojas;  // further sheets
    };
    const Caso casos[] = {{50, 0}, {60, 0}, {150, 1}, {250, 2}};
    const QStringList filas = muchosGrupos(250);
    QTemporaryDir dir;
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.grupos);
        actividades("SOL_ACTIVIDADES_M", filas.mid(0, k.grupos).join(", ").toUtf8().constData());
        const auto r = ejecutar(QStringLiteral("M"));
        const QString pdf = dir.filePath(QStringLiteral("anexo1_%1.pdf").arg(k.grupos));
        ASSERT_TRUE(report::escribirPdf(*r, pdf));
        ASSERT_EQ(r->paginas(), 2 + k.hojas);
        QStringList grupos;
        for (int i = 1; i <= k.grupos; ++i)
            grupos << QStringLiteral("Frutales de hueso y de pepita de secano %1").arg(i);
        EXPECT_EQ(test::leidoConHojas(*r, pdf, QStringLiteral("txtProducto1"),
                                      QStringLiteral("Cultivos")),
                  grupos.join(QStringLiteral(", ")));
        for (int hoja = 1; hoja <= k.hojas; ++hoja) {
            QStringList palabras;
            for (const test::Palabra& p :
                 test::enOrdenDeLectura(test::palabrasPdf(pdf, hoja + 2), {QRectF(0, 0, 1e4, 1e4)}))
                palabras << p.texto;
            const QString pagina = palabras.join(QLatin1Char(' '));
            for (const QString& cabecera :
                 {QStringLiteral("ANEXO I DECLARACIÓN RESPONSABLE"),
                  QStringLiteral("Hoja adicional %1 de %2").arg(hoja).arg(k.hojas),
                  r->texto(QStringLiteral("txtNombreTit1")), r->texto(QStringLiteral("txtNIF"))})
                EXPECT_TRUE(pagina.contains(cabecera))
                    << cabecera.toStdString() << " not in " << pagina.toStdString();
        }

        // Page 1: the list's words inside the page's blank form, over no other word nor item.
        const report::Elemento& lista = impreso::elementoDe(r->diseno(), "txtProducto1");
        const auto todas = test::palabrasPdf(pdf, 1);
        const auto enLista = test::enOrdenDeLectura(todas, test::sitiosEnPuntos(lista, *r));
        ASSERT_FALSE(enLista.empty());
        const report::Elemento& hoja1 = impreso::elementoDe(r->diseno(), "Image1");
        const double pie = test::cajaEnPuntos(hoja1, *r).bottom();
        for (const test::Palabra& p : enLista) {
            EXPECT_LE(p.caja.bottom(), pie) << p.texto.toStdString();
            for (const test::Palabra& q : todas)
                if (std::none_of(enLista.begin(), enLista.end(),
                                 [&](const test::Palabra& l) { return l.caja == q.caja; })) {
                    EXPECT_FALSE(q.caja.adjusted(0.3, 0.3, -0.3, -0.3).intersects(p.caja))
                        << p.texto.toStdString() << " over " << q.texto.toStdString();
                }
            for (const report::Elemento& e : r->diseno()) {
                if (e.caja.top() >= r->altoPagina() || &e == &lista ||
                    e.tipo == report::TipoElemento::Imagen ||
                    e.tipo == report::TipoElemento::Mascara)
                    continue;
                EXPECT_FALSE(
                    test::cajaEnPuntos(e, *r).adjusted(0.3, 0.3, -0.3, -0.3).intersects(p.caja))
                    << p.texto.toStdString() << " over " << e.nombre.toStdString();
            }
        }
    }
}

// A crop group whose name holds a comma is one group: the list never breaks its line there,
// where it would read as two groups.
TEST_F(Registro, ACropGroupWithACommaInItsNameStaysOnOneLine) {
    const QString coma =
        QString::fromUtf8("Frutos secos de secano y de regadío: almendro, avellano y nogal");
    QStringList grupos;
    for (int i = 1; i <= 8; ++i) {
        grupos << (i == 4 ? coma
                          : QString::fromUtf8("Hortícolas de invierno en regadío %1").arg(i));
        base.bd().execute(
            QStringLiteral("INSERT INTO REGLAMENTOS (C_REGLAMENTO, D_REGLAMENTO) VALUES (?, ?)"),
            {920 + i, grupos.last()});
        base.bd().execute(
            QStringLiteral("INSERT INTO PRODUCTOS (C_PRODUCTO, C_REGLAMENTO) VALUES (?, ?)"),
            {QStringLiteral("C%1").arg(i), 920 + i});
        base.bd().execute(QStringLiteral("INSERT INTO SOL_ACTIVIDADES (CI_SOLICITUD, "
                                         "C_REGLAMENTO, C_PRODUCTO) VALUES (20, ?, ?)"),
                          {920 + i, QStringLiteral("C%1").arg(i)});
    }
    parcelas("(20, 1, 'HAS.', 1)");
    const auto r = ejecutar();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("cultivos.pdf"));
    ASSERT_TRUE(report::escribirPdf(*r, pdf));
    const auto palabras = test::enOrdenDeLectura(
        test::palabrasPdf(pdf, 1),
        test::sitiosEnPuntos(impreso::elementoDe(r->diseno(), "txtProducto1"), *r));
    QStringList impresas;
    const test::Palabra *antes = nullptr, *despues = nullptr;
    for (const test::Palabra& p : palabras) {
        impresas << p.texto;
        if (p.texto == QLatin1String("almendro,")) antes = &p;
        if (p.texto == QLatin1String("avellano")) despues = &p;
    }
    EXPECT_EQ(impresas.join(QLatin1Char(' ')), grupos.join(QStringLiteral(", ")));
    ASSERT_TRUE(antes && despues);
    EXPECT_NEAR(antes->caja.center().y(), despues->caja.center().y(), 1);
}

// Three parcels of 99999,999999 ha and one of 999999,999999 m2 add up to a total of 17
// characters, wider than its box: it prints whole at its size over the blank after its caption,
// clear of the caption and of "ha y" after it.
TEST_F(Registro, TheLongestTotalPrintsWholeBesideItsBox) {
    parcelas(
        "(20, 99999.999999, 'HAS.', 1), (20, 99999.999999, 'HAS.', 2), "
        "(20, 99999.999999, 'HAS.', 3), (20, 999999.999999, 'M2', 1)");
    const auto r = ejecutar();
    const QString total = QStringLiteral("300099,9999969999");
    ASSERT_EQ(r->texto(QStringLiteral("txtTotalSuperficie")), total);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("total.pdf"));
    ASSERT_TRUE(report::escribirPdf(*r, pdf));
    const report::Elemento* campo = nullptr;
    for (const report::Elemento& e : r->diseno())
        if (e.nombre == QLatin1String("txtTotalSuperficie")) campo = &e;
    const auto palabras = test::palabrasPdf(pdf, 1);
    const auto impresas = test::enOrdenDeLectura(palabras, test::sitiosEnPuntos(*campo, *r));
    ASSERT_EQ(impresas.size(), 1u);
    const test::Palabra& impresa = impresas.front();
    EXPECT_EQ(impresa.texto, total);
    EXPECT_GT(impresa.caja.width(), test::cajaEnPuntos(*campo, *r).width());
    // At its size, the certification body's code's (8 points as well).
    const auto codigo = std::find_if(palabras.begin(), palabras.end(), [](const test::Palabra& p) {
        return p.texto == QLatin1String("EC-01");
    });
    ASSERT_NE(codigo, palabras.end());
    EXPECT_NEAR(impresa.caja.height(), codigo->caja.height(), 0.01);
    // Its neighbours on the line: "de" ends the caption before it, "ha" follows it.
    int vecinas = 0;
    for (const test::Palabra& p : palabras) {
        if (p.caja.top() >= impresa.caja.bottom() || p.caja.bottom() <= impresa.caja.top())
            continue;
        if (p.texto == QLatin1String("de")) {
            ++vecinas;
            EXPECT_LT(p.caja.right(), impresa.caja.left());
        }
        if (p.texto == QLatin1String("ha")) {
            ++vecinas;
            EXPECT_GT(p.caja.left(), impresa.caja.right());
        }
    }
    EXPECT_EQ(vecinas, 2);
}

TEST_F(Registro, PrintsTwoA4PagesWithEachFieldInItsBoxAndABarcodeOnEach) {
    sql("UPDATE SOLICITUDES SET F_AUDITORIA = '2016-01-20' WHERE CI_SOLICITUD = 20");
    actividades("SOL_ACTIVIDADES", "(20, 903, 'P3'), (20, 902, 'P2')");
    parcelas("(20, 2, 'HAS.', 1), (20, 5000, 'M2', 2)");
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("anexo1.pdf"));
    const auto r = ejecutar();
    ASSERT_TRUE(report::escribirPdf(*r, pdf));
    const QString info = test::salidaDe(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n"))))
        << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("(A4)"))) << info.toStdString();

    // Page 2 holds the date line and the signatory; page 1 all the rest.
    for (const report::Elemento& e : r->diseno())
        if (e.tipo == report::TipoElemento::Texto) {
            EXPECT_FALSE(r->texto(e.nombre).isEmpty()) << e.nombre.toStdString();
        }
    EXPECT_EQ(test::camposEnSuSitio(*r, pdf), (std::vector<int>{26, 2}));
    EXPECT_EQ(test::barrasPorPagina(pdf, 2, dir.path()), (QStringList{"54321", "54321"}));
}

TEST(PaginaBlanca, NoLabelOfTheRegistrationPagesOverlapsAFieldBox) {
    const rptRegistroOperador forma;
    test::sinRotulosEnCampos(PaginaBlancaRegistro1(), 0, forma);
    test::sinRotulosEnCampos(PaginaBlancaRegistro2(), 16157, forma);
}

}  // namespace
