// The main toolbar of the operator request editor: navigation, commands, listings, printing.
#include "app/BorrarSolicitud.h"
#include "app/Globales.h"
#include "common/DigitoControl.h"
#include "operator/BarraPrincipal.h"
#include "operator/CargaSecciones.h"
#include "operator/ui/SeccionRejilla.h"
#include "operator/ui/frmRegistroOperador.h"
#include "platform/widgets/BarraHerramientas.h"
#include "platform/widgets/RejillaTabla.h"
#include "support/BaseAbierta.h"
#include "support/EditorGuion.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using namespace pi;
using namespace pi::numero_rejilla;

namespace {

// The message texts the script is told to expect, or to answer, across these tests.
const QString kApi = QStringLiteral("IMPORTANTE: El operador que desea dar de alta, ¿es una API?");
const QString kModalidad = QStringLiteral("La Solicitud es de");
const QString kGuardarAntes =
    QStringLiteral("Debe guardar los cambios antes de ejecutar esta acción.");
const QString kAvisoImprimir = QStringLiteral("IMPORTANTE: Si ha registrado algún cambio");
const QString kSinDatos = QStringLiteral("No existen datos que mostrar en el informe");

// Records report calls instead of showing them. bExistenDatosInforme logs each question and
// answers from parcelas for "exp" and from productores for any other kind.
class InformesGrabados : public InformesEditor {
  public:
    void mostrarImpreso(const Impreso& i) override { impresos.push_back(i); }
    bool bExistenDatosInforme(const QString& tipo) override {
        llamadas << QStringLiteral("bExistenDatosInforme(%1)").arg(tipo);
        return tipo == QLatin1String("exp") ? parcelas : productores;
    }
    void MostrarInformeExplotaciones() override { llamadas << QStringLiteral("Explotaciones"); }
    void MostrarInformeExplotacionesOriginal() override {
        llamadas << QStringLiteral("ExplotacionesOriginal");
    }
    void MostrarInformeRecintos() override { llamadas << QStringLiteral("Recintos"); }
    void TodasExplotaciones() override { llamadas << QStringLiteral("TodasExplotaciones"); }

    std::vector<Impreso> impresos;
    QStringList llamadas;
    bool parcelas = true;
    bool productores = true;
};

// Logs each window command. PreguntasInicio also runs the form's own start questions, so a test
// that triggers it must script their answers first.
class VentanaGrabada : public VentanaBarraPrincipal {
  public:
    explicit VentanaGrabada(frmRegistroOperador& f) : f_(f) {}
    void PreguntasInicio() override {
        llamadas << QStringLiteral("PreguntasInicio");
        f_.PreguntasInicio();
    }
    void MostrarPrimeraPestana() override { llamadas << QStringLiteral("MostrarPrimeraPestana"); }
    void Salir() override { llamadas << QStringLiteral("Salir"); }
    void Acercade() override { llamadas << QStringLiteral("Acercade"); }
    void Compactar() override { llamadas << QStringLiteral("Compactar"); }
    QStringList llamadas;

  private:
    frmRegistroOperador& f_;
};

// The editor on the sample requests (kind "O": codes 1 and 5), its toolbar
// rules run over recording stand-ins of the save, the reports and the window.
class Principal : public ::testing::Test {
  protected:
    // Sets the request type to 1. When a script loads the sample data, it also sets technical
    // service 7 to type C.
    explicit Principal(const char* script = "db/solicitudes.sql") : base(script) {
        gTipoSolicitud = 1;
        if (script)
            base.bd().exec(QStringLiteral(
                "UPDATE SOL_SERVICIOS_TECNICOS SET T_TIPO = 'C' WHERE CI_SERTEC = 7"));
    }
    // Resets the two globals these tests set or change.
    ~Principal() override {
        gTipoSolicitud = 0;
        gDigitoControl = {};
    }

    // Stops reloj1 right after loading, so the form's timer cannot ask anything the test has not
    // scripted.
    void abrir(const char* tipo = "O") {
        f = std::make_unique<frmRegistroOperador>();
        f->tipoActividad(QString::fromLatin1(tipo));
        f->Nombre_Tipo_Solicitud(QStringLiteral("Solicitud de Inscripción de Operador"));
        f->Form_Load();
        f->reloj1->stop();
        ventana = std::make_unique<VentanaGrabada>(*f);
        c = std::make_unique<ComandosPrincipales>(f->estado(), *f, guardado, f->secciones(),
                                                  informes, *ventana);
    }
    // The key goes to the toolbar handler exactly as given.
    void clic(const char* clave) { c->tlbSolicitantes_ToolClick(QString::fromUtf8(clave)); }
    bool on(const char* h) {
        return f->tlbSolicitantes->herramientaHabilitada(QString::fromLatin1(h));
    }
    QString codigo() { return f->texto(QStringLiteral("fpCodigo")); }
    int fila() { return f->jgrSolicitudes->filaActual(); }
    // In the order first, previous, next, last.
    std::vector<bool> navegacion() {
        return {on("ID_Primerregistro"), on("ID_Fila_Anterior"), on("ID_Fila_Siguiente"),
                on("ID_Ultimo")};
    }
    // Answers "N" to the API question and "I" to the modality question, in that order.
    void preguntasInicio() {
        guion->esperaMensaje(kApi, QStringLiteral("N"))
            .esperaMensaje(kModalidad, QStringLiteral("I"));
    }

    test::BaseAbierta base;
    test::GuionInstalado guion;
    test::GuardadoGrabado guardado;
    InformesGrabados informes;
    std::unique_ptr<frmRegistroOperador> f;
    std::unique_ptr<VentanaGrabada> ventana;
    std::unique_ptr<ComandosPrincipales> c;
};

class PrincipalVacia : public Principal {
  protected:
    // No script is given, which also skips the technical-service update.
    PrincipalVacia() : Principal(nullptr) {}
};

}  // namespace

TEST_F(Principal, NavigationMovesTheListAndEnablesTheToolsByRow) {
    abrir();
    // One more stored request makes a middle row.
    base.bd().exec(QStringLiteral(
        "INSERT INTO SOLICITUDES (Id, CI_SOLICITUD, C_TIPO_SOLICITUD, T_TIPO_ACTIVIDAD, "
        "T_CIFNIF_TIT) VALUES (106, 6, '1', 'O', 'B66666666')"));
    // Reloads the list so the new request shows as a third row, between codes 1 and 5 in the order
    // 1, 5, 6.
    CargarListaSolicitudes(f->estado(), *f);
    ASSERT_EQ(f->jgrSolicitudes->numFilas(), 3);
    struct Paso {
        const char* clave;
        int fila;
        std::vector<bool> herramientas;
    };
    EXPECT_EQ(fila(), 1);
    EXPECT_EQ(navegacion(), (std::vector<bool>{false, false, true, true}));
    // For example, from row 1 "next" goes to row 2 and turns all four tools on. "Last" goes to row
    // 3 and turns next and last off. A further "next" stays on row 3.
    for (const Paso& p : {Paso{"ID_Fila_Siguiente", 2, {true, true, true, true}},
                          Paso{"ID_Ultimo", 3, {true, true, false, false}},
                          Paso{"ID_Fila_Siguiente", 3, {true, true, false, false}},
                          Paso{"ID_Fila_Anterior", 2, {true, true, true, true}},
                          Paso{"ID_Primerregistro", 1, {false, false, true, true}}}) {
        SCOPED_TRACE(p.clave);
        clic(p.clave);
        EXPECT_EQ(fila(), p.fila);
        EXPECT_EQ(codigo(), QStringList({"1", "5", "6"}).at(p.fila - 1));
        EXPECT_EQ(navegacion(), p.herramientas);
        // Moving never marks the request as changed.
        EXPECT_FALSE(f->estado().bCambioSolicitud());
    }
    // No message is shown while moving.
    EXPECT_TRUE(guion->llamadas().empty());
}

TEST_F(Principal, NavigationIsRefusedWhileTheHeaderOrASectionIsUnsaved) {
    abrir();
    clic("ID_Ultimo");
    // Case 0 changes a header text; case 1 marks only the UHC section as changed. In both cases
    // each of the four moves is refused with one message, and the code stays 5.
    for (int caso = 0; caso < 2; ++caso) {
        if (caso == 0)
            f->ponTexto(QStringLiteral("fpNombre"), QStringLiteral("OTRO NOMBRE"));
        else {
            f->estado().datos(RejillaUHC).bCambio = true;
            f->estado().MarcarCambio();
        }
        ASSERT_TRUE(f->estado().bCambioSolicitud());
        for (const char* k :
             {"ID_Primerregistro", "ID_Fila_Anterior", "ID_Fila_Siguiente", "ID_Ultimo"}) {
            guion->esperaMensaje(kGuardarAntes);
            clic(k);
            EXPECT_EQ(codigo(), QStringLiteral("5")) << k;
        }
        // Clears the flag so the next case starts with no change.
        f->estado().bCambioSolicitud() = false;
    }
}

TEST_F(Principal, ANewRequestEnablesTheWayBackAndGoesBackToTheLastStoredRequest) {
    abrir();
    preguntasInicio();
    // With codes 1 and 5 stored, the new request gets code 6. Next and last turn off, and first
    // and previous stay on.
    clic("ID_Insertarnuevo");
    EXPECT_TRUE(f->estado().bAltaSolicitud());
    EXPECT_EQ(codigo(), QStringLiteral("6"));
    EXPECT_EQ(navegacion(), (std::vector<bool>{true, true, false, false}));
    EXPECT_EQ(ventana->llamadas, (QStringList{QStringLiteral("MostrarPrimeraPestana"),
                                              QStringLiteral("PreguntasInicio")}));
    EXPECT_TRUE(f->marcado(QStringLiteral("Option1")));
    // The start questions' answers are the user's: they may be saved or undone, not left.
    f->estado().bCambioSolicitud() = false;
    clic("ID_Fila_Anterior");
    EXPECT_FALSE(f->estado().bAltaSolicitud());
    // Code 5 is the second of the two stored rows.
    EXPECT_EQ(fila(), 2);
    EXPECT_EQ(codigo(), QStringLiteral("5"));
}

// With nothing stored, the new request gets code 1 and every navigation tool stays off.
TEST_F(PrincipalVacia, ANewRequestOverNoneOrOneStoredRequestLeavesTheWayBackAsTheListAllows) {
    abrir();
    preguntasInicio();
    clic("ID_Insertarnuevo");
    EXPECT_EQ(navegacion(), (std::vector<bool>{false, false, false, false}));
    EXPECT_EQ(codigo(), QStringLiteral("1"));
}

TEST_F(Principal, SavingShowsItsMessageOnlyWhenTheSaveSucceeded) {
    abrir();
    // A failed save shows no message and leaves the disabled section bar as it was. A successful
    // one shows its message and enables the bar again.
    f->ponBarraHabilitada(RejillaServTecnicos, false);
    guardado.todoGuardado = false;
    clic("ID_Guardar");
    EXPECT_TRUE(guion->llamadas().empty());
    EXPECT_FALSE(f->seccion(RejillaServTecnicos)->barra()->isEnabled());
    guardado.todoGuardado = true;
    guion->esperaMensaje(QStringLiteral("Los datos se han guardado correctamente."));
    clic("ID_Guardar");
    EXPECT_TRUE(f->seccion(RejillaServTecnicos)->barra()->isEnabled());
}

TEST_F(Principal, RefreshAsksOnlyWithChangesAndReloadsOnYes) {
    abrir();
    // With no change there is no question. After a change, "N" keeps the edited text, and "S"
    // reloads it and leaves nothing to save.
    clic("ID_Actualizar");
    EXPECT_TRUE(guion->llamadas().empty());
    f->ponTexto(QStringLiteral("fpNombre"), QStringLiteral("OTRO NOMBRE"));
    guion->esperaMensaje(QStringLiteral("¿Desea actualizar?."), QStringLiteral("N"));
    clic("ID_Actualizar");
    EXPECT_EQ(f->texto(QStringLiteral("fpNombre")), QStringLiteral("OTRO NOMBRE"));
    guion->esperaMensaje(QStringLiteral("¿Desea actualizar?."), QStringLiteral("S"))
        .esperaMensaje(QStringLiteral("Los datos han sido actualizados."));
    clic("ID_Actualizar");
    EXPECT_NE(f->texto(QStringLiteral("fpNombre")), QStringLiteral("OTRO NOMBRE"));
    EXPECT_FALSE(f->estado().bCambioSolicitud());
    EXPECT_FALSE(on("ID_Guardar"));
    EXPECT_FALSE(f->estado().bActualizando);
}

TEST_F(Principal, ExportValidatesFirstAndRefusesUnsavedChangesOnlyWhenTheDataPass) {
    abrir();
    f->estado().bCambioSolicitud() = true;
    // Validation runs first. Invalid data stop everything there; valid data with unsaved changes
    // get the refusal message. Only without changes does ComprobarSolicitud(1) follow.
    guardado.datosValidos = false;
    clic("ID_Exportardatos");
    EXPECT_EQ(guardado.llamadas, QStringList{QStringLiteral("bValidarDatosSolicitud")});
    guardado.datosValidos = true;
    guardado.llamadas.clear();
    guion->esperaMensaje(kGuardarAntes);
    clic("ID_ExportardatosPAVEZA");
    EXPECT_EQ(guardado.llamadas, QStringList{QStringLiteral("bValidarDatosSolicitud")});
    f->estado().bCambioSolicitud() = false;
    guardado.llamadas.clear();
    clic("ID_Exportardatos");
    EXPECT_EQ(guardado.llamadas, (QStringList{QStringLiteral("bValidarDatosSolicitud"),
                                              QStringLiteral("ComprobarSolicitud(1)")}));
}

TEST_F(Principal, PrintingWarnsFirstAndPrintsWithUnsavedChanges) {
    abrir();
    // Printing works the same with and without unsaved changes: the warning first, then validation
    // and ComprobarSolicitud(0).
    for (bool cambio : {false, true}) {
        f->estado().bCambioSolicitud() = cambio;
        guardado.llamadas.clear();
        informes.impresos.clear();
        guion->esperaMensaje(kAvisoImprimir);
        clic("ID_Anexo");
        EXPECT_EQ(guardado.llamadas, (QStringList{QStringLiteral("bValidarDatosSolicitud"),
                                                  QStringLiteral("ComprobarSolicitud(0)")}));
        guion->esperaMensaje(kAvisoImprimir);
        clic("ID_AnexoIX");
        ASSERT_EQ(informes.impresos.size(), 1u);
        EXPECT_EQ(informes.impresos[0].disenador, QStringLiteral("rptCeseOperador"));
    }
    // Refused data print nothing.
    guardado.datosValidos = false;
    // With invalid data the warning still shows, but the count stays at the one print from before.
    guion->esperaMensaje(kAvisoImprimir);
    clic("ID_AnexoIX");
    EXPECT_EQ(informes.impresos.size(), 1u);
}

TEST_F(Principal, TheFormsGetTheirTitleMembersSettingsAndOnlyTheirOwnControlCode) {
    abrir("M");
    struct Caso {
        bool inscripcion, modificacion;
        const char* disenador;
        const char* titulo;
    };
    // The title text is checked exactly as the form produces it.
    const char* kVI = "ANEXO VI Delacaración de modificación del registro de Dudozazera Varovodaz";
    for (const Caso& k :
         {Caso{true, false, "rptRegistroOperador",
               "ANEXO I Declaración responsable de inicio de actividad en Dudozazera Varovodaz"},
          Caso{false, true, "rptModificacionOperador", kVI},
          Caso{false, false, "rptModificacionOperador", kVI}}) {
        f->ponMarcado(QStringLiteral("Option1"), k.inscripcion);
        f->ponMarcado(QStringLiteral("Option2"), k.modificacion);
        informes.impresos.clear();
        c->Imprimir();
        ASSERT_EQ(informes.impresos.size(), 1u);
        const Impreso& i = informes.impresos[0];
        EXPECT_EQ(i.disenador, QString::fromLatin1(k.disenador));
        EXPECT_EQ(i.titulo, QString::fromUtf8(k.titulo));
        EXPECT_EQ(i.LetCodSoli, codigo());
        EXPECT_EQ(i.LetTipoSoli, QStringLiteral("1"));
        EXPECT_EQ(i.LetTipoActividad, QStringLiteral("M"));
        // The first four settings are 200, 600, 0, 0 for every form.
        EXPECT_EQ(std::vector<float>(i.ajustes, i.ajustes + 4),
                  (std::vector<float>{200, 600, 0, 0}));
    }
    const auto codigoIX = [&] {
        informes.impresos.clear();
        c->Imprimir_AnexoIX();
        EXPECT_EQ(informes.impresos.at(0).titulo,
                  QStringLiteral("ANEXO IX Declaración del cese de actividad como operador de "
                                 "Dudozazera Varovodaz"));
        return informes.impresos.at(0).digitoControl;
    };
    // A control digit is used only when it was set for the shown request code. The one set for
    // "99" is ignored, and the one set for codigo() is printed.
    EXPECT_EQ(codigoIX(), QString());
    ponDigitoControl(QStringLiteral("AB123"), QStringLiteral("99"));
    EXPECT_EQ(codigoIX(), QString());
    ponDigitoControl(QStringLiteral("CD456"), codigo());
    EXPECT_EQ(codigoIX(), QStringLiteral("CD456"));
}

TEST_F(Principal, ListingsNeedParcelsAndProducersOrTheSelectedActivitysParcels) {
    abrir();
    // With no producers the listing is refused with a message. The original listing then runs
    // alone, without the current one.
    informes.productores = false;
    guion->esperaMensaje(kSinDatos);
    clic("ID_ID_INFORMEEXP");
    informes.productores = true;
    clic("ID_ID_INFORMEEXPOLD");
    EXPECT_TRUE(informes.llamadas.contains(QStringLiteral("ExplotacionesOriginal")));
    EXPECT_FALSE(informes.llamadas.contains(QStringLiteral("Explotaciones")));
    // The recintos listing follows the parcels grid of the selected activity.
    RejillaTabla* parcelas = f->seccion(RejillaExplotaciones)->rejilla();
    informes.llamadas.clear();
    // The sample's parcels grid may be empty; the recintos listing runs only when it has rows.
    if (parcelas->numFilas() == 0) guion->esperaMensaje(kSinDatos);
    clic("ID_Informe_recintos");
    EXPECT_EQ(informes.llamadas.contains(QStringLiteral("Recintos")), parcelas->numFilas() > 0);
    DatosSeccion& d = f->estado().datos(RejillaExplotaciones);
    // Empties the section's data and the grid so the same click is refused.
    d.datos = {};
    parcelas->ponDatos(&d.datos);
    parcelas->ponNumFilas(0);
    parcelas->refrescar();
    informes.llamadas.clear();
    guion->esperaMensaje(kSinDatos);
    clic("ID_Informe_recintos");
    EXPECT_TRUE(informes.llamadas.isEmpty());
}

TEST_F(Principal, DeletingTheOnlyStoredRequestLeavesNoRowAndStartsANewRequest) {
    // Deletes request 5 first, so request 1 is the only one stored.
    ASSERT_TRUE(BorrarSolicitud(1, QStringLiteral("5"), QStringLiteral("prueba")));
    abrir();
    ASSERT_EQ(codigo(), QStringLiteral("1"));
    guion->esperaMensaje(QStringLiteral("¿Desea eliminar definitivamente"), QStringLiteral("S"));
    preguntasInicio();
    clic("ID_Borrar");
    // Every table of request 1 is left with no rows for it.
    for (const QString& t : tablasSolicitud(1))
        EXPECT_EQ(base.bd()
                      .scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = 1")
                                  .arg(t, columnaSolicitud(t)))
                      .toInt(),
                  0)
            << t.toStdString();
    EXPECT_TRUE(f->estado().bAltaSolicitud());
    EXPECT_EQ(ventana->llamadas, QStringList{QStringLiteral("PreguntasInicio")});
}

TEST_F(Principal, InertKeysAndKeysInAnotherCaseChangeNothing) {
    abrir();
    clic("ID_Ultimo");
    f->ponTexto(QStringLiteral("fpNombre"), QStringLiteral("OTRO NOMBRE"));
    // Keys that are unknown, differ in case, have a trailing space or are empty reach no message,
    // no save, no window command and no move, and the header edit survives.
    for (const char* k :
         {"ID_Buscar", "ID_Notas", "ID_Configurarpagina", "ID_Anterior", "ID_Siguiente",
          "ID_Primerafila", "ID_Siguientefila", "ID_Ultimafila", "ID_ImprimirObservaciones",
          "id_guardar", "ID_GUARDAR", "id_ultimo", "ID_Borrar ", ""})
        clic(k);
    EXPECT_TRUE(guion->llamadas().empty());
    EXPECT_TRUE(guardado.llamadas.isEmpty());
    EXPECT_TRUE(ventana->llamadas.isEmpty());
    EXPECT_EQ(codigo(), QStringLiteral("5"));
    EXPECT_EQ(f->texto(QStringLiteral("fpNombre")), QStringLiteral("OTRO NOMBRE"));
}

TEST_F(Principal, TheBandsHoldTheirToolsInOrderAndTheUnplacedToolsAreNeverShown) {
    abrir();
    // A wide window keeps every button visible; hidden widgets are skipped and separators show as
    // "-".
    f->resize(4000, 800);
    f->show();
    QStringList botones;
    for (QAction* a : f->tlbSolicitantes->actions()) {
        QWidget* w = f->tlbSolicitantes->widgetForAction(a);
        if (a->isSeparator())
            botones << QStringLiteral("-");
        else if (w && !w->isHidden())
            botones << a->objectName();
    }
    EXPECT_EQ(botones.join(QLatin1Char(' ')),
              QStringLiteral("ID_Salir - ID_Insertarnuevo ID_Guardar - ID_Deshacer - "
                             "ID_Primerregistro ID_Fila_Anterior ID_Fila_Siguiente ID_Ultimo - "
                             "ID_Borrar - ID_Actualizar ID_Explotaciones - ID_Exportardatos "
                             "ID_ExportardatosPAVEZA ID_Anexo ID_AnexoIX - ID_ID_INFORMEEXP "
                             "ID_ID_INFORMEEXPOLD ID_Informe_recintos"));
    // A submenu is listed by its menu's name, so ID_Ira appears inside ID_Registros.
    const auto entradas = [&](const char* menu) {
        QStringList r;
        for (QAction* a : f->menuBar()->findChild<QMenu*>(QString::fromUtf8(menu))->actions())
            r << (a->isSeparator() ? QStringLiteral("-")
                  : a->menu()      ? a->menu()->objectName()
                                   : a->objectName());
        return r.join(QLatin1Char(' '));
    };
    EXPECT_EQ(entradas("ID_Archivo"),
              QStringLiteral("ID_Insertarnuevo - ID_Guardar - ID_Anexo ID_AnexoIX - "
                             "ID_ID_INFORMEEXP ID_ID_INFORMEEXPOLD ID_Informe_recintos - ID_Salir"));
    EXPECT_EQ(entradas("ID_Registros"),
              QStringLiteral("ID_Ira - ID_Borrar - ID_Actualizar ID_Explotaciones"));
    EXPECT_EQ(entradas("ID_Ira"), QStringLiteral("ID_Primerregistro ID_Fila_Anterior "
                                                 "ID_Fila_Siguiente ID_Ultimo"));
    EXPECT_EQ(entradas("ID_Ayuda"),
              QStringLiteral("ID_Contenido ID_Tutorial ID_ProductosyVariedades "
                             "ID_MunicipiosCódigosINEyCastastral ID_version ID_Acercade"));
    // These tools exist but sit on no bar and are attached to no widget or menu.
    for (const char* k : {"ID_Configurarpagina", "ID_Buscar", "ID_Anterior", "ID_Siguiente",
                          "ID_Notas", "ID_ImprimirObservaciones"}) {
        QAction* a = f->tlbSolicitantes->herramienta(QString::fromUtf8(k));
        ASSERT_NE(a, nullptr) << k;
        EXPECT_FALSE(f->tlbSolicitantes->actions().contains(a)) << k;
        EXPECT_TRUE(a->associatedObjects().isEmpty()) << k;
    }
}

TEST_F(Principal, AMenuEntryOfAToolTheButtonBarDoesNotShowReachesTheHandlerAndFollowsItsState) {
    abrir();
    QAction* entrada = nullptr;
    for (QAction* a : f->menuBar()->findChild<QMenu*>(QStringLiteral("ID_Utilidades"))->actions())
        if (a->objectName() == QLatin1String("ID_CompactarlaBasedeDatos")) entrada = a;
    ASSERT_NE(entrada, nullptr);
    // The menu entry follows the toolbar tool's enabled state.
    f->tlbSolicitantes->habilitarHerramienta(QStringLiteral("ID_CompactarlaBasedeDatos"), false);
    EXPECT_FALSE(entrada->isEnabled());
    f->tlbSolicitantes->habilitarHerramienta(QStringLiteral("ID_CompactarlaBasedeDatos"), true);
    // The form's own handler runs: the help file, missing here, is reported.
    QAction* ayuda = nullptr;
    for (QAction* a : f->menuBar()->findChild<QMenu*>(QStringLiteral("ID_Ayuda"))->actions())
        if (a->objectName() == QLatin1String("ID_Contenido")) ayuda = a;
    ASSERT_NE(ayuda, nullptr);
    // The help file is not present here, so the form's own help handler reports it.
    guion->esperaMensaje(QStringLiteral("ZERVA_REDIR.chm no haya sido eliminado"));
    ASSERT_TRUE(ayuda->isEnabled());
    ayuda->trigger();
}

// A folder with something in it at the journal's name stops every read of the database, and
// each step of a move to the next request meets it: the one click tells it once.
TEST_F(Principal, WhatEveryStepOfOneClickMeetsIsToldOnce) {
    abrir();
    // A folder with a file in it, placed at the journal's path, makes every database read fail.
    const QString diario = base.carpeta().rutaBaseDatos() + QStringLiteral("-journal");
    ASSERT_TRUE(QDir().mkdir(diario));
    ASSERT_TRUE(test::escribirFichero(diario + QStringLiteral("/algo"), "algo"));
    guion->esperaError(QStringLiteral("es una carpeta, no un fichero"));
    clic("ID_Fila_Siguiente");
    guion->verificar();
    // One click that makes several reads still gives exactly one error.
    EXPECT_EQ(guion->llamadas().size(), 1u);
    // Removes the folder so the database can be read again.
    QDir(diario).removeRecursively();
}
