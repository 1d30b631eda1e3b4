/*
 * Tests deleting a request from SOLICITUDES and every SOL_ child table through BorrarSolicitud,
 * BorrarFilasSinSolicitud and BorrarTabla, and the table order given by tablasSolicitud and
 * columnaSolicitud. SetUp opens a test database and collects its 20 request tables. It then
 * inserts one row per request into each of them and stores the contents in antes. Each test
 * compares contenido() with antes, or with sin(code), which is antes minus one request's rows.
 * Expected error reports are queued on guion before the call that raises them.
 */
#include "app/BorrarSolicitud.h"
#include "app/Globales.h"
#include "support/BaseAbierta.h"
#include "support/Soporte.h"

#include <gtest/gtest.h>

using namespace pi;

namespace {

// The form name passed to every call; the expected error reports start with it, as in
// "frmRegistroOperador BorrarTabla".
const QString kFormulario = QStringLiteral("frmRegistroOperador");

// Request codes by type: two requests of each, so that deleting one shows the other untouched.
const struct {
    // Codes 1 to 6, with types 1, 2 and 3 each used twice.
    qint64 codigo;
    int tipo;
} kSolicitudes[] = {{1, 1}, {2, 2}, {3, 3}, {4, 1}, {5, 2}, {6, 3}};

using Filas = QList<QVariantList>;

class Borrado : public ::testing::Test {
  protected:
    test::BaseAbierta base{nullptr};
    test::GuionInstalado guion;
    QStringList tablas;  // SOLICITUDES and every SOL_ table of the database

    void SetUp() override {
        db::Statement st = gBaseDatos->prepare(QStringLiteral(
            "SELECT name FROM sqlite_master WHERE type = 'table' AND "
            "(name = 'SOLICITUDES' OR name LIKE 'SOL\\_%' ESCAPE '\\') ORDER BY name"));
        while (st.step()) tablas << st.text(0);
        // Precondition: the ordering and coverage checks below assume exactly these 20 tables.
        ASSERT_EQ(tablas.size(), 20);

        // One row of every request in every request table; and the technical-service editor's
        // backup course row, which belongs to no request.
        db::Transaction carga(*gBaseDatos);
        for (const auto& s : kSolicitudes) {
            for (const QString& t : tablas) {
                // The key column comes from columnaSolicitud, because some tables use their own.
                // Id is code × 1000 + table index, for example code 4 in the table at index 2
                // gives 4002, which is unique across every row and table.
                gBaseDatos->execute(QStringLiteral("INSERT INTO %1 (%2, Id) VALUES (?, ?)")
                                        .arg(t, columnaSolicitud(t)),
                                    {s.codigo, s.codigo * 1000 + tablas.indexOf(t)});
            }
            gBaseDatos->execute(
                QStringLiteral(
                    "UPDATE SOLICITUDES SET C_TIPO_SOLICITUD = ? WHERE CI_SOLICITUD = ?"),
                {QString::number(s.tipo), s.codigo});
        }
        gBaseDatos->execute(
            QStringLiteral("INSERT INTO SOL_TITULOS_SSTT (CI_SOLICITUD, CI_SERTEC) "
                           "VALUES (9999999999, 1)"));
        carga.commit();
        antes = contenido();
    }

    // The request code is the first column of each row, which lets sin filter by fila[0]. Ordering
    // by Id keeps comparisons independent of insertion and deletion order.
    QMap<QString, Filas> contenido() {
        QMap<QString, Filas> r;
        for (const QString& t : tablas) {
            db::Statement st = gBaseDatos->prepare(
                QStringLiteral("SELECT %1, * FROM %2 ORDER BY Id").arg(columnaSolicitud(t), t));
            while (st.step()) {
                QVariantList fila;
                for (int i = 0; i < st.columnCount(); ++i) fila << st.value(i);
                r[t] << fila;
            }
        }
        return r;
    }

    // What the tables held, without the rows of that request.
    QMap<QString, Filas> sin(qint64 codigo) const {
        QMap<QString, Filas> r = antes;
        for (Filas& f : r) f.removeIf([&](const QVariantList& fila) { return fila[0] == codigo; });
        return r;
    }

    QMap<QString, Filas> antes;
};

TEST_F(Borrado, EachTypeLeavesNoRowOfTheRequestAndTouchesNoOtherRequest) {
    // antes is re-read on each pass because the previous pass already deleted a request, so each
    // expectation only removes the current code.
    for (const auto& [tipo, codigo] : {std::pair{1, 4LL}, {2, 5LL}, {3, 6LL}}) {
        SCOPED_TRACE(tipo);
        antes = contenido();
        EXPECT_TRUE(BorrarSolicitud(tipo, QString::number(codigo), kFormulario));
        EXPECT_EQ(contenido(), sin(codigo));
    }
}

TEST_F(Borrado, TheTablesOfEachTypeComeFirstAndEveryChildTableIsCleared) {
    const QStringList operador = tablasSolicitud(1);
    EXPECT_EQ(operador.first(), QStringLiteral("SOL_EXPLOTACIONES_AGRARIAS"));
    EXPECT_EQ(operador[16], QStringLiteral("SOL_PARAMETROS_DOC_MODIFICACION"));
    EXPECT_EQ(tablasSolicitud(2).mid(0, 3),
              (QStringList{"SOL_DOCUMENTOS", "SOL_NOTIFICACIONES_API", "SOL_PARCELAS_API"}));
    EXPECT_EQ(tablasSolicitud(3).mid(0, 3),
              (QStringList{"SOL_DOCUMENTOS", "SOL_NOTIFICACIONES_API", "SOL_APIS_UNION"}));
    // For every type, including 0, the sorted list must equal all 20 tables with SOLICITUDES last,
    // so the parent row goes after its children and no table is skipped.
    for (int tipo : {1, 2, 3, 0}) {
        QStringList t = tablasSolicitud(tipo);
        EXPECT_EQ(t.last(), QStringLiteral("SOLICITUDES"));
        t.sort();
        EXPECT_EQ(t, tablas) << tipo;
    }
    EXPECT_EQ(columnaSolicitud("SOL_OPER_MANIPULADORES_M"), QStringLiteral("CI_SOLICITUD_PARA"));
    EXPECT_EQ(columnaSolicitud("SOL_OPER_PROVEEDORES"), QStringLiteral("CI_SOLICITUD_DE"));
}

TEST_F(Borrado, AnUnknownTypeOrACodeNobodyHoldsIsNoFailure) {
    EXPECT_TRUE(BorrarSolicitud(1, QStringLiteral("99"), kFormulario));
    EXPECT_EQ(contenido(), antes);
    // An unknown type still takes every row of the request with it.
    EXPECT_TRUE(BorrarSolicitud(7, QStringLiteral(" 2 "), kFormulario));
    EXPECT_EQ(contenido(), sin(2));
}

// Rows a never-saved request left under its code go from every child table (the handlers' and
// suppliers' by their own key columns); a saved request, another code and the courses' backup
// code keep theirs.
TEST_F(Borrado, RowsWithoutTheirRequestGoAndASavedRequestKeepsItsRows) {
    // Deleting only the parent row leaves code 4's child rows without their request, the case
    // BorrarFilasSinSolicitud clears.
    gBaseDatos->execute(QStringLiteral("DELETE FROM SOLICITUDES WHERE CI_SOLICITUD = 4"));
    antes = contenido();
    for (const qint64 codigo : {1LL, 99LL, CodigoSolicitudRespaldo}) {
        SCOPED_TRACE(codigo);
        EXPECT_TRUE(BorrarFilasSinSolicitud(codigo, kFormulario, QStringLiteral("LimpiaForm")));
        EXPECT_EQ(contenido(), antes);
    }
    EXPECT_TRUE(BorrarFilasSinSolicitud(4, kFormulario, QStringLiteral("LimpiaForm")));
    EXPECT_EQ(contenido(), sin(4));
}

TEST_F(Borrado, ACodeThatIsNoNumberIsReportedAndDeletesNothing) {
    // Each of these codes, including the empty one, must be refused with the report ending in 13
    // and leave every table untouched.
    for (const char* codigo : {"", "3 OR 1=1", "abc"}) {
        guion->esperaError(QStringLiteral("frmSolicitudes BorrarSolicitud 13"));
        EXPECT_FALSE(
            BorrarSolicitud(2, QString::fromLatin1(codigo), QStringLiteral("frmSolicitudes")));
        EXPECT_EQ(contenido(), antes);
    }
}

TEST_F(Borrado, AFailureMidwayLeavesTheWholeRequestInPlace) {
    // The trigger aborts every delete on SOL_UHCS. Unchanged contents afterwards show that
    // deletions done before that table were undone too.
    gBaseDatos->exec(
        QStringLiteral("CREATE TRIGGER no_borrar BEFORE DELETE ON SOL_UHCS "
                       "BEGIN SELECT RAISE(ABORT, 'fila protegida'); END"));
    guion->esperaError(QStringLiteral("frmRegistroOperador BorrarTabla"));
    EXPECT_FALSE(BorrarSolicitud(1, QStringLiteral("4"), kFormulario));
    EXPECT_EQ(contenido(), antes);
    ASSERT_EQ(guion->errores().size(), 1u);
    EXPECT_TRUE(guion->errores()[0].descripcion.contains(
        QStringLiteral("No se ha borrado ningún dato de la solicitud.")));

    // The same failure through BorrarTabla alone is reported as its own.
    guion->esperaError(QStringLiteral("frmRegistroOperador BorrarTabla"));
    // Alone, BorrarTabla fails on the protected table, while on SOL_DOCUMENTOS it removes just
    // code 4's rows there.
    EXPECT_FALSE(BorrarTabla("SOL_UHCS", "CI_SOLICITUD", "4", kFormulario));
    EXPECT_TRUE(BorrarTabla("SOL_DOCUMENTOS", "CI_SOLICITUD", "4", kFormulario));
    QMap<QString, Filas> esperado = antes;
    esperado["SOL_DOCUMENTOS"].removeIf([](const QVariantList& f) { return f[0] == 4LL; });
    EXPECT_EQ(contenido(), esperado);
}

TEST_F(Borrado, ALockHeldByAnotherProgramIsWaitedOutAndTheRequestStillGoesWhole) {
    auto otra = base.carpeta().abrir();
    // With no busy timeout, the lock fails at once, so the access object's own wait hook does the
    // waiting. The third wait releases the lock and the deletion then completes.
    gBaseDatos->setBusyTimeout(0);
    otra->exec(QStringLiteral("BEGIN EXCLUSIVE"));
    int esperas = 0;
    gAccesoDatos->fijarEspera([&](std::chrono::milliseconds) {
        if (++esperas == 3) otra->exec(QStringLiteral("ROLLBACK"));
    });
    EXPECT_TRUE(BorrarSolicitud(1, QStringLiteral("4"), kFormulario));
    EXPECT_EQ(esperas, 3);
    EXPECT_EQ(contenido(), sin(4));

    // Given up at the retry question: reported, and no row of the request is gone.
    antes = contenido();
    otra->exec(QStringLiteral("BEGIN EXCLUSIVE"));
    int preguntas = 0;
    // Answering false to the retry question gives up after one question; the request must then
    // remain whole.
    gAccesoDatos->fijarPreguntaReintentar([&](const db::Error&) {
        ++preguntas;
        return false;
    });
    guion->esperaError(QStringLiteral("frmSolicitudes BorrarSolicitud"));
    EXPECT_FALSE(BorrarSolicitud(2, QStringLiteral("5"), QStringLiteral("frmSolicitudes")));
    EXPECT_EQ(preguntas, 1);
    otra->exec(QStringLiteral("ROLLBACK"));
    EXPECT_EQ(contenido(), antes);
}

}  // namespace
