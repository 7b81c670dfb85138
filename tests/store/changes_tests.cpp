// Every kind of change of the week driven through the store's ScheduleChanges against the
// loopback back end: the requests in order, the published lists after an accepted change,
// the lists restored after a refused one, and the start and end of each change by id.

#include "errors.h"
#include "storefixture.h"

#include <QSignalSpy>

using namespace std::chrono_literals;
using records::Reservation;
using records::Sprint;
using records::User;
using Outcome = ScheduleChanges::Outcome;
using Record = ScheduleChanges::Record;

namespace {

// The fixed clock's now: Monday 2026-03-02 at 08:00 local time, the week the tests fetch and the
// day their sprints use.
const QDateTime monday = QDateTime(QDate(2026, 3, 2), QTime(8, 0), Qt::LocalTime);

// One share as the back end stores it. Shares differing only in person have the same title, day
// and hours, so they merge into one displayed block.
QJsonObject sprintJson(const char *id, const char *person, const char *start = "09:00", const char *end = "11:00")
{
    return QJsonObject{{"id", id},
                       {"title", "Atelier"},
                       {"time", 0.25},
                       {"start_date", "2026-03-02"},
                       {"start_hour", start},
                       {"end_date", "2026-03-02"},
                       {"end_hour", end},
                       {"assigned_people", person},
                       {"project_id", "12"},
                       {"proposal_id", "0"},
                       {"last_update", "2026-02-27 10:12:00"}};
}

// The entity text is one of the EntityType texts read in the records tests.
User person(const char *id, const char *pseudo, const char *colour = "112233")
{
    return User{QString::fromLatin1(id), QString::fromLatin1(pseudo), "7_tisserans", QString::fromLatin1(colour)};
}

// "people start-end" of each sprint of a list, in its order: the block's people for the
// displayed week, each share's own person for the loaded one.
QStringList hours(const QList<Sprint> &sprints, bool shares = false)
{
    QStringList out;
    for (const Sprint &s : sprints) {
        const QString who = s._users && !shares ? s._users->join(u',') : s.assigned_people;
        out.append(who + u' ' + s.start_hour.value_or("") + u'-' + s.end_hour.value_or(""));
    }
    return out;
}

QStringList shares(const QList<Sprint> &loaded)
{
    return hours(loaded, true);
}

// The changes announced, as "started id" and "finished id outcome".
class ChangeLog {
public:
    // The connections use m_context as their context object, so Qt drops them when the log is
    // destroyed. A log made in one loop round stops recording before the next round's store
    // exists.
    explicit ChangeLog(ScheduleChanges &changes)
    {
        QObject::connect(&changes, &ScheduleChanges::changeStarted, &m_context,
                         [this](const QString &id, Record) { entries.append(QStringLiteral("started ") + id); });
        QObject::connect(
            &changes, &ScheduleChanges::changeFinished, &m_context, [this](const QString &id, Outcome outcome, Record) {
                entries.append(
                    QStringLiteral("finished %1 %2").arg(id, outcome == Outcome::succeeded ? "ok" : "failed"));
            });
    }
    QStringList entries;

private:
    QObject m_context;
};

class ChangesTest : public StoreTest {
protected:
    // The clock is set before signIn, whose expiry lies years past it. userName "u" makes u the
    // current user, the only one written when a change is not for everybody.
    void SetUp() override
    {
        StoreTest::SetUp();
        clock = std::make_unique<FixedClock>(monday);
        signIn(QDateTime(QDate(2030, 1, 1), QTime(0, 0), Qt::UTC));
        settings->setValue(QStringLiteral("userName"), QStringLiteral("u"));
    }
    // The base teardown runs first, so the clock outlives anything torn down there.
    void TearDown() override
    {
        StoreTest::TearDown();
        clock.reset();
    }

    // Seeds the sprints, loads the week of a and u and gives the first displayed block.
    Sprint loadWeek(const QJsonArray &sprints)
    {
        fake.seed("Sprint", sprints);
        TestStore &api = store();
        // a and u are chosen before the fetch so both shares are in the loaded week.
        runTask(api.changes().setSelectPeople({person("1", "a"), person("2", "u")}));
        runTask(api.fetchWeekSprints({"a", "u"}, monday, false));
        // The request log and printed lines are cleared, so each test's expectations see only its
        // own requests and lines.
        fake.clearLog();
        clearLines();
        // A default sprint comes back when the week is empty, so callers must not assume a real
        // block.
        return api.sprints().isEmpty() ? Sprint{} : api.sprints().first();
    }

    QStringList backEndHours() const
    {
        QStringList out;
        // Each back-end sprint record as "person start-end", in the collection's order.
        for (const auto &v : fake.collection("Sprint")) {
            const QJsonObject o = v.toObject();
            out.append(o["assigned_people"].toString() + u' ' + o["start_hour"].toString() + u'-' +
                       o["end_hour"].toString());
        }
        return out;
    }

    bool printed(const QString &prefix) const
    {
        const QStringList all = lines();
        // True when any printed line starts with the prefix. The reason that follows it varies and
        // is not checked.
        return std::any_of(all.begin(), all.end(), [&](const QString &l) { return l.startsWith(prefix); });
    }

    std::unique_ptr<FixedClock> clock;
};

// Takes the sprint by value and returns the copy with new hours, leaving the caller's block
// unchanged.
Sprint at(Sprint s, const char *start, const char *end)
{
    s.start_hour = QString::fromLatin1(start);
    s.end_hour = QString::fromLatin1(end);
    return s;
}

} // namespace

TEST_F(ChangesTest, BlockChangesWriteInOrderAndPublishTheRebuiltWeek)
{
    enum Kind { move, resize, copy };
    struct Case {
        const char *name;
        Kind kind;
        bool forAll;
        const char *start, *end;
        QStringList writes;
        QStringList loaded;    // origSprints afterwards
        QStringList displayed; // sprints afterwards
    };
    // Move and resize write each share with PUT, a then u, and copy creates with POST. Without
    // forAll only the current user's share, u's, is written. a's keeps 09:00–11:00, and the two no
    // longer merge, so two sprints are shown.
    const Case cases[] = {
        {"move for everybody",
         move,
         true,
         "14:00",
         "16:00",
         {"PUT update a", "PUT update u"},
         {"a 14:00-16:00", "u 14:00-16:00"},
         {"a,u 14:00-16:00"}},
        {"move for the current user only (Seul)",
         move,
         false,
         "14:00",
         "16:00",
         {"PUT update u"},
         {"a 09:00-11:00", "u 14:00-16:00"},
         {"a 09:00-11:00", "u 14:00-16:00"}},
        {"resize for everybody",
         resize,
         true,
         "09:00",
         "12:00",
         {"PUT update a", "PUT update u"},
         {"a 09:00-12:00", "u 09:00-12:00"},
         {"a,u 09:00-12:00"}},
        {"copy for everybody",
         copy,
         true,
         "14:00",
         "16:00",
         {"POST create a", "POST create u"},
         {"a 09:00-11:00", "u 09:00-11:00", "a 14:00-16:00", "u 14:00-16:00"},
         {"a,u 09:00-11:00", "a,u 14:00-16:00"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        resetStore();
        // resetStore gives each case a fresh store, so one case's outcome cannot carry into the
        // next.
        const Sprint block = loadWeek(QJsonArray{sprintJson("101", "a"), sprintJson("104", "u")});
        // The two shares agree on title, day and hours, so the week shows them as one block
        // holding both people.
        ASSERT_EQ(block._users, (QStringList{"a", "u"}));
        TestStore &api = store();
        ChangeLog log(api.changes());
        // The drag shows the edited sprint first, as a block does while the pointer moves.
        const Sprint edited = at(block, c.start, c.end);
        // previewSprint shows the edited hours in the displayed list before any request is sent.
        ASSERT_TRUE(api.changes().previewSprint(SprintRef::of(block), edited));
        EXPECT_EQ(hours(api.sprints()), QStringList{QStringLiteral("a,u %1-%2").arg(c.start, c.end)});
        // The task is created but not yet run. Until runTask finishes, isChanging reports the
        // change under the block's id, 101.
        QCoro::Task<void> task = c.kind == move     ? api.changes().moveSprint(block, edited, c.forAll)
                                 : c.kind == resize ? api.changes().resizeSprint(block, edited, c.forAll)
                                                    : api.changes().copySprint(block, edited, c.forAll);
        EXPECT_TRUE(api.changes().isChanging("101"));
        if (c.kind == copy) { // the block is back at once: the sprint itself stays
            EXPECT_EQ(hours(api.sprints()), QStringList{"a,u 09:00-11:00"});
        }
        runTask(std::move(task));
        // writeSummary lists each write request in order.
        EXPECT_EQ(writeSummary(fake), c.writes);
        EXPECT_EQ(shares(api.week().origSprints()), c.loaded);
        EXPECT_EQ(hours(api.sprints()), c.displayed);
        // No GET on the sprint path: the displayed week is rebuilt without fetching it again.
        EXPECT_EQ(fake.requestCount("/sprint/", "GET"), 0); // rebuilt without a reload
        // One start and one finish announcement, both under the block's id.
        EXPECT_EQ(log.entries, (QStringList{"started 101", "finished 101 ok"}));
        EXPECT_FALSE(api.changes().isChanging("101"));
    }
}

TEST_F(ChangesTest, ARefusedBlockChangeRestoresTheLoadedWeek)
{
    enum Kind { move, resize, copy };
    struct Case {
        const char *name;
        Kind kind;
        const char *method, *action;
        QStringList writes;
    };
    const Case cases[] = {
        {"move", move, "PUT", "update", {"PUT update a", "PUT update u"}},
        {"resize", resize, "PUT", "update", {"PUT update a", "PUT update u"}},
        {"copy", copy, "POST", "create", {"POST create a"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        resetStore();
        const Sprint block = loadWeek(QJsonArray{sprintJson("101", "a"), sprintJson("104", "u")});
        TestStore &api = store();
        // The shares as fetched, kept to compare u's share with after the failure.
        const QList<Sprint> loaded = api.week().origSprints();
        ChangeLog log(api.changes());
        // a's write goes through, u's is refused with a server error.
        fake.script(c.method, "/sprint/", c.action, FakeBackend::Script());
        fake.script(c.method, "/sprint/", c.action, FakeBackend::Script().withStatus(500).withBody("{}"));
        // Resize keeps the start and moves the end to 12:00. Move and copy shift both hours to
        // 14:00–16:00.
        const Sprint edited = at(block, c.kind == resize ? "09:00" : "14:00", c.kind == resize ? "12:00" : "16:00");
        api.changes().previewSprint(SprintRef::of(block), edited);
        QCoro::Task<void> task = c.kind == move     ? api.changes().moveSprint(block, edited, true)
                                 : c.kind == resize ? api.changes().resizeSprint(block, edited, true)
                                                    : api.changes().copySprint(block, edited, true);
        // The 500 reaches the caller as HttpStatusError.
        EXPECT_THROW(runTask(std::move(task)), HttpStatusError);
        // Only the leading writes are compared; requests after them are not part of the
        // expectation.
        EXPECT_EQ(writeSummary(fake).mid(0, c.writes.size()), c.writes);
        if (c.kind == copy) {
            // The first copy exists on the back end and in the loaded week; nothing else moved.
            EXPECT_EQ(shares(api.week().origSprints()),
                      (QStringList{"a 09:00-11:00", "u 09:00-11:00", "a 14:00-16:00"}));
            EXPECT_EQ(hours(api.sprints()), (QStringList{"a,u 09:00-11:00", "a 14:00-16:00"}));
        } else {
            // a's share was written and is shown as the back end has it; u's keeps its loaded values.
            EXPECT_EQ(shares(api.week().origSprints()),
                      (QStringList{QStringLiteral("a %1-%2").arg(edited.start_hour.value(), edited.end_hour.value()),
                                   "u 09:00-11:00"}));
            // u's share equals its loaded value field for field, and the back end still holds
            // 09:00–11:00 for u.
            EXPECT_EQ(api.week().origSprints()[1], loaded[1]);
            EXPECT_EQ(backEndHours()[1], QStringLiteral("u 09:00-11:00"));
            EXPECT_EQ(hours(api.sprints()).last(), QStringLiteral("u 09:00-11:00"));
        }
        // The warning line starts with this text; the reason after it is not checked.
        EXPECT_TRUE(printed(QStringLiteral("⚠️ Modification du sprint non enregistrée : ")));
        // The failure still closes the change under id 101, with a failed outcome.
        EXPECT_EQ(log.entries, (QStringList{"started 101", "finished 101 failed"}));
    }

    // Refused before anything is written: the edited values shown during the drag go.
    resetStore();
    const Sprint block = loadWeek(QJsonArray{sprintJson("101", "a"), sprintJson("104", "u")});
    TestStore &api = store();
    const QList<Sprint> loaded = api.week().origSprints();
    const QList<Sprint> shown = api.sprints();
    // Scripted without an action, this refuses the first PUT, a's, so nothing reaches the back
    // end.
    fake.script("PUT", "/sprint/", FakeBackend::Script().withStatus(500).withBody("{}"));
    const Sprint edited = at(block, "14:00", "16:00");
    api.changes().previewSprint(SprintRef::of(block), edited);
    EXPECT_THROW(runTask(api.changes().moveSprint(block, edited, true)), HttpStatusError);
    // The loaded shares and the shown list come back exactly as before the preview.
    EXPECT_EQ(api.week().origSprints(), loaded);
    EXPECT_EQ(api.sprints(), shown);
    EXPECT_EQ(backEndHours(), (QStringList{"a 09:00-11:00", "u 09:00-11:00"}));
}

TEST_F(ChangesTest, SplitWritesTheFirstHalfThenCreatesTheSecondForEveryone)
{
    const Sprint block = loadWeek(QJsonArray{sprintJson("101", "a"), sprintJson("104", "u")});
    TestStore &api = store();
    ChangeLog log(api.changes());
    // Here the 09:00–11:00 block is cut at 10:00. Each share's first half is rewritten with PUT,
    // then the second half is created with POST for each person.
    runTask(api.changes().splitSprint(block));
    EXPECT_EQ(writeSummary(fake), (QStringList{"PUT update a", "PUT update u", "POST create a", "POST create u"}));
    EXPECT_EQ(backEndHours(), (QStringList{"a 09:00-10:00", "u 09:00-10:00", "a 10:00-11:00", "u 10:00-11:00"}));
    // After the split the loaded shares match the back end record for record.
    EXPECT_EQ(shares(api.week().origSprints()), backEndHours());
    EXPECT_EQ(hours(api.sprints()), (QStringList{"a,u 09:00-10:00", "a,u 10:00-11:00"}));
    EXPECT_EQ(log.entries, (QStringList{"started 101", "finished 101 ok"}));
}

TEST_F(ChangesTest, ASplitWhoseSecondHalfFailsPutsTheFirstHalfBackAndReportsAFailedRestore)
{
    struct Case {
        const char *name;
        bool restoreFails;
        QStringList writes;
        QStringList backEnd;
    };
    // In the first case the create for a is refused, so no create for u is sent, and two PUTs put
    // both shares back to 09:00–11:00. In the second, the split's two PUTs pass and the third, a's
    // restore, gets 500. The restore stops there, and both shares keep 09:00–10:00.
    const Case cases[] = {
        {"restored",
         false,
         {"PUT update a", "PUT update u", "POST create a", "PUT update a", "PUT update u"},
         {"a 09:00-11:00", "u 09:00-11:00"}},
        {"the restore fails too",
         true,
         {"PUT update a", "PUT update u", "POST create a", "PUT update a"},
         {"a 09:00-10:00", "u 09:00-10:00"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        resetStore();
        const Sprint block = loadWeek(QJsonArray{sprintJson("101", "a"), sprintJson("104", "u")});
        TestStore &api = store();
        ChangeLog log(api.changes());
        // The create is refused in its reply body: success false with a message object.
        fake.script("POST", "/sprint/", "create",
                    FakeBackend::Script{}.withBody(R"({"success":false,"message":{"error":"refusé"}})"));
        if (c.restoreFails) {
            // forRequests(2) lets the split's two PUTs through; the next script then answers the
            // restore.
            fake.script("PUT", "/sprint/", "update", FakeBackend::Script{}.forRequests(2));
            fake.script("PUT", "/sprint/", "update", FakeBackend::Script{}.withStatus(500).withBody("{}"));
        }
        try {
            runTask(api.changes().splitSprint(block));
            ADD_FAILURE() << "no error";
        } catch (const SprintCreationError &e) {
            // The message object appears in the error as ["error": "refusé"].
            EXPECT_EQ(e.description(), QStringLiteral(R"(["error": "refusé"])"));
        }
        EXPECT_EQ(writeSummary(fake), c.writes);
        EXPECT_EQ(backEndHours(), c.backEnd);
        // The week shows what the back end holds.
        EXPECT_EQ(shares(api.week().origSprints()), c.backEnd);
        // The interruption line is printed in both cases; the failed-restore line only when the
        // restore fails too.
        EXPECT_TRUE(lines().contains(QStringLiteral("⚠️ Split interrompu : le sprint 101 reprend ses horaires")));
        EXPECT_EQ(printed(QStringLiteral("❌ Split : les horaires du sprint 101 n'ont pas pu être rétablis : ")),
                  c.restoreFails);
        EXPECT_EQ(log.entries, (QStringList{"started 101", "finished 101 failed"}));
    }
}

TEST_F(ChangesTest, EditCreateAndDeleteForTheEditorAndTheConfirmations)
{
    const Sprint block = loadWeek(QJsonArray{sprintJson("101", "a"), sprintJson("104", "u")});
    TestStore &api = store();
    ChangeLog log(api.changes());

    // The editor's save: u leaves the block, a stays with a new title.
    Sprint edited = block;
    edited.title = QStringLiteral("Atelier revu");
    // a is the only person kept, so u's share 104 is deleted and a's is updated with the new
    // title. The delete is sent first.
    auto save = api.changes().editSprint(block, edited, {person("1", "a")}, {}, false);
    // The new title is shown before the task runs.
    EXPECT_EQ(api.sprints().first().title, QStringLiteral("Atelier revu")); // shown at once
    runTask(std::move(save));
    EXPECT_EQ(writeSummary(fake), (QStringList{"DELETE delete 104", "PUT update a"}));
    EXPECT_EQ(shares(api.week().origSprints()), QStringList{"a 09:00-11:00"});

    // A creation for two people, then the delete confirmation for both.
    fake.clearLog();
    Sprint fresh;
    // The creation is announced under a generated id, not under "x" (see the log at the end).
    fresh.id = QStringLiteral("x");
    fresh.title = QStringLiteral("Nouveau");
    fresh.start_date = fresh.end_date = QStringLiteral("2026-03-03");
    fresh.start_hour = QStringLiteral("14:00");
    fresh.end_hour = QStringLiteral("15:00");
    runTask(api.changes().createSprints(fresh, {person("1", "a"), person("2", "u")}, {}));
    EXPECT_EQ(writeSummary(fake), (QStringList{"POST create a", "POST create u"}));
    // The two created shares merge into one block, the last one shown.
    const Sprint created = api.sprints().last();
    ASSERT_EQ(created._users, (QStringList{"a", "u"}));

    // One share refused: the other goes, and the change fails with the person named.
    fake.clearLog();
    // The refusal answers a's delete, while u's goes through. Its id list is empty.
    fake.script("DELETE", "/sprint/",
                FakeBackend::Script{}.withBody(R"({"success":false,"id":[],"message":{"error":"verrouillé"}})"));
    try {
        runTask(api.changes().deleteSprints(created, {"a", "u"}));
        ADD_FAILURE() << "no error";
    } catch (const RefusedChangeError &e) {
        // The error names the people whose deletion was refused.
        EXPECT_EQ(e.description(), QStringLiteral("Suppression refusée pour : a"));
    }
    // Both deletes are sent, although the first is refused.
    EXPECT_EQ(writeSummary(fake).size(), 2);
    // a's created share remains and u's is gone.
    EXPECT_EQ(shares(api.week().origSprints()), (QStringList{"a 09:00-11:00", "a 14:00-15:00"}));
    runTask(api.changes().deleteSprints(api.sprints().last(), {"a"}));
    EXPECT_EQ(shares(api.week().origSprints()), QStringList{"a 09:00-11:00"});

    // A creation refused by the back end fails; the week shows what exists.
    fake.script("POST", "/sprint/", "create", FakeBackend::Script{}.withBody(R"({"success":true})"));
    // A reply of success true with no record is still a failed creation.
    EXPECT_THROW(runTask(api.changes().createSprints(fresh, {}, {"a"})), SprintCreationError);
    EXPECT_EQ(hours(api.sprints()), QStringList{"a 09:00-11:00"});
    // Each creation is a change of its own, the sprint having no id yet.
    EXPECT_EQ(log.entries,
              (QStringList{"started 101", "finished 101 ok", "started new-sprint-1", "finished new-sprint-1 ok",
                           "started " + created.id, "finished " + created.id + " failed", "started " + created.id,
                           "finished " + created.id + " ok", "started new-sprint-2", "finished new-sprint-2 failed"}));
}

TEST_F(ChangesTest, TheColourChangeIsShownAtOnceAndARefusalPutsTheFormerOneBack)
{
    struct Case {
        const char *name;
        // nullopt leaves the request to the fake's normal accepted answer.
        std::optional<QByteArray> reply; // nothing: the back end's own answer
        bool accepted;
    };
    const Case cases[] = {
        {"accepted", std::nullopt, true},
        {"refused", QByteArray(R"({"success":false,"message":{"error":"non"}})"), false},
        {"server error", QByteArray("{}"), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        resetStore();
        fake.seed("User", QJsonArray{QJsonObject{
                              {"id", "1"}, {"pseudo", "alice"}, {"entity", "interne"}, {"api_id", "FF0000"}}});
        TestStore &api = store();
        runTask(api.reference().loadUsers(false));
        const User alice = api.users().first();
        // alice is chosen so the saved choice of people must follow the colour change too.
        runTask(api.changes().setSelectPeople({alice}));
        fake.clearLog();
        clearLines();
        ChangeLog log(api.changes());
        if (c.reply) {
            FakeBackend::Script script = FakeBackend::Script{}.withBody(*c.reply);
            // A body of {} is sent with status 500, a server error rather than a refusal.
            if (*c.reply == "{}")
                script = script.withStatus(500);
            fake.script("POST", "/user/", script);
        }
        // setPersonColor shows the new colour before its request is answered.
        auto task = api.changes().setPersonColor(alice, QStringLiteral("123ABC"));
        EXPECT_EQ(api.users().first().api_id, QStringLiteral("123ABC")); // at once
        if (c.accepted)
            runTask(std::move(task));
        else
            EXPECT_ANY_THROW(runTask(std::move(task)));
        EXPECT_EQ(writeSummary(fake), QStringList{"POST update 1"});
        // Only the id and the new api_id are sent.
        EXPECT_EQ(fake.requests().last().json.toObject()["data"].toObject(),
                  (QJsonObject{{"id", "1"}, {"api_id", "123ABC"}}));
        const QString colour = c.accepted ? QStringLiteral("123ABC") : QStringLiteral("FF0000");
        EXPECT_EQ(api.users().first().api_id, colour);
        ASSERT_EQ(api.selectPeople().size(), 1);
        // The chosen person's colour ends with the same outcome as users().
        EXPECT_EQ(api.selectPeople().begin()->api_id, colour);
        // The saved choice follows the published one.
        EXPECT_TRUE(api.reference().selectPeopleData().contains(colour.toLatin1()));
        EXPECT_EQ(lines().contains("❌ Changement de couleur refusé, couleur précédente rétablie : alice"), !c.accepted);
        EXPECT_EQ(log.entries,
                  (QStringList{"started 1", QStringLiteral("finished 1 %1").arg(c.accepted ? "ok" : "failed")}));
    }
}

TEST_F(ChangesTest, BookingChangesAreShownAtOnceAndRestoredWhenRefused)
{
    // The booking's start and end are date and time in one text.
    fake.seed("EquipmentRoomBooking", QJsonArray{QJsonObject{{"id", "57"},
                                                             {"equipment_room_id", "2"},
                                                             {"title", "Tournage"},
                                                             {"start_date", "2026-03-02 09:00:00"},
                                                             {"end_date", "2026-03-02 12:00:00"},
                                                             {"assign_to", "4"}}});
    TestStore &api = store();
    // fetchWeekReservations loads the bookings of the week holding monday.
    runTask(api.fetchWeekReservations(monday));
    const Reservation loaded = api.reservations().first();
    fake.clearLog();
    clearLines();
    ChangeLog log(api.changes());
    Reservation moved = loaded;
    moved.start_date = QStringLiteral("2026-03-03 10:00:00");
    moved.end_date = QStringLiteral("2026-03-03 13:00:00");

    // A move refused by the back end: the loaded times come back, the week is not rebuilt.
    fake.script("PUT", "/equipment-room-booking/",
                FakeBackend::Script{}.withBody(R"({"success":false,"message":"verrouillé"})"));
    // updateReservation shows the moved times before the write is answered.
    auto refused = api.changes().updateReservation(loaded, moved);
    EXPECT_EQ(api.reservations().first().start_date, moved.start_date); // at once
    try {
        runTask(std::move(refused));
        ADD_FAILURE() << "no error";
    } catch (const RefusedChangeError &e) {
        EXPECT_EQ(e.description(), QStringLiteral("verrouillé"));
    }
    // recordEqual compares every field, since == on bookings compares ids only.
    EXPECT_TRUE(json::recordEqual(api.reservations().first(), loaded));
    // No "update week" line: a refused move does not rebuild the week.
    EXPECT_FALSE(lines().contains("update week"));
    EXPECT_TRUE(printed(QStringLiteral("⚠️ Modification de la réservation non enregistrée : verrouillé")));

    // Accepted: written, then the week rebuilt.
    runTask(api.changes().updateReservation(loaded, moved));
    EXPECT_EQ(api.reservations().first().start_date, moved.start_date);
    EXPECT_EQ(fake.collection("EquipmentRoomBooking")[0].toObject()["start_date"].toString(), moved.start_date);
    // Accepted, the week is rebuilt and "update week" is printed.
    EXPECT_TRUE(lines().contains("update week"));

    // A copy: the booking goes back at once, the copy is created at the dropped times.
    fake.clearLog();
    const Reservation now = api.reservations().first();
    Reservation later = now;
    later.start_date = QStringLiteral("2026-03-04 08:00:00");
    later.end_date = QStringLiteral("2026-03-04 11:30:00");
    // previewReservation shows the booking at the drop position. copyReservation then puts it back
    // at once, since a copy leaves the original where it was.
    api.changes().previewReservation(later);
    auto copy = api.changes().copyReservation(now, later);
    EXPECT_EQ(api.reservations().first().start_date, now.start_date);
    runTask(std::move(copy));
    // One create. For bookings the summary's last part is empty.
    EXPECT_EQ(writeSummary(fake), QStringList{"POST create "});
    const QList<FakeBackend::LoggedRequest> sent = fake.requests();
    const auto creation = std::find_if(sent.cbegin(), sent.cend(),
                                       [](const FakeBackend::LoggedRequest &r) { return r.method == "POST"; });
    ASSERT_NE(creation, sent.cend());
    // The date-time texts are split into date and hour parts. The room id goes out as the number 2
    // where the seed held the text "2". No id is sent.
    EXPECT_EQ(creation->json.toObject()["data"].toObject(), (QJsonObject{{"equipment_room_id", 2},
                                                                         {"title", "Tournage"},
                                                                         {"start_date", "2026-03-04"},
                                                                         {"end_date", "2026-03-04"},
                                                                         {"start_hour", "08:00"},
                                                                         {"end_hour", "11:30"},
                                                                         {"assign_to", "4"}}));
    EXPECT_EQ(fake.collection("EquipmentRoomBooking").size(), 2);
    // The week's bookings are read again: the copy is in the list with its id.
    ASSERT_EQ(api.reservations().size(), 2);
    // The copy's id is the one the back end gave, read from its collection.
    EXPECT_EQ(api.reservations().last().id, fake.collection("EquipmentRoomBooking")[1].toObject()["id"].toString());
    EXPECT_EQ(api.reservations().last().start_date, later.start_date);

    // Delete: refused (stays), then accepted (leaves the list).
    fake.script("POST", "/equipment-room-booking/", "delete",
                FakeBackend::Script{}.withBody(R"({"success":false,"id":[],"message":{"error":"non"}})"));
    EXPECT_THROW(runTask(api.changes().deleteReservation(now)), RefusedChangeError);
    EXPECT_EQ(api.reservations().size(), 2);
    EXPECT_TRUE(lines().contains(R"(❌ Erreur de suppression : ["error": "non"])"));
    runTask(api.changes().deleteReservation(now));
    ASSERT_EQ(api.reservations().size(), 1);
    EXPECT_NE(api.reservations().first().id, now.id);
    // The success line prints the id list from the accepted reply.
    EXPECT_TRUE(lines().contains(R"(✅ Sprint supprimé avec succès : [["id": 57]])"));
    Reservation odd = now;
    odd.id = QStringLiteral("abc");
    // A non-numeric id fails with InvalidRequestError. It is reported by a printed line and by a
    // failed change under "abc".
    EXPECT_THROW(runTask(api.changes().deleteReservation(odd)), InvalidRequestError);
    EXPECT_TRUE(printed(QStringLiteral("Erreur lors de la suppression : ")));

    // The editor's booking: the accepted reply comes back; a refusal fails in the back end's
    // words, like every other refused change. Each creation's change has an id of its own.
    const auto created = runTask(
        api.changes().createReservation(3, "Livraison", "2026-03-05", "2026-03-05", std::nullopt, std::nullopt, "4"));
    EXPECT_TRUE(created.success);
    fake.script("POST", "/equipment-room-booking/", "create",
                FakeBackend::Script{}.withBody(R"({"success":false,"message":"complet"})"));
    try {
        runTask(api.changes().createReservation(3, "Livraison", "2026-03-05", "2026-03-05", std::nullopt, std::nullopt,
                                                "4"));
        ADD_FAILURE() << "the refused booking did not fail";
    } catch (const RefusedChangeError &e) {
        EXPECT_EQ(e.description(), QStringLiteral("complet"));
    }
    // Every change of the one booking uses id 57: refused move, accepted move, copy, refused and
    // accepted delete. Then comes "abc", then the two creations under generated ids.
    EXPECT_EQ(log.entries,
              (QStringList{"started 57", "finished 57 failed", "started 57", "finished 57 ok", "started 57",
                           "finished 57 ok", "started 57", "finished 57 failed", "started 57", "finished 57 ok",
                           "started abc", "finished abc failed", "started new-booking-1", "finished new-booking-1 ok",
                           "started new-booking-2", "finished new-booking-2 failed"}));
}

// Two bookings created at once are two changes that can be told apart: each has an id of its
// own while the back end has given none yet.
TEST_F(ChangesTest, BookingsCreatedAtOnceAreToldApart)
{
    TestStore &api = store();
    ChangeLog log(api.changes());
    QStringList ids;
    // Records the ids of reservation changes only, so the two creations' ids can be read.
    QObject::connect(&api.changes(), &ScheduleChanges::changeStarted, &api, [&](const QString &id, Record record) {
        if (record == Record::reservation)
            ids.append(id);
    });
    // Both creates are held by the fake until releaseHeld, so both changes are in progress at the
    // same time.
    fake.script("POST", "/equipment-room-booking/", "create", FakeBackend::Script().held().forRequests(2));
    auto first =
        api.changes().createReservation(3, "Livraison", "2026-03-05", "2026-03-05", std::nullopt, std::nullopt, "4");
    auto second =
        api.changes().createReservation(3, "Tournage", "2026-03-06", "2026-03-06", std::nullopt, std::nullopt, "4");
    // Both creations were announced before either request was answered.
    ASSERT_EQ(ids.size(), 2);
    EXPECT_FALSE(ids[0].isEmpty());
    EXPECT_FALSE(ids[1].isEmpty());
    EXPECT_NE(ids[0], ids[1]);
    EXPECT_TRUE(api.changes().isChanging(ids[0], Record::reservation));
    EXPECT_TRUE(api.changes().isChanging(ids[1], Record::reservation));
    // Waits up to 2000 ms for both requests to reach the fake, so the release cannot come before
    // the second is held.
    ASSERT_TRUE(fake.waitForRequests(2, 2000));
    fake.releaseHeld();
    EXPECT_TRUE(runTask(std::move(first)).success);
    EXPECT_TRUE(runTask(std::move(second)).success);
    EXPECT_FALSE(api.changes().isChanging(ids[0], Record::reservation));
    EXPECT_FALSE(api.changes().isChanging(ids[1], Record::reservation));
    EXPECT_TRUE(log.entries.contains(QStringLiteral("finished %1 ok").arg(ids[0])));
    EXPECT_TRUE(log.entries.contains(QStringLiteral("finished %1 ok").arg(ids[1])));
}

// The choice of people is a change like the others: announced when it starts and when it
// ends, as a change of people, and it prints nothing.
TEST_F(ChangesTest, TheChosenPeopleAreAnnouncedAsAChange)
{
    TestStore &api = store();
    QList<Record> records;
    // Collects the record kind of each started change.
    QObject::connect(&api.changes(), &ScheduleChanges::changeStarted, &api,
                     [&](const QString &, Record record) { records.append(record); });
    ChangeLog log(api.changes());
    // QSignalSpy counts selectPeopleChanged emissions: one publication for the one choice.
    QSignalSpy published(&api, &DadudedAPI::selectPeopleChanged);
    clearLines();
    runTask(api.changes().setSelectPeople({person("1", "a")}));
    // The change is announced under the id selectPeople.
    EXPECT_EQ(log.entries, (QStringList{"started selectPeople", "finished selectPeople ok"}));
    EXPECT_EQ(records, QList<Record>{Record::person});
    EXPECT_EQ(published.count(), 1);
    EXPECT_FALSE(api.changes().isChanging(ScheduleChanges::selectPeopleChange, Record::person));
    // Nothing is printed for this change.
    EXPECT_EQ(lines(), QStringList());
}

// The back end refuses a write with {"success": false, "message": <text>} whatever the write
// (its accepted replies carry a record there): each change reports that text as the refusal,
// in its line and its error (the one refusal type, whatever the record), and puts back what it
// showed.
TEST_F(ChangesTest, ARefusalIsReportedInTheBackEndsOwnWords)
{
    // The same refusal body answers each case's write. Its message is text where an accepted reply
    // would hold a record.
    const QByteArray refusal = R"({"success": false, "message": "Refusé par le serveur"})";
    struct Case {
        const char *name;
        const char *method, *path, *action;
        std::function<QCoro::Task<void>(TestStore &)> change;
        QString line;  // printed
        QString error; // the change's failure
    };
    // Sprint delete is the one case where line and error differ: the line carries the back end's
    // text, while the error names the people refused, here a.
    const Case cases[] = {
        {"sprint move", "PUT", "/sprint/", "update",
         [](TestStore &api) {
             const Sprint block = api.sprints().first();
             return api.changes().moveSprint(block, at(block, "14:00", "16:00"), true);
         },
         "⚠️ Modification du sprint non enregistrée : Refusé par le serveur", "Refusé par le serveur"},
        {"sprint copy", "POST", "/sprint/", "create",
         [](TestStore &api) {
             const Sprint block = api.sprints().first();
             return api.changes().copySprint(block, at(block, "14:00", "16:00"), true);
         },
         "⚠️ Modification du sprint non enregistrée : Refusé par le serveur", "Refusé par le serveur"},
        {"sprint delete, no id list", "DELETE", "/sprint/", "delete",
         [](TestStore &api) { return api.changes().deleteSprints(api.sprints().first(), {"a"}); },
         "❌ Erreur de suppression : Refusé par le serveur", "Suppression refusée pour : a"},
        {"booking move", "PUT", "/equipment-room-booking/", "update",
         [](TestStore &api) {
             Reservation moved = api.reservations().first();
             moved.start_date = QStringLiteral("2026-03-03 10:00:00");
             moved.end_date = QStringLiteral("2026-03-03 13:00:00");
             return api.changes().updateReservation(api.reservations().first(), moved);
         },
         "⚠️ Modification de la réservation non enregistrée : Refusé par le serveur", "Refusé par le serveur"},
        {"booking delete, no id list", "POST", "/equipment-room-booking/", "delete",
         [](TestStore &api) { return api.changes().deleteReservation(api.reservations().first()); },
         "❌ Erreur de suppression : Refusé par le serveur", "Refusé par le serveur"},
        {"post-it tick", "PUT", "/postit/", "update",
         [](TestStore &api) { return api.changes().tickPostit(api.postits().first(), true); },
         "⚠️ Post-it non enregistré : Refusé par le serveur", "Refusé par le serveur"},
        {"colour", "POST", "/user/", "update",
         [](TestStore &api) { return api.changes().setPersonColor(api.users().first(), QStringLiteral("123ABC")); },
         "❌ Changement de couleur refusé, couleur précédente rétablie : a", "Refusé par le serveur"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        resetStore();
        // Every kind of record is seeded and loaded, so each case changes its own and the rest can
        // be checked untouched.
        fake.seed("User",
                  QJsonArray{QJsonObject{{"id", "1"}, {"pseudo", "a"}, {"entity", "interne"}, {"api_id", "FF0000"}}});
        fake.seed("EquipmentRoomBooking", QJsonArray{QJsonObject{{"id", "57"},
                                                                 {"equipment_room_id", "2"},
                                                                 {"title", "Tournage"},
                                                                 {"start_date", "2026-03-02 09:00:00"},
                                                                 {"end_date", "2026-03-02 12:00:00"}}});
        fake.seed("Postit", QJsonArray{QJsonObject{{"id", "9"},
                                                   {"type", "perso"},
                                                   {"libelle", "Appeler"},
                                                   {"date", "2026-03-03"},
                                                   {"status", "1"},
                                                   {"assigned_to", "a"}}});
        TestStore &api = store();
        runTask(api.reference().loadUsers(false));
        runTask(api.fetchWeekReservations(monday));
        runTask(api.week().fetchWeekPostit({"a"}, monday));
        loadWeek(QJsonArray{sprintJson("101", "a")});
        // The lists as shown before the change, compared after the refusal.
        const QList<Sprint> sprints = api.sprints();
        const QList<Reservation> bookings = api.reservations();
        const QList<records::PostIt> postits = api.postits();
        const QList<User> users = api.users();
        // Only the case's request is scripted; the loading above used the fake's normal answers.
        fake.script(c.method, c.path, c.action, FakeBackend::Script{}.withBody(refusal));
        try {
            runTask(c.change(api));
            ADD_FAILURE() << "no error";
        } catch (const RefusedChangeError &e) {
            EXPECT_EQ(e.description(), c.error);
        } catch (const Error &e) {
            ADD_FAILURE() << "not a refusal: " << e.domain().toStdString();
        }
        EXPECT_TRUE(lines().contains(c.line)) << lines().join(u'\n').toStdString();
        // Reading the refusal's message must not print a type mismatch.
        EXPECT_FALSE(printed(QStringLiteral("type mismatch")));
        EXPECT_EQ(api.sprints(), sprints);
        EXPECT_EQ(api.postits(), postits);
        EXPECT_EQ(api.users(), users);
        ASSERT_EQ(api.reservations().size(), bookings.size());
        // Bookings are compared with recordEqual, since == compares ids alone.
        EXPECT_TRUE(json::recordEqual(api.reservations().first(), bookings.first()));
    }
}

// A reload while a booking's write is held brings the back end's values; the refused write
// must not put the values from before the reload back over them.
TEST_F(ChangesTest, ARefusedWriteNeverRestoresOverAReload)
{
    fake.seed("EquipmentRoomBooking", QJsonArray{QJsonObject{{"id", "57"},
                                                             {"equipment_room_id", "2"},
                                                             {"title", "Tournage"},
                                                             {"start_date", "2026-03-02 09:00:00"},
                                                             {"end_date", "2026-03-02 12:00:00"}}});
    fake.seed("Postit", QJsonArray{QJsonObject{{"id", "3"},
                                               {"type", "perso"},
                                               {"libelle", "Appeler"},
                                               {"date", "2026-03-03"},
                                               {"status", "1"},
                                               {"assigned_to", "u"}}});
    TestStore &api = store();
    runTask(api.fetchWeekReservations(monday));
    runTask(api.week().fetchWeekPostit({"u"}, monday));
    const Reservation loaded = api.reservations().first();
    Reservation moved = loaded;
    moved.start_date = QStringLiteral("2026-03-03 09:00:00");
    moved.end_date = QStringLiteral("2026-03-03 12:00:00");
    // Both writes are held and will fail with 500 once released.
    fake.script("PUT", "/equipment-room-booking/", FakeBackend::Script{}.withStatus(500).withBody("{}").held());
    fake.script("PUT", "/postit/", FakeBackend::Script{}.withStatus(500).withBody("{}").held());
    auto booking = api.changes().updateReservation(loaded, moved);
    auto postit = api.changes().tickPostit(api.postits().first(), true);
    // Ticking turns status "1" into "0" in the shown list before the write is answered.
    EXPECT_EQ(api.postits().first().status, QStringLiteral("0")); // ticked at once
    // Waits up to 5 s until both requests are held by the fake, so the reseeding below comes after
    // both were sent.
    ASSERT_TRUE(testing_support::spinUntil([&] { return fake.heldCount() == 2; }, 5s));

    // Somebody else changed both meanwhile, and the week is loaded again.
    QJsonObject other = fake.collection("EquipmentRoomBooking")[0].toObject();
    other["end_date"] = "2026-03-02 17:00:00";
    // The back end now holds another end time and label, which the fetches below load.
    fake.seed("EquipmentRoomBooking", QJsonArray{other});
    QJsonObject done = fake.collection("Postit")[0].toObject();
    done["libelle"] = "Appeler Brume";
    fake.seed("Postit", QJsonArray{done});
    runTask(api.fetchWeekReservations(monday));
    runTask(api.week().fetchWeekPostit({"u"}, monday));

    fake.releaseHeld();
    // The held writes now fail. Their restore must not overwrite the reloaded values.
    EXPECT_THROW(runTask(std::move(booking)), HttpStatusError);
    EXPECT_THROW(runTask(std::move(postit)), HttpStatusError);
    EXPECT_EQ(api.reservations().first().end_date, QStringLiteral("2026-03-02 17:00:00"));
    EXPECT_EQ(api.postits().first().libelle, QStringLiteral("Appeler Brume"));
    // status is the back end's "1", read by the reload, since the tick was never saved.
    EXPECT_EQ(api.postits().first().status, QStringLiteral("1"));

    // Without a reload, a refused tick is put back.
    fake.script("PUT", "/postit/", FakeBackend::Script{}.withStatus(500).withBody("{}"));
    auto again = api.changes().tickPostit(api.postits().first(), true);
    // With no reload in between, the refused tick's "0" is put back to "1".
    EXPECT_EQ(api.postits().first().status, QStringLiteral("0"));
    EXPECT_THROW(runTask(std::move(again)), HttpStatusError);
    EXPECT_EQ(api.postits().first().status, QStringLiteral("1"));
    EXPECT_TRUE(printed(QStringLiteral("⚠️ Post-it non enregistré : ")));
    // Accepted: kept, and the back end has it.
    runTask(api.changes().tickPostit(api.postits().first(), true));
    EXPECT_EQ(api.postits().first().status, QStringLiteral("0"));
    // The back end's record now holds status "0" too.
    EXPECT_EQ(fake.collection("Postit")[0].toObject()["status"].toString(), QStringLiteral("0"));
}
