// Every saved query of the default database, run on a small set of requests.
#include "app/ConsultasRecreadas.h"
#include "platform/db/ConsultasGuardadas.h"
#include "support/Soporte.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace pi;

namespace {

// One saved query: its parameters as the callers hand them (text, by position), the columns it
// returns and its rows, each written as its cells joined by "|" (NULL for an empty cell).
struct Caso {
    // Name of the saved query, used both to prepare the statement and to build the expected set of
    // names. Two names appear in two cases each ("Mantenimiento de Solicitudes" and
    // "lookTodosCursosObtentores"), so the 38 cases cover 36 distinct queries.
    const char* consulta;
    // Bound in order to positions 1, 2 and so on, always as text, exactly as written, including a
    // leading space (" 2") or a leading zero ("029"). Their count must match the statement's
    // parameter count.
    QStringList parametros;
    // Compared in order with the statement's column names, so renaming, adding or reordering a
    // column in a saved query fails the case.
    QStringList columnas;
    // Compared as an ordered list, so the order written here is the order the query must return.
    // An empty list means the query must return no rows.
    QStringList filas;
    // Cases marked false are skipped by ARequestNotYetSavedGetsEmptyGrids, so counts, the maximum
    // and the lookup lists are never checked there.
    bool porSolicitud = true;  // a grid of a request: a request not yet saved ("0") gets no rows
};

// An invalid value becomes the text NULL. Any valid value goes through toString, so an empty text
// cell appears as nothing between two bars. For example, "Técnico - Eva Sanz " keeps its trailing
// space.
QString celda(const QVariant& v) {
    return v.isValid() ? v.toString() : QStringLiteral("NULL");
}

// Reads the names before any step, in the statement's column order. columnCount bounds the loop,
// so a statement without columns gives an empty list.
QStringList columnasDe(const db::Statement& st) {
    QStringList c;
    for (int i = 0; i < st.columnCount(); ++i) c << st.columnName(i);
    return c;
}

// Steps the statement until step() returns false, so the statement is used up once this returns.
QStringList filasDe(db::Statement& st) {
    QStringList filas;
    while (st.step()) {
        QStringList f;
        // Cells are joined in column order. A row with 1, B11111111 and 1 becomes "1|B11111111|1",
        // the format of Caso::filas.
        for (int i = 0; i < st.columnCount(); ++i) f << celda(st.value(i));
        filas << f.join(QLatin1Char('|'));
    }
    return filas;
}

// Splits on every bar. Adjacent literals such as "D_" "PROVINCIA|" are joined by the compiler
// before the split, so a break inside a name is harmless. A trailing bar would add an empty
// column.
QStringList lista(const char* texto) {
    return QString::fromUtf8(texto).split(QLatin1Char('|'));
}

// Shared by both "Manipuladores por actividad" cases, which must return the same 13 columns.
const QStringList kColumnasManipuladores = lista(
    "CI_SOLICITUD_PARA|C_REGLAMENTO|C_PRODUCTO|CI_OPERMAN|C_REGISTRO|T_NOMBRE|N_CANTIDAD|D_UNIDAD|"
    "T_REGISTRO_IND|Modificada|C_TIPOACT|C_GARANTIA|CI_SERTEC");
// Shared by both course cases. cursosTodos returns only its first eight columns.
const QStringList kColumnasCursos = lista(
    "CI_SOLICITUD|CI_SERTEC|C_CURSO|D_CURSO|F_CURSO|Modificada|KEVO|CI_KEVO|D_OBS|D_CENTRO|D_"
    "PROVINCIA|"
    "D_MUNICIPIO");

// Built once on first use and shared by the two tests that loop over every case. Vector order is
// the order in which cases run.
const std::vector<Caso>& casos() {
    static const std::vector<Caso> c = {
        {"Mantenimiento de Solicitudes",
         {"O"},
         lista("codigo|cifnif|TipoSolicitud"),
         {"1|B11111111|1", "5|A55555555|1"},
         false},
        {"Mantenimiento de Solicitudes",
         {" 2"},
         lista("codigo|cifnif|TipoSolicitud"),
         {"3|G33333333|2"},
         false},
        {"Actividades por solicitud O",
         {"1"},
         lista("CI_SOLICITUD|C_REGLAMENTO|D_REGLAMENTO|C_PRODUCTO|D_PRODUCTO|N_CANTIDAD|D_UNIDAD|"
               "Modificada"),
         {"1|23|Cultivos de invernadero|120|Tomate|1500.5|Kg|0",
          "1|10|Olivar|300|Aceituna|800|Kg|0"}},
        // The activity whose guarantee the product does not admit is listed with its code and
        // no guarantee name.
        {"Actividades por solicitud M",
         {"2"},
         lista("CI_SOLICITUD|C_REGLAMENTO|D_REGLAMENTO|C_PRODUCTO|D_PRODUCTO|N_CANTIDAD|D_UNIDAD_"
               "PROD|"
               "Modificada|C_TIPOACT|D_TIPOACT|C_GARANTIA|D_GARANTIA|CI_SERTEC|D_SERTEC|C_REGISTRO|"
               "Id"),
         {"2|23|Cultivos de invernadero|120|Tomate|300|Kg|0|2|Envasado|5|Producción integrada|9|"
          "Técnico - Eva Sanz |RI-2|1",
          "2|23|Cultivos de invernadero|120|Tomate|50|Kg|0|2|Envasado|6|NULL|9|"
          "Técnico - Eva Sanz |NULL|2"}},
        {"lookProductores",
         {"1"},
         lista(
             "CI_PRODUCTOR|T_NOMBRE|T_APE1|T_APE2|T_CIFNIF|C_TIPO_PERSONA|T_DOMICILIO|C_PROVINCIA|"
             "D_PROVINCIA|C_MUNICIPIO|D_MUNICIPIO|T_CODPOS|T_TELEFONO|T_FAX|Existe|Modificado|L_"
             "ROTACION"),
         {"11|Juan|Pérez|NULL|11111111H|F|C/ Mayor "
          "1|41|Norvia|905|Villaverde|41001|600000000|NULL|1|0|0",
          "12|Luis|Álvarez|Mora|22222222J|F|C/ Baja 2|41|Norvia|999|NULL|41002|NULL|NULL|1|0|1"}},
        {"Servicios tecnicos por solicitud",
         {"1"},
         lista("CI_SERTEC|CI_SOLICITUD|T_TIPO|C_TITULACION|T_TITULACION|F_TITULACION|T_POSTGRADO|"
               "F_POSTGRADO|T_DNINIF_ST|T_APELLIDO1_ST|T_APELLIDO2_ST|T_NOMBRE_ST|T_CIFNIF|T_"
               "RAZONSOCIAL|"
               "Modificada|DIRECTOR|T_PLANESTUDIOS|Superficie (HAS.)"),
         {"7|1|P|T1|Ingeniero "
          "Agrónomo|2001-05-10|S|2003-01-20|12345678Z|Ruiz|Gómez|Ana|NULL|NULL|0|1|0|3.5",
          "8|1|E|T2|Ingeniero Técnico|NULL|N|NULL|NULL|NULL|NULL|NULL|B99999999|Asesores "
          "SL|0|0|1|0.5"}},
        {"UHC por solicitud",
         {"1"},
         lista("CI_UHC|CI_SOLICITUD|D_UHC|T_OBSERVACIONES|Modificada"),
         {"3|1|UHC Norte|Regadío|0", "4|1|UHC Sur|NULL|0"}},
        {"Garantias por solicitud",
         {"1", "23", "120"},
         lista("CI_SOLICITUD|C_REGLAMENTO|C_PRODUCTO|C_GARANTIA|D_GARANTIA|N_CANTIDAD|D_UNIDAD|"
               "Modificada"),
         {"1|23|120|5|Producción integrada|1000|Kg|0"}},
        // Operator numbers in numeric order: 10 after 9.
        {"Manipuladores por actividad",
         {"1", "23", "120"},
         kColumnasManipuladores,
         {"1|23|120|9|010400123|Almacén Uno|500|Kg|IND1|0|NULL|NULL|NULL",
          "1|23|120|10|010400124|Almacén Dos|250|Kg|NULL|0|NULL|NULL|NULL"}},
        {"Manipuladores por actividad M",
         {"2", "23", "120", "2", "5", "9"},
         kColumnasManipuladores,
         {"2|23|120|3|020300001|Envasadora|100|Kg|IND9|0|2|5|9"}},
        // Brands sorted without regard to case.
        {"Marcas por solicitud M",
         {"2", "23", "120", "2", "5", "9"},
         lista("CI_SOLICITUD|C_REGLAMENTO|C_PRODUCTO|T_MARCA_COMERCIAL|Modificada|C_TIPOACT|C_"
               "GARANTIA|"
               "CI_SERTEC|N_CANTIDAD|D_UNIDAD"),
         {"2|23|120|amanecer|0|2|5|9|40|Kg", "2|23|120|Sol de Norvia|0|2|5|9|60|Kg"}},
        // Activity type second, regulation fourth.
        {"Proveedores por actividad",
         {"2", "2", "120", "23", "5", "9"},
         lista("CI_SOLICITUD_DE|C_TIPOACT|C_PRODUCTO|CI_OPERPROV|C_REGISTRO|T_NOMBRE|N_CANTIDAD|D_"
               "UNIDAD|"
               "Modificada|C_REGLAMENTO|C_GARANTIA|CI_SERTEC"),
         {"2|2|120|4|030100002|Cosechero|80|Kg|0|23|5|9"}},
        // By province and municipality name; the parcel without producer name parts, UHC,
        // variety or parcel code is still listed.
        {"Explotaciones por actividad O",
         {"1", "23", "120"},
         lista("CI_SOLICITUD|C_REGLAMENTO|C_PRODUCTO|CI_EXPLOTACION|C_PROVINCIA|D_PROVINCIA|C_"
               "MUNICIPIO|"
               "D_MUNICIPIO|C_POLIGONO|C_PARCELA|RECINTO|Expr2|C_VARIEDAD|D_VARIEDAD|CI_PRODUCTOR|"
               "T_CIFNIF|"
               "NombreProductor|N_SUPERFICIE|C_UNIDAD|D_UNIDAD|CI_SERTEC|NombreTecnico|Codigo1|"
               "Nombre1|"
               "Codigo3|Nombre3|Modificada|C_NORDENCE|C_IDPARCELA|C_DIGOPC|C_CICLO2|C_VARCICLO2|C_"
               "CICLO3|"
               "C_VARCICLO3|C_PARCELAAG|C_CICLO1|C_VARCICLO1"),
         {"1|23|120|22|41|Norvia|912|Alcolar|2|7|1|No definido|99|NULL|12|22222222J|Luis Álvarez "
          "Mora|"
          "5000|M2|Metros cuadrados|8|Ingeniero Técnico -   "
          "|NULL|NULL|NULL|NULL|0|2|B|0|NULL|NULL|NULL|"
          "NULL|NULL|NULL|NULL",
          "1|23|120|21|41|Norvia|905|Villaverde|1|15|3|Regadío|7|Raf|11|11111111H|Juan Pérez "
          "|2.5|HAS.|"
          "Hectáreas|7|Ingeniero Agrónomo - Ana Ruiz Gómez|3|UHC "
          "Norte|1|Vega|0|1|A|0|NULL|NULL|NULL|NULL|"
          "41-905-001-00015-00003-00|120|7"}},
        // By producer name; a producer that is not stored sorts first.
        {"Parcelas por solicitud",
         {"3"},
         lista("CI_SOLICITUD|CI_PARCELA|C_PROVINCIA|D_PROVINCIA|C_MUNICIPIO|D_MUNICIPIO|C_POLIGONO|"
               "C_PARCELA|"
               "recinto|CI_PRODUCTOR|T_CIFNIF|NombreProductor|N_SUPERFICIE|C_UNIDAD|D_UNIDAD|"
               "Codigo1|Nombre1|"
               "Codigo3|Nombre3|Modificada"),
         {"3|33|29|Alcenda|803|Peñarrubia|4|9|1|99|NULL|NULL|2|HAS.|Hectáreas|NULL|NULL|NULL|NULL|"
          "0",
          "3|31|29|Alcenda|803|Peñarrubia|4|8|2|13|B33333333|Agrícola  "
          "|1.25|HAS.|Hectáreas|2|Loma|5|Única|0",
          "3|32|41|Norvia|905|Villaverde|1|2|NULL|14|33333333P|Zoe Abad |300|M2|Metros "
          "cuadrados|NULL|NULL|"
          "NULL|NULL|0"}},
        {"APIs de una Union",
         {"4"},
         lista("C_REG_API_BD|C_REGISTRO_API|D_API|Existe|Modificado"),
         {"041100002|041100002|API Dos|1|0", "041200001|041200001|API Uno|1|0"}},
        {"Explotaciones por solicitud",
         {"1"},
         lista("codexpagr|codsol|codreglamento|D_REGLAMENTO|codprod|Producto|C_VARIEDAD|D_VARIEDAD|"
               "codprov|"
               "Provincia|codmuni|Municipio|Polígono|Parcela|recinto|codproductor|Productor|"
               "Superficie|"
               "codunidad|Unidad medida|codservt|Servicio técnico|coduhc|UHC|codUAL|Unidad "
               "agrológica|"
               "C_PARCELAAG"),
         {"22|1|23|Cultivos de invernadero|120|Tomate|99|NULL|41|Norvia|912|Alcolar|2|7|1|12|"
          "Luis Álvarez Mora|5000|M2|Metros cuadrados|8|Ingeniero Técnico -   "
          "|NULL|NULL|NULL|NULL|NULL",
          "21|1|23|Cultivos de "
          "invernadero|120|Tomate|7|Raf|41|Norvia|905|Villaverde|1|15|3|11|Juan Pérez |"
          "2.5|HAS.|Hectáreas|7|Ingeniero Agrónomo - Ana Ruiz Gómez|3|UHC "
          "Norte|1|Vega|41905001000150000300",
          "23|1|10|Olivar|300|Aceituna|4|Picual|29|Alcenda|803|Peñarrubia|4|8|2|NULL|NULL|1|HAS.|"
          "Hectáreas|7|"
          "Ingeniero Agrónomo - Ana Ruiz Gómez|4|UHC Sur|NULL|NULL|29803004000080000201"}},
        {"Cursos obtentores por solicitud",
         {"1", "7"},
         kColumnasCursos,
         {"1|7|02|Curso avanzado|NULL|0|NULL|NULL|NULL|Centro Sur|NULL|NULL",
          "1|7|01|Curso básico|NULL|0|NULL|NULL|NULL|Centro Norte|NULL|NULL"}},
        {"Cursos manipuladores por solicitud",
         {"2", "9"},
         kColumnasCursos,
         {"2|9|20|Manipulación|2020-03-01|0|Escuela Agraria|3|Prácticas|NULL|Norvia|Villaverde"}},
        {"cursosTodos",
         {"1"},
         lista("CI_SOLICITUD|CI_SERTEC|C_CURSO|D_CURSO|F_CURSO|Modificada|KEVO|CI_KEVO"),
         {"1|7|02|Curso avanzado|NULL|0|NULL|NULL", "1|7|01|Curso básico|NULL|0|NULL|NULL"}},
        {"maximoIDCursos", {}, {"maximo"}, {"4"}, false},
        // The external firm of request 1 has no course.
        {"CUANTOS SERVICIOS SIN CURSOS",
         {"1"},
         lista("CI_SERTEC|T_DNINIF_ST|T_NOMBRE_ST|T_APELLIDO1_ST|T_APELLIDO2_ST"),
         {"8|NULL|NULL|NULL|NULL"}},
        {"cuantosProductores", {"3"}, {"cuantos"}, {"2"}, false},
        {"cuantasExplotaciones", {"1"}, {"cuantos"}, {"3"}, false},
        {"cuantasParcelas", {"3"}, {"cuantos"}, {"3"}, false},
        {"lookProvincias",
         {},
         lista("D_PROVINCIA|C_PROVINCIA"),
         {"Alcenda|29", "Norvia|41"},
         false},
        {"lookProvincias brenovianas", {}, lista("D_PROVINCIA|C_PROVINCIA"), {"Norvia|41"}, false},
        {"lookMunicipios",
         {"41"},
         lista("D_MUNICIPIO|C_CATASTRAL"),
         {"Alcolar|912", "Villaverde|905"},
         false},
        {"lookTodos los municipios brenovianos",
         {},
         lista("D_MUNICIPIO|C_CATASTRAL|C_PROVINCIA"),
         {"Alcolar|912|41", "Villaverde|905|41"},
         false},
        // A province code typed with its leading zero.
        {"lookMunicipios2", {"029"}, lista("D_MUNICIPIO|C_MUNICIPIO"), {"Peñarrubia|3"}, false},
        {"lookTodos los municipios2",
         {},
         lista("D_MUNICIPIO|C_MUNICIPIO|C_PROVINCIA"),
         {"Alcolar|12|41", "Peñarrubia|3|29", "Villaverde|5|41"},
         false},
        {"lookVariedades", {"23", "120"}, lista("D_VARIEDAD|C_VARIEDAD"), {"Raf|7"}, false},
        {"lookTodas las variedades",
         {},
         lista("D_VARIEDAD|C_VARIEDAD|C_PRODUCTO"),
         {"Picual|4|300", "Raf|7|120"},
         false},
        {"lookCultivos", {}, lista("D_PRODUCTO|C_PRODUCTO"), {"Aceituna|300", "Tomate|120"}, false},
        {"LookEntidades",
         {},
         lista("D_ENTIDAD_CERT|C_ENTIDAD_CERT"),
         {"Agrocontrol|EC2", "Certificadora Uno|EC1"},
         false},
        // The service already holds both production courses; the handling service holds "20".
        {"lookTodosCursosObtentores", {"1", "7"}, lista("D_CURSO|C_CURSO|D_CENTRO"), {}, false},
        {"lookTodosCursosObtentores",
         {"1", "8"},
         lista("D_CURSO|C_CURSO|D_CENTRO"),
         {"Curso avanzado|02|Centro Sur", "Curso básico|01|Centro Norte"},
         false},
        {"lookTodosCursosManipuladores",
         {"2", "9"},
         lista("D_CURSO|C_CURSO|D_OBS"),
         {"Otros cursos|9|Sin fecha"},
         false},
        {"Look Kevos Todas",
         {},
         lista("D_KEVO|CI_KEVO"),
         {"Aula Móvil|1", "Escuela Agraria|3"},
         false},
    };
    return c;
}

// Each test gets its own temporary folder and connection, seeded by SetUp. Rows inserted by one
// test are therefore not seen by another.
class Consultas : public ::testing::Test {
  protected:
    // Members are initialised in declaration order, so carpeta exists before conn calls abrir() on
    // it. conn is also destroyed before carpeta.
    test::CarpetaTemporal carpeta;
    std::unique_ptr<db::Connection> conn = carpeta.abrir();

    void SetUp() override {
        // PI_TEST_DATA is joined to the literal at compile time, giving the path of the seed
        // script.
        QFile f(QStringLiteral(PI_TEST_DATA "/db/solicitudes.sql"));
        // ASSERT in SetUp stops the test if the script cannot be read, instead of running the
        // queries on an empty database.
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // The whole script is passed to a single exec call.
        conn->exec(QString::fromUtf8(f.readAll()));
    }

    // Takes the parameters apart from the case so that the zero-parameter test can reuse the same
    // preparation with other values.
    db::Statement abrir(const Caso& c, const QStringList& parametros) {
        auto st = db::prepararConsulta(*conn, QString::fromUtf8(c.consulta));
        // EXPECT rather than ASSERT: a mismatch is reported, yet binding still goes on. Prepared
        // with "0"s, the three-parameter "Garantias por solicitud" must report three parameters.
        EXPECT_EQ(st.parameterCount(), parametros.size()) << c.consulta;
        // Positions start at 1, hence i + 1.
        for (int i = 0; i < parametros.size(); ++i) st.bind(i + 1, parametros[i]);
        return st;
    }
};

// Every case is checked even after an earlier one fails. SCOPED_TRACE adds the query name to each
// failure message.
TEST_F(Consultas, EveryQueryReturnsItsColumnsAndRows) {
    for (const Caso& c : casos()) {
        SCOPED_TRACE(c.consulta);
        auto st = abrir(c, c.parametros);
        EXPECT_EQ(columnasDe(st), c.columnas);
        EXPECT_EQ(filasDe(st), c.filas);
    }
}

// The set drops the repeated names, so 38 cases yield 36 expected names.
TEST_F(Consultas, TheDatabaseHoldsExactlyTheThirtySixQueries) {
    QSet<QString> esperadas;
    for (const Caso& c : casos()) esperadas << QString::fromUtf8(c.consulta);
    QSet<QString> guardadas;
    // Reads the names straight from the CONSULTAS_GUARDADAS table, not through the query helpers.
    auto st = conn->prepare(QStringLiteral("SELECT NOMBRE FROM CONSULTAS_GUARDADAS"));
    while (st.step()) guardadas << st.text(0);
    // Checked apart from the set equality, so a query added to or dropped from the database shows
    // up as a count as well as a set difference.
    EXPECT_EQ(guardadas.size(), 36);
    EXPECT_EQ(guardadas, esperadas);
    // Callers write names in brackets and in any case.
    EXPECT_TRUE(db::existeConsulta(*conn, QStringLiteral("[mantenimiento de solicitudes]")));
}

// Binds "0" to every parameter. "Manipuladores por actividad M", with six parameters, gets six
// zeros.
TEST_F(Consultas, ARequestNotYetSavedGetsEmptyGrids) {
    for (const Caso& c : casos()) {
        if (!c.porSolicitud) continue;
        SCOPED_TRACE(c.consulta);
        QStringList ceros;
        for (int i = 0; i < c.parametros.size(); ++i) ceros << QStringLiteral("0");
        auto st = abrir(c, ceros);
        EXPECT_TRUE(filasDe(st).isEmpty());
    }
}

// Left joins keep a handling activity whose service is gone and a parcel whose producer,
// service, UHC and municipality are gone, with their names empty.
TEST_F(Consultas, MissingRowsDropNeitherAnActivityNorAParcel) {
    // The new activity repeats request 2's regulation 23, product 120, type 2 and guarantee 5, but
    // has service 77. The new parcel uses municipality 999, producer 98, service 97 and UHC 96.
    conn->exec(QStringLiteral(
        "INSERT INTO SOL_ACTIVIDADES_M (CI_SOLICITUD, C_TIPOACT, C_REGLAMENTO, C_PRODUCTO,"
        " C_GARANTIA, CI_SERTEC, N_CANTIDAD) VALUES (2, 2, 23, '120', 5, 77, 20);"
        "INSERT INTO SOL_EXPLOTACIONES_AGRARIAS (CI_SOLICITUD, C_REGLAMENTO, C_PRODUCTO,"
        " CI_EXPLOTACION, C_PROVINCIA, C_MUNICIPIO, C_POLIGONO, C_PARCELA, RECINTO, C_DIGOPC,"
        " TIPO_SUPERFICIE, C_VARIEDAD, CI_PRODUCTOR, N_SUPERFICIE, C_UNIDAD, CI_SERTEC, CI_UHC)"
        " VALUES (1, 23, '120', 24, 41, 999, 3, 1, '1', 0, 'S', 7, 98, 1, 'HAS.', 97, 96);"));
    // Binds by position like abrir, but skips the parameter-count check, since the cases already
    // prove those counts.
    const auto filas = [&](const char* consulta, const QStringList& parametros) {
        auto st = db::prepararConsulta(*conn, QString::fromUtf8(consulta));
        for (int i = 0; i < parametros.size(); ++i) st.bind(i + 1, parametros[i]);
        return filasDe(st);
    };
    const QStringList actividades = filas("Actividades por solicitud M", {QStringLiteral("2")});
    // ASSERT before indexing: two seeded rows plus the inserted one. In this query's order the new
    // activity comes third.
    ASSERT_EQ(actividades.size(), 3);
    // Only the prefix is checked, up to the empty service name after 77. The remaining columns are
    // left unchecked.
    EXPECT_TRUE(actividades[2].startsWith(QStringLiteral(
        "2|23|Cultivos de invernadero|120|Tomate|20|Kg|0|2|Envasado|5|Producción integrada|77|"
        "NULL|")));
    const QStringList parcelas =
        filas("Explotaciones por actividad O",
              {QStringLiteral("1"), QStringLiteral("23"), QStringLiteral("120")});
    // Two seeded parcels for request 1, regulation 23 and product 120, plus the inserted parcel
    // 24.
    ASSERT_EQ(parcelas.size(), 3);
    // No municipality: no province name either, so it sorts first.
    EXPECT_EQ(parcelas[0], QStringLiteral("1|23|120|24|41|NULL|999|NULL|3|1|1|Secano|7|Raf|98|"
                                          "NULL|NULL|1|HAS.|Hectáreas|97|NULL|NULL|NULL|NULL|"
                                          "NULL|0|NULL|NULL|0|NULL|NULL|NULL|NULL|NULL|NULL|NULL"));
}

// The services' surface reads a parcel's unit as the program does everywhere: hectares in any
// case and between spaces, square metres for any other unit and for none.
TEST_F(Consultas, TheServicesSurfaceReadsTheUnitAsEverywhere) {
    // Adds two parcels for service 8: 2 hectares written as ' has. ', and 5000 with no unit.
    conn->exec(QStringLiteral(
        "INSERT INTO SOL_EXPLOTACIONES_AGRARIAS (CI_SOLICITUD, C_REGLAMENTO, C_PRODUCTO,"
        " CI_EXPLOTACION, N_SUPERFICIE, C_UNIDAD, CI_SERTEC)"
        " VALUES (1, 23, '120', 30, 2, ' has. ', 8), (1, 23, '120', 31, 5000, NULL, 8);"));
    // Only request 1's services are read. Service 7 keeps its seeded 3.5.
    auto st = db::prepararConsulta(*conn, QStringLiteral("Servicios tecnicos por solicitud"));
    // Binds an integer by position, where the cases bind text.
    st.bind(1, 1);
    QStringList superficies;
    while (st.step()) superficies << celda(st.value(QStringLiteral("Superficie (HAS.)")));
    // Service 8 had 0.5 from seeded parcel 22 (5000 M2). Adding 2 hectares and 5000 square metres
    // read as 0.5 gives 0.5 + 2 + 0.5 = 3.
    EXPECT_EQ(superficies, (QStringList{QStringLiteral("3.5"), QStringLiteral("3")}));
}

// The same parameter names appear here in several casings ("codigoSol", "CODIGO_SOL",
// "codigoSOL"), one with a leading colon, and all must bind.
TEST_F(Consultas, ParametersBindByTheirNames) {
    // Set by name, as the data-access object does, in an order other than the statement's.
    auto st = db::prepararConsulta(*conn, QStringLiteral("Explotaciones por actividad O"));
    // bind returns the statement, so the calls chain. The order here is product, request,
    // regulation.
    st.bind(QStringLiteral("CodigoPROD"), QStringLiteral("300"))
        .bind(QStringLiteral("codigoSol"), 1)
        .bind(QStringLiteral(":CodigoRegl"), 10);
    // Request 1 with regulation 10 and product 300 matches only parcel 23, the olive parcel in
    // "Explotaciones por solicitud".
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.value(QStringLiteral("CI_EXPLOTACION")).toLongLong(), 23);
    // This query returns the dashed form of the same digits that "Explotaciones por solicitud"
    // returns unseparated for parcel 23.
    EXPECT_EQ(st.value(QStringLiteral("C_PARCELAAG")).toString(),
              QStringLiteral("29-803-004-00008-00002-01"));
    // Exactly one row: a second step must report the end.
    EXPECT_FALSE(st.step());

    // prepararConsulta also accepts a bracketed name.
    auto sinCursos = db::prepararConsulta(*conn, QStringLiteral("[CUANTOS SERVICIOS SIN CURSOS]"));
    sinCursos.bind(QStringLiteral("CODIGO_SOL"), 2);
    // In request 2 service 9 holds course 20, so no service of that request is listed.
    EXPECT_FALSE(sinCursos.step());

    // Request 2's only course is the handling course. Its row equals the first eight cells of the
    // "Cursos manipuladores por solicitud" row.
    auto todos = db::prepararConsulta(*conn, QStringLiteral("cursosTodos"));
    todos.bind(QStringLiteral("codigoSOL"), 2);
    EXPECT_EQ(filasDe(todos),
              QStringList{QStringLiteral("2|9|20|Manipulación|2020-03-01|0|Escuela Agraria|3")});
}

TEST_F(Consultas, RecreatingAQueryRewritesItsRowOnly) {
    // SQLite raises schema_version on any change to the schema. Reading it before and after proves
    // that the steps below only write rows.
    const int esquema = conn->scalar(QStringLiteral("PRAGMA schema_version")).toInt();
    const QString nombre = QString::fromLatin1(kParcelasPorSolicitud);
    // The stored text must equal the text the application would write back, so recreating leaves
    // an untouched query as it is.
    const QString original = db::textoConsulta(*conn, nombre);
    EXPECT_EQ(original, textoConsultaRecreada(nombre));

    // Overwrites the query, then recreates it by a bracketed, lowercase name, which must still
    // find and restore it.
    db::guardarConsulta(*conn, nombre, QStringLiteral("SELECT 1"));
    recrearConsulta(*conn, QStringLiteral("[parcelas por solicitud]"));
    EXPECT_EQ(db::textoConsulta(*conn, nombre), original);

    // A query deleted outright must be recreated as well, not only one whose text was changed.
    db::borrarConsulta(*conn, QString::fromLatin1(kActividadesPorSolicitudM));
    recrearConsulta(*conn, QString::fromLatin1(kActividadesPorSolicitudM));
    EXPECT_TRUE(db::existeConsulta(*conn, QString::fromLatin1(kActividadesPorSolicitudM)));

    // Saving, deleting and recreating queries left the schema version where it was.
    EXPECT_EQ(conn->scalar(QStringLiteral("PRAGMA schema_version")).toInt(), esquema);
    // lookProvincias is one of the 36 saved queries, yet recrearConsulta must throw db::Error for
    // it. Only some saved queries can be recreated.
    EXPECT_THROW(recrearConsulta(*conn, QStringLiteral("lookProvincias")), db::Error);
}

}  // namespace
