// Titles in sprint blocks of every usual size in a week from the loopback back end: every line
// drawn is whole, within the block above its hours, and reads as the title, with an ellipsis
// where the title does not show whole; and what the block paints of its texts lies within
// the boxes of those lines (nothing drawn beyond them, no line cut at the block's edge).

#include "fonts.h"
#include "linechecks.h"
#include "sprintweektest.h"

namespace {

using BlockTitlesTest = SprintWeekTest;

// One to four blocks side by side (185, 90, 58.3 and 42.5 points wide) on Monday, Tuesday,
// Wednesday and Friday, lasting a quarter of an hour to four hours (13 to 238 points high).
QJsonArray titlesInBlocksOfEverySize()
{
    static const char *const titles[] = {"Atelier de positionnement", "Anticonstitutionnellement",
                                         "Point client Boulangerie Pétrin", "Revue"};
    static const char *const people[] = {"lea", "hugo", "ines", "lea"};
    struct Group {
        int startMinutes;
        int minutes;
    };
    static const Group groups[] = {{8 * 60, 15},  {8 * 60 + 30, 30}, {9 * 60 + 15, 45},
                                   {10 * 60, 60}, {11 * 60, 90},     {13 * 60, 240}};
    const auto hour = [](int minutes) { return QTime(minutes / 60, minutes % 60).toString(QStringLiteral("HH:mm")); };
    QJsonArray out;
    int id = 1;
    int group = 0;
    for (int n = 1; n <= 4; ++n) {
        const QString date = QDate(2026, 3, 2).addDays(n == 4 ? 4 : n - 1).toString(Qt::ISODate);
        for (const Group &g : groups) {
            ++group;
            // Side by side, different titles (equal ones would merge into one block).
            for (int column = 0; column < n; ++column, ++id) {
                out.append(QJsonObject{{"id", QString::number(id)},
                                       {"title", titles[(column + group) % 4]},
                                       {"time", 0.25},
                                       {"start_date", date},
                                       {"start_hour", hour(g.startMinutes)},
                                       {"end_date", date},
                                       {"end_hour", hour(g.startMinutes + g.minutes)},
                                       {"assigned_people", people[column]},
                                       {"project_id", "12"},
                                       {"proposal_id", "0"},
                                       {"last_update", "2026-02-27 10:12:00"}});
            }
        }
    }
    return out;
}

// The boxes of what a block's texts may paint, in the widget's coordinates, a pixel wider on
// every side for antialiasing: the title's lines as far as their text goes, the second
// line's and the hours.
QRegion textRoom(const EventView::TextLayout &texts, QPointF offset)
{
    QRegion room;
    const auto add = [&](QRectF box) { room |= box.translated(offset).adjusted(-1, -1, 1, 1).toAlignedRect(); };
    for (const BlockText::Line &line : texts.title)
        add(QRectF(line.box.topLeft(), QSizeF(std::min(line.naturalWidth, line.box.width()), line.box.height())));
    for (const BlockText::Line &line : texts.secondLine)
        add(line.box);
    if (texts.hours)
        add(texts.hours->box);
    return room;
}

TEST_F(BlockTitlesTest, EveryLineIsWholeAndEndsCleanlyInAGrab)
{
    showWeek(titlesInBlocksOfEverySize());
    ASSERT_EQ(grid->sprintBlocks().size(), 6 * (1 + 2 + 3 + 4) + 1); // and Thursday's holiday
    const Fonts fonts;
    int elided = 0;
    int whole = 0;
    int cleared = 0;
    for (EventView *b : grid->sprintBlocks()) {
        const records::Sprint shown = b->sprint();
        if (shown.assigned_people == QLatin1String("holiday"))
            continue;
        const QSizeF size = b->contentRect().size();
        SCOPED_TRACE(
            QStringLiteral("%1 in %2 × %3").arg(shown.title).arg(size.width()).arg(size.height()).toStdString());
        const EventView::TextLayout texts = b->textLayout();
        const double bottom = texts.hours ? texts.hours->box.top() : size.height();
        EXPECT_TRUE(LineChecks::readAs(texts.title, shown.title));
        EXPECT_TRUE(
            LineChecks::wholeWithin(texts.title, fonts.relative(0, QFont::Medium), QRectF(0, 0, size.width(), bottom)));
        EXPECT_TRUE(LineChecks::wholeWithin(texts.secondLine, fonts.relative(-2, QFont::Light, true),
                                            QRectF(0, 0, size.width(), bottom)));
        (!texts.title.isEmpty() && texts.title.last().elided ? elided : whole) += 1;

        // The block as painted, then with its title taken away (previewed in the displayed
        // week, as a live edit is): every pixel that changed belongs to a line of the layout
        // or to the hours.
        const QImage withTitle = b->grab().toImage().convertToFormat(QImage::Format_RGB32);
        records::Sprint untitled = shown;
        untitled.title.clear();
        ASSERT_TRUE(store().changes().previewSprint(SprintRef::of(shown), untitled));
        const EventView::TextLayout without = b->textLayout();
        const QImage withoutTitle = b->grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_TRUE(store().changes().previewSprint(SprintRef::of(untitled), shown));
        ASSERT_EQ(withTitle.size(), withoutTitle.size());
        const QPointF offset = b->contentRect().topLeft() - QPointF(b->pos());
        const QRegion room = textRoom(texts, offset) | textRoom(without, offset);
        int changed = 0;
        int astray = 0;
        for (int y = 0; y < withTitle.height(); ++y) {
            for (int x = 0; x < withTitle.width(); ++x) {
                if (withTitle.pixel(x, y) == withoutTitle.pixel(x, y))
                    continue;
                ++changed;
                astray += room.contains(QPoint(x, y)) ? 0 : 1;
            }
        }
        EXPECT_EQ(astray, 0) << "of " << changed << " pixels changed";
        if (!texts.title.isEmpty()) {
            EXPECT_GT(changed, 0);
        }
        cleared += changed > 0 ? 1 : 0;
    }
    // The table holds titles shown whole and titles cut short, and the grabs saw them.
    EXPECT_GT(elided, 10);
    EXPECT_GT(whole, 10);
    EXPECT_GT(cleared, 30);
}

} // namespace
