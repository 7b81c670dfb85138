// The clocks of a file's own VTIMEZONE: every STANDARD and DAYLIGHT block with its rule and
// its RDATEs, compared with the system's zone database on both sides of every change; the
// rules' numbers checked against their ranges; and which TZID texts name a zone at all.

#include "icaltest.h"
#include "ictimezonerules.h"

#include <QTimeZone>

using namespace iCalendarParser;

namespace {

// A calendar holding one VTIMEZONE of `tzid` made of `blocks` (each a block's lines without
// its BEGIN and END), STANDARD or DAYLIGHT by the first word of the block.
struct Block {
    const char *kind; // "STANDARD" or "DAYLIGHT"
    QStringList lines;
};

ICTimeZone zoneOf(const QString &tzid, const QList<Block> &blocks)
{
    QString text =
        QStringLiteral("PRODID:-//Test//Zones//EN\r\nBEGIN:VTIMEZONE\r\nTZID:") + tzid + QStringLiteral("\r\n");
    for (const Block &block : blocks) {
        const QString kind = QString::fromLatin1(block.kind);
        text += QStringLiteral("BEGIN:") + kind + QStringLiteral("\r\n");
        for (const QString &line : block.lines)
            text += line + QStringLiteral("\r\n");
        text += QStringLiteral("END:") + kind + QStringLiteral("\r\n");
    }
    text += QStringLiteral("END:VTIMEZONE\r\n");
    const auto calendar = ICParser::parseCalendar(text);
    if (!calendar || calendar->timeZones.size() != 1) {
        ADD_FAILURE() << "expected one zone";
        return {};
    }
    return calendar->timeZones.front();
}

Block block(const char *kind, const char *from, const char *to, QStringList more)
{
    more.prepend(QStringLiteral("TZOFFSETTO:") + QString::fromLatin1(to));
    more.prepend(QStringLiteral("TZOFFSETFROM:") + QString::fromLatin1(from));
    return {kind, more};
}

// The United States' rules from 1967 on, as calendar programs write a zone with its history:
// one block per period of the rules, the irregular years 1974 and 1975 by their DTSTART.
// `standard` and `daylight` are the offsets ("-0500", "-0400"); `utcOf0200` the UTC hour of
// 02:00 standard time, which the UNTIL values are written in.
QList<Block> usHistory(const char *standard, const char *daylight, int utcOf0200)
{
    const auto until = [&](const char *day, int hour) {
        return QStringLiteral(";UNTIL=%1T%2").arg(QString::fromLatin1(day)).arg(hour, 2, 10, QChar(u'0')) +
               QStringLiteral("0000Z");
    };
    return {
        block("DAYLIGHT", standard, daylight,
              {"DTSTART:19670430T020000", "RRULE:FREQ=YEARLY;BYMONTH=4;BYDAY=-1SU" + until("19730429", utcOf0200)}),
        block("DAYLIGHT", standard, daylight, {"DTSTART:19740106T020000"}),
        block("DAYLIGHT", standard, daylight, {"DTSTART:19750223T020000"}),
        block("DAYLIGHT", standard, daylight,
              {"DTSTART:19760425T020000", "RRULE:FREQ=YEARLY;BYMONTH=4;BYDAY=-1SU" + until("19860427", utcOf0200)}),
        block("DAYLIGHT", standard, daylight,
              {"DTSTART:19870405T020000", "RRULE:FREQ=YEARLY;BYMONTH=4;BYDAY=1SU" + until("20060402", utcOf0200)}),
        block(
            "STANDARD", daylight, standard,
            {"DTSTART:19671029T020000", "RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU" + until("20061029", utcOf0200 - 1)}),
    };
}

QList<Block> us2007(const char *standard, const char *daylight)
{
    return {
        block("DAYLIGHT", standard, daylight, {"DTSTART:20070311T020000", "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=2SU"}),
        block("STANDARD", daylight, standard, {"DTSTART:20071104T020000", "RRULE:FREQ=YEARLY;BYMONTH=11;BYDAY=1SU"}),
    };
}

// The zone's clocks agree with the zone database's `iana` on both sides of each of its
// changes from `fromYear` to `toYear`, and at noon of the days around each; the number of
// changes is at least `minChanges`.
void expectSameClocks(const ICTimeZone &zone, const char *iana, int fromYear, int toYear, int minChanges)
{
    const QTimeZone real(iana);
    ASSERT_TRUE(real.isValid()) << iana;
    const ICTimeZoneRules rules(zone);
    ASSERT_TRUE(rules.isUsable());
    const auto changes = real.transitions(QDateTime(QDate(fromYear, 1, 1), QTime(0, 0), Qt::UTC),
                                          QDateTime(QDate(toYear, 12, 31), QTime(23, 59), Qt::UTC));
    ASSERT_GE(changes.size(), minChanges);
    const auto offsetAt = [&](const QDateTime &t) { return rules.offsetFromUtc(t.toSecsSinceEpoch()); };
    for (const QTimeZone::OffsetData &change : changes) {
        const QDateTime at = change.atUtc;
        SCOPED_TRACE(at.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(offsetAt(at.addSecs(-1)), real.offsetFromUtc(at.addSecs(-1)));
        EXPECT_EQ(offsetAt(at), change.offsetFromUtc);
        for (const int days : {-1, 1}) {
            const QDate day = at.toTimeZone(real).date().addDays(days);
            EXPECT_EQ(zone.wallClockInstant(day, QTime(12, 0)), QDateTime(day, QTime(12, 0), real).toUTC());
        }
    }
}

TEST(ZoneRules, UsZonesWithTheirHistoryInEitherOrderFollowTheZoneDatabase)
{
    struct Case {
        const char *iana;
        const char *standard, *daylight;
        int utcOf0200;
    };
    for (const Case &c :
         {Case{"America/New_York", "-0500", "-0400", 7}, Case{"America/Los_Angeles", "-0800", "-0700", 10}}) {
        SCOPED_TRACE(c.iana);
        const QList<Block> history = usHistory(c.standard, c.daylight, c.utcOf0200);
        const QList<Block> current = us2007(c.standard, c.daylight);
        for (const bool historyFirst : {true, false}) {
            SCOPED_TRACE(historyFirst ? "history first" : "2007 rules first");
            const ICTimeZone zone =
                zoneOf(QStringLiteral("US zone"), historyFirst ? history + current : current + history);
            EXPECT_EQ(zone.standards.size() + zone.daylights.size(), 8);
            expectSameClocks(zone, c.iana, 1967, 2037, 2 * 71);
        }
    }
}

TEST(ZoneRules, AZoneGivenOnlyByRecurrenceDates)
{
    // São Paulo's summers from 2008 to 2019, southern and irregular: each change an RDATE item,
    // in local and UTC forms, over several lines.
    const ICTimeZone zone = zoneOf(
        QStringLiteral("Brasilia"),
        {block("DAYLIGHT", "-0300", "-0200",
               {"DTSTART:20081019T000000", "RDATE:20091018T000000,20101017T000000,20111016T000000",
                "RDATE;VALUE=DATE-TIME:20121021T030000Z,20131020T030000Z,20141019T030000Z",
                "RDATE:20151018T000000,20161016T000000,20171015T000000,20181104T000000,20181104T000000"}),
         block("STANDARD", "-0200", "-0300",
               {"DTSTART:20080217T000000", "RDATE:20090215T000000,20100221T000000,20110220T000000,20120226T000000",
                "RDATE:20130217T000000,20140216T000000,20150222T000000",
                "RDATE;VALUE=DATE-TIME:20160221T020000Z,20170219T020000Z,20180218T020000Z,20190217T020000Z"})});
    ASSERT_EQ(zone.daylights.size(), 1);
    EXPECT_EQ(zone.daylights.front().recurrenceDates.size(), 11); // the repeated date kept as written
    expectSameClocks(zone, "America/Sao_Paulo", 2008, 2030, 23);
}

TEST(ZoneRules, ASouthernZoneWithExceptionalYears)
{
    // Sydney from 2000: the Olympic spring of 2000, the late autumn of 2006, the rules of 2008.
    const ICTimeZone zone = zoneOf(
        QStringLiteral("Sydney"),
        {block("STANDARD", "+1100", "+1000",
               {"DTSTART:20000326T030000", "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU;UNTIL=20050326T160000Z"}),
         block("STANDARD", "+1100", "+1000", {"DTSTART:20060402T030000", "RDATE:20070325T030000"}),
         block("STANDARD", "+1100", "+1000", {"DTSTART:20080406T030000", "RRULE:FREQ=YEARLY;BYMONTH=4;BYDAY=1SU"}),
         block("DAYLIGHT", "+1000", "+1100", {"DTSTART:20000827T020000"}),
         block("DAYLIGHT", "+1000", "+1100",
               {"DTSTART:20011028T020000", "RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU;UNTIL=20071027T160000Z"}),
         block("DAYLIGHT", "+1000", "+1100", {"DTSTART:20081005T020000", "RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=1SU"})});
    expectSameClocks(zone, "Australia/Sydney", 2000, 2037, 2 * 38);
}

TEST(ZoneRules, ARuleEndedByItsCount)
{
    // Central Europe: summer ended in September from 1981 to 1995 (15 times), in October since.
    const ICTimeZone zone = zoneOf(
        QStringLiteral("Zurich"),
        {block("DAYLIGHT", "+0100", "+0200", {"DTSTART:19810329T020000", "RRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=3"}),
         block("STANDARD", "+0200", "+0100",
               {"DTSTART:19810927T030000", "RRULE:FREQ=YEARLY;COUNT=15;BYDAY=-1SU;BYMONTH=9"}),
         block("STANDARD", "+0200", "+0100", {"DTSTART:19961027T030000", "RRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=10"})});
    expectSameClocks(zone, "Europe/Zurich", 1981, 2037, 2 * 57);
}

// A zone at +0100 that moves to +0200 on the onsets of `rule` (DTSTART `start`) and back on
// 1 January of each year.
ICTimeZone summerBy(const char *start, const QString &rule)
{
    return zoneOf(
        QStringLiteral("Test"),
        {block("STANDARD", "+0200", "+0100", {"DTSTART:00010101T000000", "RRULE:FREQ=YEARLY;BYMONTH=1;BYMONTHDAY=1"}),
         block("DAYLIGHT", "+0100", "+0200", {QStringLiteral("DTSTART:") + QString::fromLatin1(start), rule})});
}

// Whether the clocks are on summer time at noon UTC of that day.
std::optional<bool> summerOn(const ICTimeZone &zone, QDate day)
{
    const auto offset = zone.offsetFromUtc(QDateTime(day, QTime(12, 0), Qt::UTC));
    if (!offset)
        return std::nullopt;
    return *offset == 7200;
}

TEST(ZoneRules, RulePartsGiveTheirOnsets)
{
    struct Case {
        const char *name;
        const char *start;
        const char *rule;
        QList<QDate> summer, winter; // days on summer time at noon UTC, and on winter time
    };
    const Case cases[] = {
        {"the last Sunday of March",
         "19700329T020000",
         "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU",
         {QDate(2026, 3, 29), QDate(2026, 12, 31)},
         {QDate(2026, 3, 28), QDate(2027, 1, 1)}},
        {"the last of every Sunday of March",
         "19700329T020000",
         "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=SU;BYSETPOS=-1",
         {QDate(2026, 3, 29)},
         {QDate(2026, 3, 28)}},
        {"the Sunday from the 8th to the 14th",
         "19700308T020000",
         "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=SU;BYMONTHDAY=8,9,10,11,12,13,14",
         {QDate(2026, 3, 8), QDate(2027, 3, 14)},
         {QDate(2026, 3, 7), QDate(2027, 3, 13)}},
        {"the twentieth Monday of the year",
         "19700518T020000",
         "RRULE:FREQ=YEARLY;BYDAY=20MO",
         {QDate(2026, 5, 18)},
         {QDate(2026, 5, 17)}},
        {"the 100th day of the year",
         "19700410T020000",
         "RRULE:FREQ=YEARLY;BYYEARDAY=100",
         {QDate(2026, 4, 10), QDate(2028, 4, 9)},
         {QDate(2026, 4, 9), QDate(2028, 4, 8)}},
        {"the last day of February",
         "19700228T020000",
         "RRULE:FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=-1",
         {QDate(2026, 2, 28), QDate(2028, 2, 29)},
         {QDate(2026, 2, 27), QDate(2028, 2, 28)}},
        {"DTSTART's day when the rule names none",
         "19700615T020000",
         "RRULE:FREQ=YEARLY",
         {QDate(2026, 6, 15)},
         {QDate(2026, 6, 14)}},
        {"every other year",
         "20000601T020000",
         "RRULE:FREQ=YEARLY;INTERVAL=2",
         {QDate(2026, 6, 1), QDate(9998, 6, 1)},
         {QDate(2026, 5, 31), QDate(2027, 7, 1), QDate(9999, 7, 1)}},
        {"five onsets", "20200601T020000", "RRULE:FREQ=YEARLY;COUNT=5", {QDate(2024, 6, 1)}, {QDate(2025, 7, 1)}},
        {"an end in UTC",
         "20200601T020000",
         "RRULE:FREQ=YEARLY;UNTIL=20220601T000000Z",
         {QDate(2021, 6, 1)},
         {QDate(2022, 7, 1)}},
        {"a count beyond year 9999",
         "00010601T020000",
         "RRULE:FREQ=YEARLY;COUNT=9223372036854775807",
         {QDate(9999, 6, 1)},
         {QDate(9999, 5, 31)}},
        {"an interval beyond year 9999: DTSTART alone",
         "00010601T020000",
         "RRULE:FREQ=YEARLY;INTERVAL=9223372036854775807",
         {QDate(1, 6, 1)},
         {QDate(2, 7, 1), QDate(9999, 7, 1)}},
        {"29 February on a Sunday, 28 years apart",
         "19760229T020000",
         "RRULE:FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=29;BYDAY=SU",
         {QDate(2004, 2, 29), QDate(2032, 2, 29)},
         {QDate(2004, 2, 28), QDate(2025, 7, 1), QDate(2031, 7, 1)}},
        {"the 53rd Thursday of the year, in some years only",
         "19700101T020000",
         "RRULE:FREQ=YEARLY;BYDAY=53TH",
         {QDate(2026, 12, 31)},
         {QDate(2026, 12, 30), QDate(2027, 12, 31)}},
        {"a day no year has: DTSTART alone",
         "19700401T020000",
         "RRULE:FREQ=YEARLY;BYMONTH=4;BYMONTHDAY=31",
         {QDate(1970, 4, 1)},
         {QDate(1971, 7, 1), QDate(2026, 7, 1)}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ICTimeZone zone = summerBy(c.start, QString::fromLatin1(c.rule));
        for (const QDate &day : c.summer)
            EXPECT_EQ(summerOn(zone, day), true) << day.toString(Qt::ISODate).toStdString();
        for (const QDate &day : c.winter)
            EXPECT_EQ(summerOn(zone, day), false) << day.toString(Qt::ISODate).toStdString();
    }
}

// A zone from year 1 whose summer begins on `summerMonth`/`summerDay` and ends on
// `winterMonth`/`winterDay`, each value repeated `repeats` times in its rule.
ICTimeZone repeatedRules(int repeats, int summerMonth, int summerDay, int winterMonth, int winterDay)
{
    const auto repeated = [&](const char *part, int value) {
        QStringList values;
        for (int i = 0; i < repeats; ++i)
            values.append(QString::number(value));
        return QString::fromLatin1(part) + u'=' + values.join(u',');
    };
    const auto rule = [&](int month, int day) {
        return "RRULE:FREQ=YEARLY;" + repeated("BYMONTH", month) + u';' + repeated("BYMONTHDAY", day);
    };
    return zoneOf(QStringLiteral("Repeated"),
                  {block("DAYLIGHT", "-0500", "-0400", {"DTSTART:00010308T020000", rule(summerMonth, summerDay)}),
                   block("STANDARD", "-0400", "-0500", {"DTSTART:00011101T020000", rule(winterMonth, winterDay)})});
}

TEST(ZoneRules, RepeatedValuesAndDistantStartsCostNothingMore)
{
    // One BYMONTH and one BYMONTHDAY value repeated a hundred and a thousand times, from year 1.
    for (const int repeats : {100, 1000}) {
        SCOPED_TRACE(repeats);
        // Summer from 8 March to 1 November, every year.
        const ICTimeZone yearly = repeatedRules(repeats, 3, 8, 11, 1);
        for (int year = 1; year <= 9999; year += 37) {
            EXPECT_EQ(yearly.wallClockInstant(QDate(year, 3, 7), QTime(10, 0)),
                      QDateTime(QDate(year, 3, 7), QTime(15, 0), Qt::UTC));
            EXPECT_EQ(yearly.wallClockInstant(QDate(year, 3, 8), QTime(10, 0)),
                      QDateTime(QDate(year, 3, 8), QTime(14, 0), Qt::UTC));
            EXPECT_EQ(yearly.wallClockInstant(QDate(year, 11, 1), QTime(10, 0)),
                      QDateTime(QDate(year, 11, 1), QTime(15, 0), Qt::UTC));
        }
        // Rules of a day no year has (30 February): only the two DTSTARTs of year 1 change the
        // clocks, and winter stays from then on.
        const ICTimeZone never = repeatedRules(repeats, 2, 30, 2, 30);
        EXPECT_EQ(never.wallClockInstant(QDate(1, 6, 1), QTime(10, 0)),
                  QDateTime(QDate(1, 6, 1), QTime(14, 0), Qt::UTC));
        for (int year = 2; year <= 9999; year += 37) {
            EXPECT_EQ(never.wallClockInstant(QDate(year, 6, 1), QTime(10, 0)),
                      QDateTime(QDate(year, 6, 1), QTime(15, 0), Qt::UTC));
        }
    }
}

TEST(ZoneRules, NumbersOutOfTheirRangesAreTheRulesErrorAndTheZoneGivesNoOffset)
{
    const char *const broken[] = {
        "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-9223372036854775808SU",
        "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=9223372036854775807SU",
        "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=54SU",
        "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-54SU",
        "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=0SU",
        "RRULE:FREQ=YEARLY;BYMONTH=13",
        "RRULE:FREQ=YEARLY;BYMONTH=0",
        "RRULE:FREQ=YEARLY;BYMONTH=-9223372036854775808",
        "RRULE:FREQ=YEARLY;BYMONTHDAY=32",
        "RRULE:FREQ=YEARLY;BYMONTHDAY=0",
        "RRULE:FREQ=YEARLY;BYMONTHDAY=-32",
        "RRULE:FREQ=YEARLY;BYYEARDAY=367",
        "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=SU;BYSETPOS=0",
        "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=SU;BYSETPOS=-9223372036854775808",
        "RRULE:FREQ=YEARLY;INTERVAL=0",
        "RRULE:FREQ=YEARLY;INTERVAL=-9223372036854775808",
        "RRULE:FREQ=YEARLY;COUNT=0",
        "RRULE:FREQ=YEARLY;COUNT=-1",
        "RRULE:FREQ=MONTHLY;BYDAY=-1SU",
        "RRULE:FREQ=YEARLY;BYWEEKNO=13;BYDAY=SU",
        "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU;BYHOUR=3",
    };
    for (const char *rule : broken) {
        SCOPED_TRACE(rule);
        const ICTimeZone zone = summerBy("19700329T020000", QString::fromLatin1(rule));
        EXPECT_FALSE(ICTimeZoneRules(zone).isUsable());
        EXPECT_FALSE(zone.offsetFromUtc(QDateTime(QDate(2026, 7, 1), QTime(12, 0), Qt::UTC)));
        EXPECT_FALSE(zone.wallClockInstant(QDate(2026, 7, 1), QTime(12, 0)));
    }
    // The rule's own hour is no error; neither is an empty list.
    for (const char *rule : {"RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU;BYHOUR=2;BYMINUTE=0,0;BYSECOND=0",
                             "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU;BYSETPOS="}) {
        SCOPED_TRACE(rule);
        EXPECT_EQ(summerOn(summerBy("19700329T020000", QString::fromLatin1(rule)), QDate(2026, 3, 29)), true);
    }
    // A block whose offsets cannot be read, and a zone without blocks, give no offset either.
    EXPECT_FALSE(zoneOf(QStringLiteral("Test"), {block("STANDARD", "+01", "+0100", {"DTSTART:19700101T000000Z"})})
                     .offsetFromUtc(QDateTime(QDate(2026, 7, 1), QTime(12, 0), Qt::UTC)));
    EXPECT_FALSE(zoneOf(QStringLiteral("Test"), {}).offsetFromUtc(QDateTime(QDate(2026, 7, 1), QTime(12, 0), Qt::UTC)));
}

TEST(ZoneRules, TheFirstBlockOfEachKindStaysAsItWasAndEveryBlockIsKept)
{
    const ICTimeZone zone =
        zoneOf(QStringLiteral("US zone"), usHistory("-0500", "-0400", 7) + us2007("-0500", "-0400"));
    ASSERT_TRUE(zone.daylight && zone.standard);
    EXPECT_EQ(zone.daylight->dtStart, QDateTime(QDate(1967, 4, 30), QTime(7, 0), Qt::UTC));
    EXPECT_EQ(zone.standard->dtStart, QDateTime(QDate(1967, 10, 29), QTime(6, 0), Qt::UTC));
    EXPECT_EQ(zone.daylights.size(), 6);
    EXPECT_EQ(zone.standards.size(), 2);
    EXPECT_EQ(zone.daylights.front(), *zone.daylight);
    EXPECT_EQ(zone.standards.back().dtStart, QDateTime(QDate(2007, 11, 4), QTime(6, 0), Qt::UTC));
    // Of each kind, the first maxBlocksPerKind blocks are read, the later ones left out.
    QList<Block> many;
    for (int i = 0; i < 600; ++i)
        many.append(block(i % 2 ? "STANDARD" : "DAYLIGHT", "+0100", "+0100", {"DTSTART:20000101T000000"}));
    many.append(block("STANDARD", "+0100", "+0200", {"DTSTART:20000101T000000"}));
    const ICTimeZone capped = zoneOf(QStringLiteral("Many"), many);
    EXPECT_EQ(capped.standards.size(), 301);
    EXPECT_EQ(capped.daylights.size(), 300);
    many.append(many.mid(0, 400));
    const ICTimeZone full = zoneOf(QStringLiteral("Many"), many);
    EXPECT_EQ(full.standards.size(), ICTimeZone::maxBlocksPerKind);
    EXPECT_EQ(full.daylights.size(), ICTimeZone::maxBlocksPerKind);
    // RDATE forms: a day at its midnight, a period at its start, a UTC time as it is.
    const ICTimeZone forms = zoneOf(QStringLiteral("Forms"),
                                    {block("STANDARD", "+0200", "+0100",
                                           {"DTSTART:20000101T030000", "RDATE;VALUE=DATE:20010102,20010103",
                                            "RDATE;VALUE=PERIOD:20020101T030000/PT1H,20030101T010000Z/20030101T020000Z",
                                            "RDATE:junk,20040101T030000"})});
    ASSERT_EQ(forms.standards.size(), 1);
    EXPECT_EQ(forms.standards.front().recurrenceDates,
              (QList<QDateTime>{QDateTime(QDate(2001, 1, 1), QTime(22, 0), Qt::UTC),
                                QDateTime(QDate(2001, 1, 2), QTime(22, 0), Qt::UTC),
                                QDateTime(QDate(2002, 1, 1), QTime(1, 0), Qt::UTC),
                                QDateTime(QDate(2003, 1, 1), QTime(1, 0), Qt::UTC),
                                QDateTime(QDate(2004, 1, 1), QTime(1, 0), Qt::UTC)}));
}

TEST(ZoneNames, OnlyTheZoneDatabasesNamesAreZones)
{
    const QDateTime winter(QDate(2026, 1, 15), QTime(12, 0), Qt::UTC);
    // Names the zone database lists, as Qt lists them or as its links.
    for (const auto &[name, offset] : {std::pair("America/New_York", -18000), std::pair("Asia/Calcutta", 19800),
                                       std::pair("US/Eastern", -18000), std::pair("Etc/GMT+11", -39600),
                                       std::pair("EST5EDT", -18000), std::pair("UTC", 0), std::pair("Japan", 32400)}) {
        SCOPED_TRACE(name);
        const auto zone = knownTimeZone(QString::fromLatin1(name));
        ASSERT_TRUE(zone);
        EXPECT_EQ(zone->offsetFromUtc(winter), offset);
    }
    // Words Qt would take for a zone at UTC+0, files of the zone folder that are no zones,
    // and a folder.
    for (const char *name : {"Eastern", "MyTimezone", "Central", "Pacific", "leapseconds", "SECURITY", "Europe",
                             "posixrules/x", "CET-1CEST"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(knownTimeZone(QString::fromLatin1(name)));
    }
}

TEST(ZoneNames, PosixRuleTextsNeedAnOffset)
{
    const QDateTime winter(QDate(2026, 1, 15), QTime(12, 0), Qt::UTC);
    const QDateTime summer(QDate(2026, 7, 15), QTime(12, 0), Qt::UTC);
    struct Case {
        const char *text;
        int winter, summer;
    };
    for (const Case &c : {Case{"EST5EDT", -18000, -14400}, Case{"CET-1CEST,M3.5.0,M10.5.0/3", 3600, 7200},
                          Case{"EST+5EDT,M3.2.0/2,M11.1.0/2", -18000, -14400}, Case{"<+0330>-3:30", 12600, 12600},
                          Case{"XYZ3", -10800, -10800}, Case{"AEST-10AEDT,M10.1.0,M4.1.0/3", 39600, 36000},
                          Case{"ABC-5:30", 19800, 19800}, Case{"NZST-12NZDT,J270,J96", 46800, 43200}}) {
        SCOPED_TRACE(c.text);
        const auto zone = posixRuleZone(QString::fromLatin1(c.text));
        ASSERT_TRUE(zone);
        EXPECT_EQ(zone->offsetFromUtc(winter), c.winter);
        EXPECT_EQ(zone->offsetFromUtc(summer), c.summer);
    }
    for (const char *text : {"Eastern", "MyTimezone", "ABC", "AB5", "EST25", "EST5EDT,M13.1.0,M11.1.0",
                             "EST5EDT,M3.2.0", "EST5EDT,J0,J100", "../etc/passwd5", "EST5EDT,M3.2.0/../x,M11.1.0",
                             "<AB>5", "<+0330-3", "EST5 ", "Europe/Paris", ""}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(posixRuleZone(QString::fromLatin1(text)));
    }
}

TEST(ZoneNames, AOneWordTzidIsReadInTheDevicesZoneAndKeepsItsWrittenTime)
{
    // Qt alone reads "Eastern" as a zone at UTC+0; the value must keep its time as written for
    // the file's own VTIMEZONE of that TZID.
    for (const char *tzid : {"Eastern", "MyTimezone"}) {
        SCOPED_TRACE(tzid);
        const auto read =
            ICDateTime::fromProperty(QStringLiteral("DTSTART;TZID=") + QString::fromLatin1(tzid), u"20260115T090000");
        ASSERT_TRUE(read);
        EXPECT_EQ(read->date, local(2026, 1, 15, 9));
        EXPECT_EQ(read->writtenWallClock, (ICWallClock{QDate(2026, 1, 15), QTime(9, 0)}));
        EXPECT_TRUE(read->hasUnknownZone());
    }
}

} // namespace
