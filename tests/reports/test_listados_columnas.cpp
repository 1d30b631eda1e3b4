// The columns and boxes of the parcel listings printed to PDF and read back with
// `pdftotext -bbox`: with every longest legal value, each value whole or made smaller and marked
// with "…", numbers always whole, nothing past its column into the next; with the values of
// real requests, names whole wherever the line holds them.
#include "reports/DatosListados.h"
#include "reports/ListadoParcelas.h"
#include "support/BaseAbierta.h"

#include "Pdf.h"

#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include <gtest/gtest.h>

using namespace pi;
using namespace pi::reports;

namespace {

using Palabras = std::vector<test::Palabra>;
using Formato = ListadoParcelas::Formato;

// The right edge of the listings' rules, in points from the page's left edge.
constexpr double kDerecha = (1440 + 8865) / 20.0;
// The rounding of the word boxes pdftotext gives, in points.
constexpr double kHolgura = 0.3;

const QString kMarca(QChar(0x2026));

// The pages of a listing as words.
std::vector<Palabras> paginasPdf(const report::Informe& informe) {
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("listado.pdf"));
    EXPECT_TRUE(report::escribirPdf(informe, ruta));
    std::vector<Palabras> paginas;
    for (int i = 1; i <= informe.paginas(); ++i) paginas.push_back(test::palabrasPdf(ruta, i));
    return paginas;
}

// The words of a page in lines (centres within 2 points), top to bottom, each left to right.
std::vector<Palabras> lineas(Palabras palabras) {
    std::sort(palabras.begin(), palabras.end(), [](const auto& a, const auto& b) {
        return a.caja.center().y() < b.caja.center().y();
    });
    std::vector<Palabras> r;
    for (const auto& w : palabras) {
        if (r.empty() || std::abs(r.back().front().caja.center().y() - w.caja.center().y()) > 2)
            r.emplace_back();
        r.back().push_back(w);
    }
    for (auto& l : r)
        std::sort(l.begin(), l.end(),
                  [](const auto& a, const auto& b) { return a.caja.left() < b.caja.left(); });
    return r;
}

QString unidas(const Palabras& ps) {
    QStringList t;
    for (const auto& w : ps) t << w.texto;
    return t.join(QLatin1Char(' '));
}

// Columns read off the headings on the page: each starts where its heading does and ends where
// the next one starts (the last, at the rules' edge).
struct Columnas {
    std::vector<QString> nombres;
    std::vector<double> izquierdas;

    // The column a word starting at `x` stands in; -1 left of the first.
    int de(double x) const {
        int c = -1;
        for (std::size_t i = 0; i < izquierdas.size(); ++i)
            if (x >= izquierdas[i] - kHolgura) c = int(i);
        return c;
    }
    double derecha(int c) const {
        return std::size_t(c + 1) < izquierdas.size() ? izquierdas[std::size_t(c + 1)] : kDerecha;
    }
};

std::optional<Columnas> columnasDe(const std::vector<Palabras>& ls, const QStringList& cabeceras) {
    for (const auto& l : ls) {
        Columnas c;
        for (const QString& h : cabeceras) {
            const QString primera = h.section(QLatin1Char(' '), 0, 0);
            const auto it =
                std::find_if(l.begin(), l.end(), [&](const auto& w) { return w.texto == primera; });
            if (it == l.end()) break;
            c.nombres.push_back(h);
            c.izquierdas.push_back(it->caja.left());
        }
        if (c.nombres.size() == std::size_t(cabeceras.size())) return c;
    }
    return std::nullopt;
}

// The words of a line by column; every word must end before the next column starts.
std::vector<Palabras> porColumnas(const Palabras& linea, const Columnas& c) {
    std::vector<Palabras> r(c.izquierdas.size());
    for (const auto& w : linea) {
        const int col = c.de(w.caja.left());
        EXPECT_GE(col, 0) << w.texto.toStdString() << " left of the first column";
        if (col < 0) continue;
        EXPECT_LE(w.caja.right(), c.derecha(col) - kHolgura)
            << w.texto.toStdString() << " runs from " << c.nombres[std::size_t(col)].toStdString()
            << " into the next column";
        r[std::size_t(col)].push_back(w);
    }
    return r;
}

// Whole, or its beginning made smaller and marked.
void enteroOMarcado(const QString& impreso, const QString& valor, const char* que) {
    if (impreso == valor) return;
    EXPECT_TRUE(impreso.endsWith(kMarca) && valor.startsWith(impreso.chopped(1).trimmed()) &&
                impreso.size() > 1)
        << que << ": \"" << impreso.toStdString() << "\" for \"" << valor.toStdString() << '"';
}

const QStringList kCabecerasExplotaciones = {"PROV.",      "MUNICIPIO", "POL.",  "PAR.",
                                             "REC.",       "SUBR.",     "ORDEN", "C. PARCELA AG.",
                                             "REGLAMENTO", "SUPERFICIE"};
const QStringList kCabecerasApi = {"PROV.", "MUNICIPIO", "POL.", "PAR.", "REC.", "SUPERFICIE"};
// The columns of names; the others hold numbers and codes.
const QStringList kNombres = {"PROV.", "MUNICIPIO", "REGLAMENTO"};

QStringList camposFila(const FilaRecinto& f, bool api) {
    if (api) return {f.provincia, f.municipio, f.poligono, f.parcela, f.recinto, f.superficie};
    return {f.provincia,  f.municipio, f.poligono,  f.parcela,    f.recinto,
            f.subrecinto, f.orden,     f.parcelaAg, f.reglamento, f.superficie};
}

// What a listing was given, to be found on its pages.
struct Esperado {
    std::map<QString, FilaRecinto> filas;  // by parcel number, unique in the fixtures
    std::vector<const ProductorListado*> productores;
    QStringList totales;   // the surface totals, in order, the whole listing's last
    QStringList cuentas;   // the plot counts likewise
    QStringList parcelas;  // the agricultural parcel counts likewise
};

// What a listing's rows must show besides numbers and codes whole in their columns.
enum class Filas {
    NombresEnterosOMarcados,  // names whole, or smaller and marked; every word legible
    NombresEnteros,           // names whole at the row's size; numbers legible, maybe smaller
    TodoASuTamano,            // names whole, and nothing on a row smaller than the rest
};

// Checks every page of `l` against what it was given: the headings whole, numbers and codes
// whole in their columns, names and sizes as `exige` says.
void comprobarListado(const ListadoParcelas& l, const Esperado& e, bool api,
                      Filas exige = Filas::NombresEnterosOMarcados) {
    const auto cabeceras = api ? kCabecerasApi : kCabecerasExplotaciones;
    const int parcela = int(cabeceras.indexOf(QStringLiteral("PAR.")));
    QStringList totales, cuentas, parcelas;
    std::size_t filas = 0, productores = 0;
    std::optional<Columnas> columnas;
    std::optional<Columnas> bloque;
    const auto comprobarNombre = [&](const QString& impreso, const QString& valor,
                                     const char* que) {
        if (exige != Filas::NombresEnterosOMarcados)
            EXPECT_EQ(impreso, valor) << que;
        else
            enteroOMarcado(impreso, valor, que);
    };
    for (const Palabras& pagina : paginasPdf(l)) {
        const auto ls = lineas(pagina);
        if (auto c = columnasDe(ls, cabeceras)) columnas = c;
        if (auto c = columnasDe(ls, {"NOMBRE", "PRIMER APELLIDO", "SEGUNDO APELLIDO", "CIF/NIF"}))
            bloque = c;
        ASSERT_TRUE(columnas) << "no column headings";
        for (const Palabras& linea : ls) {
            if (std::any_of(linea.begin(), linea.end(),
                            [](const auto& w) { return w.texto == QLatin1String("MUNICIPIO"); })) {
                EXPECT_EQ(unidas(linea), cabeceras.join(QLatin1Char(' ')));
                porColumnas(linea, *columnas);
                continue;
            }
            // Totals: after each label its number, whole, inside the page's rule.
            const auto etiqueta = [](const test::Palabra& w) {
                for (const char* t : {"superficie:", "SIGPAC:", "Invernaderos", "Invernaderos:"})
                    if (w.texto == QLatin1String(t)) return true;
                return false;
            };
            if (std::any_of(linea.begin(), linea.end(), etiqueta)) {
                for (auto it = linea.begin(); it != linea.end(); ++it) {
                    if (!etiqueta(*it)) continue;
                    Palabras valor;
                    for (auto v = it + 1; v != linea.end() && v->texto != QLatin1String("Total") &&
                                          v->texto != QStringLiteral("Nº");
                         ++v)
                        valor.push_back(*v);
                    for (const auto& w : valor) EXPECT_LE(w.caja.right(), kDerecha + kHolgura);
                    (it->texto == QLatin1String("superficie:") ? totales
                     : it->texto == QLatin1String("SIGPAC:")   ? cuentas
                                                               : parcelas)
                        << unidas(valor);
                }
                continue;
            }
            if (bloque && productores < e.productores.size()) {
                const ProductorListado& p = *e.productores[productores];
                if (std::any_of(linea.begin(), linea.end(),
                                [&](const auto& w) { return w.texto == p.cifNif; })) {
                    const auto c = porColumnas(linea, *bloque);
                    comprobarNombre(unidas(c[0]), p.nombre, "NOMBRE");
                    comprobarNombre(unidas(c[1]), p.apellido1, "PRIMER APELLIDO");
                    comprobarNombre(unidas(c[2]), p.apellido2, "SEGUNDO APELLIDO");
                    EXPECT_EQ(unidas(c[3]), p.cifNif);
                    ++productores;
                    continue;
                }
            }
            // A detail row: its parcel number names it.
            const auto it = std::find_if(linea.begin(), linea.end(), [&](const auto& w) {
                return columnas->de(w.caja.left()) == parcela && e.filas.count(w.texto);
            });
            if (it == linea.end()) continue;
            const FilaRecinto& f = e.filas.at(it->texto);
            const auto porCol = porColumnas(linea, *columnas);
            const QStringList valores = camposFila(f, api);
            for (qsizetype i = 0; i < valores.size(); ++i) {
                const std::string que =
                    cabeceras[i].toStdString() + " of parcel " + f.parcela.toStdString();
                if (kNombres.contains(cabeceras[i]))
                    comprobarNombre(unidas(porCol[std::size_t(i)]), valores[i], que.c_str());
                else  // a number, a code
                    EXPECT_EQ(unidas(porCol[std::size_t(i)]), valores[i]) << que;
            }
            double alto = 0;
            for (const auto& w : linea) alto = std::max(alto, w.caja.height());
            for (const auto& w : linea) {
                const int c = columnas->de(w.caja.left());
                const bool nombre = c >= 0 && kNombres.contains(cabeceras[c]);
                const bool suTamano =
                    exige == Filas::TodoASuTamano || (exige == Filas::NombresEnteros && nombre);
                EXPECT_GE(w.caja.height(),
                          (suTamano ? alto : alto * report::kPuntosLegibles / 6.75) - 0.05)
                    << w.texto.toStdString() << " made smaller than its row allows";
            }
            ++filas;
        }
    }
    EXPECT_EQ(filas, e.filas.size());
    EXPECT_EQ(productores, e.productores.size());
    EXPECT_EQ(totales, e.totales);
    EXPECT_EQ(cuentas, e.cuentas);
    EXPECT_EQ(parcelas, e.parcelas);
}

Esperado esperado(const DatosRecintos& d) {
    Esperado e;
    for (const auto& f : d.filas) e.filas.emplace(f.parcela, f);
    e.totales = {d.totalSuperficie};
    e.cuentas = {QString::number(d.totalRecintos)};
    e.parcelas = {QString::number(d.totalParcelas)};
    return e;
}

Esperado esperado(const DatosProductoresExplo& d, bool api) {
    Esperado e;
    for (const auto& p : d.productores) {
        e.productores.push_back(&p);
        for (const auto& f : p.filas) e.filas.emplace(f.parcela, f);
        e.totales << p.total;
        e.cuentas << QString::number(p.recintos);
        if (!api) e.parcelas << QString::number(p.parcelasAgricolas);
    }
    e.totales << TotalHectareas(d.hectareas);
    e.cuentas << QString::number(d.recintos);
    if (!api) e.parcelas << QString::number(d.parcelasAgricolas);
    return e;
}

// A request of every kind with a plot in each shipped municipality, every other column at its
// longest: three-digit polygon, five-digit parcel and enclosure, two-digit subenclosure, a
// ten-digit order, a whole parcel code, every shipped regulation, surfaces of six decimals and
// of the twelve whole digits the grid takes; producers with names of 40 letters.
class ListadosColumnas : public ::testing::Test {
  protected:
    void SetUp() override {
        auto& bd = base_.bd();
        const QString nombre40 = QStringLiteral("SOCIEDAD AGRARIA DE TRANSFORMACIÓN OLIVA");
        const QString apellido40 = QStringLiteral("FERNÁNDEZ-VALDERRAMA DE LA MAGDALENA WWW");
        ASSERT_EQ(nombre40.size(), 40);
        ASSERT_EQ(apellido40.size(), 40);
        bd.exec(QStringLiteral(
            "INSERT INTO SOLICITUDES (CI_SOLICITUD, C_TIPO_SOLICITUD, T_TIPO_ACTIVIDAD, "
            "T_CIFNIF_TIT, T_NOMBRE_TIT) VALUES (71, '1', 'O', 'B71717171', 'Cooperativa'), "
            "(72, '2', NULL, 'G72727272', 'Agrupación')"));
        for (int sol : {71, 72}) {
            auto st = bd.prepare(QStringLiteral(
                "INSERT INTO SOL_PRODUCTORES_API (CI_SOLICITUD, CI_PRODUCTOR, T_CIFNIF, T_NOMBRE, "
                "T_APE1, T_APE2) VALUES (?, ?, ?, ?, ?, ?)"));
            for (int p : {1, 2}) {
                st.bind(1, sol);
                st.bind(2, p);
                st.bind(3, p == 1 ? QStringLiteral("X9999999W") : QStringLiteral("B12345678"));
                st.bind(4, p == 1 ? nombre40 : QStringLiteral("Ana"));
                st.bind(5, apellido40);
                st.bind(6, p == 1 ? apellido40 : QStringLiteral("Gil"));
                st.step();
                st.reset();
            }
        }
        std::vector<qint64> reglamentos;
        for (auto st = bd.prepare(QStringLiteral("SELECT C_REGLAMENTO FROM REGLAMENTOS"));
             st.step();)
            reglamentos.push_back(st.int64(0));
        ASSERT_FALSE(reglamentos.empty());
        struct Superficie {
            double n;
            const char* unidad;
        };
        const Superficie explotaciones[] = {{1234.567891, "HAS."},      {12.345678, "HAS."},
                                            {999999999999.999, "HAS."}, {0.000001, "HAS."},
                                            {999999999999.0, "M2."},    {2.5, "HAS."}};
        const Superficie parcelasApi[] = {
            {99999.9999, "HAS."}, {9999999999.0, "M2."}, {1.25, "HAS."}};
        auto ex = bd.prepare(QStringLiteral(
            "INSERT INTO SOL_EXPLOTACIONES_AGRARIAS (CI_SOLICITUD, C_REGLAMENTO, CI_EXPLOTACION, "
            "C_PROVINCIA, C_MUNICIPIO, C_POLIGONO, C_PARCELA, RECINTO, C_DIGOPC, C_NORDENCE, "
            "C_PARCELAAG, CI_PRODUCTOR, N_SUPERFICIE, C_UNIDAD) "
            "VALUES (71, ?, ?, ?, ?, 999, ?, '99999', '99', ?, ?, ?, ?, ?)"));
        auto api = bd.prepare(QStringLiteral(
            "INSERT INTO SOL_PARCELAS_API (CI_SOLICITUD, CI_PARCELA, C_PROVINCIA, C_MUNICIPIO, "
            "C_POLIGONO, C_PARCELA, RECINTO, N_SUPERFICIE, C_UNIDAD, CI_PRODUCTOR) "
            "VALUES (72, ?, ?, ?, 999, ?, '99999', ?, ?, ?)"));
        int i = 0;
        for (auto m = bd.prepare(QStringLiteral("SELECT C_PROVINCIA, C_CATASTRAL FROM MUNICIPIOS"));
             m.step(); ++i) {
            const Superficie& s = explotaciones[std::size_t(i) % std::size(explotaciones)];
            ex.bind(1, reglamentos[std::size_t(i) % reglamentos.size()]);
            ex.bind(2, i + 1);
            ex.bind(3, m.int64(0));
            ex.bind(4, m.int64(1));
            ex.bind(5, 99900 + i);
            ex.bind(6, QString::number(9000001001LL + i));
            ex.bind(7, QStringLiteral("%1").arg(m.int64(0), 2, 10, QLatin1Char('0')) +
                           QStringLiteral("%1").arg(i, 18, 10, QLatin1Char('9')));
            ex.bind(8, 1 + i % 2);
            ex.bind(9, s.n);
            ex.bind(10, QString::fromLatin1(s.unidad));
            ex.step();
            ex.reset();
            const Superficie& a = parcelasApi[std::size_t(i) % std::size(parcelasApi)];
            api.bind(1, i + 1);
            api.bind(2, m.int64(0));
            api.bind(3, m.int64(1));
            api.bind(4, 99900 + i);
            api.bind(5, a.n);
            api.bind(6, QString::fromLatin1(a.unidad));
            api.bind(7, 1 + i % 2);
            api.step();
            api.reset();
        }
        municipios_ = i;
    }

    test::BaseAbierta base_{nullptr};
    int municipios_ = 0;
};

TEST_F(ListadosColumnas, CadaValorEnteroOMarcadoYLosNumerosSiempreEnteros) {
    ASSERT_GT(municipios_, 0);
    const QDate hoy(2026, 3, 5);
    const DatosRecintos recintos = LeerRecintos(base_.bd(), 71);
    const DatosProductoresExplo explo = LeerProductoresExplo(base_.bd(), 71);
    const DatosProductores productoresApi = LeerProductores(base_.bd(), 72);
    // The surfaces as stored, never in another form.
    QStringList superficies;
    for (const auto& f : recintos.filas) superficies << f.superficie;
    for (const char* s : {"1234,567891 HAS.", "12,345678 HAS.", "999999999999,999 HAS.",
                          "0,000001 HAS.", "999999999999 M2."})
        EXPECT_TRUE(superficies.contains(QString::fromUtf8(s))) << s;
    // Every shipped province listed.
    QStringList provincias;
    for (const auto& f : recintos.filas) provincias << f.provincia;
    provincias.removeDuplicates();
    EXPECT_EQ(provincias.size(), base_.bd()
                                     .scalar(QStringLiteral("SELECT COUNT(DISTINCT C_PROVINCIA) "
                                                            "FROM MUNICIPIOS"))
                                     .toInt());

    // A grouping's data as the listing takes it, kept for the expected values.
    DatosProductoresExplo api;
    api.productores = productoresApi.productores;
    api.recintos = productoresApi.parcelas;
    api.hectareas = productoresApi.hectareas;

    // The largest totals: counts of the size the listing counts in, and a surface of the 16
    // whole digits the sum holds exactly.
    DatosProductoresExplo mayores = explo;
    mayores.productores.resize(1);
    mayores.productores[0].filas.resize(1);
    mayores.productores[0].recintos = 2147483647;
    mayores.productores[0].parcelasAgricolas = 2147483647;
    mayores.productores[0].total = TotalHectareas(9007199254740991.0);
    mayores.recintos = 2147483647;
    mayores.parcelasAgricolas = 2147483647;
    mayores.hectareas = 9007199254740991.0;
    DatosRecintos recintosMayores = recintos;
    recintosMayores.filas.resize(1);
    recintosMayores.totalRecintos = 2147483647;
    recintosMayores.totalParcelas = 2147483647;
    recintosMayores.totalSuperficie = TotalHectareas(9007199254740991.0);
    DatosProductoresExplo apiMayores = api;
    apiMayores.productores.resize(1);
    apiMayores.productores[0].filas.resize(1);
    apiMayores.productores[0].recintos = 2147483647;
    apiMayores.productores[0].total = TotalHectareas(9007199254740991.0);
    apiMayores.recintos = 2147483647;
    apiMayores.hectareas = 9007199254740991.0;
    const auto datosApi = [](const DatosProductoresExplo& d) {
        DatosProductores r;
        r.productores = d.productores;
        r.parcelas = d.recintos;
        r.hectareas = d.hectareas;
        return r;
    };

    struct Caso {
        const char* nombre;
        std::function<ListadoParcelas()> listado;
        Esperado esperado;
        bool api;
    };
    const Caso casos[] = {
        {"rptRecintos", [&] { return ListadoParcelas(recintos, hoy); }, esperado(recintos), false},
        {"rptExplotacionesXProductor",
         [&] { return ListadoParcelas(Formato::PorProductor, explo, hoy); }, esperado(explo, false),
         false},
        {"rptParcelasXProductor",
         [&] { return ListadoParcelas(Formato::PorProductorSeguido, explo, hoy); },
         esperado(explo, false), false},
        {"grouping's parcels", [&] { return ListadoParcelas(productoresApi, hoy); },
         esperado(api, true), true},
        {"rptRecintos, largest totals", [&] { return ListadoParcelas(recintosMayores, hoy); },
         esperado(recintosMayores), false},
        {"rptExplotacionesXProductor, largest totals",
         [&] { return ListadoParcelas(Formato::PorProductor, mayores, hoy); },
         esperado(mayores, false), false},
        {"rptParcelasXProductor, largest totals",
         [&] { return ListadoParcelas(Formato::PorProductorSeguido, mayores, hoy); },
         esperado(mayores, false), false},
        {"grouping's parcels, largest totals",
         [&] { return ListadoParcelas(datosApi(apiMayores), hoy); }, esperado(apiMayores, true),
         true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        comprobarListado(c.listado(), c.esperado, c.api);
    }
}

// Requests as farmers fill them in: plots in municipalities of long names with short numbers,
// no subenclosure and no agricultural parcel code (81), the same with their parcel codes (83)
// and, beside the same names, every number at its longest (84); a grouping's parcels in the
// same places (82).
class ListadosNombresReales : public ::testing::Test {
  protected:
    void SetUp() override {
        auto& bd = base_.bd();
        bd.exec(QStringLiteral(
            "INSERT INTO SOLICITUDES (CI_SOLICITUD, C_TIPO_SOLICITUD, T_TIPO_ACTIVIDAD, "
            "T_CIFNIF_TIT, T_NOMBRE_TIT, T_APE1_TIT) VALUES "
            "(81, '1', 'O', 'F14000001', 'Cooperativa Olivarera', 'del Sur'), "
            "(82, '2', NULL, 'G41000002', 'Agrupación de Productores', NULL), "
            "(83, '1', 'O', 'F14000001', 'Cooperativa Olivarera', 'del Sur'), "
            "(84, '1', 'O', 'F14000001', 'Cooperativa Olivarera', 'del Sur');"
            "INSERT INTO MUNICIPIOS (C_PROVINCIA, C_MUNICIPIO, C_CATASTRAL, D_MUNICIPIO) VALUES "
            "(29, 961, 971, 'Villanueva de la Concepción'), "
            "(41, 961, 971, 'Castilblanco de los Arroyos'), "
            "(14, 961, 971, 'San Sebastián de los Ballesteros'), "
            "(23, 961, 971, 'Villanueva del Arzobispo'), "
            "(21, 961, 971, 'Puebla de Guzmán');"));
        for (int sol : {81, 82, 83, 84})
            bd.exec(QStringLiteral(
                        "INSERT INTO SOL_PRODUCTORES_API (CI_SOLICITUD, CI_PRODUCTOR, T_CIFNIF, "
                        "T_NOMBRE, T_APE1, T_APE2) VALUES (%1, 1, '30111222A', 'José Antonio', "
                        "'Fernández', 'Ruiz'), (%1, 2, '75333444B', 'María', 'López', "
                        "'Carmona')")
                        .arg(sol));
        struct Lugar {
            int provincia, poligono, parcela;
            const char* recinto;
            int reglamento;
            double superficie;
            const char* unidad;
        };
        const Lugar lugares[] = {{29, 7, 45, "1", 29, 1.5, "HAS."},
                                 {41, 12, 118, "3", 10, 2.25, "HAS."},
                                 {14, 3, 9, "2", 10, 8000, "M2"},
                                 {23, 21, 302, "1", 23, 0.75, "HAS."},
                                 {21, 4, 77, "5", 14, 3, "HAS."}};
        auto ex = bd.prepare(QStringLiteral(
            "INSERT INTO SOL_EXPLOTACIONES_AGRARIAS (CI_SOLICITUD, CI_EXPLOTACION, C_PROVINCIA, "
            "C_MUNICIPIO, C_POLIGONO, C_PARCELA, RECINTO, C_DIGOPC, C_NORDENCE, C_PARCELAAG, "
            "C_REGLAMENTO, CI_PRODUCTOR, N_SUPERFICIE, C_UNIDAD) "
            "VALUES (?1, ?2, ?3, 971, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13)"));
        auto api = bd.prepare(QStringLiteral(
            "INSERT INTO SOL_PARCELAS_API (CI_SOLICITUD, CI_PARCELA, C_PROVINCIA, C_MUNICIPIO, "
            "C_POLIGONO, C_PARCELA, RECINTO, CI_PRODUCTOR, N_SUPERFICIE, C_UNIDAD) "
            "VALUES (82, ?1, ?2, 971, ?3, ?4, ?5, ?6, ?7, ?8)"));
        const QVariant nulo;
        int i = 0;
        for (const Lugar& p : lugares) {
            ++i;
            const QString recinto = QString::fromLatin1(p.recinto);
            const QString unidad = QString::fromLatin1(p.unidad);
            // Province, municipality, aggregate, zone, polygon and parcel, enclosure.
            const QString codigo = QString::number(p.provincia) +
                                   QStringLiteral("012003000450000%1").arg(i) +
                                   QStringLiteral("00");
            const int productor = 1 + i % 2;
            const QVariantList filas[] = {
                {81, i, p.provincia, p.poligono, p.parcela, recinto, nulo, "1", nulo, p.reglamento,
                 productor, p.superficie, unidad},
                {83, i, p.provincia, p.poligono, p.parcela, recinto, nulo, "2", codigo,
                 p.reglamento, productor, p.superficie, unidad},
                {84, i, p.provincia, 999, 99900 + i, "99999", "99", 9000001000LL + i,
                 QString::number(p.provincia) + QStringLiteral("99999999999999999%1").arg(i),
                 p.reglamento, productor, 999999999999.999, "HAS."}};
            for (const QVariantList& f : filas) {
                ex.bindAll(f);
                ex.run();
                ex.reset();
            }
            api.bindAll(
                {i, p.provincia, p.poligono, p.parcela, recinto, productor, p.superficie, unidad});
            api.run();
            api.reset();
        }
    }

    test::BaseAbierta base_{nullptr};
};

// Names print whole at the rows' size wherever the line holds them with the numbers whole:
// beside short numbers and empty columns at every size, beside parcel codes with the numbers a
// little smaller; beside the longest numbers they give way, whole or marked.
TEST_F(ListadosNombresReales, LosNombresCedenSoloCuandoLaLineaNoLosAdmite) {
    const QDate hoy(2026, 3, 5);
    std::map<int, DatosRecintos> recintos;
    std::map<int, DatosProductoresExplo> explo;
    for (int sol : {81, 83, 84}) {
        recintos[sol] = LeerRecintos(base_.bd(), sol);
        explo[sol] = LeerProductoresExplo(base_.bd(), sol);
        ASSERT_EQ(recintos[sol].filas.size(), 5u);
    }
    QStringList municipios;
    for (const auto& f : recintos[81].filas) municipios << f.municipio;
    EXPECT_TRUE(municipios.contains(QStringLiteral("San Sebastián de los Ballesteros")));
    const DatosProductores productoresApi = LeerProductores(base_.bd(), 82);
    ASSERT_EQ(productoresApi.parcelas, 5);
    DatosProductoresExplo api;
    api.productores = productoresApi.productores;
    api.recintos = productoresApi.parcelas;
    api.hectareas = productoresApi.hectareas;

    struct Caso {
        std::string nombre;
        std::function<ListadoParcelas()> listado;
        Esperado esperado;
        bool api;
        Filas exige;
    };
    std::vector<Caso> casos = {{"grouping's parcels",
                                [&] { return ListadoParcelas(productoresApi, hoy); },
                                esperado(api, true), true, Filas::TodoASuTamano}};
    const std::pair<int, Filas> solicitudes[] = {{81, Filas::TodoASuTamano},
                                                 {83, Filas::NombresEnteros},
                                                 {84, Filas::NombresEnterosOMarcados}};
    for (const auto& [sol, exige] : solicitudes) {
        const std::string s = " of request " + std::to_string(sol);
        const DatosRecintos& r = recintos[sol];
        const DatosProductoresExplo& x = explo[sol];
        casos.push_back({"rptRecintos" + s, [&] { return ListadoParcelas(r, hoy); }, esperado(r),
                         false, exige});
        casos.push_back({"rptExplotacionesXProductor" + s,
                         [&] { return ListadoParcelas(Formato::PorProductor, x, hoy); },
                         esperado(x, false), false, exige});
        casos.push_back({"rptParcelasXProductor" + s,
                         [&] { return ListadoParcelas(Formato::PorProductorSeguido, x, hoy); },
                         esperado(x, false), false, exige});
    }
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        comprobarListado(c.listado(), c.esperado, c.api, c.exige);
    }
}

}  // namespace
