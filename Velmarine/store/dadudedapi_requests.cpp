// Authorised requests: the headers, the token check, the count and line before sending,
// the read and write forms, the status rules and the limits on what comes back.

#include "dadudedapi.h"

#include "diagnostics.h"
#include "errors.h"
#include "transport.h"

#include <QJsonDocument>
#include <QJsonObject>

// Every send path calls this before building its URL. Without a back end it throws
// NotConfiguredError, so nothing is counted or sent.
const QUrl &DadudedAPI::requireBaseURL() const
{
    if (!m_baseURL)
        throw NotConfiguredError(QStringLiteral("the back end address (dadudedBaseURL)"));
    return *m_baseURL;
}

// Every request is marked as JSON. When the token is added, any control byte makes it throw
// InvalidRequestError instead of sending a token that would break the header lines.
QNetworkRequest DadudedAPI::backendRequest(const QUrl &url, bool withToken) const
{
    QNetworkRequest request = transport::makeRequest(url, m_env.transferTimeout);
    request.setRawHeader("Content-Type", "application/json");
    if (withToken) {
        const QByteArray token = m_token.toUtf8();
        if (std::any_of(token.begin(), token.end(), [](char c) { return uchar(c) < 0x20 || uchar(c) == 0x7F; }))
            throw InvalidRequestError(QStringLiteral("the stored token is not a valid header value"));
        request.setRawHeader("F-Auth-Token", token);
    }
    return request;
}

QCoro::Task<QByteArray> DadudedAPI::transmit(QString operation, QNetworkRequest request, QByteArray method,
                                             QByteArray body, CancelToken cancel)
{
    // The request is aborted by either the caller's token or the store's own lifetime token.
    const QList<CancelToken> tokens{cancel, m_lifetime};
    const ReplyLimits limits = m_env.replyLimits;
    const QString path = request.url().path();
    // The store may be destroyed while the send is suspended. The line is printed only if the
    // store still exists, but the error is rethrown either way.
    QPointer<DadudedAPI> self(this);
    try {
        co_return co_await transport::send(*m_env.network, request, method, body, tokens, limits);
    } catch (const ReplyTooLargeError &) {
        // The request is named, never what came back.
        if (self)
            self->print(QStringLiteral("❌ Réponse refusée, plus de %1 : %2 %3")
                            .arg(ReplyLimits::sizeText(limits.maxBytes), operation, Diagnostics::outside(path)));
        throw;
    }
}

// The cancel check and the request building both come before countCall. So a cancelled request, a
// missing back end or a bad token is never counted.
QCoro::Task<QByteArray> DadudedAPI::sendRead(QString operation, QString path, QString queryText, CancelToken cancel)
{
    cancel.check();
    const QNetworkRequest request = backendRequest(transport::readUrl(requireBaseURL(), path, queryText), true);
    countCall(operation);
    co_return co_await transmit(operation, request, QByteArrayLiteral("GET"), QByteArray(), cancel);
}

QCoro::Task<QByteArray> DadudedAPI::sendJSON(QString operation, QString path, QByteArray method, QJsonObject body,
                                             bool withToken, CancelToken cancel)
{
    cancel.check();
    const QUrl base = requireBaseURL();
    QUrl url = base;
    // The path is appended to the base's own path: a base path "/api" with "/auth/" gives
    // "/api/auth/".
    url.setPath(base.path() + path);
    const QNetworkRequest request = backendRequest(url, withToken);
    countCall(operation);
    co_return co_await transmit(operation, request, method, QJsonDocument(body).toJson(QJsonDocument::Compact), cancel);
}

QCoro::Task<QByteArray> DadudedAPI::authorizedGet(QString path, QVariantMap parameters, CancelToken cancel)
{
    // Only the "query" entry of parameters is used; any other entry is ignored.
    co_await ensureValidToken(cancel);
    co_return co_await sendRead(QStringLiteral("authorizedGet"), path,
                                parameters.value(QStringLiteral("query")).toString(), cancel);
}

QCoro::Task<QByteArray> DadudedAPI::authorizedJSON(QString path, QByteArray method, QJsonObject parameters,
                                                   CancelToken cancel)
{
    co_await ensureValidToken(cancel);
    co_return co_await sendJSON(QStringLiteral("authorizedJSON"), path, method, parameters, true, cancel);
}

QCoro::Task<QByteArray> DadudedAPI::directQuery(QString operation, QString path, QString queryText, CancelToken cancel)
{
    // This skips ensureValidToken, so it never logs in; it goes out with whatever token was read.
    co_await ensureSecretsLoaded(cancel); // the stored token, as it is: no expiry check here
    co_return co_await sendRead(operation, path, queryText, cancel);
}
