/*
 * Checks the test helpers themselves. InteraccionGuion answers each question from a script of
 * expectations, consumed in order, and reports both a question no expectation covers and an
 * expectation never used. conModal runs code that opens a modal window and hands that window to a
 * driver function; a watchdog closes a window the driver leaves open.
 */
#include "support/Soporte.h"

#include <QDialog>
#include <QPushButton>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using namespace pi;

TEST(Guion, AnswersInOrderAndFailsOnSurprisesAndLeftovers) {
    // The expectations chain, and each one is consumed by the next matching question, in the order
    // given.
    test::InteraccionGuion g;
    g.esperaMensaje("¿Seguro?", "S").esperaSistema("Reintentar", Respuesta::Reintentar);
    // The expected text "¿Seguro?" is only part of this message, yet it matches and returns the
    // scripted answer "S".
    EXPECT_EQ(g.mensaje(QStringLiteral("¿Seguro? de verdad"), QStringLiteral("P")),
              QStringLiteral("S"));
    EXPECT_EQ(g.mensajeSistema("t", "¿Reintentar?", Botones::ReintentarCancelar, Icono::Error),
              Respuesta::Reintentar);
    // No expectation is left, so a further question is a nonfatal failure whose text contains
    // "unexpected".
    EXPECT_NONFATAL_FAILURE(g.mensaje(QStringLiteral("otra"), QStringLiteral("M")), "unexpected");
    g.esperaCarpeta("/tmp");
    // The folder expectation is never consumed, so verificar reports it as "not used".
    EXPECT_NONFATAL_FAILURE(g.verificar(), "not used");
}

TEST(Modal, DrivesADialogAndTheWatchdogClosesAStrayOne) {
    int resultado = -1;
    test::conModal(
        [&] {
            QDialog d;
            d.setObjectName(QStringLiteral("dlg"));
            auto* b = new QPushButton(QStringLiteral("Aceptar"), &d);
            QObject::connect(b, &QPushButton::clicked, &d, &QDialog::accept);
            resultado = d.exec();
        },
        [](QWidget* w) { w->findChild<QPushButton*>()->click(); });
    EXPECT_EQ(resultado, QDialog::Accepted);

    // The driver does nothing, so the dialog stays open; the watchdog closes it after the given
    // wait, exec returns, and the failure says "modal window left open".
    EXPECT_NONFATAL_FAILURE(test::conModal(
                                [] {
                                    QDialog d;
                                    d.exec();
                                },
                                [](QWidget*) {}, 200),
                            "modal window left open");
}
