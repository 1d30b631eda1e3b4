// The recognition request form: its fill from the stored request, and the page a user prints
// from the preview.
#include "api/ImpresoSolicitudApi.h"
#include "app/Globales.h"
#include "reports/rptReconocimAPIsUniones.h"
#include "reports/ui/ProtocoloImpresion.h"
#include "support/BaseAbierta.h"

#include "Formularios.h"

#include <QAbstractButton>
#include <QFile>
#include <QLocale>
#include <QPrinter>
#include <QTemporaryDir>
#include <QToolBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using namespace pi;

namespace {

const char* const kCita =
    "Orden de 24 de febrero de 2009, por la que se regula la producción integrada en "
    "Dudozazera Varovodaz";

QStringList marcasDe(const rptReconocimAPIsUniones& r) {
    QStringList marcas;
    for (const report::Elemento& e : r.diseno())
        if (e.tipo == report::TipoElemento::Marca && !r.texto(e.nombre).isEmpty())
            marcas << e.nombre + QLatin1Char('=') + r.texto(e.nombre);
    return marcas;
}

// The tick fields whose box holds an "x" on the printed page.
QStringList marcasEnPdf(const rptReconocimAPIsUniones& r, const QString& pdf) {
    QStringList marcas;
    const auto palabras = test::palabrasPdf(pdf, 1);
    for (const report::Elemento& e : r.diseno()) {
        if (e.tipo != report::TipoElemento::Marca) continue;
        const QRectF caja = test::cajaEnPuntos(e, r);
        for (const test::Palabra& p : palabras)
            if (p.texto == QLatin1String("x") && caja.contains(p.caja.center())) marcas << e.nombre;
    }
    return marcas;
}

class Reconocimiento : public ::testing::Test {
  protected:
    // The form as the print protocol sets it, run.
    std::unique_ptr<rptReconocimAPIsUniones> ejecutar(const QString& codigo, int tipo,
                                                      int destino = 1,
                                                      const QString& lugar = "NORVIA") {
        auto r = std::make_unique<rptReconocimAPIsUniones>();
        r->ajustes[0] = 700;
        r->ajustes[1] = 600;
        r->sCodSolicitud_Asignar(codigo);
        r->eTipoSoli(tipo);
        r->eDestinoSolic(destino);
        r->sLugarConsej(lugar);
        r->LetDigitoControl(QStringLiteral("24680"));
        r->ejecutar();
        return r;
    }
    void sql(const char* s) { base.bd().exec(QString::fromUtf8(s)); }

    test::BaseAbierta base{"reports/reconocimiento.sql"};
    test::GuionInstalado guion;
};

TEST_F(Reconocimiento, FillsAGroupingsRequest) {
    // The month is named in Spanish whatever the machine's locale.
    const QLocale antes;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const auto r = ejecutar(QStringLiteral("30"), 2);
    QLocale::setDefault(antes);
    const std::map<QString, QString> esperado = {
        {"txtCultivo", "Aceituna de almazara"},
        {"txtNombre_Tit", "AGRUPACION OLIVARERA DEL SUR  "},
        {"txtCifNif_Tit", "G21000001"},
        {"txtDomicilio_Tit", "Avenida del Olivo 3"},
        {"txtLocalidad_Tit", "La Huebra"},
        {"txtProvincia_Tit", "LA HUEBRA"},
        {"txtCP_Tit", "21400"},
        {"txtTelefono_Tit", "959222333"},
        {"txtFax_Tit", "959222334"},
        {"txteMail_Tit", "api@ejemplo.es"},
        {"txtNombre_Rep", "PEREZ RUIZ ANA"},
        {"txtNombreFir", "ANA PEREZ RUIZ"},
        {"txtDniNif_Rep", "11111111H"},
        {"txtDomicilio_Not", "Apartado 15"},
        {"txtLocalidad_Not", "Dos Fuentes"},
        {"txtProvincia_Not", "NORVIA"},
        {"txtCP_Not", "41013"},
        {"txtTelefono_Not", "954000001"},
        {"txtFax_Not", "954000002"},
        {"txteMail_Not", "avisos@ejemplo.es"},
        {"txtFirProvincia", "La Huebra"},
        {"txtFirDia", "05"},
        {"txtFirMes", "febrero"},
        {"txtFirAnho", "2016"},
        {"txtLugarCon", ""},
        {"Label1", ""},
        {"txtOrdenDecreto", kCita},
        {"Barcode1", "24680"},
    };
    for (const auto& [campo, valor] : esperado)
        EXPECT_EQ(r->texto(campo), valor) << campo.toStdString();
    // Documents by their order number, the third kept without a date; addressed to the
    // directorate-general.
    EXPECT_EQ(marcasDe(*r), (QStringList{"mEsAPI=x", "mAPI_1=x", "mAPI_2=x", "mAPI_4=x", "mAPI_5=x",
                                         "mOblig_1=x", "mOblig_3=x", "mDirGen=x"}));
}

TEST_F(Reconocimiento, DocumentsAndAddresseeByTypeAndDestination) {
    struct Caso {
        const char* codigo;
        int tipo, destino;
        const char* lugar;
        QStringList marcas;
        const char* lugarCon;
    };
    const Caso casos[] = {
        // A union: its 1 and 4 in its own column, its fifth in the grouping's, a grouping's
        // document nowhere; a delegation's addressee with the province as given.
        {"31",
         3,
         2,
         "NORVIA",
         {"mEsUnion=x", "mAPI_5=x", "mUnion_1=x", "mUnion_4=x", "mOblig_1=x", "mOblig_3=x",
          "mDelPro=x"},
         "NORVIA"},
        {"31",
         3,
         1,
         "NORVIA",
         {"mEsUnion=x", "mAPI_5=x", "mUnion_1=x", "mUnion_4=x", "mOblig_1=x", "mOblig_3=x",
          "mDirGen=x"},
         ""},
        // Any addressee but 1 is a delegation.
        {"30",
         2,
         7,
         "Cádava",
         {"mEsAPI=x", "mAPI_1=x", "mAPI_2=x", "mAPI_4=x", "mAPI_5=x", "mOblig_1=x", "mOblig_3=x",
          "mDelPro=x"},
         "Cádava"},
        // Read with the union's skeleton, a grouping's documents tick nothing.
        {"30", 3, 1, "", {"mEsAPI=x", "mOblig_1=x", "mOblig_3=x", "mDirGen=x"}, ""},
        // No such request: only the fixed ticks.
        {"99", 2, 2, "NORVIA", {"mOblig_1=x", "mOblig_3=x"}, ""},
        {"3O", 2, 2, "NORVIA", {"mOblig_1=x", "mOblig_3=x"}, ""},
    };
    for (const Caso& k : casos) {
        const auto r =
            ejecutar(QString::fromLatin1(k.codigo), k.tipo, k.destino, QString::fromUtf8(k.lugar));
        EXPECT_EQ(marcasDe(*r), k.marcas) << k.codigo << " " << k.tipo << " " << k.destino;
        EXPECT_EQ(r->texto(QStringLiteral("txtLugarCon")), QString::fromUtf8(k.lugarCon));
        EXPECT_EQ(r->texto(QStringLiteral("txtOrdenDecreto")), QString::fromUtf8(kCita));
        EXPECT_EQ(r->texto(QStringLiteral("Barcode1")), QStringLiteral("24680"));
    }
    // A request that is not there leaves every text but the citation empty.
    const auto r = ejecutar(QStringLiteral("99"), 2, 2);
    for (const report::Elemento& e : r->diseno())
        if (e.tipo == report::TipoElemento::Texto && e.nombre != QLatin1String("txtOrdenDecreto")) {
            EXPECT_EQ(r->texto(e.nombre), QString()) << e.nombre.toStdString();
        }
}

TEST_F(Reconocimiento, HolderRepresentativeAndSignatory) {
    struct Caso {
        const char* cambio;
        const char* representante;
        const char* firma;
        const char* nif;
    };
    const Caso casos[] = {
        {"", "PEREZ RUIZ ANA", "ANA PEREZ RUIZ", "G21000001"},
        // No representative: the holder signs.
        {"T_NOMBRE_REP = NULL, T_APE1_REP = '', T_APE2_REP = NULL", "",
         "AGRUPACION OLIVARERA DEL SUR  ", "G21000001"},
        // Only a surname keeps the blanks around it.
        {"T_NOMBRE_REP = NULL, T_APE1_REP = 'PEREZ', T_APE2_REP = NULL", "PEREZ  ", " PEREZ ",
         "G21000001"},
        // A Null holder's NIF prints empty and the fill goes on.
        {"T_NOMBRE_REP = 'ANA', T_APE2_REP = 'RUIZ', T_CIFNIF_TIT = NULL", "PEREZ RUIZ ANA",
         "ANA PEREZ RUIZ", ""},
    };
    for (const Caso& k : casos) {
        if (*k.cambio)
            base.bd().exec(QStringLiteral("UPDATE SOLICITUDES SET %1 WHERE CI_SOLICITUD = 30")
                               .arg(QString::fromLatin1(k.cambio)));
        const auto r = ejecutar(QStringLiteral("30"), 2);
        EXPECT_EQ(r->texto(QStringLiteral("txtNombre_Rep")), QString::fromUtf8(k.representante))
            << k.cambio;
        EXPECT_EQ(r->texto(QStringLiteral("txtNombreFir")), QString::fromUtf8(k.firma));
        EXPECT_EQ(r->texto(QStringLiteral("txtCifNif_Tit")), QString::fromUtf8(k.nif));
        EXPECT_EQ(r->texto(QStringLiteral("txtFirAnho")), QStringLiteral("2016"));
    }
    // No request date, an unknown product and municipality: those fields stay empty.
    sql("UPDATE SOLICITUDES SET F_SOLICITUD = NULL, C_PRODUCTO = 'NO', C_MUNICIPIO = 999 "
        "WHERE CI_SOLICITUD = 30");
    const auto r = ejecutar(QStringLiteral("30"), 2);
    for (const char* campo :
         {"txtFirDia", "txtFirMes", "txtFirAnho", "txtCultivo", "txtLocalidad_Tit"})
        EXPECT_EQ(r->texto(QString::fromLatin1(campo)), QString()) << campo;
    EXPECT_EQ(r->texto(QStringLiteral("txtFirProvincia")), QStringLiteral("La Huebra"));
}

// A failed read is reported and leaves the form incomplete; the documents' failure does not
// stop the rest of the fill, and the preview's own run of the form reads nothing again.
TEST_F(Reconocimiento, AFailedReadIsReportedAndLeavesTheFormIncomplete) {
    EXPECT_TRUE(ejecutar(QStringLiteral("30"), 2)->completo());
    EXPECT_TRUE(ejecutar(QStringLiteral("99"), 2)->completo()) << "no such request";

    sql("DROP TABLE ESQUELETOS_DOCS");
    guion->esperaError(QStringLiteral("rptReconocimAPIsUniones LeerDocumentos"));
    auto r = ejecutar(QStringLiteral("30"), 2);
    guion->verificar();
    EXPECT_FALSE(r->completo());
    EXPECT_EQ(r->texto(QStringLiteral("txtFirMes")), QStringLiteral("febrero"));
    EXPECT_EQ(r->texto(QStringLiteral("mDirGen")), QStringLiteral("x"));

    sql("DROP TABLE SOL_NOTIFICACIONES_API");
    guion->esperaError(QStringLiteral("rptReconocimAPIsUniones ActiveReport_ReportStart"));
    r = ejecutar(QStringLiteral("30"), 2);
    r->ejecutar();
    guion->verificar();
    EXPECT_FALSE(r->completo());
}

// A print dialog that answers with a PDF file.
DialogoImpresion aFichero(const QString& fichero) {
    return [fichero](QPrinter& impresora, QWidget*) {
        impresora.setOutputFormat(QPrinter::PdfFormat);
        impresora.setOutputFileName(fichero);
        return true;
    };
}

// Prints the form from the preview, under its title, as the API request editor asks for it.
void imprimirDesdeVistaPrevia(const ImpresoSolicitudApi& impreso, const QString& pdf) {
    test::conModal([&] { MostrarImpresoApi(impreso, nullptr, aFichero(pdf)); },
                   [&](QWidget* w) {
                       auto* v = qobject_cast<frmVistaPrevia*>(w);
                       ASSERT_TRUE(v);
                       EXPECT_EQ(w->windowTitle(), impreso.titulo);
                       for (int posicion : {2, 15})
                           qobject_cast<QAbstractButton*>(
                               v->barra()->widgetForAction(v->herramienta(posicion)))
                               ->click();
                   });
    ASSERT_TRUE(QFile::exists(pdf)) << impreso.sCodSolicitud_Asignar.toStdString();
}

// The form printed from the preview as the API request editor asks for it, for each type.
TEST_F(Reconocimiento, PrintedFromThePreviewOnOneA4Page) {
    struct Caso {
        const char* codigo;
        int tipo, destino;
        const char* titulo;
        QStringList marcas;
        QStringList textos;
    };
    const Caso casos[] = {
        {"30",
         2,
         1,
         "Solicitud de Reconocimiento de API",
         {"mEsAPI", "mAPI_1", "mAPI_2", "mAPI_4", "mAPI_5", "mOblig_1", "mOblig_3", "mDirGen"},
         {"AGRUPACION OLIVARERA DEL SUR", "G21000001", "PEREZ RUIZ ANA", "Apartado 15",
          "En La Huebra", "05 de febrero de 2016"}},
        {"31",
         3,
         2,
         "Solicitud de Reconocimiento de Uniones de APIs",
         {"mEsUnion", "mAPI_5", "mUnion_1", "mUnion_4", "mOblig_1", "mOblig_3", "mDelPro"},
         {"UNION DE ARROCERAS", "G41000002", "Dos Fuentes", "En Norvia", "23 de noviembre de 2017",
          "COMPETENTE EN NORVIA"}},
    };
    QTemporaryDir dir;
    for (const Caso& k : casos) {
        ImpresoSolicitudApi impreso;
        impreso.titulo = QString::fromUtf8(k.titulo);
        impreso.sCodSolicitud_Asignar = QString::fromLatin1(k.codigo);
        impreso.eTipoSoli = k.tipo;
        impreso.eDestinoSolic = k.destino;
        impreso.sLugarConsej = QStringLiteral("NORVIA");
        impreso.digitoControl = QStringLiteral("1357%1").arg(k.tipo);
        const QString pdf = dir.filePath(QStringLiteral("%1.pdf").arg(k.codigo));
        imprimirDesdeVistaPrevia(impreso, pdf);
        const QString info = test::salidaDe(QStringLiteral("pdfinfo"), {pdf});
        EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))));
        EXPECT_TRUE(info.contains(QStringLiteral("(A4)"))) << info.toStdString();
        const QString texto = test::salidaDe(QStringLiteral("pdftotext"),
                                             {QStringLiteral("-layout"), pdf, QStringLiteral("-")})
                                  .simplified();
        for (const QString& t : k.textos)
            EXPECT_TRUE(texto.contains(t)) << t.toStdString() << "\n" << texto.toStdString();

        // The same form run here tells where each field sits on the printed page.
        const auto r = ejecutar(impreso.sCodSolicitud_Asignar, k.tipo, k.destino);
        EXPECT_EQ(marcasEnPdf(*r, pdf), k.marcas) << k.codigo;
        test::camposEnSuSitio(*r, pdf);
        EXPECT_EQ(test::barrasPorPagina(pdf, 1, dir.path()), QStringList{impreso.digitoControl});
    }
}

// The product's box is 180 twips high, lower than its letters at 8.5 points: printed from the
// preview, the tails of the p, g and q of a real product still show below the box's foot, above
// the dotted line under it, and the barcode still reads.
TEST_F(Reconocimiento, TheProductsTailsPrintBelowItsLowBox) {
    const QString producto = QString::fromUtf8("Espárrago verde de las vegas del Guadalquivir");
    base.bd().execute(
        QStringLiteral("UPDATE PRODUCTOS SET D_PRODUCTO = ? WHERE C_PRODUCTO = '1001'"),
        {producto});
    ImpresoSolicitudApi impreso;
    impreso.titulo = QStringLiteral("Solicitud de Reconocimiento de API");
    impreso.sCodSolicitud_Asignar = QStringLiteral("30");
    impreso.eTipoSoli = 2;
    impreso.eDestinoSolic = 1;
    impreso.digitoControl = QStringLiteral("13572");
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("producto.pdf"));
    imprimirDesdeVistaPrevia(impreso, pdf);
    const auto r = ejecutar(impreso.sCodSolicitud_Asignar, 2);
    EXPECT_EQ(test::valoresImpresos(*r, pdf)[QStringLiteral("txtCultivo")], producto);
    QRect caja;
    for (const report::Elemento& e : r->diseno())
        if (e.nombre == QLatin1String("txtCultivo")) caja = e.caja;
    caja.translate(qRound(r->ajustes[0]), qRound(r->ajustes[1]));
    // The rows from just under the box's foot, down to where the tails end at this size.
    const QRect pie(caja.left(), caja.bottom() + 2, caja.width(), 6);
    EXPECT_GT(test::tintaEn(pdf, 1, pie, dir.path()), 50);
    EXPECT_EQ(test::barrasPorPagina(pdf, 1, dir.path()), QStringList{impreso.digitoControl});
}

// Printed from the preview, every value is whole inside its box, or smaller and marked with "…"
// where it is cut, never clipped at the box's edge: the longest province name on both addresses
// and as the delegation's, a real representative's name whole in both name fields, and every
// field at the longest the editor takes.
TEST_F(Reconocimiento, LongValuesPrintWholeOrSmallerAndMarkedInsideTheirBoxes) {
    QTemporaryDir dir;
    const auto imprimir = [&](const QString& lugar) {
        ImpresoSolicitudApi impreso;
        impreso.titulo = QStringLiteral("Solicitud de Reconocimiento de API");
        impreso.sCodSolicitud_Asignar = QStringLiteral("30");
        impreso.eTipoSoli = 2;
        impreso.eDestinoSolic = 2;
        impreso.sLugarConsej = lugar;
        impreso.digitoControl = QStringLiteral("13572");
        const QString pdf = dir.filePath(QStringLiteral("largo.pdf"));
        QFile::remove(pdf);
        imprimirDesdeVistaPrevia(impreso, pdf);
        // The same form run here tells where each field sits on the printed page.
        return test::valoresImpresos(*ejecutar(impreso.sCodSolicitud_Asignar, 2, 2, lugar), pdf);
    };
    const QString tenerife = QStringLiteral("SANTA CRUZ DE TENERIFE");
    base.bd().execute(QStringLiteral("UPDATE PROVINCIAS SET D_PROVINCIA = ? "
                                     "WHERE C_PROVINCIA IN (21, 41)"),
                      {tenerife});
    base.bd().execute(
        QStringLiteral("UPDATE SOLICITUDES SET T_APE1_REP = ?, T_APE2_REP = ?, "
                       "T_NOMBRE_REP = ? WHERE CI_SOLICITUD = 30"),
        {QString::fromUtf8("FERNÁNDEZ DE CÓRDOBA"), QString::fromUtf8("RODRÍGUEZ DE LA FUENTE"),
         QString::fromUtf8("MARÍA DEL CARMEN")});
    std::map<QString, QString> impresos = imprimir(tenerife);
    const std::map<QString, QString> enteros = {
        {"txtProvincia_Tit", tenerife},
        {"txtProvincia_Not", tenerife},
        {"txtLugarCon", tenerife},
        {"txtFirProvincia", "Santa Cruz De Tenerife"},
        {"txtNombre_Rep", QString::fromUtf8("FERNÁNDEZ DE CÓRDOBA RODRÍGUEZ DE LA FUENTE MARÍA "
                                            "DEL CARMEN")},
        {"txtNombreFir", QString::fromUtf8("MARÍA DEL CARMEN FERNÁNDEZ DE CÓRDOBA RODRÍGUEZ DE "
                                           "LA FUENTE")},
    };
    for (const auto& [campo, valor] : enteros)
        EXPECT_EQ(impresos[campo], valor) << campo.toStdString();

    const QString email =
        test::largo(89, "administracion.agrupacion.") + QStringLiteral("@ejemplo.es");
    base.bd().execute(
        QStringLiteral("UPDATE SOLICITUDES SET T_NOMBRE_TIT = ?, T_APE1_TIT = ?, T_APE2_TIT = ?, "
                       "T_DOMICILIO_TIT = ?, T_EMAIL_TIT = ?, T_NOMBRE_REP = ?, T_APE1_REP = ?, "
                       "T_APE2_REP = ? WHERE CI_SOLICITUD = 30"),
        {test::largo(40, "AGRUPACION OLIVARERA "), test::largo(40, "DE PRODUCCION "),
         test::largo(40, "INTEGRADA DEL SUR "), test::largo(70, "CAMINO DE LA FUENTE "), email,
         test::largo(40, "JOSE MANUEL "), test::largo(40, "MONTESINOS "),
         test::largo(40, "BALLESTEROS ")});
    base.bd().execute(QStringLiteral("UPDATE SOL_NOTIFICACIONES_API SET T_DOMICILIO_NOT = ?, "
                                     "T_EMAIL_NOT = ?"),
                      {test::largo(70, "AVENIDA DE ANDALUCIA "), email});
    base.bd().execute(QStringLiteral("UPDATE MUNICIPIOS SET D_MUNICIPIO = ?"),
                      {test::largo(50, "VILLAFRANCA DE LOS CABALLEROS ")});
    base.bd().execute(QStringLiteral("UPDATE PRODUCTOS SET D_PRODUCTO = ?"),
                      {test::largo(150, "Aceituna de almazara y de mesa ")});
    const QString provincia = test::largo(50, "SANTA CRUZ DE TENERIFE ");
    base.bd().execute(QStringLiteral("UPDATE PROVINCIAS SET D_PROVINCIA = ?"), {provincia});
    impresos = imprimir(provincia);
    EXPECT_GT(std::ranges::count_if(impresos,
                                    [](const auto& i) { return i.second.endsWith(QChar(0x2026)); }),
              8);
}

// Through the print protocol, a form whose read failed is reported and neither shown nor
// printed: no half-filled form carries the request's barcode.
TEST_F(Reconocimiento, AFormWhoseReadFailedIsReportedAndNotShown) {
    const std::pair<const char*, const char*> casos[] = {
        {"DROP TABLE SOL_NOTIFICACIONES_API", "rptReconocimAPIsUniones ActiveReport_ReportStart"},
        {"ALTER TABLE PRODUCTOS RENAME TO PRODUCTOS_", "ActiveReport_ReportStart"},
        {"DROP TABLE ESQUELETOS_DOCS", "rptReconocimAPIsUniones LeerDocumentos"},
    };
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("impreso.pdf"));
    ImpresoSolicitudApi impreso;
    impreso.titulo = QStringLiteral("Solicitud de Reconocimiento de API");
    impreso.sCodSolicitud_Asignar = QStringLiteral("30");
    impreso.digitoControl = QStringLiteral("13572");
    for (const auto& [cambio, error] : casos) {
        sql("SAVEPOINT caso");
        sql(cambio);
        guion->esperaError(QString::fromLatin1(error));
        EXPECT_FALSE(test::abreVentana([&] { MostrarImpresoApi(impreso, nullptr, aFichero(pdf)); }))
            << cambio;
        guion->verificar();
        EXPECT_FALSE(QFile::exists(pdf)) << cambio;
        sql("ROLLBACK TO caso");
        sql("RELEASE caso");
    }
    // With its reads whole the same print is shown.
    EXPECT_TRUE(test::abreVentana([&] { MostrarImpresoApi(impreso, nullptr, aFichero(pdf)); }));
}

TEST_F(Reconocimiento, NoBarcodeWithoutAControlCode) {
    auto r = ejecutar(QStringLiteral("30"), 2);
    r->LetDigitoControl({});
    r->ejecutar();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("sin.pdf"));
    ASSERT_TRUE(report::escribirPdf(*r, pdf));
    EXPECT_EQ(test::barrasPorPagina(pdf, 1, dir.path()), QStringList{QString()});
}

TEST(PaginaBlanca, NoLabelOfTheRecognitionPageOverlapsAFieldBox) {
    const rptReconocimAPIsUniones forma;
    test::sinRotulosEnCampos(PaginaBlancaReconocimiento(), 0, forma);
}

}  // namespace
