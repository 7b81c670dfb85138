// The "Visios du jour" sheet clicked like a user (a row opens its link through the browser
// opener and closes the sheet), presented from the window's toolbar item.

#include "alertdialog.h"
#include "browseropener.h"
#include "busyindicator.h"
#include "diagnostics.h"
#include "maintoolbar.h"
#include "mainview.h"
#include "recordingopener.h"
#include "schedulechanges.h"
#include "serviceslots.h"
#include "storefixture.h"
#include "symbolbutton.h"
#include "visios.h"
#include "visiosview.h"
#include "visiosweek.h"

#include <QAccessible>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QScrollArea>
#include <QTest>

using namespace std::chrono_literals;
using records::Sprint;
using visios_week::week;

// Each test gets a clock pinned to 09:30 on 4 March 2026 and an opener that records links instead
// of launching anything. A sheet is shown over its own 800×600 host widget.
class VisiosViewTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        clock.emplace(local(2026, 3, 4, 9, 30));
        // Every URL the sheet asks to open is appended to `opened`. Tests that need a real opener
        // replace this one, and TearDown clears the slot.
        BrowserOpenerSlot::setShared(std::make_unique<RecordingOpener>(&opened));
    }
    void TearDown() override
    {
        // The sheet goes before its host. If it has already closed and destroyed itself, the
        // QPointer is null and the delete does nothing.
        delete sheet.data();
        host.reset();
        BrowserOpenerSlot::setShared(nullptr);
        StoreTest::TearDown();
        clock.reset();
    }
    // The displayed week as the window loads it: from the loopback back end, for lea.
    void showWeek(const QList<Sprint> &sprints)
    {
        QJsonArray seeded;
        for (const Sprint &s : sprints) {
            // Each row gets the same fixed time, proposal and last update; only the fields from
            // the Sprint vary.
            QJsonObject o{{"id", s.id},
                          {"title", s.title},
                          {"time", 0.25},
                          {"start_date", s.start_date},
                          {"end_date", s.end_date},
                          {"assigned_people", s.assigned_people},
                          {"proposal_id", "0"},
                          {"last_update", "2026-02-27 10:12:00"}};
            // Hours and description are added only when the Sprint has them, so an all-day or
            // link-less sprint reaches the store with those keys absent rather than empty.
            if (s.start_hour)
                o.insert("start_hour", *s.start_hour);
            if (s.end_hour)
                o.insert("end_hour", *s.end_hour);
            if (s.description)
                o.insert("description", *s.description);
            seeded.append(o);
        }
        fake.seed("Sprint", seeded);
        // lea is chosen and her week fetched for the pinned time, so the store already holds the
        // week before any sheet is presented.
        const QList<records::User> people{{"3", "lea", "7_tisserans", "2ECC71"}};
        loadPeople(people);
        runTask(store().changes().setSelectPeople(QSet<records::User>(people.cbegin(), people.cend())));
        runTask(store().fetchWeekSprints({"lea"}, clock->now(), false));
    }
    VisiosView &present()
    {
        // Assigning a new host destroys the previous one. A second present in one test therefore
        // starts over with a fresh host and sheet.
        host = std::make_unique<QWidget>();
        host->resize(800, 600);
        host->show();
        sheet = new VisiosView(store(), host.get());
        sheet->present();
        return *sheet;
    }
    bool waitForList()
    {
        // False both on timeout and when the sheet was destroyed before its list arrived.
        return testing_support::spinUntil([&] { return sheet && sheet->visios(); }, 5s);
    }

    std::optional<FixedClock> clock;
    QList<QUrl> opened;
    std::unique_ptr<QWidget> host;
    QPointer<VisiosView> sheet;
};

TEST_F(VisiosViewTest, RowsShowHoursAndTitleAndAClickOpensTheLinkAndCloses)
{
    showWeek(week());
    present();
    // The indicator shows until the lookup's turn comes.
    EXPECT_TRUE(sheet->progressIndicator()->isVisible());
    EXPECT_FALSE(sheet->visios().has_value());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet.data()));
    ASSERT_TRUE(waitForList());
    EXPECT_FALSE(sheet->progressIndicator()->isVisible());
    EXPECT_FALSE(sheet->emptyLabel()->isVisible());
    EXPECT_TRUE(sheet->list()->isVisible());
    EXPECT_GE(sheet->list()->width(), 300);
    EXPECT_GE(sheet->list()->height(), 200);
    ASSERT_EQ(sheet->rows().size(), 3);
    EXPECT_EQ(sheet->rows()[0]->accessibleName(), QStringLiteral("de 14:00 à 15:00 Revue hebdo"));
    EXPECT_EQ(sheet->rows()[1]->accessibleName(), QStringLiteral("de 09:00 à 10:00 Point client"));
    // At 09:30: the meeting under way is highlighted, the afternoon one is not.
    EXPECT_FALSE(sheet->rows()[0]->isCurrent());
    // The pinned 09:30 falls inside this row's hours, which makes it the current one.
    EXPECT_TRUE(sheet->rows()[1]->isCurrent());
    EXPECT_EQ(sheet->closeButton()->accessibleName(), QStringLiteral("Fermer"));

    // Created just before the click, so the single expected line is the one the click prints.
    CapturedLines lines;
    QTest::mouseClick(sheet->rows()[1], Qt::LeftButton);
    EXPECT_EQ(opened, QList<QUrl>{QUrl("https://acme.zoom.us/j/123?pwd=x")});
    EXPECT_EQ(lines.lines(), QStringList{QStringLiteral("visio VisiosView")});
    // The sheet closes on a later turn, so the test waits for it to be destroyed rather than
    // checking at once.
    ASSERT_TRUE(testing_support::spinUntil([&] { return sheet.isNull(); }, 2s));
}

// The browser chosen in the preferences cannot be started (a path followed by arguments): an
// alert over the sheet says so, and the sheet stays for another try.
TEST_F(VisiosViewTest, AChosenBrowserThatCannotStartIsToldOverTheSheet)
{
    // A preference holding a path with arguments. The real system opener reads it from the
    // settings, and `opened` stays empty.
    settings->setValue(QStringLiteral("selectedBrowser"), QStringLiteral("/bin/sh --browser"));
    BrowserOpenerSlot::setShared(std::make_unique<SystemBrowserOpener>(*settings));
    showWeek(week());
    present();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet.data()));
    ASSERT_TRUE(waitForList());
    CapturedLines lines;
    QTest::mouseClick(sheet->rows()[1], Qt::LeftButton);
    // The alert is a child of the sheet, which is how it is found here.
    auto *alert = sheet->findChild<AlertDialog *>();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), QStringLiteral("Lien non ouvert"));
    EXPECT_EQ(alert->message(), QStringLiteral("Le navigateur choisi ne peut pas être lancé : « /bin/sh --browser » "
                                               "n'est pas un fichier : un chemin seul est attendu, sans arguments. "
                                               "Choisissez un autre navigateur dans les préférences."));
    EXPECT_TRUE(lines.lines().contains(QStringLiteral("⚠️ Lien non ouvert : le navigateur choisi ne peut pas être "
                                                      "lancé : « /bin/sh --browser » n'est pas un fichier : un "
                                                      "chemin seul est attendu, sans arguments")))
        << lines.lines().join(u'|').toStdString();
    // Time for any deferred close to run. Unlike a successful click, the sheet must survive it.
    pumpEvents(100ms);
    EXPECT_FALSE(sheet.isNull());
    EXPECT_TRUE(sheet->isVisible());
    // Answering the alert before TearDown deletes the sheet under it.
    alert->choose(0);
}

TEST_F(VisiosViewTest, NoMeetingTodaySaysSoAndTheCloseButtonCloses)
{
    showWeek({week()[1], week()[4]});
    present();
    ASSERT_TRUE(waitForList());
    EXPECT_TRUE(sheet->emptyLabel()->isVisible());
    EXPECT_EQ(sheet->emptyLabel()->text(), QStringLiteral("Pas de visio aujourd'hui…"));
    // With no meeting today the empty label replaces the list.
    EXPECT_FALSE(sheet->list()->isVisible());
    QTest::mouseClick(sheet->closeButton(), Qt::LeftButton);
    ASSERT_TRUE(testing_support::spinUntil([&] { return sheet.isNull(); }, 2s));
    EXPECT_TRUE(opened.isEmpty());

    // Escape closes it too.
    present();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet.data()));
    QTest::keyClick(sheet.data(), Qt::Key_Escape);
    ASSERT_TRUE(testing_support::spinUntil([&] { return sheet.isNull(); }, 2s));
}

// The list is what the store held when the sheet appeared; it is not refreshed while open.
TEST_F(VisiosViewTest, TheListIsTakenWhenTheSheetAppears)
{
    showWeek(week());
    present();
    ASSERT_TRUE(waitForList());
    // Refilling the store with the following week; the check below proves nothing for today is
    // left in it.
    runTask(store().fetchWeekSprints({"lea"}, local(2026, 3, 11, 9, 0), false));
    ASSERT_TRUE(Visios::checkVisio(store().sprints(), clock->now()).isEmpty());
    pumpEvents(50ms);
    // Still the three rows taken when the sheet appeared.
    EXPECT_EQ(sheet->rows().size(), 3);
}

TEST_F(VisiosViewTest, TheToolbarItemPresentsTheSheet)
{
    showWeek(week());
    // Shown without present(); the sheet under test is the one the window makes, kept in `sheet`
    // so TearDown can reach it.
    MainView view(store());
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    SymbolButton *item = view.toolbar()->button(MainToolbar::Item::visios);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->symbolName(), QStringLiteral("video"));
    EXPECT_EQ(item->toolTip(), QStringLiteral("Visios du jour"));
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(item);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("Visios du jour"));
    QTest::mouseClick(item, Qt::LeftButton);
    ASSERT_NE(view.visiosView(), nullptr);
    sheet = view.visiosView();
    EXPECT_TRUE(sheet->isVisible());
    ASSERT_TRUE(waitForList());
    EXPECT_EQ(sheet->rows().size(), 3);
    // Asked again while it is open: the same sheet comes forward.
    view.presentVisios();
    EXPECT_EQ(view.visiosView(), sheet.data());
    sheet->close();
    // The window forgets the sheet once it has closed, and only after some event-loop turns.
    ASSERT_TRUE(testing_support::spinUntil([&] { return view.visiosView() == nullptr; }, 2s));
}
