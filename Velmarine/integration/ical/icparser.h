#pragma once
// The entry of the iCalendar reader, and its steps.
//
// The reader turns one text into plain records and never writes iCalendar. It does no
// input or output, keeps no state between calls, logs nothing and throws nothing: what it
// cannot read it leaves out or leaves absent. Every step is linear in the size of its input.
// Calls may run on any thread at the same time.

#include "icalendar.h"
#include "iccomponent.h"
#include "icreadcontext.h"

#include <QList>
#include <QString>
#include <optional>

namespace iCalendarParser {

struct ICParser {
    // Reads a whole calendar text whose lines end in CR LF (a lone CR or LF stays inside its
    // line; see normalizedLineEnds). Nothing when no line's name starts with "PRODID", or
    // when the first such line's value has no segment (see ICProductIdentifier); the text
    // needs no VCALENDAR wrapper. A text handed over with std::move is unfolded in place.
    static std::optional<ICalendar> parseCalendar(QString text);

    // Unfolds and cuts the text into property lines, in text order: every CR LF followed by
    // a space or a tab is removed with that blank; the rest is cut at every CR LF. A line
    // gives the name up to its first colon after any leading colons that stands outside
    // double quotes (a quoted parameter value may hold colons), and the value after that
    // colon; a line without a name, without a colon after it or with an empty value is
    // dropped (":a:b" gives the name "a" and the value "b"; "NAME:" is dropped).
    static ICPropertyLines unfoldLines(QString text);

    // The complete components named `named` (exact, case-sensitive BEGIN and END values) in
    // text order, at most `limit` of them when it is not negative. Once a nested block of
    // another name has begun, every later line of the component goes to its child lines; a
    // BEGIN of the same name inside an open component opens nothing; a component still open
    // at the end is dropped.
    static QList<ICComponent> components(QStringView named, const ICPropertyLines &in, qsizetype limit = -1);

    // One event per VEVENT component, and one time zone per VTIMEZONE component that has a
    // TZID, in text order.
    static QList<ICEvent> makeEvents(const ICPropertyLines &lines, ICReadContext &context);
    static QList<ICTimeZone> makeTimeZones(const ICPropertyLines &lines, ICReadContext &context);

    // A text without any CR LF with each lone LF turned into CR LF, as calendar files written
    // with Unix line ends need before reading; a text holding a CR LF comes back unchanged.
    static QString normalizedLineEnds(const QString &text);
};

} // namespace iCalendarParser
