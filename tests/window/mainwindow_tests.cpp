// The main window against the loopback back end: the start-up load and the first week, the
// keyboard shortcuts, the toolbar items and chips, the sidebar's choice of people with its
// saved form, the colour change, the ERP page shortcuts, the request count and the update
// command.

#include "alertdialog.h"
#include "calendarview.h"
#include "colorpopover.h"
#include "datepopover.h"
#include "diagnostics.h"
#include "filterview.h"
#include "hexcolor.h"
#include "inspectorpanel.h"
#include "maintoolbar.h"
#include "mainview.h"
#include "mainviewstate.h"
#include "mainwindow.h"
#include "peoplechips.h"
#include "peoplelist.h"
#include "personcapsule.h"
#include "readfailurenotice.h"
#include "symbolbutton.h"
#include "updatecontroller.h"
#include "weekdatepicker.h"
#include "windowtest.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QCalendarWidget>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace std::chrono_literals;
using User = records::User;
using Item = MainToolbar::Item;

namespace {

// lea's saved colour differs from the one the back end gives her, so the start-up case can show
// that the written-back choice takes the store's colour and not the saved one.
const QByteArray leaCamilleSaved = R"([{"id":"4","pseudo":"lea","entity":"7_tisserans","api_id":"000000"},)"
                                   R"({"id":"1","pseudo":"camille","entity":"interne","api_id":"E74C3C"}])";
// The same choice as the sidebar writes it back: compact, by id, with today's colours.
const QByteArray leaCamilleWritten = R"([{"api_id":"E74C3C","entity":"interne","id":"1","pseudo":"camille"},)"
                                     R"({"api_id":"2ECC71","entity":"7_tisserans","id":"4","pseudo":"lea"}])";

// ---- start-up ---------------------------------------------------------------------------------

struct StartUpCase {
    const char *name;
    // Unset means the setting is removed before the window starts.
    std::optional<QByteArray> saved; // the "selectPeople" setting before the start
    // The number of week loads the start-up must make; exactly one also means the reload flag has
    // flipped, as the test checks.
    int weekLoads;
    std::optional<QByteArray> after; // the setting after the start-up (nothing: absent)
};

// Lets googletest name each instance by its case name instead of dumping the struct's bytes.
void PrintTo(const StartUpCase &c, std::ostream *os)
{
    *os << c.name;
}

class StartUpTest : public WindowTest, public ::testing::WithParamInterface<StartUpCase> {};

TEST_P(StartUpTest, RestoredChoiceLoadsTheWeekOnceWithTheSidebarHidden)
{
    if (GetParam().saved) {
        settings->setValue(QStringLiteral("selectPeople"), *GetParam().saved);
    }
    makeWindow();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Velmarine"));
    EXPECT_FALSE(view().isSidebarVisible());
    EXPECT_FALSE(view().showingDetail());
    EXPECT_TRUE(state().postitEnable());
    EXPECT_FALSE(state().carEnable());
    EXPECT_FALSE(state().checkEnable());
    // The split view fills the 800 × 600 frame less 2 points of width and 1 of height.
    EXPECT_EQ(view().splitView()->size(), QSize(798, 599));

    // A wait only makes sense when a load is expected; with 0 the fixed pump that follows gives a
    // stray load the time to show up in `weekLoads()`.
    if (GetParam().weekLoads > 0) {
        ASSERT_TRUE(waitForWeekLoads(GetParam().weekLoads));
    }
    pumpEvents(400ms);
    EXPECT_EQ(weekLoads(), GetParam().weekLoads);
    EXPECT_EQ(state().reload(), GetParam().weekLoads == 1);
    // The setting is checked byte for byte: the first case must hold the rewritten form and the
    // third case must keep its unknown person untouched.
    EXPECT_EQ(settings->contains(QStringLiteral("selectPeople")), GetParam().after.has_value());
    if (GetParam().after) {
        EXPECT_EQ(settings->bytes(QStringLiteral("selectPeople")), *GetParam().after);
    }

    // The store announcing the same choice again changes nothing: no save, no reload.
    const bool reload = state().reload();
    // The signal is emitted by hand with an unchanged choice, so any load or save that follows
    // would come from the window reacting to a non-change.
    Q_EMIT store().selectPeopleChanged();
    pumpEvents(200ms);
    EXPECT_EQ(weekLoads(), GetParam().weekLoads);
    EXPECT_EQ(state().reload(), reload);
    EXPECT_EQ(settings->contains(QStringLiteral("selectPeople")), GetParam().after.has_value());
    if (GetParam().after) {
        EXPECT_EQ(settings->bytes(QStringLiteral("selectPeople")), *GetParam().after);
    }

    // Shown again (as after a minimise): no second start-up load.
    window->hide();
    window->show();
    pumpEvents(200ms);
    EXPECT_EQ(lines().count(QStringLiteral(">>>>>> INITIALIZING DadudedAPI")), 1);
}

// The cases cover a choice that loads once and is rewritten, no choice with no load and no
// setting, and a choice of id "99" that matches nobody, makes no load and must be kept exactly as
// saved.
INSTANTIATE_TEST_SUITE_P(
    Choices, StartUpTest,
    ::testing::Values(StartUpCase{"saved lea and camille", leaCamilleSaved, 1, leaCamilleWritten},
                      StartUpCase{"nothing saved", std::nullopt, 0, std::nullopt},
                      // Nobody matches: the store publishes the empty choice again, which is no
                      // change and must not overwrite what was saved.
                      StartUpCase{"saved people unknown",
                                  QByteArray(R"([{"id":"99","pseudo":"x","entity":"interne","api_id":""}])"), 0,
                                  QByteArray(R"([{"id":"99","pseudo":"x","entity":"interne","api_id":""}])")}));

// ---- keyboard shortcuts ---------------------------------------------------------------------------

TEST_F(WindowTest, ShortcutsMoveByExactlyAWeekGoToTodayAndReload)
{
    makeWindow();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // Thursday before the change to summer time (29 March 2026).
    const QDateTime start = local(2026, 3, 26, 9, 0);
    state().setWeekDate(start);
    settle();

    // Each step presses one key with Ctrl and gives the week date expected from the date before
    // it, and whether the reload flag must flip.
    struct Step {
        Qt::Key key;
        std::function<QDateTime(const QDateTime &before)> date;
        bool reloadFlips;
    };
    // Ctrl+T and Ctrl+Up both take the week date to the fake clock's now, whatever the date
    // before.
    const auto now = [&](const QDateTime &) { return clock->now(); };
    // 604800 seconds is 7 × 24 × 3600, one week; Right then Left comes back to the start, while
    // Ctrl+R and Ctrl+Down keep the date and only flip the reload flag.
    const QList<Step> steps{
        {Qt::Key_Right, [](const QDateTime &d) { return d.addSecs(604800); }, false},
        {Qt::Key_Left, [](const QDateTime &d) { return d.addSecs(-604800); }, false},
        {Qt::Key_T, now, false},
        {Qt::Key_Right, [](const QDateTime &d) { return d.addSecs(604800); }, false},
        {Qt::Key_Up, now, false},
        {Qt::Key_R, [](const QDateTime &d) { return d; }, true},
        {Qt::Key_Down, [](const QDateTime &d) { return d; }, true},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(QKeySequence(step.key).toString().toStdString());
        const QDateTime before = state().weekDate();
        const bool reloadBefore = state().reload();
        const int loads = weekLoads();
        QTest::keyClick(window.get(), step.key, Qt::ControlModifier);
        EXPECT_EQ(state().weekDate(), step.date(before));
        EXPECT_EQ(state().reload() != reloadBefore, step.reloadFlips);
        // Every shortcut asks the week pane for the week again.
        EXPECT_TRUE(waitForWeekLoads(loads + 1));
    }
    // Across the clock change the instant moved by 604800 seconds: one hour later on the clock.
    state().setWeekDate(start);
    // From Thursday 26 March 09:00 local, adding 604800 seconds crosses the change of 29 March, so
    // the new date reads 10:00 on the clock although exactly one week of seconds has passed.
    QTest::keyClick(window.get(), Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(start.secsTo(state().weekDate()), 604800);
    EXPECT_EQ(state().weekDate().toLocalTime().time(), QTime(10, 0));
    // Left subtracts the same number of seconds, so it lands exactly on the start again and not
    // one hour off.
    QTest::keyClick(window.get(), Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(state().weekDate(), start);
}

// With a wrong service password the start-up load cannot read the people: the week pane says
// that the ERP refused the login instead of showing an empty week. Once the password is right,
// Ctrl+R runs the start-up load again and reads the week, and the message goes.
TEST_F(WindowTest, ARefusedLoginIsSaidInTheWeekPaneUntilCtrlRReadsAgain)
{
    // Removing the token's validity and revoking all tokens forces a fresh login, and the fake
    // back end accepts only a password the secret store does not hold yet.
    settings->remove(QStringLiteral("dadudedTokenValidUntil"));
    fake.revokeAllTokens();
    fake.setCredentials(QStringLiteral("demo"), QStringLiteral("le bon mot de passe"));
    makeWindow(false);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    ASSERT_TRUE(testing_support::spinUntil([&] { return view().initialLoadFinished(); }, 5s));
    pumpEvents(50ms);
    const ReadFailureNotice *notice = view().calendarView()->readFailureNotice();
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->heading(), QStringLiteral("Les données de l'ERP n'ont pas pu être chargées"));
    EXPECT_EQ(notice->reason(),
              QStringLiteral("L'ERP a refusé la connexion du compte de service (« Identifiants invalides »). Vérifiez "
                             "son identifiant (« dadudedLogin ») et son mot de passe (« velmarine --set-password »)."));
    EXPECT_TRUE(store().users().isEmpty());

    // The right password goes into the secret store the window reads, so the Ctrl+R that follows
    // can log in and run the start-up load again.
    secrets.values.insert(QStringLiteral("dadudedPassword"), QStringLiteral("le bon mot de passe"));
    const int loads = weekLoads();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTest::keyClick(window.get(), Qt::Key_R, Qt::ControlModifier);
    ASSERT_TRUE(testing_support::spinUntil([&] { return view().initialLoadFinished(); }, 5s));
    EXPECT_TRUE(waitForWeekLoads(loads + 1));
    settle();
    EXPECT_EQ(store().users().size(), agency.size());
    EXPECT_FALSE(notice->isVisible());
    EXPECT_EQ(view().calendarView()->shownFailure(), std::nullopt);
    // A week read again shows its five day columns instead of the empty pane.
    EXPECT_EQ(view().calendarView()->daysOfWeek().size(), 5);
}

// ---- choosing people ------------------------------------------------------------------------------

TEST_F(WindowTest, ChipsAndRowsChooseWithTheRulesAndSaveTheChoice)
{
    makeWindow();
    // The chips are the own firm's people, in the store's order.
    QStringList chips;
    // The chips are read in display order, so the expected list also checks the store's order and
    // that people of other firms get no chip.
    for (PersonCapsule *c : view().toolbar()->peopleChips()->chips())
        chips.append(c->person().pseudo);
    EXPECT_EQ(chips, (QStringList{"lea", "malik", "ines"}));
    revealSidebar();
    EXPECT_EQ(view().filterView()->peopleList()->sectionTitles(),
              (QStringList{"7°tisserans", "Mirasolene", "Mirasolene"}));

    // reload means the back end is asked again, seen as a flipped reload flag and one more week
    // load; rebuild means the week is redrawn from what is already loaded, seen as a new "update
    // week" line and no request.
    enum Effect { reload, rebuild };
    struct Step {
        bool viaChip;
        const char *pseudo;
        Effect effect;
        QStringList chosen;
    };
    // Traced: lea alone needs a load; malik belongs to the same firm, so a rebuild is enough. theo
    // brings a new firm and needs a load. Each removal only rebuilds, down to the empty choice.
    const QList<Step> steps{
        {true, "lea", reload, {"lea"}},                    // first choice
        {true, "malik", rebuild, {"lea", "malik"}},        // own firm
        {false, "theo", reload, {"lea", "malik", "theo"}}, // a new other firm
        // That firm again, but the last load did not ask for sarah: her week is loaded.
        {false, "sarah", reload, {"lea", "malik", "theo", "sarah"}},
        {false, "camille", reload, {"lea", "malik", "theo", "sarah", "camille"}},
        {true, "lea", rebuild, {"malik", "theo", "sarah", "camille"}}, // removals
        {false, "malik", rebuild, {"theo", "sarah", "camille"}},
        {false, "camille", rebuild, {"theo", "sarah"}},
        {true, "ines", rebuild, {"theo", "sarah", "ines"}}, // own firm to others only
        {false, "theo", rebuild, {"sarah", "ines"}},
        {false, "sarah", rebuild, {"ines"}},
        {true, "ines", rebuild, {}}, // the last one
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(std::string(step.viaChip ? "chip " : "row ") + step.pseudo);
        settle();
        const bool reloadBefore = state().reload();
        const int loads = weekLoads();
        // Rebuilds are counted by the "update week" lines printed so far, so the rebuild branch
        // waits for the count to grow past this value.
        const qsizetype rebuilds = lines().count(QStringLiteral("update week"));
        click(step.viaChip ? chip(QString::fromUtf8(step.pseudo)) : row(QString::fromUtf8(step.pseudo)));

        QSet<User> expected;
        for (const QString &p : step.chosen)
            expected.insert(person(p));
        EXPECT_EQ(store().selectPeople(), expected);
        EXPECT_EQ(savedChoice(), expected);
        // The saved choice is written compact; any space would mean a pretty-printed form.
        EXPECT_FALSE(settings->bytes(QStringLiteral("selectPeople")).contains(' '));
        if (step.effect == reload) {
            EXPECT_NE(state().reload(), reloadBefore);
            EXPECT_TRUE(waitForWeekLoads(loads + 1));
        } else {
            EXPECT_EQ(state().reload(), reloadBefore);
            EXPECT_TRUE(testing_support::spinUntil(
                [&] { return lines().count(QStringLiteral("update week")) > rebuilds; }, 2s));
            // The short pump after the rebuild gives a stray request time to arrive before
            // `weekLoads()` is compared.
            pumpEvents(50ms);
            EXPECT_EQ(weekLoads(), loads); // nothing asked of the back end
        }
        // Chosen people show at opacity 0.8 and the others at 0.3, both in the toolbar chips and
        // in the sidebar rows.
        for (PersonCapsule *c : view().toolbar()->peopleChips()->chips())
            EXPECT_DOUBLE_EQ(c->look().opacity, expected.contains(c->person()) ? 0.8 : 0.3)
                << c->person().pseudo.toStdString();
        for (PersonCapsule *r : view().filterView()->peopleList()->rows())
            EXPECT_DOUBLE_EQ(r->look().opacity, expected.contains(r->person()) ? 0.8 : 0.3)
                << r->person().pseudo.toStdString();
    }
    // After the last removal the setting holds an empty JSON array; it is not removed.
    EXPECT_EQ(settings->bytes(QStringLiteral("selectPeople")), QByteArray("[]"));
}

TEST_F(WindowTest, ChoosingSomeoneTheLastLoadDidNotAskForShowsTheirSprintsAtOnce)
{
    // Every sprint built here lies on Monday 2 March from 14:00 to 18:00, in the week shown at
    // start.
    const auto sprint = [](const char *id, const char *person, const char *title) {
        return QJsonObject{{"id", id},
                           {"title", title},
                           {"time", 0.5},
                           {"start_date", "2026-03-02"},
                           {"start_hour", "14:00"},
                           {"end_date", "2026-03-02"},
                           {"end_hour", "18:00"},
                           {"assigned_people", person},
                           {"project_id", "0"},
                           {"proposal_id", "0"},
                           {"last_update", "2026-02-27 10:12:00"}};
    };
    ASSERT_TRUE(fake.seed(QStringLiteral("Sprint"), QJsonArray{sprint("1", "camille", "Charte graphique"),
                                                               sprint("2", "hugo", "Maquettes page d'accueil")}));
    // With lea and camille saved, the first load asks only for them, so hugo's seeded sprint is in
    // the back end but not in the store.
    settings->setValue(QStringLiteral("selectPeople"), leaCamilleSaved);
    makeWindow();
    ASSERT_TRUE(waitForWeekLoads(1));
    settle();
    const auto shownTitles = [&] {
        QStringList titles;
        for (const records::Sprint &s : store().sprints())
            titles.append(s.title);
        return titles;
    };
    EXPECT_EQ(shownTitles(), QStringList{"Charte graphique"});
    EXPECT_FALSE(store().loadedPeople().contains(QStringLiteral("hugo")));

    // hugo's firm is in the choice already (camille), but his sprints were never loaded.
    revealSidebar();
    const bool reloadBefore = state().reload();
    click(row(QStringLiteral("hugo")));
    EXPECT_NE(state().reload(), reloadBefore);
    ASSERT_TRUE(waitForWeekLoads(2));
    settle();
    EXPECT_TRUE(shownTitles().contains(QStringLiteral("Maquettes page d'accueil")));
    EXPECT_TRUE(store().loadedPeople().contains(QStringLiteral("hugo")));

    // Dropped and chosen again: everything is loaded now, a rebuild is enough.
    click(row(QStringLiteral("hugo")));
    EXPECT_TRUE(testing_support::spinUntil([&] { return shownTitles() == QStringList{"Charte graphique"}; }, 2s));
    click(row(QStringLiteral("hugo")));
    EXPECT_TRUE(testing_support::spinUntil(
        [&] { return shownTitles().contains(QStringLiteral("Maquettes page d'accueil")); }, 2s));
    EXPECT_EQ(weekLoads(), 2);
}

// ---- colours ----------------------------------------------------------------------------------------

struct ColourCase {
    const char *name;
    std::optional<FakeBackend::Script> reply; // nothing: the back end accepts
    // The colour hugo must end with: the picked E74C3C when the back end accepts, his former
    // 3498DB when it refuses.
    const char *finalColour;
};

void PrintTo(const ColourCase &c, std::ostream *os)
{
    *os << c.name;
}

class ColourTest : public WindowTest, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(ColourTest, ThePickedColourIsSentAndARefusalPutsTheFormerOneBack)
{
    makeWindow();
    revealSidebar();
    click(row(QStringLiteral("hugo"))); // chosen, so the choice must keep matching the list
    settle();
    // Only the refusing cases script the POST to /user/; the accepted case leaves the fake's
    // normal answer.
    if (GetParam().reply)
        fake.script(QStringLiteral("POST"), QStringLiteral("/user/"), *GetParam().reply);

    PersonCapsule *hugo = row(QStringLiteral("hugo"));
    ASSERT_NE(hugo, nullptr);
    ASSERT_EQ(hugo->actions().size(), 1);
    EXPECT_EQ(hugo->actions().first()->text(), QStringLiteral("Changer la couleur"));
    hugo->actions().first()->trigger();
    FilterView &sidebar = *view().filterView();
    ASSERT_TRUE(sidebar.colorPopover()->isVisible());
    // The popover opens on hugo's current colour, 3498DB.
    EXPECT_EQ(sidebar.selectedColor(), colorFromHex(QStringLiteral("3498DB")));

    click(sidebar.colorPopover()->swatches().first()); // #E74C3C
    // At once in the list, and so in the sidebar and the chips.
    EXPECT_EQ(person(QStringLiteral("hugo")).api_id, QStringLiteral("E74C3C"));
    // Exactly one POST is awaited; a second would show the pick being sent twice.
    ASSERT_TRUE(
        testing_support::spinUntil([&] { return fake.requestCount(QStringLiteral("/user/"), "POST") == 1; }, 5s));
    const QJsonObject sent = fake.requests().last().json.toObject();
    EXPECT_EQ(sent.value("action").toString(), QStringLiteral("update"));
    // Only the id and the new colour are sent: hugo's id "2" and "E74C3C", with no other field of
    // the person.
    EXPECT_EQ(sent.value("data").toObject(), (QJsonObject{{"id", "2"}, {"api_id", "E74C3C"}}));

    const QString final = QString::fromLatin1(GetParam().finalColour);
    EXPECT_TRUE(testing_support::spinUntil(
        [&] {
            // `person("hugo")` reads hugo as the list holds him now, so the choice must follow
            // both the new colour and its rollback to still contain him.
            return person(QStringLiteral("hugo")).api_id == final && store().selectPeople().contains(person("hugo"));
        },
        5s));
    pumpEvents(200ms);
    EXPECT_EQ(person(QStringLiteral("hugo")).api_id, final);
    EXPECT_EQ(store().selectPeople(), QSet<User>{person(QStringLiteral("hugo"))});
    EXPECT_DOUBLE_EQ(row(QStringLiteral("hugo"))->look().opacity, 0.8);
    EXPECT_EQ(savedChoice(), QSet<User>{person(QStringLiteral("hugo"))});
    // The person whose menu was used keeps the values it had.
    ASSERT_TRUE(sidebar.selectedPerson().has_value());
    EXPECT_EQ(sidebar.selectedPerson()->api_id, QStringLiteral("3498DB"));
}

// Both a 500 status and a body with `success` false count as a refusal and put 3498DB back.
INSTANTIATE_TEST_SUITE_P(Replies, ColourTest,
                         ::testing::Values(ColourCase{"accepted", std::nullopt, "E74C3C"},
                                           ColourCase{"server error", FakeBackend::Script().withStatus(500), "3498DB"},
                                           ColourCase{"success false",
                                                      FakeBackend::Script().withBody(R"({"success":false,"id":2})"),
                                                      "3498DB"}));

TEST_F(WindowTest, EveryPickReachesTheEntryAndTheBackEndWithoutOpacity)
{
    makeWindow();
    FilterView &sidebar = *view().filterView();
    // The picker is opened directly for malik, without the row's menu.
    sidebar.openColorPicker(person(QStringLiteral("malik")));
    // The half-transparent orange is sent as FF8800: the alpha of 128 is dropped.
    sidebar.colorPopover()->pick(QColor(255, 136, 0, 128)); // half transparent orange
    sidebar.colorPopover()->pick(QColor(0x16, 0xA0, 0x85));
    sidebar.colorPopover()->pick(QColor(0x16, 0xA0, 0x85)); // the same again: no change
    // The wait asks for at least two POSTs and the pump after it gives a third time to arrive, so
    // the list below proves the repeated pick sent nothing.
    ASSERT_TRUE(
        testing_support::spinUntil([&] { return fake.requestCount(QStringLiteral("/user/"), "POST") >= 2; }, 5s));
    pumpEvents(200ms);
    QStringList sent;
    for (const auto &r : fake.requests()) {
        if (r.method == "POST" && r.path.endsWith("/user/"))
            sent.append(r.json.toObject().value("data").toObject().value("api_id").toString());
    }
    EXPECT_EQ(sent, (QStringList{"FF8800", "16A085"}));
    EXPECT_EQ(person(QStringLiteral("malik")).api_id, QStringLiteral("16A085"));
}

// ---- requests and pages --------------------------------------------------------------------------------

TEST_F(WindowTest, FooterCountsEveryRequest)
{
    // The window is made but not shown, and the footer reads 0 until it is shown.
    makeWindow(false);
    QLabel *footer = view().filterView()->footer();
    EXPECT_EQ(footer->text(), QStringLiteral("API-Calls:0"));
    window->show();
    ASSERT_TRUE(waitForStartUp());
    ASSERT_GT(fake.requestCount(), 0);
    // The footer shows the fake back end's own count of the requests it received.
    EXPECT_EQ(footer->text(), QStringLiteral("API-Calls:%1").arg(fake.requestCount()));
    const int before = fake.requestCount();
    click(view().toolbar()->button(Item::reload));
    ASSERT_TRUE(waitForWeekLoads(1));
    pumpEvents(100ms);
    EXPECT_GT(fake.requestCount(), before);
    EXPECT_EQ(footer->text(), QStringLiteral("API-Calls:%1").arg(fake.requestCount()));
}

TEST_F(WindowTest, PageShortcutsOpenTheirAddressesThroughTheChosenBrowser)
{
    makeWindow();
    revealSidebar();
    // The expected addresses follow the order of the sidebar's five link buttons, index by index.
    const QStringList expected{
        "https://erp.velmarine.test/base.php?dashboard", "https://erp.velmarine.test/taches.php?view=4&body=lea",
        "https://erp.velmarine.test/equipment-calendar/", "https://erp.velmarine.test/conges.php?view=2",
        "https://erp.velmarine.test/suivi_ndf.php?body=lea"};
    const auto &buttons = view().filterView()->linkButtons();
    ASSERT_EQ(buttons.size(), 5);
    for (int i = 0; i < 5; ++i) {
        opened.clear();
        click(buttons[i]);
        ASSERT_EQ(opened.size(), 1) << buttons[i]->text().toStdString();
        EXPECT_EQ(opened.first().toString(QUrl::FullyEncoded), expected[i]);
    }

    // The toolbar's post-it item: Alt- or Ctrl-click opens the page and leaves post-its as they are.
    SymbolButton *postIts = view().toolbar()->button(Item::postIts);
    // Alt-click and Ctrl-click both print the same line and open the tasks page (`expected[1]`),
    // leaving the post-it mode on.
    for (Qt::KeyboardModifier modifier : {Qt::AltModifier, Qt::ControlModifier}) {
        opened.clear();
        printed.clear();
        click(postIts, modifier);
        EXPECT_EQ(printed, QStringList{QStringLiteral("⌥ Option + Click")});
        ASSERT_EQ(opened.size(), 1);
        EXPECT_EQ(opened.first().toString(QUrl::FullyEncoded), expected[1]);
        EXPECT_TRUE(state().postitEnable());
        EXPECT_EQ(postIts->symbolName(), QStringLiteral("note.text"));
    }
    opened.clear();
    // A plain click turns post-its off, changing the symbol to "note", and opens nothing.
    click(postIts);
    EXPECT_FALSE(state().postitEnable());
    EXPECT_EQ(postIts->symbolName(), QStringLiteral("note"));
    EXPECT_TRUE(opened.isEmpty());

    // Without a usable host nothing opens.
    for (const QString &host : {QString(), QStringLiteral("http://erp.velmarine.test")}) {
        settings->setValue(QStringLiteral("erpWebURL"), host);
        for (QPushButton *button : buttons)
            click(button);
        click(postIts, Qt::AltModifier);
        EXPECT_TRUE(opened.isEmpty()) << host.toStdString();
    }
}

// ---- toolbar and menu -------------------------------------------------------------------------------------

TEST_F(WindowTest, ModesDatePopoverInspectorAndSidebarToggle)
{
    makeWindow();
    MainToolbar &toolbar = *view().toolbar();
    struct Step {
        Item item;
        bool car;
        bool check;
    };
    // Traced: the vehicle mode turns the check mode off and the check mode turns the vehicle mode
    // off; clicking a mode that is on turns it off, so the last two steps end with both off.
    const QList<Step> steps{{Item::vehicleMode, true, false}, {Item::checkMode, false, true},
                            {Item::vehicleMode, true, false}, {Item::vehicleMode, false, false},
                            {Item::checkMode, false, true},   {Item::checkMode, false, false}};
    for (const Step &step : steps) {
        click(toolbar.button(step.item));
        EXPECT_EQ(state().carEnable(), step.car);
        EXPECT_EQ(state().checkEnable(), step.check);
        EXPECT_EQ(toolbar.button(Item::vehicleMode)->symbolName(), MainToolbar::vehicleSymbol(step.car));
        EXPECT_EQ(toolbar.button(Item::checkMode)->symbolName(), MainToolbar::checkSymbol(step.check));
    }
    EXPECT_EQ(toolbar.button(Item::vehicleMode)->symbolName(), QStringLiteral("car.side"));
    EXPECT_EQ(toolbar.button(Item::checkMode)->symbolName(), QStringLiteral("checkmark.rectangle.stack"));

    // The date popover: a picked day moves the week date there, keeping the time of day.
    click(toolbar.button(Item::chooseDate));
    ASSERT_TRUE(view().showNewDate());
    WeekDatePicker *picker = view().datePopover()->picker();
    EXPECT_EQ(picker->monthTitle(), QStringLiteral("Mars 2026"));
    auto *table = picker->calendar()->findChild<QTableView *>();
    ASSERT_NE(table, nullptr);
    // The outer loop stops at the first row holding a cell "18"; that cell is the one clicked.
    QModelIndex day18;
    for (int r = 0; r < table->model()->rowCount() && !day18.isValid(); ++r) {
        for (int c = 0; c < table->model()->columnCount(); ++c) {
            if (table->model()->index(r, c).data().toString() == QLatin1String("18"))
                day18 = table->model()->index(r, c);
        }
    }
    ASSERT_TRUE(day18.isValid());
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(day18).center());
    // The date moves to 18 March while keeping 10:30, the time the week date had before the pick.
    EXPECT_EQ(state().weekDate(), local(2026, 3, 18, 10, 30));
    EXPECT_EQ(view().filterView()->datePicker()->selectedDate(), QDate(2026, 3, 18)); // the sidebar follows
    click(toolbar.button(Item::chooseDate));
    EXPECT_FALSE(view().showNewDate());

    click(toolbar.button(Item::preferences));
    EXPECT_TRUE(view().showingDetail());
    // An open inspector takes exactly the panel's fixed column width.
    EXPECT_EQ(view().inspector()->width(), InspectorPanel::columnWidth);
    click(toolbar.button(Item::preferences));
    EXPECT_FALSE(view().showingDetail());
    click(toolbar.sidebarToggle());
    EXPECT_TRUE(view().isSidebarVisible());
    click(toolbar.sidebarToggle());
    EXPECT_FALSE(view().isSidebarVisible());
    EXPECT_EQ(view().splitView()->size(), QSize(798, 599)); // panes never resize the frame
}

// The sidebar's month and the toolbar's popover show the seven days of every week, the
// Sunday column as whole as the others.
TEST_F(WindowTest, BothDatePickersShowSevenWholeColumns)
{
    makeWindow();
    revealSidebar();
    click(view().toolbar()->button(Item::chooseDate));
    ASSERT_TRUE(view().showNewDate());
    const QList<std::pair<const char *, WeekDatePicker *>> pickers{{"sidebar", view().filterView()->datePicker()},
                                                                   {"popover", view().datePopover()->picker()}};
    for (const auto &[name, picker] : pickers) {
        SCOPED_TRACE(name);
        auto *table = picker->calendar()->findChild<QTableView *>();
        ASSERT_NE(table, nullptr);
        // The month model has seven columns, one per weekday.
        ASSERT_EQ(table->model()->columnCount(), 7);
        const QRect shown = table->viewport()->rect();
        // Each day cell must be at least as wide as the two digits of "28", so that no day number
        // is cut.
        const int digits = table->fontMetrics().horizontalAdvance(QStringLiteral("28"));
        QStringList heads;
        for (int c = 0; c < 7; ++c) {
            // Row 0 holds the day initials read below, and row 2 is a full week of days.
            const QRect cell = table->visualRect(table->model()->index(2, c));
            EXPECT_TRUE(shown.contains(cell)) << "column " << c;
            EXPECT_GE(cell.width(), digits) << "column " << c;
            heads.append(table->model()->index(0, c).data().toString());
        }
        // The initials are French and the week starts on Monday, Sunday last.
        EXPECT_EQ(heads, (QStringList{"L", "M", "M", "J", "V", "S", "D"}));
    }
}

// The hidden parts of the window make their costly pieces on first need: each picker's month
// grid when the picker shows, the colour popover when it opens. Until then a slot of the grid's
// size holds its place, so the sidebar and the popover measure the same, and the title already
// names the week date's month; once made, the grid shows that day and follows the week date.
TEST_F(WindowTest, HiddenPickersMakeTheirMonthGridWhenFirstShownWithTheSameMeasures)
{
    makeWindow();
    FilterView *sidebar = view().filterView();
    DatePopover *popover = view().datePopover();
    // Counts the month grids made so far inside a widget; 0 means the picker still holds only its
    // placeholder slot.
    const auto grids = [](QWidget *w) { return w->findChildren<QCalendarWidget *>().size(); };
    EXPECT_EQ(grids(sidebar), 0);
    EXPECT_EQ(grids(popover), 0);
    EXPECT_TRUE(sidebar->findChildren<ColorPopover *>().isEmpty());
    // The size hints taken before any grid exists must equal those after, which shows the
    // placeholder has the grid's size.
    const QSize sidebarSize = sidebar->sizeHint();
    const QSize popoverSize = popover->sizeHint();
    const QList<QLabel *> titles = sidebar->datePicker()->findChildren<QLabel *>();
    ASSERT_EQ(titles.size(), 1);
    const QString titleBefore = titles.first()->text();

    revealSidebar();
    EXPECT_EQ(grids(sidebar), 1);
    EXPECT_TRUE(sidebar->datePicker()->calendar()->isVisible());
    EXPECT_EQ(sidebar->sizeHint(), sidebarSize);
    EXPECT_EQ(sidebar->datePicker()->monthTitle(), titleBefore);
    EXPECT_EQ(sidebar->datePicker()->selectedDate(), state().weekDate().toLocalTime().date());
    EXPECT_EQ(grids(popover), 0) << "the popover's grid waits for the popover";

    click(view().toolbar()->button(Item::chooseDate));
    ASSERT_TRUE(view().showNewDate());
    EXPECT_EQ(grids(popover), 1);
    EXPECT_EQ(popover->sizeHint(), popoverSize);
    EXPECT_TRUE(popover->picker()->calendar()->isVisible());
    click(view().toolbar()->button(Item::chooseDate));

    // Both grids follow the week date from then on.
    const QDateTime later = state().weekDate().addDays(35);
    state().setWeekDate(later);
    for (WeekDatePicker *picker : {sidebar->datePicker(), popover->picker()})
        EXPECT_EQ(picker->selectedDate(), later.toLocalTime().date());
    EXPECT_EQ(grids(sidebar), 1);
    EXPECT_EQ(grids(popover), 1);
}

// What a screen reader says of each control: the action of an icon-only button (also its
// tooltip), the visible text of every other one.
TEST_F(WindowTest, EveryControlHasAnAccessibleName)
{
    makeWindow();
    revealSidebar();
    click(view().toolbar()->button(Item::chooseDate));
    ASSERT_TRUE(view().showNewDate());
    // Reads the name a screen reader gets through Qt's accessibility interface, or an empty string
    // when the widget has none.
    const auto spoken = [](QWidget *w) {
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w);
        return iface ? iface->text(QAccessible::Name) : QString();
    };
    const QList<std::pair<QWidget *, const char *>> named{
        {view().toolbar()->sidebarToggle(), "Barre latérale"},
        {view().toolbar()->button(Item::previousWeek), "Semaine précédente"},
        {view().toolbar()->button(Item::thisWeek), "Cette semaine"},
        {view().toolbar()->button(Item::chooseDate), "Choisir une date"},
        {view().toolbar()->button(Item::nextWeek), "Semaine suivante"},
        {view().toolbar()->button(Item::reload), "Recharger"},
        {view().toolbar()->button(Item::postIts), "Post-it"},
        {view().toolbar()->button(Item::vehicleMode), "Mode véhicules"},
        {view().toolbar()->button(Item::checkMode), "Mode vérification"},
        {view().toolbar()->button(Item::preferences), "Préférences"},
    };
    for (const auto &[button, name] : named) {
        SCOPED_TRACE(name);
        EXPECT_EQ(spoken(button), QString::fromUtf8(name));
        // Each icon-only toolbar button also shows its name as its tooltip.
        EXPECT_EQ(button->toolTip(), QString::fromUtf8(name));
    }
    for (WeekDatePicker *picker : {view().filterView()->datePicker(), view().datePopover()->picker()}) {
        QStringList arrows;
        for (SymbolButton *arrow : picker->findChildren<SymbolButton *>()) {
            arrows.append(spoken(arrow));
            EXPECT_EQ(arrow->toolTip(), spoken(arrow));
        }
        EXPECT_EQ(arrows, (QStringList{"Mois précédent", "Mois suivant"}));
    }
    // Every button on screen in the window and its popover: a name, which is its text when it
    // shows one (hidden parts of Qt's own widgets, such as the calendar's navigation bar, are
    // left out).
    QList<QAbstractButton *> buttons = window->findChildren<QAbstractButton *>();
    buttons += view().datePopover()->findChildren<QAbstractButton *>();
    // Only buttons on screen are checked, which leaves out the hidden parts of Qt's own widgets.
    buttons.removeIf([](QAbstractButton *b) { return !b->isVisible(); });
    ASSERT_GE(buttons.size(), 20);
    for (QAbstractButton *button : buttons) {
        // The '&' of a mnemonic is not spoken, so it is removed before comparing.
        const QString text = button->text().remove(u'&');
        SCOPED_TRACE((text.isEmpty() ? button->toolTip() : text).toStdString());
        EXPECT_FALSE(spoken(button).isEmpty());
        EXPECT_EQ(spoken(button), text.isEmpty() ? button->toolTip() : text);
    }
    // The people: each capsule is known by the pseudo it shows.
    for (PersonCapsule *capsule : window->findChildren<PersonCapsule *>())
        EXPECT_EQ(spoken(capsule), capsule->person().pseudo);
}

TEST_F(WindowTest, UpdateCommandFollowsTheFeedSetting)
{
    makeWindow(false);
    QAction *command = window->checkForUpdatesAction();
    EXPECT_EQ(command->text(), QStringLiteral("Vérifier les mises à jour…"));
    struct Case {
        QString feed;
        bool enabled;
    };
    // An empty feed and an http feed disable the command; https enables it, and so does http on
    // the loopback address 127.0.0.1.
    const QList<Case> cases{{QString(), false},
                            {QStringLiteral("https://updates.velmarine.test/latest.json"), true},
                            {QStringLiteral("http://updates.velmarine.test/latest.json"), false},
                            {QStringLiteral("http://127.0.0.1:9/latest.json"), true}};
    for (const Case &c : cases) {
        // The check follows each setting change right away, with no event pumping in between.
        settings->setValue(QStringLiteral("updateFeedURL"), c.feed);
        EXPECT_EQ(command->isEnabled(), c.enabled) << c.feed.toStdString();
    }
}

TEST_F(WindowTest, UpdateOutcomeIsToldAndOnlyAnAcceptedReleasePageCanBeOpened)
{
    makeWindow(false);
    struct Case {
        UpdateCheckResult::Outcome outcome;
        QString page;
        QStringList buttons;
        bool opens;
    };
    const QStringList offer{"Ouvrir la page", "Plus tard"};
    // Only an available update whose page is on https gets "Ouvrir la page" and "Plus tard"; an
    // http page, a "javascript:" page, being up to date or a failure get "OK" alone.
    const QList<Case> cases{
        {UpdateCheckResult::Outcome::UpdateAvailable, "https://velmarine.test/releases/1.2.0", offer, true},
        {UpdateCheckResult::Outcome::UpdateAvailable, "http://velmarine.test/releases/1.2.0", {"OK"}, false},
        {UpdateCheckResult::Outcome::UpdateAvailable, "javascript:alert(1)", {"OK"}, false},
        {UpdateCheckResult::Outcome::UpToDate, QString(), {"OK"}, false},
        {UpdateCheckResult::Outcome::Failed, QString(), {"OK"}, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.page.toStdString());
        opened.clear();
        UpdateCheckResult result;
        result.outcome = c.outcome;
        result.releasePage = QUrl(c.page);
        result.message = QStringLiteral("La version 1.2.0 de Velmarine est disponible.");
        Q_EMIT updates->checkFinished(result);
        auto *alert = window->findChild<AlertDialog *>();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->message(), result.message);
        QStringList texts;
        for (const AlertButton &b : alert->buttonSpecs())
            texts.append(b.text);
        EXPECT_EQ(texts, c.buttons);
        // The first button is "Ouvrir la page" in the offer and "OK" otherwise, so a page is
        // opened only in the offer case.
        alert->choose(0);
        pumpEvents(50ms);
        EXPECT_EQ(opened, c.opens ? QList<QUrl>{QUrl(c.page)} : QList<QUrl>{});
        // The alert is deleted so that `findChild` finds the next case's alert and not this one.
        delete window->findChild<AlertDialog *>();
    }
}

TEST_F(WindowTest, HandedFilesAndUrlsAreReceivedAndLoggedWithoutSecrets)
{
    makeWindow();
    printed.clear();
    // Paths ending in ".ics" go to the calendar import (which reads local files only).
    window->receiveArguments({QStringLiteral("/home/lea/Réunion.ics"), QStringLiteral("/home/lea/Réunion.ICS"),
                              QStringLiteral("http://127.0.0.1:5555/callback?code=SECRET&state=xyz"),
                              QStringLiteral("https://cal.example.test/agenda.ics?token=SECRET#x")});
    // A file the import cannot use is told in an alert; the next file waits for its answer.
    for (const QString &message : {QStringLiteral("« Réunion.ics » n'a pas pu être lu."),
                                   QStringLiteral("Seul un fichier de cet ordinateur peut être importé.")}) {
        AlertDialog *alert = nullptr;
        ASSERT_TRUE(testing_support::spinUntil(
            [&] {
                for (AlertDialog *d : window->findChildren<AlertDialog *>()) {
                    // Takes the visible alert that has no answer yet, which is the one the import
                    // is waiting on.
                    if (d->isVisible() && !d->choice())
                        alert = d;
                }
                return alert != nullptr;
            },
            5s));
        EXPECT_EQ(alert->title(), QStringLiteral("Fichier non importé"));
        EXPECT_EQ(alert->message(), message);
        alert->choose(0);
    }
    // The logged addresses lose their query and fragment, so "code", "token" and "#x" never reach
    // the output; the https file is refused as not local.
    EXPECT_EQ(printed,
              (QStringList{"OPEN ICS file:///home/lea/Réunion.ics", "No such file or directory",
                           "🔗 URL reçue : file:///home/lea/Réunion.ICS", "🔗 URL reçue : http://127.0.0.1:5555/callback",
                           "OPEN ICS https://cal.example.test/agenda.ics",
                           "❌ Import refusé : seul un fichier local est importé (https)"}));
    // Receiving files and addresses leaves the week date at the clock's now.
    EXPECT_EQ(state().weekDate(), clock->now());
}

} // namespace
