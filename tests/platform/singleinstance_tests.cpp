// One instance per user: the hand-over of a later launch's arguments over the local socket,
// within one process and from a second real process, stale sockets, and malformed messages.

#include "diagnostics.h"
#include "singleinstance.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtEndian>

#include <cstring>

#include <poll.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

class SingleInstanceTest : public ::testing::Test {
protected:
    // Adds a diagnostics sink before each test so the messages the code under test emits land in
    // `lines`, where the tests can match them word for word.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // The sink keeps a pointer to this fixture, so TearDown has to remove it; otherwise
        // diagnostics logged after the test would be written into a destroyed object.
        m_sink = Diagnostics::addSink([this](const QString &line) { lines.append(line); });
    }
    void TearDown() override { Diagnostics::removeSink(m_sink); }

    // An absolute socket path of the test's own: parallel tests never meet.
    QString name() const { return m_dir.filePath(QStringLiteral("si")); }

    // Sends raw bytes as a client would, then closes.
    void sendRaw(const QByteArray &bytes)
    {
        // A failed ASSERT in this void helper ends only the helper; the calling test carries on
        // and reports the failure together with its own checks.
        QLocalSocket socket;
        socket.connectToServer(name());
        ASSERT_TRUE(socket.waitForConnected(1000));
        // With empty bytes the client connects and disconnects without writing, which gives the
        // listener a connection that carried nothing at all.
        if (!bytes.isEmpty()) {
            socket.write(bytes);
            ASSERT_TRUE(socket.waitForBytesWritten(1000));
        }
        socket.disconnectFromServer();
    }

    // Each test gets its own temporary folder for the socket, and QTemporaryDir deletes it when
    // the fixture is destroyed.
    QTemporaryDir m_dir;
    QStringList lines;

private:
    int m_sink = 0;
};

// A socket bound at `path`, the file owned by this user.
int boundSocket(const QString &path)
{
    const QByteArray encoded = QFile::encodeName(path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The address is zeroed, so the path must leave at least one byte free in sun_path to stay
    // NUL-terminated; a path that is too long or a failed socket() both yield -1.
    if (fd < 0 || size_t(encoded.size()) >= sizeof(address.sun_path))
        return -1;
    std::memcpy(address.sun_path, encoded.constData(), size_t(encoded.size()));
    // Binding creates the socket file on disk. Because this function never calls listen,
    // connecting to that file is refused, just as with a file left behind by a killed process.
    if (::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

uid_t nobody()
{
    // Falls back to a fixed uid when the account database has no entry for this name.
    const passwd *entry = ::getpwnam("nobody");
    return entry ? entry->pw_uid : 65534;
}

// What a raw listener got from the first connection made to it: the bytes sent before the
// other end closed.
QByteArray firstConnectionBytes(int listener)
{
    // Waits up to one second for an incoming connection. With none, it returns a marker text, so a
    // test that expects empty bytes fails rather than passing by accident.
    pollfd waiting{listener, POLLIN, 0};
    if (::poll(&waiting, 1, 1000) != 1)
        return "(no connection)";
    const int connection = ::accept(listener, nullptr, nullptr);
    QByteArray bytes;
    char chunk[4096];
    pollfd reading{connection, POLLIN, 0};
    // Reads until the peer closes (read returns 0), until read fails, or until a second passes
    // with nothing to read.
    while (::poll(&reading, 1, 1000) == 1) {
        const ssize_t got = ::read(connection, chunk, sizeof(chunk));
        if (got <= 0)
            break;
        bytes.append(chunk, got);
    }
    ::close(connection);
    return bytes;
}

QByteArray framed(const QByteArray &payload)
{
    // Builds the wire frame: a four-byte big-endian length, then the payload. For `["a.ics"]`, 9
    // bytes, the result is 00 00 00 09 followed by those 9 bytes, 13 bytes in all.
    QByteArray message(4, '\0');
    qToBigEndian(quint32(payload.size()), message.data());
    return message + payload;
}

} // namespace

TEST(SingleInstanceArguments, FilesBecomeAbsoluteAndUrlsStayAsTheyAre)
{
    // Relative paths are resolved against the given working directory and normalised
    // (./a/./b/../c.ics becomes /work/dir/a/c.ics). A file URL becomes its local path, http and
    // https stay untouched, and the empty entry is dropped, which is why 8 inputs give 7 outputs.
    const QStringList given = {
        QStringLiteral("invite.ics"),
        QStringLiteral("../shared/Réunion client.ics"),
        QStringLiteral("/abs/path/x.ics"),
        QStringLiteral("./a/./b/../c.ics"),
        QStringLiteral("file:///home/ana/Téléchargements/i.ics"),
        QStringLiteral("https://meet.example.com/abc?x=1&y=2"),
        QStringLiteral("http://127.0.0.1:5123/callback?code=xyz&state=s"),
        QString(),
    };
    const QStringList expected = {
        QStringLiteral("/work/dir/invite.ics"),
        QStringLiteral("/work/shared/Réunion client.ics"),
        QStringLiteral("/abs/path/x.ics"),
        QStringLiteral("/work/dir/a/c.ics"),
        QStringLiteral("/home/ana/Téléchargements/i.ics"),
        QStringLiteral("https://meet.example.com/abc?x=1&y=2"),
        QStringLiteral("http://127.0.0.1:5123/callback?code=xyz&state=s"),
    };
    EXPECT_EQ(SingleInstance::absoluteArguments(given, QStringLiteral("/work/dir")), expected);
}

TEST(SingleInstanceArguments, DefaultNameIsPerUser)
{
    const QString name = SingleInstance::defaultServerName();
    // The name has to end in velmarine- followed by the real uid, so different users on the same
    // machine never share a socket.
    EXPECT_TRUE(name.endsWith(QStringLiteral("velmarine-%1").arg(::getuid()))) << name.toStdString();
}

TEST_F(SingleInstanceTest, ASecondInstanceHandsItsArgumentsToTheFirst)
{
    SingleInstance first(name());
    ASSERT_EQ(first.start({}, QStringLiteral("/anywhere")), SingleInstance::Role::Primary);
    QSignalSpy received(&first, &SingleInstance::argumentsReceived);

    // Only this user may connect: the socket has no group or other permissions.
    const QFileInfo socketFile(name());
    ASSERT_TRUE(socketFile.exists());
    // Masks every group and other bit; the result must be empty, meaning only the owner has any
    // access.
    EXPECT_EQ(socketFile.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                                          QFile::WriteOther | QFile::ExeOther),
              QFile::Permissions());

    SingleInstance second(name());
    const QStringList arguments = {QStringLiteral("week.ics"), QStringLiteral("https://meet.example.com/x")};
    EXPECT_EQ(second.start(arguments, QStringLiteral("/home/ana")), SingleInstance::Role::Secondary);
    // The handover arrives through the event loop, so the test spins until the signal has fired
    // instead of checking right away.
    ASSERT_TRUE(testing_support::spinUntil([&] { return received.count() == 1; }, std::chrono::seconds(5)));
    // "week.ics" is resolved against the second launch's working directory /home/ana, while the
    // URL passes through as given.
    EXPECT_EQ(received.at(0).at(0).toStringList(),
              (QStringList{QStringLiteral("/home/ana/week.ics"), QStringLiteral("https://meet.example.com/x")}));

    // A launch without arguments still reaches the first (it may raise its window).
    SingleInstance third(name());
    EXPECT_EQ(third.start({}, QStringLiteral("/")), SingleInstance::Role::Secondary);
    ASSERT_TRUE(testing_support::spinUntil([&] { return received.count() == 2; }, std::chrono::seconds(5)));
    EXPECT_EQ(received.at(1).at(0).toStringList(), QStringList());
    // The arguments themselves never reach the diagnostics.
    for (const QString &line : std::as_const(lines))
        EXPECT_FALSE(line.contains(QStringLiteral("meet.example.com"))) << line.toStdString();
}

TEST_F(SingleInstanceTest, ASocketLeftByACrashedInstanceDoesNotBlockTheStart)
{
    // A bound socket file that nobody listens on, as a killed instance leaves behind.
    const int fd = boundSocket(name());
    ASSERT_GE(fd, 0);
    ::close(fd);
    ASSERT_TRUE(QFileInfo::exists(name()));

    SingleInstance instance(name());
    EXPECT_EQ(instance.start({QStringLiteral("a.ics")}, QStringLiteral("/")), SingleInstance::Role::Primary);
    QSignalSpy received(&instance, &SingleInstance::argumentsReceived);
    SingleInstance later(name());
    EXPECT_EQ(later.start({QStringLiteral("b.ics")}, QStringLiteral("/d")), SingleInstance::Role::Secondary);
    ASSERT_TRUE(testing_support::spinUntil([&] { return received.count() == 1; }, std::chrono::seconds(5)));
    // b.ics is resolved against the later launch's directory /d, not the first instance's.
    EXPECT_EQ(received.at(0).at(0).toStringList(), QStringList{QStringLiteral("/d/b.ics")});
}

// A later launch hands its paths and sign-in addresses only to the user's own instance:
// a listener of another user (who took the name first in the shared temporary folder) gets
// nothing, and the launch carries on with a window of its own.
TEST_F(SingleInstanceTest, ArgumentsGoOnlyToTheUsersOwnInstance)
{
    enum class Listener { AnotherUsersProcess, SocketOpenToOthers, SocketOfAnotherUser, ExpectingAnotherUser };
    struct Case {
        const char *name;
        Listener listener;
        // Switching the effective user or changing a file's owner to another user needs root.
        // Without root, only the two cases that leave this flag false are run.
        bool needsRoot; // to act as another user
    };
    const Case cases[] = {
        {"a process of another user listens", Listener::AnotherUsersProcess, true},
        {"the socket file is open to other users", Listener::SocketOpenToOthers, false},
        {"the socket file belongs to another user", Listener::SocketOfAnotherUser, true},
        {"the instance must be another user's", Listener::ExpectingAnotherUser, false},
    };
    // Numbers the cases so that each one binds its own path (owner-1, owner-2, …) and none of them
    // finds a socket left by an earlier case.
    int n = 0;
    for (const Case &c : cases) {
        if (c.needsRoot && ::geteuid() != 0)
            continue;
        const QString path = m_dir.filePath(QStringLiteral("owner-%1").arg(++n));
        const QByteArray encoded = QFile::encodeName(path);
        std::unique_ptr<SingleInstance> first;
        std::unique_ptr<QSignalSpy> received;
        int raw = -1;
        if (c.listener == Listener::AnotherUsersProcess) {
            // The file is this user's, private; the system records the user who listens.
            raw = boundSocket(path);
            ASSERT_GE(raw, 0) << c.name;
            // Makes the file private to this user, so the only thing wrong in this case is the
            // identity of the process that listens.
            ASSERT_EQ(::chmod(encoded.constData(), 0700), 0);
            // The effective uid is switched only around listen(). The result is checked after root
            // is restored, so a failed listen cannot end the test while it still runs as the other
            // user.
            ASSERT_EQ(::seteuid(nobody()), 0);
            const int listening = ::listen(raw, 4);
            ASSERT_EQ(::seteuid(0), 0);
            ASSERT_EQ(listening, 0);
        } else {
            first = std::make_unique<SingleInstance>(path);
            ASSERT_EQ(first->start({}, QStringLiteral("/")), SingleInstance::Role::Primary) << c.name;
            received = std::make_unique<QSignalSpy>(first.get(), &SingleInstance::argumentsReceived);
        }
        if (c.listener == Listener::SocketOpenToOthers) {
            // Opens the live instance's socket file to every user while the listener itself stays
            // genuine.
            ASSERT_EQ(::chmod(encoded.constData(), 0777), 0);
        }
        if (c.listener == Listener::SocketOfAnotherUser) {
            // Gives the file to the other account; gid_t(-1) leaves the group as it is.
            ASSERT_EQ(::lchown(encoded.constData(), nobody(), gid_t(-1)), 0);
        }
        // In the last case the socket and listener are fully this user's own, but the later
        // instance is told to expect a different uid (getuid() + 1), so the owner does not match.
        const uid_t owner = c.listener == Listener::ExpectingAnotherUser ? ::getuid() + 1 : ::getuid();

        // Cleared so that the filter below counts only the lines from this launch.
        lines.clear();
        SingleInstance later(path, owner);
        const QStringList arguments{QStringLiteral("invite.ics"),
                                    QStringLiteral("http://127.0.0.1:5123/?code=c-1&state=s-1")};
        // In every case the launch must neither hand over nor become primary; it runs on its own
        // and logs exactly one line saying so.
        EXPECT_EQ(later.start(arguments, QStringLiteral("/home/ana")), SingleInstance::Role::Standalone) << c.name;
        EXPECT_EQ(lines.filter(QStringLiteral("arguments non transmis, démarrage seul")).size(), 1)
            << c.name << ": " << lines.join(u'|').toStdString();
        if (raw >= 0) {
            // firstConnectionBytes returns a marker when nobody connects, so this check passes
            // only if the later launch did connect and then closed without sending any arguments.
            EXPECT_EQ(firstConnectionBytes(raw), QByteArray()) << c.name;
            ::close(raw);
        } else {
            // Gives a wrongly sent message time to arrive before the test checks that the signal
            // stayed silent.
            pumpEvents(std::chrono::milliseconds(300));
            EXPECT_EQ(received->count(), 0) << c.name;
        }
        // The other user's socket is left where it is.
        EXPECT_TRUE(QFileInfo::exists(path)) << c.name;
    }
}

TEST_F(SingleInstanceTest, MalformedMessagesAreDroppedAndTheNextOneStillArrives)
{
    SingleInstance instance(name());
    ASSERT_EQ(instance.start({}, QStringLiteral("/")), SingleInstance::Role::Primary);
    QSignalSpy received(&instance, &SingleInstance::argumentsReceived);

    struct Case {
        const char *name;
        QByteArray bytes;
        const char *why;
    };
    QByteArray tooLong(4, '\0');
    // The header announces one byte more than the limit while only 100 bytes follow, so the
    // rejection has to come from the announced length alone.
    qToBigEndian(quint32(SingleInstance::maxMessageSize + 1), tooLong.data());
    const Case cases[] = {
        {"announced length over the limit", tooLong + QByteArray(100, '['), "message trop long"},
        {"over the limit for real", framed("[\"" + QByteArray(SingleInstance::maxMessageSize, 'a') + "\"]"),
         "message trop long"},
        {"not JSON", framed("not json"), "pas une liste JSON"},
        {"a JSON object", framed(R"({"a":"b"})"), "pas une liste JSON"},
        {"a number in the list", framed(R"(["a.ics", 3])"), "élément qui n'est pas un texte"},
        {"invalid UTF-8", framed("[\"\xff\xfe\"]"), "pas une liste JSON"},
        {"cut short", framed(R"(["a.ics"])").left(7), "message incomplet"},
        {"bytes after the message", framed(R"(["a.ics"])") + "extra", "octets en trop"},
        {"nothing at all", QByteArray(), "message incomplet"},
    };
    for (const Case &c : cases) {
        lines.clear();
        // Each case uses a fresh connection. The expected line is awaited before the next case
        // starts, so a line cannot be matched to the wrong case.
        sendRaw(c.bytes);
        const QString expected =
            QStringLiteral("⚠️ Message d'une autre instance ignoré : ") + QString::fromUtf8(c.why);
        EXPECT_TRUE(testing_support::spinUntil([&] { return lines.contains(expected); }, std::chrono::seconds(5)))
            << c.name << ": " << lines.join(u'|').toStdString();
        // The count stays at 0 through every case: no malformed input ever produces an
        // argumentsReceived signal.
        EXPECT_EQ(received.count(), 0) << c.name;
    }

    // A well-formed message sent in small pieces is put back together.
    QLocalSocket socket;
    socket.connectToServer(name());
    ASSERT_TRUE(socket.waitForConnected(1000));
    const QByteArray message = SingleInstance::encodeMessage({QStringLiteral("/x/é.ics")});
    // Writes three bytes at a time and lets events run in between, so the server sees partial
    // headers and partial payloads and must keep what it has until the frame is complete.
    for (qsizetype i = 0; i < message.size(); i += 3) {
        socket.write(message.mid(i, 3));
        socket.waitForBytesWritten(1000);
        pumpEvents(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(testing_support::spinUntil([&] { return received.count() == 1; }, std::chrono::seconds(5)));
    // The accented path arrives unchanged after being reassembled from those pieces.
    EXPECT_EQ(received.at(0).at(0).toStringList(), QStringList{QStringLiteral("/x/é.ics")});
}

// Run twice: by ctest as the first instance, which starts this same program again, with
// VELMARINE_PEER_SOCKET set, as the second launch.
TEST_F(SingleInstanceTest, ASecondProcessHandsOverAndExits)
{
    const QString peerSocket = qEnvironmentVariable("VELMARINE_PEER_SOCKET");
    if (!peerSocket.isEmpty()) {
        SingleInstance peer(peerSocket);
        // Drops the program name; the remaining command-line arguments are what the second launch
        // hands over.
        const QStringList arguments = QCoreApplication::arguments().mid(1);
        // The parent set this process's working directory to its temporary folder, so
        // notes/invite.ics is resolved against that folder.
        EXPECT_EQ(peer.start(arguments, QDir::currentPath()), SingleInstance::Role::Secondary);
        return;
    }

    SingleInstance first(name());
    ASSERT_EQ(first.start({}, QStringLiteral("/")), SingleInstance::Role::Primary);
    QSignalSpy received(&first, &SingleInstance::argumentsReceived);

    QTemporaryDir workDir;
    QProcess peer;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("VELMARINE_PEER_SOCKET"), name());
    peer.setProcessEnvironment(environment);
    peer.setWorkingDirectory(workDir.path());
    // Merges stdout and stderr, so the failure messages below show all of the child's output.
    peer.setProcessChannelMode(QProcess::MergedChannels);
    peer.start(QCoreApplication::applicationFilePath(),
               {QStringLiteral("--gtest_filter=SingleInstanceTest.ASecondProcessHandsOverAndExits"),
                QStringLiteral("notes/invite.ics"), QStringLiteral("https://meet.example.com/abc")});
    ASSERT_TRUE(peer.waitForStarted(5000));
    // Waits for two things: the arguments to arrive and the child to exit on its own. A Secondary
    // launch that hung would hold this check until the 20 s ran out.
    EXPECT_TRUE(testing_support::spinUntil(
        [&] { return received.count() == 1 && peer.state() == QProcess::NotRunning; }, std::chrono::seconds(20)))
        << peer.readAll().toStdString();
    // A child still running after the wait is killed, so the exit checks below always read a
    // finished process.
    if (peer.state() != QProcess::NotRunning) {
        peer.kill();
        peer.waitForFinished(2000);
    }
    EXPECT_EQ(peer.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(peer.exitCode(), 0) << peer.readAll().toStdString();
    ASSERT_EQ(received.count(), 1);
    // The relative path comes back absolute within the child's working directory, and the URL
    // comes back as it was sent.
    EXPECT_EQ(received.at(0).at(0).toStringList(),
              (QStringList{QDir(workDir.path()).filePath(QStringLiteral("notes/invite.ics")),
                           QStringLiteral("https://meet.example.com/abc")}));
}
