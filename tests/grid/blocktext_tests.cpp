// Where a sprint block's texts go, without a widget: titles wrapped at word boundaries only,
// room made for the meeting button only beside it, and hours whole or not at all.

#include "blocktext.h"
#include "fonts.h"
#include "testsupport.h"

#include <QFontMetricsF>

using BlockText::Column;
using BlockText::Line;

namespace {

QFont titleFont()
{
    return Fonts().relative(0, QFont::Medium);
}
QFont hoursFont()
{
    return Fonts::system(BlockText::hoursFontSize);
}

QStringList words(const QString &text)
{
    return text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// The words of the lines, in order: equal to the title's when no word was broken.
QStringList wordsOf(const QList<Line> &lines)
{
    QStringList out;
    for (const Line &line : lines)
        out += words(line.text);
    return out;
}

Column column(double width, double height = 200)
{
    Column c;
    c.right = width - BlockText::padding;
    c.bottom = height;
    return c;
}

struct WrapCase {
    const char *title;
    double width; // the block's
    int lines;
};

void PrintTo(const WrapCase &c, std::ostream *os)
{
    *os << c.title << " in " << c.width;
}

class WrapTest : public ::testing::TestWithParam<WrapCase> {};

TEST_P(WrapTest, TitlesBreakBetweenWordsOnly)
{
    const WrapCase &c = GetParam();
    const QString title = QString::fromUtf8(c.title);
    const QList<Line> lines = BlockText::wrap(title, titleFont(), column(c.width));
    EXPECT_EQ(lines.size(), c.lines);
    EXPECT_EQ(wordsOf(lines), words(title));
    double top = 0;
    for (const Line &line : lines) {
        SCOPED_TRACE(line.text.toStdString());
        EXPECT_FALSE(line.text.isEmpty());
        // Every line has the column's width; a longer word is cut at its edge, not wrapped.
        EXPECT_DOUBLE_EQ(line.box.left(), BlockText::padding);
        EXPECT_DOUBLE_EQ(line.box.right(), std::max(c.width - BlockText::padding, BlockText::padding + 1));
        EXPECT_GE(line.box.top(), top);
        top = line.box.bottom();
        if (words(line.text).size() > 1) {
            EXPECT_LE(line.naturalWidth, line.box.width() + 0.5);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Widths, WrapTest,
                         ::testing::Values(WrapCase{"Maquettes page d'accueil", 400, 1},
                                           WrapCase{"Maquettes page d'accueil", 42.5, 3},
                                           WrapCase{"Maquettes page d'accueil", 20, 3},
                                           WrapCase{"Anticonstitutionnellement", 30, 1},
                                           WrapCase{"Point client Boulangerie Pétrin", 60, 4},
                                           WrapCase{"ABSENCE", 42.5, 1}, WrapCase{"", 100, 0}));

TEST(BlockText, AWordWiderThanItsLineIsCutNotBroken)
{
    const QList<Line> lines = BlockText::wrap(QStringLiteral("Maquettes page"), titleFont(), column(30));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines.first().text, QStringLiteral("Maquettes"));
    EXPECT_GT(lines.first().naturalWidth, lines.first().box.width()); // drawn clipped to its box
}

TEST(BlockText, OnlyTheLinesBesideTheMeetingButtonMakeRoomForIt)
{
    const QString title = QStringLiteral("Point client Boulangerie Pétrin avec la direction");
    Column c = column(120);
    c.besideRight = c.right - 28;
    c.besideBottom = 28;
    const QList<Line> lines = BlockText::wrap(title, titleFont(), c);
    EXPECT_EQ(wordsOf(lines), words(title));
    ASSERT_GE(lines.size(), 3);
    int beside = 0;
    for (const Line &line : lines) {
        SCOPED_TRACE(line.text.toStdString());
        const bool besideButton = line.box.top() < 28;
        beside += besideButton ? 1 : 0;
        EXPECT_DOUBLE_EQ(line.box.right(), besideButton ? c.besideRight : c.right);
    }
    EXPECT_GE(beside, 1);
    EXPECT_LT(beside, lines.size());

    // Without a button every line has the whole width.
    for (const Line &line : BlockText::wrap(title, titleFont(), column(120)))
        EXPECT_DOUBLE_EQ(line.box.right(), c.right);

    // No room for letters beside the button: the title starts below it, at the whole width.
    Column narrow = column(40);
    narrow.besideRight = narrow.right - 28;
    narrow.besideBottom = 28;
    const QList<Line> below = BlockText::wrap(QStringLiteral("Revue hebdomadaire"), titleFont(), narrow);
    ASSERT_FALSE(below.isEmpty());
    EXPECT_GE(below.first().box.top(), 28);
    for (const Line &line : below)
        EXPECT_DOUBLE_EQ(line.box.right(), narrow.right);
}

TEST(BlockText, LinesStopAtTheBottomOfTheColumn)
{
    const QString title = QStringLiteral("un deux trois quatre cinq six sept huit neuf dix");
    const QList<Line> all = BlockText::wrap(title, titleFont(), column(40, 1000));
    ASSERT_GT(all.size(), 4);
    const double bottom = all.at(2).box.bottom();
    const QList<Line> cut = BlockText::wrap(title, titleFont(), column(40, bottom));
    EXPECT_EQ(cut.size(), 3);
    EXPECT_EQ(BlockText::bottomOf(cut, column(40)), bottom);
}

struct HoursCase {
    const char *text;
    double width; // of the content; with `afterText`, beyond the text's own width
    double height;
    bool shown;
    bool afterText = false;
};

void PrintTo(const HoursCase &c, std::ostream *os)
{
    *os << c.text << " in " << (c.afterText ? "its width + " : "") << c.width << " x " << c.height;
}

class HoursTest : public ::testing::TestWithParam<HoursCase> {};

TEST_P(HoursTest, HoursReadWholeOrNotAtAll)
{
    const HoursCase &c = GetParam();
    const QFontMetricsF metrics(hoursFont());
    const QString text = QString::fromUtf8(c.text);
    const QSizeF content((c.afterText ? metrics.horizontalAdvance(text) : 0) + c.width, c.height);
    const auto hours = BlockText::placeHours(text, hoursFont(), content);
    ASSERT_EQ(hours.has_value(), c.shown);
    if (!hours)
        return;
    EXPECT_EQ(hours->text, text);
    // 9 points from the right edge, 5 from the bottom, every digit inside the content.
    EXPECT_NEAR(hours->box.right(), content.width() - 9, 0.01);
    EXPECT_NEAR(hours->box.bottom(), content.height() - 5, 0.01);
    EXPECT_NEAR(hours->box.width(), metrics.horizontalAdvance(hours->text), 0.01);
    EXPECT_GE(hours->box.left(), 0);
    EXPECT_GE(hours->baseline.y() - metrics.capHeight(), 0);
    EXPECT_LE(hours->baseline.y(), content.height());
}

INSTANTIATE_TEST_SUITE_P(Sizes, HoursTest,
                         ::testing::Values(HoursCase{"14:00 - 18:00", 185, 238, true},
                                           // The narrow block of four side by side: no "00 - 18:00".
                                           HoursCase{"14:00 - 18:00", 42.5, 238, false},
                                           HoursCase{"14:00 - 18:00", 9 + 5, 40, true, true},
                                           HoursCase{"14:00 - 18:00", 9 + 4, 40, false, true},
                                           // A quarter of an hour: the digits would stick out at the top.
                                           HoursCase{"14:00 - 14:15", 185, 10, false},
                                           HoursCase{"14:00 - 14:30", 185, 28, true},
                                           HoursCase{"09:00 - ", 60, 40, true}));

} // namespace
