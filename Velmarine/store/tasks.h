#pragma once
// Helpers for asynchronous work: fire-and-forget tasks that never let an exception escape,
// and a shared result that several callers can await (a task can be awaited only once).

#include "canceltoken.h"
#include "errors.h"

#include <QObject>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotask.h>

// Runs the task to its end without an awaiting caller. A failure is reported to onError
// (by default a diagnostic line naming the context); nothing escapes.
void detach(QCoro::Task<void> task, const QString &context);
void detach(QCoro::Task<void> task, std::function<void(const std::exception &)> onError);

class CompletionSignal : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void done();
};

// The result of one running task, awaitable by any number of callers.
template <class T>
class SharedResult {
    struct State {
        std::optional<T> value;
        std::exception_ptr error;
        bool finished = false;
        CompletionSignal signal;
    };

public:
    explicit SharedResult(QCoro::Task<T> task)
        : m_state(std::make_shared<State>())
    {
        drive(std::move(task), m_state);
    }

    bool isFinished() const { return m_state->finished; }

    // Waits for the result. A cancelled token ends this caller's wait with CancelledError;
    // the task itself runs on for its other callers.
    QCoro::Task<T> result(CancelToken cancel = CancelToken::none()) const
    {
        auto state = m_state;
        if (!state->finished) {
            cancel.check();
            CompletionSignal wake;
            QObject::connect(&state->signal, &CompletionSignal::done, &wake, &CompletionSignal::done);
            const CancelToken::Subscription woken = cancel.subscribe([&wake] { Q_EMIT wake.done(); });
            co_await qCoro(&wake, &CompletionSignal::done);
            if (!state->finished)
                throw CancelledError();
        }
        if (state->error)
            std::rethrow_exception(state->error);
        // A copy: co_return of a non-const lvalue moves from it in this QCoro version.
        T value = *state->value;
        co_return value;
    }

private:
    static QCoro::Task<void> drive(QCoro::Task<T> task, std::shared_ptr<State> state)
    {
        try {
            state->value.emplace(co_await std::move(task));
        } catch (...) {
            state->error = std::current_exception();
        }
        state->finished = true;
        Q_EMIT state->signal.done();
    }

    std::shared_ptr<State> m_state;
};
