#pragma once
// DURATION values: how long an event lasts when it gives no DTEND.

#include <QStringView>
#include <QtGlobal>
#include <optional>

namespace iCalendarParser {

struct ICDuration {
    // Every number is read up to this and no further: a larger one counts as this one. Any
    // such duration already reaches past the year 9999 from whatever date a value can give
    // (10^12 seconds are some 31,000 years), and the sums below cannot overflow.
    static constexpr qint64 maxNumber = 1'000'000'000'000;

    bool negative = false;
    qint64 weeks = 0;
    qint64 days = 0;
    qint64 hours = 0;
    qint64 minutes = 0;
    qint64 seconds = 0;

    // Weeks and days, which are calendar days: a day across a clock change lasts 23 or 25
    // hours.
    qint64 calendarDays() const { return weeks * 7 + days; }
    // Hours, minutes and seconds, which are exact time.
    qint64 exactSeconds() const { return hours * 3600 + minutes * 60 + seconds; }

    // A value such as "P15DT5H0M20S", "P7W", "-PT15M" or "+P1D": an optional sign, "P", then
    // weeks ("W"), days ("D") and, after "T", hours ("H"), minutes ("M") and seconds ("S"),
    // each a run of ASCII digits, in this order, each at most once, at least one in all and
    // at least one after a "T". Letters in either case. Weeks may also be followed by days
    // and a time. Nothing for any other text (a fraction, a blank, a missing number...).
    static std::optional<ICDuration> fromValue(QStringView value);

    friend bool operator==(const ICDuration &, const ICDuration &) = default;
};

} // namespace iCalendarParser
