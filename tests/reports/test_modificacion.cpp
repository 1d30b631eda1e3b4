// "ANEXO VI": the declaration's ticks and texts, and the two pages a user prints.
#include "app/Globales.h"
#include "reports/ImpresoOperador.h"
#include "support/BaseAbierta.h"

#include "Formularios.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace pi;

namespace {

const QStringList kMarcas = {"T_CHECKESTATUTOS", "T_CHECKCONSEJO",   "T_CHECKREPRESENTANTE",
                             "T_CHECKSOCIALES",  "T_CHECKPRODUCTORES", "T_CHECKPARCELAS",
                             "T_CHECKSSTT",      "T_CHECKENTIDADCERT", "T_CHECKCULTIVOS",
                             "T_CHECKOTRAS",     "T_DOCESTATUTOS",   "T_DOCCONSEJO",
                             "T_DOCREPRESENTANTE", "T_DOCCONTRATO",  "T_DOCZERVAMOVIL",
                             "T_DOCAUDITORIA",   "T_DOCSSTT",        "T_DOCOTRAS"};

class Modificacion : public ::testing::Test {
  protected:
    std::unique_ptr<rptModificacionOperador> ejecutar() {
        auto r = std::make_unique<rptModificacionOperador>();
        r->titulo = QStringLiteral("ANEXO VI");
        r->LetCodSoli(QStringLiteral("20"));
        r->LetTipoActividad(QStringLiteral("O"));
        r->LetDigitoControl(QStringLiteral("67890"));
        r->ajustes[0] = 200;
        r->ajustes[1] = 600;
        r->ejecutar();
        return r;
    }
    // A declaration row with every mark `marca` (a Null QVariant for Null) and these texts.
    void declaracion(const QVariant& marca, const QVariant& otras = {},
                     const QVariant& modificaciones = {}, const QVariant& otras2 = {}) {
        base.bd().exec(QStringLiteral("DELETE FROM SOL_PARAMETROS_DOC_MODIFICACION"));
        QStringList columnas = kMarcas;
        columnas << "T_OTRAS" << "T_MODIFICACIONES" << "T_OTRAS2" << "CI_SOLICITUD";
        QVariantList valores(kMarcas.size(), marca);
        valores << otras << modificaciones << otras2 << 20;
        base.bd().execute(QStringLiteral("INSERT INTO SOL_PARAMETROS_DOC_MODIFICACION (%1) VALUES "
                                         "(%2)")
                              .arg(columnas.join(QLatin1Char(',')),
                                   QStringList(columnas.size(), QStringLiteral("?"))
                                       .join(QLatin1Char(','))),
                          valores);
    }
    // The declaration's ticks that print "x".
    static int marcadas(const ImpresoOperador& r) {
        int n = 0;
        for (const report::Elemento& e : r.diseno())
            if (e.tipo == report::TipoElemento::Marca && e.nombre.startsWith(QLatin1String("SS")) &&
                r.texto(e.nombre) == QLatin1String("x"))
                ++n;
        return n;
    }

    test::BaseAbierta base{"reports/solicitudes.sql"};
    test::GuionInstalado guion;
};

TEST_F(Modificacion, TicksOnlyASetMarkAndPrintsTheTexts) {
    struct Caso {
        QVariant marca;
        int ticks;
    };
    const Caso casos[] = {{"S", 18}, {"N", 0}, {QVariant(), 0}, {"", 0}, {"X", 18}};
    for (const Caso& k : casos) {
        declaracion(k.marca, "Otra", "Cambio de parcelas", "Plano");
        const auto r = ejecutar();
        EXPECT_EQ(marcadas(*r), k.ticks) << k.marca.toString().toStdString();
        EXPECT_EQ(r->texto(QStringLiteral("txtModificaciones")),
                  QStringLiteral("Cambio de parcelas"));
        EXPECT_EQ(r->texto(QStringLiteral("txtOtras2")), QStringLiteral("Plano"));
    }
    // Null texts print empty and the rest of the fill goes on.
    declaracion("S");
    auto r = ejecutar();
    EXPECT_EQ(r->texto(QStringLiteral("txtOtras")), QString());
    EXPECT_EQ(marcadas(*r), 18);
    EXPECT_EQ(r->texto(QStringLiteral("txtFdo1")), QStringLiteral("PEREZ RUIZ, ANA"));
    // No row: nothing declared.
    base.bd().exec(QStringLiteral("DELETE FROM SOL_PARAMETROS_DOC_MODIFICACION"));
    r = ejecutar();
    EXPECT_EQ(marcadas(*r), 0);
    EXPECT_EQ(r->texto(QStringLiteral("txtModificaciones")), QString());
}

TEST_F(Modificacion, PrintsTwoA4PagesWithTicksInTheirBoxesAndABarcodeOnEach) {
    // As long as the box holds, once smaller.
    QString largo;
    for (int i = 0; i < 100; ++i) largo += QStringLiteral("modificación%1 ").arg(i);
    declaracion("S", "Otra", largo, "Plano");
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("anexo6.pdf"));
    const auto r = ejecutar();
    ASSERT_TRUE(report::escribirPdf(*r, pdf));
    const QString info = test::salidaDe(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n"))))
        << info.toStdString();
    // Page 1: register number, campaign, holder, representative, notification address; page
    // 2: the three free texts, the date line and the signatory.
    EXPECT_EQ(test::camposEnSuSitio(*r, pdf), (std::vector<int>{21, 5}));
    EXPECT_EQ(test::barrasPorPagina(pdf, 2, dir.path()), (QStringList{"67890", "67890"}));

    // Every tick inside its box on page 2; the long text's words all inside its own, every one.
    const auto palabras = test::palabrasPdf(pdf, 2);
    int ticks = 0;
    QRectF caja;
    for (const report::Elemento& e : r->diseno()) {
        report::Elemento enPagina = e;
        enPagina.caja.translate(0, -r->altoPagina());
        if (e.nombre == QLatin1String("txtModificaciones"))
            caja = test::cajaEnPuntos(enPagina, *r);
        if (e.tipo != report::TipoElemento::Marca || !e.nombre.startsWith(QLatin1String("SS")))
            continue;
        const QRectF marca = test::cajaEnPuntos(enPagina, *r);
        for (const test::Palabra& p : palabras)
            if (p.texto == QLatin1String("x") && marca.contains(p.caja.center())) ++ticks;
    }
    EXPECT_EQ(ticks, 18);
    int dentro = 0;
    for (const test::Palabra& p : palabras) {
        if (!p.texto.startsWith(QStringLiteral("modificación"))) continue;
        EXPECT_TRUE(caja.adjusted(-0.5, -0.5, 0.5, 0.5).contains(p.caja)) << p.texto.toStdString();
        ++dentro;
    }
    EXPECT_EQ(dentro, 100);
}

// The free texts print as stored: each stored line (after CR LF, LF or CR) starts a new line
// of its box.
TEST_F(Modificacion, FreeTextsKeepTheirStoredLines) {
    declaracion("S", QString::fromUtf8("Uno\nDos"),
                QString::fromUtf8("Primera línea.\r\nSegunda línea.\nTercera línea."),
                QString::fromUtf8("Plano\rMemoria"));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("anexo6.pdf"));
    const auto r = ejecutar();
    ASSERT_TRUE(report::escribirPdf(*r, pdf));
    const auto palabras = test::palabrasPdf(pdf, 2);
    struct Caso {
        const char* campo;
        QStringList lineas;  // each line's first word
    };
    const Caso casos[] = {{"txtModificaciones", {"Primera", "Segunda", "Tercera"}},
                          {"txtOtras", {"Uno", "Dos"}},
                          {"txtOtras2", {"Plano", "Memoria"}}};
    for (const Caso& k : casos) {
        QRectF caja;
        for (const report::Elemento& e : r->diseno())
            if (e.nombre == QLatin1String(k.campo)) {
                report::Elemento enPagina = e;
                enPagina.caja.translate(0, -r->altoPagina());
                caja = test::cajaEnPuntos(enPagina, *r);
            }
        // Each line starts at the box's left edge, one below the other.
        double arriba = -1;
        for (const QString& primera : k.lineas) {
            const test::Palabra* encontrada = nullptr;
            for (const test::Palabra& p : palabras)
                if (p.texto == primera && caja.contains(p.caja.center())) encontrada = &p;
            ASSERT_TRUE(encontrada) << k.campo << " " << primera.toStdString();
            EXPECT_NEAR(encontrada->caja.left(), caja.left(), 1) << primera.toStdString();
            EXPECT_GT(encontrada->caja.top(), arriba + 5) << primera.toStdString();
            arriba = encontrada->caja.top();
        }
    }
}

// Every word of the declaration's three free texts reaches the paper, in order and at the legible
// size or more, read back from the PDF as written, at its writer's own resolution: in its box on
// page 2 and, when the box cannot hold it, under its caption on the further sheet the box's note
// names, and on from there. A declaration pasted with tabs takes the lines on paper its split
// counted.
TEST_F(Modificacion, EveryWordOfTheFreeTextsPrintsOnPage2OrItsFurtherSheets) {
    const QString otras = test::largo(1200, "Otras modificaciones del operador y de sus socios "),
                  otras2 = test::largo(1200, "Documentos del registro mercantil y actas ");
    struct Caso {
        const char* nombre;
        QString otras, modificaciones, otras2;
        int paginas;
    };
    const Caso casos[] = {
        {"12 lines with tabs", "Otra", test::declaracionConTabuladores(12), "Plano", 2},
        {"25 lines with tabs", "", test::declaracionConTabuladores(25), "", 3},
        {"long others", otras, "Cambio de parcelas", otras2, 3},
        {"all long", otras, test::declaracionConTabuladores(60), otras2, 4},
    };
    // Each free text and the caption it goes on under.
    const std::pair<const char*, const char*> rotulos[] = {
        {"txtOtras", "Otras modificaciones"},
        {"txtModificaciones", "Modificaciones que se declaran y sus motivos"},
        {"txtOtras2", "Otros documentos que se adjuntan"},
    };
    const QString seguida = QStringLiteral(" (continuación):");
    static const QRegularExpression nota(
        QString::fromUtf8(" \\(continúa en la hoja adicional (\\d+)\\)$"));
    QTemporaryDir dir;
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        declaracion("S", k.otras, k.modificaciones, k.otras2);
        const auto r = ejecutar();
        const QString pdf = dir.filePath(QStringLiteral("anexo6.pdf"));
        ASSERT_TRUE(report::escribirPdf(*r, pdf));
        EXPECT_EQ(r->paginas(), k.paginas);
        const auto unidas = [](const std::vector<test::Palabra>& ps) {
            QStringList t;
            for (const test::Palabra& p : ps) {
                t << p.texto;
                EXPECT_GE(p.caja.height(), report::kPuntosLegibles) << p.texto.toStdString();
            }
            return t.join(QLatin1Char(' '));
        };
        // The further sheets, each as its words read.
        QStringList hojas;
        for (int pagina = 3; pagina <= r->paginas(); ++pagina)
            hojas << unidas(test::enOrdenDeLectura(test::palabrasPdf(pdf, pagina),
                                                   {QRectF(0, 0, 1e4, 1e4)}));
        const auto page2 = test::palabrasPdf(pdf, 2);
        for (const auto& [campo, rotulo] : rotulos) {
            SCOPED_TRACE(campo);
            const QString guardado = campo == QLatin1String("txtOtras")           ? k.otras
                                     : campo == QLatin1String("txtModificaciones") ? k.modificaciones
                                                                                   : k.otras2;
            std::vector<QRectF> caja;
            for (const report::Elemento& e : r->diseno())
                if (e.nombre == QLatin1String(campo)) caja = test::sitiosEnPuntos(e, *r);
            QString parte = unidas(test::enOrdenDeLectura(page2, caja));
            QStringList leido;
            // Each part that goes on ends with the note naming the sheet, where it goes on under
            // its caption, up to the next caption or the sheet's end.
            for (int partes = 0; partes < 10; ++partes) {
                const auto m = nota.match(parte);
                if (!m.hasMatch()) break;
                leido << parte.left(m.capturedStart());
                const int hoja = m.captured(1).toInt();
                ASSERT_TRUE(hoja >= 1 && hoja <= hojas.size()) << parte.toStdString();
                const QString texto = hojas[hoja - 1];
                const QString cabecera = QString::fromUtf8(rotulo) + seguida;
                const qsizetype desde = texto.indexOf(cabecera);
                ASSERT_GE(desde, 0) << texto.toStdString();
                parte = texto.mid(desde + cabecera.size()).trimmed();
                for (const auto& otro : rotulos) {
                    const qsizetype hasta = parte.indexOf(QString::fromUtf8(otro.second) + seguida);
                    if (hasta >= 0) parte = parte.left(hasta).trimmed();
                }
            }
            leido << parte;
            EXPECT_EQ(leido.join(QLatin1Char(' ')).simplified(), guardado.simplified());
        }
    }
}

// The declaration's heading, which the program draws itself at 8 points in a box lower than its
// letters, prints the tails of its Q, p and g below the box's foot.
TEST_F(Modificacion, TheDeclarationsHeadingPrintsItsLettersWhole) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("anexo6.pdf"));
    const auto r = ejecutar();
    ASSERT_TRUE(report::escribirPdf(*r, pdf));
    QRect caja;
    for (const report::Elemento& imagen : r->diseno())
        if (imagen.tipo == report::TipoElemento::Imagen && imagen.dibujo)
            for (const report::Elemento& e : *imagen.dibujo)
                if (e.texto.startsWith(QStringLiteral("Que se han producido")))
                    caja = e.caja.translated(imagen.caja.topLeft());
    ASSERT_FALSE(caja.isNull());
    const int pagina = caja.top() / r->altoPagina();
    caja.translate(qRound(r->ajustes[0]), qRound(r->ajustes[1]) - pagina * r->altoPagina());
    const QRect pie(caja.left(), caja.bottom() + 2, caja.width(), 6);
    EXPECT_GT(test::tintaEn(pdf, pagina + 1, pie, dir.path()), 50);
}

TEST(PaginaBlanca, NoLabelOfTheModificationPagesOverlapsAFieldBox) {
    const rptModificacionOperador forma;
    test::sinRotulosEnCampos(PaginaBlancaModificacion1(), 0, forma);
    test::sinRotulosEnCampos(PaginaBlancaModificacion2(), 16155, forma);
}

}  // namespace
