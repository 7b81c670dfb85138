// The keychain for real: Secret Service in a private D-Bus session with a throw-away keyring.

#include "secretstore.h"
#include "testsupport.h"

#include <QProcess>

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
