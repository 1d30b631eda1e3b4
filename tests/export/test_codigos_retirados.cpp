// Codes of a stored request that the code tables dropped: refused by the whole-request check
// before an export or a print, each row named as its window shows it, with what to change.
#include "PruebaExportacion.h"

#include "export/CodigosRetirados.h"

namespace pi::test {
namespace {

class CodigosRetirados : public ExportacionPrueba {
  protected:
    CodigosRetirados() { base_.bd().exec(QString::fromUtf8(kCodigosMuestrasExportacion)); }
};

// Every expected refusal is this header plus one line per row, each after a newline and "- ". Its
// opening verb follows the action passed to the check, as the print test's "Para imprimir" shows.
const char* const kCabecera =
    "Para exportar los datos de la solicitud, cambie estos datos, cuyos códigos ya no están en "
    "las tablas de códigos del programa y que su ventana muestra sin nombre:";

// Each case deletes or inserts codes, asks whether the request would be refused for an export, and
// compares the rows named, in the given order. The first four cases change nothing and check that
// the samples pass for requests 10 to 13.
TEST_F(CodigosRetirados, CadaCodigoQueLasTablasYaNoTienenSeNombraComoSuVentanaLoMuestra) {
    // sentencia is SQL run before the check (empty runs nothing), codigo is the request, tipo is
    // its kind as the check takes it ("O", "M" or empty), and filas holds the expected rows in
    // order; no rows means no refusal.
    const struct {
        const char* caso;
        const char* sentencia;
        qint64 codigo;
        const char* tipo;
        std::vector<const char*> filas;
    } casos[] = {
        {"every code the samples name is held", "", 10, "O", {}},
        {"nor does the grouping's", "", 12, "", {}},
        {"nor the union's", "", 13, "", {}},
        {"nor the handling request's", "", 11, "M", {}},
        {"a guarantee its product no longer admits",
         "DELETE FROM GARANTIAS_PRODUCTOS WHERE C_GARANTIA = 3 AND C_PRODUCTO = '300'",
         10,
         "O",
         {"En «Garantías de calidad» de la actividad del producto 300 (Olivar), la garantía "
          "«Producción Integrada e Indicación Geográfica Protegida «Vega de Jaralva»»: su "
          "producto ya no admite la garantía 3; bórrela y añada una que el producto admita."}},
        {"a product removed (its parcels and guarantee are left to the activity's deletion)",
         "DELETE FROM PRODUCTOS WHERE C_PRODUCTO = '300'",
         10,
         "O",
         {"En «Actividades de Obtentor en las que se inscribe», la actividad del producto 300 "
          "(Olivar): el producto 300 ya no está en las tablas de códigos; bórrela con lo que "
          "depende de ella y añada una con un producto en vigor."}},
        {"a variety removed",
         "DELETE FROM VARIEDADES WHERE C_PRODUCTO = '300'",
         10,
         "O",
         {"En «Parcelas agrícolas» de la actividad del producto 300 (Olivar), la parcela del "
          "municipio 12 (polígono 3, parcela 45, recinto 2, subrecinto A): la variedad 5 ya no "
          "está en las tablas de códigos para su producto; elija otra en la parcela."}},
        {"a course removed",
         "DELETE FROM CURSOS WHERE C_CURSO = 'CUR02'",
         10,
         "O",
         {"En «Servicios técnicos», el curso CUR02 del servicio técnico con CIF/NIF 28000000A "
          "(Luis García López): el curso CUR02 ya no está en vigor; bórrelo y añada uno en "
          "vigor."}},
        {"a municipality removed: the header's by its code, the parcels' by the cadastral one",
         "DELETE FROM MUNICIPIOS WHERE C_PROVINCIA = 41 AND C_MUNICIPIO IN (5, 905)",
         12,
         "",
         {"En los datos de la solicitud: el municipio 905 ya no está en las tablas de códigos; "
          "elija otro en los datos del titular.",
          "En «Productores», el productor con CIF/NIF B55555555 (Finca SL): el municipio 905 ya "
          "no está en las tablas de códigos; elija otro en el productor.",
          "En «Parcelas», la parcela del municipio 905 (polígono 1, parcela 1, recinto 10): el "
          "municipio 905 ya no está en las tablas de códigos; elija otro en la parcela."}},
        {"the notification's municipality and the union's crop",
         "DELETE FROM MUNICIPIOS WHERE C_PROVINCIA = 29 AND C_MUNICIPIO = 803; "
         "DELETE FROM PRODUCTOS WHERE C_PRODUCTO = '120'",
         13,
         "",
         {"En los datos de la solicitud: el cultivo 120 ya no está en las tablas de códigos; "
          "elija otro.",
          "En el domicilio a efectos de notificación: el municipio 803 ya no está en las tablas "
          "de códigos; elija otro en el domicilio a efectos de notificación."}},
        {"a greenhouse parcel's cycle variety, and product (the first a row lacks is named)",
         "DELETE FROM VARIEDADES WHERE C_PRODUCTO = '8'; DELETE FROM PRODUCTOS WHERE "
         "C_PRODUCTO = '9'",
         10,
         "O",
         {"En «Parcelas agrícolas» de la actividad del producto 007 (Hortícolas protegidos), la "
          "parcela del municipio 12 (polígono 4, parcela 7, recinto 1, subrecinto B): la "
          "variedad 12 del segundo ciclo ya no está en las tablas de códigos para su producto; "
          "elija otra en la parcela."}},
        {"a handling activity's guarantee and product",
         "INSERT INTO SOL_ACTIVIDADES_M (CI_SOLICITUD, C_TIPOACT, C_REGLAMENTO, C_PRODUCTO, "
         "C_GARANTIA, CI_SERTEC, N_CANTIDAD) VALUES (11, 2, 10, '300', 9, 1, 1), "
         "(11, 2, 10, '999', 1, 1, 1)",
         11,
         "M",
         {"En «Actividades de Manipulador en las que se inscribe», la actividad «Elaboración de "
          "vino» del producto 300 (Olivar): su producto ya no admite la garantía 9; elija en la "
          "actividad con «Modificar» una que el producto admita, o bórrela.",
          "En «Actividades de Manipulador en las que se inscribe», la actividad «Elaboración de "
          "vino» del producto 999 (Olivar): el producto 999 ya no está en las tablas de códigos; "
          "elija otro en la actividad con «Modificar», o bórrela."}},
        {"a handling activity's type removed",
         "DELETE FROM TIPO_ACTIVIDADES_M WHERE C_TIPOACT = 3",
         11,
         "M",
         {"En «Actividades de Manipulador en las que se inscribe», la actividad de tipo 3 del "
          "producto 300 (Olivar): el tipo de actividad 3 ya no está en las tablas de códigos; "
          "elija otro en la actividad con «Modificar», o bórrela."}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Each case gets a savepoint that is rolled back and released after it, so every deletion
        // stays inside its case and the next case starts from the samples.
        base_.bd().exec(QStringLiteral("SAVEPOINT caso"));
        if (*c.sentencia) base_.bd().exec(QString::fromUtf8(c.sentencia));
        // The result holds no value when nothing is refused, and the whole refusal text otherwise.
        const std::optional<QString> r = rechazoCodigosRetirados(
            base_.bd(), c.codigo, QString::fromLatin1(c.tipo), QStringLiteral("exportar"));
        if (c.filas.empty()) {
            // The message after << is built only when the check fails, which is when a refusal
            // exists, so r is never read empty there.
            EXPECT_FALSE(r) << r->toStdString();
        } else {
            // The expected text follows the table's order, so a row reported in another order
            // fails.
            QString esperado = QString::fromUtf8(kCabecera);
            for (const char* f : c.filas) esperado += QStringLiteral("\n- ") + QString::fromUtf8(f);
            // value_or turns a missing refusal into an empty text, which then fails against the
            // expected header.
            EXPECT_EQ(r.value_or(QString()), esperado);
        }
        base_.bd().exec(QStringLiteral("ROLLBACK TO caso; RELEASE caso"));
    }
}

// The codes the file carries from a window that shows them blank: each refused by its row
// and field, then let through once changed as its window changes it.
TEST_F(CodigosRetirados, CadaCodigoQueElFicheroLlevaSeRechazaHastaCambiarloEnSuVentana) {
    const struct {
        const char* caso;
        const char* sentencia;
        qint64 codigo;
        const char* tipo;
        const char* fila;
        const char* cambio;  // what the window stores once the user follows the refusal
    } casos[] = {
        {"an operator request's certification body",
         "DELETE FROM ENTIDADES_CERT WHERE C_ENTIDAD_CERT = 'EC1'", 10, "O",
         "En los datos de la solicitud: la entidad de certificación EC1 ya no está en las "
         "tablas de códigos; elija otra.",
         "UPDATE SOLICITUDES SET C_ENTIDAD_CERT = 'EC-01' WHERE CI_SOLICITUD = 10"},
        {"a handling activity's guarantee without its name",
         "DELETE FROM IDENTIFICACION_GARANTIAS WHERE C_GARANTIA = 2", 11, "M",
         "En «Actividades de Manipulador en las que se inscribe», la actividad «Transformación "
         "de cultivos extensivos» del producto 300 (Olivar): la garantía 2 ya no está en las "
         "tablas de códigos; elija otra "
         "en la actividad con «Modificar», o bórrela.",
         "UPDATE SOL_ACTIVIDADES_M SET C_GARANTIA = 1 WHERE CI_SOLICITUD = 11 AND C_TIPOACT = 3"},
        {"a production guarantee without its name",
         "DELETE FROM IDENTIFICACION_GARANTIAS WHERE C_GARANTIA = 3", 10, "O",
         "En «Garantías de calidad» de la actividad del producto 300 (Olivar), la garantía 3: "
         "la garantía 3 ya no está en las tablas de códigos; bórrela y añada una en vigor.",
         "UPDATE SOL_GARANTIA_ACTIVIDADES SET C_GARANTIA = 1 WHERE CI_SOLICITUD = 10"},
        {"a presented document the tables dropped (one not presented goes out of the file)",
         "INSERT INTO SOL_DOCUMENTOS (CI_SOLICITUD, C_DOCUMENTO, F_PRESENTACION, L_OBLIGATORIO) "
         "VALUES (11, 28, '2024-01-10', 'S'), (11, 29, NULL, 'S'), (11, 27, '', 'S'); "
         "DELETE FROM DOCUMENTOS WHERE C_DOCUMENTO IN (27, 28, 29)",
         11, "M",
         "En «Documentación que adjunta», el documento 28: el documento 28 ya no está en las "
         "tablas de códigos; desmarque en él «Presentado».",
         "UPDATE SOL_DOCUMENTOS SET F_PRESENTACION = NULL WHERE C_DOCUMENTO = 28"},
        {"a recognition request's presented document",
         "DELETE FROM DOCUMENTOS WHERE C_DOCUMENTO = 5", 12, "",
         "En «Documentación que adjunta», el documento 5: el documento 5 ya no está en las "
         "tablas de códigos; desmarque en él «Presentado».",
         "UPDATE SOL_DOCUMENTOS SET F_PRESENTACION = NULL WHERE C_DOCUMENTO = 5"},
        {"a handling course's training centre", "DELETE FROM KEVOS WHERE CI_KEVO = 4", 11, "M",
         "En «Servicios técnicos», el curso CUR03 del servicio técnico con CIF/NIF 29000000B "
         "(Marta Ruiz): el centro de formación 4 ya no está en las tablas de códigos; elija "
         "otro en el curso, en su servicio técnico con «Modificar».",
         "UPDATE SOL_TITULOS_SSTT SET CI_KEVO = 1 WHERE CI_SOLICITUD = 11"},
        {"a technical service's qualification",
         "UPDATE SOL_SERVICIOS_TECNICOS SET C_TITULACION = '99' WHERE CI_SOLICITUD = 11", 11, "M",
         "En «Servicios técnicos», el servicio técnico con CIF/NIF 29000000B (Marta Ruiz): la "
         "titulación 99 ya no está en las tablas de códigos; elija otra en el servicio técnico "
         "con «Modificar».",
         "UPDATE SOL_SERVICIOS_TECNICOS SET C_TITULACION = '02' WHERE CI_SOLICITUD = 11"},
    };
    // Each case expects one refused row; cambio is then applied and the same check must pass,
    // which shows the refusal clears once the row is changed.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        base_.bd().exec(QStringLiteral("SAVEPOINT caso"));
        // Unlike the first test, every case here has a statement, so it runs unconditionally.
        base_.bd().exec(QString::fromUtf8(c.sentencia));
        // The same call is made before and after the change, so both checks see identical
        // arguments.
        const auto rechazo = [&] {
            return rechazoCodigosRetirados(base_.bd(), c.codigo, QString::fromLatin1(c.tipo),
                                           QStringLiteral("exportar"));
        };
        // Exactly one row is expected: the header, a newline and "- ", then the case's row.
        EXPECT_EQ(
            rechazo().value_or(QString()),
            QString::fromUtf8(kCabecera) + QStringLiteral("\n- ") + QString::fromUtf8(c.fila));
        base_.bd().exec(QString::fromUtf8(c.cambio));
        // Kept in a variable so the failure message can print what is still refused; the stream is
        // built only on failure, when a value is present.
        const std::optional<QString> despues = rechazo();
        EXPECT_FALSE(despues) << despues->toStdString();
        base_.bd().exec(QStringLiteral("ROLLBACK TO caso; RELEASE caso"));
    }
}

// A refusal names the first ten rows and counts the rest; a print says so.
TEST_F(CodigosRetirados, SeNombranDiezYSeCuentanLasDemas) {
    // Twelve parcels (v from 1 to 12, holding 100 + v and parcel v) are added to request 10 in
    // municipality 12 of province 41, which is then deleted. With the rows already in that
    // municipality this gives 17 rows to refuse: 10 named and 7 counted.
    base_.bd().exec(QStringLiteral(
        "INSERT INTO SOL_EXPLOTACIONES_AGRARIAS (CI_SOLICITUD, C_REGLAMENTO, C_PRODUCTO, "
        "CI_EXPLOTACION, C_PROVINCIA, C_MUNICIPIO, C_POLIGONO, C_PARCELA) "
        "WITH RECURSIVE n(v) AS (SELECT 1 UNION ALL SELECT v + 1 FROM n WHERE v < 12) "
        "SELECT 10, 10, '300', 100 + v, 41, 12, 9, v FROM n;"
        "DELETE FROM MUNICIPIOS WHERE C_PROVINCIA = 41 AND C_MUNICIPIO = 12"));
    // Passing "imprimir" changes the header's verb, which the next check reads from its start.
    const std::optional<QString> r =
        rechazoCodigosRetirados(base_.bd(), 10, QStringLiteral("O"), QStringLiteral("imprimir"));
    // An assertion here, so r is not dereferenced below when no refusal came back.
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->startsWith(QStringLiteral("Para imprimir los datos de la solicitud,")));
    // Each named row begins with a newline and "- ", so exactly 10 of them appear.
    EXPECT_EQ(r->count(QStringLiteral("\n- ")), 10);
    // The notification and 16 parcels.
    EXPECT_TRUE(r->endsWith(QStringLiteral("\ny 7 más.")));
}

}  // namespace
}  // namespace pi::test
