// An invitation's dates as the import shows and writes them: the French text on one day and
// over several, the correction of a Windows zone name, and events without readable dates.

#include "icsparser.h"
#include "testsupport.h"

#include <QDir>
#include <QTimeZone>

using iCalendarParser::ICEvent;
using iCalendarParser::ICParser;

namespace {

ICEvent event(std::initializer_list<const char *> lines)
{
    QString text = QStringLiteral("BEGIN:VCALENDAR\r\nPRODID:-//Test//Import//FR\r\nBEGIN:VEVENT\r\n");
    for (const char *line : lines)
        text += QString::fromUtf8(line) + QStringLiteral("\r\n");
    text += QStringLiteral("END:VEVENT\r\nEND:VCALENDAR\r\n");
    const auto calendar = ICParser::parseCalendar(text);
    if (!calendar || calendar->events.size() != 1) {
        ADD_FAILURE() << "expected one event";
        return {};
    }
    return calendar->events.front();
}

struct DatesCase {
    const char *name;
    const char *zone; // the device's
    std::initializer_list<const char *> lines;
    QDateTime start, end; // in UTC
    const char *text;
};

TEST(EventDateText, TextsOnOneDayAndOverSeveralInTheDevicesZone)
{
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
        {"all-day values are midnights of the device",
         "America/New_York",
         {"DTSTART;VALUE=DATE:20270122", "DTEND;VALUE=DATE:20270125"},
         utc(2027, 1, 22, 5),
         utc(2027, 1, 25, 5),
         "du vendredi 22 janvier 2027 à 00:00\nau  lundi 25 janvier 2027 à 00:00"},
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
    for (const DatesCase &c : cases) {
        SCOPED_TRACE(c.name);
        ScopedTimeZone zone(c.zone);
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

QDateTime instantOf(const ZonedTime &t)
{
    const QDateTime instant = QDateTime::fromString(QString::fromLatin1(t.clock), Qt::ISODate);
    // The offset written in the table is the one the zone database gives at that instant.
    EXPECT_EQ(instant.toTimeZone(QTimeZone(t.zone)).toString(Qt::ISODate), QString::fromLatin1(t.clock)) << t.zone;
    return instant.toUTC();
}

TEST(EventDateText, WindowsZoneNamesPlaceEachDateInItsOwnZoneAlsoOnClockChangeNights)
{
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
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QDateTime start = instantOf(c.start);
        const QDateTime end = instantOf(c.end);
        for (const char *device : {"Europe/Paris", "America/New_York", "Asia/Tokyo"}) {
            SCOPED_TRACE(device);
            ScopedTimeZone zone(device);
            const auto dates = ICSParser::eventDateText(event(c.lines));
            ASSERT_TRUE(dates);
            EXPECT_EQ(dates->start, start) << dates->start.toString(Qt::ISODate).toStdString();
            EXPECT_EQ(dates->end, end) << dates->end.toString(Qt::ISODate).toStdString();
        }
    }
}

TEST(EventDateText, NoDatesWithoutAReadableStartAndEnd)
{
    EXPECT_FALSE(ICSParser::eventDateText(event({"DTSTART:20270120T130000Z"})));
    EXPECT_FALSE(ICSParser::eventDateText(event({"DTEND:20270120T130000Z"})));
    // A floating time is not read.
    EXPECT_FALSE(ICSParser::eventDateText(event({"DTSTART:20270120T130000", "DTEND:20270120T140000"})));
    EXPECT_FALSE(ICSParser::eventDateText(event({"SUMMARY:rien"})));
    // An end before the start.
    EXPECT_FALSE(ICSParser::eventDateText(event({"DTSTART:20270120T110000Z", "DTEND:20270120T100000Z"})));
    EXPECT_FALSE(ICSParser::eventDateText(
        event({"DTSTART;TZID=Europe/Paris:20270120T110000", "DTEND;TZID=Romance Standard Time:20270120T100000"})));
    EXPECT_TRUE(ICSParser::eventDateText(event({"DTSTART:20270120T110000Z", "DTEND:20270120T110000Z"})));
}

} // namespace
