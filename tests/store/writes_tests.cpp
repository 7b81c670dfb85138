// Sprint and booking writes and the multi-person changes, end to end: the requests in order
// with their bodies (the loopback back end refuses nulls and client-only fields), and the
// loaded and displayed weeks afterwards.

#include "errors.h"
#include "storefixture.h"

using namespace std::chrono_literals;
using records::Sprint;
using records::User;

namespace {

// The fixed clock's time and the week every test loads: 2 March 2026 is a Monday, taken at 08:00
// local time.
const QDateTime monday = QDateTime(QDate(2026, 3, 2), QTime(8, 0), Qt::LocalTime);

// Builds one back-end sprint row; with the default title, every row shares the same day and hours
// (09:00–11:00) and differs only in id and person, so the loaded week merges them into one
// displayed block.
QJsonObject shared(const char *id, const char *person, const char *title = "Atelier")
{
    return QJsonObject{{"id", id},
                       {"title", title},
                       {"time", 0.25},
                       {"start_date", "2026-03-02"},
                       {"start_hour", "09:00"},
                       {"end_date", "2026-03-02"},
                       {"end_hour", "11:00"},
                       {"assigned_people", person},
                       {"project_id", "12"},
                       {"proposal_id", "0"},
                       {"last_update", "2026-02-27 10:12:00"}};
}

User person(const char *pseudo)
{
    // The pseudo fills both of the first two fields, and every person gets the same "7_tisserans"
    // entity.
    return User{QString::fromLatin1(pseudo), QString::fromLatin1(pseudo), "7_tisserans", "112233"};
}

// The writes the fake received; every one of them must have been accepted (the fake refuses
// nulls and client-only fields).
QStringList writes(const FakeBackend &fake)
{
    // Every non-GET request must have come back with status 200; on failure the refused body and
    // the fake's detail are printed to show which field it objected to.
    for (const auto &r : fake.requests()) {
        if (r.method != "GET") {
            EXPECT_EQ(r.status, 200) << r.body.constData() << " " << r.detail.toStdString();
        }
    }
    // Each summary line reads "METHOD action target", e.g. "PUT update b" or "DELETE delete 101",
    // in the order the requests were sent.
    return writeSummary(fake);
}

QStringList idsOf(const QList<Sprint> &sprints)
{
    // Renders each sprint as "id/person" in list order, so the result can be compared with the
    // fake's collection order.
    QStringList out;
    for (const Sprint &s : sprints)
        out.append(s.id + u'/' + s.assigned_people);
    return out;
}

// Tests start from five back-end rows for a, b, c, u and v. A test that needs other rows reseeds
// before loading, and a test that runs several cases also calls resetStore.
class WritesTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        // The clock must exist before sign-in; the sign-in time is years after the fixed Monday.
        clock = std::make_unique<FixedClock>(monday);
        signIn(QDateTime(QDate(2030, 1, 1), QTime(0, 0), Qt::UTC));
        fake.seed("Sprint", QJsonArray{shared("101", "a"), shared("102", "b"), shared("103", "c"), shared("104", "u"),
                                       shared("105", "v")});
    }
    void TearDown() override
    {
        StoreTest::TearDown();
        // The clock is released only after the base teardown has run.
        clock.reset();
    }

    // Loads the week for the given people and returns the displayed block of `title`.
    Sprint loadBlock(const QStringList &people, const char *title = "Atelier")
    {
        // The first displayed sprint whose title matches exactly is returned.
        loadWeek(people);
        for (const Sprint &s : store().sprints()) {
            if (s.title == QString::fromUtf8(title))
                return s;
        }
        // A missing block is recorded as a failure but the test goes on with an empty Sprint, so
        // the assertions that follow report what differs.
        ADD_FAILURE() << "no block " << title;
        return {};
    }

    void loadWeek(const QStringList &people)
    {
        TestStore &api = store();
        // The selected people and the fetched people are the same list, so the week holds exactly
        // their rows.
        QSet<User> chosen;
        for (const QString &p : people)
            chosen.insert(person(p.toLatin1().constData()));
        runTask(api.changes().setSelectPeople(chosen));
        runTask(api.fetchWeekSprints(people, monday, false));
        // The log is cleared after loading, so writes() and requests() in a test see only the
        // requests the test itself caused.
        fake.clearLog();
    }

    std::unique_ptr<FixedClock> clock;
};

} // namespace

TEST_F(WritesTest, EditOfASharedBlockDeletesUpdatesAndCreatesPersonByPerson)
{
    // Only a, b and c have rows here; d is selected but has none, so the block lists three users.
    fake.seed("Sprint", QJsonArray{shared("101", "a"), shared("102", "b"), shared("103", "c")});
    const Sprint block = loadBlock({"a", "b", "c", "d"});
    ASSERT_EQ(block._users, (QStringList{"a", "b", "c"}));
    Sprint edited = block;
    edited.title = QStringLiteral("Atelier revu");
    edited.description = QStringLiteral("avec la cliente");
    TestStore &api = store();
    // The new user set is {d, c, b}: a is dropped, b and c are kept and d is added. The traced
    // outcome is one delete, then updates in sorted order, then one create.
    runTask(api.week().saveSprint(block, edited, {person("d"), person("c"), person("b")}, {}, false));
    EXPECT_EQ(writes(fake), (QStringList{"DELETE delete 101", "PUT update b", "PUT update c", "POST create d"}));
    const auto sent = fake.requests();
    // Index 1 is b's update, because the delete of a's row comes first. The update body renames
    // title to sprint_name and time to num_days, and leaves out last_update.
    const QJsonObject update = sent[1].json.toObject()["data"].toObject();
    EXPECT_EQ(update, (QJsonObject{{"id", "102"},
                                   {"sprint_name", "Atelier revu"},
                                   {"project_id", "12"},
                                   {"start_date", "2026-03-02"},
                                   {"end_date", "2026-03-02"},
                                   {"num_days", 0.25},
                                   {"assigned_people", "b"},
                                   {"start_hour", "09:00"},
                                   {"end_hour", "11:00"},
                                   {"description", "avec la cliente"},
                                   {"proposal_id", "0"}}));
    // Index 3 is d's create. A create must send neither an id nor a proposal_id, or the loopback
    // back end refuses it.
    const QJsonObject create = sent[3].json.toObject()["data"].toObject();
    EXPECT_FALSE(create.contains("id"));
    EXPECT_FALSE(create.contains("proposal_id"));
    // The row id stored as the string "101" is sent as the number 101 in the delete body.
    EXPECT_EQ(sent[0].body, QByteArray(R"({"action":"delete","data":{"id":101}})"));
    // Back end and store agree: b, c updated, d created, a gone; the week rebuilt without a reload.
    QStringList titles;
    for (const auto &v : fake.collection("Sprint"))
        titles.append(v.toObject()["assigned_people"].toString() + u'=' + v.toObject()["title"].toString());
    EXPECT_EQ(titles, (QStringList{"b=Atelier revu", "c=Atelier revu", "d=Atelier revu"}));
    // The created row is appended last and gets an id the back end picks, different from every
    // seeded id.
    const QString newId = fake.collection("Sprint").last().toObject()["id"].toString();
    EXPECT_FALSE(QStringList({"101", "102", "103"}).contains(newId));
    // The loaded week is updated from the write replies in back-end order, and the displayed block
    // is rebuilt from it without any GET.
    EXPECT_EQ(idsOf(api.week().origSprints()), (QStringList{"102/b", "103/c", newId + "/d"}));
    ASSERT_EQ(api.sprints().size(), 1);
    EXPECT_EQ(api.sprints().first()._users, (QStringList{"b", "c", "d"}));
    EXPECT_EQ(api.sprints().first().title, QStringLiteral("Atelier revu"));
    EXPECT_EQ(fake.requestCount("/sprint/", "GET"), 0);
    // The log prints the user lists before and after in sorted order, even though the new users
    // were passed as d, c, b.
    EXPECT_TRUE(lines().contains(R"(🔹 Utilisateurs avant mise à jour: ["a", "b", "c"])"));
    EXPECT_TRUE(lines().contains(R"(🔹 Nouveaux utilisateurs ciblés: ["b", "c", "d"])"));
    EXPECT_TRUE(lines().contains("✅ Sprint supprimé avec succès : 101"));
    EXPECT_TRUE(lines().contains("✅ Sprint créé : d"));
}

TEST_F(WritesTest, MoveForTheCurrentUserOnlyOrForEveryone)
{
    // keepUntargeted set with targets {u} moves only u's row. Cleared with targets {a, u}, it
    // moves both rows.
    struct Case {
        const char *name;
        QStringList targets;
        bool keepUntargeted;
        QStringList expectedWrites;
        QStringList expectedStartHours; // per person a, u on the back end
    };
    const Case cases[] = {
        {"Seul", {"u"}, true, {"PUT update u"}, {"a=09:00", "u=14:00"}},
        {"Tous", {"a", "u"}, false, {"PUT update a", "PUT update u"}, {"a=14:00", "u=14:00"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The rows are reseeded on every pass so the second case starts again from 09:00; the
        // first case has moved u's row on the back end.
        fake.seed("Sprint", QJsonArray{shared("101", "a"), shared("104", "u")});
        resetStore();
        const Sprint block = loadBlock({"a", "u"});
        Sprint moved = block;
        // The block moves from 09:00–11:00 to 14:00–16:00, keeping the same two-hour length.
        moved.setStartDateTime(local(2026, 3, 2, 14, 0));
        moved.setEndDateTime(local(2026, 3, 2, 16, 0));
        runTask(store().week().saveSprint(block, moved, {}, c.targets, c.keepUntargeted));
        EXPECT_EQ(writes(fake), c.expectedWrites);
        QStringList hours;
        for (const auto &v : fake.collection("Sprint"))
            hours.append(v.toObject()["assigned_people"].toString() + u'=' + v.toObject()["start_hour"].toString());
        EXPECT_EQ(hours, c.expectedStartHours);
        const QJsonObject data = fake.requests().last().json.toObject()["data"].toObject();
        // The last write's num_days stays 0.25 for two hours, the same value the seeded rows
        // carry.
        EXPECT_EQ(data["num_days"].toDouble(), 0.25);
    }
    // "Seul": u's share now carries only u.
    const auto own = std::find_if(store().week().origSprints().begin(), store().week().origSprints().end(),
                                  [](const Sprint &s) { return s.assigned_people == QLatin1String("u"); });
    ASSERT_NE(own, store().week().origSprints().end());
}

TEST_F(WritesTest, CreationForSeveralTargetsInSortedOrderWithTheDefaultProject)
{
    struct Case {
        const char *entity;
        const char *project;
        const char *expectedProject;
    };
    // Traced per case: no project_id with entity 7_tisserans gives 144; an empty project with
    // "interne" and a non-numeric "abc" with "mira_solne" both give 147; a numeric "12" is sent as
    // given.
    const Case cases[] = {{"7_tisserans", nullptr, "144"},
                          {"interne", "", "147"},
                          {"mira_solne", "abc", "147"},
                          {"7_tisserans", "12", "12"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.entity);
        fake.seed("Sprint", QJsonArray{});
        resetStore();
        // The entity is read from settings on each pass, after the store has been reset.
        settings->setValue("userEntity", QString::fromLatin1(c.entity));
        loadWeek({"a", "b", "c"});
        TestStore &api = store();
        Sprint fresh;
        fresh.id = QStringLiteral("x");
        fresh.title = QStringLiteral("Nouveau");
        fresh.time = 0.5;
        fresh.start_date = fresh.end_date = QStringLiteral("2026-03-03");
        fresh.start_hour = QStringLiteral("09:00");
        fresh.end_hour = QStringLiteral("13:00");
        fresh.project_rate_card_id = QString();
        if (c.project)
            fresh.project_id = QString::fromLatin1(c.project);
        // The targets are unsorted and contain a twice. The traced result is exactly one create
        // per distinct person, sent in sorted order a, b, c.
        runTask(api.week().createSprintForTargets(fresh, {}, {"c", "a", "a", "b"}));
        EXPECT_EQ(writes(fake), (QStringList{"POST create a", "POST create b", "POST create c"}));
        for (const auto &r : fake.requests()) {
            const QJsonObject data = r.json.toObject()["data"].toObject();
            EXPECT_EQ(data["project_id"].toString(), QString::fromLatin1(c.expectedProject));
            EXPECT_EQ(data["num_days"].toDouble(), 0.5);
            EXPECT_EQ(data["project_rate_card_id"].toString(), QString());
        }
        QStringList expected;
        for (const auto &v : fake.collection("Sprint"))
            expected.append(v.toObject()["id"].toString() + u'/' + v.toObject()["assigned_people"].toString());
        // The loaded week takes the created rows in the same order the back end stored them.
        EXPECT_EQ(idsOf(api.week().origSprints()), expected);
        EXPECT_EQ(expected.size(), 3);
        ASSERT_EQ(api.sprints().size(), 1);
        EXPECT_EQ(api.sprints().first()._users, (QStringList{"a", "b", "c"}));
        EXPECT_TRUE(lines().contains(R"(targetusers: ["a", "b", "c"])"));
        // Success is announced by the very last log line, after all three creates.
        EXPECT_EQ(lines().last(), QStringLiteral("✅ OK création Sprint"));
    }
}

TEST_F(WritesTest, RefusedCreationFailsWithTheSprintCreationError)
{
    fake.seed("Sprint", QJsonArray{});
    loadWeek({"a", "b"});
    // Scripted replies for the same route are used in the order they were queued. The first create
    // gets id 77, and the second gets a reply with no id, built here but queued after.
    FakeBackend::Script noId;
    noId.body = QByteArray(R"({"success":true})");
    fake.script("POST", "/sprint/", "create", FakeBackend::Script{}.withBody(R"({"success":true,"id":77})"));
    fake.script("POST", "/sprint/", "create", noId);
    Sprint fresh;
    fresh.title = QStringLiteral("Nouveau");
    fresh.start_date = fresh.end_date = QStringLiteral("2026-03-03");
    try {
        // The targets are given as people in the second argument here, with the third left empty.
        runTask(store().week().createSprintForTargets(fresh, {person("a"), person("b")}, {}));
        ADD_FAILURE() << "no error";
    } catch (const SprintCreationError &e) {
        EXPECT_EQ(e.domain(), QStringLiteral("SprintCreationError"));
        // The reply with no id is turned into a SprintCreationError with code 1 and the
        // description "Réponse invalide".
        EXPECT_EQ(e.code(), 1);
        EXPECT_EQ(e.description(), QStringLiteral("Réponse invalide"));
    }
    // The first creation stays in the loaded week.
    EXPECT_EQ(idsOf(store().week().origSprints()), QStringList{"77/a"});
    // The failure is logged with the "❌ ERROR " prefix as the last line.
    EXPECT_TRUE(lines().last().startsWith("❌ ERROR "));
}

TEST_F(WritesTest, RefusedUpdateInTheMiddleOfASaveStillHandlesTheRestThenFails)
{
    fake.seed("Sprint", QJsonArray{shared("101", "a"), shared("102", "b"), shared("103", "c")});
    const Sprint block = loadBlock({"a", "b", "c"});
    // One refusing reply is queued, so only the first update (a's) is refused; b and c use the
    // normal handling.
    fake.script("PUT", "/sprint/", "update",
                FakeBackend::Script{}.withBody(R"({"success":false,"message":{"error":"Sprint verrouillé"}})"));
    Sprint edited = block;
    edited.title = QStringLiteral("Nouveau titre");
    // The error is thrown only after all three updates have been sent.
    EXPECT_THROW(runTask(store().week().saveSprint(block, edited, {}, {"a", "b", "c"}, false)), SprintCreationError);
    EXPECT_EQ(writes(fake), (QStringList{"PUT update a", "PUT update b", "PUT update c"}));
    QStringList titles;
    for (const auto &v : fake.collection("Sprint"))
        titles.append(v.toObject()["title"].toString());
    EXPECT_EQ(titles, (QStringList{"Atelier", "Nouveau titre", "Nouveau titre"}));
    // The loaded week follows what the back end has; the week is rebuilt from it.
    QStringList loaded;
    for (const Sprint &s : store().week().origSprints())
        loaded.append(s.title);
    EXPECT_EQ(loaded, (QStringList{"Atelier", "Nouveau titre", "Nouveau titre"}));
    // The rebuilt week shows two blocks, since a's row keeps the old title while b and c carry the
    // new one.
    EXPECT_EQ(store().sprints().size(), 2);
}

// The first write that fails ends a save: "❌ ERROR" and the error, the failure passed on,
// the writes made before it kept, and no rebuild of the week.
TEST_F(WritesTest, AFailingWriteEndsTheSaveWithoutARebuild)
{
    fake.seed("Sprint", QJsonArray{shared("101", "a"), shared("102", "b"), shared("103", "c")});
    const Sprint block = loadBlock({"a", "b", "c"});
    // The first update (a) gets a default reply, which passes, and the second (b) gets status 500.
    // c's update must never be sent.
    fake.script("PUT", "/sprint/", "update", FakeBackend::Script());                                // a
    fake.script("PUT", "/sprint/", "update", FakeBackend::Script().withStatus(500).withBody("{}")); // b
    Sprint edited = block;
    edited.title = QStringLiteral("Nouveau titre");
    // The log is cleared so the last line and the missing "update week" line refer to this save
    // only.
    clearLines();
    EXPECT_THROW(runTask(store().week().saveSprint(block, edited, {}, {"a", "b", "c"}, false)), HttpStatusError);
    // writeSummary is used directly because writes() would flag the expected 500 as a failure.
    EXPECT_EQ(writeSummary(fake), (QStringList{"PUT update a", "PUT update b"}));
    EXPECT_EQ(lines().last(), QStringLiteral("❌ ERROR the server answered with status 500"));
    EXPECT_FALSE(lines().contains("update week"));
    QStringList titles;
    for (const auto &v : fake.collection("Sprint"))
        titles.append(v.toObject()["title"].toString());
    // Only a's write took effect; b and c keep the seeded title on the back end.
    EXPECT_EQ(titles, (QStringList{"Nouveau titre", "Atelier", "Atelier"}));
}

// A person whose own share is not in the loaded week (someone changed it meanwhile) is
// skipped without a word; the others are written.
TEST_F(WritesTest, APersonWithoutATwinIsSkipped)
{
    // b's own sprint was moved on the back end meanwhile: the block still lists b, but the
    // loaded week holds no share of b with the block's title and hours.
    QJsonObject moved = shared("102", "b");
    // b's row now has other hours than a's and c's, so the week no longer merges it into their
    // block.
    moved["start_hour"] = "14:00";
    moved["end_hour"] = "16:00";
    fake.seed("Sprint", QJsonArray{shared("101", "a"), moved, shared("103", "c")});
    Sprint block = loadBlock({"a", "b", "c"});
    ASSERT_EQ(block._users, (QStringList{"a", "c"}));
    // b is put back into the block by hand, so the save looks for a share of b that the loaded
    // week does not hold.
    block._users = QStringList{"a", "b", "c"};
    Sprint edited = block;
    edited.description = QStringLiteral("revu");
    TestStore &api = store();
    runTask(api.week().saveSprint(block, edited, {}, {"a", "b", "c"}, false));
    EXPECT_EQ(writes(fake), (QStringList{"PUT update a", "PUT update c"}));
    // b's update is logged but neither sent nor reported as done.
    EXPECT_TRUE(lines().contains("✏️ UPDATE b"));
    EXPECT_FALSE(lines().contains("✅ Sprint mis à jour : b"));
    // Removing b from the block deletes nothing either.
    fake.clearLog();
    // Targeting only a and c now marks b for removal; the delete is logged but never sent.
    runTask(api.week().saveSprint(block, edited, {}, {"a", "c"}, false));
    EXPECT_EQ(writes(fake), (QStringList{"PUT update a", "PUT update c"}));
    EXPECT_TRUE(lines().contains("🗑 DELETE b"));
    EXPECT_EQ(fake.collection("Sprint").size(), 3);
}

// Shares are found by canonically equivalent titles, as the week merged them: a title
// written with a combining accent is the same title.
TEST_F(WritesTest, TwinsAreFoundByCanonicallyEquivalentTitles)
{
    // The same word in two Unicode forms; they differ as raw strings but are canonically
    // equivalent.
    const char *composed = "R\u00e9union";    // é as one character
    const char *decomposed = "Re\u0301union"; // e and a combining acute accent
    fake.seed("Sprint", QJsonArray{shared("101", "a", composed), shared("102", "b", decomposed)});
    // The block is looked up by the composed title, which the week shows for the merged pair.
    const Sprint block = loadBlock({"a", "b"}, composed);
    ASSERT_EQ(block._users, (QStringList{"a", "b"}));
    Sprint edited = block;
    edited.description = QStringLiteral("ordre du jour");
    TestStore &api = store();
    runTask(api.week().saveSprint(block, edited, {}, {"a", "b"}, false));
    EXPECT_EQ(writes(fake), (QStringList{"PUT update a", "PUT update b"}));
    fake.clearLog();
    // The group delete finds both shares through the same title matching and removes both rows
    // from the back end.
    runTask(api.week().deleteSprintGroup(api.sprints().first(), {"a", "b"}));
    EXPECT_EQ(writes(fake), (QStringList{"DELETE delete 101", "DELETE delete 102"}));
    EXPECT_TRUE(fake.collection("Sprint").isEmpty());
}

TEST_F(WritesTest, GroupDeleteSkipsCopiesTheBackEndCannotDelete)
{
    // h's copy is not a back-end sprint (an id that is not a number): it is only dropped locally.
    QJsonObject local = shared("ABSENCE0F0F", "h");
    // Besides a and b, h's row has an id that is not a number.
    fake.seed("Sprint", QJsonArray{shared("101", "a"), shared("102", "b"), local});
    const Sprint block = loadBlock({"a", "b", "h"});
    TestStore &api = store();
    Sprint shown = api.sprints().first();
    ASSERT_EQ(shown._users, (QStringList{"a", "b", "h"}));
    // The people are given as h, a and a person zed who has no share; the log follows this order.
    runTask(api.week().deleteSprintGroup(shown, {"h", "a", "zed"}));
    // Only a's numeric id reaches the back end; h's row is dropped from the loaded week only, and
    // zed just gets a log line.
    EXPECT_EQ(writes(fake), QStringList{"DELETE delete 101"});
    EXPECT_EQ(fake.collection("Sprint").size(), 2); // b's, and h's that cannot be deleted
    EXPECT_EQ(idsOf(api.week().origSprints()), (QStringList{"102/b", "ABSENCE0F0F/h"}));
    const QStringList expected{"delete for h",
                               "delete ABSENCE0F0F",
                               "delete for a",
                               "delete 101",
                               "Appel API - authorizedJSON",
                               "✅ deleteSprint",
                               R"(✅ Sprint supprimé avec succès : Optional("id"))",
                               "DELETE OLD Atelier",
                               "delete for zed",
                               "update week"};
    // The comparison starts at "delete for h", so the log lines from loading the week do not
    // matter. The week is rebuilt once, at the end.
    EXPECT_EQ(lines().mid(lines().indexOf("delete for h")), expected);

    // A refused delete is reported and the rest goes on; nothing is thrown.
    fake.script("DELETE", "/sprint/",
                FakeBackend::Script{}.withBody(R"({"success":false,"id":[],"message":{"error":"non"}})"));
    // A refusal with success false is logged with its message map, and the call still returns
    // normally.
    runTask(api.week().deleteSprintGroup(api.sprints().first(), {"b"}));
    EXPECT_TRUE(lines().contains(R"(❌ Erreur de suppression : ["error": "non"])"));
    fake.script("DELETE", "/sprint/", FakeBackend::Script{}.withStatus(500));
    // An HTTP 500 is logged as well, again without throwing.
    runTask(api.week().deleteSprintGroup(api.sprints().first(), {"b"}));
    EXPECT_TRUE(lines().contains("Erreur lors de la suppression : the server answered with status 500"));
}

TEST_F(WritesTest, SingleSprintBodies)
{
    TestStore &api = store();
    Sprint bare;
    bare.id = QStringLiteral("104");
    bare.title = QStringLiteral("Journée");
    bare.start_date = bare.end_date = QStringLiteral("2026-03-02");
    bare.assigned_people = QStringLiteral("u");
    // The empty end hour marks an all-day sprint. _users, _columnIndex and tags are client-only
    // fields, and the back end would refuse them.
    bare.end_hour = QString(); // all-day
    bare._users = QStringList{"u"};
    bare._columnIndex = 0;
    bare.tags = QStringLiteral("t");
    runTask(api.week().updateSprint(bare));
    // The expected body has no client-only field and no start_hour key, while the empty end hour
    // goes out as "". num_days is 0 for this all-day row with no hours.
    EXPECT_EQ(fake.requests().last().json.toObject()["data"].toObject(), (QJsonObject{{"id", "104"},
                                                                                      {"sprint_name", "Journée"},
                                                                                      {"start_date", "2026-03-02"},
                                                                                      {"end_date", "2026-03-02"},
                                                                                      {"num_days", 0},
                                                                                      {"assigned_people", "u"},
                                                                                      {"end_hour", ""}}));
    EXPECT_EQ(fake.requests().last().method, "PUT");
    Sprint fromNine = bare;
    fromNine.start_hour = QStringLiteral("09:00");
    fromNine.end_hour = QStringLiteral("17:00");
    runTask(api.week().updateSprint(fromNine));
    // 09:00 to 17:00 is sent as num_days 1.0. Together with 0.25 for two hours and 0.5 for four,
    // the expectations fit eight hours to a day.
    EXPECT_EQ(fake.requests().last().json.toObject()["data"].toObject()["num_days"].toDouble(), 1.0);
    // A start or end that cannot be read is never sent.
    Sprint broken = bare;
    // 30 February cannot be read as a date.
    broken.start_date = QStringLiteral("2026-02-30");
    const qint64 count = api.APICallCount();
    const int sent = fake.requestCount();
    EXPECT_THROW(runTask(api.week().updateSprint(broken)), InvalidRequestError);
    EXPECT_THROW(runTask(api.week().createSprint(broken)), InvalidRequestError);
    // The invalid date is rejected before the API call counter moves or any request reaches the
    // fake.
    EXPECT_EQ(api.APICallCount(), count);
    EXPECT_EQ(fake.requestCount(), sent);
    // A reply saying no is returned, and the line printed all the same.
    EXPECT_FALSE(runTask(api.week().updateSprint([&] {
                     Sprint s = bare;
                     s.id = QStringLiteral("999");
                     return s;
                 }()))
                     .success);
    // The success line is printed even though the reply said no.
    EXPECT_EQ(lines().last(), QStringLiteral("✅ updateSprint"));
    // Deleting an id that does not exist gives success false and an empty id.
    const auto missing = runTask(api.week().deleteSprint(555));
    EXPECT_FALSE(missing.success);
    EXPECT_TRUE(missing.id.isEmpty());
}

TEST_F(WritesTest, BookingWrites)
{
    fake.seed("EquipmentRoomBooking", QJsonArray{QJsonObject{{"id", "57"},
                                                             {"equipment_room_id", "2"},
                                                             {"title", "Tournage"},
                                                             {"start_date", "2026-03-02 09:00:00"},
                                                             {"end_date", "2026-03-02 12:30:00"},
                                                             {"sprint_id", "104"}}});
    TestStore &api = store();
    // The three optional arguments are left unset, and the body then carries only the room, title
    // and two dates. The room id goes out as the number 3.
    const auto created = runTask(api.week().createReservation(3, "Livraison", "2026-03-03", "2026-03-03", std::nullopt,
                                                              std::nullopt, std::nullopt));
    EXPECT_TRUE(created.success);
    EXPECT_EQ(fake.requests().last().json.toObject(), (QJsonObject{{"action", "create"},
                                                                   {"data", QJsonObject{{"equipment_room_id", 3},
                                                                                        {"title", "Livraison"},
                                                                                        {"start_date", "2026-03-03"},
                                                                                        {"end_date", "2026-03-03"}}}}));
    EXPECT_TRUE(lines().contains("✅ createReservation"));
    // The created booking is printed last, starting with the id from the reply.
    EXPECT_TRUE(lines().last().startsWith(QStringLiteral("Reservation(id: \"%1\"").arg(*created.id)));

    // The booking is decoded from the stored row, so its dates hold a date and a time joined by a
    // space.
    records::Reservation booking =
        json::decode<records::Reservation>(QJsonValue(fake.collection("EquipmentRoomBooking")[0]));
    booking.end_date = QStringLiteral("2026-03-02 13:00:00");
    const auto updated = runTask(api.week().updateReservation(booking));
    EXPECT_TRUE(updated.success);
    // The update splits each "date time" value into a date and an hour of the form HH:MM, e.g.
    // "2026-03-02 13:00:00" becomes end_date "2026-03-02" and end_hour "13:00".
    EXPECT_EQ(fake.requests().last().json.toObject()["data"].toObject(), (QJsonObject{{"id", "57"},
                                                                                      {"equipment_room_id", "2"},
                                                                                      {"title", "Tournage"},
                                                                                      {"start_date", "2026-03-02"},
                                                                                      {"end_date", "2026-03-02"},
                                                                                      {"start_hour", "09:00"},
                                                                                      {"end_hour", "13:00"}}));
    // The back end stores the date and hour joined again.
    EXPECT_EQ(fake.collection("EquipmentRoomBooking")[0].toObject()["end_date"].toString(),
              QStringLiteral("2026-03-02 13:00:00"));
    EXPECT_TRUE(api.reservations().isEmpty()); // writes never touch the published list

    // Ids that are not numbers are refused before anything is counted or sent.
    const qint64 count = api.APICallCount();
    records::Reservation odd = booking;
    odd.id = QStringLiteral("abc");
    // A non-numeric id and an unreadable start date are both refused with InvalidRequestError, and
    // neither is counted as a call.
    EXPECT_THROW(runTask(api.week().updateReservation(odd)), InvalidRequestError);
    odd = booking;
    odd.start_date = QStringLiteral("plus tard");
    EXPECT_THROW(runTask(api.week().updateReservation(odd)), InvalidRequestError);
    EXPECT_EQ(api.APICallCount(), count);

    const auto deleted = runTask(api.week().deleteReservation(57));
    EXPECT_TRUE(deleted.success);
    // A booking delete goes out as a POST whose body carries action "delete" and the numeric id.
    EXPECT_EQ(fake.requests().last().method, "POST");
    EXPECT_EQ(fake.requests().last().body, QByteArray(R"({"action":"delete","data":{"id":57}})"));
    // Of the seeded booking and the one created above, only the created one remains.
    EXPECT_EQ(fake.collection("EquipmentRoomBooking").size(), 1);
    // A second delete of 57 finds nothing and returns success false.
    EXPECT_FALSE(runTask(api.week().deleteReservation(57)).success);
}
