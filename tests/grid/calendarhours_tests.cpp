// The "calHours" and "hoursOff" settings, read as every view reads them.

#include "calendarhours.h"
#include "settings.h"
#include "testsupport.h"

#include <QTemporaryDir>

namespace {

// One row of the parameterised table below: a calHours text and the start and end that
// parseCalHours must give for it.
struct CalHoursCase {
    const char *text;
    int calStart, calEnd;
};

class CalHoursTest : public ::testing::TestWithParam<CalHoursCase> {};

TEST_P(CalHoursTest, FirstAndLastIntegerOrTheDefaults)
{
    const CalHoursCase c = GetParam();
    // parseCalHours keeps the first and last items that read as integers. For example, "16,30,38"
    // gives 16..38 and ",,20,,36," gives 20..36. A text with no integer, or whose end comes before
    // its start, falls back to 16..38.
    const SlotWindow w = CalendarHours::parseCalHours(QString::fromUtf8(c.text));
    // Streaming c.text into the expectation makes a failure name the input that broke.
    EXPECT_EQ(w.calStart, c.calStart) << c.text;
    EXPECT_EQ(w.calEnd, c.calEnd) << c.text;
}

// A lone integer serves as both ends, so "20" gives 20..20. " 18,30" gives 30..30 because the
// blank item is skipped and only 30 is left. "30,-2" falls back because -2 is before 30. "0,47"
// keeps both 0 and 47.
INSTANTIATE_TEST_SUITE_P(Texts, CalHoursTest,
                         ::testing::Values(CalHoursCase{"16,38", 16, 38}, CalHoursCase{"20", 20, 20},
                                           CalHoursCase{"16,30,38", 16, 38}, CalHoursCase{"", 16, 38},
                                           CalHoursCase{"x", 16, 38}, CalHoursCase{",,20,,36,", 20, 36},
                                           CalHoursCase{"18,a,36", 18, 36},
                                           CalHoursCase{" 18,30", 30, 30},         // an item with a blank is skipped
                                           CalHoursCase{"+14,36", 14, 36},         // an optional sign
                                           CalHoursCase{"18.5,36", 36, 36},        // no decimal point
                                           CalHoursCase{"99999999999,30", 30, 30}, // too big to be an integer
                                           CalHoursCase{"38,16", 16, 38}, // an end before the start: the defaults
                                           CalHoursCase{"30,-2", 16, 38}, CalHoursCase{"0,47", 0, 47}));

TEST(HoursOff, DefaultIsNineToSixThirtyWithALunchBreakAndAShorterFriday)
{
    const QString text = CalendarHours::defaultHoursOffText();
    // The length pins the exact default text, so editing it fails here even if the hours it
    // describes stay the same.
    EXPECT_EQ(text.size(), 233);
    // Five groups, one per weekday, with index 0 as the first day and 4 as the last.
    const auto groups = CalendarHours::parseHoursOff(text);
    ASSERT_EQ(groups.size(), 5);
    for (int day = 0; day < 5; ++day) {
        // Only the default window 16..38 is checked. Slots 18..24 and 28..36 are open, except that
        // day 4 closes after 34. Every other slot in the window is closed.
        for (int slot = 16; slot <= 38; ++slot) {
            const bool morning = slot >= 18 && slot <= 24;
            const bool afternoon = slot >= 28 && slot <= (day == 4 ? 34 : 36);
            EXPECT_EQ(CalendarHours::isOpen(groups, slot, day), morning || afternoon)
                << "day " << day << " slot " << slot;
        }
    }
}

// The whole list of groups is compared, so the number of groups matters as much as their contents.
struct HoursOffCase {
    const char *text;
    QList<QList<int>> groups;
};

class HoursOffTest : public ::testing::TestWithParam<HoursOffCase> {};

// parseHoursOff splits on ";" into day groups and pads with empty (closed) groups up to five. It
// keeps more than five, as the six-group case shows.
TEST_P(HoursOffTest, OneGroupPerDayMissingDaysClosed)
{
    const HoursOffCase c = GetParam();
    EXPECT_EQ(CalendarHours::parseHoursOff(QString::fromUtf8(c.text)), c.groups) << c.text;
}

// "a,18;x;;;19" drops the non-integers a and x, leaving {18} on day 0, {19} on day 4 and empty
// groups between.
INSTANTIATE_TEST_SUITE_P(
    Texts, HoursOffTest,
    ::testing::Values(HoursOffCase{"18;;20;21;22", {{18}, {}, {20}, {21}, {22}}},
                      HoursOffCase{"18, 19", {{18}, {}, {}, {}, {}}}, // the item with a blank is skipped
                      HoursOffCase{"", {{}, {}, {}, {}, {}}},         // fewer than five groups: closed days
                      HoursOffCase{"18,19;20", {{18, 19}, {20}, {}, {}, {}}},
                      HoursOffCase{"a,18;x;;;19", {{18}, {}, {}, {}, {19}}},
                      HoursOffCase{"1;2;3;4;5;6", {{1}, {2}, {3}, {4}, {5}, {6}}}));

TEST(HoursOff, DaysBeyondTheGroupsAndOutsideTheWeekAreClosed)
{
    // "18;19" is padded to five groups: slot 18 is open on day 0 and slot 19 on day 1, and no
    // other day has an open slot.
    const auto groups = CalendarHours::parseHoursOff(QStringLiteral("18;19"));
    EXPECT_TRUE(CalendarHours::isOpen(groups, 18, 0));
    EXPECT_TRUE(CalendarHours::isOpen(groups, 19, 1));
    EXPECT_FALSE(CalendarHours::isOpen(groups, 19, 0));
    EXPECT_FALSE(CalendarHours::isOpen(groups, 18, 4));
    // Day indices -1 and 7 fall outside every group and read as closed, as does day 4's padded
    // empty group.
    EXPECT_FALSE(CalendarHours::isOpen(groups, 18, -1));
    EXPECT_FALSE(CalendarHours::isOpen(groups, 18, 7));
}

TEST(CalendarHoursSettings, AbsentKeysGiveTheDefaultsAndWrittenOnesAreRead)
{
    // A fresh temporary directory means the settings file starts with neither key, so both readers
    // must fall back.
    QTemporaryDir dir;
    Settings settings(dir.filePath(QStringLiteral("s.ini")));
    EXPECT_EQ(CalendarHours::calHours(settings), (SlotWindow{16, 38}));
    // An absent hoursOff reads exactly like the default text parsed.
    EXPECT_EQ(CalendarHours::hoursOff(settings), CalendarHours::parseHoursOff(CalendarHours::defaultHoursOffText()));
    settings.setValue(QStringLiteral("calHours"), QStringLiteral("14,40"));
    settings.setValue(QStringLiteral("hoursOff"), QStringLiteral("18;;20;21;22"));
    EXPECT_EQ(CalendarHours::calHours(settings), (SlotWindow{14, 40}));
    EXPECT_EQ(CalendarHours::hoursOff(settings), (QList<QList<int>>{{18}, {}, {20}, {21}, {22}}));
}

// Unlike parseCalHours, calHoursBounds returns the first and last integers unchecked, so "38,16"
// stays 38..16 and "30,-2" stays 30..-2. Only a text with no integer gives 16..38.
TEST(CalHoursBounds, FirstAndLastIntegerAsTheyStandEvenWhenTheEndComesFirst)
{
    struct Case {
        const char *text;
        SlotWindow bounds;
    };
    const Case cases[] = {{"16,38", {16, 38}}, {"20", {20, 20}},    {"38,16", {38, 16}},   {"", {16, 38}},
                          {"x,y", {16, 38}},   {"30,-2", {30, -2}}, {"12,20,42", {12, 42}}};
    for (const Case &c : cases)
        EXPECT_EQ(CalendarHours::calHoursBounds(QString::fromUtf8(c.text)), c.bounds) << c.text;
}

TEST(HoursOffGroups, TheGroupsOfTheTextAndNoMoreAndTheirTextBackUnchanged)
{
    struct Case {
        const char *text;
        QList<QList<int>> groups;
        const char *written; // the groups written back (nullptr: the text itself)
    };
    // hoursOffGroups keeps exactly the groups the text has: no padding to five, no sorting, and
    // empty groups keep their place.
    const Case cases[] = {
        {"", {}, nullptr},                                               // no group at all, not five empty ones
        {";", {{}, {}}, nullptr},                                        // two empty days
        {"18,19;;20", {{18, 19}, {}, {20}}, nullptr},                    // an empty group keeps its place
        {"36,18,20;19", {{36, 18, 20}, {19}}, nullptr},                  // never sorted
        {"1;2;3;4;5;6;7", {{1}, {2}, {3}, {4}, {5}, {6}, {7}}, nullptr}, // beyond Friday kept
        {"18, 19;x", {{18}, {}}, "18;"},                                 // what is no integer is dropped
        {";18;", {{}, {18}, {}}, nullptr},
    };
    for (const Case &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        const auto groups = CalendarHours::hoursOffGroups(text);
        EXPECT_EQ(groups, c.groups) << c.text;
        // formatHoursOff joins items with "," and groups with ";". The text comes back unchanged
        // unless an item was dropped: "18, 19;x" parses to {18},{} and is written back as "18;".
        EXPECT_EQ(CalendarHours::formatHoursOff(groups), c.written ? QString::fromUtf8(c.written) : text) << c.text;
    }
    const QString standard = CalendarHours::defaultHoursOffText();
    // The default text must survive a parse and write-back unchanged.
    EXPECT_EQ(CalendarHours::formatHoursOff(CalendarHours::hoursOffGroups(standard)), standard);
    // formatCalHours writes both bounds even when they are equal, so 20..20 is "20,20", not "20".
    EXPECT_EQ(CalendarHours::formatCalHours(17, 38), QStringLiteral("17,38"));
    EXPECT_EQ(CalendarHours::formatCalHours(20, 20), QStringLiteral("20,20"));
}

} // namespace
