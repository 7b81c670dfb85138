// The week pane against the loopback back end: when it loads, whose week it asks for,
// the cancellation of a replaced load, vehicle mode, and the progress layer.

#include "calendarview.h"
#include "daysgrid.h"
#include "mainviewstate.h"
#include "progresslayer.h"
#include "readfailurenotice.h"
#include "schedulechanges.h"
#include "storefixture.h"
#include "weekheader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <cmath>

using namespace std::chrono_literals;

namespace {

// Path of the week's sprint query; weekQueries and requestCount both match requests against it.
const QString sprintPath = QStringLiteral("/sprint/");
// Path of the bookings read, which replaces the sprint query in vehicle mode.
const QString bookingPath = QStringLiteral("/equipment-room-booking/");

// The people list of a logged week query.
QStringList queryPeople(const QString &queryText)
{
    // Static, so the pattern is compiled once. The greedy capture takes the JSON array inside
    // assigned_people:{in:…} up to the last "]" before "}".
    static const QRegularExpression list(QStringLiteral(R"(assigned_people:\{in:(\[.*\])\})"));
    const auto match = list.match(queryText);
    QStringList out;
    // A query without that filter gives an empty list, so any non-empty expectation fails on it.
    if (!match.hasMatch())
        return out;
    // The captured array is parsed as JSON. QJsonValue::toString turns any non-string element into
    // an empty string.
    for (const QJsonValue &v : QJsonDocument::fromJson(match.captured(1).toUtf8()).array())
        out.append(v.toString());
    return out;
}

QList<FakeBackend::LoggedRequest> weekQueries(const FakeBackend &fake)
{
    QList<FakeBackend::LoggedRequest> out;
    for (const auto &r : fake.requests()) {
        // Only GETs on the full sprint path count, so the post-it and booking reads that share a
        // load are left out.
        if (r.method == "GET" && r.path == FakeBackend::fullPath(sprintPath))
            out.append(r);
    }
    return out;
}

// A sprint as the back end stores it: one block from 09:00 to 11:00 on the given day, assigned to
// the given person.
QJsonObject sprint(const char *id, const char *pseudo, const char *day)
{
    return QJsonObject{{"id", id},
                       {"title", "Atelier"},
                       {"time", 0.25},
                       {"start_date", day},
                       {"start_hour", "09:00"},
                       {"end_date", day},
                       {"end_hour", "11:00"},
                       {"assigned_people", pseudo},
                       {"last_update", ""}};
}

class CalendarViewTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        // Wednesday 4 March 2026, week 10.
        clock.emplace(local(2026, 3, 4, 10, 30));
        // The token is valid for one hour past the fixed clock, so the view's loads need no new
        // sign-in.
        signIn(clock->now().addSecs(3600));
        DadudedAPI &api = store();
        loadPeople({ana, bob, cid, dan});
        // One person is selected; the week query lists that person before the own firm's people.
        runTask(api.changes().setSelectPeople({bob}));
        state = std::make_unique<MainViewState>();
        // The view keeps the store and the state it is built on, so teardown destroys it before
        // either.
        view = std::make_unique<CalendarView>(api, *state);
        view->resize(1000, 700);
        view->show();
    }
    void TearDown() override
    {
        view.reset();
        state.reset();
        StoreTest::TearDown();
        // The fixed clock is dropped only after the store's own teardown has run.
        clock.reset();
    }

    bool waitUntilLoaded()
    {
        // spinUntil gives up after 5 s and returns false, so an assertion on it fails instead of
        // hanging.
        return testing_support::spinUntil([&] { return !view->isReloading(); }, 5s);
    }
    bool waitForWeekQueries(int n)
    {
        return testing_support::spinUntil([&] { return fake.requestCount(sprintPath, "GET") >= n; }, 5s);
    }
    // 604800 s is seven days, a date in the following week.
    QDateTime nextWeek() const { return clock->now().addSecs(604800); }

    // The third field is the firm. Two of the four users share the firm used while userEntity is
    // absent, which is why they follow the chosen person in the query.
    const records::User ana{"1", "ana", "7_tisserans", "FF0000"};
    const records::User bob{"2", "bob", "mira_solne", "00FF00"};
    const records::User cid{"3", "cid", "7_tisserans", "0000FF"};
    // This user's firm is the "interne" value; with userEntity set to it, the query holds only the
    // chosen person and no one from the firm.
    const records::User dan{"4", "dan", "interne", ""};
    std::optional<FixedClock> clock;
    std::unique_ptr<MainViewState> state;
    std::unique_ptr<CalendarView> view;
};

TEST_F(CalendarViewTest, FirstAppearanceLoadsNothingAndShowsOnlyTheWeekCell)
{
    // Showing the view sends no request; only a week change or a reload starts a load.
    pumpEvents(200ms);
    EXPECT_EQ(fake.requestCount(), 0);
    EXPECT_TRUE(view->daysOfWeek().isEmpty());
    EXPECT_FALSE(view->isReloading());
    EXPECT_FALSE(view->progressLayer()->isVisible());
    // The week cell shows the fixed clock's week even though no days are listed yet.
    EXPECT_EQ(view->header()->weekCellText(), "S10");
    EXPECT_TRUE(view->header()->days().isEmpty());
    EXPECT_FALSE(view->daysGrid()->isVisible()); // no day yet: no grid
}

TEST_F(CalendarViewTest, ChangingTheWeekLoadsItOnceForTheChosenPeopleAndTheOwnFirm)
{
    // The seeded sprint lies in the next week, so that week's query returns it.
    fake.seed("Sprint", QJsonArray{sprint("31", "ana", "2026-03-10")});
    state->setWeekDate(nextWeek());
    ASSERT_TRUE(waitUntilLoaded());
    // The extra pumping gives any second, unwanted query time to appear before the count.
    pumpEvents(50ms);
    const auto queries = weekQueries(fake);
    ASSERT_EQ(queries.size(), 1);
    // The chosen person first, then the own firm's people ("7_tisserans" while the setting is absent).
    EXPECT_EQ(queryPeople(queries.first().queryText), (QStringList{"bob", "ana", "cid"}));
    // The query's start_date lower bound is the Monday of the week that was set.
    EXPECT_TRUE(queries.first().queryText.contains(QStringLiteral("start_date:{gte:\"2026-03-09\"}")));
    EXPECT_EQ(fake.requestCount(QStringLiteral("/postit/"), "GET"), 1); // post-its come with the week
    ASSERT_EQ(store().week().origSprints().size(), 1);
    EXPECT_EQ(store().week().origSprints().first().id, "31");

    EXPECT_EQ(view->header()->weekCellText(), "S11");
    ASSERT_EQ(view->daysOfWeek().size(), 5);
    for (const auto &day : view->daysOfWeek())
        EXPECT_FALSE(day.second) << day.first.toStdString(); // today is not in that week
    EXPECT_EQ(view->header()->days(), view->daysOfWeek());
    EXPECT_TRUE(view->daysGrid()->isVisible());
    // The pane is 1000 wide with a 40-point left gutter, and (1000 - 40) / 5 days = 192.
    EXPECT_DOUBLE_EQ(view->columnWidth(), 192);
    // 700 high minus the 40-point header gives 660.
    EXPECT_DOUBLE_EQ(view->totalHeigth(), 660);
}

TEST_F(CalendarViewTest, DaysChangeAtOnceAndTodayIsMarked)
{
    FakeBackend::Script hold;
    hold.hold = true;
    // Holding the week query keeps the load pending, so the checks below run before any data
    // arrives.
    fake.script("GET", sprintPath, hold);
    state->toggleReload();
    // Before any data arrives.
    ASSERT_EQ(view->daysOfWeek().size(), 5);
    // Index 2 is the fixed clock's day, so only it carries the today flag.
    EXPECT_EQ(view->daysOfWeek().at(2).second, true);
    EXPECT_EQ(view->daysOfWeek().at(1).second, false);
    EXPECT_TRUE(view->daysOfWeek().at(0).first.startsWith(QStringLiteral("Lun")));
    // The held request is released so the load ends before teardown.
    ASSERT_TRUE(waitForWeekQueries(1));
    fake.releaseHeld();
    EXPECT_TRUE(waitUntilLoaded());
}

TEST_F(CalendarViewTest, OwnFirmInterneLoadsOnlyTheChosenPeople)
{
    settings->setValue(QStringLiteral("userEntity"), QStringLiteral("interne"));
    state->toggleReload();
    ASSERT_TRUE(waitUntilLoaded());
    const auto queries = weekQueries(fake);
    ASSERT_EQ(queries.size(), 1);
    EXPECT_EQ(queryPeople(queries.first().queryText), QStringList{"bob"});
}

TEST_F(CalendarViewTest, RaisingTheReloadFlagCancelsTheRunningLoadAndAbortsItsRequest)
{
    FakeBackend::Script hold;
    hold.hold = true;
    fake.script("GET", sprintPath, hold);
    state->setWeekDate(nextWeek());
    ASSERT_TRUE(waitForWeekQueries(1));
    // One held request shows that the first load's query is in flight.
    ASSERT_EQ(fake.heldCount(), 1);
    EXPECT_TRUE(view->isReloading());

    // A reload while a load is pending cancels it; the client closes the held connection, so
    // heldCount drops to zero.
    state->toggleReload();
    // The held request's connection is closed by the client, and one new query goes out.
    EXPECT_TRUE(testing_support::spinUntil([&] { return fake.heldCount() == 0; }, 5s));
    ASSERT_TRUE(waitUntilLoaded());
    pumpEvents(50ms);
    const auto queries = weekQueries(fake);
    ASSERT_EQ(queries.size(), 2);
    EXPECT_EQ(queryPeople(queries.at(1).queryText), (QStringList{"bob", "ana", "cid"}));
}

TEST_F(CalendarViewTest, ChangesInOneTurnSendOneQuery)
{
    state->setWeekDate(nextWeek());
    // The week change and both toggles happen in one event-loop turn, and must coalesce into a
    // single query.
    state->toggleReload();
    state->toggleReload();
    ASSERT_TRUE(waitUntilLoaded());
    pumpEvents(100ms);
    EXPECT_EQ(weekQueries(fake).size(), 1);
}

TEST_F(CalendarViewTest, AReplacedLoadNeverRemovesTheProgressLayerOfTheNewerOne)
{
    FakeBackend::Script hold;
    hold.hold = true;
    // times = 2 holds both the first query and the one that replaces it.
    hold.times = 2;
    fake.script("GET", sprintPath, hold);
    state->toggleReload();
    ASSERT_TRUE(waitForWeekQueries(1));
    state->toggleReload(); // the first load fails with its aborted request
    ASSERT_TRUE(waitForWeekQueries(2));
    // The aborted first request frees its hold, leaving only the second held.
    ASSERT_TRUE(testing_support::spinUntil([&] { return fake.heldCount() == 1; }, 5s));
    pumpEvents(200ms);
    // The first load's failure must not hide the layer that belongs to the second, still pending
    // load.
    EXPECT_TRUE(view->isReloading());
    EXPECT_TRUE(view->progressLayer()->isVisible());

    fake.releaseHeld();
    ASSERT_TRUE(waitUntilLoaded());
    EXPECT_FALSE(view->progressLayer()->isVisible());
}

TEST_F(CalendarViewTest, ProgressLayerCoversThePaneWhileTheRequestIsPending)
{
    FakeBackend::Script hold;
    hold.hold = true;
    fake.script("GET", sprintPath, hold);
    state->toggleReload();
    EXPECT_TRUE(view->isReloading());
    ASSERT_TRUE(waitForWeekQueries(1));
    pumpEvents(100ms);
    EXPECT_TRUE(view->isReloading());
    EXPECT_TRUE(view->progressLayer()->isVisible());
    // The layer covers the whole pane, not only the grid.
    EXPECT_EQ(view->progressLayer()->geometry(), view->rect());
    fake.releaseHeld();
    ASSERT_TRUE(waitUntilLoaded());
    EXPECT_FALSE(view->progressLayer()->isVisible());
}

TEST_F(CalendarViewTest, AFailedLoadKeepsTheShownWeekAndRemovesTheProgressLayer)
{
    fake.seed("Sprint", QJsonArray{sprint("31", "bob", "2026-03-04")});
    state->toggleReload();
    ASSERT_TRUE(waitUntilLoaded());
    // The sprint is in the store first; the failed reload must keep it.
    ASSERT_TRUE(testing_support::spinUntil([&] { return store().sprints().size() == 1; }, 2s));
    FakeBackend::Script refuse;
    refuse.status = 500;
    fake.script("GET", sprintPath, refuse);
    const qsizetype before = weekQueries(fake).size();
    state->toggleReload();
    ASSERT_TRUE(waitUntilLoaded());
    pumpEvents(50ms);
    // Exactly one more query is sent: a failed load is not retried by itself.
    EXPECT_EQ(weekQueries(fake).size(), before + 1);
    EXPECT_FALSE(view->progressLayer()->isVisible());
    // A failed load keeps the sprints already shown rather than clearing them.
    ASSERT_EQ(store().sprints().size(), 1);
    EXPECT_EQ(store().sprints().first().id, "31");
}

// A week that cannot be read is never shown as an empty week and nothing else: the pane says
// that it could not be read and why, until a read succeeds (Ctrl+R tries again).
TEST_F(CalendarViewTest, AWeekThatCannotBeReadSaysWhyUntilAReadSucceeds)
{
    // Settings key holding the token's due time. The cases that need a new sign-in remove it. The
    // 401 case keeps it, so the revoked token is still sent.
    const QString dueTime = QStringLiteral("dadudedTokenValidUntil");
    // The port is kept so the unreachable case can listen again on the address the store already
    // uses.
    const quint16 port = fake.port();
    struct Case {
        const char *name;
        // fail breaks the read before the reload, mend undoes that before the retry, and reason is
        // the exact text the notice must show.
        std::function<void()> fail, mend;
        QString reason;
    };
    const Case cases[] = {
        {"a refused login",
         [&] {
             settings->remove(dueTime);
             fake.revokeAllTokens();
             fake.setCredentials("demo", "un autre mot de passe");
         },
         [&] { fake.setCredentials("demo", "velmarine-demo"); },
         "L'ERP a refusé la connexion du compte de service (« Identifiants invalides »). Vérifiez son identifiant "
         "(« dadudedLogin ») et son mot de passe (« velmarine --set-password »)."},
        {"a token the back end no longer takes (401)", [&] { fake.revokeAllTokens(); },
         [&] { settings->remove(dueTime); }, "L'ERP a refusé l'accès du compte de service (statut 401)."},
        {"no password",
         [&] {
             settings->remove(dueTime);
             secrets.values.remove("dadudedPassword");
         },
         [&] { secrets.values.insert("dadudedPassword", "velmarine-demo"); },
         "Aucun mot de passe du compte de service n'est enregistré : enregistrez-le avec la commande "
         "« velmarine --set-password »."},
        {"no login name",
         [&] {
             settings->remove(dueTime);
             settings->remove("dadudedLogin");
         },
         [&] { settings->setValue("dadudedLogin", "demo"); },
         "Le compte de service n'est pas configuré : renseignez son identifiant (« dadudedLogin ») dans la "
         "configuration."},
        {"an oversized reply",
         [&] { fake.script("GET", sprintPath, FakeBackend::Script().withBody(QByteArray(9000, ' ') + "{}")); }, [] {},
         "La réponse de l'ERP est trop volumineuse : elle a été refusée."},
        {"an unreadable reply", [&] { fake.script("GET", sprintPath, FakeBackend::Script().withBody("<html>")); },
         [] {}, "La réponse de l'ERP est illisible."},
        {"a reply that never ends", [&] { fake.script("GET", sprintPath, FakeBackend::Script().held()); }, [] {},
         "L'ERP ne répond pas : la lecture a été abandonnée au bout du délai d'attente."},
        {"a server error", [&] { fake.script("GET", sprintPath, FakeBackend::Script().withStatus(500)); }, [] {},
         "L'ERP a répondu par une erreur (statut 500)."},
        {"a back end that cannot be reached", [&] { fake.stop(); }, [&] { ASSERT_TRUE(fake.listen(port)); },
         "L'ERP est injoignable (réseau ou serveur indisponible)."},
    };
    // Seeded once; every case's retry must bring back this one sprint.
    fake.seed("Sprint", QJsonArray{sprint("31", "bob", "2026-03-04")});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The view is built on the store about to be reset, so it goes first.
        view.reset();
        resetStore();
        signIn(clock->now().addSecs(3600));
        DadudedAPI &api = makeStore([](StoreEnvironment &env) {
            // The 8000-byte limit refuses the 9002-byte body of the oversized case.
            env.replyLimits.maxBytes = 8000;
            // The 1500 ms deadline makes the never-ending reply fail well inside the 10 s wait
            // below.
            env.replyLimits.deadline = 1500ms;
        });
        loadPeople({ana, bob, cid, dan});
        runTask(api.changes().setSelectPeople({bob}));
        view = std::make_unique<CalendarView>(api, *state);
        view->resize(1000, 700);
        view->show();
        ReadFailureNotice *notice = view->readFailureNotice();
        ASSERT_FALSE(notice->isVisible());

        c.fail();
        state->toggleReload();
        // The 10 s wait leaves room for the read deadline plus the retries of a sign-in.
        ASSERT_TRUE(testing_support::spinUntil([&] { return !view->isReloading(); }, 10s));
        EXPECT_TRUE(notice->isVisible());
        EXPECT_EQ(notice->heading(), QStringLiteral("La semaine n'a pas pu être lue"));
        EXPECT_EQ(notice->reason(), c.reason);
        EXPECT_EQ(notice->accessibleName(), QStringLiteral("La semaine n'a pas pu être lue"));
        // shownFailure names which read failed; here it is the week read, not a booking.
        EXPECT_EQ(view->shownFailure(), CalendarView::Read::week);
        EXPECT_TRUE(view->rect().contains(notice->geometry()));
        // The store has no sprint, so without the notice the pane would look like an empty week.
        EXPECT_TRUE(api.sprints().isEmpty());

        // Still there while the next load runs, gone once it brings the week.
        c.mend();
        // Clears what fail scripted and frees any request the never-ending case still holds.
        fake.clearScripts();
        fake.releaseHeld();
        state->toggleReload();
        // Checked right after the toggle, before events run: the notice stays while the retry is
        // pending.
        EXPECT_TRUE(notice->isVisible());
        ASSERT_TRUE(testing_support::spinUntil([&] { return !view->isReloading(); }, 10s));
        EXPECT_FALSE(notice->isVisible());
        EXPECT_EQ(view->shownFailure(), std::nullopt);
        EXPECT_EQ(api.sprints().size(), 1);
    }
}

TEST_F(CalendarViewTest, VehicleModeLoadsBookingsInsteadOfSprints)
{
    fake.seed("EquipmentRoomBooking", QJsonArray{QJsonObject{{"id", "7"},
                                                             {"equipment_room_id", "1"},
                                                             {"title", "Kangoo"},
                                                             {"start_date", "2026-03-04 09:00:00"},
                                                             {"end_date", "2026-03-04 12:00:00"},
                                                             {"assign_to", "1"}}});
    // Turning on vehicle mode loads the week's bookings by itself, without a reload.
    state->setCarEnable(true);
    ASSERT_TRUE(testing_support::spinUntil([&] { return store().reservationsReady(); }, 5s));
    EXPECT_EQ(store().reservations().size(), 1);
    EXPECT_EQ(fake.requestCount(bookingPath, "GET"), 1);
    EXPECT_FALSE(view->isReloading()); // switching the mode shows no progress layer

    state->toggleReload();
    ASSERT_TRUE(waitUntilLoaded());
    EXPECT_EQ(fake.requestCount(bookingPath, "GET"), 2);
    // In vehicle mode a reload asks only for bookings, never for sprints.
    EXPECT_EQ(fake.requestCount(sprintPath, "GET"), 0);

    // Off again: the bookings go at once, and the sprints are not reloaded.
    state->setCarEnable(false);
    EXPECT_TRUE(testing_support::spinUntil([&] { return store().reservations().isEmpty(); }, 2s));
    pumpEvents(100ms);
    EXPECT_EQ(fake.requestCount(sprintPath, "GET"), 0);
    EXPECT_EQ(fake.requestCount(bookingPath, "GET"), 2);
}

// A booking the back end took while the week's bookings could not be read again after it
// stays said until they are read: a read of them that fails again keeps those words with its
// own reason; leaving vehicle mode, where no booking is drawn, takes them away. A week's
// failure in vehicle mode goes when the bookings read after a booking come.
TEST_F(CalendarViewTest, ABookingMadeButNotReadAgainIsSaidUntilTheWeeksBookingsAreRead)
{
    // Heading shown when a booking was taken but the bookings read after it failed.
    const QString booked = QStringLiteral("La réservation est enregistrée, mais la semaine n'a pas pu être relue");
    // Added to the failure's reason so the user does not book the same thing twice.
    const QString doNotBookAgain =
        QStringLiteral(" Ne la refaites pas : elle s'affichera dès que la semaine sera relue.");
    fake.seed("EquipmentRoom", QJsonArray{QJsonObject{{"id", "1"}, {"label", "Clio"}, {"description", "1E90FF"}}});
    fake.seed("EquipmentRoomBooking", QJsonArray{});
    DadudedAPI &api = store();
    const ReadFailureNotice *notice = view->readFailureNotice();
    // Runs a booking to completion; the checks after each call show that the week's bookings are
    // read again after it.
    const auto book = [&](const char *title) {
        runTask(api.changes().createReservation(1, QString::fromLatin1(title), "2026-03-04", "2026-03-04",
                                                QStringLiteral("09:00"), QStringLiteral("10:00"), std::nullopt));
    };
    // The test relies on this script affecting one bookings read only: the later plain reload
    // succeeds.
    const auto failNextRead = [&](int status) {
        fake.script("GET", bookingPath, FakeBackend::Script().withStatus(status));
    };
    // The first bookings read fails, so the week failure shows as soon as vehicle mode is on.
    failNextRead(500);
    state->setCarEnable(true);
    ASSERT_TRUE(testing_support::spinUntil([&] { return notice->isVisible(); }, 5s));
    EXPECT_EQ(notice->heading(), QStringLiteral("La semaine n'a pas pu être lue"));

    // The bookings read after a booking are the shown week's: the week's failure goes.
    book("Livraison");
    // A successful read after a booking stands for the shown week, so the week failure goes.
    EXPECT_FALSE(notice->isVisible());
    EXPECT_EQ(view->shownFailure(), std::nullopt);
    ASSERT_EQ(api.reservations().size(), 1);

    failNextRead(500);
    book("Salon");
    EXPECT_TRUE(notice->isVisible());
    // The booking was taken but the reread failed, so the notice switches to newBooking and the
    // store still holds one booking.
    EXPECT_EQ(view->shownFailure(), CalendarView::Read::newBooking);
    EXPECT_EQ(notice->heading(), booked);
    EXPECT_EQ(notice->reason(), QStringLiteral("L'ERP a répondu par une erreur (statut 500).") + doNotBookAgain);
    EXPECT_EQ(api.reservations().size(), 1);

    // Another failed read keeps the booking heading and shows the new status in the reason.
    failNextRead(503);
    state->toggleReload();
    ASSERT_TRUE(waitUntilLoaded());
    EXPECT_EQ(notice->heading(), booked);
    EXPECT_EQ(notice->reason(), QStringLiteral("L'ERP a répondu par une erreur (statut 503).") + doNotBookAgain);

    // This reload succeeds, clears the notice and brings both bookings.
    state->toggleReload();
    ASSERT_TRUE(waitUntilLoaded());
    EXPECT_FALSE(notice->isVisible());
    EXPECT_EQ(view->shownFailure(), std::nullopt);
    EXPECT_EQ(api.reservations().size(), 2);

    failNextRead(500);
    book("Retour");
    EXPECT_EQ(view->shownFailure(), CalendarView::Read::newBooking);
    // No booking is drawn outside vehicle mode, so leaving it clears the newBooking notice.
    state->setCarEnable(false);
    ASSERT_TRUE(testing_support::spinUntil([&] { return !notice->isVisible(); }, 5s));
    EXPECT_EQ(view->shownFailure(), std::nullopt);
}

TEST_F(CalendarViewTest, PaneLaysOutHeaderAndGridFromItsSize)
{
    state->toggleReload();
    ASSERT_TRUE(waitUntilLoaded());
    EXPECT_EQ(view->header()->geometry(), QRect(0, 0, 1000, 40));
    EXPECT_EQ(view->daysGrid()->geometry(), QRect(0, 40, 1000, 660));
    // The 660-point grid height times 2, divided by 23 (the slot count of the default window
    // 16..38), gives the hour height.
    EXPECT_NEAR(view->daysGrid()->hourHeight(), 1320.0 / 23, 1e-9);

    // Below 300 points the pane is laid out as if 300 and the content overflows, centred.
    view->resize(200, 200);
    pumpEvents();
    // Laid out as 300 wide: (300 - 40) / 5 = 52.
    EXPECT_DOUBLE_EQ(view->columnWidth(), 52);
    // 300 minus the 40-point header gives 260.
    EXPECT_DOUBLE_EQ(view->totalHeigth(), 260);
    const double contentHeight = 40 + view->daysGrid()->contentSize().height();
    // Centring content taller than 200 points gives a negative top, so it overflows above and
    // below equally.
    const int top = int(std::round((200 - contentHeight) / 2));
    EXPECT_LT(top, 0);
    // Centred horizontally: (200 - 300) / 2 = -50.
    EXPECT_EQ(view->header()->geometry(), QRect(-50, top, 300, 40));
    EXPECT_EQ(view->daysGrid()->geometry().topLeft(), QPoint(-50, top + 40));
}

} // namespace
