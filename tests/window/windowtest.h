/*
 * Runs the main window against the loopback back end with a fixed set of people. SetUp seeds the
 * eight agency people and signs in. It stores lea's name, entity and ERP address in settings,
 * routes opened addresses into `opened` and copies every diagnostic line into `printed`.
 * makeWindow builds the update controller, then the window that is handed it, and waits for the
 * start-up line when the window is shown. The lookup helpers search the toolbar's chips, the
 * sidebar's rows and the store's users by pseudo. TearDown drops the window before the controller,
 * then undoes the opener and the sink before the store goes.
 */
#pragma once
// The main window against the loopback back end: eight people of three firms, lea of
// 7°tisserans the current user, a clock pinned to Wednesday 4 March 2026, the opened
// addresses and the printed lines recorded; with helpers to find the chips and the sidebar's
// rows and to click.

#include "calendarview.h"
#include "diagnostics.h"
#include "filterview.h"
#include "maintoolbar.h"
#include "mainview.h"
#include "mainwindow.h"
#include "peoplechips.h"
#include "peoplelist.h"
#include "personcapsule.h"
#include "recordingopener.h"
#include "serviceslots.h"
#include "storefixture.h"
#include "updatecontroller.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

using namespace std::chrono_literals;

class WindowTest : public StoreTest {
protected:
    using User = records::User;

    void SetUp() override
    {
        StoreTest::SetUp();
        // Wednesday 4 March 2026, week 10.
        clock.emplace(local(2026, 3, 4, 10, 30));
        QJsonArray people;
        for (const User &u : agency)
            people.append(QJsonObject{{"id", u.id}, {"pseudo", u.pseudo}, {"entity", u.entity}, {"api_id", u.api_id}});
        ASSERT_TRUE(fake.seed(QStringLiteral("User"), people));
        signIn(clock->now().addSecs(3600));
        settings->setValue(QStringLiteral("userName"), QStringLiteral("lea"));
        settings->setValue(QStringLiteral("userEntity"), QStringLiteral("7_tisserans"));
        settings->setValue(QStringLiteral("erpWebURL"), QStringLiteral("https://erp.velmarine.test"));
        BrowserOpenerSlot::setShared(std::make_unique<RecordingOpener>(&opened));
        // The id returned here is the only handle for removeSink in TearDown, so it must be kept.
        sink = Diagnostics::addSink([this](const QString &line) { printed.append(line); });
    }
    void TearDown() override
    {
        // The window holds a reference to `*updates`, so it must go first.
        window.reset();
        updates.reset();
        BrowserOpenerSlot::setShared(nullptr);
        Diagnostics::removeSink(sink);
        StoreTest::TearDown();
        clock.reset();
    }

    // Makes the window; shows it and waits for the start-up load unless told not to.
    MainWindow &makeWindow(bool show = true)
    {
        // Made afresh on every call, before the window that is given a reference to it.
        updates = std::make_unique<UpdateController>(*settings);
        window = std::make_unique<MainWindow>(store(), *updates);
        if (show) {
            window->show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
            EXPECT_TRUE(waitForStartUp());
        }
        return *window;
    }
    bool waitForStartUp()
    {
        return testing_support::spinUntil(
            [&] { return lines().contains(QStringLiteral(">>>>>> INITIALIZING DadudedAPI FINISHED")); }, 5s);
    }
    MainView &view() { return *window->mainView(); }
    MainViewState &state() { return view().state(); }
    // Each GET on the sprint path counts as one week load, so the count only grows during a test.
    int weekLoads() const { return fake.requestCount(QStringLiteral("/sprint/"), "GET"); }
    bool waitForWeekLoads(int n)
    {
        // Two conditions are needed: the request may have been counted while the calendar is still
        // applying its result.
        return testing_support::spinUntil([&] { return weekLoads() >= n && !view().calendarView()->isReloading(); },
                                          5s);
    }
    void settle()
    {
        // A timeout is ignored here: settle only gives pending work a chance to finish and never
        // fails the test.
        testing_support::spinUntil([&] { return !view().calendarView()->isReloading(); }, 5s);
        pumpEvents(50ms);
    }
    PersonCapsule *chip(const QString &pseudo)
    {
        for (PersonCapsule *c : view().toolbar()->peopleChips()->chips()) {
            if (c->person().pseudo == pseudo)
                return c;
        }
        // Returns null when no chip has that pseudo, so callers assert or let click's assertion
        // catch it.
        return nullptr;
    }
    PersonCapsule *row(const QString &pseudo)
    {
        for (PersonCapsule *r : view().filterView()->peopleList()->rows()) {
            if (r->person().pseudo == pseudo)
                return r;
        }
        return nullptr;
    }
    User person(const QString &pseudo)
    {
        for (const User &u : store().users()) {
            if (u.pseudo == pseudo)
                return u;
        }
        // An unknown pseudo yields a default User, which matches no chosen person.
        return {};
    }
    void click(QWidget *widget, Qt::KeyboardModifiers modifiers = {})
    {
        ASSERT_NE(widget, nullptr);
        // Clicks at the widget's own centre, so the press lands inside it whatever its size.
        QTest::mouseClick(widget, Qt::LeftButton, modifiers, widget->rect().center());
    }
    void revealSidebar()
    {
        click(view().toolbar()->sidebarToggle());
        ASSERT_TRUE(view().isSidebarVisible());
    }
    QSet<User> savedChoice() const
    {
        // A missing or undecodable saved choice reads as the empty set, the same as nobody chosen.
        const auto list = json::tryDecode<QList<User>>(settings->bytes(QStringLiteral("selectPeople")));
        return list ? QSet<User>(list->begin(), list->end()) : QSet<User>{};
    }

    // Three firms. Only lea, id 4 of 7_tisserans, matches the user name and entity that SetUp
    // writes to settings.
    const QList<User> agency{
        {"1", "camille", "interne", "E74C3C"},   {"2", "hugo", "interne", "3498DB"},
        {"3", "jules", "interne", "F1C40F"},     {"4", "lea", "7_tisserans", "2ECC71"},
        {"5", "malik", "7_tisserans", "9B59B6"}, {"6", "ines", "7_tisserans", "E67E22"},
        {"7", "theo", "mira_solne", "1ABC9C"},   {"8", "sarah", "mira_solne", "34495E"},
    };
    std::optional<FixedClock> clock;
    std::unique_ptr<UpdateController> updates;
    std::unique_ptr<MainWindow> window;
    QList<QUrl> opened;
    QStringList printed;
    int sink = 0;
};
