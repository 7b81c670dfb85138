// The hours row of sprint blocks in a week from the loopback back end: blocks of every usual
// height and width, with and without a meeting button, at several text sizes, never draw a
// text line over their hours: above the hours there are whole lines only, and the hours
// give way when the title's first line cannot fit above them.

#include "blocktext.h"
#include "fonts.h"
#include "sprintweektest.h"

#include <QFontMetricsF>

namespace {

using BlockHoursRowTest = SprintWeekTest;

// A line drawn whole: a full line of its font high (one cut at the block's bottom is lower).
bool isWholeLine(const BlockText::Line &line, const QFont &font)
{
    return line.box.height() >= QFontMetricsF(font).height() - 0.01;
}

// Monday, Tuesday, Wednesday and Friday (Thursday is a holiday) hold 1 to 4 sprints side by
// side in each group (185, 90, 58 and 42.5
// points wide); the groups last 30, 45, 60 and 90 minutes and a quarter of an hour (a block
// 28, 43, 58, 88 and 13 points high). Every other sprint has a meeting link.
QJsonArray blocksOfEverySize()
{
    static const char *const titles[] = {"Revue", "Maquettes page d'accueil", "Point client Boulangerie Pétrin",
                                         "Anticonstitutionnellement"};
    static const char *const people[] = {"lea", "hugo", "ines", "lea"};
    struct Group {
        int startMinutes;
        int minutes;
    };
    static const Group groups[] = {{8 * 60, 30}, {9 * 60, 45}, {10 * 60 + 30, 60}, {12 * 60, 90}, {14 * 60, 15}};
    const auto hour = [](int minutes) { return QTime(minutes / 60, minutes % 60).toString(QStringLiteral("HH:mm")); };
    QJsonArray out;
    int id = 1;
    for (int n = 1; n <= 4; ++n) {
        const QString date = QDate(2026, 3, 2).addDays(n == 4 ? 4 : n - 1).toString(Qt::ISODate);
        for (const Group &g : groups) {
            for (int column = 0; column < n; ++column, ++id) {
                QJsonObject s{{"id", QString::number(id)},
                              {"title", titles[column]},
                              {"time", 0.25},
                              {"start_date", date},
                              {"start_hour", hour(g.startMinutes)},
                              {"end_date", date},
                              {"end_hour", hour(g.startMinutes + g.minutes)},
                              {"assigned_people", people[column]},
                              {"project_id", "12"},
                              {"proposal_id", "0"},
                              {"last_update", "2026-02-27 10:12:00"}};
                if (id % 2 == 0)
                    s["description"] = "Visio : https://meet.example.com/abc-defg";
                out.append(s);
            }
        }
    }
    return out;
}

TEST_F(BlockHoursRowTest, NoTextLineMeetsTheHours)
{
    showWeek(blocksOfEverySize());
    ASSERT_EQ(grid->sprintBlocks().size(), 5 * (1 + 2 + 3 + 4) + 1); // and Thursday's holiday
    int withHours = 0;
    int withoutHours = 0;
    int secondLinesBesideHours = 0;
    for (const double fontSize : {10.0, 12.0, 16.0, 20.0}) {
        settings->setValue(QStringLiteral("fontSize"), fontSize);
        for (EventView *b : grid->sprintBlocks()) {
            const EventView::TextLayout texts = b->textLayout();
            SCOPED_TRACE(QStringLiteral("font %1, %2 × %3, %4%5")
                             .arg(fontSize)
                             .arg(b->contentRect().width())
                             .arg(b->contentRect().height())
                             .arg(b->titleText(), b->meetingLink() ? QStringLiteral(", with the button") : QString())
                             .toStdString());
            if (!texts.hours) {
                ++withoutHours;
                continue;
            }
            ++withHours;
            const QRectF hours = texts.hours->box;
            // The title's first line is whole, above the hours.
            ASSERT_FALSE(texts.title.isEmpty());
            const Fonts fonts(fontSize);
            EXPECT_TRUE(isWholeLine(texts.title.first(), fonts.relative(0, QFont::Medium)));
            EXPECT_LE(texts.title.first().box.bottom(), hours.top());
            for (const auto &[lines, font] : {std::pair{&texts.title, fonts.relative(0, QFont::Medium)},
                                              std::pair{&texts.secondLine, fonts.relative(-2, QFont::Light, true)}}) {
                for (const BlockText::Line &line : *lines) {
                    // Whole lines only above the hours: no half-letters against the digits.
                    EXPECT_TRUE(isWholeLine(line, font)) << line.text.toStdString();
                    EXPECT_FALSE(line.box.intersects(hours)) << line.text.toStdString();
                    EXPECT_LE(line.box.bottom(), hours.top()) << line.text.toStdString();
                }
            }
            secondLinesBesideHours += texts.secondLine.isEmpty() ? 0 : 1;
        }
    }
    // The table has blocks of both kinds, and second lines above the hours.
    EXPECT_GT(withHours, 20);
    EXPECT_GT(withoutHours, 20);
    EXPECT_GT(secondLinesBesideHours, 10);
}

TEST_F(BlockHoursRowTest, AnHourLongBlockShowsWholeLinesAboveItsHours)
{
    showWeek(QJsonArray{sprintJson("1", "lea", "2026-03-02", "10:00", "11:00", "Point client"),
                        sprintJson("2", "lea", "2026-03-03", "10:00", "10:15", "Revue")});
    EventView *hour = block("1");
    ASSERT_NE(hour, nullptr);
    struct Case {
        double fontSize;
        bool secondLine; // whole above the hours, or left out
    };
    for (const Case c : {Case{12, true}, Case{20, false}}) {
        SCOPED_TRACE(c.fontSize);
        settings->setValue(QStringLiteral("fontSize"), c.fontSize);
        const EventView::TextLayout texts = hour->textLayout();
        ASSERT_TRUE(texts.hours);
        EXPECT_EQ(texts.hours->text, QStringLiteral("10:00 - 11:00"));
        ASSERT_EQ(texts.title.size(), 1);
        const Fonts fonts(c.fontSize);
        EXPECT_TRUE(isWholeLine(texts.title.first(), fonts.relative(0, QFont::Medium)));
        ASSERT_EQ(texts.secondLine.size(), c.secondLine ? 1 : 0);
        if (c.secondLine) {
            EXPECT_EQ(texts.secondLine.first().text, QStringLiteral("Site vitrine"));
            EXPECT_TRUE(isWholeLine(texts.secondLine.first(), fonts.relative(-2, QFont::Light, true)));
            EXPECT_LE(texts.secondLine.first().box.bottom(), texts.hours->box.top());
        }
    }

    // A quarter hour (13 points) cannot hold a whole line of the title, nor the hours: none
    // of them is drawn (not the top of their letters).
    settings->setValue(QStringLiteral("fontSize"), 12);
    ASSERT_NE(block("2"), nullptr);
    const EventView::TextLayout quarter = block("2")->textLayout();
    EXPECT_TRUE(quarter.title.isEmpty());
    EXPECT_FALSE(quarter.hours);
}

} // namespace
