// What the all-day band shows: which post-its and all-day sprints go into which day's
// column for a choice of people, in which display modes, the chips' texts, and the colours
// of post-its and chips.

#include "alldayrules.h"
#include "namedcolors.h"
#include "testsupport.h"

namespace {

// Builds a post-it dated 2026-03-03, a Tuesday, with id "1" and status "1"; a null assignedTo
// leaves assigned_to unset, which the "without people" and uncoloured cases rely on.
records::PostIt postit(const char *assignedTo)
{
    records::PostIt p;
    p.id = QStringLiteral("1");
    p.libelle = QStringLiteral("Relancer");
    p.date = QStringLiteral("2026-03-03");
    p.status = QStringLiteral("1");
    if (assignedTo)
        p.assigned_to = QString::fromLatin1(assignedTo);
    return p;
}

// Builds a one-day sprint for one person; std::nullopt leaves an hour absent, while an empty
// QString sets it present but empty, and the all-day cases tell the two apart.
records::Sprint sprint(const char *person, const char *day, std::optional<QString> start, std::optional<QString> end)
{
    records::Sprint s;
    s.id = QStringLiteral("9");
    s.title = QStringLiteral("Tournage");
    // A time of 0.5 reads as "4h" in the chip tests, so time counts eight hours per unit.
    s.time = 0.5f;
    s.start_date = s.end_date = QString::fromLatin1(day);
    s.start_hour = std::move(start);
    s.end_hour = std::move(end);
    s.assigned_people = QString::fromLatin1(person);
    return s;
}

TEST(AllDayRules, WhatEachModeShows)
{
    // carEnable, checkEnable, postitEnable → post-its, chips
    struct Case {
        // The three display flags passed in, then the two expected answers.
        bool car, check, postit, postIts, chips;
    };
    // Post-its show only with postit on and both car and check off; chips follow car alone and
    // show whenever it is off.
    const Case cases[] = {
        {false, false, true, true, true},  {false, false, false, false, true}, {false, true, true, false, true},
        {true, false, true, false, false}, {true, true, true, false, false},
    };
    for (const Case &c : cases) {
        // Labels each failure with its row's flags, since a failing table row otherwise gives no
        // hint which one it was.
        SCOPED_TRACE(QStringLiteral("car %1 check %2 postit %3").arg(c.car).arg(c.check).arg(c.postit).toStdString());
        EXPECT_EQ(AllDayRules::showsPostIts(c.car, c.check, c.postit), c.postIts);
        EXPECT_EQ(AllDayRules::showsChips(c.car), c.chips);
    }
}

TEST(AllDayRules, PostItsByWeekdayAndPeople)
{
    // Day columns count from 0 for Monday, so Tuesday is weekday 3 here but column 1.
    constexpr int tuesday = 3; // weekday numbers count 1 for Sunday
    struct Case {
        const char *name;
        records::PostIt p;
        int weekday, day;
        QSet<QString> selected;
        bool shown;
    };
    // assigned_to holds space-separated pseudos and any one of them in the selection is enough;
    // matching is exact and case-sensitive, so "Lea" and the prefix "hug" miss; an empty selection
    // hides everything, and a post-it with no one assigned stays hidden even when an empty pseudo
    // is selected.
    const Case cases[] = {
        {"its day and its person", postit("lea"), tuesday, 1, {"lea"}, true},
        {"another column", postit("lea"), tuesday, 2, {"lea"}, false},
        {"nobody chosen", postit("lea"), tuesday, 1, {}, false},
        {"either of two people", postit("hugo lea"), tuesday, 1, {"lea"}, true},
        {"pseudos compare exactly", postit("hugo lea"), tuesday, 1, {"Lea", "hug"}, false},
        {"without people never", postit(nullptr), tuesday, 1, {"lea", ""}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AllDayRules::isPostItShown(c.p, c.weekday, c.day, c.selected), c.shown);
    }
    // Sunday (1) and Saturday (7) are in none of the five columns.
    for (int weekday : {1, 7}) {
        // Every one of the five columns is tried, so no column can take a weekend day.
        for (int day = 0; day < 5; ++day)
            EXPECT_FALSE(AllDayRules::isPostItShown(postit("lea"), weekday, day, {"lea"}));
    }
}

TEST(AllDayRules, AllDaySprintsByWeekdayAndPeople)
{
    // Its assigned person is bob, but _users names bob and ana, and selecting either one shows it.
    records::Sprint merged = sprint("bob", "2026-03-03", std::nullopt, std::nullopt);
    merged._users = QStringList{"bob", "ana"};
    struct Case {
        const char *name;
        records::Sprint s;
        int day;
        QSet<QString> selected;
        bool shown;
    };
    // A sprint is all-day when its start hour is absent, whatever its end, or when its end hour is
    // empty; an empty start with a set end is timed. It shows only in the column of its start day,
    // here Tuesday's column 1.
    const Case cases[] = {
        {"no start hour is all-day",
         sprint("lea", "2026-03-03", std::nullopt, QStringLiteral("12:00")),
         1,
         {"lea"},
         true},
        {"an empty end hour is all-day",
         sprint("lea", "2026-03-03", QStringLiteral("09:00"), QString()),
         1,
         {"lea"},
         true},
        {"an empty start hour with an end is timed",
         sprint("lea", "2026-03-03", QString(), QStringLiteral("12:00")),
         1,
         {"lea"},
         false},
        {"a timed sprint is not",
         sprint("lea", "2026-03-03", QStringLiteral("09:00"), QStringLiteral("12:00")),
         1,
         {"lea"},
         false},
        {"the column of its start day only",
         sprint("lea", "2026-03-03", std::nullopt, std::nullopt),
         2,
         {"lea"},
         false},
        {"a merged sprint by any of its people", merged, 1, {"ana"}, true},
        {"whatever its assigned person", merged, 1, {"bob"}, true},
        {"nobody chosen", merged, 1, {}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AllDayRules::isAllDaySprintShown(c.s, c.day, c.selected), c.shown);
    }
    // A sprint starting on a Saturday or a Sunday is in none of the five columns.
    for (const char *weekend : {"2026-03-07", "2026-03-08"}) {
        // 2026-03-07 and 2026-03-08 are a Saturday and a Sunday.
        for (int day = 0; day < 5; ++day)
            EXPECT_FALSE(
                AllDayRules::isAllDaySprintShown(sprint("lea", weekend, std::nullopt, std::nullopt), day, {"lea"}));
    }
}

TEST(AllDayRules, ChipTexts)
{
    struct Case {
        float time;
        const char *hours, *line;
    };
    // The hours are time × 8 with one decimal and no trailing zero: 0.3 gives 2.4, 0.00625 gives
    // 0.05 and reads "0.1", 2.99 gives 23.92 and reads "23.9"; at time 3, 24 hours, the line is
    // the title alone.
    const Case cases[] = {
        {0.5f, "4", "4h • Tournage"},        {0.3f, "2.4", "2.4h • Tournage"},
        {0.0625f, "0.5", "0.5h • Tournage"}, {3, "24", "Tournage"},
        {1, "8", "8h • Tournage"},           {0.00625f, "0.1", "0.1h • Tournage"},
        {2.99f, "23.9", "23.9h • Tournage"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.time);
        records::Sprint s = sprint("lea", "2026-03-03", std::nullopt, std::nullopt);
        s.time = c.time;
        EXPECT_EQ(AllDayRules::hoursText(c.time), QString::fromLatin1(c.hours));
        // fromUtf8 is needed because the separator " • " is not Latin-1.
        EXPECT_EQ(AllDayRules::titleLine(s), QString::fromUtf8(c.line));
    }
}

TEST(AllDayRules, PostItAndChipColours)
{
    // Each user has an id, a pseudo, a second field and a hex colour; lea's colour can be read,
    // noe's is empty and zed's is not hex.
    const QList<records::User> users{
        {"1", "lea", "7_tisserans", "00AAFF"}, {"2", "noe", "7_tisserans", ""}, {"3", "zed", "7_tisserans", "nothex"}};
    // Mixes 35% of the base colour with 65% white per channel: 00AAFF gives red 0.65, green about
    // 0.883 and blue 1.0.
    const auto pale = [](QColor base) {
        return QColor::fromRgbF(0.35f * base.redF() + 0.65f, 0.35f * base.greenF() + 0.65f,
                                0.35f * base.blueF() + 0.65f);
    };
    struct PostItCase {
        const char *assignedTo;
        QColor colour;
    };
    const PostItCase postIts[] = {
        {"lea", pale(QColor(0x00, 0xAA, 0xFF))},  {"noe", pale(NamedColors::yellow())}, // no colour of their own
        {"lea noe", pale(NamedColors::yellow())}, // several people: nobody's colour
        {"zed", pale(QColor(0, 0, 0))},           // unreadable colour: black, pale grey here
        {nullptr, pale(NamedColors::yellow())},
    };
    for (const PostItCase &c : postIts) {
        SCOPED_TRACE(c.assignedTo ? c.assignedTo : "(none)");
        // Only rgb() is compared, so alpha and float precision below 8 bits do not count.
        EXPECT_EQ(AllDayRules::postItColor(users, postit(c.assignedTo)).rgb(), c.colour.rgb());
    }
    records::Sprint s = sprint("lea", "2026-03-03", std::nullopt, std::nullopt);
    // A chip takes its person's colour unpaled; passing true gives red instead, and a person with
    // no colour or an unknown pseudo gives blue.
    EXPECT_EQ(AllDayRules::chipColor(users, s, false), QColor(0x00, 0xAA, 0xFF));
    EXPECT_EQ(AllDayRules::chipColor(users, s, true), NamedColors::red());
    s.assigned_people = QStringLiteral("noe");
    EXPECT_EQ(AllDayRules::chipColor(users, s, false), NamedColors::blue());
    s.assigned_people = QStringLiteral("personne");
    EXPECT_EQ(AllDayRules::chipColor(users, s, false), NamedColors::blue());
}

} // namespace
