// The one numbering rule over the savers that give new numbers: a new UHC, producer or
// technical service never takes a number that rows of its request still name (parcels, a
// grouping's parcels, activities, handlers, suppliers, brands, courses), its own row gone or
// never stored, on the largest + 1 path and on the lowest-free path alike.
#include "operator/Guardadores.h"
#include "operator/GuardadoSeccion.h"

#include "Guardar.h"

namespace {

// Turns a UTF-8 literal into QString, so accented SQL text stays intact.
QString u(const char* t) {
    return QString::fromUtf8(t);
}

// The places that name a key's numbers within request 900: table, column, request column.
struct Lugar {
    const char* tabla;
    const char* columna;
    const char* solicitud;
};
// The places where UHC numbers are named: agricultural parcels and a grouping's parcels.
const Lugar kNombranUHC[] = {{"SOL_EXPLOTACIONES_AGRARIAS", "CI_UHC", "CI_SOLICITUD"},
                             {"SOL_PARCELAS_API", "CI_UHC", "CI_SOLICITUD"}};
const Lugar kNombranProductor[] = {{"SOL_EXPLOTACIONES_AGRARIAS", "CI_PRODUCTOR", "CI_SOLICITUD"},
                                   {"SOL_PARCELAS_API", "CI_PRODUCTOR", "CI_SOLICITUD"}};
// Service numbers are named in six places. Handlers and suppliers hold their request under
// CI_SOLICITUD_PARA and CI_SOLICITUD_DE.
const Lugar kNombranServicio[] = {{"SOL_EXPLOTACIONES_AGRARIAS", "CI_SERTEC", "CI_SOLICITUD"},
                                  {"SOL_TITULOS_SSTT", "CI_SERTEC", "CI_SOLICITUD"},
                                  {"SOL_ACTIVIDADES_M", "CI_SERTEC", "CI_SOLICITUD"},
                                  {"SOL_OPER_MANIPULADORES_M", "CI_SERTEC", "CI_SOLICITUD_PARA"},
                                  {"SOL_OPER_PROVEEDORES", "CI_SERTEC", "CI_SOLICITUD_DE"},
                                  {"SOL_MARCAS_COMERCIALES_M", "CI_SERTEC", "CI_SOLICITUD"}};

// UHCDeParcela is the UHC that CompruebaGrabaUHC creates from a parcel row's UHC name, rather than
// from the UHC grid.
enum class Guardador { UHC, UHCDeParcela, Productor, Servicio };

// Request 900's rows: its own table holds the numbers of `propias` (the body of k(n), none
// when empty) but `libres`; `nombran` are rows that name numbers with no row behind them.
struct Caso {
    const char* nombre;
    Guardador guardador;
    // The body of the recursive CTE k(n). An empty string stores no rows of the kind's own.
    const char* propias;
    // Numbers left out of `propias`, so that they are free.
    std::vector<int> libres;
    // SQL run after the own rows, adding rows that name numbers with no row behind them.
    const char* nombran;
    qint64 esperada;
};

// Every number the file's field holds.
const char* const kLleno = "VALUES (9999) UNION ALL SELECT n - 1 FROM k WHERE n > 1";

class NumeracionGuardado : public Guardar {
  protected:
    // Opens request 900 as kind "O" through the base fixture before each case.
    void SetUp() override { abrir("O", 900); }

    void propias(const Caso& c) {
        // An empty body means the request holds none of its own rows of this kind.
        if (!*c.propias) return;
        QString insercion;
        switch (c.guardador) {
            case Guardador::UHC:
            case Guardador::UHCDeParcela:
                // Each own row takes number n with a filler name built from it, such as "U3".
                insercion =
                    u("INSERT INTO SOL_UHCS (CI_SOLICITUD, CI_UHC, D_UHC) %1 SELECT 900, "
                      "n, 'U' || n FROM k");
                break;
            case Guardador::Productor:
                insercion =
                    u("INSERT INTO SOL_PRODUCTORES_API (CI_SOLICITUD, CI_PRODUCTOR, "
                      "T_NOMBRE) %1 SELECT 900, n, 'P' || n FROM k");
                break;
            case Guardador::Servicio:
                insercion =
                    u("INSERT INTO SOL_SERVICIOS_TECNICOS (CI_SOLICITUD, CI_SERTEC, "
                      "T_TIPO) %1 SELECT 900, n, 'C' FROM k");
                break;
        }
        // 0 is always excluded, along with the listed free numbers. With kLleno, which counts down
        // from 9999 to 1, and libres {4, 6}, the own rows are 1–9999 except 4 and 6.
        QStringList libres{u("0")};
        for (int n : c.libres) libres << QString::number(n);
        // The result reads INSERT ... WITH RECURSIVE k(n) AS (propias) SELECT ... FROM k WHERE n
        // NOT IN (0, ...). The WHERE clause filters k's rows.
        sql(insercion.arg(u("WITH RECURSIVE k(n) AS (%1)").arg(u(c.propias))) +
            u(" WHERE n NOT IN (%1)").arg(libres.join(u(", "))));
    }

    // The saver run on one new row; the number it gave.
    qint64 guardarNueva(Guardador g) {
        switch (g) {
            case Guardador::UHC:
                // A single new row marked Modificada and carrying no number. The bCambio flag
                // makes guarda save the section, and the number read back from row 0 is the one
                // the saver assigned.
                filas(RejillaUHC, {{{"D_UHC", u("UHC NUEVA LADERA")}, {"Modificada", 1}}});
                e.datos(RejillaUHC).bCambio = true;
                EXPECT_TRUE(guarda(bGuardarUHC));
                return celda(RejillaUHC, 0, "CI_UHC").toLongLong();
            case Guardador::UHCDeParcela: {
                // The parcel path calls the saver directly. A Guardado is built and
                // CompruebaGrabaUHC runs on row 0 inside a transaction committed afterwards. The
                // new number lands in the parcel row's CI_UHC.
                filas(RejillaExplotaciones,
                      {{{"D_UHC", u("UHC NUEVA LADERA")}, {"Modificada", 1}}});
                Guardado g(e, v, *gAccesoDatos, solicitudDe(v), sec.get());
                db::Transaction tr(base.bd());
                EXPECT_TRUE(CompruebaGrabaUHC(g, 0));
                tr.commit();
                return celda(RejillaExplotaciones, 0, "CI_UHC").toLongLong();
            }
            case Guardador::Productor:
                filas(RejillaProductores, {productorNuevo("Nuevo")});
                e.datos(RejillaProductores).bCambio = true;
                EXPECT_TRUE(guarda(bGuardarProductores));
                return celda(RejillaProductores, 0, "CI_PRODUCTOR").toLongLong();
            case Guardador::Servicio:
                // The row starts with CI_SERTEC -1. The value read back after guarda is the one
                // the saver gave.
                filas(RejillaServTecnicos, {{{"CI_SERTEC", -1},
                                             {"T_TIPO", u("SERVICIO TÉCNICO PROPIO")},
                                             {"T_NOMBRE_ST", u("Persona nueva")},
                                             {"T_POSTGRADO", 0},
                                             {"Modificada", 1}}});
                e.datos(RejillaServTecnicos).bCambio = true;
                EXPECT_TRUE(guarda(bGuardarServTec));
                return celda(RejillaServTecnicos, 0, "CI_SERTEC").toLongLong();
        }
        // Reached only for a value outside the enum.
        return 0;
    }

    // Rows of request 900 that name `numero` in the places of a kind of row.
    QStringList nombran(Guardador g, qint64 numero) {
        // Picks the table of places for the kind of row. Both UHC savers share the same places.
        const Lugar* desde = nullptr;
        const Lugar* hasta = nullptr;
        switch (g) {
            case Guardador::UHC:
            case Guardador::UHCDeParcela:
                desde = std::begin(kNombranUHC), hasta = std::end(kNombranUHC);
                break;
            case Guardador::Productor:
                desde = std::begin(kNombranProductor), hasta = std::end(kNombranProductor);
                break;
            case Guardador::Servicio:
                desde = std::begin(kNombranServicio), hasta = std::end(kNombranServicio);
                break;
        }
        QStringList r;
        for (const Lugar* l = desde; l != hasta; ++l) {
            // The CAST compares the column as an integer, whatever type the value was stored with.
            const qint64 n =
                cuenta(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = 900 AND "
                                      "CAST(%3 AS INTEGER) = %4")
                           .arg(QString::fromLatin1(l->tabla), QString::fromLatin1(l->solicitud),
                                QString::fromLatin1(l->columna))
                           .arg(numero));
            // Each place with matches is reported as "table (count)", so a failure names where the
            // number is in use. An empty list means nothing names it.
            if (n > 0) r << QStringLiteral("%1 (%2)").arg(QString::fromLatin1(l->tabla)).arg(n);
        }
        return r;
    }
};

// Rows that name numbers with no row behind them, as an earlier version or a deletion that
// looked at part of the references left them.
const char* const kParcelaNombraUHC3 =
    "INSERT INTO SOL_EXPLOTACIONES_AGRARIAS (CI_SOLICITUD, C_REGLAMENTO, C_PRODUCTO, "
    "CI_EXPLOTACION, CI_UHC) VALUES (900, 10, '300', 1, 3)";
// 201 grouping parcels all name UHC 9854, far above the request's own 12, so largest + 1 must
// reach 9855.
const char* const kAgrupacionNombraUHC9854 =
    "INSERT INTO SOL_PARCELAS_API (CI_SOLICITUD, CI_PARCELA, CI_UHC) WITH RECURSIVE k(n) AS "
    "(VALUES (1) UNION ALL SELECT n + 1 FROM k WHERE n < 201) SELECT 900, n, 9854 FROM k";
// Names UHC 4, one of the two free numbers on the lowest-free path.
const char* const kAgrupacionNombraUHC4 =
    "INSERT INTO SOL_PARCELAS_API (CI_SOLICITUD, CI_PARCELA, CI_UHC) VALUES (900, 1, 4)";
// A grouping's parcel names producer 3, the number after the own rows 1 and 2.
const char* const kAgrupacionNombraProductor3 =
    "INSERT INTO SOL_PARCELAS_API (CI_SOLICITUD, CI_PARCELA, CI_PRODUCTOR) VALUES (900, 1, 3)";
// Names producer 4, the lower free number in its case.
const char* const kAgrupacionNombraProductor4 =
    "INSERT INTO SOL_PARCELAS_API (CI_SOLICITUD, CI_PARCELA, CI_PRODUCTOR) VALUES (900, 1, 4)";
const char* const kParcelaNombraProductor3 =
    "INSERT INTO SOL_EXPLOTACIONES_AGRARIAS (CI_SOLICITUD, C_REGLAMENTO, C_PRODUCTO, "
    "CI_EXPLOTACION, CI_PRODUCTOR) VALUES (900, 10, '300', 1, 3)";
// A hidden handling activity of service 9 (its guarantee not one its product admits) with a
// handler, a supplier and a brand.
const char* const kActividadNombraServicio9 =
    "INSERT INTO SOL_ACTIVIDADES_M (CI_SOLICITUD, C_TIPOACT, C_REGLAMENTO, C_PRODUCTO, "
    "C_GARANTIA, CI_SERTEC) VALUES (900, 2, 23, '120', 6, 9);"
    "INSERT INTO SOL_OPER_MANIPULADORES_M (CI_SOLICITUD_PARA, C_TIPOACT, C_REGLAMENTO, "
    "C_PRODUCTO, C_GARANTIA, CI_SERTEC, CI_OPERMAN, T_NOMBRE) VALUES (900, 2, 23, '120', 6, 9, "
    "1, 'Otra');"
    "INSERT INTO SOL_OPER_PROVEEDORES (CI_SOLICITUD_DE, C_TIPOACT, C_REGLAMENTO, C_PRODUCTO, "
    "C_GARANTIA, CI_SERTEC, CI_OPERPROV, T_NOMBRE) VALUES (900, 2, 23, '120', 6, 9, '1', "
    "'Cosechero');"
    "INSERT INTO SOL_MARCAS_COMERCIALES_M (CI_SOLICITUD, C_TIPOACT, C_REGLAMENTO, C_PRODUCTO, "
    "C_GARANTIA, CI_SERTEC, T_MARCA_COMERCIAL) VALUES (900, 2, 23, '120', 6, 9, 'Oculta')";
// A course of service 9, stored with its own Id 90.
const char* const kCursoNombraServicio9 =
    "INSERT INTO SOL_TITULOS_SSTT (Id, CI_SOLICITUD, CI_SERTEC, C_CURSO) VALUES (90, 900, 9, "
    "'01')";
// An agricultural parcel naming service 9, one above the own service 8.
const char* const kParcelaNombraServicio9 =
    "INSERT INTO SOL_EXPLOTACIONES_AGRARIAS (CI_SOLICITUD, C_REGLAMENTO, C_PRODUCTO, "
    "CI_EXPLOTACION, CI_SERTEC) VALUES (900, 10, '300', 1, 9)";
// A handler naming service 5, the lower free number in its case.
const char* const kManipuladorNombraServicio5 =
    "INSERT INTO SOL_OPER_MANIPULADORES_M (CI_SOLICITUD_PARA, C_TIPOACT, C_REGLAMENTO, "
    "C_PRODUCTO, C_GARANTIA, CI_SERTEC, CI_OPERMAN, T_NOMBRE) VALUES (900, 2, 23, '120', 6, 5, "
    "1, 'Otra')";
// A brand naming service 5, with no activity row behind it.
const char* const kMarcaNombraServicio5 =
    "INSERT INTO SOL_MARCAS_COMERCIALES_M (CI_SOLICITUD, C_TIPOACT, C_REGLAMENTO, C_PRODUCTO, "
    "C_GARANTIA, CI_SERTEC, T_MARCA_COMERCIAL) VALUES (900, 2, 23, '120', 6, 5, 'Oculta')";

TEST_F(NumeracionGuardado, ANewRowsNumberIsNamedByNothingItWasNotGiven) {
    // Largest + 1: own UHCs 1 and 2 with a parcel naming 3 give 4, not 3. Lowest free: own rows
    // 1–9999 except 4 and 6, with 4 named by a grouping's parcel, give 6.
    const Caso casos[] = {
        // Largest + 1: one above the largest the request holds or names.
        {"UHC, an agricultural parcel names the next",
         Guardador::UHC,
         "VALUES (1), (2)",
         {},
         kParcelaNombraUHC3,
         4},
        {"UHC, 201 parcels of a grouping name a missing 9854",
         Guardador::UHC,
         "VALUES (12)",
         {},
         kAgrupacionNombraUHC9854,
         9855},
        {"UHC created for a parcel's name, a parcel names the next",
         Guardador::UHCDeParcela,
         "VALUES (1), (2)",
         {},
         kParcelaNombraUHC3,
         4},
        {"producer, a grouping's parcel names the next",
         Guardador::Productor,
         "VALUES (1), (2)",
         {},
         kAgrupacionNombraProductor3,
         4},
        {"producer, an agricultural parcel names the next",
         Guardador::Productor,
         "VALUES (1), (2)",
         {},
         kParcelaNombraProductor3,
         4},
        {"service, a hidden activity, its handler, supplier and brand name the next",
         Guardador::Servicio,
         "VALUES (8)",
         {},
         kActividadNombraServicio9,
         10},
        {"service, a course names the next",
         Guardador::Servicio,
         "VALUES (8)",
         {},
         kCursoNombraServicio9,
         10},
        {"service, a parcel names the next",
         Guardador::Servicio,
         "VALUES (8)",
         {},
         kParcelaNombraServicio9,
         10},
        {"service, rows name one and the request has none",
         Guardador::Servicio,
         "",
         {},
         kActividadNombraServicio9,
         10},
        // Lowest free: the field full but for two numbers, the lower of them named.
        {"UHC, lowest free, a grouping's parcel names it",
         Guardador::UHC,
         kLleno,
         {4, 6},
         kAgrupacionNombraUHC4,
         6},
        {"UHC created for a parcel's name, lowest free",
         Guardador::UHCDeParcela,
         kLleno,
         {4, 6},
         kAgrupacionNombraUHC4,
         6},
        {"producer, lowest free, a grouping's parcel names it",
         Guardador::Productor,
         kLleno,
         {4, 6},
         kAgrupacionNombraProductor4,
         6},
        {"service, lowest free, a handler names it",
         Guardador::Servicio,
         kLleno,
         {5, 6},
         kManipuladorNombraServicio5,
         6},
        {"service, lowest free, a brand names it",
         Guardador::Servicio,
         kLleno,
         {5, 6},
         kMarcaNombraServicio5,
         6},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Each case starts from an empty request 900 in every table involved. Handlers and
        // suppliers are cleared through their own request columns.
        for (const char* t : {"SOL_UHCS", "SOL_PRODUCTORES_API", "SOL_SERVICIOS_TECNICOS",
                              "SOL_TITULOS_SSTT", "SOL_EXPLOTACIONES_AGRARIAS", "SOL_PARCELAS_API",
                              "SOL_ACTIVIDADES_M", "SOL_MARCAS_COMERCIALES_M"})
            sql(QStringLiteral("DELETE FROM %1 WHERE CI_SOLICITUD = 900").arg(u(t)));
        sql(
            u("DELETE FROM SOL_OPER_MANIPULADORES_M WHERE CI_SOLICITUD_PARA = 900;"
              "DELETE FROM SOL_OPER_PROVEEDORES WHERE CI_SOLICITUD_DE = 900"));
        // Own rows first, then the rows that name numbers, then the save. The saver must see both
        // sets when it picks a number.
        propias(c);
        sql(u(c.nombran));
        const qint64 dada = guardarNueva(c.guardador);
        EXPECT_EQ(dada, c.esperada);
        // The new row alone holds its number: no stored row names it.
        EXPECT_EQ(nombran(c.guardador, dada), QStringList());
        // The script recorded no error report during the save.
        EXPECT_TRUE(guion->errores().empty());
    }
}

}  // namespace
