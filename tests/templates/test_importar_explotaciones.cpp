// The agricultural parcels reader on real files against a real database: every check with its
// text and line, the first and later wordings, duplicates, the row written, all or nothing.
#include "app/Globales.h"
#include "app/Instantanea.h"
#include "app/cClaseDatosDAO.h"
#include "common/DatosRejilla.h"
#include "platform/core/Contexto.h"
#include "ImportacionPrueba.h"
#include "support/BaseAbierta.h"
#include "support/Soporte.h"
#include "templates/ImportarExplotaciones.h"
#include "templates/ImportarParcelas.h"
#include "templates/ImportarProductores.h"
#include "templates/MarcoImportacion.h"
#include "templates/Plantillas.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <clocale>
#include <map>
#include <string>
#include <utility>
#include <vector>

using namespace pi;

namespace {

// Expected, leading space included, by rechazado before the error list is opened.
const QString kLista = QStringLiteral(
    " Se ha generado un archivo con las parcelas que impiden continuar con la importación. Se "
    "abrirá el fichero para su revisión y estará guardado en el mismo directorio del archivo "
    "importado.");

// The grid's 37 columns in order; solicitud fills stored rows by these names, and an imported row
// must fill all of them. "CI_" and "PRODUCTOR" are split across two literals that join into
// CI_PRODUCTOR.
const QStringList kClavesParcelas =
    QStringLiteral(
        "CI_SOLICITUD,C_REGLAMENTO,C_PRODUCTO,CI_EXPLOTACION,C_PROVINCIA,D_PROVINCIA,C_MUNICIPIO,"
        "D_MUNICIPIO,C_POLIGONO,C_PARCELA,RECINTO,TIPO_SUPERFICIE,C_VARIEDAD,D_VARIEDAD,CI_"
        "PRODUCTOR,"
        "T_CIFNIF,T_NOMBRE,N_SUPERFICIE,C_UNIDAD,D_UNIDAD,CI_SERTEC,T_TITULACION,CI_UHC,D_UHC,"
        "CI_UNIAGRO,D_UNIAGRO,Modificada,C_NORDENCE,C_IDPARCELA,C_DIGOPC,C_CICLO2,C_VARCICLO2,"
        "C_CICLO3,C_VARCICLO3,C_PARCELAAG,C_CICLO1,C_VARCICLO1")
        .split(QLatin1Char(','));

using test::Registro;

// The template's fields, by place.
enum Campo {
    // Places 0 to 21 of the 22 tab-separated values linea writes; fUHC, 21, is the last.
    fCifNif,
    fOrden,
    fIdParcela,
    fProvincia,
    fMunicipio,
    fPoligono,
    fParcela,
    fRecinto,
    fSubrecinto,
    fSuperficie,
    fUnidad,
    fTipo,
    fServicio,
    fProducto,
    fVariedad,
    fCiclo1,
    fVarCiclo1,
    fCiclo2,
    fVarCiclo2,
    fCiclo3,
    fVarCiclo3,
    fUHC
};

// A row every check passes for request 1, with the changes given.
QString linea(const std::map<int, QString>& cambios = {}) {
    // Defaults that pass every check: CIF/NIF 33333333P, parcel 41/905/7/300, enclosure 1,
    // sub-enclosure 1, 12,5 hectares, product 120, variety 7, first cycle 120 with variety 8, "UHC
    // Norte".
    QStringList v = {"33333333P", "1",    "A1",   "41", "905",       "7",        "300", "1",
                     "1",         "12,5", "HAS.", "R",  "12345678Z", "120",      "7",   "120",
                     "8",         "",     "",     "",   "",          "UHC Norte"};
    // Each change replaces one place: {fParcela, "301"} sets v[6].
    for (const auto& [campo, valor] : cambios) v[campo] = valor;
    return v.join(QLatin1Char('\t'));
}

// Data with columns named by a query's fields, as a grid holds them.
DatosRejilla leer(const QString& sql, const QVariantList& valores = {}) {
    const Instantanea i = gAccesoDatos->LeerLista(sql, valores);
    DatosRejilla d;
    // Columns take the query's field names, so a reader can find them by name.
    d.claves = i.columnas();
    d.lNumColumnas = i.numColumnas();
    for (const QVariantList& f : i.filas()) AgregarFilaMatriz(f, d);
    return d;
}

class ImportarExplotaciones : public ::testing::Test {
  protected:
    ImportarExplotaciones() {
        QFile f(QStringLiteral(PI_TEST_DATA "/plantillas/explotaciones.sql"));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        // The fixture's rows go into the database that base opened; base is built before this body
        // runs.
        base.bd().exec(QString::fromUtf8(f.readAll()));
        solicitud(1, true);
    }

    // The editor's data for a request with its greenhouse activity selected: its stored
    // parcels of that product, its producers and services.
    void solicitud(qint64 codigo, bool api) {
        // Reset first, so a second call does not keep the previous request's rows.
        parcelas = DatosRejilla();
        parcelas.claves = kClavesParcelas;
        parcelas.lNumColumnas = int(kClavesParcelas.size());
        const Instantanea guardadas = gAccesoDatos->LeerLista(
            QStringLiteral("SELECT * FROM SOL_EXPLOTACIONES_AGRARIAS WHERE CI_SOLICITUD = ? AND "
                           "C_PRODUCTO = '120' ORDER BY CI_EXPLOTACION"),
            {codigo});
        for (const QVariantList& g : guardadas.filas()) {
            QVariantList fila;
            for (const QString& clave : kClavesParcelas) {
                const int c = guardadas.indiceColumna(clave);
                // Columns the table lacks, such as Modificada, start as null.
                fila << (c >= 0 ? g[c] : QVariant());
            }
            // Stored rows are marked 0, so imported rows, marked 1, can be told apart.
            fila[parcelas.columna(QStringLiteral("Modificada"))] = 0;
            AgregarFilaMatriz(fila, parcelas);
        }
        productores = leer(QStringLiteral("SELECT CI_PRODUCTOR, T_NOMBRE, T_APE1, T_APE2, "
                                          "T_CIFNIF, L_ROTACION FROM SOL_PRODUCTORES_API WHERE "
                                          "CI_SOLICITUD = ? ORDER BY CI_PRODUCTOR"),
                           {codigo});
        servicios = leer(QStringLiteral("SELECT CI_SERTEC, T_TITULACION, T_DNINIF_ST, "
                                        "T_APELLIDO1_ST, T_APELLIDO2_ST, T_NOMBRE_ST FROM "
                                        "SOL_SERVICIOS_TECNICOS WHERE CI_SOLICITUD = ? ORDER BY "
                                        "CI_SERTEC"),
                         {codigo});
        // A fresh context, so the imported counter restarts at 0 for each request.
        c = ImportacionExplotaciones();
        c.explotaciones = &parcelas;
        c.productores = &productores;
        c.servicios = &servicios;
        // Copied at this moment: replacing servicios afterwards changes the grid read through the
        // pointer but not this count.
        c.filasServicios = servicios.lNumFilas;
        c.codProducto = QStringLiteral("120");
        c.codReglamento = QStringLiteral("23");
        c.codigoSolicitud = codigo;
        c.api = api;
    }

    QString fichero(const QStringList& lineas, const QString& nombre = QStringLiteral("e.txt")) {
        return test::ficheroPlantilla(dir, 3, lineas, nombre);
    }
    QString copia(const QString& nombre) { return test::copiaPlantilla(dir, nombre); }
    static std::vector<Registro> registros(const QString& ruta) {
        return test::registrosErrores(ruta);
    }

    bool importar(const QString& ruta) {
        c.ruta = ruta;
        return bImportarExplotacionesAgrarias(c);
    }

    // Imports expecting the error list; the data and the counter must stay as they were.
    std::vector<Registro> rechazado(const QString& ruta) {
        const int filas = parcelas.lNumFilas;
        const qint32 importadas = c.importadas;
        // The list must be announced and then opened as a document whose name contains
        // "(ERRORES).xls"; verificar fails the test if either did not happen.
        guion->esperaMensaje(kLista).esperaDocumento(QStringLiteral("(ERRORES).xls"));
        EXPECT_FALSE(importar(ruta));
        guion->verificar();
        // A refused file adds no row and counts nothing: the import is all or nothing.
        EXPECT_EQ(parcelas.lNumFilas, filas);
        EXPECT_EQ(parcelas.matriz.filas(), filas);
        EXPECT_EQ(c.importadas, importadas);
        return registros(ruta);
    }

    QVariant celda(int fila, const char* clave) const {
        // The grid's matrix takes the column first and the row second.
        return parcelas.matriz(parcelas.columna(QLatin1String(clave)), fila);
    }

    test::BaseAbierta base{"plantillas/solicitud.sql"};
    QTemporaryDir dir;
    test::GuionInstalado guion;
    DatosRejilla parcelas, productores, servicios;
    ImportacionExplotaciones c;
};

}  // namespace

TEST_F(ImportarExplotaciones, EveryCheckGivesItsRecordAndNothingComesIn) {
    const std::vector<Registro> esperados = {
        {"ERROR PROVINCIA", 5},
        {"ERROR MUNICIPIO", 6},
        {"ERROR POLIGONO", 7},
        {"ERROR POLÍGONO A CERO", 8},
        // A row with two faults is listed twice.
        {"ERROR CIF/NIF S. TÉCNICO", 10},
        {"ERROR SERVICIO TECNICO ASOCIADO", 10},
        {"ERROR SERVICIO TECNICO ASOCIADO", 11},
        {"ERROR PARCELA", 12},
        {"ERROR PARCELA A CERO", 13},
        {"ERROR PARCELA AGRÍCOLA DUPLICADA", 14},
        {"ERROR RECINTO NO NUMÉRICO", 15},
        {"ERROR RECINTO", 16},
        {"ERROR RECINTO A CERO", 17},
        {"ERROR SUPERFICIE", 18},
        {"ERROR SUPERFICIE A CERO", 19},
        {"ERROR U. DE MEDIDA", 22},
        {"ERROR PRODUCTO NO VÁLIDO", 23},
        {"ERROR PRODUCTO NO NUMÉRICO", 24},
        {"ERROR PRODUCTO", 25},
        {"ERROR PRODUCTO NO VÁLIDO", 26},
        {"ERROR PRODUCTO SIN REGLAMENTO", 27},
        {"ERROR VARIEDAD", 28},
        {"ERROR VARIEDAD NO NUMÉRICA", 29},
        {"ERROR VARIEDAD  NO VÁLIDA", 30},
        {"ERROR CICLO 1 OBLIGATORIO PARA HORTÍCOLAS PROTEGIDOS ", 31},
        // Another regulation with only a second cycle: one record.
        {"ERROR REGLAMENTO INCORRECTO CON CICLOS ", 32},
        {"ERROR CICLO 3 SIN CICLO 2", 34},
        {"ERROR CICLO 1 OBLIGATORIO PARA HORTÍCOLAS PROTEGIDOS ", 35},
        {"ERROR CICLO 2 SIN CICLO 1", 35},
        {"ERROR VARIEDAD DE CICLO 2, SIN CICLO 2", 36},
        {"ERROR CICLO 1 NO NUMÉRICO", 37},
        {"ERROR CICLO 1/VARIEDAD 1 NO VÁLIDO", 38},
        {"ERROR CICLO 2/VARIEDAD 2 NO VÁLIDO", 40},
        {"ERROR CICLO 3 NO VÁLIDO", 41},
        // Eleven fields: no product, no type of surface.
        {"ERROR PRODUCTO NO NUMÉRICO", 42},
        {"ERROR TIPO SUPERFICIE", 42},
        {"ERROR CIF/NIF", 44},
        {"ERROR PRODUCTOR ASOCIADO", 44},
        {"ERROR PRODUCTOR ASOCIADO", 45},
        {"ERROR PRODUCTOR EN ROTACION", 46},
        {"ERROR LONGITUD IDENTIFICADOR P.A.", 47},
        {"ERROR Nº ORDEN P.A.", 48},
        {"ERROR Nº ORDEN P.A.", 49},
        {"ERROR SUBRECINTO", 50},
        {"ERROR UHC NO EXISTE", 51},
    };
    const int entrada = parcelas.lNumFilas;
    ASSERT_EQ(entrada, 2);
    // Records come in file order, one per fault and line; a line with two faults gives two
    // records.
    EXPECT_EQ(rechazado(copia(QStringLiteral("explotaciones.txt"))), esperados);
    // The first stored row keeps its values after the refusal.
    EXPECT_EQ(celda(0, "CI_EXPLOTACION").toInt(), 21);
}

TEST_F(ImportarExplotaciones, FirstAndLaterWordings) {
    // Without that unit, "M2." fails its check, which gives the unit case below.
    base.bd().exec(QStringLiteral("DELETE FROM UNIDADES_MEDIDA WHERE C_UNIDAD = 'M2.'"));
    struct Caso {
        std::map<int, QString> cambios;
        QString primero, despues;
    };
    const std::vector<Caso> casos = {
        {{{fUnidad, "M2."}}, "ERROR U. MEDIDA", "ERROR U.MEDIDA"},
        {{{fVariedad, "9"}}, "ERROR VARIEDAD NO VÁLIDA", "ERROR VARIEDAD  NO VÁLIDA"},
        {{{fVarCiclo1, "9"}}, "ERROR CICLO 1 NO VÁLIDO", "ERROR CICLO 1/VARIEDAD 1 NO VÁLIDO"},
        {{{fCiclo2, "120"}, {fVarCiclo2, "9"}},
         "ERROR CICLO 2 NO VÁLIDO",
         "ERROR CICLO 2/VARIEDAD 2 NO VÁLIDO"},
        {{{fCiclo2, "120"}, {fVarCiclo2, "7"}, {fCiclo3, "121"}},
         "ERROR CICLO 3 NO VÁLIDO",
         "ERROR CICLO 3 NO VÁLIDO"},
        {{{fIdParcela, QString(21, QLatin1Char('X'))}},
         "ERROR LONGITUD IDENTIFICACIÓN P.A.",
         "ERROR LONGITUD IDENTIFICADOR P.A."},
    };
    const QString antes = linea({{fProvincia, "29"}, {fParcela, "1"}});
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.primero.toStdString());
        const QString fila = linea(caso.cambios);
        EXPECT_EQ(rechazado(fichero({fila})), (std::vector<Registro>{{caso.primero, 4}}));
        EXPECT_EQ(rechazado(fichero({antes, fila})),
                  (std::vector<Registro>{{"ERROR PROVINCIA", 4}, {caso.despues, 5}}));
    }
}

TEST_F(ImportarExplotaciones, AValidFileAppendsTheThirtySevenColumns) {
    ASSERT_TRUE(importar(fichero({
        linea({{fPoligono, "00"},
               {fSuperficie, "0,0"},
               {fUnidad, "m2."},
               {fTipo, ""},
               {fVarCiclo1, ""},
               {fUHC, "uhc sur"}}),
        // Another activity's product keeps its own regulation; no UHC.
        linea({{fParcela, "301"},
               {fProducto, "300"},
               {fVariedad, "4"},
               {fCiclo1, ""},
               {fVarCiclo1, ""},
               {fServicio, ""},
               {fUHC, ""},
               {fSuperficie, "12.500000"}}),
    })));
    EXPECT_TRUE(guion->llamadas().empty());
    EXPECT_EQ(c.importadas, 2);
    // Two stored rows plus two imported, which land at rows 2 and 3.
    ASSERT_EQ(parcelas.lNumFilas, 4);
    const std::map<const char*, QVariant> primera = {{"CI_SOLICITUD", QVariant()},
                                                     {"C_REGLAMENTO", 23},
                                                     {"C_PRODUCTO", "120"},
                                                     {"CI_EXPLOTACION", 13},
                                                     {"C_PROVINCIA", "41"},
                                                     {"D_PROVINCIA", "Norvia"},
                                                     {"C_MUNICIPIO", "905"},
                                                     {"D_MUNICIPIO", "Villaverde"},
                                                     {"C_POLIGONO", "00"},
                                                     {"C_PARCELA", "300"},
                                                     {"RECINTO", "1"},
                                                     {"TIPO_SUPERFICIE", "No definido"},
                                                     {"C_VARIEDAD", "7"},
                                                     {"D_VARIEDAD", "Raf"},
                                                     {"CI_PRODUCTOR", 13},
                                                     {"T_CIFNIF", "33333333P"},
                                                     {"T_NOMBRE", "Zoe Abad "},
                                                     {"N_SUPERFICIE", 0.0},
                                                     {"C_UNIDAD", "M2."},
                                                     {"D_UNIDAD", "Metros cuadrados"},
                                                     {"CI_SERTEC", 7},
                                                     {"T_TITULACION", " - Eva Gil "},
                                                     {"CI_UHC", 4},
                                                     {"D_UHC", "UHC SUR"},
                                                     {"CI_UNIAGRO", QVariant()},
                                                     {"D_UNIAGRO", QVariant()},
                                                     {"Modificada", 1},
                                                     {"C_NORDENCE", "1"},
                                                     {"C_IDPARCELA", "A1"},
                                                     {"C_DIGOPC", "1"},
                                                     {"C_CICLO2", ""},
                                                     {"C_VARCICLO2", ""},
                                                     {"C_CICLO3", ""},
                                                     {"C_VARCICLO3", ""},
                                                     {"C_PARCELAAG", QVariant()},
                                                     {"C_CICLO1", "120"},
                                                     {"C_VARCICLO1", "0"}};
    // Guards that all 37 columns of kClavesParcelas are listed.
    ASSERT_EQ(primera.size(), 37u);
    for (const auto& [clave, valor] : primera) {
        SCOPED_TRACE(clave);
        const QVariant v = celda(2, clave);
        // Null must match null, and the rest matches as text: polygon "00" keeps its zeros, "m2."
        // becomes "M2.", an empty type becomes "No definido", an empty first-cycle variety becomes
        // "0" and "uhc sur" becomes "UHC SUR" with key 4.
        EXPECT_EQ(v.isNull(), valor.isNull());
        if (!valor.isNull()) {
            EXPECT_EQ(v.toString(), valor.toString());
        }
    }
    // Product 300 takes its own regulation, 10, not the context's 23.
    EXPECT_EQ(celda(3, "C_REGLAMENTO").toInt(), 10);
    EXPECT_EQ(celda(3, "D_VARIEDAD").toString(), "Picual");
    EXPECT_EQ(celda(3, "CI_PRODUCTOR").toInt(), 13);
    // A download's surface is a number, whatever the machine's separator.
    EXPECT_EQ(celda(3, "N_SUPERFICIE").typeId(), QMetaType::Double);
    EXPECT_DOUBLE_EQ(celda(3, "N_SUPERFICIE").toDouble(), 12.5);
    // An empty service: 0 and no name, whatever the row before matched.
    EXPECT_EQ(celda(3, "CI_SERTEC").toLongLong(), 0);
    EXPECT_EQ(celda(3, "T_TITULACION").toString(), "");
    EXPECT_EQ(celda(3, "CI_UHC").toLongLong(), 0);
    EXPECT_TRUE(celda(3, "D_UHC").isNull());
}

TEST_F(ImportarExplotaciones, WithoutTheApiMarkProducersAndServicesMayBeMissing) {
    // Request 2, without the API mark, replaces the fixture's request; its services grid is then
    // emptied.
    solicitud(2, false);
    servicios = DatosRejilla();
    ASSERT_TRUE(importar(fichero({
        linea({{fCifNif, "44444444A"}, {fServicio, ""}, {fUHC, ""}, {fMunicipio, "912"}}),
        linea({{fCifNif, ""}, {fServicio, ""}, {fUHC, ""}, {fParcela, "301"}}),
    })));
    // One stored row of request 2 plus the two imported.
    ASSERT_EQ(parcelas.lNumFilas, 3);
    // The CIF/NIF 44444444A finds producer 9; an empty CIF/NIF leaves the producer and holding as
    // "0" and the name empty.
    EXPECT_EQ(celda(1, "CI_PRODUCTOR").toInt(), 9);
    EXPECT_EQ(celda(2, "CI_PRODUCTOR").toString(), "0");
    EXPECT_EQ(celda(2, "CI_EXPLOTACION").toString(), "0");
    EXPECT_EQ(celda(2, "T_NOMBRE").toString(), "");
    // No services at all: an empty text.
    EXPECT_EQ(celda(2, "CI_SERTEC").typeId(), QMetaType::QString);
    EXPECT_EQ(celda(2, "CI_SERTEC").toString(), "");
}

TEST_F(ImportarExplotaciones, AnEnclosureComesInOnce) {
    // The stored olive parcel 41/905/5/50/3/1 is another product's; the grid holds the
    // greenhouse parcel 41/905/1/15/3/0.
    const QString otroProducto = linea({{fPoligono, "5"}, {fParcela, "50"}, {fRecinto, "3"}});
    // Whole numbers whatever their leading zeros: 3 and 003 are one enclosure.
    const QString enRejilla =
        linea({{fPoligono, "001"}, {fParcela, "015"}, {fRecinto, "003"}, {fSubrecinto, "0"}});
    const QString nueva = linea({{fParcela, "77"}});
    EXPECT_EQ(rechazado(fichero({nueva, otroProducto, enRejilla, nueva})),
              (std::vector<Registro>{{"ERROR PARCELA AGRÍCOLA DUPLICADA", 5},
                                     {"ERROR PARCELA AGRÍCOLA DUPLICADA", 6},
                                     {"ERROR PARCELA AGRÍCOLA DUPLICADA", 7}}));
    // Sub-enclosures 1 and 01 are two; so are 01 and 001 for the sub-enclosure is text.
    ASSERT_TRUE(importar(fichero(
        {linea({{fPoligono, "5"}, {fParcela, "50"}, {fRecinto, "3"}, {fSubrecinto, "01"}})})));
    // The sub-enclosure "01" differs from the stored one's, so the row comes in: 2 stored + 1.
    EXPECT_EQ(parcelas.lNumFilas, 3);
}

TEST_F(ImportarExplotaciones, UHCsOfAnyRequestPass) {
    const QString ruta =
        fichero({linea({{fUHC, "UHC Remota"}}), linea({{fUHC, "uhc norte"}, {fParcela, "301"}})});
    // UHC names match without regard to case.
    ASSERT_TRUE(importar(ruta));
    // A name only another request has: its key stands until the save links this request's.
    EXPECT_EQ(celda(2, "D_UHC").toString(), "UHC REMOTA");
    EXPECT_EQ(celda(2, "CI_UHC").toLongLong(), 1);
    // This request's own key where it has the name.
    EXPECT_EQ(celda(3, "CI_UHC").toLongLong(), 3);
    // A name no request has refuses its row.
    EXPECT_EQ(rechazado(fichero({linea({{fUHC, "UHC Oeste"}, {fParcela, "302"}})})),
              (std::vector<Registro>{{"ERROR UHC NO EXISTE", 4}}));
}

TEST_F(ImportarExplotaciones, BlankLinesAndExtraFields) {
    // Lines that are blank or hold only tabs or spaces import nothing and are no error.
    ASSERT_TRUE(importar(fichero({"\t\t", "   ", ""})));
    EXPECT_EQ(c.importadas, 0);
    EXPECT_EQ(parcelas.lNumFilas, 2);

    // Trailing empty fields pass; a 23rd field with text stops at its line.
    guion->esperaMensaje(
        QStringLiteral("La importación no se ha realizado porque en el fichero "
                       "hay más columnas de las requeridas. Linea 6"));
    EXPECT_FALSE(importar(fichero({linea() + "\t\t", "", linea({{fParcela, "301"}}) + "\tX"})));
    guion->verificar();
    EXPECT_EQ(parcelas.lNumFilas, 2);
    EXPECT_EQ(c.importadas, 0);
}

TEST_F(ImportarExplotaciones, AGroupingNeedsItsProducers) {
    // With no producers the reader refuses before it opens the file, so even a file without a
    // header gives only this message.
    productores = DatosRejilla();
    guion->esperaMensaje(QStringLiteral(
        "La importación de los datos de los Parcelas Agrícolas no se puede realizar si no han "
        "sido introducidos los productores asociados a las mismas."));
    // Before the header: even a file without one.
    const QString ruta = dir.filePath(QStringLiteral("sin.txt"));
    ASSERT_TRUE(test::escribirFichero(ruta, "a\r\nb\r\nc\r\nd\r\n"));
    EXPECT_FALSE(importar(ruta));
    guion->verificar();
    EXPECT_EQ(parcelas.lNumFilas, 2);
}

TEST_F(ImportarExplotaciones, TheOtherProductsParcelsAreTheirEnclosuresOnly) {
    DatosRejilla otras;
    // Fills otras with request 1's parcels of products other than 120, six enclosure columns.
    borrarFilasVacias(1, otras, QStringLiteral("120"));
    EXPECT_EQ(otras.claves, (QStringList{"C_PROVINCIA", "C_MUNICIPIO", "C_POLIGONO", "C_PARCELA",
                                         "RECINTO", "C_DIGOPC"}));
    ASSERT_EQ(otras.lNumFilas, 2);
    EXPECT_EQ(otras.lNumColumnas, 6);
    // The second row's province and municipality are checked together through their sum.
    EXPECT_EQ(otras.matriz(1, 0).toInt() + otras.matriz(1, 1).toInt(), 803 + 905);

    // A failed read fails the import: no duplicate passes unchecked.
    base.bd().exec(
        QStringLiteral("ALTER TABLE SOL_EXPLOTACIONES_AGRARIAS RENAME TO EXPLOTACIONES_APARTE"));
    // The failure is reported as an error naming the reader, and the grid stays as it was.
    guion->esperaError(QStringLiteral("bImportarExplotacionesAgrarias"));
    EXPECT_FALSE(importar(fichero({linea()})));
    guion->verificar();
    EXPECT_EQ(parcelas.lNumFilas, 2);
}

// ---------------------------------------------------------------- round trips

namespace {

// A request's stored rows, downloaded, deleted and imported again from the download saved as
// ".txt", under the locale given: the same rows and values.
class IdaYVuelta : public ImportarExplotaciones {
  protected:
    // Copied into a string, since later setlocale calls may overwrite the text the returned
    // pointer refers to.
    void SetUp() override { numerico_ = std::setlocale(LC_NUMERIC, nullptr); }
    void TearDown() override {
        // The QLocale default and the C runtime's numeric locale are both restored, so later tests
        // parse numbers as before.
        QLocale::setDefault(antes_);
        std::setlocale(LC_NUMERIC, numerico_.c_str());
    }
    void ponerLocale(const char* nombre) {
        QLocale::setDefault(QLocale(QString::fromLatin1(nombre)));
        // Any name but "C" sets the Spanish C runtime locale, with the comma as decimal separator.
        std::setlocale(LC_NUMERIC, nombre == std::string("C") ? "C" : "es_ES.UTF-8");
    }

    // The download of a request (4 unless told) saved as text, and its stored rows before they
    // are deleted.
    QString descargar(const char* tipo, const QString& tabla, Instantanea& guardadas,
                      qint64 codigo = 4) {
        const TipoPlantilla& t = *tipoPlantilla(QString::fromLatin1(tipo));
        const QString cifNif = QStringLiteral("B41000004");
        // The download must open its own file, named after the template and the CIF/NIF.
        guion->esperaDocumento(sNombreFicheroDatos(t, cifNif));
        QString carpeta = dir.path();
        EXPECT_EQ(lDescargarDatos(t.texto, cifNif, QStringLiteral("120"), QStringLiteral("23"), {},
                                  {}, carpeta, false, codigo),
                  0);
        guion->verificar();
        guardadas = gAccesoDatos->LeerLista(
            QStringLiteral("SELECT * FROM ") + tabla + QStringLiteral(" WHERE CI_SOLICITUD = ?"),
            {codigo});
        // The stored rows are deleted, so the import can only bring back what the file holds.
        base.bd().exec(QStringLiteral("DELETE FROM ") + tabla +
                       QStringLiteral(" WHERE CI_SOLICITUD = %1").arg(codigo));
        const QString ruta = dir.filePath(QStringLiteral("datos.txt"));
        // QFile::copy does not overwrite, so a copy left by a previous download is removed first.
        QFile::remove(ruta);
        EXPECT_TRUE(QFile::copy(dir.filePath(sNombreFicheroDatos(t, cifNif)), ruta));
        return ruta;
    }

    // A stored value against the imported cell: numbers by value, Null as empty text.
    static void igual(const QVariant& guardado, const QVariant& importado, const QString& clave) {
        SCOPED_TRACE(clave.toStdString());
        // Stored numbers are compared by value, so a text "12,5" matches 12.5; anything else is
        // compared as text, and a null as empty text.
        const bool numero = guardado.typeId() == QMetaType::LongLong ||
                            guardado.typeId() == QMetaType::Int ||
                            guardado.typeId() == QMetaType::Double;
        if (numero) {
            EXPECT_DOUBLE_EQ(importado.toDouble(), guardado.toDouble())
                << importado.toString().toStdString();
        } else {
            EXPECT_EQ(importado.toString(), guardado.toString());
        }
    }

    void vueltaParcelas(const char* locale) {
        ponerLocale(locale);
        Instantanea guardadas;
        const QString ruta =
            descargar("EXPLOTACIONES", QStringLiteral("SOL_EXPLOTACIONES_AGRARIAS"), guardadas);
        solicitud(4, false);
        // The deletion left request 4 with no rows, so the grid starts empty and row f matches
        // stored row f.
        ASSERT_EQ(parcelas.lNumFilas, 0);
        ASSERT_TRUE(importar(ruta)) << registros(ruta).size();
        ASSERT_EQ(parcelas.lNumFilas, guardadas.numFilas());
        EXPECT_EQ(c.importadas, guardadas.numFilas());
        const QStringList columnas = {"C_REGLAMENTO", "C_PRODUCTO",  "CI_PRODUCTOR", "C_PROVINCIA",
                                      "C_MUNICIPIO",  "C_POLIGONO",  "C_PARCELA",    "RECINTO",
                                      "C_DIGOPC",     "C_NORDENCE",  "C_IDPARCELA",  "C_VARIEDAD",
                                      "C_CICLO1",     "C_VARCICLO1", "C_CICLO2",     "C_VARCICLO2",
                                      "C_CICLO3",     "C_VARCICLO3", "N_SUPERFICIE", "C_UNIDAD",
                                      "CI_SERTEC"};
        for (int f = 0; f < guardadas.numFilas(); ++f) {
            SCOPED_TRACE(f);
            const auto guardado = [&](const QString& clave) {
                return guardadas.valor(f, guardadas.indiceColumna(clave));
            };
            for (const QString& clave : columnas)
                igual(guardado(clave), parcelas.matriz(parcelas.columna(clave), f), clave);
            const QVariant uhc = guardado(QStringLiteral("CI_UHC"));
            // A null stored UHC comes back as key 0.
            EXPECT_EQ(celda(f, "CI_UHC").toLongLong(), uhc.isNull() ? 0 : uhc.toLongLong());
            const QString tipo = guardado(QStringLiteral("TIPO_SUPERFICIE")).toString();
            // A stored "R" comes back as "Regadío", any other type as "Secano".
            EXPECT_EQ(celda(f, "TIPO_SUPERFICIE").toString(),
                      tipo == "R" ? QStringLiteral("Regadío") : QStringLiteral("Secano"));
        }
        EXPECT_DOUBLE_EQ(celda(0, "N_SUPERFICIE").toDouble(), 12.5);
        // The same surfaces under either locale: 12,5 and 150000.
        EXPECT_DOUBLE_EQ(celda(1, "N_SUPERFICIE").toDouble(), 150000);
    }

    void vueltaProductores(const char* locale) {
        ponerLocale(locale);
        Instantanea guardadas;
        const QString ruta =
            descargar("PRODUCTORES", QStringLiteral("SOL_PRODUCTORES_API"), guardadas);
        DatosRejilla datos;
        // Read into an empty grid, with no parent window passed.
        ASSERT_TRUE(bImportarProductores(datos, ruta, nullptr));
        ASSERT_EQ(datos.lNumFilas, guardadas.numFilas());
        for (int f = 0; f < guardadas.numFilas(); ++f) {
            SCOPED_TRACE(f);
            for (const char* clave :
                 {"C_TIPO_PERSONA", "T_CIFNIF", "T_NOMBRE", "T_APE1", "T_APE2", "T_DOMICILIO",
                  "T_CODPOS", "C_PROVINCIA", "C_MUNICIPIO", "T_TELEFONO", "T_FAX", "L_ROTACION"})
                igual(guardadas.valor(f, guardadas.indiceColumna(QLatin1String(clave))),
                      datos.matriz(datos.columna(QLatin1String(clave)), f), clave);
        }
    }

    // A grouping's parcels, into the positional data of an empty grid.
    void vueltaAgrupacion(const char* locale) {
        ponerLocale(locale);
        Instantanea guardadas;
        const QString ruta =
            descargar("PARCELAS", QStringLiteral("SOL_PARCELAS_API"), guardadas, 5);
        // The download writes the surface with a point and four decimals, whatever the locale.
        EXPECT_TRUE(test::leerFichero(ruta).contains("\t999.5000\tM2."));
        const DatosRejilla suyos = leer(QStringLiteral(
            "SELECT CI_PRODUCTOR, T_NOMBRE, T_APE1, T_APE2, T_CIFNIF FROM SOL_PRODUCTORES_API "
            "WHERE CI_SOLICITUD = 5"));
        DatosRejilla datos;
        // This reader fills columns by place: 20 of them, with no names.
        datos.lNumColumnas = 20;
        ASSERT_TRUE(bImportarParcelas(datos, ruta, suyos, nullptr));
        ASSERT_EQ(datos.lNumFilas, guardadas.numFilas());
        // Grid places of the values compared, with the stored column each must match.
        const std::map<int, const char*> posiciones = {
            {2, "C_PROVINCIA"}, {4, "C_MUNICIPIO"},  {6, "C_POLIGONO"},    {7, "C_PARCELA"},
            {8, "RECINTO"},     {9, "CI_PRODUCTOR"}, {12, "N_SUPERFICIE"}, {13, "C_UNIDAD"}};
        for (int f = 0; f < guardadas.numFilas(); ++f) {
            SCOPED_TRACE(f);
            for (const auto& [c, clave] : posiciones)
                igual(guardadas.valor(f, guardadas.indiceColumna(QLatin1String(clave))),
                      datos.matriz(c, f), clave);
        }
        EXPECT_DOUBLE_EQ(datos.matriz(12, 1).toDouble(), 999.5);
    }

    // Stored texts that look like what a spreadsheet program quotes, and some that do not.
    void textosEntrecomillados() {
        // Texts that start and end with quotes or hold quotes and semicolons, for request 4's
        // producers 41 and 42 and its UHCs.
        base.bd().exec(QString::fromUtf8(
            "UPDATE SOL_PRODUCTORES_API SET T_DOMICILIO = '\"LA VIÑA\"; NAVE 3', "
            "T_NOMBRE = '\"ABC;1\"', T_APE1 = '\"RUIZ\"' WHERE CI_SOLICITUD = 4 AND CI_PRODUCTOR = "
            "41; "
            "UPDATE SOL_PRODUCTORES_API SET T_DOMICILIO = 'NAVE \"A\"; 2', T_NOMBRE = '\";' "
            "WHERE CI_SOLICITUD = 4 AND CI_PRODUCTOR = 42; "
            "UPDATE SOL_UHCS SET D_UHC = '\"ESTE\"; 2' WHERE CI_SOLICITUD = 4"));
    }

  private:
    QLocale antes_;
    std::string numerico_;
};

}  // namespace

TEST_F(IdaYVuelta, ParcelsInSpanish) {
    vueltaParcelas("es_ES");
}
TEST_F(IdaYVuelta, ParcelsInC) {
    vueltaParcelas("C");
}
TEST_F(IdaYVuelta, ProducersInSpanish) {
    vueltaProductores("es_ES");
}
TEST_F(IdaYVuelta, ProducersInC) {
    vueltaProductores("C");
}
TEST_F(IdaYVuelta, AGroupingsParcelsInSpanish) {
    vueltaAgrupacion("es_ES");
}
TEST_F(IdaYVuelta, AGroupingsParcelsInC) {
    vueltaAgrupacion("C");
}

// A download quotes what the readers would unquote, so that those values come back as stored.
TEST_F(IdaYVuelta, ValuesThatLookQuotedComeBackAsStored) {
    textosEntrecomillados();
    vueltaProductores("es_ES");
}
TEST_F(IdaYVuelta, AUhcNameThatLooksQuotedFindsItsUhc) {
    textosEntrecomillados();
    vueltaParcelas("es_ES");
}

// A control character typed into a field would reach the export file raw: its row is refused,
// naming line and field, before the reader's own checks of the row.
TEST_F(ImportarExplotaciones, AControlCharacterInAFieldRefusesItsRow) {
    const QString noValido = QStringLiteral("ERROR CARÁCTER NO VÁLIDO EN ");
    const struct {
        const char* nombre;
        std::map<int, QString> cambios;
        std::vector<Registro> esperados;
    } casos[] = {
        {"a NUL in the identification",
         {{fIdParcela, QString::fromLatin1("A\0" "1", 3)}},
         {{noValido + QStringLiteral("IDENTIFICACIÓN P.A."), 4}}},
        {"an escape in the UHC's name",
         {{fUHC, QStringLiteral("UHC\x1B Norte")}},
         {{noValido + QStringLiteral("UHC"), 4}, {"ERROR UHC NO EXISTE", 4}}},
        {"a DEL in the identification",
         {{fIdParcela, QStringLiteral("A\x7F" "1")}},
         {{noValido + QStringLiteral("IDENTIFICACIÓN P.A."), 4}}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(rechazado(fichero({linea(c.cambios)})), c.esperados);
    }
}

// A surface the export file's EXP line could not hold as it is, too wide for its field or
// written as zero, is its row's error in the words a grouping's parcels are refused with; the
// largest and the smallest the line holds come in.
TEST_F(ImportarExplotaciones, ASurfaceTheExportFileCannotHoldIsItsRowsError) {
    const QString noCabe = QStringLiteral(
        "ERROR SUPERFICIE: la superficie no cabe en el fichero de exportación: mide %1 y el "
        "fichero admite como %2 en su unidad.");
    // The line holds at most twelve whole digits and six decimals; thirteen whole digits are
    // refused.
    const QString maximo = QStringLiteral("máximo 999999999999,999999");
    const QString minimo = QStringLiteral("mínimo 0,000001");
    const struct {
        const char* nombre;
        std::map<int, QString> cambios;
        QString esperado;
    } casos[] = {
        {"thirteen whole digits",
         {{fSuperficie, "1000000000000"}},
         noCabe.arg("1000000000000 HAS.", maximo)},
        {"twenty-two digits",
         {{fSuperficie, "1000000000000000000000"}},
         noCabe.arg("1000000000000000000000 HAS.", maximo)},
        {"square metres that fit in hectares",
         {{fSuperficie, "5.000.000.000.000"}, {fUnidad, "M2."}},
         noCabe.arg("5000000000000 M2.", maximo) +
             QStringLiteral(" Indíquela en hectáreas: 500000000 HAS.")},
        {"square metres beyond an exact surface",
         {{fSuperficie, "10.000.000.000.000"}, {fUnidad, "M2."}},
         noCabe.arg("10000000000000 M2.", maximo)},
        {"seven decimals written as zero",
         {{fSuperficie, "0,0000001"}},
         noCabe.arg("0,0000001 HAS.", minimo)},
        {"the download's form written as zero",
         {{fSuperficie, "0.0000004"}, {fUnidad, "M2."}},
         noCabe.arg("0,0000004 M2.", minimo)},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(rechazado(fichero({linea(c.cambios)})),
                  (std::vector<Registro>{{c.esperado, 4}}));
    }
    // The largest whole value and the smallest decimal come in, and 0,0000005 square metres is
    // accepted.
    ASSERT_TRUE(importar(fichero({
        linea({{fSuperficie, "999999999999"}}),
        linea({{fParcela, "301"}, {fSuperficie, "0,000001"}}),
        linea({{fParcela, "302"}, {fSuperficie, "0,0000005"}, {fUnidad, "M2."}}),
    })));
    EXPECT_EQ(c.importadas, 3);
}
