#pragma once
// Cancellation of a load: cancelling the token aborts every request sent under it, and
// the awaiting operation fails with CancelledError. A default token never cancels.

#include <QList>
#include <QMap>
#include <QPointer>
#include <functional>
#include <memory>

class QNetworkReply;

class CancelToken {
    struct State;

public:
    CancelToken();
    static CancelToken none();

    void cancel();
    bool isCancelled() const;
    // Throws CancelledError when cancelled.
    void check() const;

    // Aborts the reply when the token is (or gets) cancelled.
    void track(QNetworkReply *reply) const;

    // Calls `onCancel` once when the token gets cancelled, unless the subscription is gone by
    // then. Nothing is called for a token that is already cancelled or never cancels.
    class Subscription {
    public:
        Subscription() = default;
        Subscription(Subscription &&other) noexcept;
        Subscription &operator=(Subscription &&other) noexcept;
        Subscription(const Subscription &) = delete;
        Subscription &operator=(const Subscription &) = delete;
        ~Subscription();

    private:
        friend class CancelToken;
        std::weak_ptr<State> m_state;
        int m_id = 0;
    };
    [[nodiscard]] Subscription subscribe(std::function<void()> onCancel) const;

private:
    struct State {
        bool cancelled = false;
        QList<QPointer<QNetworkReply>> replies;
        QMap<int, std::function<void()>> callbacks;
        int nextId = 1;
    };
    explicit CancelToken(std::shared_ptr<State> state)
        : m_state(std::move(state))
    {
    }
    std::shared_ptr<State> m_state;
};
