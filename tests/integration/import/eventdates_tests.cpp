// An invitation's dates as the import shows and writes them: the French text on one day and
// over several, the zone of a Windows zone name, of a quoted TZID and of the file's own
// VTIMEZONE, all-day events, and events without readable dates.

#include "icsparser.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QTimeZone>

using iCalendarParser::ICEvent;
using iCalendarParser::ICParser;

namespace {

// Wraps the given property lines in one VEVENT inside a minimal VCALENDAR, joined with CRLF, and
// parses it. If parsing fails or yields other than exactly one event, the failure is recorded
// without stopping the test, and a default ICEvent is returned, which later assertions on its
// dates then reject.
ICEvent event(std::initializer_list<const char *> lines)
{
    QString text = QStringLiteral("BEGIN:VCALENDAR\r\nPRODID:-//Test//Import//FR\r\nBEGIN:VEVENT\r\n");
    for (const char *line : lines)
        text += QString::fromUtf8(line) + QStringLiteral("\r\n");
    text += QStringLiteral("END:VEVENT\r\nEND:VCALENDAR\r\n");
    // The event is parsed without its calendar's VTIMEZONE list, so any TZID here must be resolved
    // from the name alone or fall back to the device's zone.
    const auto calendar = ICParser::parseCalendar(text);
    if (!calendar || calendar->events.size() != 1) {
        ADD_FAILURE() << "expected one event";
        return {};
    }
    return calendar->events.front();
}

// One row of the first table: the device zone to run under, the event's property lines, the
// expected start and end instants, and the exact French text, which is compared character for
// character, including the two spaces after "au".
struct DatesCase {
    const char *name;
    const char *zone; // the device's
    std::initializer_list<const char *> lines;
    QDateTime start, end; // in UTC
    const char *text;
};

// Each row fixes one device zone, so the expected text shows how the same instants read on that
// device's clock. For example, 13:00 UTC on 20 January 2027 is 14:00 in Paris (UTC+1) but 08:00 in
// New York (UTC-5).
TEST(EventDateText, TextsOnOneDayAndOverSeveralInTheDevicesZone)
{
    // Worked rows: the Paris-to-Paris pair 14:00 and 12:00 the next day at UTC+1 gives 13:00 and
    // 11:00 UTC. Seen from New York, 13:00 and 22:00 UTC are 08:00 and 17:00 on the same
    // Wednesday. The all-day dates 22 to 25 January are New York midnights, 05:00 UTC each, and
    // the last day shown is the 24th.
    const DatesCase cases[] = {
        {"one day, UTC values, Paris",
         "Europe/Paris",
         {"DTSTART:20270120T130000Z", "DTEND:20270120T140000Z"},
         utc(2027, 1, 20, 13),
         utc(2027, 1, 20, 14),
         "le mercredi 20 janvier 2027\nde 14:00 à 15:00"},
        {"one day, UTC values, New York",
         "America/New_York",
         {"DTSTART:20270120T130000Z", "DTEND:20270120T140000Z"},
         utc(2027, 1, 20, 13),
         utc(2027, 1, 20, 14),
         "le mercredi 20 janvier 2027\nde 08:00 à 09:00"},
        {"over two days",
         "Europe/Paris",
         {"DTSTART;TZID=Europe/Paris:20270127T140000", "DTEND;TZID=Europe/Paris:20270128T120000"},
         utc(2027, 1, 27, 13),
         utc(2027, 1, 28, 11),
         "du mercredi 27 janvier 2027 à 14:00\nau  jeudi 28 janvier 2027 à 12:00"},
        {"the same instants seen from New York fall on one day",
         "America/New_York",
         {"DTSTART;TZID=Europe/Paris:20270127T140000", "DTEND;TZID=Europe/Paris:20270127T230000"},
         utc(2027, 1, 27, 13),
         utc(2027, 1, 27, 22),
         "le mercredi 27 janvier 2027\nde 08:00 à 17:00"},
        {"all-day values are the device's days, told without hours, the end day excluded",
         "America/New_York",
         {"DTSTART;VALUE=DATE:20270122", "DTEND;VALUE=DATE:20270125"},
         utc(2027, 1, 22, 5),
         utc(2027, 1, 25, 5),
         "du vendredi 22 janvier 2027\nau  dimanche 24 janvier 2027"},
        // The Windows name is read in the device's zone (New York, UTC-4 that day), then moved
        // by its offset minus Paris's (UTC+1): -5 hours.
        {"Windows zone name corrected",
         "America/New_York",
         {"DTSTART;TZID=Romance Standard Time:20270316T100000", "DTEND;TZID=Romance Standard Time:20270316T113000"},
         utc(2027, 3, 16, 9),
         utc(2027, 3, 16, 10, 30),
         "le mardi 16 mars 2027\nde 05:00 à 06:30"},
        {"the same with the zone's own identifier, read right and not corrected",
         "America/New_York",
         {"DTSTART;TZID=Europe/Paris:20270316T100000", "DTEND;TZID=Europe/Paris:20270316T113000"},
         utc(2027, 3, 16, 9),
         utc(2027, 3, 16, 10, 30),
         "le mardi 16 mars 2027\nde 05:00 à 06:30"},
        {"Windows zone name in the zone it names",
         "Europe/Paris",
         {"DTSTART;TZID=Romance Standard Time:20270316T100000", "DTEND;TZID=Romance Standard Time:20270316T113000"},
         utc(2027, 3, 16, 9),
         utc(2027, 3, 16, 10, 30),
         "le mardi 16 mars 2027\nde 10:00 à 11:30"},
        {"a name no table knows stays in the device's zone",
         "America/New_York",
         {"DTSTART;TZID=Mars Standard Time:20270316T100000", "DTEND;TZID=Mars Standard Time:20270316T113000"},
         utc(2027, 3, 16, 14),
         utc(2027, 3, 16, 15, 30),
         "le mardi 16 mars 2027\nde 10:00 à 11:30"},
        {"a path-like TZID is no zone either",
         "Europe/Paris",
         {"DTSTART;TZID=../../etc/passwd:20270126T100000", "DTEND;TZID=../../etc/passwd:20270126T110000"},
         utc(2027, 1, 26, 9),
         utc(2027, 1, 26, 10),
         "le mardi 26 janvier 2027\nde 10:00 à 11:00"},
        // Each date in its own zone: the start's Windows name does not move a UTC end.
        {"an end in UTC stays as written",
         "America/New_York",
         {"DTSTART;TZID=Romance Standard Time:20270316T100000", "DTEND:20270316T103000Z"},
         utc(2027, 3, 16, 9),
         utc(2027, 3, 16, 10, 30),
         "le mardi 16 mars 2027\nde 05:00 à 06:30"},
    };
    // The loop covers every row, the unknown-name rows included. There 10:00 on 16 March 2027 in
    // New York (UTC-4 since 14 March) gives 14:00 UTC. The path-like TZID is read in Paris, so
    // 10:00 at UTC+1 gives 09:00 UTC.
    for (const DatesCase &c : cases) {
        SCOPED_TRACE(c.name);
        // c.zone is handed to ScopedTimeZone for this iteration only, so every row sets its own
        // device zone before the event is read.
        ScopedTimeZone zone(c.zone);
        // The Windows-name row from New York traces as follows: 10:00 read at UTC-4 is 14:00 UTC,
        // and adding -4 - (+1) = -5 hours gives 09:00 UTC, the same instant the Europe/Paris row
        // gets directly.
        const auto dates = ICSParser::eventDateText(event(c.lines));
        ASSERT_TRUE(dates);
        EXPECT_EQ(dates->start, c.start);
        EXPECT_EQ(dates->end, c.end);
        EXPECT_EQ(dates->text, QString::fromUtf8(c.text));
    }
}

// One date as the zone database gives it: the zone's clock with its offset, e.g.
// "2026-03-08T03:30:00-07:00" in America/Los_Angeles.
struct ZonedTime {
    const char *zone;
    const char *clock;
};

// Turns a table entry into the UTC instant to compare against. It also checks that the written
// offset is the one the zone database gives, so a wrong offset in a table fails here and not as a
// misleading parser failure.
QDateTime instantOf(const ZonedTime &t)
{
    // Qt::ISODate keeps the written offset, so "2026-03-08T03:30:00-07:00" becomes 10:30 UTC
    // whatever the device zone is.
    const QDateTime instant = QDateTime::fromString(QString::fromLatin1(t.clock), Qt::ISODate);
    // The offset written in the table is the one the zone database gives at that instant.
    EXPECT_EQ(instant.toTimeZone(QTimeZone(t.zone)).toString(Qt::ISODate), QString::fromLatin1(t.clock)) << t.zone;
    // Returned in UTC so that EXPECT_EQ compares instants, and a failure message shows the same
    // form for both sides.
    return instant.toUTC();
}

// Each row gives both dates as the zone database's own clock and offset. The event must land on
// those instants in every device zone, because the Windows names have to be resolved to their real
// zones and not read on the device's clock.
TEST(EventDateText, WindowsZoneNamesPlaceEachDateInItsOwnZoneAlsoOnClockChangeNights)
{
    // start and end are separate ZonedTime values because a pair may name two different zones, as
    // in the Pacific-then-Eastern and Berlin-then-Tokyo rows.
    struct Case {
        const char *name;
        std::initializer_list<const char *> lines;
        ZonedTime start, end;
    };
    // 2026: the United States change on 8 March and 1 November at 02:00, Europe on 29 March
    // and 25 October at 01:00 UTC.
    const Case cases[] = {
        {"after the gap of Los Angeles's spring night",
         {"DTSTART;TZID=Pacific Standard Time:20260308T033000", "DTEND;TZID=Pacific Standard Time:20260308T043000"},
         {"America/Los_Angeles", "2026-03-08T03:30:00-07:00"},
         {"America/Los_Angeles", "2026-03-08T04:30:00-07:00"}},
        {"inside that gap: moved forward",
         {"DTSTART;TZID=Pacific Standard Time:20260308T023000", "DTEND;TZID=Pacific Standard Time:20260308T040000"},
         {"America/Los_Angeles", "2026-03-08T03:30:00-07:00"},
         {"America/Los_Angeles", "2026-03-08T04:00:00-07:00"}},
        {"New York on the night Paris changes",
         {"DTSTART;TZID=Eastern Standard Time:20260329T023000", "DTEND;TZID=Eastern Standard Time:20260329T033000"},
         {"America/New_York", "2026-03-29T02:30:00-04:00"},
         {"America/New_York", "2026-03-29T03:30:00-04:00"}},
        {"New York's autumn night: a repeated time is its first occurrence",
         {"DTSTART;TZID=Eastern Standard Time:20261101T013000", "DTEND;TZID=Eastern Standard Time:20261101T023000"},
         {"America/New_York", "2026-11-01T01:30:00-04:00"},
         {"America/New_York", "2026-11-01T02:30:00-05:00"}},
        {"inside Paris's spring gap: moved forward",
         {"DTSTART;TZID=Romance Standard Time:20260329T023000", "DTEND;TZID=Romance Standard Time:20260329T040000"},
         {"Europe/Paris", "2026-03-29T03:30:00+02:00"},
         {"Europe/Paris", "2026-03-29T04:00:00+02:00"}},
        {"Paris's autumn night: first occurrence",
         {"DTSTART;TZID=Romance Standard Time:20261025T023000", "DTEND;TZID=Romance Standard Time:20261025T033000"},
         {"Europe/Paris", "2026-10-25T02:30:00+02:00"},
         {"Europe/Paris", "2026-10-25T03:30:00+01:00"}},
        {"Paris on New York's spring night",
         {"DTSTART;TZID=Romance Standard Time:20260308T023000", "DTEND;TZID=Romance Standard Time:20260308T033000"},
         {"Europe/Paris", "2026-03-08T02:30:00+01:00"},
         {"Europe/Paris", "2026-03-08T03:30:00+01:00"}},
        {"Paris on New York's autumn night",
         {"DTSTART;TZID=Romance Standard Time:20261101T013000", "DTEND;TZID=Romance Standard Time:20261101T023000"},
         {"Europe/Paris", "2026-11-01T01:30:00+01:00"},
         {"Europe/Paris", "2026-11-01T02:30:00+01:00"}},
        {"a mixed pair: the zone's identifier, then its Windows name",
         {"DTSTART;TZID=Europe/Paris:20261025T100000", "DTEND;TZID=Romance Standard Time:20261025T110000"},
         {"Europe/Paris", "2026-10-25T10:00:00+01:00"},
         {"Europe/Paris", "2026-10-25T11:00:00+01:00"}},
        {"two Windows names on an autumn night",
         {"DTSTART;TZID=Pacific Standard Time:20261101T013000", "DTEND;TZID=Eastern Standard Time:20261101T053000"},
         {"America/Los_Angeles", "2026-11-01T01:30:00-07:00"},
         {"America/New_York", "2026-11-01T05:30:00-05:00"}},
        {"a Windows name, then an identifier",
         {"DTSTART;TZID=W. Europe Standard Time:20260329T090000", "DTEND;TZID=Asia/Tokyo:20260329T170000"},
         {"Europe/Berlin", "2026-03-29T09:00:00+02:00"},
         {"Asia/Tokyo", "2026-03-29T17:00:00+09:00"}},
    };
    // Worked gap row: 02:30 on 8 March 2026 does not exist in Los Angeles, so the expected start
    // is 03:30 at -07:00, which is 10:30 UTC. In the autumn row, 01:30 on 1 November in New York
    // is taken at -04:00 (05:30 UTC), not the later -05:00.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Both expected instants are computed once per row, outside the device-zone loop, since
        // they must not depend on the device's zone.
        const QDateTime start = instantOf(c.start);
        const QDateTime end = instantOf(c.end);
        // The same row is checked under each zone that inEachDeviceZone applies, so a result that
        // only matched one device zone would fail in another.
        inEachDeviceZone([&] {
            const auto dates = ICSParser::eventDateText(event(c.lines));
            ASSERT_TRUE(dates);
            // The streamed ISO text shows the instant actually returned, which makes an offset
            // error visible directly in the failure.
            EXPECT_EQ(dates->start, start) << dates->start.toString(Qt::ISODate).toStdString();
            EXPECT_EQ(dates->end, end) << dates->end.toString(Qt::ISODate).toStdString();
        });
    }
}

// A TZID value wrapped in double quotes must resolve to the same zone as the bare value, for both
// Windows names and database identifiers.
TEST(EventDateText, QuotedAndUnquotedZoneNamesAreReadAlike)
{
    // Every row uses the same wall times, 02:30 to 03:30 on 29 March 2026, so only the zone
    // differs from row to row.
    struct Case {
        const char *tzid; // as the DTSTART and DTEND parameters write it
        // In the Paris rows both ends are 03:30 at +02:00. 02:30 falls in Paris's spring gap and
        // moves forward to 03:30, so start and end meet, giving an event of zero length, which is
        // still accepted.
        ZonedTime start, end;
    };
    // 29 March 2026: Europe changes its clocks at 01:00 UTC, New York has changed on 8 March.
    const Case cases[] = {
        {"\"Eastern Standard Time\"",
         {"America/New_York", "2026-03-29T02:30:00-04:00"},
         {"America/New_York", "2026-03-29T03:30:00-04:00"}},
        {"Eastern Standard Time",
         {"America/New_York", "2026-03-29T02:30:00-04:00"},
         {"America/New_York", "2026-03-29T03:30:00-04:00"}},
        {"\"America/New_York\"",
         {"America/New_York", "2026-03-29T02:30:00-04:00"},
         {"America/New_York", "2026-03-29T03:30:00-04:00"}},
        {"America/New_York",
         {"America/New_York", "2026-03-29T02:30:00-04:00"},
         {"America/New_York", "2026-03-29T03:30:00-04:00"}},
        {"\"Romance Standard Time\"",
         {"Europe/Paris", "2026-03-29T03:30:00+02:00"},
         {"Europe/Paris", "2026-03-29T03:30:00+02:00"}},
        {"\"Europe/Paris\"",
         {"Europe/Paris", "2026-03-29T03:30:00+02:00"},
         {"Europe/Paris", "2026-03-29T03:30:00+02:00"}},
        {"\"Tokyo Standard Time\"",
         {"Asia/Tokyo", "2026-03-29T02:30:00+09:00"},
         {"Asia/Tokyo", "2026-03-29T03:30:00+09:00"}},
        {"\"Asia/Tokyo\"", {"Asia/Tokyo", "2026-03-29T02:30:00+09:00"}, {"Asia/Tokyo", "2026-03-29T03:30:00+09:00"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tzid);
        // Built as a QByteArray because the TZID is joined into both property lines, and event()
        // takes C strings.
        const QByteArray tzid(c.tzid);
        const QByteArray startLine = "DTSTART;TZID=" + tzid + ":20260329T023000";
        const QByteArray endLine = "DTEND;TZID=" + tzid + ":20260329T033000";
        const QDateTime start = instantOf(c.start);
        const QDateTime end = instantOf(c.end);
        inEachDeviceZone([&] {
            // The QByteArrays outlive the call, so the constData() pointers in the initializer
            // list stay valid while event() reads them.
            const auto dates = ICSParser::eventDateText(event({startLine.constData(), endLine.constData()}));
            ASSERT_TRUE(dates);
            EXPECT_EQ(dates->start, start) << dates->start.toString(Qt::ISODate).toStdString();
            EXPECT_EQ(dates->end, end) << dates->end.toString(Qt::ISODate).toStdString();
        });
    }
}

// Zones that only the file defines, as mail programs write them: a sender's edited zone
// ("Customized Time Zone") with Pacific, southern and fixed rules, and a zone under a vendor
// prefix.
const char *const ownZones = R"(BEGIN:VTIMEZONE
TZID:Customized Time Zone
BEGIN:STANDARD
DTSTART:16010101T020000
TZOFFSETFROM:-0700
TZOFFSETTO:-0800
RRULE:FREQ=YEARLY;INTERVAL=1;BYDAY=1SU;BYMONTH=11
END:STANDARD
BEGIN:DAYLIGHT
DTSTART:16010101T020000
TZOFFSETFROM:-0800
TZOFFSETTO:-0700
RRULE:FREQ=YEARLY;INTERVAL=1;BYDAY=2SU;BYMONTH=3
END:DAYLIGHT
END:VTIMEZONE
BEGIN:VTIMEZONE
TZID:/freeassociation.sourceforge.net/America/New_York
X-LIC-LOCATION:America/New_York
BEGIN:DAYLIGHT
TZNAME:EDT
TZOFFSETFROM:-0500
TZOFFSETTO:-0400
DTSTART:19700308T020000
RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=2SU
END:DAYLIGHT
BEGIN:STANDARD
TZNAME:EST
TZOFFSETFROM:-0400
TZOFFSETTO:-0500
DTSTART:19701101T020000
RRULE:FREQ=YEARLY;BYMONTH=11;BYDAY=1SU
END:STANDARD
END:VTIMEZONE
BEGIN:VTIMEZONE
TZID:Customized Time Zone 1
BEGIN:STANDARD
DTSTART:16010101T030000
TZOFFSETFROM:+1100
TZOFFSETTO:+1000
RRULE:FREQ=YEARLY;INTERVAL=1;BYDAY=1SU;BYMONTH=4
END:STANDARD
BEGIN:DAYLIGHT
DTSTART:16010101T020000
TZOFFSETFROM:+1000
TZOFFSETTO:+1100
RRULE:FREQ=YEARLY;INTERVAL=1;BYDAY=1SU;BYMONTH=10
END:DAYLIGHT
END:VTIMEZONE
BEGIN:VTIMEZONE
TZID:Customized Time Zone 2
BEGIN:STANDARD
DTSTART:16010101T000000
TZOFFSETFROM:+0530
TZOFFSETTO:+0530
END:STANDARD
END:VTIMEZONE
)";

// These zones exist only as VTIMEZONE blocks in the file, so the parser's zone list has to be
// passed in. The rules are checked on both sides of each change and inside the gaps and repeated
// hours.
TEST(EventDateText, ZonesDefinedOnlyInTheFileArePlacedByTheirOwnRulesOnBothSidesOfTheirChanges)
{
    // The expected instants are written as the real zone whose rules each VTIMEZONE copies: Los
    // Angeles, New York, Sydney and Kolkata.
    struct Case {
        const char *name;
        const char *tzid;
        const char *start, *end; // as written
        ZonedTime expectedStart, expectedEnd;
    };
    // 2026: the United States change on 8 March and 1 November, Sydney on 5 April and
    // 4 October.
    const Case cases[] = {
        {"Pacific rules, before the spring change",
         "Customized Time Zone",
         "20260306T050000",
         "20260306T060000",
         {"America/Los_Angeles", "2026-03-06T05:00:00-08:00"},
         {"America/Los_Angeles", "2026-03-06T06:00:00-08:00"}},
        {"Pacific rules, in the spring gap: moved forward",
         "Customized Time Zone",
         "20260308T023000",
         "20260308T040000",
         {"America/Los_Angeles", "2026-03-08T03:30:00-07:00"},
         {"America/Los_Angeles", "2026-03-08T04:00:00-07:00"}},
        {"Pacific rules, after the spring change",
         "Customized Time Zone",
         "20260309T050000",
         "20260309T060000",
         {"America/Los_Angeles", "2026-03-09T05:00:00-07:00"},
         {"America/Los_Angeles", "2026-03-09T06:00:00-07:00"}},
        {"Pacific rules, the repeated autumn hour: its first occurrence",
         "Customized Time Zone",
         "20261101T013000",
         "20261101T030000",
         {"America/Los_Angeles", "2026-11-01T01:30:00-07:00"},
         {"America/Los_Angeles", "2026-11-01T03:00:00-08:00"}},
        {"Pacific rules, after the autumn change",
         "\"Customized Time Zone\"",
         "20261102T090000",
         "20261102T100000",
         {"America/Los_Angeles", "2026-11-02T09:00:00-08:00"},
         {"America/Los_Angeles", "2026-11-02T10:00:00-08:00"}},
        {"vendor prefix, winter",
         "/freeassociation.sourceforge.net/America/New_York",
         "20260306T090000",
         "20260306T100000",
         {"America/New_York", "2026-03-06T09:00:00-05:00"},
         {"America/New_York", "2026-03-06T10:00:00-05:00"}},
        {"vendor prefix, summer",
         "/freeassociation.sourceforge.net/America/New_York",
         "20260710T090000",
         "20260710T100000",
         {"America/New_York", "2026-07-10T09:00:00-04:00"},
         {"America/New_York", "2026-07-10T10:00:00-04:00"}},
        {"vendor prefix, quoted, over the autumn change",
         "\"/freeassociation.sourceforge.net/America/New_York\"",
         "20261031T220000",
         "20261101T090000",
         {"America/New_York", "2026-10-31T22:00:00-04:00"},
         {"America/New_York", "2026-11-01T09:00:00-05:00"}},
        {"southern rules, summer from the year before",
         "Customized Time Zone 1",
         "20260115T090000",
         "20260115T100000",
         {"Australia/Sydney", "2026-01-15T09:00:00+11:00"},
         {"Australia/Sydney", "2026-01-15T10:00:00+11:00"}},
        {"southern rules, the repeated autumn hour",
         "Customized Time Zone 1",
         "20260405T023000",
         "20260405T033000",
         {"Australia/Sydney", "2026-04-05T02:30:00+11:00"},
         {"Australia/Sydney", "2026-04-05T03:30:00+10:00"}},
        {"southern rules, winter",
         "Customized Time Zone 1",
         "20260701T090000",
         "20260701T100000",
         {"Australia/Sydney", "2026-07-01T09:00:00+10:00"},
         {"Australia/Sydney", "2026-07-01T10:00:00+10:00"}},
        {"southern rules, in the spring gap",
         "Customized Time Zone 1",
         "20261004T023000",
         "20261004T040000",
         {"Australia/Sydney", "2026-10-04T03:30:00+11:00"},
         {"Australia/Sydney", "2026-10-04T04:00:00+11:00"}},
        {"one fixed offset",
         "Customized Time Zone 2",
         "20260306T090000",
         "20260306T100000",
         {"Asia/Kolkata", "2026-03-06T09:00:00+05:30"},
         {"Asia/Kolkata", "2026-03-06T10:00:00+05:30"}},
    };
    // Worked southern rows: 02:30 on 5 April 2026 repeats in "Customized Time Zone 1", and the
    // first occurrence is taken, +11:00, which is 15:30 UTC on the 4th. On 4 October, 02:30 is in
    // the gap and becomes 03:30 at +11:00.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QDateTime start = instantOf(c.expectedStart);
        const QDateTime end = instantOf(c.expectedEnd);
        // The text is joined with bare LF, unlike event(), and the TZID is substituted into both
        // DTSTART and DTEND, so quoted and unquoted values go through the same template.
        QString text = QStringLiteral("BEGIN:VCALENDAR\nPRODID:-//Test//Import//FR\n") + QString::fromUtf8(ownZones) +
                       QStringLiteral("BEGIN:VEVENT\nDTSTART;TZID=%1:%2\nDTEND;TZID=%1:%3\nEND:VEVENT\nEND:VCALENDAR\n")
                           .arg(QString::fromUtf8(c.tzid), QString::fromUtf8(c.start), QString::fromUtf8(c.end));
        inEachDeviceZone([&] {
            // Parsing runs inside the device-zone loop, so how the VTIMEZONE rules are read is
            // also checked for independence from the device's zone.
            const auto calendar = ICParser::parseCalendar(ICParser::normalizedLineEnds(text));
            ASSERT_TRUE(calendar && calendar->events.size() == 1);
            // calendar->timeZones carries the file's VTIMEZONE definitions. Without it the TZID
            // would fall back to the device's zone, as the check below the loop shows.
            const auto dates = ICSParser::eventDateText(calendar->events.front(), calendar->timeZones);
            ASSERT_TRUE(dates);
            EXPECT_EQ(dates->start, start) << dates->start.toString(Qt::ISODate).toStdString();
            EXPECT_EQ(dates->end, end) << dates->end.toString(Qt::ISODate).toStdString();
        });
    }
    // Without its VTIMEZONE, such a TZID is read in the device's zone, as written.
    ScopedTimeZone zone("Asia/Tokyo");
    // Worked fallback: 05:00 on 6 March 2026 read on Tokyo's clock (UTC+9) is 20:00 UTC on 5
    // March, which is what the next assertion expects.
    const auto dates = ICSParser::eventDateText(event(
        {"DTSTART;TZID=Customized Time Zone:20260306T050000", "DTEND;TZID=Customized Time Zone:20260306T060000"}));
    ASSERT_TRUE(dates);
    EXPECT_EQ(dates->start, utc(2026, 3, 5, 20));
}

// For an all-day event, days holds the first and the last day included, and start and end are the
// device's local midnights around those days. The check therefore holds in every device zone, even
// on a day of 23 hours such as 29 March 2026 in Paris.
TEST(EventDateText, AllDayEventsKeepTheirDaysInEveryZone)
{
    struct Case {
        const char *name;
        std::initializer_list<const char *> lines;
        QDate first, last;
        const char *text;
    };
    // Rows with DTEND treat the end day as excluded. Rows with no DTEND, or with a DTEND equal to
    // the start, still give the start's single day.
    const Case cases[] = {
        {"one day, a Friday",
         {"DTSTART;VALUE=DATE:20260306", "DTEND;VALUE=DATE:20260307"},
         QDate(2026, 3, 6),
         QDate(2026, 3, 6),
         "le vendredi 6 mars 2026"},
        {"two days, ending on a Friday",
         {"DTSTART;VALUE=DATE:20260305", "DTEND;VALUE=DATE:20260307"},
         QDate(2026, 3, 5),
         QDate(2026, 3, 6),
         "du jeudi 5 mars 2026\nau  vendredi 6 mars 2026"},
        {"no end: its one day",
         {"DTSTART;VALUE=DATE:20260306"},
         QDate(2026, 3, 6),
         QDate(2026, 3, 6),
         "le vendredi 6 mars 2026"},
        {"an end on its first day: one day",
         {"DTSTART;VALUE=DATE:20260306", "DTEND;VALUE=DATE:20260306"},
         QDate(2026, 3, 6),
         QDate(2026, 3, 6),
         "le vendredi 6 mars 2026"},
        {"the day Paris's clocks change",
         {"DTSTART;VALUE=DATE:20260329", "DTEND;VALUE=DATE:20260330"},
         QDate(2026, 3, 29),
         QDate(2026, 3, 29),
         "le dimanche 29 mars 2026"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Every row runs under each device zone, and the same days and text are expected each
        // time, since a written date names a calendar day and not an instant.
        inEachDeviceZone([&] {
            const auto dates = ICSParser::eventDateText(event(c.lines));
            ASSERT_TRUE(dates);
            ASSERT_TRUE(dates->days);
            EXPECT_EQ(dates->days->first, c.first);
            EXPECT_EQ(dates->days->second, c.last);
            EXPECT_EQ(dates->text, QString::fromUtf8(c.text));
            // start is local midnight of the first day and end is local midnight after the last
            // day. For 6 March, that is 6 March 00:00 to 7 March 00:00 on the device's clock.
            EXPECT_EQ(dates->start, QDateTime(c.first, QTime(0, 0), Qt::LocalTime));
            EXPECT_EQ(dates->end, QDateTime(c.last.addDays(1), QTime(0, 0), Qt::LocalTime));
        });
    }
    // An all-day event that ends before it starts has no dates; a timed one has no days.
    EXPECT_FALSE(ICSParser::eventDateText(event({"DTSTART;VALUE=DATE:20260306", "DTEND;VALUE=DATE:20260305"})));
    // A timed event with readable dates still gives a result, but its days are empty, which is how
    // callers tell all-day events apart.
    EXPECT_FALSE(ICSParser::eventDateText(event({"DTSTART:20260306T090000Z", "DTEND:20260306T100000Z"}))->days);
}

// An event read from a calendar that also holds the zones of ownZones, and those zones.
struct ReadEvent {
    // The parsed event, paired with the VTIMEZONE list of the same calendar, so a test can pass
    // both to eventDateText.
    ICEvent event;
    QList<iCalendarParser::ICTimeZone> zones;
};

// Like event(), but the calendar also carries the ownZones definitions, so TZIDs such as
// "Customized Time Zone" resolve. On a parse failure it records the failure and returns an empty
// pair.
ReadEvent eventWithOwnZones(std::initializer_list<const char *> lines)
{
    QString text = QStringLiteral("BEGIN:VCALENDAR\nPRODID:-//Test//Import//FR\n") + QString::fromUtf8(ownZones) +
                   QStringLiteral("BEGIN:VEVENT\n");
    for (const char *line : lines)
        text += QString::fromUtf8(line) + u'\n';
    text += QStringLiteral("END:VEVENT\nEND:VCALENDAR\n");
    // The lines are joined with LF and passed through ICParser::normalizedLineEnds before parsing,
    // matching how the ownZones test feeds its text.
    const auto calendar = ICParser::parseCalendar(ICParser::normalizedLineEnds(text));
    if (!calendar || calendar->events.size() != 1) {
        ADD_FAILURE() << "expected one event";
        return {};
    }
    return {calendar->events.front(), calendar->timeZones};
}

// The days and weeks of a DURATION are calendar days added on the start zone's clock, while its
// hours, minutes and seconds are exact elapsed time. A day over a clock change therefore lasts 23
// or 25 hours.
TEST(EventDateText, ADurationGivesTheEndCalendarDaysInTheStartsZoneThenExactTime)
{
    struct Case {
        const char *name;
        std::initializer_list<const char *> lines;
        QDateTime start, end; // in UTC
    };
    // 2026: Paris changes its clocks on 29 March and 25 October, New York and the Pacific
    // rules of "Customized Time Zone" on 8 March.
    const Case cases[] = {
        {"a booking tool's invitation",
         {"DTSTART;TZID=Europe/Paris:20260305T141500", "DURATION:PT1H30M"},
         utc(2026, 3, 5, 13, 15),
         utc(2026, 3, 5, 14, 45)},
        {"one day over Paris's spring change lasts 23 hours",
         {"DTSTART;TZID=Europe/Paris:20260328T100000", "DURATION:P1D"},
         utc(2026, 3, 28, 9),
         utc(2026, 3, 29, 8)},
        {"24 hours are exact time",
         {"DTSTART;TZID=Europe/Paris:20260328T100000", "DURATION:PT24H"},
         utc(2026, 3, 28, 9),
         utc(2026, 3, 29, 9)},
        {"one day over the autumn change lasts 25 hours, then two exact hours",
         {"DTSTART;TZID=Europe/Paris:20261024T100000", "DURATION:P1DT2H"},
         utc(2026, 10, 24, 8),
         utc(2026, 10, 25, 11)},
        {"weeks are seven calendar days",
         {"DTSTART;TZID=Europe/Paris:20260320T090000", "DURATION:P2W"},
         utc(2026, 3, 20, 8),
         utc(2026, 4, 3, 7)},
        {"hours across the change night are exact",
         {"DTSTART;TZID=Europe/Paris:20260329T013000", "DURATION:PT2H"},
         utc(2026, 3, 29, 0, 30),
         utc(2026, 3, 29, 2, 30)},
        {"every field, from a UTC start",
         {"DTSTART:20260301T080000Z", "DURATION:P15DT5H0M20S"},
         utc(2026, 3, 1, 8),
         utc(2026, 3, 16, 13, 0, 20)},
        {"a sign, over New York's change",
         {"DTSTART;TZID=America/New_York:20260307T233000", "DURATION:+P1D"},
         utc(2026, 3, 8, 4, 30),
         utc(2026, 3, 9, 3, 30)},
        {"a Windows zone name over Paris's change",
         {"DTSTART;TZID=Romance Standard Time:20260328T100000", "DURATION:P1D"},
         utc(2026, 3, 28, 9),
         utc(2026, 3, 29, 8)},
        {"the file's own zone over its change",
         {"DTSTART;TZID=Customized Time Zone:20260307T100000", "DURATION:P1D"},
         utc(2026, 3, 7, 18),
         utc(2026, 3, 8, 17)},
        {"no length", {"DTSTART:20260301T080000Z", "DURATION:PT0S"}, utc(2026, 3, 1, 8), utc(2026, 3, 1, 8)},
        {"a DTEND wins over a DURATION",
         {"DTSTART;TZID=Europe/Paris:20260305T141500", "DURATION:PT5H", "DTEND;TZID=Europe/Paris:20260305T150000"},
         utc(2026, 3, 5, 13, 15),
         utc(2026, 3, 5, 14)},
        {"an unreadable DURATION beside a DTEND is not read",
         {"DTSTART;TZID=Europe/Paris:20260305T141500", "DTEND;TZID=Europe/Paris:20260305T150000", "DURATION:-P1X"},
         utc(2026, 3, 5, 13, 15),
         utc(2026, 3, 5, 14)},
    };
    // Worked autumn row: 10:00 on 24 October 2026 at +02:00 is 08:00 UTC. One day on Paris's clock
    // is 10:00 on the 25th at +01:00, which is 09:00 UTC, and the two exact hours then give 11:00
    // UTC.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        inEachDeviceZone([&] {
            // Worked rows: with P2W, 09:00 on 20 March at +01:00 (08:00 UTC) becomes 09:00 on 3
            // April at +02:00 (07:00 UTC). With the file's zone, 10:00 at -08:00 on 7 March (18:00
            // UTC) becomes 10:00 at -07:00 on 8 March (17:00 UTC).
            const ReadEvent read = eventWithOwnZones(c.lines);
            QString whyNot;
            // whyNot receives the reason when no dates come back, and the assertion prints it.
            // With both DTEND and DURATION present, DTEND sets the end and even an unreadable
            // DURATION produces no reason.
            const auto dates = ICSParser::eventDateText(read.event, read.zones, &whyNot);
            ASSERT_TRUE(dates) << whyNot.toStdString();
            EXPECT_EQ(dates->start, c.start) << dates->start.toString(Qt::ISODate).toStdString();
            EXPECT_EQ(dates->end, c.end) << dates->end.toString(Qt::ISODate).toStdString();
            // A DURATION on a timed start must not turn the event into an all-day one.
            EXPECT_FALSE(dates->days);
        });
    }
    // The text for a DURATION end is checked once, in Paris: 14:15 plus 1h30 is written "de 14:15
    // à 15:45".
    ScopedTimeZone zone("Europe/Paris");
    EXPECT_EQ(ICSParser::eventDateText(event({"DTSTART;TZID=Europe/Paris:20260305T141500", "DURATION:PT1H30M"}))->text,
              QStringLiteral("le jeudi 5 mars 2026\nde 14:15 à 15:45"));
}

// For a DATE start, the end is the start's midnight plus the duration. The last day is the day
// that end falls in, or the day before when it lands exactly on a midnight, and never earlier than
// the first day.
TEST(EventDateText, AnAllDayEventsDurationCountsWholeDays)
{
    struct Case {
        const char *name;
        std::initializer_list<const char *> lines;
        QDate first, last;
    };
    // Worked rows: PT24H ends exactly at 6 March 00:00, so the last day is the 5th. P1DT1H and
    // PT25H end at 01:00 on the 6th, so the last day is the 6th. P1W covers the 5th to the 11th,
    // and PT0S keeps the 5th.
    const Case cases[] = {
        {"one day", {"DTSTART;VALUE=DATE:20260305", "DURATION:P1D"}, QDate(2026, 3, 5), QDate(2026, 3, 5)},
        {"two days", {"DTSTART;VALUE=DATE:20260305", "DURATION:P2D"}, QDate(2026, 3, 5), QDate(2026, 3, 6)},
        {"a week", {"DTSTART;VALUE=DATE:20260305", "DURATION:P1W"}, QDate(2026, 3, 5), QDate(2026, 3, 11)},
        {"over Paris's clock change",
         {"DTSTART;VALUE=DATE:20260328", "DURATION:P2D"},
         QDate(2026, 3, 28),
         QDate(2026, 3, 29)},
        {"over New York's", {"DTSTART;VALUE=DATE:20260307", "DURATION:P3D"}, QDate(2026, 3, 7), QDate(2026, 3, 9)},
        // A time part reaches into the day it ends in, as a DTEND with a time would.
        {"24 hours: one day", {"DTSTART;VALUE=DATE:20260305", "DURATION:PT24H"}, QDate(2026, 3, 5), QDate(2026, 3, 5)},
        {"one hour: its day", {"DTSTART;VALUE=DATE:20260305", "DURATION:PT1H"}, QDate(2026, 3, 5), QDate(2026, 3, 5)},
        {"a day and an hour: two days",
         {"DTSTART;VALUE=DATE:20260305", "DURATION:P1DT1H"},
         QDate(2026, 3, 5),
         QDate(2026, 3, 6)},
        {"25 hours: two days", {"DTSTART;VALUE=DATE:20260305", "DURATION:PT25H"}, QDate(2026, 3, 5), QDate(2026, 3, 6)},
        {"no length: its day", {"DTSTART;VALUE=DATE:20260305", "DURATION:PT0S"}, QDate(2026, 3, 5), QDate(2026, 3, 5)},
        {"a DTEND wins",
         {"DTSTART;VALUE=DATE:20260305", "DURATION:P5D", "DTEND;VALUE=DATE:20260306"},
         QDate(2026, 3, 5),
         QDate(2026, 3, 5)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        inEachDeviceZone([&] {
            const auto dates = ICSParser::eventDateText(event(c.lines));
            ASSERT_TRUE(dates);
            ASSERT_TRUE(dates->days);
            EXPECT_EQ(dates->days->first, c.first);
            EXPECT_EQ(dates->days->second, c.last);
            // As in the DTEND rows, start and end are the local midnights around the days,
            // whatever the duration's time part was.
            EXPECT_EQ(dates->start, QDateTime(c.first, QTime(0, 0), Qt::LocalTime));
            EXPECT_EQ(dates->end, QDateTime(c.last.addDays(1), QTime(0, 0), Qt::LocalTime));
        });
    }
}

// Each refused event must fill whyNot with the exact French reason: an unreadable duration, a
// negative one, or dates outside years 1 to 9999, which the planning cannot record.
TEST(EventDateText, DatesThatCannotBeReadOrWrittenSayWhy)
{
    const QString outside =
        QStringLiteral("Ses dates tombent hors des années 1 à 9999 : le planning ne peut pas les enregistrer.");
    // One hundred nines make a DURATION value long enough to check that a quoted value is cut and
    // kept on one line.
    const QString nines(100, u'9');
    const QByteArray longValue = "DURATION:P" + nines.toLatin1() + "X";
    struct Case {
        const char *name;
        std::initializer_list<const char *> lines;
        QString reason;
    };
    // Fractions and values without the P prefix are unreadable, a leading minus is negative, and
    // 10^18 weeks or seconds, or a start on 31 December 9999 plus days, all give the out-of-range
    // reason. The long value is quoted as "P" followed by 39 nines and an ellipsis.
    const Case cases[] = {
        {"unreadable", {"DTSTART:20260305T090000Z", "DURATION:P1X"}, "Sa durée « P1X » n'est pas lisible."},
        {"a fraction", {"DTSTART:20260305T090000Z", "DURATION:PT1.5H"}, "Sa durée « PT1.5H » n'est pas lisible."},
        {"all-day, unreadable", {"DTSTART;VALUE=DATE:20260305", "DURATION:1D"}, "Sa durée « 1D » n'est pas lisible."},
        {"negative", {"DTSTART:20260305T090000Z", "DURATION:-PT15M"}, "Sa durée « -PT15M » est négative."},
        {"all-day, negative", {"DTSTART;VALUE=DATE:20260305", "DURATION:-P1D"}, "Sa durée « -P1D » est négative."},
        {"10^18 weeks", {"DTSTART:20260305T090000Z", "DURATION:P1000000000000000000W"}, outside},
        {"all-day, 10^18 weeks", {"DTSTART;VALUE=DATE:20260305", "DURATION:P1000000000000000000W"}, outside},
        {"10^18 seconds", {"DTSTART:20260305T090000Z", "DURATION:PT1000000000000000000S"}, outside},
        {"past the year 9999", {"DTSTART:99991231T090000Z", "DURATION:P1D"}, outside},
        {"all-day, past the year 9999", {"DTSTART;VALUE=DATE:99991231", "DURATION:P2D"}, outside},
        {"a long value is quoted cut, on one line",
         {"DTSTART:20260305T090000Z", longValue.constData()},
         "Sa durée « P" + QString(39, u'9') + "… » n'est pas lisible."},
        {"hidden characters are not quoted",
         {"DTSTART:20260305T090000Z", "DURATION:P\u202e1X\u200b"},
         "Sa durée « P1X » n'est pas lisible."},
    };
    // The reason quotes the value with the format-control characters U+202E and U+200B removed, so
    // the sixth-from-last row's text reads « P1X ».
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QString whyNot;
        // An empty zone list is passed because none of these rows uses a TZID. Only the reason and
        // the empty result are checked.
        EXPECT_FALSE(ICSParser::eventDateText(event(c.lines), {}, &whyNot));
        EXPECT_EQ(whyNot, c.reason);
    }
    // The first hour of the year 1 in UTC falls in the year before on New York's clocks, not
    // on Tokyo's.
    const ICEvent yearOne = event({"DTSTART:00010101T010000Z", "DTEND:00010101T020000Z"});
    {
        // 01:00 UTC on 1 January of year 1 is on the evening before on New York's clock, outside
        // year 1, so it is refused with the out-of-range reason.
        ScopedTimeZone zone("America/New_York");
        QString whyNot;
        EXPECT_FALSE(ICSParser::eventDateText(yearOne, {}, &whyNot));
        EXPECT_EQ(whyNot, outside);
    }
    {
        // On Tokyo's clock the same instant is about 10:00 on 1 January of year 1, inside the
        // range, so the range is checked on the device's clock.
        ScopedTimeZone zone("Asia/Tokyo");
        EXPECT_TRUE(ICSParser::eventDateText(yearOne));
    }
    // A negative zero is no length; an event without an end or a duration has no reason.
    EXPECT_TRUE(ICSParser::eventDateText(event({"DTSTART:20260305T090000Z", "DURATION:-PT0S"})));
    // A start with neither an end nor a duration gives no dates, and whyNot stays empty, so an
    // empty reason means dates were missing and not malformed.
    QString whyNot;
    EXPECT_FALSE(ICSParser::eventDateText(event({"DTSTART:20260305T090000Z"}), {}, &whyNot));
    EXPECT_EQ(whyNot, QString());
}

// A DATE value names a calendar day even when it carries a TZID. The day must not shift for zones
// far ahead or behind of the device, up to Kiritimati (UTC+14) and Pago Pago (UTC-11).
TEST(EventDateText, AnAllDayDateKeepsItsDayWhateverItsTzid)
{
    // Zones on both sides of every device's zone: the day written is the day, in any of them.
    const char *const tzids[] = {"America/New_York",    "Pacific/Auckland",       "Pacific/Kiritimati",
                                 "Pacific/Pago_Pago",   "Hawaiian Standard Time", "Customized Time Zone 1",
                                 "\"Pacific/Auckland\""};
    // The device zones include both extremes as well, so every pair of zones with the largest
    // possible offset between them is covered.
    const char *const deviceZones[] = {"Europe/Paris", "America/New_York", "Asia/Tokyo", "Pacific/Kiritimati",
                                       "Pacific/Pago_Pago"};
    for (const char *tzid : tzids) {
        SCOPED_TRACE(tzid);
        const QByteArray z(tzid);
        // Both parameter orders are covered: twoStart and twoEnd put VALUE before TZID, while
        // oneEnd puts TZID first.
        const QByteArray twoStart = "DTSTART;VALUE=DATE;TZID=" + z + ":20270120";
        const QByteArray twoEnd = "DTEND;VALUE=DATE;TZID=" + z + ":20270122";
        const QByteArray oneEnd = "DTEND;TZID=" + z + ";VALUE=DATE:20270121";
        struct Case {
            std::initializer_list<const char *> lines;
            QDate first, last;
            const char *text;
        };
        // The rows are two days, one day where the end is the next day, no end, and an end with no
        // TZID beside a start with one. Each expects the written days with the end day excluded.
        const Case cases[] = {
            {{twoStart.constData(), twoEnd.constData()},
             QDate(2027, 1, 20),
             QDate(2027, 1, 21),
             "du mercredi 20 janvier 2027\nau  jeudi 21 janvier 2027"},
            {{twoStart.constData(), oneEnd.constData()},
             QDate(2027, 1, 20),
             QDate(2027, 1, 20),
             "le mercredi 20 janvier 2027"},
            {{twoStart.constData()}, QDate(2027, 1, 20), QDate(2027, 1, 20), "le mercredi 20 janvier 2027"},
            {{twoStart.constData(), "DTEND;VALUE=DATE:20270122"},
             QDate(2027, 1, 20),
             QDate(2027, 1, 21),
             "du mercredi 20 janvier 2027\nau  jeudi 21 janvier 2027"},
        };
        for (const char *device : deviceZones) {
            SCOPED_TRACE(device);
            ScopedTimeZone zone(device);
            for (const Case &c : cases) {
                // eventWithOwnZones supplies the VTIMEZONE for "Customized Time Zone 1", so that
                // TZID resolves as well as the database and Windows names.
                const ReadEvent read = eventWithOwnZones(c.lines);
                const auto dates = ICSParser::eventDateText(read.event, read.zones);
                ASSERT_TRUE(dates);
                ASSERT_TRUE(dates->days);
                EXPECT_EQ(dates->days->first, c.first);
                EXPECT_EQ(dates->days->second, c.last);
                EXPECT_EQ(dates->text, QString::fromUtf8(c.text));
            }
        }
    }
}

// The shared files' events that give a DURATION: read as the independent library reads
// them, or refused with the reason.
TEST(EventDateText, TheSharedFilesDurations)
{
    // Directory of the shared calendar files, taken from the build's shared-directory macro.
    const QString dir = QStringLiteral(VELMARINE_SHARED_DIR "/ical-corpus/robustness/");
    QFile example(dir + QStringLiteral("rfc_7265_appendix_example_2_ical.ics"));
    QFile impractical(dir + QStringLiteral("invalid_duration.ics"));
    // Both files must open, or the whole test is skipped, so a build without the shared files
    // reports a skip rather than a failure.
    if (!example.open(QIODevice::ReadOnly) || !impractical.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "calendar files not found at " << dir.toStdString();
    // This file holds two events whose zone comes from its own VTIMEZONE list, passed below with
    // each event.
    const auto calendar = ICParser::parseCalendar(ICParser::normalizedLineEnds(QString::fromUtf8(example.readAll())));
    ASSERT_TRUE(calendar);
    ASSERT_EQ(calendar->events.size(), 2);
    // 12:00 and 14:00 in New York's winter, for an hour each.
    const std::pair<QDateTime, QDateTime> expected[] = {{utc(2006, 1, 2, 17), utc(2006, 1, 2, 18)},
                                                        {utc(2006, 1, 4, 19), utc(2006, 1, 4, 20)}};
    // Worked values: 12:00 at New York's winter offset -05:00 is 17:00 UTC, and one hour later is
    // 18:00 UTC. 14:00 on 4 January is 19:00 to 20:00 UTC.
    for (int i = 0; i < 2; ++i) {
        const auto dates = ICSParser::eventDateText(calendar->events[i], calendar->timeZones);
        ASSERT_TRUE(dates);
        EXPECT_EQ(dates->start, expected[i].first);
        EXPECT_EQ(dates->end, expected[i].second);
    }
    // The second file's single event has a duration that puts its end past the range. It must be
    // refused with the same out-of-range reason as the constructed cases.
    const auto tooLong =
        ICParser::parseCalendar(ICParser::normalizedLineEnds(QString::fromUtf8(impractical.readAll())));
    ASSERT_TRUE(tooLong && tooLong->events.size() == 1);
    QString whyNot;
    EXPECT_FALSE(ICSParser::eventDateText(tooLong->events.front(), tooLong->timeZones, &whyNot));
    EXPECT_EQ(whyNot,
              QStringLiteral("Ses dates tombent hors des années 1 à 9999 : le planning ne peut pas les enregistrer."));
}

// An event gives dates only with a readable start and either an end or a duration. Each call here
// lacks one of these, or has its end before its start.
TEST(EventDateText, NoDatesWithoutAReadableStartAndEnd)
{
    // A start alone gives no dates, and neither does an end alone.
    EXPECT_FALSE(ICSParser::eventDateText(event({"DTSTART:20270120T130000Z"})));
    EXPECT_FALSE(ICSParser::eventDateText(event({"DTEND:20270120T130000Z"})));
    // A floating time is not read.
    EXPECT_FALSE(ICSParser::eventDateText(event({"DTSTART:20270120T130000", "DTEND:20270120T140000"})));
    // An event with no date properties at all gives no result.
    EXPECT_FALSE(ICSParser::eventDateText(event({"SUMMARY:rien"})));
    // An end before the start.
    EXPECT_FALSE(ICSParser::eventDateText(event({"DTSTART:20270120T110000Z", "DTEND:20270120T100000Z"})));
    // The start and end name the same zone in two ways, so 11:00 to 10:00 Paris time is still an
    // end before the start.
    EXPECT_FALSE(ICSParser::eventDateText(
        event({"DTSTART;TZID=Europe/Paris:20270120T110000", "DTEND;TZID=Romance Standard Time:20270120T100000"})));
    // An end equal to the start is accepted: zero length is allowed, while a negative length is
    // not.
    EXPECT_TRUE(ICSParser::eventDateText(event({"DTSTART:20270120T110000Z", "DTEND:20270120T110000Z"})));
}

} // namespace
