/*
 * Reads and writes a sprint's day and hour texts. The QDateTime readers parse the day joined to
 * the hour, and fall back to the present instant when the text cannot be read. The ms readers go
 * through datetext without building a local date-time. Setting all-day clears the end hour;
 * leaving all-day gives the sprint a start hour when needed and rebuilds the end from the start
 * plus `time` working days. durationMinutes() and numDays() both rest on startDateTime() and
 * endDateTime(), so unreadable texts are counted from the present instant.
 */
#include "sprint.h"

#include "clock.h"
#include "datetext.h"

#include <algorithm>
#include <cmath>

namespace records {

namespace {

// The day and hour are joined with one space. An absent or empty hour reads as 00:00, so a sprint
// with only a day starts at midnight of it.
std::optional<QDateTime> readDayHour(const QString &day, const std::optional<QString> &hour)
{
    const QString text = day + u' ' + (hour && !hour->isEmpty() ? *hour : QStringLiteral("00:00"));
    return dayHourFormatter().parse(text);
}

// Builds the same text as readDayHour, but datetext splits it into day and hour parts that become
// local ms directly. An unreadable text gives the present instant's ms, matching startDateTime().
qint64 readDayHourMSecs(const QString &day, const std::optional<QString> &hour)
{
    const QString text = day + u' ' + (hour && !hour->isEmpty() ? *hour : QStringLiteral("00:00"));
    if (const auto parts = datetext::parseDayHour(text))
        return datetext::localMSecs(parts->first, parts->second);
    return Clock::now().toMSecsSinceEpoch();
}

} // namespace

// Only a one-unit "0" counts as no reference; "00" or " 0" still count as set.
bool refersToItem(const std::optional<QString> &id)
{
    return id && !id->isEmpty() && !(id->size() == 1 && id->front() == u'0');
}

// A sprint with a start hour but no end hour at all is timed. Only an end hour set to the empty
// text marks it all-day, and `_isAllDay` is not read here.
bool Sprint::isAllDay() const
{
    return !start_hour.has_value() || (end_hour.has_value() && end_hour->isEmpty());
}

void Sprint::setAllDay(bool allDay)
{
    _isAllDay = allDay;
    if (allDay) {
        // Empty rather than absent, which is what isAllDay() tests; end_date and start_hour are
        // left as they are.
        end_hour = QString();
        return;
    }
    if (!start_hour || start_hour->isEmpty())
        start_hour = QStringLiteral("09:00");
    // In seconds, computed in double and bounded before the conversion: a `time` as large as a
    // float allows must not overflow. About 1,500 years either way keeps the end day readable.
    constexpr double longest = 5e10;
    // Example: time 1.5 gives 1.5 × 28,800 = 43,200 s, so the end lies 12 clock hours after the
    // start, not 12 working hours.
    const qint64 seconds = qint64(std::clamp(double(time) * double(workingDaySeconds), -longest, longest));
    const QDateTime end = startDateTime().addSecs(seconds);
    end_date = localDayFormatter().format(end);
    end_hour = hourFormatter().format(end);
}

std::optional<QDateTime> Sprint::parsedStartDateTime() const
{
    return readDayHour(start_date, start_hour);
}

std::optional<QDateTime> Sprint::parsedEndDateTime() const
{
    return readDayHour(end_date, end_hour);
}

QDateTime Sprint::startDateTime() const
{
    return parsedStartDateTime().value_or(Clock::now());
}

QDateTime Sprint::endDateTime() const
{
    return parsedEndDateTime().value_or(Clock::now());
}

qint64 Sprint::startMSecs() const
{
    return readDayHourMSecs(start_date, start_hour);
}

qint64 Sprint::endMSecs() const
{
    return readDayHourMSecs(end_date, end_hour);
}

void Sprint::setStartDateTime(const QDateTime &instant)
{
    // Uses the formatters that readDayHour's parsing is paired with, so the texts written here
    // read back.
    start_date = localDayFormatter().format(instant);
    start_hour = hourFormatter().format(instant);
}

void Sprint::setEndDateTime(const QDateTime &instant)
{
    end_date = localDayFormatter().format(instant);
    end_hour = hourFormatter().format(instant);
}

qint64 Sprint::durationMinutes() const
{
    // Integer division truncates toward zero: 90 s gives 1 minute, and -90 s gives -1.
    return startDateTime().secsTo(endDateTime()) / 60;
}

double Sprint::numDays(double hoursPerDay) const
{
    // Whole seconds first. Example: 12 h between start and end with hoursPerDay 8 gives 43,200 /
    // 28,800 = 1.5 days. hoursPerDay must not be zero.
    const double seconds = std::trunc(double(startDateTime().msecsTo(endDateTime())) / 1000.0);
    return seconds / (hoursPerDay * 3600.0);
}

QString describe(const Sprint &sprint)
{
    // The whole record through json::encode and its RecordTraits field list, client-side fields
    // included.
    return QString::fromUtf8(json::encode(sprint));
}

} // namespace records
