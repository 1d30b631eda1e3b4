// "Ver detalle" in every detail editor, opened as the user opens it from a request editor's
// section and gone through with the keyboard: each value the editor shows is a Tab stop, where
// a screen reader reads it, looking as it did switched off; nothing typed, clicked, pasted or
// rolled there changes it, and accepting leaves the row as it was.
#include "Aceptando.h"

#include "detail/ui/FormularioDetalle.h"
#include "platform/rejilla/Rejilla.h"
#include "platform/widgets/TeclasAlt.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>
#include <vector>

using namespace pi;

namespace {

QString u(const char* t) {
    return QString::fromUtf8(t);
}

// What a control shows.
QString valor(const QWidget* w) {
    if (auto* l = qobject_cast<const QLineEdit*>(w)) return l->text();
    if (auto* c = qobject_cast<const QComboBox*>(w))
        return QString::number(c->currentIndex()) + u(" ") + c->currentText();
    if (auto* b = qobject_cast<const QAbstractButton*>(w))
        return b->isChecked() ? u("on") : u("off");
    return {};
}

// What a control shows, a list by its text, a label too.
QString texto(const QWidget* w) {
    if (auto* c = qobject_cast<const QComboBox*>(w)) return c->currentText();
    if (auto* l = qobject_cast<const QLabel*>(w)) return l->text();
    return valor(w);
}

QString nombre(const QWidget* w) {
    return w->objectName().isEmpty() ? w->accessibleName() : w->objectName();
}

// The controls that show the editor's values: its boxes, lists, check boxes and chosen options
// in sight, each on its own (not the text of a list, not a cell being typed in). A box only
// the program fills (a name beside its code) is passed by, as in every window.
QList<QWidget*> valores(QWidget* f) {
    QList<QWidget*> lista;
    for (QWidget* w : deVentana<QWidget>(f)) {
        auto* opcion = qobject_cast<QRadioButton*>(w);
        auto* linea = qobject_cast<QLineEdit*>(w);
        if (!w->isVisibleTo(f) || (opcion && !opcion->isChecked()) ||
            (linea && !(linea->focusPolicy() & Qt::TabFocus)) ||
            !(opcion || qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
              qobject_cast<QCheckBox*>(w)))
            continue;
        bool parte = false;
        for (QWidget* p = w->parentWidget(); p != f; p = p->parentWidget())
            parte = parte || qobject_cast<QComboBox*>(p) || qobject_cast<QAbstractItemView*>(p);
        if (!parte) lista << w;
    }
    return lista;
}

// The cells of the grid's current row, as text.
QStringList fila(const Rejilla& r) {
    QStringList celdas;
    for (int c = 1; c <= r.numColumnas(); ++c) celdas << r.valor(c).toString();
    return celdas;
}

// Runs `accion` and answers which windows it opened over `f` (closing them): a picker, a
// calendar, a list's drop-down.
QStringList abiertasPor(QWidget* f, const std::function<void()>& accion) {
    QStringList abiertas;
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        QWidget* w = QApplication::activeModalWidget();
        if (w && w != f) {
            abiertas << nombre(w);
            w->close();
        }
    });
    vigia.start(20);
    accion();
    QApplication::processEvents();
    for (QWidget* w = QApplication::activePopupWidget(); w; w = QApplication::activePopupWidget()) {
        abiertas << w->metaObject()->className();
        w->close();
    }
    return abiertas;
}

// Everything that would change a value, each by its name: keys that type, delete, choose, open
// a list or a lookup, paste and cut; clicks on the control and its buttons; the wheel.
std::vector<std::pair<QString, std::function<void()>>> intentos(QWidget* f, QWidget* w) {
    std::vector<std::pair<QString, std::function<void()>>> lista;
    const std::pair<Qt::Key, Qt::KeyboardModifiers> teclas[] = {
        {Qt::Key_7, {}},
        {Qt::Key_X, {}},
        {Qt::Key_Space, {}},
        {Qt::Key_Backspace, {}},
        {Qt::Key_Delete, {}},
        {Qt::Key_Down, {}},
        {Qt::Key_Up, {}},
        {Qt::Key_PageDown, {}},
        {Qt::Key_End, {}},
        {Qt::Key_F4, {}},
        {Qt::Key_Down, Qt::AltModifier},
        {Qt::Key_V, Qt::ControlModifier},
        {Qt::Key_X, Qt::ControlModifier},
    };
    for (const auto& [k, m] : teclas)
        lista.emplace_back(QKeySequence(k | m).toString(), [f, k, m] {
            QGuiApplication::clipboard()->setText(u("99"));
            tecla(f, k, m);
        });
    const QPoint centro = w->rect().center();
    lista.emplace_back(u("click"),
                       [w, centro] { QTest::mouseClick(w, Qt::LeftButton, {}, centro); });
    lista.emplace_back(u("double click"),
                       [w, centro] { QTest::mouseDClick(w, Qt::LeftButton, {}, centro); });
    lista.emplace_back(u("middle click"),
                       [w, centro] { QTest::mouseClick(w, Qt::MiddleButton, {}, centro); });
    for (QToolButton* boton : w->findChildren<QToolButton*>())
        if (boton->isVisible())
            lista.emplace_back(u("its button"),
                               [boton] { QTest::mouseClick(boton, Qt::LeftButton); });
    for (int giro : {-120, 120})
        lista.emplace_back(u("wheel"), [w, centro, giro] {
            QWheelEvent rueda(QPointF(centro), w->mapToGlobal(QPointF(centro)), QPoint(),
                              QPoint(0, giro), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                              false);
            QApplication::sendEvent(w, &rueda);
        });
    return lista;
}

// Whether the control looks as it did switched off.
bool apagado(const QWidget* w) {
    const QPalette& p = w->palette();
    for (auto rol : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText, QPalette::Base})
        if (p.color(QPalette::Active, rol) != p.color(QPalette::Disabled, rol)) return false;
    return true;
}

// Over rows every detail editor accepts unchanged.
class DetalleMostrado : public TecladoAceptando {};

// Stored rows that the editors' loading rules would show otherwise: a service whose
// titulación has no postgraduate training yet is stored with it, and with no titulación
// text; register numbers of another community, a member grouping's without its letter; a
// parcel's short variety and no UHC.
const char* const kFilasGuardadas = R"(
UPDATE SOL_SERVICIOS_TECNICOS SET C_TITULACION = '03', T_TITULACION = NULL, T_POSTGRADO = 'S',
    F_POSTGRADO = '2005-05-05', T_PLANESTUDIOS = 1;
UPDATE SOL_OPER_MANIPULADORES SET C_REGISTRO = '024100001';
UPDATE SOL_OPER_MANIPULADORES_M SET C_REGISTRO = '024100001';
UPDATE SOL_OPER_PROVEEDORES SET C_REGISTRO = '024100001';
DELETE FROM SOL_APIS_UNION WHERE C_REGISTRO_API <> '041200001';
UPDATE SOL_APIS_UNION SET C_REGISTRO_API = '024100001';
UPDATE SOL_EXPLOTACIONES_AGRARIAS SET C_VARIEDAD = 7, CI_UHC = NULL;
)";

class DetalleGuardado : public Programa {
  protected:
    DetalleGuardado()
        : Programa(true, [this](const QString&) { carpeta.abrir()->exec(u(kFilasGuardadas)); }) {}

    // The database's files, byte for byte.
    QByteArray baseDatos() const {
        QByteArray bytes;
        for (const QFileInfo& f : QDir(carpeta.ruta()).entryInfoList({u("pi.mdb*")}, QDir::Files))
            bytes += f.fileName().toUtf8() + test::leerFichero(f.filePath());
        return bytes;
    }
};

// What each editor shows of those rows: what is stored.
struct Mostrado {
    const char* editor;
    const char* control;
    const char* valor;
};
const Mostrado kMostrados[] = {
    {"frmMostrarServiciosT", "cboTitulacion", "GRADO EN INGENIERÍA AGRÍCOLA"},
    {"frmMostrarServiciosT", "fpTitulacion", ""},
    {"frmMostrarServiciosT", "chkFormacion", "on"},
    {"frmMostrarServiciosT", "fpFechaPG", "05/05/2005"},
    {"frmMostrarServiciosT", "chkFormacionOrden", "on"},
    {"frmMostrarManipuladores", "fpCodComu", "02"},
    {"frmMostrarManipuladores", "fpCodProv", "41"},
    {"frmMostrarManipuladores", "fpResto", "00001"},
    {"frmMostrarProveedores", "fpCodComu", "02"},
    {"frmMostrarProveedores", "fpCodProv", "41"},
    {"frmMostrarProveedores", "fpResto", "00001"},
    {"frmMostrarAPIs", "fpCodComu", "02"},
    {"frmMostrarAPIs", "fpCodProv", "41"},
    {"frmMostrarAPIs", "lblGuion", "-"},
    {"frmMostrarAPIs", "fpResto", "00001"},
    {"frmMostrarExplotaciones", "fpCodVar", "7"},
    {"frmMostrarExplotaciones", "cboUHC", ""},
};

}  // namespace

TEST_F(DetalleMostrado, EveryValueOfARowShownIsATabStopThatNothingChanges) {
    std::set<QString> probados;
    cadaEditorSolicitud([&](QMainWindow& editor, const QString&) {
        cadaDetalle(editor,
                    [&](QWidget* w, bool, MarcoRejilla& marco) {
                        SCOPED_TRACE(w->objectName().toStdString());
                        auto* f = qobject_cast<FormularioDetalle*>(w);
                        ASSERT_TRUE(f);
                        ASSERT_EQ(enFoco(), u("cmdAceptar"));
                        const QStringList antes = fila(*marco.rejilla());
                        const bool cambiadaAntes = cambiada(&editor);
                        const size_t mensajes = guion->llamadas().size();
                        const QList<QWidget*> esperados = valores(f);
                        EXPECT_GE(esperados.size(), 2);

                        // Tab goes round the window from "Aceptar" back to it.
                        QList<QWidget*> alcanzados;
                        for (int i = 0; i < 100; ++i) {
                            tecla(f, Qt::Key_Tab);
                            QWidget* foco = QApplication::focusWidget();
                            if (foco == f->cmdAceptar) break;
                            for (QWidget* c = foco; c && c != f; c = c->parentWidget())
                                if (esperados.contains(c) && !alcanzados.contains(c))
                                    alcanzados << c;
                        }
                        EXPECT_EQ(QApplication::focusWidget(), f->cmdAceptar) << "Tab went nowhere";
                        QStringList faltan;
                        for (QWidget* c : esperados)
                            if (!alcanzados.contains(c)) faltan << nombre(c);
                        EXPECT_EQ(faltan, QStringList()) << "values Tab never reaches";

                        for (QWidget* c : alcanzados) {
                            const QString mostrado = valor(c);
                            EXPECT_TRUE(apagado(c)) << nombre(c).toStdString();
                            for (const auto& [intento, accion] : intentos(f, c)) {
                                SCOPED_TRACE((nombre(c) + u(" ") + intento).toStdString());
                                c->setFocus(Qt::TabFocusReason);
                                EXPECT_EQ(abiertasPor(f, accion), QStringList());
                                EXPECT_EQ(valor(c), mostrado);
                                EXPECT_TRUE(apagado(c));
                                ASSERT_TRUE(f->isVisible());
                            }
                        }

                        tecla(f, Qt::Key_A, Qt::AltModifier);
                        QTest::qWait(50);
                        EXPECT_FALSE(f->isVisible());
                        EXPECT_EQ(f->result(), QDialog::Accepted);
                        EXPECT_EQ(fila(*marco.rejilla()), antes);
                        EXPECT_EQ(cambiada(&editor), cambiadaAntes);
                        EXPECT_EQ(guion->llamadas().size(), mensajes) << "a message was shown";
                        probados.insert(f->objectName());
                        if (f->isVisible()) f->cmdSalir_Click();
                    },
                    {"ID_Verdetalle"});
    });
    EXPECT_EQ(probados.size(), 12u);
}

// "Ver detalle" shows a stored row as it is stored, whatever the rules of the editor's loading
// would make of it, and Alt+A or Enter closes it with the grid's row and the database as they
// were.
TEST_F(DetalleGuardado, AStoredRowIsShownAsStoredAndAcceptingItChangesNothing) {
    std::set<QString> vistos;
    std::map<QString, int> veces;
    cadaEditorSolicitud([&](QMainWindow& editor, const QString&) {
        cadaDetalle(editor,
                    [&](QWidget* w, bool, MarcoRejilla& marco) {
                        const QString nombre = w->objectName();
                        SCOPED_TRACE(nombre.toStdString());
                        auto* f = qobject_cast<FormularioDetalle*>(w);
                        ASSERT_TRUE(f);
                        for (const Mostrado& m : kMostrados) {
                            if (nombre != QLatin1String(m.editor)) continue;
                            auto* c = f->findChild<QWidget*>(QString::fromLatin1(m.control));
                            ASSERT_TRUE(c) << m.control;
                            EXPECT_EQ(texto(c), u(m.valor)) << m.control;
                            vistos.insert(nombre);
                        }
                        const QStringList antes = fila(*marco.rejilla());
                        const QByteArray base = baseDatos();
                        const bool cambiadaAntes = cambiada(&editor);
                        const size_t mensajes = guion->llamadas().size();
                        // Each editor is opened twice: accepted by its letter, then by Enter
                        // on "Aceptar", where it opens.
                        const bool porLetra = veces[nombre]++ % 2 == 0;
                        QTest::keyClick(QApplication::focusWidget(),
                                        porLetra ? Qt::Key_A : Qt::Key_Return,
                                        porLetra ? Qt::AltModifier : Qt::NoModifier);
                        QTest::qWait(50);
                        EXPECT_FALSE(f->isVisible());
                        EXPECT_EQ(f->result(), QDialog::Accepted);
                        EXPECT_EQ(fila(*marco.rejilla()), antes);
                        EXPECT_TRUE(baseDatos() == base) << "the database was written";
                        EXPECT_EQ(cambiada(&editor), cambiadaAntes);
                        EXPECT_EQ(guion->llamadas().size(), mensajes) << "a message was shown";
                        if (f->isVisible()) f->cmdSalir_Click();
                    },
                    {"ID_Verdetalle", "ID_Verdetalle"});
    });
    std::set<QString> esperados;
    for (const Mostrado& m : kMostrados) esperados.insert(QString::fromLatin1(m.editor));
    EXPECT_EQ(vistos, esperados);
}
