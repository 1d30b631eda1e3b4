// One copy of the program per installation folder: the real program started twice on one
// folder, at the same moment, with one temporary folder or with two.
#include "support/ProgramaReal.h"
#include "support/Soporte.h"

#include <QLocalServer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace pi;

namespace {

constexpr int kPlazoMs = 30000;

std::string salida(QProcess& p) {
    return p.readAll().toStdString();
}

bool enMarcha(const QProcess& p) {
    return p.state() != QProcess::NotRunning;
}

class CopiaUnica : public ::testing::Test {
  protected:
    CopiaUnica() { EXPECT_TRUE(test::instalarPrograma(carpeta.ruta())); }

    // A stale engine lock file, which the copy that goes on with the start-up deletes: its
    // going tells that copy apart from one still starting.
    QString ldb() const { return carpeta.fichero(QStringLiteral("Pi.ldb")); }
    void dejarLdb() const { EXPECT_TRUE(test::escribirFichero(ldb(), "x")); }
    bool arrancada() const {
        return QTest::qWaitFor([&] { return !QFile::exists(ldb()); }, kPlazoMs);
    }

    test::CarpetaTemporal carpeta;
    QTemporaryDir temporalA, temporalB;
};

}  // namespace

// Each round kills the copy that runs: the next round finds the lock given back by the system
// and the socket that copy left, and still ends with one copy.
TEST_F(CopiaUnica, TwoCopiesStartedTogetherLeaveExactlyOneRunningWhateverTheTemporaryFolder) {
    for (const bool mismoTemporal : {true, false}) {
        for (int ronda = 0; ronda < 3; ++ronda) {
            SCOPED_TRACE(std::string(mismoTemporal ? "one" : "two") +
                         " temporary folders, round " + std::to_string(ronda));
            dejarLdb();
            QProcess a, b;
            test::iniciarPrograma(a, carpeta.ruta(), temporalA.path());
            test::iniciarPrograma(b, carpeta.ruta(),
                                  mismoTemporal ? temporalA.path() : temporalB.path());
            ASSERT_TRUE(a.waitForStarted(kPlazoMs) && b.waitForStarted(kPlazoMs));
            ASSERT_TRUE(QTest::qWaitFor([&] { return !enMarcha(a) || !enMarcha(b); }, kPlazoMs))
                << "both copies run";
            QProcess& segunda = enMarcha(a) ? b : a;
            QProcess& primera = enMarcha(a) ? a : b;
            EXPECT_EQ(segunda.exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(segunda.exitCode(), 0) << salida(segunda);
            EXPECT_TRUE(arrancada()) << "the copy left did not start";
            ASSERT_TRUE(enMarcha(primera)) << salida(primera);
            primera.kill();
            EXPECT_TRUE(primera.waitForFinished(kPlazoMs));
        }
    }
}

// Whatever listens in a temporary folder, a program with no copy running in its own folder
// starts.
TEST_F(CopiaUnica, ASocketListenedOnInTheTemporaryFolderDoesNotStopTheProgram) {
    QLocalServer intruso;
    ASSERT_TRUE(intruso.listen(temporalA.filePath(QStringLiteral("ZERVA_REDIR-") +
                                                  QString::number(::getuid()))));
    dejarLdb();
    QProcess p;
    test::iniciarPrograma(p, carpeta.ruta(), temporalA.path());
    EXPECT_TRUE(arrancada()) << salida(p);
    EXPECT_TRUE(enMarcha(p));
}
