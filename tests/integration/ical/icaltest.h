#pragma once
// Helpers of the reader's tests: calendar texts written line by line.

#include "icalendarparser.h"
#include "testsupport.h"

#include <initializer_list>

// The lines joined with CR LF, each ended by one.
inline QString ics(std::initializer_list<const char *> lines)
{
    QString text;
    for (const char *line : lines)
        text += QString::fromUtf8(line) + QStringLiteral("\r\n");
    return text;
}

// A calendar with a PRODID and one VEVENT holding `eventLines`.
inline QString oneEvent(std::initializer_list<const char *> eventLines)
{
    QString text = ics({"BEGIN:VCALENDAR", "PRODID:-//Test//Reader//EN", "BEGIN:VEVENT"});
    for (const char *line : eventLines)
        text += QString::fromUtf8(line) + QStringLiteral("\r\n");
    return text + ics({"END:VEVENT", "END:VCALENDAR"});
}

// The only event of a text read with oneEvent().
inline iCalendarParser::ICEvent readOneEvent(std::initializer_list<const char *> eventLines)
{
    const auto calendar = iCalendarParser::ICParser::parseCalendar(oneEvent(eventLines));
    EXPECT_TRUE(calendar.has_value());
    if (!calendar || calendar->events.size() != 1) {
        ADD_FAILURE() << "expected one event";
        return {};
    }
    return calendar->events.front();
}

inline void PrintTo(const std::optional<QString> &s, std::ostream *os)
{
    if (s)
        PrintTo(*s, os);
    else
        *os << "(absent)";
}
