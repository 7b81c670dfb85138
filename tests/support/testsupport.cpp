/*
 * Implements the shared test helpers: gtest printers for Qt values, event-loop spinning and
 * pumping, a clock source and a TZ override held for a scope, a loop over three device zones, and
 * a diagnostics sink that collects lines.
 */
#include "testsupport.h"

#include "clock.h"
#include "diagnostics.h"

#include <QEventLoop>
#include <QFile>
#include <time.h>

void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

void PrintTo(const QByteArray &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

void PrintTo(const QDateTime &d, std::ostream *os)
{
    *os << d.toString(Qt::ISODateWithMs).toStdString();
}

void PrintTo(const QDate &d, std::ostream *os)
{
    *os << d.toString(Qt::ISODate).toStdString();
}

namespace testing_support {

bool writeExecutable(const QString &path, const QByteArray &content)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return false;
    file.close();
    return file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

bool spinUntil(const std::function<bool()> &done, std::chrono::milliseconds timeout)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeout.count())
            return false;
        // WaitForMoreEvents blocks up to 20 ms for new events, so the loop checks `done` and the
        // timeout often without busy-waiting.
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    }
    return true;
}

} // namespace testing_support

void pumpEvents(std::chrono::milliseconds duration)
{
    QElapsedTimer timer;
    timer.start();
    // The do-while processes events at least once, so a zero duration still runs pending work.
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    } while (timer.elapsed() < duration.count());
}

FixedClock::FixedClock(const QDateTime &now)
    : m_now(std::make_shared<QDateTime>(now))
{
    // The source lambda shares the QDateTime through the shared pointer, so set() and advance()
    // change what Clock::now() returns.
    auto state = m_now;
    Clock::setSource([state] { return *state; });
}

FixedClock::~FixedClock()
{
    Clock::setSource({});
}

ScopedTimeZone::ScopedTimeZone(const char *tz)
    : m_previous(qgetenv("TZ"))
    , m_hadPrevious(qEnvironmentVariableIsSet("TZ"))
{
    // tzset() makes the C library read the new TZ at once; the destructor restores the old value
    // or unsets it, then calls tzset() again.
    qputenv("TZ", tz);
    tzset();
}

ScopedTimeZone::~ScopedTimeZone()
{
    if (m_hadPrevious)
        qputenv("TZ", m_previous);
    else
        qunsetenv("TZ");
    tzset();
}

void inEachDeviceZone(const std::function<void()> &body)
{
    for (const char *device : {"Europe/Paris", "America/New_York", "Asia/Tokyo"}) {
        SCOPED_TRACE(device);
        ScopedTimeZone zone(device);
        body();
    }
}

CapturedLines::CapturedLines()
    : m_sink(Diagnostics::addSink([this](const QString &line) { m_lines.append(line); }))
{
}

CapturedLines::~CapturedLines()
{
    Diagnostics::removeSink(m_sink);
}
