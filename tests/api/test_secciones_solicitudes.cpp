// The recognition request editor's section grids and toolbars on screen: key checks, display
// forms, row states, the documents' tick, deleting rows and the toolbars' editors, imports,
// templates and downloads, with scripted editors and dialogs and the real templates.
#include "api/SeccionesApi.h"
#include "api/ui/SeccionSolicitudes.h"
#include "api/ui/frmSolicitudes.h"
#include "app/Globales.h"
#include "common/Busqueda.h"
#include "common/DatosRejilla.h"
#include "platform/widgets/BarraHerramientas.h"
#include "platform/widgets/Pestanas.h"
#include "platform/widgets/RejillaTabla.h"
#include "support/BaseAbierta.h"
#include "support/EditorGuion.h"
#include "platform/text/Ansi.h"
#include "templates/Plantillas.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <sqlcipher/sqlite3.h>

#include <gtest/gtest.h>

#include <memory>

using namespace pi;
using namespace pi::numero_rejilla;

namespace {

QString u(const char* texto) {
    return QString::fromUtf8(texto);
}

// Request 3 (a grouping) gets two more producers, one repeating producer 14's CIF/NIF, none
// with parcels; three more UHCs, two named alike; parcel 31 a surface of 12.5. Union 4 gets a
// number with a letter; union 8 a single member grouping.
const char* const kMas = R"(
INSERT INTO SOL_PRODUCTORES_API (CI_SOLICITUD, CI_PRODUCTOR, C_TIPO_PERSONA, T_CIFNIF, T_NOMBRE,
       C_PROVINCIA, C_MUNICIPIO, L_ROTACION) VALUES
       (3, 15, 'F', '33333333P', 'Otra', 29, 803, 0), (3, 16, 'F', '44444444A', 'Sin', 29, 803, 0);
INSERT INTO SOL_UHCS (CI_SOLICITUD, CI_UHC, D_UHC) VALUES (3, 6, 'Secano'), (3, 7, 'Secano'),
       (3, 8, 'riego');
UPDATE SOL_PARCELAS_API SET N_SUPERFICIE = 12.5 WHERE CI_PARCELA = 31;
INSERT INTO SOL_APIS_UNION (CI_SOLICITUD, C_REGISTRO_API, D_API) VALUES (4, '0104A1234', 'API Letra');
INSERT INTO SOLICITUDES (Id, CI_SOLICITUD, C_TIPO_SOLICITUD, T_CIFNIF_TIT) VALUES (108, 8, '3', 'G8');
INSERT INTO SOL_APIS_UNION (CI_SOLICITUD, C_REGISTRO_API, D_API) VALUES (8, '290300005', 'API Sola');
)";

// Each case gets a freshly opened database (base) with kMas already applied, a script of expected
// messages and dialogs (guion), and an opener (abridor) that hands the form scripted detail
// editors by form name. Expectations are queued on guion before the tool that should raise them is
// pressed, and guion->verificar() then checks that every queued expectation was met.
class SeccionesApi_ : public ::testing::Test {
  protected:
    // kMas runs before any form is opened, so every Form_Load below already sees the extra
    // producers, UHCs, APIs and request 8.
    SeccionesApi_() { base.bd().exec(u(kMas)); }
    // abrir sets the global gTipoSolicitud, so it is put back to 0 here and one case's request
    // type does not carry into the next case.
    ~SeccionesApi_() override { gTipoSolicitud = 0; }

    // The global type is set before the form is built. The factory is installed before Form_Load,
    // so every detail editor the form asks for by name comes from abridor. In these cases type 2
    // lands on request 3 and type 3 lands on union 4.
    std::unique_ptr<frmSolicitudes> abrir(int tipo) {
        gTipoSolicitud = tipo;
        auto f = std::make_unique<frmSolicitudes>(tipo);
        f->Nombre_Tipo_Solicitud(u("Reconocimiento"));
        f->ponFabricaDetalle(
            [this](const QString& nombre, QWidget*) { return abridor.crear(nombre); });
        f->Form_Load();
        return f;
    }
    // seccion(n) is dereferenced with no check, so n must be a section that has a grid and a
    // toolbar of its own.
    static RejillaTabla& rejilla(frmSolicitudes& f, int n) { return *f.seccion(n)->rejilla(); }
    static BarraHerramientas& barra(frmSolicitudes& f, int n) { return *f.seccion(n)->barra(); }
    static void pulsar(frmSolicitudes& f, int n, const char* clave) {
        barra(f, n).herramienta(u(clave))->trigger();
    }
    // The request itself has no section toolbar: RejillaSolicitud is sent to tlbSolicitantes, and
    // every other section goes to its own bar.
    static bool on(frmSolicitudes& f, int n, const char* clave) {
        return n == RejillaSolicitud ? f.tlbSolicitantes->herramientaHabilitada(u(clave))
                                     : barra(f, n).herramientaHabilitada(u(clave));
    }
    // Reads the section's data rather than the grid's display, so stored forms come back
    // (041200001, not 04/12-00001). Rows here are 1-based while matriz is 0-based, hence fila - 1.
    static QVariant celda(frmSolicitudes& f, int n, int fila, const char* clave) {
        const DatosRejilla& d = f.estado().datos(n).datos;
        return d.matriz(d.columna(u(clave)), fila - 1);
    }
    // The first row whose `clave` reads `valor` as text; 0 when none.
    static int fila(frmSolicitudes& f, int n, const char* clave, const QString& valor) {
        // Compares every row as text, so numeric keys are passed as strings such as "31".
        for (int r = 1; r <= f.estado().datos(n).datos.lNumFilas; ++r)
            if (celda(f, n, r, clave).toString() == valor) return r;
        return 0;
    }
    // The cell as the grid shows it.
    static QString vista(frmSolicitudes& f, int n, int r, const char* clave) {
        // vDameValorR is given only the grid and a column, so the row is made current first. As a
        // side effect, the grid stays on that row afterwards.
        rejilla(f, n).ponFilaActual(r);
        return vDameValorR(rejilla(f, n), u(clave)).toString();
    }
    // Leaves the request with an unsaved change. The imports and downloads below need this to show
    // their "save first" refusals.
    static void editar(frmSolicitudes& f) {
        f.ponTexto(u("fpNombre"), u("Cambiado"));
        f.estado().MarcarCambio();
    }
    // Counts every message with exactly this text shown so far. Taking the count before and after
    // a step isolates what that one step showed.
    int mensajes(const QString& texto) {
        int n = 0;
        for (const test::Llamada& l : guion->llamadas())
            if (l.tipo == test::Llamada::Tipo::Mensaje && l.texto == texto) ++n;
        return n;
    }
    // sqlite3_total_changes counts every row written by INSERT, UPDATE or DELETE on this
    // connection. An equal value before and after a step means no statement changed any row.
    int cambiosBase() { return sqlite3_total_changes(base.bd().handle()); }
    // A parcels template of one parcel of Zoe Abad's (request 3); "" when it was not written.
    QString plantillaUnaParcela() {
        const QString ruta = base.carpeta().fichero(u("parcelas.txt"));
        // The header comes from template type 2. The one data line is tab separated, with a
        // decimal comma in the surface (2,5).
        QStringList lineas = cabeceraPlantilla(*tipoPlantilla(2));
        lineas << u("41\t905\t7\t9\t2,5\tHAS.\t33333333P\t1");
        QFile fichero(ruta);
        if (!fichero.open(QIODevice::WriteOnly)) return {};
        // Lines are joined with CRLF and one more CRLF is added so the last line is terminated
        // too. The text is written as Latin-1.
        fichero.write((lineas.join(u("\r\n")) + u("\r\n")).toLatin1());
        return ruta;
    }
    // Returns the first column of the first row as an integer, as used for the COUNT(*) checks.
    qint64 cuenta(const char* sql) { return base.bd().scalar(u(sql)).toLongLong(); }

    // Owns the open database and its folder; templates and downloads are written into carpeta().
    test::BaseAbierta base;
    // Queues expected messages with optional answers ("S"/"N"), file and folder dialogs, and
    // records every call and beep.
    test::GuionInstalado guion;
    // prepara queues one scripted editor per form name, with one value map per attempt; abiertos
    // lists the editors opened, in order.
    test::AbridorGuion abridor;
};

// Expected message texts; mensajes compares them character for character.
const QString kProductorRepetido = u("No puede repetir el productor.");
const QString kUHCRepetida =
    u("No pueden existir unidades homogéneas de cultivo con la misma descripción.");
const QString kAPIRepetida = u("No pueden existir APIs con el mismo número de registro.");
const QString kEnUso = u("Imposible borrar el registro. Se encuentra en uso.");
const QString kGuardarAntes = u("Debe guardar los cambios antes de ejecutar esta acción.");

}  // namespace

// A key is compared with every other row's by the guarded column, once per row holding it; a
// detail editor writes it with MeteValorR, as here. Row 0 is the new-row line.
TEST_F(SeccionesApi_, AKeyIsRefusedOnceForEachOtherRowHoldingIt) {
    // One write of `valor` into column `clave`, on the row found by claveFila/enFila or on the
    // new-row line.
    struct Caso {
        const char* nombre;
        int tipo;
        int seccion;
        const char* claveFila;  // the row written: the one holding `enFila`; null the new line
        const char* enFila;
        const char* clave;
        const char* valor;
        // Refusals expected: one per other row already holding the value. 0 means the write is
        // accepted.
        int veces;
        // Empty when no message is counted at all.
        QString mensaje;
    };
    // Worked cases. Rows 14 and 15 hold 33333333P, so writing it on B33333333's row is refused
    // twice, and on row 14's own row once. "b33333333" differs in case and passes. UHCs 6 and 7
    // are both "Secano", so two refusals. "01/04-A1234" is API Letra's 0104A1234 as shown.
    // "41200001" is expected to match API Uno's stored 041200001.
    const Caso casos[] = {
        {"CIF of two others", 2, RejillaProductores, "T_CIFNIF", "B33333333", "T_CIFNIF",
         "33333333P", 2, kProductorRepetido},
        {"own CIF, one other", 2, RejillaProductores, "CI_PRODUCTOR", "14", "T_CIFNIF", "33333333P",
         1, kProductorRepetido},
        {"another case", 2, RejillaProductores, "T_CIFNIF", "33333333P", "T_CIFNIF", "b33333333", 0,
         kProductorRepetido},
        {"new producer", 2, RejillaProductores, nullptr, nullptr, "T_CIFNIF", "B33333333", 1,
         kProductorRepetido},
        {"empty CIF", 2, RejillaProductores, nullptr, nullptr, "T_CIFNIF", "", 0,
         kProductorRepetido},
        {"UHC of two others", 2, RejillaUHC, "D_UHC", "Única", "D_UHC", "Secano", 2, kUHCRepetida},
        {"UHC own name", 2, RejillaUHC, "D_UHC", "Única", "D_UHC", "Única", 0, kUHCRepetida},
        {"UHC other case", 2, RejillaUHC, "D_UHC", "Única", "D_UHC", "secano", 0, kUHCRepetida},
        {"any parcel key", 2, RejillaParcelas, "codparc", "32", "codparc", "31", 0, {}},
        {"separators", 3, RejillaAPIs, "D_API", "API Uno", "C_REGISTRO_API", "01/04-A1234", 1,
         kAPIRepetida},
        {"eight characters", 3, RejillaAPIs, "D_API", "API Letra", "C_REGISTRO_API", "41200001", 1,
         kAPIRepetida},
        {"free number", 3, RejillaAPIs, "D_API", "API Uno", "C_REGISTRO_API", "041300009", 0,
         kAPIRepetida},
    };
    // A fresh form for each case keeps an accepted value from one case out of the rows that the
    // next case checks.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        auto f = abrir(c.tipo);
        RejillaTabla& r = rejilla(*f, c.seccion);
        if (c.claveFila) {
            const int n = fila(*f, c.seccion, c.claveFila, u(c.enFila));
            ASSERT_GT(n, 0);
            r.ponFilaActual(n);
        } else {
            // The new-row line is only there while adding is allowed, so adding is enabled before
            // kLineaNueva is made current.
            r.ponPermitirAnadir(true);
            r.ponFilaActual(kLineaNueva);
        }
        const QVariant antes = vDameValorCelda(r, u(c.clave));
        // Counting the earlier messages first makes the check below count only this case's
        // refusals.
        const int antesMensajes = c.mensaje.isEmpty() ? 0 : mensajes(c.mensaje);
        for (int i = 0; i < c.veces; ++i) guion->esperaMensaje(c.mensaje);
        // gValidacionCorrecta is a global the check clears on refusal. It is set true before the
        // write and again after it, so a false from one case cannot be read in another.
        gValidacionCorrecta = true;
        const bool aceptado = MeteValorR(r, u(c.clave), u(c.valor));
        EXPECT_EQ(aceptado, c.veces == 0);
        EXPECT_EQ(gValidacionCorrecta, c.veces == 0);
        if (!c.mensaje.isEmpty()) {
            EXPECT_EQ(mensajes(c.mensaje) - antesMensajes, c.veces);
        }
        if (c.veces > 0) {
            // A refused value leaves the cell exactly as it was before the write.
            EXPECT_EQ(vDameValorCelda(r, u(c.clave)), antes);
        }
        gValidacionCorrecta = true;
    }
}

// Through the producers' editor: refused while the key is another's, the editor stays open
// for the next try; its own key is taken and marks the row and the request changed.
TEST_F(SeccionesApi_, TheEditorIsRefusedAndThenTakesTheRowsOwnKey) {
    auto f = abrir(2);
    const int n = fila(*f, RejillaProductores, "T_CIFNIF", u("B33333333"));
    rejilla(*f, RejillaProductores).ponFilaActual(n);
    // Two scripted attempts. The first tries producer 14's CIF and is refused; the editor stays
    // open. The second keeps the row's own CIF with a new name and is accepted.
    test::EditorGuionado& e =
        abridor.prepara(u("frmMostrarProductores"),
                        {{{u("T_CIFNIF"), u("33333333P")}},
                         {{u("T_CIFNIF"), u("B33333333")}, {u("T_NOMBRE"), u("Nueva")}}});
    // Both messages come from the first attempt, one for each other row holding 33333333P (14 and
    // 15).
    guion->esperaMensaje(kProductorRepetido).esperaMensaje(kProductorRepetido);
    pulsar(*f, RejillaProductores, "ID_Modificar");
    EXPECT_EQ(e.rechazados, 1);
    EXPECT_TRUE(e.aceptado);
    EXPECT_EQ(mensajes(kProductorRepetido), 2);
    EXPECT_EQ(celda(*f, RejillaProductores, n, "T_NOMBRE").toString(), u("Nueva"));
    // Modificado 1 with Existe 1 marks a stored row that was edited, as opposed to a new one.
    EXPECT_EQ(celda(*f, RejillaProductores, n, "Modificado").toInt(), 1);
    EXPECT_EQ(celda(*f, RejillaProductores, n, "Existe").toInt(), 1);
    EXPECT_TRUE(f->estado().datos(RejillaProductores).bCambio);
    EXPECT_TRUE(f->estado().bCambioSolicitud());
    // The change reaches both levels: Guardar on the request toolbar and Deshacer on the
    // producers' toolbar.
    EXPECT_TRUE(on(*f, RejillaSolicitud, "ID_Guardar"));
    EXPECT_TRUE(on(*f, RejillaProductores, "ID_Deshacer"));
}

TEST_F(SeccionesApi_, StoredValuesShowInTheGridsForms) {
    auto f = abrir(2);
    // After loading, the parcels grid stands on its first row.
    EXPECT_EQ(rejilla(*f, RejillaParcelas).filaActual(), 1);
    // Surfaces show with a decimal comma and four decimals: 12.5 becomes "12,5000" and 300 becomes
    // "300,0000".
    EXPECT_EQ(
        vista(*f, RejillaParcelas, fila(*f, RejillaParcelas, "codparc", u("31")), "Superficie"),
        u("12,5000"));
    EXPECT_EQ(
        vista(*f, RejillaParcelas, fila(*f, RejillaParcelas, "codparc", u("32")), "Superficie"),
        u("300,0000"));
    // Request 3 has 3 parcels and 4 producers: 2 of its own plus 15 and 16 from kMas.
    EXPECT_EQ(f->findChild<QLabel*>(u("lbTotalParcelas"))->text(), u("Nº de Parcelas: 3"));
    EXPECT_EQ(f->findChild<QLabel*>(u("lblTotalImportadosProductores2"))->text(),
              u("Nº de Productores: 4"));

    auto g = abrir(3);
    // A nine-character stored number shows as two characters, a slash, two characters, a dash and
    // the rest. 041200001 shows as 04/12-00001, and 0104A1234 as 01/04-A1234.
    EXPECT_EQ(
        vista(*g, RejillaAPIs, fila(*g, RejillaAPIs, "D_API", u("API Uno")), "C_REGISTRO_API"),
        u("04/12-00001"));
    EXPECT_EQ(
        vista(*g, RejillaAPIs, fila(*g, RejillaAPIs, "D_API", u("API Letra")), "C_REGISTRO_API"),
        u("01/04-A1234"));
    // A changed number goes back to the data in stored form.
    MeteValorR(rejilla(*g, RejillaAPIs), u("C_REGISTRO_API"), u("04/13-00009"));
    rejilla(*g, RejillaAPIs).actualizar();
    const int n = fila(*g, RejillaAPIs, "D_API", u("API Letra"));
    // The changed number is stored without separators, while C_REG_API_BD keeps the number that
    // was loaded. The delete case below deletes by that column.
    EXPECT_EQ(celda(*g, RejillaAPIs, n, "C_REGISTRO_API").toString(), u("041300009"));
    EXPECT_EQ(celda(*g, RejillaAPIs, n, "C_REG_API_BD").toString(), u("0104A1234"));
    EXPECT_EQ(celda(*g, RejillaAPIs, n, "Modificado").toInt(), 1);
}

// Ticking Presentado dates the document today; only a stored one becomes changed.
TEST_F(SeccionesApi_, TheDocumentsTickDatesItAndMarksOnlyAStoredDocumentChanged) {
    // Gives request 3 one stored document row, taken from the type 2 skeleton documents.
    base.bd().exec(
        u("INSERT INTO SOL_DOCUMENTOS (CI_SOLICITUD, C_DOCUMENTO) SELECT 3, C_DOCUMENTO "
          "FROM ESQUELETOS_DOCS WHERE C_TIPO_SOLICITUD = '2' LIMIT 1"));
    for (bool guardado : {true, false}) {
        SCOPED_TRACE(guardado);
        auto f = abrir(2);
        // ID_Insertarnuevo starts a new request, so its document rows are not stored (Existe is
        // 0).
        if (!guardado) f->tlbSolicitantes->herramienta(u("ID_Insertarnuevo"))->trigger();
        RejillaTabla& r = rejilla(*f, RejillaDocumentos);
        ASSERT_GT(r.numFilas(), 0);
        r.ponFilaActual(1);
        ASSERT_EQ(celda(*f, RejillaDocumentos, 1, "Existe").toInt(), guardado ? 1 : 0);
        const int presentado = r.posicionColumna(u("Presentado"));
        r.ponColumnaActual(presentado);
        // The tick is written on the current cell of the Presentado column, the way a click sets
        // it.
        r.ponValor(presentado, 1);
        EXPECT_EQ(celda(*f, RejillaDocumentos, 1, "Presentado").toInt(), 1);
        EXPECT_EQ(celda(*f, RejillaDocumentos, 1, "Fecha").toDate(), QDate::currentDate());
        EXPECT_EQ(celda(*f, RejillaDocumentos, 1, "Modificado").toInt(), guardado ? 1 : 0);
        EXPECT_TRUE(f->estado().datos(RejillaDocumentos).bCambio);
        EXPECT_TRUE(f->estado().bCambioSolicitud());
        // Unticking empties the date again. Presentado goes back to 0 in both passes.
        r.ponValor(presentado, 0);
        EXPECT_EQ(celda(*f, RejillaDocumentos, 1, "Presentado").toInt(), 0);
        EXPECT_TRUE(celda(*f, RejillaDocumentos, 1, "Fecha").toString().isEmpty());
    }
}

TEST_F(SeccionesApi_, DeletingARowAsksChecksUseAndDeletesAStoredRowByItsKey) {
    auto f = abrir(2);
    const QString borrarProductor =
        u("¿Desea eliminar definitivamente los datos del Productor seleccionado?");
    RejillaTabla& productores = rejilla(*f, RejillaProductores);
    // A producer that owns a parcel stays; the parcels grid stands on that parcel.
    productores.ponFilaActual(fila(*f, RejillaProductores, "CI_PRODUCTOR", u("13")));
    // Producer 13 is named by parcel 31. The delete is confirmed with "S", then refused as in use,
    // and the producers grid keeps all 4 rows.
    guion->esperaMensaje(borrarProductor, u("S")).esperaMensaje(kEnUso);
    pulsar(*f, RejillaProductores, "ID_Borrar");
    EXPECT_EQ(productores.numFilas(), 4);
    EXPECT_EQ(rejilla(*f, RejillaParcelas).filaActual(),
              fila(*f, RejillaParcelas, "codparc", u("31")));
    // "N" changes nothing.
    const int antes = cambiosBase();
    productores.ponFilaActual(fila(*f, RejillaProductores, "CI_PRODUCTOR", u("16")));
    guion->esperaMensaje(borrarProductor, u("N"));
    pulsar(*f, RejillaProductores, "ID_Borrar");
    EXPECT_EQ(productores.numFilas(), 4);
    EXPECT_EQ(cambiosBase(), antes);
    // A row never stored leaves the grid with no statement.
    productores.ponPermitirAnadir(true);
    productores.ponFilaActual(kLineaNueva);
    MeteValorR(productores, u("T_NOMBRE"), u("Nuevo"));
    // Leaving the new-row line for row 1 makes the typed row a fifth row, which is then found by
    // its name.
    productores.ponFilaActual(1);
    productores.ponFilaActual(fila(*f, RejillaProductores, "T_NOMBRE", u("Nuevo")));
    ASSERT_EQ(productores.numFilas(), 5);
    guion->esperaMensaje(borrarProductor, u("S"));
    pulsar(*f, RejillaProductores, "ID_Borrar");
    EXPECT_EQ(productores.numFilas(), 4);
    EXPECT_EQ(cambiosBase(), antes);
    // A stored UHC no parcel names goes from the table at once.
    rejilla(*f, RejillaUHC).ponFilaActual(fila(*f, RejillaUHC, "D_UHC", u("riego")));
    guion->esperaMensaje(u("¿Desea eliminar definitivamente los datos de la UHC seleccionada?"),
                         u("S"));
    pulsar(*f, RejillaUHC, "ID_Borrar");
    // UHC 8 "riego" goes at once, leaving Única, 6 and 7: 3 of request 3's 4 UHCs.
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM SOL_UHCS WHERE CI_SOLICITUD = 3 AND CI_UHC = 8"), 0);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM SOL_UHCS WHERE CI_SOLICITUD = 3"), 3);
    EXPECT_EQ(fila(*f, RejillaUHC, "D_UHC", u("riego")), 0);
}

TEST_F(SeccionesApi_, AMemberGroupingIsDeletedByItsStoredNumberAndTheOnlyRowWithoutChoosingIt) {
    const QString pregunta = u("¿Desea eliminar definitivamente los datos de la API seleccionada?");
    auto f = abrir(3);
    RejillaTabla& r = rejilla(*f, RejillaAPIs);
    r.ponFilaActual(fila(*f, RejillaAPIs, "D_API", u("API Uno")));
    // The shown number is changed before the delete. The delete still removes the stored 041200001
    // by C_REG_API_BD.
    MeteValorR(r, u("C_REGISTRO_API"), u("04/12-00009"));
    guion->esperaMensaje(pregunta, u("S"));
    pulsar(*f, RejillaAPIs, "ID_Borrar");
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM SOL_APIS_UNION WHERE CI_SOLICITUD = 4 AND "
                     "C_REGISTRO_API = '041200001'"),
              0);
    // Union 4 drops from three members to two, in the table and in the grid.
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM SOL_APIS_UNION WHERE CI_SOLICITUD = 4"), 2);
    EXPECT_EQ(r.numFilas(), 2);

    // Union 8 has one member grouping: deleted with no row chosen, the section unchanged.
    guion->esperaMensaje(u("descartar estos cambios"), u("S"));
    // ID_Ultimo lands on request 8, whose only member is "API Sola".
    f->tlbSolicitantes->herramienta(u("ID_Ultimo"))->trigger();
    ASSERT_EQ(f->texto(u("fpCodigo")), u("8"));
    ASSERT_EQ(r.numFilas(), 1);
    // The section is forced into a changed, editing state, so the check below shows that the
    // delete clears it.
    f->estado().datos(RejillaAPIs).bCambio = true;
    f->estado().PonerEstadoRejilla(BarraEdicion, RejillaAPIs);
    // Row 0 is current, so no row is chosen. The only row is deleted anyway.
    r.ponFilaActual(0);
    guion->esperaMensaje(pregunta, u("S"));
    pulsar(*f, RejillaAPIs, "ID_Borrar");
    EXPECT_EQ(r.numFilas(), 0);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM SOL_APIS_UNION WHERE CI_SOLICITUD = 8"), 0);
    // After the delete, the section is no longer changed and Deshacer is disabled.
    EXPECT_FALSE(f->estado().datos(RejillaAPIs).bCambio);
    EXPECT_FALSE(on(*f, RejillaAPIs, "ID_Deshacer"));
}

// Modify locks a UHC's description while a parcel names it; insert and view never do. A
// cancelled insert leaves no row and the flag as it was; a double click shows the row.
TEST_F(SeccionesApi_, TheDetailEditorsOfTheToolbarsAndTheDoubleClick) {
    auto f = abrir(2);
    RejillaTabla& productores = rejilla(*f, RejillaProductores);
    // An editor with no attempts is cancelled.
    test::EditorGuionado& nuevo = abridor.prepara(u("frmMostrarProductores"), {});
    pulsar(*f, RejillaProductores, "ID_Insertarnuevo");
    EXPECT_EQ(nuevo.modoMostrado, ModoDetalle::Nuevo);
    // A cancelled insert leaves the 4 rows and sets no change flag on the section or the request.
    // Guardar stays disabled.
    EXPECT_EQ(productores.numFilas(), 4);
    EXPECT_FALSE(f->estado().datos(RejillaProductores).bCambio);
    EXPECT_FALSE(f->estado().bCambioSolicitud());
    EXPECT_FALSE(on(*f, RejillaSolicitud, "ID_Guardar"));

    RejillaTabla& uhc = rejilla(*f, RejillaUHC);
    const int filas = uhc.numFilas();

    // Única is named by a parcel, so modifying it locks the description (LetCapar true). riego is
    // named by none, so LetCapar is false.
    for (const auto& [nombre, capar] : {std::pair{"Única", true}, std::pair{"riego", false}}) {
        uhc.ponFilaActual(fila(*f, RejillaUHC, "D_UHC", u(nombre)));
        test::EditorGuionado& e = abridor.prepara(u("frmMostrarUHC"), {});
        pulsar(*f, RejillaUHC, "ID_Modificar");
        EXPECT_EQ(e.modoMostrado, ModoDetalle::Cambiar);
        EXPECT_EQ(e.miembros[u("LetCapar")], QVariant(capar)) << nombre;
    }
    // One accepted attempt with the description "NUEVA".
    test::EditorGuionado& alta = abridor.prepara(u("frmMostrarUHC"), {{{u("D_UHC"), u("NUEVA")}}});
    pulsar(*f, RejillaUHC, "ID_Insertarnuevo");
    EXPECT_TRUE(alta.aceptado);
    // The insert never sets LetCapar at all.
    EXPECT_FALSE(alta.miembros.count(u("LetCapar")));
    EXPECT_EQ(uhc.numFilas(), filas + 1);
    // The new UHC is appended as the last row and marked in Modificada, which is this section's
    // flag column.
    EXPECT_EQ(celda(*f, RejillaUHC, filas + 1, "Modificada").toInt(), 1);
    EXPECT_TRUE(f->estado().datos(RejillaUHC).bAlta);
    EXPECT_TRUE(f->estado().datos(RejillaUHC).bCambio);
    EXPECT_TRUE(on(*f, RejillaSolicitud, "ID_Guardar"));

    // The double click opens the parcels editor in view mode, with row 2 current and the request
    // code 3.
    rejilla(*f, RejillaParcelas).ponFilaActual(2);
    test::EditorGuionado& ver = abridor.prepara(u("frmMostrarParcelas"), {});
    rejilla(*f, RejillaParcelas).eventos().dobleClic();
    EXPECT_EQ(ver.modoMostrado, ModoDetalle::Ver);
    EXPECT_EQ(ver.filaAlMostrar, 2);
    EXPECT_EQ(ver.miembros[u("LetCodSolicitud")].toString(), u("3"));
}

// Enter on the new-row line of a changed section moves to row 1, as the keyboard sends it.
TEST_F(SeccionesApi_, EnterOnTheNewRowLineOfAChangedSectionGoesToTheFirstRow) {
    auto f = abrir(2);
    // Key events only reach the grid while the window is shown and active. Tab 2 holds the UHCs
    // grid.
    f->show();
    QApplication::setActiveWindow(f.get());
    f->vsSolicitudes->setCurrentIndex(2);
    RejillaTabla& r = rejilla(*f, RejillaUHC);
    r.setFocus();
    QApplication::processEvents();
    for (bool cambio : {false, true}) {
        r.ponPermitirAnadir(true);
        r.ponFilaActual(kLineaNueva);
        // The section's change flag is set directly. With false, Enter keeps the new-row line;
        // with true, Enter moves to row 1.
        f->estado().datos(RejillaUHC).bCambio = cambio;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(r.filaActual(), cambio ? 1 : kLineaNueva) << cambio;
    }
    f->close();
}

TEST_F(SeccionesApi_, RefreshReloadsAtOnceAndDeleteAllKeepsProducersWithParcels) {
    // Parcel 33 loses its producer, so after delete-all only producers 13 and 14 are expected to
    // stay.
    base.bd().exec(u("UPDATE SOL_PARCELAS_API SET CI_PRODUCTOR = NULL WHERE CI_PARCELA = 33"));
    auto f = abrir(2);
    RejillaTabla& uhc = rejilla(*f, RejillaUHC);
    uhc.ponFilaActual(1);
    MeteValorR(uhc, u("T_OBSERVACIONES"), u("Cambiada"));
    ASSERT_TRUE(f->estado().datos(RejillaUHC).bCambio);
    // Actualizar reloads at once, without asking, and drops the unsaved observation.
    pulsar(*f, RejillaUHC, "ID_Actualizar");
    EXPECT_FALSE(f->estado().datos(RejillaUHC).bCambio);
    EXPECT_EQ(fila(*f, RejillaUHC, "T_OBSERVACIONES", u("Cambiada")), 0);

    // Refused while the request has unsaved changes.
    guion->esperaMensaje(kGuardarAntes);
    pulsar(*f, RejillaProductores, "ID_BORRARTODO");
    // Checks that the refusal message was shown.
    guion->verificar();
    // Putting the request toolbar back in navigation state means there are no unsaved changes, so
    // delete-all goes ahead.
    f->estado().PonerEstadoRejilla(BarraNavegacion, RejillaSolicitud);
    guion->esperaMensaje(u("¿Desea eliminar todos los productores?"), u("S"));
    pulsar(*f, RejillaProductores, "ID_BORRARTODO");
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM SOL_PRODUCTORES_API WHERE CI_SOLICITUD = 3"), 2);
    EXPECT_EQ(rejilla(*f, RejillaProductores).numFilas(), 2);
    EXPECT_GT(fila(*f, RejillaProductores, "CI_PRODUCTOR", u("13")), 0);
    EXPECT_GT(fila(*f, RejillaProductores, "CI_PRODUCTOR", u("14")), 0);

    // All three parcels of request 3 go, from the table and from the grid.
    guion->esperaMensaje(u("¿Desea eliminar todas las parcelas"), u("S"));
    pulsar(*f, RejillaParcelas, "ID_BORRARTODO");
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM SOL_PARCELAS_API WHERE CI_SOLICITUD = 3"), 0);
    EXPECT_EQ(rejilla(*f, RejillaParcelas).numFilas(), 0);
    // An empty grid: nothing is asked.
    pulsar(*f, RejillaParcelas, "ID_BORRARTODO");
}

// 30 producers from a filled template; the parcels' import needs the request saved first.
TEST_F(SeccionesApi_, ImportedProducersShowFirstRowCurrentAndTheRequestEdited) {
    const QString ruta = base.carpeta().fichero(u("productores.txt"));
    QStringList lineas = cabeceraPlantilla(*tipoPlantilla(1));
    // Each line's letter is letters[numero % 23]. For i = 1, 20000001 % 23 = 6, so the CIF is
    // "20000001Y".
    const char* const letras = "TRWAGMYFPDXBNJZSQVHLCKE";
    for (int i = 1; i <= 30; ++i) {
        const int numero = 20000000 + i;
        lineas << u("F\t%1%2\tNOMBRE %3\tAPELLIDO\tSEGUNDO\tCALLE 1\t41001\t41\t905\t\t\tS")
                      .arg(numero)
                      .arg(QLatin1Char(letras[numero % 23]))
                      .arg(i);
    }
    QFile fichero(ruta);
    ASSERT_TRUE(fichero.open(QIODevice::WriteOnly));
    fichero.write((lineas.join(u("\r\n")) + u("\r\n")).toLatin1());
    fichero.close();

    auto f = abrir(2);
    // The unsaved change refuses the parcels import, but the producers import below still runs.
    editar(*f);
    guion->esperaMensaje(
        u("Para importar los datos de parcelas, debe guardar antes los datos de "
          "la solicitud."));
    pulsar(*f, RejillaParcelas, "ID_Importar");
    guion->verificar();

    guion->esperaMensaje(u("Se procederá a importar"), u("S"))
        .esperaFicheroAbrir(ruta)
        .esperaMensaje(u("La importación de los datos se ha realizado correctamente."));
    pulsar(*f, RejillaProductores, "ID_Importar");
    guion->verificar();
    RejillaTabla& r = rejilla(*f, RejillaProductores);
    // The 4 producers already present plus 30 imported make 34 rows, with row 1 current.
    EXPECT_EQ(r.numFilas(), 34);
    EXPECT_EQ(r.filaActual(), 1);
    const DatosSeccion& d = f->estado().datos(RejillaProductores);
    EXPECT_TRUE(d.bCambio);
    EXPECT_TRUE(d.bAlta);
    EXPECT_TRUE(on(*f, RejillaProductores, "ID_Deshacer"));
    EXPECT_TRUE(on(*f, RejillaSolicitud, "ID_Guardar"));
    EXPECT_EQ(f->findChild<QLabel*>(u("lblTotalImportadosProductores2"))->text(),
              u("Nº de Productores: 34"));
}

TEST_F(SeccionesApi_, ParcelsImportIntoTheGridOfASavedRequest) {
    const QString ruta = plantillaUnaParcela();
    ASSERT_FALSE(ruta.isEmpty());

    auto f = abrir(2);
    guion->esperaMensaje(u("Se procederá a importar"), u("S"))
        .esperaFicheroAbrir(ruta)
        .esperaMensaje(u("La importación de los datos se ha realizado correctamente."));
    pulsar(*f, RejillaParcelas, "ID_Importar");
    guion->verificar();
    // The 3 stored parcels plus the one from the template make 4 rows.
    EXPECT_EQ(rejilla(*f, RejillaParcelas).numFilas(), 4);
    EXPECT_EQ(rejilla(*f, RejillaParcelas).filaActual(), 1);
    EXPECT_TRUE(f->estado().datos(RejillaParcelas).bAlta);
    EXPECT_TRUE(f->estado().bCambioSolicitud());
}

// The import that takes a grouping past the 9999 parcels the export file can number says so
// at once; the rows are taken all the same. One parcel short of it nothing more is said.
TEST_F(SeccionesApi_, AnImportPast9999ParcelsWarnsThatTheRequestCannotBeExported) {
    const QString ruta = plantillaUnaParcela();
    ASSERT_FALSE(ruta.isEmpty());
    const QString aviso =
        u("La solicitud tiene más de 9999 parcelas y el fichero de exportación sólo puede "
          "numerar 9999. La solicitud se puede guardar, pero no exportar, mientras tenga más de "
          "9999 parcelas.");
    // With 9998 stored, the import brings 9999 parcels and nothing more is said. With 9999 stored,
    // it brings 10000 and the warning follows the success message.
    for (const int guardadas : {9998, 9999}) {
        SCOPED_TRACE(guardadas);
        base.bd().exec(u("DELETE FROM SOL_PARCELAS_API WHERE CI_SOLICITUD = 3"));
        // The recursive CTE yields n = 1..guardadas, giving one parcel of producer 14 per n.
        base.bd().execute(
            u("INSERT INTO SOL_PARCELAS_API (CI_SOLICITUD, CI_PARCELA, C_PROVINCIA, "
              "C_MUNICIPIO, C_POLIGONO, C_PARCELA, RECINTO, N_SUPERFICIE, C_UNIDAD, "
              "CI_PRODUCTOR) WITH RECURSIVE k(n) AS (VALUES (1) UNION ALL SELECT n + 1 FROM k "
              "WHERE n < ?) SELECT 3, n, 41, 905, 1, n, '1', 1, 'HAS.', 14 FROM k"),
            {guardadas});
        auto f = abrir(2);
        guion->esperaMensaje(u("Se procederá a importar"), u("S"))
            .esperaFicheroAbrir(ruta)
            .esperaMensaje(u("La importación de los datos se ha realizado correctamente."));
        if (guardadas == 9999) guion->esperaMensaje(aviso);
        pulsar(*f, RejillaParcelas, "ID_Importar");
        guion->verificar();
        EXPECT_EQ(rejilla(*f, RejillaParcelas).numFilas(), guardadas + 1);
    }
}

TEST_F(SeccionesApi_, TemplatesAtAnyTimeDownloadsOnlyOfASavedRequestWithRows) {
    // With no producers stored, the producers download below has nothing to write and says so.
    base.bd().exec(u("DELETE FROM SOL_PRODUCTORES_API WHERE CI_SOLICITUD = 3"));
    const QString carpeta = base.carpeta().ruta();
    auto f = abrir(2);
    editar(*f);
    // With the request edited, the parcel data download is refused, while the template below is
    // still created.
    guion->esperaMensaje(kGuardarAntes);
    pulsar(*f, RejillaParcelas, "ID_DescargarDatosPar");
    guion->esperaCarpeta(carpeta).esperaDocumento({}).esperaMensaje(
        u("La plantilla de Productores se ha descargado correctamente"));
    pulsar(*f, RejillaProductores, "ID_CREARPLANTILLA");
    guion->verificar();

    // Navigation state stands for a request without unsaved changes, so downloads are allowed
    // again.
    f->estado().PonerEstadoRejilla(BarraNavegacion, RejillaSolicitud);
    guion->esperaMensaje(u("No existen Productores dados de alta."));
    pulsar(*f, RejillaProductores, "ID_DescargarDatosProd");
    guion->esperaCarpeta(carpeta).esperaDocumento({}).esperaMensaje(
        u("Los datos de Parcelas se han descargado correctamente"));
    pulsar(*f, RejillaParcelas, "ID_DescargarDatosPar");
    guion->verificar();
    QDir dir(carpeta);
    // The parcel data file is named with the holder's CIF, G33333333.
    EXPECT_FALSE(dir.entryList({u("*G33333333*")}).isEmpty());
}

// The parcels' template and download over a file of that name the user filled: asked, "No"
// keeps it byte for byte, "Sí" replaces it.
TEST_F(SeccionesApi_, AFilledParcelsTemplateIsReplacedOnlyWhenTheUserSaysSo) {
    // A temporary folder distinct from base's, so only the files written here are in it.
    QTemporaryDir dir;
    auto f = abrir(2);
    const struct {
        const char* herramienta;
        const char* fichero;
        const char* exito;
    } casos[] = {
        {"ID_CREARPLANTILLA", "PA_API.xls",
         "La plantilla de Parcelas se ha descargado correctamente"},
        {"ID_DescargarDatosPar", "PA_APIG33333333.xls",
         "Los datos de Parcelas se han descargado correctamente"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.fichero);
        const QString nombre = u(c.fichero);
        const QString ruta = dir.filePath(nombre);
        // The content that a user-filled file has, used to check that "N" keeps it byte for byte.
        const QByteArray rellena = "Plantilla\r\n41\t905\t1\t2\t3\tHAS.\t14\t1\r\n";
        ASSERT_TRUE(test::escribirFichero(ruta, rellena));
        // The question names the existing file.
        const QString pregunta = u("Ya existe el fichero «") + nombre + u("»");
        guion->esperaCarpeta(dir.path())
            .esperaMensaje(pregunta, u("N"))
            .esperaMensaje(u("El usuario ha cancelado la operación."));
        pulsar(*f, RejillaParcelas, c.herramienta);
        guion->verificar();
        EXPECT_EQ(test::leerFichero(ruta), rellena);
        // Only the one filled file is in the folder: "N" writes nothing beside it.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{nombre});

        guion->esperaCarpeta(dir.path())
            .esperaMensaje(pregunta, u("S"))
            .esperaDocumento(nombre)
            .esperaMensaje(u(c.exito));
        pulsar(*f, RejillaParcelas, c.herramienta);
        guion->verificar();
        // After "S", the file begins with the template title in ANSI, followed by CRLF.
        EXPECT_TRUE(
            test::leerFichero(ruta).startsWith(text::aAnsi(tipoPlantilla(2)->titulo) + "\r\n"));
        // Removing the file keeps the next case's single-file check to its own file.
        ASSERT_TRUE(QFile::remove(ruta));
    }
}

// Alt with a tool's letter, as the keyboard sends it to the window: the section that holds the
// focus answers; a tab's letter ("&Documentación") is the tab's from anywhere, and undoing a
// section ("Des&hacer") has a letter of its own.
TEST_F(SeccionesApi_, TheAltKeysOfTheSectionToolsGoToTheFocusedSection) {
    auto f = abrir(2);
    f->show();
    QApplication::setActiveWindow(f.get());
    // Alt keys are sent to the window handle, as the keyboard sends them, not to a particular
    // widget.
    const auto alt = [&](Qt::Key tecla) {
        QTest::keyClick(f->windowHandle(), tecla, Qt::AltModifier);
    };
    const auto enfocar = [&](QWidget* w) {
        QApplication::setActiveWindow(f.get());
        w->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), w);
    };
    // With focus on a request field, Alt+D opens tab 3 and Alt+P opens tab 2.
    enfocar(f->control<QWidget>("fpNombre"));
    alt(Qt::Key_D);
    EXPECT_EQ(f->vsSolicitudes->currentIndex(), 3);
    alt(Qt::Key_P);
    EXPECT_EQ(f->vsSolicitudes->currentIndex(), 2);
    // The UHCs and the parcels share the tab.
    for (const auto& [n, editor] : {std::pair{RejillaUHC, "frmMostrarUHC"},
                                    std::pair{RejillaParcelas, "frmMostrarParcelas"}}) {
        enfocar(&rejilla(*f, n));
        test::EditorGuionado& nuevo = abridor.prepara(u(editor), {});
        alt(Qt::Key_V);
        EXPECT_EQ(nuevo.modoMostrado, ModoDetalle::Nuevo) << editor;
        rejilla(*f, n).ponFilaActual(1);
        test::EditorGuionado& cambio = abridor.prepara(u(editor), {});
        alt(Qt::Key_O);
        EXPECT_EQ(cambio.modoMostrado, ModoDetalle::Cambiar) << editor;
    }
    // Exactly four editors open, in focus order, so only the focused section answered each key.
    EXPECT_EQ(abridor.abiertos, (QStringList{u("frmMostrarUHC"), u("frmMostrarUHC"),
                                             u("frmMostrarParcelas"), u("frmMostrarParcelas")}));
    RejillaTabla& uhc = rejilla(*f, RejillaUHC);
    uhc.ponFilaActual(1);
    // An unsaved UHC change. Alt+D still switches to tab 3 and keeps the change.
    MeteValorR(uhc, u("T_OBSERVACIONES"), u("Cambiada"));
    enfocar(&uhc);
    alt(Qt::Key_D);
    EXPECT_EQ(f->vsSolicitudes->currentIndex(), 3);
    EXPECT_NE(fila(*f, RejillaUHC, "T_OBSERVACIONES", u("Cambiada")), 0);
    f->vsSolicitudes->setCurrentIndex(2);
    enfocar(&uhc);
    // No beep so far, so each Alt key has been taken by something.
    EXPECT_EQ(guion->pitidos(), 0);
    guion->esperaMensaje(u("descartar estos cambios"), u("S"));
    // Alt+H undoes the focused section after the discard question. The tab stays 2 and the
    // observation is gone.
    alt(Qt::Key_H);
    guion->verificar();
    EXPECT_EQ(f->vsSolicitudes->currentIndex(), 2);
    EXPECT_EQ(fila(*f, RejillaUHC, "T_OBSERVACIONES", u("Cambiada")), 0);
}
