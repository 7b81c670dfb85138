// The task helpers: a shared result awaited by several callers, and detached work.

#include "tasks.h"
#include "testsupport.h"

#include <QTimer>
#include <qcoro/qcorotimer.h>

using namespace std::chrono_literals;

namespace {

// The value arrives only when the single-shot timer fires, so waiters can attach while the task is
// still pending.
QCoro::Task<QString> later(QString value, std::chrono::milliseconds delay)
{
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(delay);
    co_await timer;
    co_return value;
}

// The Error is thrown only after the timer, so it reaches waiters that are already suspended.
QCoro::Task<QString> failing()
{
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(10ms);
    co_await timer;
    throw Error(QStringLiteral("Test"), 7, QStringLiteral("boom"));
}

} // namespace

TEST(SharedResultTest, EveryWaiterGetsTheValueOrTheError)
{
    SharedResult<QString> shared(later(QStringLiteral("projet"), 30ms));
    std::optional<QString> a, b;
    const auto wait = [](SharedResult<QString> shared, std::optional<QString> &out) -> QCoro::Task<void> {
        out = co_await shared.result();
    };
    // Both waiters start before the 30 ms timer fires; spinUntil then turns the event loop until
    // both optionals are set.
    wait(shared, a);
    wait(shared, b);
    ASSERT_TRUE(testing_support::spinUntil([&] { return a && b; }, 2000ms));
    EXPECT_EQ(*a, QStringLiteral("projet"));
    EXPECT_EQ(*b, QStringLiteral("projet"));
    // A late waiter gets the finished value at once.
    EXPECT_EQ(runTask(shared.result()), QStringLiteral("projet"));

    // The failure must be rethrown to each waiter, not consumed by the first: the second result()
    // throws the same Error type again.
    SharedResult<QString> broken(failing());
    EXPECT_THROW(runTask(broken.result()), Error);
    EXPECT_THROW(runTask(broken.result()), Error);
}

TEST(DetachTest, FailuresAreReportedNotThrown)
{
    QString reported;
    // An immediately invoked coroutine lambda; the exception it raises must go to the callback and
    // not out of detach or the event loop.
    detach([]() -> QCoro::Task<void> { co_await failing(); }(),
           [&](const std::exception &e) { reported = QString::fromUtf8(e.what()); });
    ASSERT_TRUE(testing_support::spinUntil([&] { return !reported.isEmpty(); }, 2000ms));
    EXPECT_EQ(reported, QStringLiteral("boom"));
}
