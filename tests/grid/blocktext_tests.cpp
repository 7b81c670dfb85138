// Where a sprint block's texts go, without a widget: titles wrapped at word boundaries only,
// every line whole (an ellipsis where words are cut short or left over), room made for the
// meeting button only beside it, and hours whole or not at all.

#include "blocktext.h"
#include "fonts.h"
#include "linechecks.h"
#include "testsupport.h"

#include <QFontMetricsF>

using BlockText::Column;
using BlockText::Line;
using LineChecks::readAs;
using LineChecks::wholeWithin;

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
    // Whole words, or one too wide for its line cut short with an ellipsis, never wrapped.
    EXPECT_TRUE(readAs(lines, title));
    EXPECT_TRUE(wholeWithin(lines, titleFont(), QRectF(0, 0, c.width, 200)));
    double top = 0;
    for (const Line &line : lines) {
        SCOPED_TRACE(line.text.toStdString());
        EXPECT_FALSE(line.text.isEmpty());
        // Every line has the column's width.
        EXPECT_DOUBLE_EQ(line.box.left(), BlockText::padding);
        EXPECT_DOUBLE_EQ(line.box.right(), std::max(c.width - BlockText::padding, BlockText::padding + 1));
        EXPECT_GE(line.box.top(), top);
        top = line.box.bottom();
    }
}

// Until 20 points, no letter and no ellipsis fits between the paddings: nothing is drawn.
INSTANTIATE_TEST_SUITE_P(Widths, WrapTest,
                         ::testing::Values(WrapCase{"Maquettes page d'accueil", 400, 1},
                                           WrapCase{"Maquettes page d'accueil", 42.5, 3},
                                           WrapCase{"Maquettes page d'accueil", 20, 0},
                                           WrapCase{"Anticonstitutionnellement", 30, 1},
                                           WrapCase{"Point client Boulangerie Pétrin", 60, 4},
                                           WrapCase{"ABSENCE", 42.5, 1}, WrapCase{"", 100, 0}));

TEST(BlockText, AWordWiderThanItsLineEndsWithAnEllipsis)
{
    const QList<Line> lines = BlockText::wrap(QStringLiteral("Maquettes page"), titleFont(), column(50));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines.first().elided);
    EXPECT_TRUE(lines.first().text.startsWith(QStringLiteral("Ma")));
    EXPECT_TRUE(lines.first().text.endsWith(LineChecks::ellipsis));
    EXPECT_LE(lines.first().naturalWidth, lines.first().box.width()); // nothing is clipped
    EXPECT_EQ(lines.last().text, QStringLiteral("page"));
    EXPECT_FALSE(lines.last().elided);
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
    EXPECT_FALSE(all.last().elided);
    const double bottom = all.at(2).box.bottom();
    const QList<Line> cut = BlockText::wrap(title, titleFont(), column(40, bottom));
    EXPECT_EQ(cut.size(), 3);
    EXPECT_EQ(BlockText::bottomOf(cut, column(40)), bottom);
    // Words are left over: the last line shown says so.
    EXPECT_TRUE(cut.last().elided);
    EXPECT_TRUE(readAs(cut, title));

    // A bottom inside a line: that line is not drawn at all, not even its top.
    for (const double inside : {1.0, all.at(2).box.height() / 2, all.at(2).box.height() - 1}) {
        SCOPED_TRACE(inside);
        const QList<Line> above = BlockText::wrap(title, titleFont(), column(40, all.at(2).box.top() + inside));
        ASSERT_EQ(above.size(), 2);
        EXPECT_TRUE(wholeWithin(above, titleFont(), QRectF(0, 0, 40, all.at(2).box.top() + inside)));
        EXPECT_TRUE(above.last().elided);
        EXPECT_TRUE(readAs(above, title));
    }
}

// A title in blocks of every usual size, with and without hours, laid out as a block lays it
// out: whole lines only, within the block above its hours, reading as the title, with an
// ellipsis wherever the title does not show whole.
TEST(BlockText, TitlesInBlocksOfEverySizeEndCleanly)
{
    const char *const titles[] = {"Atelier de positionnement", "Anticonstitutionnellement",
                                  "Point client Boulangerie Pétrin", "Revue", "Maquettes page d'accueil"};
    // Widths of one to four blocks side by side; heights of 15, 30, 45, 60 and 90 minutes and a
    // whole afternoon (one hour 60 points high).
    const double widths[] = {185, 90, 58.33, 42.5};
    const double heights[] = {13, 28, 43, 58, 88, 238};
    int elided = 0;
    int whole = 0;
    for (const char *text : titles) {
        const QString title = QString::fromUtf8(text);
        for (const double width : widths) {
            for (const double height : heights) {
                for (const bool withHours : {false, true}) {
                    SCOPED_TRACE(testing::Message()
                                 << text << " in " << width << " × " << height << (withHours ? " with hours" : ""));
                    Column c = column(width, height);
                    const BlockText::TitleAndHours laid = BlockText::titleAndHours(
                        title, titleFont(), c, withHours ? QStringLiteral("14:00 - 15:30") : "", hoursFont(),
                        QSizeF(width, height));
                    const double bottom = laid.hours && withHours ? laid.hours->box.top() : height;
                    EXPECT_TRUE(wholeWithin(laid.title, titleFont(), QRectF(0, 0, width, bottom)));
                    EXPECT_TRUE(readAs(laid.title, title));
                    if (laid.hours) {
                        EXPECT_GE(laid.hours->box.left(), BlockText::padding);
                        EXPECT_LE(laid.hours->box.bottom(), height);
                    }
                    (!laid.title.isEmpty() && laid.title.last().elided ? elided : whole) += 1;
                }
            }
        }
    }
    // The table holds titles shown whole and titles cut short.
    EXPECT_GT(elided, 20);
    EXPECT_GT(whole, 20);

    // Half an hour, two side by side: one line, which ends with the ellipsis rather than stop
    // at a word's end as if it were the whole title; the next line is not drawn at all.
    const QString atelier = QStringLiteral("Atelier de positionnement");
    const BlockText::TitleAndHours half = BlockText::titleAndHours(
        atelier, titleFont(), column(90, 28), QStringLiteral("10:00 - 10:30"), hoursFont(), QSizeF(90, 28));
    ASSERT_EQ(half.title.size(), 1);
    EXPECT_TRUE(half.title.first().text.startsWith(QStringLiteral("Atelier de")));
    EXPECT_TRUE(half.title.first().elided);
    EXPECT_LE(half.title.first().box.bottom(), 28);

    // A block too low for a line of the title but high enough for the hours: the hours show
    // alone, and the column the next texts go in ends above them.
    const double low = 15;
    ASSERT_GT(BlockText::titleTop + QFontMetricsF(titleFont()).height(), low);
    const BlockText::TitleAndHours quarter = BlockText::titleAndHours(
        atelier, titleFont(), column(185, low), QStringLiteral("10:00 - 10:15"), hoursFont(), QSizeF(185, low));
    EXPECT_TRUE(quarter.title.isEmpty());
    ASSERT_TRUE(quarter.hours);
    EXPECT_EQ(quarter.hours->text, QStringLiteral("10:00 - 10:15"));
    EXPECT_LE(quarter.column.bottom, quarter.hours->box.top());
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
