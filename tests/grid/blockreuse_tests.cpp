// Sprint blocks let go by a reload or a change of week are kept hidden and take the next
// sprints shown: such a block must show its new sprint exactly as a block made for it would,
// and a block that holds something of its own (hovered, a write under way) is never used again.

#include "busyindicator.h"
#include "sprintweektest.h"
#include "symbolbutton.h"

#include <QImage>

namespace {

class BlockReuseTest : public SprintWeekTest {
protected:
    void SetUp() override
    {
        SprintWeekTest::SetUp();
        // An external project (blue in check mode) and the default internal one, whose
        // check colour is the one the block had before (grey for a new block).
        fake.seed(
            "Project",
            QJsonArray{
                QJsonObject{
                    {"id", "12"}, {"title", "Site vitrine"}, {"is_internal", "0"}, {"is_rate_card_project", "0"}},
                QJsonObject{{"id", "144"}, {"title", "Interne"}, {"is_internal", "1"}, {"is_rate_card_project", "0"}}});
    }

    static QJsonObject withProject(QJsonObject sprint, const char *project)
    {
        sprint["project_id"] = project;
        return sprint;
    }
    static QJsonObject withMeeting(QJsonObject sprint)
    {
        sprint["description"] = "Visio : https://meet.example.com/abc-defg";
        return sprint;
    }

    void reload(const QJsonArray &sprints)
    {
        fake.seed("Sprint", sprints);
        runTask(store().fetchWeekSprints({"hugo", "ines", "lea"}, state->weekDate(), false));
        pumpEvents(30ms);
    }

    QList<QPointer<EventView>> shownBlocks() const
    {
        QList<QPointer<EventView>> out;
        for (EventView *b : grid->sprintBlocks())
            out.append(b);
        return out;
    }

    // Every block shown now is one of `before`, still alive (not one made anew, maybe at the
    // same address).
    void expectUsedAgain(const QList<QPointer<EventView>> &before) const
    {
        for (EventView *b : grid->sprintBlocks())
            EXPECT_TRUE(before.contains(QPointer<EventView>(b)))
                << "made anew instead of used again: " << b->sprint().id.toStdString();
    }

    // The blocks in the rows that show: those of the sprints shown, and no other.
    int visibleBlocks() const
    {
        int visible = 0;
        for (const EventView *b : grid->timeGrid()->findChildren<EventView *>())
            visible += b->isVisible() ? 1 : 0;
        return visible;
    }

    // Every block of the grid against a block made now for the same sprint, side by side.
    void expectAsFreshBlocks()
    {
        for (EventView *used : grid->sprintBlocks()) {
            SCOPED_TRACE(used->sprint().id.toStdString());
            EventView fresh(store(), used->sprint(), used->columnWidth(), used->hourHeight(), used->checkEnable(),
                            grid->timeGrid());
            fresh.show();
            EXPECT_TRUE(used->isVisible());
            EXPECT_EQ(used->parentWidget(), grid->timeGrid());
            EXPECT_EQ(used->geometry(), fresh.geometry());
            EXPECT_EQ(used->origSprint(), fresh.origSprint());
            EXPECT_EQ(used->startHour(), fresh.startHour());
            EXPECT_EQ(used->endHour(), fresh.endHour());
            EXPECT_EQ(used->titleText(), fresh.titleText());
            EXPECT_EQ(used->secondLineText(), fresh.secondLineText());
            EXPECT_EQ(used->hoursText(), fresh.hoursText());
            EXPECT_EQ(used->meetingLink(), fresh.meetingLink());
            EXPECT_EQ(used->checkColor(), fresh.checkColor());
            EXPECT_EQ(used->fillColors(), fresh.fillColors());
            EXPECT_EQ(used->fillOpacity(), fresh.fillOpacity());
            EXPECT_EQ(used->isUpdating(), fresh.isUpdating());
            EXPECT_EQ(used->hoveredSprintID(), std::nullopt);
            EXPECT_EQ(used->visioButton()->isVisibleTo(used), fresh.visioButton()->isVisibleTo(&fresh));
            EXPECT_EQ(used->visioButton()->geometry(), fresh.visioButton()->geometry());
            EXPECT_EQ(used->progressIndicator()->isVisibleTo(used), fresh.progressIndicator()->isVisibleTo(&fresh));
            EXPECT_EQ(used->progressIndicator()->geometry(), fresh.progressIndicator()->geometry());
            // The spokes turn with the clock, so two grabs of spinning indicators seldom match:
            // the indicators are compared by place above and left out of the pictures.
            const bool usedSpins = used->progressIndicator()->isVisibleTo(used);
            const bool freshSpins = fresh.progressIndicator()->isVisibleTo(&fresh);
            used->progressIndicator()->hide();
            fresh.progressIndicator()->hide();
            EXPECT_EQ(used->grab().toImage(), fresh.grab().toImage());
            used->progressIndicator()->setVisible(usedSpins);
            fresh.progressIndicator()->setVisible(freshSpins);
        }
    }
};

TEST_F(BlockReuseTest, ABlockUsedAgainShowsItsNewSprintAsAFreshBlockWould)
{
    showWeek(QJsonArray{withMeeting(sprintJson("1", "lea", "2026-03-02", "09:00", "10:30", "Point client")),
                        sprintJson("2", "hugo", "2026-03-02", "10:00", "11:00", "Revue"),
                        sprintJson("3", "ines", "2026-03-03", "14:00", "16:00", "Atelier"),
                        sprintJson("4", "lea", "2026-03-04", "11:00", "12:00", "Maquette"),
                        withProject(sprintJson("5", "hugo", "2026-03-06", "09:00", "12:00", "Point client"), "33")});
    state->setCheckEnable(true);
    const QList<QPointer<EventView>> before = shownBlocks();
    ASSERT_EQ(before.size(), 6); // and Thursday's holiday

    // Sprint 4's move is refused later: its block has a write under way when the week is
    // reloaded, and the block made for it must show it.
    fake.script("PUT", "/sprint/", FakeBackend::Script().withStatus(500).withBody("{}").held());
    drag(inside(block("4")), inside(block("4")) + QPoint(0, 60));
    ASSERT_TRUE(testing_support::spinUntil([&] { return fake.heldCount() == 1; }, 5s));
    const QPointer<EventView> writing = block("4");

    // Another week's worth: other places, sizes, texts, people and projects.
    reload(QJsonArray{sprintJson("4", "lea", "2026-03-04", "11:00", "12:00", "Maquette"),
                      withProject(sprintJson("6", "lea", "2026-03-05", "15:00", "15:30", "Interne"), "144"),
                      sprintJson("7", "ines", "2026-03-02", "09:00", "18:00", "Journée atelier"),
                      sprintJson("8", "hugo", "2026-03-03", "08:00", "09:00", "Revue"),
                      sprintJson("9", "lea", "2026-03-03", "08:00", "09:00", "Revue")});
    ASSERT_EQ(grid->sprintBlocks().size(), 5); // the two "Revue" as one, and the holiday
    EXPECT_TRUE(writing.isNull());             // the block with its write under way went
    expectUsedAgain(before);
    EXPECT_EQ(visibleBlocks(), 5);
    ASSERT_NE(block("4"), nullptr);
    EXPECT_TRUE(block("4")->isUpdating());
    expectAsFreshBlocks();

    // And back to plain colours, with a meeting where there was none.
    state->setCheckEnable(false);
    reload(QJsonArray{withMeeting(sprintJson("6", "lea", "2026-03-05", "09:00", "11:00", "Point client")),
                      sprintJson("7", "ines", "2026-03-02", "13:00", "14:00", "Revue")});
    EXPECT_EQ(visibleBlocks(), 3); // and the holiday
    expectAsFreshBlocks();

    fake.releaseHeld();
    ASSERT_TRUE(settle());
}

TEST_F(BlockReuseTest, AHoveredBlockIsNotUsedAgain)
{
    showWeek(QJsonArray{sprintJson("1", "lea", "2026-03-02", "09:00", "10:30"),
                        sprintJson("2", "hugo", "2026-03-03", "10:00", "11:00", "Revue")});
    const QPointer<EventView> hovered = block("1");
    QTest::mouseMove(grid->timeGrid(), inside(hovered));
    ASSERT_TRUE(testing_support::spinUntil([&] { return hovered->hoveredSprintID().has_value(); }, 2s));

    reload(QJsonArray{sprintJson("3", "ines", "2026-03-04", "09:00", "10:00", "Atelier"),
                      sprintJson("4", "ines", "2026-03-05", "09:00", "10:00", "Atelier")});
    EXPECT_TRUE(hovered.isNull());
    ASSERT_EQ(grid->sprintBlocks().size(), 3); // and the holiday
    for (const EventView *b : grid->sprintBlocks()) {
        EXPECT_EQ(b->hoveredSprintID(), std::nullopt);
        EXPECT_DOUBLE_EQ(b->fillOpacity(), 1.0);
    }
}

TEST_F(BlockReuseTest, BlocksFollowToTheNextWeeksRowsAndOnlyTheShownOnesShow)
{
    showWeek(QJsonArray{sprintJson("1", "lea", "2026-03-02", "09:00", "10:30"),
                        sprintJson("2", "hugo", "2026-03-03", "10:00", "11:00", "Revue"),
                        sprintJson("3", "ines", "2026-03-04", "14:00", "15:00", "Atelier")});
    const QList<QPointer<EventView>> before = shownBlocks();
    QPointer<TimeGrid> oldRows = grid->timeGrid();

    state->setWeekDate(local(2026, 3, 11, 9, 0));
    EXPECT_TRUE(oldRows.isNull());
    EXPECT_TRUE(grid->sprintBlocks().isEmpty());
    EXPECT_EQ(visibleBlocks(), 0); // nothing of the week before shows in the new rows

    reload(QJsonArray{sprintJson("4", "lea", "2026-03-09", "09:00", "10:30", "Lundi"),
                      sprintJson("5", "hugo", "2026-03-13", "16:00", "18:00", "Vendredi")});
    ASSERT_EQ(grid->sprintBlocks().size(), 2);
    expectUsedAgain(before);
    expectAsFreshBlocks();
    EXPECT_EQ(visibleBlocks(), 2); // the blocks left over stay hidden until sprints need them
}

} // namespace
