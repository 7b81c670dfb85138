// Where the import places an invitation's times whose TZID the zone database does not list:
// one-word names with and without the file's own zone, zones written with their history,
// POSIX rule texts, the order of the look-ups, and a zone that gives no usable offset.

#include "icsparser.h"
#include "testsupport.h"

#include <QTimeZone>

using iCalendarParser::ICParser;

namespace {

// The United States' Eastern rules as a mail program writes them, under a TZID of its own.
QString easternToday(const char *tzid)
{
    // The rules give the familiar Eastern pattern: DAYLIGHT goes from -0500 to -0400 on the second
    // Sunday of March, STANDARD goes back on the first Sunday of November, and both start in 1601,
    // so the yearly rules cover every later year.
    return QStringLiteral("BEGIN:VTIMEZONE\nTZID:%1\n"
                          "BEGIN:STANDARD\nDTSTART:16010101T020000\nTZOFFSETFROM:-0400\nTZOFFSETTO:-0500\n"
                          "RRULE:FREQ=YEARLY;INTERVAL=1;BYDAY=1SU;BYMONTH=11\nEND:STANDARD\n"
                          "BEGIN:DAYLIGHT\nDTSTART:16010101T020000\nTZOFFSETFROM:-0500\nTZOFFSETTO:-0400\n"
                          "RRULE:FREQ=YEARLY;INTERVAL=1;BYDAY=2SU;BYMONTH=3\nEND:DAYLIGHT\nEND:VTIMEZONE\n")
        .arg(QString::fromLatin1(tzid));
}

// A United States zone with the rules of 1967 to 2006 written first, as older calendar
// programs write it, then those of 2007; `standard` and `daylight` are its offsets, `utc`
// the UTC hours of 02:00 standard time and of 02:00 summer time, for the UNTIL values.
QString usWithHistory(const char *tzid, const char *standard, const char *daylight, const char *utcStandard,
                      const char *utcDaylight)
{
    // Builds one observance. `toSummer` picks the direction: a DAYLIGHT block reads TZOFFSETFROM
    // standard and TZOFFSETTO daylight, a STANDARD block the reverse. `lines` must end with a
    // newline, since END follows it directly.
    const auto block = [&](const char *kind, bool toSummer, const QString &lines) {
        return QStringLiteral("BEGIN:%1\nTZOFFSETFROM:%2\nTZOFFSETTO:%3\n%4END:%1\n")
            .arg(QString::fromLatin1(kind), QString::fromLatin1(toSummer ? standard : daylight),
                 QString::fromLatin1(toSummer ? daylight : standard), lines);
    };
    // UNTIL values are in UTC. Each DAYLIGHT rule stops at 02:00 standard time and each STANDARD
    // rule at 02:00 summer time. For Eastern, 02:00 at -0500 is 070000Z and 02:00 at -0400 is
    // 060000Z.
    const QString s = QString::fromLatin1(utcStandard);
    const QString d = QString::fromLatin1(utcDaylight);
    // The observances cover 1967–1973, the 1974 and 1975 onsets given by DTSTART and RDATE,
    // 1976–1986, 1987–2006, and then the open-ended 2007 rules for both halves of the year.
    return QStringLiteral("BEGIN:VTIMEZONE\nTZID:") + QString::fromLatin1(tzid) + u'\n' +
           block("DAYLIGHT", true,
                 "DTSTART:19670430T020000\nRRULE:FREQ=YEARLY;BYMONTH=4;BYDAY=-1SU;UNTIL=19730429T" + s + "Z\n") +
           block("DAYLIGHT", true, "DTSTART:19740106T020000\nRDATE:19750223T020000\n") +
           block("DAYLIGHT", true,
                 "DTSTART:19760425T020000\nRRULE:FREQ=YEARLY;BYMONTH=4;BYDAY=-1SU;UNTIL=19860427T" + s + "Z\n") +
           block("DAYLIGHT", true,
                 "DTSTART:19870405T020000\nRRULE:FREQ=YEARLY;BYMONTH=4;BYDAY=1SU;UNTIL=20060402T" + s + "Z\n") +
           block("STANDARD", false,
                 "DTSTART:19671029T020000\nRRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU;UNTIL=20061029T" + d + "Z\n") +
           block("DAYLIGHT", true, QStringLiteral("DTSTART:20070311T020000\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=2SU\n")) +
           block("STANDARD", false,
                 QStringLiteral("DTSTART:20071104T020000\nRRULE:FREQ=YEARLY;BYMONTH=11;BYDAY=1SU\n")) +
           QStringLiteral("END:VTIMEZONE\n");
}

// A zone of a fixed offset.
QString fixedZone(const char *tzid, const char *offset)
{
    // TZOFFSETFROM and TZOFFSETTO hold the same value, so the zone has no transitions and every
    // time maps with that one offset.
    return QStringLiteral("BEGIN:VTIMEZONE\nTZID:%1\nBEGIN:STANDARD\nDTSTART:16010101T000000\nTZOFFSETFROM:%2\n"
                          "TZOFFSETTO:%2\nEND:STANDARD\nEND:VTIMEZONE\n")
        .arg(QString::fromLatin1(tzid), QString::fromLatin1(offset));
}

// The dates of the one event of a file holding `zones`, from `start` to `end` in `tzid`.
std::optional<ICSParser::EventDates> datesOf(const QString &zones, const char *tzid, const char *start, const char *end)
{
    // The zone blocks go between the calendar header and the event, and the same TZID labels both
    // DTSTART and DTEND.
    const QString text =
        QStringLiteral("BEGIN:VCALENDAR\nPRODID:-//Test//Import//FR\n") + zones +
        QStringLiteral("BEGIN:VEVENT\nDTSTART;TZID=%1:%2\nDTEND;TZID=%1:%3\nEND:VEVENT\nEND:VCALENDAR\n")
            .arg(QString::fromLatin1(tzid), QString::fromLatin1(start), QString::fromLatin1(end));
    // Line ends are normalized before parsing, so the builders' plain \n texts are read the way
    // the import reads a file.
    const auto calendar = ICParser::parseCalendar(ICParser::normalizedLineEnds(text));
    // A failed parse, or any count other than one event, fails the test here and returns nullopt;
    // the callers' ASSERT_TRUE then stops on it.
    if (!calendar || calendar->events.size() != 1) {
        ADD_FAILURE() << "expected one event";
        return std::nullopt;
    }
    // The file's own VTIMEZONEs are passed along, so the result shows whether a TZID is resolved
    // through them.
    return ICSParser::eventDateText(calendar->events.front(), calendar->timeZones);
}

TEST(EventZones, OneWordTzidsArePlacedByTheFilesZoneOrInTheDevicesWithALine)
{
    // A case gives the zone blocks, the TZID both dates carry, and either the expected UTC start
    // or nothing; nothing means the wall time is read in the device's zone and the diagnostic line
    // is printed.
    struct Case {
        const char *name;
        QString zones;
        const char *tzid;
        std::optional<QDateTime> start; // nothing: read in the device's zone, as written
        const char *line;               // the diagnostic line, or nothing
    };
    // 20 January 2026, 09:00 to 10:00 as written.
    const Case cases[] = {
        {"Eastern with the file's zone: 15:00 in Paris", easternToday("Eastern"), "Eastern", utc(2026, 1, 20, 14),
         nullptr},
        {"MyTimezone with the file's zone", fixedZone("MyTimezone", "+0530"), "MyTimezone", utc(2026, 1, 20, 3, 30),
         nullptr},
        {"Eastern without a zone", QString(), "Eastern", std::nullopt,
         "⚠️ Fuseau horaire « Eastern » inconnu : heure lue dans le fuseau de l'appareil"},
        {"MyTimezone with another TZID's zone", fixedZone("Other", "+0530"), "MyTimezone", std::nullopt,
         "⚠️ Fuseau horaire « MyTimezone » inconnu : heure lue dans le fuseau de l'appareil"},
        {"a POSIX rule text", QString(), "CET-1CEST,M3.5.0,M10.5.0/3", utc(2026, 1, 20, 8), nullptr},
        {"a fixed POSIX offset", QString(), "XYZ3", utc(2026, 1, 20, 12), nullptr},
        // The order of the look-ups: the zone database, a Windows name, the file's zone, POSIX.
        {"a listed zone before the file's zone of that name", fixedZone("America/New_York", "+0000"),
         "America/New_York", utc(2026, 1, 20, 14), nullptr},
        {"a link of the zone database before the file's zone", fixedZone("US/Eastern", "+0000"), "US/Eastern",
         utc(2026, 1, 20, 14), nullptr},
        {"a Windows name before the file's zone", fixedZone("Eastern Standard Time", "+0000"), "Eastern Standard Time",
         utc(2026, 1, 20, 14), nullptr},
        {"the file's zone before a POSIX reading", fixedZone("XYZ3", "+0100"), "XYZ3", utc(2026, 1, 20, 8), nullptr},
    };
    // Worked offsets: 09:00 at -0500 is 14:00Z, and 09:00 at +0530 is 03:30Z. 'CET-1' reads as
    // +01:00, so 08:00Z. 'XYZ3' read as a POSIX text is three hours west, so 12:00Z, but the
    // file's XYZ3 block at +0100 gives 08:00Z, which is how the last case tells the two look-ups
    // apart. The database cases' fixed +0000 blocks would give 09:00Z, so getting 14:00Z shows the
    // database name won.
    for (const Case &c : cases) {
        // Names the case in any failure reported inside the device-zone loop below.
        SCOPED_TRACE(c.name);
        // The body runs under each device zone the support provides, so an expectation that held
        // in only one zone would fail.
        inEachDeviceZone([&] {
            // Created inside the lambda, so it collects only the lines printed during this zone's
            // run.
            CapturedLines printed;
            const auto dates = datesOf(c.zones, c.tzid, "20260120T090000", "20260120T100000");
            // Stops this zone's run if datesOf already failed, before dereferencing the optional.
            ASSERT_TRUE(dates);
            // Cases without a start expect 09:00 on the device's own clock, which is a different
            // UTC instant in each device zone.
            const QDateTime start = c.start.value_or(local(2026, 1, 20, 9));
            EXPECT_EQ(dates->start, start) << dates->start.toString(Qt::ISODate).toStdString();
            // Every case runs 09:00 to 10:00 in one zone, so the end is always one hour after the
            // start.
            EXPECT_EQ(dates->end, start.addSecs(3600));
            // The diagnostic is expected exactly twice, and both DTSTART and DTEND carry the
            // unresolved TZID.
            if (c.line)
                EXPECT_EQ(printed.lines(), QStringList(2, QString::fromUtf8(c.line)));
            else
                EXPECT_TRUE(printed.lines().isEmpty()) << printed.lines().join(u'|').toStdString();
        });
    }
}

TEST(EventZones, ZonesWrittenWithTheirHistoryFollowTheirLatestRules)
{
    struct Case {
        QString zones;
        const char *tzid, *start, *end;
        const char *iana;    // the zone the rules are of
        const char *inParis; // the start on Paris's clocks
    };
    const Case cases[] = {
        {usWithHistory("Eastern", "-0500", "-0400", "070000", "060000"), "Eastern", "20260311T100000",
         "20260311T110000", "America/New_York", "2026-03-11 15:00"},
        {usWithHistory("Pacific", "-0800", "-0700", "100000", "090000"), "Pacific", "20270715T100000",
         "20270715T110000", "America/Los_Angeles", "2027-07-15 19:00"},
        {usWithHistory("Eastern", "-0500", "-0400", "070000", "060000"), "Eastern", "19740215T100000",
         "19740215T110000", "America/New_York", "1974-02-15 15:00"},
        {usWithHistory("Eastern", "-0500", "-0400", "070000", "060000"), "Eastern", "19990404T100000",
         "19990404T110000", "America/New_York", "1999-04-04 16:00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.start);
        // The expected instant is the written wall time placed by the database zone: the date
        // comes from the first eight characters, and the time of day from the pair
        // parseICalDateTime returns.
        const QDateTime expected(*iCalendarParser::parseICalDate(QString::fromLatin1(c.start).first(8)),
                                 iCalendarParser::parseICalDateTime(QString::fromLatin1(c.start))->second,
                                 QTimeZone(c.iana));
        // Checks the expected value against a fixed Paris-clock text, so a zone database lacking
        // that year's history fails here rather than in the comparison with the import. For
        // example, 10:00 in New York on 1974-02-15 falls after that January's onset, so it is
        // 14:00Z and 15:00 in Paris; 1999-04-04 10:00 is after that day's 02:00 onset, so 14:00Z
        // and 16:00 in Paris summer time.
        EXPECT_EQ(expected.toTimeZone(QTimeZone("Europe/Paris")).toString(QStringLiteral("yyyy-MM-dd HH:mm")),
                  QString::fromLatin1(c.inParis));
        // The file's rules must agree with the database zone under each device zone.
        inEachDeviceZone([&] {
            const auto dates = datesOf(c.zones, c.tzid, c.start, c.end);
            ASSERT_TRUE(dates);
            // The import must land on the database zone's instant, including 1974, where only the
            // file's 1974 observance puts February in summer time.
            EXPECT_EQ(dates->start, expected.toUTC()) << dates->start.toString(Qt::ISODate).toStdString();
            EXPECT_EQ(dates->end, expected.toUTC().addSecs(3600));
        });
    }
}

// A zone from year 1 whose rules repeat one BYMONTH and one BYMONTHDAY value a thousand times
// each: summer from `summer` (month and day), winter from `winter`.
QString repeatedRules(const char *tzid, std::pair<int, int> summer, std::pair<int, int> winter)
{
    // Repeats one month and one day a thousand times each, so BYMONTH and BYMONTHDAY each hold a
    // thousand identical values that all name one single date.
    const auto rule = [](std::pair<int, int> day) {
        QStringList months, days;
        for (int i = 0; i < 1000; ++i) {
            months.append(QString::number(day.first));
            days.append(QString::number(day.second));
        }
        return QStringLiteral("RRULE:FREQ=YEARLY;BYMONTH=") + months.join(u',') + QStringLiteral(";BYMONTHDAY=") +
               days.join(u',') + u'\n';
    };
    // DTSTART lies in year 1, so the rules span every year from 1 up to the event's year.
    return QStringLiteral("BEGIN:VTIMEZONE\nTZID:") + QString::fromLatin1(tzid) +
           QStringLiteral("\nBEGIN:DAYLIGHT\nDTSTART:00010308T020000\nTZOFFSETFROM:-0500\nTZOFFSETTO:-0400\n") +
           rule(summer) +
           QStringLiteral("END:DAYLIGHT\nBEGIN:STANDARD\nDTSTART:00011101T020000\nTZOFFSETFROM:-0400\n"
                          "TZOFFSETTO:-0500\n") +
           rule(winter) + QStringLiteral("END:STANDARD\nEND:VTIMEZONE\n");
}

TEST(EventZones, HostileRulesArePlacedAtOnceOrSaidAndReadInTheDevicesZone)
{
    struct Case {
        const char *name;
        QString zones;
        const char *tzid, *start;
        std::optional<QDateTime> placed; // nothing: read in the device's zone, said in a line
    };
    // From 8 March, summer time is -0400, so 10:00 on 10 March is 14:00Z, while 10:00 on 6 March,
    // still at -0500, is 15:00Z. 30 February never occurs, so there is no summer onset and 10 June
    // stays at -0500, giving 15:00Z. The last zone's BYDAY ordinal is the one its case name
    // describes, and that zone must give no usable offset.
    const Case cases[] = {
        {"a thousand repeats, summer from 8 March: in summer", repeatedRules("Repeated", {3, 8}, {11, 1}), "Repeated",
         "20260310T100000", utc(2026, 3, 10, 14)},
        {"a thousand repeats, summer from 8 March: before it", repeatedRules("Repeated", {3, 8}, {11, 1}), "Repeated",
         "20260306T100000", utc(2026, 3, 6, 15)},
        {"a thousand repeats of a day no year has: winter since year 1", repeatedRules("Never", {2, 30}, {2, 30}),
         "Never", "20260610T100000", utc(2026, 6, 10, 15)},
        {"an ordinal that overflows when negated",
         QStringLiteral("BEGIN:VTIMEZONE\nTZID:Broken\nBEGIN:DAYLIGHT\nDTSTART:00010308T020000\n"
                        "TZOFFSETFROM:-0500\nTZOFFSETTO:-0400\nRRULE:FREQ=YEARLY;BYMONTH=3;"
                        "BYDAY=-9223372036854775808SU\nEND:DAYLIGHT\nEND:VTIMEZONE\n"),
         "Broken", "20260310T100000", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        inEachDeviceZone([&] {
            CapturedLines printed;
            QString end = QString::fromLatin1(c.start);
            // Positions 9 and 10 hold the hour, so 20260310T100000 becomes 20260310T110000, a
            // one-hour event.
            end.replace(9, 2, QStringLiteral("11"));
            const auto dates = datesOf(c.zones, c.tzid, c.start, end.toLatin1().constData());
            ASSERT_TRUE(dates);
            if (c.placed) {
                // A placed start comes with no printed line at all.
                EXPECT_EQ(dates->start, *c.placed);
                EXPECT_TRUE(printed.lines().isEmpty());
            } else {
                // Without a usable offset, the written 10:00 is expected on the device's clock on
                // that date.
                const QDate day = *iCalendarParser::parseICalDate(QString::fromLatin1(c.start).first(8));
                EXPECT_EQ(dates->start, QDateTime(day, QTime(10, 0), Qt::LocalTime));
                // The line names the file's zone and appears twice, once for each of the two dates
                // carrying that TZID.
                EXPECT_EQ(printed.lines(),
                          QStringList(2, QStringLiteral("⚠️ Fuseau horaire « ") + QString::fromLatin1(c.tzid) +
                                             QStringLiteral(" » du fichier sans décalage utilisable : heure lue "
                                                            "dans le fuseau de l'appareil")));
            }
        });
    }
}

TEST(EventZones, TheLineShowsAZoneNameSafely)
{
    CapturedLines printed;
    // The TZID is quoted and holds an escape character followed by a terminal sequence.
    const auto dates = datesOf(QString(), "\"No\x1b[2JZone\"", "20260120T090000", "20260120T100000");
    ASSERT_TRUE(dates);
    // Asserted first, since front() on an empty list is undefined.
    ASSERT_FALSE(printed.lines().isEmpty());
    EXPECT_EQ(printed.lines().front(),
              QStringLiteral(
                  "⚠️ Fuseau horaire « No\\u{1b}[2JZone » inconnu : heure lue dans le fuseau de l'appareil"));
}

} // namespace
