#pragma once
// The update command: reads the version feed named by "updateFeedURL", compares its version
// with the running one and reports the outcome. It never downloads or runs anything; the UI
// may open the reported release page in the browser.

#include "replylimits.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <chrono>
#include <optional>
#include <qcoro/qcorotask.h>

class QNetworkAccessManager;
class QNetworkReply;
class Settings;

struct UpdateCheckResult {
    enum class Outcome { UpToDate, UpdateAvailable, Failed };
    Outcome outcome = Outcome::Failed;
    QString currentVersion;
    QString latestVersion; // empty when the feed could not be read
    QUrl releasePage;      // with UpdateAvailable: https, or http on a loopback host
    QString message;       // the French text for the user
};

class UpdateController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool canCheckForUpdates READ canCheckForUpdates NOTIFY canCheckForUpdatesChanged)
public:
    // `network` is used when given (it must outlive this object); otherwise one of its own.
    explicit UpdateController(Settings &settings, QString currentVersion = QStringLiteral(VELMARINE_VERSION),
                              QNetworkAccessManager *network = nullptr, QObject *parent = nullptr);
    ~UpdateController() override;

    // False while a check runs and while no valid feed is configured.
    bool canCheckForUpdates() const;
    QString currentVersion() const { return m_currentVersion; }
    void setTransferTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }
    // The feed's size cap and overall deadline (16 MiB, 60 s unless changed).
    void setReplyLimits(ReplyLimits limits) { m_limits = limits; }

    // A feed address: https (plain http only for a loopback host) with a host and no
    // user-info; a path and a query are allowed, a fragment is dropped.
    static std::optional<QUrl> checkFeedUrl(const QString &text, QString *problem = nullptr);

public Q_SLOTS:
    // Starts a check when one may start; the outcome comes with checkFinished.
    void checkForUpdates();

Q_SIGNALS:
    void canCheckForUpdatesChanged(bool canCheck);
    void checkFinished(const UpdateCheckResult &result);

private:
    void readFeedSetting();
    void setChecking(bool checking);
    QCoro::Task<void> runCheck(QUrl feed);
    UpdateCheckResult outcomeOf(QNetworkReply &reply, ReplyLimits::Breach breach) const;
    UpdateCheckResult failure(const QString &userReason, const QString &detail) const;

    Settings &m_settings;
    QString m_currentVersion;
    QNetworkAccessManager *m_network;
    std::optional<QUrl> m_feed;
    bool m_checking = false;
    std::chrono::milliseconds m_timeout{std::chrono::seconds(20)};
    ReplyLimits m_limits;
    QPointer<QNetworkReply> m_reply; // the request of the running check
};
