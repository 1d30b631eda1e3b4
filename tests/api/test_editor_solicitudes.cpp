// The recognition request editor on screen: opening by type, loading, the main toolbar's
// moves, undo, refresh, delete and closing, with its real grids and a scripted user.
#include "api/CargaSolicitudes.h"
#include "api/TablaSolicitudes.h"
#include "api/ui/AbrirSolicitudesApi.h"
#include "api/ui/SeccionSolicitudes.h"
#include "api/ui/frmSolicitudes.h"
#include "app/BorrarSolicitud.h"
#include "app/ConsultasRecreadas.h"
#include "app/Globales.h"
#include "app/Shell.h"
#include "common/DatosRejilla.h"
#include "platform/db/ConsultasGuardadas.h"
#include "platform/widgets/BarraHerramientas.h"
#include "platform/widgets/Pestanas.h"
#include "platform/widgets/RejillaTabla.h"
#include "support/BaseAbierta.h"
#include "SolicitudesApi.h"

#include <QAction>
#include <QApplication>
#include <QTest>

#include <sqlcipher/sqlite3.h>

#include <gtest/gtest.h>

#include <memory>

using namespace pi;
using namespace pi::numero_rejilla;

namespace {

const QString kDescartar = QStringLiteral(
    "La información en este formulario ha cambiado. ¿Está seguro/a que quiere descartar estos "
    "cambios?");
const QString kAbandonar = QStringLiteral("¿Desea abandonar la aplicación y perder los cambios?");


class EditorApi : public ::testing::Test {
  protected:
    // Passing a null script opens the database without one and also skips the extra requests from
    // test::kMasSolicitudes, which only EditorApiVacio does; every other test starts from the
    // script plus those requests.
    explicit EditorApi(const char* script = "db/solicitudes.sql") : base(script) {
        if (script) base.bd().exec(QString::fromUtf8(test::kMasSolicitudes));
    }
    // abrir sets the global request type, so it is reset here to keep one test's type from
    // carrying into the next.
    ~EditorApi() override { gTipoSolicitud = 0; }

    // The global type is set before the form is built, as opening from start-up also does (see the
    // check on gTipoSolicitud there). The type's name feeds the window title, and Form_Load then
    // loads the first stored request, or a new one when none is stored. The caller owns the form.
    std::unique_ptr<frmSolicitudes> abrir(int tipo) {
        gTipoSolicitud = tipo;
        auto f = std::make_unique<frmSolicitudes>(tipo);
        f->Nombre_Tipo_Solicitud(QStringLiteral("Reconocimiento de API"));
        f->Form_Load();
        return f;
    }
    // Whether a tool of the main toolbar is enabled, looked up by its name.
    static bool on(frmSolicitudes& f, const char* herramienta) {
        return f.tlbSolicitantes->herramientaHabilitada(QString::fromLatin1(herramienta));
    }
    // The same check on a section's own toolbar, with the section given by one of the
    // numero_rejilla constants.
    static bool onSeccion(frmSolicitudes& f, int numero, const char* herramienta) {
        return f.seccion(numero)->barra()->herramientaHabilitada(QString::fromLatin1(herramienta));
    }
    static QString texto(frmSolicitudes& f, const char* control) {
        return f.texto(QString::fromLatin1(control));
    }
    static bool marcado(frmSolicitudes& f, const char* control) {
        return f.marcado(QString::fromLatin1(control));
    }
    // Rows shown in the section's grid. The loaded data keeps its own count in
    // DatosRejilla::lNumFilas, which some tests check apart from this one.
    static int filas(frmSolicitudes& f, int seccion) {
        return f.seccion(seccion)->rejilla()->numFilas();
    }
    // Triggers the action as a click would, so the form's handlers run and may put questions to
    // the scripted user.
    static void pulsar(frmSolicitudes& f, const char* herramienta) {
        f.tlbSolicitantes->herramienta(QString::fromLatin1(herramienta))->trigger();
    }
    // A user's edit of the holder's name.
    static void editar(frmSolicitudes& f, const char* nombre) {
        // MarcarCambio is called after setting the text, so the request counts as changed whatever
        // setting the text does on its own.
        f.ponTexto(QStringLiteral("fpNombre"), QString::fromUtf8(nombre));
        f.estado().MarcarCambio();
    }
    // The resting state after a load or a save: no unsaved change, save and undo off, insert,
    // print, export and delete on. The moves are left out because they depend on where the request
    // stands in the list.
    static bool browsing(frmSolicitudes& f) {
        return !f.estado().bCambioSolicitud() && !on(f, "ID_Guardar") && !on(f, "ID_Deshacer") &&
               on(f, "ID_Insertarnuevo") && on(f, "ID_Imprimir") && on(f, "ID_Exportardatos") &&
               on(f, "ID_Borrar");
    }
    // sqlite3_total_changes counts the rows inserted, updated or deleted on this connection since
    // it was opened. Equal counts before and after a load show that the load wrote nothing.
    int totalCambios() { return sqlite3_total_changes(base.bd().handle()); }
    // The stored SQL of the kept parcels query, compared with the text the program recreates for
    // it.
    QString textoParcelas() {
        return db::textoConsulta(base.bd(), QString::fromLatin1(kParcelasPorSolicitud));
    }

    // Members are destroyed in reverse order, so f_ goes first, then the scripted user, then the
    // database. A form kept in f_ therefore never outlives either of them.
    test::BaseAbierta base;
    test::GuionInstalado guion;
    std::unique_ptr<frmSolicitudes> f_;
};

// Opens on a database with no script and no stored requests.
class EditorApiVacio : public EditorApi {
  protected:
    EditorApiVacio() : EditorApi(nullptr) {}
};

}  // namespace

// With nothing stored, the form opens on a new request numbered 1 that is not yet marked changed.
// Only refresh is enabled on the main toolbar. The documents section holds the type's five
// skeleton documents, each flagged DeEsqueleto, and that flag keeps the section's delete off.
TEST_F(EditorApiVacio, AnEmptyDatabaseOpensOnANewRequestWithTheTypesSkeletonDocuments) {
    auto f = abrir(2);
    EXPECT_EQ(texto(*f, "fpCodigo"), QStringLiteral("1"));
    EXPECT_TRUE(f->estado().bAltaSolicitud());
    EXPECT_FALSE(f->estado().bCambioSolicitud());
    for (const char* t : {"ID_Primerregistro", "ID_Fila_Anterior", "ID_Fila_Siguiente",
                          "ID_Ultimo", "ID_Guardar", "ID_Deshacer", "ID_Insertarnuevo",
                          "ID_Borrar", "ID_Imprimir"})
        EXPECT_FALSE(on(*f, t)) << t;
    EXPECT_TRUE(on(*f, "ID_Actualizar"));
    for (int s : {RejillaProductores, RejillaUHC, RejillaParcelas}) EXPECT_EQ(filas(*f, s), 0);
    // The documents of a grouping's request, none of them removable.
    const DatosRejilla& docs = f->estado().datos(RejillaDocumentos).datos;
    ASSERT_EQ(docs.lNumFilas, 5);
    for (int fila = 0; fila < 5; ++fila) {
        // The skeleton rows come out in code order: row 0 has code 40 and row 4 has code 44.
        EXPECT_EQ(docs.matriz(docs.columna(QStringLiteral("C_DOCUMENTO")), fila).toInt(), 40 + fila);
        EXPECT_EQ(docs.matriz(docs.columna(QStringLiteral("DeEsqueleto")), fila).toInt(), 1);
    }
    EXPECT_FALSE(onSeccion(*f, RejillaDocumentos, "ID_Borrar"));
    EXPECT_TRUE(marcado(*f, "optPerJuridica"));
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Reconocimiento de API Versión 4.0.0"));
    EXPECT_EQ(iContextoAyuda(*f), 31);
    EXPECT_EQ(f->estado().iTipoActividadDocumentos, 6);
    EXPECT_EQ(f->estado().lMinProductores, 5);
    // Opening an empty editor neither shows a message nor reports an error.
    EXPECT_TRUE(guion->llamadas().empty());
}

// Type 2 shows the producer and certifier frames, tab 2 and the ID_INFORMEPXP tool. Type 3 hides
// all of these and shows the API frames. Each type has its own help contexts, both for the form
// and for each tab.
TEST_F(EditorApi, EachTypeShowsItsOwnFramesTabsAndTools) {
    auto g = abrir(2);
    EXPECT_TRUE(g->control("fraAPIs")->isHidden());
    EXPECT_TRUE(g->control("fraInfAPIs")->isHidden());
    EXPECT_FALSE(g->control("fraProd")->isHidden());
    EXPECT_FALSE(g->control("fraCert")->isHidden());
    EXPECT_TRUE(g->vsSolicitudes->isTabEnabled(2));
    EXPECT_TRUE(g->tlbSolicitantes->herramienta(QStringLiteral("ID_INFORMEPXP"))->isVisible());
    g->vsSolicitudes->setCurrentIndex(1);
    EXPECT_EQ(g->vsSolicitudes->property("HelpContextID").toInt(), 32);

    auto u = abrir(3);
    EXPECT_TRUE(u->control("fraCert")->isHidden());
    EXPECT_TRUE(u->control("fraProd")->isHidden());
    EXPECT_FALSE(u->control("fraAPIs")->isHidden());
    EXPECT_FALSE(u->control("fraInfAPIs")->isHidden());
    EXPECT_FALSE(u->vsSolicitudes->isTabEnabled(2));
    EXPECT_FALSE(u->tlbSolicitantes->herramienta(QStringLiteral("ID_INFORMEPXP"))->isVisible());
    EXPECT_EQ(iContextoAyuda(*u), 41);
    u->vsSolicitudes->setCurrentIndex(3);
    EXPECT_EQ(u->vsSolicitudes->property("HelpContextID").toInt(), 43);
    // The union's member groupings, not a grouping's sections.
    EXPECT_EQ(texto(*u, "fpCodigo"), QStringLiteral("4"));
    EXPECT_EQ(filas(*u, RejillaAPIs), 2);
    // matriz takes the column first and the row second, so this reads column 1 of the first
    // member.
    EXPECT_EQ(u->estado().datos(RejillaAPIs).datos.matriz(1, 0).toString(),
              QStringLiteral("041100002"));
}

// Any stored value other than "N" ticks the box, "X" included. Request 8 turns the first two boxes
// the other way.
TEST_F(EditorApi, TheUnionOptionsLoadTickedUnlessStoredN) {
    auto f = abrir(3);
    EXPECT_TRUE(marcado(*f, "chkAPIConcentra"));    // "S"
    EXPECT_FALSE(marcado(*f, "chkAPIRepresenta"));  // "N"
    EXPECT_TRUE(marcado(*f, "chkUnionExcede"));     // "X"
    pulsar(*f, "ID_Fila_Siguiente");
    EXPECT_EQ(texto(*f, "fpCodigo"), QStringLiteral("8"));
    EXPECT_FALSE(marcado(*f, "chkAPIConcentra"));
    EXPECT_TRUE(marcado(*f, "chkAPIRepresenta"));
    EXPECT_TRUE(marcado(*f, "chkUnionExcede"));
}

// A municipality the code tables dropped shows no name after a request that had one, as the
// export's refusal says, even when the crop's own refusal on loading stops the field's lookup.
TEST_F(EditorApi, AMunicipalityTheTablesDroppedShowsNoNameOfTheRequestBefore) {
    base.bd().exec(QStringLiteral(
        "UPDATE SOLICITUDES SET C_PROVINCIA = 41, C_MUNICIPIO = 999, C_PRODUCTO = '999' WHERE "
        "CI_SOLICITUD = 6"));
    // Request 3 is the first shown and has a municipality name, so any name still showing after
    // the move would be this one.
    auto f = abrir(2);
    ASSERT_EQ(texto(*f, "fpMunicipio"), QStringLiteral("Villaverde"));
    // The crop refusal must be expected before the move, and verificar confirms that it was shown.
    guion->esperaMensaje(QStringLiteral("Código de Cultivo inexistente."));
    pulsar(*f, "ID_Fila_Siguiente");
    guion->verificar();
    ASSERT_EQ(texto(*f, "fpCodigo"), QStringLiteral("6"));
    EXPECT_EQ(texto(*f, "fpCodMun"), QStringLiteral("999"));
    EXPECT_EQ(texto(*f, "fpProvincia"), QStringLiteral("Norvia"));
    EXPECT_EQ(texto(*f, "fpMunicipio"), QString());
}

// Request 3 is the first stored request of type 2 and opens on list row 1. Rows are counted from
// 1, so first and previous are off while last is on. Each section grid rests on row 1, or on row 0
// when it is empty, and no section is marked changed.
TEST_F(EditorApi, TheFirstStoredRequestOpensUnchangedWithItsHeaderAndSections) {
    const int antes = totalCambios();
    auto f = abrir(2);
    EXPECT_EQ(texto(*f, "fpCodigo"), QStringLiteral("3"));
    EXPECT_EQ(f->jgrSolicitudes->filaActual(), 1);
    EXPECT_TRUE(browsing(*f));
    EXPECT_FALSE(on(*f, "ID_Primerregistro"));
    EXPECT_TRUE(on(*f, "ID_Ultimo"));
    EXPECT_EQ(texto(*f, "fpNombre"), QStringLiteral("Agrupación Tres"));
    EXPECT_EQ(texto(*f, "fpFecha"), QStringLiteral("01/03/2020"));
    EXPECT_EQ(texto(*f, "fpCodPrv"), QStringLiteral("41"));
    EXPECT_EQ(texto(*f, "fpProvincia"), QStringLiteral("Norvia"));
    EXPECT_EQ(texto(*f, "fpCodMun"), QStringLiteral("005"));
    EXPECT_EQ(texto(*f, "fpMunicipio"), QStringLiteral("Villaverde"));
    EXPECT_EQ(texto(*f, "fpDesEntCer"), QStringLiteral("Certificadora Uno"));
    EXPECT_EQ(texto(*f, "fpDesCultivo"), QStringLiteral("Tomate"));
    EXPECT_EQ(texto(*f, "fpDomicilio_Not"), QStringLiteral("Calle Tres"));
    EXPECT_EQ(texto(*f, "fpCodMun_Not"), QStringLiteral("012"));
    EXPECT_EQ(texto(*f, "fpMunicipio_Not"), QStringLiteral("Alcolar"));
    EXPECT_GT(filas(*f, RejillaProductores), 0);
    EXPECT_EQ(filas(*f, RejillaParcelas), 3);
    for (int s : {RejillaProductores, RejillaUHC, RejillaParcelas, RejillaDocumentos}) {
        EXPECT_FALSE(f->estado().datos(s).bCambio) << s;
        EXPECT_EQ(f->seccion(s)->rejilla()->filaActual(), filas(*f, s) > 0 ? 1 : 0) << s;
    }
    EXPECT_EQ(f->estado().lMinProductores, 5);
    // A load writes nothing, the parcels' kept query included.
    EXPECT_EQ(totalCambios(), antes);
    // The load left the kept parcels query exactly as the program recreates it.
    EXPECT_EQ(textoParcelas(), textoConsultaRecreada(QString::fromLatin1(kParcelasPorSolicitud)));
    // The next request has no notification row: those fields show none, not request 3's.
    pulsar(*f, "ID_Fila_Siguiente");
    EXPECT_EQ(texto(*f, "fpCodigo"), QStringLiteral("6"));
    EXPECT_EQ(texto(*f, "fpNombre"), QStringLiteral("Agrupación Seis"));
    EXPECT_EQ(texto(*f, "fpDomicilio_Not"), QString());
    EXPECT_EQ(texto(*f, "fpMunicipio_Not"), QString());
    EXPECT_EQ(texto(*f, "fpProvincia"), QString());
    // Its minimum of producers is the one in force at its own date.
    EXPECT_EQ(f->estado().lMinProductores, 10);
    EXPECT_EQ(filas(*f, RejillaParcelas), 0);
    EXPECT_TRUE(browsing(*f));
    EXPECT_EQ(totalCambios(), antes);
    // A new date brings its minimum; one that cannot be read is reported and unknown, never 0.
    f->ponTexto(QStringLiteral("dtpFecha"), QStringLiteral("01/06/2020"));
    EXPECT_EQ(f->estado().lMinProductores, 5);
    // With N_MIN_API set to NULL the minimum cannot be read. lTraerMinProductores reports an error
    // and the minimum becomes nullopt, never 0.
    base.bd().exec(QStringLiteral("UPDATE PARAMETROS SET N_MIN_API = NULL"));
    guion->esperaError(QStringLiteral("lTraerMinProductores"));
    f->ponTexto(QStringLiteral("dtpFecha"), QStringLiteral("01/06/2012"));
    EXPECT_EQ(f->estado().lMinProductores, std::nullopt);
}

// The loop runs twice on fresh forms: once with the query deleted and once with a different stored
// query. Both times the program's own text is written back, and the grid shows request 3's three
// parcels.
TEST_F(EditorApi, TheParcelsQueryIsWrittenOnlyWhenMissingOrNotTheProgramsOwn) {
    const QString nombre = QString::fromLatin1(kParcelasPorSolicitud);
    for (const char* antes : {"borrada", "antigua"}) {
        if (QByteArray(antes) == "borrada")
            db::borrarConsulta(base.bd(), nombre);
        else
            db::guardarConsulta(base.bd(), nombre,
                                QStringLiteral("SELECT 1 AS X WHERE :CodigoSOL = 0"));
        auto f = abrir(2);
        EXPECT_EQ(textoParcelas(), textoConsultaRecreada(nombre)) << antes;
        EXPECT_EQ(filas(*f, RejillaParcelas), 3) << antes;
    }
}

// 32767 is the largest signed 16-bit value. A request code of 40000 still finds its documents: the
// row with a presentation date counts as presented, and the one with a NULL date does not.
TEST_F(EditorApi, ARequestAbove32767ListsItsStoredDocuments) {
    base.bd().exec(QStringLiteral(
        "DELETE FROM SOLICITUDES WHERE C_TIPO_SOLICITUD = '2';"
        "INSERT INTO SOLICITUDES (Id, CI_SOLICITUD, C_TIPO_SOLICITUD) VALUES (140, 40000, '2');"
        "INSERT INTO SOL_DOCUMENTOS (CI_SOLICITUD, C_DOCUMENTO, F_PRESENTACION, L_OBLIGATORIO) "
        "VALUES (40000, 40, '2024-02-01', 'S'), (40000, 44, NULL, 'N')"));
    auto f = abrir(2);
    EXPECT_EQ(texto(*f, "fpCodigo"), QStringLiteral("40000"));
    const DatosRejilla& docs = f->estado().datos(RejillaDocumentos).datos;
    ASSERT_EQ(docs.lNumFilas, 2);
    EXPECT_EQ(docs.matriz(docs.columna(QStringLiteral("Existe")), 0).toInt(), 1);
    EXPECT_EQ(docs.matriz(docs.columna(QStringLiteral("Presentado")), 0).toInt(), 1);
    EXPECT_EQ(docs.matriz(docs.columna(QStringLiteral("Presentado")), 1).toInt(), 0);
    EXPECT_TRUE(guion->errores().empty());
}

// Answering "N" leaves the form on request 3 with the edit and the save and undo tools kept.
// Answering "S" drops the edit, moves to request 6 on list row 2 and returns to browsing. The
// later moves ask nothing because nothing is changed.
TEST_F(EditorApi, AMoveWithUnsavedChangesAsksAndNoKeepsEverything) {
    auto f = abrir(2);
    editar(*f, "Cambiado");
    EXPECT_TRUE(on(*f, "ID_Guardar"));
    guion->esperaMensaje(kDescartar, QStringLiteral("N"));
    pulsar(*f, "ID_Fila_Siguiente");
    EXPECT_EQ(texto(*f, "fpCodigo"), QStringLiteral("3"));
    EXPECT_EQ(texto(*f, "fpNombre"), QStringLiteral("Cambiado"));
    EXPECT_TRUE(f->estado().bCambioSolicitud());
    EXPECT_TRUE(on(*f, "ID_Guardar"));
    EXPECT_TRUE(on(*f, "ID_Deshacer"));
    EXPECT_EQ(f->jgrSolicitudes->filaActual(), 1);

    guion->esperaMensaje(kDescartar, QStringLiteral("S"));
    pulsar(*f, "ID_Fila_Siguiente");
    EXPECT_EQ(texto(*f, "fpCodigo"), QStringLiteral("6"));
    EXPECT_EQ(texto(*f, "fpNombre"), QStringLiteral("Agrupación Seis"));
    EXPECT_EQ(f->jgrSolicitudes->filaActual(), 2);
    EXPECT_TRUE(browsing(*f));
    EXPECT_TRUE(on(*f, "ID_Primerregistro"));
    EXPECT_TRUE(on(*f, "ID_Ultimo"));
    // Without changes a move asks nothing; at the last request the forward moves are off.
    pulsar(*f, "ID_Ultimo");
    EXPECT_EQ(texto(*f, "fpCodigo"), QStringLiteral("7"));
    EXPECT_FALSE(on(*f, "ID_Ultimo"));
    EXPECT_FALSE(on(*f, "ID_Fila_Siguiente"));
    pulsar(*f, "ID_Primerregistro");
    EXPECT_EQ(texto(*f, "fpCodigo"), QStringLiteral("3"));
    EXPECT_FALSE(on(*f, "ID_Fila_Anterior"));
    // The scripted user counts exactly two beeps across the whole test.
    EXPECT_EQ(guion->pitidos(), 2);
}

// A new request clears the header and the sections, and reloads the five skeleton documents. While
// it is unsaved, every move, insert, print, export and delete tool is off; only save, undo and
// refresh are on.
TEST_F(EditorApi, ANewRequestIsEditedStandsAfterTheStoredOnesAndUndoClearsItAgain) {
    auto f = abrir(2);
    pulsar(*f, "ID_Insertarnuevo");
    // The next code over every request of every type.
    EXPECT_EQ(texto(*f, "fpCodigo"), QStringLiteral("9"));
    EXPECT_TRUE(f->estado().bAltaSolicitud());
    EXPECT_TRUE(f->estado().bCambioSolicitud());
    for (const char* t : {"ID_Guardar", "ID_Deshacer", "ID_Actualizar"}) EXPECT_TRUE(on(*f, t)) << t;
    for (const char* t : {"ID_Primerregistro", "ID_Fila_Anterior", "ID_Fila_Siguiente",
                          "ID_Ultimo", "ID_Insertarnuevo", "ID_Imprimir", "ID_Exportardatos",
                          "ID_Borrar"})
        EXPECT_FALSE(on(*f, t)) << t;
    EXPECT_EQ(filas(*f, RejillaProductores), 0);
    EXPECT_EQ(f->estado().datos(RejillaDocumentos).datos.lNumFilas, 5);
    EXPECT_EQ(texto(*f, "fpNombre"), QString());
    EXPECT_EQ(texto(*f, "fpDesCultivo"), QString());
    EXPECT_EQ(f->jgrSolicitudes->filaActual(), 3);

    editar(*f, "Nueva");
    // A type 1 request with code 20 is added behind the form's back, so that undo must compute the
    // code again: the highest is now 20, giving 21.
    base.bd().exec(QStringLiteral(
        "INSERT INTO SOLICITUDES (Id, CI_SOLICITUD, C_TIPO_SOLICITUD) VALUES (199, 20, '1')"));
    guion->esperaMensaje(kDescartar, QStringLiteral("S"));
    pulsar(*f, "ID_Deshacer");
    // Cleared again with the code computed anew, the list where it was.
    EXPECT_EQ(texto(*f, "fpCodigo"), QStringLiteral("21"));
    EXPECT_EQ(texto(*f, "fpNombre"), QString());
    EXPECT_TRUE(f->estado().bAltaSolicitud());
    EXPECT_FALSE(f->estado().bCambioSolicitud());
    EXPECT_EQ(f->jgrSolicitudes->filaActual(), 3);
    EXPECT_TRUE(on(*f, "ID_Primerregistro"));
    EXPECT_TRUE(on(*f, "ID_Fila_Anterior"));
    EXPECT_FALSE(on(*f, "ID_Fila_Siguiente"));
    EXPECT_FALSE(on(*f, "ID_Ultimo"));
    EXPECT_FALSE(on(*f, "ID_Guardar"));

    // The previous request of a new one is the last stored.
    pulsar(*f, "ID_Fila_Anterior");
    EXPECT_EQ(texto(*f, "fpCodigo"), QStringLiteral("7"));
    EXPECT_FALSE(f->estado().bAltaSolicitud());
    EXPECT_TRUE(browsing(*f));
}

// Undo on a stored request asks first: "N" keeps the edit and "S" reloads the stored values.
TEST_F(EditorApi, UndoOfAStoredRequestReloadsItAndUndoOfASectionDropsTheRowBeingAdded) {
    auto f = abrir(2);
    editar(*f, "Cambiado");
    guion->esperaMensaje(kDescartar, QStringLiteral("N"));
    pulsar(*f, "ID_Deshacer");
    EXPECT_EQ(texto(*f, "fpNombre"), QStringLiteral("Cambiado"));
    guion->esperaMensaje(kDescartar, QStringLiteral("S"));
    pulsar(*f, "ID_Deshacer");
    EXPECT_EQ(texto(*f, "fpNombre"), QStringLiteral("Agrupación Tres"));
    EXPECT_FALSE(f->estado().bCambioSolicitud());
    EXPECT_FALSE(on(*f, "ID_Guardar"));

    // A row being added to the UHC section is built by hand: adding is allowed, the new line is
    // made current, a value is set and the section's change and new-row flags are raised.
    // PonerEstadoRejilla then switches the section's toolbar to editing.
    RejillaTabla* uhc = f->seccion(RejillaUHC)->rejilla();
    DatosSeccion& d = f->estado().datos(RejillaUHC);
    const int antes = uhc->numFilas();
    uhc->ponPermitirAnadir(true);
    uhc->ponFilaActual(kLineaNueva);
    uhc->ponValor(uhc->posicionColumna(QStringLiteral("D_UHC")), QStringLiteral("Nueva UHC"));
    d.bCambio = true;
    d.bAlta = true;
    f->estado().PonerEstadoRejilla(BarraEdicion, RejillaUHC);
    EXPECT_TRUE(onSeccion(*f, RejillaUHC, "ID_Deshacer"));
    guion->esperaMensaje(kDescartar, QStringLiteral("S"));
    // Confirmed with "S", the section undo removes the unsaved row from both the grid and its
    // data, turns adding off, clears both flags and disables the section's undo.
    f->seccion(RejillaUHC)->barra()->herramienta(QStringLiteral("ID_Deshacer"))->trigger();
    EXPECT_EQ(uhc->numFilas(), antes);
    EXPECT_EQ(d.datos.lNumFilas, antes);
    EXPECT_FALSE(uhc->permitirAnadir());
    EXPECT_FALSE(d.bCambio);
    EXPECT_FALSE(d.bAlta);
    EXPECT_FALSE(onSeccion(*f, RejillaUHC, "ID_Deshacer"));
    EXPECT_EQ(uhc->filaActual(), antes > 0 ? 1 : 0);
    // Numbers that name no section of this editor change nothing.
    const bool guardar = on(*f, "ID_Guardar");
    const bool cambio = f->estado().bCambioSolicitud();
    // These numbers name no section of this editor. Setting the edit state with them must leave
    // the main save tool and the request's change flag as they were.
    for (int n : {3, 7, 12, 20}) f->estado().PonerEstadoRejilla(BarraEdicion, n);
    EXPECT_EQ(on(*f, "ID_Guardar"), guardar);
    EXPECT_EQ(f->estado().bCambioSolicitud(), cambio);
}

// Refresh asks nothing when there are no changes. With changes it asks first: "N" keeps the edit,
// while "S" reloads, reports the update and returns to browsing.
TEST_F(EditorApi, RefreshAsksOnlyWithChangesAndEndsBrowsingTheStoredRequest) {
    auto f = abrir(2);
    pulsar(*f, "ID_Actualizar");
    EXPECT_TRUE(guion->llamadas().empty());
    editar(*f, "Cambiado");
    guion->esperaMensaje(QStringLiteral("¿Desea actualizar?"), QStringLiteral("N"));
    pulsar(*f, "ID_Actualizar");
    EXPECT_EQ(texto(*f, "fpNombre"), QStringLiteral("Cambiado"));
    guion->esperaMensaje(QStringLiteral("¿Desea actualizar?"), QStringLiteral("S"))
        .esperaMensaje(QStringLiteral("Los datos han sido actualizados."));
    pulsar(*f, "ID_Actualizar");
    EXPECT_EQ(texto(*f, "fpNombre"), QStringLiteral("Agrupación Tres"));
    EXPECT_TRUE(browsing(*f));
}

TEST_F(EditorApi, DeletingTheOnlyStoredRequestEndsOnANewRequestWithNothingOfItLeft) {
    // Request 8 is removed first, which leaves request 4 as the only stored union.
    base.bd().exec(QStringLiteral("DELETE FROM SOLICITUDES WHERE CI_SOLICITUD = 8"));
    auto f = abrir(3);
    EXPECT_EQ(texto(*f, "fpCodigo"), QStringLiteral("4"));
    guion->esperaMensaje(QStringLiteral("¿Desea eliminar definitivamente la solicitud"),
                         QStringLiteral("N"));
    pulsar(*f, "ID_Borrar");
    EXPECT_EQ(filas(*f, RejillaAPIs), 2);
    guion->esperaMensaje(QStringLiteral("¿Desea eliminar definitivamente la solicitud"),
                         QStringLiteral("S"));
    pulsar(*f, "ID_Borrar");
    // tablasSolicitud gives every table that holds rows of a type 3 request, and columnaSolicitud
    // gives the column that holds the request code in each one. After the delete, none of them has
    // a row for request 4.
    for (const QString& t : tablasSolicitud(3))
        EXPECT_EQ(base.bd()
                      .scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = 4")
                                  .arg(t, columnaSolicitud(t)))
                      .toInt(),
                  0)
            << t.toStdString();
    EXPECT_TRUE(f->estado().bAltaSolicitud());
    EXPECT_FALSE(f->estado().bCambioSolicitud());
    // After the delete the highest stored code is 7, of type 2, so the new request gets 8. The
    // list is now empty, and delete and insert are off.
    EXPECT_EQ(texto(*f, "fpCodigo"), QStringLiteral("8"));
    EXPECT_EQ(filas(*f, RejillaAPIs), 0);
    EXPECT_EQ(f->jgrSolicitudes->numFilas(), 0);
    EXPECT_FALSE(on(*f, "ID_Borrar"));
    EXPECT_FALSE(on(*f, "ID_Insertarnuevo"));
}

TEST_F(EditorApi, OpenedFromStartUpItClosesBackToItAskingOnlyAboutUnsavedChanges) {
    // A plain widget carrying the start-up window's object name. AbrirSolicitudesApi hides it
    // while the editor is open, and it is shown again once the editor closes.
    QWidget inicio;
    inicio.setObjectName(QStringLiteral("frmPrincipalSolicitud"));
    inicio.show();
    // The editor is found as the visible frmSolicitudes among the top-level widgets; nullptr is
    // returned when none is shown.
    const auto abrirDesdeInicio = [&] {
        AbrirSolicitudesApi(2, QStringLiteral("Reconocimiento de API"), inicio);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<frmSolicitudes*>(w); f && f->isVisible()) return f;
        return static_cast<frmSolicitudes*>(nullptr);
    };
    // Posting the deferred deletions runs any pending deleteLater. The QPointer turns null only if
    // the form was destroyed, which is what closing must do.
    const auto cerrado = [](frmSolicitudes* f) {
        QPointer<frmSolicitudes> p(f);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return p.isNull();
    };

    frmSolicitudes* f = abrirDesdeInicio();
    ASSERT_TRUE(f);
    EXPECT_EQ(gTipoSolicitud, 2);
    EXPECT_FALSE(inicio.isVisible());
    EXPECT_EQ(texto(*f, "fpCodigo"), QStringLiteral("3"));
    pulsar(*f, "ID_Fila_Siguiente");
    EXPECT_EQ(texto(*f, "fpCodigo"), QStringLiteral("6"));
    editar(*f, "Cambiado");
    // With an unsaved edit, exit asks kAbandonar. Answering "N" keeps both the editor and the
    // edit, and the start-up window stays hidden.
    guion->esperaMensaje(kAbandonar, QStringLiteral("N"));
    pulsar(*f, "ID_Salir");
    EXPECT_TRUE(f->isVisible());
    EXPECT_FALSE(inicio.isVisible());
    EXPECT_EQ(texto(*f, "fpNombre"), QStringLiteral("Cambiado"));
    guion->esperaMensaje(kAbandonar, QStringLiteral("S"));
    // A direct close goes through the same question; answered "S", the form is deleted and the
    // start-up window reappears.
    EXPECT_TRUE(f->close());
    EXPECT_TRUE(cerrado(f));
    EXPECT_TRUE(inicio.isVisible());
    // Nothing was saved.
    EXPECT_EQ(base.bd()
                  .scalar(QStringLiteral("SELECT T_NOMBRE_TIT FROM SOLICITUDES WHERE "
                                         "CI_SOLICITUD = 6"))
                  .toString(),
              QStringLiteral("Agrupación Seis"));

    // Without changes it closes at once.
    f = abrirDesdeInicio();
    ASSERT_TRUE(f);
    pulsar(*f, "ID_Salir");
    EXPECT_TRUE(cerrado(f));
    EXPECT_TRUE(inicio.isVisible());
    EXPECT_EQ(guion->pitidos(), 2);
}

// ---- The header typed and saved through the real form

namespace {

// Types into whatever holds the focus, as the window system does.
void teclear(frmSolicitudes& f, const char* control, const char* texto) {
    // processEvents lets the focus change take effect before focusWidget is read. The focused
    // widget may differ from the control asked for. An ASSERT failure here returns from this
    // helper only, not from the calling test.
    f.control(control)->setFocus();
    QApplication::processEvents();
    QWidget* foco = QApplication::focusWidget();
    ASSERT_NE(foco, nullptr);
    QTest::keyClicks(foco, QString::fromUtf8(texto));
}

}  // namespace

TEST_F(EditorApi, TypingMarksTheRequestChangedAndSavingStoresBothHeaderRowsOnce) {
    base.bd().exec(QString::fromUtf8(test::kCabecerasValidas));
    f_ = abrir(2);
    frmSolicitudes& f = *f_;
    f.show();
    ASSERT_EQ(texto(f, "fpCodigo"), QStringLiteral("3"));
    ASSERT_TRUE(browsing(f));
    // The name and the phone are emptied and the change flag is cleared, so that the typing below
    // is the only change.
    f.ponTexto(QStringLiteral("fpNombre"), QString());
    f.ponTexto(QStringLiteral("fpTfno_Not"), QString());
    f.estado().bCambioSolicitud() = false;
    teclear(f, "fpNombre", "L'Horta Nova");
    EXPECT_TRUE(f.estado().bCambioSolicitud());
    EXPECT_TRUE(on(f, "ID_Guardar"));
    // The phone field keeps only digits, so "95abc5" becomes "955".
    teclear(f, "fpTfno_Not", "95abc5");  // digits only
    EXPECT_EQ(texto(f, "fpTfno_Not"), QStringLiteral("955"));
    guion->esperaMensaje(QStringLiteral("Los datos se han guardado correctamente."));
    pulsar(f, "ID_Guardar");
    EXPECT_TRUE(guion->errores().empty());
    EXPECT_TRUE(browsing(f));
    // The save writes the typed name, the person type J and type 2 into the request row, and
    // exactly one notification row holding the filtered phone.
    EXPECT_EQ(base.bd().scalar(QStringLiteral(
                  "SELECT T_NOMBRE_TIT || '|' || C_TIPO_PERSONA || '|' || C_TIPO_SOLICITUD "
                  "FROM SOLICITUDES WHERE CI_SOLICITUD = 3")).toString(),
              QStringLiteral("L'Horta Nova|J|2"));
    EXPECT_EQ(base.bd().scalar(QStringLiteral(
                  "SELECT COUNT(*) || '|' || MAX(T_TELEFONO_NOT) FROM SOL_NOTIFICACIONES_API "
                  "WHERE CI_SOLICITUD = 3")).toString(),
              QStringLiteral("1|955"));
    // A second save rewrites the same rows.
    guion->esperaMensaje(QStringLiteral("Los datos se han guardado correctamente."));
    // Marking a change with no new edit forces a second save, which must update the same rows
    // instead of adding more; both counts stay at 1.
    f.estado().MarcarCambio();
    pulsar(f, "ID_Guardar");
    EXPECT_EQ(base.bd().scalar(QStringLiteral(
                  "SELECT (SELECT COUNT(*) FROM SOLICITUDES WHERE CI_SOLICITUD = 3) || '|' || "
                  "(SELECT COUNT(*) FROM SOL_NOTIFICACIONES_API WHERE CI_SOLICITUD = 3)"))
                  .toString(),
              QStringLiteral("1|1"));
}

TEST_F(EditorApi, ANewRequestsFirstSaveWritesBothRowsAndShowsItLastAFailedOneWritesNothing) {
    f_ = abrir(3);
    frmSolicitudes& f = *f_;
    f.show();
    pulsar(f, "ID_Insertarnuevo");
    const QString codigo = texto(f, "fpCodigo");
    const int antes = f.jgrSolicitudes->numFilas();
    // cabeceraValida fills the header with acceptable values, so that this save fails only because
    // of the trigger below.
    test::cabeceraValida(f);
    teclear(f, "fpNombre", "Union Nueva");
    // The request row refused: the notification row written before it goes too.
    base.bd().exec(QStringLiteral("CREATE TRIGGER NO_SOL BEFORE INSERT ON SOLICITUDES "
                                  "BEGIN SELECT RAISE(ABORT, 'rechazada'); END;"));
    guion->esperaError(QStringLiteral("bGuardarSoli"));
    guion->esperaMensaje(QStringLiteral("Hay algunos datos que no se han guardado correctamente."));
    pulsar(f, "ID_Guardar");
    // ?1 is a numbered SQLite parameter, so the single bound code is used in both subqueries.
    const QString cuenta = QStringLiteral(
        "SELECT (SELECT COUNT(*) FROM SOLICITUDES WHERE CI_SOLICITUD = ?1) || '|' || "
        "(SELECT COUNT(*) FROM SOL_NOTIFICACIONES_API WHERE CI_SOLICITUD = ?1)");
    EXPECT_EQ(base.bd().scalar(cuenta, {codigo.toLongLong()}).toString(), QStringLiteral("0|0"));
    EXPECT_TRUE(f.estado().bAltaSolicitud());
    EXPECT_TRUE(f.estado().bCambioSolicitud());
    EXPECT_EQ(f.jgrSolicitudes->numFilas(), antes);

    base.bd().exec(QStringLiteral("DROP TRIGGER NO_SOL"));
    guion->esperaMensaje(QStringLiteral("Los datos se han guardado correctamente."));
    pulsar(f, "ID_Guardar");
    EXPECT_EQ(base.bd().scalar(cuenta, {codigo.toLongLong()}).toString(), QStringLiteral("1|1"));
    // The new union stores "S", "S" and "N" in its three option columns and no certifier.
    EXPECT_EQ(base.bd().scalar(QStringLiteral(
                  "SELECT L_UNION_MINSUP || L_UNION_MIN50 || T_UNION_EXCEDE || '|' || "
                  "IFNULL(C_ENTIDAD_CERT, 'nula') FROM SOLICITUDES WHERE CI_SOLICITUD = ?"),
                              {codigo.toLongLong()})
                  .toString(),
              QStringLiteral("SSN|nula"));
    EXPECT_FALSE(f.estado().bAltaSolicitud());
    // Once saved, the request is listed last and becomes the current row of the list, and the form
    // returns to browsing.
    EXPECT_EQ(f.jgrSolicitudes->numFilas(), antes + 1);
    EXPECT_EQ(f.jgrSolicitudes->filaActual(), antes + 1);
    EXPECT_TRUE(browsing(f));
}
