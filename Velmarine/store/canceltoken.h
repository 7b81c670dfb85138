#pragma once
// Cancellation of a load: cancelling the token aborts every request sent under it, and
// the awaiting operation fails with CancelledError. A default token never cancels.

#include <QList>
#include <QPointer>
#include <memory>

class QNetworkReply;

class CancelToken {
public:
    CancelToken();
    static CancelToken none();

    void cancel();
    bool isCancelled() const;
    // Throws CancelledError when cancelled.
    void check() const;

    // Aborts the reply when the token is (or gets) cancelled.
    void track(QNetworkReply *reply) const;

private:
    struct State {
        bool cancelled = false;
        QList<QPointer<QNetworkReply>> replies;
    };
    explicit CancelToken(std::shared_ptr<State> state)
        : m_state(std::move(state))
    {
    }
    std::shared_ptr<State> m_state;
};
