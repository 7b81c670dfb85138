/*
 * Every copy of a token shares one State. cancel() sets its flag once, aborts the tracked replies
 * still running, then runs the subscribed callbacks. A token from none() has no State, so nothing
 * cancels it and its subscriptions stay empty. Subscriptions hold the State weakly and remove
 * their callback when destroyed or assigned over.
 */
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
    // Kept alive here: what runs below may drop the last other copy of the token.
    const std::shared_ptr<State> state = m_state;
    if (!state || state->cancelled)
        return;
    state->cancelled = true;
    // The list is taken out before the aborts, whose handlers run inside abort().
    const auto replies = std::exchange(state->replies, {});
    for (const auto &reply : replies) {
        if (reply && reply->isRunning())
            reply->abort(); // the awaiting coroutine resumes and sees the cancellation
    }
    // One at a time, each taken out before it runs: a callback may end other subscriptions.
    while (!state->callbacks.isEmpty()) {
        const std::function<void()> callback = state->callbacks.take(state->callbacks.firstKey());
        if (callback)
            callback();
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
    // Replies already destroyed are dropped first, so the list does not fill with dead pointers
    // over a long load.
    m_state->replies.removeIf([](const QPointer<QNetworkReply> &r) { return r.isNull(); });
    m_state->replies.append(reply);
}

CancelToken::Subscription CancelToken::subscribe(std::function<void()> onCancel) const
{
    Subscription subscription;
    if (!m_state || m_state->cancelled)
        return subscription;
    subscription.m_state = m_state;
    // Ids start at 1 and only grow, so 0 marks an empty or moved-from subscription and no two
    // subscriptions share an id.
    subscription.m_id = m_state->nextId++;
    m_state->callbacks.insert(subscription.m_id, std::move(onCancel));
    return subscription;
}

CancelToken::Subscription::Subscription(Subscription &&other) noexcept
    : m_state(std::move(other.m_state))
    , m_id(std::exchange(other.m_id, 0))
{
}

CancelToken::Subscription &CancelToken::Subscription::operator=(Subscription &&other) noexcept
{
    if (this != &other) {
        // The callback this subscription held is removed before it takes the other's; the other is
        // left with id 0.
        if (const auto state = m_state.lock())
            state->callbacks.remove(m_id);
        m_state = std::move(other.m_state);
        m_id = std::exchange(other.m_id, 0);
    }
    return *this;
}

CancelToken::Subscription::~Subscription()
{
    // Nothing happens when the State is gone or cancel() has already taken this id out.
    if (const auto state = m_state.lock())
        state->callbacks.remove(m_id);
}
