#pragma once
// The limits that every request of the application lives under, besides its transfer timeout
// (which only measures silence): a reply body of at most 16 MiB, and an overall deadline. A
// watched reply that passes either is aborted at once; the watch tells which limit it was.

#include <QtGlobal>
#include <chrono>
#include <memory>

class QNetworkReply;

struct ReplyLimits {
    static constexpr qint64 defaultMaxBytes = 16 * 1024 * 1024;
    static constexpr std::chrono::milliseconds defaultDeadline{60'000};

    qint64 maxBytes = defaultMaxBytes;
    std::chrono::milliseconds deadline = defaultDeadline;

    enum class Breach { none, tooLarge, deadline };

    // Watches the reply (which must not have finished yet). The returned state outlives the
    // reply and says which limit, if any, aborted it.
    static std::shared_ptr<const Breach> watch(QNetworkReply *reply, ReplyLimits limits);

    // "16 Mio", "60 s": the limits as the diagnostic lines and errors name them.
    static QString sizeText(qint64 bytes);
    static QString durationText(std::chrono::milliseconds duration);
};
