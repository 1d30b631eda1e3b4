// The technical-service editor: its rules, checks, immediate store with the courses in one
// transaction, and the courses' backup, through the real form on the section grids.
#include "Detalles.h"

#include "app/Errores.h"
#include "app/Globales.h"
#include "common/Validadores.h"
#include "detail/CursosServicio.h"
#include "detail/ServicioTecnico.h"
#include "detail/ui/frmMostrarServiciosT.h"
#include "operator/CeldasGuardado.h"
#include "platform/core/Fallo.h"
#include "platform/db/Database.h"
#include "platform/widgets/BarraHerramientas.h"
#include "platform/text/FormatoEs.h"
#include "platform/widgets/CampoFecha.h"
#include "platform/widgets/Controles.h"
#include "platform/widgets/Estilo.h"
#include "platform/widgets/RejillaTabla.h"

#include "support/Soporte.h"

#include <QClipboard>
#include <QCheckBox>
#include <QLayout>
#include <QLineEdit>
#include <QScreen>
#include <QToolButton>

#include <algorithm>

namespace {

QString u(const char* t) {
    return QString::fromUtf8(t);
}

class ServiciosT : public Detalles {
  protected:
    void SetUp() override {
        abrirReal(tipo_, 900);
        sql(u("DELETE FROM SOL_SERVICIOS_TECNICOS"));
        sql(u("DELETE FROM SOL_TITULOS_SSTT"));
        v.textos[u("fpCifNif")] = u("B11111111");
        v.textos[u("fpNombre")] = u("ANA");
        filas(RejillaServTecnicos, {});
        // The store as the driver does it: the new service under key 41, the step in the same
        // transaction.
        guardado.servicios = [this](qint64 clave, const std::function<void(qint64)>& paso)
            -> std::optional<qint64> {
            db::Transaction t(base.bd());
            try {
                const qint64 guardada = clave < 0 ? 41 : clave;
                base.bd().execute(u("INSERT OR REPLACE INTO SOL_SERVICIOS_TECNICOS (CI_SOLICITUD, "
                                    "CI_SERTEC, T_TIPO) VALUES (900, ?, 'E')"),
                                  {guardada});
                for (int f = 0; f < d(RejillaServTecnicos).lNumFilas; ++f)
                    if (celda(RejillaServTecnicos, f, "CI_SERTEC").toLongLong() == clave)
                        d(RejillaServTecnicos).matriz(d(RejillaServTecnicos).columna(u("CI_SERTEC")), f) =
                            guardada;
                paso(guardada);
                t.commit();
                return guardada;
            } catch (const std::exception& e) {
                t.rollback();
                MostrarError(e, u("frmRegistroOperador"), u("bGuardar"));
                return std::nullopt;
            }
        };
    }
    // A course row added as the picker adds it.
    static void anadirCurso(frmMostrarServiciosT& f, const char* codigo, const char* nombre) {
        RejillaTabla& g = *f.jgrCursos;
        g.ponPermitirAnadir(true);
        g.ponFilaActual(kLineaNueva);
        MeteValorR(g, u("C_CURSO"), u(codigo));
        MeteValorR(g, u("D_CURSO"), u(nombre));
        g.ponFilaActual(g.numFilas() + 1 > 0 ? 1 : 0);
    }
    static void rellenarExterno(frmMostrarServiciosT& f, const char* nif) {
        elegirTexto(f.cboTipo, "SERVICIO TÉCNICO EXTERNO");
        elegirTexto(f.cboTitulacion, "INGENIERO AGRÓNOMO");
        f.fpFecha->setText(u("01/02/2020"));
        f.fpCifNif->setText(u(nif));
        f.fpNombre->setText(u("LUIS"));
        f.fpApell1->setText(u("PEREZ"));
        f.fpApell2->setText(u("GIL"));
        f.fpCifEmp->setText(u("B12345674"));
        f.fpNombreEmp->setText(u("EMPRESA"));
    }
    void alta(const std::function<void(frmMostrarServiciosT&)>& actuar) {
        test::conModal([&] { sec->Herramienta(RejillaServTecnicos, u("ID_Insertarnuevo")); },
                       [&](QWidget* w) {
                           auto* f = qobject_cast<frmMostrarServiciosT*>(w);
                           ASSERT_NE(f, nullptr);
                           actuar(*f);
                       });
    }
    // Service 7 of request 900, stored and in the grid.
    void servicioGuardado() {
        sql(u("INSERT INTO SOL_SERVICIOS_TECNICOS (CI_SOLICITUD, CI_SERTEC, T_TIPO, "
              "C_TITULACION, T_DNINIF_ST, T_NOMBRE_ST, T_APELLIDO1_ST, T_APELLIDO2_ST, T_CIFNIF, "
              "T_RAZONSOCIAL, F_TITULACION) VALUES (900, 7, 'E', '01', '01234567L', 'LUIS', "
              "'PEREZ', 'GIL', 'B12345674', 'EMPRESA', '2020-02-01')"));
        filas(RejillaServTecnicos, {{{"CI_SERTEC", 7},
                                     {"T_TIPO", u("SERVICIO TÉCNICO EXTERNO")},
                                     {"C_TITULACION", u("01")},
                                     {"T_DNINIF_ST", u("01234567L")},
                                     {"T_NOMBRE_ST", u("LUIS")},
                                     {"T_APELLIDO1_ST", u("PEREZ")},
                                     {"T_APELLIDO2_ST", u("GIL")},
                                     {"T_CIFNIF", u("B12345674")},
                                     {"T_RAZONSOCIAL", u("EMPRESA")},
                                     {"F_TITULACION", u("2020-02-01")},
                                     {"Modificada", 0}}});
    }
    const char* tipo_ = "O";
};

// A handling request: its courses carry a date typed into their cell and a training centre.
class ServiciosTM : public ServiciosT {
  protected:
    ServiciosTM() { tipo_ = "M"; }
    // A course as the pickers leave it, centre included; its date is still to be typed.
    static void anadirCursoM(frmMostrarServiciosT& f, const char* codigo) {
        RejillaTabla& g = *f.jgrCursos;
        g.ponPermitirAnadir(true);
        g.ponFilaActual(kLineaNueva);
        MeteValorR(g, u("C_CURSO"), u(codigo));
        MeteValorR(g, u("D_CURSO"), u("Manipulación"));
        MeteValorR(g, u("KEVO"), u("Escuela Agraria"));
        MeteValorR(g, u("CI_KEVO"), 3);
        g.ponFilaActual(1);
    }
    // A key sent to whatever has the focus, as the window system sends it.
    static void pulsar(Qt::Key tecla) {
        QWidget* w = QApplication::focusWidget();
        if (!w) {
            ADD_FAILURE() << "nothing has the focus";
            return;
        }
        QTest::keyClick(w, tecla);
    }
    // Types into the date cell of a row as the user does: the keys go one by one to whatever
    // has the focus (the first opens the cell's editor). Returns that editor.
    static QWidget* teclearFecha(frmMostrarServiciosT& f, int fila, const QString& texto) {
        QApplication::setActiveWindow(&f);
        // What a key pressed before has left to do (closing a cell's editor) is done first.
        QApplication::processEvents();
        RejillaTabla& g = *f.jgrCursos;
        g.ponFilaActual(fila);
        g.ponColumnaActual(g.posicionColumna(u("F_CURSO")));
        g.setFocus();
        for (const QChar c : texto) QTest::keyClicks(QApplication::focusWidget(), QString(c));
        return QApplication::focusWidget();
    }
};

TEST_F(ServiciosT, AnAcceptedNewServiceIsStoredWithItsCoursesUnderTheStoredKey) {
    sql(u("INSERT INTO SOL_TITULOS_SSTT (Id, CI_SOLICITUD, CI_SERTEC, C_CURSO) "
          "VALUES (40000, 5, 5, '1')"));
    alta([&](frmMostrarServiciosT& f) {
        EXPECT_EQ(f.windowTitle(), u("Detalle del servicio técnico (Alta)"));
        rellenarExterno(f, "1234567L");
        // No course yet.
        guion->esperaMensaje(u("Es obligatorio rellenar al menos un curso."));
        f.cmdAceptar->click();
        // The person's 8-character NIF was padded to 9.
        EXPECT_EQ(f.fpCifNif->text(), u("01234567L"));
        anadirCurso(f, "101", "Olivar");
        anadirCurso(f, "101", "Olivar");
        guion->esperaMensaje(u("No pueden existir dos cursos iguales."));
        f.cmdAceptar->click();
        f.jgrCursos->ponFilaActual(2);
        guion->esperaMensaje(u("¿Desea eliminar los datos del curso seleccionado?"), u("S"));
        f.tlbCursos_Click(u("ID_Borrar"));
        anadirCurso(f, "102", "Citricos");
        f.cmdAceptar->click();
    });
    EXPECT_EQ(e.iProvisional, -1);
    ASSERT_EQ(r(RejillaServTecnicos).numFilas(), 1);
    EXPECT_EQ(celda(RejillaServTecnicos, 0, "CI_SERTEC").toLongLong(), 41);
    EXPECT_EQ(celda(RejillaServTecnicos, 0, "T_DNINIF_ST").toString(), u("01234567L"));
    EXPECT_EQ(cuenta(u("SELECT COUNT(*) FROM SOL_TITULOS_SSTT WHERE CI_SOLICITUD = 900 AND "
                       "CI_SERTEC = 41")),
              2);
    // Consecutive ids, the zero date for kind "O", each row once.
    EXPECT_EQ(cuenta(u("SELECT MIN(Id) FROM SOL_TITULOS_SSTT WHERE CI_SOLICITUD = 900")), 40001);
    EXPECT_EQ(cuenta(u("SELECT MAX(Id) FROM SOL_TITULOS_SSTT WHERE CI_SOLICITUD = 900")), 40002);
    EXPECT_EQ(base.bd().scalar(u("SELECT MIN(F_CURSO) FROM SOL_TITULOS_SSTT WHERE CI_SOLICITUD "
                                 "= 900")).toString(),
              u("1899-12-30"));
    // The courses handed back carry the stored key and count as stored.
    EXPECT_EQ(e.cursos.lFilasCursosServicio, 2);
    EXPECT_EQ(e.cursos.datosCursos.lNumFilas, 2);
}

TEST_F(ServiciosT, AFailedCourseInsertUndoesTheWholeAcceptance) {
    sql(u("CREATE TEMP TRIGGER falla BEFORE INSERT ON SOL_TITULOS_SSTT WHEN NEW.C_CURSO = '102' "
          "BEGIN SELECT RAISE(ABORT, 'rechazado'); END"));
    alta([&](frmMostrarServiciosT& f) {
        rellenarExterno(f, "01234567L");
        anadirCurso(f, "101", "Olivar");
        anadirCurso(f, "102", "Citricos");
        guion->esperaError(u("rechazado"));
        f.cmdAceptar->click();
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(r(RejillaServTecnicos).numFilas(), 0);
        f.cmdSalir->click();
    });
    sql(u("DROP TRIGGER falla"));
    EXPECT_EQ(cuenta(u("SELECT COUNT(*) FROM SOL_SERVICIOS_TECNICOS")), 0);
    EXPECT_EQ(cuenta(u("SELECT COUNT(*) FROM SOL_TITULOS_SSTT")), 0);
    EXPECT_EQ(e.iProvisional, 0);
    EXPECT_EQ(r(RejillaServTecnicos).numFilas(), 0);
}

TEST_F(ServiciosT, CancelPutsBackTheCoursesDeletedInModeTwoAndAcceptDropsTheBackup) {
    servicioGuardado();
    sql(u("INSERT INTO SOL_TITULOS_SSTT (Id, CI_SOLICITUD, CI_SERTEC, C_CURSO, F_CURSO) VALUES "
          "(32766, 900, 7, '101', '1899-12-30'), (32767, 900, 7, '102', '1899-12-30')"));
    const auto borrarDos = [&](frmMostrarServiciosT& f) {
        ASSERT_EQ(f.jgrCursos->numFilas(), 2);
        EXPECT_EQ(cuenta(u("SELECT COUNT(*) FROM SOL_TITULOS_SSTT WHERE CI_SOLICITUD = "
                           "9999999999")),
                  2);
        for (int i = 0; i < 2; ++i) {
            f.jgrCursos->ponFilaActual(1);
            guion->esperaMensaje(u("¿Desea eliminar los datos del curso seleccionado?"), u("S"));
            f.tlbCursos_Click(u("ID_Borrar"));
        }
        EXPECT_EQ(cuenta(u("SELECT COUNT(*) FROM SOL_TITULOS_SSTT WHERE CI_SOLICITUD = 900")), 0);
    };
    for (bool cierre : {false, true}) {
        SCOPED_TRACE(cierre);
        test::conModal([&] { sec->Herramienta(RejillaServTecnicos, u("ID_Modificar")); },
                       [&](QWidget* w) {
                           auto& f = *qobject_cast<frmMostrarServiciosT*>(w);
                           EXPECT_EQ(f.cboTitulacion->currentText(), u("INGENIERO AGRÓNOMO"));
                           EXPECT_EQ(f.fpFecha->text(), u("01/02/2020"));
                           borrarDos(f);
                           if (cierre)
                               f.close();
                           else
                               f.cmdSalir->click();
                       });
        EXPECT_EQ(cuenta(u("SELECT COUNT(*) FROM SOL_TITULOS_SSTT WHERE CI_SOLICITUD = 900")), 2);
        EXPECT_EQ(cuenta(u("SELECT COUNT(*) FROM SOL_TITULOS_SSTT WHERE CI_SOLICITUD = "
                           "9999999999")),
                  0);
        // Ids past 32767.
        EXPECT_GT(cuenta(u("SELECT MAX(Id) FROM SOL_TITULOS_SSTT")), 32767);
    }
    // Accepting after a delete: it stays deleted and the backup is gone.
    test::conModal([&] { sec->Herramienta(RejillaServTecnicos, u("ID_Modificar")); },
                   [&](QWidget* w) {
                       auto& f = *qobject_cast<frmMostrarServiciosT*>(w);
                       f.jgrCursos->ponFilaActual(1);
                       guion->esperaMensaje(u("¿Desea eliminar los datos del curso seleccionado?"),
                                            u("S"));
                       f.tlbCursos_Click(u("ID_Borrar"));
                       f.cmdAceptar->click();
                   });
    EXPECT_EQ(cuenta(u("SELECT COUNT(*) FROM SOL_TITULOS_SSTT WHERE CI_SOLICITUD = 900")), 1);
    EXPECT_EQ(cuenta(u("SELECT COUNT(*) FROM SOL_TITULOS_SSTT WHERE CI_SOLICITUD = 9999999999")),
              0);
}

// A course date is read as the typed date fields read it ("dd/mm/yyyy"): an impossible or
// unfinished one is refused in its cell, which keeps it and the focus, and nothing is accepted
// or stored until it is mended.
TEST_F(ServiciosTM, ACourseDateThatIsNoDateIsRefusedInItsCellAndNeverStored) {
    for (const char* mal : {"31/02/2011", "15/13/2011", "1/3/15", "ayer"}) {
        SCOPED_TRACE(mal);
        sql(u("DELETE FROM SOL_SERVICIOS_TECNICOS"));
        filas(RejillaServTecnicos, {});
        alta([&](frmMostrarServiciosT& f) {
            rellenarExterno(f, "1234567L");
            anadirCursoM(f, "101");
            QWidget* editor = teclearFecha(f, 1, u(mal));
            ASSERT_TRUE(qobject_cast<QLineEdit*>(editor));
            ASSERT_TRUE(f.jgrCursos->isAncestorOf(editor));
            guion->esperaMensaje(kFechaIncorrecta);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            guion->verificar();
            EXPECT_EQ(QApplication::focusWidget(), editor);
            EXPECT_EQ(qobject_cast<QLineEdit*>(editor)->text(), u(mal));
            // A click on "&Aceptar" is refused the same way and accepts nothing.
            guion->esperaMensaje(kFechaIncorrecta);
            QTest::mouseClick(f.cmdAceptar, Qt::LeftButton);
            guion->verificar();
            EXPECT_TRUE(f.isVisible());
            EXPECT_EQ(QApplication::focusWidget(), editor);
            EXPECT_EQ(cuenta(u("SELECT COUNT(*) FROM SOL_TITULOS_SSTT")), 0);
            // Mended, the date is taken and the service accepted.
            QTest::keySequence(editor, QKeySequence::SelectAll);
            QTest::keyClicks(editor, u("01/03/2011"));
            QTest::keyClick(editor, Qt::Key_Return);
            f.cmdAceptar->click();
            EXPECT_FALSE(f.isVisible());
        });
        EXPECT_EQ(base.bd()
                      .scalar(u("SELECT group_concat(F_CURSO) FROM SOL_TITULOS_SSTT WHERE "
                                "CI_SOLICITUD = 900"))
                      .toString(),
                  u("2011-03-01"));
        sql(u("DELETE FROM SOL_TITULOS_SSTT"));
    }
}

// A course stored without a date (an older file) stops its service's acceptance; the user
// can delete it, and the service is then accepted.
TEST_F(ServiciosTM, AStoredCourseWithoutADateCanBeDeletedAndTheServiceAccepted) {
    servicioGuardado();
    sql(u("INSERT INTO SOL_TITULOS_SSTT (Id, CI_SOLICITUD, CI_SERTEC, C_CURSO, F_CURSO, CI_KEVO) "
          "VALUES (1, 900, 7, '101', NULL, 3), (2, 900, 7, '102', '2011-03-01', 3)"));
    test::conModal([&] { sec->Herramienta(RejillaServTecnicos, u("ID_Modificar")); },
                   [&](QWidget* w) {
                       auto& f = *qobject_cast<frmMostrarServiciosT*>(w);
                       ASSERT_EQ(f.jgrCursos->numFilas(), 2);
                       guion->esperaMensaje(u("Debe rellenar la fecha de los cursos."));
                       f.cmdAceptar->click();
                       EXPECT_TRUE(f.isVisible());
                       f.jgrCursos->ponFilaActual(1);
                       guion->esperaMensaje(
                           u("¿Desea eliminar los datos del curso seleccionado?"), u("S"));
                       f.tlbCursos_Click(u("ID_Borrar"));
                       EXPECT_EQ(cuenta(u("SELECT COUNT(*) FROM SOL_TITULOS_SSTT WHERE "
                                          "CI_SOLICITUD = 900 AND C_CURSO = '101'")),
                                 0);
                       f.cmdAceptar->click();
                       EXPECT_FALSE(f.isVisible());
                   });
    EXPECT_EQ(cuenta(u("SELECT COUNT(*) FROM SOL_TITULOS_SSTT WHERE CI_SOLICITUD = 900")), 1);
    EXPECT_EQ(cuenta(u("SELECT COUNT(*) FROM SOL_TITULOS_SSTT WHERE CI_SOLICITUD = 9999999999")),
              0);
}

// A date copied from a spreadsheet cell brings its line break: pasted with Ctrl+V into a
// course's date cell, the line break becomes a blank and any other control character goes, so
// the date is taken; a tab pasted into the person's name becomes a blank too.
TEST_F(ServiciosTM, APasteIntoACourseCellOrAFieldKeepsNoControlCharacter) {
    alta([&](frmMostrarServiciosT& f) {
        rellenarExterno(f, "1234567L");
        anadirCursoM(f, "101");
        QWidget* editor = teclearFecha(f, 1, u("0"));
        auto* celda = qobject_cast<QLineEdit*>(editor);
        ASSERT_TRUE(celda && f.jgrCursos->isAncestorOf(editor));
        QTest::keySequence(editor, QKeySequence::SelectAll);
        QApplication::clipboard()->setText(u("01/03/2011\x7F\r\n"));
        QTest::keySequence(editor, QKeySequence::Paste);
        EXPECT_EQ(celda->text(), u("01/03/2011 "));
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(vDameValorR(*f.jgrCursos, u("F_CURSO")), u("01/03/2011"));

        f.fpNombre->setFocus();
        QTest::keySequence(f.fpNombre, QKeySequence::SelectAll);
        QApplication::clipboard()->setText(u("LUIS\tMARÍA\x01"));
        QTest::keySequence(f.fpNombre, QKeySequence::Paste);
        EXPECT_EQ(f.fpNombre->text(), u("LUIS MARÍA"));
        f.cmdAceptar->click();
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_EQ(cuenta(u("SELECT COUNT(*) FROM SOL_TITULOS_SSTT WHERE F_CURSO = '2011-03-01'")), 1);
}

// The check boxes show their required colour; a new service cancelled leaves the section with
// nothing to undo.
TEST_F(ServiciosT, CheckBoxesShowTheirColourAndACancelledNewServiceLeavesNothingToUndo) {
    e.PonerEstadoRejilla(BarraNavegacion, RejillaServTecnicos);
    ASSERT_FALSE(b(RejillaServTecnicos).on("ID_Deshacer"));
    const auto fondo = [](QCheckBox* c) {
        return c->autoFillBackground() ? c->palette().color(QPalette::Window) : QColor();
    };
    alta([&](frmMostrarServiciosT& f) {
        elegirTexto(f.cboTitulacion, "OTRAS");
        EXPECT_EQ(fondo(f.chkFormacionOrden), colorBgr(0xC0FFFF));
        EXPECT_EQ(fondo(f.chkFormacion), colorBgr(0xDCEBEF));
        elegirTexto(f.cboTitulacion, "INGENIERO AGRÓNOMO");
        EXPECT_EQ(fondo(f.chkFormacionOrden), colorBgr(0xDCEBEF));
        f.cmdSalir->click();
    });
    EXPECT_EQ(r(RejillaServTecnicos).numFilas(), 0);
    EXPECT_FALSE(b(RejillaServTecnicos).on("ID_Deshacer"));
}

// The editor opens at its own size, which fits a laptop's screen (1366 or 1024 × 768), with
// every field whole and apart from the others, the long captions wrapped and read whole, and
// Tab taking the fields in the order they are read.
TEST_F(ServiciosT, TheEditorFitsALaptopScreenAndTabReadsItsFieldsInOrder) {
    alta([&](frmMostrarServiciosT& f) {
        // Its design width grows with the program's font, within the screen.
        const int pantalla = f.screen()->availableGeometry().width();
        EXPECT_EQ(f.height(), estilo::twips(7065));
        EXPECT_GE(f.width(), std::min(estilo::twips(11490), pantalla));
        EXPECT_LE(f.width(), pantalla);
        EXPECT_EQ(f.minimumSize(), f.maximumSize());
        EXPECT_LE(f.layout()->totalMinimumSize().width(), f.width());

        elegirTexto(f.cboTipo, "SERVICIO TÉCNICO EXTERNO");
        elegirTexto(f.cboTitulacion, "OTRAS");
        f.chkFormacion->setChecked(true);
        QApplication::processEvents();
        const QList<QWidget*> controles = {
            f.cboTipo,   f.cboTitulacion,     f.fpTitulacion, f.fpFecha,     f.chkFormacion,
            f.fpFechaPG, f.chkFormacionOrden, f.chkDirector,  f.fpCifNif,    f.fpNombre,
            f.fpApell1,  f.fpApell2,          f.fpCifEmp,     f.fpNombreEmp, f.tlbCursos,
            f.jgrCursos, f.cmdAceptar,        f.cmdSalir};
        const auto sitio = [&](QWidget* w) { return QRect(w->mapTo(&f, QPoint(0, 0)), w->size()); };
        for (QWidget* w : controles) {
            EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString();
            EXPECT_TRUE(f.rect().contains(sitio(w))) << w->objectName().toStdString();
            // Not squeezed: a caption that wraps has the lines its width needs.
            EXPECT_GE(w->height(), w->hasHeightForWidth() ? w->heightForWidth(w->width())
                                                          : w->minimumSizeHint().height())
                << w->objectName().toStdString();
            for (QWidget* otro : controles) {
                if (otro != w) {
                    EXPECT_FALSE(sitio(w).intersects(sitio(otro)))
                        << w->objectName().toStdString() << " over "
                        << otro->objectName().toStdString();
                }
            }
        }
        // The caption with the regulation's citation is read whole, on two lines.
        EXPECT_GE(f.chkFormacionOrden->height(), 2 * f.fontMetrics().height());
        EXPECT_GE(f.jgrCursos->height(), 3 * f.fontMetrics().height() * 2)
            << "room for a few courses";

        // By keyboard: from the type, each Tab goes to the next field to the right or below.
        f.cboTipo->setFocus();
        QApplication::processEvents();
        QStringList orden;
        QPoint antes = sitio(f.cboTipo).topLeft();
        for (int i = 0; i < 13; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* foco = QApplication::focusWidget();
            ASSERT_TRUE(foco);
            while (foco->parentWidget() && !controles.contains(foco)) foco = foco->parentWidget();
            orden << foco->objectName();
            const QPoint aqui = sitio(foco).topLeft();
            EXPECT_TRUE(aqui.y() > antes.y() + 4 ||
                        (std::abs(aqui.y() - antes.y()) <= 4 && aqui.x() > antes.x()))
                << orden.join(QLatin1Char(' ')).toStdString();
            antes = aqui;
        }
        EXPECT_EQ(orden.first(), u("cboTitulacion"));
        EXPECT_EQ(orden.last(), u("fpNombreEmp"));
        f.cmdSalir->click();
    });
}

// Every reader of a date text takes or refuses a text alike: the title date's field as the keys
// fill it and as leaving it checks it, the service's check of its dates, a course's date cell as
// typed, the reading of a course date by the service's checks and the course saver, the course
// saver itself, the form check of date fields, the sections' saver and the export. A refused
// text is one the masked date field does not take either.
TEST_F(ServiciosTM, EveryReaderOfADateTextTakesOrRefusesItAlike) {
    const struct {
        const char* texto;
        QDate fecha;  // invalid: refused
    } casos[] = {{"15/03/2010", {2010, 3, 15}},
                 {"15032010", {2010, 3, 15}},
                 {"01062000", {2000, 6, 1}},
                 {"29/02/2024 ", {2024, 2, 29}},
                 {"01/01/1753", {1753, 1, 1}},
                 {"1/3/2015", {}},
                 {"1/3/15", {}},
                 {"31/02/2011", {}},
                 {"15/13/2011", {}},
                 {"31/12/1752", {}},
                 {"1503201", {}}};
    alta([&](frmMostrarServiciosT& f) {
        QApplication::setActiveWindow(&f);
        rellenarExterno(f, "1234567L");
        anadirCursoM(f, "101");
        for (const auto& c : casos) {
            SCOPED_TRACE(c.texto);
            const QString t = u(c.texto);
            const bool fecha = c.fecha.isValid();
            gValidacionCorrecta = true;
            // The title date's field: typed, then left with Tab.
            f.fpFecha->clear();
            f.fpFecha->setFocus();
            QTest::keyClicks(f.fpFecha, t);
            EXPECT_EQ(f.fpFecha->valor().toDate(), c.fecha);
            if (!fecha) guion->esperaMensaje(kFechaIncorrecta);
            pulsar(Qt::Key_Tab);
            guion->verificar();
            if (fecha) {
                EXPECT_EQ(f.servicio()->fecha.toDate(), c.fecha);
            }
            // The service's check of a date, given the text itself.
            ServicioTecnico servicio(base.bd(), ModoDetalle::Nuevo, u("M"), {});
            servicio.Teclear("fpFecha", t);
            EXPECT_EQ(!servicio.ValidarFecha("fpFecha").has_value(), fecha);
            EXPECT_EQ(servicio.fecha.toDate(), c.fecha);
            // A course's date cell, typed and ended with Enter (Esc drops a refused text).
            QWidget* editor = teclearFecha(f, 1, t);
            if (!fecha) guion->esperaMensaje(kFechaIncorrecta);
            QTest::keyClick(editor, Qt::Key_Return);
            guion->verificar();
            if (!fecha) pulsar(Qt::Key_Escape);
            QApplication::processEvents();
            if (fecha) {
                EXPECT_EQ(vDameValorR(*f.jgrCursos, u("F_CURSO")), text::formatoFecha(c.fecha));
            }
            // What the course checks and the course saver read a cell with, and that saver.
            EXPECT_EQ(fechaCurso(t).toDate(), c.fecha);
            DatosRejilla curso;
            curso.claves = clavesCursos();
            curso.lNumColumnas = int(curso.claves.size());
            AgregarFilaMatriz({QVariant(), -1, u("101"), u("Manipulación"), t, 1, u("Escuela"), 3},
                              curso);
            sql(u("DELETE FROM SOL_TITULOS_SSTT"));
            try {
                GuardarCursosNuevos(base.bd(), 900, 7, u("M"), curso);
                EXPECT_TRUE(fecha);
            } catch (const Fallo&) {
                EXPECT_FALSE(fecha);
            }
            EXPECT_EQ(text::fechaDesdeAlmacen(
                          base.bd().scalar(u("SELECT F_CURSO FROM SOL_TITULOS_SSTT"))),
                      c.fecha);
            // The form check of date fields, the sections' saver and the export.
            bool cancelar = false;
            if (!fecha) guion->esperaMensaje(u("Fecha incorrecta."));
            ValidarFecha(t, cancelar);
            guion->verificar();
            EXPECT_EQ(cancelar, !fecha);
            try {
                EXPECT_EQ(fechaGuardada(t, "F_CURSO", 1).toDate(), c.fecha);
            } catch (const Fallo&) {
                EXPECT_FALSE(fecha);
            }
            EXPECT_EQ(esFechaDeCampo(t), fecha);
        }
        f.cmdSalir->click();
    });
    gValidacionCorrecta = true;
}

// A refused course date is told once for each way of accepting, with the message box taking the
// focus and giving it back; Esc in the cell puts back the date it had; "Cancelar" and the close
// box leave at once with the refused text still in the cell, and nothing is stored.
TEST_F(ServiciosTM, ARefusedCourseDateIsToldOnceEscPutsTheCellBackAndTheWindowStillCloses) {
    for (const bool cajaCierre : {false, true}) {
        SCOPED_TRACE(cajaCierre ? "close box" : "Cancelar");
        alta([&](frmMostrarServiciosT& f) {
            rellenarExterno(f, "1234567L");
            anadirCursoM(f, "101");
            QTest::keyClick(teclearFecha(f, 1, u("01/03/2011")), Qt::Key_Return);
            guion->ponVentanaEnMensajes(true);
            QWidget* editor = teclearFecha(f, 1, u("ayer"));
            const size_t antes = guion->llamadas().size();
            const auto mensajes = [&] {
                return std::count_if(
                    guion->llamadas().begin() + antes, guion->llamadas().end(),
                    [](const test::Llamada& l) { return l.texto == kFechaIncorrecta; });
            };
            const auto quedaEnLaCelda = [&] {
                EXPECT_TRUE(f.isVisible());
                EXPECT_EQ(QApplication::focusWidget(), editor);
                EXPECT_EQ(qobject_cast<QLineEdit*>(editor)->text(), u("ayer"));
            };
            guion->esperaMensaje(kFechaIncorrecta);
            QTest::mouseClick(f.cmdAceptar, Qt::LeftButton);
            QTest::qWait(50);
            EXPECT_EQ(mensajes(), 1);
            quedaEnLaCelda();
            guion->esperaMensaje(kFechaIncorrecta);
            QTest::keyClick(f.windowHandle(), Qt::Key_A, Qt::AltModifier);
            // The button clicks on the press, once.
            EXPECT_EQ(mensajes(), 2);
            QTest::qWait(50);
            EXPECT_EQ(mensajes(), 2);
            quedaEnLaCelda();
            guion->verificar();
            pulsar(Qt::Key_Escape);
            QApplication::processEvents();
            EXPECT_TRUE(f.isVisible());
            EXPECT_EQ(QApplication::focusWidget(), f.jgrCursos);
            EXPECT_EQ(vDameValorR(*f.jgrCursos, u("F_CURSO")), u("01/03/2011"));
            teclearFecha(f, 1, u("ayer"));
            if (cajaCierre)
                f.close();
            else
                QTest::mouseClick(f.cmdSalir, Qt::LeftButton);
            QTest::qWait(50);
            EXPECT_FALSE(f.isVisible());
            EXPECT_EQ(mensajes(), 2);
        });
        EXPECT_EQ(cuenta(u("SELECT COUNT(*) FROM SOL_TITULOS_SSTT")), 0);
        EXPECT_EQ(cuenta(u("SELECT COUNT(*) FROM SOL_SERVICIOS_TECNICOS")), 0);
    }
}

// On a course added with "Insertar nuevo" (its picker closed without a choice), the cells filled
// by a picker are Tab stops as the date is: Tab from the date typed into its cell goes to the
// centre, Shift+Tab to the course, on the same row, with the date kept, and F4 there opens that
// cell's picker.
TEST_F(ServiciosTM, TabFromTheDateReachesTheCourseAndTheCentreOfItsRow) {
    const struct {
        bool adelante;
        const char* fecha;
        const char* celda;
        const char* buscador;
    } casos[] = {{true, "01/03/2011", "KEVO", "frmLookupRejilla"},
                 {false, "02/03/2011", "D_CURSO", "frmLookupRejillaWidth"}};
    alta([&](frmMostrarServiciosT& f) {
        QApplication::setActiveWindow(&f);
        RejillaTabla& g = *f.jgrCursos;
        test::conModal([&] { f.tlbCursos->herramienta(u("ID_Insertarnuevo"))->trigger(); },
                       [](QWidget* w) { w->close(); });
        ASSERT_EQ(g.filaActual(), kLineaNueva);
        for (const auto& c : casos) {
            SCOPED_TRACE(c.adelante ? "Tab" : "Shift+Tab");
            // Active again once the picker has gone, as the window manager leaves it.
            QApplication::setActiveWindow(&f);
            g.setFocus();
            ASSERT_EQ(QApplication::focusWidget(), &g);
            g.ponColumnaActual(g.posicionColumna(u("F_CURSO")));
            for (const QChar letra : u(c.fecha))
                QTest::keyClicks(QApplication::focusWidget(), QString(letra));
            ASSERT_TRUE(g.isAncestorOf(QApplication::focusWidget())) << "no cell being typed in";
            if (c.adelante)
                pulsar(Qt::Key_Tab);
            else
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            QApplication::processEvents();
            QWidget* foco = QApplication::focusWidget();
            ASSERT_EQ(foco, &g) << "the focus left the grid for "
                                << (foco ? foco->objectName().toStdString() : "nothing");
            EXPECT_EQ(g.filaActual(), kLineaNueva);
            EXPECT_EQ(g.claveColumna(g.columnaActual()), u(c.celda));
            EXPECT_EQ(vDameValorR(g, u("F_CURSO")), u(c.fecha));
            QString abierto;
            test::conModal([&] { pulsar(Qt::Key_F4); },
                           [&](QWidget* w) {
                               abierto = w->objectName();
                               w->close();
                           });
            EXPECT_EQ(abierto, u(c.buscador));
        }
        f.cmdSalir->click();
    });
}

}  // namespace

// The courses' tools answer Alt with their letters, as the keyboard sends them to the window,
// from the courses' grid and from any field of the window; the caption shows the letter.
TEST_F(ServiciosT, TheCoursesToolsAnswerTheirAltKeys) {
    servicioGuardado();
    sql(
        u("INSERT INTO SOL_TITULOS_SSTT (Id, CI_SOLICITUD, CI_SERTEC, C_CURSO, F_CURSO) VALUES "
          "(32766, 900, 7, '101', '1899-12-30'), (32767, 900, 7, '102', '1899-12-30')"));
    const QString cursos = u("SELECT COUNT(*) FROM SOL_TITULOS_SSTT WHERE CI_SOLICITUD = 900");
    test::conModal(
        [&] { sec->Herramienta(RejillaServTecnicos, u("ID_Modificar")); },
        [&](QWidget* w) {
            auto& f = *qobject_cast<frmMostrarServiciosT*>(w);
            QApplication::setActiveWindow(&f);
            const auto alt = [&](Qt::Key tecla) {
                QTest::keyClick(f.windowHandle(), tecla, Qt::AltModifier);
            };
            QAction* insertar = f.tlbCursos->herramienta(u("ID_Insertarnuevo"));
            EXPECT_EQ(qobject_cast<QToolButton*>(f.tlbCursos->widgetForAction(insertar))->text(),
                      u("Insertar nue&vo"));
            ASSERT_EQ(f.jgrCursos->numFilas(), 2);
            f.jgrCursos->setFocus();
            f.jgrCursos->ponFilaActual(1);
            guion->esperaMensaje(u("¿Desea eliminar los datos del curso seleccionado?"), u("S"));
            alt(Qt::Key_B);
            guion->verificar();
            EXPECT_EQ(f.jgrCursos->numFilas(), 1);
            EXPECT_EQ(cuenta(cursos), 1);
            alt(Qt::Key_Z);  // reloads without a question
            EXPECT_EQ(f.jgrCursos->numFilas(), 1);
            alt(Qt::Key_H);  // nothing to undo
            EXPECT_EQ(guion->pitidos(), 1);
            // From a field of the window: the courses' tool, and nothing typed.
            f.fpNombre->setFocus();
            const QString nombre = f.fpNombre->text();
            guion->esperaMensaje(u("¿Desea eliminar los datos del curso seleccionado?"), u("N"));
            alt(Qt::Key_B);
            guion->verificar();
            EXPECT_EQ(f.fpNombre->text(), nombre);
            EXPECT_EQ(f.jgrCursos->numFilas(), 1);
            f.cmdSalir->click();
        });
}
