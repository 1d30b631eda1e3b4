#include "app/LongitudesRegistro.h"
#include "export/CodigoControl.h"
#include "export/Disposiciones.h"
#include "platform/text/Ansi.h"

#include "support/Soporte.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace pi {
namespace {

class CodigoControl : public ::testing::Test {
  protected:
    void SetUp() override { CargarLongitudesRegistro(QStringLiteral("O")); }

    // The code of these lines written as a file, with the key.
    qint32 codigo(QString clave, const QStringList& lineas, QString* motivo = nullptr) {
        const QString ruta = dir_.filePath(QStringLiteral("lineas.txt"));
        EXPECT_TRUE(text::escribirLineasAnsi(ruta, lineas));
        return lCalcularDigitoControl(clave, ruta, motivo);
    }

    QTemporaryDir dir_;
};

// A SOO line of 12 characters (its coverage is 9) and an UNI line (coverage 12).
const QStringList kLineas = {QStringLiteral("SOOa4.0.0xyz"), QStringLiteral("UNI00000012b")};

TEST_F(CodigoControl, ClaveYLetrasCubiertasSinDistinguirMayusculas) {
    const qint32 base = codigo(QStringLiteral("B10101010"), kLineas);
    ASSERT_GE(base, 0);
    EXPECT_EQ(codigo(QStringLiteral("b10101010"), kLineas), base);
    EXPECT_EQ(codigo(QStringLiteral("B10101010"),
                     {QStringLiteral("sooA4.0.0xyz"), QStringLiteral("uni00000012B")}),
              base);
}

TEST_F(CodigoControl, SoloCambianElCodigoLosCaracteresCubiertos) {
    const qint32 base = codigo(QStringLiteral("B10101010"), kLineas);
    // Past SOO's coverage of 9: no change.
    EXPECT_EQ(codigo(QStringLiteral("B10101010"), {QStringLiteral("SOOa4.0.0XYZ 2"), kLineas[1]}),
              base);
    // A covered character of either line, or the key: a new code.
    EXPECT_NE(codigo(QStringLiteral("B10101010"), {QStringLiteral("SOOa4.0.1xyz"), kLineas[1]}),
              base);
    EXPECT_NE(codigo(QStringLiteral("B10101010"), {kLineas[0], QStringLiteral("UNI00000013b")}),
              base);
    EXPECT_NE(codigo(QStringLiteral("B10101011"), kLineas), base);
    // Two covered characters swapped: Adler-32 weighs each by its place.
    EXPECT_NE(codigo(QStringLiteral("B10101010"), {kLineas[0], QStringLiteral("UNI0000002b1")}),
              base);
}

TEST_F(CodigoControl, FallosConSuCausa) {
    QString motivo;
    QString clave = QStringLiteral("B-1010101");
    EXPECT_EQ(lCalcularDigitoControl(clave, dir_.filePath(QStringLiteral("x")), &motivo),
              kClaveNoValida);
    EXPECT_TRUE(motivo.contains(QStringLiteral("«-»"))) << motivo.toStdString();
    EXPECT_EQ(codigo(QStringLiteral("B 1"), kLineas), kClaveNoValida);
    EXPECT_EQ(codigo(QStringLiteral("BÑ1"), kLineas), kClaveNoValida);
    clave = QStringLiteral("B1");
    EXPECT_EQ(lCalcularDigitoControl(clave, dir_.filePath(QStringLiteral("no.txt")), &motivo),
              kFicheroInexistente);

    EXPECT_EQ(codigo(QStringLiteral("B1"), {kLineas[0], QStringLiteral("UNI0001")}, &motivo),
              kLineaNoValida);
    EXPECT_TRUE(motivo.contains(QStringLiteral("línea 2"))) << motivo.toStdString();
    EXPECT_EQ(codigo(QStringLiteral("B1"), {kLineas[0], QStringLiteral("XYZ123")}, &motivo),
              kLineaNoValida);
    EXPECT_TRUE(motivo.contains(QStringLiteral("XYZ"))) << motivo.toStdString();
    EXPECT_EQ(codigo(QStringLiteral("B1"), {kLineas[0], QString(), kLineas[1]}), kLineaNoValida);
    EXPECT_EQ(codigo(QStringLiteral("B1"), {}), kLineaNoValida);
    // The empty key passes its rule.
    EXPECT_GE(codigo(QString(), kLineas), 0);
}

TEST_F(CodigoControl, MayusculasDeWindows1252) {
    const QByteArray minusculas("az\xE0\xFE\xF7\x9A\x9C\x9E\xFF\xB5\xDF", 11);
    EXPECT_EQ(mayusculasAnsi(minusculas), QByteArray("AZ\xC0\xDE\xF7\x8A\x8C\x8E\x9F\xB5\xDF", 11));
}

// The worked example of docs/fichero-exportacion.md is what the program computes.
TEST_F(CodigoControl, ElEjemploDeLaDocumentacion) {
    QFile docs(QStringLiteral(PI_TEST_DATA "/../../docs/fichero-exportacion.md"));
    ASSERT_TRUE(docs.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(docs.readAll());
    const qsizetype inicio = texto.indexOf(QStringLiteral("<!-- ejemplo-codigo -->"));
    ASSERT_GE(inicio, 0);
    const QStringList bloque = texto.mid(inicio)
                                   .section(QStringLiteral("```"), 1, 1)
                                   .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_GE(bloque.size(), 3);
    ASSERT_TRUE(bloque.first().startsWith(QStringLiteral("clave: ")));
    ASSERT_TRUE(bloque.last().startsWith(QStringLiteral("código: ")));
    const QString clave = bloque.first().mid(7);
    const qint32 esperado = bloque.last().mid(8).toInt();
    EXPECT_EQ(codigo(clave, bloque.mid(1, bloque.size() - 2)), esperado);
}

// Each coverage length is what the record layout gives: the whole record where its shortest
// line is its layout, the shortest line where a field may be empty, and for SOO its modality
// and version. Types whose layout is not in yet are checked once it is.
TEST_F(CodigoControl, CoberturaDeCadaTipoSegunSuDisposicion) {
    const QStringList tipos = {"SOL", "SOO", "NOT", "SER", "CUR", "UHC", "UNA", "PRO", "PAR",
                               "ACT", "EXP", "OPR", "OMA", "MAR", "GAR", "UNI", "DOC"};
    for (const char* clase : {"O", "M"}) {
        CargarLongitudesRegistro(QLatin1String(clase));
        EXPECT_EQ(gLongitudesRegistro.keys().size(), tipos.size()) << clase;
        for (const QString& tipo : tipos) {
            ASSERT_TRUE(gLongitudesRegistro.contains(tipo)) << clase << " " << tipo.toStdString();
            const DisposicionRegistro* d = disposicionRegistro(tipo, QLatin1String(clase));
            if (!d) continue;
            int esperada = d->longitud();
            for (const CampoRegistro& c : d->campos)
                if (c.formato == FormatoCampo::SinRelleno) esperada -= c.ancho;
            if (tipo == QLatin1String("SOO"))
                esperada = d->posicion(QStringLiteral("N_CAMPANYA")) - 1;
            EXPECT_EQ(gLongitudesRegistro.value(tipo), esperada)
                << clase << " " << tipo.toStdString();
        }
    }
    EXPECT_EQ(gLongitudesRegistro.value(QStringLiteral("UNA")), 3);
    EXPECT_EQ(gLongitudesRegistro.value(QStringLiteral("SOL")), 503);
    // Any other kind leaves the table as it was.
    CargarLongitudesRegistro(QString());
    EXPECT_EQ(gLongitudesRegistro.value(QStringLiteral("ACT")), 55);
}

}  // namespace
}  // namespace pi
