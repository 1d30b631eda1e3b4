// The section saver pattern on the UHCs and the link of parcels to their UHC, on a real
// database and the editor's state without a window.
#include "Secciones.h"

#include "operator/GuardadoSeccion.h"

#include <QSet>

namespace {

// Every test works on request 900 of kind "O", whose code is also placed in fpCodigo.
class GuardadoUHC : public Secciones {
  protected:
    void SetUp() override {
        abrir("O", 900);
        v.textos[QStringLiteral("fpCodigo")] = QStringLiteral("900");
    }
    std::unique_ptr<Guardado> guardado900() {
        return std::make_unique<Guardado>(e, v, *gAccesoDatos, solicitudDe(v), sec.get());
    }
    // A null key also leaves CI_SOLICITUD null, as in a row not yet saved; any other key belongs
    // to request 900.
    Fila uhc(const QVariant& clave, const char* nombre, int estado, const QVariant& obs = {}) {
        return {{"CI_UHC", clave},
                {"CI_SOLICITUD", clave.isNull() ? QVariant() : QVariant(900)},
                {"D_UHC", QString::fromUtf8(nombre)},
                {"T_OBSERVACIONES", obs},
                {"Modificada", estado}};
    }
    // Each of one request's UHCs as "key name observations", ordered by key, with null
    // observations shown as "-".
    QStringList uhcsDe(qint64 solicitud) {
        QStringList r;
        auto st = base.bd().prepare(
            QStringLiteral("SELECT CI_UHC, D_UHC, IFNULL(T_OBSERVACIONES, '-') FROM SOL_UHCS WHERE "
                           "CI_SOLICITUD = ? ORDER BY CI_UHC"));
        st.bind(1, solicitud);
        while (st.step())
            r << QStringLiteral("%1 %2 %3").arg(st.int64(0)).arg(st.text(1), st.text(2));
        return r;
    }
};

TEST_F(GuardadoUHC, RowsWithoutChangesWriteNothingAndTheSectionEndsClean) {
    // Both rows have state 0, so the pending flag is the only thing the save acts on.
    filas(RejillaUHC, {uhc(1, "Vega", 0), uhc(2, "Loma", 0)});
    e.datos(RejillaUHC).bCambio = true;
    auto g = guardado900();
    // Nothing is written and nothing reported, yet the section ends clean.
    EXPECT_TRUE(bGuardarUHC(*g));
    EXPECT_TRUE(uhcsDe(900).isEmpty());
    EXPECT_FALSE(e.datos(RejillaUHC).bCambio);
    EXPECT_FALSE(g->informado());
}

// Keys go on from the request's own largest, whatever other requests hold: the export file
// writes them in four places. Once the request's numbers reach 9999, its free numbers are
// given; only a request with no free number left passes 9999, and the user is told once.
TEST_F(GuardadoUHC, NewRowsTakeTheRequestsNextKeysInMatrixOrder) {
    const QString lleno = QStringLiteral(
        "La solicitud tiene más de 9999 UHC y el fichero de exportación sólo puede numerar "
        "9999. La solicitud se puede guardar, pero no exportar, mientras tenga más de 9999 UHC.");
    struct Caso {
        const char* nombre;
        std::vector<int> otras;   // keys of request 5
        QString propias;          // request 900's keys, as SQL values
        int nuevas;
        std::vector<qint64> esperadas;
        bool aviso = false;
    };
    // With 12 of its own the request gets 13 and 14, even beside request 5's 20000; with 9998 and
    // 2 the next is 9999, then free numbers from the lowest, 1 and 3; with every number from 1 to
    // 9999 taken, keys go past it as 10000 and 10001.
    const Caso casos[] = {
        {"empty table", {}, {}, 1, {1}},
        {"other requests' keys ignored", {1, 2, 7, 20000}, {}, 2, {1, 2}},
        {"after the request's own", {20000}, QStringLiteral("(12)"), 2, {13, 14}},
        {"free numbers once 9999 is reached", {}, QStringLiteral("(9998), (2)"), 3, {9999, 1, 3}},
        {"every number taken",
         {},
         QStringLiteral("(9999) UNION ALL SELECT n - 1 FROM k WHERE n > 1"),
         2,
         {10000, 10001},
         true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM SOL_UHCS"));
        for (int k : c.otras)
            sql(QStringLiteral("INSERT INTO SOL_UHCS (CI_SOLICITUD, CI_UHC, D_UHC) VALUES (5, "
                               "%1, 'Otra')")
                    .arg(k));
        // Each case's own keys feed a recursive CTE: a plain list gives one row per value, and the
        // last case's UNION ALL counts down from 9999 to 1.
        if (!c.propias.isEmpty())
            sql(QStringLiteral("INSERT INTO SOL_UHCS (CI_SOLICITUD, CI_UHC, D_UHC) WITH "
                               "RECURSIVE k(n) AS (VALUES %1) SELECT 900, n, 'U' || n FROM k")
                    .arg(c.propias));
        std::vector<Fila> nuevas;
        for (int i = 0; i < c.nuevas; ++i)
            nuevas.push_back(uhc({}, i == 0 ? "Primera" : "Segunda", 1));
        filas(RejillaUHC, nuevas);
        e.datos(RejillaUHC).bCambio = true;
        // The message is expected only where numbers pass 9999, and verificar checks it was shown
        // once.
        if (c.aviso) guion->esperaMensaje(lleno);
        auto g = guardado900();
        ASSERT_TRUE(bGuardarUHC(*g));
        guion->verificar();
        for (int i = 0; i < c.nuevas; ++i) {
            const qint64 clave = c.esperadas[size_t(i)];
            EXPECT_EQ(celda(RejillaUHC, i, "CI_UHC").toLongLong(), clave);
            EXPECT_EQ(celda(RejillaUHC, i, "Modificada").toInt(), 0);
            EXPECT_EQ(celda(RejillaUHC, i, "CI_SOLICITUD").toString(), QStringLiteral("900"));
            EXPECT_EQ(base.bd()
                          .scalar(QStringLiteral("SELECT D_UHC FROM SOL_UHCS WHERE CI_SOLICITUD "
                                                 "= 900 AND CI_UHC = ?"),
                                  {clave})
                          .toString(),
                      i == 0 ? QStringLiteral("Primera") : QStringLiteral("Segunda"));
        }
    }
}

TEST_F(GuardadoUHC, KeysAreCountedInMemoryWithinOneSave) {
    sql(QStringLiteral("INSERT INTO SOL_UHCS (CI_SOLICITUD, CI_UHC, D_UHC) VALUES (900, 7, 'Vega')"));
    filas(RejillaUHC, {uhc({}, "A", 1), uhc({}, "B", 1)});
    e.datos(RejillaUHC).bCambio = true;
    auto g = guardado900();
    ASSERT_TRUE(bGuardarUHC(*g));
    // Stored 7 gives 8 and 9 for the two new rows.
    EXPECT_EQ(celda(RejillaUHC, 0, "CI_UHC").toLongLong(), 8);
    EXPECT_EQ(celda(RejillaUHC, 1, "CI_UHC").toLongLong(), 9);
    // A later key of the same save comes from the counter, not from the table.
    sql(QStringLiteral("DELETE FROM SOL_UHCS WHERE CI_UHC = 9"));
    // After key 9 is deleted the table's largest is 8, yet the same save gives 10, so it counts on
    // from its own last key.
    EXPECT_EQ(g->siguienteClave(QStringLiteral("SOL_UHCS"), QStringLiteral("CI_UHC")), 10);
}

TEST_F(GuardadoUHC, AChangedRowWhoseStoredRowIsGoneStopsTheSaverWithoutAReport) {
    sql(
        QStringLiteral("INSERT INTO SOL_UHCS (CI_SOLICITUD, CI_UHC, D_UHC) VALUES (900, 20, "
                       "'Vega')"));
    // Key 21 has no stored row, so the save stops on the second row, before the new third row gets
    // a key.
    filas(RejillaUHC, {uhc(20, "Vega alta", 2), uhc(21, "Borrada", 2), uhc({}, "Nueva", 1)});
    e.datos(RejillaUHC).bCambio = true;
    auto g = guardado900();
    EXPECT_FALSE(bGuardarUHC(*g));
    EXPECT_FALSE(g->informado());
    EXPECT_TRUE(e.datos(RejillaUHC).bCambio);
    // The rows keep states 2 and 1, so a later save retries them.
    EXPECT_EQ(celda(RejillaUHC, 1, "Modificada").toInt(), 2);
    EXPECT_EQ(celda(RejillaUHC, 2, "Modificada").toInt(), 1);
}

TEST_F(GuardadoUHC, ANewRowAfterAChangedOneStartsFromAnEmptyRowBuffer) {
    sql(
        QStringLiteral("INSERT INTO SOL_UHCS (CI_SOLICITUD, CI_UHC, D_UHC, T_OBSERVACIONES) "
                       "VALUES (900, 30, 'Vega', 'Regadío')"));
    filas(RejillaUHC, {uhc(30, "Vega", 2, QStringLiteral("Regadío")), uhc({}, "Nueva", 1)});
    e.datos(RejillaUHC).bCambio = true;
    auto g = guardado900();
    DatosRejilla& datos = d(RejillaUHC);
    // A saver that sets only the name: the new row's observations take the table's default.
    SeccionPorEstado s;
    s.numero = RejillaUHC;
    s.tabla = QStringLiteral("SOL_UHCS");
    s.claveRejilla = s.claveTabla = QStringLiteral("CI_UHC");
    s.donde = [&](int fila) {
        return Condicion{QStringLiteral("CI_SOLICITUD = ? AND CI_UHC = ?"),
                         {900, celda(RejillaUHC, fila, "CI_UHC")}};
    };
    s.columnas = [&](int fila, bool) {
        gAccesoDatos->campo(s.tabla, QStringLiteral("D_UHC"),
                            datos.matriz(datos.columna(QStringLiteral("D_UHC")), fila));
        return true;
    };
    ASSERT_TRUE(GuardarPorEstado(*g, s));
    // Row 30 keeps its stored observations, and new row 31 has none, so it did not inherit
    // "Regadío" from the changed row handled before it.
    EXPECT_EQ(uhcsDe(900),
              (QStringList{QStringLiteral("30 Vega Regadío"), QStringLiteral("31 Nueva -")}));
}

class EnlaceUHC : public GuardadoUHC {
  protected:
    // A parcel row with only a UHC name, in state 1.
    Fila parcela(const char* nombre) {
        return {{"D_UHC", QString::fromUtf8(nombre)}, {"Modificada", 1}};
    }
    // Reads the CI_UHC value held for SOL_EXPLOTACIONES_AGRARIAS after each link call.
    QVariant enlace() {
        return gAccesoDatos->campo(QStringLiteral("SOL_EXPLOTACIONES_AGRARIAS"),
                                   QStringLiteral("CI_UHC"));
    }
};

TEST_F(EnlaceUHC, AParcelNamingAMissingUHCCreatesItWithItsRequestsNextNumber) {
    // Request 1 has UHCs 3 and 4; request 900 has none, so its first is 1.
    filas(RejillaExplotaciones,
          {parcela("Vega d'Abajo"), parcela("Loma"), parcela("Vega d'Abajo"), parcela("")});
    auto g = guardado900();
    std::vector<QVariant> enlaces;
    // One call per row: "Vega d'Abajo" creates 1, "Loma" creates 2, the repeated name links to 1
    // without a new UHC, and an empty name links to null.
    for (int fila = 0; fila < 4; ++fila) {
        ASSERT_TRUE(CompruebaGrabaUHC(*g, fila));
        enlaces.push_back(enlace());
    }
    EXPECT_EQ(enlaces[0].toLongLong(), 1);
    EXPECT_EQ(enlaces[1].toLongLong(), 2);
    EXPECT_EQ(enlaces[2].toLongLong(), 1);
    EXPECT_TRUE(enlaces[3].isNull());
    EXPECT_EQ(celda(RejillaExplotaciones, 2, "CI_UHC").toLongLong(), 1);
    EXPECT_EQ(uhcsDe(900),
              (QStringList{QStringLiteral("1 Vega d'Abajo -"), QStringLiteral("2 Loma -")}));
    // Creating UHCs sets recargarUHC on the saver.
    EXPECT_TRUE(g->recargarUHC);

    // In a request with UHCs, the next is one more than its own largest.
    v.textos[QStringLiteral("fpCodigo")] = QStringLiteral("1");
    filas(RejillaExplotaciones, {parcela("Nueva"), parcela("UHC Norte")});
    auto g1 = std::make_unique<Guardado>(e, v, *gAccesoDatos, solicitudDe(v), sec.get());
    // "Nueva" is missing, so it becomes 5, one more than request 1's largest, 4; "UHC Norte" is
    // then linked to existing UHC 3.
    ASSERT_TRUE(CompruebaGrabaUHC(*g1, 0));
    EXPECT_EQ(enlace().toLongLong(), 5);
    ASSERT_TRUE(CompruebaGrabaUHC(*g1, 1));
    EXPECT_EQ(enlace().toLongLong(), 3);
}

}  // namespace
