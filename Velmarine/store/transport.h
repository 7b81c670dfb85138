#pragma once
// One HTTP exchange with the back end or the holidays service: the request with its
// transfer timeout and same-origin redirects, its size cap and overall deadline,
// cancellation, and the status rules (200-299 only; an empty body only with 204 or 205).

#include "canceltoken.h"
#include "replylimits.h"

#include <QByteArray>
#include <QNetworkRequest>
#include <QString>
#include <QUrl>
#include <chrono>
#include <qcoro/qcorotask.h>

class QNetworkAccessManager;

namespace transport {

// The query string "query=<text>" with every byte percent-encoded but ASCII letters,
// digits and "-._~/?", in upper-case hexadecimal.
QByteArray encodeQueryValue(const QString &text);

// The address of a read: base + path + "?query=" + the encoded query text.
QUrl readUrl(const QUrl &base, const QString &path, const QString &queryText);

QNetworkRequest makeRequest(const QUrl &url, std::chrono::milliseconds timeout);

// Sends and awaits the reply body. Throws NetworkError (ReplyTooLargeError past the size
// cap, a timeout past the deadline), HttpStatusError or CancelledError (when any of the
// tokens is cancelled, before or while the request runs).
QCoro::Task<QByteArray> send(QNetworkAccessManager &network, QNetworkRequest request, QByteArray method,
                             QByteArray body, QList<CancelToken> cancel, ReplyLimits limits = {});

} // namespace transport
