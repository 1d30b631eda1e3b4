// The operator request editor on screen: opening, layout, loading and closing.
#include "app/BorrarSolicitud.h"
#include "app/Globales.h"
#include "platform/rejilla/RejillaMatriz.h"
#include "operator/CargaSecciones.h"
#include "operator/ui/SeccionRejilla.h"
#include "operator/ui/frmRegistroOperador.h"
#include "platform/db/ConsultasGuardadas.h"
#include "platform/widgets/BarraHerramientas.h"
#include "platform/widgets/Pestanas.h"
#include "platform/widgets/RejillaTabla.h"
#include "support/BaseAbierta.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QRegularExpression>

#include <sqlcipher/sqlite3.h>

#include <gtest/gtest.h>

#include <map>

#include <memory>
#include <optional>

using namespace pi;
using namespace pi::numero_rejilla;

namespace {

// Drives the operator request editor frmRegistroOperador through start-up, tab layout, header and
// section loading, the API mark, validation and closing, and checks controls, toolbar tools and
// database rows. The Editor fixture opens a test database from a script (or none) and installs a
// scripted user, guion, whose expected messages and errors are queued before the call that shows
// them. abrir sets the activity kind and title and runs Form_Load, so each test starts from a
// loaded form. reloj1_Timer is called by hand: on a new request it asks kApi and then kModalidad,
// and on a stored one it asks nothing. totalCambios and filasDeCodigo measure what reached the
// database.
const QString kApi = QStringLiteral("IMPORTANTE: El operador que desea dar de alta, ¿es una API?");
const QString kModalidad = QStringLiteral("La Solicitud es de");
const QString kSinDirector = QStringLiteral("EL DIRECTOR/A TÉCNICO NO ESTÁ AUN ESTABLECIDO");

// An open program database (the sample requests, or none) and a scripted user.
class Editor : public ::testing::Test {
  protected:
    // The default script loads the sample requests; EditorVacio passes nullptr, which gives no
    // sample rows and skips the UPDATE below.
    explicit Editor(const char* script = "db/solicitudes.sql") : base(script) {
        // Set before any form is built by abrir, so the form opens under this request type.
        gTipoSolicitud = 1;
        // The sample requests read as APIs: an API's titled operator would be deleted on
        // opening, so the first service is the applicant's own staff here.
        if (script)
            base.bd().exec(QStringLiteral(
                "UPDATE SOL_SERVICIOS_TECNICOS SET T_TIPO = 'C' WHERE CI_SERTEC = 7"));
    }
    // Puts the global back to 0 so the next fixture does not inherit this test's request type.
    ~Editor() override { gTipoSolicitud = 0; }

    // Kind and title are set before Form_Load, so the returned form is already loaded for that
    // kind; the caller owns it.
    std::unique_ptr<frmRegistroOperador> abrir(const char* tipo) {
        auto f = std::make_unique<frmRegistroOperador>();
        f->tipoActividad(QString::fromLatin1(tipo));
        f->Nombre_Tipo_Solicitud(QStringLiteral("Solicitud de Inscripción de Operador"));
        f->Form_Load();
        return f;
    }
    // Whether a named tool, such as "ID_Guardar", is enabled on the main toolbar tlbSolicitantes.
    static bool on(frmRegistroOperador& f, const char* herramienta) {
        return f.tlbSolicitantes->herramientaHabilitada(QString::fromLatin1(herramienta));
    }
    // Reads a control's text by its name through the form.
    static QString texto(frmRegistroOperador& f, const char* control) {
        return f.texto(QString::fromLatin1(control));
    }
    // Whether the named option or check control is marked.
    static bool marcado(frmRegistroOperador& f, const char* control) {
        return f.marcado(QString::fromLatin1(control));
    }
    // Row count of a section's grid, looked up by section number.
    static int filas(frmRegistroOperador& f, int seccion) {
        return f.seccion(seccion)->rejilla()->numFilas();
    }
    // sqlite3_total_changes counts the rows inserted, updated or deleted on this connection, so an
    // unchanged count before and after a call shows that the call wrote nothing.
    int totalCambios() { return sqlite3_total_changes(base.bd().handle()); }
    // Rows under a request code in every table of a request.
    int filasDeCodigo(qint64 codigo) {
        int total = 0;
        // The table names and each table's request column are spliced in with arg; only the code
        // is bound as a parameter.
        for (const QString& t : tablasSolicitud(1))
            total += base.bd()
                         .scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?")
                                     .arg(t, columnaSolicitud(t)),
                                 {codigo})
                         .toInt();
        return total;
    }

    // Constructed before the constructor body runs, so the UPDATE there finds the script's rows.
    test::BaseAbierta base;
    // The scripted user; a test queues each message or error before the call that raises it.
    test::GuionInstalado guion;
};

class EditorVacio : public Editor {
  protected:
    // No script: the program database holds no request, so the first code shown is 1.
    EditorVacio() : Editor(nullptr) {}
};

}  // namespace

TEST_F(EditorVacio, AnEmptyListStartsANewRequestAndAsksTheTwoStartQuestions) {
    auto f = abrir("M");
    // With no stored request the form starts a new one with code 1.
    EXPECT_EQ(texto(*f, "fpCodigo"), QStringLiteral("1"));
    EXPECT_TRUE(f->estado().bAltaSolicitud());
    EXPECT_FALSE(f->estado().bCambioSolicitud());
    EXPECT_TRUE(marcado(*f, "optPerJuridica"));
    EXPECT_FALSE(marcado(*f, "optPerFisica"));
    for (const char* o : {"OptUHC", "OptParcela", "OptSuperficie"}) EXPECT_FALSE(marcado(*f, o));
    // The register, producer and service labels all start at "0" on a new request.
    for (const QString* l :
         {&f->estado().lblCodReg, &f->estado().lblCodProd_M, &f->estado().lblCodSerTec_M})
        EXPECT_EQ(*l, QStringLiteral("0"));
    // The documents grid stays hidden on a new request.
    EXPECT_TRUE(f->seccion(RejillaDocumentos)->rejilla()->isHidden());
    EXPECT_EQ(filas(*f, RejillaServTecnicos), 0);
    // Navigation mode: nothing to save or undo, no new request on top of this one.
    EXPECT_FALSE(on(*f, "ID_Guardar"));
    EXPECT_FALSE(on(*f, "ID_Deshacer"));
    EXPECT_FALSE(on(*f, "ID_Insertarnuevo"));
    EXPECT_FALSE(on(*f, "ID_Primerregistro"));
    EXPECT_EQ(f->lblNomDirector->text(), kSinDirector);
    EXPECT_EQ(f->windowTitle(),
              QStringLiteral("Solicitud de Inscripción de Operador Versión 4.0.0"));

    // Both answers are queued before the timer runs: N to the API question and an empty answer to
    // the modality question.
    guion->esperaMensaje(kApi, QStringLiteral("N")).esperaMensaje(kModalidad, QString());
    f->reloj1_Timer();
    EXPECT_FALSE(f->chkSRAPI->isChecked());
    // The registration window closed without an answer: a modification.
    EXPECT_TRUE(marcado(*f, "Option2"));
    EXPECT_FALSE(marcado(*f, "Option1"));
    // Kind M with no API opens on tab 2.
    EXPECT_EQ(f->vstPestActiv->currentIndex(), 2);
    // Exactly the two start questions were shown and nothing else.
    EXPECT_EQ(guion->llamadas().size(), 2u);
}

TEST_F(EditorVacio, TheActivityTabsOpenOnTheKindsTab) {
    struct Caso {
        const char* tipo;
        const char* api;
        int pestana;
        bool productores;
    };
    // Kind O opens on tab 0 with an API and on tab 1 without, with tab 0 disabled; kind M always
    // opens on tab 2 and enables tab 0 only with an API.
    for (const Caso& c : {Caso{"O", "S", 0, true}, Caso{"O", "N", 1, false},
                          Caso{"M", "S", 2, true}, Caso{"M", "N", 2, false}}) {
        auto f = abrir(c.tipo);
        guion->esperaMensaje(kApi, QString::fromLatin1(c.api))
            .esperaMensaje(kModalidad, QStringLiteral("I"));
        f->reloj1_Timer();
        // Names each failure by its case, for example "ON" for kind O without an API.
        SCOPED_TRACE(std::string(c.tipo) + c.api);
        EXPECT_EQ(f->vstPestActiv->currentIndex(), c.pestana);
        EXPECT_EQ(f->vstPestActiv->isTabEnabled(0), c.productores);
        EXPECT_TRUE(marcado(*f, "Option1"));
        // Kind O shows fraActividades, OptUHC and fpAuditoria and titles tab 3 "Garantías"; kind M
        // shows fraActividades_M and titles it "Marcas".
        const bool o = c.tipo[0] == 'O';
        EXPECT_EQ(f->vstPestActiv->tabText(3),
                  o ? QStringLiteral("Garantías") : QStringLiteral("Marcas"));
        EXPECT_EQ(f->control("fraActividades")->isHidden(), !o);
        EXPECT_EQ(f->control("fraActividades_M")->isHidden(), o);
        EXPECT_EQ(f->control("OptUHC")->isHidden(), !o);
        EXPECT_EQ(f->control("fpAuditoria")->isHidden(), !o);
    }
}

TEST_F(Editor, KindMKeepsTheParcelToolsOffAfterLoadingAndEveryTabChange) {
    auto f = abrir("M");
    // Streams the tool name on failure, so the failing tool shows in the report.
    const auto apagadas = [&] {
        for (const char* t : {"ID_ID_INFORMEEXP", "ID_ID_INFORMEEXPOLD", "ID_ExportardatosPAVEZA",
                              "ID_Explotaciones"})
            EXPECT_FALSE(on(*f, t)) << t;
    };
    apagadas();
    // Each tab change re-applies the toolbar, so the four parcel tools are checked after every
    // change, returning to tabs already visited.
    for (int p : {1, 2, 3, 0, 1}) {
        f->vsSolicitudes->setCurrentIndex(p);
        apagadas();
    }
    // Tab 3 keeps the help topic of the tab before it.
    f->vsSolicitudes->setCurrentIndex(2);
    f->vsSolicitudes->setCurrentIndex(3);
    EXPECT_EQ(f->vsSolicitudes->property("HelpContextID").toInt(), 23);
}

TEST_F(Editor, OpeningOnStoredRequestsAsksNothingAndWritesNothing) {
    // Taken before the form opens, so any write made while loading would show in the final count.
    const int antes = totalCambios();
    auto f = abrir("O");
    f->reloj1_Timer();  // a stored request: no question
    EXPECT_TRUE(guion->llamadas().empty());
    EXPECT_FALSE(f->estado().bAltaSolicitud());
    EXPECT_FALSE(f->estado().bCambioSolicitud());
    // Nothing loaded counts as a change: navigation stays allowed.
    for (const Seccion& s : f->estado().secciones())
        EXPECT_FALSE(s.estado->bCambio) << s.rejilla.toStdString();
    // Opens on stored request 1, and each of the four sections holds its two sample rows.
    EXPECT_EQ(texto(*f, "fpCodigo"), QStringLiteral("1"));
    EXPECT_EQ(filas(*f, RejillaServTecnicos), 2);
    EXPECT_EQ(filas(*f, RejillaUHC), 2);
    EXPECT_EQ(filas(*f, RejillaActividades), 2);
    EXPECT_EQ(filas(*f, RejillaProductores), 2);
    // The header grid holds both stored requests.
    EXPECT_EQ(f->estado().datos(RejillaSolicitud).datos.lNumFilas, 2);
    EXPECT_TRUE(on(*f, "ID_Insertarnuevo"));
    EXPECT_TRUE(on(*f, "ID_Ultimo"));
    // On the first stored request, going to the last is allowed and going to the first is not.
    EXPECT_FALSE(on(*f, "ID_Primerregistro"));
    EXPECT_EQ(f->lblNomDirector->text().left(30), QStringLiteral("El director/a técnico es: Sr/S"));
    // A load writes nothing, also where the saved queries the program keeps are used.
    f->estado().lblCodReg = QStringLiteral("23");
    f->estado().lblCodProd = QStringLiteral("120");
    DatosSeccion& parcelas = f->estado().datos(RejillaExplotaciones);
    // The section loader is called directly with the section's grid, data and change flag.
    CargajgrRejilla(f->estado(), *f, *f->seccion(RejillaExplotaciones)->rejilla(), parcelas.datos,
                    RejillaExplotaciones, parcelas.bCambio);
    EXPECT_GT(parcelas.datos.lNumFilas, 0);
    EXPECT_EQ(totalCambios(), antes);
}

TEST_F(Editor, AnOlderStoredStatementOfAKeptQueryIsWrittenAgain) {
    // Puts a different statement under the kept query's name, so a rewrite can be told apart.
    base.bd().execute(QStringLiteral("UPDATE CONSULTAS_GUARDADAS SET SQL = ? WHERE NOMBRE = ?"),
                      {QStringLiteral("SELECT 1 AS X WHERE :CodigoSol = 0"),
                       QStringLiteral("Actividades por solicitud M")});
    auto f = abrir("M");
    // The kind chooses the loader branch, so it is set to M for the M activities section.
    f->estado().sTipoActividad = QStringLiteral("M");
    DatosSeccion& a = f->estado().datos(RejillaActividadesM);
    CargajgrRejilla(f->estado(), *f, *f->seccion(RejillaActividadesM)->rejilla(), a.datos,
                    RejillaActividadesM, a.bCambio);
    // Only checks that the stored statement is no longer the one placed here.
    EXPECT_NE(base.bd()
                  .scalar(QStringLiteral("SELECT SQL FROM CONSULTAS_GUARDADAS WHERE NOMBRE = ?"),
                          {QStringLiteral("Actividades por solicitud M")})
                  .toString(),
              QStringLiteral("SELECT 1 AS X WHERE :CodigoSol = 0"));
}

TEST_F(Editor, LoadingAStoredRequestFillsTheHeaderByItsRules) {
    // Adds province 7 for the previous-province fields and a notification row for request 12 in
    // province 41, municipality 12.
    base.bd().exec(QStringLiteral(
        "INSERT INTO PROVINCIAS VALUES (7, 'Sietemar', 'N');"
        "INSERT INTO SOL_NOTIFICACIONES_API (CI_SOLICITUD, T_DOMICILIO_NOT, C_PROVINCIA, "
        "C_MUNICIPIO) VALUES (12, 'Plaza 1', 41, 12);"));
    struct Caso {
        const char* nombre;
        QVariant api, criterio, modalidad, provincia, municipio;
        bool marca;
        const char* opcion;
        const char* criterioMarcado;
    };
    // Traced from the cases: API S gives the mark and Option2 through modality M; N gives no mark
    // and Option1; an empty or null API still gives the mark. Criterion 2 marks OptParcela, 1
    // marks OptUHC, and 0 or 4 mark none.
    const Caso casos[] = {
        {"API empty", QString(), 0, QString(), 7, 12, true, "Option1", nullptr},
        {"API S", QStringLiteral("S"), 4, QStringLiteral("M"), 41, 12, true, "Option2", nullptr},
        {"API N", QStringLiteral("N"), 2, QStringLiteral("I"), 41, 5, false, "Option1",
         "OptParcela"},
        {"API null", QVariant(), 1, QVariant(), QVariant(), QVariant(), true, "Option1", "OptUHC"},
    };
    // One form is reused; each case rewrites request 12 before loading it again.
    auto f = abrir("O");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Deleting first lets each case insert request 12 afresh with its own values.
        base.bd().execute(QStringLiteral("DELETE FROM SOLICITUDES WHERE CI_SOLICITUD = 12"));
        base.bd().execute(
            QStringLiteral("INSERT INTO SOLICITUDES (CI_SOLICITUD, C_TIPO_SOLICITUD, "
                           "T_TIPO_ACTIVIDAD, T_API, C_CRITERIO_CONSTITUCION, "
                           "INSCRIPCION_O_MODIFICACION, C_PROVINCIA, C_MUNICIPIO, "
                           "C_PROVINCIA_PRE, F_SOLICITUD, F_RES_API) VALUES "
                           "(12, '1', 'O', ?, ?, ?, ?, ?, 7, '2024-03-05', '2024-01-02')"),
            {c.api, c.criterio, c.modalidad, c.provincia, c.municipio});
        f->jgrSolicitudes->ponFilaActual(0);
        // Code 12 is shown and two fields get marker texts, so the test can tell which ones the
        // load overwrites.
        f->ponTexto(QStringLiteral("fpCodigo"), QStringLiteral("12"));
        f->ponTexto(QStringLiteral("dtpFechaRes"), QStringLiteral("09/09/2009"));
        f->ponTexto(QStringLiteral("fpTfno_Not"), QStringLiteral("sin tocar"));
        // Loads request 12's header into the form.
        CargaDatos(f->estado(), *f);
        EXPECT_EQ(f->chkSRAPI->isChecked(), c.marca);
        // The resolution date only with the mark (without it the mark's layout empties the text).
        EXPECT_EQ(texto(*f, "dtpFechaRes"),
                  c.marca ? QStringLiteral("02/01/2024") : QStringLiteral("09/09/2009"));
        EXPECT_EQ(texto(*f, "fpFechaRes"), c.marca ? QStringLiteral("02/01/2024") : QString());
        EXPECT_TRUE(marcado(*f, c.opcion));
        for (const char* o : {"OptUHC", "OptParcela", "OptSuperficie"})
            EXPECT_EQ(marcado(*f, o), c.criterioMarcado && QLatin1String(o) == c.criterioMarcado)
                << o;
        // C_PROVINCIA_PRE 7 is shown padded to two digits, with its name from PROVINCIAS.
        EXPECT_EQ(texto(*f, "fpCodPrv_Pre"), QStringLiteral("07"));
        EXPECT_EQ(texto(*f, "fpProvincia_Pre"), QStringLiteral("Sietemar"));
        // F_SOLICITUD is shown as day/month/year.
        EXPECT_EQ(texto(*f, "fpFecha"), QStringLiteral("05/03/2024"));
        // Municipality 12 is shown padded to three digits, "012".
        if (c.municipio == QVariant(12)) {
            EXPECT_EQ(texto(*f, "fpCodMun"), QStringLiteral("012"));
        }
        // The municipality name needs both the province and the municipality to match the sample
        // data.
        if (c.provincia == QVariant(41) && c.municipio == QVariant(12)) {
            EXPECT_EQ(texto(*f, "fpMunicipio"), QStringLiteral("Alcolar"));
        }
        // The notification row: only its columns; a field it lacks keeps its text.
        EXPECT_EQ(texto(*f, "fpCodMun_Not"), QStringLiteral("012"));
        EXPECT_EQ(texto(*f, "fpMunicipio_Not"), QStringLiteral("Alcolar"));
        EXPECT_EQ(texto(*f, "fpTfno_Not"), QString());
        // A load leaves the form neither changed nor in new-request mode.
        EXPECT_FALSE(f->estado().bCambioSolicitud());
        EXPECT_FALSE(f->estado().bAltaSolicitud());
    }
    // Without a notification row the notification fields keep what they had.
    base.bd().exec(QStringLiteral("DELETE FROM SOL_NOTIFICACIONES_API"));
    f->ponTexto(QStringLiteral("fpDomicilio_Not"), QStringLiteral("sin tocar"));
    CargaDatos(f->estado(), *f);
    EXPECT_EQ(texto(*f, "fpDomicilio_Not"), QStringLiteral("sin tocar"));
}

TEST_F(Editor, ANewRequestShowsNoRowsStoredUnderItsCode) {
    // Rows stored under the next code before its header exists.
    base.bd().exec(QStringLiteral(
        "INSERT INTO SOL_UHCS (CI_SOLICITUD, CI_UHC, D_UHC) VALUES (6, 1, 'Previa');"
        "INSERT INTO SOL_SERVICIOS_TECNICOS (CI_SOLICITUD, CI_SERTEC, T_TIPO) VALUES (6, 1, 'E');"
        "DELETE FROM SOLICITUDES WHERE T_TIPO_ACTIVIDAD = 'M';"));
    auto f = abrir("M");
    ASSERT_EQ(texto(*f, "fpCodigo"), QStringLiteral("6"));
    // Rows stored under the new code before its header exists are not shown.
    EXPECT_EQ(filas(*f, RejillaUHC), 0);
    EXPECT_EQ(filas(*f, RejillaServTecnicos), 0);
    // A new request still asks both start questions when the timer runs.
    guion->esperaMensaje(kApi, QStringLiteral("N")).esperaMensaje(kModalidad, QStringLiteral("I"));
    f->reloj1_Timer();
}

TEST_F(Editor, ALargeCodeWithoutADirectorSaysSo) {
    // A request with a five-digit code, no director and no activity.
    base.bd().exec(QStringLiteral(
        "INSERT INTO SOLICITUDES (CI_SOLICITUD, C_TIPO_SOLICITUD, T_TIPO_ACTIVIDAD) VALUES "
        "(40000, '1', 'M');"));
    auto f = abrir("M");
    f->jgrSolicitudes->ponFilaActual(f->jgrSolicitudes->numFilas());
    CargaDatos(f->estado(), *f);
    // The five digits are shown whole.
    EXPECT_EQ(texto(*f, "fpCodigo"), QStringLiteral("40000"));
    EXPECT_EQ(f->lblNomDirector->text(), kSinDirector);
    // With no handling activity the activities tab is painted as required.
    EXPECT_EQ(f->vsSolicitudes->colorPestana(1), QColor(0xFF, 0xFF, 0xC0));
}

TEST_F(Editor, EachLoaderBranchHasItsQuerysColumnsAndParameterOrder) {
    auto f = abrir("O");
    // Each label gets its own letter, lower case for the O labels and upper case for the _M ones,
    // so the order of a query's parameters shows in the expected list; jgrObtentores, for example,
    // expects T before P before R.
    EstadoEditor& e = f->estado();
    e.lblCodReg = QStringLiteral("r");
    e.lblCodProd = QStringLiteral("p");
    e.lblCodReg_M = QStringLiteral("R");
    e.lblCodProd_M = QStringLiteral("P");
    e.lblCodTipoActiv_M = QStringLiteral("T");
    e.lblCodGarantia_M = QStringLiteral("G");
    e.lblCodSerTec_M = QStringLiteral("S");
    using V = QVariantList;
    // The code of the request shown.
    const qint64 c = 1;
    struct Caso {
        const char* rejilla;
        const char* tipo;
        const char* consulta;
        V parametros;
    };
    const Caso casos[] = {
        {"jgrSolicitudes", "O", "Mantenimiento de Solicitudes", V{QStringLiteral("O")}},
        {"jgrActividades", "O", "Actividades por solicitud O", V{c}},
        {"jgrActividades_M", "M", "Actividades por solicitud M", V{c}},
        {"jgrProductores", "O", "lookProductores", V{c}},
        {"jgrServTecnicos", "O", "Servicios tecnicos por solicitud", V{c}},
        {"jgrUHC", "O", "UHC por solicitud", V{c}},
        {"jgrMarcas", "M", "Marcas por solicitud M", V{c, "R", "P", "T", "G", "S"}},
        {"jgrGarantias", "O", "Garantias por solicitud", V{c, "r", "p"}},
        {"jgrManipuladores", "O", "Manipuladores por actividad", V{c, "r", "p"}},
        {"jgrManipuladores", "M", "Manipuladores por actividad M", V{c, "R", "P", "T", "G", "S"}},
        {"jgrObtentores", "M", "Proveedores por actividad", V{c, "T", "P", "R", "G", "S"}},
        {"jgrExplotaciones", "O", "Explotaciones por actividad O", V{c, "r", "p"}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.rejilla + std::string(" ") + caso.tipo);
        // The same grid name can map to different loaders by kind, as jgrManipuladores does for O
        // and M.
        e.sTipoActividad = QString::fromLatin1(caso.tipo);
        const CargaSeccion* carga =
            cargaDeRejilla(QString::fromLatin1(caso.rejilla), e.sTipoActividad);
        ASSERT_NE(carga, nullptr);
        // Stored query names are held in square brackets.
        EXPECT_EQ(carga->consulta, QStringLiteral("[%1]").arg(QString::fromUtf8(caso.consulta)));
        EXPECT_EQ(parametrosCarga(e, *f, carga->parametros), caso.parametros);
        // The grid's keys are the query's fields in order, some named as their grid names them.
        db::Statement s = db::prepararConsulta(base.bd(), carga->consulta);
        QStringList campos;
        for (int i = 0; i < s.columnCount(); ++i) campos << s.columnName(i);
        QStringList claves = clavesRejilla(carga->rejilla);
        // Only jgrExplotaciones and jgrActividades_M name some keys differently from the query;
        // for example, the key D_UNIDAD is compared as D_UNIDAD_PROD.
        const std::map<QString, QString> renombradas =
            caso.rejilla == std::string("jgrExplotaciones")
                ? std::map<QString, QString>{{"TIPO_SUPERFICIE", "Expr2"},
                                             {"T_NOMBRE", "NombreProductor"},
                                             {"T_TITULACION", "NombreTecnico"},
                                             {"CI_UHC", "Codigo1"},
                                             {"D_UHC", "Nombre1"},
                                             {"CI_UNIAGRO", "Codigo3"},
                                             {"D_UNIAGRO", "Nombre3"}}
            : caso.rejilla == std::string("jgrActividades_M")
                ? std::map<QString, QString>{{"D_UNIDAD", "D_UNIDAD_PROD"}}
                : std::map<QString, QString>{};
        // Keys are renamed in place, then compared to the query fields in order.
        for (QString& clave : claves)
            if (auto it = renombradas.find(clave); it != renombradas.end()) clave = it->second;
        EXPECT_EQ(claves, campos);
        // The form's grid has exactly those columns.
        Seccion* sec = e.seccion(carga->numero);
        // When the form has no section for that number, the header grid jgrSolicitudes is checked
        // instead.
        EXPECT_EQ(static_cast<RejillaMatriz*>(f->seccion(carga->numero)
                                                  ? f->seccion(carga->numero)->rejilla()
                                                  : f->jgrSolicitudes)
                      ->claves(),
                  clavesRejilla(sec->rejilla));
    }
    // A new request's sections ask for its own code too: what it stored at once is shown.
    e.bAltaSolicitud() = true;
    // Under a new request the four O sections still pass only the code, [1].
    for (const char* rejilla : {"jgrActividades", "jgrProductores", "jgrServTecnicos", "jgrUHC"})
        EXPECT_EQ(
            parametrosCarga(
                e, *f,
                cargaDeRejilla(QString::fromLatin1(rejilla), QStringLiteral("O"))->parametros),
            V{c})
            << rejilla;
}

TEST_F(Editor, ClosingWithUnsavedChangesAndNoKeepsEverything) {
    auto f = abrir("O");
    // Shown so that isVisible tells whether the refused close kept the window open.
    f->show();
    f->ponTexto(QStringLiteral("fpNombre"), QStringLiteral("Cambiado"));
    // Marks a change, so closing asks the leave question.
    f->estado().MarcarCambio();
    guion->esperaMensaje(QStringLiteral("¿Desea abandonar la aplicación y perder los cambios?"),
                         QStringLiteral("N"));
    // Answering N refuses the close, so close returns false and the edit stays.
    EXPECT_FALSE(f->close());
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(f->estado().bCambioSolicitud());
    // The change is still pending, so saving stays enabled.
    EXPECT_TRUE(on(*f, "ID_Guardar"));
    EXPECT_EQ(texto(*f, "fpNombre"), QStringLiteral("Cambiado"));
    EXPECT_EQ(guion->llamadas().size(), 1u);
}

TEST_F(Editor, ANeverSavedRequestLeavesNoRowOfItsCodeASavedOneLosesNothing) {
    // With no stored request of kind M, opening kind M starts a new one.
    base.bd().exec(QStringLiteral("DELETE FROM SOLICITUDES WHERE T_TIPO_ACTIVIDAD = 'M'"));
    QWidget inicio;
    auto f = abrir("M");
    // The start-up form is expected to be shown again once the editor closes.
    f->ponFormularioInicio(&inicio);
    f->show();
    guion->esperaMensaje(kApi, QStringLiteral("N")).esperaMensaje(kModalidad, QStringLiteral("I"));
    f->reloj1_Timer();
    // The new code is read after the start questions have been answered.
    const qint64 codigo = texto(*f, "fpCodigo").toLongLong();
    // What the service editor, an import and a leave question store before the header.
    base.bd().execute(
        QStringLiteral(
            "INSERT INTO SOL_SERVICIOS_TECNICOS (CI_SOLICITUD, CI_SERTEC) VALUES (?, 1)"),
        {codigo});
    base.bd().execute(QStringLiteral("INSERT INTO SOL_TITULOS_SSTT (CI_SOLICITUD, CI_SERTEC, "
                                     "C_CURSO) VALUES (?, 1, '01')"),
                      {codigo});
    base.bd().execute(QStringLiteral("INSERT INTO SOL_EXPLOTACIONES_AGRARIAS (CI_SOLICITUD, "
                                     "CI_EXPLOTACION) VALUES (?, 1)"),
                      {codigo});
    base.bd().execute(QStringLiteral("INSERT INTO SOL_UHCS (CI_SOLICITUD, CI_UHC) VALUES (?, 1)"),
                      {codigo});
    // One row in each of the four tables under the new code.
    ASSERT_EQ(filasDeCodigo(codigo), 4);
    f->estado().MarcarCambio();
    // Answering S confirms leaving and losing the changes.
    guion->esperaMensaje(QStringLiteral("perder los cambios"), QStringLiteral("S"));
    EXPECT_TRUE(f->close());
    // Closing the never-saved request removed all four rows stored under its code.
    EXPECT_EQ(filasDeCodigo(codigo), 0);
    EXPECT_TRUE(inicio.isVisible());

    // A saved request: closing without changes asks nothing and deletes nothing.
    const int antes = filasDeCodigo(1);
    // Request 1 has more than five rows across its tables, so a deletion would show.
    ASSERT_GT(antes, 5);
    auto g = abrir("O");
    g->show();
    // No message is queued: an unchanged form closes without asking.
    EXPECT_TRUE(g->close());
    EXPECT_EQ(filasDeCodigo(1), antes);
}

TEST_F(Editor, AFailureOnClosingStillShowsTheStartUpForm) {
    QWidget inicio;
    auto f = abrir("O");
    f->ponFormularioInicio(&inicio);
    f->show();
    // Dropping the global data access and database makes the unload fail.
    gAccesoDatos.reset();
    gBaseDatos.reset();
    // The failure is expected as an error reported from Form_Unload.
    guion->esperaError(QStringLiteral("Form_Unload"));
    // Closing still succeeds after the error, and the start-up form is shown.
    EXPECT_TRUE(f->close());
    EXPECT_TRUE(inicio.isVisible());
}

TEST_F(Editor, TheMinimumProducersFollowTheDateOfTheRequestShown) {
    base.bd().exec(QStringLiteral(
        "DELETE FROM PARAMETROS;"
        "INSERT INTO PARAMETROS VALUES (5, '2020-01-01', '2024-12-31'), (9, '2025-01-01', "
        "'2030-12-31'), (NULL, '2031-01-01', '2031-12-31');"
        "UPDATE SOLICITUDES SET F_SOLICITUD = '2024-03-05' WHERE CI_SOLICITUD = 1;"));
    auto f = abrir("O");
    // Request 1's date falls in the first range, so the minimum is 5.
    EXPECT_EQ(f->estado().lMinProductores, std::optional<qint32>(5));
    f->ponTexto(QStringLiteral("dtpFecha"), QStringLiteral("01/06/2026"));
    // Changing the date re-reads the minimum: a date in the second range gives 9.
    EXPECT_EQ(f->estado().lMinProductores, std::optional<qint32>(9));
    // A minimum that cannot be read is reported and stays unknown, never 0.
    guion->esperaError(QStringLiteral("lTraerMinProductores"));
    f->ponTexto(QStringLiteral("dtpFecha"), QStringLiteral("01/06/2031"));
    EXPECT_EQ(f->estado().lMinProductores, std::nullopt);
    // The next request shown brings its own date's minimum.
    f->jgrSolicitudes->ponFilaActual(2);
    CargaDatos(f->estado(), *f);
    EXPECT_EQ(texto(*f, "fpCodigo"), QStringLiteral("5"));
    EXPECT_EQ(f->estado().lMinProductores, std::nullopt);  // request 5 has no date
}

TEST_F(Editor, TheAPIMarkDropsTheFirstTitledOperatorOnly) {
    // Service 7 ("P", first) is freed of its parcels; 8 is a titled operator a parcel uses.
    base.bd().exec(QStringLiteral(
        "UPDATE SOL_SERVICIOS_TECNICOS SET T_TIPO = 'OPERADOR TITULADO' WHERE CI_SERTEC = 8;"
        "UPDATE SOL_SERVICIOS_TECNICOS SET T_TIPO = 'P' WHERE CI_SERTEC = 7;"
        "UPDATE SOL_EXPLOTACIONES_AGRARIAS SET CI_SERTEC = NULL WHERE CI_SERTEC = 7;"));
    // Counts the rows of a table for request 1 and one service number.
    const auto guardados = [&](const char* tabla, int servicio) {
        return base.bd()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CI_SOLICITUD = 1 AND "
                                   "CI_SERTEC = %2")
                        .arg(QString::fromLatin1(tabla))
                        .arg(servicio))
            .toInt();
    };
    // The stored request is an API: opening it deletes nothing.
    frmRegistroOperador f;
    f.tipoActividad(QStringLiteral("O"));
    f.Form_Load();
    // Both services are kept on opening, since the stored request has the API mark.
    EXPECT_EQ(filas(f, RejillaServTecnicos), 2);
    EXPECT_EQ(guardados("SOL_SERVICIOS_TECNICOS", 7), 1);
    // The mark's handling (a user's tick) drops the first titled operator through the
    // section's deletion, without a question, with its courses.
    f.TratarCheck();
    // Service 7 is gone from both the grid and the database, along with its courses in
    // SOL_TITULOS_SSTT.
    EXPECT_EQ(filas(f, RejillaServTecnicos), 1);
    EXPECT_EQ(guardados("SOL_SERVICIOS_TECNICOS", 7), 0);
    EXPECT_EQ(guardados("SOL_TITULOS_SSTT", 7), 0);
    // The next one is in use: refused with the section's message, nothing deleted.
    guion->esperaMensaje(QStringLiteral("Imposible borrar el registro. Se encuentra en uso."));
    // With the mark set again, the next titled operator, 8, is tried.
    f.chkSRAPI->setChecked(true);
    f.TratarCheck();
    EXPECT_EQ(filas(f, RejillaServTecnicos), 1);
    // Service 8 is used by a parcel, so its row stays.
    EXPECT_EQ(guardados("SOL_SERVICIOS_TECNICOS", 8), 1);
    // With the mark, tab 0 is shown and enabled.
    EXPECT_EQ(f.vstPestActiv->currentIndex(), 0);
    EXPECT_TRUE(f.vstPestActiv->isTabEnabled(0));
    // Without the mark nothing is dropped and the API fields are emptied.
    f.ponTexto(QStringLiteral("fpResto"), QStringLiteral("123"));
    f.chkSRAPI->setChecked(false);
    f.TratarCheck();
    EXPECT_EQ(filas(f, RejillaServTecnicos), 1);
    EXPECT_EQ(texto(f, "fpResto"), QString());
    // Without the mark a kind O request moves to tab 1, as at start-up.
    EXPECT_EQ(f.vstPestActiv->currentIndex(), 1);
}

TEST_F(Editor, AFailingSectionLoadIsReportedAndLeavesFlagAndToolbarAlone) {
    auto f = abrir("O");
    // Removing the section's kept query makes its load fail.
    base.bd().execute(QStringLiteral("DELETE FROM CONSULTAS_GUARDADAS WHERE NOMBRE = ?"),
                      {QStringLiteral("UHC por solicitud")});
    DatosSeccion& uhc = f->estado().datos(RejillaUHC);
    // Edit mode sets the section's change flag and enables its undo tool.
    f->estado().PonerEstadoRejilla(BarraEdicion, RejillaUHC);
    ASSERT_TRUE(uhc.bCambio);
    // The failure is reported with the form and loader name.
    guion->esperaError(QStringLiteral("frmRegistroOperador CargajgrRejilla"));
    CargajgrRejilla(f->estado(), *f, *f->seccion(RejillaUHC)->rejilla(), uhc.datos, RejillaUHC,
                    uhc.bCambio);
    // After the failed load the flag, the two rows it held and the undo tool all stay as they
    // were.
    EXPECT_TRUE(uhc.bCambio);
    EXPECT_EQ(uhc.datos.lNumFilas, 2);  // what it had
    EXPECT_TRUE(
        f->seccion(RejillaUHC)->barra()->herramientaHabilitada(QStringLiteral("ID_Deshacer")));
}

namespace {

TEST_F(Editor, TheWholeValidationRefusesOnTheFormAndBringsItsTabForward) {
    auto f = abrir("O");
    // The external firm of the request shown has no course.
    f->vsSolicitudes->setCurrentIndex(1);
    guion->esperaMensaje(
        QStringLiteral("Para exportar los datos de la solicitud debe especificar al menos un "
                       "curso para cada uno de los técnicos auxiliares en el servicio técnico, "
                       "incluido el director."));
    // The refusal brings tab 0 forward, where the service to correct is shown.
    f->ComprobarSolicitud(true);
    EXPECT_EQ(f->vsSolicitudes->currentIndex(), 0);
}

}  // namespace
