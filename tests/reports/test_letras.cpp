// Whole letters on paper: no text of a form or a listing has the tails of its g, p, q, y or its
// accents cut flat by its box. Every text is painted on a sheet that keeps it with the clip it
// was painted in, and its letters, from its font's ascent to its descent and all its ink, must
// lie inside that clip.
#include "reports/DatosListados.h"
#include "reports/ImpresoOperador.h"
#include "reports/ListadoParcelas.h"
#include "reports/rptReconocimAPIsUniones.h"
#include "support/BaseAbierta.h"

#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPainter>

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>

using namespace pi;

namespace {

// A text as painted, in the painter's units (twips): its baseline's origin, its font and the
// clip it was painted in (null: none).
struct TextoPintado {
    QString texto;
    QFont fuente;
    QPointF origen;
    QRectF recorte;
    int pagina;
};

// Paints nothing; keeps every text with its clip.
class Anotador : public QPaintEngine {
  public:
    Anotador() : QPaintEngine(AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawRects(const QRectF*, int) override {}
    void drawLines(const QLineF*, int) override {}
    void drawTextItem(const QPointF& p, const QTextItem& t) override {
        textos.push_back({t.text(), t.font(), p,
                          painter()->hasClipping() ? painter()->clipBoundingRect() : QRectF(),
                          pagina});
    }
    Type type() const override { return User; }

    std::vector<TextoPintado> textos;
    int pagina = 0;
};

// An A4 sheet of a dot a twip.
class Hoja : public QPaintDevice {
  public:
    QPaintEngine* paintEngine() const override { return &motor; }
    mutable Anotador motor;

  protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
            case PdmWidth:
                return 11906;
            case PdmHeight:
                return 16838;
            case PdmWidthMM:
                return 210;
            case PdmHeightMM:
                return 297;
            case PdmDpiX:
            case PdmDpiY:
            case PdmPhysicalDpiX:
            case PdmPhysicalDpiY:
                return 1440;
            case PdmDepth:
                return 32;
            case PdmNumColors:
                return INT_MAX;
            case PdmDevicePixelRatio:
                return 1;
            case PdmDevicePixelRatioScaled:
                return int(devicePixelRatioFScale());
            default:
                return 0;
        }
    }
};

std::vector<TextoPintado> textosPintados(const report::Informe& informe) {
    Hoja hoja;
    for (int i = 0; i < informe.paginas(); ++i) {
        hoja.motor.pagina = i;
        QPainter p(&hoja);
        report::unidadesInforme(p, informe, 1440);
        informe.render(p, i);
    }
    return std::move(hoja.motor.textos);
}

// Checks that every text of the report shows its letters whole: from its font's ascent to its
// descent, and every bit of its ink, inside the clip it was painted in. Answers how many texts
// it checked.
int letrasEnteras(const report::Informe& informe, const std::string& que) {
    constexpr double kPelo = 0.5;  // twips
    int n = 0;
    for (const TextoPintado& t : textosPintados(informe)) {
        if (t.texto.trimmed().isEmpty()) continue;
        ++n;
        EXPECT_FALSE(t.recorte.isNull()) << que << " \"" << t.texto.toStdString() << "\"";
        if (t.recorte.isNull()) continue;
        const QFontMetricsF m(t.fuente);
        const QRectF tinta = m.tightBoundingRect(t.texto).translated(t.origen);
        const double arriba = std::min(tinta.top(), t.origen.y() - m.ascent());
        const double abajo = std::max(tinta.bottom(), t.origen.y() + m.descent());
        const std::string donde = que + " page " + std::to_string(t.pagina + 1) + " \"" +
                                  t.texto.toStdString() + "\" in a box from " +
                                  std::to_string(t.recorte.top()) + " to " +
                                  std::to_string(t.recorte.bottom());
        EXPECT_GE(arriba, t.recorte.top() - kPelo) << donde << ": its top cut";
        EXPECT_LE(abajo, t.recorte.bottom() + kPelo) << donde << ": its foot cut";
    }
    return n;
}

reports::FilaRecinto fila(const char* municipio, const char* reglamento) {
    reports::FilaRecinto f;
    f.provincia = QStringLiteral("JAÉN");
    f.municipio = QString::fromUtf8(municipio);
    f.poligono = QStringLiteral("12");
    f.parcela = QStringLiteral("345");
    f.recinto = QStringLiteral("6");
    f.subrecinto = QStringLiteral("g");
    f.orden = QStringLiteral("7");
    f.parcelaAg = QStringLiteral("23 012 345 00006 07");
    f.reglamento = QString::fromUtf8(reglamento);
    f.superficie = QStringLiteral("2,5 HAS.");
    f.hectareas = 2.5;
    return f;
}

reports::ProductorListado productor() {
    reports::ProductorListado p;
    p.codigo = 1;
    p.nombre = QStringLiteral("Íñigo Jorge");
    p.apellido1 = QStringLiteral("Quiñones");
    p.apellido2 = QStringLiteral("Páez y Góngora");
    p.cifNif = QStringLiteral("12345678Z");
    p.recintos = 2;
    p.parcelasAgricolas = 2;
    p.total = QStringLiteral("5,00 HAS.");
    p.filas = {fila("Puebla de Guzmán", "Espárrago"), fila("Algámitas", "Hortícolas protegidos")};
    return p;
}

// Every form unfilled (each field shows its own name, each tick its "x"), over its drawn blank
// pages: every box and every caption.
TEST(LetrasEnteras, OnEveryBoxAndCaptionOfTheForms) {
    std::vector<std::pair<std::string, std::unique_ptr<report::Informe>>> formas;
    for (const char* d : {"rptRegistroOperador", "rptModificacionOperador", "rptCeseOperador"})
        formas.emplace_back(d, crearImpresoOperador(QString::fromLatin1(d)));
    formas.emplace_back("rptReconocimAPIsUniones", std::make_unique<rptReconocimAPIsUniones>());
    for (const auto& [nombre, forma] : formas) EXPECT_GT(letrasEnteras(*forma, nombre), 40);
}

// The recognition form's product, in its box of 180 twips at 8.5 points.
TEST(LetrasEnteras, OnTheRecognitionFormsProduct) {
    test::BaseAbierta base{"reports/reconocimiento.sql"};
    test::GuionInstalado guion;
    for (const char* producto :
         {"Espárrago verde de las vegas del Guadalquivir", "Pimiento", "Trigo duro"}) {
        base.bd().execute(QStringLiteral("UPDATE PRODUCTOS SET D_PRODUCTO = ? WHERE C_PRODUCTO = "
                                         "'1001'"),
                          {QString::fromUtf8(producto)});
        rptReconocimAPIsUniones r;
        r.sCodSolicitud_Asignar(QStringLiteral("30"));
        r.eTipoSoli(2);
        r.eDestinoSolic(1);
        r.ejecutar();
        ASSERT_EQ(r.texto(QStringLiteral("txtCultivo")), QString::fromUtf8(producto));
        letrasEnteras(r, producto);
    }
}

TEST(LetrasEnteras, OnEveryListing) {
    const QDate hoy(2016, 2, 15);
    reports::DatosRecintos recintos;
    recintos.operador = QStringLiteral("[B12345678] Cooperativa Agrícola  Peñagrande y Puig");
    recintos.totalRecintos = 2;
    recintos.totalParcelas = 2;
    recintos.totalSuperficie = QStringLiteral("5,00 HAS.");
    recintos.filas = productor().filas;
    reports::DatosProductoresExplo explo;
    explo.operador = recintos.operador;
    explo.productores = {productor()};
    explo.recintos = 2;
    explo.parcelasAgricolas = 2;
    explo.hectareas = 5;
    reports::DatosProductores api;
    api.productores = {productor()};
    api.parcelas = 2;
    api.hectareas = 5;
    using F = ListadoParcelas::Formato;
    const std::pair<const char*, std::function<ListadoParcelas()>> listados[] = {
        {"rptRecintos", [&] { return ListadoParcelas(recintos, hoy); }},
        {"rptExplotacionesXProductor",
         [&] { return ListadoParcelas(F::PorProductor, explo, hoy); }},
        {"rptParcelasXProductor",
         [&] { return ListadoParcelas(F::PorProductorSeguido, explo, hoy); }},
        {"grouping's parcels", [&] { return ListadoParcelas(api, hoy); }},
    };
    for (const auto& [nombre, listado] : listados) EXPECT_GT(letrasEnteras(listado(), nombre), 20);
}

}  // namespace
