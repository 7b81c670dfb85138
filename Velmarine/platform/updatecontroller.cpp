/*
 * Checks a configured feed for a version newer than the running one and reports the result through
 * checkFinished. The feed address is read from the settings and validated again whenever that
 * setting changes. checkForUpdates starts runCheck, a coroutine that sends one GET, waits for the
 * reply, turns it into an UpdateCheckResult through outcomeOf and failure, and emits.
 * canCheckForUpdates combines a valid m_feed with a false m_checking, and each change of that
 * answer is signalled. m_reply marks the one running request, so a controller being destroyed can
 * disown it.
 */
#include "updatecontroller.h"

#include "baseurl.h"
#include "diagnostics.h"
#include "settings.h"
#include "updatefeed.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <qcoro/qcoronetworkreply.h>

UpdateController::UpdateController(Settings &settings, QString currentVersion, QNetworkAccessManager *network,
                                   QObject *parent)
    : QObject(parent)
    , m_settings(settings)
    , m_currentVersion(std::move(currentVersion))
    , m_network(network ? network : new QNetworkAccessManager(this))
{
    readFeedSetting();
    // Only a flip of availability is signalled. A valid feed that becomes empty while idle emits
    // false. A change during a check emits nothing, because canCheckForUpdates is already false.
    // The running check keeps its own copy of the URL.
    m_settings.onChange(SettingKeys::updateFeedURL, this, [this] {
        const bool before = canCheckForUpdates();
        readFeedSetting();
        if (canCheckForUpdates() != before)
            Q_EMIT canCheckForUpdatesChanged(canCheckForUpdates());
    });
}

UpdateController::~UpdateController()
{
    // The running check sees that its request is no longer ours and stops at once.
    if (QNetworkReply *reply = m_reply) {
        // m_reply is cleared before abort so that the resumed runCheck sees m_reply differ from
        // its request and takes the abandoned branch, even if it resumes while self still points
        // here.
        m_reply.clear();
        reply->abort();
    }
}

bool UpdateController::canCheckForUpdates() const
{
    return m_feed.has_value() && !m_checking;
}

std::optional<QUrl> UpdateController::checkFeedUrl(const QString &text, QString *problem)
{
    const auto refuse = [problem](const QString &why) -> std::optional<QUrl> {
        if (problem)
            *problem = why;
        return std::nullopt;
    };
    if (text.trimmed().isEmpty())
        return refuse(QStringLiteral("not set"));
    QUrl url(text.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.isRelative() || url.host().isEmpty())
        return refuse(QStringLiteral("not a URL with a host"));
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("https") && !(scheme == QLatin1String("http") && isLoopbackHost(url.host())))
        return refuse(QStringLiteral("must be https (plain http only on loopback)"));
    if (!url.userInfo().isEmpty())
        return refuse(QStringLiteral("must not hold user-info"));
    url.setFragment(QString());
    if (problem)
        problem->clear();
    return url;
}

void UpdateController::readFeedSetting()
{
    const QString text = m_settings.get(SettingKeys::updateFeedURL);
    QString problem;
    // An empty setting disables checks without any message; only a refused non-empty address is
    // reported below.
    m_feed = checkFeedUrl(text, &problem);
    // The address itself is not printed: a refused one may hold a password.
    if (!m_feed && !text.trimmed().isEmpty())
        Diagnostics::print(
            QStringLiteral("❌ updateFeedURL refusée (%1) : vérification des mises à jour désactivée").arg(problem));
}

void UpdateController::setChecking(bool checking)
{
    const bool before = canCheckForUpdates();
    m_checking = checking;
    if (canCheckForUpdates() != before)
        Q_EMIT canCheckForUpdatesChanged(canCheckForUpdates());
}

void UpdateController::checkForUpdates()
{
    if (!canCheckForUpdates()) {
        Diagnostics::print(m_checking ? QStringLiteral("⚠️ Vérification des mises à jour déjà en cours")
                                      : QStringLiteral("⚠️ Aucun flux de mise à jour configuré"));
        return;
    }
    // The controller is marked busy before the request goes out, so a second call made while this
    // check runs is refused by the test above.
    setChecking(true);
    Diagnostics::print(QStringLiteral("🔄 Vérification des mises à jour…"));
    runCheck(*m_feed); // finishes on its own; it catches everything
}

QCoro::Task<void> UpdateController::runCheck(QUrl feed)
{
    QPointer<UpdateController> self(this);
    QNetworkRequest request(feed);
    request.setTransferTimeout(int(m_timeout.count()));
    // Redirects are followed only to the same origin.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    request.setRawHeader("Accept", "application/json, application/rss+xml, application/xml");
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Velmarine/") + m_currentVersion);
    QPointer<QNetworkReply> reply = m_network->get(request);
    m_reply = reply;
    const std::shared_ptr<const ReplyLimits::Breach> breach = ReplyLimits::watch(reply, m_limits);
    co_await reply.data();
    // There are three cases. If the controller is gone, self is null. If the destructor disowned
    // the request, m_reply was cleared. Otherwise the check carries on. A null reply with a live
    // controller falls through to the failure below.
    if (!self || (reply && self->m_reply != reply)) {
        // Abandoned by a controller being destroyed: touch nothing of it.
        if (reply)
            reply->deleteLater();
        co_return;
    }
    m_reply.clear();
    UpdateCheckResult result;
    if (!reply) {
        // Its network manager went away under it.
        result = failure(QStringLiteral("la requête a été interrompue."), QStringLiteral("requête détruite"));
    } else {
        try {
            result = outcomeOf(*reply, *breach);
        } catch (const std::exception &e) {
            result = failure(QStringLiteral("erreur inattendue."), QString::fromUtf8(e.what()));
        }
        reply->deleteLater();
    }
    // Availability comes back before checkFinished, so a slot may start another check at once when
    // a feed is still valid.
    setChecking(false);
    Q_EMIT checkFinished(result);
}

// Logs the technical detail and builds a Failed result whose user message is a fixed French prefix
// plus userReason. latestVersion stays empty and no release page is set.
UpdateCheckResult UpdateController::failure(const QString &userReason, const QString &detail) const
{
    Diagnostics::print(QStringLiteral("❌ Vérification des mises à jour : ") + Diagnostics::outside(detail));
    UpdateCheckResult result;
    result.outcome = UpdateCheckResult::Outcome::Failed;
    result.currentVersion = m_currentVersion;
    result.message = QStringLiteral("Impossible de vérifier les mises à jour : ") + userReason;
    return result;
}

UpdateCheckResult UpdateController::outcomeOf(QNetworkReply &reply, ReplyLimits::Breach breach) const
{
    // Limit breaches are checked before the reply's own error and status, so their specific cause
    // is what the user reads.
    if (breach == ReplyLimits::Breach::tooLarge)
        return failure(
            QStringLiteral("le flux de mise à jour est trop volumineux."),
            QStringLiteral("flux de plus de %1, requête abandonnée").arg(ReplyLimits::sizeText(m_limits.maxBytes)));
    if (breach == ReplyLimits::Breach::deadline)
        return failure(QStringLiteral("le serveur ne répond pas à temps."),
                       QStringLiteral("délai de %1 dépassé").arg(ReplyLimits::durationText(m_limits.deadline)));
    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const auto error = reply.error();
    // A transfer cut short fails even after a 200 status line: its body is incomplete.
    if (error == QNetworkReply::OperationCanceledError || error == QNetworkReply::TimeoutError)
        return failure(QStringLiteral("le serveur ne répond pas à temps."), QStringLiteral("délai dépassé"));
    if (error == QNetworkReply::InsecureRedirectError || error == QNetworkReply::TooManyRedirectsError)
        return failure(QStringLiteral("redirection refusée."),
                       QStringLiteral("redirection vers une autre origine refusée"));
    // A status outside 2xx fails with its number; 404 gives "le serveur a répondu 404.". Status 0
    // means no HTTP status and is left to the next test.
    if (status != 0 && (status < 200 || status > 299))
        return failure(QStringLiteral("le serveur a répondu %1.").arg(status),
                       QStringLiteral("statut HTTP %1").arg(status));
    // Reached with a 2xx status or none. Any remaining error counts as unreachable, and so does a
    // missing status even without an error.
    if (error != QNetworkReply::NoError || status == 0)
        return failure(QStringLiteral("le serveur est injoignable."), reply.errorString());

    const UpdateFeedParse feed = UpdateFeed::parse(reply.readAll());
    if (!feed.entry)
        return failure(QStringLiteral("le flux de mise à jour est illisible."), feed.problem);
    // A positive order means the feed is newer. With current "1.9", feed "1.10" compares 10
    // against 9 and an update is available. Feed "1.9.0" gives 0 and counts as up to date, as does
    // any older version.
    const auto order = UpdateFeed::compareVersions(feed.entry->version, m_currentVersion);
    if (!order)
        return failure(QStringLiteral("version installée inconnue."),
                       QStringLiteral("version installée \"%1\" illisible").arg(m_currentVersion));

    UpdateCheckResult result;
    result.currentVersion = m_currentVersion;
    result.latestVersion = feed.entry->version;
    if (*order > 0) {
        result.outcome = UpdateCheckResult::Outcome::UpdateAvailable;
        result.releasePage = feed.entry->releasePage;
        result.message = QStringLiteral("La version %1 de Velmarine est disponible (version installée : %2).")
                             .arg(feed.entry->version, m_currentVersion);
        Diagnostics::print(QStringLiteral("✅ Nouvelle version disponible : ") + feed.entry->version);
    } else {
        result.outcome = UpdateCheckResult::Outcome::UpToDate;
        result.message = QStringLiteral("Velmarine est à jour (version %1).").arg(m_currentVersion);
        Diagnostics::print(QStringLiteral("✅ Velmarine est à jour : ") + m_currentVersion);
    }
    return result;
}
