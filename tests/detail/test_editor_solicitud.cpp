// The operator request editor as a user meets it: its real window with the program's detail
// editors behind the section toolbars, on stored requests, every step through the window.
#include "EditorSolicitud.h"

#include "detail/ui/FormularioDetalle.h"
#include "detail/ui/frmMostrarActividades.h"
#include "detail/ui/frmMostrarUHC.h"
#include "export/Disposiciones.h"
#include "platform/widgets/CampoFecha.h"
#include "platform/widgets/CampoTexto.h"
#include "support/Teclear.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

TEST_F(EditorSolicitud, ModifyAtOnceAfterOpeningShowsTheGridsFirstRow) {
    abrir();
    // Every loaded grid with rows stands on its first row.
    for (int n : {RejillaServTecnicos, RejillaUHC, RejillaActividades, RejillaProductores,
                  RejillaManipuladores, RejillaGarantias})
        if (rejilla(n).numFilas() > 0) {
            EXPECT_EQ(rejilla(n).filaActual(), 1) << n;
        }
    ASSERT_EQ(rejilla(RejillaUHC).numFilas(), 2);
    const QString primera = rejilla(RejillaUHC)
                                .valor(rejilla(RejillaUHC).posicionColumna(QStringLiteral("D_UHC")))
                                .toString();
    QString mostrada;
    test::conModal([&] { herramienta(RejillaUHC, "ID_Modificar")->trigger(); },
                   [&](QWidget* w) {
                       auto* uhc = qobject_cast<frmMostrarUHC*>(w);
                       ASSERT_NE(uhc, nullptr);
                       mostrada = uhc->fpDescrip->text();
                       QTest::mouseClick(uhc->cmdAceptar, Qt::LeftButton);
                   });
    EXPECT_FALSE(primera.isEmpty());
    EXPECT_EQ(mostrada, primera);
    // The activities' editor too, on the selected activity.
    bool abierto = false;
    test::conModal([&] { herramienta(RejillaActividades, "ID_Modificar")->trigger(); },
                   [&](QWidget* w) {
                       abierto = true;
                       w->close();
                   });
    EXPECT_TRUE(abierto);
    EXPECT_TRUE(guion->errores().empty());
}

TEST_F(EditorSolicitud, AnEditorWithoutACurrentRowDoesNotOpen) {
    abrir();
    RejillaTabla& uhc = rejilla(RejillaUHC);
    ASSERT_EQ(uhc.numFilas(), 2);
    uhc.ponFilaActual(0);
    guion->esperaMensaje(QStringLiteral("fila"));
    herramienta(RejillaUHC, "ID_Modificar")->trigger();  // a modal editor would hang here
    EXPECT_FALSE(f->estado().bCambioSolicitud());
    EXPECT_TRUE(guion->errores().empty());
}

TEST_F(EditorSolicitud, TickingTheAPIMarkAndSavingStoresAnAPI) {
    solicitudValida();
    abrir();
    ASSERT_EQ(f->texto(QStringLiteral("fpCodigo")), QStringLiteral("5"));
    ASSERT_FALSE(f->chkSRAPI->isChecked());
    f->chkSRAPI->click();  // no activity, no producer: nothing to ask
    ASSERT_TRUE(f->chkSRAPI->isChecked());
    guion->esperaMensaje(QStringLiteral("Los datos se han guardado correctamente."));
    principal("ID_Guardar");
    EXPECT_EQ(base.bd().scalar(QStringLiteral("SELECT T_API FROM SOLICITUDES WHERE "
                                              "CI_SOLICITUD = 5")),
              QVariant(QStringLiteral("S")));
    EXPECT_FALSE(f->estado().bCambioSolicitud());
    EXPECT_TRUE(guion->errores().empty());
}

TEST_F(EditorSolicitud, OpeningAStoredAPIKeepsItsTitledOperatorAndCourses) {
    // Request 1 is an API (no "N" stored) whose first service is a titled operator.
    const QString servicios =
        QStringLiteral("SELECT COUNT(*) FROM SOL_SERVICIOS_TECNICOS WHERE CI_SOLICITUD = 1");
    const QString cursos =
        QStringLiteral("SELECT COUNT(*) FROM SOL_TITULOS_SSTT WHERE CI_SERTEC = 7");
    abrir();
    EXPECT_TRUE(f->chkSRAPI->isChecked());
    EXPECT_EQ(rejilla(RejillaServTecnicos).numFilas(), 2);
    EXPECT_EQ(cuenta(servicios), 2);
    EXPECT_EQ(cuenta(cursos), 2);
    EXPECT_FALSE(f->estado().bCambioSolicitud());
    // Undo and refresh load it again: no question of the mark, nothing deleted.
    f->ponTexto(QStringLiteral("fpNombre"), QStringLiteral("Otro"));
    ASSERT_TRUE(f->estado().bCambioSolicitud());
    guion->esperaMensaje(QStringLiteral("descartar estos cambios"), QStringLiteral("S"));
    principal("ID_Deshacer");
    f->ponTexto(QStringLiteral("fpNombre"), QStringLiteral("Otro"));
    guion->esperaMensaje(QStringLiteral("¿Desea actualizar?"), QStringLiteral("S"))
        .esperaMensaje(QStringLiteral("Los datos han sido actualizados."));
    principal("ID_Actualizar");
    EXPECT_TRUE(f->chkSRAPI->isChecked());
    EXPECT_EQ(rejilla(RejillaServTecnicos).numFilas(), 2);
    EXPECT_EQ(cuenta(servicios), 2);
    EXPECT_EQ(cuenta(cursos), 2);
    // The user's own untick asks; refused, the mark and the services stay.
    guion->esperaMensaje(QStringLiteral("Al desmarcar"), QStringLiteral("N"));
    f->chkSRAPI->click();
    EXPECT_TRUE(f->chkSRAPI->isChecked());
    EXPECT_EQ(cuenta(servicios), 2);
    EXPECT_TRUE(guion->errores().empty());
}

TEST_F(EditorSolicitud, SelectingAnotherActivityKeepsTheRequestUnchangedAndNavigable) {
    // A stored declaration of modifications is part of the request as stored.
    base.bd().exec(QStringLiteral(
        "INSERT INTO SOL_PARAMETROS_DOC_MODIFICACION (CI_SOLICITUD, T_CHECKESTATUTOS, T_OTRAS) "
        "VALUES (1, 'S', 'Otras');"));
    abrir();
    const std::map<QString, bool> alAbrir = estadoPrincipal();
    EXPECT_FALSE(f->estado().datos(RejillaDocumentos).bCambio);
    EXPECT_FALSE(onSeccion(RejillaDocumentos, "ID_Deshacer"));
    ASSERT_EQ(rejilla(RejillaActividades).numFilas(), 2);
    const QString producto = f->estado().lblCodProd;
    rejilla(RejillaActividades).ponFilaActual(2);
    EXPECT_NE(f->estado().lblCodProd, producto);
    EXPECT_FALSE(f->estado().bCambioSolicitud());
    guion->esperaMensaje(QStringLiteral("¿Desea actualizar?"), QStringLiteral("S"));
    herramienta(RejillaActividades, "ID_Actualizar")->trigger();
    EXPECT_FALSE(f->estado().bCambioSolicitud());
    EXPECT_EQ(estadoPrincipal(), alAbrir);
    principal("ID_Fila_Siguiente");  // allowed: nothing to save
    EXPECT_EQ(f->texto(QStringLiteral("fpCodigo")), QStringLiteral("5"));
    EXPECT_TRUE(guion->errores().empty());
}

// Moving from one stored request to another changes nothing: the request reached can be
// exported or deleted at once, as one just opened.
TEST_F(EditorSolicitud, NavigationLeavesTheToolsOfALoad) {
    // Two stored requests of each kind: a second one of kind "M", with nothing but its header.
    base.bd().exec(
        QStringLiteral("INSERT INTO SOLICITUDES (Id, CI_SOLICITUD, C_TIPO_SOLICITUD, "
                       "T_TIPO_ACTIVIDAD, T_CIFNIF_TIT) "
                       "VALUES (110, 10, '1', 'M', 'B10101010')"));
    for (const char* tipo : {"M", "O"}) {
        SCOPED_TRACE(tipo);
        abrir(tipo);
        ASSERT_EQ(f->jgrSolicitudes->numFilas(), 2);
        const std::map<QString, bool> alAbrir = estadoPrincipal();
        EXPECT_TRUE(on("ID_Exportardatos"));
        EXPECT_TRUE(on("ID_Borrar"));
        EXPECT_FALSE(on("ID_Guardar"));
        for (const char* clave :
             {"ID_Fila_Siguiente", "ID_Fila_Anterior", "ID_Ultimo", "ID_Primerregistro"}) {
            SCOPED_TRACE(clave);
            principal(clave);
            EXPECT_FALSE(f->estado().bCambioSolicitud());
            EXPECT_EQ(estadoPrincipal(), alAbrir);
        }
    }
    EXPECT_TRUE(guion->errores().empty());
}

TEST_F(EditorSolicitud, RefreshAndUndoLeaveTheToolsOfALoad) {
    abrir();
    const std::map<QString, bool> alAbrir = estadoPrincipal();
    f->ponTexto(QStringLiteral("fpNombre"), QStringLiteral("Otro"));
    guion->esperaMensaje(QStringLiteral("¿Desea actualizar?"), QStringLiteral("S"))
        .esperaMensaje(QStringLiteral("Los datos han sido actualizados."));
    principal("ID_Actualizar");
    EXPECT_EQ(estadoPrincipal(), alAbrir);
    // A new request undone is a new request again, tools and all; what it stored at once goes
    // on a refresh as on undo.
    guion->esperaMensaje(QStringLiteral("es una API"), QStringLiteral("N"))
        .esperaMensaje(QStringLiteral("La Solicitud es de"), QStringLiteral("I"));
    principal("ID_Insertarnuevo");
    const QString codigo = f->texto(QStringLiteral("fpCodigo"));
    f->ponTexto(QStringLiteral("fpNombre"), QStringLiteral("Otro"));
    guion->esperaMensaje(QStringLiteral("descartar estos cambios"), QStringLiteral("S"));
    principal("ID_Deshacer");
    // As an empty list leaves a new request: nothing to save or undo, no second new request,
    // nothing to delete or export yet.
    const std::map<QString, bool> nueva{{"ID_Actualizar", true},
                                        {"ID_Borrar", false},
                                        {"ID_Deshacer", false},
                                        {"ID_Exportardatos", false},
                                        {"ID_ExportardatosPAVEZA", false},
                                        {"ID_Guardar", false},
                                        {"ID_Insertarnuevo", false}};
    EXPECT_EQ(estadoPrincipal(), nueva);
    EXPECT_FALSE(f->estado().bCambioSolicitud());
    base.bd().exec(QStringLiteral("INSERT INTO SOL_UHCS (CI_SOLICITUD, CI_UHC, D_UHC) VALUES "
                                  "(%1, 90, 'Guardada al momento')")
                       .arg(codigo));
    f->ponTexto(QStringLiteral("fpNombre"), QStringLiteral("Otro"));
    guion->esperaMensaje(QStringLiteral("¿Desea actualizar?"), QStringLiteral("S"))
        .esperaMensaje(QStringLiteral("Los datos han sido actualizados."));
    principal("ID_Actualizar");
    EXPECT_EQ(
        cuenta(QStringLiteral("SELECT COUNT(*) FROM SOL_UHCS WHERE CI_SOLICITUD = %1").arg(codigo)),
        0);
    EXPECT_TRUE(guion->errores().empty());
}

TEST_F(EditorSolicitud, ANewActivityLeftUnacceptedKeepsTheUnsavedDependentRows) {
    abrir();
    // An unsaved handler of the selected activity.
    DatosSeccion& manipuladores = f->estado().datos(RejillaManipuladores);
    const int filas = manipuladores.datos.lNumFilas;
    ASSERT_GT(filas, 0);
    manipuladorCambiado();
    ASSERT_TRUE(manipuladores.bCambio);
    test::conModal([&] { herramienta(RejillaActividades, "ID_Insertarnuevo")->trigger(); },
                   [&](QWidget* w) { w->close(); });
    EXPECT_TRUE(manipuladores.bCambio);
    EXPECT_EQ(manipuladores.datos.lNumFilas, filas);
    EXPECT_TRUE(guion->errores().empty());
}

TEST_F(EditorSolicitud, AFailedSaveOfTheActivityLeftKeepsItsRowsAndSelection) {
    base.bd().exec(
        QStringLiteral("INSERT INTO PRODUCTOS VALUES (3, '121', 'Pepino', 'Kg', 23, 'A', 0, 0);"
                       "CREATE TRIGGER rechazo BEFORE UPDATE ON SOL_OPER_MANIPULADORES BEGIN "
                       "SELECT RAISE(ABORT, 'rechazado'); END;"
                       "CREATE TRIGGER rechazo2 BEFORE INSERT ON SOL_OPER_MANIPULADORES BEGIN "
                       "SELECT RAISE(ABORT, 'rechazado'); END;"
                       "CREATE TRIGGER rechazo3 BEFORE DELETE ON SOL_OPER_MANIPULADORES BEGIN "
                       "SELECT RAISE(ABORT, 'rechazado'); END;"));
    abrir();
    const QString reglamento = f->estado().lblCodReg;
    const QString producto = f->estado().lblCodProd;
    DatosSeccion& manipuladores = f->estado().datos(RejillaManipuladores);
    ASSERT_GT(manipuladores.datos.lNumFilas, 0);
    const int filas = manipuladores.datos.lNumFilas;
    manipuladorCambiado();
    ASSERT_TRUE(manipuladores.bCambio);
    guion->esperaMensaje(QStringLiteral("¿Desea guardar los datos inferiores"), QStringLiteral("S"))
        .esperaError();
    test::conModal(
        [&] { herramienta(RejillaActividades, "ID_Insertarnuevo")->trigger(); },
        [&](QWidget* w) {
            auto* a = qobject_cast<frmMostrarActividades*>(w);
            ASSERT_NE(a, nullptr);
            a->cboReglamento->setCurrentIndex(
                a->cboReglamento->findText(QStringLiteral("Cultivos de invernadero")));
            a->cboReglamento_Click();
            a->cboProducto->setCurrentIndex(a->cboProducto->findText(QStringLiteral("Pepino")));
            a->cboProducto_Click();
            a->fpCantidad->setText(QStringLiteral("10"));
            QTest::mouseClick(a->cmdAceptar, Qt::LeftButton);
        });
    EXPECT_EQ(rejilla(RejillaActividades).numFilas(), 3);
    EXPECT_EQ(f->estado().lblCodReg, reglamento);
    EXPECT_EQ(f->estado().lblCodProd, producto);
    EXPECT_TRUE(manipuladores.bCambio);
    EXPECT_EQ(manipuladores.datos.lNumFilas, filas);
}

TEST_F(EditorSolicitud, AFailedSaveLeavesTheChangedSectionUndoable) {
    solicitudValida();
    // The UHCs are stored, then the documents, saved last, fail: nothing stays written.
    base.bd().exec(
        QStringLiteral("CREATE TRIGGER rechazo BEFORE INSERT ON SOL_DOCUMENTOS BEGIN "
                       "SELECT RAISE(ABORT, 'rechazado'); END;"));
    abrir();
    ASSERT_GT(rejilla(RejillaDocumentos).numFilas(), 0);
    test::conModal([&] { herramienta(RejillaUHC, "ID_Insertarnuevo")->trigger(); },
                   [&](QWidget* w) {
                       auto* uhc = qobject_cast<frmMostrarUHC*>(w);
                       ASSERT_NE(uhc, nullptr);
                       uhc->fpDescrip->setText(QStringLiteral("VEGA"));
                       QTest::mouseClick(uhc->cmdAceptar, Qt::LeftButton);
                   });
    ASSERT_TRUE(f->estado().datos(RejillaUHC).bCambio);
    ASSERT_TRUE(onSeccion(RejillaUHC, "ID_Deshacer"));
    guion->esperaError();
    principal("ID_Guardar");
    guion->verificar();
    EXPECT_TRUE(f->estado().datos(RejillaUHC).bCambio);
    EXPECT_EQ(rejilla(RejillaUHC).numFilas(), 1);
    EXPECT_TRUE(onSeccion(RejillaUHC, "ID_Deshacer"));
    EXPECT_TRUE(on("ID_Guardar"));
}

namespace {

// A key sent to whatever has the focus, as the window system sends it.
void tecla(Qt::Key k, Qt::KeyboardModifiers modificadores = Qt::NoModifier) {
    ASSERT_TRUE(QApplication::focusWidget()) << "nothing has the focus";
    test::tecla(k, modificadores);
}

// `accion` opens the picker `nombre` over `editor`: the row with the description `fila` is
// chosen with Enter, or with none Esc leaves it; the window system then gives the editor back
// its focus.
void conBuscador(QWidget* editor, const std::function<void()>& accion, const char* nombre,
                 const char* fila) {
    test::conModal(accion, [&](QWidget* buscador) {
        EXPECT_EQ(buscador->objectName(), QString::fromLatin1(nombre));
        QApplication::setActiveWindow(buscador);
        if (!fila) {
            tecla(Qt::Key_Escape);
            return;
        }
        auto* lista = buscador->findChild<QTableView*>(QStringLiteral("grdLook"));
        ASSERT_TRUE(lista);
        const QModelIndexList i = lista->model()->match(lista->model()->index(0, 0),
                                                        Qt::DisplayRole, QString::fromUtf8(fila));
        ASSERT_EQ(i.size(), 1) << fila;
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {},
                          lista->visualRect(i.front()).center());
        tecla(Qt::Key_Return);
    });
    QApplication::setActiveWindow(editor);
}

QString valorCurso(RejillaTabla& g, const char* clave) {
    return vDameValorR(g, QString::fromLatin1(clave)).toString();
}

}  // namespace

// A stored course of a handling service without a training centre (none stored, or one the
// tables dropped): accepting the service names the course as its row shows it, and the centre,
// alone of the stored course's cells, is chosen in its cell and stored on accepting.
TEST_F(EditorSolicitud, AStoredCourseWithoutItsCentreIsNamedAndGivenOne) {
    for (const char* centro : {"NULL", "99"}) {
        SCOPED_TRACE(centro);
        // The service otherwise complete, so that only the course stops it.
        base.bd().exec(QStringLiteral("UPDATE SOL_TITULOS_SSTT SET CI_KEVO = %1 WHERE Id = 3; "
                                      "UPDATE SOL_SERVICIOS_TECNICOS SET C_TITULACION = '01', "
                                      "F_TITULACION = '2010-01-01', T_APELLIDO2_ST = 'Gil' "
                                      "WHERE CI_SOLICITUD = 2")
                           .arg(QLatin1String(centro)));
        abrir("M");
        ASSERT_EQ(f->texto(QStringLiteral("fpCodigo")), QStringLiteral("2"));
        editarServicio("ID_Modificar", [&](frmMostrarServiciosT& e, RejillaTabla& g) {
            ASSERT_EQ(g.numFilas(), 1);
            guion->esperaMensaje(QStringLiteral(
                "Debe rellenar el Centro de los cursos: el curso «Manipulación» del 01/03/2020 "
                "no lo tiene."));
            QTest::mouseClick(e.cmdAceptar, Qt::LeftButton);
            guion->verificar();
            ASSERT_TRUE(e.isVisible());
            QApplication::setActiveWindow(&e);
            const auto celda = [&](const char* clave) {
                return g.visualRect(
                    g.model()->index(0, g.posicionColumna(QString::fromLatin1(clave)) - 1));
            };
            // The stored course stays as it is: a beep.
            QTest::mouseClick(g.viewport(), Qt::LeftButton, {},
                              celda("D_CURSO").topLeft() + QPoint(4, 4));
            ASSERT_EQ(QApplication::focusWidget(), &g);
            const int pitidos = guion->pitidos();
            tecla(Qt::Key_F4);
            EXPECT_EQ(guion->pitidos(), pitidos + 1);
            tecla(Qt::Key_Right);
            tecla(Qt::Key_Right);
            ASSERT_EQ(g.claveColumna(g.columnaActual()), QStringLiteral("KEVO"));
            conBuscador(
                &e, [] { tecla(Qt::Key_F4); }, "frmLookupRejilla", "Aula Móvil");
            EXPECT_EQ(valorCurso(g, "KEVO"), QStringLiteral("Aula Móvil"));
            QTest::mouseClick(e.cmdAceptar, Qt::LeftButton);
            EXPECT_FALSE(e.isVisible());
        });
        EXPECT_EQ(base.bd()
                      .scalar(QStringLiteral("SELECT CI_KEVO FROM SOL_TITULOS_SSTT WHERE Id = 3"))
                      .toLongLong(),
                  1);
        EXPECT_EQ(base.bd()
                      .scalar(QStringLiteral("SELECT COUNT(*) FROM SOL_TITULOS_SSTT WHERE "
                                             "CI_SOLICITUD = 2"))
                      .toLongLong(),
                  1);
        f.reset();
    }
}

// In a handling request's technical service, the course and its training centre are chosen from
// their cells by the keyboard (F4, Alt+Down) or by the button at the cell's right end; a double
// click still works; a stored course only beeps.
TEST_F(EditorSolicitud, TheCourseCellsOpenTheirPickersByKeyboardAndByTheirButtons) {
    abrir("M");
    ASSERT_EQ(f->texto(QStringLiteral("fpCodigo")), QStringLiteral("2"));
    ASSERT_EQ(rejilla(RejillaServTecnicos).numFilas(), 1);
    editarServicio("ID_Modificar", [&](frmMostrarServiciosT& e, RejillaTabla& g) {
        ASSERT_EQ(g.numFilas(), 1);
        const auto celda = [&](int filaVista, const char* clave) {
            return g.visualRect(
                g.model()->index(filaVista, g.posicionColumna(QString::fromLatin1(clave)) - 1));
        };
        // A new course from the toolbar, whose centre is still to be chosen.
        conBuscador(
            &e, [&] { e.tlbCursos_Click(QStringLiteral("ID_Insertarnuevo")); },
            "frmLookupRejillaWidth", "Otros cursos");
        ASSERT_EQ(valorCurso(g, "D_CURSO"), QStringLiteral("Otros cursos"));
        const int nueva = 1;  // the new row's line, below the stored course
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {},
                          celda(nueva, "KEVO").topLeft() + QPoint(4, 4));
        ASSERT_EQ(QApplication::focusWidget(), &g);
        conBuscador(
            &e, [] { tecla(Qt::Key_F4); }, "frmLookupRejilla", "Aula Móvil");
        EXPECT_EQ(valorCurso(g, "KEVO"), QStringLiteral("Aula Móvil"));
        EXPECT_EQ(valorCurso(g, "CI_KEVO"), QStringLiteral("1"));
        // Back to the course by the arrows; Alt+Down opens its picker, Esc leaves it.
        tecla(Qt::Key_Left);
        tecla(Qt::Key_Left);
        conBuscador(
            &e, [] { tecla(Qt::Key_Down, Qt::AltModifier); }, "frmLookupRejillaWidth", nullptr);
        EXPECT_EQ(valorCurso(g, "D_CURSO"), QStringLiteral("Otros cursos"));
        // Held down, its repeats coming late as X11 sends them, Esc leaves the picker alone:
        // the service's editor, which Esc leaves too, stays.
        test::conModal(
            [] { tecla(Qt::Key_Down, Qt::AltModifier); },
            [](QWidget*) { test::mantenerTecla(Qt::Key_Escape, 12, test::Repeticion::SinMarcar); });
        ASSERT_TRUE(e.isVisible());
        QApplication::setActiveWindow(&e);
        EXPECT_EQ(valorCurso(g, "D_CURSO"), QStringLiteral("Otros cursos"));
        // Back to the centre, which comes into view; its button at the cell's right end, and the
        // double click.
        tecla(Qt::Key_Right);
        tecla(Qt::Key_Right);
        const QRect centro = celda(nueva, "KEVO");
        ASSERT_TRUE(g.viewport()->rect().contains(centro));
        conBuscador(
            &e,
            [&] {
                QTest::mouseClick(g.viewport(), Qt::LeftButton, {},
                                  QPoint(centro.right() - 4, centro.center().y()));
            },
            "frmLookupRejilla", "Escuela Agraria");
        EXPECT_EQ(valorCurso(g, "KEVO"), QStringLiteral("Escuela Agraria"));
        conBuscador(
            &e,
            [&] {
                QTest::mouseDClick(g.viewport(), Qt::LeftButton, {},
                                   centro.topLeft() + QPoint(4, 4));
            },
            "frmLookupRejilla", nullptr);
        // The stored course cannot change: no picker, a beep.
        const int pitidos = guion->pitidos();
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {},
                          celda(0, "KEVO").topLeft() + QPoint(4, 4));
        ASSERT_EQ(g.filaActual(), 1);
        tecla(Qt::Key_F4);
        EXPECT_EQ(guion->pitidos(), pitidos + 1);
        EXPECT_EQ(QApplication::activeModalWidget(), &e);
        g.ponFilaActual(2);
        EXPECT_EQ(valorCurso(g, "KEVO"), QStringLiteral("Escuela Agraria"));
        EXPECT_EQ(valorCurso(g, "CI_KEVO"), QStringLiteral("3"));
    });
}

// At opening, with the program's font, every course cell with a button shows it whole beside
// the columns before it: the window is as wide as they need, unless the screen is narrower.
TEST_F(EditorSolicitud, TheCourseButtonsAreSeenWholeAtOpening) {
    for (const char* tipo : {"M", "O"}) {
        SCOPED_TRACE(tipo);
        abrir(tipo);
        editarServicio("ID_Modificar", [&](frmMostrarServiciosT& e, RejillaTabla& g) {
            ASSERT_GT(g.numFilas(), 0);
            const int pantalla = e.screen()->availableGeometry().width();
            ASSERT_LE(e.width(), pantalla);
            int botones = 0;
            for (int c = 0; c < g.model()->columnCount(); ++c) {
                if (!g.columna(c + 1).boton || g.isColumnHidden(c)) continue;
                ++botones;
                // A new course shows the button at the cell's right end.
                const QRect celda = g.visualRect(g.model()->index(0, c));
                EXPECT_TRUE(g.viewport()->rect().contains(celda) || e.width() == pantalla)
                    << g.claveColumna(c + 1).toStdString() << " " << e.width();
            }
            EXPECT_EQ(botones, QLatin1String(tipo) == QLatin1String("M") ? 2 : 1);
        });
    }
}

// A stored course, which cannot be changed in its row, shows no picker button in any cell; the
// new course below it shows them.
TEST_F(EditorSolicitud, AStoredCourseRowDrawsNoCellButton) {
    for (const char* tipo : {"M", "O"}) {
        SCOPED_TRACE(tipo);
        abrir(tipo);
        editarServicio("ID_Modificar", [&](frmMostrarServiciosT& e, RejillaTabla& g) {
            ASSERT_GT(g.numFilas(), 0);
            conBuscador(
                &e, [&] { e.tlbCursos_Click(QStringLiteral("ID_Insertarnuevo")); },
                "frmLookupRejillaWidth", nullptr);
            ASSERT_EQ(g.filaActual(), kLineaNueva);
            const int nueva = g.model()->rowCount() - 1;
            int botones = 0;
            for (int c = 0; c < g.model()->columnCount(); ++c) {
                if (g.isColumnHidden(c) || !g.columna(c + 1).boton) continue;
                ++botones;
                SCOPED_TRACE(g.claveColumna(c + 1).toStdString());
                EXPECT_FALSE(g.botonDeCelda(g.model()->index(nueva, c)).isEmpty());
                // The strip at the stored cell's right end, where a button would be, shows the
                // row's colour alone; the new course's shows its button.
                const auto franja = [&](int fila) {
                    g.scrollTo(g.model()->index(fila, c));
                    const QRect celda = g.visualRect(g.model()->index(fila, c));
                    return g.viewport()
                        ->grab(QRect(celda.right() - celda.height() + 1, celda.top(),
                                     celda.height(), celda.height()))
                        .toImage();
                };
                const auto unColor = [](const QImage& imagen) {
                    for (int y = 0; y < imagen.height(); ++y)
                        for (int x = 0; x < imagen.width(); ++x)
                            if (imagen.pixel(x, y) != imagen.pixel(0, 0)) return false;
                    return true;
                };
                for (int fila = 0; fila < nueva; ++fila) {
                    EXPECT_TRUE(g.botonDeCelda(g.model()->index(fila, c)).isEmpty()) << fila;
                    EXPECT_TRUE(unColor(franja(fila))) << fila;
                }
                EXPECT_FALSE(unColor(franja(nueva)));
            }
            EXPECT_EQ(botones, QLatin1String(tipo) == QLatin1String("M") ? 2 : 1);
        });
    }
}

// A stored course is not changed in its row, its date neither. Round the window by Tab and by
// Shift+Tab the courses grid is one stop, never on the stored course's date; that date, made
// current by the arrows, takes no typing: each key beeps, no cell opens to type in and the cell
// goes on showing the stored date; Tab then leaves the grid. On a new course the same keys are
// kept.
TEST_F(EditorSolicitud, AStoredCourseDateTakesNoTabStopAndNoTyping) {
    abrir("M");
    editarServicio("ID_Modificar", [&](frmMostrarServiciosT& e, RejillaTabla& g) {
        ASSERT_EQ(g.numFilas(), 1);
        const int fecha = g.posicionColumna(QStringLiteral("F_CURSO")) - 1;
        const auto mostrada = [&](int fila) {
            return g.model()->index(fila, fecha).data().toString();
        };
        const QString guardada = QStringLiteral("01/03/2020");
        ASSERT_EQ(mostrada(0), guardada);
        const auto enRejilla = [&] {
            QWidget* w = QApplication::focusWidget();
            return w && (w == &g || g.isAncestorOf(w));
        };
        for (const bool adelante : {true, false}) {
            SCOPED_TRACE(adelante ? "Tab" : "Shift+Tab");
            QWidget* inicio = QApplication::focusWidget();
            ASSERT_TRUE(inicio && !enRejilla());
            int paradas = 0;
            for (int i = 0; i < 60; ++i) {
                if (adelante)
                    tecla(Qt::Key_Tab);
                else
                    tecla(Qt::Key_Backtab, Qt::ShiftModifier);
                if (enRejilla()) {
                    ++paradas;
                    EXPECT_EQ(QApplication::focusWidget(), &g) << "a cell opened to type in";
                    EXPECT_NE(g.currentIndex().column(), fecha) << "a Tab stop on the date";
                }
                if (QApplication::focusWidget() == inicio) break;
            }
            EXPECT_EQ(QApplication::focusWidget(), inicio) << "Tab did not go round the window";
            EXPECT_EQ(paradas, 1);
        }

        g.setFocus(Qt::OtherFocusReason);
        for (int i = 0; i < g.numColumnas() && g.currentIndex().column() != fecha; ++i)
            tecla(Qt::Key_Right);
        ASSERT_EQ(g.currentIndex().column(), fecha);
        const QString valor = valorCurso(g, "F_CURSO");
        const int pitidos = guion->pitidos();
        for (const QChar c : QStringLiteral("01012021")) {
            QTest::keyClicks(QApplication::focusWidget(), QString(c));
            ASSERT_EQ(QApplication::focusWidget(), &g) << "a cell opened to type in";
            EXPECT_EQ(mostrada(0), guardada);
        }
        EXPECT_EQ(guion->pitidos(), pitidos + 8);
        tecla(Qt::Key_Tab);
        EXPECT_FALSE(enRejilla()) << "Tab did not leave the grid";
        EXPECT_EQ(mostrada(0), guardada);
        EXPECT_EQ(valorCurso(g, "F_CURSO"), valor);
        EXPECT_FALSE(e.tlbCursos->herramientaHabilitada(QStringLiteral("ID_Deshacer")));

        conBuscador(
            &e, [&] { e.tlbCursos_Click(QStringLiteral("ID_Insertarnuevo")); },
            "frmLookupRejillaWidth", "Otros cursos");
        ASSERT_EQ(g.filaActual(), kLineaNueva);
        g.setFocus(Qt::OtherFocusReason);
        tecla(Qt::Key_Right);
        ASSERT_EQ(g.currentIndex().column(), fecha);
        for (const QChar c : QStringLiteral("01012021"))
            QTest::keyClicks(QApplication::focusWidget(), QString(c));
        EXPECT_NE(QApplication::focusWidget(), &g) << "no cell opened to type in";
        tecla(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), &g);
        EXPECT_EQ(g.claveColumna(g.columnaActual()), QStringLiteral("KEVO"));
        EXPECT_EQ(valorCurso(g, "F_CURSO"), QStringLiteral("01/01/2021"));
        EXPECT_EQ(mostrada(0), guardada);
    });
    EXPECT_EQ(base.bd()
                  .scalar(QStringLiteral("SELECT F_CURSO FROM SOL_TITULOS_SSTT WHERE Id = 3"))
                  .toString(),
              QStringLiteral("2020-03-01"));
}

// In a production request the course's button is on its code: F4 there opens the course picker,
// and the description, without a button, opens nothing.
TEST_F(EditorSolicitud, InAProductionRequestTheCourseCodeCellOpensTheCoursePicker) {
    abrir("O");
    editarServicio("ID_Insertarnuevo", [&](frmMostrarServiciosT& e, RejillaTabla& g) {
        conBuscador(
            &e, [&] { e.tlbCursos_Click(QStringLiteral("ID_Insertarnuevo")); },
            "frmLookupRejillaWidth", "Curso básico");
        ASSERT_EQ(valorCurso(g, "C_CURSO"), QStringLiteral("01"));
        ASSERT_EQ(QApplication::focusWidget(), &g);
        conBuscador(
            &e, [] { tecla(Qt::Key_F4); }, "frmLookupRejillaWidth", "Curso avanzado");
        EXPECT_EQ(valorCurso(g, "C_CURSO"), QStringLiteral("02"));
        EXPECT_EQ(valorCurso(g, "D_CURSO"), QStringLiteral("Curso avanzado"));
        tecla(Qt::Key_Right);
        ASSERT_EQ(g.claveColumna(g.columnaActual()), QStringLiteral("D_CURSO"));
        tecla(Qt::Key_F4);
        EXPECT_EQ(QApplication::activeModalWidget(), &e);
    });
}

namespace {

// Rows of request 2 that hang from a handling activity, in every table they can be in.
qint64 filasDeActividades(test::BaseAbierta& base) {
    return base.bd()
        .scalar(QStringLiteral(
            "SELECT (SELECT COUNT(*) FROM SOL_ACTIVIDADES_M WHERE CI_SOLICITUD = 2) + (SELECT "
            "COUNT(*) FROM SOL_MARCAS_COMERCIALES_M WHERE CI_SOLICITUD = 2) + (SELECT COUNT(*) "
            "FROM SOL_OPER_MANIPULADORES_M WHERE CI_SOLICITUD_PARA = 2) + (SELECT COUNT(*) FROM "
            "SOL_OPER_PROVEEDORES WHERE CI_SOLICITUD_DE = 2)"))
        .toLongLong();
}

// Request 2 with its services as a titled operator (9, the director) and another person (8),
// and a brand under the activity the activities grid cannot list (its guarantee, 6, is not
// one its product admits).
void servicioTituladoYActividadOculta(test::BaseAbierta& base) {
    base.bd().exec(QStringLiteral(
        "UPDATE SOLICITUDES SET T_API = 'N' WHERE CI_SOLICITUD = 2;"
        "UPDATE SOL_SERVICIOS_TECNICOS SET T_TIPO = 'P' WHERE CI_SOLICITUD = 2;"
        "INSERT INTO SOL_SERVICIOS_TECNICOS (CI_SOLICITUD, CI_SERTEC, T_TIPO, C_TITULACION, "
        "T_TITULACION, T_POSTGRADO, T_DNINIF_ST, T_NOMBRE_ST, T_APELLIDO1_ST, DIRECTOR) "
        "VALUES (2, 8, 'C', 'T3', 'Técnico', 'N', '11111111H', 'Juan', 'Pérez', 0);"
        "INSERT INTO SOL_TITULOS_SSTT VALUES (4, 2, 8, '9', NULL, NULL);"
        "INSERT INTO SOL_MARCAS_COMERCIALES_M (CI_SOLICITUD, C_TIPOACT, C_REGLAMENTO, "
        "C_PRODUCTO, C_GARANTIA, CI_SERTEC, T_MARCA_COMERCIAL, N_CANTIDAD) VALUES "
        "(2, 2, 23, '120', 6, 9, 'Vega Alta', 5)"));
}

// Every service number the lines of an exported file name under `tipos`, and those its SER
// lines give.
struct ServiciosFichero {
    QSet<qint64> nombrados;
    QSet<qint64> escritos;
    QStringList tipos;
};
ServiciosFichero serviciosFichero(const QString& ruta) {
    QFile fichero(ruta);
    EXPECT_TRUE(fichero.open(QIODevice::ReadOnly)) << ruta.toStdString();
    ServiciosFichero s;
    for (const QByteArray& linea : fichero.readAll().split('\n')) {
        const QString tipo = QString::fromLatin1(linea.left(3));
        const DisposicionRegistro* d = disposicionRegistro(tipo, QStringLiteral("M"));
        const int posicion = d ? d->posicion(QStringLiteral("CI_SERTEC")) : 0;
        if (posicion == 0) continue;
        s.tipos << tipo;
        const qint64 n = linea.mid(posicion - 1, 4).trimmed().toLongLong();
        (tipo == QLatin1String("SER") ? s.escritos : s.nombrados).insert(n);
    }
    return s;
}

}  // namespace

// Ticking "¿API?" on that request and answering yes deletes both activities (also the one whose
// guarantee its product no longer admits) with their handlers, suppliers and brands, and drops
// service 9: the line under the services grid no longer names its director, a service added
// next is named by nothing, and the export names no service without its SER line.
TEST_F(EditorSolicitud, TheAPIMarkDeletesEveryActivityOfTheRequestListedOrNot) {
    servicioTituladoYActividadOculta(base);
    abrir("M");
    ASSERT_EQ(f->texto(QStringLiteral("fpCodigo")), QStringLiteral("2"));
    ASSERT_FALSE(f->chkSRAPI->isChecked());
    // The grid lists both, the one whose guarantee its product no longer admits too.
    ASSERT_EQ(rejilla(RejillaActividadesM).numFilas(), 2);
    ASSERT_EQ(rejilla(RejillaServTecnicos).numFilas(), 2);
    ASSERT_TRUE(f->lblNomDirector->text().startsWith(
        QStringLiteral("El director/a técnico es: Sr/Sra. Eva Sanz")));

    guion->esperaMensaje(QStringLiteral("Al marcar como operador API"), QStringLiteral("S"));
    f->chkSRAPI->click();
    guion->verificar();
    ASSERT_TRUE(f->chkSRAPI->isChecked());
    EXPECT_EQ(rejilla(RejillaActividadesM).numFilas(), 0);
    EXPECT_EQ(filasDeActividades(base), 0);
    EXPECT_EQ(rejilla(RejillaServTecnicos).numFilas(), 1);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM SOL_SERVICIOS_TECNICOS WHERE "
                                    "CI_SOLICITUD = 2 AND CI_SERTEC = 9")),
              0);
    EXPECT_EQ(f->lblNomDirector->text(),
              QStringLiteral("EL DIRECTOR/A TÉCNICO NO ESTÁ AUN ESTABLECIDO"));

    test::conModal([&] { herramienta(RejillaServTecnicos, "ID_Insertarnuevo")->trigger(); },
                   [&](QWidget* w) {
                       auto* e = qobject_cast<frmMostrarServiciosT*>(w);
                       ASSERT_TRUE(e);
                       QApplication::setActiveWindow(e);
                       const auto elegir = [](QComboBox* c, const char* texto) {
                           const int i = c->findText(QString::fromUtf8(texto));
                           ASSERT_GE(i, 0) << texto;
                           c->setCurrentIndex(i);
                       };
                       elegir(e->cboTipo, "SERVICIO TÉCNICO PROPIO");
                       elegir(e->cboTitulacion, "INGENIERO AGRÓNOMO");
                       e->fpFecha->setText(QStringLiteral("01/02/2020"));
                       e->fpCifNif->setText(QStringLiteral("1234567L"));
                       e->fpNombre->setText(QStringLiteral("LUIS"));
                       e->fpApell1->setText(QStringLiteral("PEREZ"));
                       e->fpApell2->setText(QStringLiteral("GIL"));
                       RejillaTabla& g = *e->jgrCursos;
                       g.ponPermitirAnadir(true);
                       g.ponFilaActual(kLineaNueva);
                       MeteValorR(g, QStringLiteral("C_CURSO"), QStringLiteral("9"));
                       g.ponFilaActual(1);
                       e->cmdAceptar->click();
                       ASSERT_FALSE(e->isVisible()) << "the editor refused its values";
                   });
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM SOL_SERVICIOS_TECNICOS WHERE "
                                    "CI_SOLICITUD = 2 AND T_DNINIF_ST = '01234567L'")),
              1);
    EXPECT_EQ(filasDeActividades(base), 0);

    QTemporaryDir destino;
    guion->esperaMensaje(QStringLiteral("Se procederá a generar el fichero"), QStringLiteral("S"))
        .esperaCarpeta(destino.path())
        .esperaMensaje(QStringLiteral(" se ha generado correctamente."));
    f->ProcesoExportacion(2, f->texto(QStringLiteral("fpCifNif")), 1, false,
                          QStringLiteral("M"));
    guion->verificar();
    const QStringList escritos = QDir(destino.path()).entryList(QDir::Files);
    ASSERT_EQ(escritos.size(), 1);
    const ServiciosFichero s = serviciosFichero(destino.filePath(escritos[0]));
    EXPECT_EQ(s.escritos.size(), 2);
    EXPECT_TRUE(s.escritos.contains(s.nombrados)) << s.tipos.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(guion->errores().empty());
}

// With only the activity whose guarantee its product no longer admits, which the grid lists
// with its guarantee blank, the mark asks: "no" keeps it and the mark, yes deletes it with its
// handler and brand.
TEST_F(EditorSolicitud, TheAPIMarkAsksAboutAnActivityTheGridCannotList) {
    servicioTituladoYActividadOculta(base);
    for (const char* tabla : {"SOL_ACTIVIDADES_M", "SOL_MARCAS_COMERCIALES_M"})
        base.bd().exec(QStringLiteral("DELETE FROM %1 WHERE CI_SOLICITUD = 2 AND C_GARANTIA = 5")
                           .arg(QLatin1String(tabla)));
    base.bd().exec(QStringLiteral(
        "DELETE FROM SOL_OPER_MANIPULADORES_M WHERE CI_SOLICITUD_PARA = 2 AND C_GARANTIA = 5;"
        "DELETE FROM SOL_OPER_PROVEEDORES WHERE CI_SOLICITUD_DE = 2 AND C_GARANTIA = 5"));
    const qint64 ocultas = filasDeActividades(base);
    ASSERT_EQ(ocultas, 3);
    abrir("M");
    ASSERT_EQ(rejilla(RejillaActividadesM).numFilas(), 1);

    guion->esperaMensaje(QStringLiteral("Al marcar como operador API"), QStringLiteral("N"));
    f->chkSRAPI->click();
    guion->verificar();
    EXPECT_FALSE(f->chkSRAPI->isChecked());
    EXPECT_EQ(filasDeActividades(base), ocultas);
    EXPECT_EQ(rejilla(RejillaServTecnicos).numFilas(), 2);

    guion->esperaMensaje(QStringLiteral("Al marcar como operador API"), QStringLiteral("S"));
    f->chkSRAPI->click();
    guion->verificar();
    EXPECT_TRUE(f->chkSRAPI->isChecked());
    EXPECT_EQ(filasDeActividades(base), 0);
    EXPECT_EQ(rejilla(RejillaServTecnicos).numFilas(), 1);
    EXPECT_TRUE(guion->errores().empty());
}

// A production request whose rows hang from activities beyond what deleting each listed one
// takes: a brand of an activity and a guarantee of an activity it no longer has. Unticking
// "¿API?" and answering yes leaves no row of any activity of the request.
TEST_F(EditorSolicitud, TheAPIMarkOnAProductionRequestLeavesNoRowOfAnyActivity) {
    base.bd().exec(QStringLiteral(
        "INSERT INTO SOL_MARCAS_COMERCIALES (CI_SOLICITUD, C_REGLAMENTO, C_PRODUCTO, "
        "T_MARCA_COMERCIAL, N_CANTIDAD) VALUES (1, 23, '120', 'Vega Alta', 5);"
        "INSERT INTO SOL_GARANTIA_ACTIVIDADES (CI_SOLICITUD, C_REGLAMENTO, C_PRODUCTO, "
        "C_GARANTIA, N_CANTIDAD) VALUES (1, 10, '999', 5, 3)"));
    const auto filas = [&] {
        return cuenta(QStringLiteral(
            "SELECT (SELECT COUNT(*) FROM SOL_ACTIVIDADES WHERE CI_SOLICITUD = 1) + (SELECT "
            "COUNT(*) FROM SOL_EXPLOTACIONES_AGRARIAS WHERE CI_SOLICITUD = 1) + (SELECT COUNT(*) "
            "FROM SOL_GARANTIA_ACTIVIDADES WHERE CI_SOLICITUD = 1) + (SELECT COUNT(*) FROM "
            "SOL_OPER_MANIPULADORES WHERE CI_SOLICITUD_PARA = 1) + (SELECT COUNT(*) FROM "
            "SOL_MARCAS_COMERCIALES WHERE CI_SOLICITUD = 1)"));
    };
    abrir("O");
    ASSERT_EQ(f->texto(QStringLiteral("fpCodigo")), QStringLiteral("1"));
    ASSERT_TRUE(f->chkSRAPI->isChecked());
    ASSERT_EQ(rejilla(RejillaActividades).numFilas(), 2);
    ASSERT_EQ(filas(), 11);

    guion->esperaMensaje(QStringLiteral("Al desmarcar como operador API"), QStringLiteral("S"));
    f->chkSRAPI->click();
    guion->verificar();
    EXPECT_FALSE(f->chkSRAPI->isChecked());
    EXPECT_EQ(rejilla(RejillaActividades).numFilas(), 0);
    EXPECT_EQ(filas(), 0);
    EXPECT_TRUE(guion->errores().empty());
}
