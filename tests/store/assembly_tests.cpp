// The week assembly as pure functions: merge, people filter and overlap columns.

#include "testsupport.h"
#include "weekassembly.h"

#include <random>

using records::Reservation;
using records::Sprint;
using namespace WeekAssembly;

namespace {

// Makes a one-day sprint. A null start or end leaves that hour absent, while an empty string sets
// it present but empty. The layout and the merge treat these two cases differently.
Sprint timed(const char *id, const char *person, const char *start, const char *end, const char *title = "t",
             const char *day = "2026-03-02")
{
    Sprint s;
    s.id = QString::fromLatin1(id);
    s.title = QString::fromLatin1(title);
    s.assigned_people = QString::fromUtf8(person);
    s.start_date = s.end_date = QString::fromLatin1(day);
    if (start)
        s.start_hour = QString::fromLatin1(start);
    if (end)
        s.end_hour = QString::fromLatin1(end);
    s.time = 1;
    return s;
}

// "id:col/total" for each sprint, "id:-" when it has no layout values.
QStringList columns(const QList<Sprint> &sprints)
{
    // A sprint with an index but no total shows -1 as its total.
    QStringList out;
    for (const Sprint &s : sprints) {
        out.append(s._columnIndex
                       ? QStringLiteral("%1:%2/%3").arg(s.id).arg(*s._columnIndex).arg(s._totalColumns.value_or(-1))
                       : s.id + QStringLiteral(":-"));
    }
    return out;
}

// Only id, start and end vary. The room, title and other fields are fixed.
Reservation booking(const char *id, const char *start, const char *end)
{
    return Reservation{
        QString::fromLatin1(id), "1", "b", QString::fromLatin1(start), QString::fromLatin1(end), {}, {}, {}, {}, {}};
}

} // namespace

TEST(WeekAssemblyTest, OverlapColumns)
{
    struct Case {
        const char *name;
        QList<Sprint> sprints;
        QStringList expected;
    };
    // Worked chain, sorted by start. A (9–11) opens a group. B starts at 10, before A ends, so it
    // joins and takes column 1. C starts at 11 as A ends, so it reuses column 0 while still
    // overlapping B and stays in the group. D starts at 13 as C ends and opens its own group. A
    // group's total is its highest column plus one: 2, then 1.
    const Case cases[] = {
        {"worked example: A, B, C overlap in a chain, D alone",
         {timed("A", "p", "09:00", "11:00"), timed("B", "p", "10:00", "12:00"), timed("C", "p", "11:00", "13:00"),
          timed("D", "p", "13:00", "14:00")},
         {"A:0/2", "B:1/2", "C:0/2", "D:0/1"}},
        {"list order is kept, columns follow start order",
         {timed("D", "p", "13:00", "14:00"), timed("C", "p", "11:00", "13:00"), timed("B", "p", "10:00", "12:00"),
          timed("A", "p", "09:00", "11:00")},
         {"D:0/1", "C:0/2", "B:1/2", "A:0/2"}},
        {"touching intervals do not overlap",
         {timed("1", "p", "09:00", "10:00"), timed("2", "p", "10:00", "11:00")},
         {"1:0/1", "2:0/1"}},
        {"identical intervals take columns 0, 1, 2 in list order",
         {timed("1", "p", "09:00", "10:00"), timed("2", "q", "09:00", "10:00"), timed("3", "r", "09:00", "10:00")},
         {"1:0/3", "2:1/3", "3:2/3"}},
        {"zero-length item inside a longer one frees its column at once",
         {timed("L", "p", "09:00", "12:00"), timed("Z", "p", "10:00", "10:00"), timed("M", "p", "10:30", "11:00")},
         {"L:0/2", "Z:1/2", "M:1/2"}},
        {"lowest free column is reused",
         {timed("1", "p", "09:00", "12:00"), timed("2", "p", "09:00", "10:00"), timed("3", "p", "09:00", "12:00"),
          timed("4", "p", "10:00", "11:00")},
         {"1:0/3", "2:1/3", "3:2/3", "4:1/3"}},
        {"all-day sprints are left out",
         {timed("T", "p", "09:00", "10:00"), timed("N", "p", nullptr, "10:00"), timed("E", "p", "09:00", "")},
         {"T:0/1", "N:-", "E:-"}},
        {"a timed sprint without end hour ends at 00:00 and draws nobody in",
         {timed("X", "p", "09:00", nullptr), timed("Y", "p", "09:30", "10:00")},
         {"X:0/1", "Y:0/1"}},
        {"different days never overlap",
         {timed("1", "p", "09:00", "18:00", "t", "2026-03-02"), timed("2", "p", "09:00", "18:00", "t", "2026-03-03")},
         {"1:0/1", "2:0/1"}},
        {"duplicate ids: the first item of the id gets the values",
         {timed("S", "p", "09:00", "10:00"), timed("S", "q", "09:00", "10:00")},
         {"S:1/2", "S:-"}},
    };
    // Z (10–10) lies inside L and takes column 1. That column's end, 10:00, has passed when M
    // starts at 10:30, so M gets column 1 too. With item 4 at 10:00, columns 0 and 2 are busy
    // until 12:00 but column 1 has been free since 10:00.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // No start hour, or an empty end hour, makes a sprint all-day, so it gets no values ("-").
        // A missing end hour counts as 00:00, which comes before X's start, so X draws nobody in.
        // With duplicate ids each write lands on the first S: column 0, then column 1 from the
        // second S, giving S:1/2.
        EXPECT_EQ(columns(layoutSprintColumns(c.sprints)), c.expected);
    }
}

TEST(WeekAssemblyTest, ClusteringMatchesTheGroupRule)
{
    const QList<Sprint> week{timed("A", "p", "09:00", "11:00"), timed("B", "p", "10:00", "12:00"),
                             timed("C", "p", "11:00", "13:00"), timed("D", "p", "13:00", "14:00"),
                             timed("N", "p", nullptr, nullptr)};
    // N has no hours and is left out. A, B and C chain into one group, and D, which starts as C
    // ends, forms the second.
    const auto groups = clusterTimedSprints(week);
    ASSERT_EQ(groups.size(), 2);
    EXPECT_EQ(groups[0].size(), 3);
    EXPECT_EQ(groups[1].first().id, QStringLiteral("D"));
    // maxColumnKey gives the largest key of a column table, not its size: keys 0 and 3 give 3, and
    // an empty table gives no value.
    EXPECT_EQ(maxColumnKey({}), std::nullopt);
    EXPECT_EQ(maxColumnKey({{0, QDateTime()}, {3, QDateTime()}}), 3);
}

TEST(WeekAssemblyTest, MergeAndFilter)
{
    // The holiday's id and person mark it. It is expected to pass every merge and filter below
    // whatever the people chosen.
    Sprint holiday = timed("holiday_2026-03-04", "holiday", "09:00", "18:00", "Fête");
    const QList<Sprint> loaded{
        timed("1", "p1", "09:00", "10:00", "Atelier"), timed("2", "p2", "09:00", "10:00", "Atelier"),
        timed("3", "p3", "09:00", "10:30", "Atelier"), timed("4", "p2", "09:00", "10:00", "Atelier"),
        timed("5", "p4", nullptr, nullptr, "Atelier"), timed("6", "p5", nullptr, nullptr, "Atelier"),
        timed("7", "p6", "09:00", "", "Atelier"),      holiday};
    // Sprints with the same title, days and hours become one. It keeps the first id and
    // assigned_people and gathers everyone in _users, repeats included. 1, 2 and 4 give p1,p2,p2.
    // 3 ends at 10:30 and stays apart. 5 and 6, with both hours absent, merge. 7, with an empty
    // end hour, does not join them.
    const auto merged = mergeDuplicateSprints(loaded);
    QStringList shape;
    for (const Sprint &s : merged)
        shape.append(s.id + u'=' + s._users->join(u','));
    // Equal key: title, days, hours; an absent hour differs from an empty one.
    EXPECT_EQ(shape, (QStringList{"1=p1,p2,p2", "3=p3", "5=p4,p5", "7=p6", "holiday_2026-03-04=holiday"}));
    EXPECT_EQ(merged.first().assigned_people, QStringLiteral("p1"));

    const auto ids = [](const QList<Sprint> &list) {
        QStringList out;
        for (const Sprint &s : list)
            out.append(s.id);
        return out;
    };
    // A merged sprint shows when any of its _users is chosen, so p2 brings back 1. The holiday
    // stays even with nobody chosen.
    EXPECT_EQ(ids(filterForPeople(merged, {"p2"})), (QStringList{"1", "holiday_2026-03-04"}));
    EXPECT_EQ(ids(filterForPeople(merged, {})), QStringList{"holiday_2026-03-04"});
    // Without the merge a sprint shows only for its own person (or a `_users` it already has).
    Sprint carried = timed("9", "x", "09:00", "10:00");
    carried._users = QStringList{"x", "p9"};
    // Unmerged, 2 and 4 show for p2. 9 shows for p9 through the _users it carries, although its
    // own person is x.
    EXPECT_EQ(ids(filterForPeople(loaded + QList<Sprint>{carried}, {"p2", "p9"})),
              (QStringList{"2", "4", "holiday_2026-03-04", "9"}));
    // Canonically equivalent pseudos match.
    EXPECT_EQ(ids(filterForPeople({timed("Z", "Jose\u0301", "09:00", "10:00")}, {QStringLiteral("Jos\u00e9")})),
              QStringList{"Z"});
}

TEST(WeekAssemblyTest, HasMergeKeyAnswersAsTheBuiltKeyDoes)
{
    const QString decomposed = QStringLiteral("Re\u0301union"); // "Réunion" with a combining accent
    const QString composed = QStringLiteral("R\u00E9union");
    Sprint plain = timed("1", "lea", "09:00", "10:00", "Revue");
    Sprint accented = plain;
    accented.title = decomposed;
    Sprint noEnd = timed("1", "lea", "09:00", nullptr, "Revue");
    Sprint emptyEnd = noEnd;
    emptyEnd.end_hour = QString();
    Sprint otherDay = timed("1", "lea", "09:00", "10:00", "Revue", "2026-03-03");
    // The title holds U+001F, a control character. The loop checks hasMergeKey on it like on the
    // rest.
    Sprint separatorInTitle = plain;
    separatorInTitle.title = QStringLiteral("Revue") + QChar(0x1F) + QStringLiteral("2026");
    // Each sprint differs from plain in one way: canonical title spelling, an absent or null end
    // hour, the day, or the control character in the title.
    const QList<Sprint> sprints{plain, accented, noEnd, emptyEnd, otherDay, separatorInTitle};

    // Every sprint's key against every other's, and keys cut, lengthened or changed by one letter.
    QStringList keys;
    for (const Sprint &s : sprints)
        keys.append(mergeKey(s));
    keys.append(mergeKey(plain).chopped(1));
    keys.append(mergeKey(plain) + QLatin1Char('0'));
    keys.append(mergeKey(plain).replace(QLatin1String("09:00"), QLatin1String("09:30")));
    keys.append(mergeKey(accented).replace(decomposed, composed));
    keys.append(QString());
    for (const Sprint &s : sprints) {
        for (const QString &key : keys) {
            SCOPED_TRACE((s.title + QLatin1String(" / ") + key).toStdString());
            // The checked rule: hasMergeKey(s, key) is true exactly when the key built for s
            // equals key, including for the cut, lengthened and edited keys.
            EXPECT_EQ(hasMergeKey(s, key), mergeKey(s) == key);
        }
    }
    // Canonically equal titles have one key.
    EXPECT_TRUE(hasMergeKey(accented, mergeKey(accented).replace(decomposed, composed)));
}

TEST(WeekAssemblyTest, BookingsAreLaidOutByTime)
{
    const QList<Reservation> bookings{booking("1", "2026-03-02 09:00:00", "2026-03-02 12:00:00"),
                                      booking("2", "2026-03-02 11:00:00", "2026-03-02 14:00:00"),
                                      booking("3", "2026-03-03 09:00:00", "2026-03-03 10:00:00")};
    // Bookings 1 (9–12) and 2 (11–14) overlap on Monday and take columns 0 and 1 of 2. Booking 3,
    // on Tuesday, is alone at 0 of 1.
    const auto laidOut = layoutReservationColumns(bookings);
    EXPECT_EQ(laidOut[0]._columnIndex, 0);
    EXPECT_EQ(laidOut[1]._columnIndex, 1);
    EXPECT_EQ(laidOut[1]._totalColumns, 2);
    EXPECT_EQ(laidOut[2]._columnIndex, 0);
    EXPECT_EQ(laidOut[2]._totalColumns, 1);
    QList<Reservation> sorted{bookings[2], bookings[1], bookings[0]};
    // Sorting by start puts the earliest booking first whatever the input order.
    sortReservationsByStart(sorted);
    EXPECT_EQ(sorted[0].id, QStringLiteral("1"));
    EXPECT_EQ(sorted[2].id, QStringLiteral("3"));
}

namespace {

Sprint spanning(const char *id, const char *person, const char *startDay, const char *start, const char *endDay,
                const char *end)
{
    // timed sets the start day and hours, and the end day is then set on its own. The id doubles
    // as the title.
    Sprint s = timed(id, person, start, end, id, startDay);
    s.end_date = QString::fromLatin1(endDay);
    return s;
}

// "id:col/total" for each item, then " col/total" for each day after its start day.
template <class R>
QStringList dayColumns(const QList<R> &items)
{
    // The first pair is the start day's. Each later pair comes from _laterDayColumns, where absent
    // means none.
    QStringList out;
    for (const R &r : items) {
        QString text =
            QStringLiteral("%1:%2/%3").arg(r.id).arg(r._columnIndex.value_or(-1)).arg(r._totalColumns.value_or(-1));
        for (const records::DayColumns &day : r._laterDayColumns.value_or(QList<records::DayColumns>()))
            text += QStringLiteral(" %1/%2").arg(day._columnIndex).arg(day._totalColumns);
        out.append(text);
    }
    return out;
}

} // namespace

// An item over several days takes a column on each of its days among that day's items only:
// a neighbour on a later day is as wide as that day's overlaps make it, not as its start
// day's. 2026-03-02 is a Monday.
TEST(WeekAssemblyTest, OverlapColumnsDayByDay)
{
    // Thursday 07:00 to Friday 20:00 beside two Thursday bookings and one on Friday.
    const QList<Reservation> bookings{booking("A", "2026-03-05 07:00:00", "2026-03-06 20:00:00"),
                                      booking("B", "2026-03-05 09:00:00", "2026-03-05 10:00:00"),
                                      booking("C", "2026-03-05 09:00:00", "2026-03-05 10:00:00"),
                                      booking("D", "2026-03-06 11:00:00", "2026-03-06 12:00:00"),
                                      booking("E", "2026-03-06 20:00:00", "2026-03-06 21:00:00")};
    // Thursday: A, B and C overlap from 9 to 10 and take columns 0, 1 and 2 of 3. Friday: A runs
    // from midnight to 20:00 beside D (11–12), so 0 and 1 of 2. E starts at 20:00 as A ends,
    // touches it only, and has 0 of 1. D's width comes from Friday alone, not from Thursday's
    // three.
    EXPECT_EQ(dayColumns(layoutReservationColumns(bookings)),
              (QStringList{"A:0/3 0/2", "B:1/3", "C:2/3", "D:1/2", "E:0/1"}));

    struct Case {
        const char *name;
        QList<Sprint> sprints;
        QStringList expected;
    };
    const Case cases[] = {
        {"Monday 14:00 to Tuesday 10:00: three columns on Monday, two on Tuesday",
         {spanning("S", "p", "2026-03-02", "14:00", "2026-03-03", "10:00"), timed("T", "q", "15:00", "16:00"),
          timed("T2", "r", "15:00", "16:00"), timed("U", "q", "09:00", "09:30", "U", "2026-03-03"),
          timed("V", "q", "11:00", "12:00", "V", "2026-03-03")},
         {"S:0/3 0/2", "T:1/3", "T2:2/3", "U:1/2", "V:0/1"}},
        {"three days: alone on Monday, the whole Tuesday, Wednesday until noon",
         {spanning("W", "p", "2026-03-02", "10:00", "2026-03-04", "12:00"),
          timed("X", "q", "13:00", "14:00", "X", "2026-03-03"), timed("Y", "q", "11:00", "13:00", "Y", "2026-03-04")},
         {"W:0/1 0/2 0/2", "X:1/2", "Y:1/2"}},
        {"an end at 00:00 closes the day before",
         {spanning("M", "p", "2026-03-02", "22:00", "2026-03-03", "00:00"),
          timed("N", "q", "00:00", "01:00", "N", "2026-03-03")},
         {"M:0/1", "N:0/1"}},
        {"no column is taken past the Sunday of the start's week",
         {spanning("F", "p", "2026-03-06", "14:00", "2026-03-09", "10:00"),
          timed("G", "q", "09:00", "11:00", "G", "2026-03-09")},
         {"F:0/1 0/1 0/1", "G:0/1"}},
        {"an item of one day has no later days, even laid out before as longer",
         {[] {
             // A _laterDayColumns left from an earlier layout must be cleared once the item proves
             // to span one day.
             Sprint s = timed("L", "p", "09:00", "10:00");
             s._laterDayColumns = QList<records::DayColumns>{{1, 2}};
             return s;
         }()},
         {"L:0/1"}},
    };
    // First case: S from Monday 14:00 overlaps T and T2 (15–16), giving three columns. On Tuesday
    // S runs to 10:00 and meets only U (9–9:30), giving two, while V at 11:00 is alone. In the
    // Friday-to-Monday case, F takes Friday, Saturday and Sunday only, so G on Monday is alone.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(dayColumns(layoutSprintColumns(c.sprints)), c.expected);
    }
    // Each day's groups hold the item over several days.
    const auto groups = clusterReservations(bookings);
    QStringList shape;
    for (const QList<Reservation> &group : groups) {
        QStringList ids;
        for (const Reservation &r : group)
            ids.append(r.id);
        shape.append(ids.join(u','));
    }
    // Groups come in day order: Thursday A,B,C, then Friday A,D, then E, which only touches A's
    // end.
    EXPECT_EQ(shape, (QStringList{"A,B,C", "A,D", "E"}));
}

namespace {

// The column layout as literally described: linear scans over groups, members and columns,
// instants read through the sprint's own accessors. The indexed version must agree with it.
QList<Sprint> referenceLayout(const QList<Sprint> &list)
{
    // Untimed sprints are left out and keep whatever layout values they had in the copied list.
    QList<Sprint> timedList;
    for (const Sprint &s : list) {
        if (isTimed(s))
            timedList.append(s);
    }
    // stable_sort keeps list order among equal starts. That is why identical intervals take
    // columns 0, 1 and 2 in list order.
    std::stable_sort(timedList.begin(), timedList.end(),
                     [](const Sprint &a, const Sprint &b) { return a.startDateTime() < b.startDateTime(); });
    QList<QList<Sprint>> groups;
    // A sprint joins the first group holding a member that ends after it starts. Ending exactly at
    // its start is not enough, so touching intervals stay apart. Otherwise it opens a new group.
    for (const Sprint &s : timedList) {
        bool placed = false;
        for (auto &g : groups) {
            if (std::any_of(g.begin(), g.end(), [&](const Sprint &m) { return m.endDateTime() > s.startDateTime(); })) {
                g.append(s);
                placed = true;
                break;
            }
        }
        if (!placed)
            groups.append({s});
    }
    QList<Sprint> result = list;
    // Finds the first item with the id, so with duplicate ids every write lands on that first
    // item.
    const auto firstOf = [&](const QString &id) {
        return std::find_if(result.begin(), result.end(), [&](const Sprint &r) { return r.id == id; });
    };
    for (const auto &g : groups) {
        // Maps each column to the end of the last sprint placed in it. QMap iterates keys in
        // ascending order, so the first column ending at or before the start is the lowest free
        // one.
        QMap<qint64, QDateTime> table;
        for (const Sprint &s : g) {
            // With no free column the new one is numbered table.size(). Columns are only added
            // this way, so the keys stay 0..n-1 and the size is the next unused number.
            qint64 c = table.size();
            for (auto it = table.begin(); it != table.end(); ++it) {
                if (it.value() <= s.startDateTime()) {
                    c = it.key();
                    break;
                }
            }
            firstOf(s.id)->_columnIndex = c;
            table.insert(c, s.endDateTime());
        }
        // Totals are set only after the whole group is placed, since a late member can open a
        // column the earlier ones must count.
        for (const Sprint &s : g)
            firstOf(s.id)->_totalColumns = *maxColumnKey(table) + 1;
    }
    return result;
}

} // namespace

// Random weeks around both clock changes of the year: the fast layout (one zone read per run,
// offsets per day) gives exactly what the literal algorithm gives.
TEST(WeekAssemblyTest, IndexedLayoutAgreesWithTheLiteralOneAcrossClockChanges)
{
    // A fixed seed makes every run draw the same weeks, so a failure can be replayed.
    std::mt19937 rng(11);
    // Each week draws its days from the four days after its first date. The March and October
    // windows are the clock-change weeks the comment names, and June is the third.
    for (const QDate firstDay : {QDate(2026, 3, 27), QDate(2026, 10, 23), QDate(2026, 6, 1)}) {
        for (int round = 0; round < 20; ++round) {
            QList<Sprint> week;
            for (int i = 0; i < 60; ++i) {
                const QString day = firstDay.addDays(int(rng() % 4)).toString(Qt::ISODate);
                // start is a half-hour slot from 0 to 47 and length 0 to 9 slots, so some sprints
                // have zero length.
                const int start = int(rng() % 48);
                const int length = int(rng() % 10);
                // The hour is clamped at 23 but the minutes still follow the slot's parity. Start
                // slot 47 (23:30) plus 1 gives slot 48, written 23:00, before its own start.
                const auto hhmm = [](int slot) {
                    return QStringLiteral("%1:%2")
                        .arg(std::min(slot, 47) / 2, 2, 10, QLatin1Char('0'))
                        .arg(slot % 2 ? "30" : "00");
                };
                Sprint s = timed("", "p", nullptr, nullptr);
                // Ids are i mod 55, so items 55 to 59 repeat ids 0 to 4 and exercise the
                // first-of-id rule.
                s.id = QString::number(i % 55); // a few duplicate ids
                s.start_date = s.end_date = day;
                s.start_hour = hhmm(start);
                // About one sprint in fifteen gets an empty end hour and so is left untimed.
                s.end_hour = rng() % 15 == 0 ? QString() : hhmm(start + length);
                week.append(s);
            }
            // The two layouts are compared through columns(), which reads index and total only.
            // The streamed text names the week and round on failure.
            ASSERT_EQ(columns(layoutSprintColumns(week)), columns(referenceLayout(week)))
                << firstDay.toString(Qt::ISODate).toStdString() << " round " << round;
        }
    }
}
