// The blocks of the week as a screen reader or voice control meets them: buttons named by
// their title, hours and people, whose press does what a click does and whose "ShowMenu"
// opens their context menu.

#include "accessibility.h"
#include "blockname.h"
#include "gridedittest.h"

#include <QMenu>

using namespace accessibility;

namespace {

// ---- names ----------------------------------------------------------------------------------------

records::Sprint sprint(const char *title, const char *people, const char *start, const char *end, float time = 0.25)
{
    // Only the first space-separated name goes to assigned_people, and _users is filled only when
    // several names are given; null start or end leaves that hour unset, which makes an all-day
    // sprint.
    records::Sprint s;
    s.title = QString::fromUtf8(title);
    s.assigned_people = QString::fromUtf8(people).section(u' ', 0, 0);
    if (QString::fromUtf8(people).contains(u' '))
        s._users = QString::fromUtf8(people).split(u' ');
    if (start)
        s.start_hour = QString::fromUtf8(start);
    if (end)
        s.end_hour = QString::fromUtf8(end);
    s.time = time;
    return s;
}

// Parts are joined by ", " and empty ones are dropped: no title, or an empty end hour, removes
// that part; people come out sorted, so "lea ines" reads "ines, lea".
TEST(BlockName, TitleHoursAndPeopleWithoutTheEmptyParts)
{
    const QList<std::pair<records::Sprint, const char *>> timed{
        {sprint("Maquette", "lea", "09:00", "10:30"), "Maquette, 09:00 - 10:30, lea"},
        {sprint("Atelier", "lea ines", "14:00", "15:00"), "Atelier, 14:00 - 15:00, ines, lea"},
        {sprint("", "hugo", "11:00", "12:00"), "11:00 - 12:00, hugo"},
        {sprint("Salon", "hugo", "09:00", ""), "Salon, hugo"},
    };
    for (const auto &[s, name] : timed)
        EXPECT_EQ(BlockName::ofSprint(s), QString::fromUtf8(name));

    // Lengths come from time × 8 as on the chips, and time 3 shows no length.
    const QList<std::pair<records::Sprint, const char *>> allDay{
        {sprint("Tournage", "lea", nullptr, nullptr, 0.5), "Tournage, 4h, lea"},
        {sprint("Salon", "lea ines", nullptr, nullptr, 0.3f), "Salon, 2.4h, ines, lea"},
        {sprint("Congés", "hugo", nullptr, nullptr, 3), "Congés, hugo"}, // a whole day shows no length
    };
    for (const auto &[s, name] : allDay)
        EXPECT_EQ(BlockName::ofAllDaySprint(s), QString::fromUtf8(name));

    // The hours are read from the time part of start_date and end_date; an empty person or an
    // empty second name is left out.
    records::Reservation booking;
    booking.title = QStringLiteral("Livraison");
    booking.start_date = QStringLiteral("2026-03-02 09:00:00");
    booking.end_date = QStringLiteral("2026-03-02 11:30:00");
    EXPECT_EQ(BlockName::ofReservation(booking, QStringLiteral("lea"), QStringLiteral("CLIO")),
              QStringLiteral("Livraison, 09:00 - 11:30, lea, CLIO"));
    EXPECT_EQ(BlockName::ofReservation(booking, QString(), QString()), QStringLiteral("Livraison, 09:00 - 11:30"));
}

// ---- the week's blocks ------------------------------------------------------------------------------

class BlockAccessTest : public GridEditTest {
protected:
    // The menu the last action opened, closed after its items are read.
    static QStringList openedMenu()
    {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        // Returns a marker rather than an empty list, so a failed contains() check shows that no
        // menu opened at all.
        if (!menu)
            return {QStringLiteral("(no menu)")};
        QStringList items;
        for (const QAction *a : menu->actions())
            items.append(a->text());
        // Closing it keeps this popup from being taken for the next case's menu.
        menu->close();
        return items;
    }
};

TEST_F(BlockAccessTest, SprintBlocksAndAllDayChipsOpenTheEditorAndTheirMenu)
{
    // Sprints 4 and 5 share the title, day and hours but have different people, and block 4's
    // expected name lists both ines and lea.
    showWeek(QJsonArray{sprintJson("1", "lea", "2026-03-02", "09:00", "10:30"),
                        sprintJson("4", "ines", "2026-03-03", "14:00", "15:00", "Atelier"),
                        sprintJson("5", "lea", "2026-03-03", "14:00", "15:00", "Atelier"),
                        allDayJson("20", "lea", "2026-03-04", 0.5)});
    struct Case {
        const char *id;
        std::function<QWidget *()> block;
        const char *name;
    };
    // Each block is looked up through a lambda, so it can be found again once the sheet has
    // closed.
    const QList<Case> cases{
        {"1", [&] { return block(QStringLiteral("1")); }, "Maquette, 09:00 - 10:30, lea"},
        {"4", [&] { return block(QStringLiteral("4")); }, "Atelier, 14:00 - 15:00, ines, lea"},
        {"20", [&] { return chip(QStringLiteral("20")); }, "Tournage, 4h, lea"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        QWidget *b = c.block();
        ASSERT_NE(b, nullptr);
        // Expects a button with the given name, no value, and exactly the press and ShowMenu
        // actions.
        EXPECT_EQ(
            facts(b),
            (Facts{QAccessible::Button, QString::fromUtf8(c.name), std::nullopt, {accessibility::press, showMenu}}));
        ASSERT_TRUE(act(b, accessibility::press));
        // Gives the press's queued work time to open the editor sheet before it is checked.
        pumpEvents(20ms);
        ASSERT_NE(sheet(), nullptr);
        EXPECT_EQ(sheet()->sprint().id, QLatin1String(c.id));
        closeSheet();
        ASSERT_TRUE(act(c.block(), showMenu));
        EXPECT_TRUE(openedMenu().contains(QStringLiteral("Supprimer")));
    }
}

// A sprint changed in place (here a preview) is read out anew by its block.
TEST_F(BlockAccessTest, ABlocksNameFollowsItsSprint)
{
    showWeek(QJsonArray{sprintJson("1", "lea", "2026-03-02", "09:00", "10:30")});
    EventView *b = block(QStringLiteral("1"));
    ASSERT_NE(b, nullptr);
    // The sprint is copied from the store at the block's current index, then only its title and
    // end hour change.
    records::Sprint renamed = store().sprints().at(b->currentIndex());
    renamed.title = QStringLiteral("Revue");
    renamed.end_hour = QStringLiteral("11:00");
    ASSERT_TRUE(store().changes().previewSprint(b->ref(), renamed));
    pumpEvents(20ms);
    // The same widget must remain, so the new name comes from the block updating itself and not
    // from a fresh block.
    ASSERT_EQ(block(QStringLiteral("1")), b);
    EXPECT_EQ(facts(b).name, QStringLiteral("Revue, 09:00 - 11:00, lea"));
}

} // namespace
