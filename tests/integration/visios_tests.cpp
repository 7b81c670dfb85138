// Today's video meetings under a fixed clock: which sprints of the displayed week are
// listed and in what order, and the twenty-minute highlight.

#include "diagnostics.h"
#include "testsupport.h"
#include "visios.h"
#include "visiosweek.h"

using records::Sprint;
using visios_week::sprint;
using visios_week::week;

namespace {

QStringList titles(const QList<Visio> &visios)
{
    QStringList out;
    for (const Visio &v : visios)
        out.append(v.event.title);
    return out;
}

} // namespace

TEST(Visios, TodaysSprintsWithAMeetingLinkInTheStoresOrder)
{
    FixedClock clock(local(2026, 3, 4, 8, 0));
    CapturedLines lines;
    const QList<Visio> visios = Visios::checkVisio(week(), clock.now());
    EXPECT_EQ(titles(visios), (QStringList{"Revue hebdo", "Point client", "Toute la journée"}));
    EXPECT_EQ(visios[0].url, QUrl("https://meet.google.com/rev-hebd-omd"));
    EXPECT_EQ(visios[1].url, QUrl("https://acme.zoom.us/j/123?pwd=x"));
    EXPECT_EQ(lines.lines(), (QStringList{"checkVisio", "checkVisio Events", "new visio", "new visio", "new visio"}));

    // The same weekday a week later: nothing of this week is today.
    EXPECT_TRUE(Visios::checkVisio(week(), local(2026, 3, 11, 8, 0)).isEmpty());
    // An all-day sprint reads "de " and nothing, " à ", its end hour or nothing.
    EXPECT_EQ(Visios::hoursText(visios[2].event), QStringLiteral("de  à "));
    EXPECT_EQ(Visios::hoursText(visios[0].event), QStringLiteral("de 14:00 à 15:00"));
}

TEST(Visios, HighlightedFromTwentyMinutesBeforeItsStartUntilItsEnd)
{
    const Sprint hour = sprint("Heure", "2026-03-04", "09:00", "10:00", "https://meet.google.com/a");
    const Sprint short_ = sprint("Court", "2026-03-04", "09:00", "09:10", "https://meet.google.com/b");
    struct Case {
        const Sprint *sprint;
        QTime now;
        bool current;
    };
    const Case cases[] = {
        {&hour, QTime(8, 40, 0), false}, // exactly twenty minutes before
        {&hour, QTime(8, 40, 1), true},    {&hour, QTime(8, 41), true},    {&hour, QTime(9, 0), true},
        {&hour, QTime(9, 30), true},       {&hour, QTime(10, 0), true},    {&hour, QTime(10, 5), false},
        {&short_, QTime(9, 15), true}, // ended, but started fifteen minutes ago
        {&short_, QTime(9, 19, 59), true}, {&short_, QTime(9, 20), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sprint->title.toStdString() + " at " + c.now.toString().toStdString());
        EXPECT_EQ(Visios::isVisioCurrent(*c.sprint, QDateTime(QDate(2026, 3, 4), c.now)), c.current);
    }
    // Unreadable dates count as now: highlighted.
    FixedClock clock(local(2026, 3, 4, 23, 0));
    Sprint unreadable = hour;
    unreadable.start_date = QStringLiteral("demain");
    unreadable.end_date = QStringLiteral("demain");
    EXPECT_TRUE(Visios::isVisioCurrent(unreadable, QDateTime(QDate(2026, 3, 4), QTime(23, 0))));
}
