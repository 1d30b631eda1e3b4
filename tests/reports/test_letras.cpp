// Whole letters on paper: no text of a form or a listing has the tails of its g, p, q, y or its
// accents cut flat by its box, nor by a box filled over it. Every text is painted on a sheet that
// keeps it with the clip it was painted in, and its letters, from its font's ascent to its
// descent and all its ink, must lie inside that clip; no fill painted after it may cover its ink.
#include "reports/DatosListados.h"
#include "reports/ImpresoOperador.h"
#include "reports/ListadoParcelas.h"
#include "reports/rptReconocimAPIsUniones.h"
#include "support/BaseAbierta.h"

#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <tuple>
#include <vector>

using namespace pi;

namespace {

// A text as painted, in the painter's units (twips): its baseline's origin, its font and the
// clip it was painted in (null: none); where its ink shows on the sheet, and when it was painted.
struct TextoPintado {
    QString texto;
    QFont fuente;
    QPointF origen;
    QRectF recorte;
    int pagina;
    QRectF tintaEnHoja;
    size_t orden;
};

// A filled area, on the sheet, and when it was painted.
struct Relleno {
    QRectF caja;
    int pagina;
    size_t orden;
};

// Paints nothing; keeps every text with its clip, and every fill.
class Anotador : public QPaintEngine {
  public:
    Anotador() : QPaintEngine(AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPath(const QPainterPath& p) override { rellenar(p.boundingRect()); }
    void drawPolygon(const QPointF* puntos, int n, PolygonDrawMode modo) override {
        if (modo != PolylineMode)
            rellenar(QPolygonF(QList<QPointF>(puntos, puntos + n)).boundingRect());
    }
    void drawRects(const QRectF* r, int n) override {
        for (int i = 0; i < n; ++i) rellenar(r[i]);
    }
    void drawLines(const QLineF*, int) override {}
    void drawTextItem(const QPointF& p, const QTextItem& t) override {
        const QRectF recorte = painter()->hasClipping() ? painter()->clipBoundingRect() : QRectF();
        QRectF tinta = QFontMetricsF(t.font()).tightBoundingRect(t.text()).translated(p);
        if (!recorte.isNull()) tinta &= recorte;
        textos.push_back({t.text(), t.font(), p, recorte, pagina,
                          painter()->combinedTransform().mapRect(tinta), orden++});
    }
    Type type() const override { return User; }

    std::vector<TextoPintado> textos;
    std::vector<Relleno> rellenos;
    int pagina = 0;

  private:
    void rellenar(QRectF caja) {
        if (painter()->brush().style() == Qt::NoBrush) return;
        if (painter()->hasClipping()) caja &= painter()->clipBoundingRect();
        rellenos.push_back({painter()->combinedTransform().mapRect(caja), pagina, orden++});
    }
    size_t orden = 0;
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

// Paints every page of the report on the sheet.
void pintar(const report::Informe& informe, Hoja& hoja) {
    for (int i = 0; i < informe.paginas(); ++i) {
        hoja.motor.pagina = i;
        QPainter p(&hoja);
        report::unidadesInforme(p, informe, 1440);
        informe.render(p, i);
    }
}

// What covers a text besides its clip.
enum class Rellenos {
    Comprueba,  // a fill painted after it, as a white box over a blank of the form
    // An unfilled form shows fields that always print empty, as the recognition form's "Label1"
    // under its barcode.
    NoComprueba,
};

// Checks that every text of the report shows its letters whole: from its font's ascent to its
// descent, and every bit of its ink, inside the clip it was painted in, and none of it under a
// fill painted after it. Answers how many texts it checked.
int letrasEnteras(const report::Informe& informe, const std::string& que,
                  Rellenos rellenos = Rellenos::Comprueba) {
    constexpr double kPelo = 0.5;  // twips
    Hoja hoja;
    pintar(informe, hoja);
    int n = 0;
    for (const TextoPintado& t : hoja.motor.textos) {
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
        for (const Relleno& r : hoja.motor.rellenos) {
            if (rellenos == Rellenos::NoComprueba) break;
            if (r.pagina != t.pagina || r.orden < t.orden) continue;
            const QRectF tapada = r.caja & t.tintaEnHoja;
            EXPECT_FALSE(tapada.width() > kPelo && tapada.height() > kPelo)
                << donde << ": its ink from " << tapada.top() << " to " << tapada.bottom()
                << " under a fill painted after it";
        }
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
// pages: every box and every caption, and on the operator forms what is filled over them.
TEST(LetrasEnteras, OnEveryBoxAndCaptionOfTheForms) {
    std::vector<std::tuple<std::string, std::unique_ptr<report::Informe>, Rellenos>> formas;
    for (const char* d : {"rptRegistroOperador", "rptModificacionOperador", "rptCeseOperador"})
        formas.emplace_back(d, crearImpresoOperador(QString::fromLatin1(d)), Rellenos::Comprueba);
    formas.emplace_back("rptReconocimAPIsUniones", std::make_unique<rptReconocimAPIsUniones>(),
                        Rellenos::NoComprueba);
    for (const auto& [nombre, forma, rellenos] : formas)
        EXPECT_GT(letrasEnteras(*forma, nombre, rellenos), 40);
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

// "ANEXO I" covers the blank audit date with a white box, painted after the certification body's
// name beside and below it: the accents over its capitals stay whole, with a date or without.
TEST(LetrasEnteras, OnTheCertificationBodysNameBesideTheAuditDate) {
    test::BaseAbierta base{"reports/solicitudes.sql"};
    test::GuionInstalado guion;
    const char* fechas[] = {"'2016-01-20'", "NULL"};
    for (const char* nombre :
         {"ÉTICA CERTIFICACIÓN, S.L.", "Certificación Ética Ándalo", "ÁÉÍÓÚ ÑÜ Ç"})
        for (const char* fecha : fechas) {
            base.bd().execute(QStringLiteral("UPDATE ENTIDADES_CERT SET D_ENTIDAD_CERT = ? WHERE "
                                             "C_ENTIDAD_CERT = 'EC-01'"),
                              {QString::fromUtf8(nombre)});
            base.bd().exec(
                QStringLiteral("UPDATE SOLICITUDES SET F_AUDITORIA = %1 WHERE CI_SOLICITUD = 20")
                    .arg(QLatin1String(fecha)));
            rptRegistroOperador r;
            r.LetCodSoli(QStringLiteral("20"));
            r.LetTipoSoli(QStringLiteral("1"));
            r.LetTipoActividad(QStringLiteral("O"));
            r.ejecutar();
            ASSERT_EQ(r.texto(QStringLiteral("txtEntCert")), QString::fromUtf8(nombre));
            letrasEnteras(r, std::string(nombre) + " audited " + fecha);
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
