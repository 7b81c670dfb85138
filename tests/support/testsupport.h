#pragma once
// Shared test helpers: run a QCoro task to completion, pin the clock and the time
// zone for a scope, print QStrings in assertion messages.

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QString>
#include <QTimeZone>

#include <gtest/gtest.h>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>

void PrintTo(const QString &s, std::ostream *os);
void PrintTo(const QByteArray &s, std::ostream *os);
void PrintTo(const QDateTime &d, std::ostream *os);
void PrintTo(const QDate &d, std::ostream *os);

namespace testing_support {

class TaskTimeout : public std::runtime_error {
public:
    TaskTimeout()
        : std::runtime_error("task did not finish in time")
    {
    }
};

template <class T>
struct TaskOutcome {
    std::optional<T> value;
    std::exception_ptr error;
    bool done = false;
};
template <>
struct TaskOutcome<void> {
    std::exception_ptr error;
    bool done = false;
};

template <class T>
QCoro::Task<void> driveTask(QCoro::Task<T> task, std::shared_ptr<TaskOutcome<T>> outcome)
{
    try {
        if constexpr (std::is_void_v<T>)
            co_await std::move(task);
        else
            outcome->value.emplace(co_await std::move(task));
    } catch (...) {
        outcome->error = std::current_exception();
    }
    outcome->done = true;
}

// Spins the event loop until `done()` holds or the timeout passes.
bool spinUntil(const std::function<bool()> &done, std::chrono::milliseconds timeout);

// Writes `content` to `path` as a program only its owner may run (a stand-in for a browser or
// the application); false when the file cannot be written.
bool writeExecutable(const QString &path, const QByteArray &content);

} // namespace testing_support

// Runs the task to completion on the event loop and returns its value, rethrowing its
// exception. Throws TaskTimeout when it does not finish in time (the task keeps its
// state alive, so a late resumption is harmless).
template <class T>
T runTask(QCoro::Task<T> task, std::chrono::milliseconds timeout = std::chrono::seconds(10))
{
    auto outcome = std::make_shared<testing_support::TaskOutcome<T>>();
    testing_support::driveTask(std::move(task), outcome);
    if (!testing_support::spinUntil([&] { return outcome->done; }, timeout))
        throw testing_support::TaskTimeout();
    if (outcome->error)
        std::rethrow_exception(outcome->error);
    if constexpr (!std::is_void_v<T>)
        return std::move(*outcome->value);
}

// Runs the event loop for a while (lets queued work and replies arrive).
void pumpEvents(std::chrono::milliseconds duration = std::chrono::milliseconds(0));

// Collects the diagnostic lines printed during its lifetime.
class CapturedLines {
public:
    CapturedLines();
    ~CapturedLines();
    CapturedLines(const CapturedLines &) = delete;
    CapturedLines &operator=(const CapturedLines &) = delete;
    const QStringList &lines() const { return m_lines; }
    void clear() { m_lines.clear(); }

private:
    QStringList m_lines;
    int m_sink;
};

// Fixes Clock::now() for the scope.
class FixedClock {
public:
    explicit FixedClock(const QDateTime &now);
    ~FixedClock();
    void set(const QDateTime &now) { *m_now = now; }
    void advance(qint64 seconds) { *m_now = m_now->addSecs(seconds); }
    QDateTime now() const { return *m_now; }

private:
    std::shared_ptr<QDateTime> m_now;
};

// Sets TZ for the scope (local-time conversions follow it at once).
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char *tz);
    ~ScopedTimeZone();

private:
    QByteArray m_previous;
    bool m_hadPrevious;
};

// Runs `body` with the device's zone set in turn to Paris, New York (behind UTC, its clocks
// changing on other days) and Tokyo (ahead, no summer time); a failure's trace names the zone.
void inEachDeviceZone(const std::function<void()> &body);

// Local date-time in the machine's zone.
inline QDateTime local(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::LocalTime);
}
inline QDateTime utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC);
}
