#pragma once
// One running Velmarine per user: the first launch listens on a per-user local socket; a
// later launch hands its arguments (files made absolute) to it over that socket and exits,
// once it has made sure the listener is this user's own.

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <chrono>
#include <sys/types.h>

class QLocalServer;
class QLocalSocket;

class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Role {
        Primary,   // this process listens and receives later launches' arguments
        Secondary, // another instance runs and got the arguments: exit
        Standalone // neither worked, or the listener is not the user's (diagnostic printed): carry on alone
    };

    // Largest accepted message (the JSON list, after its 4-byte length).
    static constexpr qsizetype maxMessageSize = 64 * 1024;
    // Set by a relaunch (Relauncher) to the process id of the instance that is ending.
    static constexpr const char *predecessorVariable = "VELMARINE_RELAUNCH_OF";

    // `serverName`: a plain name (in the temporary folder) or an absolute socket path.
    explicit SingleInstance(QString serverName = defaultServerName(), QObject *parent = nullptr);
    // `owner`: the user whose instance alone may be handed arguments (this process's user
    // for the other constructor).
    SingleInstance(QString serverName, uid_t owner, QObject *parent = nullptr);
    ~SingleInstance() override;

    // "velmarine-<uid>" in the user's private runtime folder.
    static QString defaultServerName();
    QString serverName() const { return m_serverName; }

    // A relaunched instance: takes the ending instance's id out of the environment and waits
    // until that process has gone (its socket with it), at most `limit`, so that this launch
    // is not handed over to it. True when there is nothing to wait for any more.
    bool waitForPredecessor(std::chrono::milliseconds limit = std::chrono::seconds(5));
    // Whether a process with that id runs (a process that has ended but was not yet reaped
    // counts as gone).
    static bool isProcessRunning(qint64 pid);

    // Hands `arguments` to the running instance, or becomes it. Blocks briefly (at most a
    // few seconds) and is meant to be called once, before the event loop runs.
    Role start(const QStringList &arguments, const QString &workingDirectory);

    // URLs ("scheme://…") kept as they are, "file://" URLs and paths made absolute local
    // paths against `workingDirectory`; empty arguments left out.
    static QStringList absoluteArguments(const QStringList &arguments, const QString &workingDirectory);
    // A 4-byte big-endian length followed by the list as a UTF-8 JSON array of texts.
    static QByteArray encodeMessage(const QStringList &arguments);

Q_SIGNALS:
    // A later launch's arguments (possibly none: it was started without any).
    void argumentsReceived(const QStringList &arguments);

private:
    // Why the instance at the other end of `socket` is not the owner's; empty when it is.
    QString whyNotTheOwners(const QLocalSocket &socket) const;
    bool handOver(QLocalSocket &socket, const QByteArray &message);
    bool listen();
    void accept();
    void read(QLocalSocket *socket);
    void drop(QLocalSocket *socket, const QString &why);

    QString m_serverName;
    uid_t m_owner;
    QLocalServer *m_server = nullptr;
    QHash<QLocalSocket *, QByteArray> m_pending; // connections whose message is not complete yet
};
