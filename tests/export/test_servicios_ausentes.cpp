// Rows of a stored request that name a technical service the request no longer holds: found,
// named as their grids would show them, asked about and deleted, so that the file only names
// services it carries.
#include "PruebaExportacion.h"

#include "export/ServiciosAusentes.h"
#include "support/ServiciosFichero.h"

#include <functional>

namespace pi::test {
namespace {

using ServiciosAusentes = ExportacionPrueba;

// Shared phrase for the handling activity of request 11, reused so the expected descriptions of
// the activity, its brands and its operators build on the same words.
const char* const kActividad = "la actividad «Elaboración de vino» del producto 300 (Olivar)";

// One row the search should return, in order: its table, the service it names, and its description
// as the grid would show it; a service of 0 means the row is expected for hanging from no
// activity.
struct Esperada {
    const char* tabla;
    qint64 servicio;
    QString descripcion;
};

// Converts UTF-8 literals; the descriptions hold «», accents and ñ, which QLatin1String would
// decode wrongly.
QString u(const char* t) {
    return QString::fromUtf8(t);
}

// A request changed by `sentencia` (undone after) and the rows `buscar` finds in it; a row
// with a service names a missing one, any other hangs from no activity.
struct Caso {
    // Label shown by SCOPED_TRACE so a failure says which case broke.
    const char* caso;
    // SQL run inside the case's savepoint before the search; an empty literal runs nothing.
    const char* sentencia;
    // Request number passed to the search.
    qint64 codigo;
    // Kind of request passed to the search as text; an empty kind is used for the recognition
    // request.
    const char* tipo;
    // Expected rows in the exact order the search returns them, since they are compared by
    // position.
    std::vector<Esperada> filas;
};
using Buscar = std::function<std::vector<FilaAQuitar>(db::Connection&, qint64, const QString&)>;

// The windows of a sample request as its editor shows it stored: its type and API mark.
VentanasSolicitud ventanasDe(db::Connection& bd, qint64 codigo, const QString& tipo) {
    // Reads the stored type and API mark so the search sees the windows the editor would open,
    // while the kind still comes from the case.
    db::Statement s = bd.prepare(
        QStringLiteral("SELECT C_TIPO_SOLICITUD, T_API FROM SOLICITUDES WHERE CI_SOLICITUD = ?"));
    s.bind(1, codigo);
    // With no stored request the windows fall back to type 1, the case's kind and no mark.
    if (!s.step()) return {1, tipo, false};
    // Only a stored "S" turns the mark on; any other value, empty included, leaves it off. A type
    // that is not a number becomes 0 through toInt.
    return {s.text(0).toInt(), tipo, s.text(1) == QLatin1String("S")};
}

// Runs each case against the same database, then compares the search's rows with the expected ones
// field by field, deriving the expected reason from the expected service.
void comprobarCasos(db::Connection& bd, const std::vector<Caso>& casos, Buscar buscar) {
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        // Each case works inside a savepoint, so the changes its SQL makes never reach the next
        // case and the cases can run in any order.
        bd.exec(QStringLiteral("SAVEPOINT caso"));
        // Dereferencing the first character skips exec for an empty sentence instead of running an
        // empty statement.
        if (*c.sentencia) bd.exec(QString::fromUtf8(c.sentencia));
        const std::vector<FilaAQuitar> filas = buscar(bd, c.codigo, QLatin1String(c.tipo));
        EXPECT_EQ(filas.size(), c.filas.size());
        // Stops at the shorter list, so a size mismatch, already reported above, still compares
        // the rows both lists share without indexing past either end.
        for (size_t i = 0; i < filas.size() && i < c.filas.size(); ++i) {
            EXPECT_EQ(filas[i].tabla, QLatin1String(c.filas[i].tabla));
            EXPECT_EQ(filas[i].servicio, c.filas[i].servicio);
            // The reason follows from the service: an expected service of 3 must come back as
            // ServicioAusente, and an expected 0 as SinActividad.
            EXPECT_EQ(filas[i].motivo, c.filas[i].servicio ? MotivoQuitar::ServicioAusente
                                                           : MotivoQuitar::SinActividad);
            EXPECT_EQ(filas[i].descripcion, c.filas[i].descripcion);
        }
        // Undoes the case's changes and then drops the savepoint, so the next iteration opens a
        // fresh one instead of nesting. Only EXPECT checks come before this, so it is reached even
        // when they fail.
        bd.exec(QStringLiteral("ROLLBACK TO caso; RELEASE caso"));
    }
}

// Passes filasConServicioAusente itself as the search. An empty service text and a service 0 must
// not count as missing, while deleting every service of request 11 lists each row naming service
// 1, grouped by table.
TEST_F(ServiciosAusentes, SeEncuentranPorTablaYSeNombranComoEnSusRejillas) {
    comprobarCasos(
        base_.bd(),
        {
            {"the samples name only services they have", "", 10, "O", {}},
            {"nor does the handling sample", "", 11, "M", {}},
            // Its handling activity names service 1, which it has not: never exported.
            {"a recognition request has none", "", 12, "", {}},
            {"an empty service names none (the export refuses it as empty)",
             "UPDATE SOL_ACTIVIDADES_M SET CI_SERTEC = '' WHERE CI_SOLICITUD = 11 AND C_TIPOACT = "
             "3",
             11,
             "M",
             {}},
            {"a service 0 names none either, as the parcels' refusal holds",
             "UPDATE SOL_EXPLOTACIONES_AGRARIAS SET CI_SERTEC = 0 WHERE CI_SOLICITUD = 10",
             10,
             "O",
             {}},
            {"handling rows and a course",
             kFilasServicioAusente,
             11,
             "M",
             {{"SOL_TITULOS_SSTT", 3,
               u("En «Servicios técnicos», el curso CUR09 del servicio técnico 3")},
              {"SOL_ACTIVIDADES_M", 3,
               u("En «Actividades de Manipulador en las que se inscribe», ") + u(kActividad)},
              {"SOL_MARCAS_COMERCIALES_M", 3,
               u("En «Marcas comerciales» de ") + u(kActividad) + u(", la marca «Vega Alta»")}}},
            {"every row of a service that is gone, whatever its kind's table",
             "DELETE FROM SOL_SERVICIOS_TECNICOS WHERE CI_SOLICITUD = 11",
             11,
             "M",
             {{"SOL_TITULOS_SSTT", 1,
               u("En «Servicios técnicos», el curso CUR03 del servicio técnico 1")},
              {"SOL_ACTIVIDADES_M", 1,
               u("En «Actividades de Manipulador en las que se inscribe», ") + u(kActividad)},
              {"SOL_ACTIVIDADES_M", 1,
               u("En «Actividades de Manipulador en las que se inscribe», la actividad "
                 "«Transformación "
                 "de cultivos extensivos» del producto 300 (Olivar)")},
              {"SOL_OPER_PROVEEDORES", 1,
               u("En «Operadores obtentores» de ") + u(kActividad) +
                   u(", el operador con número de registro 0/-54321 (Proveedor Uno)")},
              {"SOL_OPER_PROVEEDORES", 1,
               u("En «Operadores obtentores» de ") + u(kActividad) +
                   u(", el operador con número de registro 98/76-54321 (Proveedor Dos)")},
              {"SOL_OPER_MANIPULADORES_M", 1,
               u("En «Operadores manipuladores» de ") + u(kActividad) +
                   u(", el operador con número de registro 0/-777 (Envasadora)")},
              {"SOL_MARCAS_COMERCIALES_M", 1,
               u("En «Marcas comerciales» de ") + u(kActividad) +
                   u(", la marca «Oro Líquido de la Sierra Sur 1»")}}},
            {"an agricultural parcel",
             "UPDATE SOL_EXPLOTACIONES_AGRARIAS SET CI_SERTEC = 3 WHERE CI_EXPLOTACION = 3",
             10,
             "O",
             {{"SOL_EXPLOTACIONES_AGRARIAS", 3,
               u("En «Parcelas agrícolas» de la actividad del producto 007 (Hortícolas "
                 "protegidos), "
                 "la parcela del municipio 12 (polígono 4, parcela 7, recinto 1, subrecinto B)")}}},
        },
        filasConServicioAusente);
}

// A yes deletes exactly the rows listed, and the request then gives its file as it was
// before they were added: every service number it names has its SER line.
TEST_F(ServiciosAusentes, QuitarlasBorraSoloEsasYElFicheroQuedaEntero) {
    // Counts every row of the whole table, not just request 11, so equal counts before and after
    // the deletion show that nothing beyond the added rows was touched.
    const auto filasDe = [&](const char* tabla) {
        return base_.bd()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(tabla)))
            .toLongLong();
    };
    // Tables whose row counts are compared before the rows with missing services are added and
    // after they are removed.
    const char* const tablas[] = {"SOL_TITULOS_SSTT", "SOL_ACTIVIDADES_M", "SOL_OPER_PROVEEDORES",
                                  "SOL_OPER_MANIPULADORES_M", "SOL_MARCAS_COMERCIALES_M"};
    std::vector<qint64> antes;
    // Counts are taken before kFilasServicioAusente runs, so they are the target the deletion must
    // return to.
    for (const char* t : tablas) antes.push_back(filasDe(t));
    // Runs with no savepoint: the added rows stay in place for both exports and for the deletion.
    base_.bd().exec(QString::fromUtf8(kFilasServicioAusente));
    {
        // Held only across the export call; the braces end it before the written file is read.
        GuionInstalado guion;
        ASSERT_TRUE(
            GeneraFichero(11, destino_.path(), false, false, QStringLiteral("M"), ventana_));
    }
    // Before deletion the file carries the activity and the brand on service 3 with no SER record
    // for it; exactly those two lines must be reported, in this order.
    EXPECT_EQ(serviciosSinRegistro(leer(enDestino(QStringLiteral("OPEAPI-MAN-B20202020.TXT"))),
                                   QStringLiteral("M")),
              QStringList({QStringLiteral("ACT 0003"), QStringLiteral("MAR 0003")}));

    // Deletes exactly what the search returns for request 11 as kind M.
    quitarFilas(base_.bd(), filasConServicioAusente(base_.bd(), 11, QStringLiteral("M")));
    // Each table must be back at its count from before the rows were added; the table name is
    // streamed so a failure says which one differs.
    for (size_t i = 0; i < std::size(tablas); ++i)
        EXPECT_EQ(filasDe(tablas[i]), antes[i]) << tablas[i];
    // After deletion a new search finds nothing left to remove.
    EXPECT_TRUE(filasConServicioAusente(base_.bd(), 11, QStringLiteral("M")).empty());
    {
        GuionInstalado guion;
        ASSERT_TRUE(
            GeneraFichero(11, destino_.path(), false, false, QStringLiteral("M"), ventana_));
    }
    const QByteArray escrito = leer(enDestino(QStringLiteral("OPEAPI-MAN-B20202020.TXT")));
    EXPECT_TRUE(serviciosSinRegistro(escrito, QStringLiteral("M")).isEmpty());
    // An empty difference means the new file matches the stored expected file for kind M, line for
    // line.
    EXPECT_EQ(diferenciaExportacion(escrito, esperado(QStringLiteral("OPEAPI-MAN-B20202020.TXT")),
                                    QStringLiteral("M")),
              QString());
}

// Rows that hang from no activity of the request, found by the key the export writes them
// under, named by what they hold; a row that also names a missing service is listed once,
// under the service.
TEST_F(ServiciosAusentes, LasFilasSinActividadSeEncuentranPorLaClaveDelFichero) {
    // Phrase for the request's other handling activity, used where a row is named by its whole key
    // because no activity of the request matches it.
    const QString cantos =
        u("la actividad «Transformación de cultivos extensivos» del producto 300 (Olivar)");
    // Runs the full search with the stored windows, so both reasons appear together. The cases
    // that delete parcel 4 drop the product-7 parcel that the first case lists. A provider row
    // under a missing service 3 comes back once, as ServicioAusente, and a NULL regulation leaves
    // the product without its group name.
    comprobarCasos(
        base_.bd(),
        {
            // "7" is not the activity's "007": the export never writes it.
            {"the sample's parcel of product 7",
             "",
             10,
             "O",
             {{"SOL_EXPLOTACIONES_AGRARIAS", 0,
               u("En «Parcelas agrícolas» de la actividad del producto 7 (Hortícolas protegidos), "
                 "la parcela del municipio 12 (polígono 4, parcela 8, recinto 1)")}}},
            {"a guarantee and a handler of the product under another regulation",
             "DELETE FROM SOL_EXPLOTACIONES_AGRARIAS WHERE CI_EXPLOTACION = 4; "
             "INSERT INTO SOL_GARANTIA_ACTIVIDADES (CI_SOLICITUD, C_REGLAMENTO, C_PRODUCTO, "
             "C_GARANTIA, N_CANTIDAD) VALUES (10, 23, '300', 1, 5); "
             "INSERT INTO SOL_OPER_MANIPULADORES (CI_SOLICITUD_PARA, C_REGLAMENTO, C_PRODUCTO, "
             "CI_OPERMAN, C_REGISTRO, T_NOMBRE, N_CANTIDAD) VALUES (10, 23, '300', 3, '12345', "
             "'Almazara Tres', 1)",
             10,
             "O",
             {{"SOL_OPER_MANIPULADORES", 0,
               u("En «Operadores manipuladores» de la actividad del producto 300 (Hortícolas "
                 "protegidos), el operador con número de registro 0/-12345 (Almazara Tres)")},
              {"SOL_GARANTIA_ACTIVIDADES", 0,
               u("En «Garantías de calidad» de la actividad del producto 300 (Hortícolas "
                 "protegidos), la garantía «Producción Integrada»")}}},
            {"a handling activity's rows under another guarantee, named by all of their key",
             "INSERT INTO SOL_OPER_MANIPULADORES_M (CI_SOLICITUD_PARA, C_TIPOACT, C_REGLAMENTO, "
             "C_PRODUCTO, C_GARANTIA, CI_SERTEC, CI_OPERMAN, C_REGISTRO, T_NOMBRE, N_CANTIDAD) "
             "VALUES (11, 3, 10, '300', 1, 1, 2, '778', 'Envasadora Dos', 1); "
             "INSERT INTO SOL_OPER_PROVEEDORES (CI_SOLICITUD_DE, C_TIPOACT, C_REGLAMENTO, "
             "C_PRODUCTO, C_GARANTIA, CI_SERTEC, CI_OPERPROV, C_REGISTRO, T_NOMBRE, N_CANTIDAD) "
             "VALUES (11, 2, 10, '300', 1, 3, 3, '779', 'Proveedor Tres', 1)",
             11,
             "M",
             {{"SOL_OPER_PROVEEDORES", 3,
               u("En «Operadores obtentores» de ") + u(kActividad) +
                   u(", el operador con número de registro 0/-779 (Proveedor Tres)")},
              {"SOL_OPER_MANIPULADORES_M", 0,
               u("En «Operadores manipuladores» de ") + cantos +
                   u(" con la garantía «Producción Integrada» y el servicio técnico con CIF/NIF "
                     "29000000B (Marta Ruiz), el operador con número de registro 0/-778 "
                     "(Envasadora Dos)")}}},
            {"a guarantee whose regulation is empty: no activity has it, no grid finds it",
             "DELETE FROM SOL_EXPLOTACIONES_AGRARIAS WHERE CI_EXPLOTACION = 4; "
             "UPDATE SOL_GARANTIA_ACTIVIDADES SET C_REGLAMENTO = NULL WHERE CI_SOLICITUD = 10",
             10,
             "O",
             {{"SOL_GARANTIA_ACTIVIDADES", 0,
               u("En «Garantías de calidad» de la actividad del producto 300, la garantía "
                 "«Producción Integrada e Indicación Geográfica Protegida «Vega de Jaralva»»")}}},
            {"the handling sample has none", "", 11, "M", {}},
            {"a recognition request has none", "", 12, "", {}},
        },
        [](db::Connection& bd, qint64 codigo, const QString& tipo) {
            // Adapts the full search to the Buscar signature: type and mark come from the stored
            // request, the kind from the case.
            return filasAQuitarAntesDeExportar(bd, codigo, ventanasDe(bd, codigo, tipo));
        });
}

// Rows of a section the request's editor does not show for its type, kind and mark, found
// whole and named by what they hold; the samples, which hold none, give none.
TEST_F(ServiciosAusentes, LasFilasDeSeccionesQueLaVentanaNoMuestraSeEncuentranTodas) {
    // Template with one placeholder for the request number, filled in when the case runs; the text
    // is plain ASCII, so fromLatin1 reads it as written.
    const char* const productor =
        "INSERT INTO SOL_PRODUCTORES_API (CI_SOLICITUD, CI_PRODUCTOR, C_TIPO_PERSONA, T_CIFNIF, "
        "T_NOMBRE, T_APE1, L_ROTACION) VALUES (%1, 9, 'F', '99999999R', 'Eva', 'Gil', 0)";
    // Adds one row to each of five more tables, including a service 9 with its course CUR99. Every
    // placeholder stands for the same request number.
    const char* const otras =
        "INSERT INTO SOL_UHCS (CI_SOLICITUD, CI_UHC, D_UHC) VALUES (%1, 9, 'Vega'); "
        "INSERT INTO SOL_PARCELAS_API (CI_SOLICITUD, CI_PARCELA, C_PROVINCIA, C_MUNICIPIO, "
        "C_POLIGONO, C_PARCELA, N_SUPERFICIE, C_UNIDAD) VALUES (%1, 9, 41, 12, 5, 50, 1, 'HAS.'); "
        "INSERT INTO SOL_APIS_UNION (CI_SOLICITUD, C_REGISTRO_API, D_API) VALUES "
        "(%1, '411200009', 'API Nueve'); "
        "INSERT INTO SOL_SERVICIOS_TECNICOS (CI_SOLICITUD, CI_SERTEC, T_TIPO, T_DNINIF_ST, "
        "T_NOMBRE_ST, DIRECTOR, T_PLANESTUDIOS) VALUES (%1, 9, 'P', '29999999X', 'Rosa', 1, 0); "
        "INSERT INTO SOL_TITULOS_SSTT (CI_SOLICITUD, CI_SERTEC, C_CURSO) VALUES (%1, 9, 'CUR99')";
    // The producer is named by CIF/NIF, then by first name and first surname together.
    const QString pro = u("En «Productores», el productor con CIF/NIF 99999999R (Eva Gil)");
    const QString uhc = u("En «Unidades homogéneas de cultivo», la UHC «Vega»");
    // Province 41 does not appear; the parcel is named by municipality, polygon and parcel number.
    const QString par = u("En «Parcelas», la parcela del municipio 12 (polígono 5, parcela 50)");
    // The stored register code 411200009 is shown as 41/12-00009: two digits, two digits, then the
    // rest.
    const QString uni =
        u("En «Agrupaciones de Dudozazera Varovodaz que integran la Unión de APIs», la agrupación "
          "con número de registro 41/12-00009 (API Nueve)");
    // These service rows are named by CIF/NIF and name, not by service number as the rows with
    // missing services are.
    const QString ser =
        u("En «Servicios técnicos», el servicio técnico con CIF/NIF 29999999X (Rosa)");
    const QString cur =
        u("En «Servicios técnicos», el curso CUR99 del servicio técnico con CIF/NIF 29999999X "
          "(Rosa)");
    // Unlike Caso, the windows are given directly, so one request can be tried under several
    // types, kinds and marks.
    struct CasoVentana {
        const char* caso;
        qint64 codigo;
        VentanasSolicitud ventanas;
        // Whether the case adds the rows from productor and otras; without them the samples must
        // give nothing.
        bool conFilas;
        // Table and description of each expected row, in the order filasSinVentana returns them.
        std::vector<std::pair<const char*, QString>> filas;
    };
    // The first four cases check the untouched samples. The rest show which tables each type, kind
    // and mark hides; kind O with the mark loses only the producers.
    const CasoVentana casos[] = {
        {"the operator sample of kind O", 10, {1, "O", false}, false, {}},
        {"the handling grouping", 11, {1, "M", true}, false, {}},
        {"the grouping's recognition", 12, {2, "", false}, false, {}},
        {"the union's", 13, {3, "", false}, false, {}},
        {"kind O without the mark: its producers, and the recognition editor's sections",
         10,
         {1, "O", false},
         true,
         {{"SOL_PARCELAS_API", par}, {"SOL_APIS_UNION", uni}, {"SOL_PRODUCTORES_API", pro}}},
        {"kind O with the mark shows its producers",
         10,
         {1, "O", true},
         true,
         {{"SOL_PARCELAS_API", par}, {"SOL_APIS_UNION", uni}}},
        {"kind M keeps its crop units unseen, and its producers without the mark",
         11,
         {1, "M", false},
         true,
         {{"SOL_PARCELAS_API", par},
          {"SOL_APIS_UNION", uni},
          {"SOL_PRODUCTORES_API", pro},
          {"SOL_UHCS", uhc}}},
        {"a grouping's recognition has no services nor member groupings",
         12,
         {2, "", false},
         true,
         {{"SOL_SERVICIOS_TECNICOS", ser}, {"SOL_TITULOS_SSTT", cur}, {"SOL_APIS_UNION", uni}}},
        {"a union's has no producers, crop units nor parcels",
         13,
         {3, "", false},
         true,
         {{"SOL_SERVICIOS_TECNICOS", ser},
          {"SOL_TITULOS_SSTT", cur},
          {"SOL_UHCS", uhc},
          {"SOL_PRODUCTORES_API", pro},
          {"SOL_PARCELAS_API", par}}},
    };
    db::Connection& bd = base_.bd();
    for (const CasoVentana& c : casos) {
        SCOPED_TRACE(c.caso);
        bd.exec(QStringLiteral("SAVEPOINT caso"));
        // Empties each table the inserts use, so each one holds only the row the case adds.
        if (c.conFilas) {
            // Each table once: a recognition sample already has some of them.
            bd.exec(QStringLiteral("DELETE FROM SOL_PRODUCTORES_API WHERE CI_SOLICITUD = %1; "
                                   "DELETE FROM SOL_UHCS WHERE CI_SOLICITUD = %1; "
                                   "DELETE FROM SOL_PARCELAS_API WHERE CI_SOLICITUD = %1; "
                                   "DELETE FROM SOL_APIS_UNION WHERE CI_SOLICITUD = %1")
                        .arg(c.codigo));
            // QString::arg replaces every %1 in the template, so all the inserts get the case's
            // request.
            bd.exec(QString::fromLatin1(productor).arg(c.codigo));
            bd.exec(QString::fromLatin1(otras).arg(c.codigo));
        }
        const std::vector<FilaAQuitar> filas = filasSinVentana(bd, c.codigo, c.ventanas);
        // A fatal check here keeps the indexed loop below within both lists.
        ASSERT_EQ(filas.size(), c.filas.size());
        for (size_t i = 0; i < filas.size(); ++i) {
            EXPECT_EQ(filas[i].tabla, QLatin1String(c.filas[i].first));
            // Every row this search returns carries SinVentana, whatever its table.
            EXPECT_EQ(filas[i].motivo, MotivoQuitar::SinVentana);
            EXPECT_EQ(filas[i].descripcion, c.filas[i].second);
        }
        // The whole search finds them too, each once (and the kind O sample's parcel of a
        // product it has no activity of).
        if (c.ventanas.tipoSolicitud == 1) {
            // Only type 1 windows are compared against the full search; the recognition cases,
            // types 2 and 3, are checked through filasSinVentana alone.
            EXPECT_EQ(filasAQuitarAntesDeExportar(bd, c.codigo, c.ventanas).size(),
                      filas.size() + (c.codigo == 10 ? 1 : 0));
        }
        bd.exec(QStringLiteral("ROLLBACK TO caso; RELEASE caso"));
    }
}

// The question names each row, at most ten of them, and says what a no does.
TEST(PreguntaServicioAusente, ListaLasFilasHastaDiezYDiceQueHaceCadaRespuesta) {
    // Twelve rows, all on service 3, with descriptions C1 to C12, enough to pass the ten-row limit
    // of the question.
    std::vector<FilaAQuitar> filas;
    for (int i = 1; i <= 12; ++i)
        filas.push_back({QStringLiteral("SOL_TITULOS_SSTT"), i, MotivoQuitar::ServicioAusente, 3,
                         QStringLiteral("En «Servicios técnicos», el curso C%1 del servicio "
                                        "técnico 3")
                             .arg(i)});
    // The question opens with the heading for missing services, then one line per row: a dash, the
    // description and a closing period.
    const QString cabeza = QStringLiteral(
        "Estas filas de la solicitud nombran un servicio técnico que la solicitud ya no tiene, y "
        "el fichero de exportación no puede llevarlas:\n"
        "- En «Servicios técnicos», el curso C1 del servicio técnico 3.\n");
    const QString dos = cabeza + QStringLiteral(
                                     "- En «Servicios técnicos», el curso C2 del servicio "
                                     "técnico 3.\n");
    // With two rows nothing is cut short, and the verb given is reused in the closing question and
    // in its future form: exportar gives exportará.
    EXPECT_EQ(preguntaFilasAQuitar({filas[0], filas[1]}, QStringLiteral("exportar")),
              dos + QStringLiteral("¿Desea eliminarlas definitivamente para exportar la "
                                   "solicitud? Si responde que no, no se eliminará nada ni se "
                                   "exportará la solicitud."));
    // With twelve rows only the first ten are listed, followed by "y 2 más."; imprimir gives
    // imprimirá in the closing sentence.
    const QString doce = preguntaFilasAQuitar(filas, QStringLiteral("imprimir"));
    EXPECT_TRUE(doce.startsWith(dos)) << doce.toStdString();
    // The trailing space keeps the check on C11 itself, which must not appear once the list stops
    // at ten.
    EXPECT_FALSE(doce.contains(QStringLiteral("el curso C11 ")));
    EXPECT_TRUE(doce.endsWith(QStringLiteral(
        "el curso C10 del servicio técnico 3.\ny 2 más.\n¿Desea eliminarlas definitivamente para "
        "imprimir la "
        "solicitud? Si responde que no, no se eliminará nada ni se imprimirá la solicitud.")))
        << doce.toStdString();
}

// Rows of both reasons: each under its own heading, the missing services first.
TEST(PreguntaServicioAusente, CadaMotivoBajoSuEncabezado) {
    // The row with no activity is given first, yet the expected text puts the missing-service
    // heading first, so the order of the headings follows the reason, not the input order.
    const std::vector<FilaAQuitar> filas = {
        {QStringLiteral("SOL_GARANTIA_ACTIVIDADES"), 7, MotivoQuitar::SinActividad, 0,
         QStringLiteral("En «Garantías de calidad» de la actividad «Aceituna» (Olivar), la "
                        "garantía 3")},
        {QStringLiteral("SOL_TITULOS_SSTT"), 1, MotivoQuitar::ServicioAusente, 3,
         QStringLiteral("En «Servicios técnicos», el curso C1 del servicio técnico 3")}};
    EXPECT_EQ(preguntaFilasAQuitar(filas, QStringLiteral("exportar")),
              QStringLiteral(
                  "Estas filas de la solicitud nombran un servicio técnico que la solicitud ya no "
                  "tiene, y el fichero de exportación no puede llevarlas:\n"
                  "- En «Servicios técnicos», el curso C1 del servicio técnico 3.\n"
                  "Estas filas de la solicitud son de una actividad que la solicitud no tiene: "
                  "ninguna rejilla las muestra y el fichero de exportación no las lleva:\n"
                  "- En «Garantías de calidad» de la actividad «Aceituna» (Olivar), la garantía "
                  "3.\n¿Desea eliminarlas definitivamente para exportar la solicitud? Si responde "
                  "que no, no se eliminará nada ni se exportará la solicitud."));
}

}  // namespace
}  // namespace pi::test
