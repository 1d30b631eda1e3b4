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
#include <QKeySequence>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

#include <gtest/gtest.h>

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

}  // namespace

TEST_F(DetalleMostrado, EveryValueOfARowShownIsATabStopThatNothingChanges) {
    std::set<QString> probados;
    std::set<QString> aceptables;
    cadaEditorSolicitud([&](QMainWindow& editor, const QString& solicitud) {
        // Accepting a row shown writes back what the editor shows of it (a register number's
        // community part, a legal person's surnames none): once accepted, the row is that. An
        // editor the request's state keeps from accepting (a qualified operator as an API's
        // service) is left by "Cancelar" below.
        {
            RespuestasNo respuestas;
            cadaDetalle(editor,
                        [&](QWidget* w, bool, MarcoRejilla&) {
                            tecla(w, Qt::Key_A, Qt::AltModifier);
                            QTest::qWait(50);
                            if (w->isVisible())
                                qobject_cast<FormularioDetalle*>(w)->cmdSalir_Click();
                            else
                                aceptables.insert(solicitud + w->objectName());
                        },
                        {"ID_Verdetalle"});
        }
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

                        const bool aceptable = aceptables.count(solicitud + f->objectName()) > 0;
                        tecla(f, aceptable ? Qt::Key_A : Qt::Key_C, Qt::AltModifier);
                        QTest::qWait(50);
                        EXPECT_FALSE(f->isVisible());
                        EXPECT_EQ(f->result(), aceptable ? QDialog::Accepted : QDialog::Rejected);
                        EXPECT_EQ(fila(*marco.rejilla()), antes);
                        EXPECT_EQ(cambiada(&editor), cambiadaAntes);
                        EXPECT_EQ(guion->llamadas().size(), mensajes) << "a message was shown";
                        if (aceptable) probados.insert(f->objectName());
                        if (f->isVisible()) f->cmdSalir_Click();
                    },
                    {"ID_Verdetalle"});
    });
    EXPECT_EQ(probados.size(), 12u);
}
