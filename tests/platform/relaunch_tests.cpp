// Relaunching: the real /bin/sh runs the executable from a path full of shell syntax, the
// application ends only when the start succeeded, and the new instance waits for the old one
// to go instead of handing its launch over to it.

#include "diagnostics.h"
#include "relaunch.h"
#include "singleinstance.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

using namespace std::chrono_literals;

namespace {

// An executable script at `path` that writes its own path ($0) and the relaunch variable
// into the file named by RELAUNCH_TEST_OUT.
bool writeProbe(const QString &path)
{
    return testing_support::writeExecutable(
        path, "#!/bin/sh\nprintf '%s\\n%s\\n' \"$0\" \"$VELMARINE_RELAUNCH_OF\" > \"$RELAUNCH_TEST_OUT\"\n");
}

QString readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

TEST(Relaunch, TheShellGetsAFixedScriptAndThePathAsItsOwnArgument)
{
    const QString path = QStringLiteral("/opt/Mon \"app\"/$(reboot); `id`/velmarine");
    const QStringList arguments = Relauncher::shellArguments(path);
    ASSERT_EQ(arguments.size(), 4);
    EXPECT_EQ(arguments.at(0), QStringLiteral("-c"));
    EXPECT_EQ(arguments.at(1), QStringLiteral("sleep 1; exec \"$1\""));
    EXPECT_EQ(arguments.at(3), path);
    EXPECT_FALSE(arguments.at(1).contains(QStringLiteral("velmarine")));
}

TEST(Relaunch, APathWithBlanksQuotesAndDollarsIsRunExactlyThenTheApplicationEnds)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Every character a shell would read as syntax, were the path part of the script.
    const QString folder = dir.filePath(QStringLiteral("Mon \"dossier\" 'à moi' $HOME $(touch x) `id`; & |"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString executable = folder + QStringLiteral("/ve lma$1rine \"2\"");
    ASSERT_TRUE(writeProbe(executable));
    const QString out = dir.filePath(QStringLiteral("out.txt"));
    qputenv("RELAUNCH_TEST_OUT", QFile::encodeName(out));

    Relauncher relauncher;
    EXPECT_EQ(relauncher.shell(), QStringLiteral("/bin/sh"));
    EXPECT_EQ(relauncher.executable(), QCoreApplication::applicationFilePath());
    relauncher.setExecutable(executable);
    int terminations = 0;
    relauncher.setTerminate([&] { ++terminations; });
    QElapsedTimer timer;
    timer.start();
    ASSERT_TRUE(relauncher.relaunch());
    EXPECT_EQ(terminations, 0); // not at once: half a second later
    ASSERT_TRUE(testing_support::spinUntil([&] { return terminations == 1; }, 5s));
    EXPECT_GE(timer.elapsed(), 400);
    ASSERT_TRUE(testing_support::spinUntil([&] { return readAll(out).count(u'\n') == 2; }, 10s));
    // Started about a second after the relaunch, at exactly that path, told whom to wait for.
    EXPECT_GE(timer.elapsed(), 900);
    const QStringList lines = readAll(out).split(u'\n');
    EXPECT_EQ(lines.at(0), executable);
    EXPECT_EQ(lines.at(1), QString::number(QCoreApplication::applicationPid()));
    EXPECT_FALSE(QFile::exists(QStringLiteral("x")));
    EXPECT_EQ(terminations, 1);
    qunsetenv("RELAUNCH_TEST_OUT");
}

TEST(Relaunch, AStartThatFailsKeepsTheApplicationRunning)
{
    CapturedLines lines;
    Relauncher relauncher;
    relauncher.setShell(QStringLiteral("/nonexistent/velmarine-shell"));
    int terminations = 0;
    relauncher.setTerminate([&] { ++terminations; });
    EXPECT_FALSE(relauncher.relaunch());
    pumpEvents(800ms);
    EXPECT_EQ(terminations, 0);
    ASSERT_EQ(lines.lines().size(), 1);
    EXPECT_TRUE(lines.lines().at(0).startsWith(QStringLiteral("❌ Relance impossible")))
        << lines.lines().at(0).toStdString();
}

// ---- the new instance waits for the old one ---------------------------------------------------------

class PredecessorTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        qunsetenv(SingleInstance::predecessorVariable);
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(2000);
        }
    }
    // A process standing for the ending instance, named in the relaunch variable.
    void startPredecessor(const char *seconds)
    {
        m_process.start(QStringLiteral("sleep"), {QString::fromLatin1(seconds)});
        ASSERT_TRUE(m_process.waitForStarted(5000));
        qputenv(SingleInstance::predecessorVariable, QByteArray::number(m_process.processId()));
    }
    QProcess m_process;
};

TEST_F(PredecessorTest, WaitsUntilTheProcessHasGoneAndOnlyOnce)
{
    startPredecessor("0.6");
    EXPECT_TRUE(SingleInstance::isProcessRunning(m_process.processId()));
    SingleInstance instance(QStringLiteral("unused"));
    QElapsedTimer timer;
    timer.start();
    EXPECT_TRUE(instance.waitForPredecessor(5s));
    EXPECT_GE(timer.elapsed(), 300);
    EXPECT_FALSE(SingleInstance::isProcessRunning(m_process.processId()));
    // The variable is taken: what this instance starts later does not wait.
    EXPECT_TRUE(qgetenv(SingleInstance::predecessorVariable).isNull());
    timer.restart();
    EXPECT_TRUE(instance.waitForPredecessor(5s));
    EXPECT_LT(timer.elapsed(), 100);
}

TEST_F(PredecessorTest, GivesUpAfterTheLimitWithALine)
{
    CapturedLines lines;
    startPredecessor("30");
    SingleInstance instance(QStringLiteral("unused"));
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(instance.waitForPredecessor(300ms));
    EXPECT_GE(timer.elapsed(), 300);
    EXPECT_LT(timer.elapsed(), 3000);
    EXPECT_EQ(lines.lines(),
              QStringList{QStringLiteral("⚠️ Instance unique : l'instance précédente est encore là")});
}

TEST_F(PredecessorTest, NonsenseInTheVariableIsNoReasonToWait)
{
    for (const QByteArray &text : {QByteArray("abc"), QByteArray("-4"), QByteArray("0"),
                                   QByteArray::number(QCoreApplication::applicationPid())}) {
        qputenv(SingleInstance::predecessorVariable, text);
        SingleInstance instance(QStringLiteral("unused"));
        QElapsedTimer timer;
        timer.start();
        EXPECT_TRUE(instance.waitForPredecessor(5s)) << text.constData();
        EXPECT_LT(timer.elapsed(), 100) << text.constData();
    }
}

// Run twice: by ctest as the new instance, which starts this same program again, with
// VELMARINE_OLD_SOCKET set, as the old instance that still listens for a moment.
TEST_F(PredecessorTest, ARelaunchedInstanceIsNotHandedOverToTheEndingOne)
{
    const QString oldSocket = qEnvironmentVariable("VELMARINE_OLD_SOCKET");
    if (!oldSocket.isEmpty()) {
        SingleInstance old(oldSocket);
        ASSERT_EQ(old.start({}, QStringLiteral("/")), SingleInstance::Role::Primary);
        std::printf("listening\n");
        std::fflush(stdout);
        pumpEvents(1200ms); // ending: the relaunch's half second, and then some
        return;
    }

    QTemporaryDir dir;
    const QString socket = dir.filePath(QStringLiteral("si"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("VELMARINE_OLD_SOCKET"), socket);
    m_process.setProcessEnvironment(environment);
    m_process.start(
        QCoreApplication::applicationFilePath(),
        {QStringLiteral("--gtest_filter=PredecessorTest.ARelaunchedInstanceIsNotHandedOverToTheEndingOne")});
    ASSERT_TRUE(m_process.waitForStarted(5000));
    QByteArray output;
    ASSERT_TRUE(testing_support::spinUntil(
        [&] {
            output += m_process.readAllStandardOutput();
            return output.contains("listening\n");
        },
        10s))
        << output.constData();

    qputenv(SingleInstance::predecessorVariable, QByteArray::number(m_process.processId()));
    SingleInstance relaunched(socket);
    EXPECT_TRUE(relaunched.waitForPredecessor(5s));
    EXPECT_EQ(relaunched.start({}, QStringLiteral("/")), SingleInstance::Role::Primary);
    m_process.waitForFinished(5000);
    EXPECT_EQ(m_process.exitCode(), 0) << (output + m_process.readAll()).constData();
}
