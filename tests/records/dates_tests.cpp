// Weeks, day texts and sprint date-times. This binary runs under several time zones
// (UTC, Europe/Paris, Asia/Tokyo); cases tied to one zone set it for their scope.

#include "clock.h"
#include "datetext.h"
#include "records.h"
#include "schedulecalendar.h"
#include "testsupport.h"

#include <limits>

using namespace records;

TEST(WeekDateRange, IsoWeeksAroundNewYear)
{
    struct Case {
        int week, year;
        const char *monday, *friday;
    };
    // Each week maps to the day texts of its Monday and Friday; week 1 may begin in the previous
    // December and week 53 may end in the next January.
    const Case cases[] = {
        {10, 2026, "2026-03-02", "2026-03-06"}, {1, 2025, "2024-12-30", "2025-01-03"},
        {1, 2026, "2025-12-29", "2026-01-02"},  {53, 2026, "2026-12-28", "2027-01-01"},
        {53, 2020, "2020-12-28", "2021-01-01"}, {52, 2027, "2027-12-27", "2027-12-31"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.week << "/" << c.year);
        const auto range = weekDateRange(c.week, c.year);
        ASSERT_TRUE(range.has_value());
        EXPECT_EQ(range->first, QString::fromLatin1(c.monday));
        EXPECT_EQ(range->second, QString::fromLatin1(c.friday));
    }
    EXPECT_FALSE(weekDateRange(53, 2025).has_value()); // 2025 has 52 weeks
    // Weeks 0 and 54 are out of range in any year and give nullopt, not a wrapped week.
    EXPECT_FALSE(weekDateRange(0, 2026).has_value());
    EXPECT_FALSE(weekDateRange(54, 2026).has_value());
}

TEST(WeekOfInstant, WeekNumberingYearDiffersAroundNewYear)
{
    struct Case {
        QDateTime instant;
        int week, year;
    };
    // The week-numbering year can differ from the calendar year both ways: the last December days
    // may be week 1 of the next year, and the first January days week 53 of the past one.
    const Case cases[] = {
        {local(2026, 12, 31, 12), 53, 2026}, {local(2027, 1, 1, 12), 53, 2026}, {local(2024, 12, 30, 12), 1, 2025},
        {local(2025, 12, 31, 12), 1, 2026},  {local(2026, 3, 4, 12), 10, 2026},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.instant.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(isoWeekOf(c.instant), (IsoWeek{c.week, c.year}));
    }
}

TEST(WeekOfInstant, TakenInTheLocalZoneWhileDayTextsAreUtc)
{
    ScopedTimeZone zone("Etc/GMT-2"); // two hours ahead of UTC
    // 00:30 local here is 22:30 UTC the day before, which splits the results: the ISO week and the
    // hour text come from local time, while the day text and startOfWeek come from UTC.
    const QDateTime mondayEarly = local(2026, 3, 9, 0, 30);
    EXPECT_EQ(isoWeekOf(mondayEarly), (IsoWeek{11, 2026}));
    EXPECT_EQ(weekDateRange(11, 2026)->first, QStringLiteral("2026-03-09"));
    // The UTC day of that instant is still Sunday.
    EXPECT_EQ(dayFormatter().format(mondayEarly), QStringLiteral("2026-03-08"));
    EXPECT_EQ(hourFormatter().format(mondayEarly), QStringLiteral("00:30"));
    // startOfWeek works from the UTC Sunday and so returns the Monday a week earlier.
    EXPECT_EQ(startOfWeek(mondayEarly), utc(2026, 3, 2));
    const QDateTime mondayTwo = local(2026, 3, 9, 2, 0);
    // At 02:00 local the UTC time is exactly Monday 00:00, the first instant at which both days
    // agree.
    EXPECT_EQ(dayFormatter().format(mondayTwo), QStringLiteral("2026-03-09"));
    EXPECT_EQ(startOfWeek(mondayTwo), utc(2026, 3, 9));
}

TEST(StartOfWeek, MondayMidnightUtc)
{
    // Weeks start on Monday: Sunday noon belongs to the Monday six days before, Monday midnight
    // maps to itself, and each result here is Monday 00:00 UTC.
    EXPECT_EQ(startOfWeek(utc(2025, 3, 16, 12)), utc(2025, 3, 10));
    EXPECT_EQ(startOfWeek(utc(2025, 3, 10)), utc(2025, 3, 10));
    EXPECT_EQ(startOfWeek(utc(2025, 3, 15, 23, 59)), utc(2025, 3, 10));
    EXPECT_EQ(startOfWeek(utc(2025, 3, 11, 8)), utc(2025, 3, 10));
}

TEST(WorkWeekMonday, EveryDayOfTheLocalWeekGivesItsMondayAtTwo)
{
    for (int day = 0; day < 7; ++day) {
        // Sunday is tried at 23:45, so the latest hour of the local week still maps back to its
        // own Monday.
        const QDateTime instant = local(2026, 3, 2 + day, day == 6 ? 23 : 10, 45);
        EXPECT_EQ(workWeekMonday(instant), local(2026, 3, 2, 2, 0)) << day;
    }
    // Across a spring-forward Sunday (Europe/Paris).
    ScopedTimeZone zone("Europe/Paris");
    // The spring-forward Sunday lies in the week of the Monday six days earlier, despite the lost
    // hour.
    EXPECT_EQ(workWeekMonday(local(2026, 3, 29, 12)), local(2026, 3, 23, 2, 0));
}

TEST(WeekDayLabels, FrenchLabelsWithMonthOnMondayAndFirstOfMonth)
{
    // FixedClock pins the present instant, and the today flags are taken from it.
    FixedClock clock(local(2026, 10, 1, 9)); // Thursday 1 October 2026
    const auto labels = weekDayLabels(local(2026, 9, 30, 15));
    // Five labels, Monday to Friday; the month name appears on the Monday and on the first of a
    // month, and the other days show only the day number.
    ASSERT_EQ(labels.size(), 5);
    EXPECT_EQ(labels[0].first, QStringLiteral("Lun. 28 Septembre"));
    EXPECT_EQ(labels[1].first, QStringLiteral("Mar. 29"));
    EXPECT_EQ(labels[2].first, QStringLiteral("Mer. 30"));
    EXPECT_EQ(labels[3].first, QStringLiteral("Jeu. 1 Octobre"));
    EXPECT_EQ(labels[4].first, QStringLiteral("Ven. 2"));
    QList<bool> today;
    for (const auto &l : labels)
        today.append(l.second);
    EXPECT_EQ(today, (QList<bool>{false, false, false, true, false}));

    // The year is not compared: the same day of the year in another year is marked too.
    const auto lastYear = weekDayLabels(local(2025, 10, 1, 12)); // 274th day is Wednesday 1 Oct 2025
    EXPECT_TRUE(lastYear[2].second);
    // Index 2 is the Wednesday here, and its label carries the month because it is the first of
    // the month.
    EXPECT_EQ(lastYear[2].first, QStringLiteral("Mer. 1 Octobre"));
}

TEST(IsInSameWorkWeek, MondayToFridayOfOneIsoWeek)
{
    const QDateTime monday = local(2026, 3, 2, 0, 0, 0);
    const QDateTime friday = local(2026, 3, 6, 23, 59, 59);
    // The test is symmetric in its two arguments.
    EXPECT_TRUE(isInSameWorkWeek(monday, friday));
    EXPECT_TRUE(isInSameWorkWeek(friday, monday));
    // Half a second past Friday 23:59:59 is already outside, so the week ends at that second and
    // not at Saturday midnight.
    EXPECT_FALSE(isInSameWorkWeek(monday, friday.addMSecs(500)));
    EXPECT_FALSE(isInSameWorkWeek(monday, local(2026, 3, 7, 10)));
    EXPECT_FALSE(isInSameWorkWeek(local(2026, 3, 8, 10), monday));
    EXPECT_FALSE(isInSameWorkWeek(monday, local(2026, 3, 9, 10)));
    // An ISO week that straddles the new year counts as one work week.
    EXPECT_TRUE(isInSameWorkWeek(local(2026, 12, 31, 10), local(2027, 1, 1, 10)));
}

TEST(IsInSameWorkWeek, AWorkWeekMadeOnceTestsManyInstants)
{
    // The grid reads the shown week once and tests every sprint against it.
    const WorkWeek week(local(2026, 3, 4, 10));
    // Monday 00:00:00 and Friday 23:59:59 are the first and last instants inside; the neighbouring
    // Sunday and Saturday seconds are outside.
    EXPECT_TRUE(week.contains(local(2026, 3, 2, 0, 0, 0)));
    EXPECT_TRUE(week.contains(local(2026, 3, 6, 23, 59, 59)));
    EXPECT_FALSE(week.contains(local(2026, 3, 1, 23, 59, 59)));
    EXPECT_FALSE(week.contains(local(2026, 3, 7, 0, 0, 0)));
    EXPECT_FALSE(week.contains(local(2026, 3, 11, 12)));
    // A Saturday or a Sunday holds no working week: nothing is in it.
    const WorkWeek saturday(local(2026, 3, 7, 10));
    EXPECT_FALSE(saturday.contains(local(2026, 3, 6, 18)));
    EXPECT_FALSE(saturday.contains(local(2026, 3, 7, 11)));
}

TEST(WeekdayNumber, SundayIsOne)
{
    EXPECT_EQ(weekdayNumber(local(2026, 3, 8, 12)), 1);
    EXPECT_EQ(weekdayNumber(local(2026, 3, 9, 12)), 2);
    EXPECT_EQ(weekdayNumber(local(2026, 3, 14, 12)), 7);
    // An invalid date-time gives 0, outside the 1..7 range.
    EXPECT_EQ(weekdayNumber(QDateTime()), 0);
}

TEST(DateText, FixedFormatParserRejectsEverythingElse)
{
    // Each text breaks one rule: single-digit month, month 13, a day February lacks, another
    // separator, a trailing space, empty text, non-ASCII digits.
    const char *badDays[] = {"2026-3-02",   "2026-13-01", "2026-02-30",    "2026/03/02",
                             "2026-03-02 ", "",           "２０２６-03-02"};
    for (const char *t : badDays)
        EXPECT_FALSE(datetext::parseDay(QString::fromUtf8(t))) << t;
    // A leap day is accepted in a leap year, so the check is a real calendar check and not a range
    // per field.
    EXPECT_EQ(datetext::parseDay(u"2028-02-29"), QDate(2028, 2, 29));
    // Hours are two digits from 00:00 to 23:59; 24:00 is refused just like 9:00.
    EXPECT_FALSE(datetext::parseHour(u"24:00"));
    EXPECT_FALSE(datetext::parseHour(u"9:00"));
    EXPECT_EQ(datetext::parseHour(u"23:59"), QTime(23, 59));
    // Day and hour are joined by a space; the ISO T is refused.
    EXPECT_FALSE(dayHourFormatter().parse(u"2026-03-02T09:00"));
    EXPECT_EQ(dayHourFormatter().parse(u"2026-03-02 09:00"), local(2026, 3, 2, 9));
    EXPECT_EQ(dateTimeFormatter().parse(u"2026-03-02 09:00:59"), local(2026, 3, 2, 9, 0, 59));
    EXPECT_EQ(utcDateTimeFormatter().format(utc(2026, 3, 6, 23, 59, 59)), QStringLiteral("2026-03-06 23:59:59"));
    // A parsed day is UTC midnight, unlike the day-and-hour forms, which give local time.
    EXPECT_EQ(dayFormatter().parse(u"2026-03-02"), utc(2026, 3, 2));
}

TEST(DateText, InternetDateTimeIsTheInstantInUtc)
{
    // Whatever zone the instant carries, the text names the same instant in UTC, seconds kept
    // and milliseconds dropped; a local evening may already be the next day, even the next year.
    const struct {
        QDateTime instant;
        const char *text;
    } cases[] = {
        {utc(2026, 3, 6, 23, 59, 59), "2026-03-06T23:59:59Z"},
        {QDateTime(QDate(2026, 7, 1), QTime(9, 30, 5, 999), Qt::OffsetFromUTC, 2 * 3600), "2026-07-01T07:30:05Z"},
        {QDateTime(QDate(2026, 12, 31), QTime(22, 0), Qt::OffsetFromUTC, -5 * 3600), "2027-01-01T03:00:00Z"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(datetext::internetDateTimeText(c.instant), QString::fromLatin1(c.text)) << c.text;
    const QDateTime here = local(2026, 3, 4, 9, 15);
    // For a local instant the text equals Qt's own ISO text of the UTC instant.
    EXPECT_EQ(datetext::internetDateTimeText(here), here.toUTC().toString(Qt::ISODate));
}

TEST(SprintDateTimes, AllDayRule)
{
    struct Case {
        std::optional<QString> start, end;
        bool allDay;
    };
    // An absent start_hour or an empty end_hour makes the sprint all-day; an absent end_hour or an
    // empty start_hour alone does not.
    const Case cases[] = {
        {std::nullopt, QStringLiteral("17:00"), true},
        {QStringLiteral("09:00"), std::nullopt, false},
        {QStringLiteral("09:00"), QString(), true},
        {QString(), QStringLiteral("10:00"), false},
    };
    for (const auto &c : cases) {
        Sprint s;
        s.start_date = s.end_date = QStringLiteral("2026-03-02");
        s.start_hour = c.start;
        s.end_hour = c.end;
        EXPECT_EQ(s.isAllDay(), c.allDay);
    }
    Sprint emptyStart;
    emptyStart.start_date = QStringLiteral("2026-03-02");
    emptyStart.start_hour = QString();
    // An empty start hour reads as local midnight of the start day.
    EXPECT_EQ(emptyStart.startDateTime(), local(2026, 3, 2));
}

TEST(SprintDateTimes, WritingAnInstantWritesItsLocalDayAndHour)
{
    ScopedTimeZone zone("Etc/GMT-1");
    Sprint s;
    // At one hour ahead of UTC, local midnight is still the previous day in UTC, yet the written
    // day is the local one.
    s.setStartDateTime(local(2025, 3, 10, 0, 0));
    EXPECT_EQ(s.start_date, QStringLiteral("2025-03-10"));
    EXPECT_EQ(s.start_hour, QStringLiteral("00:00"));
    s.setStartDateTime(local(2025, 3, 10, 0, 30));
    EXPECT_EQ(s.start_date, QStringLiteral("2025-03-10"));
    EXPECT_EQ(s.start_hour, QStringLiteral("00:30"));
    // Reading the fields back gives the instant that was written.
    EXPECT_EQ(s.startDateTime(), local(2025, 3, 10, 0, 30));
    s.setEndDateTime(local(2025, 3, 11, 23, 45));
    EXPECT_EQ(s.end_date, QStringLiteral("2025-03-11"));
    EXPECT_EQ(s.end_hour, QStringLiteral("23:45"));
}

TEST(SprintDateTimes, SwitchingAllDayOffAndOn)
{
    ScopedTimeZone zone("Etc/GMT-2");
    Sprint s;
    s.start_date = s.end_date = QStringLiteral("2025-03-05");
    s.time = 1;
    // Turning all-day off starts at 09:00 and ends time × 8 hours later: 1 gives 17:00 on the same
    // day, and 0.5 gives 4 hours, so 13:00.
    s.setAllDay(false);
    EXPECT_EQ(s.start_hour, QStringLiteral("09:00"));
    EXPECT_EQ(s.end_date, QStringLiteral("2025-03-05"));
    EXPECT_EQ(s.end_hour, QStringLiteral("17:00"));
    EXPECT_EQ(s._isAllDay, false);
    Sprint half;
    half.start_date = half.end_date = QStringLiteral("2025-03-05");
    half.time = 0.5f;
    half.setAllDay(false);
    EXPECT_EQ(half.end_hour, QStringLiteral("13:00"));

    // Turning it back on keeps start_hour and empties end_hour, and the end then reads as local
    // midnight of end_date.
    s.setAllDay(true);
    EXPECT_EQ(s.start_hour, QStringLiteral("09:00"));
    EXPECT_EQ(s.end_hour, QString());
    EXPECT_TRUE(s.isAllDay());
    EXPECT_EQ(s.endDateTime(), local(2025, 3, 5));
    EXPECT_EQ(s._isAllDay, true);
}

// The largest lengths a float holds still give a readable end: the length in seconds is
// bounded before it becomes an integer.
TEST(SprintDateTimes, SwitchingAllDayOffWithAHugeLengthStaysReadable)
{
    // Positive and negative extremes are tried: the end must parse, follow the start only for a
    // positive length, and keep a ten-character yyyy-MM-dd day.
    for (const float time : {3.4e38f, -3.4e38f, std::numeric_limits<float>::max()}) {
        SCOPED_TRACE(time);
        Sprint s;
        s.start_date = s.end_date = QStringLiteral("2025-03-05");
        s.time = time;
        s.setAllDay(false);
        const auto end = s.parsedEndDateTime();
        ASSERT_TRUE(end.has_value()) << s.end_date.toStdString() << " " << s.end_hour->toStdString();
        EXPECT_EQ(*end > s.startDateTime(), time > 0);
        EXPECT_EQ(s.end_date.size(), 10);
    }
}

TEST(SprintDateTimes, DurationsAndWorkingDays)
{
    const auto make = [](const char *sd, const char *sh, const char *ed, const char *eh) {
        Sprint s;
        s.start_date = QString::fromLatin1(sd);
        s.end_date = QString::fromLatin1(ed);
        if (sh)
            s.start_hour = QString::fromLatin1(sh);
        if (eh)
            s.end_hour = QString::fromLatin1(eh);
        return s;
    };
    // 90 minutes lie between 09:00 and 10:30; an empty end hour gives 0.
    EXPECT_EQ(make("2026-03-02", "09:00", "2026-03-02", "10:30").durationMinutes(), 90);
    EXPECT_EQ(make("2026-03-02", nullptr, "2026-03-02", "").durationMinutes(), 0);
    // numDays divides the elapsed hours by the given day length of 8: 8 h is 1.0, 4 h is 0.5, and
    // two calendar days, 48 h, give 6.0, since nights are counted too.
    EXPECT_DOUBLE_EQ(make("2026-03-02", "09:00", "2026-03-02", "17:00").numDays(8), 1.0);
    EXPECT_DOUBLE_EQ(make("2026-03-02", "09:00", "2026-03-02", "13:00").numDays(8), 0.5);
    EXPECT_DOUBLE_EQ(make("2026-03-02", "09:00", "2026-03-04", "09:00").numDays(8), 6.0);
    // An end before the start gives a negative count, which is not clamped.
    EXPECT_LT(make("2026-03-02", "10:00", "2026-03-02", "09:00").numDays(8), 0.0);
    EXPECT_DOUBLE_EQ(make("2026-03-02", nullptr, "2026-03-02", nullptr).numDays(8), 0.0);
}

TEST(SprintDateTimes, UnreadableDaysReadAsThePresentInstant)
{
    FixedClock clock(local(2026, 5, 4, 8, 15));
    Sprint s;
    s.start_date = QStringLiteral("2026-13-01");
    // An unreadable start_date reads as the clock's present instant, while parsedStartDateTime
    // gives nullopt and so tells the fallback apart.
    EXPECT_EQ(s.startDateTime(), clock.now());
    EXPECT_FALSE(s.parsedStartDateTime().has_value());
    // The fallback is read anew on each call: after the clock advances, the start moves with it.
    clock.advance(60);
    EXPECT_EQ(s.startDateTime(), clock.now());
}

// The instants as ms are the date-times' own, clock changes and unreadable texts included.
TEST(SprintDateTimes, InstantsAsMSecsAreTheDateTimesOwn)
{
    ScopedTimeZone zone("Europe/Paris");
    FixedClock clock(local(2026, 5, 4, 8, 15));
    // The texts cover an ordinary hour, the hour skipped in spring, both sides of the repeated
    // hour in autumn, empty and absent hours, an impossible month and an unreadable hour.
    const QList<QPair<const char *, std::optional<QString>>> texts{{"2026-03-04", QStringLiteral("09:30")},
                                                                   {"2026-03-29", QStringLiteral("02:30")},
                                                                   {"2026-10-25", QStringLiteral("02:30")},
                                                                   {"2026-10-25", QStringLiteral("03:00")},
                                                                   {"2026-03-04", QString()},
                                                                   {"2026-03-04", std::nullopt},
                                                                   {"2026-13-01", QStringLiteral("09:00")},
                                                                   {"2026-03-04", QStringLiteral("9h")}};
    for (const auto &[day, hour] : texts) {
        Sprint s;
        s.start_date = s.end_date = QString::fromLatin1(day);
        s.start_hour = s.end_hour = hour;
        EXPECT_EQ(s.startMSecs(), s.startDateTime().toMSecsSinceEpoch())
            << day << " " << qPrintable(hour.value_or("-"));
        EXPECT_EQ(s.endMSecs(), s.endDateTime().toMSecsSinceEpoch()) << day << " " << qPrintable(hour.value_or("-"));
        // The ms path must give the same instant inside a ZonePass as outside one.
        const datetext::ZonePass pass;
        EXPECT_EQ(s.startMSecs(), s.startDateTime().toMSecsSinceEpoch()) << day << " in a pass";
    }
}

TEST(ReservationTimes, DurationAndFallback)
{
    const auto booking = [](const char *start, const char *end) {
        Reservation r;
        r.id = QStringLiteral("1");
        r.start_date = QString::fromLatin1(start);
        r.end_date = QString::fromLatin1(end);
        return r;
    };
    // Seconds are cut to whole minutes: 59 s gives 0, and an end before the start gives a negative
    // count.
    EXPECT_EQ(booking("2026-03-02 09:00:00", "2026-03-02 10:30:00").durationMinutes(), 90);
    EXPECT_EQ(booking("2026-03-02 09:00:00", "2026-03-02 09:00:59").durationMinutes(), 0);
    EXPECT_EQ(booking("2026-03-02 09:00:00", "2026-03-02 08:00:00").durationMinutes(), -60);
    FixedClock clock(local(2026, 5, 4, 8, 15));
    // An unreadable start reads as the clock's present instant.
    EXPECT_EQ(booking("demain", "2026-03-02 08:00:00").startDateValue(), clock.now());
}

// Guards the test wiring itself: the zone named in TZ is the one local times use.
TEST(PinnedZone, LocalTimeFollowsTz)
{
    const QByteArray tz = qgetenv("TZ");
    // The binary must run with TZ set to a zone name the system knows.
    ASSERT_FALSE(tz.isEmpty());
    const QTimeZone zone(tz);
    ASSERT_TRUE(zone.isValid()) << tz.constData();
    // A winter noon and a summer noon, so both offsets of a zone with summer time are compared.
    for (const QDateTime &at : {local(2026, 1, 15, 12), local(2026, 7, 15, 12)})
        EXPECT_EQ(at.offsetFromUtc(), zone.offsetFromUtc(at)) << tz.constData();
}

// Times that a clock change skips or repeats read the same way every time.
TEST(DateText, ClockChangeTimesResolveDeterministically)
{
    ScopedTimeZone zone("Europe/Paris");
    // 02:30 does not exist on the spring-forward day; it resolves one hour on, at the summer
    // offset.
    const auto skipped = dayHourFormatter().parse(u"2026-03-29 02:30");
    ASSERT_TRUE(skipped && skipped->isValid());
    EXPECT_EQ(skipped->toUTC(), utc(2026, 3, 29, 1, 30)); // 03:30 summer time
    // Repeating the parses three times checks that no state left by one parse changes the next.
    for (int i = 0; i < 3; ++i) {
        // The repeated 02:30 takes the first, summer offset (+2), 03:30 takes the winter one (+1),
        // and 01:30 is still summer time, on the previous UTC day.
        EXPECT_EQ(dayHourFormatter().parse(u"2026-10-25 02:30")->toUTC(), utc(2026, 10, 25, 0, 30)); // first occurrence
        EXPECT_EQ(dayHourFormatter().parse(u"2026-10-25 03:30")->toUTC(), utc(2026, 10, 25, 2, 30));
        EXPECT_EQ(dayHourFormatter().parse(u"2026-10-25 01:30")->toUTC(), utc(2026, 10, 24, 23, 30));
    }
    // The Monday after the spring change maps to itself at 02:00.
    EXPECT_EQ(workWeekMonday(local(2026, 3, 30, 12)), local(2026, 3, 30, 2, 0));
}

// Inside a pass the zone is read once: the same instants, clock changes included.
TEST(ZonePass, ReadsAsLocalInstantOutsideAPass)
{
    ScopedTimeZone zone("Europe/Paris");
    // The list reaches to dates centuries apart, far from any single stretch of one offset, where
    // a pass must still agree with plain local time.
    const QList<QPair<QDate, QTime>> times{{QDate(2026, 3, 4), QTime(9, 30)},   {QDate(2026, 3, 29), QTime(2, 30)},
                                           {QDate(2026, 10, 25), QTime(2, 30)}, {QDate(2026, 10, 25), QTime(3, 30)},
                                           {QDate(1850, 6, 1), QTime(12, 0)},   {QDate(2200, 1, 1), QTime(0, 0)}};
    QList<QDateTime> outside;
    for (const auto &[d, t] : times)
        outside.append(datetext::localInstant(d, t));
    const datetext::ZonePass pass;
    for (qsizetype i = 0; i < times.size(); ++i) {
        const QDateTime inside = datetext::localInstant(times[i].first, times[i].second);
        EXPECT_EQ(inside, outside[i]) << i;
        // QDateTime equality compares instants only, so the time spec and the offset are checked
        // on their own.
        EXPECT_EQ(inside.timeSpec(), outside[i].timeSpec()) << i;
        EXPECT_EQ(inside.offsetFromUtc(), outside[i].offsetFromUtc()) << i;
    }
}

// The zone is let go when the outermost pass ends: a change of zone between two passes shows
// in the second one, and a pass nested in another keeps the outer one's zone to its end.
TEST(ZonePass, AChangeOfZoneShowsInTheNextPass)
{
    const QDate day(2026, 3, 4);
    const QTime nine(9, 0);
    // The zone sits in an optional so that the first ScopedTimeZone is destroyed before the second
    // is made, instead of the two overlapping.
    std::optional<ScopedTimeZone> zone;
    zone.emplace("Etc/GMT-1"); // one hour ahead of UTC
    {
        const datetext::ZonePass outer;
        // 09:00 at one hour ahead is 08:00 UTC; the inner pass gives the same, and so does the
        // outer pass after it.
        EXPECT_EQ(datetext::localInstant(day, nine).toUTC(), utc(2026, 3, 4, 8, 0));
        {
            const datetext::ZonePass inner;
            EXPECT_EQ(datetext::localInstant(day, nine).toUTC(), utc(2026, 3, 4, 8, 0));
        }
        EXPECT_EQ(datetext::localInstant(day, nine).toUTC(), utc(2026, 3, 4, 8, 0));
    }
    zone.reset();
    zone.emplace("Etc/GMT+5"); // five hours behind UTC
    // At five hours behind, 09:00 is 14:00 UTC; a pass opened after the change reads the new zone,
    // for localInstant and the formatter alike.
    EXPECT_EQ(datetext::localInstant(day, nine).toUTC(), utc(2026, 3, 4, 14, 0));
    {
        const datetext::ZonePass next;
        EXPECT_EQ(datetext::localInstant(day, nine).toUTC(), utc(2026, 3, 4, 14, 0));
        EXPECT_EQ(dayHourFormatter().parse(u"2026-03-04 09:00")->toUTC(), utc(2026, 3, 4, 14, 0));
    }
    EXPECT_EQ(datetext::localInstant(day, nine).toUTC(), utc(2026, 3, 4, 14, 0));
}

// One offset over a span only inside a pass and without a clock change in it; the local days
// and hours it gives are the local date-times' own.
TEST(ZonePass, SteadyOffsetAndWallClock)
{
    ScopedTimeZone zone("Europe/Paris");
    const auto ms = [](const QDateTime &at) { return at.toMSecsSinceEpoch(); };
    EXPECT_FALSE(datetext::steadyOffset(ms(utc(2026, 3, 2)), ms(utc(2026, 3, 3)))); // no pass
    {
        const datetext::ZonePass pass;
        // Inside a pass the offset comes in seconds: 3600 in winter, and a span ending at 00:59
        // UTC on the spring-change day is still winter, since the change falls at 01:00 UTC.
        EXPECT_EQ(datetext::steadyOffset(ms(utc(2026, 3, 2)), ms(utc(2026, 3, 3))), 3600);
        EXPECT_EQ(datetext::steadyOffset(ms(utc(2026, 3, 2)), ms(utc(2026, 3, 29, 0, 59))), 3600);
        EXPECT_FALSE(datetext::steadyOffset(ms(utc(2026, 3, 28)), ms(utc(2026, 3, 29, 1, 0)))); // skipped hour
        EXPECT_EQ(datetext::steadyOffset(ms(utc(2026, 3, 29, 1, 0)), ms(utc(2026, 10, 25, 0, 59))), 7200);
        // A span across the repeated autumn hour has two offsets and so gives none; the day after
        // is back to 3600.
        EXPECT_FALSE(datetext::steadyOffset(ms(utc(2026, 10, 24)), ms(utc(2026, 10, 26)))); // repeated hour
        EXPECT_EQ(datetext::steadyOffset(ms(utc(2026, 10, 26)), ms(utc(2026, 10, 27))), 3600);
        EXPECT_FALSE(datetext::steadyOffset(ms(utc(1969, 6, 1)), ms(utc(1969, 6, 2)))); // Qt's local time apart
        // Far in the future no steady offset is reported either.
        EXPECT_FALSE(datetext::steadyOffset(ms(utc(2040, 1, 1)), ms(utc(2040, 1, 2))));
        // Every 37 minutes of 2026, where one offset holds: Qt's local date and time.
        for (qint64 at = ms(utc(2026, 1, 1)); at < ms(utc(2027, 1, 1)); at += 37 * 60000) {
            // Each single instant of this year must find an offset.
            const std::optional<int> offset = datetext::steadyOffset(at, at);
            ASSERT_TRUE(offset);
            const QDateTime local = QDateTime::fromMSecsSinceEpoch(at, Qt::LocalTime);
            // wallClock must turn the ms and the offset into the very date and time Qt gives for
            // local time.
            EXPECT_EQ(datetext::wallClock(at, *offset), std::make_pair(local.date(), local.time())) << at;
        }
    }
    // Negative ms round down: -1 ms is the last millisecond of the day before the epoch, not the
    // epoch itself.
    EXPECT_EQ(datetext::wallClock(-1, 0), std::make_pair(QDate(1969, 12, 31), QTime(23, 59, 59, 999)));
    // The offset is added to the instant, so -3600 at the epoch gives 23:00 the day before.
    EXPECT_EQ(datetext::wallClock(0, -3600), std::make_pair(QDate(1969, 12, 31), QTime(23, 0)));
}

// The steady stretch found in a pass goes with it: the next pass reads the zone as it is then.
TEST(ZonePass, StretchDoesNotOutliveItsPass)
{
    const qint64 at = utc(2026, 3, 4, 12).toMSecsSinceEpoch();
    {
        ScopedTimeZone zone("Europe/Paris");
        const datetext::ZonePass pass;
        // Paris is one hour ahead at this instant; after this pass closes, the zone switches to
        // New York, five hours behind.
        EXPECT_EQ(datetext::steadyOffset(at, at), 3600);
    }
    ScopedTimeZone zone("America/New_York");
    const datetext::ZonePass pass;
    // The new pass gives the New York offset, not the one found by the earlier pass.
    EXPECT_EQ(datetext::steadyOffset(at, at), -5 * 3600);
    {
        const datetext::ZonePass inner; // nested: the outer pass's zone and stretch
        EXPECT_EQ(datetext::steadyOffset(at, at), -5 * 3600);
    }
}

// A week tested with ms gives what it gives for the date-times, in a pass or not, through the
// clock changes of several zones.
TEST(WorkWeek, ContainsMSecsAsItContainsTheDateTime)
{
    // Australia/Lord_Howe moves its clocks by half an hour and Asia/Kolkata sits on a half-hour
    // offset, so the ms path must not assume whole-hour steps.
    for (const char *zoneName : {"Europe/Paris", "America/New_York", "Australia/Lord_Howe", "Asia/Kolkata"}) {
        ScopedTimeZone zone(zoneName);
        // Mondays of weeks around clock changes in these zones, and the week that straddles the
        // new year.
        for (const QDate &monday :
             {QDate(2026, 3, 9), QDate(2026, 3, 23), QDate(2026, 4, 6), QDate(2026, 10, 26), QDate(2026, 12, 28)}) {
            const WorkWeek week(local(monday.year(), monday.month(), monday.day(), 12));
            QList<qint64> instants;
            // Instants every 20 minutes, from two days before the Monday to nine days after it in
            // UTC, so both weekends and the borders on each side are crossed.
            for (qint64 at = utc(monday.year(), monday.month(), monday.day()).toMSecsSinceEpoch() - 2 * 86400000;
                 at < utc(monday.year(), monday.month(), monday.day()).toMSecsSinceEpoch() + 9 * 86400000;
                 at += 20 * 60000)
                instants.append(at);
            for (const bool inPass : {false, true}) {
                // The same instants are checked once without a pass and once inside one, which
                // lives only for this loop step.
                std::optional<datetext::ZonePass> pass;
                if (inPass)
                    pass.emplace();
                for (const qint64 at : instants)
                    EXPECT_EQ(week.contains(at), week.contains(QDateTime::fromMSecsSinceEpoch(at, Qt::LocalTime)))
                        << zoneName << " " << at << " pass " << inPass;
            }
        }
    }
}
