#include "canceltoken.h"

#include "errors.h"

#include <QNetworkReply>

CancelToken::CancelToken()
    : m_state(std::make_shared<State>())
{
}

CancelToken CancelToken::none()
{
    return CancelToken(nullptr);
}

void CancelToken::cancel()
{
    if (!m_state || m_state->cancelled)
        return;
    m_state->cancelled = true;
    const auto replies = std::exchange(m_state->replies, {});
    for (const auto &reply : replies) {
        if (reply && reply->isRunning())
            reply->abort(); // the awaiting coroutine resumes and sees the cancellation
    }
}

bool CancelToken::isCancelled() const
{
    return m_state && m_state->cancelled;
}

void CancelToken::check() const
{
    if (isCancelled())
        throw CancelledError();
}

void CancelToken::track(QNetworkReply *reply) const
{
    if (!m_state)
        return;
    m_state->replies.removeIf([](const QPointer<QNetworkReply> &r) { return r.isNull(); });
    m_state->replies.append(reply);
}
