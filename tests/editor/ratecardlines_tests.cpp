// The rate-card column's rules: progress reading, dimming, the "unités" filter, the quantity
// text, and the categories in order of first appearance.

#include "ratecardlines.h"
#include "recordids.h"
#include "testsupport.h"

#include <cmath>

using records::ProjectRateCard;

namespace {

// Builds a rate-card line where only the id, category, progress text, unit and quantity vary; the
// label is "Ligne " followed by the id, and the defaults give a not-done line of one "jour".
ProjectRateCard line(const char *id, const char *category, const char *advancement = "0", const char *unit = "jour",
                     double quantity = 1)
{
    // The braces fill ProjectRateCard by position (id, label, category, quantity, unit, progress),
    // so any reordering of that record's members must be followed here.
    return {QString::fromUtf8(id),       QStringLiteral("Ligne ") + QString::fromUtf8(id),
            QString::fromUtf8(category), quantity,
            QString::fromUtf8(unit),     QString::fromUtf8(advancement)};
}

} // namespace

TEST(RateCardLines, ProgressIsReadAsTheCLibraryReadsANumber)
{
    struct Case {
        const char *text;
        std::optional<double> value;
    };
    // The table pins a whole-text reading: a sign, an exponent, a hex prefix and "inf" are
    // accepted, while any surrounding whitespace, a comma as decimal mark, a percent sign,
    // trailing letters, a lone "e" or the empty string give no value at all.
    const Case cases[] = {
        {"95", 95}, {"94.9", 94.9}, {"+96", 96},   {"9.5e1", 95}, {"0x5F", 95}, {"inf", INFINITY},
        {"-3", -3}, {"95,0", {}},   {"95%", {}},   {" 95", {}},   {"95 ", {}},  {"\t95", {}},
        {"", {}},   {"abc", {}},    {"95abc", {}}, {"٩٥", {}},    {"95\n", {}}, {"1e", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(RateCardLines::advancementValue(QString::fromUtf8(c.text)), c.value);
    }
    // NaN stays out of the table because EXPECT_EQ never holds between two NaNs; the value is
    // checked with isnan instead.
    const auto nan = RateCardLines::advancementValue(QStringLiteral("nan"));
    ASSERT_TRUE(nan);
    EXPECT_TRUE(std::isnan(*nan));
    // The explicit length of 4 keeps the NUL and the 'x' inside the QString, so the reader must
    // take all four characters and refuse the text rather than stop at the NUL and return 95.
    EXPECT_FALSE(RateCardLines::advancementValue(QString::fromUtf8("95\0x", 4))); // nothing after a NUL is ignored
}

TEST(RateCardLines, DimmingAndDoneFollowTheProgress)
{
    struct Case {
        const char *advancement;
        bool done;
        double opacity;
    };
    // The line is done from 95 up, and done lines draw at 0.3. "nan" is the split case: it is not
    // done, yet its row dims, so isDone and rowOpacity are separate rules. "inf" counts as done
    // and "-inf" does not.
    const Case cases[] = {
        {"95", true, 0.3},  {"100", true, 0.3}, {"94.9", false, 1},  {"0", false, 1},
        {"95,5", false, 1}, {"96%", false, 1},  {" 99", false, 1},   {"nan", false, 0.3},
        {"inf", true, 0.3}, {"-inf", false, 1}, {"texte", false, 1}, {"", false, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.advancement);
        const ProjectRateCard l = line("1", "A", c.advancement);
        EXPECT_EQ(RateCardLines::isDone(l), c.done);
        EXPECT_EQ(RateCardLines::rowOpacity(l), c.opacity);
    }
}

TEST(RateCardLines, UnitFilterAndQuantityText)
{
    struct Case {
        const char *unit;
        double quantity;
        bool hiddenWhenOn;
        const char *text;
    };
    // With the filter on, only a unit that begins with a lower-case "u" is hidden, so "Unité" and
    // "ù" stay. The quantity text is the number without trailing zeros, followed by the unit's
    // first character with its case kept. "𝑢nit" yields "1𝑢", so that first character is a whole
    // code point, not half of a surrogate pair. An empty unit gives an empty text even at quantity
    // 4.
    const Case cases[] = {
        {"unité", 2, true, "2u"},     {"u", 1.5, true, "1.5u"},      {"Unité", 3, false, "3U"},
        {"jour", 1.5, false, "1.5j"}, {"jours", 2, false, "2j"},     {"", 4, false, ""},
        {"ù", 1, false, "1ù"},        {"heure", 0.5, false, "0.5h"}, {"𝑢nit", 1, false, "1𝑢"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.unit);
        const ProjectRateCard l = line("1", "A", "0", c.unit, c.quantity);
        EXPECT_EQ(RateCardLines::hiddenByUnitFilter(l, true), c.hiddenWhenOn);
        // With the filter off, no line is hidden, whatever its unit.
        EXPECT_FALSE(RateCardLines::hiddenByUnitFilter(l, false));
        EXPECT_EQ(RateCardLines::quantityText(l), QString::fromUtf8(c.text));
    }
}

TEST(RateCardLines, CategoriesInOrderOfFirstAppearance)
{
    // "B" and "b" come out as two categories, so grouping is case-sensitive. The repeated "B"
    // keeps the place of its first line.
    const QList<ProjectRateCard> lines{line("1", "B"), line("2", "A"), line("3", "B"), line("4", "C"), line("5", "b")};
    EXPECT_EQ(RateCardLines::categories(lines), (QStringList{"B", "A", "C", "b"}));
    const auto groups = RateCardLines::groupRateCardsByCategory(lines);
    EXPECT_EQ(ids(groups.value("B")), (QStringList{"1", "3"}));
    EXPECT_EQ(ids(groups.value("b")), (QStringList{"5"}));
    EXPECT_TRUE(RateCardLines::groupRateCardsByCategory({}).isEmpty());
    EXPECT_TRUE(RateCardLines::column({}, false).isEmpty());

    // One section per category, in order of first appearance; each section's visibleLines keep the
    // lines' own order.
    const auto column = RateCardLines::column(lines, false);
    ASSERT_EQ(column.size(), 4);
    EXPECT_EQ(column[0].title, "B");
    EXPECT_EQ(ids(column[0].visibleLines), (QStringList{"1", "3"}));
    EXPECT_EQ(column[1].title, "A");
    EXPECT_EQ(column[2].title, "C");
}

TEST(RateCardLines, ColumnDimsCategoriesAndFiltersLines)
{
    struct Case {
        const char *name;
        QList<ProjectRateCard> lines;
        bool filterUnit;
        double titleOpacity;
        QStringList visible;
    };
    // The title dims to 0.3 only when every line of its category is done, and lines hidden by the
    // filter count too. A single "nan" line keeps the title at 1 even though that row dims. A
    // category whose lines are all hidden still keeps its section.
    const Case cases[] = {
        {"every line done", {line("1", "A", "95"), line("2", "A", "100")}, false, 0.3, {"1", "2"}},
        {"one line at 94.9", {line("1", "A", "95"), line("2", "A", "94.9")}, false, 1, {"1", "2"}},
        {"unreadable progress is not done", {line("1", "A", "95"), line("2", "A", "96%")}, false, 1, {"1", "2"}},
        {"not-a-number is not done", {line("1", "A", "nan")}, false, 1, {"1"}},
        {"filter hides lower-case u", {line("1", "A", "0", "unité"), line("2", "A", "0", "Unité")}, true, 1, {"2"}},
        {"empty unit stays", {line("1", "A", "0", "")}, true, 1, {"1"}},
        {"all hidden keeps the title", {line("1", "A", "0", "u"), line("2", "A", "0", "unité")}, true, 1, {}},
        {"hidden lines count for done", {line("1", "A", "99", "u"), line("2", "A", "95", "jour")}, true, 0.3, {"2"}},
        {"hidden unfinished line keeps the title", {line("1", "A", "2", "u"), line("2", "A", "95")}, true, 1, {"2"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto column = RateCardLines::column(c.lines, c.filterUnit);
        // Every case puts its lines in the single category "A", so exactly one section is
        // expected.
        ASSERT_EQ(column.size(), 1);
        EXPECT_EQ(column[0].titleOpacity, c.titleOpacity);
        EXPECT_EQ(ids(column[0].visibleLines), c.visible);
    }
}
