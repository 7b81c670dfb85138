// The main window without a mouse: Tab and Shift+Tab through the toolbar, the chips and the
// sidebar in reading order with a visible focus mark, the space bar and Enter pressing what
// has the focus, and the people chosen through the accessibility interface, as a screen reader
// or voice control does.

#include "accessibility.h"
#include "alldaychip.h"
#include "colorpopover.h"
#include "mainviewstate.h"
#include "readingorder.h"
#include "symbolbutton.h"
#include "weekdatepicker.h"
#include "windowtest.h"

#include <QApplication>
#include <QPushButton>

using namespace accessibility;
using Item = MainToolbar::Item;

namespace {

// ---- reading order ------------------------------------------------------------------------------

struct OrderCase {
    const char *name;
    QList<ReadingOrder::Item> items;
    QList<qsizetype> order;
};

void PrintTo(const OrderCase &c, std::ostream *os)
{
    *os << c.name;
}

class ReadingOrderTest : public ::testing::TestWithParam<OrderCase> {};

TEST_P(ReadingOrderTest, PaneByPaneThenLineByLineThenFromTheLeft)
{
    EXPECT_EQ(ReadingOrder::order(GetParam().items), GetParam().order);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, ReadingOrderTest,
    ::testing::Values(OrderCase{"nothing", {}, {}},
                      // Made in any order, a toolbar reads from the left.
                      OrderCase{"one row",
                                {{0, QRect(200, 4, 30, 30)}, {0, QRect(0, 4, 30, 30)}, {0, QRect(40, 9, 60, 20)}},
                                {1, 2, 0}},
                      // A sidebar: the two month arrows on one line, then one row per line.
                      OrderCase{"a column",
                                {{1, QRect(0, 60, 50, 20)},
                                 {1, QRect(120, 0, 20, 20)},
                                 {1, QRect(0, 0, 20, 20)},
                                 {1, QRect(0, 30, 80, 20)}},
                                {2, 1, 3, 0}},
                      // A smaller control beside a taller one, its top lower but above the taller one's middle.
                      OrderCase{"tops above the middle",
                                {{0, QRect(100, 14, 20, 10)}, {0, QRect(0, 0, 40, 30)}, {0, QRect(50, 12, 20, 10)}},
                                {1, 2, 0}},
                      OrderCase{"a top at the middle starts no line",
                                {{0, QRect(50, 15, 20, 10)}, {0, QRect(0, 0, 40, 30)}, {0, QRect(0, 16, 20, 10)}},
                                {1, 0, 2}},
                      // Panes come in their order, whatever the places within them.
                      OrderCase{"panes first",
                                {{2, QRect(0, 0, 10, 10)}, {0, QRect(500, 500, 10, 10)}, {1, QRect(0, 0, 10, 10)}},
                                {1, 2, 0}}));

// ---- the window ---------------------------------------------------------------------------------

class KeyboardWindowTest : public WindowTest {
protected:
    // lea chosen, with a sprint and an all-day sprint on Wednesday 4 March.
    void showWeekOfLea()
    {
        const auto sprint = [](const char *id, const char *start, const char *end, double time) {
            return QJsonObject{{"id", id},
                               {"title", "Maquettes"},
                               {"time", time},
                               {"start_date", "2026-03-04"},
                               {"start_hour", start},
                               {"end_date", "2026-03-04"},
                               {"end_hour", end},
                               {"assigned_people", "lea"},
                               {"project_id", "0"},
                               {"proposal_id", "0"},
                               {"last_update", "2026-02-27 10:12:00"}};
        };
        ASSERT_TRUE(fake.seed(QStringLiteral("Sprint"),
                              QJsonArray{sprint("1", "09:00", "11:00", 0.25), sprint("2", "", "", 0.5)}));
        settings->setValue(QStringLiteral("selectPeople"),
                           QByteArray(R"([{"id":"4","pseudo":"lea","entity":"7_tisserans","api_id":"2ECC71"}])"));
    }
    // The window shown, active, with the sidebar open, as it opens: no control focused.
    void showWithSidebar()
    {
        makeWindow();
        revealSidebar();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        pumpEvents(50ms);
    }
    // Presses Tab (or Shift+Tab) where the keyboard is, and returns what has the focus then.
    QWidget *tab(bool forward = true)
    {
        QWidget *at = QApplication::focusWidget() ? QApplication::focusWidget() : window.get();
        QTest::keyClick(at, forward ? Qt::Key_Tab : Qt::Key_Backtab, forward ? Qt::NoModifier : Qt::ShiftModifier);
        return QApplication::focusWidget();
    }
    // Tabs until `target` has the focus; false when the walk comes round without it.
    bool tabTo(QWidget *target)
    {
        for (int i = 0; i < 60; ++i) {
            if (tab() == target)
                return true;
        }
        return false;
    }
    static QString spoken(QWidget *w) { return w ? facts(w).name : QStringLiteral("(nothing)"); }
    // What a screen reader says of each control the walk should reach, in reading order.
    QStringList expectedWalk()
    {
        QStringList out{QStringLiteral("Barre latérale")};
        for (PersonCapsule *chip : view().toolbar()->peopleChips()->chips())
            out.append(chip->person().pseudo);
        for (int item = int(Item::previousWeek); item <= int(Item::preferences); ++item)
            out.append(view().toolbar()->button(Item(item))->accessibleName());
        out << QStringLiteral("Mois précédent") << QStringLiteral("Mois suivant");
        for (PersonCapsule *row : view().filterView()->peopleList()->rows())
            out.append(row->person().pseudo);
        for (QPushButton *link : view().filterView()->linkButtons())
            out.append(link->text());
        return out;
    }
};

// Tab from the window as it opens goes through every control of the toolbar and the sidebar in
// reading order, chips and rows included although they are made after the window (when the
// people arrive), then comes round; Shift+Tab goes back. Each control reached is on screen
// and draws a focus mark: it looks different while it has the focus.
TEST_F(KeyboardWindowTest, TabWalksTheToolbarTheChipsAndTheSidebarInReadingOrderWithAVisibleFocus)
{
    // A week with blocks and an all-day band, whose scrolling area is no stop of the walk.
    showWeekOfLea();
    showWithSidebar();
    ASSERT_TRUE(waitForWeekLoads(1));
    settle();
    ASSERT_FALSE(view().findChildren<AllDayChip *>().isEmpty());
    const QStringList expected = expectedWalk();
    ASSERT_GE(expected.size(), 25);

    QStringList walked;
    QList<QWidget *> reached;
    QList<QImage> focused;
    for (qsizetype i = 0; i < expected.size(); ++i) {
        QWidget *w = tab();
        walked.append(spoken(w));
        if (!w)
            break;
        reached.append(w);
        EXPECT_FALSE(w->visibleRegion().isEmpty()) << spoken(w).toStdString();
        focused.append(w->grab().toImage());
    }
    EXPECT_EQ(walked, expected);
    // The focus is on the last one now.
    for (qsizetype i = 0; i + 1 < reached.size(); ++i)
        EXPECT_NE(reached[i]->grab().toImage(), focused[i]) << "no focus mark on " << spoken(reached[i]).toStdString();
    EXPECT_EQ(spoken(tab()), expected.first()) << "round to the start";
    EXPECT_NE(reached.last()->grab().toImage(), focused.last()) << "no focus mark on the last";

    QStringList back;
    for (qsizetype i = 0; i < expected.size(); ++i)
        back.prepend(spoken(tab(false)));
    EXPECT_EQ(back, expected);

    // The sidebar hidden, its controls are left out.
    click(view().toolbar()->sidebarToggle());
    ASSERT_FALSE(view().isSidebarVisible());
    const QStringList toolbarOnly = expected.mid(0, expected.indexOf(QStringLiteral("Mois précédent")));
    QStringList again;
    for (qsizetype i = 0; i < toolbarOnly.size(); ++i)
        again.append(spoken(tab()));
    EXPECT_EQ(again, toolbarOnly.mid(1) + toolbarOnly.mid(0, 1));
}

// The space bar and Enter (either key) press the focused control as a click does.
TEST_F(KeyboardWindowTest, SpaceAndEnterPressTheFocusedControl)
{
    settings->setValue(QStringLiteral("selectPeople"), QByteArray("[]"));
    showWithSidebar();
    const QDateTime week = state().weekDate();
    const auto chosen = [&](const QString &pseudo) { return store().selectPeople().contains(person(pseudo)); };
    struct Case {
        const char *name;
        std::function<QWidget *()> control;
        Qt::Key key;
        std::function<bool()> done;
    };
    const QList<Case> cases{
        {"next week, Return", [&] { return view().toolbar()->button(Item::nextWeek); }, Qt::Key_Return,
         [&] { return state().weekDate() == week.addSecs(604800); }},
        {"previous week, space", [&] { return view().toolbar()->button(Item::previousWeek); }, Qt::Key_Space,
         [&] { return state().weekDate() == week; }},
        {"vehicle mode, Enter", [&] { return view().toolbar()->button(Item::vehicleMode); }, Qt::Key_Enter,
         [&] { return state().carEnable(); }},
        {"chip, space", [&] { return chip(QStringLiteral("malik")); }, Qt::Key_Space,
         [&] { return chosen(QStringLiteral("malik")); }},
        {"chip again, Return", [&] { return chip(QStringLiteral("malik")); }, Qt::Key_Return,
         [&] { return !chosen(QStringLiteral("malik")); }},
        {"sidebar row, Enter", [&] { return row(QStringLiteral("theo")); }, Qt::Key_Enter,
         [&] { return chosen(QStringLiteral("theo")); }},
        {"page shortcut, Return", [&] { return view().filterView()->linkButtons().first(); }, Qt::Key_Return,
         [&] { return opened.size() == 1; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QWidget *control = c.control();
        ASSERT_NE(control, nullptr);
        ASSERT_TRUE(tabTo(control));
        QTest::keyClick(control, c.key);
        EXPECT_TRUE(testing_support::spinUntil(c.done, 2s));
        settle();
    }
}

// ---- the accessibility interface ------------------------------------------------------------------

// A person is chosen and dropped with the toolbar's chips and the sidebar's rows as a screen
// reader or voice control meets them: check boxes named by the pseudo, checked while chosen,
// whose toggle does what a click does. A row also offers its "Changer la couleur".
TEST_F(WindowTest, PeopleAreChosenThroughTheAccessibilityInterface)
{
    settings->setValue(QStringLiteral("selectPeople"), QByteArray("[]"));
    makeWindow();
    revealSidebar();
    const auto checkBox = [](const char *pseudo, bool on, QStringList actions = {toggle}) {
        return Facts{QAccessible::CheckBox, QString::fromUtf8(pseudo), on, actions};
    };
    const QStringList rowActions{toggle, QStringLiteral("Changer la couleur")};
    EXPECT_EQ(facts(chip(QStringLiteral("malik"))), checkBox("malik", false));
    EXPECT_EQ(facts(row(QStringLiteral("theo"))), checkBox("theo", false, rowActions));

    ASSERT_TRUE(act(chip(QStringLiteral("malik")), toggle));
    ASSERT_TRUE(act(row(QStringLiteral("theo")), toggle));
    settle();
    EXPECT_EQ(store().selectPeople(), (QSet<User>{person(QStringLiteral("malik")), person(QStringLiteral("theo"))}));
    EXPECT_EQ(savedChoice(), store().selectPeople());
    EXPECT_EQ(facts(chip(QStringLiteral("malik"))), checkBox("malik", true));
    EXPECT_EQ(facts(row(QStringLiteral("malik"))), checkBox("malik", true, rowActions));
    EXPECT_EQ(facts(row(QStringLiteral("theo"))), checkBox("theo", true, rowActions));

    ASSERT_TRUE(act(row(QStringLiteral("malik")), toggle));
    settle();
    EXPECT_EQ(store().selectPeople(), QSet<User>{person(QStringLiteral("theo"))});
    EXPECT_EQ(facts(chip(QStringLiteral("malik"))).on, false);

    ASSERT_TRUE(act(row(QStringLiteral("theo")), QStringLiteral("Changer la couleur")));
    pumpEvents(50ms);
    EXPECT_TRUE(view().filterView()->colorPopover()->isVisible());
    EXPECT_EQ(view().filterView()->selectedPerson(), person(QStringLiteral("theo")));
    view().filterView()->colorPopover()->close();
}

} // namespace
