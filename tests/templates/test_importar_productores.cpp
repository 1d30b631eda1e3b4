// The producers reader on real files against the reference tables of a real database: every
// check with its text and line, the row written, all or nothing.
#include "common/DatosRejilla.h"
#include "ImportacionPrueba.h"
#include "support/BaseAbierta.h"
#include "support/Soporte.h"
#include "templates/ImportarProductores.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace pi;

namespace {

const QString kLista = QStringLiteral(
    " Se ha generado un archivo con los productores que impiden continuar con la importación. "
    "Se abrirá el fichero para su revisión y estará guardado en el mismo directorio del archivo "
    "importado.");

using test::Registro;

class ImportarProductores : public ::testing::Test {
  protected:
    ImportarProductores() {
        datos.lNumColumnas = 17;
        for (const char* c : {"CI_PRODUCTOR", "T_NOMBRE", "T_APE1", "T_APE2", "T_CIFNIF",
                              "C_TIPO_PERSONA", "T_DOMICILIO", "C_PROVINCIA", "D_PROVINCIA",
                              "C_MUNICIPIO", "D_MUNICIPIO", "T_CODPOS", "T_TELEFONO", "T_FAX",
                              "Existe", "Modificado", "L_ROTACION"})
            datos.claves << QLatin1String(c);
    }

    QString fichero(const QStringList& lineas, const QString& nombre = QStringLiteral("p.txt")) {
        return test::ficheroPlantilla(dir, 1, lineas, nombre);
    }
    QString copia(const QString& nombre) { return test::copiaPlantilla(dir, nombre); }
    static std::vector<Registro> registros(const QString& ruta) {
        return test::registrosErrores(ruta);
    }

    // Imports expecting the error list; the data must stay as it was.
    std::vector<Registro> rechazado(const QString& ruta) {
        const int filas = datos.lNumFilas;
        guion->esperaMensaje(kLista).esperaDocumento(QStringLiteral("(ERRORES).xls"));
        EXPECT_FALSE(bImportarProductores(datos, ruta, nullptr));
        guion->verificar();
        EXPECT_EQ(datos.lNumFilas, filas);
        EXPECT_EQ(datos.matriz.filas(), filas);
        return test::registrosErrores(ruta);
    }

    QVariant celda(int fila, const char* clave) const {
        return datos.matriz(datos.columna(QLatin1String(clave)), fila);
    }

    test::BaseAbierta base{nullptr};  // the real provinces and municipalities
    QTemporaryDir dir;
    test::GuionInstalado guion;
    DatosRejilla datos;
};

QString linea(const QString& tipo, const QString& cif, const QString& ape1 = "PEREZ",
              const QString& ape2 = "GARCIA", const QString& cp = "46001",
              const QString& prov = "46", const QString& tel = "", const QString& rot = "S") {
    return QStringList{tipo, cif, "JUAN", ape1, ape2, "CALLE 1", cp, prov, "253", tel, "", rot}
        .join(QLatin1Char('\t'));
}

}  // namespace

TEST_F(ImportarProductores, EveryCheckGivesItsRecordAndNothingComesIn) {
    const QString m = QStringLiteral("ERROR MUNICIPIO");
    const QString cp = QStringLiteral("ERROR COD. POSTAL");
    const std::vector<Registro> esperados = {
        {"ERROR TIPO PERSONA", 5},     {"ERROR CIF/NIF", 6},
        {"ERROR CIF/NIF DUPLICADO (LINEA 4)", 7}, {"ERROR NOMBRE PRODUCTOR", 8},
        {"ERROR 1ER APELLIDO PRODUCTOR", 9}, {"ERROR 2º APELLIDO PRODUCTOR", 9},
        {"ERROR 2º APELLIDO PRODUCTOR", 10}, {"ERROR DOMICILIO", 11},
        {cp, 12}, {"ERROR PROVINCIA", 13}, {cp, 13}, {m, 13}, {cp, 14}, {m, 15},
        {"ERROR TELÉFONO", 16}, {"ERROR FAX", 17},
        // A later rotation record has its trailing blank; a line lacking the field is empty.
        {"ERROR EN ROTACIÓN ", 18}, {"ERROR EN ROTACIÓN ", 20}};
    AgregarFilaMatriz({1, "ANTES"}, datos);
    EXPECT_EQ(rechazado(copia(QStringLiteral("productores.txt"))), esperados);
}

TEST_F(ImportarProductores, AValidFileAppendsTheSeventeenColumns) {
    AgregarFilaMatriz({1, "ANTES"}, datos);
    const QString ruta = fichero({
        // 4001 for province 4 is padded to 04001; s is S; empty telephone and fax pass.
        "F\t10000016F\tJuan\tPerez\tGarcia\tCalle 1\t4001\t4\t014\t\t\ts",
        // A blank 13th field is trimmed away; a province typed 04 finds the same province.
        "J\t B12345674 \tACME SL\t\t\tCALLE 2\t04001\t04\t14\t950123456\t950654321\tn\t  ",
    });
    ASSERT_TRUE(bImportarProductores(datos, ruta, nullptr));
    EXPECT_TRUE(guion->llamadas().empty());
    ASSERT_EQ(datos.lNumFilas, 3);
    EXPECT_TRUE(celda(1, "CI_PRODUCTOR").isNull());
    EXPECT_EQ(celda(1, "T_NOMBRE").toString(), "JUAN");
    EXPECT_EQ(celda(1, "T_CODPOS").toString(), "04001");
    EXPECT_EQ(celda(1, "C_PROVINCIA").toString(), "4");
    EXPECT_EQ(celda(1, "D_PROVINCIA").toString(), "ALMARAZA");
    EXPECT_EQ(celda(1, "C_MUNICIPIO").toString(), "014");
    EXPECT_EQ(celda(1, "D_MUNICIPIO").toString(), "Almaraza");
    EXPECT_EQ(celda(1, "Existe").toInt(), 0);
    EXPECT_EQ(celda(1, "Modificado").toInt(), 0);
    EXPECT_EQ(celda(1, "L_ROTACION").toBool(), true);
    EXPECT_EQ(celda(2, "T_CIFNIF").toString(), "B12345674");
    EXPECT_EQ(celda(2, "C_PROVINCIA").toString(), "04");
    EXPECT_EQ(celda(2, "T_FAX").toString(), "950654321");
    EXPECT_EQ(celda(2, "L_ROTACION").toBool(), false);
}

TEST_F(ImportarProductores, EdgeCasesOfTheChecks) {
    struct Caso {
        const char* nombre;
        QString linea;
        std::vector<QString> textos;
    };
    const std::vector<Caso> casos = {
        {"empty postal code: one record", linea("F", "10000001S", "A", "B", ""),
         {"ERROR COD. POSTAL"}},
        {"kind X: only the kind", linea("X", "10000001S", "", ""), {"ERROR TIPO PERSONA"}},
        {"kind X with a long second surname",
         linea("X", "10000001S", "", QString(41, QLatin1Char('A'))),
         {"ERROR TIPO PERSONA", "ERROR 2º APELLIDO PRODUCTOR"}},
        {"kind J with one surname", linea("J", "10000001S", "", "B"),
         {"ERROR 2º APELLIDO PRODUCTOR"}},
        {"ten-digit telephone", linea("F", "10000001S", "A", "B", "46001", "46", "9612345678"),
         {"ERROR TELÉFONO"}},
        {"the first record of the file is the rotation's",
         linea("F", "10000001S", "A", "B", "46001", "46", "", "Q"),
         {"ERROR EN ROTACIÓN"}},
        {"a line of eleven fields", linea("F", "10000001S").section(QLatin1Char('\t'), 0, 10),
         {"ERROR EN ROTACIÓN"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        std::vector<Registro> esperados;
        for (const QString& t : c.textos) esperados.emplace_back(t, 4);
        EXPECT_EQ(rechazado(fichero({c.linea})), esperados);
    }
}

TEST_F(ImportarProductores, ADuplicateNamesTheFirstEqualRowOfGridOrFile) {
    AgregarFilaMatriz({1, "ANTES", "", "", " 22222222j "}, datos);
    const QString a = linea("F", "10000001S"), b = linea("F", "22222222J");
    EXPECT_EQ(rechazado(fichero({a, a, b, a})),
              (std::vector<Registro>{{"ERROR CIF/NIF DUPLICADO (LINEA 4)", 5},
                                     {"ERROR CIF/NIF DUPLICADO (PRODUCTOR YA DADO DE ALTA)", 6},
                                     {"ERROR CIF/NIF DUPLICADO (LINEA 4)", 7}}));
    // The repetition found once every line is read still comes first in its row, and a later
    // record of the file takes its later wording.
    const QString aRotacionMala = linea("F", "10000001S", "PEREZ", "GARCIA", "46001", "46", "", "Q");
    EXPECT_EQ(rechazado(fichero({a, aRotacionMala})),
              (std::vector<Registro>{{"ERROR CIF/NIF DUPLICADO (LINEA 4)", 5},
                                     {"ERROR EN ROTACIÓN ", 5}}));
}

// Thousands of rows of one CIF/NIF (here none): one duplicate record per row, so the list
// stays in proportion to the file.
TEST_F(ImportarProductores, ThousandsOfEqualRowsGiveOneRecordEach) {
    constexpr int kFilas = 4000;
    const QString vacio = linea("F", "");
    const QString ruta = fichero(QStringList(kFilas, vacio));
    rechazado(ruta);
    const std::vector<Registro> r = registros(ruta);
    ASSERT_EQ(r.size(), size_t(2 * kFilas - 1));  // every row's CIF/NIF, all but the first's copy
    int duplicados = 0;
    for (const Registro& e : r) {
        if (e.first == QLatin1String("ERROR CIF/NIF")) continue;
        EXPECT_EQ(e.first, QStringLiteral("ERROR CIF/NIF DUPLICADO (LINEA 4)"));
        ++duplicados;
    }
    EXPECT_EQ(duplicados, kFilas - 1);
    // Each record is its text, its line and the raw line: a bounded size per row.
    const qint64 tamano = QFileInfo(sNombreFicheroErroresImportacion(ruta)).size();
    EXPECT_LT(tamano, qint64(kFilas) * 2 * (vacio.size() + 60));
}

// A value that comes back rows later, near or after a thousand others in its column, is read
// as the first time: upper-cased, and refused again when the export file could not take it.
TEST_F(ImportarProductores, AValueComingBackRowsLaterIsReadAlike) {
    static const char letras[] = "TRWAGMYFPDXBNJZSQVHLCKE";
    const auto fila = [](int n, const QString& nombre, const QString& domicilio) {
        const QString cif =
            QStringLiteral("%1%2").arg(n, 8, 10, QLatin1Char('0')).arg(QLatin1Char(letras[n % 23]));
        return QStringList{"F", cif, nombre, "PEREZ", "GARCIA", domicilio, "46001", "46", "253",
                           "", "", n % 2 ? "s" : "n"}
            .join(QLatin1Char('\t'));
    };
    constexpr int kFilas = 1500;
    QStringList lineas;
    for (int i = 0; i < kFilas; ++i)
        lineas << fila(10000000 + i, i % 3 ? QStringLiteral("juan") : QStringLiteral("Pedro"),
                       QStringLiteral("calle %1").arg(i));
    lineas << fila(20000000, "juan", "calle 5");
    ASSERT_TRUE(bImportarProductores(datos, fichero(lineas), nullptr));
    ASSERT_EQ(datos.lNumFilas, kFilas + 1);
    EXPECT_EQ(celda(kFilas, "T_NOMBRE").toString(), QStringLiteral("JUAN"));
    EXPECT_EQ(celda(kFilas, "T_DOMICILIO").toString(), QStringLiteral("CALLE 5"));
    EXPECT_EQ(celda(kFilas - 1, "T_DOMICILIO").toString(), QStringLiteral("CALLE %1").arg(kFilas - 1));
    EXPECT_EQ(celda(3, "T_NOMBRE").toString(), QStringLiteral("PEDRO"));
    EXPECT_EQ(celda(kFilas, "L_ROTACION").toBool(), false);

    datos.matriz.vaciar();
    datos.lNumFilas = 0;
    // The micro sign upper-cases to a Greek letter, which has no place in Windows-1252.
    const QString micro = QStringLiteral("ñandú µ");
    lineas[1] = fila(30000000, micro, "calle 1");
    lineas[kFilas] = fila(20000000, micro, "calle 1");
    const QString noValido = QStringLiteral("ERROR CARÁCTER NO VÁLIDO EN NOMBRE");
    EXPECT_EQ(rechazado(fichero(lineas, QStringLiteral("q.txt"))),
              (std::vector<Registro>{{noValido, 5}, {noValido, kFilas + 4}}));
}

TEST_F(ImportarProductores, AnEmptyGridOfSixteenColumnsTakesTheRows) {
    DatosRejilla vacia;
    vacia.lNumColumnas = 16;
    vacia.claves = datos.claves.mid(0, 16);
    ASSERT_TRUE(bImportarProductores(vacia, fichero({linea("F", "10000001S")}), nullptr));
    ASSERT_EQ(vacia.lNumFilas, 1);
    EXPECT_EQ(vacia.lNumColumnas, 17);
    EXPECT_EQ(vacia.matriz.columnas(), 17);
    EXPECT_EQ(vacia.matriz(16, 0).toBool(), true);
    // Refused, it keeps its own columns.
    DatosRejilla otra;
    otra.lNumColumnas = 16;
    guion->esperaMensaje(kLista).esperaDocumento(QStringLiteral("(ERRORES).xls"));
    EXPECT_FALSE(bImportarProductores(otra, fichero({linea("Z", "10000001S")}), nullptr));
    EXPECT_EQ(otra.lNumColumnas, 16);
}

// A control character typed into a field would reach the export file raw: its row is refused,
// naming line and field, also on the next row when the value repeats; a blank is not one.
TEST_F(ImportarProductores, AControlCharacterInAFieldRefusesItsRow) {
    const QString noValido = QStringLiteral("ERROR CARÁCTER NO VÁLIDO EN ");
    const struct {
        const char* nombre;
        QString (*cambiar)(QString);
        const char* campo;
    } casos[] = {
        {"a NUL in the name", [](QString l) { return l.replace("JUAN", QString::fromLatin1("JU\0AN", 5)); },
         "NOMBRE"},
        {"a unit separator in the address",
         [](QString l) { return l.replace("CALLE 1", "CALLE\x1F" "1"); }, "DOMICILIO"},
        {"a vertical tab inside the first surname",
         [](QString l) { return l.replace("PEREZ", "PE\vREZ"); }, "APELLIDO 1"},
        {"a DEL after the second surname",
         [](QString l) { return l.replace("GARCIA", "GARCIA\x7F"); }, "APELLIDO 2"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString fila = c.cambiar(linea("F", "10000001S"));
        const QString otra = c.cambiar(linea("F", "22222222J"));
        EXPECT_EQ(rechazado(fichero({fila, otra})),
                  (std::vector<Registro>{{noValido + QLatin1String(c.campo), 4},
                                         {noValido + QLatin1String(c.campo), 5}}));
    }
    ASSERT_TRUE(bImportarProductores(datos, fichero({linea("F", "10000001S")}), nullptr));
    EXPECT_EQ(datos.lNumFilas, 1);
}
