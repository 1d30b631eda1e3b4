#pragma once
// The program as the user starts it: the start-up form shown, with the program's own openers of
// both request editors (their detail editors, printed forms and listings), over a program folder
// of the test's own.
#include "api/ui/SeccionSolicitudes.h"
#include "api/ui/frmSolicitudes.h"
#include "app/BaseDatos.h"
#include "app/Globales.h"
#include "app/ui/frmPrincipalSolicitud.h"
#include "common/EstadoSecciones.h"
#include "common/ui/MarcoRejilla.h"
#include "common/ui/frmLookUp.h"
#include "detail/ui/EditoresDetalle.h"
#include "operator/ui/AbrirEditorOperador.h"
#include "operator/ui/SeccionRejilla.h"
#include "operator/ui/frmRegistroOperador.h"
#include "platform/core/Interaccion.h"
#include "platform/widgets/BarraHerramientas.h"
#include "platform/widgets/RejillaTabla.h"
#include "programa/ui/AbridoresEditores.h"
#include "support/FinPrograma.h"
#include "support/Soporte.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace {

// A key sent to the window, which hands it to its focused control as the window system does.
inline void tecla(QWidget* ventana, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QTest::keyClick(ventana->windowHandle(), k, m);
}

// The name of the control with the focus.
inline QString enFoco() {
    const QWidget* w = QApplication::focusWidget();
    return w ? w->objectName() : QStringLiteral("(nothing)");
}

// Each tab page of the window shown in turn (every page of a tab control inside a page too).
inline void cadaPagina(QWidget* ventana, const std::function<void()>& comprobar) {
    const QList<QTabWidget*> pestanas = ventana->findChildren<QTabWidget*>();
    std::function<void(qsizetype)> nivel = [&](qsizetype k) {
        if (k == pestanas.size()) return comprobar();
        QTabWidget* t = pestanas[k];
        if (!t->isVisible() || t->window() != ventana) return nivel(k + 1);
        const int antes = t->currentIndex();
        for (int i = 0; i < t->count(); ++i) {
            t->setCurrentIndex(i);
            QApplication::processEvents();
            nivel(k + 1);
        }
        t->setCurrentIndex(antes);
    };
    nivel(0);
}

// Shows the tab pages that hold `w`, the outermost first, as the user does to reach it.
inline void mostrarPaginas(QWidget* w) {
    std::vector<std::pair<QTabWidget*, QWidget*>> paginas;
    for (QWidget* p = w; p && !p->isWindow(); p = p->parentWidget())
        if (auto* pila = qobject_cast<QStackedWidget*>(p->parentWidget()))
            if (auto* t = qobject_cast<QTabWidget*>(pila->parentWidget()); t && t->indexOf(p) >= 0)
                paginas.emplace_back(t, p);
    for (auto it = paginas.rbegin(); it != paginas.rend(); ++it)
        it->first->setCurrentWidget(it->second);
}

// For the scope: every question answered "No" or "Cancelar", every message taken; an error
// report fails the test.
class RespuestasNo {
  public:
    RespuestasNo() : anterior_(pi::fijarInteraccion(std::make_unique<Respuestas>())) {}
    ~RespuestasNo() { pi::fijarInteraccion(std::move(anterior_)); }

  private:
    struct Respuestas : pi::Interaccion {
        pi::Respuesta mensajeSistema(const QString&, const QString&, pi::Botones b,
                                     pi::Icono) override {
            return b == pi::Botones::SiNo || b == pi::Botones::SiNoSinEscape
                       ? pi::Respuesta::No
                       : pi::Respuesta::Cancelar;
        }
        QString mensaje(const QString&, const QString& tipo) override {
            return tipo == QLatin1String("P") ? QStringLiteral("N") : QString();
        }
        void informeError(const pi::InformeError& e) override {
            ADD_FAILURE() << "error report: " << e.procedimiento.toStdString() << " "
                          << e.descripcion.toStdString();
        }
        QString elegirFicheroAbrir(const pi::DialogoFichero&) override { return {}; }
        QString elegirFicheroGuardar(const pi::DialogoFichero&) override { return {}; }
        QString elegirCarpeta(const QString&, const QString&) override { return {}; }
        bool abrirDocumento(const QString&) override { return false; }
        bool abrirAyuda(const QString&, int) override { return false; }
        void pitido() override {}
    };
    std::unique_ptr<pi::Interaccion> anterior_;
};

class Programa : public ::testing::Test {
  protected:
    // With `conSolicitudes`, stored requests of every type with rows in their sections.
    // `antesDeArrancar` gets the program folder before the start-up: what an earlier run of
    // the program left there is left then.
    explicit Programa(bool conSolicitudes,
                      const std::function<void(const QString& carpeta)>& antesDeArrancar = {}) {
        if (conSolicitudes) {
            auto bd = carpeta.abrir();
            QFile script(QStringLiteral(PI_TEST_DATA "/db/solicitudes.sql"));
            EXPECT_TRUE(script.open(QIODevice::ReadOnly));
            bd->exec(QString::fromUtf8(script.readAll()));
        }
        if (antesDeArrancar) antesDeArrancar(carpeta.ruta());
        inicio_.Form_Load();
        pi::ponAbridoresEditores(inicio_, [](QPrinter&, QWidget*) { return false; });
        inicio_.show();
    }
    // Closes the editors left open (their changes given up) and the start-up form without
    // ending the program.
    ~Programa() override {
        QList<QPointer<QMainWindow>> abiertos;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* editor = qobject_cast<QMainWindow*>(w); editor && editor->isVisible())
                abiertos << editor;
        for (const QPointer<QMainWindow>& editor : abiertos)
            if (editor) cerrar(*editor);
        pi::frmLookUp::Descargar();
        pi::frmLookupRejilla::Descargar();
        pi::frmLookupRejillaWidth::Descargar();
        guion->esperaMensaje(QString::fromUtf8("¿Desea abandonar la aplicación?"),
                             QStringLiteral("N"));
        inicio_.close();
        pi::CerrarBaseDatos();
        pi::gTipoSolicitud = 0;
    }

    // The request editor shown, if any.
    QMainWindow* visible() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* v = qobject_cast<QMainWindow*>(w); v && v->isVisible()) return v;
        return nullptr;
    }
    // "&Aceptar" on the entry with that text; the editor window it opened.
    QMainWindow* aceptar(const QString& entrada) {
        const int i = inicio_.cboTipoSolicitud->findText(entrada);
        EXPECT_GE(i, 0) << entrada.toStdString();
        inicio_.cboTipoSolicitud->setCurrentIndex(i);
        QTest::mouseClick(inicio_.cmdOK, Qt::LeftButton);
        return visible();
    }

    // Whether a request editor holds changes not yet saved.
    static bool cambiada(QMainWindow* editor) {
        auto* api = qobject_cast<pi::frmSolicitudes*>(editor);
        auto* operador = qobject_cast<pi::frmRegistroOperador*>(editor);
        return api ? api->estado().bCambioSolicitud()
                   : operador && operador->estado().bCambioSolicitud();
    }
    // Closes a request editor, giving its changes up.
    void cerrar(QMainWindow& editor) {
        if (cambiada(&editor))
            guion->esperaMensaje(QStringLiteral("perder los cambios"), QStringLiteral("S"));
        editor.close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Each request editor as the program opens it, given to `usar` with a name: the editor of
    // each entry of the start-up form's list, closed after it, and last the operator editor of
    // kind "O", which has its own activity editor and is left open.
    void cadaEditorSolicitud(
        const std::function<void(QMainWindow& editor, const QString& nombre)>& usar) {
        for (const char* entrada :
             {"Solicitud de Inscripción de Operador", "Solicitud de Reconocimiento de API",
              "Solicitud de Reconocimiento de Uniones de APIs"}) {
            SCOPED_TRACE(entrada);
            QMainWindow* editor = aceptar(QString::fromUtf8(entrada));
            ASSERT_TRUE(editor);
            usar(*editor, QString::fromUtf8(entrada));
            cerrar(*editor);
        }
        pi::gTipoSolicitud = 1;
        pi::AbrirEditorOperadorConDetalle(QStringLiteral("O"),
                                          QString::fromUtf8("Solicitud de Inscripción de Operador"),
                                          inicio_, pi::CrearEditorDetalle);
        QMainWindow* operador = visible();
        ASSERT_TRUE(operador);
        usar(*operador, QString::fromUtf8("Solicitud de Inscripción de Operador (O)"));
    }

    // The section of a request editor by its number; null when the request's kind hides it or
    // its toolbar is off, so that it cannot be used.
    static pi::MarcoRejilla* seccionUsable(QMainWindow& editor, int numero) {
        auto* operador = qobject_cast<pi::frmRegistroOperador*>(&editor);
        auto* api = qobject_cast<pi::frmSolicitudes*>(&editor);
        pi::MarcoRejilla* marco = operador
                                      ? static_cast<pi::MarcoRejilla*>(operador->seccion(numero))
                                      : api->seccion(numero);
        if (!marco || marco->isHidden() || !marco->barra()->isEnabledTo(&editor)) return nullptr;
        return marco;
    }

    // Every detail editor that the section toolbars of `editor` open, for a new row and for the
    // first row shown, as the user clicks the tools on the section's page: `actuar` gets each
    // while it is open, and leaves it closed. The activities come first: showing one selects it
    // for the sections that hang from it. `herramientas` names other tools to open them with; all but "Insertar
    // nuevo" on the first row. `despues` gets each section once its editor has closed.
    void cadaDetalle(
        QMainWindow& editor,
        const std::function<void(QWidget* detalle, bool nuevo, pi::MarcoRejilla&)>& actuar,
        std::initializer_list<const char*> herramientas = {"ID_Insertarnuevo", "ID_Verdetalle"},
        const std::function<void(bool nuevo, pi::MarcoRejilla&)>& despues = {}) {
        using namespace pi::numero_rejilla;
        for (int n : {RejillaActividades, RejillaActividadesM, RejillaProductores, RejillaMarcas,
                      RejillaServTecnicos, RejillaUHC, RejillaExplotaciones, RejillaManipuladores,
                      RejillaObtentores, RejillaAPIs, RejillaGarantias, RejillaParcelas}) {
            pi::MarcoRejilla* marco = seccionUsable(editor, n);
            if (!marco) continue;
            for (const char* clave : herramientas) {
                const bool nuevo = QLatin1String(clave) == QLatin1String("ID_Insertarnuevo");
                if (!nuevo) {
                    if (marco->rejilla()->numFilas() == 0) continue;
                    marco->rejilla()->ponFilaActual(1);
                }
                QAction* a = marco->barra()->herramienta(QString::fromLatin1(clave));
                if (!a || !a->isEnabled()) continue;
                mostrarPaginas(marco);
                pi::test::conModal([&] { a->trigger(); },
                                   [&](QWidget* w) { actuar(w, nuevo, *marco); });
                if (despues) despues(nuevo, *marco);
            }
        }
    }

    pi::test::CarpetaTemporal carpeta;
    pi::test::FinInterceptado fin;
    pi::test::GuionInstalado guion;
    pi::frmPrincipalSolicitud inicio_;
};

}  // namespace
