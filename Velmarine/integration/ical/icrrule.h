#pragma once
// Recurrence rules (RRULE values and the RRULE of a time-zone block). The rule is read, not
// expanded: its parts are kept as written, without range checks.

#include "icdatetime.h"

#include <QList>
#include <QString>
#include <optional>

namespace iCalendarParser {

class ICRRule {
public:
    enum class Frequency { secondly, minutely, hourly, daily, weekly, monthly, yearly };
    enum class DayOfWeek { monday, tuesday, wednesday, thursday, friday, saturday, sunday };

    // One BYDAY item: a weekday with an optional signed ordinal (1 the first, -1 the last).
    class Day {
    public:
        Day(std::optional<qint64> week, DayOfWeek dayOfWeek)
            : m_week(week)
            , m_dayOfWeek(dayOfWeek)
        {
        }
        static Day every(DayOfWeek day) { return Day(std::nullopt, day); }
        static Day first(DayOfWeek day) { return Day(1, day); }
        static Day last(DayOfWeek day) { return Day(-1, day); }
        // "MO", "1MO", "-1FR", "+2TU": the last two characters are the weekday code (exact,
        // upper case); what stands before them is the ordinal when it passes the integer
        // rule, else no ordinal ("XMO" is Monday). Nothing for fewer than two characters or
        // an unknown code.
        static std::optional<Day> fromText(QStringView item);

        std::optional<qint64> week() const { return m_week; }
        DayOfWeek dayOfWeek() const { return m_dayOfWeek; }
        friend bool operator==(const Day &, const Day &) = default;

    private:
        std::optional<qint64> m_week;
        DayOfWeek m_dayOfWeek;
    };

    explicit ICRRule(Frequency frequency)
        : frequency(frequency)
    {
    }
    // Every field, in declaration order; `count` and `until` are stored as given.
    ICRRule(std::optional<QList<Day>> byDay, std::optional<QList<qint64>> byDayOfMonth,
            std::optional<QList<qint64>> byDayOfYear, std::optional<QList<qint64>> byHour,
            std::optional<QList<qint64>> byMinute, std::optional<QList<qint64>> byMonth,
            std::optional<QList<qint64>> bySecond, std::optional<QList<qint64>> bySetPos,
            std::optional<QList<qint64>> byWeekOfYear, std::optional<qint64> count, Frequency frequency,
            std::optional<qint64> interval, std::optional<DayOfWeek> startOfWorkweek, std::optional<ICDateTime> until);

    // An RRULE value such as FREQ=WEEKLY;BYDAY=MO,TU. Nothing without a FREQ part whose value
    // is one of the seven frequency texts (exact, upper case). Every part is then applied in
    // the order written, so a repeated part's later value wins, and of COUNT and UNTIL the
    // one written later decides.
    static std::optional<ICRRule> fromValue(QStringView value);
    static std::optional<ICRRule> fromValue(QStringView value, ICReadContext &context);
    // Applies one part by its exact name; unknown names (FREQ included) change nothing.
    void applyPart(QStringView name, QStringView value, ICReadContext &context);

    std::optional<QList<Day>> byDay;           // BYDAY
    std::optional<QList<qint64>> byDayOfMonth; // BYMONTHDAY
    std::optional<QList<qint64>> byDayOfYear;  // BYYEARDAY
    std::optional<QList<qint64>> byHour;       // BYHOUR
    std::optional<QList<qint64>> byMinute;     // BYMINUTE
    std::optional<QList<qint64>> byMonth;      // BYMONTH
    std::optional<QList<qint64>> bySecond;     // BYSECOND
    std::optional<QList<qint64>> bySetPos;     // BYSETPOS
    std::optional<QList<qint64>> byWeekOfYear; // BYWEEKNO
    Frequency frequency;                       // FREQ
    std::optional<qint64> interval;            // INTERVAL
    std::optional<DayOfWeek> startOfWorkweek;  // WKST

    // COUNT and UNTIL exclude each other: storing a present value of one clears the other;
    // storing an absent value clears nothing else.
    const std::optional<qint64> &count() const { return m_count; }
    const std::optional<ICDateTime> &until() const { return m_until; }
    void setCount(std::optional<qint64> count);
    void setUntil(std::optional<ICDateTime> until);

    friend bool operator==(const ICRRule &, const ICRRule &) = default;

private:
    std::optional<qint64> m_count;
    std::optional<ICDateTime> m_until;
};

std::optional<ICRRule::Frequency> frequencyFromRaw(QStringView raw); // "WEEKLY"...
QString rawText(ICRRule::Frequency frequency);
QString caseName(ICRRule::Frequency frequency);                      // "weekly"...
std::optional<ICRRule::DayOfWeek> dayOfWeekFromRaw(QStringView raw); // "MO"...
QString rawText(ICRRule::DayOfWeek day);
QString caseName(ICRRule::DayOfWeek day); // "monday"...
// The calendar weekday number, Sunday 1 to Saturday 7.
int calendarWeekday(ICRRule::DayOfWeek day);

// "1,a,+3" gives 1, 3: items are cut at "," and read by the integer rule; those that fail
// (empty ones included) are left out.
QList<qint64> parseIntList(QStringView value);
// BYDAY items cut at "," and read by ICRRule::Day::fromText; those that give nothing are
// left out.
QList<ICRRule::Day> parseDayList(QStringView value);

} // namespace iCalendarParser
