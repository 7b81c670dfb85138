// The keychain for real: Secret Service in a private D-Bus session with a throw-away keyring.

#include "secretstore.h"
#include "testsupport.h"

#include <QProcess>
#include <QThread>

TEST(Keychain, WriteReadOverwriteRemove)
{
    KeychainSecretStore store(QStringLiteral("Velmarine-test"));
    EXPECT_EQ(runTask(store.read(QStringLiteral("absent"))), std::nullopt);
    runTask(store.write(QStringLiteral("dadudedToken"), QStringLiteral("tok-1")));
    EXPECT_EQ(runTask(store.read(QStringLiteral("dadudedToken"))), QStringLiteral("tok-1"));
    runTask(store.write(QStringLiteral("dadudedToken"), QStringLiteral("tok-2 é")));
    EXPECT_EQ(runTask(store.read(QStringLiteral("dadudedToken"))), QStringLiteral("tok-2 é"));
    runTask(store.remove(QStringLiteral("dadudedToken")));
    EXPECT_EQ(runTask(store.read(QStringLiteral("dadudedToken"))), std::nullopt);
    // Another service is another namespace.
    runTask(store.write(QStringLiteral("k"), QStringLiteral("v")));
    KeychainSecretStore other(QStringLiteral("Velmarine-other"));
    EXPECT_EQ(runTask(other.read(QStringLiteral("k"))), std::nullopt);
}

// The keychain's jobs run on a thread of their own: one started while the calling thread is
// busy (as the main thread is while it builds the window) has its answer by the time that
// thread looks again, instead of waiting for that thread's event loop at every exchange with
// the secret service. Both the first job (connection and session) and a later one.
TEST(Keychain, AJobGoesOnWhileTheCallingThreadIsBusy)
{
    KeychainSecretStore store(QStringLiteral("Velmarine-busy"));
    for (const QString &value : {QStringLiteral("first"), QStringLiteral("second")}) {
        runTask(store.write(QStringLiteral("k"), value));
        auto outcome = std::make_shared<testing_support::TaskOutcome<std::optional<QString>>>();
        QCoro::Task<void> driven = testing_support::driveTask(store.read(QStringLiteral("k")), outcome);
        // Busy, with no event handled here, long past what the read takes.
        QThread::msleep(1500);
        // Only what is already waiting: no exchange with the service could finish in these.
        for (int i = 0; i < 3 && !outcome->done; ++i)
            QCoreApplication::processEvents();
        ASSERT_TRUE(outcome->done);
        ASSERT_FALSE(outcome->error);
        EXPECT_EQ(*outcome->value, value);
        runTask(store.remove(QStringLiteral("k")));
    }
}

// `velmarine --set-password` reads standard input and stores the password under the
// application's service; nothing is echoed back.
TEST(Keychain, SetPasswordCommandStoresWhatStandardInputGives)
{
    QProcess process;
    process.start(QStringLiteral(VELMARINE_EXECUTABLE), {QStringLiteral("--set-password")});
    ASSERT_TRUE(process.waitForStarted());
    process.write("pa$$ word é\n");
    process.closeWriteChannel();
    ASSERT_TRUE(process.waitForFinished(20000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    const QByteArray output = process.readAllStandardOutput() + process.readAllStandardError();
    EXPECT_FALSE(output.contains("pa$$ word"));
    KeychainSecretStore store;
    EXPECT_EQ(runTask(store.read(QStringLiteral("dadudedPassword"))), QStringLiteral("pa$$ word é"));

    QProcess empty;
    empty.start(QStringLiteral(VELMARINE_EXECUTABLE), {QStringLiteral("--set-password")});
    empty.closeWriteChannel();
    ASSERT_TRUE(empty.waitForFinished(20000));
    EXPECT_NE(empty.exitCode(), 0);
    EXPECT_EQ(runTask(store.read(QStringLiteral("dadudedPassword"))), QStringLiteral("pa$$ word é"));
}
