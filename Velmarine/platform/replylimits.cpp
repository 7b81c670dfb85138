/*
 * Attaches a size check and a deadline to a network reply; the first breach records its kind in a
 * shared state and aborts the reply. Three signals feed one size check: the announced
 * Content-Length, download progress, and the bytes waiting to be read.
 */
#include "replylimits.h"

#include <QNetworkReply>
#include <QString>
#include <QTimer>

std::shared_ptr<const ReplyLimits::Breach> ReplyLimits::watch(QNetworkReply *reply, ReplyLimits limits)
{
    auto breach = std::make_shared<Breach>(Breach::none);
    if (!reply)
        return breach;
    const auto abortFor = [reply, breach](Breach why) {
        // Only the first breach counts: a later one, or one after the reply stopped running,
        // leaves the recorded kind as it is.
        if (*breach != Breach::none || !reply->isRunning())
            return;
        *breach = why;
        reply->abort();
    };
    // The announced length, then what arrives: the body is never read past the limit.
    const auto checkSize = [reply, limits, abortFor](qint64 received, qint64 total) {
        if (received > limits.maxBytes || total > limits.maxBytes || reply->bytesAvailable() > limits.maxBytes)
            abortFor(Breach::tooLarge);
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, checkSize] {
        bool known = false;
        const qint64 length = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        // An absent or unreadable length becomes -1, which stays below any non-negative limit.
        checkSize(0, known ? length : -1);
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, checkSize);
    QObject::connect(reply, &QIODevice::readyRead, reply, [checkSize] { checkSize(0, -1); });
    // A child of the reply, the timer goes with it; the deadline counts from this call, not from
    // the request.
    auto *timer = new QTimer(reply);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, reply, [abortFor] { abortFor(Breach::deadline); });
    timer->start(limits.deadline);
    return breach;
}

QString ReplyLimits::sizeText(qint64 bytes)
{
    // 16777216 bytes gives "16 Mio"; 1000 gives "1000 octets".
    if (bytes % (1024 * 1024) == 0)
        return QStringLiteral("%1 Mio").arg(bytes / (1024 * 1024));
    return QStringLiteral("%1 octets").arg(bytes);
}

QString ReplyLimits::durationText(std::chrono::milliseconds duration)
{
    if (duration.count() % 1000 == 0)
        return QStringLiteral("%1 s").arg(duration.count() / 1000);
    return QStringLiteral("%1 ms").arg(duration.count());
}
