#include "followingbrowser.h"

#include <QNetworkReply>

bool FollowingBrowser::open(const QUrl &url)
{
    if (refuse)
        return false;
    m_opened.append(url);
    if (!follow || url.host() != QLatin1String("127.0.0.1"))
        return true;
    auto visit = std::make_shared<Visit>();
    visit->url = url;
    m_visits.append(visit);
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply *reply = m_network.get(request);
    // Using the reply as the context ties the handler to the reply's life, and deleteLater frees
    // the reply only after the handler returns.
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, visit] {
        visit->finalUrl = reply->url();
        visit->status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        visit->body = reply->readAll();
        visit->done = true;
        reply->deleteLater();
    });
    return true;
}

bool FollowingBrowser::idle() const
{
    return std::all_of(m_visits.begin(), m_visits.end(), [](const auto &visit) { return visit->done; });
}
