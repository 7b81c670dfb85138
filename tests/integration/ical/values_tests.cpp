// Parameters, date-times, attendees, recurrence rules and time zones. This program runs
// under Europe/Paris and America/New_York: values read in the device's zone are compared
// with local(), those in a named zone or UTC with fixed instants.

#include "icaltest.h"

#include <QLocale>

using namespace iCalendarParser;

TEST(Parameters, CutAtSemicolonsAndEqualSignsOutsideQuotesAndQuotedValuesReadAsTheirContent)
{
    struct Case {
        const char *name;
        std::initializer_list<std::pair<const char *, const char *>> parameters;
    };
    // Each piece between semicolons holding "=" gives a parameter, the first piece too, so
    // "TZID=Romance Standard Time" alone yields TZID; pieces without "=" such as "C" or "DTSTART",
    // and empty pieces, give none. The value ends at the next "=" outside quotes, so "B=1=2" keeps
    // "1", and an empty name or value is kept as it is.
    const Case cases[] = {
        {"DTSTART;TZID=Europe/Paris", {{"TZID", "Europe/Paris"}}},
        {"DTSTART", {}},
        {"A;B=1=2;C;D=\"x;y\"", {{"B", "1"}, {"D", "x;y"}}},
        {"ATTENDEE;CN=\"Roux, Camille\";ROLE=CHAIR", {{"CN", "Roux, Camille"}, {"ROLE", "CHAIR"}}},
        {"ATTENDEE;CN=\"Martin, Élise: RH; Paris\";RSVP=TRUE", {{"CN", "Martin, Élise: RH; Paris"}, {"RSVP", "TRUE"}}},
        {"DTSTART;TZID=\"Eastern Standard Time\"", {{"TZID", "Eastern Standard Time"}}},
        {"X;P=\"a=b\";Q=\"\"", {{"P", "a=b"}, {"Q", ""}}},
        // Several quoted values: each without its quotes, the commas between them kept.
        {"ATTENDEE;MEMBER=\"mailto:a@x.example\",\"mailto:b@x.example\"",
         {{"MEMBER", "mailto:a@x.example,mailto:b@x.example"}}},
        // A quote never closed quotes nothing.
        {"X;P=\"a;Q=1", {{"P", "\"a"}, {"Q", "1"}}},
        {"X;E=;=v;;", {{"E", ""}, {"", "v"}}},
        {"TZID=Romance Standard Time", {{"TZID", "Romance Standard Time"}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QList<ICParameter> expected;
        for (const auto &[n, v] : c.parameters)
            expected.append({QString::fromUtf8(n), QString::fromUtf8(v)});
        // The whole list is compared, so order and count matter.
        EXPECT_EQ(icalParameters(QString::fromUtf8(c.name)), expected);
    }
    // One surrounding pair of quotes is removed; a single quote is both first and last character
    // and stays.
    EXPECT_EQ(unquoted(u"\"Léa Martin\""), u"Léa Martin");
    EXPECT_EQ(unquoted(u"plain"), u"plain");
    EXPECT_EQ(unquoted(u"\""), u"\"");
}

TEST(Parameters, AColonInsideQuotesDoesNotEndTheName)
{
    struct Case {
        const char *line;
        const char *name;
        const char *value;
    };
    // Quoted parameters may hold ":" and the value is all that follows the first colon outside
    // quotes, so a mailto: value and a "(UTC+01:00)" zone name both come through; quotes in the
    // value part change nothing.
    const Case cases[] = {
        {"ATTENDEE;CN=\"Martin, Élise: RH; Paris\";RSVP=TRUE:mailto:elise@7tisserans.example",
         "ATTENDEE;CN=\"Martin, Élise: RH; Paris\";RSVP=TRUE", "mailto:elise@7tisserans.example"},
        {"DTSTART;TZID=\"(UTC+01:00) Brussels\":20260306T090000", "DTSTART;TZID=\"(UTC+01:00) Brussels\"",
         "20260306T090000"},
        {"DESCRIPTION:Il a dit \"voir : ici\"", "DESCRIPTION", "Il a dit \"voir : ici\""},
        // A quote never closed: the first colon ends the name, as without quoting.
        {"X-A;P=\"open:value", "X-A;P=\"open", "value"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        // Each line is unfolded on its own and must give exactly one property.
        const ICPropertyLines lines = ICParser::unfoldLines(QString::fromUtf8(c.line));
        ASSERT_EQ(lines.size(), 1);
        EXPECT_EQ(lines[0].name(), QString::fromUtf8(c.name));
        EXPECT_EQ(lines[0].value(), QString::fromUtf8(c.value));
    }
}

TEST(Parameters, ValueTypeAndZoneComeFromTheFirstExactParameter)
{
    // VALUE=DATE counts only in upper case, in the first VALUE parameter and under an upper-case
    // parameter name; anything else, or no VALUE, means a date-time.
    EXPECT_EQ(icalValueType(u"DTSTART;VALUE=DATE"), DateTimeType::date);
    EXPECT_EQ(icalValueType(u"DTSTART;VALUE=date"), DateTimeType::dateTime);
    EXPECT_EQ(icalValueType(u"DTSTART;VALUE=DATE-TIME"), DateTimeType::dateTime);
    EXPECT_EQ(icalValueType(u"DTSTART;VALUE=DATE-TIME;VALUE=DATE"), DateTimeType::dateTime);
    EXPECT_EQ(icalValueType(u"DTSTART;value=DATE"), DateTimeType::dateTime);
    EXPECT_EQ(icalValueType(u"DTSTART"), DateTimeType::dateTime);
    // TZID is likewise the first one, and a lower-case "tzid" is not found.
    EXPECT_EQ(icalTimeZoneId(u"DTSTART;TZID=A;TZID=B"), u"A");
    EXPECT_FALSE(icalTimeZoneId(u"DTSTART;tzid=A").has_value());
}

TEST(DateTimes, ReadTheFourFormsInTheirZones)
{
    struct Case {
        const char *name;
        const char *value;
        std::optional<ICDateTime> expected;
    };
    const auto paris = QStringLiteral("Europe/Paris");
    // Worked instants: Paris is UTC+1 in January and UTC+2 in July, so 10:00 gives 09:00 and 08:00
    // UTC; New York at UTC−5 gives 15:00; Calcutta at +5:30 gives 04:30; Etc/GMT+11 is UTC−11 by
    // the POSIX sign rule, giving 21:00. A "Z" value under a TZID, or a bare value with no TZID,
    // is refused.
    const Case cases[] = {
        // TZID and date-time: the wall-clock time in that zone.
        {"DTSTART;TZID=Europe/Paris", "20240115T100000", ICDateTime::fromDateTime(utc(2024, 1, 15, 9), paris)},
        {"DTSTART;TZID=Europe/Paris", "20240715T100000", ICDateTime::fromDateTime(utc(2024, 7, 15, 8), paris)},
        {"DTSTART;TZID=America/New_York", "20240115T100000",
         ICDateTime::fromDateTime(utc(2024, 1, 15, 15), QStringLiteral("America/New_York"))},
        {"DTSTART;TZID=Asia/Calcutta", "20240115T100000",
         ICDateTime::fromDateTime(utc(2024, 1, 15, 4, 30), QStringLiteral("Asia/Calcutta"))},
        {"DTSTART;TZID=Etc/GMT+11", "20240115T100000",
         ICDateTime::fromDateTime(utc(2024, 1, 15, 21), QStringLiteral("Etc/GMT+11"))},
        // No TZID: UTC, and the "Z" is required.
        {"DTSTART", "20240115T100000Z", ICDateTime::fromDateTime(utc(2024, 1, 15, 10))},
        {"DTSTART", "20240115T100000", std::nullopt},
        {"DTSTART;TZID=Europe/Paris", "20240115T100000Z", std::nullopt},
        // Day values: midnight in the device's zone, whatever their TZID, so that the device's
        // day is the day written; never a tzId.
        {"DTSTART;VALUE=DATE", "20240115", ICDateTime::fromDate(local(2024, 1, 15))},
        {"DTSTART;VALUE=DATE;TZID=America/New_York", "20240115", ICDateTime::fromDate(local(2024, 1, 15))},
        {"DTSTART;TZID=Asia/Tokyo;VALUE=DATE", "20240115", ICDateTime::fromDate(local(2024, 1, 15))},
        {"DTSTART;VALUE=DATE;TZID=Pacific/Kiritimati", "20240115", ICDateTime::fromDate(local(2024, 1, 15))},
        {"DTSTART;VALUE=DATE;TZID=Romance Standard Time", "20240115", ICDateTime::fromDate(local(2024, 1, 15))},
        {"DTSTART;VALUE=date", "20240115", std::nullopt},
        {"DTSTART;VALUE=DATE", "20240115T100000Z", std::nullopt},
        // A name the system does not know: the wall-clock time in the device's zone, and
        // the text is kept for the caller.
        {"DTSTART;TZID=Romance Standard Time", "20240115T100000",
         ICDateTime::fromDateTime(local(2024, 1, 15, 10), QStringLiteral("Romance Standard Time"))},
        // A quoted TZID is its content.
        {"DTSTART;TZID=\"Europe/Paris\"", "20240115T100000", ICDateTime::fromDateTime(utc(2024, 1, 15, 9), paris)},
        {"DTSTART;TZID=\"Asia/Tokyo\"", "20240715T100000",
         ICDateTime::fromDateTime(utc(2024, 7, 15, 1), QStringLiteral("Asia/Tokyo"))},
        {"DTSTART;TZID=\"Romance Standard Time\"", "20240115T100000",
         ICDateTime::fromDateTime(local(2024, 1, 15, 10), QStringLiteral("Romance Standard Time"))},
        {"DTSTART;TZID=", "20240115T100000", ICDateTime::fromDateTime(local(2024, 1, 15, 10), QString())},
        // Only fixed ASCII digits of real dates and times.
        {"DTSTART", "20240230T100000Z", std::nullopt},
        {"DTSTART", "20241301T100000Z", std::nullopt},
        {"DTSTART", "20240115T240000Z", std::nullopt},
        {"DTSTART", "20240115T106000Z", std::nullopt},
        {"DTSTART", "20240115T100060Z", std::nullopt},
        {"DTSTART", "00000115T100000Z", std::nullopt},
        {"DTSTART", "2024115T100000Z", std::nullopt},
        {"DTSTART", "20240115T1000Z", std::nullopt},
        {"DTSTART", "20240115t100000Z", std::nullopt},
        {"DTSTART", "20240115T100000z", std::nullopt},
        {"DTSTART", "20240115 100000Z", std::nullopt},
        {"DTSTART", " 20240115T100000Z", std::nullopt},
        {"DTSTART", "+2024015T100000Z", std::nullopt},
        {"DTSTART",
         "\xd9\xa2\xd9\xa0\xd9\xa2\xd9\xa4"
         "0115T100000Z",
         std::nullopt}, // Arabic-Indic 2024
        {"DTSTART;VALUE=DATE",
         "\xef\xbc\x92\xef\xbc\x90\xef\xbc\x92\xef\xbc\x94"
         "0115",
         std::nullopt}, // fullwidth
        {"DTSTART", "19700101T000000Z", ICDateTime::fromDateTime(utc(1970, 1, 1))},
        {"DTSTART", "16010101T030000Z", ICDateTime::fromDateTime(utc(1601, 1, 1, 3))},
        {"DTSTART", "99991231T235959Z", ICDateTime::fromDateTime(utc(9999, 12, 31, 23, 59, 59))},
    };
    // The strict cases refuse year 0, month 13, hour 24, minute or second 60, 30 February, short
    // fields, lower-case "t" or "z", blanks, a sign and non-ASCII digits, while 1601 and 9999 are
    // read. Lower-case "date" reads as a date-time, so a bare day fails.
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << ":" << c.value);
        const auto read = ICDateTime::fromProperty(QString::fromUtf8(c.name), QString::fromUtf8(c.value));
        // Presence must match before fields are compared, so a refused value is never
        // dereferenced.
        ASSERT_EQ(read.has_value(), c.expected.has_value());
        if (read) {
            EXPECT_EQ(read->date, c.expected->date);
            // Every read instant carries a UTC time spec, whatever zone it was written in; the
            // zone is kept only in tzId.
            EXPECT_EQ(read->date.timeSpec(), Qt::UTC);
            EXPECT_EQ(read->type, c.expected->type);
            EXPECT_EQ(read->tzId, c.expected->tzId);
        }
    }
}

TEST(DateTimes, DigitsAreReadTheSameWhateverTheUsersLocale)
{
    // The default locale is saved and put back after the loop; the checks use EXPECT, not ASSERT,
    // so a failure still reaches the restore and later tests keep their locale.
    const QLocale previous;
    for (const auto &locale : {QLocale(QLocale::Arabic, QLocale::Egypt), QLocale(QLocale::Thai, QLocale::Thailand),
                               QLocale(QLocale::Persian, QLocale::Iran)}) {
        QLocale::setDefault(locale);
        SCOPED_TRACE(locale.name().toStdString());
        EXPECT_EQ(ICDateTime::fromProperty(u"DTSTART", u"20240115T100000Z"),
                  ICDateTime::fromDateTime(utc(2024, 1, 15, 10)));
        EXPECT_EQ(ICDateTime::fromProperty(u"DTSTART;VALUE=DATE", u"20240115"),
                  ICDateTime::fromDate(local(2024, 1, 15)));
    }
    QLocale::setDefault(previous);
}

TEST(DateTimes, ClockChangesResolveToTheFirstOccurrenceOrMoveForward)
{
    struct Case {
        const char *zone;
        const char *value;
        QDateTime expected;
    };
    // Paris skips 02:00 to 03:00 on 31 March 2024, so 02:30 moves on to 03:30 CEST, 01:30 UTC; on
    // 27 October 02:30 happens twice and the earlier one, at UTC+2, is 00:30 UTC, while 03:30 is
    // past the change at UTC+1, 02:30 UTC. New York likewise gives 07:30 and 05:30 UTC; Lord
    // Howe's first 01:45, at UTC+11, is 14:45 UTC the day before.
    const Case cases[] = {
        {"Europe/Paris", "20240331T023000", utc(2024, 3, 31, 1, 30)},  // skipped: 03:30 CEST
        {"Europe/Paris", "20241027T023000", utc(2024, 10, 27, 0, 30)}, // repeated: the CEST one
        {"Europe/Paris", "20241027T033000", utc(2024, 10, 27, 2, 30)},
        {"America/New_York", "20240310T023000", utc(2024, 3, 10, 7, 30)},    // skipped: 03:30 EDT
        {"America/New_York", "20241103T013000", utc(2024, 11, 3, 5, 30)},    // repeated: the EDT one
        {"Australia/Lord_Howe", "20240407T014500", utc(2024, 4, 6, 14, 45)}, // half-hour change, repeated
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.zone << " " << c.value);
        const auto read = ICDateTime::fromProperty(QStringLiteral("DTSTART;TZID=") + QString::fromUtf8(c.zone),
                                                   QString::fromUtf8(c.value));
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->date, c.expected);
    }
    // A day whose midnight the device's clocks skip (Santiago moves from 00:00 to 01:00): its
    // first instant, still on that day; a TZID on it changes nothing.
    ScopedTimeZone zone("America/Santiago");
    for (const char16_t *name : {u"DTSTART;VALUE=DATE", u"DTSTART;VALUE=DATE;TZID=Asia/Tokyo"}) {
        const auto santiago = ICDateTime::fromProperty(name, u"20240908");
        ASSERT_TRUE(santiago.has_value());
        // That first instant is 01:00 at UTC−3, 04:00 UTC, and read back in the device's zone it
        // is still 8 September.
        EXPECT_EQ(santiago->date, utc(2024, 9, 8, 4));
        EXPECT_EQ(santiago->date.toLocalTime().date(), QDate(2024, 9, 8));
    }
}

TEST(DateTimes, OnlyZoneShapedNamesAreLookedUp)
{
    // Real names with a sign, a digit, a hyphen, an underscore or three levels are all found.
    for (const char *known : {"Europe/Paris", "UTC", "Etc/GMT+11", "Etc/GMT-14", "America/Argentina/Buenos_Aires",
                              "Asia/Calcutta", "America/Port-au-Prince"}) {
        SCOPED_TRACE(known);
        EXPECT_TRUE(knownTimeZone(QString::fromUtf8(known)).has_value());
    }
    const QString tooLong = QStringLiteral("Europe/") + QString(58, u'A'); // 65 characters
    // Refused: "..", "." and doubled or outer slashes, a leading "-", a backslash, control
    // characters, blanks, a colon, a non-ASCII letter, the empty name, the long name and a
    // well-shaped name no system knows.
    for (const QString &unknown : {QStringLiteral("../../../../etc/passwd"),
                                   QStringLiteral("/dev/zero"),
                                   QStringLiteral("Europe/../Paris"),
                                   QStringLiteral("Europe/./Paris"),
                                   QStringLiteral(".hidden"),
                                   QStringLiteral("-Europe"),
                                   QStringLiteral("Europe/-Paris"),
                                   QStringLiteral("Europe//Paris"),
                                   QStringLiteral("Europe/Paris/"),
                                   QStringLiteral("/Europe/Paris"),
                                   QStringLiteral("Europe\\Paris"),
                                   QStringLiteral("Europe/Paris\n"),
                                   QStringLiteral("Europe/Pa ris"),
                                   QStringLiteral("Romance Standard Time"),
                                   QStringLiteral("UTC+01:00"),
                                   QStringLiteral("Europe/Paris\u0000x"),
                                   QStringLiteral("Europe/Pâris"),
                                   QStringLiteral("No/Such_Zone"),
                                   QString(),
                                   tooLong}) {
        SCOPED_TRACE(unknown.toStdString());
        EXPECT_FALSE(knownTimeZone(unknown).has_value());
        // Each refused name still gives a value: the time as written in the device's zone, the
        // text kept in tzId, hasUnknownZone set and no knownZone.
        const auto read = ICDateTime::fromProperty(QStringLiteral("DTSTART;TZID=") + unknown, u"20270126T100000");
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->date, local(2027, 1, 26, 10));
        EXPECT_EQ(read->tzId, unknown);
        EXPECT_TRUE(read->hasUnknownZone());
        EXPECT_FALSE(read->knownZone().has_value());
    }
    // A known zone comes back as its QTimeZone and is neither unknown nor UTC; only a value read
    // with "Z" reports isUtc.
    const auto paris = ICDateTime::fromProperty(u"DTSTART;TZID=Europe/Paris", u"20270126T100000");
    ASSERT_TRUE(paris.has_value());
    EXPECT_FALSE(paris->hasUnknownZone());
    EXPECT_EQ(paris->knownZone(), QTimeZone("Europe/Paris"));
    EXPECT_FALSE(paris->isUtc());
    EXPECT_TRUE(ICDateTime::fromProperty(u"DTSTART", u"20270126T100000Z")->isUtc());
}

TEST(DateTimes, AnUnknownZoneKeepsTheTimeAsWrittenAlsoWhereTheDevicesClocksSkipIt)
{
    // 02:30 is skipped in New York on 8 March 2026 and in Paris on 29 March 2026: whichever
    // zone this runs in, the instant read there cannot give the written time back.
    for (const auto &[text, day] :
         {std::pair(u"20260308T023000", QDate(2026, 3, 8)), std::pair(u"20260329T023000", QDate(2026, 3, 29))}) {
        const auto read = ICDateTime::fromProperty(u"DTSTART;TZID=Eastern Standard Time", text);
        ASSERT_TRUE(read.has_value());
        // writtenWallClock keeps the day and time as written, which the stored instant cannot give
        // back when the device's clocks skip that hour.
        EXPECT_EQ(read->writtenWallClock, (ICWallClock{day, QTime(2, 30)}));
    }
    // Values placed by the reader itself keep nothing of the kind.
    EXPECT_FALSE(ICDateTime::fromProperty(u"DTSTART;TZID=Europe/Paris", u"20260329T023000")->writtenWallClock);
    EXPECT_FALSE(ICDateTime::fromProperty(u"DTSTART", u"20260329T023000Z")->writtenWallClock);
    EXPECT_FALSE(
        ICDateTime::fromProperty(u"DTSTART;VALUE=DATE;TZID=Eastern Standard Time", u"20260329")->writtenWallClock);
}

TEST(DateTimes, ParsersFollowTheTableOfForms)
{
    using P = ICalDateFormatter::Pattern;
    // With a time, a zone gives zonedDateTime and none gives utcDateTime; without a time it is
    // date whatever the zone.
    EXPECT_EQ(makeICalDateFormatter(std::nullopt, true).pattern(), P::utcDateTime);
    EXPECT_EQ(makeICalDateFormatter(std::nullopt, false).pattern(), P::date);
    EXPECT_EQ(makeICalDateFormatter(u"Europe/Paris", true).pattern(), P::zonedDateTime);
    EXPECT_EQ(makeICalDateFormatter(u"Europe/Paris", false).pattern(), P::date);
    // The named zone is used only when it is known and a time is read; an unknown name, and every
    // date, uses the system zone.
    EXPECT_EQ(makeICalDateFormatter(u"Asia/Tokyo", true).zone(), QTimeZone("Asia/Tokyo"));
    EXPECT_EQ(makeICalDateFormatter(u"Romance Standard Time", true).zone(), QTimeZone::systemTimeZone());
    EXPECT_EQ(makeICalDateFormatter(std::nullopt, false).zone(), QTimeZone::systemTimeZone());
    EXPECT_EQ(makeICalDateFormatter(u"Asia/Tokyo", false).zone(), QTimeZone::systemTimeZone());
    // caseName gives the enumerator's own spelling.
    EXPECT_EQ(caseName(DateTimeType::date), QStringLiteral("date"));
    EXPECT_EQ(caseName(DateTimeType::dateTime), QStringLiteral("dateTime"));
}

TEST(Durations, ReadSignWeeksDaysAndTimeInTheirOrder)
{
    struct Case {
        const char *value;
        std::optional<ICDuration> expected; // sign, weeks, days, hours, minutes, seconds
    };
    const qint64 most = ICDuration::maxNumber;
    // Parts come in the order W, D, then T with H, M, S, each at most once, without fractions,
    // years, months, blanks, an inner sign or non-ASCII digits; one leading "+" or "-" and
    // lower-case letters are accepted. "P", "PT", or a "T" with nothing after it, is refused.
    const Case cases[] = {
        {"P15DT5H0M20S", ICDuration{false, 0, 15, 5, 0, 20}},
        {"P7W", ICDuration{false, 7, 0, 0, 0, 0}},
        {"-PT15M", ICDuration{true, 0, 0, 0, 15, 0}},
        {"+P1D", ICDuration{false, 0, 1, 0, 0, 0}},
        {"PT1H30M", ICDuration{false, 0, 0, 1, 30, 0}},
        {"PT0S", ICDuration{}},
        {"P0D", ICDuration{}},
        {"P1DT12H", ICDuration{false, 0, 1, 12, 0, 0}},
        {"PT90M", ICDuration{false, 0, 0, 0, 90, 0}},
        // Written by some programs, and as clear: weeks with days, hours with seconds alone,
        // letters in lower case.
        {"P1W2DT3H", ICDuration{false, 1, 2, 3, 0, 0}},
        {"PT1H20S", ICDuration{false, 0, 0, 1, 0, 20}},
        {"pt1h30m", ICDuration{false, 0, 0, 1, 30, 0}},
        // Numbers beyond any date stop at the bound, without overflow.
        {"P1000000000000000000W", ICDuration{false, most, 0, 0, 0, 0}},
        {"PT99999999999999999999999999999S", ICDuration{false, 0, 0, 0, 0, most}},
        {"", std::nullopt},
        {"P", std::nullopt},
        {"PT", std::nullopt},
        {"P1DT", std::nullopt},
        {"1D", std::nullopt},
        {"P1", std::nullopt},
        {"PD", std::nullopt},
        {"P1H", std::nullopt},     // hours need the "T"
        {"PT1D", std::nullopt},    // days come before it
        {"PT30M1H", std::nullopt}, // out of order
        {"P1D1D", std::nullopt},   // twice
        {"P2D1W", std::nullopt},   // weeks first
        {"PT1.5H", std::nullopt},  // no fractions
        {"P1Y", std::nullopt},     // no years or months
        {"P1M", std::nullopt},
        {"PT1H ", std::nullopt}, // no blanks
        {" PT1H", std::nullopt},
        {"--PT1H", std::nullopt},
        {"P-1D", std::nullopt},
        {"PTT1H", std::nullopt},
        {"P\u0661D", std::nullopt}, // Arabic-Indic 1
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        // Accepted and refused values are compared alike, as optionals.
        const auto read = ICDuration::fromValue(QString::fromUtf8(c.value));
        EXPECT_EQ(read, c.expected);
    }
    const auto longest = ICDuration::fromValue(u"P1000000000000000000W1000000000000000000DT1000000000000000000H"
                                               u"1000000000000000000M1000000000000000000S");
    ASSERT_TRUE(longest);
    // calendarDays is weeks × 7 + days, so both at the bound give 8 × most; exactSeconds is hours
    // × 3600 + minutes × 60 + seconds, 3661 × most, with weeks and days left out.
    EXPECT_EQ(longest->calendarDays(), 8 * most);
    EXPECT_EQ(longest->exactSeconds(), 3661 * most);
    // Worked: P2W3DT1H1M1S gives 2 × 7 + 3 = 17 days and 3600 + 60 + 1 = 3661 seconds.
    EXPECT_EQ(ICDuration::fromValue(u"P2W3DT1H1M1S")->calendarDays(), 17);
    EXPECT_EQ(ICDuration::fromValue(u"P2W3DT1H1M1S")->exactSeconds(), 3661);
}

TEST(DateTimes, DaysLaterKeepTheWallClockTimeInTheZoneTheValueWasReadIn)
{
    struct Case {
        const char *name;
        const char *value;
        qint64 days;
        QDateTime expected;
    };
    // Paris changes its clocks on 29 March and 25 October 2026.
    const Case cases[] = {
        {"DTSTART;TZID=Europe/Paris", "20260328T100000", 1, utc(2026, 3, 29, 8)},  // 23 hours later
        {"DTSTART;TZID=Europe/Paris", "20261024T100000", 1, utc(2026, 10, 25, 9)}, // 25 hours later
        {"DTSTART;TZID=Europe/Paris", "20260328T100000", 7, utc(2026, 4, 4, 8)},
        {"DTSTART;TZID=Europe/Paris", "20260329T100000", -1, utc(2026, 3, 28, 9)},
        {"DTSTART;TZID=America/New_York", "20260307T233000", 1, utc(2026, 3, 9, 3, 30)},
        {"DTSTART", "20260328T100000Z", 1, utc(2026, 3, 29, 10)}, // UTC days are 24 hours
        {"DTSTART;TZID=Europe/Paris", "99991230T100000", 1, utc(9999, 12, 31, 9)},
    };
    // Worked: 28 March 10:00 in Paris is 09:00 UTC and the next day's 10:00 falls in summer time,
    // 08:00 UTC, 23 hours on; October runs 08:00 to 09:00 UTC, 25 hours. New York's 7 March 23:30
    // EST is 04:30 UTC on the 8th; a day later 23:30 EDT is 03:30 UTC on the 9th.
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << ":" << c.value << " + " << c.days);
        ICReadContext context;
        const auto read = ICDateTime::fromProperty(QString::fromUtf8(c.name), QString::fromUtf8(c.value), context);
        ASSERT_TRUE(read);
        const auto later = read->daysLater(c.days, context);
        ASSERT_TRUE(later);
        EXPECT_EQ(later->date, c.expected);
        // The zone and the value type carry over unchanged.
        EXPECT_EQ(later->tzId, read->tzId);
        EXPECT_EQ(later->type, read->type);
    }
    // A TZID the system does not know: the time as written moves with its day, and the
    // device's reading with it.
    ICReadContext context;
    const auto windows = ICDateTime::fromProperty(u"DTSTART;TZID=Romance Standard Time", u"20260308T023000", context);
    ASSERT_TRUE(windows);
    // 21 days after 8 March is 29 March; the written 02:30 moves with it.
    const auto later = windows->daysLater(21, context);
    ASSERT_TRUE(later);
    EXPECT_EQ(later->writtenWallClock, (ICWallClock{QDate(2026, 3, 29), QTime(2, 30)}));
    // The instant is that wall-clock time placed by wallClockInstant in the system zone, whichever
    // zone the program runs under.
    EXPECT_EQ(later->date, wallClockInstant(QDate(2026, 3, 29), QTime(2, 30), QTimeZone::systemTimeZone()));
    // A day value moves by whole days.
    const auto day = ICDateTime::fromProperty(u"DTSTART;VALUE=DATE", u"20260328", context);
    ASSERT_TRUE(day);
    // Two days after 28 March is midnight on 30 March in the device's zone.
    EXPECT_EQ(day->daysLater(2, context)->date, local(2026, 3, 30));
    // No date beyond QDate's range, and no overflow on the way.
    EXPECT_FALSE(day->daysLater(std::numeric_limits<qint64>::max(), context));
    EXPECT_FALSE(day->daysLater(std::numeric_limits<qint64>::min(), context));
}

TEST(Attendees, ReadNameStatusAddressAndOtherParameters)
{
    struct Case {
        const char *line;
        ICAttendee expected;
    };
    using Map = QMap<QString, QString>;
    // CN gives the name and PARTSTAT the status, both kept out of the map; any other parameter,
    // lower-case "cn" included, goes to nonStandardProperties, which is absent when there is none.
    // A repeated parameter takes the later value, so "Later" and REQ-PARTICIPANT stay and a later
    // "maybe" leaves no status; status values must be upper case.
    const Case cases[] = {
        {"ATTENDEE;CN=Desk;PARTSTAT=ACCEPTED;RSVP=TRUE:mailto:desk",
         {QStringLiteral("Desk"), QStringLiteral("desk"), Map{{QStringLiteral("RSVP"), QStringLiteral("TRUE")}},
          ParticipationStatus::accepted}},
        {"ATTENDEE:mailto:a@b.example", {std::nullopt, QStringLiteral("a@b.example"), std::nullopt, std::nullopt}},
        {"ATTENDEE;PARTSTAT=maybe:x", {std::nullopt, QStringLiteral("x"), std::nullopt, std::nullopt}},
        {"ATTENDEE;PARTSTAT=accepted:x", {std::nullopt, QStringLiteral("x"), std::nullopt, std::nullopt}},
        {"ATTENDEE;PARTSTAT=ACCEPTED;PARTSTAT=maybe:x",
         {std::nullopt, QStringLiteral("x"), std::nullopt, std::nullopt}},
        {"ATTENDEE;PARTSTAT=NEEDS-ACTION:x",
         {std::nullopt, QStringLiteral("x"), std::nullopt, ParticipationStatus::needsAction}},
        {"ATTENDEE;PARTSTAT=DECLINED:x",
         {std::nullopt, QStringLiteral("x"), std::nullopt, ParticipationStatus::declined}},
        {"ATTENDEE;PARTSTAT=TENTATIVE:x",
         {std::nullopt, QStringLiteral("x"), std::nullopt, ParticipationStatus::tenative}},
        {"ATTENDEE;CN=\"Roux, Camille\";CN=Later:x",
         {QStringLiteral("Later"), QStringLiteral("x"), std::nullopt, std::nullopt}},
        // A quoted CN is its content; ":", ";" and "," inside the quotes cut nothing.
        {"ATTENDEE;CN=\"Léa Martin\":x",
         {QStringLiteral("Léa Martin"), QStringLiteral("x"), std::nullopt, std::nullopt}},
        {"ATTENDEE;CN=\"Martin, Élise: RH; Paris\";RSVP=TRUE:mailto:elise@7tisserans.example",
         {QStringLiteral("Martin, Élise: RH; Paris"), QStringLiteral("elise@7tisserans.example"),
          Map{{QStringLiteral("RSVP"), QStringLiteral("TRUE")}}, std::nullopt}},
        {"ATTENDEE;PARTSTAT=ACCEPTED;CN=\"a;b\";EMAIL=\"c:d@x\":mailto:e@x",
         {QStringLiteral("a;b"), QStringLiteral("e@x"), Map{{QStringLiteral("EMAIL"), QStringLiteral("c:d@x")}},
          ParticipationStatus::accepted}},
        {"ATTENDEE;ROLE=CHAIR;ROLE=REQ-PARTICIPANT;X-NUM-GUESTS=0:x",
         {std::nullopt, QStringLiteral("x"),
          Map{{QStringLiteral("ROLE"), QStringLiteral("REQ-PARTICIPANT")},
              {QStringLiteral("X-NUM-GUESTS"), QStringLiteral("0")}},
          std::nullopt}},
        // The scheme in any case; the address keeps its own case.
        {"ATTENDEE:MAILTO:SARAH@MIRASOLENE.EXAMPLE",
         {std::nullopt, QStringLiteral("SARAH@MIRASOLENE.EXAMPLE"), std::nullopt, std::nullopt}},
        {"ATTENDEE:MailTo:Sarah@x", {std::nullopt, QStringLiteral("Sarah@x"), std::nullopt, std::nullopt}},
        {"ATTENDEE:mailto:mailto:x", {std::nullopt, QStringLiteral("x"), std::nullopt, std::nullopt}},
        {"ATTENDEE:mailto:", {std::nullopt, QString(), std::nullopt, std::nullopt}},
        {"ATTENDEE;cn=low:x",
         {std::nullopt, QStringLiteral("x"), Map{{QStringLiteral("cn"), QStringLiteral("low")}}, std::nullopt}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        const ICPropertyLines lines = ICParser::unfoldLines(QString::fromUtf8(c.line));
        ASSERT_EQ(lines.size(), 1);
        const QList<ICAttendee> attendees = parseAttendees(findProperties(u"ATTENDEE", lines));
        ASSERT_EQ(attendees.size(), 1);
        const ICAttendee &a = attendees.front();
        EXPECT_EQ(a.cname, c.expected.cname);
        // The mailto scheme is removed in any case and as often as it repeats; the rest keeps its
        // case, and "mailto:" alone leaves an empty address.
        EXPECT_EQ(a.email, c.expected.email);
        // The address is present in every case, even when empty.
        ASSERT_TRUE(a.email.has_value());
        EXPECT_EQ(a.nonStandardProperties, c.expected.nonStandardProperties);
        EXPECT_EQ(a.participationStatus, c.expected.participationStatus);
    }
    // rawText and participationStatusFromRaw map the enumerator to "TENTATIVE" and back.
    EXPECT_EQ(rawText(ParticipationStatus::tenative), QStringLiteral("TENTATIVE"));
    EXPECT_EQ(participationStatusFromRaw(u"TENTATIVE"), ParticipationStatus::tenative);
}

TEST(RecurrenceRules, ApplyPartsInTheOrderWritten)
{
    using F = ICRRule::Frequency;
    using D = ICRRule::DayOfWeek;
    using Day = ICRRule::Day;
    struct Case {
        const char *value;
        std::optional<ICRRule> expected;
    };
    // Builds the expected rule: frequency f with every other field at its default, then the case's
    // own edits.
    const auto rule = [](F f, auto &&edit) {
        ICRRule r(f);
        edit(r);
        return std::optional<ICRRule>(r);
    };
    // Parts are applied left to right: UNTIL after COUNT clears the count, COUNT after UNTIL
    // clears the until. A day-only or floating UNTIL, or an unreadable COUNT, is skipped and
    // leaves the other standing. FREQ must be present, upper case and known, or no rule is read; a
    // second FREQ is ignored.
    const Case cases[] = {
        {"FREQ=WEEKLY;COUNT=5;UNTIL=20240301T000000Z",
         rule(F::weekly, [](ICRRule &r) { r.setUntil(ICDateTime::fromDateTime(utc(2024, 3, 1))); })},
        {"FREQ=WEEKLY;UNTIL=20240301T000000Z;COUNT=5", rule(F::weekly, [](ICRRule &r) { r.setCount(5); })},
        // A day UNTIL is not read and leaves the COUNT standing; so does a bad COUNT the UNTIL.
        {"FREQ=DAILY;COUNT=4;UNTIL=20240301", rule(F::daily, [](ICRRule &r) { r.setCount(4); })},
        {"FREQ=DAILY;UNTIL=20240301T000000Z;COUNT=x",
         rule(F::daily, [](ICRRule &r) { r.setUntil(ICDateTime::fromDateTime(utc(2024, 3, 1))); })},
        {"FREQ=DAILY;UNTIL=20240301T000000", rule(F::daily, [](ICRRule &) {})},
        {"FREQ=weekly", std::nullopt},
        {"INTERVAL=2", std::nullopt},
        {"FREQ=FORTNIGHTLY", std::nullopt},
        {"", std::nullopt},
        {"FREQ=MONTHLY;BYDAY=1MO,-1FR,XX,TU",
         rule(F::monthly,
              [](ICRRule &r) {
                  // "XX" is dropped; "1MO" is the first Monday, "-1FR" the last Friday, plain "TU"
                  // every Tuesday.
                  r.byDay = QList<Day>{Day::first(D::monday), Day::last(D::friday), Day::every(D::tuesday)};
              })},
        {"FREQ=MONTHLY;BYDAY=+2WE,20SU,XMO,mo,M",
         rule(F::monthly,
              [](ICRRule &r) {
                  // "+2WE" reads as 2 and "20SU" is kept as written; "XMO", lower-case "mo" and
                  // "M" are dropped.
                  r.byDay = QList<Day>{Day(2, D::wednesday), Day(20, D::sunday), Day::every(D::monday)};
              })},
        {"FREQ=WEEKLY;BYDAY=MO,,TU,", rule(F::weekly,
                                           [](ICRRule &r) {
                                               // Empty items between commas are skipped.
                                               r.byDay = QList<Day>{Day::every(D::monday), Day::every(D::tuesday)};
                                           })},
        {"FREQ=WEEKLY;BYDAY=", rule(F::weekly, [](ICRRule &r) { r.byDay = QList<Day>{}; })},
        {"FREQ=YEARLY;BYMONTH=1,a,+3, 4", rule(F::yearly,
                                               [](ICRRule &r) {
                                                   // "a" and " 4" fail, "+3" reads as 3.
                                                   r.byMonth = QList<qint64>{1, 3};
                                               })},
        {"FREQ=YEARLY;BYMONTH=13;BYMONTH=2", rule(F::yearly, [](ICRRule &r) { r.byMonth = QList<qint64>{2}; })},
        {"FREQ=WEEKLY;WKST=SU", rule(F::weekly, [](ICRRule &r) { r.startOfWorkweek = D::sunday; })},
        {"FREQ=WEEKLY;WKST=xx", rule(F::weekly, [](ICRRule &) {})},
        {"FREQ=DAILY;INTERVAL=0", rule(F::daily, [](ICRRule &r) { r.interval = 0; })},
        {"FREQ=DAILY;INTERVAL=two", rule(F::daily, [](ICRRule &) {})},
        {"FREQ=DAILY;FREQ=YEARLY", rule(F::daily, [](ICRRule &) {})},
        {"FREQ=HOURLY;BYSECOND=0,30;BYMINUTE=15;BYHOUR=9,17;BYMONTHDAY=-1;BYYEARDAY=100;BYWEEKNO=20;BYSETPOS=-1",
         rule(F::hourly,
              [](ICRRule &r) {
                  // Every numeric BY list is read the same way, negatives included.
                  r.bySecond = QList<qint64>{0, 30};
                  r.byMinute = QList<qint64>{15};
                  r.byHour = QList<qint64>{9, 17};
                  r.byDayOfMonth = QList<qint64>{-1};
                  r.byDayOfYear = QList<qint64>{100};
                  r.byWeekOfYear = QList<qint64>{20};
                  r.bySetPos = QList<qint64>{-1};
              })},
        {"FREQ=SECONDLY;bycount=3;RSCALE=GREGORIAN;X-NAME=1;BYDAY", rule(F::secondly, [](ICRRule &) {})},
        {"FREQ=MINUTELY;INTERVAL=5=6", rule(F::minutely, [](ICRRule &r) { r.interval = 5; })},
    };
    // "bycount", RSCALE, X-NAME and a BYDAY without "=" are passed over without failing the rule;
    // INTERVAL=0 is kept, "two" leaves the default, and "5=6" keeps 5.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        const auto read = ICRRule::fromValue(QString::fromUtf8(c.value));
        ASSERT_EQ(read.has_value(), c.expected.has_value());
        if (read) {
            // == reports only a bool on failure; the field checks after it print the values that
            // differ.
            EXPECT_TRUE(*read == *c.expected);
            EXPECT_EQ(read->count(), c.expected->count());
            EXPECT_EQ(read->until(), c.expected->until());
            EXPECT_EQ(read->byDay, c.expected->byDay);
            EXPECT_EQ(read->byMonth, c.expected->byMonth);
            EXPECT_EQ(read->interval, c.expected->interval);
        }
    }
}

TEST(RecurrenceRules, CountAndUntilExcludeEachOtherWhenChanged)
{
    ICRRule rule(ICRRule::Frequency::daily);
    rule.setCount(3);
    rule.setUntil(ICDateTime::fromDateTime(utc(2024, 1, 1)));
    // setUntil cleared the count set just before it.
    EXPECT_FALSE(rule.count().has_value());
    rule.setCount(std::nullopt); // an absent value clears nothing else
    EXPECT_TRUE(rule.until().has_value());
    rule.setCount(2);
    // setCount clears the until the same way.
    EXPECT_FALSE(rule.until().has_value());
    rule.setUntil(std::nullopt);
    // Clearing until leaves the count alone.
    EXPECT_EQ(rule.count(), 2);
    // Construction from every field stores what it receives.
    const ICRRule both(std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                       std::nullopt, std::nullopt, 7, ICRRule::Frequency::yearly, 1, std::nullopt,
                       ICDateTime::fromDateTime(utc(2030, 1, 1)));
    EXPECT_EQ(both.count(), 7);
    EXPECT_TRUE(both.until().has_value());
}

TEST(RecurrenceRules, NamesCodesAndWeekdayNumbers)
{
    using D = ICRRule::DayOfWeek;
    // Sunday is 1 through Saturday 7, and rawText with dayOfWeekFromRaw round-trips each day.
    const std::pair<D, int> weekdays[] = {{D::sunday, 1},   {D::monday, 2}, {D::tuesday, 3}, {D::wednesday, 4},
                                          {D::thursday, 5}, {D::friday, 6}, {D::saturday, 7}};
    for (const auto &[day, number] : weekdays) {
        EXPECT_EQ(calendarWeekday(day), number);
        EXPECT_EQ(dayOfWeekFromRaw(rawText(day)), day);
    }
    // caseName gives the enumerator's spelling and rawText the two-letter code; frequencyFromRaw
    // needs the exact upper-case word.
    EXPECT_EQ(caseName(D::thursday), QStringLiteral("thursday"));
    EXPECT_EQ(rawText(D::thursday), QStringLiteral("TH"));
    EXPECT_EQ(caseName(ICRRule::Frequency::weekly), QStringLiteral("weekly"));
    EXPECT_EQ(frequencyFromRaw(u"YEARLY"), ICRRule::Frequency::yearly);
    EXPECT_FALSE(frequencyFromRaw(u"Yearly").has_value());
    EXPECT_FALSE(ICRRule::Day::fromText(u"M").has_value());
    EXPECT_FALSE(ICRRule::Day::fromText(u"").has_value());
    // With a blank between number and code, the result is every Monday, the number unused.
    EXPECT_EQ(ICRRule::Day::fromText(u"1 MO"), ICRRule::Day::every(D::monday));
    // Empty input, or only commas, gives an empty list.
    EXPECT_EQ(parseIntList(u""), QList<qint64>{});
    EXPECT_EQ(parseDayList(u",,"), QList<ICRRule::Day>{});
}

TEST(TimeZones, ReadTheIdentifierAndTheFirstBlockOfEachKind)
{
    const auto calendar = ICParser::parseCalendar(ics({
        "PRODID:-//X//",
        "BEGIN:VTIMEZONE",
        "TZID:Europe/Paris",
        "X-LIC-LOCATION:Europe/Paris",
        "BEGIN:DAYLIGHT",
        "TZOFFSETFROM:+0100",
        "TZOFFSETTO:+0200",
        "TZNAME:CEST",
        "DTSTART:19700329T020000",
        "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU",
        "X-IN-BLOCK:1",
        "END:DAYLIGHT",
        "BEGIN:STANDARD",
        "TZOFFSETFROM:+0200",
        "TZOFFSETTO:+0100",
        "DTSTART:19701025T010000Z",
        "END:STANDARD",
        "BEGIN:STANDARD",
        "TZOFFSETFROM:+0300",
        "TZOFFSETTO:+0300",
        "TZNAME:second",
        "DTSTART:19801025T010000Z",
        "END:STANDARD",
        "END:VTIMEZONE",
        "BEGIN:VTIMEZONE",
        "X-NO-TZID:1",
        "END:VTIMEZONE",
        "BEGIN:VTIMEZONE",
        "BEGIN:STANDARD",
        "TZOFFSETFROM:+0000",
        "TZOFFSETTO:+0000",
        "DTSTART:19700101T000000",
        "END:STANDARD",
        "TZID:Too/Late",
        "END:VTIMEZONE",
        "BEGIN:VTIMEZONE",
        "TZID:Romance Standard Time",
        "BEGIN:STANDARD",
        "DTSTART:16010101T030000",
        "TZOFFSETFROM:+0200",
        "TZOFFSETTO:+0100",
        "RRULE:FREQ=YEARLY;INTERVAL=1;BYDAY=-1SU;BYMONTH=10",
        "END:STANDARD",
        "BEGIN:DAYLIGHT",
        "DTSTART:16010101T020000",
        "TZOFFSETTO:+0200",
        "END:DAYLIGHT",
        "END:VTIMEZONE",
    }));
    ASSERT_TRUE(calendar.has_value());
    // Two zones are kept: the one without TZID is dropped, and so is the one whose TZID comes
    // after its STANDARD block, since that line is then a child line.
    ASSERT_EQ(calendar->timeZones.size(), 2);

    const ICTimeZone &paris = calendar->timeZones[0];
    EXPECT_EQ(paris.type, ICComponentType::timeZone);
    EXPECT_EQ(paris.timeZoneId, QStringLiteral("Europe/Paris"));
    // X-IN-BLOCK stays inside DAYLIGHT and is not the zone's own.
    EXPECT_EQ(paris.nonStandardProperties,
              (QMap<QString, QString>{{QStringLiteral("X-LIC-LOCATION"), QStringLiteral("Europe/Paris")}}));
    EXPECT_FALSE(paris.timeZoneUrl.has_value());
    ASSERT_TRUE(paris.daylight.has_value());
    // Worked: 02:00 local less the +01:00 TZOFFSETFROM is 01:00 UTC.
    EXPECT_EQ(paris.daylight->dtStart, utc(1970, 3, 29, 1)); // local form, placed with TZOFFSETFROM
    EXPECT_EQ(paris.daylight->timeZoneName, QStringLiteral("CEST"));
    EXPECT_EQ(paris.daylight->timeZoneOffsetFrom, QStringLiteral("+0100"));
    EXPECT_EQ(paris.daylight->timeZoneOffsetTo, QStringLiteral("+0200"));
    ASSERT_TRUE(paris.daylight->recurrenceRule.has_value());
    EXPECT_EQ(paris.daylight->recurrenceRule->byMonth, QList<qint64>{3});
    ASSERT_TRUE(paris.standard.has_value());
    EXPECT_EQ(paris.standard->dtStart, utc(1970, 10, 25, 1)); // UTC form; the second block is ignored
    EXPECT_FALSE(paris.standard->timeZoneName.has_value());
    EXPECT_FALSE(paris.standard->recurrenceRule.has_value());

    const ICTimeZone &windows = calendar->timeZones[1];
    EXPECT_EQ(windows.timeZoneId, QStringLiteral("Romance Standard Time"));
    ASSERT_TRUE(windows.standard.has_value());
    // 03:00 less TZOFFSETFROM +0200 is 01:00 UTC on 1 January 1601.
    EXPECT_EQ(windows.standard->dtStart, utc(1601, 1, 1, 1));
    EXPECT_FALSE(windows.daylight.has_value()); // no TZOFFSETFROM
    EXPECT_FALSE(windows.nonStandardProperties.has_value());

    // Zones are looked up by TZID and a pointer into timeZones comes back; "Too/Late" was never
    // kept, so nullptr.
    EXPECT_EQ(calendar->timeZone(u"Romance Standard Time"), &calendar->timeZones[1]);
    EXPECT_EQ(calendar->timeZone(u"Too/Late"), nullptr);
}

TEST(TimeZones, SubZonesNeedTheirThreeLinesAndAReadableStart)
{
    struct Case {
        std::initializer_list<const char *> lines;
        std::optional<QDateTime> start;
    };
    // A local DTSTART is placed with TZOFFSETFROM: 02:00 at −03:30 is 05:30 UTC, at +00:15:30 it
    // is 01:44:30. A UTC DTSTART is taken as is, its TZID ignored, and the offsets then need only
    // be present, even unreadable. A missing sign, hour 24, a date-only start or any missing line
    // refuses the block.
    const Case cases[] = {
        {{"DTSTART:19700329T020000", "TZOFFSETFROM:+0100", "TZOFFSETTO:+0200"}, utc(1970, 3, 29, 1)},
        {{"DTSTART:19700329T020000", "TZOFFSETFROM:-0330", "TZOFFSETTO:-0230"}, utc(1970, 3, 29, 5, 30)},
        {{"DTSTART:19700329T020000", "TZOFFSETFROM:+001530", "TZOFFSETTO:+0200"}, utc(1970, 3, 29, 1, 44, 30)},
        {{"DTSTART:19700329T020000Z", "TZOFFSETFROM:junk", "TZOFFSETTO:junk"}, utc(1970, 3, 29, 2)},
        {{"DTSTART;TZID=Europe/Paris:19700329T020000Z", "TZOFFSETFROM:+0100", "TZOFFSETTO:+0200"}, utc(1970, 3, 29, 2)},
        {{"DTSTART:19700329T020000", "TZOFFSETFROM:0100", "TZOFFSETTO:+0200"}, std::nullopt},
        {{"DTSTART:19700329T020000", "TZOFFSETFROM:+2400", "TZOFFSETTO:+0200"}, std::nullopt},
        {{"DTSTART:19700329", "TZOFFSETFROM:+0100", "TZOFFSETTO:+0200"}, std::nullopt},
        {{"TZOFFSETFROM:+0100", "TZOFFSETTO:+0200"}, std::nullopt},
        {{"DTSTART:19700329T020000Z", "TZOFFSETTO:+0200"}, std::nullopt},
        {{"DTSTART:19700329T020000Z", "TZOFFSETFROM:+0100"}, std::nullopt},
    };
    for (const auto &c : cases) {
        QString text;
        for (const char *line : c.lines)
            text += QString::fromUtf8(line) + QStringLiteral("\r\n");
        SCOPED_TRACE(text.toStdString());
        ICReadContext context;
        // The block is read from bare lines, with no BEGIN or END around them.
        const auto sub = ICSubTimeZone::fromProperties(ICParser::unfoldLines(text), context);
        ASSERT_EQ(sub.has_value(), c.start.has_value());
        if (sub) {
            EXPECT_EQ(sub->dtStart, *c.start);
        }
    }
    // Worked: "+053045" is 5 × 3600 + 30 × 60 + 45 = 19845 seconds; a colon, minute 60 or an empty
    // text gives nothing.
    EXPECT_EQ(utcOffsetSeconds(u"+0100"), 3600);
    EXPECT_EQ(utcOffsetSeconds(u"-0500"), -18000);
    EXPECT_EQ(utcOffsetSeconds(u"+053045"), 19845);
    EXPECT_FALSE(utcOffsetSeconds(u"+01:00").has_value());
    EXPECT_FALSE(utcOffsetSeconds(u"+0160").has_value());
    EXPECT_FALSE(utcOffsetSeconds(u"").has_value());
}
