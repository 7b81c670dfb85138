#include "singleinstance.h"

#include "diagnostics.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QtEndian>
#include <cerrno>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int connectTimeoutMs = 1000;
constexpr int writeTimeoutMs = 3000;
// A connection that has not delivered its whole message by then is dropped.
constexpr int readTimeoutMs = 5000;

// Where the socket file of a server name is, as QLocalSocket finds it.
QString socketPathFor(const QString &serverName)
{
    return QDir::isAbsolutePath(serverName) ? serverName : QDir::temp().filePath(serverName);
}

QString lockPathFor(const QString &serverName)
{
    return socketPathFor(serverName) + QStringLiteral(".lock");
}

} // namespace

SingleInstance::SingleInstance(QString serverName, QObject *parent)
    : SingleInstance(std::move(serverName), ::getuid(), parent)
{
}

SingleInstance::SingleInstance(QString serverName, uid_t owner, QObject *parent)
    : QObject(parent)
    , m_serverName(std::move(serverName))
    , m_owner(owner)
{
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::defaultServerName()
{
    const QString name = QStringLiteral("velmarine-%1").arg(::getuid());
    // The runtime folder is the user's own (mode 0700), so nobody else can place a socket
    // there for us to connect to; the temporary folder is the fallback.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? name : QDir(runtime).filePath(name);
}

QStringList SingleInstance::absoluteArguments(const QStringList &arguments, const QString &workingDirectory)
{
    QStringList out;
    const QDir base(workingDirectory);
    for (const QString &argument : arguments) {
        if (argument.isEmpty())
            continue;
        if (argument.contains(QLatin1String("://"))) {
            const QUrl url(argument);
            if (url.isLocalFile())
                out.append(QDir::cleanPath(url.toLocalFile()));
            else
                out.append(argument);
            continue;
        }
        out.append(QDir::cleanPath(base.absoluteFilePath(argument)));
    }
    return out;
}

QByteArray SingleInstance::encodeMessage(const QStringList &arguments)
{
    const QByteArray payload = QJsonDocument(QJsonArray::fromStringList(arguments)).toJson(QJsonDocument::Compact);
    QByteArray message(4, '\0');
    qToBigEndian(quint32(payload.size()), message.data());
    return message + payload;
}

bool SingleInstance::isProcessRunning(qint64 pid)
{
    if (pid <= 0)
        return false;
    // The state letter follows the command name in parentheses: Z (zombie) and X (dead) have
    // ended and hold no socket any more.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (stat.open(QIODevice::ReadOnly)) {
        const QByteArray line = stat.readAll();
        const qsizetype close = line.lastIndexOf(')');
        if (close < 0 || close + 2 >= line.size())
            return true;
        const char state = line.at(close + 2);
        return state != 'Z' && state != 'X';
    }
    if (QFile::exists(QStringLiteral("/proc/self/stat")))
        return false; // /proc is there and knows no such process
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

bool SingleInstance::waitForPredecessor(std::chrono::milliseconds limit)
{
    const QByteArray text = qgetenv(predecessorVariable);
    if (text.isNull())
        return true;
    // Only this launch waits: whatever it starts later must not.
    qunsetenv(predecessorVariable);
    bool ok = false;
    const qint64 pid = text.toLongLong(&ok);
    if (!ok || pid <= 0 || pid == qint64(::getpid()))
        return true;
    QElapsedTimer timer;
    timer.start();
    while (isProcessRunning(pid)) {
        if (timer.elapsed() >= limit.count()) {
            Diagnostics::print(QStringLiteral("⚠️ Instance unique : l'instance précédente est encore là"));
            return false;
        }
        QThread::msleep(50);
    }
    return true;
}

SingleInstance::Role SingleInstance::start(const QStringList &arguments, const QString &workingDirectory)
{
    const QByteArray message = encodeMessage(absoluteArguments(arguments, workingDirectory));
    // Two launches at the same moment must not both find no server and then replace each
    // other's socket (listening renames the new socket over the old path): the look-up and
    // the listen happen under a lock.
    QLockFile lock(lockPathFor(m_serverName));
    if (!lock.tryLock(writeTimeoutMs))
        Diagnostics::print(QStringLiteral("⚠️ Instance unique : verrou indisponible, démarrage sans verrou"));

    QLocalSocket socket;
    socket.connectToServer(m_serverName);
    if (socket.waitForConnected(connectTimeoutMs)) {
        // In the shared temporary folder anybody may have taken the name first: paths and
        // sign-in addresses go only to an instance of the owner's.
        if (const QString why = whyNotTheOwners(socket); !why.isEmpty()) {
            Diagnostics::print(
                QStringLiteral("⚠️ Instance unique : %1, arguments non transmis, démarrage seul").arg(why));
            socket.abort();
            return Role::Standalone;
        }
        if (message.size() - 4 > maxMessageSize)
            Diagnostics::print(QStringLiteral("❌ Instance unique : arguments trop longs, non transmis"));
        else if (!handOver(socket, message))
            Diagnostics::print(QStringLiteral("❌ Instance unique : arguments non transmis à l'instance en cours"));
        socket.disconnectFromServer();
        return Role::Secondary;
    }
    // Nobody answers: whatever socket file is there was left by an instance that died.
    QLocalServer::removeServer(m_serverName);
    return listen() ? Role::Primary : Role::Standalone;
}

QString SingleInstance::whyNotTheOwners(const QLocalSocket &socket) const
{
    // The listener's user as the system saw it listen: nothing the other end can pretend.
    ucred peer{};
    socklen_t size = sizeof(peer);
    if (::getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0)
        return QStringLiteral("utilisateur de l'instance en cours inconnu");
    if (peer.uid != m_owner)
        return QStringLiteral("l'instance en cours est celle d'un autre utilisateur (%1)").arg(peer.uid);
    // And a socket file that only the owner can reach, as this class makes it.
    const QString path = socketPathFor(m_serverName);
    struct stat file {};
    if (::lstat(QFile::encodeName(path).constData(), &file) != 0 || !S_ISSOCK(file.st_mode))
        return QStringLiteral("pas de socket à %1").arg(Diagnostics::outside(path));
    if (file.st_uid != m_owner || (file.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        return QStringLiteral("socket %1 ouvert à d'autres utilisateurs").arg(Diagnostics::outside(path));
    return {};
}

bool SingleInstance::handOver(QLocalSocket &socket, const QByteArray &message)
{
    if (socket.write(message) != message.size())
        return false;
    QElapsedTimer timer;
    timer.start();
    while (socket.bytesToWrite() > 0 && timer.elapsed() < writeTimeoutMs)
        socket.waitForBytesWritten(int(writeTimeoutMs - timer.elapsed()));
    return socket.bytesToWrite() == 0;
}

bool SingleInstance::listen()
{
    auto *server = new QLocalServer(this);
    // Only this user may connect to the socket.
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(m_serverName)) {
        Diagnostics::print(
            QStringLiteral("❌ Instance unique : écoute impossible (%1), démarrage seul").arg(server->errorString()));
        delete server;
        return false;
    }
    m_server = server;
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::accept);
    return true;
}

void SingleInstance::accept()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        socket->setParent(this);
        m_pending.insert(socket, {});
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read(socket); });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
            // What arrived with the close is read before the message is judged incomplete.
            read(socket);
            if (m_pending.contains(socket))
                drop(socket, QStringLiteral("message incomplet"));
        });
        QTimer::singleShot(readTimeoutMs, socket, [this, socket] {
            if (m_pending.contains(socket))
                drop(socket, QStringLiteral("délai dépassé"));
        });
        read(socket);
    }
}

void SingleInstance::read(QLocalSocket *socket)
{
    const auto pending = m_pending.find(socket);
    if (pending == m_pending.end())
        return;
    QByteArray &buffer = *pending;
    // Never more than one whole message (and one byte to tell that more came).
    buffer += socket->read(4 + maxMessageSize + 1 - buffer.size());
    if (buffer.size() < 4)
        return;
    const quint32 length = qFromBigEndian<quint32>(buffer.constData());
    if (length > quint32(maxMessageSize))
        return drop(socket, QStringLiteral("message trop long"));
    if (buffer.size() < qsizetype(4 + length))
        return;
    if (buffer.size() > qsizetype(4 + length) || socket->bytesAvailable() > 0)
        return drop(socket, QStringLiteral("octets en trop"));

    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(buffer.mid(4), &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray())
        return drop(socket, QStringLiteral("pas une liste JSON"));
    QStringList arguments;
    for (const QJsonValue &value : doc.array()) {
        if (!value.isString())
            return drop(socket, QStringLiteral("élément qui n'est pas un texte"));
        arguments.append(value.toString());
    }
    m_pending.erase(pending);
    socket->disconnectFromServer();
    socket->deleteLater();
    // Arguments may hold sign-in redirect addresses: only their count is printed.
    Diagnostics::print(QStringLiteral("📥 Arguments reçus d'une autre instance : %1").arg(arguments.size()));
    Q_EMIT argumentsReceived(arguments);
}

void SingleInstance::drop(QLocalSocket *socket, const QString &why)
{
    if (!m_pending.remove(socket))
        return;
    Diagnostics::print(QStringLiteral("⚠️ Message d'une autre instance ignoré : ") + why);
    socket->abort();
    socket->deleteLater();
}
