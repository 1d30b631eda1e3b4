// The reader of a grouping's parcels on real files against the reference tables of a real
// database and a producers grid's data: the producers requirement, every check with its text
// and line, the 20 columns written, all or nothing.
#include "common/DatosRejilla.h"
#include "ImportacionPrueba.h"
#include "support/BaseAbierta.h"
#include "support/Soporte.h"
#include "templates/ImportarParcelas.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace pi;

namespace {

const QString kLista = QStringLiteral(
    " Se ha generado un archivo con las parcelas que impiden continuar con la importación. "
    "Se abrirá el fichero para su revisión y estará guardado en el mismo directorio del archivo "
    "importado.");

using test::Registro;

class ImportarParcelas : public ::testing::Test {
  protected:
    ImportarParcelas() {
        // The parcels grid's data: its own keys, in the query's order.
        parcelas.lNumColumnas = 20;
        parcelas.claves = QStringLiteral(
                              "codsol,codparc,codprov,Provincia,codmuni,Municipio,Polígono,Parcela,"
                              "recinto,codproductor,T_CIFNIF,Productor,Superficie,codunidad,"
                              "Unidad medida,coduniagro,Unidad_agrologica,coduhc,UHC,Modificada")
                              .split(QLatin1Char(','));
        productores.lNumColumnas = 17;
        for (const char* c : {"CI_PRODUCTOR", "T_NOMBRE", "T_APE1", "T_APE2", "T_CIFNIF"})
            productores.claves << QLatin1String(c);
        for (int i = 5; i < 17; ++i) productores.claves << QStringLiteral("C%1").arg(i);
        AgregarFilaMatriz({7, "JUAN", "PEREZ", "GARCIA", " 12345678z "}, productores);
        // Imported earlier and not saved yet: no key.
        AgregarFilaMatriz({QVariant(), "ACME SL", QVariant(), QVariant(), "B12345674"},
                          productores);
        // A second row of the same CIF/NIF: the first one is the match.
        AgregarFilaMatriz({8, "OTRO", "", "", "12345678Z"}, productores);
        AgregarFilaMatriz({9, "MAL", "", "", "12345678A"}, productores);
    }

    QString fichero(const QStringList& lineas) {
        return test::ficheroPlantilla(dir, 2, lineas, QStringLiteral("pa.txt"));
    }
    QString copia(const QString& nombre) { return test::copiaPlantilla(dir, nombre); }
    static std::vector<Registro> registros(const QString& ruta) {
        return test::registrosErrores(ruta);
    }

    // Imports expecting the error list; the data must stay as it was.
    std::vector<Registro> rechazado(const QString& ruta) {
        const int filas = parcelas.lNumFilas;
        guion->esperaMensaje(kLista).esperaDocumento(QStringLiteral("(ERRORES).xls"));
        EXPECT_FALSE(bImportarParcelas(parcelas, ruta, productores, nullptr));
        guion->verificar();
        EXPECT_EQ(parcelas.lNumFilas, filas);
        EXPECT_EQ(parcelas.matriz.filas(), filas);
        return test::registrosErrores(ruta);
    }

    test::BaseAbierta base{nullptr};  // the real provinces, municipalities and units
    QTemporaryDir dir;
    test::GuionInstalado guion;
    DatosRejilla parcelas;
    DatosRejilla productores;
};

// A line of the template: a valid parcel of province 4 with the fields given replaced.
QString linea(std::initializer_list<std::pair<int, QString>> cambios) {
    QStringList c = {"04", "014", "12", "345", "12,5", "HAS.", "12345678Z", "1"};
    for (const auto& [campo, valor] : cambios) c[campo] = valor;
    return c.join(QLatin1Char('\t'));
}

enum { Prov, Muni, Pol, Parc, Sup, Unid, Cif, Rec };

}  // namespace

TEST_F(ImportarParcelas, EveryCheckGivesItsRecordAndNothingComesIn) {
    AgregarFilaMatriz({1, 2, "04"}, parcelas);
    const std::vector<Registro> esperados = {
        {"ERROR PROVINCIA", 5},          {"ERROR SUPERFICIE A CERO", 6}, {"ERROR RECINTO", 7},
        {"ERROR MUNICIPIO", 8},          {"ERROR POLIGONO", 9},          {"ERROR PARCELA", 10},
        {"ERROR SUPERFICIE", 11},        {"ERROR UNIDAD", 12},           {"ERROR CIF/NIF", 13},
        {"ERROR PRODUCTOR ASOCIADO", 14}};
    EXPECT_EQ(rechazado(copia(QStringLiteral("parcelas-agrupacion.txt"))), esperados);
    EXPECT_EQ(parcelas.matriz(2, 0).toString(), "04");
}

TEST_F(ImportarParcelas, AValidFileAppendsTheTwentyColumns) {
    const QString ruta = fichero({
        linea({}),
        // The download's own surface, a lower-case unit, a producer not saved yet.
        linea({{Prov, "4"}, {Muni, "14"}, {Sup, "999.5000"}, {Unid, "m2."}, {Cif, "B12345674"}}),
        // Not trimmed: a leading blank stays.
        linea({{Pol, " 7"}, {Sup, "0,5"}, {Unid, "has."}}),
    });
    ASSERT_TRUE(bImportarParcelas(parcelas, ruta, productores, nullptr));
    EXPECT_TRUE(guion->llamadas().empty());
    ASSERT_EQ(parcelas.lNumFilas, 3);
    const std::vector<QVariant> primera = {QVariant(), QVariant(), "04",        "ALMARAZA",
                                           "014",      "Almaraza", "12",        "345",
                                           "1",        "7",        "12345678Z", "JUAN PEREZ GARCIA",
                                           12.5,       "HAS.",     "Hectáreas", QVariant(),
                                           QVariant(), QVariant(), QVariant(),  1};
    for (int c = 0; c < 20; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(parcelas.matriz(c, 0).isNull(), primera[c].isNull());
        if (!primera[c].isNull()) {
            EXPECT_EQ(parcelas.matriz(c, 0).toString(), primera[c].toString());
        }
    }
    EXPECT_EQ(parcelas.matriz(12, 0).typeId(), QMetaType::Double);
    EXPECT_EQ(parcelas.matriz(19, 0).typeId(), QMetaType::Short);
    EXPECT_EQ(parcelas.matriz(2, 1).toString(), "4");
    EXPECT_EQ(parcelas.matriz(12, 1).toDouble(), 999.5);
    EXPECT_EQ(parcelas.matriz(13, 1).toString(), "M2.");
    EXPECT_EQ(parcelas.matriz(14, 1).toString(), "Metros cuadrados");
    EXPECT_EQ(parcelas.matriz(9, 1).toString(), "");
    EXPECT_EQ(parcelas.matriz(11, 1).toString(), "ACME SL  ");
    EXPECT_EQ(parcelas.matriz(6, 2).toString(), " 7");
    EXPECT_EQ(parcelas.matriz(12, 2).toDouble(), 0.5);
    EXPECT_EQ(parcelas.matriz(13, 2).toString(), "HAS.");
}

TEST_F(ImportarParcelas, EdgeCasesOfTheChecks) {
    struct Caso {
        const char* nombre;
        QStringList lineas;
        std::vector<Registro> esperados;
    };
    const QString cero = QStringLiteral("ERROR SUPERFICIE A CERO");
    const QString sup = QStringLiteral("ERROR SUPERFICIE");
    const QString noCabe = QStringLiteral(
        "ERROR SUPERFICIE: la superficie no cabe en el fichero de exportación: mide %1 y el "
        "fichero admite como máximo 999,999999 en su unidad.");
    const std::vector<Caso> casos = {
        {"zero", {linea({{Sup, "0"}})}, {{cero, 4}}},
        {"zero with a decimal comma", {linea({{Sup, "0,00"}})}, {{cero, 4}}},
        {"empty surface", {linea({{Sup, ""}})}, {{sup, 4}}},
        {"eleven digits", {linea({{Sup, "12345678901"}})}, {{sup, 4}}},
        {"the download's form with eleven digits",
         {linea({{Sup, "12345678901.0000"}})},
         {{sup, 4}}},
        // What the export file cannot hold, with the check's own words; digits with thousands
        // points and the download's form are numbers.
        {"square metres the file cannot hold",
         {linea({{Sup, "5.000"}, {Unid, "m2."}})},
         {{noCabe.arg("5000 M2.") + QStringLiteral(" Indíquela en hectáreas: 0,5 HAS."), 4}}},
        {"the download's form in square metres",
         {linea({}), linea({{Sup, "150000.0000"}, {Unid, "M2."}})},
         {{noCabe.arg("150000 M2.") + QStringLiteral(" Indíquela en hectáreas: 15 HAS."), 5}}},
        {"hectares the file cannot hold", {linea({{Sup, "1000"}})}, {{noCabe.arg("1000 HAS."), 4}}},
        // Seven decimals the file would write as zero, in the words of the agricultural
        // parcels' import.
        {"a surface written as zero",
         {linea({{Sup, "0,0000004"}, {Unid, "m2."}})},
         {{QStringLiteral("ERROR SUPERFICIE: la superficie no cabe en el fichero de exportación: "
                          "mide 0,0000004 M2. y el fichero admite como mínimo 0,000001 en su "
                          "unidad."),
           4}}},
        {"the largest surfaces the file holds",
         {linea({{Sup, "999,999998"}}), linea({{Sup, "999,999999"}, {Unid, "M2."}}),
          linea({{Sup, "1000"}, {Unid, "M2."}})},
         {{noCabe.arg("1000 M2.") + QStringLiteral(" Indíquela en hectáreas: 0,1 HAS."), 6}}},
        {"polygon and parcel",
         {linea({}), linea({{Pol, "A"}, {Parc, "123456"}})},
         {{"ERROR POLIGONO", 5}, {"ERROR PARCELA", 5}}},
        {"a unit of another form", {linea({{Unid, "HAS"}})}, {{"ERROR UNIDAD", 4}}},
        {"no producer after a matched row",
         {linea({}), linea({{Cif, "10000016F"}})},
         {{"ERROR PRODUCTOR ASOCIADO", 5}}},
        // A producer's CIF/NIF is as valid on its later rows; with a blank before it, it
        // still finds its producer but is not valid.
        {"a producer's CIF/NIF on several rows",
         {linea({{Cif, "12345678A"}}), linea({{Cif, "12345678A"}}), linea({}),
          linea({{Cif, " 12345678Z"}})},
         {{"ERROR CIF/NIF", 4}, {"ERROR CIF/NIF", 5}, {"ERROR CIF/NIF", 7}}},
        {"a quote in the municipality", {linea({{Muni, "0'14"}})}, {{"ERROR MUNICIPIO", 4}}},
        {"a province and municipality of 1,5",
         {linea({{Prov, "1,5"}, {Muni, "1,5"}})},
         {{"ERROR PROVINCIA", 4}, {"ERROR MUNICIPIO", 4}}},
        {"a province of three characters", {linea({{Prov, " 04"}})}, {{"ERROR PROVINCIA", 4}}},
        // A field the line lacks is empty, not the previous line's.
        {"a line of six fields",
         {linea({}), linea({}).section(QLatin1Char('\t'), 0, 5)},
         {{"ERROR RECINTO", 5}, {"ERROR CIF/NIF", 5}, {"ERROR PRODUCTOR ASOCIADO", 5}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(rechazado(fichero(c.lineas)), c.esperados);
    }
}

TEST_F(ImportarParcelas, WithoutProducersNothingIsRead) {
    DatosRejilla ninguno;
    ninguno.lNumColumnas = 16;
    guion->esperaMensaje(QStringLiteral(
        "La importación de los datos de parcelas no se puede realizar si no han sido "
        "introducidos los productores asociados a las mismas."));
    // Even a file whose header is wrong.
    EXPECT_FALSE(bImportarParcelas(parcelas, copia(QStringLiteral("cabecera-mayusculas.txt")),
                                   ninguno, nullptr));
    guion->verificar();
    EXPECT_EQ(parcelas.lNumFilas, 0);
}

TEST_F(ImportarParcelas, AFieldOfBlanksAfterTheEighthStopsTheImport) {
    guion->esperaMensaje(QStringLiteral("más columnas de las requeridas. Linea 5"));
    EXPECT_FALSE(bImportarParcelas(parcelas, fichero({linea({}), linea({}) + "\t  "}), productores,
                                   nullptr));
    guion->verificar();
    EXPECT_EQ(parcelas.lNumFilas, 0);
}

TEST_F(ImportarParcelas, AFailedReferenceReadIsReportedAndTheDataGoesBack) {
    AgregarFilaMatriz({1, 2, "04"}, parcelas);
    base.bd().exec(QStringLiteral("DROP TABLE UNIDADES_MEDIDA"));
    guion->esperaError(QStringLiteral("UNIDADES_MEDIDA"));
    EXPECT_FALSE(bImportarParcelas(parcelas, fichero({linea({})}), productores, nullptr));
    guion->verificar();
    EXPECT_EQ(parcelas.lNumFilas, 1);
    EXPECT_EQ(parcelas.matriz.filas(), 1);
}
