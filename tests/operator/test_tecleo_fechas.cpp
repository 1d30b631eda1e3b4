// Dates typed into the real editor window: keys go to the focused widget as the window system
// sends them.
#include "app/Globales.h"
#include "operator/EstadoEditor.h"
#include "operator/ui/frmRegistroOperador.h"
#include "platform/widgets/CampoFecha.h"
#include "support/BaseAbierta.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace pi;

namespace {

class TecleoFechas : public ::testing::Test {
  protected:
    TecleoFechas() : base("db/solicitudes.sql") {
        gTipoSolicitud = 1;
        base.bd().exec(QStringLiteral(
            "UPDATE SOL_SERVICIOS_TECNICOS SET T_TIPO = 'C' WHERE CI_SERTEC = 7;"
            "UPDATE SOLICITUDES SET F_SOLICITUD = '2025-03-12', F_AUDITORIA = '2025-03-01' "
            "WHERE CI_SOLICITUD = 1;"));
        f.tipoActividad(QStringLiteral("O"));
        f.Nombre_Tipo_Solicitud(QStringLiteral("Solicitud de Inscripción de Operador"));
        f.Form_Load();
        f.reloj1->stop();
        f.show();
        QApplication::setActiveWindow(&f);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
    }
    ~TecleoFechas() override { gTipoSolicitud = 0; }

    CampoFecha* campo(const char* n) { return f.control<CampoFecha>(n); }
    QVariant selector(const char* n) { return f.control<SelectorFecha>(n)->valor(); }
    // Clicks into the field, as the user does, and selects its whole text.
    QWidget* entrar(const char* n) {
        QTest::mouseClick(campo(n), Qt::LeftButton);
        QWidget* foco = QApplication::focusWidget();
        EXPECT_EQ(foco, campo(n));
        QTest::keySequence(foco, QKeySequence::SelectAll);
        return foco;
    }
    static void teclas(const QString& texto) {
        QTest::keyClicks(QApplication::focusWidget(), texto);
    }
    static void tecla(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), k, m);
    }

    test::BaseAbierta base;
    test::GuionInstalado guion;
    frmRegistroOperador f;
};

const QString kIncorrecta = QStringLiteral("La fecha introducida es incorrecta.");

}  // namespace

TEST_F(TecleoFechas, TheHeaderDateIsTypedKeptAsTypedAndCheckedOnLeaving) {
    ASSERT_TRUE(campo("fpFecha")->isVisible());
    EXPECT_EQ(campo("fpFecha")->texto(), QStringLiteral("12/03/2025"));

    entrar("fpFecha");
    teclas(QStringLiteral("15/03/2025"));
    EXPECT_EQ(campo("fpFecha")->texto(), QStringLiteral("15/03/2025"));
    EXPECT_EQ(selector("dtpFecha"), QVariant(QDate(2025, 3, 15)));
    EXPECT_TRUE(f.estado().bCambioSolicitud());

    // Backspace takes one digit; the picker keeps the last whole date until the next one.
    tecla(Qt::Key_End);
    tecla(Qt::Key_Backspace);
    EXPECT_EQ(campo("fpFecha")->texto(), QStringLiteral("15/03/202"));
    EXPECT_EQ(selector("dtpFecha"), QVariant(QDate(2025, 3, 15)));
    teclas(QStringLiteral("4"));
    EXPECT_EQ(campo("fpFecha")->texto(), QStringLiteral("15/03/2024"));
    EXPECT_EQ(selector("dtpFecha"), QVariant(QDate(2024, 3, 15)));

    // An impossible date, a year before 1753 and an unfinished date are refused on leaving,
    // each with the message and the focus kept. The field and its picker are back at the date
    // the field held when the user came in, not at the whole dates typed since, and the request
    // is unchanged again.
    for (const char* mal : {"31/02/2024", "01/01/1700", "15/03/"}) {
        SCOPED_TRACE(mal);
        QTest::keySequence(QApplication::focusWidget(), QKeySequence::SelectAll);
        teclas(QString::fromLatin1(mal));
        guion->esperaMensaje(kIncorrecta);
        tecla(Qt::Key_Tab);
        guion->verificar();
        EXPECT_EQ(QApplication::focusWidget(), campo("fpFecha"));
        EXPECT_EQ(campo("fpFecha")->texto(), QStringLiteral("12/03/2025"));
        EXPECT_EQ(selector("dtpFecha"), QVariant(QDate(2025, 3, 12)));
        EXPECT_FALSE(f.estado().bCambioSolicitud());
    }

    // Emptied, it may be left (the request's check asks for it when saving); its calendar
    // opens on today, and a day chosen there is the date.
    QTest::keySequence(QApplication::focusWidget(), QKeySequence::SelectAll);
    tecla(Qt::Key_Delete);
    EXPECT_EQ(campo("fpFecha")->texto(), QString());
    tecla(Qt::Key_F4);
    QCalendarWidget* calendario = campo("fpFecha")->calendario();
    ASSERT_TRUE(calendario->isVisible());
    EXPECT_EQ(calendario->selectedDate(), QDate::currentDate());
    EXPECT_GE(calendario->minimumDate(), QDate(1753, 1, 1));
    emit calendario->clicked(QDate(2025, 4, 2));
    EXPECT_FALSE(calendario->isVisible());
    EXPECT_EQ(campo("fpFecha")->texto(), QStringLiteral("02/04/2025"));
    EXPECT_EQ(selector("dtpFecha"), QVariant(QDate(2025, 4, 2)));
}

// Typing over a part of a whole date: the picker waits for the whole new date and writes
// nothing back into the field meanwhile.
TEST_F(TecleoFechas, TypingOverTheDayOfTheAuditDateKeepsWhatIsTyped) {
    ASSERT_TRUE(campo("fpAuditoria")->isVisible());
    EXPECT_EQ(campo("fpAuditoria")->texto(), QStringLiteral("01/03/2025"));
    entrar("fpAuditoria");
    tecla(Qt::Key_Home);
    tecla(Qt::Key_Right, Qt::ShiftModifier);
    tecla(Qt::Key_Right, Qt::ShiftModifier);
    teclas(QStringLiteral("2"));
    EXPECT_EQ(campo("fpAuditoria")->texto(), QStringLiteral("2/03/2025"));
    EXPECT_EQ(selector("dtpAuditoria"), QVariant(QDate(2025, 3, 1)));
    teclas(QStringLiteral("5"));
    EXPECT_EQ(campo("fpAuditoria")->texto(), QStringLiteral("25/03/2025"));
    EXPECT_EQ(selector("dtpAuditoria"), QVariant(QDate(2025, 3, 25)));
    tecla(Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), campo("fpAuditoria"));
    EXPECT_EQ(campo("fpAuditoria")->texto(), QStringLiteral("25/03/2025"));

    // The audit date is checked on leaving as the others are.
    entrar("fpAuditoria");
    teclas(QStringLiteral("30/02/2025"));
    guion->esperaMensaje(kIncorrecta);
    tecla(Qt::Key_Tab);
    guion->verificar();
    EXPECT_EQ(QApplication::focusWidget(), campo("fpAuditoria"));
    EXPECT_EQ(campo("fpAuditoria")->texto(), QStringLiteral("25/03/2025"));
}

// Typing into an empty date field starts at its first position wherever the caret was left: by
// a click past the mask or inside it, or by the program giving it the focus after emptying it.
TEST_F(TecleoFechas, TypingIntoAnEmptyDateFieldStartsAtItsFirstPosition) {
    struct Caso {
        const char* como;
        double x;  // where the click falls, as a part of the field's width; below 0: no click
    };
    const Caso casos[] = {
        {"click past the mask", 0.95}, {"click inside the mask", 0.3}, {"click on it", 0.02},
        {"focus given by the program", -1}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.como);
        CampoFecha* fecha = campo("fpFecha");
        entrar("fpFecha");
        tecla(Qt::Key_Delete);
        ASSERT_EQ(fecha->texto(), QString());
        tecla(Qt::Key_Tab);
        ASSERT_NE(QApplication::focusWidget(), fecha);
        if (c.x >= 0) {
            QTest::mouseClick(fecha, Qt::LeftButton, {},
                              QPoint(int(fecha->width() * c.x), fecha->height() / 2));
        } else {
            fecha->ponValor(QVariant());
            fecha->setFocus(Qt::OtherFocusReason);
        }
        ASSERT_EQ(QApplication::focusWidget(), fecha);
        teclas(QStringLiteral("15032025"));
        EXPECT_EQ(fecha->texto(), QStringLiteral("15/03/2025"));
        EXPECT_EQ(selector("dtpFecha"), QVariant(QDate(2025, 3, 15)));
    }
}
