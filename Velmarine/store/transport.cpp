/*
 * Builds request URLs and network requests, and sends one request while watching cancel tokens and
 * reply limits. Each way a request can end is turned into a typed error: cancellation, an
 * oversized reply, a missed deadline, a broken transfer, a non-2xx status or an unexpected empty
 * body. Only a complete 2xx body is returned.
 */
#include "transport.h"

#include "errors.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <qcoro/qcoronetworkreply.h>

namespace transport {

// Percent-encodes the UTF-8 bytes, keeping letters, digits, - . _ ~ and also / and ?. For example,
// "a b" becomes a%20b and é becomes %C3%A9. Three output bytes per input byte is the worst case.
QByteArray encodeQueryValue(const QString &text)
{
    static const char hex[] = "0123456789ABCDEF";
    const QByteArray utf8 = text.toUtf8();
    QByteArray out;
    out.reserve(utf8.size() * 3);
    for (const char ch : utf8) {
        const auto c = static_cast<unsigned char>(ch);
        const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                          c == '.' || c == '_' || c == '~' || c == '/' || c == '?';
        if (keep) {
            out.append(char(c));
        } else {
            out.append('%');
            out.append(hex[c >> 4]);
            out.append(hex[c & 15]);
        }
    }
    return out;
}

QUrl readUrl(const QUrl &base, const QString &path, const QString &queryText)
{
    QUrl url = base;
    // The path is appended directly, so base /api with /sprint/ gives /api/sprint/.
    url.setPath(base.path() + path);
    // The whole query becomes the single query parameter. StrictMode keeps the encoded bytes as
    // given.
    url.setQuery(QByteArrayLiteral("query=") + encodeQueryValue(queryText), QUrl::StrictMode);
    return url;
}

QNetworkRequest makeRequest(const QUrl &url, std::chrono::milliseconds timeout)
{
    QNetworkRequest request(url);
    // In Qt this aborts a transfer when no data moves for the timeout. Redirects are followed only
    // within the same origin.
    request.setTransferTimeout(int(timeout.count()));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    return request;
}

QCoro::Task<QByteArray> send(QNetworkAccessManager &network, QNetworkRequest request, QByteArray method,
                             QByteArray body, QList<CancelToken> cancel, ReplyLimits limits)
{
    // A request counts as cancelled as soon as any one of its tokens is.
    const auto cancelled = [&cancel] {
        return std::any_of(cancel.begin(), cancel.end(), [](const CancelToken &t) { return t.isCancelled(); });
    };
    if (cancelled())
        throw CancelledError();
    QPointer<QNetworkReply> reply =
        body.isNull() && method == "GET" ? network.get(request) : network.sendCustomRequest(request, method, body);
    for (const CancelToken &token : cancel)
        token.track(reply);
    const std::shared_ptr<const ReplyLimits::Breach> breach = ReplyLimits::watch(reply, limits);
    co_await reply.data();
    // The reply is ours to release, once nothing awaits it any more.
    const auto release = qScopeGuard([reply] {
        if (reply)
            reply->deleteLater();
    });
    // The checks run in order: cancellation first, then the size limit, then the deadline.
    if (cancelled())
        throw CancelledError();
    if (*breach == ReplyLimits::Breach::tooLarge)
        throw ReplyTooLargeError(limits.maxBytes);
    if (*breach == ReplyLimits::Breach::deadline)
        throw NetworkError(
            int(QNetworkReply::TimeoutError),
            QStringLiteral("the request did not finish within %1").arg(ReplyLimits::durationText(limits.deadline)));
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // No status, or a good status whose body did not arrive whole: the transfer failed.
    const bool transferFailed =
        reply->error() != QNetworkReply::NoError && (status == 0 || (status >= 200 && status <= 299));
    if (transferFailed) {
        // An abort with no cancelled token, such as the transfer timeout, arrives as
        // OperationCanceledError and is reported as a timeout.
        if (reply->error() == QNetworkReply::OperationCanceledError)
            throw NetworkError(int(QNetworkReply::TimeoutError), QStringLiteral("the request timed out"));
        throw NetworkError(int(reply->error()), reply->errorString());
    }
    const QByteArray bytes = reply->readAll();
    if (status < 200 || status > 299)
        throw HttpStatusError(status, QStringLiteral("the server answered with status %1").arg(status));
    // Only 204 and 205 may carry an empty body.
    if (bytes.isEmpty() && status != 204 && status != 205)
        throw HttpStatusError(status, QStringLiteral("the server answered with an empty body (status %1)").arg(status));
    co_return bytes;
}

} // namespace transport
