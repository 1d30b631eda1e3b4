// A SIGTERM ends the program through its event loop: the process returns from main as after a
// normal end instead of dying of the signal. A child process (this test program again) waits
// as the program does and is sent the signal.
#include "platform/core/FinPorSenal.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>

namespace {

const char* const kVariableCaso = "PI_SIGTERM_CASO";

void decir(const char* texto) {
    std::printf("%s\n", texto);
    std::fflush(stdout);
}

// Runs in the child process only. "bucle": the signal reaches the main loop. "pregunta": it
// reaches a question's own loop before the main loop starts, as during the start-up, and a
// later question returns at once. "segunda":
// after the first signal has ended a question's loop, a progress window lets the events through
// and a loop starts again: a second signal ends that one too.
TEST(SigtermHijo, WaitsAsTheProgramDoes) {
    const QByteArray caso = qgetenv(kVariableCaso);
    if (caso.isEmpty()) GTEST_SKIP() << "run by the SIGTERM test as its child";
    pi::TerminarConSigterm();
    if (caso == "segunda") {
        QEventLoop pregunta;
        decir("LISTO");
        pregunta.exec();
        decir(pi::finPedido() ? "FIN PEDIDO: SI" : "FIN PEDIDO: NO");
        QCoreApplication::processEvents();
        decir("OTRA VEZ");
    } else if (caso == "pregunta") {
        QEventLoop pregunta;
        decir("LISTO");
        pregunta.exec();
        // A question the start-up asks afterwards does not wait for an answer.
        QEventLoop otra;
        otra.exec();
        decir("PREGUNTA CERRADA");
    } else {
        QTimer::singleShot(0, [] { decir("LISTO"); });
    }
    // As main does: the main loop does not start once the end has been asked for.
    if (caso == "segunda" || !pi::finPedido()) QCoreApplication::exec();
    decir("FIN ORDINARIO");
}

TEST(Sigterm, EndsTheEventLoopAndTheProgramEndsNormally) {
    for (const char* caso : {"bucle", "pregunta", "segunda"}) {
        SCOPED_TRACE(caso);
        QProcess hijo;
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(QString::fromLatin1(kVariableCaso), QString::fromLatin1(caso));
        hijo.setProcessEnvironment(entorno);
        hijo.start(QCoreApplication::applicationFilePath(),
                   {QStringLiteral("--gtest_filter=SigtermHijo.*")});
        QByteArray salida;
        while (!salida.contains("LISTO") && hijo.waitForReadyRead(30000))
            salida += hijo.readAllStandardOutput();
        ASSERT_TRUE(salida.contains("LISTO")) << salida.toStdString();
        hijo.terminate();  // SIGTERM
        if (qstrcmp(caso, "segunda") == 0) {
            while (!salida.contains("OTRA VEZ") && hijo.waitForReadyRead(30000))
                salida += hijo.readAllStandardOutput();
            ASSERT_TRUE(salida.contains("OTRA VEZ")) << salida.toStdString();
            EXPECT_TRUE(salida.contains("FIN PEDIDO: SI")) << salida.toStdString();
            hijo.terminate();
        }
        const bool terminado = hijo.waitForFinished(30000);
        if (!terminado) {
            hijo.kill();
            hijo.waitForFinished();
        }
        salida += hijo.readAllStandardOutput();
        ASSERT_TRUE(terminado) << "still running after SIGTERM:\n" << salida.toStdString();
        EXPECT_EQ(hijo.exitStatus(), QProcess::NormalExit) << salida.toStdString();
        EXPECT_EQ(hijo.exitCode(), 0) << salida.toStdString();
        EXPECT_TRUE(salida.contains("FIN ORDINARIO")) << salida.toStdString();
    }
}

}  // namespace
